/*
 * Small vector and matrix arithmetic for the terrain engine, in the conventions of OpenGL: column
 * vectors, column-major storage, angles in degrees. Each transform method builds an elementary
 * matrix from the identity and hands it to MultiplyLeft(), so calls take effect on a point in the
 * order in which they are written. A projection therefore comes last, after the model and view
 * steps.
 */
#include "terrain3d/engine/CGL_Matrix4.h"

#include <cmath>

namespace {
constexpr float kDegToRad = 0.017453294f;
constexpr float kSingular = 0.00001f;
} // namespace

CGL_Vector3 CGL_Vector3::Cross(const CGL_Vector3 &o) const
{
    return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
}

float CGL_Vector3::Length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

void CGL_Vector3::Normalize()
{
    const float length = Length();
    // A zero vector stays zero instead of turning into NaN.
    if (length > 0) {
        x /= length;
        y /= length;
        z /= length;
    }
}

CGL_Vector3 CGL_Vector3::TriangleNormal(
    const CGL_Vector3 &a, const CGL_Vector3 &b, const CGL_Vector3 &c)
{
    // The normal faces the side from which a, b, c run counter-clockwise: (0,0,0), (1,0,0),
    // (0,1,0) gives (0,0,1). Corners on one line give the zero vector.
    CGL_Vector3 n = (a - b).Cross(b - c);
    n.Normalize();
    return n;
}

CGL_Matrix4::CGL_Matrix4()
{
    SetIdentity();
}

void CGL_Matrix4::SetIdentity()
{
    for (int k = 0; k < 16; ++k)
        m[k] = (k % 5 == 0) ? 1.0f : 0.0f;
}

bool CGL_Matrix4::IsIdentity() const
{
    for (int k = 0; k < 16; ++k) {
        // The comparison is exact, so a matrix that is the identity but for rounding counts as
        // different.
        if (m[k] != ((k % 5 == 0) ? 1.0f : 0.0f))
            return false;
    }
    return true;
}

CGL_Matrix4 CGL_Matrix4::Multiply(const CGL_Matrix4 &a, const CGL_Matrix4 &b)
{
    // The product is collected in its own matrix, so a or b may be the object that later receives
    // it, as in MultiplyLeft().
    CGL_Matrix4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.at(row, k) * b.at(k, col);
            r.at(row, col) = sum;
        }
    }
    return r;
}

// Puts x after what the matrix already does: Translate(1, 0, 0) followed by Scale(2, 2, 2) sends
// the origin to (2, 0, 0).
void CGL_Matrix4::MultiplyLeft(const CGL_Matrix4 &x)
{
    *this = Multiply(x, *this);
}

CGL_Vector3 CGL_Matrix4::TransformPoint(const CGL_Vector3 &p) const
{
    // Takes w as 1 and leaves out the bottom row, so there is no perspective division; the result
    // is complete only for affine matrices.
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
        at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
        at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

void CGL_Matrix4::Translate(float x, float y, float z)
{
    CGL_Matrix4 t;
    t.m[12] = x;
    t.m[13] = y;
    t.m[14] = z;
    MultiplyLeft(t);
}

void CGL_Matrix4::Scale(float sx, float sy, float sz)
{
    CGL_Matrix4 s;
    s.m[0] = sx;
    s.m[5] = sy;
    s.m[10] = sz;
    MultiplyLeft(s);
}

void CGL_Matrix4::Rotate(float degrees, float x, float y, float z)
{
    // The axis is taken as given, as the fixed pipeline's rotation did for unit axes.
    const float a = degrees * kDegToRad;
    const float c = std::cos(a), s = std::sin(a), t = 1 - c;
    CGL_Matrix4 r;
    // Axis-angle formula, right-handed: 90 degrees about (0, 0, 1) takes (1, 0, 0) to (0, 1, 0).
    r.at(0, 0) = x * x * t + c;
    r.at(0, 1) = x * y * t - z * s;
    r.at(0, 2) = x * z * t + y * s;
    r.at(1, 0) = y * x * t + z * s;
    r.at(1, 1) = y * y * t + c;
    r.at(1, 2) = y * z * t - x * s;
    r.at(2, 0) = x * z * t - y * s;
    r.at(2, 1) = y * z * t + x * s;
    r.at(2, 2) = z * z * t + c;
    MultiplyLeft(r);
}

void CGL_Matrix4::Frustum(float l, float r, float b, float t, float n, float f)
{
    // The planes of each pair must differ, as their distances are divisors; n and f are positive
    // distances in front of an eye looking along -z.
    CGL_Matrix4 x;
    x.at(0, 0) = 2 * n / (r - l);
    x.at(0, 2) = (r + l) / (r - l);
    x.at(1, 1) = 2 * n / (t - b);
    x.at(1, 2) = (t + b) / (t - b);
    x.at(2, 2) = -(f + n) / (f - n);
    x.at(2, 3) = -2 * f * n / (f - n);
    // Makes w equal to -z, so the later division by w shrinks distant things; z = -n ends at -1
    // and z = -f at 1.
    x.at(3, 2) = -1;
    x.at(3, 3) = 0;
    MultiplyLeft(x);
}

void CGL_Matrix4::Perspective(float fovy, float aspect, float n, float f)
{
    // fovy is the full vertical angle, hence the half: 90 degrees with n = 1 gives t = 1, and
    // aspect 2 makes the width run from -2 to 2.
    const float t = n * std::tan(fovy / 2 * kDegToRad);
    Frustum(-t * aspect, t * aspect, -t, t, n, f);
}

void CGL_Matrix4::Ortho(float l, float r, float b, float t, float n, float f)
{
    CGL_Matrix4 x;
    // Maps the box linearly to -1..1 on each axis: l = 0, r = 200 sends x = 50 to -0.5.
    x.at(0, 0) = 2 / (r - l);
    x.at(0, 3) = -(r + l) / (r - l);
    x.at(1, 1) = 2 / (t - b);
    x.at(1, 3) = -(t + b) / (t - b);
    x.at(2, 2) = -2 / (f - n);
    x.at(2, 3) = -(f + n) / (f - n);
    MultiplyLeft(x);
}

CGL_Matrix4 CGL_Matrix4::Transposed() const
{
    CGL_Matrix4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r.at(row, col) = at(col, row);
    return r;
}

CGL_Matrix4 CGL_Matrix4::Inverted() const
{
    CGL_Matrix4 r;
    // With this bottom row the upper 3 x 3 part can be inverted alone, which takes far fewer
    // products than the general case.
    if (at(3, 0) == 0 && at(3, 1) == 0 && at(3, 2) == 0 && at(3, 3) == 1) {
        const float a = at(0, 0), b = at(0, 1), c = at(0, 2);
        const float d = at(1, 0), e = at(1, 1), f = at(1, 2);
        const float g = at(2, 0), h = at(2, 1), i = at(2, 2);
        const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
        // A near-singular matrix gives the identity, and the caller gets no other sign. The limit
        // is absolute: uniform scaling by 0.02 has determinant 0.000008 and already falls under
        // it.
        if (std::fabs(det) <= kSingular)
            return r;
        const float inv[3][3]
            = {{(e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det},
                {(f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det},
                {(d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det}};
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col)
                r.at(row, col) = inv[row][col];
            // The offset is undone through the inverse: scale 2 with offset 6 gives -3, since x =
            // (x' - 6) / 2.
            r.at(row, 3)
                = -(inv[row][0] * at(0, 3) + inv[row][1] * at(1, 3) + inv[row][2] * at(2, 3));
        }
        return r;
    }
    // General inverse by cofactors.
    float inv[16];
    const float *s = m;
    inv[0] = s[5] * s[10] * s[15] - s[5] * s[11] * s[14] - s[9] * s[6] * s[15] + s[9] * s[7] * s[14]
        + s[13] * s[6] * s[11] - s[13] * s[7] * s[10];
    inv[4] = -s[4] * s[10] * s[15] + s[4] * s[11] * s[14] + s[8] * s[6] * s[15]
        - s[8] * s[7] * s[14] - s[12] * s[6] * s[11] + s[12] * s[7] * s[10];
    inv[8] = s[4] * s[9] * s[15] - s[4] * s[11] * s[13] - s[8] * s[5] * s[15] + s[8] * s[7] * s[13]
        + s[12] * s[5] * s[11] - s[12] * s[7] * s[9];
    inv[12] = -s[4] * s[9] * s[14] + s[4] * s[10] * s[13] + s[8] * s[5] * s[14]
        - s[8] * s[6] * s[13] - s[12] * s[5] * s[10] + s[12] * s[6] * s[9];
    inv[1] = -s[1] * s[10] * s[15] + s[1] * s[11] * s[14] + s[9] * s[2] * s[15]
        - s[9] * s[3] * s[14] - s[13] * s[2] * s[11] + s[13] * s[3] * s[10];
    inv[5] = s[0] * s[10] * s[15] - s[0] * s[11] * s[14] - s[8] * s[2] * s[15] + s[8] * s[3] * s[14]
        + s[12] * s[2] * s[11] - s[12] * s[3] * s[10];
    inv[9] = -s[0] * s[9] * s[15] + s[0] * s[11] * s[13] + s[8] * s[1] * s[15] - s[8] * s[3] * s[13]
        - s[12] * s[1] * s[11] + s[12] * s[3] * s[9];
    inv[13] = s[0] * s[9] * s[14] - s[0] * s[10] * s[13] - s[8] * s[1] * s[14] + s[8] * s[2] * s[13]
        + s[12] * s[1] * s[10] - s[12] * s[2] * s[9];
    inv[2] = s[1] * s[6] * s[15] - s[1] * s[7] * s[14] - s[5] * s[2] * s[15] + s[5] * s[3] * s[14]
        + s[13] * s[2] * s[7] - s[13] * s[3] * s[6];
    inv[6] = -s[0] * s[6] * s[15] + s[0] * s[7] * s[14] + s[4] * s[2] * s[15] - s[4] * s[3] * s[14]
        - s[12] * s[2] * s[7] + s[12] * s[3] * s[6];
    inv[10] = s[0] * s[5] * s[15] - s[0] * s[7] * s[13] - s[4] * s[1] * s[15] + s[4] * s[3] * s[13]
        + s[12] * s[1] * s[7] - s[12] * s[3] * s[5];
    inv[14] = -s[0] * s[5] * s[14] + s[0] * s[6] * s[13] + s[4] * s[1] * s[14] - s[4] * s[2] * s[13]
        - s[12] * s[1] * s[6] + s[12] * s[2] * s[5];
    inv[3] = -s[1] * s[6] * s[11] + s[1] * s[7] * s[10] + s[5] * s[2] * s[11] - s[5] * s[3] * s[10]
        - s[9] * s[2] * s[7] + s[9] * s[3] * s[6];
    inv[7] = s[0] * s[6] * s[11] - s[0] * s[7] * s[10] - s[4] * s[2] * s[11] + s[4] * s[3] * s[10]
        + s[8] * s[2] * s[7] - s[8] * s[3] * s[6];
    inv[11] = -s[0] * s[5] * s[11] + s[0] * s[7] * s[9] + s[4] * s[1] * s[11] - s[4] * s[3] * s[9]
        - s[8] * s[1] * s[7] + s[8] * s[3] * s[5];
    inv[15] = s[0] * s[5] * s[10] - s[0] * s[6] * s[9] - s[4] * s[1] * s[10] + s[4] * s[2] * s[9]
        + s[8] * s[1] * s[6] - s[8] * s[2] * s[5];
    // inv already holds the transposed cofactors, so the first four elements of m times every
    // fourth one of inv add up to the determinant.
    const float det = s[0] * inv[0] + s[1] * inv[4] + s[2] * inv[8] + s[3] * inv[12];
    if (std::fabs(det) <= kSingular)
        return r;
    for (int k = 0; k < 16; ++k)
        r.m[k] = inv[k] / det;
    return r;
}
