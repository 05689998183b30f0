// Typed configuration files (name TAB STR|INT|DBL TAB value).
#include "FuzzSupport.h"
#include "util/CConfig.h"
#include "util/MessageBoxes.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Answering every box with 0 at once keeps a run from waiting for a click.
    SetMessageBoxHandler([](const SMessageBoxRequest &) { return 0; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CConfig config;
    config.ReadConfig(fuzz::inputFile(data, size, ".cfg").c_str());
    int number = 0;
    double real = 0;
    std::string text;
    // The getters run whatever ReadConfig made of the file, so number, real and text start out
    // zero or empty.
    config.GetInt("Sprache", &number);
    config.GetDouble("Zoom", &real);
    config.GetString("Ordner", &text);
    return 0;
}
