// The terrain engine's scene: model transform (rotation, translation, zoom, height
// exaggeration), the water switch, the mouse mode and the block diagram it draws.
#pragma once

#include <memory>

namespace RAro3Z {
class CDataRect;
}
class CGL_HeightMap;
class CGL_Matrix4;
class CGL_Shader_3D;
class CGL_ShaderWater;
struct LatLongBox;

class C3dfViewer
{
public:
    enum { FLAG_SEALEVEL = 1 };
    enum { MOUSE_ROTATE = 2, MOUSE_MOVE = 3 };

    C3dfViewer();
    ~C3dfViewer();

    bool LoadMap(const RAro3Z::CDataRect &texture, const RAro3Z::CDataRect *phase2,
        const RAro3Z::CDataRect &profile, const LatLongBox &box, int smoothing);
    void AddRotation(float ax, float ay, float az);
    void SetRotation(float ax, float ay, float az);
    void SetTranslation(float x, float y);
    void AddTranslation(float x, float y);
    void DragTranslation(float dx, float dy);
    void SetTargetScale(float sx, float sy, float sz);
    void MultiplyZoom(float factor);
    void Reset();
    bool ToggleFlag(int bit);
    bool TestFlag(int bit) const;
    void SetFlag(int bit, bool on);
    int SetMouseMode(int mode);
    int GetMouseMode() const;
    // One scene pass of a frame.
    void Draw(CGL_Shader_3D &terrain, CGL_ShaderWater &water, const float background[3]);
    // The z-scale step of a frame, alone.
    void StepScale();
    // The model transform, with or without the scale.
    CGL_Matrix4 ModelTransform(bool withScale) const;

    float Zoom() const;
    const float *Rotation() const;
    float TranspX() const;
    float TranspY() const;
    const float *ShownScale() const;
    const float *TargetScale() const;
    CGL_HeightMap &HeightMap();

private:
    struct Private;
    std::unique_ptr<Private> pa;
};
