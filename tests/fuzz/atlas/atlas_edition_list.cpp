// Edition lists ("produkte.xml") through their reader; the kept copy goes to the input folder.
#include "FuzzSupport.h"
#include "products/ProduktParser.h"

namespace {
struct Reader : ProduktParser
{
    using ProduktParser::parseData;
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::coreApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Reader reader;
    reader.setListFile(QString::fromStdString(fuzz::inputFolder() + "/produkte.xml"));
    reader.parseData(QByteArray(reinterpret_cast<const char *>(data), int(size)), {}, false);
    return 0;
}
