/*
 * Turns each user action on a drawn item into a command on a QUndoStack, whose push() runs the
 * command's redo() at once, so the first execution takes the same path as a later redo. Commands
 * keep a guarded pointer to their item and ask for its present id before they call the controller,
 * because an id can change or pass to another item. Add and remove commands also share a hold
 * count per item, and the last holder frees an item that is neither shown nor listed. The
 * controller must be set before a command is pushed, as the attribute commands call it unchecked.
 */
#include "drawing/UndoRedoManager.h"

#include "annotation/AbstractContent.h"
#include "annotation/GraphicsPathItem.h"
#include "annotation/NotizItem.h"
#include "annotation/TextContent.h"
#include "drawing/PaintItemBasis.h"
#include "mapview/MapViewTypes.h"
#include "mapview/ViewScene2.h"

#include <QAction>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QSpinBox>
#include <QToolBar>
#include <QUndoStack>
#include <QUndoView>
#include <QVBoxLayout>
#include <QtMath>

namespace {

// How many add and remove commands keep each item alive while it is out of its scene.
QHash<const void *, int> &holders()
{
    // One table for the commands of all managers. The key is the bare address, so an entry can
    // still be found and removed after the item itself was deleted and its QPointer became null.
    static QHash<const void *, int> table;
    return table;
}

} // namespace

// --- UndoWindow

UndoWindow::UndoWindow()
{
    stack = new QUndoStack(this);
    // Must be set while the stack is empty, as QUndoStack ignores it otherwise. Pushing a 26th
    // command deletes the oldest one, which can free the item it held.
    stack->setUndoLimit(25);
    QToolBar *bar = addToolBar(QStringLiteral("Undo"));
    bar->setMovable(false);
    bar->setFloatable(false);
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("mDockWidgetContents"));
    auto *vbox = new QVBoxLayout(contents);
    vbox->setObjectName(QStringLiteral("mVboxLayout1"));
    vbox->setSpacing(4);
    vbox->setContentsMargins(0, 0, 0, 0);
    auto *hbox = new QHBoxLayout;
    hbox->setObjectName(QStringLiteral("mHboxLayout"));
    hbox->setSpacing(6);
    hbox->setContentsMargins(0, 0, 0, 0);
    hbox->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *label = new QLabel(QStringLiteral("Undo limit"));
    label->setObjectName(QStringLiteral("mLabel"));
    hbox->addWidget(label);
    auto *limit = new QSpinBox;
    limit->setObjectName(QStringLiteral("mUndoLimit"));
    hbox->addWidget(limit);
    vbox->addLayout(hbox);
    auto *view = new QUndoView(stack);
    view->setObjectName(QStringLiteral("undoView"));
    view->setAlternatingRowColors(false);
    vbox->addWidget(view);
    setCentralWidget(contents);
    // The stack enables and disables both actions as its index moves; UndoRedoManager::undo() and
    // redo() rely on this.
    undoAction = stack->createUndoAction(this);
    // The window has no meta-object of its own: its key texts name their context.
    undoAction->setShortcut(QKeySequence(QCoreApplication::translate("UndoWindow", "Ctrl+Z")));
    redoAction = stack->createRedoAction(this);
    redoAction->setShortcuts(
        {QKeySequence(QCoreApplication::translate("UndoWindow", "Shift+Ctrl+Z")),
            QKeySequence(QCoreApplication::translate("UndoWindow", "Ctrl+Y"))});
    QToolBar *pointer = new QToolBar(QStringLiteral("Pointer type"), this);
    addToolBar(Qt::BottomToolBarArea, pointer);
    pointer->addAction(undoAction);
    pointer->addAction(redoAction);
}

// --- UndoRedoManager

UndoRedoManager::UndoRedoManager()
    : window(std::make_unique<UndoWindow>())
    , stack(window->stack)
{
    // The stack belongs to the window. The window member is declared before the stack pointer, so
    // it already exists when the initialiser list reads window->stack.
    connect(stack, &QUndoStack::canUndoChanged, this, &UndoRedoManager::signalCanUndoChanged);
    connect(stack, &QUndoStack::canRedoChanged, this, &UndoRedoManager::signalCanRedoChanged);
    connect(stack, &QUndoStack::cleanChanged, this, &UndoRedoManager::slotCleanChanged);
}

UndoRedoManager::~UndoRedoManager()
{
    // Deletes the commands while the manager is still whole. Their destructors may ask the
    // controller for its item list, so the controller must still exist at this point.
    stack->clear();
}

void UndoRedoManager::push(QUndoCommand *command)
{
    // The stack takes ownership, deletes the commands that were undone and not redone, and then
    // calls redo() on the new one.
    stack->push(command);
}

void UndoRedoManager::addItem(AbstractContent *item)
{
    push(new AddItemCommand(m_controller, item));
}

void UndoRedoManager::removeItem(const QString &id)
{
    push(new RemoveItemCommand(m_controller, id));
}

void UndoRedoManager::setItemColor(const QString &id, const QColor &colour)
{
    push(new SetItemColorCommand(m_controller, id, colour));
}

void UndoRedoManager::setItemLineWidth(const QString &id, int width)
{
    push(new SetItemLineWidthCommand(m_controller, id, width));
}

void UndoRedoManager::setItemFont(const QString &id, const QFont &font)
{
    push(new SetItemFontCommand(m_controller, id, font));
}

void UndoRedoManager::moveItem(const QString &id, const QPointF &position)
{
    push(new ItemMoveCommand(m_controller, id, position));
}

// Pushes a change that is still to be carried out: redo() applies it. Scaling uses rect, zoom and
// keepRatio, rotating uses only rotation, and another kind pushes nothing.
void UndoRedoManager::transformItem(
    int kind, const QString &id, const QRectF &rect, float rotation, float zoom, bool keepRatio)
{
    if (kind == PaintItem::Scale)
        push(new SetItemScaleCommand(m_controller, id, rect, zoom, keepRatio));
    else if (kind == PaintItem::Rotation)
        push(new SetItemRotationCommand(m_controller, id, rotation));
}

// Records a change for which the caller knows the earlier state. The command's constructor takes
// the item's present rect or angle as the old value, so the caller's value replaces it after the
// push; only undo() reads it, so setting it that late is enough.
void UndoRedoManager::itemTransformed(int kind, const QString &id, const QRectF &newRect,
    float newRotation, float zoom, const QRectF &oldRect, float oldValue)
{
    if (kind == PaintItem::Scale) {
        auto *command = new SetItemScaleCommand(m_controller, id, newRect, zoom, false);
        push(command);
        command->setOldRect(oldRect);
    } else if (kind == PaintItem::Rotation) {
        auto *command = new SetItemRotationCommand(m_controller, id, newRotation);
        push(command);
        command->setOldRotation(double(oldValue));
    }
}

void UndoRedoManager::changeText(const QString &id, const QString &newText, const QString &oldText)
{
    push(new SetTextChangeCommand(m_controller, id, newText, oldText));
}

void UndoRedoManager::changePolyline(const QString &id, const QVector<QPointF> &newPoints,
    const QVector<QPointF> &oldPoints, QGraphicsItem *child1, QGraphicsItem *child2,
    const QList<QGraphicsItem *> &oldChildren)
{
    push(new ItemChangePolylineCommand(
        m_controller, id, newPoints, oldPoints, child1, child2, oldChildren));
}

void UndoRedoManager::clear()
{
    // Forgets the commands without undoing them: shown items stay as they are, while removed items
    // that only these commands kept alive are freed.
    stack->clear();
}

bool UndoRedoManager::rollBackItem(const QString &id)
{
    const AbstractContent *item = m_controller ? m_controller->itemById(id) : nullptr;
    const int count = stack->count();
    if (!item || count == 0)
        return false;
    // The commands are matched by the item they were recorded for, not by the id in their
    // text: an earlier item may have had the same id. Only the newest run of the item's own
    // commands is withdrawn, never the work on other items recorded in between.
    auto recordedFor = [item](const QUndoCommand *command) {
        const auto *own = dynamic_cast<const ItemCommand *>(command);
        return own && own->target() == item;
    };
    // Walks back from the newest command to the start of the item's run. With applied commands for
    // A, B, A, A and a rollback of A, first goes from 4 to 2: the last two are undone, and the
    // oldest A command stays behind B's.
    int first = count;
    while (first > 0 && recordedFor(stack->command(first - 1)))
        --first;
    // The newest command belongs to another item, so there is nothing to withdraw.
    if (first == count)
        return false;
    // The undone commands stay on the stack and can be redone until the next push deletes them.
    stack->setIndex(first);
    stack->setClean();
    return true;
}

void UndoRedoManager::undo()
{
    // Goes through the action, which is disabled when there is nothing to undo, so the call then
    // does nothing.
    window->undoAction->activate(QAction::Trigger);
}

void UndoRedoManager::redo()
{
    window->redoAction->activate(QAction::Trigger);
}

void UndoRedoManager::slotCleanChanged(bool clean)
{
    // Passes on only the change to clean, and not at index 0: a clear() ends there and stays
    // silent, while a rollback that makes the stack clean at index 2 is reported.
    if (clean && stack->index() != 0)
        emit signalCleanChanged(true);
}

// --- commands

ItemCommand::ItemCommand(PaintItemBasis *owner, const QString &itemId)
    : controller(owner)
    , id(itemId)
    , m_target(owner ? owner->itemById(itemId) : nullptr)
{
}

const AbstractContent *ItemCommand::target() const
{
    return m_target.data();
}

// Takes the item's present name and accepts it only if the controller's list leads back to the
// same object. If a deleted item was called "a" and a new one now has that name, the lookup yields
// the new item, the comparison fails and the result is empty.
QString ItemCommand::currentId() const
{
    const AbstractContent *item = m_target.data();
    if (!item || !controller || controller->itemById(item->name) != item)
        return QString();
    return item->name;
}

// Gives up this command's hold. If an add and a remove command hold the same item, its count is 2;
// dropping the add command leaves 1 and the item lives on, and dropping the other one as well
// reaches 0.
ItemCommand::~ItemCommand()
{
    if (!heldKey)
        return;
    int &count = holders()[heldKey];
    if (--count > 0)
        return;
    // Invalidates the count reference above, which must not be used from here on.
    holders().remove(heldKey);
    // The last command that could bring the item back is gone: free it unless it is shown.
    AbstractContent *item = heldItem.data();
    // The item may already have been deleted elsewhere, and one in a scene or in the controller's
    // list is still in use.
    if (!item || item->scene() || (controller && controller->itemList().contains(item)))
        return;
    // The path's children that are in no scene are deleted first, since the list of them is read
    // from the path.
    if (auto *path = dynamic_cast<GraphicsPathItem *>(item)) {
        for (QGraphicsItem *child : path->pathChildren())
            if (!child->scene())
                delete child;
    }
    delete item;
}

void ItemCommand::holdItem(AbstractContent *item)
{
    // A command holds at most one item and counts it once, matching the single decrement in the
    // destructor.
    if (!item || heldKey)
        return;
    heldItem = item;
    heldKey = item;
    ++holders()[heldKey];
}

namespace {

// A note's window position and anchor map position, kept while the note is out of the scene.
void keepNote(AbstractContent *item, QPointF &windowPos, QPointF &anchorPos)
{
    if (!item || item->type() != ItemKindNotiz)
        return;
    auto *note = static_cast<NotizItem5 *>(item);
    if (NotizWidget *window = note->noteWidget())
        windowPos = window->pos();
    if (AnchorPointW *anchor = note->noteWidget() ? note->noteWidget()->anchorPoint() : nullptr)
        anchorPos = anchor->mapPosition();
}

// Puts a note back where keepNote() found it. A null point, which for QPointF means 0, 0, counts
// as nothing kept, so the first redo of an add command leaves the note where it is.
void restoreNote(AbstractContent *item, const QPointF &windowPos, const QPointF &anchorPos)
{
    if (!item || item->type() != ItemKindNotiz)
        return;
    NotizWidget *window = static_cast<NotizItem5 *>(item)->noteWidget();
    if (!window)
        return;
    // Rounds to the nearest whole pixel: 10.4 becomes 10 and 10.5 becomes 11.
    if (!windowPos.isNull())
        window->move(qFloor(windowPos.x() + 0.5), qFloor(windowPos.y() + 0.5));
    AnchorPointW *anchor = window->anchorPoint();
    if (anchor && !anchorPos.isNull()) {
        anchor->setMapPosition(anchorPos);
        // A ViewScene2 places the anchor itself; in another scene, or in none, the map position
        // serves directly as the item position.
        if (auto *vs = dynamic_cast<ViewScene2 *>(anchor->scene()))
            vs->placeItem(anchor);
        else
            anchor->setPos(anchorPos);
    }
    // Comes last, after the window and the anchor have their final positions.
    window->updateLines();
}

} // namespace

// Records the geometry at the time of adding. Later changes have their own commands, which the
// stack undoes before this one and redoes after it, so redo() has to restore just this first
// state.
AddItemCommand::AddItemCommand(PaintItemBasis *owner, AbstractContent *item)
    : ItemCommand(owner, item ? item->name : QString())
    , rect(item ? item->baseRect() : QRectF())
    , zoom(item ? item->resizeZoom : 1.0f)
    , mapPosition(item ? item->mapPosition() : QPointF())
    , dx(item ? item->transform().dx() : 0)
    , dy(item ? item->transform().dy() : 0)
{
    holdItem(item);
    addedItem = item;
    // The base looked the item up by name, but a new item need not be listed yet and its name
    // could lead to another one, so the target is set directly.
    m_target = item;
}

void AddItemCommand::redo()
{
    if (!addedItem || !controller)
        return;
    addedItem->setMapPosition(mapPosition);
    // The controller may list the item under a new id, so the text is set only afterwards, with
    // the id that was given.
    id = controller->readdItem(addedItem, rect, zoom, dx, dy);
    restoreNote(addedItem, noteWindowPos, noteAnchorPos);
    setText(QObject::tr("Hinzufügen %1").arg(id));
}

void AddItemCommand::undo()
{
    const QString at = currentId();
    if (at.isEmpty())
        return;
    // Must come before the removal, while the note still has its window and anchor in place.
    keepNote(controller->itemById(at), noteWindowPos, noteAnchorPos);
    controller->removeItemById(at);
}

RemoveItemCommand::RemoveItemCommand(PaintItemBasis *owner, const QString &itemId)
    : ItemCommand(owner, itemId)
{
    AbstractContent *item = owner ? owner->itemById(itemId) : nullptr;
    if (item) {
        // The shift is taken now, while the item is still in place, because undo() needs it to
        // list the item again.
        dx = item->transform().dx();
        dy = item->transform().dy();
    }
    holdItem(item);
    removedItem = item;
    setText(QObject::tr("Lösche %1").arg(itemId));
}

void RemoveItemCommand::redo()
{
    const QString at = currentId();
    if (at.isEmpty())
        return;
    keepNote(controller->itemById(at), noteWindowPos, noteAnchorPos);
    controller->removeItemById(at);
}

void RemoveItemCommand::undo()
{
    if (!removedItem || !controller)
        return;
    // Rect and zoom can come from the item itself: while it is unlisted, currentId() is empty and
    // the other commands do not name it. The id is updated, as it may differ from the removed one.
    id = controller->readdItem(
        removedItem, removedItem->baseRect(), removedItem->resizeZoom, dx, dy);
    restoreNote(removedItem, noteWindowPos, noteAnchorPos);
}

SetItemColorCommand::SetItemColorCommand(
    PaintItemBasis *owner, const QString &itemId, const QColor &colour)
    : ItemCommand(owner, itemId)
    , newColour(colour)
{
    // Only paths and text items have a colour to remember; for another kind oldColour stays an
    // invalid QColor.
    AbstractContent *item = owner ? owner->itemById(itemId) : nullptr;
    if (item && item->type() == ItemKindGraphicsPath)
        oldColour = static_cast<GraphicsPathItem *>(item)->pen.color();
    else if (item && item->type() == ItemKindTextContent)
        oldColour = static_cast<TextContent *>(item)->textColor();
    setText(QObject::tr("Setze %1's Farbe").arg(itemId));
}

void SetItemColorCommand::redo()
{
    controller->setItemColorById(currentId(), newColour);
}

void SetItemColorCommand::undo()
{
    controller->setItemColorById(currentId(), oldColour);
}

SetItemLineWidthCommand::SetItemLineWidthCommand(
    PaintItemBasis *owner, const QString &itemId, int width)
    : ItemCommand(owner, itemId)
    , newWidth(width)
{
    AbstractContent *item = owner ? owner->itemById(itemId) : nullptr;
    // Only paths have a pen; for another kind the old width stays 0.
    if (item && item->type() == ItemKindGraphicsPath)
        oldWidth = static_cast<GraphicsPathItem *>(item)->pen.width();
    setText(QObject::tr("Setze %1's Linienstärke").arg(itemId));
}

void SetItemLineWidthCommand::redo()
{
    controller->setItemLineWidthById(currentId(), newWidth);
}

void SetItemLineWidthCommand::undo()
{
    controller->setItemLineWidthById(currentId(), oldWidth);
}

ItemMoveCommand::ItemMoveCommand(PaintItemBasis *owner, const QString &itemId, const QPointF &p)
    : ItemCommand(owner, itemId)
    , newPosition(p)
{
    if (AbstractContent *item = owner ? owner->itemById(itemId) : nullptr)
        oldPosition = item->lastMapPosition;
    setText(QObject::tr("Bewege %1 x: %2 y: %3").arg(itemId).arg(p.x()).arg(p.y()));
}

void ItemMoveCommand::redo()
{
    controller->moveItemById(currentId(), newPosition);
}

void ItemMoveCommand::undo()
{
    controller->moveItemById(currentId(), oldPosition);
}

SetItemFontCommand::SetItemFontCommand(
    PaintItemBasis *owner, const QString &itemId, const QFont &font)
    : ItemCommand(owner, itemId)
    , newFont(font)
{
    AbstractContent *item = owner ? owner->itemById(itemId) : nullptr;
    // For an item that is not text, oldFont stays a default QFont.
    if (item && item->type() == ItemKindTextContent)
        oldFont = static_cast<TextContent *>(item)->textFont();
    setText(QObject::tr("Setze Schrift %1").arg(itemId));
}

void SetItemFontCommand::redo()
{
    controller->setItemFontById(currentId(), newFont);
}

void SetItemFontCommand::undo()
{
    controller->setItemFontById(currentId(), oldFont);
}

SetItemRotationCommand::SetItemRotationCommand(
    PaintItemBasis *owner, const QString &itemId, double rotation)
    : ItemCommand(owner, itemId)
    , newRotation(rotation)
{
    // Reads the angle at construction; itemTransformed() replaces it when the caller supplies the
    // earlier one.
    if (AbstractContent *item = owner ? owner->itemById(itemId) : nullptr)
        oldRotation = item->rotation();
    setText(QObject::tr("Rotiere %1").arg(itemId));
}

void SetItemRotationCommand::redo()
{
    controller->setItemRotationById(currentId(), float(newRotation));
}

void SetItemRotationCommand::undo()
{
    controller->setItemRotationById(currentId(), float(oldRotation));
}

SetItemScaleCommand::SetItemScaleCommand(
    PaintItemBasis *owner, const QString &itemId, const QRectF &rect, float zoom, bool keep)
    : ItemCommand(owner, itemId)
    , newRect(rect)
    , newZoom(zoom)
    , keepRatio(keep)
{
    // Undo needs both the contents rect and the zoom factor; keepRatio is the same in both
    // directions.
    if (AbstractContent *item = owner ? owner->itemById(itemId) : nullptr) {
        oldRect = item->contentsRect();
        oldZoom = item->resizeZoom;
    }
    setText(QObject::tr("Skaliere %1").arg(itemId));
}

void SetItemScaleCommand::redo()
{
    controller->setItemScaleById(currentId(), newRect, newZoom, keepRatio);
}

void SetItemScaleCommand::undo()
{
    controller->setItemScaleById(currentId(), oldRect, oldZoom, keepRatio);
}

SetTextChangeCommand::SetTextChangeCommand(
    PaintItemBasis *owner, const QString &itemId, const QString &changed, const QString &previous)
    : ItemCommand(owner, itemId)
    , newText(changed)
    , oldText(previous)
{
    // The three-argument arg() fills all places in one pass. With chained calls, a user's text
    // containing "%3" would itself be taken for a place and replaced.
    setText(QObject::tr("Ändere \"%1\" von \"%2\" zu \"%3\"").arg(itemId, previous, changed));
}

void SetTextChangeCommand::redo()
{
    controller->setItemTextById(currentId(), newText);
}

void SetTextChangeCommand::undo()
{
    controller->setItemTextById(currentId(), oldText);
}

ItemChangePolylineCommand::ItemChangePolylineCommand(PaintItemBasis *owner, const QString &itemId,
    const QVector<QPointF> &changed, const QVector<QPointF> &previous, QGraphicsItem *child1,
    QGraphicsItem *child2, const QList<QGraphicsItem *> &previousChildren)
    : ItemCommand(owner, itemId)
    , newPoints(changed)
    , oldPoints(previous)
{
    // Without child1 only the points change and the labels are left alone. Otherwise the last old
    // label gives way: from [a, b], child1 = c yields [a, c], while child1 = b with child2 = c
    // yields [a, b, c].
    if (child1) {
        children = true;
        oldChildren = previousChildren;
        newChildren = previousChildren;
        if (!newChildren.isEmpty())
            newChildren.removeLast();
        newChildren.append(child1);
        if (child2)
            newChildren.append(child2);
        // A child1 from the old list is still needed after an undo, so the command must not claim
        // it as its own.
        if (!previousChildren.contains(child1))
            ownLabel = child1;
    }
    setText(QObject::tr("Polyline hat sich geändert: %1").arg(itemId));
}

ItemChangePolylineCommand::~ItemChangePolylineCommand()
{
    // Dropped while undone (a new stroke replaced the redo branch): its label is shown nowhere.
    if (!applied && ownLabel && !ownLabel->scene())
        delete ownLabel;
}

void ItemChangePolylineCommand::redo()
{
    const QString at = currentId();
    if (at.isEmpty())
        return;
    // Set only once the item is known to be listed; the destructor reads it to tell whether the
    // new label is in use.
    applied = true;
    controller->setItemPolylineById(at, newPoints);
    if (children)
        controller->setItemChildrenById(at, newChildren);
}

void ItemChangePolylineCommand::undo()
{
    const QString at = currentId();
    if (at.isEmpty())
        return;
    // From here the old children are shown again, so the new label falls to this command to delete
    // if it is dropped before a redo.
    applied = false;
    controller->setItemPolylineById(at, oldPoints);
    if (children)
        controller->setItemChildrenById(at, oldChildren);
}
