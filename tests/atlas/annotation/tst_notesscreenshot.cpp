// A sample map in a real OpenGL view with a note window tied to its anchor dot; the screenshot
// is written to build/tests/notes.png.
#include "../drawing/DrawingTestTools.h"
#include "../mapview/MapViewTestTools.h"

#include "../../TestFolders.h"
#include "annotation/NoteTextWidgets.h"
#include "annotation/NotizItem.h"
#include "lessons/ArrowW.h"
#include "mapview/MainGraphicsView.h"

#include <QPainter>
#include <QTextBrowser>
#include <QtTest>

// Builds the sample map, adds a note through a drawing controller, and composes one picture from
// the GL viewport and the separately grabbed note window. Before the picture is saved, it checks
// that the line ends at the window's middle and that the dot is drawn dark. The controller lives
// in an inner block, so it ends before the scene and view it works on.
class TestNotesScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void sampleMapWithNote();
};

void TestNotesScreenshot::sampleMapWithNote()
{
    ZRScene scene(QStringLiteral("notes"));
    MainGraphicsView view;
    QVERIFY(mapviewtest::showSampleMap(scene, view));
    {
        PaintItemManager controller;
        controller.setScene(&scene);
        scene.setDrawingController(&controller);
        controller.newNote();
        QCOMPARE(controller.itemList().size(), 1);
        auto *note = static_cast<NotizItem5 *>(controller.itemList().first());
        NotizWidget *w = note->noteWidget();
        QCOMPARE(w->parentWidget(), &view);
        w->setTitle(QStringLiteral("Rhein"));
        w->textBrowser()->setHtml(
            QStringLiteral("<p><b>Der Rhein</b> fließt von den Alpen zur Nordsee. "
                           "<a href=\"https://example.org/rhein\">Mehr</a></p>"));
        w->resize(260, 150);
        w->move(430, 80);
        AnchorPointW *anchor = w->anchorPoint();
        anchor->setPos(372, 318);
        // setPos() moves the dot on screen; this records the matching map position, so a later
        // re-placing keeps it there.
        scene.storeItemPosition(anchor, anchor->pos());
        w->updateLines();
        QTest::qWait(300);

        auto *line = static_cast<ArrowW *>(anchor->firstLine());
        QCOMPARE(line->mapToScene(line->line().p2()),
            QPointF(w->x() + w->width() / 2.0, w->y() + w->height() / 2.0));
        // The GL picture of the map with the dot and the line, and the note window on top of
        // it, as the screen shows them.
        QImage shot = mapviewtest::drawnPixels(view).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!shot.isNull());
        const QPoint dot = view.mapFromScene(anchor->mapToScene(anchor->boundingRect().center()));
        // Proves that the dot really appears in the GL picture, not just in the scene's data.
        QVERIFY(QColor(shot.pixel(dot)).lightness() < 60);
        {
            // The painter's own block ends it before the image is saved. The window's position is
            // mapped from the view to the viewport, whose picture this is.
            QPainter painter(&shot);
            painter.drawImage(view.viewport()->mapFrom(&view, w->pos()), w->grab().toImage());
        }
        QVERIFY(shot.save(testtools::buildPath("tests/notes.png")));
        // Detaches the controller from the scene before the block destroys it, so the scene keeps
        // no pointer to it.
        scene.setDrawingController(nullptr);
        view.setScene(nullptr);
    }
}

int main(int argc, char *argv[])
{
    // Must run before QApplication is constructed, which is why this program has its own main()
    // instead of QTEST_MAIN.
    mapviewtest::useProgramOpenGL();
    QApplication app(argc, argv);
    TestNotesScreenshot test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_notesscreenshot.moc"
