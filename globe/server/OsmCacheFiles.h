// Files of the street-map tile cache.
#pragma once

// Deletes "osmcache.idx" and "osmcache.dat" in the folder; errors are ignored.
void DeleteOsmCacheFiles(const char *folder);
