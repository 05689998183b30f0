// Window services the bridge needs from the desktop: registered message ids and
// screen-to-client translation. Stands in for the Windows user services on Linux:
// ids come from the message name alone, so every module of the process computes the
// same id; a window's client origin is recorded by whoever creates the window.
#pragma once

#include <cstdint>

using WindowHandle = void *;

struct WindowPoint
{
    int32_t x;
    int32_t y;
};

struct WindowRect
{
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

namespace WindowServices {

// An id in the range 0xC000..0xFFFF, the same for the same name in every module.
unsigned registerWindowMessage(const char *name);

// Turns a screen position into client coordinates of the window; false (point unchanged)
// for a window without a recorded origin. Results beyond 32 bits are clamped.
bool screenToClient(WindowHandle window, WindowPoint *point);

// The desktop across all screens, edges included. Until someone records it, the 16-bit range
// that window messages carry positions in.
WindowRect virtualScreen();
void setVirtualScreen(const WindowRect &rect);
// Pulls a screen position onto the desktop's nearest edge.
WindowPoint clampToScreen(int64_t x, int64_t y);

// Records where the window's client area starts on the screen.
void setClientOrigin(WindowHandle window, int x, int y);
void forgetWindow(WindowHandle window);

} // namespace WindowServices
