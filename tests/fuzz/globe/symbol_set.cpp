// Symbol set files (TEXTURE, ICONSCALE, STARTID and symbol lines); a TEXTURE line may name the
// input itself, which is then read as the sheet picture.
#include "engine/CG3D_SymbolTable.h"
#include "globe_images.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::lowerGlobePictureCap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CG3D_SymbolTable table;
    table.ReadSymbolSet(fuzz::inputFile(data, size, ".txt").c_str());
    for (int type = 0; type < 8; ++type)
        table.CountSymbols(type);
    return 0;
}
