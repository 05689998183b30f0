#include "SmartBoardInterface.h"

#include "SmartBoardEventHandler.h"
#include "SmartBoardSdk.h"
#include "SmartboardMessage.h"

#include <cstddef>

namespace {

// The SDK and its handlers are set up once and live as long as the process. They are never
// destroyed: the interface, a static of another file, may end after them at exit and still
// looks at the handler.
CSBSDK2 *gSdk = nullptr;
CSBSDK2Advanced *gSdkAdvanced = nullptr;
CSmartBoardEventHandler *gHandler = nullptr;
CSmartBoardAdvancedHandler *gAdvancedHandler = nullptr;

} // namespace

CSmartBoardInterface::~CSmartBoardInterface()
{
    ReleaseDelivered();
    for (SSmartboardMessage *m : mQueue)
        delete m;
    if (gHandler && gHandler->mInterface == this)
        gHandler->mInterface = nullptr;
}

bool CSmartBoardInterface::InitSmartBoard(WindowHandle window)
{
    mReady = false;
    if (!gSdk)
        gSdk = new CSBSDK2(false);
    if (gSdk->SBSDKGetConnectedBoardCount() < 1)
        return false;

    if (!gHandler)
        gHandler = new CSmartBoardEventHandler(gSdk);
    gSdk->SBSDKAttach(CSBSDKWnd(window), false);
    gHandler->mWindow = window;
    gHandler->mInterface = this;
    gHandler->mMessageId = WindowServices::registerWindowMessage("SBSDK_NEW_MESSAGE");
    gSdk->SetEventHandler(gHandler);

    if (!gSdkAdvanced)
        gSdkAdvanced = new CSBSDK2Advanced(gSdk);
    if (!gAdvancedHandler)
        gAdvancedHandler = new CSmartBoardAdvancedHandler(gHandler);
    gSdkAdvanced->SetEventHandler(gAdvancedHandler);
    gSdkAdvanced->SBSDKRegisterDataMonitor();
    gSdkAdvanced->SBSDKIsBoardDViT(0);

    // Gestures and multi-touch are extras: the board works without them.
    if (gSdkAdvanced->SBSDKGetBoardStatus(0)) {
        gSdkAdvanced->SBSDKSetMultiPointerMode(0, true);
        gSdkAdvanced->SBSDKSendGestures(CSBSDKWnd(window), 3, -1);
        gSdkAdvanced->SBSDKSendGestures(CSBSDKWnd(), 3, -1);
        gSdkAdvanced->SBSDKSendMultiPointContacts(true);
    }

    mReady = true;
    return true;
}

SSmartboardMessage **CSmartBoardInterface::Poll(unsigned messageId)
{
    if (!mReady || !gHandler || messageId != gHandler->mMessageId)
        return nullptr;

    ReleaseDelivered();
    for (SSmartboardMessage *m : mQueue)
        delete m;
    mQueue.clear();

    gSdkAdvanced->SBSDKProcessData(1000);

    if (mQueue.empty())
        return nullptr;
    mArray = new SSmartboardMessage *[mQueue.size() + 1];
    for (size_t i = 0; i < mQueue.size(); ++i)
        mArray[i] = mQueue[i];
    mArray[mQueue.size()] = nullptr;
    return mArray;
}

void CSmartBoardInterface::Queue(const SSmartboardMessage &message)
{
    mQueue.push_back(new SSmartboardMessage(message));
}

void CSmartBoardInterface::ReleaseDelivered()
{
    // The records of the last array are the queue's; only the array itself is freed here.
    delete[] mArray;
    mArray = nullptr;
}
