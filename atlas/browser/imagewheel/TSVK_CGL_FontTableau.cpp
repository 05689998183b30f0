/*
 * Turns a font image and a table of 256 glyph boxes into textured quads, one per drawn character.
 * Loading uploads the image first, because the pixel boxes are divided by the texture's size to
 * get texture coordinates; the methods that change boxes recompute those coordinates. Measuring
 * and drawing share one advance, glyph width plus spacing. Glyphs are drawn with their lower left
 * corner at the pen in an upward y, and the variants taking a y from the top convert it with the
 * window height and the box of the space character.
 */
#include "browser/imagewheel/TSVK_CGL_FontTableau.h"

#include "browser/imagewheel/TSVK_CGraflibPng.h"
#include "imagelib/CFileIO.h"

#include <QtEndian>

#include <GL/gl.h>

namespace {

const int kGlyphFileSize = 4096;
const unsigned char kSpace = 32;
const unsigned char kNewLine = '\\';

} // namespace

bool TSVK_CGL_FontTableau::LoadPngAlpha(const char *imagePath, const char *rectPath, int height)
{
    TSVK_CGraflibPng image;
    if (!image.Read(imagePath)) {
        lastError = std::string("Datei nicht gefunden:") + (imagePath ? imagePath : "");
        return false;
    }
    // Must come before the glyph file is read: Create records the width and height that the
    // texture coordinates are divided by. If the glyph file then fails, the new texture stays in
    // place.
    Create(&image);
    image.Free();
    windowHeight = height;
    if (!InitTableauRects(rectPath)) {
        lastError = std::string("Datei nicht gefunden:") + (rectPath ? rectPath : "");
        return false;
    }
    lastError.clear();
    return true;
}

bool TSVK_CGL_FontTableau::InitTableauRects(const char *rectPath)
{
    MRB_CFileIO file;
    if (!rectPath || !file.OpenFileRead(rectPath))
        return false;
    unsigned char raw[kGlyphFileSize] = {};
    file.Read(raw, kGlyphFileSize);
    const int got = file.LastReadCount();
    file.Close();
    // Whole records only: a short file leaves the remaining glyphs as they were.
    for (int i = 0; i < 256 && (i + 1) * 16 <= got; ++i) {
        const unsigned char *r = raw + i * 16;
        m_glyphs[i] = {qFromLittleEndian<qint32>(r), qFromLittleEndian<qint32>(r + 4),
            qFromLittleEndian<qint32>(r + 8), qFromLittleEndian<qint32>(r + 12)};
    }
    UpdateTexRects();
    return true;
}

void TSVK_CGL_FontTableau::UpdateTexRects()
{
    for (int i = 0; i < 256; ++i)
        PixelRectToTexRect(m_glyphs[i], m_texRects[i]);
}

void TSVK_CGL_FontTableau::SetCharRect(unsigned char c, int x0, int y0, int x1, int y1)
{
    m_glyphs[c] = {x0, y0, x1, y1};
    PixelRectToTexRect(m_glyphs[c], m_texRects[c]);
}

void TSVK_CGL_FontTableau::ExpandCharRects(int left, int top, int right, int bottom)
{
    // The amounts are added to the coordinates, so a negative left widens a glyph. With left -1
    // and right 1, a box from 10 to 18 becomes 9 to 19, and the advance is 10 - 1 = 9. A second
    // call moves the boxes further but replaces the spacing.
    spacing = left;
    for (TSVK_CPixelRect &g : m_glyphs) {
        if (g.x1 - g.x0 <= 0)
            continue;
        g.x0 += left;
        g.y0 += top;
        g.x1 += right;
        g.y1 += bottom;
    }
    UpdateTexRects();
}

int TSVK_CGL_FontTableau::GetTextWidth(const std::string &text) const
{
    int w = 0;
    // Spacing counts after the last character too: widths 8 and 6 with spacing 1 give 16.
    for (const char ch : text)
        w += spacing + GlyphWidth(static_cast<unsigned char>(ch));
    return w;
}

int TSVK_CGL_FontTableau::GetLineHeight() const
{
    return GlyphHeight(kSpace);
}

void TSVK_CGL_FontTableau::GetCharPositions(
    const std::string &text, std::vector<int> &positions) const
{
    int x = 0;
    for (const char ch : text) {
        x += GlyphWidth(static_cast<unsigned char>(ch)) + spacing;
        // Appends the pen position after each character, without the starting 0 and without
        // clearing the vector. Widths 8 and 6 with spacing 1 append 9 and 16.
        positions.push_back(x);
    }
}

void TSVK_CGL_FontTableau::DrawGlyph(unsigned char c, float x, float y) const
{
    const TSVK_CFloatRect &t = m_texRects[c];
    const float w = float(GlyphWidth(c));
    const float h = float(GlyphHeight(c));
    // The first texture y belongs to the glyph's lower edge.
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(t.x0, t.y0);
    glVertex2f(x, y);
    glTexCoord2f(t.x1, t.y0);
    glVertex2f(x + w, y);
    glTexCoord2f(t.x0, t.y1);
    glVertex2f(x, y + h);
    glTexCoord2f(t.x1, t.y1);
    glVertex2f(x + w, y + h);
    glEnd();
}

int TSVK_CGL_FontTableau::DrawText(const std::string &text, int x, int y) const
{
    glBindTexture(GL_TEXTURE_2D, name);
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        DrawGlyph(c, float(x), float(y));
        x += GlyphWidth(c) + spacing;
    }
    // The pen after the last advance, so a caller can continue the line from there.
    return x;
}

int TSVK_CGL_FontTableau::YFromTop(int yTop) const
{
    // Window height minus yTop minus the height of the space glyph: 600, 10 and 20 give a lower
    // edge at 570.
    return windowHeight + m_glyphs[kSpace].y0 - yTop - m_glyphs[kSpace].y1;
}

void TSVK_CGL_FontTableau::DrawTextFromTop(const std::string &text, int x, int yTop) const
{
    DrawText(text, x, YFromTop(yTop));
}

void TSVK_CGL_FontTableau::DrawTextFromTopRounded(
    const std::string &text, float x, float yTop) const
{
    DrawTextFromTop(text, int(x + 0.5f), int(yTop + 0.5f));
}

void TSVK_CGL_FontTableau::DrawTextCentred(const std::string &text, int x, int y) const
{
    DrawText(text, x - GetTextWidth(text) / 2, y);
}

void TSVK_CGL_FontTableau::DrawTextWrapped(const std::string &text, int x, int y, int right) const
{
    glBindTexture(GL_TEXTURE_2D, name);
    // Negative for a space box of positive height, because y grows upward and the next line lies
    // below.
    const int lineStep = m_glyphs[kSpace].y0 - m_glyphs[kSpace].y1;
    int pen = x;
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == kNewLine) {
            pen = x;
            y += lineStep;
            continue;
        }
        DrawGlyph(c, float(pen), float(y));
        pen += GlyphWidth(c) + spacing;
        // Tested after drawing, so the character that crosses the limit still stands on the old
        // line and the next one starts at x. Lines can therefore break inside a word.
        if (pen > right) {
            pen = x;
            y += lineStep;
        }
    }
}

void TSVK_CGL_FontTableau::DrawTextWrappedBlended(
    const std::string &text, int x, int yTop, int right) const
{
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawTextWrapped(text, x, YFromTop(yTop), right);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}
