// The main widget's agent for the in-GL interface. It makes the window record and the command
// interface, loads the interface file for the device pixel ratio, owns the whiteboard control,
// connects its signals to the main widget's slots of the same names, keeps the parameter
// records of the sliders and read-outs that follow the camera, switches between the desktop
// and the whiteboard layout, holds the drawing-tool state, writes the position and height
// read-outs, maps engine display flags to and from the settings file, draws the reference
// rectangles, and turns pointer, whiteboard and key input into control clicks and signals.
// GUI thread only, with the main widget's OpenGL context current where it draws or loads.
#pragma once

#include "glui/EG3Dcom.h"
#include "glui/InterfaceTypes.h"

#include <QObject>
#include <QString>

#include <memory>
#include <set>
#include <string>
#include <vector>

class CConfig;
class CEventList;
class CG3D_Engine;
class CG3D_Whiteboard;
struct SInterfaceWindow;

// Globals of the pointer input, read by the main widget.
extern std::string gLastButton; // element of the last press, "Slider=" + name for a slider
extern bool gPointerOverInterface; // result of the last move
extern bool gMoveStarted; // false until the first move of the run

// Strip at the top of the window kept free of the globe (the panel height) in the normal
// desktop display. Our desktop panel runs along the bottom, drawn over the globe, so no strip
// is kept: the globe's viewport is the whole window and its disc stays round up to the
// window's top edge, on screen and in saved screenshots.
constexpr float kDesktopTopStrip = 0;

// A plain base holding the engine pointer.
class CG3D_TPX_Basic
{
public:
    CG3D_Engine *mEngine = nullptr;
};

// y0 + t^exponent (y1 - y0) with t = (x - x0) / (x1 - x0); 0 for t <= 0, no upper clamp.
struct CPowerCurve
{
    int mX0 = 0;
    int mX1 = 1;
    double mY0 = 0;
    double mY1 = 1;
    double mExponent = 1;

    double Evaluate(double x) const;
};

// What the next drawn lines look like.
struct SToolRecord
{
    const float *mColor; // four floats that stay valid
    float mWidth = 2.0f;
    float mTransparency = 0.0f;
};

// A cut-out of a texture sheet with a hot spot, drawn for the main widget.
struct SRefRect
{
    const int *mRefTexture = nullptr; // handle, width, height, bits
    float mRect[4] = {0, 0, 0, 0}; // sheet pixels x device pixel ratio
    float mTex[4] = {0, 0, 0, 0}; // s0, t of y1, s1, t of y0
    float mHotSpot[2] = {0, 0};
};

class CQGL_TPX_Interface : public QObject, public CG3D_TPX_Basic
{
    Q_OBJECT

public:
    CQGL_TPX_Interface(QObject *mainWidget, CG3D_Engine *engine);
    ~CQGL_TPX_Interface() override;

    // Set-up, layout and drawing (CQGL_TPX_Interface.cpp) -----------------------------------
    void Init(int width, int height, int language);
    void Resize(int width, int height);
    void Draw();
    void SetSmartMode(bool whiteboard);
    void ChangeModeBits(int set, int clear);
    void RestoreModeBits();
    void ShowMainKnot(bool minimal);
    void SetLanguage(int language);
    void ShowTab(const char *name, bool show);
    void Command(int command);
    void ShowPosition(CG3D_Engine *engine);
    bool TooltipStep();
    void DrawRefRect(float x, float y, int number);
    void DrawRefRectCentered(
        float x0, float y0, float x1, float y1, int number, int hotX, int hotY);
    void GetConfig(CConfig *settings);
    void SetConfig(CConfig *settings);
    void SetInitConfig();
    void CollectConfiguredFlags(CConfig *settings, std::vector<int> &out);
    void CollectActiveFlags(std::set<int> &out);
    void ClickNamedButton(const char *name);
    // Queues a delayed event on the main widget's event list (nothing before it is given).
    void AddEvent(int type, int delay, const char *name, void *data);
    void ActivateWhiteboardControl(int) { }
    void OpenHelp();

    int GetToolMode() const { return mToolMode; }
    int GetPenMode() const { return mPenMode; }
    int GetDragMode() const { return mDragMode; }
    float GetTravel() const { return mTravel; }
    SToolRecord *GetToolRecord() { return &mTool; }
    bool TakeNewLineFlag();
    bool TakeZoomDragStarted();
    bool IsWhiteboardLayout() const { return (mModeBits & MODE_WHITEBOARD) != 0; }
    bool GetEngineFlag41() const;
    bool IsMouseDown() const { return mMouseDown; }
    void SetPressFlag2(bool on) { mPressFlag2 = on; }
    bool GetPressFlag2() const { return mPressFlag2; }
    int SetToolLineWidth(float width);
    int SetToolColor(const float *rgba);
    int SetToolTransparency(float transparency);
    void SetMousePosition(int x, int y);
    void SetEventList(CEventList *events) { mEventList = events; }
    CG3D_Whiteboard *Whiteboard() const { return mWhiteboard.get(); }
    SInterfaceWindow *Window() const { return mWindow.get(); }
    // The main widget closes: the window record leaves the dispatcher and nothing more is drawn.
    void CloseWindow();

    // Pointer, sliders, keys and tools (CQGL_TPX_InterfaceInput.cpp) ---------------------------
    bool LeftMouseButtonDown(int x, int y, const SAppContext *context);
    bool LeftMouseButtonDownWhiteBoard(int x, int y, const SAppContext *context);
    bool MouseMove(CG3D_Engine *engine, int x, int y, const SAppContext *context);
    void LeftMouseButtonUp(int x, int y);
    // text: the key event's characters; when it is one printable character, that character
    // (in the system code page) is typed instead of what the key code gives.
    bool KeyToChar(int key, bool shift, const QString &text = QString());
    bool IsOverInterface();
    // The pointer left the widget: nothing of the interface is hovered any more. True when
    // something was (the frame must be drawn again).
    bool PointerLeft();
    void SliderControl(SG3DcomParams *record);
    float SliderDrag(SG3DcomParams *record, float coordinate);
    void ZoomSlider(CG3D_Engine *engine, float value, const SAppContext *context);
    void UpdateZoomSlider();
    float SetImageRotation(SG3DcomParams *ring);
    bool RingAngleAt(float x, float y, SG3DcomParams *ring, float *out);
    void SetRingAngle(float degrees);
    void SetTiltSlider(float degrees);
    void ApplyTilt(CG3D_Engine *engine);
    void ResetNorth();
    void TransparencySlider();
    void SetToolMode(int mode);
    void SelectHandTool();
    bool FinishLine();
    void FinishTextMode();
    void CloseWhiteboardPanel();
    void WhiteboardPen(bool pen);
    bool WhiteboardGesture(int x, int y, const char *name);
    void StartHighlight(const char *name, int penImage);
    bool HighlightStep();
    void ShowWhiteboardControlAtMouse();
    float WhiteboardRotateOffset();

    enum { MODE_WHITEBOARD = 0x1 };

signals:
    void SignalJaNeinButton(bool yes);
    void SignalSucheButton();
    void SignalZoomInOut(int direction);
    void SignalShowMainMenu();
    void SignalShowToolMenu();
    void SignalSwitchProfiles();
    void SignalQuit();
    void SignalShowFlypathDialog();
    void SignalSucheOkButton();
    void SignalTrafficSignsClicked();
    void SignalMaterialButtonClicked();
    void SignalSetToolColor(const float *rgba, bool on);
    void SignalSetToolLineWidth(float width);
    void SignalSetToolTransparency(float transparency);
    void SignalActivateToolPage(ETabToolPage page);
    void SignalDeleteLast();
    void SignalCloseFlugDialog();
    void SignalStartHoldAction(EModifyMode mode);
    void SignalSetArrowCursor();
    void SignalScreenCaptureToMeeting();
    void SignalSwitchAutoRotate();

private:
    void InitQtButtons();
    // Where the panel row is too narrow for the buttons at its right end beside the search
    // (a small screen at a large display scale), they sit on the panel's top edge instead, at
    // their places from the right; otherwise at the places the interface file gives.
    void FitPanelRow();
    void ConnectSignals();
    void InitRefRects();
    void SetHeightReadout(double heightKm);
    void DesktopButton(const std::string &name, const SAppContext *context);
    void WhiteboardButton(const std::string &name, const SAppContext *context);
    bool NightView(const SAppContext *context) const { return context && context->mNightView; }
    void OpenSchoolSearch();

public:
    // Pointer state, widget pixels.
    int mMouseX = 0;
    int mMouseY = 0;
    int mPrevMouseX = 0;
    int mPrevMouseY = 0;
    float mMoveScaledX = 0;
    float mMoveScaledY = 0;
    float mMoveX = 0;
    float mMoveY = 0;
    bool mMouseDown = false;
    bool mPressFlag2 = false;
    int mPressX = 0;
    int mPressY = 0;
    float mTravel = 0;
    int mLanguage = 0;
    // What a click on a town opens on the web (ELinkMode; 0: nothing).
    int mLinkMode = 0;
    bool mMoveBlocked = false;
    int mModeBits = 0;
    int mPrevModeBits = 0;
    std::string mHighlightButton;
    int mHighlightCount = 0;
    SG3DcomParams mSlider;
    std::unique_ptr<CG3DReslistInterface> mCommandObject;
    std::unique_ptr<SInterfaceWindow> mWindow;
    // The offsets the interface file gives the buttons at the panel's right end (FitPanelRow).
    std::vector<float> mPanelButtonRows;
    bool mWindowClosed = false;
    // The read-outs last written (8-bit texts): longitude, latitude, camera height.
    std::string mLongText;
    std::string mLatiText;
    std::string mHeightText;
    // Where the last measuring click was (widget pixels); the distance box stands beside it.
    int mMeasureX = 0;
    int mMeasureY = 0;
    CEventList *mEventList = nullptr;
    const char *mTopKnot = "MainKnot";
    bool mZoomDragStarted = false;
    std::unique_ptr<CG3D_Whiteboard> mWhiteboard;
    SG3DcomParams mZoomSliderRec;
    SG3DcomParams mRingRec;
    SG3DcomParams mKippSliderRec;
    SG3DcomParams mHoeheRec;
    SG3DcomParams mLongRec;
    SG3DcomParams mLatiRec;
    float mRingAngle = 0;
    float mRingGrab = 0;
    float mTiltValue = 0;
    SRefRect mRefRects[5];
    SToolRecord mTool;
    int mToolMode = ETOOL_HAND;
    int mPenKind = ETOOL_PEN;
    bool mNewLine = true;
    int mPenMode = EPEN_NONE;
    int mSliderGrabX = 0;
    int mSliderGrabY = 0;
    int mDragMode = EDRAG_MOVE;
    int mDragModeSaved = EDRAG_MOVE;
    QObject *mMainWidget;
    CG3D_Engine *mCameraEngine;
    // Rest position of the whiteboard transparency slider, read at its first use.
    bool mTranspRestKnown = false;
    int mTranspRest[2] = {0, 0};
};
