// Notes on a map scene under Xvfb: the window, its anchor dot and the line between them, lock
// and minimise, dragging the anchor, the drawing section round trip (checked by xmllint and an
// independent reader), deletion with undo, and which links a note opens.
#include "../../TestFolders.h"
#include "../../TestTools.h"
#include "../drawing/DrawingTestTools.h"
#include "annotation/NoteTextWidgets.h"
#include "annotation/NotizItem.h"
#include "drawing/PaintItemManager.h"
#include "lessons/ArrowW.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/ClickLabel.h"
#include "mapview/ZRScene.h"

#include <QDesktopServices>
#include <QDir>
#include <QDomDocument>
#include <QGraphicsView>
#include <QSizeGrip>
#include <QTextBrowser>
#include <QtTest>

using drawingtest::DrawingScene;

namespace {

// Drives map notes through the real PaintItemManager and a shown view, reading the results back
// from widget geometry, scene items, saved XML and grabbed pixels. TestNotes builds a fresh scene,
// view and pair of note handlers before a test and takes them down after it, so counts and
// recorded calls belong to one test or data row. The small helpers turn a list index into a note,
// give window and dot centres to compare with the line's two ends, and send mouse events
// synchronously. Most clicks on a note's labels are made by calling slotClickedItem() with the
// label's number. LinkCatcher stands in for the desktop when links are opened.
struct LinkCatcher : QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices finds this by the name "handle", so it must stay a slot with this name and
    // a single QUrl argument.
    void handle(const QUrl &url) { urls.append(url); }
};

// The cast is unchecked: it holds because these tests put nothing but notes into the list. The
// index must exist, as at() does not tolerate one out of range.
NotizItem5 *noteAt(PaintItemBasis *c, int index)
{
    return static_cast<NotizItem5 *>(c->itemList().at(index));
}

// Divides by 2.0 to keep half pixels: a window 221 wide at x 100 has its centre at 210.5. The
// result is in the parent's coordinates, which the tests compare directly with scene points.
QPointF centreOf(const QWidget *w)
{
    return QPointF(w->x() + w->width() / 2.0, w->y() + w->height() / 2.0);
}

// The dot's pos() is its origin, not its middle, so the centre of its bounding rectangle is mapped
// to the scene.
QPointF anchorCentre(const AnchorPointW *a)
{
    return a->mapToScene(a->boundingRect().center());
}

void mouse(QWidget *target, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    // A move event names no causing button; the ones held down travel in buttons. That is how Qt
    // itself tells a drag from a press.
    QMouseEvent e(type, pos, target->mapToGlobal(pos),
        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    // sendEvent() delivers before it returns and does not take the event over, so a local event is
    // enough and callers can check the effect at once.
    QApplication::sendEvent(target, &e);
}

// The scene size is read from the live scene while the map size is fixed, so saving in one scene
// and loading in another use the same map scale.
ItemXmlSizes sizesOf(const DrawingScene &d)
{
    ItemXmlSizes s;
    s.sceneWidth = d.scene->sceneRect().width();
    s.sceneHeight = d.scene->sceneRect().height();
    s.mapWidth = 4000;
    s.mapHeight = 3000;
    return s;
}

// The 16 by 12 pixels match the width and height given in the img tag of the round trip test.
QString pictureDataUrl()
{
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return imageDataUrl(image, QStringLiteral("PNG"));
}

} // namespace

// QtTest runs each private slot as a test, except init() and cleanup(), which surround every test
// and every data row, and the slots ending in _data, which supply the rows.
class TestNotes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newNoteGetsAnchorAndLine();
    void secondNoteStepsAsideFromLine();
    void lockFreezesNote();
    void minimiseKeepsSizeForSaving();
    void anchorDragStoresEveryMove();
    void lineDrawnThickAndClickedThrough();
    void keepsInsideView_data();
    void keepsInsideView();
    void saveAndLoadRoundTrip();
    void deleteAndUndo();
    void links_data();
    void links();
    void draggedWindowTakesLineAlong();

private:
    std::unique_ptr<DrawingScene> d;
    QGraphicsView *view = nullptr;
    // Counts calls of the close-editor handler since init(); locking and deleting a note are each
    // expected to add one.
    int editorCloses = 0;
    // Notes for which editing was requested, in order. An empty list proves that a locked note
    // passed no request on.
    QList<NotizWidget *> edited;
    QTemporaryDir m_dir;
};

void TestNotes::init()
{
    d = std::make_unique<DrawingScene>();
    view = d->showView();
    view->show();
    // Grabbing pixels and sending mouse events need a window that is really on screen, so no test
    // starts before that.
    QVERIFY(QTest::qWaitForWindowExposed(view));
    editorCloses = 0;
    edited.clear();
    // The handlers are set on the class, not on one note, so they serve whichever notes a test
    // creates later. They capture this, which is why cleanup() has to remove them.
    NotizWidget::setCloseEditorHandler([this] { ++editorCloses; });
    NotizWidget::setEditHandler([this](NotizWidget *w) { edited.append(w); });
}

void TestNotes::cleanup()
{
    // Handlers go before the scene does, so nothing the teardown triggers in a note can reach the
    // counters.
    NotizWidget::setCloseEditorHandler(nullptr);
    NotizWidget::setEditHandler(nullptr);
    d.reset();
}

void TestNotes::newNoteGetsAnchorAndLine()
{
    PaintItemManager *c = d->controller.get();
    c->newNote();
    QCOMPARE(c->itemList().size(), 1);
    NotizItem5 *note = noteAt(c, 0);
    QCOMPARE(note->name, QStringLiteral("Notiz"));
    QCOMPARE(note->zValue(), 840.0);
    NotizWidget *w = note->noteWidget();
    QCOMPARE(w->parentWidget(), view);
    QVERIFY(w->isVisible());
    QCOMPARE(w->title(), QStringLiteral("unbenannt"));
    // Centred on the scene.
    QVERIFY(qAbs(centreOf(w).x() - 400) <= 1 && qAbs(centreOf(w).y() - 300) <= 1);
    AnchorPointW *a = w->anchorPoint();
    QVERIFY(a && a->scene() == d->scene.get());
    // The dot starts 25 pixels left of the window and 25 below its lower edge: a window at (300,
    // 225) and 150 high puts it at (275, 400).
    QCOMPARE(a->pos(), QPointF(w->x() - 25, w->y() + w->height() + 25));
    auto *line = static_cast<ArrowW *>(a->firstLine());
    QVERIFY(line && line->scene() == d->scene.get());
    // The type number identifies the line among the scene's items; deleteAndUndo() searches for it
    // again.
    QCOMPARE(line->type(), int(QGraphicsItem::UserType + 12));
    // The line's points are in its own coordinates and must be mapped before comparing. p1 belongs
    // to the dot, p2 to the window's middle.
    QCOMPARE(line->mapToScene(line->line().p1()), anchorCentre(a));
    QCOMPARE(line->mapToScene(line->line().p2()), centreOf(w));
}

void TestNotes::secondNoteStepsAsideFromLine()
{
    PaintItemManager *c = d->controller.get();
    c->newNote();
    c->newNote();
    QCOMPARE(c->itemList().size(), 2);
    const QPoint first = noteAt(c, 0)->noteWidget()->pos();
    const QPoint second = noteAt(c, 1)->noteWidget()->pos();
    QVERIFY2(second != first, "the second note hides the first one's line");
    // The step has to be diagonal and in tens: (10, 10) or (30, 30) passes, (10, 20) does not. A
    // step of (0, 0) would pass both comparisons, hence the separate check before them.
    QCOMPARE((second - first).x(), (second - first).y());
    QCOMPARE((second - first).x() % 10, 0);
}

void TestNotes::lockFreezesNote()
{
    PaintItemManager *c = d->controller.get();
    c->newNote();
    NotizWidget *w = noteAt(c, 0)->noteWidget();
    AnchorPointW *a = w->anchorPoint();
    // Item 4 toggles the lock; the same call further down releases it. Locking also closes the
    // editor, once.
    w->slotClickedItem(4);
    QCOMPARE(editorCloses, 1);
    QVERIFY(w->isLocked());
    QVERIFY(!(a->flags() & QGraphicsItem::ItemIsMovable));
    QVERIFY(!(a->flags() & QGraphicsItem::ItemIsSelectable));
    QVERIFY(w->titleButton()->isHidden());
    QVERIFY(!w->editLabel()->isEnabled());
    QVERIFY(!w->trashLabel()->isEnabled());
    QVERIFY(w->grip()->isHidden());
    // Item 1 toggles between minimised and restored, so two calls end where they began, but the
    // restore has run and must have respected the lock when it came to the size grip.
    w->slotClickedItem(1);
    w->slotClickedItem(1);
    QVERIFY(!w->isMinimised());
    QVERIFY2(w->grip()->isHidden(), "restore showed the grip of a locked note");
    // Editing a locked note does nothing, neither by label nor by double-click.
    w->slotClickedItem(3);
    // Sent to the viewport because that is the child widget which receives a text browser's mouse
    // events.
    QTest::mouseDClick(w->textBrowser()->viewport(), Qt::LeftButton);
    QVERIFY(edited.isEmpty());
    // The trash label of a locked note deletes nothing.
    w->slotClickedItem(5);
    QCOMPARE(c->itemList().size(), 1);
    w->slotClickedItem(4);
    QVERIFY(!w->isLocked());
    QVERIFY(!w->grip()->isHidden());
    QVERIFY(a->flags() & QGraphicsItem::ItemIsMovable);
    // The same call that was ignored under the lock now reaches the edit handler, which shows that
    // the lock alone held it back.
    w->slotClickedItem(3);
    QCOMPARE(edited, QList<NotizWidget *> {w});
}

void TestNotes::minimiseKeepsSizeForSaving()
{
    PaintItemManager *c = d->controller.get();
    c->newNote();
    NotizWidget *w = noteAt(c, 0)->noteWidget();
    w->resize(300, 200);
    w->slotClickedItem(1);
    QVERIFY(w->isMinimised());
    // Polled, since the collapse need not be finished when the click returns.
    QTRY_VERIFY(w->height() < 100);
    // The line ends at the collapsed window's centre.
    auto *line = static_cast<ArrowW *>(w->anchorPoint()->firstLine());
    QCOMPARE(line->mapToScene(line->line().p2()), centreOf(w));
    QDomDocument doc;
    QDomElement item = doc.createElement(QStringLiteral("item"));
    doc.appendChild(item);
    const ItemXmlSizes sizes = sizesOf(*d);
    // Writes the note while it is collapsed, the state in which its current height would be the
    // wrong one to save.
    noteAt(c, 0)->toXml(item, &sizes);
    const QDomElement text = item.firstChildElement("notiz").firstChildElement("text");
    // The saved size is that of the open window, 300 by 200, although the window is now less than
    // 100 high; minmax records the collapsed state separately.
    QCOMPARE(text.attribute("width"), QStringLiteral("300"));
    QCOMPARE(text.attribute("height"), QStringLiteral("200"));
    QCOMPARE(
        item.firstChildElement("notiz").firstChildElement("minmax").text(), QStringLiteral("1"));
    w->slotClickedItem(1);
    QCOMPARE(w->size(), QSize(300, 200));
}

// The line from the anchor to its note is a thick black stroke, and a click on it reaches what
// lies below instead of selecting the line.
void TestNotes::lineDrawnThickAndClickedThrough()
{
    PaintItemManager *c = d->controller.get();
    c->newNote();
    NotizWidget *w = noteAt(c, 0)->noteWidget();
    AnchorPointW *a = w->anchorPoint();
    auto *line = static_cast<ArrowW *>(a->firstLine());
    // A level line 300 pixels long, most of it left of the window.
    w->move(450, 200);
    const QPointF centre = centreOf(w);
    // Takes off the offset from the dot's origin to its middle, so that the middle, not the
    // origin, lands 300 pixels left of the window's centre and at the same height.
    a->setPos(centre.x() - 300 - a->boundingRect().center().x(),
        centre.y() - a->boundingRect().center().y());
    line->updatePosition();
    QCOMPARE(line->mapToScene(line->line().p1()), anchorCentre(a));
    QCOMPARE(line->mapToScene(line->line().p2()), centre);
    // A stroke five pixels wide reaches 2.5 to either side of the line. If boundingRect() were
    // smaller, repainting would leave parts of the stroke behind.
    const QRectF painted
        = QRectF(line->line().p1(), line->line().p2()).normalized().adjusted(-2.5, -2.5, 2.5, 2.5);
    QVERIFY(line->boundingRect().contains(painted));
    // The line's shape does cover its middle, so the click below passes through for another reason
    // than missing the line.
    QVERIFY(line->shape().contains(line->mapFromScene(centre - QPointF(150, 0))));

    const QPoint middle = view->mapFromScene(centre - QPointF(150, 0));
    QWidget *vp = view->viewport();
    // Measured across the line, in the view as drawn: five pixels of black.
    int dark = 0;
    // Counts dark pixels in a column of 25, twelve above and twelve below the line. The count is
    // reset on each call because the check repeats it until it fits.
    const auto thickness = [&] {
        const QImage shot = vp->grab().toImage();
        dark = 0;
        for (int y = middle.y() - 12; y <= middle.y() + 12; ++y)
            dark += qGray(shot.pixel(middle.x(), y)) < 100;
        return dark;
    };
    // Four to six allows for a blurred edge around the expected five. thickness() must stand
    // first, as it refreshes dark for the second condition.
    QTRY_VERIFY2(thickness() >= 4 && dark <= 6, qPrintable(QStringLiteral("%1 dark").arg(dark)));

    // A selectable square of 40 by 40 centred on the line's middle, with a lower z value, so the
    // press hits both and the line is on top.
    auto *below = new QGraphicsRectItem(QRectF(-20, -20, 40, 40));
    below->setPos(centre - QPointF(150, 0));
    below->setFlag(QGraphicsItem::ItemIsSelectable);
    below->setZValue(600);
    d->scene->addItem(below);
    QVERIFY(line->zValue() > below->zValue());
    mouse(vp, QEvent::MouseButtonPress, middle, Qt::LeftButton);
    // The item that accepts a press becomes the mouse grabber. The line must not, or the square
    // below would never be selected.
    QVERIFY(d->scene->mouseGrabberItem() != line);
    QVERIFY(!line->isSelected());
    QVERIFY(below->isSelected());
    mouse(vp, QEvent::MouseButtonRelease, middle, Qt::NoButton);
    QVERIFY(!line->isSelected());
    // Deleting a graphics item also takes it out of its scene, so the scene does not delete it a
    // second time.
    delete below;
}

void TestNotes::anchorDragStoresEveryMove()
{
    PaintItemManager *c = d->controller.get();
    c->newNote();
    NotizWidget *w = noteAt(c, 0)->noteWidget();
    AnchorPointW *a = w->anchorPoint();
    auto *line = static_cast<ArrowW *>(a->firstLine());
    // Set directly, the line follows at once.
    a->setPos(120, 80);
    QCOMPARE(line->mapToScene(line->line().p1()), anchorCentre(a));

    const QPointF stored = a->mapPosition();
    QWidget *vp = view->viewport();
    // Starts from where the dot is now, since earlier drags have moved it, and gets there in four
    // equal steps: 60 gives 15, 30, 45 and 60.
    auto drag = [&](int dx) {
        const QPoint start = view->mapFromScene(anchorCentre(a));
        mouse(vp, QEvent::MouseButtonPress, start, Qt::LeftButton);
        for (int step = 1; step <= 4; ++step)
            mouse(vp, QEvent::MouseMove, start + QPoint(dx * step / 4, 0), Qt::LeftButton);
        mouse(vp, QEvent::MouseButtonRelease, start + QPoint(dx, 0), Qt::NoButton);
    };
    // A press and release on the spot must leave the stored map position exactly as it was,
    // without rounding it through pixels.
    drag(0);
    QCOMPARE(a->mapPosition(), stored);
    // A small drag is kept too: re-placed from its map position, the dot stays where it was
    // dropped instead of jumping back at the next zoom or pan.
    drag(4);
    const QPointF nudged = a->pos();
    QCOMPARE(nudged, QPointF(124, 80));
    // placeItem() sets the dot from its stored map position, so a drag that moved only the dot on
    // screen would show up here as a jump back.
    d->scene->placeItem(a);
    QVERIFY2(QLineF(a->pos(), nudged).length() < 1.0,
        qPrintable(QStringLiteral("dropped at x %1, re-placed at x %2")
                       .arg(nudged.x())
                       .arg(a->pos().x())));
    drag(60);
    // From 124 the drag should end near 184; the limit of 170 leaves some room.
    QVERIFY(a->pos().x() > 170);
    QVERIFY2(a->mapPosition() != stored, "a real drag was not stored");
    QCOMPARE(line->mapToScene(line->line().p1()), anchorCentre(a));
    // The stored map position puts the dot back where it was dropped.
    const QPointF dropped = a->pos();
    d->scene->placeItem(a);
    QVERIFY(QLineF(a->pos(), dropped).length() < 1.0);
}

void TestNotes::keepsInsideView_data()
{
    // Positions in units of the window: q is a quarter of its width, r what is left of the
    // view beside it.
    QTest::addColumn<QString>("where");
    QTest::newRow("inside stays") << "inside";
    QTest::newRow("a quarter off the left stays") << "quarter";
    QTest::newRow("more off the left") << "left";
    QTest::newRow("above the top") << "top";
    QTest::newRow("more than a quarter beyond the right") << "right";
    QTest::newRow("more than a quarter below the bottom") << "bottom";
}

void TestNotes::keepsInsideView()
{
    QFETCH(QString, where);
    d->controller->newNote();
    NotizWidget *w = noteAt(d->controller.get(), 0)->noteWidget();
    w->resize(220, 140);
    // The expected values below rest on this view size, so a different one fails here rather than
    // as a puzzling offset.
    QCOMPARE(w->parentWidget()->size(), QSize(804, 604));
    // With a window of 220 by 140, q is 55, rx is 584 and ry is 464. At x -55 the window stays, at
    // -56 it returns to 0; at x 640, one past 584 + 55, it returns to 584.
    const int q = w->width() / 4;
    const int rx = 804 - w->width();
    const int ry = 604 - w->height();
    QPoint moveTo(100, 100);
    QPoint expected(100, 100);
    if (where == "quarter")
        moveTo = expected = QPoint(-q, 100);
    else if (where == "left")
        moveTo = QPoint(-q - 1, 100), expected = QPoint(0, 100);
    else if (where == "top")
        moveTo = QPoint(100, -1), expected = QPoint(100, 0);
    else if (where == "right")
        moveTo = QPoint(rx + q + 1, 100), expected = QPoint(rx, 100);
    else if (where == "bottom")
        moveTo = QPoint(100, ry + w->height() / 4 + 1), expected = QPoint(100, ry);
    w->move(moveTo);
    // move() only places the window; the position is compared after the button release that ends a
    // drag has been delivered.
    QMouseEvent release(
        QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
    QCOMPARE(w->pos(), expected);
}

void TestNotes::saveAndLoadRoundTrip()
{
    PaintItemManager *c = d->controller.get();
    c->newNote();
    c->newNote();
    c->newNote();
    // Each of the three notes carries its own case: rich text with a link and a picture, a lock,
    // and a minimised window with an empty title.
    NotizWidget *linked = noteAt(c, 0)->noteWidget();
    linked->setTitle(QStringLiteral("Rhein"));
    linked->textBrowser()->setHtml(QStringLiteral(
        "<p>Quelle: <a href=\"https://example.org/rhein\">Rhein</a> <img src=\"%1\" width=\"16\" "
        "height=\"12\"></p>")
                                       .arg(pictureDataUrl()));
    linked->move(40, 60);
    linked->anchorPoint()->setPos(300, 400);
    // Stores the map position explicitly after setPos(), so the saved position and the one on
    // screen belong together.
    d->scene->storeItemPosition(linked->anchorPoint(), QPointF(300, 400));
    NotizWidget *locked = noteAt(c, 1)->noteWidget();
    locked->setTitle(QStringLiteral("Gesperrt"));
    locked->setLocked(true);
    NotizWidget *small = noteAt(c, 2)->noteWidget();
    small->setTitle(QString());
    small->resize(260, 180);
    small->minimize();
    QTest::qWait(20);

    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("drawing"));
    doc.appendChild(root);
    c->saveSection(root, sizesOf(*d));
    QDir().mkpath(testtools::buildPath("tests"));
    // Left in build/tests as the scene fixture with notes.
    const QString file = testtools::buildPath("tests/notes-scene.xml");
    QVERIFY(testtools::writeFile(file, doc.toByteArray(1)));
    // xmllint checks only that the file is well formed; its content is judged by the reader script
    // after it.
    const testtools::SToolResult lint
        = testtools::run(QStringLiteral("xmllint"), {"--noout", file});
    QVERIFY2(lint.exitCode == 0, lint.err.constData());
    const testtools::SToolResult r
        = testtools::runPython(testtools::testsPath("atlas/annotation/read_notes.py"), {file});
    QVERIFY2(r.exitCode == 0, r.out.constData());
    const QStringList lines = QString::fromUtf8(r.out).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    // The window's position is saved as a share of the scene: 40 of 800 is 0.050 and 60 of 600 is
    // 0.100.
    QVERIFY2(lines.at(0).startsWith("notiz Rhein minmax=0 locked=0")
            && lines.at(0).contains("pos=0.050,0.100")
            && lines.at(0).endsWith("links=1 pictures=1"),
        qPrintable(lines.at(0)));
    QVERIFY2(lines.at(1).startsWith("notiz Gesperrt minmax=0 locked=1"), qPrintable(lines.at(1)));
    // The empty title comes back as the default one, and the size is that of the open window, not
    // the collapsed one.
    QVERIFY2(lines.at(2).startsWith("notiz unbenannt minmax=1 locked=0 size=260x180"),
        qPrintable(lines.at(2)));

    const QPointF anchorScene = linked->anchorPoint()->pos();
    const QPointF anchorMap = linked->anchorPoint()->mapPosition();
    // Loading goes into a second scene with its own controller and view, so nothing can be carried
    // over from the first except through the XML.
    DrawingScene e;
    QGraphicsView *view2 = e.showView();
    view2->show();
    QDomDocument read;
    QVERIFY(read.setContent(doc.toByteArray()));
    QVERIFY(e.controller->loadSection(read.documentElement(), sizesOf(e)));
    PaintItemManager *c2 = e.controller.get();
    QStringList ids;
    for (AbstractContent *item : c2->itemList())
        ids << item->name;
    // Names after the first get a number, and loading keeps the order in which the notes were
    // saved.
    QCOMPARE(ids, (QStringList {"Notiz", "Notiz1", "Notiz2"}));
    NotizWidget *r0 = noteAt(c2, 0)->noteWidget();
    QCOMPARE(r0->parentWidget(), view2);
    QCOMPARE(r0->title(), QStringLiteral("Rhein"));
    QCOMPARE(r0->pos(), QPoint(40, 60));
    QVERIFY(r0->document()->toHtml().contains("https://example.org/rhein"));
    QVERIFY(r0->document()->toHtml().contains("data:image/"));
    QVERIFY(QLineF(r0->anchorPoint()->mapPosition(), anchorMap).length() < 1.0);
    QVERIFY(QLineF(r0->anchorPoint()->pos(), anchorScene).length() < 1.0);
    QVERIFY(noteAt(c2, 1)->noteWidget()->isLocked());
    QVERIFY(!(noteAt(c2, 1)->noteWidget()->anchorPoint()->flags() & QGraphicsItem::ItemIsMovable));
    NotizWidget *r2 = noteAt(c2, 2)->noteWidget();
    QCOMPARE(r2->title(), QStringLiteral("unbenannt"));
    QVERIFY(r2->isMinimised());
    // Checked before restore(), as the loaded note is still collapsed and its own size would not
    // show this.
    QCOMPARE(r2->restoredSize(), QSize(260, 180));
    QTest::qWait(20);
    r2->restore();
    QCOMPARE(r2->size(), QSize(260, 180));
}

void TestNotes::deleteAndUndo()
{
    PaintItemManager *c = d->controller.get();
    c->newNote();
    NotizItem5 *note = noteAt(c, 0);
    NotizWidget *w = note->noteWidget();
    w->move(100, 120);
    w->anchorPoint()->setPos(500, 450);
    d->scene->storeItemPosition(w->anchorPoint(), QPointF(500, 450));
    // Remembered before deleting, because the dot is gone from the note afterwards.
    const QPointF map = w->anchorPoint()->mapPosition();
    w->slotClickedItem(5);
    QVERIFY(c->itemList().isEmpty());
    QVERIFY(!w->isVisible());
    // Deletion takes the dot away but keeps the hidden window, so w and note stay usable for the
    // undo below.
    QVERIFY(!w->anchorPoint());
    QCOMPARE(editorCloses, 1);
    for (QGraphicsItem *item : d->scene->items())
        QVERIFY(item->type() != int(QGraphicsItem::UserType + 12)
            && item->type() != int(QGraphicsItem::UserType + 33));
    c->undo();
    QCOMPARE(c->itemList().size(), 1);
    // Undo brings back the same note object, not a copy with equal content.
    QCOMPARE(noteAt(c, 0), note);
    QVERIFY(w->isVisible());
    QCOMPARE(w->pos(), QPoint(100, 120));
    QVERIFY(w->anchorPoint());
    // The map position must return practically exactly, while the scene position may differ by
    // less than a pixel.
    QVERIFY(QLineF(w->anchorPoint()->mapPosition(), map).length() < 1e-6);
    QVERIFY(QLineF(w->anchorPoint()->pos(), QPointF(500, 450)).length() < 1.0);
    // Fetched only now, since a pointer to the line taken before the deletion might no longer be
    // valid.
    auto *line = static_cast<ArrowW *>(w->anchorPoint()->firstLine());
    QCOMPARE(line->mapToScene(line->line().p2()), centreOf(w));
    // Hiding the drawings hides the note with its dot and line.
    c->setItemsVisible(false, false);
    QVERIFY(!w->isVisible() && !w->anchorPoint()->isVisible() && !line->isVisible());
    c->setItemsVisible(true, false);
    QVERIFY(w->isVisible() && w->anchorPoint()->isVisible() && line->isVisible());
    c->redo();
    QVERIFY(c->itemList().isEmpty());
    QVERIFY(!w->isVisible());
}

void TestNotes::links_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opened");
    QTest::newRow("http") << "http://example.org/a" << true;
    QTest::newRow("https") << "https://example.org/b?c=1" << true;
    QTest::newRow("mailto") << "mailto:lehrer@example.org" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    // QUrl turns the scheme into lower case, so capitals make no difference to the outcome.
    QTest::newRow("FILE upper case") << "FILE:///etc/passwd" << false;
    QTest::newRow("ftp") << "ftp://example.org/x" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("smb") << "smb://server/share" << false;
    QTest::newRow("relative") << "notes/other.html" << false;
    // A permitted scheme is not enough for a web link: the host is empty here. The mailto row
    // passes without one.
    QTest::newRow("http without host") << "http:///x" << false;
}

void TestNotes::links()
{
    QFETCH(QString, url);
    QFETCH(bool, opened);
    LinkCatcher catcher;
    // Refused schemes get the catcher too. A link wrongly let through is then counted instead of
    // starting a program on the test machine.
    const QStringList schemes {"http", "https", "mailto", "file", "ftp", "javascript", "smb", ""};
    for (const QString &s : schemes)
        QDesktopServices::setUrlHandler(s, &catcher, "handle");
    d->controller->newNote();
    NotizWidget *w = noteAt(d->controller.get(), 0)->noteWidget();
    // Has to be announced before the click. QtTest also fails the test if the expected warning
    // never comes, so a silent refusal is not accepted.
    if (!opened)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("link refused"));
    // As a click on a link of the note's text reports it.
    emit w->textBrowser()->anchorClicked(QUrl(url));
    // Done before the comparisons, because a failing QCOMPARE leaves the function at once and
    // would skip it.
    for (const QString &s : schemes)
        QDesktopServices::unsetUrlHandler(s);
    QCOMPARE(catcher.urls.size(), opened ? 1 : 0);
    if (opened)
        QCOMPARE(catcher.urls.first(), QUrl(url));
}

// Dragging the window by its title bar: the line ends at the window's middle when it is let go.
void TestNotes::draggedWindowTakesLineAlong()
{
    d->controller->newNote();
    NotizWidget *w = noteAt(d->controller.get(), 0)->noteWidget();
    auto *line = static_cast<ArrowW *>(w->anchorPoint()->firstLine());
    auto *header = w->findChild<QWidget *>(QStringLiteral("header"));
    // Halfway between the title button and the lock label, so the press falls on the bare header
    // rather than on one of its controls.
    const QPoint grab(
        (w->titleButton()->geometry().right() + w->lockLabel()->geometry().left()) / 2,
        header->height() / 2);
    const QPoint start = w->pos();
    // The mouse moves over the screen; the window follows it.
    const QPoint global = header->mapToGlobal(grab);
    // The header moves with the window, so the local position is worked out anew from the screen
    // position for each event; a fixed one would be wrong after the first step.
    auto send = [header](QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, header->mapFromGlobal(at), at,
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(header, &e);
    };
    send(QEvent::MouseButtonPress, global, Qt::LeftButton);
    // Five steps of (12, 8) add up to (60, 40), the point of the release and the distance the
    // window must have moved.
    for (int step = 1; step <= 5; ++step)
        send(QEvent::MouseMove, global + QPoint(12 * step, 8 * step), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, global + QPoint(60, 40), Qt::NoButton);
    QCOMPARE(w->pos(), start + QPoint(60, 40));
    QCOMPARE(line->mapToScene(line->line().p2()), centreOf(w));
}

QTEST_MAIN(TestNotes)
#include "tst_notes.moc"
