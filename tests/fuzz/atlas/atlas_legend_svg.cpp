// Legends drawn as SVG: their group texts and the clean-up of the texts.
#include "FuzzSupport.h"
#include "catalogue/legendeSVGXmlParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    legendeSVGXmlParser parser;
    parser.read(fuzz::inputPath(data, size, ".svg"));
    cleanLegendeText(QString::fromUtf8(reinterpret_cast<const char *>(data), int(size)));
    return 0;
}
