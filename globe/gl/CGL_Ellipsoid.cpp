/*
 * Builds ellipsoids from triangle strips, either whole or as a grid of patches that can each have
 * a texture. For a patch, PatchStart turns its grid position into start angles and steps, and
 * DrawPatch passes these to the strip routine for the chosen mode. The same patches can be drawn
 * textured, as bare positions for feedback and selection, or in a colour that identifies them. The
 * pick counter is shared by all ellipsoids and rises with each feedback marker, so markers stay
 * distinct across objects until SetPickCounter changes it.
 */
#include <GL/glew.h>

#include "gl/CGL_Ellipsoid.h"

#include "gl/GLPrimitives.h"
#include "util/CPixel.h"
#include "util/MessageBoxes.h"

#include <cmath>
#include <cstring>

namespace {
int gPickCounter = 0;
}

// The number that the next feedback marker will carry.
int PickCounter()
{
    return gPickCounter;
}

void SetPickCounter(int value)
{
    gPickCounter = value;
}

// Radius A applies to x and z, radius B to the y axis. Both colours get the same value and
// texturing is switched off.
void CGL_Ellipsoid::SetGeometry(
    int lonSteps, double radiusA, int latSteps, double radiusB, const float colour[4])
{
    mLonSteps = lonSteps;
    mLatSteps = latSteps;
    mRadiusA = radiusA;
    mRadiusB = radiusB;
    std::memcpy(mColour, colour, sizeof mColour);
    std::memcpy(mColour2, colour, sizeof mColour2);
    mTextured = false;
}

// Patch sizes derived from the old steps are not updated here; PatchStart works them out anew
// before each patch is drawn.
void CGL_Ellipsoid::SetSteps(int lonSteps, int latSteps)
{
    mLonSteps = lonSteps;
    mLatSteps = latSteps;
}

void CGL_Ellipsoid::SetRadius(double r)
{
    mRadiusA = mRadiusB = r;
}

// Draws one strip from pole to pole per longitude step. With 36 x 18 steps that is 36 strips, each
// 10 degrees wide and made of 19 vertex pairs. Both step counts must be above 0.
void CGL_Ellipsoid::EmitSurface(bool textured)
{
    const float dAlpha = float(2 * M_PI / mLonSteps);
    const float dTheta = float(M_PI / mLatSteps);
    glPushMatrix();
    // The half turn about x reverses y and z, so the first pair of each strip, at theta +90
    // degrees, ends up at the negative end of the y axis.
    glRotatef(180, 1, 0, 0);
    const CVector3<double> origin;
    float alpha = 0;
    for (int i = 0; i < mLonSteps; ++i, alpha += dAlpha) {
        glBegin(GL_TRIANGLE_STRIP);
        float theta = float(M_PI / 2);
        for (int j = 0; j <= mLatSteps; ++j, theta -= dTheta) {
            const double c = std::cos(double(theta));
            const CVector3<double> p0(mRadiusA * c * std::cos(double(alpha)),
                mRadiusB * std::sin(double(theta)), mRadiusA * c * std::sin(double(alpha)));
            // The same sum by which the loop advances alpha, so neighbouring strips share their
            // edge.
            const float a1 = alpha + dAlpha;
            const CVector3<double> p1(mRadiusA * c * std::cos(double(a1)),
                mRadiusB * std::sin(double(theta)), mRadiusA * c * std::sin(double(a1)));
            if (textured)
                glTexCoord2f(float(i) / float(mLonSteps), float(j) / float(mLatSteps));
            GLNormalVertex3d(origin, p0);
            // On the last strip i + 1 brings the coordinate to 1, where the texture closes against
            // the 0 of the first strip.
            if (textured)
                glTexCoord2f(float(i + 1) / float(mLonSteps), float(j) / float(mLatSteps));
            GLNormalVertex3d(origin, p1);
        }
        glEnd();
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glPopMatrix();
}

void CGL_Ellipsoid::MakeObject()
{
    if (mTextured)
        Bind();
    EmitSurface(true);
}

void CGL_Ellipsoid::MakeMaterialObject()
{
    glMaterialfv(GL_FRONT, GL_DIFFUSE, mColour);
    EmitSurface(false);
    // Material settings persist in GL; black keeps this colour from reaching later objects, but
    // the earlier material is not restored.
    const float black[4] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, black);
}

void CGL_EllipsoidPatched::MakeObject()
{
    // A message only, and the program goes on: nothing compiles a patched ellipsoid into a
    // list, so a call here is a slip to be seen, not a reason to end.
    ShowMessageBox("***** virtual  CGL_EllipsoidPatched::MakeObject not defined");
}

// A count of 0 gives 0 steps per patch instead of a division by zero. Remainders are dropped: 36
// steps on 10 patches give 3 each, so 6 steps, or 60 degrees, stay uncovered. Step counts should
// be multiples of the patch counts.
void CGL_EllipsoidPatched::SetPatches(int patchesX, int patchesY)
{
    mPatchesX = patchesX;
    mPatchesY = patchesY;
    mPsegS = patchesX ? mLonSteps / patchesX : 0;
    mPsegT = patchesY ? mLatSteps / patchesY : 0;
    // The cast comes before the product, so it cannot overflow int.
    mPatchCount = static_cast<long long>(patchesX) * patchesY;
}

// Keeps the pointer only: the handles must outlive the drawing and be ordered row by row, with
// patch (x, y) at y * patchesX + x.
void CGL_EllipsoidPatched::SetPatchTextures(const unsigned *handles, int patchesX, int patchesY)
{
    SetPatches(patchesX, patchesY);
    mHandles = handles;
    mBits = 24;
}

void CGL_EllipsoidPatched::CalcPatchSteps()
{
    mPsegS = mPatchesX ? mLonSteps / mPatchesX : 0;
    mPsegT = mPatchesY ? mLatSteps / mPatchesY : 0;
    // Rounded to float first, like the steps in PatchStart, so that these patch sizes match the
    // drawn ones.
    mPatchLon = double(float(2 * M_PI / mLonSteps)) * mPsegS;
    mPatchLat = double(float(M_PI / mLatSteps)) * mPsegT;
    if (mPatchesY)
        RotateMatrixY(*this, 180.0 / mPatchesY);
}

void CGL_EllipsoidPatched::ResetOrientation()
{
    // Starting from the identity makes the result independent of earlier turns; 5 patch rows give
    // a turn of 36 degrees.
    LoadIdentity();
    if (mPatchesY)
        RotateMatrixY(*this, 180.0 / mPatchesY);
}

// Also refreshes mPsegS and mPsegT, which DrawPatch reads afterwards. With 36 x 18 steps and 6 x 3
// patches, patch (2, 1) has 6 x 6 steps of 10 degrees and starts at longitude 360 - 120 = 240 and
// latitude offset -60, counted from the pole.
void CGL_EllipsoidPatched::PatchStart(
    int x, int y, double &lonStart, double &latStart, float &dLon, float &dLat)
{
    mPsegS = mPatchesX ? mLonSteps / mPatchesX : 0;
    mPsegT = mPatchesY ? mLatSteps / mPatchesY : 0;
    dLat = float(M_PI / mLatSteps);
    dLon = float(2 * M_PI / mLonSteps);
    latStart = -(double(dLat) * mPsegT * y);
    lonStart = 2 * M_PI - double(dLon) * mPsegS * x;
}

void CGL_EllipsoidPatched::DrawPatch(const int patch[2], int mode)
{
    double lonStart, latStart;
    float dLon, dLat;
    PatchStart(patch[0], patch[1], lonStart, latStart, dLon, dLat);
    mStartLon = lonStart;
    mStartLat = latStart;
    // Modes 0 and 2 share the textured strips and differ in the last argument; any other mode
    // draws positions only.
    if (mode == 0)
        DrawTexturedStrips(lonStart, latStart, dLon, dLat, mPsegS, mPsegT, 0);
    else if (mode == 2)
        DrawTexturedStrips(lonStart, latStart, dLon, dLat, mPsegS, mPsegT, 1);
    else
        DrawPositionStrips(lonStart, latStart, dLon, dLat, unsigned(mPsegS), unsigned(mPsegT));
}

// Works out the steps itself, so it does not depend on an earlier PatchStart. In a 36 x 18 grid
// with 6 x 3 patches, patch (2, 1) has its centre at longitude 240 + 30 = 270 and latitude -60 +
// 90 - 30 = 0: the point (0, 0, -A), apart from rounding.
CVector3<double> CGL_EllipsoidPatched::PatchCentre(int x, int y) const
{
    const int S = mPatchesX ? mLonSteps / mPatchesX : 0;
    const int T = mPatchesY ? mLatSteps / mPatchesY : 0;
    const double dLat = float(M_PI / mLatSteps), dLon = float(2 * M_PI / mLonSteps);
    const double latStart = -(dLat * T * y), lonStart = 2 * M_PI - dLon * S * x;
    const double a = lonStart + dLon * S / 2, t = latStart + M_PI / 2 - dLat * T / 2;
    return CVector3<double>(mRadiusA * std::cos(t) * std::cos(a), mRadiusB * std::sin(t),
        mRadiusA * std::cos(t) * std::sin(a));
}

void CGL_EllipsoidPatched::DrawWithoutTexture(int renderMode, const std::vector<CSegment> *segments)
{
    // In ordinary render mode nothing is drawn and the counter stays put.
    if (renderMode != GL_FEEDBACK && renderMode != GL_SELECT)
        return;
    glDisable(GL_TEXTURE_2D);
    std::vector<CSegment> all;
    if (!segments) {
        for (int y = 0; y < mPatchesY; ++y)
            for (int x = 0; x < mPatchesX; ++x)
                all.emplace_back(x, y, -1, 8);
        segments = &all;
    }
    int index = 0;
    for (const CSegment &s : *segments) {
        if (renderMode == GL_FEEDBACK) {
            // The marker precedes the patch in the feedback buffer, so the vertices after it can
            // be assigned to that patch. A float holds whole numbers exactly up to 16777216;
            // beyond that, neighbouring markers could coincide.
            glPassThrough(GLfloat(gPickCounter));
            ++gPickCounter;
        } else {
            CPixel24 code;
            // The code counts positions in the segment list, not patch numbers: the third segment
            // gets 1002 wherever it lies on the grid.
            code.Set(uint32_t(1000 + index));
            // GL reads three bytes from b0 on, so the pixel's components must lie next to each
            // other.
            glColor3ubv(&code.b0);
        }
        const int patch[2] = {s.xs, s.ys};
        DrawPatch(patch, 1);
        ++index;
    }
}

namespace {

void enableTexturedArrays()
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
}

void disableTexturedArrays()
{
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

} // namespace

void CGL_EllipsoidPatched::DrawEachTexturedPatch()
{
    for (int y = 0; y < mPatchesY; ++y)
        for (int x = 0; x < mPatchesX; ++x) {
            // Without handles, each patch uses whatever texture is bound at the time.
            if (mHandles)
                glBindTexture(GL_TEXTURE_2D, mHandles[y * mPatchesX + x]);
            const int patch[2] = {x, y};
            DrawPatch(patch, 0);
        }
}

void CGL_EllipsoidPatched::DrawAll()
{
    enableTexturedArrays();
    DrawEachTexturedPatch();
    disableTexturedArrays();
}

// The list is compiled once and then replayed. It freezes geometry and texture bindings, so later
// changes to steps, radii or handles do not show while mList is non-zero.
void CGL_EllipsoidPatched::DrawAllList()
{
    // Stays outside the list, because GL does not record client-state calls in one.
    enableTexturedArrays();
    if (mList == 0) {
        mList = glGenLists(1);
        // GL_COMPILE records without drawing; the glCallList below makes the first call show the
        // patches too.
        glNewList(mList, GL_COMPILE);
        DrawEachTexturedPatch();
        glEndList();
    }
    glCallList(mList);
    disableTexturedArrays();
}

void CGL_EllipsoidPatched::DrawPatches(int mode)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    if (mode == 0) {
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    for (int y = 0; y < mPatchesY; ++y)
        for (int x = 0; x < mPatchesX; ++x) {
            const int patch[2] = {x, y};
            if (mode == 0 && mHandles)
                glBindTexture(GL_TEXTURE_2D, mHandles[y * mPatchesX + x]);
            if (mode == 1) {
                // Mode 1 is for feedback: each patch is announced by its own counter value.
                glPassThrough(GLfloat(gPickCounter));
                ++gPickCounter;
            }
            DrawPatch(patch, mode);
        }
    if (mode == 0 || mode == 2) {
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
}

// Gives each patch a colour of its own and records which patch it stands for, so a pixel read back
// can be looked up. In a grid 6 wide, patch (2, 1) has index 8 and colour 0x808088. The lookup
// needs the colour to arrive unaltered, and this method itself switches off neither lighting,
// blending nor texturing. Entries already in the map under other codes remain.
void CGL_EllipsoidPatched::DrawColorCode(std::map<int, CSegment> &codes)
{
    int index = 0;
    for (int y = 0; y < mPatchesY; ++y)
        for (int x = 0; x < mPatchesX; ++x, ++index) {
            const int code = 0x808080 + index;
            CPixel24 pixel;
            pixel.Set(uint32_t(code));
            glColor3ubv(&pixel.b0);
            codes[code] = CSegment(x, y, -1, 8);
            const int patch[2] = {x, y};
            DrawPatch(patch, 2);
        }
}

void CGL_EllipsoidPatched::GetPatchPoints(int x, int y, std::vector<CVector3<double>> &out) const
{
    const int S = mPatchesX ? mLonSteps / mPatchesX : 0;
    const int T = mPatchesY ? mLatSteps / mPatchesY : 0;
    // These steps stay in double precision, so the points can differ slightly from the drawn ones,
    // whose steps are rounded to float.
    const double dLat = M_PI / mLatSteps, dLon = 2 * M_PI / mLonSteps;
    CollectPoints(2 * M_PI - dLon * S * x, -(dLat * T * y), dLon, dLat, S, T, out);
}

bool CGL_EllipsoidPatched::IsPatchVisible(const PatchOnScreenTest &onScreen, int x, int y)
{
    std::vector<CVector3<double>> points;
    GetPatchPoints(x, y, points);
    // An empty test counts as not visible.
    return onScreen && onScreen(points);
}

// Appends to the output without clearing it. Given segments are copied whole and keep their order;
// with none given, the full grid is tested row by row.
void CGL_EllipsoidPatched::CheckVisible(const PatchOnScreenTest &onScreen,
    const std::vector<CSegment> *segments, std::vector<CSegment> &visible)
{
    if (segments) {
        for (const CSegment &s : *segments)
            if (IsPatchVisible(onScreen, s.xs, s.ys))
                visible.push_back(s);
        return;
    }
    for (int y = 0; y < mPatchesY; ++y)
        for (int x = 0; x < mPatchesX; ++x)
            if (IsPatchVisible(onScreen, x, y))
                visible.emplace_back(x, y, -1, 8);
}

float *CGL_EllipsoidPatched::CreatePatchPositions(int index, unsigned *count) const
{
    if (mPatchesX <= 0)
        return nullptr;
    // Reverses the row-by-row numbering: in a grid 6 wide, index 8 is patch (2, 1). On the null
    // return above, count is not written.
    const int x = index % mPatchesX, y = index / mPatchesX;
    const int S = mLonSteps / mPatchesX;
    const int T = mPatchesY ? mLatSteps / mPatchesY : 0;
    const float dLat = float(M_PI / mLatSteps), dLon = float(2 * M_PI / mLonSteps);
    return CreatePositionArray(float(2 * M_PI) - dLon * S * x, -(dLat * T * y), dLon, dLat,
        unsigned(S), unsigned(T), count);
}
