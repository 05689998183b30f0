#include "mapview/ZRViewControl.h"

#include "catalogue/EbenenPage.h"
#include "catalogue/LegendeManager2.h"
#include "catalogue/Map.h"
#include "catalogue/ZRMapManager.h"
#include "catalogue/ZRTabMenu.h"
#include "core/AppContext.h"
#include "core/Messages.h"
#include "core/ProduktContext.h"
#include "core/ShellHooks.h"
#include "drawing/PaintItemManager.h"
#include "drawing/PaletteWidget.h"
#include "drawing/UndoRedoManager.h"
#include "drawing/UtilsWidget.h"
#include "lessons/LektionenManager.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mainwindow/kit/Toolbar.h"
#include "mapview/LocatorWidget.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/ViewScene2.h"
#include "mapview/ZRScene.h"
#include "mapview/ZRViewObject.h"
#include "products/KartenDLWidget3.h"
#include "products/Unzip2.h"
#include "products/ZRHomeWidget.h"
#include "search/ZRResultWidget.h"
#include "terrain3d/Map3DManager2.h"

#include "mapview/Timeslider.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// The layers page of the side panel; none while the panel has not been built.
EbenenPage *layersPage()
{
    MainWindowHost *window = AppContext::currentMainWindow();
    if (!window || !window->hasTabMenu())
        return nullptr;
    return qobject_cast<EbenenPage *>(
        findChildWidget(window->tabMenu(), QStringLiteral("pageEbenen")));
}

ZRMapManager *catalogue()
{
    ProduktContext *p = AppContext::currentProdukt();
    return p ? p->mapManager() : nullptr;
}

const char viewOneName[] = "ViewObject1";
const char controlViewTwoName[] = "ViewObject2";

// Options of an unpack job of a map: delete the archive and report the map's id.
constexpr int unpackMapOptions = 0x01 | 0x02;
// The refresh of a view's scene after a load.
constexpr int refreshDelayMs = 150;
// A hidden home window comes up after the question's window has gone.
constexpr int showHomeDelayMs = 2000;

} // namespace

ZRViewControl::ZRViewControl(QObject *parent)
    : ViewControl(parent)
{
    if (AppContext *a = AppContext::instance())
        connect(
            a->unzipper(), &Unzip2::signalUnzipFinished, this, &ZRViewControl::slotUnzipFinished);
}

ZRViewControl::~ZRViewControl()
{
    m_map3DManager.reset();
    delete m_activeView;
    if (m_otherView != m_activeView)
        delete m_otherView;
}

void ZRViewControl::initMainView()
{
    initMainView(AppContext::currentProdukt()->skinManager()->mapView());
}

void ZRViewControl::initMainView(MainGraphicsView *view)
{
    m_viewOne = createViewObject(m_viewOne, view, QLatin1String(viewOneName));
    m_activeIndex = 0;
    m_activeView = m_viewOne;
    mainViewInitialized = true;
}

ZRViewObject *ZRViewControl::createViewObject(
    ZRViewObject *existing, MainGraphicsView *view, const QString &name)
{
    if (existing)
        return existing;
    auto *object = new ZRViewObject(name, this);
    object->setView(view);
    if (name == QLatin1String(controlViewTwoName)) {
        m_otherView = object;
        m_viewTwo = object;
    }
    connectViewObject(object);
    return object;
}

void ZRViewControl::connectViewObject(ZRViewObject *object)
{
    connect(object, &ZRViewObject::signalLoading, this, &ZRViewControl::slotLoading);
    ViewScene2 *scene = object->scene();
    connect(scene, &ViewScene2::signalActiveMap, this, &ZRViewControl::slotActiveMap);
    connect(scene, &ViewScene2::signalInternMousePress, this, &ZRViewControl::slotInternMousePress);
    connect(scene, &ViewScene2::signalInternMouseMove, this, &ZRViewControl::slotInternMouseMove);
    connect(scene, &ViewScene2::signalInternMouseWheel, this, &ZRViewControl::slotInternMouseWheel);
    PaintItemManager *drawing = object->drawingController();
    connect(
        drawing, &PaintItemBasis::signalAddItemForSkin, this, &ZRViewControl::slotAddItemForSkin);
    connect(drawing, &PaintItemBasis::signalDeleteItemForSkin, this,
        &ZRViewControl::slotDeleteItemForSkin);
    if (MainWindowHost *window = AppContext::currentMainWindow()) {
        UtilsWidget *tools = window->utilsWidget();
        UndoRedoManager *undo = drawing->undoRedoManager();
        connect(
            undo, &UndoRedoManager::signalCanRedoChanged, tools, &UtilsWidget::slotCanRedoChanged);
        connect(
            undo, &UndoRedoManager::signalCanUndoChanged, tools, &UtilsWidget::slotCanUndoChanged);
        connect(undo, &UndoRedoManager::signalCleanChanged, tools, &UtilsWidget::slotCleanChanged);
        connect(
            drawing, &PaintItemBasis::signalRequestConfig, tools, &UtilsWidget::slotRequestConfig);
    }
    if (LocatorWidget *navigator = object->locatorWidget()) {
        connect(scene, &ViewScene2::signalLocatorRect, navigator, &LocatorWidget::slotLocatorRect);
        connect(navigator, QOverload<QPointF, QPointF>::of(&LocatorWidget::signalLocatorPos), this,
            &ZRViewControl::slotLocatorPos);
        connect(navigator, &LocatorWidget::signalPressView, this, &ZRViewControl::slotPressView);
    }
}

void ZRViewControl::slotAddItemForSkin(bool text, bool)
{
    if (EbenenPage *page = layersPage())
        page->updateDrawingBoxes(text);
}

void ZRViewControl::slotDeleteItemForSkin(bool text, bool empty)
{
    // The boxes follow what the views hold, whichever way it changed.
    slotAddItemForSkin(text, empty);
}

void ZRViewControl::retranslate()
{
    for (ZRViewObject *view : {m_activeView, m_otherView}) {
        if (view && view->drawingController())
            view->drawingController()->refreshSnapshotPixmaps();
    }
    if (EbenenPage *page = layersPage())
        page->retranslate();
    if (m_map3DManager)
        m_map3DManager->retranslate();
    // The tools panel leaves its palette to this chain.
    MainWindowHost *window = AppContext::currentMainWindow();
    if (window && window->hasUtilsWidget() && window->utilsWidget()->palette())
        window->utilsWidget()->palette()->retranslate();
}

void ZRViewControl::slotChangeMapView(const QString &id)
{
    openMap(m_activeView, id, false);
}

void ZRViewControl::openMap(ZRViewObject *view, const QString &givenId, bool reload)
{
    if (!view)
        return;
    QString id = givenId;
    const MapExt *current = view->map();
    // A shown map is not loaded again, only the browser that asked for it is closed. A blend
    // member counts as shown only while the view's legend is that member's.
    if (!reload && current && id == current->mapId()
        && (!current->isBlendable() || view->legendeManager()->legendId() == id)) {
        if (MainWindowHost *window = AppContext::currentMainWindow())
            window->closeUbersichten();
        return;
    }
    if (id.isEmpty() && current)
        id = current->mapId();
    const QString produktId = AppContext::currentProdukt()->produktId();
    if (id == produktId + QLatin1String("_000_00_00")
        || id == produktId + QLatin1String("_999_00_00"))
        return;
    if (isThreePartId(id))
        return;
    ZRMapManager *maps = catalogue();
    if (maps->isMapMissing(id)) {
        askDownloadMissingMaps({id});
        view->searchHitPending = false;
        return;
    }
    // After a Yes to the save question the road passes without asking, unless the scene was
    // not saved after all: the new map would drop its drawings.
    const bool armed = askSaveArmed;
    const bool recheck = m_saveAnswered && view == m_activeView;
    if (recheck)
        m_saveAnswered = false;
    if ((armed || recheck) && askSaveScene(recheck)) {
        // The map is not opened: a hit waiting for it would otherwise be outlined on the map
        // that stays, at its next drawing.
        view->searchHitPending = false;
        return;
    }
    // The road after a Yes leaves the browser open, asked again or not.
    if (!armed)
        askSaveArmed = false;
    // A new road replaces this view's waiting load, not the other view's.
    m_waitingLoads.remove(view);
    pendingLoad = !m_waitingLoads.isEmpty();
    // A blend group is unpacked when any member is still packed, not only its first one:
    // a packed member would stay blank in the cross-fade.
    const QStringList unpack = mapsToUnpack(id);
    const bool packed = maps->mapArchiveExists(id)
        || std::any_of(unpack.cbegin(), unpack.cend(),
            [maps](const QString &member) { return maps->mapArchiveExists(member); });
    if (packed) {
        pendingLoad = true;
        pendingMapId = id;
        m_pendingView = view;
        m_waitingLoads.insert(view, id);
        unpackMaps(unpack);
        return;
    }
    loadMapIntoView(view, id);
}

void ZRViewControl::loadMapIntoView(ZRViewObject *view, const QString &id)
{
    if (!view)
        return;
    if (m_map3DManager && m_map3DManager->isOpen())
        m_map3DManager->slotClickedItem(1);
    view->loadMap(id);
    MainWindowHost *window = AppContext::currentMainWindow();
    // A map chosen in the browser replaces it; a scene's own loads leave it to the scene page.
    if (askSaveArmed && window)
        window->closeUbersichten();
    askSaveArmed = true;
    if (window) {
        if (window->hasResultWidget() && window->resultWidget()->isVisible())
            window->resultWidget()->slotClose();
    }
    catalogue()->addToHistory(id);
    ViewScene2 *scene = view->scene();
    QTimer::singleShot(refreshDelayMs, scene, [scene] { scene->update(); });
}

QString ZRViewControl::missingMapsText(const QStringList &titles)
{
    QStringList quoted;
    for (const QString &title : titles)
        quoted << QStringLiteral("\"%1\"").arg(title);
    const QString joined = quoted.join(tr(" und "));
    if (titles.size() == 1)
        return tr("Es soll die Karte ") + joined
            + tr(" angezeigt werden. Diese Karte befindet sich nicht in Ihrem "
                 "Materialverzeichnis. Möchten Sie diese Karte jetzt herunterladen?");
    return tr("Es sollen die Karten ") + joined
        + tr(" angezeigt werden. Diese Karten befinden sich nicht in Ihrem "
             "Materialverzeichnis. Möchten Sie diese Karten jetzt herunterladen?");
}

void ZRViewControl::askDownloadMissingMaps(const QStringList &ids)
{
    if (ids.isEmpty())
        return;
    QStringList titles;
    for (const QString &id : ids) {
        // A map the catalogue does not know yet is named by its id, not by empty quotes.
        const QString title = catalogue()->mapTitle(id);
        titles << (title.isEmpty() ? id : title);
    }
    const int answer
        = Messages::shared()->question(ShellHooks::topWidget(), tr("Fehlendes Kartenmaterial"),
            missingMapsText(titles), QMessageBox::Yes | QMessageBox::No);
    MainWindowHost *window = AppContext::currentMainWindow();
    if (answer != QMessageBox::Yes || !window)
        return;
    ZRHomeWidget *home = window->homeWidget();
    // The page ticks the maps once its update check (started by it) has listed them.
    home->downloadPage()->setPendingMapIds(ids);
    if (QAbstractButton *tab = home->tabButtons()->button(HomeWidget::DownloadTab))
        tab->click();
    if (home->isVisible()) {
        home->raise();
        return;
    }
    // Through the top-bar button, which also hides the panels and checks itself.
    QTimer::singleShot(showHomeDelayMs, window, [window] {
        ZRHomeWidget *shown = window->homeWidget();
        if (shown->isVisible()) {
            shown->raise();
            return;
        }
        if (QAbstractButton *button = window->topBarButtons()->button(MainWindowHost::HomeButton))
            button->click();
    });
}

bool ZRViewControl::askSaveScene()
{
    const bool recheck = std::exchange(m_saveAnswered, false);
    return askSaveScene(recheck);
}

bool ZRViewControl::askSaveScene(bool recheck)
{
    if (!askSaveArmed) {
        askSaveArmed = true;
        // Drawings still unsaved after a Yes (the save window was closed) are asked about again.
        if (!recheck)
            return false;
    }
    // Text items alone are no scene worth keeping.
    if (!m_activeView || !m_activeView->drawingController()->hasDrawingItems())
        return false;
    // Drawings as they were saved or read are kept in their scene: asking to save them again
    // right after a save would call a saved scene unsaved.
    if (!m_persistedDrawings.isEmpty() && drawingsFingerprint() == m_persistedDrawings)
        return false;
    const int answer = Messages::shared()->question(ShellHooks::topWidget(), tr("Achtung"),
        tr("Möchten Sie die aktuelle Szene speichern?"), QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return false;
    // The next opening road, after the save, neither asks again nor closes the browser.
    askSaveArmed = false;
    m_saveAnswered = true;
    if (MainWindowHost *window = AppContext::currentMainWindow())
        window->toolbar()->slotClickedItem(Toolbar::SaveScene);
    return true;
}

QStringList ZRViewControl::mapsToUnpack(const QString &id) const
{
    const MapEntry *entry = catalogue()->mapEntry(id);
    if (!entry)
        return {};
    if (entry->hasFlag(MapEntry::FlagBlendGroup) && entry->blendGroup)
        return entry->blendGroup->memberKeys;
    return {id};
}

void ZRViewControl::unpackMaps(const QStringList &ids)
{
    // While the other view still waits for its unpack, its archives stay on the list.
    const bool otherWaiting = m_waitingLoads.size() > 1
        || (m_waitingLoads.size() == 1 && !m_waitingLoads.contains(m_pendingView));
    if (!otherWaiting)
        pendingUnpacks.clear();
    Unzip2 *unzip = AppContext::instance()->unzipper();
    ProduktContext *p = AppContext::currentProdukt();
    for (const QString &id : ids) {
        const QString archive = p->mapPath(id, MapFileStructure::PackedMap);
        if (archive.isEmpty() || !QFileInfo::exists(archive) || pendingUnpacks.contains(id))
            continue;
        pendingUnpacks.append(id);
        unzip->addFile(QFileInfo(archive).absolutePath(), id, unpackMapOptions);
    }
    unzip->arm();
}

void ZRViewControl::slotUnzipFinished(const QString &id)
{
    if (!pendingUnpacks.isEmpty()) {
        if (!pendingUnpacks.contains(id))
            return;
        pendingUnpacks.removeAll(id);
        if (!pendingUnpacks.isEmpty())
            return;
    }
    if (!pendingLoad)
        return;
    pendingLoad = false;
    const QHash<ZRViewObject *, QString> waiting = m_waitingLoads;
    m_waitingLoads.clear();
    for (auto it = waiting.cbegin(); it != waiting.cend(); ++it) {
        if (it.key() != m_pendingView)
            loadMapIntoView(it.key(), it.value());
    }
    // The latest request last; it is gone when a later road of its view replaced it.
    const QString loaded = waiting.value(m_pendingView);
    if (!loaded.isEmpty())
        loadMapIntoView(m_pendingView, loaded);
    const bool show3D = pending3D;
    pending3D = false;
    if (show3D && !loaded.isEmpty())
        show3DView(loaded);
    pendingMapId.clear();
    const bool tasks = pendingTasks;
    pendingTasks = false;
    if (tasks && !loaded.isEmpty()) {
        if (ProduktContext *p = AppContext::currentProdukt())
            p->lektionenManager()->showTasksForMap(loaded);
    }
}

void ZRViewControl::slotShowAufgaben(const QString &givenId)
{
    // The lessons take the map: a drawing tool still in hand is put down first.
    if (m_activeView && m_activeView->drawingController()
        && m_activeView->drawingController()->paintMode() != 0) {
        MainWindowHost *window = AppContext::currentMainWindow();
        if (window && window->hasUtilsWidget())
            window->utilsWidget()->triggerTool(UtilsWidget::Pointer);
    }
    const QString id = givenId.section(QLatin1Char('#'), 0, 0);
    pendingTasks = false;
    slotChangeMapView(id);
    if (catalogue()->isMapMissing(id))
        return;
    if (pendingLoad && pendingMapId == id) {
        pendingTasks = true;
        return;
    }
    // The view did not take the map (the user kept an unsaved scene open).
    if (!m_activeView || !m_activeView->map() || m_activeView->map()->mapId() != id)
        return;
    if (ProduktContext *p = AppContext::currentProdukt())
        p->lektionenManager()->showTasksForMap(id);
}

void ZRViewControl::slotShow3dView(const QString &mapId)
{
    open3DView(mapId);
}

void ZRViewControl::open3DView(const QString &givenId)
{
    const QString id = givenId.section(QLatin1Char('#'), 0, 0);
    slotChangeMapView(id);
    pending3D = false;
    if (catalogue()->isMapMissing(id))
        return;
    // Packed material: the 3D view opens once the unpacking has reported.
    if (pendingLoad && pendingMapId == id) {
        pending3D = true;
        return;
    }
    // The view did not take the map (the user is saving the open scene first).
    if (!m_activeView || !m_activeView->map() || m_activeView->map()->mapId() != id)
        return;
    show3DView(id);
}

void ZRViewControl::show3DViewOnly(const QString &id)
{
    show3DView(id.section(QLatin1Char('#'), 0, 0));
}

void ZRViewControl::show3DView(const QString &givenId)
{
    const QString id = givenId.section(QLatin1Char('#'), 0, 0);
    const QStringList ids = mapsToUnpack(id);
    if (ids.isEmpty()) {
        pending3D = false;
        return;
    }
    ProduktContext *p = AppContext::currentProdukt();
    for (const QString &member : ids) {
        if (!QFileInfo::exists(p->mapPath(member, MapFileStructure::Terrain))) {
            Messages::shared()->information(ShellHooks::topWidget(), tr("Information"),
                tr("Das ausgewählte 3D Blockbild steht leider nicht zur Verfügung."),
                QMessageBox::Ok);
            pending3D = false;
            return;
        }
    }
    if (m_activeView)
        m_activeView->restoreCursor();
    Map3DManager2 *manager = map3DManager();
    manager->linkedView = m_activeView;
    manager->open(id);
    pending3D = false;
}

void ZRViewControl::set3DWindowVisible(bool visible)
{
    if (m_map3DManager && m_map3DManager->isOpen())
        m_map3DManager->setWindowVisible(visible);
}

Map3DManager2 *ZRViewControl::map3DManager()
{
    if (!m_map3DManager)
        m_map3DManager.reset(new Map3DManager2);
    return m_map3DManager.get();
}

void ZRViewControl::slotIndexChangedView(int, int)
{
    if (!m_map3DManager || !m_map3DManager->isOpen() || !m_map3DManager->linkedView)
        return;
    auto *slider = qobject_cast<Timeslider *>(sender());
    if (!slider
        || slider->objectName()
            != m_map3DManager->linkedView->objectName() + QLatin1String("_ViewTimeslider"))
        return;
    m_map3DManager->followMapSlider(slider->sliderPosition());
}

void ZRViewControl::reloadView(ZRViewObject *view)
{
    if (!view)
        return;
    view->resetMap(QString());
    openMap(view, view->map()->mapId(), true);
}

QCursor ZRViewControl::toolCursor(int kind, int id) const
{
    ProduktContext *p = AppContext::currentProdukt();
    if (!p)
        return QCursor();
    switch (kind) {
    case ToolCursors: return p->toolCursor(id);
    case ViewCursors: return p->viewCursor(id);
    default: return QCursor();
    }
}

void ZRViewControl::setToolCursor(int kind, int id, bool activeView)
{
    if (kind == ToolCursors || kind == ViewCursors) {
        setViewCursor(toolCursor(kind, id), activeView);
        return;
    }
    setViewCursor(QCursor(), true);
}

void ZRViewControl::setViewCursor(const QCursor &cursor, bool activeView)
{
    ZRViewObject *view = activeView ? m_activeView : m_otherView;
    if (view && view->view())
        view->view()->viewport()->setCursor(cursor);
}

QCursor ZRViewControl::viewCursor() const
{
    if (m_activeView && m_activeView->view())
        return m_activeView->view()->cursor();
    return QCursor();
}
