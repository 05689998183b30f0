// Document maps: map segments of an overlay and documents of the map cache as draped patches
// in four slots, rebuilt from the overlay package, cross-faded between neighbouring slots.
#include "engine/CG3D_Engine.h"

#include "gl/CGL_Patch.h"
#include "scenes/CGL_DocumentPatch.h"
#include "scenes/CGL_DocumentPatchList.h"
#include "server/CFilePackage.h"
#include "server/CMapSegment.h"
#include "server/CVeltmarMaps.h"
#include "server/LittleEndian.h"
#include "server/ServerMessage.h"
#include "util/CGraflibJpeg.h"
#include "util/CGraflibTga.h"
#include "util/FileUtil.h"
#include "util/MessageBoxes.h"
#include "util/TraceHooks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>

namespace {

const unsigned kTrace = 0x100;

void DebugGraf(const char *label, const CDataRect &image)
{
    if (!LogIsEnabled(kTrace))
        return;
    std::ostringstream s;
    s << label << " w=" << image.mWidth << " h=" << image.mHeight << " bits=" << image.mBits
      << " data=" << static_cast<const void *>(image.mData);
    LogStream(s);
}

} // namespace

void CG3D_Engine::OpenMapCache()
{
    const std::string index = mPaths.mVeltmarMapsDir + kPathSeparator + "mapcache.idx";
    // A fail-safe start throws the old cache away before it is opened; errors are ignored.
    if (GetEngineFlag(EG3D_FLAG_FAILSAFE)) {
        std::remove(index.c_str());
        std::remove(ChangeExtension(index, "dat").c_str());
    }
    mVeltmarMaps.InitCache(index.c_str());
}

// True means the data carried the tag and was taken in, not that a patch was made, since the
// draping result is not passed on. The stored flag turns false only when the package could not
// take the segment; rejected data leaves it true.
bool CG3D_Engine::ParseMapSegment(const char *data, int size, const std::string &name, bool *stored)
{
    if (stored)
        *stored = true;
    if (!data || size < 4 || std::memcmp(data, "MSEG", 4) != 0)
        return false;
    const int offset = mMapPackage.Add(name.c_str(), data, size);
    if (offset >= 0) {
        CreateMapSegment(mMapPackage.GetDataPath(), offset);
        return true;
    }
    // A full disk: the segment is draped from the bytes in hand and kept for the session, so
    // it is neither lost at the next rebuild nor asked for again.
    if (stored)
        *stored = false;
    // Keyed by name, so a later segment of the same name replaces these bytes. TestMapSegment
    // finds them here when the package has no entry.
    std::string &kept = mUnstoredSegments[name];
    kept.assign(data, size_t(size));
    CreateMapSegmentBytes(kept);
    return true;
}

bool CG3D_Engine::CreateMapSegment(const std::string &dataFile, int offset)
{
    return drapeMapSegment(
        [&](CMapSegment &header, CDataRect *graphics, CGraflibTga *alpha, CDataRect *profile) {
            return header.ReadMapSegment(dataFile.c_str(), offset, graphics, alpha, profile);
        });
}

bool CG3D_Engine::CreateMapSegmentBytes(const std::string &bytes)
{
    return drapeMapSegment(
        [&](CMapSegment &header, CDataRect *graphics, CGraflibTga *alpha, CDataRect *profile) {
            return header.ReadMapSegmentBytes(
                bytes.data(), int(bytes.size()), graphics, alpha, profile);
        });
}

// Common path for segments from the package file and from memory: the reader fills the header and
// three images, and only if it succeeds does a new patch go into the slot mDocumentSlot points at.
bool CG3D_Engine::drapeMapSegment(const SegmentReader &read)
{
    CMapSegment header;
    CGraflibJpeg graphics;
    CGraflibTga alpha;
    CGraflibTga profile;
    bool made = false;
    if (read(header, &graphics, &alpha, &profile)) {
        DebugGraf("Graf", graphics);
        DebugGraf("Alpha", alpha);
        DebugGraf("Prof", profile);
        SGeoReference geo;
        geo.mNorth = header.mNorth;
        geo.mSouth = header.mSouth;
        geo.mEast = header.mEast;
        geo.mWest = header.mWest;
        geo.mMinAlt = header.mMinAlt;
        geo.mMaxAlt = header.mMaxAlt;
        geo.mRotation = header.mRotation;
        auto *patch = new CGL_DocumentPatch;
        // The patch is handed to the slot's list as a bare pointer and is not deleted here;
        // clearing the slot is how the patches are dropped.
        mDocumentMaps[mDocumentSlot].Add(patch);
        patch->InitWithAlpha(geo, graphics, &alpha, &profile,
            GetEngineFlag(EG3D_FLAG_PROFILESHOW) ? mProfileScale : 0.0f);
        made = true;
    }
    // Runs after a failed read too, since the reader may have filled some images before it gave
    // up. The patch must not depend on these pixels once InitWithAlpha has returned.
    graphics.FreePixels();
    alpha.FreePixels();
    profile.FreePixels();
    return made;
}

// Does more than test: it drapes the named segment into the current slot, looking in the package
// first and then among the segments kept in memory. False means neither source gave a patch.
bool CG3D_Engine::TestMapSegment(const std::string &name)
{
    SFilePackageEntry entry;
    entry.mName = name;
    bool made = false;
    if (mMapPackage.Get(&entry)) {
        made = CreateMapSegment(mMapPackage.GetDataPath(), int(entry.mOffset));
    } else {
        const auto kept = mUnstoredSegments.find(name);
        made = kept != mUnstoredSegments.end() && CreateMapSegmentBytes(kept->second);
    }
    if (!made)
        return false;
    SetEngineFlag(EG3D_FLAG_REDRAW, true);
    return true;
}

int CG3D_Engine::RebuildDocumentMaps()
{
    const int current = mDocumentSlot;
    for (int slot = 0; slot <= mMaxVeltmarMap; ++slot)
        mDocumentMaps[slot].Clear();
    for (int slot = 0; slot <= mMaxVeltmarMap; ++slot) {
        // TestMapSegment drapes into the current slot, so the member is moved along with the loop
        // and put back afterwards. The name lists are only read, which lets the rebuild be
        // repeated.
        mDocumentSlot = slot;
        for (const std::string &name : mSegmentNames[slot])
            TestMapSegment(name);
    }
    mDocumentSlot = current;
    return mDocumentSlot;
}

int CG3D_Engine::ResetDocumentMap(int slot)
{
    // Slots outside the four lists would index past them.
    if (slot < 0 || slot >= kDocumentSlots)
        return mDocumentSlot;
    mDocumentSlot = slot;
    mDocumentMaps[slot].Clear();
    // The highest slot only grows here. Going straight from 0 to slot 2 makes DrawDocumentMaps
    // blend over slots 0 to 2, with slot 1 taking part even if it is empty.
    if (mMaxVeltmarMap < slot)
        mMaxVeltmarMap = slot;
    return slot;
}

void CG3D_Engine::SelectFirstDocumentMap()
{
    mDocumentSlot = 0;
}

void CG3D_Engine::ResetAllDocumentMaps()
{
    // Must run before mMaxVeltmarMap is reset, as that value says how many slots to clear. Segment
    // names and bytes kept in memory stay.
    for (int slot = 0; slot <= mMaxVeltmarMap; ++slot)
        mDocumentMaps[slot].Clear();
    mMaxVeltmarMap = 0;
    mDocumentSlot = 0;
}

// The blend between two slots is their fade weight; their alpha stays the opacity the user
// set, so that both take effect.
void CG3D_Engine::DrawDocumentBlend(int slot, float t)
{
    // Past the last limit the phase gives a little over 1; a weight outside 0 .. 1 means nothing.
    t = std::min(1.0f, std::max(0.0f, t));
    // The two weights add up to 1: with t at 0.25 the slot gets 0.75 and its neighbour 0.25. The
    // slot after the given one must exist, so 2 is the highest that may be passed.
    mDocumentMaps[slot].SetFade(1.0f - t);
    mDocumentMaps[slot].DrawAll();
    mDocumentMaps[slot + 1].SetFade(t);
    mDocumentMaps[slot + 1].DrawAll();
}

void CG3D_Engine::SetDocMapOpacity(float value)
{
    // Sets all slots alike, so the opacity read from the current slot does not jump when another
    // slot is selected.
    for (CGL_DocumentPatchList &list : mDocumentMaps)
        list.SetAlpha(value);
}

float CG3D_Engine::GetDocMapOpacity() const
{
    return mDocumentMaps[mDocumentSlot].GetAlpha();
}

void CG3D_Engine::DrawDocumentMaps()
{
    SetPatchWireOverlay(false);
    // The phase runs over all slots in use, and each pair of neighbours gets an equal share of it.
    // With three slots 0.75 lies halfway between slots 1 and 2; with four slots 0.5 gives (0.5 -
    // 0.33) * 3 = 0.51 between the same two.
    const float p = mDocumentPhase;
    switch (mMaxVeltmarMap) {
    case 0:
        // A single slot has no partner, so its weight is set back to full in case an earlier blend
        // left it lower.
        mDocumentMaps[0].SetFade(1.0f);
        mDocumentMaps[0].DrawAll();
        break;
    case 1: DrawDocumentBlend(0, p); break;
    case 2:
        if (p < 0.5f)
            DrawDocumentBlend(0, 2 * p);
        else
            DrawDocumentBlend(1, (p - 0.5f) * 2);
        break;
    case 3:
        // The limits are 0.33 and 0.66, so the blend jumps a little at them.
        if (p < 0.33f)
            DrawDocumentBlend(0, 3 * p);
        else if (p < 0.66f)
            DrawDocumentBlend(1, (p - 0.33f) * 3);
        else
            DrawDocumentBlend(2, (p - 0.66f) * 3);
        break;
    default: break;
    }
    SetPatchWireOverlay(false);
}

int CG3D_Engine::MapcacheSaveMessage(const std::string &name, const char *message, int size)
{
    // Ident and type must be there before the type can be read.
    if (!message || size < kServerMessageHead)
        return -1;
    // The type is a little-endian number at byte 4, after the ident. Only the bytes behind the
    // message head go into the cache.
    const int type = GetLE32s(reinterpret_cast<const unsigned char *>(message) + 4);
    if (type != EMSG_MAP_CACHE_FILE) {
        std::ostringstream s;
        s << "Datei " << name << " kann nicht empfangen werden Msg=" << type;
        ShowMessageBoxStream(s);
        return -1;
    }
    return mVeltmarMaps.mMapCache.AddFile(
        name.c_str(), message + kServerMessageHead, size - kServerMessageHead);
}

void CG3D_Engine::CreateDocumentPatch(int index)
{
    CFileCache &cache = mVeltmarMaps.mMapCache;
    const int headerSize = DocumentHeaderSize();
    // Only the head is read at first, so a record with a wrong tag or sizes is turned away before
    // any image is decoded.
    std::unique_ptr<char[]> head(cache.ReadFileHead(index, headerSize));
    const SCacheFileEntry *entry = cache.GetEntry(index);
    if (!head || !entry || entry->mSize < headerSize)
        return;
    SDocumentMapHeader header;
    if (!header.Parse(reinterpret_cast<const unsigned char *>(head.get()), headerSize)
        || !header.HasTag())
        return;
    // Sizes from the record are trusted only when every part ends inside it.
    if (!header.FitsRecord(entry->mSize))
        return;

    SFileRange range;
    cache.GetFileRange(index, &range);
    // Offsets in the header count from the start of the record, while the readers want positions
    // in the cache file: a record at 5000 with its JPEG at offset 200 is read from 5200.
    const int base = range.mFilePosition;
    CDataRect graphics, alpha, profile;
    // A size of 0 means the part is absent; its image then stays empty and is passed on like that.
    if (header.mJpegSize > 0)
        cache.GetJpegFileIndex(&graphics, base + int(header.JpegOffset()), int(header.mJpegSize));
    if (header.mTgaSize > 0) {
        SFileRange part;
        part.mFilePosition = base + int(header.TgaOffset());
        part.mFileSize = header.mTgaSize;
        cache.GetTgaFileIndex(&alpha, &part);
    }
    if (header.mProfileSize > 0) {
        SFileRange part;
        part.mFilePosition = base + int(header.ProfileOffset());
        part.mFileSize = header.mProfileSize;
        // A profile that cannot be read does not cost the whole document: it is emptied here, and
        // the patch is then built with a null profile.
        if (!cache.GetProfileFileIndex(&profile, &part)) {
            LogText("***** mVeltmarMaps.mMapCache.GetProfileFileIndex FAILED", kTrace);
            profile.FreePixels();
            profile = CDataRect();
        }
    }

    auto *patch = new CGL_DocumentPatch;
    mDocumentMaps[mDocumentSlot].Add(patch);
    patch->Init(header, graphics, alpha, profile.mData ? &profile : nullptr, mProfileScale);
    graphics.FreePixels();
    alpha.FreePixels();
    profile.FreePixels();
}

// The index found here is the one that GetCachedMapFile and CreateDocumentPatch take, as all three
// work on the same cache.
int CG3D_Engine::FindCachedMapFile(const std::string &name) const
{
    return mVeltmarMaps.mMapCache.FindFile(name.c_str());
}

char *CG3D_Engine::GetCachedMapFile(int index, int *size) const
{
    return mVeltmarMaps.mMapCache.GetFile(index, size);
}
