// Textured rectangle drawn flat in window pixels, placed from the window's top left and cut
// from part of its texture.
#pragma once

#include "gl/CGL_Texture.h"

class CGL_Patch2d
{
public:
    int SetSourceRect(int x0, int y0, int x1, int y1);
    void Draw();
    void DrawNoTex(int width, int height) const;
    void DrawRect(int x0, int y0, int x1, int y1) const;
    void DrawRotated(float angle) const;

    CGL_Texture mTexture;
    float mX = 0, mY = 0;
    float mW = 0, mH = 0;
    float mS0 = 0, mT0 = 1, mS1 = 1, mT1 = 0;
};

float FlipWindowY(float y, int height);
