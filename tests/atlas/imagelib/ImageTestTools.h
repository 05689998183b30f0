// Helpers of the image library tests: running the real tools and making test pixels.
#pragma once

#include "../../TestTools.h"

#include <QByteArray>
#include <QChar>

#include <cstdint>
#include <vector>

namespace ImageTestTools {

using testtools::readFile;
using testtools::run;
using testtools::SToolResult;
using testtools::writeFile;

// Pixels that vary in every channel, so swapped channels or rows show.
inline std::vector<unsigned char> pattern(int width, int height, int bytesPerPixel, int seed = 1)
{
    std::vector<unsigned char> v(size_t(width) * height * bytesPerPixel);
    uint32_t s = uint32_t(seed) * 2654435761u;
    for (size_t i = 0; i < v.size(); ++i) {
        s = s * 1103515245u + 12345u;
        v[i] = (unsigned char)((i * 7 + (s >> 24)) & 0xff);
    }
    return v;
}

// A smooth image that lossy codecs keep close.
inline std::vector<unsigned char> gradient(int width, int height, int bytesPerPixel)
{
    std::vector<unsigned char> v(size_t(width) * height * bytesPerPixel);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char *p = &v[(size_t(y) * width + x) * bytesPerPixel];
            for (int c = 0; c < bytesPerPixel; ++c)
                p[c] = (unsigned char)(c == 3 ? 255 : (x * (c + 1) + y * (3 - c)) & 0xff);
        }
    }
    return v;
}

// Pixel bytes of a binary PPM (P6) or PGM (P5) with maxval 255.
inline QByteArray pnmPixels(const QByteArray &pnm, int *width = nullptr, int *height = nullptr)
{
    int pos = 2, fields = 0, values[3] = {0, 0, 0};
    while (fields < 3 && pos < pnm.size()) {
        while (pos < pnm.size() && QChar(pnm[pos]).isSpace())
            ++pos;
        if (pnm[pos] == '#') {
            while (pos < pnm.size() && pnm[pos] != '\n')
                ++pos;
            continue;
        }
        int v = 0;
        while (pos < pnm.size() && QChar(pnm[pos]).isDigit())
            v = v * 10 + (pnm[pos++] - '0');
        values[fields++] = v;
    }
    if (width)
        *width = values[0];
    if (height)
        *height = values[1];
    return pnm.mid(pos + 1);
}

} // namespace ImageTestTools
