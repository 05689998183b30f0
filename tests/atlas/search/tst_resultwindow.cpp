// The result window's search field on registers made in the test: crafted databases that never
// end a statement or hand over endless or enormous values end the search within its bounds and
// say so, and the hits of a kind are listed sound-alikes first, then by name.
#include <QtTest>

#include "catalogue/ResultLegende.h"
#include "catalogue/ZRMapManager.h"
#include "core/Language.h"
#include "mainwindow/kit/MultisortTableView.h"
#include "mainwindow/kit/SearchLineEdit.h"
#include "mainwindow/skin/SkinColors.h"
#include "search/RegisterSearch.h"
#include "search/ResultView2.h"
#include "search/ZRResultWidget.h"

#include "ui_ResultWidget5.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const char registerTable[]
    = "CREATE TABLE VeltmarDigital1Register (id INTEGER PRIMARY KEY, anzeigename TEXT, "
      "registerid TEXT, signaturenCode INTEGER, sucheingabe TEXT, sucheingabe_phon TEXT, "
      "polygon TEXT)";

// Counts without end.
const char endless[] = "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) ";

// A register view of Berlin rows, one per number of the count (r: endless, one: a single row).
QString registerView(const QString &polygon, const QString &from = QStringLiteral("r"))
{
    return QStringLiteral("CREATE VIEW VeltmarDigital1Register AS %1 SELECT 'Berlin' AS "
                          "anzeigename, 'M' || n AS registerid, 1 AS signaturenCode, 'BERLIN' AS "
                          "sucheingabe, n AS id, '' AS sucheingabe_phon, %2 AS polygon FROM %3")
        .arg(QLatin1String(endless), polygon, from);
}

} // namespace

class TestResultWindow : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    ZRMapManager catalogue;
    std::unique_ptr<ZRResultWidget> window;
    int databases = 0;

    // A register written by SQLite from the given statements.
    QString makeRegister(const QStringList &statements)
    {
        const QString path = dir.filePath(QStringLiteral("zr1_%1.db").arg(++databases));
        const QString name = QStringLiteral("writer");
        bool ok = true;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            ok = db.open();
            QSqlQuery q(db);
            for (const QString &sql : statements)
                ok = ok && q.exec(sql);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return ok ? path : QString();
    }

    // Types the text into the window's own field and presses Return. Keys reach the field's
    // frame, which holds the focus for its inner line edit.
    void typeSearch(const QString &text)
    {
        window->ui->searchLine->lineEdit()->clear();
        // Letters beyond Latin-1 arrive as the text of a key without a key code of their own.
        for (const QChar c : text)
            QTest::sendKeyEvent(
                QTest::Click, window->ui->searchLine, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::keyClick(window->ui->searchLine, Qt::Key_Return);
    }

    QStringList shownNames() const
    {
        const QAbstractItemModel *m = window->ui->tvAllMaps->model();
        QStringList names;
        for (int r = 0; r < m->rowCount(); ++r)
            names << m->index(r, ResultView2::NameColumn).data().toString();
        return names;
    }

private slots:
    void initTestCase()
    {
        // As on a machine without a locale of its own: the names are still ordered as a German
        // reader sorts them.
        QLocale::setDefault(QLocale::c());
        // Should the bounds fail, the endless registers stop at 3 GiB more address space
        // instead of filling the machine's memory (added to what is mapped, so that a
        // sanitizer's reserved shadow still fits).
        QFile statm(QStringLiteral("/proc/self/statm"));
        QVERIFY(statm.open(QIODevice::ReadOnly));
        const rlim_t mapped = statm.readAll().split(' ').value(0).toULongLong() * getpagesize();
        QVERIFY(mapped > 0);
        struct rlimit memory = {};
        QVERIFY(getrlimit(RLIMIT_AS, &memory) == 0);
        memory.rlim_cur = std::min(memory.rlim_max, mapped + (rlim_t(3) << 30));
        QVERIFY(setrlimit(RLIMIT_AS, &memory) == 0);
        QVERIFY(dir.isValid());
        window = std::make_unique<ZRResultWidget>();
        window->setCatalogue(&catalogue);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanupTestCase() { window.reset(); }

    // Each statement of the search stops at its bound and the search goes on as without the
    // offending part: substitutions are left out, a register query ends with no hits.
    void craftedRegisterEndsWithinBounds_data()
    {
        QTest::addColumn<QStringList>("schema");
        QTest::addColumn<int>("statementMs");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("hits");

        const QString berlinRow = QStringLiteral(
            "INSERT INTO VeltmarDigital1Register (anzeigename, registerid, signaturenCode, "
            "sucheingabe, polygon) VALUES ('Berlin', 'M1', 1, 'BERLIN', '1,1 2,2')");
        const QStringList found {QString(), QStringLiteral("Berlin")};
        // A search stopped by a bound says so instead of "Keine Treffer".
        const QStringList none {QString::fromUtf8(
            "Suche abgebrochen: Das Register ist zu umfangreich oder antwortet nicht.")};
        auto preMap = [&](const QString &view) {
            return QStringList {QLatin1String(registerTable), berlinRow,
                QStringLiteral("CREATE VIEW pre_map AS ") + view};
        };

        // The substitutions stop at a budget of their own, far below the statement's.
        QTest::newRow("substitutions that never end")
            << preMap(QLatin1String(endless)
                   + QStringLiteral("SELECT 'BERLIN' AS pre_map_in, 'X' AS pre_map_out FROM r "
                                    "WHERE n < 0"))
            << 30000 << QStringLiteral("substitutions left out: over their time budget") << found
            << 1;
        QTest::newRow("endless substitutions")
            << preMap(QLatin1String(endless)
                   + QStringLiteral("SELECT 'QQQ' AS pre_map_in, 'X' AS pre_map_out FROM r"))
            << 30000 << QStringLiteral("substitutions left out: too many substitutions") << found
            << 1;
        QTest::newRow("200 MB replacement")
            << preMap(
                   QStringLiteral("SELECT 'BERLIN' AS pre_map_in, "
                                  "replace(hex(zeroblob(100000000)), '00', 'XY') AS pre_map_out"))
            << 30000 << QStringLiteral("substitutions left out: a value over the length limit")
            << found << 1;
        QTest::newRow("register that never ends")
            << QStringList {registerView(QStringLiteral("''"), QStringLiteral("r WHERE n < 0"))}
            << 300 << QStringLiteral("query stopped, no hits: over its time budget") << none << 0;
        QTest::newRow("endless register")
            << QStringList {registerView(QStringLiteral("'1,1'"))} << 30000
            << QStringLiteral("query stopped, no hits: too many rows") << none << 0;
        // Each outline just under the length limit: the text of all rows is the bound.
        QTest::newRow("endless long outlines")
            << QStringList {registerView(
                   QStringLiteral("replace(hex(zeroblob(250000)), '00', '1,1 ')"))}
            << 30000 << QStringLiteral("query stopped, no hits: too much text") << none << 0;
        QTest::newRow("10-million-point outline")
            << QStringList {registerView(
                   QStringLiteral("replace(hex(zeroblob(10000000)), '00', '1,1 ')"),
                   QStringLiteral("(SELECT 1 AS n)"))}
            << 30000 << QStringLiteral("query stopped, no hits: a value over the length limit")
            << none << 0;
    }
    void craftedRegisterEndsWithinBounds()
    {
        QFETCH(QStringList, schema);
        QFETCH(int, statementMs);
        QFETCH(QString, warning);
        QFETCH(QStringList, shown);
        QFETCH(int, hits);
        const QString path = makeRegister(schema);
        QVERIFY(!path.isEmpty());
        RegisterSearch *search = window->registerSearch();
        QVERIFY(search->open(path));
        RegisterLimits &limits = search->limits();
        limits.statementMs = statementMs;
        limits.maxRows = 2000;
        limits.maxChars = 4 << 20;
        limits.maxPreMapRows = 100;
        // A newly opened register is searched again even for the same text.
        window->setForceNextSearch(true);

        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("^'register' ") + QRegularExpression::escape(warning)
                + QLatin1Char('$')));
        QElapsedTimer clock;
        clock.start();
        typeSearch(QStringLiteral("Berlin"));
        const qint64 took = clock.elapsed();
        QCOMPARE(window->lastSearchText(), QStringLiteral("Berlin"));
        QCOMPARE(shownNames(), shown);
        // Any bound but the statement's clock ends the search before that clock would have:
        // the substitutions have a budget of their own.
        if (!warning.endsWith(QLatin1String("over its time budget")))
            QVERIFY2(took < statementMs,
                qPrintable(
                    QStringLiteral("%1 ms, statement budget %2 ms").arg(took).arg(statementMs)));
        QCOMPARE(window->ui->lblSearchCounter->text(), QStringLiteral("%1 Treffer").arg(hits));
    }

    // A search stopped by its clock is no answer for its text: pressing Return on the same
    // text searches again and, given the time, finds the place.
    void stoppedSearchRunsAgainForSameText()
    {
        // One Berlin row, handed over only after a long count.
        const QString path = makeRegister({QStringLiteral(
            "CREATE VIEW VeltmarDigital1Register AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL "
            "SELECT n + 1 FROM r WHERE n < 1000000) SELECT 'Berlin' AS anzeigename, 'M1' AS "
            "registerid, 1 AS signaturenCode, 'BERLIN' AS sucheingabe, 1 AS id, '' AS "
            "sucheingabe_phon, '1,1 2,2' AS polygon FROM (SELECT max(n) AS m FROM r)")});
        QVERIFY(!path.isEmpty());
        RegisterSearch *search = window->registerSearch();
        QVERIFY(search->open(path));
        search->limits() = RegisterLimits();
        typeSearch(QStringLiteral("Potsdam"));
        QCOMPARE(shownNames(), QStringList {QStringLiteral("Keine Treffer")});
        search->limits().statementMs = 1;
        QTest::ignoreMessage(
            QtWarningMsg, "'register' query stopped, no hits: over its time budget");
        typeSearch(QStringLiteral("Berlin"));
        QCOMPARE(shownNames(),
            QStringList {QString::fromUtf8(
                "Suche abgebrochen: Das Register ist zu umfangreich oder antwortet nicht.")});

        search->limits().statementMs = 60000;
        typeSearch(QStringLiteral("Berlin"));
        QCOMPARE(shownNames(), (QStringList {QString(), QStringLiteral("Berlin")}));
        QCOMPARE(window->ui->lblSearchCounter->text(), QStringLiteral("1 Treffer"));
    }

    // "Koeln" is Köln typed without the umlaut: an exact hit. Among the similar hits those
    // that sound like the text come first, then the others as a German reader sorts them,
    // whatever the machine's locale.
    void soundAlikesFirstThenGermanOrder()
    {
        QStringList schema {QLatin1String(registerTable)};
        const char *places[][2] = {{"Kowloon", "KOWLOON"}, {"Köln", "KÖLN"}, {"Kälin", "KÄLIN"},
            {"Goleniów", "GOLENIOW"}, {"Kolín", "KOLIN"}, {"Kölln", "KÖLLN"}, {"Geleen", "GELEEN"}};
        for (const auto &p : places)
            schema << QStringLiteral(
                "INSERT INTO VeltmarDigital1Register (anzeigename, registerid, "
                "signaturenCode, sucheingabe, polygon) VALUES ('%1', 'M1', "
                "3, '%2', '1,1 2,2')")
                          .arg(QString::fromUtf8(p[0]), QString::fromUtf8(p[1]));
        const QString path = makeRegister(schema);
        QVERIFY(!path.isEmpty());
        QVERIFY(window->registerSearch()->open(path));
        window->setForceNextSearch(true);
        typeSearch(QStringLiteral("Koeln"));
        QCOMPARE(shownNames(),
            (QStringList {QString(), QString::fromUtf8("Köln"), QString(),
                QString::fromUtf8("Kölln"), QStringLiteral("Geleen"), QString::fromUtf8("Goleniów"),
                QString::fromUtf8("Kälin"), QString::fromUtf8("Kolín"),
                QStringLiteral("Kowloon")}));
        const QAbstractItemModel *m = window->ui->tvAllMaps->model();
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("Volltreffer (1)"));
        QCOMPARE(m->index(2, 0).data().toString(), QString::fromUtf8("Ähnlich (6)"));
        QCOMPARE(window->ui->lblSearchCounter->text(), QStringLiteral("7 Treffer"));
    }

    // The counter reads as a count in either language, one hit and several: after a search,
    // after a switch of the language, and for the same text typed again.
    void counterCountsInInterfaceLanguage_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("german");
        QTest::addColumn<QString>("english");
        QTest::newRow("none") << 0 << "0 Treffer"
                              << "0 hits";
        QTest::newRow("one") << 1 << "1 Treffer"
                             << "1 hit";
        QTest::newRow("two") << 2 << "2 Treffer"
                             << "2 hits";
    }

    void counterCountsInInterfaceLanguage()
    {
        QFETCH(int, rows);
        QFETCH(QString, german);
        QFETCH(QString, english);
        QStringList schema {QLatin1String(registerTable)};
        for (int i = 0; i < rows; ++i)
            schema << QStringLiteral("INSERT INTO VeltmarDigital1Register (anzeigename, "
                                     "registerid, signaturenCode, sucheingabe, polygon) VALUES "
                                     "('Berlin', 'M%1', 3, 'BERLIN', '1,1 2,2')")
                          .arg(i + 1);
        const QString path = makeRegister(schema);
        QVERIFY(!path.isEmpty());
        QVERIFY(window->registerSearch()->open(path));
        auto backToGerman = qScopeGuard([this] {
            setLanguage(QStringLiteral("de"));
            window->retranslate();
        });
        window->setForceNextSearch(true);
        typeSearch(QStringLiteral("Berlin"));
        QCOMPARE(window->ui->lblSearchCounter->text(), german);
        QVERIFY(setLanguage(QStringLiteral("en")));
        window->retranslate();
        QCOMPARE(window->ui->lblSearchCounter->text(), english);
        typeSearch(QStringLiteral("Berlin"));
        QCOMPARE(window->lastSearchText(), QStringLiteral("Berlin"));
        QCOMPARE(window->ui->lblSearchCounter->text(), english);
    }
    // Map titles and keywords are found as the user writes them, letters beyond Latin-1, "ß"
    // and a plain apostrophe for the catalogue's typographic one included.
    void catalogueHitsForTheTextAsWritten_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        const QString uk = QString::fromUtf8("Großbritannien und Irland");
        const QString lodz = QString::fromUtf8("Łódź");
        const QString ivory = QString::fromUtf8("Côte d’Ivoire");
        QTest::newRow("sharp s") << QString::fromUtf8("Großbritannien")
                                 << QStringList {"Kartentitel (1)", uk};
        QTest::newRow("beyond Latin-1, lower case") << QString::fromUtf8(
            "łódź") << QStringList {"Kartentitel (1)", lodz, "Stichwort (1)", lodz};
        QTest::newRow("plain apostrophe")
            << QString::fromUtf8("Côte d'Ivoire") << QStringList {"Kartentitel (1)", ivory};
        QTest::newRow("plain letters") << "irland" << QStringList {"Kartentitel (1)", uk};
    }

    void catalogueHitsForTheTextAsWritten()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        if (catalogue.mapKeys().isEmpty()) {
            const QString xml = dir.filePath(QStringLiteral("zr1_777002.xml"));
            QFile file(xml);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QString::fromUtf8(
                "<?xml version=\"1.0\"?><tpx>"
                "<karte><ZRKART_ID>777002_010_01_01</ZRKART_ID><titel>Großbritannien und "
                "Irland</titel><seite>10</seite></karte>"
                "<karte><ZRKART_ID>777002_012_01_01</ZRKART_ID><titel>Łódź</titel>"
                "<seite>12</seite><stichwort>Łódź</stichwort></karte>"
                "<karte><ZRKART_ID>777002_014_01_01</ZRKART_ID><titel>Côte d’Ivoire</titel>"
                "<seite>14</seite></karte></tpx>")
                           .toUtf8());
            file.close();
            CatalogueContext context;
            context.productId = QStringLiteral("777002");
            context.materialPath = dir.filePath(QStringLiteral("Material"));
            catalogue.setContext(context);
            QSignalSpy finished(&catalogue, &ZRMapManager::signalMapManagerFinished);
            catalogue.loadCatalogue(xml);
            QVERIFY(finished.count() == 1 || finished.wait(20000));
        }
        const QString path = makeRegister({QLatin1String(registerTable)});
        QVERIFY(window->registerSearch()->open(path));
        window->setForceNextSearch(true);
        typeSearch(typed);
        // A group row shows its caption in the first column, a hit its name in the next.
        const QAbstractItemModel *m = window->ui->tvAllMaps->model();
        QStringList shown;
        for (int r = 0; r < m->rowCount(); ++r) {
            const QString caption = m->index(r, 0).data().toString();
            shown << (caption.isEmpty() ? m->index(r, ResultView2::NameColumn).data().toString()
                                        : caption);
        }
        QCOMPARE(shown, names);
    }

    // The scope buttons are separated by a bar at the left edge of an unchecked button; the
    // first one, "Gesamt", opens the row and draws none.
    void firstScopeButtonDrawsNoSeparator()
    {
        QFile colours(dir.filePath(QStringLiteral("skin.txt")));
        QVERIFY(colours.open(QIODevice::WriteOnly | QIODevice::Text));
        colours.write("190\t255,0,255\n");
        colours.close();
        loadSkinColors(colours.fileName(), true);
        auto magentaAtLeftEdge = [](QWidget *button) {
            const QImage image = button->grab().toImage();
            for (int y = 0; y < image.height(); ++y)
                if (image.pixelColor(0, y) == QColor(255, 0, 255))
                    return true;
            return false;
        };
        window->ui->btnAktuellRegister->click();
        QVERIFY(!window->ui->btnGesamtRegister->isChecked());
        const bool allMapsBar = magentaAtLeftEdge(window->ui->btnGesamtRegister);
        window->ui->btnGesamtRegister->click();
        QVERIFY(window->ui->btnGesamtRegister->isChecked());
        // The other button shows that an unchecked scope button draws its bar here.
        QVERIFY(magentaAtLeftEdge(window->ui->btnAktuellRegister));
        QVERIFY(!allMapsBar);
    }
    // The legend button shows whether the legend window is open, also when closing the result
    // window closed the legend with it.
    void legendButtonFollowsLegendWindow()
    {
        QAbstractButton *button = window->ui->btnLegende;
        button->click();
        QVERIFY(window->legendWindow() && window->legendWindow()->isVisible());
        QVERIFY(button->isChecked());
        window->slotClose();
        QVERIFY(!window->legendWindow()->isVisible());
        QVERIFY(!button->isChecked());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        button->click();
        QVERIFY(window->legendWindow()->isVisible());
        QVERIFY(button->isChecked());
        button->click();
        QVERIFY(!window->legendWindow()->isVisible());
        QVERIFY(!button->isChecked());
        // The window's own close label: the button follows, and the next click shows the
        // window again with the same panel.
        button->click();
        QVERIFY(window->legendWindow()->isVisible());
        QWidget *panel = window->ui->wLegende;
        QTest::mouseClick(window->legendWindow()->findChild<QWidget *>(QStringLiteral("lblClose")),
            Qt::LeftButton);
        QVERIFY(!window->legendWindow()->isVisible());
        QVERIFY(!button->isChecked());
        button->click();
        QVERIFY(window->legendWindow()->isVisible());
        QVERIFY(button->isChecked());
        QVERIFY(window->legendWindow()->isAncestorOf(panel));
        QVERIFY(panel->isVisible());
        button->click();
    }
};

QTEST_MAIN(TestResultWindow)
#include "tst_resultwindow.moc"
