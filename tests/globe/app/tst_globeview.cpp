// The view slots' zoom toggle on a real engine, the night view's time label and sun angle,
// and the night files checked at its first frame.
#include "GlTestContext.h"

#include "app/CQGL_VeltmarZedore.h"
#include "engine/CG3D_Engine.h"
#include "gl/CG3D_NightGlobe.h"
#include "util/CDataRect.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"

#include "../../TestTools.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Checks static helpers of CQGL_VeltmarZedore without opening the main widget: the height toggle,
// the night view's label and sun angle, the check of the night files, and reading and writing a
// picture of the globe. The toggle is driven by its second argument: 0 is a press, 1 a frame, 2 a
// stop. Its phase lives outside the engine passed in, so it outlasts each test's own engine, and
// the toggle tests end with a stop to leave the next one a resting toggle. The picture test draws
// into the shared GL context and reads its own drawing back.
class TestGlobeView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void zoomToggleOutAndBack();
    void zoomToggleAtTheLimit();
    void zoomToggleStoppedByTheWheel();
    void nightTimeLabel_data();
    void nightTimeLabel();
    void nightSunAngle_data();
    void nightSunAngle();
    void missingNightFileGivesOneBox();
    void savedPictureHasTheLogoInItsCorner();

private:
    // Steps the toggle until it rests; the number of frames.
    int runToggle(CG3D_Engine &engine);

    // Created once in initTestCase and shared by the tests; the picture test resizes it from 64x64
    // to 200x150.
    GlTestContext mGl;
};

void TestGlobeView::initTestCase()
{
    QVERIFY2(mGl.Create(64, 64), qPrintable(mGl.Error()));
}

// Plays the part of the frame loop. The cap of 1000 frames ends a flight that never rests, so the
// caller's check of the height or frame count fails instead of the test hanging.
int TestGlobeView::runToggle(CG3D_Engine &engine)
{
    int frames = 0;
    while (CQGL_VeltmarZedore::ZoomPhase() != 0 && frames < 1000) {
        CQGL_VeltmarZedore::ZoomToggle(&engine, 1);
        ++frames;
    }
    return frames;
}

void TestGlobeView::zoomToggleOutAndBack()
{
    CG3D_Engine engine;
    // Clears any phase left in the shared toggle state before the first press.
    CQGL_VeltmarZedore::ZoomToggle(&engine, 2);
    engine.SetHeightKm(300);
    CQGL_VeltmarZedore::ZoomToggle(&engine, 0);
    QCOMPARE(CQGL_VeltmarZedore::ZoomPhase(), 1);
    // A press while flying is ignored.
    CQGL_VeltmarZedore::ZoomToggle(&engine, 1);
    CQGL_VeltmarZedore::ZoomToggle(&engine, 0);
    QCOMPARE(CQGL_VeltmarZedore::ZoomPhase(), 1);
    QVERIFY(runToggle(engine) > 50); // by 1.05 a frame: 300 km * 1.05^77 is past 12800 km
    // The last step is cut to the limit: 76 steps give about 12232 km, and the 77th would give
    // about 12843 km.
    QCOMPARE(engine.mHeightKm, 12800.0);
    CQGL_VeltmarZedore::ZoomToggle(&engine, 0);
    QCOMPARE(CQGL_VeltmarZedore::ZoomPhase(), 2);
    runToggle(engine);
    // The way back ends on the height held at the first press, not merely near it, although the
    // steps are factors.
    QCOMPARE(engine.mHeightKm, 300.0);
    CQGL_VeltmarZedore::ZoomToggle(&engine, 0);
    QCOMPARE(CQGL_VeltmarZedore::ZoomPhase(), 1);
    CQGL_VeltmarZedore::ZoomToggle(&engine, 2);
}

void TestGlobeView::zoomToggleAtTheLimit()
{
    CG3D_Engine engine;
    engine.SetHeightKm(12800);
    CQGL_VeltmarZedore::ZoomToggle(&engine, 0);
    // Already at the limit, the press still starts a flight; its first frame finds the height
    // reached and rests, hence exactly one frame.
    QCOMPARE(runToggle(engine), 1);
    QCOMPARE(engine.mHeightKm, 12800.0);
    CQGL_VeltmarZedore::ZoomToggle(&engine, 2);
}

void TestGlobeView::zoomToggleStoppedByTheWheel()
{
    CG3D_Engine engine;
    engine.SetHeightKm(1000);
    CQGL_VeltmarZedore::ZoomToggle(&engine, 0);
    for (int i = 0; i < 5; ++i)
        CQGL_VeltmarZedore::ZoomToggle(&engine, 1);
    // Five frames from 1000 km give 1000 * 1.05^5, about 1276.28 km, well short of the limit, so
    // the flight is still under way when it is stopped.
    const double reached = engine.mHeightKm;
    QVERIFY(qAbs(reached - 1000 * std::pow(1.05, 5)) < 1e-6);
    CQGL_VeltmarZedore::ZoomToggle(&engine, 2);
    // A frame after the stop must leave the height alone, or the view would go on flying against
    // the user's wheel.
    CQGL_VeltmarZedore::ZoomToggle(&engine, 1);
    QCOMPARE(engine.mHeightKm, reached);
    // The zoomed-out flag went with the stop: the next press flies out again.
    CQGL_VeltmarZedore::ZoomToggle(&engine, 0);
    QCOMPARE(CQGL_VeltmarZedore::ZoomPhase(), 1);
    CQGL_VeltmarZedore::ZoomToggle(&engine, 2);
}

void TestGlobeView::nightTimeLabel_data()
{
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QString>("label");
    // Noon under the sun (75 W), an hour later every 15 degrees eastwards.
    QTest::newRow("-75 noon") << -75.0 << "12:00";
    // The hour is 12 + (longitude + 75) / 15, here 12 + 5 = 17.
    QTest::newRow("0") << 0.0 << "17:00";
    QTest::newRow("90") << 90.0 << "23:00";
    QTest::newRow("-90") << -90.0 << "11:00";
    // 12 + 255 / 15 = 29, which wraps to 5; -180 is the same meridian and reaches 5 directly as 12
    // - 7.
    QTest::newRow("180") << 180.0 << "05:00";
    QTest::newRow("-180") << -180.0 << "05:00";
    // 12 + 180 / 15 is exactly 24 and is not wrapped to 00:00; only hours beyond it are.
    QTest::newRow("105 stays 24") << 105.0 << "24:00";
    QTest::newRow("7.5") << 7.5 << "17:30";
}

void TestGlobeView::nightTimeLabel()
{
    QFETCH(double, longitude);
    QFETCH(QString, label);
    QCOMPARE(QString::fromStdString(CQGL_VeltmarZedore::NightTimeText(longitude)), label);
}

// The angle falls from 0 to -46.88 at the middle value and rises back symmetrically, with half of
// that, -23.44, at the quarters. These five points fit a straight course as well as a cosine, so
// the table does not settle the values between them.
void TestGlobeView::nightSunAngle_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<double>("angle");
    QTest::newRow("0") << 0 << 0.0;
    QTest::newRow("25") << 25 << -23.44;
    QTest::newRow("50") << 50 << -46.88;
    QTest::newRow("75") << 75 << -23.44;
    QTest::newRow("100") << 100 << 0.0;
}

void TestGlobeView::nightSunAngle()
{
    QFETCH(int, value);
    QFETCH(double, angle);
    QVERIFY2(qAbs(CQGL_VeltmarZedore::NightSunAngle(value) - angle) < 1e-4,
        qPrintable(QString::number(CQGL_VeltmarZedore::NightSunAngle(value))));
}

void TestGlobeView::missingNightFileGivesOneBox()
{
    QTemporaryDir dir;
    const QString day = dir.filePath("day.jpg"), night = dir.filePath("night.jpg");
    for (const QString &path : {day, night})
        QCOMPARE(testtools::runTool("convert", {"-size", "40x20", "xc:gray", path}).exitCode, 0);
    // The fragment file's path is made but the file is never written: it is the one missing file.
    const QString vert = dir.filePath("night.vert"), frag = dir.filePath("night.frag");
    QVERIFY(testtools::writeFile(vert, "void main() { gl_Position = ftransform(); }\n"));
    QStringList boxes;
    SetMessageBoxHandler([&](const SMessageBoxRequest &r) {
        boxes << r.mText;
        return 0;
    });
    // Keeps the converted bytes alive, since the pointers in files refer into them until the call
    // below returns. The order is day picture, night picture, vertex file, fragment file.
    const QByteArray paths[4]
        = {day.toLocal8Bit(), night.toLocal8Bit(), vert.toLocal8Bit(), frag.toLocal8Bit()};
    const char *files[4]
        = {paths[0].constData(), paths[1].constData(), paths[2].constData(), paths[3].constData()};
    CG3D_NightGlobe globe;
    QVERIFY(!CQGL_VeltmarZedore::PrepareNightGlobe(&globe, files));
    // Comparing the whole list proves both that the missing file is named and that the three
    // present ones raise no box.
    QCOMPARE(boxes, QStringList {"Datei nicht gefunden:" + frag});
    // The handler refers to the local list, so no later message box may reach it.
    SetMessageBoxHandler(nullptr);
}

// The picture as saved: window size cut to multiples of 16, the panel left out, rows top first,
// the logo 8 pixels from the lower right corner; the PNG passes pngcheck.
void TestGlobeView::savedPictureHasTheLogoInItsCorner()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("daten"));
    QCOMPARE(testtools::runTool("convert",
                 {"-size", "20x10", "xc:red", "PNG24:" + dir.filePath("daten/printlogo.png")})
                 .exitCode,
        0);
    const QString old = QDir::currentPath();
    // The logo is found as daten/printlogo.png below the working directory, so the test moves to
    // the folder holding its own red 20x10 logo.
    QDir::setCurrent(dir.path());
    QVERIFY(mGl.Resize(200, 150));
    GlobalSetDevicePixelRatio(1);
    GlobalSetWindowSize(200, 150);
    // Blue, a green band just below the panel (the picture's top after the flip) and a
    // magenta panel that must not show.
    mGl.Ortho(0, 0, 1);
    // glClear respects the scissor box, which lets plain clears paint bands. GL counts rows from
    // the bottom: green fills rows 112 to 127, magenta 128 to 149.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 112, 200, 16);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(0, 128, 200, 22);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    CDataRect picture;
    QVERIFY(CQGL_VeltmarZedore::ReadGlobePicture(&picture, 16));
    const QString path = dir.filePath("globe.png");
    QVERIFY(CQGL_VeltmarZedore::WriteGlobePicture(&picture, path));
    // The pixels stay allocated after writing; the caller gives them back.
    picture.FreePixels();
    QDir::setCurrent(old);
    const testtools::SToolResult check = testtools::runTool("pngcheck", {path});
    QVERIFY2(check.exitCode == 0, check.out.constData());
    // Reads one pixel of the saved file as hex text; the cut to six digits drops an alpha value if
    // one is printed.
    auto pixel = [&](int x, int y) {
        return testtools::runTool("convert",
            {path + QString("[1x1+%1+%2]").arg(x).arg(y), "-format", "%[hex:p]", "info:"})
            .out.trimmed()
            .left(6);
    };
    // The width 200 is cut to 12 * 16 = 192; the 128 rows are those below the magenta panel.
    QCOMPARE(testtools::runTool("identify", {"-format", "%wx%h", path}).out, QByteArray("192x128"));
    // With 8 pixels of margin the 20x10 logo covers x 164 to 183 and y 110 to 119. This is its
    // last pixel, the next check is the one just right of it, and the third is its first pixel at
    // (164, 110).
    QCOMPARE(pixel(192 - 9, 128 - 9), QByteArray("FF0000"));
    QCOMPARE(pixel(192 - 8, 128 - 9), QByteArray("0000FF"));
    QCOMPARE(pixel(192 - 28, 128 - 18), QByteArray("FF0000"));
    // Rows 0 and 15 are the ends of the green band. Unflipped rows would show blue here, and a
    // panel left in would show magenta.
    QCOMPARE(pixel(10, 0), QByteArray("00FF00"));
    QCOMPARE(pixel(10, 15), QByteArray("00FF00"));
    QCOMPARE(pixel(10, 100), QByteArray("0000FF"));
}

QTEST_MAIN(TestGlobeView)
#include "tst_globeview.moc"
