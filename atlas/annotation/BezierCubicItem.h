// The shape editor of a text item: four control points of one cubic curve, two guides and
// the curve itself.
#pragma once

#include <QGraphicsObject>
#include <QList>
#include <QPainterPath>
#include <QVector>

class BezierCubicItem;
class QGraphicsLineItem;
class QGraphicsPathItem;

class BezierControlPoint : public QGraphicsItem
{
public:
    BezierControlPoint(BezierCubicItem *owner, int index);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;

protected:
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;

private:
    // Also the parent item, so positions of the point are in its coordinates.
    BezierCubicItem *owner;
    // Place in the owner's list, from 0 to 3.
    int index;
};

class BezierCubicItem : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit BezierCubicItem(QGraphicsItem *parent = nullptr);

    // Takes exactly four points in the order of controlPoints(); a list of another length is
    // ignored.
    void setControlPoints(const QList<QPointF> &points);
    QList<QPointF> controlPoints() const;
    // To be called after a point has been moved, with its index.
    void controlPointMoved(int index);
    QPainterPath shape() const override;
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;

signals:
    // The path is in the coordinates of this item.
    void shapeChanged(QPainterPath path);

private:
    QVector<BezierControlPoint *> controlPointItems;
    // Joins points 0 and 1, and remembers their offset for the next move of point 0.
    QGraphicsLineItem *startLine = nullptr;
    QGraphicsLineItem *endLine = nullptr;
    QGraphicsPathItem *pathItem = nullptr;
};
