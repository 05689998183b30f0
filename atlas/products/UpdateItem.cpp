#include "products/UpdateItem.h"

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
    if (id.isEmpty())
        id = defaultEditionId;
    return tag + QLatin1Char('#') + id;
}
