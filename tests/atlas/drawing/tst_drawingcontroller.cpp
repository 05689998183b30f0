// The drawing controller with its tools on a map scene: distance labels, point-by-point
// strokes, shapes, event routing, stacking, pinch and deleting all.
#include "DrawingTestTools.h"

#include "annotation/GraphicsPathItem.h"
#include "annotation/GraphicsSimpleTextItem.h"
#include "annotation/PaintArea.h"
#include "annotation/TextContent.h"
#include "drawing/UndoRedoManager.h"

#include <QElapsedTimer>
#include <QPinchGesture>
#include <QPointer>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

using namespace drawingtest;

namespace {

QList<GraphicsSimpleTextItem *> labelsOf(GraphicsPathItem *path)
{
    QList<GraphicsSimpleTextItem *> list;
    for (QGraphicsItem *child : path->pathChildren())
        list.append(dynamic_cast<GraphicsSimpleTextItem *>(child));
    return list;
}

// Distance mode with one decimal where 100 scene units along x are 1 km.
void measureInKilometres(DrawingScene &d)
{
    const QPointF a = d.scene->sceneToMap(QPointF(100, 300));
    const QPointF b = d.scene->sceneToMap(QPointF(200, 300));
    d.controller->setMeasureMode(float(1000.0 / (b.x() - a.x())), true);
}

// Every drawing has grown in from its small start (an animation that a busy machine slows
// down): a press aimed at a drawing's edge lands on it as the user sees it.
bool grownIn(const PaintItemManager *controller)
{
    for (const AbstractContent *item : controller->itemList())
        if (item->scale() != 1.0)
            return false;
    return true;
}

} // namespace

class TestDrawingController : public QObject
{
    Q_OBJECT

private slots:
    void distanceLabels_data();
    void distanceLabels();
    void distanceTotalAfterUndo();
    void undoneDistanceLineLeavesNoTotalBehind();
    void polylineRecordsOneCommandPerPoint();
    void polygonClosesNearItsFirstPoint();
    void clickWithoutDraggingMakesNothing_data();
    void clickWithoutDraggingMakesNothing();
    void freehandStrokeRepaintsAtMostEvery34ms();
    void shapeWithoutPositionGoesToViewCentre();
    void negativeModeIsIgnored();
    void shiftOrRightPressStartsNoStroke();
    void doubleClickWithShiftSelects();
    void textPressOnSelectedItemMakesNoText();
    void raiseAboveAllLeavesZ();
    void shiftDownLowersBelowTheNextOne_data();
    void shiftDownLowersBelowTheNextOne();
    void shiftUpRaisesAboveADrawingOfEqualHeight();
    void pinchOnLockedLabelIsNotHandled();
    void deleteAllAsksAndUndoesItemByItem();
    void drawingAfterDeletingManyStacksAsTheFirst();
};

void TestDrawingController::distanceLabels_data()
{
    QTest::addColumn<bool>("oneDecimal");
    QTest::addColumn<QList<double>>("segmentKm");
    QTest::addColumn<QStringList>("texts"); // segment labels, then the total
    QTest::newRow("one decimal") << true << QList<double> {1.5, 2.0}
                                 << QStringList {"1.5 km", "2.0 km", "3.5 km"};
    // The rounded segment texts would add up to "2 km"; the exact sum is 2.8 km.
    QTest::newRow("no decimals, exact sum")
        << false << QList<double> {1.4, 1.4} << QStringList {"1 km", "1 km", "3 km"};
    QTest::newRow("three segments") << true << QList<double> {0.3, 0.7, 1.04}
                                    << QStringList {"0.3 km", "0.7 km", "1.0 km", "2.0 km"};
}

void TestDrawingController::distanceLabels()
{
    QFETCH(bool, oneDecimal);
    QFETCH(QList<double>, segmentKm);
    QFETCH(QStringList, texts);
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    // 100 scene units along x; metres per map unit chosen so that the first segment has
    // its kilometres, the others scaled by their length.
    const QPointF a = d.scene->sceneToMap(QPointF(100, 300));
    const QPointF b = d.scene->sceneToMap(QPointF(200, 300));
    const double mapUnitsPer100 = b.x() - a.x();
    const float metres = float(segmentKm.first() * 1000.0 / mapUnitsPer100);
    c->setMeasureMode(metres, oneDecimal);
    double x = 100;
    QList<QPointF> points {QPointF(x, 300)};
    for (double km : segmentKm) {
        x += 100 * km / segmentKm.first();
        points.append(QPointF(x, 300));
    }
    for (const QPointF &p : points)
        click(c, p);
    GraphicsPathItem *path = c->currentPathItem();
    QVERIFY(path);
    const QList<GraphicsSimpleTextItem *> labels = labelsOf(path);
    QCOMPARE(labels.size(), texts.size());
    for (int i = 0; i < texts.size(); ++i)
        QCOMPARE(labels.at(i)->text(), texts.at(i));
    QVERIFY(labels.last()->highlighted);
    QCOMPARE(labels.last()->zValue(), labels.at(labels.size() - 2)->zValue() + 1);
    // The total stands under the newest segment label.
    QCOMPARE(labels.last()->pos(), labels.at(labels.size() - 2)->pos());
    QVERIFY(labels.last()->transform().dy() > 0);
    sendMouse(c, QEvent::GraphicsSceneMouseDoubleClick, points.last());
    QCOMPARE(path->pathType(), int(PaintItem::Measure));
    QVERIFY(!(path->flags() & QGraphicsItem::ItemIsMovable));
    QVERIFY(path->finished);
}

// An undone segment leaves the running total at once, and its label goes with the redo
// branch that the next segment drops.
void TestDrawingController::distanceTotalAfterUndo()
{
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    measureInKilometres(d);
    click(c, QPointF(100, 300));
    click(c, QPointF(200, 300));
    click(c, QPointF(400, 300));
    GraphicsPathItem *path = c->currentPathItem();
    QVERIFY(path);
    QCOMPARE(labelsOf(path).last()->text(), QStringLiteral("3.0 km"));
    QPointer<GraphicsSimpleTextItem> undone = labelsOf(path).at(1);

    c->undo();
    QCOMPARE(labelsOf(path).size(), 2);
    QCOMPARE(labelsOf(path).last()->text(), QStringLiteral("1.0 km"));
    QVERIFY(!undone->scene());
    // The total goes back under the segment that is left, not where the undone one was.
    QCOMPARE(labelsOf(path).last()->pos(), labelsOf(path).first()->pos());
    c->redo();
    QCOMPARE(labelsOf(path).last()->pos(), labelsOf(path).at(1)->pos());
    c->undo();
    // The press already shows the new total, before its release rebuilds the line.
    sendMouse(c, QEvent::GraphicsSceneMousePress, QPointF(500, 300));
    QCOMPARE(labelsOf(path).last()->text(), QStringLiteral("4.0 km"));
    sendMouse(c, QEvent::GraphicsSceneMouseRelease, QPointF(500, 300));
    QStringList texts;
    for (GraphicsSimpleTextItem *label : labelsOf(path))
        texts << label->text();
    QCOMPARE(texts, (QStringList {"1.0 km", "3.0 km", "4.0 km"}));
    QVERIFY(undone.isNull());
}

// Undoing the first segment takes the whole line away; the next line counts from zero.
void TestDrawingController::undoneDistanceLineLeavesNoTotalBehind()
{
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    measureInKilometres(d);
    click(c, QPointF(100, 300));
    click(c, QPointF(300, 300));
    QCOMPARE(c->itemList().size(), 1);
    c->undo();
    QVERIFY(c->itemList().isEmpty());
    QVERIFY(!c->currentPathItem());
    click(c, QPointF(100, 500));
    click(c, QPointF(200, 500));
    GraphicsPathItem *path = c->currentPathItem();
    QVERIFY(path);
    QStringList texts;
    for (GraphicsSimpleTextItem *label : labelsOf(path))
        texts << label->text();
    QCOMPARE(texts, (QStringList {"1.0 km", "1.0 km"}));
}

void TestDrawingController::polylineRecordsOneCommandPerPoint()
{
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    c->setPaintMode(PaintItem::PolyLine);
    click(c, QPointF(100, 100));
    QVERIFY(c->itemList().isEmpty());
    click(c, QPointF(200, 150));
    QCOMPARE(c->itemList().size(), 1);
    QUndoStack *stack = c->undoRedoManager()->undoStack();
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->text(0), QStringLiteral("Hinzufügen Path"));
    click(c, QPointF(300, 100));
    QCOMPARE(stack->count(), 2);
    QCOMPARE(stack->text(1), QStringLiteral("Polyline hat sich geändert: Path"));
    // Every release gives the stroke another six seconds.
    QVERIFY(c->strokeTimer()->isActive());
    auto *path = static_cast<GraphicsPathItem *>(c->itemList().first());
    QCOMPARE(path->vertices().size(), 3);
    // Undo during the polyline goes back to the two-point line and the stroke goes on.
    c->undo();
    QCOMPARE(path->vertices().size(), 2);
    QCOMPARE(c->strokePoints().size(), 2);
    QVERIFY(c->strokeTimer()->isActive());
    QCOMPARE(c->strokeTimer()->interval(), 6000);
}

void TestDrawingController::polygonClosesNearItsFirstPoint()
{
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    c->setDrawingColour(Qt::blue);
    c->setPaintMode(PaintItem::PolygonFill);
    click(c, QPointF(100, 100));
    click(c, QPointF(300, 100));
    click(c, QPointF(200, 250));
    QVERIFY(c->currentPathItem());
    // Within the square root of 50 of the first point: closed and finished.
    sendMouse(c, QEvent::GraphicsSceneMousePress, QPointF(104, 104));
    QVERIFY(!c->currentPathItem());
    auto *path = static_cast<GraphicsPathItem *>(c->itemList().first());
    QVERIFY(path->finished);
    QVERIFY(path->closed);
    QCOMPARE(path->brush.color().alpha(), 128);
}

void TestDrawingController::clickWithoutDraggingMakesNothing_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("free-hand") << int(PaintItem::Freehand);
    QTest::newRow("straight line") << int(PaintItem::Line);
}

// A click makes no drawing; the same press dragged makes one.
void TestDrawingController::clickWithoutDraggingMakesNothing()
{
    QFETCH(int, mode);
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    c->setPaintMode(mode);
    click(c, QPointF(100, 100));
    QVERIFY(c->itemList().isEmpty());
    QVERIFY(c->paintAreaItem()->path().isEmpty());
    sendMouse(c, QEvent::GraphicsSceneMousePress, QPointF(100, 100));
    for (int i = 1; i <= 10; ++i)
        sendMouse(c, QEvent::GraphicsSceneMouseMove, QPointF(100 + 10 * i, 100 + 5 * i));
    sendMouse(c, QEvent::GraphicsSceneMouseRelease, QPointF(200, 150));
    QCOMPARE(c->itemList().size(), 1);
    QVERIFY(c->paintAreaItem()->path().isEmpty());
}

// Mouse moves through the view, each followed by the event loop as a real drag is: the
// stroke surface may repaint the view only once per 34 ms, not once per point.
void TestDrawingController::freehandStrokeRepaintsAtMostEvery34ms()
{
    DrawingScene d;
    QGraphicsView *view = d.shownView();
    QVERIFY(view);
    PaintItemManager *c = d.controller.get();
    c->setPaintMode(PaintItem::Freehand);
    QWidget *viewport = view->viewport();
    auto send = [viewport](QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons) {
        QMouseEvent e(type, pos, viewport->mapToGlobal(pos),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &e);
    };
    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    } counter;
    send(QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
    QCoreApplication::processEvents();
    viewport->installEventFilter(&counter);
    const int moves = 60;
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; i <= moves; ++i) {
        send(QEvent::MouseMove, QPoint(100 + 4 * i, 100 + 2 * i), Qt::LeftButton);
        for (int k = 0; k < 3; ++k)
            QCoreApplication::processEvents();
    }
    const qint64 elapsed = clock.elapsed();
    viewport->removeEventFilter(&counter);
    send(QEvent::MouseButtonRelease, QPoint(100 + 4 * moves, 100 + 2 * moves), Qt::NoButton);
    QCOMPARE(c->itemList().size(), 1);
    const qint64 allowed = elapsed / 34 + 2;
    if (allowed >= moves / 2)
        QSKIP("the moves came too slowly to tell a throttled surface from one that is not");
    QVERIFY2(counter.paints <= allowed,
        qPrintable(QStringLiteral("%1 repaints for %2 moves in %3 ms")
                       .arg(counter.paints)
                       .arg(moves)
                       .arg(elapsed)));
    // Still drawn: the collected stroke showed up at least once while it grew.
    QVERIFY(counter.paints >= 1 || elapsed < 34);
}

void TestDrawingController::shapeWithoutPositionGoesToViewCentre()
{
    DrawingScene d;
    QGraphicsView *view = d.shownView();
    QVERIFY(view);
    PaintItemManager *c = d.controller.get();
    c->setPaintMode(PaintItem::TriangleFill);
    c->createItem(PaintItem::TriangleFill, QPointF(0, 0));
    QCOMPARE(c->itemList().size(), 1);
    const QSize vp = view->viewport()->size();
    const QPointF centre = view->mapToScene(QPoint((vp.width() - 1) / 2, (vp.height() - 1) / 2));
    const QPointF p = c->itemList().first()->pos();
    QVERIFY2(std::abs(p.x() - centre.x()) <= 2.001 && std::abs(p.y() - centre.y()) <= 2.001,
        qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
}

void TestDrawingController::negativeModeIsIgnored()
{
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    c->setPaintMode(PaintItem::Line);
    QSignalSpy spy(c, &PaintItem::signalChangePaintMode);
    c->setPaintMode(-1);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(c->paintMode(), int(PaintItem::Line));
}

void TestDrawingController::shiftOrRightPressStartsNoStroke()
{
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    c->setPaintMode(PaintItem::PolyLine);
    sendMouse(
        c, QEvent::GraphicsSceneMousePress, QPointF(10, 10), Qt::LeftButton, Qt::ShiftModifier);
    sendMouse(c, QEvent::GraphicsSceneMousePress, QPointF(20, 20), Qt::RightButton);
    QVERIFY(c->strokePoints().isEmpty());
}

void TestDrawingController::doubleClickWithShiftSelects()
{
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    c->setPaintMode(PaintItem::Line);
    sendMouse(c, QEvent::GraphicsSceneMousePress, QPointF(100, 100));
    sendMouse(c, QEvent::GraphicsSceneMouseMove, QPointF(300, 100));
    sendMouse(c, QEvent::GraphicsSceneMouseRelease, QPointF(300, 100));
    QCOMPARE(c->itemList().size(), 1);
    AbstractContent *line = c->itemList().first();
    sendMouse(c, QEvent::GraphicsSceneMouseDoubleClick, QPointF(200, 100));
    QVERIFY(!line->isSelected());
    sendMouse(c, QEvent::GraphicsSceneMouseDoubleClick, QPointF(200, 100), Qt::LeftButton,
        Qt::ShiftModifier);
    QVERIFY(line->isSelected());
}

void TestDrawingController::textPressOnSelectedItemMakesNoText()
{
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    c->setPaintMode(PaintItem::Text);
    TextContent *text = c->createText(QPointF(200, 200));
    text->setSelected(false);
    sendMouse(c, QEvent::GraphicsSceneMousePress, QPointF(200, 200));
    text->setSelected(true); // the item took the press within 500 ms
    QTest::qWait(600);
    QCOMPARE(c->itemList().size(), 1);
    text->setSelected(false);
    sendMouse(c, QEvent::GraphicsSceneMousePress, QPointF(200, 200));
    QTest::qWait(600);
    QCOMPARE(c->itemList().size(), 2);
}

void TestDrawingController::raiseAboveAllLeavesZ()
{
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    c->setPaintMode(PaintItem::RectFill);
    c->createItem(PaintItem::RectFill, QPointF(200, 200));
    c->createItem(PaintItem::RectFill, QPointF(220, 220));
    QTest::qWait(600); // the shapes grow in
    AbstractContent *low = c->itemList().at(0);
    AbstractContent *high = c->itemList().at(1);
    high->setSelected(true);
    const double z = high->zValue();
    c->keyArrange(true);
    QCOMPARE(high->zValue(), z);
    c->keyArrange(false);
    QVERIFY2(qFuzzyCompare(high->zValue(), low->zValue() - 0.1),
        qPrintable(QStringLiteral("%1 %2")
                       .arg(high->zValue(), 0, 'g', 12)
                       .arg(low->zValue(), 0, 'g', 12)));
    high->setSelected(false);
    low->setSelected(true);
    c->keyArrange(true);
    QVERIFY(low->zValue() > high->zValue());
}

void TestDrawingController::shiftDownLowersBelowTheNextOne_data()
{
    QTest::addColumn<int>("raisedFirst"); // drawing raised to the top before, -1 for none
    QTest::addColumn<QList<int>>("expected"); // drawings under the common point, topmost first
    QTest::newRow("newest of three") << -1 << QList<int> {1, 2, 0};
    // The scene's own order (oldest first) no longer follows the stacking then.
    QTest::newRow("oldest raised to the top") << 0 << QList<int> {2, 0, 1};
}

// Three squares drawn on the view so that they share one point; the topmost is clicked and
// lowered with Shift+Down: it must land below the next lower square only.
void TestDrawingController::shiftDownLowersBelowTheNextOne()
{
    QFETCH(int, raisedFirst);
    QFETCH(QList<int>, expected);
    DrawingScene d;
    QGraphicsView *view = d.shownView();
    QVERIFY(view);
    PaintItemManager *c = d.controller.get();
    c->setPaintMode(PaintItem::RectFill);
    // Each square is centred on its click; every click lies off the squares drawn before.
    clickView(view, QPointF(250, 250));
    QTRY_COMPARE(c->itemList().size(), 1);
    const double half = c->itemList().first()->contentsRect().width() / 2;
    const QPointF centres[] = {QPointF(250, 250), QPointF(250 + 1.4 * half, 250),
        QPointF(250 + 0.7 * half, 250 + 1.4 * half)};
    clickView(view, centres[1]);
    QTRY_COMPARE(c->itemList().size(), 2);
    clickView(view, centres[2]);
    QTRY_COMPARE(c->itemList().size(), 3);
    const QList<AbstractContent *> squares = c->itemList();
    const QPointF common(250 + 0.7 * half, 250 + 0.5 * half);
    auto stacking = [&] {
        QList<int> order;
        for (QGraphicsItem *item :
            d.scene->items(common, Qt::IntersectsItemShape, Qt::DescendingOrder, view->transform()))
            if (int i = squares.indexOf(dynamic_cast<AbstractContent *>(item)); i >= 0)
                order.append(i);
        return order;
    };
    QTRY_VERIFY(grownIn(c)); // the presses below aim at corners
    QCOMPARE(stacking(), (QList<int> {2, 1, 0}));
    c->setPaintMode(PaintItem::Pointer);
    if (raisedFirst >= 0) {
        // A corner of its own, where no other square lies.
        AbstractContent *raised = squares.at(raisedFirst);
        doubleClickView(view, raised->mapToScene(raised->contentsRect().topLeft() + QPointF(8, 8)));
        QTRY_VERIFY(squares.at(raisedFirst)->isSelected());
        keyView(view, Qt::Key_Up, Qt::ShiftModifier);
        keyView(view, Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(stacking().first(), raisedFirst);
        clickView(view, QPointF(700, 550)); // a short click on the bare map deselects
        QTRY_VERIFY(d.scene->selectedItems().isEmpty());
    }
    // The double click selects the square the user sees on top there.
    doubleClickView(view, common);
    const int top = stacking().first();
    QTRY_COMPARE(d.scene->selectedItems(), QList<QGraphicsItem *> {squares.at(top)});
    keyView(view, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(stacking(), expected);
}

// A delete lowers the counter, so a later drawing can share the z value of one it overlaps.
void TestDrawingController::shiftUpRaisesAboveADrawingOfEqualHeight()
{
    DrawingScene d;
    QGraphicsView *view = d.shownView();
    QVERIFY(view);
    PaintItemManager *c = d.controller.get();
    c->setPaintMode(PaintItem::RectFill);
    clickView(view, QPointF(100, 100));
    QTRY_COMPARE(c->itemList().size(), 1);
    AbstractContent *gone = c->itemList().first();
    const double half = gone->contentsRect().width() / 2;
    clickView(view, QPointF(400, 300));
    QTRY_COMPARE(c->itemList().size(), 2);
    AbstractContent *lower = c->itemList().last();
    QTRY_VERIFY(grownIn(c)); // the new drawing's click lands on the edge of the lower one
    c->setPaintMode(PaintItem::Pointer);
    doubleClickView(view, QPointF(100, 100));
    QTRY_VERIFY(gone->isSelected());
    keyView(view, Qt::Key_Delete);
    QTRY_COMPARE(c->itemList().size(), 1);
    c->setPaintMode(PaintItem::RectFill);
    clickView(view, QPointF(400 + half, 300));
    QTRY_COMPARE(c->itemList().size(), 2);
    AbstractContent *upper = c->itemList().last();
    QCOMPARE(upper->zValue(), lower->zValue());
    const QPointF common(400 + half / 2, 300);
    auto top = [&] {
        for (QGraphicsItem *item :
            d.scene->items(common, Qt::IntersectsItemShape, Qt::DescendingOrder, view->transform()))
            if (item == lower || item == upper)
                return item;
        return static_cast<QGraphicsItem *>(nullptr);
    };
    QTRY_VERIFY(grownIn(c)); // the double click aims near the lower one's edge
    QCOMPARE(top(), upper);
    c->setPaintMode(PaintItem::Pointer);
    clickView(view, QPointF(700, 550));
    QTRY_VERIFY(d.scene->selectedItems().isEmpty());
    doubleClickView(view, QPointF(400 - half + 8, 300));
    QTRY_VERIFY(lower->isSelected());
    keyView(view, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(top(), lower);
}

void TestDrawingController::pinchOnLockedLabelIsNotHandled()
{
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    QPinchGesture gesture;
    QVERIFY(!c->pinch(&gesture)); // nothing selected: the map zooms
    c->setStampPixmap(QPixmap(20, 20), 0, 0);
    c->setPaintMode(PaintItem::Stamp);
    c->createItem(PaintItem::Stamp, QPointF(400, 300));
    AbstractContent *label = c->itemList().last();
    label->setSelected(true);
    QVERIFY(label->useMapPosition());
    QVERIFY(!c->pinch(&gesture));
    label->setUseMapPosition(false);
    QVERIFY(c->pinch(&gesture));
}

void TestDrawingController::deleteAllAsksAndUndoesItemByItem()
{
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    c->setPaintMode(PaintItem::RectFill);
    c->createItem(PaintItem::RectFill, QPointF(100, 100));
    c->createItem(PaintItem::CircleFill, QPointF(300, 300));
    {
        BoxAnswer no(QMessageBox::No);
        c->deleteAll(true);
        QCOMPARE(no.count, 1);
        QCOMPARE(
            no.text, QStringLiteral("Alle Zeichnungen, Texte, Signaturen und Notizen löschen?"));
    }
    QCOMPARE(c->itemList().size(), 2);
    {
        BoxAnswer yes(QMessageBox::Yes);
        c->deleteAll(true);
    }
    QVERIFY(c->itemList().isEmpty());
    c->undo();
    QCOMPARE(c->itemList().size(), 1);
    c->undo();
    QCOMPARE(c->itemList().size(), 2);
}

// Deleting all of more than ten drawings must not leave the next drawing below the map's
// drawing floor of 500.
void TestDrawingController::drawingAfterDeletingManyStacksAsTheFirst()
{
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    c->setPaintMode(PaintItem::CircleFill);
    for (int i = 0; i < 12; ++i)
        click(c, QPointF(30 + 60 * (i % 6), 60 + 200 * (i / 6)));
    QCOMPARE(c->itemList().size(), 12);
    {
        BoxAnswer yes(QMessageBox::Yes);
        c->deleteAll(true);
    }
    QVERIFY(c->itemList().isEmpty());
    click(c, QPointF(400, 300));
    QCOMPARE(c->itemList().size(), 1);
    QCOMPARE(c->itemList().first()->zValue(), 501.0);
}

QTEST_MAIN(TestDrawingController)
#include "tst_drawingcontroller.moc"
