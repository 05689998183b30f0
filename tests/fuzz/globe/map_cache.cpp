// The map cache: an index of 264-byte records and its data file, both from the input; every
// entry is read whole, by its head, as a JPEG, as a TGA range and as an elevation profile.
#include "globe_images.h"
#include "globe_split.h"
#include "server/CFileCache.h"
#include "util/CDataRect.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::lowerGlobePictureCap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::SIndexAndData files = fuzz::writeIndexAndData(data, size);
    CFileCache cache;
    cache.Init(files.indexPath.c_str());
    const int count = cache.GetCount() < 16 ? cache.GetCount() : 16;
    for (int i = 0; i < count; ++i) {
        int length = 0;
        delete[] cache.GetFile(i, &length);
        delete[] cache.ReadFileHead(i, 76);
        SFileRange range;
        cache.GetFileRange(i, &range);
        CDataRect jpeg, tga, profile;
        cache.GetJpegFile(&jpeg, i);
        cache.GetTgaFileIndex(&tga, &range);
        cache.GetProfileFileIndex(&profile, &range);
        fuzz::releasePicture(jpeg);
        fuzz::releasePicture(tga);
        fuzz::releasePicture(profile);
    }
    cache.FindFile("mapcache");
    return 0;
}
