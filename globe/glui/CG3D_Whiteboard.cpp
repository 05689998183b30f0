/*
 * Runs the pen's control ring: which sub-knot is active, how the move knot fades out, and how a
 * press turns into a rotation. SetMouseDown has to store the press position before LeftButtonDown,
 * because the ring test reads it from the members. The ring is asked first, and only a press it
 * refuses goes on as an ordinary interface click. A press that grabs the ring stores a start
 * angle, and GetSmartRotateOffset then measures each step of the drag from it.
 */
#include "glui/CG3D_Whiteboard.h"

#include "engine/CG3D_Engine.h"
#include "glui/CG3DResHelper.h"
#include "util/GlobalValues.h"

#include <cmath>

namespace {

const int kFadeFrames = 15;
// The knob centres lie this far right of and below the knot's place.
const int kKnobCentre = 80;
// Presses this far from the move box's centre grab the turning ring.
const double kRingInner = 64;
const double kRingOuter = 100;

} // namespace

CG3D_Whiteboard::CG3D_Whiteboard() = default;

CG3D_Whiteboard::~CG3D_Whiteboard() = default;

void CG3D_Whiteboard::InitSmartControlMap()
{
    // Only names the resource search finds get a record; ControlInside answers false for the
    // others.
    for (const char *name : {"SmartMoveBox", "SmartDrawBox", "SmKippImg", "SmZoomImg"}) {
        auto record = std::make_unique<SG3DcomParams>();
        record->mName = name;
        if (CG3DResHelper::SearchChild(record.get()))
            mControlMap[name] = std::move(record);
    }
}

void CG3D_Whiteboard::SetMouseDown(int x, int y)
{
    mMouseDownX = x;
    mMouseDownY = y;
}

void CG3D_Whiteboard::ShowAt(int x, int y)
{
    // The flag starts out true, so a call does nothing until ShowBoardKnot(false) has hidden the
    // ring.
    if (mBoardKnotShown)
        return;
    CG3DResHelper::ShowKnot("SmartBoardKnot", true);
    mBoardKnotShown = true;
    // The offset is taken in widget units and then scaled: at ratio 2 the point (300, 200) places
    // the knot at (366, 200).
    const float r = GlobalDevicePixelRatio();
    CG3DResHelper::SetPosition(
        "SmartBoardKnot", int(float(x - 117) * r), int(float(y - 100) * r), false);
}

void CG3D_Whiteboard::ShowBoardKnot(bool show)
{
    CG3DResHelper::ShowKnot("SmartBoardKnot", show);
    mBoardKnotShown = show;
}

void CG3D_Whiteboard::StartFadeOut()
{
    mSmartFadeMode = ESMARTFADE_FADE_OUT;
    mFadeCounter = kFadeFrames;
}

bool CG3D_Whiteboard::FadeStep()
{
    switch (mSmartFadeMode) {
    case ESMARTFADE_FADE_OUT:
        if (mFadeCounter > 0) {
            // The fade is set before the count drops, so the 15 steps run from 15/15 down to 1/15;
            // the last one also hides the knot and closes the fade.
            CG3DResHelper::SetFade("SmartMoveKnot", float(mFadeCounter) / kFadeFrames);
            if (--mFadeCounter > 0)
                return true;
            CG3DResHelper::ShowKnot("SmartMoveKnot", false);
            CG3DResHelper::ShowItem("SmVerschiebeBox", true);
            mMoveKnotShown = false;
            mActiveKnot = KNOT_MAIN;
            CG3DResHelper::ReleaseButton("MoveModusBt");
        }
        mSmartFadeMode = ESMARTFADE_0;
        return true;
    case ESMARTFADE_1:
        if (mIdleCountdown > 0)
            --mIdleCountdown;
        return false;
    default: return false;
    }
}

void CG3D_Whiteboard::ActivateZoomKnot()
{
    mActiveKnot = KNOT_ZOOM;
    CG3DResHelper::ShowKnot("SbZoomKnot", true);
}

void CG3D_Whiteboard::ActivateTiltKnot()
{
    mActiveKnot = KNOT_TILT;
    CG3DResHelper::ShowKnot("SbKippKnot", true);
}

void CG3D_Whiteboard::CentreOf(const char *name, int *x, int *y) const
{
    CG3DResHelper::GetPosition(name, x, y);
    // Positions are in device pixels, and the knobs are drawn at the pixel ratio.
    const int centre = int(float(kKnobCentre) * GlobalDevicePixelRatio());
    *x += centre;
    *y += centre;
}

void CG3D_Whiteboard::ActivateRotateKnot()
{
    CG3DResHelper::ShowKnot("SbDrehKnot", true);
    int cx = 0, cy = 0;
    CentreOf("SbDrehKnot", &cx, &cy);
    mActiveKnot = KNOT_ROTATE;
    float a = 0;
    if (GetDragAngle(mMouseDownX, mMouseDownY, cx, cy, &a))
        mSmartInitAngle = a;
}

// Gives the step since the previous call, not the whole turn: a stored angle of 1.2 and a new one
// of 1.0 yield 0.2, and 1.0 becomes the next start.
int CG3D_Whiteboard::GetSmartRotateOffset(float *out, int x, int y)
{
    int cx = 0, cy = 0;
    CentreOf("SbDrehKnot", &cx, &cy);
    float a = 0;
    if (GetDragAngle(x, y, cx, cy, &a)) {
        *out = mSmartInitAngle - a;
        mSmartInitAngle = a;
    }
    return 0;
}

bool CG3D_Whiteboard::LeftButtonDown(SG3DcomParams &record)
{
    if (SmartBoardControlDown())
        return true;
    return LeftMouseClick(record);
}

void CG3D_Whiteboard::LeftButtonUp()
{
    if (mActiveKnot == KNOT_MAIN)
        return;
    mActiveKnot = KNOT_MAIN;
    CG3DResHelper::ShowKnot("SbMainKnot", true);
}

bool CG3D_Whiteboard::SmartBoardControlDown()
{
    if (mSmartFadeMode != ESMARTFADE_1 || mSmartControlMode != ESMARTCONTROLMODE_MOVE)
        return false;
    if (!ControlInside("SmartMoveBox", mMouseDownX, mMouseDownY))
        return false;
    const bool grabbed = InnerCircleCheck();
    // A press inside the box brings the knot to full opacity even when it misses the turning ring.
    CG3DResHelper::SetFade("SmartMoveKnot", 1.0f);
    return grabbed;
}

bool CG3D_Whiteboard::InnerCircleCheck()
{
    if (!mMoveKnotShown)
        return false;
    int cx = 0, cy = 0;
    CentreOf("SmartMoveBox", &cx, &cy);
    const double dx = mMouseDownX - cx, dy = mMouseDownY - cy;
    const double d = std::sqrt(dx * dx + dy * dy);
    const double r = GlobalDevicePixelRatio();
    // The radii are for ratio 1: a press 90 right and 120 down of the centre is 150 away, outside
    // at ratio 1 but within 128 to 200 at ratio 2.
    if (d < kRingInner * r || d > kRingOuter * r)
        return false;
    CG3DResHelper::ClickButton("SmDrehBt", true);
    mActiveKnot = KNOT_ROTATE;
    float a = 0;
    if (GetDragAngle(mMouseDownX, mMouseDownY, cx, cy, &a))
        mSmartInitAngle = a;
    return true;
}

bool CG3D_Whiteboard::LeftMouseClick(SG3DcomParams &record)
{
    return CG3DResHelper::LeftMouseClick(&record);
}

bool CG3D_Whiteboard::ControlInside(const std::string &name, int x, int y)
{
    // Looking up an unknown name adds an empty entry to the map, which the next test catches.
    std::unique_ptr<SG3DcomParams> &record = mControlMap[name];
    if (!record)
        return false;
    record->mPos[0] = float(x);
    record->mPos[1] = float(y);
    return CG3DResHelper::Inside(record.get());
}
