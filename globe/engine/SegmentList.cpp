#include "engine/SegmentList.h"

#include "server/ServerFileNames.h"
#include "util/CFileIO.h"
#include "util/StringUtil.h"

namespace {

const int kRegionPrecision = 12;

template <typename Visit> bool forEachLine(const std::string &path, Visit visit)
{
    CFileIO file;
    if (!file.OpenFileRead(path, std::ios_base::binary))
        return false;
    std::vector<std::string> fields;
    // A last line without a line end is not taken: it may be a list cut off in transfer.
    while (file.ReadStringVector(&fields, '\t'))
        if (fields.size() >= 2)
            visit(fields);
    file.CloseFile();
    return true;
}

} // namespace

bool ReadSegmentList(const std::string &path, SSegmentList *list)
{
    *list = SSegmentList();
    return forEachLine(path, [list](const std::vector<std::string> &f) {
        const std::string &key = f[0];
        if (key == "FILE") {
            if (IsPlainFileName(f[1]))
                list->mFiles.push_back(f[1]);
        } else if (key == "DATE") {
            list->mDate = StringToUInt(f[1]);
        } else if (key == "REGION" && f.size() >= 5) {
            list->mHasRegion = true;
            list->mEast = StringToDoublePrec(f[1], kRegionPrecision);
            list->mNorth = StringToDoublePrec(f[2], kRegionPrecision);
            list->mWest = StringToDoublePrec(f[3], kRegionPrecision);
            list->mSouth = StringToDoublePrec(f[4], kRegionPrecision);
        } else if (key == "FLYTO" && f.size() >= 4) {
            list->mHasFlyTo = true;
            list->mFlyLon = StringToDoublePrec(f[1], kRegionPrecision);
            list->mFlyLat = StringToDoublePrec(f[2], kRegionPrecision);
            list->mFlyHeightKm = StringToDoublePrec(f[3], kRegionPrecision);
        }
    });
}

unsigned GetSegmentListDate(const std::string &path)
{
    unsigned date = 0;
    forEachLine(path, [&date](const std::vector<std::string> &f) {
        if (f[0] == "DATE")
            date = StringToUInt(f[1]);
    });
    return date;
}

bool SplitMapName(const std::string &name, std::string *atlas)
{
    std::vector<std::string> parts;
    if (SplitString(name, &parts, '_') < 2)
        return false;
    *atlas = parts[0];
    return true;
}
