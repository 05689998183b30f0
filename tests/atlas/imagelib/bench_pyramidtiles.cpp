// bench_pyramidtiles <index> [level]: reads every tile of a level through IdxReadTile and
// decodes the same tile bytes directly with libjpeg / libwebp, and prints both times.
// Make the pyramid first, e.g. make-pyramid big.png out 1 webp (8192 x 8192 or larger).
#include "imagelib/CDataRect.h"
#include "imagelib/ImagePyramid.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <jpeglib.h>
#include <string>
#include <vector>
#include <webp/decode.h>

namespace {

// Builds the value from single bytes, so the result does not depend on the machine's byte order or
// on alignment: 01 02 00 00 gives 513. Each byte is widened to unsigned first, since a top byte of
// 0x80 or more would not fit a signed shift.
int32_t le32(const unsigned char *p)
{
    return int32_t(
        uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// Decodes one tile into out, which the caller passes again for the next tile so that its capacity
// is reused. Fatal errors go to libjpeg's standard handler, which ends the process, so there is no
// failing return.
bool rawJpeg(const unsigned char *bytes, size_t size, std::vector<unsigned char> &out)
{
    jpeg_decompress_struct d;
    jpeg_error_mgr err;
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, bytes, (unsigned long)size);
    jpeg_read_header(&d, TRUE);
    jpeg_start_decompress(&d);
    // The output size is valid only once jpeg_start_decompress has run.
    const size_t stride = size_t(d.output_width) * d.output_components;
    out.resize(stride * d.output_height);
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = out.data() + stride * d.output_scanline;
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return true;
}

} // namespace

// Loads the index and its data file into memory, then times two passes over one level: IdxReadTile
// by column and row, and the bare decoders on the same records. The index is read as a 96-byte
// header, 12 bytes per level (first record, columns, rows) and 8 bytes per tile (offset, length).
int main(int argc, char **argv)
{
    if (argc < 2) {
        std::cerr << "usage: bench_pyramidtiles <index> [level]\n";
        return 2;
    }
    const std::string index = argv[1];
    const int level = argc > 2 ? atoi(argv[2]) : 0;
    std::ifstream in(index, std::ios::binary);
    std::vector<unsigned char> idx(
        (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The data file shares the index's name up to the last dot: a/big.idx leads to a/big.dat.
    const std::string dataPath = index.substr(0, index.rfind('.')) + ".dat";
    std::ifstream din(dataPath, std::ios::binary);
    std::vector<unsigned char> dat(
        (std::istreambuf_iterator<char>(din)), std::istreambuf_iterator<char>());
    // An index that cannot be opened leaves the vector empty and ends here too.
    if (idx.size() < 96) {
        std::cerr << "no index\n";
        return 1;
    }
    const bool webp = std::string(reinterpret_cast<char *>(idx.data()), 4) == "WEBP";
    const int32_t levels = le32(&idx[12]);
    const unsigned char *lv = &idx[96 + 12 * size_t(level)];
    const int32_t first = le32(lv), cols = le32(lv + 4), rows = le32(lv + 8);
    std::cout << cols << " x " << rows << " tiles, " << (webp ? "WebP" : "JPEG") << "\n";

    using Clock = std::chrono::steady_clock;
    auto t0 = Clock::now();
    std::clock_t c0 = std::clock();
    // Sums tile widths just for the exit code: a level without tiles ends with 1.
    long pixels = 0;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            CDataRect tile;
            if (IdxReadTile(index.c_str(), &tile, x, y, level) != 0) {
                std::cerr << "tile " << x << "," << y << " failed\n";
                return 1;
            }
            pixels += tile.width;
            delete[] tile.data;
        }
    }
    const double library = std::chrono::duration<double>(Clock::now() - t0).count();
    const double libraryCpu = double(std::clock() - c0) / CLOCKS_PER_SEC;

    t0 = Clock::now();
    c0 = std::clock();
    std::vector<unsigned char> out;
    for (int i = 0; i < cols * rows; ++i) {
        // With 3 levels and first 0, tile 5 has its record at 96 + 36 + 40 = 172.
        const unsigned char *rec = &idx[96 + 12 * size_t(levels) + 8 * size_t(first + i)];
        const int32_t offset = le32(rec), length = le32(rec + 4);
        const unsigned char *bytes = dat.data() + offset;
        if (webp) {
            if (bytes[2] & 1)
                continue; // single-colour containers hold no stream
            int w = 0, h = 0;
            // The stream starts after the container's 8 bytes, and byte 3 holds the bit depth.
            uint8_t *decoded = bytes[3] == 32
                ? WebPDecodeRGBA(bytes + 8, size_t(length - 8), &w, &h)
                : WebPDecodeRGB(bytes + 8, size_t(length - 8), &w, &h);
            WebPFree(decoded);
        } else {
            rawJpeg(bytes, size_t(length), out);
        }
    }
    const double raw = std::chrono::duration<double>(Clock::now() - t0).count();
    const double rawCpu = double(std::clock() - c0) / CLOCKS_PER_SEC;
    // CPU time is steadier than wall time on a busy machine.
    printf("IdxReadTile: %.3f s (cpu %.3f s)   direct decode: %.3f s (cpu %.3f s)   "
           "ratio %.2f (cpu %.2f)\n",
        library, libraryCpu, raw, rawCpu, library / raw, libraryCpu / rawCpu);
    return pixels > 0 ? 0 : 1;
}
