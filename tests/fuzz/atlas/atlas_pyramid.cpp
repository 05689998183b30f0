// A pyramid from one input: a little-endian 16-bit index length, the index file, then the data
// file. Every reader of the index runs, and a few tiles of every level are decoded.
#include "FuzzSupport.h"
#include "imagelib/CDataRect.h"
#include "imagelib/ImagePyramid.h"
#include "imagelib/PictureLimit.h"

#include <algorithm>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    PictureLimit::setMaxSide(fuzz::kPictureSide);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t indexLength = std::min<size_t>(data[0] | data[1] << 8, size - 2);
    const std::string index = fuzz::inputFile(data + 2, indexLength, ".idx");
    fuzz::inputFile(data + 2 + indexLength, size - 2 - indexLength, ".dat");
    const char *path = index.c_str();

    int32_t a = 0, b = 0, levels = 0;
    IdxReadImageSize(path, &a, &b);
    IdxReadTileSize(path, &a, &b);
    int64_t extent = 0;
    IdxReadDataExtent(path, &extent);
    if (IdxReadLevelCount(path, &levels) != IDX_OK)
        return 0;
    for (int level = -1; level <= std::min(levels, 8); ++level) {
        int32_t columns = 0, rows = 0;
        if (IdxReadLevelGrid(path, level, &columns, &rows) != IDX_OK)
            columns = rows = 1;
        const int probes[][2]
            = {{0, 0}, {columns - 1, rows - 1}, {columns / 2, rows / 2}, {columns, 0}, {-1, 0}};
        for (const auto &probe : probes) {
            CDataRect tile;
            if (IdxReadTile(path, &tile, probe[0], probe[1], level) == IDX_OK)
                fuzz::touch(tile.data, tile.ByteCount());
            delete[] tile.data;
            delete[] tile.palette;
        }
    }
    return 0;
}
