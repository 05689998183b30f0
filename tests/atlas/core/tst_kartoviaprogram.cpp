// The built program itself: a copy of it in a temporary folder with a portable settings file
// beside it, so everything it writes stays in that folder.
#include "core/SingleApplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../../ChildErrors.h"
#include "../../TestFolders.h"
#include "../../TestTools.h"

class tst_KartoviaProgram : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString program;
    QProcessEnvironment env;

    QString folder(const QString &name) const { return dir.filePath(name); }

    static bool waitFor(const std::function<bool()> &condition, int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > ms)
                return false;
            QTest::qWait(50);
        }
        return true;
    }

    // Ends what a failed check left running.
    static void killRunning(std::initializer_list<QProcess *> children)
    {
        for (QProcess *child : children) {
            if (child->state() != QProcess::NotRunning) {
                child->kill();
                child->waitForFinished();
            }
        }
    }

    static bool fileHolds(const QString &path, const QString &text)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll()).contains(text);
    }

    // A portable copy of the program in the folder "program" of own, with the sample edition
    // remembered and its last scene waiting to be opened; its folder, empty when it failed.
    QString sampleProgram(const QTemporaryDir &own) const
    {
        const QString sample = testtools::buildPath("sampledata");
        const QString programDir = own.filePath("program");
        const QString atlasProgram = programDir + "/kartovia";
        const QString lastScene = programDir + "/Benutzer/Szenen/letzte Szene.zr";
        if (!own.isValid() || !QFile::exists(sample + "/produkte.xml")
            || !QDir().mkpath(programDir + "/Benutzer/Szenen")
            || !QFile::copy(program, atlasProgram)
            || !QFile::setPermissions(atlasProgram, QFile::permissions(program)))
            return QString();
        for (const char *name : {"produkte.xml", "Theme", "Material"})
            if (QProcess::execute("cp", {"-r", sample + '/' + name, programDir}) != 0)
                return QString();
        QFile file(programDir + "/Kartovia.conf");
        if (!file.open(QIODevice::WriteOnly)
            || file.write("[optionen]\nstandalone=1\ncontentserver=http://127.0.0.1:1\n"
                          "plattform\\lastScene=true\nplattform\\bundesland=Berlin\n"
                          "[produktmanager]\nid=900100\n")
                <= 0
            || !QFile::copy(sample + "/Szenen/Meine Szene.zr", lastScene))
            return QString();
        QFile::setPermissions(lastScene, QFile::ReadOwner | QFile::WriteOwner);
        return programDir;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        const QString built = testtools::buildPath("Kartovia/kartovia");
        QVERIFY(QFile::exists(built));
        QDir().mkpath(folder("program/Theme/Plattform"));
        program = folder("program/kartovia");
        QVERIFY(QFile::copy(built, program));
        QVERIFY(QFile::setPermissions(program, QFile::permissions(built)));
        QCOMPARE(QProcess::execute(testtools::buildPath(SKINFILE_FILE),
                     {"--sample", folder("program/Theme/Plattform/res.dat")}),
            0);
        // Portable and standalone: user folder and data folder are the program folder.
        QFile conf(folder("program/Kartovia.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("[optionen]\nstandalone=1\n");
        conf.close();
        // As an older release left it: readable by everyone.
        QVERIFY(conf.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
            | QFileDevice::ReadGroup | QFileDevice::ReadOther));

        env = QProcessEnvironment::systemEnvironment();
        for (const char *sub : {"home", "config", "data", "runtime", "tmp"})
            QDir().mkpath(folder(sub));
        QFile::setPermissions(folder("runtime"),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert("LD_LIBRARY_PATH", testtools::buildPath("Kartovia"));
        env.insert("HOME", folder("home"));
        env.insert("XDG_CONFIG_HOME", folder("config"));
        env.insert("XDG_DATA_HOME", folder("data"));
        env.insert("XDG_RUNTIME_DIR", folder("runtime"));
        env.insert("TMPDIR", folder("tmp"));
        env.insert("LC_ALL", "de_DE.UTF-8");
    }

    void secondStartHandsOverItsScene_data()
    {
        QTest::addColumn<QStringList>("arguments"); // "%scene" stands for the scene's path
        QTest::addColumn<bool>("handsOverScene");
        QTest::newRow("scene alone") << QStringList {"%scene"} << true;
        QTest::newRow("scene after the language") << QStringList {"-lang", "de", "%scene"} << true;
        // Without a scene only the window is asked for.
        QTest::newRow("language alone") << QStringList {"-lang", "de"} << false;
    }

    void secondStartHandsOverItsScene()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, handsOverScene);
        const QString log = folder("program/Benutzer/Temp/logfile.txt");
        QFile::remove(log);
        QProcess first;
        QProcess second;
        const auto endChildren = qScopeGuard([&] { killRunning({&first, &second}); });
        first.setProcessEnvironment(env);
        testtools::ChildErrors *firstErrors = testtools::watchErrors(first);
        first.setWorkingDirectory(folder("tmp"));
        const QString pidFile = folder("program/Kartovia.pid");
        QFile::remove(pidFile); // left by a row that failed
        first.start(program, {"-logzr"});
        QVERIFY(first.waitForStarted());
        QVERIFY2(waitFor([&] { return QFile::exists(pidFile); }, 30000),
            firstErrors->text().constData());

        const QString scene = folder("Mein Unterricht.zr");
        QFile sceneFile(scene);
        QVERIFY(sceneFile.open(QIODevice::WriteOnly));
        sceneFile.close();
        second.setProcessEnvironment(env);
        testtools::ChildErrors *secondErrors = testtools::watchErrors(second);
        arguments.replaceInStrings("%scene", scene);
        second.start(program, arguments);
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(secondErrors->missingConnection(), QByteArray());

        // The first instance logs what it received (log at level debug by "-logzr").
        QString text;
        QVERIFY2(waitFor(
                     [&] {
                         QFile f(log);
                         if (!f.open(QIODevice::ReadOnly))
                             return false;
                         text = QString::fromUtf8(f.readAll());
                         return text.contains("'sapp' msg:");
                     },
                     10000),
            qPrintable(text));
        QVERIFY2(text.contains(QString("'sapp' msg: \"%1\"").arg(handsOverScene ? scene : "")),
            qPrintable(text));
        // The pid file holds the first instance's id, untouched by the second start.
        QFile pf(pidFile);
        QVERIFY(pf.open(QIODevice::ReadOnly));
        QCOMPARE(pf.readAll().toLongLong(), first.processId());
        pf.close();

        // Asked to end, the program leaves through its exit path: options saved, pid file gone.
        ::kill(pid_t(first.processId()), SIGTERM);
        QVERIFY(first.waitForFinished(30000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(firstErrors->missingConnection(), QByteArray());
        QVERIFY(!QFile::exists(pidFile));
        QFile::remove(log);
        // The settings file may hold the proxy password: after the program wrote it, only its
        // owner may read it.
        QCOMPARE(QFileInfo(folder("program/Kartovia.conf")).permissions()
                & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                    | QFileDevice::WriteOther),
            QFileDevice::Permissions());
        QSettings conf(folder("program/Kartovia.conf"), QSettings::IniFormat);
        QCOMPARE(conf.value("optionen/standalone").toString(), QString("1"));
        // The settings file existed at start, so the options were read from it, not set to the
        // first-start values.
        QCOMPARE(conf.value("optionen/plattform/browserstartup").toString(), QString("true"));
        QCOMPARE(conf.value("optionen/plattform/language").toString(), QString("de"));
        QVERIFY(QFile::exists(folder("program/Benutzer/Temp")));
        QVERIFY(!QFile::exists(folder("home/Documents")));
    }

    // A second start against a stand-in for the running instance, which takes the key and the
    // server name of this user: a message counts as handed over only once the instance has
    // confirmed it. One lost on a connection that the instance dropped (as a flood of
    // connections makes it do) goes out again; one never confirmed ends the start with an error.
    void handOverWaitsForConfirmation_data()
    {
        QTest::addColumn<int>("dropped");
        QTest::addColumn<bool>("confirms");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("confirmed") << 0 << true << 0;
        QTest::newRow("dropped twice, then confirmed") << 2 << true << 0;
        QTest::newRow("never confirmed") << 0 << false << 1;
    }
    void handOverWaitsForConfirmation()
    {
        QFETCH(int, dropped);
        QFETCH(bool, confirms);
        QFETCH(int, exitCode);
        const QString key = SingleApplication::key() + '-' + QString::number(::getuid());
        const QByteArray temp = qgetenv("TMPDIR");
        qputenv("TMPDIR", folder("tmp").toLocal8Bit());
        QSharedMemory taken(key);
        // A block an ended instance left behind is cleared, as the program does.
        if (taken.attach())
            taken.detach();
        const bool claimed = taken.create(1);
        qputenv("TMPDIR", temp);
        QVERIFY2(claimed, qPrintable(taken.errorString()));
        QLocalServer server;
        server.setSocketOptions(QLocalServer::UserAccessOption);
        const QString name = QDir(folder("runtime")).filePath(key);
        QLocalServer::removeServer(name);
        QVERIFY(server.listen(name));
        int connections = 0;
        QStringList received;
        connect(&server, &QLocalServer::newConnection, this, [&] {
            while (QLocalSocket *socket = server.nextPendingConnection()) {
                const int number = ++connections;
                connect(socket, &QLocalSocket::readyRead, socket, [&, socket, number] {
                    QString message;
                    if (SingleApplication::readHandOver(socket->peek(1 << 16), &message)
                        != SingleApplication::HandOverComplete)
                        return;
                    if (number <= dropped || !confirms) {
                        socket->abort();
                    } else {
                        received << message;
                        socket->write(QByteArray(1, char(SingleApplication::HandOverAck)));
                        socket->flush();
                        socket->disconnectFromServer();
                    }
                    socket->deleteLater();
                });
            }
        });

        const QString scene = folder("Unterricht.zr");
        QFile sceneFile(scene);
        QVERIFY(sceneFile.open(QIODevice::WriteOnly));
        sceneFile.close();
        QProcess second;
        second.setProcessEnvironment(env);
        testtools::ChildErrors *errors = testtools::watchErrors(second);
        second.start(program, {scene});
        QVERIFY(second.waitForStarted());
        // The stand-in answers from this event loop while the second start runs.
        QTRY_VERIFY_WITH_TIMEOUT(
            second.state() == QProcess::NotRunning, SingleApplication::HandOverWaitMs + 30000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), exitCode);
        QCOMPARE(errors->missingConnection(), QByteArray());
        QCOMPARE(received, confirms ? QStringList {scene} : QStringList());
        QVERIFY(connections > dropped);
    }

    // The settings file on a full disk at the end of a run keeps what it held, byte for byte;
    // Qt's own write of it left it empty or cut.
    void settingsSurviveAFullDiskAtTheEnd()
    {
        const QString conf = folder("program/Kartovia.conf");
        {
            QSettings settings(conf, QSettings::IniFormat);
            settings.setValue("optionen/standalone", "1");
            settings.setValue("optionen/plattform/bundesland", "Bayern");
            // Taken back at the end: the option follows from the last-scene option.
            settings.setValue("optionen/plattform/browserstartup", "false");
            for (int i = 0; i < 40; ++i)
                settings.setValue(QStringLiteral("maps/history/%1").arg(i),
                    QStringLiteral("900100_%1_01_01 Karte mit einem langen Titel").arg(i));
        }
        QVERIFY(QFileInfo(conf).size() > 2000);
        // A write past the limit fails as on a full disk; the program inherits the ignored
        // signal, so it sees the failure instead of being ended by it.
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        struct sigaction old = {};
        sigaction(SIGXFSZ, &ignore, &old);
        QProcess atlas;
        atlas.setProcessEnvironment(env);
        testtools::ChildErrors *errors = testtools::watchErrors(atlas);
        atlas.start(program, QStringList());
        const bool started = atlas.waitForStarted();
        sigaction(SIGXFSZ, &old, nullptr);
        QVERIFY(started);
        const QString pidFile = folder("program/Kartovia.pid");
        QVERIFY2(
            waitFor([&] { return QFile::exists(pidFile); }, 30000), errors->text().constData());
        // Room for the lock file and the log lines, not for the settings.
        struct rlimit full = {};
        full.rlim_cur = 1024;
        full.rlim_max = RLIM_INFINITY;
        QCOMPARE(::prlimit(pid_t(atlas.processId()), RLIMIT_FSIZE, &full, nullptr), 0);
        QFile file(conf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        QVERIFY(before.size() > 1024);

        ::kill(pid_t(atlas.processId()), SIGTERM);
        QVERIFY(atlas.waitForFinished(30000));
        QCOMPARE(atlas.exitStatus(), QProcess::NormalExit);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        file.close();
        QVERIFY(!QFile::exists(conf + ".previous"));
        QVERIFY(QDir(folder("program")).entryList({"Kartovia.conf.check*"}).isEmpty());
        QFile::remove(folder("program/Benutzer/Temp/logfile.txt"));
    }

    // Ended by the system (TERM) on a full disk with a map open and "open last scene" on: the
    // last scene cannot be saved, and the program ends at once with code 0 instead of waiting
    // on the save's error box until it is killed; the next start keeps the options. Before, the
    // box held the end, and a start after the kill fell back to the default options.
    void termOnAFullDiskEndsAndKeepsTheOptions()
    {
        QTemporaryDir own;
        const QString programDir = sampleProgram(own);
        QVERIFY2(!programDir.isEmpty(), "no sample edition in a program folder");
        const QString atlasProgram = programDir + "/kartovia";
        const QString conf = programDir + "/Kartovia.conf";
        const QString pidFile = programDir + "/Kartovia.pid";
        const QString log = programDir + "/Benutzer/Temp/logfile.txt";
        auto logHas = [&](const char *text) { return fileHolds(log, text); };

        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        struct sigaction old = {};
        sigaction(SIGXFSZ, &ignore, &old);
        QProcess atlas;
        QProcess next;
        atlas.setProcessEnvironment(env);
        testtools::ChildErrors *errors = testtools::watchErrors(atlas);
        atlas.setWorkingDirectory(folder("tmp"));
        atlas.start(atlasProgram, {"-logzr"});
        const bool started = atlas.waitForStarted();
        sigaction(SIGXFSZ, &old, nullptr);
        QVERIFY(started);
        // The last scene is open once its map's tiles are being read.
        const auto endChildren = qScopeGuard([&] { killRunning({&atlas, &next}); });
        QVERIFY2(
            waitFor([&] { return logHas("'szene' opened:"); }, 60000), errors->text().constData());
        QVERIFY(QFile::exists(pidFile));
        QFile::remove(log);
        // Room for nothing the end writes: the scene, the settings.
        struct rlimit full = {};
        full.rlim_cur = 64;
        full.rlim_max = RLIM_INFINITY;
        QCOMPARE(::prlimit(pid_t(atlas.processId()), RLIMIT_FSIZE, &full, nullptr), 0);
        QElapsedTimer clock;
        clock.start();
        ::kill(pid_t(atlas.processId()), SIGTERM);
        const bool ended = atlas.waitForFinished(15000);
        if (!ended) {
            atlas.kill();
            atlas.waitForFinished();
        }
        QVERIFY2(ended, "still running 15 s after TERM");
        qInfo("ended %lld ms after TERM", clock.elapsed());
        QCOMPARE(atlas.exitStatus(), QProcess::NormalExit);
        QCOMPARE(atlas.exitCode(), 0);
        QVERIFY(!QFile::exists(pidFile));
        // What could not be written is in the log instead of a box.
        QVERIFY2(errors->text().contains("Fehler beim Speichern der Szenendatei"),
            errors->text().right(2000).constData());
        QCOMPARE(testtools::iniValue(conf, "optionen", "plattform\\lastScene"), QString("true"));

        // The next start reads the options, and writes them back as read.
        next.setProcessEnvironment(env);
        testtools::ChildErrors *nextErrors = testtools::watchErrors(next);
        next.setWorkingDirectory(folder("tmp"));
        next.start(atlasProgram, {"-logzr"});
        QVERIFY(next.waitForStarted());
        QVERIFY2(waitFor([&] { return logHas("'szene' opened:"); }, 60000),
            nextErrors->text().constData());
        ::kill(pid_t(next.processId()), SIGTERM);
        QVERIFY(next.waitForFinished(30000));
        QCOMPARE(next.exitCode(), 0);
        QVERIFY(!QFile::exists(pidFile));
        QCOMPARE(testtools::iniValue(conf, "optionen", "plattform\\lastScene"), QString("true"));
        QCOMPARE(
            testtools::iniValue(conf, "optionen", "plattform\\browserstartup"), QString("false"));
    }

    // A named pipe handed over as a scene is refused as a scene that cannot be read, instead
    // of waiting for a writer that never comes: the running atlas says so in its box and still
    // ends when asked.
    void pipeHandedOverAsASceneIsRefused()
    {
        QTemporaryDir own;
        const QString programDir = sampleProgram(own);
        QVERIFY2(!programDir.isEmpty(), "no sample edition in a program folder");
        const QString log = programDir + "/Benutzer/Temp/logfile.txt";
        auto logHas = [&](const QString &text) { return fileHolds(log, text); };
        // The load error's box, not the question to switch atlas an unread header once led to.
        auto boxes = [] {
            QProcess search;
            search.start("xdotool", {"search", "--onlyvisible", "--name", "^Ladefehler$"});
            search.waitForFinished(10000);
            return search.readAllStandardOutput().trimmed();
        };
        QProcess atlas;
        QProcess second;
        const auto endChildren = qScopeGuard([&] { killRunning({&atlas, &second}); });
        atlas.setProcessEnvironment(env);
        testtools::ChildErrors *errors = testtools::watchErrors(atlas);
        atlas.setWorkingDirectory(folder("tmp"));
        atlas.start(programDir + "/kartovia", {"-logzr"});
        QVERIFY(atlas.waitForStarted());
        QVERIFY2(
            waitFor([&] { return logHas("'szene' opened:"); }, 60000), errors->text().constData());
        QCOMPARE(boxes(), QByteArray());

        const QString pipe = own.filePath("Unterricht.zr");
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        second.setProcessEnvironment(env);
        testtools::ChildErrors *secondErrors = testtools::watchErrors(second);
        second.start(programDir + "/kartovia", {pipe});
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(secondErrors->missingConnection(), QByteArray());
        QVERIFY2(waitFor([&] { return logHas(QString("'sapp' msg: \"%1\"").arg(pipe)); }, 10000),
            errors->text().constData());
        QVERIFY2(waitFor([&] { return !boxes().isEmpty(); }, 30000), errors->text().constData());

        ::kill(pid_t(atlas.processId()), SIGTERM);
        const bool ended = atlas.waitForFinished(30000);
        QVERIFY2(ended, "still running 30 s after TERM");
        QCOMPARE(atlas.exitStatus(), QProcess::NormalExit);
        QCOMPARE(atlas.exitCode(), 0);
    }

    void staleKeyAfterCrashDoesNotBlockTheNextStart()
    {
        QProcess crashed;
        crashed.setProcessEnvironment(env);
        testtools::watchErrors(crashed);
        crashed.start(program, QStringList());
        const QString pidFile = folder("program/Kartovia.pid");
        QVERIFY(waitFor([&] { return QFile::exists(pidFile); }, 30000));
        crashed.kill();
        QVERIFY(crashed.waitForFinished(10000));
        QFile::remove(pidFile);

        // The killed instance left its key and server name behind; the next start must become
        // the first instance instead of ending silently.
        QProcess next;
        next.setProcessEnvironment(env);
        testtools::ChildErrors *nextErrors = testtools::watchErrors(next);
        next.start(program, QStringList());
        QVERIFY(waitFor(
            [&] {
                QFile f(pidFile);
                return f.open(QIODevice::ReadOnly) && f.readAll().toLongLong() == next.processId();
            },
            30000));
        QCOMPARE(next.state(), QProcess::Running);
        // A clean end also releases the key the crashed instance left.
        ::kill(pid_t(next.processId()), SIGTERM);
        QVERIFY(next.waitForFinished(30000));
        QCOMPARE(next.exitCode(), 0);
        QCOMPARE(nextErrors->missingConnection(), QByteArray());
        QVERIFY(!QFile::exists(pidFile));
    }
};

QTEST_GUILESS_MAIN(tst_KartoviaProgram)
#include "tst_kartoviaprogram.moc"
