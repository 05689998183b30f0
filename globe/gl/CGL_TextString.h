// One place label: its characters as textured quads on a shell just above the globe, with the
// layout (forward, right-aligned, along a path), rotation, drawing and its SLST record.
#pragma once

#include "gl/CVector3.h"

#include <string>
#include <vector>

class CGL_FontTableau;
class CGL_LabelEngine;

// Each character carries its own position, rotation and flags beside those of the label, so a
// layout can place it independently of its neighbours; the four corners of its quad are stored
// with it.
struct STextChar
{
    unsigned mFlags = 0;
    unsigned char mCode = 0;
    double mLon = 0, mLat = 0;
    double mRotation = 0;
    CVector3<double> mCorner[4];
    double mWidth = 0;
};

// Work record of one label list, shared by its labels while quads are built.
struct STextVertexParams
{
    const int *mGlyph = nullptr;
    double mSize = 0;
    double mLonStretch = 1;
    double mBaseRadius = 25.001;
    double mSphereRadius = 25.001;
    double mAltitude = 0;
    unsigned mTextFlags = 0;
    // A raw pointer, like mGlyph and mEngine: the record has no destructor and frees none of them,
    // so each target has to outlive its use here.
    CGL_FontTableau *mFont = nullptr;
    CGL_LabelEngine *mEngine = nullptr;
};

struct SUserString
{
    std::string mText;
    double mLon = 0, mLat = 0, mAltitude = 0, mRotation = 0, mSize = 0;
};

class CByteReader;

class CGL_TextString
{
public:
    // Each flag is a bit of its own, so flags combine by OR and are tested by AND: FLAG_ON |
    // FLAG_SELECTED is 0x9, and masking that with FLAG_SELECTED still gives 0x8.
    enum {
        FLAG_ON = 0x1,
        FLAG_ON2 = 0x2,
        FLAG_SELECTED = 0x8,
        FLAG_LAYOUT = 0x40,
        FLAG_HIGHLIGHT = 0x400,
        FLAG_USERSIZED = 0x100000
    };

    // Reads one record of the version; false when the data ends inside it.
    bool Read(CByteReader &in, int version, STextVertexParams *params, int *fontId);
    void Write(std::string &out, double scale) const;
    bool PatchFileFlags(const char *path) const;

    void SetText(const char *text, CGL_FontTableau *font, double lon, double lat, double size);
    void SetPosition(double lon, double lat);
    void Move(double dlon, double dlat);
    void Resize(double factor);
    void MoveChars(int kind, double delta, bool all);
    void ScaleSpacing(double factor);
    void Reverse();
    const char *GetText() const;
    const char *GetCleanText() const;
    const char *GetCategoryName() const;
    void CheckFontCategory();
    bool MatchesText(const char *search) const;
    void SetPath(const double *points, int count);
    void ClearPath();
    void SetColor(const unsigned char rgba[4]);
    void SelectFirstChar();
    void SelectNextChar(bool move);
    void SelectPrevChar(bool move);
    void CopyFrom(const CGL_TextString &other);
    double GlyphWidth(int i) const;
    double GlyphHeight(int i) const;
    int TextPixelWidth() const;
    void CalcRealSize(double distance, double scale);

    // Geometry.
    int CalcVertexParams(bool force);
    void Rotate(double angle, bool all);
    void ReapplyRotation();
    void PositionFromCorner(int i);
    void CornerToPosition(int i, int corner, double *lon, double *lat) const;
    void Draw();
    void DrawColorCode() const;
    void DrawCharOutlines() const;
    std::vector<CVector3<double>> GetOutline() const;

    unsigned mFlags = 0;
    double mLon = 0, mLat = 0;
    double mAltitude = 0;
    int mId = 0;
    std::vector<STextChar> mChars;
    unsigned short mTabId = 0;
    CGL_FontTableau *mFont = nullptr;
    // A 16-bit value stored apart from mChars.size(); assigning 65536 to it would give 0.
    unsigned short mLength = 0;
    double mSize = 0;
    double mSize2 = 0;
    double mRealSize = 0;
    double mRotation = 0;
    double mAppliedScale = 1.0;
    unsigned short mMinAltitude = 0, mMaxAltitude = 0;
    double mRefDistance = 0;
    // One byte, so it holds at most 255; assigning 256 would store 0.
    unsigned char mPathCount = 0;
    unsigned char mSpacingMode = 0;
    std::vector<double> mPath; // longitude, latitude pairs
    unsigned mTextFlags = 0;
    int mCategory = 0;
    bool mFlipped = false;
    bool mRotated = false;
    // Not owned: the label has no destructor, and a memberwise copy shares the record.
    STextVertexParams *mVertexParams = nullptr;
    int mFileOffset = 0;
    double mColor[4] = {0, 0, 0, 0};
    unsigned char mColorCode[3] = {0, 0, 0};

private:
    const int *Glyph(int i) const;
    void BuildQuad(int i);
    double GlyphLonWidth(int i);
    void ForwardLayout(bool force);
    void RightAlignedLayout();
    void PathLayout();
    void FillParams();
    CVector3<double> ShellPoint(double lon, double lat, double radius) const;
};

// Bounded little-endian reader over a byte block.
class CByteReader
{
public:
    CByteReader(const unsigned char *data, size_t size)
        : mData(data)
        , mSize(size)
    {
    }
    bool Bytes(void *out, size_t n);
    // The size of T decides how many bytes are taken, 2 for a short and 8 for a double, so T has
    // to match the field in the data exactly. Test the result before using *v.
    template <typename T> bool Get(T *v) { return Bytes(v, sizeof(T)); }
    size_t Pos() const { return mPos; }
    // The subtraction is unsigned, so mPos must never pass mSize: with a size of 10 and a position
    // of 11 the result would wrap to a huge count instead of -1.
    size_t Left() const { return mSize - mPos; }

private:
    // Borrowed: the constructor stores the pointer without copying, so the block must outlive the
    // reader.
    const unsigned char *mData;
    size_t mSize;
    size_t mPos = 0;
};
