// The globe as a latitude/longitude grid on an ellipsoid: one display list with one texture,
// or cut into patches drawn one by one (textured, or untextured for the picking passes).
#pragma once

#include "gl/CGL_MatObject.h"
#include "gl/CGL_Object.h"
#include "gl/CGL_Patch.h"
#include "gl/CGL_Texture.h"
#include "util/CSegment.h"

#include <functional>
#include <map>
#include <vector>

class CGL_Ellipsoid : public CGL_Object,
                      public CGL_Patch,
                      public CGL_Texture,
                      public CGL_MatObject<double>
{
public:
    CGL_Ellipsoid() = default;
    ~CGL_Ellipsoid() override = default;

    void SetGeometry(
        int lonSteps, double radiusA, int latSteps, double radiusB, const float colour[4]);
    void SetSteps(int lonSteps, int latSteps);
    void SetRadius(double r);
    void MakeObject() override;
    void MakeMaterialObject();

    int mLatSteps = 0;
    int mLonSteps = 0;
    float mColour[4] = {1, 1, 1, 1};
    float mColour2[4] = {1, 1, 1, 1};
    bool mTextured = false;

private:
    void EmitSurface(bool textured);
};

// The engine's test whether any of a patch's points is on screen.
using PatchOnScreenTest = std::function<bool(const std::vector<CVector3<double>> &)>;

class CGL_EllipsoidPatched : public CGL_Ellipsoid
{
public:
    // Patched ellipsoids are drawn patch by patch, never compiled as a whole; reports and
    // compiles nothing.
    void MakeObject() override;
    void SetPatches(int patchesX, int patchesY);
    void SetPatchTextures(const unsigned *handles, int patchesX, int patchesY);
    void CalcPatchSteps();
    void ResetOrientation();
    void DrawPatch(const int patch[2], int mode);
    void DrawWithoutTexture(int renderMode, const std::vector<CSegment> *segments);
    void DrawAll();
    void DrawAllList();
    void DrawPatches(int mode);
    // Each patch with its own texture, in row order.
    void DrawEachTexturedPatch();
    void DrawColorCode(std::map<int, CSegment> &codes);
    void CheckVisible(const PatchOnScreenTest &onScreen, const std::vector<CSegment> *segments,
        std::vector<CSegment> &visible);
    bool IsPatchVisible(const PatchOnScreenTest &onScreen, int x, int y);
    void GetPatchPoints(int x, int y, std::vector<CVector3<double>> &out) const;
    float *CreatePatchPositions(int index, unsigned *count) const;

    // Centre of patch (x, y) in object coordinates (before the orientation matrix).
    CVector3<double> PatchCentre(int x, int y) const;

    int mEngineValue = 0;
    const unsigned *mHandles = nullptr;
    int mPatchesX = 0;
    int mPatchesY = 0;
    long long mPatchCount = 0; // beyond int at the finest grid levels
    double mStartLon = 0;
    double mStartLat = 0;
    double mPatchLon = 0;
    double mPatchLat = 0;

private:
    void PatchStart(int x, int y, double &lonStart, double &latStart, float &dLon, float &dLat);
};

// Program-wide counter of the feedback pass; never reset.
int PickCounter();
void SetPickCounter(int value);
