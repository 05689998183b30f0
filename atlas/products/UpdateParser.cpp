/*
 * Turns an update list in XML into entries of an UpdateLists, deciding each by comparing the
 * offered version with the recorded one. parseData drives the pass: the database entry first, then
 * the children of extras through readUpdateItem, then the map elements through readMapItems. A
 * program update that gets stored ends the pass early, so the map elements are then left unread.
 * Targets, installation info and catalogue state have to be set before a body is parsed, because
 * the comparisons read them.
 */
#include "products/UpdateParser.h"

#include "catalogue/CatalogueTables.h"
#include "core/XmlContent.h"
#include "products/VersionCompare.h"

#include <QCoreApplication>

UpdateParser::UpdateParser(QObject *parent)
    : Parser2(parent)
{
}

UpdateParser::~UpdateParser()
{
    // The worker ends before this reader's members go; a reply it finishes then is not read.
    stopThread();
}

// The lists are borrowed and must outlive the reading. Null falls back to the reader's own lists,
// so m_lists is never null.
void UpdateParser::setTargets(UpdateLists *lists)
{
    m_lists = lists ? lists : &m_ownLists;
}

void UpdateParser::setCatalogueState(
    const QMap<QString, QString> &mapVersions, const QStringList &missingMaps)
{
    m_mapVersions = mapVersions;
    m_missingMaps = missingMaps;
}

void UpdateParser::parseData(const QByteArray &body, const QByteArray &hash, bool local)
{
    if (!acceptBody(body, hash, local, NotReadable, HashMismatch))
        return;
    if (!setXmlContent(document, body, true)
        || document.documentElement().tagName() != QLatin1String("tpx")) {
        resultCode = NotReadable;
        return;
    }
    const QDomElement extras
        = document.documentElement().firstChildElement(QStringLiteral("extras"));
    const QString offered
        = QLatin1String("0.0.") + extras.attribute(QStringLiteral("update")) + QLatin1String(".0");
    if (compareVersions(m_lists->localVersions.value(QStringLiteral("database")), offered)) {
        UpdateItemPtr item = reusedItem(m_lists->updates, QStringLiteral("database"));
        item->isUpdate = true;
        item->version = offered;
        item->title = QCoreApplication::translate("UpdateParser", "Datenbasis");
        item->size = 1058816;
        item->kind = QStringLiteral("database");
        m_lists->updates.insert(QStringLiteral("database"), item);
    } else {
        // A null entry means the list offers no newer database, which is also the result when no
        // database version is recorded. Code that walks updates must test the pointer.
        m_lists->updates.insert(QStringLiteral("database"), nullptr);
    }
    for (QDomNode node = extras.firstChildElement(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        const QDomElement element = node.toElement();
        if (element.tagName() == QLatin1String("program")) {
            // False lets the loop go on, for instance past a program element meant for the other
            // kind of installation.
            if (readUpdateItem(element, QStringLiteral("program"))) {
                resultCode = ListRead;
                return;
            }
        } else {
            QString id = element.attribute(QStringLiteral("id"));
            readUpdateItem(
                element, itemKey(element.tagName(), id, m_installation.defaultEditionId));
        }
    }
    resultCode = readMapItems(document) ? ListRead : MapItemsNotRead;
}

// Files the element under key: as new when no local version is recorded, as an update when the
// recorded one is lower. True means an item was stored. On false the entry is untouched, or set to
// null when the offered version is not higher.
bool UpdateParser::readUpdateItem(const QDomElement &element, const QString &key)
{
    if (element.isNull())
        return false;
    auto text
        = [&](const char *name) { return element.firstChildElement(QLatin1String(name)).text(); };
    // Downloads are saved under the link's file name: one that could leave the download
    // folder makes the item unusable.
    if (!isSafeMapKey(fileNameOfLink(text("link"))))
        return false;
    const QString offered = text("version");
    const bool isNew = !m_lists->localVersions.contains(key);
    if (!isNew) {
        if (element.tagName() == QLatin1String("program")) {
            const QString id = element.attribute(QStringLiteral("id"));
            // With a recorded program version, a portable installation takes only the element with
            // id winusb, any other only win.
            const QString wanted
                = m_installation.portable ? QStringLiteral("winusb") : QStringLiteral("win");
            if (id.isEmpty() || id != wanted)
                return false;
        }
        if (!compareVersions(m_lists->localVersions.value(key), offered)) {
            m_lists->updates.insert(key, nullptr);
            return false;
        }
    }
    UpdateItemPtr item = reusedItem(m_lists->updates, key);
    if (isNew)
        item->isNew = true;
    else
        item->isUpdate = true;
    item->version = offered;
    readDownloadTexts(*item, element);
    m_lists->updates.insert(key, item);
    return true;
}

// True also when the list holds no map elements; false only for an empty document or a different
// root.
bool UpdateParser::readMapItems(const QDomDocument &doc)
{
    if (doc.isNull())
        return false;
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("tpx"))
        return false;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() != QLatin1String("karte") && e.tagName() != QLatin1String("bild"))
            continue;
        const UpdateItemPtr item = readMapItem(e, m_mapVersions, m_missingMaps);
        // Map ids become folder names in the material folder.
        if (!item || !isSafeMapKey(item->mapId))
            continue;
        // An item with neither flag set, a catalogued map whose material is missing, goes to
        // mapUpdates too.
        if (item->isNew)
            m_lists->newMaps.insert(item->mapId, item);
        else
            m_lists->mapUpdates.insert(item->mapId, item);
        if (item->isNew)
            m_lists->topicMaps[item->kind].append(item->mapId);
    }
    return true;
}

// Null means the catalogued version is not lower than the offered one. An id found in versions is
// never looked up in missing. Title and topic are filled only for new maps, and readMapItems
// groups just those by topic.
UpdateItemPtr UpdateParser::readMapItem(const QDomElement &element,
    const QMap<QString, QString> &versions, const QStringList &missing) const
{
    auto text
        = [&](const char *name) { return element.firstChildElement(QLatin1String(name)).text(); };
    auto item = std::make_shared<UpdateItem>();
    item->mapId = text("ZRKART_ID");
    item->size = listItemSize(text("ZRKART_SIZE"));
    item->link = text("ZRKART_DL");
    item->hash = text("ZRKART_HASH");
    if (versions.contains(item->mapId)) {
        if (!compareVersions(versions.value(item->mapId), text("ZRKART_VERSION")))
            return nullptr;
        item->isUpdate = true;
    } else if (missing.contains(item->mapId)) {
        // catalogued, material missing: both flags stay false
    } else {
        item->isNew = true;
        item->title = joinMapTitle(fixCatalogueText(text("titel")),
            fixCatalogueText(text("untertitel")), fixCatalogueText(text("untertitel_variante")));
        item->kind = fixCatalogueText(text("hauptthema"));
    }
    return item;
}
