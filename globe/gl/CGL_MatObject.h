// 4 x 4 matrix in OpenGL's column-major order (element 4 * column + row).
#pragma once

#include "gl/CVector3.h"

template <typename T> class CGL_MatObject
{
public:
    T m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    T mSpare[3] = {0, 0, 0};

    T &At(int row, int col) { return m[4 * col + row]; }
    T At(int row, int col) const { return m[4 * col + row]; }

    void LoadIdentity();
    // this = other x this; the product is left in the current model-view matrix.
    void MultMatrix(const CGL_MatObject &other);
    void PreRotateX(T deg);
    void PreRotateY(T deg);
    void PreRotateZ(T deg);
    void RotatePoints(CVector3<T> *points, const CVector3<T> &axis, T angle, int count);

    static CGL_MatObject Product(const CGL_MatObject &a, const CGL_MatObject &b);
    // The rotation glRotate builds for deg about the unit axis (x, y, z).
    static CGL_MatObject Rotation(T deg, T x, T y, T z);
};

// matrix = matrix x Ry(deg); the product is left in the current model-view matrix.
void RotateMatrixY(CGL_MatObject<double> &matrix, double deg);

extern template class CGL_MatObject<double>;
