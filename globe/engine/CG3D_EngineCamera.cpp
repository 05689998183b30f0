/*
 * Turns the camera state into OpenGL matrices, clip planes, lights and fog, and holds the steps
 * that change that state: moving over the globe, spinning, tilting, turning and setting the
 * height. Movement alters latitude, longitude, heading and tilt; SetupModelView later reads them
 * and saves the matrix at three stages, the first of which EnableClipPlane loads again.
 * GetMinHeight sets the floor that SetHeightKm applies, and UpdateLevel turns the height above
 * ground into the detail level, which also scales the spin. Ground height, spin and the saved
 * camera are file-wide, so engine objects would share them.
 */
#include <GL/glew.h>

#include "engine/CG3D_Engine.h"

#include "engine/COsmApi.h"
#include "gl/GLPrimitives.h"

#include "util/GlobalValues.h"
#include "util/GlobeUnits.h"

#include <GL/glu.h>

#include <cmath>
#include <cstring>

namespace {

// Terrain height under the camera as last reported by the server (km).
double gGroundHeightKm = 0;

// Spin of the camera about its x axis: speed in degrees per step and a pause in steps.
float gSpinSpeed = 0;
int gSpinPause = 0;

const double kSpinDivisor[16] = {2000, 4000, 8000, 16000, 32000, 64000, 128000, 192000, 256000,
    512000, 1024000, 2048000, 4096000, 8196000, 16384000, 32768000};

// Camera heights (km above the ground) at which the next detail level begins.
const double kLevelThreshold[14]
    = {6400, 3072, 1536, 768, 384, 192, 92, 48, 24, 12, 6, 3, 1.5, 0.75};

// One saved camera; restoring before any save gives an all-zero camera.
CGL_Camera &savedView()
{
    static CGL_Camera slot = [] {
        CGL_Camera c;
        std::memset(c.mMatrix.m, 0, sizeof c.mMatrix.m);
        c.mEye.Clear();
        c.mCentre.Clear();
        c.mUp.Clear();
        return c;
    }();
    return slot;
}

void wrapLongitude(double &angle)
{
    foldAngle(angle, 180);
}

} // namespace

// View set-up ------------------------------------------------------------------------------

void CG3D_Engine::InitLighting()
{
    glClearColor(0, 0, 1, 1);
    glShadeModel(GL_SMOOTH);
    // Black specular material cancels the white specular light set below, so neither it nor the
    // shininess shows until some material sets another colour.
    const float specular[4] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 30);
    // The fourth component 0 makes this a direction, not a place. SetupModelView gives LIGHT0
    // another direction, while mLightPosition keeps this one.
    const float position[4] = {-10000, 0, 0, 0};
    mLightPosition[0] = position[0];
    mLightPosition[1] = position[1];
    mLightPosition[2] = position[2];
    const float white[4] = {1, 1, 1, 1};
    const float ambient[4] = {0.2f, 0.2f, 0.2f, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glEnable(GL_NORMALIZE);
    // This scene-wide ambient adds to the ambient of LIGHT0, so unlit sides get 0.2 + 0.2 = 0.4 of
    // the material's ambient colour.
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
}

// Works on the current matrix mode, which must be GL_MODELVIEW, as SetupPerspective leaves it. GL
// applies the last call first: a point is turned by longitude, latitude and heading, then by the
// camera matrix, and only then tilted and moved.
void CG3D_Engine::SetupModelView()
{
    glLoadIdentity();
    glEnable(GL_LIGHTING);
    mCamera.LookAt();
    glTranslated(mViewOffset[0], mViewOffset[1], mViewOffset[2]);
    glGetDoublev(GL_MODELVIEW_MATRIX, mViewMatrix);
    // Shifting by -d, turning and shifting back by d tilts about the point at z = -d instead of
    // the origin; with mTiltPivot 5 the pivot lies at -30.
    const double d = 25 + mTiltPivot;
    glTranslated(0, 0, -d);
    glRotated(mTilt, 1, 0, 0);
    const float light[4] = {100, 42, -250, 0};
    // GL transforms the light by the matrix current at this call. Set here, the light tilts with
    // the view but does not turn with the globe's heading, latitude or longitude.
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glTranslated(0, 0, d);
    glGetDoublev(GL_MODELVIEW_MATRIX, mTiltMatrix);
    glMultMatrixd(mCamera.mMatrix.m);
    glGetDoublev(GL_MODELVIEW_MATRIX, mCameraViewMatrix);
    glRotated(mHeading, 0, 0, 1);
    glRotated(mLatAngle, 1, 0, 0);
    glRotated(mLonAngle, 0, 1, 0);
}

// GL returns whatever is loaded at the moment of the call, so this belongs after SetupModelView
// and before anything else changes the matrices.
void CG3D_Engine::ReadGlMatrices()
{
    glGetDoublev(GL_MODELVIEW_MATRIX, mModelViewMatrix);
    glGetDoublev(GL_PROJECTION_MATRIX, mProjectionMatrix);
    glGetIntegerv(GL_VIEWPORT, mViewport);
}

void CG3D_Engine::SetupPerspective()
{
    glViewport(0, 0, GLsizei(GlobalWindowWidth()), GLsizei(GlobalViewHeight()));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, GlobalViewAspect(), mNearPlane, mFarPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void CG3D_Engine::SetupOrtho2D()
{
    GLSetupWindowOrtho();
}

// Pairs with PopPerspective. GL guarantees a projection stack only two deep, so calls should not
// be nested.
void CG3D_Engine::PushPerspective(float nearPlane, float farPlane)
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    GLLoadViewPerspective(nearPlane, farPlane);
}

void CG3D_Engine::PopPerspective()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// GL fixes the plane in eye space with the matrix current at glClipPlane. Loading mViewMatrix for
// that moment ties the plane to the untilted view, and the later glPopMatrix does not move it.
void CG3D_Engine::EnableClipPlane(bool enable, bool shift)
{
    if (!enable) {
        glDisable(GL_CLIP_PLANE0);
        return;
    }
    glPushMatrix();
    glLoadMatrixd(mViewMatrix);
    if (shift)
        glTranslated(0, 0, mLevel == 0 ? -12 : -15);
    // Keeps points with -z >= 0. Unshifted that is z <= 0 in the mViewMatrix frame; with the shift
    // it is z <= -12 at level 0 and z <= -15 at other levels.
    const double equation[4] = {0, 0, -1, 0};
    glClipPlane(GL_CLIP_PLANE0, equation);
    glEnable(GL_CLIP_PLANE0);
    glPopMatrix();
}

// Takes effect at once and, through SetupPerspective, resets the model view to identity, so
// SetupModelView has to come after it.
void CG3D_Engine::SetNearFar(float nearPlane, float farPlane)
{
    mNearPlane = nearPlane;
    mFarPlane = farPlane;
    SetupPerspective();
}

void CG3D_Engine::RotateBySegmentWidth(const CSegment &segment)
{
    if (segment.level >= 0 && size_t(segment.level) < mSegmentDegrees.size())
        glRotated(mSegmentDegrees[size_t(segment.level)], 0, 1, 0);
}

void CG3D_Engine::SetFogByHeight()
{
    const double h = mHeightKm;
    // Written as a negation so that a height that is no number also switches the fog off.
    if (!(h < 500)) {
        glDisable(GL_FOG);
        return;
    }
    if (!(mTilt > 0))
        return;
    // Start and end count only in linear fog mode, density only in the exponential modes; the mode
    // is not chosen here. At 250 km d is 0.5, giving start 0.0025 and end 0.025.
    const float d = float(h / 500);
    const float start = 0.01f * d * d;
    const float end = 0.1f * d * d;
    // Full strength up to 200 km, then falling to 0 at 500 km, so the density has faded out where
    // the fog is switched off. At 250 km f is about 0.83.
    const float f = h > 200 ? float(1 - (h - 200) / 300) : 1.0f;
    const float density = float(mTilt / 70) * 0.5f * f;
    glEnable(GL_FOG);
    glFogf(GL_FOG_START, start);
    glFogf(GL_FOG_DENSITY, density);
    glFogf(GL_FOG_END, end);
    const float colour[4] = {125 / 255.0f, 170 / 255.0f, 209 / 255.0f, 1.0f};
    glFogfv(GL_FOG_COLOR, colour);
}

void MakeRowStencilMask()
{
    CG3D_Engine::SetupOrtho2D();
    glDrawBuffer(GL_BACK);
    glEnable(GL_STENCIL_TEST);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    // Together with GL_ALWAYS and reference 1 this writes a 1 wherever a line is drawn, whatever
    // the stencil held before.
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    glDisable(GL_DEPTH_TEST);
    glStencilFunc(GL_ALWAYS, 1, 0xFFFFFFFF);
    glLineWidth(1);
    glColor4f(1, 1, 1, 0);
    glDisable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_FASTEST);
    glDisable(GL_BLEND);
    const float width = GlobalWindowWidth();
    const float height = GlobalWindowHeight();
    glBegin(GL_LINES);
    // Marks rows 1, 3, 5 and so on. The added half puts each line through the middle of its pixel
    // row instead of on the border between two rows.
    for (int y = 1; float(y) < height; y += 2) {
        glVertex2f(0, float(y) + 0.5f);
        glVertex2f(width, float(y) + 0.5f);
    }
    glEnd();
    // Leaves the test set up to pass only marked rows and never alter the mask. Users need only
    // enable GL_STENCIL_TEST; depth test and blending stay off on return.
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilFunc(GL_EQUAL, 1, 1);
    glFlush();
    glDisable(GL_STENCIL_TEST);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
}

bool WindowToViewport(int x, int y, int *vx, int *vy)
{
    // Window y runs down from the top, GL y up from the bottom. With ratio 2 and a window height
    // of 1200, the point (10, 100) becomes (20, 1000).
    const float s = GlobalDevicePixelRatio();
    *vx = int(float(x) * s);
    *vy = int(GlobalWindowHeight() - float(y) * s);
    return true;
}

// View movement ----------------------------------------------------------------------------

void CG3D_Engine::MoveView(double dx, double dy, double dHeading, bool keepLatitude)
{
    const double c = std::cos(mLatAngle * kRadiansPerDegree);
    const double ch = std::cos(mHeading * kRadiansPerDegree);
    const double sh = std::sin(mHeading * kRadiansPerDegree);
    // Meridians close up towards the poles, so the sideways step is divided by the cosine of the
    // latitude: a dx of 1 gives 0.5 degrees at the equator and 1 degree at latitude 60.
    const double ex = dx * 0.5 / c;
    const double ey = dy * 0.5;
    // Turns the step by the heading, so that it follows the screen. At heading 90 a sideways step
    // becomes pure latitude and an upward step becomes negative longitude.
    const double latStep = ey * ch + sh * ex;
    // Taken before the step, because the stop at the pole below applies only to a step that began
    // within -90 .. 90.
    const bool onTheGlobe = std::abs(mLatAngle) <= 90;
    if (!keepLatitude)
        mLatAngle += latStep;
    const double lonStep = ch * ex - sh * ey;
    mLonAngle += lonStep;
    wrapLongitude(mLonAngle);
    // A step past a pole stops at it: folded by half turns it would land near the other pole.
    if (onTheGlobe && std::abs(mLatAngle) > 90)
        mLatAngle = mLatAngle > 0 ? 90 : -90;
    foldAngle(mLatAngle, 90);
    mLastLatStep = latStep;
    mLastLonStep = lonStep;
    // The limit of 85 also keeps the cosine that divides dx well above zero on the next move.
    if (mLatAngle > 85)
        mLatAngle = 85;
    if (mLatAngle < -85)
        mLatAngle = -85;
    CalcCenterPosition(nullptr);
    mHeading += dHeading;
    // Called for its side effects on mMinHeightKm and mInDetailRegion; the returned height is
    // dropped.
    GetMinHeight();
}

void CG3D_Engine::MoveLongitude(double dx)
{
    mLonAngle += dx * 0.5 / std::cos(mLatAngle * kRadiansPerDegree);
    wrapLongitude(mLonAngle);
    CalcCenterPosition(nullptr);
    GetMinHeight();
}

void CG3D_Engine::ClampTilt()
{
    if (mTilt < 0)
        mTilt = 0;
    if (mTilt > 80)
        mTilt = 80;
}

// With neither direction given the camera keeps turning at the present speed; with both, the
// negative one wins. Returns the redraw count from before the call, so 0 tells the caller that
// this step started the redraws.
int CG3D_Engine::SpinStep(bool towardsNegative, bool towardsPositive)
{
    const int level = mLevel < 0 ? 0 : (mLevel > 15 ? 15 : mLevel);
    const double t = kSpinDivisor[level];
    if (towardsNegative) {
        gSpinSpeed = float(gSpinSpeed - 10 / t);
    } else if (towardsPositive) {
        if (gSpinSpeed < 0) {
            gSpinSpeed = float(gSpinSpeed + 20 / t);
            if (gSpinSpeed > 0)
                gSpinSpeed = 0;
            // Renewed on each braking step, so after the speed reaches 0 another 30 positive steps
            // pass before the spin begins in the other direction.
            gSpinPause = 30;
        } else if (gSpinPause > 0) {
            --gSpinPause;
        } else {
            gSpinSpeed = float(gSpinSpeed + 10 / t);
        }
    }
    mCamera.mMatrix.PreRotateX(double(gSpinSpeed));
    const int before = mRedrawCount;
    if (mRedrawCount == 0)
        mRedrawCount = 100;
    return before;
}

void CG3D_Engine::TurnByMouse(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    if (dy != 0) {
        // The conversion to radians is undone in the next line, so 10 pixels tilt by one degree.
        // The tilt is not limited here; ClampTilt does that.
        const float amount = float(float(dy) / 10.0f / kDegreesPerRadian);
        mTilt = mTilt - double(amount) * kDegreesPerRadian;
    }
    mCamera.mMatrix.PreRotateZ(double(dx) / -7.5);
}

void CG3D_Engine::NormalizeHeading()
{
    // A heading from a scene or replay file may lie any number of turns away, or be no
    // number at all; one step by whole turns gives what adding or taking 360 one turn at a
    // time gives, where that loop would never end.
    if (!std::isfinite(mHeading))
        mHeading = 0;
    if (mHeading < 0) {
        mHeading = std::fmod(mHeading, 360.0) + 360.0;
        // Negative whole turns end at 0, positive ones at 360: -720 gives 0, 720 gives 360, and
        // -90 gives 270.
        if (mHeading >= 360)
            mHeading -= 360;
    } else if (mHeading > 360) {
        mHeading = std::fmod(mHeading, 360.0);
        if (mHeading == 0)
            mHeading = 360;
    }
    if (!mStringList.mInitialized)
        return;
    const bool upsideDown = mHeading > 90 && mHeading < 270;
    // Only a change of side reaches the labels, so the visibility check is not repeated for every
    // small turn.
    if (upsideDown != mStringList.GetFlipped()) {
        mStringList.SetFlipped(upsideDown);
        mStringList.CheckVisible(mVisibleSegmentSet, GetLabelEngine());
    }
}

// There is one slot: a second push overwrites the first, and a pop leaves it filled. Height, tilt,
// heading, latitude and longitude are not saved.
void CG3D_Engine::PushViewState()
{
    CGL_Camera &slot = savedView();
    std::memcpy(slot.mMatrix.m, mCamera.mMatrix.m, sizeof slot.mMatrix.m);
    slot.mEye = mCamera.mEye;
    slot.mCentre = mCamera.mCentre;
    slot.mUp = mCamera.mUp;
}

void CG3D_Engine::PopViewState()
{
    const CGL_Camera &slot = savedView();
    std::memcpy(mCamera.mMatrix.m, slot.mMatrix.m, sizeof slot.mMatrix.m);
    mCamera.mEye = slot.mEye;
    mCamera.mCentre = slot.mCentre;
    mCamera.mUp = slot.mUp;
}

// Moves the eye alone, which also changes the viewing direction; the same step given to MoveTarget
// makes it a pure shift.
void CG3D_Engine::MoveEye(double dx, double dy, double dz)
{
    mCamera.mEye = mCamera.mEye + CVector3<double>(dx, dy, dz);
}

void CG3D_Engine::MoveTarget(double dx, double dy, double dz)
{
    mCamera.mCentre = mCamera.mCentre + CVector3<double>(dx, dy, dz);
}

// Heights and bookkeeping ------------------------------------------------------------------

double CG3D_Engine::GetMinHeight()
{
    if (GetEngineFlag(EG3D_FLAG_NIGHTGLOBE)) {
        mMinHeightKm = 5000;
    } else {
        mInDetailRegion = SatelliteDetailHere();
        if (mLandscape == ELANDSCAPE_SATELLITE) {
            mMinHeightKm = 0.5f;
        } else {
            mMinHeightKm = 5;
        }
    }
    // The member holds the floor above ground, the result has the ground added: ground at 2 km
    // outside the satellite landscape gives 5 and 7.
    return gGroundHeightKm + double(mMinHeightKm);
}

bool CG3D_Engine::SatelliteDetailHere() const
{
    if (mLandscape != ELANDSCAPE_SATELLITE)
        return false;
    // The region is stored as least longitude, least latitude, greatest longitude, greatest
    // latitude, borders included.
    const bool inRegion = mDetailRegion[0] <= mFrontLong && mFrontLong <= mDetailRegion[2]
        && mDetailRegion[1] <= mFrontLati && mFrontLati <= mDetailRegion[3];
    return inRegion || GetEngineFlag(EG3D_FLAG_STREETMAP) || GetEngineFlag(EG3D_FLAG_MAPOVERLAY);
}

double CG3D_Engine::GetGroundHeightKm() const
{
    return gGroundHeightKm;
}

void CG3D_Engine::SetGroundHeightKm(double km)
{
    gGroundHeightKm = km;
}

void CG3D_Engine::UpdateViewOffset()
{
    mViewOffset[2] = mHeightKm / 255.12 - 35;
}

void CG3D_Engine::ApplyPendingViewOffset()
{
    if (!GetEngineFlag(EG3D_FLAG_VIEWMOVED))
        return;
    // Agrees with UpdateViewOffset when the eye's z is -60, since -60 + 25 = -35.
    mViewOffset[2] = mHeightKm / 255.12 + mCamera.mEye.z + 25;
    UpdateLevel();
    ClearEngineFlag(EG3D_FLAG_VIEWMOVED);
}

void CG3D_Engine::FillTiltRamp(std::map<float, float> *ramp) const
{
    struct SPair
    {
        float key, value;
    };
    static const SPair kLow[] = {{0, -0.899999f}, {3200, -0.899999f}, {6400, -0.33f}, {12800, 0}};
    static const SPair kMid[]
        = {{0, -1.03f}, {1600, -0.26f}, {3200, -0.55f}, {6400, -0.1f}, {12800, -0.1f}};
    static const SPair kHigh[] = {
        {0, -0.35f}, {800, -0.35f}, {1600, -0.26f}, {3200, -0.0400001f}, {6400, 0.26f}, {12800, 0}};
    static const SPair kSteep[]
        = {{0, 0.27f}, {800, 0.27f}, {1600, 0.34f}, {3200, 0.41f}, {6400, 0.5f}, {12800, 0}};
    // An insert leaves existing keys as they are, so the caller must pass an empty map to get the
    // ramp of the present tilt alone.
    auto insert = [ramp](const SPair *pairs, size_t n) {
        for (size_t i = 0; i < n; ++i)
            ramp->insert({pairs[i].key, pairs[i].value});
    };
    if (mTilt < 25)
        insert(kLow, sizeof kLow / sizeof *kLow);
    else if (mTilt < 45)
        insert(kMid, sizeof kMid / sizeof *kMid);
    else if (mTilt < 70)
        insert(kHigh, sizeof kHigh / sizeof *kHigh);
    else
        insert(kSteep, sizeof kSteep / sizeof *kSteep);
}

void CG3D_Engine::ProcessPendingUpdates()
{
    if (GetEngineFlag(EG3D_FLAG_LABELRESCALE)) {
        if (mStringList.mInitialized) {
            mStringList.SetScale(1.0);
            mStringList.CheckVisible(mVisibleSegmentSet, GetLabelEngine());
        }
        // Cleared even when the labels are not initialized, so the request is dropped rather than
        // kept for later.
        ClearEngineFlag(EG3D_FLAG_LABELRESCALE);
    }
    if (GetEngineFlag(EG3D_FLAG_TILEUPDATE)) {
        // A new tile server or relief scale: every tile patch is built anew.
        ResetOsmPatches();
        // The base tile kind, whether the landscape buttons, a scene or the start chose it.
        if (mOsmApi)
            mOsmApi->SetMode(mBaseTileKind);
        ClearOsmCacheDeque();
        ClearEngineFlag(EG3D_FLAG_TILEUPDATE);
    }
}

void CG3D_Engine::SetHeightKm(double km)
{
    const double old = mHeightKm;
    double h = km;
    if (h > 12800)
        h = 12800;
    else if (h < double(mMinHeightKm))
        h = double(mMinHeightKm);
    mHeightKm = h;
    // The labels get the ratio of the limited heights: asking for 20000 from 6400 stops at 12800
    // and scales by 2. A first call with no earlier height has nothing to divide by.
    if (old > 0)
        mStringList.SetScale(h / old);
    UpdateEyeDistance();
}

bool CG3D_Engine::UpdateLevel()
{
    const double d = mHeightKm - gGroundHeightKm;
    const int n = mLandscape == ELANDSCAPE_SATELLITE ? 14 : 7;
    int level = n;
    // The thresholds fall, so the first one below d decides: 500 km above ground passes 384 and
    // gives level 4. Outside the satellite landscape seven thresholds count, and 92 km or less
    // gives level 7.
    for (int i = 0; i < n; ++i)
        if (d > kLevelThreshold[i]) {
            level = i;
            break;
        }
    if (level > mMaxLevel)
        level = mMaxLevel;
    const bool changed = level != mLevel;
    mLevel = level;
    // Done even when the level is unchanged; the result compares levels after the cap by
    // mMaxLevel.
    SetClipPlanesForLevel(level);
    return changed;
}
