#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QSet>
#include <QSortFilterProxyModel>

// Proxy that sorts by several columns and shows the sort state in the header.
class AlphanumSortProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    // Source role whose value is looked up in the order-number map.
    static constexpr int RankRole = Qt::UserRole + 100;

    explicit AlphanumSortProxyModel(QObject *parent = nullptr);

    void setSortIcons(const QIcon &ascending, const QIcon &descending);
    void setSortRanks(const QMap<int, int> &ranks);
    // Columns whose RankRole value is already the order to sort by, not a key of the map.
    void setPlainRankColumns(const QSet<int> &columns) { plainRankColumns = columns; }
    void setApplySorting(bool apply);
    void sortByColumn(int column, bool add);
    // Forgets every sort column and order; the header shows no indicators.
    void clearSortColumns();

    QList<int> sortColumns() const { return sortedColumns; }
    Qt::SortOrder sortOrderOf(int column) const { return sortingOrders.value(column); }

    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    int orderNumber(int value) const;

    QHash<int, Qt::SortOrder> sortingOrders;
    QList<int> sortedColumns;
    QIcon ascendingIcon;
    QIcon descendingIcon;
    QMap<int, int> sortRanks;
    QSet<int> plainRankColumns;
    bool applySorting = true;
};
