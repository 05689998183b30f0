// Three-component vector of the globe's geometry.
#pragma once

#include <cmath>

// The components lie next to each other in memory, so OpenGL can read a vector directly through
// Data.
template <typename T> class CVector3
{
public:
    T x = 0, y = 0, z = 0;

    CVector3() = default;
    CVector3(T ax, T ay, T az)
        : x(ax)
        , y(ay)
        , z(az)
    {
    }

    CVector3 operator-(const CVector3 &o) const { return CVector3(x - o.x, y - o.y, z - o.z); }
    CVector3 operator+(const CVector3 &o) const { return CVector3(x + o.x, y + o.y, z + o.z); }

    // Extended precision for the sum, rounded to T at the end.
    T Length() const
    {
        // Squares of large floats stay finite this way: 1e30 squared exceeds float but fits the
        // wider type.
        const long double lx = x, ly = y, lz = z;
        return static_cast<T>(std::sqrt(lx * lx + ly * ly + lz * lz));
    }
    void Normalize()
    {
        const T len = Length();
        // A zero vector stays zero instead of being divided by 0.
        if (len > 0) {
            x /= len;
            y /= len;
            z /= len;
        }
    }
    void Set(T ax, T ay, T az)
    {
        x = ax;
        y = ay;
        z = az;
    }
    void Clear() { x = y = z = 0; }
    // The difference is complete before it is stored, so a or b may be this vector.
    void SetDifference(const CVector3 &a, const CVector3 &b) { *this = a - b; }
    // Writes v both to out and to this vector.
    void Assign(CVector3 &out, const CVector3 &v)
    {
        out = v;
        *this = v;
    }
    void RotateXY(T sinA, T cosA)
    {
        // Both results need the old x and y, hence the temporaries. With sine 1 and cosine 0, (1,
        // 0) becomes (0, 1).
        const T nx = x * cosA - y * sinA;
        const T ny = x * sinA + y * cosA;
        x = nx;
        y = ny;
    }
    void RotateXZAround(const CVector3 &centre, T sinA, T cosA)
    {
        // y is kept. Around centre (1, 0, 1) with sine 1 and cosine 0, (2, 5, 1) becomes (1, 5,
        // 2).
        const T dx = x - centre.x, dz = z - centre.z;
        x = centre.x + dx * cosA - dz * sinA;
        z = centre.z + dx * sinA + dz * cosA;
    }
    const T *Data() const { return &x; }
};

// Padding would make the OpenGL calls that take Data read wrong components.
static_assert(sizeof(CVector3<double>) == 24, "three packed doubles");
static_assert(sizeof(CVector3<float>) == 12, "three packed floats");
