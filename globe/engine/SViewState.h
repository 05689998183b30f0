// What the town labels and placed symbols read of the engine in one frame: camera, view
// centre, relief scale, matrices and the display switches. Taken from the engine at the start
// of each pass, so the drawing and hit tests also run on a view made by hand.
#pragma once

#include "gl/SGradnetzView.h"

#include <bitset>

class CG3D_Engine;

struct SViewState : SGradnetzView
{
    // A fresh engine's view: 12800 km above longitude -90, latitude 0.
    SViewState()
    {
        mHeightKm = 12800;
        mFrontLong = -90;
    }

    float mProfileScale = 1.0f;
    int mReadOcclusion = 0;
    std::bitset<64> mFlags; // engine flags 0 .. 63

    bool Flag(int n) const { return n >= 0 && n < 64 && mFlags.test(size_t(n)); }
    void SetFlag(int n, bool on = true)
    {
        if (n >= 0 && n < 64)
            mFlags.set(size_t(n), on);
    }
};

// The view state of the engine as it stands.
SViewState MakeViewState(const CG3D_Engine &engine);
