// The globe's tile layer: a pool of 1536 tile patches draped on the globe, a pool of 128 merge
// slots collecting the layers of one tile position until every wanted layer has come, the 64
// level-3 base patches read from the data folder, and the tile disk cache. It also picks the
// tile position under a window pixel by drawing the shown patches into an offscreen buffer
// with a colour code. GUI thread only; the GL work needs the widget's context current.
#pragma once

#include "engine/OsmSessionTiles.h"
#include "scenes/CGL_DocumentPatch.h"
#include "server/CSegmentCache.h"
#include "server/SOsmTile.h"
#include "util/CDataRect.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CGL_FrameBuffer;
class CGL_EllipsoidSegment;

struct SOsmPatch : public CGL_DocumentPatch
{
    int mWanted = 1;
    int mReceived = 0;
    SOsmTile mTile;
    bool mFree = true;
    bool mShown = false;
    bool mTemporary = false;
};

struct SOsmSlot
{
    enum { BASE, RAILWAYS, STREETS, PROFILE, BORDERS, LOCALBORDERS, IMAGES };
    int mWanted = 0;
    int mReceived = 0;
    SOsmTile mTile;
    bool mInUse = false;
    CDataRect mImages[IMAGES];
    SOsmPatch *mReservedPatch = nullptr;
};

// A cached tile found by the tile pass, placed later one position per frame.
struct SOsmCachedTile
{
    SOsmTile mTile;
    int64_t mOffset = 0;
    int mSize = 0;
    // Placed from the answers of this session instead of the disk cache.
    bool mSession = false;
};

class COsmApi
{
public:
    static const int kPatches = 1536;
    static const int kSlots = 128;
    static const int kBasePatches = 64;

    COsmApi();
    ~COsmApi();
    COsmApi(const COsmApi &) = delete;
    COsmApi &operator=(const COsmApi &) = delete;

    // Folder of the level-3 base containers ("daten/OsmTilesLevel3" below it).
    void SetDataFolder(const std::string &folder) { mDataFolder = folder; }

    // Pools and merging.
    SOsmPatch *FindFreePatch();
    SOsmSlot *FindAddPatch(const SOsmTile &tile);
    // Takes over the image's pixels (none: the layer counts as received and empty).
    void SetTexture(CDataRect *image, const SOsmTile &tile);
    // Blends a 32-bit overlay of the base's size into a 24-bit base.
    static void MergePatch(CDataRect &base, const CDataRect &overlay, float factor);
    void ReleaseSlot(SOsmSlot &slot);
    void ReleaseAllSlots();
    void ReleaseSlots() { ReleaseAllSlots(); }
    void ResetPatches();
    void SetLayer(int bit, bool on);
    void SetMode(int kind);
    void LoadBaseTiles();
    void SetProfileScale(float scale, bool shown);
    void SetProfileVisible(bool shown) { mProfileFactor = shown ? 1.0f : 0.0f; }

    // Disk cache.
    void InitCache(const std::string &folder, bool force);
    int64_t AddToCache(const SOsmTile &tile, const char *data, int size);
    int64_t FindCachedTile(const SOsmTile &tile, int *size) const;
    bool MarkCacheSegmentInvalid(const SOsmTile &tile);
    CSegmentCache &Cache() { return mCache; }
    COsmSessionTiles &SessionTiles() { return mSessionTiles; }
    const COsmSessionTiles &SessionTiles() const { return mSessionTiles; }

    // Tile choice.
    void GetVisibleTiles(int server, int zoom, double lon, double lat, double tilt,
        std::vector<SOsmTile> &out, bool busy);
    void AddTileCandidate(int step, int zoom, bool busy, int x, int y, int server,
        std::set<SOsmTile, bool (*)(const SOsmTile &, const SOsmTile &)> &keys,
        std::vector<SOsmTile> &requests);
    int FindShownPatch(const SOsmTile &key) const;
    bool IsTileShown(const SOsmTile &tile) const;

    // Drawing and picking (view values from the engine).
    void Draw(double tiltDegrees);
    void DrawBackground();
    void DrawPickPass(unsigned int texture);
    // Red and green: position inside the patch; the patch number travels in blue and alpha.
    bool PickPixel(unsigned int texture, int x, int y, unsigned char rgba[4]);
    // The patch of a pick colour, null for sky or an unshown area.
    const SOsmPatch *PatchOfPick(const unsigned char rgba[4]) const;
    bool GetElevation(const SOsmTile &tile, double fx, double fy, short *out) const;

    int mCurrentLevel = 0;
    int mMode = 8;
    int mTransparency = 0;
    bool mOutlines = false;
    int mOverlayLayers = 0;
    float mProfileScale = 1.0f;
    float mProfileFactor = 1.0f;
    std::unique_ptr<SOsmPatch[]> mPatches;
    std::unique_ptr<SOsmSlot[]> mSlots;
    std::unique_ptr<SOsmPatch[]> mBasePatches;
    // Level of the pool patches that the last pick pass drew.
    int mPickLevel = 0;
    // When set, the next pick pass also saves its picture as PNG there, once.
    std::string mCalibrationPath;
    // The tile pass draws its runs finest first under a stencil where it can (the same
    // picture, each pixel textured once); off, always in the plain order.
    bool mFineFirst = true;

private:
    void SetTileProjection(float nearPlane, float farPlane);
    void RestoreTileProjection();
    void DrawPatch(SOsmPatch &patch, const float *outline);
    // Whether the runs of the tile pass can be drawn finest first under a stencil.
    bool CanDrawFineFirst(int runs) const;
    void DrawRunsFineFirst(int runs, const std::function<void(int)> &drawRun);

    std::string mDataFolder;
    CSegmentCache mCache;
    COsmSessionTiles mSessionTiles;
    std::unique_ptr<CGL_EllipsoidSegment> mCaps[4];
    std::unique_ptr<CGL_FrameBuffer> mPickBuffer;
};

// Lifts the mid-tones of a 24-bit tile picture (a table of pow(i / 255, 0.71428573)).
void ApplyTileGamma(CDataRect &image);
unsigned char TileGammaValue(unsigned char value);
// Start of a JFIF JPEG: SOI, an APP0 segment of length 16, "JFIF", 0, major version 1.
bool IsJfifHeader(const unsigned char *bytes, size_t count);
// Order of the key set of a tile pass: layers (unsigned), zoom, row, column.
bool OsmKeyLess(const SOsmTile &a, const SOsmTile &b);
