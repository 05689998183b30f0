// Alpha thumbnail container ".ialpha": a picture with alpha as a JPEG colour part and a PNG
// alpha part. Little-endian layout:
//   0  "IALP"
//   4  int32 width, 8 int32 height, 12 int32 bits per pixel (32)
//   16 int32 JPEG length, 20 int32 PNG length, 24 and 28 int32 0
//   32 the colour part, a complete JPEG (R, G, B, quality 80)
//   32 + JPEG length: the alpha part, a complete 8-bit grey PNG
// Both parts have the container's width and height. Reading and writing keep no state, so
// any thread may call them.
#pragma once

class TSVK_CDataRect;

class TSVK_CGraflibAlpha
{
public:
    // Reads a container into image (whose block must be empty): 32-bit R, G, B, A pixels,
    // the block the caller's. False, with nothing allocated, for a file that does not open, a
    // magic other than "IALP", bits other than 32, a part that does not decode or whose size
    // differs from the header, or offsets outside the file.
    static bool Read(TSVK_CDataRect &image, const char *path);
    // Writes a 32-bit image as a container, replacing the file in one step. A record of other
    // depth gives the 16-byte header alone (which the reader refuses) and false; an empty
    // image or a part that does not encode leaves the file as it was and gives false.
    static bool Write(const TSVK_CDataRect &image, const char *path);
};
