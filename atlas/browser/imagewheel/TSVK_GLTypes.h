// Small records of the image-wheel library's OpenGL layer: rectangles, a snapshot of the
// matrices for projecting points to the window, and an axis-aligned box.
#pragma once

#include <cstdint>

// x0, y0, x1, y1; also texture rectangles (s0, t0, s1, t1).
struct TSVK_CFloatRect
{
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// x0, y0, x1, y1 in pixels.
struct TSVK_CPixelRect
{
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct TSVK_CPoint3
{
    float x = 0, y = 0, z = 0;
};

// Matrices and viewport of the current context, read once so that points can be projected
// later without a context.
class TSVK_CGL_ProjectionState
{
public:
    void Capture();
    void GetViewport();
    // Window coordinates of the point: x, y counted upwards from the viewport's lower edge,
    // and depth. False when the matrices do not project it.
    bool Project(const TSVK_CPoint3 &point, double out[3]) const;

    int32_t viewport[4] = {0, 0, 0, 0};
    double modelView[16] = {};
    double projection[16] = {};
};

class TSVK_CBoundingBox
{
public:
    void Add(const TSVK_CPoint3 &point);
    void AddPair(const TSVK_CPoint3 points[2]);
    // Twelve edges in the colour (R, G, B), texturing and lighting off.
    void Draw(const float colour[3]) const;

    float minimum[3] = {0, 0, 0};
    float maximum[3] = {0, 0, 0};
    float centre[3] = {0, 0, 0};

private:
    bool m_empty = true;
};
