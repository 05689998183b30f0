// Mouse input: the interface first, then the globe by the interface's move mode.
#include "app/CQGL_VeltmarZedore.h"

#include "app/GlobalValues.h"
#include "app/MessageBoxes.h"
#include "engine/CG3D_Engine.h"
#include "glui/CQGL_TPX_Interface.h"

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
            if (mInterface->GetToolMode() != ETOOL_FLIGHT)
                mInterface->FinishLine();
            mHandled = true;
        } else {
            mClickCount = 0;
        }
        mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
        return;
    }
    if (mInterface->GetToolMode() == ETOOL_HAND)
        UpdateCursor();
    if (!mPressedInDialog)
        mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    if (!mHandled && mInterface->GetTravel() < 3 && !OpenWebLookup()
        && mInterface->GetPenMode() == EPEN_MEASURE) {
        mEngine->AddMeasurePoint(mPickLongitude, mPickLatitude, mPickHeight);
        mHandled = true;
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
    if (mInterface->GetPenMode() == EPEN_FREEHAND)
        mInterface->FinishLine();
    mHandled = false;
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
    if (IsInsideDialog(mMouseX, mMouseY))
        return;
    if (mInterface->GetToolMode() != ETOOL_HAND)
        mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    if (mInterface->MouseMove(mEngine, mMouseX, mMouseY, &context)) {
        if (mEngine->GetEngineFlag(EG3D_FLAG_VIEWMOVED)) {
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
        if (!mHandled) {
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
    if (!mEngine || !mInterface)
        return;
    mEngine->WheelZoom(delta);
    mInterface->UpdateZoomSlider();
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    mEngine->UpdateLevel();
    mEngine->mSettleCount = kSettleFrames;
    mInterface->ShowPosition(mEngine);
    SlotZoomInOut(2);
    mViewChanged = true;
    mWheelCount = 30;
}
