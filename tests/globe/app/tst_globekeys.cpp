// Keyboard commands and the night view of the running globe against our stand-in server: the
// timed messages of the key table (their widths on the screen in the relation of the texts),
// keys that need Ctrl doing nothing without it, the centre cross, the view centre on the
// clipboard, auto-rotation on and off, and the day-and-night globe opened from the main menu
// whose terminator moves with the time slider (two screenshots in build/tests).
#include "../../ScreenTools.h"
#include "../server/GlobeServerProcess.h"
#include "GlobeRunTools.h"
#include "XdoTools.h"

#include <QClipboard>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

const QString kProgramDir = QStringLiteral(BUILD_DIR "/Sphaerix");
const int kPanel = 62; // the desktop panel at device pixel ratio 1
// Timed messages: 14-pixel bold text whose baseline lies 132 pixels above the window's bottom.
const int kMessageBaseline = 132;

using xdotest::click;
using xdotest::waitForWindow;
using xdotest::windowRect;
using xdotest::xdo;

using screentest::changedBox;
using screentest::screen;

// The bounding box of the white pixels inside area.
QRect textBox(const QImage &shot, const QRect &area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            if (qRed(p) > 180 && qGreen(p) > 180 && qBlue(p) > 180)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

} // namespace

class TestGlobeKeys : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void keyTable();
    void nightViewFromTheMainMenu();

private:
    void key(const QString &keys);
    // The strip of the timed message.
    QRect messageStrip() const;
    QRect centreBox(int half) const;
    // Waits until the area shows what it showed in the reference shot (the messages end).
    bool backTo(const QImage &reference, const QRect &area, int ms);

    QTemporaryDir mHome;
    GlobeServerProcess mServer;
    QProcess mGlobe;
    qulonglong mWindow = 0;
    QRect mRect;
};

void TestGlobeKeys::initTestCase()
{
    if (!QFile::exists(kProgramDir + "/sphaerix") || !QFile::exists(kProgramDir + "/daten"))
        QFAIL("build the program and its data first (cmake --build build --target globedata)");
    if (xdo({"version"}).isEmpty())
        QFAIL("xdotool is missing: run tools/install-deps.sh");
    QVERIFY2(mServer.Start({}), qPrintable(mServer.Error()));
    // The view centre over Germany, 51 N 10.5 E.
    QVERIFY(globerun::writeStartFiles(mServer, mHome.path(), 900100, 10.5, 51));
    mGlobe.setProcessEnvironment(globerun::programEnvironment(mHome.path()));
    mGlobe.start(kProgramDir + "/sphaerix", QStringList());
    QVERIFY(mGlobe.waitForStarted(10000));
    mWindow = waitForWindow("Sphaerix 4", 90000);
    QVERIFY2(mWindow, mGlobe.readAllStandardError().right(2000).constData());
    QTRY_VERIFY_WITH_TIMEOUT(!globerun::requestTargets(mServer, "/zedore").isEmpty(), 30000);
    mRect = windowRect(mWindow);
    // The base tiles are in and the start message is gone once the view holds still.
    screentest::waitForStill(centreBox(200) | messageStrip(), 60000, 1500);
    // Keys go to the window the pointer clicked: a click into the empty space beside the globe.
    click(mRect.left() + 20, mRect.top() + kPanel + 20);
    xdo({"windowfocus", "--sync", QString::number(mWindow)});
}

void TestGlobeKeys::cleanupTestCase()
{
    if (mGlobe.state() != QProcess::NotRunning) {
        mGlobe.kill();
        mGlobe.waitForFinished(5000);
    }
}

void TestGlobeKeys::key(const QString &keys)
{
    // Sent to the window itself: without a window manager no window has the keyboard focus.
    xdo({"key", "--window", QString::number(mWindow), keys});
}

QRect TestGlobeKeys::messageStrip() const
{
    return QRect(mRect.left(), mRect.bottom() - kMessageBaseline - 20, 400, 28);
}

QRect TestGlobeKeys::centreBox(int half) const
{
    const QPoint c(
        mRect.left() + mRect.width() / 2, mRect.top() + kPanel + (mRect.height() - kPanel) / 2);
    return QRect(c.x() - half, c.y() - half, 2 * half + 1, 2 * half + 1);
}

bool TestGlobeKeys::backTo(const QImage &reference, const QRect &area, int ms)
{
    return QTest::qWaitFor([&] { return changedBox(reference, screen(), area).isEmpty(); }, ms);
}

void TestGlobeKeys::keyTable()
{
    const QRect strip = messageStrip();
    // Keys and the message they show; an empty message: nothing changes.
    struct SRow
    {
        const char *keys;
        const char *message;
    };
    const SRow rows[] = {
        {"ctrl+c", "StereoSwap on"},
        {"ctrl+c", "StereoSwap off"},
        {"c", ""}, // Ctrl+C's row needs Ctrl
        {"v", "Rotation: Betrachter"},
        {"v", "Rotation: Objekt"},
        {"F5", ""}, // auto-rotation needs Ctrl
        {"F6", ""},
    };
    QMap<QString, int> widths;
    for (const SRow &row : rows) {
        const QImage before = screen();
        key(row.keys);
        QImage shot;
        if (*row.message) {
            // The new text once two shots at least 300 ms apart show the same one.
            const QRect old = textBox(before, strip);
            QRect last;
            QElapsedTimer since;
            since.start();
            (void)QTest::qWaitFor(
                [&] {
                    if (since.elapsed() < 300)
                        return false;
                    since.restart();
                    shot = screen();
                    const QRect now = textBox(shot, strip);
                    const bool done = now == last && now != old;
                    last = now;
                    return done;
                },
                30000);
        } else {
            // That nothing shows can only be seen over a span of time.
            QTest::qWait(800);
            shot = screen();
        }
        if (!*row.message) {
            // No new text: the one before stays or runs out.
            const QRect b = textBox(shot, strip);
            QVERIFY2(b.isEmpty() || b == textBox(before, strip), row.keys);
            QVERIFY2(changedBox(before, shot, centreBox(150)).isEmpty(), row.keys);
            continue;
        }
        // The message replaces the one before: white text over the black space left of the
        // globe.
        const QRect box = textBox(shot, strip);
        if (box.isEmpty())
            shot.save(BUILD_DIR "/tests/globe-keys-shot.png");
        QVERIFY2(!box.isEmpty(), row.message);
        QVERIFY2(box.left() - mRect.left() <= 12 && box.height() <= 22, row.message);
        widths[row.message] = box.width();
    }
    // The drawn widths stand in the relation of the texts' widths in the 14-pixel bold font.
    QFont font;
    font.setPixelSize(14);
    font.setWeight(75);
    const QFontMetrics metrics(font);
    auto ratio = [&](const char *a, const char *b) {
        return double(metrics.boundingRect(a).width()) / metrics.boundingRect(b).width();
    };
    const QPair<const char *, const char *> pairs[] = {{"StereoSwap off", "StereoSwap on"},
        {"Rotation: Betrachter", "Rotation: Objekt"}, {"Rotation: Betrachter", "StereoSwap on"}};
    for (const auto &pair : pairs) {
        const double drawn = double(widths[pair.first]) / widths[pair.second];
        QVERIFY2(std::fabs(drawn - ratio(pair.first, pair.second)) < 0.08,
            qPrintable(QString("%1 / %2: %3 drawn, %4 expected")
                           .arg(pair.first, pair.second)
                           .arg(drawn)
                           .arg(ratio(pair.first, pair.second))));
    }

    // F2: the centre cross on, and off again.
    const QImage plain = screen();
    key("F2");
    QTRY_VERIFY_WITH_TIMEOUT(!changedBox(plain, screen(), centreBox(40)).isEmpty(), 15000);
    key("F2");
    QVERIFY(backTo(plain, centreBox(40), 15000));

    // F3: the view centre on the clipboard, latitude first.
    QGuiApplication::clipboard()->clear();
    key("F3");
    QString text;
    QTRY_VERIFY_WITH_TIMEOUT(!(text = QGuiApplication::clipboard()->text()).isEmpty(), 5000);
    const QStringList numbers = text.split(' ');
    QCOMPARE(numbers.size(), 2);
    QVERIFY2(
        std::fabs(numbers[0].toDouble() - 51) < 1 && std::fabs(numbers[1].toDouble() - 10.5) < 1,
        qPrintable(text));

    // Ctrl+6: auto-rotation turns the globe; Ctrl+6 again stops it.
    const QImage resting = screen();
    key("ctrl+6");
    QTRY_VERIFY_WITH_TIMEOUT(!changedBox(resting, screen(), centreBox(150)).isEmpty(), 15000);
    const QImage turning = screen();
    QTRY_VERIFY_WITH_TIMEOUT(!changedBox(turning, screen(), centreBox(150)).isEmpty(), 15000);
    key("ctrl+6");
    // Stopped: a shot that stays the same for a second.
    const QImage stopped = screentest::waitForStill(centreBox(150), 15000, 1000);
    QTest::qWait(1000);
    QVERIFY(changedBox(stopped, screen(), centreBox(150)).isEmpty());
    QCOMPARE(mGlobe.state(), QProcess::Running);
}

void TestGlobeKeys::nightViewFromTheMainMenu()
{
    // The main menu from the panel's menu button; its first tab holds the globe choices, the
    // night globe the third of them (found by trying down the tab). The menu goes and the
    // night control (400 x 285) comes.
    click(mRect.left() + 168, mRect.bottom() - 30);
    const qulonglong menu = xdotest::waitForMainMenu(10000);
    if (!menu) {
        screen().save(BUILD_DIR "/tests/globe-keys-menu.png");
        for (qulonglong id : xdotest::findWindows("Dialog"))
            qWarning() << "Dialog" << windowRect(id);
    }
    QVERIFY(menu);
    const QRect m = windowRect(menu);
    auto nightControl = []() {
        for (qulonglong id : xdotest::findWindows("Dialog"))
            if (windowRect(id).size() == QSize(400, 285))
                return windowRect(id);
        return QRect();
    };
    for (int y = 60; y <= 260 && nightControl().isEmpty(); y += 6) {
        click(m.left() + 40, m.top() + y);
        // Handled once the menu has stopped changing (at once where nothing was hit).
        screentest::waitForStill(m, 2000, 200);
    }
    const QRect night = nightControl();
    QVERIFY(!night.isEmpty());
    // The night globe at 5000 km at least, turned to the tropic; wait until it rests.
    auto settled = [&]() { return screentest::waitForStill(centreBox(250), 30000, 1500); };
    QImage first = settled();
    // Where the camera looks depends on the view before; the globe is turned by mouse drags
    // until lit land of the day side (far brighter than the night picture) faces it.
    const QRect box = centreBox(480);
    auto brightShare = [&](const QImage &shot) {
        int bright = 0, all = 0;
        for (int y = box.top(); y <= box.bottom(); y += 4)
            for (int x = box.left(); x <= box.right(); x += 4, ++all)
                if (qGray(shot.pixel(x, y)) > 70)
                    ++bright;
        return double(bright) / all;
    };
    for (int turn = 0; turn < 8 && brightShare(first) < 0.03; ++turn) {
        const int y = box.center().y();
        xdo({"mousemove", QString::number(box.left() + 20), QString::number(y), "mousedown", "1"});
        for (int x = box.left() + 60; x <= box.right() - 20; x += 40) {
            QTest::qWait(60);
            xdo({"mousemove", QString::number(x), QString::number(y)});
        }
        xdo({"mouseup", "1"});
        first = settled();
    }
    QDir().mkpath(BUILD_DIR "/tests");
    QVERIFY(first.save(BUILD_DIR "/tests/globe-night-1.png"));
    QVERIFY2(brightShare(first) >= 0.03, "no day side found on the night globe");

    // The season slider lies below the control's 19-pixel headline, its knob at the left
    // end: dragged to the middle (winter), the sun goes south and the terminator with it.
    const int sliderY = night.top() + 50;
    xdo({"mousemove", QString::number(night.left() + 21), QString::number(sliderY), "mousedown",
        "1"});
    for (int x = 60; x <= 200; x += 35) {
        QTest::qWait(150);
        xdo({"mousemove", QString::number(night.left() + x), QString::number(sliderY)});
    }
    QTest::qWait(150);
    xdo({"mouseup", "1"});
    auto terminatorMoved = [&](const QImage &shot) {
        const QRect moved = changedBox(first, shot, box);
        return moved.width() > 20 && moved.height() > 20;
    };
    (void)QTest::qWaitFor([&] { return terminatorMoved(screen()); }, 30000);
    // The new season drawn in full.
    screentest::waitForStill(box, 15000, 500);
    const QImage second = screen();
    QVERIFY(second.save(BUILD_DIR "/tests/globe-night-2.png"));
    const QRect moved = changedBox(first, second, box);
    QVERIFY2(moved.width() > 20 && moved.height() > 20,
        qPrintable(QString("%1 x %2").arg(moved.width()).arg(moved.height())));
    QCOMPARE(mGlobe.state(), QProcess::Running);
}

QTEST_MAIN(TestGlobeKeys)
#include "tst_globekeys.moc"
