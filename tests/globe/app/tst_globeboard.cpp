// The whiteboard start of the whole program with the simulated board's test feed: board
// contacts written by tools/boardfeed into the running globe draw a pen line over the globe,
// and the eraser drawn across it cuts it.
#include "../../ChildErrors.h"
#include "../../ScreenTools.h"
#include "../../TestTools.h"
#include "../server/GlobeServerProcess.h"
#include "GlobeRunTools.h"
#include "XdoTools.h"

#include "../../TestFolders.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString kProgramDir = testtools::buildPath("Sphaerix");

// The pen's colour: magenta, which neither the globe's pictures nor its controls show.
const char kPen[] = "pen 0xff00ff";

bool isPen(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) > 200;
}

// Pen pixels in a square of 2 * half + 1 around the screen point.
int penPixels(const QImage &shot, const QPoint &c, int half)
{
    int n = 0;
    for (int y = c.y() - half; y <= c.y() + half; ++y)
        for (int x = c.x() - half; x <= c.x() + half; ++x)
            n += shot.rect().contains(x, y) && isPen(shot.pixel(x, y));
    return n;
}

} // namespace

class TestGlobeBoard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void penDrawsAndEraserCuts();
    void eraserCutsWhereItCrosses();

private:
    // Starts the whole program in its whiteboard start with the test feed against a stand-in,
    // and waits until it has drawn its first tiles; `window` gets the window's rectangle.
    void startGlobe(QRect *window);
    // Runs the feed tool with the commands; its exit code (-1 when it did not end).
    int feed(const QStringList &commands);

    QString mSocket;
    std::unique_ptr<GlobeServerProcess> mServer;
    std::unique_ptr<QTemporaryDir> mHome;
    std::unique_ptr<QProcess> mGlobe;
};

void TestGlobeBoard::initTestCase()
{
    const QString missing = globerun::missingForLaunch(kProgramDir);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
}

void TestGlobeBoard::cleanup()
{
    if (mGlobe) {
        mGlobe->kill();
        mGlobe->waitForFinished(5000);
    }
    mGlobe.reset();
    mHome.reset();
    mServer.reset();
}

void TestGlobeBoard::startGlobe(QRect *window)
{
    mServer = std::make_unique<GlobeServerProcess>();
    QVERIFY2(mServer->Start(), qPrintable(mServer->Error()));
    mHome = std::make_unique<QTemporaryDir>();
    QVERIFY(globerun::writeStartFiles(*mServer, mHome->path(), 10, 10, 50));
    mSocket = mHome->path() + "/board.sock";
    mGlobe = std::make_unique<QProcess>();
    QProcessEnvironment env = globerun::programEnvironment(mHome->path());
    env.insert("TAFELBRUG_TEST_FEED", mSocket);
    mGlobe->setProcessEnvironment(env);
    testtools::watchErrors(*mGlobe);
    mGlobe->start(kProgramDir + "/sphaerix", {"-whiteboard"});
    QVERIFY(mGlobe->waitForStarted(10000));
    const qulonglong id = xdotest::waitForWindow("Sphaerix 4", 60000);
    QVERIFY(id);
    QTRY_VERIFY_WITH_TIMEOUT(!globerun::requestTargets(*mServer, "/zedore").isEmpty(), 60000);
    *window = xdotest::windowRect(id);
}

int TestGlobeBoard::feed(const QStringList &commands)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start("python3",
        QStringList {testtools::sourcePath("tools/boardfeed/boardfeed.py"), mSocket} + commands);
    if (!tool.waitForFinished(90000)) {
        tool.kill();
        tool.waitForFinished(5000);
        return -1;
    }
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

void TestGlobeBoard::penDrawsAndEraserCuts()
{
    QRect w;
    startGlobe(&w);
    if (QTest::currentTestFailed())
        return;
    const QRect view = globerun::viewCentre(w);
    screentest::waitForStill(view, 20000);
    QVERIFY(QFile::exists(mSocket));

    // A level stroke over the Atlantic, west of the whiteboard control in the middle of the
    // view, 240 pixels long; the feed takes client pixels.
    const QPoint centre = view.center() - QPoint(280, 0);
    const QPoint client = centre - w.topLeft();
    const QPoint westEnd(centre.x() - 90, centre.y()), eastEnd(centre.x() + 90, centre.y());
    QCOMPARE(penPixels(screentest::screen(), centre, 120), 0);
    QCOMPARE(feed({kPen,
                 QString("stroke %1 %2 %3 %4 16")
                     .arg(client.x() - 120)
                     .arg(client.y())
                     .arg(client.x() + 120)
                     .arg(client.y())}),
        0);
    auto drawn = [&](const QImage &shot) {
        return penPixels(shot, westEnd, 8) > 10 && penPixels(shot, centre, 8) > 10
            && penPixels(shot, eastEnd, 8) > 10;
    };
    QImage shot;
    const bool lineShown
        = QTest::qWaitFor([&] { return drawn(shot = screentest::screen()); }, 20000);
    QDir().mkpath(testtools::buildPath("tests"));
    shot.copy(w).save(testtools::buildPath("tests/globe-board-line.png"));
    QVERIFY2(lineShown,
        qPrintable(QString("pen pixels west %1, middle %2, east %3")
                       .arg(penPixels(shot, westEnd, 8))
                       .arg(penPixels(shot, centre, 8))
                       .arg(penPixels(shot, eastEnd, 8))));

    // The eraser drawn down across the middle of the line cuts it there; its ends stay.
    QCOMPARE(feed({"notool", "eraser",
                 QString("stroke %1 %2 %3 %4 10")
                     .arg(client.x())
                     .arg(client.y() - 100)
                     .arg(client.x())
                     .arg(client.y() + 100),
                 "notool"}),
        0);
    auto cut = [&](const QImage &shot) {
        return penPixels(shot, centre, 8) == 0 && penPixels(shot, westEnd, 8) > 10
            && penPixels(shot, eastEnd, 8) > 10;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(cut(shot = screentest::screen()),
        qPrintable(QString("pen pixels west %1, middle %2, east %3")
                       .arg(penPixels(shot, westEnd, 8))
                       .arg(penPixels(shot, centre, 8))
                       .arg(penPixels(shot, eastEnd, 8))),
        20000);
    shot.copy(w).save(testtools::buildPath("tests/globe-board.png"));

    // Lines the feed cannot read are refused by name; the tool says so in its exit code.
    QCOMPARE(feed({"wave 1 2"}), 1);
}

// Lines across and below the whiteboard control in the middle of the view, one down the
// middle through it (its rectangle on the screen is at its narrowest there), and one of long
// segments near the globe's west edge; eraser strokes with the feed's coarse steps cross them.
// Each crossing is cut, and only there.
void TestGlobeBoard::eraserCutsWhereItCrosses()
{
    QRect w;
    startGlobe(&w);
    if (QTest::currentTestFailed())
        return;
    const QPoint c = globerun::viewCentre(w).center();
    screentest::waitForStill(globerun::viewCentre(w), 20000);
    const QPoint o = c - w.topLeft(); // the feed takes client pixels
    auto stroke = [&](int x0, int y0, int x1, int y1, int n) {
        return QString("stroke %1 %2 %3 %4 %5")
            .arg(o.x() + x0)
            .arg(o.y() + y0)
            .arg(o.x() + x1)
            .arg(o.y() + y1)
            .arg(n);
    };
    // Through the control's middle button, below the control, and in 120-pixel steps near the
    // west edge (offsets from the view's centre).
    QCOMPARE(feed({kPen, stroke(-300, -30, 300, -30, 24), stroke(-250, 320, 250, 320, 20),
                 stroke(-420, -150, -180, -150, 2), stroke(0, -320, 0, 410, 29), "notool"}),
        0);
    struct SSpot
    {
        const char *mName;
        QPoint mAt;
    };
    const SSpot kept[] = {{"through, west end", {-270, -30}}, {"through, middle", {120, -30}},
        {"through, east end", {270, -30}}, {"below, west end", {-235, 320}},
        {"below, middle", {-60, 320}}, {"below, east end", {235, 320}},
        {"edge, west end", {-360, -150}}, {"edge, east end", {-192, -150}},
        {"down the middle, top", {0, -290}}, {"down the middle, bottom", {0, 405}}};
    const SSpot cutAt[] = {{"through, west cut", {-180, -30}}, {"through, east cut", {180, -30}},
        {"through, cut on the control", {58, -30}}, {"below, west cut", {-180, 320}},
        {"below, control cut", {60, 320}}, {"below, east cut", {180, 320}},
        {"edge cut", {-260, -150}}, {"down the middle, cut above", {0, -230}},
        {"down the middle, cut below", {0, 368}}};
    auto report = [&](const QImage &shot, bool afterErasing) {
        QStringList wrong;
        for (const SSpot &s : kept)
            if (penPixels(shot, c + s.mAt, 6) <= 8)
                wrong << QString("%1 gone").arg(s.mName);
        for (const SSpot &s : cutAt) {
            const int n = penPixels(shot, c + s.mAt, 6);
            if (afterErasing ? n > 0 : n <= 8)
                wrong << QString("%1: %2 pen pixels").arg(s.mName).arg(n);
        }
        return wrong.join(", ");
    };
    QImage shot;
    QTRY_VERIFY2_WITH_TIMEOUT(report(shot = screentest::screen(), false).isEmpty(),
        qPrintable(report(shot, false)), 20000);

    // Coarse eraser strokes, as a quick hand on the board gives them: one west of the control,
    // one starting on the control's pen panel, one east of it, one across the edge line.
    QCOMPARE(feed({"eraser", stroke(-180, -100, -180, 380, 24), stroke(60, 250, 60, 380, 6),
                 stroke(58, -120, 58, 60, 9), stroke(180, -100, 180, 380, 24),
                 stroke(-260, -200, -260, -100, 5), stroke(-110, -230, 90, -230, 10),
                 stroke(-110, 368, 90, 368, 10), "notool"}),
        0);
    const bool cut = QTest::qWaitFor(
        [&] { return report(shot = screentest::screen(), true).isEmpty(); }, 20000);
    shot.copy(w).save(testtools::buildPath("tests/globe-board-cuts.png"));
    QVERIFY2(cut, qPrintable(report(shot, true)));
}

QTEST_MAIN(TestGlobeBoard)
#include "tst_globeboard.moc"
