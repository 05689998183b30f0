// Undo and redo of the drawing controller: one command per action and back, the stack limit,
// withdrawing an unconfirmed text by its exact id, and items freed with their last command.
#include "DrawingTestTools.h"

#include "annotation/GraphicsPathItem.h"
#include "annotation/TextContent.h"
#include "drawing/UndoRedoManager.h"

#include <QPainterPath>
#include <QPointer>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

using namespace drawingtest;

namespace {

GraphicsPathItem *addLine(PaintItemBasis *c, const QPointF &from, const QPointF &to)
{
    QPainterPath p(from);
    p.lineTo(to);
    c->setPaintMode(PaintItem::Line);
    GraphicsPathItem *item = c->createPathItem(p, PaintItem::Line, true, false);
    item->finished = true;
    return item;
}

// What the test compares before, after the action and after undo.
struct ItemState
{
    bool listed;
    QPointF mapPosition;
    QPointF scenePosition; // where the drawing is seen, not only where it is stored
    QRectF rect;
    QColor colour;
    QString text;
    bool operator==(const ItemState &o) const
    {
        return listed == o.listed && std::abs(mapPosition.x() - o.mapPosition.x()) < 1e-6
            && std::abs(mapPosition.y() - o.mapPosition.y()) < 1e-6
            && QLineF(scenePosition, o.scenePosition).length() < 1e-6 && rect == o.rect
            && colour == o.colour && text == o.text;
    }
};

ItemState stateOf(PaintItemBasis *c, AbstractContent *item)
{
    ItemState s;
    s.listed = c->itemList().contains(item);
    s.mapPosition = item->mapPosition();
    s.scenePosition = item->pos();
    s.rect = item->contentsRect();
    if (auto *path = dynamic_cast<GraphicsPathItem *>(item))
        s.colour = path->pen.color();
    if (auto *text = dynamic_cast<TextContent *>(item)) {
        s.colour = text->textColor();
        s.text = text->toPlainText();
    }
    return s;
}

} // namespace

class TestUndo : public QObject
{
    Q_OBJECT

private slots:
    void eachActionIsOneStep_data();
    void eachActionIsOneStep();
    void twentySixthCommandDropsTheOldest();
    void rollBackMatchesTheExactId();
    void readdGivesFirstFreeId();
    void stepsActOnTheirOwnDrawingAfterIdReuse_data();
    void stepsActOnTheirOwnDrawingAfterIdReuse();
    void withdrawnTextLeavesAnEarlierTextOfItsIdDeleted();
    void removedItemIsFreedWithItsLastCommand();
    void canUndoAndCleanSignals();
};

void TestUndo::eachActionIsOneStep_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("create") << "create";
    QTest::newRow("move") << "move";
    QTest::newRow("resize") << "resize";
    QTest::newRow("delete") << "delete";
    QTest::newRow("colour") << "colour";
    QTest::newRow("text edit") << "text";
}

void TestUndo::eachActionIsOneStep()
{
    QFETCH(QString, action);
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    AbstractContent *item = nullptr;
    if (action == QLatin1String("text")) {
        c->setPaintMode(PaintItem::Text);
        item = c->createText(QPointF(300, 200));
        item->confirmed = true;
    } else {
        item = addLine(c, QPointF(100, 100), QPointF(300, 200));
    }
    QUndoStack *stack = c->undoRedoManager()->undoStack();
    const int before = stack->count();
    ItemState old = stateOf(c, item);
    if (action == QLatin1String("create")) {
        // The creation itself is the step: compare with "not listed".
        old.listed = false;
        QCOMPARE(before, 1);
    } else if (action == QLatin1String("move")) {
        item->setPos(item->pos() + QPointF(40, 30));
        c->slotItemMoved(item->name);
    } else if (action == QLatin1String("resize")) {
        const QRectF start = item->contentsRect();
        item->resizeContents(QRectF(-100, -60, 200, 120));
        item->notifyTransformed(PaintItem::Scale, 0, start);
    } else if (action == QLatin1String("delete")) {
        item->setSelected(true);
        c->deleteSelectedItem();
        QVERIFY(!c->itemList().contains(item));
        QVERIFY(!item->scene());
    } else if (action == QLatin1String("colour")) {
        item->setSelected(true);
        c->setColour(Qt::green, 1);
        QCOMPARE(static_cast<GraphicsPathItem *>(item)->pen.color(), QColor(Qt::green));
    } else if (action == QLatin1String("text")) {
        item->setSelected(true);
        QString oldText;
        c->commitText(QStringLiteral("Alpen"), oldText);
        QCOMPARE(static_cast<TextContent *>(item)->toPlainText(), QStringLiteral("Alpen"));
    }
    if (action != QLatin1String("create"))
        QCOMPARE(stack->count(), before + 1);
    const ItemState after = stateOf(c, item);
    c->undo();
    QCOMPARE(stateOf(c, item), old);
    c->redo();
    QCOMPARE(stateOf(c, item), after);
}

void TestUndo::twentySixthCommandDropsTheOldest()
{
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    GraphicsPathItem *first = addLine(c, QPointF(10, 10), QPointF(60, 60));
    first->setSelected(true);
    for (int i = 0; i < 25; ++i)
        c->setColour(i % 2 ? Qt::red : Qt::blue, 1);
    QUndoStack *stack = c->undoRedoManager()->undoStack();
    QCOMPARE(stack->count(), 25);
    // The add command went: undo stops at the oldest colour change and the path stays.
    QVERIFY(!stack->text(0).startsWith(QStringLiteral("Hinzuf")));
    for (int i = 0; i < 30; ++i)
        c->undo();
    QCOMPARE(stack->index(), 0);
    QVERIFY(c->itemList().contains(first));
}

void TestUndo::rollBackMatchesTheExactId()
{
    // "Text" must not withdraw the newer "Text1": a prefix is not the id.
    {
        DrawingScene d;
        PaintItemManager *c = d.controller.get();
        c->setPaintMode(PaintItem::Text);
        TextContent *text = c->createText(QPointF(100, 100));
        TextContent *text1 = c->createText(QPointF(300, 300));
        QCOMPARE(text->name, QStringLiteral("Text"));
        QCOMPARE(text1->name, QStringLiteral("Text1"));
        c->removeItem(text);
        QVERIFY(!c->itemList().contains(text));
        QVERIFY(c->itemList().contains(text1));
        QVERIFY(text1->scene());
    }
    // An unconfirmed text whose commands are the newest is withdrawn without a remove command.
    {
        DrawingScene d;
        PaintItemManager *c = d.controller.get();
        c->setPaintMode(PaintItem::Text);
        TextContent *text = c->createText(QPointF(100, 100));
        text->setSelected(true);
        QString old;
        c->commitText(QStringLiteral("Berlin"), old);
        text->setSelected(false);
        TextContent *text1 = c->createText(QPointF(300, 300));
        QUndoStack *stack = c->undoRedoManager()->undoStack();
        QCOMPARE(stack->count(), 3);
        QSignalSpy clean(c->undoRedoManager(), &UndoRedoManager::signalCleanChanged);
        c->removeItem(text1);
        QVERIFY(!c->itemList().contains(text1));
        QCOMPARE(text->toPlainText(), QStringLiteral("Berlin"));
        QCOMPARE(stack->index(), 2);
        QCOMPARE(clean.count(), 1);
        for (int i = 0; i < stack->count(); ++i)
            QVERIFY(!stack->text(i).startsWith(QStringLiteral("Lösche")));
    }
    // The oldest command names the id: back to index 0 without a clean signal.
    {
        DrawingScene d;
        PaintItemManager *c = d.controller.get();
        c->setPaintMode(PaintItem::Text);
        TextContent *only = c->createText(QPointF(50, 50));
        QSignalSpy clean(c->undoRedoManager(), &UndoRedoManager::signalCleanChanged);
        c->removeItem(only);
        QCOMPARE(c->undoRedoManager()->undoStack()->index(), 0);
        QVERIFY(c->itemList().isEmpty());
        QCOMPARE(clean.count(), 0);
    }
}

void TestUndo::readdGivesFirstFreeId()
{
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    GraphicsPathItem *a = addLine(c, QPointF(0, 0), QPointF(10, 10));
    GraphicsPathItem *b = addLine(c, QPointF(20, 20), QPointF(30, 30));
    addLine(c, QPointF(40, 40), QPointF(50, 50));
    QCOMPARE(a->name, QStringLiteral("Path"));
    QCOMPARE(b->name, QStringLiteral("Path1"));
    // The counter hands out single-precision values.
    QCOMPARE(a->zValue(), 501.0);
    QCOMPARE(float(b->zValue()), 501.1f);
    b->setSelected(true);
    c->deleteSelectedItem();
    QCOMPARE(addLine(c, QPointF(0, 50), QPointF(50, 0))->name, QStringLiteral("Path1"));
    // Undo removes the new line, undo again brings "Path1" back under its first free id.
    c->undo();
    c->undo();
    QCOMPARE(b->name, QStringLiteral("Path1"));
    QUndoStack *stack = c->undoRedoManager()->undoStack();
    QCOMPARE(stack->text(0), QStringLiteral("Hinzufügen Path"));
}

void TestUndo::stepsActOnTheirOwnDrawingAfterIdReuse_data()
{
    QTest::addColumn<bool>("redoColour");
    QTest::addColumn<QColor>("firstColour");
    QTest::addColumn<QColor>("secondColour");
    QTest::newRow("undo the colour") << false << QColor(Qt::black) << QColor(Qt::black);
    QTest::newRow("redo the colour") << true << QColor(Qt::black) << QColor(255, 24, 20);
}

// Two squares drawn on the view, the second one recoloured, both double-clicked and deleted
// with the Delete key, then all taken back with undo. Undoing the second delete lists the
// second square as "Path" and the first one then as "Path1": the colour step, recorded for
// "Path1", must still reach the second square.
void TestUndo::stepsActOnTheirOwnDrawingAfterIdReuse()
{
    QFETCH(bool, redoColour);
    QFETCH(QColor, firstColour);
    QFETCH(QColor, secondColour);
    DrawingScene d;
    QGraphicsView *view = d.shownView();
    QVERIFY(view);
    PaintItemManager *c = d.controller.get();
    c->setDrawingColour(Qt::black);
    c->setPaintMode(PaintItem::RectFill);
    clickView(view, QPointF(200, 200));
    clickView(view, QPointF(500, 300));
    QTRY_COMPARE(c->itemList().size(), 2);
    auto *first = static_cast<GraphicsPathItem *>(c->itemList().at(0));
    auto *second = static_cast<GraphicsPathItem *>(c->itemList().at(1));
    QCOMPARE(second->name, QStringLiteral("Path1"));
    c->setPaintMode(PaintItem::Pointer);
    auto select = [&](GraphicsPathItem *item, const QPointF &at) {
        doubleClickView(view, at);
        return QTest::qWaitFor([&] { return item->isSelected(); });
    };
    QVERIFY(select(second, QPointF(500, 300)));
    c->setColour(QColor(255, 24, 20), PaintItem::RectFill);
    QCOMPARE(second->pen.color(), QColor(255, 24, 20));
    QVERIFY(select(first, QPointF(200, 200)));
    keyView(view, Qt::Key_Delete);
    QVERIFY(!c->itemList().contains(first));
    QVERIFY(select(second, QPointF(500, 300)));
    keyView(view, Qt::Key_Delete);
    QVERIFY(c->itemList().isEmpty());
    for (int i = 0; i < 3; ++i)
        c->undo();
    QVERIFY(c->itemList().contains(first) && c->itemList().contains(second));
    if (redoColour)
        c->redo();
    QCOMPARE(first->pen.color(), firstColour);
    QCOMPARE(second->pen.color(), secondColour);
}

// A text deleted after confirming it, then a new text under the same id withdrawn unconfirmed:
// the first text must stay deleted.
void TestUndo::withdrawnTextLeavesAnEarlierTextOfItsIdDeleted()
{
    DrawingScene d;
    QGraphicsView *view = d.shownView();
    QVERIFY(view);
    PaintItemManager *c = d.controller.get();
    c->setPaintMode(PaintItem::Text);
    clickView(view, QPointF(150, 150));
    QTRY_COMPARE(c->itemList().size(), 1);
    auto *lodz = static_cast<TextContent *>(c->itemList().first());
    QVERIFY(lodz->isSelected());
    QString old;
    c->commitText(QStringLiteral("Łódź"), old);
    // A circle between, so that the two texts' steps do not touch on the stack.
    c->setPaintMode(PaintItem::CircleFill);
    clickView(view, QPointF(550, 400));
    QTRY_COMPARE(c->itemList().size(), 2);
    lodz->setSelected(true);
    keyView(view, Qt::Key_Delete);
    QCOMPARE(c->itemList().size(), 1);
    c->setPaintMode(PaintItem::Text);
    clickView(view, QPointF(300, 150));
    QTRY_COMPARE(c->itemList().size(), 2);
    AbstractContent *unconfirmed = c->itemList().last();
    QCOMPARE(unconfirmed->name, lodz->name);
    QVERIFY(unconfirmed->isSelected());
    keyView(view, Qt::Key_Delete);
    QCOMPARE(c->itemList().size(), 1);
    QVERIFY(!c->itemList().contains(lodz));
    QVERIFY(!lodz->scene());
}

void TestUndo::removedItemIsFreedWithItsLastCommand()
{
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    QPointer<GraphicsPathItem> line = addLine(c, QPointF(0, 0), QPointF(100, 100));
    line->setSelected(true);
    c->deleteSelectedItem();
    QVERIFY(line);
    c->clearUndo();
    QVERIFY(!line); // out of the scene and no command left: freed
    QPointer<GraphicsPathItem> shown = addLine(c, QPointF(0, 0), QPointF(100, 100));
    c->clearUndo();
    QVERIFY(shown); // still on the scene: the scene keeps it
}

void TestUndo::canUndoAndCleanSignals()
{
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    QSignalSpy canUndo(c->undoRedoManager(), &UndoRedoManager::signalCanUndoChanged);
    QSignalSpy canRedo(c->undoRedoManager(), &UndoRedoManager::signalCanRedoChanged);
    addLine(c, QPointF(0, 0), QPointF(100, 100));
    QCOMPARE(canUndo.count(), 1);
    QCOMPARE(canUndo.last().at(0).toBool(), true);
    c->undo();
    QCOMPARE(canRedo.last().at(0).toBool(), true);
    QVERIFY(c->itemList().isEmpty());
}

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
