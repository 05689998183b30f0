// Two-component vector of the globe's geometry (longitude and latitude, screen points).
#pragma once

template <typename T> class CVector2
{
public:
    T x = 0, y = 0;

    CVector2() = default;
    CVector2(T ax, T ay)
        : x(ax)
        , y(ay)
    {
    }
};
