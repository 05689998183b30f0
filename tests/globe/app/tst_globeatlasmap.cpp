// An atlas map of the sample atlas on the running globe, against our stand-in server with the
// overlays its generator draws with GMT: a pipe "load?" record from a Python client loads the
// map (catalogue entry, segment list, segments one after another) and the globe shows it where
// the map lies; the legend button shows the legend JPEG; "maps off" clears the globe; a
// second start with a hand-off file opens the map again; the main menu's map table loads one.
#include "../../ChildErrors.h"
#include "../../ScreenTools.h"
#include "../server/GlobeServerProcess.h"
#include "GlobeRunTools.h"
#include "XdoTools.h"

#include "../../TestFolders.h"
#include "util/GlobalValues.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

const QString kProgramDir = testtools::buildPath("Sphaerix");
const QString kMap = QStringLiteral("900100_020_1");
// The overlays drawn once for the globe tests (the stand-in only reads below its root).
const QString kOverlays = testtools::buildPath("globeoverlays");

using xdotest::findWindow;
using xdotest::waitForWindow;
using xdotest::windowRect;
using xdotest::xdo;

using screentest::screen;
constexpr auto difference = screentest::colourDifference;

// Waits until the clicked window has taken in a click (at once where nothing was hit); the
// globe behind it may go on moving.
void settle(const QRect &area)
{
    screentest::waitForStill(area, 2000, 200);
}

QByteArray md5Of(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly)
        ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex()
        : QByteArray();
}

// One pipe record: type 2, the size with the NUL, the text and the NUL.
const char *const kPipeClient = R"(
import socket, struct, sys
text = sys.argv[2].encode('ascii') + b'\0'
size = int(sys.argv[3]) if len(sys.argv) > 3 else len(text)
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.connect(sys.argv[1])
s.sendall(struct.pack('<ii', 2, size) + text)
s.close()
)";

} // namespace

class TestGlobeAtlasMap : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void mapFromPipeLegendAndHandOff();

private:
    QStringList targets(const QString &part) const;
    bool sendPipe(const QString &text, int size = -1) const;

    QTemporaryDir mHome;
    QString mRuntime;
    GlobeServerProcess mServer;
};

void TestGlobeAtlasMap::initTestCase()
{
    const QString missing = globerun::missingForLaunch(kProgramDir);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    QVERIFY2(QFile::exists(kOverlays + "/overlays/" + kMap + "/segliste.txt"),
        "draw the overlays first (cmake --build build --target globeoverlays)");
    QVERIFY2(mServer.Start({"--root", kOverlays}), qPrintable(mServer.Error()));
    mRuntime = mHome.path() + "/run";
}

QStringList TestGlobeAtlasMap::targets(const QString &part) const
{
    QStringList out;
    for (const QJsonValue &r : const_cast<GlobeServerProcess &>(mServer).Requests()) {
        const QString target = r.toObject()["target"].toString();
        if (target.contains(part))
            out << target;
    }
    return out;
}

bool TestGlobeAtlasMap::sendPipe(const QString &text, int size) const
{
    QStringList args {"-c", kPipeClient, mRuntime + "/zedorepipe", text};
    if (size >= 0)
        args << QString::number(size);
    return QProcess::execute(testtools::python(), args) == 0;
}

void TestGlobeAtlasMap::mapFromPipeLegendAndHandOff()
{
    const QString user = globerun::userDir(mHome.path());
    // The view centre over Germany (51 N 10.5 E).
    QVERIFY(globerun::writeStartFiles(mServer, mHome.path(), 900100, 10.5, 51,
        "PIPE_ATLAS1\tINT\t900100\r\nPIPE_ISBN1\tSTR\t978-3-00-900100-6\r\n"));

    const QProcessEnvironment env = globerun::programEnvironment(mHome.path());
    QCOMPARE(env.value("XDG_RUNTIME_DIR"), mRuntime);
    QProcess globe;
    globe.setProcessEnvironment(env);
    testtools::ChildErrors *errors = testtools::watchErrors(globe);
    globe.start(kProgramDir + "/sphaerix", QStringList());
    QVERIFY(globe.waitForStarted(10000));
    const qulonglong window = waitForWindow("Sphaerix 4", 90000);
    QVERIFY2(window, errors->text().right(2000).constData());
    QTRY_VERIFY_WITH_TIMEOUT(!targets("/zedore").isEmpty(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(mRuntime + "/zedorepipe"), 10000);
    const QRect w = windowRect(window);
    // The start has run its course once the globe stands still.
    screentest::waitForStill(globerun::viewCentre(w), 10000);
    const int panel = 62;
    const QPoint centre(w.left() + w.width() / 2, w.top() + panel + (w.height() - panel) / 2);
    const QImage before = screen();

    // A record announcing far more than the sender's limit is dropped; the globe goes on.
    QVERIFY(sendPipe("load?900100_1_20_1_0", 100000));
    // That nothing is asked for can only be seen over a span of time.
    QTest::qWait(1000);
    QCOMPARE(globe.state(), QProcess::Running);
    QVERIFY(targets("Seite=20").isEmpty());

    // The pipe command: catalogue entry, segment list, then the four segments in list order.
    QVERIFY(sendPipe("load?900100_1_20_1_0"));
    QTRY_COMPARE_WITH_TIMEOUT(targets("seg=").size(), 4, 30000);
    QCOMPARE(targets("/xml/?").size(), 1);
    QVERIFY(targets("/xml/?").first().contains("Seite=20&Karte=1"));
    QCOMPARE(targets("ImMapfiles?file=" + kMap).size(), 1);
    const QStringList segments = targets("seg=");
    for (int i = 0; i < 4; ++i)
        QVERIFY2(
            segments[i].contains(QString("seg=%1_%2_%3.g3vizi").arg(kMap).arg(i / 2).arg(i % 2)),
            qPrintable(segments[i]));
    // The map is drawn, then left to finish.
    QTRY_VERIFY_WITH_TIMEOUT(difference(before, screen(), centre, 20) > 20, 30000);
    const QImage loaded = screentest::waitForStill(globerun::viewCentre(w), 5000);
    QDir().mkpath(testtools::buildPath("tests"));
    loaded.save(testtools::buildPath("tests/globe-atlasmap.png"));
    QVERIFY2(difference(before, loaded, centre, 20) > 20,
        qPrintable(QString::number(difference(before, loaded, centre, 20))));
    // Away from the map (the far corner of the view) nothing changed.
    const QPoint away(w.left() + 40, w.bottom() - 40);
    QVERIFY(difference(before, loaded, away, 10) < 5);

    // The map control shows the map's title; its legend button asks for the legend and the
    // legend dialog shows the JPEG, stored in the map's folder.
    const qulonglong control = waitForWindow("Deutschland", 10000);
    QVERIFY(control);
    const QRect c = windowRect(control);
    int buttonRow = 0;
    for (int y = 20; y <= 80 && targets("leg=").isEmpty(); y += 6) {
        xdo({"mousemove", QString::number(c.left() + 194), QString::number(c.top() + y), "click",
            "1"});
        settle(c);
        buttonRow = y;
    }
    QCOMPARE(targets("leg=").size(), 1);
    QVERIFY(waitForWindow(kMap + " - Legende", 10000));
    const QString stored = user + "/veltmarmaps/900100/" + kMap + "/legende.jpg";
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(stored), 10000);
    QCOMPARE(md5Of(stored), md5Of(kOverlays + "/overlays/" + kMap + "/legende.jpg"));

    // "Karte ausschalten", in the legend button's row at the left, clears the globe.
    const double shown = difference(before, loaded, centre, 20);
    xdo({"mousemove", QString::number(c.left() + 46), QString::number(c.top() + buttonRow), "click",
        "1"});
    QTRY_VERIFY_WITH_TIMEOUT(!findWindow("Deutschland"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(difference(before, screen(), centre, 20) < shown / 2, 30000);
    QVERIFY2(difference(before, screen(), centre, 20) < shown / 2,
        qPrintable(QString::number(difference(before, screen(), centre, 20))));

    // A second start with a hand-off file of the same map, without a display: the running
    // globe asks for it again and shows it.
    QTemporaryDir files;
    const QString handOff = files.path() + "/m.tpxfile";
    QCOMPARE(QProcess::execute(testtools::python(),
                 {testtools::sourcePath("tools/tpxfile/tpxfile.py"), "write", handOff, "900100",
                     "1", "20", "1", "0"}),
        0);
    QProcess second;
    second.setProcessEnvironment(globerun::withoutDisplay(env));
    testtools::ChildErrors *secondErrors = testtools::watchErrors(second);
    second.start(kProgramDir + "/sphaerix", {handOff});
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(secondErrors->missingConnection(), QByteArray());
    QTRY_COMPARE_WITH_TIMEOUT(targets("/xml/?").size(), 2, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(targets("ImMapfiles?file=" + kMap).size(), 2, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(difference(before, screen(), centre, 20) > 20, 30000);

    // The main menu from the panel's menu button; its maps tab asks for the atlas's catalogue
    // and lists the maps; a click into the table loads a map (positions are found by trying,
    // as the window manager is missing and the tab labels' widths follow the fonts).
    const int overlays = targets("ImMapfiles?file=").size();
    const QList<qulonglong> dialogs = xdotest::findWindows("Dialog");
    xdo({"mousemove", QString::number(w.left() + 168), QString::number(w.bottom() - 30), "click",
        "1"});
    const qulonglong menu = xdotest::waitForNewWindow("Dialog", dialogs, 10000);
    QVERIFY(menu);
    const QRect m = windowRect(menu);
    for (int y = 24; y <= 64 && targets("ISBN=").size() < 3; y += 8)
        for (int x = 20; x <= m.width() - 20 && targets("ISBN=").size() < 3; x += 24) {
            xdo({"mousemove", QString::number(m.left() + x), QString::number(m.top() + y), "click",
                "1"});
            settle(m);
        }
    // Two single-map requests came before; this one is the whole catalogue.
    QTRY_COMPARE_WITH_TIMEOUT(targets("ISBN=").size(), 3, 10000);
    QVERIFY(!targets("ISBN=").last().contains("Seite="));
    // A click on a row asks for that map's overlay. On a busy machine the catalogue may come
    // after the menu first stood still, so a sweep over the still empty table hits no row:
    // sweep again until a row answers.
    const auto answered = [&] { return targets("ImMapfiles?file=").size() > overlays; };
    QDeadlineTimer sweeping(90000);
    while (!answered() && !sweeping.hasExpired()) {
        screentest::waitForStill(windowRect(menu), 15000);
        const QRect table = windowRect(menu);
        for (int y = 80; y <= table.height() - 20 && !answered(); y += 10) {
            xdo({"mousemove", QString::number(table.left() + 60), QString::number(table.top() + y),
                "click", "1"});
            settle(table);
            QTest::qWaitFor(answered, 1000);
        }
    }
    QVERIFY2(answered(), qPrintable("catalogue requests: " + targets("/xml/?").join(" | ")));
    QVERIFY(targets("ImMapfiles?file=").last().contains("file=900100_"));

    QCOMPARE(errors->missingConnection(), QByteArray());
    globe.kill();
    globe.waitForFinished(5000);
}

QTEST_MAIN(TestGlobeAtlasMap)
#include "tst_globeatlasmap.moc"
