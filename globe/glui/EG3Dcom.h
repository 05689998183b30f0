// The command dispatcher of the in-GL interface: every change of a control from outside the
// controls goes through EG3Dcom, a command number and one pointer in, an int out. The
// dispatcher owns the one resource list and keeps the window record's pointer. Interface
// errors end the program here: the error is shown in the warning box and the program exits
// with a failure code. GUI thread only, with the OpenGL context current.
#pragma once

#include <string>

class CG3DResourceList;
struct SInterfaceWindow;

// Command numbers; the argument kind of each is in EG3Dcom.cpp. Numbers outside 0 to 79 do
// nothing.
enum EG3DcomCommand {
    EG3DcomSetGlobals = 0,
    EG3DcomInit = 1,
    EG3DcomDraw = 2,
    EG3DcomAdjust = 3,
    EG3DcomReload = 4,
    EG3DcomSendChar = 5,
    EG3DcomRollover = 6,
    EG3DcomLeftMouseClick = 7,
    EG3DcomSearchChild = 8,
    EG3DcomSearchResource = 9,
    EG3DcomSetChildPos = 10,
    EG3DcomAddChildPos = 11,
    EG3DcomGetChildPos = 12,
    EG3DcomSetButton = 13,
    EG3DcomGetButton = 14,
    EG3DcomClrButton = 15,
    EG3DcomActivateKnot = 16,
    EG3DcomDeactivateKnot = 17,
    EG3DcomChangeString = 18,
    EG3DcomSetScale = 19,
    EG3DcomSetbox = 20,
    EG3DcomGetbox = 21,
    EG3DcomGetTextfield = 22,
    EG3DcomGetNamedTextfield = 23,
    EG3DcomSetNamedTextfield = 24,
    EG3DcomDeactivateTextfield = 25,
    EG3DcomTextfieldActive = 26,
    EG3DcomGetTexHandle = 27,
    EG3DcomLBAddstring = 28,
    EG3DcomLBAddimage = 29,
    EG3DcomLBScroll = 30,
    EG3DcomLBSetpos = 31,
    EG3DcomLBSetposSlider = 32,
    EG3DcomLBGetSelected = 33,
    EG3DcomLBClrSelected = 34,
    EG3DcomLBClear = 35,
    EG3DcomLBAddButton = 36,
    EG3DcomResetTooltipp = 37,
    EG3DcomRotateImage = 38,
    EG3DcomGetImageKoors = 39,
    EG3DcomDeactivateGroup = 40,
    EG3DcomActivate = 41,
    EG3DcomDeactivate = 42,
    EG3DcomLoadTableau = 43,
    EG3DcomUnloadTableau = 44,
    EG3DcomDrawString = 45,
    EG3DcomGetInsideObject = 46,
    EG3DcomSetOption = 47,
    EG3DcomSwitchChildren = 48,
    EG3DcomSearchChildParent = 49,
    EG3DcomSetSliderPos = 50,
    EG3DcomAddSliderAbs = 51,
    EG3DcomSetSliderAbs = 52,
    EG3DcomGetSliderParams = 53,
    EG3DcomSimulateClick = 54,
    EG3DcomSetImageTransp = 55,
    EG3DcomTimer = 56,
    EG3DcomBackDraw = 57,
    EG3DcomTextoverflow = 58,
    EG3DcomActivateTextfield = 59,
    EG3DcomEnable = 60,
    EG3DcomDisable = 61,
    EG3DcomChangeColor = 62,
    EG3DcomGetTableau = 63,
    EG3DcomResetInsideObject = 64,
    EG3DcomSetInvisible = 65,
    EG3DcomSetVisible = 66,
    EG3DcomSetBoxFrame = 67,
    EG3DcomFadeRecursive = 68,
    EG3DcomInside = 69,
    EG3DcomSetImageColor = 70,
    EG3DcomLBFineScroll = 71,
    EG3DcomLBClickRelease = 72,
    EG3DcomLBSetFinescrollMode = 73,
    EG3DcomLBFinescrollDelay = 74,
    EG3DcomSetButtonTracker = 75,
    EG3DcomSetTranspMinMax = 76,
    EG3DcomLoadTableauFilename = 77,
    EG3DcomGetChildOffset = 78,
    EG3DcomGetChildSize = 79,
    EG3DcomCount = 80
};

// The argument record of most commands; reused across commands (search first, then act).
struct SG3DcomParams
{
    std::string mName;
    // A child entry (after a child search or a click) or a resource (after a resource search
    // or EG3DcomGetInsideObject), as each command says. Not owned.
    void *mCurrent = nullptr;
    // Extra storage of the caller whose type depends on the command.
    void *mData = nullptr;
    float mPos[2] = {0, 0};
    int mValue = 0;
    std::string mText;
};

// Thrown by nothing in the program; EG3DcomStart answers it with 0.
struct CG3DInterfaceError
{
};

int EG3Dcom(int command, void *argument);
// Installs the window record and reads the interface file; 1.
int EG3DcomStart(const char *path, SInterfaceWindow *window);
// Runs the command with a copy of the name; 0.
int EG3DcomByName(int command, const char *name);
// The dispatcher's resource list; null before the first EG3DcomInit.
CG3DResourceList *EG3DcomResourceList();

// The command interface object the rest of the program calls through.
class CG3DReslistInterface
{
public:
    int EG3Dcom(int command, void *argument) { return ::EG3Dcom(command, argument); }
};
