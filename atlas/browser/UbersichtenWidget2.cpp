/*
 * Connects a row of tab buttons to a stack of pages and moves the user's place in them to and from
 * a view-state record. Tab changes made in code go through a button click, so that they take the
 * same path as the user's: the group reports the id and slotTopBarButtonClicked turns the stack.
 * initialisePages marks the topics in use, fills the pages and clicks the start tab last. The
 * derived window adds closing, maximising and placement, and keeps the window within the screen's
 * available area.
 */
#include "browser/UbersichtenWidget2.h"

#include "browser/BrowserContext.h"
#include "browser/CfScene.h"
#include "browser/KartenTitelWidget3.h"
#include "browser/MyListModel.h"
#include "browser/PageDoppelseiten2.h"
#include "browser/PageFavoriten2.h"
#include "browser/PageProdukte.h"
#include "browser/PageSachgruppen2.h"
#include "browser/PageSzenen2.h"
#include "browser/PageVerzeichnis2.h"
#include "browser/ViewSelection.h"
#include "browser/ViewsWidgetUi2.h"
#include "catalogue/SGCatalog.h"
#include "catalogue/TopicEntry.h"
#include "catalogue/VZCatalog.h"
#include "catalogue/ZRMapManager.h"
#include "core/BrowserViewState.h"
#include "core/ProduktContext.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "ui_UbersichtenWidget2.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGuiApplication>
#include <QLayout>
#include <QListView>
#include <QScreen>
#include <QSizeGrip>
#include <QStyle>

QString UbersichtenWidget2::s_lastPreviewId;

namespace {

// Stack index of each tab id.
const int kStackIndex[] = {6, 0, 1, 2, 3, 4, 5};

// Gives -1 for a missing view, a view without a model or an empty selection, so that saveViewState
// can tell "nothing selected" from row 0.
int firstSelectedRow(QAbstractItemView *view)
{
    if (!view || !view->selectionModel())
        return -1;
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

// Without an icon store the result is a null pixmap, and the button then simply shows no icon.
QPixmap storePixmap(int id)
{
    IconStore *store = MyUI::iconStore();
    return store ? store->pixmap(id) : QPixmap();
}

} // namespace

UbersichtenWidget2::UbersichtenWidget2(QWidget *parent)
    : ZRBasisWidget(QStringLiteral("kartenbrowserwidget2"), parent)
    , ui(new Ui::UbersichtenWidget2)
{
    storesFullGeometry = true;
    ui->setupUi(this);
    setObjectName(QStringLiteral("kartenbrowserwidget2"));
    pageProdukte = ui->pageProdukte;
    pageKartenVerzeichnis = ui->pageKartenVerzeichnis;
    pageDoppelseiten = ui->pageDoppelseiten;
    pageSachgruppen = ui->pageSachgruppen;
    pageSzenen = ui->pageSzenen;
    pageFavoriten = ui->pageFavoriten;
    pageVerlauf = ui->pageVerlauf;
    MyUI::instance()->scaleLayouts({ui->verticalLayout, ui->verticalLayout_2, ui->verticalLayout_3,
        ui->verticalLayout_4, ui->horizontalLayout_5, ui->horizontalLayout, ui->horizontalLayout_3,
        ui->horizontalLayout_4, ui->verticalLayout_5, ui->horizontalLayout_2});
    // The button ids are the Tab values, so checkedId() can be stored as the record's page and
    // used as an index into kStackIndex without translation.
    tabButtons = new QButtonGroup();
    tabButtons->setParent(this);
    tabButtons->setExclusive(true);
    tabButtons->addButton(ui->btnProdukte, Produkte);
    tabButtons->addButton(ui->btnKartenVerzeichnis, Karten);
    tabButtons->addButton(ui->btnDoppelseiten, Doppelseiten);
    tabButtons->addButton(ui->btnSachgruppen, Themen);
    tabButtons->addButton(ui->btnSzenen, Szenen);
    tabButtons->addButton(ui->btnFavoriten, Favoriten);
    tabButtons->addButton(ui->btnVerlauf, Verlauf);
    // The first button of each row draws no separator at its left edge.
    ui->btnProdukte->hideUncheckedIndicator = true;
    ui->btnSzenen->hideUncheckedIndicator = true;
    // idClicked follows a user's click and click(), but not setChecked(). Code that only checks a
    // tab button would leave the old page on the stack.
    connect(
        tabButtons, &QButtonGroup::idClicked, this, &UbersichtenWidget2::slotTopBarButtonClicked);
    ui->btnClose->setIcon(QIcon(IconStore::icon(QStringLiteral("close"))));
    ui->btnMinMax->setIcon(QIcon(storePixmap(8)));
    // Has to follow the assignment of the page pointers above, because it calls every page as well
    // as the buttons.
    retranslate();
    MyUI::instance()->styleUbersichtenWidget2(ui);
}

UbersichtenWidget2::~UbersichtenWidget2()
{
    // Frees only the struct of pointers. The widgets it names are children of this window and go
    // with it.
    delete ui;
}

// The editions and scenes tabs give null, so callers test the tab before they use the result.
ContentHelper2 *UbersichtenWidget2::listPage(int tab) const
{
    switch (tab) {
    case Karten: return pageKartenVerzeichnis;
    case Doppelseiten: return pageDoppelseiten;
    case Themen: return pageSachgruppen;
    case Favoriten: return pageFavoriten;
    case Verlauf: return pageVerlauf;
    default: return nullptr;
    }
}

void UbersichtenWidget2::slotTopBarButtonClicked(int id)
{
    // Guards the table lookup below, which has entries for ids 0 to 6 only. Tab 0 shows stack page
    // 6, and tab 3 shows stack page 2.
    if (id < 0 || id > 6)
        return;
    // The scenes page is brought up to date before it is turned to. By now the group has the
    // clicked button checked, which is what refreshCurrentPage goes by.
    if (id == Szenen)
        refreshCurrentPage();
    ui->stackedWidget->setCurrentIndex(kStackIndex[id]);
}

void UbersichtenWidget2::refreshCurrentPage()
{
    const int tab = tabButtons->checkedId();
    if (tab == Szenen)
        pageSzenen->refresh(-1);
    else if (tab == Favoriten)
        pageFavoriten->updateList();
    else if (tab == Verlauf)
        pageVerlauf->updateList();
}

void UbersichtenWidget2::initialisePages(int startTab)
{
    // The catalogue announces changes of its lists; the two pages follow them.
    if (ZRMapManager *maps = ContentHelper2::mapManager()) {
        // The unique connection lets this method run again for a new edition without the list
        // being updated twice for one signal.
        connect(maps, &ZRMapManager::favoritesChanged, pageFavoriten, &MapListPage::updateList,
            Qt::UniqueConnection);
        connect(maps, &ZRMapManager::historyChanged, pageVerlauf, &MapListPage::updateList,
            Qt::UniqueConnection);
    }
    // Comes before the pages are filled, because a topic row without the used mark is dimmed and
    // cannot be selected.
    markUsedTopics();
    pageProdukte->refresh();
    pageKartenVerzeichnis->updateContent(0);
    pageDoppelseiten->updateContent(0);
    ProduktContext *p = browser::produkt();
    // Without a context or loaded subject groups the tab button is hidden and its page is left
    // unfilled.
    const bool groups = p && p->sgCatalogue()->loaded;
    ui->btnSachgruppen->setVisible(groups);
    if (groups)
        pageSachgruppen->updateContent(0);
    pageSzenen->showEigeneSzenen();
    pageFavoriten->updateList();
    pageVerlauf->updateList();
    // The click comes last, so the page it turns to is already filled. An id without a button
    // leaves the stack as it is.
    if (QAbstractButton *button = tabButtons->button(startTab))
        button->click();
}

void UbersichtenWidget2::markUsedTopics()
{
    // The topic bars offer only topics that hold maps; the last catalogue parse names them.
    ProduktContext *p = browser::produkt();
    ZRMapManager *maps = ContentHelper2::mapManager();
    if (!p || !maps)
        return;
    // Marks are only set here, not cleared. A topic that the catalogue does not list is skipped,
    // and the same holds for the groups below.
    for (int topic : maps->usedIndexTopics()) {
        const auto &entries = p->vzCatalogue()->entries();
        const auto it = entries.find(topic);
        if (it != entries.end())
            it->second->used = true;
    }
    for (int group : maps->usedSubjectGroups())
        if (TopicEntry *entry = p->sgCatalogue()->entry(group))
            entry->used = true;
}

void UbersichtenWidget2::retranslate()
{
    ui->btnProdukte->setText(tr("Atlanten"));
    ui->btnKartenVerzeichnis->setText(tr("Karten"));
    ui->btnDoppelseiten->setText(tr("Doppelseiten"));
    ui->btnSachgruppen->setText(tr("Themen"));
    ui->btnSzenen->setText(tr("Szenen"));
    ui->btnFavoriten->setText(tr("Favoriten"));
    ui->btnVerlauf->setText(tr("Verlauf"));
    // The tip names what the next click will do, so a checked (maximised) button offers to shrink
    // the window.
    ui->btnMinMax->setToolTip(ui->btnMinMax->isChecked() ? tr("Verkleinern") : tr("Vergrößern"));
    pageProdukte->retranslate();
    pageKartenVerzeichnis->retranslate();
    pageDoppelseiten->retranslate();
    pageSachgruppen->retranslate();
    pageSzenen->retranslate();
    pageFavoriten->retranslate();
    pageVerlauf->retranslate();
}

// The record's fields: page = tab, row1 = topic-list row, row2 = table row, row3 = map-title
// row, viewMode = view mode, entryKey = table item id, coverKey = map id.
void UbersichtenWidget2::saveViewState(BrowserViewState *state)
{
    if (!state)
        return;
    // This is -1 when no tab is checked, and restoreViewState then leaves the window alone.
    state->page = tabButtons->checkedId();
    const int tab = state->page;
    if (tab == Karten || tab == Doppelseiten || tab == Themen) {
        ContentHelper2 *page = listPage(tab);
        const int top = firstSelectedRow(page->topTable);
        const int table = firstSelectedRow(page->table);
        const int title
            = firstSelectedRow(page->mapTitleWidget ? page->mapTitleWidget->listView() : nullptr);
        // A row is written only when something is selected. Otherwise the record keeps the value
        // it came with, so the caller decides what "no row" looks like.
        if (top >= 0)
            state->row1 = top;
        if (table >= 0)
            state->row2 = table;
        if (title >= 0)
            state->row3 = title;
        state->viewMode = page->viewsWidget->viewSelection()->mode();
        state->entryKey = page->selectedTableMapId();
        state->coverKey = page->currentMapId();
    } else if (tab == Favoriten || tab == Verlauf) {
        // These two pages have no rows to record; the map in front is enough to find the place
        // again.
        state->coverKey = listPage(tab)->currentFrontMapId();
    }
}

// Replays the saved choices from the top bar down to the map title. With titleOfMap the title is
// looked up from the saved map id, otherwise it is read from the restored title row.
void UbersichtenWidget2::restoreListPage(
    ContentHelper2 *page, const BrowserViewState &state, bool titleOfMap)
{
    // The row is also selected explicitly, because what setCurrentIndex selects depends on the
    // view's selection mode, and saveViewState reads the selection, not the current index.
    auto makeCurrent = [](QAbstractItemView *view, const QModelIndex &index) {
        view->selectionModel()->clearSelection();
        view->setCurrentIndex(index);
        view->selectionModel()->select(index, QItemSelectionModel::Select);
    };
    page->viewsWidget->viewSelection()->setMode(state.viewMode);
    // Set ahead of the row handlers called below, so that it is in place while they run.
    page->pendingMapId = state.entryKey;
    if (page->topTable && page->topTable->model()) {
        const QModelIndex top = page->topTable->model()->index(state.row1, 0);
        makeCurrent(page->topTable, top);
        // Setting an index from code emits no clicked signal, so the handler is called directly.
        page->topTableItemClicked(top, true);
    }
    // Follows the topic, because row2 was counted in the table as it stood with that topic
    // selected.
    if (page->table && page->table->model()) {
        const QModelIndex row = page->table->model()->index(state.row2, 0);
        makeCurrent(page->table, row);
        page->tableItemClicked(row);
        page->table->scrollTo(row);
    }
    KartenTitelWidget3 *titles = page->mapTitleWidget;
    if (!titles)
        return;
    QListView *list = titles->listView();
    list->setCurrentIndex(titles->titleModel()->index(state.row3, 0));
    ZRMapManager *maps = ContentHelper2::mapManager();
    const QString title = titleOfMap ? (maps ? maps->mapTitle(state.coverKey) : QString())
                                     : list->currentIndex().data(Qt::UserRole + 3).toString();
    titles->selectTitle(title, false);
    list->scrollTo(list->currentIndex());
    // Read only after selectTitle has run, since the selection wanted here is the one that stands
    // for the restored title.
    const QModelIndexList thumbs = titles->thumbsView()->selectionModel()->selectedIndexes();
    if (!thumbs.isEmpty())
        page->highlightCurrentItem(titles->thumbsView(), thumbs.first());
}

void UbersichtenWidget2::restoreViewState(BrowserViewState *state)
{
    if (!state || state->page < 0)
        return;
    // The click also turns the stack, so the tab comes back even when one of the branches below
    // finds no saved row and returns.
    if (QAbstractButton *button = tabButtons->button(state->page))
        button->click();
    const int tab = state->page;
    if (tab == Karten || tab == Themen) {
        // A negative row1 means that no topic was recorded, so there is nothing to replay below
        // the tab.
        if (state->row1 < 0)
            return;
        ContentHelper2 *page = listPage(tab);
        restoreListPage(page, *state, true);
        // After the table row, which puts its subtopic's first map in front: the cover the
        // user had turned to within the subtopic comes back, not that first map.
        if (state->viewMode == 1 && page->coverFlowScene)
            page->coverFlowScene->setCurrentMap(state->coverKey);
    } else if (tab == Doppelseiten) {
        if (state->row1 < 0)
            return;
        pageDoppelseiten->resetPreview();
        pageDoppelseiten->firstShow = false;
        if (state->viewMode == 1) {
            if (pageDoppelseiten->coverFlowScene)
                pageDoppelseiten->coverFlowScene->setCurrentMap(state->entryKey);
        } else if (state->viewMode == 2 || state->viewMode == 3) {
            // A record without a cover id falls back to the preview restored last. If "A" was
            // restored before, a state with an empty coverKey opens "A" again; a state with "B"
            // opens "B" and is remembered in its place.
            pageDoppelseiten->changeMapViewPrivate(
                state->coverKey.isEmpty() ? s_lastPreviewId : state->coverKey);
            if (!state->coverKey.isEmpty())
                s_lastPreviewId = state->coverKey;
        } else {
            // The list view, and a record without a view mode, take the title from the restored
            // row instead of the map id.
            restoreListPage(pageDoppelseiten, *state, false);
        }
    } else if (tab == Favoriten || tab == Verlauf) {
        ContentHelper2 *page = listPage(tab);
        if (page->coverFlowScene)
            page->coverFlowScene->setCurrentMap(state->coverKey);
    }
}

ZRUbersichtenWidget2::ZRUbersichtenWidget2(QWidget *parent)
    : UbersichtenWidget2(parent)
{
    // Shown and hidden by its top-bar button, with its stored geometry.
    plainVisibility = false;
    freePosition = true;
    raiseOnPress = false;
    centerWhenUnplaced = true;
    connect(ui->btnClose, &QAbstractButton::clicked, this, &ZRUbersichtenWidget2::slotClose);
    connect(ui->btnMinMax, &QAbstractButton::clicked, this, &ZRUbersichtenWidget2::slotShowMinMax);
    sizeGrip = new QSizeGrip(this);
    resize(0, 0);
    adjustSize();
}

// Brings the window up with fresh lists and at its normal size, even if it was maximised when it
// was last closed.
void ZRUbersichtenWidget2::showOverview()
{
    refreshCurrentPage();
    // The home window stays on top when it is open.
    ProduktContext *p = browser::produkt();
    MainWindowHost *main = p && p->hasSkinManager() ? p->skinManager() : nullptr;
    if (!main || !main->isHomeWindowVisible())
        raise();
    // setChecked emits no clicked signal, so it is emitted by hand for slotShowMinMax to put back
    // the icon, the tip and normalGeometry. The button is unchecked before show(), because
    // setVisible looks at it.
    if (ui->btnMinMax->isChecked()) {
        ui->btnMinMax->setChecked(false);
        show();
        emit ui->btnMinMax->clicked(false);
    } else {
        show();
    }
}

void ZRUbersichtenWidget2::slotClose()
{
    ProduktContext *p = browser::produkt();
    MainWindowHost *main = p && p->hasSkinManager() ? p->skinManager() : nullptr;
    // Keeps the top-bar button in step with the closed window. setChecked sends no clicked signal,
    // so this does not come back as a user's click.
    if (main)
        if (QAbstractButton *button = main->topBarButtons()->button(1))
            button->setChecked(false);
    // Closes first, so that this window is already hidden when the host is asked about open
    // windows.
    close();
    if (main)
        main->showMapIfNoWindowOpen(objectName());
}

void ZRUbersichtenWidget2::slotShowMinMax()
{
    // The click has already toggled the button, so checked means that the window is to be
    // maximised now.
    if (ui->btnMinMax->isChecked()) {
        // Must be taken before setGeometry below, as it is the only record of the size to return
        // to.
        normalGeometry = geometry();
        ui->btnMinMax->setIcon(QIcon(storePixmap(6)));
        ui->btnMinMax->setToolTip(tr("Verkleinern"));
        // Gives null when the top left corner lies outside every screen, as with a window pushed
        // past the left edge; the primary screen then serves.
        QScreen *screen = QGuiApplication::screenAt(normalGeometry.topLeft());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        setGeometry(screen->availableGeometry());
    } else {
        ui->btnMinMax->setIcon(QIcon(storePixmap(8)));
        ui->btnMinMax->setToolTip(tr("Vergrößern"));
        setGeometry(normalGeometry);
    }
}

// Takes half the main window's width and centres on it, keeping its own top and height. A main
// window 1600 wide at x = 100 gives a width of 800 at x = 100 + 800 - 400 = 500. The height in the
// size below has no effect on the result.
void ZRUbersichtenWidget2::centerInMainWindow()
{
    const QRect main = mainWindowRect();
    if (main.isNull())
        return;
    const QSize size(int(main.width() * 0.5), int(main.height() * 0.5));
    const QRect r = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignHCenter, size, main);
    move(r.left(), y());
    resize(r.width(), height());
    keepOnScreen();
}

void ZRUbersichtenWidget2::setVisible(bool visible)
{
    // A maximised window is left out, since keepOnScreen could move it below the main window's top
    // bar.
    UbersichtenWidget2::setVisible(visible);
    // The stored or centred geometry may come from a taller screen.
    if (visible && !ui->btnMinMax->isChecked())
        keepOnScreen();
}

// On a short screen (768 pixels at a display scale of 150 %) the pages' minimum heights add
// up to more than the screen offers. The window then keeps to the screen, and its layouts
// take the missing height from their largest parts (the thumbnail strip, the lists) first.
void ZRUbersichtenWidget2::keepOnScreen()
{
    QScreen *screen = QGuiApplication::screenAt(geometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen || !layout())
        return;
    QRect area = screen->availableGeometry();
    // A window that was never placed by hand opens at the screen's top, where the main
    // window's top bar (search field, browser button) stands: it keeps below the bar.
    const QRect main = mainWindowRect();
    // Moving the top edge leaves the bottom where it is, so the area also gets shorter by the bar.
    if (!wasMoved() && !main.isNull())
        area.setTop(qMax(area.top(), main.top() + topBarHeight()));
    // Heights set on the window exclude its frame, so the frame's share is taken off first.
    const int frame = frameGeometry().height() - height();
    const int room = area.height() - frame;
    // An explicit minimum takes the place of the one the layout would impose. With 512 pixels
    // available, a 40 pixel bar and a 30 pixel frame, room is 442; a layout asking for 600 is then
    // held to 442.
    setMinimumHeight(qMin(layout()->totalMinimumSize().height(), room));
    // Read after the new minimum is set, because raising the minimum can already have resized the
    // window.
    QRect g = geometry();
    g.setHeight(qMin(g.height(), room));
    // The limits are for the area inside the frame: with the area's top at 40 and a 30 pixel title
    // bar, the contents may start at 70 at the highest.
    const int top = area.top() + (geometry().top() - frameGeometry().top());
    const int bottom = area.bottom() - (frameGeometry().bottom() - geometry().bottom());
    // The height is at most room, so a window moved up here still clears the top limit. The test
    // after it catches windows that began too high.
    if (g.bottom() > bottom)
        g.moveBottom(bottom);
    if (g.top() < top)
        g.moveTop(top);
    // Nothing is set when the window already fits, which spares a needless move or resize.
    if (g != geometry())
        setGeometry(g);
}
