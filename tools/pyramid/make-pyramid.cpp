// make-pyramid [--alpha|--solid-alpha] <image.png|jpg|tga> <output folder> <map id>
//              <jpeg|tga|webp> [quality]
// Writes <folder>/K_<map id>.idx and .dat ("default.idx" for the map id "default") with four
// levels of 256 x 256 tiles, level 0 at full size, through the image library's own writers.
// Each coarser level is half the previous one rounded up, so no edge pixel is lost.
// --alpha keeps the image's transparency in TGA and WebP tiles (JPEG has none); without it
// every pixel inside the image is opaque. --solid-alpha does the same but rounds alpha to 0 or
// 255 on every level: lettering layers are drawn only where a pixel is fully opaque.
#include "imagelib/CFileIO.h"
#include "imagelib/CGraflibJpeg.h"
#include "imagelib/CGraflibPng.h"
#include "imagelib/CGraflibTga.h"
#include "imagelib/CGraflibWebp.h"
#include "imagelib/ImagePyramid.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Sizes the level array and bounds both the halving loop and the tile loop, so the index always
// gets this many grid records. Even a 1 x 1 image fills them, because halving rounds up and never
// reaches 0.
constexpr int kLevels = 4;

// Collects the rows WriteTile hands out into one RGBA tile.
class TileCollector : public CGraflib
{
public:
    // The buffer starts as all zeros, so a row that is never handed over stays transparent black.
    TileCollector()
        : rgba(size_t(IDX_TILE_SIZE) * IDX_TILE_SIZE * 4)
    {
    }
    // The reading side and the whole-file write are stubs that satisfy the base class; main uses
    // this object only as the row sink for WriteTile.
    bool Read(const char *, CFileRange *) override { return false; }
    int Write(const char *, int, MRB_CFileIO *) override { return 0; }
    bool OpenReadLine(const char *) override { return false; }
    void ReadLine(unsigned char *) override { }
    void CloseReadLine() override { }
    bool OpenWriteLine(const char *) override { return true; }
    void WriteLine(const unsigned char *row) override
    {
        // Rows are stored in arrival order, without a row number: with 256-pixel tiles the fourth
        // row lands at byte 3 * 256 * 4 = 3072. Rows past the tile height are dropped rather than
        // written beyond the buffer. As next is never reset, each tile needs a new collector.
        if (next < IDX_TILE_SIZE)
            memcpy(rgba.data() + size_t(next++) * IDX_TILE_SIZE * 4, row, IDX_TILE_SIZE * 4);
    }
    void CloseWriteLine() override { }

    std::vector<unsigned char> rgba;
    int next = 0;
};

// Loads the image as a 24-bit record, or 32-bit when keepAlpha (opaque when it has none).
bool loadImage(const char *path, CDataRect &image, bool keepAlpha)
{
    std::unique_ptr<CGraflib> reader;
    switch (MRB_CFileIO::GetFileType(path)) {
    case EFILETYPE_PNG: reader.reset(new CGraflibPng); break;
    case EFILETYPE_JPG: reader.reset(new CGraflibJpeg); break;
    case EFILETYPE_TGA: reader.reset(new CGraflibTga); break;
    default: return false;
    }
    if (!reader->Read(path) || !reader->data)
        return false;
    // Only the pixel array is passed on to the caller, so the palette is released here, ahead of
    // every later return.
    delete[] reader->palette;
    reader->palette = nullptr;
    // An 8-bit value becomes three equal channels, 200 giving 200, 200, 200. This comes before the
    // alpha step so that a grey image can go on from 24 to 32 bits there.
    if (reader->bits == 8) {
        const size_t n = size_t(reader->width) * reader->height;
        auto *rgb = new unsigned char[n * 3];
        for (size_t i = 0; i < n; ++i)
            memset(rgb + i * 3, reader->data[i], 3);
        delete[] reader->data;
        reader->data = rgb;
        reader->bits = 24;
    }
    if (keepAlpha && reader->bits == 24) {
        const size_t n = size_t(reader->width) * reader->height;
        auto *rgba = new unsigned char[n * 4];
        for (size_t i = 0; i < n; ++i) {
            memcpy(rgba + i * 4, reader->data + i * 3, 3);
            rgba[i * 4 + 3] = 255;
        }
        delete[] reader->data;
        reader->data = rgba;
        reader->bits = 32;
    }
    if (!keepAlpha)
        reader->To24Bit();
    // Any depth the steps above did not bring to the wanted one is refused, since halve and
    // solidifyAlpha compute byte offsets from it.
    const int wanted = keepAlpha ? 32 : 24;
    if (reader->bits != wanted) {
        delete[] reader->data;
        return false;
    }
    // The pixel array now belongs to the caller's record; main releases it with delete[] after the
    // tiles are written.
    image.data = reader->data;
    image.width = reader->width;
    image.height = reader->height;
    image.bits = wanted;
    return true;
}

// Rounds alpha in place: 128 and up becomes 255, 127 and below becomes 0. The colour bytes stay as
// they are. The image must be 32-bit, because the fixed step of 4 bytes would run past the end of
// a 24-bit one.
void solidifyAlpha(CDataRect &image)
{
    const size_t n = size_t(image.width) * image.height;
    for (size_t i = 0; i < n; ++i)
        image.data[i * 4 + 3] = image.data[i * 4 + 3] >= 128 ? 255 : 0;
}

// The next coarser level, half the size rounded up: each pixel averages its 2 x 2 block
// (clipped at an odd edge). With alpha the colour is weighted by it, so transparent black
// around a line does not darken the line.
CDataRect halve(const CDataRect &level)
{
    const int bpp = level.bits / 8;
    CDataRect half;
    // A width of 5 gives 3, and a width of 1 stays 1.
    half.width = (level.width + 1) / 2;
    half.height = (level.height + 1) / 2;
    half.bits = level.bits;
    // The caller owns the new array and has to free it.
    half.data = new unsigned char[half.ByteCount()]();
    for (int y = 0; y < half.height; ++y) {
        for (int x = 0; x < half.width; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            unsigned weight = 0, count = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const int sx = 2 * x + dx, sy = 2 * y + dy;
                    // At an odd edge the block has only 2 source pixels, or 1 in the corner; count
                    // keeps the alpha average right for these.
                    if (sx >= level.width || sy >= level.height)
                        continue;
                    const unsigned char *p = level.data + (size_t(sy) * level.width + sx) * bpp;
                    // Without alpha each pixel weighs 1, which makes the weighted mean below a
                    // plain one.
                    const unsigned w = bpp == 4 ? p[3] : 1;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += p[c] * w;
                    if (bpp == 4)
                        sum[3] += p[3];
                    weight += w;
                    ++count;
                }
            }
            unsigned char *d = half.data + (size_t(y) * half.width + x) * bpp;
            // Adding half the divisor rounds to nearest. One pixel of red 200 and alpha 255 beside
            // three transparent ones gives red (51000 + 127) / 255 = 200 and alpha (255 + 2) / 4 =
            // 64. A block with no weight at all is set to black, which also avoids dividing by
            // zero.
            for (int c = 0; c < 3; ++c)
                d[c] = weight ? (unsigned char)((sum[c] + weight / 2) / weight) : 0;
            if (bpp == 4)
                d[3] = (unsigned char)((sum[3] + count / 2) / count);
        }
    }
    return half;
}

} // namespace

// Returns 2 for a bad command line and 1 when reading or writing fails.
int main(int argc, char **argv)
{
    bool keepAlpha = false, solidAlpha = false;
    // Options must come before the other arguments. Each one is shifted out, so the image path
    // ends up in argv[1] whatever was given.
    while (argc > 1 && strncmp(argv[1], "--", 2) == 0) {
        if (strcmp(argv[1], "--alpha") == 0) {
            keepAlpha = true;
        } else if (strcmp(argv[1], "--solid-alpha") == 0) {
            keepAlpha = solidAlpha = true;
        } else {
            std::cerr << "unknown option " << argv[1] << "\n";
            return 2;
        }
        ++argv;
        --argc;
    }
    if (argc < 5) {
        std::cerr << "usage: make-pyramid [--alpha|--solid-alpha] <image> <output folder> <map id> "
                     "<jpeg|tga|webp> [quality]\n";
        return 2;
    }
    const std::string type = argv[4];
    const int tileType = type == "jpeg" ? IDX_TYPE_JPEG
        : type == "tga"                 ? IDX_TYPE_TGA32
        : type == "webp"                ? IDX_TYPE_WEBP
                                        : 0;
    if (tileType == 0) {
        std::cerr << "unknown tile type " << type << "\n";
        return 2;
    }
    // Quality matters only to the JPEG and WebP branches; TGA tiles ignore it.
    const int quality = argc > 5 ? atoi(argv[5]) : (tileType == IDX_TYPE_WEBP ? 75 : 80);
    const std::string id = argv[3];
    const std::string base = std::string(argv[2]) + "/" + (id == "default" ? "default" : "K_" + id);
    const std::string indexPath = base + ".idx", dataPath = base + ".dat";

    if (keepAlpha && tileType == IDX_TYPE_JPEG) {
        std::cerr << "JPEG tiles have no alpha\n";
        return 2;
    }

    CDataRect levels[kLevels];
    if (!loadImage(argv[1], levels[0], keepAlpha)) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    for (int l = 1; l < kLevels; ++l)
        levels[l] = halve(levels[l - 1]);
    // Rounding waits until all levels exist, so coarser levels average the true alpha. A block
    // with alphas 130, 130, 0, 0 averages to 65 and becomes 0; rounded first, it would average to
    // 128 and become 255.
    if (solidAlpha) {
        for (CDataRect &level : levels)
            solidifyAlpha(level);
    }

    FILE *data = fopen(dataPath.c_str(), "wb");
    if (!data) {
        std::cerr << "cannot create " << dataPath << "\n";
        return 1;
    }
    // Tiles are recorded level by level, row by row, then by column, in the same order as their
    // bytes in the data file. The offset is the running sum of the lengths before it.
    std::vector<IdxTileRecord> tiles;
    std::vector<IdxLevelRecord> grid;
    int32_t offset = 0;
    bool ok = true;
    for (int l = 0; l < kLevels && ok; ++l) {
        const CDataRect &image = levels[l];
        IdxLevelRecord record;
        // Rounds up so a partly filled tile still counts: 256 pixels need one column, 257 need
        // two.
        record.columns = (image.width + IDX_TILE_SIZE - 1) / IDX_TILE_SIZE;
        record.rows = (image.height + IDX_TILE_SIZE - 1) / IDX_TILE_SIZE;
        grid.push_back(record);
        for (int b = 0; b < record.rows && ok; ++b) {
            for (int a = 0; a < record.columns && ok; ++a) {
                TileCollector tile;
                WriteTile(&tile, image, a, b);
                int32_t length = 0;
                if (tileType == IDX_TYPE_JPEG) {
                    // JPEG takes three bytes per pixel, so the fourth byte of each collected pixel
                    // is left out.
                    std::vector<unsigned char> rgb(size_t(IDX_TILE_SIZE) * IDX_TILE_SIZE * 3);
                    for (size_t i = 0; i < rgb.size() / 3; ++i)
                        memcpy(&rgb[i * 3], &tile.rgba[i * 4], 3);
                    CGraphicsJpeg coder;
                    length = coder.WriteJpegToStream(
                        data, IDX_TILE_SIZE, IDX_TILE_SIZE, rgb.data(), quality);
                } else {
                    // TGA and WebP tiles go through the image classes' own file writers.
                    fflush(data);
                    std::unique_ptr<CGraflib> writer;
                    if (tileType == IDX_TYPE_TGA32) {
                        writer.reset(new CGraflibTga);
                    } else {
                        auto *webp = new CGraflibWebp;
                        webp->quality = quality;
                        writer.reset(webp);
                    }
                    writer->width = writer->height = IDX_TILE_SIZE;
                    writer->bits = 32;
                    // The writer only borrows the tile's buffer, which the vector keeps owning;
                    // the pointer is cleared again before the writer is destroyed.
                    writer->data = tile.rgba.data();
                    const std::string tilePath = dataPath + ".tile";
                    if (tileType == IDX_TYPE_TGA32)
                        static_cast<CGraflibTga *>(writer.get())
                            ->SwapRedBlue(); // TGA stores B, G, R
                    ok = writer->Write(tilePath.c_str()) != 0;
                    writer->data = nullptr;
                    int32_t size = 0;
                    // The encoded tile is read back from its scratch file and appended to the data
                    // file. The scratch file is removed after every tile, also after a failure.
                    unsigned char *bytes = MRB_CFileIO::ReadWholeFile(tilePath.c_str(), &size);
                    ok = ok && bytes && fwrite(bytes, 1, size_t(size), data) == size_t(size);
                    length = size;
                    delete[] bytes;
                    remove(tilePath.c_str());
                }
                // An empty tile counts as a failure, and clearing ok ends all three loops.
                if (length <= 0)
                    ok = false;
                tiles.push_back({offset, length});
                offset += length;
            }
        }
    }
    // fclose stands first so the file is closed even when ok is already false. Its result counts
    // because buffered bytes may only reach the disk here.
    ok = fclose(data) == 0 && ok;
    for (CDataRect &level : levels)
        delete[] level.data;
    if (!ok) {
        std::cerr << "writing " << dataPath << " failed\n";
        return 1;
    }
    // The index is written only once the data file is complete. The pixels are already freed, but
    // the width and height in levels[0] are still valid.
    IdxWriteIndex(indexPath.c_str(), tiles, grid, tileType, levels[0].width, levels[0].height,
        IDX_TILE_SIZE, IDX_TILE_SIZE);
    std::cout << indexPath << ": " << tiles.size() << " tiles\n";
    return 0;
}
