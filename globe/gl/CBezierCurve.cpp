#include "gl/CBezierCurve.h"

#include <cmath>

namespace {
const int kFactorialTable = 5120;
// Up to this degree the binomials come straight from the factorials; above it 171! is
// infinite and inf / inf would turn every point into NaN.
const int kDirectDegree = 170;
} // namespace

double CBezierCurve::Factorial(int k)
{
    static double table[kFactorialTable] = {};
    if (k <= 1)
        return 1.0;
    if (k >= kFactorialTable)
        return k * Factorial(k - 1);
    if (table[k] == 0)
        table[k] = k * Factorial(k - 1);
    return table[k];
}

void CBezierCurve::Evaluate(double t, double out[2]) const
{
    out[0] = out[1] = 0;
    const int n = static_cast<int>(mPoints.size());
    if (n == 0)
        return;
    const int deg = n - 1;
    if (deg <= kDirectDegree) {
        std::vector<double> powOneMinusT(n + 1);
        powOneMinusT[0] = 1;
        for (int i = 1; i <= n; ++i)
            powOneMinusT[i] = powOneMinusT[i - 1] * (1 - t);
        double powT = 1;
        const double fn = Factorial(deg);
        for (int i = 0; i < n; ++i) {
            const double b
                = fn / (Factorial(i) * Factorial(deg - i)) * powT * powOneMinusT[deg - i];
            out[0] += b * mPoints[i].x;
            out[1] += b * mPoints[i].y;
            powT *= t;
        }
        return;
    }
    // Long curves: the Bernstein weights in log space, exact zeros at the two ends.
    const double lt = std::log(t), l1t = std::log1p(-t);
    const double lgn = std::lgamma(deg + 1.0);
    for (int i = 0; i < n; ++i) {
        double b;
        if (t <= 0)
            b = (i == 0) ? 1 : 0;
        else if (t >= 1)
            b = (i == deg) ? 1 : 0;
        else
            b = std::exp(
                lgn - std::lgamma(i + 1.0) - std::lgamma(deg - i + 1.0) + i * lt + (deg - i) * l1t);
        out[0] += b * mPoints[i].x;
        out[1] += b * mPoints[i].y;
    }
}
