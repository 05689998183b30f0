/*
 * Owns document patches and draws them in one pass, in the order they were added, with a shared
 * transparency. DrawAll recomputes the joint extent each time, because it decides from it whether
 * the patches are depth-tested against each other.
 */
#include <GL/glew.h>

#include "scenes/CGL_DocumentPatchList.h"

#include <algorithm>
#include <cmath>

CGL_DocumentPatchList::~CGL_DocumentPatchList()
{
    Clear();
}

void CGL_DocumentPatchList::Add(CGL_DocumentPatch *patch)
{
    if (!patch)
        return;
    mPatches.push_back(patch);
    mChanged = true;
}

int CGL_DocumentPatchList::Clear()
{
    const int count = int(mPatches.size());
    for (CGL_DocumentPatch *patch : mPatches)
        delete patch;
    mPatches.clear();
    return count;
}

void CGL_DocumentPatchList::SetAlpha(float alpha)
{
    mAlpha = std::min(1.0f, std::max(0.0f, alpha));
}

// Needs at least one patch for front(); DrawAll returns before this call when the list is empty.
void CGL_DocumentPatchList::UpdateExtent()
{
    mExtent = mPatches.front()->GetGeoReference();
    for (size_t i = 1; i < mPatches.size(); ++i) {
        const SGeoReference &g = mPatches[i]->GetGeoReference();
        mExtent.mNorth = std::min({mExtent.mNorth, g.mNorth, g.mSouth});
        mExtent.mSouth = std::max({mExtent.mSouth, g.mSouth, g.mNorth});
        mExtent.mWest = std::min({mExtent.mWest, g.mWest, g.mEast});
        mExtent.mEast = std::max({mExtent.mEast, g.mEast, g.mWest});
    }
}

void CGL_DocumentPatchList::DrawAll()
{
    if (mPatches.empty() || mAlpha <= 0)
        return;
    // Drops the depth values of what was drawn before, so that it cannot hide the documents.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    UpdateExtent();
    // Documents spread over more than a hemisphere would hide each other's far sides.
    mDepthTested = !(std::fabs(mExtent.mNorth - mExtent.mSouth) > M_PI / 2
        && std::fabs(mExtent.mEast - mExtent.mWest) > M_PI);
    // Both spans have to be exceeded to switch the test off: 2.0 by 4.0 radians does so, 2.0 by
    // 3.0 does not, as 3.0 is below pi.
    if (mDepthTested)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);

    // With lighting on, the alpha comes from the diffuse material, so the transparency goes there.
    // An alpha of 0.8 at a fade of 0.5 draws with 0.4.
    const float diffuse[4] = {1, 1, 1, mAlpha * mFade};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    for (CGL_DocumentPatch *patch : mPatches) {
        glPushMatrix();
        patch->Draw();
        glPopMatrix();
    }

    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    // Material state outlives this call; without the reset, later lit drawing would inherit the
    // transparency.
    const float white[4] = {1, 1, 1, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
}
