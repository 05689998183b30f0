/*
 * Reads one map segment into images and, for the tools, packs loose files into a segment file and
 * splits it again. Both read entry points open a device and meet in readFrom, which parses the
 * header into the object, checks it, and then loads alpha, profile and picture in that order. The
 * tools go through a text info file, with the header fields carrying the values between the steps.
 * Bounds and rotation are degrees in both kinds of file but radians in the object once readFrom
 * has accepted the ident, so such an object must not be passed on to WriteHeader or WriteInfoFile.
 */
#include "server/CMapSegment.h"

#include "server/LittleEndian.h"
#include "server/MapDataFiles.h"
#include "util/CDataRect.h"
#include "util/CFileIO.h"
#include "util/CGraflib.h"
#include "util/CGraflibTga.h"
#include "util/CGraphicsJpeg.h"
#include "util/FileUtil.h"
#include "util/GlobeUnits.h"
#include "util/LogValue.h"
#include "util/StringUtil.h"
#include "util/TraceHooks.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <climits>
#include <cstring>
#include <iostream>
#include <locale>
#include <memory>
#include <sstream>
#include <vector>

namespace {

const unsigned int kTraceSegment = 0x4000;
// CheckIdent stores this pointer in mError without copying the text, so it has to live as long as
// the program, as a literal does.
const char *const kIdentError = "CMapSegment::CheckIdent: wrong Ident-String";

// Fourteen significant digits, fixed or exponent form, whatever the process locale says.
std::string formatNumber(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // 47.123456789012345 comes out as 47.123456789012, so a value can lose its last digits on the
    // way through an info file.
    out.precision(14);
    out << value;
    return out.str();
}

// Whether size bytes from pos lie inside a file of the given length.
bool partInside(qint64 pos, qint64 size, qint64 length)
{
    // The size is compared with the room left after pos, because pos + size could overflow. A part
    // of 50 bytes at 112 in a file of 150 fails, as only 38 bytes are left; an empty part at the
    // very end passes.
    return pos >= 0 && size >= 0 && pos <= length && size <= length - pos;
}

// The whole file; false when it cannot be read.
bool readWholeFile(const std::string &path, QByteArray &bytes)
{
    QFile file;
    if (!OpenMapDataFile(file, path, QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    // readAll cannot report a failure through its result, so the error state has to tell an empty
    // file from a failed read.
    return file.error() == QFileDevice::NoError;
}

} // namespace

// A fresh object describes a segment without parts, and mSize already holds the 112 that readFrom
// insists on. CreateMapSegmentFile relies on the zero sizes, because it sets the picture and alpha
// fields only for parts it has read.
CMapSegment::CMapSegment()
    : mIdent {'M', 'S', 'E', 'G'}
    , mSize(kHeaderSize)
    , mVersion(1)
    , mReserved(0)
    , mNorth(0)
    , mSouth(0)
    , mEast(0)
    , mWest(0)
    , mMinAlt(0)
    , mMaxAlt(0)
    , mRotation(0)
    , mGrafFo(0)
    , mGrafSize(0)
    , mAlphaFo(0)
    , mAlphaSize(0)
    , mProfFo(0)
    , mProfSize(0)
    , mGrafType(1)
    , mAlphaType(1)
    , mProfType(1)
    , mError(nullptr)
{
}

// Compares exactly four bytes, since mIdent has no terminating zero and cannot be used as a C
// string.
bool CMapSegment::CheckIdent()
{
    if (std::memcmp(mIdent, "MSEG", 4) == 0)
        return true;
    mError = kIdentError;
    return false;
}

// Each field is taken from its fixed little-endian offset instead of copying the block over the
// object, so class padding and machine byte order do not matter. The ident and three words end at
// 16, seven doubles at 72, six offsets and sizes at 96 and three types at 108. WriteHeader repeats
// these offsets, so a layout change has to be made in both.
void CMapSegment::ParseHeader(const unsigned char b[kHeaderSize])
{
    std::memcpy(mIdent, b, 4);
    mSize = GetLE32s(b + 4);
    mVersion = GetLE32s(b + 8);
    mReserved = GetLE32s(b + 12);
    mNorth = GetLEDouble(b + 16);
    mSouth = GetLEDouble(b + 24);
    mEast = GetLEDouble(b + 32);
    mWest = GetLEDouble(b + 40);
    mMinAlt = GetLEDouble(b + 48);
    mMaxAlt = GetLEDouble(b + 56);
    mRotation = GetLEDouble(b + 64);
    mGrafFo = GetLE32(b + 72);
    mGrafSize = GetLE32(b + 76);
    mAlphaFo = GetLE32(b + 80);
    mAlphaSize = GetLE32(b + 84);
    mProfFo = GetLE32(b + 88);
    mProfSize = GetLE32(b + 92);
    mGrafType = GetLE32s(b + 96);
    mAlphaType = GetLE32s(b + 100);
    mProfType = GetLE32s(b + 104);
    // The last word is reserved; the object's error text stays.
}

void CMapSegment::WriteHeader(unsigned char b[kHeaderSize]) const
{
    std::memcpy(b, mIdent, 4);
    PutLE32(b + 4, uint32_t(mSize));
    PutLE32(b + 8, uint32_t(mVersion));
    // The reserved word goes out as 0 whatever ParseHeader put into mReserved.
    PutLE32(b + 12, 0);
    PutLEDouble(b + 16, mNorth);
    PutLEDouble(b + 24, mSouth);
    PutLEDouble(b + 32, mEast);
    PutLEDouble(b + 40, mWest);
    PutLEDouble(b + 48, mMinAlt);
    PutLEDouble(b + 56, mMaxAlt);
    PutLEDouble(b + 64, mRotation);
    PutLE32(b + 72, mGrafFo);
    PutLE32(b + 76, mGrafSize);
    PutLE32(b + 80, mAlphaFo);
    PutLE32(b + 84, mAlphaSize);
    PutLE32(b + 88, mProfFo);
    PutLE32(b + 92, mProfSize);
    PutLE32(b + 96, uint32_t(mGrafType));
    PutLE32(b + 100, uint32_t(mAlphaType));
    PutLE32(b + 104, uint32_t(mProfType));
    PutLE32(b + 108, 0);
}

bool CMapSegment::ReadHeader(QIODevice &file)
{
    unsigned char b[kHeaderSize];
    // Parsing waits until all 112 bytes have arrived, so a short read leaves the fields as they
    // were.
    if (file.read(reinterpret_cast<char *>(b), kHeaderSize) != kHeaderSize)
        return false;
    ParseHeader(b);
    return true;
}

bool CMapSegment::ReadMapSegment(
    const char *path, int offset, CDataRect *graphics, CGraflibTga *alpha, CDataRect *profile)
{
    LogValue("G3vIziFile=", path, kTraceSegment);
    QFile file;
    if (!path || !OpenMapDataFile(file, path, QIODevice::ReadOnly)) {
        LogText("***** fio.OpenFileRead failed", kTraceSegment);
        return false;
    }
    return readFrom(file, offset, graphics, alpha, profile);
}

// The buffer device lets bytes in memory take the same path as a file. The segment must begin at
// data[0], and size bounds its parts as the file length does otherwise.
bool CMapSegment::ReadMapSegmentBytes(
    const char *data, int size, CDataRect *graphics, CGraflibTga *alpha, CDataRect *profile)
{
    if (!data || size <= 0)
        return false;
    QBuffer buffer;
    buffer.setData(data, size);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    return readFrom(buffer, 0, graphics, alpha, profile);
}

// Header offsets count from the start of the segment, not of the file, which lets a segment sit
// inside a larger package file. No image is touched until the header and part checks have passed,
// but a later failure can leave alpha or profile filled. The caller therefore has to release the
// buffers after a false result too.
bool CMapSegment::readFrom(
    QIODevice &file, long long offset, CDataRect *graphics, CGraflibTga *alpha, CDataRect *profile)
{
    LogStart("CMapSegment::ReadMapSegment START", kTraceSegment);
    const auto done = [](bool result) {
        LogOk("CMapSegment::ReadMapSegment OK", kTraceSegment);
        return result;
    };
    if (offset < 0 || !file.seek(offset) || !ReadHeader(file))
        return done(false);
    if (!CheckIdent()) {
        LogText("***** CheckIdent failed", kTraceSegment);
        return done(false);
    }
    // ReadHeader refills these fields on each call, so reading again with the same object does not
    // divide twice.
    mNorth /= kDegreesPerRadian;
    mSouth /= kDegreesPerRadian;
    mEast /= kDegreesPerRadian;
    mWest /= kDegreesPerRadian;
    mRotation /= kDegreesPerRadian;
    LogValue("sizeof(CMapSegment)=", int(kHeaderSize), kTraceSegment);
    LogValue("Stct size=", mSize, kTraceSegment);
    LogValue("Version  =", mVersion, kTraceSegment);
    LogValue("Graf size=", mGrafSize, kTraceSegment);
    LogValue("Alph size=", mAlphaSize, kTraceSegment);
    LogValue("Prof size=", mProfSize, kTraceSegment);
    LogValue("Graf offs=", mGrafFo, kTraceSegment);
    LogValue("Alph offs=", mAlphaFo, kTraceSegment);
    LogValue("Prof offs=", mProfFo, kTraceSegment);
    if (mSize != kHeaderSize) {
        LogText("***** WRONG STRUCT SIZE *****", kTraceSegment);
        LogValue("mSize=", mSize, kTraceSegment);
        LogValue("sizeof(CMapSegment)=", int(kHeaderSize), kTraceSegment);
        LogText("***** WRONG STRUCT SIZE *****", kTraceSegment);
        return done(false);
    }

    // Every part the header names must lie inside the file, and the image readers take
    // int positions: a header that says otherwise is damaged or forged.
    const qint64 length = file.size();
    const qint64 base = offset;
    const qint64 limit = std::min<qint64>(length, INT_MAX);
    // A part of size 0 is absent and its offset is not looked at. The sums are 64-bit because base
    // is, so a large 32-bit offset cannot wrap round to a small one. With base 1000 and mGrafFo
    // 112 the picture starts at 1112.
    if ((mGrafSize && !partInside(base + mGrafFo, mGrafSize, limit))
        || (mAlphaSize && !partInside(base + mAlphaFo, mAlphaSize, limit))
        || (mProfSize && !partInside(base + mProfFo, mProfSize, limit))) {
        LogText("***** part outside the file", kTraceSegment);
        return done(false);
    }

    // The profile header is checked even when the caller wants no profile, so a damaged one fails
    // the read before any image is filled.
    ProfHeader prof {0, 0, 0, 0};
    if (mProfSize) {
        unsigned char h[16];
        if (mProfSize < sizeof h || !file.seek(base + mProfFo)
            || file.read(reinterpret_cast<char *>(h), sizeof h) != qint64(sizeof h))
            return done(false);
        prof = {GetLE32s(h), GetLE32s(h + 4), GetLE32s(h + 8), GetLE32s(h + 12)};
        LogValue("ProfHeader.mWidth  =", prof.mWidth, kTraceSegment);
        LogValue("ProfHeader.mHeight =", prof.mHeight, kTraceSegment);
        LogValue("ProfHeader.mBits   =", prof.mBits, kTraceSegment);
        // A grid without extent counts as no profile, not as an error, and its zero width makes
        // the loading step skip it. Otherwise two bytes per sample must fit behind the 16-byte
        // header: a 16 x 16 grid needs 16 + 512 = 528 bytes. The 64-bit product holds even for the
        // largest 32-bit sides.
        if (prof.mWidth <= 0 || prof.mHeight <= 0) {
            prof.mWidth = prof.mHeight = 0;
        } else if (16 + 2 * qint64(prof.mWidth) * prof.mHeight > qint64(mProfSize)) {
            LogText("***** profile larger than its part", kTraceSegment);
            return done(false);
        }
    }

    // The mask is optional: after a failed seek or a short read it is left out and the rest of the
    // segment is still loaded.
    if (mAlphaSize && alpha) {
        LogValue("Reading Alpha data size=", mAlphaSize, kTraceSegment);
        QByteArray bytes;
        if (file.seek(base + mAlphaFo))
            bytes = file.read(mAlphaSize);
        if (bytes.size() == qint64(mAlphaSize))
            alpha->ReadMemory(
                reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size()));
    }

    if (profile) {
        // The record is cleared without freeing anything, so the caller must have released a
        // buffer it still holds.
        profile->mData = nullptr;
        profile->mWidth = profile->mHeight = profile->mBits = 0;
        if (prof.mWidth > 0) {
            LogText("Reading Profiles..", kTraceSegment);
            const qint64 bytes = 2 * qint64(prof.mWidth) * prof.mHeight;
            // The unique_ptr frees the samples if the read falls short. Ownership moves to the
            // caller's record only when they are complete and converted.
            std::unique_ptr<unsigned char[]> samples(new unsigned char[size_t(bytes)]);
            if (!file.seek(base + mProfFo + 16)
                || file.read(reinterpret_cast<char *>(samples.get()), bytes) != bytes)
                return done(false);
            LE16SamplesToHost(samples.get(), size_t(bytes));
            profile->mData = samples.release();
            profile->mWidth = prof.mWidth;
            profile->mHeight = prof.mHeight;
            profile->mBits = 16;
        }
    }

    // The picture part must be a JFIF JPEG; without the mark the segment has no picture.
    if (!mGrafSize)
        return done(false);
    QByteArray picture;
    // The JFIF mark occupies bytes 6 to 9, hence the minimum of 10. For a smaller part or after a
    // failed seek the picture stays empty, the size comparison fails and memcmp is not reached.
    if (mGrafSize >= 10 && file.seek(base + mGrafFo))
        picture = file.read(mGrafSize);
    const bool jfif = picture.size() == qint64(mGrafSize)
        && std::memcmp(picture.constData() + 6, "JFIF", 4) == 0;
    // The true result below says that a graphics part exists, not that it was decoded. Without the
    // mark the record is not touched at all, so a caller who needs to know should set mData to
    // null beforehand and test it afterwards.
    if (graphics && jfif) {
        CGraphicsJpeg jpeg;
        int w = 0, h = 0, c = 0;
        graphics->mData
            = jpeg.ReadJpegMemory(reinterpret_cast<const unsigned char *>(picture.constData()),
                size_t(picture.size()), w, h, c);
        if (graphics->mData) {
            graphics->mWidth = w;
            graphics->mHeight = h;
            // Eight bits per component: three components give 24, a single one gives 8.
            graphics->mBits = 8 * c;
        }
    }
    return done(true);
}

// Keys that do not occur keep the object's former value, a repeated key takes the last one, and
// unknown keys are passed over. Numbers are stored as written, in degrees like those of the
// segment header.
bool CMapSegment::ReadInfoFile(const char *path, std::string *graphicsFile, std::string *alphaFile)
{
    std::cout << "ReadInfoFile START " << (path ? path : "") << std::endl;
    CFileIO file;
    if (!path || !file.OpenFileRead(path, std::ios_base::binary)) {
        std::cout << "***** OpenFileRead failed: " << (path ? path : "") << std::endl;
        return false;
    }
    std::cout << "ok1" << std::endl;
    std::vector<std::string> fields;
    while (file.ReadStringVector(&fields, '\t')) {
        std::cout << "TAG=" << fields[0] << std::endl;
        if (fields.size() != 2)
            continue;
        const std::string &key = fields[0];
        const std::string &value = fields[1];
        if (key == "north")
            mNorth = StringToDouble(value);
        else if (key == "south")
            mSouth = StringToDouble(value);
        else if (key == "east")
            mEast = StringToDouble(value);
        else if (key == "west")
            mWest = StringToDouble(value);
        else if (key == "minalt")
            mMinAlt = StringToDouble(value);
        else if (key == "maxalt")
            mMaxAlt = StringToDouble(value);
        else if (key == "rotation")
            mRotation = StringToDouble(value);
        else if (key == "file" && graphicsFile)
            *graphicsFile = value;
        else if (key == "alpha" && alphaFile)
            *alphaFile = value;
    }
    file.CloseFile();
    std::cout << "ReadInfoFile OK" << std::endl;
    return true;
}

// Writes the fields as they stand, so the angles must still be in degrees. Keys and the single tab
// have to stay in step with ReadInfoFile, which accepts only lines of two fields.
bool CMapSegment::WriteInfoFile(
    const char *path, const char *graphicsFile, const char *alphaFile) const
{
    if (!path)
        return false;
    std::string text;
    const auto line = [&text](const char *key, const std::string &value) {
        text += key;
        text += '\t';
        text += value;
        text += "\r\n";
    };
    line("north", formatNumber(mNorth));
    line("south", formatNumber(mSouth));
    line("east", formatNumber(mEast));
    line("west", formatNumber(mWest));
    line("minalt", formatNumber(mMinAlt));
    line("maxalt", formatNumber(mMaxAlt));
    line("rotation", formatNumber(mRotation));
    line("file", graphicsFile ? graphicsFile : "");
    line("alpha", alphaFile ? alphaFile : "");
    return ReplaceFileBytes(path, text.data(), (long long)text.size());
}

// The header can be built only after the parts are read, because it holds their sizes. The info
// file lies inside the folder but the output beside it: folder maps/a with name a reads
// maps/a/a.txt and writes maps/a.g3vizi. Call it on a fresh object, since sizes from an earlier
// read would stay when a part is missing.
bool CMapSegment::CreateMapSegmentFile(const char *folder, const char *name)
{
    if (!folder || !name)
        return false;
    const std::string mainFolder = folder;
    std::string graphicsName, alphaName;
    // Without its info file there is nothing to describe the segment.
    if (!ReadInfoFile((mainFolder + "/" + name + ".txt").c_str(), &graphicsName, &alphaName))
        return false;
    std::cout << "ReadInfoFile OK" << std::endl;

    const std::string output = mainFolder + ".g3vizi";
    std::cout << "MainFolder=" << mainFolder << std::endl;
    std::cout << "MapFile=" << output << std::endl;

    QByteArray graphicsBytes, alphaBytes;
    std::string graphicsPath;
    if (!graphicsName.empty()) {
        graphicsPath = mainFolder + "/" + graphicsName;
        std::cout << "writing GrafFile: " << graphicsPath << std::endl;
        readWholeFile(graphicsPath, graphicsBytes);
        if (graphicsBytes.isEmpty()) {
            std::cout << "***** ERROR: GrafFile not found: " << graphicsPath << std::endl;
        } else {
            mGrafSize = uint32_t(graphicsBytes.size());
            mGrafType = GetFileType(graphicsPath.c_str());
            mGrafFo = kHeaderSize;
            std::cout << "mGrafFo=" << kHeaderSize << std::endl;
        }
    }
    if (!alphaName.empty()) {
        const std::string alphaPath = mainFolder + "/" + alphaName;
        if (readWholeFile(alphaPath, alphaBytes)) {
            mAlphaSize = uint32_t(alphaBytes.size());
            mAlphaType = GetFileType(alphaPath.c_str());
            // Must match the order in which the parts are appended below. A picture of 5000 bytes
            // puts the mask at 5112; without a picture it starts at 112.
            mAlphaFo = mGrafSize + kHeaderSize;
            std::cout << "mAlphaFo=" << mAlphaFo << std::endl;
        }
    }
    // No profile is packed, so its fields are cleared, and readFrom refuses any other mSize.
    mSize = kHeaderSize;
    mProfFo = mProfSize = 0;

    unsigned char header[kHeaderSize];
    WriteHeader(header);
    QByteArray out(reinterpret_cast<const char *>(header), kHeaderSize);
    if (!graphicsBytes.isEmpty()) {
        std::cout << "GrafFilePath=" << graphicsPath << std::endl;
        out += graphicsBytes;
    }
    out += alphaBytes;
    // Written as a whole once its parts are read: a failed write leaves no half segment.
    if (!ReplaceFileBytes(output, out.constData(), out.size())) {
        std::cout << "***** OpenFileWrite failed: " << output << std::endl;
        return false;
    }
    return true;
}

void CMapSegment::CreateMapSegmentFiles(const char *folder)
{
    if (!folder)
        return;
    const std::string base = folder;
    CFileIO list;
    if (!list.OpenFileRead(base + "/" + base + ".txt", std::ios_base::binary))
        return;
    std::vector<std::string> fields;
    while (list.ReadStringVector(&fields, '\t')) {
        if (fields.size() < 2 || fields[0] != "FILE")
            continue;
        const std::string &name = fields[1];
        std::cout << "Creating Map Segment File: " << name << std::endl;
        // A new object per entry keeps one segment's sizes and bounds out of the next. The result
        // is not looked at, so a failed entry does not stop the list.
        CMapSegment segment;
        segment.CreateMapSegmentFile((base + "/" + name).c_str(), name.c_str());
    }
    list.CloseFile();
}

// The name maps/a reads maps/a.g3vizi and fills maps/aEx with a.txt, a.jpg and a-A.tga; a profile
// part is not extracted. Calling ReadHeader directly instead of readFrom keeps the angles in
// degrees, as the info file needs them.
bool CMapSegment::ExtractMapSegment(const char *name)
{
    if (!name)
        return false;
    const std::string base = name;
    const std::string folder = base + "Ex";
    MakeDirectory(folder.c_str());
    QFile file;
    if (!OpenMapDataFile(file, base + ".g3vizi", QIODevice::ReadOnly) || !ReadHeader(file))
        return false;
    // The segment starts at the beginning of this file, so with the whole file in memory the
    // header offsets index the bytes directly.
    file.seek(0);
    const QByteArray bytes = file.readAll();
    file.close();

    // Leaf names of the extracted files; the folder part of the name stays outside.
    char *leafPart = GetFileNamePart(name);
    const std::string leaf = leafPart ? leafPart : name;
    delete[] leafPart;
    const std::string graphicsName = mGrafSize ? leaf + ".jpg" : std::string();
    const std::string alphaName = mAlphaSize ? leaf + "-A.tga" : std::string();
    if (!WriteInfoFile(
            (folder + "/" + leaf + ".txt").c_str(), graphicsName.c_str(), alphaName.c_str()))
        return false;

    // Unlike &&, the &= below still evaluates its right side after a failure, so the mask is
    // written even when the picture was not. A false result can leave some files behind.
    bool ok = true;
    if (mGrafSize) {
        if (partInside(mGrafFo, mGrafSize, bytes.size()))
            ok &= ReplaceFileBytes(
                folder + "/" + graphicsName, bytes.constData() + mGrafFo, mGrafSize);
        else
            ok = false;
    }
    if (mAlphaSize) {
        std::cout << "mAlphaFo=" << mAlphaFo << std::endl;
        std::cout << "mAlphaSize=" << mAlphaSize << std::endl;
        if (partInside(mAlphaFo, mAlphaSize, bytes.size()))
            ok &= ReplaceFileBytes(
                folder + "/" + alphaName, bytes.constData() + mAlphaFo, mAlphaSize);
        else
            ok = false;
    }
    return ok;
}
