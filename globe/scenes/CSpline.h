// Cubic Hermite spline through 3D points, parametrised by chord length: the flight along a
// flypath follows it, and the flypath editor draws it through its points.
#pragma once

#include <vector>

struct SSplinePoint
{
    double x = 0, y = 0, z = 0;
    double tx = 0, ty = 0, tz = 0;
    double weight = 1.0;
    double segmentLength = 0; // distance from the previous point
    double cumulativeLength = 0; // sum of the segment lengths up to this point
};

class CSpline
{
public:
    void AddPoint(double x, double y, double z);
    // Tangents and lengths; again only when the number of points changed since last time.
    void Prepare();
    void TangentAt(int i);
    // The curve on segment i (from point i to i + 1) at t in 0..1.
    void GetPoint(double t, int i, double *x, double *y, double *z) const;
    // The curve at the fraction u of the total length; false with fewer than two points or
    // before the start.
    bool GetPointAt(double u, double *x, double *y, double *z) const;
    double GetTotalLength() const;
    // Empties the spline and marks it for preparation.
    void Clear();

    std::vector<SSplinePoint> mPoints;
    double mTotalLength = 0;
    int mPreparedCount = -1;
};
