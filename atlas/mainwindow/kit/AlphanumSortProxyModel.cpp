/*
 * Sorts a source model by several columns and draws the state into the header. sortedColumns holds
 * the priority, first column first, and sortingOrders the direction of each; both must always name
 * the same columns. sortByColumn() updates them, runs one sort per column and announces the header
 * change, after which headerData() supplies the new numbers and icons. lessThan() compares ranks
 * where the source has them and display texts otherwise.
 */
#include "mainwindow/kit/AlphanumSortProxyModel.h"

AlphanumSortProxyModel::AlphanumSortProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

void AlphanumSortProxyModel::setSortIcons(const QIcon &ascending, const QIcon &descending)
{
    ascendingIcon = ascending;
    descendingIcon = descending;
}

void AlphanumSortProxyModel::setSortRanks(const QMap<int, int> &ranks)
{
    if (!sortRanks.isSharedWith(ranks))
        sortRanks = ranks;
}

void AlphanumSortProxyModel::setApplySorting(bool apply)
{
    applySorting = apply;
}

// With add, a new column is appended as the lowest priority and a known one changes direction.
// Without add, the sole sort column changes direction, and any other choice starts afresh with
// that column ascending.
void AlphanumSortProxyModel::sortByColumn(int column, bool add)
{
    const auto flip = [this](int c) {
        sortingOrders[c] = sortingOrders.value(c) == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                        : Qt::AscendingOrder;
    };
    if (add) {
        if (!sortingOrders.contains(column)) {
            sortingOrders.insert(column, Qt::AscendingOrder);
            sortedColumns.append(column);
        } else {
            flip(column);
        }
    } else if (sortingOrders.contains(column) && sortingOrders.size() == 1) {
        flip(column);
    } else {
        sortingOrders.clear();
        sortedColumns.clear();
        sortingOrders.insert(column, Qt::AscendingOrder);
        sortedColumns.append(column);
    }
    if (applySorting) {
        // Runs from the lowest priority to the highest. The sort is stable, so for columns 2 then
        // 5 it sorts by 5 first, and rows equal in 2 keep that order.
        for (int i = sortedColumns.size() - 1; i >= 0; --i) {
            const int c = sortedColumns.at(i);
            sort(c, sortingOrders.value(c));
        }
    }
    emit headerDataChanged(Qt::Horizontal, 0, qMax(0, columnCount() - 1));
}

// Looks up the map backwards: the value is searched and its key is the order number. The lowest
// key wins for duplicates, and an unknown value gives 0.
int AlphanumSortProxyModel::orderNumber(int value) const
{
    for (auto it = sortRanks.constBegin(); it != sortRanks.constEnd(); ++it) {
        if (it.value() == value)
            return it.key();
    }
    return 0;
}

bool AlphanumSortProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QVariant l = sourceModel()->data(left, RankRole);
    if (!l.isNull()) {
        const QVariant r = sourceModel()->data(right, RankRole);
        const int vL = l.toInt();
        const int vR = r.isNull() ? 0 : r.toInt();
        const bool plain = plainRankColumns.contains(left.column());
        const int nL = plain ? vL : orderNumber(vL);
        const int nR = plain ? vR : orderNumber(vR);
        // Numbers, not their texts: order number 100 comes after 99.
        return nL < nR;
    }
    const QString a = sourceModel()->data(left, Qt::DisplayRole).toString();
    const QString b = sourceModel()->data(right, Qt::DisplayRole).toString();
    return QString::localeAwareCompare(a, b) < 0;
}

QVariant AlphanumSortProxyModel::headerData(
    int section, Qt::Orientation orientation, int role) const
{
    // Only the text: a number given as the size hint would shrink the header to nothing.
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole
            ? QVariant(section + 1)
            : QSortFilterProxyModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        QString title = sourceModel()
            ? sourceModel()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString()
            : QString();
        // Priorities are shown only when several columns sort: the second one, titled "Name",
        // reads "2: Name".
        const int position = sortedColumns.indexOf(section);
        if (sortedColumns.size() > 1 && position >= 0)
            title = QStringLiteral("%1: ").arg(position + 1) + title;
        return title;
    }
    if (role == Qt::DecorationRole) {
        if (!sortingOrders.contains(section))
            return QIcon();
        return sortingOrders.value(section) == Qt::DescendingOrder ? descendingIcon : ascendingIcon;
    }
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

void AlphanumSortProxyModel::clearSortColumns()
{
    sortedColumns.clear();
    sortingOrders.clear();
    emit headerDataChanged(Qt::Horizontal, 0, qMax(0, columnCount() - 1));
}
