/*
 * Stores files back to back in one data file and finds them through fixed-size index records,
 * mirrored in a vector whose positions are the entry numbers. Init comes first, since it sets both
 * paths and loads the records. Adding extends the data file, then the index, then the vector.
 * Reading opens the data file afresh for the call; the raw, TGA and profile readers check the
 * range against the file's length first, because offsets and sizes come from disk.
 */
#include "server/CFileCache.h"

#include "server/LittleEndian.h"
#include "server/MapDataFiles.h"
#include "util/CDataRect.h"
#include "util/CException.h"
#include "util/CGraflib.h"
#include "util/CGraflibTga.h"
#include "util/CGraphicsJpeg.h"
#include "util/LogValue.h"
#include "util/TraceHooks.h"

#include <QFile>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace {

const unsigned int kTraceCache = 0x4000;

void encodeEntry(const SCacheFileEntry &e, unsigned char out[CFileCache::kEntrySize])
{
    // The fields go to fixed places, 4 + 4 + 256 = 264 bytes, so the disk format does not depend
    // on how the struct lies in memory.
    std::memset(out, 0, CFileCache::kEntrySize);
    PutLE32(out, uint32_t(e.mOffset));
    PutLE32(out + 4, uint32_t(e.mSize));
    std::memcpy(out + 8, e.mName, sizeof e.mName);
}

} // namespace

CFileCache::CFileCache() = default;

CFileCache::~CFileCache() = default;

void CFileCache::RequireInit() const
{
    if (!mInitialised)
        throw CException {3, "CFileCache::AddFile"};
}

int CFileCache::Init(const char *indexPath)
{
    mIndexPath = indexPath ? indexPath : "";
    mDataPath = DataFilePathOfIndex(mIndexPath);
    // Init may be called again for another index; entries left over would shift the new entry
    // numbers.
    mEntries.clear();
    QFile index;
    // An index that cannot be opened is no failure: the cache starts empty and the first AddFile
    // creates the file.
    if (OpenMapDataFile(index, mIndexPath, QIODevice::ReadOnly)) {
        // The division drops a partial record at the end: 600 bytes give 2 records and leave 72
        // bytes, which AddFile cuts off before it appends.
        const qint64 n = index.size() / kEntrySize;
        unsigned char record[kEntrySize];
        for (qint64 i = 0; i < n; ++i) {
            if (index.read(reinterpret_cast<char *>(record), kEntrySize) != kEntrySize)
                break;
            auto entry = std::make_unique<SCacheFileEntry>();
            entry->mOffset = GetLE32s(record);
            entry->mSize = GetLE32s(record + 4);
            std::memcpy(entry->mName, record + 8, sizeof entry->mName);
            // A record from disk need not hold its terminating zero.
            entry->mName[sizeof entry->mName - 1] = 0;
            mEntries.push_back(std::move(entry));
        }
    }
    LogValue("CFileCache::Init ok: ", mIndexPath, kTraceCache);
    LogValue("            Cache-Elements:", int(mEntries.size()), kTraceCache);
    mInitialised = true;
    return 1;
}

const SCacheFileEntry *CFileCache::GetEntry(int index) const
{
    return ValidIndex(index) ? mEntries[size_t(index)].get() : nullptr;
}

int CFileCache::FindFile(const char *name) const
{
    RequireInit();
    if (!name)
        return -1;
    // The first match wins, so adding a name again does not change which entry is found.
    for (size_t i = 0; i < mEntries.size(); ++i)
        if (std::strcmp(mEntries[i]->mName, name) == 0)
            return int(i);
    return -1;
}

char *CFileCache::GetFile(int index, int *size) const
{
    *size = -1;
    LogValue("CFileCache::GetFile Index=", index, kTraceCache);
    RequireInit();
    if (!ValidIndex(index))
        return nullptr;
    const SCacheFileEntry &e = *mEntries[size_t(index)];
    LogValue("Filename=", e.mName, kTraceCache);
    QFile data;
    if (e.mOffset < 0 || e.mSize < 0 || !OpenMapDataFile(data, mDataPath, QIODevice::ReadOnly))
        return nullptr;
    // The index is outside input too: an entry must lie inside the data file.
    if (qint64(e.mOffset) + e.mSize > data.size() || !data.seek(e.mOffset))
        return nullptr;
    // size leaves its -1 only once the bytes are read, so a null result never comes with a usable
    // length.
    char *buffer = ReadTerminatedBytes(data, e.mSize);
    if (buffer)
        *size = e.mSize;
    return buffer;
}

int CFileCache::AddFile(const char *name, const void *data, int length)
{
    LogValue("CFileCache::AddFile File=", name, kTraceCache);
    LogValue(" Size=", length, kTraceCache);
    RequireInit();
    // An empty file is allowed, even with null data. The name limit leaves one of the 256 bytes
    // for the terminating zero.
    if (!name || std::strlen(name) > size_t(kMaxNameLength) || length < 0 || (length && !data))
        return -1;
    const long long offset = FileLength(mDataPath);
    // Offsets are stored in 32 signed bits, so the sum is tested in 64: a data file of 2147483000
    // bytes takes at most 647 more.
    if (offset < 0 || offset + length > INT_MAX)
        return -1;

    // Entry and record are complete before either file is touched, so running out of memory here
    // leaves both unchanged.
    auto entry = std::make_unique<SCacheFileEntry>();
    entry->mOffset = int32_t(offset);
    entry->mSize = length;
    // strncpy fills the rest of the name with zeros, and the last byte keeps the zero it was
    // initialised with.
    std::strncpy(entry->mName, name, sizeof entry->mName - 1);
    unsigned char record[kEntrySize];
    encodeEntry(*entry, record);

    // A partial record left by an earlier crash would shift every record behind it.
    const long long indexLength = FileLength(mIndexPath);
    if (indexLength < 0)
        return -1;
    // A hand-made mark serves to truncate: an index of 600 bytes is cut to 528, so the new record
    // starts at a multiple of 264.
    if (indexLength % kEntrySize)
        RestoreFile(SFileMark {mIndexPath, indexLength - indexLength % kEntrySize});

    // Data first, then the record that points at it; a failed record takes the data back.
    const SFileMark dataMark = MarkFile(mDataPath);
    if (!AppendToFile(mDataPath, data, length))
        return -1;
    if (!AppendToFile(mIndexPath, record, kEntrySize)) {
        RestoreFile(dataMark);
        return -1;
    }
    // The vector grows only after both files have, so a failed add leaves the entry numbers as
    // they were.
    mEntries.push_back(std::move(entry));
    return int(mEntries.size()) - 1;
}

int CFileCache::AddFileFromDisk(const char *path)
{
    RequireInit();
    if (!path)
        return -1;
    QFile file;
    // The size is tested before readAll, so a file too large for an int length is never loaded.
    if (!OpenMapDataFile(file, path, QIODevice::ReadOnly) || file.size() > INT_MAX)
        return -1;
    const QByteArray bytes = file.readAll();
    // The whole path becomes the entry's name, so FindFile needs the same path, and one over 255
    // bytes is refused.
    return AddFile(path, bytes.constData(), bytes.size());
}

void CFileCache::GetFileRange(int index, SFileRange *range) const
{
    RequireInit();
    if (!range || !ValidIndex(index))
        return;
    range->mFilePosition = mEntries[size_t(index)]->mOffset;
    range->mFileSize = mEntries[size_t(index)]->mSize;
}

char *CFileCache::ReadFileHead(int index, int maximum) const
{
    RequireInit();
    if (!ValidIndex(index) || maximum < 0)
        return nullptr;
    const SCacheFileEntry &e = *mEntries[size_t(index)];
    QFile data;
    // The sum is taken in 64 bits, since two large int32 values from the index could overflow an
    // int and pass the test. The whole entry must fit, even if only its head is wanted.
    if (e.mOffset < 0 || e.mSize < 0 || !OpenMapDataFile(data, mDataPath, QIODevice::ReadOnly)
        || qint64(e.mOffset) + e.mSize > data.size() || !data.seek(e.mOffset))
        return nullptr;
    return ReadTerminatedBytes(data, std::min(e.mSize, maximum));
}

int CFileCache::GetJpegFile(CDataRect *image, int index) const
{
    RequireInit();
    if (!ValidIndex(index))
        return 0;
    // The result is not passed on: 1 means only that the entry number was valid.
    GetJpegFileIndex(image, mEntries[size_t(index)]->mOffset, mEntries[size_t(index)]->mSize);
    return 1;
}

int CFileCache::GetJpegFileIndex(CDataRect *image, int offset, int size) const
{
    RequireInit();
    if (offset < 0)
        return 0;
    CGraphicsJpeg jpeg;
    jpeg.offset = offset;
    jpeg.size = size;
    int w = 0, h = 0, c = 0;
    unsigned char *pixels = jpeg.ReadJpegFile(mDataPath.c_str(), w, h, c);
    // The image takes over the pixel array; without an image it is freed here. When decoding
    // yields no pixels the image stays untouched and the result is still 1.
    if (image && pixels) {
        image->mData = pixels;
        image->mWidth = w;
        image->mHeight = h;
        image->mBits = 8 * c;
    } else {
        delete[] pixels;
    }
    return 1;
}

bool CFileCache::GetTgaFileIndex(CDataRect *image, const SFileRange *range) const
{
    RequireInit();
    // False is kept for a range outside the data file, so missing arguments and a picture that
    // cannot be read both end in true.
    if (!image || !range)
        return true;
    CGraflibTga tga;
    SFileRange r;
    r.mFilePosition = range->mFilePosition;
    r.mFileSize = range->mFileSize;
    // The entry comes from the index on disk: it must lie inside the data file.
    if (!RangeInsideDataFile(*range))
        return false;
    // The reader opens the data file by the bytes of its path.
    if (tga.Read(mDataPath.c_str(), &r))
        image->Assign(tga);
    else
        tga.FreePixels();
    return true;
}

bool CFileCache::RangeInsideDataFile(const SFileRange &range) const
{
    // A missing data file counts as length 0 and so admits only an empty range at 0; a folder
    // gives -1 and admits none.
    const long long length = FileLength(mDataPath);
    return range.mFilePosition >= 0 && range.mFileSize >= 0 && length >= 0
        && static_cast<long long>(range.mFilePosition) + range.mFileSize <= length;
}

bool CFileCache::GetProfileFileIndex(CDataRect *image, const SFileRange *range) const
{
    RequireInit();
    if (!image || !range)
        return false;
    QFile data;
    if (!OpenMapDataFile(data, mDataPath, QIODevice::ReadOnly))
        return false;
    unsigned char h[12];
    if (range->mFilePosition < 0 || range->mFileSize < 12
        || qint64(range->mFilePosition) + range->mFileSize > data.size()
        || !data.seek(range->mFilePosition) || data.read(reinterpret_cast<char *>(h), 12) != 12)
        return false;
    const int width = GetLE32s(h);
    const int height = GetLE32s(h + 4);
    // Both numbers come straight from the file, so they are checked before they determine the size
    // of an allocation.
    if (!CGraflib::SizeAcceptable(width, height, 16))
        return false;
    // Two bytes per sample: 100 x 50 needs 10000 bytes, 10012 with the header. A range of 10020
    // only logs the warning, one of 10000 is refused.
    const qint64 bytes = 2 * qint64(width) * height;
    if (bytes + 12 != range->mFileSize) {
        LogValue("***** Warning: TotalSize=", bytes + 12, kTraceCache);
        LogValue(" mFileSize=", range->mFileSize, kTraceCache);
    }
    // A header that asks for more samples than its range holds is not read past the range.
    if (bytes + 12 > range->mFileSize)
        return false;
    // nothrow turns a failed allocation into false, and the smart pointer frees the array if the
    // read falls short.
    std::unique_ptr<unsigned char[]> samples(new (std::nothrow) unsigned char[size_t(bytes)]);
    if (!samples)
        return false;
    if (data.read(reinterpret_cast<char *>(samples.get()), bytes) != bytes)
        return false;
    LE16SamplesToHost(samples.get(), size_t(bytes));
    // The image is first changed here, after the last check, and now owns the array.
    image->mData = samples.release();
    image->mWidth = width;
    image->mHeight = height;
    image->mBits = 16;
    return true;
}
