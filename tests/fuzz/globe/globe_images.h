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

// Touches every byte of a decoded picture (rows of mBits per pixel, byte-padded) and frees it.
inline void releasePicture(CDataRect &image)
{
    if (image.mData && image.mWidth > 0 && image.mHeight > 0 && image.mBits > 0)
        touch(image.mData, (size_t(image.mWidth) * image.mBits + 7) / 8 * image.mHeight);
    image.FreePixels();
}

inline void readGlobePicture(CGraflib &image, const uint8_t *data, size_t size, const char *suffix)
{
    const std::string path = inputFile(data, size, suffix);
    if (image.Read(path.c_str()) && image.mData)
        touch(image.mData, image.LineBytes() * size_t(image.mHeight));
    image.FreePixels();
}

// The same picture read from memory by a reader that has ReadMemory.
template <typename Reader> void readGlobePictureFromMemory(const uint8_t *data, size_t size)
{
    Reader image;
    if (image.ReadMemory(data, size) && image.mData)
        touch(image.mData, image.LineBytes() * size_t(image.mHeight));
    image.FreePixels();
}

} // namespace fuzz
