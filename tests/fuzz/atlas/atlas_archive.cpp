// Archives: directory, names and every record's bytes.
#include "FuzzSupport.h"
#include "catalogue/Container.h"

#include <QStringList>

// Writes the input to a file, opens that as an archive and reads its contents by two routes, by
// listed name and by directory entry.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Container archive;
    if (!archive.open(fuzz::inputPath(data, size, ".vxmaps")))
        return 0;
    const QStringList names = archive.names();
    for (int i = 0; i < names.size() && i < 64; ++i) {
        QByteArray bytes;
        if (archive.readBytes(names[i], bytes))
            fuzz::touch(bytes.constData(), size_t(bytes.size()));
    }
    for (const ContainerEntry &entry : archive.entries()) {
        int recordSize = 0;
        // Given a null buffer, readRecord hands back a block that the caller must release with
        // delete[].
        char *record = archive.readRecord(entry.name.constData(), nullptr, &recordSize);
        if (record)
            fuzz::touch(record, size_t(recordSize));
        delete[] record;
        char small[64];
        // Passes the capacity in, so a 100-byte record meets a 64-byte buffer.
        recordSize = int(sizeof small);
        archive.readRecord(entry.name.constData(), small, &recordSize);
    }
    return 0;
}
