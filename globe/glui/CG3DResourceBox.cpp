/*
 * Draws the plain shapes of the interface, namely boxes, disks, lines, clipped areas, dialogs and
 * tooltips, with immediate-mode OpenGL. Apart from the line, a shape paints itself first and then
 * lets the base class draw its children on top. Places arrive with y pointing down and are flipped
 * just before the vertices are sent. The hit tests here throw CInsideObject on a hit, which ends
 * the tree walk that called them. Colours are held by pointer, one per state, and a null pointer
 * leaves that part undrawn.
 */
#include <GL/glew.h>

#include "glui/CG3DResourceBox.h"

#include "glui/CG3DResourceString.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Truncates towards zero; a value past what an int holds (a resource file may give any) is
// held at +-INT_MAX, so that its absolute value is one too, and NaN counts as 0.
int boxTrunc(float v)
{
    const float outside = 2147483648.0f; // 2^31, the first value no int holds
    if (std::isnan(v))
        return 0;
    if (v >= outside)
        return INT_MAX;
    if (v <= -outside)
        return -INT_MAX;
    return int(v);
}

void blendOn()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Colour and blending are global OpenGL state, so without this reset the next picture drawn would
// be tinted and blended with the shape's settings.
void whiteBlendOff()
{
    glColor4f(1, 1, 1, 1);
    glDisable(GL_BLEND);
}

// The alpha is written into the colour itself, not a copy, so every resource pointing to the same
// four floats fades too.
void fadeColours(float *const colours[3], float alpha)
{
    for (int i = 0; i < 3; ++i)
        if (colours[i])
            colours[i][3] = alpha;
}

bool validState(int state)
{
    return state >= 0 && state < 3;
}

} // namespace

// CG3DResourceBox ------------------------------------------------------------------------------

bool CG3DResourceBox::Inside(const SResRect &place, SResPoint point)
{
    if (CG3DResource::Inside(place, point))
        throw CInsideObject {this};
    return false;
}

void CG3DResourceBox::SetFade(float f)
{
    fadeColours(mBoxColor, f);
    fadeColours(mFrameColor, f);
}

bool CG3DResourceBox::HasColors(int state) const
{
    return validState(state) && (mBoxColor[state] || mFrameColor[state]);
}

// Only the differences of the box edges matter; the place supplies the position. With window
// height 600, y 100, box height 50 and scale 1, top is 500.5 and bottom 450.5, the half putting
// the lines on pixel centres. Children are drawn even when the box has no colours or width.
void CG3DResourceBox::DrawBox(int state, const SResArea &area)
{
    const SResRect &a = area.r;
    const float w = mRight - mLeft;
    if (HasColors(state) && w > 0) {
        const float *fill = mBoxColor[state];
        const float *outline = mFrameColor[state];
        const float left = a.x + 0.5f;
        const float right = a.x + w * a.sx + 0.5f;
        const float top = InterfaceFlipY(a.y) + 0.5f;
        const float bottom = InterfaceFlipY(a.y) - (mBottom - mTop) * a.sy + 0.5f;
        if (fill) {
            blendOn();
            glColor4fv(fill);
            glBegin(GL_TRIANGLE_STRIP);
            glVertex2f(left, bottom);
            glVertex2f(right, bottom);
            glVertex2f(left, top);
            glVertex2f(right, top);
            glEnd();
        }
        if (outline) {
            blendOn();
            glColor4fv(outline);
            // A loop joins all four corners, so it serves only the full mask; a partial mask needs
            // separate lines for the chosen edges.
            if (mBoxMask == EDGE_ALL) {
                glBegin(GL_LINE_LOOP);
                glVertex2f(left, bottom);
                glVertex2f(right, bottom);
                glVertex2f(right, top);
                glVertex2f(left, top);
                glEnd();
            } else {
                glBegin(GL_LINES);
                if (mBoxMask & EDGE_LEFT) {
                    glVertex2f(left, bottom);
                    glVertex2f(left, top);
                }
                if (mBoxMask & EDGE_BOTTOM) {
                    glVertex2f(left, bottom);
                    glVertex2f(right, bottom);
                }
                if (mBoxMask & EDGE_RIGHT) {
                    glVertex2f(right, bottom);
                    glVertex2f(right, top);
                }
                if (mBoxMask & EDGE_TOP) {
                    glVertex2f(left, top);
                    glVertex2f(right, top);
                }
                glEnd();
            }
        }
        whiteBlendOff();
    }
    CG3DResource::Draw(area);
}

// Gives x, y, width and height with y at the lower edge, as OpenGL counts it: window height 600, y
// 100 and height 50 give y 450. The height is computed first because y needs it.
void CG3DResourceBox::ScreenRect(const SResRect &place, float out[4])
{
    out[2] = (mRight - mLeft) * place.sx;
    out[3] = (mBottom - mTop) * place.sy;
    out[0] = place.x;
    out[1] = InterfaceFlipY(place.y) - out[3];
}

// CG3DResourceDisk ------------------------------------------------------------------------------

void CG3DResourceDisk::Draw(const SResArea &area)
{
    DrawDisk(0, area.r);
    CG3DResource::Draw(area);
}

void CG3DResourceDisk::DrawDisk(int state, const SResRect &a)
{
    if (!validState(state))
        return;
    blendOn();
    const float cx = a.x;
    // For drawing, the place marks the top of the disk: the centre lies one scaled radius below it
    // and is not shifted in x.
    const float cy = InterfaceFlipY(a.y) - mRadius * a.sy;
    const int segments = std::max(mSegments, 1);
    const double step = 2 * M_PI / segments;
    auto rim = [&](int k) {
        glVertex2f(cx + float(std::cos(k * step)) * mRadius * a.sx,
            cy + float(std::sin(k * step)) * mRadius * a.sy);
    };
    if (const float *fill = mDiskColor[state]) {
        glColor4fv(fill);
        glBegin(GL_TRIANGLE_FAN);
        glVertex2f(cx, cy);
        // The fan repeats its first rim point to close the circle, while the line loop below
        // closes itself. With 4 segments the fan takes 5 rim points, the loop 4.
        for (int k = 0; k <= segments; ++k)
            rim(k);
        glEnd();
    }
    if (const float *outline = mFrameColor[state]) {
        glColor4fv(outline);
        glBegin(GL_LINE_LOOP);
        for (int k = 0; k < segments; ++k)
            rim(k);
        glEnd();
    }
    whiteBlendOff();
}

bool CG3DResourceDisk::Inside(const SResRect &place, SResPoint point)
{
    const float dx = float(point.x) - place.x, dy = float(point.y) - place.y;
    if (std::sqrt(dx * dx + dy * dy) < mRadius)
        throw CInsideObject {this};
    return false;
}

// The value is limited to the fade range: with 0.2 to 0.8, a fade of 1 stores 0.8. If the limits
// are crossed, mFadeMax wins.
void CG3DResourceDisk::SetFade(float f)
{
    const float v = std::min(std::max(f, mFadeMin), mFadeMax);
    fadeColours(mDiskColor, v);
    fadeColours(mFrameColor, v);
}

// CG3DResourceLine ------------------------------------------------------------------------------

void CG3DResourceLine::Draw(const SResArea &area)
{
    const SResRect &a = area.r;
    glColor3f(mColor[0], mColor[1], mColor[2]);
    glBegin(GL_LINES);
    glVertex3f(float(boxTrunc(a.x + mX0)), float(boxTrunc(InterfaceFlipY(a.y + mY0))), 0);
    glVertex3f(
        float(boxTrunc(a.x + mX1 * a.sx)), float(boxTrunc(InterfaceFlipY(a.y + mY1 * a.sy))), 0);
    glEnd();
    glColor4f(1, 1, 1, 1);
}

// The order of the end points does not matter: 10 and 4.5 give 5 either way. The held range of
// boxTrunc keeps std::abs from overflowing.
int CG3DResourceLine::UnscaledWidth()
{
    return std::abs(boxTrunc(mX0 - mX1));
}

int CG3DResourceLine::UnscaledHeight()
{
    return std::abs(boxTrunc(mY0 - mY1));
}

// CG3DResourceFrame, CG3DResourceClipframe ---------------------------------------------------

CG3DResourceFrame::CG3DResourceFrame()
{
    mType = EG3DRES_FRAME;
    // The size is read once, from the window record in force at construction, so a later change of
    // that record does not reach these edges by itself.
    mRight = float(InterfaceWindow().mWidth);
    mBottom = float(InterfaceWindow().mHeight);
}

void CG3DResourceClipframe::Draw(const SResArea &area)
{
    glEnable(GL_SCISSOR_TEST);
    glScissor(boxTrunc(mLeft), boxTrunc(mTop), boxTrunc(mRight - mLeft), boxTrunc(mBottom - mTop));
    CG3DResource::Draw(area);
    // Scissoring is global too and would clip whatever is drawn after this frame if left on.
    glDisable(GL_SCISSOR_TEST);
}

// CG3DResourceDialog ------------------------------------------------------------------------------

void CG3DResourceDialog::AddReference(CG3DResource *resource)
{
    if (!resource)
        return;
    // The type test is what makes each cast valid. A later image or box replaces the earlier one,
    // and other types are ignored.
    if (resource->mType == EG3DRES_IMAGE)
        mImage = static_cast<CG3DResourceImage *>(resource);
    else if (resource->mType == EG3DRES_BOX)
        mBox = static_cast<CG3DResourceBox *>(resource);
}

void CG3DResourceDialog::Draw(const SResArea &area)
{
    if (mImage)
        mImage->DrawPlain(0, area.r);
    if (mBox)
        mBox->Draw(area);
    CG3DResource::Draw(area);
}

bool CG3DResourceDialog::Inside(const SResRect &place, SResPoint point)
{
    if (CG3DResource::Inside(place, point))
        throw CInsideObject {this};
    return false;
}

// The image decides the size even when there is also a box. With neither, the size is 0 rather
// than the base class's exception, so such a dialog can still be placed.
int CG3DResourceDialog::UnscaledWidth()
{
    if (mImage)
        return CG3DResourceImgRef::UnscaledWidth();
    return mBox ? mBox->UnscaledWidth() : 0;
}

int CG3DResourceDialog::UnscaledHeight()
{
    if (mImage)
        return CG3DResourceImgRef::UnscaledHeight();
    return mBox ? mBox->UnscaledHeight() : 0;
}

// CG3DResourceTooltipp
// ------------------------------------------------------------------------------

CG3DResourceTooltipp::CG3DResourceTooltipp()
{
    mType = EG3DRES_TOOLTIPP;
    mBoxColor[0] = InterfaceWindow().mTooltipBox;
    mFrameColor[0] = InterfaceWindow().mTooltipFrame;
}

void CG3DResourceTooltipp::AddReference(CG3DResource *resource)
{
    if (!resource || resource->mType != EG3DRES_STRING)
        return;
    mString = static_cast<CG3DResourceString *>(resource);
    // The colours are set on the string itself, so it appears in the tooltip colour wherever else
    // it is used.
    mString->mColor = InterfaceWindow().mTooltipFont;
    mString->mNormalColor = InterfaceWindow().mTooltipFont;
}

void CG3DResourceTooltipp::Draw(const SResArea &area)
{
    if (!mString)
        return;
    // The box is sized from the text at every draw, so it follows a changed string. A text of 100
    // by 12 gives a box of 116 by 14.
    const float h = float(mString->UnscaledHeight() + 2);
    const float w = float(mString->UnscaledWidth() + 16);
    mLeft = 0;
    mTop = 0;
    mRight = w;
    mBottom = h;
    SResArea a = area;
    const SInterfaceWindow &window = InterfaceWindow();
    // Keeps the tooltip within the right and bottom edges: in a window 800 wide, a width of 116 at
    // x 750 moves to 684.
    if (a.r.x + w > float(window.mWidth))
        a.r.x = float(window.mWidth) - w;
    if (a.r.y + h > float(window.mHeight))
        a.r.y = float(window.mHeight) - h;
    SResArea box = a;
    // Half of the 16 extra pixels goes to the left of the text; the string is drawn at the
    // unshifted place, so it stays centred at scale 1.
    box.r.x -= 8;
    CG3DResourceBox::Draw(box);
    mString->Draw(a);
}

// Reports the text alone, without the 16 pixels that Draw adds, and 0 while no string is set.
int CG3DResourceTooltipp::UnscaledWidth()
{
    return mString ? mString->UnscaledWidth() : 0;
}

int CG3DResourceTooltipp::UnscaledHeight()
{
    return mString ? mString->UnscaledHeight() : 0;
}
