// The globe program as a whole, started from its folder under Xvfb: failed start checks end
// with a box and a failure code, and a whole start against our stand-in server logs in, shows
// the base tiles, turns with a drag, requests tiles (never more than 8 open), caches them and
// writes its view when it ends; its first start, its close and its end on a signal.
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

QColor screenPixel(const QPoint &p)
{
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    return shot.pixelColor(p);
}

// Presses Return over the middle of the screen until the program ends (its boxes are centred
// and modal; without a window manager the pointer gives the keyboard focus).
int answerBoxesUntilEnd(QProcess &p, int ms)
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    QElapsedTimer t;
    t.start();
    while (p.state() != QProcess::NotRunning && t.elapsed() < ms) {
        xdo({"mousemove", QString::number(screen.width() / 2), QString::number(screen.height() / 2),
            "key", "Return"});
        p.waitForFinished(500);
    }
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(5000);
        return -1;
    }
    return p.exitCode();
}

const int kPanel = 62; // the desktop panel at device pixel ratio 1

// The in-GL zoom slider (top right, its knob at the far end) dragged up by dy pixels.
void dragZoomKnob(const QRect &w, int dy)
{
    const QPoint knob(w.right() - 68, w.top() + 274);
    xdo({"mousemove", QString::number(knob.x()), QString::number(knob.y()), "mousedown", "1"});
    for (int step = 30; step <= dy; step += 30) {
        QTest::qWait(150);
        xdo({"mousemove", QString::number(knob.x()), QString::number(knob.y() - step)});
    }
    QTest::qWait(150);
    xdo({"mouseup", "1"});
}

// The window manager's close of the program window; the script's exit code.
int closeWindow(qulonglong window)
{
    return QProcess::execute(
        "python3", {testtools::testsPath("globe/app/xclose.py"), QString::number(window)});
}

} // namespace

class TestGlobeStart : public GlobeStartFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void failedStartChecks_data();
    void failedStartChecks();
    void wholeStartAgainstStandIn();
    void coastsOnDrawnTiles();
    void firstStartWritesItsDefaults();
    void closeAsksAndTheNextStartKeepsTheZoom();
    void menuHeadlineButtonsShowTheirPictures();
    void endSignalEndsAsAConfirmedClose_data();
    void endSignalEndsAsAConfirmedClose();
};

void TestGlobeStart::initTestCase()
{
    checkProgramFolder();
}

void TestGlobeStart::failedStartChecks_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no daten") << "nodaten"
                              << "Ordner nicht gefunden:daten|Fehler beim Laden der QSS";
    // The style sheet loads, so the folder check is what stops the start.
    QTest::newRow("no Resource2x") << "noresource2x"
                                   << "Ordner nicht gefunden:Resource2x ft=0";
    QTest::newRow("OpenGL 2.0") << "gl20"
                                << "OpenGL Version 2.0 nicht ausreichend";
    QTest::newRow("no style sheet") << "noqss"
                                    << "Fehler beim Laden der QSS .";
}

void TestGlobeStart::failedStartChecks()
{
    QFETCH(QString, variant);
    QFETCH(QString, expected);
    QTemporaryDir home, folder;
    const QString dir = folder.path();
    QVERIFY(QFile::link(kProgramDir + "/sphaerix", dir + "/sphaerix"));
    QVERIFY(QFile::link(kProgramDir + "/Resource1x", dir + "/Resource1x"));
    if (variant != "noresource2x")
        QVERIFY(QFile::link(kProgramDir + "/Resource2x", dir + "/Resource2x"));
    if (variant == "gl20" || variant == "noresource2x") {
        QVERIFY(QFile::link(kProgramDir + "/daten", dir + "/daten"));
    } else if (variant == "noqss") {
        QDir().mkpath(dir + "/daten");
        for (const QString &name :
            QDir(kProgramDir + "/daten").entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (name != "Stylesheets")
                QVERIFY(QFile::link(kProgramDir + "/daten/" + name, dir + "/daten/" + name));
    }
    QProcess p;
    QProcessEnvironment env = globerun::programEnvironment(home.path());
    if (variant == "gl20")
        env.insert("MESA_GL_VERSION_OVERRIDE", "2.0");
    p.setProcessEnvironment(env);
    testtools::ChildErrors *errors = testtools::watchErrors(p);
    p.start(dir + "/sphaerix", QStringList());
    QVERIFY(p.waitForStarted(10000));
    QCOMPARE(answerBoxesUntilEnd(p, 60000), 1);
    const QString err = QString::fromUtf8(errors->text());
    bool found = false;
    for (const QString &e : expected.split('|'))
        found = found || err.contains(e);
    QVERIFY2(found, qPrintable(err));
}

void TestGlobeStart::wholeStartAgainstStandIn()
{
    SRun run;
    // The view centre over the Atlantic at 25 N 40 W: "Longitude" holds the latitude angle
    // -25, "Latitude" the longitude angle -(lon) - 90 = -50.
    QVERIFY(prepareStart(run, -40, 25));
    const qulonglong window = startLoggedIn(run);
    QVERIFY(window);
    GlobeServerProcess &server = run.mServer;
    QProcess &globe = run.mGlobe;
    const QString user = userDir(run.Home());
    const QRect w = windowRect(window);
    const QPoint centre(w.left() + w.width() / 2, w.top() + kPanel + (w.height() - kPanel) / 2);
    const QColor sea = screenPixel(centre);
    QVERIFY2(sea.blue() > sea.red() + 20, qPrintable(sea.name()));
    // The picture the README shows (docs/globe.png is a copy): the window, 960 pixels wide,
    // in a palette of 256 colours to keep the file small.
    QDir().mkpath(testtools::buildPath("tests"));
    QVERIFY(screentest::screen()
                .copy(w)
                .scaledToWidth(960, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_Indexed8)
                .save(testtools::buildPath("tests/globe-readme.png")));

    // A drag of 300 pixels to the left turns the globe by h / 8000 * 0.25 * 300 * 0.5 / cos(lat)
    // degrees eastwards: about 66 degrees at 12800 km, to 26 E over the Sahara.
    xdo({"mousemove", QString::number(centre.x() + 150), QString::number(centre.y()), "mousedown",
        "1"});
    QTest::qWait(200);
    xdo({"mousemove", QString::number(centre.x() - 150), QString::number(centre.y())});
    QTest::qWait(200);
    xdo({"mouseup", "1"});
    QTRY_VERIFY_WITH_TIMEOUT(screenPixel(centre).red() > screenPixel(centre).blue() + 20, 30000);
    const QColor land = screenPixel(centre);
    QVERIFY2(land.red() > land.blue() + 20, qPrintable(land.name()));

    // The zoom slider (top right, its knob at the far end) zooms in and tiles are requested.
    // (The limit of 8 unanswered requests is the pacing's own test: here the network layer's
    // limit of connections per host would hide it.)
    auto tileRequests = [&server]() {
        QStringList out;
        for (const QJsonValue &r : server.Requests()) {
            const QString target = r.toObject()["target"].toString();
            if (target.contains("TileCache.pl?"))
                out << target.mid(target.indexOf('?') + 1);
        }
        return out;
    };
    QCOMPARE(tileRequests().size(), 0); // the whole globe comes from the base tiles
    auto dragKnob = [&w]() { dragZoomKnob(w, 90); };
    dragKnob();
    QTRY_VERIFY_WITH_TIMEOUT(!tileRequests().isEmpty(), 15000);
    const QString cache = user + "/cache/OsmCache";
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(cache + "/osmcache.idx"), 30000);
    // The answers are in and stored once neither the requests nor the cache grow for a while
    // (on a busy machine they may go on trickling in; what is stored by then is checked).
    auto cacheState = [&] {
        return qMakePair(tileRequests().size(), QFileInfo(cache + "/osmcache.idx").size());
    };
    (void)globerun::waitUntilSteady(cacheState, 3000, 60000);
    QProcess dump;
    dump.start("python3",
        {testtools::sourcePath("tools/globefiles/globefiles.py"), "osmcache-dump", cache});
    QVERIFY(dump.waitForFinished(20000));
    const QJsonArray records = QJsonDocument::fromJson(dump.readAllStandardOutput()).array();
    QVERIFY(!records.isEmpty());
    QSet<QString> cached;
    for (const QJsonValue &v : records) {
        const QJsonObject r = v.toObject();
        QVERIFY(r["zoom"].toInt() >= 4);
        if (r["size"].toInt() > 0)
            QVERIFY(r["trailer_ok"].toBool() && !r["md5"].toString().isEmpty());
        cached << QString("%1/%2/%3/%4")
                      .arg(r["kind"].toInt())
                      .arg(r["zoom"].toInt())
                      .arg(r["column"].toInt())
                      .arg(r["row"].toInt());
    }

    // Closing asks first (end dialog); closing again ends the program and writes the view.
    const QImage open = screentest::screen();
    QCOMPARE(closeWindow(window), 0);
    // The end dialog shows: the screen changes.
    QTRY_VERIFY_WITH_TIMEOUT(
        screentest::changedPixels(open, screentest::screen(), w, nullptr, 4) > 0, 15000);
    QCOMPARE(globe.state(), QProcess::Running);
    QCOMPARE(closeWindow(window), 0);
    QVERIFY(globe.waitForFinished(15000));
    QCOMPARE(globe.exitCode(), 0);
    QFile settings(user + "/settings/settings3.txt");
    QVERIFY(settings.open(QIODevice::ReadOnly));
    double latAngle = 0, lonAngle = 0;
    for (const QByteArray &line : settings.readAll().split('\n')) {
        const QList<QByteArray> f = line.trimmed().split('\t');
        if (f.size() == 3 && f[0] == "Longitude")
            latAngle = f[2].toDouble();
        if (f.size() == 3 && f[0] == "Latitude")
            lonAngle = f[2].toDouble();
    }
    const double expectedLon = -40 + 12800.0 / 8000 * 0.25 * 300 * 0.5 / std::cos(25 * M_PI / 180);
    const double lon = -(lonAngle + 90);
    QVERIFY2(std::fabs(latAngle - -25) < 0.5, qPrintable(QString::number(latAngle)));
    QVERIFY2(std::fabs(lon - expectedLon) < 3, qPrintable(QString::number(lon)));

    // A restart comes back at the same view and zoom and places the cached tiles without
    // asking for them.
    QVERIFY(server.Reset());
    QProcess again;
    QVERIFY(startProgram(again, run.Home()));
    const qulonglong againWindow = waitForWindow("Sphaerix 4", 30000);
    QVERIFY(againWindow);
    screentest::waitForStill(globerun::viewCentre(windowRect(againWindow)), 10000);
    (void)globerun::waitUntilSteady(cacheState, 3000, 60000);
    // Nothing cached was fetched (nor stored) a second time.
    dump.start("python3",
        {testtools::sourcePath("tools/globefiles/globefiles.py"), "osmcache-dump", cache});
    QVERIFY(dump.waitForFinished(20000));
    QSet<QString> keys;
    for (const QJsonValue &v : QJsonDocument::fromJson(dump.readAllStandardOutput()).array()) {
        const QJsonObject r = v.toObject();
        const QString key = QString("%1/%2/%3/%4")
                                .arg(r["kind"].toInt())
                                .arg(r["zoom"].toInt())
                                .arg(r["column"].toInt())
                                .arg(r["row"].toInt());
        QVERIFY2(!keys.contains(key), qPrintable(key));
        keys << key;
    }
    QVERIFY(keys.size() >= cached.size());
    static const QMap<QString, int> kinds {{"hmcache", 0}, {"osmborders", 5},
        {"osmlocalborders", 6}, {"osmroads", 3}, {"osmtrains", 4}, {"mergephysical", 1}};
    for (const QString &t : tileRequests()) {
        // "<word>/<zoom>/<column>/<row>.<ext>"
        const QStringList f = t.section('.', 0, 0).split('/');
        if (f.size() != 4 || !kinds.contains(f[0]))
            continue;
        const QString key = QString("%1/%2/%3/%4").arg(kinds[f[0]]).arg(f[1], f[2], f[3]);
        QVERIFY2(!cached.contains(key), qPrintable(key));
    }
    again.kill();
    again.waitForFinished(5000);
}

// Known coasts on the tiles the stand-in draws with GMT: the globe zoomed in over the
// southern North Sea, the points projected from the view the program saves at its end (camera 25
// globe units, 6378 km, plus the altitude from the centre; 45 degrees vertical field of view).
void TestGlobeStart::coastsOnDrawnTiles()
{
    SRun run;
    QVERIFY(prepareStart(run, 4, 52.5));
    const qulonglong window = startLoggedIn(run);
    QVERIFY(window);
    GlobeServerProcess &server = run.mServer;
    const QRect w = windowRect(window);
    // The knob zooms along the fine curve of the street-map tiles only once the start's first
    // tile pass has switched them on; that pass asks for the towns of the visible tiles. On a
    // busy machine it comes well after the screen first holds still.
    auto townsOfTiles = [&server]() {
        for (const QJsonValue &r : server.Requests())
            if (r.toObject()["target"].toString().contains(
                    QRegularExpression("segloader11tc\\?orte=1&level=[1-9]")))
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(townsOfTiles(), 120000);
    dragZoomKnob(w, 90);

    // Tiles finer than the base tiles are asked for; wait until the requests have settled
    // and the last answers are placed.
    auto tileCount = [&server]() {
        int n = 0, fine = 0;
        for (const QJsonValue &r : server.Requests()) {
            const QString target = r.toObject()["target"].toString();
            if (target.contains("?hmcache/")) {
                ++n;
                fine += target.section('?', 1).section('/', 1, 1).toInt() >= 5 ? 1 : 0;
            }
        }
        return qMakePair(n, fine);
    };
    QTRY_VERIFY_WITH_TIMEOUT(tileCount().second > 0, 90000);
    globerun::waitUntilSteady([&] { return tileCount().first; }, 8000, 180000);
    const QImage shot = screentest::waitForStill(globerun::viewCentre(w), 5000);

    // End, and read the view it was drawn with.
    QVERIFY(xdotest::endProgram(run.mGlobe, window));
    const QMap<QByteArray, double> view = globerun::readViewSettings(run.Home());
    QVERIFY(view.contains("Altitude"));
    const double lat0 = -view["Longitude"] * M_PI / 180;
    const double lon0 = (-view["Latitude"] - 90) * M_PI / 180;
    const double h = view["Altitude"];
    QVERIFY2(h < 3000, qPrintable(QString::number(h))); // level 5 or finer

    const double radius = 25, distance = 25 + h / 255.12;
    const double viewHeight = w.height() - kPanel;
    const double focal = viewHeight / 2 / std::tan(22.5 * M_PI / 180);
    const QPointF centre(w.left() + w.width() / 2.0, w.top() + kPanel + viewHeight / 2);
    auto project = [&](double lonDeg, double latDeg) {
        const double lon = lonDeg * M_PI / 180, lat = latDeg * M_PI / 180;
        const double x = std::cos(lat) * std::sin(lon - lon0);
        const double y = std::sin(lat) * std::cos(lat0)
            - std::cos(lat) * std::sin(lat0) * std::cos(lon - lon0);
        const double z = std::sin(lat) * std::sin(lat0)
            + std::cos(lat) * std::cos(lat0) * std::cos(lon - lon0);
        const double depth = distance - radius * z;
        return QPointF(
            centre.x() + focal * radius * x / depth, centre.y() - focal * radius * y / depth);
    };
    struct SPlace
    {
        const char *mName;
        double mLon, mLat;
        bool mLand;
    };
    // Around the southern North Sea (the view spans about 8 degrees of latitude).
    const SPlace places[] = {{"North Sea", 3.0, 54.0, false}, {"land in Germany", 9.0, 51.5, true},
        {"land in the Netherlands", 5.8, 52.3, true}, {"land in England", -1.0, 52.5, true},
        {"English Channel", -0.5, 50.3, false}, {"sea west of Denmark", 7.0, 55.0, false}};
    for (const SPlace &p : places) {
        const QPoint at = project(p.mLon, p.mLat).toPoint();
        QVERIFY2(w.contains(at),
            qPrintable(QString("%1 at %2,%3, altitude %4 km")
                           .arg(p.mName)
                           .arg(at.x())
                           .arg(at.y())
                           .arg(h)));
        // The mean of a small square, so a drawn river cannot decide.
        int r = 0, g = 0, b = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QColor c = shot.pixelColor(at + QPoint(dx, dy));
                r += c.red();
                g += c.green();
                b += c.blue();
            }
        const bool sea = b > r + 20 * 25 && b > g;
        QVERIFY2(sea != p.mLand,
            qPrintable(QString("%1 at %2,%3: %4 %5 %6")
                           .arg(p.mName)
                           .arg(at.x())
                           .arg(at.y())
                           .arg(r / 25)
                           .arg(g / 25)
                           .arg(b / 25)));
    }
}

// The first start (no "start.txt") writes "test=1", switches stars, halo, cross and
// interactions on and asks for the version check, over settings that say otherwise.
void TestGlobeStart::firstStartWritesItsDefaults()
{
    SRun run;
    QVERIFY(prepareStart(run, 10, 50));
    const QString settings = run.Settings();
    QVERIFY(QFile::remove(settings + "start.txt"));
    QVERIFY(globerun::writeFile(settings + "vars.txt", "RARADUZAZEZ\t0\r\nCHECKVERSION\t0\r\n"));
    QFile view(settings + "settings3.txt");
    QVERIFY(view.open(QIODevice::Append));
    view.write("Opt_Halo\tINT\t0\r\nOpt_Cross\tINT\t0\r\nOpt_Stars\tINT\t0\r\n"
               "Opt_Interactions\tINT\t0\r\n");
    view.close();

    const qulonglong window = startLoggedIn(run);
    QVERIFY(window);
    QProcess &globe = run.mGlobe;
    QTRY_VERIFY_WITH_TIMEOUT(
        testtools::readFile(settings + "vars.txt").contains("CHECKVERSION\t1"), 15000);
    QFile start(settings + "start.txt");
    QVERIFY(start.open(QIODevice::ReadOnly));
    QCOMPARE(start.readAll(), QByteArray("test=1"));
    QFile vars(settings + "vars.txt");
    QVERIFY(vars.open(QIODevice::ReadOnly));
    QVERIFY2(vars.readAll().contains("CHECKVERSION\t1"), "CHECKVERSION not set");

    // The first close opens the end dialog, the next one ends the program.
    auto closed = [&] {
        if (globe.state() == QProcess::NotRunning)
            return true;
        closeWindow(window);
        return globe.waitForFinished(1000);
    };
    QVERIFY(QTest::qWaitFor(closed, 30000));
    QCOMPARE(globe.exitCode(), 0);
    const QMap<QByteArray, double> written = globerun::readViewSettings(run.Home());
    for (const char *flag : {"Opt_Halo", "Opt_Cross", "Opt_Stars", "Opt_Interactions"})
        QVERIFY2(written.value(flag) == 1, flag);
}

// The first close shows the end question (its light panel in the middle of the window), the
// second one ends the program; the zoom it was started with comes back and is written again.
void TestGlobeStart::closeAsksAndTheNextStartKeepsTheZoom()
{
    SRun run;
    QVERIFY(prepareStart(run, 10, 50));
    QFile view(run.Settings() + "settings3.txt");
    QVERIFY(view.open(QIODevice::Append));
    view.write("Altitude\tDBL\t2345.5\r\n");
    view.close();
    const qulonglong window = startLoggedIn(run);
    QVERIFY(window);
    QProcess &globe = run.mGlobe;
    const QRect w = windowRect(window);
    // Left of the buttons, below the question: the panel's own colour.
    const QPoint middle(w.left() + w.width() / 2 - 130, w.top() + w.height() / 2);
    auto light = [](const QColor &c) { return c.red() > 230 && c.green() > 230 && c.blue() > 230; };
    QVERIFY(!light(screenPixel(middle)));
    QCOMPARE(closeWindow(window), 0);
    QTRY_VERIFY_WITH_TIMEOUT(light(screenPixel(middle)), 15000);
    QCOMPARE(globe.state(), QProcess::Running);
    QCOMPARE(closeWindow(window), 0);
    QVERIFY(globe.waitForFinished(15000));
    QCOMPARE(globe.exitCode(), 0);
    const QMap<QByteArray, double> written = globerun::readViewSettings(run.Home());
    QVERIFY2(std::abs(written.value("Altitude") - 2345.5) < 0.01,
        qPrintable(QString::number(written.value("Altitude"))));
}

// The main menu's headline shows its fold and close pictures (as every dialog's headline, from
// the style sheet); folded, the fold button shows the unfold picture.
void TestGlobeStart::menuHeadlineButtonsShowTheirPictures()
{
    const QString styles = kProgramDir + "/daten/Stylesheets/";
    const QImage fold(styles + "titel_minimieren.png"),
        unfold(styles + "titel_wiederherstellen.png"), close(styles + "titel_schliessen.png");
    QVERIFY(!fold.isNull() && !unfold.isNull() && !close.isNull());
    SRun run;
    QVERIFY(prepareStart(run, 10, 50));
    const qulonglong window = startLoggedIn(run);
    QVERIFY(window);
    // The login may have shown the menu; otherwise the panel's menu button opens it.
    qulonglong menu = xdotest::waitForMainMenu(3000);
    if (!menu) {
        const QRect w = windowRect(window);
        xdotest::click(w.left() + 168, w.bottom() - 30);
        menu = xdotest::waitForMainMenu(10000);
    }
    QVERIFY(menu);
    const QRect m = windowRect(menu);
    const QRect headline(m.left(), m.top(), m.width(), 24);
    QImage shot = screentest::waitForStill(headline, 10000);
    const QPoint closeAt = screentest::findPicture(shot, headline, close);
    const QPoint foldAt = screentest::findPicture(shot, headline, fold);
    if (closeAt.x() < 0 || foldAt.x() < 0)
        shot.copy(headline).save(QDir::temp().filePath("menu-headline.png"));
    QVERIFY2(closeAt.x() >= 0, "no close picture in the headline");
    QVERIFY2(foldAt.x() >= 0, "no fold picture in the headline");
    QVERIFY(foldAt.x() < closeAt.x() && foldAt.y() == closeAt.y());

    xdotest::click(foldAt.x() + fold.width() / 2, foldAt.y() + fold.height() / 2);
    QTRY_VERIFY_WITH_TIMEOUT(windowRect(menu).height() < 60, 10000);
    shot = screentest::waitForStill(headline, 10000);
    QCOMPARE(screentest::findPicture(shot, headline, unfold), foldAt);
    QCOMPARE(screentest::findPicture(shot, headline, close), closeAt);
    run.mGlobe.kill();
    run.mGlobe.waitForFinished(5000);
}

void TestGlobeStart::endSignalEndsAsAConfirmedClose_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("TERM") << int(SIGTERM);
    QTest::newRow("INT") << int(SIGINT);
    QTest::newRow("HUP") << int(SIGHUP);
}

// The end of a session or a kill ends the running program as the end dialog's "Ja" does,
// without asking: it writes its view and language and marks the run as ended cleanly.
void TestGlobeStart::endSignalEndsAsAConfirmedClose()
{
    QFETCH(int, signalNumber);
    SRun run;
    QVERIFY(prepareStart(run, 10, 50));
    const qulonglong window = startLoggedIn(run);
    QVERIFY(window);
    QProcess &globe = run.mGlobe;
    const QString failsafe = userDir(run.Home()) + "/failsafe.txt";
    QVERIFY(QFileInfo::exists(failsafe)); // a run under way
    QVERIFY(!globerun::readViewSettings(run.Home()).contains("LinkMode"));
    QCOMPARE(::kill(pid_t(globe.processId()), signalNumber), 0);
    const bool ended = globe.waitForFinished(30000);
    if (!ended)
        globe.kill();
    QVERIFY2(ended, "still running after the signal");
    QCOMPARE(globe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(globe.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(failsafe));
    const QMap<QByteArray, double> written = globerun::readViewSettings(run.Home());
    QVERIFY(written.contains("LinkMode"));
    QCOMPARE(written.value("Landscape"), 1.0);
    QFile vars(run.Settings() + "vars.txt");
    QVERIFY(vars.open(QIODevice::ReadOnly));
    QVERIFY(vars.readAll().contains("LANGUAGE\t"));
}

QTEST_MAIN(TestGlobeStart)
#include "tst_globestart.moc"
