// The engine's camera arithmetic without its start-up data: moving and turning the view,
// heights, fog and clip planes, the detail level and what is on screen.
#include "EngineFixture.h"

#include "../../TestTools.h"
#include "util/GlobalValues.h"

#include <climits>
#include <cmath>

using testtools::runPython;

namespace {

// Angle in degrees of a rotation about x (or z) kept in a camera matrix.
double angleAboutX(const CGL_MatObject<double> &m)
{
    // A rotation about x has its cosine at (1, 1) and its sine at (2, 1). atan2 of the two keeps
    // the sign, so a turn of -0.005 degrees reads as -0.005. The result is the angle only while
    // the matrix holds no other rotation.
    return std::atan2(m.At(2, 1), m.At(1, 1)) * 180 / M_PI;
}
// The same reading for a turn about z, with the cosine at (0, 0) and the sine at (1, 0).
double angleAboutZ(const CGL_MatObject<double> &m)
{
    return std::atan2(m.At(1, 0), m.At(0, 0)) * 180 / M_PI;
}

} // namespace

// Slots write the engine's angles, height or level directly, call one operation and compare the
// fields it leaves. Window size, pixel ratio, panel height, spin speed and OpenGL fog are not part
// of an engine, so the slots that change them put them back for those that follow.
class TestEngineCamera : public EngineFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { startEngine(); }

    void init() { mCaught.Clear(); }

    void moveView_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<double>("wantLat");
        QTest::addColumn<double>("wantLon");
        // Half of a movement is applied: 84 + 6 / 2 is 87, which is cut to 85. With 20 the sum is
        // 94, beyond the pole, and the view must stop at 85 on the near side instead of coming
        // down on the far one.
        QTest::newRow("up to the limit") << 84.0 << 0.0 << 0.0 << 6.0 << 85.0 << 0.0;
        QTest::newRow("past the pole, stopped at the limit")
            << 84.0 << 0.0 << 0.0 << 20.0 << 85.0 << 0.0;
        QTest::newRow("past the other pole") << -84.0 << 0.0 << 0.0 << -20.0 << -85.0 << 0.0;
        // 179 + 6 / 2 is 182, which folds to -178 so that the longitude stays within half a turn.
        QTest::newRow("across the date line") << 0.0 << 179.0 << 6.0 << 0.0 << 0.0 << -178.0;
        QTest::newRow("across the date line westwards")
            << 0.0 << -179.0 << -6.0 << 0.0 << 0.0 << 178.0;
    }
    void moveView()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(double, wantLat);
        QFETCH(double, wantLon);
        const auto e = engine();
        e->mLatAngle = lat;
        e->mLonAngle = lon;
        e->MoveView(dx, dy, 2, false);
        QVERIFY(std::abs(e->mLatAngle - wantLat) < 1e-9);
        QVERIFY(std::abs(e->mLonAngle - wantLon) < 1e-9);
        QCOMPARE(e->mHeading, 2.0);
        // The latitude in front of the viewer has the opposite sign of the turning angle, and
        // MoveView() keeps both in step.
        QCOMPARE(e->mFrontLati, -e->mLatAngle);
        // The step is remembered as half of dy even where the limit cut the movement. In the row
        // with dy 20 it is 10, although the view moved by one degree.
        QVERIFY(std::abs(e->mLastLatStep - dy / 2) < 1e-9);
    }

    // A replay file (or a scene) may stand the view on a pole or any number of turns away; the
    // next drag must fold the angles back instead of looping for ever.
    void dragFromAReplayFileFarOff_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::newRow("on the pole") << 90.0 << 0.0;
        // At this size a double no longer changes when 360 is subtracted or added, so folding by
        // repeated steps would not end.
        QTest::newRow("turns away") << 1e30 << -1e30;
    }
    void dragFromAReplayFileFarOff()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        const QString path = mDir.filePath("faroff.g3dreplay");
        // 17 significant digits are enough to carry a double through text and back without loss,
        // so the engine receives the very values of the row.
        QCOMPARE(runPython(kReplayTool,
                     {"write", path, QString::number(lat, 'g', 17), QString::number(lon, 'g', 17),
                         "0", "0", "5000"})
                     .exitCode,
            0);
        const auto e = engine();
        QCOMPARE(e->LoadReplay(path.toLocal8Bit().constData()), 0);
        QVERIFY(e->StartReplay());
        // The index is optional: a null pointer is accepted when the caller does not need the step
        // number.
        QVERIFY(e->PlayReplayStep(nullptr));
        e->MoveView(10, 4, 0, false);
        QVERIFY2(std::abs(e->mLatAngle) <= 85, qPrintable(QString::number(e->mLatAngle)));
        QVERIFY2(std::abs(e->mLonAngle) <= 180, qPrintable(QString::number(e->mLonAngle)));
    }

    void normalizeHeading_data()
    {
        QTest::addColumn<double>("heading");
        QTest::addColumn<double>("want");
        QTest::newRow("negative") << -30.0 << 330.0;
        QTest::newRow("two turns and five") << 725.0 << 5.0;
        // The upper end belongs to the range: 720 - 360 is 360 and stays there, while -360 + 360
        // gives 0. Code that compares headings must expect both 0 and 360 for the same direction.
        QTest::newRow("two turns stay 360") << 720.0 << 360.0;
        QTest::newRow("zero") << 0.0 << 0.0;
        QTest::newRow("a whole turn back") << -360.0 << 0.0;
    }
    void normalizeHeading()
    {
        QFETCH(double, heading);
        QFETCH(double, want);
        const auto e = engine();
        e->mHeading = heading;
        e->NormalizeHeading();
        QCOMPARE(e->mHeading, want);
    }

    // A replay file (or a scene) may carry any heading; the ring's turn, which normalises it
    // after playing, must bring it back into the circle instead of looping for ever.
    void headingOfAReplayFileComesBackIntoTheCircle_data()
    {
        // The heading is text because it is handed to the script as it stands, including the word
        // for infinity.
        QTest::addColumn<QString>("heading");
        QTest::newRow("far beyond") << "1e30";
        QTest::newRow("far below") << "-1e300";
        // Infinity minus 360 is still infinity. No number of turns brings it back, so it needs a
        // case of its own to end up between 0 and 360.
        QTest::newRow("infinite") << "inf";
    }
    void headingOfAReplayFileComesBackIntoTheCircle()
    {
        QFETCH(QString, heading);
        const QString path = mDir.filePath("heading.g3dreplay");
        QCOMPARE(runPython(kReplayTool, {"write", path, "1", "2", heading, "4", "5"}).exitCode, 0);
        const auto e = engine();
        QCOMPARE(e->LoadReplay(path.toLocal8Bit().constData()), 0);
        QVERIFY(e->StartReplay());
        QVERIFY(e->PlayReplayStep(nullptr));
        e->NormalizeHeading();
        QVERIFY2(e->mHeading >= 0 && e->mHeading <= 360, qPrintable(QString::number(e->mHeading)));
    }

    // Satellite (1) allows 0.5 km, the other two landscapes 5 km, and the ground height is added:
    // 5 + 1.25 = 6.25. Over the satellite landscape the region flag is true near 10 degrees east
    // or when flag 49 or 50 is set. A 0 in the flag column means that no extra flag is set.
    void minHeight_data()
    {
        QTest::addColumn<int>("landscape");
        QTest::addColumn<double>("lon");
        QTest::addColumn<int>("flag");
        QTest::addColumn<double>("ground");
        QTest::addColumn<double>("want");
        QTest::addColumn<bool>("inRegion");
        QTest::newRow("satellite over the detail region") << 1 << 10.0 << 0 << 0.0 << 0.5 << true;
        QTest::newRow("satellite elsewhere") << 1 << 30.0 << 0 << 0.0 << 0.5 << false;
        QTest::newRow("satellite with street map") << 1 << 30.0 << 49 << 0.0 << 0.5 << true;
        QTest::newRow("satellite with overlay") << 1 << 30.0 << 50 << 0.0 << 0.5 << true;
        QTest::newRow("physical") << 0 << 10.0 << 0 << 0.0 << 5.0 << false;
        QTest::newRow("physical variant") << 2 << 10.0 << 0 << 0.0 << 5.0 << false;
        QTest::newRow("with ground height") << 0 << 10.0 << 0 << 1.25 << 6.25 << false;
    }
    void minHeight()
    {
        QFETCH(int, landscape);
        QFETCH(double, lon);
        QFETCH(int, flag);
        QFETCH(double, ground);
        QFETCH(double, want);
        QFETCH(bool, inRegion);
        const auto e = engine();
        e->mLandscape = landscape;
        // Starts as the opposite of the expected value, so the check passes only if GetMinHeight()
        // really wrote it. The call is thus more than a query.
        e->mInDetailRegion = !inRegion;
        lookAt(*e, lon, 50);
        if (flag)
            e->SetEngineFlag(flag, true);
        e->SetGroundHeightKm(ground);
        QCOMPARE(e->GetMinHeight(), want);
        QCOMPARE(e->mInDetailRegion, inRegion);
        e->SetGroundHeightKm(0);
    }

    void minHeightOfTheNightGlobe()
    {
        const auto e = engine();
        e->mInDetailRegion = true;
        // Flag 47 overrides the landscape: the minimum is 5000 km, both returned and stored in
        // mMinHeightKm. The region flag is left as it was, unlike in minHeight().
        e->SetEngineFlag(47, true);
        QCOMPARE(e->GetMinHeight(), 5000.0);
        QCOMPARE(e->mMinHeightKm, 5000.0f);
        QVERIFY(e->mInDetailRegion);
    }

    // The viewport counts y from the bottom, so y is scaled and taken from the height: 1000 - 5 *
    // 2 = 990. With 1.5 the results are 4.5 and 995.5, cut to 4 and 995; the cut comes after the
    // subtraction, or y would be 996.
    void windowToViewport_data()
    {
        QTest::addColumn<float>("scale");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("vx");
        QTest::addColumn<int>("vy");
        QTest::newRow("top edge") << 1.0f << 10 << 0 << 10 << 1000;
        QTest::newRow("scaled") << 2.0f << 10 << 5 << 20 << 990;
        QTest::newRow("truncated") << 1.5f << 3 << 3 << 4 << 995;
    }
    void windowToViewport()
    {
        QFETCH(float, scale);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, vx);
        QFETCH(int, vy);
        GlobalSetWindowSize(1000, 1000);
        GlobalSetDevicePixelRatio(scale);
        int ox = -1, oy = -1;
        QVERIFY(WindowToViewport(x, y, &ox, &oy));
        // Pixel ratio and window size are program-wide. They return to 1 and 64 x 64 before the
        // results are compared, so a wrong result does not carry the large window into other
        // slots.
        GlobalSetDevicePixelRatio(1);
        GlobalSetWindowSize(64, 64);
        QCOMPARE(ox, vx);
        QCOMPARE(oy, vy);
    }

    // The spin speed is program-wide, so one function walks the whole sequence from rest.
    void spinSteps()
    {
        const auto e = engine();
        // The speeds and angles below are those of level 0. The first step sets the speed to
        // -0.005 and the second to -0.01, so the angle runs from -0.005 to -0.015.
        e->mLevel = 0;
        QCOMPARE(e->SpinStep(true, false), 0);
        QCOMPARE(e->mRedrawCount, 100);
        QVERIFY(std::abs(angleAboutX(e->mCamera.mMatrix) - -0.005) < 1e-6);
        QCOMPARE(e->SpinStep(true, false), 100);
        QVERIFY(std::abs(angleAboutX(e->mCamera.mMatrix) - -0.015) < 1e-6); // speed -0.01
        // Braking: -0.01 + 0.02 would pass 0, so the speed stops at 0 and pauses 30 steps.
        e->SpinStep(false, true);
        QVERIFY(std::abs(angleAboutX(e->mCamera.mMatrix) - -0.015) < 1e-6);
        // During the 30 steps of pause the angle stays at -0.015. Not until the next step does the
        // globe start to turn the other way.
        for (int i = 0; i < 30; ++i)
            e->SpinStep(false, true);
        QVERIFY(std::abs(angleAboutX(e->mCamera.mMatrix) - -0.015) < 1e-6);
        e->SpinStep(false, true);
        QVERIFY(std::abs(angleAboutX(e->mCamera.mMatrix) - -0.010) < 1e-6); // speed 0.005
        e->SpinStep(false, false); // keeps turning at the same speed
        QVERIFY(std::abs(angleAboutX(e->mCamera.mMatrix) - -0.005) < 1e-6);
        // Back to rest for whoever comes next.
        e->SpinStep(true, false);
        QVERIFY(std::abs(angleAboutX(e->mCamera.mMatrix) - -0.005) < 1e-6);
    }

    void turnByMouse()
    {
        const auto e = engine();
        e->TurnByMouse(0, 0);
        QCOMPARE(angleAboutZ(e->mCamera.mMatrix), 0.0);
        QCOMPARE(e->mTilt, 0.0);
        // Sideways movement turns the matrix about z, here 15 pixels for -2 degrees, and leaves
        // the tilt alone. Vertical movement changes mTilt instead, 20 pixels for -2 degrees.
        e->TurnByMouse(15, 0);
        QVERIFY(std::abs(angleAboutZ(e->mCamera.mMatrix) - -2.0) < 1e-9);
        QCOMPARE(e->mTilt, 0.0);
        e->TurnByMouse(0, 20);
        QVERIFY(std::abs(e->mTilt - -2.0) < 1e-5); // not clamped here
        // The allowed tilt runs from 0 to 80, so -2 becomes 0 and 95 becomes 80. TurnByMouse()
        // does not apply it, which leaves the call to whoever turns the view.
        e->ClampTilt();
        QCOMPARE(e->mTilt, 0.0);
        e->mTilt = 95;
        e->ClampTilt();
        QCOMPARE(e->mTilt, 80.0);
    }

    void fogByHeight_data()
    {
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("tilt");
        QTest::addColumn<bool>("on");
        QTest::addColumn<float>("start");
        QTest::addColumn<float>("end");
        QTest::addColumn<float>("density");
        // Between the first two rows the start grows with the square of the height: 0.0004 * 3.5 *
        // 3.5 = 0.0049. The end is ten times the start, and the density halves.
        QTest::newRow("low") << 100.0 << 35.0 << true << 0.0004f << 0.004f << 0.25f;
        QTest::newRow("fading") << 350.0 << 35.0 << true << 0.0049f << 0.049f << 0.125f;
        // At this height fog is switched off and its parameters are not written, so the preset 7,
        // 8 and 0.5 remain.
        QTest::newRow("high") << 500.0 << 35.0 << false << 7.0f << 8.0f << 0.5f;
        QTest::newRow("no tilt keeps the state") << 100.0 << 0.0 << true << 7.0f << 8.0f << 0.5f;
    }
    void fogByHeight()
    {
        QFETCH(double, height);
        QFETCH(double, tilt);
        QFETCH(bool, on);
        QFETCH(float, start);
        QFETCH(float, end);
        QFETCH(float, density);
        const auto e = engine();
        // Fog starts switched on with values SetFogByHeight() would not produce in these rows.
        // What still reads 7, 8 and 0.5 afterwards was left untouched.
        glEnable(GL_FOG);
        glFogf(GL_FOG_START, 7);
        glFogf(GL_FOG_END, 8);
        glFogf(GL_FOG_DENSITY, 0.5f);
        e->mHeightKm = height;
        e->mTilt = tilt;
        e->SetFogByHeight();
        float s = 0, en = 0, d = 0;
        glGetFloatv(GL_FOG_START, &s);
        glGetFloatv(GL_FOG_END, &en);
        glGetFloatv(GL_FOG_DENSITY, &d);
        QCOMPARE(bool(glIsEnabled(GL_FOG)), on);
        QVERIFY2(std::abs(s - start) < 1e-6f, qPrintable(QString::number(s)));
        QVERIFY(std::abs(en - end) < 1e-5f);
        QVERIFY(std::abs(d - density) < 1e-6f);
        // OpenGL state belongs to the context and not to the engine, so fog must be off again for
        // the next slot.
        glDisable(GL_FOG);
    }

    void clipPlanesForLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("nearPlane");
        QTest::addColumn<double>("farPlane");
        QTest::newRow("0") << 0 << 0.05 << 100.0;
        QTest::newRow("negative") << -2 << 0.05 << 100.0;
        // One division by 1.8 per level: 0.05 / 1.8 = 0.0277778 and 100 / 1.8 = 55.5556, then once
        // more for level 2. A negative level counts as 0.
        QTest::newRow("1") << 1 << 0.0277778 << 55.5556;
        QTest::newRow("2") << 2 << 0.0154321 << 30.8642;
    }
    void clipPlanesForLevel()
    {
        QFETCH(int, level);
        QFETCH(double, nearPlane);
        QFETCH(double, farPlane);
        const auto e = engine();
        e->SetClipPlanesForLevel(level);
        QVERIFY(std::abs(e->mNearPlane - nearPlane) < 1e-6);
        QVERIFY(std::abs(e->mFarPlane - farPlane) < 1e-3);
    }

    void dragAngle_data()
    {
        QTest::addColumn<int>("x1");
        QTest::addColumn<int>("y1");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<float>("angle");
        // Movement has to exceed 10 pixels. At exactly 10 the call returns false and does not
        // write the angle, so the preset 123 is still there.
        QTest::newRow("exactly 10") << 10 << 0 << false << 123.0f;
        // The angle is measured from the positive y direction towards positive x: (0, 11) is 0,
        // (11, 0) is 90, (-11, 0) is -90 and (0, -11) is 180.
        QTest::newRow("straight") << 0 << 11 << true << 0.0f;
        QTest::newRow("straight the other way") << 0 << -11 << true << 180.0f;
        QTest::newRow("sideways") << 11 << 0 << true << 90.0f;
        QTest::newRow("other side") << -11 << 0 << true << -90.0f;
    }
    void dragAngle()
    {
        QFETCH(int, x1);
        QFETCH(int, y1);
        QFETCH(bool, moved);
        QFETCH(float, angle);
        float got = 123;
        // From the start point (0, 0) to the point given.
        QCOMPARE(GetDragAngle(x1, y1, 0, 0, &got), moved);
        QVERIFY(std::abs(got - angle) < 1e-4f);
    }

    void centrePosition_data()
    {
        QTest::addColumn<double>("lonAngle");
        QTest::addColumn<double>("latAngle");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("lat");
        QTest::newRow("start") << 0.0 << 0.0 << -90.0 << 0.0;
        // The longitude in front is -90 minus the angle: -90 - 300 = -390, which folds to -30. The
        // latitude is the negated angle: 100 in the next row, which shifts by 180 to -80.
        QTest::newRow("wrapped longitude") << 300.0 << 0.0 << -30.0 << 0.0;
        QTest::newRow("shifted latitude") << 0.0 << -100.0 << -90.0 << -80.0;
    }
    void centrePosition()
    {
        QFETCH(double, lonAngle);
        QFETCH(double, latAngle);
        QFETCH(double, lon);
        QFETCH(double, lat);
        const auto e = engine();
        e->mLonAngle = lonAngle;
        e->mLatAngle = latAngle;
        e->mLevel = 0;
        int segment[2] = {-1, -1};
        e->CalcCenterPosition(segment);
        QCOMPARE(e->mFrontLong, lon);
        QCOMPARE(e->mFrontLati, lat);
        int xs = 0, ys = 0;
        // The expected segment comes from LonLatToSegment() with the same level 0, so the slot
        // checks that the two agree and not a fixed grid number.
        LonLatToSegment(0, float(lon), float(lat), &xs, &ys);
        QCOMPARE(segment[0], xs);
        QCOMPARE(segment[1], ys);
    }

    void tiltRamp()
    {
        const auto e = engine();
        // One key is there beforehand. The final size of 5 includes it, and its value 9 must
        // survive, which shows that FillTiltRamp() adds missing keys without replacing present
        // ones.
        std::map<float, float> ramp {{1600, 9}};
        e->mTilt = 30;
        e->FillTiltRamp(&ramp);
        QCOMPARE(int(ramp.size()), 5);
        QCOMPARE(ramp.at(1600), 9.0f); // a key already there keeps its value
        QCOMPARE(ramp.at(0), -1.03f);
        // Since present keys keep their values, the map has to be emptied before it is filled for
        // another tilt; otherwise the numbers for 30 degrees would remain.
        ramp.clear();
        e->mTilt = 50;
        e->FillTiltRamp(&ramp);
        QCOMPARE(ramp.at(3200), -0.0400001f);
        e->mTilt = 80;
        ramp.clear();
        e->FillTiltRamp(&ramp);
        QCOMPARE(ramp.at(6400), 0.5f);
    }

    void detailLevel_data()
    {
        QTest::addColumn<int>("landscape");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("level");
        QTest::newRow("full height") << 1 << 12800.0 << 0;
        QTest::newRow("5000 km") << 1 << 5000.0 << 1;
        QTest::newRow("100 km, above the 92 km step") << 1 << 100.0 << 6;
        QTest::newRow("50 km") << 1 << 50.0 << 7;
        QTest::newRow("600 m, finest") << 1 << 0.6 << 14;
        QTest::newRow("physical stops at 7") << 0 << 10.0 << 7;
    }
    void detailLevel()
    {
        QFETCH(int, landscape);
        QFETCH(double, height);
        QFETCH(int, level);
        const auto e = engine();
        e->mLandscape = landscape;
        // mMaxLevel is one more than the highest level that can be reached: 15 allows 14 and 8
        // allows 7, the numbers in the last two rows.
        e->mMaxLevel = landscape == 1 ? 15 : 8;
        e->mMinHeightKm = 0.5f;
        e->SetHeightKm(height);
        QCOMPARE(e->mLevel, level);
        // SetHeightKm() has already brought the level up to date, so a further update finds no
        // change and answers false.
        QCOMPARE(e->UpdateLevel(), false);
        // The planes are divided once per level and rounded to float each time. The expected
        // values follow the same steps so that they gather the same rounding up to level 14.
        float n = 0.05f, f = 100.0f;
        for (int i = 0; i < level; ++i) {
            n = float(double(n) / 1.8);
            f = float(double(f) / 1.8);
        }
        QCOMPARE(e->mNearPlane, n);
        QCOMPARE(e->mFarPlane, f);
    }

    void heightLimits()
    {
        const auto e = engine();
        e->mMinHeightKm = 0.5f;
        e->SetHeightKm(20000);
        QCOMPARE(e->mHeightKm, 12800.0);
        // The offset is height / 255.12 - 35. At 12800 km this is about 50.17 - 35 = 15.17, and at
        // the lower limit of 0.5 km it is just above -35.
        QVERIFY(std::abs(e->mViewOffset[2] - (12800 / 255.12 - 35)) < 1e-9);
        e->SetHeightKm(0.1);
        QCOMPARE(e->mHeightKm, 0.5);
        e->UpdateViewOffset();
        QVERIFY(std::abs(e->mViewOffset[2] - (0.5 / 255.12 - 35)) < 1e-9);
    }

    void pendingViewOffset()
    {
        const auto e = engine();
        // Writing the field directly leaves offset and level as they were. Flag 1 marks the
        // recalculation as due; without it the call does nothing, and with it the call updates
        // both and clears the flag.
        e->mHeightKm = 1000;
        e->ApplyPendingViewOffset();
        QCOMPARE(e->mViewOffset[2], 0.0); // nothing pending
        e->SetEngineFlag(1, true);
        e->ApplyPendingViewOffset();
        QVERIFY(std::abs(e->mViewOffset[2] - (1000 / 255.12 - 60 + 25)) < 1e-9);
        QCOMPARE(e->mLevel, 3);
        QVERIFY(!e->GetEngineFlag(1));
    }

    void viewStateSlot()
    {
        const auto e = engine();
        // The saved state covers the eye as well as the point looked at. Both are moved
        // afterwards, so a restore of one alone would be noticed.
        e->PushViewState();
        e->MoveEye(1, 0, 0);
        e->MoveTarget(0, 2, 0);
        QCOMPARE(e->mCamera.mEye.x, 1.0);
        QCOMPARE(e->mCamera.mCentre.y, 2.0);
        e->PopViewState();
        QCOMPARE(e->mCamera.mEye.x, 0.0);
        QCOMPARE(e->mCamera.mEye.z, -60.0);
        QCOMPARE(e->mCamera.mCentre.y, 0.0);
    }

    void landscapeSwitch()
    {
        const auto e = engine();
        // Set directly to 1 km, which is allowed over satellite but below the physical minimum of
        // 5 + 0.25 km. The switch must therefore lift the view to 5.25 km.
        e->mHeightKm = 1;
        e->SetGroundHeightKm(0.25);
        e->SetZedoreTexture(ELANDSCAPE_SATELLITE); // already satellite: nothing
        QCOMPARE(e->mHeightKm, 1.0);
        QVERIFY(!e->GetEngineFlag(1));
        e->SetZedoreTexture(ELANDSCAPE_PHYSICAL);
        // The ground height can go back to 0 here because the switch has already stored the lifted
        // height.
        e->SetGroundHeightKm(0);
        QCOMPARE(e->mLandscape, 0);
        QCOMPARE(e->mMaxLevel, 8);
        QCOMPARE(e->mBaseTileKind, 1);
        QCOMPARE(e->mHeightKm, 5.25);
        // The switch leaves its follow-up work as flags. Flag 1 is the one
        // ApplyPendingViewOffset() waits for, and flag 8 is cleared by ProcessPendingUpdates().
        for (int flag : {1, 2, 4, 8})
            QVERIFY(e->GetEngineFlag(flag));
        QCOMPARE(e->mRedrawCount, 10);
        e->SetZedoreTexture(ELANDSCAPE_SATELLITE);
        QCOMPARE(e->mMaxLevel, 15);
        QCOMPARE(e->mBaseTileKind, 0);
        QCOMPARE(e->mHeightKm, 5.25); // above the minimum already
    }

    void pendingUpdates()
    {
        const auto e = engine();
        e->SetEngineFlag(6, true);
        e->SetEngineFlag(8, true);
        // Both flags are requests: handling them must clear them, or the same work would be due
        // again at the next call.
        e->ProcessPendingUpdates();
        QVERIFY(!e->GetEngineFlag(6));
        QVERIFY(!e->GetEngineFlag(8));
    }

    // Projection with plain matrices: window = 50 + 50 x in a 100 x 100 viewport.
    void patchOnScreen()
    {
        const auto e = engine();
        const int viewport[4] = {0, 0, 100, 100};
        std::copy(viewport, viewport + 4, e->mViewport);
        using P = CVector3<double>;
        // The order of the first two points matters as well as their place: the second must not
        // lie to the right of the first, so (50, 75) is refused and (75, 50) accepted. In the row
        // with three points the order is right, but x = 3 gives window 200, outside the viewport.
        QVERIFY(e->IsPatchOnScreen({P(0, 0, 0)}));
        QVERIFY(!e->IsPatchOnScreen({P(0, 0, 0), P(0.5, 0, 0)})); // second right of the first
        QVERIFY(e->IsPatchOnScreen({P(0.5, 0, 0), P(0, 0, 0)}));
        QVERIFY(!e->IsPatchOnScreen({P(0, 0, 0), P(-0.5, 0, 0), P(3, 0, 0)})); // last outside
        QVERIFY(!e->IsPatchOnScreen({}));
        // An empty list counts as visible here but as not on screen for IsPatchOnScreen(), so the
        // two cannot replace each other. The next line shows that a depth of 5 does not hide a
        // point either.
        QVERIFY(e->IsPointListVisible({}));
        QVERIFY(e->IsPointListVisible({P(0, 0, 5)}));
    }

    void boxAndQuadOnScreen()
    {
        const auto e = engine();
        mGl.MakeCurrent(); // viewport 64 x 64: window = 32 + 32 x
        GlobalSetPanelHeight(0);
        const double box[6] = {-0.5, 0.25, -0.25, 0.5, -1, 1};
        // The rectangle is preset to an impossible one, lowest values at the maximum and highest
        // at the minimum, so that the first projected corner replaces them. The order is left,
        // right, bottom, top: 32 - 16 = 16, 32 + 8 = 40, 32 - 8 = 24 and 32 + 16 = 48.
        int rect[4] = {INT_MAX, INT_MIN, INT_MAX, INT_MIN};
        e->ProjectBoxToScreen(box, rect);
        QCOMPARE(rect[0], 16);
        QCOMPARE(rect[1], 40);
        QCOMPARE(rect[2], 24);
        QCOMPARE(rect[3], 48);
        using P = CVector3<double>;
        const P quad[4] = {P(-0.5, -0.5, 0), P(0.5, -0.5, 0), P(0.5, 0.5, 0), P(-0.5, 0.5, 0)};
        QVERIFY(e->HitTestQuadArray(quad, 30, 30));
        // The quad covers 16 to 48 both ways. The point (16, 48) is its corner, so the border
        // belongs to the quad.
        QVERIFY(e->HitTestQuad(&quad[0], &quad[1], &quad[2], &quad[3], 16, 48));
        QVERIFY(!e->HitTestQuadArray(quad, 10, 30));
        // The panel takes its height off the viewport the hit test projects into.
        GlobalSetPanelHeight(32);
        // With 32 pixels taken off, y maps to 16 + 16 y and the quad reaches from 8 to 24. The
        // point at height 30 now misses it, and the one at 20 hits.
        QVERIFY(!e->HitTestQuadArray(quad, 30, 30)); // now 8 .. 24 high
        QVERIFY(e->HitTestQuadArray(quad, 30, 20));
        GlobalSetPanelHeight(0);
        // The argument is in metres and the camera height in kilometres: 12800 km is 12800000 m.
        // The comparison is strict, so an equal height is not above.
        QVERIFY(e->IsAboveCameraHeight(12800001));
        QVERIFY(!e->IsAboveCameraHeight(12800000));
    }
};

QTEST_MAIN(TestEngineCamera)
#include "tst_enginecamera.moc"
