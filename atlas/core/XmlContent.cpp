#include "core/XmlContent.h"

#include <QByteArray>
#include <QDomDocument>
#include <QIODevice>
#include <QString>
#include <QXmlStreamReader>

bool xmlNestingWithin(const QByteArray &data, int maxDepth, QString *errorMessage)
{
    QXmlStreamReader reader(data);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > maxDepth) {
                if (errorMessage)
                    *errorMessage = QStringLiteral("elements nested deeper than %1").arg(maxDepth);
                return false;
            }
            break;
        case QXmlStreamReader::EndElement: --depth; break;
        default: break;
        }
    }
    // Errors other than depth are left to the DOM parser, which reports them its own way.
    return true;
}

bool setXmlContent(QDomDocument &document, const QByteArray &data, bool namespaceProcessing,
    QString *errorMessage, int *errorLine, int *errorColumn)
{
    if (!xmlNestingWithin(data, kMaxXmlDepth, errorMessage)) {
        if (errorLine)
            *errorLine = 0;
        if (errorColumn)
            *errorColumn = 0;
        document.clear();
        return false;
    }
    return document.setContent(data, namespaceProcessing, errorMessage, errorLine, errorColumn);
}

bool setXmlContent(QDomDocument &document, QIODevice *device, bool namespaceProcessing,
    QString *errorMessage, int *errorLine, int *errorColumn)
{
    const QByteArray data = device ? device->readAll() : QByteArray();
    return setXmlContent(document, data, namespaceProcessing, errorMessage, errorLine, errorColumn);
}
