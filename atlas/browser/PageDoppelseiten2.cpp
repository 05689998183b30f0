/*
 * Fills the top bar, the title table and the cover flow with double pages, and switches to the
 * picture of a single page. updateContent builds the cover flow lists and fillTable the rows, both
 * from the ZRMapManager, which may be null. A chosen page enters through changeMapViewPrivate: if
 * findPageFile finds a package, the unzipper is started and slotUnzipFinished goes on to showPage,
 * otherwise showPage is called at once. pendingPageId ties the finished signal to the last
 * request. currentPageId and firstShow decide whether showPage loads a picture and whether it
 * starts as a fresh view.
 */
#include "browser/PageDoppelseiten2.h"

#include "browser/BrowserContext.h"
#include "browser/CfScene.h"
#include "browser/HighlightScrollBar.h"
#include "browser/KartenTitelWidget3.h"
#include "browser/MyListModel.h"
#include "browser/PageVerzeichnis2.h"
#include "browser/TableWidgetUi2.h"
#include "browser/TopBarWidget2.h"
#include "browser/ViewsWidgetUi2.h"
#include "catalogue/CatalogueTables.h"
#include "catalogue/MapEntry.h"
#include "catalogue/VZCatalog.h"
#include "catalogue/ZRMapManager.h"
#include "core/AppContext.h"
#include "core/ProductNumbers.h"
#include "core/ProduktContext.h"
#include "core/ProduktFileStructure.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"
#include "mapview/PageFrame.h"
#include "mapview/PreviewScene.h"
#include "products/Unzip2.h"
#include "ui_PageVerzeichnis2.h"
#include "ui_TopBarWidget2.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QTimer>

namespace {

QString pageThumbnailPath(const QString &id)
{
    return QDir::toNativeSeparators(browser::userFolder(QStringLiteral("ThumbnailsSeiten"))
        + QDir::separator() + "T_" + id + ".ialpha");
}

// Empty when there is no product. findPageFile tests for that, because QString::replace with an
// empty search text would insert the replacement between all characters.
QString ownProductId()
{
    ProduktContext *p = browser::produkt();
    return p ? p->produktId() : QString();
}

} // namespace

PageDoppelseiten2::PageDoppelseiten2(QWidget *parent)
    : QWidget(parent)
    , ContentHelper2(this)
    , ui(new Ui::PageVerzeichnis2)
{
    // Has to come first: the lines below use the widgets of ui and the coverFlowScene.
    PageVerzeichnis2::setUpForm(this, this, ui);
    coverFlowScene->setFavoriteButtonVisible(false);
    ui->views->addPreviewPage();
    forwardCoverFlowClicks();
    MyUI::instance()->stylePageVerzeichnis2(ui);
    coverFlowScene->setColours(skinColor(170), skinColor(160));
    retranslate();
    // The slot hears of each finished package of the application's unzipper, also those this page
    // did not ask for, and filters them by pendingPageId.
    if (AppContext *a = browser::application())
        connect(a->unzipper(), &Unzip2::signalUnzipFinished, this,
            &PageDoppelseiten2::slotUnzipFinished);
    ui->trenner1->hide();
    ui->trenner2->hide();
}

PageDoppelseiten2::~PageDoppelseiten2()
{
    // The timer is created without a parent, so nothing else deletes it. It is still null if no
    // page was ever shown, which delete accepts.
    delete updateTimer;
    delete ui;
}

void PageDoppelseiten2::retranslate()
{
    setTableTitle(tr("Seitentitel"));
    ContentHelper2::retranslate();
    setTableTitle(tr("Seitentitel"));
}

QString PageDoppelseiten2::placeholderImagePath()
{
    const QString pagePlaceholder
        = browser::productPath(ProduktFileStructure::PlaceholderPageThumbnail);
    // The product's own page placeholder counts only if the file is really there; otherwise the
    // general one of ContentHelper2 is used.
    if (!pagePlaceholder.isEmpty() && QFile::exists(pagePlaceholder))
        return pagePlaceholder;
    return ContentHelper2::placeholderImagePath();
}

void PageDoppelseiten2::updateContent(int row)
{
    firstShow = true;
    ui->topBar->setVZCatalogue(vzCatalogue);
    startRefill(ui->wTopBar, row);

    ZRMapManager *maps = mapManager();
    CoverFlowItems items;
    items.ids = maps ? maps->doublePageIds() : QStringList();
    const QString placeholder = placeholderImagePath();
    const QString shared = QLatin1String(ProductNumbers::sharedPageEdition);
    // Each branch appends exactly one path and one wheel id, so both lists stay parallel to
    // items.ids. The page's own thumbnail wins, then the one of the shared edition, then the
    // placeholder. The wheel id names the edition whose thumbnail was found, while the title stays
    // filed under the original id. maps needs no test here, since without a manager the id list is
    // empty.
    for (const QString &id : qAsConst(items.ids)) {
        const QString path = pageThumbnailPath(id);
        const QString sharedPath = replaceProduktId(path, shared);
        if (QFile::exists(path)) {
            items.paths << path;
            items.wheelIds << id;
        } else if (sharedPath != path && QFile::exists(sharedPath)) {
            items.paths << sharedPath;
            items.wheelIds << replaceProduktId(id, shared);
        } else {
            items.paths << placeholder;
            items.wheelIds << id;
        }
        items.titles.insert(id, maps->doublePageTitle(id));
    }
    showCoverFlowItems(items);
    activateTopRow(row);
    showView(1);
}

// Ignores its argument: the table holds the pages of all topics, one topic after the other.
// tableRowOfKey counts through the same topics and pages, so a change to which rows are added here
// must be made there too.
void PageDoppelseiten2::fillTable(int)
{
    table->clearSelection();
    MyListModel *model = tableWidget->model;
    model->clear();
    if (ZRMapManager *maps = mapManager())
        for (int topic : maps->tables().vzTopicNames.keys())
            addTopicRows(model, topic, maps->doublePagesOfTopic(topic));
    // addTopicRows writes straight into model->items, so the view is told once, after the last
    // row.
    emit model->layoutChanged();
    ui->wTable->show();
    mapTitleWidget->show();
    setTableTitle(tr("Seitentitel"));
}

// Takes the second field of the id. With a minus sign anywhere in the id the number is shown
// without its sign behind a U, so "x_-2_-1" gives "U2". Otherwise a single leading zero is
// dropped: "x_08_09" gives "8", but "x_008_009" gives "08".
QString PageDoppelseiten2::pageBadgeText(const QString &id)
{
    const QString left = id.section(QLatin1Char('_'), 1, 1);
    if (id.contains(QLatin1Char('-')))
        return QStringLiteral("U%1").arg(qAbs(left.toInt()));
    return left.startsWith(QLatin1Char('0')) ? left.mid(1) : left;
}

// Needs a map manager; fillTable calls it only when there is one. Pages without a title get no
// row, the same rule tableRowOfKey uses for its count.
void PageDoppelseiten2::addTopicRows(
    MyListModel *model, int topic, const QList<Doppelseite *> &pages)
{
    const QColor colour = vzCatalogue ? vzCatalogue->color(topic) : QColor(Qt::gray);
    ZRMapManager *maps = mapManager();
    for (Doppelseite *page : pages) {
        const QString title = maps->doublePageTitle(page->id);
        if (title.isEmpty())
            continue;
        auto *item = new MyListItem;
        item->title = title;
        item->icon.addPixmap(
            badgePixmap(pageBadgeText(page->id), colour), QIcon::Normal, QIcon::Off);
        item->mapId = page->id;
        model->items.append(item);
    }
}

int PageDoppelseiten2::topKeyOfMap(const QString &id)
{
    ZRMapManager *maps = mapManager();
    Doppelseite *page = maps ? maps->doublePage(id) : nullptr;
    return page ? page->topicNumber : -1;
}

QString PageDoppelseiten2::tableTitleOfMap(const QString &id)
{
    ZRMapManager *maps = mapManager();
    return maps ? maps->doublePageTitle(id) : QString();
}

// The catalogue list maps a position counted from 1 to a topic, while table rows count from 0: a
// topic stored under position 3 is in row 2. The result is -1 for a topic that is not listed.
int PageDoppelseiten2::topRowOfKey(int topic)
{
    if (!vzCatalogue)
        return -1;
    const QMap<int, int> &list = vzCatalogue->list();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it.value() == topic)
            return it.key() - 1;
    return -1;
}

// Gives the row where the topic's pages begin by adding up the titled pages of all lower topics.
// If topic 1 has five pages, one of them untitled, and topic 2 has three titled ones, topic 3
// begins at row 4 + 3 = 7.
int PageDoppelseiten2::tableRowOfKey(int topic)
{
    ZRMapManager *maps = mapManager();
    int row = 0;
    // Counts the rows the table holds: a double page without title has none.
    if (maps)
        for (int t : maps->tables().vzTopicNames.keys())
            if (t < topic)
                for (Doppelseite *page : maps->doublePagesOfTopic(t))
                    row += maps->doublePageTitle(page->id).isEmpty() ? 0 : 1;
    return row;
}

ContentHelper2::MapGroup PageDoppelseiten2::mapGroupOf(const QString &id)
{
    ZRMapManager *maps = mapManager();
    Doppelseite *page = maps ? maps->doublePage(id) : nullptr;
    // The test for map titles also guards the call of first() below, which must not be made on an
    // empty list.
    if (!page || page->mapTitles.isEmpty())
        return {};
    MapGroup group;
    group.mapIds = page->mapIds;
    group.doublePages = true;
    group.firstTitle = page->mapTitles.first();
    return group;
}

// View 2 is the page picture, which gets the room of the table and the top bar; any other view
// brings both back.
void PageDoppelseiten2::showView(int id)
{
    ui->wTable->setVisible(id != 2);
    ui->wTopBar->setVisible(id != 2);
    ContentHelper2::showView(id);
}

// Looks for the file under the running edition's number first and under the shared one second,
// whichever of them the id carries. With own number A and shared number B, both "A_08_09" and
// "B_08_09" are tried as "A_08_09", then "B_08_09". Without a product both candidates are the id
// itself. replace changes every occurrence in the id, not just the first field. foundId and path
// are written only on success.
bool PageDoppelseiten2::findPageFile(
    const QString &id, FileKind kind, QString &foundId, QString &path) const
{
    ZRMapManager *maps = mapManager();
    if (!maps)
        return false;
    const QString own = ownProductId();
    const QString shared = QLatin1String(ProductNumbers::sharedPageEdition);
    QStringList candidates;
    candidates << QString(id).replace(shared, own.isEmpty() ? shared : own)
               << (own.isEmpty() ? id : QString(id).replace(own, shared));
    for (const QString &candidate : candidates) {
        const QString file = QDir::toNativeSeparators(
            maps->pagePath(candidate, kind == PackageFile ? PackedPagePath : PagePyramidIndexPath));
        if (QFile::exists(file)) {
            foundId = candidate;
            path = file;
            return true;
        }
    }
    return false;
}

void PageDoppelseiten2::changeMapViewPrivate(const QString &id)
{
    if (!isThreePartId(id))
        return;
    // Forgets an earlier request, so that a package finished late cannot put its page over the one
    // chosen since.
    pendingPageId.clear();
    QString found;
    QString package;
    AppContext *a = browser::application();
    if (a && findPageFile(id, PackageFile, found, package)) {
        // Holds the id that was found, which may carry the other edition's number, because the
        // same id goes to the unzipper and is compared in slotUnzipFinished. It is set before the
        // unzipper starts, so it is in place whenever the signal comes.
        pendingPageId = found;
        a->unzipper()->unzip(QFileInfo(package).absolutePath(), found, 3);
        return;
    }
    showPage(id);
}

void PageDoppelseiten2::slotUnzipFinished(const QString &id)
{
    if (isThreePartId(id) && id == pendingPageId)
        showPage(id);
}

void PageDoppelseiten2::showPage(const QString &givenId)
{
    PreviewScene *preview = ui->views->previewScene();
    QString id = givenId;
    // The page already loaded is not loaded again; only the view is switched and the update timer
    // started.
    if (id != currentPageId) {
        QString found;
        QString picture;
        bool alreadyDefault = false;
        if (findPageFile(id, IndexFile, found, picture)) {
            id = found;
        } else {
            picture = browser::productPath(ProduktFileStructure::PlaceholderPyramid);
            // Has to be asked before showMaps below, while the preview still holds the previous
            // picture.
            alreadyDefault = preview->mapName() == QLatin1String("default");
        }
        currentPageId = id;
        // The label takes the colour of the topic selected in the top bar, not of the page's own
        // topicNumber; without a selection topic 0 is used.
        int topic = 0;
        const QModelIndexList selected = topTable->selectionModel()->selectedIndexes();
        if (!selected.isEmpty())
            topic = selected.first().data(Qt::UserRole + 1).toInt();
        if (vzCatalogue)
            preview->setLabelColor(vzCatalogue->color(topic));
        preview->setCurrentPage(id);
        if (!alreadyDefault) {
            QMap<QString, PageFrame> frames;
            if (ZRMapManager *maps = mapManager()) {
                const QMap<QString, MapFrame> read = maps->readFrames(id);
                for (auto it = read.begin(); it != read.end(); ++it)
                    frames.insert(it.key(), PageFrame::fromMapFrame(it.value()));
            }
            preview->setHotAreas(frames);
        }
        // Loaded also over a placeholder: after an edition change it is the new edition's.
        // Every page opens its own pyramid, not only the first: swapping only the
        // layer's file would keep the last page's tile grid, picture size and map name, wrong
        // for a page of another size (the default picture) and for the default-picture test
        // above. Later pages come as a stored view, which keeps the zoom; their first drawing
        // has no tiles and the scene asks for the next itself.
        preview->showMaps({picture}, !firstShow);
        firstShow = false;
    }
    showView(2);
    // One timer serves all calls. Each call restarts its 150 ms, so several pages shown in quick
    // succession lead to a single slotUpdate after the last of them.
    if (!updateTimer) {
        updateTimer = new QTimer();
        updateTimer->setSingleShot(true);
        updateTimer->setInterval(150);
        connect(updateTimer, &QTimer::timeout, preview, &PreviewScene::slotUpdate);
    }
    updateTimer->stop();
    updateTimer->start();
}

void PageDoppelseiten2::resetPreview()
{
    if (ui->views->preview)
        ui->views->preview->clearPage();
    // With no current id the next showPage loads its picture even if it is the same page as
    // before, and firstShow makes it a fresh view.
    currentPageId.clear();
    firstShow = true;
}

void PageDoppelseiten2::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refreshHighlights({mapTableBar, thumbnailBar, tableBar});
}
