// The pieces of the application core that work without an application object of their own:
// settings store, client configuration, options, path table, language, migration, message
// box and splash screen.
#include "core/AppContext.h"
#include "core/AppOptions.h"
#include "core/ClientConfig.h"
#include "core/Language.h"
#include "core/LogDevice.h"
#include "core/Messages.h"
#include "core/PlattformFileStructure.h"
#include "core/ProduktContext.h"
#include "core/Settings.h"
#include "core/SingleApplication.h"
#include "imagelib/PictureLimit.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/kit/LanguageSelection.h"
#include "mainwindow/skin/MyUI.h"
#include "shell/Application.h"
#include "shell/MessageWidget.h"
#include "shell/ZRApplication.h"
#include "shell/ZRSplashScreen.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDesktopWidget>
#include <QGridLayout>
#include <QLabel>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include "../../FileSizeLimit.h"
#include "../../TestTools.h"
#include <memory>
#include <sys/stat.h>

// Runs the settings store, the options and the other core pieces one after another under a plain
// QApplication, against files in one temporary folder. Much of what the tests touch is
// process-wide: the settings file path, the write failure report, the language in force, the
// command line options and the scale of the user interface. The tests that move the settings path
// put it back to Kartovia.conf at their end, because the next test builds its stores on whatever
// path is in force. Results are mostly read from the file itself, so that a value held only in
// memory does not count as written. Tests with a _data twin run once per row.
class tst_CorePieces : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so files outlast the single test. Tests that run once per
    // row on one file name therefore remove that file before or after use, or write it anew.
    QTemporaryDir dir;

    // Makes the missing parent folders and replaces an existing file's content. The bytes are
    // flushed when the file object goes out of scope, so the code under test finds them complete.
    // The QVERIFY returns from this helper alone: a failed open marks the test as failed, but the
    // caller runs on.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private slots:
    // Qt Test calls this before the other tests and skips them if it fails. The path set here
    // holds for each store built afterwards until a test sets another.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QCoreApplication::setApplicationName("Kartovia");
        Settings::setSettingsFilePath(dir.filePath("Kartovia.conf"));
    }

    // Three stores follow each other on one file: the first writes zoom as 5, the second takes it
    // back to the default, the third sets a name that is already there. Each block ends its store
    // before the file is looked at.
    void settingsRemoveDefaultsAndKeepUnchangedFile()
    {
        const QString file = dir.filePath("Kartovia.conf");
        {
            // The default 3 is registered before the value is set, since the store compares the
            // two to decide whether the key belongs in the file. 5 differs, so it is written.
            Settings s("optionen");
            s.setDefault("zoom", 3);
            s.setValue("zoom", 5);
            s.setValue("name", QString::fromUtf8("Grüße"));
            s.sync();
        }
        QCOMPARE(testtools::iniValue(file, "optionen", "zoom"), QString("5"));
        QCOMPARE(testtools::iniValue(file, "optionen", "name"), QString::fromUtf8("Grüße"));
        {
            Settings s("optionen");
            s.setDefault("zoom", 3);
            // The text "3" equals the default 3: the key goes.
            s.setValue("zoom", QString("3"));
            s.sync();
            QCOMPARE(s.value("zoom").toInt(), 3);
            // A null text as default asks for the registered one; any other default wins.
            QCOMPARE(s.value("zoom", QString()).toInt(), 3);
            // The key is no longer in the store at this point, so the default given in the call
            // decides: 7, not the registered 3.
            QCOMPARE(s.value("zoom", QString("7")).toInt(), 7);
        }
        QCOMPARE(testtools::iniValue(file, "optionen", "zoom"), QString("<missing>"));

        // A write replaces the file by a new one, so the same file means nothing was written.
        const auto fileId = [](const QString &path) {
            // The inode number identifies the file; 0 stands for a failed stat. Without the check
            // below that the first number is not 0, two failed calls would compare as equal and
            // pass for an unchanged file.
            struct stat info = {};
            return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
        };
        const auto before = fileId(file);
        QVERIFY(before != 0);
        {
            Settings s("optionen");
            // The same name as in the file, and no sync: a needless write would have to come as
            // the store ends, which is before the inode is read again.
            s.setValue("name", QString::fromUtf8("Grüße"));
        }
        QCOMPARE(fileId(file), before);
    }

    // Two option objects stand for two runs of the program: the first loads with false, as when
    // there is no settings file yet, the second with true, as when the file exists.
    void optionsSurviveARestart()
    {
        const QString file = dir.filePath("options.conf");
        Settings::setSettingsFilePath(file);
        {
            AppOptions first;
            first.load(false);
            QVERIFY(first.openLastScene());
            first.lastScene = false;
            first.m_bundesland = "Bayern";
            first.save();
        }
        // Qt's ini format takes the first part of a key as the section and writes further slashes
        // as backslashes, so optionen/plattform/lastScene is found in section optionen as
        // plattform\lastScene.
        QCOMPARE(testtools::iniValue(file, "optionen", "plattform\\lastScene"), QString("false"));
        QCOMPARE(
            testtools::iniValue(file, "optionen", "plattform\\browserstartup"), QString("true"));
        QCOMPARE(testtools::iniValue(file, "optionen", "plattform\\bundesland"), QString("Bayern"));
        {
            AppOptions second;
            second.load(true);
            QVERIFY(!second.openLastScene());
            QVERIFY(second.browserStartup());
            QVERIFY(second.autoUpdate());
            QCOMPARE(second.bundesland(), QString("Bayern"));
            QVERIFY(second.isBavaria());
            QVERIFY(second.isChecked(3));
            // With saveOnExit off, save() must not carry the changed lastScene into the file: it
            // is true in memory here, and the file still says false below.
            second.saveOnExit = false;
            second.lastScene = true;
            second.save();
        }
        QCOMPARE(testtools::iniValue(file, "optionen", "plattform\\lastScene"), QString("false"));
        Settings::setSettingsFilePath(dir.filePath("Kartovia.conf"));
    }

    void optionsOnAFullDiskKeepTheFile()
    {
        const QString file = dir.filePath("full.conf");
        Settings::setSettingsFilePath(file);
        // The language in force is noted before the options are loaded and set again at the end,
        // so the tests that follow start from the same one.
        const QString language = currentLanguage();
        AppOptions options;
        options.load(false);
        options.m_bundesland = "Bayern";
        QVERIFY(options.save());
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray before = saved.readAll();
        saved.close();
        // A value of 500 characters cannot fit into the limit of 16 set next, so the write has to
        // fail whatever else the file holds.
        options.m_bundesland = QString(500, 'x');
        {
            // The limit is confined to this block. save() must report the failure while it is in
            // force, and the file is compared once it is gone.
            testtools::FileSizeLimit full(16);
            QVERIFY(full.active());
            QVERIFY(!options.save());
        }
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), before);
        Settings::setSettingsFilePath(dir.filePath("Kartovia.conf"));
        setLanguage(language);
    }

    // A settings write on a full disk leaves the file as it was, byte for byte, whether it
    // comes during the run, from Qt's own queued write or as a store ends; the user hears of
    // it once, and with room again the next write goes through. Qt's own write renamed a cut
    // file over the old one (empty on a full tmpfs).
    void settingsOnAFullDiskKeepTheFile_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("write during the run") << "sync";
        QTest::newRow("write queued by Qt") << "event";
        QTest::newRow("end of the store") << "end";
        QTest::newRow("opening of a second store") << "open";
    }
    // The row's way chooses what sets off the write that fails; the steps around it are the same
    // for the four rows. Each row first writes a good file and remembers its bytes, then fails
    // twice under the limit, and at last writes again with room.
    void settingsOnAFullDiskKeepTheFile()
    {
        QFETCH(QString, way);
        const QString file = dir.filePath("voll.conf");
        // The row before leaves its file behind with history/40 in it; each row has to begin
        // without it.
        QFile::remove(file);
        Settings::setSettingsFilePath(file);
        {
            Settings settings(QStringLiteral("maps"));
            // Each value has at least 43 characters, so 40 of them make more than 1720 bytes. That
            // is well above the limit of 512 used below, so a complete rewrite cannot fit.
            for (int i = 0; i < 40; ++i)
                settings.setValue(QStringLiteral("history/%1").arg(i),
                    QStringLiteral("900100_%1_01_01 Karte mit einem langen Titel").arg(i));
            QVERIFY(settings.syncChecked());
        }
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray before = saved.readAll();
        saved.close();
        QVERIFY(before.size() > 1024);

        // Being static, the counter can be reached by the report without a capture and still
        // exists if a report comes late. A static keeps its value from row to row, hence the
        // separate reset.
        static int reports;
        reports = 0;
        Settings::setWriteFailureReport([] { ++reports; });
        // The second attempt fails just like the first, and its failure must not be reported
        // again: the count stays at 1 over both.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Room for Qt's lock file, not for the settings.
            testtools::FileSizeLimit full(512);
            QVERIFY(full.active());
            // Held by pointer so that the store can be ended at a chosen point, while the limit is
            // still in force and before the file is compared.
            auto settings = std::make_unique<Settings>(QStringLiteral("maps"));
            settings->setValue(QStringLiteral("history/40"), QString(600, 'n'));
            // A changed QSettings posts itself an UpdateRequest event; the event way delivers it
            // at once without running the event loop. The open way makes a second store that ends
            // with its statement. The end way does nothing here and leaves the write to the reset
            // below.
            if (way == "sync")
                QVERIFY(!settings->syncChecked());
            else if (way == "event")
                QCoreApplication::sendPostedEvents(settings.get(), QEvent::UpdateRequest);
            else if (way == "open")
                Settings second(QStringLiteral("maps"));
            // Compared once more before the first store ends, so that harm done by opening the
            // second store is told apart from harm done by the ending.
            if (way == "open") {
                QVERIFY(saved.open(QIODevice::ReadOnly));
                QCOMPARE(saved.readAll(), before);
                saved.close();
            }
            // In each of the ways the store still has its unsaved value, so its end may try to
            // write again. That attempt must leave the file alone as well.
            settings.reset();
            QVERIFY(saved.open(QIODevice::ReadOnly));
            QCOMPARE(saved.readAll(), before);
            saved.close();
        }
        // Waits with the event loop running, since the report may arrive through it. The further
        // round of events and the second comparison catch a surplus report that comes later.
        QTRY_COMPARE(reports, 1);
        QCoreApplication::processEvents();
        QCOMPARE(reports, 1);
        Settings::setWriteFailureReport(nullptr);
        // The pattern asks for at least one character after the name, so it finds lock or
        // temporary files left beside voll.conf but not voll.conf itself.
        QCOMPARE(
            QDir(dir.path()).entryList({"voll.conf?*"}, QDir::Files | QDir::Hidden), QStringList());

        {
            // A new store with the limit gone: its short value replaces the 600 characters that
            // never reached the file, and history/39 below shows that the older entries came
            // through the failures.
            Settings settings(QStringLiteral("maps"));
            settings.setValue(QStringLiteral("history/40"), QStringLiteral("neu"));
            QVERIFY(settings.syncChecked());
        }
        QCOMPARE(testtools::iniValue(file, "maps", "history\\40"), QString("neu"));
        QCOMPARE(testtools::iniValue(file, "maps", "history\\39"),
            QString("900100_39_01_01 Karte mit einem langen Titel"));
        Settings::setSettingsFilePath(dir.filePath("Kartovia.conf"));
    }

    // A sync with nothing left to write is no failure: the user was told the settings could
    // not be saved on a disk with room, and the file was put back over what another store on
    // it had just written.
    void settingsWithNothingLeftToWriteAreWritten_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("a default for a key the file lacks") << "default";
        QTest::newRow("a change taken back before the write") << "back";
        QTest::newRow("changes Qt wrote as a second store opened") << "open";
        QTest::newRow("changes a second store wrote") << "other";
    }
    // Each way brings the store to a point where its own sync has nothing to write, and the sync
    // must still count as a success. The file is checked afterwards for what the first store and,
    // where there is one, the second store put there.
    void settingsWithNothingLeftToWriteAreWritten()
    {
        QFETCH(QString, way);
        const QString file = dir.filePath("leer.conf");
        QFile::remove(file);
        Settings::setSettingsFilePath(file);
        {
            // This entry gives the file some content from the start. It must still be there at the
            // end, so a way that wrongly replaces the file shows up.
            Settings first(QStringLiteral("maps"));
            first.setValue(QStringLiteral("zuletzt"), QStringLiteral("900100_1_01_01"));
            QVERIFY(first.syncChecked());
        }
        static int reports;
        reports = 0;
        Settings::setWriteFailureReport([] { ++reports; });
        {
            Settings settings(QStringLiteral("maps"));
            settings.setDefault(QStringLiteral("zoom"), 3);
            if (way == "default") {
                settings.setValue(QStringLiteral("zoom"), 3);
            } else if (way == "back") {
                settings.setValue(QStringLiteral("zoom"), 5);
                // Back to the default before a write: the 5 existed in memory only, so the file,
                // which never had the key, already matches.
                settings.setValue(QStringLiteral("zoom"), 3);
            } else if (way == "open") {
                settings.setValue(QStringLiteral("zoom"), 5);
                Settings second(QStringLiteral("maps"));
                // The 5 is visible to the second store although the first has not been synced
                // explicitly: Qt lets QSettings objects on the same file share their state.
                QCOMPARE(second.value(QStringLiteral("zoom")).toInt(), 5);
            } else {
                settings.setValue(QStringLiteral("zoom"), 5);
                Settings second(QStringLiteral("maps"));
                second.setValue(QStringLiteral("name"), QStringLiteral("Karte"));
                // This write takes the first store's 5 along with the name. The first store then
                // has nothing of its own left, and its sync must not mistake that for a failed
                // write.
                QVERIFY(second.syncChecked());
            }
            QVERIFY(settings.syncChecked());
        }
        // A report may be waiting in the event queue, so the queue is run before the count is
        // taken as final.
        QCoreApplication::processEvents();
        QCOMPARE(reports, 0);
        Settings::setWriteFailureReport(nullptr);
        QCOMPARE(testtools::iniValue(file, "maps", "zuletzt"), QString("900100_1_01_01"));
        // default and back end at the registered 3, which is not stored, so the key is missing;
        // open and other leave the 5 they set.
        QCOMPARE(testtools::iniValue(file, "maps", "zoom"),
            QString(way == "default" || way == "back" ? "<missing>" : "5"));
        Settings::setSettingsFilePath(dir.filePath("Kartovia.conf"));
    }

    // Before the first settings file, a store that ends up writing nothing (a key set to its
    // default, one removed that was never there) makes no file: an empty one would make the
    // next start skip the first-start options.
    void storesWithNothingToWriteMakeNoFile_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("a key set to its default") << "default";
        QTest::newRow("a key removed") << "remove";
        QTest::newRow("a change taken back") << "back";
    }
    // Each way works on a file that does not exist and must sync with success without creating it.
    // The second half then checks that the start still sees a first start, and that a real value
    // does create the file.
    void storesWithNothingToWriteMakeNoFile()
    {
        QFETCH(QString, way);
        const QString file = dir.filePath("erster-start.conf");
        QFile::remove(file);
        Settings::setSettingsFilePath(file);
        {
            Settings settings(QStringLiteral("optionen"));
            settings.setDefault(QStringLiteral("zoom"), 3);
            if (way == "default") {
                settings.setValue(QStringLiteral("zoom"), 3);
            } else if (way == "remove") {
                settings.remove(QStringLiteral("zoom"));
            } else {
                settings.setValue(QStringLiteral("zoom"), 5);
                settings.setValue(QStringLiteral("zoom"), 3);
            }
            QVERIFY(settings.syncChecked());
        }
        QVERIFY(!QFile::exists(file));
        QVERIFY(!QFile::exists(file + ".previous"));
        // The start's decision: with no file the options are the first start's.
        const QString language = currentLanguage();
        AppOptions options;
        // The file's absence makes the argument false, so the options take the values of a first
        // start, with the last scene to be opened.
        options.load(QFileInfo::exists(file));
        setLanguage(language);
        QVERIFY(options.openLastScene());
        // The first store that writes a value makes the file.
        {
            Settings settings(QStringLiteral("optionen"));
            settings.setValue(QStringLiteral("zoom"), 5);
            QVERIFY(settings.syncChecked());
        }
        QCOMPARE(testtools::iniValue(file, "optionen", "zoom"), QString("5"));
        // The file made by this last step must go, or the next row would not begin without one.
        QFile::remove(file);
        Settings::setSettingsFilePath(dir.filePath("Kartovia.conf"));
    }

    // Stores of two threads on one file: every write goes through and holds what both meant.
    void settingsOfTwoThreadsAreWritten()
    {
        const QString file = dir.filePath("faeden.conf");
        QFile::remove(file);
        Settings::setSettingsFilePath(file);
        static int reports;
        reports = 0;
        Settings::setWriteFailureReport([] { ++reports; });
        constexpr int rounds = 150;
        // The worker only counts its failures, atomically, and the test thread checks the number
        // after the wait: a QVERIFY inside the worker's function would leave just that function,
        // not the test.
        QAtomicInt workerFailures;
        // The worker opens and ends a store in each round while the main thread keeps one store
        // throughout, so opening, writing and closing on the same file overlap with the other
        // thread's writes.
        std::unique_ptr<QThread> worker(QThread::create([&workerFailures] {
            for (int i = 0; i < rounds; ++i) {
                Settings settings(QStringLiteral("worker"));
                settings.setValue(QStringLiteral("step"), i);
                settings.setValue(QStringLiteral("text"), QStringLiteral("Schritt %1").arg(i));
                if (!settings.syncChecked())
                    workerFailures.ref();
            }
        }));
        worker->start();
        int failures = 0;
        Settings settings(QStringLiteral("main"));
        for (int i = 0; i < rounds; ++i) {
            settings.setValue(QStringLiteral("step"), i);
            if (!settings.syncChecked())
                ++failures;
        }
        // The thread must have ended before its counter and the file are judged. The limit of a
        // minute turns a deadlock between the stores into a failed test.
        QVERIFY(worker->wait(60000));
        QCOMPARE(failures, 0);
        QCOMPARE(workerFailures.loadAcquire(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(reports, 0);
        Settings::setWriteFailureReport(nullptr);
        // Both sections must hold the last round, 149. Had one thread written back an older
        // picture of the file, the other's step would be lower or missing.
        QCOMPARE(testtools::iniValue(file, "main", "step"), QString::number(rounds - 1));
        QCOMPARE(testtools::iniValue(file, "worker", "step"), QString::number(rounds - 1));
        Settings::setSettingsFilePath(dir.filePath("Kartovia.conf"));
    }

    void pictureLimitComesFromTheOptions()
    {
        const QString file = dir.filePath("limit.conf");
        {
            // Written with plain QSettings in a block of its own, so the value is on disk before
            // the options read it.
            QSettings ini(file, QSettings::IniFormat);
            ini.setValue("optionen/plattform/maxPictureSide", 4096);
        }
        Settings::setSettingsFilePath(file);
        const QString language = currentLanguage();
        AppOptions options;
        options.load(true);
        setLanguage(language);
        QCOMPARE(PictureLimit::maxSide(), 4096);
        // One side over the limit is enough to refuse a picture: 4097 exceeds 4096 by one, however
        // small the other side is.
        QVERIFY(!PictureLimit::allows(4097, 10));
        // 0 brings back the built-in limit, which also keeps the 4096 from reaching the tests that
        // follow.
        PictureLimit::setMaxSide(0);
        QCOMPARE(PictureLimit::maxSide(), PictureLimit::kDefaultMaxSide);
        Settings::setSettingsFilePath(dir.filePath("Kartovia.conf"));
    }

    // The rows fix the reading of a line as key and value separated by a tab. In the quoted row
    // the quotes vanish, even the one inside the path, and the third field is ignored:
    // "/srv/at"las" becomes /srv/atlas. Client mode needs a number other than 0, and the key may
    // stand inside a longer first field, so #CLIENTMODE2 with 7 turns it on.
    void clientConfigReadsKeysAndValues_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("clientMode");
        QTest::addColumn<QString>("materialPath");
        QTest::newRow("client mode on") << QByteArray("CLIENTMODE\t1\n") << true << "";
        QTest::newRow("client mode 0") << QByteArray("CLIENTMODE\t0\n") << false << "";
        QTest::newRow("client mode text") << QByteArray("CLIENTMODE\tyes\n") << false << "";
        QTest::newRow("key inside a field") << QByteArray("#CLIENTMODE2\t7\n") << true << "";
        QTest::newRow("quoted path")
            << QByteArray("MATERIALPATH\t\"/srv/at\"las\"\textra\n") << false << "/srv/atlas";
        QTest::newRow("no tab") << QByteArray("CLIENTMODE 1\n") << false << "";
        QTest::newRow("last line wins")
            << QByteArray("MATERIALPATH\t/a\nMATERIALPATH\t/b\n") << false << "/b";
        QTest::newRow("empty file") << QByteArray() << false << "";
    }

    void clientConfigReadsKeysAndValues()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, clientMode);
        QFETCH(QString, materialPath);
        const QString file = dir.filePath("index.dat");
        writeFile(file, content);
        ClientConfig::setFilePath(file);
        ClientConfig config;
        // A configuration not yet loaded is not in client mode, although the file already exists;
        // only load() reads it.
        QVERIFY(!config.clientMode());
        QVERIFY(ClientConfig::exists());
        QVERIFY(config.load());
        QCOMPARE(config.clientMode(), clientMode);
        QCOMPARE(config.materialPath(), materialPath);
        // With the file gone, load() must say so by returning false.
        QFile::remove(file);
        QVERIFY(!config.load());
    }

    // Under another application object (tools, tests) the parts find no program, no edition and
    // no window, and the shared-page rules leave ids as they are.
    void noContextWithoutTheProgram()
    {
        QVERIFY(!AppContext::instance());
        QVERIFY(!AppContext::currentProdukt());
        QVERIFY(!AppContext::currentMainWindow());
        QVERIFY(!isSharedPageProduct());
        const QString page = QStringLiteral("900100_031_01");
        QCOMPARE(productPagePathToShared(page), page);
        QCOMPARE(sharedPagePathToProduct(page), page);
    }

    void pathTableNamesItsEntries()
    {
        PlattformFileStructure table;
        // Set before the table is filled, so that the user's entries, such as 16 and 17, come out
        // below the temporary folder.
        table.userPathOverride = dir.filePath("user");
        table.fillTable();
        // Numbers just outside the table, 0 and 31, give an empty path rather than a neighbour's.
        QVERIFY(table.path(0).isEmpty());
        QVERIFY(table.path(31).isEmpty());
        QCOMPARE(table.path(16), dir.filePath("user/Kartovia.conf"));
        QCOMPARE(table.path(17), dir.filePath("user/Kartovia.pid"));
        QVERIFY(table.path(23).endsWith("/Theme/Plattform/res.dat"));
        QVERIFY(table.path(30).endsWith("/Kartovia/index.dat"));
        QVERIFY(PlattformFileStructure::themeFolder(7).endsWith("Plattform"));
        QVERIFY(PlattformFileStructure::themeFolder(-1).endsWith("Theme"));
        QVERIFY(PlattformFileStructure::downloadFolder("download").isEmpty());
        QVERIFY(PlattformFileStructure::applicationRessourcenFolder().endsWith("/"));
    }

    // The names of levels and languages are matched with their case: info and en pass, DEBUG and
    // DE do not. The message repeats the value as it was given.
    void validateOptionsReportsTheFirstBadOption_data()
    {
        QTest::addColumn<QStringList>("pairs");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("message");
        QTest::newRow("none") << QStringList() << true << "";
        QTest::newRow("info level") << QStringList {"loglevel", "info"} << true << "";
        QTest::newRow("upper-case level") << QStringList {"loglevel", "DEBUG"} << false
                                          << "Ungültiges Logging level spezifiziert: DEBUG";
        QTest::newRow("off") << QStringList {"loglevel", "off"} << false
                             << "Ungültiges Logging level spezifiziert: off";
        QTest::newRow("language DE")
            << QStringList {"lang", "DE"} << false << "Ungültiger Sprachcode spezifiziert: DE";
        QTest::newRow("language en") << QStringList {"lang", "en"} << true << "";
        QTest::newRow("log file not open") << QStringList {"logfile", "x.txt"} << false
                                           << "Die Logdatei 'x.txt' kann nicht geöffnet werden: ";
    }

    void validateOptionsReportsTheFirstBadOption()
    {
        QFETCH(QStringList, pairs);
        QFETCH(bool, valid);
        QFETCH(QString, message);
        commandLineOptions.clear();
        // The list holds name and value in turn. An empty list leaves no options at all, which is
        // valid.
        for (int i = 0; i + 1 < pairs.size(); i += 2)
            commandLineOptions.insert(pairs.at(i), pairs.at(i + 1));
        // The log file row relies on a closed log device: the option names a file, but no log is
        // open, and that is what gets reported.
        logDevice.close();
        QString text;
        QCOMPARE(Application::validateOptions(text), valid);
        // Only the beginning is compared, because the log file message goes on after its colon.
        if (!valid)
            QVERIFY2(text.startsWith(message), qPrintable(text));
        commandLineOptions.clear();
    }

    void argumentValueTakesPairs_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("value");
        QTest::newRow("mixed case names")
            << QStringList {"-Tutor", "on", "--LoadFile", "/A/B.zr"} << "/A/B.zr";
        QTest::newRow("last entry") << QStringList {"loadfile"} << "";
        // The list is read strictly in pairs: -tutor takes loadfile as its value, and /a.zr is
        // left as a name without one. The name loadfile is thus never seen, and the answer is
        // empty.
        QTest::newRow("shifted pairs") << QStringList {"-tutor", "loadfile", "/a.zr"} << "";
    }

    void argumentValueTakesPairs()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, value);
        QCOMPARE(SingleApplication::argumentValue(arguments, "loadfile"), value);
    }

    void languageTableAndTranslators()
    {
        QCOMPARE(languageCodeForName("Deutsch"), QString("de"));
        QCOMPARE(languageName("zh_CN"), QString::fromUtf8("简体字"));
        QVERIFY(!isSupportedLanguage("DE"));
        QCOMPARE(languageCodes().size(), 17);

        QVERIFY(installTranslators("en"));
        QCOMPARE(QCoreApplication::translate("ZRPlattform2", "Programm beenden?"),
            QString("Quit the program?"));
        // A code that cannot be installed here leaves the English texts in force.
        QVERIFY(!installTranslators("xx"));
        QCOMPARE(QCoreApplication::translate("ZRPlattform2", "Programm beenden?"),
            QString("Quit the program?"));
        // fr fails as well but, unlike xx, takes the English texts away. What shows then is the
        // source text, which is German.
        QVERIFY(!installTranslators("fr"));
        QCOMPARE(QCoreApplication::translate("ZRPlattform2", "Programm beenden?"),
            QString("Programm beenden?"));
        // Puts the German texts back for the tests that follow.
        QVERIFY(installTranslators("de"));

        // Qt's own German texts are embedded too.
        QTranslator qt;
        // Loaded but not installed: the translator is asked directly, so the result cannot come
        // from another one in force.
        QVERIFY(qt.load(":/lang/qt_de.qm"));
        QCOMPARE(qt.translate("QPlatformTheme", "Cancel"), QString("Abbrechen"));
    }

    void languageSelectionSwitchesTheLanguage()
    {
        QVERIFY(setLanguage("de"));
        // A code without translation keeps the language in force.
        QVERIFY(!setLanguage("xx"));
        QCOMPARE(currentLanguage(), QString("de"));
        LanguageSelection selection;
        auto *combo = selection.findChild<QComboBox *>("comboBox");
        QVERIFY(combo);
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->currentData().toString(), QString("de"));
        // Changing the index is enough to switch the language, as when the user picks an entry;
        // the selection has no separate confirmation.
        combo->setCurrentIndex(1);
        QCOMPARE(currentLanguage(), QString("en"));
        QCOMPARE(QCoreApplication::translate("LanguageSelection", "Sprachauswahl:"),
            QString("Language:"));
        combo->setCurrentIndex(0);
        QCOMPARE(currentLanguage(), QString("de"));
    }

    // Both folders hold a produkte.xml, and the current one must win. Other files of the older
    // folder move over, except its catalogue and the archive in K_1, and the older folder is gone
    // at the end.
    void migrationMergesOnlyAfterAFullCopy()
    {
        const QString base = dir.filePath("migration");
        const QString current = base + "/Kartovia";
        const QString legacy = base + "/Veltmar Weltatlas digital";
        writeFile(current + "/produkte.xml", "new");
        writeFile(current + "/Material/Ressourcen/zr1_900100.xml", "");
        // Writing the file and removing it leaves the empty folder behind: the current data has
        // the Ressourcen folder but no catalogue in it.
        QFile::remove(current + "/Material/Ressourcen/zr1_900100.xml");
        writeFile(legacy + "/produkte.xml", "old");
        writeFile(legacy + "/kept.txt", "kept");
        writeFile(legacy + "/Material/Ressourcen/zr1_900100.xml", "old catalogue");
        writeFile(legacy + "/Material/K_1/a.zip", "zip");
        writeFile(legacy + "/Material/__MACOSX/b.zip", "mac");

        ZRApplication::migrateDataFolder(current);
        QVERIFY(!QFileInfo::exists(legacy));
        QFile merged(current + "/produkte.xml");
        QVERIFY(merged.open(QIODevice::ReadOnly));
        QCOMPARE(merged.readAll(), QByteArray("new"));
        QVERIFY(QFileInfo::exists(current + "/kept.txt"));
        QVERIFY(!QFileInfo::exists(current + "/Material/Ressourcen/zr1_900100.xml"));
        QVERIFY(!QFileInfo::exists(current + "/Material/K_1/a.zip"));
        // The archive below __MACOSX is carried over, while the one in K_1 is not: the clearing of
        // archives passes that folder by.
        QVERIFY(QFileInfo::exists(current + "/Material/__MACOSX/b.zip"));
    }

    // The counterpart of the merge: when the copy breaks off, the steps that drop the catalogue,
    // the archives and finally the older folder must not run.
    void failedMigrationCopyDeletesNothing()
    {
        const QString base = dir.filePath("failed");
        const QString current = base + "/Kartovia";
        const QString legacy = base + "/Veltmar Weltatlas digital";
        const QString catalogue = legacy + "/Material/Ressourcen/zr1_900100.xml";
        const QString archive = legacy + "/Material/K_1/old.zip";
        writeFile(current + "/Material/K_2/x.txt", "current");
        // A file where the current folder has a folder: the copy cannot complete.
        writeFile(legacy + "/Material/K_2", "in the way");
        writeFile(catalogue, "old catalogue");
        writeFile(archive, "zip");
        ZRApplication::migrateDataFolder(current);
        QVERIFY(QFileInfo::exists(current + "/Material/K_2/x.txt"));
        QVERIFY(QFileInfo(legacy + "/Material/K_2").isFile());
        // The older folder's catalogue and archives are still there to go back to.
        QVERIFY(QFileInfo::exists(catalogue));
        QVERIFY(QFileInfo::exists(archive));
    }

    void pathWithoutTheNameHasNoLegacyTwin()
    {
        const QString folder = dir.filePath("plain-user-folder");
        writeFile(folder + "/settings.conf", "x");
        // Without the program's name in the path, the older path is the path itself. Removing or
        // migrating it must then do nothing, or the folder in use would be deleted as its own
        // predecessor.
        QCOMPARE(ZRApplication::legacyPath(folder), folder);
        ZRApplication::removeLegacyFolder(folder);
        ZRApplication::migrateDataFolder(folder);
        QVERIFY(QFileInfo::exists(folder + "/settings.conf"));
    }

    void messageBoxReturnsThePressedButton_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("press");
        QTest::newRow("ok") << int(QMessageBox::Ok) << int(QMessageBox::Ok);
        QTest::newRow("yes") << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::Yes);
        QTest::newRow("no") << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::No);
    }

    void messageBoxReturnsThePressedButton()
    {
        QFETCH(int, buttons);
        QFETCH(int, press);
        QWidget parent;
        parent.show();
        MessageWidget box;
        QString shownTitle;
        // question() does not return until a button is pressed, so the click is arranged
        // beforehand and runs inside its wait. The title is read there too, while the box is
        // shown.
        QTimer::singleShot(100, [&] {
            shownTitle = box.header->findChild<QLabel *>("label")->text();
            box.button(QMessageBox::StandardButton(press))->click();
        });
        const int answer
            = box.question(&parent, "Achtung", "Weiter?", QMessageBox::StandardButtons(buttons));
        QCOMPARE(answer, press);
        QCOMPARE(shownTitle, QString("Achtung"));
        QCOMPARE(box.parentWidget(), &parent);
    }

    // A message that comes while the box still waits for its answer (a timer, a close, a
    // scene handed over) is shown and answered in a box of its own, also in the moment
    // between the first answer and the end of its wait; the first box keeps its text.
    void messageWhileBoxWaitsGetsItsOwnBox_data()
    {
        QTest::addColumn<bool>("firstAnswered");
        QTest::newRow("first still shown") << false;
        QTest::newRow("first just answered") << true;
    }

    // The calls nest: the first box waits in information(), the outer timer fires inside that wait
    // and opens the question, and the inner timer fires inside the question's wait and answers
    // Yes. Then the question returns, the first box is answered if it was not before, and
    // information() returns last.
    void messageWhileBoxWaitsGetsItsOwnBox()
    {
        QFETCH(bool, firstAnswered);
        QWidget parent;
        parent.show();
        MessageWidget box;
        int second = -1;
        QString secondText;
        QString firstText;
        QTimer::singleShot(0, [&] {
            // The click ends the first box, but its wait cannot return while this function, called
            // from it, is still running. The question therefore falls into the gap between the
            // answer and the return.
            if (firstAnswered)
                box.button(QMessageBox::Ok)->click();
            QTimer::singleShot(0, [&] {
                auto *other = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!other || other == &box)
                    return;
                secondText = other->text();
                other->button(QMessageBox::Yes)->click();
            });
            second = box.question(
                &parent, "Beenden", "Programm beenden?", QMessageBox::Yes | QMessageBox::No);
            firstText = box.text();
            // Without a box of its own the question replaced the first box's buttons.
            if (firstAnswered)
                return;
            // If the OK button is gone, done() ends the wait all the same, so the test fails at
            // the comparisons below instead of hanging.
            if (QAbstractButton *ok = box.button(QMessageBox::Ok))
                ok->click();
            else
                box.done(0);
        });
        const int first = box.information(&parent, "Achtung", "Erste", QMessageBox::Ok);
        QCOMPARE(first, int(QMessageBox::Ok));
        QCOMPARE(second, int(QMessageBox::Yes));
        QCOMPARE(secondText, QString("Programm beenden?"));
        QCOMPARE(firstText, QString("Erste"));
    }

    // Parts below the shell ask through core; the shell's box must answer there, not Qt's.
    void coreMessagesUseTheProgramsBox()
    {
        QVERIFY(Messages::shared() == nullptr); // no application object in this test
        const auto box = Messages::create();
        // The box comes back as the core's interface; the cast proves that it is the shell's box
        // and gives access to its title and buttons.
        auto *widget = dynamic_cast<MessageWidget *>(box.get());
        QVERIFY(widget);
        QString shownTitle;
        QTimer::singleShot(100, [&] {
            shownTitle = widget->header->findChild<QLabel *>("label")->text();
            widget->button(QMessageBox::No)->click();
        });
        QCOMPARE(box->warning(nullptr, "Achtung", "Weiter?", QMessageBox::Yes | QMessageBox::No),
            int(QMessageBox::No));
        QCOMPARE(shownTitle, QString("Achtung"));
        QCOMPARE(widget->icon(), QMessageBox::Warning);
    }

    void messageBoxFollowsTheScale()
    {
        // Set before the box is made, so that its measures are taken at this scale. The scale is
        // process-wide and goes back to 1.0 at the end for the tests that follow.
        MyUI::setScale(1.5);
        MessageWidget box;
        QVERIFY(MessageWidget::styleSheetText().contains("border-width: 1.5px"));
        box.arrangeLayout("T");
        QCOMPARE(box.textLabel->indent(), 13);
        auto *grid = qobject_cast<QGridLayout *>(box.layout());
        QVERIFY(grid);
        QCOMPARE(grid->verticalSpacing(), 12);
        QCOMPARE(box.contentsMargins().bottom(), 15);
        MyUI::setScale(1.0);
    }

    void splashSizesItsPicture()
    {
        const QRect screen = QApplication::desktop()->screenGeometry();
        ZRSplashScreen empty;
        // A picture without content still has to give a usable window: 800 by 600 in the middle of
        // the screen, and no product view.
        empty.setPixmap(QPixmap());
        QCOMPARE(empty.size(), QSize(800, 600));
        QCOMPARE(empty.geometry().center(), screen.center());
        QVERIFY(empty.productView() == nullptr);

        // Twice the screen's width, so the splash has to shrink it to 70 % of the screen and keep
        // its shape. On a screen of 1000 by 800 the picture is 2000 by 800 and the splash 700 by
        // 280.
        QPixmap big(screen.width() * 2, screen.height());
        big.fill(Qt::red);
        SplashScreen splash(big);
        QCOMPARE(splash.width(), int(screen.width() / 100.0 * 70));
        QCOMPARE(splash.height(), qRound(splash.width() * double(big.height()) / big.width()));

        QSignalSpy changed(&splash, &SplashScreen::messageChanged);
        splash.show();
        splash.showMessage("<b>Version</b>", Qt::AlignCenter);
        QCOMPARE(changed.count(), 1);
        // Qt's own splash screen hides when it is clicked; this one must stay until it is
        // finished.
        QTest::mouseClick(&splash, Qt::LeftButton);
        QVERIFY(splash.isVisible());
        // Attached before finish(), since a spy records only the signals sent after it was made.
        QSignalSpy closed(&splash, &SplashScreen::signalClose);
        splash.finish(nullptr);
        QCOMPARE(closed.count(), 1);
    }
};

int main(int argc, char **argv)
{
    // Every folder the pieces might touch lies in a temporary home.
    QTemporaryDir home;
    // The variables are set before the application object exists, so nothing it looks up while
    // starting sees the real home. Each variable gets a folder named after itself.
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, QFile::encodeName(home.path() + "/" + name));
    // A plain QApplication and not the program's own: the tests that expect no context, no product
    // and no shared message box depend on it.
    QApplication app(argc, argv);
    tst_CorePieces test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_corepieces.moc"
