#pragma once
// The segment list of a map overlay as the overlay server sends it: tab-separated lines with
// the keywords FILE, DATE, REGION and FLYTO. Lines end at CR or LF; a last line without its
// line end is not taken.

#include <string>
#include <vector>

struct SSegmentRegion
{
    double mEast = 0, mNorth = 0, mWest = 0, mSouth = 0; // degrees
};

struct SSegmentList
{
    std::vector<std::string> mFiles; // segment names in request order
    unsigned mDate = 1; // 1 when the list has no DATE line
    std::vector<SSegmentRegion> mRegions; // every REGION line; the last one counts
    bool mHasFlyTo = false;
    double mFlyLon = 0, mFlyLat = 0, mFlyHeightKm = 0;

    bool HasRegion() const { return !mRegions.empty(); }
    const SSegmentRegion &Region() const { return mRegions.back(); }
};

// False when the file cannot be opened; the list then keeps date 1 and no region or point.
// FILE lines whose name could reach outside a folder are left out.
bool ReadSegmentList(const std::string &path, SSegmentList *list);
// The same from bytes in memory.
void ParseSegmentList(const char *data, int size, SSegmentList *list);
// The last DATE of a saved list; 0 when the file cannot be read or has none.
unsigned GetSegmentListDate(const std::string &path);

// The atlas part of a map name (before the first "_"); false without "_".
bool SplitMapName(const std::string &name, std::string *atlas);
