/*
 * Shows what the user is drawing: a free-hand stroke that grows point by point, and a straight
 * line with a round symbol at both ends. addPoint() extends one painter path and throttles the
 * repaints, paint() and boundingRect() read that path and its pen, and clear() empties both before
 * the next drawing. The line's ends go through drawPointSymbol(), whose size follows
 * annotationScale().
 */
#include "annotation/PaintArea.h"

#include "annotation/AbstractContent.h"
#include "mainwindow/skin/SkinColors.h"
#include "mapview/MapViewTypes.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

PaintArea::PaintArea()
{
    setFlag(ItemIsMovable, false);
    setFlag(ItemIsSelectable, false);
    repaintTimer.start();
}

void PaintArea::addPoint(const QPointF &point, const QPointF &previous, const QPen &pen)
{
    strokePen = pen;
    if (startNewStroke) {
        // A later stroke starts at the caller's previous point, so the piece leading to the first
        // new point is drawn too; an empty path has nothing to join.
        strokePath.moveTo(strokePath.isEmpty() ? point : previous);
        strokeStart = point;
        startNewStroke = false;
    }
    strokePath.lineTo(point);
    // Fast strokes repaint about 30 times a second. The geometry change is announced only
    // here: announcing it marks the item for repainting, which for every point would undo
    // the throttle. The stroke only grows meanwhile (the map scene keeps no item index), and
    // clear() announces the shrink.
    if (repaintTimer.elapsed() >= 34) {
        prepareGeometryChange();
        update();
        repaintTimer.restart();
    }
}

void PaintArea::clear()
{
    prepareGeometryChange();
    strokePen = QPen();
    strokePath = QPainterPath();
    startNewStroke = true;
}

QRectF PaintArea::strokeRect() const
{
    // The full pen width goes on each side, which leaves room for caps and corners: width 4 turns
    // 0 to 10 into -4 to 14.
    const int w = strokePen.width();
    return strokePath.boundingRect().adjusted(-w, -w, w, w);
}

QRectF PaintArea::boundingRect() const
{
    return strokeRect().adjusted(-1, -1, 1, 1);
}

QPainterPath PaintArea::shape() const
{
    QPainterPath p;
    p.addRect(strokeRect());
    return p;
}

void PaintArea::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setPen(strokePen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(strokePath);
}

int PaintArea::type() const
{
    return ItemKindPaintArea;
}

void MyGraphicsLineItem::paint(
    QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    QGraphicsLineItem::paint(painter, option, widget);
    drawPointSymbol(13, painter, line().p1(), Qt::white, skinColor(280));
    drawPointSymbol(13, painter, line().p2(), Qt::white, skinColor(280));
}

void MyGraphicsLineItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    event->ignore();
    QGraphicsItem::mouseDoubleClickEvent(event);
}

void drawPointSymbol(
    int shape, QPainter *painter, const QPointF &point, const QColor &pen, const QColor &brush)
{
    const double s = annotationScale();
    painter->save();
    painter->setPen(pen);
    painter->setBrush(QBrush(brush, Qt::SolidPattern));
    // At scale 1 the point (10, 10) gives a square from (4, 4) to (16, 16).
    const QRectF r(point.x() - 6 * s, point.y() - 6 * s, 12 * s, 12 * s);
    if (shape == 12)
        painter->drawRect(r);
    else if (shape == 13)
        painter->drawEllipse(r);
    painter->restore();
}
