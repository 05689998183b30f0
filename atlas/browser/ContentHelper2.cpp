/*
 * Keeps a page's top table, table, cover-flow wheel and map-title lists on the same map, whichever
 * of them the user moves. A press in a table runs downwards: the top row picks a key, the key
 * yields a table row, and that row's map id goes to the wheel and the title lists. A new front
 * frame in the wheel runs the other way, selecting rows through the selection models so that the
 * press handlers are not started again. Two flags steer this: fillSelects decides whether a table
 * fill may select a row, and highlightPending lets the next scroll redraw a highlight. The set...
 * functions must have wired the widgets before the handlers can do anything useful.
 */
#include "browser/ContentHelper2.h"

#include "browser/BrowserContext.h"
#include "browser/CfScene.h"
#include "browser/HighlightScrollBar.h"
#include "browser/KartenTitelWidget3.h"
#include "browser/MyListModel.h"
#include "browser/TableWidgetUi2.h"
#include "browser/TopBarWidget2.h"
#include "browser/ViewsWidgetUi2.h"
#include "catalogue/VZCatalog.h"
#include "catalogue/ZRMapManager.h"
#include "core/ProduktContext.h"
#include "core/ProduktFileStructure.h"
#include "mainwindow/kit/FlickCharm.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"
#include "mapview/ZRViewControl.h"
#include "ui_TopBarWidget2.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>

#include <cmath>

// ContentHelper2 is no QObject, so this object receives the signals and emits on its behalf. Its
// back pointer is not owned.
ContentHelperPrivate2::ContentHelperPrivate2(ContentHelper2 *helper, QObject *parent)
    : QObject(parent)
    , owner(helper)
{
    setObjectName(QStringLiteral("ContenHelperPrivate2"));
}

void ContentHelperPrivate2::slotFrontFrame(const QString &id)
{
    owner->frontFrameChanged(id);
}

void ContentHelperPrivate2::slotTopTableItemClicked(const QModelIndex &index)
{
    owner->topTableItemClicked(index, true);
}

void ContentHelperPrivate2::slotTableItemClicked(const QModelIndex &index)
{
    owner->tableItemClicked(index);
}

void ContentHelperPrivate2::slotViewSelection(int id)
{
    owner->viewSelected(id);
}

void ContentHelperPrivate2::slotKartenTableItemClicked(const QModelIndex &index)
{
    owner->mapTableItemClicked(index);
}

void ContentHelperPrivate2::slotChangeMapViewPrivate(const QString &id)
{
    owner->changeMapViewPrivate(id);
}

void ContentHelperPrivate2::slotBtnClicked(int id)
{
    // This goes straight to the table widget; the helper itself has no handler for the buttons.
    if (owner->tableWidget)
        owner->tableWidget->slotBtnClicked(id);
}

void ContentHelperPrivate2::slotFavoriten(const QString &id, bool removed)
{
    owner->favoritenChanged(id, removed);
}

void ContentHelperPrivate2::slotTableItemDoubleClicked(const QModelIndex &index)
{
    owner->tableItemDoubleClicked(index);
}

void ContentHelperPrivate2::slotScrollBarValueChanged(int)
{
    // The new value is ignored. Which bar moved is known only through sender(), so this slot has
    // to be reached by a signal and not by a plain call.
    owner->scrollBarMoved(sender());
}

ContentHelper2::ContentHelper2(QWidget *page)
{
    // Without a product both catalogues stay null, which is why topKeySelected tests vzCatalogue
    // before use.
    if (ProduktContext *p = browser::produkt()) {
        vzCatalogue = p->vzCatalogue();
        sgCatalogue = p->sgCatalogue();
    }
    // The page becomes the QObject parent of d, but the destructor below also deletes it. That
    // works because deleting a child takes it off its parent's list, and the page class has
    // QWidget as its first base, so this helper is destroyed before QWidget deletes its children.
    d = new ContentHelperPrivate2(this, page);
}

ContentHelper2::~ContentHelper2()
{
    // The charms are created without a parent, so they are deleted here. The scroll bars are not,
    // because each belongs to the view it was installed in.
    delete topTableFlick;
    delete tableFlick;
    delete mapTableFlick;
    delete thumbnailFlick;
    delete d;
}

QString browserThumbnailPath(const QString &mapId)
{
    return QDir::toNativeSeparators(browser::userFolder(QStringLiteral("Thumbnails"))
        + QDir::separator() + "T_" + mapId + ".ialpha");
}

ZRMapManager *ContentHelper2::mapManager()
{
    return browser::mapManager();
}

QString ContentHelper2::placeholderImagePath()
{
    return browser::productPath(ProduktFileStructure::PlaceholderThumbnail);
}

void ContentHelper2::updateContent(int)
{
    // Forgetting the front map makes frontFrameChanged accept the next frame even if it shows the
    // same map as before the refill.
    frontMapId.clear();
    if (viewsWidget)
        viewsWidget->selectView(0);
    if (coverFlowScene)
        coverFlowScene->setThemeFolder(browser::themeFolder());
    if (tableWidget)
        tableWidget->slotBtnClicked(23);
    if (mapTitleWidget)
        mapTitleWidget->slotBtnClicked(23);
}

int ContentHelper2::topRowOfKey(int key)
{
    // By default the key is the row itself: key 4 stands in row 4. A page whose top table is
    // ordered differently has to override this, or syncTopTable selects the wrong row.
    return key;
}

void ContentHelper2::changeMapViewPrivate(const QString &) { }

void ContentHelper2::tableItemActivated() { }

QStringList ContentHelper2::mapsOfGroup(const QString &mapId)
{
    return mapGroupOf(mapId).mapIds;
}

ContentHelper2::MapGroup ContentHelper2::mapGroupOf(const QString &)
{
    return {};
}

// Needs both table and mapTitleWidget, which it uses unchecked. Without a selected table row or a
// map id the old list stays, whereas a map without a group clears it.
void ContentHelper2::showMapList(const QString &mapId)
{
    if (!table->selectionModel()->hasSelection() || mapId.isEmpty())
        return;
    const MapGroup group = mapGroupOf(mapId);
    if (group.mapIds.isEmpty()) {
        mapTitleWidget->clearMaps();
        return;
    }
    if (!group.doublePages)
        mapTitleWidget->setHeader(group.header, group.subheader);
    mapTitleWidget->showMaps(mapId, group.mapIds, group.key1, group.key2, group.doublePages);
    mapTitleWidget->selectTitle(group.firstTitle, false);
    QAbstractItemView *titles = mapTitleWidget->listView();
    const QModelIndexList selected = titles->selectionModel()->selectedIndexes();
    if (!selected.isEmpty()) {
        // The flag is set before scrollTo because a scroll moves the bar, and scrollBarMoved then
        // places the highlight for the new position. The direct call afterwards covers the case
        // where the row was already visible and nothing scrolled.
        highlightPending = true;
        titles->scrollTo(selected.first(), QAbstractItemView::EnsureVisible);
        highlightCurrentItem(titles, selected.first());
    }
    QAbstractItemView *thumbs = mapTitleWidget->thumbsView();
    const QModelIndexList thumbSelected = thumbs->selectionModel()->selectedIndexes();
    if (!thumbSelected.isEmpty())
        highlightCurrentItem(thumbs, thumbSelected.first());
}

void ContentHelper2::refreshHighlights(std::initializer_list<HighlightScrollBar *> bars)
{
    for (HighlightScrollBar *bar : bars) {
        // scrollBarMoved clears the flag when it has handled a bar, so it must be raised again for
        // the next one.
        highlightPending = true;
        scrollBarMoved(bar);
    }
}

void ContentHelper2::favoritenChanged(const QString &, bool) { }

void ContentHelper2::topKeySelected(int key)
{
    if (coverFlowScene && vzCatalogue)
        coverFlowScene->setTitleBackground(vzCatalogue->color(key));
}

int ContentHelper2::tableRowOfKey(int)
{
    // With this default syncTable finds no rows belonging to a key (first row 0, end row 0) and
    // falls back to searching the whole table.
    return 0;
}

void ContentHelper2::topTableSynced(int) { }

void ContentHelper2::showView(int id)
{
    if (viewsWidget)
        viewsWidget->showView(id);
}

// Creates bar and charm on the first call and stores them through the references; once both exist,
// a further call changes nothing. The bar has to come first, as the charm's press and release
// signals are connected to it.
void ContentHelper2::setUpView(QAbstractItemView *view, HighlightScrollBar *&bar,
    FlickCharm *&charm, const char *name, bool alwaysOn)
{
    if (!bar) {
        bar = new HighlightScrollBar(Qt::Horizontal, view);
        bar->setObjectName(QLatin1String(name));
        QObject::connect(bar, SIGNAL(valueChanged(int)), d, SLOT(slotScrollBarValueChanged(int)));
        bar->setContextMenuPolicy(Qt::NoContextMenu);
        bar->setHighlightColor(0, skinColor(200));
        bar->setHighlightPriority(0, 0);
        view->setHorizontalScrollBar(bar);
    }
    if (!charm) {
        charm = new FlickCharm();
        charm->activateOn(view);
        view->setHorizontalScrollBarPolicy(
            alwaysOn ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
        view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        QObject::connect(charm, SIGNAL(signalPress()), bar, SLOT(slotStopAnimation()));
        QObject::connect(charm, SIGNAL(signalRelease()), bar, SLOT(slotStartAnimation()));
    }
}

void ContentHelper2::setTopBar(TopBarWidget2 *bar)
{
    topBar = bar;
    if (!bar)
        return;
    topTable = bar->ui->lv;
    // These connections are not unique: setting the same bar twice would run the slot twice for
    // one press.
    QObject::connect(
        topTable, SIGNAL(pressed(QModelIndex)), d, SLOT(slotTopTableItemClicked(QModelIndex)));
    topTable->setFocusPolicy(Qt::NoFocus);
    setUpView(topTable, topTableBar, topTableFlick, "mHSBarTopTable", true);
}

void ContentHelper2::setTableWidget(TableWidgetUi2 *widget)
{
    tableWidget = widget;
    if (!widget)
        return;
    // If the widget's table is not an item view, table becomes null and the handlers skip their
    // table steps.
    table = qobject_cast<QAbstractItemView *>(widget->table());
    if (!table)
        return;
    QObject::connect(
        table, SIGNAL(pressed(QModelIndex)), d, SLOT(slotTableItemClicked(QModelIndex)));
    setUpView(table, tableBar, tableFlick, "mHSBarTable", true);
    // The handlers scroll to the chosen row themselves with scrollTo, so the view must not also
    // scroll when its current item changes.
    table->setAutoScroll(false);
}

void ContentHelper2::setViewsWidget(ViewsWidgetUi2 *widget)
{
    viewsWidget = widget;
    if (!widget)
        return;
    // The wheel and the title widget are taken out of the views widget here, so a page calls this
    // instead of setting them one by one.
    setCoverFlowScene(widget->coverFlowScene);
    setMapTitleWidget(widget->mapTitleWidget());
    QObject::connect(widget, SIGNAL(signalViewSelection(int)), d, SLOT(slotViewSelection(int)));
    widget->selectView(0);
}

void ContentHelper2::setCoverFlowScene(CfScene *scene)
{
    coverFlowScene = scene;
    if (!scene)
        return;
    QObject::connect(scene, SIGNAL(signalFrontFrame(QString)), d, SLOT(slotFrontFrame(QString)));
    QObject::connect(
        scene, SIGNAL(signalFavoriten(QString, bool)), d, SLOT(slotFavoriten(QString, bool)));
    // The connections to the view control are made only if it exists at this moment; nothing here
    // makes them up later.
    if (ZRViewControl *control = browser::viewControl()) {
        QObject::connect(
            scene, SIGNAL(signalChangeMapView(QString)), control, SLOT(slotChangeMapView(QString)));
        QObject::connect(
            scene, &CfScene::signalShow3dView, control, &ZRViewControl::slotShow3dView);
        QObject::connect(
            scene, &CfScene::signalShowAufgaben, control, &ZRViewControl::slotShowAufgaben);
    }
    scene->setThemeFolder(browser::themeFolder());
}

void ContentHelper2::setMapTitleWidget(KartenTitelWidget3 *widget)
{
    mapTitleWidget = widget;
    if (!widget)
        return;
    QObject::connect(widget->listView(), SIGNAL(pressed(QModelIndex)), d,
        SLOT(slotKartenTableItemClicked(QModelIndex)));
    if (ZRViewControl *control = browser::viewControl())
        QObject::connect(widget, SIGNAL(signalChangeMapView(QString)), control,
            SLOT(slotChangeMapView(QString)));
    setUpView(widget->listView(), mapTableBar, mapTableFlick, "mHSBarKtWidget", false);
    setUpView(widget->thumbsView(), thumbnailBar, thumbnailFlick, "mHSBarKtThumbsWidget", false);
    // Must follow setUpView, which creates thumbnailBar.
    thumbnailBar->snapEnabled = false;
}

void ContentHelper2::setUpListPage(
    TopBarWidget2 *bar, TableWidgetUi2 *tableUi, ViewsWidgetUi2 *views)
{
    setTopBar(bar);
    setTableWidget(tableUi);
    setViewsWidget(views);
    // The scene is used unchecked, so the views widget passed in has to exist and bring one.
    coverFlowScene->setWheelScale(1.3f);
}

void ContentHelper2::startRefill(QWidget *topBarHolder, int key)
{
    topBarHolder->setMaximumHeight(topBar->maximumHeight());
    // The qualified call runs the base version even if the page overrides updateContent, so an
    // override can call startRefill without recursing. It resets the views before fillTable puts
    // new rows in.
    ContentHelper2::updateContent(key);
    fillTable(key);
}

void ContentHelper2::addGroupMaps(CoverFlowItems &items, const QStringList &mapIds, int key1,
    int key2, const QString &placeholder)
{
    ZRMapManager *maps = mapManager();
    for (const QString &m : mapIds) {
        const QString path = browserThumbnailPath(m);
        // A missing thumbnail still adds a path, which keeps paths and ids the same length and in
        // the same order.
        items.paths << (QFile::exists(path) ? path : placeholder);
        // Map "K12" with keys 3 and 1 gets the id "K12#3.1". The suffix keeps the entries of a map
        // filed in several groups apart, both in the wheel and as keys of the titles.
        const QString id = m + "#" + QStringLiteral("%1.%2").arg(key1).arg(key2);
        items.ids << id;
        items.titles.insert(id, maps->mapTitle(m));
    }
}

void ContentHelper2::showCoverFlowItems(const CoverFlowItems &items)
{
    coverFlowScene->setImageList(items.paths, items.ids, items.wheelIds);
    coverFlowScene->setTitles(items.titles);
}

void ContentHelper2::activateTopRow(int row)
{
    QAbstractItemModel *model = topTable->model();
    if (model && model->rowCount() > row) {
        const QModelIndex index = model->index(row, 0);
        // Select adds to the selection and does not remove a row selected earlier.
        topTable->selectionModel()->select(index, QItemSelectionModel::Select);
        topTableItemClicked(index, true);
    }
}

void ContentHelper2::appendTableRow(MyListModel *model, MyListItem *item, int &remembered)
{
    model->items.append(item);
    // Clearing the pending id at the first match means that a later row with the same map does not
    // replace the remembered one.
    if (!pendingMapId.isEmpty() && pendingMapId == item->mapId) {
        remembered = model->items.size() - 1;
        pendingMapId.clear();
    }
}

// Expects remembered to be -1 if no row matched: with five rows it then becomes 0, with none the
// function returns and leaves fillSelects as it is. A fill that finds fillSelects false selects
// nothing and only sets it to true, so the suppression lasts for one fill.
void ContentHelper2::selectRememberedRow(MyListModel *model, int remembered)
{
    if (remembered < 0 && !model->items.isEmpty())
        remembered = 0;
    if (remembered < 0)
        return;
    if (fillSelects)
        table->selectionModel()->select(model->index(remembered, 0), QItemSelectionModel::Select);
    else
        fillSelects = true;
}

// Call this for one view only. Each call also connects d to the view control, so after a second
// call a double-click would be delivered there twice.
void ContentHelper2::setDoubleClickView(QAbstractItemView *view)
{
    if (!view)
        return;
    QObject::connect(
        view, SIGNAL(doubleClicked(QModelIndex)), d, SLOT(slotTableItemDoubleClicked(QModelIndex)));
    if (ZRViewControl *control = browser::viewControl())
        QObject::connect(
            d, SIGNAL(signalChangeMapView(QString)), control, SLOT(slotChangeMapView(QString)));
}

void ContentHelper2::forwardCoverFlowClicks()
{
    // Has an effect only after the scene has been set.
    if (coverFlowScene)
        QObject::connect(coverFlowScene, SIGNAL(signalChangeMapView(QString)), d,
            SLOT(slotChangeMapViewPrivate(QString)));
}

void ContentHelper2::highlightCurrentItem(QAbstractItemView *view, const QModelIndex &index)
{
    HighlightScrollBar::highlightItemOf(view, index);
}

void ContentHelper2::scrollBarMoved(QObject *object)
{
    auto *bar = qobject_cast<HighlightScrollBar *>(object);
    // Ordinary scrolling passes here without work; only a move announced through highlightPending
    // redraws the highlight, and the flag is then cleared even if no row is selected.
    if (!bar || !highlightPending)
        return;
    auto *view = qobject_cast<QAbstractItemView *>(bar->view);
    if (!view)
        return;
    if (QItemSelectionModel *selection = view->selectionModel()) {
        const QModelIndexList selected = selection->selectedIndexes();
        if (!selected.isEmpty() && selected.first().isValid())
            highlightCurrentItem(view, selected.first());
    }
    highlightPending = false;
}

// Returns false and leaves the old selection alone if there is no hit, even with deselectOld.
// Changing the selection through the model emits no pressed signal, so tableItemClicked is not
// started from here.
bool ContentHelper2::selectFirstHit(
    QAbstractItemView *view, const QModelIndexList &hits, bool deselectOld)
{
    if (!view || hits.isEmpty())
        return false;
    QItemSelectionModel *selection = view->selectionModel();
    if (deselectOld) {
        // The old row must be taken out by hand because Select only adds. Otherwise two rows would
        // be selected, and code reading the first of selectedIndexes() could get the old one.
        const QModelIndexList selected = selection->selectedIndexes();
        if (!selected.isEmpty() && selected.first().isValid())
            selection->select(selected.first(), QItemSelectionModel::Deselect);
    }
    selection->select(hits.first(), QItemSelectionModel::Select);
    highlightPending = true;
    highlightCurrentItem(view, hits.first());
    view->scrollTo(hits.first(), QAbstractItemView::EnsureVisible);
    return true;
}

// With byUser false the top row is only being brought in line with the wheel: the table may be
// refilled, but no row is chosen and tableItemClicked is not called, so the wheel is not sent back
// to another map.
void ContentHelper2::topTableItemClicked(const QModelIndex &index, bool byUser)
{
    // syncTopTable clears fillSelects before it calls this, so a spinning wheel that caused the
    // change is not stopped by it.
    if (coverFlowScene && fillSelects)
        coverFlowScene->stopSpin();
    if (table)
        if (auto *bar = qobject_cast<HighlightScrollBar *>(table->horizontalScrollBar()))
            bar->slotStopAnimation();
    const int key = index.model() ? index.data(Qt::UserRole + 1).toInt() : 0;
    topKeySelected(key);
    if (!table)
        return;
    int row = -1;
    // A table holding all keys only jumps to the first row of the key. Otherwise the rows are
    // replaced by those of the key, and a user's click continues with row 0.
    if (tableHoldsAllKeys) {
        if (byUser)
            row = tableRowOfKey(key);
    } else {
        fillTable(key);
        if (byUser)
            row = 0;
    }
    if (row >= 0 && table->model()) {
        QItemSelectionModel *selection = table->selectionModel();
        const QModelIndexList selected = selection->selectedIndexes();
        if (!selected.isEmpty() && selected.first().isValid())
            selection->select(selected.first(), QItemSelectionModel::Deselect);
        const QModelIndex target = table->model()->index(row, 0);
        selection->select(target, QItemSelectionModel::Select);
        table->scrollTo(target, QAbstractItemView::EnsureVisible);
        // In an empty table the target index is invalid, and tableItemClicked returns at once.
        tableItemClicked(target);
    }
    if (topTable) {
        highlightPending = true;
        topTable->scrollTo(index, QAbstractItemView::EnsureVisible);
        highlightCurrentItem(topTable, index);
    }
}

void ContentHelper2::tableItemClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const QString id = index.data(Qt::UserRole + 1).toString();
    if (id.isEmpty())
        return;
    // The pressed row may belong to another key than the selected top row, which can happen only
    // when the table holds all keys.
    if (tableHoldsAllKeys)
        syncTopTable(id);
    tableItemActivated();
    if (coverFlowScene)
        coverFlowScene->setCurrentMap(id);
    if (viewsWidget) {
        const int view = viewsWidget->checkedView();
        // Views 0, 2 and 3 refresh the title list, and 2 and 3 also hand the map to the page
        // through changeMapViewPrivate. View 1 needs neither, as the wheel has already been set
        // above.
        if (view == 0 || view == 2 || view == 3) {
            if (mapTitleWidget)
                showMapList(id);
            if (view != 0)
                changeMapViewPrivate(id);
        }
    }
    if (table) {
        highlightPending = true;
        table->scrollTo(index, QAbstractItemView::EnsureVisible);
        highlightCurrentItem(table, index);
    }
}

void ContentHelper2::mapTableItemClicked(const QModelIndex &index)
{
    if (!index.isValid() || !mapTitleWidget)
        return;
    highlightPending = true;
    QString id = index.data(Qt::UserRole + 1).toString();
    // The thumbnail is looked up by the row's own id, before the reference replaces it. For a row
    // with id "K12" and reference "K12#3.1" the thumbnail gets "K12" and the wheel "K12#3.1";
    // without a reference both get "K12".
    mapTitleWidget->selectThumbnail(id);
    const QString ref = index.data(Qt::UserRole + 2).toString();
    if (!ref.isEmpty())
        id = ref;
    if (coverFlowScene)
        coverFlowScene->setCurrentMap(id);
    highlightPending = true;
    highlightCurrentItem(mapTitleWidget->listView(), index);
    // Raised again because a scroll of the title list may already have used up the flag.
    highlightPending = true;
    QAbstractItemView *thumbs = mapTitleWidget->thumbsView();
    const QModelIndexList selected = thumbs->selectionModel()->selectedIndexes();
    if (!selected.isEmpty())
        highlightCurrentItem(thumbs, selected.first());
}

void ContentHelper2::tableItemDoubleClicked(const QModelIndex &index)
{
    const QString id = index.model() ? index.data(Qt::UserRole + 1).toString() : QString();
    // The signal leaves through d, since this class cannot emit; setDoubleClickView connects it to
    // the view control.
    if (!id.isEmpty())
        emit d->signalChangeMapView(id);
}

void ContentHelper2::viewSelected(int id)
{
    if (!viewsWidget)
        return;
    const bool tableSelected
        = table && table->selectionModel() && table->selectionModel()->hasSelection();
    // The content is prepared before showView switches. View 0 lists the group of the wheel's
    // front map, while views 2 and 3 use the map of the selected table row. Without a selected row
    // the view just changes.
    if (id == 0 && mapTitleWidget && tableSelected)
        showMapList(frontMapId);
    else if ((id == 2 || id == 3) && tableSelected)
        changeMapViewPrivate(selectedTableMapId());
    showView(id);
}

void ContentHelper2::frontFrameChanged(const QString &id)
{
    if (id == frontMapId)
        return;
    frontMapId = id;
    if (tableHoldsAllKeys) {
        // The result is ignored here: the rows stay when the top row changes, so the old table row
        // must be deselected in either case.
        syncTopTable(id);
        syncTable(id, true);
    } else {
        // False means that the top row changed and the table was refilled for the new key, so
        // there is no old row to deselect. The top table must therefore be synchronised before the
        // table.
        const bool unchanged = syncTopTable(id);
        syncTable(id, unchanged);
    }
}

// Returns true if the top row was left as it is, including for an empty id or a negative key, and
// false if another row was selected and activated.
bool ContentHelper2::syncTopTable(const QString &mapId)
{
    if (!topTable || !topTable->model())
        return true;
    QItemSelectionModel *selection = topTable->selectionModel();
    const QModelIndexList selected = selection->selectedIndexes();
    const int current = selected.isEmpty() ? 0 : selected.first().data(Qt::UserRole + 1).toInt();
    if (mapId.isEmpty())
        return true;
    const int key = topKeyOfMap(mapId);
    if (key == current || key < 0)
        return true;
    const int row = topRowOfKey(key);
    if (!selected.isEmpty())
        selection->select(selected.first(), QItemSelectionModel::Deselect);
    const QModelIndex target = topTable->model()->index(row, 0);
    selection->select(target, QItemSelectionModel::Select);
    topTableSynced(0);
    // Must be cleared before the call below: it keeps the wheel spinning and stops the fill from
    // selecting a remembered or first row, because syncTable chooses the row afterwards.
    fillSelects = false;
    topTableItemClicked(target, false);
    return false;
}

void ContentHelper2::syncTable(const QString &mapId, bool deselectOld)
{
    if (table && table->model()) {
        QAbstractItemModel *model = table->model();
        const QString title = tableTitleOfMap(mapId);
        // A table of every topic repeats subtopic names ("Kein Unterthema vorhanden" in each
        // topic without subtopics): look among the rows of the map's own topic first.
        const int key = tableHoldsAllKeys ? topKeyOfMap(mapId) : -1;
        const int ownFirst = key >= 0 ? tableRowOfKey(key) : 0;
        // If key 2 starts at row 5 and key 3 at row 9, rows 5 to 8 are searched. The row count
        // caps the end in case the next key's row lies beyond the table.
        const int ownEnd = key >= 0 ? qMin(tableRowOfKey(key + 1), model->rowCount()) : 0;
        const QString none = QStringLiteral("Kein Unterthema vorhanden");
        // Rows of one title (the members of a blend group on the favourites page) are told
        // apart by the map id: the row of the map itself wins.
        QModelIndexList hits;
        // The complete id including its suffix is compared. If it is not found, the searches go
        // from narrow to wide: title, then the "none" text among the key's own rows, then the same
        // two in the whole table. Each runs only while there is no hit.
        if (!mapId.isEmpty())
            hits = model->match(model->index(0, 0), Qt::UserRole + 1, mapId, 1,
                Qt::MatchExactly | Qt::MatchCaseSensitive);
        for (const QString &text : {title, none})
            for (int row = ownFirst; hits.isEmpty() && row < ownEnd; ++row)
                if (model->index(row, 0).data(Qt::UserRole + 3).toString() == text)
                    hits.append(model->index(row, 0));
        for (const QString &text : {title, none})
            if (hits.isEmpty())
                hits = model->match(model->index(0, 0), Qt::UserRole + 3, text, 1,
                    Qt::MatchExactly | Qt::MatchCaseSensitive);
        selectFirstHit(table, hits, deselectOld);
    }
    // "K12#3.1" splits into base "K12" and group "3.1"; an id without "#" has an empty group. The
    // cached list is searched for the base, so mapsOfGroup has to return ids without suffix.
    const QString base = mapId.section(QLatin1Char('#'), 0, 0);
    // A map filed in several groups stands in the wheel once per group, told apart by the
    // suffix: the cached group holds for the suffix it was read for.
    const QString group = mapId.section(QLatin1Char('#'), 1);
    if (groupMapIds.isEmpty() || !groupMapIds.contains(base) || group != groupOfMapIds) {
        groupMapIds = mapsOfGroup(mapId);
        groupOfMapIds = group;
    }
    if (!groupMapIds.isEmpty() && viewsWidget) {
        // The third of eight maps is counted as 3 of 8, hence the +1 on the index. While the
        // wheel's title is hidden, -1 and 0 are passed instead.
        if (coverFlowScene && coverFlowScene->isTitleVisible())
            viewsWidget->setMapCounter(groupMapIds.indexOf(base) + 1, groupMapIds.size());
        else
            viewsWidget->setMapCounter(-1, 0);
    }
}

QString ContentHelper2::selectedTableMapId() const
{
    if (!table || !table->selectionModel())
        return QString();
    const QModelIndexList selected = table->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QString() : selected.first().data(Qt::UserRole + 1).toString();
}

QString ContentHelper2::currentMapId() const
{
    if (!viewsWidget)
        return QString();
    const int view = viewsWidget->checkedView();
    if (view == 0) {
        if (!mapTitleWidget)
            return QString();
        const QModelIndexList selected
            = mapTitleWidget->listView()->selectionModel()->selectedIndexes();
        if (selected.isEmpty())
            return QString();
        // Prefers the reference over the row's own id, as mapTableItemClicked does, so both name
        // the same map for a row.
        const QString ref = selected.first().data(Qt::UserRole + 2).toString();
        return ref.isEmpty() ? selected.first().data(Qt::UserRole + 1).toString() : ref;
    }
    if (view >= 1 && view <= 3)
        return frontMapId;
    return QString();
}

void ContentHelper2::setTableTitle(const QString &title)
{
    if (tableWidget)
        tableWidget->setTitle(title);
}

void ContentHelper2::retranslate()
{
    if (viewsWidget)
        viewsWidget->retranslate();
    if (tableWidget)
        tableWidget->clearTitle();
}

namespace {

// Draws text centred on a filled picture of 25 by 12 units times the interface scale, cut to whole
// pixels: scale 1.5 gives 37 by 18. Text wider than the picture is set in smallSize, which is not
// measured again, so very long text can still be cut off.
QPixmap drawBadge(const QString &text, const QColor &background, const QColor &pen, int size,
    int smallSize, int weight)
{
    const double s = MyUI::scale();
    QPixmap picture(int(s * 25), int(s * 12));
    picture.fill(background);
    QFont font(QStringLiteral("Verdana"), size, weight, false);
    if (QFontMetrics(font).horizontalAdvance(text) > picture.width())
        font.setPointSize(smallSize);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(pen);
    painter.drawText(QRect(0, 0, picture.width(), picture.height()), Qt::AlignCenter, text);
    return picture;
}

} // namespace

QPixmap ContentHelper2::badgePixmap(const QString &text, const QColor &background)
{
    return drawBadge(text, background, Qt::white, 6, 3, 75);
}

QPixmap ContentHelper2::badgePixmap(
    const QString &text, const QColor &background, const QColor &textColour)
{
    return drawBadge(text, background, textColour, 8, 6, QFont::Normal);
}
