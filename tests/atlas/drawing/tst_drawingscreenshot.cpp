// A sample map in a real OpenGL view with a path, a distance line with its segment and total
// labels, a text and a snapshot with its two buttons; the screenshot is written to
// build/tests/drawing-screenshot.png and the saved section to build/tests/drawing-section.xml,
// which must pass xmllint, hold two "path" items with "path-svg" and read back as "Path" and
// "Path1".
#include "DrawingTestTools.h"

#include "../mapview/MapViewTestTools.h"

#include "../../TestFolders.h"
#include "annotation/ClickItems.h"
#include "annotation/GraphicsPathItem.h"
#include "annotation/SnapShotItems.h"
#include "annotation/TextContent.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/OpenGLWidget.h"

#include <QDomDocument>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSignalSpy>
#include <QtTest>

// Drives the drawing controller with mouse events and direct tool calls on a sample map that is
// already on the screen. The pixels are grabbed first, then the same items are saved as XML,
// checked by a command-line tool and loaded again over themselves. Scene and view outlive the
// controller, which lives in an inner block and is taken off the scene at its end.
class TestDrawingScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void sampleMapWithDrawings();
};

void TestDrawingScreenshot::sampleMapWithDrawings()
{
    ZRScene scene(QStringLiteral("screenshot"));
    MainGraphicsView view;
    QVERIFY(mapviewtest::showSampleMap(scene, view));
    {
        PaintItemManager controller;
        controller.setScene(&scene);
        scene.setDrawingController(&controller);
        using drawingtest::click;
        using drawingtest::sendMouse;
        controller.setDrawingColour(QColor(0, 0, 200));
        controller.setPenWidth(5);
        controller.setPaintMode(PaintItem::PolyLine);
        for (const QPointF &p : {QPointF(80, 120), QPointF(220, 80), QPointF(300, 200)})
            click(&controller, p);
        // A double-click on the spot of the last click ends the line, so the next clicks start a
        // new one.
        sendMouse(&controller, QEvent::GraphicsSceneMouseDoubleClick, QPointF(300, 200));
        // This call also switches the tool to measuring, so no setPaintMode is needed before the
        // clicks.
        controller.setMeasureMode(40.0f, true);
        for (const QPointF &p : {QPointF(120, 420), QPointF(320, 470), QPointF(480, 400)})
            click(&controller, p);
        sendMouse(&controller, QEvent::GraphicsSceneMouseDoubleClick, QPointF(480, 400));
        controller.setTextColour(QColor(200, 0, 0));
        controller.setPaintMode(PaintItem::Text);
        TextContent *text = controller.createText(QPointF(560, 120));
        QString old;
        controller.commitText(QStringLiteral("Mittelmeer"), old);
        text->setSelected(false);
        controller.setPaintMode(PaintItem::Pointer);
        QImage section(200, 130, QImage::Format_ARGB32);
        section.fill(QColor(240, 220, 160));
        controller.addSnapshot(QPointF(560, 300), section);
        // Two lines and the text; the snapshot is counted in a list of its own.
        QCOMPARE(controller.itemList().size(), 3);
        QCOMPARE(controller.snapshotList().size(), 1);
        QTest::qWait(600); // fade-ins end

        const QImage shot = mapviewtest::drawnPixels(view);
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(testtools::buildPath("tests/drawing-screenshot.png")));
        // The snapshot's buttons and the red total label are on the screen.
        SnapShotItem *snapshot = controller.snapshotList().first();
        // A point 4 units inside the button, taken from the snapshot's coordinates to the scene's.
        // isVisible below tells just that the buttons are not hidden; the viewport check shows
        // that this point is really within the window.
        const QPointF close
            = snapshot->mapToScene(snapshot->closeButtonItem()->pos() + QPointF(4, 4));
        QVERIFY(snapshot->closeButtonItem()->isVisible());
        QVERIFY(snapshot->copyButtonItem()->isVisible());
        QVERIFY(view.viewport()->rect().contains(view.mapFromScene(close)));

        // Saving and loading must get the same sizes, as positions are stored relative to the map.
        ItemXmlSizes sizes;
        sizes.sceneWidth = scene.sceneRect().width();
        sizes.sceneHeight = scene.sceneRect().height();
        sizes.mapWidth = scene.imageSize().width();
        sizes.mapHeight = scene.imageSize().height();
        QDomDocument document;
        QDomElement root = document.createElement(QStringLiteral("paint"));
        document.appendChild(root);
        controller.saveSection(root, sizes);
        const QString file = testtools::buildPath("tests/drawing-section.xml");
        QVERIFY(testtools::writeFile(file, document.toByteArray()));
        const testtools::SToolResult lint
            = testtools::run(QStringLiteral("xmllint"), {"--noout", file});
        QVERIFY2(lint.exitCode == 0, lint.err.constData());
        int paths = 0;
        // An absent element comes back as a null one, which ends the loop. The text has no
        // path-svg, so the three drawn items give a count of 2.
        for (QDomElement e = root.firstChildElement(QStringLiteral("item")); !e.isNull();
             e = e.nextSiblingElement(QStringLiteral("item"))) {
            const QDomElement path = e.firstChildElement(QStringLiteral("path"));
            if (!path.isNull() && !path.firstChildElement(QStringLiteral("path-svg")).isNull())
                ++paths;
        }
        QCOMPARE(paths, 2);
        // Loaded without clearing first: the section replaces the drawings, so the names start
        // again at "Path".
        controller.loadSection(root, sizes);
        QCOMPARE(controller.itemList().at(0)->name, QStringLiteral("Path"));
        QCOMPARE(controller.itemList().at(1)->name, QStringLiteral("Path1"));
        // The controller ends with this block while the scene lives on, so the scene must let go
        // of it here.
        scene.setDrawingController(nullptr);
        view.setScene(nullptr);
    }
}

// Written out in place of QTEST_MAIN, which would create the application itself: the OpenGL setup
// has to come before the QApplication.
int main(int argc, char *argv[])
{
    mapviewtest::useProgramOpenGL();
    QApplication app(argc, argv);
    TestDrawingScreenshot test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_drawingscreenshot.moc"
