// The terrain engine's viewer: owns the scene, the segment of the loaded relief file, the GL
// programs and the status line, and reads the parameter string of a load.
//
// Parameter string: items joined by "&", each "command=argument" (exactly one "="), applied
// left to right: background=r,g,b  zoom=f (multiplies)  rotation=x,y,z  translate=x,y
// phase2=path  fontscale=f  textoffset=n  phase=f  language=de|...
#pragma once

#include <memory>
#include <string>

class C3dfViewer;
class CMapSegment;

class CMap3DViewer
{
public:
    enum EStatus {
        STATUS_RESET,
        STATUS_ROTATE_ON,
        STATUS_ROTATE_OFF,
        STATUS_SEA_LEVEL,
        STATUS_SEA_OFF,
        STATUS_ELEVATION
    };

    CMap3DViewer();
    ~CMap3DViewer();

    bool ReadMapfile(const std::string &file, const std::string &parameters);
    // Replaces the map and the phase-2 texture of the loaded model (an empty phase-2 path drops
    // it); the height map, the transforms and the blend weight stay. False without a loaded
    // model or when the first file cannot be read.
    bool SetTextures(const std::string &file, const std::string &phase2File);
    void ResetModel();
    void ParseParams(const std::string &parameters);
    void SetParam(const std::string &item);
    void Translate(float dx, float dy);
    void Rotate(float ax, float ay, float az);
    void Zoom(float factor);
    void SetElevationScale(float factor);
    void SetSeaLevel(float level);
    bool SwitchSeaLevel();
    bool IsSeaLevelOn() const;
    void SwitchRotation();
    bool IsRotating() const;
    int SetMouseMode(int mode);
    int GetMouseMode() const;

    void Draw3D(int width, int height);
    void DrawOverlay(int width, int height);

    std::string StatusText(EStatus event, float value = 0) const;
    // Shown state, for the scene and for tests.
    const std::string &CurrentStatus() const;
    int StatusCountdown() const;
    bool LoadFailed() const;
    const float *Background() const;
    const std::string &Language() const;
    const std::string &Phase2File() const;
    float FontScale() const;
    float SeaLevelTarget() const;
    float CurrentWaterLevel() const;
    float TerrainPhase() const;
    bool HasPrograms() const;
    C3dfViewer &Scene();
    CMapSegment &Segment();
    // The process-wide blend value set by "phase".
    static float ProcessPhase();

private:
    void setStatus(const std::string &text);
    struct Private;
    std::unique_ptr<Private> pa;
};

// Formats a number as the status line writes it: at most six significant digits, no
// trailing zeros.
std::string Map3dNumber(double value);
