// The globe's own XML reader, from memory, with element searches over the whole tree.
#include "FuzzSupport.h"
#include "util/CXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    CXml xml;
    xml.Read(reinterpret_cast<const char *>(data), int(size));
    std::vector<CXmlElement *> found;
    std::vector<int> depths;
    xml.FindElements(nullptr, "karte", &found, &depths, -1);
    xml.FindElements(nullptr, "a", &found, &depths, 4);
    return 0;
}
