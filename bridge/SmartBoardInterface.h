// The bridge's link to the whiteboard SDK: sets the SDK up for one window and queues the
// messages its handlers produce until the globe polls.
#pragma once

#include "WindowServices.h"

#include <vector>

struct SSmartboardMessage;

class CSmartBoardInterface
{
public:
    CSmartBoardInterface() = default;
    ~CSmartBoardInterface();
    CSmartBoardInterface(const CSmartBoardInterface &) = delete;
    CSmartBoardInterface &operator=(const CSmartBoardInterface &) = delete;

    bool InitSmartBoard(WindowHandle window);
    // Null unless ready and messageId is the SDK's registered message; the returned array
    // and its records stay valid until the next successful poll.
    SSmartboardMessage **Poll(unsigned messageId);
    void Queue(const SSmartboardMessage &message);

private:
    void ReleaseDelivered();

    bool mReady = false;
    std::vector<SSmartboardMessage *> mQueue;
    SSmartboardMessage **mArray = nullptr;
};
