#pragma once
// Records of the server's catalogues: the atlases of the atlas set, and the region rectangles
// of overlay files, gathered from the segment-list infos of the overlay server, so that the
// globe can tell which overlays cover a point.

#include <deque>
#include <string>

// One atlas of the server's atlas set, ordered by its code (unsigned).
struct SAtlasInfo
{
    int mAtlasCode = 0;
    int mSortNumber = 0;
    int mNumber = 0;
    std::string mHost;
    std::string mArticle;
    std::string mText;
    std::string mName;

    bool operator<(const SAtlasInfo &o) const
    {
        return unsigned(mAtlasCode) < unsigned(o.mAtlasCode);
    }
};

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
