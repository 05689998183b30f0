/*
 * Records small scene objects into display lists and replays them. Init runs the subclass's
 * MakeObject between glNewList and glEndList, so sizes and colours must be set before Init;
 * changing them afterwards does not alter what is drawn until a list is built again. The ring's
 * strip is shared with the halo, and the sphere draws with the quadric its base class owns.
 * Building, drawing and deleting a list need the GL context current.
 */
#include <GL/glew.h>

#include "gl/CGL_Object.h"

#include "util/GlobalValues.h"
#include "util/GlobeUnits.h"

#include <GL/glu.h>

#include <cmath>
#include <cstring>

CGL_Object::~CGL_Object()
{
    if (mList != 0)
        glDeleteLists(mList, 1);
}

void CGL_Object::Init(const char *name)
{
    mName = name;
    mList = glGenLists(1);
    glNewList(mList, GL_COMPILE);
    MakeObject();
    glEndList();
}

void CGL_Object::Draw() const
{
    if (mList != 0)
        glCallList(mList);
}

void CGL_Object::DeleteList()
{
    if (mList != 0) {
        glDeleteLists(mList, 1);
        mList = 0;
    }
}

void CGL_Cross::MakeObject()
{
    // The list fixes the pixel ratio at Init: a half length of 16 at ratio 2 gives arms of 32
    // units.
    const double d = double(mHalfLength) * GlobalDevicePixelRatio();
    glBegin(GL_LINES);
    glVertex2d(-d, 0);
    glVertex2d(d, 0);
    glVertex2d(0, -d);
    glVertex2d(0, d);
    glEnd();
}

// Emits inner and outer points in pairs, the last pair returning to the first angle to close the
// ring. 72 segments give steps of 5 degrees, 73 pairs and 146 vertices.
void CGL_Ring::EmitRing() const
{
    const float step = float((360.0f / float(mSegments)) / kDegreesPerRadian);
    glBegin(GL_TRIANGLE_STRIP);
    if (mSegments >= 0) {
        float a = 0;
        for (int i = 0; i <= mSegments; ++i) {
            glTexCoord2f(0, 0);
            glVertex3f(mInner * std::cos(a), mInner * std::sin(a), 0);
            glTexCoord2f(1, 1);
            glVertex3f(mOuter * std::cos(a), mOuter * std::sin(a), 0);
            a += step;
        }
    }
    glEnd();
}

void CGL_Ring::MakeObject()
{
    EmitRing();
}

void CGL_Halo::MakeObject()
{
    glCullFace(GL_FRONT);
    glEnable(GL_TEXTURE_2D);
    mTexture.Bind();
    EmitRing();
    glDisable(GL_TEXTURE_2D);
    glCullFace(GL_BACK);
}

int CGL_Halo::LoadTexture(const char *file)
{
    return mTexture.LoadTexture(file, nullptr);
}

// Draws the stars in 32 batches because the point size cannot change between glBegin and glEnd.
// mCount sets the attempts, not the stars: 1000 gives 32 x 31 = 992 attempts. The random state
// carries on between calls, so a second run gives other stars.
void CGL_StarField::MakeObject()
{
    mEmitted = 0;
    const float ratio = GlobalDevicePixelRatio();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POINT_SMOOTH);
    const float rmax = float(CStarRandom::kMax);
    for (int sizeClass = 0; sizeClass < 32; ++sizeClass) {
        // At ratio 1 the size runs from 0.5 to 1.9 and the grey from about 0.2 to 0.77, so larger
        // stars are also brighter.
        const float size = ratio * (float(mRandom.Next()) / rmax * 1.4f + 0.5f);
        const float grey = size / 1.9f / 1.3f;
        glColor3f(grey, grey, grey);
        glPointSize(size);
        glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
        glBegin(GL_POINTS);
        const int attempts = mCount / 32;
        for (int i = 0; i < attempts; ++i) {
            float p[3];
            for (float &c : p)
                c = float(mRandom.Next()) / rmax * 2.0f - 1.0f;
            const float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            // Keeping only points inside the unit sphere makes the directions even; the cube's
            // corners would otherwise gather extra stars. About half the attempts (pi / 6)
            // survive.
            if (len > 1.0f)
                continue;
            for (float &c : p) {
                if (len > 0)
                    c /= len;
                c *= 1000.0f;
            }
            glVertex3fv(p);
            ++mEmitted;
        }
        glEnd();
    }
    glPointSize(1);
    glColor3f(1, 1, 1);
    glDisable(GL_BLEND);
}

CGL_GLU_Object::CGL_GLU_Object()
    : mQuadric(gluNewQuadric())
{
}

CGL_GLU_Object::~CGL_GLU_Object()
{
    if (mQuadric)
        gluDeleteQuadric(mQuadric);
}

void CGL_GLU_Object::SetQuadric(int orientation, int drawStyle, int normals, int textureCoords)
{
    gluQuadricOrientation(mQuadric, GLenum(orientation));
    gluQuadricDrawStyle(mQuadric, GLenum(drawStyle));
    gluQuadricNormals(mQuadric, GLenum(normals));
    gluQuadricTexture(mQuadric, GLboolean(textureCoords));
}

void CGL_Sphere::MakeObject()
{
    if (!mTextured) {
        glMaterialfv(GL_FRONT, GL_DIFFUSE, mColour);
        glMaterialfv(GL_FRONT, GL_DIFFUSE, mColour2);
        gluSphere(mQuadric, mRadius, mSlices, mStacks);
        return;
    }
    glEnable(GL_TEXTURE_2D);
    if (mBlended) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    mTexture.Bind();
    gluSphere(mQuadric, mRadius, mSlices, mStacks);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    if (mBlended)
        glDisable(GL_BLEND);
}

void CGL_Sphere::SetMaterialSphere(float radius, int slices, int stacks, const float colour[4])
{
    mRadius = radius;
    mSlices = slices;
    mStacks = stacks;
    SetQuadric(GLU_OUTSIDE, GLU_FILL, GLU_SMOOTH, GL_FALSE);
    std::memcpy(mColour, colour, sizeof mColour);
    std::memcpy(mColour2, colour, sizeof mColour2);
    mTextured = false;
}

// An alpha file selects blending as well as the loader. mTextured is set even when loading fails,
// so the result tells the caller whether there is an image.
bool CGL_Sphere::LoadSphereTexture(const char *file, const char *alphaFile, const STextureParams &p)
{
    bool ok;
    if (alphaFile) {
        ok = mTexture.LoadTextureAlpha(file, alphaFile, &p) != 0;
        mBlended = true;
    } else {
        ok = mTexture.LoadTexture(file, &p) != 0;
        mBlended = false;
    }
    mTextured = true;
    return ok;
}

bool CGL_Sphere::SetTextureSphere(
    float radius, int slices, int stacks, const char *file, const char *alphaFile)
{
    mRadius = radius;
    mSlices = slices;
    mStacks = stacks;
    SetQuadric(GLU_OUTSIDE, GLU_FILL, GLU_SMOOTH, GL_TRUE);
    const STextureParams p {GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, 1, 0};
    return LoadSphereTexture(file, alphaFile, p);
}

bool CGL_Sphere::SetInsideTextureSphere(
    float radius, int slices, int stacks, const char *file, const char *alphaFile)
{
    mRadius = radius;
    mSlices = slices;
    mStacks = stacks;
    // GLU_INSIDE turns the normals inward, for a sphere seen from within.
    SetQuadric(GLU_INSIDE, GLU_FILL, GLU_SMOOTH, GL_TRUE);
    return LoadSphereTexture(file, alphaFile, *DefaultTextureParams());
}
