// Common base of the browser's list pages (second base after QWidget). It wires the page's
// views (top table, table, cover flow, map-title widget) with highlight scroll bars and
// kinetic scrolling, keeps them in step when the user moves one of them, and asks the page,
// through its virtual operations, for everything that depends on the page's catalogue.
// Maps are opened by the view control, never here.
#pragma once

#include <QMap>
#include <QModelIndex>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <initializer_list>

class CfScene;
class ContentHelper2;
class FlickCharm;
class HighlightScrollBar;
class KartenTitelWidget3;
class MyListModel;
struct MyListItem;
class QAbstractItemView;
class QColor;
class QWidget;
class SGCatalog;
class TableWidgetUi2;
class TopBarWidget2;
class VZCatalog;
class ViewsWidgetUi2;
class ZRMapManager;

class ContentHelperPrivate2 : public QObject
{
    Q_OBJECT
public:
    ContentHelperPrivate2(ContentHelper2 *owner, QObject *parent);

    ContentHelper2 *owner;

signals:
    void signalChangeMapView(const QString &id);

public slots:
    void slotFrontFrame(const QString &id);
    void slotTopTableItemClicked(const QModelIndex &index);
    void slotTableItemClicked(const QModelIndex &index);
    void slotViewSelection(int id);
    void slotKartenTableItemClicked(const QModelIndex &index);
    void slotChangeMapViewPrivate(const QString &id);
    void slotBtnClicked(int id);
    void slotFavoriten(const QString &id, bool removed);
    void slotTableItemDoubleClicked(const QModelIndex &index);
    void slotScrollBarValueChanged(int value);
};

class ContentHelper2
{
public:
    explicit ContentHelper2(QWidget *page);
    ~ContentHelper2();
    ContentHelper2(const ContentHelper2 &) = delete;
    ContentHelper2 &operator=(const ContentHelper2 &) = delete;

    virtual QString placeholderImagePath();
    virtual void updateContent(int key);
    virtual int topKeyOfMap(const QString &mapId) = 0;
    virtual QString tableTitleOfMap(const QString &mapId) = 0;
    virtual void fillTable(int key) = 0;
    virtual int topRowOfKey(int key);
    virtual void showMapList(const QString &mapId);
    virtual void changeMapViewPrivate(const QString &mapId);
    virtual void tableItemActivated();
    virtual QStringList mapsOfGroup(const QString &mapId);
    virtual void favoritenChanged(const QString &mapId, bool removed);
    virtual void topKeySelected(int key);
    virtual int tableRowOfKey(int key);
    virtual void topTableSynced(int);
    virtual void showView(int id);

    // The maps a group page lists for a map: the title widget's keys and header and the title
    // selected first; no ids when the map is in no group of the page.
    struct MapGroup
    {
        QStringList mapIds;
        int key1 = -1;
        int key2 = -1;
        bool doublePages = false;
        QString header;
        QString subheader;
        QString firstTitle;
    };
    virtual MapGroup mapGroupOf(const QString &mapId);
    // Highlights follow a new page size.
    void refreshHighlights(std::initializer_list<HighlightScrollBar *> bars);

    void setTopBar(TopBarWidget2 *bar);
    void setTableWidget(TableWidgetUi2 *widget);
    void setViewsWidget(ViewsWidgetUi2 *widget);
    void setCoverFlowScene(CfScene *scene);
    void setMapTitleWidget(KartenTitelWidget3 *widget);
    void setDoubleClickView(QAbstractItemView *view);
    void forwardCoverFlowClicks();

    // Shared by the contents, topics and double-pages pages.
    // Wires the top bar, table and views of the page's form; the wheel turns at scale 1.3.
    void setUpListPage(TopBarWidget2 *bar, TableWidgetUi2 *table, ViewsWidgetUi2 *views);
    // Start of a refill once the top bar holds its catalogue: the bar's holder takes the bar's
    // height, the views return to their first state, the table is filled for the key.
    void startRefill(QWidget *topBarHolder, int key);
    // Cover-flow data: one image path, item id and title per map.
    struct CoverFlowItems
    {
        QStringList paths;
        QStringList ids;
        QStringList wheelIds; // empty: the ids name the images
        QMap<QString, QString> titles;
    };
    // The maps of one group, with item ids map + "#key1.key2" and the placeholder for a map
    // without thumbnail.
    void addGroupMaps(CoverFlowItems &items, const QStringList &mapIds, int key1, int key2,
        const QString &placeholder);
    void showCoverFlowItems(const CoverFlowItems &items);
    // Selects a row of the top table and activates it with the table jump on; a row beyond the
    // list does nothing.
    void activateTopRow(int row);
    // Table fills: appends a row and remembers it when it holds the pending map; at the end
    // the remembered row (else the first) is selected, from the second fill on.
    void appendTableRow(MyListModel *model, MyListItem *item, int &remembered);
    void selectRememberedRow(MyListModel *model, int remembered);

    void topTableItemClicked(const QModelIndex &index, bool byUser);
    void tableItemClicked(const QModelIndex &index);
    void mapTableItemClicked(const QModelIndex &index);
    void tableItemDoubleClicked(const QModelIndex &index);
    void viewSelected(int id);
    void frontFrameChanged(const QString &id);
    void scrollBarMoved(QObject *bar);
    void highlightCurrentItem(QAbstractItemView *view, const QModelIndex &index);
    bool selectFirstHit(QAbstractItemView *view, const QModelIndexList &hits, bool deselectOld);
    bool syncTopTable(const QString &mapId);
    void syncTable(const QString &mapId, bool deselectOld);

    QString currentFrontMapId() const { return frontMapId; }
    QString selectedTableMapId() const;
    QString currentMapId() const;
    void setTableTitle(const QString &title);
    void retranslate();

    static ZRMapManager *mapManager();
    static QPixmap badgePixmap(const QString &text, const QColor &background);
    static QPixmap badgePixmap(
        const QString &text, const QColor &background, const QColor &textColour);

    VZCatalog *vzCatalogue = nullptr;
    SGCatalog *sgCatalogue = nullptr;
    QString pendingMapId;
    HighlightScrollBar *topTableBar = nullptr;
    HighlightScrollBar *tableBar = nullptr;
    HighlightScrollBar *mapTableBar = nullptr;
    HighlightScrollBar *thumbnailBar = nullptr;
    QString frontMapId;
    ContentHelperPrivate2 *d;
    QAbstractItemView *topTable = nullptr;
    QAbstractItemView *table = nullptr;
    CfScene *coverFlowScene = nullptr;
    ViewsWidgetUi2 *viewsWidget = nullptr;
    TableWidgetUi2 *tableWidget = nullptr;
    KartenTitelWidget3 *mapTitleWidget = nullptr;
    bool fillSelects = false;
    bool highlightPending = false;
    QStringList groupMapIds;
    // The id suffix (after "#") that groupMapIds was read for.
    QString groupOfMapIds;
    bool tableHoldsAllKeys = true;
    TopBarWidget2 *topBar = nullptr;
    FlickCharm *topTableFlick = nullptr;
    FlickCharm *tableFlick = nullptr;
    FlickCharm *mapTableFlick = nullptr;
    FlickCharm *thumbnailFlick = nullptr;

private:
    void setUpView(QAbstractItemView *view, HighlightScrollBar *&bar, FlickCharm *&charm,
        const char *name, bool alwaysOn);
};

// Thumbnail path of a map in the edition's "Thumbnails" folder.
QString browserThumbnailPath(const QString &mapId);
