#include "imagelib/PictureLimit.h"

#include <atomic>

namespace {
std::atomic<int> gMaxSide {PictureLimit::kDefaultMaxSide};
// Two-bit codes for a 258-byte match: deflate's best case.
constexpr uint64_t kDeflateMaxRatio = 1032;
} // namespace

namespace PictureLimit {

void setMaxSide(int pixels)
{
    gMaxSide = pixels > 0 ? pixels : kDefaultMaxSide;
}

int maxSide()
{
    return gMaxSide;
}

bool allows(int64_t width, int64_t height)
{
    const int64_t limit = gMaxSide;
    return width >= 1 && height >= 1 && width <= limit && height <= limit;
}

bool jpegDataSuffices(uint64_t blocks, uint64_t bytes)
{
    return blocks <= bytes * 8;
}

bool pngDataSuffices(uint64_t rawBytes, uint64_t bytes)
{
    return rawBytes <= bytes * kDeflateMaxRatio;
}

uint64_t pngRawBytes(uint64_t width, uint64_t height, int pixelBits)
{
    // Every row carries a filter byte (an interlaced picture has at least as many pass rows).
    return width * height * uint64_t(pixelBits > 0 ? pixelBits : 1) / 8 + height;
}

} // namespace PictureLimit
