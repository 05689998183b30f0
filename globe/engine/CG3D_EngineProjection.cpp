/*
 * Turns globe angles into a centre position, projects 3D points to window pixels, tests them
 * against the mouse or the viewport, and sets the clip planes. The projecting methods use the
 * stored model-view and projection matrices, so these must belong to the view being asked about.
 * Their results have y counted upwards from the bottom, as gluProject gives it. Some tests read
 * the viewport from GL, while the patch test uses the stored mViewport.
 */
#include <GL/glew.h>

#include "engine/CG3D_Engine.h"

#include "util/GlobalValues.h"
#include "util/GlobeUnits.h"

#include <GL/glu.h>

#include <climits>
#include <cmath>

// Derives the point in the middle of the view from the rotation angles and brings it into range:
// mLonAngle 100 gives -190 and then 170, mLatAngle 100 gives -100 and then 80. segment may be
// null; otherwise it needs room for two numbers.
void CG3D_Engine::CalcCenterPosition(int *segment)
{
    mFrontLong = -(mLonAngle + 90);
    mFrontLati = -mLatAngle;
    while (mFrontLong < -180)
        mFrontLong += 360;
    while (mFrontLong > 180)
        mFrontLong -= 360;
    while (mFrontLati < -90)
        mFrontLati += 180;
    while (mFrontLati > 90)
        mFrontLati -= 180;
    if (segment)
        LonLatToSegment(mLevel, float(mFrontLong), float(mFrontLati), &segment[0], &segment[1]);
}

bool CG3D_Engine::ProjectToScreen(const CVector3<double> &point, double out[2]) const
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    double z = 0;
    return gluProject(point.x, point.y, point.z, mModelViewMatrix, mProjectionMatrix, viewport,
               &out[0], &out[1], &z)
        == GL_TRUE;
}

// rect holds smallest x, largest x, smallest y, largest y and is only ever widened. The caller
// must fill it with opposite extremes first, and can pass it on over several boxes. box holds the
// two x, the two y and then the two z limits.
void CG3D_Engine::ProjectBoxToScreen(const double box[6], int rect[4]) const
{
    for (int iz = 0; iz < 2; ++iz)
        for (int iy = 0; iy < 2; ++iy)
            for (int ix = 0; ix < 2; ++ix) {
                double w[2] = {0, 0};
                ProjectToScreen(CVector3<double>(box[ix], box[2 + iy], box[4 + iz]), w);
                const int x = int(w[0]), y = int(w[1]);
                if (x < rect[0])
                    rect[0] = x;
                if (x > rect[1])
                    rect[1] = x;
                if (y < rect[2])
                    rect[2] = y;
                if (y > rect[3])
                    rect[3] = y;
            }
}

bool CG3D_Engine::IsPointListVisible(const std::vector<CVector3<double>> &) const
{
    return true;
}

bool CG3D_Engine::IsPatchOnScreen(const std::vector<CVector3<double>> &points) const
{
    // No point, nothing to see.
    if (points.empty())
        return false;
    std::vector<double> wx(points.size()), wy(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        double z = 0;
        gluProject(points[i].x, points[i].y, points[i].z, mModelViewMatrix, mProjectionMatrix,
            mViewport, &wx[i], &wy[i], &z);
    }
    // The order of the points matters: a patch whose second point lands to the right of its first
    // is dropped, and below only the last point is compared with the viewport.
    if (points.size() >= 2 && wx[1] > wx[0])
        return false;
    const int x = int(wx.back()), y = int(wy.back());
    // Both edges count as inside: in a viewport 800 wide starting at 0, x = 800 still passes.
    return mViewport[0] <= x && x <= mViewport[0] + mViewport[2] && mViewport[1] <= y
        && y <= mViewport[1] + mViewport[3];
}

// Tests the upright rectangle around the four projected corners, not the quad itself, so a point
// beside a slanted edge can still hit. x and y must count like gluProject's window coordinates.
bool CG3D_Engine::HitTestQuad(const CVector3<double> *p0, const CVector3<double> *p1,
    const CVector3<double> *p2, const CVector3<double> *p3, int x, int y) const
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The panel's height is taken off, so a viewport 800 high with a panel of 100 projects into
    // 700.
    viewport[3] -= GLint(GlobalPanelHeight());
    const CVector3<double> *points[4] = {p0, p1, p2, p3};
    double minX = 1000000, maxX = -1000000, minY = 1000000, maxY = -1000000;
    for (const CVector3<double> *p : points) {
        double wx = 0, wy = 0, wz = 0;
        gluProject(p->x, p->y, p->z, mModelViewMatrix, mProjectionMatrix, viewport, &wx, &wy, &wz);
        minX = std::min(minX, wx);
        maxX = std::max(maxX, wx);
        minY = std::min(minY, wy);
        maxY = std::max(maxY, wy);
    }
    return minX <= x && x <= maxX && minY <= y && y <= maxY;
}

bool CG3D_Engine::HitTestQuadArray(const CVector3<double> points[4], int x, int y) const
{
    return HitTestQuad(&points[0], &points[1], &points[2], &points[3], x, y);
}

// Gives the drag direction in degrees, from -90 up to 270: dx = 20, dy = 0 gives 90, and dx = -20,
// dy = 0 gives -90. Drags of 10 pixels or less return false and leave *angle alone.
bool GetDragAngle(int x0, int y0, int x1, int y1, float *angle)
{
    const double dx = x0 - x1, dy = y0 - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 10))
        return false;
    // Straight up is the half turn: a 0 there would swing the rotate knob's globe half round
    // whenever a drag crosses the vertical above its centre.
    if (dx == 0)
        *angle = dy < 0 ? 180.0f : 0.0f;
    else
        *angle = float(90 - double(std::atan2(float(dy), float(dx))) * kDegreesPerRadian);
    return true;
}

bool CG3D_Engine::IsAboveCameraHeight(double metres) const
{
    return metres > mHeightKm * 1000;
}

// Both planes shrink by 1.8 per level, which keeps their ratio near 2000. Level 2 gives about
// 0.0154 and 30.9; level 0 or below keeps the starting values.
void CG3D_Engine::SetClipPlanesForLevel(int level)
{
    mNearPlane = 0.05f;
    mFarPlane = 100.0f;
    for (int i = 0; i < level; ++i) {
        mNearPlane = float(double(mNearPlane) / 1.8);
        mFarPlane = float(double(mFarPlane) / 1.8);
    }
}

// The values are taken unchecked; gluPerspective needs the near plane above 0.
void CG3D_Engine::SetClipPlanes(float nearPlane, float farPlane)
{
    mNearPlane = nearPlane;
    mFarPlane = farPlane;
}
