#pragma once

#include <QMap>
#include <QTableView>

class AlphanumSortProxyModel;

// Table view sorted by several columns: a header click sorts by that column, a click with
// the modifier adds it as a further key or flips its direction.
class MultisortTableView : public QTableView
{
    Q_OBJECT
public:
    explicit MultisortTableView(QWidget *parent = nullptr);

    void setSortIcons(const QIcon &ascending, const QIcon &descending);
    void setModifier(Qt::KeyboardModifiers modifier);
    // Only header clicks sort; QTableView's own sorting (and its indicator) stays off.
    virtual void setSortingEnabled(bool enabled);
    bool isSortEnabled() const { return sortingEnabled; }
    void setModel(QAbstractItemModel *model) override;
    void setSourceModel(QAbstractItemModel *model);
    void setSortRanks(const QMap<int, int> &ranks);
    AlphanumSortProxyModel *sortModel() const { return proxyModel; }

public slots:
    void headerClicked(int column);
    void headerClicked2(int column);

private:
    bool sortingEnabled = false;
    Qt::KeyboardModifiers modifier = Qt::ControlModifier;
    AlphanumSortProxyModel *proxyModel;
};
