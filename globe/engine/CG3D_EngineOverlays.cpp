/*
 * Draws what surrounds or overlays the globe with fixed-function OpenGL, and builds the
 * colour-code texture and reads single pixels back. The drawing methods return early when their
 * object or engine flag is missing; otherwise they change GL state directly, so what one leaves
 * switched on or off is what the next one finds. The crosses share one drawing routine, with the
 * colour set before it and put back to white after it. The tile-loading bar lives in one
 * program-wide object that exists only after its first draw, so starting or updating it earlier
 * has no effect.
 */
#include <GL/glew.h>

#include "engine/CG3D_Engine.h"

#include "gl/CGL_Ellipsoid.h"
#include "gl/CGL_Object.h"
#include "gl/GLPrimitives.h"
#include "util/GlobalValues.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {
// The program-wide tile-loading bar, made by the first DrawTileLoadBar.
std::unique_ptr<SLoadProgress> gTileLoadBar;
} // namespace

void CG3D_Engine::InitColorCodeTexture()
{
    // Each texel carries its own address: red is the row and green the column. Row 2, column 5
    // starts at byte (2 * 256 + 5) * 3 = 1551 and holds (2, 5, 0).
    std::vector<unsigned char> pixels(256 * 256 * 3);
    for (int r = 0; r < 256; ++r)
        for (int c = 0; c < 256; ++c) {
            unsigned char *p = &pixels[size_t(r * 256 + c) * 3];
            p[0] = static_cast<unsigned char>(r);
            p[1] = static_cast<unsigned char>(c);
            p[2] = 0;
        }
    // Nearest filtering keeps the codes exact; blending neighbours would give colours that name
    // some other texel.
    const STextureParams params {GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, 0, 0};
    mColorCodeTexture.LoadTextureRGB(pixels.data(), 256, 256, &params);
}

void CG3D_Engine::DrawHalo()
{
    if (!mHalo)
        return;
    glDisable(GL_DEPTH_TEST);
    EnableClipPlane(false, false);
    const double t = mTilt * M_PI / 180.0;
    glPushMatrix();
    glLoadIdentity();
    PushPerspective(1, 1000);
    glEnable(GL_BLEND);
    glLoadMatrixd(mViewMatrix);
    const float d = float(mHeightKm);
    const float tilt = float(mTilt);
    // The enlargement grows as the camera comes down and shrinks with tilt. Without tilt, 12800 km
    // gives 1 / 12, a scale of about 1.08, and 2000 km gives 6.4 / 20, a scale of 1.32.
    const float g
        = d > 2000 ? (1 - tilt / 500) * (12800 / d / 12) : (1 - tilt / 300) * (12800 / d / 20);
    glScalef(g + 1, g + 1, 1);
    // Swings the halo with the tilt: 0 degrees gives the offset (0, 0, 1), 90 degrees gives (0,
    // -26, -25). It follows the scaling, so the y part is enlarged too.
    glTranslated(0, -26 * std::sin(t), 26 * std::cos(t) - 25);
    glDisable(GL_LIGHTING);
    mHalo->Draw();
    glEnable(GL_LIGHTING);
    PopPerspective();
    glPopMatrix();
    // Sets the comparison only. The depth test itself is still off on return, so whatever needs it
    // next must enable it.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
}

void CG3D_Engine::DrawStarField()
{
    if (!mStarField)
        return;
    glDisable(GL_TEXTURE_2D);
    // With the test off OpenGL writes no depth either, so the stars cannot hide what is drawn
    // after them. Texturing and depth test stay off on return.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    PushPerspective(1, 10000);
    mStarField->Draw();
    glEnable(GL_LIGHTING);
    PopPerspective();
}

void CG3D_Engine::DrawCross(float x, float y)
{
    if (!mCross)
        return;
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    // The width stays set on return; a caller that needs another one must set it again.
    glLineWidth(GlobalDevicePixelRatio());
    glPushMatrix();
    glTranslatef(x, y, 0);
    mCross->Draw();
    glPopMatrix();
}

void CG3D_Engine::DrawCenterCross()
{
    if (!GetEngineFlag(EG3D_FLAG_CROSS) || !mShowCross)
        return;
    glColor3f(1, 0, 0);
    // Centre of the area without the panel: a 1000 by 800 window with a panel of 100 gives (500,
    // 350).
    DrawCross(GlobalWindowWidth() / 2, (GlobalWindowHeight() - GlobalPanelHeight()) / 2);
    SetColorWhite();
}

void CG3D_Engine::DrawViewFrame()
{
    if (!(mHeightKm < 6400))
        return;
    const double s = GlobalDevicePixelRatio();
    const double a = GlobalViewAspect();
    const double c = mHeightKm / 12800 * 1.2;
    // The frame shrinks with the camera height. At 1600 km, pixel ratio 1 and aspect 1.5, c is
    // 0.15, h is 13 and w is 19; in a 1000 by 800 window the corner is then (813.5, 729.5).
    const int h = int(c * 90 * s);
    const int w = int(a * h);
    const float x0 = float(GlobalWindowWidth() - s * 177.5 - w / 2);
    const float y0 = float(GlobalWindowHeight() - s * 76.5 + h / 2);
    glColor4f(0.2f, 1.0f, 0.8f, 1.0f);
    glLineWidth(1);
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    GLDrawFrame(SRectF {x0, y0, x0 + float(w), y0 - float(h)});
    glDisable(GL_BLEND);
}

void CG3D_Engine::DrawTexturedQuadAt(float x, float y, const STexturedQuad &quad)
{
    // mTexture points to the texture name, so a quad without a texture is skipped before the
    // pointer is read.
    if (!quad.mTexture)
        return;
    glPushMatrix();
    glTranslatef(x, y, 0);
    glBindTexture(GL_TEXTURE_2D, *quad.mTexture);
    GLDrawTexQuad(SRectF {quad.mQuad[0], quad.mQuad[1], quad.mQuad[2], quad.mQuad[3]},
        STexRect {quad.mTexRect[0], quad.mTexRect[1], quad.mTexRect[2], quad.mTexRect[3]});
    glPopMatrix();
}

// Makes the bar on the first call, with a total of 0, and draws the same object from then on.
bool CG3D_Engine::DrawTileLoadBar()
{
    if (!gTileLoadBar) {
        gTileLoadBar = std::make_unique<SLoadProgress>();
        gTileLoadBar->x = 0;
        gTileLoadBar->y = 50;
        gTileLoadBar->width = 320;
        gTileLoadBar->height = 16;
        gTileLoadBar->total = 0;
        gTileLoadBar->fading = false;
    }
    return DrawLoadProgressBar(*gTileLoadBar, GlobalDevicePixelRatio());
}

void CG3D_Engine::StartTileLoadBar(float count)
{
    if (!gTileLoadBar)
        return;
    gTileLoadBar->fading = false;
    gTileLoadBar->total = int(count);
    gTileLoadBar->remaining = int(count);
}

// True while nothing has been loaded since the start, as both counts are cut to whole numbers:
// after a start with 12, an update with 12.7 gives true and one with 11.9 gives false.
bool CG3D_Engine::UpdateTileLoadBar(float count)
{
    if (!gTileLoadBar)
        return false;
    gTileLoadBar->remaining = int(count);
    return gTileLoadBar->remaining == gTileLoadBar->total;
}

void CG3D_Engine::DrawGreenCross(float x, float y)
{
    glColor3f(0, 1, 0);
    DrawCross(x, y);
    SetColorWhite();
    glLineWidth(1);
}

void CG3D_Engine::SetColorWhite()
{
    glColor4f(1, 1, 1, 1);
}

// Blue 255 marks the background; the colour-code texture keeps blue at 0. The pixel is left in rgb
// either way, and a hit also sets mPixelHit, which is not reset here.
bool CG3D_Engine::IsBackgroundPixel(int x, int y, unsigned char rgb[3])
{
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    if (rgb[2] == 255)
        return true;
    mPixelHit = 1;
    return false;
}

void CG3D_Engine::SetUpTemporarySphere()
{
    CGL_Sphere sphere;
    const float colour[4] = {1, 0.5f, 0.5f, 1};
    sphere.SetMaterialSphere(25, 16, 16, colour);
}

int ReturnZero()
{
    return 0;
}

void CG3D_Engine::DrawGraticule()
{
    if (!GetEngineFlag(EG3D_FLAG_GRADNETZ))
        return;
    // Slot 0 is mZedore and the level objects follow one place later, so grids[14] is
    // mLevelZedore[13].
    CGL_EllipsoidPatched *grids[15] = {mZedore};
    for (int i = 0; i < 14; ++i)
        grids[i + 1] = mLevelZedore[i];
    mGradnetz.DrawGrid(mVisibleSegmentSet, grids, GetGradnetzView());
}

void CG3D_Engine::DrawGraticuleLabels()
{
    if (!GetEngineFlag(EG3D_FLAG_GRADNETZ))
        return;
    mGradnetz.DrawLabels(GetGradnetzView(), mLandscape == ELANDSCAPE_PHYSICAL);
}
