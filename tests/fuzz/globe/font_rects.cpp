// Font rectangle files of the font tableaux (both layouts).
#include "FuzzSupport.h"
#include "gl/CGL_FontTableau.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = fuzz::inputFile(data, size, ".rects");
    CGL_FontTableau font;
    font.InitTableauRects(path.c_str());
    CGL_FontTableau other;
    other.InitTableauRectsNeu(path.c_str());
    font.GetTextWidth("Sphaerix 0123");
    return 0;
}
