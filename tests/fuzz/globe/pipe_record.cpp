// Records of the pipe "zedorepipe" as one connection delivers them, and their load commands.
#include "FuzzSupport.h"
#include "app/C3DZedorePipe.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    SPipeRecord record;
    if (ParsePipeRecord(bytes, &record) == EPIPEREAD_RECORD) {
        // The payload is exactly as long as the record says.
        if (record.mPayload.size() != std::max(record.mSize, 0))
            abort();
        SAtlasKarte map;
        ParsePipeCommand(record.mPayload.constData(), record.mPayload.size(), &map);
    }
    return 0;
}
