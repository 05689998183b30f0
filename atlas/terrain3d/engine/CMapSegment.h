// Reader of a relief file ".g3vizi" for the terrain view.
//
// Layout (little-endian): "MSEG", int32 unused, int32 version, int32 unused; seven float64 at
// 16 (north, south, east, west in degrees, two unused values, an angle); nine int32 at 72
// (offset, size and type of the graphics, alpha and profile blocks: offsets 72/80/88, sizes
// 76/84/92, types 96/100/104); at 112 the info text offset, a word, the iso-line block offset
// and size. Graphics block: a whole JPEG (type 1) or PNG (type 3) file. Profile block: a PNG
// (type 3, 8- or 16-bit grey) or a raw block (int32 unused, width, height, bits, then
// width x height int16). Info text: tab-separated "KEYWORD<TAB>value" lines to the end.
//
// Every offset and size read from the file is checked against the file's size; a block that
// does not fit is left out rather than read past the end.
#pragma once

#include "imagelib/RAro3Z.h"

#include <cstdint>
#include <string>

class CMapSegment
{
public:
    // Profiles and textures wider or higher than this are refused as damaged.
    static constexpr int kMaxSide = 8192;

    CMapSegment();
    ~CMapSegment() = default;

    bool ReadMapSegment(const std::string &path);
    bool CheckIdent();

    // Pixel blocks handed out by a read belong to the caller.
    char mIdent[4];
    int32_t mVersion = 0;
    double mNorth = 0, mSouth = 0, mEast = 0, mWest = 0;
    double mAngle = 0;
    int32_t mGrafFo = 0, mGrafSize = 0, mAlphaFo = 0, mAlphaSize = 0, mProfFo = 0, mProfSize = 0;
    int32_t mGrafType = 10, mAlphaType = 10, mProfType = 10;
    int32_t mInfoFo = 0, mIsoFo = 0, mIsoSize = 0;
    RAro3Z::CDataRect mTexture;
    RAro3Z::CDataRect mProfile;
    std::string mErrorText;

    float mOffsetZ = 1.0f;
    float mStartPos[3] = {0, 0, 1};
    float mStartTrs[3] = {0, 0, 0};
    float mAmbientF = 1.0f;
    int mNSmooth = 8;
    float mBColor[3] = {0.6f, 0.6f, 0.7f};
    bool mSeaLevel[2] = {false, false};

    // Whether the profile can span a mesh: pixel data of 8 or 16 bits, at least 2 x 2.
    bool HasUsableProfile() const;

    static void FreeImage(RAro3Z::CDataRect &image);

private:
    bool ReadMapSegmentVersion2(const std::string &path);
    bool GetGraficsBlock(
        const std::string &path, int type, RAro3Z::CDataRect &image, int32_t offset);
    bool ReadProfile(RAro3Z::CFileIO &file, int32_t offset);
    void ReadInfo(RAro3Z::CFileIO &file);
    static void ParseFloatList(const std::string &value, float *triple);

    int64_t mFileSize = 0;
};
