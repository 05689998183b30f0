// The drawing section of scene documents: written, cleared and read back into the same
// items, checked by an independent reader; the hand-written fixture with every item kind;
// hostile documents that must load without harm.
#include "DrawingTestTools.h"

#include "annotation/BildItem2.h"
#include "annotation/GraphicsPathItem.h"
#include "annotation/GraphicsSimpleTextItem.h"
#include "annotation/LabelItem.h"
#include "annotation/SnapShotItems.h"
#include "annotation/TextContent.h"
#include "drawing/UndoRedoManager.h"
#include "mapview/ItemData.h"

#include "../../TestFolders.h"
#include "../../TestTools.h"

#include <QDir>
#include <QDomDocument>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <cmath>

using namespace drawingtest;

namespace {

// Draws one set of items with the tools, turns it into XML text and loads such text, or a file
// from disk, back into a scene to compare names, places, sizes and contents. The helpers here are
// shared by the tests: one fills a scene, one saves it, one reads a file, and this one gives the
// sizes that saving and loading both need. Since positions are stored relative to the map, a
// section must be read with the sizes it was written with. Each test builds its own scene, so
// nothing carries over from one to the next.
ItemXmlSizes sizesOf(const DrawingScene &d)
{
    ItemXmlSizes sizes;
    sizes.sceneWidth = d.scene->sceneRect().width();
    sizes.sceneHeight = d.scene->sceneRect().height();
    // A fixed map size, not one asked of the scene, so two scenes made in the same way give equal
    // sizes.
    sizes.mapWidth = 4000;
    sizes.mapHeight = 3000;
    return sizes;
}

// Returns the root element of the file. A file that cannot be opened and one that is not
// well-formed XML both give a null element, so a caller that must tell a bad file from an empty
// section checks isNull(). The caller's document is filled on the way.
QDomElement readSection(QDomDocument &document, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return QDomElement();
    return document.documentElement();
}

// saveSection fills an element it is given, so the root is made and put into the document first.
QString saveToText(PaintItemManager *c, const ItemXmlSizes &sizes)
{
    QDomDocument document;
    QDomElement section = document.createElement(QStringLiteral("paint"));
    document.appendChild(section);
    c->saveSection(section, sizes);
    return document.toString();
}

// A drawing of every kind the tools make.
void drawEverything(DrawingScene &d)
{
    PaintItemManager *c = d.controller.get();
    c->setDrawingColour(QColor(0, 0, 255));
    c->setPenWidth(4);
    c->setPaintMode(PaintItem::Line);
    // Press, move and release make a line with two vertices, the start and the end.
    sendMouse(c, QEvent::GraphicsSceneMousePress, QPointF(100, 100));
    sendMouse(c, QEvent::GraphicsSceneMouseMove, QPointF(300, 180));
    sendMouse(c, QEvent::GraphicsSceneMouseRelease, QPointF(300, 180));
    c->setMeasureMode(20.0f, true);
    for (const QPointF &p : {QPointF(400, 400), QPointF(500, 420), QPointF(600, 380)})
        click(c, p);
    // The distance line gets no double-click: changing the tool has to finish it with its three
    // points, which the round trip checks later.
    c->setPaintMode(PaintItem::Text);
    TextContent *text = c->createText(QPointF(500, 150));
    text->setSelected(true);
    QString old;
    c->commitText(QStringLiteral("Rhein"), old);
    text->setSelected(false);
    QPixmap stamp(24, 16);
    stamp.fill(Qt::magenta);
    c->setStampPixmap(stamp, 0.5, 1.0);
    c->setPaintMode(PaintItem::Stamp);
    c->createItem(PaintItem::Stamp, QPointF(200, 450));
    c->setPaintMode(PaintItem::Pointer);
    QImage picture(90, 60, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    // Goes to the snapshot list, so itemList holds four items after this function and not five.
    c->addSnapshot(QPointF(600, 60), picture);
}

} // namespace

class TestDrawingSection : public QObject
{
    Q_OBJECT

private slots:
    void saveClearLoadGivesSameItems();
    void independentReaderSeesEveryElement();
    void fixtureLoadsEveryKind();
    void readingTwiceGivesSameItems();
    void sectionWithoutSnapshotsKeepsThem();
    void legendPictureKeepsPlaceAndSize();
    void hostileDocumentsLoadSafely_data();
    void hostileDocumentsLoadSafely();

private:
    // The folder and what was written into it are removed together with the test object.
    QTemporaryDir m_dir;
};

void TestDrawingSection::saveClearLoadGivesSameItems()
{
    DrawingScene d;
    drawEverything(d);
    PaintItemManager *c = d.controller.get();
    const ItemXmlSizes sizes = sizesOf(d);
    // Values are noted rather than item pointers, because these items are taken away before the
    // section is loaded.
    QStringList ids;
    QList<QRectF> rects;
    QList<QPointF> positions;
    for (AbstractContent *item : c->itemList()) {
        ids << item->name;
        rects << item->contentsRect();
        positions << item->pos();
    }
    // The order is that of drawing. Both lines share the name "Path", and the second one gets a
    // number to stay distinct.
    QCOMPARE(ids, (QStringList {"Path", "Path1", "Text", "Object"}));
    const QString saved = saveToText(c, sizes);
    c->deleteAll(false);
    // Emptied so that the four undo steps counted after loading come from the load alone.
    c->clearUndo();
    // Without this the old snapshot could stand in for the loaded one in the count at the end.
    c->clearSnapshots();
    QVERIFY(c->itemList().isEmpty());
    QDomDocument document;
    QVERIFY(document.setContent(saved));
    QVERIFY(c->loadSection(document.documentElement(), sizes));
    QCOMPARE(c->itemList().size(), 4);
    // One step for each of the four items; the loaded snapshot adds none.
    QCOMPARE(c->undoRedoManager()->undoStack()->count(), 4);
    for (int i = 0; i < 4; ++i) {
        AbstractContent *item = c->itemList().at(i);
        QCOMPARE(item->name, ids.at(i));
        QVERIFY2(std::abs(item->contentsRect().width() - rects.at(i).width()) < 0.01,
            qPrintable(ids.at(i)));
        // Positions are stored relative to the map: a tiny rounding of six digits.
        QVERIFY2(QLineF(item->pos(), positions.at(i)).length() < 1.0, qPrintable(ids.at(i)));
    }
    // static_cast does not check the type. The names compared in the loop settle which kind stands
    // at which index, so these casts must stay below it.
    auto *line = static_cast<GraphicsPathItem *>(c->itemList().at(0));
    QCOMPARE(line->pathType(), int(PaintItem::Line));
    QCOMPARE(line->pen.color(), QColor(0, 0, 255));
    QCOMPARE(line->pen.width(), 4);
    QCOMPARE(line->vertices().size(), 2);
    auto *distance = static_cast<GraphicsPathItem *>(c->itemList().at(1));
    QCOMPARE(distance->pathType(), int(PaintItem::Measure));
    // Three points make two segments: two segment labels and the total, which comes last.
    QCOMPARE(distance->pathChildren().size(), 3);
    QCOMPARE(distance->vertices().size(), 3);
    // Gives null for a child of another kind, which the next check catches before the pointer is
    // used.
    auto *total = dynamic_cast<GraphicsSimpleTextItem *>(distance->pathChildren().last());
    QVERIFY(total && total->highlighted);
    QVERIFY(total->text().endsWith(QStringLiteral(" km")));
    QCOMPARE(
        static_cast<TextContent *>(c->itemList().at(2))->toPlainText(), QStringLiteral("Rhein"));
    QCOMPARE(static_cast<LabelItem *>(c->itemList().at(3))->pixmap().size(), QSize(24, 16));
    QCOMPARE(c->snapshotList().size(), 1);
    QCOMPARE(c->snapshotList().first()->picture().size(), QSize(90, 60));
}

void TestDrawingSection::independentReaderSeesEveryElement()
{
    DrawingScene d;
    drawEverything(d);
    const QString file = m_dir.filePath(QStringLiteral("section.xml"));
    QVERIFY(testtools::writeFile(file, saveToText(d.controller.get(), sizesOf(d)).toUtf8()));
    // The script reads the file without the program's own loading code, so an error that saving
    // and loading share still shows up here. It prints one line per element, in the order of the
    // file.
    const testtools::SToolResult r
        = testtools::runPython(testtools::testsPath("atlas/drawing/check_section.py"), {file});
    QVERIFY2(r.exitCode == 0, r.out.constData());
    // The empty part after the last line break is dropped, or the list would be one longer than
    // expected.
    QCOMPARE(QString::fromUtf8(r.out).split('\n', Qt::SkipEmptyParts),
        (QStringList {"path 2 children=0", "path 8 children=3", "text", "object", "snapshot"}));
    const testtools::SToolResult lint
        = testtools::run(QStringLiteral("xmllint"), {"--noout", file});
    QVERIFY2(lint.exitCode == 0, lint.err.constData());
}

// The file stays the same when the code changes. If saving and loading both changed in the same
// way, a round trip would still pass, but files written earlier would no longer be read; this test
// notices that.
void TestDrawingSection::fixtureLoadsEveryKind()
{
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    QDomDocument document;
    const QDomElement section
        = readSection(document, testtools::testsPath("atlas/drawing/fixtures/scene-section.xml"));
    QVERIFY(!section.isNull());
    QVERIFY(c->loadSection(section, sizesOf(d)));
    QStringList ids;
    for (AbstractContent *item : c->itemList())
        ids << item->name;
    QCOMPARE(ids, (QStringList {"Path", "Path1", "Text", "Object"}));
    auto *line = static_cast<GraphicsPathItem *>(c->itemList().at(0));
    QCOMPARE(line->pen.color(), QColor(0, 0, 255));
    QCOMPARE(line->pen.width(), 4);
    auto *distance = static_cast<GraphicsPathItem *>(c->itemList().at(1));
    // One label fewer than on the drawn line: here the total is the second of two children.
    QCOMPARE(distance->pathChildren().size(), 2);
    auto *total = static_cast<GraphicsSimpleTextItem *>(distance->pathChildren().at(1));
    QVERIFY(total->highlighted);
    QCOMPARE(total->labelFont.pointSize(), 8); // stored size 12 reads as 8 pt bold
    auto *text = static_cast<TextContent *>(c->itemList().at(2));
    QCOMPARE(text->toPlainText(), QStringLiteral("Rhein"));
    QCOMPARE(text->textColor(), QColor(0, 128, 0));
    QVERIFY(text->hasShape());
    QCOMPARE(static_cast<LabelItem *>(c->itemList().at(3))->pixmap().size(), QSize(4, 3));
    QCOMPARE(c->snapshotList().size(), 1);
    QCOMPARE(c->snapshotList().first()->picture().size(), QSize(6, 4));
    // The picture of an unknown map is shown without its archive picture.
    QCOMPARE(c->pictureList().size(), 1);
    QVERIFY(c->pictureList().first()->isShown());
    // The snapshot and the legend picture are loaded as well but add no undo steps.
    QCOMPARE(c->undoRedoManager()->undoStack()->count(), 4);
}

void TestDrawingSection::readingTwiceGivesSameItems()
{
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    QDomDocument document;
    const QDomElement section
        = readSection(document, testtools::testsPath("atlas/drawing/fixtures/scene-section.xml"));
    c->loadSection(section, sizesOf(d));
    // items() counts child items too, so a label or button left behind by the second load would
    // show in this number even if itemList were right.
    const int sceneItems = d.scene->items().size();
    c->loadSection(section, sizesOf(d));
    QCOMPARE(c->itemList().size(), 4);
    QCOMPARE(d.scene->items().size(), sceneItems);
}

void TestDrawingSection::sectionWithoutSnapshotsKeepsThem()
{
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    QImage picture(50, 50, QImage::Format_ARGB32);
    picture.fill(Qt::yellow);
    c->addSnapshot(QPointF(10, 10), picture);
    QDomDocument document;
    // A section without any content says nothing about snapshots, and that must not be taken as an
    // order to remove those on the scene.
    QVERIFY(document.setContent(QStringLiteral("<paint/>")));
    c->loadSection(document.documentElement(), sizesOf(d));
    QCOMPARE(c->snapshotList().size(), 1);
}

// A legend picture the user moved and sized comes back there, not centred and fitted anew.
void TestDrawingSection::legendPictureKeepsPlaceAndSize()
{
    DrawingScene d;
    PaintItemManager *c = d.controller.get();
    QPixmap picture(120, 80);
    picture.fill(Qt::darkGreen);
    c->showPicture(QStringLiteral("900100_999_01_01_Bild"), picture, QStringLiteral("Alpen"));
    BildLabelItem *label = c->pictureList().first()->labelItem();
    // Done after showPicture, which places and sizes the picture itself and would overwrite these
    // values.
    label->setPos(210, 170);
    // The frame adds 10 on each side, so the picture's own size is 140 by 100. The 180 by 120 set
    // here differs from it, so a picture opened afresh could not pass for a restored one.
    label->resizeContents(QRectF(-90, -60, 180, 120), false);
    const QString text = saveToText(c, sizesOf(d));

    // A second scene with a controller of its own: what it shows can only come from the text.
    DrawingScene e;
    QDomDocument document;
    QVERIFY(document.setContent(text));
    QVERIFY(e.controller->loadSection(document.documentElement(), sizesOf(e)));
    QCOMPARE(e.controller->pictureList().size(), 1);
    BildItem2 *viewer = e.controller->pictureList().first();
    QVERIFY(viewer->isShown());
    QCOMPARE(viewer->name(), QStringLiteral("Alpen"));
    BildLabelItem *read = viewer->labelItem();
    // The position goes through map-relative numbers and may be slightly rounded, while the
    // rectangle below must come back exactly.
    QVERIFY2(QLineF(read->pos(), QPointF(210, 170)).length() < 1.0,
        qPrintable(QStringLiteral("%1,%2").arg(read->pos().x()).arg(read->pos().y())));
    QCOMPARE(read->contentsRect(), QRectF(-90, -60, 180, 120));
    QVERIFY(read->isVisible());
}

void TestDrawingSection::hostileDocumentsLoadSafely_data()
{
    QTest::addColumn<QString>("file");
    // One row per XML file in the folder, sorted by name, so a new file there becomes a test case
    // without a change here.
    const QDir seeds(testtools::testsPath("fuzz/atlas/atlas_drawing_section/seed"));
    for (const QString &name : seeds.entryList({"*.xml"}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << seeds.filePath(name);
}

void TestDrawingSection::hostileDocumentsLoadSafely()
{
    QFETCH(QString, file);
    DrawingScene d;
    // The view is needed further down, where the loaded scene is painted.
    d.showView();
    PaintItemManager *c = d.controller.get();
    QDomDocument document;
    const QDomElement section = readSection(document, file);
    QVERIFY(!section.isNull());
    // The documents are well-formed XML, so loading has to succeed and cope with odd values
    // instead of refusing the section.
    QVERIFY(c->loadSection(section, sizesOf(d)));
    for (AbstractContent *item : c->itemList()) {
        const QRectF r = item->contentsRect();
        // Checked before the upper limit, so a width that is not a number is reported as such.
        QVERIFY(std::isfinite(r.width()) && std::isfinite(r.height()));
        // At most 22000 in either direction, whatever size the document asks for.
        QVERIFY(r.width() <= 5500 * 4 && r.height() <= 5500 * 4);
        QVERIFY(std::isfinite(item->pos().x()) && std::isfinite(item->pos().y()));
    }
    // Snapshots are not in itemList, so the loop above does not reach them.
    for (SnapShotItem *snapshot : c->snapshotList())
        QVERIFY(snapshot->boundingRect().width() < 20000);
    // Everything read can be drawn and written again.
    d.view->grab();
    // Saving walks over the loaded items once more, so values that loading let through must not
    // break the writer.
    QVERIFY(!saveToText(c, sizesOf(d)).isEmpty());
}

QTEST_MAIN(TestDrawingSection)
#include "tst_drawingsection.moc"
