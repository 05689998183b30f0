#pragma once
// Region rectangles of overlay files, gathered from the segment-list infos of the overlay
// server, so that the globe can tell which overlays cover a point.

#include <deque>
#include <string>

// What the overlay client hands over with a segment-list info.
struct SMapInfoFile
{
    std::string mText; // first text, shown before the map name
    std::string mMapName;
    std::string mFileName; // overlay file name
};

struct SMapRegionInfo
{
    std::string mText;
    std::string mMapName;
    std::string mFileName;
    double mNorth = 0, mSouth = 0, mEast = 0, mWest = 0; // degrees
    double mReserved[3] = {0, 0, 0};
};

// The program-wide list; a deque, so that addresses handed out stay valid while it grows.
std::deque<SMapRegionInfo> &MapInfoVec();
void ClearMapRegions();
