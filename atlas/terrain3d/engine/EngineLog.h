// The terrain engine's log: each line goes into the image library's log stream and is ended
// (and so discarded) at once. Nothing of it reaches the user.
#pragma once

#include "imagelib/Map3dLog.h"

#include <ostream>

#define M3D_LOG(expr)                                                                              \
    do {                                                                                           \
        RAro3Z::Map3dLogStream() << expr;                                                          \
        RAro3Z::Map3dLogFlush();                                                                   \
    } while (0)
