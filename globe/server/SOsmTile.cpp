/*
 * Classifies reply types, formats tile ids as text and owns the shared queue of visible tiles.
 */
#include "server/SOsmTile.h"

#include <string>

EContentType ContentTypeFromMime(const std::string &mime)
{
    // Parameters are cut off, so "image/png; q=1" compares as "image/png". Without a ";" find
    // returns npos and the whole text is kept.
    const std::string type = mime.substr(0, mime.find(';'));
    if (type == "text/plain")
        return ECONTENT_TEXT;
    if (type == "image/jpeg" || type == "image/jpg")
        return ECONTENT_JPEG;
    if (type == "image/png")
        return ECONTENT_PNG;
    if (type == "image/tif" || type == "image/tiff" || type == "application/3dzedore")
        return ECONTENT_TIFF;
    return ECONTENT_OTHER;
}

std::string OsmTileText(const SOsmTile &tile)
{
    return "S=" + std::to_string(tile.mKind) + " L=" + std::to_string(tile.mZoom)
        + " X=" + std::to_string(tile.mX) + " Y=" + std::to_string(tile.mY);
}

std::deque<SOsmTile> &VisibleOsmTileQueue()
{
    static std::deque<SOsmTile> queue;
    return queue;
}
