// Records of the pipe "zedorepipe" as one connection delivers them, and their load commands.
#include "FuzzSupport.h"
#include "app/C3DZedorePipe.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    QBuffer connection(&bytes);
    connection.open(QIODevice::ReadOnly);
    SPipeRecord record;
    if (ReadPipeRecord(connection, &record, 0)) {
        SAtlasKarte map;
        ParsePipeCommand(record.mPayload.constData(), record.mPayload.size(), &map);
    }
    return 0;
}
