// Document patches drawn together with one transparency: the engine's document-map slots,
// of which two neighbours are cross-faded by their fade weights.
#pragma once

#include "scenes/CGL_DocumentPatch.h"

#include <vector>

class CGL_DocumentPatchList
{
public:
    CGL_DocumentPatchList() = default;
    ~CGL_DocumentPatchList();
    CGL_DocumentPatchList(const CGL_DocumentPatchList &) = delete;
    CGL_DocumentPatchList &operator=(const CGL_DocumentPatchList &) = delete;

    // Appends the patch; the list owns it from now on.
    void Add(CGL_DocumentPatch *patch);
    // Destroys every patch; returns how many there were.
    int Clear();
    // Stored within 0..1; a list with alpha 0 draws nothing.
    void SetAlpha(float alpha);
    float GetAlpha() const { return mAlpha; }
    void SetFade(float fade) { mFade = fade; }
    float GetFade() const { return mFade; }
    void DrawAll();

    int GetCount() const { return int(mPatches.size()); }
    CGL_DocumentPatch *GetPatch(int i) const { return mPatches[size_t(i)]; }
    bool IsChanged() const { return mChanged; }
    void SetChanged(bool changed) { mChanged = changed; }
    // Joint extent of the patches at the last DrawAll, and whether it drew with depth test.
    const SGeoReference &GetExtent() const { return mExtent; }
    bool LastDrawDepthTested() const { return mDepthTested; }

private:
    void UpdateExtent();

    float mAlpha = 1.0f;
    float mFade = 1.0f;
    std::vector<CGL_DocumentPatch *> mPatches;
    SGeoReference mExtent;
    bool mChanged = false;
    bool mDepthTested = true;
};
