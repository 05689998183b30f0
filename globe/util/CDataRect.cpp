/*
 * Works on raw pixel buffers: shares, copies and frees them, reads packed pixels, adds alpha,
 * reorders channels and copies blocks. Rows follow one another from y = 0 without padding. The
 * methods that widen 24-bit pixels to 32 bits allocate a new buffer, delete the old one and then
 * change mBits, so an mData pointer taken earlier is no longer valid; the other pixel changes
 * happen in place. The block functions take the pixel size b in bytes from the caller and do not
 * compare it with mBits.
 */
#include "util/CDataRect.h"

#include <QIODevice>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <vector>

size_t CDataRect::RowBytes() const
{
    // Sizes of 0 or less are caught before the cast to size_t, which would make them huge. A width
    // of 13 at 4 bits gives 52 / 8 = 6 bytes.
    if (mWidth <= 0 || mBits <= 0)
        return 0;
    return size_t(mWidth) * size_t(mBits) / 8;
}

// Records that share these buffers through Assign or a plain copy must neither use nor free them
// afterwards.
void CDataRect::FreePixels()
{
    delete[] mData;
    delete[] mPalette;
    mData = nullptr;
    mPalette = nullptr;
}

// Takes over the pointers without copying a byte. Both records then name the same buffers, so only
// one of them may free them.
void CDataRect::Assign(const CDataRect &other)
{
    // Without this test the buffer would be deleted and then kept.
    if (&other == this)
        return;
    delete[] mData;
    mData = other.mData;
    mPalette = other.mPalette;
    mWidth = other.mWidth;
    mHeight = other.mHeight;
    mBits = other.mBits;
}

void CDataRect::DeepCopy(const CDataRect &other)
{
    if (&other == this)
        return;
    // Only the pixels get a buffer of their own; the palette is shared with other from here on.
    mPalette = other.mPalette;
    mWidth = other.mWidth;
    mHeight = other.mHeight;
    mBits = other.mBits;
    delete[] mData;
    mData = nullptr;
    if (other.mData) {
        const size_t n = size_t(mWidth) * size_t(mHeight) * size_t(mBits / 8);
        mData = new unsigned char[n];
        std::memcpy(mData, other.mData, n);
    }
}

std::string CDataRect::ToString() const
{
    std::ostringstream s;
    s << "w=" << mWidth << " h=" << mHeight << " b=" << mBits
      << " d=" << reinterpret_cast<uintptr_t>(mData);
    return s.str();
}

// Two pixels share a byte, the even x in the high half. For a byte 0xA7 the even pixel is 10 and
// the odd one 7. The caller must keep x and y inside the picture.
int CDataRect::GetNibble(int x, int y) const
{
    const unsigned char v = mData[size_t(y) * (mWidth / 2) + x / 2];
    return (x & 1) ? (v & 0x0F) : (v >> 4);
}

// The leftmost pixel of a byte is its highest bit: x = 10 reads byte 1 of the row with the mask
// 0x80 >> 2 = 0x20.
bool CDataRect::GetBit(int x, int y) const
{
    return (mData[size_t(y) * (mWidth / 8) + x / 8] & (0x80 >> (x & 7))) != 0;
}

// offset is the byte at which the row starts, not a row number.
bool CDataRect::GetRowBit(int offset, int x) const
{
    return (mData[size_t(offset) + x / 8] & (0x80 >> (x & 7))) != 0;
}

// Needs 24-bit pixels here and an 8-bit alpha picture of the same size; otherwise nothing changes.
// Pixel 2 moves from bytes 6 to 8 to bytes 8 to 10, and its alpha goes to byte 11.
bool CDataRect::InterleaveAlpha(const CDataRect &alpha)
{
    if (mBits != 24 || !mData || alpha.mBits != 8 || !alpha.mData || alpha.mWidth != mWidth
        || alpha.mHeight != mHeight)
        return false;
    const size_t n = size_t(mWidth) * mHeight;
    unsigned char *out = new unsigned char[n * 4];
    for (size_t i = 0; i < n; ++i) {
        std::memcpy(out + 4 * i, mData + 3 * i, 3);
        out[4 * i + 3] = alpha.mData[i];
    }
    delete[] mData;
    mData = out;
    mBits = 32;
    return true;
}

// Gives every pixel the same alpha. A 32-bit picture is refused, not overwritten.
bool CDataRect::AddAlpha(unsigned char a)
{
    if (mBits != 24)
        return false;
    const size_t n = size_t(mWidth) * mHeight;
    unsigned char *out = new unsigned char[n * 4];
    for (size_t i = 0; i < n; ++i) {
        std::memcpy(out + 4 * i, mData + 3 * i, 3);
        out[4 * i + 3] = a;
    }
    delete[] mData;
    mData = out;
    mBits = 32;
    return true;
}

// Makes pixels of exactly this colour transparent (alpha 0) and the others opaque (255). r, g and
// b are compared with the first, second and third byte in memory, so any SwapRB has to be taken
// into account.
bool CDataRect::SetColorKey(unsigned char r, unsigned char g, unsigned char b)
{
    if (mBits == 32)
        return SetColorKey32(r, g, b);
    if (mBits != 24)
        return false;
    const size_t n = size_t(mWidth) * mHeight;
    unsigned char *out = new unsigned char[n * 4];
    for (size_t i = 0; i < n; ++i) {
        const unsigned char *p = mData + 3 * i;
        std::memcpy(out + 4 * i, p, 3);
        out[4 * i + 3] = (p[0] == r && p[1] == g && p[2] == b) ? 0 : 255;
    }
    delete[] mData;
    mData = out;
    mBits = 32;
    return true;
}

bool CDataRect::SetColorKey32(unsigned char r, unsigned char g, unsigned char b)
{
    if (mBits != 32)
        return false;
    const size_t n = size_t(mWidth) * mHeight;
    for (size_t i = 0; i < n; ++i) {
        unsigned char *p = mData + 4 * i;
        // The former alpha is lost for every pixel, matching or not.
        p[3] = (p[0] == r && p[1] == g && p[2] == b) ? 0 : 255;
    }
    return true;
}

// Moves the fourth byte to the front: 10 20 30 40 becomes 40 10 20 30. mBits stays 32, so the
// record does not show the new order and the caller has to remember it.
bool CDataRect::RotateAlphaFirst()
{
    if (mBits != 32)
        return false;
    const size_t n = size_t(mWidth) * mHeight;
    for (size_t i = 0; i < n; ++i) {
        unsigned char *p = mData + 4 * i;
        const unsigned char b0 = p[0], b1 = p[1], b2 = p[2], b3 = p[3];
        p[0] = b3;
        p[1] = b0;
        p[2] = b1;
        p[3] = b2;
    }
    return true;
}

void CDataRect::FlipVertical()
{
    const size_t row = RowBytes();
    if (!mData || row == 0)
        return;
    std::vector<unsigned char> tmp(row);
    // Rows are swapped in pairs from the outside in: with height 5, rows 0 and 4, then 1 and 3,
    // while row 2 stays.
    for (int y = 0; y < mHeight / 2; ++y) {
        unsigned char *a = mData + size_t(y) * row;
        unsigned char *b = mData + size_t(mHeight - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

// A second call restores the first order; a fourth byte is not touched.
void CDataRect::SwapRB()
{
    if ((mBits != 24 && mBits != 32) || !mData)
        return;
    const size_t bpp = size_t(mBits / 8);
    const size_t n = size_t(mWidth) * mHeight;
    for (size_t i = 0; i < n; ++i) {
        unsigned char *p = mData + bpp * i;
        const unsigned char t = p[0];
        p[0] = p[2];
        p[2] = t;
    }
}

namespace {

bool inside(const CDataRect &d, int x, int y, int w, int h)
{
    // The sums are made in 64 bits, as x + w could overflow an int and pass the test. Regions of
    // width or height 0 are accepted.
    return d.mData && x >= 0 && y >= 0 && w >= 0 && h >= 0 && qint64(x) + w <= d.mWidth
        && qint64(y) + h <= d.mHeight;
}

} // namespace

// Puts the top left width x rows pixels of source at (x, y) of target. With a target 100 wide, x =
// 10, y = 2 and b = 3, the first row lands at byte (2 * 100 + 10) * 3 = 630.
bool CopyDataRectInto(
    CDataRect &target, const CDataRect &source, int x, int y, int width, int rows, int b)
{
    if (b <= 0 || !inside(target, x, y, width, rows) || !inside(source, 0, 0, width, rows))
        return false;
    for (int row = 0; row < rows; ++row)
        std::memcpy(target.mData + (size_t(y + row) * target.mWidth + x) * b,
            source.mData + size_t(row) * source.mWidth * b, size_t(width) * b);
    return true;
}

// The opposite direction: fills the whole target from the region of source that starts at (x, y).
bool CopyDataRectBlock(CDataRect &target, const CDataRect &source, int x, int y, int b)
{
    if (b <= 0 || !target.mData || !inside(source, x, y, target.mWidth, target.mHeight))
        return false;
    for (int row = 0; row < target.mHeight; ++row)
        std::memcpy(target.mData + size_t(row) * target.mWidth * b,
            source.mData + (size_t(y + row) * source.mWidth + x) * b, size_t(target.mWidth) * b);
    return true;
}

// target serves only as a measure, its width for the row length in the file and its height for the
// number of rows written; its pixels are not read. With a target 256 wide, x = 0, y = 1 and b = 3,
// writing starts at byte 768. After a failure the rows already written stay in the file.
bool WriteDataRectRows(
    QIODevice &file, const CDataRect &target, const CDataRect &source, int x, int y, int b)
{
    if (b <= 0 || !source.mData || source.mHeight < target.mHeight || x < 0 || y < 0
        || qint64(x) + source.mWidth > target.mWidth)
        return false;
    for (int r = 0; r < target.mHeight; ++r) {
        const qint64 pos = (qint64(y + r) * target.mWidth + x) * b;
        const qint64 len = qint64(source.mWidth) * b;
        if (!file.seek(pos)
            || file.write(reinterpret_cast<const char *>(source.mData) + r * len, len) != len)
            return false;
    }
    return true;
}
