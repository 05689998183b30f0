// Bitmap font of the image-wheel library: one font image (the texture) and its glyph file.
// Glyph file (".bin" beside the image): exactly 4096 bytes, 256 records of four
// little-endian int32 x0, y0, x1, y1, record i for the character of byte value i, in pixels of
// the image with y counted down from its first row. No header. A glyph is present when
// x1 − x0 > 0. Texts are 8-bit, in the encoding the image was drawn for.
#pragma once

#include "browser/imagewheel/TSVK_CGL_Texture.h"

#include <string>
#include <vector>

class TSVK_CGL_FontTableau : public TSVK_CGL_Texture
{
public:
    // Reads and uploads the image (an 8-bit one becomes an ALPHA texture), then the glyphs.
    // False with "Datei nicht gefunden:" and the failing path as last error.
    bool LoadPngAlpha(const char *imagePath, const char *rectPath, int windowHeight);
    // Reads up to 4096 bytes of glyph rectangles; a shorter file fills what it has.
    bool InitTableauRects(const char *rectPath);
    void UpdateTexRects();
    void SetCharRect(unsigned char c, int x0, int y0, int x1, int y1);
    // Spacing = left; every present glyph grows by the four amounts.
    void ExpandCharRects(int left, int top, int right, int bottom);

    int GetTextWidth(const std::string &text) const;
    int GetLineHeight() const;
    void GetCharPositions(const std::string &text, std::vector<int> &positions) const;

    // Drawing binds the font texture; texturing and blending are the caller's unless said.
    int DrawText(const std::string &text, int x, int y) const;
    void DrawTextFromTop(const std::string &text, int x, int yTop) const;
    void DrawTextFromTopRounded(const std::string &text, float x, float yTop) const;
    void DrawTextCentred(const std::string &text, int x, int y) const;
    // A backslash starts a new line, so does a character whose pen position passes right.
    void DrawTextWrapped(const std::string &text, int x, int y, int right) const;
    // Enables texturing and blending around DrawTextWrapped at a y counted from the top.
    void DrawTextWrappedBlended(const std::string &text, int x, int yTop, int right) const;

    const TSVK_CPixelRect &GlyphRect(unsigned char c) const { return m_glyphs[c]; }
    const TSVK_CFloatRect &TexRect(unsigned char c) const { return m_texRects[c]; }

    std::string lastError;
    int32_t windowHeight = 0;
    int32_t spacing = 0;

private:
    int GlyphWidth(unsigned char c) const { return m_glyphs[c].x1 - m_glyphs[c].x0; }
    int GlyphHeight(unsigned char c) const { return m_glyphs[c].y1 - m_glyphs[c].y0; }
    int YFromTop(int yTop) const;
    void DrawGlyph(unsigned char c, float x, float y) const;

    TSVK_CPixelRect m_glyphs[256];
    TSVK_CFloatRect m_texRects[256];
};
