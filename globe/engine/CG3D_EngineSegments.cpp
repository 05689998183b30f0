/*
 * Works out which grid segments belong together: the block around the front segment, the children
 * of a segment one level down, and the neighbours of segments. BuildVisibleSegmentSet refills
 * mVisibleSegmentSet from scratch, while AddSegmentWithNeighbours adds to it. Such an addition
 * changes the set's size, so the next build discards it and starts again; additions therefore have
 * to follow the build they are meant for.
 */
#include "engine/CG3D_Engine.h"

#include <cmath>

void CG3D_Engine::BuildVisibleSegmentSet()
{
    int front[2] = {0, 0};
    CalcCenterPosition(front);
    const int c = front[0], r = front[1];
    const bool wide = mHeightKm < 4000 && std::abs(mFrontLati) > 70;
    const int width = wide ? 38 : 19;
    // The normal block runs from c - 9 to c + 9, the wide one from c - 18 to c + 19. Segments
    // narrow towards the poles, so a low view there takes in more columns.
    const int first = wide ? c - 18 : c - 9;
    // The frame timer asks every tick; the set only changes with the front segment, the width
    // and the level (rebuilding it was a tenth of an idle globe's time). A set changed since
    // (a segment added, cleared) is built again.
    const std::array<int, 4> key {c, r, width, mLevel};
    // Only the size is compared, not the contents.
    if (key == mVisibleSetKey && mVisibleSegmentSet.size() == mVisibleSetSize)
        return;
    mVisibleSegmentSet.clear();
    const int C = GetSegmentColumns(mLevel), R = GetSegmentRows(mLevel);
    for (int y = r - 5; y <= r + 5; ++y)
        for (int x = first; x < first + width; ++x) {
            // Column C and row R lie outside the grid; they wrap to 0 like the ones beyond.
            int xw = x < 0 ? x + C : x;
            // With 40 columns, x = -2 becomes 38 and x = 40 becomes 0.
            if (xw >= C)
                xw -= C;
            int yw = y < 0 ? y + R : y;
            if (yw >= R)
                yw -= R;
            mVisibleSegmentSet.insert(CSegment(xw, yw, mLevel, 8));
        }
    mVisibleSetKey = key;
    mVisibleSetSize = mVisibleSegmentSet.size();
}

void CG3D_Engine::GetChildSegments(const CSegment &segment, std::vector<CSegment> &out) const
{
    const int L = segment.level, x = segment.xs, y = segment.ys;
    auto add = [&out, L](int cx, int cy) {
        const CSegment s(cx, cy, L + 1, 8);
        // Children beyond the grid's edge are dropped here, so callers may get fewer than the
        // loops produce.
        if (s.IsValid())
            out.push_back(s);
    };
    // The four 3 by 3 blocks overlap: 36 calls cover the 16 cells from cx - 1 to cx + 2 and cy - 1
    // to cy + 2. The vector thus holds duplicates, which the set in AddChildSegments removes.
    auto addBlocks = [&add](int cx, int cy) {
        for (int di = 0; di < 2; ++di)
            for (int dj = 0; dj < 2; ++dj)
                for (int i = -1; i <= 1; ++i)
                    for (int j = -1; j <= 1; ++j)
                        add(cx + dj + j, cy + di + i);
    };
    if (L == 7) {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                add(3 * x + j, 3 * y + i);
    } else if (L == 9) {
        addBlocks(64 * x / 40, 64 * y / 40);
    } else if (L == 1) {
        // The grids do not nest here, hence the margin of addBlocks. Segment x = 3 spans columns
        // 7.5 to 10 of the next level; 150 / 20 truncates to 7, and the block 6 to 9 covers that
        // span. Multiplying first keeps the fraction from being lost early.
        addBlocks(50 * x / 20, 50 * y / 20);
    } else {
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                add(2 * x + j, 2 * y + i);
    }
}

void CG3D_Engine::AddChildSegments(const CSegment &segment, std::set<CSegment> &out) const
{
    std::vector<CSegment> children;
    GetChildSegments(segment, children);
    out.insert(children.begin(), children.end());
}

void CG3D_Engine::AddNeighbours(std::set<CSegment> &segments) const
{
    // Collected apart, because segments inserted during the loop could be visited too and spread
    // further. Neighbours are neither wrapped nor checked with IsValid.
    std::vector<CSegment> neighbours;
    for (const CSegment &s : segments)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy)
                    neighbours.emplace_back(s.xs + dx, s.ys + dy, s.level, s.type);
    segments.insert(neighbours.begin(), neighbours.end());
}

int CG3D_Engine::AddSegmentWithNeighbours(const CSegment &segment, float value, bool withNeighbours)
{
    // A skipped segment also keeps its neighbours from being added.
    if (mSkipSegments.count(segment))
        return 0;
    int count = 0;
    // A segment already in the set keeps its old value and is not counted, so the result is 0 to 9
    // new segments.
    if (!mVisibleSegmentSet.count(segment)) {
        mSegmentValues[segment] = value;
        mVisibleSegmentSet.insert(segment);
        ++count;
    }
    if (withNeighbours)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (!dx && !dy)
                    continue;
                const CSegment n(segment.xs + dx, segment.ys + dy, segment.level, 8);
                if (!mVisibleSegmentSet.count(n) && !mSkipSegments.count(n) && n.IsValid()) {
                    mSegmentValues[n] = value;
                    mVisibleSegmentSet.insert(n);
                    ++count;
                }
            }
    return count;
}
