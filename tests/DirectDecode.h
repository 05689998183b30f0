// Whole-file decoding straight into one block with libpng and libjpeg, the anchors of the
// image benchmarks of both programs. A failure ends the program.
#pragma once

#include "BenchTools.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <png.h>
#include <string>
#include <vector>

namespace directdecode {

inline void fail(const std::string &what)
{
    std::fprintf(stderr, "%s failed\n", what.c_str());
    std::exit(1);
}

// libpng into one block: header, rows straight into the block, end.
inline void directPng(const char *path)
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
inline void directJpeg(const char *path)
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

// A program's PNG and JPEG reader classes against the two decoders above, every pass in a
// child process of its own; `pixels` gives the block a reader hands out.
template <class PngReader, class JpegReader, class Pixels>
void benchReaders(const char *pngPath, const char *jpegPath, int rounds, Pixels pixels)
{
    const benchtools::SChildTimes png = benchtools::interleaveInChildren(
        rounds, 1,
        [&] {
            PngReader image;
            if (!image.Read(pngPath))
                fail("CGraflibPng::Read");
            delete[] pixels(image);
        },
        [&] { directPng(pngPath); });
    benchtools::reportWithPeaks("CGraflibPng::Read", "libpng, one block", png);

    const benchtools::SChildTimes jpeg = benchtools::interleaveInChildren(
        rounds, 1,
        [&] {
            JpegReader image;
            if (!image.Read(jpegPath))
                fail("CGraflibJpeg::Read");
            delete[] pixels(image);
        },
        [&] { directJpeg(jpegPath); });
    benchtools::reportWithPeaks("CGraflibJpeg::Read", "libjpeg, one block", jpeg);
}

} // namespace directdecode
