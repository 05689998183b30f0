/*
 * Sends rectangles and lines to OpenGL in immediate mode. Most of the public functions only put
 * the corners in order and pass them to one of three helpers: corners for bare points, strip for
 * textured ones, fadedStrip for textured ones with an alpha each. The functions that set colours
 * leave the last vertex's colour current, so later drawing must set its own.
 */
#include "browser/imagewheel/TSVK_GLDraw.h"

#include <GL/gl.h>

namespace {

void corners(GLenum mode, const float (&xy)[4][2])
{
    glBegin(mode);
    for (const auto &p : xy)
        glVertex2f(p[0], p[1]);
    glEnd();
}

struct SCorner
{
    float x, y, s, t;
};

void strip(const SCorner (&c)[4])
{
    glBegin(GL_TRIANGLE_STRIP);
    for (const SCorner &k : c) {
        glTexCoord2f(k.s, k.t);
        glVertex2f(k.x, k.y);
    }
    glEnd();
}

void fadedStrip(const SCorner (&c)[4], const float alphas[4])
{
    glBegin(GL_TRIANGLE_STRIP);
    // Colour and texture coordinate come before the vertex, because glVertex takes the values
    // current at that moment.
    for (int i = 0; i < 4; ++i) {
        glColor4f(1, 1, 1, alphas[i]);
        glTexCoord2f(c[i].s, c[i].t);
        glVertex2f(c[i].x, c[i].y);
    }
    glEnd();
}

} // namespace

void DrawRect(const TSVK_CFloatRect &r)
{
    corners(GL_TRIANGLE_STRIP, {{r.x0, r.y0}, {r.x1, r.y0}, {r.x0, r.y1}, {r.x1, r.y1}});
}

void DrawRectOutline(const TSVK_CFloatRect &r)
{
    // The corners run round the rectangle; in strip order the loop would draw the two diagonals.
    corners(GL_LINE_LOOP, {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}});
}

void DrawTexturedRect(const TSVK_CFloatRect &r, const TSVK_CFloatRect &t)
{
    strip({{r.x0, r.y0, t.x0, t.y0}, {r.x1, r.y0, t.x1, t.y0}, {r.x0, r.y1, t.x0, t.y1},
        {r.x1, r.y1, t.x1, t.y1}});
}

void DrawLine(float x0, float y0, float x1, float y1)
{
    glBegin(GL_LINES);
    glVertex2f(x0, y0);
    glVertex2f(x1, y1);
    glEnd();
}

void DrawTexturedRectPixels(
    const TSVK_CFloatRect &rect, int textureWidth, int textureHeight, const TSVK_CPixelRect &p)
{
    // Guards the divisions below; nothing is drawn for an empty texture.
    if (textureWidth <= 0 || textureHeight <= 0)
        return;
    const float w = float(textureWidth);
    const float h = float(textureHeight);
    // The larger pixel y goes to the lower edge. In a 512 x 512 texture the pixels (0, 0, 256,
    // 128) become (0, 0.25, 0.5, 0).
    DrawTexturedRect(rect, {p.x0 / w, p.y1 / h, p.x1 / w, p.y0 / h});
}

void DrawTexturedRectFaded(
    const TSVK_CFloatRect &r, const TSVK_CFloatRect &t, const float alphas[4])
{
    fadedStrip({{r.x0, r.y0, t.x0, t.y1}, {r.x1, r.y0, t.x1, t.y1}, {r.x0, r.y1, t.x0, t.y0},
                   {r.x1, r.y1, t.x1, t.y0}},
        alphas);
}

void DrawTexturedRectFadedMirrored(
    const TSVK_CFloatRect &r, const TSVK_CFloatRect &t, const float alphas[4])
{
    // The alphas follow the vertex order, so here alphas[0] belongs to (x1, y0), not to (x0, y0).
    fadedStrip({{r.x1, r.y0, t.x1, t.y1}, {r.x0, r.y0, t.x0, t.y1}, {r.x1, r.y1, t.x1, t.y0},
                   {r.x0, r.y1, t.x0, t.y0}},
        alphas);
}

void DrawTexturedRectMirrored(const TSVK_CFloatRect &r, const TSVK_CFloatRect &t)
{
    // Each corner keeps its texture point; only the vertex order changes. That reverses the
    // winding, and with it the side that face culling treats as the front.
    strip({{r.x1, r.y0, t.x1, t.y0}, {r.x0, r.y0, t.x0, t.y0}, {r.x1, r.y1, t.x1, t.y1},
        {r.x0, r.y1, t.x0, t.y1}});
}

void DrawColouredRect(const TSVK_CFloatRect &r, const float colours[4][4])
{
    const float xy[4][2] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x0, r.y1}, {r.x1, r.y1}};
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < 4; ++i) {
        glColor4fv(colours[i]);
        glVertex2f(xy[i][0], xy[i][1]);
    }
    glEnd();
}

void DrawTexturedRectAtOrigin(const TSVK_CFloatRect &r, const TSVK_CFloatRect &t)
{
    // Only the size counts: (10, 20, 40, 60) is drawn from (0, 0) to (30, 40).
    DrawTexturedRect({0, 0, r.x1 - r.x0, r.y1 - r.y0}, t);
}

void DrawTextureQuad(unsigned int name, float width, float height)
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, name);
    DrawTexturedRect({0, 0, width, height}, {0, 0, 1, 1});
    glDisable(GL_TEXTURE_2D);
}
