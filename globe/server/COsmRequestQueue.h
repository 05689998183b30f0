// Pacing of the tile requests, driven by the main widget's 16 ms frame timer: one request per
// tick, never more than 8 unanswered, and a fresh tile pass when the queue has stood empty for
// 401 ticks (about 6.4 s) or has not moved for 251 ticks (about 4 s).
#pragma once

#include "server/SOsmTile.h"

#include <deque>
#include <functional>
#include <string>

class COsmRequestQueue
{
public:
    static const int kMaxPending = 8;

    // What one tick did.
    enum ETick { TICK_NOTHING, TICK_SENT, TICK_RELEASED };

    struct SHooks
    {
        std::function<void(const SOsmTile &)> mSend; // the web request
        std::function<void()> mReleaseSlots; // the queue ran empty after sending
        std::function<void()> mRetrigger; // a new tile pass on the next tick
    };

    // One frame tick.
    ETick Tick(const SHooks &hooks);
    // A tile pass starts: empty queue, nothing counted as pending.
    void StartPass();
    // A reply came (also one that is then dropped).
    void Answered();

    std::deque<SOsmTile> &Requests() { return mRequests; }
    const std::deque<SOsmTile> &Requests() const { return mRequests; }
    int Pending() const { return mPending; }
    const SOsmTile &LastSent() const { return mLastSent; }
    const std::string &LastText() const { return mLastText; }

private:
    std::deque<SOsmTile> mRequests;
    int mPending = 0;
    int mIdle = 0;
    int mLastSize = 0;
    SOsmTile mLastSent {0, 0, 0, 0, 0};
    std::string mLastText;
};
