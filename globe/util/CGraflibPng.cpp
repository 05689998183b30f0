#include "util/CGraflibPng.h"

#include "util/AtomicFile.h"
#include "util/CFileIO.h"

#include <QByteArray>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <png.h>
#include <vector>

// Everything the long-jump may cross is plain data owned by this record, freed by its owner
// after the jump returns.
struct SGraflibPngRead
{
    FILE *file = nullptr;
    const unsigned char *memory = nullptr; // read from here instead of file when set
    size_t memorySize = 0;
    size_t memoryPos = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    unsigned char *scratch = nullptr; // rows as libpng delivers them, when they need converting
    png_bytep *rows = nullptr;
    unsigned char *out = nullptr; // the block handed out; freed here only after a failure

    ~SGraflibPngRead()
    {
        if (png)
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        delete[] rows;
        delete[] scratch;
        delete[] out;
        if (file)
            fclose(file);
    }
};

namespace {

// Largest ancillary chunk (text, profile) and most chunks we let libpng keep.
const png_alloc_size_t kMaxChunkBytes = 8 * 1024 * 1024;
const png_uint_32 kMaxChunkCount = 1000;
const png_byte kIgnoredChunks[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0pCAL\0sCAL";
const int kIgnoredChunkCount = 8;

void pngSilentWarning(png_structp, png_const_charp) { }

void pngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Rows of libpng's own size into the row table; false after a codec error.
bool decodeRows(SGraflibPngRead &r)
{
    if (setjmp(png_jmpbuf(r.png)))
        return false;
    png_read_image(r.png, r.rows);
    png_read_end(r.png, nullptr);
    return true;
}

// The rows one at a time into one scratch row, each handed to convert; false after a codec
// error. Only for images without interlacing.
template <typename Convert>
bool decodeRowByRow(SGraflibPngRead &r, png_uint_32 height, Convert convert)
{
    if (setjmp(png_jmpbuf(r.png)))
        return false;
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(r.png, r.scratch, nullptr);
        convert(r.scratch, int(y));
    }
    png_read_end(r.png, nullptr);
    return true;
}

void readFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto *r = static_cast<SGraflibPngRead *>(png_get_io_ptr(png));
    if (length > r->memorySize - r->memoryPos)
        png_error(png, "read past the end");
    std::memcpy(out, r->memory + r->memoryPos, length);
    r->memoryPos += length;
}

bool readHeader(SGraflibPngRead &r)
{
    if (setjmp(png_jmpbuf(r.png)))
        return false;
    // Sizes and chunks from outside must not make libpng allocate without bound.
    const auto side = png_uint_32(CGraflib::MaxPictureSide());
    png_set_user_limits(r.png, side, side);
    png_set_chunk_malloc_max(r.png, kMaxChunkBytes);
    png_set_chunk_cache_max(r.png, kMaxChunkCount);
    // Text, profiles and the like are never used: skipped unread instead of allocated whole.
    png_set_keep_unknown_chunks(r.png, PNG_HANDLE_CHUNK_NEVER, kIgnoredChunks, kIgnoredChunkCount);
    if (r.memory)
        png_set_read_fn(r.png, &r, readFromMemory);
    else
        png_init_io(r.png, r.file);
    png_read_info(r.png, r.info);
    return true;
}

// One sample of `depth` bits (1, 2, 4 or 8) at index x of a packed row, leftmost bits first.
inline unsigned pngSampleAt(const unsigned char *row, int x, int depth)
{
    if (depth == 8)
        return row[x];
    const int perByte = 8 / depth;
    const int shift = 8 - depth * (x % perByte + 1);
    return (row[x / perByte] >> shift) & ((1u << depth) - 1);
}

struct SPngWrite
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~SPngWrite()
    {
        if (png)
            png_destroy_write_struct(&png, info ? &info : nullptr);
    }
};

void writeToBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<QByteArray *>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char *>(data), int(length));
}

void flushNothing(png_structp) { }

bool encode(
    SPngWrite &w, QByteArray *out, int width, int height, int depth, int colorType, png_bytep *rows)
{
    if (setjmp(png_jmpbuf(w.png)))
        return false;
    png_set_write_fn(w.png, out, writeToBytes, flushNothing);
    png_set_IHDR(w.png, w.info, png_uint_32(width), png_uint_32(height), depth, colorType,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(w.png, w.info, rows);
    png_write_png(w.png, w.info, PNG_TRANSFORM_BGR, nullptr);
    return true;
}

} // namespace

bool CGraflibPng::Read(const char *path, SFileRange *range)
{
    SGraflibPngRead r;
    r.file = IsRegularFile(path) ? fopen(path, "rb") : nullptr;
    if (!r.file)
        return false;
    if (range && (range->mFilePosition < 0 || fseek(r.file, range->mFilePosition, SEEK_SET) != 0))
        return false;
    // The data the picture must fit in: the rest of the file, or less when the size is known.
    const long long left = BytesLeft(r.file);
    if (left < 0)
        return false;
    auto available = static_cast<unsigned long long>(left);
    if (range && range->mFileSize > 0
        && static_cast<unsigned long long>(range->mFileSize) < available)
        available = static_cast<unsigned long long>(range->mFileSize);
    return Decode(r, available);
}

bool CGraflibPng::ReadMemory(const unsigned char *bytes, size_t count)
{
    if (!bytes || count == 0)
        return false;
    SGraflibPngRead r;
    r.memory = bytes;
    r.memorySize = count;
    return Decode(r, count);
}

bool CGraflibPng::Decode(SGraflibPngRead &r, unsigned long long available)
{
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngSilentWarning);
    if (!r.png)
        return false;
    r.info = png_create_info_struct(r.png);
    if (!r.info)
        return false;
    if (!readHeader(r))
        return false;

    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(r.png, r.info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
    const int channels = png_get_channels(r.png, r.info);
    if (!SizeAcceptable(width, height, channels * depth)
        || !PngDataSuffices(PngRawBytes(width, height, channels * depth), available))
        return false;
    // Interlaced images need the passes handled by libpng.
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    const size_t rowBytes = png_get_rowbytes(r.png, r.info);
    if (rowBytes == 0 || rowBytes * height > kMaxImageBytes)
        return false;

    // Palette and transparency, padded to 256 entries so that any index stays inside.
    unsigned char palette[256 * 3] = {};
    unsigned char alpha[256];
    std::memset(alpha, 255, sizeof alpha);
    bool hasAlpha = false;
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp pal = nullptr;
        int count = 0;
        if (png_get_PLTE(r.png, r.info, &pal, &count) && pal) {
            for (int i = 0; i < count && i < 256; ++i) {
                palette[3 * i] = pal[i].red;
                palette[3 * i + 1] = pal[i].green;
                palette[3 * i + 2] = pal[i].blue;
            }
        }
        png_bytep trans = nullptr;
        int transCount = 0;
        if (png_get_tRNS(r.png, r.info, &trans, &transCount, nullptr) && trans && transCount > 1) {
            for (int i = 0; i < transCount && i < 256; ++i)
                alpha[i] = trans[i];
            hasAlpha = true;
        }
    }

    // Palette images become RGB or RGBA, sub-byte grey 8-bit grey and 8-bit grey with alpha
    // RGBA; all others keep libpng's rows as they are. 2-bit palettes and sub-byte grey are
    // expanded too, as no user of these pictures takes packed samples.
    const bool isPalette = colorType == PNG_COLOR_TYPE_PALETTE;
    const bool subByteGrey = colorType == PNG_COLOR_TYPE_GRAY && depth < 8;
    const bool greyAlpha = colorType == PNG_COLOR_TYPE_GRAY_ALPHA && depth == 8;
    const bool converted = isPalette || subByteGrey || greyAlpha;
    const int bits = isPalette ? (hasAlpha ? 32 : 24)
        : subByteGrey          ? 8
        : greyAlpha            ? 32
                               : channels * depth;
    const size_t w = width;
    const size_t outRowBytes = w * size_t(bits) / 8;
    r.out = new (std::nothrow) unsigned char[outRowBytes * height];
    r.rows = new (std::nothrow) png_bytep[height];
    if (!r.out || !r.rows)
        return false;

    if (!converted) {
        // Decoded straight into the block handed out.
        for (png_uint_32 y = 0; y < height; ++y)
            r.rows[y] = r.out + y * outRowBytes;
        if (!decodeRows(r))
            return false;
    } else {
        auto convert = [&](const unsigned char *row, int y) {
            unsigned char *o = r.out + size_t(y) * outRowBytes;
            if (isPalette) {
                const int bpp = bits / 8;
                for (size_t x = 0; x < w; ++x) {
                    const unsigned idx = pngSampleAt(row, int(x), depth);
                    unsigned char *p = o + x * bpp;
                    std::memcpy(p, palette + 3 * idx, 3);
                    if (hasAlpha)
                        p[3] = alpha[idx];
                }
            } else if (subByteGrey) {
                // Sub-byte grey is scaled to the full 8-bit range.
                const unsigned maxValue = (1u << depth) - 1;
                for (size_t x = 0; x < w; ++x)
                    o[x] = static_cast<unsigned char>(
                        pngSampleAt(row, int(x), depth) * 255 / maxValue);
            } else {
                for (size_t x = 0; x < w; ++x) {
                    unsigned char *p = o + x * 4;
                    p[0] = p[1] = p[2] = row[2 * x];
                    p[3] = row[2 * x + 1];
                }
            }
        };
        if (interlace == PNG_INTERLACE_NONE) {
            r.scratch = new (std::nothrow) unsigned char[rowBytes];
            if (!r.scratch || !decodeRowByRow(r, height, convert))
                return false;
        } else {
            // The passes fill the rows in turns, so all of them are kept until the last pass.
            r.scratch = new (std::nothrow) unsigned char[rowBytes * height];
            if (!r.scratch)
                return false;
            for (png_uint_32 y = 0; y < height; ++y)
                r.rows[y] = r.scratch + y * rowBytes;
            if (!decodeRows(r))
                return false;
            for (png_uint_32 y = 0; y < height; ++y)
                convert(r.rows[y], int(y));
        }
    }

    mWidth = int(width);
    mHeight = int(height);
    mBits = bits;
    mData = r.out;
    r.out = nullptr;
    return true;
}

int CGraflibPng::Write(const char *path, CFileIO *)
{
    int depth = 8, colorType = 0, bpp = 0;
    switch (mBits) {
    case 24: colorType = PNG_COLOR_TYPE_RGB, bpp = 3; break;
    case 32: colorType = PNG_COLOR_TYPE_RGB_ALPHA, bpp = 4; break;
    case 8: colorType = PNG_COLOR_TYPE_GRAY, bpp = 1; break;
    case 16: colorType = PNG_COLOR_TYPE_GRAY, bpp = 2, depth = 16; break;
    default: return 0;
    }
    if (!path || !mData || mWidth <= 0 || mHeight <= 0)
        return 0;
    std::vector<png_bytep> rows(static_cast<size_t>(mHeight));
    for (int y = 0; y < mHeight; ++y)
        rows[y] = mData + size_t(y) * mWidth * bpp;
    QByteArray bytes;
    {
        SPngWrite w;
        w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngSilentWarning);
        if (!w.png)
            return 0;
        w.info = png_create_info_struct(w.png);
        if (!w.info || !encode(w, &bytes, mWidth, mHeight, depth, colorType, rows.data()))
            return 0;
    }
    // Written whole or not at all.
    const bool written = WriteFileAtomically(path, bytes.constData(), bytes.size());
    return written ? 1 : 0;
}
