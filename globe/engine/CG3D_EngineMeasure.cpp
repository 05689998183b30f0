// Measuring points with their screen markers, and the relief exaggeration.
#include <GL/glew.h>

#include "engine/CG3D_Engine.h"
#include "engine/COsmApi.h"

#include "gl/CGL_Object.h"
#include "util/GlobalValues.h"
#include "util/GlobeUnits.h"
#include "util/GreatCircle.h"

#include <GL/glu.h>
#include <cmath>

namespace {

const double kMarkerRangeKm = 6000.0;

} // namespace

void CG3D_Engine::AddMeasurePoint(double lon, double lat, double height)
{
    mMeasureCircles.AddPoint(lon, lat, height);
    SMeasureMarker marker;
    marker.mLon = lon;
    marker.mLat = lat;
    // Converted to globe units here, because ProjectMeasurePoint adds it straight to the radius.
    marker.mHeight = GetScaledRadialHeight(height);
    mMeasurePoints.push_back(marker);
}

void CG3D_Engine::GetMeasureTotals(double *a, double *b, double *c) const
{
    double total = 0, loxodrome = 0, last = 0;
    mMeasureCircles.GetTotals(total, loxodrome, last);
    *a = total;
    *b = loxodrome;
    *c = last;
}

int CG3D_Engine::GetMeasureCircleCount() const
{
    return mMeasureCircles.GetCount();
}

void CG3D_Engine::ClearMeasureCircles()
{
    mMeasureCircles.Clear();
}

// Turns metres into exaggerated globe units. One metre is added before scaling: height 100 at
// scale 2 counts as 202 metres.
double CG3D_Engine::GetScaledRadialHeight(double height) const
{
    return (height + 1) * mProfileScale / kMetresPerGlobeUnit;
}

// Works out the window position from the matrices and viewport the engine holds, so these have to
// belong to the view being drawn. On failure the point keeps its former window position.
bool CG3D_Engine::ProjectMeasurePoint(SMeasureMarker &point) const
{
    const double r = point.mHeight + 25.0;
    // These angles set the direction of the axes: longitude 0, latitude 0 lies at x = -r, and
    // longitude 90 on the equator at z = +r.
    const double lat = (180.0 - point.mLat) / kDegreesPerRadian;
    const double lon = (360.0 - point.mLon) / kDegreesPerRadian;
    const double x = r * std::cos(lat) * std::cos(lon);
    const double y = r * std::sin(lat);
    const double z = r * std::cos(lat) * std::sin(lon);
    double wx = 0, wy = 0, wz = 0;
    if (gluProject(x, y, z, mModelViewMatrix, mProjectionMatrix, mViewport, &wx, &wy, &wz)
        != GL_TRUE)
        return false;
    point.mWindowX = wx;
    point.mWindowY = wy;
    point.mWindowZ = wz;
    return true;
}

void CG3D_Engine::DrawMeasureMarkers()
{
    if (mMeasurePoints.empty())
        return;
    glLineWidth(GlobalDevicePixelRatio());
    glColor4f(0, 0, 1, 1);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    for (SMeasureMarker &point : mMeasurePoints) {
        // Projection does not tell whether the globe hides a point, so points 6000 km or more from
        // the front position are left out by distance.
        if (GreatCircleDistanceKm(point.mLon, point.mLat, mFrontLong, mFrontLati) >= kMarkerRangeKm)
            continue;
        // A point that does not project has no window position to mark.
        if (ProjectMeasurePoint(point) && mCross)
            point.Draw(*mCross);
    }
    glColor4f(1, 1, 1, 1);
    glLineWidth(1);
}

void CG3D_Engine::SetProfileScale(float scale)
{
    if (mOsmApi)
        mOsmApi->SetProfileScale(scale, GetEngineFlag(EG3D_FLAG_PROFILESHOW));
    SetEngineFlag(EG3D_FLAG_TILEUPDATE, true);
    // The drawing tool's filled areas are rebuilt on the next frame, where the GL context is
    // current.
    if (scale != mProfileScale)
        mRetessellatePending = true;
    // Assigned only after the comparison above, which needs the old scale to notice a change.
    mProfileScale = scale;
    SetRedrawCount(10);
}
