/*
 * Works on raw pixel blocks in memory: copies, crops, pads, recolours and splits them, and passes
 * row mirroring and alpha merging to the image library. Operations that change the size or depth
 * build a complete new block, free the old one and then update the fields, so data, width, height
 * and bits describe the same block again on return. Byte swapping and mirroring work in place.
 * Records are plain shallow copies, so two of them can point to one block and only one may free
 * it.
 */
#include "browser/imagewheel/TSVK_CDataRect.h"

#include "imagelib/RAro3Z.h"

#include <algorithm>
#include <cstring>

namespace {

// The image library's record over the same block, without taking it over.
RAro3Z::CDataRect borrowed(const TSVK_CDataRect &image)
{
    // Only the pointer and the three numbers are copied, so whatever the library writes into the
    // block shows up in the original record too.
    RAro3Z::CDataRect r;
    r.data = image.data;
    r.width = image.width;
    r.height = image.height;
    r.bits = image.bits;
    return r;
}

} // namespace

size_t TSVK_CDataRect::ByteCount() const
{
    // Tested before the casts, because a negative size turned into size_t would become huge. 100 ×
    // 50 at 24 bits gives 15000; a depth below 8 gives 0 through bits / 8.
    if (width <= 0 || height <= 0 || bits <= 0)
        return 0;
    return size_t(width) * size_t(height) * size_t(bits / 8);
}

void TSVK_CDataRect::Free()
{
    delete[] data;
    data = nullptr;
    width = height = bits = 0;
}

unsigned char *TSVK_CDataRect::ToRGB() const
{
    if (bits != 32 || !data || ByteCount() == 0)
        return nullptr;
    const size_t n = size_t(width) * size_t(height);
    auto *out = new unsigned char[n * 3];
    for (size_t i = 0; i < n; ++i)
        memcpy(out + i * 3, data + i * 4, 3);
    return out;
}

unsigned char *TSVK_CDataRect::ToAlpha() const
{
    if (bits != 32 || !data || ByteCount() == 0)
        return nullptr;
    const size_t n = size_t(width) * size_t(height);
    auto *out = new unsigned char[n];
    for (size_t i = 0; i < n; ++i)
        out[i] = data[i * 4 + 3];
    return out;
}

TSVK_CDataRect TSVK_CDataRect::Clone() const
{
    TSVK_CDataRect copy = *this;
    copy.data = nullptr;
    const size_t n = ByteCount();
    if (data && n) {
        copy.data = new unsigned char[n];
        memcpy(copy.data, data, n);
    }
    return copy;
}

void TSVK_CDataRect::cropToOpaque()
{
    if (bits != 32 || !data || ByteCount() == 0)
        return;
    // right stays -1 until a visible pixel is found, which is how an entirely transparent picture
    // is recognised below.
    int left = 32000, top = 32000, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const unsigned char *row = data + size_t(y) * size_t(width) * 4;
        for (int x = 0; x < width; ++x) {
            if (row[size_t(x) * 4 + 3] == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // Nothing visible: keeping the picture beats an empty one the callers cannot wrap.
    if (right < 0)
        return;
    // Both edges are inclusive, hence the + 1: visible columns 3 to 7 give a width of 5.
    const int w = right - left + 1;
    const int h = bottom - top + 1;
    auto *out = new unsigned char[size_t(w) * size_t(h) * 4];
    for (int y = 0; y < h; ++y)
        memcpy(out + size_t(y) * size_t(w) * 4,
            data + (size_t(top + y) * size_t(width) + size_t(left)) * 4, size_t(w) * 4);
    // The old block can go only now, since the rows above were copied out of it using the old
    // width.
    delete[] data;
    data = out;
    width = w;
    height = h;
    palette = nullptr;
    bits = 32;
}

void TSVK_CDataRect::swapRedBlue()
{
    if ((bits != 24 && bits != 32) || !data)
        return;
    const size_t step = size_t(bits / 8);
    const size_t n = ByteCount();
    for (size_t i = 0; i + 2 < n; i += step)
        std::swap(data[i], data[i + 2]);
}

bool TSVK_CDataRect::MakeBlackTransparent()
{
    if (bits != 24 || !data)
        return false;
    const size_t n = size_t(width) * size_t(height);
    auto *out = new unsigned char[n * 4];
    for (size_t i = 0; i < n; ++i) {
        const unsigned char *p = data + i * 3;
        memcpy(out + i * 4, p, 3);
        // Only exact 0, 0, 0 is keyed out; a pixel of 1, 0, 0 stays opaque.
        out[i * 4 + 3] = (p[0] == 0 && p[1] == 0 && p[2] == 0) ? 0 : 255;
    }
    delete[] data;
    data = out;
    bits = 32;
    return true;
}

void TSVK_CDataRect::ResizeCanvas(int newWidth, int newHeight)
{
    if (newWidth < width || newHeight < height || newWidth <= 0 || newHeight <= 0 || bits < 8)
        return;
    const size_t bpp = size_t(bits / 8);
    const size_t newRow = size_t(newWidth) * bpp;
    auto *out = new unsigned char[newRow * size_t(newHeight)]();
    if (data) {
        const size_t oldRow = size_t(width) * bpp;
        // Halved in whole pixels before scaling to bytes, so a pixel is not split. From 300 to 512
        // pixels at 24 bits the left margin is 106 pixels, 318 bytes; with an odd difference the
        // extra column falls on the right.
        const size_t column = size_t((newWidth - width) / 2) * bpp;
        for (int y = 0; y < height; ++y)
            memcpy(out + size_t(y) * newRow + column, data + size_t(y) * oldRow, oldRow);
    }
    delete[] data;
    data = out;
    width = newWidth;
    height = newHeight;
    palette = nullptr;
}

void TSVK_CDataRect::PadToMultiple(int a, int b)
{
    if (a <= 0 || b <= 0 || (width % a == 0 && height % b == 0))
        return;
    // Rounds up to the next multiple: with a = 512, a width of 600 becomes 1024 and 512 stays 512.
    const int w = width % a == 0 ? width : (width / a + 1) * a;
    const int h = height % b == 0 ? height : (height / b + 1) * b;
    ResizeCanvas(w, h);
}

void TSVK_CDataRect::MirrorVertical()
{
    RAro3Z::CDataRect r = borrowed(*this);
    r.MirrorVertical();
}

bool TSVK_CDataRect::CombineWithAlpha(const TSVK_CDataRect &alpha)
{
    RAro3Z::CDataRect r = borrowed(*this);
    if (!r.InterleaveAlpha(borrowed(alpha)))
        return false;
    // Reached only on success; after a refusal the record keeps its former pointer and depth.
    // Width and height are not taken from the result.
    data = r.data;
    bits = r.bits;
    return true;
}
