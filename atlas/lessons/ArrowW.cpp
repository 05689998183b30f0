#include "lessons/ArrowW.h"

#include "mainwindow/skin/MyUI.h"
#include "mapview/MapViewTypes.h"

#include <QPen>
#include <QWidget>

ArrowW::ArrowW(QGraphicsItem *first, QWidget *second)
    : firstItem(first)
    , secondItem(second)
{
    setFlag(ItemIsSelectable, true);
    setPen(QPen(QBrush(Qt::black), 2 * MyUI::scale(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

int ArrowW::type() const
{
    return ItemKindArrow;
}

void ArrowW::updatePosition()
{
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
