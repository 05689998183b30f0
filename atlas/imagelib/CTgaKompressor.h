// Run-length encoder of TGA pixel data, one instance per pixel type.
#include "imagelib/ImagelibBuild.h"

#if (IMAGELIB_RARO3Z && !defined(IMAGELIB_CTGAKOMPRESSOR_R3Z))                                     \
    || (!IMAGELIB_RARO3Z && !defined(IMAGELIB_CTGAKOMPRESSOR_PLAIN))
#if IMAGELIB_RARO3Z
#define IMAGELIB_CTGAKOMPRESSOR_R3Z
#else
#define IMAGELIB_CTGAKOMPRESSOR_PLAIN
#endif

#include <cstring>

// Turns rows of pixels into TGA run-length packets, each a header byte followed by pixel data.
// Callers work through the abstract base, while the template supplies the pixel size and
// comparison. Compress keeps no state between calls, and each row starts a new packet.
IMAGELIB_NS_BEGIN

template <typename T> struct CPixel24T
{
    // An array of one type has no padding, so a one-byte T gives the three bytes per pixel that
    // the encoder steps by.
    T c[3];
    bool operator==(const CPixel24T &o) const { return memcmp(c, o.c, sizeof c) == 0; }
};

template <typename T> struct CPixel32T
{
    T c[4];
    bool operator==(const CPixel32T &o) const { return memcmp(c, o.c, sizeof c) == 0; }
};

class CTgaKompbase
{
public:
    virtual ~CTgaKompbase() = default;
    // Packets of one row never cross its end and hold at most 127 pixels. The destination
    // holds at least twice the source bytes. Returns the bytes written.
    virtual int Compress(const unsigned char *source, unsigned char *destination, int pixelsPerRow,
        int rows, int gap)
        = 0;
};

template <typename Pixel> class CTgaKompressor : public CTgaKompbase
{
public:
    int Compress(const unsigned char *source, unsigned char *destination, int pixelsPerRow,
        int rows, int gap) override
    {
        const size_t size = sizeof(Pixel);
        unsigned char *out = destination;
        // Copies the pixel out because a row address need not be aligned for Pixel.
        auto pixel = [&](const unsigned char *row, int i) {
            Pixel p;
            memcpy(&p, row + size_t(i) * size, size);
            return p;
        };
        const unsigned char *row = source;
        for (int r = 0; r < rows; ++r) {
            const int n = pixelsPerRow;
            int j = 0;
            while (j < n) {
                // The last pixel has no right neighbour to compare, so it becomes a raw packet of
                // one, header 0.
                if (j == n - 1) {
                    *out++ = 0;
                    memcpy(out, row + size_t(j) * size, size);
                    out += size;
                    ++j;
                } else if (pixel(row, j) == pixel(row, j + 1)) {
                    const Pixel first = pixel(row, j);
                    int count = 1;
                    // A run of 2 gets header 129, one of 127 gets 254; longer runs continue in
                    // another packet.
                    while (j + count < n && count < 127 && pixel(row, j + count) == first)
                        ++count;
                    *out++ = (unsigned char)(128 + count - 1);
                    memcpy(out, row + size_t(j) * size, size);
                    out += size;
                    j += count;
                } else {
                    int count = 1;
                    for (int k = j + 1; k < n && count < 127; ++k) {
                        // Stops before a pair so that it can open a run: A B C C gives header 1
                        // with A B, then 129 with C.
                        if (k + 1 < n && pixel(row, k) == pixel(row, k + 1))
                            break;
                        ++count;
                    }
                    *out++ = (unsigned char)(count - 1);
                    memcpy(out, row + size_t(j) * size, size_t(count) * size);
                    out += size_t(count) * size;
                    j += count;
                }
            }
            // The gap counts pixels, not bytes.
            row += size_t(n + gap) * size;
        }
        return int(out - destination);
    }
};

IMAGELIB_NS_END

#endif
