/*
 * Answers a view's questions about a list of product ids by finding the matching edition through
 * record() at each call. Nothing is cached, so changes in the edition list show at the next query.
 * The id list must outlive its use here, as only a pointer is kept.
 */
#include "browser/ProduktListModel.h"

#include "core/AppContext.h"
#include "core/PlatformHost.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "products/ZRProduktManager2.h"

#include <QCoreApplication>
#include <QPixmap>

namespace {

const int kDefaultCover = 19;

} // namespace

ProduktListModel::ProduktListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

// A missing id list counts as empty, which also lets record() reject every row before it touches
// the pointer.
int ProduktListModel::rowCount(const QModelIndex &) const
{
    return productIds ? productIds->size() : 0;
}

void ProduktListModel::clear()
{
    productIds = nullptr;
}

// Gives null for an invalid index, a missing application or an id the manager does not know. The
// result points into the manager's own map, so use it at once and do not store it.
const ProduktInfo *ProduktListModel::record(const QModelIndex &index) const
{
    AppContext *application = AppContext::instance();
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.row() >= rowCount()
        || !application)
        return nullptr;
    const QMap<QString, ProduktInfo> &editions
        = PlatformHost::current()->produktManager()->produkte();
    const auto it = editions.constFind(productIds->at(index.row()));
    return it == editions.constEnd() ? nullptr : &it.value();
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
    case ROLE_COVER:
        // Editions without a picture get the default cover. The application is not null here,
        // since record() has already checked it.
        if (!edition->image.isNull())
            return QPixmap::fromImage(edition->image);
        return AppContext::instance()->startIconStore()->pixmap(kDefaultCover);
    case ROLE_MARGIN: return 36 * MyUI::scale();
    default: return QVariant();
    }
}

// A row whose id has no edition stays in the list but can be neither selected nor used.
Qt::ItemFlags ProduktListModel::flags(const QModelIndex &index) const
{
    return record(index) ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}
