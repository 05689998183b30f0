// The globe's PNG reader on a file of the input and on the input in memory.
#include "globe_images.h"
#include "util/CGraflibPng.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::lowerGlobePictureCap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CGraflibPng image;
    fuzz::readGlobePicture(image, data, size, ".png");
    fuzz::readGlobePictureFromMemory<CGraflibPng>(data, size);
    return 0;
}
