// 24- and 32-bit pixel records as the image buffers store them.
#pragma once

#include <cstdint>

// Three bytes addressed by position, with no fixed colour order; SwapRB exchanges the outer two.
class CPixel24
{
public:
    unsigned char b0 = 0, b1 = 0, b2 = 0;

    CPixel24() = default;
    CPixel24(unsigned char a, unsigned char b, unsigned char c)
        : b0(a)
        , b1(b)
        , b2(c)
    {
    }

    bool operator==(const CPixel24 &o) const { return b0 == o.b0 && b1 == o.b1 && b2 == o.b2; }
    bool operator!=(const CPixel24 &o) const { return !(*this == o); }

    void SwapRB()
    {
        const unsigned char t = b0;
        b0 = b2;
        b2 = t;
    }
    void Set(unsigned char a, unsigned char b, unsigned char c)
    {
        b0 = a;
        b1 = b;
        b2 = c;
    }
    // Lowest byte first, top byte ignored: 0x00112233 gives b0 = 0x33, b1 = 0x22, b2 = 0x11.
    void Set(uint32_t v)
    {
        b0 = v & 0xFF;
        b1 = (v >> 8) & 0xFF;
        b2 = (v >> 16) & 0xFF;
    }
    int Sum() const { return b0 + b1 + b2; }
};

class CPixel32
{
public:
    unsigned char b0 = 0, b1 = 0, b2 = 0, b3 = 0;

    CPixel32() = default;
    CPixel32(unsigned char a, unsigned char b, unsigned char c, unsigned char d)
        : b0(a)
        , b1(b)
        , b2(c)
        , b3(d)
    {
    }

    // b3 counts as well, so pixels that differ only there do not form a run in CTgaKompressor.
    bool operator==(const CPixel32 &o) const
    {
        return b0 == o.b0 && b1 == o.b1 && b2 == o.b2 && b3 == o.b3;
    }
    bool operator!=(const CPixel32 &o) const { return !(*this == o); }

    void SwapRB()
    {
        const unsigned char t = b0;
        b0 = b2;
        b2 = t;
    }
    void Set(unsigned char a, unsigned char b, unsigned char c, unsigned char d)
    {
        b0 = a;
        b1 = b;
        b2 = c;
        b3 = d;
    }
    // Leaves b3 out, so the range is 0 to 765 as for CPixel24.
    int Sum() const { return b0 + b1 + b2; }
    // Set takes its arguments by value, so all four bytes are read before one is overwritten.
    void ReverseBytes() { Set(b3, b2, b1, b0); }
    // Bytes 1, 2, 3, 4 become 4, 1, 2, 3.
    void Rotate() { Set(b3, b0, b1, b2); }
};

// CTgaKompressor copies pixels with memcpy by sizeof, so padding would end up in its output.
static_assert(sizeof(CPixel24) == 3, "CPixel24 is three packed bytes");
static_assert(sizeof(CPixel32) == 4, "CPixel32 is four packed bytes");
