// Segment lists of a map overlay (FILE, DATE, REGION and FLYTO lines), from memory and file.
#include "FuzzSupport.h"
#include "engine/SegmentList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SSegmentList fromMemory, fromFile;
    ParseSegmentList(reinterpret_cast<const char *>(data), int(size), &fromMemory);
    ReadSegmentList(fuzz::inputFile(data, size, ".txt"), &fromFile);
    return 0;
}
