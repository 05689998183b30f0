// Small records and named numbers of the in-GL interface: places and areas of the controls,
// the interface window record, resource type codes, child entry status bits, alignments and
// the three exception types the controls throw.
#pragma once

#include <string>

class CG3DResource;
class CG3DResChild;

// A place: window pixels with the origin at the top left, and a scale.
struct SResRect
{
    float x = 0;
    float y = 0;
    float sx = 1;
    float sy = 1;
};

// A window point in pixels, top-left origin.
struct SResPoint
{
    int x = 0;
    int y = 0;
};

// A parent area: a place and the area's size in pixels.
struct SResArea
{
    SResRect r;
    float w = 0;
    float h = 0;
};

// The one window record of the interface, owned by the interface object. Colours are RGBA.
struct SInterfaceWindow
{
    int mWidth = 0;
    int mHeight = 0;
    int mTooltipDelay = 100; // frames
    int mLanguage = 0; // 0 German, 1 English, 2 Spanish, 3 French
    int mUnused = 0;
    float mRollover[4] = {1, 1, 0, 1};
    float mTooltipFrame[4] = {0, 0, 0, 1};
    float mTooltipBox[4] = {1, 1, 1, 1};
    float mTooltipFont[4] = {0, 0, 0, 1};
    int mLast = 0;
};

// Resource type codes; 13 and 16 are made by keywords, never named in a file.
enum EG3DResType {
    EG3DRES_ANY = 0,
    EG3DRES_VOID = 1,
    EG3DRES_KNOT = 2,
    EG3DRES_STRING = 3,
    EG3DRES_BUTTON = 4,
    EG3DRES_DIALOG = 5,
    EG3DRES_IMAGE = 6,
    EG3DRES_TABLEAU = 7,
    EG3DRES_FONT = 8,
    EG3DRES_FRAME = 9,
    EG3DRES_BOX = 10,
    EG3DRES_OBUTTON = 11,
    EG3DRES_ROOT = 12,
    EG3DRES_LINE = 13,
    EG3DRES_TEXTFIELD = 14,
    EG3DRES_SLIDER = 15,
    EG3DRES_TOOLTIPP = 16,
    EG3DRES_CLIPFRAME = 17,
    EG3DRES_LISTBOX = 18,
    EG3DRES_DISK = 19
};

// Status bits of a child entry.
enum EG3DResStatus : unsigned {
    EG3DSTAT_SHOWN = 0x2,
    EG3DSTAT_REKURSIV = 0x4,
    EG3DSTAT_DEBUG = 0x8,
    EG3DSTAT_DISABLED = 0x10,
    EG3DSTAT_BACKDRAW = 0x20,
    EG3DSTAT_INHERITSCALE = 0x100,
    EG3DSTAT_HITTEST = 0x200,
    EG3DSTAT_FRONTDRAW = 0x400,
    EG3DSTAT_REFERENCE = 0x800,
    EG3DSTAT_INVISIBLE = 0x2000,
    EG3DSTAT_NOHIDE = 0x4000,
    EG3DSTAT_NOROLL = 0x8000,
    EG3DSTAT_CLDACTIVE = 0x10000,
    EG3DSTAT_ENABLED = 0x20000,
    EG3DSTAT_REVERSE = 0x40000,
    EG3DSTAT_USERSTAT = 0x80000,
    EG3DSTAT_TRIGGER = 0x100000,
    EG3DSTAT_LINK = 0x200000,
    EG3DSTAT_DEFAULT = 0x24002,
    EG3DSTAT_ACTIVE = EG3DSTAT_ENABLED | EG3DSTAT_SHOWN
};

// Alignment bits of a child entry.
enum EG3DAlign {
    EG3DALIGN_CENTER_X = 1,
    EG3DALIGN_RIGHT = 4,
    EG3DALIGN_CENTER_Y = 8,
    EG3DALIGN_BOTTOM = 16,
    EG3DALIGN_RIGHT_OBJECT = 32,
    EG3DALIGN_BOTTOM_OBJECT = 64,
    EG3DALIGN_BOTTOM2 = 128
};

enum EG3DStretch { EG3DSTRETCH_NONE = 0, EG3DSTRETCH_X = 1, EG3DSTRETCH_Y = 2 };

// Error codes of CErrorMessage; the report's prefix follows the code.
enum EG3DError {
    EG3DERR_KEYWORD = 1,
    EG3DERR_TYPE = 2,
    EG3DERR_UNDEFINED = 3,
    EG3DERR_REFERENCE = 4,
    EG3DERR_PARAMCOUNT = 5,
    EG3DERR_LANGUAGE = 6,
    EG3DERR_COLOR = 7,
    EG3DERR_DOUBLENAME = 8,
    EG3DERR_WRONGTYPE = 9,
    EG3DERR_SIZEQUERY = 10,
    EG3DERR_CHILDMISSING = 11,
    EG3DERR_FILE = 12,
    EG3DERR_RANGE = 13, // a state index outside 0 to 2
    EG3DERR_STRUCTURE = 14 // no root, a cycle of child entries or of includes
};

// An interface error: shown in the warning box, then the program ends.
struct CErrorMessage
{
    int mCode = 0;
    std::string mMessage;
    std::string mFile;
    int mLine = 0;

    // The prefix of the code, the text, then " in file " and " in line " where known.
    std::string Text() const;
    // Shows the text in the program's warning box and ends the program with a failure code.
    void Report() const;
};

// Thrown by the hit resource out of the hit-test walk.
struct CInsideObject
{
    CG3DResource *mResource;
};

// Thrown by a search by name with the child entry found.
struct CSearchChild
{
    CG3DResChild *mChild;
};
