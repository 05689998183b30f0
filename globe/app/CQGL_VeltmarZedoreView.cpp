// View, display, search and screen slots of the main widget, its key table and the local HTTP
// interface it creates in primary-school mode.
#include <GL/glew.h>

#include "app/CQGL_VeltmarZedore.h"

#include "app/CGameControllers.h"
#include "dialogs/base/CQtKeyboardMini.h"
#include "dialogs/base/CQtSucheingabeDialog.h"
#include "dialogs/base/CQtSuchergebnisDialog.h"
#include "dialogs/base/QLineEditFocus.h"
#include "dialogs/mainmenu/CQtTabDialog.h"
#include "engine/CG3D_Engine.h"
#include "engine/CG3D_TownEngine.h"
#include "engine/ScreenCapture.h"
#include "gl/CTileAttribution.h"
#include "gl/TileAttributionBox.h"
#include "glui/CG3DResHelper.h"
#include "glui/CQGL_TPX_Interface.h"
#include "glui/EG3Dcom.h"
#include "scenes/CGL_ToolDraw.h"
#include "server/CQGL_Http_Daemon.h"
#include "server/OsmTiles.h"
#include "util/AnsiText.h"
#include "util/CDataRect.h"
#include "util/CGraflibPng.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"
#include "util/TextTable.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryFile>
#include <QTextCodec>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

constexpr quint16 kHttpPort = 12550;
constexpr double kMaxHeightKm = 12800;
// The attribution's place in widget pixels: its box (320 x 36) and the rise of its second
// text line above the box.
constexpr int kAttributionWidth = 320;
// The 36 pixels of the box plus 4 for the rise of the second text line; DrawAttribution takes the
// 4 off again where it records the logo's own rectangle.
constexpr int kAttributionHeight = 40;

// The zoom toggle of the interface, process-wide as the interface button is.
struct SZoomToggle
{
    // 0 when no zoom is running, 1 while zooming out, 2 while zooming back in.
    int mPhase = 0;
    // Flips when a zoom starts, not when it ends, so during phase 1 it is already true. It decides
    // the direction of the next toggle.
    bool mZoomedOut = false;
    // Height in km at the moment the zoom out began, which is where phase 2 stops. It is written
    // again at each start of phase 1, so an old value is not read.
    double mSavedHeight = 0;
};
SZoomToggle gZoom;

// The town-search field of the desktop panel.
const char kSearchField[] = "SucheTextfield";

// The two display switches of the key table.
bool gPresentation = false;
// Kept apart from gPresentation: Ctrl+F11 changes only the window state, while Ctrl+F1 also steps
// the label scale and starts or stops rotation mode 3.
bool gFullScreen = false;

QString fileNotWrittenText(const QString &path)
{
    return QString::fromUtf8(GetText(kTextFileNotWritten)).arg(path);
}

} // namespace

// Nonzero as long as a zoom is under way, that is, while further ZoomToggle calls with action 1
// still move the camera.
int CQGL_VeltmarZedore::ZoomPhase()
{
    return gZoom.mPhase;
}

void CQGL_VeltmarZedore::CreateHttpDaemon()
{
    // Without the primary-school flag no port is opened. The test of mHttpDaemon makes repeated
    // calls harmless, since a second daemon would want the same port.
    if (!(mFlags & EOPT_PRIMARYSCHOOL) || mHttpDaemon)
        return;
    mHttpDaemon = new CQGL_Http_Daemon(kHttpPort, this);
}

// There is a single message slot: a new text replaces one that is still showing and starts its own
// frame count.
void CQGL_VeltmarZedore::ShowTimedMessage(const char *text, int frames)
{
    mMessageText = text;
    mMessageCount = frames;
}

void CQGL_VeltmarZedore::TellFileNotWritten(const std::string &path)
{
    const QString text = fileNotWrittenText(QString::fromStdString(path));
    ShowTimedMessage(text.toUtf8().constData(), 400);
}

void CQGL_VeltmarZedore::SlotRedraw()
{
    // The search results move the camera before they ask for a frame: the read-outs follow
    // it, and the frame is drawn in the widget's own context (updateGL), never outside it.
    if (mEngine && mInterface && mAppMode == EAPPMODE_RUN) {
        mInterface->UpdateZoomSlider();
        mInterface->ShowPosition(mEngine);
        mEngine->mSettleCount = 10;
    }
    updateGL();
}

// Only marks the engine for redrawing. Unlike SlotRedraw it neither refreshes the read-outs nor
// draws a frame itself.
void CQGL_VeltmarZedore::SlotUpdateDraw()
{
    if (mEngine)
        mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

// The position carries longitude in x, latitude in y and height in km in z. A z of 0 or less means
// that no height is given, so the camera moves sideways and keeps its present height. No frame is
// drawn here.
void CQGL_VeltmarZedore::SlotGotoPosition(CG3D_Position<double> position)
{
    if (!mEngine)
        return;
    mEngine->GotoLongLat(position.x, position.y);
    if (position.z > 0)
        mEngine->SetHeightKm(position.z);
    if (mInterface) {
        mInterface->UpdateZoomSlider();
        mInterface->ShowPosition(mEngine);
    }
    mEngine->mSettleCount = 10;
}

void CQGL_VeltmarZedore::SlotGotoPositionDelayed(CG3D_Position<double>)
{
    // The web interface only switches the look; the camera stays where the user put it.
}

void CQGL_VeltmarZedore::SlotZoomInOut(int action)
{
    SetOsmClipRange(GetOsmLevel());
    ZoomToggle(mEngine, action);
}

// Steps a small state machine shared by the whole process. Action 0 starts a zoom, action 1
// advances it by one step and action 2 drops it. Started at 1000 km, action 0 saves 1000 and
// enters phase 1; repeated action 1 calls climb until 12800 km is reached and the phase returns to
// 0. The next action 0 enters phase 2, whose steps descend until 1000 km is reached again.
void CQGL_VeltmarZedore::ZoomToggle(CG3D_Engine *engine, int action)
{
    if (!engine)
        return;
    switch (action) {
    case 0:
        // A start during a running zoom is ignored. Otherwise a second click in phase 1 would turn
        // the zoom round halfway and the toggle state would no longer match the view.
        if (gZoom.mPhase != 0)
            return;
        if (gZoom.mZoomedOut) {
            gZoom.mPhase = 2;
        } else {
            gZoom.mPhase = 1;
            gZoom.mSavedHeight = engine->mHeightKm;
        }
        gZoom.mZoomedOut = !gZoom.mZoomedOut;
        break;
    case 1:
        if (gZoom.mPhase == 1) {
            engine->Zoom(1.05);
            // A step can overshoot, so the height is set to exactly the limit before the phase
            // ends.
            if (engine->mHeightKm >= kMaxHeightKm) {
                engine->SetHeightKm(kMaxHeightKm);
                gZoom.mPhase = 0;
            }
        } else if (gZoom.mPhase == 2) {
            // A true result from Zoom also ends the phase, and the camera then stays at the height
            // it has reached. Only the other branch snaps back to the saved height.
            if (engine->Zoom(0.95)) {
                gZoom.mPhase = 0;
            } else if (engine->mHeightKm <= gZoom.mSavedHeight) {
                engine->SetHeightKm(gZoom.mSavedHeight);
                gZoom.mPhase = 0;
            }
        } else {
            // With no zoom running a step changes nothing, so it leaves without asking for a
            // redraw.
            return;
        }
        engine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
        break;
    case 2:
        // The camera stays where it is. As mZoomedOut is cleared too, the next action 0 zooms out
        // and saves the height afresh, even if the view was zoomed out before.
        gZoom.mPhase = 0;
        gZoom.mZoomedOut = false;
        break;
    default: break;
    }
}

void CQGL_VeltmarZedore::SlotGetHeight(QByteArray *reply)
{
    // The slot takes ownership of the reply, so it is deleted on each way out, including the early
    // returns. The sender must not use or delete it afterwards.
    std::unique_ptr<QByteArray> owned(reply);
    if (!reply || !mEngine)
        return;
    bool ok = false;
    // The reply is a plain number in metres, with surrounding blanks allowed. Text that is not a
    // number clears ok, and the heights stay as they were.
    const double metres = QString::fromLatin1(*reply).trimmed().toDouble(&ok);
    if (!ok)
        return;
    // What the height was asked for decides its unit: for purpose 0 a reply of "250" becomes 0.25
    // km of ground height, for purpose 2 the selected symbol gets 250 metres. With other purposes
    // the reply is dropped.
    if (mHeightPurpose == 0)
        mEngine->SetGroundHeightKm(metres / 1000.0);
    else if (mHeightPurpose == 2)
        mEngine->SetSelectedSymbolHeight(metres);
}

// Changes the texture alone and draws at once. SlotSetZedoreTextur is the fuller change, which
// also resets the night globe, stereo mode and own landscape and may switch the map server.
void CQGL_VeltmarZedore::SlotSwitchZedoreTexture(ELandscape landscape)
{
    if (!mEngine)
        return;
    mEngine->SetZedoreTexture(landscape);
    mEngine->mSettleCount = 10;
    Draw();
    updateGL();
}

void CQGL_VeltmarZedore::SlotSetZedoreTextur(ELandscape landscape)
{
    if (!mEngine)
        return;
    if (mNetworkOsm)
        mNetworkOsm->ClearSegmentRequests();
    SlotDeactivateNightGlobe();
    mStereoMode = 0;
    mOwnLandscape = -1;
    mEngine->SetZedoreTexture(landscape);
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    if (mInterface) {
        mInterface->UpdateZoomSlider();
        mInterface->ShowPosition(mEngine);
    }
    // Requests are cancelled before the server is switched below, so anything SlotSetOsmServer
    // asks for is not cancelled with them. Landscapes other than the physical and the satellite
    // one keep the current server.
    if (mNetworkOsm)
        mNetworkOsm->CancelAllRequests();
    if (landscape == ELANDSCAPE_PHYSICAL)
        SlotSetOsmServer(1);
    else if (landscape == ELANDSCAPE_SATELLITE)
        SlotSetOsmServer(0);
}

void CQGL_VeltmarZedore::SlotShowProfiles(bool show)
{
    if (!mEngine)
        return;
    mEngine->SetEngineFlag(EG3D_FLAG_PROFILESHOW, show);
    mEngine->SetProfileScale(float(mProfileScale));
    FollowReliefWithMaps();
}

// Flips the relief and brings the panel button and the scene dialog's check box into line with it,
// which SlotShowProfiles does not do. The flag is set before the maps are rebuilt, so the rebuild
// already meets the new relief state.
void CQGL_VeltmarZedore::SlotSwitchProfiles()
{
    if (!mEngine)
        return;
    const bool on = !mEngine->GetEngineFlag(EG3D_FLAG_PROFILESHOW);
    CG3DResHelper::SetButtonState("ProfileButton", on);
    mEngine->SetEngineFlag(EG3D_FLAG_PROFILESHOW, on);
    mEngine->RebuildDocumentMaps();
    mEngine->SetProfileScale(float(mProfileScale));
    if (mSceneDialog)
        mSceneDialog->SetProfileChecked(on);
    if (mEngine->GetEngineFlag(EG3D_FLAG_MAPOVERLAY) && mSceneDialog)
        mSceneDialog->RepeatMapTableClick();
}

void CQGL_VeltmarZedore::SlotSetProfileScale(float scale)
{
    if (!mEngine)
        return;
    mEngine->SetEngineFlag(EG3D_FLAG_RELIEFCHANGED, true);
    mEngine->SetProfileScale(scale);
    // Kept as a whole number, which holds the scales 1 to 4 of the key table exactly.
    // SlotShowProfiles and SlotSwitchProfiles hand it back to the engine when the relief is
    // switched.
    mProfileScale = int(scale);
    FollowReliefWithMaps();
}

// Uses mEngine without a test, so callers must have checked it, as SlotShowProfiles and
// SlotSetProfileScale do. Call it after the new relief is set, because the maps are draped with
// what the engine holds then.
void CQGL_VeltmarZedore::FollowReliefWithMaps()
{
    if (!mEngine->GetEngineFlag(EG3D_FLAG_MAPOVERLAY))
        return;
    // A map of the table is loaded again; one that came by hand-off, pipe or scene is not in
    // the table, so its patches are draped again from the package with the new relief.
    if (!mSceneDialog || !mSceneDialog->RepeatMapTableClick())
        mEngine->RebuildDocumentMaps();
}

void CQGL_VeltmarZedore::SlotSetEngineFlag(int flag, bool on)
{
    if (!mEngine)
        return;
    mEngine->SetEngineFlag(flag, on);
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CQGL_VeltmarZedore::SlotSetInteractions(bool on)
{
    if (mEngine)
        mEngine->SetEngineFlag(EG3D_FLAG_INTERACTIONS, on);
}

// Only stores the mode. The two slots below, by contrast, draw a frame at once so that the effect
// of a changed setting is seen.
void CQGL_VeltmarZedore::SlotSwitchStereoMode(EStereoMode mode)
{
    mStereoMode = mode;
}

void CQGL_VeltmarZedore::SlotStereoSidesToggled(bool checked)
{
    mStereoSwapped = checked;
    Draw();
    updateGL();
}

void CQGL_VeltmarZedore::SlotStereoAugenabstand(int pos)
{
    mEyeDistance = float(pos);
    Draw();
    updateGL();
}

void CQGL_VeltmarZedore::SlotAnaglyphSettings(int colourPair, int eyeDistance, bool swapped)
{
    mStereoSwapped = swapped;
    mEyeDistance = float(eyeDistance);
    // SwitchAnaglyph is called only when the wanted state differs from the current one: colour
    // pair 0 stands for off, a positive one for on. With pair 2 while mStereoMode is already 1,
    // nothing is switched and just the eye distance and side order change.
    if (colourPair == 0 && mStereoMode == 1)
        SwitchAnaglyph();
    else if (colourPair > 0 && mStereoMode == 0)
        SwitchAnaglyph();
    if (mEngine)
        mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CQGL_VeltmarZedore::SlotSwitchAutoRotate()
{
    // Any running mode is stopped here, also mode 3 set by SlotAutoRotation or the keys; only from
    // 0 does the button start mode 1.
    if (mAutoRotate != 0) {
        mAutoRotate = 0;
        CG3DResHelper::SetButtonState("AutoRotateBt", false);
    } else {
        mAutoRotate = 1;
        CG3DResHelper::SetButtonState("AutoRotateBt", true);
    }
}

void CQGL_VeltmarZedore::SlotAutoRotation(bool on)
{
    mAutoRotate = on ? 3 : 0;
}

void CQGL_VeltmarZedore::SlotSetArrowCursor()
{
    UpdateCursor();
}

void CQGL_VeltmarZedore::SlotSetFocus()
{
    // Only the minimised bit is taken away, so a window that was maximised or full screen before
    // comes back in that state.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    activateWindow();
}

void CQGL_VeltmarZedore::SlotActivateWindow()
{
    activateWindow();
}

void CQGL_VeltmarZedore::SlotKeyPress(int key)
{
    Key(key, QString());
}

void CQGL_VeltmarZedore::SlotQuit()
{
    close();
}

// Keys ---------------------------------------------------------------------------------------

void CQGL_VeltmarZedore::Key(int key, const QString &text)
{
    // The modifiers come from the application and not from the caller, so a key sent through
    // SlotKeyPress also counts as a Ctrl combination while Ctrl is held.
    const Qt::KeyboardModifiers modifiers = QApplication::keyboardModifiers();
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    // Return ends the typing in a field of the interface (the search field searches); Escape
    // only ends it. Either way the keys go back to the globe.
    if (mInterface && EG3Dcom(EG3DcomTextfieldActive, nullptr) == 1
        && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
        SG3DcomParams field;
        EG3Dcom(EG3DcomGetTextfield, &field);
        // SlotSucheOkButton reads the field and then deactivates it itself, so the field must
        // still be active and filled when it is called. Other fields, and Escape in the search
        // field, are just deactivated and keep their text.
        if (key != Qt::Key_Escape && field.mName == kSearchField)
            SlotSucheOkButton();
        else
            EG3Dcom(EG3DcomDeactivateTextfield, nullptr);
        mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
        return;
    }
    // Control combinations are shortcuts even while a field takes the typing.
    const bool taken = mInterface && !ctrl && mInterface->KeyToChar(key, shift, text);
    // A key that went into a text field skips the whole table but still reaches the drawing at the
    // end, so the typed letter shows at once.
    if (!taken && mEngine) {
        // Only while the main menu's relief choice is enabled.
        auto profile = [this](float scale) {
            // The radio buttons count from 0, so scale 3 asks for button 2. If the dialog refuses,
            // the scale stays as it is; without a scene dialog it is set directly.
            if (!mSceneDialog || mSceneDialog->SelectProfileScaleRadio(int(scale) - 1))
                SlotSetProfileScale(scale);
        };
        auto toggleRotation = [this](int mode) { mAutoRotate = mAutoRotate != 0 ? 0 : mode; };
        switch (key) {
        case Qt::Key_1: profile(1.0f); break;
        case Qt::Key_2:
            if (ctrl)
                CG3D_TownEngine::CycleLabelScale();
            else
                profile(2.0f);
            break;
        case Qt::Key_3: profile(3.0f); break;
        // F4 shares this branch for the sake of Ctrl. Without Ctrl it fails both tests and does
        // nothing, while the digit sets scale 4.
        case Qt::Key_4:
        case Qt::Key_F4:
            if (ctrl)
                toggleRotation(2);
            else if (key == Qt::Key_4)
                profile(4.0f);
            break;
        case Qt::Key_5:
        case Qt::Key_F5:
            if (ctrl)
                toggleRotation(1);
            break;
        case Qt::Key_6:
        case Qt::Key_F6:
            if (ctrl)
                mAutoRotate = mAutoRotate == 3 ? 0 : 3;
            break;
        case Qt::Key_C:
            if (ctrl) {
                mStereoSwapped = !mStereoSwapped;
                ShowTimedMessage(mStereoSwapped ? "StereoSwap on" : "StereoSwap off", 200);
            }
            break;
        case Qt::Key_E:
            if (mInterface) {
                if (mInterface->GetToolMode() == ETOOLMODE_ERASER) {
                    mInterface->SetToolMode(ETOOL_HAND);
                } else {
                    // The eraser starts with no line selected.
                    SlotUnselectPoly();
                    mInterface->SetToolMode(ETOOLMODE_ERASER);
                }
            }
            break;
        case Qt::Key_J:
            if (ctrl)
                GameControllers::InitJoysticks();
            break;
        case Qt::Key_O:
            if (ctrl)
                mTownsShown = !mTownsShown;
            break;
        case Qt::Key_P:
            if (ctrl)
                mEngine->ToggleOsmOutlines();
            break;
        case Qt::Key_V:
            if (mEngine->mRotationReference == 0) {
                mEngine->mRotationReference = 1;
                ShowTimedMessage("Rotation: Betrachter", 200);
            } else {
                mEngine->mRotationReference = 0;
                ShowTimedMessage("Rotation: Objekt", 200);
            }
            break;
        case Qt::Key_Escape:
            // An Escape that ended a text entry has already returned above, so it does not cancel
            // a flight as well.
            if (mFlightRunning || mEngine->GetFlyMode() == 3)
                SlotCancelFlugModus();
            break;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            if (mInterface && mInterface->GetToolMode() == ETOOL_NODRAW)
                mEngine->RemoveLastUserLabel();
            else
                mEngine->DeleteSelectedToolLine();
            mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
            break;
        case Qt::Key_F1:
            if (ctrl) {
                CG3D_TownEngine::CycleLabelScale();
                if (!gPresentation) {
                    mAutoRotate = 3;
                    showFullScreen();
                } else {
                    mAutoRotate = 0;
                    showMaximized();
                }
                gPresentation = !gPresentation;
            }
            break;
        case Qt::Key_F2:
            if (ctrl)
                CG3D_TownEngine::CycleLabelScale();
            else
                mEngine->ToggleEngineFlag(EG3D_FLAG_CROSS);
            break;
        case Qt::Key_F3: {
            std::ostringstream text;
            // Latitude comes first, then longitude. The stream's default precision gives six
            // significant digits, so 50.123456 is copied as 50.1235.
            text << mEngine->mFrontLati << ' ' << mEngine->mFrontLong;
            QApplication::clipboard()->setText(QString::fromStdString(text.str()));
            break;
        }
        case Qt::Key_F8:
            if (ctrl) {
                // The capture is called before the switch, so the diagnostic line changes only
                // with the frame drawn after it.
                CaptureScreenToClipboard();
                mDiagnosticLine = !mDiagnosticLine;
            }
            break;
        case Qt::Key_F10: mEngine->RequestOsmCalibration(); break;
        case Qt::Key_F11:
            if (ctrl) {
                gFullScreen = !gFullScreen;
                if (gFullScreen)
                    showFullScreen();
                else
                    showMaximized();
            }
            break;
        default: break;
        }
    }
    Draw();
    updateGL();
}

// Picture output -----------------------------------------------------------------------------

bool CQGL_VeltmarZedore::GrabGlobePicture(CDataRect *picture)
{
    // Menu slots and dialogs run outside the widget's painting, so the context has to be made
    // current before anything is drawn or read back.
    makeCurrent();
    Draw();
    return ReadGlobePicture(picture, int(GlobalPanelHeight()));
}

// On success the pixels belong to the caller, who must free them. On failure they are freed here,
// so callers can simply return false.
bool CQGL_VeltmarZedore::ReadGlobePicture(CDataRect *picture, int panelHeight)
{
    GrabScreenImage(0, panelHeight, picture);
    if (!picture->mData || picture->mWidth <= 0 || picture->mHeight <= 0) {
        picture->FreePixels();
        return false;
    }
    // GL reads RGB rows bottom first. The logo comes in as RGB too, so it is pasted before the
    // picture turns to the blue, green, red order that the PNG writer and the clipboard take.
    picture->FlipVertical();
    PasteLogo(picture, "daten/printlogo.png");
    picture->SwapRB();
    return true;
}

bool CQGL_VeltmarZedore::WriteGlobePicture(CDataRect *picture, const QString &path)
{
    CGraflibPng png;
    png.Assign(*picture);
    const bool written = png.Write(QFile::encodeName(path).constData()) != 0;
    // The pixels stay with the caller's picture, so png lets go of its pointer before it goes out
    // of scope. SaveGlobePicture frees them once, after the write.
    png.mData = nullptr;
    return written;
}

bool CQGL_VeltmarZedore::SaveGlobePicture(const QString &path)
{
    CDataRect picture;
    if (!GrabGlobePicture(&picture))
        return false;
    const bool written = WriteGlobePicture(&picture, path);
    picture.FreePixels();
    return written;
}

void CQGL_VeltmarZedore::SlotSaveScreen()
{
    QFileDialog dialog(
        parentWidget(), tr("Bildschirm speichern"), QDir::homePath(), QStringLiteral("*.png"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without ".png" would give a picture no viewer recognises; with the suffix
    // added by the dialog, its overwrite question asks about the file really written.
    dialog.setDefaultSuffix(QStringLiteral("png"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    if (path.isEmpty())
        return;
    if (!SaveGlobePicture(path))
        ShowMessageBoxText(fileNotWrittenText(path));
}

void CQGL_VeltmarZedore::SlotPrintScreen()
{
    QPrinter printer(QPrinter::ScreenResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A file of our own, removed when printing is done.
    QTemporaryFile file(QDir::tempPath() + "/sphaerix_print_XXXXXX.png");
    if (!file.open())
        return;
    // Closing keeps the file and its unique name but releases the handle, so that the PNG writer
    // can open the path itself. The file is removed when the object goes out of scope, after the
    // pixmap has been loaded.
    file.close();
    if (!SaveGlobePicture(file.fileName())) {
        ShowMessageBoxText(fileNotWrittenText(file.fileName()));
        return;
    }
    const QPixmap pixmap(file.fileName());
    // Also guards the division by the height further down.
    if (pixmap.isNull() || pixmap.height() == 0)
        return;
    // Set before the painter starts and before the page width is read, so that width is the one of
    // the turned page. A square picture is printed upright.
    printer.setPageOrientation(
        pixmap.width() > pixmap.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setDocName(QStringLiteral("Sphaerix"));
    QPainter painter(&printer);
    const int pageWidth = printer.pageLayout().paintRectPixels(printer.resolution()).width();
    // Fills the page width and keeps the proportions: a 1600 x 800 picture on a page 2000 pixels
    // wide becomes 1000 high.
    const int height = int(pageWidth / (double(pixmap.width()) / pixmap.height()));
    painter.drawPixmap(QRect(0, 0, pageWidth, height), pixmap, pixmap.rect());
    painter.end();
}

// On-screen texts ----------------------------------------------------------------------------

int CQGL_VeltmarZedore::DrawAttribution()
{
    // Drawing is done in device pixels, while the recorded places and the result are in widget
    // pixels, hence the factor r one way and the division the other. The result is the height of
    // the attribution's upper edge above the widget's bottom. With r = 2 and the panel shown, lift
    // is 124, bottom 62 and the result 102.
    const float r = GlobalDevicePixelRatio();
    const int x0 = mWhiteboardMode == 1 ? int(std::lround(64 * r)) : 0;
    // Above the desktop panel, whose buttons and height read-out it would otherwise cover.
    const int lift = mWhiteboardMode != 1 && mInterfaceVisible ? int(std::lround(62 * r)) : 0;
    // Moving the viewport lifts the box and all the text together, so their coordinates below stay
    // free of the lift. It must be put back before the method returns, or whatever is drawn next
    // would be shifted too.
    if (lift)
        glViewport(0, lift, GLsizei(GlobalWindowWidth()), GLsizei(GlobalWindowHeight()));
    const float logo = DrawTileAttributionBox(float(x0));
    std::vector<std::string> texts;
    GetTileAttributions(mOsmLevel, mEngine->mFrontLong, mEngine->mFrontLati, texts);
    std::string line = "(c) 1987-2018 HERE";
    for (const std::string &text : texts)
        line += ", " + text;
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const int x = x0 + int(std::lround(40 * r));
    // One line sits at 16; with overlays the two lines move to 12 and 26 to make room for each
    // other.
    if (!mEngine->HasOsmOverlays()) {
        CG3DResHelper::DrawText12(line.c_str(), x, int(std::lround(16 * r)));
    } else {
        CG3DResHelper::DrawText12(line.c_str(), x, int(std::lround(12 * r)));
        CG3DResHelper::DrawText12("(c) OpenStreetMap contributors", x, int(std::lround(26 * r)));
    }
    if (lift)
        glViewport(0, 0, GLsizei(GlobalWindowWidth()), GLsizei(GlobalWindowHeight()));
    // The box with its logo, and the second text line, whose letters rise a little above it.
    const int left = int(std::lround(x0 / r)), bottom = int(std::lround(lift / r));
    const int top = bottom + kAttributionHeight;
    // The text may run on past the box.
    const int width = std::max(kAttributionWidth,
        int(std::lround((x + CG3DResHelper::TextWidth12(line.c_str())) / r)) - left);
    // GL counts from the bottom and QRect from the top, so the heights are turned over: in a
    // widget 800 high with top = 102 the rectangle runs from 698 down to 738.
    mFrameTrace.mTextPlaces.emplace_back(
        line, QRect(left, int(height()) - top, width, kAttributionHeight));
    mFrameTrace.mAttributionLogo = QRect(left, int(height()) - bottom - kAttributionHeight + 4,
        int(std::lround(logo / r)), kAttributionHeight - 4);
    mFrameTrace.mAttributionTextLeft = int(std::lround(x / r));
    return top;
}

int CQGL_VeltmarZedore::DrawDiagnosticLine(int below)
{
    std::ostringstream line;
    line << QTime::currentTime().toString("HH:mm:ss").toStdString() << ' ' << mPickTile.mX << '_'
         << mPickTile.mY << " L=" << mOsmLevel << " OSM=" << mEngine->mLandscape;
    const int baseline = BaselineAbove(below, 80, 14);
    // Given as a height above the widget's bottom, the same measure as DrawAttribution's result,
    // so a further line can be stacked on it.
    return int(height()) - DrawShadowText(line.str(), 8, baseline, 14).top();
}

// Town search ---------------------------------------------------------------------------------

void CQGL_VeltmarZedore::SlotSuchDialog(const QString &text)
{
    // The on-screen keyboard is closed even if there is nothing to search for.
    if (mKeyboard)
        mKeyboard->CloseKeyboard();
    if (text.isEmpty() || !mSearchResults)
        return;
    // The old hits go before the window is shown, and the search starts last, so its results enter
    // an empty, visible table.
    mSearchResults->ClearTable();
    mSearchResults->SlotMaximize();
    mSearchResults->ShowDraggable();
    mSearchResults->SlotSucheButton(true, text);
}

void CQGL_VeltmarZedore::SlotSucheOkButton()
{
    // The panel's field is the one the user sees and types into; the search-input line, where
    // it is shown, searches through here as well.
    SG3DcomParams field;
    field.mName = kSearchField;
    QString text;
    if (mInterface && EG3Dcom(EG3DcomSearchChild, &field) == 1) {
        EG3Dcom(EG3DcomGetNamedTextfield, &field);
        // The field holds the system code page.
        text = AnsiCodec()->toUnicode(field.mText.c_str()).trimmed();
        // The next search starts on an empty field, and the keys go back to the globe.
        field.mText.clear();
        EG3Dcom(EG3DcomSetNamedTextfield, &field);
        EG3Dcom(EG3DcomDeactivateTextfield, nullptr);
    }
    if (mSearchInput) {
        // The panel's field takes precedence and this line counts only if that one was empty or
        // absent. It is cleared in either case, so an old entry cannot turn up in the next search.
        // If both are empty, SlotSuchDialog only closes the keyboard.
        if (text.isEmpty())
            text = mSearchInput->GetText().trimmed();
        mSearchInput->lineEditSuche->clear();
    }
    if (mEngine)
        mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    SlotSuchDialog(text);
}

void CQGL_VeltmarZedore::SlotSucheButton()
{
    // Must come first, since the lines below use mKeyboard without a test.
    CreateKeyboardDialog();
    mKeyboard->SetLanguage(mLanguage);
    // Multiplied before dividing, because 3 / 4 alone would be 0 in whole numbers: a dialog 800
    // wide gives an offset of 600.
    mKeyboard->CenterInWindow(mSceneDialog ? mSceneDialog->width() * 3 / 4 : 0, 0);
    mKeyboard->ShowKeyboard();
    if (mSceneDialog)
        mKeyboard->SetTarget(mSceneDialog->GetOrtSuchenEdit(), mSceneDialog->GetOrtSuchenButton());
}

void CQGL_VeltmarZedore::SlotSuchergebnisClicked()
{
    // In whiteboard mode 1 the result window is made small after a choice; in the other modes it
    // stays open. The next search enlarges it again through SlotSuchDialog.
    if (mWhiteboardMode == 1 && mSearchResults)
        mSearchResults->SlotMinimize();
}
