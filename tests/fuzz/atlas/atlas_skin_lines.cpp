// The layer list of a skin ("psdlayers.txt"), read line by line as UTF-8.
#include "FuzzSupport.h"

#include "mainwindow/skin/PsdFile.h"

#include <QStringList>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::coreApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QStringList lines;
    PsdFile::readLines(fuzz::inputPath(data, size, "-psdlayers.txt"), lines);
    for (const QString &line : qAsConst(lines))
        fuzz::touch(line.constData(), size_t(line.size()) * sizeof(QChar));
    return 0;
}
