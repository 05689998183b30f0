/*
 * Reads and writes whole PNG pictures through libpng. A read opens the file, seeks to the
 * picture's offset and hands the stream to pngDecode, which allocates the pixel block and passes
 * it to the caller; a write picks a colour type from the bit count and goes through pngWrite to
 * pngEncode. The two functions that call setjmp hold no C++ objects with destructors, because
 * libpng reports errors by longjmp. Files are opened and closed outside them, so the file is
 * closed after a libpng error too.
 */
#include "imagelib/CGraflibPng.h"
#include "imagelib/PictureLimit.h"
#if IMAGELIB_RARO3Z
#include "imagelib/Map3dLog.h"
#endif

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <ostream>
#include <png.h>
#include <vector>

IMAGELIB_NS_BEGIN

namespace {

// Only warnings are silenced. Errors keep libpng's default handler, which ends in the longjmp that
// pngDecode and pngEncode catch.
void pngSilentWarning(png_structp, png_const_charp) { }

// Ancillary chunks (text, profiles) larger than this are refused, as are more than this many.
constexpr png_alloc_size_t kPngChunkBytes = 8 * 1024 * 1024;
constexpr png_uint_32 kPngChunkCount = 1000;

// The picture limit and the chunk limits, set before libpng reads the header.
void pngSetLimits(png_structp png, int32_t maxSide)
{
    // A caller can only tighten the limit: with a program limit of 8000, a maxSide of 2000 gives
    // 2000, while 0 or 9000 leaves 8000.
    int32_t side = PictureLimit::maxSide();
    if (maxSide > 0 && maxSide < side)
        side = maxSide;
    png_set_user_limits(png, png_uint_32(side), png_uint_32(side));
    png_set_chunk_malloc_max(png, kPngChunkBytes);
    png_set_chunk_cache_max(png, kPngChunkCount);
    // Texts, profiles and the like are never used: skipped unread, since libpng allocates and
    // clears a text chunk's whole stated length before it finds the file too short.
    static const png_byte unused[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf";
    // The 6 must match the number of names above, each four letters and a zero byte; the last zero
    // is the string literal's own.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, unused, 6);
}

// Kept free of C++ objects with destructors: libpng leaves it by longjmp. The rows are
// decoded straight into the block handed out; an image of less than one byte per pixel hands
// out an empty block, its rows are still decoded (into scratch rows) so a damaged stream fails.
bool pngDecode(FILE *file, uint64_t available, unsigned char **block, int32_t *width,
    int32_t *height, int32_t *bits, int32_t maxSide)
{
    png_structp png
        = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, pngSilentWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // These change after setjmp and are read again after a longjmp. Without volatile their values
    // would then be indeterminate, and the deletes below could miss a block or free a wrong
    // pointer. Starting at null makes the deletes harmless when an error comes before the
    // allocations.
    unsigned char *volatile out = nullptr;
    unsigned char *volatile scratch = nullptr;
    png_bytepp volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        delete[] out;
        delete[] scratch;
        delete[] rows;
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    pngSetLimits(png, maxSide);
    png_read_info(png, info);
    // A header that claims more than its data can inflate to is refused before allocating.
    if (!PictureLimit::pngDataSuffices(
            PictureLimit::pngRawBytes(png_get_image_width(png, info),
                png_get_image_height(png, info),
                png_get_bit_depth(png, info) * png_get_channels(png, info)),
            available)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Must come before png_read_update_info; png_read_image then runs all passes of an interlaced
    // picture over the same rows.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    // Whole bytes per pixel, rounded down: 8-bit RGB, 100 wide, has 300-byte rows and gives 3, so
    // bits becomes 24. A 1-bit picture 100 wide has 13-byte rows and gives 0, which leads to the
    // scratch rows.
    const size_t bpp = w ? rowBytes / w : 0;
    // The record's sizes are 32-bit.
    if (w == 0 || h == 0 || w > INT_MAX || h > INT_MAX || bpp * w * h > size_t(INT_MAX)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // With bpp 0 this asks for zero bytes, which still yields a non-null pointer, so the test
    // below does not mistake that case for a failed allocation.
    out = new (std::nothrow) unsigned char[bpp * w * h];
    rows = new (std::nothrow) png_bytep[h];
    if (!out || !rows) {
        delete[] out;
        delete[] rows;
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    if (bpp > 0) {
        for (png_uint_32 y = 0; y < h; ++y)
            rows[y] = out + size_t(y) * rowBytes;
    } else {
        scratch = new (std::nothrow) unsigned char[rowBytes * h];
        if (!scratch) {
            delete[] out;
            delete[] rows;
            png_destroy_read_struct(&png, &info, nullptr);
            return false;
        }
        for (png_uint_32 y = 0; y < h; ++y)
            rows[y] = scratch + size_t(y) * rowBytes;
    }
    // The out parameters are set only after the picture and the chunks behind it have been read,
    // so a failed decode leaves the caller's values alone. On success the caller owns the block,
    // which was made with new[].
    png_read_image(png, rows);
    png_read_end(png, info);
    delete[] scratch;
    delete[] rows;
    *block = out;
    *width = int32_t(w);
    *height = int32_t(h);
    *bits = int32_t(8 * bpp);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool pngEncode(FILE *file, png_bytep *rows, int width, int height, int bitDepth, int colourType)
{
    png_structp png
        = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, pngSilentWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // A libpng error in the calls below lands here. The rows belong to pngWrite, so only the
    // libpng structures are released.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), bitDepth, colourType,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows);
    // Writes header, rows and end in one call. The byte swap affects only 16-bit samples; 8-bit
    // ones pass unchanged.
    png_write_png(png, info, PNG_TRANSFORM_SWAP_ENDIAN, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool pngWrite(const char *path, int width, int height, const unsigned char *block,
    int bytesPerPixel, int bitDepth, int colourType)
{
    if (!block || width <= 0 || height <= 0)
        return false;
    FILE *file = fopen(path, "wb");
    if (!file)
        return false;
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int i = 0; i < height; ++i)
        rows[size_t(i)] = const_cast<png_bytep>(block + size_t(i) * width * bytesPerPixel);
    const bool ok = pngEncode(file, rows.data(), width, height, bitDepth, colourType);
    // fclose comes first so that the file is closed even when encoding failed. Its result counts
    // because buffered bytes may reach the disk only here.
    return fclose(file) == 0 && ok;
}

} // namespace

bool PngReadFile(const char *path, unsigned char **block, int32_t *width, int32_t *height,
    int32_t *bits, int32_t offset, int32_t maxSide)
{
    FILE *file = fopen(path, "rb");
    if (!file)
        return false;
    const int64_t available = PictureLimit::seekAndMeasure(file, offset);
    const bool ok = available >= 0
        && pngDecode(file, uint64_t(available), block, width, height, bits, maxSide);
    fclose(file);
    return ok;
}

bool PngWriteGrey(
    const char *path, int width, int height, const unsigned char *block, int bytesPerPixel)
{
    return pngWrite(
        path, width, height, block, bytesPerPixel, 8 * bytesPerPixel, PNG_COLOR_TYPE_GRAY);
}

bool PngWriteColour(
    const char *path, int width, int height, const unsigned char *block, int bytesPerPixel)
{
    if (bytesPerPixel != 3 && bytesPerPixel != 4)
        return false;
    return pngWrite(path, width, height, block, bytesPerPixel, 8,
        bytesPerPixel == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA);
}

bool PngWriteFile(const char *path, const unsigned char *block, int width, int height, int bits)
{
    // 8 and 16 bits are written as grey, 24 and 32 as RGB and RGBA. A count of 48 divides to 6,
    // which PngWriteColour refuses.
    if (bits == 8 || bits == 16)
        return PngWriteGrey(path, width, height, block, bits / 8);
    return PngWriteColour(path, width, height, block, bits / 8);
}

bool CGraflibPng::Read(const char *path, CFileRange *range)
{
#if IMAGELIB_RARO3Z
    Map3dLogStream() << "CGraflibPng::Read START XXX:" << path;
    Map3dLogFlush();
#endif
    return PngReadFile(path, &data, &width, &height, &bits, range ? range->offset : 0, maxSide);
}

#if !IMAGELIB_RARO3Z
int CGraflibPng::Write(const char *path, int, MRB_CFileIO *)
#else
int CGraflibPng::Write(const char *path)
#endif
{
    // The result is a plain 1 or 0, not a byte count.
    return PngWriteFile(path, data, width, height, bits) ? 1 : 0;
}

IMAGELIB_NS_END
