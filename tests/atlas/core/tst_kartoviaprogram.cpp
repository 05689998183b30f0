// The built program itself: a copy of it in a temporary folder with a portable settings file
// beside it, so everything it writes stays in that folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include "../../ChildErrors.h"
#include "../../TestFolders.h"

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

    void secondStartHandsOverItsScene()
    {
        QProcess first;
        first.setProcessEnvironment(env);
        testtools::ChildErrors *firstErrors = testtools::watchErrors(first);
        first.setWorkingDirectory(folder("tmp"));
        first.start(program, {"-logzr"});
        QVERIFY(first.waitForStarted());
        const QString pidFile = folder("program/Kartovia.pid");
        QVERIFY2(waitFor([&] { return QFile::exists(pidFile); }, 30000),
            firstErrors->text().constData());

        const QString scene = folder("Mein Unterricht.zr");
        QFile sceneFile(scene);
        QVERIFY(sceneFile.open(QIODevice::WriteOnly));
        sceneFile.close();
        QProcess second;
        second.setProcessEnvironment(env);
        testtools::ChildErrors *secondErrors = testtools::watchErrors(second);
        second.start(program, {scene});
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(secondErrors->missingConnection(), QByteArray());

        // The first instance logs what it received (log at level debug by "-logzr").
        const QString log = folder("program/Benutzer/Temp/logfile.txt");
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
        QVERIFY2(text.contains(QString("'sapp' msg: \"%1\"").arg(scene)), qPrintable(text));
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
