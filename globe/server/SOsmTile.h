// Id of one tile of the street-map tile grid (Web-Mercator: 2^zoom by 2^zoom tiles, column 0
// at longitude -180, row 0 at the north edge).
#pragma once

#include <deque>

struct SOsmTile
{
    int mKind = 8; // 8: no content, a position only
    int mZoom = 0;
    int mX = 0;
    int mY = 0;
    int mLayers = 0;
};

// The program-wide queue of the tiles the tile placer considers visible, in its order.
std::deque<SOsmTile> &VisibleOsmTileQueue();
