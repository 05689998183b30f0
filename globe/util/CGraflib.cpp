/*
 * Holds the format-independent half of the image classes: limits to check before a picture is
 * decoded, and operations on the pixel buffer. The limit checks are static, and the maximum side
 * they use is one atomic number that may change at run time. The buffer operations treat rows as
 * packed without padding. Those that change the size or depth build a new block, free the old one
 * and store the new one, so a pointer taken from mData earlier is no longer valid.
 */
#include "util/CGraflib.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sys/stat.h>
#include <vector>

void PrintGraflibError(EGraflibError kind, const char *file)
{
    const char *text = kind == OPENREAD ? "OPENREAD ERROR"
        : kind == OPENWRITE             ? "OPENWRITE ERROR"
                                        : "UNKNOWN ERROR";
    std::cout << text << " File=" << (file ? file : "") << "\n" << std::flush;
}

namespace {

// Relaxed access is enough: the number stands alone and publishes no other data.
std::atomic<int> gMaxPictureSide {CGraflib::kDefaultMaxPictureSide};
// Two-bit codes for a 258-byte match: deflate's best case.
const unsigned long long kDeflateMaxRatio = 1032;

} // namespace

int CGraflib::MaxPictureSide()
{
    return gMaxPictureSide.load(std::memory_order_relaxed);
}

void CGraflib::SetMaxPictureSide(int side)
{
    // Zero or a negative side restores the default instead of refusing every picture.
    gMaxPictureSide.store(side > 0 ? side : kDefaultMaxPictureSide, std::memory_order_relaxed);
}

bool CGraflib::SizeAcceptable(long long width, long long height, int bits)
{
    if (width <= 0 || height <= 0 || bits <= 0 || bits > 64)
        return false;
    const long long side = MaxPictureSide();
    if (width > side || height > side)
        return false;
    // Rows round up to whole bytes: 10 pixels of 1 bit take 2. At the default side, 16384 x 16384
    // with 32 bits gives exactly 2^30 bytes and passes; 64 bits doubles that and fails.
    const long long rowBytes = (width * bits + 7) / 8;
    return rowBytes * height <= static_cast<long long>(kMaxImageBytes);
}

bool CGraflib::JpegDataSuffices(unsigned long long blocks, unsigned long long bytes)
{
    return blocks <= bytes * 8;
}

bool CGraflib::PngDataSuffices(unsigned long long rawBytes, unsigned long long bytes)
{
    // At 2 bits a match, one byte holds four matches: 4 x 258 = 1032.
    return rawBytes <= bytes * kDeflateMaxRatio;
}

long long CGraflib::BytesLeft(FILE *file)
{
    struct stat info;
    const long here = ftell(file);
    if (here < 0 || fstat(fileno(file), &info) != 0)
        return -1;
    // A position beyond the end counts as nothing left, so -1 stays reserved for a failed query.
    return info.st_size > here ? static_cast<long long>(info.st_size - here) : 0;
}

// The division rounds down over the whole picture, so the result is a floor: 10 x 10 at 1 bit
// gives 12 + 10 = 22, while real rows of 2 bytes plus the filter byte take 30.
unsigned long long CGraflib::PngRawBytes(
    unsigned long long width, unsigned long long height, int pixelBits)
{
    // Every row carries a filter byte (an interlaced picture has at least as many pass rows).
    return width * height * static_cast<unsigned long long>(pixelBits > 0 ? pixelBits : 1) / 8
        + height;
}

bool CGraflib::PictureFitsData(
    long long width, long long height, unsigned long long bytes, bool png)
{
    if (width <= 0 || height <= 0)
        return false;
    const auto w = static_cast<unsigned long long>(width);
    const auto h = static_cast<unsigned long long>(height);
    if (png)
        return PngDataSuffices(PngRawBytes(w, h, 1), bytes);
    return JpegDataSuffices(((w + 7) / 8) * ((h + 7) / 8), bytes);
}

size_t CGraflib::LineBytes() const
{
    if (mWidth <= 0 || mBits <= 0)
        return 0;
    return (size_t(mWidth) * size_t(mBits) + 7) / 8;
}

void CGraflib::MirrorHorizontal()
{
    if (!mData || (mBits != 8 && mBits != 16 && mBits != 24 && mBits != 32))
        return;
    const size_t bpp = size_t(mBits / 8);
    unsigned char tmp[4];
    for (int y = 0; y < mHeight; ++y) {
        unsigned char *row = mData + size_t(y) * mWidth * bpp;
        // Stopping at half the width swaps each pair once; the middle pixel of an odd width stays
        // put.
        for (int x = 0; x < mWidth / 2; ++x) {
            unsigned char *a = row + size_t(x) * bpp;
            unsigned char *b = row + size_t(mWidth - 1 - x) * bpp;
            std::memcpy(tmp, a, bpp);
            std::memcpy(a, b, bpp);
            std::memcpy(b, tmp, bpp);
        }
    }
}

void CGraflib::SwapWordBytes(unsigned char *buffer, size_t words)
{
    for (size_t i = 0; i < words; ++i)
        std::swap(buffer[2 * i], buffer[2 * i + 1]);
}

void CGraflib::SwapWords()
{
    if (mBits != 16) {
        std::cout << "*****  CGraflib::SwapWords Error: mBits=" << mBits << "\n" << std::flush;
        return;
    }
    if (mData)
        SwapWordBytes(mData, size_t(mWidth) * mHeight);
}

void CGraflib::Dump() const
{
    std::cout << "Width =" << mWidth << "\n"
              << "Height=" << mHeight << "\n"
              << "Bits  =" << mBits << "\n"
              << "Data  =" << static_cast<const void *>(mData) << "\n"
              << std::flush;
}

void CGraflib::FillWords()
{
    const size_t n = size_t(mWidth) * mHeight;
    std::cout << "WordCount=" << n << "\n" << std::flush;
    if (!mData)
        return;
    uint16_t v = 0xFF00;
    for (size_t i = 0; i < n; ++i)
        std::memcpy(mData + 2 * i, &v, 2);
}

void CGraflib::OffsetWords()
{
    if (!mData)
        return;
    const size_t n = size_t(mWidth) * mHeight;
    for (size_t i = 0; i < n; ++i) {
        uint16_t v;
        std::memcpy(&v, mData + 2 * i, 2);
        // Modulo 65536 this flips the top bit: 0x0000 becomes 0x8000 and 0xFFFF becomes 0x7FFF, so
        // a second call restores the data.
        v = static_cast<uint16_t>(v - 0x8000);
        std::memcpy(mData + 2 * i, &v, 2);
    }
}

void CGraflib::RotateLeft90()
{
    if (!mData || (mBits != 8 && mBits != 16 && mBits != 24 && mBits != 32))
        return;
    const size_t bpp = size_t(mBits / 8);
    const int w = mWidth, h = mHeight;
    // Output is h wide and w high; output (x', y') = input (w - 1 - y', x').
    unsigned char *out = new unsigned char[size_t(w) * h * bpp];
    // The first output row is the input's right-most column read downwards, which makes a
    // counter-clockwise turn.
    for (int yo = 0; yo < w; ++yo)
        for (int xo = 0; xo < h; ++xo)
            std::memcpy(out + (size_t(yo) * h + xo) * bpp,
                mData + (size_t(xo) * w + (w - 1 - yo)) * bpp, bpp);
    delete[] mData;
    mData = out;
    mWidth = h;
    mHeight = w;
}

bool CGraflib::SplitChannels(unsigned char *&p0, unsigned char *&p1, unsigned char *&p2) const
{
    if (mBits != 24 || !mData)
        return false;
    const size_t n = size_t(mWidth) * mHeight;
    // The planes belong to the caller, to free with delete[], and follow the byte order of the
    // buffer. After a false result the pointers are untouched.
    p0 = new unsigned char[n];
    p1 = new unsigned char[n];
    p2 = new unsigned char[n];
    for (size_t i = 0; i < n; ++i) {
        p0[i] = mData[3 * i];
        p1[i] = mData[3 * i + 1];
        p2[i] = mData[3 * i + 2];
    }
    return true;
}

bool CGraflib::MergeChannels(
    const unsigned char *p0, const unsigned char *p1, const unsigned char *p2)
{
    if (mBits != 24)
        return false;
    // The size comes from mWidth and mHeight, so these must be set first; mData may be null, and
    // the planes stay the caller's.
    const size_t n = size_t(mWidth) * mHeight;
    unsigned char *out = new unsigned char[n * 3];
    for (size_t i = 0; i < n; ++i) {
        out[3 * i] = p0[i];
        out[3 * i + 1] = p1[i];
        out[3 * i + 2] = p2[i];
    }
    delete[] mData;
    mData = out;
    return true;
}

void CGraflib::Unpack4To8()
{
    if (!mData)
        return;
    const size_t in = size_t(mWidth) * mHeight / 2;
    unsigned char *out = new unsigned char[in * 2];
    for (size_t i = 0; i < in; ++i) {
        // The high half is the first pixel: 0xA5 becomes 10 and 5. Values stay within 0 to 15 and
        // are not stretched to 255.
        out[2 * i] = mData[i] >> 4;
        out[2 * i + 1] = mData[i] & 0x0F;
    }
    delete[] mData;
    mData = out;
    mBits = 8;
}

void CGraflib::PadCentered(int w, int h)
{
    if (w < mWidth || h < mHeight || mBits < 8)
        return;
    const int bpp = mBits / 8;
    // An odd surplus goes to the right and below: padding width 5 to 8 gives ox = 1, one column
    // left and two right.
    const int ox = (w - mWidth) / 2, oy = (h - mHeight) / 2;
    std::cout << "offx=" << ox << " offy=" << oy << "\n" << std::flush;
    CDataRect canvas;
    canvas.mWidth = w;
    canvas.mHeight = h;
    canvas.mBits = mBits;
    canvas.mData = new unsigned char[size_t(w) * h * bpp]();
    if (mData)
        CopyDataRectInto(canvas, *this, ox, oy, mWidth, mHeight, bpp);
    delete[] mData;
    mData = canvas.mData;
    mWidth = w;
    mHeight = h;
}

void CGraflib::PadToMultiple(int a, int b)
{
    if (a <= 0 || b <= 0)
        return;
    int w = mWidth, h = mHeight;
    // A multiple stays as it is; width 10 with a = 4 becomes 4 * (2 + 1) = 12.
    if (w % a != 0)
        w = a * (w / a + 1);
    if (h % b != 0)
        h = b * (h / b + 1);
    if (w != mWidth || h != mHeight)
        PadCentered(w, h);
}
