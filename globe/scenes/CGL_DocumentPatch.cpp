/*
 * Reads and writes the 76-byte header of a document map and turns an image with its geographic
 * edges into a textured grid mesh that can be drawn on the globe. Each of the three initialisers
 * follows the same path: load the texture, store the edges, choose the grid, build the mesh, set
 * mValid. SetGrid has to run before the mesh is built, because StartGrid divides by the step
 * counts it leaves in mPsegS and mPsegT. The draw methods ask for both mValid and a mesh, since
 * DeleteData leaves mValid set.
 */
#include <GL/glew.h>

#include "scenes/CGL_DocumentPatch.h"

#include "server/LittleEndian.h"
#include "util/CDataRect.h"

#include <cmath>
#include <cstring>

namespace {

const int kDocumentHeaderSize = 76;
const double kGlobeRadius = 25.0;

// Borrows the profile's samples without copying them, so the profile has to live until the mesh is
// built.
SHeightGrid heightGrid(const CDataRect *profile)
{
    SHeightGrid grid;
    if (profile) {
        grid.mData = reinterpret_cast<const int16_t *>(profile->mData);
        grid.mWidth = profile->mWidth;
    }
    return grid;
}

} // namespace

int DocumentHeaderSize()
{
    return kDocumentHeaderSize;
}

// Checks the length only, and leaves the header untouched when it is too short. The content is
// judged by HasTag and FitsRecord, which belong before any use of the part offsets.
bool SDocumentMapHeader::Parse(const unsigned char *b, long long count)
{
    if (!b || count < kDocumentHeaderSize)
        return false;
    std::memcpy(mTag, b, 4);
    mHeaderSize = GetLE32s(b + 4);
    mGeo.mNorth = GetLEDouble(b + 8);
    mGeo.mSouth = GetLEDouble(b + 16);
    mGeo.mEast = GetLEDouble(b + 24);
    mGeo.mWest = GetLEDouble(b + 32);
    mGeo.mMinAlt = GetLEDouble(b + 40);
    mGeo.mMaxAlt = GetLEDouble(b + 48);
    mGeo.mRotation = GetLEDouble(b + 56);
    mJpegSize = GetLE32s(b + 64);
    mTgaSize = GetLE32s(b + 68);
    mProfileSize = GetLE32s(b + 72);
    return true;
}

// Uses the offsets of Parse, so both change together. mHeaderSize is written as stored: left at
// its default 0, the header would later fail FitsRecord.
void SDocumentMapHeader::Write(unsigned char b[76]) const
{
    std::memcpy(b, mTag, 4);
    PutLE32(b + 4, uint32_t(mHeaderSize));
    PutLEDouble(b + 8, mGeo.mNorth);
    PutLEDouble(b + 16, mGeo.mSouth);
    PutLEDouble(b + 24, mGeo.mEast);
    PutLEDouble(b + 32, mGeo.mWest);
    PutLEDouble(b + 40, mGeo.mMinAlt);
    PutLEDouble(b + 48, mGeo.mMaxAlt);
    PutLEDouble(b + 56, mGeo.mRotation);
    PutLE32(b + 64, uint32_t(mJpegSize));
    PutLE32(b + 68, uint32_t(mTgaSize));
    PutLE32(b + 72, uint32_t(mProfileSize));
}

// mTag holds four characters and no terminating zero, hence a comparison by length.
bool SDocumentMapHeader::HasTag() const
{
    return std::memcmp(mTag, "VMAP", 4) == 0;
}

// The offsets add up in long long, so three large 32-bit sizes cannot overflow. With parts of
// 1000, 200 and 50 bytes the profile starts at 1276 and ends at 1326: a record of 1326 bytes fits,
// one of 1325 does not.
bool SDocumentMapHeader::FitsRecord(long long recordSize) const
{
    if (mHeaderSize != kDocumentHeaderSize || mJpegSize < 0 || mTgaSize < 0 || mProfileSize < 0)
        return false;
    return ProfileOffset() + mProfileSize <= recordSize;
}

CGL_DocumentPatch::CGL_DocumentPatch() = default;

CGL_DocumentPatch::~CGL_DocumentPatch()
{
    mMesh.Release();
}

// Samples of another depth are refused because heightGrid reads them as int16_t.
const CDataRect *CGL_DocumentPatch::UsableProfile(const CDataRect *profile)
{
    // A profile of one sample across would give a grid of no steps and a division by zero.
    if (!profile || !profile->mData || profile->mBits != 16 || profile->mWidth < 2
        || profile->mHeight < 2)
        return nullptr;
    return profile;
}

// A profile overrides columns and rows, as each sample becomes a mesh point: 33 by 17 samples give
// 32 by 16 steps.
void CGL_DocumentPatch::SetGrid(const CDataRect *profile, int columns, int rows)
{
    mRadiusA = mRadiusB = kGlobeRadius;
    if (profile) {
        mPsegS = profile->mWidth - 1;
        mPsegT = profile->mHeight - 1;
    } else {
        mPsegS = columns;
        mPsegT = rows;
    }
}

void CGL_DocumentPatch::Init(const SDocumentMapHeader &header, CDataRect &colour, CDataRect &alpha,
    const CDataRect *profile, float profileScale)
{
    // The mask has to be merged before the upload, which reads the colour image alone.
    colour.InterleaveAlpha(alpha);
    DeleteTexture();
    LoadTextureData(&colour, nullptr);
    colour.FreePixels();
    alpha.FreePixels();
    mGeo = header.mGeo;
    profile = UsableProfile(profile);
    SetGrid(profile, 8, 8);
    CreateArray(profile, profileScale);
    mValid = true;
}

void CGL_DocumentPatch::InitWithAlpha(const SGeoReference &geo, CDataRect &colour, CDataRect *alpha,
    const CDataRect *profile, float profileScale)
{
    if (alpha)
        colour.InterleaveAlpha(*alpha);
    DeleteTexture();
    LoadTextureData(&colour, nullptr);
    colour.FreePixels();
    if (alpha)
        alpha->FreePixels();
    mGeo = geo;
    profile = UsableProfile(profile);
    SetGrid(profile, 32, 32);
    CreateArray(profile, profileScale);
    mValid = true;
}

void CGL_DocumentPatch::TileGrid(int tileLevel, int *columns, int *rows)
{
    if (tileLevel >= 0 && tileLevel <= 3) {
        *columns = 8, *rows = 16;
    } else if (tileLevel == 4) {
        *columns = 4, *rows = 16;
    } else if (tileLevel == 5 || (tileLevel >= 7 && tileLevel <= 9)) {
        *columns = 4, *rows = 8;
    } else if (tileLevel > 10) {
        *columns = 2, *rows = 2;
    } else {
        *columns = 32, *rows = 32; // 6, 10 and levels below 0
    }
}

// Unlike the other two initialisers, this one does not free the image's pixels itself.
void CGL_DocumentPatch::InitFromImage(const SGeoReference &geo, CDataRect &image,
    const CDataRect *profile, float profileScale, int tileLevel)
{
    const STextureParams params {GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, 12, 0};
    // A reused patch keeps its texture storage when the new picture fits it.
    if (!RefillTexture(&image)) {
        DeleteTexture();
        LoadTextureData(&image, &params);
    }
    mGeo = geo;
    profile = UsableProfile(profile);
    int columns = 0, rows = 0;
    TileGrid(tileLevel, &columns, &rows);
    SetGrid(profile, columns, rows);
    CreateArrayMercator(profile, profileScale);
    mValid = true;
}

void CGL_DocumentPatch::StartGrid()
{
    mLonStart = -mGeo.mEast;
    mPolarStart = M_PI / 2 - mGeo.mNorth;
    mLatStep = (mGeo.mSouth - mGeo.mNorth) / mPsegT;
    mLonStep = (mGeo.mEast - mGeo.mWest) / mPsegS;
    mMesh.Release();
    // The outline belongs to the mesh it was collected from; reused tile patches would
    // otherwise gather the corners of every earlier tile.
    mCornerPoints.clear();
}

// Can rebuild the mesh with another relief factor. The grid is not chosen again here, so a profile
// given later needs the size that SetGrid last used.
void CGL_DocumentPatch::CreateArray(const CDataRect *profile, float profileScale)
{
    mProfileScale = profileScale;
    StartGrid();
    const SHeightGrid grid = heightGrid(profile);
    CreateMesh(mMesh, mLonStart, mPolarStart, mLonStep, mLatStep, mGeo.mRotation,
        profile ? &grid : nullptr, profileScale, false);
}

void CGL_DocumentPatch::CreateArrayMercator(const CDataRect *profile, float profileScale)
{
    mProfileScale = profileScale;
    StartGrid();
    const SHeightGrid grid = heightGrid(profile);
    CreateMercatorMesh(mMesh, mLonStart, mPolarStart, mLonStep, mLatStep, mGeo.mRotation,
        profile ? &grid : nullptr, profileScale);
}

void CGL_DocumentPatch::DeleteData()
{
    mMesh.Release();
    DeleteTexture();
}

// Leaves texturing enabled and the texture bound; the patch list switches texturing off after its
// last patch.
void CGL_DocumentPatch::Draw()
{
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_TEXTURE_2D);
    Bind();
    if (mValid && HasMesh())
        DrawStrips(mMesh, 0);
}

// Draws the same mesh with a foreign texture. GL_TEXTURE_2D is not enabled here, so that is up to
// the caller.
void CGL_DocumentPatch::DrawWithTexture(unsigned int texture)
{
    if (!mValid || !HasMesh())
        return;
    glDepthFunc(GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, texture);
    DrawStrips(mMesh, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Sets neither depth function nor texture; the caller's state applies.
void CGL_DocumentPatch::DrawGeometry()
{
    if (mValid && HasMesh())
        DrawStrips(mMesh, 2);
}
