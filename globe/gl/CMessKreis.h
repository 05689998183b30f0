// Measuring circle and arc of the drawing tools; the graticule draws its arcs with it too.
// As a measuring circle it is the great circle through two clicked points, of which the arc
// between them is drawn solid and, on request, the rest of the circle stippled.
#pragma once

#include "gl/CVector3.h"

class CMessKreis
{
public:
    double mRadiusX = 0, mRadiusY = 0;
    double mStartAngle = 0, mEndAngle = 0; // degrees
    double mCentreX = 0, mCentreY = 0, mZ = 0;
    int mSegments = 0;
    int mTag = 0;

    // Measuring: points set (0, 1 or 2), the great-circle distance between them once drawn,
    // and the points as longitude, latitude (degrees) and height (globe units).
    int mPointCount = 0;
    double mDistanceKm = 0;
    double mLon1 = 0, mLat1 = 0, mHeight1 = 0;
    double mLon2 = 0, mLat2 = 0, mHeight2 = 0;

    void DrawArc() const;
    // Vertex i of DrawArc; the drawing and the tests share it.
    CVector3<double> ArcVertex(int i) const;
    void GetCirclePoint(double deg, CVector3<double> &out, double radiusOffset) const;

    // The first point sets both points; every later one replaces the second.
    void AddPoint(double lon, double lat, double heightMetres);
    void SetFirstPoint(double lon, double lat, double height);
    // Computes the distance and draws: the measured arc (green) when drawArc is set, the rest
    // of the circle (or all of it) stippled red when drawWholeCircle is set, and the points.
    void Draw(bool drawArc, bool drawWholeCircle);
    // Central angle (radians) and course of the circle through the two points.
    double CentralAngle(double *course) const;
    // The circle's point at an angle (degrees) and height on the globe; angle 0 is the first
    // point and 360 - the central angle the second.
    CVector3<double> MeasurePoint(
        double deg, double height, double course, bool turnByCourse) const;

private:
    void DrawPointMarker(double height) const;
    void DrawMeasuredArc(double course) const;
};
