// Pointer, whiteboard and key input of the interface object: presses and moves on the
// controls, the sliders in both directions between slider and camera, the tool modes and the
// button tables of both layouts.
#include "glui/CQGL_TPX_Interface.h"

#include "engine/CG3D_Engine.h"
#include "glui/CG3DResHelper.h"
#include "glui/CG3DResourceList.h"
#include "glui/CG3D_Whiteboard.h"
#include "util/AnsiText.h"
#include "util/GlobalValues.h"
#include "util/GlobeUnits.h"

#include <QTextCodec>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Upper end of the zoom range. ZoomSlider and UpdateZoomSlider both use it as the end of their
// curves, so changing it in one place only would make knob and camera disagree.
const double kMaxHeightKm = 12800.0;
// Steps a highlight lasts. HighlightStep also divides by it, so after 15 of the 30 steps the image
// stands at 0.5.
const int kHighlightFrames = 30;
const int kRedrawFrames = 30;

struct SColorButton
{
    const char *mName;
    float mRgba[4];
};

// The whiteboard's pen colours; the signal passes pointers to these records.
const SColorButton kColorButtons[] = {
    {"SbCRotBt", {1, 0, 0, 1}},
    {"SbCOrangeBt", {1, 0.5f, 0, 1}},
    {"SbCGelbBt", {1, 1, 0, 1}},
    {"SbCGruenBt", {0, 1, 0, 1}},
    {"SbCSchwarzBt", {0, 0, 0, 1}},
    {"SbCGrauBt", {0.5f, 0.5f, 0.5f, 1}},
    {"SbCMagentaBt", {1, 0, 1, 1}},
    {"SbCViolettBt", {0.5f, 0, 1, 1}},
    {"SbCBlauBt", {0, 0, 1, 1}},
    {"SbCTurkisBt", {0.5f, 0.5f, 1, 1}},
    {"SbCCyanBt", {0, 1, 1, 1}},
    {"SbCWeissBt", {1, 1, 1, 1}},
};

struct SLineButton
{
    const char *mName;
    float mWidth;
};

// Names are compared exactly with the name of the clicked control; an entry that matches no
// control has no effect and raises no error.
const SLineButton kLineButtons[]
    = {{"SbStrich0Bt", 1.0f}, {"SbStrich1Bt", 2.0f}, {"SbStrich2Bt", 2.5f}, {"SbStrich3Bt", 3.0f}};

// Pen tools of the whiteboard and the pen kind each one remembers.
struct SPenButton
{
    const char *mName;
    int mTool;
};

const SPenButton kPenButtons[]
    = {{"SbToolPenBt", ETOOL_PEN}, {"SbToolLineBt", ETOOL_LINE}, {"SbToolPolyBt", ETOOL_POLYLINE},
        {"SbToolPenFillBt", ETOOL_PEN_FILLED}, {"SbToolLinFillBt", ETOOL_LINE_FILLED}};

// Tools without strokes, such as the hand, end in EPEN_NONE through the default. The flight path
// counts as a polyline because it is set point by point.
int penModeOf(int tool)
{
    switch (tool) {
    case ETOOL_PEN:
    case ETOOL_PEN_FILLED: return EPEN_FREEHAND;
    case ETOOL_LINE:
    case ETOOL_POLYLINE:
    case ETOOL_LINE_FILLED:
    case ETOOL_FLIGHT: return EPEN_POLYLINE;
    case ETOOL_MEASURE: return EPEN_MEASURE;
    default: return EPEN_NONE;
    }
}

// The members keep the pointer in widget pixels, while the controls work in device pixels. With a
// ratio of 1.5, x = 100 becomes 150.
float ratio()
{
    return GlobalDevicePixelRatio();
}

// Takes no position of its own, so callers run IsOverInterface first to bring the hover state up
// to the current pointer position.
bool somethingHovered()
{
    return EG3Dcom(EG3DcomGetInsideObject, nullptr) != 0;
}

// Turns a slider value into a tilt: 0.5 gives 40, and from 0.9375 upwards the result stays at 75.
// Negative values give 0.
double clampTilt(float value)
{
    return std::min(std::max(double(value) * 80.0, 0.0), 75.0);
}

// The character in the system code page, Windows-1252; false when it has none there.
bool toAnsi(QChar ch, unsigned char *out)
{
    // Without this flag the codec would put a question mark in place of a character it lacks, and
    // that would pass for a typed one.
    QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
    const QByteArray bytes = AnsiCodec()->fromUnicode(&ch, 1, &state);
    if (state.invalidChars != 0 || bytes.size() != 1 || bytes[0] == 0)
        return false;
    *out = static_cast<unsigned char>(bytes[0]);
    return true;
}

} // namespace

// Presses and releases ---------------------------------------------------------------------

bool CQGL_TPX_Interface::LeftMouseButtonDown(int x, int y, const SAppContext *context)
{
    // The press point is kept apart from the moving pointer: the tilt code compares against
    // mPressX to tell a plain click from a drag.
    mMouseX = mPressX = x;
    mMouseY = mPressY = y;
    mTravel = 0;
    mMouseDown = true;
    // Drops the slider of an earlier press; otherwise moving after a press beside the controls
    // would still drag it.
    mSlider.mCurrent = nullptr;
    if (IsWhiteboardLayout()) {
        IsOverInterface();
        return LeftMouseButtonDownWhiteBoard(x, y, context);
    }
    // The hover state is renewed at the press point, because the last move may have ended
    // somewhere else.
    IsOverInterface();
    if (!somethingHovered())
        return false;

    // A press clicks the hovered control twice, as two full clicks of the controls.
    SG3DcomParams first;
    if (EG3Dcom(EG3DcomLeftMouseClick, &first)) {
        if (first.mValue == 4)
            SliderControl(&first);
        // The yes and no buttons are answered on the first click only. DesktopButton has no entry
        // for them, so the second click does not repeat the signal.
        if (first.mName == "JaButton")
            emit SignalJaNeinButton(true);
        else if (first.mName == "NeinButton")
            emit SignalJaNeinButton(false);
    }
    // Only the second click decides which slider is held during the following moves.
    mSlider.mCurrent = nullptr;
    SG3DcomParams second;
    if (EG3Dcom(EG3DcomLeftMouseClick, &second)) {
        gLastButton = second.mName;
        if (second.mValue == 4) {
            gLastButton = "Slider=" + second.mName;
            SliderControl(&second);
        } else if (context && context->mAppMode == EAPPMODE_RUN) {
            // Buttons act in run mode only, while sliders can be grabbed in other modes too.
            DesktopButton(second.mName, context);
        }
    }
    // The press counts as used even when neither click reported a control, since the pointer was
    // over the interface.
    return true;
}

// Runs a desktop button by its name; a name not listed here does nothing. The night view ignores
// the two reset buttons.
void CQGL_TPX_Interface::DesktopButton(const std::string &name, const SAppContext *context)
{
    CG3D_Engine *engine = mEngine ? mEngine : mCameraEngine;
    if (name == "ResetNorthBt") {
        if (!NightView(context))
            ResetNorth();
    } else if (name == "ResetAngleBt") {
        if (!NightView(context)) {
            if (engine)
                engine->mTilt = 0;
            // The camera's tilt and the knob are separate states, so the knob has to be moved as
            // well. This also ends a running slider drag.
            SetTiltSlider(0);
        }
    } else if (name == "MenuButton") {
        emit SignalShowMainMenu();
    } else if (name == "ToolsButton") {
        emit SignalShowToolMenu();
    } else if (name == "ProfileButton") {
        emit SignalSwitchProfiles();
    } else if (name == "FlypathBt") {
        emit SignalShowFlypathDialog();
    } else if (name == "AutoRotateBt") {
        emit SignalSwitchAutoRotate();
    } else if (name == "PfeilLinksBt") {
        emit SignalStartHoldAction(EMODIFY_MOVE_LEFT);
    } else if (name == "PfeilObenBt") {
        emit SignalStartHoldAction(EMODIFY_MOVE_UP);
    } else if (name == "PfeilRechtsBt") {
        emit SignalStartHoldAction(EMODIFY_MOVE_RIGHT);
    } else if (name == "PfeilUntenBt") {
        emit SignalStartHoldAction(EMODIFY_MOVE_DOWN);
    } else if (name == "SchulsuchButton") {
        OpenSchoolSearch();
    } else if (name == "HilfeButton") {
        OpenHelp();
    } else if (name == "SucheOkButton") {
        emit SignalSucheOkButton();
    } else if (name == "VerkehrsZeichBt") {
        // Set before the signal goes out, so that a directly connected slot already finds the
        // object tool selected.
        SetToolMode(ETOOL_OBJECTS);
        emit SignalTrafficSignsClicked();
    } else if (name == "MaterialButton") {
        emit SignalMaterialButtonClicked();
    }
}

bool CQGL_TPX_Interface::LeftMouseButtonDownWhiteBoard(int x, int y, const SAppContext *context)
{
    mMouseDown = true;
    SG3DcomParams record;
    if (mWhiteboard) {
        // LeftButtonDown takes no position, so the press point has to be handed over first, in
        // device pixels.
        mWhiteboard->SetMouseDown(int(ratio() * float(x)), int(ratio() * float(y)));
        // The ring's press already clicks the control under the pen: a second click would
        // release a latching button at once. A press the ring keeps for itself names none.
        if (!mWhiteboard->LeftButtonDown(record))
            return false;
        // The ring used the press itself: it is consumed, but there is no button to run, and
        // gLastButton and mMoveBlocked keep their values.
        if (record.mName.empty())
            return true;
    } else if (!CG3DResHelper::LeftMouseClick(&record)) {
        return false;
    }
    gLastButton = record.mName;
    // Blocked by default for a press on a control. Branches of WhiteboardButton that begin a drag
    // or choose the hand or pen lift it again, and the release clears it in any case.
    mMoveBlocked = true;
    if (record.mValue == 4)
        SliderControl(&record);
    WhiteboardButton(record.mName, context);
    return true;
}

// Runs a whiteboard button by its name. Drag modes chosen here last for one press, because
// LeftMouseButtonUp puts mDragModeSaved back; a lasting change has to go through SetToolMode,
// which sets both.
void CQGL_TPX_Interface::WhiteboardButton(const std::string &name, const SAppContext *context)
{
    const char *n = name.c_str();
    if (name == "SmMoveBt") {
        // mDragModeSaved is left alone: with a pen tool selected, this press moves the globe and
        // the release returns to drawing.
        mDragMode = EDRAG_MOVE;
        mMoveBlocked = false;
    } else if (name == "SmCloseMenuBt") {
        if (mWhiteboard)
            mWhiteboard->StartFadeOut();
        mDragMode = EDRAG_MOVE;
        mMoveBlocked = false;
        SetToolMode(ETOOL_HAND);
    } else if (name == "SbZoomBt") {
        // Remembers what the release has to return to. With a pen active, EDRAG_DRAW is saved,
        // EDRAG_ZOOM holds during the drag, and EDRAG_DRAW comes back afterwards.
        mDragModeSaved = mDragMode;
        mDragMode = EDRAG_ZOOM;
        mMoveBlocked = false;
        if (mWhiteboard)
            mWhiteboard->ActivateZoomKnot();
    } else if (name == "SbKippBt") {
        // In the night view nothing changes here, so mMoveBlocked also stays set from the press.
        if (!NightView(context)) {
            mDragModeSaved = mDragMode;
            mDragMode = EDRAG_TILT;
            mMoveBlocked = false;
            if (mWhiteboard)
                mWhiteboard->ActivateTiltKnot();
        }
    } else if (name == "MoveModusBt") {
        mDragMode = EDRAG_MOVE;
    } else if (name == "SbDreh1Bt" || name == "SbDreh2Bt") {
        if (mWhiteboard)
            mWhiteboard->ActivateRotateKnot();
        mDragMode = EDRAG_ROTATE;
        mMoveBlocked = false;
    } else if (name == "SbNordBt") {
        if (!NightView(context))
            ResetNorth();
    } else if (name == "SbWeltBt") {
        emit SignalZoomInOut(0);
    } else if (name == "SbFlightBt") {
        emit SignalShowFlypathDialog();
        StartHighlight(n, 1);
        SetToolMode(ETOOL_FLIGHT);
    } else if (name == "SbMessBt") {
        // The mode is set on both sides of the signal: a directly connected slot already sees the
        // measuring tool, and whatever the slot does to the mode, measuring is selected in the
        // end.
        SetToolMode(ETOOL_MEASURE);
        emit SignalActivateToolPage(ETABTOOL_MEASURE);
        StartHighlight(n, 1);
        SetToolMode(ETOOL_MEASURE);
    } else if (name == "SbTextBt") {
        emit SignalActivateToolPage(ETABTOOL_TEXT);
        StartHighlight(n, 1);
        CloseWhiteboardPanel();
    } else if (name == "SbObjectsBt") {
        emit SignalActivateToolPage(ETABTOOL_OBJECTS);
        StartHighlight(n, 1);
        // Has to come before CloseWhiteboardPanel, which reads the tool mode to decide whether to
        // fall back to the hand.
        SetToolMode(ETOOL_OBJECTS);
        CloseWhiteboardPanel();
    } else if (name == "SbUndoBt") {
        emit SignalDeleteLast();
        StartHighlight(n, 2);
    } else if (name == "SbTrashBt") {
        mPenMode = EPEN_NONE;
        emit SignalActivateToolPage(ETABTOOL_TRASH);
        StartHighlight(n, 1);
    } else if (name == "SbMenuBt" || name == "SbMenuEngBt") {
        emit SignalShowMainMenu();
    } else if (name == "SbSucheBt" || name == "SbSucheEngBt") {
        emit SignalSucheButton();
        StartHighlight(n, 1);
    } else if (name == "SbHelpBt") {
        OpenHelp();
        StartHighlight(n, 1);
    } else if (name == "SbQuitBt") {
        emit SignalQuit();
        StartHighlight(n, 1);
    } else if (name == "SbCopyNoteBt") {
        emit SignalScreenCaptureToMeeting();
        StartHighlight(n, 1);
    } else if (name == "SbStiftBt") {
        // The button is a toggle: with a pen tool active it returns to the hand, otherwise it
        // takes up mPenKind, the kind last picked from kPenButtons, or the plain pen if none was
        // picked yet.
        const bool penTool = mToolMode != ETOOL_NODRAW && mToolMode < ETOOL_MEASURE;
        if (!penTool) {
            emit SignalCloseFlugDialog();
            mMoveBlocked = false;
            SetToolMode(mPenKind);
            StartHighlight(n, 0);
        } else {
            SetToolMode(ETOOL_HAND);
            CG3DResHelper::ClickButton("SbHandBt", true);
        }
    } else if (name == "SbHandBt") {
        mMoveBlocked = false;
        SetToolMode(ETOOL_HAND);
        StartHighlight(n, 1);
    } else if (name == "SbCloseBt") {
        CloseWhiteboardPanel();
        StartHighlight(n, 1);
    } else {
        // The remaining names are looked up in the tables. A name found in none of them, such as
        // that of a slider, passes through without effect.
        for (const SPenButton &b : kPenButtons) {
            if (name == b.mName) {
                // Kept apart from the tool mode, so the choice survives a change to the hand and
                // SbStiftBt can bring it back.
                mPenKind = b.mTool;
                SetToolMode(b.mTool);
                return;
            }
        }
        for (const SColorButton &b : kColorButtons) {
            if (name == b.mName) {
                // The pointer leads into a static table, so it stays valid after the signal
                // returns, as SToolRecord expects of its colour.
                emit SignalSetToolColor(b.mRgba, true);
                return;
            }
        }
        for (const SLineButton &b : kLineButtons) {
            if (name == b.mName) {
                emit SignalSetToolLineWidth(b.mWidth);
                return;
            }
        }
    }
}

void CQGL_TPX_Interface::LeftMouseButtonUp(int, int)
{
    mMouseDown = false;
    mMoveBlocked = false;
    gLastButton = "-";
    if (IsWhiteboardLayout()) {
        // Ends a zoom, tilt, rotate or move that was chosen for one press and returns to the drag
        // mode of the current tool.
        mDragMode = mDragModeSaved;
        if (mWhiteboard)
            mWhiteboard->LeftButtonUp();
    }
    // This ends the slider drag; MouseMove treats a set mCurrent with the button down as a slider
    // still held.
    mSlider.mCurrent = nullptr;
}

// Moves ------------------------------------------------------------------------------------

bool CQGL_TPX_Interface::MouseMove(CG3D_Engine *engine, int x, int y, const SAppContext *context)
{
    const int oldX = mMouseX, oldY = mMouseY;
    mPrevMouseX = oldX;
    mPrevMouseY = oldY;
    mMouseX = x;
    mMouseY = y;
    // The stored position starts at (0, 0), so the first move of the run would give a false jump
    // from the corner. It only records the position.
    if (gMoveStarted) {
        mMoveX = float(x - oldX);
        // Screen y grows downwards, so the vertical part is turned round: going from y = 300 to y
        // = 290 gives +10.
        mMoveY = float(oldY - y);
        const double h = engine ? engine->mHeightKm : 0;
        // The scaled move shrinks with the camera height, so drags get finer near the ground. Four
        // pixels give 1.0 at 8000 km and 0.1 at 800 km. Without an engine the result is 0.
        mMoveScaledX = float(h / 8000 * mMoveX * 0.25);
        mMoveScaledY = float(h / 8000 * mMoveY * 0.25);
        // Adds up the length of the path, not the distance from the press: 3 pixels out and 3 back
        // make 6. The next press sets it to 0.
        mTravel += std::sqrt(mMoveX * mMoveX + mMoveY * mMoveY);
    } else {
        mMoveScaledX = mMoveScaledY = 0;
        gMoveStarted = true;
    }

    bool result = false;
    // A held slider follows the pointer even when it leaves the control, because the test looks at
    // the grab and not at the hover state.
    if (mMouseDown && mSlider.mCurrent) {
        const float r = ratio();
        const std::string &name = mSlider.mName;
        result = true;
        if (name == "ZoomSlider") {
            // The zoom slider is dragged vertically, so y goes in as the slider's single
            // coordinate. Taking off the grab offset keeps the knob from jumping to the pointer.
            const float v = SliderDrag(&mSlider, r * float(y) - float(mSliderGrabY));
            if (engine) {
                ZoomSlider(engine, v, context);
                engine->SetEngineFlag(EG3D_FLAG_VIEWMOVED, true);
                engine->SetEngineFlag(EG3D_FLAG_VIEWCHANGED, true);
                ShowPosition(engine);
            }
        } else if (name == "TurnSlider") {
            // The ring turns against the camera, hence the changed sign: a ring angle of 30 gives
            // a heading of -30, which NormalizeHeading then brings into the engine's form.
            const float a = SetImageRotation(&mRingRec);
            if (engine) {
                engine->mHeading = -a;
                engine->NormalizeHeading();
            }
        } else if (name == "KippSlider") {
            const float v = SliderDrag(&mSlider, r * float(x) - float(mSliderGrabX));
            // Kept for ApplyTilt, which can set the same tilt later without reading the slider
            // again.
            mTiltValue = v;
            // A press without sideways movement leaves the camera's tilt as it is.
            if (x != mPressX && engine) {
                engine->mTilt = clampTilt(v);
                engine->SetRedrawCount(kRedrawFrames);
            }
        } else if (name == "SbTranspSlider") {
            TransparencySlider();
        } else {
            result = false;
        }
    } else if (!mMouseDown) {
        // With the measuring pen the test stops at once, so the roll-over is not run and the
        // result is false even above a control. Otherwise a globe object under the pointer counts
        // like a control.
        result = mPenMode != EPEN_MEASURE
            && ((IsOverInterface() && somethingHovered())
                || (engine && engine->IsOverGlobeObject(x, y)));
    }
    // Hover changes and dragged knobs are only seen in a new frame.
    if (result && engine)
        engine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    gPointerOverInterface = result;
    return result;
}

bool CQGL_TPX_Interface::IsOverInterface()
{
    // Works on the stored position, so a caller has to write mMouseX and mMouseY first.
    return CG3DResHelper::Rollover(int(ratio() * float(mMouseX)), int(ratio() * float(mMouseY)));
}

bool CQGL_TPX_Interface::PointerLeft()
{
    // Without a resource list nothing can be hovered, and the result is false.
    CG3DResourceList *list = EG3DcomResourceList();
    return list && list->PointerLeft();
}

// Sliders ------------------------------------------------------------------------------------

void CQGL_TPX_Interface::SliderControl(SG3DcomParams *record)
{
    // Notes which slider is held and where it was grabbed; it has to run while the stored pointer
    // is still the press point. Pointer at 300 and knob at 290 in device pixels give a grab of 10,
    // so a later pointer at 330 puts the knob at 320.
    mSlider.mName = record->mName;
    mSlider.mCurrent = record->mCurrent;
    EG3Dcom(EG3DcomGetChildPos, record);
    const float r = ratio();
    mSliderGrabX = int(r * float(mMouseX) - record->mPos[0]);
    mSliderGrabY = int(r * float(mMouseY) - record->mPos[1]);
    if (record->mName == "TurnSlider") {
        float a = 0;
        // Stores the angle between pointer and ring, so the ring does not jump when grabbed. Ring
        // at 20 and pointer at 50 give 30; moving the pointer to 60 then turns the ring to 30. Too
        // near the centre the old grab stays.
        if (RingAngleAt(r * float(mMouseX), r * float(mMouseY), &mRingRec, &a))
            mRingGrab = a - mRingAngle;
        if (CG3D_Engine *engine = mEngine ? mEngine : mCameraEngine)
            engine->SetRedrawCount(kRedrawFrames);
    }
}

float CQGL_TPX_Interface::SliderDrag(SG3DcomParams *record, float coordinate)
{
    // The coordinate goes into the first element whichever way the slider runs; the caller picks x
    // or y.
    record->mPos[0] = coordinate;
    EG3Dcom(EG3DcomSetSliderAbs, record);
    // The value is read back from the control after the move instead of being worked out from the
    // coordinate here.
    float params[3] = {0, 0, 0};
    record->mData = params;
    EG3Dcom(EG3DcomGetSliderParams, record);
    // The record outlives this call but the array does not, so the pointer has to go.
    record->mData = nullptr;
    return params[2];
}

void CQGL_TPX_Interface::ZoomSlider(CG3D_Engine *engine, float value, const SAppContext *context)
{
    if (!engine)
        return;
    // The night view does not let the slider go below 5000 km, whatever minimum the engine
    // reports.
    const double low = NightView(context) ? 5000.0 : engine->GetMinHeight();
    double exponent = 1.5;
    if (engine->mLandscape == ELANDSCAPE_SATELLITE)
        exponent = engine->mInDetailRegion ? 5.0 : 2.0;
    // An exponent above 1 gives the low heights more of the slider's way. In the night view with
    // exponent 1.5, the middle of the slider gives 5000 + 0.354 * 7800, about 7758 km; with
    // exponent 2 it gives 6950 km.
    const CPowerCurve curve {0, 1, low, kMaxHeightKm, exponent};
    const double h = curve.Evaluate(value);
    // Only the first step of a drag records the height the labels refer to; later steps leave it
    // alone until the flag is cleared.
    if (!mZoomDragStarted) {
        engine->mLabelRefHeightKm = engine->mHeightKm;
        mZoomDragStarted = true;
    }
    // The curve does not hold its result within the range, so both ends are enforced here.
    engine->SetHeightKm(std::min(std::max(h, low), kMaxHeightKm));
}

void CQGL_TPX_Interface::UpdateZoomSlider()
{
    const CG3D_Engine *engine = mEngine ? mEngine : mCameraEngine;
    if (!engine)
        return;
    const double h = engine->mHeightKm;
    // A height that is not positive leaves the knob where it is.
    if (h <= 0)
        return;
    const bool satellite = engine->mLandscape == ELANDSCAPE_SATELLITE;
    const double base = satellite ? 0.5 : 5.0;
    // The inverse of the drag's curve: with another exponent a press on the knob would move
    // the camera.
    const double exponent = satellite ? (engine->SatelliteDetailHere() ? 5.0 : 2.0) : 1.5;
    // Below the base height the knob rests at 0. For the satellite landscape outside the detail
    // region, 3200.5 km gives (3200 / 12800) ^ 0.5 = 0.5, the middle of the slider.
    double v = 0;
    if (h >= base) {
        const CPowerCurve curve {int(base), int(kMaxHeightKm), 0.0, 1.0, 1.0 / exponent};
        v = curve.Evaluate(h - base);
    }
    // A copy takes the position, so the stored record keeps only what identifies the slider.
    SG3DcomParams p = mZoomSliderRec;
    p.mPos[0] = float(v);
    EG3Dcom(EG3DcomSetSliderPos, &p);
}

bool CQGL_TPX_Interface::RingAngleAt(float x, float y, SG3DcomParams *ring, float *out)
{
    float quad[4] = {0, 0, 0, 0};
    SG3DcomParams p = *ring;
    p.mData = quad;
    if (!EG3Dcom(EG3DcomGetImageKoors, &p))
        return false;
    // The image's opposite corners give its centre, and the angle is taken around that point. A
    // pointer 20 to the right and 20 further along y gives 90 - 45 = 45 degrees.
    const float dx = x - (quad[0] + quad[2]) / 2;
    const float dy = y - (quad[1] + quad[3]) / 2;
    // Close to the centre a single pixel would swing the angle widely, so no angle is given and
    // the output stays untouched.
    if (std::sqrt(dx * dx + dy * dy) <= 10)
        return false;
    *out = dx == 0 ? 0 : 90 - std::atan2(dy, dx) * kDegreesPerRadianF;
    return true;
}

float CQGL_TPX_Interface::SetImageRotation(SG3DcomParams *ring)
{
    float a = 0;
    if (RingAngleAt(ratio() * float(mMouseX), ratio() * float(mMouseY), ring, &a)) {
        // If the pointer is too near the centre, this block is skipped and the last angle is
        // returned, so the heading holds still.
        mRingAngle = a - mRingGrab;
        SG3DcomParams p = *ring;
        p.mData = &mRingAngle;
        EG3Dcom(EG3DcomRotateImage, &p);
    }
    return mRingAngle;
}

void CQGL_TPX_Interface::SetRingAngle(float degrees)
{
    // Turns only the ring image and its stored angle; the camera's heading is not touched.
    SG3DcomParams p = mRingRec;
    p.mData = &degrees;
    EG3Dcom(EG3DcomRotateImage, &p);
    mRingAngle = degrees;
    mRingGrab = degrees;
}

void CQGL_TPX_Interface::ResetNorth()
{
    CG3D_Engine *engine = mEngine ? mEngine : mCameraEngine;
    if (engine)
        engine->mHeading = 0;
    // The ring goes back to 0 even without an engine, so image and stored angle stay in step.
    mRingAngle = 0;
    float zero = 0;
    SG3DcomParams p = mRingRec;
    p.mData = &zero;
    EG3Dcom(EG3DcomRotateImage, &p);
    if (engine)
        engine->NormalizeHeading();
}

void CQGL_TPX_Interface::SetTiltSlider(float degrees)
{
    SG3DcomParams p = mKippSliderRec;
    p.mPos[0] = degrees / 90;
    EG3Dcom(EG3DcomSetSliderPos, &p);
    // Lets go of a held slider; otherwise the next move would set the tilt from the old grab
    // again.
    mSlider.mName.clear();
    mSlider.mCurrent = nullptr;
}

void CQGL_TPX_Interface::ApplyTilt(CG3D_Engine *engine)
{
    // As in MouseMove, no sideways movement since the press means no new tilt. mTiltValue is what
    // the last move of the tilt slider left.
    if (mMouseX == mPressX || !engine)
        return;
    engine->mTilt = clampTilt(mTiltValue);
    engine->SetRedrawCount(kRedrawFrames);
}

void CQGL_TPX_Interface::TransparencySlider()
{
    const char *name = "SbTranspSlider";
    // The rest position has to be read before the first move, because SetPositionY below changes
    // the control's offset. Reading it again would add one shift to the next.
    if (!mTranspRestKnown) {
        CG3DResHelper::GetOffset(name, &mTranspRest[0], &mTranspRest[1]);
        mTranspRestKnown = true;
    }
    const float r = ratio();
    const float v = SliderDrag(&mSlider, r * float(mMouseX) - float(mSliderGrabX));
    CG3DResHelper::RotateImage(name, -37 * v);
    // The knob follows an arc: it turns with the value and shifts in y. At ratio 1 and v = 1 this
    // is (184 - 260.2) * 0.39, cut to -29, so y becomes the rest value plus 29; at v = 0 it is the
    // rest value.
    const double m = 184.0 * r;
    const int sink = int((m - std::sqrt(m * m + (m * v) * (m * v))) * 0.39);
    CG3DResHelper::SetPositionY(name, mTranspRest[1] - sink);
    emit SignalSetToolTransparency(v);
}

// Tools --------------------------------------------------------------------------------------

void CQGL_TPX_Interface::SetToolMode(int mode)
{
    mToolMode = mode;
    // The drawing tool takes a drawing mode at once (and drops its current line), so what the
    // next press draws does not depend on the tool of the last one. The hand, text and object
    // tools leave it at its last drawing mode, which the tools menu opens with again; the
    // flight path has its own editor.
    // The menu's own mode (11) is no drawing mode either.
    constexpr int kEraserMode = 10;
    const bool drawing = (mode >= ETOOL_PEN && mode <= ETOOL_MEASURE && mode != ETOOL_NODRAW)
        || mode == kEraserMode;
    // Uses mEngine alone, without falling back to the camera engine; when it is null only the
    // interface's own state changes.
    if (mEngine && drawing)
        mEngine->SetDrawToolMode(mode);
    // The hand and the flight path leave the flag as it is; other modes make the next point begin
    // a new line.
    if (mode != ETOOL_HAND && mode != ETOOL_FLIGHT)
        mNewLine = true;
    if (mode == ETOOL_HAND) {
        // Both drag modes change together; with only the current one set, the next release would
        // bring the old one back.
        mDragModeSaved = mDragMode = EDRAG_MOVE;
        mPenMode = EPEN_NONE;
        CG3DResHelper::SetVisible("SbStiftImg", true);
    } else if (mode == ETOOL_NODRAW) {
        mPenMode = EPEN_NONE;
        mDragModeSaved = mDragMode = EDRAG_MOVE;
    } else {
        mDragModeSaved = mDragMode = EDRAG_DRAW;
        // Tools such as text and objects get the drawing drag mode too, but EPEN_NONE as pen mode.
        mPenMode = penModeOf(mode);
    }
}

void CQGL_TPX_Interface::SelectHandTool()
{
    SetToolMode(ETOOL_HAND);
    // SetToolMode does not touch the hand button, so it is clicked here to go with the mode.
    CG3DResHelper::ClickButton("SbHandBt", true);
}

bool CQGL_TPX_Interface::FinishLine()
{
    if (mToolMode == ETOOL_HAND || mToolMode == ETOOL_FLIGHT)
        return false;
    // Nothing is closed here; the flag makes the next point start a new line. The result is true
    // even when no line was begun.
    mNewLine = true;
    return true;
}

void CQGL_TPX_Interface::FinishTextMode()
{
    SetToolMode(ETOOL_HAND);
}

void CQGL_TPX_Interface::CloseWhiteboardPanel()
{
    if (mWhiteboard)
        mWhiteboard->ShowBoardKnot(false);
    // Tools up to ETOOL_MEASURE give way to the hand when the panel closes; a higher mode stays
    // selected.
    if (mToolMode <= ETOOL_MEASURE)
        SelectHandTool();
}

void CQGL_TPX_Interface::WhiteboardPen(bool pen)
{
    if (pen) {
        // Takes the plain pen without changing mPenKind, so SbStiftBt still returns to the kind
        // chosen on the panel.
        SetToolMode(ETOOL_PEN);
        mPenMode = EPEN_FREEHAND;
        mNewLine = true;
    } else {
        SetToolMode(ETOOL_HAND);
        emit SignalSetArrowCursor();
    }
}

bool CQGL_TPX_Interface::WhiteboardGesture(int x, int y, const char *name)
{
    if (!mWhiteboard || !name)
        return false;
    // The knot works in device pixels, as at a mouse press.
    x = int(ratio() * float(x));
    y = int(ratio() * float(y));
    // Sets only the current drag mode, so the release goes back to the saved one. The position is
    // handed over before the knot is activated, since the activating calls take none. An unknown
    // name changes nothing.
    if (std::strcmp(name, "SbKippBt") == 0) {
        mWhiteboard->SetMouseDown(x, y);
        mWhiteboard->ActivateTiltKnot();
        mDragMode = EDRAG_TILT;
    } else if (std::strcmp(name, "SbZoomBt") == 0) {
        mWhiteboard->SetMouseDown(x, y);
        mWhiteboard->ActivateZoomKnot();
        mDragMode = EDRAG_ZOOM;
    } else if (std::strcmp(name, "SbDreh1Bt") == 0 || std::strcmp(name, "SbDreh2Bt") == 0) {
        mWhiteboard->SetMouseDown(x, y);
        mWhiteboard->ActivateRotateKnot();
        mDragMode = EDRAG_ROTATE;
    } else {
        return false;
    }
    return true;
}

void CQGL_TPX_Interface::StartHighlight(const char *name, int penImage)
{
    CG3DResHelper::SetImageTransp("HellImg", 1.0f);
    mHighlightCount = kHighlightFrames;
    // 0 hides the pen image and 1 shows it; another value, such as the 2 of the undo button,
    // leaves it as it was.
    if (penImage == 0)
        CG3DResHelper::SetVisible("SbStiftImg", false);
    else if (penImage == 1)
        CG3DResHelper::SetVisible("SbStiftImg", true);
    mHighlightButton = name ? name : "";
}

bool CQGL_TPX_Interface::HighlightStep()
{
    if (mHighlightCount <= 0)
        return false;
    // Counts down before drawing, so the image goes from 29/30 to exactly 0. In that last step the
    // button is released, and the result is still true so that this frame is drawn.
    --mHighlightCount;
    CG3DResHelper::SetImageTransp("HellImg", float(mHighlightCount) / kHighlightFrames);
    if (mHighlightCount == 0)
        CG3DResHelper::SetButtonState(mHighlightButton.c_str(), false);
    return true;
}

void CQGL_TPX_Interface::ShowWhiteboardControlAtMouse()
{
    if (mWhiteboard)
        mWhiteboard->ShowAt(mMouseX, mMouseY);
}

float CQGL_TPX_Interface::WhiteboardRotateOffset()
{
    float offset = 0;
    if (mWhiteboard)
        mWhiteboard->GetSmartRotateOffset(
            &offset, int(ratio() * float(mMouseX)), int(ratio() * float(mMouseY)));
    return offset;
}

// Keys ---------------------------------------------------------------------------------------

bool CQGL_TPX_Interface::KeyToChar(int key, bool shift, const QString &text)
{
    // The key code names the key, not the character: it cannot tell "ö" from "Ö"
    // under Caps Lock, and it lies outside one byte for most letters of other layouts.
    if (text.size() == 1 && text.at(0).isPrint()) {
        unsigned char c = 0;
        // An active text field swallows the key, so that it does not go on to act as a shortcut;
        // with no active field it is left to the caller.
        if (!toAnsi(text.at(0), &c)) // typed, but no field can hold it
            return EG3Dcom(EG3DcomTextfieldActive, nullptr) == 1;
        return EG3Dcom(EG3DcomSendChar, &c) == 1;
    }
    int code;
    switch (key) {
    // A modifier key pressed alone types nothing.
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return false;
    // The editing keys reach the text field as codes below the printable characters. They get this
    // far because their event text is empty or not printable.
    case Qt::Key_Backspace: code = 8; break;
    case Qt::Key_Delete: code = 16; break;
    case Qt::Key_Home: code = 19; break;
    case Qt::Key_End: code = 20; break;
    case Qt::Key_Left: code = 17; break;
    case Qt::Key_Right: code = 18; break;
    case 228: code = shift ? 132 : 228; break;
    default:
        // Function and other special keys are shortcuts; their low byte would type a
        // character (F1 a "0").
        if (key >= Qt::Key_Escape)
            return false;
        // Qt's letter codes are the capitals, so without Shift 32 is added: 65 becomes 97, and 192
        // becomes 224. The multiplication sign, 215, lies among the accented capitals but is no
        // letter; adding 32 would turn it into the division sign.
        if ((key >= Qt::Key_A && key <= Qt::Key_Z)
            || (key >= Qt::Key_Agrave && key <= Qt::Key_THORN && key != Qt::Key_multiply))
            code = shift ? key : key + ('a' - 'A');
        else
            code = key & 0xFF;
    }
    unsigned char c = static_cast<unsigned char>(code);
    // True only when the character was accepted; otherwise the caller can still use the key for
    // something else.
    return EG3Dcom(EG3DcomSendChar, &c) == 1;
}
