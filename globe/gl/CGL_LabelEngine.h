// What the label code needs of the globe engine: a few view values and the window projection.
// The engine fills the values each frame (or derives and answers live); tests set them.
#pragma once

#include "gl/CVector3.h"

class CGL_LabelEngine
{
public:
    virtual ~CGL_LabelEngine() = default;

    // Window position of a globe point, origin at the bottom left; by default gluProject with
    // the current OpenGL matrices and viewport.
    virtual bool ProjectToWindow(const CVector3<double> &p, double *x, double *y) const;

    double mHeightScale = 1.0; // height scale factor of the relief
    float mFontSize = 1.0f; // label font size setting
    double mCameraDistance = 0; // camera distance as the labels' bounds measure it
    double mHeading = 0; // view heading in degrees
    int mTextureMode = 0; // 0 physical relief, 1 aerial imagery
    int mLevel = 0; // detail level of the segment grid
};
