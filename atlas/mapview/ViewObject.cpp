/*
 * Ties a map record, a graphics view and the subclass's scene together and turns requests for
 * layers, zoom, position and search hits into scene calls. setMapId() or readMapInfo() creates the
 * record, which showMap(), showLayers() and resetView() need, so one of the two has to run first.
 * A stored view in the record makes resetView() mark a new view as pending in the scene;
 * restoreViewState() applies and clears it. writeMapInfo() goes the other way and saves the
 * present view.
 */
#include "mapview/ViewObject.h"

#include "catalogue/Map.h"
#include "core/AppContext.h"
#include "core/ProduktContext.h"
#include "drawing/PaintItemManager.h"
#include "imagelib/LayerCompositor.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/MapLayerView.h"
#include "mapview/MoveZoomScene.h"
#include "mapview/ZRViewControl.h"

#include <QDomDocument>
#include <QGesture>
#include <QGraphicsRectItem>
#include <QGuiApplication>
#include <QPen>
#include <QtMath>

namespace {

ZRViewControl *objectViewControl()
{
    auto *app = AppContext::instance();
    return app ? app->produkt()->viewControl() : nullptr;
}

// A coordinate of -1 stands for no value; the tolerance absorbs rounding in the double.
bool isUnset(double value)
{
    return qAbs(value + 1.0) < 1e-12;
}

StoredMapView noStoredView()
{
    return StoredMapView();
}

} // namespace

ViewObject::ViewObject(const QString &name, QObject *parent)
    : QObject(parent)
    , m_drawing(std::make_unique<PaintItemManager>())
{
    setObjectName(name);
}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs their full definitions.
ViewObject::~ViewObject() = default;

void ViewObject::setView(MainGraphicsView *view)
{
    if (!view)
        return;
    // The old scene has to be read before setScene() replaces it: it tells whether the viewport
    // still needs its gestures grabbed and which scene to disconnect.
    QGraphicsScene *previous = view->scene();
    if (!previous) {
        QWidget *viewport = view->viewport();
        viewport->grabGesture(Qt::SwipeGesture);
        viewport->grabGesture(Qt::PanGesture);
        viewport->grabGesture(Qt::PinchGesture);
    }
    m_view = view;
    view->setScene(scene());
    view->setAttribute(Qt::WA_MouseTracking);
    // The gestures go to the scene the view shows, once: a graphics view that showed the
    // other view object's scene before (split view switched on or off) hands them over.
    auto *oldScene = qobject_cast<MoveZoomScene *>(previous);
    if (oldScene && oldScene != scene())
        disconnect(view, &MainGraphicsView::signalGesture, oldScene, &MoveZoomScene::slotGesture);
    if (auto *zoomScene = qobject_cast<MoveZoomScene *>(scene()))
        connect(view, &MainGraphicsView::signalGesture, zoomScene, &MoveZoomScene::slotGesture,
            Qt::UniqueConnection);
    connectDroppedFiles(view);
}

// A file dropped on the graphics view goes to the scene it shows. The graphics view of a view
// object changes with the split view, and a graphics view shows another object's scene after a
// split ends, or a lesson's: one connection per view object, to its latest graphics view, and
// the scene takes a drop only while that view shows it.
void ViewObject::connectDroppedFiles(MainGraphicsView *view)
{
    disconnect(m_dropConnection);
    ViewScene2 *own = scene();
    m_dropConnection
        = connect(view, &MainGraphicsView::signalDroppedFile, own, [view, own](QString file) {
              if (view->scene() == own)
                  own->slotDroppedFile(file);
          });
}

// Creates the record on first use and reuses it afterwards. An id outside the blend group gives
// indexOf() = -1, which qMax() turns into member 0.
void ViewObject::setMapId(const QString &id)
{
    m_mapId = id;
    if (!m_map)
        m_map = std::make_unique<MapExt>();
    m_map->setMap(id, restoring);
    // The member the id names: a restored scene names the member it showed, and the time
    // slider does not report it while the scene is restored.
    currentBlendMember = qMax(0, m_map->blendMapIds().indexOf(id));
}

// An empty id selects the map named "default". An existing record is cleared before the id is set,
// which lets reloadMap() start afresh with the same id.
void ViewObject::resetMap(const QString &id)
{
    const QString mapId = id.isEmpty() ? QStringLiteral("default") : id;
    if (m_map)
        m_map->clear();
    setMapId(mapId);
}

void ViewObject::reloadMap()
{
    if (!m_mapId.isEmpty())
        resetMap(m_mapId);
}

void ViewObject::showMap()
{
    ViewScene2 *s = scene();
    s->setVariant(0);
    s->setMap(m_map->idxPath(), m_map->hasStoredView());
}

void ViewObject::setLoadingCursor()
{
    if (m_view && objectViewControl())
        m_view->viewport()->setCursor(objectViewControl()->toolCursor(
            ZRViewControl::ViewCursors, ZRViewControl::WaitCursorId));
}

void ViewObject::switchGreyOff()
{
    if (scene()->isGrey())
        scene()->setGrey(false, QColor());
}

// Sorts a request into four cases: no names selects "Alle" and resets the view, "Alle" reloads the
// layer file, "Graue Karte" toggles the grey map, and other names load layer definitions. A
// selection already in place is skipped, except while restoring.
void ViewObject::showLayers(const QStringList &names)
{
    if (m_map->hasSelection(names) && !restoring) {
        restoreCursor();
        return;
    }
    if (!m_view)
        return;
    if (m_map->mapId() != QLatin1String("default"))
        setLoadingCursor();
    ViewScene2 *s = scene();
    if (names.isEmpty()) {
        m_map->setSelection({QStringLiteral("Alle")});
        resetView();
        return;
    }
    if (names.first() == QLatin1String("Alle")) {
        m_map->setSelection(names);
        m_map->clearStoredLayers();
        s->prepareLayerChange();
        s->setLayerFile(m_map->idxPath(), 0);
        s->requestReload();
        restoreCursor();
        s->update();
        emit signalShowLegendeItem(names);
        return;
    }
    // No selection is recorded for the grey map, so the same request can come again and switch it
    // back.
    if (names.first() == QLatin1String("Graue Karte")) {
        s->setGrey(!s->isGrey(), QColor());
        return;
    }
    // loadLayerFile() fills in count. With no table or no entries the method stops before the
    // selection and the stored layers change.
    int count = 0;
    const LayerDefinition *table = m_map->loadLayerFile(names, m_map->layerFilePath(), count);
    if (!table || count == 0)
        return;
    m_map->setStoredLayers(names);
    m_map->setSelection(names);
    s->prepareLayerChange();
    s->setLayerDefinitions(table, count, 0);
    s->requestRedraw();
    switchGreyOff();
    // The legend follows the keys of the composed layers, not the chapter titles.
    emit signalShowLegendeItem(m_map->legendKeys());
    // resetView() hands the map to the scene again and marks the stored view as pending; without
    // one a repaint is enough.
    if (m_map->hasStoredView())
        resetView();
    else
        s->update();
}

void ViewObject::resetView()
{
    showMap();
    switchGreyOff();
    ViewScene2 *s = scene();
    s->setFitFlag(true);
    if (m_map->hasStoredView()) {
        s->setNewViewPending(true);
        s->setFitPending(true);
        // A pending layer switch drops the stored view, and its flag is cleared so that this
        // happens once.
        if (m_map->layerSwitchPending()) {
            m_map->setLayerSwitchPending(false);
            s->setFitFlag(true);
            m_map->setStoredView(false, noStoredView());
        }
    } else {
        s->setFitFlag(true);
    }
    s->update();
    if (!s->newViewPending())
        restoreCursor();
}

// Applies a stored view once and then clears it. A relative view holds its centre as fractions of
// the image: x = 0.5 in an image 4000 wide gives 2000. Otherwise the zoom level is set without a
// position.
void ViewObject::restoreViewState()
{
    if (!m_map || !m_map->hasStoredView())
        return;
    const StoredMapView stored = m_map->storedView();
    auto *s = qobject_cast<MoveZoomScene *>(scene());
    if (!s)
        return;
    s->setGrey(stored.colored, QColor());
    s->beginTransform();
    if (stored.relative) {
        const QSize size = m_map->imageSize();
        s->setZoom(
            float(size.width() * stored.x), float(size.height() * stored.y), float(stored.zoom));
    } else {
        s->setZoomLevel(float(stored.zoom));
    }
    s->finishTransform();
    m_map->setStoredView(false, noStoredView());
}

void ViewObject::restoreCursor()
{
    if (m_view && objectViewControl())
        m_view->viewport()->setCursor(objectViewControl()->toolCursor(
            ZRViewControl::ViewCursors, ZRViewControl::ArrowCursorId));
    QGuiApplication::restoreOverrideCursor();
}

void ViewObject::reapplyLayers()
{
    showLayers(m_map ? m_map->storedLayers() : QStringList());
}

void ViewObject::writeMapInfo(QDomElement &parent) const
{
    QDomDocument document = parent.ownerDocument();
    QDomElement info = document.createElement(QStringLiteral("mapInfo"));
    parent.appendChild(info);
    // In a blend group the id of the current member is saved instead of the record's own; an empty
    // member id falls back to the latter.
    QString id = m_map ? m_map->mapId() : m_mapId;
    if (m_map && m_map->isBlendable()) {
        const QString member = m_map->blendMapId(currentBlendMember);
        if (!member.isEmpty())
            id = member;
    }
    info.setAttribute(QStringLiteral("mapId"), id);

    ViewScene2 *s = scene();
    QDomElement view = document.createElement(QStringLiteral("view"));
    info.appendChild(view);
    view.setAttribute(QStringLiteral("zoom"), double(s->zoomLevel()));
    view.setAttribute(QStringLiteral("rel"), QStringLiteral("1"));
    const MapViewState *state = s->viewState();
    // The middle of the viewport is saved as fractions of the image, the form restoreViewState()
    // multiplies out again: a centre at 1000 in a width of 4000 is written as 0.25. A dimension of
    // 0 writes 0.0 instead of dividing.
    const QPointF centre = s->sceneToMap(QPointF(state->viewWidth * 0.5, state->viewHeight * 0.5));
    const QSize size = m_map ? m_map->imageSize() : QSize();
    view.setAttribute(QStringLiteral("x1"), size.width() ? centre.x() / size.width() : 0.0);
    view.setAttribute(QStringLiteral("y1"), size.height() ? centre.y() / size.height() : 0.0);
    view.setAttribute(QStringLiteral("colored"), QString::number(s->isGrey() ? 1 : 0));

    if (m_map && m_map->hasStoredLayers() && !m_map->storedLayers().isEmpty()) {
        QDomElement layers = document.createElement(QStringLiteral("ebenen"));
        info.appendChild(layers);
        layers.appendChild(
            document.createTextNode(m_map->storedLayers().join(QStringLiteral("__"))));
    }
}

void ViewObject::readMapInfo(const QDomElement &mapInfo)
{
    if (!m_map)
        m_map = std::make_unique<MapExt>();
    m_map->readViewState(mapInfo);
}

void ViewObject::showFrame(bool visible)
{
    if (!m_frame) {
        m_frame = new QGraphicsRectItem;
        m_frame->setZValue(890);
        m_frame->setPen(QPen(QBrush(skinColor(200)), 2 * MyUI::scale(), Qt::SolidLine,
            Qt::SquareCap, Qt::MiterJoin));
        m_frame->hide();
        scene()->addItem(m_frame);
    }
    // Visibility comes before the resize, because slotSceneRectChanged() skips a hidden frame; one
    // shown again would otherwise keep an old rectangle.
    m_frame->setVisible(visible);
    slotSceneRectChanged(scene()->sceneRect());
}

void ViewObject::slotSceneRectChanged(QRectF rect)
{
    if (m_frame && m_frame->isVisible())
        m_frame->setRect(rect);
    if (m_drawing)
        m_drawing->adjustItemsToZoom();
}

void ViewObject::slotViewEbene(QStringList names)
{
    showLayers(names);
}

// Moves to a hit at zoom 2, or with defer only keeps it for reshowSearchHit(). A hit whose x and y
// are both unset moves nothing.
void ViewObject::showHitPosition(const MapObjectInfo &hit, bool defer)
{
    searchHitPending = false;
    if (defer) {
        searchHitPending = true;
        searchHit = hit;
        return;
    }
    if (isUnset(hit.x) && isUnset(hit.y))
        return;
    ViewScene2 *s = scene();
    // The hit's rectangle is its label box.
    const QPointF topLeft = hit.labelTopLeft;
    const QPointF bottomRight = hit.labelBottomRight;
    if (isUnset(topLeft.x()) && isUnset(topLeft.y())) {
        double x = hit.x;
        double y = hit.y;
        m_map->toImageCoords(x, y);
        s->setZoom(float(x), float(y), 2.0f);
        const QRectF area = s->sceneRect();
        // Without a label box the highlight covers three quarters of each side, in the middle: an
        // area of 800 by 600 gives 600 by 450 at (100, 75).
        const float w = float(0.75 * area.width());
        const float h = float(0.75 * area.height());
        s->setHighlightRect(
            QRectF((area.width() - w) * 0.5, (area.height() - h) * 0.5, w, h), true);
        s->update();
        return;
    }
    // The view centres on the middle of the label box: left and right edges at 100 and 300 give
    // 200.
    double cx = topLeft.x() + (bottomRight.x() - topLeft.x()) * 0.5;
    double cy = topLeft.y() + (bottomRight.y() - topLeft.y()) * 0.5;
    m_map->toImageCoords(cx, cy);
    s->setZoom(float(cx), float(cy), 2.0f);
    s->setHighlightRect(QRectF(topLeft, bottomRight), true);
}

// Passing false for defer clears the pending flag, while searchHit stays stored and can be shown
// again.
void ViewObject::reshowSearchHit()
{
    const MapObjectInfo hit = searchHit;
    showHitPosition(hit, false);
}
