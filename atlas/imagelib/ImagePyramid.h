// The tiled image pyramid of a map: an index file (".idx": header, level table, tile table)
// and its data file (".dat": the encoded tiles). Tiles are 256 x 256 pixels, level 0 the most
// detailed. All readers treat both files as untrusted and check every size against them.
#pragma once

#include <cstdint>
#include <vector>

class CDataRect;
class CGraflib;

struct IdxTileRecord
{
    int32_t offset = 0;
    int32_t length = 0;
};

struct IdxLevelRecord
{
    int32_t firstTile = 0;
    int32_t columns = 0;
    int32_t rows = 0;
};

enum IdxTileType { IDX_TYPE_JPEG = 1, IDX_TYPE_TGA32 = 2, IDX_TYPE_IPIC = 3, IDX_TYPE_WEBP = 4 };

// Results of the readers.
enum IdxResult {
    IDX_OK = 0,
    IDX_CANNOT_OPEN = 1,
    IDX_OUTSIDE_GRID = 2,
    IDX_UNKNOWN_TAG = 3,
    IDX_DAMAGED = 4 // index or tile data inconsistent with the files, or a tile not decodable
};

constexpr int IDX_HEADER_SIZE = 96;
constexpr int IDX_TILE_SIZE = 256;

// Writes a complete index; the level records' first tiles are filled in as running sums.
void IdxWriteIndex(const char *indexPath, const std::vector<IdxTileRecord> &tiles,
    std::vector<IdxLevelRecord> &levels, int type, int32_t width, int32_t height,
    int32_t secondWidth, int32_t secondHeight);

int32_t IdxReadLevelCount(const char *indexPath, int32_t *count);
int32_t IdxReadImageSize(const char *indexPath, int32_t *width, int32_t *height);
int32_t IdxReadTileSize(const char *indexPath, int32_t *width, int32_t *height);
int32_t IdxReadLevelGrid(const char *indexPath, int level, int32_t *columns, int32_t *rows);
// How long the data file must be for every tile the index names: the farthest tile's end.
int32_t IdxReadDataExtent(const char *indexPath, int64_t *extent);
// Decodes tile (x, y) of a level into out; the caller owns out's block.
int32_t IdxReadTile(const char *indexPath, CDataRect *out, int x, int y, int level);

// Hands one 256 x 256 RGBA tile of source to the writer's row interface; the part outside the
// source is transparent black. The caller opens and closes the writer.
void WriteTile(CGraflib *writer, const CDataRect &source, int column, int row);
