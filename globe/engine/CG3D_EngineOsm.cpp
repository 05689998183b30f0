// The engine's side of the tile layer: which tiles a view needs, received and cached tiles
// on their way to patches, and the per-frame tile pass with picking.
#include <GL/glew.h>

#include "engine/CG3D_Engine.h"

#include "engine/COsmApi.h"
#include "server/OsmTiles.h"
#include "util/CGraflibJpeg.h"
#include "util/CGraflibPng.h"
#include "util/GlobeUnits.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <tuple>

namespace {

// Bytes of a file range; false when the file cannot be opened. Fewer bytes (or none) when
// the file ends before the range does.
bool readRange(const std::string &path, long long offset, int size, std::string &bytes)
{
    bytes.clear();
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    if (size > 0 && offset >= 0 && fseeko(f, off_t(offset), SEEK_SET) == 0) {
        bytes.resize(size_t(size));
        bytes.resize(std::fread(&bytes[0], 1, size_t(size), f));
    }
    std::fclose(f);
    return true;
}

// A height profile: 16 x 16 little-endian 16-bit samples, missing bytes zero.
void profileFromBytes(const unsigned char *bytes, size_t count, CDataRect &out)
{
    out.mWidth = 16;
    out.mHeight = 16;
    out.mBits = 16;
    out.mData = new unsigned char[512]();
    count = std::min<size_t>(count, 512);
    for (size_t i = 0; i + 1 < count; i += 2) {
        const short v = short(uint16_t(bytes[i] | bytes[i + 1] << 8));
        std::memcpy(out.mData + i, &v, 2);
    }
}

// The tile's picture from its bytes in memory; false when they do not decode.
bool decodeTileBytes(const unsigned char *bytes, size_t count, bool png, CDataRect &out)
{
    std::unique_ptr<CGraflib> image;
    bool read = false;
    if (png) {
        auto *p = new CGraflibPng;
        image.reset(p);
        read = p->ReadMemory(bytes, count);
    } else {
        auto *j = new CGraflibJpeg;
        image.reset(j);
        read = j->ReadMemory(bytes, count);
    }
    if (!read || !image->mData)
        return false;
    out = *image;
    image->mData = nullptr;
    image->mPalette = nullptr;
    return true;
}

bool isBaseKind(int kind)
{
    return kind == ETILE_AERIAL || kind == ETILE_RELIEF;
}

} // namespace

void CG3D_Engine::CollectOsmTiles(
    int server, int zoom, double lon, double lat, std::deque<SOsmTile> &requests, bool busy)
{
    ClearOsmCacheDeque();
    if (zoom <= 3 || !mOsmApi)
        return;
    // A start at a restored zoom asks for tiles before its first tile pass opened the cache.
    mOsmApi->InitCache(mPaths.mOsmCacheDir, false);
    std::vector<SOsmTile> candidates;
    mOsmApi->GetVisibleTiles(server, zoom, lon, lat, mTilt, candidates, busy);
    // A position whose picture was dropped cannot show: its other layers are neither asked for
    // nor placed again at every pass, which kept the idle view drawing.
    std::set<std::tuple<int, int, int>> blind;
    for (const SOsmTile &t : candidates) {
        const SOsmSessionTile *answer
            = isBaseKind(t.mKind) ? mOsmApi->SessionTiles().Find(t) : nullptr;
        if (answer && answer->mDropped && mOsmApi->FindCachedTile(t, nullptr) < 0)
            blind.insert(std::make_tuple(t.mZoom, t.mY, t.mX));
    }
    std::set<std::tuple<int, int, int, int>> seen;
    std::set<int> asking, probing;
    COsmSessionTiles &session = mOsmApi->SessionTiles();
    // A dropped tile asked again; without a sound reply of its kind since, one per kind probes.
    auto askAgain = [&](const SOsmTile &t) {
        return session.MayAskAgain(t) && (!session.IsProbe(t) || probing.insert(t.mKind).second);
    };
    for (const SOsmTile &t : candidates) {
        if (!seen.insert(std::make_tuple(t.mKind, t.mZoom, t.mY, t.mX)).second)
            continue;
        if (!isBaseKind(t.mKind) && blind.count(std::make_tuple(t.mZoom, t.mY, t.mX)))
            continue;
        int size = 0;
        const int64_t offset = mOsmApi->FindCachedTile(t, &size);
        if (offset >= 0) {
            mOsmCacheDeque->push_back({t, offset, size, false});
        } else if (const SOsmSessionTile *answer = session.Find(t);
                   answer && !(answer->mDropped && askAgain(t))) {
            // Answered in this session without a cached copy: not asked for again. A base
            // that did not come leaves its place to the coarser picture.
            if (!answer->mDropped || !isBaseKind(t.mKind))
                mOsmCacheDeque->push_back({t, 0, 0, true});
        } else if (!session.Pausing(t.mKind)
            || (session.MayAsk(t.mKind) && asking.insert(t.mKind).second)) {
            // After a failure one tile asks for its kind.
            requests.push_back(t);
        }
    }
}

void CG3D_Engine::OsmTileFailed(const SOsmTile &tile)
{
    if (mOsmApi)
        mOsmApi->SessionTiles().Failed(tile.mKind);
}

bool CG3D_Engine::OsmTilesPausing(int kind) const
{
    return mOsmApi && mOsmApi->SessionTiles().Pausing(kind);
}

bool CG3D_Engine::OsmTileMayGo(const SOsmTile &tile)
{
    if (!mOsmApi)
        return true;
    COsmSessionTiles &session = mOsmApi->SessionTiles();
    if (!session.MayAsk(tile.mKind))
        return false;
    // A dropped tile queued beside its kind's probe waits for the probe's reply.
    const SOsmSessionTile *answer = session.Find(tile);
    if (answer && answer->mDropped && !session.MayAskAgain(tile))
        return false;
    session.Asked(tile.mKind);
    session.Asking(tile);
    return true;
}

bool CG3D_Engine::TakeOsmProbeReply()
{
    return mOsmApi && mOsmApi->SessionTiles().TakeProbeReply();
}

bool CG3D_Engine::SetOsmTile(const char *data, int size, const SOsmTile &tile, int contentType)
{
    if (!mOsmApi)
        return true;
    COsmSessionTiles &session = mOsmApi->SessionTiles();
    if (tile.mZoom > mOsmApi->mCurrentLevel) {
        session.Answered(tile.mKind);
        return true;
    }
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    const size_t count = size_t(size > 0 ? size : 0);
    // A tile that came twice keeps its first answer: that one is read from the cache.
    int stored = 0;
    const int64_t kept = mOsmApi->FindCachedTile(tile, &stored);
    if (kept >= 0) {
        session.Answered(tile.mKind);
        SetOsmTileFile(mOsmApi->Cache().DataPath(), kept, stored, tile);
        return true;
    }
    // Bytes that are no tile of their kind are not kept; the server would send the same again.
    const bool usable = !(contentType == ECONTENT_JPEG && !IsJfifHeader(bytes, count))
        && !(tile.mKind == ETILE_PROFILE && count > 0 && count < 512);
    if (!usable || (count > 0 && PlaceOsmTileBytes(bytes, count, tile) != EOSMPLACE_DONE)) {
        // A server that sends only spoiled pictures rests as one that fails. A page where the
        // grid should be is how some servers answer for good: taken as answered.
        if (tile.mKind == ETILE_PROFILE) {
            session.Answered(tile.mKind);
            session.Drop(tile);
        } else {
            session.Spoiled(tile);
        }
        if (!isBaseKind(tile.mKind))
            mOsmApi->SetTexture(nullptr, tile);
        return true;
    }
    session.Answered(tile.mKind);
    session.Sound(tile);
    if (count == 0)
        mOsmApi->SetTexture(nullptr, tile);
    // The received bytes are stored as they came; on a full disk they stay in memory.
    if (mOsmApi->AddToCache(tile, data, size) >= 0)
        return true;
    session.Keep(tile, data, size);
    return false;
}

void CG3D_Engine::SetOsmTileFile(
    const std::string &path, long long offset, int size, const SOsmTile &tile)
{
    if (!mOsmApi)
        return;
    if (size > 0)
        SetOsmTileFileNotEmpty(path, offset, size, tile);
    else
        mOsmApi->SetTexture(nullptr, tile);
}

void CG3D_Engine::SetOsmTileFileNotEmpty(
    const std::string &path, long long offset, int size, const SOsmTile &tile)
{
    // One read of the cached bytes; a profile is 512 bytes whatever the record says.
    std::string bytes;
    if (!readRange(path, offset, tile.mKind == ETILE_PROFILE ? 512 : size, bytes)
        && tile.mKind == ETILE_PROFILE)
        return;
    if (PlaceOsmTileBytes(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), tile)
        == EOSMPLACE_UNREADABLE)
        mOsmApi->MarkCacheSegmentInvalid(tile);
}

void CG3D_Engine::SetSessionOsmTile(const SOsmTile &tile)
{
    const SOsmSessionTile *answer = mOsmApi->SessionTiles().Find(tile);
    if (!answer)
        return;
    if (answer->mDropped || answer->mBytes.empty()) {
        if (!answer->mDropped || !isBaseKind(tile.mKind))
            mOsmApi->SetTexture(nullptr, tile);
        return;
    }
    PlaceOsmTileBytes(reinterpret_cast<const unsigned char *>(answer->mBytes.data()),
        answer->mBytes.size(), tile);
}

CG3D_Engine::EOsmPlacement CG3D_Engine::PlaceOsmTileBytes(
    const unsigned char *bytes, size_t count, const SOsmTile &tile)
{
    CDataRect image;
    bool decoded = false;
    switch (tile.mKind) {
    case ETILE_AERIAL:
    case ETILE_RELIEF:
        if (count > 0 && !IsJfifHeader(bytes, std::min<size_t>(count, 12)))
            return EOSMPLACE_SKIPPED;
        decoded = decodeTileBytes(bytes, count, false, image);
        break;
    case ETILE_PROFILE:
        profileFromBytes(bytes, count, image);
        decoded = true;
        break;
    case ETILE_ROADS:
    case ETILE_RAILWAYS:
    case ETILE_BORDERS:
    case ETILE_LOCALBORDERS: decoded = decodeTileBytes(bytes, count, true, image); break;
    default: return EOSMPLACE_SKIPPED;
    }
    if (!decoded) {
        image.FreePixels();
        return EOSMPLACE_UNREADABLE;
    }
    if (!image.mData)
        return EOSMPLACE_SKIPPED;
    if (image.mBits == 16) {
        if (image.mWidth != 16 || image.mHeight != 16) {
            image.FreePixels();
            image.mWidth = image.mHeight = 16;
            image.mData = new unsigned char[512]();
        }
    } else if (image.mBits != 24 && image.mBits != 32) {
        image.FreePixels();
        return EOSMPLACE_SKIPPED;
    }
    mOsmApi->SetTexture(&image, tile);
    image.FreePixels();
    SetEngineFlag(EG3D_FLAG_REDRAW, true);
    return EOSMPLACE_DONE;
}

void CG3D_Engine::SetCachedOsmTiles()
{
    if (!mOsmApi || mOsmCacheDeque->empty())
        return;
    const std::string path = mOsmApi->Cache().DataPath();
    auto place = [&](const SOsmCachedTile &entry) {
        if (entry.mSession)
            SetSessionOsmTile(entry.mTile);
        else
            SetOsmTileFile(path, entry.mOffset, entry.mSize, entry.mTile);
    };
    const SOsmCachedTile first = mOsmCacheDeque->front();
    mOsmCacheDeque->pop_front();
    place(first);
    while (!mOsmCacheDeque->empty()) {
        const SOsmCachedTile next = mOsmCacheDeque->front();
        if (next.mTile.mZoom != first.mTile.mZoom || next.mTile.mX != first.mTile.mX
            || next.mTile.mY != first.mTile.mY)
            break;
        mOsmCacheDeque->pop_front();
        place(next);
    }
}

std::string CG3D_Engine::OsmCacheDataPath() const
{
    return mOsmApi ? mOsmApi->Cache().DataPath() : std::string();
}

void CG3D_Engine::ClearOsmCacheDeque()
{
    mOsmCacheDeque->clear();
}

size_t CG3D_Engine::OsmCacheDequeSize() const
{
    return mOsmCacheDeque->size();
}

bool CG3D_Engine::SetEmptyOsmTile(const SOsmTile &tile)
{
    if (!mOsmApi)
        return true;
    mOsmApi->SessionTiles().Answered(tile.mKind);
    mOsmApi->SessionTiles().Sound(tile);
    mOsmApi->SetTexture(nullptr, tile);
    SetEngineFlag(EG3D_FLAG_REDRAW, true);
    if (mOsmApi->AddToCache(tile, nullptr, 0) >= 0)
        return true;
    mOsmApi->SessionTiles().Keep(tile, nullptr, 0);
    return false;
}

void CG3D_Engine::SetOsmServer(int server)
{
    ClearOsmCacheDeque();
    SetBaseTileKind(server);
}

void CG3D_Engine::SetOsmTransparency(int value)
{
    if (mOsmApi)
        mOsmApi->mTransparency = value;
    SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

int CG3D_Engine::GetOsmMode() const
{
    return mOsmApi ? mOsmApi->mMode : 0;
}

void CG3D_Engine::SetOsmLevel(int level)
{
    if (mOsmApi)
        mOsmApi->mCurrentLevel = level;
}

bool CG3D_Engine::HasOsmOverlays() const
{
    return mOsmApi
        && (mOsmApi->mOverlayLayers
            & (EOSMLAYER_STREETS | EOSMLAYER_RAILWAYS | EOSMLAYER_BORDERS
                | EOSMLAYER_LOCALBORDERS));
}

void CG3D_Engine::ToggleOsmOutlines()
{
    if (mOsmApi)
        mOsmApi->mOutlines = !mOsmApi->mOutlines;
}

void CG3D_Engine::ResetOsmPatches()
{
    if (mOsmApi)
        mOsmApi->ResetPatches();
}

void CG3D_Engine::ReleaseOsmSlots()
{
    if (mOsmApi)
        mOsmApi->ReleaseAllSlots();
}

void CG3D_Engine::DrawOsm()
{
    if (!GetEngineFlag(EG3D_FLAG_STREETMAP) || !mOsmApi)
        return;
    if (mHeightKm > 2000 || mTilt > 10) {
        if (GetEngineFlag(EG3D_FLAG_STARS))
            DrawStarField();
        if (GetEngineFlag(EG3D_FLAG_HALO))
            DrawHalo();
    }
    mOsmApi->LoadBaseTiles();
    mOsmApi->InitCache(mPaths.mOsmCacheDir, false);
    SetCachedOsmTiles();
    mOsmApi->SetProfileVisible(GetEngineFlag(EG3D_FLAG_PROFILESHOW));
    mOsmApi->Draw(mTilt);
}

void CG3D_Engine::RequestOsmCalibration()
{
    // The temporary folder stands in for "c:\temp", which Linux does not have.
    if (mOsmApi)
        mOsmApi->mCalibrationPath = mPaths.mTemp + "/tpx_savescreen_kalib.png";
}

bool CG3D_Engine::PickOsmPosition(
    int x, int y, SOsmTile *tile, double *lon, double *lat, short *height)
{
    *height = 0;
    unsigned char rgba[4] = {0, 0, 0, 0};
    const SOsmPatch *patch = nullptr;
    if (mOsmApi) {
        mOsmApi->mPickLevel = OsmCurrentLevel();
        mOsmApi->PickPixel(mColorCodeTexture.mHandle, x, y, rgba);
        patch = mOsmApi->PatchOfPick(rgba);
    }
    if (!patch) {
        tile->mX = tile->mY = -1;
        tile->mZoom = 0;
        *lon = *lat = -1.0;
        return false;
    }
    *tile = patch->mTile;
    const double fx = rgba[1] / 255.0, fy = rgba[0] / 255.0;
    TileToLonLat(patch->mTile.mZoom, patch->mTile.mX + fx, patch->mTile.mY + fy, lon, lat);
    *lon *= kDegreesPerRadian;
    *lat *= kDegreesPerRadian;
    mOsmApi->GetElevation(patch->mTile, fx, fy, height);
    return true;
}
