// Axis-aligned box of the drawing tool's selection.
#pragma once

#include "gl/CVector3.h"

#include <limits>

// Starts inside out, with minima above maxima, so the first Extend sets both to that point. Until
// then the corners are meaningless and the box should not be drawn.
struct SBoundingBox
{
    double minX = std::numeric_limits<double>::max();
    double maxX = -std::numeric_limits<double>::max();
    double minY = std::numeric_limits<double>::max();
    double maxY = -std::numeric_limits<double>::max();
    double minZ = std::numeric_limits<double>::max();
    double maxZ = -std::numeric_limits<double>::max();

    void Extend(double x, double y, double z);
    void GetCorners(CVector3<double> out[8]) const;
    void DrawWire() const;
};
