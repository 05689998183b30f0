#include "drawing/PaintSkinScene.h"

#include "mapview/MapViewTypes.h"

#include <QGraphicsSceneMouseEvent>

PaintSkinScene::PaintSkinScene(const QString &name, QObject *parent)
    : MoveZoomScene(name, parent)
{
    pressTime.start();
}

void PaintSkinScene::keyPressEvent(QKeyEvent *event)
{
    ViewScene2::keyPressEvent(event);
}

void PaintSkinScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    rememberedItem = nullptr;
    const QList<QGraphicsItem *> selected = selectedItems();
    if (!selected.isEmpty()) {
        QGraphicsItem *first = selected.first();
        if ((first->type() == ItemKindGraphicsPath || first->type() == ItemKindLabel)
            && first->isSelected())
            rememberedItem = first;
    }
    ViewScene2::mousePressEvent(event);
    if (!event->isAccepted() && rememberedItem) {
        // QGraphicsScene empties the selection on a press beside every item; the item stays
        // selected until the release tells a short click from a held press.
        if (!rememberedItem->isSelected() && rememberedItem->scene() == this)
            rememberedItem->setSelected(true);
        pressTime.restart();
    }
}

void PaintSkinScene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    MoveZoomScene::mouseMoveEvent(event);
}

void PaintSkinScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    MoveZoomScene::mouseReleaseEvent(event);
    if (event->isAccepted())
        return;
    // The item may have left the scene meanwhile (deleted by undo): look it up again.
    if (rememberedItem && selectedItems().contains(rememberedItem) && pressTime.elapsed() <= 399)
        rememberedItem->setSelected(false);
}

void PaintSkinScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsScene::mouseDoubleClickEvent(event);
}

void PaintSkinScene::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    MoveZoomScene::wheelEvent(event);
}
