// The administrator's client configuration ("index.dat").
#include "FuzzSupport.h"
#include "core/ClientConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The path is set on the class, so this must precede load(); the getters run only after it
    // succeeds.
    ClientConfig::setFilePath(fuzz::inputPath(data, size, ".dat"));
    ClientConfig config;
    if (config.load()) {
        config.clientMode();
        config.materialPath();
    }
    return 0;
}
