/*
 * Turns the globe to a given longitude and latitude and changes the viewing height by a factor or
 * a wheel step. Angles are brought into range before the centre position is worked out from them.
 * Height changes go through SetHeightKm, and Zoom reports whether the height it left differs from
 * the one asked for.
 */
#include "engine/CG3D_Engine.h"

#include <algorithm>

void CG3D_Engine::GotoLongLat(double longitude, double latitude)
{
    while (longitude > 180)
        longitude -= 360;
    while (longitude < -180)
        longitude += 360;
    if (latitude > 90)
        latitude = 90;
    if (latitude < -90)
        latitude = -90;
    // The globe is turned against the view: front longitude = -(angle + 90).
    mLonAngle = -longitude - 90;
    // Longitude 170 gives -260 here, which becomes 100.
    while (mLonAngle < -180)
        mLonAngle += 360;
    mLatAngle = -latitude;
    CalcCenterPosition(nullptr);
    GetMinHeight();
}

bool CG3D_Engine::Zoom(double factor)
{
    const double wanted = mHeightKm * factor;
    SetHeightKm(wanted);
    return mHeightKm != wanted;
}

void CG3D_Engine::WheelZoom(float delta)
{
    if (delta < 0) {
        if (mHeightKm < GetMinHeight())
            return;
        double h = mHeightKm / 1.0905077326652577; // 2^(1/8)
        const double floor = mLandscape == ELANDSCAPE_PHYSICAL ? 5.0 : 0.5;
        if (h < floor)
            h = floor;
        SetHeightKm(h);
    } else if (delta > 0) {
        SetHeightKm(std::min(mHeightKm * 1.189207115002721, 12800.0));
    }
}
