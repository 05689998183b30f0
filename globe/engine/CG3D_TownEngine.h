// Towns on the globe: the towns the data server sent per segment, the queue of visible
// segments still to be requested, and once per frame their labels (class symbol and name),
// filtered by class and camera height, decluttered by population and hidden behind relief.
#pragma once

#include "gl/CGL_FontTableau.h"
#include "util/CSegment.h"
#include "util/SpoiledReplies.h"

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

class CG3D_Engine;
struct SOsmTile;
struct SViewState;

// One town as the data server's town message describes it.
struct CG3D_Town
{
    enum EFlags { CAPITAL1 = 0x01, CAPITAL2 = 0x02, HOVER = 0x40 };
    static const int kLabelSize = 64;

    // Class symbol (162 + class) followed by the name; always zero-terminated in the array.
    char mLabel[kLabelSize] = {};
    int mId = 0;
    float mLongitude = 0;
    float mLatitude = 0;
    float mHeight = 0; // metres
    int mPopulation = 0;
    bool mOcclusionVisible = true;
    int mClass = 6;
    int mLabelHeight = 0;
    int mNameLabelWidth = 0;
    int mSymbolWidth = 0;
    unsigned char mFlags = 0;
    CGL_FontTableau *mFont = nullptr;
};

// Label height, symbol width and name label width from the glyph rectangles of the town's
// font; nothing without a font.
void ComputeTownLabelSize(CG3D_Town *town);
// Class 1 .. 6 of a population (3 million, 1 million, 500000, 100000, 20000, below).
int TownClassOfPopulation(unsigned population);

// One town label of the current frame, in GL window coordinates (origin bottom left).
struct STownLabel
{
    CG3D_Town *mTown = nullptr;
    float mX0 = 0, mY0 = 0, mX1 = 0, mY1 = 0;
    double mDepth = 0;
    bool mHidden = false;
};

class CG3D_TownEngine
{
public:
    CG3D_TownEngine();
    ~CG3D_TownEngine();
    CG3D_TownEngine(const CG3D_TownEngine &) = delete;
    CG3D_TownEngine &operator=(const CG3D_TownEngine &) = delete;

    void InitFont(const char *picture, const char *rectFile);
    void InitFont2(const char *picture, const char *rectFile);
    void InitFontAlpha(const char *picture, const char *alphaPicture, const char *rectFile);

    bool AddSegment(const CSegment &segment);
    // Takes the town when its id is new (true); otherwise files the known town under the
    // current segment and returns false, and the caller disposes of its record. Without a
    // current segment nothing is taken.
    bool AddTown(CG3D_Town *town);
    void ClearTowns();
    bool IsSegmentLoaded(const CSegment &segment) const;
    // A reply for the segment came. A spoiled one (cut short, unreadable) leaves its towns
    // shown as far as they came, and the segment is asked again a few times, once the towns
    // answer soundly again (or, one segment at a time, as a probe of whether they do).
    void SegmentReplied(const CSegment &segment, bool whole);
    void SegmentAsked(const CSegment &segment) { mSpoiled.Asked(segment); }
    // Whether a spoiled segment's probe was answered since the last call.
    bool TakeProbeReply() { return mSpoiled.TakeProbeReply(); }
    bool IsSegmentWhole(const CSegment &segment) const
    {
        return IsSegmentLoaded(segment) && !mSpoiled.Holds(segment);
    }
    // Not loaded, or spoiled and to be asked again now.
    bool IsSegmentWanted(const CSegment &segment) const;
    void NewVisibleSegments(const std::set<CSegment> &segments, int level);
    void NewVisibleSegmentsOsm(const std::deque<SOsmTile> &tiles, int zoom);
    bool PopRequest(CSegment &out);
    void UpdateVisibleSegments(const std::set<CSegment> &segments, int level);
    // From the program-wide queue of visible street-map tiles.
    void UpdateVisibleSegmentsOsm();
    void UpdateVisibleSegmentsOsm(const std::deque<SOsmTile> &tiles);

    void DrawTowns(CG3D_Engine &engine);
    void DrawTowns(const SViewState &view);
    void TestTownVisibility(CG3D_Engine &engine);
    void TestTownVisibility(const SViewState &view);

    CG3D_Town *FindTownAt(int x, int y) const;
    bool HoverAt(int x, int y);
    bool ClearHover();
    void SetColor(float r, float g, float b, float a);
    static void CycleLabelScale();
    static float LabelScale();
    static void SetLabelScale(float scale);
    void DumpTowns(const char *path) const;
    static void TownPointToGlobe(const CG3D_Town *town, float out[3], float exaggeration,
        float dLong, float dLat, float dHeight);

    static bool ShowTown(const SViewState &view, const CG3D_Town *town);
    // False when the town's point does not project (the town then gets no label).
    static bool CalcLabelRect(
        const CG3D_Town *town, const SViewState &view, float rect[4], double *depth, bool withName);
    void DeclutterLabels();
    void DrawLabel(const STownLabel &label, bool withName);
    void DrawUnderline(const CG3D_Town *town, const float start[2], float length);

    std::map<unsigned, std::unique_ptr<CG3D_Town>> mTowns; // by id, compared unsigned
    std::map<CSegment, std::vector<CG3D_Town *>> mSegmentTowns;
    std::map<CSegment, std::vector<CG3D_Town *>>::iterator mCurrentSegment;
    bool mHasCurrentSegment = false;
    CGL_FontTableau mFont;
    CGL_FontTableau mFont2;
    std::deque<CSegment> mRequestQueue;
    CSpoiledReplies<CSegment> mSpoiled;
    std::vector<CSegment> mVisibleSegments;
    float mColor[4] = {1, 1, 1, 1};
    std::unique_ptr<std::vector<STownLabel>> mLabels;
    CG3D_Town *mHoverTown = nullptr;
    bool mOcclusionValid = false;
};
