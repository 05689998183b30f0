/*
 * Counts delayed events down by one per call and hands over those that reach zero, and paces the
 * repeats of a held button with two counters. Time passes only through TakeDueEvents and Tick, so
 * each must be called once per frame.
 */
#include "util/CEventList.h"

#include <algorithm>

void CEventList::AddEvent(int type, int delay, const char *name, void *data)
{
    SDelayedEvent e;
    e.mId = mNextId++;
    e.mType = type;
    e.mDelay = delay;
    e.mName = name;
    e.mData = data;
    mEvents.push_back(e);
}

bool CEventList::TakeDueEvents(std::vector<SDelayedEvent> &due)
{
    for (SDelayedEvent &e : mEvents) {
        if (e.mDelay == 0)
            continue;
        if (--e.mDelay == 0)
            due.push_back(e);
    }
    // Matching by id keeps the entries added with delay 0, which a test of the delay would remove.
    mEvents.erase(std::remove_if(mEvents.begin(), mEvents.end(),
                      [&due](const SDelayedEvent &e) {
                          return std::any_of(due.begin(), due.end(),
                              [&e](const SDelayedEvent &d) { return d.mId == e.mId; });
                      }),
        mEvents.end());
    return !due.empty();
}

void CHoldRepeat::Start(int mode)
{
    mMode = mode;
    mCounter = 50;
}

// Modes 1 to 4 first fire on tick 53 (50 + 2 + 1) and then every 13; modes 5 to 8 on tick 52 and
// then every 3.
bool CHoldRepeat::Tick()
{
    if (mMode <= 0 || mMode > 8)
        return false;
    const bool slow = mMode <= 4;
    const int repeat = slow ? 10 : 1, pause = slow ? 2 : 1;
    if (mCounter > 0) {
        if (--mCounter == 0)
            mCoolDown = pause;
        return false;
    }
    if (mCoolDown > 0) {
        --mCoolDown;
        return false;
    }
    mCounter = repeat;
    return true;
}
