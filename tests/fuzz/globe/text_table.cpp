// Text tables (".tabsv": id TAB text per language).
#include "FuzzSupport.h"
#include "util/TextTable.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (LoadTextTable(fuzz::inputFile(data, size, ".tabsv").c_str())) {
        // Ids 0 and 0xFFFFFFFF try both ends of the 32-bit range, whatever ids the file holds.
        for (unsigned id : {0u, 1u, 2u, 100u, 1000u, 0xFFFFFFFFu}) {
            // An id without text may give null, which strlen must not get.
            if (const char *text = GetText(id))
                fuzz::touch(text, std::strlen(text));
        }
    }
    return 0;
}
