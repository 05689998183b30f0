// Document patches: an image draped over a piece of the globe (a page of an atlas map, a map
// overlay segment or a street-map tile) as a texture on a grid mesh that follows the globe,
// optionally lifted by an elevation profile, placed by its north, south, east and west edges
// and a rotation (radians).
#pragma once

#include "gl/CGL_Patch.h"
#include "gl/CGL_Texture.h"

#include <cstdint>

class CDataRect;

// North, south, east, west, the two altitudes (carried along, not used here) and the rotation.
struct SGeoReference
{
    double mNorth = 0;
    double mSouth = 0;
    double mEast = 0;
    double mWest = 0;
    double mMinAlt = 0;
    double mMaxAlt = 0;
    double mRotation = 0;
};

// Header of a document map record of the map cache ("VMAP", 76 bytes, little-endian): the
// JPEG picture, the TGA alpha mask and the profile follow it in this order.
struct SDocumentMapHeader
{
    char mTag[4] = {0, 0, 0, 0};
    int32_t mHeaderSize = 0;
    SGeoReference mGeo;
    int32_t mJpegSize = 0;
    int32_t mTgaSize = 0;
    int32_t mProfileSize = 0;

    // False when fewer than 76 bytes are given.
    bool Parse(const unsigned char *bytes, long long count);
    void Write(unsigned char out[76]) const;
    bool HasTag() const;
    // Whether the sizes of the header can be trusted for a record of recordSize bytes: the
    // header size is 76, no part size is negative and the parts end inside the record.
    bool FitsRecord(long long recordSize) const;
    // Record offsets of the three parts.
    long long JpegOffset() const { return mHeaderSize; }
    long long TgaOffset() const { return JpegOffset() + mJpegSize; }
    long long ProfileOffset() const { return TgaOffset() + mTgaSize; }
};

// Bytes of the document map header that precede the images.
int DocumentHeaderSize();

class CGL_DocumentPatch : public CGL_Patch, public CGL_Texture
{
public:
    CGL_DocumentPatch();
    ~CGL_DocumentPatch();
    CGL_DocumentPatch(const CGL_DocumentPatch &) = delete;
    CGL_DocumentPatch &operator=(const CGL_DocumentPatch &) = delete;

    // Document maps. The alpha image is merged into the colour image when both have the same
    // size; both images' pixels are freed (their records emptied). Grid 8 x 8, or the profile's
    // width - 1 by height - 1.
    void Init(const SDocumentMapHeader &header, CDataRect &colour, CDataRect &alpha,
        const CDataRect *profile, float profileScale);
    // Map overlay segments: the same with an optional alpha image and a 32 x 32 grid.
    void InitWithAlpha(const SGeoReference &geo, CDataRect &colour, CDataRect *alpha,
        const CDataRect *profile, float profileScale);
    // Tiles: mip-mapped texture with the largest anisotropy, Mercator rows, grid by tile level.
    void InitFromImage(const SGeoReference &geo, CDataRect &image, const CDataRect *profile,
        float profileScale, int tileLevel);
    void CreateArray(const CDataRect *profile, float profileScale);
    void CreateArrayMercator(const CDataRect *profile, float profileScale);
    // Frees the mesh and the GL texture; the patch is initialised again before it is drawn.
    void DeleteData();

    void Draw();
    void DrawWithTexture(unsigned int texture);
    void DrawGeometry();

    // Grid of a tile without profile: columns and rows by tile level.
    static void TileGrid(int tileLevel, int *columns, int *rows);

    const SGeoReference &GetGeoReference() const { return mGeo; }
    bool IsValid() const { return mValid; }
    bool HasMesh() const { return mMesh.mVertices != nullptr; }
    // The relief factor the mesh was last built with.
    float GetProfileScale() const { return mProfileScale; }

private:
    // A profile with at least two samples each way, or null.
    static const CDataRect *UsableProfile(const CDataRect *profile);
    void SetGrid(const CDataRect *profile, int columns, int rows);
    void StartGrid();

    SGeoReference mGeo;
    bool mValid = false;
    CGL_PatchArrays mMesh;
    double mLonStart = 0;
    double mPolarStart = 0;
    double mLonStep = 0;
    double mLatStep = 0;
    float mProfileScale = 0;
};
