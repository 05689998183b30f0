// Dialogs, the end dialog, and the slots that take the program from its start screen into
// the running globe: version information, login, language and surface choice.
#include "app/CQGL_VeltmarZedore.h"

#include "dialogs/base/CQtAnaglyphSettings.h"
#include "dialogs/base/CQtAnmeldeDialog.h"
#include "dialogs/base/CQtBundeslandDialog.h"
#include "dialogs/base/CQtKeyboardMini.h"
#include "dialogs/base/CQtLegendeDialog.h"
#include "dialogs/base/CQtModeSelectDialog.h"
#include "dialogs/base/CQtNightControlDialog.h"
#include "dialogs/base/CQtStandardDialog.h"
#include "dialogs/base/CQtSucheingabeDialog.h"
#include "dialogs/base/CQtSuchergebnisDialog.h"
#include "dialogs/base/CQtVeltmarMapsControl.h"
#include "dialogs/base/CQtWaitMessageDialog.h"
#include "dialogs/base/DragMoveCharm.h"
#include "dialogs/flypath/CQtFlypathDialog.h"
#include "dialogs/mainmenu/CQtMaterialDialog.h"
#include "dialogs/mainmenu/CQtSymbolEigenschaftenDialog.h"
#include "dialogs/mainmenu/CQtTabDialog.h"
#include "dialogs/mainmenu/CQtWerkzeugeDialog.h"
#include "dialogs/mainmenu/FileRemoval.h"
#include "engine/CG3D_Engine.h"
#include "engine/FailsafeFile.h"
#include "glui/CG3DResHelper.h"
#include "glui/CQGL_TPX_Interface.h"
#include "glui/EG3Dcom.h"
#include "server/CQGL_TPX_MapsXml.h"
#include "server/CQGL_TPX_Network.h"
#include "server/SGlobalVars.h"
#include "server/ServerSettings.h"
#include "util/CG3D_Vars.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"
#include "util/TextTable.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include <cstdlib>
#include <memory>

namespace {

// Server versions above this one offer a newer program.
const int kProgramServerVersion = 3003;
// Text table: the version info that could not be read, and the data server not reached.
const unsigned int kTextVersionUnreadable = 3041;
const unsigned int kTextVersionUnreachable = 3042;

CQtWaitMessageDialog *gWaitDialog = nullptr;

} // namespace

void CQGL_VeltmarZedore::AddStandardDialogToList(CQtStandardDialog *dialog)
{
    mDialogList.push_back(dialog);
}

void CQGL_VeltmarZedore::CreateDialogs()
{
    if (!mSearchInput && mWhiteboardMode != 1) {
        mSearchInput = new CQtSucheingabeDialog(this);
        const QPoint corner = mapToGlobal(QPoint(0, 0));
        mSearchInput->Init(corner.x(), corner.y(), 27, 18);
        AddStandardDialogToList(mSearchInput);
    }
    if (!mAnaglyphSettings) {
        mAnaglyphSettings = new CQtAnaglyphSettings(this);
        mAnaglyphSettings->Init();
        mAnaglyphSettings->hide();
        connect(mAnaglyphSettings, &CQtAnaglyphSettings::SignalSettingsAccepted, this,
            &CQGL_VeltmarZedore::SlotAnaglyphSettings);
    }
    if (!gWaitDialog) {
        gWaitDialog = new CQtWaitMessageDialog(this);
        gWaitDialog->setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    }
    if (!mSceneDialog) {
        mSceneDialog = new CQtTabDialog(this);
        mSceneDialog->Init(this);
        mSceneDialog->InitLanguage(mLanguage);
        mSceneDialog->mEngine = mEngine;
        mSceneDialog->mMapsXml = mMapsXml;
        mSceneDialog->mMapServerHost = mServerHost2;
        AddStandardDialogToList(mSceneDialog);
    }
    if (!mWerkzeugDialog) {
        mWerkzeugDialog = new CQtWerkzeugeDialog(this);
        mWerkzeugDialog->Init();
        mWerkzeugDialog->InitSymbolBox(mEngine ? mEngine->GetSymbolTable() : nullptr);
        mWerkzeugDialog->SetPrimarySchool((mFlags & EOPT_PRIMARYSCHOOL) != 0);
        mWerkzeugDialog->hide();
        AddStandardDialogToList(mWerkzeugDialog);
    }
    // A new map control every call, as its place in the list is taken anew.
    mVeltmarMapsCtrl = new CQtVeltmarMapsControl(this);
    mVeltmarMapsCtrl->Init(mEngine);
    AddStandardDialogToList(mVeltmarMapsCtrl);
    if (!mLegendeDialog) {
        mLegendeDialog = new CQtLegendeDialog(this);
        mLegendeDialog->Init();
        AddStandardDialogToList(mLegendeDialog);
    }
    if (!mSearchResults) {
        mSearchResults = new CQtSuchergebnisDialog(this);
        mSearchResults->Init(mNetworkOsm, mEngine);
        connect(mSearchResults, &CQtSuchergebnisDialog::SignalRedraw, this,
            &CQGL_VeltmarZedore::SlotRedraw);
        AddStandardDialogToList(mSearchResults);
    }
    SetDialogsLanguage(mLanguage);
}

CQtWaitMessageDialog *CQGL_VeltmarZedore::WaitDialog() const
{
    return gWaitDialog;
}

void CQGL_VeltmarZedore::SetDialogsLanguage(int language)
{
    if (mAnmeldeDialog)
        mAnmeldeDialog->SetLanguage(language);
    if (mSceneDialog)
        mSceneDialog->SetLanguage(language);
    if (mKeyboard)
        mKeyboard->SetLanguage(language);
    if (mVeltmarMapsCtrl)
        mVeltmarMapsCtrl->SetLanguage(language);
    if (mLegendeDialog)
        mLegendeDialog->SetLanguage(language);
    if (mSearchResults)
        mSearchResults->SetLanguage(language);
    if (mFlypathDialog)
        mFlypathDialog->SetLanguage(language);
    if (mNightDialog)
        mNightDialog->SetLanguage(language);
    if (mSearchInput)
        mSearchInput->SetLanguage(language);
    if (mModeSelectDialog)
        mModeSelectDialog->SetLanguage(language);
    if (mBundeslandDialog)
        mBundeslandDialog->SetLanguage(language);
    if (mWerkzeugDialog)
        mWerkzeugDialog->SetLanguage(language);
    if (mSymbolDialog)
        mSymbolDialog->SetLanguage(language);
}

bool CQGL_VeltmarZedore::IsInsideDialog(int x, int y) const
{
    const QWidget *dialogs[]
        = {mSceneDialog, mKeyboard, mVeltmarMapsCtrl, mLegendeDialog, mFlypathDialog, mNightDialog,
            mModeSelectDialog, mBundeslandDialog, mWerkzeugDialog, mSymbolDialog, mMaterialDialog};
    for (const QWidget *d : dialogs) {
        if (!d || !d->isVisible())
            continue;
        // The dialogs are windows of their own: their frame is in screen pixels, the mouse in
        // ours, so a globe window away from the screen's corner compares like with like.
        const QRect frame = d->frameGeometry();
        const QRect r = d->isWindow() ? QRect(mapFromGlobal(frame.topLeft()), frame.size()) : frame;
        if (r.left() <= x && x <= r.right() + 1 && r.top() - 20 <= y && y <= r.bottom() + 21)
            return true;
    }
    return false;
}

void CQGL_VeltmarZedore::ShowHideAllDialogs(bool hide)
{
    for (CQtStandardDialog *d : mDialogList) {
        if (hide) {
            d->mVisibleBeforeEnd = d->isVisible();
            d->HideDialog();
        } else if (d->mVisibleBeforeEnd) {
            d->ShowDraggable();
        }
    }
}

// Only a run says whether its menu was open; ended at the login, where no menu can
// be open, the globe would keep the menu from every later login.
void CQGL_VeltmarZedore::RememberMenuShown(int mode)
{
    if (mode != EAPPMODE_RUN)
        return;
    CG3D_Vars::SetVarInt("MENU_DIALOG_VISIBLE", mSceneDialog && mSceneDialog->isVisible() ? 1 : 0);
}

void CQGL_VeltmarZedore::InitEndDialog()
{
    mModeBeforeEnd = mAppMode;
    mAppMode = EAPPMODE_ENDDIALOG;
    if (mInterface) {
        // The close comes outside the frame: the question's sheet is a texture of this context.
        makeCurrent();
        RememberMenuShown(mModeBeforeEnd);
        const bool english = mLanguage == ELANGUAGE_ENGLISH;
        mInterface->ShowTab(english ? "TabEndEng" : "TabEnd", true);
        mInterface->ChangeModeBits(0x2, CQGL_TPX_Interface::MODE_WHITEBOARD);
        // The knot starts inactive: only activating it shows the question and its buttons.
        EG3DcomByName(EG3DcomActivateKnot, english ? "EndKnotEng" : "EndKnot");
        if (!english)
            CG3DResHelper::ShowKnot("SmartQuitKnot", false);
        mInterface->Command(3);
        setCursor(Qt::ArrowCursor);
        ShowHideAllDialogs(true);
    }
    if (mEngine)
        mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CQGL_VeltmarZedore::EndWithoutQuestion()
{
    if (mAppMode != EAPPMODE_ENDDIALOG) {
        RememberMenuShown(mAppMode);
        mModeBeforeEnd = mAppMode;
        mAppMode = EAPPMODE_ENDDIALOG;
    }
    SlotJaNeinButton(true);
}

void CQGL_VeltmarZedore::FinishEndDialog()
{
    mAppMode = mModeBeforeEnd;
    if (mInterface) {
        makeCurrent();
        mInterface->ShowTab(mLanguage == ELANGUAGE_ENGLISH ? "TabEndEng" : "TabEnd", false);
        // Left shown, the question would stay over the globe after "Nein".
        for (const char *knot : {"EndKnot", "EndKnotEng"})
            EG3DcomByName(EG3DcomDeactivateKnot, knot);
        mInterface->RestoreModeBits();
        mInterface->SetSmartMode(mInterface->IsWhiteboardLayout());
        mInterface->Command(3);
    }
    ShowHideAllDialogs(false);
    if (mEngine)
        mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CQGL_VeltmarZedore::CheckNewVersion()
{
    if (!mLoggedIn || !mEngine)
        return;
    if (int(mEngine->mServerVersion) <= kProgramServerVersion
        || !CG3D_Vars::GetVarBool("CHECKVERSION", true))
        return;
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(GlobalProgramTitle()),
        QString::fromUtf8(GetText(1002)));
    QPushButton *yes = box.addButton(tr("Ja"), QMessageBox::AcceptRole);
    box.addButton(tr("Nein"), QMessageBox::RejectRole);
    box.exec();
    if (box.clickedButton() != yes)
        return;
    const std::string &link = mLanguage == ELANGUAGE_ENGLISH && !mEngine->mLink2.empty()
        ? mEngine->mLink2
        : mEngine->mLink;
    const QUrl url(QString::fromStdString(link));
    // Only web addresses are handed to the desktop.
    if (url.scheme() == "http" || url.scheme() == "https")
        QDesktopServices::openUrl(url);
}

void CQGL_VeltmarZedore::SlotShowMessageBox(const char *text)
{
    ShowMessageBox(text);
}

void CQGL_VeltmarZedore::SlotVersionInfo(QByteArray *reply)
{
    std::unique_ptr<QByteArray> owned(reply);
    bool written = true;
    // A reply cut short keeps its first lines and loses the tile server's, named near its end:
    // without it the globe would work on with no tile server at all. A server that says it is
    // offline is heard whatever else it sends.
    const std::string knownOsmHost = SGlobalVars::mOsmServer;
    SGlobalVars::mOsmServer.clear();
    const bool ok = reply && mEngine->ParseVersionInfo(reply->constData(), reply->size(), &written)
        && (!SGlobalVars::mOsmServer.empty() || mEngine->mOnlineMode == 0);
    if (!ok)
        SGlobalVars::mOsmServer = knownOsmHost;
    if (ok) {
        const std::string osmHost = SGlobalVars::mOsmServer;
        if (mEngine->mOnlineMode == 0) {
            QMessageBox::critical(nullptr, QStringLiteral("Server Hinweis"),
                QString::fromUtf8(mEngine->mOnlineText.c_str()));
            if (mLoadThread)
                mLoadThread->Stop();
            std::exit(0);
        }
        mMessageText = "Server:" + mServerHost + " Tiles:" + osmHost;
        mMessageCount = 400;
        // The reply was read from memory: the full disk is said instead of the server line.
        if (!written)
            TellFileNotWritten(mEngine->mPaths.mTemp + "/version41.pl");
        mNetworkOsm->ConnectToServer(osmHost, "");
        // The tiles wanted meanwhile are asked now.
        if (mEngine->mSettleCount == 0)
            mEngine->mSettleCount = 1;
        mNetworkMaps->ConnectToServer(mServerHost2, "");
        mMapsXml->mSingleMapHost = ServerSettings().mCatalogueHost;
        CheckNewVersion();
        CreateHttpDaemon();
        CleanCachesByVersion();
        mNetwork->mVersionInfoOk = true;
        mVersionPause.Answered();
        if (mLoggedIn && mAtlasPickedWithoutServer)
            PickUserAtlas();
        if (mMapListAwaitsVersion) {
            mMapListAwaitsVersion = false;
            SAtlasInfo atlas;
            if (mEngine->GetAtlasInfo(mUserAtlascode, &atlas))
                mMapsXml->GetMaplistXml(atlas);
        }
    } else {
        // Without it no tile server is connected and the start screen would wait for it
        // without a word: it says so, then goes on to the login, which asks again. A server
        // that never answered is not one that answered badly.
        const bool unreachable = !reply && mNetwork && mNetwork->mVersionUnreachable;
        if (!mVersionAskedAgain)
            ShowMessageBoxText(QString::fromUtf8(
                GetText(unreachable ? kTextVersionUnreachable : kTextVersionUnreadable)));
        mVersionReplyFailed = true;
        mVersionPause.Failed();
        // A search meanwhile names the cause, not a server it never tried.
        const unsigned int cause
            = reply || !mNetwork ? kTextReplyUnreadable : mNetwork->mVersionFailureText;
        if (mNetworkOsm && !mNetworkOsm->ServerKnown())
            mNetworkOsm->mNoServerText = cause;
        // The map list waiting for it does not wait on; the next visit of the maps tab asks
        // again. Its cause is said once.
        if (mMapListAwaitsVersion) {
            mMapListAwaitsVersion = false;
            MapListFailed(mVersionAskedAgain ? cause : 0);
        }
    }
    mVersionAskedAgain = false;
    int value = 1;
    if (CG3D_Vars::GetVarInt("RARADUZAZEZ", &value) && value == 0 && HasDocumentArgument()
        && LoadTpxMapfile(FirstArgument().c_str()))
        ClearFirstArgument();
}

void CQGL_VeltmarZedore::AskVersionAgain()
{
    if (!mVersionPause.Pausing() || !mNetwork || mNetwork->mVersionInfoOk || mNetwork->mIdVersion
        || !mVersionPause.MayAsk())
        return;
    mVersionPause.Asked();
    mVersionAskedAgain = true;
    mNetwork->ReceiveVersionInfo();
}

// Caches of a server version that changed are stale; removal failures only leave old files.
void CQGL_VeltmarZedore::CleanCachesByVersion()
{
    std::vector<std::string> folders;
    std::vector<std::string> files;
    if (!mEngine->CacheVersionTest(folders, files))
        return;
    for (const std::string &file : files)
        RemoveFile(file);
    // Depth 0 empties the folders and keeps them: the maps folder is needed right after.
    for (const std::string &folder : folders)
        RemoveFolderTree(folder, 0);
}

void CQGL_VeltmarZedore::SlotAnmelden(EG3D_UserAccountMode mode)
{
    mAccountMode = mode;
    // Every account but the personal one keeps its scenes on this computer.
    mLocalSceneMode = mode == EG3D_USERACCOUNT_PERSONAL ? 0 : 1;
    auto *dialog = mAnmeldeDialog;
    if (dialog) {
        // Its own hide takes the login kind and credential forms along.
        dialog->HideDialog();
        dialog->CloseDialog();
    }
    mEngine->mUserAccount = &mUserAccountName;
    // Left open, its "Eingabe" would still reach the hidden login and send it again.
    if (mKeyboard)
        mKeyboard->CloseKeyboard();
    SlotChangeLanguage(dialog && dialog->mLanguage == 1 ? ELANGUAGE_ENGLISH : ELANGUAGE_GERMAN);
    if (dialog && dialog->mRedFlag) {
        mFlags |= EOPT_EDITORIAL;
        CG3DResHelper::ShowItem("MaterialButton", true);
        if (mSceneDialog)
            mSceneDialog->ShowChangeTownLink();
    }
    mLoggedIn = true;
    if (mNetwork->mVersionInfoOk) {
        CheckNewVersion();
    } else {
        // The login's own ask is said when it fails; one under way counts as the login's.
        mVersionAskedAgain = false;
        if (!mNetwork->mIdVersion)
            mNetwork->ReceiveVersionInfo();
    }
    mAppMode = EAPPMODE_RUN;
    mEngine->mRedrawCount = 100;
    mEngine->mSettleCount = 30;
    if (mode == EG3D_USERACCOUNT_PERSONAL && dialog)
        mUserAccountName = dialog->mAccountSettings.mUser;
    else
        mUserAccountName = "anonym";
    mAtlasCodesVec = dialog ? &dialog->mAtlasCodes : nullptr;
    if (mAtlasCodesVec && mAtlasCodesVec->size() == 1
        && unsigned(mAtlasCodesVec->front()) == kEnglishAtlasCode)
        SlotChangeLanguage(ELANGUAGE_ENGLISH);
    PickUserAtlas();
    if (HasDocumentArgument() && LoadTpxMapfile(FirstArgument().c_str()))
        ClearFirstArgument();
    int menuVisible = 1;
    if (!CG3D_Vars::GetVarInt("MENU_DIALOG_VISIBLE", &menuVisible))
        menuVisible = 1;
    if (menuVisible >= 1)
        ShowMainMenu();
}

// The first of the server's atlases the login grants, else the edition's own.
void CQGL_VeltmarZedore::PickUserAtlas()
{
    mAtlasPickedWithoutServer = !mNetwork || !mNetwork->mVersionInfoOk;
    mUserAtlascode = unsigned(mAtlasNumber);
    std::vector<unsigned> codes;
    mEngine->GetServerAtlasCodes(codes);
    for (unsigned code : codes) {
        if (!UserHasAtlas(code))
            continue;
        mUserAtlascode = code;
        unsigned linked = 0;
        if (mEngine->GetMappedAtlasCode(code, &linked))
            mUserAtlascode = linked;
        break;
    }
}

void CQGL_VeltmarZedore::SlotChangeLanguage(ELanguage language)
{
    mLanguage = language;
    SetTextLanguage(language);
    SetDialogsLanguage(language);
    if (mInterface) {
        mInterface->SetLanguage(language);
        // The east letter of the read-outs is the language's: an unmoved view kept the old one.
        mInterface->ShowPosition(mEngine);
    }
    // Towns still on their way come in the old language: their segments are asked again.
    if (mNetworkOsm)
        mNetworkOsm->ClearSegmentRequests();
    mEngine->ReloadTownLanguage();
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    mEngine->SetEngineFlag(EG3D_FLAG_VIEWCHANGED, true);
}

void CQGL_VeltmarZedore::SlotModeDesktop()
{
    if (mModeSelectDialog) {
        mModeSelectDialog->SaveChoice(ESURFACE_DESKTOP);
        mModeSelectDialog->CloseDialog();
        mModeSelectDialog->deleteLater();
        mModeSelectDialog = nullptr;
    }
    StartLoginMode();
}

void CQGL_VeltmarZedore::SlotModeWhiteboard()
{
    // The choice is kept like the desktop one, and the start goes on with the whiteboard
    // surface instead of waiting for ever.
    if (mModeSelectDialog) {
        mModeSelectDialog->SaveChoice(ESURFACE_WHITEBOARD);
        mModeSelectDialog->CloseDialog();
        mModeSelectDialog->deleteLater();
        mModeSelectDialog = nullptr;
    }
    mWhiteboardMode = 1;
    if (mInterface)
        mInterface->SetSmartMode(true);
    StartLoginMode();
}

void CQGL_VeltmarZedore::SlotSaveDesktopScheme()
{
    SaveSurfaceMode(1, ESURFACE_DESKTOP);
}

void CQGL_VeltmarZedore::SlotSaveWhiteboardScheme()
{
    SaveSurfaceMode(1, ESURFACE_WHITEBOARD);
}

void CQGL_VeltmarZedore::SlotGrundschuleSchulSuche()
{
    QDesktopServices::openUrl(
        QUrl(QString::fromStdString("http://" + ServerSettings().mHelpHost + "/schulsuche.php")));
}

void CQGL_VeltmarZedore::SlotJaNeinButton(bool yes)
{
    if (mAppMode != EAPPMODE_ENDDIALOG)
        return;
    if (!yes) {
        FinishEndDialog();
        return;
    }
    FailsafeFile(GlobalProgramTitle(), 1);
    close();
    if (mLoadThread)
        mLoadThread->Stop();
    std::exit(0);
}
