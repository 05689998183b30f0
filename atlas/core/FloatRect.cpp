/*
 * Geometry on single-precision points and rectangles: hit tests, overlap, centres and directions.
 * The contains() variants all end in the float one, and distanceTo() goes through centre() and
 * distance(). Apart from rotate(), the functions change nothing.
 */
#include "core/FloatRect.h"

#include <cmath>

// The angle is in radians. Both results need the old x and y, hence the temporaries; (1, 0) turned
// by a quarter of a circle gives about (0, 1).
Vector2 &Vector2::rotate(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float nx = x * c - y * s;
    const float ny = x * s + y * c;
    x = nx;
    y = ny;
    return *this;
}

float distance(const Vector2 &a, const Vector2 &b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float sum = dx * dx + dy * dy;
    return std::sqrt(sum);
}

FloatRect::FloatRect(float rx, float ry, float w, float h)
    : x(rx)
    , y(ry)
    , width(w)
    , height(h)
{
}

bool FloatRect::contains(float px, float py) const
{
    // Comparisons with a value that is not a number are false, so such a point is outside.
    return x <= px && px <= x + width && y <= py && py <= y + height;
}

bool FloatRect::contains(int px, int py) const
{
    return contains(static_cast<float>(px), static_cast<float>(py));
}

bool FloatRect::contains(const Vector2 &point) const
{
    return contains(point.x, point.y);
}

// Edges count: rectangles that merely touch intersect, though overlap() returns zero for them.
bool FloatRect::intersects(const FloatRect &other) const
{
    if (x > other.x + other.width || other.x > x + width)
        return false;
    if (y > other.y + other.height || other.y > y + height)
        return false;
    return true;
}

// The result is the shift per axis that moves this rectangle clear of the other. Spans 0 to 10 and
// 6 to 16 have centres 5 and 11, so dx is -6, hw is 10 and the x shift is -4.
Vector2 FloatRect::overlap(const FloatRect &other) const
{
    const float hw = (width + other.width) / 2.0f;
    const float hh = (height + other.height) / 2.0f;
    const float dx = (x + width / 2.0f) - (other.x + other.width / 2.0f);
    const float dy = (y + height / 2.0f) - (other.y + other.height / 2.0f);
    if (std::fabs(std::trunc(dx)) >= hw || std::fabs(std::trunc(dy)) >= hh)
        return Vector2();
    return Vector2(dx > 0 ? hw - dx : -hw - dx, dy > 0 ? hh - dy : -hh - dy);
}

Vector2 FloatRect::centre() const
{
    return Vector2(x + width / 2.0f, y + height / 2.0f);
}

Vector2 FloatRect::bottomCentre() const
{
    return Vector2(x + width / 2.0f, y + height);
}

float FloatRect::distanceTo(const FloatRect &other) const
{
    return distance(centre(), other.centre());
}

Vector2 FloatRect::directionFrom(const FloatRect &other) const
{
    const float dx = (x + width / 2.0f) - (other.x + other.width / 2.0f);
    const float dy = (y + height / 2.0f) - (other.y + other.height / 2.0f);
    const float length = std::sqrt(dx * dx + dy * dy);
    // Equal centres give no direction; zero is the harmless answer.
    if (length == 0.0f)
        return Vector2();
    return Vector2(dx / length, dy / length);
}

bool FloatRect::sameSize(const FloatRect &other) const
{
    return width == other.width && height == other.height;
}
