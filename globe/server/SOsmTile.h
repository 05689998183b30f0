// Id of one tile of the street-map tile grid (Web-Mercator: 2^zoom by 2^zoom tiles, column 0
// at longitude -180, row 0 at the north edge), and the content type of a tile reply.
#pragma once

#include <deque>
#include <string>

// Kind of a tile: its content and the service that delivers it (SOsmTile::mKind). The base
// kinds, aerial and relief, double as the base tile mode of the globe.
enum ETileKind {
    ETILE_AERIAL = 0,
    ETILE_RELIEF = 1,
    ETILE_PROFILE = 2, // 16 x 16 elevations
    ETILE_ROADS = 3,
    ETILE_RAILWAYS = 4,
    ETILE_BORDERS = 5,
    ETILE_LOCALBORDERS = 6,
    ETILE_NONE = 8 // no content, a position only
};

struct SOsmTile
{
    int mKind = ETILE_NONE;
    int mZoom = 0;
    int mX = 0;
    int mY = 0;
    int mLayers = 0;
};

// Layer bits of SOsmTile::mLayers.
enum EOsmLayer {
    EOSMLAYER_BASE = 1,
    EOSMLAYER_STREETS = 2,
    EOSMLAYER_RAILWAYS = 4,
    EOSMLAYER_PROFILE = 8,
    EOSMLAYER_BORDERS = 16,
    EOSMLAYER_LOCALBORDERS = 32
};

// Content type of a reply, from its MIME type.
enum EContentType {
    ECONTENT_OTHER = 0,
    ECONTENT_TEXT = 1,
    ECONTENT_JPEG = 2,
    ECONTENT_PNG = 3,
    ECONTENT_TIFF = 4
};

// Exact, case-sensitive comparison of the MIME text before its first ";".
EContentType ContentTypeFromMime(const std::string &mime);
// "S=<kind> L=<zoom> X=<column> Y=<row>".
std::string OsmTileText(const SOsmTile &tile);

// The program-wide queue of the tiles the tile placer considers visible, in its order.
std::deque<SOsmTile> &VisibleOsmTileQueue();
