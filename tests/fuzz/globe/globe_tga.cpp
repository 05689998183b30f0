// The globe's TGA reader on a file of the input.
#include "globe_images.h"
#include "util/CGraflibTga.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::lowerGlobePictureCap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CGraflibTga image;
    fuzz::readGlobePicture(image, data, size, ".tga");
    return 0;
}
