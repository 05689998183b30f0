/*
 * Halves pixel rows and greys pictures for the image file classes built on it. The row width and
 * depth come from the object's own record, while the scaled rows are supplied by the caller.
 */
#include "browser/imagewheel/TSVK_CGraflib.h"

#include <cstring>

void TSVK_CGraflib::DownScaleLine2(
    const unsigned char *src, unsigned char *dst, int rowOffset) const
{
    // An odd last column is dropped: 5 pixels give 2.
    const int half = width / 2;
    if (bits == 8 || bits == 24) {
        const int channels = bits / 8;
        for (int x = 0; x < half; ++x) {
            for (int c = 0; c < channels; ++c) {
                // a and b are the same channel of two neighbouring pixels; at 24 bits x = 1, c = 0
                // gives bytes 6 and 9. The mean is cut off: 10, 11, 12 and 14 give 11.
                const int a = (2 * x) * channels + c;
                const int b = a + channels;
                dst[x * channels + c] = static_cast<unsigned char>(
                    (src[a] + src[b] + src[rowOffset + a] + src[rowOffset + b]) >> 2);
            }
        }
    } else if (bits == 16) {
        // memcpy allows a sample at an odd address.
        auto sample = [](const unsigned char *p) {
            uint16_t v;
            memcpy(&v, p, 2);
            return int(v);
        };
        for (int x = 0; x < half; ++x) {
            const unsigned char *a = src + size_t(4) * x;
            const unsigned char *b = a + rowOffset;
            const uint16_t v = static_cast<uint16_t>(
                (sample(a) + sample(a + 2) + sample(b) + sample(b + 2)) >> 2);
            memcpy(dst + size_t(2) * x, &v, 2);
        }
    }
}

void TSVK_CGraflib::ToGrey()
{
    if (bits != 24 || !data)
        return;
    const size_t n = ByteCount();
    for (size_t i = 0; i + 2 < n; i += 3) {
        const unsigned char mean
            = static_cast<unsigned char>((data[i] + data[i + 1] + data[i + 2]) / 3);
        data[i] = data[i + 1] = data[i + 2] = mean;
    }
}
