// Named numbers the interface object shares with the main widget: the main widget's context
// record passed to pointer input, tool and drag modes, tool pages and hold actions.
#pragma once

// Application modes of the main widget.
enum EAppMode {
    EAPPMODE_VOID = 0,
    EAPPMODE_START = 1,
    EAPPMODE_RUN = 2,
    EAPPMODE_END = 3,
    EAPPMODE_TEST = 4,
    EAPPMODE_LOGIN = 5
};

// What the main widget tells the interface with each press and move.
struct SAppContext
{
    int mAppMode = EAPPMODE_VOID;
    bool mNightView = false;
};

// Drawing and navigation tools; the pen mode follows from the tool.
enum EToolMode {
    ETOOL_PEN = 0,
    ETOOL_LINE = 1,
    ETOOL_POLYLINE = 2,
    ETOOL_NODRAW = 3,
    ETOOL_PEN_FILLED = 4,
    ETOOL_LINE_FILLED = 5,
    ETOOL_MEASURE = 6,
    ETOOL_HAND = 7,
    ETOOL_OBJECTS = 8,
    ETOOL_FLIGHT = 9
};

enum EPenMode { EPEN_NONE = 0, EPEN_FREEHAND = 1, EPEN_POLYLINE = 2, EPEN_MEASURE = 3 };

// What a whiteboard drag does.
enum EDragMode { EDRAG_MOVE = 1, EDRAG_DRAW = 3, EDRAG_ZOOM = 4, EDRAG_TILT = 5, EDRAG_ROTATE = 6 };

// Pages of the tools dialog.
enum ETabToolPage {
    ETABTOOL_CURSOR = 0,
    ETABTOOL_PEN = 1,
    ETABTOOL_MEASURE = 2,
    ETABTOOL_TEXT = 3,
    ETABTOOL_OBJECTS = 4,
    ETABTOOL_TRASH = 5
};

// Actions repeated while an interface button is held.
enum EModifyMode {
    EMODIFY_NONE = 0,
    EMODIFY_ROTATE_LEFT = 1,
    EMODIFY_ROTATE_RIGHT = 2,
    EMODIFY_ENLARGE = 3,
    EMODIFY_SHRINK = 4,
    EMODIFY_MOVE_LEFT = 5,
    EMODIFY_MOVE_RIGHT = 6,
    EMODIFY_MOVE_UP = 7,
    EMODIFY_MOVE_DOWN = 8
};
