// The pixel record every image of the library travels in.
#include "imagelib/ImagelibBuild.h"

#if (IMAGELIB_RARO3Z && !defined(IMAGELIB_CDATARECT_R3Z))                                          \
    || (!IMAGELIB_RARO3Z && !defined(IMAGELIB_CDATARECT_PLAIN))
#if IMAGELIB_RARO3Z
#define IMAGELIB_CDATARECT_R3Z
#else
#define IMAGELIB_CDATARECT_PLAIN
#endif

#include <cstdint>
#include <string>

IMAGELIB_NS_BEGIN

// Rows top to bottom without padding; 24 bits R,G,B, 32 bits R,G,B,A. The block belongs to
// whoever asked for the image and is freed with delete[].
class CDataRect
{
public:
    unsigned char *data = nullptr;
    unsigned char *palette = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 0;
#if !IMAGELIB_RARO3Z
    // A stored single-colour tile that changes nothing when blended.
    bool empty = false;
#endif

    // Byte count of the block the record describes; 0 for a negative size.
    size_t ByteCount() const;

    void MirrorVertical();
    bool IsUniform() const;
    void SwapRedBlue();
    // A 24-bit image and an 8-bit alpha of its size become one 32-bit image.
    bool InterleaveAlpha(const CDataRect &alpha);
#if !IMAGELIB_RARO3Z
    void Dump() const;
    void To24Bit();
    unsigned char *To32Bit(bool keepOld);
#else
    void SwapWords();
    void MirrorHorizontal();
    bool IsSingleColour() const;
    std::string ToString() const;
    void ResizeCanvas(int newWidth, int newHeight, bool centreX, bool centreY);
    void ResizeCanvasCentred(
        int newWidth, int newHeight, int *outWidth = nullptr, int *outHeight = nullptr);
    void PadToMultiple(
        int tileWidth, int tileHeight, int *addedColumns = nullptr, int *addedRows = nullptr);
    void ToGrey();
    bool GreyTo32Bit();
    CDataRect &GreyToColourAlpha(unsigned char r, unsigned char g, unsigned char b);
    // Leaves the old block to the caller.
    bool GreyToColourAlphaKeep(unsigned char r, unsigned char g, unsigned char b);
    void HalfSize();
    // Copies rows of source into destination at (x, y); the caller keeps the rectangle inside.
    static void CopyRows(CDataRect &destination, const CDataRect &source, int x, int y, int columns,
        int rows, int bytesPerPixel);
#endif
};

IMAGELIB_NS_END

#endif
