/*
 * Stores map segments in container files and finds them again by arithmetic alone: the high bits
 * of a segment's coordinates choose the file, the low "bits" bits choose its index entry. Adding a
 * segment creates the container if needed, appends the bytes at the file end and then writes the
 * entry that points at them. Reading computes the same path and entry and follows the offset. No
 * search takes place, so a reader has to pass the same type, level and bits as the writer did.
 */
#include "server/CSegmentContainer.h"

#include "server/LittleEndian.h"
#include "server/MapDataFiles.h"
#include "util/CSegment.h"
#include "util/FileUtil.h"

#include <QFile>

#include <cstring>
#include <iostream>
#include <memory>

namespace {

// Has to pass before a shift by bits or a buffer size can be relied on. At the upper limit of 13
// the index takes 8 << 26 = 536870912 bytes, which together with the header still fits an int.
bool bitsValid(int bits)
{
    return bits >= CSegmentContainer::kMinBits && bits <= CSegmentContainer::kMaxBits;
}

long long indexBytes(int bits)
{
    // There are 2^bits rows of 2^bits entries with 8 bytes each, hence the doubled shift: bits 4
    // gives 256 entries and 8 << 8 = 2048 bytes.
    return 8LL << (2 * bits);
}

// Appends the segment's bytes and then points its entry at them; a failed entry write takes
// the bytes back. Returns false when anything could not be written.
bool storeSegment(const std::string &path, int entry, const void *data, long long length)
{
    // The append lands at the present end of the file, so the length before it is the offset of
    // the new segment. Bytes of an earlier version of the segment stay in the file, but its entry
    // stops pointing at them.
    const long long offset = FileLength(path);
    // Offset 0 means "empty" in the index, so a file without content cannot take a segment. The
    // end of the data must fit 32 bits because both entry fields are that wide.
    if (offset <= 0 || length < 0 || offset + length > 0xFFFFFFFFLL)
        return false;
    // Has to be taken before the append, since this is the state RestoreFile goes back to.
    const SFileMark mark = MarkFile(path);
    // Null data skips the append, and the entry then gets the present file end as its offset along
    // with the given length.
    if (data && !AppendToFile(path, data, length))
        return false;
    // The entry comes last: until it is written, a reader still follows the old one and does not
    // meet an offset whose bytes are not there yet.
    if (!CSegmentContainer::WriteIndex(path.c_str(), entry, uint32_t(offset), uint32_t(length))) {
        RestoreFile(mark);
        return false;
    }
    return true;
}

// The container of the segment, created when it does not exist yet.
bool ensureContainer(const std::string &path, int bits, int type, int level, int xs, int ys)
{
    // An existing file is used without reading its header, which relies on the callers keeping to
    // one bits value per folder.
    if (FileExists(path))
        return true;
    // The two header fields called shifts receive block numbers, the same values as in the file
    // name: xs 37 with bits 4 gives 2.
    return CSegmentContainer::CreateSegmentContainer(
               path.c_str(), bits, type, level, xs >> bits, ys >> bits)
        == 1;
}

} // namespace

// Puts each field at a fixed little-endian position, so the file does not depend on the compiler's
// struct layout. Six 32-bit fields from byte 8 on end exactly at byte 32.
void SSegmentContainerHeader::Write(unsigned char out[kSize]) const
{
    // Clearing first gives bytes 5 to 7, which belong to no field, a defined value of 0.
    std::memset(out, 0, kSize);
    std::memcpy(out, mIdent, 4);
    out[4] = mMark;
    PutLE32(out + 8, uint32_t(Version));
    PutLE32(out + 12, uint32_t(Level));
    PutLE32(out + 16, uint32_t(SegType));
    PutLE32(out + 20, uint32_t(Bits));
    PutLE32(out + 24, uint32_t(XsegShift));
    PutLE32(out + 28, uint32_t(YsegShift));
}

// Mirrors Write and must change together with it. The identifier is taken over unchecked;
// PrintInfo compares it before it calls this.
void SSegmentContainerHeader::Read(const unsigned char in[kSize])
{
    std::memcpy(mIdent, in, 4);
    mMark = in[4];
    Version = GetLE32s(in + 8);
    Level = GetLE32s(in + 12);
    SegType = GetLE32s(in + 16);
    Bits = GetLE32s(in + 20);
    XsegShift = GetLE32s(in + 24);
    YsegShift = GetLE32s(in + 28);
}

// Bits must be valid here. The column is in the low bits and the row above it: with bits 4, xs 37
// and ys 19 give 5 and 3, so the entry is 5 | (3 << 4) = 53. The result lies between 0 and 4^bits
// - 1, for negative coordinates too, because the mask cuts off the sign.
int CSegmentContainer::EntryNumber(int bits, int xs, int ys)
{
    const int mask = (1 << bits) - 1;
    return (xs & mask) | ((ys & mask) << bits);
}

std::string CSegmentContainer::ContainerPath(
    const char *folder, int bits, int type, int level, int xs, int ys)
{
    // Type 3, level 7, xs 37, ys 19 and bits 4 give "3_7_2_1.scont". Bits is not part of the name,
    // though it changes the block: xs 5 is in block 2 with bits 1 and in block 1 with bits 2.
    return std::string(folder ? folder : "") + "/" + std::to_string(type) + "_"
        + std::to_string(level) + "_" + std::to_string(xs >> bits) + "_"
        + std::to_string(ys >> bits) + ".scont";
}

int CSegmentContainer::CreateSegmentContainer(
    const char *path, int bits, int segType, int level, int xsegShift, int ysegShift)
{
    std::cout << "CreateSegmentContainer: " << (path ? path : "") << std::endl;
    if (!path || !bitsValid(bits))
        return 0;
    SSegmentContainerHeader header;
    header.Level = level;
    header.SegType = segType;
    header.Bits = bits;
    header.XsegShift = xsegShift;
    header.YsegShift = ysegShift;
    // The zero fill is what makes every entry empty, as offset 0 says so. With bits 4 the new file
    // has 32 + 2048 = 2080 bytes.
    QByteArray bytes(int(SSegmentContainerHeader::kSize + indexBytes(bits)), 0);
    header.Write(reinterpret_cast<unsigned char *>(bytes.data()));
    // A container that could not be written is reported (0), so that the caller does not go
    // on as if it were made.
    if (!ReplaceFileBytes(path, bytes.constData(), bytes.size()))
        return 0;
    return 1;
}

bool CSegmentContainer::WriteIndex(const char *path, int entry, uint32_t offset, uint32_t size)
{
    // A negative entry number would move the position back into the header or before the file.
    if (!path || entry < 0)
        return false;
    QFile file;
    // Opening a QFile for reading and writing can create a missing file, so an empty one is
    // refused as not being a container.
    if (!OpenMapDataFile(file, path, QIODevice::ReadWrite) || file.size() == 0)
        return false;
    std::cout << "WriteIndex: " << entry << " InputFileIndex: " << offset << std::endl;
    // Entry 53 is at 32 + 8 * 53 = 456. The 64-bit factor keeps the product from overflowing an
    // int.
    const qint64 pos = SSegmentContainerHeader::kSize + 8LL * entry;
    // An entry past the index would overwrite segment data.
    if (pos + 8 > file.size() || !file.seek(pos))
        return false;
    unsigned char e[8];
    PutLE32(e, offset);
    PutLE32(e + 4, size);
    // QFile buffers writes; the flush brings a write error to light here, while storeSegment can
    // still take the appended bytes back.
    const bool ok = file.write(reinterpret_cast<const char *>(e), 8) == 8 && file.flush();
    file.close();
    // Asked after the close, so that an error from closing counts as well.
    return ok && file.error() == QFileDevice::NoError;
}

std::string CSegmentContainer::AddSegment(
    const char *inputFile, const char *folder, int bits, int type, int level, int xs, int ys)
{
    std::cout << " CSegmentContainer::AddSegment InputFile:" << (inputFile ? inputFile : "")
              << " Folder:" << (folder ? folder : "") << " type:" << type << " level:" << level
              << " xseg:" << xs << " yseg:" << ys << std::endl;
    if (!bitsValid(bits))
        return std::string();
    const int entry = EntryNumber(bits, xs, ys);
    std::cout << " index=" << entry << " xf=" << (xs >> bits) << " yf=" << (ys >> bits)
              << std::endl;
    const std::string path = ContainerPath(folder, bits, type, level, xs, ys);
    if (!ensureContainer(path, bits, type, level, xs, ys))
        return std::string();
    // The container exists by now, but its entry is left as it was, so a segment stored earlier
    // remains readable.
    if (!inputFile || !FileExists(inputFile))
        return path;
    QFile in;
    if (!OpenMapDataFile(in, inputFile, QIODevice::ReadOnly))
        return path;
    const QByteArray bytes = in.readAll();
    if (!storeSegment(path, entry, bytes.constData(), bytes.size()))
        return std::string();
    return path;
}

std::string CSegmentContainer::AddSegment(
    const char *folder, int bits, const void *data, int length, const CSegment &segment)
{
    std::cout << " CSegmentContainer::AddSegment"
              << " Folder:" << (folder ? folder : "") << " type:" << segment.type
              << " level:" << segment.level << " xseg:" << segment.xs << " yseg:" << segment.ys
              << std::endl;
    // Refusing a negative length here, and not first in storeSegment, avoids leaving a new
    // container behind for a call that stores nothing.
    if (!bitsValid(bits) || length < 0)
        return std::string();
    const int entry = EntryNumber(bits, segment.xs, segment.ys);
    std::cout << " index=" << entry << " xf=" << (segment.xs >> bits)
              << " yf=" << (segment.ys >> bits) << std::endl;
    const std::string path
        = ContainerPath(folder, bits, segment.type, segment.level, segment.xs, segment.ys);
    if (!ensureContainer(path, bits, segment.type, segment.level, segment.xs, segment.ys))
        return std::string();
    if (!storeSegment(path, entry, data, length))
        return std::string();
    return path;
}

bool CSegmentContainer::GetSegmentIndex(
    const std::string &path, int bits, int xs, int ys, uint32_t *offset, uint32_t *size)
{
    *offset = 0;
    *size = 0;
    QFile file;
    if (!OpenMapDataFile(file, path, QIODevice::ReadOnly))
        return false;
    // The result tells whether the file could be opened, so invalid bits still give true, with
    // offset and size 0.
    if (!bitsValid(bits))
        return true;
    unsigned char e[8];
    // Both values are set together after a full 8-byte read; a short file leaves the zeros from
    // above.
    if (file.seek(SSegmentContainerHeader::kSize + 8LL * EntryNumber(bits, xs, ys))
        && file.read(reinterpret_cast<char *>(e), 8) == 8) {
        *offset = GetLE32(e);
        *size = GetLE32(e + 4);
    }
    return true;
}

void CSegmentContainer::GetSegmentIndex(
    const char *path, int bits, int xs, int ys, uint32_t *offset, uint32_t *size)
{
    // The result is dropped, so a file that cannot be opened looks like an empty entry to this
    // caller.
    GetSegmentIndex(std::string(path ? path : ""), bits, xs, ys, offset, size);
}

bool CSegmentContainer::HasSegment(
    const char *folder, int bits, int type, int level, int xs, int ys)
{
    uint32_t offset = 0, size = 0;
    GetSegmentIndex(ContainerPath(folder, bits, type, level, xs, ys), bits, xs, ys, &offset, &size);
    // Decided by the offset, not the size: a segment of length 0 counts as present. Real data
    // cannot start at 0, where the header is.
    return offset != 0;
}

bool CSegmentContainer::HasSegment(const char *folder, int bits, const CSegment &segment)
{
    return HasSegment(folder, bits, segment.type, segment.level, segment.xs, segment.ys);
}

bool CSegmentContainer::GetSegment(
    const char *outputPath, const char *folder, int bits, int type, int level, int xs, int ys)
{
    std::cout << "GetSegment xseg:" << xs << " yseg:" << ys << std::endl;
    if (!outputPath)
        return false;
    // The entry and the data are read through one open file, and the output is not touched until
    // the whole segment is in memory.
    QFile file;
    if (!OpenMapDataFile(
            file, ContainerPath(folder, bits, type, level, xs, ys), QIODevice::ReadOnly)
        || !bitsValid(bits))
        return false;
    unsigned char e[8] = {};
    if (!file.seek(SSegmentContainerHeader::kSize + 8LL * EntryNumber(bits, xs, ys))
        || file.read(reinterpret_cast<char *>(e), 8) != 8)
        return false;
    const uint32_t offset = GetLE32(e);
    const uint32_t size = GetLE32(e + 4);
    std::cout << "InputFileIndex=" << offset << std::endl;
    std::cout << "InputFileSize =" << size << std::endl;
    QByteArray bytes;
    if (offset != 0) {
        // A forged entry must not make us read or allocate past the container.
        if (qint64(offset) + size > file.size() || !file.seek(offset))
            return false;
        bytes = file.read(size);
        if (bytes.size() != qint64(size))
            return false;
    }
    return ReplaceFileBytes(outputPath, bytes.constData(), bytes.size());
}

void CSegmentContainer::PrintInfo(const char *path)
{
    QFile file;
    unsigned char h[SSegmentContainerHeader::kSize] = {};
    if (!path || !OpenMapDataFile(file, path, QIODevice::ReadOnly)
        || file.read(reinterpret_cast<char *>(h), sizeof h) != qint64(sizeof h)
        || std::memcmp(h, "sCON", 4) != 0) {
        std::cout << "***** file is not a segment container: " << (path ? path : "") << std::endl;
        return;
    }
    SSegmentContainerHeader header;
    header.Read(h);
    int files = 0;
    // Bits comes from the file here, so it is checked before it sets a shift and a read size. With
    // invalid bits the header is still printed, with 0 files.
    if (bitsValid(header.Bits)) {
        const int side = 1 << header.Bits;
        // Reading the header left the position at byte 32, where the index starts, so no seek is
        // needed. A cut-off file gives a shorter array, which the loop below checks for.
        const QByteArray index = file.read(indexBytes(header.Bits));
        const auto *e = reinterpret_cast<const unsigned char *>(index.constData());
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const int entry = EntryNumber(header.Bits, x, y);
                if (8LL * entry + 8 > index.size())
                    break;
                const uint32_t offset = GetLE32(e + 8 * entry);
                if (!offset)
                    continue;
                std::cout << "y=" << y << " x=" << x << " index=" << entry << std::endl;
                std::cout << "  File Index:" << offset << std::endl;
                std::cout << "  File Size :" << GetLE32(e + 8 * entry + 4) << std::endl;
                ++files;
            }
    }
    std::cout << "Header Information:" << std::endl;
    // The major number is in the upper 16 bits and the minor in the lower: 0x00010001 prints as
    // 1.1.
    std::cout << "  Version:" << (uint32_t(header.Version) >> 16) << "."
              << (header.Version & 0xFFFF) << std::endl;
    std::cout << "  Bits:" << header.Bits << std::endl;
    std::cout << "  SegType:" << header.SegType << std::endl;
    std::cout << "  XsegShift:" << header.XsegShift << std::endl;
    std::cout << "  YsegShift:" << header.YsegShift << std::endl;
    // These sizes are literals, not measured, so the output is the same on each platform.
    std::cout << "sizeof(uint64_t)=" << 8 << std::endl;
    std::cout << "sizeof(segindex_t)=" << 4 << std::endl;
    std::cout << "sizeof(size_t)  =" << 4 << std::endl;
    std::cout << "sizeof(SSegmentIndex)  =" << 8 << std::endl;
    std::cout << "Files:" << files << std::endl;
}

char *ReadFileHeadBytes(const char *path, int count)
{
    if (!path || count < 0)
        return nullptr;
    QFile file;
    if (!OpenMapDataFile(file, path, QIODevice::ReadOnly))
        return nullptr;
    return ReadTerminatedBytes(file, count);
}
