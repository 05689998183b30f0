// Alpha thumbnail containers (".ialpha") through the image-wheel reader: header, JPEG colour
// part and PNG alpha part, each of which may lie about the others.
#include "FuzzSupport.h"
#include "browser/imagewheel/TSVK_CDataRect.h"
#include "browser/imagewheel/TSVK_CGraflibAlpha.h"
#include "imagelib/PictureLimit.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    PictureLimit::setMaxSide(fuzz::kPictureSide);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = fuzz::inputFile(data, size, ".ialpha");
    TSVK_CDataRect image;
    if (TSVK_CGraflibAlpha::Read(image, path.c_str())) {
        if (image.bits != 32 || image.width <= 0 || image.height <= 0)
            std::abort();
        fuzz::touch(image.data, image.ByteCount());
        image.Free();
    } else if (image.data) {
        std::abort(); // a refused file leaves nothing allocated
    }
    return 0;
}
