// The camera moves: flights along the flypath, the fly-to animation, zoom and going to a
// place.
#include "engine/CG3D_Engine.h"

#include "scenes/CGL_ToolDraw.h"
#include "scenes/CSpline.h"
#include "util/GlobeUnits.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <numeric>

namespace {

const double kMaxHeightKm = 12800;
const size_t kHeadingQueueLength = 256;

// The one spline of the flight, made by the first InitFlyPath.
std::unique_ptr<CSpline> StaticSpline;
// Recent movement directions, averaged into the heading.
std::deque<std::pair<double, double>> gFlyHeadingQueue;

const float kSpeedTable[] = {15.18f, 10.125f, 6.75f, 4.5f, 3.0f, 2.0f, 1.6f, 1.32f, 1.1f, 0.92f};

double wrapAngle(double a)
{
    a = std::fmod(a, 360.0);
    if (a > 180)
        a -= 360;
    else if (a < -180)
        a += 360;
    return a;
}

// Steps of a flight over the spline length from the camera height; a height of 0 (never set)
// counts as the lowest the camera goes rather than dividing by it.
int flightSteps(double total, double heightKm, float factor)
{
    const double h = heightKm > 0 ? heightKm : 0.5;
    return int(std::trunc(std::trunc(total * 50000 / h) * double(factor)));
}

} // namespace

// Fly-to -------------------------------------------------------------------------------------

void CG3D_FlyTo::Start(double lat0, double lon0, double lon1, double lat1, double h0, double h1)
{
    const double dLat = wrapAngle(lat0 - lat1);
    const double dLon = wrapAngle(lon0 - lon1);
    const double d = std::sqrt(dLat * dLat + dLon * dLon);
    mSteps = std::min(std::max(int(std::floor(20 * d)), 100), 200);
    mLatStep = dLat / mSteps;
    mLonStep = dLon / mSteps;
    mHeightStep = (h1 - h0) / mSteps;
    mLatitude = lat0;
    mLongitude = lon0;
    mBaseHeight = h0;
    mHeight = h0;
    mArcHeight = std::min(100 * d, kMaxHeightKm);
    mCount = 0;
}

int CG3D_FlyTo::Step()
{
    if (mCount >= mSteps) {
        mSteps = -1;
        return 0;
    }
    mLatitude -= mLatStep;
    mLongitude -= mLonStep;
    mBaseHeight += mHeightStep;
    mHeight = std::sin(double(mCount + 1) / mSteps * M_PI) * mArcHeight + mBaseHeight;
    ++mCount;
    return mCount == mSteps ? 2 : 1;
}

void CG3D_Engine::StartFly(double lon, double lat, double heightKm)
{
    mFlyTarget.mPending = true;
    mFlyTarget.mLon = lon;
    mFlyTarget.mLat = lat;
    mFlyTarget.mHeightKm = heightKm;
    mFlyTo.Start(-mLatAngle, -mLonAngle - 90, lon, lat, mHeightKm, heightKm);
}

void CG3D_Engine::StartFlyToRegion(double lonA, double lonB, double latA, double latB)
{
    StartFly((lonA + lonB) / 2, (latA + latB) / 2,
        std::min(std::fabs(lonB - lonA) / 360.0 * 50000.0, kMaxHeightKm));
}

int CG3D_Engine::FlyStep()
{
    if (GetEngineFlag(EG3D_FLAG_RELIEFCHANGED))
        return 0;
    const int r = mFlyTo.Step();
    if (r == 1 || r == 2) {
        mFlyTarget.mPending = r == 1;
        GotoLongLat(mFlyTo.mLongitude, mFlyTo.mLatitude);
        SetHeightKm(mFlyTo.mHeight);
        SetEngineFlag(EG3D_FLAG_REDRAW, true);
        UpdateLevel();
    }
    return r;
}

// Flight along the flypath -------------------------------------------------------------------

bool CG3D_Engine::InitFlyPath()
{
    if (StaticSpline)
        StaticSpline->Clear();
    else
        StaticSpline = std::make_unique<CSpline>();
    if (!mFlypathEdit || !mFlypathEdit->BuildSpline(*StaticSpline, mFlyEndless))
        return false;
    if (StaticSpline->mPoints.empty())
        return false;
    StaticSpline->Prepare();
    const double total = StaticSpline->GetTotalLength();
    mPathsStep = 0;
    mPathsRounds = 0;
    mPathsSteps = flightSteps(total, mHeightKm, mFlySpeedFactor);
    mFlypathEdit->mHideLines = true;
    gFlyHeadingQueue.clear();
    return true;
}

bool CG3D_Engine::FlyAlongPath()
{
    bool moving = false;
    if (mPathsStep < mPathsSteps && StaticSpline) {
        double c[3] = {0, 0, 0}, d[3] = {0, 0, 0};
        if (!StaticSpline->GetPointAt(double(mPathsStep) / mPathsSteps, &c[0], &c[1], &c[2]))
            c[0] = c[1] = c[2] = 0;
        if (!StaticSpline->GetPointAt(double(mPathsStep) / (mPathsSteps + 1), &d[0], &d[1], &d[2]))
            d[0] = d[1] = d[2] = 0;
        gFlyHeadingQueue.push_back({d[0] - c[0], d[1] - c[1]});
        if (gFlyHeadingQueue.size() > kHeadingQueueLength)
            gFlyHeadingQueue.pop_front();
        double sx = 0, sy = 0;
        for (const auto &p : gFlyHeadingQueue) {
            sx += p.first;
            sy += p.second;
        }
        const double n = double(gFlyHeadingQueue.size());
        mHeading = std::atan2(sy / n, sx / n) * kDegreesPerRadian + 90;
        ++mPathsStep;
        if (mFlyEndless && mPathsStep >= mPathsSteps) {
            ++mPathsRounds;
            mPathsStep = 0;
        }
        mLonAngle = -c[0] - 90;
        mLatAngle = -c[1];
        mTiltPivot = c[2];
        moving = true;
    }
    CalcCenterPosition(nullptr);
    if (mRedrawCount == 0)
        mRedrawCount = 100;
    return moving;
}

void CG3D_Engine::SetFlySpeedIndex(int index)
{
    mFlySpeedIndex = index;
    mFlySpeedFactor = (index >= 0 && index < int(sizeof kSpeedTable / sizeof *kSpeedTable))
        ? kSpeedTable[index]
        : 0.76f;
}

void CG3D_Engine::ChangeSpeed(int index)
{
    const bool flying = StaticSpline && StaticSpline->mPoints.size() >= 2
        && StaticSpline->GetTotalLength() > 0 && mPathsStep > 0;
    if (!flying) {
        SetFlySpeedIndex(index);
        mPathsStep = 0;
        return;
    }
    const float old = mFlySpeedFactor;
    SetFlySpeedIndex(index);
    mPathsSteps = flightSteps(StaticSpline->GetTotalLength(), mHeightKm, mFlySpeedFactor);
    mPathsStep = int(std::floor(mPathsStep * double(mFlySpeedFactor) / double(old)));
}

void CG3D_Engine::ResetFlypathEdit()
{
    if (mFlypathEdit)
        mFlypathEdit->mHideLines = false;
}

void CG3D_Engine::SetShowFlypathLine(bool on)
{
    mShowFlypathLine = on;
    SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

// Camera -------------------------------------------------------------------------------------

bool CG3D_Engine::Zoom(double factor)
{
    mHeightKm *= factor;
    const double m = GetMinHeight();
    mMinHeightKm = float(m);
    bool clamped = false;
    if (mHeightKm > kMaxHeightKm) {
        mHeightKm = kMaxHeightKm;
        clamped = true;
    } else if (mHeightKm < m) {
        mHeightKm = m;
        clamped = true;
    }
    mRedrawCount = 30;
    UpdateLevel();
    mViewOffset[2] = mHeightKm / 255.12 + 25 + mCamera.mEye.z;
    return clamped;
}

void CG3D_Engine::ZoomStep(float direction)
{
    const double m = GetMinHeight();
    mMinHeightKm = float(m);
    if (direction < 0 && m > mHeightKm)
        return;
    const double old = mHeightKm;
    if (direction < 0) {
        mHeightKm /= 1.0905077326652577;
        ClampMinHeight();
    } else if (direction > 0) {
        mHeightKm = std::min(mHeightKm * 1.189207115002721, kMaxHeightKm);
    }
    if (old > 0 && direction != 0)
        mStringList.SetScale(mHeightKm / old);
    mZoomStepped = true;
    mViewOffset[2] = mHeightKm / 255.12 + 25 + mCamera.mEye.z;
    UpdateLevel();
}

void CG3D_Engine::ClampMinHeight()
{
    double floor = 0;
    if (mLandscape == ELANDSCAPE_PHYSICAL)
        floor = 5;
    else if (mLandscape == ELANDSCAPE_SATELLITE)
        floor = 0.5;
    else
        return;
    if (mHeightKm < floor)
        SetHeightKm(floor);
}

void CG3D_Engine::UpdateEyeDistance()
{
    mViewOffset[2] = (GetGroundHeightKm() + mHeightKm) / 255.12 + 25 + mCamera.mEye.z;
    UpdateLevel();
}

void CG3D_Engine::ViewChanged()
{
    mRedrawCount = 30;
    CalcCenterPosition(nullptr);
    UpdateLevel();
    SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CG3D_Engine::GotoLongLat(double lon, double lat)
{
    if (!std::isfinite(lon) || !std::isfinite(lat))
        return;
    foldAngle(lon, 180);
    foldAngle(lat, 90);
    mLonAngle = -lon - 90;
    mLatAngle = -lat;
    CalcCenterPosition(nullptr);
    GetMinHeight();
    ViewChanged();
}

void CG3D_Engine::GotoView(double lon, double lat, double heightKm, double heading, double tilt)
{
    GotoLongLat(lon, lat);
    SetHeightKm(heightKm);
    mHeading = heading;
    mTilt = tilt;
    UpdateLevel();
}
