// Whiteboard input for the globe: the bridge loader that binds Tafelbrug from the program
// folder, and the handler that turns its messages into pens, the control ring and camera
// gestures.
#pragma once

#include <functional>
#include <string>

class CG3D_Engine;
class CQGL_TPX_Interface;
struct SSmartboardMessage;

// What the bridge loader calls for each message it receives.
class CSmartboardMessageProcessor
{
public:
    virtual ~CSmartboardMessageProcessor() = default;
    virtual void ProcessSmartBoardMessage(const SSmartboardMessage *message) = 0;
};

// Loads the bridge library by its path and binds its three exports by name. Stands in for
// loading "Tafelbrug.dll" with ordinals: on Linux the library is "libtafelbrug.so" beside
// the program and its exports are named.
class CInterfaceTafelbrug
{
public:
    enum EResult { EOK = 0, ENOLIBRARY = 1, ENOEXPORT = 2 };
    static const char *const kLibraryName;

    ~CInterfaceTafelbrug();
    // Loads the library, binds the exports and initialises the board for the window.
    EResult Init(const std::string &libraryPath, void *window, CSmartboardMessageProcessor *p);
    // Asks the bridge for its queued messages and hands each to the processor; true when a
    // list came back (even an empty one).
    bool Poll(void *window, unsigned messageId);
    int GetMessageNr() const;

    bool mEnabled = false;
    std::string mError;

private:
    void *mLibrary = nullptr;
    CSmartboardMessageProcessor *mProcessor = nullptr;
    int (*mGetMessageNr)() = nullptr;
    SSmartboardMessage **(*mGetSmartboardMessage)(int, unsigned) = nullptr;
    bool (*mInitSmartboard)(void *) = nullptr;
};

// Pens, eraser, touches and gestures of the board on the globe and its interface.
class CSmartboardPenInput
{
public:
    // Widget work the handler asks for: unselect the polygon, switch the tools dialog
    // between pen and normal controls.
    struct SHooks
    {
        std::function<void()> mUnselectPoly;
        std::function<void(bool)> mToolsDialogPen;
    };

    CSmartboardPenInput(CG3D_Engine *engine, CQGL_TPX_Interface *ui, SHooks hooks = {});

    void Process(const SSmartboardMessage &message);
    void SetPenColor(int colour);

    const float *PenColor() const { return mPenColor; }
    bool PenActive() const { return mPenActive; }
    bool ToolDown() const { return mToolDown; }
    int SavedToolMode() const { return mSavedToolMode; }
    int MouseX() const { return mMouseX; }
    int MouseY() const { return mMouseY; }
    // The widget's tool-down flag and mouse position, which its mouse input shares: the
    // globe pass adds the points of a pen line where the mouse position is.
    void ShareState(bool toolDown, int mouseX, int mouseY);
    static constexpr int kNoSavedMode = 11;

private:
    void StartLine();
    bool Erasing() const;
    void EraseAt(int x, int y);
    void ViewChanged();

    CG3D_Engine *mEngine;
    CQGL_TPX_Interface *mInterface;
    SHooks mHooks;
    bool mPenActive = false;
    bool mToolDown = false;
    int mMouseX = 0;
    int mMouseY = 0;
    int mSavedToolMode = kNoSavedMode;
    float mPenColor[4] = {0, 0, 0, 1};
    float mPenWidth = 3.0f;
    float mPenTransparency = 0.0f;
    float mPanLastY = 0;
    double mScaleHeight = 0;
};
