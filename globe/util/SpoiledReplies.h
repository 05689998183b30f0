// Items whose reply came spoiled (cut short, a page where a picture belongs): the item is kept
// as dropped, and asked again at most twice more, each time only once its kind has answered
// soundly since the drop (the server is sound again) and after a pause that grows with each
// spoiled reply. Past that it stays dropped for the session: a server that keeps spoiling its
// replies is not asked without end, one that is sound again gets the item asked once more.
#pragma once

#include "util/RetryPause.h"

#include <map>

template <class Key> class CSpoiledReplies
{
public:
    static const int kMoreAsks = 2;

    void Spoiled(int kind, const Key &key)
    {
        SEntry &entry = mItems[key];
        entry.mKind = kind;
        entry.mSoundAt = soundCount(kind);
        entry.mPause.Failed();
    }
    // A sound reply of the kind came; for the item, when it is one, it is no longer dropped.
    void Sound(int kind, const Key &key)
    {
        ++mSound[kind];
        mItems.erase(key);
    }
    bool Holds(const Key &key) const { return mItems.count(key) != 0; }
    bool MayAskAgain(const Key &key) const
    {
        const auto found = mItems.find(key);
        if (found == mItems.end())
            return false;
        const SEntry &entry = found->second;
        return entry.mAsks < kMoreAsks && soundCount(entry.mKind) > entry.mSoundAt
            && entry.mPause.MayAsk();
    }
    // A dropped item is asked again.
    void Asked(const Key &key)
    {
        const auto found = mItems.find(key);
        if (found == mItems.end())
            return;
        ++found->second.mAsks;
        found->second.mPause.Asked();
    }

private:
    struct SEntry
    {
        int mKind = 0;
        int mAsks = 0;
        unsigned long long mSoundAt = 0;
        CRetryPause mPause;
    };

    unsigned long long soundCount(int kind) const
    {
        const auto found = mSound.find(kind);
        return found == mSound.end() ? 0 : found->second;
    }

    std::map<Key, SEntry> mItems;
    std::map<int, unsigned long long> mSound;
};
