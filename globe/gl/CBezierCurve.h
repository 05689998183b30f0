// Bezier curve of the drawing tool over any number of control points.
#pragma once

#include <vector>

class CBezierCurve
{
public:
    struct SPoint
    {
        double x, y;
    };
    std::vector<SPoint> mPoints;

    void Evaluate(double t, double out[2]) const;
    // k! as a double, memoised for k < 5120; beyond 170 it is infinite.
    static double Factorial(int k);
};
