// The bridge's exports, bound by name by the globe after loading the library.
#pragma once

#include "WindowServices.h"

struct SSmartboardMessage;

#define TAFELBRUG_EXPORT __attribute__((visibility("default")))

extern "C" {
TAFELBRUG_EXPORT bool InitSmartboard(WindowHandle window);
TAFELBRUG_EXPORT SSmartboardMessage **GetSmartboardMessage(int unused, unsigned messageId);
TAFELBRUG_EXPORT int GetMessageNr();
}

using InitSmartboardFn = bool (*)(WindowHandle);
using GetSmartboardMessageFn = SSmartboardMessage **(*)(int, unsigned);
using GetMessageNrFn = int (*)();
