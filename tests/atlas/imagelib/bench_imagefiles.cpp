// bench_imagefiles <picture.png> <picture.jpg> [rounds]: decodes a large picture (the README's
// command makes one of 8000 x 4000) with the image library's PNG and JPEG classes and, as the
// anchor, with libpng and libjpeg straight into one block. Every pass runs in a child process
// of its own, so the peak memory printed is the pass's own. Lines end with the ratio of the
// medians of CPU time.
#include "BenchTools.h"
#include "imagelib/CGraflibJpeg.h"
#include "imagelib/CGraflibPng.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <string>
#include <vector>

namespace {

void fail(const std::string &what)
{
    std::fprintf(stderr, "%s failed\n", what.c_str());
    std::exit(1);
}

// libpng into one block: header, rows straight into the block, end.
void directPng(const char *path)
{
    FILE *file = std::fopen(path, "rb");
    if (!file)
        fail("open");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
        fail("libpng");
    png_init_io(png, file);
    png_read_info(png, info);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    auto *block = new unsigned char[rowBytes * height];
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = block + y * rowBytes;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    delete[] block;
}

// libjpeg into one block, rows straight into it.
void directJpeg(const char *path)
{
    FILE *file = std::fopen(path, "rb");
    if (!file)
        fail("open");
    jpeg_decompress_struct d;
    jpeg_error_mgr err;
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_stdio_src(&d, file);
    jpeg_read_header(&d, TRUE);
    jpeg_start_decompress(&d);
    const size_t stride = size_t(d.output_width) * d.output_components;
    auto *block = new unsigned char[stride * d.output_height];
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = block + stride * d.output_scanline;
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    std::fclose(file);
    delete[] block;
}

void report(const std::string &what, const std::string &anchor, const benchtools::SChildTimes &t)
{
    std::printf("%s: peak memory %.0f MiB, %s %.0f MiB\n", what.c_str(), t.oursPeakMiB,
        anchor.c_str(), t.anchorPeakMiB);
    benchtools::report(what, anchor, t.times);
}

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
    report("CGraflibPng::Read", "libpng, one block", png);

    const benchtools::SChildTimes jpeg = benchtools::interleaveInChildren(
        rounds, 1,
        [&] {
            CGraflibJpeg image;
            if (!image.Read(jpegPath))
                fail("CGraflibJpeg::Read");
            delete[] image.data;
        },
        [&] { directJpeg(jpegPath); });
    report("CGraflibJpeg::Read", "libjpeg, one block", jpeg);
    return 0;
}
