// What the town labels and placed symbols read of the engine in one frame: camera, view
// centre, relief scale, matrices and the display switches. Taken from the engine at the start
// of each pass, so the drawing and hit tests also run on a view made by hand.
#pragma once

#include <bitset>

class CG3D_Engine;

struct SViewState
{
    double mHeightKm = 12800;
    double mFrontLong = -90;
    double mFrontLati = 0;
    float mProfileScale = 1.0f;
    double mTilt = 0;
    int mLevel = 0;
    int mReadOcclusion = 0;
    double mModelViewMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double mProjectionMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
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
