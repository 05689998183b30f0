// Rectangle and line drawing in the fixed-function pipeline, shared by the cover flow and the
// map view. Each rectangle is one triangle strip in the vertex order (x0, y0), (x1, y0),
// (x0, y1), (x1, y1), with the matching texture corners unless said otherwise. None of them
// binds a texture or changes an enable state unless said.
#pragma once

#include "browser/imagewheel/TSVK_GLTypes.h"

void DrawRect(const TSVK_CFloatRect &rect);
// Line loop (x0, y0), (x1, y0), (x1, y1), (x0, y1).
void DrawRectOutline(const TSVK_CFloatRect &rect);
// Texture corners (s0, t0), (s1, t0), (s0, t1), (s1, t1).
void DrawTexturedRect(const TSVK_CFloatRect &rect, const TSVK_CFloatRect &texRect);
void DrawLine(float x0, float y0, float x1, float y1);

// The pixel rectangle of a texture of that size as texture rectangle (upright, see
// TSVK_CGL_Texture::PixelRectToTexRect).
void DrawTexturedRectPixels(const TSVK_CFloatRect &rect, int textureWidth, int textureHeight,
    const TSVK_CPixelRect &pixelRect);
// Texture upside down, colour (1, 1, 1, alpha) per vertex from the four alphas.
void DrawTexturedRectFaded(
    const TSVK_CFloatRect &rect, const TSVK_CFloatRect &texRect, const float alphas[4]);
void DrawTexturedRectFadedMirrored(
    const TSVK_CFloatRect &rect, const TSVK_CFloatRect &texRect, const float alphas[4]);
void DrawTexturedRectMirrored(const TSVK_CFloatRect &rect, const TSVK_CFloatRect &texRect);
// No texture coordinates; one RGBA colour per vertex.
void DrawColouredRect(const TSVK_CFloatRect &rect, const float colours[4][4]);
// The rectangle moved so that (x0, y0) lies at the origin.
void DrawTexturedRectAtOrigin(const TSVK_CFloatRect &rect, const TSVK_CFloatRect &texRect);
// Enables texturing, binds the texture, draws (0, 0) to (width, height), disables texturing.
void DrawTextureQuad(unsigned int name, float width, float height);
