// Font tableau: one texture holding up to 256 glyphs and the pixel and texture rectangle of
// each glyph; draws single-line, top-anchored and wrapped text as textured quads in 2D.
#pragma once

#include "gl/CGL_Texture.h"

#include <vector>

class CGL_FontTableau : public CGL_Texture
{
public:
    CGL_FontTableau();

    bool Init(const char *texture, const char *rects, int windowHeight, int filterType);
    bool InitNeu(const char *texture, const char *rects, int windowHeight, int filterType);
    bool InitAlpha(const char *texture, const char *alpha, const char *rects, int windowHeight,
        int filterType);
    bool InitByName(const char *folder, const char *name, int windowHeight, int filterType);
    bool InitTableauRects(const char *path);
    bool InitTableauRectsNeu(const char *path);

    void SetCharRect(int code, int x0, int y0, int x1, int y1);
    void ExpandCharRects(int dx0, int dy0, int dx1, int dy1);
    void ScaleCharRects(float factor);
    // Draws (and measures) every glyph factor times its size on the texture, which stays where
    // it is: a font drawn for another pixel ratio.
    void ScaleGlyphSizes(float factor);
    void CalcTexRects();
    void CharRectToTexRect(const int rect[4], float tex[4]) const;

    int GetTextWidth(const char *text) const;
    int GetLineHeight() const;
    void GetCharPositions(const char *text, std::vector<int> &positions) const;
    int DrawText(const char *text, int x, int y);
    int DrawTextTop(const char *text, int x, int y);
    int DrawTextBlended(const char *text, int x, int y);
    void DrawTextWrapped(const char *text, int x, int y, int right);
    void DrawTextWrappedBlended(const char *text, int x, int y, int right);

    // Parameters of a filter type: 0 nearest, 1 linear, 2 trilinear mip-maps with anisotropy.
    static STextureParams FilterParams(int filterType);

    unsigned mFontId = 0;
    int mWindowHeight = 0;
    int mCharRects[256][4];
    float mTexRects[256][4];

private:
    void DrawGlyph(unsigned char code, int x, int y) const;
};
