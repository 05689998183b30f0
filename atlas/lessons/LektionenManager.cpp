/*
 * Runs lessons from the task list to the return of the map. The list window and both games report
 * ids to slotClickedItem: LessonStart leads to startGame, LessonLeave brings the list back while
 * the lesson state stays, and LessonEnd undoes everything. What a start changes in the main window
 * (map scene, navigator, layers panel, navigation lock) is remembered in members, so a second
 * start before LessonEnd must not overwrite the saved map scene. List and games are created on
 * first use, and the games share the category pictures kept here.
 */
#include "lessons/LektionenManager.h"

#include "catalogue/Map.h"
#include "catalogue/PsdLayerInfoQt.h"
#include "catalogue/ZRMapManager.h"
#include "catalogue/ZRTabMenu.h"
#include "core/AppContext.h"
#include "core/CommandLine.h"
#include "core/FileHelpers.h"
#include "core/ProduktContext.h"
#include "core/ShellHooks.h"
#include "lessons/DragAndDropManager2.h"
#include "lessons/LektionenWidget.h"
#include "lessons/LessonCategories.h"
#include "lessons/LessonTypes.h"
#include "lessons/RivArurManager2.h"
#include "lessons/RivArurXmlParser.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mainwindow/kit/Toolbar.h"
#include "mainwindow/kit/ZRWidget.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "mapview/LocatorWidget.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/MapPictures.h"
#include "mapview/MoveZoomScene.h"
#include "mapview/ZRScene.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"

#include <QGraphicsView>
#include <QTimer>
#include <algorithm>

namespace {

MainWindowHost *mainWindow()
{
    // Null while no product is current, so each caller checks before using the window.
    ProduktContext *p = AppContext::currentProdukt();
    return p ? p->skinManager() : nullptr;
}

ZRViewObject *activeViewObject()
{
    ProduktContext *p = AppContext::currentProdukt();
    return p && p->viewControl() ? p->viewControl()->activeView() : nullptr;
}

} // namespace

LektionenManager::LektionenManager()
    : m_categories(new LessonCategories)
{
    setLessonRunning(false);
}

LektionenManager::~LektionenManager()
{
    // The games have no Qt parent, and they read the categories: they go first.
    delete m_dragAndDrop;
    delete m_rivArur;
    // The list window is only given a pointer to these entries; they are owned here.
    qDeleteAll(m_categoryEntries);
    delete m_categories;
}

void LektionenManager::setNavigation(bool enabled)
{
    if (MainWindowHost *window = mainWindow())
        window->setNavigationEnabled(enabled);
}

void LektionenManager::setToolWindows(bool visible)
{
    if (MainWindowHost *window = mainWindow())
        window->setToolWindowsVisible(visible);
}

QGraphicsView *LektionenManager::activeMapView() const
{
    ZRViewObject *view = activeViewObject();
    return view ? view->view() : nullptr;
}

void LektionenManager::setLessonRunning(bool running)
{
    m_lessonRunning = running;
    // Navigation is locked exactly while a lesson runs; showTasks also locks it for the open list,
    // before any lesson is running.
    setNavigation(!running);
}

QStringList LektionenManager::taskNames(
    const QString &mapId, const QString &tag, const QString &folder)
{
    QStringList names;
    for (const QString &name : listFiles(QStringLiteral("*.xml"), folder, false)) {
        // Names keep the order of the file listing. An empty result makes showTasks leave the
        // whole kind out of the list.
        if (name.contains(tag))
            names.append(lessonDisplayName(name, tag, mapId));
    }
    return names;
}

void LektionenManager::showTasksForMap(const QString &mapId)
{
    ZRViewObject *view = activeViewObject();
    const QString folder = view && view->map() ? view->map()->aufgabenPath() : QString();
    showTasks(mapId, folder);
}

void LektionenManager::showTasks(const QString &mapId, const QString &folder)
{
    // The list window gets pointers to these two maps, so they are members and are refilled in
    // place for each map.
    m_kindNames.clear();
    m_taskNames.clear();
    const QStringList files = listFiles(QStringLiteral("*.xml"), folder, false);
    const bool any = std::any_of(files.cbegin(), files.cend(), [](const QString &name) {
        return name.startsWith(QLatin1String("A_")) || name.startsWith(QLatin1String("G_"));
    });
    // Nothing is locked or hidden yet at this point, so returning after the message leaves the
    // main window usable.
    if (!any) {
        ProduktContext *p = AppContext::currentProdukt();
        auto *a = AppContext::instance();
        QWidget *parent = a && p ? ShellHooks::topWidget() : nullptr;
        showLessonInformation(parent, tr("Information"),
            tr("Für die gewählte Karte stehen leider keine Aufgaben zur Verfügung."));
        return;
    }
    QStringList names = taskNames(mapId, QStringLiteral("A_"), folder);
    if (!names.isEmpty()) {
        m_kindNames.insert(DragAndDropKind, QStringLiteral("Drag'n'Drop"));
        m_taskNames.insert(DragAndDropKind, names);
    }
    names = taskNames(mapId, QStringLiteral("G_"), folder);
    if (!names.isEmpty()) {
        m_kindNames.insert(RivArurKind, QStringLiteral("RivArur"));
        m_taskNames.insert(RivArurKind, names);
    }
    LektionenWidget *list = widget();
    list->setLektionen(&m_kindNames);
    list->setAufgaben(&m_taskNames);
    list->show();
    // Stays locked after the list closes for a start; LessonEnd unlocks it again.
    setNavigation(false);
    setToolWindows(false);
    // Centred in the main window it may lie under the map's floating panels, which stay shown;
    // they settle their own places once shown, so the window looks again after that.
    const auto clear = [list] {
        list->moveClearOfPanels(list->mainWindowRect().adjusted(0, list->topBarHeight(), 0, 0));
    };
    clear();
    // The list is the timer's context object, so the call is dropped if the list is deleted before
    // it fires.
    QTimer::singleShot(0, list, clear);
}

LektionenWidget *LektionenManager::widget()
{
    if (!m_widget) {
        m_widget = new LektionenWidget(mainWindow());
        connect(m_widget, &LektionenWidget::signalItemClicked, this,
            &LektionenManager::slotClickedItem);
        // The entries must exist before their list is handed over. The window keeps the member's
        // address, which stays valid when retranslate fills it anew.
        fillCategories();
        m_widget->setCategoryEntries(&m_categoryEntries);
    }
    return m_widget;
}

void LektionenManager::fillCategories()
{
    // Pictures are filed under the shown, translated names. The map is refilled in place because
    // both games hold a pointer to it.
    m_categoryPictures.clear();
    for (const QString &shown : m_categories->displayNames())
        m_categoryPictures.insert(shown, IconStore::icon(LessonCategories::iconName(shown)));
    // The former entries are not freed here: a caller that fills a second time keeps the old list
    // and deletes it, as retranslate does.
    m_categoryEntries
        = buildCategoryEntries(m_categories->names, m_categoryPictures, MyUI::scale());
}

bool LektionenManager::isListVisible() const
{
    return m_widget && m_widget->isVisible();
}

DragAndDropManager2 *LektionenManager::dragAndDrop()
{
    // Created without a Qt parent, so the destructor deletes it; the signal is connected once, at
    // creation.
    if (!m_dragAndDrop) {
        m_dragAndDrop = new DragAndDropManager2;
        connect(m_dragAndDrop, &GameController3::signalItemClicked, this,
            &LektionenManager::slotClickedItem);
        m_dragAndDrop->setCategories(m_categories, &m_categoryPictures);
    }
    return m_dragAndDrop;
}

RivArurManager2 *LektionenManager::rivArur()
{
    if (!m_rivArur) {
        m_rivArur = new RivArurManager2;
        connect(m_rivArur, &GameController3::signalItemClicked, this,
            &LektionenManager::slotClickedItem);
        m_rivArur->setCategories(m_categories, &m_categoryPictures);
    }
    return m_rivArur;
}

QList<GameController3 *> LektionenManager::games() const
{
    // Lists just the games already created, so a catalogue change does not create one for nothing.
    QList<GameController3 *> list;
    if (m_dragAndDrop)
        list << m_dragAndDrop;
    if (m_rivArur)
        list << m_rivArur;
    return list;
}

// A catalogue reload frees the entries the games point to; they find theirs again by id.
void LektionenManager::followCatalogue(ZRMapManager *catalogue)
{
    // startGame comes here at every start; without this test each start would add another pair of
    // connections and the slots would run several times.
    if (m_catalogue == catalogue)
        return;
    if (m_catalogue)
        disconnect(m_catalogue, nullptr, this, nullptr);
    m_catalogue = catalogue;
    connect(catalogue, &ZRMapManager::signalCatalogueCleared, this,
        &LektionenManager::slotCatalogueCleared);
    connect(catalogue, &ZRMapManager::signalMapManagerFinished, this,
        &LektionenManager::slotCatalogueLoaded);
}

void LektionenManager::slotCatalogueCleared()
{
    // From here until the catalogue has loaded, the games hold no entry instead of a freed one.
    for (GameController3 *game : games())
        game->replaceMapEntry(nullptr);
}

void LektionenManager::slotCatalogueLoaded()
{
    // A map that is no longer in the catalogue is looked up by id like the others, and the game
    // gets whatever the lookup returns.
    for (GameController3 *game : games())
        game->replaceMapEntry(m_catalogue ? m_catalogue->mapEntryOf(game->mapId()) : nullptr);
}

void LektionenManager::startGame(int kind)
{
    if (kind != DragAndDropKind && kind != RivArurKind)
        return;
    // Must be set before the lesson can end: LessonEnd puts the map scene back only while this
    // flag is true.
    setLessonRunning(true);
    QGraphicsView *view = activeMapView();
    // Only the first start saves the scene. After LessonLeave and a new start the view may show a
    // lesson scene, and saving that would lose the map; LessonEnd clears the member for the next
    // lesson.
    if (!m_savedScene && view) {
        m_savedScene = view->scene();
        foldLayersPanel(true);
    }
    GameController3 *game = kind == RivArurKind ? static_cast<GameController3 *>(rivArur())
                                                : static_cast<GameController3 *>(dragAndDrop());
    game->setParentWidget(mainWindow());
    // The quiz window has no solution button.
    if (kind == RivArurKind)
        game->hideSolutionButton();
    ZRViewObject *viewObject = activeViewObject();
    const MapExt *map = viewObject ? viewObject->map() : nullptr;
    // Without an active map both scales fall back to 1, and the game below gets a null entry.
    game->setMapScale(
        map ? float(map->scaleFactor()) : 1.0f, map ? float(map->lessonScale()) : 1.0f);
    ProduktContext *p = AppContext::currentProdukt();
    if (p)
        followCatalogue(p->mapManager());
    game->loadSilentMap(map && p ? p->mapManager()->mapEntryOf(map->mapId()) : nullptr);
    if (kind == RivArurKind)
        rivArur()->setView(view);
    else
        dragAndDrop()->setView(view);
    steerNavigator(game->lessonScene());
    game->setRequestedCount(widget()->requestedCount());
    game->setSelectedTitles(widget()->selectedTitles());
    // Comes last, since the game starts with the map, view, count and titles set above.
    game->slotClickedItem(LessonStart);
}

void LektionenManager::foldLayersPanel(bool fold)
{
    // On a small screen the open layers panel takes much of the room the lesson's targets
    // need; the pupil does not need its rows while the lesson runs, and its tab row stays to
    // open it. An author chooses the lesson's layers there and keeps it open.
    MainWindowHost *window = mainWindow();
    ZRTabMenu *panel = window && window->hasTabMenu() ? window->tabMenu() : nullptr;
    if (fold) {
        // Both flags start cleared, so an early return leaves nothing for the end of the lesson to
        // undo.
        m_layersFolded = false;
        m_layersAside = false;
        if (!panel || CommandLine::isTutorMode() || !panel->isVisible())
            return;
        // A panel already folded is not marked, so it stays folded when the lesson ends.
        if (!panel->isFolded()) {
            panel->toggleFold();
            m_layersFolded = true;
        }
        moveLayersAside(panel);
        return;
    }
    // A tab row the pupil dragged elsewhere during the lesson stays where it was put.
    if (m_layersAside && panel && panel->pos() == m_layersAsidePlace)
        panel->move(m_layersPlace);
    m_layersAside = false;
    // Opened again only if it was folded here and is still folded; one opened during the lesson is
    // left alone.
    if (m_layersFolded && panel && panel->isFolded())
        panel->toggleFold();
    m_layersFolded = false;
}

void LektionenManager::moveLayersAside(ZRTabMenu *panel)
{
    // The folded tab row left where the open panel stood would split the view, and the map
    // would be fitted into the strip beside it: it goes to the top edge, right of the
    // toolbar, or else just below the toolbar.
    MainWindowHost *window = mainWindow();
    QWidget *main = ZRWidget::mainWindow();
    if (!window || !main)
        return;
    const int margin = int(5 * MyUI::scale());
    const QRect room = panel->mainWindowRect().adjusted(0, panel->topBarHeight(), 0, 0);
    QList<QRect> others;
    // Each visible window is enlarged by the margin on all sides, so a place that misses these
    // rectangles keeps that gap.
    for (QWidget *w : main->findChildren<QWidget *>())
        if (w != panel && w->isWindow() && w->isVisible())
            others << w->frameGeometry().adjusted(-margin, -margin, margin, margin);
    QList<QPoint> places;
    if (window->hasToolbar() && window->toolbar()->isVisible()) {
        const QRect bar = window->toolbar()->frameGeometry();
        // QRect::right() is the last pixel inside, hence the 1: a toolbar from 0 with width 100
        // has right 99, and with margin 5 the tab row starts at 105.
        places << QPoint(bar.right() + 1 + margin, bar.top())
               << QPoint(panel->x(), bar.bottom() + 1 + margin);
    }
    places << QPoint(panel->x(), room.top() + margin);
    // The first place that lies inside the room and touches no other window decides; if none does,
    // the panel stays put.
    for (const QPoint &at : qAsConst(places)) {
        const QRect r(at, panel->frameGeometry().size());
        if (!room.contains(r) || std::any_of(others.cbegin(), others.cend(), [&r](const QRect &o) {
                return o.intersects(r);
            }))
            continue;
        // A place no higher than the present one gains nothing, so the search ends without a move.
        if (r.top() >= panel->frameGeometry().top())
            return;
        m_layersPlace = panel->pos();
        panel->move(at);
        // Read back from the panel, not taken from the wanted point, because foldLayersPanel
        // compares it with pos() to see whether the pupil moved the tab row.
        m_layersAsidePlace = panel->pos();
        m_layersAside = true;
        return;
    }
}

void LektionenManager::steerNavigator(MoveZoomScene *lesson)
{
    // On a second start this first gives the navigator its map scene back, so the line that saves
    // mapScene() below stores the map and not the null set for the previous lesson.
    releaseNavigator();
    ZRViewObject *viewObject = activeViewObject();
    LocatorWidget *navigator = viewObject ? viewObject->locatorWidget() : nullptr;
    if (!navigator || !lesson)
        return;
    m_navigator = navigator;
    m_navigatorMap = navigator->mapScene();
    // Its drags would move the map scene, which the view does not show now.
    navigator->setMapScene(nullptr);
    // The connection handles are kept so that releaseNavigator cuts just these links and leaves
    // the navigator's others in place.
    m_navigatorLinks << connect(
        lesson, &ViewScene2::signalLocatorRect, navigator, &LocatorWidget::slotLocatorRect);
    m_navigatorLinks << connect(navigator,
        QOverload<QPointF, QPointF>::of(&LocatorWidget::signalLocatorPos), lesson,
        [lesson](QPointF centre) { lesson->slotLocatorPos(centre); });
    lesson->locatorRect(true);
}

void LektionenManager::releaseNavigator()
{
    // The lesson's links go before the map scene returns, so the two never steer the navigator
    // together. With nothing steered, all steps here do nothing.
    for (const QMetaObject::Connection &link : qAsConst(m_navigatorLinks))
        disconnect(link);
    m_navigatorLinks.clear();
    if (m_navigator) {
        m_navigator->setMapScene(m_navigatorMap);
        if (m_navigatorMap)
            m_navigatorMap->locatorRect(true);
    }
    m_navigator = nullptr;
    m_navigatorMap = nullptr;
}

void LektionenManager::slotClickedItem(int id)
{
    switch (id) {
    case LessonEnd: {
        if (m_widget)
            m_widget->close();
        QGraphicsView *view = activeMapView();
        // The order matters: the scene returns while m_lessonRunning is still true, and the notes
        // are looked up afterwards because they belong to the scene the view then shows.
        if (m_savedScene && m_lessonRunning && view)
            view->setScene(m_savedScene);
        releaseNavigator();
        if (view)
            for (QWidget *note : visibleItemsInStackingOrder(view->scene()))
                note->show();
        setLessonRunning(false);
        setToolWindows(true);
        foldLayersPanel(false);
        // Cleared last, which lets the next start save the map scene and fold the layers panel
        // again.
        m_savedScene = nullptr;
        break;
    }
    case LessonStart: {
        ProduktContext *p = AppContext::currentProdukt();
        if (p && p->viewControl() && p->viewControl()->askSaveScene()) {
            // The list closed itself on Start; without it the main window would stay locked
            // for lessons with nothing left to start or end them from once the scene is saved.
            widget()->show();
            return;
        }
        // The notes are hidden before startGame, while the view still has the scene they are
        // looked up from.
        if (QGraphicsView *view = activeMapView())
            for (QWidget *note : visibleItemsInStackingOrder(view->scene()))
                note->hide();
        startGame(widget()->selectedKind());
        break;
    }
    // The lesson still counts as running: navigation stays locked and the saved scene is kept
    // until a new start or LessonEnd.
    case LessonLeave: widget()->show(); break;
    default: break;
    }
}

void LektionenManager::closeLessons()
{
    bool closed = false;
    if (m_dragAndDrop)
        closed = m_dragAndDrop->closeLessonWidget();
    // Both games are asked, whatever the first one answered. Only when neither had a visible
    // lesson window is LessonEnd run directly, which also closes an open task list.
    if (m_rivArur && m_rivArur->closeLessonWidget())
        closed = true;
    if (!closed)
        slotClickedItem(LessonEnd);
}

void LektionenManager::retranslate()
{
    // Without a list window nothing has been filled yet, and widget() will do it in the language
    // then set. Otherwise the old entries are kept until showLektion has run with the new ones,
    // and are deleted only then, so the window is not left with freed rows.
    if (m_widget) {
        // Rows and pictures go by the shown category names, which the new language changes.
        const QList<PsdLayerInfoQt *> old = m_categoryEntries;
        fillCategories();
        m_widget->showLektion(m_widget->currentKindIndex());
        qDeleteAll(old);
        m_widget->retranslate();
    }
    if (m_dragAndDrop)
        m_dragAndDrop->retranslate();
    if (m_rivArur)
        m_rivArur->retranslate();
}
