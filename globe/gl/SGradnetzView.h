#pragma once

// The engine's view values of one frame: what the graticule reads, and the base of the
// view state of the town labels and placed symbols.
struct SGradnetzView
{
    int mLevel = 0;
    double mTilt = 0;
    double mHeightKm = 0;
    double mFrontLong = 0;
    double mFrontLati = 0;
    double mModelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double mCameraView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double mProjection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int mViewport[4] = {0, 0, 1, 1};
};
