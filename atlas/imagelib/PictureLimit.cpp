#include "imagelib/PictureLimit.h"

#include <atomic>

namespace {
std::atomic<int> gMaxSide {PictureLimit::kDefaultMaxSide};
}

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

} // namespace PictureLimit
