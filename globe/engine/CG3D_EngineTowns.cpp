// The engine's town operations: they forward to the town engine, with window positions
// turned into viewport positions first.
#include "engine/CG3D_Engine.h"

#include "engine/SViewState.h"
#include "server/OsmTiles.h"
#include "util/GlobalValues.h"

// Takes a snapshot: later changes to the engine do not reach the returned view. CalcScreenRect in
// the symbol entries uses it to project with the engine's current matrices.
SViewState MakeViewState(const CG3D_Engine &engine)
{
    SViewState view;
    // The cast picks the SGradnetzView base of the view, so this assignment fills that part alone;
    // the members added by SViewState follow one by one.
    static_cast<SGradnetzView &>(view) = engine.GetGradnetzView();
    view.mProfileScale = engine.mProfileScale;
    view.mReadOcclusion = engine.mReadOcclusion;
    for (int n = 0; n < 64; ++n)
        view.SetFlag(n, engine.GetEngineFlag(n));
    return view;
}

int ReturnEight()
{
    return 8;
}

void CG3D_Engine::InitTownFonts()
{
    // The limit is exclusive: a ratio of 1.5 still takes the 24 picture, and 2.0 takes the 48 one.
    // Picture and rects file have to come from the same pair.
    if (GlobalDevicePixelRatio() < 2.0f)
        mTownEngine.InitFont(GetDataFilePath("Resource1x/Fonts-neu/verdana_24.png").c_str(),
            GetDataFilePath("Resource1x/Fonts-neu/verdana_24.rects").c_str());
    else
        mTownEngine.InitFont(GetDataFilePath("Resource2x/Fonts-neu/verdana_48.png").c_str(),
            GetDataFilePath("Resource2x/Fonts-neu/verdana_48.rects").c_str());
    mTownEngine.InitFont2(GetDataFilePath("Resource1x/Fonts/Verdana14.png").c_str(),
        GetDataFilePath("Resource1x/Fonts/R_Verdana14.bin").c_str());
}

bool CG3D_Engine::GetTownRequest(CSegment &out, int kind)
{
    // The kind is tested first, so a call for another kind returns without reaching PopRequest.
    if (kind != 9 || !mTownEngine.PopRequest(out))
        return false;
    out.type = 9;
    return true;
}

void CG3D_Engine::TownNetSegment()
{
    mTownEngine.UpdateVisibleSegmentsOsm();
}

void CG3D_Engine::ReloadTownLanguage()
{
    // Clearing comes first; in the other order the towns made for the visible segments would be
    // thrown away again.
    mTownEngine.ClearTowns();
    mTownEngine.NewVisibleSegments(mVisibleSegmentSet, mLevel);
}

// The out pointer may be null when just the answer matters, and it is left untouched when no town
// is found.
bool CG3D_Engine::FindTownAtWindow(int x, int y, CG3D_Town **out)
{
    int vx = 0, vy = 0;
    WindowToViewport(x, y, &vx, &vy);
    CG3D_Town *town = mTownEngine.FindTownAt(vx, vy);
    if (!town)
        return false;
    if (out)
        *out = town;
    return true;
}

int CG3D_Engine::TownMouseMove(int x, int y)
{
    // With interactions off HoverAt is not called, so an earlier hover stays until ClearTownHover.
    if (!GetEngineFlag(EG3D_FLAG_INTERACTIONS))
        return 0;
    int vx = 0, vy = 0;
    WindowToViewport(x, y, &vx, &vy);
    return mTownEngine.HoverAt(vx, vy) ? 1 : 0;
}

void CG3D_Engine::ClearTownHover()
{
    mTownEngine.ClearHover();
}

void CG3D_Engine::ForgetTownLabels()
{
    if (mTownEngine.mLabels)
        mTownEngine.mLabels->clear();
}

void CG3D_Engine::DrawTownLabels()
{
    mTownEngine.DrawTowns(*this);
}

void CG3D_Engine::TestTownLabelVisibility()
{
    // The boxes are drawn with the projection the tiles were drawn with (their own
    // near and far planes), so that their depths compare with the tiles' depths at all.
    PushPerspective(OsmClipNear(), OsmClipFar());
    mTownEngine.TestTownVisibility(*this);
    // Has to pair with the push above, or later drawing would go on with the tiles' clip planes.
    PopPerspective();
}
