/*
 * Works out distance and starting course between two points on a sphere with the spherical law of
 * cosines. Positions come in degrees; the distance leaves in kilometres, angles and course in
 * radians. The course calculation first takes the shorter way round in longitude and applies the
 * east or west sign at the end.
 */
#include "util/GreatCircle.h"

#include "util/GlobeUnits.h"

#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;

double clampUnit(double c)
{
    return c > 1.0 ? 1.0 : (c < -1.0 ? -1.0 : c);
}

} // namespace

double GreatCircleDistanceKm(double lon1, double lat1, double lon2, double lat2)
{
    // Rounding makes the cosine of a zero angle miss 1 by an ulp; acos would then answer a
    // few centimetres (or NaN just above 1) for a point and itself.
    if (lon1 == lon2 && lat1 == lat2)
        return 0.0;
    const double p1 = lat1 / kDegreesPerRadian, p2 = lat2 / kDegreesPerRadian;
    const double dl = (lon1 - lon2) / kDegreesPerRadian;
    const double c = std::cos(dl) * std::cos(p1) * std::cos(p2) + std::sin(p1) * std::sin(p2);
    return std::acos(clampUnit(c)) * kEarthRadiusKm;
}

// Returns true when the shorter way from lon1 to lon2 runs west. From 170 to -170, d is 340 and w
// is 20, so the difference is 20 and the way runs east. The longitudes must lie within 360 degrees
// of each other.
bool LongitudeDifference(double lon1, double lon2, double *difference)
{
    const double d = std::fabs(lon1 - lon2);
    const double w = 360.0 - d;
    bool westward;
    if (lon1 > lon2) {
        westward = w > d;
        *difference = w > d ? d : w;
    } else {
        westward = !(w > d);
        *difference = w > d ? d : w;
    }
    return westward;
}

// The course counts from north, east positive and west negative: from 0,0 to longitude 90 on the
// equator it is pi/2. Both output pointers may be null.
double GreatCircleCourse(
    double lon1, double lat1, double lon2, double lat2, double *longitudeDifference, double *course)
{
    double degrees = 0.0;
    const bool westward = LongitudeDifference(lon1, lon2, &degrees);
    const double dl = degrees / kDegreesPerRadian;
    if (longitudeDifference)
        *longitudeDifference = dl;
    const double p1 = lat1 / kDegreesPerRadian, p2 = lat2 / kDegreesPerRadian;
    const double c = std::cos(dl) * std::cos(p1) * std::cos(p2) + std::sin(p1) * std::sin(p2);

    double angle;
    double heading;
    if (c >= 1.0) {
        angle = 0.0;
        if (!course)
            return angle;
        // Coinciding points have no direction, so a fixed pi/2 is given.
        heading = kPi / 2.0;
    } else {
        double s;
        if (c <= -1.0) {
            angle = kPi;
            if (!course)
                return angle;
            s = 1.2246467991473532e-16;
        } else {
            angle = std::acos(c);
            if (!course)
                return angle;
            s = std::sin(angle);
        }
        if (s == 0.0) {
            heading = kPi / 2.0;
        } else {
            const double k
                = (std::cos(p1) * std::sin(p2) - std::cos(dl) * std::cos(p2) * std::sin(p1)) / s;
            // Rounding can push k just past 1 or -1, where acos would give NaN.
            heading = k >= 1.0 ? 0.0 : (k <= -1.0 ? kPi : std::acos(k));
        }
    }
    if (westward)
        heading = -heading;
    *course = heading;
    return angle;
}
