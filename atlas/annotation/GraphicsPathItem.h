// The annotation of every drawn line and shape: free-hand and straight lines, polylines,
// polygons, fixed shapes and the distance line with its kilometre labels as children.
#pragma once

#include "annotation/AbstractContent.h"

#include <QBrush>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

class QIODevice;

// Set the kind first, then the path, and add the path children before the item enters a scene if
// it is to bring them along.
class GraphicsPathItem : public MyAbstractContent
{
    Q_OBJECT
public:
    explicit GraphicsPathItem(
        bool fadeIn, QGraphicsScene *scene = nullptr, QGraphicsItem *parent = nullptr);

    QString contentName() const override;
    void drawContent(QPainter *painter, const QRect &target, bool flag) override;
    void toXml(QDomElement element, const ItemXmlSizes *sizes) const override;
    int type() const override;
    QPainterPath shape() const override;

    void setPathType(int kind);
    int pathType() const { return kind; }
    void setPath(const QPainterPath &path);
    QPainterPath path() const { return m_path; }
    QList<QGraphicsItem *> pathChildren() const { return children; }
    // Stores the pointers only: neither parent nor scene of the children changes here.
    void setPathChildren(const QList<QGraphicsItem *> &list) { children = list; }
    void addPathChild(QGraphicsItem *child) { children.append(child); }
    // Applies the kind of the "path" element and returns the text of its "path-svg" child.
    QString readPathElement(const QDomElement &element, bool *found);
    void toSvg(QIODevice *device) const;
    // In path coordinates, with the origin at the top left; for noTransform items they follow the
    // current size.
    QPolygonF vertices() const { return polygon; }
    QPainterPath strokeShapePath() const { return strokeShape; }

    QPen pen;
    QBrush brush;
    bool closed = false;
    bool segmented = false;
    bool distanceLine = false;
    bool straightLine = false;
    bool strokes = false;
    // While false, kinds 3, 5 and 8 show their vertices as point symbols.
    bool finished = false;

public slots:
    void slotItemTransformed(AbstractContent *content, PaintItem::TransformType type,
        float startRotation, QRectF startRect);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    QPainterPath strokedShape(const QPainterPath &path) const;

    // The working vertices, which noTransform items overwrite with scaled ones.
    QPolygonF polygon;
    QPainterPath m_path;
    QList<QGraphicsItem *> children;
    // The vertices as setPath derived them, the starting point for scaling.
    QPolygonF basePolygon;
    QPainterPath strokeShape;
    QPainterPath baseStrokeShape;
    int kind = 0;
    // Starts true so that children without a scene are added the first time the item enters one.
    bool childrenDetached = true;
    QList<QPolygonF> subpathPolygons;
    QList<QPolygonF> baseSubpathPolygons;
    // Set only while toSvg draws; mutable because toSvg is const.
    mutable bool exportingSvg = false;
};
