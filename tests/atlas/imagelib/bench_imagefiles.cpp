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

    directdecode::benchReaders<CGraflibPng, CGraflibJpeg>(
        pngPath, jpegPath, rounds, [](auto &image) { return image.data; });
    return 0;
}
