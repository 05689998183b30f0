/*
 * Finds the globe segments in view by drawing them in OpenGL feedback mode and reading the
 * transformed polygons back. The pass sets up projection and model view, draws the segments of the
 * pick level, and the returned numbers are then turned into hits, nearest first. mRenderMode has
 * to agree with the GL mode during the pass, because it selects the projection and is handed to
 * the drawing. The passes share one buffer, so its contents last only until the next one.
 */
#include <GL/glew.h>

#include "engine/CG3D_Engine.h"

#include "gl/CGL_Ellipsoid.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"

#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

const int kFeedbackSize = 256000;
// Program-wide feedback buffer, not allocated per pass.
GLfloat gFeedbackBuffer[kFeedbackSize];

} // namespace

// Walks the token stream: a pass-through value names the polygons that follow it. Pass-through 7
// and then a triangle give one hit with pick number 7 and the smallest z of the three corners.
void ReadFeedbackHits(const float *buffer, long n, std::vector<SPickHit> &out)
{
    out.clear();
    std::vector<SPickHit> hits;
    int current = 0;
    bool seen = false;
    long i = 0;
    // Every read stays below n, so a record cut off at the end is not read past the data.
    while (i < n && i < kFeedbackSize) {
        const int token = int(buffer[i]);
        if (token == GL_PASS_THROUGH_TOKEN) {
            if (i + 1 >= n)
                break;
            current = int(buffer[i + 1]);
            seen = true;
            i += 2;
        } else if (token == GL_POLYGON_TOKEN) {
            if (i + 1 >= n)
                break;
            const int k = int(buffer[i + 1]);
            // A polygon takes 2 + 3k values, so a triangle at i = 2 needs n to be at least 13. A
            // negative or overlong count ends the reading and keeps the hits found so far.
            if (k < 0 || i + 2 + 3L * k > n)
                break;
            // Polygons ahead of the first pass-through value have no number; they are stepped over
            // without a hit.
            if (seen) {
                float depth = 1000000;
                for (int j = 0; j < k; ++j)
                    depth = std::min(depth, buffer[i + 2 + 3 * j + 2]);
                hits.push_back({depth, current});
            }
            i += long(3 * k) + 2;
        } else if (token == GL_POINT_TOKEN) {
            // With GL_3D a point is its token and three coordinates.
            i += 4;
        } else {
            char text[64];
            std::snprintf(text, sizeof text, "**** Feedback token=%d", token);
            ShowMessageBox(text);
            i += 1;
        }
    }
    std::sort(hits.begin(), hits.end(),
        [](const SPickHit &a, const SPickHit &b) { return a.mDepth < b.mDepth; });
    // The hits are sorted by now, so the first one of a number is its nearest: (0.4, 7), (0.2, 9),
    // (0.3, 7) becomes (0.2, 9), (0.3, 7).
    std::set<int> taken;
    for (const SPickHit &h : hits)
        if (taken.insert(h.mPickNumber).second)
            out.push_back(h);
}

void CG3D_Engine::CheckFeedback(std::vector<SPickHit> &out)
{
    out.clear();
    // OpenGL accepts the buffer only outside feedback mode, so this must come before the switch.
    glFeedbackBuffer(kFeedbackSize, GL_3D, gFeedbackBuffer);
    mRenderMode = GL_FEEDBACK;
    glRenderMode(GL_FEEDBACK);
    PreparePickPass();
    mRenderMode = GL_RENDER;
    // Leaving feedback mode returns the number of values written, or a negative number when the
    // buffer was too small. Both that and 0 leave the list empty.
    const int n = glRenderMode(GL_RENDER);
    if (n < 1)
        return;
    ReadFeedbackHits(gFeedbackBuffer, n, out);
}

void CG3D_Engine::PreparePickPass()
{
    if (mRenderMode == GL_SELECT)
        SetupPerspective();
    else if (mRenderMode == GL_FEEDBACK)
        StartFeedbackView();
    SetupModelView();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    DrawGlobeForPicking(mRenderMode);
}

void CG3D_Engine::StartFeedbackView()
{
    glViewport(0, 0, GLsizei(GlobalWindowWidth()), GLsizei(GlobalViewHeight()));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Read back after glViewport so that mViewport, which IsPatchOnScreen uses, holds the pick
    // view.
    glGetIntegerv(GL_VIEWPORT, mViewport);
    gluPerspective(45, GlobalViewAspect(), mNearPlane, mFarPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void CG3D_Engine::DrawGlobeForPicking(int renderMode)
{
    // Levels run from 0 to 14, and a level without its object draws nothing.
    if (mPickLevel < 0 || mPickLevel > 14 || !mSegmentZedore[mPickLevel])
        return;
    glPushMatrix();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // A level without an entry in mSegmentDegrees is drawn unrotated.
    if (size_t(mPickLevel) < mSegmentDegrees.size())
        glRotated(mSegmentDegrees[size_t(mPickLevel)], 0, 1, 0);
    mSegmentZedore[mPickLevel]->DrawWithoutTexture(
        renderMode, mPickSegments.empty() ? nullptr : &mPickSegments);
    glPopMatrix();
}

// The result belongs to the mode being left, such as the number of feedback values. Going through
// here keeps mRenderMode in step with GL.
int CG3D_Engine::SetRenderMode(int mode)
{
    mRenderMode = mode;
    return glRenderMode(GLenum(mode));
}
