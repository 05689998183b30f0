// The edition and map path tables: table entries, base kinds, user folders, the material
// folder setting and the folder chooser.
#include "core/MapFileStructure.h"
#include "core/PlattformFileStructure.h"
#include "core/ProduktFileStructure.h"
#include "core/Settings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

const QString S = QDir::separator();

// Answers the modal dialogs that appear, in order: the folder chooser gets the next folder
// (cancelled when there is none or it is empty), a message box the next button. The caller
// keeps the timer for as long as its row runs.
std::unique_ptr<QTimer> answerDialogs(const QStringList &folders,
    const QList<QMessageBox::StandardButton> &boxAnswers, QStringList *seen)
{
    // The lambda outlives this function, so the answers still to be given sit behind shared
    // pointers. seen is a bare pointer and must outlive the timer, which is why the tests declare
    // it before the timer.
    auto remainingFolders = std::make_shared<QStringList>(folders);
    auto remaining = std::make_shared<QList<QMessageBox::StandardButton>>(boxAnswers);
    auto timer = std::make_unique<QTimer>();
    // A modal dialog runs its own event loop, in which this timer keeps firing; that is how a
    // dialog gets answered while the test is blocked in the call that opened it. A tick handles
    // the active dialog, if there is one, and the next tick sees whatever follows.
    QObject::connect(timer.get(), &QTimer::timeout, [remainingFolders, remaining, seen] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen->append(box->windowTitle() + QLatin1Char('|') + box->text());
            const QMessageBox::StandardButton answer
                = remaining->isEmpty() ? QMessageBox::Cancel : remaining->takeFirst();
            // When the answers have run out, Cancel is clicked. The box must contain the wanted
            // button, since button() returns null for one it lacks.
            box->button(answer)->click();
        } else if (auto *chooser = qobject_cast<QFileDialog *>(modal)) {
            seen->append(QStringLiteral("chooser"));
            const QString folder
                = remainingFolders->isEmpty() ? QString() : remainingFolders->takeFirst();
            if (folder.isEmpty()) {
                chooser->reject();
            } else {
                // With nothing typed, the chooser answers the folder it shows.
                chooser->setDirectory(folder);
                // accept is protected in QFileDialog but public in QDialog, hence the cast. As the
                // method is virtual, the chooser's own version still runs.
                static_cast<QDialog *>(chooser)->accept();
            }
        }
    });
    timer->start(50);
    return timer;
}

} // namespace

class TestPathTables : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

    // Stores "1" for on and an empty text for off. The cache reset comes last, so that an answer
    // remembered from before the change is not kept.
    void setStandalone(bool on)
    {
        Settings options(QStringLiteral("optionen"));
        options.setValue(QStringLiteral("standalone"), on ? QStringLiteral("1") : QString());
        options.sync();
        resetStandaloneCache();
    }

private slots:
    // The order matters: the settings path must point into the temporary folder before
    // setStandalone writes, or the test would touch settings outside it. The current folder moves
    // there as well, because later tests use relative places such as ./Material, Theme/900100 and
    // Benutzer.
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Kartovia"));
        Settings::setSettingsFilePath(dir.filePath(QStringLiteral("Kartovia.conf")));
        QDir::setCurrent(dir.path());
        setStandalone(true);
    }

    // QtTest calls this before each test function and each data row. Without it, a material folder
    // stored by one test would leak into the next, and materialFolderSetting relies on starting
    // with nothing stored.
    void init()
    {
        Settings produkt(QStringLiteral("produkt"));
        produkt.remove(QStringLiteral("materialpath"));
    }

    void editionTable_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("expected");
        const QString m = QStringLiteral("/mat");
        const QString r = QDir::toNativeSeparators(m + S + "Ressourcen" + S);
        // The doubled separator is part of the expected text: with '/' as separator, entry 24 is
        // ".//Theme/900100/zr_de.qm". toNativeSeparators converts separators but does not collapse
        // them, so a tidied path would fail the comparison.
        const QString t
            = QDir::toNativeSeparators(QStringLiteral(".") + S + S + "Theme" + S + "900100" + S);
        QTest::newRow("register") << 7 << r + "zr1_900100.db";
        QTest::newRow("description") << 8 << r + "zr1_900100.xml";
        QTest::newRow("thumbnails") << 9 << m + S + "Thumbnails.zip";
        QTest::newRow("page thumbnails") << 10 << m + S + "ThumbnailsSeiten.zip";
        QTest::newRow("economy symbols") << 11 << r + "zricon.xml";
        QTest::newRow("economy pictures") << 12 << r + "zricon.fc";
        QTest::newRow("scenes") << 18
                                << QDir::toNativeSeparators(
                                       m + S + "VeltmarSzenen" + S + "zrszenen.zip");
        QTest::newRow("index topics") << 19 << t + "vz_titel.txt";
        QTest::newRow("subject groups") << 21 << t + "sg_titel.txt";
        QTest::newRow("style sheet") << 22 << t + "skin.qss";
        QTest::newRow("skin") << 23 << t + "res.dat";
        QTest::newRow("translation") << 24 << t + "zr_de.qm";
        QTest::newRow("colours") << 25 << t + "colors.txt";
        QTest::newRow("placeholder") << 27 << t + "platzhalter_thumbnail.jpg";
        QTest::newRow("page placeholder") << 28 << t + "T_platzhalter.ialpha";
        QTest::newRow("default map") << 31 << t + "default.idx";
        QTest::newRow("resources folder") << 32 << r;
        QTest::newRow("logo") << 33 << t + "logo_leiste.png";
        // An id without an entry yields the material folder plus a separator, here "/mat/", and
        // not an empty text.
        QTest::newRow("missing id") << 13 << m + S;
    }

    void editionTable()
    {
        QFETCH(int, id);
        QFETCH(QString, expected);
        ProduktFileStructure table;
        table.setMaterialPath(QStringLiteral("/mat"));
        table.setProduktId(QStringLiteral("900100"));
        QCOMPARE(table.fillTable(), 1);
        QCOMPARE(table.path(id), expected);
    }

    // Without a product id there are no entries, so path(8) falls back to the material folder.
    // Filling with an empty id returns 0 and leaves the entries built for product 1 in place,
    // hence zr1_1.xml at the end.
    void emptyProductIdKeepsTable()
    {
        ProduktFileStructure table;
        QCOMPARE(table.path(8), table.materialPath() + S);
        table.setMaterialPath(QStringLiteral("/m"));
        table.setProduktId(QStringLiteral("1"));
        QCOMPARE(table.fillTable(), 1);
        table.setProduktId(QString());
        QCOMPARE(table.fillTable(), 0);
        QVERIFY(table.path(8).endsWith(QStringLiteral("zr1_1.xml")));
    }

    // The language shows in entry 24 right after setLanguage, without an explicit fillTable.
    // Filling afterwards must not bring back the default, zr_de.qm.
    void languageEntersBeforeNextFill()
    {
        ProduktFileStructure table;
        table.setMaterialPath(QStringLiteral("/m"));
        table.setProduktId(QStringLiteral("1"));
        table.setLanguage(QStringLiteral("en"));
        QVERIFY(table.path(24).endsWith(QStringLiteral("zr_en.qm")));
        table.fillTable();
        QVERIFY(table.path(24).endsWith(QStringLiteral("zr_en.qm")));
    }

    // Kinds outside 18 to 27 give an empty path, and so does 19 although it lies inside. Most file
    // names put a prefix before the id, for example "K_" for kind 24, while the zip and the
    // terrain file use the bare id.
    void mapPaths_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        const QString m = QStringLiteral("/mat");
        const QString f = m + S + "900100_020_01_01";
        QTest::newRow("folder") << "900100_020_01_01" << 18 << f;
        QTest::newRow("not a path") << "900100_020_01_01" << 19 << QString();
        QTest::newRow("below range") << "900100_020_01_01" << 17 << QString();
        QTest::newRow("above range") << "900100_020_01_01" << 28 << QString();
        QTest::newRow("starter scene")
            << "900100_020_01_01" << 20 << f + S + "Ebenen" + S + "S_900100_020_01_01.zr";
        QTest::newRow("packed") << "900100_020_01_01" << 21 << m + S + "900100_020_01_01.zip";
        QTest::newRow("terrain") << "900100_020_01_01" << 22
                                 << f + S + "Relief" + S + "900100_020_01_01.g3vizi";
        QTest::newRow("lessons") << "900100_020_01_01" << 23 << f + S + "Aufgaben";
        QTest::newRow("pyramid") << "900100_020_01_01" << 24 << f + S + "K_900100_020_01_01.idx";
        QTest::newRow("info") << "900100_020_01_01" << 25 << f + S + "K_900100_020_01_01.ini";
        QTest::newRow("layers") << "900100_020_01_01" << 26
                                << f + S + "Ebenen" + S + "E_900100_020_01_01.xml";
        QTest::newRow("legend") << "900100_020_01_01" << 27 << f + S + "L_900100_020_01_01.vxmaps";
        QTest::newRow("id kept with hash") << "A#2" << 24 << m + S + "A#2" + S + "K_A#2.idx";
        // An id that would climb out of the material folder gets an empty path, even for kind 18,
        // which merely joins folder and id.
        QTest::newRow("id leaving the folder") << "../x" << 18 << QString();
    }

    void mapPaths()
    {
        QFETCH(QString, id);
        QFETCH(int, kind);
        QFETCH(QString, expected);
        MapFileStructure table;
        table.setMaterialPath(QStringLiteral("/mat"));
        QCOMPARE(table.mapPath(id, kind), QDir::toNativeSeparators(expected));
    }

    // Pages number their kinds differently: 28, 29 and 30 stand for the map kinds 24, 25 and 21. A
    // map kind passed straight in, such as 24, gives an empty path, so the two numberings must not
    // be mixed.
    void pagePathsTranslateKinds()
    {
        MapFileStructure table;
        table.setMaterialPath(QStringLiteral("/mat"));
        QCOMPARE(table.pagePath(QStringLiteral("p"), 28), table.mapPath(QStringLiteral("p"), 24));
        QCOMPARE(table.pagePath(QStringLiteral("p"), 29), table.mapPath(QStringLiteral("p"), 25));
        QCOMPARE(table.pagePath(QStringLiteral("p"), 30), table.mapPath(QStringLiteral("p"), 21));
        QCOMPARE(table.pagePath(QStringLiteral("p"), 24), QString());
    }

    // Names are case-sensitive: "Material" is known, "material" gives an empty text. Material and
    // Thumbnails follow the material folder, while Szenen and Theme lie under Benutzer in the
    // current folder, Theme with the product id added. After asking for Szenen, that folder must
    // exist on disk.
    void userFolders()
    {
        ProduktFileStructure table;
        table.setMaterialPath(QStringLiteral("some/mat"));
        table.setProduktId(QStringLiteral("900100"));
        QCOMPARE(table.userFolder(QStringLiteral("Material")), QStringLiteral("some/mat"));
        QCOMPARE(table.userFolder(QStringLiteral("material")), QString());
        QCOMPARE(table.userFolder(QStringLiteral("Thumbnails")),
            QDir::toNativeSeparators(QStringLiteral("some/mat/Thumbnails")));
        const QString scenes = table.userFolder(QStringLiteral("Szenen"));
        QCOMPARE(scenes, QDir::toNativeSeparators(QDir::currentPath() + "/Benutzer/Szenen"));
        QVERIFY(QFileInfo(scenes).isDir());
        QCOMPARE(table.userFolder(QStringLiteral("Theme")),
            QDir::toNativeSeparators(QDir::currentPath() + "/Benutzer/Theme/900100"));
    }

    void materialFolderSetting()
    {
        {
            ProduktFileStructure table;
            table.setProduktId(QStringLiteral("900100"));
            // Nothing stored: the default beside the program.
            QCOMPARE(table.materialPath(), QDir::toNativeSeparators(QStringLiteral("./Material")));
            table.setMaterialPath(QStringLiteral("/chosen"));
            table.saveMaterialPath(QStringLiteral("900100"));
        }
        // A new table has to get the folder from the settings. It finds it under another product
        // id than the one passed to saveMaterialPath, so the stored value is not tied to an
        // edition.
        ProduktFileStructure other;
        other.setProduktId(QStringLiteral("anything"));
        QCOMPARE(other.materialPath(), QStringLiteral("/chosen"));
        // An empty folder is never written.
        other.setMaterialPath(QString());
        other.saveMaterialPath();
        QCOMPARE(
            Settings(QStringLiteral("produkt")).value(QStringLiteral("materialpath")).toString(),
            QStringLiteral("/chosen"));
    }

    // An edition counts as installed when both its description in the material folder and its
    // res.dat in the theme folder exist; empty files are enough. The steps add one file at a time,
    // so the description alone must still give false.
    void installedEditionNeedsDescriptionAndTheme()
    {
        QTemporaryDir mat;
        Settings(QStringLiteral("produkt")).setValue(QStringLiteral("materialpath"), mat.path());
        ProduktFileStructure table;
        QString root;
        // Even when it finds nothing, hasProduktXml hands back the material folder through root
        // and leaves the table set to the product id it was asked about.
        QVERIFY(!table.hasProduktXml(root, QStringLiteral("900100")));
        QCOMPARE(root, mat.path());
        QCOMPARE(table.produktId(), QStringLiteral("900100"));
        QDir(mat.path()).mkpath(QStringLiteral("Ressourcen"));
        QFile xml(mat.filePath(QStringLiteral("Ressourcen/zr1_900100.xml")));
        QVERIFY(xml.open(QIODevice::WriteOnly));
        xml.close();
        QVERIFY(!table.isProduktInstalled(QStringLiteral("900100")));
        QDir().mkpath(QStringLiteral("Theme/900100"));
        QFile skin(QStringLiteral("Theme/900100/res.dat"));
        QVERIFY(skin.open(QIODevice::WriteOnly));
        skin.close();
        QVERIFY(table.isProduktInstalled(QStringLiteral("900100")));
        QVERIFY(!table.isProduktInstalled(QStringLiteral("900101")));
    }

    void chooserCancelled_data()
    {
        QTest::addColumn<bool>("insist");
        QTest::addColumn<QStringList>("expectedDialogs");
        QTest::newRow("without insist") << false << QStringList {"chooser"};
        QTest::newRow("insist, then cancel")
            << true
            << QStringList {"chooser",
                   "Achtung|Es wurde kein Materialverzeichnis angegeben. Bitte geben Sie ein "
                   "gültiges Verzeichnis an."};
    }

    // No folders are supplied, so the chooser is cancelled when it appears. With insist a warning
    // box follows, and Cancel there ends the asking. Both rows must return an empty text and leave
    // "/before" in place.
    void chooserCancelled()
    {
        QFETCH(bool, insist);
        QFETCH(QStringList, expectedDialogs);
        ProduktFileStructure table;
        table.setMaterialPath(QStringLiteral("/before"));
        QStringList seen;
        // The timer has to be kept in a variable: dropping the returned pointer would destroy it
        // at once, and the dialog would stay unanswered.
        const auto answering = answerDialogs({}, {QMessageBox::Cancel}, &seen);
        QCOMPARE(table.chooseMaterialFolder(insist), QString());
        QCOMPARE(seen, expectedDialogs);
        QCOMPARE(table.materialPath(), QStringLiteral("/before"));
    }

    // An edition's material folder holds its description; a folder without it is refused and
    // the chooser asked again.
    void chooserStoresValidFolder_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("expectedDialogs");
        QTest::newRow("valid at once") << QStringList {"valid"} << QStringList {"chooser"};
        QTest::newRow("invalid, then valid")
            << QStringList {"invalid", "valid"}
            << QStringList {"chooser",
                   "Kartovia|Bitte geben Sie ein gültiges Materialverzeichnis an.", "chooser"};
    }

    // The message after an invalid folder does not depend on insist, which is false here. After Ok
    // the chooser opens again and receives the second folder. The accepted folder is both returned
    // and set in the table, replacing "/before".
    void chooserStoresValidFolder()
    {
        QFETCH(QStringList, folders);
        QFETCH(QStringList, expectedDialogs);
        QTemporaryDir material;
        QVERIFY(QDir(material.path()).mkpath(QStringLiteral("valid/Ressourcen")));
        QVERIFY(QDir(material.path()).mkpath(QStringLiteral("invalid")));
        // The file name carries the product id, so it must match the one given to the table below.
        // The "invalid" folder differs by lacking this file.
        QFile description(material.filePath(QStringLiteral("valid/Ressourcen/zr1_900100.xml")));
        QVERIFY(description.open(QIODevice::WriteOnly));
        description.close();
        // The rows hold bare names because the temporary folder is not known until the test runs;
        // here "valid" becomes a full path.
        for (QString &folder : folders)
            folder = material.filePath(folder);

        ProduktFileStructure table;
        table.setProduktId(QStringLiteral("900100"));
        table.setMaterialPath(QStringLiteral("/before"));
        QStringList seen;
        const auto answering = answerDialogs(folders, {QMessageBox::Ok}, &seen);
        const QString expected
            = QDir::toNativeSeparators(material.filePath(QStringLiteral("valid")));
        QCOMPARE(table.chooseMaterialFolder(false), expected);
        QCOMPARE(seen, expectedDialogs);
        QCOMPARE(table.materialPath(), expected);
    }
};

QTEST_MAIN(TestPathTables)
#include "tst_pathtables.moc"
