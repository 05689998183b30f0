// Game controllers through SDL's virtual joystick, mapped by the generated
// "daten/gamecontrollerdb.txt": the dead zone, the stick and trigger curves on a real engine,
// the forced redraw after 51 moved ticks and an unplugged device.
#include "GlTestContext.h"

#include "app/CGameControllers.h"
#include "engine/CG3D_Engine.h"

#include "../../TestFolders.h"
#include "../../TestTools.h"

#include <SDL2/SDL.h>

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

// Drives one virtual pad through SDL and checks what a tick of ControllerNavigation does to the
// engine. The usual path is setAxes, one tick, then a look at the engine's angles, height or tilt
// and at the tick's return value. The pad and the moved-tick counter outlive a single test, while
// init gives each test or data row a new engine. QtTest runs the slots in declaration order, and
// that order matters: unpluggedStopsInput removes the shared pad, so the tests that steer with it
// come before, and the two-pad test, which must start with none, comes after.
class TestGameControllers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void deadZone();
    void leftStickAtTheEdgeOfTheDeadZone();
    void fullTriggerZooms();
    void redrawAfter51MovedTicks();
    void tiltStaysWithinItsRange_data();
    void tiltStaysWithinItsRange();
    void unpluggedStopsInput();
    void unpluggingOnePadKeepsTheOther_data();
    void unpluggingOnePadKeepsTheOther();
    void cleanupTestCase();

private:
    void setAxes(int leftX, int leftY, int rightX, int rightY, int triggerL, int triggerR);
    // A further pad plugged in as the user does it; its device index, or -1.
    int attachPad();

    // Declared before mEngine and so destroyed after it: the engine goes while its GL context
    // object still exists.
    GlTestContext mGl;
    QTemporaryDir mDir;
    QString mOldDir;
    int mDevice = -1;
    SDL_Joystick *mJoystick = nullptr;
    std::unique_ptr<CG3D_Engine> mEngine;
};

void TestGameControllers::initTestCase()
{
    QVERIFY2(mGl.Create(32, 32), qPrintable(mGl.Error()));
    // The mappings as the data generator writes them, in a program folder of our own.
    const testtools::SToolResult made = testtools::run(testtools::python(),
        {"-c",
            "import sys; sys.path.insert(0, sys.argv[1]); import nightview; "
            "nightview.write_night_files(sys.argv[2], sys.argv[3])",
            testtools::sourcePath("tools/globedata"), mDir.filePath("daten"),
            testtools::sourcePath("globe/gl/shaders")});
    QVERIFY2(made.exitCode == 0, made.err.constData());
    mOldDir = QDir::currentPath();
    // "daten/gamecontrollerdb.txt" is a relative path, so the folder has to change before
    // InitJoysticks looks for the mappings.
    QDir::setCurrent(mDir.path());

    QCOMPARE(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0);
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    mDevice = attachPad();
    QVERIFY2(mDevice >= 0, SDL_GetError());
    // The pad is attached before this call, so the count returned must already include it.
    QCOMPARE(GameControllers::InitJoysticks(), SDL_NumJoysticks());
    QVERIFY(SDL_IsGameController(mDevice));
    char guid[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(mDevice), guid, sizeof guid);
    // Our mapping, not one SDL made up.
    QVERIFY2(QString(SDL_GameControllerNameForIndex(mDevice)) == "Sphaerix Virtual Pad", guid);
    // Axis values can only be set through an open handle; this one stays open until
    // unpluggedStopsInput closes it.
    mJoystick = SDL_JoystickOpen(mDevice);
    QVERIFY(mJoystick);
}

void TestGameControllers::cleanupTestCase()
{
    // Leaves the temporary folder before mDir, destroyed with the test object, deletes it.
    QDir::setCurrent(mOldDir);
}

void TestGameControllers::init()
{
    // This engine only takes the tick that brings the centred axes in. The test then gets another
    // new one, so no movement left from the test before can show in its numbers.
    mEngine = std::make_unique<CG3D_Engine>();
    setAxes(0, 0, 0, 0, 0, 0);
    GameControllers::ControllerNavigation(mEngine.get(), nullptr);
    mEngine = std::make_unique<CG3D_Engine>();
}

int TestGameControllers::attachPad()
{
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 6;
    desc.nbuttons = 15;
    // SDL finds a mapping by the device's GUID, which contains vendor and product. Changing either
    // here without the generated mapping would make the name check in initTestCase fail.
    desc.vendor_id = 0x1209;
    desc.product_id = 0x0001;
    // Deliberately differs from the mapping's "Sphaerix Virtual Pad", so that the name SDL reports
    // tells which of the two was used.
    desc.name = "Test pad";
    return SDL_JoystickAttachVirtualEx(&desc);
}

// Stick values as the controller reports them; triggers 0 to 32767 (the joystick axis runs
// over the full range for them).
void TestGameControllers::setAxes(
    int leftX, int leftY, int rightX, int rightY, int triggerL, int triggerR)
{
    // Stretches 0..32767 over the whole axis: 0 gives -32768, 7999 gives -16769 and 32767 gives
    // 32767. Without the added 1 a full press would stop at 32766.
    auto trigger = [](int v) { return Sint16(v * 2 - 32768 + (v > 0 ? 1 : 0)); };
    SDL_JoystickSetVirtualAxis(mJoystick, 0, Sint16(leftX));
    SDL_JoystickSetVirtualAxis(mJoystick, 1, Sint16(leftY));
    SDL_JoystickSetVirtualAxis(mJoystick, 2, Sint16(rightX));
    SDL_JoystickSetVirtualAxis(mJoystick, 3, Sint16(rightY));
    SDL_JoystickSetVirtualAxis(mJoystick, 4, trigger(triggerL));
    SDL_JoystickSetVirtualAxis(mJoystick, 5, trigger(triggerR));
}

void TestGameControllers::deadZone()
{
    mEngine->SetHeightKm(12800);
    const double lat = mEngine->mLatAngle, lon = mEngine->mLonAngle;
    // One below the threshold of 8000, in both directions. Only one trigger is pressed, because
    // two equal ones cancel out and would hide a missing dead zone.
    setAxes(7999, -7999, 7999, -7999, 7999, 0);
    QVERIFY(!GameControllers::ControllerNavigation(mEngine.get(), nullptr));
    QCOMPARE(mEngine->mLatAngle, lat);
    QCOMPARE(mEngine->mLonAngle, lon);
    QCOMPARE(mEngine->mHeightKm, 12800.0);
    QCOMPARE(mEngine->mTilt, 0.0);
}

void TestGameControllers::leftStickAtTheEdgeOfTheDeadZone()
{
    mEngine->SetHeightKm(12800);
    const double lat = mEngine->mLatAngle;
    setAxes(0, 8000, 0, 0, 0, 0);
    QVERIFY(GameControllers::ControllerNavigation(mEngine.get(), nullptr));
    // 8000 to the power 1.6 is about 1,757,700, which gives 0.1406, so the latitude should rise by
    // about 0.0703 degrees.
    const double dy = std::pow(8000.0, 1.6) / 12500000.0;
    QVERIFY(qAbs(dy - 0.1406) < 0.0005);
    // The engine moves the latitude by half a step unit.
    QVERIFY2(qAbs((mEngine->mLatAngle - lat) - dy * 0.5) < 1e-9,
        qPrintable(QString::number(mEngine->mLatAngle - lat)));
}

void TestGameControllers::fullTriggerZooms()
{
    mEngine->SetHeightKm(1000);
    setAxes(0, 0, 0, 0, 32767, 0);
    QVERIFY(GameControllers::ControllerNavigation(mEngine.get(), nullptr));
    QVERIFY2(qAbs(mEngine->mHeightKm - 1013.1068) < 1e-3,
        qPrintable(QString::number(mEngine->mHeightKm, 'f', 6)));
    // Both triggers together cancel: the height stays where the first tick left it, yet the tick
    // still returns true. The result therefore reports a deflected control, not a changed view.
    setAxes(0, 0, 0, 0, 32767, 32767);
    QVERIFY(GameControllers::ControllerNavigation(mEngine.get(), nullptr));
    QVERIFY(qAbs(mEngine->mHeightKm - 1013.1068) < 1e-3);
}

void TestGameControllers::redrawAfter51MovedTicks()
{
    setAxes(0, 0, 0, 20000, 0, 0);
    // The counter belongs to GameControllers, not to the engine, and may hold ticks from earlier
    // tests. Ticking until it wraps to 0 gives a known start; at about 0.305 degrees a tick, the
    // tilt stays well below 80 throughout.
    while (GameControllers::MovedTicks() != 0)
        GameControllers::ControllerNavigation(mEngine.get(), nullptr);
    // The tick that wrapped the counter may have asked for a redraw itself.
    mEngine->mRedrawCount = 0;
    for (int tick = 1; tick <= 50; ++tick)
        QVERIFY(GameControllers::ControllerNavigation(mEngine.get(), nullptr));
    QCOMPARE(GameControllers::MovedTicks(), 50);
    QCOMPARE(mEngine->mRedrawCount, 0);
    QVERIFY(GameControllers::ControllerNavigation(mEngine.get(), nullptr));
    QCOMPARE(GameControllers::MovedTicks(), 0);
    QCOMPARE(mEngine->mRedrawCount, 10);
}

// Full right-stick-y deflection tilts by about 0.671 degrees a tick, never past 0 or 80.
void TestGameControllers::tiltStaysWithinItsRange_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<int>("rightY");
    QTest::addColumn<double>("after");
    QTest::newRow("one step up") << 10.0 << 32767 << 10.0 + std::pow(32767.0, 1.6) / 25000000.0;
    // Unlimited, this step would end at about 80.47, and the next row's at about -0.37.
    QTest::newRow("up at the top") << 79.8 << 32767 << 80.0;
    // -32768 has no positive counterpart in 16 bits, so this row also covers taking the magnitude
    // of the lowest stick value.
    QTest::newRow("down at the bottom") << 0.3 << -32768 << 0.0;
}

void TestGameControllers::tiltStaysWithinItsRange()
{
    QFETCH(double, start);
    QFETCH(int, rightY);
    QFETCH(double, after);
    mEngine->mTilt = start;
    setAxes(0, 0, 0, rightY, 0, 0);
    QVERIFY(GameControllers::ControllerNavigation(mEngine.get(), nullptr));
    QVERIFY2(qAbs(mEngine->mTilt - after) < 1e-9, qPrintable(QString::number(mEngine->mTilt)));
}

void TestGameControllers::unpluggedStopsInput()
{
    // The stick stays deflected while the pad is removed, so a remembered last value would keep
    // moving the globe and fail the test.
    setAxes(0, 30000, 0, 0, 0, 0);
    QVERIFY(GameControllers::ControllerNavigation(mEngine.get(), nullptr));
    SDL_JoystickClose(mJoystick);
    // init still calls setAxes before later tests and must not pass on a closed handle.
    mJoystick = nullptr;
    QCOMPARE(SDL_JoystickDetachVirtual(mDevice), 0);
    const double lat = mEngine->mLatAngle;
    QVERIFY(!GameControllers::ControllerNavigation(mEngine.get(), nullptr));
    QCOMPARE(mEngine->mLatAngle, lat);
    QCOMPARE(GameControllers::JoystickCount(), 0);
}

// Two pads plugged in and one of them unplugged: the pad that remains still flies the globe,
// whether it was the one read so far or the other.
void TestGameControllers::unpluggingOnePadKeepsTheOther_data()
{
    QTest::addColumn<int>("unplugged");
    QTest::newRow("first pad unplugged") << 0;
    QTest::newRow("second pad unplugged") << 1;
}

void TestGameControllers::unpluggingOnePadKeepsTheOther()
{
    QFETCH(int, unplugged);
    // Holds only once unpluggedStopsInput has detached the shared pad.
    QCOMPARE(SDL_NumJoysticks(), 0);
    const int first = attachPad();
    const int second = attachPad();
    // A failed row leaves no pad behind for the next.
    const auto unplugAll = qScopeGuard([] {
        // Indexes move down after each detach, so 0 is always the next pad. A failed detach ends
        // the loop, which could otherwise run for ever.
        while (SDL_NumJoysticks() > 0 && SDL_JoystickDetachVirtual(0) == 0) { }
    });
    QVERIFY2(first >= 0 && second >= 0, SDL_GetError());
    // The ticks see both pads arrive.
    GameControllers::ControllerNavigation(mEngine.get(), nullptr);
    QCOMPARE(GameControllers::JoystickCount(), 2);
    // Opened before the other is detached, as unplugging pad 0 turns index 1 into 0; the open
    // handle keeps pointing to the same pad.
    SDL_Joystick *remaining = SDL_JoystickOpen(1 - unplugged);
    QVERIFY(remaining);
    QCOMPARE(SDL_JoystickDetachVirtual(unplugged), 0);
    SDL_JoystickSetVirtualAxis(remaining, 1, 30000);
    mEngine->SetHeightKm(12800);
    const double lat = mEngine->mLatAngle;
    QVERIFY(GameControllers::ControllerNavigation(mEngine.get(), nullptr));
    QVERIFY2(mEngine->mLatAngle != lat, "the remaining pad moves nothing");
    QCOMPARE(GameControllers::JoystickCount(), 1);
    // The last pad gone as well: nothing moves any more.
    SDL_JoystickSetVirtualAxis(remaining, 1, 0);
    SDL_JoystickClose(remaining);
    QCOMPARE(SDL_JoystickDetachVirtual(0), 0);
    QVERIFY(!GameControllers::ControllerNavigation(mEngine.get(), nullptr));
    QCOMPARE(GameControllers::JoystickCount(), 0);
}

QTEST_MAIN(TestGameControllers)
#include "tst_gamecontrollers.moc"
