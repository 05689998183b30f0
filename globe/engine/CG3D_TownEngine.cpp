/*
 * Keeps the towns received per segment, decides which segments still have to be requested, and
 * answers which town is under the mouse. A reply is filed by AddSegment, which sets the current
 * segment, followed by AddTown for its towns. mTowns owns the records, while segment lists, labels
 * and the hover hold plain pointers into it, so those must go first when towns are cleared. The
 * NewVisibleSegments methods refill the request queue that PopRequest empties, and the
 * UpdateVisibleSegments methods choose the loaded segments to draw. The mouse lookup works on the
 * labels left by the last drawing.
 */
#include "engine/CG3D_TownEngine.h"

#include "server/SOsmTile.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"

#include <fstream>

namespace {

// Shared by all town engines: label rectangles and glyph drawing both read it, so they stay in
// step.
float gLabelScale = 1.0f;

struct SGlyph
{
    int code, x0, y0, x1, y1;
};

const SGlyph kGlyphs1x[] = {{163, 180, 249, 196, 261}, {164, 209, 249, 223, 261},
    {165, 237, 249, 252, 263}, {166, 266, 249, 279, 263}, {167, 294, 249, 307, 263},
    {168, 323, 249, 334, 263}, {169, 0, 0, 10, 10}};
const SGlyph kGlyphs2x[] = {{163, 392, 426, 426, 522}, {164, 432, 426, 467, 522},
    {165, 481, 426, 510, 524}, {166, 526, 426, 553, 524}, {167, 571, 426, 595, 524},
    {168, 615, 426, 636, 524}, {169, 0, 0, 10, 10}};
const SGlyph kGlyphsFont2[] = {{163, 10, 230, 29, 247}, {164, 33, 230, 50, 247},
    {165, 53, 230, 67, 247}, {166, 76, 230, 92, 247}, {167, 97, 230, 114, 247},
    {168, 117, 230, 132, 247}, {169, 133, 228, 156, 250}};

// The array reference fixes the count at seven; a table of another length does not compile.
void setGlyphs(CGL_FontTableau &font, const SGlyph (&glyphs)[7])
{
    for (const SGlyph &g : glyphs)
        font.SetCharRect(g.code, g.x0, g.y0, g.x1, g.y1);
}

} // namespace

// Height and symbol width come from the first character alone, the name label width from the sum
// over the whole label, symbol included. With the unexpanded kGlyphsFont2 rectangle of code 163
// the symbol is 29 - 10 = 19 wide and 247 - 230 = 17 high. The sizes are unscaled; LabelScale is
// applied when the label is placed.
void ComputeTownLabelSize(CG3D_Town *town)
{
    if (!town || !town->mFont)
        return;
    const auto &rects = town->mFont->mCharRects;
    // Characters above 127 would be negative indices where char is signed.
    const unsigned char c = static_cast<unsigned char>(town->mLabel[0]);
    town->mLabelHeight = rects[c][3] - rects[c][1];
    town->mSymbolWidth = rects[c][2] - rects[c][0];
    int width = 0;
    for (int i = 0; i < CG3D_Town::kLabelSize && town->mLabel[i]; ++i) {
        const unsigned char ch = static_cast<unsigned char>(town->mLabel[i]);
        width += rects[ch][2] - rects[ch][0];
    }
    town->mNameLabelWidth = width;
}

// Each bound belongs to the larger class: 500000 gives class 3, 499999 gives class 4.
int TownClassOfPopulation(unsigned population)
{
    if (population >= 3000000)
        return 1;
    if (population >= 1000000)
        return 2;
    if (population >= 500000)
        return 3;
    if (population >= 100000)
        return 4;
    if (population >= 20000)
        return 5;
    return 6;
}

CG3D_TownEngine::CG3D_TownEngine()
    : mCurrentSegment(mSegmentTowns.end())
{
}

CG3D_TownEngine::~CG3D_TownEngine() = default;

void CG3D_TownEngine::InitFont(const char *picture, const char *rectFile)
{
    mFont.InitNeu(picture, rectFile, int(GlobalWindowHeight()), 0);
    // The fixed rectangles are set after the font is initialised, so that they stand, and before
    // the expansion, so that they get the same margin as the other characters.
    setGlyphs(mFont, GlobalDevicePixelRatio() < 2.0f ? kGlyphs1x : kGlyphs2x);
    mFont.ExpandCharRects(-2, -2, 2, int(GlobalDevicePixelRatio() * 6.0f));
}

void CG3D_TownEngine::InitFont2(const char *picture, const char *rectFile)
{
    mFont2.Init(picture, rectFile, int(GlobalWindowHeight()), 0);
    setGlyphs(mFont2, kGlyphsFont2);
    mFont2.ExpandCharRects(-3, -2, 3, 2);
}

void CG3D_TownEngine::InitFontAlpha(
    const char *picture, const char *alphaPicture, const char *rectFile)
{
    mFont.InitAlpha(picture, alphaPicture, rectFile, int(GlobalWindowHeight()), 0);
}

// Makes the segment current for the AddTown calls that follow. A segment already known keeps its
// towns, and the return value is then false.
bool CG3D_TownEngine::AddSegment(const CSegment &segment)
{
    auto found = mSegmentTowns.find(segment);
    const bool inserted = found == mSegmentTowns.end();
    if (inserted)
        found = mSegmentTowns.emplace(segment, std::vector<CG3D_Town *>()).first;
    mCurrentSegment = found;
    mHasCurrentSegment = true;
    return inserted;
}

bool CG3D_TownEngine::AddTown(CG3D_Town *town)
{
    if (!town || !mHasCurrentSegment)
        return false;
    auto known = mTowns.find(unsigned(town->mId));
    if (known != mTowns.end()) {
        // One record can be listed under several segments, or twice under one that was sent again;
        // DrawTowns labels it once by its id.
        mCurrentSegment->second.push_back(known->second.get());
        return false;
    }
    mCurrentSegment->second.push_back(town);
    mTowns.emplace(unsigned(town->mId), std::unique_ptr<CG3D_Town>(town));
    return true;
}

void CG3D_TownEngine::ClearTowns()
{
    // The labels and the hover name towns that are about to go.
    if (mLabels)
        mLabels->clear();
    mHoverTown = nullptr;
    mSegmentTowns.clear();
    // Clearing the map invalidated the old iterator. The flag below makes AddTown refuse towns
    // until AddSegment is called again.
    mCurrentSegment = mSegmentTowns.end();
    mHasCurrentSegment = false;
    mTowns.clear();
    // The segments are asked anew, in the new language.
    mSpoiled = CSpoiledReplies<CSegment>();
}

bool CG3D_TownEngine::IsSegmentLoaded(const CSegment &segment) const
{
    return mSegmentTowns.count(segment) != 0;
}

void CG3D_TownEngine::SegmentReplied(const CSegment &segment, bool whole)
{
    if (whole)
        mSpoiled.Sound(0, segment);
    else
        mSpoiled.Spoiled(0, segment);
}

// A spoiled segment may already be loaded in part, so being loaded must not decide for it;
// mSpoiled says whether it may be asked again.
bool CG3D_TownEngine::IsSegmentWanted(const CSegment &segment) const
{
    return mSpoiled.Holds(segment) ? mSpoiled.MayAskAgain(segment) : !IsSegmentLoaded(segment);
}

// Rebuilds the queue from nothing, so requests for segments no longer visible are dropped.
void CG3D_TownEngine::NewVisibleSegments(const std::set<CSegment> &segments, int level)
{
    ClearHover();
    mRequestQueue.clear();
    for (const CSegment &s : segments) {
        if (s.level == level && IsSegmentWanted(s))
            mRequestQueue.push_back(s);
    }
}

void CG3D_TownEngine::NewVisibleSegmentsOsm(const std::deque<SOsmTile> &tiles, int zoom)
{
    ClearHover();
    mRequestQueue.clear();
    for (const SOsmTile &t : tiles) {
        if (t.mZoom != zoom)
            continue;
        const CSegment s(t.mX, t.mY, t.mZoom, 8);
        if (IsSegmentWanted(s))
            mRequestQueue.push_back(s);
    }
}

// Returns false once the queue is used up; out may then hold a segment that was passed over.
bool CG3D_TownEngine::PopRequest(CSegment &out)
{
    // The queue was made at the last tile pass: a segment that was on its way then may have
    // arrived since, and is not asked for again.
    while (!mRequestQueue.empty()) {
        out = mRequestQueue.front();
        mRequestQueue.pop_front();
        if (IsSegmentWanted(out))
            return true;
    }
    return false;
}

void CG3D_TownEngine::UpdateVisibleSegments(const std::set<CSegment> &segments, int level)
{
    mVisibleSegments.clear();
    for (const CSegment &s : segments) {
        if (s.level == level && IsSegmentLoaded(s))
            mVisibleSegments.push_back(s);
    }
}

void CG3D_TownEngine::UpdateVisibleSegmentsOsm()
{
    UpdateVisibleSegmentsOsm(VisibleOsmTileQueue());
}

void CG3D_TownEngine::UpdateVisibleSegmentsOsm(const std::deque<SOsmTile> &tiles)
{
    mVisibleSegments.clear();
    for (const SOsmTile &t : tiles) {
        // The key has to be built exactly as in NewVisibleSegmentsOsm, or loaded segments would
        // not be found. Unlike there, tiles of every zoom in the queue count.
        const CSegment s(t.mX, t.mY, t.mZoom, 8);
        if (IsSegmentLoaded(s))
            mVisibleSegments.push_back(s);
    }
}

// Takes the point in the labels' own frame, with the origin at the bottom left, and returns the
// first match in label order. Decluttered labels are not found.
CG3D_Town *CG3D_TownEngine::FindTownAt(int x, int y) const
{
    if (!mLabels)
        return nullptr;
    const float fx = float(x), fy = float(y);
    for (const STownLabel &l : *mLabels) {
        // A town behind the relief is not drawn, so it is not under the mouse either.
        if (mOcclusionValid && !l.mTown->mOcclusionVisible)
            continue;
        if (!l.mHidden && fx >= l.mX0 && fx <= l.mX1 && fy >= l.mY0 && fy <= l.mY1)
            return l.mTown;
    }
    return nullptr;
}

// Returns true only when the hovered town changes, including a change to none; moving within the
// same label gives false.
bool CG3D_TownEngine::HoverAt(int x, int y)
{
    CG3D_Town *t = FindTownAt(x, y);
    if (t && t != mHoverTown) {
        if (mHoverTown)
            mHoverTown->mFlags &= ~CG3D_Town::HOVER;
        t->mFlags |= CG3D_Town::HOVER;
        mHoverTown = t;
        return true;
    }
    if (!t && mHoverTown) {
        mHoverTown->mFlags &= ~CG3D_Town::HOVER;
        mHoverTown = nullptr;
        return true;
    }
    return false;
}

bool CG3D_TownEngine::ClearHover()
{
    if (!mHoverTown)
        return false;
    mHoverTown->mFlags &= ~CG3D_Town::HOVER;
    mHoverTown = nullptr;
    return true;
}

void CG3D_TownEngine::SetColor(float r, float g, float b, float a)
{
    mColor[0] = r;
    mColor[1] = g;
    mColor[2] = b;
    mColor[3] = a;
}

// The exact comparisons hold because 1, 1.5 and 2 have exact float values. Another scale given to
// SetLabelScale, such as 1.25, is left as it is.
void CG3D_TownEngine::CycleLabelScale()
{
    if (gLabelScale == 1.0f)
        gLabelScale = 1.5f;
    else if (gLabelScale == 1.5f)
        gLabelScale = 2.0f;
    else if (gLabelScale == 2.0f)
        gLabelScale = 1.0f;
}

float CG3D_TownEngine::LabelScale()
{
    return gLabelScale;
}

void CG3D_TownEngine::SetLabelScale(float scale)
{
    gLabelScale = scale;
}

void CG3D_TownEngine::DumpTowns(const char *path) const
{
    std::ofstream out(path ? path : "", std::ios::out | std::ios::trunc);
    if (!path || !out) {
        ShowMessageBox("CG3D_TownEngine::DumpTowns: kann Datei nicht oeffnen");
        return;
    }
    out << "Towns:" << mTowns.size() << "\n";
    // Lines come out in ascending unsigned id order, and each label starts with its class symbol
    // character.
    for (const auto &t : mTowns)
        out << t.second->mId << " " << t.second->mLabel << "\n";
}
