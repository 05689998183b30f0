#include "core/XmlContent.h"

#include <QByteArray>
#include <QDomDocument>
#include <QIODevice>
#include <QString>
#include <QXmlStreamReader>

namespace {

struct Refusal
{
    QString message;
    int line = 0;
    int column = 0;
};

// One pass of the reader that then builds the DOM, over the same bytes with the same settings:
// it decodes the same characters and reports the same elements, so no count taken here can
// disagree with what the DOM parser reads (a declared encoding, entity text, a wide encoding).
// Refused: elements nested deeper than maxDepth, any entity declaration (entity text may hold
// markup that nests without a tag in the bytes; no format of ours declares one) and any error
// of the stream, where the DOM build would stop as well.
bool streamWithin(const QByteArray &data, bool namespaceProcessing, int maxDepth, Refusal *refusal)
{
    QXmlStreamReader reader(data);
    reader.setNamespaceProcessing(namespaceProcessing);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > maxDepth) {
                refusal->message = QStringLiteral("elements nested deeper than %1").arg(maxDepth);
                return false;
            }
            break;
        case QXmlStreamReader::EndElement: --depth; break;
        case QXmlStreamReader::DTD:
            if (!reader.entityDeclarations().isEmpty()
                || reader.text().contains(QLatin1String("<!ENTITY"))) {
                refusal->message = QStringLiteral("entity declarations are not read");
                refusal->line = int(reader.lineNumber());
                refusal->column = int(reader.columnNumber());
                return false;
            }
            break;
        default: break;
        }
    }
    if (reader.hasError()) {
        refusal->message = reader.errorString();
        refusal->line = int(reader.lineNumber());
        refusal->column = int(reader.columnNumber());
        return false;
    }
    return true;
}

} // namespace

bool xmlNestingWithin(const QByteArray &data, int maxDepth, QString *errorMessage)
{
    Refusal refusal;
    if (streamWithin(data, false, maxDepth, &refusal))
        return true;
    if (errorMessage)
        *errorMessage = refusal.message;
    return false;
}

bool setXmlContent(QDomDocument &document, const QByteArray &data, bool namespaceProcessing,
    QString *errorMessage, int *errorLine, int *errorColumn)
{
    // The check is a second stream pass: the guarded parse costs about 1.4 times the DOM parse.
    Refusal refusal;
    if (!streamWithin(data, namespaceProcessing, kMaxXmlDepth, &refusal)) {
        if (errorMessage)
            *errorMessage = refusal.message;
        if (errorLine)
            *errorLine = refusal.line;
        if (errorColumn)
            *errorColumn = refusal.column;
        document.clear();
        return false;
    }
    QXmlStreamReader reader(data);
    reader.setNamespaceProcessing(namespaceProcessing);
    return document.setContent(&reader, namespaceProcessing, errorMessage, errorLine, errorColumn);
}

bool setXmlContent(QDomDocument &document, QIODevice *device, bool namespaceProcessing,
    QString *errorMessage, int *errorLine, int *errorColumn)
{
    const QByteArray data = device ? device->readAll() : QByteArray();
    return setXmlContent(document, data, namespaceProcessing, errorMessage, errorLine, errorColumn);
}
