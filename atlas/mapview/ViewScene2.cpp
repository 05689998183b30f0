#include "mapview/ViewScene2.h"

#include "mapview/ItemData.h"
#include "mapview/MapLayerView.h"

#include <QFileInfo>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QMutex>
#include <QMutexLocker>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPainter>
#include <QTimer>

namespace {

// Redraws while the tile queue fills, at the most this often.
constexpr qint64 FILL_REPAINT_MS = 250;

// Makes the OpenGL context of the first view that shows the scene current for texture work
// outside a paint event, so that tiles always go to the scene's own context (also with two
// map views), and hands back another context that was current before.
class ViewContext
{
public:
    explicit ViewContext(const QGraphicsScene *scene)
    {
        const QList<QGraphicsView *> views = scene->views();
        for (QGraphicsView *view : views) {
            auto *widget = qobject_cast<QOpenGLWidget *>(view->viewport());
            if (!widget || !widget->context() || !widget->isValid())
                continue;
            m_widget = widget;
            break;
        }
        if (!m_widget)
            return;
        m_previous = QOpenGLContext::currentContext();
        if (m_previous == m_widget->context()) {
            m_previous = nullptr; // already ours (inside its own painting)
            m_ready = true;
            return;
        }
        m_previousSurface = m_previous ? m_previous->surface() : nullptr;
        m_widget->makeCurrent();
        m_ready = m_widget->context() == QOpenGLContext::currentContext();
        m_switched = true;
    }

    ~ViewContext()
    {
        // Where none was current, ours stays, as after painting: releasing it would flush
        // the context after every tile.
        if (m_switched && m_previous && m_previousSurface)
            m_previous->makeCurrent(m_previousSurface);
    }

    ViewContext(const ViewContext &) = delete;
    ViewContext &operator=(const ViewContext &) = delete;

    bool ready() const { return m_ready; }

private:
    QOpenGLWidget *m_widget = nullptr;
    QOpenGLContext *m_previous = nullptr;
    QSurface *m_previousSurface = nullptr;
    bool m_switched = false;
    bool m_ready = false;
};

} // namespace

ViewScene2::ViewScene2(const QString &objectName, QObject *parent)
    : AbstractScene2(objectName, parent)
    , MapViewManager(this)
{
    setZoomMode(false);
    connect(this, &QGraphicsScene::sceneRectChanged, this, &ViewScene2::slotSceneRectChanged);

    updateTimer = std::make_unique<QTimer>();
    updateTimer->setInterval(0);
    connect(updateTimer.get(), &QTimer::timeout, this, &ViewScene2::slotMyUpdate);
    sceneRectTimer = std::make_unique<QTimer>();
    sceneRectTimer->setInterval(600);
    connect(sceneRectTimer.get(), &QTimer::timeout, this, &ViewScene2::slotSetSceneRect);
    highlightTimer = std::make_unique<QTimer>();
    highlightTimer->setInterval(2800);
    connect(highlightTimer.get(), &QTimer::timeout, this, &ViewScene2::slotHideHighlightRect);
}

ViewScene2::~ViewScene2()
{
    updateTimer.reset();
    sceneRectTimer.reset();
    highlightTimer.reset();
    // The textures belong to the views' share group: delete them there while a view exists.
    ViewContext context(this);
    deleteLayerViews();
}

// Timers

QTimer *ViewScene2::timer(int which) const
{
    switch (which) {
    case SceneRectTimer: return sceneRectTimer.get();
    case UpdateTimer: return updateTimer.get();
    case HighlightTimer: return highlightTimer.get();
    default: return nullptr;
    }
}

void ViewScene2::stopSceneTimer(int which)
{
    QTimer *t = timer(which);
    if (t && t->isActive())
        t->stop();
}

void ViewScene2::restartSceneTimer(int which)
{
    if (QTimer *t = timer(which)) {
        t->stop();
        t->start();
    }
}

void ViewScene2::stopAllTimers()
{
    stopSceneTimer(UpdateTimer);
    stopSceneTimer(HighlightTimer);
    stopSceneTimer(SceneRectTimer);
}

bool ViewScene2::isSceneTimerActive(int which) const
{
    const QTimer *t = timer(which);
    return t && t->isActive();
}

// Layer changes

void ViewScene2::prepareLayerChange()
{
    stopSceneTimer(UpdateTimer);
    if (!layerLock)
        layerLock = std::make_unique<QRecursiveMutex>();
}

void ViewScene2::setLayerDefinitions(const LayerDefinition *table, int count, int index)
{
    if (!layerLock) {
        MapViewManager::setLayerDefinitions(table, count, index);
        return;
    }
    QMutexLocker locker(layerLock.get());
    MapViewManager::setLayerDefinitions(table, count, index);
}

void ViewScene2::setLayerFile(const QString &file, int index)
{
    if (!layerLock) {
        setLayerFileName(file, index);
        return;
    }
    QMutexLocker locker(layerLock.get());
    setLayerFileName(file, index);
}

void ViewScene2::requestRedraw()
{
    layersDirty = true;
    update();
}

void ViewScene2::requestReload()
{
    reloadRequested = true;
    update();
}

void ViewScene2::showPlainMaps()
{
    setNewViewPending(false);
    MapViewManager::showPlainMaps();
    update();
}

void ViewScene2::applyLayerDefinitions()
{
    MapViewManager::applyLayerDefinitions();
}

// Drawing

void ViewScene2::drawBackground(QPainter *painter, const QRectF &rect)
{
    if (!mapDrawingEnabled)
        return;
    stopSceneTimer(UpdateTimer);
    if (!isOpenGLPainter(painter)) {
        AbstractScene2::drawBackground(painter, rect);
        return;
    }
    // Raw OpenGL between the widget painter's own calls.
    painter->beginNativePainting();
    layerView(0)->clearBackground();
    paintMap();
    painter->endNativePainting();
    AbstractScene2::drawBackground(painter, rect);
    lastFrame.restart();
    // Queued tiles load after the frame, but not while the map is being dragged.
    if (!pressedOnMap)
        restartSceneTimer(UpdateTimer);
}

void ViewScene2::paintMap()
{
    if (newViewPending())
        openLayerFiles();
    if (!isLoaded())
        return;
    MapViewState &state = *viewState();
    state.viewWidth = sceneRect().width();
    state.viewHeight = sceneRect().height();
    const QList<QGraphicsView *> shownIn = views();
    state.pixelRatio = shownIn.isEmpty() ? 1.0 : shownIn.first()->devicePixelRatioF();
    state.detailScale = state.pixelRatio < 2.0 ? 1.0 : 4.0;
    if (layersDirty)
        MapViewManager::applyLayerDefinitions();
    if (reloadRequested)
        showPlainMaps();
    const bool newView = newViewPending();
    if (newView) {
        state.fitAllowed = true;
        state.drawTiles = !hasStoredView();
    } else {
        state.drawTiles = true;
        state.fitAllowed = blendDirty();
    }
    drawLayers();
    if (newView) {
        locatorRect(true);
        emit signalZoomLevel(zoomLevel());
        emit signalNewViewFinished(true);
        setNewViewPending(false);
        // A first drawing without tiles queued none: the next frame shows them, whether or
        // not an owner applies a stored view (a dropped pyramid has none, nor has the page
        // preview, which keeps its zoom). Asked for once this drawing is over: while a view
        // paints for a scene-wide update(), the scene drops a further one, and a resting
        // pointer brings no other frame.
        if (!state.drawTiles)
            QMetaObject::invokeMethod(
                this, [this] { update(); }, Qt::QueuedConnection);
    }
    if (variantenViewPending()) {
        setVariantenViewPending(false);
        emit signalVariantenView();
    }
    if (layersDirty) {
        emit signalNewViewFinished(false);
        layersDirty = false;
    }
    reloadRequested = false;
    if (const QStringList files = takeUnreadableFiles(); !files.isEmpty())
        emit signalTileUnreadable(files);
}

void ViewScene2::redrawLayersNow()
{
    MapViewState &state = *viewState();
    state.drawTiles = true;
    state.fitAllowed = true;
    ViewContext context(this);
    if (context.ready())
        drawLayers();
    else
        fitLayers();
    emit signalZoomLevel(zoomLevel());
}

// Coordinates and items

QPointF ViewScene2::mapToScene(const QPointF &mapPoint)
{
    return MapViewManager::mapToScene(mapPoint);
}

QPointF ViewScene2::sceneToMap(const QPointF &scenePoint)
{
    return MapViewManager::sceneToMap(scenePoint);
}

void ViewScene2::placeItem(ItemData *data)
{
    if (data && data->item())
        data->item()->setPos(mapToScene(data->mapPosition()));
}

void ViewScene2::storeItemPosition(ItemData *data, const QPointF &scenePoint)
{
    if (data)
        data->setMapPosition(sceneToMap(scenePoint));
}

QRectF ViewScene2::locatorRect(bool emitSignal)
{
    const QPointF topLeft = sceneToMap(QPointF(0, 0));
    const QPointF bottomRight = sceneToMap(QPointF(sceneRect().width(), sceneRect().height()));
    if (emitSignal)
        emit signalLocatorRect(topLeft, bottomRight);
    return QRectF(topLeft, bottomRight);
}

// Other

void ViewScene2::setHighlightRect(const QRectF &, bool autoHide)
{
    stopSceneTimer(HighlightTimer);
    if (autoHide)
        restartSceneTimer(HighlightTimer);
    update();
}

void ViewScene2::setZoomRange(float minimum, float maximum)
{
    minZoom = minimum;
    maxZoom = maximum;
}

void ViewScene2::setZoomMode(bool on)
{
    zoomMode = on;
    update();
}

bool ViewScene2::isPyramidFile(const QString &file)
{
    return QFileInfo(file).suffix() == QLatin1String("idx");
}

// Slots

void ViewScene2::slotMyUpdate()
{
    ViewContext context(this);
    if (!context.ready() || !hasPendingTiles() || !loadNextPendingTiles()) {
        stopSceneTimer(UpdateTimer);
        return;
    }
    if (const QStringList files = takeUnreadableFiles(); !files.isEmpty())
        emit signalTileUnreadable(files);
    // One tile per layer view and turn of the event loop keeps the view responsive; a frame
    // costs far more than a tile on software OpenGL, so while the queue fills the map is
    // redrawn every FILL_REPAINT_MS and once the queue is empty.
    if (!hasPendingTiles() || !lastFrame.isValid() || lastFrame.elapsed() >= FILL_REPAINT_MS) {
        lastFrame.restart();
        update();
    }
}

void ViewScene2::slotDoMipMaps()
{
    if (isSceneTimerActive(UpdateTimer) || !hasPendingOtherLevels())
        return;
    ViewContext context(this);
    if (!context.ready())
        return;
    loadNextPendingOtherLevel();
    if (const QStringList files = takeUnreadableFiles(); !files.isEmpty())
        emit signalTileUnreadable(files);
    QTimer::singleShot(0, this, &ViewScene2::slotDoMipMaps);
}

void ViewScene2::slotHideHighlightRect()
{
    setHighlightRect(QRectF(), false);
}

void ViewScene2::slotSceneRectChanged(QRectF rect)
{
    // Map-following items are re-placed on this same signal, before the next drawing: they
    // must convert with the new view size, or each resize moves them by half its change.
    MapViewState &state = *viewState();
    state.viewWidth = rect.width();
    state.viewHeight = rect.height();
    restartSceneTimer(SceneRectTimer);
}

void ViewScene2::slotSetSceneRect()
{
    stopSceneTimer(SceneRectTimer);
    if (isLoaded())
        keepMapInView(sceneRect().center());
    update();
    locatorRect(true);
    sceneRectUpdated();
}

void ViewScene2::slotLocatorPos(QPointF pos)
{
    setZoom(float(pos.x()), float(pos.y()), zoomLevel());
    update();
}

void ViewScene2::slotIndexValueChanged(int index, int value)
{
    indexValueChanged(index, value);
}

void ViewScene2::slotDroppedFile(QString filename)
{
    if (!isPyramidFile(filename))
        return;
    setMap(filename, true);
    update();
}
