/*
 * Deletes the index and data file of the street-map tile cache, ignoring failures of either
 * removal.
 */
#include "server/OsmCacheFiles.h"

#include "app/CPaths.h"

#include <cstdio>
#include <string>

void DeleteOsmCacheFiles(const char *folder)
{
    const std::string base = std::string(folder ? folder : "") + kPathSeparator;
    std::remove((base + "osmcache.idx").c_str());
    std::remove((base + "osmcache.dat").c_str());
}
