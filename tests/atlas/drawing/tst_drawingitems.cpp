// Snapshots and legend pictures on the drawing scene, its short-click deselection, and drawn
// items that follow the zoom and keep their place and size over it after a drag or a handle.
#include "DrawingTestTools.h"

#include "annotation/BildItem2.h"
#include "annotation/ClickItems.h"
#include "annotation/CornerItem.h"
#include "annotation/LabelItem.h"
#include "annotation/SnapShotItems.h"
#include "drawing/UndoRedoManager.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QUndoStack>
#include <QtTest>

using namespace drawingtest;

namespace {

QImage filledImage(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    return image;
}

} // namespace

class TestDrawingItems : public QObject
{
    Q_OBJECT

private slots:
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

void TestDrawingItems::fifthSnapshotIsRefused()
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

void TestDrawingItems::copiedSnapshotHasCaption()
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
    // The caption's letters stand in the strip.
    int ink = 0;
    for (int y = 101; y < copied.height() - 1; ++y)
        for (int x = 1; x < 301; ++x)
            ink += qGray(copied.pixel(x, y)) < 128;
    QVERIFY2(ink > 20, qPrintable(QString::number(ink)));
}

void TestDrawingItems::pressedSnapshotGoesOnTop()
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

void TestDrawingItems::snapshotsKeptOrDroppedOnNewMap()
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

void TestDrawingItems::legendPictures()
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

// A picture wider than the scene is shown centred and scaled into it; its buttons, clicked
// on screen, restore the pixel size and close it, after which the same picture opens again.
void TestDrawingItems::legendPictureFitsAndItsButtonsWork()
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

void TestDrawingItems::shortClickDeselectsPath_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<bool>("deselected");
    QTest::newRow("quick click") << int(PaintItem::RectFill) << 50 << true;
    // Held as when panning the map: the selection stays over the press and the release.
    QTest::newRow("held press") << int(PaintItem::RectFill) << 450 << false;
    QTest::newRow("quick click, legend symbol") << int(PaintItem::Stamp) << 50 << true;
    QTest::newRow("held press, legend symbol") << int(PaintItem::Stamp) << 450 << false;
}

void TestDrawingItems::shortClickDeselectsPath()
{
    QFETCH(int, mode);
    QFETCH(int, holdMs);
    QFETCH(bool, deselected);
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    c->setStampPixmap(QPixmap(20, 20), 0, 0);
    c->setPaintMode(mode);
    c->createItem(mode, QPointF(100, 100));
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

void TestDrawingItems::itemsFollowTheZoom_data()
{
    QTest::addColumn<float>("zoom");
    QTest::newRow("zoom 0.5") << 0.5f;
    QTest::newRow("zoom 2") << 2.0f;
}

void TestDrawingItems::itemsFollowTheZoom()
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

void TestDrawingItems::draggedItemKeepsItsPlaceOverZoom_data()
{
    QTest::addColumn<QPoint>("drag");
    QTest::newRow("3 px") << QPoint(3, 0);
    QTest::newRow("3 px down and 2 px left") << QPoint(-2, 3);
    QTest::newRow("40 px") << QPoint(40, 0);
    QTest::newRow("pressed only") << QPoint(0, 0);
}

// A drag of a selected item with the mouse in a real view, then a zoom in and back: the item
// stays where it was dropped, and only a real change of place is an undo step.
void TestDrawingItems::draggedItemKeepsItsPlaceOverZoom()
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

void TestDrawingItems::cornerDragIsUndoneWhole_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("rotates");
    QTest::newRow("plain corner drag") << int(Qt::NoModifier) << false;
    // Control turns the corner handle into one that rotates and scales together.
    QTest::newRow("corner drag with Control") << int(Qt::ControlModifier) << true;
}

// A corner handle dragged with the mouse on a real view, the event loop running between the
// moves; undo then gives back the item's size and its rotation.
void TestDrawingItems::cornerDragIsUndoneWhole()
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
void TestDrawingItems::itemsDraggedTogetherKeepTheirPlaceOverZoom()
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
void TestDrawingItems::handleDoubleClickSizeIsKept()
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

QTEST_MAIN(TestDrawingItems)
#include "tst_drawingitems.moc"
