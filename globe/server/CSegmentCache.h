// Disk cache of received tiles: two files in the tile cache folder that only grow.
//
// "osmcache.idx": 56-byte little-endian records, no header:
//   0 int32 column, 4 int32 row, 8 int32 zoom, 12 int32 kind (8: record made invalid),
//   16 int64 position of the record in the index file, 24 int32 0, 28 padding,
//   32 int64 offset of the tile bytes in "osmcache.dat", 40 int32 0, 44 padding,
//   48 int32 size of the tile bytes (0: the server has no such tile), 52 padding.
// "osmcache.dat": the bytes of every tile with a size above 0, exactly as received, followed
// by 16 zero bytes, at the record's offset.
//
// Every operation opens and closes the files it needs. Offsets are 64-bit throughout.
#pragma once

#include "util/CSegment.h"

#include <cstdint>
#include <map>
#include <string>

struct SOsmCacheRecord
{
    CSegment mSegment;
    int64_t mPosition = 0;
    int64_t mOffset = 0;
    int32_t mSize = 0;

    static const int kSize = 56;
    void Write(unsigned char out[kSize]) const;
    void Read(const unsigned char in[kSize]);
};

class CSegmentCache
{
public:
    // Sets the paths and loads the index; invalid records are skipped, and of several records
    // for one tile the first wins. Usable afterwards even without files.
    void Init(const std::string &folder);
    bool IsInitialised() const { return mInitialised; }

    // Appends the tile (data may be null for an empty tile) and returns the offset of its
    // bytes in the data file, -1 when not initialised or a file cannot be written. A missing
    // data file starts both files anew, and the loaded index with them, unless every record
    // so far is of an empty tile.
    int64_t Add(const CSegment &segment, const char *data, int size);
    // Offset of the tile's bytes and their size; -1 when the tile is not cached.
    int64_t Find(const CSegment &segment, int *size) const;
    // Marks the record invalid on disk (kind 8) and forgets it; false when not cached.
    bool MarkInvalid(const CSegment &segment);

    const std::string &IndexPath() const { return mIndexPath; }
    const std::string &DataPath() const { return mDataPath; }
    size_t Count() const { return mIndex.size(); }

private:
    std::string mFolder;
    std::string mIndexPath;
    std::string mDataPath;
    std::map<CSegment, SOsmCacheRecord> mIndex;
    bool mInitialised = false;
};
