/*
 * Measures the great circle between two points on the globe and draws it. AddPoint stores the
 * ends; Draw gets the central angle and course from CentralAngle and turns the angle into a
 * distance and an angle range; DrawMeasuredArc walks that range and places each vertex through
 * MeasurePoint. Draw overwrites mStartAngle and mEndAngle, which its helpers read, so the order of
 * steps inside it matters.
 */
#include "gl/CMessKreis.h"

#include "util/GlobeUnits.h"
#include "util/GreatCircle.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

namespace {

const double kGlobeRadiusMetres = 6372500.0;

// The great-circle routine takes longitudes shifted by 270 degrees and polar latitudes.
double shiftedLongitude(double lon)
{
    // A longitude of 10 becomes -260 and wraps to 100, while 100 gives -170 and stays.
    double l = lon - 270.0;
    if (l < -180.0)
        l += 360.0;
    return l;
}

} // namespace

CVector3<double> CMessKreis::ArcVertex(int i) const
{
    // Without segments the step is 0, which avoids a division by zero and leaves the start point.
    const double step = mSegments > 0 ? (mEndAngle - mStartAngle) / mSegments : 0.0;
    const double a = (mStartAngle + i * step) * M_PI / 180.0;
    return CVector3<double>(
        std::cos(a) * mRadiusX + mCentreX, std::sin(a) * mRadiusY + mCentreY, mZ);
}

void CMessKreis::DrawArc() const
{
    if (mSegments < 0)
        return;
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i <= mSegments; ++i)
        glVertex3dv(ArcVertex(i).Data());
    glEnd();
}

void CMessKreis::GetCirclePoint(double deg, CVector3<double> &out, double radiusOffset) const
{
    const double a = deg * M_PI / 180.0;
    out.Set(std::cos(a) * (radiusOffset + mRadiusX) + mCentreX,
        std::sin(a) * (radiusOffset + mRadiusY) + mCentreY, mZ);
}

void CMessKreis::AddPoint(double lon, double lat, double heightMetres)
{
    // Scales metres to the circle's units: with mRadiusX at 25, 63725 m is a hundredth of the
    // globe radius and gives 0.25. SetFirstPoint expects the scaled value.
    const double h = heightMetres * mRadiusX / kGlobeRadiusMetres;
    if (mPointCount == 0) {
        SetFirstPoint(lon, lat, h);
        return;
    }
    // A third call replaces the second point; the first stays until SetFirstPoint runs again.
    mLon2 = lon;
    mLat2 = lat;
    mHeight2 = h;
    mPointCount = 2;
}

void CMessKreis::SetFirstPoint(double lon, double lat, double height)
{
    mLon1 = mLon2 = lon;
    mLat1 = mLat2 = lat;
    mHeight1 = mHeight2 = height;
    mPointCount = 1;
}

double CMessKreis::CentralAngle(double *course) const
{
    double dl = 0;
    return GreatCircleCourse(shiftedLongitude(mLon1), 180.0 - mLat1, shiftedLongitude(mLon2),
        180.0 - mLat2, &dl, course);
}

// Turns the point about x by the course in radians, then about z by the latitude, then about y by
// the longitude; another order would land elsewhere. With the circle centred on the origin and mZ
// 0, angle 360 lies on the x axis, so the course does not move the first point.
CVector3<double> CMessKreis::MeasurePoint(
    double deg, double height, double course, bool turnByCourse) const
{
    CVector3<double> p;
    GetCirclePoint(deg, p, height);
    if (turnByCourse) {
        const double c = std::cos(course), s = std::sin(course);
        const double y = p.y * c - p.z * s;
        const double z = p.y * s + p.z * c;
        p.y = y;
        p.z = z;
    }
    const double lat = mLat1 / kDegreesPerRadian;
    const double cl = std::cos(lat), sl = std::sin(lat);
    const double x1 = p.x * cl - p.y * sl;
    const double y1 = p.x * sl + p.y * cl;
    const double o = (180.0 - mLon1) / kDegreesPerRadian;
    const double co = std::cos(o), so = std::sin(o);
    return CVector3<double>(x1 * co - p.z * so, y1, x1 * so + p.z * co);
}

void CMessKreis::DrawPointMarker(double height) const
{
    const CVector3<double> p = MeasurePoint(mEndAngle, height, 0.0, false);
    glColor4f(0, 0, 0, 1);
    glBegin(GL_POINTS);
    glVertex3dv(p.Data());
    glEnd();
}

void CMessKreis::DrawMeasuredArc(double course) const
{
    const int n = mSegments > 0 ? mSegments : 1;
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i <= n; ++i) {
        const double f = double(i) / n;
        const double angle = mStartAngle + (mEndAngle - mStartAngle) * f;
        // The measured range ends at the first point, so f = 1 takes mHeight1 and f = 0 takes
        // mHeight2.
        const double h = mHeight2 + (mHeight1 - mHeight2) * f;
        glVertex3dv(MeasurePoint(angle, h, course, true).Data());
    }
    glEnd();
}

void CMessKreis::Draw(bool drawArc, bool drawWholeCircle)
{
    if (mPointCount <= 0)
        return;
    if (mPointCount == 1) {
        mEndAngle = 360.0;
        DrawPointMarker(mHeight1);
        return;
    }
    double course = 0;
    const double alpha = CentralAngle(&course);
    mDistanceKm = std::max(0.0, alpha * kEarthRadiusKm);
    const double alphaDeg = alpha * kDegreesPerRadian;

    // A central angle of 90 degrees gives the range 270 to 360.
    mStartAngle = 360.0 - alphaDeg;
    mEndAngle = 360.0;
    if (drawArc) {
        glColor4f(0, 1, 0, 1);
        DrawMeasuredArc(course);
    }
    glDisable(GL_LINE_STIPPLE);
    DrawPointMarker(mHeight2);

    if (drawWholeCircle) {
        mStartAngle = 0.0;
        // The dashed part covers only what the solid arc left, 0 to 270 for a 90-degree arc.
        mEndAngle = drawArc ? 360.0 - alphaDeg : 360.0;
        glLineStipple(8, 0x5555);
        glEnable(GL_LINE_STIPPLE);
        glColor4f(1, 0, 0, 1);
        DrawMeasuredArc(course);
    }
    glDisable(GL_LINE_STIPPLE);
}
