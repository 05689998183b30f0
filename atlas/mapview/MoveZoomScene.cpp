/*
 * Keeps the items on the map in step with it when the view pans, zooms or changes its rectangle. A
 * pan needs updateItemPositions; a zoom needs updateItemScales, which fits sizes and then places
 * the items. Wheel steps push back one timer whose timeout calls slotItemTransformed to finish the
 * path items, while a released zoom button, a finished pinch and finishTransform call that slot
 * directly. The base class has to apply a move or zoom before the items are updated, because their
 * places and sizes follow from the scene's current state.
 */
#include "mapview/MoveZoomScene.h"

#include "annotation/GraphicsPathItem.h"
#include "lessons/DragDropItems.h"
#include "mapview/ItemData.h"
#include "mapview/MapViewTypes.h"

#include <QGraphicsSceneMouseEvent>
#include <QPinchGesture>
#include <QTimer>

namespace {

// Annotation kinds that keep a map position and follow the map on every move and zoom.
bool followsMap(int kind)
{
    // Anchors and path texts are not listed: the first go through placeAnchor, which takes a
    // linked item along, and the second are placed just while visible.
    switch (kind) {
    case ItemKindGraphicsPath:
    case ItemKindTextContent:
    case ItemKindGraphicsSimpleText:
    case ItemKindLabel:
    case ItemKindNotiz:
    case ItemKindAnchorPoint: return true;
    default: return false;
    }
}

} // namespace

MoveZoomScene::MoveZoomScene(const QString &name, QObject *parent)
    : ViewScene2(name, parent)
{
    connect(this, &QGraphicsScene::sceneRectChanged, this, &MoveZoomScene::slotSceneRectChanged);
    // No parent is given, since the unique_ptr owns the timer. It is not single-shot, so
    // slotItemTransformed has to stop it or it would fire again every 700 ms.
    transformTimer = std::make_unique<QTimer>();
    transformTimer->setInterval(700);
    connect(transformTimer.get(), &QTimer::timeout, this, &MoveZoomScene::slotItemTransformed);
}

// Defaulted here, where QTimer is a complete type, as the unique_ptr needs that to delete it.
MoveZoomScene::~MoveZoomScene() = default;

// Both passes are needed: path texts are handled in the first alone, sizes in the second alone.
void MoveZoomScene::updateItems()
{
    updateItemPositions();
    updateItemScales();
}

void MoveZoomScene::updateItemPositions()
{
    const QList<QGraphicsItem *> all = items(Qt::DescendingOrder);
    for (QGraphicsItem *item : all) {
        if (item->type() == ItemKindAnchor)
            placeAnchor(item);
        else if (followsMap(item->type())
            || (item->type() == ItemKindPathText && item->isVisible()))
            placeAtMapPosition(item);
    }
}

void MoveZoomScene::updateItemScales()
{
    const float zoom = zoomLevel();
    const QList<QGraphicsItem *> all = items(Qt::DescendingOrder);
    for (QGraphicsItem *item : all) {
        const int kind = item->type();
        if (kind == ItemKindAnchor) {
            placeAnchor(item);
        } else if (kind == ItemKindGraphicsPath || kind == ItemKindTextContent) {
            rescaleContent(zoom, item);
            placeAtMapPosition(item);
        } else if (kind == ItemKindGraphicsSimpleText || kind == ItemKindLabel
            || kind == ItemKindNotiz) {
            auto *content = dynamic_cast<AbstractContent *>(item);
            if (!content) {
                placeAtMapPosition(item);
                continue;
            }
            // Content that holds its dimensions keeps its size at any zoom and just moves with the
            // map.
            if (content->holdDimensions) {
                placeAtMapPosition(item);
                continue;
            }
            const QPointF offset = content->posOffset;
            // The anchor point of the item stays on its map position while it is rescaled.
            auto anchor = [content, offset](float &a, float &b) {
                // The qualified call takes the base class rectangle even if the item overrides
                // boundingRect. With a base width of 100, an own width of 120 and offset.x 0.5, a
                // becomes 50 - 60 = -10.
                const QRectF c = content->AbstractContent::boundingRect();
                const QRectF bb = content->boundingRect();
                a = float(float(0.5 * c.width()) - offset.x() * bb.width());
                b = float(float(0.5 * c.height()) - offset.y() * bb.height());
            };
            float a = 0;
            float b = 0;
            if (!offset.isNull()) {
                anchor(a, b);
                content->setTransform(QTransform::fromTranslate(-a, b));
            }
            rescaleContent(zoom, item);
            if (!offset.isNull()) {
                // Measured again because the resize may change both rectangles. setTransform
                // replaces the earlier shift, so this one is what remains.
                anchor(a, b);
                content->setTransform(QTransform::fromTranslate(a, -b));
            }
            placeAtMapPosition(item);
        } else if (kind == ItemKindAnchorPoint) {
            placeAtMapPosition(item);
        }
    }
}

// The item has the size of its baseRect when the zoom equals resizeZoom. With resizeZoom 0.5 and
// zoom 1.0, s is 2 and a 100 by 40 rectangle becomes 200 by 80. A resizeZoom of zero, below zero
// or NaN leaves the item alone, which also keeps the division valid.
void MoveZoomScene::rescaleContent(float zoom, QGraphicsItem *item)
{
    auto *content = dynamic_cast<AbstractContent *>(item);
    if (!content || !(content->resizeZoom > 0))
        return;
    const float k = 1.0f / content->resizeZoom;
    const float s = k * zoom;
    content->resizeContents(QTransform::fromScale(s, s).mapRect(content->baseRect()), false);
}

void MoveZoomScene::placeAnchor(QGraphicsItem *item)
{
    auto *anchor = dynamic_cast<Anchor *>(item);
    if (!anchor || !anchor->correctName.isEmpty())
        return;
    // The anchor goes first because the linked item is placed from its new position: an anchor at
    // (300, 200) with an offset of (40, -10) puts the item at (260, 210).
    placeAtMapPosition(anchor);
    Arrow *arrow = anchor->firstArrow();
    if (arrow && arrow->secondItem)
        arrow->secondItem->setPos(anchor->pos() - arrow->offset);
}

void MoveZoomScene::setZoomLevel(float zoom)
{
    // The base takes the level first, since updateItemScales reads it back through zoomLevel().
    ViewScene2::setZoomLevel(zoom);
    updateItemScales();
    emit signalSceneMoved();
}

void MoveZoomScene::beginTransform()
{
    pinchPress = false;
    const QRectF r = sceneRect();
    beginMove(QPointF(r.x() + r.width() * 0.5, r.y() + r.height() * 0.5));
}

void MoveZoomScene::finishTransform()
{
    slotItemTransformed();
    endMove();
}

// Null items and items that use no map position are ignored, so callers need no test of their own.
void MoveZoomScene::placeAtMapPosition(QGraphicsItem *item)
{
    // Items of these kinds carry their position data as a second base.
    ItemData *data = item ? dynamic_cast<ItemData *>(item) : nullptr;
    if (data && data->useMapPosition())
        placeItem(data);
}

bool MoveZoomScene::handlePinchGesture(QPinchGesture *)
{
    return false;
}

// With skip set, this method and the two below act as if there were no timer: the answer is false
// and nothing is started or stopped.
bool MoveZoomScene::isTransformTimerActive(bool skip) const
{
    return !skip && transformTimer && transformTimer->isActive();
}

void MoveZoomScene::restartTransformTimer(bool skip)
{
    if (skip || !transformTimer)
        return;
    transformTimer->stop();
    transformTimer->start();
}

void MoveZoomScene::stopTransformTimer(bool skip)
{
    if (!skip && transformTimer)
        transformTimer->stop();
}

void MoveZoomScene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    ViewScene2::mouseMoveEvent(event);
    if (event->isAccepted() || !moved)
        return;
    if (isMoveDrag(event))
        updateItemPositions();
    else if (isZoomDrag(event))
        updateItemScales();
    emit signalSceneMoved();
}

void MoveZoomScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // The released button is no longer among the held ones: test it directly.
    const bool zoomButton
        = event->button() == Qt::RightButton || (event->button() == Qt::LeftButton && isZoomMode());
    // Finishes the paths at once and stops a pending timer, before the base class handles the
    // release.
    if (zoomButton)
        slotItemTransformed();
    ViewScene2::mouseReleaseEvent(event);
}

void MoveZoomScene::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    if (transformTimer && transformTimer->isActive())
        transformTimer->stop();
    ViewScene2::wheelEvent(event);
    updateItemScales();
    emit signalSceneMoved();
    // The wait starts anew with each step: steps at 0, 300 and 600 ms lead to a single timeout at
    // about 1300 ms.
    if (transformTimer) {
        transformTimer->stop();
        transformTimer->start();
    }
}

void MoveZoomScene::slotItemTransformed()
{
    const QList<QGraphicsItem *> all = items();
    for (QGraphicsItem *item : all) {
        auto *path = item->type() == ItemKindGraphicsPath ? dynamic_cast<GraphicsPathItem *>(item)
                                                          : nullptr;
        if (path)
            path->slotItemTransformed(path, PaintItem::Scale, 0.0f, QRectF());
    }
    if (transformTimer && transformTimer->isActive())
        transformTimer->stop();
    // A null rectangle makes Qt redraw the whole scene.
    update(QRectF());
}

void MoveZoomScene::slotSceneRectChanged(QRectF)
{
    updateItemPositions();
    updateItemScales();
}

void MoveZoomScene::slotGesture(Qt::GestureType type, QGesture *gesture)
{
    if (!gesture)
        return;
    switch (type) {
    case Qt::PinchGesture: {
        auto *pinch = static_cast<QPinchGesture *>(gesture);
        // When a subclass takes the pinch, the map neither zooms nor finishes its paths for it.
        if (handlePinchGesture(pinch))
            return;
        handlePinch(pinch);
        if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)
            updateItemScales();
        if (pinch->state() == Qt::GestureFinished)
            slotItemTransformed();
        break;
    }
    case Qt::SwipeGesture: handleSwipeGesture(gesture); break;
    case Qt::PanGesture: handlePanGesture(gesture); break;
    default: break;
    }
}
