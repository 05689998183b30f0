// The login of a whole start of the globe program from its folder under Xvfb against our
// stand-in server: the menu after a start ended at the login, a version reply it cannot read,
// the login window clear of the search line and the login after the build moved.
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

class TestGlobeStartLogin : public GlobeStartFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void endAtTheLoginKeepsTheMenuForTheNextLogin();
    void unreadableVersionReplyIsReported_data();
    void unreadableVersionReplyIsReported();
    void loginOpensClearOfTheSearchLine_data();
    void loginOpensClearOfTheSearchLine();
    void loginAfterTheBuildMoved();
};

void TestGlobeStartLogin::initTestCase()
{
    checkProgramFolder();
}

// Ended at its login window, as a teacher does when the server is away, the globe opens its
// menu after the next login as the run before left it: open.
void TestGlobeStartLogin::endAtTheLoginKeepsTheMenuForTheNextLogin()
{
    SRun run;
    QVERIFY(prepareStart(run, 10, 50));
    const QString vars = run.Settings() + "vars.txt";
    // No automatic login; the menu was open when the globe last ran.
    QVERIFY(globerun::writeFile(vars, "MENU_DIALOG_VISIBLE\t1\r\n"));
    QVERIFY(startProgram(run.mGlobe, run.Home()));
    const qulonglong window = waitForWindow("Sphaerix 4", 90000);
    QVERIFY(window);
    QVERIFY(QTest::qWaitFor(
        [] {
            for (qulonglong id : xdotest::findWindows("Dialog"))
                if (windowRect(id).height() > 100)
                    return true;
            return false;
        },
        60000));
    QVERIFY(xdotest::endProgram(run.mGlobe, window));
    QCOMPARE(run.mGlobe.exitCode(), 0);
    const QByteArray written = testtools::readFile(vars);
    QVERIFY2(written.contains("MENU_DIALOG_VISIBLE\t1"), written.constData());

    // The next start logs in by itself.
    QByteArray automatic = written;
    automatic.replace("RARADUZAZEZ\t1", "RARADUZAZEZ\t0");
    QVERIFY(globerun::writeFile(vars, automatic));
    QVERIFY(startLoggedIn(run));
    QVERIFY2(xdotest::waitForMainMenu(30000), "no menu after the login");
}

void TestGlobeStartLogin::unreadableVersionReplyIsReported_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QByteArray>("config");
    // How long the requests and boxes must stay as they are to count as settled: longer than
    // a second failed version request takes.
    QTest::addColumn<int>("settleMs");
    QTest::newRow("error page") << "garbled" << QByteArray() << 3000;
    QTest::newRow("failed request") << "error" << QByteArray() << 3000;
    QTest::newRow("stalled request")
        << "stall" << QByteArray("TRANSFER_IDLE_MS\tINT\t3000\r\n") << 8000;
    // A byte a second keeps the idle time from running out; the version's own bound ends it.
    QTest::newRow("trickling reply")
        << "trickle" << QByteArray("VERSION_TIMEOUT_MS\tINT\t5000\r\n") << 10000;
}

// A version reply the program cannot read (an error page in its place), a failed version
// request or one that stalls or trickles past its time is reported in a box instead of leaving the
// start waiting without a word; after the box the login goes through, the program asks again and
// stays usable: its close ends it.
void TestGlobeStartLogin::unreadableVersionReplyIsReported()
{
    QFETCH(QString, version);
    QFETCH(QByteArray, config);
    QFETCH(int, settleMs);
    SRun run;
    QVERIFY2(run.mServer.Start({"--set", "version=" + version}), qPrintable(run.mServer.Error()));
    QVERIFY(globerun::writeStartFiles(run.mServer, run.Home(), 10, 10, 50, config));
    QVERIFY(startProgram(run.mGlobe, run.Home()));
    GlobeServerProcess &server = run.mServer;
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // The program's boxes carry its title and are far smaller than its window.
    auto box = [&screen] {
        for (qulonglong id : xdotest::findWindows("Sphaerix 4"))
            if (windowRect(id).width() < screen.width() / 2)
                return id;
        return qulonglong(0);
    };
    int boxes = 0;
    auto answerBox = [&] {
        const qulonglong id = box();
        if (!id)
            return false;
        const QRect r = windowRect(id);
        xdo({"mousemove", QString::number(r.center().x()), QString::number(r.center().y()), "key",
            "Return"});
        ++boxes;
        return QTest::qWaitFor([&] { return box() != id; }, 10000);
    };
    QVERIFY2(QTest::qWaitFor([&] { return box() != 0; }, 60000), "no box for the bad reply");
    QVERIFY(answerBox());
    auto versionRequests
        = [&server] { return globerun::requestTargets(server, "/cgi-bin/version41.pl").size(); };
    auto loggedIn = [&server] { return !globerun::requestTargets(server, "/zedore").isEmpty(); };
    // The login asks once more while the version is missing (a reply that comes while a box
    // is open is dropped, as every reply then is); the boxes that come are answered until the
    // requests and boxes have settled.
    auto state = [&] {
        if (box())
            answerBox();
        return qMakePair(versionRequests(), boxes);
    };
    QVERIFY2(QTest::qWaitFor([&] { return state().first >= 2 && loggedIn(); }, 60000),
        qPrintable(QString("%1 version requests, %2 boxes, logged in: %3")
                       .arg(versionRequests())
                       .arg(boxes)
                       .arg(loggedIn())));
    (void)globerun::waitUntilSteady(state, settleMs, 30000 + settleMs);
    QCOMPARE(run.mGlobe.state(), QProcess::Running);
    const qulonglong window = waitForWindow("Sphaerix 4", 10000);
    QVERIFY(window && !box());
    QVERIFY(xdotest::endProgram(run.mGlobe, window));
    QCOMPARE(run.mGlobe.exitCode(), 0);
}

// The start's login window and the search line at the window's top left, both shown together,
// lie apart on the common screen sizes. Each row starts the program in an X server of its own.
void TestGlobeStartLogin::loginOpensClearOfTheSearchLine_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1920x1080") << QSize(1920, 1080);
    QTest::newRow("1366x768") << QSize(1366, 768);
}

void TestGlobeStartLogin::loginOpensClearOfTheSearchLine()
{
    QFETCH(QSize, screen);
    QProcess xserver;
    const QString display = screentest::startXServer(xserver, screen);
    QVERIFY2(!display.isEmpty(), "no X server of that size");
    const QByteArray ownDisplay = qgetenv("DISPLAY");
    // xdotool, started from here, looks at the program's X server.
    qputenv("DISPLAY", display.toLatin1());
    SRun run;
    const auto stop = qScopeGuard([&] {
        run.mGlobe.kill();
        run.mGlobe.waitForFinished(5000);
        qputenv("DISPLAY", ownDisplay);
        xserver.kill();
        xserver.waitForFinished();
    });
    QVERIFY(prepareStart(run, 10, 50));
    // No automatic login: the login window stays.
    QVERIFY(globerun::writeFile(run.Settings() + "vars.txt", "MENU_DIALOG_VISIBLE\t0\r\n"));
    QProcessEnvironment env = globerun::programEnvironment(run.Home());
    env.insert("DISPLAY", display);
    run.mGlobe.setProcessEnvironment(env);
    testtools::watchErrors(run.mGlobe);
    run.mGlobe.start(kProgramDir + "/sphaerix", QStringList());
    QVERIFY(run.mGlobe.waitForStarted(10000));
    QVERIFY(waitForWindow("Sphaerix 4", 90000));
    // Both windows are titled "Dialog": the login is the larger one.
    QRect login, search;
    QVERIFY(QTest::qWaitFor(
        [&] {
            login = search = QRect();
            for (qulonglong id : xdotest::findWindows("Dialog")) {
                const QRect r = windowRect(id);
                (r.height() > 100 ? login : search) = r;
            }
            return !login.isEmpty() && !search.isEmpty();
        },
        60000));
    const QRect screenRect(QPoint(0, 0), screen);
    QVERIFY2(screenRect.contains(login),
        qPrintable(QString("login %1,%2 %3x%4")
                       .arg(login.x())
                       .arg(login.y())
                       .arg(login.width())
                       .arg(login.height())));
    QVERIFY2(!login.intersects(search),
        qPrintable(QString("login %1,%2 %3x%4, search line %5,%6 %7x%8")
                       .arg(login.x())
                       .arg(login.y())
                       .arg(login.width())
                       .arg(login.height())
                       .arg(search.x())
                       .arg(search.y())
                       .arg(search.width())
                       .arg(search.height())));
}

// The settings a build's data tool writes are copied into the user's folder at the first start
// and kept; another checkout (or the first one moved) then starts with them under the same home.
// The copy names the stand-in's certificate so that it is still found: the login reaches the
// stand-in, which shows the certificate of this build.
void TestGlobeStartLogin::loginAfterTheBuildMoved()
{
    const QString cert = testtools::buildPath("globeserver/cert.pem");
    const QString key = testtools::buildPath("globeserver/key.pem");
    QVERIFY2(QFile::exists(cert) && QFile::exists(key), "the data build made no certificate");
    QByteArray written;
    {
        QTemporaryDir first;
        const QString build = first.path() + "/build";
        QVERIFY(QDir().mkpath(build + "/globeserver"));
        QVERIFY(QFile::copy(cert, build + "/globeserver/cert.pem"));
        QVERIFY(QFile::copy(key, build + "/globeserver/key.pem"));
        const testtools::SToolResult made = testtools::run(testtools::python(),
            {"-c",
                "import sys; sys.path.insert(0, sys.argv[1]); import settings; "
                "settings.write_settings(sys.argv[2], sys.argv[3])",
                testtools::sourcePath("tools/globedata"), build + "/Sphaerix/daten", build});
        QVERIFY2(made.exitCode == 0, made.err.constData());
        written = testtools::readFile(build + "/Sphaerix/daten/config3.txt");
        // The first checkout goes away.
    }
    QByteArray caLine;
    for (const QByteArray &line : written.split('\n'))
        if (line.startsWith("LOGIN_CA_FILE\t"))
            caLine = line.trimmed();
    QVERIFY(!caLine.isEmpty());
    SRun run;
    QVERIFY2(
        run.mServer.Start({"--tls-cert", cert, "--tls-key", key}), qPrintable(run.mServer.Error()));
    QVERIFY(globerun::writeStartFiles(run.mServer, run.Home(), 10, 10, 50));
    // The sample's stand-in port is another run's: this test's stand-in serves instead.
    written.replace("127.0.0.1:8123", run.mServer.Host().toLatin1());
    QVERIFY(globerun::writeFile(run.Settings() + "config3.txt", written));
    const qulonglong window = startLoggedIn(run);
    QVERIFY2(window, caLine.constData());
    QVERIFY(xdotest::endProgram(run.mGlobe, window));
    QCOMPARE(run.mGlobe.exitCode(), 0);
}

QTEST_MAIN(TestGlobeStartLogin)
#include "tst_globestartlogin.moc"
