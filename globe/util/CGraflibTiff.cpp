#include "util/CGraflibTiff.h"

#include "util/CFileIO.h"

#include <cstring>
#include <new>
#include <tiffio.h>

namespace {

tmsize_t memReadProc(thandle_t h, void *buf, tmsize_t count)
{
    return tmsize_t(CGraflibTiff::MemRead(*static_cast<CGraflibTiff::SMemSource *>(h), buf, count));
}

tmsize_t memWriteProc(thandle_t, void *, tmsize_t)
{
    return 0;
}

toff_t memSeekProc(thandle_t h, toff_t off, int whence)
{
    return toff_t(
        CGraflibTiff::MemSeek(*static_cast<CGraflibTiff::SMemSource *>(h), int64_t(off), whence));
}

int memCloseProc(thandle_t)
{
    return 0;
}

toff_t memSizeProc(thandle_t h)
{
    return toff_t(static_cast<CGraflibTiff::SMemSource *>(h)->size);
}

} // namespace

CGraflibTiff::~CGraflibTiff()
{
    if (mTiff)
        TIFFClose(mTiff);
    if (mLineBuffer)
        _TIFFfree(mLineBuffer);
    FreeMemSource();
}

void CGraflibTiff::FreeMemSource()
{
    if (!mMemSource)
        return;
    delete[] mMemSource->start;
    delete mMemSource;
    mMemSource = nullptr;
}

int64_t CGraflibTiff::MemRead(SMemSource &s, void *buffer, int64_t count)
{
    if (count <= 0 || s.pos < s.start || s.pos >= s.end)
        return 0;
    const int64_t left = s.end - s.pos;
    const int64_t n = count < left ? count : left;
    std::memcpy(buffer, s.pos, size_t(n));
    s.pos += n;
    return n;
}

int64_t CGraflibTiff::MemSeek(SMemSource &s, int64_t offset, int whence)
{
    // libtiff passes offsets as unsigned; a position outside the range is refused and the
    // current one kept, so that later reads never leave the buffer.
    int64_t base;
    switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = s.pos - s.start; break;
    case SEEK_END: base = s.size; break;
    default: return s.pos - s.start;
    }
    const int64_t target = base + offset;
    if (target < 0 || target > s.size)
        return s.pos - s.start;
    s.pos = s.start + target;
    return target;
}

tiff *CGraflibTiff::GetTiffFromCache(const char *path, int offset, int size)
{
    FreeMemSource();
    // A range past the file's end or a short read would hand the decoder a half-filled buffer.
    if (!path || offset < 0 || size < 8)
        return nullptr;
    CFileIO file;
    if (!file.OpenFileRead(path, std::ios_base::binary))
        return nullptr;
    file.SeekRead(0, CFileIO::SEEK_FROM_END);
    if (static_cast<long long>(offset) + size > file.GetReadPos()
        || !file.SetReadPos(unsigned(offset)))
        return nullptr;
    mMemSource = new SMemSource;
    mMemSource->start = new unsigned char[size_t(size)];
    mMemSource->size = size;
    mMemSource->pos = mMemSource->start;
    mMemSource->end = mMemSource->start + size;
    file.ReadBytes(mMemSource->start, size);
    if (file.GetReadPos() != offset + size || mMemSource->start[0] != 'I'
        || mMemSource->start[1] != 'I') {
        FreeMemSource();
        return nullptr;
    }
    // "m": no mapping procs are given; the byte order flag only matters for new files.
    tiff *t = TIFFClientOpen(path, "rm", mMemSource, memReadProc, memWriteProc, memSeekProc,
        memCloseProc, memSizeProc, nullptr, nullptr);
    if (!t)
        FreeMemSource();
    return t;
}

bool CGraflibTiff::OpenReadLine(const char *path)
{
    if (mTiff)
        CloseReadLine();
    // Silenced before the open as well: warnings about odd tags in cached tiles are noise.
    TIFFSetWarningHandler(nullptr);
    mTiff = mFromRange ? GetTiffFromCache(path, mFilePos, mRangeSize)
                       : (path ? TIFFOpen(path, "r") : nullptr);
    if (!mTiff)
        return false;
    uint32_t width = 0, height = 0;
    uint16_t bits = 1, compression = 1, samples = 1, photometric = 0, planar = 1;
    TIFFGetField(mTiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(mTiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(mTiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(mTiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(mTiff, TIFFTAG_FILLORDER, &mFillOrder);
    TIFFGetFieldDefaulted(mTiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(mTiff, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(mTiff, TIFFTAG_PLANARCONFIG, &planar);
    mWidth = int(width);
    mHeight = int(height);
    // Both are 16-bit fields: their product may pass an int; no pixel has more than 64 bits.
    const long long pixelBits = (long long)bits * (long long)samples;
    mBits = pixelBits > 64 ? 0 : int(pixelBits);
    mScanlineSize = int(TIFFScanlineSize(mTiff));
    // A scan line must be exactly one row of the buffer, or the row copies would leave it.
    if (!SizeAcceptable(width, height, mBits) || planar != PLANARCONFIG_CONTIG || mScanlineSize <= 0
        || size_t(mScanlineSize) != LineBytes()) {
        CloseReadLine();
        return false;
    }
    mLineBuffer = static_cast<unsigned char *>(_TIFFmalloc(mScanlineSize));
    mLine = 0;
    mReadError = 0;
    return mLineBuffer != nullptr;
}

bool CGraflibTiff::ReadLine(unsigned char *line)
{
    if (!mTiff || !mLineBuffer || mLine >= mHeight
        || TIFFReadScanline(mTiff, mLineBuffer, uint32_t(mLine++), 0) == -1) {
        mReadError = 1;
        return false;
    }
    std::memcpy(line, mLineBuffer, size_t(mScanlineSize));
    return true;
}

void CGraflibTiff::CloseReadLine()
{
    if (mLineBuffer)
        _TIFFfree(mLineBuffer);
    mLineBuffer = nullptr;
    if (mTiff)
        TIFFClose(mTiff);
    mTiff = nullptr;
    FreeMemSource();
}

bool CGraflibTiff::Read(const char *path, SFileRange *range)
{
    // The range belongs to this read alone: a later read of a whole file must not reuse it.
    mFromRange = range != nullptr;
    if (range) {
        mFilePos = range->mFilePosition;
        mRangeSize = range->mFileSize;
    }
    const bool opened = OpenReadLine(path);
    mFromRange = false;
    if (!opened)
        return false;
    // Rows of whole bytes are laid out as the buffer expects; rows with a partial last byte
    // keep that byte, so no row copy can pass the end.
    const size_t row = LineBytes();
    unsigned char *data = new (std::nothrow) unsigned char[row * size_t(mHeight)];
    if (!data) {
        CloseReadLine();
        return false;
    }
    bool ok = true;
    for (int y = 0; y < mHeight && ok; ++y)
        ok = ReadLine(data + row * y);
    CloseReadLine();
    // A damaged file leaves no half-read picture behind.
    if (!ok) {
        delete[] data;
        return false;
    }
    mData = data;
    return true;
}

bool CGraflibTiff::OpenForWriting(const char *path)
{
    if (!path || mWidth <= 0 || mHeight <= 0)
        return false;
    mTiff = TIFFOpen(path, "w");
    if (!mTiff)
        return false;
    TIFFSetField(mTiff, TIFFTAG_IMAGEWIDTH, uint32_t(mWidth));
    TIFFSetField(mTiff, TIFFTAG_IMAGELENGTH, uint32_t(mHeight));
    switch (mBits) {
    case 1:
    case 8:
    case 16:
        TIFFSetField(mTiff, TIFFTAG_BITSPERSAMPLE, uint16_t(mBits));
        TIFFSetField(mTiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
        TIFFSetField(mTiff, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_MINISBLACK));
        break;
    case 24:
    case 32:
        TIFFSetField(mTiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
        TIFFSetField(mTiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(mBits / 8));
        TIFFSetField(mTiff, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
        if (mBits == 32) {
            // The fourth sample is our alpha; without saying so readers warn and guess.
            const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
            TIFFSetField(mTiff, TIFFTAG_EXTRASAMPLES, uint16_t(1), &extra);
        }
        break;
    default: break;
    }
    TIFFSetField(mTiff, TIFFTAG_ROWSPERSTRIP, uint32_t(1));
    TIFFSetField(mTiff, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
    TIFFSetField(mTiff, TIFFTAG_ORIENTATION, uint16_t(ORIENTATION_TOPLEFT));
    TIFFSetField(mTiff, TIFFTAG_FILLORDER, uint16_t(FILLORDER_LSB2MSB));
    TIFFSetField(mTiff, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(mTiff, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH));
    mLine = 0;
    return true;
}

int CGraflibTiff::Write(const char *path, CFileIO *)
{
    // A depth without tags would give a file no reader opens; nothing to write is a failure.
    if (!mData || (mBits != 1 && mBits != 8 && mBits != 16 && mBits != 24 && mBits != 32))
        return 0;
    if (!OpenForWriting(path))
        return 0;
    const size_t row = LineBytes();
    bool ok = true;
    for (int y = 0; y < mHeight && ok; ++y)
        ok = TIFFWriteScanline(mTiff, mData + row * y, uint32_t(y), 0) == 1;
    TIFFClose(mTiff);
    mTiff = nullptr;
    // A failed row leaves a truncated file: remove it and report the failure.
    if (!ok)
        std::remove(path);
    return ok ? 1 : 0;
}

bool CGraflibTiff::OpenWriteLine(const char *path)
{
    if (mTiff)
        return false;
    return OpenForWriting(path);
}

bool CGraflibTiff::WriteLine(const unsigned char *line)
{
    return mTiff && line
        && TIFFWriteScanline(mTiff, const_cast<unsigned char *>(line), uint32_t(mLine++), 0) == 1;
}

void CGraflibTiff::CloseWriteLine()
{
    if (mTiff)
        TIFFClose(mTiff);
    mTiff = nullptr;
}

int CGraflibTiff::ReadTag(const char *path, int tag)
{
    TIFFSetWarningHandler(nullptr);
    TIFF *t = path ? TIFFOpen(path, "r") : nullptr;
    if (!t)
        return 0;
    int value = 0;
    if (tag == TIFFTAG_BITSPERSAMPLE) {
        uint16_t bits = 0;
        if (TIFFGetField(t, TIFFTAG_BITSPERSAMPLE, &bits))
            value = bits;
    }
    TIFFClose(t);
    return value;
}
