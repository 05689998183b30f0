// bench_imagefiles <picture.png> <picture.jpg> [rounds]: decodes a large picture (the README's
// command makes one of 8000 x 4000) with the image library's PNG and JPEG classes and, as the
// anchor, with libpng and libjpeg straight into one block. Every pass runs in a child process
// of its own, so the peak memory printed is the pass's own. Lines end with the ratio of the
// medians of CPU time.
#include "BenchTools.h"
#include "DirectDecode.h"
#include "imagelib/CGraflibJpeg.h"
#include "imagelib/CGraflibPng.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using directdecode::directJpeg;
using directdecode::directPng;
using directdecode::fail;

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_imagefiles <picture.png> <picture.jpg> [rounds]\n");
        return 2;
    }
    const char *pngPath = argv[1];
    const char *jpegPath = argv[2];
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    std::printf("CPU time per decode, medians of %d rounds after 1 warm-up round\n", rounds);

    const benchtools::SChildTimes png = benchtools::interleaveInChildren(
        rounds, 1,
        [&] {
            CGraflibPng image;
            if (!image.Read(pngPath))
                fail("CGraflibPng::Read");
            delete[] image.data;
        },
        [&] { directPng(pngPath); });
    benchtools::reportWithPeaks("CGraflibPng::Read", "libpng, one block", png);

    const benchtools::SChildTimes jpeg = benchtools::interleaveInChildren(
        rounds, 1,
        [&] {
            CGraflibJpeg image;
            if (!image.Read(jpegPath))
                fail("CGraflibJpeg::Read");
            delete[] image.data;
        },
        [&] { directJpeg(jpegPath); });
    benchtools::reportWithPeaks("CGraflibJpeg::Read", "libjpeg, one block", jpeg);
    return 0;
}
