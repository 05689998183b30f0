// Units of the globe frame shared by the drawing, file and engine code: the globe is a sphere
// of radius 25 OpenGL units, one unit being 254900 m.
#pragma once

#include <cmath>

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

// Brings the angle into -half..half by whole steps of 2 half, as stepping one at a time
// would, in one step: an angle from a scene or replay file may lie any number of turns away.
inline void foldAngle(double &angle, double half)
{
    if (angle > half) {
        angle = std::fmod(angle, 2 * half);
        if (angle > half)
            angle -= 2 * half;
    } else if (angle < -half) {
        angle = std::fmod(angle, 2 * half);
        if (angle < -half)
            angle += 2 * half;
    }
}
