// Handlers the SDK calls while it processes its data; each event becomes one queued message.
#pragma once

#include "SmartBoardSdk.h"

// Declares two handlers that work as a pair: the basic one holds the target window and interface,
// and the advanced one points to it and shares them. InitSmartBoard fills in the public fields
// before it installs the handlers.
class CSmartBoardInterface;

class CSmartBoardEventHandler : public CSBSDK2EventHandler
{
public:
    CSmartBoardEventHandler(CSBSDK2 *sdk)
        : mSdk(sdk)
    {
    }

    void OnXYDown(int x, int y, int z, int pointerId) override;
    void OnXYMove(int x, int y, int z, int pointerId) override;
    void OnXYUp(int x, int y, int z, int pointerId) override;
    void OnNoTool(int pointerId) override;
    void OnPen(int pointerId) override;
    void OnEraser(int pointerId) override;

    // Window whose client area the advanced handler converts screen positions to.
    WindowHandle mWindow = nullptr;
    // Not owned. While it is null, events are dropped.
    CSmartBoardInterface *mInterface = nullptr;
    // Poll delivers only when it is called with this same id.
    unsigned mMessageId = 0;

private:
    void Send(int type, int pointerId, int x, int y, bool withColour);

    CSBSDK2 *mSdk;
};

class CSmartBoardAdvancedHandler : public CSBSDK2AdvancedEventHandler
{
public:
    explicit CSmartBoardAdvancedHandler(CSmartBoardEventHandler *handler)
        : mHandler(handler)
    {
    }

    void OnBoardButton(int code, int extra) override;
    void OnContactList(const CSBSDKContactList &contacts) override;
    void OnGestureBegin(int board, int pointer, int kind, int x, int y, float a, float b) override;
    void OnGestureContinue(
        int board, int pointer, int kind, int x, int y, float a, float b) override;
    void OnGestureEnd(int board, int pointer, int kind, int x, int y, float a, float b) override;

private:
    void Gesture(int status, int kind, int x, int y, float a, float b);

    // Not owned and must outlive this object. It is read at each event, so a new window or
    // interface set there takes effect here too.
    CSmartBoardEventHandler *mHandler;
};
