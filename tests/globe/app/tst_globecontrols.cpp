// The controls tell what the globe shows: the main widget built in this process on a user's
// very first start (no settings, no "start.txt"), against our stand-in server. The main menu's
// centre-cross box agrees with the cross drawn in the middle of the view, and an own scene
// saved while the view was turned brings its heading, height and tilt to the compass ring,
// the zoom slider and the tilt slider as soon as it is loaded, before any move. The tilt
// slider dragged with the mouse tilts the view in place and leaves the controls drawn.
#include "../server/GlobeServerProcess.h"
#include "GlobeRunTools.h"
#include "InProcessGlobe.h"

#include "../../ScreenTools.h"
#include "../../TestFolders.h"
#include "app/CQGL_VeltmarZedore.h"
#include "dialogs/mainmenu/CQtTabDialog.h"
#include "engine/CG3D_Engine.h"
#include "glui/CG3DResourceButton.h"
#include "glui/CG3DResourceImage.h"
#include "glui/CG3DResourceList.h"
#include "glui/CQGL_TPX_Interface.h"
#include "glui/EG3Dcom.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QString kProgramDir = testtools::buildPath("Sphaerix");

// The cross is two red lines of 32 pixels; a few pixels of a reddish texture are not it.
const int kCrossPixels = 40;

// Pure red pixels in the 41 x 41 square around the middle of the view, where the cross stands.
int crossPixels(const QImage &frame)
{
    const QPoint middle(frame.width() / 2, frame.height() / 2);
    int n = 0;
    for (int dy = -20; dy <= 20; ++dy)
        for (int dx = -20; dx <= 20; ++dx) {
            const QColor c = frame.pixelColor(middle + QPoint(dx, dy));
            n += c.red() >= 200 && c.green() <= 60 && c.blue() <= 60 ? 1 : 0;
        }
    return n;
}

// a - b brought into -180..180.
double angleApart(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d > 180)
        d -= 360;
    if (d < -180)
        d += 360;
    return d;
}

} // namespace

class TestGlobeControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void crossBoxAgreesWithTheDrawnCross();
    void ownSceneBringsItsViewToTheControls();
    void tiltSliderKeepsTheViewAndTheControls_data();
    void tiltSliderKeepsTheViewAndTheControls();

private:
    // The compass ring's angle in degrees as it is drawn, the zoom and tilt sliders' values.
    double ringDegrees() const;
    float sliderValue(const char *name) const;
    // The main window as the X server shows it, the in-GL controls included.
    QImage shot() const;

    QTemporaryDir mHome;
    GlobeServerProcess mServer;
    CQGL_VeltmarZedore *mZedore = nullptr;
};

void TestGlobeControls::initTestCase()
{
    const QString error = globerun::startGlobeAlone(mServer, mHome.path(), kProgramDir, &mZedore,
        QStringList(), globerun::EViewSettings::FirstStart);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(mZedore->MainMenu());
}

void TestGlobeControls::cleanupTestCase()
{
    if (mZedore)
        mZedore->hide();
}

double TestGlobeControls::ringDegrees() const
{
    auto *ring
        = static_cast<CG3DResourceImage *>(EG3DcomResourceList()->SearchResource("ZedoreRing"));
    if (!ring || !ring->mRotation)
        return 0;
    return std::atan2(ring->mRotation[1], ring->mRotation[2]) * 180 / M_PI;
}

float TestGlobeControls::sliderValue(const char *name) const
{
    auto *slider = static_cast<CG3DResourceSlider *>(EG3DcomResourceList()->SearchResource(name));
    return slider ? slider->mValue : -1;
}

QImage TestGlobeControls::shot() const
{
    const QPoint corner = mZedore->mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, corner.x(), corner.y(), mZedore->width(), mZedore->height())
        .toImage();
}

// The first start switches the cross on, and the options tab's box says so; a click on the
// box takes the cross away and brings it back, box and picture together.
void TestGlobeControls::crossBoxAgreesWithTheDrawnCross()
{
    CQtTabDialog *menu = globerun::showMenuTab(mZedore, EMENUTAB_OPTIONS);
    QVERIFY(menu);
    auto *box = menu->findChild<QCheckBox *>("checkBoxCross");
    QVERIFY(box && box->isVisible());
    for (int click = 0; click < 3; ++click) {
        if (click > 0)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        const QImage frame = globerun::freshFrame(mZedore);
        QVERIFY(!frame.isNull());
        const int red = crossPixels(frame);
        QVERIFY2(box->isChecked() == (red >= kCrossPixels),
            qPrintable(QString("after %1 click(s) the box is %2 and the middle of the view has "
                               "%3 red pixels")
                           .arg(click)
                           .arg(box->isChecked() ? "ticked" : "not ticked")
                           .arg(red)));
        QCOMPARE(box->isChecked(), click != 1);
    }
}

// Saved turned to 245 degrees at 3,000 km and tilted by 30 degrees, reset to north at 9,000 km
// and loaded again from the own list: the ring, the zoom slider and the tilt slider stand as
// at the save as soon as the camera does.
void TestGlobeControls::ownSceneBringsItsViewToTheControls()
{
    CG3D_Engine *engine = mZedore->Engine();
    CQGL_TPX_Interface *ui = mZedore->Interface();
    // Where dragging the ring, the zoom slider and the tilt slider would leave camera and
    // controls.
    auto look = [&](double heading, double km, double tilt) {
        engine->mHeading = heading;
        engine->NormalizeHeading();
        ui->SetRingAngle(float(-engine->mHeading));
        engine->SetHeightKm(km);
        ui->UpdateZoomSlider();
        engine->mTilt = tilt;
        ui->SetTiltSlider(float(tilt));
        engine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    };
    look(245, 3000, 30);
    const double savedRing = ringDegrees();
    const float savedZoom = sliderValue("ZoomSlider"), savedTilt = sliderValue("KippSlider");
    QVERIFY2(std::abs(angleApart(savedRing, -245)) < 0.01, qPrintable(QString::number(savedRing)));

    CQtTabDialog *menu = globerun::showMenuTab(mZedore, EMENUTAB_SCENES);
    QVERIFY(menu);
    auto *table = menu->findChild<QTableWidget *>("sceneTable");
    auto *name = menu->findChild<QLineEdit *>("sceneNameEdit");
    auto *save = menu->findChild<QPushButton *>("szeneSpeichernButton");
    QVERIFY(table && name && save);
    name->clear();
    QTest::keyClicks(name, "Gedreht");
    QTest::mouseClick(save, Qt::LeftButton);
    // The stand-in answers the post with the own list, which the table then shows.
    int row = -1;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            row = -1;
            for (int r = 0; r < table->rowCount(); ++r)
                if (table->item(r, 0) && table->item(r, 0)->text() == "Gedreht")
                    row = r;
            return row >= 0;
        }(),
        15000);
    QVERIFY(menu->findChild<QRadioButton *>("eigeneSzenenButton")->isChecked());

    look(0, 9000, 0);
    QVERIFY(std::abs(angleApart(ringDegrees(), savedRing)) > 90);
    QVERIFY(sliderValue("ZoomSlider") != savedZoom && sliderValue("KippSlider") != savedTilt);

    const int loads = globerun::requestTargets(mServer, "command=LOAD").size();
    QVERIFY(globerun::clickSceneRow(mServer, table, row));
    QTRY_VERIFY_WITH_TIMEOUT(std::abs(angleApart(engine->mHeading, 245)) < 0.01
            && std::abs(engine->mHeightKm - 3000) < 1 && std::abs(engine->mTilt - 30) < 0.01,
        20000);
    // One click, one load: a second would put the scene back over what follows.
    QVERIFY(!globerun::freshFrame(mZedore).isNull());
    QCOMPARE(globerun::requestTargets(mServer, "command=LOAD").size(), loads + 1);
    // Nothing has moved since: the controls stand where the load put them.
    QVERIFY2(std::abs(angleApart(ringDegrees(), savedRing)) < 0.01,
        qPrintable(QString("the compass ring stands at %1 degrees for the heading %2, saved "
                           "at %3")
                       .arg(ringDegrees())
                       .arg(engine->mHeading)
                       .arg(savedRing)));
    QVERIFY2(std::abs(sliderValue("ZoomSlider") - savedZoom) < 1e-6,
        qPrintable(QString("the zoom slider stands at %1 for %2 km, saved at %3")
                       .arg(sliderValue("ZoomSlider"))
                       .arg(engine->mHeightKm)
                       .arg(savedZoom)));
    QVERIFY2(std::abs(sliderValue("KippSlider") - savedTilt) < 1e-6,
        qPrintable(QString("the tilt slider stands at %1 for %2 degrees, saved at %3")
                       .arg(sliderValue("KippSlider"))
                       .arg(engine->mTilt)
                       .arg(savedTilt)));
}

void TestGlobeControls::tiltSliderKeepsTheViewAndTheControls_data()
{
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("km");
    QTest::newRow("whole globe") << 10.0 << 30.0 << 12800.0;
    QTest::newRow("3,439 km over Duesseldorf") << 6.78 << 51.22 << 3439.0;
    QTest::newRow("795 km over Duesseldorf") << 6.78 << 51.22 << 795.0;
}

// The tilt slider's knob dragged with the mouse along its whole track and back: at every step
// the camera tilts within its limits and keeps its place, the compass and the panels stay
// drawn, and back at no tilt the window shows what it showed before the drag.
void TestGlobeControls::tiltSliderKeepsTheViewAndTheControls()
{
    QFETCH(double, lon);
    QFETCH(double, lat);
    QFETCH(double, km);
    CG3D_Engine *engine = mZedore->Engine();
    CQGL_TPX_Interface *ui = mZedore->Interface();
    if (CQtTabDialog *menu = mZedore->MainMenu())
        menu->hide();
    engine->GotoView(lon, lat, km, 0, 0);
    ui->ResetNorth();
    ui->UpdateZoomSlider();
    ui->SetTiltSlider(0);
    engine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    QVERIFY(globerun::waitForTownsSettled(mZedore));
    QVERIFY(!globerun::freshFrame(mZedore).isNull());
    const QRect window(QPoint(0, 0), mZedore->size());
    const QImage before = screentest::waitForStill(
        window.translated(mZedore->mapToGlobal(QPoint(0, 0))), 30000, 300, 20);
    QVERIFY(engine->mTownEngine.mLabels && !engine->mTownEngine.mLabels->empty());
    const double frontLon = engine->mFrontLong, frontLat = engine->mFrontLati;

    const double r = GlobalDevicePixelRatio();
    CG3DResChild *knob = EG3DcomResourceList()->SearchChild("KippSlider");
    auto *slider
        = static_cast<CG3DResourceSlider *>(EG3DcomResourceList()->SearchResource("KippSlider"));
    auto *ring
        = static_cast<CG3DResourceImage *>(EG3DcomResourceList()->SearchResource("ZedoreRing"));
    QVERIFY(knob && slider && ring);
    const QPoint grab(
        int((knob->mPos.x + knob->mWidth / 2) / r), int((knob->mPos.y + knob->mHeight / 2) / r));
    const QRect compass = QRect(QPoint(int(ring->mDrawn[0] / r), int(ring->mDrawn[1] / r)),
        QPoint(int(ring->mDrawn[2] / r), int(ring->mDrawn[3] / r)))
                              .normalized()
                              .intersected(window);
    QVERIFY2(compass.width() > 20 && compass.height() > 20,
        qPrintable(QString("compass at %1,%2 %3x%4")
                       .arg(compass.x())
                       .arg(compass.y())
                       .arg(compass.width())
                       .arg(compass.height())));
    // The bottom bar: buttons, read-outs and the search field.
    const QRect bar(0, window.height() - 30, window.width(), 30);
    auto finite = [](const double *m, int n) {
        return std::all_of(m, m + n, [](double v) { return std::isfinite(v); });
    };

    // The move warps the X pointer; the interface takes the press on what lies under the last
    // move it has seen, which on a busy machine may still be the earlier place.
    QTest::mouseMove(mZedore, grab);
    QTRY_COMPARE(QPoint(ui->mMouseX, ui->mMouseY), QPoint(int(grab.x() * r), int(grab.y() * r)));
    QTest::mousePress(mZedore, Qt::LeftButton, {}, grab);
    // A failed step still lets the knob go, so that the next row starts with the button up.
    struct SRelease
    {
        QWidget *mWidget;
        QPoint mAt;
        bool mDone = false;
        ~SRelease()
        {
            if (!mDone)
                QTest::mouseRelease(mWidget, Qt::LeftButton, {}, mAt);
        }
    } release {mZedore, grab + QPoint(-10, 0)};
    // Out along the track in steps of 6 pixels to past its end, then back to past its start.
    const int travel = int(slider->mRange / r) + 10;
    std::vector<int> steps;
    for (int x = 6; x < travel; x += 6)
        steps.push_back(x);
    steps.push_back(travel);
    steps.push_back(-10);
    for (size_t i = 0; i < steps.size(); ++i) {
        const int x = steps[i];
        const bool end = x == travel || x < 0;
        // The knob takes a move at its next layout, and the camera the value it has then: at
        // the ends a second move, a pixel further out (Qt drops a move to the same place),
        // brings the camera there.
        for (int n = 0; n < (end ? 2 : 1); ++n) {
            const QPoint to = grab + QPoint(x + (x < 0 ? -n : n), 0);
            QTest::mouseMove(mZedore, to);
            // Past the window's edge no move reaches it (the press is the test's, not the X
            // server's, so the pointer is not grabbed).
            if (window.contains(to))
                QTRY_COMPARE(ui->mMouseX, int(to.x() * r));
            QVERIFY(!globerun::freshFrame(mZedore).isNull());
        }
        const QString where = QString("knob moved by %1 px, slider %2, tilt %3")
                                  .arg(x)
                                  .arg(slider->mValue)
                                  .arg(engine->mTilt);
        QVERIFY2(engine->mTilt >= 0 && engine->mTilt <= 75, qPrintable(where));
        QVERIFY2(finite(engine->mModelViewMatrix, 16) && finite(engine->mProjectionMatrix, 16)
                && finite(engine->mTiltMatrix, 16),
            qPrintable(where));
        QVERIFY2(std::abs(engine->mFrontLong - frontLon) < 1e-6
                && std::abs(engine->mFrontLati - frontLat) < 1e-6,
            qPrintable(where
                + QString(": the view centre moved to %1, %2")
                      .arg(engine->mFrontLong)
                      .arg(engine->mFrontLati)));
        if (i % 4 == 3 || end) {
            const QImage now = shot();
            const int ringChanged = screentest::changedPixels(before, now, compass);
            const int barChanged = screentest::changedPixels(before, now, bar);
            // The ring's corners show the globe behind it, which the tilt moves.
            QVERIFY2(ringChanged * 2 < compass.width() * compass.height()
                    && barChanged * 10 < bar.width() * bar.height(),
                qPrintable(where
                    + QString(": %1 of %2 compass pixels and %3 of %4 pixels of the bottom bar "
                              "changed")
                          .arg(ringChanged)
                          .arg(compass.width() * compass.height())
                          .arg(barChanged)
                          .arg(bar.width() * bar.height())));
        }
        if (x == travel)
            QCOMPARE(engine->mTilt, 75.0);
        if (x < 0)
            QCOMPARE(engine->mTilt, 0.0);
    }
    QTest::mouseRelease(mZedore, Qt::LeftButton, {}, grab + QPoint(-10, 0));
    release.mDone = true;
    QCOMPARE(engine->mTilt, 0.0);
    QVERIFY(!globerun::freshFrame(mZedore).isNull());
    const QImage after = screentest::waitForStill(
        window.translated(mZedore->mapToGlobal(QPoint(0, 0))), 30000, 300, 20);
    const int changed = screentest::changedPixels(before, after, window);
    QVERIFY2(changed * 50 < window.width() * window.height(),
        qPrintable(QString("back at no tilt, %1 of %2 pixels differ from the view before the "
                           "drag")
                       .arg(changed)
                       .arg(window.width() * window.height())));
}

QTEST_MAIN(TestGlobeControls)
#include "tst_globecontrols.moc"
