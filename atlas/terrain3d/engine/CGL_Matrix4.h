// The terrain engine's vector and 4x4 matrix. The matrix is column-major (element k is column
// k / 4, row k % 4) as OpenGL takes it untransposed; every modifying operation multiplies
// from the left (M <- X * M).
#pragma once

class CGL_Vector3
{
public:
    float x = 0, y = 0, z = 0;

    CGL_Vector3() = default;
    CGL_Vector3(float ax, float ay, float az)
        : x(ax)
        , y(ay)
        , z(az)
    {
    }

    CGL_Vector3 operator+(const CGL_Vector3 &o) const { return {x + o.x, y + o.y, z + o.z}; }
    CGL_Vector3 operator-(const CGL_Vector3 &o) const { return {x - o.x, y - o.y, z - o.z}; }
    CGL_Vector3 Cross(const CGL_Vector3 &o) const;
    float Length() const;
    // Divides by the length only when it is above 0.
    void Normalize();
    // normalize((a - b) x (b - c))
    static CGL_Vector3 TriangleNormal(
        const CGL_Vector3 &a, const CGL_Vector3 &b, const CGL_Vector3 &c);
};

class CGL_Matrix4
{
public:
    float m[16];

    CGL_Matrix4();
    void SetIdentity();
    bool IsIdentity() const;

    void Translate(float x, float y, float z);
    void Scale(float sx, float sy, float sz);
    void Rotate(float degrees, float ax, float ay, float az);
    void Frustum(float left, float right, float bottom, float top, float zNear, float zFar);
    void Perspective(float fovy, float aspect, float zNear, float zFar);
    void Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    CGL_Matrix4 Transposed() const;
    // Affine inverse when the bottom row is (0, 0, 0, 1), else by cofactors; the identity when
    // the determinant's magnitude is at most 0.00001.
    CGL_Matrix4 Inverted() const;

    // this = a * b
    static CGL_Matrix4 Multiply(const CGL_Matrix4 &a, const CGL_Matrix4 &b);
    void MultiplyLeft(const CGL_Matrix4 &x);
    CGL_Vector3 TransformPoint(const CGL_Vector3 &p) const;

    float &at(int row, int column) { return m[column * 4 + row]; }
    float at(int row, int column) const { return m[column * 4 + row]; }
};
