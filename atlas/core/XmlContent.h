// Parsing outside XML into a DOM without letting its nesting take the stack: QDomDocument
// recurses once per level, so tens of thousands of nested elements crash the program. The
// program's formats nest a handful of levels; deeper documents are refused before a DOM is built.
#pragma once

#include <QtGlobal>

class QByteArray;
class QDomDocument;
class QIODevice;
class QString;

constexpr int kMaxXmlDepth = 256;

// False, with the reader's message, when the document nests elements deeper than maxDepth,
// declares an entity or is not well-formed to the stream reader that builds the DOM.
bool xmlNestingWithin(
    const QByteArray &data, int maxDepth = kMaxXmlDepth, QString *errorMessage = nullptr);

// QDomDocument::setContent after the nesting check, both through QXmlStreamReader over the same
// bytes.
bool setXmlContent(QDomDocument &document, const QByteArray &data, bool namespaceProcessing,
    QString *errorMessage = nullptr, int *errorLine = nullptr, int *errorColumn = nullptr);
// The same for the rest of an open device.
bool setXmlContent(QDomDocument &document, QIODevice *device, bool namespaceProcessing,
    QString *errorMessage = nullptr, int *errorLine = nullptr, int *errorColumn = nullptr);
