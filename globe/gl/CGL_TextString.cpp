/*
 * Turns label records into characters placed on the globe and draws them as textured quads. Read
 * or SetText fills the characters, CalcRealSize sets the glyph scale, and CalcVertexParams runs
 * the layouts that give the characters their longitude, latitude and corners; Draw only sends
 * those stored corners out. The layouts work through one STextVertexParams: FillParams loads the
 * label's size, flags and altitude, and the current glyph must be set in it before a quad is
 * built. After a change of size, position or flags the layout has to run again, or the old corners
 * are drawn.
 */
#include <GL/glew.h>

#include "gl/CGL_TextString.h"

#include "gl/CGL_FontTableau.h"
#include "gl/CGL_LabelEngine.h"
#include "gl/CGL_MatObject.h"
#include "util/GlobeUnits.h"
#include "util/StringUtil.h"
#include "util/TextTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace {

// Used as the glyph of a label without a font: widths and heights become 0, so the layouts need no
// font check.
const int kZeroRect[4] = {0, 0, 0, 0};

// Callers name T explicitly because its width fixes the record format; the bytes go out in the
// machine's own order, as CByteReader::Bytes copies them in.
template <typename T> void put(std::string &out, T v)
{
    out.append(reinterpret_cast<const char *>(&v), sizeof v);
}

double cosDeg(double d)
{
    return std::cos(d / kDegreesPerRadian);
}

// cos of 90 degrees is 6e-17 in doubles, not 0: a glyph on the pole would be stretched over
// 1e16 degrees of longitude and its label pushed off every range.
double latitudeFactor(double lat)
{
    const double a = std::fabs(cosDeg(lat));
    // An exact 0 is the sign for a pole that BuildQuad and GlyphLonWidth test before they divide.
    return a < 1e-12 ? 0.0 : a;
}

} // namespace

bool CByteReader::Bytes(void *out, size_t n)
{
    // Compared with what is left, since mPos + n could wrap for a huge n. A refused read leaves
    // the position where it was.
    if (n > mSize - mPos)
        return false;
    std::memcpy(out, mData + mPos, n);
    mPos += n;
    return true;
}

// ---- record --------------------------------------------------------------------------------

bool CGL_TextString::Read(CByteReader &in, int version, STextVertexParams *params, int *fontId)
{
    mPath.clear();
    // The record's start is kept for PatchFileFlags and also gives the id, which therefore differs
    // between records of one file.
    mFileOffset = int(in.Pos());
    mId = mFileOffset + 100000;
    uint16_t n = 0, font = 0, lower = 0, upper = 0;
    uint32_t flags = 0, category = 0;
    float size = 0, size2 = 0, ref = 0;
    uint8_t m = 0, spacing = 0;
    bool ok = in.Get(&n);
    // Version 257 has 16-bit flags and no category; later ones have 32-bit flags, 258 adds the
    // category, and 259 also a second size and an optional colour.
    if (version == 257) {
        uint16_t f16 = 0;
        ok = ok && in.Get(&f16);
        flags = f16;
    } else {
        ok = ok && in.Get(&flags);
    }
    ok = ok && in.Get(&font) && in.Get(&size);
    if (version == 259)
        ok = ok && in.Get(&size2);
    ok = ok && in.Get(&lower) && in.Get(&upper) && in.Get(&ref) && in.Get(&m) && in.Get(&spacing);
    if (version >= 258)
        ok = ok && in.Get(&category);
    float colour[4] = {0, 0, 0, 0};
    if (ok && version == 259 && (flags & 0x10000))
        ok = in.Bytes(colour, sizeof colour);
    // Every character and path point must be there before anything is allocated for them.
    if (!ok || in.Left() < size_t(n) * 13 + size_t(m) * 8)
        return false;
    // A short record has already failed, so apart from the path, offset and id a failed read
    // leaves the label as it was. The reads below need no check, as their bytes were counted: 13
    // per character and 8 per path point.
    mTextFlags = flags;
    mTabId = font;
    mSize = size;
    mSize2 = size2;
    mMinAltitude = lower;
    mMaxAltitude = upper;
    mRefDistance = ref;
    mPathCount = m;
    mSpacingMode = spacing;
    mCategory = int(category);
    for (int i = 0; i < 4; ++i)
        mColor[i] = colour[i];
    mLength = n;
    mChars.assign(n, STextChar());
    for (STextChar &c : mChars) {
        float lon = 0, lat = 0, rot = 0;
        in.Get(&c.mCode);
        in.Get(&lon);
        in.Get(&lat);
        in.Get(&rot);
        c.mLon = lon;
        c.mLat = lat;
        c.mRotation = rot;
    }
    mPath.resize(size_t(m) * 2);
    for (double &v : mPath) {
        float f = 0;
        in.Get(&f);
        v = f;
    }
    if (!mChars.empty()) {
        mLon = mChars[0].mLon;
        mLat = mChars[0].mLat;
    }
    // Fix-ups of older and hand-made files.
    if (mTextFlags & 0x800) {
        // With 0x800 the layout works out positions anew on each run, so a stored path has no use.
        mPath.clear();
        mPathCount = 0;
        mSpacingMode = 0;
    }
    // Must come before the raising by mMaxAltitude at the end: bounds 300 and 1000 become 0, then
    // 200; bounds 300 and 600 become 0, then 100; bounds 300 and 350 stay at 0.
    if (mMinAltitude <= 400)
        mMinAltitude = 0;
    // This also catches version 257 records, which carry no category. The 0x2000 flag is tested
    // afterwards and wins over any stored category.
    if (mCategory == 0)
        mCategory = 5;
    if (mTextFlags & 0x2000)
        mCategory = 21;
    if (mTextFlags & 0x200000)
        mFlags |= FLAG_USERSIZED;
    // The low 24 bits of the id, high byte first, for DrawColorCode: a record at offset 28 has id
    // 100028, which gives 1, 134, 188.
    mColorCode[0] = uint8_t(mId >> 16);
    mColorCode[1] = uint8_t(mId >> 8);
    mColorCode[2] = uint8_t(mId);
    if (mMaxAltitude > 800)
        mMinAltitude = std::max<unsigned short>(mMinAltitude, 200);
    else if (mMaxAltitude > 400)
        mMinAltitude = std::max<unsigned short>(mMinAltitude, 100);
    // Only the pointer is kept, so the params must outlive the label's use of them.
    mVertexParams = params;
    if (fontId)
        *fontId = font;
    return true;
}

// Writes the field order that Read expects for version 259. The scale argument lands in the slot
// that Read loads as mRefDistance.
void CGL_TextString::Write(std::string &out, double scale) const
{
    unsigned flags = mTextFlags;
    // The runtime flag becomes a file bit, and that bit decides below whether mRealSize or mSize
    // is stored.
    if (mFlags & FLAG_USERSIZED)
        flags |= 0x200000;
    // The record holds the point count in one byte, so points past 255 are not written.
    const uint8_t m = mPath.empty() ? 0 : uint8_t(std::min<size_t>(mPath.size() / 2, 255));
    put<uint16_t>(out, uint16_t(mChars.size()));
    put<uint32_t>(out, flags);
    // A label without a font keeps the id it was read with.
    put<uint16_t>(out, uint16_t(mFont ? mFont->mFontId : mTabId));
    put<float>(out, float((flags & 0x200000) ? mRealSize : mSize));
    put<float>(out, float(mSize2));
    put<uint16_t>(out, mMinAltitude);
    put<uint16_t>(out, mMaxAltitude);
    put<float>(out, float(scale));
    put<uint8_t>(out, m);
    put<uint8_t>(out, mSpacingMode);
    put<uint32_t>(out, uint32_t(mCategory));
    if (flags & 0x10000)
        for (double c : mColor)
            put<float>(out, float(c));
    for (const STextChar &c : mChars) {
        put<uint8_t>(out, c.mCode);
        put<float>(out, float(c.mLon));
        put<float>(out, float(c.mLat));
        put<float>(out, float(c.mRotation));
    }
    for (int i = 0; i < 2 * m; ++i)
        put<float>(out, float(mPath[size_t(i)]));
}

bool CGL_TextString::PatchFileFlags(const char *path) const
{
    // Opening for both reading and writing neither creates a missing file nor empties an existing
    // one.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    if (!f)
        return false;
    const uint32_t flags = mTextFlags, category = uint32_t(mCategory);
    // Offsets in a version 259 record: the flags follow the 2-byte length, and the category
    // follows 26 bytes of fixed fields. The record must still lie where Read found it.
    f.seekp(mFileOffset + 2);
    f.write(reinterpret_cast<const char *>(&flags), 4);
    f.seekp(mFileOffset + 26);
    f.write(reinterpret_cast<const char *>(&category), 4);
    return bool(f);
}

// ---- text and editing ----------------------------------------------------------------------

void CGL_TextString::SetText(
    const char *text, CGL_FontTableau *font, double lon, double lat, double size)
{
    mFont = font;
    if (font)
        mTabId = uint16_t(font->mFontId);
    mSize = mRealSize = size;
    // The length field of a record has 16 bits, so longer text is cut; null text gives an empty
    // label.
    const size_t n = text ? std::min<size_t>(std::strlen(text), 65535) : 0;
    mChars.assign(n, STextChar());
    mLength = uint16_t(n);
    SetPosition(lon, lat);
    for (size_t i = 0; i < n; ++i)
        mChars[i].mCode = static_cast<unsigned char>(text[i]);
    // Lays out once more now that the codes are in, since glyph widths depend on them.
    SetPosition(lon, lat);
}

// Puts all characters on the anchor and lets the forced layout spread them out again. Their own
// rotations are lost, but in a forward layout a turn made by Rotate is reapplied.
void CGL_TextString::SetPosition(double lon, double lat)
{
    mLon = lon;
    mLat = lat;
    for (STextChar &c : mChars) {
        c.mLon = lon;
        c.mLat = lat;
        c.mRotation = 0;
    }
    CalcVertexParams(true);
}

// Like SetPosition with an offset, but the characters keep their rotations, and the first one's
// sets the direction of the line.
void CGL_TextString::Move(double dlon, double dlat)
{
    mLon += dlon;
    mLat += dlat;
    for (STextChar &c : mChars) {
        c.mLon = mLon;
        c.mLat = mLat;
    }
    CalcVertexParams(true);
}

void CGL_TextString::Resize(double factor)
{
    // Lasts only for a label with FLAG_USERSIZED; otherwise the next CalcRealSize overwrites it.
    mRealSize *= factor;
    SetPosition(mLon, mLat);
    CalcVertexParams(true);
    SetPosition(mLon, mLat);
}

// Changes stored values only; the quads follow at the next CalcVertexParams. A forced layout then
// recomputes the longitude and latitude of characters after the first.
void CGL_TextString::MoveChars(int kind, double delta, bool all)
{
    for (STextChar &c : mChars) {
        if (!all && !(c.mFlags & FLAG_SELECTED))
            continue;
        if (kind == 0) {
            c.mLon += delta;
        } else if (kind == 1) {
            c.mLat += delta;
        } else if (kind == 2) {
            // The double fmod wraps into 0 up to 360 for negative sums too: 0 - 30 gives -30, then
            // 330.
            c.mRotation = std::fmod(std::fmod(c.mRotation + delta, 360.0) + 360.0, 360.0);
            mRotation = std::fmod(std::fmod(mRotation + delta, 360.0) + 360.0, 360.0);
        }
    }
}

// Stretches distances about a fixed point chosen by the spacing mode: the mean for 2, the first
// character for 3, the last for 4. With factor 2, longitudes 10, 12, 14 become 8, 12, 16 in mode 2
// and 10, 14, 18 in mode 3. Other modes change nothing.
void CGL_TextString::ScaleSpacing(double factor)
{
    if (mChars.empty())
        return;
    double cx = 0, cy = 0;
    if (mSpacingMode == 2) {
        for (const STextChar &c : mChars) {
            cx += c.mLon;
            cy += c.mLat;
        }
        cx /= double(mChars.size());
        cy /= double(mChars.size());
    } else if (mSpacingMode == 3) {
        cx = mChars.front().mLon, cy = mChars.front().mLat;
    } else if (mSpacingMode == 4) {
        cx = mChars.back().mLon, cy = mChars.back().mLat;
    } else {
        return;
    }
    for (STextChar &c : mChars) {
        c.mLon = cx + factor * (c.mLon - cx);
        c.mLat = cy + factor * (c.mLat - cy);
    }
}

// Swaps the codes but not the positions, and flips bit 0x4, which makes Draw turn each glyph by
// half a turn. The label then reads from the opposite side; a second call restores it.
void CGL_TextString::Reverse()
{
    const size_t n = mChars.size();
    for (size_t i = 0; i < n / 2; ++i)
        std::swap(mChars[i].mCode, mChars[n - 1 - i].mCode);
    for (STextChar &c : mChars)
        c.mFlags ^= 0x4;
    mFlipped = !mFlipped;
}

const char *CGL_TextString::GetText() const
{
    // One buffer serves all labels, so a result lasts until the next call and text past 255
    // characters is cut. GetCleanText has a buffer of its own.
    static char buffer[256];
    size_t n = std::min<size_t>(mChars.size(), sizeof buffer - 1);
    for (size_t i = 0; i < n; ++i)
        buffer[i] = char(mChars[i].mCode);
    buffer[n] = 0;
    return buffer;
}

const char *CGL_TextString::GetCleanText() const
{
    static char buffer[256];
    size_t k = 0;
    const size_t n = mChars.size();
    // Drops digits, line breaks, codes 158 and 159, a hyphen before a line break and leading
    // spaces: "12 New-/York" gives "NewYork".
    for (size_t i = 0; i < n && k + 1 < sizeof buffer; ++i) {
        const unsigned char c = mChars[i].mCode;
        if ((c >= '0' && c <= '9') || c == '/' || c == 158 || c == 159)
            continue;
        if (c == '-' && i + 1 < n && mChars[i + 1].mCode == '/')
            continue;
        if (c == ' ' && k == 0)
            continue;
        buffer[k++] = char(c);
    }
    buffer[k] = 0;
    return buffer;
}

const char *CGL_TextString::GetCategoryName() const
{
    static const int kIds[23] = {109, 110, 110, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119,
        120, 121, 122, 123, 123, 123, 124, 125, 71, 127};
    // Keeps the index inside the 23 entries. Some categories share a text id, such as 1 to 3.
    if (mCategory < 0 || mCategory > 22)
        return "";
    return ::GetText(unsigned(kIds[mCategory]));
}

void CGL_TextString::CheckFontCategory()
{
    // Needs mFont, and Read stores only the font's id, so the font must be attached first.
    if (mCategory == 5 && mFont && mFont->mFontId == 2)
        mCategory = 8;
}

bool CGL_TextString::MatchesText(const char *search) const
{
    if (!search)
        return false;
    std::string label = GetText(), s = search;
    if (!label.empty())
        FoldUmlaut(&label[0], true);
    if (!s.empty())
        FoldUmlaut(&s[0], true);
    // One or two characters must equal the whole label; from three on a prefix is enough, so "Be"
    // misses "Berlin" and "Ber" finds it. An empty search matches only an empty label.
    if (s.size() < 3)
        return s == label;
    return label.compare(0, s.size(), s) == 0;
}

// Here count means points, so the caller supplies 2 * count doubles. Replacing a path resets the
// spacing mode, while a first path keeps it.
void CGL_TextString::SetPath(const double *points, int count)
{
    if (!mPath.empty())
        mSpacingMode = 0;
    count = std::max(0, std::min(count, 255));
    mPath.assign(points, points + 2 * count);
    mPathCount = uint8_t(count);
}

void CGL_TextString::ClearPath()
{
    if (!mPath.empty())
        mSpacingMode = 0;
    mPath.clear();
    mPathCount = 0;
}

void CGL_TextString::SetColor(const unsigned char rgba[4])
{
    for (int i = 0; i < 4; ++i)
        mColor[i] = rgba[i] / 255.0;
}

void CGL_TextString::SelectFirstChar()
{
    for (STextChar &c : mChars)
        c.mFlags &= ~unsigned(FLAG_SELECTED);
    if (!mChars.empty())
        mChars[0].mFlags |= FLAG_SELECTED;
}

// Starts from the last selected character and wraps: with five characters, 4 leads to 0. Without
// move the selection grows. Nothing happens if none is selected.
void CGL_TextString::SelectNextChar(bool move)
{
    const int n = int(mChars.size());
    for (int i = n - 1; i >= 0; --i)
        if (mChars[size_t(i)].mFlags & FLAG_SELECTED) {
            if (move)
                mChars[size_t(i)].mFlags &= ~unsigned(FLAG_SELECTED);
            mChars[size_t((i + 1) % n)].mFlags |= FLAG_SELECTED;
            return;
        }
}

void CGL_TextString::SelectPrevChar(bool move)
{
    const int n = int(mChars.size());
    for (int i = 0; i < n; ++i)
        if (mChars[size_t(i)].mFlags & FLAG_SELECTED) {
            // Cleared before the neighbour is set, so a label of one character, its own neighbour,
            // stays selected.
            if (move)
                mChars[size_t(i)].mFlags &= ~unsigned(FLAG_SELECTED);
            mChars[size_t((i + n - 1) % n)].mFlags |= FLAG_SELECTED;
            return;
        }
}

// The anchor, category, colour, runtime flags and vertex params are not copied; the target keeps
// its own, and without params it cannot be laid out.
void CGL_TextString::CopyFrom(const CGL_TextString &o)
{
    mFont = o.mFont;
    mTabId = o.mTabId;
    mLength = o.mLength;
    mSize = o.mSize;
    mSize2 = o.mSize2;
    mRealSize = o.mRealSize;
    mRotation = o.mRotation;
    mMinAltitude = o.mMinAltitude;
    mMaxAltitude = o.mMaxAltitude;
    mRefDistance = o.mRefDistance;
    mPathCount = o.mPathCount;
    mSpacingMode = o.mSpacingMode;
    mTextFlags = o.mTextFlags;
    mPath = o.mPath;
    mChars = o.mChars;
    mId = o.mId + 10000;
}

// The rectangle holds left, top, right and bottom in font pixels; i must be a valid index.
const int *CGL_TextString::Glyph(int i) const
{
    return mFont ? mFont->mCharRects[mChars[size_t(i)].mCode] : kZeroRect;
}

double CGL_TextString::GlyphWidth(int i) const
{
    const int *r = Glyph(i);
    return (r[2] - r[0]) * mRealSize;
}

double CGL_TextString::GlyphHeight(int i) const
{
    const int *r = Glyph(i);
    return (r[3] - r[1]) * mRealSize;
}

int CGL_TextString::TextPixelWidth() const
{
    int w = 0;
    for (size_t i = 0; i < mChars.size(); ++i) {
        const int *r = Glyph(int(i));
        w += r[2] - r[0];
    }
    return w;
}

void CGL_TextString::CalcRealSize(double distance, double scale)
{
    if (mFlags & FLAG_USERSIZED)
        return;
    double s;
    // With 0x200 the size runs from mSize2 at the lower altitude to mSize at the upper one: bounds
    // 100 and 300, distance 200, sizes 6 and 12 give 9 / 3 = 3, then 3.6 at font size 1. The
    // fraction is not clamped.
    if (mTextFlags & 0x200) {
        const int range = int(mMaxAltitude) - int(mMinAltitude);
        // Equal bounds would divide by zero; such a label is never visible anyway.
        const double f = range != 0 ? (distance - mMinAltitude) / range : 0.0;
        s = (mSize2 + f * (mSize - mSize2)) / 3;
    } else {
        s = scale * mSize / 50;
    }
    const float fontSize
        = mVertexParams && mVertexParams->mEngine ? mVertexParams->mEngine->mFontSize : 1.0f;
    mRealSize = s * 1.2 * fontSize;
}

// ---- geometry ------------------------------------------------------------------------------

CVector3<double> CGL_TextString::ShellPoint(double lon, double lat, double r) const
{
    // The y axis runs through the poles; longitude 0 on the equator is (-r, 0, 0) and longitude 90
    // is (0, 0, r). CornerToPosition inverts this mapping.
    const double l = lon / kDegreesPerRadian, p = lat / kDegreesPerRadian;
    return CVector3<double>(
        -r * std::cos(p) * std::cos(l), r * std::sin(p), r * std::cos(p) * std::sin(l));
}

void CGL_TextString::FillParams()
{
    STextVertexParams &p = *mVertexParams;
    p.mFont = mFont;
    p.mTextFlags = mTextFlags;
    p.mAltitude = mAltitude;
    // Highlighting enlarges only the working copy, so mRealSize needs no restoring.
    p.mSize = mRealSize * ((mFlags & FLAG_HIGHLIGHT) ? 1.2 : 1.0);
}

void CGL_TextString::BuildQuad(int i)
{
    STextChar &c = mChars[size_t(i)];
    if (!(c.mFlags & FLAG_ON))
        return;
    STextVertexParams &p = *mVertexParams;
    const double a = latitudeFactor(c.mLat);
    // A degree of longitude shrinks with the cosine of latitude, so a glyph one degree wide is
    // given two at latitude 60.
    p.mLonStretch = a == 0 ? 1.0 : 1.0 / a;
    const int *g = p.mGlyph ? p.mGlyph : kZeroRect;
    const double h = p.mSize * (g[3] - g[1]);
    const double w = p.mSize * (g[2] - g[0]) * p.mLonStretch;
    const double heightScale = p.mEngine ? p.mEngine->mHeightScale : 1.0;
    const double E = p.mBaseRadius + p.mAltitude * heightScale;
    const double l = c.mLon, f = c.mLat;
    // The flags choose what the latitude means. For latitude 10 and height 2 the quad spans 10 to
    // 12 with 0x4000, 9 to 11 with 0x20000, and otherwise 8 to 10.
    double top, bottom;
    if (p.mTextFlags & 0x4000)
        top = f + h, bottom = f;
    else if (p.mTextFlags & 0x20000)
        top = f + h / 2, bottom = f - h / 2;
    else
        top = f, bottom = f - h;
    c.mCorner[0] = ShellPoint(l + w / 2, top, E);
    c.mCorner[1] = ShellPoint(l - w / 2, top, E);
    c.mCorner[2] = ShellPoint(l + w / 2, bottom, E);
    c.mCorner[3] = ShellPoint(l - w / 2, bottom, E);
    c.mWidth = w;
    // The axis runs from the globe's centre through the anchor: bottom left, middle or top left,
    // matching the flags above. That point stays fixed and the quad keeps its distance from the
    // centre.
    if (c.mRotation != 0) {
        CVector3<double> axis;
        if (p.mTextFlags & 0x4000)
            axis = c.mCorner[3];
        else if (p.mTextFlags & 0x20000)
            axis = c.mCorner[0] + c.mCorner[1] + c.mCorner[2] + c.mCorner[3];
        else
            axis = c.mCorner[1];
        axis.Normalize();
        CGL_MatObject<double> m;
        m.RotatePoints(c.mCorner, axis, c.mRotation / kDegreesPerRadian, 4);
    }
}

double CGL_TextString::GlyphLonWidth(int i)
{
    STextChar &c = mChars[size_t(i)];
    const double a = latitudeFactor(c.mLat);
    // Keeps the unstretched width BuildQuad stored for a pole.
    if (a == 0)
        return c.mWidth;
    const int *g = mVertexParams->mGlyph ? mVertexParams->mGlyph : kZeroRect;
    c.mWidth = (g[2] - g[0]) * mVertexParams->mSize / a;
    return c.mWidth;
}

// The first character is the anchor. Without force, FLAG_LAYOUT or 0x800 the stored positions stay
// and only the quads are built.
void CGL_TextString::ForwardLayout(bool force)
{
    if (mChars.empty())
        return;
    double c = mChars[0].mLat;
    const bool reposition = force || (mFlags & FLAG_LAYOUT) || (mTextFlags & 0x800);
    for (size_t i = 0; i < mChars.size(); ++i) {
        STextChar &ch = mChars[i];
        mVertexParams->mGlyph = Glyph(int(i));
        ch.mFlags |= FLAG_ON;
        BuildQuad(int(i));
        if (!reposition || i == 0)
            continue;
        STextChar &prev = mChars[i - 1];
        // A slash ends a line: the next character returns to the first one's longitude, lowered by
        // its own glyph height.
        if (prev.mCode == '/') {
            ch.mLon = mChars[0].mLon;
            prev.mFlags &= ~3u;
            const int *g = mVertexParams->mGlyph;
            c -= (g[3] - g[1]) * mVertexParams->mSize;
            ch.mLat = c;
        } else {
            // From centre to centre, half of each width: 4 and 2 give a step of 3.
            const double t = GlyphLonWidth(int(i)) / 2 + prev.mWidth / 2;
            const double alpha = mChars[0].mRotation / kDegreesPerRadian;
            ch.mLon = prev.mLon + t * std::cos(alpha);
            // The step is in degrees of longitude, so its latitude part is scaled by the cosine:
            // at latitude 60, a step of 2 straight up adds 1 degree.
            ch.mLat = prev.mLat + t * std::sin(alpha) * cosDeg(prev.mLat);
        }
        BuildQuad(int(i));
    }
}

// Mirror of ForwardLayout with the last character as anchor. It walks backwards, and a slash moves
// the preceding text one line up.
void CGL_TextString::RightAlignedLayout()
{
    const int n = int(mChars.size());
    if (n == 0)
        return;
    double a = mChars[size_t(n - 1)].mLat;
    for (int i = n - 1; i >= 0; --i) {
        STextChar &ch = mChars[size_t(i)];
        mVertexParams->mGlyph = Glyph(i);
        ch.mFlags |= FLAG_ON;
        if (i != n - 1) {
            STextChar &next = mChars[size_t(i + 1)];
            if (next.mCode == '/') {
                ch.mLon = mChars[size_t(n - 1)].mLon;
                next.mFlags &= ~3u;
                const int *g = mVertexParams->mGlyph;
                a += (g[3] - g[1]) * mVertexParams->mSize;
            } else {
                // Left edge of the right neighbour minus half the own width: neighbour at 10 with
                // width 2, own width 4, gives 9 - 2 = 7.
                ch.mLon = (next.mLon - next.mWidth / 2) - GlyphLonWidth(i) / 2;
            }
            ch.mLat = a;
        }
        BuildQuad(i);
    }
    mFlags &= ~unsigned(FLAG_LAYOUT);
}

namespace {

// Divides the latitude difference by the mean cosine, so both legs are in degrees of longitude:
// from (0, 60) to (1, 60.5) the angle is about 45. Equal latitudes give 0 in either direction.
void bearing(double lonA, double latA, double lonB, double latB, double *angle, double *f)
{
    *f = (std::fabs(cosDeg(latA)) + std::fabs(cosDeg(latB))) / 2;
    const double g = *f != 0 ? (latB - latA) / *f : 0;
    *angle = g == 0 ? 0 : std::atan2(g, lonB - lonA) * kDegreesPerRadian;
}

} // namespace

// Treats the path as control points of a Bezier curve, samples it and spreads the characters along
// its length. It sets only positions and rotations, and the layout that follows builds the quads.
void CGL_TextString::PathLayout()
{
    const int m = int(mPath.size() / 2);
    if (mPathCount == 0 || m == 0 || mChars.empty())
        return;
    const int N = 2000;
    std::vector<double> sx(N), sy(N), sz(N);
    // Binomial coefficients of the curve's degree, built row by row (no factorial overflow).
    std::vector<double> binom(size_t(m), 1.0);
    // Four points give 1, 3, 3, 1.
    for (int j = 1; j < m; ++j)
        binom[size_t(j)] = binom[size_t(j - 1)] * double(m - j) / double(j);
    for (int k = 0; k < N; ++k) {
        const double t = double(k) / (N - 1);
        double x = 0, y = 0;
        for (int j = 0; j < m; ++j) {
            const double b = binom[size_t(j)] * std::pow(t, j) * std::pow(1 - t, m - 1 - j);
            x += b * mPath[size_t(2 * j)];
            y += b * mPath[size_t(2 * j + 1)];
        }
        sx[size_t(k)] = x;
        sy[size_t(k)] = y;
        sz[size_t(k)] = k == 0
            ? 0
            : sz[size_t(k - 1)] + std::hypot(x - sx[size_t(k - 1)], y - sy[size_t(k - 1)]);
    }
    // A curve of no length keeps its zeros. The divisor is the last element, which the loop
    // reaches last, so it holds the full length until then.
    if (sz[N - 1] != 0)
        for (double &z : sz)
            z /= sz[N - 1];
    double T = 0;
    for (size_t i = 0; i < mChars.size(); ++i) {
        const int *g = Glyph(int(i));
        T += g[2] - g[0];
    }
    double cpx = 0;
    int s = 1;
    const double size = mVertexParams->mSize;
    for (size_t i = 0; i < mChars.size(); ++i) {
        const int *g = Glyph(int(i));
        const double d = g[2] - g[0];
        // The glyph's middle as a share of the text width: widths 10, 20, 10 give 0.125, 0.5 and
        // 0.875, looked up in the normalised lengths.
        const double e = T != 0 ? (cpx + d / 2) / T : 0;
        int k = N - 1;
        for (int q = s; q < N; ++q)
            if (sz[size_t(q)] >= e) {
                k = q;
                break;
            }
        // The next search starts past this sample, as the shares only grow.
        s = k + 1;
        cpx += d;
        const int kp = k - 1 >= 0 ? k - 1 : 0;
        const int kn = k + 1 < N ? k + 1 : 0;
        double u, f;
        bearing(sx[size_t(kp)], sy[size_t(kp)], sx[size_t(kn)], sy[size_t(kn)], &u, &f);
        STextChar &ch = mChars[i];
        ch.mRotation = u;
        const float F = float(size * (g[3] - g[1])), G = float(size * (g[2] - g[0]) / 2);
        const float ur = float(u / kDegreesPerRadian), ff = f != 0 ? float(f) : 1.0f;
        // Moves from the curve to the quad's top left anchor, turned by the angle. At angle 0 the
        // longitude stays and the latitude rises by the glyph height, so the glyph stands on the
        // curve.
        ch.mLon = float(sx[size_t(k)]) - ((F * std::sin(ur) - G) / ff + G * std::cos(ur) / ff);
        ch.mLat = float(sy[size_t(k)]) + F * std::cos(ur) - G * std::sin(ur);
    }
}

int CGL_TextString::CalcVertexParams(bool force)
{
    if (!mVertexParams)
        return 0;
    // Comes first, because the layouts read size and flags from the params.
    FillParams();
    if (mTextFlags & 0x400)
        PathLayout();
    // Both bits are needed; 0x800 alone goes through ForwardLayout.
    if ((mTextFlags & 0x1800) == 0x1800) {
        RightAlignedLayout();
        return 0;
    }
    ForwardLayout(force);
    mFlags &= ~unsigned(FLAG_LAYOUT);
    // The layout has just built unturned corners, so the turn comes after it.
    if (mRotated)
        ReapplyRotation();
    return int(mChars.size());
}

void CGL_TextString::Rotate(double angle, bool all)
{
    if (!mVertexParams)
        return;
    mVertexParams->mTextFlags = mTextFlags;
    mRotation += angle;
    // The sum of all corners points at the label's middle, so even a few selected characters turn
    // about the whole label's centre. The corners must have been built before.
    CVector3<double> axis;
    for (const STextChar &c : mChars)
        for (const auto &p : c.mCorner)
            axis = axis + p;
    axis.Normalize();
    CGL_MatObject<double> m;
    for (size_t i = 0; i < mChars.size(); ++i) {
        STextChar &c = mChars[i];
        if (!all && !(c.mFlags & FLAG_SELECTED))
            continue;
        m.RotatePoints(c.mCorner, axis, angle / kDegreesPerRadian, 4);
        // Stores the turned anchor, so that later quads start from it.
        PositionFromCorner(int(i));
    }
    mRotated = true;
}

void CGL_TextString::ReapplyRotation()
{
    if (!mRotated)
        return;
    const double keep = mRotation;
    Rotate(mRotation, true);
    // Rotate adds its angle to mRotation, so 30 would have become 60.
    mRotation = keep;
}

void CGL_TextString::CornerToPosition(int i, int corner, double *lon, double *lat) const
{
    const STextChar &c = mChars[size_t(i)];
    const CVector3<double> &p = c.mCorner[corner];
    // Adds back the half width by which BuildQuad set the left corners off, so this suits corners
    // 1 and 3 only.
    double l = c.mWidth / 2 + 180 - std::atan2(p.z, p.x) * kDegreesPerRadian;
    if (l > 180)
        l -= 360;
    const double r = mVertexParams ? mVertexParams->mSphereRadius : 25.0;
    *lon = l;
    *lat = std::asin(std::max(-1.0, std::min(1.0, p.y / r))) * kDegreesPerRadian;
}

void CGL_TextString::PositionFromCorner(int i)
{
    // A centred quad has no corner at its anchor, so its position stays.
    if (!mVertexParams || (mVertexParams->mTextFlags & 0x20000))
        return;
    const int pivot = (mVertexParams->mTextFlags & 0x4000) ? 3 : 1;
    CornerToPosition(i, pivot, &mChars[size_t(i)].mLon, &mChars[size_t(i)].mLat);
}

std::vector<CVector3<double>> CGL_TextString::GetOutline() const
{
    std::vector<CVector3<double>> out;
    if (mChars.empty())
        return out;
    // Top edge from left to right, then the bottom edge back: 2n + 2 points, 8 for three
    // characters.
    for (const STextChar &c : mChars)
        out.push_back(c.mCorner[1]);
    out.push_back(mChars.back().mCorner[0]);
    for (auto it = mChars.rbegin(); it != mChars.rend(); ++it)
        out.push_back(it->mCorner[2]);
    out.push_back(mChars.front().mCorner[3]);
    return out;
}

namespace {
void normalVertex(const CVector3<double> &p)
{
    // Coordinates are centred on the globe, so the normalised position is the outward normal.
    CVector3<double> n = p;
    n.Normalize();
    glNormal3dv(n.Data());
    glVertex3dv(p.Data());
}
} // namespace

void CGL_TextString::Draw()
{
    if (mFont)
        mFont->Bind();
    if (mFlags & FLAG_SELECTED) {
        glEnable(GL_BLEND);
        glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
        glColor4f(0, 1, 0, 1);
        glLineWidth(1);
        // Texture and lighting would tint the plain green line. Both are switched on afterwards,
        // whatever their state before.
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glBegin(GL_LINE_LOOP);
        for (const auto &p : GetOutline())
            glVertex3dv(p.Data());
        glEnd();
        glColor3f(1, 1, 1);
        glEnable(GL_LIGHTING);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
    }
    for (const STextChar &c : mChars) {
        if (!(c.mFlags & FLAG_ON) || !mFont)
            continue;
        const float *t = mFont->mTexRects[c.mCode];
        glBegin(GL_TRIANGLE_STRIP);
        // Swaps both texture directions, which is the half turn Reverse asks for.
        if (c.mFlags & 0x4) {
            glTexCoord2f(t[0], t[1]);
            normalVertex(c.mCorner[0]);
            glTexCoord2f(t[2], t[1]);
            normalVertex(c.mCorner[1]);
            glTexCoord2f(t[0], t[3]);
            normalVertex(c.mCorner[2]);
            glTexCoord2f(t[2], t[3]);
            normalVertex(c.mCorner[3]);
        } else {
            glTexCoord2f(t[2], t[3]);
            normalVertex(c.mCorner[0]);
            glTexCoord2f(t[0], t[3]);
            normalVertex(c.mCorner[1]);
            glTexCoord2f(t[2], t[1]);
            normalVertex(c.mCorner[2]);
            glTexCoord2f(t[0], t[1]);
            normalVertex(c.mCorner[3]);
        }
        glEnd();
        if (c.mFlags & FLAG_SELECTED) {
            glColor4f(0, 1, 0, 1);
            glBegin(GL_LINE_LOOP);
            // Corners are stored in strip order; taken as 0, 1, 2, 3 the loop would cross itself.
            for (int k : {0, 1, 3, 2})
                glVertex3dv(c.mCorner[k].Data());
            glEnd();
            glColor4f(1, 1, 1, 1);
        }
    }
}

// The colour stands for the id, so texture, lighting and blending must be off for it to arrive
// exactly.
void CGL_TextString::DrawColorCode() const
{
    glColor3ub(mColorCode[0], mColorCode[1], mColorCode[2]);
    for (const STextChar &c : mChars) {
        if (!(c.mFlags & FLAG_ON))
            continue;
        glBegin(GL_TRIANGLE_STRIP);
        for (int k = 0; k < 4; ++k)
            normalVertex(c.mCorner[k]);
        glEnd();
    }
}

void CGL_TextString::DrawCharOutlines() const
{
    glLineWidth(1);
    // Includes characters without FLAG_ON, which Draw skips, and uses the current colour.
    for (const STextChar &c : mChars) {
        glBegin(GL_LINE_LOOP);
        for (int k : {0, 1, 3, 2})
            glVertex3dv(c.mCorner[k].Data());
        glEnd();
    }
}
