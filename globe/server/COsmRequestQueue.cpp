/*
 * Each tick first watches the queue length for a standstill, then sends one request or, once after
 * the queue has drained, releases the slots.
 */
#include "server/COsmRequestQueue.h"

namespace {

const int kIdleTicks = 400;
const int kStallTicks = 250;

} // namespace

void COsmRequestQueue::StartPass()
{
    mPending = 0;
    mRequests.clear();
}

void COsmRequestQueue::Answered()
{
    // Replies to requests of an earlier pass can arrive after StartPass has zeroed the count.
    if (mPending > 0)
        --mPending;
}

COsmRequestQueue::ETick COsmRequestQueue::Tick(const SHooks &hooks)
{
    const int n = int(mRequests.size());
    if (n == 0) {
        if (mIdle++ == kIdleTicks) {
            mIdle = 0;
            if (hooks.mRetrigger)
                hooks.mRetrigger();
        }
    } else if (n == mLastSize) {
        if (mIdle++ == kStallTicks) {
            mIdle = 0;
            mLastSize = 0;
            if (hooks.mRetrigger)
                hooks.mRetrigger();
        }
    } else {
        mLastSize = n;
        mIdle = 0;
    }
    // Tested after the idle count, so a queue blocked by lost replies still triggers a new pass.
    if (mPending >= kMaxPending)
        return TICK_NOTHING;
    if (mRequests.empty()) {
        if (mLastSent.mKind == ETILE_NONE)
            return TICK_NOTHING;
        if (hooks.mReleaseSlots)
            hooks.mReleaseSlots();
        // Clearing the kind keeps the next empty tick from releasing again.
        mLastSent = SOsmTile {ETILE_NONE, 0, 0, 0, 0};
        return TICK_RELEASED;
    }
    mLastSent = mRequests.front();
    mLastText = OsmTileText(mLastSent);
    ++mPending;
    mRequests.pop_front();
    if (hooks.mSend)
        hooks.mSend(mLastSent);
    return TICK_SENT;
}
