// Map segment files (".g3vizi", ident "MSEG"): one georeferenced piece of a map overlay with
// a JPEG picture, an optional TGA alpha mask and an optional 16-bit elevation profile. The
// object is the 112-byte header; it reads segments (also from inside a package data file) and
// carries the tools that build segment files from a folder and split them again.
#pragma once

#include <cstdint>
#include <string>

class CDataRect;
class CGraflibTga;
class QIODevice;

class CMapSegment
{
public:
    static const int kHeaderSize = 112;

    CMapSegment();

    // Reads the segment that starts at `offset` of the file. The three images get their
    // pixels in their records; the caller frees all three buffers. True only when the segment
    // has a graphics part.
    bool ReadMapSegment(
        const char *path, int offset, CDataRect *graphics, CGraflibTga *alpha, CDataRect *profile);
    // The same from a segment held in memory (the bytes stay the caller's).
    bool ReadMapSegmentBytes(
        const char *data, int size, CDataRect *graphics, CGraflibTga *alpha, CDataRect *profile);
    bool CheckIdent();
    // The 112 header bytes from the device's position; false when fewer can be read.
    bool ReadHeader(QIODevice &file);
    void ParseHeader(const unsigned char bytes[kHeaderSize]);
    void WriteHeader(unsigned char bytes[kHeaderSize]) const;

    // Segment info text files of the tools ("north", "south", ..., "file", "alpha").
    bool ReadInfoFile(const char *path, std::string *graphicsFile, std::string *alphaFile);
    bool WriteInfoFile(const char *path, const char *graphicsFile, const char *alphaFile) const;

    // Tools: folder F with F/N.txt gives F.g3vizi; a list F/F.txt gives one file per "FILE"
    // line; N.g3vizi is split into the folder NEx.
    bool CreateMapSegmentFile(const char *folder, const char *name);
    void CreateMapSegmentFiles(const char *folder);
    bool ExtractMapSegment(const char *name);

    char mIdent[4];
    int32_t mSize;
    int32_t mVersion;
    int32_t mReserved;
    double mNorth;
    double mSouth;
    double mEast;
    double mWest;
    double mMinAlt;
    double mMaxAlt;
    double mRotation;
    uint32_t mGrafFo;
    uint32_t mGrafSize;
    uint32_t mAlphaFo;
    uint32_t mAlphaSize;
    uint32_t mProfFo;
    uint32_t mProfSize;
    int32_t mGrafType;
    int32_t mAlphaType;
    int32_t mProfType;
    const char *mError;

private:
    bool readFrom(QIODevice &file, long long offset, CDataRect *graphics, CGraflibTga *alpha,
        CDataRect *profile);
};

// Header of the elevation profile part: int32 reserved, width, height, bits; then width x
// height signed 16-bit samples.
struct ProfHeader
{
    int32_t mReserved;
    int32_t mWidth;
    int32_t mHeight;
    int32_t mBits;
};
