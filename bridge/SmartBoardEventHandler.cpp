/*
 * Turns SDK callbacks into SSmartboardMessage records and queues them on the interface. The
 * callbacks run inside SBSDKProcessData, which the interface's Poll calls before it hands the
 * queue out. Tool and contact events go through Send and gestures through Gesture, while board
 * buttons are queued directly. The advanced handler has no window or interface of its own and
 * reads both from the basic handler.
 */
#include "SmartBoardEventHandler.h"

#include "SmartBoardInterface.h"
#include "SmartboardMessage.h"

#include <cmath>
#include <cstring>

void CSmartBoardEventHandler::Send(int type, int pointerId, int x, int y, bool withColour)
{
    // Null until InitSmartBoard sets it, and again once that interface is destroyed; the handler
    // outlives it, so events arriving then are dropped.
    if (!mInterface)
        return;
    SSmartboardMessage m {};
    m.pointer = pointerId;
    m.type = type;
    m.x = x;
    m.y = y;
    // The colour is asked for at the moment of the event, by pointer. Without withColour the field
    // keeps its initial value.
    if (withColour)
        m.color = static_cast<int32_t>(mSdk->SBSDKGetToolColor(pointerId));
    mInterface->Queue(m);
}

void CSmartBoardEventHandler::OnXYDown(int x, int y, int, int pointerId)
{
    // The position is queued as it comes, so it must already be in client coordinates;
    // OnContactList converts before calling this.
    Send(ESMARTBMSG_DOWN, pointerId, x, y, true);
}

void CSmartBoardEventHandler::OnXYMove(int x, int y, int, int pointerId)
{
    Send(ESMARTBMSG_MOVE, pointerId, x, y, true);
}

void CSmartBoardEventHandler::OnXYUp(int x, int y, int, int pointerId)
{
    Send(ESMARTBMSG_UP, pointerId, x, y, false);
}

void CSmartBoardEventHandler::OnNoTool(int pointerId)
{
    Send(ESMARTBMSG_NOTOOL, pointerId, 0, 0, false);
}

void CSmartBoardEventHandler::OnPen(int pointerId)
{
    Send(ESMARTBMSG_PEN, pointerId, 0, 0, true);
}

void CSmartBoardEventHandler::OnEraser(int pointerId)
{
    Send(ESMARTBMSG_ERASER, pointerId, 0, 0, false);
}

void CSmartBoardAdvancedHandler::OnBoardButton(int code, int)
{
    if (!mHandler->mInterface)
        return;
    SSmartboardMessage m {};
    m.status = code;
    m.type = ESMARTBMSG_BOARD_BUTTON;
    mHandler->mInterface->Queue(m);
}

void CSmartBoardAdvancedHandler::OnContactList(const CSBSDKContactList &contacts)
{
    for (int i = 0; i < contacts.GetCount(); ++i) {
        CSBSDKContact contact;
        // A contact that cannot be read is skipped and the rest of the list still counts.
        if (!contacts.GetAt(i, contact))
            continue;
        CSBSDKWnd window;
        int state = 0;
        int id = 0;
        float fx = 0.0f;
        float fy = 0.0f;
        contact.GetEssentialContactData(window, state, id, fx, fy);
        // Contacts the SDK already routed to a window are not ours; desktop contacts are.
        if (window.GetWindow())
            continue;
        // The cast drops the fraction, so 12.9 becomes 12. The conversion to client coordinates
        // then works on whole pixels.
        WindowPoint p {static_cast<int32_t>(fx), static_cast<int32_t>(fy)};
        WindowServices::screenToClient(mHandler->mWindow, &p);
        switch (state) {
        case SB_CONTACT_DOWN: mHandler->OnXYDown(p.x, p.y, 0, id); break;
        case SB_CONTACT_MOVE: mHandler->OnXYMove(p.x, p.y, 0, id); break;
        case SB_CONTACT_UP: mHandler->OnXYUp(p.x, p.y, 0, id); break;
        // Hovering contacts and those without a state produce no message.
        default: break;
        }
    }
}

void CSmartBoardAdvancedHandler::OnGestureBegin(int, int, int kind, int x, int y, float a, float b)
{
    Gesture(0, kind, x, y, a, b);
}

void CSmartBoardAdvancedHandler::OnGestureContinue(
    int, int, int kind, int x, int y, float a, float b)
{
    Gesture(1, kind, x, y, a, b);
}

void CSmartBoardAdvancedHandler::OnGestureEnd(int, int, int kind, int x, int y, float a, float b)
{
    Gesture(2, kind, x, y, a, b);
}

void CSmartBoardAdvancedHandler::Gesture(int status, int kind, int x, int y, float a, float b)
{
    if (!mHandler->mInterface)
        return;
    SSmartboardMessage m {};
    float value = 0.0f;
    // Only scale and rotate carry a value, each from a different argument: kind 1 with a = 0.5 and
    // b = 2.0 queues 2.0, kind 2 with the same arguments queues 0.5. Pan and other gestures carry
    // 0, and an unknown kind queues nothing.
    switch (kind) {
    case 0: m.type = ESMARTBMSG_GESTURE_PAN; break;
    case 1:
        m.type = ESMARTBMSG_GESTURE_SCALE;
        value = b;
        break;
    case 2:
        m.type = ESMARTBMSG_GESTURE_ROTATE;
        value = a;
        break;
    case 3: m.type = ESMARTBMSG_GESTURE_OTHER; break;
    default: return;
    }
    WindowPoint p {x, y};
    WindowServices::screenToClient(mHandler->mWindow, &p);
    m.status = status;
    m.x = p.x;
    m.y = p.y;
    // The globe reads the value field as a float.
    std::memcpy(&m.value, &value, sizeof value);
    mHandler->mInterface->Queue(m);
}
