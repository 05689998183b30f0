// Mouse input: the interface first, then the globe by the interface's move mode.
#include "app/CQGL_VeltmarZedore.h"

#include "engine/CG3D_Engine.h"
#include "glui/CQGL_TPX_Interface.h"
#include "glui/EG3Dcom.h"
#include "scenes/CGL_ToolDraw.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"

namespace {

const int kSettleFrames = 30;

SAppContext contextOf(const STPX_Context &c)
{
    SAppContext out;
    out.mAppMode = c.mAppMode;
    out.mNightView = c.mNightViewOn;
    return out;
}

} // namespace

void CQGL_VeltmarZedore::LeftMouseButton(bool down)
{
    if (GlobalGetInitStage() != 2 || !mEngine || !mInterface)
        return;
    const SAppContext context = contextOf(*this);
    if (down) {
        mPressPending = true;
        if (IsInsideDialog(mMouseX, mMouseY)) {
            mPressedInDialog = true;
            return;
        }
        mPressedInDialog = false;
        mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
        if (mInterface->LeftMouseButtonDown(mMouseX, mMouseY, &context)) {
            if (mInterface->GetToolMode() != ETOOL_FLIGHT) {
                mInterface->FinishLine();
                mEngine->UnselectToolLines();
            }
            mToolDown = false;
            mHandled = true;
        } else {
            // A press on the globe ends typing in a field: the keys are shortcuts again.
            EG3Dcom(EG3DcomDeactivateTextfield, nullptr);
            mClickCount = 0;
            if (PickWithShift() != 0) {
                mHoldObject = mClickObject;
                mHandled = true;
                mShiftPickResult = true;
            } else {
                DeselectAll();
                mShiftPickResult = ShiftPickObject();
            }
            if (mHoldObject == 0) {
                int vx = 0, vy = 0;
                WindowToViewport(mMouseX, mMouseY, &vx, &vy);
                // A plain click on a symbol follows its link a little later.
                if (mEngine->SymbolClicked(vx, vy, false)) {
                    mSingleClick = true;
                    mClickCount = 20;
                }
            }
            if (!mHandled && mHoldObject == 0 && ToolLeftButtonDown())
                mHandled = true;
        }
        mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
        return;
    }
    if (mInterface->GetToolMode() == ETOOL_HAND)
        UpdateCursor();
    if (!mPressedInDialog)
        mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    // A click, not a drag: the town's web page, else a measuring point, else (on the
    // whiteboard, with nothing picked) the control ring where the pen touched.
    if (!mHandled && mInterface->GetTravel() < 3 && !OpenWebLookup()) {
        if (mInterface->GetPenMode() == EPEN_MEASURE) {
            // The frame's pick lies where the mouse was at the last frame; a quick click comes
            // before the next one, so the point is picked at the click itself.
            if (PickAtMouse())
                mEngine->AddMeasurePoint(mPickLongitude, mPickLatitude, mPickHeight);
            // The distance box stands beside the last point.
            mInterface->mMeasureX = mMouseX;
            mInterface->mMeasureY = mMouseY;
            mHandled = true;
        } else if (mWhiteboardMode == 1 && !mShiftPickResult) {
            mInterface->ShowWhiteboardControlAtMouse();
        }
    }
    mHold.Stop();
    mInterface->LeftMouseButtonUp(mMouseX, mMouseY);
    if (mInterface->TakeZoomDragStarted())
        mEngine->UpdateLabelScale();
    if (mEngine->GetEngineFlag(EG3D_FLAG_VIEWCHANGED)) {
        mEngine->mSettleCount = kSettleFrames;
        mViewChanged = true;
        mEngine->ClearEngineFlag(EG3D_FLAG_VIEWCHANGED);
    } else {
        mEngine->ClearEngineFlag(EG3D_FLAG_REDRAW_UI);
    }
    const int toolMode = mInterface->GetToolMode();
    if (mInterface->GetPenMode() == EPEN_FREEHAND) {
        mInterface->FinishLine();
        mEngine->UnselectToolLines();
    }
    if (mToolDown && (toolMode == ETOOL_PEN_FILLED || toolMode == ETOOL_LINE_FILLED))
        mEngine->ToolTessPoly();
    if (mInterface->GetPenMode() == EPEN_FREEHAND)
        mToolDown = false;
    mHandled = false;
    mHoldObject = 0;
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CQGL_VeltmarZedore::RightMouseButton(bool down)
{
    if (!mEngine)
        return;
    mRightDown = down;
    if (mEngine->GetEngineFlag(EG3D_FLAG_VIEWCHANGED)) {
        mEngine->mSettleCount = kSettleFrames;
        mEngine->ClearEngineFlag(EG3D_FLAG_VIEWCHANGED);
        mViewChanged = true;
    }
}

void CQGL_VeltmarZedore::leaveEvent(QEvent *event)
{
    CQGL_Basic::leaveEvent(event);
    // A tooltip of the panel must not stay on the globe, and in its saved pictures, while the
    // pointer is over a dialog the panel opened.
    if (mInterface && mInterface->PointerLeft() && mEngine)
        mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CQGL_VeltmarZedore::MouseMove()
{
    if (GlobalGetInitStage() != 2 || !mEngine || !mInterface)
        return;
    const SAppContext context = contextOf(*this);
    if (mRightDown) {
        mInterface->MouseMove(mEngine, mMouseX, mMouseY, &context);
        DragView();
        return;
    }
    if (MoveHoldObject())
        return;
    if (IsInsideDialog(mMouseX, mMouseY))
        return;
    if (mInterface->GetToolMode() != ETOOL_HAND)
        mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    if (mInterface->MouseMove(mEngine, mMouseX, mMouseY, &context)) {
        if (mEngine->GetEngineFlag(EG3D_FLAG_VIEWMOVED)) {
            // Level only: the slider's SetHeightKm already placed the view offset with the
            // ground height, which ApplyPendingViewOffset would leave out.
            mEngine->UpdateLevel();
            mEngine->ClearEngineFlag(EG3D_FLAG_VIEWMOVED);
        }
        return;
    }
    if (!mInterface->IsMouseDown())
        return;
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    switch (mInterface->GetDragMode()) {
    case EDRAG_MOVE:
        UpdateCursor();
        DragView();
        break;
    case 2:
        mEngine->mHeading += mInterface->mMoveX;
        mEngine->mTilt -= mInterface->mMoveY;
        mEngine->SetEngineFlag(EG3D_FLAG_VIEWCHANGED, true);
        break;
    case EDRAG_DRAW:
        if (mToolDown) {
            if (mInterface->GetPenMode() == EPEN_FREEHAND) {
                if (mInterface->GetToolMode() == ETOOLMODE_ERASER)
                    mEngine->ToolHitTest(mMouseX, mMouseY);
                else
                    RefreshViewMatrices();
            }
        } else if (!mHandled) {
            mEngine->MoveView(mInterface->mMoveScaledX, mInterface->mMoveScaledY, 0, false);
            mEngine->SetEngineFlag(EG3D_FLAG_VIEWCHANGED, true);
            mInterface->ShowPosition(mEngine);
        }
        break;
    case EDRAG_ZOOM:
        mEngine->SetHeightKm((1 + mInterface->mMoveY / 100) * mEngine->mHeightKm);
        mEngine->SetEngineFlag(EG3D_FLAG_VIEWCHANGED, true);
        SlotZoomInOut(2);
        break;
    case EDRAG_TILT:
        mEngine->mTilt += mInterface->mMoveX / 3;
        mEngine->SetEngineFlag(EG3D_FLAG_VIEWCHANGED, true);
        break;
    case EDRAG_ROTATE:
        mEngine->mHeading += mInterface->WhiteboardRotateOffset();
        mEngine->SetEngineFlag(EG3D_FLAG_VIEWCHANGED, true);
        mEngine->NormalizeHeading();
        break;
    default: ShowMessageBox("Unhandled switch in mGuiInterface->GetMoveMode()"); break;
    }
}

void CQGL_VeltmarZedore::Wheel(float delta)
{
    // Wheel turns before the one-time initialisation have nothing to zoom.
    if (!mEngine || !mInterface || delta == 0)
        return;
    mEngine->ZoomStep(delta < 0 ? -1.0f : 1.0f);
    mInterface->UpdateZoomSlider();
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    mEngine->UpdateLevel();
    mEngine->mSettleCount = kSettleFrames;
    mInterface->ShowPosition(mEngine);
    // A wheel turn ends the zoom toggle.
    SlotZoomInOut(2);
    mViewChanged = true;
    mWheelCount = kSettleFrames;
}

bool CQGL_VeltmarZedore::PickAtMouse()
{
    makeCurrent();
    RefreshViewMatrices();
    int vx = 0, vy = 0;
    WindowToViewport(mMouseX, mMouseY, &vx, &vy);
    return mEngine->PickOsmPosition(
        vx, vy, &mPickTile, &mPickLongitude, &mPickLatitude, &mPickHeight);
}

bool CQGL_VeltmarZedore::ToolLeftButtonDown()
{
    const int toolMode = mInterface->GetToolMode();
    if (toolMode == ETOOL_HAND)
        return false;
    // The drawing tool follows the interface's tool; a new tool drops the line being drawn.
    if (toolMode != ETOOL_FLIGHT && mEngine->GetToolDraw()
        && mEngine->GetToolDraw()->mMode != toolMode)
        mEngine->SetDrawToolMode(toolMode);
    const SToolRecord *tool = mInterface->GetToolRecord();
    static const float kRed[4] = {1, 0, 0, 1};
    const float *colour = tool && tool->mColor ? tool->mColor : kRed;
    const float width = tool ? tool->mWidth : 2.0f;
    const float transparency = tool ? tool->mTransparency : 0.0f;
    // Presses of the two-point line: the second one ends it.
    static int lineClicks = 0;
    switch (mInterface->GetPenMode()) {
    case EPEN_POLYLINE: {
        // A line ended meanwhile (a scene's drawings, a deletion) is not there to extend: the
        // press starts a new one, or it would add its point to no line.
        const CGL_ToolDraw *current = mEngine->mCurrentTool;
        if (mInterface->TakeNewLineFlag() || (current && !current->mCurrentPoly)) {
            mEngine->NewToolLine(colour, width, transparency, true);
            mToolDown = true;
            lineClicks = 0;
        }
        mAddPointNextFrame = true;
        if (toolMode == ETOOL_LINE) {
            if (++lineClicks >= 2) {
                mInterface->FinishLine();
                lineClicks = 0;
            }
        } else {
            lineClicks = 0;
        }
        return true;
    }
    case EPEN_MEASURE: mAddPointNextFrame = true; return false;
    case EPEN_FREEHAND:
        if (toolMode == ETOOLMODE_ERASER)
            mEngine->ToolHitTest(mMouseX, mMouseY);
        else
            mEngine->NewToolLine(colour, width, transparency, false);
        mToolDown = true;
        return true;
    default: return false;
    }
}
