/*
 * Turns a position into the column and row of a grid whose width depends on the level, and checks
 * and orders such addresses. A grid has half as many rows as columns.
 */
#include "gl/CSegment.h"

namespace {
const int kColumns[15]
    = {10, 20, 50, 100, 200, 400, 800, 1600, 4800, 9600, 15360, 30720, 61440, 122880, 245760};
}

int CSegment::Columns(int level)
{
    // A level outside 0 to 14 has no columns, so IsValid rejects its segments.
    return level >= 0 && level < 15 ? kColumns[level] : 0;
}

CSegment::CSegment(int level, double longitude, double latitude)
    : mLevel(level)
    , mType(8)
{
    const float lon = float(longitude), lat = float(latitude);
    const int columns = Columns(level);
    // Columns run east from -180 degrees, rows south from 90. At level 0 (10 columns), longitude 0
    // and latitude 45 give column 5, row 1; longitude 180 gives column 10, which IsValid rejects.
    mX = int((lon + 180.0f) / 360.0f * float(columns));
    mY = int((90.0f - lat) / 180.0f * float(columns) / 2.0f);
}

bool CSegment::IsValid() const
{
    const int columns = Columns(mLevel);
    return mX >= 0 && mY >= 0 && mX < columns && mY < columns / 2;
}

bool CSegment::operator<(const CSegment &o) const
{
    if (mType != 8 && o.mType != 8 && mType != o.mType)
        return mType < o.mType;
    if (mLevel != o.mLevel)
        return mLevel < o.mLevel;
    if (mY != o.mY)
        return mY < o.mY;
    return mX < o.mX;
}
