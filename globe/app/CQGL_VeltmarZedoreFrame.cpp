// The frame timer by application mode and the drawing of each mode.
#include <GL/glew.h>

#include "app/CQGL_VeltmarZedore.h"

#include "app/CGameControllers.h"
#include "dialogs/base/CQtAnmeldeDialog.h"
#include "dialogs/base/CQtAnmeldeDialogWhiteboard.h"
#include "dialogs/base/CQtModeSelectDialog.h"
#include "dialogs/base/CQtSucheingabeDialog.h"
#include "dialogs/base/DragMoveCharm.h"
#include "dialogs/flypath/CQtFlypathDialog.h"
#include "dialogs/mainmenu/CQtTabDialog.h"
#include "engine/CG3D_Engine.h"
#include "engine/SAtlasKarte.h"
#include "glui/CG3DResHelper.h"
#include "glui/CQGL_TPX_Interface.h"
#include "scenes/CGL_ToolDraw.h"
#include "server/CQGL_TPX_MapsXml.h"
#include "server/CQGL_TPX_Network.h"
#include "server/OsmTiles.h"
#include "util/AppTypes.h"
#include "util/CG3D_Vars.h"
#include "util/CSegment.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"
#include "util/TextTable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

void CQGL_VeltmarZedore::SlotTimer50hz()
{
    if (mAppMode == EAPPMODE_TEST)
        updateGL();
    if (!mEngine)
        return;
    switch (mAppMode) {
    case EAPPMODE_STARTSCREEN:
    case EAPPMODE_ENDDIALOG:
        Timer50hzRun();
        updateGL();
        break;
    case EAPPMODE_RUN:
    case EAPPMODE_REGISTER: Timer50hzRun(); break;
    default: break;
    }
}

void CQGL_VeltmarZedore::Timer50hzRun()
{
    if (!mEngine)
        return;
    makeCurrent();
    auto repaint = [this]() { mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true); };
    if (mEngine->mRedrawCount > 0) {
        --mEngine->mRedrawCount;
        repaint();
    }
    if (mAutoRotate != 0 || mNightViewOn)
        repaint();
    if (mClickCount > 0 && --mClickCount == 0)
        SingleClickAction();
    if (mReplayState == 2) {
        repaint();
        unsigned int index = 0;
        // At the end of the track the replay starts over until it is stopped.
        if (mEngine->PlayReplayStep(&index))
            mEngine->UpdateLevel();
        else
            mEngine->RewindReplay();
        if (mEngine->mSettleCount == 0)
            mEngine->mSettleCount = 30;
    }
    if (mInterface && mInterface->TooltipStep())
        repaint();
    SlotZoomInOut(1);
    // The board has no window messages here: its bridge is asked once per tick.
    PollSmartBoard();
    GameControllers::ControllerNavigation(mEngine, mInterface);
    if (mMessageCount > 0 && --mMessageCount == 0)
        repaint();
    mEngine->FadeToolLines();
    FlightStep();
    const int flyTo
        = GlobalGetInitStage() == 2 && mAppMode == EAPPMODE_RUN ? mEngine->FlyStep() : 0;
    if (flyTo > 0) {
        if (mInterface) {
            mInterface->ShowPosition(mEngine);
            mInterface->UpdateZoomSlider();
        }
        // The last step: the tiles queued for the places flown over are dropped.
        if (flyTo == 2)
            mEngine->SetEngineFlag(EG3D_FLAG_TILEUPDATE, true);
    }
    if (ProcessEventList())
        repaint();
    if (mHold.Tick())
        DoHoldAction();
    if (mInterface && mInterface->HighlightStep())
        repaint();
    AutoRotateStep();
    ProcessOsmRequestDeque();
    RefreshPositionReadouts();
    bool drawn = false;
    const size_t cached = mEngine->OsmCacheDequeSize();
    if (mEngine->GetEngineFlag(EG3D_FLAG_REDRAW)) {
        mEngine->ProcessPendingUpdates();
        updateGL();
        drawn = true;
        mEngine->ClearEngineFlag(EG3D_FLAG_REDRAW);
    } else if (mEngine->GetEngineFlag(EG3D_FLAG_REDRAW_UI)) {
        if (mInterface)
            mInterface->ApplyTilt(mEngine);
        updateGL();
        drawn = true;
        mEngine->ClearEngineFlag(EG3D_FLAG_REDRAW_UI);
    }
    // A frame places one position from the tile cache, and the redraw its placement
    // asks for is cleared with the frame's own; while a frame took some and more wait, the
    // next tick draws again, or a pass over cached tiles stopped after the first position.
    const size_t left = mEngine->OsmCacheDequeSize();
    if (drawn && left > 0 && left < cached)
        repaint();
    // Labels and graticule below level 0 draw only the segments of this set.
    mEngine->BuildVisibleSegmentSet();
    if (mEngine->mSettleCount > 0 && --mEngine->mSettleCount == 0) {
        double view[5];
        ViewSignature(view);
        const bool recheck = mTileRecheck && std::equal(view, view + 5, mRecheckView);
        mTileRecheck = false;
        makeCurrent();
        const bool streetMap = mEngine->GetEngineFlag(EG3D_FLAG_STREETMAP);
        if (streetMap)
            GetOsmSegment();
        mEngine->UpdateLevel();
        mEngine->mLabelsFrozen = false;
        mEngine->UpdateLabelVisibility();
        // A look of the tile queue at a view nobody moved leaves the picture as it was unless
        // it found tiles to fetch or to place from the cache (placed only while drawing);
        // arriving tiles and towns ask for their own frames.
        if (recheck && streetMap && mOsmQueue.Requests().empty()
            && mEngine->OsmCacheDequeSize() == 0)
            mEngine->ClearEngineFlag(EG3D_FLAG_REDRAW);
        else if (drawn)
            // One frame per tick, the next tick draws the settled view; a second
            // frame in one tick doubled the slowest ticks on a software renderer.
            mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
        else
            updateGL();
    }
    if (mWheelCount > 0)
        --mWheelCount;
    mEngine->ClearZoomStepped();

    // Also under the login window: a teacher who waits there after a failed start gets a
    // globe with tiles and a map list once the server is back.
    if (mAppMode == EAPPMODE_RUN || mAppMode == EAPPMODE_REGISTER)
        AskVersionAgain();
    if (mAppMode == EAPPMODE_RUN && mNetwork && mNetwork->mVersionInfoOk)
        for (int i = 0; i < 8; ++i)
            if (mNetworkOsm->GetSegmentRequestCount() < 8 && mTownsShown)
                RequestTownSegments(1);
}

void CQGL_VeltmarZedore::RefreshPositionReadouts()
{
    // The read-outs follow every change of the view centre or height, also the
    // changes whose handler does not write them (arrow buttons, zoom toggle, gestures, the
    // night view); they told the old place until the next drag.
    if (!mInterface)
        return;
    const double view[3] = {mEngine->mLonAngle, mEngine->mLatAngle, mEngine->mHeightKm};
    if (std::equal(view, view + 3, mReadoutView))
        return;
    std::copy(view, view + 3, mReadoutView);
    mInterface->ShowPosition(mEngine);
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CQGL_VeltmarZedore::FlightStep()
{
    if (!mFlightRunning)
        return;
    static QMutex flightMutex;
    if (!flightMutex.tryLock())
        return;
    if (mInterface)
        mInterface->ShowPosition(mEngine);
    if (!mEngine->FlyAlongPath()) {
        mFlightRunning = false;
        HideFlightDialogs(false);
        mEngine->ResetFlypathEdit();
        // Back to editing, as after a cancel: in flying mode the line pass would keep the
        // path hidden.
        mEngine->SetFlyMode(2);
    }
    if (mInterface)
        mInterface->SetRingAngle(float(-mEngine->mHeading));
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    flightMutex.unlock();
}

bool CQGL_VeltmarZedore::ProcessEventList()
{
    std::vector<SDelayedEvent> due;
    if (!mEvents.TakeDueEvents(due))
        return false;
    for (const SDelayedEvent &e : due) {
        switch (e.mType) {
        case EEVENT_PRESS_BUTTON:
            if (mInterface && e.mName)
                mInterface->ClickNamedButton(e.mName);
            break;
        case EEVENT_ENGINE_ACTION:
            // The engine keeps no town selection of its own yet; nothing to clear.
            break;
        case EEVENT_TOOL_PAGE: SlotActivateToolPage(ETABTOOL_TRASH); break;
        case EEVENT_LOAD_MAP_PIPE:
            SlotLoadKartePipe(static_cast<const SAtlasKarte *>(e.mData));
            break;
        case EEVENT_LOAD_MAP_EXTERN:
            SlotLoadKarteExtern(static_cast<const SAtlasKarte *>(e.mData));
            break;
        default: ShowMessageBox("Unhandled switch in EventVec[i].mType"); break;
        }
    }
    return true;
}

void CQGL_VeltmarZedore::RequestTownSegments(int count)
{
    for (int i = 0; i < count;) {
        // After a failed query the segments wait in their queue.
        if (!mNetworkOsm->MayRequestTownSegment())
            return;
        CSegment segment(0, 0, -1, 8);
        if (!mEngine->GetTownRequest(segment, 9))
            return;
        // Every tile pass queues the segments without towns again, those still on their way
        // included; one query per segment is enough.
        if (mNetworkOsm->IsSegmentRequested(segment))
            continue;
        mNetworkOsm->RequestTownSegment(segment, mLanguage);
        mEngine->mTownEngine.SegmentAsked(segment);
        ++i;
    }
}

bool CQGL_VeltmarZedore::AutoRotateStep()
{
    static int calls = 0;
    switch (mAutoRotate) {
    case 1:
        mEngine->MoveView(0, 0, 0.1, false);
        // The compass turns with the heading, as it does under a flight.
        if (mInterface)
            mInterface->SetRingAngle(float(-mEngine->mHeading));
        break;
    case 2:
        mEngine->MoveView(0, -0.0005 * 0.0625 * 3 * 0.5 * mEngine->mHeightKm, 0, false);
        if (mInterface)
            mInterface->ShowPosition(mEngine);
        break;
    case 3:
        mEngine->MoveView(0.1, 0, 0, true);
        if (mInterface)
            mInterface->ShowPosition(mEngine);
        break;
    default: return false;
    }
    if (++calls % 31 == 0)
        mEngine->mSettleCount = 1;
    return true;
}

void CQGL_VeltmarZedore::StartLoginMode()
{
    mAppMode = EAPPMODE_REGISTER;
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    if (mFlags & EOPT_PRIMARYSCHOOL) {
        StartPrimarySchool();
        return;
    }
    CQtAnmeldeDialogBase *dialog = nullptr;
    if (mWhiteboardMode == 1)
        dialog = new CQtAnmeldeDialogWhiteboard(this);
    else
        dialog = new CQtAnmeldeDialog(this);
    mAnmeldeDialog = dialog;
    dialog->SetEngine(mEngine);
    dialog->mServerHost = mServerHost;
    AddStandardDialogToList(dialog);
    if (dialog->Init()) {
        // An unplaced window opens in the screen's corner, under the search line at the
        // window's top left; the desktop login opens in the middle of the globe instead.
        if (mWhiteboardMode != 1)
            dialog->CenterInWindow(0, 0);
        ShowDraggable(dialog);
    }
    if (mWhiteboardMode != 1 && mSearchInput)
        mSearchInput->ShowDraggable();
}

void CQGL_VeltmarZedore::StartPrimarySchool()
{
    GlobalSetPrimarySchool(true);
    SetupPrimarySchoolInterface();
    int atlas = 0;
    if (CG3D_Vars::GetVarInt("ATLASNUMMER", &atlas)) {
        mUserAtlascode = unsigned(atlas);
        EnterPrimarySchoolRun();
        return;
    }
    // Without a chosen federal state the school picks one; its choice continues the start.
    mUserAtlascode = kDefaultAtlasCode;
    SlotBundeslandDialog();
}

void CQGL_VeltmarZedore::SetupPrimarySchoolInterface()
{
    for (const char *item :
        {"VeltmarImgBtEn", "VeltmarImgBt", "LongStr", "FlypathBt", "LongStr", "LatiStr"})
        CG3DResHelper::ShowItem(item, false);
    for (const char *item : {"VeltmarImgBtGS", "VerkehrsZeichBt"})
        CG3DResHelper::ShowItem(item, true);
    if (mSceneDialog)
        mSceneDialog->SetPrimarySchoolMode();
    if (mSearchInput)
        mSearchInput->ShowDraggable();
}

void CQGL_VeltmarZedore::EnterPrimarySchoolRun()
{
    mAppMode = EAPPMODE_RUN;
    mUserAccountName = "Grundschule";
    mPrimaryAtlasCodes.assign(1, int(mUserAtlascode));
    mAtlasCodesVec = &mPrimaryAtlasCodes;
}

// Drawing ------------------------------------------------------------------------------------

void CQGL_VeltmarZedore::Draw()
{
    switch (mAppMode) {
    case EAPPMODE_VOID: ShowMessageBox("mAppMode=VOID"); std::exit(0);
    case EAPPMODE_STARTSCREEN: DrawStartScreen(); break;
    case EAPPMODE_ENDDIALOG: DrawEndDialog(); break;
    case EAPPMODE_TEST: DrawTest(); break;
    case EAPPMODE_RUN:
    case EAPPMODE_REGISTER:
    case EAPPMODE_MODESELECT: DrawRunMode(); break;
    default: break;
    }
}

void CQGL_VeltmarZedore::DrawStartScreen()
{
    const int stage = GlobalGetInitStage();
    if (stage == 1) {
        if (Init())
            GlobalSetInitStage(2);
        else
            AppendDebugError("***** CQGL_VeltmarZedore::Init() FAILED");
        return;
    }
    if (stage != 2)
        return;
    if (!mStartTimer) {
        mStartTimer = std::make_unique<QElapsedTimer>();
        mStartTimer->start();
    }
    const float W = GlobalWindowWidth(), H = GlobalWindowHeight();
    const float r = GlobalDevicePixelRatio();
    if (mStartTimer->elapsed() < 2000) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        StartProjectionView();
        glDisable(GL_BLEND);
        glColor4f(1, 1, 1, 1);
        glLineWidth(1);
        mInterface->DrawRefRectCentered(0, 0, W, H, 3, 0, 0);
        if (mTafelbrug)
            mInterface->DrawRefRectCentered(-300, 0, W - 300, H, 5, 0, 0);
        mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
        std::string line = GlobalVersionText();
        if (CPaths::IsStickEdition())
            line += "s";
        line += " Windows";
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(1, 1, 1, 1);
        CG3DResHelper::DrawText12(line.c_str(), int(W * 0.5f - 320 * r), int(H * 0.5f - 264 * r));
        return;
    }
    if (HasDocumentArgument() && GetSavedSurfaceMode() == ESURFACE_ASK) {
        mAppMode = EAPPMODE_MODESELECT;
        mModeSelectDialog = new CQtModeSelectDialog(this);
        mModeSelectDialog->Init();
        ShowDraggable(mModeSelectDialog);
    } else if (mEngine->mServerTime > 0 || mVersionReplyFailed) {
        StartLoginMode();
    }
    mStartTimer.reset();
}

void CQGL_VeltmarZedore::DrawZedoreNormal()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The depth range follows the height of this frame: the tile pass sets it only once the
    // view has settled, and a jump (a search result, a set view) would keep the range of the
    // old height, which clips the whole globe away.
    SetOsmClipRange(GetOsmLevel());
    glColor4f(1, 1, 1, 1);
    mEngine->SetupPerspective();
    mEngine->SetupModelView();
    mEngine->ReadGlMatrices();
    glDisable(GL_CLIP_PLANE0);
    glReadBuffer(GL_BACK);
    const bool shift = QApplication::keyboardModifiers() & Qt::ShiftModifier;
    if (shift || (mInterface && mInterface->GetToolMode() != ETOOL_HAND)) {
        int vx = 0, vy = 0;
        WindowToViewport(mMouseX, mMouseY, &vx, &vy);
        if (mEngine->PickOsmPosition(
                vx, vy, &mPickTile, &mPickLongitude, &mPickLatitude, &mPickHeight)) {
            // A held object moves from where the press picked it.
            if (mPressPending) {
                mHoldLongitude = mPickLongitude;
                mHoldLatitude = mPickLatitude;
            }
            mPressPending = false;
            // Free hand adds a point under the mouse every frame, the other pens per press.
            if (mToolDown && mInterface
                && (mInterface->GetPenMode() == EPEN_FREEHAND || mAddPointNextFrame)
                && mInterface->GetToolMode() != ETOOLMODE_ERASER) {
                mEngine->AddToolPoint(mPickLongitude, mPickLatitude, mPickHeight);
                mAddPointNextFrame = false;
            }
        }
        // The pick pass leaves its own projection; the globe's is set up again.
        mEngine->SetupPerspective();
        mEngine->SetupModelView();
        mEngine->ReadGlMatrices();
    }
    // Points come from presses, loads and undo alike; the save button follows them here.
    if (mFlypathDialog && mFlypathDialog->isVisible())
        mFlypathDialog->UpdateSaveButton();
    mEngine->DrawOsm();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Boxes over the last frame's labels, tested against the globe just drawn.
    mEngine->TestTownLabelVisibility();
    if (!mEngine->GetEngineFlag(EG3D_FLAG_MAPOVERLAY)) {
        if (!mNightViewOn) {
            mEngine->EnableClipPlane(true, true);
            glDisable(GL_DEPTH_TEST);
            mEngine->DrawLayoutLabels();
            glDisable(GL_POLYGON_OFFSET_LINE);
            if (mEngine->mLevel < 14) {
                glEnable(GL_DEPTH_TEST);
                glDepthFunc(GL_LEQUAL);
            }
            if (mEngine->GetEngineFlag(EG3D_FLAG_GRADNETZ))
                mEngine->DrawGraticule();
        }
    } else {
        mEngine->EnableClipPlane(true, false);
        mEngine->DrawDocumentMaps();
    }
    mEngine->EnableClipPlane(true, true);
    // Close tilted views lift the lines off the ground and let the depth test hide them.
    if (mEngine->mTilt > 1 && mEngine->mHeightKm < 100) {
        gLineLift = mEngine->mHeightKm / 38400;
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.0f, -4.0f);
        glEnable(GL_DEPTH_TEST);
    } else {
        gLineLift = 0;
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_DEPTH_TEST);
    }
    mEngine->DrawToolLines();
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_DEPTH_TEST);
    mEngine->DrawUserLabels();
    glDisable(GL_POLYGON_OFFSET_LINE);
    glDisable(GL_DEPTH_TEST);
    if (!mNightViewOn)
        DrawSymbols(true);
    mEngine->EnableClipPlane(false, false);
    glDisable(GL_TEXTURE_2D);
}

void CQGL_VeltmarZedore::DrawRunMode()
{
    ++mFrameTrace.mFrames;
    mFrameTrace.mTextPlaces.clear();
    const int stage = GlobalGetInitStage();
    if (stage == 1) {
        if (Init())
            GlobalSetInitStage(2);
    } else if (stage == 2 || stage == 3) {
        if (!mNightViewOn) {
            if (mStereoMode == 0)
                DrawZedoreNormal();
            else if (mStereoMode >= 1 && mStereoMode <= 4)
                setCursor(Qt::BlankCursor);
            else if (mStereoMode == 6) {
                setCursor(Qt::BlankCursor);
                DrawZedoreStereo();
            }
        } else {
            glEnable(GL_TEXTURE_2D);
            DrawNightGlobe();
            if (mMapsXml && mMapsXml->mDocMapActive) {
                mEngine->EnableClipPlane(true, false);
                mEngine->DrawDocumentMaps();
                mEngine->EnableClipPlane(false, false);
            }
            glDisable(GL_TEXTURE_2D);
        }
        StartProjectionView();
        glLineWidth(1);
        if (mTownsShown && !mEngine->GetEngineFlag(EG3D_FLAG_MAPOVERLAY)) {
            // While the globe turns by itself the queries are not waited for.
            mEngine->mReadOcclusion = mAutoRotate == 0 ? 1 : 0;
            mEngine->DrawTownLabels();
        } else
            mEngine->ForgetTownLabels();
        mEngine->DrawMeasureMarkers();
        if (!mNightViewOn)
            DrawSymbols(false);
        if (mStereoMode != 0 && mMessageCount > 0)
            DrawEyeDistanceBar();
        if (!mEngine->GetEngineFlag(EG3D_FLAG_MAPOVERLAY) && !mNightViewOn
            && mEngine->GetEngineFlag(EG3D_FLAG_GRADNETZ))
            mEngine->DrawGraticuleLabels();
        const int penMode = mInterface ? mInterface->GetPenMode() : EPEN_NONE;
        if (mTafelbrug && mWhiteboardMode == 1) {
            UpdateCursor();
        } else if (penMode == EPEN_FREEHAND || penMode == EPEN_POLYLINE) {
            if (!mFlightRunning)
                PenCursor(mFlypathDialog && mFlypathDialog->isVisible() ? 4 : 1);
        } else if (penMode == EPEN_MEASURE) {
            PenCursor(2);
        } else if (!(QApplication::keyboardModifiers() & Qt::ShiftModifier)) {
            UpdateCursor();
        }
        if (mInterfaceVisible && mInterface) {
            glLineWidth(1);
            StartProjectionView();
            if (mStereoMode == 0)
                mEngine->DrawCenterCross();
            mInterface->Draw();
            if (mOverviewVisible && !mNightViewOn && mNavi && !mInterface->IsWhiteboardLayout()) {
                StartPerspectiveView(0.001f, 100);
                glDisable(GL_FOG);
                mNavi->Draw(
                    float(mEngine->mLatAngle), float(mEngine->mLonAngle), float(mEngine->mHeading));
                StartProjectionView();
                mEngine->DrawViewFrame();
            }
        }
        if (penMode == EPEN_MEASURE)
            DrawMeasureTexts();
    }
    if (mNightViewOn && stage >= 2) {
        StartProjectionView();
        DrawNightTimeLabel();
    }
    mOsmLevel = GetOsmLevel();
    mEngine->SetOsmLevel(mOsmLevel);
    // The lower-left texts stack upwards, each clear of the one below: the attribution, the
    // diagnostic line, the timed message.
    int below = 0;
    if (mEngine->mLandscape == ELANDSCAPE_SATELLITE && !mNightViewOn)
        below = DrawAttribution();
    if (mDiagnosticLine) {
        below = DrawDiagnosticLine(below);
        StartProjectionView();
    }
    if (mMessageCount > 0)
        DrawShadowText(mMessageText, 8, BaselineAbove(below, 132, 14), 14);
    if (mWhiteboardMode == 1 && stage >= 2)
        DrawWhiteboardTexts();
}

void CQGL_VeltmarZedore::DrawZedoreStereo()
{
    glColor3f(1, 1, 1);
    const double d = mEngine->mHeightKm;
    const double e = mEyeDistance;
    mEngine->PushViewState();
    const double c = d / 12800 * (e / 100 * 4) * 0.3;
    const double v = d / 12800 * (e / 100 * 0.3) * 0.3;
    mEngine->MoveEye(-c, 0, 0);
    mEngine->MoveTarget(-v, 0, 0);
    const GLenum first = mStereoSwapped ? GL_BACK_LEFT : GL_BACK_RIGHT;
    const GLenum second = mStereoSwapped ? GL_BACK_RIGHT : GL_BACK_LEFT;
    for (const GLenum buffer : {first, second}) {
        // Without stereo buffers the driver refuses the buffer and both passes go to the
        // back buffer, which then shows cleared (or only the document maps).
        glDrawBuffer(buffer);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        StartPerspectiveView(0.001f, 100);
        mEngine->SetupModelView();
        mEngine->MoveEye(2 * c, 0, 0);
        mEngine->MoveTarget(2 * v, 0, 0);
        mEngine->ReadGlMatrices();
        if (mEngine->GetEngineFlag(EG3D_FLAG_MAPOVERLAY))
            mEngine->DrawDocumentMaps();
        ++mFrameTrace.mStereoPasses;
    }
    mEngine->PopViewState();
    glDrawBuffer(GL_BACK);
    // A context without stereo buffers leaves its refusal in the error flags (one per buffer);
    // later drawing is not to find them.
    for (int i = 0; i < 4 && glGetError() != GL_NO_ERROR; ++i) { }
}

void CQGL_VeltmarZedore::DrawEyeDistanceBar()
{
    // The passes before leave a texture bound and switched on, which would paint the bar black.
    glDisable(GL_TEXTURE_2D);
    glPushMatrix();
    glTranslatef(25, 25, 0);
    glLineWidth(1);
    glColor4f(0, 0, 1, 1);
    glBegin(GL_LINE_LOOP);
    glVertex2f(0, 0);
    glVertex2f(200, 0);
    glVertex2f(200, 50);
    glVertex2f(0, 50);
    glEnd();
    glColor3f(0.1f, 0.1f, 1.0f);
    glRectf(2, 2, mEyeDistance * 196 / 50, 48);
    glColor4f(1, 0, 0, 1);
    glBegin(GL_LINES);
    glVertex2f(78.4f, 0);
    glVertex2f(78.4f, 50);
    glEnd();
    glColor4f(1, 1, 1, 1);
    glPopMatrix();
    ++mFrameTrace.mEyeBars;
}

void CQGL_VeltmarZedore::DrawMeasureTexts()
{
    if (!mInterface || mEngine->GetMeasureCircleCount() < 2)
        return;
    CG3D_Engine::SetupOrtho2D();
    double distance = 0, loxodrome = 0, orthodrome = 0;
    mEngine->GetMeasureTotals(&distance, &loxodrome, &orthodrome);
    const float r = GlobalDevicePixelRatio();
    int x = 0, y = 0;
    WindowToViewport(mInterface->mMeasureX - 147, mInterface->mMeasureY + 2, &x, &y);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    glColor4f(0, 0, 0, 0.5f);
    glRectf(float(x) - 8 * r, float(y) - 28 * r, float(x) + 120 * r, float(y) + 20 * r);
    glColor4f(1, 1, 1, 1);
    std::string unit = "km";
    const double orthodromeKm = orthodrome;
    if (mEngine->GetEngineFlag(EG3D_FLAG_MILES)) {
        distance /= 1.609344;
        loxodrome /= 1.609344;
        orthodrome /= 1.609344;
        unit = GetText(0);
    }
    char line[160];
    std::snprintf(line, sizeof line, distance < 10 ? "%s %.3lf %s" : "%s %.2lf %s", GetText(1),
        distance, unit.c_str());
    mFrameTrace.mMeasureLine = line;
    ++mFrameTrace.mMeasureBoxes;
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
    CG3DResHelper::DrawText12(line, x, int(float(y) - 2 * r));
    if (mEngine->GetEngineFlag(EG3D_FLAG_ORTHODROME)) {
        // Metres come from the kilometres: a thousandth of a mile is no metre.
        if (orthodrome < 1)
            std::snprintf(line, sizeof line, "%s %.1lfm", GetText(2), orthodromeKm * 1000);
        else
            std::snprintf(line, sizeof line, orthodrome < 10 ? "%s %.3lf %s" : "%s %.2lf %s",
                GetText(2), orthodrome, unit.c_str());
        mFrameTrace.mOrthodromeLine = line;
        CG3DResHelper::DrawText12(line, x, int(float(y) - 14 * r));
    }
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

namespace {

QFont ShadowFont(int size)
{
    QFont font;
    font.setPixelSize(size);
    font.setWeight(75);
    return font;
}

// Free pixels between two neighbouring shadow texts.
const int kTextGap = 4;

} // namespace

void CQGL_VeltmarZedore::DrawWhiteboardTexts()
{
    if (!mInterface)
        return;
    // The read-outs are 8-bit texts (the degree sign); the shadow text takes UTF-8, as the
    // text table already is.
    auto utf8 = [](const std::string &latin1) {
        return QString::fromLatin1(latin1.c_str()).toUtf8().toStdString();
    };
    // Shadow texts are placed in widget pixels. A height read-out longer than its 120 pixels
    // moves left to end inside the window, and the position moves left to stay clear of it.
    const int W = int(width()), y = int(height()) - 24;
    const std::string position = utf8(mInterface->mLongText + "  " + mInterface->mLatiText);
    const std::string heightText = std::string(GetText(135)) + ":" + utf8(mInterface->mHeightText);
    const int heightX
        = std::min(W - 120, W - kTextGap - ShadowTextRect(heightText, 0, y, 14).width());
    const int positionX
        = std::min(W - 480, heightX - 4 * kTextGap - ShadowTextRect(position, 0, y, 14).width());
    DrawShadowText(position, positionX, y, 14);
    DrawShadowText(heightText, heightX, y, 14);
    ++mFrameTrace.mWhiteboardTexts;
}

QRect CQGL_VeltmarZedore::DrawShadowText(const std::string &text, int x, int y, int size)
{
    const QRect place = ShadowTextRect(text, x, y, size);
    if (text.empty())
        return place;
    const QFont font = ShadowFont(size);
    const float r = GlobalDevicePixelRatio();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, GlobalWindowWidth() * r, 0, GlobalWindowHeight() * r, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    const QString q = QString::fromUtf8(text.c_str());
    mFrameTrace.mTextPlaces.emplace_back(text, place);
    // Qt uploads new glyphs with the default unpack state (rows aligned to 4 bytes); our
    // texture uploads leave an alignment of 1 behind, which shears every glyph cached after
    // them into unreadable stripes.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glColor4f(0, 0, 0, 1);
    renderText(x + 1, int(height()) - (y + 1), q, font);
    glColor4f(1, 1, 1, 1);
    renderText(x, int(height()) - y, q, font);
    glPopClientAttrib();
    return place;
}

QRect CQGL_VeltmarZedore::ShadowTextRect(const std::string &text, int x, int y, int size) const
{
    const QFontMetrics metrics(ShadowFont(size));
    const int baseline = int(height()) - y;
    // The shadow lies one pixel right of and below the text.
    return QRect(x, baseline - metrics.ascent(),
        metrics.horizontalAdvance(QString::fromUtf8(text.c_str())) + 1,
        metrics.ascent() + metrics.descent() + 1);
}

int CQGL_VeltmarZedore::BaselineAbove(int below, int wanted, int size)
{
    const QFontMetrics metrics(ShadowFont(size));
    return std::max(wanted, below + kTextGap + metrics.descent() + 1);
}

void CQGL_VeltmarZedore::DrawEndDialog()
{
    StartProjectionView();
    glDisable(GL_BLEND);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    StartProjectionView();
    glColor4f(1, 1, 1, 1);
    glLineWidth(1);
    if (mInterface)
        mInterface->Draw();
}

void CQGL_VeltmarZedore::DrawTest()
{
    static bool first = true;
    if (first) {
        first = false;
        InitTimer();
    }
    if (context() && context()->isValid()) {
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
}
