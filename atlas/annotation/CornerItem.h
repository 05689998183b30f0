// The small handle through which a user resizes or rotates an annotation item.
#pragma once

#include <QCursor>
#include <QGraphicsItem>

class AbstractContent;

class CornerItem : public QGraphicsItem
{
public:
    // Bit flags, so one drag can combine them: Scale with KeepRatio is 0x30.
    enum Operation { Rotate = 0x01, SnapRotation = 0x02, Scale = 0x10, KeepRatio = 0x20 };

    CornerItem(int position, bool rotationKind, AbstractContent *content);

    void relayout(const QRectF &rect);
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;
    int position() const { return m_position; }
    bool isRotationHandle() const { return rotationKind; }

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    // Also the parent item, which deletes the handle along with itself.
    AbstractContent *content;
    int m_position;
    int allowedOperations;
    // Half the side of the square that takes the mouse, fixed when the handle is built.
    int halfSize;
    // Flags of the running drag, 0 between drags.
    int operation = 0;
    double pressRatio = 1;
    bool rotationKind;
    QCursor savedCursor;
    // Together with pressRotation the state at the press: the release compares against it and
    // reports these as the old values.
    QRectF pressRect;
    float pressRotation = 0;
};
