// The globe's TIFF reader on a file of the input.
#include "globe_images.h"
#include "util/CGraflibTiff.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::lowerGlobePictureCap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CGraflibTiff image;
    fuzz::readGlobePicture(image, data, size, ".tif");
    return 0;
}
