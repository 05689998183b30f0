/*
 * Draws meridians and parallels tile by tile in the 3D pass and writes their degree labels in the
 * 2D pass. DrawGrid rebuilds the label list while it draws lines, then projects each label to
 * window coordinates and hides those beyond the horizon depth. DrawLabels later reads that list,
 * so it must follow DrawGrid with the same view, and the font must have been loaded. LabelTexts
 * sorts, limits and formats the visible labels without drawing.
 */
#include <GL/glew.h>

#include "gl/CGL_Gradnetz.h"

#include "gl/CGL_Ellipsoid.h"
#include "util/GlobalValues.h"
#include "util/GlobeUnits.h"
#include "util/MessageBoxes.h"

#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <map>

namespace {

// Degrees between neighbouring lines at levels 0 to 9; users clamp the level to this range.
const float kSpacing[10] = {20, 10, 5, 2, 1, 1, 1.0f / 6, 1.0f / 6, 1.0f / 24, 1.0f / 24};

// The y axis points north. With radius 25, longitude 0 on the equator is (-25, 0, 0) and longitude
// 90 is (0, 0, 25).
CVector3<double> globePoint(double lon, double lat, double r = 25)
{
    const double l = lon / kDegreesPerRadian, p = lat / kDegreesPerRadian;
    return CVector3<double>(
        -r * std::cos(p) * std::cos(l), r * std::sin(p), r * std::cos(p) * std::sin(l));
}

void arc(bool meridian, double fixed, double from, double to)
{
    // 32 straight pieces approximate the curve. The fixed angle is a longitude for a meridian and
    // a latitude for a parallel.
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i <= 32; ++i) {
        const double v = from + (to - from) * i / 32;
        const CVector3<double> p = meridian ? globePoint(fixed, v) : globePoint(v, fixed);
        glVertex3dv(p.Data());
    }
    glEnd();
}

// Shortest angular difference of two angles, both first brought into 0..360.
float angleKey(double a, double b)
{
    auto wrap = [](double v) {
        while (v < 0)
            v += 360;
        while (v >= 360)
            v -= 360;
        return v;
    };
    // Angles 350 and 10 differ by 340, which becomes 20 the short way round.
    double d = std::fabs(wrap(a) - wrap(b));
    if (d > 180)
        d = 360 - d;
    return float(d);
}

std::string twoDigits(int v)
{
    char b[16];
    std::snprintf(b, sizeof b, "%s%d", v < 10 ? "0" : "", v);
    return b;
}

// A single byte, not UTF-8, because the font looks up one glyph per byte.
const char kDegreeSign[] = "\xb0";

} // namespace

float CGL_Gradnetz::Spacing(int level)
{
    return kSpacing[level < 0 ? 0 : (level > 9 ? 9 : level)];
}

bool CGL_Gradnetz::LoadTextTableau(const std::string &dataFolder)
{
    const bool large = GlobalDevicePixelRatio() > 1;
    // The folder is joined without a separator, so it must end with one.
    const std::string image = dataFolder
        + (large ? "Resource2x/Fonts/verdana_32.png" : "Resource1x/Fonts/Gradnetz.png");
    const std::string rects = dataFolder
        + (large ? "Resource2x/Fonts/verdana_32.bin" : "Resource1x/Fonts/R_Gradnetz.bin");
    const bool ok = mFont.Init(image.c_str(), rects.c_str(), int(GlobalWindowHeight()), 0);
    if (!ok)
        ShowMessageBox("*** Fehler beim Laden der Gradnetz-Schrift");
    return ok;
}

void CGL_Gradnetz::AddLabel(int kind, float lon, float lat)
{
    SGradnetzLabel l;
    l.mKind = kind;
    l.mLon = lon;
    l.mLat = lat;
    mLabels.push_back(l);
}

void ProjectGlobePoint(
    const SGradnetzView &view, double lon, double lat, float *x, float *y, float *z)
{
    // The viewport is read from GL at the time of the call, and the resulting y counts upwards
    // from the bottom. A null z is accepted.
    const CVector3<double> p = globePoint(lon, lat);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    double wx = 0, wy = 0, wz = 0;
    gluProject(p.x, p.y, p.z, view.mModelView, view.mProjection, viewport, &wx, &wy, &wz);
    *x = float(wx);
    *y = float(wy);
    if (z)
        *z = float(wz);
}

double GetHorizonDepth(const SGradnetzView &view)
{
    double wx = 0, wy = 0, wz = 0;
    // Projects a fixed point on the z axis with the camera matrix alone. The result is a window
    // depth, directly comparable with the z from ProjectGlobePoint.
    gluProject(0, 0, view.mLevel != 0 ? -16 : -10, view.mCameraView, view.mProjection,
        view.mViewport, &wx, &wy, &wz);
    return wz;
}

void PlaceGradnetzLabel(const SGradnetzView &view, SGradnetzLabel &label, double threshold)
{
    float x, y, z;
    ProjectGlobePoint(view, label.mLon, label.mLat, &x, &y, &z);
    label.mX = x;
    label.mY = y;
    // A greater depth is farther away, so the label lies behind the horizon. Its position has been
    // updated even though it stays hidden.
    if (threshold < z) {
        label.mVisible = false;
        return;
    }
    if (label.mKind == 1)
        label.mX -= 6;
    else
        label.mY += 6;
    label.mVisible = true;
}

void CGL_Gradnetz::DrawGrid(const std::set<CSegment> &visible,
    CGL_EllipsoidPatched *const *ellipsoids, const SGradnetzView &view)
{
    std::vector<CSegment> level0;
    const bool base = view.mLevel == 0;
    // At level 0 the whole 20 by 10 grid is drawn and the visible set is ignored.
    if (base)
        for (int x = 0; x < 20; ++x)
            for (int y = 0; y < 10; ++y)
                level0.emplace_back(x, y, 0, 8);
    const int index = view.mLevel < 0 ? 0 : (view.mLevel > 9 ? 9 : view.mLevel);
    const float s = kSpacing[index];
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    if (index > 5 || view.mTilt < 22.5)
        glDisable(GL_DEPTH_TEST);
    glColor4f(1, 1, 1, 1);
    mLabels.clear();
    float m = s;
    // Meridians run together towards the poles, so close views there keep every fourth or second
    // one. Parallels keep the spacing s.
    if (std::fabs(view.mFrontLati) > 70) {
        if (view.mHeightKm < 1000)
            m = 4 * s;
        else if (view.mHeightKm < 4000)
            m = 2 * s;
    }
    // Limits the meridian labels of one call across all tiles; once it is used up, lines are still
    // drawn.
    int budget = 180;
    // The visible set holds the segments of the current level, also above 9, where only the
    // spacing stops getting finer: each segment is laid out on its own level's grid.
    const int level = base ? 0 : view.mLevel;
    auto drawTile = [&](const CSegment &seg) {
        if (seg.level != level || level < 0 || level > 14 || !ellipsoids || !ellipsoids[level])
            return;
        const CGL_EllipsoidPatched &E = *ellipsoids[level];
        if (E.mPatchesX <= 0 || E.mPatchesY <= 0)
            return;
        const double w = 360.0 / E.mPatchesX, h = 180.0 / E.mPatchesY;
        // Row 0 touches the north pole and column 0 starts at -180. On a 20 by 10 grid, column 3
        // and row 2 give west -126, top 54 and bottom 36.
        const double top = 90 - h * seg.ys, west = w * seg.xs - 180, bottom = top - h;
        double from = 0, to = 0;
        bool meridians = true;
        // Meridians end at 80 degrees north and south. A tile from 90 down to 72 draws 80 to 72;
        // one wholly beyond the limit ends with equal bounds or the flag cleared and draws none.
        if (top > 80 && bottom > 80)
            meridians = false;
        else if (top > 80)
            from = 80, to = std::max(bottom, -80.0);
        else if (top < -80)
            from = to = -80;
        else
            from = top, to = std::max(bottom, -80.0);
        if (from == to)
            meridians = false;
        if (meridians) {
            glColor4f(0.8f, 1.0f, 0.8f, 0.5f);
            // The small offset keeps a tile edge that falls just short of a line through rounding
            // on the right index. For a tile from -126 to -108 with m 20 the indices are -6 and
            // -5, giving the meridian at -120.
            const int i0 = int((west + 0.001) / m);
            int i1 = int((west + w + 0.001) / m);
            // The end index is exclusive, so the easternmost tile needs one more to draw the
            // meridian at 180, which is then named -180. The westernmost tile does not draw it:
            // -179.999 / 20 is cut to -8.
            if (i1 * m >= 180)
                ++i1;
            for (int k = i0; k < i1; ++k) {
                double lambda = k * m;
                if (lambda >= 180)
                    lambda -= 360;
                arc(true, lambda, from, to);
                if (budget > 0)
                    AddLabel(0, float(lambda), float(view.mFrontLati));
                --budget;
            }
        }
        glColor4f(0.8f, 0.8f, 1.0f, 0.5f);
        // Both ends are inclusive and cut towards zero, so neighbouring tiles can share a line.
        // With s 20, a tile from 36 to 54 yields parallels 20 and 40, and the one below it yields
        // 0 and 20.
        const int j0 = int((bottom - 0.00136536) / s), j1 = int((top - 0.00136536) / s);
        for (int k = j0; k <= j1; ++k) {
            const float phi = float(k) * s;
            if (phi < -80 || phi > 80)
                continue;
            glLineWidth(std::fabs(phi) < 0.01f ? 2 : 1);
            arc(false, phi, west + w, west);
            AddLabel(1, float(view.mFrontLong), phi);
        }
        glLineWidth(1);
    };
    if (base)
        for (const CSegment &seg : level0)
            drawTile(seg);
    else
        for (const CSegment &seg : visible)
            drawTile(seg);
    const double threshold = GetHorizonDepth(view);
    // Parallels are labelled along the view's central meridian and meridians along its central
    // parallel, so the labels move with the view.
    for (SGradnetzLabel &l : mLabels) {
        if (l.mKind == 1)
            l.mLon = float(view.mFrontLong);
        else
            l.mLat = float(view.mFrontLati);
        PlaceGradnetzLabel(view, l, threshold);
    }
    // Sets fixed states for the following passes instead of restoring earlier ones; line smoothing
    // stays on and texturing off.
    glColor4f(1, 1, 1, 1);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
}

std::string FormatDegrees(float value, const char letters[2])
{
    char b[64];
    // %g drops trailing zeros: -12.5 with "OW" gives 12.5, the degree sign and W. Zero takes the
    // first letter.
    std::snprintf(b, sizeof b, "%g", double(std::fabs(value)));
    return std::string(b) + kDegreeSign + (value < 0 ? letters[1] : letters[0]);
}

std::string FormatDegMin(float value, const char letters[2])
{
    const float a = std::fabs(value);
    // Minutes are cut, not rounded, so they stay below 60: 10.5 gives 10 degrees 30.
    const int d = int(a), m = int((a - float(d)) * 60);
    return std::to_string(d) + kDegreeSign + twoDigits(m) + "'"
        + (value < 0 ? letters[1] : letters[0]);
}

std::string FormatDegMinSec(float value, const char letters[2])
{
    const float a = std::fabs(value);
    const int d = int(a);
    const float r = (a - float(d)) * 60;
    // The remainder of the minutes gives the seconds: 10.5625 leaves 33.75 minutes, hence 33 and
    // 45. No mark follows the seconds.
    const int m = int(r), sec = int((r - float(m)) * 60);
    return std::to_string(d) + kDegreeSign + twoDigits(m) + "'" + twoDigits(sec)
        + (value < 0 ? letters[1] : letters[0]);
}

void CGL_Gradnetz::DrawText(const char *text, int x, int y)
{
    mFont.DrawText(text, x, y);
}

void CGL_Gradnetz::BindFont()
{
    mFont.Bind();
}

void CGL_Gradnetz::DrawLabel(const char *text, const SGradnetzLabel &label, bool darkText)
{
    const int X = int(label.mX), Y = int(label.mY);
    if (darkText)
        glColor4f(0.9f, 0.9f, 0.9f, 0.5f);
    else
        glColor4f(0.1f, 0.1f, 0.1f, 0.5f);
    // A half-transparent copy of opposite brightness goes first, one pixel right and down, so the
    // text on top stays legible on light and dark ground. Blending must already be on.
    mFont.DrawText(text, X + 1, Y - 1);
    if (darkText)
        glColor4f(0.1f, 0.1f, 0.1f, 1.0f);
    else
        glColor4f(0.9f, 0.9f, 0.9f, 1.0f);
    mFont.DrawText(text, X, Y);
}

std::vector<SGradnetzText> CGL_Gradnetz::LabelTexts(const SGradnetzView &view) const
{
    std::string (*format)(float, const char *) = FormatDegMinSec;
    // The format follows the line spacing: whole degrees up to level 5, 10 minutes at levels 6 and
    // 7, and 2 minutes 30 seconds from level 8.
    if (view.mLevel >= 0 && view.mLevel <= 5)
        format = FormatDegrees;
    else if (view.mLevel == 6 || view.mLevel == 7)
        format = FormatDegMin;
    // Nearest to the centre first; a line drawn for two tiles gives two labels of one key.
    std::map<float, const SGradnetzLabel *> meridians, parallels;
    for (const SGradnetzLabel &l : mLabels) {
        if (!l.mVisible)
            continue;
        // The map orders labels by distance from the view centre, and emplace keeps the first
        // label of a key, which drops repeats from neighbouring tiles.
        if (l.mKind == 0)
            meridians.emplace(angleKey(view.mFrontLong, l.mLon), &l);
        else
            parallels.emplace(angleKey(view.mFrontLati, l.mLat), &l);
    }
    std::vector<SGradnetzText> texts;
    int n = 0;
    for (const auto &e : meridians) {
        if (n++ >= 100)
            break;
        // The entries point into mLabels, so they are valid only until that list changes, as in
        // the next DrawGrid.
        texts.push_back({format(e.second->mLon, "OW"), e.second});
    }
    n = 0;
    for (const auto &e : parallels) {
        if (n++ >= 100)
            break;
        texts.push_back({format(e.second->mLat, "NS"), e.second});
    }
    return texts;
}

void CGL_Gradnetz::DrawLabels(const SGradnetzView &view, bool darkText)
{
    const std::vector<SGradnetzText> texts = LabelTexts(view);
    if (texts.empty())
        return;
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // The blend function is not set here; the one in force at the call applies.
    mFont.Bind();
    for (const SGradnetzText &t : texts)
        DrawLabel(t.mText.c_str(), *t.mLabel, darkText);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}
