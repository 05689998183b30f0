// The engine's map file lists: the map entries of a received "kmz-" file list, the cache of
// received map files, and the server and cache names of a document's files.
#pragma once

#include "server/CFileCache.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// One map of a map file list.
struct SMapListEntry
{
    std::string mName; // Latin-1
    std::string mLegend;
    std::vector<std::string> mFiles;
    int32_t mMapId = 0; // page in bits 16-27, map in bits 8-15, sub-map number in bits 0-7
    double mRegion[4] = {0, 0, 0, 0};
    int32_t mBlockOffset = 0; // byte position of the entry's NAME line
    int32_t mBlockLength = 0; // bytes up to the next NAME line
    double mParams[3] = {1.0, 0, 0};
    float mLegendAspect = -1.0f;
    int32_t mFlags = 0; // bit 0: "SHOWTOWNS"
    int32_t mAtlasNumber = 0;
    double mCorrection[2] = {0, 0};
};

// Server file and cache file of one file of a document.
using SDownloadFilePair = std::pair<std::string, std::string>;

class CVeltmarMaps
{
public:
    // Opens the map cache on its index ("mapcache.idx" in the user maps folder).
    void InitCache(const char *indexPath);
    // Replaces the map entries by those of the file list; a missing file leaves none.
    void ParseFilelist(const char *path);
    // One (server file, cache file) pair per file name of the document; returns the number of
    // file names. Names that are not plain file names get no pair. The folder is not used.
    int CreateDownloadFilelist(
        const SMapListEntry &document, std::vector<SDownloadFilePair> *out, const char *folder);
    // Server file "kmz-" atlas "/" document "/" file, cache file document "/" file, for the
    // atlas number and document name of the last request. False, and an empty pair, when the
    // document or file name is not a plain file name. The folder is not used.
    bool GetFilePaths(SDownloadFilePair *out, const char *folder, const std::string &fileName);

    std::vector<std::unique_ptr<SMapListEntry>> mMaps;
    CFileCache mMapCache;
    int32_t mAtlasNumber = 0;
    std::string mDocumentName;
};

std::string Utf8ToLatin1(const std::string &text);
int32_t MapIdFromName(const std::string &name);
int32_t AtlasFromName(const std::string &name);
int32_t PackMapId(int page, int map, int number);
// The atlas group: thirteen consecutive atlas numbers G to G + 12 that share the files of G.
// G belongs to the deployment; the setter exists for it and for tests.
int32_t AtlasGroupFirst();
void SetAtlasGroupFirst(int32_t first);
bool IsAtlasGroup(int32_t number);
bool IsAtlasGroupMember(int32_t number);
