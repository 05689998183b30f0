// A second start of the globe program from its folder under Xvfb hands its argument over
// without a display (or says why it cannot), also past a flood of idle peers, never to another
// user's listener, and a named pipe handed over is no hand-off file.
#include "../../ChildErrors.h"
#include "../../ScreenTools.h"
#include "GlobeStartFixture.h"

#include "util/GlobalValues.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScopeGuard>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A second start: as startProgram, without a display; its error output, null when it did not
// start.
testtools::ChildErrors *startSecond(QProcess &p, const QString &home, const QStringList &arguments)
{
    p.setProcessEnvironment(globerun::withoutDisplay(globerun::programEnvironment(home)));
    testtools::ChildErrors *errors = testtools::watchErrors(p);
    p.start(kProgramDir + "/sphaerix", arguments);
    return p.waitForStarted(10000) ? errors : nullptr;
}

} // namespace

class TestGlobeSecondStart : public GlobeStartFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void secondStartHandsOver();
    void handOverOutlastsAFloodOfIdlePeers();
    void anotherUsersListenerGetsNoDocument();
    void pipeHandedOverIsNoHandOffFile();
};

void TestGlobeSecondStart::initTestCase()
{
    checkProgramFolder();
}

void TestGlobeSecondStart::secondStartHandsOver()
{
    QTemporaryDir home;
    QProcess first;
    QVERIFY(startProgram(first, home.path()));
    QVERIFY(waitForWindow("Sphaerix 4", 30000));

    // Arguments as the second start gets them, its exit code and what it tells on stderr. An
    // argument that cannot travel as one line is not lost silently.
    struct SCase
    {
        QByteArray argument;
        int exitCode;
        const char *error;
    };
    const SCase cases[] = {
        {"/nowhere/tpx_1_2_3_4.tpxfile", 0, nullptr},
        {QByteArray(4095, 'a'), 0, nullptr},
        {QByteArray(4096, 'a'), 1, "not handed over"},
        {"/nowhere/two\nlines.tpxfile", 1, "not handed over"},
    };
    const QString messagePath = userDir(home.path()) + "/temp/message.txt";
    for (const SCase &c : cases) {
        const QString row = QString::fromLatin1(c.argument.left(40));
        QFile::remove(messagePath);
        QProcess second;
        testtools::ChildErrors *errors
            = startSecond(second, home.path(), {QString::fromLocal8Bit(c.argument)});
        QVERIFY(errors);
        QVERIFY2(second.waitForFinished(15000), qPrintable(row));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QVERIFY2(second.exitCode() == c.exitCode,
            qPrintable(row + ": exit code " + QString::number(second.exitCode())));
        const QByteArray text = errors->text();
        QVERIFY2(c.error ? text.contains(c.error) : !text.contains("*****"), text.constData());
        QFile message(messagePath);
        QVERIFY(message.open(QIODevice::ReadOnly));
        QCOMPARE(message.readAll(), c.argument + '\n');
        QCOMPARE(first.state(), QProcess::Running); // the running instance goes on
    }

    QFile::remove(messagePath);
    QProcess third; // without an argument: nothing written, nothing handed over
    QVERIFY(startSecond(third, home.path(), {}));
    QVERIFY(third.waitForFinished(15000));
    QCOMPARE(third.exitStatus(), QProcess::NormalExit);
    QCOMPARE(third.exitCode(), 0);
    QVERIFY(!QFile::exists(messagePath));
    first.kill();
    first.waitForFinished(5000);
}

// A program with the common limit of 1,024 open files, flooded with more idle connections to
// its single-instance socket than it has files: it drops them (each after a short wait or when
// newer ones come) instead of running out of files and losing its socket, so the next start
// still hands over and ends.
void TestGlobeSecondStart::handOverOutlastsAFloodOfIdlePeers()
{
    QTemporaryDir home;
    QProcess first;
    rlimit own {};
    QVERIFY(getrlimit(RLIMIT_NOFILE, &own) == 0);
    rlimit low = own;
    low.rlim_cur = std::min<rlim_t>(1024, own.rlim_max);
    QVERIFY(setrlimit(RLIMIT_NOFILE, &low) == 0);
    const bool started = startProgram(first, home.path());
    setrlimit(RLIMIT_NOFILE, &own);
    QVERIFY(started);
    QVERIFY(waitForWindow("Sphaerix 4", 30000));

    const QString socket = home.path() + "/run/sphaerix-" + QString::number(getuid())
        + "-C91071A8-49DC-452D-BD0A-4318719DE9B9";
    QVERIFY(QFileInfo::exists(socket));
    QProcess flood;
    flood.start(
        "python3", {testtools::testsPath("globe/app/handover_flood.py"), socket, "1200", "30"});
    QVERIFY(flood.waitForFinished(120000));
    const QStringList counts = QString::fromLatin1(flood.readAllStandardOutput()).split(' ');
    QCOMPARE(counts.size(), 4);
    QVERIFY2(counts[1].toInt() > 1100, qPrintable(counts.join(' ')));
    QCOMPARE(counts[3].toInt(), counts[1].toInt()); // every idle peer was dropped

    QProcess second;
    QVERIFY(startProgram(second, home.path(), {"/nowhere/tpx_5_6_7_8.tpxfile"}));
    const bool ended = second.waitForFinished(20000);
    if (!ended)
        second.kill();
    QVERIFY2(ended, "the second start runs as a program of its own");
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished(5000);
}

// The single-instance socket lies in the user's runtime folder. A listener of another user
// there (only root can put one in that folder) or at the name in the shared temporary folder
// gets no document from a start: the start says so, runs as the first instance and takes the
// name over, so the next start hands its document to it.
void TestGlobeSecondStart::anotherUsersListenerGetsNoDocument()
{
    if (geteuid() != 0)
        QSKIP("listening as another user needs root");
    QTemporaryDir home;
    const QProcessEnvironment env = globerun::programEnvironment(home.path());
    const QString name
        = "sphaerix-" + QString::number(getuid()) + "-C91071A8-49DC-452D-BD0A-4318719DE9B9";
    QProcess inRuntime, inTemp;
    for (QProcess *p : {&inRuntime, &inTemp}) {
        const QString folder = home.path() + (p == &inRuntime ? "/run/" : "/tmp/");
        p->start(testtools::python(),
            {testtools::testsPath("globe/app/foreign_listener.py"), folder + name});
        QVERIFY(p->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(p->canReadLine(), 10000);
        QCOMPARE(p->readLine(), QByteArray("ready\n"));
    }

    QProcess first;
    first.setProcessEnvironment(env);
    testtools::ChildErrors *errors = testtools::watchErrors(first);
    first.start(kProgramDir + "/sphaerix", {"/home/lehrer/Klassenarbeit.tpxfile"});
    QVERIFY(first.waitForStarted(10000));
    const bool shown = waitForWindow("Sphaerix 4", 30000);
    QVERIFY2(shown, errors->text().constData());
    QVERIFY2(errors->text().contains("belongs to another user"), errors->text().constData());

    QProcess second;
    QVERIFY(startSecond(second, home.path(), {"/nowhere/tpx_5_6_7_8.tpxfile"}));
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished(5000);

    // What the two listeners took: the one in the runtime folder two empty connections (the
    // start looks there twice), the one in the temporary folder nothing at all.
    for (QProcess *p : {&inRuntime, &inTemp}) {
        p->kill();
        p->waitForFinished(5000);
    }
    QCOMPARE(inRuntime.readAllStandardOutput().trimmed(), QByteArray("0\n0"));
    QCOMPARE(inTemp.readAllStandardOutput().trimmed(), QByteArray());
}

// A named pipe handed over as a hand-off file is refused like any file that is no hand-off
// file: the running globe does not wait for a writer and still ends on TERM.
void TestGlobeSecondStart::pipeHandedOverIsNoHandOffFile()
{
    SRun run;
    QVERIFY(prepareStart(run, 10, 50));
    QVERIFY(startLoggedIn(run));
    QProcess &globe = run.mGlobe;
    const auto endGlobe = qScopeGuard([&globe] {
        if (globe.state() != QProcess::NotRunning) {
            globe.kill();
            globe.waitForFinished(5000);
        }
    });
    const QString pipe = run.Home() + "/tpx_900100_10_50_1.tpxfile";
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QProcess second;
    testtools::ChildErrors *errors = startSecond(second, run.Home(), {pipe});
    QVERIFY(errors);
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY2(!errors->text().contains("*****"), errors->text().constData());
    QCOMPARE(::kill(pid_t(globe.processId()), SIGTERM), 0);
    QVERIFY2(globe.waitForFinished(30000), "still running 30 s after TERM");
    QCOMPARE(globe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(globe.exitCode(), 0);
}

QTEST_MAIN(TestGlobeSecondStart)
#include "tst_globesecondstart.moc"
