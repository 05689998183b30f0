// Spline path of the drawing tool: points with tangents and running lengths.
#pragma once

#include <vector>

class CSplinePath
{
public:
    struct SPoint
    {
        double x = 0, y = 0;
        double tangentX = 0, tangentY = 0;
        double angle = 0; // radians
        double scale = 1;
        double segmentLength = 0;
        double cumulativeLength = 0;
    };
    std::vector<SPoint> mPoints;
    double mTotalLength = 0;
    int mUpdatedCount = 0;

    void UpdateSpline();
    void ComputeTangent(int i);
};
