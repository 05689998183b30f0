/*
 * Reads and writes TGA pictures of 8, 16 and 24 bits per pixel. Reading gathers the whole file, or
 * one range of it, into memory and parses that block: header, optional colour map, then raw or
 * run-length pixels, which end up in mData with the top row first. Writing compresses with the
 * packer matching the depth, either the whole picture at once or line by line through mLineFile.
 * Both writers share one header builder, which takes its values from the members, so size, depth
 * and palette must be set before a file is opened for lines.
 */
#include "util/CGraflibTga.h"

#include "util/AtomicFile.h"
#include "util/CFileIO.h"
#include "util/CTgaKompressor.h"

#include <QByteArray>
#include <cstring>
#include <new>
#include <vector>

namespace {

int le16(const unsigned char *p)
{
    return p[0] | (p[1] << 8);
}

// Header sizes are read as signed 16-bit numbers: the bytes FF FF give -1, not 65535.
int sle16(const unsigned char *p)
{
    return static_cast<int16_t>(le16(p));
}

// Widens 5 bits to 8 by repeating the top bits at the bottom, so full scale stays full scale: 31
// becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
unsigned char expand5(int v)
{
    return static_cast<unsigned char>((v << 3) | (v >> 2));
}

// One colour-map entry in file order (B, G, R).
bool paletteEntry(const unsigned char *e, int entryBits, unsigned char out[3])
{
    switch (entryBits) {
    case 24:
    case 32: std::memcpy(out, e, 3); return true;
    // Five bits per colour with blue lowest; the top bit is ignored, so 15 and 16 bits decode
    // alike.
    case 15:
    case 16: {
        const int v = le16(e);
        out[0] = expand5(v & 0x1F);
        out[1] = expand5((v >> 5) & 0x1F);
        out[2] = expand5((v >> 10) & 0x1F);
        return true;
    }
    default: return false;
    }
}

// The pixel type sets the unit that is compared and repeated. A null result, as for 32 bits, makes
// the writers refuse the picture.
std::unique_ptr<CTgaKompbase> compressorFor(int bits)
{
    switch (bits) {
    case 8: return std::make_unique<CTgaKompressor<unsigned char>>();
    case 16: return std::make_unique<CTgaKompressor<unsigned short>>();
    case 24: return std::make_unique<CTgaKompressor<CPixel24>>();
    default: return nullptr;
    }
}

} // namespace

// Constructor and destructor are defaulted here, where CAtomicFile is a complete type, as
// destroying the file held by mLineFile requires.
CGraflibTga::CGraflibTga() = default;

CGraflibTga::~CGraflibTga() = default;

// Unpacks until exactly `pixels` are written, checking input and output room before every copy.
// Packets may run across row ends, since only the total is counted, and input left over after the
// last pixel is ignored.
bool CGraflibTga::DecodeRle(
    const unsigned char *in, size_t inSize, unsigned char *out, size_t pixels, int bpp)
{
    size_t pos = 0, done = 0;
    while (done < pixels) {
        if (pos >= inSize)
            return false;
        const unsigned char h = in[pos++];
        // The low seven bits hold the count less one: 0x83 repeats the next pixel 4 times, 0x02 is
        // followed by 3 literal pixels.
        const size_t n = size_t(h & 0x7F) + 1;
        if (done + n > pixels)
            return false;
        if (h & 0x80) {
            if (pos + bpp > inSize)
                return false;
            for (size_t i = 0; i < n; ++i)
                std::memcpy(out + (done + i) * bpp, in + pos, size_t(bpp));
            pos += bpp;
        } else {
            if (pos + n * bpp > inSize)
                return false;
            std::memcpy(out + done * bpp, in + pos, n * bpp);
            pos += n * bpp;
        }
        done += n;
    }
    return true;
}

bool CGraflibTga::Read(const char *path, SFileRange *range)
{
    std::vector<unsigned char> bytes;
    if (range) {
        CFileIO own;
        CFileIO *file = range->mFile;
        if (!file) {
            if (!path || !own.OpenFileRead(path, std::ios_base::binary))
                return false;
            file = &own;
        }
        // A range must lie inside its file: the read would otherwise allocate what it claims.
        if (!file->IsReadOpen() || range->mFilePosition < 0 || range->mFileSize < 0)
            return false;
        file->ClearState();
        file->SeekRead(0, CFileIO::SEEK_FROM_END);
        const long long end = file->GetReadPos();
        // The sum is formed in long long, so a large position plus a large size cannot wrap round
        // and pass the check.
        if (end < 0 || static_cast<long long>(range->mFilePosition) + range->mFileSize > end
            || !file->SetReadPos(unsigned(range->mFilePosition)))
            return false;
        bytes.resize(size_t(range->mFileSize));
        if (!bytes.empty()) {
            file->ReadBytes(bytes.data(), range->mFileSize);
            // The position shows a short read: 50 bytes from position 100 must leave it at 150.
            if (file->GetReadPos() != range->mFilePosition + range->mFileSize)
                return false;
        }
    } else {
        if (!path || GetFileSize(path) > static_cast<long long>(2 * kMaxImageBytes))
            return false;
        int length = -1;
        const std::unique_ptr<char[]> all(ReadFileToBuffer(path, &length));
        if (!all)
            return false;
        bytes.assign(all.get(), all.get() + length);
    }
    return Decode(bytes.data(), bytes.size(), range);
}

bool CGraflibTga::Decode(const unsigned char *bytes, size_t size, SFileRange *range)
{
    if (size < 18)
        return false;
    const unsigned char *h = bytes;
    const int idLength = h[0];
    const int mapType = h[1];
    const int type = h[2];
    const int mapFirst = le16(h + 3);
    const int mapLength = le16(h + 5);
    const int mapEntryBits = h[7];
    const int width = sle16(h + 12);
    const int height = sle16(h + 14);
    const int bits = h[16];
    const int descriptor = h[17];
    mWidth = width;
    mHeight = height;
    mBits = bits;

    // Types 9, 10 and 11 are the run-length forms of 1 (colour-mapped), 2 (true colour) and 3
    // (grey).
    const bool rle = type == 9 || type == 10 || type == 11;
    bool supported = false;
    switch (bits) {
    case 8: supported = type == 1 || type == 3 || type == 9 || type == 11; break;
    case 16:
    case 24: supported = type == 2 || type == 10; break;
    default: break;
    }
    // A type the depth cannot decode fails rather than succeeding without pixels, which
    // callers would take for a picture.
    if (!supported || mapType > 1 || !SizeAcceptable(width, height, bits))
        return false;

    // The identification field and any colour-map layout are honoured, so that files of other
    // writers read right; our own files have neither and read the same.
    size_t pos = 18 + size_t(idLength);
    std::unique_ptr<unsigned char[]> palette;
    if (mapType == 1) {
        const size_t entryBytes = size_t((mapEntryBits + 7) / 8);
        const size_t mapBytes = size_t(mapLength) * entryBytes;
        if (pos + mapBytes > size)
            return false;
        // Only 8-bit pixels index the map; at other depths its bytes are just skipped. The block
        // is zeroed, so entries the file leaves out are black.
        if (bits == 8) {
            palette.reset(new unsigned char[768]());
            for (int i = 0; i < mapLength; ++i) {
                // The map may start above zero: first 16 with length 16 fills entries 16 to 31,
                // bytes 48 to 95 of the palette.
                const int index = mapFirst + i;
                if (index >= 256)
                    break;
                if (!paletteEntry(bytes + pos + size_t(i) * entryBytes, mapEntryBits,
                        palette.get() + 3 * index))
                    return false;
            }
        }
        pos += mapBytes;
    }
    // Also catches an identification field longer than the file; otherwise the unsigned `size -
    // pos` below would wrap to a huge number.
    if (pos > size)
        return false;

    const int bpp = bits / 8;
    const size_t pixels = size_t(width) * size_t(height);
    const size_t need = pixels * size_t(bpp);
    const unsigned char *data = bytes + pos;
    const size_t available = size - pos;
    unsigned char *out = nullptr;
    if (rle) {
        // Each packet takes at least 1 + bpp bytes and yields at most 128 pixels: data that
        // cannot fill the picture is refused before its block is allocated.
        if (pixels / 128 > available / size_t(1 + bpp))
            return false;
        // The caller's buffer is used only when it holds the whole picture; otherwise a new block
        // is allocated.
        const bool own = !(range && range->mBuffer && range->mBufferSize >= need);
        std::unique_ptr<unsigned char[]> owned(
            own ? new (std::nothrow) unsigned char[need] : nullptr);
        if (own && !owned)
            return false;
        unsigned char *target = own ? owned.get() : range->mBuffer;
        if (!DecodeRle(data, available, target, pixels, bpp))
            return false;
        // Ownership is released only after decoding succeeded, so a damaged file frees the block
        // on return.
        out = own ? owned.release() : target;
    } else {
        if (available < need)
            return false;
        out = new (std::nothrow) unsigned char[need];
        if (!out)
            return false;
        std::memcpy(out, data, need);
    }
    mData = out;
    if (palette)
        mPalette = palette.release();
    // The file stores blue first. Palette entries are not swapped: they stay B, G, R in mPalette,
    // the order in which the writers put them back.
    if (bits == 24)
        SwapRB();
    // Bit 5 set: rows stored from the top; bit 4 set: columns stored from the right. Each bit is
    // read on its own, as the format defines them, so other writers' pictures stand upright.
    if (!(descriptor & 0x20))
        FlipVertical();
    if (descriptor & 0x10)
        MirrorHorizontal();
    return true;
}

void CGraflibTga::MakeHeader(unsigned char header[18]) const
{
    std::memset(header, 0, 18);
    // All the types set here are run-length ones, since the pixel data always comes from a
    // compressor.
    if (mBits == 8 && mPalette) {
        header[1] = 1;
        header[2] = 9;
        header[5] = 0;
        header[6] = 1; // 256 entries
        header[7] = 24;
    } else if (mBits == 8) {
        header[2] = 11;
    } else if (mBits == 16 || mBits == 24) {
        header[2] = 10;
    }
    // Sizes go low byte first: a width of 300 is stored as 44, 1.
    header[12] = mWidth & 0xFF;
    header[13] = (mWidth >> 8) & 0xFF;
    header[14] = mHeight & 0xFF;
    header[15] = (mHeight >> 8) & 0xFF;
    header[16] = static_cast<unsigned char>(mBits);
    // Bit 5 marks rows stored from the top, so Decode does not flip pictures written here.
    header[17] = 32;
}

int CGraflibTga::Write(const char *path, CFileIO *file)
{
    std::unique_ptr<CTgaKompbase> kompressor = compressorFor(mBits);
    // The limit of 32767 matches the signed sizes Decode reads; anything larger would come back
    // negative.
    if (!kompressor || !mData || mWidth <= 0 || mHeight <= 0 || mWidth > 32767 || mHeight > 32767)
        return 0;
    const size_t bpp = size_t(mBits / 8);
    // Compress is not told the buffer size, so the room must cover the worst case. One packet per
    // pixel costs 1 + bpp bytes, which at 8 bits is exactly twice the raw size.
    std::vector<unsigned char> packed(2 * size_t(mWidth) * mHeight * bpp);
    const int packedSize = kompressor->Compress(mData, packed.data(), mWidth, mHeight, 0);

    unsigned char header[18];
    MakeHeader(header);
    QByteArray bytes(reinterpret_cast<const char *>(header), 18);
    if (mBits == 8 && mPalette)
        bytes.append(reinterpret_cast<const char *>(mPalette), 768);
    bytes.append(reinterpret_cast<const char *>(packed.data()), packedSize);

    if (file) {
        if (!file->WriteBytes(bytes.constData(), bytes.size()))
            return 0;
    } else {
        if (!path || !WriteFileAtomically(path, bytes.constData(), bytes.size()))
            return 0;
    }
    return packedSize + 18;
}

// Starts a file for WriteLine by writing the header and any palette. On failure mLineFile is left
// empty, so later WriteLine calls return false.
bool CGraflibTga::OpenWriteLine(const char *path)
{
    if (!path)
        return false;
    mLineFile = std::make_unique<CAtomicFile>(path);
    if (!mLineFile->Open()) {
        mLineFile.reset();
        return false;
    }
    unsigned char header[18];
    MakeHeader(header);
    bool ok = mLineFile->Write(header, 18);
    if (ok && mBits == 8 && mPalette)
        ok = mLineFile->Write(mPalette, 768);
    if (!ok)
        mLineFile.reset();
    return ok;
}

// Packs the line as a picture one row high, so no packet spans two rows. Lines must come top
// first, mHeight of them, to match the header already written.
bool CGraflibTga::WriteLine(const unsigned char *line)
{
    std::unique_ptr<CTgaKompbase> kompressor = compressorFor(mBits);
    if (!mLineFile || !kompressor || !line || mWidth <= 0)
        return false;
    std::vector<unsigned char> packed(2 * size_t(mWidth) * size_t(mBits / 8));
    const int n = kompressor->Compress(line, packed.data(), mWidth, 1, 0);
    return n >= 0 && mLineFile->Write(packed.data(), size_t(n));
}

// Does nothing when no file is open, so calling it again is harmless.
void CGraflibTga::CloseWriteLine()
{
    if (mLineFile)
        mLineFile->Commit();
    mLineFile.reset();
}
