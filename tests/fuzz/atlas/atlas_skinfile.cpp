// Skin files (layered documents) through our document reader.
#include "FuzzSupport.h"
#include "mainwindow/skin/PsdDocument.h"

// The input is parsed straight from memory. Layer pixels are touched only after an Ok result, at
// four bytes per element.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    PsdDocument document;
    if (document.loadFromData(QByteArray(reinterpret_cast<const char *>(data), int(size)))
        == PsdDocument::Ok) {
        for (const PsdLayer &layer : document.layers())
            fuzz::touch(layer.pixels.constData(), size_t(layer.pixels.size()) * 4);
    }
    return 0;
}
