// The connector line between a note's anchor dot and its note window. The window is a child
// widget of the map view whose scene coordinates equal its pixels, so the widget's position
// is used directly as a scene point.
#pragma once

#include <QColor>
#include <QGraphicsLineItem>
#include <QPointer>
#include <QPolygonF>

class QWidget;

// The drawing both connectors share (the lesson's arrow and the note's line).
namespace connector {
// The centre line: a thick black stroke of constant width on the screen.
QPen centreLinePen(double scale);
// The band between p1 and p2 filled with fill and edged in black; returns its four corners.
QPolygonF paintBand(
    QPainter *painter, const QPointF &p1, const QPointF &p2, const QColor &fill, double scale);
// The line's rectangle grown by half of (pen width + 20) on every side.
QRectF bounds(const QLineF &line, const QPen &pen);
} // namespace connector

class ArrowW : public QGraphicsLineItem
{
public:
    ArrowW(QGraphicsItem *firstItem, QWidget *secondItem);

    void updatePosition();
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;
    int type() const override;

    QColor lineColor = Qt::black;
    QColor fillColor = QColor(0, 0, 0, 255);
    QPolygonF band;
    QPointF offset;
    // 0: band from the anchor origin to the window's top-left corner; 1: line centre to centre.
    int mode = 0;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QGraphicsItem *firstItem;
    QPointer<QWidget> secondItem;
};
