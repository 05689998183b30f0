/*
 * Places one symbol on the globe and draws it, either as a quad on the surface or as a rectangle
 * in window coordinates. In 3D, Draw3D lets CalcVertices work out the corners and reuses them
 * until FLAG_VERTICES is cleared, so code that changes position, size or rotation must clear that
 * flag. In 2D, CalcScreenRect hands the projected rectangle to its caller, while Draw2D and
 * DrawTitle read mRect, which has to be filled before they run.
 */
#include <GL/glew.h>

#include "engine/CG3D_SymbolEntry.h"

#include "engine/CG3D_Symbol.h"
#include "engine/SViewState.h"
#include "gl/CGL_FontTableau.h"
#include "util/GlobalValues.h"
#include "util/GlobeUnits.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace {
}

// The position holds longitude and latitude in degrees, then the radius; limit holds the lowest
// and highest camera height. The symbol pointer stays null and the serial 0 until the table
// resolves and numbers the entry.
CG3D_SymbolEntry::CG3D_SymbolEntry(int symbolId, const double position[3], double scale,
    double rotation, const float limit[2], const std::string &link, const std::string &title,
    const std::string &text, bool mode3d)
    : mSymbolId(symbolId)
    , mLongitude(position[0])
    , mLatitude(position[1])
    , mRadius(position[2])
    , mFlags(mode3d ? unsigned(FLAG_3D) : 0u)
    , mScale(scale)
    , mRotation(rotation)
    , mLink(link)
    , mTitle(title)
    , mText(text)
    , mMinHeight(limit[0])
    , mMaxHeight(limit[1])
{
}

bool CG3D_SymbolEntry::IsVisible2D(float heightKm) const
{
    // Both limits count as visible. An entry passes either this test or the 3D one, never both,
    // because they ask for opposite states of FLAG_3D.
    return !(mFlags & FLAG_3D) && mMinHeight <= heightKm && heightKm <= mMaxHeight;
}

bool CG3D_SymbolEntry::IsVisible3D(float heightKm) const
{
    return (mFlags & FLAG_3D) && mMinHeight <= heightKm && heightKm <= mMaxHeight;
}

void CG3D_SymbolEntry::CalcVertices()
{
    if (!mSymbol || !mSymbol->mTexture)
        return;
    const CG3D_Symbol &s = *mSymbol;
    // The angle runs against the longitude, so a + w is the western corner and takes the left edge
    // of the picture.
    const double a = (180.0 - mLongitude) / kDegreesPerRadian;
    const double b = mLatitude / kDegreesPerRadian;
    // The width is halved and the height is not, because the anchor is the middle of the lower
    // edge: the corners lie w to either side and h above it.
    const double w = mScale * (s.mTu1 - s.mTu0) * s.mTexture->mWidth * 5.235987755982988e-7 * 0.5;
    const double h = mScale * (s.mTv1 - s.mTv0) * s.mTexture->mHeight * 5.235987755982988e-7;
    double p[4][2] = {{a + w, b}, {a - w, b}, {a + w, b + h}, {a - w, b + h}};
    const double c = std::cos(mRotation), sn = std::sin(mRotation);
    double lo = 1e300, hi = -1e300;
    for (auto &q : p) {
        const double dx = q[0] - a, dy = q[1] - b;
        // Turns each corner about the anchor, before the longitude stretch below; stretching first
        // would skew a rotated symbol.
        q[0] = a + c * dx - sn * dy;
        q[1] = b + sn * dx + c * dy;
        lo = std::min(lo, q[0]);
        hi = std::max(hi, q[0]);
    }
    const double m = (hi + lo) / 2.0;
    const double cb = std::cos(b);
    for (int i = 0; i < 4; ++i) {
        // Meridians draw together towards the poles, so longitude offsets from the middle are
        // divided by the cosine of the latitude. At 60 degrees the cosine is 0.5 and the offsets
        // double, which keeps the width on the ground.
        const float x = float(m + (p[i][0] - m) / cb);
        const float y = float(p[i][1]);
        const float r = float(mRadius);
        mVertices[i][0] = r * std::cos(y) * std::cos(x);
        mVertices[i][1] = r * std::sin(y);
        mVertices[i][2] = r * std::cos(y) * std::sin(x);
    }
    mFlags |= FLAG_VERTICES;
}

void CG3D_SymbolEntry::Draw3D(bool showSelection)
{
    if (!mSymbol || !mSymbol->mTexture)
        return;
    if (!(mFlags & FLAG_VERTICES))
        CalcVertices();
    const CG3D_Symbol &s = *mSymbol;
    s.mTexture->Bind();
    // The strip runs lower left, lower right, upper left, upper right. The lower corners take
    // mTv1, since the sheet's rows count downwards.
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(s.mTu0, s.mTv1);
    glVertex3dv(mVertices[0]);
    glTexCoord2f(s.mTu1, s.mTv1);
    glVertex3dv(mVertices[1]);
    glTexCoord2f(s.mTu0, s.mTv0);
    glVertex3dv(mVertices[2]);
    glTexCoord2f(s.mTu1, s.mTv0);
    glVertex3dv(mVertices[3]);
    glEnd();
    if (showSelection && (mFlags & FLAG_SELECTED)) {
        glDisable(GL_TEXTURE_2D);
        glLineWidth(1.0f);
        glDisable(GL_LIGHTING);
        glColor4f(0, 1, 0, 1);
        glBegin(GL_LINE_LOOP);
        glVertex3dv(mVertices[0]);
        glVertex3dv(mVertices[1]);
        // Corner 3 comes before 2 here: a loop in strip order would cross itself.
        glVertex3dv(mVertices[3]);
        glVertex3dv(mVertices[2]);
        glEnd();
        glColor4f(1, 1, 1, 1);
        glEnable(GL_LIGHTING);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
    }
}

void CG3D_SymbolEntry::CalcScreenRect(CG3D_Engine *engine, double rect[4])
{
    if (!engine)
        return;
    const SViewState view = MakeViewState(*engine);
    CalcScreenRect(view, rect);
}

// Leaves rect and mDepth untouched when there is no symbol or sheet, so the caller needs valid
// values in rect beforehand.
void CG3D_SymbolEntry::CalcScreenRect(const SViewState &view, double rect[4])
{
    if (!mSymbol || !mSymbol->mTexture)
        return;
    const double lambda = (180.0 - mLongitude) / kDegreesPerRadian;
    const double phi = mLatitude / kDegreesPerRadian;
    const double x = mRadius * std::cos(phi) * std::cos(lambda);
    const double y = mRadius * std::sin(phi);
    const double z = mRadius * std::cos(phi) * std::sin(lambda);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The panel's height is taken off so that the projection covers just the part of the window
    // showing the globe.
    viewport[3] = GLint(float(viewport[3]) - GlobalPanelHeight());
    double wx = 0, wy = 0, wz = 0;
    gluProject(x, y, z, view.mModelView, view.mProjection, viewport, &wx, &wy, &wz);
    const CG3D_Symbol &s = *mSymbol;
    // Here the scale means window pixels per sheet pixel: a picture 100 pixels wide at scale 0.75
    // becomes 75 wide, at whatever distance the camera is.
    const float W = float(mScale) * (s.mTu1 - s.mTu0) * float(s.mTexture->mWidth);
    const float H = float(mScale) * (s.mTv1 - s.mTv0) * float(s.mTexture->mHeight);
    rect[0] = wx - W / 2.0;
    // Window y grows upwards in gluProject, so rect[1] is the lower edge at the anchor and rect[3]
    // the upper edge.
    rect[1] = wy;
    rect[2] = wx + W / 2.0;
    rect[3] = wy + H;
    mDepth = wz;
}

void CG3D_SymbolEntry::Draw2D(bool showSelection)
{
    if (!mSymbol || !mSymbol->mTexture)
        return;
    const CG3D_Symbol &s = *mSymbol;
    s.mTexture->Bind();
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(s.mTu0, s.mTv1);
    glVertex2d(mRect[0], mRect[1]);
    glTexCoord2f(s.mTu1, s.mTv1);
    glVertex2d(mRect[2], mRect[1]);
    glTexCoord2f(s.mTu0, s.mTv0);
    glVertex2d(mRect[0], mRect[3]);
    glTexCoord2f(s.mTu1, s.mTv0);
    glVertex2d(mRect[2], mRect[3]);
    glEnd();
    if (showSelection && (mFlags & FLAG_SELECTED)) {
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glColor3f(0, 1, 0);
        glBegin(GL_LINE_LOOP);
        glVertex2d(mRect[0], mRect[1]);
        glVertex2d(mRect[2], mRect[1]);
        glVertex2d(mRect[2], mRect[3]);
        glVertex2d(mRect[0], mRect[3]);
        glEnd();
        glColor3f(1, 1, 1);
        glEnable(GL_TEXTURE_2D);
    }
}

void CG3D_SymbolEntry::DrawTitle(CGL_FontTableau *font)
{
    if (mTitle.empty() || !font)
        return;
    font->Bind();
    glColor4f(0, 0, 0, 1);
    // A black copy one pixel off goes first and the white text over it, so the title stays
    // readable on light ground. It starts at the upper left corner of mRect.
    font->DrawText(mTitle.c_str(), int(mRect[0] + 1), int(mRect[3] + 1));
    glColor4f(1, 1, 1, 1);
    font->DrawText(mTitle.c_str(), int(mRect[0]), int(mRect[3]));
}
