// Start checks of the application object, each run in a child process of this test with its
// own folders (HOME, XDG, TMPDIR in a temporary folder); message boxes are dismissed by the
// child and reported on its standard output.
#include "shell/ZRApplication.h"
#include "shell/ZRPlattform2.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "../../TestFolders.h"
#include "../../TestTools.h"

#include <cstdio>
#include <unistd.h>

namespace {

// One record per line, its fields parted by tabs, which runChild() splits again. Standard output
// is a pipe here and so fully buffered; the flush hands each record over at once, so those already
// written survive if the child dies later.
void report(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// Runs the real application object once and describes it in records: OPTIONS, then a BOX for each
// message box dismissed, RUNNING if the start got that far, and PIDFILE, SETTINGS and EXIT after
// the event loop. The process itself returns 0 whatever happened; the application's own code
// travels in the EXIT record.
int childMain(int argc, char **argv)
{
    // "-lang|en" becomes the two arguments "-lang" and "en". Skipping empty parts makes an unset
    // or empty variable an empty list instead of one empty argument.
    const QStringList args
        = QString::fromLocal8Bit(qgetenv("CHILD_ARGS")).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    const QByteArray answer = qgetenv("CHILD_ANSWER");
    auto *app = new ZRApplication(args, argc, argv);
    app->setScale(1.0);
    QStringList options;
    // The pairs are joined in the order of this iteration, and the strings expected in
    // switchesBecomeOptions_data() are written in that same order.
    for (auto it = commandLineOptions.cbegin(); it != commandLineOptions.cend(); ++it)
        options.append(it.key() + QLatin1Char('=') + it.value());
    report(QStringLiteral("OPTIONS\t%1").arg(options.join(QLatin1Char('|'))));

    // A modal box runs an event loop of its own, in which this timer keeps firing. That lets the
    // child answer a box while the code that opened it is still waiting for the result.
    QTimer dismisser;
    QObject::connect(&dismisser, &QTimer::timeout, [&answer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // The cast also gives null for a modal window that is not a message box; such a window is
        // left alone.
        if (!box || !box->isVisible())
            return;
        // A line break inside the text would cut the record in two, so it is sent as a backslash
        // and an "n"; the expected texts in the data rows are written the same way. Passing title
        // and text in one arg() call fills both places in a single pass, so a "%2" inside the
        // title would not be taken for a place.
        report(QStringLiteral("BOX\t%1\t%2")
                   .arg(box->windowTitle(), box->text())
                   .replace(QLatin1Char('\n'), QLatin1String("\\n")));
        // Without CHILD_ANSWER, or with any value but "yes" and "no", the OK button is looked for.
        QAbstractButton *button
            = box->button(answer == "yes" ? QMessageBox::Yes
                                          : (answer == "no" ? QMessageBox::No : QMessageBox::Ok));
        // button() gives null when the box lacks that standard button. The first button is taken
        // then, so that the box does not stay open until the parent's time-out; value(0) gives
        // null for a box without buttons.
        if (!button)
            button = box->buttons().value(0);
        if (button)
            button->click();
    });
    // Has to run before initialize(), or a box opened in there would find nobody to close it.
    dismisser.start(30);

    app->initialize();
    QObject::connect(app, &Application::signalRunning, [app] {
        // The flag arrives as "1" or "0", so the parent's running is true only if the signal came
        // and the process id file existed at that moment.
        report(QStringLiteral("RUNNING\t%1").arg(QFile::exists(app->pidFilePath)));
        // The exit is decided at once, before the edition list (not part of these checks)
        // could report.
        app->exitWithoutQuestion = true;
        app->plattform()->slotExitApplication();
    });
    const int rc = app->exec();
    // Both paths have to be asked for while the object still exists. The parent looks at the files
    // after the child has ended, so it also sees what the destructor did to them.
    report(QStringLiteral("PIDFILE\t%1").arg(app->pidFilePath));
    report(QStringLiteral("SETTINGS\t%1").arg(app->settingsFilePath()));
    report(QStringLiteral("EXIT\t%1").arg(rc));
    delete app;
    return 0;
}

// What runChild() gathered from the records of one child. A field whose record never came keeps
// its initial value, which tests can tell from a reported one.
struct ChildResult
{
    // Title and text joined by " | ", in the order the boxes were dismissed.
    QStringList boxes;
    // No test expects -1000: it stands for a child that timed out or ended before its EXIT record.
    int exitCode = -1000;
    bool running = false;
    QString pidFile;
    QString settingsFile;
    QString options;
    // The child's whole standard output, for the message of a failed check.
    QString output;
};

} // namespace

// Each test makes a temporary folder, has environment() lay out the user's folders in it, puts
// files there to create a situation, and lets runChild() start the program. It then judges the
// records and the files left behind. Since every test function run has its own folder, no stored
// settings pass from one to the next; a test that needs a second start calls runChild() again with
// the same environment.
class tst_StartChecks : public QObject
{
    Q_OBJECT

private:
    // Holds the sample skin for the whole test run; the folders of the single runs are separate.
    QTemporaryDir root;
    QString skinFile;

    // A fresh set of folders: HOME, the XDG folders, TMPDIR and the shared data folder.
    QProcessEnvironment environment(const QString &base)
    {
        // Starting from the real environment keeps what the child needs to run at all, such as the
        // display; only the folders, the language and the test's own switches are replaced.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *sub : {"home", "config", "data", "shared", "runtime", "tmp"})
            QDir().mkpath(base + QLatin1Char('/') + QLatin1String(sub));
        // The XDG rules ask for a runtime folder that only its owner can enter, and Qt checks
        // these permissions.
        QFile::setPermissions(base + "/runtime",
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert("HOME", base + "/home");
        env.insert("XDG_CONFIG_HOME", base + "/config");
        env.insert("XDG_DATA_HOME", base + "/data");
        env.insert("XDG_DATA_DIRS", base + "/shared");
        env.insert("XDG_RUNTIME_DIR", base + "/runtime");
        env.insert("TMPDIR", base + "/tmp");
        // main() branches on this variable. Without it the child would run the tests itself and
        // start further children.
        env.insert("CHILD_MODE", "1");
        // A value set in the calling shell would change the OpenGL version for every case; only
        // the "gl20" case sets it, after this call.
        env.remove("MESA_GL_VERSION_OVERRIDE");
        // A German system: the language falls back to the system's where none is stored.
        env.remove("LANGUAGE");
        // LC_ALL outranks LANG and the single LC_ variables, so those can stay as they are. The
        // boxes are compared with their German texts.
        env.insert("LC_ALL", "de_DE.UTF-8");
        return env;
    }

    // Puts the theme under the folder that environment() names in XDG_DATA_DIRS. It also creates
    // shared/Kartovia on the way, which the client configuration test needs before it can write
    // its index.dat there.
    void installSkin(const QString &base)
    {
        const QString theme = base + "/shared/Kartovia/Theme/Plattform";
        QDir().mkpath(theme);
        QFile::copy(skinFile, theme + "/res.dat");
    }

    // The arguments reach the child's own command line as well as its argument list.
    ChildResult runChild(const QProcessEnvironment &env, const QStringList &arguments = {})
    {
        QProcess child;
        QProcessEnvironment childEnv = env;
        // With no arguments, a CHILD_ARGS the caller put into the environment stays in force;
        // failingCheckShowsItsBox() uses this to fill the argument list alone, leaving the command
        // line empty. The bar as separator keeps a path with blanks in one piece.
        if (!arguments.isEmpty())
            childEnv.insert("CHILD_ARGS", arguments.join(QLatin1Char('|')));
        child.setProcessEnvironment(childEnv);
        child.start(QCoreApplication::applicationFilePath(), arguments);
        ChildResult result;
        // Also false if the child could not be started. The untouched result is returned then, so
        // its exit code of -1000 fails the caller's comparison. The second wait lets the killed
        // process end before the QProcess is destroyed.
        if (!child.waitForFinished(60000)) {
            child.kill();
            child.waitForFinished();
            return result;
        }
        result.output = QString::fromUtf8(child.readAllStandardOutput());
        // "BOX", "Beenden" and "Wirklich?" parted by tabs become "Beenden | Wirklich?"; tabs
        // within the text are put back by the join. Lines with another first field, such as other
        // output of the program, are passed over, and value() gives an empty string where a field
        // is missing.
        for (const QString &line : result.output.split(QLatin1Char('\n'))) {
            const QStringList f = line.split(QLatin1Char('\t'));
            if (f.value(0) == "BOX")
                result.boxes.append(f.value(1) + " | " + f.mid(2).join("\t"));
            else if (f.value(0) == "EXIT")
                result.exitCode = f.value(1).toInt();
            else if (f.value(0) == "RUNNING")
                result.running = f.value(1) == "1";
            else if (f.value(0) == "PIDFILE")
                result.pidFile = f.value(1);
            else if (f.value(0) == "SETTINGS")
                result.settingsFile = f.value(1);
            else if (f.value(0) == "OPTIONS")
                result.options = f.value(1);
        }
        return result;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(root.isValid());
        skinFile = root.filePath("sample-res.dat");
        // execute() gives the tool's exit code, or a negative number if it crashed or could not
        // start. A failure here makes QtTest skip all test functions, which would have no skin to
        // install.
        QCOMPARE(QProcess::execute(testtools::buildPath(SKINFILE_FILE), {"--sample", skinFile}), 0);
    }

    // The arguments are in the form of CHILD_ARGS, parted by bars, and the expected box is in the
    // form of ChildResult::boxes. "@SHARED@" stands for the run's shared folder, whose path is not
    // known before the test runs.
    void failingCheckShowsItsBox_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("expectedBox");
        QTest::addColumn<int>("expectedExit");

        QTest::newRow("no usable user folder")
            << "nofolder"
            << ""
            << "Kartovia | Es wurde kein gültiger Datenordner angegeben. Bitte starten Sie das "
               "Programm neu."
            << -4;
        // The language named on the command line speaks from the first box on.
        QTest::newRow("no usable user folder, English")
            << "nofolder"
            << "-lang|en"
            << "Kartovia | No valid data folder was given. Please restart the program." << -4;
        QTest::newRow("theme not loaded")
            << "noskin"
            << ""
            << "Kartovia | Die Initialisierung des Themen Design ist fehlgeschlagen: "
               "\"@SHARED@/Kartovia/Theme/Plattform\""
            << -3;
        QTest::newRow("OpenGL 2.0 only")
            << "gl20"
            << ""
            << "Fehler beim Starten der Software! | Für diese Anwendung ist ihre "
               "Grafikkartenkonfiguration mit der OpenGL Version 2.0 nicht ausreichend!\\nBitte "
               "überprüfen Sie auf der Internetseite Ihres Grafikkartenherstellers (z.B. Nvidia, "
               "AMD bzw. ATI oder Intel), ob eine aktuellere Treiberversion mit einer OpenGL "
               "Unterstützung ab Version 2.1 zur Verfügung steht."
            << 0;
        // No display and no GL at all: the message, not a crash in the version query.
        QTest::newRow("no OpenGL")
            << "nogl"
            << ""
            << "Fehler beim Starten der Software! | Für diese Anwendung ist ihre "
               "Grafikkartenkonfiguration nicht ausreichend!\\nBitte "
               "überprüfen Sie auf der Internetseite Ihres Grafikkartenherstellers (z.B. Nvidia, "
               "AMD bzw. ATI oder Intel), ob eine aktuellere Treiberversion mit einer OpenGL "
               "Unterstützung ab Version 2.1 zur Verfügung steht."
            << 0;
        QTest::newRow("log level off")
            << "ok"
            << "-loglevel|off"
            << "Kartovia : Ungültiges Argument | Ungültiges Logging level spezifiziert: off" << 1;
        QTest::newRow("unknown language")
            << "ok"
            << "-lang|xx"
            << "Kartovia : Ungültiges Argument | Ungültiger Sprachcode spezifiziert: xx" << 1;
        // The expected text ends in a blank because no code follows the switch. Neither report()
        // nor runChild() trims, so the blank has to stay.
        QTest::newRow("language given last")
            << "ok"
            << "-lang"
            << "Kartovia : Ungültiges Argument | Ungültiger Sprachcode spezifiziert: " << 1;
    }

    void failingCheckShowsItsBox()
    {
        QFETCH(QString, situation);
        QFETCH(QString, arguments);
        QFETCH(QString, expectedBox);
        QFETCH(int, expectedExit);

        QTemporaryDir dir;
        QProcessEnvironment env = environment(dir.path());
        env.insert("CHILD_ARGS", arguments);
        if (situation != "noskin")
            installSkin(dir.path());
        // Mesa then reports this version whatever the graphics hardware can do.
        if (situation == "gl20")
            env.insert("MESA_GL_VERSION_OVERRIDE", "2.0");
        if (situation == "nogl") {
            env.insert("QT_QPA_PLATFORM", "offscreen");
            env.remove("DISPLAY");
        }
        if (situation == "nofolder") {
            // A plain file where the folders would have to be made.
            QFile blocker(dir.filePath("blocker"));
            // No folder can be made below a plain file, not even by root, whom missing write
            // permission would not stop. Both variables have to point there: with only
            // XDG_DATA_HOME blocked the program finds a place under HOME, as
            // clientConfigKeepsFirstStartAndItsFolder() shows.
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
            env.insert("XDG_DATA_HOME", dir.filePath("blocker/data"));
            env.insert("HOME", dir.filePath("blocker/home"));
        }
        const ChildResult r = runChild(env);
        QVERIFY2(!r.boxes.isEmpty(), qPrintable(r.output));
        // Only the last box is compared, so others may come before it.
        QCOMPARE(r.boxes.last(), QString(expectedBox).replace("@SHARED@", dir.filePath("shared")));
        QCOMPARE(r.exitCode, expectedExit);
        QVERIFY(!r.running);
        // The path is empty if the program had not settled on one; otherwise a failed start must
        // leave no file there.
        if (!r.pidFile.isEmpty())
            QVERIFY(!QFile::exists(r.pidFile));
    }

    void normalRunLeavesNoPidFileAndWritesFirstStartOptions()
    {
        QTemporaryDir dir;
        QProcessEnvironment env = environment(dir.path());
        installSkin(dir.path());
        const ChildResult r = runChild(env);
        QVERIFY2(r.boxes.isEmpty(), qPrintable(r.boxes.join("\n")));
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.running);
        QVERIFY(!r.pidFile.isEmpty());
        // Together with r.running this shows that the file was there during the run and was
        // removed at its end.
        QVERIFY(!QFile::exists(r.pidFile));
        QVERIFY(r.settingsFile.startsWith(dir.filePath("data")));
        // First start: every flag true, written at the end of the run.
        QCOMPARE(testtools::iniValue(r.settingsFile, "optionen", "plattform\\lastScene"),
            QString("true"));
        // QSettings writes the "/" within a key as a backslash in an INI file:
        // "optionen/plattform/autoupdate" is the key "plattform\autoupdate" in the section
        // "optionen".
        QCOMPARE(testtools::iniValue(r.settingsFile, "optionen", "plattform\\autoupdate"),
            QString("true"));
        QCOMPARE(
            testtools::iniValue(r.settingsFile, "optionen", "plattform\\language"), QString("de"));

        // A second run reads them back; a changed flag in the file survives the restart.
        QSettings edit(r.settingsFile, QSettings::IniFormat);
        edit.setValue("optionen/plattform/lastScene", false);
        edit.setValue("optionen/plattform/bundesland", "Hessen");
        // Puts the changes on disk now; the object lives on to the end of the function, and the
        // child reads the file before that.
        edit.sync();
        const ChildResult again = runChild(env);
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(testtools::iniValue(r.settingsFile, "optionen", "plattform\\lastScene"),
            QString("false"));
        QCOMPARE(testtools::iniValue(r.settingsFile, "optionen", "plattform\\browserstartup"),
            QString("true"));
        QCOMPARE(testtools::iniValue(r.settingsFile, "optionen", "plattform\\bundesland"),
            QString("Hessen"));
    }

    // Double-clicking a scene file passes it as the first argument; the switches of a shortcut
    // become option keys. "@SCENE@" is an existing scene file whose name is not Latin-1.
    void switchesBecomeOptions_data()
    {
        // Only a scene in first place is expected as "loadfile" with its case kept; in second
        // place it is a key like any other, lowered and without a value. "-tutor" and "-autor"
        // bring "on" and "-logzr" brings a log file and level, but only in exactly this spelling:
        // "-Tutor" and "--tutor" give the bare key "tutor".
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("options");
        QTest::newRow("scene first, tutor")
            << QStringList {"@SCENE@", "-tutor"} << "loadfile=@SCENE@|on=|tutor=";
        QTest::newRow("scene second")
            << QStringList {"-autor", "@SCENE@"} << "@LOWERSCENE@=|autor=|on=";
        QTest::newRow("log switch")
            << QStringList {"-logzr"} << "logfile=logfile.txt|loglevel=debug|logzr=";
        QTest::newRow("log switch in capitals") << QStringList {"-LOGZR"} << "logzr=";
        QTest::newRow("tutor with a capital") << QStringList {"-Tutor"} << "tutor=";
        QTest::newRow("values keep their case") << QStringList {"-LogFile", "Trace.TXT", "--tutor",
            "X"} << "logfile=Trace.TXT|tutor=|x=";
    }

    void switchesBecomeOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, options);
        QTemporaryDir dir;
        QProcessEnvironment env = environment(dir.path());
        installSkin(dir.path());
        const QString scene = dir.filePath(QString::fromUtf8("Łódź Karte.zr"));
        QFile file(scene);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        arguments.replaceInStrings("@SCENE@", scene);
        // The path is lowered as a whole, the temporary folder's name included, since the whole
        // argument becomes the key.
        options.replace("@LOWERSCENE@", scene.toLower()).replace("@SCENE@", scene);
        const ChildResult r = runChild(env, arguments);
        QCOMPARE(r.options, options);
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.running);
    }

    void clientConfigKeepsFirstStartAndItsFolder_data()
    {
        QTest::addColumn<bool>("userFolderBlocked");
        QTest::newRow("first start") << false;
        QTest::newRow("user folder replaced by the documents folder") << true;
    }

    // An administrator's file that names a shared material folder: the user's first start
    // still gets the first-start options, and the folder lands in the settings file in use.
    void clientConfigKeepsFirstStartAndItsFolder()
    {
        QFETCH(bool, userFolderBlocked);
        QTemporaryDir dir;
        QProcessEnvironment env = environment(dir.path());
        installSkin(dir.path());
        const QString material = dir.filePath("Schulmaterial");
        // The folder exists because installSkin() ran before; open() would not create it.
        QFile config(dir.filePath("shared/Kartovia/index.dat"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("MATERIALPATH\t\"" + material.toUtf8() + "\"\n");
        config.close();
        if (userFolderBlocked) {
            QFile blocker(dir.filePath("blocker"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
            // Unlike in the "nofolder" case HOME stays usable, so the settings are expected under
            // "home" instead of "data".
            env.insert("XDG_DATA_HOME", dir.filePath("blocker/data"));
        }

        const ChildResult r = runChild(env);
        QVERIFY2(r.boxes.isEmpty(), qPrintable(r.boxes.join("\n")));
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.settingsFile.startsWith(dir.filePath(userFolderBlocked ? "home" : "data")));
        QCOMPARE(testtools::iniValue(r.settingsFile, "optionen", "plattform\\autoupdate"),
            QString("true"));
        QCOMPARE(testtools::iniValue(r.settingsFile, "optionen", "plattform\\lastScene"),
            QString("true"));
        QCOMPARE(testtools::iniValue(r.settingsFile, "produkt", "materialpath"), material);
    }

    void runningProcessBox_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("expectedExit");
        QTest::newRow("declined") << "no" << 1;
        QTest::newRow("continued") << "yes" << 0;
    }

    // Plants a process id file before the start and answers the question it raises. "no" has to
    // end the child with 1 and leave the file as it was; "yes" has to let it run to a normal end,
    // after which the file is gone.
    void runningProcessBox()
    {
        QFETCH(QString, answer);
        QFETCH(int, expectedExit);
        QTemporaryDir dir;
        QProcessEnvironment env = environment(dir.path());
        env.insert("CHILD_ANSWER", answer);
        installSkin(dir.path());
        // This test process runs the same executable as the child, so its id counts as a
        // running instance.
        const QString pidFile = dir.filePath("data/Kartovia/Kartovia.pid");
        QDir().mkpath(dir.filePath("data/Kartovia"));
        QFile f(pidFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::number(qint64(::getpid())));
        // Closing writes the buffered number to disk, where the child has to find it.
        f.close();

        const ChildResult r = runChild(env);
        QCOMPARE(r.boxes.size(), 1);
        QCOMPARE(r.boxes.first(),
            QString("Kartovia wird bereits ausgeführt | Diese Anwendung läuft möglicherweise "
                    "bereits. Möchten Sie dennoch fortfahren?"));
        QCOMPARE(r.exitCode, expectedExit);
        if (answer == "no") {
            // The running instance's id stays in the file.
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray::number(qint64(::getpid())));
        } else {
            QVERIFY(r.running);
            QVERIFY(!QFile::exists(pidFile));
        }
    }

    // The two flags are stored as the opposite of what the reset gives, so an unchanged value
    // cannot pass for a reset one. The reset differs from a first start, where lastScene is true,
    // and it spares the federal state.
    void uncleanEndResetsOptions()
    {
        QTemporaryDir dir;
        QProcessEnvironment env = environment(dir.path());
        installSkin(dir.path());
        QDir().mkpath(dir.filePath("data/Kartovia"));
        QSettings stored(dir.filePath("data/Kartovia/Kartovia.conf"), QSettings::IniFormat);
        stored.setValue("optionen/plattform/lastScene", true);
        stored.setValue("optionen/plattform/autoupdate", false);
        stored.setValue("optionen/plattform/bundesland", "Bayern");
        stored.sync();
        // An id no process has: the previous run ended without removing its file.
        QFile f(dir.filePath("data/Kartovia/Kartovia.pid"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Linux gives out no process id above 4194304, so this number cannot belong to a running
        // process by chance.
        f.write("999999999");
        f.close();

        const ChildResult r = runChild(env);
        QCOMPARE(r.boxes.size(), 1);
        QCOMPARE(r.boxes.first(),
            QString("Information | Das Programm wurde möglicherweise nicht korrekt beendet. Es "
                    "werden nun die Standardeinstellungen geladen."));
        QCOMPARE(r.exitCode, 0);
        // exists() asks the disk again for the file's name, so it sees the child's removal.
        QVERIFY(!f.exists());
        const QString conf = dir.filePath("data/Kartovia/Kartovia.conf");
        QCOMPARE(testtools::iniValue(conf, "optionen", "plattform\\lastScene"), QString("false"));
        QCOMPARE(testtools::iniValue(conf, "optionen", "plattform\\autoupdate"), QString("true"));
        QCOMPARE(testtools::iniValue(conf, "optionen", "plattform\\bundesland"), QString("Bayern"));
    }
};

int main(int argc, char **argv)
{
    // Decided before any application object is made: Qt allows one per process, and childMain()
    // creates its own. The parent needs only a QCoreApplication, for the path of its executable
    // and for QProcess.
    if (qEnvironmentVariableIsSet("CHILD_MODE"))
        return childMain(argc, argv);
    QCoreApplication app(argc, argv);
    tst_StartChecks test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startchecks.moc"
