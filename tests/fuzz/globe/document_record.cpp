// Document map records of the map cache ("VMAP" header, JPEG, TGA alpha mask, profile): the
// input is one cached record, read the way the engine builds a document map from it.
#include "globe_images.h"
#include "scenes/CGL_DocumentPatch.h"
#include "server/CFileCache.h"
#include "util/CDataRect.h"

#include <memory>

// Stores the input as a record in a new cache, reads its header back and, if that is valid, loads
// the parts whose size is above zero. Pictures are released at the end.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::lowerGlobePictureCap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A length of 0 makes both files empty, so nothing from the previous input remains in the
    // cache.
    const std::string index = fuzz::inputFile(data, 0, ".idx");
    const std::string dataFile = fuzz::inputFile(data, 0, ".dat");
    CFileCache cache;
    cache.Init(index.c_str());
    const int entry = cache.AddFile("document", data, int(size));
    if (entry < 0)
        return 0;
    const int headerSize = 76;
    std::unique_ptr<char[]> head(cache.ReadFileHead(entry, headerSize));
    const SCacheFileEntry *e = cache.GetEntry(entry);
    SDocumentMapHeader header;
    // The order matters: the null checks protect the reads of mSize and head, and the size check
    // ensures 76 bytes exist before Parse. FitsRecord comes before any offset is used.
    if (!head || !e || e->mSize < headerSize
        || !header.Parse(reinterpret_cast<const unsigned char *>(head.get()), headerSize)
        || !header.HasTag() || !header.FitsRecord(e->mSize))
        return 0;
    SFileRange range;
    cache.GetFileRange(entry, &range);
    CDataRect graphics, alpha, profile;
    // Part offsets count from the start of the record, so a record at 200 with a part at 76 is
    // read from 276.
    if (header.mJpegSize > 0)
        cache.GetJpegFileIndex(
            &graphics, range.mFilePosition + int(header.JpegOffset()), int(header.mJpegSize));
    if (header.mTgaSize > 0) {
        SFileRange part;
        part.mFilePosition = range.mFilePosition + int(header.TgaOffset());
        part.mFileSize = header.mTgaSize;
        cache.GetTgaFileIndex(&alpha, &part);
    }
    if (header.mProfileSize > 0) {
        SFileRange part;
        part.mFilePosition = range.mFilePosition + int(header.ProfileOffset());
        part.mFileSize = header.mProfileSize;
        cache.GetProfileFileIndex(&profile, &part);
    }
    // A part that was not loaded is still an empty rectangle, for which no bytes are touched.
    fuzz::releasePicture(graphics);
    fuzz::releasePicture(alpha);
    fuzz::releasePicture(profile);
    return 0;
}
