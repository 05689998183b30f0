// The largest picture any reader of the program decodes. Readers check a picture's size against
// it before allocating its pixels, so a small damaged file cannot ask for gigabytes. One limit
// for the whole program (also for the terrain engine's build of the image library).
#pragma once

#include <cstdint>
#include <cstdio>

class QIODevice;
class QImage;

namespace PictureLimit {

constexpr int kDefaultMaxSide = 16384;

// Width and height above this are refused; values below 1 restore the default.
void setMaxSide(int pixels);
int maxSide();
// True when a picture of this size may be decoded: both sides from 1 to maxSide().
bool allows(int64_t width, int64_t height);

// Whether compressed data of `bytes` can hold what its header claims, so that a few bytes
// cannot make a reader allocate and fill a huge picture. Huffman-coded JPEG spends at least
// one bit on every 8 x 8 block of every component.
bool jpegDataSuffices(uint64_t blocks, uint64_t bytes);
// Deflate expands at most 1032:1; `rawBytes` is the filtered image data the header implies.
bool pngDataSuffices(uint64_t rawBytes, uint64_t bytes);
// The smallest filtered data of a PNG of that size and bits per pixel, interlaced or not.
uint64_t pngRawBytes(uint64_t width, uint64_t height, int pixelBits);

// Places the open file at `offset` and returns the bytes from there to its end, the data a
// picture there must fit in; -1 when the file cannot be placed there.
int64_t seekAndMeasure(FILE *file, long offset);

// Reads a picture from outside bytes with Qt's readers (format null: decided from the content),
// refusing before any pixel is allocated one above the cap and a PNG or JPEG whose header claims
// more than the device's data can hold. False leaves `image` untouched.
bool readImage(QIODevice *device, QImage *image, const char *format = nullptr);
// readImage, also false for a JPEG whose decoder warned of damaged or missing data: Qt's reader
// decodes such a stream, its missing part grey. On the GUI thread only (it watches the log).
bool readWholeImage(QIODevice *device, QImage *image);

} // namespace PictureLimit
