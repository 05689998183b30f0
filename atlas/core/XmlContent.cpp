#include "core/XmlContent.h"

#include <QByteArray>
#include <QDomDocument>
#include <QIODevice>
#include <QString>
#include <QXmlStreamReader>

#include <cstring>

namespace {

bool tooDeep(int depth, int maxDepth, QString *errorMessage)
{
    if (depth <= maxDepth)
        return false;
    if (errorMessage)
        *errorMessage = QStringLiteral("elements nested deeper than %1").arg(maxDepth);
    return true;
}

// Past the quoted value that begins at from (its first character is the quote).
const char *skipQuoted(const char *from, const char *end)
{
    const void *close = memchr(from + 1, *from, size_t(end - from - 1));
    return close ? static_cast<const char *>(close) + 1 : end;
}

const char *skipPast(const char *from, const char *end, const char *token)
{
    const QByteArray rest = QByteArray::fromRawData(from, int(end - from));
    const int at = rest.indexOf(token);
    return at < 0 ? end : from + at + qstrlen(token);
}

// Past a document type declaration whose name begins at from: its identifiers are quoted and
// its internal subset holds declarations whose quoted values may hold any markup.
const char *skipDoctype(const char *p, const char *end)
{
    while (p < end && *p != '>' && *p != '[') {
        if (*p == '"' || *p == '\'')
            p = skipQuoted(p, end);
        else
            ++p;
    }
    if (p < end && *p == '[') {
        ++p;
        while (p < end && *p != ']') {
            if (*p == '"' || *p == '\'')
                p = skipQuoted(p, end);
            else if (end - p >= 4 && memcmp(p, "<!--", 4) == 0)
                p = skipPast(p + 4, end, "-->");
            else if (end - p >= 2 && memcmp(p, "<?", 2) == 0)
                p = skipPast(p + 2, end, "?>");
            else
                ++p;
        }
    }
    return skipPast(p, end, ">");
}

// Nesting by the markup alone, whatever bytes lie between: the DOM parser also reads on through
// text a stream reader refuses (a wrong encoding), where deep nesting costs it quadratic time.
// Comments, processing instructions, character data and the document type declaration are
// passed whole, so the end tags they may hold do not count.
bool bytesNestingWithin(const QByteArray &data, int maxDepth, QString *errorMessage)
{
    const char *p = data.constData();
    const char *end = p + data.size();
    int depth = 0;
    while (p < end) {
        p = static_cast<const char *>(memchr(p, '<', size_t(end - p)));
        if (!p)
            break;
        ++p;
        if (p < end && *p == '/') {
            // More end tags than start tags make the document unreadable, never shallower.
            depth = qMax(0, depth - 1);
            p = skipPast(p, end, ">");
        } else if (end - p >= 3 && memcmp(p, "!--", 3) == 0) {
            p = skipPast(p + 3, end, "-->");
        } else if (end - p >= 8 && memcmp(p, "![CDATA[", 8) == 0) {
            p = skipPast(p + 8, end, "]]>");
        } else if (end - p >= 8 && memcmp(p, "!DOCTYPE", 8) == 0) {
            p = skipDoctype(p + 8, end);
        } else if (p < end && *p == '?') {
            p = skipPast(p + 1, end, "?>");
        } else if (p < end && *p == '!') {
            p = skipPast(p, end, ">");
        } else {
            // A start tag: find its end outside quoted attribute values.
            char quote = 0;
            while (p < end && (quote || *p != '>')) {
                if (quote && *p == quote)
                    quote = 0;
                else if (!quote && (*p == '"' || *p == '\''))
                    quote = *p;
                ++p;
            }
            if (p < end && p[-1] != '/' && tooDeep(++depth, maxDepth, errorMessage))
                return false;
        }
    }
    return true;
}

} // namespace

bool xmlNestingWithin(const QByteArray &data, int maxDepth, QString *errorMessage)
{
    // Text in a single-byte or UTF-8 encoding is counted from its markup: a full stream parse
    // before the DOM parse cost half as much again as the DOM parse itself.
    const bool wide = data.size() >= 2
        && (data.at(0) == 0 || data.at(1) == 0 || data.startsWith("\xff\xfe")
            || data.startsWith("\xfe\xff"));
    if (!wide)
        return bytesNestingWithin(data, maxDepth, errorMessage);
    QXmlStreamReader reader(data);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (tooDeep(++depth, maxDepth, errorMessage))
                return false;
            break;
        case QXmlStreamReader::EndElement: depth = qMax(0, depth - 1); break;
        default: break;
        }
    }
    // Other errors are left to the DOM parser, which reports them its own way.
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
