/*
 * Keeps the lines and filled areas drawn on the globe and does their selecting, erasing, fading,
 * filling and drawing. mPolygonList owns them, while the current line, the selected one and the
 * fade list only point into it, so a single removal goes through DestroyPoly. Vertices hold
 * longitude and latitude in degrees with a height, or globe coordinates when the projected flag is
 * set; GeoToXyz converts the first kind wherever positions are needed. Filled areas live in GL
 * display lists that Tessellate has to rebuild when vertices or relief change, whereas lines are
 * sent afresh with each draw.
 */
#include <GL/glew.h>

#include "scenes/CGL_ToolDraw.h"

#include "engine/CG3D_Engine.h"
#include "gl/GLPrimitives.h"
#include "scenes/CSpline.h"
#include "scenes/OutlineCrossings.h"
#include "util/GlobalValues.h"
#include "util/GlobeUnits.h"

#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>

// Extra height added to each geographic vertex before the relief factor is applied. Filled areas
// take over a new value only when they are tessellated again.
double gLineLift = 0;

namespace {

// Converts heights given in metres: this many metres correspond to one mGlobeRadius.
const double kMetresPerRadius = 6372500.0;
// Erasing: radius of the eraser's disc (pixels).
const double kEraseRadius = 24.0;
// Smallest side of a selection rectangle (pixels).
const int kMinRectSide = 12;
// Alpha is multiplied by this in each FadeStep. Starting from 1, it falls below kFadeEnd after
// about 113 steps.
const float kFadeFactor = 0.96f;
const float kFadeEnd = 0.01f;
// Number of intervals, so a spline is drawn with up to 1001 points, both ends included.
const int kSplineSamples = 1000;

using GluCallback = void (*)();

// GLU calls this where the outline crosses itself and a new vertex is needed. The vertex has to
// exist until the polygon ends, so the object collects it in mCombined and CreateTess frees it
// afterwards. The weights are ignored because a vertex carries nothing but its position.
void GLAPIENTRY tessCombine(
    const GLdouble coords[3], void *[4], const GLfloat[4], void **out, void *polygonData)
{
    auto *object = static_cast<CGL_TessObject *>(polygonData);
    auto *v = new GLdouble[3] {coords[0], coords[1], coords[2]};
    object->mCombined.push_back(v);
    *out = v;
}

// Signed shortest difference from a to b in degrees, at most 180 in magnitude.
double wrappedDifference(double a, double b)
{
    // From 170 to -170 fmod gives -340, which the correction below turns into 20: the short way
    // across the date line.
    double d = std::fmod((b + 180) - (a + 180), 360.0);
    if (d > 180)
        d -= 360;
    else if (d < -180)
        d += 360;
    return d;
}

// Widens around the centre so that a thin or tiny object can still be picked: 100 to 104 becomes
// 96 to 108.
void widenToMinimum(int &lo, int &hi)
{
    if (hi - lo < kMinRectSide) {
        const int centre = (lo + hi) / 2;
        lo = centre - kMinRectSide / 2;
        hi = centre + kMinRectSide / 2;
    }
}

} // namespace

// Tessellation -------------------------------------------------------------------------------

CGL_TessObject::~CGL_TessObject()
{
    DeleteList();
    if (mTess)
        gluDeleteTess(mTess);
    for (double *v : mCombined)
        delete[] v;
}

// Records the filled outline into a new display list. GLU closes the contour itself, so the first
// point need not be repeated at the end of xyz.
void CGL_TessObject::CreateTess(const std::vector<double> &xyz)
{
    DeleteList();
    mList = glGenLists(1);
    if (!mTess)
        mTess = gluNewTess();
    glNewList(mList, GL_COMPILE);
    gluTessCallback(mTess, GLU_TESS_BEGIN, reinterpret_cast<GluCallback>(TessBeginCallback));
    gluTessCallback(mTess, GLU_TESS_VERTEX, reinterpret_cast<GluCallback>(TessVertexCallback));
    gluTessCallback(mTess, GLU_TESS_END, reinterpret_cast<GluCallback>(TessEndCallback));
    gluTessCallback(mTess, GLU_TESS_ERROR, reinterpret_cast<GluCallback>(TessErrorCallback));
    // The _DATA variant hands over the pointer given to gluTessBeginPolygon, which is how
    // tessCombine reaches this object.
    gluTessCallback(mTess, GLU_TESS_COMBINE_DATA, reinterpret_cast<GluCallback>(tessCombine));
    gluTessBeginPolygon(mTess, this);
    gluTessBeginContour(mTess);
    // Recorded in the list together with the glEnable below, so an area shows from both sides
    // whichever way it was drawn. Each run of the list therefore leaves culling enabled.
    glDisable(GL_CULL_FACE);
    // The tessellator keeps the data pointers until the polygon ends; xyz outlives that.
    std::vector<double> coords(xyz);
    for (size_t i = 0; i + 2 < xyz.size(); i += 3)
        gluTessVertex(mTess, &coords[i], const_cast<double *>(&xyz[i]));
    gluTessEndContour(mTess);
    gluTessEndPolygon(mTess);
    glEnable(GL_CULL_FACE);
    glEndList();
    // The list holds copies; the vertices made at crossings are not needed any more.
    for (double *v : mCombined)
        delete[] v;
    mCombined.clear();
}

// Tool ---------------------------------------------------------------------------------------

CGL_ToolDraw::CGL_ToolDraw() = default;
CGL_ToolDraw::~CGL_ToolDraw() = default;

// Changing the mode ends the current line: AddPoint is ignored until NewLine is called.
void CGL_ToolDraw::SetMode(int mode)
{
    mMode = mode;
    mCurrentPoly = nullptr;
}

// The returned pointer stays good while further styles are added, because the list holds pointers
// to the styles, but Clear destroys it.
SLineStyle *CGL_ToolDraw::AddStyle(const float color[4], float width)
{
    auto style = std::make_unique<SLineStyle>();
    std::copy(color, color + 4, style->mColor);
    style->mWidth = width;
    style->mTransparency = 1 - color[3];
    style->mShowPoints = false;
    mStyleList.push_back(std::move(style));
    return mStyleList.back().get();
}

// Starts a line and makes it the current one. The style's transparency is turned back into alpha,
// so 0.3 becomes 0.7.
SPoly *CGL_ToolDraw::NewLine(const SLineStyle &style)
{
    auto poly = std::make_unique<SPoly>();
    std::copy(style.mColor, style.mColor + 3, poly->mColor);
    poly->mColor[3] = 1 - style.mTransparency;
    poly->mWidth = style.mWidth;
    poly->mFlags = mDefaultFlags | (style.mShowPoints ? EPOLY_FLAG_EDIT : 0u);
    // Takes the edit points from the older lines. The new line is appended only afterwards and so
    // keeps its own flag.
    for (auto &p : mPolygonList)
        p->mFlags &= ~EPOLY_FLAG_EDIT;
    mPolygonList.push_back(std::move(poly));
    mCurrentPoly = mPolygonList.back().get();
    return mCurrentPoly;
}

// Afterwards AddPoint does nothing, while AddProjectedPoint opens a new line by itself.
void CGL_ToolDraw::EndLine()
{
    for (auto &p : mPolygonList)
        p->mFlags &= ~EPOLY_FLAG_EDIT;
    mCurrentPoly = nullptr;
}

// In the line and polyline modes the way from the previous point is filled with intermediate
// points, so that the line follows the globe instead of cutting through it. All points of such a
// stretch get the height of the new one.
void CGL_ToolDraw::AddPoint(double lon, double lat, double height, bool metres)
{
    if (!mCurrentPoly)
        return;
    if (metres)
        height *= mGlobeRadius / kMetresPerRadius;
    std::vector<SPolyVertex> &v = mCurrentPoly->mVertices;
    const bool interpolate = !v.empty() && (mMode == ETOOLMODE_LINE || mMode == ETOOLMODE_POLYLINE);
    if (!interpolate) {
        v.push_back({lon, lat, height, 0});
        return;
    }
    // A copy, because push_back may move the vector's storage while the loop still reads this
    // point.
    const SPolyVertex last = v.back();
    const double dlon = lon - last.mLong, dlat = lat - last.mLati;
    const double d = std::sqrt(dlon * dlon + dlat * dlat);
    // About one step per 5 degrees, but at least 10. A distance of 100 gives 21 steps, one of 40
    // gives 9 and is raised to 10. Over 180 the remainder to 360 counts: from 170 to -170 the
    // distance is 340, which gives 5 and again 10, with a longitude step of 2.
    int n = d > 180 ? int(std::floor((360 - d) / 5)) + 1 : int(std::floor(d / 5)) + 1;
    if (n < 10)
        n = 10;
    const double lonStep = wrappedDifference(last.mLong, lon) / n;
    const double latStep = dlat / n;
    // Longitudes are not wrapped: from 170 to -170 they run from 172 up to 190. The last point is
    // the given one and is marked as not interpolated, which lets it show as an edit point.
    for (int i = 1; i <= n; ++i)
        v.push_back({last.mLong + i * lonStep, last.mLati + i * latStep, height, i < n ? 1 : 0});
}

// The coordinates go into the longitude, latitude and height fields. The flag applies to the whole
// line, so points from AddPoint must not be mixed into it.
void CGL_ToolDraw::AddProjectedPoint(double x, double y, double z)
{
    if (!mCurrentPoly) {
        SLineStyle style;
        NewLine(style);
    }
    mCurrentPoly->mVertices.push_back({x, y, z, 0});
    mCurrentPoly->mFlags |= EPOLY_FLAG_PROJECTED;
}

// The other pointers to the object are cleared before it is freed. It erases from both
// mPolygonList and mFadeList, so a caller must not be iterating over either; FadeStep and
// RemoveSceneLines walk a separate list of pointers for that reason.
void CGL_ToolDraw::DestroyPoly(SPoly *poly)
{
    if (!poly)
        return;
    if (mCurrentPoly == poly)
        mCurrentPoly = nullptr;
    if (mSelectedPoly == poly)
        mSelectedPoly = nullptr;
    mFadeList.erase(std::remove(mFadeList.begin(), mFadeList.end(), poly), mFadeList.end());
    const auto it = std::find_if(mPolygonList.begin(), mPolygonList.end(),
        [poly](const std::unique_ptr<SPoly> &p) { return p.get() == poly; });
    if (it != mPolygonList.end())
        mPolygonList.erase(it);
}

// Tests the screen rectangle, not the line itself, and takes the earliest entry of the list that
// contains the point. A miss keeps the present selection.
bool CGL_ToolDraw::SelectAt(int x, int y, const CG3D_Engine &engine)
{
    for (auto &p : mPolygonList) {
        if (p->Has(EPOLY_FLAG_ERASED) || !ComputeScreenRect(*p, engine))
            continue;
        if (!p->RectContains(x, y))
            continue;
        if (mSelectedPoly)
            mSelectedPoly->mFlags &= ~EPOLY_FLAG_SELECTED;
        mSelectedPoly = p.get();
        mSelectedPoly->mFlags |= EPOLY_FLAG_SELECTED;
        return true;
    }
    return false;
}

SPoly *CGL_ToolDraw::Deselect()
{
    SPoly *p = mSelectedPoly;
    if (p)
        p->mFlags &= ~EPOLY_FLAG_SELECTED;
    mSelectedPoly = nullptr;
    return p;
}

void CGL_ToolDraw::DeleteSelected()
{
    if (!mPolygonList.empty() && mSelectedPoly)
        DestroyPoly(mSelectedPoly);
}

void CGL_ToolDraw::DeleteLast()
{
    if (!mPolygonList.empty())
        DestroyPoly(mPolygonList.back().get());
}

// Passes projected vertices on unchanged and converts geographic ones first, with the engine's
// current relief.
bool CGL_ToolDraw::ProjectVertex(
    const SPoly &poly, const SPolyVertex &v, const CG3D_Engine &engine, double out[2]) const
{
    double xyz[3] = {v.mLong, v.mLati, v.mHeight};
    if (!poly.Has(EPOLY_FLAG_PROJECTED))
        GeoToXyz(v, engine.mProfileScale, xyz);
    return engine.ProjectToScreen(CVector3<double>(xyz[0], xyz[1], xyz[2]), out);
}

// Cuts lines where the eraser's disc touches them and sends filled areas to the fade list as a
// whole. It first collects the hits and changes the list afterwards, since new pieces appended
// during the search would disturb the loop. The result is true only when a line was cut; a filled
// area that starts to fade does not count.
bool CGL_ToolDraw::EraseAt(int x, int y, const CG3D_Engine &engine)
{
    struct SHit
    {
        SPoly *mPoly;
        // Indices of segments, where segment i joins vertices i and i + 1.
        int mFirst, mLast;
        SPolyVertex mEntry, mExit;
        bool mFirstInside, mLastInside;
    };
    // Screen distance from the eraser to a point of a line.
    auto distance = [&](const SPoly &p, const SPolyVertex &v) {
        double w[2];
        ProjectVertex(p, v, engine, w);
        return std::hypot(w[0] - x, w[1] - y);
    };
    // The point where segment a-b crosses the eraser's edge, a outside and b inside.
    auto edgePoint = [&](const SPoly &p, const SPolyVertex &a, const SPolyVertex &b) {
        const bool projected = p.Has(EPOLY_FLAG_PROJECTED);
        auto at = [&](double t) {
            SPolyVertex v;
            v.mLong = projected ? a.mLong + t * (b.mLong - a.mLong)
                                : a.mLong + t * wrappedDifference(a.mLong, b.mLong);
            v.mLati = a.mLati + t * (b.mLati - a.mLati);
            v.mHeight = a.mHeight + t * (b.mHeight - a.mHeight);
            return v;
        };
        // Bisection: 24 halvings narrow the crossing down to 1/2^24 of the segment. The outer end
        // is returned, so the remaining piece stops just outside the disc.
        double out = 0, in = 1;
        for (int i = 0; i < 24; ++i) {
            const double mid = (out + in) / 2;
            (distance(p, at(mid)) < kEraseRadius ? in : out) = mid;
        }
        return at(out);
    };
    std::vector<SHit> hits;
    for (auto &p : mPolygonList) {
        // The eraser reaches its radius beyond the line, so the line's rectangle is widened by
        // it: a contact beside a thin line would not find it otherwise.
        if (p->Has(EPOLY_FLAG_ERASED) || !ComputeScreenRect(*p, engine)
            || x < p->mXmin - kEraseRadius || x > p->mXmax + kEraseRadius
            || y < p->mYmin - kEraseRadius || y > p->mYmax + kEraseRadius)
            continue;
        // A filled area needs the point inside its own rectangle, without the eraser's margin.
        if (p->mTess) {
            if (!p->RectContains(x, y))
                continue;
            if (std::find(mFadeList.begin(), mFadeList.end(), p.get()) == mFadeList.end())
                mFadeList.push_back(p.get());
            p->mFlags |= EPOLY_FLAG_ERASED;
            continue;
        }
        const std::vector<SPolyVertex> &v = p->mVertices;
        std::vector<std::array<double, 2>> w(v.size());
        for (size_t i = 0; i < v.size(); ++i)
            ProjectVertex(*p, v[i], engine, w[i].data());
        // A segment is hit when the eraser's disc touches it anywhere along its length.
        int first = -1, last = -1;
        for (size_t i = 0; i + 1 < v.size(); ++i) {
            const double ax = w[i][0], ay = w[i][1];
            const double dx = w[i + 1][0] - ax, dy = w[i + 1][1] - ay;
            const double len2 = dx * dx + dy * dy;
            // Position of the nearest point along the segment, limited to its ends; a segment of
            // no length uses its start, which avoids a division by zero. For a segment from (0, 0)
            // to (100, 0) and the eraser at (120, 10), t is 1.2 and becomes 1; the distance of
            // 22.4 is below 24, a hit.
            double t = len2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / len2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            if (std::hypot(ax + t * dx - x, ay + t * dy - y) < kEraseRadius) {
                if (first < 0)
                    first = int(i);
                last = int(i);
            }
        }
        if (first < 0)
            continue;
        SHit hit {p.get(), first, last, {}, {}, false, false};
        // If the start of the first hit segment lies inside the disc, it is the first vertex of
        // the line, since otherwise the segment before it would have been hit too. There is then
        // nothing to keep in front. The same holds for the end of the last hit segment.
        hit.mFirstInside = std::hypot(w[first][0] - x, w[first][1] - y) < kEraseRadius;
        hit.mLastInside = std::hypot(w[last + 1][0] - x, w[last + 1][1] - y) < kEraseRadius;
        if (!hit.mFirstInside)
            hit.mEntry = edgePoint(*p, v[first], v[first + 1]);
        if (!hit.mLastInside)
            hit.mExit = edgePoint(*p, v[last + 1], v[last]);
        hits.push_back(hit);
    }
    for (const SHit &hit : hits) {
        SPoly *old = hit.mPoly;
        const bool filled = old->mTess != nullptr;
        const std::vector<SPolyVertex> &v = old->mVertices;
        // Only what the eraser touched goes: the hit segments end where they enter and leave
        // its disc, so a cut across a long segment leaves the rest of that segment standing.
        std::vector<SPolyVertex> pieces[2];
        // A line is cut once per call, from the first to the last hit segment. With ten vertices
        // and segments 4 and 5 hit, the pieces are vertices 0 to 4 plus the entry point, and the
        // exit point plus vertices 6 to 9.
        if (!hit.mFirstInside) {
            pieces[0].assign(v.begin(), v.begin() + hit.mFirst + 1);
            pieces[0].push_back(hit.mEntry);
        }
        if (!hit.mLastInside) {
            pieces[1].push_back(hit.mExit);
            pieces[1].insert(pieces[1].end(), v.begin() + hit.mLast + 1, v.end());
        }
        for (std::vector<SPolyVertex> &piece : pieces) {
            // A piece is empty when the disc covered that end of the line.
            if (piece.size() < 2)
                continue;
            auto poly = std::make_unique<SPoly>();
            std::copy(old->mColor, old->mColor + 4, poly->mColor);
            poly->mWidth = old->mWidth;
            // A piece keeps only the meaning of its points: cut from a line in globe
            // coordinates, read as longitude and latitude it would land elsewhere.
            poly->mFlags = old->mFlags & EPOLY_FLAG_PROJECTED;
            poly->mVertices = std::move(piece);
            if (filled)
                Tessellate(*poly, engine.mProfileScale);
            mPolygonList.push_back(std::move(poly));
        }
        // Comes last, because v refers to the old line's vertices.
        DestroyPoly(old);
    }
    return !hits.empty();
}

// Call it once per animation step. It returns true as long as something was fading, including the
// step that removes the last object.
bool CGL_ToolDraw::FadeStep()
{
    if (mFadeList.empty())
        return false;
    // Works on a copy, because DestroyPoly erases from mFadeList.
    const std::vector<SPoly *> fading = mFadeList;
    for (SPoly *p : fading) {
        p->mColor[3] *= kFadeFactor;
        if (p->mColor[3] < kFadeEnd)
            DestroyPoly(p);
    }
    return true;
}

void CGL_ToolDraw::SetSelectedWidth(float width)
{
    if (mSelectedPoly)
        mSelectedPoly->mWidth = width;
}

void CGL_ToolDraw::SetSelectedTransparency(float t)
{
    if (mSelectedPoly)
        mSelectedPoly->mColor[3] = 1 - t;
}

void CGL_ToolDraw::SetSelectedColor(const float rgb[3])
{
    if (!mSelectedPoly)
        return;
    std::copy(rgb, rgb + 3, mSelectedPoly->mColor);
    if (mSelectedPoly->mTess)
        Tessellate(*mSelectedPoly, 1.0f);
}

void CGL_ToolDraw::MoveSelectedBy(double dlon, double dlat, const CG3D_Engine &engine)
{
    if (!mSelectedPoly)
        return;
    for (SPolyVertex &v : mSelectedPoly->mVertices) {
        v.mLong += dlon;
        v.mLati += dlat;
    }
    // The display list holds the old positions and would stay behind without this.
    if (mSelectedPoly->mTess)
        Tessellate(*mSelectedPoly, engine.mProfileScale);
    // Brings the stored rectangle up to date for GetSelectedRect and DrawSelection.
    ComputeScreenRect(*mSelectedPoly, engine);
}

void CGL_ToolDraw::RemoveSceneLines()
{
    std::vector<SPoly *> scene;
    for (auto &p : mPolygonList)
        if (p->Has(EPOLY_FLAG_SCENE))
            scene.push_back(p.get());
    for (SPoly *p : scene)
        DestroyPoly(p);
}

// Empties everything at once without DestroyPoly, so the pointers into the list are reset here.
// Pointers returned by AddStyle and NewLine are invalid afterwards.
void CGL_ToolDraw::Clear()
{
    mPolygonList.clear();
    mFadeList.clear();
    mSelectedPoly = nullptr;
    mCurrentPoly = nullptr;
    mStyleList.clear();
}

// Gives left, top, right and bottom as ComputeScreenRect last stored them; nothing is projected
// again here.
bool CGL_ToolDraw::GetSelectedRect(int rect[4]) const
{
    if (!mSelectedPoly)
        return false;
    rect[0] = mSelectedPoly->mXmin;
    rect[1] = mSelectedPoly->mYmin;
    rect[2] = mSelectedPoly->mXmax;
    rect[3] = mSelectedPoly->mYmax;
    return true;
}

// Filling ------------------------------------------------------------------------------------

double CGL_ToolDraw::FillWork(size_t points, size_t crossings)
{
    // Estimated cost of filling: each crossing is charged with the number of points plus a fixed
    // share, so an outline without crossings costs nothing.
    return double(crossings) * (double(points) + kCrossingCost);
}

// Fills the outline unless its crossings would cost more than maxWork. On refusal the old filling
// is dropped, so the object is drawn as a plain line, and *work is left unchanged.
bool CGL_ToolDraw::Tessellate(SPoly &poly, float profileScale, double maxWork, double *work)
{
    std::vector<double> xyz;
    xyz.reserve(poly.mVertices.size() * 3);
    for (const SPolyVertex &v : poly.mVertices) {
        double p[3] = {v.mLong, v.mLati, v.mHeight};
        if (!poly.Has(EPOLY_FLAG_PROJECTED))
            GeoToXyz(v, profileScale, p);
        xyz.insert(xyz.end(), p, p + 3);
    }
    const size_t points = poly.mVertices.size();
    // Turns the allowed work into a number of crossings. If one crossing costs 1000 and maxWork is
    // 5500, the limit is 5: five crossings are filled, six are refused.
    const double allowed = std::max(0.0, maxWork) / FillWork(points, 1);
    // Capped before the conversion, since a double beyond the range of size_t has no defined
    // result.
    const size_t limit = allowed < 1e9 ? size_t(allowed) : size_t(1e9);
    const size_t crossings = CountOutlineCrossings(xyz, limit);
    if (crossings > limit) {
        poly.mTess.reset();
        return false;
    }
    if (work)
        *work = FillWork(points, crossings);
    poly.mTess = std::make_unique<CGL_TessObject>();
    poly.mTess->CreateTess(xyz);
    return true;
}

bool CGL_ToolDraw::TessellateLast(float profileScale, double maxWork, double *work)
{
    if (mPolygonList.empty())
        return false;
    return Tessellate(*mPolygonList.back(), profileScale, maxWork, work);
}

// The relief factor is worked into the display lists, so they have to be rebuilt when it changes.
// Plain lines apply it while drawing.
void CGL_ToolDraw::RetessellateAll(float profileScale)
{
    for (auto &p : mPolygonList)
        if (p->mTess)
            Tessellate(*p, profileScale);
}

// Geometry and drawing -----------------------------------------------------------------------

void CGL_ToolDraw::GeoToXyz(const SPolyVertex &v, float profileScale, double out[3]) const
{
    // Height and lift are scaled, the globe radius is not. The y axis runs through the poles: at
    // height and lift 0, latitude 90 gives (0, R, 0), while on the equator longitude 180 gives (R,
    // 0, 0) and longitude 90 gives (0, 0, R).
    const double r = (v.mHeight + gLineLift) * double(profileScale) + mGlobeRadius;
    const double phi = v.mLati / kDegreesPerRadian;
    const double lambda = (180 - v.mLong) / kDegreesPerRadian;
    out[0] = r * std::cos(phi) * std::cos(lambda);
    out[1] = r * std::sin(phi);
    out[2] = r * std::cos(phi) * std::sin(lambda);
}

// Estimates the rectangle from the bounding box of the vertices instead of projecting each one.
// With fewer than two vertices it returns false and keeps the old rectangle.
bool CGL_ToolDraw::ComputeScreenRect(SPoly &poly, const CG3D_Engine &engine) const
{
    if (poly.mVertices.size() < 2)
        return false;
    double lo[3] = {1000000, 1000000, 1000000}, hi[3] = {-1000000, -1000000, -1000000};
    for (const SPolyVertex &v : poly.mVertices) {
        const double c[3] = {v.mLong, v.mLati, v.mHeight};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], c[k]);
            hi[k] = std::max(hi[k], c[k]);
        }
    }
    double box[6] = {lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]};
    // Cartesian vertices are globe coordinates already; only geographic ones are converted.
    if (!poly.Has(EPOLY_FLAG_PROJECTED)) {
        double clo[3] = {1e300, 1e300, 1e300}, chi[3] = {-1e300, -1e300, -1e300};
        // The three bits of i choose the low or high bound for longitude, latitude and height: i =
        // 5 is high longitude, low latitude, high height.
        for (int i = 0; i < 8; ++i) {
            SPolyVertex corner;
            corner.mLong = (i & 1) ? hi[0] : lo[0];
            corner.mLati = (i & 2) ? hi[1] : lo[1];
            corner.mHeight = (i & 4) ? hi[2] : lo[2];
            double c[3];
            GeoToXyz(corner, engine.mProfileScale, c);
            for (int k = 0; k < 3; ++k) {
                clo[k] = std::min(clo[k], c[k]);
                chi[k] = std::max(chi[k], c[k]);
            }
        }
        const double cartesian[6] = {clo[0], chi[0], clo[1], chi[1], clo[2], chi[2]};
        std::copy(cartesian, cartesian + 6, box);
    }
    int rect[4] = {2147483647, -2147483647 - 1, 2147483647, -2147483647 - 1};
    engine.ProjectBoxToScreen(box, rect);
    // The order here is x low, x high, y low, y high, so each call widens one direction.
    widenToMinimum(rect[0], rect[1]);
    widenToMinimum(rect[2], rect[3]);
    poly.mXmin = rect[0];
    poly.mXmax = rect[1];
    poly.mYmin = rect[2];
    poly.mYmax = rect[3];
    return true;
}

// With mHideLines set, the line and its edit points are left out, but a spline is still drawn.
void CGL_ToolDraw::DrawPolygon(const SPoly &poly, float profileScale) const
{
    glColor4fv(poly.mColor);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    const bool projected = poly.Has(EPOLY_FLAG_PROJECTED);
    auto vertex = [&](const SPolyVertex &v) {
        double p[3] = {v.mLong, v.mLati, v.mHeight};
        if (!projected)
            GeoToXyz(v, profileScale, p);
        glVertex3dv(p);
    };
    if (!mHideLines) {
        glLineWidth(GlobalDevicePixelRatio() * poly.mWidth);
        glBegin(GL_LINE_STRIP);
        for (const SPolyVertex &v : poly.mVertices)
            vertex(v);
        glEnd();
        // Red dots mark only the points that were set, not those AddPoint filled in between.
        if (poly.Has(EPOLY_FLAG_EDIT)) {
            glColor4f(1, 0, 0, 1);
            glPointSize(4);
            glBegin(GL_POINTS);
            for (const SPolyVertex &v : poly.mVertices)
                if (!v.mInterpolated)
                    vertex(v);
            glEnd();
            glPointSize(1);
        }
    }
    if (poly.Has(EPOLY_FLAG_SPLINE) && !poly.mVertices.empty()) {
        glColor4f(1, 0.5f, 0, 1);
        glLineWidth(2);
        CSpline spline;
        for (const SPolyVertex &v : poly.mVertices)
            spline.AddPoint(v.mLong, v.mLati, v.mHeight);
        spline.Prepare();
        if (spline.mPoints.size() >= 2) {
            glBegin(GL_LINE_STRIP);
            for (int i = 0; i <= kSplineSamples; ++i) {
                SPolyVertex s;
                // A sample without a result is left out, and the strip then joins its neighbours.
                if (spline.GetPointAt(double(i) / kSplineSamples, &s.mLong, &s.mLati, &s.mHeight))
                    vertex(s);
            }
            glEnd();
        }
        glColor4f(1, 1, 1, 1);
        glLineWidth(1);
    }
}

// Draws the filled areas first and the plain lines over them. Depth testing is on when it returns,
// whatever it was before, but an empty list returns without touching any state.
void CGL_ToolDraw::DrawAllLines(const CG3D_Engine &engine)
{
    if (mPolygonList.empty())
        return;
    const float scale = engine.mProfileScale;
    glDisable(GL_DEPTH_TEST);
    glLineWidth(1);
    glColor4f(1, 1, 1, 1);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The view may have changed since the last draw, so the selection's rectangle is renewed
    // before DrawSelection uses it.
    if (mSelectedPoly)
        ComputeScreenRect(*mSelectedPoly, engine);
    for (const auto &p : mPolygonList)
        if (p->mTess) {
            // Set before the list is run, so FadeStep can change the alpha without rebuilding the
            // list.
            glColor4fv(p->mColor);
            glCallList(p->mTess->mList);
        }
    // Lines are depth-tested only if the caller has polygon offset for fills switched on.
    if (glIsEnabled(GL_POLYGON_OFFSET_FILL))
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    for (const auto &p : mPolygonList)
        if (!p->mTess)
            DrawPolygon(*p, scale);
    glLineWidth(1);
    glColor4f(1, 1, 1, 1);
    glEnable(GL_DEPTH_TEST);
}

// Relies on the rectangle DrawAllLines last computed; one without width is not drawn.
void CGL_ToolDraw::DrawSelection() const
{
    if (!mSelectedPoly || mSelectedPoly->mXmax - mSelectedPoly->mXmin <= 0)
        return;
    const SPoly &p = *mSelectedPoly;
    glLineWidth(1);
    glColor4f(0, 1, 0, 1);
    GLDrawFrameI(SRectI {p.mXmin, p.mYmin, p.mXmax, p.mYmax});
}

// Takes the first line of the list, intermediate points included. A closed spline gets the first
// point once more at its end. Prepare is not called here, and without any line the spline is left
// as it was.
bool CGL_ToolDraw::BuildSpline(CSpline &spline, bool closed) const
{
    if (mPolygonList.empty())
        return false;
    spline.Clear();
    const std::vector<SPolyVertex> &v = mPolygonList.front()->mVertices;
    for (const SPolyVertex &p : v)
        spline.AddPoint(p.mLong, p.mLati, p.mHeight);
    if (closed && !v.empty())
        spline.AddPoint(v.front().mLong, v.front().mLati, v.front().mHeight);
    return true;
}
