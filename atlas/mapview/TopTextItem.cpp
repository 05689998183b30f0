/*
 * Paints a caption as text over a filled box and recentres it when the scene's rectangle changes.
 * addCaption() sets up an instance and connects it to the scene, whose sceneRectChanged signal
 * then drives slotSceneRectChanged(); a left press leaves through signalMousePressed().
 */
#include "mapview/TopTextItem.h"

#include "mainwindow/skin/SkinColors.h"
#include "mapview/MapViewTypes.h"

#include <QFont>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace {

constexpr int DEFAULT_BOX_COLOUR = 250;

} // namespace

TopTextItem *TopTextItem::addCaption(QGraphicsScene *scene)
{
    auto *caption = new TopTextItem;
    scene->addItem(caption);
    caption->setCentred(true);
    connect(scene, &QGraphicsScene::sceneRectChanged, caption, &TopTextItem::slotSceneRectChanged);
    caption->setZValue(910);
    caption->setPen(Qt::NoPen);
    caption->setBrush(QBrush(Qt::white));
    // Centring later replaces x alone, so the distance of 4 from the top stays.
    caption->setPos(0, 4);
    return caption;
}

TopTextItem::TopTextItem(QGraphicsItem *parent)
    : QObject(nullptr)
    , QGraphicsSimpleTextItem(parent)
    , m_boxColour(skinColor(DEFAULT_BOX_COLOUR))
{
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    QFont font(QStringLiteral("Lucida Sans Unicode"), 8, 75, false);
    setFont(font);
}

int TopTextItem::type() const
{
    return ItemKindTopText;
}

void TopTextItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    const QRectF b = QGraphicsSimpleTextItem::boundingRect();
    painter->setBrush(QBrush(m_boxColour, Qt::SolidPattern));
    painter->setPen(Qt::NoPen);
    // 10 units of box left and right of the text, 2 above and below.
    painter->drawRect(QRectF(b.x() - 10, b.y() - 2, b.width() + 20, b.height() + 4));
    // Without the selected state Qt draws no dashed outline around the text.
    QStyleOptionGraphicsItem plain(*option);
    plain.state &= ~QStyle::State_Selected;
    QGraphicsSimpleTextItem::paint(painter, &plain, widget);
}

void TopTextItem::slotSceneRectChanged(QRectF rect)
{
    if (!m_centred)
        return;
    const QRectF b = QGraphicsSimpleTextItem::boundingRect();
    // Subtracting b.x() allows for text that does not start at the item's origin. A scene 800 wide
    // from 0 and a text 100 wide from 0 give x = 350.
    setPos(rect.x() + 0.5 * rect.width() - (0.5 * b.width() + b.x()), pos().y());
}

void TopTextItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsSimpleTextItem::mousePressEvent(event);
    // The base class ignores presses of other buttons than the left; accepting afterwards keeps
    // those from reaching items underneath.
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit signalMousePressed();
}
