// The surface the whole program starts with, started from its folder against the stand-in:
// the whiteboard option, or the surface remembered in "vars.txt" ("MODE_WB", "SAVE_WB") by the
// main menu's scheme radios or the start question's "Auswahl merken".
#include "../../ChildErrors.h"
#include "../../ScreenTools.h"
#include "../../TestTools.h"
#include "../server/GlobeServerProcess.h"
#include "GlobeRunTools.h"
#include "XdoTools.h"

#include "../../TestFolders.h"

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <csignal>
#include <unistd.h>

namespace {

const QString kProgramDir = testtools::buildPath("Sphaerix");

using xdotest::windowRect;

// One start against the stand-in with the test's own home.
struct SRun
{
    ~SRun()
    {
        mGlobe.kill();
        mGlobe.waitForFinished(5000);
    }
    GlobeServerProcess mServer;
    QTemporaryDir mHome;
    QProcess mGlobe;
    QString Home() const { return mHome.path(); }
    QString Settings() const { return globerun::userDir(Home()) + "/settings/"; }
};

// Starts the program with the arguments and waits for the automatic login; its window, 0 on
// failure.
qulonglong startLoggedIn(SRun &run, const QStringList &arguments)
{
    GlobeServerProcess &server = run.mServer;
    // A restart's login is the one after those already seen.
    const int before = globerun::requestTargets(server, "/zedore").size();
    run.mGlobe.setProcessEnvironment(globerun::programEnvironment(run.Home()));
    testtools::watchErrors(run.mGlobe);
    run.mGlobe.start(kProgramDir + "/sphaerix", arguments);
    if (!run.mGlobe.waitForStarted(10000))
        return 0;
    const qulonglong window = xdotest::waitForWindow("Sphaerix 4", 60000);
    auto loggedIn = [&] { return globerun::requestTargets(server, "/zedore").size() > before; };
    if (!window || !QTest::qWaitFor(loggedIn, 60000))
        return 0;
    screentest::waitForStill(globerun::viewCentre(windowRect(window)), 10000);
    return window;
}

// The share of the window's bottom strip that shows the desktop panel's colour: most of it
// on the desktop surface, none on the whiteboard, where the ring stands in the view instead.
double panelShare(const QRect &window)
{
    const QImage shot = screentest::screen();
    int panel = 0, all = 0;
    for (int y = window.bottom() - 50; y < window.bottom() - 10; y += 2)
        for (int x = window.left(); x <= window.right(); x += 2) {
            const QColor c = shot.pixelColor(x, y);
            ++all;
            if (std::abs(c.red() - 17) < 12 && std::abs(c.green() - 33) < 12
                && std::abs(c.blue() - 52) < 12)
                ++panel;
        }
    return all ? double(panel) / all : 0;
}

} // namespace

class TestGlobeSurface : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void startsWithTheChosenSurface_data();
    void startsWithTheChosenSurface();
    void menuChoiceHoldsAtTheNextStart();
};

void TestGlobeSurface::initTestCase()
{
    const QString missing = globerun::missingForLaunch(kProgramDir);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
}

void TestGlobeSurface::startsWithTheChosenSurface_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("vars");
    QTest::addColumn<bool>("whiteboard");
    QTest::newRow("option") << QStringList {"-whiteboard"} << QByteArray() << true;
    QTest::newRow("remembered whiteboard")
        << QStringList() << QByteArray("MODE_WB\t1\r\nSAVE_WB\t1\r\n") << true;
    QTest::newRow("remembered desktop")
        << QStringList() << QByteArray("MODE_WB\t0\r\nSAVE_WB\t1\r\n") << false;
    QTest::newRow("not remembered")
        << QStringList() << QByteArray("MODE_WB\t1\r\nSAVE_WB\t0\r\n") << false;
}

void TestGlobeSurface::startsWithTheChosenSurface()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, vars);
    QFETCH(bool, whiteboard);
    SRun run;
    QVERIFY2(run.mServer.Start(), qPrintable(run.mServer.Error()));
    QVERIFY(globerun::writeStartFiles(run.mServer, run.Home(), 10, 10, 50));
    QVERIFY(globerun::writeFile(
        run.Settings() + "vars.txt", "RARADUZAZEZ\t0\r\nMENU_DIALOG_VISIBLE\t0\r\n" + vars));
    const qulonglong window = startLoggedIn(run, arguments);
    QVERIFY(window);
    const double share = panelShare(windowRect(window));
    if (whiteboard)
        QVERIFY2(
            share < 0.05, qPrintable(QString("desktop panel over %1 of the strip").arg(share)));
    else
        QVERIFY2(share > 0.5, qPrintable(QString("desktop panel over %1 of the strip").arg(share)));
}

// The main menu's "Whiteboard Oberfläche" radio remembers the whiteboard surface: the next
// start comes up with it without being told.
void TestGlobeSurface::menuChoiceHoldsAtTheNextStart()
{
    SRun run;
    QVERIFY2(run.mServer.Start(), qPrintable(run.mServer.Error()));
    QVERIFY(globerun::writeStartFiles(run.mServer, run.Home(), 10, 10, 50));
    qulonglong window = startLoggedIn(run, {});
    QVERIFY(window);
    QRect w = windowRect(window);
    QVERIFY(panelShare(w) > 0.5);

    // The menu from the panel's menu button; its tab "Optionen" and, at the foot of that page,
    // the radio, where the form and the fonts at 96 dpi put them.
    xdotest::click(w.left() + 168, w.bottom() - 30);
    const qulonglong menu = xdotest::waitForMainMenu(10000);
    QVERIFY(menu);
    const QRect m = windowRect(menu);
    screentest::waitForStill(m, 10000);
    xdotest::click(m.left() + 285, m.top() + 33);
    // The options page makes the menu taller.
    QTRY_VERIFY_WITH_TIMEOUT(windowRect(menu).height() > m.height(), 10000);
    const QRect options = windowRect(menu);
    screentest::waitForStill(options, 10000);
    xdotest::click(options.left() + 31, options.bottom() - 27);
    const QString vars = run.Settings() + "vars.txt";
    // The two keys are stored one after the other, each with a write of the file.
    QTRY_VERIFY_WITH_TIMEOUT(testtools::readFile(vars).contains("MODE_WB\t1")
            && testtools::readFile(vars).contains("SAVE_WB\t1"),
        10000);

    // Ended as a confirmed close does, then started again.
    QCOMPARE(::kill(pid_t(run.mGlobe.processId()), SIGTERM), 0);
    QVERIFY(run.mGlobe.waitForFinished(30000));
    window = startLoggedIn(run, {});
    QVERIFY(window);
    w = windowRect(window);
    const double share = panelShare(w);
    QVERIFY2(share < 0.05, qPrintable(QString("desktop panel over %1 of the strip").arg(share)));
}

QTEST_MAIN(TestGlobeSurface)
#include "tst_globesurface.moc"
