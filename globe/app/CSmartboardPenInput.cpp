/*
 * Turns whiteboard messages into drawing, erasing and camera moves on the globe. One class loads
 * the bridge library and, on each poll, hands the queued messages to a processor; the widget,
 * acting as that processor, passes them to the pen handler. The handler keeps whether a pen or the
 * eraser is out, whether it is touching, and which tool mode to give back later. The widget must
 * share its tool-down flag and mouse position before a message is processed and read them back
 * afterwards, because its mouse input uses the same values.
 */
#include "app/CSmartboardPenInput.h"

#include "SmartboardMessage.h"
#include "engine/CG3D_Engine.h"
#include "glui/CG3DResHelper.h"
#include "glui/CQGL_TPX_Interface.h"
#include "scenes/CGL_ToolDraw.h"
#include "util/GlobalValues.h"

#include <dlfcn.h>

#include <cstring>

const char *const CInterfaceTafelbrug::kLibraryName = "libtafelbrug.so";

namespace {

// The eraser message sets this mode on the interface; contacts and moves compare against it to
// choose between cutting lines and drawing one.
constexpr int kEraserToolMode = 10;

// Scale and rotate messages carry a float's bit pattern in an integer field, so the bytes are
// copied, not converted: 0x3F800000 gives 1.0, where a cast would give 1065353216. The memcpy also
// avoids breaking the aliasing rules.
float FloatBits(int32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

// Bridge loader ------------------------------------------------------------------------------

CInterfaceTafelbrug::~CInterfaceTafelbrug()
{
    // The bridge stays loaded for the run; its SDK may still hold the window.
}

// EOK only means that the library and all three exports were found. The board itself may still
// decline, which shows as mEnabled being false, so callers have to check both. On a failure mError
// holds the text for the user.
CInterfaceTafelbrug::EResult CInterfaceTafelbrug::Init(
    const std::string &libraryPath, void *window, CSmartboardMessageProcessor *processor)
{
    mEnabled = false;
    mError.clear();
    // By its full path only: a library of that name elsewhere on the search path is not ours.
    mLibrary = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!mLibrary) {
        mError = std::string("LoadLibrary Fehler (DLL nicht gefunden): ") + kLibraryName;
        return ENOLIBRARY;
    }
    struct SExport
    {
        const char *mName;
        void **mTarget;
    } exports[] = {{"GetMessageNr", reinterpret_cast<void **>(&mGetMessageNr)},
        {"GetSmartboardMessage", reinterpret_cast<void **>(&mGetSmartboardMessage)},
        {"InitSmartboard", reinterpret_cast<void **>(&mInitSmartboard)}};
    // Each target is the address of a member pointer, so a found symbol is bound at once. The
    // first missing name ends the loop, before the processor is set or the board is initialised.
    for (const SExport &e : exports) {
        *e.mTarget = dlsym(mLibrary, e.mName);
        if (!*e.mTarget) {
            mError = std::string("Funktion in DLL nicht gefunden: ") + e.mName;
            return ENOEXPORT;
        }
    }
    mProcessor = processor;
    mEnabled = mInitSmartboard(window);
    return EOK;
}

// The bridge returns an array of message pointers ended by a null entry. Messages are handled
// synchronously and in order; the window argument is not used.
bool CInterfaceTafelbrug::Poll(void *, unsigned messageId)
{
    if (!mGetSmartboardMessage)
        return false;
    SSmartboardMessage **list = mGetSmartboardMessage(0, messageId);
    if (!list)
        return false;
    for (int i = 0; list[i]; ++i)
        if (mProcessor)
            mProcessor->ProcessSmartBoardMessage(list[i]);
    return true;
}

int CInterfaceTafelbrug::GetMessageNr() const
{
    return mGetMessageNr ? mGetMessageNr() : -1;
}

// Message handling ---------------------------------------------------------------------------

CSmartboardPenInput::CSmartboardPenInput(CG3D_Engine *engine, CQGL_TPX_Interface *ui, SHooks hooks)
    : mEngine(engine)
    , mInterface(ui)
    , mHooks(std::move(hooks))
{
}

// Red sits in the lowest byte, then green, then blue: 0xFF8000 becomes red 0, green 0.502, blue 1.
// Width and transparency go back to the pen's defaults too, so every pen contact starts with the
// same style.
void CSmartboardPenInput::SetPenColor(int colour)
{
    mPenColor[0] = float(colour & 0xFF) / 255;
    mPenColor[1] = float((colour >> 8) & 0xFF) / 255;
    mPenColor[2] = float((colour >> 16) & 0xFF) / 255;
    mPenColor[3] = 1.0f;
    mPenWidth = 3.0f;
    mPenTransparency = 0.0f;
}

void CSmartboardPenInput::StartLine()
{
    // The pen's style is the interface's line style too, so that a mouse line goes on with it.
    if (mInterface) {
        mInterface->SetToolColor(mPenColor);
        mInterface->SetToolLineWidth(mPenWidth);
        mInterface->SetToolTransparency(mPenTransparency);
    }
    if (mEngine) {
        // The drawing tool follows the interface's tool, as at a mouse press.
        CGL_ToolDraw *tool = mEngine->GetToolDraw();
        if (mInterface && tool && tool->mMode != mInterface->GetToolMode())
            mEngine->SetDrawToolMode(mInterface->GetToolMode());
        mEngine->UnselectToolLines();
        mEngine->NewToolLine(mPenColor, mPenWidth, mPenTransparency, false);
    }
}

bool CSmartboardPenInput::Erasing() const
{
    return mInterface && mInterface->GetToolMode() == kEraserToolMode;
}

void CSmartboardPenInput::EraseAt(int x, int y)
{
    // The globe's last frame placed the lines on the screen; the eraser works in its pixels.
    if (mEngine && mEngine->ToolHitTest(x, y))
        mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CSmartboardPenInput::ShareState(bool toolDown, int mouseX, int mouseY)
{
    mToolDown = toolDown;
    mMouseX = mouseX;
    mMouseY = mouseY;
}

// Runs when a pan, scale or rotate gesture ends; the steps in between change only the camera
// values.
void CSmartboardPenInput::ViewChanged()
{
    if (!mEngine)
        return;
    mEngine->mSettleCount = 30;
    mEngine->UpdateLevel();
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CSmartboardPenInput::Process(const SSmartboardMessage &m)
{
    switch (m.type) {
    case ESMARTBMSG_DOWN: {
        mMouseX = m.x;
        mMouseY = m.y;
        if (mInterface) {
            mInterface->SetMousePosition(m.x, m.y);
            // Message positions are in logical pixels while the rollover test wants device pixels:
            // at a ratio of 2, a contact at (100, 50) is tested at (200, 100). The interface calls
            // keep the unscaled position.
            const float r = GlobalDevicePixelRatio();
            SG3DcomParams record;
            if (CG3DResHelper::RolloverInside(int(r * m.x), int(r * m.y), &record)) {
                mInterface->WhiteboardGesture(m.x, m.y, record.mName.c_str());
                // A contact on a control starts no line and leaves mToolDown as it was.
                break;
            }
        }
        if (mPenActive) {
            if (Erasing()) {
                // The eraser cuts the lines under the contact; a line of its own would be an
                // empty line left in the drawing.
                EraseAt(m.x, m.y);
            } else {
                SetPenColor(m.color);
                StartLine();
            }
            mToolDown = true;
        }
        break;
    }
    case ESMARTBMSG_UP:
        mMouseX = m.x;
        mMouseY = m.y;
        if (mPenActive) {
            if (mEngine)
                mEngine->UnselectToolLines();
            mToolDown = false;
        }
        break;
    case ESMARTBMSG_MOVE:
        if (!mPenActive)
            break;
        if (mInterface) {
            mInterface->SetMousePosition(mMouseX, mMouseY);
            const int mode = mInterface->GetToolMode();
            if (mode == kEraserToolMode) {
                EraseAt(m.x, m.y);
                mToolDown = true;
            } else if (mode == ETOOL_PEN && !mToolDown) {
                // Reached when the pen moves without a drawing contact before it, for example
                // after touching down on a control and sliding off. The line then takes the colour
                // set last.
                StartLine();
                mToolDown = true;
            }
        }
        mMouseX = m.x;
        mMouseY = m.y;
        break;
    case ESMARTBMSG_PEN:
        // A repeated pen message must stop here, or the pen's own mode would overwrite the saved
        // one.
        if (mPenActive)
            break;
        mPenActive = true;
        // Has to be read before WhiteboardPen(true) switches the interface over to the pen.
        if (mInterface)
            mSavedToolMode = mInterface->GetToolMode();
        SetPenColor(m.color);
        if (mInterface)
            mInterface->WhiteboardPen(true);
        if (mEngine)
            mEngine->UnselectToolLines();
        if (mHooks.mToolsDialogPen)
            mHooks.mToolsDialogPen(true);
        CG3DResHelper::ClickButton("SbHandBt", true);
        break;
    case ESMARTBMSG_ERASER:
        // With a pen already out the tool mode is the pen's; the tray gives back the one before.
        if (mInterface && !mPenActive)
            mSavedToolMode = mInterface->GetToolMode();
        mPenActive = true;
        if (mInterface)
            mInterface->WhiteboardPen(true);
        if (mEngine)
            mEngine->UnselectToolLines();
        if (mHooks.mUnselectPoly)
            mHooks.mUnselectPoly();
        if (mInterface) {
            mInterface->SetToolMode(kEraserToolMode);
            mInterface->SetMousePosition(0, 0);
        }
        break;
    case ESMARTBMSG_NOTOOL:
        if (mEngine)
            mEngine->UnselectToolLines();
        mToolDown = false;
        if (mInterface)
            mInterface->WhiteboardPen(false);
        mPenActive = false;
        if (mHooks.mToolsDialogPen)
            mHooks.mToolsDialogPen(false);
        // The saved mode is set after WhiteboardPen(false), so it is the one that remains.
        // Clearing it below keeps a second such message from forcing an old mode onto a tool
        // chosen since.
        if (mSavedToolMode != kNoSavedMode && mInterface)
            mInterface->SetToolMode(mSavedToolMode);
        mSavedToolMode = kNoSavedMode;
        break;
    case ESMARTBMSG_GESTURE_PAN:
        if (!mEngine)
            break;
        // In the gesture messages status 0 begins, 1 continues and 2 ends. Tilt changes by a
        // quarter degree-unit per pixel moved since the last message: going from y 400 to 380 adds
        // 5, and ClampTilt then limits the sum.
        if (m.status == 0) {
            mPanLastY = float(m.y);
        } else if (m.status == 1) {
            mEngine->mTilt += (mPanLastY - float(m.y)) * 0.25;
            mPanLastY = float(m.y);
            mEngine->ClampTilt();
        } else if (m.status == 2) {
            ViewChanged();
        }
        break;
    case ESMARTBMSG_GESTURE_SCALE:
        if (!mEngine)
            break;
        if (m.status == 0) {
            mScaleHeight = mEngine->mHeightKm;
        } else if (m.status == 1) {
            // Each value is a relative change applied to the previous result, so steps compound:
            // from 1000 km, two values of 0.1 give 900 and then 810.
            mScaleHeight = (1 - double(FloatBits(m.value))) * mScaleHeight;
            mEngine->SetHeightKm(mScaleHeight);
        } else if (m.status == 2) {
            ViewChanged();
        }
        break;
    case ESMARTBMSG_GESTURE_ROTATE:
        if (!mEngine)
            break;
        // Each value is subtracted from the current heading, so this gesture needs no start state
        // and ignores status 0.
        if (m.status == 1) {
            mEngine->mHeading -= double(FloatBits(m.value));
            mEngine->NormalizeHeading();
        } else if (m.status == 2) {
            ViewChanged();
        }
        break;
    default: break;
    }
    // The cases leave by break and not by return, so a redraw is requested after every message,
    // even one of an unknown type.
    if (mEngine)
        mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}
