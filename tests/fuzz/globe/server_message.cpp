// The data server's binary messages: the head, the town records of types 8 and 13 and the
// country names of their codes.
#include "FuzzSupport.h"
#include "server/CountryNames.h"
#include "server/SOrt.h"
#include "server/ServerMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    const int n = int(size);
    ServerMessageType(bytes, n);
    IsJpegData(bytes, n);
    ForEachTownRecord(bytes, n, [](const SOrt &record, const char *name) {
        fuzz::touch(name, size_t(record.mNameLength));
        GetCountryName(record.mCountry);
    });
    return 0;
}
