// The street-map tile cache: "osmcache.idx" and "osmcache.dat" from the input (split as for
// the other index and data pairs); the index is loaded, every record's tile looked up,
// the first one invalidated and one more tile added.
#include "globe_split.h"
#include "server/CSegmentCache.h"
#include "server/LittleEndian.h"

#include <cstdio>
#include <string>

namespace {

void copyAs(const std::string &from, const std::string &to)
{
    std::rename(from.c_str(), to.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::SIndexAndData files = fuzz::writeIndexAndData(data, size);
    const std::string folder = files.indexPath.substr(0, files.indexPath.rfind('/'));
    copyAs(files.indexPath, folder + "/osmcache.idx");
    copyAs(files.dataPath, folder + "/osmcache.dat");
    CSegmentCache cache;
    cache.Init(folder);
    size_t indexLength = size >= 2 ? (size_t(data[0]) | size_t(data[1]) << 8) : 0;
    if (indexLength > (size >= 2 ? size - 2 : 0))
        indexLength = size >= 2 ? size - 2 : 0;
    for (size_t at = 0; at + 56 <= indexLength && at < 56 * 64; at += 56) {
        const unsigned char *r = data + 2 + at;
        const CSegment key(GetLE32s(r), GetLE32s(r + 4), GetLE32s(r + 8), GetLE32s(r + 12));
        int length = 0;
        cache.Find(key, &length);
        if (at == 0)
            cache.MarkInvalid(key);
    }
    const char tile[20] = "tile bytes";
    cache.Add(CSegment(1, 2, 5, 3), tile, sizeof tile);
    return 0;
}
