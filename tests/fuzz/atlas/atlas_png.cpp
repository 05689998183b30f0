// PNG files through the atlas reader, from the start and from an offset into the file.
#include "FuzzSupport.h"
#include "imagelib/CGraflibPng.h"
#include "imagelib/PictureLimit.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    PictureLimit::setMaxSide(fuzz::kPictureSide);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = fuzz::inputFile(data, size, ".png");
    {
        CGraflibPng png;
        if (png.Read(path.c_str()))
            fuzz::touch(png.data, png.ByteCount());
        delete[] png.data;
        delete[] png.palette;
    }
    unsigned char *block = nullptr;
    int32_t width = 0, height = 0, bits = 0;
    if (PngReadFile(path.c_str(), &block, &width, &height, &bits, 1, 512))
        fuzz::touch(block, size_t(width) * size_t(height) * size_t(bits / 8));
    delete[] block;
    return 0;
}
