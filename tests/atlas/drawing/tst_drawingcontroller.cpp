// The drawing controller with its tools on a map scene: distance labels, point-by-point
// strokes, shapes, event routing, stacking, pinch, deleting all, snapshots, legend pictures,
// the short-click deselection of the drawing scene and items following the zoom.
#include "DrawingTestTools.h"

#include "annotation/BildItem2.h"
#include "annotation/ClickItems.h"
#include "annotation/CornerItem.h"
#include "annotation/GraphicsPathItem.h"
#include "annotation/GraphicsSimpleTextItem.h"
#include "annotation/LabelItem.h"
#include "annotation/PaintArea.h"
#include "annotation/SnapShotItems.h"
#include "annotation/TextContent.h"
#include "drawing/UndoRedoManager.h"
#include "mapview/MapViewTypes.h"

#include <QClipboard>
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

QImage filledImage(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    return image;
}

// A mouse event on the view's viewport, as the window system delivers it.
void sendViewMouse(QGraphicsView *view, QEvent::Type type, const QPoint &at,
    Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *vp = view->viewport();
    QMouseEvent e(type, at, vp->mapToGlobal(at),
        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, modifiers);
    QApplication::sendEvent(vp, &e);
}

// A filled square drawn with its tool on a shown view, the pointer tool chosen again; null
// when the view did not come up.
AbstractContent *drawSquareInView(DrawingScene &d, const QPointF &at)
{
    QGraphicsView *view = d.showView();
    view->show();
    if (!QTest::qWaitForWindowExposed(view))
        return nullptr;
    PaintItemManager *c = d.controller.get();
    c->setPaintMode(PaintItem::RectFill);
    c->createItem(PaintItem::RectFill, at);
    c->setPaintMode(PaintItem::Pointer);
    return c->itemList().first();
}

} // namespace

class TestDrawingController : public QObject
{
    Q_OBJECT

private slots:
    void distanceLabels_data();
    void distanceLabels();
    void distanceTotalAfterUndo();
    void polylineRecordsOneCommandPerPoint();
    void polygonClosesNearItsFirstPoint();
    void freehandClickMakesNothing();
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
    void fifthSnapshotIsRefused();
    void copiedSnapshotHasCaption();
    void pressedSnapshotGoesOnTop();
    void snapshotsKeptOrDroppedOnNewMap();
    void legendPictures();
    void legendPictureFitsAndItsButtonsWork();
    void shortClickDeselectsPath_data();
    void shortClickDeselectsPath();
    void itemsFollowTheZoom_data();
    void itemsFollowTheZoom();
    void draggedItemKeepsItsPlaceOverZoom_data();
    void draggedItemKeepsItsPlaceOverZoom();
    void cornerDragIsUndoneWhole_data();
    void cornerDragIsUndoneWhole();
    void itemsDraggedTogetherKeepTheirPlaceOverZoom();
    void handleDoubleClickSizeIsKept();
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
    const QPointF a = d.scene->sceneToMap(QPointF(100, 300));
    const QPointF b = d.scene->sceneToMap(QPointF(200, 300));
    c->setMeasureMode(float(1000.0 / (b.x() - a.x())), true); // 100 scene units = 1 km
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

void TestDrawingController::freehandClickMakesNothing()
{
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    c->setPaintMode(PaintItem::Freehand);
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
    QTRY_COMPARE(stacking(), (QList<int> {2, 1, 0})); // once the squares have grown in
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
    QTRY_COMPARE(top(), upper);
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

void TestDrawingController::fifthSnapshotIsRefused()
{
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    for (int i = 0; i < 4; ++i)
        c->addSnapshot(QPointF(50 + 10 * i, 80), filledImage(120, 80));
    QCOMPARE(c->snapshotList().size(), 4);
    {
        BoxAnswer ok(QMessageBox::Ok);
        c->addSnapshot(QPointF(10, 10), filledImage(120, 80));
        QCOMPARE(
            ok.text, QStringLiteral("Die maximale Anzahl von Kartenausschnitten ist erreicht."));
    }
    QCOMPARE(c->snapshotList().size(), 4);
    // The close button of one makes room for a new one.
    SnapShotItem *first = c->snapshotList().first();
    emit first->closeButtonItem()->signalClicked(0);
    QCOMPARE(c->snapshotList().size(), 3);
    c->addSnapshot(QPointF(10, 10), filledImage(120, 80));
    QCOMPARE(c->snapshotList().size(), 4);
    // The picture lies where the frame was: border and title bar above it.
    SnapShotItem *last = c->snapshotList().last();
    QCOMPARE(last->pos(),
        QPointF(10 - SnapShotItem::borderWidth(),
            10 - SnapShotItem::borderWidth() - SnapShotItem::titleBarHeight()));
    QCOMPARE(last->zValue(), 840.0);
    QVERIFY(!last->copyButtonItem()->pixmap.isNull());
    QVERIFY(!last->closeButtonItem()->pixmap.isNull());
}

void TestDrawingController::copiedSnapshotHasCaption()
{
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    c->addSnapshot(QPointF(10, 40), filledImage(300, 100));
    SnapShotItem *snapshot = c->snapshotList().first();
    {
        BoxAnswer ok(QMessageBox::Ok);
        emit snapshot->copyButtonItem()->signalClicked(1);
        QCOMPARE(
            ok.text, QStringLiteral("Der Kartenausschnitt wurde in die Zwischenablage kopiert."));
    }
    const QImage copied = QApplication::clipboard()->image();
    QCOMPARE(copied.width(), 302);
    QVERIFY(copied.height() > 102);
    // A one-pixel black frame, the picture inside, the white caption strip below.
    QCOMPARE(QColor(copied.pixel(0, 0)), QColor(Qt::black));
    QCOMPARE(QColor(copied.pixel(1, 1)), QColor(Qt::darkGreen));
    QCOMPARE(QColor(copied.pixel(300, copied.height() - 2)), QColor(Qt::white));
}

void TestDrawingController::pressedSnapshotGoesOnTop()
{
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    c->addSnapshot(QPointF(10, 40), filledImage(100, 100));
    c->addSnapshot(QPointF(50, 80), filledImage(100, 100));
    SnapShotItem *lower = c->snapshotList().first();
    emit lower->signalItemClicked(2);
    QCOMPARE(lower->zValue(), 841.0);
    QCOMPARE(c->snapshotList().last()->zValue(), 840.0);
}

void TestDrawingController::snapshotsKeptOrDroppedOnNewMap()
{
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    c->addSnapshot(QPointF(10, 40), filledImage(100, 100));
    {
        BoxAnswer yes(QMessageBox::Yes);
        c->askRestoreSnapshots(true);
        QCOMPARE(yes.count, 1);
    }
    QCOMPARE(c->snapshotList().size(), 1);
    {
        BoxAnswer no(QMessageBox::No);
        c->askRestoreSnapshots(true);
    }
    QVERIFY(c->snapshotList().isEmpty());
}

void TestDrawingController::legendPictures()
{
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    QPixmap picture(100, 50);
    picture.fill(Qt::blue);
    c->showPicture(QStringLiteral("A"), picture, QStringLiteral("Alpen"));
    BildItem2 *a = c->pictureFor(QStringLiteral("A"));
    QCOMPARE(a->picture().size(), QSize(120, 70));
    const QImage framed = a->picture().toImage();
    QCOMPARE(QColor(framed.pixel(5, 5)), QColor(Qt::white));
    QCOMPARE(QColor(framed.pixel(60, 35)), QColor(Qt::blue));
    QVERIFY(a->isShown());
    // The same id again while shown changes nothing.
    QPixmap other(40, 40);
    other.fill(Qt::red);
    c->showPicture(QStringLiteral("A"), other, QStringLiteral("Anders"));
    QCOMPARE(a->picture().size(), QSize(120, 70));
    c->showPicture(QStringLiteral("B"), other, QStringLiteral("Berge"));
    BildItem2 *b = c->pictureFor(QStringLiteral("B"));
    QVERIFY(a != b);
    emit a->labelItem()->signalItemClicked(0);
    QCOMPARE(a->labelItem()->zValue(), 861.0);
    QCOMPARE(b->labelItem()->zValue(), 860.0);
    c->clearPictures();
    QCOMPARE(c->pictureFor(QStringLiteral("C")), c->pictureList().first());
}

namespace {

void clickItem(QGraphicsView *view, QGraphicsItem *item)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
        view->mapFromScene(item->sceneBoundingRect().center()));
}

} // namespace

// A picture wider than the scene is shown centred and scaled into it; its buttons, clicked
// on screen, restore the pixel size and close it, after which the same picture opens again.
void TestDrawingController::legendPictureFitsAndItsButtonsWork()
{
    DrawingScene d;
    QGraphicsView *view = d.shownView();
    QVERIFY(view);
    PaintItemManager *c = d.controller.get();
    QPixmap picture(1500, 500);
    picture.fill(Qt::darkBlue);
    c->showPicture(QStringLiteral("A"), picture, QStringLiteral("Gross"));
    BildItem2 *viewer = c->pictureFor(QStringLiteral("A"));
    BildLabelItem *label = viewer->labelItem();
    QVERIFY(viewer->isShown());
    QCOMPARE(label->pos(), d.scene->sceneRect().center());
    const QRectF shown = label->contentsRect();
    QVERIFY2(shown.width() < d.scene->sceneRect().width() - 40,
        qPrintable(QString::number(shown.width())));
    QCOMPARE(shown.center(), QPointF(0, 0));
    QVERIFY(qAbs(shown.width() / shown.height() - 1520.0 / 520.0) < 0.02);
    QCOMPARE(label->controls.size(), 2);
    QGraphicsObject *close = label->controls.at(0);
    QGraphicsObject *natural = label->controls.at(1);
    // Both buttons stand in a row under the picture's left edge.
    QVERIFY(close->pos().y() > shown.bottom());
    QVERIFY(natural->pos().x() > close->pos().x());
    QTRY_COMPARE(close->opacity(), 1.0);

    label->setRotation(20);
    label->resizeContents(QRectF(-50, -40, 100, 80), false);
    clickItem(view, natural);
    QTRY_COMPARE(label->contentsRect().size(), QSizeF(viewer->picture().size()));
    QCOMPARE(label->rotation(), 0.0);

    clickItem(view, close);
    QTRY_VERIFY(!viewer->isShown());
    QVERIFY(!label->isVisible());
    QCOMPARE(viewer->name(), QStringLiteral("..."));
    c->showPicture(QStringLiteral("A"), picture, QStringLiteral("Gross"));
    QVERIFY(viewer->isShown());
    QVERIFY(label->isVisible());
}

void TestDrawingController::shortClickDeselectsPath_data()
{
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<bool>("deselected");
    QTest::newRow("quick click") << 50 << true;
    // Held as when panning the map: the selection stays over the press and the release.
    QTest::newRow("held press") << 450 << false;
}

void TestDrawingController::shortClickDeselectsPath()
{
    QFETCH(int, holdMs);
    QFETCH(bool, deselected);
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    c->setPaintMode(PaintItem::RectFill);
    c->createItem(PaintItem::RectFill, QPointF(100, 100));
    c->setPaintMode(PaintItem::Pointer);
    AbstractContent *item = c->itemList().first();
    item->setSelected(true);
    auto send = [&](QEvent::Type type) {
        QGraphicsSceneMouseEvent e(type);
        e.setScenePos(QPointF(600, 500));
        e.setButton(Qt::LeftButton);
        e.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
        e.setAccepted(false);
        QApplication::sendEvent(d.scene.get(), &e);
    };
    QElapsedTimer held;
    held.start();
    send(QEvent::GraphicsSceneMousePress);
    QVERIFY(item->isSelected());
    QVERIFY(QTest::qWaitFor([&] { return held.elapsed() >= holdMs; }));
    send(QEvent::GraphicsSceneMouseRelease);
    QCOMPARE(!item->isSelected(), deselected);
}

void TestDrawingController::itemsFollowTheZoom_data()
{
    QTest::addColumn<float>("zoom");
    QTest::newRow("zoom 0.5") << 0.5f;
    QTest::newRow("zoom 2") << 2.0f;
}

void TestDrawingController::itemsFollowTheZoom()
{
    QFETCH(float, zoom);
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    c->setPaintMode(PaintItem::RectFill);
    c->createItem(PaintItem::RectFill, QPointF(300, 200));
    AbstractContent *item = c->itemList().first();
    const float z0 = d.scene->zoomLevel();
    const QRectF r0 = item->contentsRect();
    const QPointF map = item->mapPosition();
    d.scene->setZoomLevel(zoom * z0);
    const float z1 = d.scene->zoomLevel();
    QVERIFY(qFuzzyCompare(item->contentsRect().width(), r0.width() * z1 / z0));
    const QPointF expected = d.scene->mapToScene(map);
    QVERIFY(std::abs(item->pos().x() - expected.x()) < 1e-6);
    QVERIFY(std::abs(item->pos().y() - expected.y()) < 1e-6);
    // The map position did not change.
    QCOMPARE(item->mapPosition(), map);
    // Deleted, zoomed back while off the scene, then undone: the returning item takes the
    // size of the zoom it comes back to.
    item->setSelected(true);
    c->deleteSelectedItem();
    QVERIFY(!item->scene());
    d.scene->setZoomLevel(z0);
    c->undo();
    QCOMPARE(item->scene(), d.scene.get());
    QVERIFY2(qFuzzyCompare(item->contentsRect().width(), r0.width()),
        qPrintable(QStringLiteral("%1 %2").arg(item->contentsRect().width()).arg(r0.width())));
}

void TestDrawingController::draggedItemKeepsItsPlaceOverZoom_data()
{
    QTest::addColumn<QPoint>("drag");
    QTest::newRow("3 px") << QPoint(3, 0);
    QTest::newRow("3 px down and 2 px left") << QPoint(-2, 3);
    QTest::newRow("40 px") << QPoint(40, 0);
    QTest::newRow("pressed only") << QPoint(0, 0);
}

// A drag of a selected item with the mouse in a real view, then a zoom in and back: the item
// stays where it was dropped, and only a real change of place is an undo step.
void TestDrawingController::draggedItemKeepsItsPlaceOverZoom()
{
    QFETCH(QPoint, drag);
    DrawingScene d;
    AbstractContent *item = drawSquareInView(d, QPointF(300, 200));
    QVERIFY(item);
    QGraphicsView *view = d.view.get();
    PaintItemManager *c = d.controller.get();
    item->setSelected(true);
    const QPointF before = item->pos();
    const int steps = c->undoRedoManager()->undoStack()->count();

    const QPoint start = view->mapFromScene(before);
    sendViewMouse(view, QEvent::MouseButtonPress, start, Qt::LeftButton);
    sendViewMouse(view, QEvent::MouseMove, start + drag / 2, Qt::LeftButton);
    sendViewMouse(view, QEvent::MouseMove, start + drag, Qt::LeftButton);
    sendViewMouse(view, QEvent::MouseButtonRelease, start + drag, Qt::NoButton);
    const QPointF dropped = item->pos();
    QCOMPARE(dropped, before + QPointF(drag));

    const float z0 = d.scene->zoomLevel();
    d.scene->setZoomLevel(2 * z0);
    d.scene->setZoomLevel(z0);
    QVERIFY2(QLineF(item->pos(), dropped).length() < 0.5,
        qPrintable(QStringLiteral("dropped at %1,%2, after the zoom at %3,%4")
                       .arg(dropped.x())
                       .arg(dropped.y())
                       .arg(item->pos().x())
                       .arg(item->pos().y())));
    const bool moved = !drag.isNull();
    QCOMPARE(c->undoRedoManager()->undoStack()->count(), steps + (moved ? 1 : 0));
    if (moved) {
        c->undoRedoManager()->undoStack()->undo();
        QVERIFY(QLineF(item->pos(), before).length() < 0.5);
    }
}

void TestDrawingController::cornerDragIsUndoneWhole_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("rotates");
    QTest::newRow("plain corner drag") << int(Qt::NoModifier) << false;
    // Control turns the corner handle into one that rotates and scales together.
    QTest::newRow("corner drag with Control") << int(Qt::ControlModifier) << true;
}

// A corner handle dragged with the mouse on a real view, the event loop running between the
// moves; undo then gives back the item's size and its rotation.
void TestDrawingController::cornerDragIsUndoneWhole()
{
    QFETCH(int, modifiers);
    QFETCH(bool, rotates);
    const auto mods = Qt::KeyboardModifiers(modifiers);
    DrawingScene d;
    AbstractContent *item = drawSquareInView(d, QPointF(400, 300));
    QVERIFY(item);
    QGraphicsView *view = d.view.get();
    PaintItemManager *c = d.controller.get();
    // Grown in by its fade-in first, as a user finds it.
    QTRY_COMPARE(item->scale(), 1.0);
    item->setRotation(10);
    item->setSelected(true);
    const QRectF startRect = item->contentsRect();
    QUndoStack *stack = c->undoRedoManager()->undoStack();
    const int steps = stack->count();

    const QPointF centre = item->scenePos();
    const QLineF handle(centre, item->corners().at(3)->scenePos());
    auto along = [&](double turn, double stretch) {
        QLineF l = handle;
        l.setAngle(handle.angle() - turn);
        l.setLength(handle.length() * stretch);
        return view->mapFromScene(l.p2());
    };
    sendViewMouse(view, QEvent::MouseButtonPress, along(0, 1), Qt::LeftButton, mods);
    for (int i = 1; i <= 10; ++i) {
        sendViewMouse(view, QEvent::MouseMove, along(2.5 * i, 1 + 0.04 * i), Qt::LeftButton, mods);
        QCoreApplication::processEvents();
    }
    sendViewMouse(view, QEvent::MouseButtonRelease, along(25, 1.4), Qt::NoButton, mods);
    QVERIFY(item->contentsRect().width() > startRect.width() + 20);
    if (rotates)
        QVERIFY2(
            std::abs(item->rotation() - 35) < 3, qPrintable(QString::number(item->rotation())));
    else
        QCOMPARE(item->rotation(), 10.0);

    while (stack->index() > steps)
        stack->undo();
    QCOMPARE(item->contentsRect(), startRect);
    QVERIFY2(std::abs(item->rotation() - 10) < 1e-4,
        qPrintable(QStringLiteral("rotation %1 after undoing the drag").arg(item->rotation())));
    QVERIFY(stack->count() - steps <= (rotates ? 2 : 1));
}

// Two drawings selected as a user does (a double-click, then one with Control) and dragged
// together by one of them: both stay where they were dropped over a zoom, and undo takes
// each back.
void TestDrawingController::itemsDraggedTogetherKeepTheirPlaceOverZoom()
{
    DrawingScene d;
    AbstractContent *a = drawSquareInView(d, QPointF(300, 200));
    QVERIFY(a);
    PaintItemManager *c = d.controller.get();
    c->setPaintMode(PaintItem::RectFill);
    c->createItem(PaintItem::RectFill, QPointF(500, 400));
    c->setPaintMode(PaintItem::Pointer);
    AbstractContent *b = c->itemList().last();
    QVERIFY(a != b);
    QTRY_COMPARE(a->scale(), 1.0);
    QTRY_COMPARE(b->scale(), 1.0);
    QGraphicsView *view = d.view.get();
    QTest::mouseDClick(
        view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(a->pos()));
    QTest::mouseDClick(
        view->viewport(), Qt::LeftButton, Qt::ControlModifier, view->mapFromScene(b->pos()));
    QVERIFY(a->isSelected() && b->isSelected());
    const QPointF a0 = a->pos();
    const QPointF b0 = b->pos();
    QUndoStack *stack = c->undoRedoManager()->undoStack();
    const int steps = stack->count();

    const QPoint start = view->mapFromScene(a0);
    sendViewMouse(view, QEvent::MouseButtonPress, start, Qt::LeftButton);
    sendViewMouse(view, QEvent::MouseMove, start + QPoint(20, 10), Qt::LeftButton);
    sendViewMouse(view, QEvent::MouseMove, start + QPoint(40, 20), Qt::LeftButton);
    sendViewMouse(view, QEvent::MouseButtonRelease, start + QPoint(40, 20), Qt::NoButton);
    QCOMPARE(a->pos(), a0 + QPointF(40, 20));
    QCOMPARE(b->pos(), b0 + QPointF(40, 20));

    const float z0 = d.scene->zoomLevel();
    d.scene->setZoomLevel(2 * z0);
    d.scene->setZoomLevel(z0);
    QVERIFY(QLineF(a->pos(), a0 + QPointF(40, 20)).length() < 0.5);
    QVERIFY2(QLineF(b->pos(), b0 + QPointF(40, 20)).length() < 0.5,
        qPrintable(QStringLiteral("the item dragged along is at %1,%2 after the zoom")
                       .arg(b->pos().x())
                       .arg(b->pos().y())));
    while (stack->index() > steps)
        stack->undo();
    QVERIFY(QLineF(a->pos(), a0).length() < 0.5);
    QVERIFY(QLineF(b->pos(), b0).length() < 0.5);
}

// A square stretched by its right handle, then a double-click on a corner handle: the item takes
// the height its kind wants for its width, keeps it over a zoom, and one undo gives back the
// stretched size.
void TestDrawingController::handleDoubleClickSizeIsKept()
{
    DrawingScene d;
    AbstractContent *item = drawSquareInView(d, QPointF(400, 300));
    QVERIFY(item);
    QGraphicsView *view = d.view.get();
    QTRY_COMPARE(item->scale(), 1.0);
    item->setSelected(true);
    auto drag = [&](CornerItem *handle, const QPoint &by) {
        const QPoint at = view->mapFromScene(handle->scenePos());
        sendViewMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
        sendViewMouse(view, QEvent::MouseMove, at + by / 2, Qt::LeftButton);
        sendViewMouse(view, QEvent::MouseMove, at + by, Qt::LeftButton);
        sendViewMouse(view, QEvent::MouseButtonRelease, at + by, Qt::NoButton);
    };
    drag(item->corners().at(7), QPoint(40, 0));
    const QRectF stretched = item->contentsRect();
    QVERIFY(stretched.width() > stretched.height() + 50);
    QUndoStack *stack = d.controller->undoRedoManager()->undoStack();
    const int steps = stack->count();

    // As the window system sends a double-click: press, release, double-click, release.
    const QPoint corner = view->mapFromScene(item->corners().at(3)->scenePos());
    sendViewMouse(view, QEvent::MouseButtonPress, corner, Qt::LeftButton);
    sendViewMouse(view, QEvent::MouseButtonRelease, corner, Qt::NoButton);
    sendViewMouse(view, QEvent::MouseButtonDblClick, corner, Qt::LeftButton);
    sendViewMouse(view, QEvent::MouseButtonRelease, corner, Qt::NoButton);
    const QRectF fitted = item->contentsRect();
    QCOMPARE(fitted.width(), stretched.width());
    QCOMPARE(fitted.height(), stretched.width()); // a path wants its width as its height

    const float z0 = d.scene->zoomLevel();
    d.scene->setZoomLevel(2 * z0);
    d.scene->setZoomLevel(z0);
    QCOMPARE(item->contentsRect(), fitted);
    QCOMPARE(stack->count(), steps + 1);
    stack->undo();
    QCOMPARE(item->contentsRect(), stretched);
}

QTEST_MAIN(TestDrawingController)
#include "tst_drawingcontroller.moc"
