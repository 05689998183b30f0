/*
 * Draws a connector between a graphics item and a widget lying over the same view. The ends are
 * read anew from both partners at each paint, so the line follows them when they move. In mode 1 a
 * plain centre line is drawn; otherwise a filled band, whose corners are kept for shape(). The
 * functions in the connector namespace hold no state and take the display scale from the caller.
 */
#include "lessons/ArrowW.h"

#include "mainwindow/skin/MyUI.h"
#include "mapview/MapViewTypes.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPen>
#include <QWidget>

#include <cmath>

namespace connector {

QPen centreLinePen(double scale)
{
    QPen pen(QBrush(Qt::black), 5 * scale, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    pen.setCosmetic(true);
    return pen;
}

QPolygonF paintBand(
    QPainter *painter, const QPointF &p1, const QPointF &p2, const QColor &fill, double scale)
{
    const double length = QLineF(p1, p2).length();
    // Two equal points have no direction, and the division below would be by zero.
    if (length <= 0)
        return QPolygonF();
    // 3.14 and 6.28 as the band has always been drawn.
    double a = std::acos((p2.x() - p1.x()) / length);
    if (p2.y() - p1.y() >= 0)
        a = 6.28 - a;
    // For p1 (0,0) and p2 (10,0), o1 is about (2.6,1.5) and o2 about (2.6,-1.5). The band is thus
    // 3 units wide and stops 2.6 short of either point.
    const QPointF o1 = 3 * QPointF(std::sin(a + 3.14 / 3), std::cos(a + 3.14 / 3));
    const QPointF o2 = 3 * QPointF(std::sin(a + 3.14 - 3.14 / 3), std::cos(a + 3.14 - 3.14 / 3));
    const QPolygonF band({p1 + o1, p1 + o2, p2 - o1, p2 - o2});
    painter->setPen(Qt::transparent);
    painter->setBrush(QBrush(fill));
    painter->drawPolygon(band, Qt::OddEvenFill);
    painter->setPen(QPen(Qt::black, 0.9 * scale));
    painter->drawLine(p1 + o1, p2 - o2);
    painter->drawLine(p1 + o2, p2 - o1);
    return band;
}

QRectF bounds(const QLineF &line, const QPen &pen)
{
    // A line that runs left or upwards gives a rectangle of negative size, so it is normalized
    // before it grows. A pen width of 2 adds 11 on each side.
    const qreal extra = (int(pen.widthF()) + 20) / 2.0;
    return QRectF(line.p1(), line.p2()).normalized().adjusted(-extra, -extra, extra, extra);
}

} // namespace connector

ArrowW::ArrowW(QGraphicsItem *first, QWidget *second)
    : firstItem(first)
    , secondItem(second)
{
    setFlag(ItemIsSelectable, true);
    // This pen feeds the bounding rectangle and the shape; paint sets pens of its own.
    setPen(QPen(QBrush(lineColor), 2 * MyUI::scale(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

int ArrowW::type() const
{
    return ItemKindArrow;
}

void ArrowW::updatePosition()
{
    // secondItem turns null by itself when the widget is destroyed. firstItem is a plain pointer,
    // so its item has to outlive the use of this one.
    if (!firstItem || !secondItem)
        return;
    QPointF from;
    QPointF to(secondItem->pos());
    if (mode == 1) {
        from = firstItem->mapToScene(firstItem->boundingRect().center());
        to += QPointF(secondItem->width() / 2.0, secondItem->height() / 2.0);
    } else {
        from = firstItem->mapToScene(QPointF(0, 0));
    }
    setLine(QLineF(mapFromScene(from), mapFromScene(to)));
}

QRectF ArrowW::boundingRect() const
{
    return connector::bounds(line(), pen());
}

QPainterPath ArrowW::shape() const
{
    QPainterPath path = QGraphicsLineItem::shape();
    path.addPolygon(band);
    return path;
}

void ArrowW::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!firstItem || !secondItem)
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (mode == 1) {
        painter->setPen(connector::centreLinePen(MyUI::scale()));
        updatePosition();
        painter->drawLine(line());
        return;
    }
    const QPointF p1 = mapFromScene(QPointF(secondItem->pos()));
    const QPointF p2 = mapFromItem(firstItem, 0, 0);
    setLine(QLineF(p1, p2));
    band = connector::paintBand(painter, p1, p2, fillColor, MyUI::scale());
}

// Clicks go through to the map and the items below the line.
void ArrowW::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    event->ignore();
}
