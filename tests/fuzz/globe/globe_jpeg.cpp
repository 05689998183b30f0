// The globe's JPEG reader on a file of the input and on the input in memory.
#include "globe_images.h"
#include "util/CGraflibJpeg.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::lowerGlobePictureCap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CGraflibJpeg image;
    fuzz::readGlobePicture(image, data, size, ".jpg");
    fuzz::readGlobePictureFromMemory<CGraflibJpeg>(data, size);
    return 0;
}
