// Pictures of the in-GL interface: a tableau holds one texture sheet; an image names up to
// three rectangles of a tableau (normal, rollover, pressed) and draws one of them as a
// textured quad, optionally rotated and faded; an image reference is the base of the
// resources that show an image and take their size from it.
#pragma once

#include "gl/CGL_Texture.h"
#include "glui/CG3DResource.h"

#include <memory>
#include <string>

class CG3DResourceTableau : public CG3DResource, public CGL_Texture
{
public:
    CG3DResourceTableau() { mType = EG3DRES_TABLEAU; }

    // (Re)loads mFile (with mAlphaFile when set); reports loaded whatever the loader said,
    // since the loader shows its own message.
    bool Load();
    // Loads another picture; loaded only when the loader succeeds.
    bool Load(const char *file);
    void Unload();

    std::string mFile;
    std::string mAlphaFile;
    bool mHasAlphaFile = false;
    bool mLoaded = false;
    bool mLinear = false;

private:
    STextureParams Params() const;
};

class CG3DResourceImage : public CG3DResource, public CG3DResourceFader
{
public:
    CG3DResourceImage() { mType = EG3DRES_IMAGE; }

    void AddReference(CG3DResource *resource) override;
    void Draw(const SResArea &area) override;
    void Layout(const SResArea &area) override;
    bool Inside(const SResRect &place, SResPoint point) override;
    int UnscaledWidth() override { return mRect[0][2] - mRect[0][0]; }
    int UnscaledHeight() override { return mRect[0][3] - mRect[0][1]; }
    void SetFade(float f) override { mColor[3] = f; }

    bool HasRect(int index) const;
    void UpdateTexRects();
    void DrawState(int index, const SResRect &place);
    // Draws rectangle index at the place; returns its width (nothing drawn when <= 0).
    int DrawPlain(int index, const SResRect &place);
    void DrawRotated(int index, const SResRect &place);
    void SetRotation(float degrees);
    bool ContainsPoint(int index, const SResRect &place, SResPoint point) const;
    bool ContainsPointLocal(int index, const SResRect &place, SResPoint point, int local[2]) const;

    CG3DResourceTableau *mTableau = nullptr;
    int mRect[3][4] = {};
    float mTexRect[3][4] = {}; // u0, v at y1, u1, v at y0
    float mDrawn[4] = {0, 0, 0, 0};
    std::unique_ptr<float[]> mRotation; // radians, sine, cosine
    float mColor[4] = {1, 1, 1, 1};

private:
    bool StartQuad(int index, const SResRect &place, float quad[4]);

    // The sheet size the texture rectangles were computed for: a sheet loaded later (the end
    // dialog's) gets its size only then, and an image reached by reference is not laid out.
    int mTexRectWidth = 0;
    int mTexRectHeight = 0;
};

class CG3DResourceImgRef : public CG3DResource, public CG3DResourceFader
{
public:
    int UnscaledWidth() override;
    int UnscaledHeight() override;
    bool IsValid() override { return mImage != nullptr; }
    void SetFade(float f) override;
    bool SetRotation(float degrees);

    CG3DResourceImage *mImage = nullptr;
    int mImageIndex = 0;
};
