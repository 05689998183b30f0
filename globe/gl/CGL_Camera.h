// Camera record: the engine's camera matrix plus eye, centre and up of gluLookAt.
#pragma once

#include "gl/CGL_MatObject.h"
#include "gl/CVector3.h"

class QIODevice;

class CGL_Camera
{
public:
    CGL_MatObject<double> mMatrix;
    CVector3<double> mEye;
    CVector3<double> mCentre;
    CVector3<double> mUp;
    double mSpare = 0;

    CGL_Camera() { Reset(); }

    void Reset();
    void LookAt() const;
    void RotateCentreX(double deg);
    void RotateCentreY(double deg);
    void RotateCentreZ(double deg);
    void RotateUpZ(double deg);
    void PitchCentre(double rad);

    // Eye, centre and up as nine doubles in host order. The stream stands in for the globe's
    // file layer until the two are merged.
    bool Write(QIODevice &file) const;
    bool Read(QIODevice &file);
};
