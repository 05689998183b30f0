/*
 * Checks a version reply in stages, transfer, content hash, XML and root element, and sets
 * VersionRead only once both texts are filled.
 */
#include "products/VersionParser.h"

#include "core/XmlContent.h"

#include <QDomDocument>

VersionParser::VersionParser(QObject *parent)
    : Parser2(parent)
{
}

VersionParser::~VersionParser()
{
    // The worker ends before this reader's members go; a reply it finishes then is not read.
    stopThread();
}

void VersionParser::parseReply(QNetworkReply *reply)
{
    // Cleared first, so a reply that fails at any stage leaves no texts from an earlier one.
    version.clear();
    updateVersion.clear();
    QByteArray body;
    QByteArray hash;
    if (!takeReply(reply, body, hash) || !checkContentHash(body, hash, HashMismatch))
        return;
    QDomDocument document;
    if (!setXmlContent(document, body, true)) {
        resultCode = NotReadable;
        return;
    }
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("tpx")) {
        resultCode = NotReadable;
        return;
    }
    // The karte element wins; produkte is read only when there is none.
    QDomElement container = root.firstChildElement(QStringLiteral("karte"));
    if (container.isNull())
        container = root.firstChildElement(QStringLiteral("produkte"));
    auto widen = [](const QString &text) {
        return text.isEmpty() ? text : QLatin1String("0.0.") + text + QLatin1String(".0");
    };
    version = widen(container.firstChildElement(QStringLiteral("version")).text());
    updateVersion = widen(container.firstChildElement(QStringLiteral("update")).text());
    resultCode = VersionRead;
}
