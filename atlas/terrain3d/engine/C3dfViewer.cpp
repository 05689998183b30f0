/*
 * Holds the view state of the 3D scene and turns it into the matrices for a terrain pass and a
 * water pass. The setters only change stored numbers; Draw() reads them each frame, moves the
 * shown z scale one step, builds the transform, uploads both shaders and then draws. LoadMap()
 * replaces the height map's contents but leaves rotation, translation, zoom and scale as they
 * were, so a caller wanting the start view also calls Reset(). LoadMap() and Draw() need a current
 * OpenGL context.
 */
#include "terrain3d/engine/C3dfViewer.h"

#include "imagelib/RAro3Z.h"
#include "terrain3d/engine/CGL_HeightMap.h"
#include "terrain3d/engine/CGL_Matrix4.h"
#include "terrain3d/engine/CGL_Shader.h"
#include "terrain3d/engine/EngineLog.h"

#include <GL/glew.h>

#include <algorithm>

struct C3dfViewer::Private
{
    int contentMode = 0;
    int flags = FLAG_SEALEVEL;
    float zoom = 1.0f;
    float rotation[3] = {0, 0, 0};
    float mTranspX = 0, mTranspY = 0;
    float shownScale[3] = {1, 1, 1};
    // Only the z entry is approached step by step; x and y of shownScale stay at 1.
    float targetScale[3] = {1, 1, 1};
    CGL_HeightMap mHeightMap;
    int mouseMode = MOUSE_MOVE;
    int secondMode = 1;
};

C3dfViewer::C3dfViewer()
    : pa(std::make_unique<Private>())
{
}
C3dfViewer::~C3dfViewer() = default;

bool C3dfViewer::LoadMap(const RAro3Z::CDataRect &texture, const RAro3Z::CDataRect *phase2,
    const RAro3Z::CDataRect &profile, const LatLongBox &box, int smoothing)
{
    M3D_LOG("C3dfViewer::LoadMap START");
    // Clearing first means that a failed Create() leaves no mesh, and the height map's Draw() then
    // returns at once.
    pa->mHeightMap.Clear();
    M3D_LOG("HeightMap.Clear() OK");
    // Must come before Create(), whose vertices use the aspect and height scale worked out from
    // the box.
    pa->mHeightMap.SetLongLati(box);
    M3D_LOG("HeightMap.SetLongLati(LatLongBox);");
    if (!pa->mHeightMap.Create(profile, smoothing))
        return false;
    M3D_LOG("HeightMap.Create(Profile, NormalSmooth);");
    if (phase2)
        M3D_LOG("Grafics2: " << phase2->width << "x" << phase2->height << "x" << phase2->bits);
    else
        M3D_LOG("Grafics2: NULL");
    if (texture.data)
        pa->mHeightMap.SetTexture(texture);
    pa->mHeightMap.SetTexturePhase2(phase2);
    M3D_LOG("HeightMap.SetTexture(Grafics) OK");
    return true;
}

void C3dfViewer::AddRotation(float ax, float ay, float az)
{
    pa->rotation[0] += ax;
    pa->rotation[1] += ay;
    pa->rotation[2] += az;
}

void C3dfViewer::SetRotation(float ax, float ay, float az)
{
    pa->rotation[0] = ax;
    pa->rotation[1] = ay;
    pa->rotation[2] = az;
}

void C3dfViewer::SetTranslation(float x, float y)
{
    pa->mTranspX = x;
    pa->mTranspY = y;
}

void C3dfViewer::AddTranslation(float x, float y)
{
    pa->mTranspX += x;
    pa->mTranspY += y;
}

void C3dfViewer::DragTranslation(float dx, float dy)
{
    // Dividing by the zoom keeps a drag in step with the picture: dx = 100 moves -15 units at zoom
    // 1 and -7.5 at zoom 2.
    pa->mTranspX += dx / pa->zoom * -0.15f;
    pa->mTranspY += dy / pa->zoom * -0.15f;
    M3D_LOG("mTranspX=" << pa->mTranspX << " mTranspY=" << pa->mTranspY);
}

void C3dfViewer::SetTargetScale(float sx, float sy, float sz)
{
    pa->targetScale[0] = sx;
    pa->targetScale[1] = sy;
    pa->targetScale[2] = sz;
}

void C3dfViewer::MultiplyZoom(float factor)
{
    pa->zoom *= factor;
}

void C3dfViewer::Reset()
{
    SetRotation(0, 0, 0);
    SetTranslation(0, 0);
    pa->zoom = 1.0f;
    // Both scales are set, so the height jumps back to 1 instead of easing there.
    for (int k = 0; k < 3; ++k)
        pa->shownScale[k] = pa->targetScale[k] = 1.0f;
}

bool C3dfViewer::ToggleFlag(int bit)
{
    pa->flags ^= bit;
    return TestFlag(bit);
}

bool C3dfViewer::TestFlag(int bit) const
{
    return (pa->flags & bit) != 0;
}

void C3dfViewer::SetFlag(int bit, bool on)
{
    if (on)
        pa->flags |= bit;
    else
        pa->flags &= ~bit;
}

int C3dfViewer::SetMouseMode(int mode)
{
    // The value pairs are separate settings: 2 or 3 goes to mouseMode, 0 or 1 to secondMode.
    // Another value changes neither, though it is still returned.
    if (mode == MOUSE_ROTATE || mode == MOUSE_MOVE)
        pa->mouseMode = mode;
    else if (mode == 0 || mode == 1)
        pa->secondMode = mode;
    return mode;
}

int C3dfViewer::GetMouseMode() const
{
    return pa->mouseMode;
}

void C3dfViewer::StepScale()
{
    float &s = pa->shownScale[2];
    const float t = pa->targetScale[2];
    // A step is 1 % and is clamped to the target, so going from 1 to 2 takes about 70 calls and
    // never overshoots.
    if (t > s)
        s = std::min(t, float(s * 1.01f));
    else if (t < s)
        s = std::max(t, float(s / 1.01f));
}

CGL_Matrix4 C3dfViewer::ModelTransform(bool withScale) const
{
    // Each call multiplies from the left, so a point is scaled first, then turned about z, y and
    // x, then panned, and last pushed back from the eye: 400 units at zoom 1, 200 at zoom 2.
    CGL_Matrix4 m;
    if (withScale)
        m.Scale(pa->shownScale[0], pa->shownScale[1], pa->shownScale[2]);
    m.Rotate(pa->rotation[2], 0, 0, 1);
    m.Rotate(pa->rotation[1], 0, 1, 0);
    m.Rotate(pa->rotation[0], 1, 0, 0);
    m.Translate(pa->mTranspX, pa->mTranspY, 0);
    m.Translate(0, 0, -400.0f / pa->zoom);
    return m;
}

void C3dfViewer::Draw(CGL_Shader_3D &terrain, CGL_ShaderWater &water, const float background[3])
{
    glClearColor(background[0], background[1], background[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    StepScale();
    terrain.mModelviewMatrix = ModelTransform(true);
    terrain.mNormalBaseMatrix = ModelTransform(false);
    water.mProjectionMatrix = terrain.mProjectionMatrix;
    water.mModelviewMatrix = terrain.mModelviewMatrix;
    terrain.Upload();
    water.Upload();
    if (pa->contentMode == 0) {
        pa->mHeightMap.Draw(terrain);
        water.mModelviewMatrix = ModelTransform(true);
        if (TestFlag(FLAG_SEALEVEL)) {
            // The level gets the same factor as 16-bit samples in HeightAt(), so water and terrain
            // heights agree.
            water.mLevelValue = water.mCurrentLevel * pa->mHeightMap.mHeightScale;
            pa->mHeightMap.DrawWater(water);
            water.WaveStep();
        }
    }
}

float C3dfViewer::Zoom() const
{
    return pa->zoom;
}

const float *C3dfViewer::Rotation() const
{
    return pa->rotation;
}

float C3dfViewer::TranspX() const
{
    return pa->mTranspX;
}

float C3dfViewer::TranspY() const
{
    return pa->mTranspY;
}

const float *C3dfViewer::ShownScale() const
{
    return pa->shownScale;
}

const float *C3dfViewer::TargetScale() const
{
    return pa->targetScale;
}

CGL_HeightMap &C3dfViewer::HeightMap()
{
    return pa->mHeightMap;
}
