// Relief files through the terrain view's segment reader, and a usable profile on through the
// mesh builder (no GL needed for that part).
#include "FuzzSupport.h"
#include "imagelib/PictureLimit.h"
#include "terrain3d/engine/CGL_HeightMap.h"
#include "terrain3d/engine/CMapSegment.h"

// A segment that reads has its texture and profile bytes touched, and a usable profile of moderate
// size goes on to a mesh.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    PictureLimit::setMaxSide(fuzz::kPictureSide);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = fuzz::inputFile(data, size, ".g3vizi");
    CMapSegment segment;
    if (segment.ReadMapSegment(path)) {
        fuzz::touch(segment.mTexture.data, segment.mTexture.ByteCount());
        fuzz::touch(segment.mProfile.data, segment.mProfile.ByteCount());
        // The product is formed in 64 bits so large sides can't overflow it: 1024 x 256 is just
        // allowed, 1024 x 257 is not.
        if (segment.HasUsableProfile()
            && int64_t(segment.mProfile.width) * segment.mProfile.height <= 512 * 512) {
            LatLongBox box;
            box.north = segment.mNorth;
            box.south = segment.mSouth;
            box.east = segment.mEast;
            box.west = segment.mWest;
            CGL_HeightMap mesh;
            mesh.SetLongLati(box);
            // Keeps the smoothing value within 0 to 3: -5 gives 0, 6 gives 2.
            mesh.BuildMesh(segment.mProfile, segment.mNSmooth < 0 ? 0 : segment.mNSmooth % 4);
        }
    }
    // Both images are freed on every path, including a failed read.
    CMapSegment::FreeImage(segment.mTexture);
    CMapSegment::FreeImage(segment.mProfile);
    return 0;
}
