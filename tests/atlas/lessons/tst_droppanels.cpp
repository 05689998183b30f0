// Name labels dropped on answer boxes and on the tray panel of the drag-and-drop lesson: a
// label moves between tray and boxes with its record, evaluation colours and fixes the labels,
// and records that are hostile (another program's drag, cut short, oversized, trailing bytes)
// change nothing.
#include "lessons/DragDropItems.h"

#include <QDataStream>
#include <QGraphicsSceneDragDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// The using lines make the event handlers public, so a test can call them directly with an event
// of its own instead of running a real drag. The constructors are inherited.
struct BoxUnderTest : Anchor
{
    using Anchor::Anchor;
    using Anchor::dragEnterEvent;
    using Anchor::dropEvent;
};

// Opens the handlers of the tray in the same way, so that a drop can be delivered to it without a
// view.
struct TrayUnderTest : ExerciseItem2
{
    using ExerciseItem2::dragEnterEvent;
    using ExerciseItem2::dropEvent;
};

// A new QPixmap has undefined content until it is filled.
QPixmap filled(int w, int h)
{
    QPixmap p(w, h);
    p.fill(Qt::gray);
    return p;
}

// The valid record from which the tests derive theirs. Its id and name match the boxes with id 7,
// and combinedPixmap stays null.
LabelPayload sample()
{
    LabelPayload p;
    p.id = 7;
    p.name = QStringLiteral("Rhein");
    p.position = QPointF(12, 48);
    p.subText = QStringLiteral("Fluss");
    p.textPixmap = filled(40, 16);
    return p;
}

// A drop as the scene delivers it; source null stands for a drag from another program.
struct Drop
{
    // Empty text and a null record leave their format out of the mime data altogether. The event
    // merely points to the mime data and does not own it, so both live in this struct.
    Drop(QGraphicsSceneEvent::Type type, const QByteArray &record, const QString &text,
        QWidget *source)
        : event(type)
    {
        if (!text.isEmpty())
            mime.setText(text);
        // isNull, not isEmpty: QByteArray("") is empty but not null, so it is attached as a record
        // of zero bytes. That is a different case from having no record.
        if (!record.isNull())
            mime.setData(QStringLiteral("item/data"), record);
        event.setMimeData(&mime);
        event.setSource(source);
        event.setProposedAction(Qt::MoveAction);
        event.setPossibleActions(Qt::MoveAction);
        // Starts as refused, so an accepted event afterwards can only come from the handler under
        // test.
        event.setAccepted(false);
    }
    // Declared before the event and therefore destroyed after it; the event's pointer stays valid
    // for its whole life.
    QMimeData mime;
    QGraphicsSceneDragDropEvent event;
};

} // namespace

// The tests call the drag handlers directly and then look at the state of box, tray and label.
// Items created with new belong to their scene or parent item and are deleted with it.
class TestDropPanels : public QObject
{
    Q_OBJECT

private slots:
    void payloadRoundTrip();
    void labelMovesTrayToBoxAndBack();
    void hostileDrops_data();
    void hostileDrops();
    void evaluation_data();
    void evaluation();
    void emptyBoxShowsCorrection();
    void resizeToSameSizeStillReports();
    void panelWithoutSizeDrawsNothing();

private:
    // Stands for a widget of this program as the origin of a drag. As a member it is built with
    // the test object, which QTEST_MAIN creates after the QApplication that widgets need.
    QWidget source;
};

void TestDropPanels::payloadRoundTrip()
{
    LabelPayload read;
    QVERIFY(read.fromBytes(sample().toBytes()));
    QCOMPARE(read.id, 7);
    QCOMPARE(read.name, QStringLiteral("Rhein"));
    QCOMPARE(read.position, QPointF(12, 48));
    QCOMPARE(read.subText, QStringLiteral("Fluss"));
    QCOMPARE(read.textPixmap.size(), QSize(40, 16));
    // A picture that was null when written must also come back null.
    QVERIFY(read.combinedPixmap.isNull());
}

// Follows one label through both directions. A move has two halves: the drop creates a new label
// at the destination, and finishMove on the old label clears up the origin. Omitting the second
// half would leave two labels with the same id.
void TestDropPanels::labelMovesTrayToBoxAndBack()
{
    QGraphicsScene scene;
    auto *tray = new TrayUnderTest;
    scene.addItem(tray);
    auto *label = new NewNode(7, QStringLiteral("Rhein"), tray);
    label->setText(QStringLiteral("Rhein"), QColor(233, 233, 233));
    label->setPos(12, 48);
    auto *box = new BoxUnderTest(7, QStringLiteral("Rhein"), &scene);
    box->setPicture(filled(30, 20));
    QVERIFY(box->acceptDrops());

    // The caller owns the mime data here, since no QDrag takes it over.
    std::unique_ptr<QMimeData> data(label->dragData());
    Drop onBox(QEvent::GraphicsSceneDrop, data->data("item/data"), data->text(), &source);
    box->dropEvent(&onBox.event);
    QVERIFY(onBox.event.isAccepted());
    QVERIFY(box->docked && box->dockedLabel);
    QVERIFY(!box->acceptDrops());
    QCOMPARE(box->dockedLabel->parentItem(), box);
    // The label keeps its place in the tray although its own position is now relative to the box;
    // the way back depends on this value.
    QCOMPARE(box->dockedLabel->listPosition, QPointF(12, 48));
    QVERIFY(box->dockedLabel->pos().x() > 0);
    // The drag ends as moved: the tray's label is gone, not left behind as a second one.
    QPointer<NewNode> gone = label;
    label->finishMove();
    // The label leaves the scene at once, but the object is deleted later. QTRY_VERIFY runs the
    // event loop until the QPointer becomes null.
    QVERIFY(!label->scene());
    QTRY_VERIFY(!gone);
    QVERIFY(tray->childItems().isEmpty());

    // Back to the tray: re-created at its old place; the box is free for another label.
    NewNode *docked = box->dockedLabel;
    std::unique_ptr<QMimeData> back(docked->dragData());
    Drop onTray(QEvent::GraphicsSceneDrop, back->data("item/data"), back->text(), &source);
    tray->dropEvent(&onTray.event);
    QVERIFY(onTray.event.isAccepted());
    QCOMPARE(tray->lastDropText, QStringLiteral("Rhein"));
    // The newest child is the last one. The cast gives null if the item is not a NewNode, which
    // the next check catches.
    NewNode *returned = qgraphicsitem_cast<NewNode *>(tray->childItems().last());
    QVERIFY(returned && returned != label);
    QCOMPARE(returned->pos(), QPointF(12, 48));
    QCOMPARE(returned->id, 7);
    // Ends the move on the side of the box: its docked state and label pointer are cleared and it
    // takes drops again.
    docked->finishMove();
    QVERIFY(!box->docked && !box->dockedLabel);
    QVERIFY(box->acceptDrops());
    QVERIFY(!docked->scene());
}

void TestDropPanels::hostileDrops_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fromProgram");
    const QByteArray good = sample().toBytes();
    // The record itself is valid; the missing source is the sole reason to refuse it.
    QTest::newRow("another program's drag") << good << "Rhein" << false;
    QTest::newRow("no text") << good << "" << true;
    QTest::newRow("no record") << QByteArray() << "Rhein" << true;
    QTest::newRow("empty record") << QByteArray("") << "Rhein" << true;
    QTest::newRow("cut short") << good.left(good.size() / 2) << "Rhein" << true;
    // The record reads completely, but bytes are left over, and that alone must make it invalid.
    QTest::newRow("trailing bytes") << good + QByteArray(16, 'x') << "Rhein" << true;
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // An id followed by a length, as QDataStream stores a string. 0x7ffffff0 promises
        // 2147483632 bytes, of which none follow.
        out << qint32(1) << quint32(0x7ffffff0); // a name claiming two gigabytes
        QTest::newRow("string length beyond the record") << bytes << "Rhein" << true;
    }
    {
        LabelPayload big = sample();
        // Few pixels in total but 5000 of them in one row, so a check of the byte size would not
        // catch it.
        big.combinedPixmap = filled(5000, 2);
        big.combined = true;
        QTest::newRow("picture beyond any label") << big.toBytes() << "Rhein" << true;
    }
    {
        LabelPayload far = sample();
        far.position = QPointF(std::numeric_limits<double>::quiet_NaN(), 1);
        QTest::newRow("position not a number") << far.toBytes() << "Rhein" << true;
    }
    // One byte above the limit is the shortest record that must fail on its length.
    QTest::newRow("over the size cap")
        << QByteArray(LabelPayload::maximumBytes + 1, '\0') << "Rhein" << true;
}

void TestDropPanels::hostileDrops()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, text);
    QFETCH(bool, fromProgram);
    QGraphicsScene scene;
    auto *box = new BoxUnderTest(7, QStringLiteral("Rhein"), &scene);
    box->setPicture(filled(30, 20));
    auto *tray = new TrayUnderTest;
    scene.addItem(tray);
    QWidget *src = fromProgram ? &source : nullptr;

    // Enter and drop are checked separately: the drop handler may not rely on an earlier refusal
    // at enter.
    Drop enter(QEvent::GraphicsSceneDragEnter, record, text, src);
    box->dragEnterEvent(&enter.event);
    QVERIFY(!enter.event.isAccepted());
    Drop drop(QEvent::GraphicsSceneDrop, record, text, src);
    box->dropEvent(&drop.event);
    QVERIFY(!drop.event.isAccepted());
    // After a refusal the box must be as before: no label, the old name and still open for drops.
    QVERIFY(!box->docked && !box->dockedLabel);
    QCOMPARE(box->currentName, QStringLiteral("Rhein"));
    QVERIFY(box->acceptDrops());

    Drop trayDrop(QEvent::GraphicsSceneDrop, record, text, src);
    tray->dropEvent(&trayDrop.event);
    QVERIFY(!trayDrop.event.isAccepted());
    QVERIFY(tray->childItems().isEmpty());
}

void TestDropPanels::evaluation_data()
{
    QTest::addColumn<int>("labelId");
    QTest::addColumn<QString>("labelName");
    QTest::addColumn<int>("result");
    // Either the id or the name is enough for a right answer. Only if both differ is it wrong.
    QTest::newRow("same id") << 7 << "anders" << 1;
    QTest::newRow("same name, other id") << 9 << "Rhein" << 1;
    QTest::newRow("wrong") << 9 << "Elbe" << 2;
}

void TestDropPanels::evaluation()
{
    QFETCH(int, labelId);
    QFETCH(QString, labelName);
    QFETCH(int, result);
    QGraphicsScene scene;
    // A second anchor joined to the box by an arrow. Both ends have to know the arrow, because the
    // result colour is expected on the box, the arrow and this point.
    auto *point = new BoxUnderTest(-7, QString(), &scene);
    auto *box = new BoxUnderTest(7, QStringLiteral("Rhein"), &scene);
    box->setPicture(filled(30, 20));
    auto *arrow = new Arrow(point, box, nullptr, &scene);
    point->addArrow(arrow);
    box->addArrow(arrow);
    LabelPayload p = sample();
    p.id = labelId;
    p.name = labelName;
    // The test bypasses the drop handler, so the name is set by hand in addition to the record.
    box->currentName = labelName;
    box->acceptLabel(p);
    // The result is 1 for right and 2 for wrong; a box without a label gives 0, as the next test
    // shows.
    QCOMPARE(box->evaluate(), result);
    const QColor expected = result == 1 ? QColor(5, 255, 1) : QColor(254, 0, 0);
    QCOMPARE(box->stateColor, expected);
    QCOMPARE(arrow->fillColor, expected);
    QCOMPARE(point->stateColor, expected);
    // Evaluated labels are fixed.
    QVERIFY(!(box->dockedLabel->flags() & QGraphicsItem::ItemIsMovable));
    // A wrong label gets one child item, a right one none.
    QCOMPARE(box->dockedLabel->childItems().size(), result == 2 ? 1 : 0);
}

void TestDropPanels::emptyBoxShowsCorrection()
{
    QGraphicsScene scene;
    auto *box = new BoxUnderTest(3, QStringLiteral("Alpen"), &scene);
    box->setPicture(filled(30, 20));
    // The solution has an id and name of its own, apart from the box's 3 and "Alpen", so the test
    // can tell which of them the correction uses.
    box->setSolution(30, QStringLiteral("Gebirge"), QPixmap());
    QCOMPARE(box->evaluate(), 0);
    QCOMPARE(box->stateColor, QColor(254, 0, 0));
    // Nothing was dropped, yet evaluating creates a label to carry the correction. After evaluate,
    // a set dockedLabel therefore does not mean that an answer was given.
    QVERIFY(box->dockedLabel);
    QCOMPARE(box->dockedLabel->stateColor, QColor(254, 0, 0));
    QCOMPARE(box->dockedLabel->childItems().size(), 1);
    // The static_cast does no check of its own; it relies on the child being a NewNode.
    auto *correction = static_cast<NewNode *>(box->dockedLabel->childItems().first());
    QCOMPARE(correction->id, 30);
    QVERIFY(!(correction->flags() & QGraphicsItem::ItemIsSelectable));
}

void TestDropPanels::resizeToSameSizeStillReports()
{
    ItemScene scene;
    scene.slotResizeView(QSize(300, 200));
    // The spy starts after the first resize, so it counts just the second. QGraphicsScene sends no
    // signal for an unchanged rectangle, which means slotResizeView has to see to it itself.
    QSignalSpy changed(&scene, &QGraphicsScene::sceneRectChanged);
    scene.slotResizeView(QSize(300, 200));
    QVERIFY(changed.count() >= 1);
    QCOMPARE(scene.sceneRect(), QRectF(0, 0, 300, 200));
}

void TestDropPanels::panelWithoutSizeDrawsNothing()
{
    SolutionItem2 panel;
    // Width and height of -1 make an empty rectangle. The panel takes its size from the first
    // scene rectangle it is told.
    QCOMPARE(panel.boundingRect(), QRectF(0, 0, -1, -1));
    panel.slotSceneRectChanged(QRectF(0, 0, 120, 80));
    QCOMPARE(panel.boundingRect(), QRectF(0, 0, 120, 80));
}

// Pixmaps and the source widget need a full QApplication, which this macro creates before the test
// object.
QTEST_MAIN(TestDropPanels)
#include "tst_droppanels.moc"
