/*
 * Turns the tab-separated text of a segment list into an SSegmentList, from a file or from memory.
 * Two line readers split the input and hand each line of two or more fields to a visitor.
 * SListLine is the visitor that fills a list, while GetSegmentListDate passes a lambda that keeps
 * nothing but the date. Both ways of filling a list reset it first, so no entry of an earlier one
 * survives.
 */
#include "engine/SegmentList.h"

#include "server/MapDataFiles.h"
#include "util/CFileIO.h"
#include "util/StringUtil.h"

namespace {

const int kRegionPrecision = 12;

template <typename Visit> bool forEachFileLine(const std::string &path, Visit visit)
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

template <typename Visit> void forEachDataLine(const char *data, int size, Visit visit)
{
    std::vector<std::string> fields;
    int start = 0;
    for (int i = 0; i < size; ++i) {
        // CR and LF each end a line. A CR LF pair therefore yields an empty second line, which has
        // no second field and is dropped.
        if (data[i] != '\r' && data[i] != '\n')
            continue;
        fields.clear();
        SplitString(std::string(data + start, size_t(i - start)), &fields, '\t');
        if (fields.size() >= 2)
            visit(fields);
        start = i + 1;
    }
}

struct SListLine
{
    SSegmentList *mList;

    void operator()(const std::vector<std::string> &f) const
    {
        // f[0] and f[1] exist because both readers drop shorter lines; REGION and FLYTO need more
        // fields and are ignored when these are missing.
        const std::string &key = f[0];
        if (key == "FILE") {
            if (IsPlainFileName(f[1]))
                mList->mFiles.push_back(f[1]);
        } else if (key == "DATE") {
            mList->mDate = StringToUInt(f[1]);
        } else if (key == "REGION" && f.size() >= 5) {
            SSegmentRegion r;
            r.mEast = StringToDoublePrec(f[1], kRegionPrecision);
            r.mNorth = StringToDoublePrec(f[2], kRegionPrecision);
            r.mWest = StringToDoublePrec(f[3], kRegionPrecision);
            r.mSouth = StringToDoublePrec(f[4], kRegionPrecision);
            mList->mRegions.push_back(r);
        } else if (key == "FLYTO" && f.size() >= 4) {
            mList->mHasFlyTo = true;
            mList->mFlyLon = StringToDoublePrec(f[1], kRegionPrecision);
            mList->mFlyLat = StringToDoublePrec(f[2], kRegionPrecision);
            mList->mFlyHeightKm = StringToDoublePrec(f[3], kRegionPrecision);
        }
    }
};

} // namespace

bool ReadSegmentList(const std::string &path, SSegmentList *list)
{
    *list = SSegmentList();
    return forEachFileLine(path, SListLine {list});
}

void ParseSegmentList(const char *data, int size, SSegmentList *list)
{
    *list = SSegmentList();
    if (data && size > 0)
        forEachDataLine(data, size, SListLine {list});
}

unsigned GetSegmentListDate(const std::string &path)
{
    unsigned date = 0;
    forEachFileLine(path, [&date](const std::vector<std::string> &f) {
        if (f[0] == "DATE")
            date = StringToUInt(f[1]);
    });
    return date;
}

bool SplitMapName(const std::string &name, std::string *atlas)
{
    std::vector<std::string> parts;
    // "12_3" gives the atlas "12"; without a "_" the output string is left as it was.
    if (SplitString(name, &parts, '_') < 2)
        return false;
    *atlas = parts[0];
    return true;
}
