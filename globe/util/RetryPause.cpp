#include "util/RetryPause.h"

#include <algorithm>
#include <chrono>

long long CRetryPause::nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void CRetryPause::Failed()
{
    mPauseMs = mPauseMs == 0 ? kFirstPauseMs : std::min(2 * mPauseMs, kLongestPauseMs);
    mUntilMs = nowMs() + mPauseMs;
    mAskedMs = 0;
}

bool CRetryPause::MayAsk() const
{
    if (mPauseMs == 0)
        return true;
    const long long now = nowMs();
    // A request that neither failed nor was answered for that long is taken for lost.
    return now >= mUntilMs && (mAskedMs == 0 || now >= mAskedMs + kLongestPauseMs);
}

void CRetryPause::Asked()
{
    if (mPauseMs != 0)
        mAskedMs = nowMs();
}
