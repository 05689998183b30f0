/*
 * Stores a picture with alpha as one container file: a 32-byte header, the colours as a JPEG and
 * the alpha channel as an 8-bit PNG. Writing splits the 32-bit pixels, encodes both parts in
 * memory and saves the joined bytes in one call. Reading checks the header, decodes each part from
 * its range of the file and merges them into one 32-bit block for the caller. The catalogue is
 * given the same reader through a callback registered during static initialisation.
 */
#include "browser/imagewheel/TSVK_CGraflibAlpha.h"

#include "browser/imagewheel/TSVK_CGraflibJpeg.h"
#include "browser/imagewheel/TSVK_CGraflibPng.h"
#include "catalogue/Map.h"
#include "core/SafeSave.h"
#include "imagelib/CFileIO.h"
#include "imagelib/PictureLimit.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <climits>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const int kHeaderSize = 32;
// The magic and five integers; the last 8 header bytes are written as zeros and not read back.
const int kReadHeaderSize = 24;

struct SIalpHeader
{
    char magic[4] = {};
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 0;
    int32_t jpegLength = 0;
    int32_t pngLength = 0;
};

bool readHeader(const char *path, SIalpHeader *header)
{
    MRB_CFileIO file;
    if (!file.OpenFileRead(path))
        return false;
    unsigned char raw[kReadHeaderSize];
    // A file shorter than 24 bytes is refused here, before any field is taken from it.
    const bool ok = file.Read(raw, kReadHeaderSize) && file.LastReadCount() == kReadHeaderSize;
    file.Close();
    if (!ok)
        return false;
    memcpy(header->magic, raw, 4);
    header->width = qFromLittleEndian<qint32>(raw + 4);
    header->height = qFromLittleEndian<qint32>(raw + 8);
    header->bits = qFromLittleEndian<qint32>(raw + 12);
    header->jpegLength = qFromLittleEndian<qint32>(raw + 16);
    header->pngLength = qFromLittleEndian<qint32>(raw + 20);
    return true;
}

// The catalogue's thumbnails read through the same container reader.
bool readForCatalogue(const QByteArray &path, unsigned char *&pixels, int &width, int &height)
{
    TSVK_CDataRect image;
    if (!TSVK_CGraflibAlpha::Read(image, path.constData()))
        return false;
    // The block passes to the catalogue; on failure the three outputs are left untouched.
    pixels = image.data;
    width = image.width;
    height = image.height;
    return true;
}

// The comma expression gives the constant a value, so the registration runs as its initialiser.
const bool g_catalogueReaderInstalled = (Map::setIalpReader(readForCatalogue), true);

void putInt(QByteArray &out, int32_t value)
{
    char bytes[4];
    qToLittleEndian<qint32>(value, bytes);
    out.append(bytes, 4);
}

// One part of the container: the block (taken over) of the image's size as a file in memory.
template <class TWriter>
bool encodePart(
    unsigned char *block, const TSVK_CDataRect &image, int bits, std::vector<unsigned char> &out)
{
    // The writer object does not free its pixels, so this owner does, on success and failure
    // alike.
    std::unique_ptr<unsigned char[]> owned(block);
    TWriter part;
    part.data = block;
    part.width = image.width;
    part.height = image.height;
    part.bits = bits;
    return part.WriteToMemory(out);
}

bool replaceFile(const char *path, const QByteArray &bytes)
{
    return saveFileContents(QString::fromLocal8Bit(path), bytes);
}

} // namespace

bool TSVK_CGraflibAlpha::Read(TSVK_CDataRect &image, const char *path)
{
    SIalpHeader header;
    if (!path || !readHeader(path, &header))
        return false;
    if (memcmp(header.magic, "IALP", 4) != 0 || header.bits != 32)
        return false;
    // The header is outside input: the parts must lie inside the file and the picture fit a
    // 32-bit block before anything is decoded.
    const int64_t fileSize = MRB_CFileIO::GetFileSize(path);
    // The sums are done in 64 bits so that large header values cannot wrap: 30000 × 20000 × 4 is
    // 2400000000, over INT_MAX. At least one byte must remain after the JPEG, so in a 1000-byte
    // file a JPEG length of 968 is refused.
    if (!PictureLimit::allows(header.width, header.height) || header.jpegLength <= 0
        || int64_t(kHeaderSize) + header.jpegLength >= fileSize
        || int64_t(header.width) * header.height * 4 > int64_t(INT_MAX))
        return false;

    TSVK_CGraflibJpeg colour;
    TSVK_CFileRange colourRange;
    colourRange.offset = kHeaderSize;
    colourRange.length = header.jpegLength;
    if (!colour.Read(path, &colourRange))
        return false;
    // Image objects leave their block alone when destroyed, so this frees it on the early returns
    // below.
    std::unique_ptr<unsigned char[]> colourBlock(colour.data);
    if (colour.bits != 24 || colour.width != header.width || colour.height != header.height)
        return false;

    TSVK_CGraflibPng alpha;
    TSVK_CFileRange alphaRange;
    // The PNG follows the JPEG directly: a JPEG of 5000 bytes puts it at 5032.
    alphaRange.offset = kHeaderSize + header.jpegLength;
    alphaRange.length = header.pngLength;
    if (!alpha.Read(path, &alphaRange))
        return false;
    std::unique_ptr<unsigned char[]> alphaBlock(alpha.data);
    // Given up before the merge, because CombineWithAlpha may put another pointer into colour.data
    // and this owner would still hold the former one. From here the failure branch has to free the
    // block itself.
    colourBlock.release();
    if (!colour.CombineWithAlpha(alpha)) {
        delete[] colour.data;
        return false;
    }
    // The caller now owns the block and frees it with delete[]. A block the record held before is
    // not freed here.
    image.data = colour.data;
    image.palette = nullptr;
    image.width = header.width;
    image.height = header.height;
    image.bits = 32;
    return true;
}

bool TSVK_CGraflibAlpha::Write(const TSVK_CDataRect &image, const char *path)
{
    if (!path || !image.data || image.width <= 0 || image.height <= 0)
        return false;
    QByteArray bytes("IALP", 4);
    putInt(bytes, image.width);
    putInt(bytes, image.height);
    putInt(bytes, image.bits);
    if (image.bits != 32) {
        replaceFile(path, bytes);
        return false;
    }

    // Both parts are encoded in memory: no temporary files, and nothing is replaced when
    // either fails. The JPEG writer's quality is 80.
    std::vector<unsigned char> jpeg;
    std::vector<unsigned char> png;
    // The PNG is encoded only when the JPEG succeeded. JPEG is lossy, so colours come back
    // approximately, while the alpha values survive exactly.
    if (!encodePart<TSVK_CGraflibJpeg>(image.ToRGB(), image, 24, jpeg)
        || !encodePart<TSVK_CGraflibPng>(image.ToAlpha(), image, 8, png))
        return false;
    // Both lengths are stored as 32-bit integers and appended with int sizes, so the sum has to
    // fit before the casts.
    if (jpeg.size() + png.size() > size_t(INT_MAX) - kHeaderSize)
        return false;

    putInt(bytes, int32_t(jpeg.size()));
    putInt(bytes, int32_t(png.size()));
    // Two zero words fill the header to 4 + 7 × 4 = 32 bytes, the offset at which Read expects the
    // JPEG.
    putInt(bytes, 0);
    putInt(bytes, 0);
    bytes.append(reinterpret_cast<const char *>(jpeg.data()), int(jpeg.size()));
    bytes.append(reinterpret_cast<const char *>(png.data()), int(png.size()));
    return replaceFile(path, bytes);
}
