// Overlay maps: the folder of the current overlay, received segment lists with the package
// reset by date, the flight to a new map, and the region rectangles of overlay files.
#include "engine/CG3D_Engine.h"

#include "engine/SegmentList.h"
#include "server/MapDataFiles.h"
#include "server/SMapRegionInfo.h"
#include "util/CFileIO.h"
#include "util/FileUtil.h"
#include "util/StringUtil.h"

#include <algorithm>

#include <cmath>

std::string CG3D_Engine::GetMapFolder() const
{
    return mPaths.mVeltmarMapsDir + kPathSeparator + mOverlayAtlas + kPathSeparator
        + mOverlayMapName;
}

bool CG3D_Engine::SetOverlayMap(const std::string &name)
{
    // The name comes from the server and becomes two folder names.
    if (!IsPlainFileName(name))
        return false;
    std::string atlas;
    const bool split = SplitMapName(name, &atlas);
    if (split && !IsPlainFileName(atlas))
        return false;
    mOverlayMapName = name;
    if (split) {
        mOverlayAtlas = atlas;
        MakeDirectoryString(mPaths.mVeltmarMapsDir + kPathSeparator + mOverlayAtlas);
        MakeDirectoryString(GetMapFolder());
    }
    return true;
}

std::string CG3D_Engine::GetMapFilename(const char *suffix) const
{
    const std::string name = mOverlayMapName + suffix;
    if (!IsPlainFileName(name))
        return std::string();
    return GetMapFolder() + kPathSeparator + name;
}

std::string CG3D_Engine::GetMapDataPath(const char *file) const
{
    if (!file || !IsPlainFileName(file))
        return std::string();
    return GetMapFolder() + kPathSeparator + file;
}

bool CG3D_Engine::ParseSeglist(
    const std::string &mapName, const char *data, int size, std::queue<std::string> &names)
{
    if (size <= 0 || !data)
        return false;
    if (!SetOverlayMap(mapName))
        return false;

    const std::string listPath = GetMapFilename(".txt");
    const unsigned oldDate = FileExists(listPath) ? GetSegmentListDate(listPath) : 0;

    // The list is read back from its saved copy; when that copy cannot be written, from the
    // reply itself, never from an older copy.
    SSegmentList list;
    if (WriteBufferToFile(listPath.c_str(), data, size))
        ReadSegmentList(listPath, &list);
    else
        ParseSegmentList(data, size, &list);
    std::queue<std::string>().swap(names);
    for (const std::string &file : list.mFiles)
        names.push(file);

    const bool reset = list.mDate != oldDate;
    mMapPackage.Init(GetMapFilename(".idx").c_str(), reset);

    if (GetEngineFlag(EG3D_FLAG_START) && !GetEngineFlag(EG3D_FLAG_RELIEFCHANGED)) {
        if (list.mHasFlyTo)
            StartFly(list.mFlyLon, list.mFlyLat, list.mFlyHeightKm);
        else if (list.HasRegion())
            StartFlyToRegion(list.Region().mEast, list.Region().mWest, list.Region().mNorth,
                list.Region().mSouth);
    }
    SetEngineFlag(EG3D_FLAG_START, true);
    return reset;
}

void CG3D_Engine::QueueMissingSegments(
    std::queue<std::string> &names, std::queue<std::string> &requests)
{
    std::vector<std::string> &slot = mSegmentNames[mDocumentSlot];
    slot.clear();
    std::queue<std::string> pending = names;
    while (!pending.empty()) {
        const std::string name = pending.front();
        pending.pop();
        if (!TestMapSegment(name))
            requests.push(name);
        slot.push_back(name);
    }
}

void CG3D_Engine::ClearSegmentNames()
{
    for (std::vector<std::string> &names : mSegmentNames)
        names.clear();
}

void CG3D_Engine::AddToSegInfo(const SMapInfoFile &info, const char *data, int size)
{
    // The overlay file name from the server becomes a file of the temp folder.
    if (!IsPlainFileName(info.mFileName) || size <= 0 || !data)
        return;
    const std::string path = mPaths.mTemp + kPathSeparator + info.mFileName;
    SSegmentList list;
    if (WriteBufferToFile(path.c_str(), data, size))
        ReadSegmentList(path, &list);
    else
        ParseSegmentList(data, size, &list);
    // Rectangles are only appended: a repeated info adds its rectangles again.
    for (const SSegmentRegion &r : list.mRegions) {
        SMapRegionInfo region;
        region.mText = info.mText;
        region.mMapName = info.mMapName;
        region.mFileName = info.mFileName;
        region.mNorth = r.mNorth;
        region.mSouth = r.mSouth;
        region.mEast = r.mEast;
        region.mWest = r.mWest;
        MapInfoVec().push_back(region);
    }
}

void CG3D_Engine::InsideMapinfo(double lon, double lat, std::vector<SMapRegionInfo *> &out)
{
    out.clear();
    for (SMapRegionInfo &r : MapInfoVec()) {
        if (!(r.mWest < lon && lon < r.mEast && r.mSouth < lat && lat < r.mNorth))
            continue;
        const double height = std::fabs(r.mNorth - r.mSouth);
        const double width = std::fabs(r.mWest - r.mEast);
        // From far away only overlays of the whole earth count, close up only the others.
        const bool whole = width > 240 && height > 120;
        const bool taken = mHeightKm > 10000 ? whole : (height < 120 || width < 240);
        if (taken)
            out.push_back(&r);
    }
}
