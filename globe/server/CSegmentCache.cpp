#include "server/CSegmentCache.h"

#include "server/LittleEndian.h"
#include "server/MapDataFiles.h"
#include "util/FileUtil.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const int kInvalidKind = 8;
const int kTrailingZeros = 16;

void putLE64(unsigned char *p, int64_t v)
{
    PutLE32(p, uint32_t(uint64_t(v)));
    PutLE32(p + 4, uint32_t(uint64_t(v) >> 32));
}

int64_t getLE64(const unsigned char *p)
{
    return int64_t(uint64_t(GetLE32(p)) | uint64_t(GetLE32(p + 4)) << 32);
}

// Size of a file in bytes, -1 when it does not exist.
int64_t fileSize(const std::string &path)
{
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return -1;
    std::fseek(f, 0, SEEK_END);
    const int64_t size = int64_t(ftello(f));
    std::fclose(f);
    return size;
}

} // namespace

void SOsmCacheRecord::Write(unsigned char out[kSize]) const
{
    std::memset(out, 0, kSize);
    PutLE32(out, uint32_t(mSegment.xs));
    PutLE32(out + 4, uint32_t(mSegment.ys));
    PutLE32(out + 8, uint32_t(mSegment.level));
    PutLE32(out + 12, uint32_t(mSegment.type));
    putLE64(out + 16, mPosition);
    putLE64(out + 32, mOffset);
    PutLE32(out + 48, uint32_t(mSize));
}

void SOsmCacheRecord::Read(const unsigned char in[kSize])
{
    mSegment = CSegment(GetLE32s(in), GetLE32s(in + 4), GetLE32s(in + 8), GetLE32s(in + 12));
    mPosition = getLE64(in + 16);
    mOffset = getLE64(in + 32);
    mSize = GetLE32s(in + 48);
}

void CSegmentCache::Init(const std::string &folder)
{
    mFolder = folder;
    mIndexPath = folder + kPathSeparator + "osmcache.idx";
    mDataPath = folder + kPathSeparator + "osmcache.dat";
    mIndex.clear();
    if (FILE *f = std::fopen(mIndexPath.c_str(), "rb")) {
        unsigned char bytes[SOsmCacheRecord::kSize];
        while (std::fread(bytes, 1, sizeof bytes, f) == sizeof bytes) {
            SOsmCacheRecord r;
            r.Read(bytes);
            // An invalid record would match every layer of its position (kind 8 is the
            // wildcard of the segment order) and hide the valid records behind it.
            if (r.mSegment.type == kInvalidKind || r.mSize < 0 || r.mOffset < 0)
                continue;
            mIndex.emplace(r.mSegment, r);
        }
        std::fclose(f);
    }
    mInitialised = true;
}

int64_t CSegmentCache::Add(const CSegment &segment, const char *data, int size)
{
    if (!mInitialised || segment.type == kInvalidKind)
        return -1;
    // A tile asked for again while its first answer was on its way comes twice: it is kept
    // once, and the caller reads the stored one.
    if (const auto kept = mIndex.find(segment); kept != mIndex.end())
        return kept->second.mOffset;
    int64_t offset = fileSize(mDataPath);
    bool truncate = false;
    if (offset < 0) {
        offset = 0;
        // Empty tiles write no data file: records that all have size 0 point at nothing
        // lost, and starting anew would forget every tile the server does not have.
        truncate = std::any_of(
            mIndex.begin(), mIndex.end(), [](const auto &entry) { return entry.second.mSize > 0; });
        // Otherwise the records loaded so far point into data that is gone.
        if (truncate)
            mIndex.clear();
    }
    SOsmCacheRecord r;
    r.mSegment = segment;
    r.mOffset = offset;
    r.mSize = data && size > 0 ? size : 0;
    int64_t indexSize = fileSize(mIndexPath);
    // The records are read in steps of their size: part of a record left by a write cut short
    // would shift every record behind it.
    if (!truncate && indexSize > 0 && indexSize % SOsmCacheRecord::kSize) {
        indexSize -= indexSize % SOsmCacheRecord::kSize;
        RestoreFile(SFileMark {mIndexPath, indexSize});
    }
    r.mPosition = truncate || indexSize < 0 ? 0 : indexSize;

    const char *mode = truncate ? "wb" : "ab";
    const SFileMark indexMark = MarkFile(mIndexPath);
    const SFileMark dataMark = MarkFile(mDataPath);
    FILE *index = std::fopen(mIndexPath.c_str(), mode);
    if (!index)
        return -1;
    unsigned char bytes[SOsmCacheRecord::kSize];
    r.Write(bytes);
    const bool written = std::fwrite(bytes, 1, sizeof bytes, index) == sizeof bytes;
    const bool closed = std::fclose(index) == 0;
    if (!written || !closed) {
        if (!truncate)
            RestoreFile(indexMark);
        return -1;
    }
    mIndex.emplace(segment, r);

    if (r.mSize > 0) {
        static const char zeros[kTrailingZeros] = {};
        FILE *dat = std::fopen(mDataPath.c_str(), mode);
        bool ok = dat != nullptr;
        if (dat) {
            ok = std::fwrite(data, 1, size_t(size), dat) == size_t(size);
            ok = std::fwrite(zeros, 1, kTrailingZeros, dat) == size_t(kTrailingZeros) && ok;
            ok = std::fclose(dat) == 0 && ok;
        }
        if (!ok) {
            // The record would point at bytes that are not there, later at the next tile's:
            // both files go back to where they were.
            RestoreFile(SFileMark {mIndexPath, r.mPosition});
            RestoreFile(dataMark);
            mIndex.erase(segment);
            return -1;
        }
    }
    return offset;
}

int64_t CSegmentCache::Find(const CSegment &segment, int *size) const
{
    const auto it = mIndex.find(segment);
    if (it == mIndex.end()) {
        if (size)
            *size = 0;
        return -1;
    }
    if (size)
        *size = it->second.mSize;
    return it->second.mOffset;
}

bool CSegmentCache::MarkInvalid(const CSegment &segment)
{
    const auto it = mIndex.find(segment);
    if (it == mIndex.end())
        return false;
    SOsmCacheRecord r = it->second;
    r.mSegment.type = kInvalidKind;
    if (FILE *f = std::fopen(mIndexPath.c_str(), "r+b")) {
        if (fseeko(f, off_t(r.mPosition), SEEK_SET) == 0) {
            unsigned char bytes[SOsmCacheRecord::kSize];
            r.Write(bytes);
            std::fwrite(bytes, 1, sizeof bytes, f);
        }
        std::fclose(f);
    }
    mIndex.erase(it);
    return true;
}
