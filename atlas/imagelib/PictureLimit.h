// The largest picture any reader of the program decodes. Readers check a picture's size against
// it before allocating its pixels, so a small damaged file cannot ask for gigabytes. One limit
// for the whole program (also for the terrain engine's build of the image library).
#pragma once

#include <cstdint>

namespace PictureLimit {

constexpr int kDefaultMaxSide = 16384;

// Width and height above this are refused; values below 1 restore the default.
void setMaxSide(int pixels);
int maxSide();
// True when a picture of this size may be decoded: both sides from 1 to maxSide().
bool allows(int64_t width, int64_t height);

} // namespace PictureLimit
