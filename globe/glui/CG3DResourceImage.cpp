/*
 * Draws rectangles cut from texture sheets as blended quads. A tableau owns the loading of a
 * sheet, and an image holds up to three pixel rectangles on it, one per button state.
 * UpdateTexRects turns these into texture coordinates, and StartQuad repeats that when the sheet's
 * size has changed, then prepares the quad for the plain or the rotated draw. Controls reach an
 * image through CG3DResourceImgRef, which passes size, fade and rotation on to it.
 */
#include <GL/glew.h>

#include "glui/CG3DResourceImage.h"

#include <cmath>

namespace {

int imageTrunc(float v)
{
    // Cuts towards zero: 3.9 becomes 3 and -3.9 becomes -3.
    return int(v);
}

void beginTextured(unsigned texture)
{
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, texture);
}

void endTextured()
{
    // Both switches are turned off, not restored, so a caller that had them on must enable them
    // again.
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

} // namespace

// CG3DResourceTableau ---------------------------------------------------------------------

STextureParams CG3DResourceTableau::Params() const
{
    // A sheet drawn at another size than its own is smoothed.
    const int filter = mLinear || InterfaceSheetScale() != 1.0f ? GL_LINEAR : GL_NEAREST;
    return STextureParams {filter, filter, GL_CLAMP_TO_EDGE, 0, 0};
}

bool CG3DResourceTableau::Load()
{
    // Comes first so that loading again does not leave the earlier texture behind.
    Unload();
    const STextureParams p = Params();
    if (mHasAlphaFile)
        LoadTextureAlpha(mFile.c_str(), mAlphaFile.c_str(), &p);
    else
        LoadTexture(mFile.c_str(), &p);
    mLoaded = true;
    return true;
}

bool CG3DResourceTableau::Load(const char *file)
{
    Unload();
    const STextureParams p = Params();
    // Only a result of 1 counts as success. mFile is not changed, so a later Load() without a name
    // goes back to that file.
    mLoaded = LoadTexture(file, &p) == 1;
    return mLoaded;
}

void CG3DResourceTableau::Unload()
{
    // The flag lets repeated calls delete the texture only once.
    if (mLoaded)
        DeleteTexture();
    mLoaded = false;
}

// CG3DResourceImage -------------------------------------------------------------------------

void CG3DResourceImage::AddReference(CG3DResource *resource)
{
    if (resource && resource->mType == EG3DRES_TABLEAU) {
        mTableau = static_cast<CG3DResourceTableau *>(resource);
        UpdateTexRects();
    }
}

void CG3DResourceImage::Draw(const SResArea &area)
{
    DrawState(0, area.r);
}

void CG3DResourceImage::Layout(const SResArea &)
{
    UpdateTexRects();
}

bool CG3DResourceImage::Inside(const SResRect &place, SResPoint point)
{
    if (CG3DResource::Inside(place, point))
        throw CInsideObject {this};
    return false;
}

bool CG3DResourceImage::HasRect(int index) const
{
    // The width alone decides whether a state exists. Any index may be passed; those outside 0 to
    // 2 count as absent.
    return index >= 0 && index < 3 && mRect[index][2] - mRect[index][0] > 0;
}

void CG3DResourceImage::UpdateTexRects()
{
    if (!mTableau || mTableau->mWidth <= 0 || mTableau->mHeight <= 0)
        return;
    // The size used is remembered so that StartQuad can notice when the sheet has changed.
    mTexRectWidth = mTableau->mWidth;
    mTexRectHeight = mTableau->mHeight;
    // The rectangles are window pixels: the sheet's size in window pixels divides them.
    const float scale = InterfaceSheetScale();
    const float w = float(mTableau->mWidth) * scale, h = float(mTableau->mHeight) * scale;
    for (int i = 0; i < 3; ++i) {
        if (!HasRect(i))
            continue;
        // Top and bottom are swapped because the quad starts at its lower edge. On a 256 by 128
        // sheet at scale 1, the rectangle 64, 0, 128, 32 gives 0.25 to 0.5 across, 0.25 at the
        // lower edge and 0 at the upper.
        mTexRect[i][0] = float(mRect[i][0]) / w;
        mTexRect[i][1] = float(mRect[i][3]) / h;
        mTexRect[i][2] = float(mRect[i][2]) / w;
        mTexRect[i][3] = float(mRect[i][1]) / h;
    }
}

void CG3DResourceImage::DrawState(int index, const SResRect &place)
{
    // Once SetRotation has been called the rotated draw is used for good, even at 0 degrees.
    if (mRotation)
        DrawRotated(index, place);
    else
        DrawPlain(index, place);
}

// Steps shared by both draws: the quad in OpenGL window coordinates, stored in mDrawn with
// its y taken back to the top-left origin for the callers.
bool CG3DResourceImage::StartQuad(int index, const SResRect &place, float quad[4])
{
    // False comes before any OpenGL state is touched, so the caller must then leave out
    // endTextured; after true it has to call it.
    if (index < 0 || index > 2 || !HasRect(index) || !mTableau)
        return false;
    if (mTableau->mWidth != mTexRectWidth || mTableau->mHeight != mTexRectHeight)
        UpdateTexRects();
    const int *r = mRect[index];
    const float width = float(r[2] - r[0]) * place.sx;
    const float height = float(r[3] - r[1]) * place.sy;
    quad[0] = place.x;
    // The place's y is the upper edge, and OpenGL counts upwards, so the height is taken off to
    // reach the lower edge.
    quad[1] = InterfaceFlipY(place.y) - height;
    quad[2] = quad[0] + width;
    quad[3] = quad[1] + height;
    mDrawn[0] = quad[0];
    mDrawn[1] = place.y;
    mDrawn[2] = quad[2];
    mDrawn[3] = place.y + height;
    beginTextured(mTableau->mHandle);
    return true;
}

int CG3DResourceImage::DrawPlain(int index, const SResRect &place)
{
    if (index < 0 || index > 2)
        return 0;
    const int w = mRect[index][2] - mRect[index][0];
    float q[4];
    // The unscaled width is returned even if nothing could be drawn, for example without a sheet.
    if (!StartQuad(index, place, q))
        return w;
    const float *t = mTexRect[index];
    glColor4fv(mColor);
    // The strip needs this corner order, lower left, lower right, upper left, upper right, for its
    // two triangles to fill the rectangle.
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(t[0], t[1]);
    glVertex3f(q[0], q[1], 0);
    glTexCoord2f(t[2], t[1]);
    glVertex3f(q[2], q[1], 0);
    glTexCoord2f(t[0], t[3]);
    glVertex3f(q[0], q[3], 0);
    glTexCoord2f(t[2], t[3]);
    glVertex3f(q[2], q[3], 0);
    glEnd();
    endTextured();
    return w;
}

void CG3DResourceImage::DrawRotated(int index, const SResRect &place)
{
    float q[4];
    if (!StartQuad(index, place, q))
        return;
    const float *t = mTexRect[index];
    const float cx = (q[0] + q[2]) / 2, cy = (q[1] + q[3]) / 2;
    const float s = mRotation[1], c = mRotation[2];
    const float white[4] = {1, 1, 1, 1};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, white);
    glColor4fv(white);
    // Turns each corner about the quad's centre, anticlockwise for positive angles: at 90 degrees
    // a point 10 to the right of the centre lands 10 above it. mDrawn keeps the unturned
    // rectangle.
    auto vertex = [&](float x, float y) {
        glVertex3f(cx + c * (x - cx) - s * (y - cy), cy + s * (x - cx) + c * (y - cy), 0);
    };
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(t[0], t[1]);
    vertex(q[0], q[1]);
    glTexCoord2f(t[2], t[1]);
    vertex(q[2], q[1]);
    glTexCoord2f(t[0], t[3]);
    vertex(q[0], q[3]);
    glTexCoord2f(t[2], t[3]);
    vertex(q[2], q[3]);
    glEnd();
    endTextured();
}

void CG3DResourceImage::SetRotation(float degrees)
{
    if (!mRotation)
        mRotation = std::make_unique<float[]>(3);
    const double radians = double(degrees) * M_PI / 180.0;
    // Sine and cosine are stored next to the angle, so drawing does not have to work them out
    // again.
    mRotation[0] = float(radians);
    mRotation[1] = float(std::sin(radians));
    mRotation[2] = float(std::cos(radians));
}

bool CG3DResourceImage::ContainsPoint(int index, const SResRect &place, SResPoint p) const
{
    if (index < 0 || index > 2)
        return false;
    const int *r = mRect[index];
    // Both edges belong to the rectangle: x 10.6 with width 20 and scale 1 accepts 10 through 30.
    return imageTrunc(place.x) <= p.x && imageTrunc(place.y) <= p.y
        && imageTrunc(place.x + float(r[2] - r[0]) * place.sx) >= p.x
        && imageTrunc(place.y + float(r[3] - r[1]) * place.sy) >= p.y;
}

bool CG3DResourceImage::ContainsPointLocal(
    int index, const SResRect &place, SResPoint p, int local[2]) const
{
    if (!ContainsPoint(index, place, p))
        return false;
    // The offset is in window pixels and still carries the scale: at sx 2 a local x of 30 lies 15
    // pixels into the rectangle. A miss leaves local untouched.
    local[0] = p.x - imageTrunc(place.x);
    local[1] = p.y - imageTrunc(place.y);
    return true;
}

// CG3DResourceImgRef ------------------------------------------------------------------------

int CG3DResourceImgRef::UnscaledWidth()
{
    // -1 marks a missing image or a bad index, which keeps it apart from a rectangle of width 0.
    if (!mImage || mImageIndex < 0 || mImageIndex > 2)
        return -1;
    return mImage->mRect[mImageIndex][2] - mImage->mRect[mImageIndex][0];
}

int CG3DResourceImgRef::UnscaledHeight()
{
    if (!mImage || mImageIndex < 0 || mImageIndex > 2)
        return -1;
    return mImage->mRect[mImageIndex][3] - mImage->mRect[mImageIndex][1];
}

void CG3DResourceImgRef::SetFade(float f)
{
    if (mImage)
        mImage->SetFade(f);
}

bool CG3DResourceImgRef::SetRotation(float degrees)
{
    if (!mImage)
        return false;
    // The angle is kept in the image itself, so other controls that refer to the same image turn
    // with it.
    mImage->SetRotation(degrees);
    return true;
}
