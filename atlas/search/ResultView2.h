#pragma once

#include "catalogue/ZRMapSuche.h"

#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QStyledItemDelegate>

struct MapEntry;
enum class RegisterAnswer : int;
class MultisortTableView;
class MyItemModel;
class QStandardItem;
class QTimer;
class ZRMapManager;

// Item roles of the result tables.
enum ResultRole {
    MapIdRole = Qt::UserRole + 10,
    ShowOnMapRole = Qt::UserRole + 46,
    PathRole = Qt::UserRole + 48,
    GroupRole = Qt::UserRole + 49,
    SortKeyRole = Qt::UserRole + 100,
    CellIconRole = Qt::UserRole + 102,
};

// Controller of one result table: fills its grouped model from a search's results, sorts the
// groups on header clicks and opens a double-clicked hit's map.
class ResultView2 : public QObject
{
    Q_OBJECT
public:
    enum Column { CategoryColumn = 0, NameColumn = 1, MapTypeColumn = 2, MapTitleColumn = 3 };

    explicit ResultView2(QObject *parent = nullptr);
    ~ResultView2() override;

    void setTableView(MultisortTableView *view);
    void retranslate();
    void setRankTable(const QMap<int, int> *table);
    // text: as typed; within each kind the hits that sound like it (phonet key) come first.
    // answer: how the register query ended; a search cut short or a register that could not be
    // read is said in the first row, above any hits of the catalogue. The default, zero, is an
    // answered search.
    int fill(const SearchResults *results, const QString &text = QString(),
        RegisterAnswer answer = RegisterAnswer());
    void clear();
    MultisortTableView *tableView() const { return view; }
    MyItemModel *model() const { return itemModel; }
    // The catalogue the hits' maps are looked up in (the running edition's when unset).
    void setCatalogue(ZRMapManager *catalogue) { mapCatalogue = catalogue; }

    QString searchKey;
    const QMap<int, QPixmap> *signaturePixmaps = nullptr;
    const QMap<int, QString> *signatureNames = nullptr;

    static QMap<QString, int> mapTypeOrder;

public slots:
    void slotTableItemClicked(const QModelIndex &index);
    void slotHeaderClicked(int column);
    void slotSectionResized(int logicalIndex, int oldSize, int newSize);

signals:
    void signalChangeMapView(const QString &mapId);

private:
    QStandardItem *appendRowItem(int column, bool selectable);
    QStandardItem *newRowItem(int column, bool selectable);
    void addHitRow(int code, const QString &name, const QString &path, const MapEntry *entry,
        int group, bool showOnMap);
    QPixmap signaturePixmap(int code) const;
    QPixmap mapTypeStrip(const QStringList &types) const;
    // The hits of one kind: sound-alikes of the text first, then by name as a German reader
    // sorts, then by the map's type and title.
    QList<SearchHit> sortedHits(const QList<SearchHit> &hits, const QString &soundKey) const;
    ZRMapManager *catalogue() const;
    // Before a hit on the shown map: offers to switch on the layers that may hide it.
    void offerAllLayers();

    MultisortTableView *view = nullptr;
    QMap<QString, QPixmap> mapTypeSwatches;
    MyItemModel *itemModel = nullptr;
    QPixmap missingMapPixmap;
    QTimer *resizeTimer = nullptr;
    ZRMapManager *mapCatalogue = nullptr;
};

// Paints the icon of the "Kategorie" and "Kartentyp" cells centred.
class ResultViewDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    ResultViewDelegate();
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
