// WebP files (our container, single-colour tiles included) through the atlas reader.
#include "FuzzSupport.h"
#include "imagelib/CGraflibWebp.h"
#include "imagelib/PictureLimit.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    PictureLimit::setMaxSide(fuzz::kPictureSide);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = fuzz::inputFile(data, size, ".webp");
    CGraflibWebp webp;
    if (webp.Read(path.c_str()))
        fuzz::touch(webp.data, webp.ByteCount());
    delete[] webp.data;
    delete[] webp.palette;
    return 0;
}
