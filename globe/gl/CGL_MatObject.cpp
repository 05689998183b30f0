/*
 * Multiplies and rotates matrices that act on column vectors, so in a product the right-hand
 * factor reaches a point first. The in-place operations form the whole product in a temporary and
 * then copy it over the member array, because later elements still need the old values. MultMatrix
 * and RotateMatrixY end by loading the result into the current GL matrix, so they need a context
 * in model-view mode.
 */
#include "gl/CGL_MatObject.h"

#include <GL/gl.h>
#include <cmath>

// The products are computed here rather than on the GL stack, so the results do not depend on
// a current context; the two operations that promise the product in the model-view matrix
// load it there as well.

template <typename T> void CGL_MatObject<T>::LoadIdentity()
{
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1 : 0;
}

template <typename T>
CGL_MatObject<T> CGL_MatObject<T>::Product(const CGL_MatObject &a, const CGL_MatObject &b)
{
    CGL_MatObject r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            T s = 0;
            for (int k = 0; k < 4; ++k)
                s += a.At(row, k) * b.At(k, col);
            r.At(row, col) = s;
        }
    return r;
}

template <typename T> CGL_MatObject<T> CGL_MatObject<T>::Rotation(T deg, T x, T y, T z)
{
    CGL_MatObject r;
    const T len = std::sqrt(x * x + y * y + z * z);
    // A zero axis has no direction; returning the identity here avoids dividing by zero.
    if (len <= 0)
        return r;
    x /= len;
    y /= len;
    z /= len;
    const T a = deg * static_cast<T>(M_PI) / 180;
    const T c = std::cos(a), s = std::sin(a), t = 1 - c;
    r.At(0, 0) = x * x * t + c;
    r.At(0, 1) = x * y * t - z * s;
    r.At(0, 2) = x * z * t + y * s;
    r.At(1, 0) = y * x * t + z * s;
    r.At(1, 1) = y * y * t + c;
    r.At(1, 2) = y * z * t - x * s;
    r.At(2, 0) = x * z * t - y * s;
    r.At(2, 1) = y * z * t + x * s;
    r.At(2, 2) = z * z * t + c;
    return r;
}

template <typename T> void CGL_MatObject<T>::MultMatrix(const CGL_MatObject &other)
{
    const CGL_MatObject r = Product(other, *this);
    std::copy(r.m, r.m + 16, m);
    glLoadMatrixd(m);
}

// The new rotation goes on the left, so it acts after the transform already held and turns about
// the fixed X axis.
template <typename T> void CGL_MatObject<T>::PreRotateX(T deg)
{
    const CGL_MatObject r = Product(Rotation(deg, 1, 0, 0), *this);
    std::copy(r.m, r.m + 16, m);
}

template <typename T> void CGL_MatObject<T>::PreRotateY(T deg)
{
    const CGL_MatObject r = Product(Rotation(deg, 0, 1, 0), *this);
    std::copy(r.m, r.m + 16, m);
}

template <typename T> void CGL_MatObject<T>::PreRotateZ(T deg)
{
    const CGL_MatObject r = Product(Rotation(deg, 0, 0, 1), *this);
    std::copy(r.m, r.m + 16, m);
}

// The angle is in radians, unlike the degree-based methods, and the axis must have unit length
// because it is not normalised here. The call overwrites this matrix with the rotation. About (0,
// 0, 1) by pi / 2, m[1] is 1 and m[4] is -1, so (1, 0, 0) moves to (0, 1, 0).
template <typename T>
void CGL_MatObject<T>::RotatePoints(
    CVector3<T> *points, const CVector3<T> &axis, T angle, int count)
{
    const T c = static_cast<float>(std::cos(angle));
    const T s = static_cast<float>(std::sin(angle));
    const T x = static_cast<float>(axis.x), y = static_cast<float>(axis.y),
            z = static_cast<float>(axis.z);
    for (int i = 0; i < 16; ++i)
        m[i] = 0;
    m[0] = c + (1 - c) * x * x;
    m[1] = (1 - c) * x * y + s * z;
    m[2] = (1 - c) * x * z - s * y;
    m[4] = (1 - c) * x * y - s * z;
    m[5] = c + (1 - c) * y * y;
    m[6] = (1 - c) * y * z + s * x;
    m[8] = (1 - c) * x * z + s * y;
    m[9] = (1 - c) * y * z - s * x;
    m[10] = c + (1 - c) * z * z;
    m[15] = 1;
    for (int i = 0; i < count; ++i) {
        const CVector3<T> p = points[i];
        points[i].x = m[0] * p.x + m[4] * p.y + m[8] * p.z;
        points[i].y = m[1] * p.x + m[5] * p.y + m[9] * p.z;
        points[i].z = m[2] * p.x + m[6] * p.y + m[10] * p.z;
    }
}

template class CGL_MatObject<double>;

void RotateMatrixY(CGL_MatObject<double> &matrix, double deg)
{
    const double a = deg * M_PI / 180.0;
    CGL_MatObject<double> ry;
    ry.At(0, 0) = std::cos(a);
    ry.At(0, 2) = std::sin(a);
    ry.At(2, 0) = -std::sin(a);
    ry.At(2, 2) = std::cos(a);
    // ry stands on the right, so points are turned about their own Y axis before the existing
    // transform applies.
    const CGL_MatObject<double> r = CGL_MatObject<double>::Product(matrix, ry);
    std::copy(r.m, r.m + 16, matrix.m);
    glLoadMatrixd(matrix.m);
}
