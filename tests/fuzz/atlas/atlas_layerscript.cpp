// Layer scripts through their reader; files they name are looked for in the input folder.
#include "FuzzSupport.h"
#include "imagelib/LayerCompositor.h"
#include "imagelib/LayerScriptReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = fuzz::inputFile(data, size, ".txt");
    LayerScriptReader reader;
    int count = 0;
    LayerDefinition *table = reader.ReadLayerScript(path, &count);
    FreeLayerTable(table, count);
    return 0;
}
