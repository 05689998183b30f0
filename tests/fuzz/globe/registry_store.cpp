// The INI file that stands in for the registry: keys in brackets, values as
// name "=" type ":" hex bytes, names percent-encoded. Read through the program's queries.
#include "FuzzSupport.h"
#include "util/CRegistry2.h"

#include <QString>

namespace {

const char kKey[] = "SOFTWARE\\Pixmont Gmbh\\Sphaerix 4";

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::coreApplication();
    RegistryStore::SetFolder(QString::fromStdString(fuzz::inputFolder()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The store reads "registry.ini" in its folder.
    fuzz::inputFile(data, size, "");
    const std::string file = fuzz::inputFolder() + "/input";
    std::rename(file.c_str(), RegistryStore::FilePath().toLocal8Bit().constData());

    CRegistry2 registry;
    DWORD number = 0;
    registry.GetKeyValueDword(HKEY_LOCAL_MACHINE, kKey, "InstallWhiteboard", &number);
    if (const uint8_t *value = registry.GetKeyValue(HKEY_CURRENT_USER, kKey, "Pfad"))
        fuzz::touch(value, registry.Size() < 256 ? registry.Size() : 256);
    uint8_t small[3];
    if (registry.GetKeyValueBinary(HKEY_LOCAL_MACHINE, kKey, "Daten", small, sizeof small))
        fuzz::touch(small, registry.Size());
    // A write reads the whole file and writes it back.
    registry.SetKeyValueDword(HKEY_LOCAL_MACHINE, kKey, "InstallWhiteboard", 1);
    return 0;
}
