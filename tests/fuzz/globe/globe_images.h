// Shared body of the globe's picture harnesses: read the input as a file with the picture
// cap lowered, touch every decoded byte, free the pixels.
#pragma once

#include "FuzzSupport.h"
#include "util/CGraflib.h"

namespace fuzz {

inline void lowerGlobePictureCap()
{
    CGraflib::SetMaxPictureSide(kPictureSide);
}

inline void readGlobePicture(CGraflib &image, const uint8_t *data, size_t size, const char *suffix)
{
    const std::string path = inputFile(data, size, suffix);
    if (image.Read(path.c_str()) && image.mData)
        touch(image.mData, image.LineBytes() * size_t(image.mHeight));
    image.FreePixels();
}

} // namespace fuzz
