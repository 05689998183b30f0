// Display-list objects: the base records its geometry once and replays it each frame; the
// small objects of the globe view (cross, ring, halo, star field, quadric sphere) build on it.
#pragma once

#include "gl/CGL_Texture.h"

struct GLUquadric;

class CGL_Object
{
public:
    CGL_Object() = default;
    virtual ~CGL_Object();
    CGL_Object(const CGL_Object &) = delete;
    CGL_Object &operator=(const CGL_Object &) = delete;

    // Compiles MakeObject into a new display list; the name is kept, not copied.
    void Init(const char *name);
    void Draw() const;
    void DeleteList();
    virtual void MakeObject() = 0;

    unsigned mList = 0;
    const char *mName = nullptr;
};

class CGL_Cross : public CGL_Object
{
public:
    void MakeObject() override;
    float mHalfLength = 16;
};

class CGL_Ring : public CGL_Object
{
public:
    void MakeObject() override;
    int mSegments = 0;
    float mInner = 0;
    float mOuter = 0;

protected:
    void EmitRing() const;
};

class CGL_Halo : public CGL_Ring
{
public:
    void MakeObject() override;
    int LoadTexture(const char *file);
    CGL_Texture mTexture;
};

// Pseudo-random numbers 0 .. 32767, the range the star field's formulas are made for; the C
// library's rand has another range on this platform. Starts from the same seed every time,
// as an unseeded rand would.
class CStarRandom
{
public:
    explicit CStarRandom(unsigned seed = 1)
        : mState(seed)
    {
    }
    int Next()
    {
        mState = mState * 214013u + 2531011u;
        return int((mState >> 16) & 0x7FFF);
    }
    static const int kMax = 32767;

private:
    unsigned mState;
};

class CGL_StarField : public CGL_Object
{
public:
    void MakeObject() override;
    int mCount = 0;
    // Stars emitted by the last MakeObject.
    int mEmitted = 0;
    CStarRandom mRandom;
};

class CGL_GLU_Object : public CGL_Object
{
public:
    CGL_GLU_Object();
    ~CGL_GLU_Object() override;
    void SetQuadric(int orientation, int drawStyle, int normals, int textureCoords);
    GLUquadric *mQuadric = nullptr;
};

class CGL_Sphere : public CGL_GLU_Object
{
public:
    void MakeObject() override;
    void SetMaterialSphere(float radius, int slices, int stacks, const float colour[4]);
    bool SetTextureSphere(
        float radius, int slices, int stacks, const char *file, const char *alphaFile);
    bool SetInsideTextureSphere(
        float radius, int slices, int stacks, const char *file, const char *alphaFile);

    CGL_Texture mTexture;
    float mRadius = 0;
    int mSlices = 0;
    int mStacks = 0;
    float mColour[4] = {1, 1, 1, 1};
    float mColour2[4] = {1, 1, 1, 1};
    bool mTextured = false;
    bool mBlended = false;

private:
    bool LoadSphereTexture(const char *file, const char *alphaFile, const STextureParams &p);
};
