/*
 * Holds eye, centre and up for gluLookAt. The centre rotations swing the point looked at around
 * the fixed eye, which turns the view and keeps the distance; they leave up alone, except that
 * PitchCentre may flip it. Write and Read move these three vectors as one block, without mMatrix
 * and mSpare.
 */
#include "gl/CGL_Camera.h"

#include <GL/glu.h>
#include <QIODevice>
#include <cmath>

namespace {

// Turns the pair (u, v) about (cu, cv) by a radians; the results are kept at float precision
// like the rest of the camera path.
void turnPair(double &u, double &v, double cu, double cv, double a)
{
    // Both offsets are taken before u is overwritten, because the new v needs the old u.
    const double du = u - cu, dv = v - cv;
    const double c = std::cos(a), s = std::sin(a);
    u = static_cast<float>(cu + du * c - dv * s);
    v = static_cast<float>(cv + du * s + dv * c);
}

double radians(double deg)
{
    return deg * M_PI / 180.0;
}

} // namespace

void CGL_Camera::Reset()
{
    mEye.Set(0, 0, -60);
    mCentre.Set(0, 0, 0);
    mUp.Set(0, 1, 0);
    mSpare = 0;
}

void CGL_Camera::LookAt() const
{
    gluLookAt(mEye.x, mEye.y, mEye.z, mCentre.x, mCentre.y, mCentre.z, mUp.x, mUp.y, mUp.z);
}

void CGL_Camera::RotateCentreX(double deg)
{
    turnPair(mCentre.y, mCentre.z, mEye.y, mEye.z, radians(deg));
}

void CGL_Camera::RotateCentreY(double deg)
{
    turnPair(mCentre.x, mCentre.z, mEye.x, mEye.z, radians(deg));
}

void CGL_Camera::RotateCentreZ(double deg)
{
    turnPair(mCentre.x, mCentre.y, mEye.x, mEye.y, radians(deg));
}

void CGL_Camera::RotateUpZ(double deg)
{
    const double a = radians(deg);
    // Copies, since the new y is computed from the old x.
    const double ux = mUp.x, uy = mUp.y;
    mUp.x = static_cast<float>(ux * std::cos(a) - uy * std::sin(a));
    mUp.y = static_cast<float>(ux * std::sin(a) + uy * std::cos(a));
}

// Takes radians, unlike the other rotations. When the view passes the vertical, the z offset
// changes sign and up is flipped with it: at distance 60, going from 80 to 100 degrees takes the
// offset from 10.4 to -10.4.
void CGL_Camera::PitchCentre(double rad)
{
    const double before = mCentre.z - mEye.z;
    turnPair(mCentre.y, mCentre.z, mEye.y, mEye.z, rad);
    const double after = mCentre.z - mEye.z;
    if ((before < 0 && after > 0) || (before > 0 && after < 0))
        mUp.y = -mUp.y;
}

bool CGL_Camera::Write(QIODevice &file) const
{
    const double v[9]
        = {mEye.x, mEye.y, mEye.z, mCentre.x, mCentre.y, mCentre.z, mUp.x, mUp.y, mUp.z};
    return file.write(reinterpret_cast<const char *>(v), sizeof v) == qint64(sizeof v);
}

bool CGL_Camera::Read(QIODevice &file)
{
    double v[9];
    // A short read leaves the camera unchanged.
    if (file.read(reinterpret_cast<char *>(v), sizeof v) != qint64(sizeof v))
        return false;
    mEye.Set(v[0], v[1], v[2]);
    mCentre.Set(v[3], v[4], v[5]);
    mUp.Set(v[6], v[7], v[8]);
    return true;
}
