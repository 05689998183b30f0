/*
 * Shows the maps of one entry as two parallel lists, titles and thumbnails, tied together by map
 * id rather than by row. showMaps empties both models, settles the heading and calls fillLists,
 * which adds a row to each for a known map and hands the image paths to the loader; images come
 * back through slotSetImage. A press on a title selects the matching thumbnail, and a thumbnail's
 * button leads back to the title or to an action. The models are emptied without a signal, so
 * clearMaps has to announce it with layoutChanged.
 */
#include "browser/KartenTitelWidget3.h"

#include "browser/BrowserContext.h"
#include "browser/ContentHelper2.h"
#include "browser/MyListModel.h"
#include "browser/ThumbnailListModel.h"
#include "browser/ThumbnailListviewItemDelegate.h"
#include "browser/TitelListviewItemDelegate.h"
#include "catalogue/Map.h"
#include "catalogue/VZCatalog.h"
#include "catalogue/ZRMapManager.h"
#include "core/Messages.h"
#include "core/ProduktContext.h"
#include "core/ProduktFileStructure.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mainwindow/skin/MyUI.h"
#include "mapview/ZRViewControl.h"
#include "ui_KartenTitelWidget3.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

KartenTitelWidget3::KartenTitelWidget3(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::KartenTitelWidget3)
{
    ui->setupUi(this);
    MyUI::instance()->scaleLayouts({ui->horizontalLayout_4, ui->verticalLayout_8,
        ui->verticalLayout_7, ui->horizontalLayout_2, ui->verticalLayout});
    connect(ui->tableWidgetKartenTitel, &QListView::pressed, this,
        &KartenTitelWidget3::slotTableItemClicked);
    connect(ui->tableWidgetKartenTitel, &QListView::doubleClicked, this,
        &KartenTitelWidget3::slotTableItemDoubleClicked);
    // A view receives its mouse events through the viewport, so the filter has to sit there and
    // not on the view.
    ui->tableWidgetKartenTitel->viewport()->installEventFilter(this);

    // setModel does not take ownership and the models get no parent, so the destructor deletes
    // them. The delegates are children of their views.
    m_titleModel = new MyListModel();
    ui->tableWidgetKartenTitel->setModel(m_titleModel);
    ui->tableWidgetKartenTitel->setResizeMode(QListView::Adjust);
    ui->tableWidgetKartenTitel->setWrapping(true);
    ui->tableWidgetKartenTitel->setItemDelegate(
        new TitelListviewItemDelegate(ui->tableWidgetKartenTitel));
    ui->tableWidgetKartenTitel->setFocusPolicy(Qt::NoFocus);

    m_thumbnailModel = new ThumbnailListModel();
    ui->thumbnailView->setModel(m_thumbnailModel);
    ui->thumbnailView->setResizeMode(QListView::Adjust);
    ui->thumbnailView->setWrapping(true);
    auto *delegate = new ThumbnailListviewItemDelegate(ui->thumbnailView);
    ui->thumbnailView->setItemDelegate(delegate);
    ui->thumbnailView->setFocusPolicy(Qt::NoFocus);
    const double s = MyUI::scale();
    // The delegate is measured with an invalid index, so it must give a size without a row. The
    // addition is 13 pixels at scale 1 and int(4.5 + 15) = 19 at scale 1.5.
    ui->thumbnailView->setMinimumHeight(
        delegate->sizeHint(QStyleOptionViewItem(), QModelIndex()).height()
        + int(3 * s + int(10 * s)));
    connect(delegate, &ThumbnailListviewItemDelegate::signalButtonClicked, this,
        &KartenTitelWidget3::slotButtonClicked);
    // The images come from the loader's thread; queueing moves the slot to the GUI thread, where
    // QPixmap and the models may be touched.
    connect(&m_loader, &ThumbnailLoader::signalImageReady, this, &KartenTitelWidget3::slotSetImage,
        Qt::QueuedConnection);
    MyUI::instance()->styleKartenTitelWidget3(ui);
}

KartenTitelWidget3::~KartenTitelWidget3()
{
    // The loader is stopped before the things its results would touch are gone. Deleting ui frees
    // only the struct of pointers; the widgets are children and go with the base class.
    m_loader.cancel();
    delete ui;
    delete m_titleModel;
    delete m_thumbnailModel;
}

QListView *KartenTitelWidget3::listView() const
{
    return ui->tableWidgetKartenTitel;
}

QListView *KartenTitelWidget3::thumbsView() const
{
    return ui->thumbnailView;
}

void KartenTitelWidget3::showMaps(
    const QString &key, const QStringList &mapIds, int chapter, int section, bool isDoublePage)
{
    m_key = key;
    // Selections go first, while the rows they point to still exist.
    ui->tableWidgetKartenTitel->clearSelection();
    ui->thumbnailView->clearSelection();
    m_titleModel->clear();
    m_thumbnailModel->clear();
    if (isDoublePage) {
        ZRMapManager *maps = browser::mapManager();
        if (Doppelseite *page = maps ? maps->doublePage(key) : nullptr) {
            ProduktContext *p = browser::produkt();
            const QString topic = p ? p->vzCatalogue()->name(page->topicNumber) : QString();
            setHeader(topic, page->title);
        }
    }
    // Shows the heading last given to setHeader, by the block above or by the caller beforehand.
    // clearMaps empties the label but not m_heading.
    ui->labelThema->setText(m_heading);
    fillLists(mapIds, chapter, section);
}

void KartenTitelWidget3::fillLists(const QStringList &mapIds, int chapter, int section)
{
    // An older load must end before the lists are refilled. One of its images that is already
    // queued finds no row with its id, unless the new list holds the same map.
    if (!m_loader.isCanceled())
        m_loader.cancel();
    const double s = MyUI::scale();
    const QString placeholder = browser::productPath(ProduktFileStructure::PlaceholderThumbnail);
    m_placeholder = QPixmap(placeholder);
    if (!m_placeholder.isNull())
        m_placeholder = m_placeholder.scaled(
            int(256 * s), int(256 * s), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    ZRMapManager *maps = browser::mapManager();
    ProduktContext *p = browser::produkt();
    StringMap request;
    for (const QString &id : mapIds) {
        MapEntry *entry = maps ? maps->mapEntry(id) : nullptr;
        // An id the map manager does not know gets neither row nor image request, so both lists
        // stay the same length.
        if (!entry)
            continue;
        auto *title = new MyListItem;
        title->title = entry->displayTitle.isEmpty() ? entry->title : entry->displayTitle;
        const QColor colour
            = p ? p->vzCatalogue()->color(entry->indexTopicNumber) : QColor(Qt::gray);
        title->icon.addPixmap(
            ContentHelper2::badgePixmap(entry->pageText, colour), QIcon::Normal, QIcon::Off);
        title->mapId = entry->key;
        // Chapter 3 and section 2 turn key K into K#3.2; a negative chapter leaves mapRef empty.
        if (chapter >= 0)
            title->mapRef = entry->key + "#" + QStringLiteral("%1.%2").arg(chapter).arg(section);
        m_titleModel->items.append(title);
        auto *thumb = new ThumbnailItem;
        thumb->mapId = entry->key;
        m_thumbnailModel->items.append(thumb);
        request.insert(id, mapThumbnailPath(id));
    }
    emit m_titleModel->layoutChanged();
    m_loader.load(request);
}

void KartenTitelWidget3::setHeader(const QString &topicName, const QString &heading)
{
    ui->labelVerzeichnis->setText(topicName);
    m_heading = heading;
    ui->labelThema->setText(heading);
}

void KartenTitelWidget3::slotSetImage(const QString &mapId, const QImage &image)
{
    for (ThumbnailItem *item : qAsConst(m_thumbnailModel->items)) {
        if (item->mapId != mapId)
            continue;
        // A null image is replaced by the placeholder, which is itself null if its file could not
        // be read.
        item->pixmap = image.isNull() ? m_placeholder : QPixmap::fromImage(image);
        break;
    }
    emit m_thumbnailModel->layoutChanged();
}

void KartenTitelWidget3::slotTableItemClicked(const QModelIndex &index)
{
    if (index.row() < 0 || index.column() < 0)
        return;
    selectThumbnail(index.data(MyListModel::ROLE_MAPID).toString());
}

void KartenTitelWidget3::selectThumbnail(const QString &mapId)
{
    QItemSelectionModel *selection = ui->thumbnailView->selectionModel();
    // Cleared before the search, so an empty or unknown id leaves no thumbnail selected.
    selection->clearSelection();
    if (mapId.isEmpty())
        return;
    const QModelIndexList hits = m_thumbnailModel->match(m_thumbnailModel->index(0, 0),
        ThumbnailListModel::ROLE_MAPID, mapId, 1, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (hits.isEmpty())
        return;
    selection->select(hits.first(), QItemSelectionModel::Select);
    ui->thumbnailView->scrollTo(hits.first(), QAbstractItemView::EnsureVisible);
}

void KartenTitelWidget3::selectTitle(const QString &title, bool skip)
{
    if (skip)
        return;
    const QModelIndexList hits = m_titleModel->match(m_titleModel->index(0, 0),
        MyListModel::ROLE_TITLE, title, 1, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (hits.isEmpty()) {
        // An unknown title clears the thumbnail selection but leaves the title list as it was.
        selectThumbnail(QString());
        return;
    }
    QItemSelectionModel *selection = ui->tableWidgetKartenTitel->selectionModel();
    const QModelIndexList selected = selection->selectedIndexes();
    // The Select flag adds to the selection, so the previous row has to be deselected first.
    if (!selected.isEmpty())
        selection->select(selected.first(), QItemSelectionModel::Deselect);
    selection->select(hits.first(), QItemSelectionModel::Select);
    selectThumbnail(hits.first().data(MyListModel::ROLE_MAPID).toString());
}

void KartenTitelWidget3::slotTableItemDoubleClicked(const QModelIndex &index)
{
    emit signalChangeMapView(index.data(MyListModel::ROLE_MAPID).toString());
}

void KartenTitelWidget3::pressTitleOf(const QString &mapId)
{
    const QModelIndexList hits = m_titleModel->match(m_titleModel->index(0, 0),
        MyListModel::ROLE_MAPID, mapId, 1, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (hits.isEmpty())
        return;
    QItemSelectionModel *selection = ui->tableWidgetKartenTitel->selectionModel();
    const QModelIndexList selected = selection->selectedIndexes();
    if (!selected.isEmpty())
        selection->select(selected.first(), QItemSelectionModel::Deselect);
    selection->select(hits.first(), QItemSelectionModel::Select);
    // Emitting pressed runs slotTableItemClicked, which selects the thumbnail, and reaches any
    // other listener on the view as well.
    emit ui->tableWidgetKartenTitel->pressed(hits.first());
}

void KartenTitelWidget3::slotButtonClicked(int id, const QModelIndex &index)
{
    const QString mapId = index.data(ThumbnailListModel::ROLE_MAPID).toString();
    switch (id) {
    case 259:
        pressTitleOf(mapId);
        emit signalChangeMapView(mapId);
        break;
    case 260: {
        ZRMapManager *maps = browser::mapManager();
        if (!maps)
            return;
        if (index.data(ThumbnailListModel::ROLE_FAVORITE).toBool()) {
            // Removing asks first and needs the message box; without one the favourite stays.
            // Adding happens at once.
            Messages::Box *box = browser::messages();
            if (box
                && box->question(browser::topWidget(), tr("Achtung"),
                       tr("Möchten Sie diese Karte aus Ihren Favoriten entfernen?"),
                       QMessageBox::Yes | QMessageBox::No)
                    == QMessageBox::Yes)
                maps->removeFavorite(mapId);
        } else {
            maps->addFavorite(mapId);
        }
        // No item of the model changes here, so the view would not redraw by itself.
        ui->thumbnailView->viewport()->update();
        break;
    }
    case 261:
        // Waits until the click has been handled. The id is captured by value, and the call is
        // dropped if the widget is destroyed first.
        QTimer::singleShot(0, this, [mapId] {
            if (ZRViewControl *view = browser::viewControl())
                view->open3DView(mapId);
        });
        break;
    case 263:
        pressTitleOf(mapId);
        if (ZRViewControl *view = browser::viewControl())
            view->slotShowAufgaben(mapId);
        break;
    case 264:
        if (ProduktContext *p = browser::produkt())
            p->skinManager()->openCoachLink(mapId);
        break;
    default: break;
    }
}

bool KartenTitelWidget3::eventFilter(QObject *watched, QEvent *event)
{
    // Plain moves are kept from the title list, so dragging over its rows does not shift the
    // selection; moves with a modifier key pass.
    if (watched == ui->tableWidgetKartenTitel->viewport() && event->type() == QEvent::MouseMove
        && static_cast<QMouseEvent *>(event)->modifiers() == Qt::NoModifier)
        return true;
    return QWidget::eventFilter(watched, event);
}

void KartenTitelWidget3::clearMaps()
{
    // The loader is not stopped here; an image that still arrives finds no item to fill.
    m_titleModel->clear();
    emit m_titleModel->layoutChanged();
    m_thumbnailModel->clear();
    emit m_thumbnailModel->layoutChanged();
    ui->labelVerzeichnis->clear();
    ui->labelThema->clear();
    m_key.clear();
}

void KartenTitelWidget3::slotBtnClicked(int id)
{
    // These two ids bring the title list back to its start; other ids leave it alone.
    if (id == 22 || id == 23)
        ui->tableWidgetKartenTitel->horizontalScrollBar()->setValue(0);
}
