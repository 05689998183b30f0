// Address of one segment of the globe's own grid. The record belongs to the server and cache
// code; the label and patch code here only build, order and compare it.
#pragma once

class CSegment
{
public:
    CSegment() = default;
    CSegment(int x, int y, int level, int type)
        : mX(x)
        , mY(y)
        , mLevel(level)
        , mType(type)
    {
    }
    // The segment under a position at a level (type 8, "void").
    CSegment(int level, double longitude, double latitude);

    static int Columns(int level);
    bool IsValid() const;
    // Type first unless either side has type 8, then level, row, column.
    bool operator<(const CSegment &o) const;

    int mX = 0;
    int mY = 0;
    int mLevel = 0;
    int mType = 8;
};
