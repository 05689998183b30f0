// Replay files: a record count and 40-byte camera records.
#include "FuzzSupport.h"
#include "engine/CReplayTrack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CReplayTrack track;
    track.Load(fuzz::inputFile(data, size, ".rpl").c_str());
    return 0;
}
