// make-bench-picture <width> <height> <out.png> [out.jpg]: writes a deterministic RGB picture
// that compresses like a printed map (smooth colour areas, fine grain, sharp lines) as an 8-bit
// PNG and, when asked, as a JPEG of quality 85. Fixture generator for the benchmarks.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <png.h>
#include <vector>

namespace {

// Fills one row from nothing but y and the width, so the PNG and the JPEG get the same pixels
// without the picture ever being held in memory. The row must already have room for width * 3
// bytes.
void pixelRow(int y, int width, std::vector<unsigned char> &row)
{
    unsigned state = 2166136261u ^ unsigned(y) * 16777619u;
    for (int x = 0; x < width; ++x) {
        // Unsigned arithmetic wraps at 32 bits, which gives the same sequence on each run. The
        // step comes before the line test, so the grain of a pixel does not depend on the lines.
        state = state * 1664525u + 1013904223u;
        const double u = x / 640.0, v = y / 480.0;
        const double relief = std::sin(u * 2.1 + std::cos(v * 1.3)) + std::cos(v * 1.7 - u * 0.6);
        // The top three bits give 0 to 7, so the grain runs from -4 to 3.
        const int grain = int(state >> 29) - 4;
        const bool line = (x + 3 * y) % 997 < 3 || (5 * x - y) % 1499 < 2;
        unsigned char *p = &row[size_t(x) * 3];
        if (line) {
            p[0] = 40, p[1] = 30, p[2] = 120;
            continue;
        }
        // Relief lies between -2 and 2, so red can leave the byte range: 150 + 60 * 2 + 3 = 273 is
        // cut to 255.
        p[0] = (unsigned char)std::max(0, std::min(255, int(150 + 60 * relief) + grain));
        p[1] = (unsigned char)std::max(
            0, std::min(255, int(170 + 40 * std::sin(relief * 2)) + grain));
        p[2] = (unsigned char)std::max(0, std::min(255, int(110 - 50 * relief) + grain));
    }
}

bool writePng(const char *path, int width, int height)
{
    FILE *file = std::fopen(path, "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, which then returns non-zero and leads
    // into the cleanup. A null info ends the test first, so png_jmpbuf never sees a null png.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> row(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        pixelRow(y, width, row);
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may only reach the disk here, so a full disk can show up as a failing fclose.
    return std::fclose(file) == 0;
}

bool writeJpeg(const char *path, int width, int height)
{
    FILE *file = std::fopen(path, "wb");
    if (!file)
        return false;
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The standard handler prints a message and exits the process on a fatal error, so false is
    // returned only when opening or closing fails.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, file);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // Needs in_color_space set beforehand, and must precede jpeg_set_quality because it resets the
    // quantisation tables.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 85, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        pixelRow(y, width, row);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: make-bench-picture <width> <height> <out.png> [out.jpg]\n");
        return 2;
    }
    const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
    // atoi gives 0 for text that is not a number, so such arguments are refused here too.
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535) {
        std::fprintf(stderr, "make-bench-picture: bad size\n");
        return 2;
    }
    if (!writePng(argv[3], width, height)) {
        std::fprintf(stderr, "make-bench-picture: cannot write %s\n", argv[3]);
        return 1;
    }
    // The JPEG is optional and comes second: if it fails, the finished PNG stays on disk although
    // the exit code is 1.
    if (argc > 4 && !writeJpeg(argv[4], width, height)) {
        std::fprintf(stderr, "make-bench-picture: cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
