// TGA files through the atlas reader and the terrain engine's in-memory reader.
#include "FuzzSupport.h"
#include "imagelib/CGraflibTga.h"
#include "imagelib/PictureLimit.h"
#include "imagelib/RAro3Z.h"

// Caps the picture side once per run, then gives every input to two readers: the first opens it as
// a .tga file, the second takes the bytes from memory. Pixels are touched only after a successful
// read.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    PictureLimit::setMaxSide(fuzz::kPictureSide);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = fuzz::inputFile(data, size, ".tga");
    {
        CGraflibTga tga;
        if (tga.Read(path.c_str()))
            fuzz::touch(tga.data, tga.ByteCount());
        // Freed whether or not the read succeeded; deleting a null pointer does nothing.
        delete[] tga.data;
        delete[] tga.palette;
    }
    {
        RAro3Z::CGraflibTga tga;
        if (tga.ReadFromBuffer(data, size))
            fuzz::touch(tga.data, tga.ByteCount());
        delete[] tga.data;
        delete[] tga.palette;
    }
    return 0;
}
