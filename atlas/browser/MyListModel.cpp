/*
 * Hands out the fields of title rows by role and owns the rows: what a page appends to items is
 * deleted by clear or by the destructor.
 */
#include "browser/MyListModel.h"

MyListModel::MyListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

MyListModel::~MyListModel()
{
    clear();
}

int MyListModel::rowCount(const QModelIndex &) const
{
    return items.size();
}

QVariant MyListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.row() >= items.size())
        return QVariant();
    const MyListItem *item = items.at(index.row());
    switch (role) {
    case ROLE_MAPID: return item->mapId;
    case ROLE_MAPREF: return item->mapRef;
    case ROLE_TITLE: return item->title;
    case ROLE_ICON: return item->icon;
    // Qt's own roles, the display role among them, end here, so a delegate has to ask for the
    // roles above.
    default: return QVariant();
    }
}

void MyListModel::clear()
{
    qDeleteAll(items);
    items.clear();
}
