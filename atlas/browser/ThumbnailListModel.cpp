/*
 * Answers a view's role queries from two sources, the stored items for id, text and picture and
 * the current catalogue for the state flags, and owns the items until clear() deletes them.
 */
#include "browser/ThumbnailListModel.h"

#include "catalogue/MapEntry.h"
#include "catalogue/ZRMapManager.h"

ThumbnailListModel::ThumbnailListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

ThumbnailListModel::~ThumbnailListModel()
{
    clear();
}

int ThumbnailListModel::rowCount(const QModelIndex &) const
{
    return items.size();
}

QVariant ThumbnailListModel::data(const QModelIndex &index, int role) const
{
    // clear() sends no signal, so a view can still ask with an index from before; the bounds check
    // answers it with an empty value.
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.row() >= items.size())
        return QVariant();
    const ThumbnailItem *item = items.at(index.row());
    const ZRMapManager *catalogue = ZRMapManager::current();
    const QString &id = item->mapId;
    switch (role) {
    case ROLE_MAPID: return id;
    case ROLE_TEXT: return item->text;
    case ROLE_PIXMAP: return item->pixmap;
    // Without a catalogue this and the other flag roles answer false, the missing flag included.
    case ROLE_FAVORITE: return catalogue && catalogue->isFavorite(id);
    case ROLE_3D: return catalogue && catalogue->has3D(id);
    case ROLE_MISSING: return catalogue && catalogue->isMapMissing(id);
    case ROLE_LESSONS: return catalogue && catalogue->testMapFlag(id, MapEntry::FlagLessons);
    case ROLE_COACH: return catalogue && catalogue->testMapFlag(id, MapEntry::FlagCoach);
    case ROLE_LISTED: return catalogue && catalogue->testMapFlag(id, MapEntry::FlagCatalogue);
    default: return QVariant();
    }
}

void ThumbnailListModel::clear()
{
    qDeleteAll(items);
    items.clear();
}
