// Plain scene items of the drawing tools: the surface that collects a free-hand stroke, the
// straight line with round ends, and the point symbol shared with the path item.
#pragma once

#include <QElapsedTimer>
#include <QGraphicsLineItem>
#include <QPainterPath>
#include <QPen>

class PaintArea : public QGraphicsItem
{
public:
    PaintArea();

    void addPoint(const QPointF &point, const QPointF &previous, const QPen &pen);
    void clear();
    QPainterPath path() const { return strokePath; }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;
    int type() const override;

    bool startNewStroke = true;

private:
    QRectF strokeRect() const;

    QPen strokePen;
    QPainterPath strokePath;
    QElapsedTimer repaintTimer;
    QPointF strokeStart;
};

class MyGraphicsLineItem : public QGraphicsLineItem
{
public:
    using QGraphicsLineItem::QGraphicsLineItem;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;

protected:
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
};

// Shape 12 a filled square, 13 a filled circle, 12 scaled units wide, centred on point.
void drawPointSymbol(
    int shape, QPainter *painter, const QPointF &point, const QColor &pen, const QColor &brush);
