// Units of the globe frame shared by the drawing, file and engine code: the globe is a sphere
// of radius 25 OpenGL units, one unit being 254900 m.
#pragma once

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kMetresPerGlobeUnit = 254900.0;

inline double HeightToGlobeUnits(double metres)
{
    return metres / kMetresPerGlobeUnit;
}
