#include "server/SOsmTile.h"

std::deque<SOsmTile> &VisibleOsmTileQueue()
{
    static std::deque<SOsmTile> queue;
    return queue;
}
