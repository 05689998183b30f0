#pragma once

#include <QList>
#include <QMap>
#include <QStandardItemModel>

class MultisortTableView;

// Model of a result table: one heading row per search kind, followed by that kind's hits read
// from the kind's own model through an invisible sorting view, so a header click sorts inside
// every group while the groups keep their order. In flat mode only the model's own items show.
class MyItemModel : public QStandardItemModel
{
    Q_OBJECT
public:
    MyItemModel(int rows, int columns, QObject *parent = nullptr);
    ~MyItemModel() override;

    void setRankTable(const QMap<int, int> *table) { rankTable = table; }
    QStandardItemModel *groupModel(int group);
    MultisortTableView *groupView(int group) const { return groupViews.value(group); }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    void clearAll();
    void sortGroups(int column);

    bool flat = false;
    // Row 0 is the model's own (a notice above the groups).
    bool leadingRow = false;

private:
    QMap<int, QStandardItemModel *> groupModels;
    QMap<int, MultisortTableView *> groupViews;
    QList<int> groupOrder;
    const QMap<int, int> *rankTable = nullptr;
};
