// Whiteboard input of the main widget: the bridge from the program folder, its messages on
// every frame tick, the screen copy for the clipboard and the hand-off to the board's
// notebook program.
#include <GL/glew.h>

#include "app/CQGL_VeltmarZedore.h"

#include "SmartboardMessage.h"
#include "WindowServices.h"
#include "dialogs/mainmenu/CQtWerkzeugeDialog.h"
#include "engine/CG3D_Engine.h"
#include "glui/CG3DResHelper.h"
#include "glui/CQGL_TPX_Interface.h"
#include "util/CDataRect.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>

namespace {

// The last clipboard picture's pixels live until the next capture.
CDataRect gClipboardPixels;

} // namespace

int CQGL_VeltmarZedore::InitSmartBoard()
{
    mTafelbrug = std::make_unique<CInterfaceTafelbrug>();
    CSmartboardPenInput::SHooks hooks;
    hooks.mUnselectPoly = [this]() { SlotUnselectPoly(); };
    hooks.mToolsDialogPen = [this](bool pen) {
        if (mWerkzeugDialog)
            mWerkzeugDialog->SetSmartboardPen(pen);
    };
    mPenInput = std::make_unique<CSmartboardPenInput>(mEngine, mInterface, hooks);
    mBoardMessageId = WindowServices::registerWindowMessage("SBSDK_NEW_MESSAGE");
    void *window = reinterpret_cast<void *>(winId());
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    WindowServices::setClientOrigin(window, origin.x(), origin.y());
    const std::string path = QCoreApplication::applicationDirPath().toStdString() + "/"
        + CInterfaceTafelbrug::kLibraryName;
    const CInterfaceTafelbrug::EResult result = mTafelbrug->Init(path, window, this);
    if (result == CInterfaceTafelbrug::EOK) {
        mSmartBoardEnabled = mTafelbrug->mEnabled;
        if (mSmartBoardEnabled)
            CG3DResHelper::SetVisible("SbCopyNoteImg", true);
        else
            CG3DResHelper::ShowItem("SbCopyNoteBt", false);
    } else {
        const std::string text = "Smartboard Error: " + mTafelbrug->mError;
        mTafelbrug.reset();
        ShowMessageBox(text.c_str());
        CG3DResHelper::ShowItem("SbCopyNoteBt", false);
    }
    return 1;
}

bool CQGL_VeltmarZedore::PollSmartBoard()
{
    if (!mTafelbrug)
        return false;
    // Linux has no window messages from the board: the bridge is asked with its own id.
    if (mTafelbrug->Poll(reinterpret_cast<void *>(winId()), mBoardMessageId) && mEngine)
        mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    return false;
}

void CQGL_VeltmarZedore::ProcessSmartBoardMessage(const SSmartboardMessage *message)
{
    if (!mPenInput || !message)
        return;
    mPenInput->ShareState(mToolDown, mMouseX, mMouseY);
    mPenInput->Process(*message);
    mToolDown = mPenInput->ToolDown();
    mMouseX = mPenInput->MouseX();
    mMouseY = mPenInput->MouseY();
}

void CQGL_VeltmarZedore::CaptureScreenToClipboard()
{
    gClipboardPixels.FreePixels();
    makeCurrent();
    const bool interfaceVisible = mInterfaceVisible;
    mInterfaceVisible = false;
    Draw();
    mInterfaceVisible = interfaceVisible;
    if (!ReadGlobePicture(&gClipboardPixels, int(GlobalPanelHeight()))
        || !gClipboardPixels.AddAlpha(255))
        return;
    // Blue, green, red, alpha: a 32-bit ARGB image in memory order.
    const QImage image(gClipboardPixels.mData, gClipboardPixels.mWidth, gClipboardPixels.mHeight,
        int(gClipboardPixels.RowBytes()), QImage::Format_ARGB32);
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(image.copy());
}

void CQGL_VeltmarZedore::SlotScreenCaptureToMeeting()
{
    CaptureScreenToClipboard();
    // The board's notebook program does not exist on this desktop (see the README).
    if (!QProcess::startDetached(QStringLiteral("Notebook.exe"), QStringList())) {
        ShowMessageBox("MeetingPro kann nicht gestarted werden");
        LeftMouseButton(false);
    }
}
