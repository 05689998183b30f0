// How often the outline of a polygon crosses itself, seen the way the GLU tessellator sees it:
// projected along the main axis of the normal it picks. The tessellator's work grows with
// these crossings times the points, so a hostile outline of a few thousand points can keep it
// busy for minutes; counting them first (on a grid of cells, in a fraction of that time) lets
// the caller leave such a polygon unfilled.
#pragma once

#include <cstddef>
#include <vector>

// xyz: the closed outline, three coordinates per point (the last point joins the first).
// Counts pairs of edges that are not neighbours and meet (cross, touch or overlap); stops
// counting once there are more than limit and then returns limit + 1, as it does for edges
// packed so closely that telling their crossings would itself take seconds.
size_t CountOutlineCrossings(const std::vector<double> &xyz, size_t limit);
