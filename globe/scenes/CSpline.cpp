/*
 * Runs a smooth cubic curve through a list of points and finds positions on it by fraction of the
 * length. Points are added first, Prepare then derives tangents and lengths, and GetPoint and
 * GetPointAt read those. Lengths are straight distances between points, not measured along the
 * curve.
 */
#include "scenes/CSpline.h"

#include <cmath>

void CSpline::AddPoint(double x, double y, double z)
{
    SSplinePoint p;
    p.x = x;
    p.y = y;
    p.z = z;
    mPoints.push_back(p);
}

void CSpline::Clear()
{
    mPoints.clear();
    mTotalLength = 0;
    mPreparedCount = -1;
}

// Takes half the vector between the two neighbours, times the weight. An end point stands in for
// its missing neighbour.
void CSpline::TangentAt(int i)
{
    const int n = int(mPoints.size());
    const SSplinePoint &prev = mPoints[size_t(i > 0 ? i - 1 : 0)];
    const SSplinePoint &next = mPoints[size_t(i + 1 < n ? i + 1 : n - 1)];
    SSplinePoint &p = mPoints[size_t(i)];
    p.tx = (next.x - prev.x) * 0.5 * p.weight;
    p.ty = (next.y - prev.y) * 0.5 * p.weight;
    p.tz = (next.z - prev.z) * 0.5 * p.weight;
}

void CSpline::Prepare()
{
    const int n = int(mPoints.size());
    // An unchanged count skips the work; Clear sets -1 so that a new list of equal size is
    // prepared again.
    if (n < 2 || n == mPreparedCount)
        return;
    mPreparedCount = n;
    for (int i = 0; i < n; ++i)
        TangentAt(i);
    mPoints[0].segmentLength = 0;
    mPoints[0].cumulativeLength = 0;
    for (int i = 1; i < n; ++i) {
        SSplinePoint &p = mPoints[size_t(i)];
        const SSplinePoint &q = mPoints[size_t(i - 1)];
        const double dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
        p.segmentLength = std::sqrt(dx * dx + dy * dy + dz * dz);
        p.cumulativeLength = q.cumulativeLength + p.segmentLength;
    }
    mTotalLength = mPoints.back().cumulativeLength;
}

// Hermite blend of segment i: t = 0 gives point i, t = 1 point i + 1. The caller keeps i between 0
// and n - 2.
void CSpline::GetPoint(double t, int i, double *x, double *y, double *z) const
{
    const double t2 = t * t, t3 = t2 * t;
    const double h00 = 2 * t3 - 3 * t2 + 1;
    const double h10 = t3 - 2 * t2 + t;
    const double h01 = -2 * t3 + 3 * t2;
    const double h11 = t3 - t2;
    const SSplinePoint &a = mPoints[size_t(i)];
    const SSplinePoint &b = mPoints[size_t(i + 1)];
    *x = h00 * a.x + h10 * a.tx + h01 * b.x + h11 * b.tx;
    *y = h00 * a.y + h10 * a.ty + h01 * b.y + h11 * b.ty;
    *z = h00 * a.z + h10 * a.tz + h01 * b.z + h11 * b.tz;
}

bool CSpline::GetPointAt(double u, double *x, double *y, double *z) const
{
    const int n = int(mPoints.size());
    if (n < 2)
        return false;
    const double s = u * GetTotalLength();
    // Searching from the end finds the last segment that starts at or before s. With cumulative
    // lengths 0, 3 and 7, u = 0.5 gives s = 3.5, so i = 1 and t = 0.5 / 4 = 0.125.
    for (int i = n - 2; i >= 0; --i) {
        if (s >= mPoints[size_t(i)].cumulativeLength) {
            const double len = mPoints[size_t(i + 1)].segmentLength;
            // Two points at one place: the segment has no length to divide by.
            const double t = len > 0 ? (s - mPoints[size_t(i)].cumulativeLength) / len : 0;
            GetPoint(t, i, x, y, z);
            return true;
        }
    }
    // Reached for a negative s; the outputs stay untouched.
    return false;
}

double CSpline::GetTotalLength() const
{
    if (mPoints.size() < 2)
        return 0;
    return mPoints.back().cumulativeLength;
}
