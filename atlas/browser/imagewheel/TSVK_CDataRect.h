// Pixel record of the image-wheel library: rows top to bottom without padding, each row
// width × bits / 8 bytes. The record does not own its block: whoever asked for an image frees
// the block with delete[]; an operation that replaces the block frees the old one itself.
#pragma once

#include <cstddef>
#include <cstdint>

class TSVK_CDataRect
{
public:
    unsigned char *data = nullptr;
    // Carried along by copies; never filled or read here.
    void *palette = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 0;

    // Bytes the record describes; 0 for a negative or unknown size.
    size_t ByteCount() const;
    // Frees the block and empties the record.
    void Free();

    // New blocks for the caller (null unless the record is 32 bits with data).
    unsigned char *ToRGB() const;
    unsigned char *ToAlpha() const;
    // A new record with its own copy of the pixels; the palette word is copied unchanged.
    TSVK_CDataRect Clone() const;

    // 32 bits only: the record becomes the bounding box of the pixels whose alpha is not 0.
    // An image without such a pixel, or an empty one, stays as it is.
    void cropToOpaque();
    // 24 and 32 bits: first and third byte of every pixel exchanged; other depths unchanged.
    void swapRedBlue();
    // 24 bits only: becomes 32 bits with alpha 0 where the pixel is black, 255 elsewhere.
    bool MakeBlackTransparent();
    // A zero-filled canvas of the new size with the old rows at row 0, centred left to right.
    // The new size must not be smaller than the old one (else nothing changes).
    void ResizeCanvas(int newWidth, int newHeight);
    // Grows the canvas to the next multiples of a and b (unchanged when already multiples).
    void PadToMultiple(int a, int b);
    // The image library's row exchange and alpha merge, applied to this record.
    void MirrorVertical();
    bool CombineWithAlpha(const TSVK_CDataRect &alpha);
};

// Pixel values the operations above work in.
struct TSVK_CPixel24
{
    unsigned char v[3] = {0, 0, 0};

    TSVK_CPixel24() = default;
    TSVK_CPixel24(unsigned char a, unsigned char b, unsigned char c)
        : v {a, b, c}
    {
    }
    // Lowest byte first.
    explicit TSVK_CPixel24(int32_t value)
        : v {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16)}
    {
    }
    bool operator==(const TSVK_CPixel24 &o) const
    {
        return v[0] == o.v[0] && v[1] == o.v[1] && v[2] == o.v[2];
    }
    bool operator!=(const TSVK_CPixel24 &o) const { return !(*this == o); }
    int Sum() const { return v[0] + v[1] + v[2]; }
    void SwapFirstThird()
    {
        const unsigned char t = v[0];
        v[0] = v[2];
        v[2] = t;
    }
};

struct TSVK_CPixel32
{
    unsigned char v[4] = {0, 0, 0, 0};

    TSVK_CPixel32() = default;
    TSVK_CPixel32(unsigned char a, unsigned char b, unsigned char c, unsigned char d)
        : v {a, b, c, d}
    {
    }
};
