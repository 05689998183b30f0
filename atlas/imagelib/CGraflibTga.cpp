/*
 * Reads TGA pictures from a file, a range of one or a memory block, and writes them run-length
 * compressed. The read routes all meet in decodeGuarded and decode, which check the header and
 * lengths, unpack the pixels and only then set palette, data, width, height and bits. Writing goes
 * the other way: buildHeader describes those members, an encoder chosen by bits packs the pixels,
 * and header, optional palette and packets follow in that order. Where rows are written singly,
 * OpenWriteLine must come first and CloseWriteLine last, with the encoder and file kept between
 * the calls.
 */
#include "imagelib/CGraflibTga.h"
#include "imagelib/CTgaKompressor.h"
#if IMAGELIB_RARO3Z
#include "imagelib/Map3dLog.h"
#endif

#include <climits>
#include <cstring>
#include <iostream>
#include <new>
#include <vector>

IMAGELIB_NS_BEGIN

namespace {

// The result is signed, so a stored value of 0x8000 or more comes out negative. Sizes are used
// that way and must pass SizeAllowed; the colour map length is cast back to uint16_t.
int16_t tgaLe16(const unsigned char *p)
{
    return int16_t(p[0] | (p[1] << 8));
}

void tgaPut16(unsigned char *p, int value)
{
    p[0] = (unsigned char)(value & 0xff);
    p[1] = (unsigned char)((value >> 8) & 0xff);
}

// Types 1 and 9 are palette images, 3 and 11 grey, 2 and 10 true colour; the higher number of each
// pair is the run-length form. One-byte pixels can only be palette or grey, wider ones only true
// colour.
bool tgaAccepted(int depth, int type)
{
    if (depth == 8)
        return type == 1 || type == 3 || type == 9 || type == 11;
    if (depth == 16 || depth == 24 || depth == 32)
        return type == 2 || type == 10;
    return false;
}

// The encoder is typed by pixel size, since runs are counted in whole pixels. The caller owns the
// result, and null means a depth that cannot be written.
CTgaKompbase *tgaEncoderFor(int bits)
{
    switch (bits) {
    case 8: return new CTgaKompressor<unsigned char>;
    case 16: return new CTgaKompressor<unsigned short>;
    case 24: return new CTgaKompressor<CPixel24T<unsigned char>>;
    case 32: return new CTgaKompressor<CPixel32T<unsigned char>>;
    default: return nullptr;
    }
}

} // namespace

#if !IMAGELIB_RARO3Z
#define IMAGELIB_TGA_FAIL(code, function, path) SetError(code, function, path)
#else
// Still an expression, so that a call remains valid as the only statement under an if.
#define IMAGELIB_TGA_FAIL(code, function, path) ((void)0)
#endif

CGraflibTga::CGraflibTga() = default;
CGraflibTga::~CGraflibTga() = default;

// Describes the picture as run-length coded: 9 with a palette, 11 for grey, 10 for true colour. A
// palette is declared as 256 entries of 24 bits, which matches the 768 bytes the writers put after
// the header. The 0x20 marks the top row as first, so decode does not mirror such a file.
void CGraflibTga::buildHeader(unsigned char header[18]) const
{
    memset(header, 0, 18);
    const bool withPalette = bits == 8 && palette;
    header[1] = withPalette ? 1 : 0;
    header[2] = bits == 8                          ? (withPalette ? 9 : 11)
        : (bits == 16 || bits == 24 || bits == 32) ? 10
                                                   : 0;
    if (withPalette) {
        tgaPut16(header + 5, 256);
        header[7] = 24;
    }
    tgaPut16(header + 12, width);
    tgaPut16(header + 14, height);
    header[16] = (unsigned char)bits;
    header[17] = 0x20;
}

// Decodes a TGA image held in memory; every length is checked against the bytes given.
// 0 on success, else the error code (4 damaged, 3 depth, 6 type).
int CGraflibTga::decode(const unsigned char *bytes, size_t length, unsigned char *target,
    size_t targetSize, bool paletteInPlace)
{
    if (length < 18)
        return 4;
    const int cmapType = bytes[1];
    const int type = bytes[2];
    const int cmapLength = uint16_t(tgaLe16(bytes + 5));
    const int cmapEntryBits = bytes[7];
    const int w = tgaLe16(bytes + 12);
    const int h = tgaLe16(bytes + 14);
    const int depth = bytes[16];
    const int descriptor = bytes[17];
#if !IMAGELIB_RARO3Z
    if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11) {
        return 6;
    }
    if (depth != 8 && depth != 16 && depth != 24 && depth != 32) {
        return 3;
    }
    if (!tgaAccepted(depth, type)) {
        return 6;
    }
#else
    if ((depth == 24 || depth == 32) && type != 2 && type != 10) {
        std::cout << "***** CGraflibTga::Read - Unsupported Image Type:" << char(type) << std::endl;
        return 4;
    }
    if (!tgaAccepted(depth, type))
        return 4;
#endif
    // Checked before the sizes become size_t, where a negative one would turn into a huge count.
    if (!SizeAllowed(w, h))
        return 4;
    const size_t pixelSize = size_t(depth / 8);
    const size_t pixels = size_t(w) * size_t(h);
    const size_t need = pixels * pixelSize;
    if (target && need > targetSize)
        return 4;
    size_t pos = 18;

    std::unique_ptr<unsigned char[]> newPalette;
    unsigned char *inPlacePalette = nullptr;
    if (depth == 8 && cmapType == 1) {
#if !IMAGELIB_RARO3Z
        const size_t paletteBytes = 768;
#else
        // For example, 256 entries of 24 bits take 768 bytes, and 16 entries take 48.
        const size_t paletteBytes = size_t(cmapLength) * size_t(cmapEntryBits) / 8;
#endif
        if (length - pos < paletteBytes)
            return 4;
        if (paletteInPlace) {
            // The palette will point into the caller's bytes, so they must outlive its use.
            inPlacePalette = const_cast<unsigned char *>(bytes + pos);
        } else {
            // At least 768 zeroed bytes are allocated, because the writers put out 768 whatever
            // the source held. A 48-byte palette leaves the other 720 at zero.
            newPalette.reset(new unsigned char[std::max<size_t>(paletteBytes, 768)]());
            memcpy(newPalette.get(), bytes + pos, paletteBytes);
        }
        pos += paletteBytes;
    }
    (void)cmapLength;
    (void)cmapEntryBits;

    unsigned char *block = nullptr;
    if (type < 9) {
        // Stored data shorter than the image is refused rather than handed on short.
        if (length - pos < need)
            return 4;
        block = new unsigned char[need];
        memcpy(block, bytes + pos, need);
    } else {
        // A packet covers at most 128 pixels: data too short for the image is refused before
        // the block is allocated.
        const size_t leastBytes = (pixels + 127) / 128 * (1 + pixelSize);
        // The smallest possible stream is all full runs, each one header byte plus one pixel. A
        // 640 x 480 picture at 24 bits has 307200 pixels, so 2400 packets of 4 bytes: fewer than
        // 9600 bytes cannot fill it.
        if (length - pos < leastBytes)
            return 4;
        // Packets are unpacked straight into the caller's target when there is one. A failure may
        // leave that partly written, and only a block allocated here is deleted.
        block = target ? target : new unsigned char[need]();
        size_t done = 0, in = pos;
        while (done < pixels && in < length) {
            const unsigned header = bytes[in++];
            // The low seven bits hold the pixel count less one: 0x83 repeats the next pixel 4
            // times, 0x03 is followed by 4 separate pixels. The count is cut to the pixels still
            // wanted, so a last packet that runs over cannot write past the block.
            const size_t count = std::min<size_t>((header & 0x7f) + 1, pixels - done);
            if (header & 0x80) {
                if (length - in < pixelSize)
                    break;
                for (size_t k = 0; k < count; ++k)
                    memcpy(block + (done + k) * pixelSize, bytes + in, pixelSize);
                in += pixelSize;
            } else {
                // The whole packet must be present even when only part of it is copied, and the
                // input moves past all of it. A break here leaves done short, which becomes error
                // 4 below.
                if (length - in < ((header & 0x7f) + 1) * pixelSize)
                    break;
                memcpy(block + done * pixelSize, bytes + in, count * pixelSize);
                in += ((header & 0x7f) + 1) * pixelSize;
            }
            done += count;
        }
        if (done < pixels) {
            if (block != target)
                delete[] block;
            return 4;
        }
    }
    // Only a finished read changes the palette: a failed one leaves nothing for a caller to free.
    if (newPalette)
        palette = newPalette.release();
    else if (inPlacePalette)
        palette = inPlacePalette;
    // SwapRedBlue and MirrorVertical take no arguments, so the members have to describe the new
    // picture before they are called.
    data = block;
    width = w;
    height = h;
    bits = depth;
#if !IMAGELIB_RARO3Z
    SwapRedBlue();
#endif
    // With both origin bits clear the file starts at the bottom row, while the rows are kept top
    // first in memory.
    if ((descriptor & 0x30) == 0)
        MirrorVertical();
    return 0;
}

// Turns a failed allocation into the code for damaged data, so callers have a single kind of
// failure to handle. A palette copied by then is freed by its unique_ptr.
int CGraflibTga::decodeGuarded(const unsigned char *bytes, size_t length, unsigned char *target,
    size_t targetSize, bool paletteInPlace)
{
    try {
        return decode(bytes, length, target, targetSize, paletteInPlace);
    } catch (const std::bad_alloc &) {
        return 4;
    }
}

bool CGraflibTga::Read(const char *path, CFileRange *range)
{
    IMAGELIB_FILEIO own;
    IMAGELIB_FILEIO *file = nullptr;
    int32_t offset = 0, length = 0;
    // Bytes in memory take precedence over a file; path then serves only for the error report. The
    // length is tested while still signed, so a negative one never reaches the cast to size_t.
    if (range && range->bytes) {
        const int code = range->length >= 18 ? decodeGuarded(range->bytes, size_t(range->length),
                             range->target, range->targetSize, false)
                                             : 4;
        if (code != 0)
            IMAGELIB_TGA_FAIL(code, "Read", path);
        return code == 0;
    }
    if (range) {
#if IMAGELIB_RARO3Z
        if (!range->file)
            return false;
#endif
        file = range->file;
        if (!file) {
            if (!own.OpenFileRead(path, std::ios::binary)) {
                IMAGELIB_TGA_FAIL(4, "Read", path);
                return false;
            }
            file = &own;
        }
        offset = range->offset;
        length = range->length;
    } else {
        const int64_t size = IMAGELIB_FILEIO::GetFileSize(path);
        // Larger files do not fit the reader's 32-bit ranges.
        length = size > INT32_MAX ? -1 : int32_t(size);
        if (!own.OpenFileRead(path, std::ios::binary)) {
            IMAGELIB_TGA_FAIL(4, "Read", path);
            return false;
        }
        file = &own;
    }
    // The range must lie inside the file before anything is allocated for it.
    file->ClearState();
    file->SeekFrom(0, std::ios::end);
    const int64_t fileSize = file->GetReadPos();
    // The sum is made in 64 bits, so a large offset plus length cannot wrap. A length of -1 from
    // an oversized file is refused here as being under 18.
    if (offset < 0 || length < 18 || fileSize < 0 || int64_t(offset) + length > fileSize
        || !file->Seek(offset)) {
        IMAGELIB_TGA_FAIL(4, "Read", path);
        return false;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(length));
    file->Read(bytes.data(), length);
    const bool complete = file->LastReadCount() == length;
    // A file handed in through the range stays open for its owner.
    if (file == &own)
        own.Close();
    if (!complete) {
        IMAGELIB_TGA_FAIL(4, "Read", path);
        return false;
    }
    // The palette must be copied, not used in place, since bytes is gone when this function
    // returns.
    const int code = decodeGuarded(bytes.data(), bytes.size(), range ? range->target : nullptr,
        range ? range->targetSize : 0, false);
    if (code != 0) {
        IMAGELIB_TGA_FAIL(code, "Read", path);
        return false;
    }
    return true;
}

#if !IMAGELIB_RARO3Z

int CGraflibTga::Write(const char *path, int, MRB_CFileIO *file)
{
    MRB_CFileIO own;
    MRB_CFileIO *out = file;
    if (!out) {
        if (!own.OpenFileWrite(path, std::ios::binary)) {
            SetError(5, "Write", path);
            return 0;
        }
        out = &own;
    }
    std::unique_ptr<CTgaKompbase> encoder(tgaEncoderFor(bits));
    if (!encoder || !data || width <= 0 || height <= 0) {
        SetError(3, "Write", path);
        return 0;
    }
    unsigned char header[18];
    buildHeader(header);
    // Compress is given no buffer size, so the room must cover the worst case. One packet per
    // pixel costs a header byte plus the pixel, at most twice the pixel's size: 100 grey pixels
    // need up to 200 bytes.
    std::vector<unsigned char> packets(2 * ByteCount());
    const int size = encoder->Compress(data, packets.data(), width, height, 0);
    out->WriteBytes(header, 18);
    if (bits == 8 && palette)
        out->WriteBytes(palette, 768);
    out->WriteBytes(packets.data(), size);
    // A full disk shows at the close: the caller must not take a cut file for a written one.
    if (out == &own && !own.Close()) {
        SetError(5, "Write", path);
        return 0;
    }
    return 18 + size;
}

// The header goes out at once, so width, height, bits and palette must be set before this call.
// Rows are then expected from the top down, as the header says.
bool CGraflibTga::OpenWriteLine(const char *path)
{
    if (!m_file.OpenFileWrite(path, std::ios::binary))
        return false;
    m_rowEncoder.reset(tgaEncoderFor(bits));
    if (!m_rowEncoder)
        SetError(3, "OpenWriteLine", path);
    unsigned char header[18];
    buildHeader(header);
    m_file.WriteBytes(header, 18);
    if (bits == 8 && palette)
        m_file.WriteBytes(palette, 768);
    return true;
}

void CGraflibTga::WriteLine(const unsigned char *row)
{
    if (!m_rowEncoder) {
        SetError(3, "WriteLine", nullptr);
        return;
    }
    std::vector<unsigned char> packets(2 * size_t(width) * size_t(bits / 8));
    // Each row is packed as a picture of height 1, so no packet crosses from one row into the
    // next. The row must hold width pixels of the current depth.
    const int size = m_rowEncoder->Compress(row, packets.data(), width, 1, 0);
    m_file.WriteBytes(packets.data(), size);
}

void CGraflibTga::CloseWriteLine()
{
    m_file.Close();
    // Without an encoder, a WriteLine after the close reports error 3 instead of writing to a
    // closed file.
    m_rowEncoder.reset();
}

#else

int CGraflibTga::Write(const char *path)
{
    std::unique_ptr<CTgaKompbase> encoder(tgaEncoderFor(bits));
    CFileIO out;
    // Opening comes last in the test, so a picture that cannot be encoded never touches the path.
    if (!encoder || !data || width <= 0 || height <= 0
        || !out.OpenFileWrite(path, std::ios::binary))
        return 0;
    unsigned char header[18];
    buildHeader(header);
    std::vector<unsigned char> packets(2 * ByteCount());
    const int size = encoder->Compress(data, packets.data(), width, height, 0);
    out.WriteBytes(header, 18);
    if (bits == 8 && palette)
        out.WriteBytes(palette, 768);
    out.WriteBytes(packets.data(), size);
    // A full disk shows at the close.
    return out.Close() ? 18 + size : 0;
}

bool CGraflibTga::ReadFromMemory(const unsigned char *memory, size_t length)
{
    // The header is read for the log below before decode makes its own checks, so null and short
    // input must be turned away here.
    if (!memory || length < 18)
        return false;
    const int depth = memory[16];
    const int w = tgaLe16(memory + 12), h = tgaLe16(memory + 14);
    std::ostream &log = Map3dLogStream();
    log << " CGraflibTga::Read Bits=" << depth << "\n Ident=" << int(memory[0])
        << "\n Ctype=" << int(memory[1]) << "\n Itype=" << int(memory[2]) << "\n Width=" << w
        << "\n Height=" << h << "\n Datalength=" << w * h * depth / 8 << "\n";
    Map3dLogFlush();
    const bool rle32 = depth == 32 && memory[2] == 10;
    if (rle32) {
        Map3dLogStream() << "Decompressing 32 Bit Data";
        Map3dLogFlush();
    }
    // The palette is used in place: after a palette image, memory must stay valid for as long as
    // the palette is used.
    const bool ok = decodeGuarded(memory, length, nullptr, 0, true) == 0;
    if (ok && rle32) {
        Map3dLogStream() << "Decompressing 32 Bit Data OK";
        Map3dLogFlush();
    }
    return ok;
}

bool CGraflibTga::ReadFromBuffer(const unsigned char *buffer, size_t length)
{
    // Unlike ReadFromMemory, this copies the palette, so the buffer may be released after the
    // call.
    return buffer && decodeGuarded(buffer, length, nullptr, 0, false) == 0;
}

#endif

#undef IMAGELIB_TGA_FAIL

IMAGELIB_NS_END
