/*
 * Compares two grid rows byte for byte, leaving out the first and last sample of each.
 */
#include "gl/ProfileRowsEqual.h"

#include <cstring>

bool ProfileRowsEqual(const SProfileGrid &a, const SProfileGrid &b, int rowA, int rowB)
{
    const int n = a.mRowLength;
    // Two samples or fewer leave no inner ones to differ.
    if (n <= 2)
        return true;
    if (!a.mSamples || !b.mSamples || rowA < 0 || rowB < 0 || rowA >= a.mRows || rowB >= b.mRows
        || b.mRowLength < n)
        return false;
    // Each row is located with its own grid's row length, as b may have longer rows.
    const int16_t *ra = a.mSamples + static_cast<long>(rowA) * n;
    const int16_t *rb = b.mSamples + static_cast<long>(rowB) * b.mRowLength;
    return std::memcmp(ra + 1, rb + 1, sizeof(int16_t) * (n - 2)) == 0;
}
