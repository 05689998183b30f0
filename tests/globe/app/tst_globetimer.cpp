// The frame timer of the main widget (built in this process against our stand-in server):
// a loaded replay plays one view per tick and starts over at its end, and the whiteboard
// menu's highlight fades out over the frames. A Shift+click between frames finds a user label.
// The widget starts after a run that was killed: its fail-safe file and caches are left over.
// A legend picture sent as a file message reaches the legend's file; anything else is reported.
// No tick draws more than one frame. Positions lost from the screen whose tiles are all in the
// disk cache come back, after a move and with the queue's idle look at the unmoved view, which
// then draws nothing. A view at 40 km keeps its elevation grids and, once filled, asks for
// nothing, also when the grids or pictures come as pages or halved. A tile server that fails
// (cut or refused replies) is asked at growing pauses, and the view fills by itself once it
// answers again. Pictures and town segments that came spoiled are asked again a few times,
// also at an unmoved view, and show once the server is sound; then nothing more is asked. A
// flight that reaches its end shows its path again.
#include "../server/GlobeServerProcess.h"
#include "GlobeRunTools.h"
#include "InProcessGlobe.h"

#include "../../TestFolders.h"
#include "app/CQGL_VeltmarZedore.h"
#include "dialogs/flypath/CQtFlypathDialog.h"
#include "engine/CG3D_Engine.h"
#include "engine/COsmApi.h"
#include "gl/CGL_StringList.h"
#include "gl/CGL_TextString.h"
#include "gl/CVector2.h"
#include "glui/CQGL_TPX_Interface.h"
#include "scenes/CGL_ToolDraw.h"
#include "server/CQGL_TPX_Network.h"
#include "server/OsmTiles.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QString kProgramDir = testtools::buildPath("Sphaerix");

// A replay file: count, then latitude, longitude, heading, tilt and height per view.
bool writeReplay(const QString &path, const QList<double> &heights)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out << qint32(heights.size());
    for (double h : heights)
        out << 10.0 << 20.0 << 0.0 << 0.0 << h;
    return out.status() == QDataStream::Ok;
}

} // namespace

class TestGlobeTimer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void startAfterAKilledRunClearsTheCaches();
    void replayPlaysAndStartsOver();
    void highlightFadesOverTheFrames();
    void shiftClickSelectsAUserLabel();
    void legendFileMessage();
    void aSettlingTickDrawsOneFrame();
    void returnToAPlaceShowsItFromTheCache();
    void baseTileOfTheOtherImageryIsDropped();
    void idleLookPlacesCachedTilesThenRests();
    void anIdleViewAt40KmRests_data();
    void anIdleViewAt40KmRests();
    void aFailingTileServerIsAskedLessAndLess_data();
    void aFailingTileServerIsAskedLessAndLess();
    void spoiledRepliesAreAskedAgainAFewTimes_data();
    void spoiledRepliesAreAskedAgainAFewTimes();
    void aFlightThatEndsShowsItsPathAgain();

private:
    QTimer *frameTimer() const;
    // Goes to that height above the place and waits until its tiles are all in and placed.
    bool goAndLoad(double lon, double lat, double km = 320);
    // The tile positions of the current level on the screen, and how many of some still are.
    std::vector<SOsmTile> shownPositions() const;
    int countShown(const std::vector<SOsmTile> &positions) const;
    // The targets of the requests the stand-in saw from that one on.
    QStringList targetsSince(int first);
    // Waits until the stand-in saw no request over that many ticks; false at the time-out.
    bool waitUntilQuiet(int quiet, int timeout);

    QTemporaryDir mHome;
    GlobeServerProcess mServer;
    CQGL_VeltmarZedore *mZedore = nullptr;
    // Ticks of the frame timer, counted after the widget's own work of each tick.
    int mTicks = 0;
};

namespace {

const QByteArray kStale = "left by a killed run";

QStringList leftOverCaches(const QString &home)
{
    const QString user = globerun::userDir(home);
    return {user + "/cache/OsmCache/osmcache.idx", user + "/cache/OsmCache/osmcache.dat",
        user + "/veltmarmaps/mapcache.idx", user + "/veltmarmaps/mapcache.dat"};
}

} // namespace

void TestGlobeTimer::initTestCase()
{
    QStringList left = leftOverCaches(mHome.path());
    left << globerun::userDir(mHome.path()) + "/failsafe.txt";
    for (const QString &path : left) {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY(globerun::writeFile(path, kStale));
    }
    const QString error = globerun::startInProcess(mServer, mHome.path(), kProgramDir, &mZedore);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(mZedore->Interface() && mZedore->Engine(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(frameTimer(), 10000);
    connect(frameTimer(), &QTimer::timeout, this, [this] { ++mTicks; });
}

void TestGlobeTimer::cleanupTestCase()
{
    if (mZedore)
        mZedore->hide();
    delete mZedore;
    mZedore = nullptr;
}

void TestGlobeTimer::startAfterAKilledRunClearsTheCaches()
{
    QVERIFY(mZedore->Engine()->GetEngineFlag(EG3D_FLAG_FAILSAFE));
    for (const QString &path : leftOverCaches(mHome.path())) {
        QFile file(path);
        QVERIFY2(!file.open(QIODevice::ReadOnly) || !file.readAll().startsWith(kStale),
            qPrintable(path));
    }
    // The new run is under way.
    QFile failsafe(globerun::userDir(mHome.path()) + "/failsafe.txt");
    QVERIFY(failsafe.open(QIODevice::ReadOnly));
    QCOMPARE(failsafe.readAll(), QByteArray("Sphaerix - failsafe file \n"));
}

void TestGlobeTimer::replayPlaysAndStartsOver()
{
    CG3D_Engine *engine = mZedore->Engine();
    const QString path = mHome.filePath("flug.g3dreplay");
    // Each view held for ten ticks, so that a look between frames sees it.
    QList<double> heights;
    for (double km : {5000.0, 6000.0, 7000.0})
        for (int i = 0; i < 10; ++i)
            heights << km;
    QVERIFY(writeReplay(path, heights));
    QCOMPARE(engine->LoadReplay(QFile::encodeName(path).constData()), 0);
    engine->RewindReplay();
    mZedore->mReplayState = 2;
    auto at = [engine](double km) { return std::abs(engine->mHeightKm - km) < 0.5; };
    QVERIFY(QTest::qWaitFor([&] { return at(7000); }, 10000));
    // The track's end plays its first view again.
    QVERIFY(QTest::qWaitFor([&] { return at(5000); }, 10000));
    QVERIFY(QTest::qWaitFor([&] { return at(6000); }, 10000));
    mZedore->mReplayState = 0;
}

void TestGlobeTimer::highlightFadesOverTheFrames()
{
    CQGL_TPX_Interface *ui = mZedore->Interface();
    ui->StartHighlight("SbMessBt", 1);
    QCOMPARE(ui->mHighlightCount, 30);
    QTRY_COMPARE_WITH_TIMEOUT(ui->mHighlightCount, 0, 10000);
}

void TestGlobeTimer::shiftClickSelectsAUserLabel()
{
    CG3D_Engine *engine = mZedore->Engine();
    engine->GotoView(13.4, 52.5, 3000, 0, 0);
    auto frames = [this](int n) { return globerun::drawFrames(mZedore, n); };
    QVERIFY(frames(3));
    const CVector2<double> where(engine->mFrontLong, engine->mFrontLati);
    engine->AddUserText("Messpunkt am Rand der Stadt", &where, 0);
    QVERIFY(frames(3));
    CGL_StringList *user = engine->mStringList.User();
    QVERIFY(user && user->mVisibleVec.size() == 1);
    CGL_TextString *label = user->mVisibleVec.front();
    QVERIFY(!label->mChars.empty());
    // The middle of the label as the globe pass drew it, in widget pixels.
    const STextChar &first = label->mChars.front(), &last = label->mChars.back();
    double x = 0, y = 0;
    for (const CVector3<double> &c :
        {first.mCorner[1], first.mCorner[3], last.mCorner[0], last.mCorner[2]}) {
        double wx = 0, wy = 0, wz = 0;
        QVERIFY(gluProject(c.x, c.y, c.z, engine->mModelViewMatrix, engine->mProjectionMatrix,
            engine->mViewport, &wx, &wy, &wz));
        x += wx / 4;
        y += wy / 4;
    }
    const float r = GlobalDevicePixelRatio();
    const QPoint at(int(x / r), int((GlobalWindowHeight() - y) / r));
    QVERIFY(mZedore->rect().contains(at));
    QTest::mousePress(mZedore, Qt::LeftButton, Qt::ShiftModifier, at);
    const int picked = mZedore->mClickObject;
    const bool selected = label->mFlags & CGL_TextString::FLAG_SELECTED;
    QTest::mouseRelease(mZedore, Qt::LeftButton, Qt::ShiftModifier, at);
    QCOMPARE(picked, int(ECLICKOBJECT_LABEL));
    QVERIFY(selected);
}

void TestGlobeTimer::legendFileMessage()
{
    CG3D_Engine *engine = mZedore->Engine();
    CQGL_TPX_Network *network = mZedore->Network();
    QStringList boxes;
    SetMessageBoxHandler([&](const SMessageBoxRequest &r) {
        boxes << r.mText;
        return 0;
    });
    const QString path = QString::fromStdString(engine->GetMapDataPath("legende.jpg"));
    QFile::remove(path);
    // An error page instead of a file message.
    emit network->SignalFileData(
        new QByteArray("<html>Fehler</html>"), std::string("legende"), ENETDATA_LEGENDE);
    QCOMPARE(boxes, QStringList {"Legende konnte nicht empfangen werden"});
    QVERIFY(!QFile::exists(path));

    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    QVERIFY(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "JPG"));
    QByteArray message("IMSG\x02\0\0\0", 8);
    message += jpeg;
    emit network->SignalFileData(new QByteArray(message), std::string("legende"), ENETDATA_LEGENDE);
    QCOMPARE(boxes.size(), 1);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), jpeg);
    SetMessageBoxHandler([](const SMessageBoxRequest &) { return 0; });
}

// Turning asks for a frame every tick and for the level and tile update every 31st; that tick
// draws once too (a second frame in one tick doubles the slowest ticks).
void TestGlobeTimer::aSettlingTickDrawsOneFrame()
{
    QTimer *frameTimer = nullptr;
    for (QTimer *t : mZedore->findChildren<QTimer *>())
        if (t->isActive() && t->interval() == 16)
            frameTimer = t;
    QVERIFY(frameTimer);
    std::vector<int> perTick;
    int last = -1;
    // Connected after the widget's own slot, so it runs after each tick's work; counted from
    // the end of the first tick (frames between ticks, of the start or the key, are not a tick's).
    const QMetaObject::Connection watch = connect(frameTimer, &QTimer::timeout, [&] {
        const int frames = mZedore->mFrameTrace.mFrames;
        if (last >= 0)
            perTick.push_back(frames - last);
        last = frames;
    });
    QTest::keyClick(mZedore, Qt::Key_5, Qt::ControlModifier);
    QCOMPARE(mZedore->mAutoRotate, 1);
    // 100 turning ticks hold three update ticks.
    const bool enough = QTest::qWaitFor([&] { return perTick.size() >= 100; }, 60000);
    QTest::keyClick(mZedore, Qt::Key_5, Qt::ControlModifier);
    disconnect(watch);
    QCOMPARE(mZedore->mAutoRotate, 0);
    QVERIFY(enough);
    QCOMPARE(*std::max_element(perTick.begin(), perTick.end()), 1);
    QVERIFY(std::count(perTick.begin(), perTick.end(), 1) >= 90);
}

QTimer *TestGlobeTimer::frameTimer() const
{
    return globerun::frameTimer(mZedore);
}

bool TestGlobeTimer::goAndLoad(double lon, double lat, double km)
{
    return globerun::goAndLoadTiles(mZedore, lon, lat, km);
}

std::vector<SOsmTile> TestGlobeTimer::shownPositions() const
{
    return globerun::shownTilePositions(mZedore);
}

int TestGlobeTimer::countShown(const std::vector<SOsmTile> &positions) const
{
    return globerun::countShownTiles(mZedore, positions);
}

QStringList TestGlobeTimer::targetsSince(int first)
{
    const QJsonArray seen = mServer.Requests();
    QStringList targets;
    for (int i = first; i < seen.size(); ++i)
        targets << seen[i].toObject()["target"].toString();
    return targets;
}

bool TestGlobeTimer::waitUntilQuiet(int quiet, int timeout)
{
    const int &ticks = mTicks;
    int seen = mServer.Requests().size(), since = ticks, looked = ticks;
    return QTest::qWaitFor(
        [&] {
            // The stand-in is asked every 50 ticks, not at every turn of the loop.
            if (ticks < looked + 50)
                return false;
            looked = ticks;
            const int now = mServer.Requests().size();
            if (now != seen) {
                seen = now;
                since = ticks;
            }
            return ticks > since + quiet;
        },
        timeout);
}

// Back at a place seen before, every position comes from the disk cache, one per frame, though
// no tile arrives to ask for the frames; none is fetched again.
void TestGlobeTimer::returnToAPlaceShowsItFromTheCache()
{
    QVERIFY(goAndLoad(13.4, 52.5));
    QVERIFY(mZedore->Engine()->GetOsmApi()->mCurrentLevel > 3);
    const std::vector<SOsmTile> berlin = shownPositions();
    QVERIFY(berlin.size() >= 4);
    QVERIFY(goAndLoad(-58.4, -34.6));
    QCOMPARE(countShown(berlin), 0);
    auto berlinRequests = [&] {
        int n = 0;
        for (const SOsmTile &t : berlin)
            n += globerun::requestTargets(
                mServer, QString("/%1/%2/%3.").arg(t.mZoom).arg(t.mX).arg(t.mY))
                     .size();
        return n;
    };
    const int requests = berlinRequests();
    QVERIFY(requests > 0);
    mZedore->Engine()->GotoView(13.4, 52.5, 320, 0, 0);
    mZedore->Engine()->mSettleCount = 1;
    QTRY_COMPARE_WITH_TIMEOUT(countShown(berlin), int(berlin.size()), 120000);
    QCOMPARE(berlinRequests(), requests);
}

// A base tile of the imagery no longer chosen, answered late, is neither cached nor shown,
// though it counts as answered; one of the chosen imagery is taken.
void TestGlobeTimer::baseTileOfTheOtherImageryIsDropped()
{
    CG3D_Engine *engine = mZedore->Engine();
    COsmApi *tiles = engine->GetOsmApi();
    const int mode = engine->GetOsmMode();
    QVERIFY(mode == ETILE_AERIAL || mode == ETILE_RELIEF);
    // A level with tiles of its own; no function before is needed for it.
    engine->GotoView(13.4, 52.5, 320, 0, 0);
    engine->mSettleCount = 1;
    QTRY_VERIFY_WITH_TIMEOUT(tiles->mCurrentLevel > 3, 10000);
    const int z = tiles->mCurrentLevel;
    QImage picture(256, 256, QImage::Format_RGB888);
    picture.fill(Qt::darkGreen);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(picture.save(&buffer, "JPG", 90));
    // The south-east corner of the grid, which no view here has shown.
    const SOsmTile other {1 - mode, z, (1 << z) - 1, (1 << z) - 1, EOSMLAYER_BASE};
    SOsmTile chosen = other;
    chosen.mKind = mode;
    QCOMPARE(tiles->FindCachedTile(other, nullptr), int64_t(-1));
    QCOMPARE(tiles->FindCachedTile(chosen, nullptr), int64_t(-1));

    CQGL_TPX_Network *client = mZedore->NetworkOsm();
    QVERIFY(client);
    const int pending = mZedore->OsmQueue().Pending();
    emit client->SignalOsmTileReceived(&jpeg, other, ECONTENT_JPEG, 0);
    QCOMPARE(tiles->FindCachedTile(other, nullptr), int64_t(-1));
    QVERIFY(!tiles->IsTileShown(other));
    QCOMPARE(mZedore->OsmQueue().Pending(), std::max(0, pending - 1));
    emit client->SignalOsmTileReceived(&jpeg, chosen, ECONTENT_JPEG, 0);
    QVERIFY(tiles->FindCachedTile(chosen, nullptr) >= 0);
}

// The idle look at an unmoved view finds every tile in the disk cache and none to fetch: it
// still draws until the cached tiles are placed, and once they are, its next look draws nothing.
void TestGlobeTimer::idleLookPlacesCachedTilesThenRests()
{
    QTimer *timer = frameTimer();
    QVERIFY(timer);
    // Ticks, and ticks without a frame, counted after the widget's own work of each tick. The
    // queue looks at the view again after 401 ticks at the latest while nothing is to fetch.
    int ticks = 0, quietTicks = 0, lastFrames = mZedore->mFrameTrace.mFrames;
    const QMetaObject::Connection watch = connect(timer, &QTimer::timeout, [&] {
        ++ticks;
        const int frames = mZedore->mFrameTrace.mFrames;
        quietTicks = frames == lastFrames ? quietTicks + 1 : 0;
        lastFrames = frames;
    });
    const auto done = qScopeGuard([&] { disconnect(watch); });
    QVERIFY(goAndLoad(13.4, 52.5));
    const std::vector<SOsmTile> shown = shownPositions();
    QVERIFY(shown.size() >= 4);

    // The positions leave the screen; their tiles stay in the disk cache.
    mZedore->Engine()->ResetOsmPatches();
    QCOMPARE(countShown(shown), 0);
    const int before = ticks;
    QVERIFY(QTest::qWaitFor(
        [&] { return countShown(shown) == int(shown.size()) || ticks > before + 900; }, 240000));
    QCOMPARE(countShown(shown), int(shown.size()));
    QVERIFY(mZedore->OsmQueue().Requests().empty());

    // At rest: the next look at the view finds nothing new and draws no frame.
    QVERIFY(QTest::qWaitFor([&] { return quietTicks >= 3; }, 30000));
    const int frames = mZedore->mFrameTrace.mFrames;
    QVERIFY(QTest::qWaitFor([&] { return quietTicks >= 420; }, 180000));
    QCOMPARE(mZedore->mFrameTrace.mFrames, frames);
}

void TestGlobeTimer::anIdleViewAt40KmRests_data()
{
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");
    QTest::addColumn<QString>("switches");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<bool>("shows");
    QTest::newRow("grids") << 13.4 << 52.5 << "" << true << true;
    // A page where the grid should be, as a portal sends it: the positions show without
    // elevation, and the grids are not asked for again.
    QTest::newRow("pages for grids")
        << 2.35 << 48.85 << "fakejpeg=/cgi-bin/getprofile" << false << true;
}

// At 40 km the positions carry elevation grids. The view fills, every grid is kept in the disk
// cache, and the unmoved view then asks the servers for nothing, neither at the queue's idle
// looks nor when its positions come back from the cache. The grids were taken for broken JPEG
// pictures, never kept, and asked for at every look; so were answers that are no tile.
void TestGlobeTimer::anIdleViewAt40KmRests()
{
    QFETCH(double, lon);
    QFETCH(double, lat);
    QFETCH(QString, switches);
    QFETCH(bool, kept);
    QFETCH(bool, shows);
    const auto done = qScopeGuard([&] { mServer.Control("fakejpeg=0&halve=0"); });
    const int &ticks = mTicks;
    if (!switches.isEmpty())
        QVERIFY(mServer.Control(switches));
    QVERIFY(goAndLoad(lon, lat, 40));
    const COsmApi *tiles = mZedore->Engine()->GetOsmApi();
    QVERIFY(tiles->mCurrentLevel >= 10);
    const std::vector<SOsmTile> shown = shownPositions();
    QVERIFY2(shows ? shown.size() >= 4 : shown.empty(), qPrintable(QString::number(shown.size())));
    for (const SOsmTile &t : shown) {
        QVERIFY(t.mLayers & EOSMLAYER_PROFILE);
        SOsmTile grid = t;
        grid.mKind = ETILE_PROFILE;
        QCOMPARE(tiles->FindCachedTile(grid, nullptr) >= 0, kept);
    }
    const int requests = mServer.Requests().size();
    mZedore->Engine()->ResetOsmPatches();
    // Two idle looks of the queue (401 ticks each at the latest) without a request: dropped
    // answers are asked again a few times, one at a time, then no more.
    QVERIFY(waitUntilQuiet(850, 240000));
    QCOMPARE(countShown(shown), int(shown.size()));
    // Where nothing was dropped, nothing was asked since the view filled.
    const int rested = kept && shows ? requests : mServer.Requests().size();
    // The settled view draws nothing over a further idle look, also where tiles were dropped.
    const int frames = mZedore->mFrameTrace.mFrames;
    const int settled = ticks;
    QVERIFY(QTest::qWaitFor([&] { return ticks > settled + 450; }, 120000));
    QCOMPARE(mZedore->mFrameTrace.mFrames, frames);
    const QStringList late = targetsSince(rested);
    QVERIFY2(late.isEmpty(), qPrintable(late.mid(0, 10).join('\n')));
    QMap<QString, int> asks;
    for (const QString &target : targetsSince(0))
        if (++asks[target] > 3)
            QFAIL(qPrintable(target + " asked more than three times"));
}

void TestGlobeTimer::aFailingTileServerIsAskedLessAndLess_data()
{
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("pictures"); // the pictures fail
    QTest::addColumn<bool>("towns"); // the town segments fail
    QTest::addColumn<bool>("away"); // the view is elsewhere when the server answers again
    QTest::newRow("cut pictures") << 20.46 << 44.82 << "cut=/cgi-bin/PixmontTileCache.pl" << true
                                  << false << false;
    QTest::newRow("all refused") << 21.01 << 52.23 << "status=503" << true << true << false;
    // Town replies that arrive but cannot be read rest the towns as failed ones do.
    QTest::newRow("halved towns") << 14.42 << 50.08 << "halve=/cgi-bin/segloader11tc" << false
                                  << true << false;
    QTest::newRow("pages for towns")
        << 19.04 << 47.50 << "fakejpeg=/cgi-bin/segloader11tc" << false << true << false;
    // Pictures that arrive but are no tile rest the pictures as failed ones do.
    QTest::newRow("halved pictures")
        << 16.37 << 48.21 << "halve=/cgi-bin/PixmontTileCache.pl" << true << false << false;
    // The view moved away during the fault; the spoiled pictures come once it is back.
    QTest::newRow("pages for pictures, away")
        << 4.90 << 52.37 << "fakejpeg=/cgi-bin/PixmontTileCache.pl" << true << false << true;
}

// The tile server fails every picture or town segment of places not seen before, or sends
// pictures or town segments that cannot be read (halved, a page). The unmoved view goes on
// asking, at pauses that grow, and once the server answers again the view fills by itself,
// every spoiled picture with it, also where the view comes back to. The first tiles were
// asked for again at every look of the queue without end, and the others never; every town
// segment was asked again at every look; spoiled pictures came as a stream of three asks
// each, and most then never again.
void TestGlobeTimer::aFailingTileServerIsAskedLessAndLess()
{
    QFETCH(double, lon);
    QFETCH(double, lat);
    QFETCH(QString, fault);
    QFETCH(bool, pictures);
    QFETCH(bool, towns);
    QFETCH(bool, away);
    QTimer *timer = frameTimer();
    QVERIFY(timer);
    int ticks = 0;
    const QMetaObject::Connection watch = connect(timer, &QTimer::timeout, [&] { ++ticks; });
    const QString healed = fault.section('=', 0, 0) + "=0";
    const auto done = qScopeGuard([&] {
        disconnect(watch);
        mServer.Control(healed);
    });
    // What the view before asked is all in: each of its requests that met the fault would
    // double the pause too, past the bound below (a row run alone starts right after the
    // start's towns were asked).
    QVERIFY(globerun::waitForTownsSettled(mZedore));
    const COsmRequestQueue &queue = mZedore->OsmQueue();
    QVERIFY(
        QTest::qWaitFor([&] { return queue.Requests().empty() && queue.Pending() == 0; }, 240000));
    QVERIFY(mServer.Control(fault));
    const int requests = mServer.Requests().size();
    QElapsedTimer clock;
    clock.start();
    CG3D_Engine *engine = mZedore->Engine();
    engine->GotoView(lon, lat, 320, 0, 0);
    engine->mSettleCount = 1;
    // Four idle looks of the queue at the least.
    QVERIFY(QTest::qWaitFor([&] { return ticks > 1700 && clock.elapsed() > 30000; }, 240000));
    // Per layer and for the towns: the requests under way when the first failure came (8 at
    // most), then one after each pause (5 s, doubling). Spoiled pictures rest their layer
    // only from the third in a row: the two before it free their slots for two more asks.
    const bool spoiledPictures
        = pictures && (fault.startsWith("halve=") || fault.startsWith("fakejpeg="));
    const int bound
        = 8 + 1 + int(std::log2(clock.elapsed() / 5000.0 + 1)) + (spoiledPictures ? 2 : 0);
    const QJsonArray seen = mServer.Requests();
    QMap<QString, int> asked;
    for (int i = requests; i < seen.size(); ++i) {
        const QString target = seen[i].toObject()["target"].toString();
        if (pictures && target.startsWith("/cgi-bin/PixmontTileCache.pl?"))
            ++asked[target.section('?', 1).section('/', 0, 0)];
        else if (towns && target.startsWith("/cgi-bin/segloader11tc?"))
            ++asked["towns"];
    }
    QVERIFY(!towns || asked.contains("towns"));
    QVERIFY(!asked.isEmpty());
    for (auto it = asked.begin(); it != asked.end(); ++it)
        QVERIFY2(it.value() <= bound,
            qPrintable(
                QString("%1: %2 requests, at most %3").arg(it.key()).arg(it.value()).arg(bound)));

    if (away) {
        engine->GotoView(lon + 4, lat, 320, 0, 0);
        engine->mSettleCount = 1;
    }
    const QJsonArray faulted = mServer.Requests();
    QVERIFY(mServer.Control(healed));
    QVERIFY(QTest::qWaitFor([&] { return shownPositions().size() >= 4; }, 240000));
    QVERIFY(goAndLoad(lon, lat));
    // Every picture of the view that came spoiled comes again, whole.
    const COsmApi *tiles = engine->GetOsmApi();
    const QMap<QString, int> kinds {{"hmcache", ETILE_AERIAL}, {"mergephysical", ETILE_RELIEF},
        {"osmroads", ETILE_ROADS}, {"osmtrains", ETILE_RAILWAYS}, {"osmborders", ETILE_BORDERS},
        {"osmlocalborders", ETILE_LOCALBORDERS}};
    auto stillSpoiled = [&] {
        QStringList spoiled;
        for (int i = requests; i < faulted.size(); ++i) {
            const QString target = faulted[i].toObject()["target"].toString();
            const QStringList parts = target.section('?', 1).section('.', 0, 0).split('/');
            if (!target.startsWith("/cgi-bin/PixmontTileCache.pl?") || parts.size() != 4
                || !kinds.contains(parts[0]))
                continue;
            SOsmTile tile;
            tile.mKind = kinds[parts[0]];
            tile.mZoom = parts[1].toInt();
            tile.mX = parts[2].toInt();
            tile.mY = parts[3].toInt();
            const SOsmSessionTile *answer = tiles->SessionTiles().Find(tile);
            if (tile.mZoom == tiles->mCurrentLevel && answer && answer->mDropped
                && tiles->FindCachedTile(tile, nullptr) < 0 && !spoiled.contains(target))
                spoiled << target;
        }
        return spoiled;
    };
    static_cast<void>(QTest::qWaitFor([&] { return stillSpoiled().isEmpty(); }, 120000));
    const QStringList spoiled = stillSpoiled();
    QVERIFY2(spoiled.isEmpty(),
        qPrintable(
            QString("%1 still spoiled: %2").arg(spoiled.size()).arg(spoiled.mid(0, 5).join(' '))));
    // The towns of the view come too.
    const CQGL_TPX_Network *net = mZedore->NetworkOsm();
    QVERIFY(QTest::qWaitFor(
        [&] {
            return engine->mTownEngine.mRequestQueue.empty() && net->GetSegmentRequestCount() == 0;
        },
        240000));
}

void TestGlobeTimer::spoiledRepliesAreAskedAgainAFewTimes_data()
{
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");
    QTest::addColumn<bool>("healed");
    QTest::newRow("spoiled, then sound") << 9.993 << 53.551 << true;
    // Pictures only: halved towns for good rest the town queries at pauses up to a minute.
    QTest::newRow("spoiled for good") << 11.58 << 48.14 << false;
}

// Pictures of one column come as pages, the town segments of the next one halved (whole
// records, but not all of them). The view is not moved: once the server answers soundly
// again, a probe of each kind finds it so, the others are asked again and they show; a server
// that keeps spoiling them is asked at most twice more for each. Either way the view then asks
// for nothing. Dropped pictures stayed blurry and halved town segments stayed short until the
// view moved, and for the whole session once the view had been filled elsewhere.
void TestGlobeTimer::spoiledRepliesAreAskedAgainAFewTimes()
{
    QFETCH(double, lon);
    QFETCH(double, lat);
    QFETCH(bool, healed);
    const auto done = qScopeGuard([&] { mServer.Control("fakejpeg=0&halve=0"); });
    const int &ticks = mTicks;
    CG3D_Engine *engine = mZedore->Engine();
    const int zoom = OsmLevelFor(40, lat, engine->GetOsmMode());
    int column = 0, row = 0;
    LonLatToTile(lon, lat, zoom, &column, &row);
    const QString word = engine->GetOsmMode() == ETILE_RELIEF ? "mergephysical" : "hmcache";
    const QString pictures
        = QString("/cgi-bin/PixmontTileCache.pl?%1/%2/%3/").arg(word).arg(zoom).arg(column - 1);
    const QString towns
        = QString("/cgi-bin/segloader11tc?orte=1&level=%1&xs=%2&").arg(zoom).arg(column);
    QString switches = "fakejpeg=" + QUrl::toPercentEncoding(pictures);
    if (healed)
        switches += "&halve=" + QUrl::toPercentEncoding(towns);
    QVERIFY(mServer.Control(switches));
    const int start = mServer.Requests().size();
    auto spoiledAsks = [&] {
        QMap<QString, int> asks;
        for (const QString &target : targetsSince(start))
            if (target.startsWith(pictures) || target.startsWith(towns))
                ++asks[target];
        return asks;
    };
    auto asked = [&](const QMap<QString, int> &asks, const QString &prefix) {
        return std::any_of(
            asks.keyBegin(), asks.keyEnd(), [&](const QString &t) { return t.startsWith(prefix); });
    };
    QVERIFY(goAndLoad(lon, lat, 40));
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QMap<QString, int> first = spoiledAsks();
            return asked(first, pictures) && (!healed || asked(first, towns));
        },
        120000));

    const COsmApi *tiles = engine->GetOsmApi();
    // The column's positions that are not shown whole.
    auto blurry = [&] {
        QStringList missing;
        for (const QString &target : spoiledAsks().keys()) {
            if (!target.startsWith(pictures))
                continue;
            const int y = target.section('/', 5).section('.', 0, 0).toInt();
            const bool shown = std::any_of(tiles->mPatches.get(),
                tiles->mPatches.get() + COsmApi::kPatches, [&](const SOsmPatch &p) {
                    return p.mShown && p.mTile.mZoom == zoom && p.mTile.mX == column - 1
                        && p.mTile.mY == y && p.mReceived == p.mTile.mLayers;
                });
            if (!shown && tiles->mCurrentLevel == zoom)
                missing << target;
        }
        return missing;
    };
    const CG3D_TownEngine &townEngine = engine->mTownEngine;
    auto hamburgShown = [&] {
        for (const CSegment &segment : townEngine.mVisibleSegments) {
            const auto found = townEngine.mSegmentTowns.find(segment);
            if (found != townEngine.mSegmentTowns.end())
                for (const CG3D_Town *town : found->second)
                    if (QByteArray(town->mLabel).contains("Hamburg"))
                        return true;
        }
        return false;
    };
    const CQGL_TPX_Network *net = mZedore->NetworkOsm();
    if (healed) {
        QVERIFY(!blurry().isEmpty());
        QVERIFY(mServer.Control("fakejpeg=0&halve=0"));
        // After the pause, at the queue's idle look; the check below says what did not come.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                return blurry().isEmpty() && hamburgShown() && townEngine.mRequestQueue.empty()
                    && net->GetSegmentRequestCount() == 0;
            },
            120000));
        const QStringList missing = blurry();
        const bool hamburg = hamburgShown();
        QVERIFY2(missing.isEmpty() && hamburg,
            qPrintable(QString("not shown: %1; the label Hamburg %2")
                           .arg(missing.join(' '), hamburg ? "shown" : "missing")));
    }
    // Two idle looks without a request, then a further one: nothing more is asked.
    QVERIFY(waitUntilQuiet(850, 240000));
    const int rested = mServer.Requests().size();
    const int before = ticks;
    QVERIFY(QTest::qWaitFor([&] { return ticks > before + 450; }, 120000));
    const QStringList late = targetsSince(rested);
    QVERIFY2(late.isEmpty(), qPrintable(late.mid(0, 10).join('\n')));
    const QMap<QString, int> asks = spoiledAsks();
    for (auto it = asks.begin(); it != asks.end(); ++it)
        QVERIFY2(it.value() <= 3,
            qPrintable(QString("%1 asked %2 times").arg(it.key()).arg(it.value())));
    // The unmoved view asked again: the sound server once, the spoiling one twice more.
    QVERIFY(std::any_of(asks.begin(), asks.end(), [&](int n) { return n == (healed ? 2 : 3); }));
}

QTEST_MAIN(TestGlobeTimer)

// A flight that comes to its end by itself is back in editing: the path, hidden while flying
// with its line switched off, shows again on the globe.
void TestGlobeTimer::aFlightThatEndsShowsItsPathAgain()
{
    CG3D_Engine *engine = mZedore->Engine();
    // Over the Atlantic, where the globe has no red of its own.
    engine->GotoView(-30, 40, 5000, 0, 0);
    mZedore->SlotShowFlypathDialog();
    CQtFlypathDialog *dialog = mZedore->FlypathDialog();
    QVERIFY(dialog && dialog->isVisible());
    const auto closeDialog = qScopeGuard([this] { mZedore->SlotCloseFlugDialog(); });
    QVERIFY(!dialog->checkBoxShowLine->isChecked());
    // The red of the path, in the globe's part of the window beside the dialog and the
    // compass.
    auto red = [this] {
        const QPoint corner = mZedore->mapToGlobal(QPoint(0, 0));
        const QImage image
            = QGuiApplication::primaryScreen()
                  ->grabWindow(0, corner.x(), corner.y(), mZedore->width(), mZedore->height())
                  .toImage();
        int n = 0;
        for (int y = 80; y < image.height() - 100; ++y)
            for (int x = 420; x < std::min(image.width(), 1100); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                    ++n;
            }
        return n;
    };
    QTRY_VERIFY_WITH_TIMEOUT(red() == 0, 10000);
    // The path as the tool's presses lay it down.
    const float colour[3] = {1, 0, 0};
    engine->NewToolLine(colour, 2, 0, true);
    for (const double lon : {-31.0, -30.0, -29.0})
        engine->AddToolPoint(lon, 40 + (lon + 30) / 2, 0);
    engine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    QTRY_VERIFY_WITH_TIMEOUT(red() > 20, 10000);
    dialog->pushButtonStartFly->click();
    QVERIFY(mZedore->mFlightRunning);
    QTRY_VERIFY_WITH_TIMEOUT(red() == 0, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!mZedore->mFlightRunning, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(red() > 20, 10000);
}

#include "tst_globetimer.moc"
