// Flypaths and flights of the main widget: the flypath dialog, starting, pausing and ending a
// flight, and the flypath files and the flight list in the file service's "flights" folder.
// Also the on-screen keyboard that the dialogs' line edits ask for.
#include "app/CQGL_VeltmarZedore.h"

#include "dialogs/base/CQtAnmeldeDialogBase.h"
#include "dialogs/base/CQtKeyboardMini.h"
#include "dialogs/flypath/CQtFlypathDialog.h"
#include "dialogs/mainmenu/CQtSymbolEigenschaftenDialog.h"
#include "dialogs/mainmenu/CQtTabDialog.h"
#include "dialogs/mainmenu/CQtWerkzeugeDialog.h"
#include "engine/CG3D_Engine.h"
#include "glui/CQGL_TPX_Interface.h"
#include "server/CQGL_TPX_Network.h"
#include "server/SServerFileHeader.h"
#include "util/CFileIO.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <memory>

namespace {

const char kFlightsFolder[] = "flights";
const char kFlightListFile[] = "flypaths.txt";
const char kFlightListTemp[] = "flighlist_temp.txt";

// One header serves every upload: the client keeps the body it built from it until the next.
SServerFileHeader &SaveHeader()
{
    static std::unique_ptr<SServerFileHeader> header;
    if (!header)
        header = std::make_unique<SServerFileHeader>();
    return *header;
}

bool ReadWholeFile(const std::string &path, QByteArray *out)
{
    int length = 0;
    std::unique_ptr<char[]> bytes(ReadFileToBuffer(path, &length));
    if (!bytes)
        return false;
    *out = QByteArray(bytes.get(), length);
    return true;
}

} // namespace

// Dialog ------------------------------------------------------------------------------------

void CQGL_VeltmarZedore::SlotShowFlypathDialog()
{
    if (!mEngine)
        return;
    if (!mFlypathDialog) {
        mFlypathDialog = new CQtFlypathDialog(this);
        mFlypathDialog->Init(mEngine);
        mFlypathDialog->SetLanguage(mLanguage);
        AddStandardDialogToList(mFlypathDialog);
        LoadServerFile(kFlightsFolder, kFlightListFile, ENETDATA_FLIGHTLIST);
    }
    mFlightRunning = false;
    mEngine->InitFlypathEditor();
    mEngine->ResetFlypathEdit();
    HideFlightDialogs(true);
}

void CQGL_VeltmarZedore::HideFlightDialogs(bool deletePath)
{
    if (mSceneDialog)
        mSceneDialog->hide();
    if (mWerkzeugDialog)
        mWerkzeugDialog->hide();
    if (mKeyboard)
        mKeyboard->hide();
    if (mSymbolDialog)
        mSymbolDialog->hide();
    if (!mFlypathDialog)
        return;
    mFlypathDialog->ShowFlypathTool();
    if (deletePath)
        mFlypathDialog->SlotDeletePath();
}

void CQGL_VeltmarZedore::SlotStartFlugModus()
{
    if (!mEngine || !mEngine->InitFlyPath())
        return;
    mFlightRunning = true;
    mEngine->PushViewState();
    if (mFlypathDialog) {
        mFlypathDialog->Mini(true);
        mFlypathDialog->SetPlayButtonText(false);
    }
    if (mInterface)
        mInterface->SetToolMode(ETOOL_HAND);
    mEngine->SetFlyMode(1);
    UpdateCursor();
}

void CQGL_VeltmarZedore::SlotPauseFlugModus()
{
    if (!mEngine)
        return;
    if (mFlightRunning) {
        mFlightRunning = false;
        mEngine->SetFlyMode(3);
        if (mFlypathDialog)
            mFlypathDialog->SetPlayButtonText(true);
    } else {
        mFlightRunning = true;
        if (mFlypathDialog)
            mFlypathDialog->SetPlayButtonText(false);
        mEngine->SetFlyMode(1);
    }
}

void CQGL_VeltmarZedore::SlotCancelFlugModus()
{
    if (!mFlypathDialog || !mEngine)
        return;
    mEngine->ResetFlypathEdit();
    mEngine->SetFlyMode(2);
    mFlypathDialog->Mini(false);
    mFlightRunning = false;
    if (mInterface)
        mInterface->SetToolMode(ETOOL_FLIGHT);
}

void CQGL_VeltmarZedore::SlotCloseFlugDialog()
{
    if (!mFlypathDialog || !mFlypathDialog->isVisible())
        return;
    SlotCancelFlugModus();
    mFlypathDialog->HideAndResetTool();
    mEngine->ToolDelete(ETOOLDELETE_FLYPATH, 0);
    mEngine->SelectToolDraw(0);
}

void CQGL_VeltmarZedore::SlotCloseFlypathDialog()
{
    if (mEngine)
        mEngine->SetFlyMode(0);
    mHoldObject = 0;
    if (mInterface) {
        mInterface->SetToolMode(ETOOL_HAND);
        if (mWhiteboardMode == 1)
            mInterface->SelectHandTool();
    }
    UpdateCursor();
}

void CQGL_VeltmarZedore::SlotFlypathLoaded()
{
    // The loaded path must not be continued by the next press.
    if (mInterface)
        mInterface->TakeNewLineFlag();
}

void CQGL_VeltmarZedore::SlotSetHelicopterMode(bool on)
{
    mFlightRunning = on;
}

// Server files ------------------------------------------------------------------------------

void CQGL_VeltmarZedore::SlotLoadserverFlypath(const std::string &fileName)
{
    LoadServerFile(kFlightsFolder, fileName, ENETDATA_FLIGHTPATH);
}

void CQGL_VeltmarZedore::SlotSaveFlightPath(
    const std::string &serverFile, const std::string &localFile)
{
    QByteArray bytes;
    if (ReadWholeFile(localFile, &bytes))
        SaveServerFile(kFlightsFolder, serverFile, bytes, ENETDATA_FLIGHTPATH_SAVE);
}

void CQGL_VeltmarZedore::SlotFlypathFileNotWritten(const std::string &path)
{
    TellFileNotWritten(path);
}

void CQGL_VeltmarZedore::SlotDeleteServerFlypath(const std::string &fileName)
{
    DeleteServerFile(kFlightsFolder, fileName, ENETDATA_FLIGHTPATH_DELETE);
}

void CQGL_VeltmarZedore::LoadServerFile(
    const char *folder, const std::string &fileName, int replyType)
{
    if (!mNetwork)
        return;
    SServerFileHeader header;
    // A name too long for the header would address another file: send nothing.
    if (!header.Init(SServerFileHeader::LOAD, mUserAccountName.c_str(), folder, fileName.c_str()))
        return;
    // The flight list and a flypath the teacher asked for: without them the dialog stays
    // empty or the click does nothing, so an unreachable server is said.
    TellIfFailed(mNetwork->PostLoadFile(&header, replyType));
}

void CQGL_VeltmarZedore::DeleteServerFile(const char *folder, const std::string &fileName, int)
{
    if (!mNetwork)
        return;
    SServerFileHeader header;
    if (!header.Init(SServerFileHeader::REMOVE, mUserAccountName.c_str(), folder, fileName.c_str()))
        return;
    TellIfFailed(mNetwork->PostLoadFile(&header, ENETDATA_FLIGHTPATH_DELETE));
}

void CQGL_VeltmarZedore::SaveServerFile(
    const char *folder, const std::string &fileName, const QByteArray &bytes, int replyType)
{
    if (!mNetwork)
        return;
    SServerFileHeader &header = SaveHeader();
    if (!header.Init(SServerFileHeader::SAVE, mUserAccountName.c_str(), folder, fileName.c_str()))
        return;
    // A flypath that does not reach the server would be gone after a restart without a word.
    TellIfFailed(mNetwork->PostSaveFile(&header, bytes.constData(), bytes.size(), replyType));
}

void CQGL_VeltmarZedore::GetFlightListAnswer(QByteArray *data)
{
    // The server has no list for this user yet. The table stays; without any list the first
    // flypath could never be saved, so an empty one is started.
    const bool noList = data->startsWith("ERROR");
    if (noList && mEngine->mFlypathsServer)
        return;
    const QByteArray list = noList ? QByteArray() : *data;
    // The list is kept as a file but read from the reply, so a full disk, named as such, does
    // not lose it.
    const std::string path = mEngine->mPaths.mTemp + "/" + kFlightListTemp;
    if (mEngine->WriteTempFile(kFlightListTemp, list.constData(), list.size()).empty())
        TellFileNotWritten(path);
    mEngine->SetServerFlypathList(path, list.constData(), list.size());
    if (mFlypathDialog)
        mFlypathDialog->FillFlypathTable();
}

void CQGL_VeltmarZedore::LoadserverFlypathAnswer(QByteArray *data)
{
    bool written = true;
    const bool loaded = mEngine->LoadServerFlypath(data->constData(), data->size(), &written);
    if (!written)
        TellFileNotWritten(mEngine->mPaths.mTemp + "/flypath_temp.xml");
    if (loaded)
        SlotFlypathLoaded();
}

void CQGL_VeltmarZedore::UploadFlightList()
{
    const std::string path = mEngine->WriteServerFlypathList();
    if (path.empty()) {
        // A full disk: the server keeps its list; the user learns why it did not change.
        if (mEngine->mFlypathsServer)
            TellFileNotWritten(mEngine->mFlypathsServer->ListPath());
        return;
    }
    QByteArray bytes;
    if (ReadWholeFile(path, &bytes))
        SaveServerFile(kFlightsFolder, kFlightListFile, bytes, ENETDATA_FLIGHTLIST_SAVE);
}

bool CQGL_VeltmarZedore::HandleFlightFileData(QByteArray *data, int type)
{
    switch (type) {
    case ENETDATA_FLIGHTLIST: GetFlightListAnswer(data); return true;
    case ENETDATA_FLIGHTPATH: LoadserverFlypathAnswer(data); return true;
    case ENETDATA_FLIGHTPATH_SAVE:
    case ENETDATA_FLIGHTPATH_DELETE:
        if (mFlypathDialog)
            mFlypathDialog->FillFlypathTable();
        UploadFlightList();
        return true;
    default: return false;
    }
}

// On-screen keyboard ------------------------------------------------------------------------

void CQGL_VeltmarZedore::CreateKeyboardDialog()
{
    if (mKeyboard)
        return;
    mKeyboard = new CQtKeyboardMini(this);
    mKeyboard->ConnectKeys();
}

void CQGL_VeltmarZedore::SlotActivateKeyboard(
    QLineEdit *lineEdit, QPushButton *button, ETpxDialog dialog)
{
    if (mWhiteboardMode != 1)
        return;
    CreateKeyboardDialog();
    mKeyboard->SetLanguage(mLanguage);
    mKeyboard->CenterInWindow(mSceneDialog ? mSceneDialog->width() * 3 / 4 : 0, 0);
    mKeyboard->ShowKeyboard();
    mKeyboard->SetTarget(lineEdit, button);
    if (dialog == ETPXDIALOG_WHITEBOARDLOGIN && mAnmeldeDialog) {
        const QRect login = mAnmeldeDialog->frameGeometry();
        mKeyboard->MoveTo(login.right() + 1 + 16, login.top());
    }
}

void CQGL_VeltmarZedore::SlotDisableKeyboard()
{
    if (mKeyboard)
        mKeyboard->hide();
}
