/*
 * Turns a camera view into a list of map tiles and converts between positions and tile numbers.
 * UpdateVisibleOsmPositions finds the centre tile, adds the offsets of a precomputed table and
 * fills the shared queue. The clip distances and current level are file-wide values without a
 * lock, set by one call and read by later ones.
 */
#include "server/OsmTiles.h"
#include "util/GlobeUnits.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The starting values equal those SetOsmClipRange gives for zoom 3: 8 / 8 = 1 and 80000 / 8 =
// 10000.
float gClipNear = 1;
float gClipFar = 10000;
int gCurrentLevel = 0;

TileOffsets makeTable(int dx, int dy)
{
    TileOffsets out;
    for (int y = -dy; y <= dy; ++y)
        for (int x = -dx; x <= dx; ++x)
            out.emplace_back(x, y);
    // The stable sort keeps equally distant offsets in row order, so the sequence is the same on
    // every run.
    std::stable_sort(out.begin(), out.end(), [](const auto &a, const auto &b) {
        const float la = std::sqrt(float(a.first * a.first + a.second * a.second));
        const float lb = std::sqrt(float(b.first * b.first + b.second * b.second));
        return la < lb;
    });
    return out;
}

// Brings a column back by one turn at most. That suffices from zoom 4 on, where the grid has at
// least 16 columns and offsets reach 8: with n = 16, column 17 becomes 1 and -3 becomes 13.
int wrapColumn(int x, int n)
{
    if (x >= n)
        return x - n;
    if (x < 0)
        return x + n;
    return x;
}

} // namespace

int OsmLevelFor(double altitudeKm, double latitude, int mode)
{
    // At 2000 km, 1.1 * log2(3000) is about 12.7, so t is 12 and the level 6. Beyond 50 degrees of
    // latitude it becomes 5, beyond 60 degrees 4.
    const int t = int(1.1 * std::log2(1.5 * altitudeKm));
    int level = 18 - t;
    if (altitudeKm > 1000 && altitudeKm < 10000) {
        if (std::fabs(latitude) > 60)
            level = 16 - t;
        else if (std::fabs(latitude) > 50)
            level = 17 - t;
    }
    const int bound = mode == EOSMSERVER_AERIAL ? 19 : 12;
    if (level > bound)
        level = bound;
    if (level < 3)
        level = 3;
    return level;
}

void LonLatToTile(double lon, double lat, int zoom, int *column, int *row)
{
    const double n = std::pow(2.0, zoom);
    const double r = lat / kDegreesPerRadian;
    *column = int((lon + 180) / 360 * n);
    *row = int(n * (1 - std::log(std::tan(r) + 1 / std::cos(r)) / M_PI) * 0.5);
}

void TileToLonLat(int zoom, double column, double row, double *lon, double *lat)
{
    const double n = std::pow(2.0, zoom);
    *lon = (column / n * 360 - 180) / kDegreesPerRadian;
    *lat = std::atan(std::sinh((1 - 2 * row / n) * M_PI));
}

STileRect TileRect(const SOsmTile &tile)
{
    STileRect r;
    TileToLonLat(tile.mZoom, tile.mX, tile.mY, &r.mWest, &r.mNorth);
    // The south-east corner is the north-west corner of the diagonally next tile.
    TileToLonLat(tile.mZoom, tile.mX + 1, tile.mY + 1, &r.mEast, &r.mSouth);
    return r;
}

void CorrectTileRect(STileRect &rect, int zoom, int kind)
{
    // The grid is p pixels wide at 256 per tile, so 2 * pi / p is one pixel of longitude in
    // radians. Both edges of a pair move equally, which shifts the tile without resizing it.
    const double p = std::pow(2.0, zoom) * 256;
    if (kind == EOSMSERVER_AERIAL) {
        rect.mEast -= 2 * M_PI / p;
        rect.mWest -= 2 * M_PI / p;
        rect.mNorth += M_PI / p;
        rect.mSouth += M_PI / p;
    } else if (kind == EOSMSERVER_RELIEF) {
        const double d = std::cos(rect.mNorth) * 2 * M_PI / p;
        rect.mEast += d;
        rect.mWest += d;
        rect.mNorth -= M_PI / p;
        rect.mSouth -= M_PI / p;
    }
}

const TileOffsets &GetTileNeighbourhood(double latitude, double tilt)
{
    static const TileOffsets small = makeTable(8, 5);
    static const TileOffsets large = makeTable(8, 8);
    // The cast drops the fraction, so 59.9 degrees still takes the small table of 17 by 11
    // offsets; 60 and -60 take the large one of 17 by 17.
    if (tilt > 22 || std::abs(int(latitude)) >= 60)
        return large;
    return small;
}

void SetOsmClipRange(int zoom)
{
    const float n = float(std::pow(2.0, zoom));
    gClipNear = 8 / n;
    gClipFar = 80000 / n;
}

float OsmClipNear()
{
    return gClipNear;
}

float OsmClipFar()
{
    return gClipFar;
}

int OsmCurrentLevel()
{
    return gCurrentLevel;
}

void UpdateVisibleOsmPositions(int zoom, double lon, double lat, double tilt)
{
    // Stored before the zoom test, so the level changes even when the list is left as it was.
    gCurrentLevel = zoom;
    std::deque<SOsmTile> &list = VisibleOsmTileQueue();
    if (zoom < 3)
        return;
    list.clear();
    // Only 8 columns exist here, so a neighbourhood 17 wide would list tiles repeatedly; the whole
    // grid is listed instead.
    if (zoom == 3) {
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                list.push_back({kOsmKindNone, 3, x, y, 0});
        return;
    }
    int cx = 0, cy = 0;
    LonLatToTile(lon, lat, zoom, &cx, &cy);
    const int n = 1 << zoom;
    // Columns continue across longitude 180, but rows have no such neighbour and are passed on as
    // computed, even outside the grid near the poles.
    for (const auto &o : GetTileNeighbourhood(lat, tilt))
        list.push_back({kOsmKindNone, zoom, wrapColumn(cx + o.first, n), cy + o.second, 0});
}
