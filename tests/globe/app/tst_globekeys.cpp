// Keyboard commands and the night view of the running globe against our stand-in server: the
// timed messages of the key table (their widths on the screen in the relation of the texts),
// keys that need Ctrl doing nothing without it, the centre cross, the view centre on the
// clipboard, auto-rotation on and off, and the day-and-night globe opened from the main menu
// lit where its time label reads noon, whose north pole goes dark when the season slider goes
// from summer to winter, and which a drag still turns (two screenshots in build/tests).
#include "../../ChildErrors.h"
#include "../../ScreenTools.h"
#include "../../TestFolders.h"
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

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QString kProgramDir = testtools::buildPath("Sphaerix");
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
    QPointF viewCentre();
    // A left-button drag of dx, dy pixels through centre, in steps the frame timer sees one by
    // one.
    void dragGlobe(const QPoint &centre, int dx, int dy);

    QTemporaryDir mHome;
    GlobeServerProcess mServer;
    QProcess mGlobe;
    testtools::ChildErrors *mErrors = nullptr;
    qulonglong mWindow = 0;
    QRect mRect;
};

void TestGlobeKeys::initTestCase()
{
    const QString missing = globerun::missingForLaunch(kProgramDir);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    QVERIFY2(mServer.Start({}), qPrintable(mServer.Error()));
    // The view centre over Germany, 51 N 10.5 E.
    QVERIFY(globerun::writeStartFiles(mServer, mHome.path(), 900100, 10.5, 51));
    mGlobe.setProcessEnvironment(globerun::programEnvironment(mHome.path()));
    mErrors = testtools::watchErrors(mGlobe);
    mGlobe.start(kProgramDir + "/sphaerix", QStringList());
    QVERIFY(mGlobe.waitForStarted(10000));
    mWindow = waitForWindow("Sphaerix 4", 90000);
    QVERIFY2(mWindow, mErrors->text().right(2000).constData());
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
    if (mErrors)
        QCOMPARE(mErrors->missingConnection(), QByteArray());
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
            shot.save(testtools::buildPath("tests/globe-keys-shot.png"));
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

// The view centre from the clipboard (F3): latitude and longitude.
QPointF TestGlobeKeys::viewCentre()
{
    QGuiApplication::clipboard()->clear();
    key("F3");
    QString text;
    if (!QTest::qWaitFor(
            [&] { return !(text = QGuiApplication::clipboard()->text()).isEmpty(); }, 5000))
        return QPointF(qQNaN(), qQNaN());
    const QStringList numbers = text.split(' ');
    if (numbers.size() != 2)
        return QPointF(qQNaN(), qQNaN());
    return QPointF(numbers[0].toDouble(), numbers[1].toDouble());
}

void TestGlobeKeys::dragGlobe(const QPoint &centre, int dx, int dy)
{
    const QPoint from = centre - QPoint(dx / 2, dy / 2);
    xdo({"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"});
    const int steps = qMax(1, qMax(std::abs(dx), std::abs(dy)) / 20);
    for (int i = 1; i <= steps; ++i) {
        QTest::qWait(30);
        xdo({"mousemove", QString::number(from.x() + dx * i / steps),
            QString::number(from.y() + dy * i / steps)});
    }
    xdo({"mouseup", "1"});
}

void TestGlobeKeys::nightViewFromTheMainMenu()
{
    // The day globe before: its disc along the middle row (5 dark pixels in a row end it).
    const QImage day = screentest::waitForStill(centreBox(250), 30000, 1500);
    const int midY = centreBox(0).center().y();
    auto edge = [&](int from, int step) {
        int x = from, dark = 0;
        for (; x > mRect.left() && x < mRect.right() && dark < 5; x += step)
            dark = qGray(day.pixel(x, midY)) < 20 ? dark + 1 : 0;
        return x - 5 * step;
    };
    const int left = edge(centreBox(0).center().x(), -1);
    const int right = edge(centreBox(0).center().x(), 1);
    QVERIFY2(right - left > 400, qPrintable(QString("globe from %1 to %2").arg(left).arg(right)));
    const QPoint centre((left + right) / 2, midY);
    const double radius = 0.7 * (right - left) / 2; // well inside the disc
    // Mean grey and the share of night-dark pixels over a part of that circle.
    struct SArea
    {
        double mean = 0;
        double dark = 0; // share of pixels as black as the night picture's sea
        double bright = 0; // share of pixels brighter than any of the night picture's land
        QString Text() const
        {
            return QString("mean %1, dark %2, bright %3").arg(mean).arg(dark).arg(bright);
        }
    };
    auto area = [&](const QImage &shot, double fromR, double toR, auto &&inside) {
        SArea a;
        int n = 0;
        for (int y = int(centre.y() - radius); y <= centre.y() + radius; y += 3)
            for (int x = int(centre.x() - radius); x <= centre.x() + radius; x += 3) {
                const double r = std::hypot(x - centre.x(), y - centre.y()) / radius;
                if (r < fromR || r > toR || !inside(x - centre.x(), y - centre.y()))
                    continue;
                const int g = qGray(shot.pixel(x, y));
                a.mean += g;
                a.dark += g < 15 ? 1 : 0;
                a.bright += g > 45 ? 1 : 0;
                ++n;
            }
        if (n) {
            a.mean /= n;
            a.dark /= n;
            a.bright /= n;
        }
        return a;
    };
    auto all = [](int, int) { return true; };

    // The main menu from the panel's menu button; its first tab holds the globe choices, the
    // night globe the third of them (found by trying down the tab). The menu goes and the
    // night control (400 x 285) comes.
    click(mRect.left() + 168, mRect.bottom() - 30);
    const qulonglong menu = xdotest::waitForMainMenu(10000);
    if (!menu) {
        screen().save(testtools::buildPath("tests/globe-keys-menu.png"));
        for (qulonglong id : xdotest::findWindows("Dialog"))
            qWarning() << "Dialog" << windowRect(id);
    }
    QVERIFY(menu);
    const QRect m = windowRect(menu);
    // The menu opens on the tab it was left on: the globes tab first (left of the tab bar).
    click(m.left() + 30, m.top() + 19 + 12);
    screentest::waitForStill(m, 2000, 200);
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
    // The menu has gone from over the globe.
    QTRY_VERIFY_WITH_TIMEOUT(!xdotest::findWindows("Dialog").contains(menu), 10000);

    // The night globe, over the northern tropic, at rest.
    auto settled = [&]() { return screentest::waitForStill(centreBox(250), 30000, 1500); };
    QImage first = settled();
    QDir().mkpath(testtools::buildPath("tests"));
    QVERIFY(first.save(testtools::buildPath("tests/globe-night-1.png")));
    QPointF view = viewCentre();
    QVERIFY2(std::fabs(view.x() - 23.44) < 0.5, qPrintable(QString::number(view.x())));

    // The sun stands over the longitude whose time label reads 12:00 (75 W). Drags turn the
    // globe until that longitude lies 75 degrees west of the view centre: the western half
    // lit, the eastern one in the night. The view's heading turns the drags by the tropic's
    // angle, so that they keep the latitude. Closely: six degrees either way move the evening
    // line across the areas judged below.
    auto fromNoon = [](double lon) { return std::remainder(-75.0 - lon, 360.0); };
    const double slope = std::tan(23.44 * M_PI / 180) / std::cos(23.44 * M_PI / 180);
    double rate = 0; // change of the offset per pixel dragged
    for (int turn = 0; turn < 5; ++turn) {
        const double miss = std::remainder(fromNoon(view.y()) + 75, 360.0);
        if (std::fabs(miss) < 2)
            break;
        const int dx = rate == 0 ? 150 : qBound(-600, int(-miss / rate), 600);
        dragGlobe(centre, dx, int(std::lround(dx * slope)));
        first = settled();
        const QPointF before = view;
        view = viewCentre();
        const double turned = std::remainder(view.y() - before.y(), 360.0);
        QVERIFY2(std::fabs(turned) > 2,
            qPrintable(QString("a drag of %1 pixels left the view at %2").arg(dx).arg(view.y())));
        QVERIFY2(std::fabs(view.x() - 23.44) < 3, qPrintable(QString::number(view.x())));
        rate = -turned / dx;
    }
    const double offset = fromNoon(view.y());
    QVERIFY2(std::fabs(offset + 75) < 3, qPrintable(QString::number(view.y())));
    // The western half from 12 degrees beside the centre on, and the south-east beyond the
    // evening line (in this season the polar day lights the north-east).
    auto west = [&](int dx, int) { return dx < -0.3 * radius; };
    auto east = [&](int dx, int dy) { return dx > 0.85 * radius && dy > 0.2 * radius; };
    // Most of the lit half is dark ocean under the sun: with the sun's meridian where it should
    // be, far more of the western half's pixels are bright than of the south-east's.
    QVERIFY(first.save(testtools::buildPath("tests/globe-night-noon-west.png")));
    const SArea sunny = area(first, 0, 1, west), dark = area(first, 0, 1, east);
    // Not the day globe: the south-east lies in the night, far darker than the day globe. Only
    // judged here, with the sun put in its place by the drags: the night globe opens at the
    // longitude the auto-rotation before left, which depends on how fast the machine runs.
    const SArea dayAll = area(day, 0, 1, all);
    QVERIFY2(dark.mean < dayAll.mean / 2,
        qPrintable(QString("by night %1; by day %2").arg(dark.Text(), dayAll.Text())));
    QVERIFY2(sunny.bright > 0.05 && dark.bright < sunny.bright / 4,
        qPrintable(QString("west %1; east %2").arg(sunny.Text(), dark.Text())));
    // The lit land is as bright as the day globe's, not shaded down towards the evening line:
    // the brightest tenth of the lit part (the desert) against that of the day globe.
    auto brightest = [&](const QImage &shot, auto &&inside) {
        std::vector<int> greys;
        for (int y = int(centre.y() - radius); y <= centre.y() + radius; y += 3)
            for (int x = int(centre.x() - radius); x <= centre.x() + radius; x += 3)
                if (std::hypot(x - centre.x(), y - centre.y()) <= radius
                    && inside(x - centre.x(), y - centre.y()))
                    greys.push_back(qGray(shot.pixel(x, y)));
        std::sort(greys.begin(), greys.end());
        return greys.empty() ? 0 : greys[greys.size() * 9 / 10];
    };
    auto lit = [&](int dx, int) { return dx < 0.3 * radius; };
    const int litTop = brightest(first, lit), dayTop = brightest(day, all);
    QVERIFY2(litTop > 0.7 * dayTop,
        qPrintable(QString("lit part %1, day globe %2").arg(litTop).arg(dayTop)));

    // The season slider lies below the control's 19-pixel headline, its knob at the left
    // end (summer: the sun over the northern tropic, polar day around the north pole). Dragged
    // to the middle (winter) the north pole goes dark: the upper rim of the disc, lit before,
    // is dark after (the pole lies beyond it, turned by the view's heading).
    const double rimR = 1 / 0.7 * 0.82; // 0.82 of the disc's radius
    auto northRim = [&](const QImage &shot) {
        SArea a;
        int n = 0;
        for (int deg = -40; deg <= 40; deg += 2) {
            const double t = deg * M_PI / 180;
            for (double f = rimR - 0.06; f <= rimR + 0.06; f += 0.03) {
                const int x = int(centre.x() + f * radius * std::sin(t));
                const int y = int(centre.y() - f * radius * std::cos(t));
                const int g = qGray(shot.pixel(x, y));
                a.mean += g;
                a.dark += g < 15 ? 1 : 0;
                a.bright += g > 45 ? 1 : 0;
                ++n;
            }
        }
        a.mean /= n;
        a.dark /= n;
        a.bright /= n;
        return a;
    };
    const SArea summer = northRim(first);
    const int sliderY = night.top() + 50;
    xdo({"mousemove", QString::number(night.left() + 21), QString::number(sliderY), "mousedown",
        "1"});
    for (int x = 60; x <= 200; x += 35) {
        QTest::qWait(150);
        xdo({"mousemove", QString::number(night.left() + x), QString::number(sliderY)});
    }
    QTest::qWait(150);
    xdo({"mouseup", "1"});
    (void)QTest::qWaitFor([&] { return northRim(screen()).dark > summer.dark + 0.25; }, 30000);
    // The new season drawn in full.
    const QImage second = settled();
    QVERIFY(second.save(testtools::buildPath("tests/globe-night-2.png")));
    const SArea winter = northRim(second);
    QVERIFY2(summer.mean > 1.5 * winter.mean && winter.dark > summer.dark + 0.25,
        qPrintable(QString("north rim: summer %1; winter %2").arg(summer.Text(), winter.Text())));
    // A drag still turns the night globe, along its latitude.
    const QPointF before = view;
    dragGlobe(centre, -200, int(std::lround(-200 * slope)));
    settled();
    view = viewCentre();
    QVERIFY2(std::fabs(std::remainder(view.y() - before.y(), 360.0)) > 10,
        qPrintable(QString("a drag left the view at %1").arg(view.y())));
    QVERIFY2(std::fabs(view.x() - 23.44) < 3, qPrintable(QString::number(view.x())));
    QCOMPARE(mGlobe.state(), QProcess::Running);
}

QTEST_MAIN(TestGlobeKeys)
#include "tst_globekeys.moc"
