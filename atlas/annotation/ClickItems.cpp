/*
 * Puts picture buttons into a graphics scene and reports clicks on them as signalClicked with the
 * button's number. Sizes come from the pixmaps, so a button needs its picture before its geometry
 * means anything. ClickItem2 and ClickItem3 report on release, ClickItem already on the press,
 * where it then changes its checked state according to its mode. ClickItemGroup lines ClickItems
 * up in a row and passes their signal on as its own, so a listener can connect once to the group.
 * Where a class has setPixmap, that call also derives the faint picture drawn while the button is
 * disabled.
 */
#include "annotation/ClickItems.h"

#include "mapview/MapViewTypes.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

QPixmap makeDisabledPixmap(const QPixmap &picture, const QSizeF &size)
{
    QPixmap result(qRound(size.width()), qRound(size.height()));
    // A zero width or height gives a null pixmap, on which no painter can work.
    if (result.isNull())
        return result;
    result.fill(Qt::transparent);
    QPainter p(&result);
    p.setOpacity(0.3);
    p.drawPixmap(0, 0, picture);
    return result;
}

// --- ClickItem2

ClickItem2::ClickItem2(int number, QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , id(number)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setFlag(ItemIsSelectable, true);
}

int ClickItem2::type() const
{
    return ItemKindClickItem2;
}

QRectF ClickItem2::boundingRect() const
{
    return pixmap.isNull() ? QRectF() : QRectF(QPointF(0, 0), QSizeF(pixmap.size()));
}

void ClickItem2::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->drawPixmap(0, 0, pixmap);
}

void ClickItem2::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsObject::mousePressEvent(event);
    // Accepting makes this item the mouse grabber; without it the release would not arrive here.
    event->accept();
}

void ClickItem2::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsObject::mouseReleaseEvent(event);
    // The press grabs the mouse: a release dragged off the button is no click.
    if (boundingRect().contains(event->pos()))
        emit signalClicked(id);
}

// --- ClickItem3

ClickItem3::ClickItem3(int number, QGraphicsItem *parent)
    : ClickItem2(number, parent)
{
}

int ClickItem3::type() const
{
    return ItemKindClickItem3;
}

QRectF ClickItem3::boundingRect() const
{
    if (!pixmap.isNull())
        return QRectF(QPointF(0, 0), QSizeF(pixmap.size()));
    if (!checkedPixmap.isNull())
        return QRectF(QPointF(0, 0), QSizeF(checkedPixmap.size()));
    return QRectF();
}

void ClickItem3::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!isEnabled())
        painter->drawPixmap(0, 0, disabledPixmap);
    else
        painter->drawPixmap(0, 0, checked ? checkedPixmap : pixmap);
}

void ClickItem3::setPixmap(const QPixmap &picture)
{
    pixmap = picture;
    // Made after pixmap is set, because boundingRect() reads it, and only while none exists: a
    // disabled picture assigned earlier stays.
    if (disabledPixmap.isNull())
        disabledPixmap = makeDisabledPixmap(pixmap, boundingRect().size());
}

// --- ClickItem

ClickItem::ClickItem(const QMap<QString, int> &entries, QGraphicsItem *parent, int buttonMode)
    : QGraphicsObject(parent)
    , id(entries.isEmpty() ? -1 : entries.first())
    , mode(buttonMode)
{
}

int ClickItem::type() const
{
    return ItemKindClickItem;
}

QRectF ClickItem::boundingRect() const
{
    if (!pixmap.isNull())
        return QRectF(QPointF(0, 0), QSizeF(pixmap.size()));
    if (!checkedPixmap.isNull())
        return QRectF(QPointF(0, 0), QSizeF(checkedPixmap.size()));
    return QRectF(0, 0, 5, 5);
}

// The whole rectangle takes the press, transparent pixels included; the hit test in
// mousePressEvent goes by this shape.
QPainterPath ClickItem::shape() const
{
    QPainterPath p;
    p.addRect(boundingRect());
    return p;
}

void ClickItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!isEnabled())
        painter->drawPixmap(0, 0, disabledPixmap);
    else
        painter->drawPixmap(0, 0, checked ? checkedPixmap : pixmap);
}

void ClickItem::setPixmap(const QPixmap &picture)
{
    if (!picture.isNull())
        pixmap = picture;
    if (disabledPixmap.isNull())
        disabledPixmap = makeDisabledPixmap(pixmap, boundingRect().size());
    update();
}

void ClickItem::replacePixmap(const QPixmap &picture)
{
    checkedPixmap = picture;
    update();
}

void ClickItem::setChecked(bool on)
{
    // While signalClicked runs, a slot cannot change the state. In mode 1 a slot that checked an
    // unchecked button would otherwise see the press handler flip it straight back: false to true
    // here, then true to false there.
    if (on == checked || emitting)
        return;
    checked = on;
    applyChecked(on);
}

// Switches only if the wanted state has a picture; otherwise neither checked nor the display
// changes here.
void ClickItem::applyChecked(bool on)
{
    if (on) {
        if (checkedPixmap.isNull())
            return;
        checked = true;
    } else {
        if (pixmap.isNull())
            return;
        checked = false;
    }
    update();
}

void ClickItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        event->ignore();
        return;
    }
    if (!isEnabled())
        return;
    QGraphicsItem *top = nullptr;
    if (scene()) {
        // Only the topmost item under the pointer may be clicked. The comparison goes by number,
        // not by pointer, and a press covered by another item is passed on.
        const QList<QGraphicsItem *> under
            = scene()->items(event->scenePos(), Qt::IntersectsItemShape, Qt::DescendingOrder);
        top = under.isEmpty() ? nullptr : under.first();
    }
    auto *topButton
        = top && top->type() == ItemKindClickItem ? static_cast<ClickItem *>(top) : nullptr;
    if (!topButton || topButton->id != id) {
        event->ignore();
        QGraphicsObject::mousePressEvent(event);
        // The base handler may have accepted the event, so it is ignored once more to let the
        // items below have it.
        event->ignore();
        return;
    }
    event->accept();
    // These three numbers report without the emitting guard and without a state change of their
    // own, so a slot's setChecked takes effect.
    if (id == 14 || id == 15 || id == 16) {
        emit signalClicked(id);
        return;
    }
    emitting = true;
    emit signalClicked(id);
    emitting = false;
    // Mode 1 toggles with each click. Mode 0 shows the checked picture until the release; other
    // modes leave the state to setChecked.
    if (mode == 1) {
        checked = !checked;
        applyChecked(checked);
    } else if (mode == 0 && !checked) {
        applyChecked(true);
    }
}

void ClickItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!isEnabled())
        event->accept();
    QGraphicsObject::mouseMoveEvent(event);
}

void ClickItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        return;
    if (mode == 0 && checked)
        applyChecked(false);
    event->accept();
    QGraphicsObject::mouseReleaseEvent(event);
}

// --- ClickItemGroup

ClickItemGroup::ClickItemGroup(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setFlag(ItemIsSelectable, true);
}

int ClickItemGroup::type() const
{
    return ItemKindClickItemGroup;
}

QRectF ClickItemGroup::boundingRect() const
{
    if (items.isEmpty())
        return QRectF();
    int width = 0;
    int visible = 0;
    for (ClickItem *item : items) {
        if (!item->isVisible())
            continue;
        width = int(width + item->boundingRect().width());
        ++visible;
    }
    // Five units lie between neighbours: three visible buttons 30, 20 and 40 wide give 90 + 5 * 2
    // = 100. The height is that of the lowest number, shown or not.
    return QRectF(0, 0, width + 5 * (visible - 1), items.first()->boundingRect().height());
}

void ClickItemGroup::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!highlight)
        return;
    painter->setPen(Qt::NoPen);
    painter->setBrush(highlightColor);
    painter->drawRect(boundingRect().adjusted(-5, -5, 5, 5));
}

ClickItem *ClickItemGroup::addItem(int number, int buttonMode)
{
    QMap<QString, int> entries;
    entries.insert(QString::number(number), number);
    auto *item = new ClickItem(entries, this, buttonMode);
    connect(item, &ClickItem::signalClicked, this, &ClickItemGroup::signalClicked);
    double x = 0;
    if (!items.isEmpty()) {
        // This is the button with the highest number, not the newest, so add in ascending order
        // and set its picture first: at x 0 and 32 wide it puts the next one at 37, without a
        // picture at 10.
        ClickItem *last = items.last();
        x = last->pos().x() + last->boundingRect().width() + 5;
    }
    item->setPos(x, 0);
    items.insert(number, item);
    return item;
}

void ClickItemGroup::setItemVisible(int number, bool visible)
{
    if (ClickItem *item = items.value(number))
        item->setVisible(visible);
    prepareGeometryChange();
    double x = 0;
    bool first = true;
    // The row is packed anew even for an unknown number. With widths 30, 20 and 40 and the middle
    // button hidden, the others land at 0 and 35.
    for (ClickItem *item : qAsConst(items)) {
        if (!item->isVisible())
            continue;
        if (!first)
            x += 5;
        item->setPos(x, 0);
        x += item->boundingRect().width();
        first = false;
    }
}

void ClickItemGroup::setHighlightColor(bool on, const QColor &colour)
{
    highlight = on;
    highlightColor = colour;
}
