#include "gl/CMessKreis.h"

#include <GL/gl.h>
#include <cmath>

CVector3<double> CMessKreis::ArcVertex(int i) const
{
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
