// The one door of the Qt side into the terrain engine. Every call but ReadMapfile does
// nothing (false, 0) until the first ReadMapfile has created the viewer. GL work happens only
// in Draw (and ReadMapfile), with the caller's context current.
#pragma once

#include <memory>
#include <string>

class CMap3DViewer;

class Map3dlib
{
public:
    Map3dlib();
    ~Map3dlib();

    bool ReadMapfile(const std::string &file, const std::string &parameters);
    bool Draw(int width, int height);
    // Another pair of blended textures on the loaded relief; GL context current.
    bool SetTextures(const std::string &file, const std::string &phase2File);
    void ResetModel();
    void SetParam(const std::string &item);
    void Translate(float dx, float dy);
    void Rotate(float ax, float ay, float az);
    void Zoom(float factor);
    void SetElevationScale(float factor);
    void SetSeaLevel(float level);
    bool SwitchSeaLevel();
    bool IsSeaLevelOn();
    void SwitchRotation();
    bool IsRotating();
    int SetMouseMode(int mode);
    int GetMouseMode();

    // Null until the first ReadMapfile.
    CMap3DViewer *Viewer() const { return mMap3DViewer.get(); }

private:
    std::unique_ptr<CMap3DViewer> mMap3DViewer;
};
