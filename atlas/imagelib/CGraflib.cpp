/*
 * Converts and resamples the pixel record an image object inherits, that is data, width, height
 * and bits. The palette, merge and scale methods fill a new block before they free the old one
 * with delete[], so pointers taken from data earlier no longer hold; CombineWithAlpha changes the
 * pixels in place. The plain build adds one error record, shared by the image objects behind a
 * mutex; code common to both builds reaches it through a macro that is empty in the other build.
 */
#include "imagelib/CGraflib.h"
#include "imagelib/PictureLimit.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>

IMAGELIB_NS_BEGIN

bool CGraflib::SizeAllowed(int64_t w, int64_t h) const
{
    // A maxSide of 0 or less switches off only the object's own limit; the program's limit still
    // applies. With maxSide 1000, a picture of 1001 x 10 is refused however small its area is.
    return PictureLimit::allows(w, h) && (maxSide <= 0 || (w <= maxSide && h <= maxSide));
}

#if !IMAGELIB_RARO3Z

namespace {
// One mutex covers the code and both texts, so an error is stored as a unit and never mixed with
// one from another thread.
struct ErrorRecord
{
    std::mutex mutex;
    int code = 0;
    std::string function;
    std::string message;
};
// The record is built on first use, which C++ guards against parallel callers, so it is ready even
// while other static objects are still being constructed.
ErrorRecord &errorRecord()
{
    static ErrorRecord record;
    return record;
}
} // namespace

// The latest error replaces the one before. Null texts become empty ones, because a std::string
// must not be assigned from a null pointer.
void CGraflib::SetError(int code, const char *function, const char *message)
{
    ErrorRecord &r = errorRecord();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.code = code;
    r.function = function ? function : "";
    r.message = message ? message : "";
}

// Only the code is reset; the texts of the last error remain. The code alone therefore tells
// whether there is an error.
void CGraflib::ClearError()
{
    ErrorRecord &r = errorRecord();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.code = 0;
}

void CGraflib::ReportError()
{
    ErrorRecord &r = errorRecord();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.code == 0)
        return;
    std::cout << "***** CGraflib Error: " << 0 << "\n***** Function:" << r.function
              << "\n***** Message (File):" << r.message << std::endl;
}

int CGraflib::ErrorCode()
{
    ErrorRecord &r = errorRecord();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.code;
}

// The copy is made before the lock is released, so a later SetError cannot change the text in the
// caller's hands.
std::string CGraflib::ErrorFunction()
{
    ErrorRecord &r = errorRecord();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.function;
}

std::string CGraflib::ErrorMessage()
{
    ErrorRecord &r = errorRecord();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.message;
}

// The result is the flag as passed in, neither the earlier mode nor the stored true or false.
unsigned char CGraflib::SetAppendMode(unsigned char flag)
{
    append = flag != 0;
    return flag;
}

bool CGraflib::InterleaveAlpha(const CDataRect &alpha)
{
    // A 32-bit image takes the new alpha in place; a 24-bit one is widened by the pixel buffer.
    if (bits != 32)
        return CDataRect::InterleaveAlpha(alpha);
    if (alpha.bits != 8 || !alpha.data || alpha.width != width || alpha.height != height || !data)
        return false;
    const size_t n = size_t(width) * size_t(height);
    for (size_t i = 0; i < n; ++i)
        data[i * 4 + 3] = alpha.data[i];
    return true;
}

#define IMAGELIB_SET_ERROR(code, function, message) SetError(code, function, message)
#else
// The arguments vanish unevaluated, so they must have no side effects that a caller relies on.
#define IMAGELIB_SET_ERROR(code, function, message) ((void)0)
#endif

// Each source byte is an index into three-byte palette entries: index 5 copies palette bytes 15 to
// 17. The depth is not tested, so the caller must make sure the block has one byte per pixel and
// the palette covers the highest index, 768 bytes for a full one.
void CGraflib::PaletteTo24Bit(const unsigned char *pal)
{
    // Without pixels or palette there is nothing to look up; the record stays as it is.
    if (!data || !pal)
        return;
    const size_t n = size_t(width) * size_t(height);
    auto *out = new unsigned char[n * 3];
    for (size_t i = 0; i < n; ++i)
        memcpy(out + i * 3, pal + data[i] * 3, 3);
    // The old block holds the indices, so it can go only after the loop.
    delete[] data;
    data = out;
    bits = 24;
}

void CGraflib::PaletteTo32Bit(const unsigned char *pal, const unsigned char *alphaTable)
{
    // As PaletteTo24Bit: without pixels or tables the record stays as it is.
    if (!data || !pal || !alphaTable)
        return;
    const size_t n = size_t(width) * size_t(height);
    auto *out = new unsigned char[n * 4];
    for (size_t i = 0; i < n; ++i) {
        memcpy(out + i * 4, pal + data[i] * 3, 3);
        // The alpha table is parallel to the palette, with one byte per index rather than per
        // pixel.
        out[i * 4 + 3] = alphaTable[data[i]];
    }
    delete[] data;
    data = out;
    bits = 32;
}

void CGraflib::SplitChannels(unsigned char **first, unsigned char **second, unsigned char **third)
{
    // Without pixels no channel blocks are made, and the outputs stay untouched.
    if (bits != 24 || !data)
        return;
    const size_t n = size_t(width) * size_t(height);
    // The three blocks pass to the caller, who frees each with delete[]; the record keeps its own
    // interleaved pixels.
    unsigned char *out[3] = {new unsigned char[n], new unsigned char[n], new unsigned char[n]};
    for (size_t i = 0; i < n; ++i) {
        for (int c = 0; c < 3; ++c)
            out[c][i] = data[i * 3 + c];
    }
    *first = out[0];
    *second = out[1];
    *third = out[2];
}

// Counterpart of SplitChannels. Each input must hold width * height bytes and stays the caller's.
// data may be null here, so a record with only size and depth set can be filled this way.
void CGraflib::MergeChannels(
    const unsigned char *first, const unsigned char *second, const unsigned char *third)
{
    if (bits != 24)
        return;
    const size_t n = size_t(width) * size_t(height);
    auto *out = new unsigned char[n * 3];
    for (size_t i = 0; i < n; ++i) {
        out[i * 3] = first[i];
        out[i * 3 + 1] = second[i];
        out[i * 3 + 2] = third[i];
    }
    delete[] data;
    data = out;
}

// Averages 2 x 2 source pixels into one, rounding down: 10, 20, 30 and 41 give 101 >> 2 = 25. An
// odd last column is dropped, so width 5 yields 2 pixels. rowDistance leads to the second row and
// counts 16-bit samples at depth 16, but bytes at the other depths.
void CGraflib::DownScaleLine2(
    const unsigned char *source, unsigned char *destination, int rowDistance)
{
    const int half = width / 2;
    if (bits == 16) {
        auto *s0 = reinterpret_cast<const uint16_t *>(source);
        const uint16_t *s1 = s0 + rowDistance;
        auto *d = reinterpret_cast<uint16_t *>(destination);
        for (int j = 0; j < half; ++j)
            d[j] = uint16_t((unsigned(s0[2 * j]) + s0[2 * j + 1] + s1[2 * j] + s1[2 * j + 1]) >> 2);
        return;
    }
    if (bits != 8 && bits != 24 && bits != 32) {
        std::cout << "***** Bitcount of " << bits << " not supported in CGraflib::DownScaleLine2"
                  << std::endl;
        return;
    }
    const int bpp = bits / 8;
    const unsigned char *s1 = source + rowDistance;
    for (int j = 0; j < half; ++j) {
        for (int c = 0; c < bpp; ++c) {
            // a and b are the same channel in two neighbouring pixels. With 3 bytes per pixel, j =
            // 1 and c = 2 they are 8 and 11, and the mean goes to byte 5.
            const int a = (2 * j) * bpp + c, b = (2 * j + 1) * bpp + c;
            destination[j * bpp + c] = (source[a] + source[b] + s1[a] + s1[b]) >> 2;
        }
    }
}

void CGraflib::CombineWithAlpha(const CDataRect &overlay)
{
    if (bits != 24) {
        IMAGELIB_SET_ERROR(3, "CombineWithAlpha", nullptr);
        return;
    }
    // A record without pixels is a misfit too, rather than a crash.
    if (overlay.bits != 32 || overlay.width != width || overlay.height != height || !overlay.data
        || !data) {
        IMAGELIB_SET_ERROR(2, "CombineWithAlpha", nullptr);
        return;
    }
    const size_t n = size_t(width) * size_t(height);
    for (size_t i = 0; i < n; ++i) {
        const unsigned a = overlay.data[i * 4 + 3];
        if (a == 0)
            continue;
        for (int c = 0; c < 3; ++c) {
            const unsigned s = overlay.data[i * 4 + c];
            unsigned char &d = data[i * 3 + c];
            // Both products are divided separately and round down: d = 100, s = 200 and a = 128
            // give 49 + 100 = 149. For a = 255 the formula would also give s, so that case only
            // saves work.
            d = a == 255 ? s : d * (255 - a) / 255 + s * a / 255;
        }
    }
}

// Either output may be null when it is not wanted. The new blocks belong to the outputs, whose
// earlier data pointers are overwritten without being freed.
bool CGraflib::SeparateAlpha(CDataRect *colour, CDataRect *alpha)
{
    // A record without pixels is refused like a wrong depth, rather than read.
    if (bits != 32 || !data) {
        IMAGELIB_SET_ERROR(3, "SeparateAlpha", nullptr);
        return false;
    }
    const size_t n = size_t(width) * size_t(height);
    if (colour) {
        colour->data = new unsigned char[n * 3];
        for (size_t i = 0; i < n; ++i)
            memcpy(colour->data + i * 3, data + i * 4, 3);
        colour->width = width;
        colour->height = height;
        colour->bits = 24;
    }
    if (alpha) {
        alpha->data = new unsigned char[n];
        for (size_t i = 0; i < n; ++i)
            alpha->data[i] = data[i * 4 + 3];
        alpha->width = width;
        alpha->height = height;
        alpha->bits = 8;
    }
    return true;
}

// Area average in fixed point: each target pixel is the weighted mean of the source pixels it
// covers. With keepOld the old block stays in data and the caller owns the returned one; otherwise
// data and the result are the same block. Width and height take the new size either way.
unsigned char *CGraflib::Scale(int newWidth, int newHeight, bool keepOld)
{
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        std::cout << "***** unsupported bitcount:" << bits << std::endl;
        return nullptr;
    }
    // No block or no target size: nothing to sample, and the steps would divide by zero.
    if (newWidth <= 0 || newHeight <= 0 || !data)
        return nullptr;
    const float factor = (float(width) / float(newWidth)) * (float(height) / float(newHeight));
    if (bits == 24)
        std::cout << "ScaleFakt=" << factor << std::endl;
    else if (bits == 32)
        std::cout << "Scale 32 Bit" << std::endl;
    // s is the number of fraction bits. The more source pixels go into one target pixel, the fewer
    // bits are used, which keeps the 32-bit sum small: a factor of 4 gets 16 bits, one of 100 gets
    // 8.
    const int s = factor < 16 ? 16 : factor < 256 ? 8 : factor < 1024 ? 4 : 2;
    const int64_t one = int64_t(1) << s;
    const int64_t mask = one - 1;
    // Source columns per target column, scaled by one: 6 columns to 4 with s = 16 give 1.5 * 65536
    // = 98304.
    const int64_t stepX = int64_t(width) * one / newWidth;
    const int64_t stepY = int64_t(height) * one / (newHeight + 1);
    const int64_t area = (stepX * stepY) >> s;
    const int bpp = bits / 8;
    const int channels = bits == 16 ? 1 : bpp;
    // The loop below also writes row newHeight, so the block needs this extra row.
    auto *out = new unsigned char[size_t(newWidth) * (newHeight + 1) * bpp];

    auto sample = [&](int row, int col, int c) -> int64_t {
        const size_t pos = size_t(row) * width + col;
        if (bits == 16) {
            // Samples of depth 16 are read as signed values; memcpy makes the access independent
            // of the block's alignment.
            int16_t v;
            memcpy(&v, data + pos * 2, 2);
            return v;
        }
        return data[pos * bpp + c];
    };
    for (int y = 0; y <= newHeight; ++y) {
        const int64_t y0 = y * stepY, y1 = y0 + stepY;
        const int firstRow = int(y0 >> s);
        const int lastRow = int(std::min<int64_t>(y1 >> s, height - 1));
        for (int x = 0; x < newWidth; ++x) {
            const int64_t x0 = x * stepX, x1 = x0 + stepX;
            const int firstCol = int(x0 >> s), lastCol = int(x1 >> s);
            for (int c = 0; c < channels; ++c) {
                int64_t value = 0;
                // A target far larger than the source leaves area 0: write 0, not divide.
                if (lastRow >= firstRow && area > 0) {
                    int32_t sum = 0;
                    for (int r = firstRow; r <= lastRow; ++r) {
                        const int64_t rw = firstRow == lastRow ? (y1 & mask) - (y0 & mask)
                            : r == firstRow                    ? one - (y0 & mask)
                            : r == lastRow                     ? (y1 & mask)
                                                               : one;
                        for (int col = firstCol; col <= lastCol; ++col) {
                            // At the right edge x1 can fall exactly on width, which makes lastCol
                            // one past the row; reading it would fetch a pixel of the next row or
                            // beyond the block.
                            if (col >= width)
                                continue;
                            // The part of this column that the target pixel covers. From 1.5 to
                            // 3.0, column 1 weighs 0.5, column 2 weighs 1 and column 3 weighs 0,
                            // together the step of 1.5.
                            const int64_t cw = firstCol == lastCol ? (x1 & mask) - (x0 & mask)
                                : col == firstCol                  ? one - (x0 & mask)
                                : col == lastCol                   ? (x1 & mask)
                                                                   : one;
                            // The sum is 32 bits wide; adding unsigned keeps its wrap defined.
                            sum = int32_t(
                                uint32_t(sum) + uint32_t(sample(r, col, c) * ((cw * rw) >> s)));
                        }
                    }
                    const int64_t r = int64_t(sum) * one / area; // sum << s, also for sums below 0
                    // Adds the highest fraction bit to round to nearest: 100.5 has that bit set
                    // and becomes 101.
                    value = (r >> s) + ((r >> (s - 1)) & 1);
                }
                const size_t pos = size_t(y) * newWidth + x;
                if (bits == 16) {
                    const int16_t v = int16_t(value);
                    memcpy(out + pos * 2, &v, 2);
                } else {
                    out[pos * bpp + c] = (unsigned char)value;
                }
            }
        }
    }
    if (!keepOld)
        delete[] data;
    if (!keepOld)
        data = out;
    width = newWidth;
    height = newHeight;
    return out;
}

#undef IMAGELIB_SET_ERROR

IMAGELIB_NS_END
