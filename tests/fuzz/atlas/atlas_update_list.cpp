// Update lists through their reader, against a small installed catalogue.
#include "FuzzSupport.h"
#include "products/UpdateParser.h"

namespace {
// The using-declaration lets the harness call parseData directly, passing it the raw input after
// fixed local versions and a fixed catalogue state have been set.
struct Reader : UpdateParser
{
    using UpdateParser::parseData;
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::coreApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    UpdateLists lists;
    lists.localVersions = {{"database", "0.0.3.0"}, {"theme#100001", "1.0"}};
    Reader reader;
    // The reader is given the address of lists, which is declared earlier and so outlives it.
    reader.setTargets(&lists);
    reader.setCatalogueState(
        {{"123456_001_01_01", "1.0"}, {"123456_002_01_01", "1.1"}}, {"123456_003_01_01"});
    reader.parseData(QByteArray(reinterpret_cast<const char *>(data), int(size)), {}, true);
    return 0;
}
