// The line and polygon tool of the globe: freehand strokes, straight lines, polylines and
// filled areas on the globe surface, each with its colour, width and transparency. The engine
// has two: the drawing tool and the flypath editor, whose first polygon is the camera route.
// GUI thread only, with the OpenGL context current.
#pragma once

#include "gl/CGL_Object.h"

#include <memory>
#include <string>
#include <vector>

class CG3D_Engine;
class CSpline;
class CXml;
struct GLUtesselator;

// Polygon flag bits.
enum EPolyFlag : unsigned int {
    EPOLY_FLAG_EDIT = 0x01, // being drawn: placed points get red dots
    EPOLY_FLAG_PROJECTED = 0x02, // vertices are cartesian x, y, z
    EPOLY_FLAG_FILLED = 0x04, // has a tessellation (written to scenes)
    EPOLY_FLAG_SPLINE = 0x08, // orange spline through the vertices
    EPOLY_FLAG_SCENE = 0x10, // came from a scene
    EPOLY_FLAG_SELECTED = 0x20,
    EPOLY_FLAG_ERASED = 0x40 // fading out after erasing
};

// Tool modes of the in-GL interface as the drawing tool gets them; 10 is the whiteboard eraser.
enum EDrawToolMode {
    ETOOLMODE_PEN = 0,
    ETOOLMODE_LINE = 1,
    ETOOLMODE_POLYLINE = 2,
    ETOOLMODE_TEXT = 3,
    ETOOLMODE_PEN_FILLED = 4,
    ETOOLMODE_POLY_FILLED = 5,
    ETOOLMODE_MEASURE = 6,
    ETOOLMODE_HAND = 7,
    ETOOLMODE_OBJECTS = 8,
    ETOOLMODE_FLYPATH = 9,
    ETOOLMODE_ERASER = 10,
    ETOOLMODE_MENU = 11
};

// Height lift of lines above the surface for the current pass (globe units); the main widget
// sets it before each line pass.
extern double gLineLift;

struct SPolyVertex
{
    double mLong = 0;
    double mLati = 0;
    double mHeight = 0; // globe units
    int mInterpolated = 0;
};

struct SLineStyle
{
    float mColor[4] = {1, 0, 0, 1};
    float mWidth = 2;
    float mTransparency = 0;
    bool mShowPoints = false;
};

// A filled polygon compiled by the GLU tessellator into a display list; the vertices the
// tessellator makes at crossings are freed with the object.
class CGL_TessObject : public CGL_Object
{
public:
    CGL_TessObject() = default;
    ~CGL_TessObject() override;
    void MakeObject() override { }
    void CreateTess(const std::vector<double> &xyz);

    GLUtesselator *mTess = nullptr;
    std::vector<double *> mCombined;
};

struct SPoly
{
    float mColor[4] = {1, 0, 0, 1};
    float mWidth = 2;
    unsigned int mFlags = 0;
    // Screen rectangle in window pixels (origin bottom left); empty while min > max.
    int mXmin = 2147483647, mXmax = -2147483647 - 1;
    int mYmin = 2147483647, mYmax = -2147483647 - 1;
    std::vector<SPolyVertex> mVertices;
    std::unique_ptr<CGL_TessObject> mTess;

    bool Has(unsigned int flag) const { return (mFlags & flag) != 0; }
    bool RectContains(int x, int y) const
    {
        return mXmin <= x && x <= mXmax && mYmin <= y && y <= mYmax;
    }
};

class CGL_ToolDraw
{
public:
    CGL_ToolDraw();
    ~CGL_ToolDraw();
    CGL_ToolDraw(const CGL_ToolDraw &) = delete;
    CGL_ToolDraw &operator=(const CGL_ToolDraw &) = delete;

    // Building lines.
    void SetMode(int mode);
    SLineStyle *AddStyle(const float color[4], float width);
    SPoly *NewLine(const SLineStyle &style);
    void EndLine();
    void AddPoint(double lon, double lat, double height, bool metres);
    void AddProjectedPoint(double x, double y, double z);

    // Editing.
    bool SelectAt(int x, int y, const CG3D_Engine &engine);
    SPoly *Deselect();
    void DeleteSelected();
    void DeleteLast();
    bool EraseAt(int x, int y, const CG3D_Engine &engine);
    bool FadeStep();
    void SetSelectedWidth(float width);
    void SetSelectedTransparency(float t);
    void SetSelectedColor(const float rgb[3]);
    void MoveSelectedBy(double dlon, double dlat, const CG3D_Engine &engine);
    void RemoveSceneLines();
    void Clear();
    // The selected polygon's rectangle as x0, y0, x1, y1; false without a selection.
    bool GetSelectedRect(int rect[4]) const;

    // Filling. The tessellator's work on an outline grows with its crossings: each costs about
    // as much as the outline's points, and as much again as some kCrossingCost points for the
    // vertices and triangles it adds (FillWork). An outline past kMaxFillWork, a tenth of a
    // second or so, is left unfilled (a scribble of 1,200 points crossed 165,000 times kept
    // the globe busy for a minute).
    static constexpr double kCrossingCost = 2000;
    static constexpr double kMaxFillWork = 2.0e6;
    static double FillWork(size_t points, size_t crossings);
    // False for an empty list, or when filling the last polygon would take more than maxWork;
    // *work (when given) receives the work it took.
    bool TessellateLast(float profileScale, double maxWork = kMaxFillWork, double *work = nullptr);
    void RetessellateAll(float profileScale);

    // Drawing and geometry.
    void GeoToXyz(const SPolyVertex &v, float profileScale, double out[3]) const;
    bool ComputeScreenRect(SPoly &poly, const CG3D_Engine &engine) const;
    void DrawAllLines(const CG3D_Engine &engine);
    void DrawSelection() const;
    bool BuildSpline(CSpline &spline, bool closed) const;

    // The flypath file.
    bool SaveXml(const char *path, const char *name, const CG3D_Engine &engine) const;
    // out: longitude and latitude of the first point, altitude (km) and tilt; values the
    // file does not give are left as they are.
    bool LoadXml(const std::string &path, double out[4]);
    // The same from a flypath document in memory.
    bool LoadXmlData(const char *data, int length, double out[4]);

    int mMode = 0;
    unsigned int mDefaultFlags = 0;
    bool mHideLines = false;
    SPoly *mCurrentPoly = nullptr;
    std::vector<std::unique_ptr<SPoly>> mPolygonList;
    double mGlobeRadius = 25.0;
    std::vector<std::unique_ptr<SLineStyle>> mStyleList;
    SPoly *mSelectedPoly = nullptr;
    std::vector<SPoly *> mFadeList;

private:
    bool LoadXmlTree(CXml &xml, double out[4]);
    // Takes the polygon out of every list and reference and destroys it.
    void DestroyPoly(SPoly *poly);
    // False, and no tessellation, when filling the outline would take more than maxWork.
    bool Tessellate(
        SPoly &poly, float profileScale, double maxWork = kMaxFillWork, double *work = nullptr);
    void DrawPolygon(const SPoly &poly, float profileScale) const;
    // The vertex projected to the window; false when it does not project.
    bool ProjectVertex(
        const SPoly &poly, const SPolyVertex &v, const CG3D_Engine &engine, double out[2]) const;
};
