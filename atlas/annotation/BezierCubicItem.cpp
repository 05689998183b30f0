/*
 * Lets the user shape one cubic curve by dragging four points. Points 0 and 2 are the ends of the
 * curve, 1 and 3 their handles. A dragged point places itself and calls controlPointMoved() on its
 * owner, which moves the handle along with its end, redraws guide and curve and emits
 * shapeChanged. All points, guides and the curve are child items in the editor's coordinates.
 */
#include "annotation/BezierCubicItem.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPen>
#include <QRandomGenerator>

BezierControlPoint::BezierControlPoint(BezierCubicItem *editor, int number)
    : QGraphicsItem(editor)
    , owner(editor)
    , index(number)
{
    setFlag(ItemIsMovable, true);
    // Between the guides at 1.9 and the curve at 2.2.
    setZValue(2.1);
}

QRectF BezierControlPoint::boundingRect() const
{
    return QRectF(-7, -7, 15, 15);
}

void BezierControlPoint::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setPen(QColor(50, 100, 120, 200));
    // Odd numbers are the handles and even ones the ends of the curve, told apart by colour.
    painter->setBrush(index % 2 ? QColor(200, 200, 210, 120) : QColor(210, 100, 110, 120));
    painter->drawEllipse(boundingRect());
}

void BezierControlPoint::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // Exactly the left button: a second button held down stops the point. The base class is not
    // called, so Qt's own dragging does not move it as well.
    if (event->buttons() != Qt::LeftButton)
        return;
    // From the scene position: the event's item position is mapped through the position this
    // point had when the view last drew it, so fast moves between two repaints overshot.
    setPos(parentItem()->mapFromScene(event->scenePos()));
    owner->controlPointMoved(index);
}

BezierCubicItem::BezierCubicItem(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    pathItem = new QGraphicsPathItem(this);
    pathItem->setPen(
        QPen(QBrush(QColor(200, 0, 0, 255)), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    pathItem->setZValue(2.2);
    QPen guide(
        QBrush(QColor(50, 100, 120, 200)), 1, Qt::CustomDashLine, Qt::SquareCap, Qt::BevelJoin);
    guide.setDashPattern({8, 6});
    startLine = new QGraphicsLineItem(this);
    endLine = new QGraphicsLineItem(this);
    for (QGraphicsLineItem *line : {startLine, endLine}) {
        line->setPen(guide);
        line->setZValue(1.9);
    }
    // A new editor starts with a random curve, x from -100 to 99 and y from -70 to 69, until
    // setControlPoints() is called.
    auto *random = QRandomGenerator::global();
    for (int i = 0; i < 4; ++i) {
        auto *point = new BezierControlPoint(this, i);
        const int y = int(random->bounded(140)) - 70;
        const int x = int(random->bounded(200)) - 100;
        point->setPos(x, y);
        controlPointItems.append(point);
    }
    // Only possible once all four points exist, as the curve needs each of them. The guides still
    // have no length here, so the handles keep their random places.
    controlPointMoved(0);
    controlPointMoved(2);
}

void BezierCubicItem::setControlPoints(const QList<QPointF> &points)
{
    if (points.size() != 4)
        return;
    for (int i = 0; i < 4; ++i)
        controlPointItems[i]->setPos(points.at(i));
    // Called for the handles on purpose: index 0 or 2 would shift the handles by the old guide and
    // overwrite the positions just set.
    controlPointMoved(1);
    controlPointMoved(3);
}

QList<QPointF> BezierCubicItem::controlPoints() const
{
    QList<QPointF> points;
    for (BezierControlPoint *p : controlPointItems)
        points.append(p->pos());
    return points;
}

void BezierCubicItem::controlPointMoved(int index)
{
    if (index == 0 || index == 2) {
        // The guide still holds the line from before the move, so its length and direction tell
        // where the handle belongs. With an end at (0,0) and its handle at (10,5), moving the end
        // to (20,0) puts the handle at (30,5).
        const QLineF old = (index == 0 ? startLine : endLine)->line();
        const bool same = qFuzzyCompare(old.p1().x(), old.p2().x())
            && qFuzzyCompare(old.p1().y(), old.p2().y());
        if (!same)
            controlPointItems[index + 1]->setPos(
                controlPointItems[index]->pos() + (old.p2() - old.p1()));
    }
    if (index <= 1)
        startLine->setLine(QLineF(controlPointItems[0]->pos(), controlPointItems[1]->pos()));
    else
        endLine->setLine(QLineF(controlPointItems[2]->pos(), controlPointItems[3]->pos()));
    QPainterPath curve(controlPointItems[0]->pos());
    // The list order is end, handle, end, handle, while cubicTo() wants both handles before the
    // end point, hence 1, 3, 2.
    curve.cubicTo(
        controlPointItems[1]->pos(), controlPointItems[3]->pos(), controlPointItems[2]->pos());
    pathItem->setPath(curve);
    emit shapeChanged(curve);
}

QPainterPath BezierCubicItem::shape() const
{
    return pathItem->path();
}

QRectF BezierCubicItem::boundingRect() const
{
    // Covers just the small cross painted here; the other parts are child items with rectangles of
    // their own.
    return QRectF(-5, -5, 11, 11);
}

void BezierCubicItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(QBrush(Qt::red), 0.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawLine(-5, 0, 5, 0);
    painter->drawLine(0, -5, 0, 5);
}
