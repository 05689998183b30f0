// The edition's map symbols: the signature file "zricon.xml" and its picture container
// "zricon.fc". An input is a 32-bit little-endian length, that many bytes of signature file,
// then the container.
#include "FuzzSupport.h"
#include "catalogue/WirtschaftManager.h"

#include <QFile>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::guiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Bytes bytes(data, size);
    const size_t xmlSize = std::min<size_t>(bytes.take<uint32_t>(), size > 4 ? size - 4 : 0);
    const uint8_t *xml = size > 4 ? data + 4 : data;
    const QString xmlPath = fuzz::inputPath(xml, xmlSize, ".xml");
    const QString containerPath = xmlPath + QStringLiteral(".fc");
    QFile container(containerPath);
    if (!container.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    const size_t rest = size > 4 + xmlSize ? size - 4 - xmlSize : 0;
    container.write(reinterpret_cast<const char *>(xml + xmlSize), qint64(rest));
    container.close();
    WirtschaftManager manager;
    manager.loadSignatures(xmlPath, containerPath);
    return 0;
}
