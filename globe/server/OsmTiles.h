// Tile mathematics of the street-map tile layer (Web-Mercator grid: 2^zoom by 2^zoom tiles,
// column 0 at longitude -180, row 0 at the north edge), the zoom level chosen from the camera,
// the neighbourhood tables of a tile pass and the program-wide state the pass leaves behind
// (clip distances, current level, visible positions).
#pragma once

#include "server/SOsmTile.h"

#include <utility>
#include <vector>

// Tile server of the base imagery; also the kind of its tiles.
enum EOsmServer { EOSMSERVER_AERIAL = 0, EOSMSERVER_RELIEF = 1 };
// Kind of a tile that carries a position only.
const int kOsmKindNone = 8;
const int kOsmKindProfile = 2;

// Zoom level for a camera altitude (km) and view latitude (degrees); mode 0 (aerial) allows
// levels up to 19, every other mode up to 12; never below 3.
int OsmLevelFor(double altitudeKm, double latitude, int mode);

// Column and row of the tile holding the position (degrees); truncated, neither clamped nor
// wrapped.
void LonLatToTile(double lon, double lat, int zoom, int *column, int *row);
// North-west corner of (column, row) in radians.
void TileToLonLat(int zoom, double column, double row, double *lon, double *lat);

struct STileRect
{
    double mNorth = 0;
    double mSouth = 0;
    double mEast = 0;
    double mWest = 0;
};

// Edges of the tile in radians.
STileRect TileRect(const SOsmTile &tile);
// Moves the edges the way the tile server's pictures are offset (aerial and relief kinds).
void CorrectTileRect(STileRect &rect, int zoom, int kind);

using TileOffsets = std::vector<std::pair<int, int>>;
// Offsets around the centre tile, nearest first: the large table for steep tilts and high
// latitudes, else the small one. Built once.
const TileOffsets &GetTileNeighbourhood(double latitude, double tilt);

// Clip distances of the tile projection for a zoom level (globe radius 25 units).
void SetOsmClipRange(int zoom);
float OsmClipNear();
float OsmClipFar();
// The level of the last tile pass (the pick reads it).
int OsmCurrentLevel();

// Rebuilds the visible-position list (VisibleOsmTileQueue) for the view: all 64 level-3
// positions at zoom 3, the neighbourhood around the centre above it; below 3 the list stays.
void UpdateVisibleOsmPositions(int zoom, double lon, double lat, double tilt);
