// The terrain engine's GLSL programs: the status overlay, the terrain and the sea level.
// Every GL step is followed by CGL_CheckError, which logs and never stops the caller.
#pragma once

#include "terrain3d/engine/CGL_Matrix4.h"

#include <string>

// Drains pending GL errors into the engine log; true when there was one.
bool CGL_CheckError(const char *label);
bool CGL_CheckError(const std::string &label);
// The form used after attaching a shader: the source is logged instead of the error's name.
bool CGL_CheckErrorSource(const char *label, const char *source);
const char *CGL_ErrorName(unsigned code);

struct CGL_AttribBinding
{
    const char *name;
    unsigned index;
};

// The program texts held in the engine.
namespace CGL_Sources {
extern const char *const kOverlayVertex;
extern const char *const kOverlayFragment;
extern const char *const kTerrainVertex;
extern const char *const kTerrainFragment;
extern const char *const kWaterVertex;
extern const char *const kWaterFragment;
} // namespace CGL_Sources

class CGL_Shader
{
public:
    // type: GL_VERTEX_SHADER or GL_FRAGMENT_SHADER; 0 on failure.
    static unsigned LoadShader(unsigned type, const char *source);
    static unsigned CreateProgram(
        const char *vertex, const char *fragment, const CGL_AttribBinding *table, int n);
    // -1 when the name is not active in the program (logged).
    static int UniformLocation(unsigned program, const char *name);
};

class CGL_Shader_2D
{
public:
    CGL_Shader_2D() = default;
    bool InitShader(const char *vertex, const char *fragment);
    void SetWindowSize(int width, int height);
    void Use();
    void DrawTexturedQuad(
        float x0, float y0, float x1, float y1, float uA, float vA, float uB, float vB);
    unsigned Program() const { return mProgram; }

private:
    unsigned mProgram = 0;
    int mUniformSampler = -1, mUniformWindowWidth = -1, mUniformWindowHeight = -1, mUniformPos = -1;
    int mAttribVertex = -1, mAttribTextureCoord = -1;
    unsigned mQuadBuffer = 0;
    int mQuadStride = 16;
};

class CGL_Shader_3D
{
public:
    CGL_Shader_3D() = default;
    virtual ~CGL_Shader_3D() = default;
    virtual bool InitShader(const char *vertex, const char *fragment);
    void Use();
    // Use, then send the matrices and the lighting.
    virtual void Upload();
    void SetPerspective(int width, int height);
    void SetUseTexture(bool on);
    void SetUseLight(bool on);
    void SetColor(float r, float g, float b, float a);
    void SetPhaseUniform(float phase);

    CGL_Matrix4 mProjectionMatrix;
    CGL_Matrix4 mModelviewMatrix;
    CGL_Matrix4 mNormalBaseMatrix;
    CGL_Matrix4 mNormalMatrix;
    bool mLight = true;
    float mPhase = 0.0f;
    unsigned mProgram = 0;
    int mAttribVertex = -1, mAttribNormal = -1, mAttribTextureCoord = -1;
    int mUniformProjectionMatrix = -1, mUniformModelviewMatrix = -1, mUniformNormalMatrix = -1;
    int mUniformSampler = -1, mUniformSamplerPhase2 = -1, mUniformUseLight = -1;
    int mUniformUseTexture = -1, mUniformUseIso = -1, mUniformAmbientColor = -1;
    int mUniformLightingDirection = -1, mUniformDirectionalColor = -1;
    int mUniformColor = -1, mUniformPhase = -1;

protected:
    bool initProgram(const char *vertex, const char *fragment, const char *name);
};

struct CGL_Wave
{
    float posX, posY, frequency, centreX, centreY, radiusX, radiusY, angleA, angleB, speedA, speedB;
};

class CGL_ShaderWater : public CGL_Shader_3D
{
public:
    bool InitShader(const char *vertex, const char *fragment) override;
    void Upload() override;
    // Draws the wave table from the unseeded C library generator (only the look depends on it).
    void CreateWaves();
    void WaveStep();

    float mCurrentLevel = 0.0f;
    float mLevelValue = 0.0f;
    CGL_Wave mWaves[8] = {};
    float mWavePhase = 0.0f;
    int mUniformWaterLevel = -1;

private:
    void sendWaves();
};
