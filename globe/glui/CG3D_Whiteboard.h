// The whiteboard control ring of the in-GL interface ("SmartBoardKnot"): shown at the pen,
// with sub-knots for zooming, tilting and turning the globe. It keeps which sub-knot is
// active, fades the move knot out when the menu closes, computes the turning angle of a drag
// around the rotate knob, and decides whether a press belongs to the ring or is an ordinary
// interface click. Owned by the interface object; all drawing goes through the named
// resources of the interface. GUI thread only.
#pragma once

#include "glui/EG3Dcom.h"

#include <map>
#include <memory>
#include <string>

class CG3D_Whiteboard
{
public:
    enum EActiveKnot { KNOT_ZOOM = 1, KNOT_MAIN = 2, KNOT_ROTATE = 3, KNOT_TILT = 4 };
    enum ESmartControlMode { ESMARTCONTROLMODE_MOVE = 0 };
    enum ESmartFade {
        ESMARTFADE_0 = 0, // closed
        ESMARTFADE_1 = 1, // open, idle
        ESMARTFADE_FADE_IN = 2,
        ESMARTFADE_FADE_OUT = 3,
        ESMARTFADE_WAIT = 4,
        ESMARTFADE_VOID = 5
    };

    CG3D_Whiteboard();
    ~CG3D_Whiteboard();

    void InitSmartControlMap();
    // Press position in device pixels.
    void SetMouseDown(int x, int y);
    // Shows the ring at a widget point unless it is shown already.
    void ShowAt(int x, int y);
    void ShowBoardKnot(bool show);
    void StartFadeOut();
    // One frame of the fade; true asks for a redraw.
    bool FadeStep();
    void ActivateZoomKnot();
    void ActivateTiltKnot();
    void ActivateRotateKnot();
    // The angle turned around the rotate knob since the last call; out is left alone when
    // the point lies too near the centre. Returns 0.
    int GetSmartRotateOffset(float *out, int x, int y);
    // True when the ring took the press; the record receives a clicked control's name.
    bool LeftButtonDown(SG3DcomParams &record);
    void LeftButtonUp();
    bool SmartBoardControlDown();
    bool LeftMouseClick(SG3DcomParams &record);
    bool ControlInside(const std::string &name, int x, int y);

    int mMouseDownX = 0;
    int mMouseDownY = 0;
    int mFadeCounter = 0;
    int mIdleCountdown = 250;
    int mActiveKnot = KNOT_MAIN;
    bool mBoardKnotShown = true;
    int mSmartControlMode = ESMARTCONTROLMODE_MOVE;
    int mSmartFadeMode = ESMARTFADE_1;
    bool mMoveKnotShown = false;
    float mSmartInitAngle = 0;
    // Control records by name: the control's child entry and the last test point.
    std::map<std::string, std::unique_ptr<SG3DcomParams>> mControlMap;

private:
    bool InnerCircleCheck();
    // Centre of a knot or box: its position plus (80, 80).
    void CentreOf(const char *name, int *x, int *y) const;
};
