/*
 * Loads relief files into a 3D scene, applies parameter strings and user input to it, and draws
 * terrain, water and a status line with OpenGL. ReadMapfile lets a CMapSegment decode the file,
 * passes the pixels to the C3dfViewer and frees them again. The GL programs are created in the
 * first Draw3D or DrawOverlay, where a context is current, so code that sets shader values
 * elsewhere tests for the program first. Drawing also moves time on: water level, waves, automatic
 * rotation and the status countdown advance one step per call. The font and the process phase are
 * shared by all viewers of the process.
 */
#include "terrain3d/engine/CMap3DViewer.h"

#include "imagelib/RAro3Z.h"
#include "terrain3d/engine/C3dfViewer.h"
#include "terrain3d/engine/CGL_HeightMap.h"
#include "terrain3d/engine/CGL_Shader.h"
#include "terrain3d/engine/CGL_Texture.h"
#include "terrain3d/engine/CMapSegment.h"
#include "terrain3d/engine/EngineLog.h"

#include <GL/glew.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

// Counted in DrawOverlay calls, not in time, so a text vanishes sooner at a higher frame rate.
constexpr int kStatusFrames = 100;
constexpr float kWaterStep = 10.0f;
constexpr float kAutoRotateStep = 0.1f;
constexpr int kFontMargin = 2;
// Smoothing passes and mesh size a relief file may ask for; beyond them a file is damaged.
constexpr int kMaxSmoothing = 64;
// The limit applies to the product of the sides, not to each side: 8192 x 512 samples are exactly
// 4194304 and still pass.
constexpr long long kMaxMeshSamples = 2048LL * 2048LL;

// Written by "phase" in ParseParams and copied into a terrain program when Draw3D creates it. Once
// the program exists, SetParam is the way to change its blend value.
float gProcessPhase = 0.0f;
// Built by the first overlay drawn in the process, which also fixes its scale from that viewer's
// fontScale.
std::unique_ptr<CGL_FontTableau> gFont;

// The length of the result follows the text, so callers check the size before they use the values.
std::vector<float> numbers(const std::string &text)
{
    std::vector<std::string> parts;
    RAro3Z::SplitString(text, parts, ',');
    std::vector<float> out;
    for (const std::string &p : parts)
        out.push_back(RAro3Z::StringToFloat(p));
    return out;
}

std::vector<std::string> split(const std::string &text, char c)
{
    std::vector<std::string> parts;
    RAro3Z::SplitString(text, parts, c);
    return parts;
}

// The texture of a relief file, mirrored as the height map takes it; false when unreadable.
bool readMirroredTexture(const std::string &path, RAro3Z::CDataRect &texture)
{
    CMapSegment segment;
    const bool read = segment.ReadMapSegment(path) && segment.mTexture.data;
    if (read) {
        texture = segment.mTexture;
        // The pixels now belong to the caller's rectangle. Without this the FreeImage below would
        // delete them while the caller still uses them.
        segment.mTexture.data = nullptr;
        texture.MirrorVertical();
    }
    // The profile was decoded along with the texture but is not wanted here. This also runs after
    // a failed read, so nothing decoded is left behind.
    CMapSegment::FreeImage(segment.mProfile);
    CMapSegment::FreeImage(segment.mTexture);
    return read;
}

} // namespace

std::string Map3dNumber(double value)
{
    std::ostringstream out;
    // Default stream formatting switches to exponents for large values: 1234567 becomes
    // 1.23457e+06.
    out << value;
    return out.str();
}

struct CMap3DViewer::Private
{
    C3dfViewer scene;
    // Keeps the header and info values of the last file; its pixel blocks are held only while
    // ReadMapfile runs.
    CMapSegment segment;
    bool loadFailed = false;
    bool autoRotate = false;
    std::unique_ptr<CGL_Shader_2D> mShader2D;
    std::unique_ptr<CGL_Shader_3D> mShader3D;
    std::unique_ptr<CGL_ShaderWater> mShaderWater;
    float background[3] = {0, 0, 0};
    // The level the water moves towards. The level being drawn is mCurrentLevel of the water
    // program, which follows in Draw3D.
    float seaLevelTarget = 0;
    std::string phase2File;
    std::string status;
    int countdown = 0;
    float fontScale = 1.0f;
    // The string of the last load, kept so that ResetModel can apply it again.
    std::string parameters;
    std::string language = "en";
};

CMap3DViewer::CMap3DViewer()
    : pa(std::make_unique<Private>())
{
}

// CMapSegment does not free its pixel blocks itself. After a finished load they are null and these
// calls have nothing to delete. The destructor is defined here because the header sees Private
// only as an incomplete type.
CMap3DViewer::~CMap3DViewer()
{
    CMapSegment::FreeImage(pa->segment.mTexture);
    CMapSegment::FreeImage(pa->segment.mProfile);
}

float CMap3DViewer::ProcessPhase()
{
    return gProcessPhase;
}

std::string CMap3DViewer::StatusText(EStatus event, float value) const
{
    const bool de = pa->language == "de";
    switch (event) {
    case STATUS_RESET: return de ? "Modell zurückgesetzt" : "Model resetted";
    case STATUS_ROTATE_ON: return de ? "Drehen aktiviert" : "Rotation on";
    case STATUS_ROTATE_OFF: return de ? "Drehen deaktiviert" : "Rotation off";
    case STATUS_SEA_LEVEL:
        return (de ? "Meeresspiegel: " : "Sea level: ") + Map3dNumber(value) + "m";
    case STATUS_SEA_OFF: return de ? "Meeresspiegel: aus" : "Sea level: off";
    case STATUS_ELEVATION:
        // The factor is shown as a percentage: 1.5 gives "Elevation scale:150%".
        return (de ? "Überhöhung:" : "Elevation scale:") + Map3dNumber(double(value) * 100.0) + "%";
    }
    return std::string();
}

// Each new text restarts the countdown, so it gets its full 100 frames even when it replaces
// another one.
void CMap3DViewer::setStatus(const std::string &text)
{
    pa->status = text;
    pa->countdown = kStatusFrames;
}

void CMap3DViewer::ParseParams(const std::string &parameters)
{
    M3D_LOG("ParseParams params=" << parameters);
    for (const std::string &item : split(parameters, '&')) {
        if (item.empty())
            continue;
        const std::vector<std::string> parts = split(item, '=');
        if (parts.size() != 2)
            continue;
        const std::string &cmd = parts[0];
        const std::string &arg = parts[1];
        M3D_LOG("  cmd=" << cmd << " param=" << arg);
        if (cmd == "background") {
            const std::vector<float> v = numbers(arg);
            // A list with fewer than three numbers is ignored as a whole and the old colour stays;
            // numbers after the third are dropped.
            if (v.size() >= 3)
                std::copy(v.begin(), v.begin() + 3, pa->background);
        } else if (cmd == "zoom") {
            // Factors build up: zoom=2 followed by zoom=3 asks for six times the zoom. ResetModel
            // therefore resets the scene before it parses the string again.
            pa->scene.MultiplyZoom(RAro3Z::StringToFloat(arg));
        } else if (cmd == "rotation") {
            const std::vector<float> v = numbers(arg);
            if (v.size() >= 3)
                pa->scene.SetRotation(v[0], v[1], v[2]);
        } else if (cmd == "translate") {
            const std::vector<float> v = numbers(arg);
            if (v.size() >= 2)
                pa->scene.SetTranslation(v[0], v[1]);
        } else if (cmd == "phase2") {
            pa->phase2File = arg;
        } else if (cmd == "fontscale") {
            pa->fontScale = RAro3Z::StringToFloat(arg);
        } else if (cmd == "textoffset") {
            // Accepted; the status line always sits at half the height.
        } else if (cmd == "phase") {
            gProcessPhase = RAro3Z::StringToFloat(arg);
        } else if (cmd == "language") {
            pa->language = arg;
        }
    }
}

// Changes a running view and knows just two commands. Here "phase" goes straight to the terrain
// program and has no effect before the first Draw3D, whereas ParseParams stores it for programs
// yet to be created.
void CMap3DViewer::SetParam(const std::string &item)
{
    const std::vector<std::string> parts = split(item, '=');
    if (parts.size() != 2)
        return;
    if (parts[0] == "phase") {
        if (pa->mShader3D)
            pa->mShader3D->mPhase = RAro3Z::StringToFloat(parts[1]);
    } else if (parts[0] == "textline0") {
        setStatus(parts[1]);
    }
}

void CMap3DViewer::ResetModel()
{
    pa->autoRotate = false;
    pa->scene.Reset();
    ParseParams(pa->parameters);
    setStatus(StatusText(STATUS_RESET));
    // The target level is kept, so SwitchSeaLevel can bring the water back at the same height.
    pa->scene.SetFlag(C3dfViewer::FLAG_SEALEVEL, false);
    if (pa->mShader3D) {
        pa->mShader3D->mLight = true;
        pa->mShader3D->mPhase = 0.0f;
    }
}

bool CMap3DViewer::ReadMapfile(const std::string &file, const std::string &parameters)
{
    ResetModel();
    pa->parameters = parameters;
    ParseParams(parameters);
    // Each load stands on its own: a broken relief must not disable every later one.
    pa->loadFailed = false;

    RAro3Z::CDataRect phase2;
    // The flag also records that phase2 owns pixels to be freed below. A phase-2 file that cannot
    // be read does not fail the load; the map is then shown without it.
    const bool havePhase2 = !pa->phase2File.empty() && readMirroredTexture(pa->phase2File, phase2);

    CMapSegment &segment = pa->segment;
    const bool read = segment.ReadMapSegment(file);
    // Refused rather than drawn: a profile of other depths would give a flat block, and a raw
    // profile above 2048 x 2048 samples would need gigabytes of GL buffers for one relief.
    const bool usable = read && segment.HasUsableProfile()
        && (long long)segment.mProfile.width * segment.mProfile.height <= kMaxMeshSamples;
    if (usable) {
        // Texture and profile are mirrored alike so that they stay in register; the phase-2
        // texture was already mirrored when it was read.
        segment.mTexture.MirrorVertical();
        segment.mProfile.MirrorVertical();
        LatLongBox box;
        box.north = segment.mNorth;
        box.south = segment.mSouth;
        box.east = segment.mEast;
        box.west = segment.mWest;
        // The count comes from the file. It is clamped rather than refused: -3 becomes 0 and 500
        // becomes 64.
        const int passes = std::clamp(segment.mNSmooth, 0, kMaxSmoothing);
        pa->scene.LoadMap(
            segment.mTexture, havePhase2 ? &phase2 : nullptr, segment.mProfile, box, passes);
    }
    // Tests read and not usable, because a refused relief may also have left decoded blocks.
    // LoadMap must be done with the pixels by now, as they are deleted here.
    if (read) {
        CMapSegment::FreeImage(segment.mTexture);
        CMapSegment::FreeImage(segment.mProfile);
    }
    if (havePhase2)
        CMapSegment::FreeImage(phase2);
    if (!usable) {
        // The view shows no block rather than the last map's block under this map's title.
        pa->scene.HeightMap().Clear();
        pa->loadFailed = true;
        return false;
    }
    // Only the target jumps to 0. If the water program exists, its current level sinks there step
    // by step in Draw3D.
    pa->seaLevelTarget = 0;
    pa->scene.SetFlag(C3dfViewer::FLAG_SEALEVEL, false);
    if (pa->mShader3D)
        pa->mShader3D->mLight = true;
    M3D_LOG("Map3dlib::ReadMapfile OK");
    return true;
}

bool CMap3DViewer::SetTextures(const std::string &file, const std::string &phase2File)
{
    if (pa->loadFailed)
        return false;
    RAro3Z::CDataRect texture;
    // Nothing has been changed up to here, so an unreadable file leaves the shown model as it was.
    if (!readMirroredTexture(file, texture))
        return false;
    RAro3Z::CDataRect phase2;
    const bool havePhase2 = !phase2File.empty() && readMirroredTexture(phase2File, phase2);
    CGL_HeightMap &map = pa->scene.HeightMap();
    map.SetTexture(texture);
    // Null drops the second texture, both for an empty path and for a file that cannot be read.
    map.SetTexturePhase2(havePhase2 ? &phase2 : nullptr);
    pa->phase2File = phase2File;
    CMapSegment::FreeImage(texture);
    if (havePhase2)
        CMapSegment::FreeImage(phase2);
    M3D_LOG("CMap3DViewer::SetTextures OK");
    return true;
}

void CMap3DViewer::Translate(float dx, float dy)
{
    const float zoom = pa->scene.Zoom();
    // Dividing by the zoom shortens the step as the model grows: dx = 10 moves it by 2.25 at zoom
    // 1 and by 1.125 at zoom 2. The sign of dy is flipped, so a positive dy lowers the y
    // translation.
    pa->scene.AddTranslation(0.225f * dx / zoom, -0.225f * dy / zoom);
}

void CMap3DViewer::Rotate(float ax, float ay, float az)
{
    pa->scene.AddRotation(ax, ay, az);
}

void CMap3DViewer::Zoom(float factor)
{
    pa->scene.MultiplyZoom(factor);
}

void CMap3DViewer::SetElevationScale(float factor)
{
    // x and y keep the factor 1, so just the height is stretched.
    pa->scene.SetTargetScale(1, 1, factor);
    setStatus(StatusText(STATUS_ELEVATION, factor));
}

void CMap3DViewer::SetSeaLevel(float level)
{
    // Sets the goal and shows the water; the level itself moves in the following Draw3D calls.
    pa->seaLevelTarget = level;
    setStatus(StatusText(STATUS_SEA_LEVEL, level));
    pa->scene.SetFlag(C3dfViewer::FLAG_SEALEVEL, true);
}

bool CMap3DViewer::SwitchSeaLevel()
{
    const bool on = pa->scene.ToggleFlag(C3dfViewer::FLAG_SEALEVEL);
    // Switching off does not touch the target, so switching on again reports and uses the earlier
    // level.
    setStatus(on ? StatusText(STATUS_SEA_LEVEL, pa->seaLevelTarget) : StatusText(STATUS_SEA_OFF));
    return on;
}

bool CMap3DViewer::IsSeaLevelOn() const
{
    return pa->scene.TestFlag(C3dfViewer::FLAG_SEALEVEL);
}

void CMap3DViewer::SwitchRotation()
{
    pa->autoRotate = !pa->autoRotate;
    setStatus(StatusText(pa->autoRotate ? STATUS_ROTATE_ON : STATUS_ROTATE_OFF));
}

bool CMap3DViewer::IsRotating() const
{
    return pa->autoRotate;
}

int CMap3DViewer::SetMouseMode(int mode)
{
    return pa->scene.SetMouseMode(mode);
}

int CMap3DViewer::GetMouseMode() const
{
    return pa->scene.GetMouseMode();
}

void CMap3DViewer::Draw3D(int width, int height)
{
    CGL_CheckError("CMap3DViewer::Draw3D 1");
    GLint previous = 0;
    // Remembers the caller's program, which is put back at the end of this method.
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    CGL_CheckError("CMap3DViewer::Draw3D 1.1");
    if (!pa->mShader3D) {
        pa->mShader3D = std::make_unique<CGL_Shader_3D>();
        pa->mShader3D->InitShader(CGL_Sources::kTerrainVertex, CGL_Sources::kTerrainFragment);
        // The process phase is taken over only at this moment; later frames leave mPhase alone.
        pa->mShader3D->mPhase = gProcessPhase;
        CGL_CheckError("pa->mShader3D->InitShader");
    }
    if (!pa->mShaderWater) {
        pa->mShaderWater = std::make_unique<CGL_ShaderWater>();
        pa->mShaderWater->InitShader(CGL_Sources::kWaterVertex, CGL_Sources::kWaterFragment);
        pa->mShaderWater->CreateWaves();
        CGL_CheckError("pa->mShaderWater->InitShader");
    }
    // Moves the level by at most kWaterStep per frame, and min and max keep it from overshooting:
    // from 0 to a target of 35 it goes 10, 20, 30, 35.
    float &current = pa->mShaderWater->mCurrentLevel;
    if (pa->seaLevelTarget > current)
        current = std::min(pa->seaLevelTarget, current + kWaterStep);
    else if (pa->seaLevelTarget < current)
        current = std::max(pa->seaLevelTarget, current - kWaterStep);
    pa->mShader3D->Use();
    pa->mShader3D->SetPerspective(width, height);
    pa->mShaderWater->SetPerspective(width, height);
    CGL_CheckError("CMap3DViewer::Draw3D 2");
    // The scene starts with culling off; CGL_VertexBufferObject::Draw turns it on again for its
    // own meshes.
    glDisable(GL_CULL_FACE);
    pa->scene.Draw(*pa->mShader3D, *pa->mShaderWater, pa->background);
    pa->mShaderWater->WaveStep();
    // Added after the scene is drawn, so the turn shows in the next frame, and its speed depends
    // on the frame rate.
    if (pa->autoRotate)
        pa->scene.AddRotation(0, 0, kAutoRotateStep);
    glUseProgram(GLuint(previous));
    CGL_CheckError("CMap3DViewer::Draw3D 2");
    // Leaves texture unit 0 active for the caller, whichever unit the scene used last.
    glActiveTexture(GL_TEXTURE0);
}

void CMap3DViewer::DrawOverlay(int width, int height)
{
    if (!gFont) {
        gFont = std::make_unique<CGL_FontTableau>();
        gFont->LoadTgaAlphaMem(TerrainFont::kTga, TerrainFont::kTgaSize, TerrainFont::kGlyphs,
            kFontMargin, GL_NEAREST);
        gFont->mConvertUtf8 = true;
        gFont->mScale = pa->fontScale;
    }
    if (!pa->mShader2D) {
        pa->mShader2D = std::make_unique<CGL_Shader_2D>();
        pa->mShader2D->InitShader(CGL_Sources::kOverlayVertex, CGL_Sources::kOverlayFragment);
        pa->mShader2D->Use();
        pa->mShader2D->SetWindowSize(width, height);
        CGL_CheckError("pa->mShader2D->InitShader");
    }
    pa->mShader2D->Use();
    // Repeated on each call because the window may have changed size since the program was
    // created.
    pa->mShader2D->SetWindowSize(width, height);
    gFont->Begin();
    if (!pa->status.empty()) {
        gFont->DrawText(*pa->mShader2D, pa->status, 20.0f, float(height / 2));
        // Counts down after drawing, so a text set with 100 is drawn 100 times and is then
        // cleared. The first test keeps the counter from going below 0.
        if (pa->countdown > 0 && --pa->countdown == 0)
            pa->status.clear();
    }
    gFont->End();
}

const std::string &CMap3DViewer::CurrentStatus() const
{
    return pa->status;
}

int CMap3DViewer::StatusCountdown() const
{
    return pa->countdown;
}

bool CMap3DViewer::LoadFailed() const
{
    return pa->loadFailed;
}

const float *CMap3DViewer::Background() const
{
    return pa->background;
}

const std::string &CMap3DViewer::Language() const
{
    return pa->language;
}

const std::string &CMap3DViewer::Phase2File() const
{
    return pa->phase2File;
}

float CMap3DViewer::FontScale() const
{
    return pa->fontScale;
}

float CMap3DViewer::SeaLevelTarget() const
{
    return pa->seaLevelTarget;
}

float CMap3DViewer::CurrentWaterLevel() const
{
    // The level lives in the water program, so 0 is reported until the first Draw3D has created
    // it.
    return pa->mShaderWater ? pa->mShaderWater->mCurrentLevel : 0.0f;
}

float CMap3DViewer::TerrainPhase() const
{
    return pa->mShader3D ? pa->mShader3D->mPhase : 0.0f;
}

bool CMap3DViewer::HasPrograms() const
{
    // False until the first Draw3D, which creates both. The overlay program is not considered.
    return pa->mShader3D && pa->mShaderWater;
}

C3dfViewer &CMap3DViewer::Scene()
{
    return pa->scene;
}

CMapSegment &CMap3DViewer::Segment()
{
    // After ReadMapfile the header and info values can be read here, but the pixel pointers are
    // null.
    return pa->segment;
}
