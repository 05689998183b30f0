// Legend archives ("L_<id>.vxmaps"): the legend's text record and its pictures. The legend's
// name comes from the archive's first "L_<name>.txt" record.
#include "FuzzSupport.h"
#include "catalogue/Container.h"
#include "catalogue/LegendeReader.h"

#include <QStringList>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::guiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::inputPath(data, size, ".vxmaps");
    QString name = QStringLiteral("x");
    {
        Container archive;
        if (!archive.open(path))
            return 0;
        for (const QString &record : archive.names()) {
            if (record.startsWith(QLatin1String("L_")) && record.endsWith(QLatin1String(".txt"))) {
                name = record.mid(2, record.size() - 6);
                break;
            }
        }
    }
    LegendeReader reader;
    reader.load(path, name);
    return 0;
}
