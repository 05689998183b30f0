// The block diagram of one map segment: a height-field surface over the profile grid, four
// walls and a bottom plate closing it into a block, and a sea-level sheet.
//
// Model space: 100 units south to north (y -50..50), 100 / aspect units west to east, z up,
// sea level at 0, the bottom at -10. Grid vertex (column i, row j) is stored at i * h + j.
#pragma once

#include "terrain3d/engine/CGL_VertexBufferObject.h"

#include <memory>
#include <vector>

namespace RAro3Z {
class CDataRect;
}
class CGL_Shader_3D;
class CGL_ShaderWater;
class CGL_Texture;

struct LatLongBox
{
    double north = 0, south = 0, east = 0, west = 0; // radians
};

// Four vertices per quad.
struct CGL_QuadArray
{
    int mVindex = 0;
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> texCoords;
    void Add(const float *p, const float *n, const float *t);
};

class CGL_HeightMap
{
public:
    CGL_HeightMap();
    ~CGL_HeightMap();

    void Clear();
    void SetLongLati(const LatLongBox &box);
    // False for a profile that cannot span a block (no pixels, fewer than 2 x 2).
    bool Create(const RAro3Z::CDataRect &profile, int passes);
    // The arrays and quad arrays alone, without GL.
    bool BuildMesh(const RAro3Z::CDataRect &profile, int passes);
    void CreateNormals();
    void SmoothNormals();
    void CreateQuads(CGL_QuadArray &quads, const std::vector<float> &edge, int order,
        const float *normal, float depth);
    void InitBottom();
    void InitWaterSurface();
    void SetTexture(const RAro3Z::CDataRect &image);
    void SetTexturePhase2(const RAro3Z::CDataRect *image);
    void Draw(CGL_Shader_3D &program);
    void DrawWater(CGL_ShaderWater &program);
    float HeightAt(const RAro3Z::CDataRect &profile, int i, int j) const;

    CGL_VertexBufferObject mSurface;
    CGL_VertexBufferObject mWalls[4];
    CGL_VertexBufferObject mBottom;
    CGL_VertexBufferObject mWaterBuffer;
    int mColumns = 0, mRows = 0;
    std::vector<float> mPositions;
    std::vector<float> mNormals;
    std::vector<float> mTexCoords;
    float mAspect = 1.0f;
    float mHeightScale = 1.0f;
    float mBaseHeightScale = 1.0f;
    std::unique_ptr<CGL_QuadArray> mWallQuads[4];
    std::unique_ptr<CGL_QuadArray> mBottomQuads;
    std::unique_ptr<CGL_QuadArray> mWaterSurface;
    std::unique_ptr<CGL_Texture> mTexture;
    std::unique_ptr<CGL_Texture> mTexturePhase2;

private:
    void buildQuadBuffer(CGL_VertexBufferObject &buffer, const CGL_QuadArray &quads);
    void buildSurfaceBuffer();
};
