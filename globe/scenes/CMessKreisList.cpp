/*
 * Keeps a chain of measuring circles in which each added point closes the open circle and starts
 * the next, so the last one holds just its start point. Drawing walks the chain and rebuilds the
 * totals on the way, so GetTotals reports the last DrawAll, not points added since.
 */
#include "scenes/CMessKreisList.h"

#include "engine/CG3D_Engine.h"
#include "gl/CGL_Object.h"
#include "gl/CMessKreis.h"
#include "util/GlobalValues.h"

#include <GL/gl.h>

namespace {
const int kFlagMeasuredArc = 35;
const int kFlagWholeCircle = 37;
const int kArcSegments = 64;
} // namespace

void SMeasureMarker::Draw(const CGL_Object &object) const
{
    // These calls reach the object in reverse order: it is halved, turned about its own origin,
    // then moved, so the window position is neither scaled nor turned.
    glPushMatrix();
    glTranslated(mWindowX, mWindowY, 0);
    glRotatef(45, 0, 0, 1);
    glScalef(0.5f, 0.5f, 0);
    object.Draw();
    glPopMatrix();
}

CMessKreisList::CMessKreisList() = default;

CMessKreisList::~CMessKreisList() = default;

void CMessKreisList::AddPoint(double lon, double lat, double heightMetres)
{
    if (mCurrent)
        mCurrent->AddPoint(lon, lat, heightMetres);
    // Also runs for the very first point, when there is no circle to close.
    NewCircle()->AddPoint(lon, lat, heightMetres);
}

CMessKreis *CMessKreisList::NewCircle()
{
    auto circle = std::make_unique<CMessKreis>();
    circle->mRadiusX = mRadiusX;
    circle->mRadiusY = mRadiusY;
    circle->mStartAngle = 0;
    circle->mEndAngle = 360;
    circle->mSegments = kArcSegments;
    // Taken before the move, which leaves circle null.
    mCurrent = circle.get();
    mCircles.push_back(std::move(circle));
    return mCurrent;
}

void CMessKreisList::Clear()
{
    mCircles.clear();
    mCurrent = nullptr;
    mTotal = 0;
    mLoxodromeTotal = 0;
}

void CMessKreisList::DrawAll(const CG3D_Engine &engine)
{
    DrawAll(engine.GetEngineFlag(kFlagMeasuredArc), engine.GetEngineFlag(kFlagWholeCircle));
}

void CMessKreisList::DrawAll(bool drawArc, bool drawWholeCircle)
{
    if (mCircles.empty())
        return;
    glPointSize(4);
    glLineWidth(2 * GlobalDevicePixelRatio());
    glDisable(GL_DEPTH_TEST);
    // Reset on each draw, or the sums would grow with every frame.
    mTotal = mLoxodromeTotal = mLastSegment = 0;
    for (const auto &circle : mCircles) {
        circle->Draw(drawArc, drawWholeCircle);
        mTotal += circle->mDistanceKm;
        // Skips the open circle at the end, so the last completed segment stays.
        if (circle->mPointCount == 2)
            mLastSegment = circle->mDistanceKm;
    }
    glPointSize(1);
}

void CMessKreisList::GetTotals(double &total, double &loxodrome, double &lastSegment) const
{
    total = mTotal;
    loxodrome = mLoxodromeTotal;
    lastSegment = mLastSegment;
}
