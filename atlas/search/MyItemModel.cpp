/*
 * Presents several result groups as one table without copying their hits. Each group has its own
 * item model and sorting view, made on first request and owned here. data() works out from the
 * current row counts which group a table row falls into, while headings come from this model's own
 * items. rowCount() is not overridden, so whoever fills the table must give it a row for each
 * heading and hit.
 */
#include "search/MyItemModel.h"

#include "mainwindow/kit/AlphanumSortProxyModel.h"
#include "mainwindow/kit/MultisortTableView.h"

MyItemModel::MyItemModel(int rows, int columns, QObject *parent)
    : QStandardItemModel(rows, columns, parent)
    , groupOrder({0, 1, 2, 3, 4, 5, 6, 7})
{
}

MyItemModel::~MyItemModel()
{
    qDeleteAll(groupModels);
    qDeleteAll(groupViews);
}

QStandardItemModel *MyItemModel::groupModel(int group)
{
    if (QStandardItemModel *m = groupModels.value(group))
        return m;
    auto *m = new QStandardItemModel(0, 4);
    m->setObjectName(QStringLiteral("%1").arg(group));
    const char *headers[]
        = {QT_TRANSLATE_NOOP("QObject", "Kategorie"), QT_TRANSLATE_NOOP("QObject", "Name"),
            QT_TRANSLATE_NOOP("QObject", "Kartentyp"), QT_TRANSLATE_NOOP("QObject", "Kartentitel")};
    for (int c = 0; c < 4; ++c)
        m->setHorizontalHeaderItem(c, new QStandardItem(QObject::tr(headers[c])));
    groupModels.insert(group, m);

    auto *view = new MultisortTableView;
    view->setModifier(Qt::ShiftModifier);
    view->setSortingEnabled(true);
    view->setModel(m);
    view->setSourceModel(m);
    // The ranks are read only here, so setRankTable() has to come before the first groupModel()
    // call for a group.
    if (rankTable)
        view->setSortRanks(*rankTable);
    // "Kartentyp" carries the map-type order itself; the legend's table knows signature codes.
    view->sortModel()->setPlainRankColumns({2});
    groupViews.insert(group, view);
    return m;
}

QVariant MyItemModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.column() < 0)
        return QVariant();
    if (flat)
        return QStandardItemModel::data(index, role);
    if (leadingRow && index.row() == 0)
        return QStandardItemModel::data(index, role);
    int c = leadingRow ? 1 : 0;
    // Group 0 with two hits and group 2 with three give heading 0, hits 1 and 2, heading 3, hits 4
    // to 6. Row 5 is then proxy row 5 - 3 - 1 = 1 of group 2. Empty groups take no row, not even a
    // heading.
    for (int g : groupOrder) {
        MultisortTableView *view = groupViews.value(g);
        AlphanumSortProxyModel *proxy = view ? view->sortModel() : nullptr;
        if (!proxy || proxy->rowCount() == 0)
            continue;
        const int n = proxy->rowCount();
        if (index.row() == c)
            return QStandardItemModel::data(index, role);
        if (index.row() > c && index.row() <= c + n)
            return proxy->index(index.row() - c - 1, index.column()).data(role);
        c += n + 1;
    }
    return QVariant();
}

void MyItemModel::clearAll()
{
    // Only rows go; the group models, their headers and their views stay for the next search.
    leadingRow = false;
    removeRows(0, rowCount());
    for (QStandardItemModel *m : qAsConst(groupModels))
        m->removeRows(0, m->rowCount());
}

void MyItemModel::sortGroups(int column)
{
    for (MultisortTableView *view : qAsConst(groupViews))
        view->headerClicked(column);
}
