// Tile answers the disk cache does not hold, kept until the program ends: a reply that was
// dropped (bytes that are no tile) and one that could not be written (a full disk, with its
// bytes). A tile kept here counts as answered, so the tile pass neither asks for it again nor
// leaves its position waiting for it.
#pragma once

#include "server/SOsmTile.h"

#include <cstddef>
#include <deque>
#include <map>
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
    void Keep(const SOsmTile &tile, const char *data, int size);
    // The answer of this session for the tile's kind and place; null when there is none.
    const SOsmSessionTile *Find(const SOsmTile &tile) const;
    size_t Count() const { return mTiles.size(); }

private:
    typedef std::tuple<int, int, int, int> Key;
    static Key keyOf(const SOsmTile &tile) { return Key(tile.mKind, tile.mZoom, tile.mX, tile.mY); }
    void put(const SOsmTile &tile, SOsmSessionTile answer);

    std::map<Key, SOsmSessionTile> mTiles;
    std::deque<Key> mOrder;
    size_t mBytes = 0;
};
