// The whiteboard maker's SDK as the bridge uses it. Stands in for the closed SDK library on
// Linux: boards, tools and contacts are simulated and fed by SmartBoardSdkControl; pending
// events reach the installed handlers synchronously in SBSDKProcessData.
#pragma once

#include "WindowServices.h"

#include <vector>

class CSBSDKWnd
{
public:
    CSBSDKWnd() = default;
    explicit CSBSDKWnd(WindowHandle window)
        : mWindow(window)
    {
    }
    WindowHandle GetWindow() const { return mWindow; }

private:
    WindowHandle mWindow = nullptr;
};

enum ESBSDKContactState {
    SB_CONTACT_NONE = 0,
    SB_CONTACT_DOWN = 1,
    SB_CONTACT_MOVE = 2,
    SB_CONTACT_UP = 3,
    SB_CONTACT_HOVER = 4
};

class CSBSDKContact
{
public:
    CSBSDKContact() = default;
    CSBSDKContact(WindowHandle window, int state, int id, float x, float y)
        : mWindow(window)
        , mState(state)
        , mId(id)
        , mX(x)
        , mY(y)
    {
    }
    void GetEssentialContactData(CSBSDKWnd &window, int &state, int &id, float &x, float &y) const;

private:
    WindowHandle mWindow = nullptr;
    int mState = SB_CONTACT_NONE;
    int mId = 0;
    float mX = 0.0f;
    float mY = 0.0f;
};

class CSBSDKContactList
{
public:
    CSBSDKContactList() = default;
    explicit CSBSDKContactList(std::vector<CSBSDKContact> contacts)
        : mContacts(std::move(contacts))
    {
    }
    int GetCount() const;
    bool GetAt(int index, CSBSDKContact &contact) const;

private:
    std::vector<CSBSDKContact> mContacts;
};

// Callbacks of the basic event interface; every one does nothing unless overridden.
class CSBSDK2EventHandler
{
public:
    virtual ~CSBSDK2EventHandler() = default;
    virtual void OnXYDown(int x, int y, int z, int pointerId) { }
    virtual void OnXYMove(int x, int y, int z, int pointerId) { }
    virtual void OnXYUp(int x, int y, int z, int pointerId) { }
    virtual void OnNoTool(int pointerId) { }
    virtual void OnPen(int pointerId) { }
    virtual void OnEraser(int pointerId) { }
    virtual void OnFinger(int pointerId) { }
};

// Callbacks of the advanced event interface; every one does nothing unless overridden.
class CSBSDK2AdvancedEventHandler
{
public:
    virtual ~CSBSDK2AdvancedEventHandler() = default;
    virtual void OnBoardButton(int code, int extra) { }
    virtual void OnContactList(const CSBSDKContactList &contacts) { }
    virtual void OnGestureBegin(int board, int pointer, int kind, int x, int y, float a, float b) {
    }
    virtual void OnGestureContinue(int board, int pointer, int kind, int x, int y, float a, float b)
    {
    }
    virtual void OnGestureEnd(int board, int pointer, int kind, int x, int y, float a, float b) { }
    virtual void OnBoardStatusChange() { }
};

class CSBSDK2
{
public:
    explicit CSBSDK2(bool ownThread = false);
    int SBSDKGetConnectedBoardCount() const;
    void SBSDKAttach(const CSBSDKWnd &window, bool sendMouseEvents = false);
    void SetEventHandler(CSBSDK2EventHandler *handler);
    unsigned SBSDKGetToolColor(int pointerId) const;
};

class CSBSDK2Advanced
{
public:
    explicit CSBSDK2Advanced(CSBSDK2 *sdk);
    void SetEventHandler(CSBSDK2AdvancedEventHandler *handler);
    void SBSDKRegisterDataMonitor();
    bool SBSDKIsBoardDViT(int board) const;
    int SBSDKGetBoardStatus(int board) const;
    void SBSDKSetMultiPointerMode(int board, bool on);
    int SBSDKSendGestures(const CSBSDKWnd &window, int flags, int boards);
    int SBSDKSendMultiPointContacts(bool on);
    // Runs the pending events through the installed handlers, at most maxEvents of them.
    void SBSDKProcessData(int maxEvents);

private:
    CSBSDK2 *mSdk;
};
