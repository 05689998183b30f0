// JPEG files through the atlas reader, whole and as the header query.
#include "FuzzSupport.h"
#include "imagelib/CGraflibJpeg.h"
#include "imagelib/PictureLimit.h"

// Each input becomes a .jpg file that is read twice by path, first decoded in full and then asked
// only for its size and component count.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    PictureLimit::setMaxSide(fuzz::kPictureSide);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = fuzz::inputFile(data, size, ".jpg");
    {
        CGraflibJpeg jpeg;
        if (jpeg.Read(path.c_str()))
            fuzz::touch(jpeg.data, jpeg.ByteCount());
        // Reached after a failed Read too, so whatever it had allocated is released.
        delete[] jpeg.data;
        delete[] jpeg.palette;
    }
    CGraphicsJpeg coder;
    int16_t width = 0, height = 0;
    int components = 0;
    coder.ReadJpegInfo(path.c_str(), &width, &height, &components);
    return 0;
}
