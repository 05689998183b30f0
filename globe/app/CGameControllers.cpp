#include "app/CGameControllers.h"

#include "engine/CG3D_Engine.h"
#include "glui/CQGL_TPX_Interface.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <vector>

namespace {

struct SJoystickRecord
{
    std::vector<int> mAxes;
    std::vector<int> mButtons;
    int mAxisCount = 0;
    int mButtonCount = 0;
};

int gJoystickCount = 0;
std::vector<SDL_Joystick *> gJoysticks;
std::vector<SJoystickRecord> gRecords;
SDL_GameController *gController = nullptr;
int gMovedTicks = 0;

constexpr int kDeadZone = 7999;

// |v|^1.6 with the sign of v.
double Curve(int v)
{
    const double p = std::pow(std::abs(double(v)), 1.6);
    return v < 0 ? -p : p;
}

} // namespace

namespace GameControllers {

int InitJoysticks()
{
    gJoystickCount = 0;
    // SDL would take TERM and INT for its own quit event, which nothing here reads: the
    // program's own handling of them must stay.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
        return 0;
    // The controller layer keeps the mappings; it rides on the joystick subsystem.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    const int count = SDL_NumJoysticks();
    if (count <= 0)
        return count;
    SDL_JoystickEventState(SDL_ENABLE);
    if (SDL_RWops *rw = SDL_RWFromFile("./daten/gamecontrollerdb.txt", "rb"))
        SDL_GameControllerAddMappingsFromRW(rw, 1);
    // Each device is opened once: the handles of the last count are let go first.
    for (SDL_Joystick *joystick : gJoysticks) {
        if (joystick)
            SDL_JoystickClose(joystick);
    }
    gJoysticks.assign(size_t(count), nullptr);
    gRecords.assign(size_t(count), SJoystickRecord());
    for (int i = 0; i < count; ++i) {
        SDL_Joystick *joystick = SDL_JoystickOpen(i);
        gJoysticks[size_t(i)] = joystick;
        SJoystickRecord &r = gRecords[size_t(i)];
        r.mAxisCount = joystick ? SDL_JoystickNumAxes(joystick) : 0;
        r.mButtonCount = joystick ? SDL_JoystickNumButtons(joystick) : 0;
        r.mAxes.assign(size_t(std::max(r.mAxisCount, 0)), 0);
        r.mButtons.assign(size_t(std::max(r.mButtonCount, 0)), 0);
    }
    gJoystickCount = count;
    // The pad in use stays; when it is gone, the first device SDL knows as a game controller
    // flies the globe, so the second pad takes over once the first is unplugged.
    if (gController && !SDL_GameControllerGetAttached(gController)) {
        SDL_GameControllerClose(gController);
        gController = nullptr;
    }
    for (int i = 0; i < count && !gController; ++i) {
        if (SDL_IsGameController(i))
            gController = SDL_GameControllerOpen(i);
    }
    return count;
}

void PollSdlEvents()
{
    SDL_GameControllerEventState(SDL_ENABLE);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_JOYDEVICEADDED:
        case SDL_CONTROLLERDEVICEADDED: InitJoysticks(); break;
        case SDL_JOYDEVICEREMOVED:
        // The pads that remain are read on; none left stops the input.
        case SDL_CONTROLLERDEVICEREMOVED: InitJoysticks(); break;
        default: break;
        }
    }
}

int ReadControllerAxis(int axis, bool *moved)
{
    if (SDL_NumJoysticks() <= 0 || !gController)
        return 0;
    const int v = SDL_GameControllerGetAxis(gController, SDL_GameControllerAxis(axis));
    if (v >= -kDeadZone && v <= kDeadZone)
        return 0;
    *moved = true;
    return v;
}

bool ControllerNavigation(CG3D_Engine *engine, CQGL_TPX_Interface *ui)
{
    PollSdlEvents();
    // With the last device unplugged the input stops until one is added again.
    if (gJoystickCount <= 0 || SDL_NumJoysticks() <= 0 || !gController || !engine)
        return false;
    SDL_JoystickUpdate();
    bool moved = false;
    const double k = engine->mHeightKm / 12800.0;
    const int leftY = ReadControllerAxis(SDL_CONTROLLER_AXIS_LEFTY, &moved);
    const int leftX = ReadControllerAxis(SDL_CONTROLLER_AXIS_LEFTX, &moved);
    const int triggerL = ReadControllerAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, &moved);
    const int triggerR = ReadControllerAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, &moved);
    const int rightX = ReadControllerAxis(SDL_CONTROLLER_AXIS_RIGHTX, &moved);
    const int rightY = ReadControllerAxis(SDL_CONTROLLER_AXIS_RIGHTY, &moved);
    const double dy = Curve(leftY) / 12500000.0 * k;
    const double dx = Curve(leftX) / -5000000.0 * k;
    if (triggerL - triggerR != 0)
        engine->Zoom(double(triggerL - triggerR) / 2500000.0 + 1);
    const double heading = Curve(rightX) / -25000000.0;
    engine->MoveView(dx, dy, heading, false);
    engine->mTilt += Curve(rightY) / 25000000.0;
    engine->ClampTilt();
    if (!moved)
        return false;
    engine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    engine->SetEngineFlag(EG3D_FLAG_VIEWCHANGED, true);
    if (ui) {
        ui->ShowPosition(engine);
        ui->UpdateZoomSlider();
        ui->SetRingAngle(float(-engine->mHeading));
        ui->SetTiltSlider(float(engine->mTilt));
    }
    if (++gMovedTicks > 50) {
        gMovedTicks = 0;
        engine->mRedrawCount = 10;
    }
    return true;
}

int JoystickCount()
{
    return gJoystickCount;
}

int MovedTicks()
{
    return gMovedTicks;
}

} // namespace GameControllers
