// Address of one cell of the globe's own longitude/latitude grid of fifteen levels, with the
// kind of data kept for it. Per-segment server data, the tile caches, the segment containers,
// the engine's visible set, the place labels and the graticule are all addressed this way.
#pragma once

#include <string>

// Columns of a grid level (10 at level 0 .. 245760 at level 14); rows are half as many.
// 0 for a level outside 0..14.
int GetSegmentColumns(int level);
int GetSegmentRows(int level);

// Column and row of a position in degrees, truncated toward zero; neither clamped nor
// validated (longitude 180 gives column = columns).
void LonLatToSegment(int level, float longitude, float latitude, int *xs, int *ys);

// "void" for type 8, "Unbekannt" for every other type.
const char *SegmentTypeName(int type);

class CSegment
{
public:
    CSegment() = default;
    CSegment(int x, int y, int l, int t)
        : xs(x)
        , ys(y)
        , level(l)
        , type(t)
    {
    }
    // The segment under a position at a level, type 8; position taken in single precision.
    CSegment(int l, double longitude, double latitude);

    static int Columns(int l) { return GetSegmentColumns(l); }

    bool IsValid() const;
    void SetFromLonLat(int l, double longitude, double latitude);
    // Radians; returns the position inside the segment as fractions of its edge, eastwards
    // and southwards.
    void SetFromRadians(int l, double longitude, double latitude, double *fracX, double *fracY);

    // Type first unless either side has type 8 ("void"), then level, row, column; so a key of
    // type 8 finds a segment of any type at the same place.
    bool operator<(const CSegment &o) const;

    const char *TypeName() const { return SegmentTypeName(type); }
    // "Type:0 Xseg=12 Yseg=7 Level=3" and a line break.
    std::string GetInfoText() const;
    void Print() const;
    // One trace line when the category is enabled.
    void Dump(const char *text, unsigned int mask) const;

    int xs = 0;
    int ys = 0;
    int level = 0;
    int type = 8;
};

// "xs=12 ys=7 L=3 Type=0".
std::string SegmentToString(const CSegment &segment);

// A candidate segment with a weight; ordered by level, weight, row, column (type ignored).
struct SWeightedSegment : public CSegment
{
    SWeightedSegment() = default;
    SWeightedSegment(const CSegment &s, float w)
        : CSegment(s)
        , weight(w)
    {
    }
    bool operator<(const SWeightedSegment &o) const;

    float weight = 0;
};
