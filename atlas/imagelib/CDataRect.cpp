/*
 * Reshapes, recolours and tests the pixel block of an image. Mirrors and channel swaps work inside
 * the existing block. Conversions that change the size or depth fill a new block first, then put
 * it into the record together with the new width, height or bits, so pointers taken from data
 * earlier no longer show the current image. The old block is freed with delete[] except where a
 * method hands it to the caller. A depth that a conversion does not handle usually leaves the
 * record as it was.
 */
#include "imagelib/CDataRect.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

IMAGELIB_NS_BEGIN

size_t CDataRect::ByteCount() const
{
    // Testing the signs first keeps a negative size from turning into a huge size_t. A 10 x 4
    // image of 24 bits gives 10 * 4 * 3 = 120.
    if (width <= 0 || height <= 0 || bits <= 0)
        return 0;
    return size_t(width) * size_t(height) * size_t(bits / 8);
}

void CDataRect::MirrorVertical()
{
    if (!data || height < 2)
        return;
    const size_t rowBytes = size_t(width) * size_t(bits / 8);
    std::vector<unsigned char> row(rowBytes);
    // Rows are swapped in pairs from the outside in. With height 5 the pairs are 0 and 4, 1 and 3,
    // and row 2 stays.
    for (int i = 0; i < height / 2; ++i) {
        unsigned char *a = data + size_t(i) * rowBytes;
        unsigned char *b = data + size_t(height - 1 - i) * rowBytes;
        memcpy(row.data(), a, rowBytes);
        memcpy(a, b, rowBytes);
        memcpy(b, row.data(), rowBytes);
    }
}

// Compares single bytes, not pixels: a 24-bit image full of 7,7,7 is uniform, one full of 255,0,0
// is not. An image without data counts as uniform.
bool CDataRect::IsUniform() const
{
    if (!data)
        return true;
    const size_t n = ByteCount();
    for (size_t i = 1; i < n; ++i) {
        if (data[i] != data[0])
            return false;
    }
    return true;
}

// Exchanges bytes 0 and 2 of each pixel and leaves green and alpha alone, so a second call
// restores the image.
void CDataRect::SwapRedBlue()
{
    if (!data || (bits != 24 && bits != 32))
        return;
    const int bpp = bits / 8;
    const size_t n = size_t(width) * size_t(height);
    for (size_t i = 0; i < n; ++i)
        std::swap(data[i * bpp], data[i * bpp + 2]);
}

// The colour bytes keep their order and the alpha byte goes behind them. On a mismatch of depth or
// size nothing changes and false comes back; alpha is only read and keeps its own block.
bool CDataRect::InterleaveAlpha(const CDataRect &alpha)
{
    if (bits != 24 || !data || alpha.bits != 8 || !alpha.data || alpha.width != width
        || alpha.height != height)
        return false;
    const size_t n = size_t(width) * size_t(height);
    auto *out = new unsigned char[n * 4];
    for (size_t i = 0; i < n; ++i) {
        memcpy(out + i * 4, data + i * 3, 3);
        out[i * 4 + 3] = alpha.data[i];
    }
    delete[] data;
    data = out;
    bits = 32;
    return true;
}

#if !IMAGELIB_RARO3Z

void CDataRect::Dump() const
{
    printf("B=%d W=%d H=%d D=%ld\n", bits, width, height, long(reinterpret_cast<intptr_t>(data)));
}

void CDataRect::To24Bit()
{
    if (bits != 32 || !data)
        return;
    const size_t n = size_t(width) * size_t(height);
    auto *out = new unsigned char[n * 3];
    for (size_t i = 0; i < n; ++i)
        memcpy(out + i * 3, data + i * 4, 3);
    delete[] data;
    data = out;
    bits = 24;
}

// With keepOld the caller receives the former 24-bit block and must delete[] it. At any other
// depth the result is the block still in use, which must not be freed as an old one; compare it
// with data to tell them apart.
unsigned char *CDataRect::To32Bit(bool keepOld)
{
    if (bits != 24)
        return data;
    const size_t n = size_t(width) * size_t(height);
    auto *out = new unsigned char[n * 4];
    for (size_t i = 0; i < n; ++i) {
        memcpy(out + i * 4, data + i * 3, 3);
        out[i * 4 + 3] = 255;
    }
    unsigned char *old = data;
    data = out;
    bits = 32;
    if (keepOld)
        return old;
    delete[] old;
    return nullptr;
}

#else

// Swaps the two bytes within each 16-bit sample, so the bytes 12 34 become 34 12.
void CDataRect::SwapWords()
{
    if (bits != 16 || !data)
        return;
    const size_t n = size_t(width) * size_t(height);
    for (size_t i = 0; i < n; ++i)
        std::swap(data[2 * i], data[2 * i + 1]);
}

void CDataRect::MirrorHorizontal()
{
    if (!data || (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return;
    const int bpp = bits / 8;
    for (int y = 0; y < height; ++y) {
        unsigned char *row = data + size_t(y) * width * bpp;
        for (int l = 0, r = width - 1; l < r; ++l, --r) {
            // Whole pixels change places, byte by byte, so the channel order within a pixel is
            // kept.
            for (int k = 0; k < bpp; ++k)
                std::swap(row[l * bpp + k], row[r * bpp + k]);
        }
    }
}

// Compares each pixel with the first, so unlike IsUniform() it accepts an image full of 255,0,0. A
// 16-bit image gives false whatever it holds.
bool CDataRect::IsSingleColour() const
{
    if (bits != 8 && bits != 24 && bits != 32)
        return false;
    if (!data)
        return true;
    const int bpp = bits / 8;
    const size_t n = size_t(width) * size_t(height);
    for (size_t i = 1; i < n; ++i) {
        if (memcmp(data + i * bpp, data, bpp) != 0)
            return false;
    }
    return true;
}

std::string CDataRect::ToString() const
{
    std::ostringstream s;
    s << "B=" << bits << " W=" << width << " H=" << height
      << " D=" << long(reinterpret_cast<intptr_t>(data))
      << " Size=" << (unsigned long)(unsigned(width) * unsigned(height) * unsigned(bits / 8));
    return s.str();
}

// Each image's own width sets its row stride, and the depth comes from bytesPerPixel alone. With x
// = 2, y = 1, a destination width of 10 and 3 bytes per pixel, the first row lands at byte (1 * 10
// + 2) * 3 = 36.
void CDataRect::CopyRows(CDataRect &destination, const CDataRect &source, int x, int y, int columns,
    int rows, int bytesPerPixel)
{
    for (int i = 0; i < rows; ++i) {
        memcpy(destination.data + (size_t(y + i) * destination.width + x) * bytesPerPixel,
            source.data + size_t(i) * source.width * bytesPerPixel,
            size_t(columns) * bytesPerPixel);
    }
}

// The whole old image is copied, so neither new side may be smaller than the old one. Centring 100
// columns in 128 puts 14 before them.
void CDataRect::ResizeCanvas(int newWidth, int newHeight, bool centreX, bool centreY)
{
    const int bpp = bits / 8;
    // The trailing parentheses zero the block, which makes the added border zero in all channels.
    auto *out = new unsigned char[size_t(newWidth) * newHeight * bpp]();
    CDataRect target;
    target.data = out;
    target.width = newWidth;
    target.height = newHeight;
    const int x = centreX ? (newWidth - width) / 2 : 0;
    const int y = centreY ? (newHeight - height) / 2 : 0;
    if (data)
        CopyRows(target, *this, x, y, width, height, bpp);
    delete[] data;
    data = out;
    width = newWidth;
    height = newHeight;
    palette = nullptr;
}

void CDataRect::ResizeCanvasCentred(int newWidth, int newHeight, int *outWidth, int *outHeight)
{
    ResizeCanvas(newWidth, newHeight, true, true);
    if (outWidth)
        *outWidth = newWidth;
    if (outHeight)
        *outHeight = newHeight;
}

// Rounds each side up to the next multiple and keeps the image at the top left. A width of 100
// with tiles of 64 becomes 64 * (1 + 1) = 128, which adds 28 columns. The tile sizes must not be
// zero.
void CDataRect::PadToMultiple(int tileWidth, int tileHeight, int *addedColumns, int *addedRows)
{
    const bool fitsX = width % tileWidth == 0;
    const bool fitsY = height % tileHeight == 0;
    int newWidth = width, newHeight = height;
    if (!fitsX || !fitsY) {
        if (!fitsX)
            newWidth = tileWidth * (width / tileWidth + 1);
        if (!fitsY)
            newHeight = tileHeight * (height / tileHeight + 1);
    }
    // The differences have to be taken before ResizeCanvas() overwrites width and height.
    if (addedColumns)
        *addedColumns = newWidth - width;
    if (addedRows)
        *addedRows = newHeight - height;
    if (fitsX && fitsY)
        return;
    ResizeCanvas(newWidth, newHeight, false, false);
}

void CDataRect::ToGrey()
{
    if (bits != 24 || !data)
        return;
    const size_t n = size_t(width) * size_t(height);
    auto *out = new unsigned char[n];
    // A plain average without weights: 255,0,0 gives 85. The sum is formed as int, so it cannot
    // overflow a byte.
    for (size_t i = 0; i < n; ++i)
        out[i] = (data[i * 3] + data[i * 3 + 1] + data[i * 3 + 2]) / 3;
    delete[] data;
    data = out;
    bits = 8;
}

bool CDataRect::GreyTo32Bit()
{
    if (bits != 8 || !data)
        return false;
    const size_t n = size_t(width) * size_t(height);
    auto *out = new unsigned char[n * 4];
    // The grey value fills alpha as well: 128 becomes 128,128,128,128.
    for (size_t i = 0; i < n; ++i)
        memset(out + i * 4, data[i], 4);
    delete[] data;
    data = out;
    bits = 32;
    return true;
}

// The grey value becomes the alpha of one fixed colour. The old block is neither freed nor
// returned, so the caller has to save data before the call, as GreyToColourAlpha() does.
bool CDataRect::GreyToColourAlphaKeep(unsigned char r, unsigned char g, unsigned char b)
{
    if (bits != 8 || !data)
        return false;
    const size_t n = size_t(width) * size_t(height);
    auto *out = new unsigned char[n * 4];
    for (size_t i = 0; i < n; ++i) {
        out[i * 4] = r;
        out[i * 4 + 1] = g;
        out[i * 4 + 2] = b;
        out[i * 4 + 3] = data[i];
    }
    data = out;
    bits = 32;
    return true;
}

CDataRect &CDataRect::GreyToColourAlpha(unsigned char r, unsigned char g, unsigned char b)
{
    unsigned char *old = data;
    // After a refusal the old block is still the current one and must stay.
    if (GreyToColourAlphaKeep(r, g, b))
        delete[] old;
    return *this;
}

// Each new pixel is the mean of a 2 x 2 square, rounded towards zero. An odd last column or row is
// left out, so a width of 5 becomes 2.
void CDataRect::HalfSize()
{
    if (!data || (bits != 8 && bits != 16))
        return;
    const int w = width / 2, h = height / 2;
    if (bits == 8) {
        auto *out = new unsigned char[size_t(w) * h];
        for (int i = 0; i < h; ++i) {
            const unsigned char *r0 = data + size_t(2 * i) * width;
            const unsigned char *r1 = r0 + width;
            for (int j = 0; j < w; ++j)
                out[size_t(i) * w + j]
                    = (r0[2 * j] + r0[2 * j + 1] + r1[2 * j] + r1[2 * j + 1]) >> 2;
        }
        delete[] data;
        data = out;
    } else {
        auto *out = new unsigned char[size_t(w) * h * 2];
        // 16-bit samples are signed and in the machine's byte order; memcpy reads them without
        // needing an aligned address.
        auto sample = [this](int row, int col) {
            int16_t v;
            memcpy(&v, data + (size_t(row) * width + col) * 2, 2);
            return int(v);
        };
        for (int i = 0; i < h; ++i) {
            for (int j = 0; j < w; ++j) {
                const int sum = sample(2 * i, 2 * j) + sample(2 * i, 2 * j + 1)
                    + sample(2 * i + 1, 2 * j) + sample(2 * i + 1, 2 * j + 1);
                const int16_t v = int16_t(sum / 4);
                memcpy(out + (size_t(i) * w + j) * 2, &v, 2);
            }
        }
        delete[] data;
        data = out;
    }
    palette = nullptr;
    width = w;
    height = h;
}

#endif

IMAGELIB_NS_END
