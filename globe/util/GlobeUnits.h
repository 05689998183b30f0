// Units of the globe frame shared by the drawing, file and engine code: the globe is a sphere
// of radius 25 OpenGL units, one unit being 254900 m.
#pragma once

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 1.0 / kDegreesPerRadian;
// The same in float, for the drawing code that turns angles in float.
constexpr float kDegreesPerRadianF = float(kDegreesPerRadian);
constexpr float kRadiansPerDegreeF = float(1.0 / kDegreesPerRadian);
constexpr double kMetresPerGlobeUnit = 254900.0;

inline double HeightToGlobeUnits(double metres)
{
    return metres / kMetresPerGlobeUnit;
}
