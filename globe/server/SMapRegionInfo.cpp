/*
 * Keeps one shared region list; clearing it invalidates addresses handed out.
 */
#include "server/SMapRegionInfo.h"

namespace {
std::deque<SMapRegionInfo> sMapInfoVec;
} // namespace

std::deque<SMapRegionInfo> &MapInfoVec()
{
    return sMapInfoVec;
}

void ClearMapRegions()
{
    sMapInfoVec.clear();
}
