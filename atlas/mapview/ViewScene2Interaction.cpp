// Moving and zooming the map: presses, drags, releases, the wheel, pinch gestures, the zoom
// step curve and the rule that keeps part of the map in the middle of the view.
#include "mapview/MapLayerView.h"
#include "mapview/ViewScene2.h"

#include <QEasingCurve>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QPinchGesture>
#include <QtMath>

#include <cstdlib>

namespace {

// Zoom range 0.05 to 2.0 as the single-precision values the step curve works with.
constexpr float ZOOM_LOWER = 0.049999952f;
constexpr float ZOOM_RANGE = 1.95f;
constexpr float ZOOM_STEP = 0.04f;
// Weights of the previous and the current pinch scale.
constexpr float PINCH_PREVIOUS = 0.7f;
constexpr float PINCH_CURRENT = 0.3f;
// Strip of the map kept inside the middle half of the view.
constexpr double KEEP_IN_VIEW_MARGIN = 20;
// Moves of up to this many scene units in x and y are no drag.
constexpr int DRAG_TOLERANCE = 2;

} // namespace

void ViewScene2::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->isAccepted())
        return;
    QGraphicsScene::mousePressEvent(event);
    setPressPosition(event->scenePos());
    if (event->isAccepted())
        return;
    pinchPress = false;
    if (variant() == 0 || variant() == 1)
        emit signalActiveMap(objectName() == QLatin1String("ViewObject2") ? 1 : 0, mapNameAt(0));
    beginMove(event->scenePos());
}

void ViewScene2::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->isAccepted())
        return;
    if (!hasDragButton(event)) {
        QGraphicsScene::mouseMoveEvent(event);
        return;
    }
    moved = false;
    QGraphicsScene::mouseMoveEvent(event);
    if (event->isAccepted() || pinchActive() || pinchPress || !pressedOnMap)
        return;
    moved = isDrag(event);
    if (moved)
        emit signalMouseMove(event);
    if (isMoveDrag(event) && moved) {
        // From where the map last followed, not from the last event: moves inside the drag
        // tolerance would otherwise be lost and the map would fall behind the pointer.
        panBy(event->scenePos() - dragAnchor);
        dragAnchor = event->scenePos();
    } else if (isZoomDrag(event) && moved) {
        // Above the press point zooms in, below zooms out; one step per move.
        const double d
            = pressPosition().y() - (0.3 * event->scenePos().y() + 0.7 * event->lastScenePos().y());
        zoomStep(float(d));
        commitZoom(true, QPointF(0, 0));
    }
    update();
    emit signalZoomLevel(zoomLevel());
    if (hasDragButton(event))
        locatorRect(true);
}

void ViewScene2::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->isAccepted()) {
        pressedOnMap = false;
        return;
    }
    QGraphicsScene::mouseReleaseEvent(event);
    if (event->isAccepted() || pinchActive()) {
        pressedOnMap = false;
        return;
    }
    endMove();
}

void ViewScene2::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    QGraphicsScene::wheelEvent(event);
    zoomStep(float(event->delta()));
    stopSceneTimer(UpdateTimer);
    emit signalInternMousePress(event->scenePos());
    moved = true;
    commitZoom(false, event->scenePos());
    emit signalZoomLevel(zoomLevel());
    endMove();
    locatorRect(true);
    // The map took the step; the view must not scroll with it.
    event->accept();
}

void ViewScene2::beginMove(const QPointF &scenePoint)
{
    if (pinchActive())
        pinchPress = true;
    pressedOnMap = true;
    dragAnchor = scenePoint;
    stopSceneTimer(UpdateTimer);
    emit signalInternMousePress(scenePoint);
}

void ViewScene2::panBy(const QPointF &delta)
{
    stopSceneTimer(UpdateTimer);
    MapViewManager::panBy(delta);
    emit signalInternMouseMove(delta);
}

void ViewScene2::commitZoom(bool center, const QPointF &scenePos)
{
    stopSceneTimer(UpdateTimer);
    emit signalInternMouseWheel(center, scenePos);
    if (center)
        commitFactorAtCentre();
    else
        commitFactorAt(scenePos);
}

bool ViewScene2::zoomStep(float delta)
{
    // Steps along an InSine curve over the normalised range: large near the top, small near
    // the bottom, none beyond either end.
    static const QEasingCurve curve(QEasingCurve::InSine);
    MapViewState &state = *viewState();
    const float z = float(state.zoom);
    const float p = (z - ZOOM_LOWER) / ZOOM_RANGE;
    float next;
    if (delta < 0)
        next = p - float(curve.valueForProgress(p) - curve.valueForProgress(p - ZOOM_STEP));
    else
        next = p + float(curve.valueForProgress(p + ZOOM_STEP) - curve.valueForProgress(p));
    state.factor = (next * ZOOM_RANGE + ZOOM_LOWER) / z;
    return true;
}

void ViewScene2::endMove()
{
    if (!moved) {
        pressedOnMap = false;
        return;
    }
    if (!fitPending() && keepMapInView(sceneRect().center()))
        locatorRect(true);
    moved = false;
    stopSceneTimer(UpdateTimer);
    emit signalInternMousePress(QPointF(0, 0));
    pressedOnMap = false;
    // The drawing restarts the update timer, so queued tiles load.
    update();
}

bool ViewScene2::keepMapInView(const QPointF &point)
{
    const QRectF r = sceneRect();
    const QRectF m = imageRectInScene();
    const float cx = float(r.center().x());
    const float cy = float(r.center().y());
    const QRectF inner(
        cx - r.width() * 0.25, cy - r.height() * 0.25, r.width() * 0.5, r.height() * 0.5);
    if (inner.intersects(m))
        return false;
    double dx = 0;
    double dy = 0;
    if (inner.left() > m.right())
        dx = (inner.left() - m.right()) + KEEP_IN_VIEW_MARGIN;
    else if (m.left() > inner.right())
        dx = -((m.left() - inner.right()) + KEEP_IN_VIEW_MARGIN);
    if (inner.top() > m.bottom())
        dy = (inner.top() - m.bottom()) + KEEP_IN_VIEW_MARGIN;
    else if (m.top() > inner.bottom())
        dy = -((m.top() - inner.bottom()) + KEEP_IN_VIEW_MARGIN);
    stopSceneTimer(UpdateTimer);
    emit signalInternMousePress(point);
    panBy(QPointF(dx, dy));
    return true;
}

void ViewScene2::setZoom(float x, float y, float zoom)
{
    centreOn(x, y, zoom);
    locatorRect(true);
    emit signalZoomLevel(zoomLevel());
}

void ViewScene2::setZoomLevel(float zoom)
{
    moved = true;
    MapViewManager::setZoom(zoom);
    locatorRect(true);
    update();
    emit signalZoomLevel(zoomLevel());
}

bool ViewScene2::isMoveDrag(const QGraphicsSceneMouseEvent *event) const
{
    if (!event)
        return false;
    const Qt::MouseButtons b = event->buttons();
    return (b & Qt::RightButton) || ((b & Qt::LeftButton) && !zoomMode);
}

bool ViewScene2::isZoomDrag(const QGraphicsSceneMouseEvent *event) const
{
    if (!event)
        return false;
    const Qt::MouseButtons b = event->buttons();
    return (b & Qt::RightButton) || ((b & Qt::LeftButton) && zoomMode);
}

bool ViewScene2::hasDragButton(const QGraphicsSceneMouseEvent *event) const
{
    return event && (event->buttons() & (Qt::LeftButton | Qt::RightButton));
}

bool ViewScene2::isDrag(const QGraphicsSceneMouseEvent *event) const
{
    if (!hasDragButton(event))
        return false;
    const QPointF p = event->scenePos();
    const QPointF press = pressPosition();
    return std::abs(qRound(p.x()) - qRound(press.x())) > DRAG_TOLERANCE
        || std::abs(qRound(p.y()) - qRound(press.y())) > DRAG_TOLERANCE;
}

void ViewScene2::handlePinch(QPinchGesture *gesture)
{
    switch (gesture->state()) {
    case Qt::GestureStarted: setPinchActive(true); break;
    case Qt::GestureUpdated: {
        const QPointF centre = gesture->centerPoint();
        stopSceneTimer(UpdateTimer);
        emit signalInternMousePress(centre);
        moved = true;
        MapViewState &state = *viewState();
        const float f = float(
            PINCH_PREVIOUS * gesture->lastScaleFactor() + PINCH_CURRENT * gesture->scaleFactor());
        const float position = (f * float(state.zoom) - ZOOM_LOWER) / ZOOM_RANGE;
        if (position < 0 || position > 1)
            break;
        state.factor = f;
        commitZoom(false, centre);
        update();
        emit signalZoomLevel(zoomLevel());
        locatorRect(true);
        // Commits the factor also when no layer view took it.
        state.zoom = state.zoom * state.factor;
        state.factor = 1.0;
        break;
    }
    case Qt::GestureFinished:
        endMove();
        setPinchActive(false);
        break;
    default: break;
    }
}

void ViewScene2::handlePanGesture(QGesture *) { }

void ViewScene2::handleSwipeGesture(QGesture *) { }
