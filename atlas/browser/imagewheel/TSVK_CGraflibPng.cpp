/*
 * Decodes and encodes PNG pictures with libpng, from a file or a place inside one, and to a file
 * or a byte vector. Both directions follow one pattern: a free function owns the libpng
 * structures, and any error inside libpng jumps back to its setjmp, which frees everything and
 * returns false. The class methods around them open and close the file, check the layout and copy
 * results into the record only after success.
 */
#include "browser/imagewheel/TSVK_CGraflibPng.h"

#include "imagelib/PictureLimit.h"

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <png.h>

namespace {

void silentWarning(png_structp, png_const_charp) { }

// A damaged file is an answer (false), not a message.
[[noreturn]] void silentError(png_structp png, png_const_charp)
{
    // Does not return: control goes back to the setjmp in readPngStream or writePng, which cleans
    // up.
    png_longjmp(png, 1);
}

// No C++ object with a destructor may live in these frames: libpng leaves them by longjmp.
struct SPngRead
{
    unsigned char *block = nullptr;
    int width = 0;
    int height = 0;
    int channels = 0;
    int bitDepth = 0;
    int colourType = 0;
};

bool readPngStream(FILE *file, uint64_t available, SPngRead *out)
{
    png_structp png
        = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, silentError, silentWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Both pointers change after setjmp and are read after a longjmp; without volatile their
    // values would be indeterminate there. Starting from null lets the error branch delete them at
    // whatever point the jump came.
    unsigned char *volatile block = nullptr;
    png_bytep *volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        delete[] block;
        delete[] rows;
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_set_user_limits(
        png, png_uint_32(PictureLimit::maxSide()), png_uint_32(PictureLimit::maxSide()));
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // Depth and colour type are taken before the transformations below, so they describe the file
    // and not the decoded block.
    const int bitDepth = png_get_bit_depth(png, info);
    const int colourType = png_get_color_type(png, info);
    // A header that claims more than its data can inflate to is refused before allocating.
    if (!PictureLimit::pngDataSuffices(
            PictureLimit::pngRawBytes(width, height, bitDepth * png_get_channels(png, info)),
            available))
        png_error(png, "more pixels than data");
    if (bitDepth == 16)
        png_set_strip_16(png);
    // Grey samples are scaled to the full range, so a 1-bit 1 becomes 255. Palette indices are
    // only unpacked to one byte each, so a 4-bit index 5 stays 5 and still fits the palette.
    if (bitDepth < 8) {
        if (colourType == PNG_COLOR_TYPE_GRAY)
            png_set_expand_gray_1_2_4_to_8(png);
        else
            png_set_packing(png);
    }
    // Lets png_read_image run all passes of an interlaced file, so that the rows come out
    // complete.
    png_set_interlace_handling(png);
    // Channels and row bytes count the transformations only after this call, so every png_set call
    // for the pixels must stand before it.
    png_read_update_info(png, info);
    const int channels = png_get_channels(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    // Worked out in 64 bits: 30000 × 20000 × 4 is 2,400,000,000, which is over INT_MAX and would
    // be refused, where an int would have overflowed.
    const uint64_t total = uint64_t(width) * height * uint64_t(channels);
    if (!PictureLimit::allows(width, height) || rowBytes != size_t(width) * size_t(channels)
        || total > uint64_t(INT_MAX))
        png_error(png, "unsupported layout");
    block = new unsigned char[size_t(total)];
    rows = new png_bytep[height];
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = block + size_t(y) * rowBytes;
    png_read_image(png, rows);
    delete[] rows;
    rows = nullptr;
    png_destroy_read_struct(&png, &info, nullptr);
    // From here the block, made with new[], belongs to the caller.
    out->block = block;
    out->width = int(width);
    out->height = int(height);
    out->channels = channels;
    out->bitDepth = bitDepth;
    out->colourType = colourType;
    return true;
}

// An exception must not pass through libpng's C frames, so it is caught here. The error is raised
// after the handler has ended, because a longjmp out of a catch block would skip the exception's
// own clean-up.
void writeToVector(png_structp png, png_bytep bytes, png_size_t count)
{
    auto *out = static_cast<std::vector<unsigned char> *>(png_get_io_ptr(png));
    bool failed = false;
    try {
        out->insert(out->end(), bytes, bytes + count);
    } catch (...) {
        failed = true;
    }
    if (failed)
        png_error(png, "out of memory");
}

void writeToFile(png_structp png, png_bytep bytes, png_size_t count)
{
    if (fwrite(bytes, 1, count, static_cast<FILE *>(png_get_io_ptr(png))) != count)
        png_error(png, "write failed");
}

void flushNothing(png_structp) { }

// One writer for the grey and the colour course: the rows of the caller's block go out with
// first and third byte of colour pixels exchanged.
bool writePng(png_rw_ptr writer, void *io, const unsigned char *pixels, int width, int height,
    int bytesPerPixel, int bitDepth, int colourType)
{
    png_structp png
        = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, silentError, silentWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    png_bytep *volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        delete[] rows;
        png_destroy_write_struct(&png, &info);
        return false;
    }
    rows = new png_bytep[size_t(height)];
    const size_t stride = size_t(width) * size_t(bytesPerPixel);
    // libpng's row type is not const, but writing only reads the rows; the exchange of bytes below
    // happens in libpng's own row buffer.
    for (int y = 0; y < height; ++y)
        rows[y] = const_cast<png_bytep>(pixels + size_t(y) * stride);
    png_set_write_fn(png, io, writer, flushNothing);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), bitDepth, colourType,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Grey types lack the colour bit and go out unchanged; RGB and RGB with alpha have it.
    if (colourType & PNG_COLOR_MASK_COLOR)
        png_set_bgr(png);
    png_write_image(png, rows);
    png_write_end(png, info);
    delete[] rows;
    png_destroy_write_struct(&png, &info);
    return true;
}

struct SPngLayout
{
    int bytesPerPixel = 0;
    int bitDepth = 0;
    int colourType = 0;
};

// Maps the record's depth to PNG terms and refuses an empty picture; at 16 bits a pixel is one
// grey sample of 2 bytes.
bool layoutOf(const TSVK_CDataRect &image, SPngLayout *layout)
{
    if (!image.data || image.width <= 0 || image.height <= 0)
        return false;
    switch (image.bits) {
    case 8: *layout = {1, 8, PNG_COLOR_TYPE_GRAY}; return true;
    case 16: *layout = {2, 16, PNG_COLOR_TYPE_GRAY}; return true;
    case 24: *layout = {3, 8, PNG_COLOR_TYPE_RGB}; return true;
    case 32: *layout = {4, 8, PNG_COLOR_TYPE_RGB_ALPHA}; return true;
    default: return false;
    }
}

} // namespace

bool TSVK_CGraflibPng::Read(const char *path, const TSVK_CFileRange *range)
{
    FILE *file = fopen(path, "rb");
    if (!file)
        return false;
    // The length is not needed: the decoder stops at the PNG's own end.
    const int64_t available = PictureLimit::seekAndMeasure(file, range ? range->offset : 0);
    // Nothing can be read at that offset. Otherwise the count is the upper bound against which the
    // header's claimed size is checked.
    if (available < 0) {
        fclose(file);
        return false;
    }
    SPngRead result;
    const bool ok = readPngStream(file, uint64_t(available), &result);
    fclose(file);
    if (!ok)
        return false;
    data = result.block;
    width = result.width;
    height = result.height;
    bits = result.channels * 8;
    fileBitDepth = result.bitDepth;
    fileColourType = result.colourType;
    return true;
}

bool TSVK_CGraflibPng::Write(const char *path)
{
    SPngLayout layout;
    // Checked before fopen, since opening with "wb" would already empty an existing file.
    if (!layoutOf(*this, &layout))
        return false;
    FILE *file = fopen(path, "wb");
    if (!file)
        return false;
    const bool ok = writePng(writeToFile, file, data, width, height, layout.bytesPerPixel,
        layout.bitDepth, layout.colourType);
    // fclose stands first so that the file is closed even when encoding failed; it also reports
    // errors in flushing the last bytes.
    return fclose(file) == 0 && ok;
}

bool TSVK_CGraflibPng::WriteToMemory(std::vector<unsigned char> &out) const
{
    SPngLayout layout;
    out.clear();
    if (!layoutOf(*this, &layout))
        return false;
    // A failure midway can leave the first bytes in out, so the result decides, not whether out is
    // empty.
    return writePng(writeToVector, &out, data, width, height, layout.bytesPerPixel, layout.bitDepth,
        layout.colourType);
}
