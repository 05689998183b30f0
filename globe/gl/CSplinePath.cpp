/*
 * Derives tangents and running lengths for the points of a path. UpdateSpline works only when the
 * number of points has changed, so moving an existing point does not by itself refresh anything.
 */
#include "gl/CSplinePath.h"

#include <cmath>

void CSplinePath::UpdateSpline()
{
    const int n = static_cast<int>(mPoints.size());
    if (n < 2 || n == mUpdatedCount)
        return;
    mUpdatedCount = n;
    for (int i = 0; i < n; ++i)
        ComputeTangent(i);
    mPoints[0].segmentLength = 0;
    mPoints[0].cumulativeLength = 0;
    // The total restarts so that a grown path is not counted twice.
    mTotalLength = 0;
    for (int k = 1; k < n; ++k) {
        const double dx = mPoints[k].x - mPoints[k - 1].x;
        const double dy = mPoints[k].y - mPoints[k - 1].y;
        mPoints[k].segmentLength = std::sqrt(dx * dx + dy * dy);
        mTotalLength += mPoints[k].segmentLength;
        // Lengths are straight distances between neighbours: (0,0), (3,4), (3,10) give segments 0,
        // 5, 6 and running lengths 0, 5, 11.
        mPoints[k].cumulativeLength = mTotalLength;
    }
}

void CSplinePath::ComputeTangent(int i)
{
    const int n = static_cast<int>(mPoints.size());
    if (i < 0 || i >= n)
        return;
    // An end point stands in for its own missing neighbour, so its tangent starts as half the step
    // to the one neighbour it has.
    const SPoint &prev = mPoints[i > 0 ? i - 1 : 0];
    const SPoint &next = mPoints[i + 1 < n ? i + 1 : n - 1];
    SPoint &p = mPoints[i];
    double dx = (next.x - prev.x) / 2, dy = (next.y - prev.y) / 2;
    if (p.segmentLength > 0) {
        dx /= p.segmentLength;
        dy /= p.segmentLength;
    }
    dx *= p.scale;
    dy *= p.scale;
    // Rotates the scaled tangent by angle, counter-clockwise when y points up.
    const double c = std::cos(p.angle), s = std::sin(p.angle);
    p.tangentX = c * dx - s * dy;
    p.tangentY = s * dx + c * dy;
}
