// Drawing, text and measuring slots; symbols, material links and the hold actions; the
// selection and holding of the left button.
#include "app/CQGL_VeltmarZedore.h"

#include "app/MaterialFiles.h"
#include "dialogs/base/CQtKeyboardMini.h"
#include "dialogs/flypath/CQtFlypathDialog.h"
#include "dialogs/mainmenu/CQtMaterialDialog.h"
#include "dialogs/mainmenu/CQtSymbolEigenschaftenDialog.h"
#include "dialogs/mainmenu/CQtTabDialog.h"
#include "dialogs/mainmenu/CQtWerkzeugeDialog.h"
#include "engine/CG3D_Engine.h"
#include "engine/CG3D_SymbolEntry.h"
#include "engine/CG3D_SymbolTable.h"
#include "gl/CVector2.h"
#include "glui/CG3DResHelper.h"
#include "glui/CQGL_TPX_Interface.h"
#include "scenes/CGL_ToolDraw.h"
#include "server/CQGL_TPX_Network.h"
#include "util/AnsiText.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"
#include "util/TextTable.h"

#include <QApplication>
#include <QTextCodec>
#include <QUrl>

#include <memory>

namespace {

// A new economic symbol brings the camera down to see it: close inside the home region.
const double kHomeRect[4] = {2.437195, 46.526382, 18.955444, 56.61356};
// A new economic symbol moves the camera only from above the first height; at 5 km or lower the
// view stays as it is. The other two are the heights it then gets, inside kHomeRect and outside
// it.
const double kSymbolViewAboveKm = 5.0;
const double kSymbolViewHomeKm = 1.0;
const double kSymbolViewKm = 15.0;

const float kLabelTurn = 4.5f;

// The unit numbers SlotMeasureUnit understands; any other number leaves the unit flags as they
// are.
const int kMeasureKilometres = 74;
const int kMeasureMiles = 75;

// Symbol link kinds of a definition.
enum ESymbolLink { ESYMBOLLINK_WEB = 1, ESYMBOLLINK_MATERIAL = 2 };

// Asks Qt for the modifier state instead of taking it from an event, so the pick methods can be
// called without one.
bool shiftHeld()
{
    return (QApplication::keyboardModifiers() & Qt::ShiftModifier) != 0;
}

} // namespace

// Dialog group ------------------------------------------------------------------------------

void CQGL_VeltmarZedore::ShowWerkzeugDialog()
{
    if (!mWerkzeugDialog)
        return;
    // The engine's draw tool is set to 0 before the dialog shows, so a caller that wants a certain
    // tool mode sets it after this method, as SlotShowToolMenu does.
    if (mEngine)
        mEngine->SelectToolDraw(0);
    mWerkzeugDialog->ShowCentered(-300, 0);
    // The main menu, the flight dialog and the symbol properties make room for the tools. Each is
    // tested on its own, as some are created only on first use.
    if (mSceneDialog)
        mSceneDialog->hide();
    if (mFlypathDialog)
        mFlypathDialog->HideAndResetTool();
    if (mSymbolDialog)
        mSymbolDialog->hide();
    mWerkzeugDialog->raise();
}

// Drawing, texts and measuring ---------------------------------------------------------------

void CQGL_VeltmarZedore::SlotShowToolMenu()
{
    // Outside the running globe, for instance while the end question is open, the request is
    // dropped.
    if (mAppMode != EAPPMODE_RUN || !mInterface || !mEngine)
        return;
    SlotCloseFlugDialog();
    if (IsFirstToolMenuCall()) {
        SlotActivateDrawTool(true);
        // SlotActivateDrawTool has just set the mode the tool dialog reports. The first call
        // overrides it, so the user begins with the pen whatever the dialog held.
        mInterface->SetToolMode(ETOOL_PEN);
        return;
    }
    ShowWerkzeugDialog();
    // Later calls bring back the mode the engine kept. It is fetched after ShowWerkzeugDialog,
    // whose SelectToolDraw(0) would otherwise come after it.
    mInterface->SetToolMode(mEngine->RestoreToolMode());
    if (mSceneDialog)
        mSceneDialog->hide();
}

// The flight dialog is closed even when there is no tool dialog to show. The page is chosen before
// showing, so the dialog opens on it and does not flip pages in view.
void CQGL_VeltmarZedore::SlotActivateToolPage(ETabToolPage page)
{
    SlotCloseFlugDialog();
    if (!mWerkzeugDialog)
        return;
    mWerkzeugDialog->SetCurrentIndex(page);
    ShowWerkzeugDialog();
}

// The mode comes from the tool dialog, so that dialog must exist even on a whiteboard, where it is
// not shown. With showDialog false only the interface's mode changes.
void CQGL_VeltmarZedore::SlotActivateDrawTool(bool showDialog)
{
    if (!mInterface || !mWerkzeugDialog)
        return;
    mInterface->SetToolMode(mWerkzeugDialog->GetToolMode());
    if (!showDialog)
        return;
    // A whiteboard gets its control panel at the mouse with the pen button pressed; the desktop
    // gets the tool dialog on its pen page.
    if (mWhiteboardMode == 1) {
        mInterface->ShowWhiteboardControlAtMouse();
        CG3DResHelper::ClickButton("SbStiftBt", true);
    } else {
        mWerkzeugDialog->SetCurrentIndex(ETABTOOL_PEN);
        ShowWerkzeugDialog();
    }
}

void CQGL_VeltmarZedore::SlotActivateTextTool()
{
    if (!mWerkzeugDialog)
        return;
    mWerkzeugDialog->SetCurrentIndex(ETABTOOL_TEXT);
    ShowWerkzeugDialog();
    // From here on mKeyboard is used without a test, so CreateKeyboardDialog has to leave it set.
    CreateKeyboardDialog();
    mKeyboard->SetLanguage(mLanguage);
    // The keyboard is shifted by three quarters of the menu's width: 400 pixels give 300. The menu
    // was hidden just above, but a hidden widget still reports its width.
    mKeyboard->CenterInWindow(mSceneDialog ? mSceneDialog->width() * 3 / 4 : 0, 0);
    mKeyboard->ShowKeyboard();
    // Input goes to the text field of the tool dialog, and the field's button is handed over with
    // it.
    mKeyboard->SetTarget(mWerkzeugDialog->GetUserTextEdit(), mWerkzeugDialog->GetUserTextButton());
}

void CQGL_VeltmarZedore::SlotSetToolMode(EToolMode mode)
{
    // Changing the tool lets go of a held object: with 0 here MoveHoldObject returns false and
    // moves nothing.
    mHoldObject = 0;
    // The interface hands the mode on to the drawing tool.
    if (mInterface)
        mInterface->SetToolMode(mode);
}

// With change false only the interface takes the colour, and neither the engine's colour nor the
// picture changes. A null colour is ignored.
void CQGL_VeltmarZedore::SlotSetToolColor(const float *rgba, bool change)
{
    if (!rgba || !mInterface)
        return;
    mInterface->SetToolColor(rgba);
    if (change && mEngine) {
        mEngine->SetToolColor(rgba);
        mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    }
}

// Unlike the colour, width and transparency have no switch: each call reaches both the interface
// and the engine, and either may be absent.
void CQGL_VeltmarZedore::SlotSetToolLineWidth(float width)
{
    if (mInterface)
        mInterface->SetToolLineWidth(width);
    if (mEngine) {
        mEngine->SetToolLineWidth(width);
        mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    }
}

void CQGL_VeltmarZedore::SlotSetToolTransparency(float transparency)
{
    if (mInterface)
        mInterface->SetToolTransparency(transparency);
    if (mEngine) {
        mEngine->SetToolTransparency(transparency);
        mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    }
}

void CQGL_VeltmarZedore::SlotLoeschen(unsigned int flags)
{
    if (!mEngine)
        return;
    mEngine->ToolDelete(flags, mClickObject);
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    // On a whiteboard the tool dialog closes after deleting. The whole value is compared, not one
    // bit, so only a delete of measurements alone keeps it open.
    if (mWhiteboardMode == 1 && flags != ETOOLDELETE_MEASURE && mWerkzeugDialog)
        mWerkzeugDialog->CloseDialog();
}

// Picks what "last" means from the current tool. SlotAddUserText leaves ETOOL_NODRAW behind, so
// that mode removes the last label. The modes from ETOOL_PEN to ETOOL_FLIGHT, except
// ETOOL_OBJECTS, remove the last line; in other modes nothing happens. The range test relies on
// the order of the enum.
void CQGL_VeltmarZedore::SlotDeleteLast()
{
    if (!mInterface)
        return;
    const int mode = mInterface->GetToolMode();
    if (mode == ETOOL_NODRAW)
        SlotDeleteLastText();
    else if (mode >= ETOOL_PEN && mode <= ETOOL_FLIGHT && mode != ETOOL_OBJECTS)
        SlotDeleteLastLine();
}

void CQGL_VeltmarZedore::SlotDeleteLastLine()
{
    if (!mEngine)
        return;
    // The selection is dropped before the last line goes, so it cannot stay on a line that no
    // longer exists. The interface then finishes its own line as well, keeping it in step with the
    // engine.
    mEngine->DeselectToolLine();
    mEngine->ToolDeleteLast();
    mEngine->UnselectToolLines();
    if (mInterface)
        mInterface->FinishLine();
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CQGL_VeltmarZedore::SlotDeleteLastText()
{
    if (!mEngine)
        return;
    mEngine->RemoveLastUserLabel();
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CQGL_VeltmarZedore::SlotFinishPolyline()
{
    if (mInterface)
        mInterface->FinishLine();
}

void CQGL_VeltmarZedore::SlotUnselectPoly()
{
    if (mEngine)
        mEngine->DeselectToolLine();
}

void CQGL_VeltmarZedore::SlotAddUserText(const QString &text)
{
    if (!mEngine || !mInterface)
        return;
    // The label fonts hold Windows-1252: Latin-1 would turn "Š", "Œ" or "€" into "?".
    const QByteArray ansi = AnsiCodec()->fromUnicode(text);
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    // Marks the label as the current object, so that turning and scaling in DoHoldAction go to it
    // and not to a symbol picked before.
    mClickObject = ECLICKOBJECT_LABEL;
    mInterface->SetToolMode(ETOOL_NODRAW);
    // The text is placed at the point the view is centred on. Both this point and the converted
    // bytes are locals and end with this call.
    const CVector2<double> centre(mEngine->mFrontLong, mEngine->mFrontLati);
    mEngine->AddUserText(ansi.constData(), &centre, 0);
}

void CQGL_VeltmarZedore::SlotTextToolReleased()
{
    mHold.Stop();
}

void CQGL_VeltmarZedore::SlotFinishTextmode()
{
    if (mInterface)
        mInterface->SetToolMode(ETOOL_HAND);
}

void CQGL_VeltmarZedore::SlotMeasureUnit(int unit)
{
    if (!mEngine)
        return;
    // The two unit flags exclude each other: 75 clears kilometres before it sets miles, 74 does
    // the reverse. Setting one without clearing the other would leave both on.
    if (unit == kMeasureKilometres) {
        mEngine->ClearEngineFlag(EG3D_FLAG_MILES);
        mEngine->SetEngineFlag(EG3D_FLAG_KILOMETRES, true);
    } else if (unit == kMeasureMiles) {
        mEngine->ClearEngineFlag(EG3D_FLAG_KILOMETRES);
        mEngine->SetEngineFlag(EG3D_FLAG_MILES, true);
    }
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CQGL_VeltmarZedore::SlotMeasureGkreis(bool showGkreis)
{
    if (!mEngine)
        return;
    mEngine->SetEngineFlag(EG3D_FLAG_GREATCIRCLE, showGkreis);
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CQGL_VeltmarZedore::SlotWerkzeugDialogClosed()
{
    // The symbol properties go with the tools they were opened from.
    if (mSymbolDialog)
        mSymbolDialog->CloseDialog();
    // A whiteboard falls back to the hand; on the desktop the chosen tool stays. The cursor is
    // updated last, when the tool is settled.
    if (mWhiteboardMode == 1 && mInterface)
        mInterface->SelectHandTool();
    UpdateCursor();
}

void CQGL_VeltmarZedore::SlotSetSmartButton(ETabToolPage)
{
    // The page is not used; the call only asks for a new picture.
    if (mEngine)
        mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CQGL_VeltmarZedore::SlotCloseWhiteboardControl()
{
    if (!mInterface)
        return;
    mInterface->CloseWhiteboardPanel();
}

// Symbols and material links ----------------------------------------------------------------

void CQGL_VeltmarZedore::SlotAddSymbol(unsigned int symbolId, ESymbolType symbolType)
{
    if (!mEngine)
        return;
    // Old selections go first, because the code below takes the selected symbol to be the one just
    // added.
    DeselectAll();
    if (mInterface)
        mInterface->SetToolMode(ETOOL_OBJECTS);
    // AddSymbol gets no position, so the entry is fetched afterwards through the selection. It can
    // be null, hence the tests before its coordinates are read.
    mEngine->AddSymbol(int(symbolId), symbolType);
    CG3D_SymbolEntry *entry = mEngine->GetSelectedSymbol();
    if (symbolType == ESYMBOL_MATERIAL || symbolType == ESYMBOL_MATERIAL3) {
        // Links are flat symbols, drawn only with the information layer: the layer goes on
        // (its main-menu button with it), or the link just placed would not show.
        if (!mEngine->GetEngineFlag(EG3D_FLAG_INFOLAYER)) {
            mEngine->SetFlag(EG3D_FLAG_INFOLAYER, true);
            if (mSceneDialog)
                mSceneDialog->SetLegendFlag(EG3D_FLAG_INFOLAYER);
        }
        if (mMaterialDialog)
            mMaterialDialog->InitSymbolEntry(entry);
        if (entry && mNetwork)
            mNetwork->RequestHeight(entry->mLongitude, entry->mLatitude, 0);
    } else {
        // CreateSymbolDialog makes the dialog if needed, which is why the next line may use
        // mSymbolDialog without a test.
        CreateSymbolDialog()->ShowDraggable();
        mSymbolDialog->SetSymbolData(mEngine->GetSelectedSymbolData(), true, mLanguage);
        if (entry && mNetwork)
            mNetwork->RequestHeight(entry->mLongitude, entry->mLatitude, 0);
        if (symbolType == ESYMBOL_ECONOMY && mEngine->mHeightKm > kSymbolViewAboveKm) {
            const double lon = mEngine->mFrontLong, lat = mEngine->mFrontLati;
            // kHomeRect holds west, south, east and north in this order, edges included. Seen from
            // 300 km, a centre at longitude 10, latitude 50 lies inside and gives 1 km; longitude
            // -74, latitude 40 lies outside and gives 15 km.
            const bool home = lon >= kHomeRect[0] && lon <= kHomeRect[2] && lat >= kHomeRect[1]
                && lat <= kHomeRect[3];
            mEngine->SetHeightKm(home ? kSymbolViewHomeKm : kSymbolViewKm);
            // The height was set from code and not by the slider, so the view, the slider and the
            // position read-out are each told of it.
            mEngine->ViewChanged();
            if (mInterface) {
                mInterface->UpdateZoomSlider();
                mInterface->ShowPosition(mEngine);
            }
        }
    }
    // From now on turning and scaling act on the new symbol.
    mClickObject = ECLICKOBJECT_SYMBOL;
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CQGL_VeltmarZedore::SlotChangeSymbol()
{
    if (!mEngine)
        return;
    if (CG3D_SymbolEntry *entry = mEngine->GetSelectedSymbol()) {
        if (mMaterialDialog)
            mMaterialDialog->InitSymbolEntry(entry);
    }
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CQGL_VeltmarZedore::SlotSymbolLoeschenClicked()
{
    if (!mEngine)
        return;
    if (CG3D_Symbol *definition = mEngine->GetSelectedSymbolData()) {
        // The type is noted before the delete, because the definition is reached through the
        // selection, which the delete changes.
        const int type = definition->mSymbolType;
        const bool left = mEngine->DeleteSelectedSymbol();
        if (type == ESYMBOL_ECONOMY || type == ESYMBOL_TRAFFICSIGN) {
            // The selection is asked for again after the delete, so the dialog shows what is
            // selected now and not the symbol just removed.
            if (mSymbolDialog)
                mSymbolDialog->SetSymbolData(mEngine->GetSelectedSymbolData(), left, mLanguage);
        } else if ((type == ESYMBOL_MATERIAL || type == ESYMBOL_MATERIAL3) && mMaterialDialog) {
            mMaterialDialog->InitDialogWithSymbol(mEngine->GetSelectedSymbol());
        }
    } else if (mEngine->GetSelectedSymbol()) {
        // A placed entry without definition can still be removed.
        mEngine->DeleteSelectedSymbol();
    }
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

// Creates the dialog once and returns the same one afterwards. It gets its language here, since
// SetDialogsLanguage passes over dialogs that do not exist yet, and enters the dialog list once,
// so that the end question hides and restores it with the others.
CQtSymbolEigenschaftenDialog *CQGL_VeltmarZedore::CreateSymbolDialog()
{
    if (!mSymbolDialog) {
        mSymbolDialog = new CQtSymbolEigenschaftenDialog(this);
        mSymbolDialog->Init();
        mSymbolDialog->SetLanguage(mLanguage);
        AddStandardDialogToList(mSymbolDialog);
    }
    return mSymbolDialog;
}

void CQGL_VeltmarZedore::SlotShowSymbolProperties(unsigned int symbolId, bool)
{
    CreateSymbolDialog();
    // The dialog is placed only the first time in a program run; later calls leave it where the
    // user dragged it.
    static bool centred = false;
    if (!centred) {
        centred = true;
        const int menuWidth = mSceneDialog ? mSceneDialog->width() : 0;
        mSymbolDialog->CenterInWindow(menuWidth * 3 / 4, 0);
    }
    mSymbolDialog->ShowDraggable();
    // Shows a definition looked up by its number, not a placed symbol, and so passes false where
    // the selected symbol's data goes with true.
    if (mEngine)
        mSymbolDialog->SetSymbolData(mEngine->FindSymbol(int(symbolId)), false, mLanguage);
}

void CQGL_VeltmarZedore::SlotCloseSymbolEigenschaftenDialog()
{
    if (mSymbolDialog)
        mSymbolDialog->CloseDialog();
}

void CQGL_VeltmarZedore::SlotGetSelectedSymbolHeight()
{
    if (!mEngine)
        return;
    if (CG3D_SymbolEntry *entry = mEngine->GetSelectedSymbol()) {
        if (mNetwork)
            mNetwork->RequestHeight(entry->mLongitude, entry->mLatitude, 0);
        mHeightPurpose = 2;
        mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    }
}

void CQGL_VeltmarZedore::SlotTrafficSignsClicked()
{
    if (!mWerkzeugDialog)
        return;
    mWerkzeugDialog->SetCurrentIndex(ETABTOOL_OBJECTS);
    // Shown directly and not through ShowWerkzeugDialog, so the main menu and the other dialogs
    // stay as they are.
    mWerkzeugDialog->ShowDraggable();
}

void CQGL_VeltmarZedore::SlotMaterialLinksClicked()
{
    if (!mEngine)
        return;
    // Created on first use, with the engine's symbol table. Until then the other slots find no
    // material dialog and skip it.
    if (!mMaterialDialog) {
        mMaterialDialog = new CQtMaterialDialog(this);
        mMaterialDialog->Init(mEngine->GetSymbolTable());
        AddStandardDialogToList(mMaterialDialog);
    }
    mMaterialDialog->ShowDraggable();
    // The mode is set on the interface directly, not through SlotSetToolMode, so the held object
    // has to be released here.
    mHoldObject = 0;
    if (mInterface)
        mInterface->SetToolMode(ETOOL_OBJECTS);
}

void CQGL_VeltmarZedore::SlotMaterialReceived(QByteArray *data)
{
    // The reply belongs to this slot and is freed on every way out, yet lives until the file has
    // been written.
    std::unique_ptr<QByteArray> owned(data);
    QString name = QString::fromStdString(mRequestedMaterial);
    // Cleared before the first return, so that an empty reply does not leave its name to the next
    // one.
    mRequestedMaterial.clear();
    if (!data || !mEngine)
        return;
    // A request made while its symbol was selected names no file of its own.
    if (name.isEmpty()) {
        if (CG3D_SymbolEntry *entry = mEngine->GetSelectedSymbol())
            name = QString::fromStdString(entry->mLink);
    }
    if (name.isEmpty())
        return;
    const bool english = mLanguage == ELANGUAGE_ENGLISH;
    // Programs, scripts and desktop entries are never written or opened; the user is told.
    if (!IsPlainMaterialName(name)) {
        ShowMessageBoxText(english
                ? QString("The material file \"%1\" is not opened: files of this kind are not "
                          "allowed.")
                      .arg(name)
                : QString::fromUtf8("Die Materialdatei \"%1\" wird nicht geöffnet: Dateien "
                                    "dieser Art sind nicht erlaubt.")
                      .arg(name));
        return;
    }
    const QString path
        = WriteMaterialFile(QString::fromStdString(mEngine->mPaths.mTemp), name, *data);
    // An empty path means the file was not written. The test comes first, so opening is tried only
    // with a real path; both failures give the same message.
    if (path.isEmpty() || !OpenMaterialFile(path))
        ShowMessageBoxText(english
                ? QString("The material file \"%1\" could not be opened.").arg(name)
                : QString::fromUtf8("Die Materialdatei \"%1\" konnte nicht geöffnet werden.")
                      .arg(name));
}

void CQGL_VeltmarZedore::SlotMaterialFailed(unsigned int causeText)
{
    const QString name = QString::fromStdString(mRequestedMaterial);
    // The request is over either way, so the name is cleared before it is tested.
    mRequestedMaterial.clear();
    // Only a file the teacher asked for; a request made while its symbol was selected names
    // none of its own.
    if (name.isEmpty())
        return;
    // The name is filled in before the cause is appended, so a percent sign in the cause text is
    // not taken for a placeholder.
    ShowMessageBoxText(QString::fromUtf8(GetText(kTextMaterialNotLoaded)).arg(name)
        + QLatin1Char(' ') + QString::fromUtf8(GetText(causeText)));
}

void CQGL_VeltmarZedore::CallSymbolLink()
{
    if (!mEngine)
        return;
    CG3D_SymbolEntry *entry = mEngine->GetSelectedSymbol();
    // A plain click finds its symbol without selecting it.
    if (!entry && mSingleClick)
        entry = mEngine->GetClickedSymbol();
    // Resolving must succeed before the switch below, which reads the link type through the
    // entry's mSymbol.
    if (!entry || !mEngine->GetSymbolTable() || !mEngine->GetSymbolTable()->ResolveSymbol(*entry))
        return;
    switch (entry->mSymbol->mLinkType) {
    case ESYMBOLLINK_WEB: OpenSymbolWebLink(QString::fromStdString(entry->mLink)); break;
    case ESYMBOLLINK_MATERIAL:
        // The name is checked before anything is requested, by the same test SlotMaterialReceived
        // applies to the reply.
        if (mNetwork && IsPlainMaterialName(QString::fromStdString(entry->mLink))) {
            // Kept for the reply: SlotMaterialReceived names the file by it, and
            // SlotMaterialFailed its message.
            mRequestedMaterial = entry->mLink;
            mNetwork->RequestMaterial(entry->mLink.c_str());
        }
        break;
    default: break;
    }
}

void CQGL_VeltmarZedore::SingleClickAction()
{
    // mSingleClick must still be set during this call, as it lets CallSymbolLink fall back on the
    // clicked symbol. Cleared afterwards, it leaves later calls with the selected symbol alone.
    CallSymbolLink();
    mSingleClick = false;
}

void CQGL_VeltmarZedore::DoubleClickSymbol()
{
    if (!mEngine)
        return;
    CG3D_SymbolEntry *entry = mEngine->GetSelectedSymbol();
    if (!entry)
        return;
    // A 3D symbol opens its properties. A flat one opens the material dialog for editors and
    // follows its link for everyone else. Both dialogs are used only if they already exist.
    if (entry->mFlags & CG3D_SymbolEntry::FLAG_3D) {
        if (mSymbolDialog) {
            mSymbolDialog->SetSymbolData(mEngine->GetSelectedSymbolData(), true, mLanguage);
            mSymbolDialog->ShowDraggable();
        }
    } else if (mFlags & EOPT_EDITORIAL) {
        mClickObject = ECLICKOBJECT_SYMBOL;
        if (mMaterialDialog) {
            mMaterialDialog->InitDialogWithSymbol(entry);
            mMaterialDialog->ShowDraggable();
        }
    } else {
        CallSymbolLink();
    }
}

void CQGL_VeltmarZedore::DrawSymbols(bool mode3d)
{
    if (!mEngine)
        return;
    // Only the flat symbols depend on the information layer, which is why SlotAddSymbol switches
    // it on for a new link.
    if (mode3d)
        mEngine->DrawSymbols3D(true);
    else if (mEngine->GetEngineFlag(EG3D_FLAG_INFOLAYER))
        mEngine->DrawSymbols2D(true);
}

// Hold actions -----------------------------------------------------------------------------

void CQGL_VeltmarZedore::SlotModifyObject(EModifyMode mode)
{
    // The first step is done at once, so even a brief press has an effect. The mode stays with
    // mHold until a release slot stops it.
    mHold.Start(mode);
    DoHoldAction();
}

void CQGL_VeltmarZedore::SlotStartHoldAction(EModifyMode mode)
{
    mHold.Start(mode);
    DoHoldAction();
}

void CQGL_VeltmarZedore::SlotModifierButtonReleased()
{
    mHold.Stop();
}

void CQGL_VeltmarZedore::SlotDrehenLinksPressed()
{
    SlotStartHoldAction(EMODIFY_ROTATE_LEFT);
}

void CQGL_VeltmarZedore::SlotDrehenRechtsPressed()
{
    SlotStartHoldAction(EMODIFY_ROTATE_RIGHT);
}

void CQGL_VeltmarZedore::SlotScaleMinusPressed()
{
    SlotStartHoldAction(EMODIFY_SHRINK);
}

void CQGL_VeltmarZedore::SlotScalePlusPressed()
{
    SlotStartHoldAction(EMODIFY_ENLARGE);
}

void CQGL_VeltmarZedore::DoHoldAction()
{
    if (!mEngine)
        return;
    const int action = mHold.Mode();
    // Turning and scaling go to the object last clicked or added, a label or a symbol; a line is
    // left unchanged. Both range tests here rely on the order of EModifyMode.
    if (action >= EMODIFY_ROTATE_LEFT && action <= EMODIFY_SHRINK) {
        if (mClickObject == ECLICKOBJECT_LABEL)
            mEngine->ModifySelectedLabel(action);
        else if (mClickObject == ECLICKOBJECT_SYMBOL)
            mEngine->SymbolCommand(action);
    } else if (action >= EMODIFY_MOVE_LEFT && action <= EMODIFY_MOVE_DOWN) {
        // The step grows with the height, so a press shifts the picture by a similar amount near
        // and far: 800 km gives 0.1, 8 km gives 0.001.
        const double step = mEngine->mHeightKm / 8000.0;
        // Both tables are indexed by the mode's distance from EMODIFY_MOVE_LEFT. Left is entry 0
        // and gives (-step, 0); down is entry 3 and gives (0, -step). The four move modes must
        // stay consecutive and in this order.
        const double dx[4] = {-step, step, 0, 0};
        const double dy[4] = {0, 0, step, -step};
        mEngine->MoveView(dx[action - EMODIFY_MOVE_LEFT], dy[action - EMODIFY_MOVE_LEFT], 0, false);
    }
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

// Selection and holding of the left button ----------------------------------------------------

void CQGL_VeltmarZedore::DeselectAll()
{
    if (!mEngine)
        return;
    // mClickObject is not reset here; a caller that selects something new sets it itself.
    mEngine->DeselectToolLine();
    mEngine->DeselectSymbol();
    mEngine->DeselectLabel();
}

// Tries symbol, label and line in this order and stops at the first hit. A hit that is kept clears
// the selection of the other two kinds, so hold actions have one clear target. Returns the kind
// found, or 0 without Shift or without a usable hit.
int CQGL_VeltmarZedore::PickWithShift()
{
    if (!shiftHeld() || !mEngine)
        return 0;
    int vx = 0, vy = 0;
    WindowToViewport(mMouseX, mMouseY, &vx, &vy);
    mClickObject = 0;
    if (mEngine->SymbolClicked(vx, vy, true)) {
        const int kind = mEngine->GetClickedSymbolKind();
        // Kind 3 can be picked by everyone, kind 2 only in editorial mode.
        if (kind == 3 || (kind == 2 && IsEditorialMode())) {
            mEngine->DeselectToolLine();
            mEngine->DeselectLabel();
            mClickObject = ECLICKOBJECT_SYMBOL;
            DoubleClickSymbol();
        } else if (kind == 2) {
            // The hit test may have selected the symbol, so this is undone and the result stays 0.
            // A label or line beneath it is not tried.
            mEngine->DeselectSymbol();
        }
    } else if (mEngine->LabelClicked(vx, vy)) {
        mEngine->DeselectToolLine();
        mEngine->DeselectSymbol();
        mClickObject = ECLICKOBJECT_LABEL;
    } else if (mEngine->GetFlyMode() == 0) {
        // The panel height is divided by the pixel ratio to match the mouse's units: 120 at a
        // ratio of 2 gives 60. Only the line test needs this offset; symbols and labels take the
        // plain viewport position.
        const int dy = int(GlobalPanelHeight() / GlobalDevicePixelRatio());
        if (mEngine->SelectToolLineAt(vx, vy + dy)) {
            mEngine->DeselectSymbol();
            mEngine->DeselectLabel();
            if (mWerkzeugDialog && mWerkzeugDialog->PageIndex() != ETABTOOL_TRASH && mInterface)
                CG3DResHelper::SetVisible("SbStiftImg", false);
            mClickObject = ECLICKOBJECT_LINE;
        }
    }
    return mClickObject;
}

// Runs the same tests in the same order as PickWithShift but only reports whether something was
// hit: it leaves mClickObject alone, clears no other selection and opens no dialog. While the
// flight dialog is visible nothing is picked.
bool CQGL_VeltmarZedore::ShiftPickObject()
{
    if (!shiftHeld() || !mEngine || (mFlypathDialog && mFlypathDialog->isVisible()))
        return false;
    int vx = 0, vy = 0;
    WindowToViewport(mMouseX, mMouseY, &vx, &vy);
    if (mEngine->SymbolClicked(vx, vy, true) || mEngine->LabelClicked(vx, vy))
        return true;
    const int dy = int(GlobalPanelHeight() / GlobalDevicePixelRatio());
    return mEngine->SelectToolLineAt(vx, vy + dy) != 0;
}

// Returns true whenever an object is held, even if it did not move this time, so the caller can
// tell a held object from an empty hand.
bool CQGL_VeltmarZedore::MoveHoldObject()
{
    if (mHoldObject == 0 || !mEngine)
        return false;
    // While the press is still pending the object stays put, and the hold position is not advanced
    // either.
    if (!mPressPending) {
        const double dLon = mPickLongitude - mHoldLongitude;
        const double dLat = mPickLatitude - mHoldLatitude;
        // The hold position follows the pick, so each call moves the object by the newest step
        // only. Held at 10.0, picks at 10.2 and 10.3 move it by 0.2 and then 0.1; without this the
        // second move would be 0.3.
        mHoldLongitude = mPickLongitude;
        mHoldLatitude = mPickLatitude;
        switch (mHoldObject) {
        case ECLICKOBJECT_LABEL: mEngine->MoveSelectedLabel(float(dLon), float(dLat)); break;
        case ECLICKOBJECT_SYMBOL: mEngine->MoveSelectedSymbol(dLon, dLat); break;
        case ECLICKOBJECT_LINE: mEngine->MoveToolLine(dLon, dLat); break;
        default: break;
        }
    }
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    return true;
}
