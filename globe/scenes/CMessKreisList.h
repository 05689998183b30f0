// The measuring circles of one measurement: each pair of consecutive clicked points is one
// circle; the list draws them every frame and keeps the distance totals in km.
#pragma once

#include <memory>
#include <vector>

class CG3D_Engine;
class CGL_Object;
class CMessKreis;

// A point of the measuring line and its screen marker: longitude, latitude (degrees), radial
// height above the globe (globe units, relief applied) and the window position and depth of
// its last projection.
struct SMeasureMarker
{
    double mLon = 0;
    double mLat = 0;
    double mHeight = 0;
    double mWindowX = 0;
    double mWindowY = 0;
    double mWindowZ = 0;

    // The object at the window position, turned into an x at half size.
    void Draw(const CGL_Object &object) const;
};

class CMessKreisList
{
public:
    CMessKreisList();
    ~CMessKreisList();
    CMessKreisList(const CMessKreisList &) = delete;
    CMessKreisList &operator=(const CMessKreisList &) = delete;

    // Ends the current circle at the point and starts the next one there.
    void AddPoint(double lon, double lat, double heightMetres);
    CMessKreis *NewCircle();
    void Clear();
    // Draws every circle as engine flags 35 (measured arc) and 37 (whole circle) say and
    // recomputes the totals.
    void DrawAll(const CG3D_Engine &engine);
    void DrawAll(bool drawArc, bool drawWholeCircle);
    void GetTotals(double &total, double &loxodrome, double &lastSegment) const;

    int GetCount() const { return int(mCircles.size()); }
    CMessKreis *GetCircle(int i) const { return mCircles[size_t(i)].get(); }
    CMessKreis *GetCurrent() const { return mCurrent; }

private:
    double mRadiusX = 25.0;
    double mRadiusY = 25.0;
    std::vector<std::unique_ptr<CMessKreis>> mCircles;
    CMessKreis *mCurrent = nullptr;
    double mTotal = 0;
    double mLoxodromeTotal = 0; // kept for the display; nothing computes it yet
    double mLastSegment = 0;
};
