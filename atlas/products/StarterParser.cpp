/*
 * Turns a downloaded starter list into items to fetch. parseReply checks the body's hash, parses
 * the XML and hands the elements under "extras" to readItem; readMapItems then adds the free maps
 * if the list's edition is not installed. Both write into the update map and the link list chosen
 * with setTargets, and the link list keeps one archive from being entered twice.
 */
#include "products/StarterParser.h"

#include "catalogue/MapEntry.h"
#include "core/XmlContent.h"
#include "products/ProduktParser.h"
#include "products/VersionCompare.h"

StarterParser::StarterParser(QObject *parent)
    : Parser2(parent)
{
}

StarterParser::~StarterParser()
{
    // The worker ends before this reader's members go; a reply it finishes then is not read.
    stopThread();
}

void StarterParser::setTargets(UpdateLists *lists, QStringList *registeredLinks)
{
    // Null falls back to the reader's own members, so both pointers can be used unchecked. Call
    // this before a reply is read, or the items land in those private collections.
    m_lists = lists ? lists : &m_ownLists;
    m_links = registeredLinks ? registeredLinks : &m_ownLinks;
}

bool StarterParser::editionInstalled(const QString &id) const
{
    // An unset check counts as "not installed"; calling an empty std::function would throw.
    return m_installation.isEditionInstalled && m_installation.isEditionInstalled(id);
}

void StarterParser::parseReply(QNetworkReply *reply)
{
    // Only these two start afresh with each reply. The lists and links keep growing, which is how
    // an archive shared by several editions is noticed.
    programUpdate = false;
    sharedItems = 0;
    QByteArray body;
    QByteArray hash;
    if (!takeReply(reply, body, hash) || !checkContentHash(body, hash, HashMismatch))
        return;
    QDomDocument document;
    if (!setXmlContent(document, body, false)
        || document.documentElement().tagName() != QLatin1String("tpx")) {
        resultCode = NotReadable;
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
        // A newer program ends the reading at once, whatever readItem returned: no maps are read
        // and the list is not saved. Items entered before it stay in the lists.
        if (programUpdate) {
            resultCode = ListRead;
            return;
        }
        // The last theme decides which edition the list belongs to; without a theme, or if that
        // one has no id, the default edition is used.
        if (element.tagName() == QLatin1String("theme"))
            listEdition = element.attribute(QStringLiteral("id"));
    }
    if (listEdition.isEmpty())
        listEdition = m_installation.defaultEditionId;
    if (!editionInstalled(listEdition) && !readMapItems(document)) {
        resultCode = MapItemsNotRead;
        return;
    }
    if (listFile.isEmpty()) {
        resultCode = ListRead;
        return;
    }
    resultCode = saveListDocument(document, listFile) ? ListRead : ListNotSaved;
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
        // A portable installation accepts only the "winusb" entry, any other only "win".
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

    // An item already kept under this key is emptied and refilled in place, so holders of the
    // pointer see the new values.
    UpdateItemPtr item = reusedItem(m_lists->updates, key);
    item->produktId = produktId;
    item->isUpdate = true;
    item->version.clear();
    readDownloadTexts(*item, element);
    // If two editions name the same link under different keys, the first enters its item and the
    // second only raises sharedItems. Both calls return true, which therefore means "not installed
    // yet" and not "added".
    if (!m_links->contains(item->link)) {
        m_links->append(item->link);
        m_lists->updates.insert(key, item);
    } else {
        ++sharedItems;
    }
    return true;
}

UpdateItemPtr StarterParser::readFreeMapItem(const QDomElement &element) const
{
    auto text
        = [&](const char *name) { return element.firstChildElement(QLatin1String(name)).text(); };
    // A missing or non-numeric text converts to 0, so such a map is not taken as free.
    if (text("gratis").toInt() != 1)
        return nullptr;
    auto item = std::make_shared<UpdateItem>();
    item->isUpdate = true;
    item->version = text("version");
    item->mapId = text("ZRKART_ID");
    // The part before the first underscore is the product id: "12_3" gives "12", while "12"
    // without one is used whole.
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
        if (!item || !isSafeMapKey(item->mapId))
            continue;
        // The link is compared before the id: a map whose archive is already registered is
        // counted, not entered, even if its id is new.
        if (m_links->contains(item->link)) {
            ++sharedItems;
            continue;
        }
        m_links->append(item->link);
        m_lists->updates.insert(item->mapId, item);
    }
    return true;
}
