// A latitude/longitude window of the globe's ellipsoid as geometry: immediate-mode strips,
// point lists and vertex-array meshes with heights, rotation or Mercator rows.
#pragma once

#include "gl/CVector3.h"

#include <cstdint>
#include <vector>

template <typename V> struct CGL_PatchArraysT
{
    V *mVertices = nullptr;
    V *mNormals = nullptr;
    float *mTexCoords = nullptr; // u, v pairs
    uint16_t *mIndices = nullptr;
    void *mSpare = nullptr;

    void Clear()
    {
        mVertices = mNormals = nullptr, mTexCoords = nullptr, mIndices = nullptr, mSpare = nullptr;
    }
    void AllocVertices(int n) { mVertices = new V[n]; }
    void AllocNormals(int n) { mNormals = new V[n]; }
    void AllocTexCoords(int n) { mTexCoords = new float[size_t(n) * 2](); }
    void AllocIndices(int n) { mIndices = new uint16_t[n](); }
    void Release()
    {
        delete[] mVertices;
        delete[] mNormals;
        delete[] mTexCoords;
        delete[] mIndices;
        delete[] static_cast<char *>(mSpare);
        Clear();
    }
};

using CGL_PatchArrays = CGL_PatchArraysT<CVector3<double>>;
using CGL_PatchArraysF = CGL_PatchArraysT<CVector3<float>>;

// Caller's grid of 16-bit heights in metres, row width in values.
struct SHeightGrid
{
    const int16_t *mData = nullptr;
    int mSpare = 0;
    int mWidth = 0;
};

class CGL_Patch
{
public:
    void DrawPositionStrips(
        double lonStart, double latStart, double dLon, double dLat, unsigned S, unsigned T) const;
    void DrawTexturedStrips(double lonStart, double latStart, double dLon, double dLat, int S,
        int T, int positionsOnly) const;
    float *CreatePositionArray(float lonStart, float latStart, float dLon, float dLat, unsigned S,
        unsigned T, unsigned *count) const;
    void CollectPoints(double lonStart, double latStart, double dLon, double dLat, int S, int T,
        std::vector<CVector3<double>> &out) const;
    void CreateMesh(CGL_PatchArrays &mesh, double lonStart, double latStart, double dLon,
        double dLat, double rotation, const SHeightGrid *heights, double heightScale,
        bool positionsOnly) const;
    void CreateMercatorMesh(CGL_PatchArrays &mesh, double lonStart, double latStart, double dLon,
        double dLat, double rotation, const SHeightGrid *heights, double heightScale);
    void DrawStrips(const CGL_PatchArrays &mesh, int mode) const;

    // Grid point (alpha, theta) of the window with this patch's radii.
    CVector3<double> Point(double alpha, double theta) const;

    std::vector<CVector3<double>> mCornerPoints;
    double mRadiusA = 25;
    double mRadiusB = 25;
    int mPsegS = 0;
    int mPsegT = 0;
};

// Program-wide wire overlay of DrawStrips; off at start.
void SetPatchWireOverlay(bool on);
bool PatchWireOverlay();

double MercatorY(double phi);
double MercatorYFromColatitude(double c);
double HeightValueToGlobe(short h);
double GetGridHeight(const SHeightGrid &heights, int column, int row);
