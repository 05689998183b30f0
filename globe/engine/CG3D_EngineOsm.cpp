// The engine's side of the tile layer: which tiles a view needs, received and cached tiles
// on their way to patches, and the per-frame tile pass with picking.
#include <GL/glew.h>

#include "engine/CG3D_Engine.h"

#include "engine/COsmApi.h"
#include "server/OsmTiles.h"
#include "util/CGraflibJpeg.h"
#include "util/CGraflibPng.h"
#include "util/GlobeUnits.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <climits>
#include <cstdio>
#include <cstring>
#include <set>
#include <tuple>

namespace {

// Bytes of a file range; empty when the file cannot be read that far.
std::string readRange(const std::string &path, long long offset, int size)
{
    std::string bytes;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    if (fseeko(f, off_t(offset), SEEK_SET) == 0) {
        bytes.resize(size_t(size));
        bytes.resize(std::fread(&bytes[0], 1, size_t(size), f));
    }
    std::fclose(f);
    return bytes;
}

// Decodes beyond the image library's 32-bit file ranges: 24-bit RGB or 32-bit RGBA.
bool decodeFromMemory(const std::string &bytes, bool png, CDataRect &out)
{
    if (bytes.size() > size_t(INT_MAX))
        return false;
    QByteArray data = QByteArray::fromRawData(bytes.data(), int(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, png ? "PNG" : "JPEG");
    // The header's size is checked against the cap and the data before Qt allocates for it.
    const QSize size = reader.size();
    if (!CGraflib::SizeAcceptable(size.width(), size.height(), png ? 32 : 24)
        || !CGraflib::PictureFitsData(size.width(), size.height(), bytes.size(), png))
        return false;
    QImage image;
    if (!reader.read(&image))
        return false;
    const bool alpha = png && image.hasAlphaChannel();
    image = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int bpp = alpha ? 4 : 3;
    out.mWidth = image.width();
    out.mHeight = image.height();
    out.mBits = bpp * 8;
    out.mData = new unsigned char[size_t(out.mWidth) * size_t(out.mHeight) * size_t(bpp)];
    for (int y = 0; y < out.mHeight; ++y)
        std::memcpy(out.mData + size_t(y) * size_t(out.mWidth) * size_t(bpp),
            image.constScanLine(y), size_t(out.mWidth) * size_t(bpp));
    return true;
}

// The tile's picture from the data file; false when it does not decode.
bool decodeTile(const std::string &path, long long offset, int size, bool png, CDataRect &out)
{
    if (offset + size <= INT_MAX) {
        SFileRange range;
        range.mFilePosition = int(offset);
        range.mFileSize = size;
        std::unique_ptr<CGraflib> image;
        if (png)
            image = std::make_unique<CGraflibPng>();
        else
            image = std::make_unique<CGraflibJpeg>();
        if (!image->Read(path.c_str(), &range) || !image->mData)
            return false;
        out = *image;
        image->mData = nullptr;
        image->mPalette = nullptr;
        return true;
    }
    return decodeFromMemory(readRange(path, offset, size), png, out);
}

} // namespace

void CG3D_Engine::CollectOsmTiles(
    int server, int zoom, double lon, double lat, std::deque<SOsmTile> &requests, bool busy)
{
    ClearOsmCacheDeque();
    if (zoom <= 3 || !mOsmApi)
        return;
    std::vector<SOsmTile> candidates;
    mOsmApi->GetVisibleTiles(server, zoom, lon, lat, mTilt, candidates, busy);
    std::set<std::tuple<int, int, int, int>> seen;
    for (const SOsmTile &t : candidates) {
        if (!seen.insert(std::make_tuple(t.mKind, t.mZoom, t.mY, t.mX)).second)
            continue;
        int size = 0;
        const int64_t offset = mOsmApi->FindCachedTile(t, &size);
        if (offset < 0)
            requests.push_back(t);
        else
            mOsmCacheDeque->push_back({t, offset, size});
    }
}

void CG3D_Engine::SetOsmTile(const char *data, int size, const SOsmTile &tile, int contentType)
{
    if (!mOsmApi || tile.mZoom > mOsmApi->mCurrentLevel)
        return;
    if (contentType == ECONTENT_JPEG
        && !IsJfifHeader(
            reinterpret_cast<const unsigned char *>(data), size_t(size > 0 ? size : 0)))
        return;
    const int64_t offset = mOsmApi->AddToCache(tile, data, size);
    // The stored size: a tile that came twice keeps its first answer.
    int stored = 0;
    if (offset >= 0 && mOsmApi->FindCachedTile(tile, &stored) == offset)
        SetOsmTileFile(mOsmApi->Cache().DataPath(), offset, stored, tile);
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
    CDataRect image;
    bool decoded = false;
    switch (tile.mKind) {
    case ETILE_AERIAL:
    case ETILE_RELIEF: {
        const std::string head = readRange(path, offset, 12);
        if (!head.empty()
            && !IsJfifHeader(reinterpret_cast<const unsigned char *>(head.data()), head.size()))
            return;
        decoded = decodeTile(path, offset, size, false, image);
        break;
    }
    case ETILE_PROFILE: {
        const std::string bytes = readRange(path, offset, 512);
        FILE *f = std::fopen(path.c_str(), "rb");
        if (!f)
            return;
        std::fclose(f);
        image.mWidth = 16;
        image.mHeight = 16;
        image.mBits = 16;
        image.mData = new unsigned char[512]();
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const short v = short(uint16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
            std::memcpy(image.mData + i, &v, 2);
        }
        decoded = true;
        break;
    }
    case ETILE_ROADS:
    case ETILE_RAILWAYS:
    case ETILE_BORDERS:
    case ETILE_LOCALBORDERS: decoded = decodeTile(path, offset, size, true, image); break;
    default: return;
    }
    if (!decoded) {
        image.FreePixels();
        mOsmApi->MarkCacheSegmentInvalid(tile);
        return;
    }
    if (!image.mData)
        return;
    if (image.mBits == 16) {
        if (image.mWidth != 16 || image.mHeight != 16) {
            image.FreePixels();
            image.mWidth = image.mHeight = 16;
            image.mData = new unsigned char[512]();
        }
    } else if (image.mBits != 24 && image.mBits != 32) {
        image.FreePixels();
        return;
    }
    mOsmApi->SetTexture(&image, tile);
    image.FreePixels();
    SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CG3D_Engine::SetCachedOsmTiles()
{
    if (!mOsmApi || mOsmCacheDeque->empty())
        return;
    const std::string path = mOsmApi->Cache().DataPath();
    const SOsmCachedTile first = mOsmCacheDeque->front();
    mOsmCacheDeque->pop_front();
    SetOsmTileFile(path, first.mOffset, first.mSize, first.mTile);
    while (!mOsmCacheDeque->empty()) {
        const SOsmCachedTile next = mOsmCacheDeque->front();
        if (next.mTile.mZoom != first.mTile.mZoom || next.mTile.mX != first.mTile.mX
            || next.mTile.mY != first.mTile.mY)
            break;
        mOsmCacheDeque->pop_front();
        SetOsmTileFile(path, next.mOffset, next.mSize, next.mTile);
    }
}

void CG3D_Engine::ClearOsmCacheDeque()
{
    mOsmCacheDeque->clear();
}

size_t CG3D_Engine::OsmCacheDequeSize() const
{
    return mOsmCacheDeque->size();
}

void CG3D_Engine::SetEmptyOsmTile(const SOsmTile &tile)
{
    if (!mOsmApi)
        return;
    mOsmApi->SetTexture(nullptr, tile);
    mOsmApi->AddToCache(tile, nullptr, 0);
    SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CG3D_Engine::SetOsmServer(int server)
{
    ClearOsmCacheDeque();
    mOsmServer = server;
    SetEngineFlag(EG3D_FLAG_REDRAW, true);
    SetEngineFlag(EG3D_FLAG_TILEUPDATE, true);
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
