// "cacheversions.txt" of the user cache folder.
#include "FuzzSupport.h"
#include "engine/CG3D_Engine.h"

// Parses the input as text in memory against the fixed numbers 7 and 3, both flags starting true.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    bool textures = true, maps = true;
    ReadCacheVersions(
        std::string(reinterpret_cast<const char *>(data), size), 7, 3, &textures, &maps);
    return 0;
}
