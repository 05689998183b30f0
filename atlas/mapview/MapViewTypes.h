// Small records shared by the map view and the items that live on its scenes.
#pragma once

#include <QGraphicsItem>

// QGraphicsItem::type numbers of the items the map scenes treat by kind.
enum ItemKind {
    ItemKindAnchor = QGraphicsItem::UserType + 1, // lesson drop target
    ItemKindClickItem = QGraphicsItem::UserType + 2,
    ItemKindClickItem2 = QGraphicsItem::UserType + 3,
    ItemKindClickItem3 = QGraphicsItem::UserType + 4,
    ItemKindPaintArea = QGraphicsItem::UserType + 5,
    ItemKindGraphicsPath = QGraphicsItem::UserType + 8,
    ItemKindTextContent = QGraphicsItem::UserType + 9,
    ItemKindSnapShotFrame = QGraphicsItem::UserType + 11,
    ItemKindArrow = QGraphicsItem::UserType + 12,
    ItemKindSnapShot = QGraphicsItem::UserType + 14,
    ItemKindGraphicsSimpleText = QGraphicsItem::UserType + 16,
    ItemKindNewTextItem = QGraphicsItem::UserType + 17,
    ItemKindLabel = QGraphicsItem::UserType + 19, // labels and flags
    ItemKindBildLabel = QGraphicsItem::UserType + 26,
    ItemKindMassstab = QGraphicsItem::UserType + 23,
    ItemKindMesswerkzeug = QGraphicsItem::UserType + 24,
    ItemKindTimeslider = QGraphicsItem::UserType + 27,
    ItemKindSlider = QGraphicsItem::UserType + 28,
    ItemKindClickItemGroup = QGraphicsItem::UserType + 29,
    ItemKindNotiz = QGraphicsItem::UserType + 30,
    ItemKindTopText = QGraphicsItem::UserType + 32,
    ItemKindAnchorPoint = QGraphicsItem::UserType + 33,
    ItemKindPathText = QGraphicsItem::UserType + 34,
    ItemKindLogo = QGraphicsItem::UserType + 35,
    ItemKindRect = QGraphicsItem::UserType + 36,
    ItemKindSimpleText = QGraphicsItem::UserType + 37,
};
