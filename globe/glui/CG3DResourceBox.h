// Plain shapes and containers of the in-GL interface: boxes (filled and outlined rectangles
// with one colour pair per button state), disks, lines, frames (sized containers), clip frames,
// dialogs (panels drawn from an image or a box) and tooltips (a box around a label).
#pragma once

#include "glui/CG3DResourceImage.h"

class CG3DResourceString;

class CG3DResourceBox : public CG3DResource, public CG3DResourceFader
{
public:
    CG3DResourceBox() { mType = EG3DRES_BOX; }

    enum { EDGE_LEFT = 1, EDGE_BOTTOM = 2, EDGE_RIGHT = 4, EDGE_TOP = 8, EDGE_ALL = 15 };

    void Draw(const SResArea &area) override { DrawBox(0, area); }
    bool Inside(const SResRect &place, SResPoint point) override;
    int UnscaledWidth() override { return int(mRight - mLeft); }
    int UnscaledHeight() override { return int(mBottom - mTop); }
    void SetFade(float f) override;

    // Fill and outline of the state, then the children.
    void DrawBox(int state, const SResArea &area);
    bool HasColors(int state) const;
    // The box in OpenGL window coordinates: x, y (bottom), width, height.
    void ScreenRect(const SResRect &place, float out[4]);

    float mLeft = 0;
    float mTop = 0;
    float mRight = 0;
    float mBottom = 0;
    float *mBoxColor[3] = {nullptr, nullptr, nullptr};
    float *mFrameColor[3] = {nullptr, nullptr, nullptr};
    int mColorIndex = -1;
    unsigned mBoxMask = EDGE_ALL;
};

class CG3DResourceDisk : public CG3DResource, public CG3DResourceFader
{
public:
    CG3DResourceDisk() { mType = EG3DRES_DISK; }

    void Draw(const SResArea &area) override;
    // Around the place's point with the unscaled radius.
    bool Inside(const SResRect &place, SResPoint point) override;
    int UnscaledWidth() override { return int(2 * mRadius); }
    int UnscaledHeight() override { return int(2 * mRadius); }
    void SetFade(float f) override;

    // Drawn around a centre one radius below the place.
    void DrawDisk(int state, const SResRect &place);

    float mRadius = 100;
    float *mDiskColor[3] = {nullptr, nullptr, nullptr};
    float *mFrameColor[3] = {nullptr, nullptr, nullptr};
    int mColorIndex = -1;
    int mSegments = 16;
};

// Made by the reader's "LINE" keyword: the start offset is not scaled, the end is.
class CG3DResourceLine : public CG3DResource
{
public:
    CG3DResourceLine() { mType = EG3DRES_LINE; }

    void Draw(const SResArea &area) override;
    int UnscaledWidth() override;
    int UnscaledHeight() override;

    float mX0 = 0;
    float mY0 = 0;
    float mX1 = 0;
    float mY1 = 0;
    float mColor[4] = {1, 1, 1, 1};
};

class CG3DResourceFrame : public CG3DResource
{
public:
    CG3DResourceFrame();

    int UnscaledWidth() override { return int(mRight - mLeft); }
    int UnscaledHeight() override { return int(mBottom - mTop); }

    float mLeft = 0;
    float mTop = 0;
    float mRight = 0;
    float mBottom = 0;
};

// Clips its children to its rectangle, taken as OpenGL window coordinates.
class CG3DResourceClipframe : public CG3DResourceFrame
{
public:
    CG3DResourceClipframe() { mType = EG3DRES_CLIPFRAME; }

    void Draw(const SResArea &area) override;
};

class CG3DResourceDialog : public CG3DResourceImgRef
{
public:
    CG3DResourceDialog() { mType = EG3DRES_DIALOG; }

    void AddReference(CG3DResource *resource) override;
    void Draw(const SResArea &area) override;
    bool Inside(const SResRect &place, SResPoint point) override;
    int UnscaledWidth() override;
    int UnscaledHeight() override;

    CG3DResourceBox *mBox = nullptr;
};

// Kept inside the window; the box reaches 8 pixels beyond the text on either side.
class CG3DResourceTooltipp : public CG3DResourceBox
{
public:
    CG3DResourceTooltipp();

    void AddReference(CG3DResource *resource) override;
    void Draw(const SResArea &area) override;
    int UnscaledWidth() override;
    int UnscaledHeight() override;

    CG3DResourceString *mString = nullptr;
};
