// Distances and directions on the globe's sphere (radius 6372.79549184168809 km) between
// positions given as longitude and latitude in degrees.
#pragma once

const double kEarthRadiusKm = 6372.79549184168809;

// Great-circle distance in km; 0 for identical points.
double GreatCircleDistanceKm(double lon1, double lat1, double lon2, double lat2);
// Difference of two meridians the shorter way round (0 .. 180 degrees) into *difference;
// true when that way runs westward from lon1 to lon2.
bool LongitudeDifference(double lon1, double lon2, double *difference);
// Central angle in radians; *longitudeDifference gets the shorter meridian difference in
// radians, *course (when given) the initial direction at the first point: 0 north, positive
// east, negative west.
double GreatCircleCourse(double lon1, double lat1, double lon2, double lat2,
    double *longitudeDifference, double *course = nullptr);
