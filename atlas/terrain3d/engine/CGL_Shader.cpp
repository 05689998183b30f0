/*
 * Holds the GLSL texts for the overlay, terrain and water programs, and the code that compiles,
 * links and feeds them. The InitShader methods build a program through CreateProgram, cache its
 * uniform and attribute locations, and return false when there is no program. Uniform writes go to
 * whichever program is current, so InitShader comes first, and then Use or Upload before a setter.
 * The water class reuses the terrain setup and moves its eight waves on the CPU, while the
 * fragment shader sums them for each pixel. The GL calls need a current context.
 */
#include "terrain3d/engine/CGL_Shader.h"

#include "terrain3d/engine/EngineLog.h"

#include <GL/glew.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace CGL_Sources {

// Takes positions in window pixels with the origin at the bottom left. In a window 800 wide, x = 0
// maps to -1, x = 400 to 0 and x = 800 to 1.
const char *const kOverlayVertex = R"(#version 330
attribute vec2 aVertexPosition;
attribute vec2 aTextureCoord;
uniform float uWindowWidth;
uniform float uWindowHeight;
uniform vec2 uPos;
varying vec2 vTextureCoord;
void main(void) {
    gl_Position = vec4(aVertexPosition.x / (uWindowWidth * 0.5) - 1.0,
                       aVertexPosition.y / (uWindowHeight * 0.5) - 1.0, 0.0, 1.0);
    vTextureCoord = aTextureCoord;
}
)";

const char *const kOverlayFragment = R"(#version 330
varying vec2 vTextureCoord;
uniform sampler2D uSampler;
void main(void) {
    gl_FragColor = texture2D(uSampler, vTextureCoord);
}
)";

// Normals are transformed with w = 0, so a translation in uNMatrix has no effect on them. The max
// with 0 leaves faces turned away from the light with the ambient colour alone.
const char *const kTerrainVertex = R"(#version 330
precision highp float;
precision highp int;
attribute vec3 aVertexPosition;
attribute vec3 aVertexNormal;
attribute vec2 aTextureCoord;
uniform mat4 uMVMatrix;
uniform mat4 uPMatrix;
uniform mat4 uNMatrix;
uniform vec3 uAmbientColor;
uniform vec3 uLightingDirection;
uniform vec3 uDirectionalColor;
uniform bool uUseLight;
varying vec2 vTextureCoord;
varying vec3 vLightWeighting;
void main(void) {
    gl_Position = uPMatrix * uMVMatrix * vec4(aVertexPosition, 1.0);
    vTextureCoord = aTextureCoord;
    if (!uUseLight) {
        vLightWeighting = vec3(1.0, 1.0, 1.0);
    } else {
        vec4 transformedNormal = uNMatrix * vec4(aVertexNormal, 0.0);
        float directional = max(dot(transformedNormal, vec4(uLightingDirection, 0.0)), 0.0);
        vLightWeighting = uAmbientColor + uDirectionalColor * directional;
    }
}
)";

// uPhase blends the two pictures: 0 shows uSampler alone, 1 shows uSamplerPhase2 alone. Lighting
// scales only the colour, so alpha passes through unchanged.
const char *const kTerrainFragment = R"(#version 330
precision highp float;
precision highp int;
varying vec2 vTextureCoord;
varying vec3 vLightWeighting;
uniform sampler2D uSampler;
uniform sampler2D uSamplerPhase2;
uniform sampler2D uSamplerIso;
uniform bool uUseTexture;
uniform bool uUseIso;
uniform vec4 uColor;
uniform float uPhase;
void main(void) {
    vec4 colour;
    if (uUseTexture) {
        colour = mix(texture2D(uSampler, vTextureCoord), texture2D(uSamplerPhase2, vTextureCoord), uPhase);
    } else {
        colour = uColor;
    }
    gl_FragColor = vec4(colour.rgb * vLightWeighting, colour.a);
}
)";

// The water level is added to z before the model-view transform, so it is measured in the units of
// the mesh, not of the screen. Lighting matches the terrain shader but has no switch to turn it
// off.
const char *const kWaterVertex = R"(#version 330
precision highp float;
precision highp int;
attribute vec3 aVertexPosition;
attribute vec3 aVertexNormal;
attribute vec2 aTextureCoord;
uniform mat4 uMVMatrix;
uniform mat4 uPMatrix;
uniform mat4 uNMatrix;
uniform vec3 uAmbientColor;
uniform vec3 uLightingDirection;
uniform vec3 uDirectionalColor;
uniform float uWaterLevel;
varying vec2 vTextureCoord;
varying vec3 vLightWeighting;
void main(void) {
    vec3 position = aVertexPosition;
    position.z += uWaterLevel;
    gl_Position = uPMatrix * uMVMatrix * vec4(position, 1.0);
    vTextureCoord = aTextureCoord;
    vec4 transformedNormal = uNMatrix * vec4(aVertexNormal, 0.0);
    float directional = max(dot(transformedNormal, vec4(uLightingDirection, 0.0)), 0.0);
    vLightWeighting = uAmbientColor + uDirectionalColor * directional;
}
)";

// Each posN holds a wave centre in texture coordinates in x and y, and the ring frequency in z. A
// wave gives 0 to 2, so eight of them divided by 16 keep s within 0 to 1. At s = 0.5 the colour is
// (0.1, 0.25, 0.65) and alpha is 0.65 * 0.5 + 0.1 = 0.425. Alpha is taken before lighting, so
// shading does not change the transparency.
const char *const kWaterFragment = R"(#version 330
precision highp float;
precision highp int;
varying vec2 vTextureCoord;
varying vec3 vLightWeighting;
uniform vec3 pos0;
uniform vec3 pos1;
uniform vec3 pos2;
uniform vec3 pos3;
uniform vec3 pos4;
uniform vec3 pos5;
uniform vec3 pos6;
uniform vec3 pos7;
uniform float phase;
float wave(vec3 p) {
    return sin(distance(p.xy, vTextureCoord) * p.z + phase) + 1.0;
}
void main(void) {
    float s = (wave(pos0) + wave(pos1) + wave(pos2) + wave(pos3) + wave(pos4) + wave(pos5)
               + wave(pos6) + wave(pos7)) / 16.0;
    vec3 colour = vec3(0.2 * s, 0.5 * s, 0.3 + 0.7 * s);
    float alpha = colour.b * 0.5 + 0.1;
    gl_FragColor = vec4(colour * vLightWeighting, alpha);
}
)";

} // namespace CGL_Sources

namespace {

const CGL_AttribBinding kOverlayTable[] = {{"aVertexPosition", 0}, {"aTextureCoord", 1}};
// Shared by the terrain and water programs through initProgram, so both vertex shaders have to
// keep these three attribute names.
const CGL_AttribBinding kTerrainTable[]
    = {{"aVertexPosition", 0}, {"aVertexNormal", 1}, {"aTextureCoord", 2}};

std::string hex(unsigned code)
{
    char text[16];
    std::snprintf(text, sizeof text, "%x", code);
    return text;
}

// The wave table is laid out for 15-bit draws; glibc's rand() reaches 2^31 - 1.
float rand01()
{
    // Both ends are reachable: a remainder of 0 gives 0 and 32767 gives exactly 1. A draw of 40000
    // leaves 7232, which gives about 0.22.
    return float(std::rand() % 32768) / 32767.0f;
}

} // namespace

const char *CGL_ErrorName(unsigned code)
{
    switch (code) {
    case 0x500: return "GL_INVALID_ENUM";
    case 0x501: return "GL_INVALID_VALUE";
    case 0x502: return "GL_INVALID_OPERATION";
    case 0x503: return "GL_STACK_OVERFLOW";
    case 0x504: return "GL_STACK_UNDERFLOW";
    case 0x505: return "GL_OUT_OF_MEMORY";
    case 0x506: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case 0x8031: return "GL_TABLE_TOO_LARGE";
    default: return "unknown";
    }
}

// glGetError hands out one recorded error per call and clears it, hence the loop. An error raised
// by an earlier unchecked call is reported under this label, so the label marks the latest point,
// not necessarily the cause.
bool CGL_CheckError(const char *label)
{
    bool any = false;
    // Bounded: without a current context some drivers report the same error forever.
    for (int i = 0; i < 64; ++i) {
        const GLenum code = glGetError();
        if (code == GL_NO_ERROR)
            break;
        any = true;
        M3D_LOG("after " << label << " glError: 0x" << hex(code) << " (" << CGL_ErrorName(code)
                         << ") ");
    }
    return any;
}

bool CGL_CheckError(const std::string &label)
{
    return CGL_CheckError(label.c_str());
}

bool CGL_CheckErrorSource(const char *label, const char *source)
{
    bool any = false;
    for (int i = 0; i < 64; ++i) {
        const GLenum code = glGetError();
        if (code == GL_NO_ERROR)
            break;
        any = true;
        M3D_LOG("after " << label << " glError: 0x" << hex(code) << " Name=" << source);
    }
    return any;
}

unsigned CGL_Shader::LoadShader(unsigned type, const char *source)
{
    // Drains errors left by earlier code, so that the checks below report only what happens from
    // here on.
    CGL_CheckError("LoadShader START");
    const GLuint shader = glCreateShader(type);
    CGL_CheckError("glCreateShader");
    if (!shader)
        return 0;
    // With no length array given, GL reads the source up to its terminating zero.
    glShaderSource(shader, 1, &source, nullptr);
    CGL_CheckError("glShaderSource");
    glCompileShader(shader);
    CGL_CheckError("glCompileShader");
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    CGL_CheckError("glGetShaderiv");
    if (compiled)
        return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    if (length > 0) {
        std::vector<char> log(size_t(length) + 1, '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        M3D_LOG("CGL_Shader::LoadShader: " << source);
        M3D_LOG("Could not compile shader: " << type << " " << log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

unsigned CGL_Shader::CreateProgram(
    const char *vertex, const char *fragment, const CGL_AttribBinding *table, int n)
{
    M3D_LOG("CGL_Shader::CreateProgram START");
    const GLuint vertexShader = LoadShader(GL_VERTEX_SHADER, vertex);
    if (!vertexShader) {
        M3D_LOG("***** LoadShader FAILED");
        return 0;
    }
    M3D_LOG("LoadShader vertexShader ok!");
    const GLuint fragmentShader = LoadShader(GL_FRAGMENT_SHADER, fragment);
    if (!fragmentShader) {
        M3D_LOG("***** LoadShader FAILED");
        return 0;
    }
    M3D_LOG("LoadShader fragmentShader ok!");
    GLuint program = glCreateProgram();
    CGL_CheckError("glCreateProgram");
    if (!program)
        return 0;
    glAttachShader(program, vertexShader);
    CGL_CheckErrorSource("glAttachShader - vertexShader", vertex);
    glAttachShader(program, fragmentShader);
    CGL_CheckErrorSource("glAttachShader - fragmentShader", fragment);
    // Attribute indices take effect only at link time, so they must be bound before glLinkProgram.
    for (int i = 0; i < n; ++i)
        glBindAttribLocation(program, table[i].index, table[i].name);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        if (length > 0) {
            std::vector<char> log(size_t(length) + 1, '\0');
            glGetProgramInfoLog(program, length, nullptr, log.data());
            M3D_LOG("Could not link program: " << log.data());
        }
        // Zeroing the name after deletion lets the InitShader methods detect a failed link with
        // the same test as a failed compile.
        glDeleteProgram(program);
        program = 0;
    }
    CGL_CheckError("CreateProgram");
    M3D_LOG("CGL_Shader::CreateProgram OK");
    return program;
}

// A uniform that is declared but does not affect the shader's output may be dropped by the GLSL
// compiler and then counts as not found. The result can still be stored and used, because GL
// silently ignores uniform writes to location -1.
int CGL_Shader::UniformLocation(unsigned program, const char *name)
{
    const GLint location = glGetUniformLocation(program, name);
    if (location < 0)
        M3D_LOG("***** uniform not found:" << name);
    return location;
}

// Overlay

bool CGL_Shader_2D::InitShader(const char *vertex, const char *fragment)
{
    M3D_LOG("CGL_Shader_2D::InitShader START");
    mProgram = CGL_Shader::CreateProgram(vertex, fragment, kOverlayTable, 2);
    M3D_LOG("VertSource=" << vertex);
    M3D_LOG("FragSource=" << fragment);
    if (!mProgram)
        return false;
    // The sampler write below goes to the current program, so the new program must be made current
    // first. It stays current on return.
    glUseProgram(mProgram);
    mUniformWindowWidth = CGL_Shader::UniformLocation(mProgram, "uWindowWidth");
    mUniformWindowHeight = CGL_Shader::UniformLocation(mProgram, "uWindowHeight");
    mUniformPos = CGL_Shader::UniformLocation(mProgram, "uPos");
    mUniformSampler = CGL_Shader::UniformLocation(mProgram, "uSampler");
    mAttribVertex = glGetAttribLocation(mProgram, "aVertexPosition");
    mAttribTextureCoord = glGetAttribLocation(mProgram, "aTextureCoord");
    M3D_LOG("mAttribVertex=" << mAttribVertex);
    M3D_LOG("mAttribTextureCoord=" << mAttribTextureCoord);
    glUniform1i(mUniformSampler, 0);
    CGL_CheckError("CGL_Shader_2D::InitShader");
    glGenBuffers(1, &mQuadBuffer);
    return true;
}

// Writes to the current program, so call it after InitShader or Use, and again whenever the window
// size changes. Both values must be above 0, because the vertex shader divides by them.
void CGL_Shader_2D::SetWindowSize(int width, int height)
{
    glUniform1f(mUniformWindowWidth, float(width));
    glUniform1f(mUniformWindowHeight, float(height));
}

void CGL_Shader_2D::Use()
{
    glUseProgram(mProgram);
    CGL_CheckError("CGL_Shader_2D::glUseProgram");
}

// Draws with whatever program and texture are bound, so Use and the texture binding come first.
// Does nothing until InitShader has succeeded.
void CGL_Shader_2D::DrawTexturedQuad(
    float x0, float y0, float x1, float y1, float uA, float vA, float uB, float vB)
{
    if (!mProgram || mAttribVertex < 0 || mAttribTextureCoord < 0)
        return;
    // Each corner is x, y, u, v: 16 bytes, which matches mQuadStride and puts the texture
    // coordinates at byte 8. The corners run counter-clockwise when x0 < x1 and y0 < y1. That
    // order matters because CGL_FontTableau::Begin culls back faces, so a reversed quad would
    // vanish.
    const float vertices[16] = {x0, y0, uA, vA, x1, y0, uB, vA, x1, y1, uB, vB, x0, y1, uA, vB};
    glBindBuffer(GL_ARRAY_BUFFER, mQuadBuffer);
    // GL copies the array here, so the local one may go out of scope after the draw.
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(GLuint(mAttribVertex));
    glEnableVertexAttribArray(GLuint(mAttribTextureCoord));
    glVertexAttribPointer(GLuint(mAttribVertex), 2, GL_FLOAT, GL_FALSE, mQuadStride, nullptr);
    glVertexAttribPointer(GLuint(mAttribTextureCoord), 2, GL_FLOAT, GL_FALSE, mQuadStride,
        reinterpret_cast<const void *>(8));
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    // Enabled arrays are not tied to a program, so they are switched off again to keep them out of
    // draws made with other shaders.
    glDisableVertexAttribArray(GLuint(mAttribVertex));
    glDisableVertexAttribArray(GLuint(mAttribTextureCoord));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Terrain

bool CGL_Shader_3D::initProgram(const char *vertex, const char *fragment, const char *name)
{
    M3D_LOG(name << "::InitShader START");
    M3D_LOG(vertex);
    M3D_LOG(fragment);
    mProgram = CGL_Shader::CreateProgram(vertex, fragment, kTerrainTable, 3);
    M3D_LOG(std::string(74, '+'));
    if (!mProgram)
        return false;
    glUseProgram(mProgram);
    // The water sources held above declare no samplers, uColor, uPhase, uUseLight or uUseTexture.
    // For that program these lookups log a miss and return -1, and the writes to them have no
    // effect.
    mUniformProjectionMatrix = CGL_Shader::UniformLocation(mProgram, "uPMatrix");
    mUniformModelviewMatrix = CGL_Shader::UniformLocation(mProgram, "uMVMatrix");
    mUniformNormalMatrix = CGL_Shader::UniformLocation(mProgram, "uNMatrix");
    mUniformSampler = CGL_Shader::UniformLocation(mProgram, "uSampler");
    mUniformUseLight = CGL_Shader::UniformLocation(mProgram, "uUseLight");
    mUniformUseTexture = CGL_Shader::UniformLocation(mProgram, "uUseTexture");
    mUniformUseIso = CGL_Shader::UniformLocation(mProgram, "uUseIso");
    mUniformAmbientColor = CGL_Shader::UniformLocation(mProgram, "uAmbientColor");
    mUniformLightingDirection = CGL_Shader::UniformLocation(mProgram, "uLightingDirection");
    mUniformDirectionalColor = CGL_Shader::UniformLocation(mProgram, "uDirectionalColor");
    mUniformColor = CGL_Shader::UniformLocation(mProgram, "uColor");
    mUniformPhase = CGL_Shader::UniformLocation(mProgram, "uPhase");
    mUniformSamplerPhase2 = CGL_Shader::UniformLocation(mProgram, "uSamplerPhase2");
    mAttribVertex = glGetAttribLocation(mProgram, "aVertexPosition");
    mAttribNormal = glGetAttribLocation(mProgram, "aVertexNormal");
    mAttribTextureCoord = glGetAttribLocation(mProgram, "aTextureCoord");
    // Starting values until the setters are called: a light grey for untextured drawing and an
    // even blend of the two pictures. The samplers read texture units 0 and 1, so the pictures
    // must be bound there.
    glUniform4f(mUniformColor, 0.8f, 0.8f, 0.8f, 1.0f);
    glUniform1f(mUniformPhase, 0.5f);
    glUniform1i(mUniformSampler, 0);
    glUniform1i(mUniformSamplerPhase2, 1);
    M3D_LOG("mUniformProjectionMatrix  =" << mUniformProjectionMatrix);
    M3D_LOG("mUniformModelviewMatrix   =" << mUniformModelviewMatrix);
    M3D_LOG("mUniformNormalMatrix      =" << mUniformNormalMatrix);
    M3D_LOG("mUniformSampler           =" << mUniformSampler);
    M3D_LOG("mUniformSamplerPhase2     =" << mUniformSamplerPhase2);
    M3D_LOG("mUniformUseLight          =" << mUniformUseLight);
    M3D_LOG("mUniformAmbientColor      =" << mUniformAmbientColor);
    M3D_LOG("mUniformLightingDirection =" << mUniformLightingDirection);
    M3D_LOG("mUniformDirectionalColor  =" << mUniformDirectionalColor);
    M3D_LOG("mUniformUseTexture        =" << mUniformUseTexture);
    M3D_LOG("mAttribVertex             =" << mAttribVertex);
    M3D_LOG("mAttribNormal             =" << mAttribNormal);
    M3D_LOG("mAttribTextureCoord       =" << mAttribTextureCoord);
    CGL_CheckError(std::string(name) + "::InitShader");
    return true;
}

bool CGL_Shader_3D::InitShader(const char *vertex, const char *fragment)
{
    return initProgram(vertex, fragment, "CGL_Shader_3D");
}

void CGL_Shader_3D::Use()
{
    glUseProgram(mProgram);
    CGL_CheckError("CGL_Shader_3D::glUseProgram");
}

// Sends the matrices as they stand at this moment, so later changes to the members need another
// Upload. mNormalBaseMatrix is separate from mModelviewMatrix, and the caller has to keep it in
// step with the model's rotation and scale.
void CGL_Shader_3D::Upload()
{
    Use();
    glUniformMatrix4fv(mUniformProjectionMatrix, 1, GL_FALSE, mProjectionMatrix.m);
    glUniformMatrix4fv(mUniformModelviewMatrix, 1, GL_FALSE, mModelviewMatrix.m);
    // The inverse transpose keeps normals perpendicular to a surface that is scaled unevenly:
    // doubling z in the base matrix halves z in the normal. For a base matrix that cannot be
    // inverted, Inverted gives the identity and normals pass unchanged.
    mNormalMatrix = mNormalBaseMatrix.Inverted().Transposed();
    glUniformMatrix4fv(mUniformNormalMatrix, 1, GL_FALSE, mNormalMatrix.m);
    glUniform1i(mUniformUseLight, mLight ? 1 : 0);
    glUniform3f(mUniformAmbientColor, 0.3f, 0.3f, 0.3f);
    glUniform3f(mUniformDirectionalColor, 0.8f, 0.8f, 0.8f);
    // This vector has a length of about 0.995, so a unit normal facing it gets a weight of about
    // 0.3 + 0.8 * 0.995 = 1.1 per channel.
    glUniform3f(mUniformLightingDirection, -0.5f, 0.5f, 0.7f);
}

// Changes only the member matrices; Upload sends them. The reset comes first because Perspective
// multiplies into the existing matrix, so repeated resizes would otherwise pile up. An 800 by 600
// window gives an aspect of 1.333, and a height of 0 falls back to 1. The model-view matrix is
// reset too, so the camera must be set up afterwards.
void CGL_Shader_3D::SetPerspective(int width, int height)
{
    mProjectionMatrix.SetIdentity();
    mProjectionMatrix.Perspective(
        45.0f, height > 0 ? float(width) / float(height) : 1.0f, 1.0f, 2000.0f);
    mModelviewMatrix.SetIdentity();
}

// Like the three setters below, this writes straight to the current program and stores nothing in
// the object, so Use or Upload has to come first.
void CGL_Shader_3D::SetUseTexture(bool on)
{
    glUniform1i(mUniformUseTexture, on ? 1 : 0);
}

// Leaves mLight alone, so the next Upload replaces this setting with the member's value.
void CGL_Shader_3D::SetUseLight(bool on)
{
    glUniform1i(mUniformUseLight, on ? 1 : 0);
}

void CGL_Shader_3D::SetColor(float r, float g, float b, float a)
{
    glUniform4f(mUniformColor, r, g, b, a);
}

void CGL_Shader_3D::SetPhaseUniform(float phase)
{
    glUniform1f(mUniformPhase, phase);
}

// Sea level

bool CGL_ShaderWater::InitShader(const char *vertex, const char *fragment)
{
    if (!initProgram(vertex, fragment, "CGL_ShaderWater"))
        return false;
    mUniformWaterLevel = CGL_Shader::UniformLocation(mProgram, "uWaterLevel");
    return true;
}

void CGL_ShaderWater::Upload()
{
    // The base call must come first: it makes this program current, which the write of the level
    // relies on.
    CGL_Shader_3D::Upload();
    glUniform1f(mUniformWaterLevel, mLevelValue);
}

void CGL_ShaderWater::CreateWaves()
{
    for (CGL_Wave &w : mWaves) {
        w.posX = 0.5f;
        w.posY = 0.5f;
        w.frequency = 50 + 50 * rand01();
        w.centreX = rand01();
        w.centreY = rand01();
        w.radiusX = 0.1f + 0.2f * rand01();
        w.radiusY = 0.1f + 0.2f * rand01();
        w.angleA = float(M_PI) * rand01();
        w.angleB = float(M_PI) * rand01();
        w.speedA = 0.001f + 0.001f * rand01();
        w.speedB = 0.001f + 0.001f * rand01();
    }
    mWavePhase = 3.141f * rand01();
    if (!mProgram)
        return;
    glUseProgram(mProgram);
    sendWaves();
    glUniform1f(glGetUniformLocation(mProgram, "phase"), 0.0f);
}

// Needs the program to be current. The count of 8 has to match both mWaves and the uniforms pos0
// to pos7 in the fragment shader.
void CGL_ShaderWater::sendWaves()
{
    for (int i = 0; i < 8; ++i) {
        const std::string name = "pos" + std::to_string(i);
        glUniform3f(glGetUniformLocation(mProgram, name.c_str()), mWaves[i].posX, mWaves[i].posY,
            mWaves[i].frequency);
    }
}

// Advances by a fixed amount per call, not by elapsed time, so the call rate sets the speed. A
// centre of 0.5 with radius 0.2 and angle 0 puts posX at 0.7. The two angles advance at separate
// speeds, so the path drifts instead of repeating one ellipse.
void CGL_ShaderWater::WaveStep()
{
    glUseProgram(mProgram);
    for (CGL_Wave &w : mWaves) {
        w.posX = w.centreX + w.radiusX * std::cos(w.angleA);
        w.posY = w.centreY + w.radiusY * std::sin(w.angleB);
        w.angleA += w.speedA;
        w.angleB += w.speedB;
    }
    // A growing phase moves the rings towards their centres. One full cycle takes about 6.283 /
    // 0.003 = 2094 calls.
    mWavePhase += 0.003f;
    if (!mProgram)
        return;
    sendWaves();
    glUniform1f(glGetUniformLocation(mProgram, "phase"), mWavePhase);
}
