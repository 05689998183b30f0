/*
 * Shows a flat list of maps as a title table and a cover flow. MapListPage does the common work
 * and asks its subclass for the ids through mapList and for a deletion through removeEntry; both
 * subclasses pass these on to the ZRMapManager. updateList refills table and cover flow together,
 * and slotDeleteEntry removes the selected map and then runs updateList again. pendingMapId and
 * fillSelects, shared with ContentHelper2, steer which row fillTable selects, and keepTableTitle
 * keeps the heading unchanged during a deletion.
 */
#include "browser/PageFavoriten2.h"

#include "browser/CfScene.h"
#include "browser/MyListModel.h"
#include "browser/PageVerzeichnis2.h"
#include "browser/TableWidgetUi2.h"
#include "browser/ViewsWidgetUi2.h"
#include "catalogue/MapEntry.h"
#include "catalogue/VZCatalog.h"
#include "catalogue/ZRMapManager.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"
#include "mainwindow/skin/StyleSheets.h"
#include "ui_PageFavoriten2.h"
#include "ui_ViewsWidgetUi2.h"

#include <QAbstractItemView>
#include <QFile>

MapListPage::MapListPage(QWidget *parent, const QString &name, const QSize &size, int pageNumber,
    const QString &sceneName)
    : QWidget(parent)
    , ContentHelper2(this)
    , ui(new Ui::PageFavoriten2)
    , m_pageNumber(pageNumber)
{
    if (objectName().isEmpty())
        setObjectName(name);
    ui->setupUi(this);
    setObjectName(name);
    resize(size);
    MyUI::instance()->scaleLayouts({ui->verticalLayout_2, ui->verticalLayout});
    setTableWidget(ui->table);
    setDoubleClickView(table);
    setCoverFlowScene(ui->views->coverFlowScene);
    coverFlowScene->setObjectName(sceneName);
    coverFlowScene->placeTitle(QPointF(0, 2));
    ui->views->ui->wViewSelection->hide();
    coverFlowScene->setColours(skinColor(170), skinColor(160));
    coverFlowScene->setTitleBackground(skinColor(250));
    ui->trenner2->hide();
}

MapListPage::~MapListPage()
{
    delete ui;
}

void MapListPage::retranslate()
{
    ContentHelper2::retranslate();
    if (!keepTableTitle)
        setTableTitle(listTitle());
}

// Besides returning the title this recolours the title background of the cover flow: the topic's
// colour for a known map, the neutral skin colour for an unknown one. Callers that only want the
// text, such as favoritenChanged, trigger that as well.
QString MapListPage::tableTitleOfMap(const QString &mapId)
{
    ZRMapManager *maps = mapManager();
    MapEntry *entry = maps ? maps->mapEntry(mapId) : nullptr;
    if (entry) {
        if (coverFlowScene && vzCatalogue)
            coverFlowScene->setTitleBackground(vzCatalogue->color(entry->indexTopicNumber));
        return entry->title;
    }
    if (coverFlowScene)
        coverFlowScene->setTitleBackground(skinColor(250));
    return QString();
}

void MapListPage::updateList()
{
    updateContent(m_pageNumber);
    fillTable(m_pageNumber);
    ZRMapManager *maps = mapManager();
    const QStringList list = mapList();
    const QString placeholder = placeholderImagePath();
    QStringList paths;
    QMap<QString, QString> titles;
    // Each id gets a path, if need be the placeholder, because setImageList takes paths and ids as
    // parallel lists. Ids without a catalogue entry stay in the cover flow but get no table row:
    // five ids with one unknown give five pictures and four rows.
    for (const QString &id : list) {
        const QString path = browserThumbnailPath(id);
        paths << (QFile::exists(path) ? path : placeholder);
        if (MapEntry *entry = maps ? maps->mapEntry(id) : nullptr)
            titles.insert(id, entry->title);
    }
    coverFlowScene->setImageList(paths, list);
    coverFlowScene->setTitles(titles);
    coverFlowScene->restartTimer(0);
}

void MapListPage::fillTable(int)
{
    table->selectionModel()->clearSelection();
    const QStringList list = mapList();
    MyListModel *model = tableWidget->model;
    ZRMapManager *maps = mapManager();
    if (model) {
        model->clear();
        int select = -1;
        // Counts the rows really added, not the position in the list. For the ids A, B, C with B
        // unknown, a pending C is row 1.
        int counter = 0;
        for (const QString &id : list) {
            MapEntry *entry = maps ? maps->mapEntry(id) : nullptr;
            if (!entry)
                continue;
            auto *item = new MyListItem;
            model->items.append(item);
            item->title = entry->title;
            const QColor colour
                = vzCatalogue ? vzCatalogue->color(entry->indexTopicNumber) : QColor(Qt::gray);
            item->icon.addPixmap(badgePixmap(entry->pageText, colour), QIcon::Normal, QIcon::Off);
            item->mapId = entry->key;
            // The pending id is used up by the first row that matches, so the next refill falls
            // back to row 0. If no row matches, it stays pending.
            if (!pendingMapId.isEmpty() && pendingMapId == item->mapId) {
                select = counter;
                pendingMapId.clear();
            }
            ++counter;
        }
        if (select < 0 && !model->items.isEmpty())
            select = 0;
        if (select >= 0) {
            // A false fillSelects skips the selection for one refill only and is then set back. An
            // empty list does not use it up.
            if (fillSelects)
                table->selectionModel()->select(
                    model->index(select, 0), QItemSelectionModel::Select);
            else
                fillSelects = true;
        }
        emit model->layoutChanged();
    }
    if (!keepTableTitle)
        setTableTitle(listTitle());
}

void MapListPage::slotDeleteEntry()
{
    const QModelIndexList selected = table->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    // 257 is Qt::UserRole + 1.
    const QString id = selected.first().model() ? selected.first().data(257).toString() : QString();
    const QStringList list = mapList();
    const int position = list.indexOf(id);
    // The neighbour must be picked before the entry is removed, while its position is still known.
    // From A, B, C, deleting B leads to C, and deleting the last one, C, leads to A.
    QString neighbour;
    if (!list.isEmpty())
        neighbour = position >= 0 && position + 1 < list.size() ? list[position + 1] : list.first();
    removeEntry(id);
    // While this is set, fillTable leaves the heading alone instead of setting it to listTitle. It
    // must be reset afterwards, or retranslate would no longer set the heading either.
    keepTableTitle = true;
    updateList();
    coverFlowScene->setCurrentMap(neighbour);
    keepTableTitle = false;
}

PageFavoriten2::PageFavoriten2(QWidget *parent)
    : MapListPage(
        parent, QStringLiteral("PageFavoriten2"), QSize(1196, 734), 5, QStringLiteral("FavCFScene"))
{
    MyUI::instance()->stylePageFavoriten2(ui);
    // Called here and not in the MapListPage constructor, because listTitle is pure virtual there
    // and this class's override cannot be reached until the base is built.
    retranslate();
}

QStringList PageFavoriten2::mapList() const
{
    ZRMapManager *maps = mapManager();
    return maps ? maps->favorites() : QStringList();
}

void PageFavoriten2::removeEntry(const QString &mapId)
{
    if (ZRMapManager *maps = mapManager())
        maps->removeFavorite(mapId);
}

// Moves an existing selection to the row of the given map. Nothing happens on a removal or when no
// row is selected.
void PageFavoriten2::favoritenChanged(const QString &mapId, bool removed)
{
    if (!table || removed)
        return;
    QItemSelectionModel *selection = table->selectionModel();
    const QModelIndexList selected = selection->selectedIndexes();
    if (selected.isEmpty())
        return;
    if (selected.first().isValid())
        selection->select(selected.first(), QItemSelectionModel::Deselect);
    const QString title = tableTitleOfMap(mapId);
    QAbstractItemModel *model = table->model();
    // The row is found by its title, not its id, so of two maps with the same title the upper one
    // is selected. The old row is already deselected, so without a hit nothing remains selected.
    const QModelIndexList hits = model->match(
        model->index(0, 0), Qt::UserRole + 3, title, 1, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!hits.isEmpty())
        selection->select(hits.first(), QItemSelectionModel::Select);
}

PageVerlauf::PageVerlauf(QWidget *parent)
    : MapListPage(
        parent, QStringLiteral("PageVerlauf"), QSize(1196, 795), 6, QStringLiteral("HisCFScene"))
{
    MyUI::instance()->stylePageVerlauf(ui);
    retranslate();
}

QStringList PageVerlauf::mapList() const
{
    ZRMapManager *maps = mapManager();
    // Without a manager the list is empty, and the page then shows neither rows nor pictures.
    return maps ? maps->history() : QStringList();
}

void PageVerlauf::removeEntry(const QString &mapId)
{
    if (ZRMapManager *maps = mapManager())
        maps->removeHistoryEntry(mapId);
}
