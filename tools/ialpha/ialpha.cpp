// ialpha <picture.png> <out.ialpha>
//
// Writes an RGB or RGBA PNG as a thumbnail container (JPEG colour part of quality 80, 8-bit
// grey PNG alpha part); an RGB picture is taken as fully opaque. Exits 1 with a message when
// the picture does not read or the container cannot be written.
#include "browser/imagewheel/TSVK_CGraflibAlpha.h"
#include "browser/imagewheel/TSVK_CGraflibPng.h"

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: ialpha <picture.png> <out.ialpha>\n");
        return 2;
    }
    TSVK_CGraflibPng picture;
    if (!picture.Read(argv[1]) || (picture.bits != 24 && picture.bits != 32)) {
        std::fprintf(stderr, "ialpha: %s is not an RGB or RGBA PNG\n", argv[1]);
        picture.Free();
        return 1;
    }
    if (picture.bits == 24) {
        const size_t n = size_t(picture.width) * size_t(picture.height);
        auto *rgba = new unsigned char[n * 4];
        for (size_t i = 0; i < n; ++i) {
            std::memcpy(rgba + i * 4, picture.data + i * 3, 3);
            rgba[i * 4 + 3] = 255;
        }
        delete[] picture.data;
        picture.data = rgba;
        picture.bits = 32;
    }
    const bool written = TSVK_CGraflibAlpha::Write(picture, argv[2]);
    picture.Free();
    if (!written) {
        std::fprintf(stderr, "ialpha: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
