// Game controllers through SDL: one controller flies the globe. The left stick moves
// over it, the right stick turns and tilts the view, the triggers zoom. Devices may come and
// go while the program runs. GUI thread only, inside the frame timer.
#pragma once

class CG3D_Engine;
class CQGL_TPX_Interface;

namespace GameControllers {

// Opens the joysticks SDL finds, with the mappings of "./daten/gamecontrollerdb.txt";
// the pad in use stays, else the first device SDL knows as a game controller. Returns the count.
int InitJoysticks();
// Drains SDL's events: a device added or removed initialises again, so the pads that remain
// are read on and the input stops only with the last one gone.
void PollSdlEvents();
// One controller axis with the dead zone: -7999..7999 read as 0; any other value sets moved.
int ReadControllerAxis(int axis, bool *moved);
// The per-tick step; true when an axis left its dead zone.
bool ControllerNavigation(CG3D_Engine *engine, CQGL_TPX_Interface *ui);

int JoystickCount();
// Moved ticks counted towards the next forced redraw (0 to 50).
int MovedTicks();

} // namespace GameControllers
