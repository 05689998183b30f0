// Segment packages: a text index (name TAB offset TAB size) and its data file from the input.
#include "globe_split.h"
#include "server/CFilePackage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::SIndexAndData files = fuzz::writeIndexAndData(data, size);
    CFilePackage package;
    package.Init(files.indexPath.c_str(), false);
    SFilePackageEntry entry;
    entry.mName = "seg";
    package.Get(&entry);
    return 0;
}
