// The cover flow: the pictures of a list stand on a ring of 18 places that turns about the
// vertical axis in front of the viewer, each with a faded reflection, over a two-colour
// gradient, with a control bar of two arrow buttons. Places coming into view are refilled
// with the entries that follow, so a list of any length scrolls past; with fewer than 18
// entries the free places show a placeholder and the ring springs back from it.
//
// Made without OpenGL work; the first Display with a current context initialises it. Only
// the thread that owns the context calls it. ReleaseGL, with that context current, frees
// the textures; the destructor makes no OpenGL call.
#pragma once

#include "browser/imagewheel/TSVK_CGL_Texture.h"
#include "browser/imagewheel/TSVK_CGlutApp.h"
#include "browser/imagewheel/TSVK_GLTypes.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class TSVK_CGL_FontTableau;
class TSVK_CWheelSlot;

class TSVK_CImageWheel : public TSVK_CGlutApp
{
public:
    static const int kPlaceCount = 18;
    static const int kLabelCount = 5;

    // Window position of the lower edge of one of the five front-most pictures.
    struct SLabelAnchor
    {
        int32_t listPosition = -1;
        int32_t centreX = 0, centreY = 0, leftX = 0, leftY = 0, rightX = 0, rightY = 0;
    };

    TSVK_CImageWheel();
    ~TSVK_CImageWheel() override;

    void Reshape(int x, int y, int width, int height) override;
    void Display() override;
    // Arrow buttons: the point in 2D drawing coordinates (y up from the lower edge).
    void MouseLeftDown(int x, int y) override;
    void MouseLeftUp() override;
    void MouseMove(int x, int y) override;
    void Keyboard(unsigned char key) override;
    // Reads theme folder + "/files.txt": one picture path per line.
    void LoadFileList() override;
    bool isAnimating() override { return redrawCounter > 0; }

    void Init();
    void ClearImages();
    int AddImage(const std::string &path, const std::string &id);
    // The entry stands in front at once; the ring does not turn.
    void JumpTo(int position);
    void SetThemeDir(const std::string &folder);
    void SetColours(const unsigned char top[3], const unsigned char bottom[3]);
    int GetFrontListIndex() const;
    void SetStepSize(float size) { stepSize = size; }
    void Invalidate() { redrawCounter = 2; }
    // Frees every texture; call with the context current.
    void ReleaseGL();

    // Front and back places from θ, refills of the places coming into view, the spring-back
    // from placeholders, and the drawing order. Once per frame after the turning step.
    void UpdateFront();

    const TSVK_CWheelSlot *Place(int index) const;
    const std::vector<std::string> &Paths() const { return paths; }
    const std::vector<std::string> &Ids() const { return ids; }
    const SLabelAnchor &LabelAnchor(int k) const { return labelAnchors[k]; }
    const TSVK_CFloatRect &LeftArrowRect() const { return leftArrow; }
    const TSVK_CFloatRect &RightArrowRect() const { return rightArrow; }
    const std::vector<int> &DrawingOrder() const { return drawingOrder; }
    const std::set<int> &DrawnPlaces() const { return drawnPlaces; }

    SLabelAnchor labelAnchors[kLabelCount];
    bool showFrames = false;
    bool showLabels = true;
    bool initialised = false;
    std::string themeFolder = "data";
    std::string fontFolder = "data";
    float wheelScale = 1.15f;
    int32_t frontPlace = 0;
    int32_t backPlace = 0;
    float speed = 0.0f;
    int32_t stepTarget = 0;
    bool direction = false;
    int32_t redrawCounter = 2;
    float topColour[4] = {0, 0, 1, 1};
    float bottomColour[4] = {0, 0, 0, 1};
    bool holdRight = false;
    bool holdLeft = false;
    float stepSize = 0.4f;
    bool bouncing = false;
    int32_t stepMode = 0;

private:
    void FillPlace(int place, int entry);
    void TurningStep();
    void DrawControlBar();
    void DrawLabels();
    bool IsMissing(const std::string &id) const;
    static int Wrap(int place);
    // The place in front at the wheel angle.
    static int FrontPlaceAt(float angle);

    std::vector<std::unique_ptr<TSVK_CWheelSlot>> places;
    TSVK_CGL_Texture controlBar;
    std::vector<std::string> paths;
    std::vector<std::string> ids;
    std::unique_ptr<TSVK_CGL_FontTableau> font;
    std::set<int> drawnPlaces;
    std::set<int> labelledPlaces;
    std::vector<int> drawingOrder;
    TSVK_CFloatRect leftArrow;
    TSVK_CFloatRect rightArrow;
};
