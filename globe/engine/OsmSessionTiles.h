// Tile answers the disk cache does not hold, kept until the program ends: a reply that was
// dropped (bytes that are no tile) and one that could not be written (a full disk, with its
// bytes). A tile kept here counts as answered, so the tile pass neither asks for it again nor
// leaves its position waiting for it; a dropped one is asked again a few times once its kind
// answers soundly again, and after an outage of its kind once more a few times. A request that
// got no answer (the server gone, the reply cut or refused) or a spoiled reply rests its kind:
// no tile of it is asked before a pause that doubles with each failure, then one tile asks, and
// the others follow once a sound answer of the kind came.
#pragma once

#include "server/SOsmTile.h"
#include "util/RetryPause.h"
#include "util/SpoiledReplies.h"

#include <cstddef>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <tuple>

struct SOsmSessionTile
{
    bool mDropped = false;
    std::string mBytes;
};

class COsmSessionTiles
{
public:
    // Bytes held at most; past it the oldest answers are forgotten (and asked for again when
    // their place comes back into view).
    static const size_t kByteLimit = size_t(128) << 20;

    void Drop(const SOsmTile &tile);
    // The reply came, but is no tile. Past a few in a row, one fails the kind as a request
    // that got no answer does, and so does the one asked after the pause; a tile spoiled
    // before, from a server that otherwise answers well, is suspect itself and leaves the
    // others going.
    void Spoiled(const SOsmTile &tile);
    void Keep(const SOsmTile &tile, const char *data, int size);
    // The answer of this session for the tile's kind and place; null when there is none.
    const SOsmSessionTile *Find(const SOsmTile &tile) const;
    size_t Count() const { return mTiles.size(); }
    // Whether the dropped tile may be asked again now, and whether it would go as its kind's
    // probe (no sound reply of the kind since its drop).
    bool MayAskAgain(const SOsmTile &tile) const { return mSpoiled.MayAskAgain(keyOf(tile)); }
    bool IsProbe(const SOsmTile &tile) const { return mSpoiled.IsProbe(keyOf(tile)); }
    // Whether a probe's reply came since the last call.
    bool TakeProbeReply() { return mSpoiled.TakeProbeReply(); }
    // The tile goes to the server.
    void Asking(const SOsmTile &tile) { mSpoiled.Asked(keyOf(tile)); }
    // A reply that is a tile of its kind came.
    void Sound(const SOsmTile &tile) { mSpoiled.Sound(tile.mKind, keyOf(tile)); }

    // A request of the kind failed, or its reply came spoiled.
    void Failed(int kind);
    bool Pausing(int kind) const;
    bool MayAsk(int kind) const;
    void Asked(int kind) { mPauses[kind].Asked(); }
    // A sound answer of that kind came: the server is there, its tiles may be asked again.
    // After an outage its spoiled tiles are asked again too.
    void Answered(int kind);

private:
    typedef std::tuple<int, int, int, int> Key;
    static Key keyOf(const SOsmTile &tile) { return Key(tile.mKind, tile.mZoom, tile.mX, tile.mY); }
    void put(const SOsmTile &tile, SOsmSessionTile answer);

    std::map<Key, SOsmSessionTile> mTiles;
    std::map<int, CRetryPause> mPauses;
    // Kinds whose request after a pause failed too: the server failed, not a few tiles.
    std::set<int> mOutages;
    // Spoiled replies of the kind since its last sound one; from kSpoiledRun on the kind rests.
    static const int kSpoiledRun = 3;
    std::map<int, int> mSpoiledRun;
    CSpoiledReplies<Key> mSpoiled;
    std::deque<Key> mOrder;
    size_t mBytes = 0;
};
