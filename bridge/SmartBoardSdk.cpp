/*
 * Simulates the whiteboard in memory, with one state for the whole process behind the SDK classes
 * and the control functions. Control functions store events as closures, and SBSDKProcessData
 * later runs them in order on the caller's thread. The closures look up the installed handler only
 * when they run, so events may be queued before a handler is set. The test feed enters by the same
 * queue, through queueFeedLine.
 */
#include "SmartBoardSdk.h"
#include "SmartBoardFeed.h"
#include "SmartBoardSdkControl.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>

namespace {

// One simulated board set-up per process, like the real SDK's service connection.
struct SdkState
{
    // Separate from boardConnected: the count decides whether InitSmartBoard goes ahead at all,
    // the flag whether it also turns on gestures and multi-touch. A test can therefore have a
    // board without the extras.
    int boardCount = 0;
    bool boardConnected = false;
    int gestureResult = 0;
    std::map<int, unsigned> toolColours;
    std::deque<std::function<void()>> pending;

    // The handlers are borrowed, not owned; whoever installs them must keep them alive while
    // events can still run.
    CSBSDK2EventHandler *handler = nullptr;
    CSBSDK2AdvancedEventHandler *advancedHandler = nullptr;
    WindowHandle attached = nullptr;
    bool multiPointer = false;
    int gestureRegistrations = 0;
    bool multiPointContacts = false;
    int processDataCalls = 0;
};

SdkState &state()
{
    static SdkState s;
    return s;
}

void queue(std::function<void()> event)
{
    state().pending.push_back(std::move(event));
}

} // namespace

void CSBSDKContact::GetEssentialContactData(
    CSBSDKWnd &window, int &contactState, int &id, float &x, float &y) const
{
    window = CSBSDKWnd(mWindow);
    contactState = mState;
    id = mId;
    x = mX;
    y = mY;
}

int CSBSDKContactList::GetCount() const
{
    return static_cast<int>(mContacts.size());
}

bool CSBSDKContactList::GetAt(int index, CSBSDKContact &contact) const
{
    // Checked before the cast to size_t, which would turn a negative index into a huge one. On
    // false the caller's contact is left as it was.
    if (index < 0 || index >= GetCount())
        return false;
    contact = mContacts[static_cast<size_t>(index)];
    return true;
}

CSBSDK2::CSBSDK2(bool) { }

// The larger of the two counts wins: a set count of 0 with the feed active gives 1, a set count of
// 2 stays 2.
int CSBSDK2::SBSDKGetConnectedBoardCount() const
{
    // The test feed stands in for one connected board.
    return std::max(state().boardCount, SmartBoardFeed::active() ? 1 : 0);
}

void CSBSDK2::SBSDKAttach(const CSBSDKWnd &window, bool)
{
    state().attached = window.GetWindow();
}

void CSBSDK2::SetEventHandler(CSBSDK2EventHandler *handler)
{
    state().handler = handler;
}

unsigned CSBSDK2::SBSDKGetToolColor(int pointerId) const
{
    const auto &colours = state().toolColours;
    // A lookup with find adds no entry, and a pointer without a set colour gets 0.
    auto it = colours.find(pointerId);
    return it == colours.end() ? 0u : it->second;
}

CSBSDK2Advanced::CSBSDK2Advanced(CSBSDK2 *sdk)
    : mSdk(sdk)
{
}

void CSBSDK2Advanced::SetEventHandler(CSBSDK2AdvancedEventHandler *handler)
{
    state().advancedHandler = handler;
}

void CSBSDK2Advanced::SBSDKRegisterDataMonitor() { }

bool CSBSDK2Advanced::SBSDKIsBoardDViT(int) const
{
    return false;
}

int CSBSDK2Advanced::SBSDKGetBoardStatus(int board) const
{
    // Only board 0 can report 1; other numbers give 0 even when a board is connected.
    return board == 0 && (state().boardConnected || SmartBoardFeed::active()) ? 1 : 0;
}

void CSBSDK2Advanced::SBSDKSetMultiPointerMode(int, bool on)
{
    state().multiPointer = on;
}

int CSBSDK2Advanced::SBSDKSendGestures(const CSBSDKWnd &, int, int)
{
    // Counts calls, not windows: one full InitSmartBoard registers twice, for its window and for
    // the empty one, and so adds 2.
    ++state().gestureRegistrations;
    return state().gestureResult;
}

int CSBSDK2Advanced::SBSDKSendMultiPointContacts(bool on)
{
    state().multiPointContacts = on;
    return 0;
}

void CSBSDK2Advanced::SBSDKProcessData(int maxEvents)
{
    SdkState &s = state();
    ++s.processDataCalls;
    // Runs before the loop, so a command the feed queues now is delivered in this same call.
    SmartBoardFeed::step();
    // The limit leaves the remainder for the next call: with 1500 events pending and a maxEvents
    // of 1000, 500 stay queued. Events queued by a running handler join the end and may still run
    // in this loop.
    for (int n = 0; n < maxEvents && !s.pending.empty(); ++n) {
        // The event is taken out and removed before it runs, so a handler may queue more without
        // disturbing the one being run.
        auto event = std::move(s.pending.front());
        s.pending.pop_front();
        event();
    }
}

namespace SmartBoardSdkControl {

void reset()
{
    // Also drops pending events and installed handlers, so InitSmartBoard has to run again before
    // events reach the bridge. The feed keeps its own state and is not touched.
    state() = SdkState();
}

void setConnectedBoardCount(int count)
{
    state().boardCount = count;
}

void setBoardConnected(bool connected)
{
    state().boardConnected = connected;
}

void setToolColor(int pointerId, unsigned colour)
{
    state().toolColours[pointerId] = colour;
}

void setGestureRegistrationResult(int result)
{
    state().gestureResult = result;
}

void queueContactDown(int x, int y, int pointerId)
{
    // The values are captured by copy because the event outlives this call. If no handler is
    // installed when it runs, the event is used up without effect.
    queue([=] {
        if (state().handler)
            state().handler->OnXYDown(x, y, 0, pointerId);
    });
}

void queueContactMove(int x, int y, int pointerId)
{
    queue([=] {
        if (state().handler)
            state().handler->OnXYMove(x, y, 0, pointerId);
    });
}

void queueContactUp(int x, int y, int pointerId)
{
    queue([=] {
        if (state().handler)
            state().handler->OnXYUp(x, y, 0, pointerId);
    });
}

void queueToolPickUp(Tool tool, int pointerId)
{
    queue([=] {
        CSBSDK2EventHandler *h = state().handler;
        if (!h)
            return;
        switch (tool) {
        case Tool::None: h->OnNoTool(pointerId); break;
        case Tool::Pen: h->OnPen(pointerId); break;
        case Tool::Eraser: h->OnEraser(pointerId); break;
        }
    });
}

void queueBoardButton(int code)
{
    queue([=] {
        if (state().advancedHandler)
            state().advancedHandler->OnBoardButton(code, 0);
    });
}

void queueContacts(const std::vector<CSBSDKContact> &contacts)
{
    // The closure keeps its own copy of the list, so the caller's vector may be gone by the time
    // of delivery.
    CSBSDKContactList list(contacts);
    queue([list] {
        if (state().advancedHandler)
            state().advancedHandler->OnContactList(list);
    });
}

void queueGesture(GesturePhase phase, int kind, int screenX, int screenY, float a, float b)
{
    // Board and pointer are passed as 0. The position is in screen coordinates, which the bridge's
    // handler converts to client ones.
    queue([=] {
        CSBSDK2AdvancedEventHandler *h = state().advancedHandler;
        if (!h)
            return;
        switch (phase) {
        case GesturePhase::Begin: h->OnGestureBegin(0, 0, kind, screenX, screenY, a, b); break;
        case GesturePhase::Continue:
            h->OnGestureContinue(0, 0, kind, screenX, screenY, a, b);
            break;
        case GesturePhase::End: h->OnGestureEnd(0, 0, kind, screenX, screenY, a, b); break;
        }
    });
}

namespace {

bool toInt(const std::string &text, long low, long high, long *out)
{
    // Needed because strtol reads an empty string as 0 and stops at its end, which would pass the
    // checks below.
    if (text.empty())
        return false;
    // strtol sets errno on overflow but does not clear it, so an old error would otherwise reject
    // a good number.
    errno = 0;
    char *end = nullptr;
    // Base 0 lets the prefix choose the base: "0xFF" is 255, "010" is octal 8 and "10" is ten.
    const long v = std::strtol(text.c_str(), &end, 0);
    // Trailing characters, as in "12a", fail here. The output is written only on success.
    if (errno != 0 || *end != '\0' || v < low || v > high)
        return false;
    *out = v;
    return true;
}

} // namespace

bool queueFeedLine(const std::string &line)
{
    // Words separated by spaces or tabs.
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        // A carriage return separates words too, so lines ending in CR LF parse the same.
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
            ++j;
        // At the end of a line with trailing blanks j equals i, and no empty word is stored. This
        // is why words[0][0] below can be read.
        if (j > i)
            words.push_back(line.substr(i, j - i));
        i = j;
    }
    if (words.empty() || words[0][0] == '#')
        return true;
    const std::string &command = words[0];
    const int pointer = 1;
    if (command == "pen" && words.size() <= 2) {
        long colour = 0;
        if (words.size() == 2 && !toInt(words[1], 0, 0xFFFFFF, &colour))
            return false;
        // The colour changes at once while the pick-up waits in the queue. The feed sends a line
        // only when nothing is pending, so no earlier event sees the new colour. Example: "pen
        // 0xFF0000" sets 0xFF0000 and "pen" alone sets 0.
        setToolColor(pointer, unsigned(colour));
        queueToolPickUp(Tool::Pen, pointer);
        return true;
    }
    if ((command == "eraser" || command == "notool") && words.size() == 1) {
        queueToolPickUp(command == "eraser" ? Tool::Eraser : Tool::None, pointer);
        return true;
    }
    long x = 0, y = 0;
    // The remaining commands share one form, so the numbers are checked before the command name:
    // "down 100 200" passes, "down 100" fails. The range also keeps the later casts to int exact.
    if (words.size() != 3 || !toInt(words[1], -100000, 100000, &x)
        || !toInt(words[2], -100000, 100000, &y))
        return false;
    if (command == "down")
        queueContactDown(int(x), int(y), pointer);
    else if (command == "move")
        queueContactMove(int(x), int(y), pointer);
    else if (command == "up")
        queueContactUp(int(x), int(y), pointer);
    else
        return false;
    return true;
}

int pendingEvents()
{
    // The feed holds back its next line while this is above 0.
    return static_cast<int>(state().pending.size());
}

WindowHandle attachedWindow()
{
    return state().attached;
}

bool multiPointerMode()
{
    return state().multiPointer;
}

int gestureRegistrations()
{
    return state().gestureRegistrations;
}

bool multiPointContacts()
{
    return state().multiPointContacts;
}

int processDataCalls()
{
    return state().processDataCalls;
}

} // namespace SmartBoardSdkControl
