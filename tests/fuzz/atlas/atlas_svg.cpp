// Small SVG shapes through the widget kit's reader.
#include "FuzzSupport.h"
#include "mainwindow/kit/SvgParser.h"

#include <QBuffer>

// The same bytes go in twice, as a document and as bare path data, so the path syntax is reached
// without valid markup around it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    SvgParser parser;
    if (parser.read(&buffer))
        parser.path().boundingRect();
    QPainterPath path;
    SvgParser::parsePathData(QString::fromLatin1(bytes), path);
    return 0;
}
