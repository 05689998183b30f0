#include "products/StarterParser.h"

#include "catalogue/MapEntry.h"
#include "products/ProduktParser.h"
#include "products/VersionCompare.h"

StarterParser::StarterParser(QObject *parent)
    : Parser2(parent)
{
}

void StarterParser::setTargets(UpdateLists *lists, QStringList *registeredLinks)
{
    m_lists = lists ? lists : &m_ownLists;
    m_links = registeredLinks ? registeredLinks : &m_ownLinks;
}

bool StarterParser::editionInstalled(const QString &id) const
{
    return m_installation.isEditionInstalled && m_installation.isEditionInstalled(id);
}

int listItemSize(const QString &text)
{
    bool ok = false;
    const int size = text.toInt(&ok, 10);
    return ok ? size : 0;
}

QString fileNameOfLink(const QString &link)
{
    return link.mid(link.lastIndexOf(QLatin1Char('/')) + 1);
}

void StarterParser::parseReply(QNetworkReply *reply)
{
    programUpdate = false;
    if (!reply)
        return;
    errorCode = reply->error();
    if (errorCode != 0) {
        resultCode = 7521;
        errorText = reply->errorString();
        return;
    }
    const QByteArray body = reply->readAll();
    if (!contentHashMatches(body, reply->rawHeader("Content-Hash"))) {
        resultCode = 7527;
        return;
    }
    QDomDocument document;
    if (!document.setContent(body, false)
        || document.documentElement().tagName() != QLatin1String("tpx")) {
        resultCode = 7516;
        return;
    }
    QString listEdition;
    const QDomElement extras
        = document.documentElement().firstChildElement(QStringLiteral("extras"));
    for (QDomNode node = extras.firstChildElement(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        const QDomElement element = node.toElement();
        QString id = element.attribute(QStringLiteral("id"));
        const QString key = itemKey(element.tagName(), id, m_installation.defaultEditionId);
        readItem(element, key);
        if (programUpdate) {
            resultCode = 7526;
            return;
        }
        if (element.tagName() == QLatin1String("theme"))
            listEdition = element.attribute(QStringLiteral("id"));
    }
    if (listEdition.isEmpty())
        listEdition = m_installation.defaultEditionId;
    if (!editionInstalled(listEdition) && !readMapItems(document)) {
        resultCode = 7517;
        return;
    }
    if (listFile.isEmpty()) {
        resultCode = 7526;
        return;
    }
    resultCode = saveListDocument(document, listFile) ? 7526 : 7528;
}

bool StarterParser::readItem(const QDomElement &element, const QString &key)
{
    if (element.isNull())
        return false;
    const QString tag = element.tagName();
    const QString id = element.attribute(QStringLiteral("id"));
    auto text
        = [&](const char *name) { return element.firstChildElement(QLatin1String(name)).text(); };
    // Downloads are saved under the link's file name: one that could leave the download
    // folder makes the item unusable.
    if (!isSafeMapKey(fileNameOfLink(text("link"))))
        return false;
    if (tag == QLatin1String("program")) {
        const QString wanted
            = m_installation.portable ? QStringLiteral("winusb") : QStringLiteral("win");
        if (id.isEmpty() || id != wanted)
            return false;
        if (!compareVersions(m_installation.programVersion, text("version")))
            return false;
        programUpdate = true;
    }
    const bool installed = tag == QLatin1String("theme")
        ? (m_installation.isThemeInstalled && m_installation.isThemeInstalled(id))
        : editionInstalled(id);
    if (installed)
        return false;

    UpdateItemPtr item = m_lists->updates.value(key);
    if (item)
        item->clear();
    else
        item = std::make_shared<UpdateItem>();
    item->produktId = produktId;
    item->isUpdate = true;
    item->version.clear();
    item->link = text("link");
    item->size = listItemSize(text("size"));
    item->fileName = fileNameOfLink(item->link);
    item->target = text("target");
    item->title = text("title");
    item->hash = text("hash");
    item->description = text("description");
    item->kind = tag;
    if (!m_links->contains(item->link)) {
        m_links->append(item->link);
        m_lists->updates.insert(key, item);
    }
    return true;
}

UpdateItemPtr StarterParser::readFreeMapItem(const QDomElement &element) const
{
    auto text
        = [&](const char *name) { return element.firstChildElement(QLatin1String(name)).text(); };
    if (text("gratis").toInt() != 1)
        return nullptr;
    auto item = std::make_shared<UpdateItem>();
    item->isUpdate = true;
    item->version = text("version");
    item->mapId = text("ZRKART_ID");
    const int underscore = item->mapId.indexOf(QLatin1Char('_'));
    item->produktId = underscore < 0 ? item->mapId : item->mapId.left(underscore);
    item->size = listItemSize(text("ZRKART_SIZE"));
    item->link = text("ZRKART_DL");
    item->hash = text("ZRKART_HASH");
    return item;
}

bool StarterParser::readMapItems(const QDomDocument &document)
{
    const QDomElement root = document.documentElement();
    if (document.isNull() || root.tagName() != QLatin1String("tpx"))
        return false;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() != QLatin1String("karte") && e.tagName() != QLatin1String("bild"))
            continue;
        const UpdateItemPtr item = readFreeMapItem(e);
        // Map ids become folder names in the material folder.
        if (!item || !isSafeMapKey(item->mapId) || m_links->contains(item->link))
            continue;
        m_links->append(item->link);
        m_lists->updates.insert(item->mapId, item);
    }
    return true;
}
