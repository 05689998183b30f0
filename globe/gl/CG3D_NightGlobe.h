// The night view: a sphere of 10 x 5 tiles, each with a texture cut from the day image and one
// from the night image, drawn through the day/night shader with a movable light.
#pragma once

#include "gl/CVector3.h"

#include <string>

class CDataRect;
class CGL_NGO_ShaderNighttexture;

class CGL_NGO_TiledSphere
{
public:
    ~CGL_NGO_TiledSphere();
    void SetShape(int slices, float radiusX, int stacks, float radiusY);
    void SetTiles(unsigned *day, unsigned *night, int columns, int rows);
    void Draw();
    void DrawTile(int index);
    void BuildAndDrawPatch(float lon0, float lat0, float dLon, float dLat, int e, int f);
    void DrawStrips(const unsigned short *indices);
    void DeleteTextures();
    void GetTileCorner(int index, float *lon, float *lat, float *width, float *height) const;
    static void DrawVertexWithNormal(const CVector3<float> &centre, const CVector3<float> &vertex);

    int mVertexColumns = 0;
    int mVertexRows = 0;
    float mRadiusX = 25;
    float mRadiusY = 25;
    int mStacks = 50;
    int mSlices = 100;
    unsigned *mDayTextures = nullptr;
    unsigned *mNightTextures = nullptr;
    int mColumns = 10;
    int mRows = 5;
    int mCount = 50;
    float mTileLon = 0;
    float mTileLat = 0;
};

class CG3D_NightGlobe
{
public:
    CG3D_NightGlobe();
    void SetShaderFiles(const char *vertexPath, const char *fragmentPath);
    bool Init(const CDataRect *day, const CDataRect *night, const char *logFolder);
    void SetSunVector(float x, float y, float z);
    void SetSunAndLight(float x, float y, float z);
    void SetNightTime(float degrees);
    // Turns the sun's meridian to the geographic longitude (degrees east) where it is noon.
    void SetNoonLongitude(float longitude);
    // The light as the shader gets it: the light vector turned to the noon meridian.
    CVector3<float> ShaderLight() const;
    void SetZoom(float zoom);
    std::string GetShaderMessage() const;
    // Deletes the program and the shader object, so that a later Init builds a new one.
    void ReleaseShader();
    void Draw();
    static unsigned *CreateSplitTextures(
        const CDataRect *image, int columns, int rows, bool ignored = false);
    static void DrawAxis();

    // The program's one tiled sphere and one shader.
    static CGL_NGO_TiledSphere *Sphere();
    static CGL_NGO_ShaderNighttexture *Shader();

    CVector3<float> mSun;
    CVector3<float> mLight;
    // The sphere's own longitude (degrees) of the noon meridian; 0 leaves the light unturned.
    float mNoonTurn = 0;
    const char *mVertexFile = nullptr;
    const char *mFragmentFile = nullptr;
    int mSpare = 0;
};
