// Measuring circle and arc of the drawing tools; the graticule draws its arcs with it too.
#pragma once

#include "gl/CVector3.h"

class CMessKreis
{
public:
    double mRadiusX = 0, mRadiusY = 0;
    double mStartAngle = 0, mEndAngle = 0; // degrees
    double mCentreX = 0, mCentreY = 0, mZ = 0;
    int mSegments = 0;
    int mTag = 0;

    void DrawArc() const;
    // Vertex i of DrawArc; the drawing and the tests share it.
    CVector3<double> ArcVertex(int i) const;
    void GetCirclePoint(double deg, CVector3<double> &out, double radiusOffset) const;
};
