// Small records shared by the map view and the items that live on its scenes.
#pragma once

#include <QGraphicsItem>

// QGraphicsItem::type numbers of the items the map scenes treat by kind.
enum ItemKind {
    ItemKindAnchor = QGraphicsItem::UserType + 1, // lesson drop target
    ItemKindClickItem3 = QGraphicsItem::UserType + 4,
    ItemKindGraphicsPath = QGraphicsItem::UserType + 8,
    ItemKindTextContent = QGraphicsItem::UserType + 9,
    ItemKindSnapShot = QGraphicsItem::UserType + 14,
    ItemKindGraphicsSimpleText = QGraphicsItem::UserType + 16,
    ItemKindLabel = QGraphicsItem::UserType + 19, // labels and flags
    ItemKindMassstab = QGraphicsItem::UserType + 23,
    ItemKindMesswerkzeug = QGraphicsItem::UserType + 24,
    ItemKindTimeslider = QGraphicsItem::UserType + 27,
    ItemKindSlider = QGraphicsItem::UserType + 28,
    ItemKindNotiz = QGraphicsItem::UserType + 30,
    ItemKindTopText = QGraphicsItem::UserType + 32,
    ItemKindAnchorPoint = QGraphicsItem::UserType + 33,
    ItemKindPathText = QGraphicsItem::UserType + 34,
    ItemKindSimpleText = QGraphicsItem::UserType + 37,
};
