// Map file lists received from the server.
#include "FuzzSupport.h"
#include "server/CVeltmarMaps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CVeltmarMaps maps;
    maps.ParseFilelist(fuzz::inputFile(data, size, ".txt").c_str());
    return 0;
}
