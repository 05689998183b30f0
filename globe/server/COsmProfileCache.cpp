/*
 * Keeps one elevation grid per tile position, so that later tiles can be joined to it and heights
 * looked up. AddProfile lets the grids in and stitches each new one, GetProfileHeight reads them,
 * and TestCache drops those out of view. The map owns its arrays and images receive copies, so
 * either side can be freed without the other. Nothing here locks, so calls must not overlap
 * between threads.
 */
#include "server/COsmProfileCache.h"

#include "util/CDataRect.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

namespace {

short *copyGrid(const short *grid, int w, int h)
{
    auto *out = new short[size_t(w) * size_t(h)];
    std::memcpy(out, grid, size_t(w) * size_t(h) * sizeof(short));
    return out;
}

// Hands a copy of the samples to the image, freeing what it held.
void putGrid(CDataRect &image, const short *grid, int w, int h)
{
    image.FreePixels();
    image.mData = reinterpret_cast<unsigned char *>(copyGrid(grid, w, h));
    image.mWidth = w;
    image.mHeight = h;
    image.mBits = 16;
}

// With n = 16, -1 becomes 0 and 16 becomes 15.
int clampIndex(int v, int n)
{
    return v < 0 ? 0 : (v > n - 1 ? n - 1 : v);
}

} // namespace

COsmProfileCache::~COsmProfileCache()
{
    Clear();
}

COsmProfileCache &COsmProfileCache::Instance()
{
    static COsmProfileCache cache;
    return cache;
}

void COsmProfileCache::Clear()
{
    for (auto &e : mProfiles)
        delete[] e.second.mGrid;
    mProfiles.clear();
}

void COsmProfileCache::AddProfile(CDataRect &grid, const SOsmTile &tile)
{
    if (tile.mKind != ETILE_PROFILE || !grid.mData || grid.mBits != 16 || grid.mWidth <= 0
        || grid.mHeight <= 0)
        return;
    const Key key(tile.mZoom, tile.mY, tile.mX);
    const auto it = mProfiles.find(key);
    // The first grid of a position wins and the incoming samples are dropped, because neighbours
    // may already have taken over its edges.
    if (it != mProfiles.end()) {
        putGrid(grid, it->second.mGrid, it->second.mWidth, it->second.mHeight);
        return;
    }
    SEntry e;
    e.mWidth = grid.mWidth;
    e.mHeight = grid.mHeight;
    // The copy must be made first, since putGrid frees the image's own samples.
    e.mGrid = copyGrid(reinterpret_cast<const short *>(grid.mData), e.mWidth, e.mHeight);
    StitchNeighbours(key, e);
    putGrid(grid, e.mGrid, e.mWidth, e.mHeight);
    mProfiles.emplace(key, e);
}

// Changes only the new grid; cached ones keep the samples already handed out. With a width of 16,
// row 2 takes its east sample 47 from the neighbour's sample 32. At a corner the neighbour visited
// last decides.
void COsmProfileCache::StitchNeighbours(const Key &key, SEntry &t) const
{
    const int row = std::get<1>(key), col = std::get<2>(key);
    const int tw = t.mWidth, th = t.mHeight;
    for (const auto &item : mProfiles) {
        const int nRow = std::get<1>(item.first), nCol = std::get<2>(item.first);
        const SEntry &n = item.second;
        // Grids of other sizes do not share edges sample by sample.
        if (n.mWidth != tw || n.mHeight != th)
            continue;
        if (nRow == row && nCol == col + 1) {
            for (int r = 0; r < th; ++r)
                t.mGrid[r * tw + tw - 1] = n.mGrid[r * tw];
        } else if (nRow == row && nCol == col - 1) {
            for (int r = 0; r < th; ++r)
                t.mGrid[r * tw] = n.mGrid[r * tw + tw - 1];
        } else if (nCol == col && nRow == row + 1) {
            std::memcpy(&t.mGrid[(th - 1) * tw], n.mGrid, size_t(tw) * sizeof(short));
        } else if (nCol == col && nRow == row - 1) {
            std::memcpy(t.mGrid, &n.mGrid[(th - 1) * tw], size_t(tw) * sizeof(short));
        }
    }
}

bool COsmProfileCache::GetProfileHeight(
    const SOsmTile &tile, double fx, double fy, short *height) const
{
    *height = 0;
    const auto it = mProfiles.find(Key(tile.mZoom, tile.mY, tile.mX));
    if (it == mProfiles.end())
        return false;
    const SEntry &e = it->second;
    const int w = e.mWidth, h = e.mHeight;
    const double X = fx * w, Y = fy * h;
    // Clamping repeats the last sample at the far edges: with w = 16, fx = 1 gives X = 16, so i
    // and i1 are both 15. The four weights add up to 1; for v = 0, u = 0.25 and heights 100 and
    // 200 the result is 125. The cast drops any fraction.
    const int i = clampIndex(int(X), w), j = clampIndex(int(Y), h);
    const int i1 = clampIndex(i + 1, w), j1 = clampIndex(j + 1, h);
    const double u = X - std::floor(X), v = Y - std::floor(Y);
    const short *g = e.mGrid;
    const double value = (1 - v) * (1 - u) * g[j * w + i] + (1 - v) * u * g[j * w + i1]
        + v * (1 - u) * g[j1 * w + i] + v * u * g[j1 * w + i1];
    *height = short(value);
    return true;
}

void COsmProfileCache::TestCache(const std::deque<SOsmTile> &positions)
{
    std::set<Key> keep;
    for (const SOsmTile &t : positions)
        keep.insert(Key(t.mZoom, t.mY, t.mX));
    for (auto it = mProfiles.begin(); it != mProfiles.end();) {
        if (keep.count(it->first)) {
            ++it;
            continue;
        }
        delete[] it->second.mGrid;
        // The array is freed before its entry goes, and erase returns the next valid iterator.
        it = mProfiles.erase(it);
    }
}

std::string AsterFileName(double lon, double lat)
{
    // Rounding down, not towards zero, matters for negative degrees: lon -0.5, lat 47.3 gives
    // ASTGTM2_N47W001_dem.tif.
    const int a = int(std::floor(lat));
    const int o = int(std::floor(lon));
    char text[64];
    std::snprintf(text, sizeof text, "ASTGTM2_%s%02d%s%03d_dem.tif", a >= 0 ? "N" : "S",
        a < 0 ? -a : a, o >= 0 ? "E" : "W", o < 0 ? -o : o);
    return text;
}
