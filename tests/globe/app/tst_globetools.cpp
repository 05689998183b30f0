// The tools window in the running globe against our stand-in server, seen from outside
// through xdotool: the panel's tools button opens it on the pen page and a drag draws a blue
// line on the globe (screenshot "tests/globe-tools-pen.png" of the build folder); on the
// measure page two clicks draw the measurement; started with "-ext", the material button
// opens the material-link window, "Einsetzen" places a link symbol with the typed title at
// the view centre, and a Shift-click on it opens the window again with that title.
#include "../../ChildErrors.h"
#include "../../ScreenTools.h"
#include "../../TestFolders.h"
#include "../server/GlobeServerProcess.h"
#include "GlobeRunTools.h"
#include "XdoTools.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonObject>
#include <QProcess>
#include <QRegion>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kProgramDir = testtools::buildPath("Sphaerix");

using xdotest::findWindow;
using xdotest::waitForWindow;
using xdotest::windowRect;
using xdotest::xdo;

void click(int x, int y)
{
    xdo({"mousemove", QString::number(x), QString::number(y), "click", "1"});
}

QImage screen(const QString &path)
{
    QProcess::execute("import", {"-window", "root", path});
    return QImage(path);
}

using screentest::changedPixels;

// Strongly blue pixels: the tools window's first colour.
int bluePixels(const QImage &img, const QRect &r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (qBlue(p) > 180 && qRed(p) < 90 && qGreen(p) < 90)
                ++n;
        }
    return n;
}

// The visible 400-pixel-wide window titled "Dialog" (the material window), 0 when none.
qulonglong materialWindow()
{
    for (qulonglong id : xdotest::findWindows("Dialog"))
        if (windowRect(id).width() == 400)
            return id;
    return 0;
}

// Replaces a line edit's text by typing.
void typeInto(const QPoint &field, const QString &text)
{
    // The server hands the click and the keys over in this order; no pause is needed.
    click(field.x(), field.y());
    xdo({"key", "ctrl+a", "BackSpace"});
    xdo({"type", "--delay", "30", text});
}

// A line edit's text, copied to the clipboard (xdotool cannot read widgets). A window just
// shown may not take the click and keys yet on a busy machine, so the copy is asked again
// until the clipboard holds text.
QString fieldText(const QPoint &field)
{
    QString text;
    QElapsedTimer spent;
    spent.start();
    while (text.isEmpty() && spent.elapsed() < 15000) {
        QGuiApplication::clipboard()->clear();
        click(field.x(), field.y());
        xdo({"key", "ctrl+a", "ctrl+c"});
        (void)QTest::qWaitFor(
            [&] {
                text = QGuiApplication::clipboard()->text();
                return !text.isEmpty();
            },
            2000);
    }
    return text;
}

} // namespace

class TestGlobeTools : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void penMeasureAndMaterial();

private:
    int count(const QString &part) const;

    QTemporaryDir mHome;
    GlobeServerProcess mServer;
};

void TestGlobeTools::initTestCase()
{
    const QString missing = globerun::missingForLaunch(kProgramDir);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    QVERIFY2(mServer.Start({}), qPrintable(mServer.Error()));
}

int TestGlobeTools::count(const QString &part) const
{
    int n = 0;
    for (const QJsonValue &r : const_cast<GlobeServerProcess &>(mServer).Requests())
        if (r.toObject()["target"].toString().contains(part))
            ++n;
    return n;
}

void TestGlobeTools::penMeasureAndMaterial()
{
    // Over Europe, so the drawn line and the material symbol lie on land at a fixed place.
    QVERIFY(globerun::writeStartFiles(mServer, mHome.path(), 900100, 10, 50));
    // The information layer, where material links lie flat, is on (the main menu's first
    // layer item).
    QFile settings(globerun::userDir(mHome.path()) + "/settings/settings3.txt");
    QVERIFY(settings.open(QIODevice::Append));
    settings.write("InfoLayer\tINT\t1\r\n");
    settings.close();
    QProcess globe;
    globe.setProcessEnvironment(globerun::programEnvironment(mHome.path()));
    testtools::ChildErrors *errors = testtools::watchErrors(globe);
    globe.start(kProgramDir + "/sphaerix", QStringList {"-ext"});
    QVERIFY(globe.waitForStarted(10000));
    const qulonglong window = waitForWindow("Sphaerix 4", 90000);
    QVERIFY2(window, errors->text().right(2000).constData());
    QTRY_VERIFY_WITH_TIMEOUT(count("/zedore") > 0, 30000);
    const QRect w = windowRect(window);
    // The start has run its course once the globe stands still.
    screentest::waitForStill(globerun::viewCentre(w), 10000);
    // Only the search entry is shown beside the globe.
    QTRY_VERIFY_WITH_TIMEOUT(xdotest::findWindows("Dialog").size() <= 1, 60000);
    const QList<qulonglong> shown = xdotest::findWindows("Dialog");
    QVERIFY(shown.size() <= 1);

    // The panel's tools button: the first opening shows the pen page.
    click(w.left() + 244, w.bottom() - 30);
    const qulonglong tools = xdotest::waitForNewWindow("Dialog", shown, 10000);
    QVERIFY(tools);
    QTRY_COMPARE_WITH_TIMEOUT(windowRect(tools).height(), 370, 5000);
    const QRect t = windowRect(tools);

    // A drag right of the window's centre, away from the tools window.
    const QPoint from(w.center().x() + 60, w.center().y() - 60);
    const QPoint to(w.center().x() + 260, w.center().y() + 40);
    const QRect box = QRect(from, to).adjusted(-6, -6, 6, 6);
    QVERIFY(!box.intersects(t));
    const QImage before = screen(testtools::buildPath("tests/globe-tools-before.png"));
    xdo({"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"});
    for (int i = 1; i <= 20; ++i) {
        const QPoint p = from + (to - from) * i / 20;
        xdo({"mousemove", QString::number(p.x()), QString::number(p.y())});
        QTest::qWait(40);
    }
    xdo({"mouseup", "1"});
    const int blueBefore = bluePixels(before, box);
    screentest::waitForAbove(
        [&](const QImage &now) { return bluePixels(now, box); }, blueBefore + 150, 30000);
    QDir().mkpath(testtools::buildPath("tests"));
    const QImage pen = screen(testtools::buildPath("tests/globe-tools-pen.png"));
    QVERIFY(!pen.isNull());
    const int blueAfter = bluePixels(pen, box);
    QVERIFY2(blueAfter > blueBefore + 150,
        qPrintable(QString("blue pixels %1 -> %2").arg(blueBefore).arg(blueAfter)));

    // The measure page is the third tab; the window shrinks to 230 when it opens.
    for (int x = 20; x <= t.width() && windowRect(tools).height() != 230; x += 10) {
        click(t.left() + x, t.top() + 34);
        // Handled once the window has stopped changing (at once where nothing was hit).
        screentest::waitForStill(t, 2000, 200);
    }
    QCOMPARE(windowRect(tools).height(), 230);
    const QPoint a(w.center().x() + 80, w.center().y() + 120);
    const QPoint b(w.center().x() + 280, w.center().y() + 160);
    const QRect between = QRect(a, b).adjusted(-40, -40, 40, 40);
    const QImage beforeMeasure = screen(testtools::buildPath("tests/globe-tools-m0.png"));
    click(a.x(), a.y());
    // Far enough apart not to count as a double click.
    QTest::qWait(600);
    click(b.x(), b.y());
    screentest::waitForAbove(
        [&](const QImage &now) { return changedPixels(beforeMeasure, now, between); }, 100, 30000);
    const QImage measured = screen(testtools::buildPath("tests/globe-tools-measure.png"));
    QVERIFY2(changedPixels(beforeMeasure, measured, between) > 100,
        qPrintable(QString::number(changedPixels(beforeMeasure, measured, between))));

    // The material button sits at the right end of the panel, left of the help button;
    // found by trying.
    qulonglong material = 0;
    for (int i = 0; i < 33 && !material; ++i) {
        click(w.right() - 40 - (i / 3) * 6, w.bottom() - 52 + (i % 3) * 10);
        screentest::waitForStill(QGuiApplication::primaryScreen()->geometry(), 2000, 200);
        const QString ids = xdo({"search", "--onlyvisible", "--name", "^Dialog$"});
        for (const QString &id : ids.split('\n'))
            if (!id.isEmpty() && windowRect(id.toULongLong()).width() == 400)
                material = id.toULongLong();
    }
    QVERIFY(material);
    const QRect m = windowRect(material);
    // The material window's body starts below its 21-pixel headline; the title field sits in
    // the link group.
    const QPoint titleField(m.left() + 1 + 18 + 180, m.top() + 21 + 58 + 84 + 12);
    const QString title = QStringLiteral("Elbe Arbeitsblatt 7");
    typeInto(titleField, title);
    const QImage beforeSymbol = screen(testtools::buildPath("tests/globe-tools-m1.png"));
    // "Einsetzen" places the first category's symbol at the view centre.
    click(m.left() + 246, m.top() + 21 + 38);
    const QRect centre = QRegion(QRect(w.center() - QPoint(60, 60), QSize(120, 120)))
                             .subtracted(QRegion(m))
                             .boundingRect();
    screentest::waitForAbove(
        [&](const QImage &now) { return changedPixels(beforeSymbol, now, centre); }, 50, 30000);
    const QImage placed = screen(testtools::buildPath("tests/globe-tools-material.png"));
    QVERIFY2(changedPixels(beforeSymbol, placed, centre) > 50,
        qPrintable(QString::number(changedPixels(beforeSymbol, placed, centre))));

    // The field changed without "Uebernehmen" and the window closed: a Shift-click on the
    // placed link opens it again with the link's own title.
    typeInto(titleField, QStringLiteral("anders"));
    QCOMPARE(fieldText(titleField), QStringLiteral("anders"));
    click(m.left() + 382, m.top() + 10);
    QTRY_VERIFY_WITH_TIMEOUT(!materialWindow(), 5000);
    QPoint symbolAt;
    changedPixels(beforeSymbol, placed, centre, &symbolAt);
    QVERIFY(symbolAt.x() >= 0);
    xdo({"mousemove", QString::number(symbolAt.x()), QString::number(symbolAt.y())});
    xdo({"keydown", "shift"});
    xdo({"click", "1"});
    xdo({"keyup", "shift"});
    qulonglong reopened = 0;
    QTRY_VERIFY_WITH_TIMEOUT((reopened = materialWindow()) != 0, 5000);
    const QRect r = windowRect(reopened);
    screen(testtools::buildPath("tests/globe-tools-material-reopened.png"));
    QCOMPARE(fieldText(r.topLeft() + (titleField - m.topLeft())), title);

    QVERIFY(xdotest::endProgram(globe, window));
    QCOMPARE(errors->missingConnection(), QByteArray());
}

QTEST_MAIN(TestGlobeTools)
#include "tst_globetools.moc"
