/*
 * Turns a "produkte" XML body into records in an edition map and writes the same document to a
 * file. The base class hands parseData a body, either fetched or passed in through addData, and
 * the checks run in a fixed order: hash, XML, root tag. A failed check sets its own resultCode and
 * leaves the map as it was. Only a body that passes them reaches fillProdukte, which works on
 * m_produkte in the worker thread.
 */
#include "products/ProduktParser.h"

#include "catalogue/CatalogueTables.h"
#include "core/SafeSave.h"
#include "core/XmlContent.h"

#include <QDomDocument>
#include <QSaveFile>
#include <QTextStream>

ProduktParser::ProduktParser(QObject *parent)
    : Parser2(parent)
{
}

ProduktParser::~ProduktParser()
{
    // The worker ends before this reader's members go; a reply it finishes then is not read.
    stopThread();
}

void ProduktParser::setProdukte(QMap<QString, ProduktInfo> *produkte)
{
    // A null map falls back to the parser's own, so m_produkte can be written without a null
    // check.
    m_produkte = produkte ? produkte : &m_ownProdukte;
}

void ProduktParser::parseData(const QByteArray &body, const QByteArray &hash, bool local)
{
    if (!acceptBody(body, hash, local, NotReadable, HashMismatch))
        return;
    QDomDocument document;
    if (!setXmlContent(document, body, true)) {
        resultCode = NotReadable;
        return;
    }
    if (document.documentElement().tagName() != QLatin1String("produkte")) {
        resultCode = WrongRoot;
        return;
    }
    fillProdukte(document);
    resultCode = ListRead;
}

void ProduktParser::fillProdukte(const QDomDocument &document)
{
    const QDomElement root = document.documentElement();
    // Checked again because this method is public and may get a document that did not come through
    // parseData.
    if (root.tagName() != QLatin1String("produkte"))
        return;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() != QLatin1String("produkt"))
            continue;
        const ProduktInfo info = readProduktInfo(e);
        // Edition ids name folders and files later; one that could leave them is not taken.
        if (!isSafeMapKey(info.productId))
            continue;
        // When two elements carry the same id, the later one replaces the earlier.
        m_produkte->insert(info.productId, info);
    }
    // The result of the save is not used: a list that cannot be written still counts as read.
    if (!m_listFile.isEmpty())
        saveListDocument(document, m_listFile);
}

ProduktInfo ProduktParser::readProduktInfo(const QDomElement &element)
{
    auto text
        = [&](const char *name) { return element.firstChildElement(QLatin1String(name)).text(); };
    ProduktInfo info;
    info.productId = text("productid");
    info.atlasId = text("atlasid");
    info.productId = info.atlasId;
    info.title = fixCatalogueText(text("title"));
    info.description = fixCatalogueText(text("description"));
    info.thumbnailUrl = text("thumbnail");
    info.regionalPart = text("regionalteil");
    const QString language = text("sprache");
    // A missing or empty "sprache" keeps the record's default, "de".
    if (!language.isEmpty())
        info.language = language;
    return info;
}

bool saveListDocument(
    const QDomDocument &document, const QString &path, QDomNode::EncodingPolicy encoding)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    document.save(stream, 2, encoding);
    // The stream buffers its text; without the flush the end of the document could miss the
    // commit.
    stream.flush();
    return commitSaveFile(file);
}
