// Run-length compressor of the TGA writer: packets of at most 127 pixels, never across a row.
#pragma once

#include "util/CPixel.h"

#include <cstring>

// Lets a caller pick the pixel type at run time and work through one pointer. Compress returns the
// number of bytes written.
class CTgaKompbase
{
public:
    virtual int Compress(
        const void *source, unsigned char *destination, int width, int rows, int skip)
        = 0;
    virtual ~CTgaKompbase() = default;
};

template <typename T> class CTgaKompressor : public CTgaKompbase
{
public:
    // The destination must hold the worst case, 2 x width x rows x sizeof(T) bytes.
    int Compress(const T *source, unsigned char *destination, int width, int rows, int skip)
    {
        unsigned char *out = destination;
        const T *row = source;
        // skip counts pixels, not bytes, between the end of one row and the start of the next.
        for (int r = 0; r < rows; ++r, row += width + skip) {
            int x = 0;
            while (x < width) {
                // A run of equal pixels is stored once behind a byte with the top bit set. For A A
                // A B C the output is 0x82 A, then 0x01 B C.
                if (x + 1 < width && row[x] == row[x + 1]) {
                    int n = 1;
                    while (n < 127 && x + n < width && row[x + n] == row[x])
                        ++n;
                    *out++ = static_cast<unsigned char>(0x80 | (n - 1));
                    std::memcpy(out, &row[x], sizeof(T));
                    out += sizeof(T);
                    x += n;
                } else {
                    // Collects pixels until one equals its successor, which then starts a run. The
                    // first pixel always passes, since the branch above was not taken, so n is at
                    // least 1 and the loop advances.
                    int n = 0;
                    while (n < 127 && x + n < width
                        && (x + n + 1 >= width || row[x + n] != row[x + n + 1]))
                        ++n;
                    *out++ = static_cast<unsigned char>(n - 1);
                    std::memcpy(out, &row[x], sizeof(T) * size_t(n));
                    out += sizeof(T) * size_t(n);
                    x += n;
                }
            }
        }
        return static_cast<int>(out - destination);
    }

    int Compress(
        const void *source, unsigned char *destination, int width, int rows, int skip) override
    {
        // The cast selects the typed overload; without it this method would call itself.
        return Compress(static_cast<const T *>(source), destination, width, rows, skip);
    }
};
