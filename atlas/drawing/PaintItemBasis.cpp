/*
 * Connects mouse, pinch and panel input to the drawing tools and to the undo manager. A press,
 * move or release passes the checks here and then goes to the tool steps of PaintItem; finished
 * items come back through addContent, which places them and hands them to the undo manager. Edits
 * of colour, width, font, text and size look up the first selected item and become commands
 * addressed by the item's name. The list of items is the shared basis for hit tests, selection,
 * visibility and zoom.
 */
#include "drawing/PaintItemBasis.h"

#include "annotation/GraphicsPathItem.h"
#include "annotation/GraphicsSimpleTextItem.h"
#include "annotation/LabelItem.h"
#include "annotation/NotizItem.h"
#include "annotation/PaintArea.h"
#include "annotation/SnapShotItems.h"
#include "annotation/TextContent.h"
#include "core/Messages.h"
#include "core/ShellHooks.h"
#include "drawing/UndoRedoManager.h"
#include "mainwindow/kit/SvgParser.h"
#include "mapview/MapViewTypes.h"
#include "mapview/MoveZoomScene.h"
#include "mapview/ViewScene2.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPinchGesture>
#include <QUndoStack>

#include <algorithm>

namespace {

// The kinds that a double click may select.
bool isDrawingKind(int type)
{
    return type == ItemKindGraphicsPath || type == ItemKindTextContent || type == ItemKindLabel
        || type == ItemKindNotiz;
}

} // namespace

PaintItemBasis::PaintItemBasis()
    : PaintItem(nullptr)
{
    setObjectName(QStringLiteral("PaintItemBasis"));
    undoManager = new UndoRedoManager;
    // The manager works on this controller's items, so it gets the controller before any command
    // can be pushed.
    undoManager->setController(this);
}

PaintItemBasis::~PaintItemBasis()
{
    // The timer is created without a parent on the first delayed press, so it has to be freed
    // here; it is null if there never was one.
    delete pressTimer;
    // The commands may free items that are out of the scene; they still need the controller.
    delete undoManager;
    undoManager = nullptr;
}

QWidget *PaintItemBasis::topWidget() const
{
    return ShellHooks::topWidget();
}

int PaintItemBasis::showMessage(
    bool question, QWidget *parent, const QString &title, const QString &text)
{
    // Owns a box only when there is no shared one. It has to outlive the call below, because box
    // is then just a plain pointer to it.
    std::unique_ptr<Messages::Box> local;
    Messages::Box *box = Messages::shared();
    if (!box) {
        local = Messages::create();
        box = local.get();
    }
    if (question)
        return box->question(parent, title, text, QMessageBox::Yes | QMessageBox::No);
    return box->information(parent, title, text, QMessageBox::Ok);
}

void PaintItemBasis::addContent(AbstractContent *item, const QPointF &scenePos)
{
    if (!item)
        return;
    // Position, zoom and base rectangle are set before the undo manager gets the item, so it
    // receives an item that is already placed.
    placeContent(item, scenePos);
    undoManager->addItem(item);
}

void PaintItemBasis::placeContent(AbstractContent *item, const QPointF &scenePos)
{
    ViewScene2 *vs = viewScene();
    if (!item || !vs)
        return;
    if (item->useMapPosition())
        vs->storeItemPosition(item, scenePos);
    // These two belong together: the base rectangle is the size the item has at resizeZoom.
    // adjustItemToZoom computes later sizes from this pair, so changing one without the other
    // would give wrong sizes.
    item->resizeZoom = vs->zoomLevel();
    item->setBaseRect(item->contentsRect());
}

void PaintItemBasis::contentPolylineChanged(const QString &id, const QVector<QPointF> &newPoints,
    const QVector<QPointF> &oldPoints, QGraphicsItem *child1, QGraphicsItem *child2,
    const QList<QGraphicsItem *> &oldChildren)
{
    undoManager->changePolyline(id, newPoints, oldPoints, child1, child2, oldChildren);
}

AbstractContent *PaintItemBasis::contentAt(const QPointF &scenePos) const
{
    // The topmost drawing there: once drawings were arranged, the list order is not the
    // stacking order (on equal z the later-listed one lies on top).
    AbstractContent *found = nullptr;
    for (int i = items.size() - 1; i >= 0; --i) {
        AbstractContent *item = items.at(i);
        // Items that are out of the scene, such as undone ones, cannot be hit. The shape is mapped
        // to the scene so that position and rotation count. With z 501, 503 and 503 under the
        // point, the walk from the end finds the last one first and the strict comparison keeps
        // it.
        if (item->scene() && item->mapToScene(item->shape()).contains(scenePos)
            && (!found || item->zValue() > found->zValue()))
            found = item;
    }
    return found;
}

// --- event routing

void PaintItemBasis::mousePress(QGraphicsSceneMouseEvent *event)
{
    // An accepted event was already used by someone else, and during a pinch the fingers must not
    // draw as well.
    if (pinchActive || m_paintMode == Pointer || event->isAccepted())
        return;
    // Shift and the other buttons never start a tool, but the press is still consumed.
    if ((event->modifiers() & Qt::ShiftModifier) || event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    if (pressTimer)
        pressTimer->stop();
    const int mode = m_paintMode;
    // These tools place an item with a single press. On top of an existing drawing the press may
    // be meant for that drawing, so placing waits half a second and slotMousePressed decides. The
    // event stays unaccepted and toolPress is not called.
    if ((mode == Text || mode == TriangleFill || mode == RectFill || mode == CircleFill
            || mode == Stamp)
        && contentAt(event->scenePos())) {
        pressPos = event->scenePos();
        if (!pressTimer) {
            pressTimer = new QTimer;
            pressTimer->setSingleShot(true);
            pressTimer->setInterval(500);
            connect(pressTimer, &QTimer::timeout, this, &PaintItemBasis::slotMousePressed);
        }
        pressTimer->start();
        return;
    }
    // A selected text is released before the tool starts; other selected kinds stay selected.
    if (m_scene && !m_scene->selectedItems().isEmpty()) {
        QGraphicsItem *first = m_scene->selectedItems().first();
        if (first->type() == ItemKindTextContent)
            first->setSelected(false);
    }
    toolPress(event);
}

void PaintItemBasis::slotMousePressed()
{
    // Something was selected by the time the delay ran out, so the press is taken as meant for
    // that item and no new one is created.
    if (firstSelectedItem())
        return;
    if (m_paintMode == Text)
        createText(pressPos);
    else
        createItem(m_paintMode, pressPos);
}

void PaintItemBasis::mouseMove(QGraphicsSceneMouseEvent *event)
{
    if (pinchActive || m_paintMode == Pointer || event->isAccepted()
        || !(event->buttons() & Qt::LeftButton))
        return;
    // Accepted before the Shift test, so a drag with Shift held is consumed without drawing
    // anything.
    event->accept();
    if (event->modifiers() & Qt::ShiftModifier)
        return;
    toolMove(event);
}

void PaintItemBasis::mouseRelease(QGraphicsSceneMouseEvent *event)
{
    if (pinchActive || m_paintMode == Pointer || event->isAccepted()
        || (event->modifiers() & Qt::ShiftModifier) || event->button() != Qt::LeftButton)
        return;
    toolRelease(event);
}

void PaintItemBasis::mouseDoubleClick(QGraphicsSceneMouseEvent *event)
{
    if (pinchActive || event->button() != Qt::LeftButton)
        return;
    const int mode = m_paintMode;
    const bool pointMode = mode == PolyLine || mode == PolygonFill || mode == Measure;
    // Selecting works with the pointer, or with Shift in any other mode. While a point tool still
    // has points of an open stroke, nothing is selected and the double click only ends the stroke
    // below.
    if (mode == Pointer || (event->modifiers() & Qt::ShiftModifier)) {
        AbstractContent *item = contentAt(event->scenePos());
        if (item && isDrawingKind(item->type()) && !(pointMode && !points.isEmpty()))
            item->setSelected(true);
    }
    if (pointMode)
        toolFinish();
}

// Moves the selected item just past its nearest overlapping neighbour rather than to the very top
// or bottom. The z value is set directly, without a command, so undo does not take it back.
void PaintItemBasis::keyArrange(bool raise)
{
    AbstractContent *item = firstSelectedItem();
    if (!item || !m_scene)
        return;
    const double z = item->zValue();
    const QList<QGraphicsItem *> colliding = m_scene->collidingItems(item);
    if (raise) {
        // A delete lowers the counter, so a later drawing may share this one's z and lie
        // above it by age: that one counts as higher too, else Shift+Up would do nothing.
        const QList<QGraphicsItem *> stacked = m_scene->items(
            item->mapToScene(item->shape()), Qt::IntersectsItemShape, Qt::DescendingOrder);
        // The list runs from top to bottom, so a smaller index means lying above.
        const int own = stacked.indexOf(item);
        QList<double> values;
        for (QGraphicsItem *other : colliding)
            if (isArrangeable(other)
                && (other->zValue() > z || (other->zValue() == z && stacked.indexOf(other) < own)))
                values.append(other->zValue());
        // The lowest of the higher neighbours is the next step: with the item at 501 and
        // neighbours at 502 and 505 it goes to 502.1, above the first and still below the second.
        std::sort(values.begin(), values.end());
        if (!values.isEmpty())
            item->setZValue(values.first() + 0.1);
        return;
    }
    // The scene lists colliding items oldest first; the next lower drawing is the topmost of
    // those below, so go through them by stacking order (on equal z the newer lies above).
    QList<QGraphicsItem *> topmostFirst(colliding.crbegin(), colliding.crend());
    std::stable_sort(topmostFirst.begin(), topmostFirst.end(),
        [](const QGraphicsItem *a, const QGraphicsItem *b) { return a->zValue() > b->zValue(); });
    for (QGraphicsItem *other : qAsConst(topmostFirst)) {
        // An equal z counts as lower here. With the item at 502 and neighbours at 503, 501 and
        // 500, the first is skipped and the item goes to 500.9, just below the second.
        if (isArrangeable(other) && !(other->zValue() > z)) {
            item->setZValue(other->zValue() - 0.1);
            return;
        }
    }
}

// Returns true when the gesture was used for the selected item, false when there is nothing it can
// scale. Labels tied to a map position are left out.
bool PaintItemBasis::pinch(QPinchGesture *gesture)
{
    if (!m_scene || m_scene->selectedItems().isEmpty())
        return false;
    auto *item = dynamic_cast<AbstractContent *>(m_scene->selectedItems().first());
    if (!item)
        return false;
    const int type = item->type();
    const bool transformable = type == ItemKindGraphicsPath || type == ItemKindTextContent
        || (type == ItemKindLabel && !item->useMapPosition());
    if (!transformable)
        return false;
    if (gesture->changeFlags() & QPinchGesture::ScaleFactorChanged)
        pinchFactor = gesture->lastScaleFactor() * 0.7f + gesture->scaleFactor() * 0.3f;
    switch (gesture->state()) {
    case Qt::GestureStarted:
        // Kept for the comparison at the end. From here until the gesture finishes or is
        // cancelled, pinchActive makes the mouse handlers ignore their events.
        pinchStartRect = item->contentsRect();
        pinchActive = true;
        break;
    case Qt::GestureUpdated:
        // The new size is made at the current zoom, so the item has to carry that zoom as its
        // reference.
        if (ViewScene2 *vs = viewScene())
            item->resizeZoom = vs->zoomLevel();
        if (type == ItemKindTextContent)
            static_cast<TextContent *>(item)->scaleText(float(pinchFactor));
        else
            item->scaleContents(float(pinchFactor));
        break;
    case Qt::GestureFinished:
    case Qt::GestureCanceled: {
        // A cancelled pinch is treated like a finished one: the size reached stays and is reported
        // together with the starting rectangle. An unchanged rectangle is not reported.
        const QRectF r = item->contentsRect();
        const bool same = qFuzzyCompare(r.x(), pinchStartRect.x())
            && qFuzzyCompare(r.y(), pinchStartRect.y())
            && qFuzzyCompare(r.width(), pinchStartRect.width())
            && qFuzzyCompare(r.height(), pinchStartRect.height());
        if (!same)
            item->notifyTransformed(Scale, float(item->rotation()), pinchStartRect);
        pinchActive = false;
        break;
    }
    default: break;
    }
    return true;
}

// --- removing

void PaintItemBasis::deleteSelectedItem()
{
    removeItem(firstSelectedItem());
}

// Only items in the list can be removed; null and foreign graphics items are ignored.
void PaintItemBasis::removeItem(QGraphicsItem *graphicsItem)
{
    auto *item = dynamic_cast<AbstractContent *>(graphicsItem);
    if (!item || !items.contains(item))
        return;
    // A text that was never confirmed is first offered to the undo manager for rolling back. If
    // that succeeds, no separate removal command is pushed.
    if (item->type() == ItemKindTextContent && !item->confirmed
        && undoManager->rollBackItem(item->name))
        return;
    finishStroke();
    undoManager->removeItem(item->name);
}

void PaintItemBasis::deleteAll(bool ask)
{
    if (ask
        && showMessage(true, topWidget(), tr("Zeichnungen"),
               tr("Alle Zeichnungen, Texte, Signaturen und Notizen löschen?"))
            != QMessageBox::Yes)
        return;
    finishStroke();
    if (m_scene) {
        m_scene->clearSelection();
        for (QGraphicsItem *item : m_scene->items())
            if (item->type() == ItemKindPaintArea) {
                static_cast<PaintArea *>(item)->clear();
                item->update();
            }
    }
    currentText = nullptr;
    // removeItem can change the list, so the loop runs over a copy.
    const QList<AbstractContent *> copy = items;
    for (AbstractContent *item : copy)
        removeItem(item);
    // Reset after the removals, which each lower the counter: reset before them, it would end
    // below zero and the next drawings below the floor of 500 the drawings stack from.
    zCounter = 1.0;
}

void PaintItemBasis::clearUndo()
{
    // Commands may own items that are out of the scene and free them here. The list is emptied as
    // well, so that no pointer to a freed item remains.
    undoManager->clear();
    items.clear();
}

void PaintItemBasis::undo()
{
    // With these two tools undo works inside the open stroke, so the stroke is not finished first
    // and afterUndoRedo brings the tool state back in line. In every other mode, the filled
    // polygon included, the stroke is finished before the undo.
    const bool point = m_paintMode == PolyLine || m_paintMode == Measure;
    if (!point)
        finishStroke();
    undoManager->undo();
    if (point)
        afterUndoRedo(true);
}

void PaintItemBasis::redo()
{
    const bool point = m_paintMode == PolyLine || m_paintMode == Measure;
    if (!point)
        finishStroke();
    undoManager->redo();
    if (point)
        afterUndoRedo(false);
}

void PaintItemBasis::afterUndoRedo(bool wasUndo)
{
    // Stopped first so that the stroke cannot time out on old state; it starts again at the end
    // only if the last item is an unfinished path.
    pathTimer.stop();
    AbstractContent *last = items.isEmpty() ? nullptr : items.last();
    auto *path = last && last->type() == ItemKindGraphicsPath
        ? static_cast<GraphicsPathItem *>(last)
        : nullptr;
    // Undo has taken away the path itself. The pointers to it and its labels are dropped, or the
    // next press would continue a stroke that no longer exists.
    if (wasUndo && !path) {
        resetStroke();
        currentPath = nullptr;
        totalLabel = nullptr;
        segmentLabel = nullptr;
        return;
    }
    // An undone segment's label belongs to its command now; the next press makes a new one.
    if (wasUndo)
        segmentLabel = nullptr;
    if (path && !path->finished)
        pathTimer.start();
}

bool PaintItemBasis::canUndo() const
{
    return undoManager->undoStack()->canUndo();
}

bool PaintItemBasis::canRedo() const
{
    return undoManager->undoStack()->canRedo();
}

AbstractContent *PaintItemBasis::firstSelectedItem() const
{
    // Goes by list order, not by stacking: with several items selected, the earliest in the list
    // is the one that gets edited.
    for (AbstractContent *item : items)
        if (item->isSelected())
            return item;
    return nullptr;
}

bool PaintItemBasis::hasDrawingItems() const
{
    return std::any_of(items.begin(), items.end(),
        [](AbstractContent *i) { return i->type() != ItemKindTextContent; });
}

bool PaintItemBasis::hasTextItems() const
{
    return std::any_of(items.begin(), items.end(),
        [](AbstractContent *i) { return i->type() == ItemKindTextContent; });
}

// Texts and all other drawings are switched separately, and the flag for each group remembers its
// last state. With an empty list nothing changes, not even the flags.
void PaintItemBasis::setItemsVisible(bool visible, bool texts)
{
    if (items.isEmpty())
        return;
    if (texts) {
        textsShown = visible;
        for (AbstractContent *item : qAsConst(items))
            if (item->type() == ItemKindTextContent)
                item->setVisible(visible);
        return;
    }
    drawingsShown = visible;
    for (AbstractContent *item : qAsConst(items)) {
        const int type = item->type();
        if (type == ItemKindTextContent)
            continue;
        item->setVisible(visible);
        if (type == ItemKindGraphicsPath)
            for (QGraphicsItem *child : static_cast<GraphicsPathItem *>(item)->pathChildren())
                child->setVisible(visible);
        // The anchor, its line and the window of a note are switched one by one along with the
        // note itself.
        if (type == ItemKindNotiz) {
            auto *note = static_cast<NotizItem5 *>(item);
            if (QGraphicsItem *anchor = note->anchorItem()) {
                anchor->setVisible(visible);
                if (QGraphicsItem *line = static_cast<AnchorPointW *>(anchor)->firstLine())
                    line->setVisible(visible);
            }
            if (NotizWidget *window = note->noteWidget())
                window->setVisible(visible);
        }
    }
}

// --- edits of the selected item

void PaintItemBasis::setColour(const QColor &colour, int target)
{
    // Ends the open stroke before the colour for new drawings changes. That colour is set even
    // when nothing is selected.
    finishStroke();
    if (target == Text)
        textColour = colour;
    else
        setDrawingColour(colour);
    AbstractContent *item = firstSelectedItem();
    if (!item)
        return;
    // Choosing the colour the item already has must not leave an undo step without effect.
    if (item->type() == ItemKindGraphicsPath
        && static_cast<GraphicsPathItem *>(item)->pen.color() == colour)
        return;
    if (item->type() == ItemKindTextContent
        && static_cast<TextContent *>(item)->textColor() == colour)
        return;
    undoManager->setItemColor(item->name, colour);
}

void PaintItemBasis::setLineWidth(int width)
{
    // -1 stands for no width and changes nothing. Any other value becomes the pen width for new
    // strokes, even if no item is selected.
    if (width == -1)
        return;
    finishStroke();
    setPenWidth(width);
    AbstractContent *item = firstSelectedItem();
    if (!item || item->type() == ItemKindTextContent)
        return;
    if (item->type() == ItemKindGraphicsPath) {
        auto *path = static_cast<GraphicsPathItem *>(item);
        // Closed paths keep their outline width, and an unchanged width needs no command.
        if (path->closed || path->pen.width() == width)
            return;
    }
    undoManager->setItemLineWidth(item->name, width);
}

void PaintItemBasis::setFont(const QFont &font)
{
    AbstractContent *item = firstSelectedItem();
    if (item && item->type() == ItemKindTextContent)
        undoManager->setItemFont(item->name, font);
}

// Ends a text edit. The placeholder as new text changes nothing, and an empty text removes the
// item. Otherwise oldText returns the text from before the edit, and a command is pushed only if
// the two differ.
void PaintItemBasis::commitText(const QString &newText, QString &oldText)
{
    AbstractContent *item = firstSelectedItem();
    if (!item || item->type() != ItemKindTextContent)
        return;
    auto *text = static_cast<TextContent *>(item);
    if (newText == TextContent::placeholderText())
        return;
    if (newText.isEmpty()) {
        // Done before the text is marked as confirmed, so a new text that was left empty can still
        // be rolled back by removeItem.
        removeItem(text);
        return;
    }
    oldText = text->rememberedText;
    text->rememberedText.clear();
    // Nothing was remembered, so the placeholder counts as the former text and undo returns to it.
    if (oldText.isEmpty())
        oldText = TextContent::placeholderText();
    text->confirmed = true;
    if (newText != oldText)
        undoManager->changeText(text->name, newText, oldText);
}

// Takes the ids of the text panel: 4 and 5 turn by ten degrees left and right, 6 and 7 make the
// text larger or smaller.
void PaintItemBasis::transformText(int id)
{
    if (id == 3162) {
        deleteSelectedItem();
        return;
    }
    AbstractContent *item = firstSelectedItem();
    if (!item || item->type() != ItemKindTextContent)
        return;
    int kind = 0;
    double rotation = item->rotation();
    QRectF rect = item->contentsRect();
    float zoom = item->resizeZoom;
    switch (id) {
    case 4:
    case 5:
        kind = Rotation;
        rotation += id == 4 ? -10 : 10;
        break;
    case 6:
    case 7: {
        kind = Scale;
        // The height changes by 10 and the width follows in proportion: 40 x 20 with id 6 becomes
        // 60 x 30, centred on the origin as (-30, -15, 60, 30). A height of zero keeps the width,
        // which avoids dividing by zero.
        const double h = rect.height() + (id == 6 ? 10 : -10);
        const double w = rect.height() > 0 ? h * (rect.width() / rect.height()) : rect.width();
        rect = QRectF(-w / 2, -h / 2, w, h);
        // The pushed command applies the new size; it reads the old one from the item first,
        // so the item is left untouched here and undo gives it its former size back.
        if (ViewScene2 *vs = viewScene())
            zoom = vs->zoomLevel();
        break;
    }
    default: break;
    }
    undoManager->transformItem(kind, item->name, rect, float(rotation), zoom, false);
}

// --- zoom

QList<AbstractContent *> PaintItemBasis::adjustItemsToZoom()
{
    if (!items.isEmpty())
        if (auto *scene = qobject_cast<MoveZoomScene *>(m_scene))
            scene->updateItems();
    return items;
}

void PaintItemBasis::adjustItemToZoom(AbstractContent *item)
{
    ViewScene2 *vs = viewScene();
    if (!item || !vs)
        return;
    const float z = vs->zoomLevel();
    // A zoom of zero or less cannot serve as a divisor, so such an item is only placed.
    if (item->resizeZoom != z && item->resizeZoom > 0) {
        const float f = z / item->resizeZoom;
        // Scales the base rectangle, not the current one: 100 x 50 stored at zoom 2 becomes 150 x
        // 75 at zoom 3, since f = 1.5.
        item->resizeContents(QTransform::fromScale(f, f).mapRect(item->baseRect()), false);
    }
    placeAtMapPosition(item);
}

void PaintItemBasis::placeAtMapPosition(AbstractContent *item)
{
    ViewScene2 *vs = viewScene();
    if (item && vs && item->useMapPosition())
        vs->placeItem(item);
}

// The kinds that count as neighbours when an item is raised or lowered. The paint area and the map
// overlays are not among them, so no drawing is arranged against those.
bool PaintItemBasis::isArrangeable(const QGraphicsItem *item)
{
    switch (item ? item->type() : 0) {
    case ItemKindGraphicsPath:
    case ItemKindTextContent:
    case ItemKindGraphicsSimpleText:
    case ItemKindLabel:
    case ItemKindNewTextItem:
    case ItemKindNotiz:
    case ItemKindSnapShot: return true;
    default: return false;
    }
}

bool PaintItemBasis::isOverlayItem(const QGraphicsItem *item)
{
    switch (item ? item->type() : 0) {
    case ItemKindLogo:
    case ItemKindTopText:
    case ItemKindMassstab:
    case ItemKindTimeslider:
    case ItemKindRect: return true;
    default: return false;
    }
}

// --- item signals

void PaintItemBasis::slotItemMoved(QString name)
{
    AbstractContent *item = itemById(name);
    ViewScene2 *vs = viewScene();
    if (!item || !vs || !item->useMapPosition() || !item->recordMoves)
        return;
    // The former map position has to be saved before storeItemPosition replaces it with the new
    // one. The command then gets the new position from the item.
    item->lastMapPosition = item->mapPosition();
    vs->storeItemPosition(item, item->pos());
    undoManager->moveItem(item->name, item->mapPosition());
}

void PaintItemBasis::slotItemTransformed(
    AbstractContent *ac, PaintItem::TransformType id, float startrotation, QRectF startcontentrect)
{
    if (!ac)
        return;
    // Here the item already has its new size and rotation, unlike in transformText, so the
    // starting values are passed along for undo.
    undoManager->itemTransformed(id, ac->name, ac->contentsRect(), float(ac->rotation()),
        ac->resizeZoom, startcontentrect, startrotation);
}
