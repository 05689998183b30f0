// Map segment files (".g3vizi"): header, JPEG picture, TGA alpha mask and elevation profile.
#include "globe_images.h"
#include "server/CMapSegment.h"
#include "util/CGraflibTga.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::lowerGlobePictureCap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = fuzz::inputFile(data, size, ".g3vizi");
    // From the file, as a stored segment is read, and from the bytes, as one that could not be
    // stored is.
    for (int fromBytes = 0; fromBytes < 2; ++fromBytes) {
        CMapSegment segment;
        CDataRect graphics, profile;
        CGraflibTga alpha;
        if (fromBytes)
            segment.ReadMapSegmentBytes(
                reinterpret_cast<const char *>(data), int(size), &graphics, &alpha, &profile);
        else
            segment.ReadMapSegment(path.c_str(), 0, &graphics, &alpha, &profile);
        for (CDataRect *image : {&graphics, static_cast<CDataRect *>(&alpha), &profile}) {
            if (image->mData && image->mWidth > 0 && image->mHeight > 0 && image->mBits > 0)
                fuzz::touch(
                    image->mData, (size_t(image->mWidth) * image->mBits + 7) / 8 * image->mHeight);
            image->FreePixels();
        }
    }
    return 0;
}
