#include "scenes/OutlineCrossings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_set>

namespace {

// Cells per side at most; the grid has about one cell per edge.
const int kMaxGridSide = 512;
// Pairs of edges tested at most. An outline of 20000 points needs a few million; edges packed
// closer than a cell (a comb of parallel strokes) would need billions and minutes.
const size_t kMaxPairTests = 30000000;

struct SPoint2
{
    double x, y;
};

int longAxis(const double v[3])
{
    int i = 0;
    if (std::fabs(v[1]) > std::fabs(v[0]))
        i = 1;
    if (std::fabs(v[2]) > std::fabs(v[i]))
        i = 2;
    return i;
}

// The normal the tessellator picks when it is given none: two vertices far apart along the
// axis of the largest extent, and the third that makes the largest triangle with them.
void tessellatorNormal(const std::vector<double> &xyz, size_t n, double normal[3])
{
    double minVal[3], maxVal[3];
    size_t minVert[3] = {0, 0, 0}, maxVert[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        minVal[i] = std::numeric_limits<double>::max();
        maxVal[i] = -std::numeric_limits<double>::max();
    }
    for (size_t v = 0; v < n; ++v) {
        for (int i = 0; i < 3; ++i) {
            const double c = xyz[3 * v + size_t(i)];
            if (c < minVal[i]) {
                minVal[i] = c;
                minVert[i] = v;
            }
            if (c > maxVal[i]) {
                maxVal[i] = c;
                maxVert[i] = v;
            }
        }
    }
    int i = 0;
    if (maxVal[1] - minVal[1] > maxVal[0] - minVal[0])
        i = 1;
    if (maxVal[2] - minVal[2] > maxVal[i] - minVal[i])
        i = 2;
    normal[0] = normal[1] = 0;
    normal[2] = 1;
    if (!(minVal[i] < maxVal[i]))
        return;
    const double *v1 = &xyz[3 * minVert[i]];
    const double *v2 = &xyz[3 * maxVert[i]];
    const double d1[3] = {v1[0] - v2[0], v1[1] - v2[1], v1[2] - v2[2]};
    double maxLen2 = 0;
    for (size_t v = 0; v < n; ++v) {
        const double *p = &xyz[3 * v];
        const double d2[3] = {p[0] - v2[0], p[1] - v2[1], p[2] - v2[2]};
        const double t[3] = {d1[1] * d2[2] - d1[2] * d2[1], d1[2] * d2[0] - d1[0] * d2[2],
            d1[0] * d2[1] - d1[1] * d2[0]};
        const double len2 = t[0] * t[0] + t[1] * t[1] + t[2] * t[2];
        if (len2 > maxLen2) {
            maxLen2 = len2;
            std::copy(t, t + 3, normal);
        }
    }
    if (!(maxLen2 > 0)) {
        normal[0] = normal[1] = normal[2] = 0;
        normal[longAxis(d1)] = 1;
    }
}

int orientation(const SPoint2 &a, const SPoint2 &b, const SPoint2 &c)
{
    const double v = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    return (v > 0) - (v < 0);
}

// Whether the segments meet; their boxes are known to overlap, which settles the case of four
// points on one line.
bool segmentsMeet(const SPoint2 &p1, const SPoint2 &p2, const SPoint2 &q1, const SPoint2 &q2)
{
    return orientation(p1, p2, q1) * orientation(p1, p2, q2) <= 0
        && orientation(q1, q2, p1) * orientation(q1, q2, p2) <= 0;
}

struct SEdgeBox
{
    double xmin, xmax, ymin, ymax;
};

} // namespace

size_t CountOutlineCrossings(const std::vector<double> &xyz, size_t limit)
{
    const size_t n = xyz.size() / 3;
    if (n < 4)
        return 0;
    double normal[3];
    tessellatorNormal(xyz, n, normal);
    const int axis = longAxis(normal);
    const int sAxis = (axis + 1) % 3, tAxis = (axis + 2) % 3;

    // The projected outline without repeated points, which the tessellator merges at no cost.
    std::vector<SPoint2> p;
    p.reserve(n);
    for (size_t v = 0; v < n; ++v) {
        const SPoint2 q {xyz[3 * v + size_t(sAxis)], xyz[3 * v + size_t(tAxis)]};
        if (!std::isfinite(q.x) || !std::isfinite(q.y))
            return limit + 1;
        if (p.empty() || q.x != p.back().x || q.y != p.back().y)
            p.push_back(q);
    }
    while (p.size() > 1 && p.back().x == p.front().x && p.back().y == p.front().y)
        p.pop_back();
    const size_t m = p.size();
    if (m < 4)
        return 0;

    std::vector<SEdgeBox> boxes(m);
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (size_t e = 0; e < m; ++e) {
        const SPoint2 &a = p[e], &b = p[(e + 1) % m];
        boxes[e] = {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)};
        x0 = std::min(x0, a.x);
        x1 = std::max(x1, a.x);
        y0 = std::min(y0, a.y);
        y1 = std::max(y1, a.y);
    }
    const int side = std::max(1, std::min(kMaxGridSide, int(std::ceil(std::sqrt(double(m))))));
    const double width = std::max(x1 - x0, std::numeric_limits<double>::min());
    const double height = std::max(y1 - y0, std::numeric_limits<double>::min());
    const double cellW = width / side, cellH = height / side;
    // Edges on a cell border go into the cells on both sides.
    const double slackX = cellW * 1e-9, slackY = cellH * 1e-9;
    auto cellOf = [side](double v, double origin, double size) {
        const double c = std::floor((v - origin) / size);
        return c < 0 ? 0 : c >= side ? side - 1 : int(c);
    };
    // Calls f(cell) for every cell the edge passes through.
    auto forEachCell = [&](size_t e, auto &&f) {
        const SPoint2 &a = p[e], &b = p[(e + 1) % m];
        const SEdgeBox &box = boxes[e];
        const int c0 = cellOf(box.xmin - slackX, x0, cellW);
        const int c1 = cellOf(box.xmax + slackX, x0, cellW);
        const double dx = b.x - a.x, dy = b.y - a.y;
        for (int c = c0; c <= c1; ++c) {
            double lo = box.ymin, hi = box.ymax;
            if (dx != 0 && c0 != c1) {
                const double xa = std::max(box.xmin, x0 + c * cellW);
                const double xb = std::min(box.xmax, x0 + (c + 1) * cellW);
                const double ya = a.y + (xa - a.x) * dy / dx, yb = a.y + (xb - a.x) * dy / dx;
                lo = std::max(box.ymin, std::min(ya, yb));
                hi = std::min(box.ymax, std::max(ya, yb));
            }
            const int r0 = cellOf(lo - slackY, y0, cellH), r1 = cellOf(hi + slackY, y0, cellH);
            for (int r = r0; r <= r1; ++r)
                f(size_t(r) * size_t(side) + size_t(c));
        }
    };

    // The cells' edge lists, laid out one after another.
    const size_t cells = size_t(side) * size_t(side);
    std::vector<size_t> start(cells + 1, 0);
    for (size_t e = 0; e < m; ++e)
        forEachCell(e, [&](size_t cell) { ++start[cell + 1]; });
    for (size_t c = 0; c < cells; ++c)
        start[c + 1] += start[c];
    std::vector<uint32_t> members(start[cells]);
    std::vector<size_t> fill(start.begin(), start.end() - 1);
    for (size_t e = 0; e < m; ++e)
        forEachCell(e, [&](size_t cell) { members[fill[cell]++] = uint32_t(e); });

    std::unordered_set<uint64_t> found;
    size_t tests = 0;
    for (size_t c = 0; c < cells; ++c) {
        for (size_t i = start[c]; i < start[c + 1]; ++i) {
            const uint32_t a = members[i];
            const SEdgeBox &ba = boxes[a];
            tests += start[c + 1] - i - 1;
            if (tests > kMaxPairTests)
                return limit + 1;
            for (size_t j = i + 1; j < start[c + 1]; ++j) {
                const uint32_t b = members[j];
                const SEdgeBox &bb = boxes[b];
                if (bb.xmin > ba.xmax || bb.xmax < ba.xmin || bb.ymin > ba.ymax
                    || bb.ymax < ba.ymin)
                    continue;
                const uint32_t lo = std::min(a, b), hi = std::max(a, b);
                // Neighbours share a point; that is no crossing.
                if (hi == lo + 1 || (lo == 0 && hi == m - 1))
                    continue;
                if (!segmentsMeet(p[lo], p[(lo + 1) % m], p[hi], p[(hi + 1) % m]))
                    continue;
                found.insert((uint64_t(lo) << 32) | hi);
                if (found.size() > limit)
                    return limit + 1;
            }
        }
    }
    return found.size();
}
