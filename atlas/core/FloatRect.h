/*
 * Plain value types for a vector and a rectangle, with public fields that start at zero and can be
 * changed without any check.
 */
#ifndef FLOATRECT_H
#define FLOATRECT_H

// Two single-precision components.
struct Vector2
{
    float x = 0.0f;
    float y = 0.0f;

    Vector2() = default;
    Vector2(float vx, float vy)
        : x(vx)
        , y(vy)
    {
    }

    static Vector2 zero() { return Vector2(); }
    // Changes the vector in place and returns it, so calls can be chained.
    Vector2 &rotate(float angle);
};

float distance(const Vector2 &a, const Vector2 &b);

// An axis-parallel rectangle in single precision; y grows downwards as in the map scenes.
class FloatRect
{
public:
    FloatRect() = default;
    FloatRect(float x, float y, float width, float height);

    bool contains(float px, float py) const;
    bool contains(int px, int py) const;
    bool contains(const Vector2 &point) const;
    bool intersects(const FloatRect &other) const;
    Vector2 overlap(const FloatRect &other) const;
    Vector2 centre() const;
    Vector2 bottomCentre() const;
    float distanceTo(const FloatRect &other) const;
    Vector2 directionFrom(const FloatRect &other) const;
    bool sameSize(const FloatRect &other) const;
    bool differentSize(const FloatRect &other) const { return !sameSize(other); }

    // The corner with the smallest coordinates, as long as the size is not negative. Negative
    // sizes are not normalised; contains() then finds no point.
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

#endif // FLOATRECT_H
