// Elevation grids (16 x 16 signed 16-bit heights in metres, row by row from the north-west
// corner) of the tile positions in view. A new grid takes over the touching edges of cached
// neighbours so that neighbouring meshes meet; the pick samples heights bilinearly.
#pragma once

#include "server/SOsmTile.h"

#include <deque>
#include <map>
#include <string>
#include <tuple>

class CDataRect;

class COsmProfileCache
{
public:
    COsmProfileCache() = default;
    ~COsmProfileCache();
    COsmProfileCache(const COsmProfileCache &) = delete;
    COsmProfileCache &operator=(const COsmProfileCache &) = delete;

    static COsmProfileCache &Instance();

    // Elevation tiles only: the grid is replaced by the cached grid of its position, or
    // stitched to its cached neighbours and cached.
    void AddProfile(CDataRect &grid, const SOsmTile &tile);
    // Height at the fractions across and down the tile; false (0) without a grid.
    bool GetProfileHeight(const SOsmTile &tile, double fx, double fy, short *height) const;
    // Forgets the grids of positions that are not in the list.
    void TestCache(const std::deque<SOsmTile> &positions);
    void Clear();
    size_t Count() const { return mProfiles.size(); }

private:
    struct SEntry
    {
        int mWidth = 0;
        int mHeight = 0;
        short *mGrid = nullptr;
    };
    using Key = std::tuple<int, int, int>; // zoom, row, column
    void StitchNeighbours(const Key &key, SEntry &entry) const;
    std::map<Key, SEntry> mProfiles;
};

// Name of the 1-degree elevation file holding the position (degrees).
std::string AsterFileName(double lon, double lat);
