// The result window inside the program on a copy of the sample edition: both scopes with their
// counters, and a double click on a hit that opens its map and outlines the place. The
// screenshot "registerwindow.png" is left in build/tests.
#include "../mapview/ProgramTestMain.h"
#include "browser/UbersichtenWidget2.h"
#include "catalogue/EbenenPage.h"
#include "catalogue/ZRMapManager.h"
#include "catalogue/ZRTabMenu.h"
#include "core/AppContext.h"
#include "core/Language.h"
#include "core/ProduktFileStructure.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mainwindow/kit/MultisortTableView.h"
#include "mainwindow/skin/SkinColors.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/Messwerkzeug.h"
#include "mapview/PathText.h"
#include "mapview/ViewScene2.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "products/Unzip2.h"
#include "products/ZRHomeWidget.h"
#include "search/RegisterSearch.h"
#include "search/ResultView2.h"
#include "search/ZRResultWidget.h"
#include "shell/ZRApplication.h"
#include "shell/ZRProdukt.h"
#include "shell/ZRSkinManager.h"
#include "shell/ZRSzeneInputWidget.h"

#include "../../ScreenTools.h"
#include "../../TestFolders.h"
#include "catalogue/ResultLegende.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "ui_ResultWidget5.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtTest>

#include <memory>

namespace {

const QString Germany = QStringLiteral("900100_020_01_01");
const QString Europe = QStringLiteral("900100_010_01_01");

using mapviewtest::answerNextBox;
using mapviewtest::app;

} // namespace

class tst_RegisterWindow : public mapviewtest::ProgramFixture
{
    Q_OBJECT
private:
    ZRResultWidget *results = nullptr;

    // Row of the first hit (under the first heading) in a table.
    static QModelIndex firstHit(MultisortTableView *table)
    {
        return table->model()->index(1, ResultView2::NameColumn);
    }

    bool settle(ZRViewObject *v) { return mapviewtest::settleView(v); }

    // The hit of a place on a map in the all-maps table.
    QModelIndex hitOf(const QString &place, const QString &mapId) const
    {
        const QAbstractItemModel *m = results->ui->tvAllMaps->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            const QModelIndex name = m->index(r, ResultView2::NameColumn);
            if (name.data().toString() == place && name.data(MapIdRole).toString() == mapId)
                return name;
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        control()->slotChangeMapView(Europe);
        QCOMPARE(view()->mapId(), Europe);
        QVERIFY(settle(view()));

        // The main window's own result window, its register opened by the start-up.
        results = window()->resultWidget();
        QCOMPARE(results->parentWidget(), window());
        QVERIFY(results->registerSearch()->isOpen());
        results->show();
        QVERIFY(QTest::qWaitForWindowExposed(results));
        // Its first opening puts it in the middle of the main window, not over the top bar.
        QVERIFY2(
            (results->geometry().center() - window()->geometry().center()).manhattanLength() <= 4,
            qPrintable(QStringLiteral("at %1,%2").arg(results->x()).arg(results->y())));
    }

    // The top bar's field searches in the result window, closing the home window over the
    // map; the window's own field searches through the main window, and both fields show the
    // last term.
    void searchFromEitherField()
    {
        results->close();
        window()->topBarButtons()->button(MainWindowHost::HomeButton)->click();
        QWidget *home = window()->homeWidget();
        QTRY_VERIFY(home->isVisible());
        QLineEdit *mainField = window()->searchLineEdit();
        mainField->setText(QStringLiteral("Muenchen"));
        QTest::keyClick(mainField, Qt::Key_Return);
        QVERIFY(results->isVisible());
        QTRY_VERIFY(!home->isVisible());
        QCOMPARE(results->lastSearchText(), QStringLiteral("Muenchen"));
        QCOMPARE(results->ui->searchLine->lineEdit()->text(), QStringLiteral("Muenchen"));
        QCOMPARE(firstHit(results->ui->tvAllMaps).data().toString(), QString::fromUtf8("München"));

        QLineEdit *own = results->ui->searchLine->lineEdit();
        own->setText(QStringLiteral("Berlin"));
        QTest::keyClick(own, Qt::Key_Return);
        QCOMPARE(results->lastSearchText(), QStringLiteral("Berlin"));
        QCOMPARE(mainField->text(), QStringLiteral("Berlin"));
        QCOMPARE(firstHit(results->ui->tvAllMaps).data().toString(), QStringLiteral("Berlin"));
        QVERIFY(results->ui->lblSearchCounter->text().endsWith(QStringLiteral(" Treffer")));
    }

    // The signature legend holds the edition's "Items" symbols, two to a row.
    void signatureLegend()
    {
        QCOMPARE(results->signatureCount, 5);
        QCOMPARE(results->signatureNames.value(1), QStringLiteral("Hauptstadt"));
        QCOMPARE(results->signatureNames.value(3), QStringLiteral("Stadt"));
        QCOMPARE(results->signatureOrder.value(0), 1);
        QVERIFY(!results->signaturePixmaps.value(1).isNull());
        QGridLayout *grid = results->ui->gridLayout_Kategorien;
        auto text = [grid](int row, int column) {
            QLayoutItem *cell = grid->itemAtPosition(row, column);
            auto *label = cell ? qobject_cast<QLabel *>(cell->widget()) : nullptr;
            return label ? label->text() : QString();
        };
        // Filled down the first column, then the second.
        QCOMPARE(text(0, 1), QStringLiteral("Hauptstadt"));
        QCOMPARE(text(2, 1), QStringLiteral("Stadt"));
        QCOMPARE(text(0, 3), QStringLiteral("Karte"));
        for (ResultView2 *table : qAsConst(results->resultViews))
            QCOMPARE(table->signatureNames, &results->signatureNames);
    }

    // A town's hit shows its category's symbol as a capital's does, in either interface
    // language, and the legend names the symbols in that language.
    void categorySymbolOfEveryHit_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("town");
        QTest::newRow("town, German") << "de"
                                      << "Koeln" << QString::fromUtf8("Köln") << "Stadt";
        QTest::newRow("town, English") << "en"
                                       << "Koeln" << QString::fromUtf8("Köln") << "Town";
        // A map title's hit shows the symbol of the catalogue hits.
        QTest::newRow("map title")
            << "de"
            << "Mitteleuropa" << QString::fromUtf8("Mitteleuropa - Gewässer") << "Stadt";
    }

    void categorySymbolOfEveryHit()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(QString, place);
        QFETCH(QString, town);
        // The later cases expect German again, whatever this one finds.
        struct German
        {
            ~German() { setLanguage(QStringLiteral("de")); }
        } german;
        QVERIFY(setLanguage(language));
        QTRY_COMPARE(results->signatureNames.value(3), town);
        results->show();
        results->search(text);
        const QModelIndex hit = firstHit(results->ui->tvAllMaps);
        QCOMPARE(hit.data().toString(), place);
        const QModelIndex category = hit.siblingAtColumn(ResultView2::CategoryColumn);
        QVERIFY2(!category.data(CellIconRole).value<QIcon>().isNull(),
            qPrintable(
                QStringLiteral("no symbol for code %1").arg(category.data(SortKeyRole).toInt())));
    }

    // The legend button opens and closes the legend window; closing the result window
    // closes an open legend with it. Its title follows a change of the program language.
    void legendWindow()
    {
        results->show();
        QVERIFY(!results->legendWindow());
        results->ui->btnLegende->click();
        QVERIFY(results->legendWindow());
        QVERIFY(results->legendWindow()->isVisible());
        QVERIFY(results->legendWindow()->isAncestorOf(results->ui->wLegende));
        QVERIFY(results->ui->wLegende->isVisible());
        {
            struct German
            {
                ~German() { setLanguage(QStringLiteral("de")); }
            } german;
            QVERIFY(setLanguage(QStringLiteral("en")));
            QTRY_COMPARE(results->legendWindow()->header()->title(), QStringLiteral("Legend"));
            QCOMPARE(results->ui->lblKartentypen->text(), QStringLiteral("Map types:"));
        }
        QTRY_COMPARE(results->legendWindow()->header()->title(), QStringLiteral("Legende"));
        results->ui->btnLegende->click();
        QVERIFY(!results->legendWindow()->isVisible());
        results->ui->btnLegende->click();
        results->slotClose();
        QVERIFY(!results->isVisible());
        QVERIFY(!results->legendWindow()->isVisible());
    }

    // Loading a map empties the current-map key, so the next current-map search runs again.
    void newMapResetsCurrentMapList()
    {
        results->show();
        results->search(QStringLiteral("Muenchen"));
        results->scopeButtonGroup()->button(ResultWidget5::CurrentMap)->click();
        ResultView2 *current = results->resultViews.value(ResultWidget5::CurrentMap);
        QCOMPARE(current->searchKey, QStringLiteral("Muenchen"));
        control()->slotChangeMapView(Germany);
        QTRY_COMPARE_WITH_TIMEOUT(view()->mapId(), Germany, 20000);
        QVERIFY(current->searchKey.isEmpty());
        // The load closed the window.
        QVERIFY(!results->isVisible());
        results->show();
        results->search(QStringLiteral("Muenchen"));
        QCOMPARE(firstHit(results->ui->tvCurrentMap).data(MapIdRole).toString(), Germany);
        results->scopeButtonGroup()->button(ResultWidget5::AllMaps)->click();
        control()->slotChangeMapView(Europe);
        QTRY_COMPARE_WITH_TIMEOUT(view()->mapId(), Europe, 20000);
        QVERIFY(settle(view()));
        results->show();
    }

    // "Muenchen" finds München first; the counter counts the hits of the scope.
    void bothScopes()
    {
        results->search(QStringLiteral("Muenchen"));
        MultisortTableView *all = results->ui->tvAllMaps;
        QCOMPARE(firstHit(all).data().toString(), QString::fromUtf8("München"));
        const QString allCount = results->ui->lblSearchCounter->text();
        QVERIFY(allCount.endsWith(QStringLiteral(" Treffer")));
        const int allHits = allCount.section(' ', 0, 0).toInt();
        QVERIFY(allHits >= 4); // München on the Europe, Germany and blend maps

        // The current map (Europe) only.
        results->scopeButtonGroup()->button(ResultWidget5::CurrentMap)->click();
        QCOMPARE(results->ui->stackedWidget->currentIndex(), 1);
        MultisortTableView *current = results->ui->tvCurrentMap;
        QCOMPARE(firstHit(current).data().toString(), QString::fromUtf8("München"));
        QCOMPARE(firstHit(current).data(MapIdRole).toString(), Europe);
        const int currentHits = results->ui->lblSearchCounter->text().section(' ', 0, 0).toInt();
        QVERIFY(currentHits >= 1 && currentHits < allHits);

        // Back: the count of the first scope without a new search.
        results->scopeButtonGroup()->button(ResultWidget5::AllMaps)->click();
        QCOMPARE(results->ui->lblSearchCounter->text(), allCount);
    }

    // A register that cannot be read says so instead of "no hits", and the same text searched
    // again once the cause is gone finds its hits: the file locked by another program, missing
    // when the register is opened, or a file that is no database in its place.
    void unreadableRegisterSaysSo_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("logged");
        QTest::newRow("locked") << QStringLiteral("locked")
                                << QStringLiteral("could not be read: database is locked");
        QTest::newRow("missing") << QStringLiteral("missing")
                                 << QStringLiteral("could not be opened: ");
        QTest::newRow("no database") << QStringLiteral("no database")
                                     << QStringLiteral("could not be read: file is not a database");
    }
    void unreadableRegisterSaysSo()
    {
        QFETCH(QString, cause);
        QFETCH(QString, logged);
        results->show();
        results->scopeButtonGroup()->button(ResultWidget5::AllMaps)->click();
        QLineEdit *own = results->ui->searchLine->lineEdit();
        const QAbstractItemModel *table = results->ui->tvAllMaps->model();
        auto searchHamburg = [&] {
            own->setText(QStringLiteral("Hamburg"));
            QTest::keyClick(own, Qt::Key_Return);
        };
        searchHamburg();
        const QString counted = results->ui->lblSearchCounter->text();
        QCOMPARE(firstHit(results->ui->tvAllMaps).data().toString(), QStringLiteral("Hamburg"));
        // Another text first: the same text again would show the table as it is.
        own->setText(QStringLiteral("Berlin"));
        QTest::keyClick(own, Qt::Key_Return);

        const QString file = produkt()->path(ProduktFileStructure::RegisterDatabase);
        const QString aside = file + QStringLiteral(".aside");
        auto putBack = qScopeGuard([&] {
            if (QFile::exists(aside)) {
                QFile::remove(file);
                QFile::rename(aside, file);
            }
            results->registerSearch()->initialize();
        });
        QProcess holder;
        holder.setProcessChannelMode(QProcess::MergedChannels);
        if (cause == QLatin1String("locked")) {
            holder.start(QStringLiteral("sqlite3"), {file});
            QVERIFY(holder.waitForStarted());
            holder.write("BEGIN EXCLUSIVE;\nSELECT 'held';\n");
            QByteArray said;
            QTRY_VERIFY((said += holder.readAll()).contains("held"));
        } else {
            QVERIFY(QFile::rename(file, aside));
            if (cause == QLatin1String("no database")) {
                QFile other(file);
                QVERIFY(other.open(QIODevice::WriteOnly));
                QVERIFY(other.write(QByteArray(4096, 'x')) == 4096);
            }
            // As when the catalogue has loaded at start.
            results->registerSearch()->initialize();
        }
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(
                QStringLiteral("^'register' ") + QRegularExpression::escape(logged)));
        searchHamburg();
        QCOMPARE(table->index(0, ResultView2::NameColumn).data().toString(),
            QStringLiteral("Das Register konnte nicht gelesen werden."));
        QCOMPARE(table->index(0, ResultView2::MapTitleColumn).data().toString(), QString());
        for (int r = 0; r < table->rowCount(); ++r)
            QVERIFY(table->index(r, ResultView2::NameColumn).data().toString()
                != QStringLiteral("Hamburg"));
        // Nothing was counted: no "0 Treffer" beside the message.
        QCOMPARE(results->ui->lblSearchCounter->text(), QString());

        if (holder.state() == QProcess::Running) {
            holder.write("COMMIT;\n");
            holder.closeWriteChannel();
            QVERIFY(holder.waitForFinished());
        }
        putBack.dismiss();
        if (QFile::exists(aside)) {
            QFile::remove(file);
            QVERIFY(QFile::rename(aside, file));
        }
        searchHamburg();
        QCOMPARE(firstHit(results->ui->tvAllMaps).data().toString(), QStringLiteral("Hamburg"));
        QCOMPARE(results->ui->lblSearchCounter->text(), counted);
    }

    // One Return in the window's own field is one search, whether the key comes to the field's
    // line edit itself or through the window to the field holding the focus: on a register
    // another program holds locked the teacher waits for one read, logged once.
    void oneReturnIsOneSearch()
    {
        results->show();
        results->scopeButtonGroup()->button(ResultWidget5::AllMaps)->click();
        QProcess holder;
        holder.setProcessChannelMode(QProcess::MergedChannels);
        holder.start(
            QStringLiteral("sqlite3"), {produkt()->path(ProduktFileStructure::RegisterDatabase)});
        QVERIFY(holder.waitForStarted());
        auto release = qScopeGuard([&] {
            holder.write("COMMIT;\n");
            holder.closeWriteChannel();
            holder.waitForFinished();
            // Opened as the catalogue's load at start opens it, for the tests that follow.
            results->registerSearch()->initialize();
        });
        holder.write("BEGIN EXCLUSIVE;\nSELECT 'held';\n");
        QByteArray said;
        QTRY_VERIFY((said += holder.readAll()).contains("held"));
        QVERIFY2(!said.toLower().contains("error"), said.constData());

        static int unread = 0;
        static QtMessageHandler previous = nullptr;
        unread = 0;
        previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
                if (message.startsWith(QLatin1String("'register' could not be read")))
                    ++unread;
                else
                    previous(type, context, message);
            });
        auto handlerBack = qScopeGuard([] { qInstallMessageHandler(previous); });

        QLineEdit *own = results->ui->searchLine->lineEdit();
        own->clear();
        // A click gives the field the focus only in the active window; on a busy machine the
        // window may not be active yet.
        results->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(results->window(), 20000));
        QTest::mouseClick(own, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(results->ui->searchLine->hasFocus(), 20000);
        QWindow *keyboard = results->window()->windowHandle();
        QVERIFY(keyboard);
        // A text not searched before: the one shown last is not searched again.
        for (const char c : QByteArray("Bremen"))
            QTest::keyClick(keyboard, c);
        QCOMPARE(own->text(), QStringLiteral("Bremen"));
        QTest::keyClick(own, Qt::Key_Return);
        const QAbstractItemModel *table = results->ui->tvAllMaps->model();
        QCOMPARE(table->index(0, ResultView2::NameColumn).data().toString(),
            QStringLiteral("Das Register konnte nicht gelesen werden."));
        QCOMPARE(unread, 1);
        // A search that could not read is searched again: once for each key, the keypad's
        // Enter as Return.
        QTest::keyClick(keyboard, Qt::Key_Return);
        QCOMPARE(unread, 2);
        QTest::keyClick(own, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(unread, 3);
        QCOMPARE(table->index(0, ResultView2::NameColumn).data().toString(),
            QStringLiteral("Das Register konnte nicht gelesen werden."));
    }

    // The hit a user clicked stays readable: its text against the selection's background,
    // both read from the drawn table, at least 4.5:1.
    void selectedHitReadable()
    {
        results->show();
        results->search(QStringLiteral("Muenchen"));
        results->scopeButtonGroup()->button(ResultWidget5::AllMaps)->click();
        MultisortTableView *all = results->ui->tvAllMaps;
        const QModelIndex hit = firstHit(all);
        all->scrollTo(hit);
        QTest::mouseClick(
            all->viewport(), Qt::LeftButton, Qt::NoModifier, all->visualRect(hit).center());
        QTRY_VERIFY(all->selectionModel()->isRowSelected(hit.row(), QModelIndex()));
        const QImage shot = all->viewport()->grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        const QRect cell = all->visualRect(hit);
        const QRect area(cell.topLeft() * ratio, cell.size() * ratio);
        QHash<QRgb, int> counts;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                ++counts[shot.pixel(x, y) | 0xff000000u];
        QRgb ground = 0;
        int most = -1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > most) {
                most = it.value();
                ground = it.key();
            }
        // The glyphs' cores carry the text colour: the pixel that stands out most.
        QColor ink = QColor::fromRgb(ground);
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (screentest::contrast(QColor::fromRgb(it.key()), QColor::fromRgb(ground))
                > screentest::contrast(ink, QColor::fromRgb(ground)))
                ink = QColor::fromRgb(it.key());
        // The selection is drawn, not the plain row.
        QVERIFY2(
            QColor::fromRgb(ground) != skinColor(150), qPrintable(QColor::fromRgb(ground).name()));
        const double value = screentest::contrast(ink, QColor::fromRgb(ground));
        QVERIFY2(value >= 4.5,
            qPrintable(QStringLiteral("%1 on %2 (%3:1)")
                           .arg(ink.name(), QColor::fromRgb(ground).name())
                           .arg(value, 0, 'f', 2)));
    }

    // A double click on München of the Germany map opens it and outlines the place.
    void hitOpensMapAndOutlinesPlace()
    {
        MultisortTableView *all = results->ui->tvAllMaps;
        const QAbstractItemModel *m = all->model();
        int row = -1;
        for (int r = 0; r < m->rowCount(); ++r) {
            const QModelIndex name = m->index(r, ResultView2::NameColumn);
            if (name.data().toString() == QString::fromUtf8("München")
                && name.data(MapIdRole).toString() == Germany)
                row = r;
        }
        QVERIFY(row >= 0);
        QVERIFY(!m->index(row, ResultView2::NameColumn).data(PathRole).toString().isEmpty());
        QSignalSpy opened(results, &ResultWidget5::signalChangeMapView);
        const QModelIndex hit = m->index(row, ResultView2::NameColumn);
        all->scrollTo(hit);
        QTest::qWait(50);
        QCOMPARE(all->indexAt(all->visualRect(hit).center()), hit);
        // The view's own double-click signal, as a double click on the cell emits it.
        emit all->doubleClicked(hit);
        QTRY_COMPARE(opened.count(), 1);
        QCOMPARE(opened.first().first().toString(), Germany);
        QTRY_COMPARE_WITH_TIMEOUT(view()->mapId(), Germany, 20000);
        QVERIFY(settle(view()));
        QTRY_VERIFY_WITH_TIMEOUT(view()->pathText() && view()->pathText()->outlineItem()
                && view()->pathText()->outlineItem()->isVisible(),
            10000);
        const QRectF outline = view()->pathText()->outlineItem()->sceneBoundingRect();
        QVERIFY(outline.isValid());
        QVERIFY(view()->scene()->sceneRect().intersects(outline));
        // The measuring cards leave the hit in sight and stay folded until asked.
        for (MesswerkzeugItem2 *card : view()->measuringTool()->items()) {
            QVERIFY(!card->pictureItem()->isVisibleTo(card));
            if (card->isVisible())
                QVERIFY(!card->sceneBoundingRect().intersects(outline.adjusted(-20, -20, 20, 20)));
        }
        // Loading the hit's map closed the result window.
        QVERIFY(!results->isVisible());
    }

    // A hit on the map already shown asks to switch all layers on when some labels are off:
    // yes saves the layer choice and switches the labels on, no keeps the choice; with every
    // label on nothing is asked.
    void hitOnShownMapOffersAllLayers_data()
    {
        QTest::addColumn<bool>("labelsOff");
        QTest::addColumn<bool>("mapPartsOff");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("labelsOnAfter");
        QTest::newRow("labels on") << false << false << int(QMessageBox::No) << false << true;
        QTest::newRow("declined") << true << false << int(QMessageBox::No) << true << false;
        QTest::newRow("accepted") << true << false << int(QMessageBox::Yes) << true << true;
        // With map parts off too, "Alle Inhalte" switches them on with the labels.
        QTest::newRow("map parts off") << true << true << int(QMessageBox::Yes) << true << true;
    }
    void hitOnShownMapOffersAllLayers()
    {
        QFETCH(bool, labelsOff);
        QFETCH(bool, mapPartsOff);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, labelsOnAfter);
        QCOMPARE(view()->mapId(), Germany);
        EbenenPage *layers = window()->tabMenu()->ebenenPage();
        layers->button(EbenenPage::AllContent)->setChecked(true);
        layers->slotClickedItem(EbenenPage::AllContent);
        QVERIFY(layers->allTextPartsChecked());
        if (labelsOff) {
            layers->button(EbenenPage::AllLabels)->setChecked(false);
            layers->slotClickedItem(EbenenPage::AllLabels);
            QVERIFY(!layers->allTextPartsChecked());
        }
        if (mapPartsOff) {
            layers->button(EbenenPage::AllMapParts)->setChecked(false);
            layers->slotClickedItem(EbenenPage::AllMapParts);
        }
        QCOMPARE(layers->allMapPartsChecked(), !mapPartsOff);
        const bool savedBefore = layers->button(EbenenPage::LoadChoice)->isEnabled();

        results->search(QString::fromUtf8("München"));
        results->scopeButtonGroup()->button(ResultWidget5::AllMaps)->click();
        results->show();
        const QModelIndex hit = hitOf(QString::fromUtf8("München"), Germany);
        QVERIFY(hit.isValid());
        const auto box = answerNextBox(QMessageBox::StandardButton(answer));
        emit results->ui->tvAllMaps->doubleClicked(hit);
        box->stop = true;
        QCOMPARE(box->title, asked ? QStringLiteral("Ebenenauswahl") : QString());
        QCOMPARE(layers->allTextPartsChecked(), labelsOnAfter);
        QVERIFY(layers->allMapPartsChecked());
        // Yes saved the choice first, so it can be loaded back.
        QCOMPARE(layers->button(EbenenPage::LoadChoice)->isEnabled(),
            savedBefore || (asked && answer == QMessageBox::Yes));
        // The map stays and shows the place either way.
        QCOMPARE(view()->mapId(), Germany);
        QTRY_VERIFY(view()->pathText() && view()->pathText()->outlineItem()->isVisible());
        QVERIFY(!results->isVisible());
    }

    // A press on the map ends the outline of the search hit.
    void pressEndsHighlight()
    {
        // Shown without its timer, so only the press can hide it.
        QGraphicsItem *outline = view()->pathText()->outlineItem();
        outline->show();
        QWidget *viewport = view()->view()->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, viewport->rect().center());
        QVERIFY(!outline->isVisible());
    }

    // A map title of the map shown only says so and closes the window; nothing is outlined.
    void titleOfTheShownMapSaysSo()
    {
        QCOMPARE(view()->mapId(), Germany);
        results->search(QStringLiteral("Deutschland"));
        results->scopeButtonGroup()->button(ResultWidget5::AllMaps)->click();
        results->show();
        const QAbstractItemModel *m = results->ui->tvAllMaps->model();
        QModelIndex title;
        for (int r = 0; r < m->rowCount() && !title.isValid(); ++r) {
            const QModelIndex name = m->index(r, ResultView2::NameColumn);
            if (name.data(MapIdRole).toString() == Germany && !name.data(ShowOnMapRole).toBool())
                title = name;
        }
        QVERIFY(title.isValid());
        QGraphicsItem *outline = view()->pathText() ? view()->pathText()->outlineItem() : nullptr;
        QVERIFY(!outline || !outline->isVisible());
        const auto box = answerNextBox(QMessageBox::Ok);
        emit results->ui->tvAllMaps->doubleClicked(title);
        box->stop = true;
        QVERIFY(box->answered);
        QCOMPARE(box->title, QStringLiteral("Information"));
        QCOMPARE(box->text, QString::fromUtf8("Die gewählte Karte wird bereits angezeigt."));
        QVERIFY(!results->isVisible());
        QCOMPARE(view()->mapId(), Germany);
        outline = view()->pathText() ? view()->pathText()->outlineItem() : nullptr;
        QVERIFY(!outline || !outline->isVisible());
    }

    // A hit on another map while the shown map holds a drawing: answering the save question
    // with yes keeps the shown map, and the hit of the map not opened is not outlined on it
    // when its layers are switched afterwards.
    void savingFirstForgetsTheHit()
    {
        QCOMPARE(view()->mapId(), Germany);
        QVERIFY(mapviewtest::drawLineWithMouse(view()));
        results->search(QString::fromUtf8("München"));
        results->scopeButtonGroup()->button(ResultWidget5::AllMaps)->click();
        results->show();
        const QModelIndex hit = hitOf(QString::fromUtf8("München"), Europe);
        QVERIFY(hit.isValid());
        const auto box = answerNextBox(QMessageBox::Yes);
        emit results->ui->tvAllMaps->doubleClicked(hit);
        QTRY_VERIFY(box->answered);
        QCOMPARE(box->title, QStringLiteral("Achtung"));
        QCOMPARE(view()->mapId(), Germany);
        QTRY_VERIFY(window()->szeneInputWidget()->isVisible());
        window()->szeneInputWidget()->hide();
        window()->setToolWindowsVisible(true);

        QSignalSpy drawn(view()->scene(), &ViewScene2::signalNewViewFinished);
        EbenenPage *layers = window()->tabMenu()->ebenenPage();
        const bool labels = layers->button(EbenenPage::AllLabels)->isChecked();
        layers->button(EbenenPage::AllLabels)->click();
        QTRY_VERIFY_WITH_TIMEOUT(drawn.count() >= 1, 20000);
        QVERIFY(settle(view()));
        PathText *path = view()->pathText();
        QVERIFY(!path || !path->outlineItem() || !path->outlineItem()->isVisible());
        if (layers->button(EbenenPage::AllLabels)->isChecked() != labels)
            layers->button(EbenenPage::AllLabels)->click();
        view()->drawingController()->deleteAll(false);
    }

    // A hit on a packed map waits while the map is unpacked; another map opened meanwhile
    // replaces it, and the hit is outlined neither on that map nor later.
    void hitOfPackedMapNotOutlinedOnOtherMap()
    {
        const QString packed = QStringLiteral("900100_030_01_03");
        ZRMapManager *maps = produkt()->mapManager();
        QVERIFY(maps->mapArchiveExists(packed));
        QCOMPARE(view()->mapId(), Germany);
        if (PathText *path = view()->pathText())
            path->outlineItem()->hide();

        results->search(QString::fromUtf8("München"));
        results->scopeButtonGroup()->button(ResultWidget5::AllMaps)->click();
        results->show();
        const QModelIndex hit = hitOf(QString::fromUtf8("München"), packed);
        QVERIFY(hit.isValid());
        QSignalSpy unpacked(AppContext::instance()->unzipper(), &Unzip2::signalUnzipFinished);
        emit results->ui->tvAllMaps->doubleClicked(hit);
        // Not opened yet: the unpack reports its end through the event loop.
        QCOMPARE(view()->mapId(), Germany);
        QCOMPARE(unpacked.count(), 0);

        control()->slotChangeMapView(Europe);
        QCOMPARE(view()->mapId(), Europe);
        QVERIFY(settle(view()));
        PathText *path = view()->pathText();
        QVERIFY(!path || !path->outlineItem()->isVisible());

        // The unpack ends without taking the view, and a later drawing shows no outline either.
        QTRY_VERIFY_WITH_TIMEOUT(unpacked.count() >= 1, 30000);
        QVERIFY(settle(view()));
        QCOMPARE(view()->mapId(), Europe);
        QSignalSpy drawn(view()->scene(), &ViewScene2::signalNewViewFinished);
        EbenenPage *layers = window()->tabMenu()->ebenenPage();
        layers->button(EbenenPage::AllLabels)->click();
        QTRY_VERIFY_WITH_TIMEOUT(drawn.count() >= 1, 20000);
        QVERIFY(settle(view()));
        path = view()->pathText();
        QVERIFY(!path || !path->outlineItem()->isVisible());
        layers->button(EbenenPage::AllLabels)->click();
        QVERIFY(settle(view()));
    }

    // The window over the map with "Muenchen" searched, the outlined place behind it.
    // The top bar's empty search field shows its whole hint, which tells that it takes page
    // numbers too: the room the line edit leaves its text, as it elides the hint.
    void searchHintShownWhole()
    {
        QLineEdit *field = window()->searchLineEdit();
        field->clear();
        field->clearFocus();
        QVERIFY(field->isVisible());
        const QString hint = field->placeholderText();
        QCOMPARE(hint, QStringLiteral("Suche im Register oder nach Seitenzahl"));
        QStyleOptionFrame panel;
        panel.initFrom(field);
        panel.rect = field->rect();
        panel.lineWidth = field->hasFrame()
            ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, field)
            : 0;
        panel.features = QStyleOptionFrame::None;
        QRect r = field->style()->subElementRect(QStyle::SE_LineEditContents, &panel, field);
        const QMargins margins = field->textMargins();
        r.adjust(margins.left(), 0, -margins.right(), 0);
        // The line edit keeps two pixels on either side of its text.
        const int room = r.width() - 2 * 2;
        const QFontMetrics metrics = field->fontMetrics();
        QVERIFY2(metrics.elidedText(hint, Qt::ElideRight, room) == hint,
            qPrintable(QStringLiteral("%1 px of hint in %2 px")
                           .arg(metrics.horizontalAdvance(hint))
                           .arg(room)));
    }

    // A page number typed while the home window is open, after the map browser was opened
    // over it and closed again, shows the browser on that page.
    void pageNumberShowsTheClosedBrowser()
    {
        ZRUbersichtenWidget2 *overview = window()->ubersichtenWidget();
        QButtonGroup *topBar = window()->topBarButtons();
        topBar->button(MainWindowHost::HomeButton)->click();
        QTRY_VERIFY(window()->homeWidget()->isVisible());
        topBar->button(MainWindowHost::BrowserButton)->click();
        QTRY_VERIFY(overview->isVisible());
        overview->slotClose();
        QTRY_VERIFY(!overview->isVisible());
        QLineEdit *field = window()->searchLineEdit();
        field->setText(QStringLiteral("20"));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(overview->isVisible());
        overview->slotClose();
        window()->homeWidget()->slotClose();
        QTRY_VERIFY(!window()->homeWidget()->isVisible());
        field->clear();
    }

    // A name typed with its own letters, as the table shows it, is an exact hit: the register
    // stores its search form without accents, and its own substitutions ("ST. " for "SANKT ")
    // make an abbreviation the same name.
    void nameTypedAsWrittenIsExact_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("Łódź") << QString::fromUtf8("Łódź") << QString::fromUtf8("Łódź");
        QTest::newRow("São Paulo")
            << QString::fromUtf8("São Paulo") << QString::fromUtf8("São Paulo");
        QTest::newRow("lower case") << QString::fromUtf8("łódź") << QString::fromUtf8("Łódź");
        QTest::newRow("St. Gallen")
            << QStringLiteral("St. Gallen") << QStringLiteral("Sankt Gallen");
    }
    void nameTypedAsWrittenIsExact()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        results->scopeButtonGroup()->button(ResultWidget5::AllMaps)->click();
        results->search(text);
        const QAbstractItemModel *m = results->ui->tvAllMaps->model();
        QVERIFY2(m->index(0, 0).data().toString().startsWith(QStringLiteral("Volltreffer (")),
            qPrintable(m->index(0, 0).data().toString()));
        QCOMPARE(m->index(1, 1).data().toString(), name);
    }

    // Each hit shows the colour square of its map's type. Equal names stand in the order of
    // their maps' first types (physical, politics, ..., nature), then by map title; a second
    // click on "Kartentyp" turns the types' order round.
    void mapTypeColumnShowsAndSortsTheTypes()
    {
        results->show();
        results->scopeButtonGroup()->button(ResultWidget5::AllMaps)->click();
        results->search(QStringLiteral("Muenchen"));
        MultisortTableView *all = results->ui->tvAllMaps;
        const QAbstractItemModel *m = all->model();
        const QString landscape = QStringLiteral("900100_030_01_01");
        const QString states = QStringLiteral("900100_030_01_02");
        const QString waters = QStringLiteral("900100_030_01_03");
        // Skin colours of the maps' types: physical 40, politics 20, nature 10.
        const QHash<QString, int> colourOf {
            {Germany, 40}, {landscape, 40}, {Europe, 20}, {states, 20}, {waters, 10}};
        auto mapsInOrder = [&] {
            QStringList ids;
            for (int r = 1; r < m->rowCount() && !m->index(r, 1).data(MapIdRole).isNull(); ++r)
                ids << m->index(r, 1).data(MapIdRole).toString();
            return ids;
        };
        QCOMPARE(mapsInOrder(), (QStringList {Germany, landscape, Europe, states, waters}));
        for (int r = 1; r <= 5; ++r) {
            const QString map = m->index(r, 1).data(MapIdRole).toString();
            const QIcon icon = qvariant_cast<QIcon>(m->index(r, 2).data(CellIconRole));
            QVERIFY2(!icon.isNull(), qPrintable(map));
            const QImage square = icon.pixmap(icon.availableSizes().value(0)).toImage();
            QCOMPARE(QColor(square.pixel(1, 1)), skinColor(colourOf.value(map)));
        }
        QHeaderView *header = all->horizontalHeader();
        const QPoint typeSection(header->sectionViewportPosition(2) + 10, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, typeSection);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, typeSection);
        const QStringList after = mapsInOrder();
        QCOMPARE(after.size(), 5);
        QCOMPARE(after.first(), waters);
        QCOMPARE(
            QSet<QString>(after.begin() + 1, after.begin() + 3), (QSet<QString> {Europe, states}));
        QCOMPARE(
            QSet<QString>(after.begin() + 3, after.end()), (QSet<QString> {Germany, landscape}));
        // Back to the order the table was filled in for the tests that follow.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, typeSection);
    }

    void screenshot()
    {
        results->search(QStringLiteral("Muenchen"));
        results->show();
        results->raise();
        const QImage shot = screentest::settledScreen();
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(testtools::buildPath("tests/registerwindow.png")));
    }
};

int main(int argc, char **argv)
{
    return mapviewtest::runInProgram<tst_RegisterWindow>(argc, argv);
}
#include "tst_registerwindow.moc"
