// Row comparison of the relief-profile height grids (neighbour test of the profile cache).
#pragma once

#include <cstdint>

struct SProfileGrid
{
    const int16_t *mSamples = nullptr; // row by row
    int mRows = 0;
    int mRowLength = 0;
};

// Inner samples 1 .. n - 2 of row rowA of a against those of row rowB of b (n = a's row
// length). Rows that do not exist in their grid compare unequal.
bool ProfileRowsEqual(const SProfileGrid &a, const SProfileGrid &b, int rowA, int rowB);
