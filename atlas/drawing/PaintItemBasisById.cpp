// The operations by item id through which the undo commands change the controller's items.
#include "drawing/PaintItemBasis.h"

#include "annotation/GraphicsPathItem.h"
#include "annotation/GraphicsSimpleTextItem.h"
#include "annotation/NotizItem.h"
#include "annotation/TextContent.h"
#include "mapview/MapViewTypes.h"
#include "mapview/ViewScene2.h"

#include <QGraphicsScene>
#include <QPainterPath>

#include <cmath>

// Ids are the items' names, and the first match wins. The returned position holds only until the
// list changes, because removing an item shifts the later ones down by one.
int PaintItemBasis::indexOfItem(const QString &id) const
{
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i)->name == id)
            return i;
    return -1;
}

// Null means that no item carries the id. The setters below return on it, so a command whose item
// is gone changes nothing.
AbstractContent *PaintItemBasis::itemById(const QString &id) const
{
    const int i = indexOfItem(id);
    return i < 0 ? nullptr : items.at(i);
}

// Tries the bare word first, then the word with 1, 2 and so on. With "Path" and "Path1" in the
// list the result is "Path2"; once "Path" is removed, the next call gives "Path" again, even
// though "Path1" is still there.
QString PaintItemBasis::uniqueItemId(const QString &word) const
{
    if (indexOfItem(word) < 0)
        return word;
    for (int n = 1;; ++n) {
        const QString id = word + QString::number(n);
        if (indexOfItem(id) < 0)
            return id;
    }
}

// The word becomes the start of the id, and removeItemById and readdItem search ids for "Text" to
// tell texts from drawings. Changing that word here without changing them would set the wrong flag
// and send the wrong signal argument.
QString PaintItemBasis::kindWord(int type)
{
    switch (type) {
    case ItemKindGraphicsPath: return QStringLiteral("Path");
    case ItemKindTextContent: return QStringLiteral("Text");
    case ItemKindLabel: return QStringLiteral("Object");
    case ItemKindNotiz: return QStringLiteral("Notiz");
    default: return QStringLiteral("Unknown");
    }
}

// Takes the item out of the scene and the list without a delete here, so that readdItem can bring
// the same object back later. An unknown id is ignored.
void PaintItemBasis::removeItemById(const QString &id)
{
    const int index = indexOfItem(id);
    if (index < 0)
        return;
    AbstractContent *item = items.at(index);
    if (item->type() == ItemKindNotiz) {
        NotizWidget::closeEditor();
        static_cast<NotizItem5 *>(item)->removeNote();
    } else if (item->type() == ItemKindGraphicsPath) {
        auto *path = static_cast<GraphicsPathItem *>(item);
        // A path removed in the middle of drawing is marked finished before the stroke is closed,
        // and closeStroke runs only while there is a current path.
        if (!path->finished) {
            path->finished = true;
            if (currentPath)
                closeStroke();
        }
    }
    // Qt hands ownership of the item back to the caller on removeItem. An item that is in no scene
    // has nothing to leave, hence the test.
    if (item->scene())
        item->scene()->removeItem(item);
    items.removeAt(index);
    // Counterpart of the step of 0.1 in readdItem: removing an item and adding it again brings the
    // counter back to where it was.
    zCounter -= 0.1;
    // Must follow removeAt, so that the list tested here, and in the signal below, no longer holds
    // the removed item.
    if (items.isEmpty()) {
        drawingsShown = false;
        textsShown = false;
    } else {
        drawingsShown = hasDrawingItems();
        textsShown = hasTextItems();
    }
    emit signalDeleteItemForSkin(id.contains(QLatin1String("Text")), items.isEmpty());
}

// Gives the item a fresh id and returns it. This can differ from the id it had before, so the
// caller must go on with the returned one; a null item yields an empty string. rect is the item's
// size at the given zoom, and adjustItemToZoom later carries it over to the current one.
QString PaintItemBasis::readdItem(
    AbstractContent *item, const QRectF &rect, float zoom, double dx, double dy)
{
    if (!item)
        return QString();
    const QString id = uniqueItemId(kindWord(item->type()));
    item->name = id;
    items.append(item);
    const bool text = id.contains(QLatin1String("Text"));
    if (text)
        textsShown = true;
    else
        drawingsShown = true;
    // The item is already appended, so a size of 1 means it is the first one.
    emit signalAddItemForSkin(text, items.size() == 1);
    if (item->type() == ItemKindTextContent) {
        auto *t = static_cast<TextContent *>(item);
        if (t->toPlainText().isEmpty())
            t->setPlainText(TextContent::placeholderText());
        item->setBaseRect(rect);
        item->resizeZoom = zoom;
        t->applyBaseHeight();
    } else {
        item->confirmed = true;
        item->setBaseRect(rect);
        item->resizeZoom = zoom;
        // A returning item still has the size it left with, perhaps at another zoom; its
        // reference rectangle is what holds at zoom (a text's base height does this above).
        if (item->contentsRect() != rect)
            item->resizeContents(rect, false);
    }
    const QTransform t = item->transform();
    // The translation is combined with the existing transform, not put in its place. An item
    // already shifted by (5, 3) would end at (10, 6) if (5, 3) were applied again, so an equal
    // shift is skipped.
    if ((dx != 0 || dy != 0) && !(t.dx() == dx && t.dy() == dy))
        item->setTransform(QTransform::fromTranslate(dx, dy), true);
    // An item that was here before may still be connected. Without this, each connect below would
    // add a second connection and the slots would run twice for one signal.
    disconnect(item, nullptr, this, nullptr);
    if (auto *content = qobject_cast<MyAbstractContent *>(item)) {
        connect(content, &MyAbstractContent::signalRequestConfig, this,
            &PaintItemBasis::signalRequestConfig);
        connect(content, &MyAbstractContent::signalItemMoved, this, &PaintItemBasis::slotItemMoved);
        connect(content, &AbstractContent::signalItemTransformed, this,
            &PaintItemBasis::slotItemTransformed);
    }
    adjustItemToZoom(item);
    if (item->type() == ItemKindGraphicsPath)
        static_cast<GraphicsPathItem *>(item)->slotItemTransformed(item, Scale, 0, QRectF());
    if (m_scene && item->scene() != m_scene)
        m_scene->addItem(item);
    zCounter += 0.1;
    return id;
}

// Affects paths and texts; other kinds return without a repaint. The path's pen is rebuilt with
// only its width kept, and a closed path also gets a fill of the same colour at about half opacity
// (128 of 255).
void PaintItemBasis::setItemColorById(const QString &id, const QColor &colour)
{
    AbstractContent *item = itemById(id);
    if (!item)
        return;
    if (item->type() == ItemKindGraphicsPath) {
        auto *path = static_cast<GraphicsPathItem *>(item);
        path->pen = QPen(QBrush(colour, Qt::SolidPattern), path->pen.width(), Qt::SolidLine,
            Qt::SquareCap, Qt::BevelJoin);
        if (path->closed) {
            QColor fill = colour;
            fill.setAlpha(128);
            path->brush = QBrush(fill, Qt::SolidPattern);
        }
    } else if (item->type() == ItemKindTextContent) {
        static_cast<TextContent *>(item)->setTextColor(colour);
    } else {
        return;
    }
    item->update();
}

void PaintItemBasis::setItemLineWidthById(const QString &id, int width)
{
    AbstractContent *item = itemById(id);
    if (!item || item->type() != ItemKindGraphicsPath)
        return;
    auto *path = static_cast<GraphicsPathItem *>(item);
    // The width of a closed path is left as it is.
    if (path->closed)
        return;
    path->pen = QPen(QBrush(path->pen.color(), Qt::SolidPattern), width, Qt::SolidLine,
        Qt::SquareCap, Qt::BevelJoin);
    item->update();
}

// The position is in map coordinates, not scene coordinates. Only paths, texts and labels are
// moved; placeItem then brings the scene position into line with the new map position.
void PaintItemBasis::moveItemById(const QString &id, const QPointF &position)
{
    AbstractContent *item = itemById(id);
    ViewScene2 *vs = viewScene();
    if (!item || !vs)
        return;
    const int type = item->type();
    if (type != ItemKindGraphicsPath && type != ItemKindTextContent && type != ItemKindLabel)
        return;
    const QPointF now = item->mapPosition();
    // Differences up to 1e-12 on both axes count as no move, which absorbs rounding noise.
    if (std::abs(now.x() - position.x()) <= 1e-12 && std::abs(now.y() - position.y()) <= 1e-12)
        return;
    item->setMapPosition(position);
    vs->placeItem(item);
}

void PaintItemBasis::setItemFontById(const QString &id, const QFont &font)
{
    AbstractContent *item = itemById(id);
    if (!item || item->type() != ItemKindTextContent)
        return;
    auto *text = static_cast<TextContent *>(item);
    text->setDefaultFont(font);
    // The base height is applied again after the font has changed, and the zoom after that;
    // setItemTextById keeps the same order.
    text->applyBaseHeight();
    adjustItemToZoom(item);
}

void PaintItemBasis::setItemRotationById(const QString &id, float degrees)
{
    AbstractContent *item = itemById(id);
    if (!item)
        return;
    // An absolute angle, not a step: calling this twice with 30 leaves the item at 30 degrees.
    item->setRotation(degrees);
    adjustItemToZoom(item);
}

void PaintItemBasis::setItemScaleById(
    const QString &id, const QRectF &rect, float zoom, bool keepRatio)
{
    AbstractContent *item = itemById(id);
    if (!item)
        return;
    // keepRatio affects only this resize. The rectangle stored as reference is the one passed in,
    // valid at the given zoom, from which adjustItemToZoom then works.
    item->resizeContents(rect, keepRatio);
    item->setBaseRect(rect);
    item->resizeZoom = zoom;
    adjustItemToZoom(item);
    if (item->type() == ItemKindGraphicsPath)
        static_cast<GraphicsPathItem *>(item)->slotItemTransformed(item, Scale, 0, QRectF());
}

void PaintItemBasis::setItemTextById(const QString &id, const QString &value)
{
    AbstractContent *item = itemById(id);
    if (!item || item->type() != ItemKindTextContent)
        return;
    auto *text = static_cast<TextContent *>(item);
    if (text->toPlainText() == value)
        return;
    text->setPlainText(value);
    text->applyBaseHeight();
    adjustItemToZoom(item);
}

void PaintItemBasis::setItemPolylineById(const QString &id, const QPolygonF &mapPoints)
{
    AbstractContent *item = itemById(id);
    ViewScene2 *vs = viewScene();
    if (!item || !vs || item->type() != ItemKindGraphicsPath || mapPoints.isEmpty())
        return;
    auto *path = static_cast<GraphicsPathItem *>(item);
    QPainterPath p(vs->mapToScene(mapPoints.first()));
    for (int i = 1; i < mapPoints.size(); ++i)
        p.lineTo(vs->mapToScene(mapPoints.at(i)));
    // The path is stored relative to its own top left corner and placed by its centre. Scene
    // points (100, 50) and (140, 90) become a line from (0, 0) to (40, 40), placed at (120, 70).
    const QRectF b = p.boundingRect();
    path->setPath(p.translated(-b.topLeft()));
    placeContent(path, b.center());
    vs->placeItem(path);
    // While the path is still being drawn, the controller's own points must match it, or the
    // stroke would go on from the old line.
    if (!path->finished)
        points = mapPoints;
}

// Replaces the labels of a path. The last entry of the list is the total, and those before it
// belong to the segments.
void PaintItemBasis::setItemChildrenById(const QString &id, const QList<QGraphicsItem *> &list)
{
    AbstractContent *item = itemById(id);
    ViewScene2 *vs = viewScene();
    if (!item || !vs || item->type() != ItemKindGraphicsPath)
        return;
    auto *path = static_cast<GraphicsPathItem *>(item);
    for (QGraphicsItem *child : path->pathChildren())
        if (child->scene())
            child->scene()->removeItem(child);
    for (QGraphicsItem *child : list) {
        if (auto *data = dynamic_cast<ItemData *>(child))
            vs->placeItem(data);
        // The old children have just left the scene, so a label found in both lists is put back
        // here.
        if (m_scene && !child->scene())
            m_scene->addItem(child);
    }
    if (!list.isEmpty())
        if (auto *data = dynamic_cast<ItemData *>(list.last()))
            vs->placeItem(data);
    path->setPathChildren(list);
    if (list.isEmpty())
        return;
    // Adds up the segment labels, leaving out the last entry. Exact values of 1.5 and 2.25 give
    // 3.75, written by distanceText. If the second label has no exact value and reads "2 km", the
    // sum is 3.5 and the plain format writes "3.5 km". A list with the total alone gives "0 km".
    double total = 0;
    bool exact = true;
    if (list.size() >= 2) {
        for (int i = 0; i < list.size() - 1; ++i) {
            auto *label = dynamic_cast<GraphicsSimpleTextItem *>(list.at(i));
            if (!label)
                continue;
            // The exact kilometres where the tool left them: the texts are rounded.
            const QVariant km = label->data(distanceDataKey());
            if (km.isValid()) {
                total += km.toDouble();
            } else {
                exact = false;
                QString text = label->text();
                total += double(text.remove(QStringLiteral(" km")).toFloat());
            }
        }
    }
    if (auto *last = dynamic_cast<GraphicsSimpleTextItem *>(list.last())) {
        last->setText(
            exact && list.size() >= 2 ? distanceText(total) : QString::asprintf("%g km", total));
        last->setData(distanceDataKey(), total);
        // The total stands under the newest segment label: after an undo that is an earlier
        // one, not the place of the segment taken away.
        auto *newest = list.size() >= 2
            ? dynamic_cast<GraphicsSimpleTextItem *>(list.at(list.size() - 2))
            : nullptr;
        if (newest && last->highlighted) {
            last->setPos(newest->pos());
            placeContent(last, newest->pos());
        }
    }
}
