/*
 * Loads a glyph texture and its rectangle table, then draws text as one textured quad per
 * character, indexed by byte value. Two tables run in parallel: the pixel rectangles give a
 * glyph's drawn size and advance, the texture rectangles give the part of the image shown. An Init
 * method has to load the texture before it reads rectangles, because one table is derived from the
 * other through the texture's width and height. Measuring and drawing take their advance from the
 * same pixel rectangles, so measured widths match what is drawn.
 */
#include <GL/glew.h>

#include "gl/CGL_FontTableau.h"

#include "gl/GLPrimitives.h"
#include "util/MessageBoxes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Up to 4096 bytes of a rect file; false when it cannot be opened.
bool readRectFile(const char *path, void *target, const char *caller)
{
    // A null path is replaced by an empty one because a stream must not be constructed from a null
    // pointer; it then fails below.
    std::ifstream in(path ? path : "", std::ios::binary);
    if (!path || !in) {
        std::ostringstream s;
        s << caller << " ***** CGL_FontTableau::" << caller << " failed:" << (path ? path : "");
        ShowMessageBoxStream(s);
        return false;
    }
    // 256 glyphs with four 4-byte values each make 4096 bytes, the exact size of either table, so
    // the copy cannot run past the target.
    char bytes[4096];
    in.read(bytes, sizeof bytes);
    // A short file fills what it holds; the other rectangles keep their values.
    std::memcpy(target, bytes, size_t(in.gcount()));
    return true;
}

// Rectangle corners from a file stay within what a texture can span, so that widths and
// sums of widths remain ordinary ints.
const int kMaxCorner = 1 << 16;

int clampCorner(int value)
{
    return std::max(-kMaxCorner, std::min(kMaxCorner, value));
}

int cornerFromFraction(float size, float fraction)
{
    const float v = size * fraction;
    // NaN and infinity become 0. Finite values are clamped while still float, since converting a
    // float beyond the int range is undefined. A size of 256 and a fraction of 0.25 give 64.
    if (!std::isfinite(v))
        return 0;
    return int(std::max(float(-kMaxCorner), std::min(float(kMaxCorner), v)));
}

} // namespace

CGL_FontTableau::CGL_FontTableau()
{
    std::memset(mCharRects, 0, sizeof mCharRects);
    std::memset(mTexRects, 0, sizeof mTexRects);
}

STextureParams CGL_FontTableau::FilterParams(int filterType)
{
    // Type 1 and unknown types keep these linear defaults.
    STextureParams p {GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, 0, 0};
    if (filterType == 0) {
        p.mMinFilter = p.mMagFilter = GL_NEAREST;
    } else if (filterType == 2) {
        p.mMinFilter = GL_LINEAR_MIPMAP_LINEAR;
        p.mMagFilter = GL_LINEAR;
        p.mFlags = 12;
    }
    return p;
}

bool CGL_FontTableau::Init(const char *texture, const char *rects, int windowHeight, int filterType)
{
    const STextureParams p = FilterParams(filterType);
    if (!LoadTexture(texture, &p))
        return false;
    mWindowHeight = windowHeight;
    return InitTableauRects(rects);
}

bool CGL_FontTableau::InitNeu(
    const char *texture, const char *rects, int windowHeight, int filterType)
{
    const STextureParams p = FilterParams(filterType);
    if (!LoadTexture(texture, &p))
        return false;
    mWindowHeight = windowHeight;
    return InitTableauRectsNeu(rects);
}

bool CGL_FontTableau::InitAlpha(
    const char *texture, const char *alpha, const char *rects, int windowHeight, int filterType)
{
    const STextureParams p = FilterParams(filterType);
    if (LoadTextureAlpha(texture, alpha, &p) != 1)
        return false;
    // The height is needed by the top-anchored methods, which turn a distance from the top into a
    // y that counts upwards.
    mWindowHeight = windowHeight;
    // Without a rectangle path the current rectangles stay in force, and the caller can supply
    // them through SetCharRect.
    if (rects && *rects)
        return InitTableauRects(rects);
    return true;
}

bool CGL_FontTableau::InitByName(
    const char *folder, const char *name, int windowHeight, int filterType)
{
    const std::string f(folder ? folder : ""), n(name ? name : "");
    const std::string tex = f + "/" + n + ".tga", alpha = f + "/A_" + n + ".tga",
                      rects = f + "/R_" + n + ".bin";
    return InitAlpha(tex.c_str(), alpha.c_str(), rects.c_str(), windowHeight, filterType);
}

bool CGL_FontTableau::InitTableauRects(const char *path)
{
    // The file is read into a copy that starts with the current values, so a short file leaves the
    // remaining glyphs as they were and a failed open changes nothing.
    int32_t rects[256][4];
    std::memcpy(rects, mCharRects, sizeof rects);
    if (!readRectFile(path, rects, "InitTableauRects"))
        return false;
    for (int c = 0; c < 256; ++c) {
        for (int k = 0; k < 4; ++k)
            mCharRects[c][k] = clampCorner(rects[c][k]);
    }
    CalcTexRects();
    return true;
}

bool CGL_FontTableau::InitTableauRectsNeu(const char *path)
{
    // This format stores texture fractions as floats, so the pixel rectangles are derived from
    // them, the reverse of InitTableauRects. The fractions are kept as read, without the vertical
    // exchange done in CharRectToTexRect.
    if (!readRectFile(path, mTexRects, "InitTableauRectsNeu"))
        return false;
    for (int c = 0; c < 256; ++c) {
        mCharRects[c][0] = cornerFromFraction(float(mWidth), mTexRects[c][0]);
        mCharRects[c][1] = cornerFromFraction(float(mHeight), mTexRects[c][1]);
        mCharRects[c][2] = cornerFromFraction(float(mWidth), mTexRects[c][2]);
        mCharRects[c][3] = cornerFromFraction(float(mHeight), mTexRects[c][3]);
    }
    return true;
}

void CGL_FontTableau::CharRectToTexRect(const int r[4], float t[4]) const
{
    // Top and bottom are exchanged: t[1] comes from r[3] and t[3] from r[1]. On a 256 by 128
    // texture the rectangle 16, 32, 32, 64 becomes 0.0625, 0.5, 0.125, 0.25.
    const float w = float(mWidth), h = float(mHeight);
    t[0] = float(r[0]) / w;
    t[1] = float(r[3]) / h;
    t[2] = float(r[2]) / w;
    t[3] = float(r[1]) / h;
}

void CGL_FontTableau::CalcTexRects()
{
    for (int c = 0; c < 256; ++c)
        CharRectToTexRect(mCharRects[c], mTexRects[c]);
}

void CGL_FontTableau::SetCharRect(int code, int x0, int y0, int x1, int y1)
{
    if (code < 0 || code > 255)
        return;
    int *r = mCharRects[code];
    r[0] = x0, r[1] = y0, r[2] = x1, r[3] = y1;
    CharRectToTexRect(r, mTexRects[code]);
}

void CGL_FontTableau::ExpandCharRects(int dx0, int dy0, int dx1, int dy1)
{
    // Glyphs without width are left alone, otherwise unused codes would gain an advance and
    // something to draw.
    for (auto &r : mCharRects)
        if (r[2] - r[0] > 0) {
            r[0] += dx0;
            r[1] += dy0;
            r[2] += dx1;
            r[3] += dy1;
        }
    CalcTexRects();
}

void CGL_FontTableau::ScaleCharRects(float factor)
{
    // The texture rectangles follow the scaled corners, so this suits an image that has itself
    // changed scale. Corners are cut towards zero: 5 times 1.5 gives 7.
    for (auto &r : mCharRects)
        for (int &v : r)
            v = int(factor * float(v));
    CalcTexRects();
}

void CGL_FontTableau::ScaleGlyphSizes(float factor)
{
    // The texture rectangles are deliberately not recalculated; a later CalcTexRects or
    // ExpandCharRects would derive them from the scaled sizes and lose the glyphs' places on the
    // image. Corners are rounded here: 5 times 1.5 gives 8.
    for (auto &r : mCharRects)
        for (int &v : r)
            v = int(std::lround(factor * float(v)));
}

int CGL_FontTableau::GetTextWidth(const char *text) const
{
    int w = 0;
    // Reading the text as unsigned char keeps bytes above 127 from becoming negative indices. Null
    // text counts as empty.
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); p && *p; ++p)
        w += mCharRects[*p][2] - mCharRects[*p][0];
    return w;
}

int CGL_FontTableau::GetLineHeight() const
{
    // The height of the space glyph (code 32) stands for the whole font, so that rectangle must be
    // set even though a space shows nothing.
    return mCharRects[32][3] - mCharRects[32][1];
}

void CGL_FontTableau::GetCharPositions(const char *text, std::vector<int> &positions) const
{
    // Appends the right edge of each character, relative to the text start, without clearing the
    // vector. Widths 5 and 7 append 5 and 12.
    int sum = 0;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); p && *p; ++p) {
        sum += mCharRects[*p][2] - mCharRects[*p][0];
        positions.push_back(sum);
    }
}

void CGL_FontTableau::DrawGlyph(unsigned char code, int x, int y) const
{
    const int *r = mCharRects[code];
    const float *t = mTexRects[code];
    const float w = float(r[2] - r[0]), h = float(r[3] - r[1]);
    GLDrawTexQuad(
        SRectF {float(x), float(y), float(x) + w, float(y) + h}, STexRect {t[0], t[1], t[2], t[3]});
}

int CGL_FontTableau::DrawText(const char *text, int x, int y)
{
    // Texturing and blending are left to the caller. The result is the x after the last glyph,
    // where further text can continue.
    Bind();
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); p && *p; ++p) {
        DrawGlyph(*p, x, y);
        x += mCharRects[*p][2] - mCharRects[*p][0];
    }
    return x;
}

int CGL_FontTableau::DrawTextTop(const char *text, int x, int y)
{
    // With a window height of 600, y 20 and a line height of 16, the text is drawn at 564.
    return DrawText(text, x, mWindowHeight - y - GetLineHeight());
}

int CGL_FontTableau::DrawTextBlended(const char *text, int x, int y)
{
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 1);
    const int end = DrawTextTop(text, x, y);
    // Both states end up off, whatever they were before the call.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    return end;
}

void CGL_FontTableau::DrawTextWrapped(const char *text, int x, int y, int right)
{
    Bind();
    int cx = x;
    const int line = GetLineHeight();
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); p && *p; ++p) {
        // Code 92, the backslash, is a forced line break and is not drawn.
        if (*p == 92) {
            cx = x;
            y -= line;
            continue;
        }
        DrawGlyph(*p, cx, y);
        cx += mCharRects[*p][2] - mCharRects[*p][0];
        // The test follows the drawing, so the glyph that crosses the limit stays on its line.
        // From x 0 with a limit of 100 and widths of 30, the fourth glyph covers 90 to 120 and the
        // fifth starts the next line.
        if (cx > right) {
            cx = x;
            y -= line;
        }
    }
}

void CGL_FontTableau::DrawTextWrappedBlended(const char *text, int x, int y, int right)
{
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawTextWrapped(text, x, mWindowHeight - y - GetLineHeight(), right);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
}
