// Hand-off files of the atlas program (44 bytes: magic, version, count, eight ints).
#include "FuzzSupport.h"
#include "engine/TpxFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    int payload[8] = {};
    ReadTpxFile(fuzz::inputFile(data, size, ".tpxfile").c_str(), payload);
    return 0;
}
