/*
 * Holds what the list readers share: the facts of the installation, the keys items are stored
 * under, and the conversion of an XML element into a download item. A reader builds a key with
 * itemKey, fetches an emptied item with reusedItem and fills it with readDownloadTexts. Inserting
 * it into a collection is left to the reader.
 */
#include "products/UpdateItem.h"

#include "core/CommandLine.h"
#include "core/PlattformFileStructure.h"
#include "core/ProduktFileStructure.h"

#include <QDomElement>

InstallationInfo::InstallationInfo()
    : programVersion(CommandLine::versionString())
{
}

InstallationInfo installationFacts()
{
    InstallationInfo info;
    info.portable = isStandalone();
    // Each check has a path table of its own: they run in the readers' worker threads.
    info.isEditionInstalled = [](const QString &id) {
        ProduktFileStructure files;
        QString root;
        return files.hasProduktXml(root, id);
    };
    info.isThemeInstalled = [](const QString &id) {
        ProduktFileStructure files;
        return files.hasTheme(id);
    };
    return info;
}

void UpdateItem::clear()
{
    produktId.clear();
    title.clear();
    version.clear();
    mapId.clear();
    fileName.clear();
    link.clear();
    description.clear();
    kind.clear();
    target.clear();
    size = 0;
    isNew = false;
    isUpdate = false;
}

QString itemKey(const QString &tag, QString &id, const QString &defaultEditionId)
{
    // The default is also written back to the caller's id. An empty id with tag "theme" and
    // default "100001" gives the key "theme#100001".
    if (id.isEmpty())
        id = defaultEditionId;
    return tag + QLatin1Char('#') + id;
}

UpdateItemPtr reusedItem(const QMap<QString, UpdateItemPtr> &items, const QString &key)
{
    // value() returns null both for a missing key and for a null entry, so either gets a new item,
    // which is not yet in the map.
    UpdateItemPtr item = items.value(key);
    if (item)
        item->clear();
    else
        item = std::make_shared<UpdateItem>();
    return item;
}

void readDownloadTexts(UpdateItem &item, const QDomElement &element)
{
    auto text
        = [&](const char *name) { return element.firstChildElement(QLatin1String(name)).text(); };
    item.link = text("link");
    item.size = listItemSize(text("size"));
    item.fileName = fileNameOfLink(item.link);
    item.target = text("target");
    item.title = text("title");
    item.hash = text("hash");
    item.description = text("description");
    item.kind = element.tagName();
}

int listItemSize(const QString &text)
{
    bool ok = false;
    const int size = text.toInt(&ok, 10);
    // Text such as "12 KB" or a number too large for int also gives 0.
    return ok ? size : 0;
}

QString fileNameOfLink(const QString &link)
{
    // Without a slash lastIndexOf gives -1, so the whole link is returned; a link ending in a
    // slash gives an empty name.
    return link.mid(link.lastIndexOf(QLatin1Char('/')) + 1);
}
