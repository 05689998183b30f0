// Delayed events of the main widget, counted in frames of its 16 ms timer, and the repeater of
// a held interface button.
#pragma once

#include <cstddef>
#include <vector>

enum EDelayedEvent {
    EEVENT_PRESS_BUTTON = 1,
    EEVENT_ENGINE_ACTION = 2,
    EEVENT_TOOL_PAGE = 3,
    EEVENT_LOAD_MAP_PIPE = 4,
    EEVENT_LOAD_MAP_EXTERN = 5
};

struct SDelayedEvent
{
    int mId = 0;
    int mType = 0;
    int mDelay = 0;
    const char *mName = nullptr;
    void *mData = nullptr; // not owned; the producer keeps it alive
};

class CEventList
{
public:
    void AddEvent(int type, int delay, const char *name, void *data);
    // One frame step of every delay; the events that became due are moved to due, in
    // insertion order. Events added with delay 0 never become due.
    bool TakeDueEvents(std::vector<SDelayedEvent> &due);
    size_t Size() const { return mEvents.size(); }

private:
    std::vector<SDelayedEvent> mEvents;
    int mNextId = 0;
};

// Repeats the action of a held button: first after 50 frames and a pause, then every
// repeat + pause + 1 frames.
class CHoldRepeat
{
public:
    void Start(int mode);
    void Stop() { mMode = 0; }
    // True on the frames at which the held action is to run once more.
    bool Tick();
    int Mode() const { return mMode; }

private:
    int mMode = 0;
    int mCounter = 0;
    int mCoolDown = 0;
};
