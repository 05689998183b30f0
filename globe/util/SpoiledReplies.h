// Items whose reply came spoiled (cut short, a page where a picture belongs): the item is kept
// as dropped, and asked again at most twice more, each time after a pause that grows with each
// spoiled reply, and once its kind has answered soundly since the drop (the server is sound
// again). A view whose every item was spoiled gets no sound reply: one item of the kind at a
// time may then go as a probe, on its own budget; its sound reply opens the others. Past the
// budget an item stays dropped for the session: a server that keeps spoiling its replies is not
// asked without end, one that is sound again gets the item asked once more.
#pragma once

#include "util/RetryPause.h"

#include <chrono>
#include <map>

template <class Key> class CSpoiledReplies
{
public:
    static const int kMoreAsks = 2;

    void Spoiled(int kind, const Key &key)
    {
        replied(kind, key);
        SEntry &entry = mItems[key];
        entry.mKind = kind;
        entry.mSoundAt = soundCount(kind);
        entry.mPause.Failed();
    }
    // A sound reply of the kind came; for the item, when it is one, it is no longer dropped.
    void Sound(int kind, const Key &key)
    {
        replied(kind, key);
        ++mSound[kind];
        mItems.erase(key);
    }
    // The server of the kind failed for all its items and answers soundly again: the spoiled
    // replies were its fault, each item has its few asks again, at once.
    void Healed(int kind)
    {
        for (auto &item : mItems)
            if (item.second.mKind == kind) {
                item.second.mAsks = 0;
                item.second.mPause = CRetryPause();
            }
    }
    bool Holds(const Key &key) const { return mItems.count(key) != 0; }
    bool MayAskAgain(const Key &key) const
    {
        const SEntry *entry = find(key);
        return entry && entry->mAsks < kMoreAsks && entry->mPause.MayAsk()
            && (soundSince(*entry) || !probing(entry->mKind));
    }
    // Whether asking the item now would be its kind's probe (no sound reply since its drop).
    bool IsProbe(const Key &key) const
    {
        const SEntry *entry = find(key);
        return entry && !soundSince(*entry);
    }
    // A dropped item is asked again.
    void Asked(const Key &key)
    {
        const auto found = mItems.find(key);
        if (found == mItems.end())
            return;
        SEntry &entry = found->second;
        ++entry.mAsks;
        entry.mPause.Asked();
        if (!soundSince(entry))
            mProbes[entry.mKind] = SProbe {key, nowMs()};
    }
    // Whether a probe's reply came since the last call: the others of its kind may go now.
    bool TakeProbeReply()
    {
        const bool replied = mProbeReplied;
        mProbeReplied = false;
        return replied;
    }

private:
    struct SEntry
    {
        int mKind = 0;
        int mAsks = 0;
        unsigned long long mSoundAt = 0;
        CRetryPause mPause;
    };
    struct SProbe
    {
        Key mKey;
        long long mAskedMs = 0;
    };

    static long long nowMs()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    const SEntry *find(const Key &key) const
    {
        const auto found = mItems.find(key);
        return found == mItems.end() ? nullptr : &found->second;
    }
    unsigned long long soundCount(int kind) const
    {
        const auto found = mSound.find(kind);
        return found == mSound.end() ? 0 : found->second;
    }
    bool soundSince(const SEntry &entry) const { return soundCount(entry.mKind) > entry.mSoundAt; }
    // A probe that got no reply for that long (its request failed) is taken for lost.
    bool probing(int kind) const
    {
        const auto found = mProbes.find(kind);
        return found != mProbes.end()
            && nowMs() < found->second.mAskedMs + CRetryPause::kLongestPauseMs;
    }
    void replied(int kind, const Key &key)
    {
        const auto found = mProbes.find(kind);
        if (found == mProbes.end() || found->second.mKey < key || key < found->second.mKey)
            return;
        mProbes.erase(found);
        mProbeReplied = true;
    }

    std::map<Key, SEntry> mItems;
    std::map<int, unsigned long long> mSound;
    std::map<int, SProbe> mProbes;
    bool mProbeReplied = false;
};
