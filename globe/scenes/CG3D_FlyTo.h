// The animated flight to a point: a straight move in longitude and latitude with an arched
// height profile, one step per frame.
#pragma once

class CG3D_FlyTo
{
public:
    void Start(double lat0, double lon0, double lon1, double lat1, double h0, double h1);
    // 0 idle or done, 1 moving, 2 the last step.
    int Step();

    double mLatitude = 0;
    double mLongitude = 0;
    double mHeight = 0; // km
    double mLatStep = 0;
    double mLonStep = 0;
    double mBaseHeight = 0;
    double mHeightStep = 0;
    double mArcHeight = 0; // km
    int mSteps = -1; // -1 while idle
    int mCount = 0;
};
