// The annotation items on their own: handle placement and handle drags, scaling limits, the
// path item's geometry and hit shape, labels and simple texts read from documents, the
// snapshot picture's pixel ratio, and rows of click items.
#include "../drawing/DrawingTestTools.h"
#include "annotation/BezierCubicItem.h"
#include "annotation/ClickItems.h"
#include "annotation/CornerItem.h"
#include "annotation/GraphicsPathItem.h"
#include "annotation/GraphicsSimpleTextItem.h"
#include "annotation/LabelItem.h"
#include "annotation/SnapShotItems.h"
#include "annotation/TextContent.h"
#include "core/Language.h"

#include <QBuffer>
#include <QDomDocument>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Checks annotation items by sending them mouse events, setting their geometry and passing them
// through XML, then comparing rectangles, curves and signals with worked values. Most tests build
// a bare scene, or just an item, and send events straight to one item. The curve editor's tests
// need real picking and painting, so they start from a shown view in which a text was placed by a
// click. Table slots supply the rows for the test of the same name. What one test sets on its
// items does not reach the next; the language is global, so its test sets German again at the end.
QString pngBase64(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

// Hands the event straight to the item, without the scene's search for the topmost item, so a
// covered item gets it too. The position is in the item's own coordinates. Button-down and last
// positions stay unset; a test that depends on them has to build its own events. A hidden item
// receives nothing.
void sendToItem(QGraphicsScene &scene, QGraphicsItem *item, QEvent::Type type, const QPointF &pos,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QGraphicsSceneMouseEvent e(type);
    e.setPos(pos);
    e.setScenePos(item->mapToScene(pos));
    // A move is caused by no button but has the left one held; a release names the left button,
    // which is then no longer held.
    e.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
    e.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
    e.setModifiers(modifiers);
    scene.sendEvent(item, &e);
}

// Goes to the widget, unlike sendToItem, so view and scene map the position and choose the item
// themselves. `button` is the one that caused the event and is ignored for a move; `buttons` are
// those held during it.
void mouse(QWidget *target, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
    Qt::MouseButtons buttons)
{
    QMouseEvent e(type, pos, target->mapToGlobal(pos),
        type == QEvent::MouseMove ? Qt::NoButton : button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

// The curve the shape editor stands for: from point 0 to point 2, pulled by 1 and 3.
QPainterPath bezierOf(const QList<QPointF> &points)
{
    QPainterPath path(points.at(0));
    // The list's order is start, start handle, end, end handle, while cubicTo wants both handles
    // before the end; hence 1, 3, 2.
    path.cubicTo(points.at(1), points.at(3), points.at(2));
    return path;
}

// A text item placed with the text tool on a shown map scene, its shape being edited.
struct ShapedText
{
    // Each step that fails returns early and leaves `editor` null, since a constructor cannot fail
    // a test itself. A test therefore checks `editor` before it calls onView() or guides(), which
    // use it unchecked.
    ShapedText()
    {
        view = d.showView();
        view->show();
        if (!QTest::qWaitForWindowExposed(view))
            return;
        PaintItemManager *c = d.controller.get();
        c->setPaintMode(PaintItem::Text);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
            view->mapFromScene(QPointF(400, 300)));
        // Waits for the item instead of reading the list at once; first() below needs a list that
        // is not empty.
        if (!QTest::qWaitFor([c] { return c->itemList().size() == 1; }))
            return;
        // In text mode a click places a text, so the mode is changed back before the tests press
        // on the curve's points.
        c->setPaintMode(PaintItem::Pointer);
        text = qobject_cast<TextContent *>(c->itemList().first());
        if (!text)
            return;
        // The one switch the item offers for its curve.
        text->setProperty("shapeEditing", true);
        editor = text->shapeEditor();
    }
    // Control point in viewport pixels, by way of the scene. The result is rounded to whole
    // pixels, so mapping it back need not give the exact point.
    QPoint onView(int index) const
    {
        return view->mapFromScene(editor->mapToScene(editor->controlPoints().at(index)));
    }
    // The lines from the end points to their handles, in the order of the editor's child items.
    // The tests compare the whole list, so the start's line has to come before the end's.
    QList<QLineF> guides() const
    {
        QList<QLineF> lines;
        for (QGraphicsItem *child : editor->childItems())
            if (auto *line = qgraphicsitem_cast<QGraphicsLineItem *>(child))
                lines << line->line();
        return lines;
    }

    drawingtest::DrawingScene d;
    QGraphicsView *view = nullptr;
    TextContent *text = nullptr;
    // Set last, so a value here means that view, text and editor are all there.
    BezierCubicItem *editor = nullptr;
};

} // namespace

// Qt Test runs initTestCase() first and then the slots in their declared order; a slot with
// `_data` in its name fills the table, and the test runs once per row.
class TestAnnotationItems : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void handlePlacement_data();
    void handlePlacement();
    void cornerDragKeepsRatioAndReportsOnce();
    void rotationHandleClickReportsNothing();
    void sideHandleSkipsHeightFifty_data();
    void sideHandleSkipsHeightFifty();
    void scaleContentsLimits();
    void pathGeometry();
    void simpleTextReadsBoldEightPoint();
    void labelWithBrokenImageKeepsRect();
    void snapshotPixelRatio_data();
    void snapshotPixelRatio();
    void clickGroupRelayout();
    void clickItemsAnswerOnlyOnThemselves();
    void sectionFrameCornerResizesBodyMoves();
    void textPlaceholderAndLayout_data();
    void textPlaceholderAndLayout();
    void shapeEditorTakesFourPointsOnly_data();
    void shapeEditorTakesFourPointsOnly();
    void shapeEditorDrag_data();
    void shapeEditorDrag();
};

void TestAnnotationItems::initTestCase()
{
    // QSignalSpy can record a signal's arguments only when their types are known to the meta-type
    // system; cornerDragKeepsRatioAndReportsOnce() reads such a value back.
    qRegisterMetaType<PaintItem::TransformType>();
    qRegisterMetaType<AbstractContent *>();
    // The curve editor's signal carries its path.
    qRegisterMetaType<QPainterPath>("QPainterPath");
}

void TestAnnotationItems::handlePlacement_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QPointF>("expected");
    // Contents (-50, -25, 100, 50), scale 1, half size 8: outer rectangle (-62, -37, 124, 74).
    QTest::newRow("resize top left") << 0 << QPointF(-54, -29);
    // On the right and bottom the value lies one further out than on the left and top: 62 - 8 + 1
    // = 55 and 37 - 8 + 1 = 30, against -62 + 8 = -54 and -37 + 8 = -29.
    QTest::newRow("resize top right") << 1 << QPointF(55, -29);
    QTest::newRow("resize bottom left") << 2 << QPointF(-54, 30);
    QTest::newRow("resize bottom right") << 3 << QPointF(55, 30);
    // Side handles share one coordinate with the corner handles and are centred on the other,
    // which is 0 because the contents are centred on the origin.
    QTest::newRow("side left") << 4 << QPointF(-54, 0);
    QTest::newRow("side bottom") << 5 << QPointF(0, 30);
    QTest::newRow("side top") << 6 << QPointF(0, -29);
    QTest::newRow("side right") << 7 << QPointF(55, 0);
    // Rotation handles sit one full handle, 16, further in on both axes: -54 + 16 = -38 and -29 +
    // 16 = -13; at the bottom right 55 - 16 = 39 and 30 - 16 = 14.
    QTest::newRow("rotate top left") << 8 << QPointF(-38, -13);
    QTest::newRow("rotate bottom right") << 11 << QPointF(39, 14);
}

void TestAnnotationItems::handlePlacement()
{
    QFETCH(int, index);
    QFETCH(QPointF, expected);
    GraphicsSimpleTextItem item;
    item.resizeContents(QRectF(-50, -25, 100, 50));
    // The position in the list is the handle's role: 0 to 3 resize, 4 to 7 are the sides, the
    // rotation handles follow. Other tests pick handles by these numbers, so a new order breaks
    // them as well. The size is checked first because at() needs a valid index.
    QCOMPARE(item.corners().size(), 12);
    QCOMPARE(item.corners().at(index)->pos(), expected);
}

// A corner handle resizes while the mouse moves but reports the change just once, on release,
// together with the rectangle from before the drag.
void TestAnnotationItems::cornerDragKeepsRatioAndReportsOnce()
{
    QGraphicsScene scene;
    auto *item = new GraphicsPathItem(false, &scene);
    QPainterPath p(QPointF(0, 0));
    p.lineTo(200, 100);
    item->setPath(p);
    const QRectF start = item->contentsRect();
    // Listens only from here on, so that setting the path cannot add to the count.
    QSignalSpy spy(item, &AbstractContent::signalItemTransformed);
    item->setControlsVisible(true); // hidden handles take no mouse
    CornerItem *corner = item->corners().at(3); // bottom right
    sendToItem(scene, corner, QEvent::GraphicsSceneMousePress, QPointF(0, 0));
    // Drag far to the right only: width and height grow together.
    sendToItem(scene, corner, QEvent::GraphicsSceneMouseMove, QPointF(150, 0));
    // Read before the release: the new size has to be there during the drag already.
    const QRectF r = item->contentsRect();
    QVERIFY(r.width() > start.width());
    // The path is 200 by 100, so the ratio to keep is 2; the tolerance leaves room for the line's
    // extent and rounding.
    QVERIFY(std::abs(r.width() / r.height() - 2.0) < 0.05);
    sendToItem(scene, corner, QEvent::GraphicsSceneMouseRelease, QPointF(150, 0));
    // One signal for the whole drag. Argument 1 is the kind of change, argument 3 the old
    // rectangle.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(1).value<PaintItem::TransformType>(), PaintItem::Scale);
    QCOMPARE(spy.first().at(3).toRectF(), start);
    // A release without change reports nothing.
    sendToItem(scene, corner, QEvent::GraphicsSceneMousePress, QPointF(0, 0));
    sendToItem(scene, corner, QEvent::GraphicsSceneMouseRelease, QPointF(0, 0));
    // Still the one signal of the first drag.
    QCOMPARE(spy.count(), 1);
}

void TestAnnotationItems::rotationHandleClickReportsNothing()
{
    QGraphicsScene scene;
    auto *item = new GraphicsPathItem(false, &scene);
    QPainterPath p(QPointF(0, 0));
    p.lineTo(200, 100);
    item->setPath(p);
    // A rotation as a document stores it: six digits, no single-precision value.
    item->setRotation(12.3457);
    QSignalSpy spy(item, &AbstractContent::signalItemTransformed);
    item->setControlsVisible(true);
    CornerItem *rotate = item->corners().at(8);
    // Press and release at the same spot turn nothing. An angle taken through single precision
    // would come back slightly different from 12.3457 and look like a rotation, which this test
    // would then see as a signal.
    sendToItem(scene, rotate, QEvent::GraphicsSceneMousePress, QPointF(0, 0));
    sendToItem(scene, rotate, QEvent::GraphicsSceneMouseRelease, QPointF(0, 0));
    QCOMPARE(spy.count(), 0);
}

void TestAnnotationItems::sideHandleSkipsHeightFifty_data()
{
    QTest::addColumn<double>("targetY");
    QTest::addColumn<double>("height");
    // Top handle of (-50, -40, 100, 80): its mouse y gives the new half height.
    QTest::newRow("49") << -24.5 << 49.0;
    // Twice 25 is 50, the one height of the three that is not taken, so the 80 from before stays.
    // The rows for 49 and 51 show that the heights next to it do take effect.
    QTest::newRow("50 ignored") << -25.0 << 80.0;
    QTest::newRow("51") << -25.5 << 51.0;
}

void TestAnnotationItems::sideHandleSkipsHeightFifty()
{
    QFETCH(double, targetY);
    QFETCH(double, height);
    QGraphicsScene scene;
    auto *item = new GraphicsSimpleTextItem(nullptr, &scene);
    item->resizeContents(QRectF(-50, -40, 100, 80));
    item->setControlsVisible(true);
    CornerItem *top = item->corners().at(6);
    sendToItem(scene, top, QEvent::GraphicsSceneMousePress, QPointF(0, 0));
    // sendToItem wants the position in the handle's own coordinates, so the handle's place is
    // subtracted from the target. A handle at y -44, for example, needs 19.5 to bring the mouse to
    // -24.5 in the item.
    sendToItem(scene, top, QEvent::GraphicsSceneMouseMove, QPointF(0, targetY - top->pos().y()));
    QCOMPARE(item->contentsRect().height(), height);
}

void TestAnnotationItems::scaleContentsLimits()
{
    GraphicsSimpleTextItem item;
    item.resizeContents(QRectF(-50, -25, 100, 50));
    // 100 times the width of 100 would be 10000; the item stops at 5500.
    item.scaleContents(100.0f);
    QCOMPARE(item.contentsRect().width(), 5500.0);
    item.scaleContents(0.0001f);
    // Below one pixel: the rectangle stays, the reference rectangle becomes empty.
    QCOMPARE(item.contentsRect().width(), 5500.0);
    QVERIFY(item.baseRect().isEmpty());
}

void TestAnnotationItems::pathGeometry()
{
    GraphicsPathItem item(false);
    // An empty path gives an empty rectangle, not the least width of 1 that a vertical line gets
    // below.
    item.setPath(QPainterPath());
    QVERIFY(item.contentsRect().isEmpty());
    QPainterPath vertical(QPointF(0, 0));
    vertical.lineTo(0, 100);
    item.setPath(vertical);
    // The line has no width of its own, so the rectangle gets 1. The path is also centred on the
    // item's origin: x from 0 to 0 becomes -0.5 to 0.5, y from 0 to 100 becomes -50 to 50.
    QCOMPARE(item.contentsRect(), QRectF(-0.5, -50, 1, 100));
    // Unselected: hit within the 35 wide stroke around the line only.
    QGraphicsScene scene;
    auto *line = new GraphicsPathItem(false, &scene);
    QPainterPath diagonal(QPointF(0, 0));
    diagonal.lineTo(200, 200);
    line->setPath(diagonal);
    // Centred, the diagonal runs from (-100, -100) to (100, 100). The origin lies on it; (80, -80)
    // is about 113 away, far beyond half the stroke, 17.5, but still inside the bounding
    // rectangle.
    QVERIFY(line->shape().contains(QPointF(0, 0)));
    QVERIFY(!line->shape().contains(QPointF(80, -80)));
    // A selected line can be hit beside its stroke too, so the same point now counts.
    line->setSelected(true);
    QVERIFY(line->shape().contains(QPointF(80, -80)));
    // Writing a distance line keeps its children in order and its kind.
    line->setPathType(8);
    auto *a = new GraphicsSimpleTextItem(nullptr, &scene);
    a->setText(QStringLiteral("1.0 km"));
    auto *b = new GraphicsSimpleTextItem(nullptr, &scene);
    b->setText(QStringLiteral("2.0 km"));
    // The order of these calls is the order in the document; the first child element is checked
    // for "1.0 km" below.
    line->addPathChild(a);
    line->addPathChild(b);
    QDomDocument document;
    QDomElement e = document.createElement(QStringLiteral("item"));
    document.appendChild(e);
    line->toXml(e, nullptr);
    const QDomElement path = e.firstChildElement(QStringLiteral("path"));
    QCOMPARE(path.attribute(QStringLiteral("type")), QStringLiteral("8"));
    const QDomElement children = path.firstChildElement(QStringLiteral("pathchildren"));
    QCOMPARE(children.childNodes().size(), 2);
    QCOMPARE(children.firstChildElement()
                 .firstChildElement(QStringLiteral("simpletext"))
                 .firstChildElement(QStringLiteral("html-text"))
                 .text(),
        QStringLiteral("1.0 km"));
    QVERIFY(
        path.firstChildElement(QStringLiteral("path-svg")).text().contains(QLatin1String("<svg")));
    // Taking the line out of the scene takes its labels along, and back again.
    scene.removeItem(line);
    QVERIFY(!a->scene() && !b->scene());
    scene.addItem(line);
    QCOMPARE(a->scene(), &scene);
}

void TestAnnotationItems::simpleTextReadsBoldEightPoint()
{
    GraphicsSimpleTextItem empty;
    empty.setText(QString());
    // A text without characters still has contents of 8 by 4, not an empty rectangle.
    QCOMPARE(empty.contentsRect().size(), QSizeF(8, 4));
    QDomDocument document;
    QVERIFY(document.setContent(
        QStringLiteral("<simpletext><default-font font-family=\"DejaVu Sans\" font-size=\"12\"/>"
                       "<html-text>12 km</html-text></simpletext>")));
    GraphicsSimpleTextItem item;
    // Set before reading, to show that a document without the attribute does not reset it.
    item.highlighted = true;
    item.fromXml(document.documentElement(), nullptr);
    // The document asks for size 12; the label takes 8 points and weight 75, bold, regardless.
    QCOMPARE(item.labelFont.pointSize(), 8);
    QCOMPARE(item.labelFont.weight(), 75);
    QVERIFY(item.highlighted); // no "highlight": kept
    QCOMPARE(item.text(), QStringLiteral("12 km"));
}

void TestAnnotationItems::labelWithBrokenImageKeepsRect()
{
    QDomDocument document;
    QVERIFY(document.setContent(QStringLiteral(
        "<object><image>not*base64*png</image><rect><x>-20</x><y>-10</y><width>40</width>"
        "<height>20</height></rect><visible>1</visible></object>")));
    LabelItem label(QPixmap(), nullptr, false);
    label.fromXml(document.documentElement(), nullptr);
    // Data that is no picture leaves the pixmap null but must not stop the reader, which still has
    // to take the rectangle from the document.
    QVERIFY(label.pixmap().isNull());
    QCOMPARE(label.contentsRect(), QRectF(-20, -10, 40, 20));
    // An empty label writes an empty image.
    LabelItem empty(QPixmap(), nullptr, false);
    QDomDocument out;
    QDomElement e = out.createElement(QStringLiteral("item"));
    out.appendChild(e);
    empty.toXml(e, nullptr);
    QVERIFY(e.firstChildElement(QStringLiteral("object"))
                .firstChildElement(QStringLiteral("image"))
                .text()
                .isEmpty());
}

void TestAnnotationItems::snapshotPixelRatio_data()
{
    QTest::addColumn<QString>("highdpi"); // empty: no attribute
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QSize>("size");
    // Each size is the 100 by 40 picture times the ratio it is read at, divided by the ratio it
    // was saved at: here 100 * 1 / 2 = 50 and 40 * 1 / 2 = 20.
    QTest::newRow("saved at 2, read at 1") << "2" << 1.0 << QSize(50, 20);
    QTest::newRow("saved at 1, read at 2") << "1" << 2.0 << QSize(200, 80);
    QTest::newRow("same ratio") << "1" << 1.0 << QSize(100, 40);
    // The logical size 100 / 1.5 by 40 / 1.5 at twice the density.
    QTest::newRow("saved at 1.5, read at 2") << "1.5" << 2.0 << QSize(133, 53);
    // 100 * 1.25 / 2 is 62.5 and has to round up to 63, not be cut to 62.
    QTest::newRow("saved at 2, read at 1.25") << "2" << 1.25 << QSize(63, 25);
    QTest::newRow("saved at 2, read at 3") << "2" << 3.0 << QSize(150, 60);
    // The saved ratio is a divisor, so zero, negative values and "nan" must give no picture. "nan"
    // needs its own row: it converts to a double without an error, and a check for <= 0 alone lets
    // it pass.
    QTest::newRow("ratio 0 refused") << "0" << 1.0 << QSize(0, 0);
    QTest::newRow("negative refused") << "-1" << 1.0 << QSize(0, 0);
    QTest::newRow("no number refused") << "nan" << 1.0 << QSize(0, 0);
}

void TestAnnotationItems::snapshotPixelRatio()
{
    QFETCH(QString, highdpi);
    QFETCH(double, ratio);
    QFETCH(QSize, size);
    QDomDocument document;
    QVERIFY(document.setContent(
        QStringLiteral("<snapshot><zvalue>840</zvalue><image highdpi=\"%1\">%2</image></snapshot>")
            .arg(highdpi, pngBase64(100, 40))));
    SnapShotItem item;
    // The density of the reading side is set by hand and before reading, so the result does not
    // depend on the screen the test runs on.
    item.setPixelRatio(ratio);
    item.fromXml(document.documentElement(), nullptr);
    QCOMPARE(item.picture().size(), size);
    // Holds for the refused rows as well: a zero or "nan" ratio must not get into the item's
    // geometry.
    QVERIFY(std::isfinite(item.boundingRect().width()));
    // Without "image" the reader reports false.
    QDomDocument bare;
    QVERIFY(bare.setContent(QStringLiteral("<snapshot/>")));
    SnapShotItem empty;
    // The return value is how a caller learns that the element held no picture.
    QVERIFY(!empty.fromXml(bare.documentElement(), nullptr));
}

void TestAnnotationItems::clickGroupRelayout()
{
    ClickItemGroup group;
    for (int id : {1, 2, 3}) {
        ClickItem *item = group.addItem(id, 0);
        QPixmap face(20, 10);
        face.fill(Qt::gray);
        item->setPixmap(face);
    }
    group.setItemVisible(2, false);
    // Hidden buttons take no room. Each visible one uses its 20 wide face plus a gap of 5, so
    // button 3 moves up to 25, and to 50 once button 2 is back.
    QCOMPARE(group.itemById(3)->pos().x(), 25.0);
    // Two buttons: 2 * 25 less the gap after the last one, 45.
    QCOMPARE(group.boundingRect().width(), 45.0);
    group.setItemVisible(2, true);
    QCOMPARE(group.itemById(3)->pos().x(), 50.0);
    for (int id : {1, 2, 3})
        group.setItemVisible(id, false);
    // The same sum without any button, 0 - 5. The width is negative, so code that uses this
    // rectangle cannot take it for a size.
    QCOMPARE(group.boundingRect().width(), -5.0);
    // A push button without a checked face never becomes checked.
    QMap<QString, int> entries {{QStringLiteral("7"), 7}};
    ClickItem bare(entries, nullptr, 0);
    // Without a picture the button still has a rectangle of 5 by 5.
    QCOMPARE(bare.boundingRect(), QRectF(0, 0, 5, 5));
    bare.applyChecked(true);
    QVERIFY(!bare.checked);
}

// Of two overlapping buttons only the upper one answers a press where they overlap, the lower
// one where it is uncovered; a picture button clicks only when the mouse is let go on it.
void TestAnnotationItems::clickItemsAnswerOnlyOnThemselves()
{
    QGraphicsScene scene(0, 0, 400, 300);
    QPixmap face(20, 10);
    face.fill(Qt::gray);
    ClickItem *lower = new ClickItem({{QStringLiteral("1"), 1}}, nullptr, 1);
    ClickItem *upper = new ClickItem({{QStringLiteral("2"), 2}}, nullptr, 1);
    for (ClickItem *item : {lower, upper}) {
        item->setPixmap(face);
        scene.addItem(item);
    }
    // The lower button covers x 0 to 20 in the scene, the upper one 10 to 30, so they overlap from
    // 10 to 20.
    upper->setPos(10, 0);
    upper->setZValue(1);
    QSignalSpy lowerClicks(lower, &ClickItem::signalClicked);
    QSignalSpy upperClicks(upper, &ClickItem::signalClicked);
    // Scene x 15, in the overlap. sendToItem delivers the press to the lower button all the same,
    // so the button itself has to notice that it is covered.
    sendToItem(scene, lower, QEvent::GraphicsSceneMousePress, QPointF(15, 5));
    QCOMPARE(lowerClicks.count(), 0);
    QVERIFY(!lower->checked);
    sendToItem(scene, upper, QEvent::GraphicsSceneMousePress, QPointF(5, 5));
    QCOMPARE(upperClicks.count(), 1);
    QVERIFY(upper->checked);
    // Scene x 5, where the upper button does not reach.
    sendToItem(scene, lower, QEvent::GraphicsSceneMousePress, QPointF(5, 5));
    QCOMPARE(lowerClicks.count(), 1);

    ClickItem2 *close = new ClickItem2(0);
    close->pixmap = face;
    scene.addItem(close);
    close->setPos(100, 100);
    QSignalSpy closeClicks(close, &ClickItem2::signalClicked);
    sendToItem(scene, close, QEvent::GraphicsSceneMousePress, QPointF(5, 5));
    // (60, 40) is outside the 20 by 10 face: a press that ends elsewhere is no click.
    sendToItem(scene, close, QEvent::GraphicsSceneMouseRelease, QPointF(60, 40));
    QCOMPARE(closeClicks.count(), 0);
    sendToItem(scene, close, QEvent::GraphicsSceneMousePress, QPointF(5, 5));
    // A small move between press and release does not matter as long as the release is on the
    // face.
    sendToItem(scene, close, QEvent::GraphicsSceneMouseRelease, QPointF(6, 4));
    QCOMPARE(closeClicks.count(), 1);
}

// The map-section frame: a drag on a corner grip resizes it down to its smallest size with the
// opposite corner fixed; a drag elsewhere moves the whole frame and keeps its size.
void TestAnnotationItems::sectionFrameCornerResizesBodyMoves()
{
    QGraphicsScene scene(0, 0, 1000, 800);
    auto *frame = new SnapShotFrameItem(QSizeF(300, 200));
    frame->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
    scene.addItem(frame);
    frame->setPos(100, 100);
    // Grips and smallest size follow the border width, so the expected values are derived from it;
    // a border of 2 would give s = 1 and a least size of 160.
    const double s = SnapShotItem::borderWidth() / 2.0;
    const double least = 160 * s;
    // Top-left grip dragged far past the bottom-right corner.
    sendToItem(scene, frame, QEvent::GraphicsSceneMousePress, QPointF(2, 2));
    sendToItem(scene, frame, QEvent::GraphicsSceneMouseMove, QPointF(600, 500));
    sendToItem(scene, frame, QEvent::GraphicsSceneMouseRelease, QPointF(600, 500));
    // Resizing changes the rectangle inside the item, not the item's position. The bottom-right
    // corner stays at (300, 200), so the top left ends at that corner less the smallest size.
    QCOMPARE(frame->pos(), QPointF(100, 100));
    QCOMPARE(frame->frame(), QRectF(300 - least, 200 - least, least, least));
    // Bottom-right grip a few pixels outwards.
    const QPointF corner = frame->frame().bottomRight();
    sendToItem(scene, frame, QEvent::GraphicsSceneMousePress, corner - QPointF(2, 2));
    sendToItem(scene, frame, QEvent::GraphicsSceneMouseMove, corner + QPointF(5, 3));
    sendToItem(scene, frame, QEvent::GraphicsSceneMouseRelease, corner + QPointF(5, 3));
    // The pointer goes from 2 inside the corner to 5 and 3 outside it, and the size grows by that
    // way: 2 + 5 = 7 and 2 + 3 = 5.
    QCOMPARE(frame->frame().size(), QSizeF(least + 7, least + 5));
    // The middle of the frame drags it along.
    const QRectF before = frame->frame();
    const QPointF middle = before.center();
    // Sent to the scene, not the item: Qt moves a movable item from the press the scene has seen
    // and from the button-down position, which sendToItem does not fill in.
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setScenePos(frame->mapToScene(middle));
    press.setButtonDownScenePos(Qt::LeftButton, press.scenePos());
    press.setButton(Qt::LeftButton);
    press.setButtons(Qt::LeftButton);
    QCoreApplication::sendEvent(&scene, &press);
    QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
    move.setScenePos(press.scenePos() + QPointF(40, 30));
    move.setLastScenePos(press.scenePos());
    move.setButtonDownScenePos(Qt::LeftButton, press.scenePos());
    move.setButtons(Qt::LeftButton);
    QCoreApplication::sendEvent(&scene, &move);
    // (100, 100) plus the way of (40, 30). The rectangle in the item's own coordinates stays as it
    // was.
    QCOMPARE(frame->pos(), QPointF(140, 130));
    QCOMPARE(frame->frame(), before);
}

void TestAnnotationItems::textPlaceholderAndLayout_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("shown");
    QTest::newRow("German") << QStringLiteral("de") << QStringLiteral("Hier Text eingeben..");
    QTest::newRow("English") << QStringLiteral("en") << QStringLiteral("Enter text here..");
}

void TestAnnotationItems::textPlaceholderAndLayout()
{
    QFETCH(QString, language);
    QFETCH(QString, shown);
    // The language has to be set before the item is made, as the test expects the placeholder in
    // the text right after construction.
    QVERIFY(setLanguage(language));
    TextContent text(false);
    QCOMPARE(text.toPlainText(), shown);
    QCOMPARE(text.textColor(), QColor(Qt::red));
    QCOMPARE(text.textFont().family(), QStringLiteral("Verdana"));
    QCOMPARE(text.textFont().pointSize(), 16);
    QVERIFY(!text.hasShape());
    const QRectF straight = text.contentsRect();
    // Without a curve the text is one wide line, centred on the origin.
    QVERIFY(straight.width() > straight.height());
    QCOMPARE(straight.center(), QPointF(0, 0));
    text.setShapeEditing(true);
    QVERIFY(text.hasShape());
    text.clearShape();
    QVERIFY(!text.hasShape());
    // Writing and reading a curve keeps the four control points.
    text.setShapePath(QPainterPath());
    text.setShapeEditing(true);
    QDomDocument document;
    QDomElement e = document.createElement(QStringLiteral("item"));
    document.appendChild(e);
    text.toXml(e, nullptr);
    // toXml renames the element it is given, from "item" to "text"; the copy is read from that
    // same element.
    QCOMPARE(e.tagName(), QStringLiteral("text"));
    TextContent copy(false);
    copy.fromXml(e, nullptr);
    QVERIFY(copy.hasShape());
    // Compared in whole units, so digits lost in writing the numbers do not matter.
    QCOMPARE(copy.shapePath().boundingRect().toRect(), text.shapePath().boundingRect().toRect());
    QVERIFY(setLanguage(QStringLiteral("de")));
}

void TestAnnotationItems::shapeEditorTakesFourPointsOnly_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("emitted");
    QTest::newRow("three") << 3 << 0;
    // One accepted call emits the signal twice; a refused one emits nothing.
    QTest::newRow("four") << 4 << 2;
    QTest::newRow("five") << 5 << 0;
}

// Four points bend the text along their curve; any other number changes nothing.
void TestAnnotationItems::shapeEditorTakesFourPointsOnly()
{
    QFETCH(int, count);
    QFETCH(int, emitted);
    ShapedText t;
    QVERIFY(t.editor && t.editor->isVisible());
    const QList<QPointF> before = t.editor->controlPoints();
    const QPainterPath curve = t.text->shapePath();
    // The curve every new text starts with. The drag test relies on its points being apart, so
    // that a press finds the one it means.
    QCOMPARE(before,
        (QList<QPointF> {
            QPointF(-100, -50), QPointF(-10, 40), QPointF(100, -50), QPointF(100, 50)}));
    QCOMPARE(curve, bezierOf(before));
    QList<QPointF> points {
        QPointF(-120, 10), QPointF(-60, -70), QPointF(90, 30), QPointF(40, 80), QPointF(0, 0)};
    // Cuts the five points to the row's count: three are too few, five one too many, and both must
    // leave curve, text and guide lines as they were.
    points = points.mid(0, count);
    QSignalSpy spy(t.editor, &BezierCubicItem::shapeChanged);
    t.editor->setControlPoints(points);
    QCOMPARE(spy.count(), emitted);
    const QList<QPointF> now = count == 4 ? points : before;
    QCOMPARE(t.editor->controlPoints(), now);
    QCOMPARE(t.editor->shape(), bezierOf(now));
    QCOMPARE(t.text->shapePath(), bezierOf(now));
    QCOMPARE(
        t.guides(), (QList<QLineF> {QLineF(now.at(0), now.at(1)), QLineF(now.at(2), now.at(3))}));
    // The curve is drawn in its red over the text.
    const QPoint middle
        = t.view->mapFromScene(t.editor->mapToScene(bezierOf(now).pointAtPercent(0.5)));
    // Painting comes later than the change, so the picture is taken again until the colour shows.
    // The nine pixels around the middle are searched because mapping to the view rounds.
    QTRY_VERIFY([&] {
        const QImage shot = t.view->viewport()->grab().toImage();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (QColor(shot.pixel(middle + QPoint(dx, dy))) == QColor(200, 0, 0))
                    return true;
        return false;
    }());
}

void TestAnnotationItems::shapeEditorDrag_data()
{
    // `button` is pressed and released, `held` are the buttons during the moves, and `moved` lists
    // the points expected to follow.
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("held");
    QTest::addColumn<QList<int>>("moved");
    const int left = Qt::LeftButton;
    const int right = Qt::RightButton;
    QTest::newRow("start point takes its handle") << 0 << left << left << QList<int> {0, 1};
    QTest::newRow("end point takes its handle") << 2 << left << left << QList<int> {2, 3};
    QTest::newRow("start handle alone") << 1 << left << left << QList<int> {1};
    QTest::newRow("end handle alone") << 3 << left << left << QList<int> {3};
    QTest::newRow("right button") << 0 << right << right << QList<int> {};
    // The press is a plain left one; the right button joins only for the moves, and that alone
    // must keep the point in place.
    QTest::newRow("left and right") << 2 << left << (left | right) << QList<int> {};
}

// Dragging a control point in the view bends the text's curve; an end point takes its handle
// along, a handle moves alone.
void TestAnnotationItems::shapeEditorDrag()
{
    QFETCH(int, index);
    QFETCH(int, button);
    QFETCH(int, held);
    QFETCH(QList<int>, moved);
    ShapedText t;
    QVERIFY(t.editor && t.editor->isVisible());
    const QList<QPointF> before = t.editor->controlPoints();
    QWidget *vp = t.view->viewport();
    const QPoint start = t.onView(index);
    // Divisible by 3, so the three moves land on whole pixels: (10, 8), (20, 16), (30, 24).
    const QPoint end = start + QPoint(30, 24);
    QSignalSpy spy(t.editor, &BezierCubicItem::shapeChanged);
    mouse(vp, QEvent::MouseButtonPress, start, Qt::MouseButton(button), Qt::MouseButtons(button));
    for (int step = 1; step <= 3; ++step)
        mouse(vp, QEvent::MouseMove, start + (end - start) * step / 3, Qt::NoButton,
            Qt::MouseButtons(held));
    mouse(vp, QEvent::MouseButtonRelease, end, Qt::MouseButton(button), Qt::NoButton);
    // The point's centre follows the pointer.
    const QPointF delta = t.editor->mapFromScene(t.view->mapToScene(end))
        - t.editor->mapFromScene(t.view->mapToScene(start));
    // The distance is measured in the editor's coordinates, so the view's scale and the item's
    // place are already accounted for. Points not in `moved` must stay exactly as they were.
    QList<QPointF> expected = before;
    for (int i : moved)
        expected[i] += delta;
    QCOMPARE(t.editor->controlPoints(), expected);
    // One signal for each of the three moves, none for press or release.
    QCOMPARE(spy.count(), moved.isEmpty() ? 0 : 3);
    QCOMPARE(t.text->shapePath(), bezierOf(expected));
    QCOMPARE(t.guides(),
        (QList<QLineF> {
            QLineF(expected.at(0), expected.at(1)), QLineF(expected.at(2), expected.at(3))}));
    QVERIFY(t.editor->isVisible());
}

// Makes a main() with a QApplication, which the views and widgets here need.
QTEST_MAIN(TestAnnotationItems)
#include "tst_annotationitems.moc"
