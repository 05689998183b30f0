// Split layouts, the active view, coupled views and the view section of scene documents.
#include "mapview/ZRViewControl.h"

#include "catalogue/Map.h"
#include "catalogue/ZRTabMenu.h"
#include "core/AppContext.h"
#include "core/BrowserViewState.h"
#include "drawing/PaintItemManager.h"
#include "drawing/ZoomWidget.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mainwindow/kit/Toolbar.h"
#include "mapview/ItemData.h"
#include "mapview/LocatorWidget.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/MapLayerView.h"
#include "mapview/MapPictures.h"
#include "mapview/Massstab2.h"
#include "mapview/MoveZoomScene.h"
#include "mapview/SplitViewPage.h"
#include "mapview/Timeslider.h"
#include "mapview/ZRScene.h"
#include "mapview/ZRViewObject.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QSplitter>
#include <QTimer>

namespace {

// Handed to createViewObject for the second view and compared with the scene's object name in
// isViewTwo, so both places have to use this one constant.
const QString splitViewTwoName = QStringLiteral("ViewObject2");
const QString managerTag = QStringLiteral("manager");
const QString viewTag = QStringLiteral("view");
const QString infoTag = QStringLiteral("info");

// A missing or non-numeric attribute gives 0, because toInt returns 0 on failure. A view element
// without an id is therefore read as id 0, which readViewState assigns to view one.
int splitIntAttribute(const QDomElement &element, const QString &name)
{
    return element.attribute(name).toInt();
}

// A null view, or one without a scene yet, counts as not being view two.
bool isViewTwo(const ZRViewObject *view)
{
    return view && view->scene() && view->scene()->objectName() == splitViewTwoName;
}

// Scene rectangle of a view set to its graphics view's size. Always at the origin: the map is
// drawn from the viewport's corner, the items from the scene rectangle's, and a rectangle at
// the graphics view's place in its parent set the two apart by that offset.
void fitSceneToView(ZRViewObject *view, MainGraphicsView *graphicsView)
{
    // The viewport's size is used, not the widget's, so frame and scroll bars do not count.
    // Callers that have just switched pages must let the pending layout run first, or the size
    // read here is the old one.
    if (!view || !graphicsView)
        return;
    view->setView(graphicsView);
    const QSize size = graphicsView->viewport()->size();
    view->scene()->setSceneRect(QRectF(0, 0, size.width(), size.height()));
}

} // namespace

// Without a main window the answer is false, so callers that get true may rely on the window being
// there.
bool ZRViewControl::isSplitPageShown() const
{
    MainWindowHost *window = AppContext::currentMainWindow();
    return window && !window->isNormalViewPage();
}

// Types 1 and 2 mean side by side and stacked, -1 means back to a single view, and any other value
// is ignored. The two views get their roles and graphics views only while the normal page is still
// showing, so a split has to be announced here before the page is switched. Going from 1 to 2
// within a split changes m_splitMode alone.
void ZRViewControl::setSplitMode(int type)
{
    MainWindowHost *window = AppContext::currentMainWindow();
    if (type == 1 || type == 2) {
        if (window && window->isNormalViewPage()) {
            m_viewTwo = createViewObject(m_viewTwo, nullptr, splitViewTwoName);
            // After a split that ended with view two active, view one is the other one.
            m_otherView = m_activeView == m_viewTwo ? m_viewOne : m_viewTwo;
            fitSceneToView(m_activeView, window->splitGraphicsView1());
            fitSceneToView(m_otherView, window->splitGraphicsView2());
        }
        m_splitMode = type == 1 ? SideBySide : Stacked;
        return;
    }
    if (type != -1)
        return;
    // Taken from the view itself, since the split may end with view two active. The index then
    // stays 1 in single view, and the next split starts from the right one.
    m_activeIndex = isViewTwo(m_activeView) ? 1 : 0;
    if (m_activeView) {
        m_activeView->setActive(false, false);
        if (window) {
            fitSceneToView(m_activeView, window->mapView());
            // A scene read while the other view was shown alone leaves that view's notes on
            // this page, over a map not theirs; they come back when their view is shown.
            if (m_otherView && m_otherView != m_activeView) {
                // Only notes that sit on the single page's view are hidden. Notes of the other
                // view with a different parent are left as they are.
                for (QWidget *note : visibleItemsInStackingOrder(m_otherView->scene())) {
                    if (note->parentWidget() == window->mapView())
                        note->hide();
                }
            }
        }
    }
    m_splitMode = SingleView;
}

// Which views are fitted depends on the page showing now, so this belongs after a page switch, not
// before. Zoom and pan the user had are given up; restoreViewBeforeSplit is the way to keep them.
void ZRViewControl::fitShownViews()
{
    MainWindowHost *window = AppContext::currentMainWindow();
    if (!window)
        return;
    // The pages and the splitter lay their children out on posted requests: the views take
    // their new sizes first, then each map is fitted to its own view.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QList<ZRViewObject *> shown {m_activeView};
    if (isSplitPageShown())
        shown << m_otherView;
    for (ZRViewObject *view : qAsConst(shown)) {
        if (!view || !view->view() || !view->map())
            continue;
        // The scene rectangle must have the new size before the redraw below, since the map is
        // fitted to it.
        fitSceneToView(view, view->view());
        ViewScene2 *scene = view->scene();
        // Whole and centred, as a map opens.
        scene->viewState()->panX = 0;
        scene->viewState()->panY = 0;
        scene->setFitPending(true);
        scene->redrawLayersNow();
        scene->update();
        syncCoupledView(view);
        view->placeScaleBar();
    }
}

// The record is emptied before the checks, so an active view without a map leaves a blank record
// and not the one of an earlier split. Centre and zoom are kept together because
// restoreViewBeforeSplit hands both to setZoom.
void ZRViewControl::rememberViewBeforeSplit(const QList<QWidget *> &notes)
{
    m_viewBeforeSplit = ViewBeforeSplit();
    ZRViewObject *view = m_activeView;
    if (!view || !view->map() || !view->scene())
        return;
    m_viewBeforeSplit.view = view;
    m_viewBeforeSplit.mapId = view->map()->mapId();
    m_viewBeforeSplit.centre = view->scene()->locatorRect(false).center();
    m_viewBeforeSplit.zoom = view->scene()->zoomLevel();
    // The positions are relative to each note's parent widget at this moment.
    for (QWidget *note : notes)
        m_viewBeforeSplit.notes.append({note, note->pos()});
}

// Works once per record, and only if the same view is active with the same map. If the user opened
// a different map in that view during the split, or the split ended with the other view active,
// the old centre and zoom would mean nothing and the result is false.
bool ZRViewControl::restoreViewBeforeSplit()
{
    // Copied and cleared before any check, so a refused attempt also uses up the record and it
    // cannot be applied later.
    const ViewBeforeSplit before = m_viewBeforeSplit;
    m_viewBeforeSplit = ViewBeforeSplit();
    MainWindowHost *window = AppContext::currentMainWindow();
    ZRViewObject *view = m_activeView;
    if (!window || !view || view != before.view || !view->view() || !view->map()
        || view->map()->mapId() != before.mapId || before.zoom <= 0)
        return false;
    // As in fitShownViews, the pending layout has to run before fitSceneToView reads the
    // viewport's size.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    fitSceneToView(view, view->view());
    // A false from here differs from the one above: the scene rectangle already has its new size,
    // while pan and zoom are untouched.
    auto *scene = qobject_cast<MoveZoomScene *>(view->scene());
    if (!scene)
        return false;
    // Drawn at the new size first (which fits the map), then put back where it was.
    scene->redrawLayersNow();
    // The zoom is set between beginTransform and finishTransform, and the items are placed only
    // afterwards, when the final transform stands.
    scene->beginTransform();
    scene->setZoom(float(before.centre.x()), float(before.centre.y()), before.zoom);
    scene->finishTransform();
    scene->updateItemPositions();
    scene->update();
    syncCoupledView(view);
    view->placeScaleBar();
    // Still in the split page's view here; moved onto the single view's at this place.
    for (const auto &note : before.notes) {
        if (note.first)
            note.first->move(note.second);
    }
    return true;
}

// Null entries are skipped. Passing a panel a second time does no harm, as Qt keeps one
// installation of the same filter per object.
void ZRViewControl::watchPanels(const QList<QWidget *> &panels)
{
    for (QWidget *panel : panels) {
        if (panel)
            panel->installEventFilter(this);
    }
}

// The filter only listens: it consumes nothing itself and leaves the result to the base class.
// Captions and scale bars are placed from a zero timer, after the panel events of the current
// turn, so they are worked out once from the final geometry.
bool ZRViewControl::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // Once per turn of the event loop, however many panels moved.
        if (!m_overlaysQueued) {
            m_overlaysQueued = true;
            QTimer::singleShot(0, this, [this] {
                // Cleared before the placing, so that a panel event set off by it queues a new
                // pass and is not swallowed.
                m_overlaysQueued = false;
                placeCaptions();
                placeScaleBars();
            });
        }
        break;
    default: break;
    }
    return ViewControl::eventFilter(watched, event);
}

// m_otherView is not reset when a split ends, so in single view its bar may be placed as well.
void ZRViewControl::placeScaleBars()
{
    if (m_activeView)
        m_activeView->placeScaleBar();
    if (m_otherView)
        m_otherView->placeScaleBar();
}

// Either pointer may be null here, and a view without a map or a top text item has no caption to
// place.
void ZRViewControl::placeCaptions()
{
    for (ZRViewObject *view : {m_activeView, m_otherView}) {
        if (view && view->map() && view->hasTopTextItem())
            view->placeCaption();
    }
}

// A negative index switches to the other view: with m_activeIndex 0, activateView(-1) becomes
// slotActiveMap(1). Anything above 1 is dropped.
void ZRViewControl::activateView(int index)
{
    if (index < 0)
        index = m_activeIndex == 0 ? 1 : 0;
    if (index > 1)
        return;
    slotActiveMap(index, QString());
}

// Swaps the two roles and then brings the window in line. The order matters: the panel height is
// stored under the outgoing view's name before the pointers change, and the tool handover and
// window update rely on the new roles. On the normal page nothing happens and m_activeIndex keeps
// its value.
void ZRViewControl::slotActiveMap(int index, const QString &)
{
    MainWindowHost *window = AppContext::currentMainWindow();
    if (!window || window->isNormalViewPage())
        return;
    m_activeIndex = index;
    // Each view keeps the layers panel at the height it had while that view was active. A
    // hidden panel (the browser took over) has no height the user saw; kept, it would come
    // back as the panel's unfitted height, taller than the screen.
    if (m_activeView && window->hasTabMenu() && window->tabMenu()->isVisible())
        m_tabMenuHeights.insert(m_activeView->objectName(), window->tabMenu()->height());
    // Every index other than 0 selects view two, while m_activeIndex above keeps the number as
    // passed. activateView lets only 0 and 1 through, the values writeViewState stores as ids.
    if (index != 0) {
        m_activeView = m_viewTwo;
        m_otherView = m_viewOne;
    } else {
        m_activeView = m_viewOne;
        m_otherView = m_viewTwo;
    }
    if (m_activeView)
        m_activeView->setActive(true, true);
    if (m_otherView)
        m_otherView->setActive(false, true);
    syncCoupledView(m_activeView);
    if (m_activeView)
        window->zoomWidget()->slotZoomLevel(m_activeView->scene()->zoomLevel());
    // Needs the swapped pointers, since the tool moves from m_otherView to m_activeView.
    handOverDrawingTool();
    window->updateForActiveView(m_activeView, true);
    // A view with no remembered height gives 0, and the panel is then left as it is. Otherwise
    // only the height changes, after updateForActiveView has done its work on the window.
    const int height = m_activeView ? m_tabMenuHeights.value(m_activeView->objectName()) : 0;
    if (height >= 1 && window->hasTabMenu()) {
        QWidget *panel = window->tabMenu();
        panel->resize(panel->width(), height);
    }
}

// Has to run after the roles are swapped: the view that just lost the activity is the source. If
// either side has no drawing controller, the tool stays where it is.
void ZRViewControl::handOverDrawingTool()
{
    if (!m_activeView || !m_otherView)
        return;
    PaintItemManager *from = m_otherView->drawingController();
    PaintItemManager *to = m_activeView->drawingController();
    if (!from || !to)
        return;
    // Without a map the receiver gets scale 0 and false. With one, the flag depends on the limit:
    // a massstab of 250000 gives true, 500000 gives false.
    const MapExt *map = m_activeView->map();
    from->handOverTool(
        to, map ? float(map->scaleFactor()) : 0.0f, map && map->massstab() <= 499999);
}

// The view is recognised by a "2" anywhere in the name, so view one's name must not contain that
// digit. A press in the view that is already active changes nothing; with view one active,
// "ViewObject2" leads to activateView(1).
void ZRViewControl::slotPressView(const QString &name)
{
    const bool namesTwo = name.contains(QLatin1Char('2'));
    if (m_activeView == m_viewOne && namesTwo)
        activateView(1);
    else if (m_activeView == m_viewTwo && !namesTwo)
        activateView(0);
}

void ZRViewControl::slotClickedItem(int id)
{
    // The toolbar's coupling button.
    if (id == 6) {
        // The switch can also be flipped in single view. It is then only remembered, and
        // isCoupledSplit stays false until there is a split.
        m_coupled = !m_coupled;
        // The animated zoom to the whole map would run in one view only.
        if (MainWindowHost *window = AppContext::currentMainWindow())
            if (Button *zoomToScreen = window->zoomWidget()->zoomToScreenButton(false))
                zoomToScreen->setEnabled(!m_coupled);
        // Coupled moves start from both maps whole, so that the views show the same part.
        if (isCoupledSplit())
            fitShownViews();
    }
    // The toolbar's lessons button: the lessons of the map in the active view.
    if (id == Toolbar::Exercises && m_activeView && m_activeView->map())
        slotShowAufgaben(m_activeView->map()->mapId());
    // Sent for every id, including those handled above, and only after that handling, so receivers
    // find the coupling already changed.
    emit signalToolbarClicked(id);
}

// Both parts are needed because m_coupled outlives a split. The mouse and locator slots below ask
// this first and do nothing in uncoupled views.
bool ZRViewControl::isCoupledSplit() const
{
    return m_splitMode != SingleView && m_coupled;
}

// Compares object names, not pointers, so the sender need not be the view object itself as long as
// it carries the view's name. sender() is only set while a slot runs through a signal; on a direct
// call the result is null and the mirroring slots do nothing.
ZRViewObject *ZRViewControl::senderView() const
{
    const QObject *source = sender();
    if (!source)
        return nullptr;
    for (ZRViewObject *view : {m_viewOne, m_viewTwo}) {
        if (view && view->objectName() == source->objectName())
            return view;
    }
    return nullptr;
}

// Works on the fixed pair, whichever view is active, so moves can be mirrored in both directions.
// The result is null while view two has not been created.
ZRViewObject *ZRViewControl::partnerOf(ZRViewObject *view) const
{
    if (!view)
        return nullptr;
    return view == m_viewOne ? m_viewTwo : m_viewOne;
}

// Mirrors a move of the locator frame. Only the distance is used, not the position, because the
// other view's frame has its own place. That frame is moved first, and the centre it reports back
// is then given to the scene.
void ZRViewControl::slotLocatorPos(QPointF, QPointF delta)
{
    if (!isCoupledSplit())
        return;
    ZRViewObject *target = m_otherView;
    if (!target)
        return;
    LocatorWidget *navigator = target->locatorWidget();
    if (!navigator)
        return;
    const QPointF centre = navigator->moveFrameBy(delta);
    target->zrScene()->slotLocatorPos(centre);
    if (PaintItemManager *drawing = target->drawingController())
        drawing->adjustItemsToZoom();
}

void ZRViewControl::slotInternMousePress(QPointF) { }

// The view that sent the signal has already moved; its partner is panned by the same distance. The
// target comes from the sender, not from the active view.
void ZRViewControl::slotInternMouseMove(QPointF delta)
{
    if (!isCoupledSplit())
        return;
    ZRViewObject *target = partnerOf(senderView());
    if (!target)
        return;
    // The qualified name calls MapViewManager's own panBy, even where the scene's class overrides
    // it.
    target->scene()->MapViewManager::panBy(delta);
    syncCoupledView(target);
}

// The partner takes a zoom step of its own in the same direction; the source's factor is not
// copied. If the source did not move, the partner stays put too, so the views do not drift apart.
void ZRViewControl::slotInternMouseWheel(bool atCentre, QPointF scenePos)
{
    if (!isCoupledSplit())
        return;
    ZRViewObject *source = senderView();
    ZRViewObject *target = partnerOf(source);
    if (!source || !target || !source->scene()->hasMoved())
        return;
    // A factor of 0.8 gives -1 and 1.25 gives +1; exactly 1 counts as +1.
    const float direction = source->scene()->viewState()->factor < 1 ? -1.0f : 1.0f;
    ViewScene2 *scene = target->scene();
    scene->zoomStep(direction);
    // scenePos comes from the source's scene and is used unchanged in the target's. That works
    // because fitSceneToView starts both scene rectangles at the origin.
    if (atCentre)
        scene->commitFactorAtCentre();
    else
        scene->commitFactorAt(scenePos);
    syncCoupledView(target);
    // A map without scale values keeps its bar off: the bar still holds an earlier map's.
    if (target->map() && target->map()->hasScale())
        target->scaleBar()->setVisible(true);
}

// The partner is redrawn only if loadNextPendingTiles reports true.
void ZRViewControl::slotInternMouseRelease()
{
    if (!isCoupledSplit())
        return;
    ZRViewObject *target = partnerOf(senderView());
    if (target && target->scene()->loadNextPendingTiles())
        target->scene()->update();
}

// Brings a view's own locator frame and drawn items in line with its scene after a pan or zoom. It
// does not touch the partner and does not ask whether the views are coupled, so fitShownViews and
// restoreViewBeforeSplit use it as well. Call it after the scene has changed, since it reads the
// visible rectangle from there.
void ZRViewControl::syncCoupledView(ZRViewObject *view)
{
    if (!view)
        return;
    const QRectF visible = view->scene()->locatorRect(false);
    if (LocatorWidget *navigator = view->locatorWidget())
        navigator->slotLocatorRect(visible.topLeft(), visible.bottomRight());
    if (PaintItemManager *drawing = view->drawingController())
        drawing->adjustItemsToZoom();
    view->scene()->update();
}

void ZRViewControl::updateItems()
{
    if (m_activeView) {
        m_activeView->zrScene()->updateItems();
        m_activeView->placeCaption();
    }
    // Outside a split m_otherView may still be set but is not on screen, hence the check of the
    // page.
    if (isSplitPageShown() && m_otherView) {
        m_otherView->zrScene()->updateItems();
        m_otherView->placeCaption();
    }
    placeScaleBars();
}

// True from readViewState, which sets the marks, until applyStoredViewState has finished with
// every marked view.
bool ZRViewControl::hasPendingViewState() const
{
    if (m_activeView && m_activeView->restoring)
        return true;
    return m_otherView && m_otherView->restoring;
}

// The second map is taken over only while the split page shows, so the layout has to be in place
// before this call.
void ZRViewControl::setStartMaps(const BrowserViewState &state)
{
    if (m_activeView)
        m_activeView->setMapId(state.mapId1);
    if (isSplitPageShown() && m_otherView)
        m_otherView->setMapId(state.mapId2);
}

// Writes a "map" manager with one view element per shown view, the active one first, and after it
// a "paint" manager with the drawings. Both use the same ids, by which readViewSections later
// finds a view's parts again.
void ZRViewControl::writeViewState(QDomNode &parent, bool withoutDrawings)
{
    QDomDocument document = parent.ownerDocument();
    const bool single = !isSplitPageShown();
    QDomElement manager = document.createElement(managerTag);
    manager.setAttribute(QStringLiteral("id"), QStringLiteral("map"));
    parent.appendChild(manager);

    // A single view is always written as id 0, even when view two is the one left after a split
    // and m_activeIndex is 1. On reading, id 0 goes to view one.
    const int activeId = single ? 0 : m_activeIndex;
    const int otherId = m_activeIndex == 0 ? 1 : 0;
    QDomElement view = document.createElement(viewTag);
    manager.appendChild(view);
    view.setAttribute(QStringLiteral("active"), 1);
    view.setAttribute(QStringLiteral("id"), activeId);
    if (m_activeView)
        m_activeView->writeViewState(view);

    if (single) {
        manager.setAttribute(QStringLiteral("layout"), QStringLiteral("normal"));
    } else {
        // The window is not checked again: not being single means isSplitPageShown has just found
        // one.
        const QList<int> sizes
            = AppContext::currentMainWindow()->splitViewPage()->splitter()->sizes();
        if (sizes.size() >= 2) {
            manager.setAttribute(QStringLiteral("s0"), sizes.at(0));
            manager.setAttribute(QStringLiteral("s1"), sizes.at(1));
        }
        QDomElement second = document.createElement(viewTag);
        manager.appendChild(second);
        second.setAttribute(QStringLiteral("active"), 0);
        second.setAttribute(QStringLiteral("id"), otherId);
        if (m_otherView)
            m_otherView->writeViewState(second);
        // Must match readViewState, which takes "horizontal" for side by side and "normal" for a
        // single view.
        manager.setAttribute(QStringLiteral("layout"),
            m_splitMode == SideBySide ? QStringLiteral("horizontal") : QStringLiteral("vertical"));
    }

    if (withoutDrawings)
        return;
    QDomElement paint = document.createElement(managerTag);
    paint.setAttribute(QStringLiteral("id"), QStringLiteral("paint"));
    parent.appendChild(paint);
    QDomElement info = document.createElement(infoTag);
    info.setAttribute(QStringLiteral("id"), activeId);
    paint.appendChild(info);
    writeDrawingSection(m_activeView, info);
    if (!single) {
        QDomElement second = document.createElement(infoTag);
        second.setAttribute(QStringLiteral("id"), otherId);
        paint.appendChild(second);
        writeDrawingSection(m_otherView, second);
    }
}

// Items are stored relative to the view's scene and the map image, so they land in the same
// place whatever the window size when the document is read again.
static ItemXmlSizes drawingSizes(ZRViewObject *view)
{
    ItemXmlSizes sizes;
    // The view must not be null. writeDrawingSection and readDrawingSection both return before
    // calling this if it is.
    const QRectF rect = view->scene()->sceneRect();
    sizes.sceneWidth = rect.width();
    sizes.sceneHeight = rect.height();
    const QSize image = view->map() ? view->map()->imageSize() : QSize();
    // A default QSize is invalid, so a view without a map and a map without an image size both
    // give -1.
    sizes.mapWidth = image.isValid() ? image.width() : -1;
    sizes.mapHeight = image.isValid() ? image.height() : -1;
    return sizes;
}

// Writes the drawings of the shown views into a throwaway document and returns its text, so two
// states can be compared as strings. A null view adds just an empty info element.
QString ZRViewControl::drawingsFingerprint()
{
    QDomDocument document;
    QDomElement paint = document.createElement(QStringLiteral("paint"));
    document.appendChild(paint);
    QList<ZRViewObject *> shown {m_activeView};
    if (isSplitPageShown())
        shown << m_otherView;
    for (ZRViewObject *view : qAsConst(shown)) {
        QDomElement info = document.createElement(infoTag);
        paint.appendChild(info);
        writeDrawingSection(view, info);
    }
    // An item's picture of itself is drawn again after a read, with other bytes for the same
    // drawing: only its size counts here.
    const QDomNodeList pictures = document.elementsByTagName(QStringLiteral("pixelimage"));
    for (int i = 0; i < pictures.size(); ++i) {
        QDomNode picture = pictures.item(i);
        // Only the contents go; the element and its attributes stay. The node list follows the
        // document, but its entries are not the nodes removed, so the index remains right.
        while (picture.hasChildNodes())
            picture.removeChild(picture.firstChild());
    }
    // An indent of -1 adds no whitespace, so the text depends on the content alone.
    return document.toString(-1);
}

// slotLoading calls this after the stored state is applied, so that the items just read belong to
// the baseline.
void ZRViewControl::noteScenePersisted()
{
    m_persistedDrawings = drawingsFingerprint();
}

// The element is passed by value, yet what is written lands in the caller's document, because
// QDomElement copies share the same node.
void ZRViewControl::writeDrawingSection(ZRViewObject *view, QDomElement info)
{
    if (!view || !view->drawingController())
        return;
    view->drawingController()->saveSection(info, drawingSizes(view));
}

void ZRViewControl::readDrawingSection(ZRViewObject *view, const QDomElement &info)
{
    if (!view || !view->drawingController())
        return;
    // These are the sizes of the view as it is now, not as it was at writing, so the scene
    // rectangle must be final before this call.
    view->drawingController()->loadSection(info, drawingSizes(view));
    moveNoteWindows(visibleItemsInStackingOrder(view->scene()), view);
}

// Used after reading drawings, when the notes have to become children of the view that shows them.
// Without a graphics view they stay where they are.
void ZRViewControl::moveNoteWindows(const QList<QWidget *> &notes, ZRViewObject *view)
{
    QWidget *target = view ? view->view() : nullptr;
    if (!target)
        return;
    for (QWidget *note : notes) {
        // Flags and position are taken first because setParent resets the flags and moves the
        // widget to the new parent's corner. It also hides the widget, hence the show at the end.
        // A note already on the target skips the reparenting but is still shown.
        const Qt::WindowFlags flags = note->windowFlags();
        const QPoint at = note->pos();
        if (note->parentWidget() != target) {
            note->setParent(target);
            note->setWindowFlags(flags);
        }
        note->move(at);
        note->show();
    }
}

// First of two steps. Here the layout is recorded, each view gets its map information and is
// marked as restoring. Drawings and the time slider wait in m_sceneElement until the maps report
// through slotLoading.
void ZRViewControl::readViewState(const QDomElement &element)
{
    m_sceneElement = element;
    // Views counted for an earlier scene must not make up the two that slotLoading waits for.
    m_loadedViews.clear();
    if (!m_layoutRecord)
        m_layoutRecord = std::make_unique<ViewLayoutRecord>();
    *m_layoutRecord = ViewLayoutRecord();

    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement manager = node.toElement();
        // The "paint" manager is passed over here; readViewSections reads it once the views have
        // been restored.
        if (manager.tagName() != managerTag
            || manager.attribute(QStringLiteral("id")) != QLatin1String("map"))
            continue;
        const QString layout = manager.attribute(QStringLiteral("layout"));
        // Anything but "normal" counts as a split, a missing attribute included, and anything but
        // "horizontal" then counts as stacked.
        if (layout != QLatin1String("normal")) {
            m_layoutRecord->mode = layout == QLatin1String("horizontal") ? SideBySide : Stacked;
            m_layoutRecord->sizes << splitIntAttribute(manager, QStringLiteral("s0"))
                                  << splitIntAttribute(manager, QStringLiteral("s1"));
        }
        for (QDomElement view = manager.firstChildElement(viewTag); !view.isNull();
             view = view.nextSiblingElement(viewTag)) {
            const int id = splitIntAttribute(view, QStringLiteral("id"));
            const bool active = splitIntAttribute(view, QStringLiteral("active")) == 1;
            if (id != 0) {
                m_viewTwo = createViewObject(m_viewTwo, nullptr, splitViewTwoName);
                m_viewTwo->readMapInfo(view.firstChildElement());
                if (active)
                    m_layoutRecord->active = id;
                m_otherView = m_viewTwo;
                // Kept so that the view finds its own sections later, as any id other than 0 ends
                // up in view two.
                m_viewTwo->storedViewId = id;
                m_viewTwo->restoring = true;
            } else if (m_viewOne) {
                m_viewOne->readMapInfo(view.firstChildElement());
                if (active)
                    m_layoutRecord->active = 0;
                // If view two was shown alone until now, it becomes the other view before view one
                // takes its place; otherwise both pointers could name the same view.
                if (m_otherView && isViewTwo(m_activeView))
                    m_otherView = m_activeView;
                // View one becomes active here whatever the document says. With active="1" on the
                // view with id 1, that choice is held only in m_layoutRecord->active.
                m_activeView = m_viewOne;
                m_viewOne->storedViewId = 0;
                m_viewOne->restoring = true;
            }
        }
    }
}

// Second step of reading a scene. A single view is restored at once. In a split nothing is applied
// until two different views have reported: view one alone, even twice, leaves the list at one
// entry, and view two completes it.
void ZRViewControl::slotLoading()
{
    if (!isSplitPageShown()) {
        if (m_activeView && m_activeView->restoring) {
            applyStoredViewState(m_activeView);
            noteScenePersisted();
        }
        // Dropped once used, so that loading another map later does not read the old sections
        // again.
        m_sceneElement = QDomElement();
        return;
    }
    auto *view = qobject_cast<ZRViewObject *>(sender());
    if (view && !m_loadedViews.contains(view))
        m_loadedViews.append(view);
    if (m_loadedViews.size() < 2)
        return;
    for (ZRViewObject *loaded : qAsConst(m_loadedViews)) {
        // Views not marked by readViewState are loading for another reason and keep their state.
        if (loaded->restoring)
            applyStoredViewState(loaded);
    }
    m_sceneElement = QDomElement();
    noteScenePersisted();
    if (MainWindowHost *window = AppContext::currentMainWindow())
        QTimer::singleShot(0, window->splitViewPage(), &SplitViewPage::slotResizing);
}

// The view's state comes first because the drawings are placed by its scene and map sizes. The
// mark is cleared only after all parts are read, so hasPendingViewState stays true until then.
void ZRViewControl::applyStoredViewState(ZRViewObject *view)
{
    if (!view)
        return;
    view->restoreViewState();
    readViewSections(view);
    if (view->map())
        view->map()->clearStoredVariante();
    view->restoring = false;
    // Runs on the next turn of the event loop, and not at all if the view has been deleted by
    // then.
    QTimer::singleShot(0, view, &ZRViewObject::slotSetItemsPosition);
}

// Walks the document again for one view and picks the parts whose id equals its storedViewId. A
// null element means no scene is waiting, and nothing is read.
void ZRViewControl::readViewSections(ZRViewObject *view)
{
    if (!view || m_sceneElement.isNull())
        return;
    for (QDomElement manager = m_sceneElement.firstChildElement(managerTag); !manager.isNull();
         manager = manager.nextSiblingElement(managerTag)) {
        const QString id = manager.attribute(QStringLiteral("id"));
        if (id == QLatin1String("map")) {
            for (QDomElement child = manager.firstChildElement(viewTag); !child.isNull();
                 child = child.nextSiblingElement(viewTag)) {
                if (splitIntAttribute(child, QStringLiteral("id")) == view->storedViewId)
                    readTimesliderState(view, child);
            }
        } else if (id == QLatin1String("paint")) {
            for (QDomElement info = manager.firstChildElement(infoTag); !info.isNull();
                 info = info.nextSiblingElement(infoTag)) {
                if (splitIntAttribute(info, QStringLiteral("id")) == view->storedViewId)
                    readDrawingSection(view, info);
            }
        }
    }
}

// Maps that cannot be blended have no slider state to restore. The state is read from the same
// first child element that readMapInfo got, and must be read before it is applied.
void ZRViewControl::readTimesliderState(ZRViewObject *view, const QDomElement &viewElement)
{
    if (!view || !view->map() || !view->map()->isBlendable())
        return;
    Timeslider *slider = view->timeslider();
    slider->readVariante(viewElement.firstChildElement());
    slider->applySavedState();
}
