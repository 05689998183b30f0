/*
 * Turns geographic positions into grid cells and checks, orders and prints those cells. All
 * conversions take the grid size from GetSegmentColumns and GetSegmentRows, count columns
 * eastwards from longitude -180 and rows southwards from latitude 90. They do not check their
 * result; IsValid does that afterwards.
 */
#include "util/CSegment.h"

#include "util/LogValue.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace {
// The factor between levels varies (20 to 50 is 2.5), so a cell of the next coarser level cannot
// be found by halving. All entries are even, which keeps the halved row counts exact.
const int kColumns[15]
    = {10, 20, 50, 100, 200, 400, 800, 1600, 4800, 9600, 15360, 30720, 61440, 122880, 245760};
}

int GetSegmentColumns(int level)
{
    return level >= 0 && level < 15 ? kColumns[level] : 0;
}

int GetSegmentRows(int level)
{
    return GetSegmentColumns(level) / 2;
}

// At level 3, with 100 columns and 50 rows, longitude 10 and latitude 50 give 52.8 and 11.1, so
// column 52 and row 11.
void LonLatToSegment(int level, float longitude, float latitude, int *xs, int *ys)
{
    const float columns = float(GetSegmentColumns(level));
    const float rows = float(GetSegmentRows(level));
    *xs = int((longitude + 180.0f) / 360.0f * columns);
    *ys = int((90.0f - latitude) / 180.0f * rows);
}

const char *SegmentTypeName(int type)
{
    return type == 8 ? "void" : "Unbekannt";
}

CSegment::CSegment(int l, double longitude, double latitude)
    : level(l)
    , type(8)
{
    LonLatToSegment(l, float(longitude), float(latitude), &xs, &ys);
}

// Also rejects a level outside the table, as its column count is 0 and no xs is below that.
bool CSegment::IsValid() const
{
    return xs >= 0 && ys >= 0 && xs < GetSegmentColumns(level) && ys < GetSegmentRows(level);
}

// Calculates in double, so close to a cell edge it can pick the neighbour of the cell the
// constructor finds. The type is kept.
void CSegment::SetFromLonLat(int l, double longitude, double latitude)
{
    level = l;
    const double columns = GetSegmentColumns(l);
    const double rows = GetSegmentRows(l);
    xs = int((longitude + 180.0) / 360.0 * columns);
    ys = int((90.0 - latitude) / 180.0 * rows);
}

// At level 0, longitude 0 and latitude 0 give u = 5 and v = 2.5: column 5, row 2, fractions 0 and
// 0.5. Either fraction pointer may be null.
void CSegment::SetFromRadians(
    int l, double longitude, double latitude, double *fracX, double *fracY)
{
    level = l;
    const double u = (longitude + M_PI) / (2 * M_PI) * GetSegmentColumns(l);
    const double v = (M_PI / 2 - latitude) / M_PI * GetSegmentRows(l);
    double iu = 0, iv = 0;
    const double fu = std::modf(u, &iu);
    const double fv = std::modf(v, &iv);
    xs = int(iu);
    ys = int(iv);
    if (fracX)
        *fracX = fu;
    if (fracY)
        *fracY = fv;
}

bool CSegment::operator<(const CSegment &o) const
{
    // The type decides only when neither side has type 8; otherwise the place alone is compared.
    if (type != 8 && o.type != 8 && type != o.type)
        return type < o.type;
    if (level != o.level)
        return level < o.level;
    if (ys != o.ys)
        return ys < o.ys;
    return xs < o.xs;
}

std::string CSegment::GetInfoText() const
{
    std::ostringstream s;
    s << "Type:" << type << " Xseg=" << xs << " Yseg=" << ys << " Level=" << level << "\n";
    return s.str();
}

void CSegment::Print() const
{
    std::fputs(GetInfoText().c_str(), stdout);
}

void CSegment::Dump(const char *text, unsigned int mask) const
{
    // Tested first so that no text is built for a disabled category.
    if (!LogIsEnabled(mask))
        return;
    std::ostringstream s;
    s << "Segment: " << (text ? text : "") << " T=" << TypeName() << " L=" << level << " xs=" << xs
      << " ys=" << ys;
    LogValue(s.str().c_str(), std::string(), mask);
}

std::string SegmentToString(const CSegment &segment)
{
    std::ostringstream s;
    s << "xs=" << segment.xs << " ys=" << segment.ys << " L=" << segment.level
      << " Type=" << segment.type;
    return s.str();
}

bool SWeightedSegment::operator<(const SWeightedSegment &o) const
{
    if (level != o.level)
        return level < o.level;
    // Equal weights fall through to row and column, so different cells of the same weight stay
    // distinct.
    if (weight != o.weight || std::isnan(weight) || std::isnan(o.weight))
        return weight < o.weight;
    if (ys != o.ys)
        return ys < o.ys;
    return xs < o.xs;
}
