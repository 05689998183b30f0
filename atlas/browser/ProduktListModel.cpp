#include "browser/ProduktListModel.h"

#include "mainwindow/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "products/ProduktParser.h"

#include <QPixmap>

namespace {
const int kDefaultCover = 19;
}

ProduktListModel::ProduktListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int ProduktListModel::rowCount(const QModelIndex &) const
{
    return productIds ? productIds->size() : 0;
}

void ProduktListModel::clear()
{
    productIds = nullptr;
}

const ProduktInfo *ProduktListModel::record(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.row() >= rowCount()
        || !m_editions)
        return nullptr;
    const auto it = m_editions->constFind(productIds->at(index.row()));
    return it == m_editions->constEnd() ? nullptr : &it.value();
}

QVariant ProduktListModel::data(const QModelIndex &index, int role) const
{
    const ProduktInfo *edition = record(index);
    if (!edition)
        return QVariant();
    switch (role) {
    case ROLE_PRODUCTID: return edition->productId;
    case ROLE_ATLASID: return edition->atlasId;
    case ROLE_TITLE: return edition->title;
    case ROLE_COVER: {
        IconStore *store = MyUI::iconStore();
        return store ? store->pixmap(kDefaultCover) : QPixmap();
    }
    case ROLE_MARGIN: return 36 * MyUI::scale();
    default: return QVariant();
    }
}

Qt::ItemFlags ProduktListModel::flags(const QModelIndex &index) const
{
    return record(index) ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}
