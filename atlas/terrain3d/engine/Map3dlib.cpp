/*
 * Passes calls on to one CMap3DViewer, which the first ReadMapfile creates and this object owns.
 * Later loads reuse that viewer, so the other methods keep acting on the same object from one map
 * to the next.
 */
#include "terrain3d/engine/Map3dlib.h"

#include "terrain3d/engine/CMap3DViewer.h"
#include "terrain3d/engine/EngineLog.h"

Map3dlib::Map3dlib() = default;
// Defined here, where CMap3DViewer is a complete type: the header only forward-declares it, and
// unique_ptr must see the whole class to delete it.
Map3dlib::~Map3dlib() = default;

bool Map3dlib::ReadMapfile(const std::string &file, const std::string &parameters)
{
    M3D_LOG("Map3dlib::ReadMapfile START:" << file);
    if (!mMap3DViewer)
        mMap3DViewer = std::make_unique<CMap3DViewer>();
    // A false result still leaves the viewer in place, so from here on calls are forwarded even if
    // this load failed.
    return mMap3DViewer->ReadMapfile(file, parameters);
}

bool Map3dlib::Draw(int width, int height)
{
    if (!mMap3DViewer) {
        M3D_LOG("Map3dlib::Draw mMap3DViewer=NULL");
        return false;
    }
    // The scene goes first and the overlay second, both at the same size. True means only that a
    // viewer existed, since neither call's outcome is looked at.
    mMap3DViewer->Draw3D(width, height);
    mMap3DViewer->DrawOverlay(width, height);
    return true;
}

bool Map3dlib::SetTextures(const std::string &file, const std::string &phase2File)
{
    return mMap3DViewer && mMap3DViewer->SetTextures(file, phase2File);
}

void Map3dlib::ResetModel()
{
    if (mMap3DViewer)
        mMap3DViewer->ResetModel();
}

void Map3dlib::SetParam(const std::string &item)
{
    if (mMap3DViewer)
        mMap3DViewer->SetParam(item);
}

void Map3dlib::Translate(float dx, float dy)
{
    if (mMap3DViewer)
        mMap3DViewer->Translate(dx, dy);
}

void Map3dlib::Rotate(float ax, float ay, float az)
{
    if (mMap3DViewer)
        mMap3DViewer->Rotate(ax, ay, az);
}

void Map3dlib::Zoom(float factor)
{
    if (mMap3DViewer)
        mMap3DViewer->Zoom(factor);
}

void Map3dlib::SetElevationScale(float factor)
{
    if (mMap3DViewer)
        mMap3DViewer->SetElevationScale(factor);
}

void Map3dlib::SetSeaLevel(float level)
{
    if (mMap3DViewer)
        mMap3DViewer->SetSeaLevel(level);
}

bool Map3dlib::SwitchSeaLevel()
{
    // False can mean either that there is no viewer or that the viewer itself answered false.
    return mMap3DViewer ? mMap3DViewer->SwitchSeaLevel() : false;
}

bool Map3dlib::IsSeaLevelOn()
{
    return mMap3DViewer ? mMap3DViewer->IsSeaLevelOn() : false;
}

void Map3dlib::SwitchRotation()
{
    if (mMap3DViewer)
        mMap3DViewer->SwitchRotation();
}

bool Map3dlib::IsRotating()
{
    return mMap3DViewer ? mMap3DViewer->IsRotating() : false;
}

int Map3dlib::SetMouseMode(int mode)
{
    return mMap3DViewer ? mMap3DViewer->SetMouseMode(mode) : 0;
}

int Map3dlib::GetMouseMode()
{
    return mMap3DViewer ? mMap3DViewer->GetMouseMode() : 0;
}
