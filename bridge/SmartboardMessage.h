// The fixed message record the bridge hands to the globe.
#pragma once

#include <cstdint>

enum ESmartboardMessageType : int32_t {
    ESMARTBMSG_DOWN = 1,
    ESMARTBMSG_UP = 2,
    ESMARTBMSG_MOVE = 3,
    ESMARTBMSG_NOTOOL = 4,
    ESMARTBMSG_PEN = 5,
    ESMARTBMSG_ERASER = 6,
    ESMARTBMSG_GESTURE_PAN = 8,
    ESMARTBMSG_GESTURE_SCALE = 9,
    ESMARTBMSG_GESTURE_ROTATE = 10,
    ESMARTBMSG_GESTURE_OTHER = 11,
    ESMARTBMSG_BOARD_BUTTON = 12
};

// Seven little-endian int32 fields; the globe reads 'value' as the bits of a 32-bit float.
struct SSmartboardMessage
{
    int32_t pointer;
    int32_t status;
    int32_t type;
    int32_t x;
    int32_t y;
    int32_t color;
    int32_t value;
};

static_assert(sizeof(SSmartboardMessage) == 28, "the globe reads 28-byte records");
