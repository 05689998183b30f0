/*
 * Decodes a relief file into header values, a texture, a height profile and display settings.
 * ReadMapSegment reads the fixed header, checks the ident and converts the angles to radians, then
 * ReadMapSegmentVersion2 opens the file again for the extension words, the two image blocks and
 * the info text. Once the ident matches, the read reports success even if a block was missing or
 * damaged, so callers have to check the pixel pointers or HasUsableProfile. Decoded pixels are
 * released with FreeImage, and this must happen before the same object reads again, because a new
 * read overwrites the pointers.
 */
#include "terrain3d/engine/CMapSegment.h"

#include "terrain3d/engine/EngineLog.h"

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Ends right after the nine int32 that start at 72: 72 + 9 * 4 = 108. The extension words begin 4
// bytes later.
constexpr int kHeaderBytes = 108;
constexpr int kExtensionOffset = 112;
constexpr int kExtensionBytes = 16;
constexpr int kTypeJpeg = 1;
constexpr int kTypePng = 3;
// Info lines longer than this are cut; the keywords the reader knows are short.
constexpr int kMaxInfoLine = 1 << 16;

// Works on any host byte order, and p need not be aligned.
int32_t int32At(const unsigned char *p)
{
    return qFromLittleEndian<qint32>(p);
}

double float64At(const unsigned char *p)
{
    const quint64 bits = qFromLittleEndian<quint64>(p);
    double value;
    // Copying the bits avoids reading them through a pointer of another type; it relies on double
    // having 64 bits.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double toRadians(double degrees)
{
    return degrees * M_PI / 180.0;
}

} // namespace

CMapSegment::CMapSegment()
{
    std::memcpy(mIdent, "MSEG", 4);
}

void CMapSegment::FreeImage(RAro3Z::CDataRect &image)
{
    // delete[] accepts null and the pointer is cleared afterwards, so freeing an image twice does
    // no harm.
    delete[] image.data;
    image.data = nullptr;
    image.width = image.height = image.bits = 0;
}

bool CMapSegment::HasUsableProfile() const
{
    // A mesh cell needs two samples along each side, hence the minimum of 2 x 2.
    return mProfile.data && (mProfile.bits == 8 || mProfile.bits == 16) && mProfile.width >= 2
        && mProfile.height >= 2;
}

bool CMapSegment::CheckIdent()
{
    if (std::memcmp(mIdent, "MSEG", 4) == 0)
        return true;
    mErrorText = "CMapSegment::CheckIdent: wrong Ident-String";
    return false;
}

bool CMapSegment::ReadMapSegment(const std::string &path)
{
    M3D_LOG("CMapSegment::ReadMapSegment START:" << path);
    M3D_LOG("CMapSegment::ReadMapSegment File=" << path);
    RAro3Z::CFileIO fio;
    if (!fio.OpenFileRead(path.c_str())) {
        M3D_LOG("***** fio.OpenFileRead failed");
        return false;
    }
    unsigned char header[kHeaderBytes];
    const bool complete = fio.Read(header, kHeaderBytes) && fio.LastReadCount() == kHeaderBytes;
    fio.Close();
    if (!complete) {
        // Too short to hold an ident: refused like a wrong one.
        std::memset(mIdent, 0, 4);
        CheckIdent();
        M3D_LOG("***** CheckIdent failed");
        return false;
    }
    std::memcpy(mIdent, header, 4);
    mVersion = int32At(header + 8);
    mNorth = float64At(header + 16);
    mSouth = float64At(header + 24);
    mEast = float64At(header + 32);
    mWest = float64At(header + 40);
    mAngle = float64At(header + 64);
    // The order of the pointers is the order in the file: entry i is read from 72 + 4 * i, so
    // mGrafFo comes from 72, mGrafType from 96 and mProfType from 104. Reordering them would mix
    // up the fields.
    int32_t *table[9] = {&mGrafFo, &mGrafSize, &mAlphaFo, &mAlphaSize, &mProfFo, &mProfSize,
        &mGrafType, &mAlphaType, &mProfType};
    for (int i = 0; i < 9; ++i)
        *table[i] = int32At(header + 72 + 4 * i);
    // On a wrong ident the fields above already hold the file's raw values, with angles still in
    // degrees, so they mean nothing after a false return.
    if (!CheckIdent()) {
        M3D_LOG("***** CheckIdent failed");
        return false;
    }
    mNorth = toRadians(mNorth);
    mSouth = toRadians(mSouth);
    mEast = toRadians(mEast);
    mWest = toRadians(mWest);
    mAngle = toRadians(mAngle);
    // Cleared before decoding, so a block that cannot be read shows up as null data.
    mTexture.data = nullptr;
    mTexture.width = mTexture.height = mTexture.bits = 0;
    mProfile.data = nullptr;
    mProfile.width = mProfile.height = mProfile.bits = 0;
    M3D_LOG("Version=" << mVersion);
    // The version found in the file is logged but does not choose a reader; each file is read in
    // the same way.
    mVersion = 200;
    return ReadMapSegmentVersion2(path);
}

bool CMapSegment::ReadMapSegmentVersion2(const std::string &path)
{
    mFileSize = RAro3Z::CFileIO::GetFileSize(path.c_str());
    // A file shorter than 112 + 16 = 128 bytes has no extension words. The offsets then stay 0 and
    // the info text is skipped.
    mInfoFo = mIsoFo = mIsoSize = 0;
    RAro3Z::CFileIO fio;
    if (mFileSize >= kExtensionOffset + kExtensionBytes && fio.OpenFileRead(path.c_str())) {
        unsigned char extension[kExtensionBytes];
        if (fio.Seek(kExtensionOffset) && fio.Read(extension, kExtensionBytes)
            && fio.LastReadCount() == kExtensionBytes) {
            mInfoFo = int32At(extension);
            mIsoFo = int32At(extension + 8);
            mIsoSize = int32At(extension + 12);
        }
        fio.Close();
    }

    GetGraficsBlock(path, mGrafType, mTexture, mGrafFo);
    // Any type other than PNG is read as a raw block.
    if (mProfType == kTypePng) {
        GetGraficsBlock(path, kTypePng, mProfile, mProfFo);
    } else if (fio.OpenFileRead(path.c_str())) {
        ReadProfile(fio, mProfFo);
        fio.Close();
    }
    if (mInfoFo > 0 && mInfoFo < mFileSize && fio.OpenFileRead(path.c_str())) {
        if (fio.Seek(mInfoFo))
            ReadInfo(fio);
        fio.Close();
    }
    M3D_LOG("Read ISO-Lines Data / offset=" << mIsoFo << " Size=" << mIsoSize);
    M3D_LOG("CMapSegment::ReadMapSegmentVersion2 OK");
    return true;
}

bool CMapSegment::GetGraficsBlock(
    const std::string &path, int type, RAro3Z::CDataRect &image, int32_t offset)
{
    // Offset 0 marks a missing block: the file's own header is no image.
    if (offset <= 0 || offset >= mFileSize)
        return false;
    RAro3Z::CGraflibJpeg jpeg;
    RAro3Z::CGraflibPng png;
    // An unknown type is logged and still tried with the JPEG decoder.
    RAro3Z::CGraflib *decoder = &jpeg;
    if (type == kTypeJpeg) {
        M3D_LOG("Filetype is JPEG");
    } else if (type == kTypePng) {
        M3D_LOG("Filetype is PNG");
        decoder = &png;
    } else {
        M3D_LOG("***** unknown Filetype");
    }
    decoder->maxSide = kMaxSide;
    RAro3Z::CFileRange range;
    range.offset = offset;
    // The range runs to the end of the file; the block size from the header is not used here.
    range.length = int32_t(mFileSize - offset);
    if (!decoder->Read(path.c_str(), &range) || !decoder->data)
        return false;
    if (decoder->bits == 16) {
        decoder->SwapWords();
        // Large 16-bit images are reduced while both sides are even. With each pass halving both
        // sides, 1024 x 1024 ends at 256 x 256, while 1025 x 1025 keeps its size.
        while (decoder->width > 256 && decoder->width % 2 == 0 && decoder->height % 2 == 0)
            decoder->HalfSize();
    }
    image.width = decoder->width;
    image.height = decoder->height;
    image.bits = decoder->bits;
    image.data = decoder->data;
    // The pixels now belong to image, so the decoder must let go of them. The palette is not
    // passed on and is released here.
    decoder->data = nullptr;
    delete[] decoder->palette;
    decoder->palette = nullptr;
    M3D_LOG("CMapSegment::GetGraficsBlock OK");
    return true;
}

bool CMapSegment::ReadProfile(RAro3Z::CFileIO &file, int32_t offset)
{
    // The sum is formed in 64 bits, since an offset near the int32 limit would overflow when 16 is
    // added.
    if (offset <= 0 || int64_t(offset) + 16 > mFileSize || !file.Seek(offset))
        return false;
    unsigned char header[16];
    if (!file.Read(header, 16) || file.LastReadCount() != 16)
        return false;
    const int32_t width = int32At(header + 4);
    const int32_t height = int32At(header + 8);
    const int32_t bits = int32At(header + 12);
    M3D_LOG("ProfHeader.mWidth  =" << width);
    M3D_LOG("ProfHeader.mHeight =" << height);
    M3D_LOG("ProfHeader.mBits   =" << bits);
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return false;
    // Two bytes per sample. With sides of at most 8192 this is 134217728 at most, so the int32
    // casts below hold it. Comparing with the file size before allocating keeps a damaged header
    // from reserving memory for data that is not there.
    const int64_t bytes = int64_t(width) * height * 2;
    if (int64_t(offset) + 16 + bytes > mFileSize)
        return false;
    unsigned char *samples = new unsigned char[size_t(bytes)];
    if (!file.Read(samples, int32_t(bytes)) || file.LastReadCount() != int32_t(bytes)) {
        delete[] samples;
        return false;
    }
    // The file stores the low byte first, so a big-endian host has to swap each pair.
    if (Q_BYTE_ORDER == Q_BIG_ENDIAN) {
        for (int64_t i = 0; i < bytes; i += 2)
            std::swap(samples[i], samples[i + 1]);
    }
    // Set only after a complete read, so a failure on the way leaves mProfile empty.
    mProfile.data = samples;
    mProfile.width = width;
    mProfile.height = height;
    mProfile.bits = 16;
    return true;
}

void CMapSegment::ParseFloatList(const std::string &value, float *triple)
{
    std::vector<std::string> parts;
    RAro3Z::SplitString(value, parts, ',');
    // A short list changes just its leading values: "0.5,0.2" leaves the third as it was. Values
    // after the third are ignored.
    for (size_t i = 0; i < parts.size() && i < 3; ++i)
        triple[i] = RAro3Z::StringToFloat(parts[i]);
}

void CMapSegment::ReadInfo(RAro3Z::CFileIO &file)
{
    std::vector<std::string> fields;
    for (;;) {
        // The result is tested after the fields are handled, so a last line that arrives together
        // with the end of the file still counts.
        const bool more = file.ReadStringVectorLimited(&fields, '\t', kMaxInfoLine);
        // The value is always the second field; a third or fourth is tolerated and ignored. Lines
        // with other field counts and unknown keywords are passed over, and a keyword that does
        // not occur leaves its setting unchanged.
        if (!fields.empty() && fields.size() <= 4 && fields.size() >= 2) {
            const std::string &key = fields[0];
            const std::string &value = fields[1];
            if (key == "OFFSETZ")
                mOffsetZ = RAro3Z::StringToFloat(value);
            else if (key == "STARTPOS")
                ParseFloatList(value, mStartPos);
            else if (key == "STARTTRS")
                ParseFloatList(value, mStartTrs);
            else if (key == "AMBIENTF")
                mAmbientF = RAro3Z::StringToFloat(value);
            else if (key == "NSMOOTH")
                mNSmooth = RAro3Z::StringToInt(value);
            else if (key == "BCOLOR")
                ParseFloatList(value, mBColor);
            else if (key == "SEALEVEL")
                mSeaLevel[0] = mSeaLevel[1] = RAro3Z::StringToBool(value);
            else if (key == "END")
                return;
        } else if (fields.size() == 1 && fields[0] == "END") {
            // END normally stands alone on its line; the branch above also accepts it with further
            // fields.
            return;
        }
        if (!more)
            return;
    }
}
