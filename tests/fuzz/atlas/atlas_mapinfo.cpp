// Map information files ("K_<key>.ini") through each of their readers.
#include "FuzzSupport.h"
#include "catalogue/MapInfoFile.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::inputPath(data, size, ".ini");
    readSvgSize(path);
    readScale(path, 1.5f);
    readScale(path, 0.0f);
    readVersionLine(path);
    QStringList lines;
    readMapInfoLines(path, lines);
    return 0;
}
