// Graticule: meridians and parallels over the visible part of the globe, spaced by the detail
// level, and their degree labels at the edge of the view.
#pragma once

#include "gl/CGL_FontTableau.h"
#include "gl/SGradnetzView.h"
#include "util/CSegment.h"

#include <set>
#include <string>
#include <vector>

class CGL_EllipsoidPatched;

struct SGradnetzLabel
{
    bool mVisible = false;
    int mKind = 0; // 0 meridian, 1 parallel
    float mX = 0, mY = 0;
    float mLon = 0, mLat = 0;
};

// A label as the 2D pass writes it.
struct SGradnetzText
{
    std::string mText;
    const SGradnetzLabel *mLabel;
};

class CGL_Gradnetz
{
public:
    // dataFolder holds "Resource1x" and "Resource2x".
    bool LoadTextTableau(const std::string &dataFolder);
    // ellipsoids[0] is the base globe, ellipsoids[n] the grid of level n.
    void DrawGrid(const std::set<CSegment> &visible, CGL_EllipsoidPatched *const *ellipsoids,
        const SGradnetzView &view);
    void DrawLabels(const SGradnetzView &view, bool darkText);
    // The texts DrawLabels writes, in order: up to 100 meridians, then up to 100 parallels,
    // each nearest to the view centre first.
    std::vector<SGradnetzText> LabelTexts(const SGradnetzView &view) const;
    void AddLabel(int kind, float lon, float lat);
    void DrawText(const char *text, int x, int y);
    void BindFont();

    static float Spacing(int level);

    std::vector<SGradnetzLabel> mLabels;
    CGL_FontTableau mFont;

private:
    void DrawLabel(const char *text, const SGradnetzLabel &label, bool darkText);
};

void ProjectGlobePoint(
    const SGradnetzView &view, double lon, double lat, float *x, float *y, float *z);
double GetHorizonDepth(const SGradnetzView &view);
void PlaceGradnetzLabel(const SGradnetzView &view, SGradnetzLabel &label, double threshold);
std::string FormatDegrees(float value, const char letters[2]);
std::string FormatDegMin(float value, const char letters[2]);
std::string FormatDegMinSec(float value, const char letters[2]);
