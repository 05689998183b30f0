/*
 * Turns map tiles into textured patches of the globe, draws them and finds the patch under a
 * pixel. GetVisibleTiles lists the tiles a view still needs; each picture that arrives goes
 * through SetTexture, which gathers the layers of one tile in a slot and, once the wanted ones are
 * there, builds a patch of the fixed pool from them. Draw lays the pool patches over a coarse base
 * set read by LoadBaseTiles. The pick pass draws the same patches with their number as colour. The
 * layer mask ties it together: it says what a slot waits for and whether a patch matches a
 * request.
 */
#include <GL/glew.h>

#include "engine/COsmApi.h"

#include "gl/CGL_Ellipsoid.h"
#include "gl/CGL_FrameBuffer.h"
#include "gl/CSaveScreenGL.h"
#include "gl/GLPrimitives.h"
#include "server/COsmProfileCache.h"
#include "server/CSegmentContainer.h"
#include "server/OsmTiles.h"
#include "util/CGraflibJpeg.h"
#include "util/FileUtil.h"
#include "util/GlobalValues.h"

#include <GL/glu.h>

#include <cmath>
#include <cstring>
#include <functional>

// A block of latitude steps of an ellipsoid: the caps around the poles that the Web-Mercator
// tiles leave empty.
class CGL_EllipsoidSegment : public CGL_Ellipsoid
{
public:
    // Draws one triangle strip per longitude step, from latitude row mLatFirst down to mLatLast,
    // and leaves the diffuse material black afterwards.
    void MakeObject() override
    {
        glMaterialfv(GL_FRONT, GL_DIFFUSE, mColour);
        const float ambient[4] = {0, 0, 0, 1};
        glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
        const double dl = 2 * M_PI / mLonSteps, dp = M_PI / mLatSteps;
        glPushMatrix();
        // The half turn about x swaps top and bottom: row 0 starts at +y and so lands at the south
        // end, which is why the south caps use the first rows and the north caps the last.
        glRotatef(180, 1, 0, 0);
        const CVector3<double> origin;
        for (int c = mLonFirst; c < mLonLast; ++c) {
            glBegin(GL_TRIANGLE_STRIP);
            double p = M_PI / 2 - mLatFirst * dp;
            // Both ends are included, because a strip over n rows needs n + 1 vertex pairs: rows 0
            // to 2 give three pairs and four triangles.
            for (int row = 0; row <= mLatLast - mLatFirst; ++row, p -= dp) {
                const double l = c * dl;
                const CVector3<double> a(std::cos(l) * std::cos(p) * mRadiusA,
                    std::sin(p) * mRadiusB, std::sin(l) * std::cos(p) * mRadiusA);
                const CVector3<double> b(std::cos(l + dl) * std::cos(p) * mRadiusA,
                    std::sin(p) * mRadiusB, std::sin(l + dl) * std::cos(p) * mRadiusA);
                GLNormalVertex3d(origin, a);
                GLNormalVertex3d(origin, b);
            }
            glEnd();
        }
        glPopMatrix();
        const float black[4] = {0, 0, 0, 1};
        glMaterialfv(GL_FRONT, GL_DIFFUSE, black);
    }

    int mLonFirst = 0;
    int mLonLast = 0;
    int mLatFirst = 0;
    int mLatLast = 0;
};

namespace {

// Indices into mCaps; the order must match the colour table in DrawBackground, where the first two
// entries become south caps.
enum ECap { CAP_SOUTH_LIGHT, CAP_SOUTH_GREY, CAP_NORTH_DARK, CAP_NORTH_SEA };

const float kWhite[4] = {1, 1, 1, 1};
const float kBaseOutline[4] = {0.7f, 0.7f, 0.7f, 1};
const float kPoolOutline[4] = {0.1f, 0, 1, 1};
// A cleared pixel reads as code 0, so patch numbers start above it and the background decodes to a
// negative number.
const int kPickFirst = 16;

// Gives the slot image that holds an overlay kind, or -1 for kinds that are not overlays;
// SetTexture handles base and profile pictures before it asks.
int slotImageOfKind(int kind)
{
    switch (kind) {
    case ETILE_ROADS: return SOsmSlot::STREETS;
    case ETILE_RAILWAYS: return SOsmSlot::RAILWAYS;
    case ETILE_BORDERS: return SOsmSlot::BORDERS;
    case ETILE_LOCALBORDERS: return SOsmSlot::LOCALBORDERS;
    default: return -1;
    }
}

int layerOfKind(int kind)
{
    switch (kind) {
    case ETILE_PROFILE: return EOSMLAYER_PROFILE;
    case ETILE_ROADS: return EOSMLAYER_STREETS;
    case ETILE_RAILWAYS: return EOSMLAYER_RAILWAYS;
    case ETILE_BORDERS: return EOSMLAYER_BORDERS;
    case ETILE_LOCALBORDERS: return EOSMLAYER_LOCALBORDERS;
    default: return EOSMLAYER_BASE;
    }
}

// Gives the patch back to the pool without touching its texture or its tile key. Clearing mShown
// takes it out of drawing and of the look-ups at once.
void freePatch(SOsmPatch &p)
{
    p.mFree = true;
    p.mShown = false;
    p.mTemporary = false;
    p.mReceived = 0;
}

SGeoReference geoOf(const STileRect &r)
{
    SGeoReference g;
    g.mNorth = r.mNorth;
    g.mSouth = r.mSouth;
    g.mEast = r.mEast;
    g.mWest = r.mWest;
    return g;
}

} // namespace

// Strict order for the key set and for drawing. The kind is left out, so pictures of different
// kinds for one tile and mask count as the same key.
bool OsmKeyLess(const SOsmTile &a, const SOsmTile &b)
{
    // The mask comes first. Within one view a coarser level asks for a subset of the finer level's
    // bits, so its mask is never the larger one, and coarse patches sort ahead of fine ones.
    if (unsigned(a.mLayers) != unsigned(b.mLayers))
        return unsigned(a.mLayers) < unsigned(b.mLayers);
    if (a.mZoom != b.mZoom)
        return a.mZoom < b.mZoom;
    if (a.mY != b.mY)
        return a.mY < b.mY;
    return a.mX < b.mX;
}

namespace {

struct STileGammaTable
{
    unsigned char mValues[256];
    STileGammaTable()
    {
        // Brightens the middle tones and keeps both ends: 0 stays 0, 128 becomes 155 and 255 stays
        // 255.
        for (int i = 0; i < 256; ++i)
            mValues[i] = (unsigned char)(int(std::pow(i / 255.0, 0.71428573) * 255));
    }
};

const unsigned char *tileGammaTable()
{
    // Built on the first call and kept for the rest of the program.
    static const STileGammaTable table;
    return table.mValues;
}

} // namespace

unsigned char TileGammaValue(unsigned char value)
{
    return tileGammaTable()[value];
}

// Changes the pixels in place, so it must run once per picture; a second pass would brighten it
// again. Pictures that are not 24 bit, such as the 32 bit overlays and 16 bit profiles, stay as
// they are.
void ApplyTileGamma(CDataRect &image)
{
    if (!image.mData || image.mBits != 24)
        return;
    // The table once per picture: a look-up per byte through the guarded accessor costs as
    // much as the JPEG decode itself.
    const unsigned char *table = tileGammaTable();
    unsigned char *p = image.mData;
    // Counts three bytes per pixel with no padding between rows.
    const size_t n = size_t(image.mWidth) * size_t(image.mHeight) * 3;
    for (size_t i = 0; i < n; ++i)
        p[i] = table[p[i]];
}

bool IsJfifHeader(const unsigned char *b, size_t count)
{
    // The length test comes before the comparison, so a short buffer gives false without being
    // read past its end.
    static const unsigned char head[12]
        = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0x01};
    return b && count >= 12 && std::memcmp(b, head, 12) == 0;
}

COsmApi::COsmApi()
    : mPatches(new SOsmPatch[kPatches])
    , mSlots(new SOsmSlot[kSlots])
{
}

COsmApi::~COsmApi()
{
    ReleaseAllSlots();
}

SOsmPatch *COsmApi::FindFreePatch()
{
    for (int i = 0; i < kPatches; ++i)
        if (mPatches[i].mFree)
            return &mPatches[i];
    return nullptr;
}

// Returns the slot collecting this tile, or claims a free one, or null when all are taken. The
// kind is not compared, so base, profile and overlay pictures of one tile meet in the same slot.
SOsmSlot *COsmApi::FindAddPatch(const SOsmTile &tile)
{
    for (int i = 0; i < kSlots; ++i) {
        SOsmSlot &s = mSlots[i];
        if (s.mInUse && s.mTile.mZoom == tile.mZoom && s.mTile.mX == tile.mX
            && s.mTile.mY == tile.mY)
            return &s;
    }
    // Starts only after the whole array was searched: a matching slot may lie behind a free one,
    // and claiming the free one would split the tile's layers. The caller fills in mTile.
    for (int i = 0; i < kSlots; ++i) {
        SOsmSlot &s = mSlots[i];
        if (!s.mInUse) {
            s.mInUse = true;
            s.mWanted = 1;
            s.mReceived = 0;
            return &s;
        }
    }
    return nullptr;
}

// Takes one arrived picture and finishes the tile when it was the last one wanted. A null image
// still marks its overlay or profile layer as received, so a tile without such a picture does not
// wait for it.
void COsmApi::SetTexture(CDataRect *image, const SOsmTile &tile)
{
    CDataRect work;
    if (image) {
        work = *image;
        // The caller's rect is emptied, so the pixels now belong to this function, which must hand
        // them to a slot or free them.
        image->mData = nullptr;
        image->mPalette = nullptr;
        if (work.mBits == 24)
            ApplyTileGamma(work);
    }
    SOsmSlot *slot = FindAddPatch(tile);
    if (!slot) {
        work.FreePixels();
        return;
    }
    slot->mTile = tile;
    // Requests of one tile carry the full mask, so whichever picture comes first already tells the
    // slot what to wait for.
    slot->mWanted |= tile.mLayers;
    switch (tile.mKind) {
    case ETILE_AERIAL:
    case ETILE_RELIEF:
        // A base picture requested before SetMode changed the kind may still arrive; it is dropped
        // and its bit stays unset.
        if (tile.mKind == mMode) {
            slot->mReceived |= EOSMLAYER_BASE;
            slot->mImages[SOsmSlot::BASE].FreePixels();
            slot->mImages[SOsmSlot::BASE] = work;
        } else {
            work.FreePixels();
        }
        break;
    case ETILE_PROFILE:
        if (work.mData && work.mBits == 16) {
            short *v = reinterpret_cast<short *>(work.mData);
            // Heights below zero are flattened to 0 before the cache and the patch see them, so
            // both work from the same values.
            for (size_t i = 0, n = size_t(work.mWidth) * size_t(work.mHeight); i < n; ++i)
                if (v[i] < 0)
                    v[i] = 0;
        }
        slot->mReceived |= EOSMLAYER_PROFILE;
        slot->mImages[SOsmSlot::PROFILE].FreePixels();
        if (work.mData) {
            // The cache answers GetElevation later, when the slot has long been emptied.
            COsmProfileCache::Instance().AddProfile(work, tile);
            slot->mImages[SOsmSlot::PROFILE] = work;
        }
        break;
    default: {
        const int index = slotImageOfKind(tile.mKind);
        if (index < 0) {
            work.FreePixels();
            return;
        }
        slot->mReceived |= layerOfKind(tile.mKind);
        slot->mImages[index].FreePixels();
        slot->mImages[index] = work;
        break;
    }
    }
    // With base and profile wanted, a base picture alone leaves the profile bit missing and the
    // slot goes on waiting. Extra received bits do no harm, since only the wanted ones are
    // compared.
    if ((slot->mWanted & slot->mReceived) != slot->mWanted)
        return;

    SOsmPatch *patch = FindFreePatch();
    if (!patch) {
        // With the pool full the tile is dropped. No patch shows it, so a later GetVisibleTiles
        // lists it again if it is still in view.
        ReleaseSlot(*slot);
        slot->mWanted = slot->mReceived = 0;
        return;
    }
    patch->mWanted = slot->mWanted;
    patch->mReceived = slot->mReceived;
    patch->mTile = slot->mTile;

    CDataRect &base = slot->mImages[SOsmSlot::BASE];
    // Only the level in view gets overlays. They are blended in this order, so borders lie over
    // railways and railways over streets; the second number is the strength in percent.
    if (tile.mZoom == mCurrentLevel) {
        const int order[4][2] = {{SOsmSlot::STREETS, 50}, {SOsmSlot::RAILWAYS, 70},
            {SOsmSlot::BORDERS, 100}, {SOsmSlot::LOCALBORDERS, 100}};
        for (const auto &o : order)
            MergePatch(base, slot->mImages[o[0]], o[1] / 100.0f);
    }
    STileRect rect = TileRect(slot->mTile);
    CorrectTileRect(rect, slot->mTile.mZoom, tile.mKind);

    // The patch's texture is refilled in place by InitFromImage; only a picture of another
    // size makes a new one.
    const CDataRect *profile
        = (slot->mReceived & EOSMLAYER_PROFILE) && slot->mImages[SOsmSlot::PROFILE].mData
        ? &slot->mImages[SOsmSlot::PROFILE]
        : nullptr;
    patch->InitFromImage(
        geoOf(rect), base, profile, mProfileScale * mProfileFactor, slot->mTile.mZoom);
    // Must follow InitFromImage, because base and profile still refer to the slot's own pictures
    // until then.
    ReleaseSlot(*slot);
    patch->mShown = true;
    patch->mTemporary = false;
    patch->mFree = false;
    slot->mWanted = slot->mReceived = 0;
}

// Blends a 32 bit overlay into the 24 bit base in place. Missing pictures or other formats leave
// the base unchanged. Channels are paired by position, so both pictures need the same channel
// order.
void COsmApi::MergePatch(CDataRect &base, const CDataRect &overlay, float factor)
{
    if (!base.mData || !overlay.mData || base.mBits != 24 || overlay.mBits != 32)
        return;
    // The blend walks both pictures pixel by pixel; another size would read past the overlay.
    if (overlay.mWidth != base.mWidth || overlay.mHeight != base.mHeight)
        return;
    const size_t n = size_t(base.mWidth) * size_t(base.mHeight);
    unsigned char *b = base.mData;
    const unsigned char *o = overlay.mData;
    for (size_t i = 0; i < n; ++i, b += 3, o += 4) {
        // The overlay's alpha scaled by the layer's strength. An opaque street pixel at 50 percent
        // gives 0.5, so 200 over a base of 100 becomes 150; alpha 0 keeps the base.
        const float c = factor * (o[3] / 255.0f);
        for (int k = 0; k < 3; ++k)
            b[k] = (unsigned char)(int((1 - c) * b[k] + c * o[k]));
    }
}

// Frees the pictures and opens the slot for another tile. The masks stay, and FindAddPatch sets
// them anew when it claims the slot.
void COsmApi::ReleaseSlot(SOsmSlot &slot)
{
    for (CDataRect &image : slot.mImages)
        image.FreePixels();
    slot.mReservedPatch = nullptr;
    slot.mInUse = false;
}

void COsmApi::ReleaseAllSlots()
{
    for (int i = 0; i < kSlots; ++i)
        ReleaseSlot(mSlots[i]);
}

void COsmApi::ResetPatches()
{
    for (int i = 0; i < kPatches; ++i) {
        SOsmPatch &p = mPatches[i];
        freePatch(p);
        p.mWanted = 1;
        // Column -1 exists at no zoom, so a stale key cannot match a tile by chance.
        p.mTile.mX = -1;
    }
}

// Overlays are blended into the patch pictures and cannot be taken out or added afterwards, so
// each change empties the pool and the tiles are requested again.
void COsmApi::SetLayer(int bit, bool on)
{
    if (on)
        mOverlayLayers |= bit;
    else
        mOverlayLayers &= ~bit;
    ResetPatches();
}

// Switches the base kind. The base patches hold pictures of the old kind; dropping them makes the
// next LoadBaseTiles read the other file.
void COsmApi::SetMode(int kind)
{
    mMode = kind;
    ResetPatches();
    if (mBasePatches) {
        for (int i = 0; i < kBasePatches; ++i)
            mBasePatches[i].DeleteData();
        mBasePatches.reset();
    }
}

// Fills the base set once, reading from a local file the 8 by 8 tiles that cover the globe at
// level 3. The set counts as loaded even when tiles were missing, so it is not read again until
// SetMode drops it.
void COsmApi::LoadBaseTiles()
{
    // Mode 8: no base kind chosen yet; the first SetMode rebuilds them for its kind.
    if (mBasePatches || mMode == 8)
        return;
    const std::string file = mDataFolder
        + (mMode == 1 ? "daten/OsmTilesLevel3/1_3_0_0.scont"
                      : "daten/OsmTilesLevel3/0_3_0_0.scont");
    mBasePatches.reset(new SOsmPatch[kBasePatches]);
    int next = 0;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            // The index moves on only after a success, so a missing or unreadable tile leaves no
            // gap and its entry is reused. An index is therefore not always row * 8 + col.
            SOsmPatch &patch = mBasePatches[next];
            patch.mTile = {mMode, 3, col, row, 0};
            uint32_t offset = 0, size = 0;
            if (!CSegmentContainer::GetSegmentIndex(file, 6, col, row, &offset, &size)
                || offset == 0 || size == 0)
                continue;
            CGraflibJpeg jpeg;
            SFileRange range;
            range.mFilePosition = int(offset);
            range.mFileSize = int(size);
            if (!jpeg.Read(file.c_str(), &range) || !jpeg.mData)
                continue;
            if (jpeg.mBits == 24)
                ApplyTileGamma(jpeg);
            STileRect rect = TileRect(patch.mTile);
            if (mMode == 0)
                CorrectTileRect(rect, 3, 0);
            patch.InitFromImage(geoOf(rect), jpeg, nullptr, 1.0f, 3);
            // The pixels are needed only until the patch is built; freeing them here keeps one
            // decoded tile in memory at a time.
            jpeg.FreePixels();
            patch.mShown = true;
            patch.mFree = false;
            ++next;
        }
}

// Hiding the relief sets the factor to 0 and keeps the scale. SetTexture multiplies the two when
// it builds a patch, so the values act on patches built from then on.
void COsmApi::SetProfileScale(float scale, bool shown)
{
    mProfileScale = scale;
    mProfileFactor = shown ? 1.0f : 0.0f;
}

void COsmApi::InitCache(const std::string &folder, bool force)
{
    // A repeated call keeps the opened cache, even for another folder, unless force is set.
    if (!mCache.IsInitialised() || force)
        mCache.Init(folder);
}

// The cache key is position, zoom and kind. The layer mask is left out, so one stored picture
// serves whatever overlays are switched on.
int64_t COsmApi::AddToCache(const SOsmTile &tile, const char *data, int size)
{
    return mCache.Add(CSegment(tile.mX, tile.mY, tile.mZoom, tile.mKind), data, size);
}

int64_t COsmApi::FindCachedTile(const SOsmTile &tile, int *size) const
{
    return mCache.Find(CSegment(tile.mX, tile.mY, tile.mZoom, tile.mKind), size);
}

bool COsmApi::MarkCacheSegmentInvalid(const SOsmTile &tile)
{
    return mCache.MarkInvalid(CSegment(tile.mX, tile.mY, tile.mZoom, tile.mKind));
}

// Works out which tiles the view needs, frees the patches it no longer uses and appends the tiles
// still missing to out, which is not cleared here.
void COsmApi::GetVisibleTiles(int server, int zoom, double lon, double lat, double tilt,
    std::vector<SOsmTile> &out, bool busy)
{
    ReleaseSlots();
    COsmProfileCache::Instance().TestCache(VisibleOsmTileQueue());
    int cx = 0, cy = 0;
    LonLatToTile(lon, lat, zoom, &cx, &cy);
    // Tiles per side at this zoom, for example 16 at zoom 4.
    const int n = 1 << zoom;
    std::set<SOsmTile, bool (*)(const SOsmTile &, const SOsmTile &)> keys(OsmKeyLess);
    std::vector<SOsmTile> requests;
    for (const auto &o : GetTileNeighbourhood(lat, tilt)) {
        const int y = cy + o.second;
        // Rows end at the poles and are skipped, while columns run round the globe: at zoom 4
        // column 17 becomes 1 and -1 becomes 15.
        if (y < 0 || y >= n)
            continue;
        int x = cx + o.first;
        if (x >= n)
            x -= n;
        else if (x < 0)
            x += n;
        // Coarse levels go first, so their requests stand ahead of the finer ones for the same
        // spot and something can be shown early. At zoom 12 these are levels 6, 8, 10 and 12.
        for (int step : {6, 4, 2, 0})
            AddTileCandidate(step, zoom, busy, x, y, server, keys, requests);
    }
    for (int i = 0; i < kPatches; ++i) {
        SOsmPatch &p = mPatches[i];
        // Runs after all keys are known. A patch outside the key set or marked temporary is given
        // back, which makes room for the pictures about to be requested.
        if (!p.mFree && (!keys.count(p.mTile) || p.mTemporary)) {
            freePatch(p);
            p.mWanted = 0;
        }
        if (p.mTile.mZoom > zoom)
            freePatch(p);
    }
    // A second filter is needed because FindShownPatch compares the kind, and a finished patch
    // carries the kind of whichever picture arrived last.
    for (const SOsmTile &t : requests)
        if (!IsTileShown(t))
            out.push_back(t);
}

// Adds the tile that covers x, y at a level step zooms coarser. Its key is kept in any case, so a
// patch already shown survives the clean-up, and requests are added only when no such patch is
// found.
void COsmApi::AddTileCandidate(int step, int zoom, bool busy, int x, int y, int server,
    std::set<SOsmTile, bool (*)(const SOsmTile &, const SOsmTile &)> &keys,
    std::vector<SOsmTile> &requests)
{
    const int level = zoom - step;
    // Level 3 and below is covered by the base patches.
    if (level < 4)
        return;
    // Shifting gives the covering tile: column 2200 at zoom 12 lies in column 550 at level 10.
    // Neighbours often share such a tile, hence the key set.
    SOsmTile key {server, level, x >> step, y >> step, EOSMLAYER_BASE};
    if (level > 5) {
        // Overlays are wanted only at the finest level and left out while busy; the relief profile
        // is added from level 10 upwards.
        if (step == 0 && !busy)
            key.mLayers = mOverlayLayers | EOSMLAYER_BASE;
        if (level > 9)
            key.mLayers |= EOSMLAYER_PROFILE;
    }
    if (FindShownPatch(key) >= 0) {
        keys.insert(key);
        return;
    }
    if (!keys.count(key)) {
        keys.insert(key);
        requests.push_back(key);
        const int extra[4][2]
            = {{EOSMLAYER_RAILWAYS, ETILE_RAILWAYS}, {EOSMLAYER_STREETS, ETILE_ROADS},
                {EOSMLAYER_BORDERS, ETILE_BORDERS}, {EOSMLAYER_LOCALBORDERS, ETILE_LOCALBORDERS}};
        for (const auto &e : extra)
            if (key.mLayers & e[0]) {
                // The copy keeps the full mask of the key, so each picture tells its slot about
                // all the layers of the tile.
                SOsmTile t = key;
                t.mKind = e[1];
                requests.push_back(t);
            }
    }
    if (level > 9) {
        SOsmTile t = key;
        t.mKind = ETILE_PROFILE;
        requests.push_back(t);
    }
}

// Index of the shown patch that matches the key exactly and has received just the layers its tile
// names, or -1.
int COsmApi::FindShownPatch(const SOsmTile &key) const
{
    for (int i = 0; i < kPatches; ++i) {
        const SOsmPatch &p = mPatches[i];
        if (p.mShown && p.mTile.mKind == key.mKind && p.mTile.mZoom == key.mZoom
            && p.mTile.mX == key.mX && p.mTile.mY == key.mY && p.mTile.mLayers == key.mLayers
            && p.mReceived == p.mTile.mLayers)
            return i;
    }
    return -1;
}

// Compares what the patch really received with the request's mask and ignores the kind, so
// requests for an overlay or profile are dropped too once the finished tile is shown.
bool COsmApi::IsTileShown(const SOsmTile &tile) const
{
    for (int i = 0; i < kPatches; ++i) {
        const SOsmPatch &p = mPatches[i];
        if (p.mShown && p.mTile.mZoom == tile.mZoom && p.mTile.mX == tile.mX
            && p.mTile.mY == tile.mY && p.mReceived == tile.mLayers)
            return true;
    }
    return false;
}

// Pushes the projection matrix; each call needs one RestoreTileProjection, or the small projection
// stack overflows after a few frames. Both leave the modelview matrix current.
void COsmApi::SetTileProjection(float nearPlane, float farPlane)
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(45, GlobalViewAspect(), nearPlane, farPlane);
    glMatrixMode(GL_MODELVIEW);
}

void COsmApi::RestoreTileProjection()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// Draws one patch and, when outlines are on and a colour is given, its mesh as lines over it. The
// state set back at the end is what Draw relies on: texture, lighting and depth test on, blending
// off.
void COsmApi::DrawPatch(SOsmPatch &patch, const float *outline)
{
    glPushMatrix();
    patch.Draw();
    if (mOutlines && outline) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Without the depth test the lines are not hidden by the surface they lie on.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glColor4fv(outline);
        glLineWidth(2);
        glPolygonMode(GL_FRONT, GL_LINE);
        patch.DrawGeometry();
        glPolygonMode(GL_FRONT, GL_FILL);
        glColor4fv(kWhite);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_TEXTURE_2D);
    }
    glPopMatrix();
}

// Draws the background, then the patches from coarse to fine, and leaves a depth buffer for the
// rest of the frame.
void COsmApi::Draw(double tiltDegrees)
{
    SetTileProjection(OsmClipNear(), OsmClipFar());
    DrawBackground();
    glEnable(GL_DEPTH_TEST);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, kWhite);
    // Drops the depth of the caps, so the patches cover them wherever both are drawn.
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);

    // Runs of patches drawn after a depth clear each: the base patches, then the shown pool
    // patches in key order, a new run at every change of zoom. A later run covers the earlier.
    std::vector<SOsmPatch *> patches;
    // Start index of each run, closed by the total count. With 60 base patches, 20 at zoom 8 and
    // 12 at zoom 10 it holds 0, 60, 80, 92 for three runs, so run i ends where i + 1 starts.
    std::vector<size_t> runStart;
    std::vector<const float *> runOutline;
    if (mBasePatches) {
        runStart.push_back(0);
        runOutline.push_back(kBaseOutline);
        for (int i = 0; i < kBasePatches; ++i)
            if (mBasePatches[i].mShown)
                patches.push_back(&mBasePatches[i]);
    }
    if (mCurrentLevel > 3) {
        const size_t first = patches.size();
        for (int i = 0; i < kPatches; ++i)
            if (mPatches[i].mShown)
                patches.push_back(&mPatches[i]);
        std::stable_sort(patches.begin() + std::ptrdiff_t(first), patches.end(),
            [](const SOsmPatch *a, const SOsmPatch *b) { return OsmKeyLess(a->mTile, b->mTile); });
        for (size_t i = first; i < patches.size(); ++i)
            if (i == first || patches[i]->mTile.mZoom != patches[i - 1]->mTile.mZoom) {
                runStart.push_back(i);
                runOutline.push_back(kPoolOutline);
            }
    }
    runStart.push_back(patches.size());
    const int runs = int(runOutline.size());
    auto drawRun = [&](int run, bool clearFirst) {
        if (clearFirst)
            glClear(GL_DEPTH_BUFFER_BIT);
        for (size_t i = runStart[size_t(run)]; i < runStart[size_t(run) + 1]; ++i)
            DrawPatch(*patches[i], runOutline[size_t(run)]);
    };
    // In the plain order the base run follows the clear above and every pool run clears the
    // depth first; finest first, every run starts from a cleared depth buffer.
    if (CanDrawFineFirst(runs)) {
        DrawRunsFineFirst(runs, [&](int run) { drawRun(run, true); });
        // The depth left for the rest of the frame is that of the last run alone, as in the
        // plain order. Positions only: the other arrays would point into another patch.
        glClear(GL_DEPTH_BUFFER_BIT);
        // Only depth is written from here; the colours on screen are already final.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        for (size_t i = runStart[size_t(runs - 1)]; i < runStart[size_t(runs)]; ++i) {
            glPushMatrix();
            patches[i]->DrawGeometry();
            glPopMatrix();
        }
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnable(GL_TEXTURE_2D);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    } else {
        for (int run = 0; run < runs; ++run)
            drawRun(run, run > 0 || !mBasePatches);
    }

    // In a strongly tilted view at levels 4 to 9 the base patches are added to the depth buffer
    // without colour. The finest run may cover only part of the globe, and later drawing is then
    // tested against the base surface as well.
    if (tiltDegrees > 45 && mCurrentLevel >= 4 && mCurrentLevel <= 9 && mBasePatches) {
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDisable(GL_TEXTURE_2D);
        for (int i = 0; i < kBasePatches; ++i)
            if (mBasePatches[i].mShown)
                mBasePatches[i].DrawGeometry();
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glPolygonMode(GL_FRONT, GL_FILL);
    RestoreTileProjection();
}

bool COsmApi::CanDrawFineFirst(int runs) const
{
    // Outlines and the wire overlay are drawn over each patch and must be covered by the
    // finer runs as in the plain order; the stencil must be free and deep enough to hold a
    // rank per run.
    if (!mFineFirst || runs < 2 || runs > 250 || mOutlines || PatchWireOverlay()
        || glIsEnabled(GL_STENCIL_TEST))
        return false;
    // Stays 0 if the query fails, which selects the plain order. Eight bits hold the ranks up to
    // 250 and keep 255 for untouched pixels.
    GLint bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    return bits >= 8;
}

void COsmApi::DrawRunsFineFirst(int runs, const std::function<void(int)> &drawRun)
{
    // The same picture as drawing the runs in order, each over the ones before it, with every
    // pixel textured once: the last run goes first and ranks its pixels 1, the one before it
    // 2, and so on; a run only draws where the stencil holds its own rank or nothing (255).
    glClearStencil(0xFF);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    for (int run = runs - 1, rank = 1; run >= 0; --run, ++rank) {
        // GL_LEQUAL passes when the rank is not above the stored value. Rank 2 passes on 255 and
        // on its own 2 but fails on 1. Equality is needed so that patches within one run can still
        // hide each other by depth.
        glStencilFunc(GL_LEQUAL, rank, 0xFF);
        drawRun(run);
    }
    // Puts the stencil settings back to the OpenGL defaults for whatever is drawn next.
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    glClearStencil(0);
    glDisable(GL_STENCIL_TEST);
}

void COsmApi::DrawBackground()
{
    glEnable(GL_CULL_FACE);
    // Built on the first draw, when a GL context is current, and kept afterwards.
    if (!mCaps[0]) {
        const float colours[4][4] = {{1, 1, 1, 1}, {0.78f, 0.78f, 0.78f, 1},
            {0.051f, 0.169f, 0.263f, 1}, {0.2784f, 0.5608f, 0.7137f, 1}};
        for (int i = 0; i < 4; ++i) {
            auto cap = std::make_unique<CGL_EllipsoidSegment>();
            cap->SetGeometry(64, 25, 64, 25, colours[i]);
            cap->mLonFirst = 0;
            cap->mLonLast = 64;
            // With 64 latitude steps a row spans 2.8125 degrees, so two rows reach from the pole
            // to 84.375 degrees and slightly overlap the Mercator tiles, which end near 85.05.
            cap->mLatFirst = i < 2 ? 0 : 62;
            cap->mLatLast = i < 2 ? 2 : 64;
            cap->Init(i < 2 ? "south cap" : "north cap");
            mCaps[i] = std::move(cap);
        }
    }
    glDisable(GL_TEXTURE_2D);
    // Unlit, the north cap takes its colour from glColor and not from its material, so one object
    // serves both modes.
    glDisable(GL_LIGHTING);
    if (mMode == 1)
        glColor4f(0.2784f, 0.5608f, 0.7137f, 1);
    else
        glColor4f(0.051f, 0.169f, 0.263f, 1);
    mCaps[CAP_NORTH_SEA]->Draw();
    if (mMode == 1) {
        const float black[4] = {0, 0, 0, 1}, grey[4] = {0.78f, 0.78f, 0.78f, 1};
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 30);
        glEnable(GL_LIGHTING);
        glMaterialfv(GL_FRONT, GL_DIFFUSE, grey);
        glColor4fv(grey);
        mCaps[CAP_SOUTH_GREY]->Draw();
    } else {
        glEnable(GL_LIGHTING);
        glColor4fv(kWhite);
        mCaps[CAP_SOUTH_LIGHT]->Draw();
    }
}

// Draws the patches with a given texture and adds the patch number to the colour. The sum is exact
// only if the texture has no blue and full alpha.
void COsmApi::DrawPickPass(unsigned int texture)
{
    // The colour code must reach the buffer unchanged, whatever the frame left switched on.
    glPushAttrib(GL_ENABLE_BIT);
    for (const GLenum cap : {GL_ALPHA_TEST, GL_FOG, GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_CULL_FACE,
             GL_CLIP_PLANE0, GL_CLIP_PLANE1})
        glDisable(cap);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_COLOR_SUM);
    glDisable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    SetTileProjection(OsmClipNear(), OsmClipFar());
    // The patch number plus 16 travels in blue (low byte) and alpha (high byte), so every
    // patch of the pool is told apart.
    auto drawCoded = [texture](SOsmPatch &p, int number) {
        // Patch 300 gives code 316, so blue is 60 and alpha is 1. Two bytes hold codes up to
        // 65535, which limits numbers to 65519.
        const int code = kPickFirst + number;
        glSecondaryColor3ub(0, 0, GLubyte(code & 0xFF));
        glColor4ub(255, 255, 255, GLubyte(code >> 8));
        p.DrawWithTexture(texture);
    };
    // PatchOfPick makes the same choice between base set and pool, so the level must not change
    // between drawing and decoding.
    if (mCurrentLevel == 3) {
        if (mBasePatches)
            for (int i = 0; i < kBasePatches; ++i)
                if (mBasePatches[i].mShown)
                    drawCoded(mBasePatches[i], i);
    } else {
        // Coarser patches are left out, so a pixel without a patch at the pick level reads as
        // background.
        for (int i = 0; i < kPatches; ++i)
            if (mPatches[i].mShown && mPatches[i].mTile.mZoom == mPickLevel)
                drawCoded(mPatches[i], i);
    }
    // The pushed attributes cover only the enable switches; both colours must be reset by hand.
    glSecondaryColor3ub(0, 0, 0);
    glDisable(GL_COLOR_SUM);
    glColor4fv(kWhite);
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    RestoreTileProjection();
    glPopAttrib();
}

// Draws the coded patches into an off-screen buffer and reads one pixel back. OpenGL counts y from
// the bottom edge, so a window position counted from the top must be flipped by the caller.
bool COsmApi::PickPixel(unsigned int texture, int x, int y, unsigned char rgba[4])
{
    const int w = int(GlobalWindowWidth()), h = int(GlobalWindowHeight());
    // The buffer follows the window; a smaller one would miss picks outside it.
    if (!mPickBuffer || mPickBuffer->mWidth != w || mPickBuffer->mHeight != h) {
        if (mPickBuffer)
            mPickBuffer->Release();
        mPickBuffer = std::make_unique<CGL_FrameBuffer>();
        mPickBuffer->CreateWithDepth(w, h);
    }
    mPickBuffer->Bind(true);
    // All channels must be zero, alpha included, because zero is what PatchOfPick takes for no
    // patch.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawPickPass(texture);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Saves the coded picture once on request. It must happen while the buffer is still bound, and
    // clearing the path keeps the next pick from saving again.
    if (!mCalibrationPath.empty()) {
        CSaveScreenGL().SaveScreenPng(mCalibrationPath.c_str(), unsigned(w), unsigned(h));
        mCalibrationPath.clear();
    }
    mPickBuffer->Bind(false);
    glReadBuffer(GL_BACK);
    return true;
}

const SOsmPatch *COsmApi::PatchOfPick(const unsigned char rgba[4]) const
{
    // Reverses the coding: alpha 1 and blue 60 give 316, less 16 is patch 300. An empty pixel
    // gives -16 and thus null.
    const int number = (rgba[3] << 8 | rgba[2]) - kPickFirst;
    if (number < 0)
        return nullptr;
    if (mCurrentLevel == 3)
        return mBasePatches && number < kBasePatches ? &mBasePatches[number] : nullptr;
    return number < kPatches ? &mPatches[number] : nullptr;
}

bool COsmApi::GetElevation(const SOsmTile &tile, double fx, double fy, short *out) const
{
    *out = 0;
    // Level 3 and below has no profiles, and hidden relief counts as flat; out stays 0 in both
    // cases.
    if (tile.mZoom <= 3 || mProfileFactor <= 0)
        return false;
    const bool found = COsmProfileCache::Instance().GetProfileHeight(tile, fx, fy, out);
    // True only if a height was found and the relief has a scale other than 0. The scale is not
    // applied to out here.
    return mProfileScale * mProfileFactor * (found ? 1 : 0) != 0;
}
