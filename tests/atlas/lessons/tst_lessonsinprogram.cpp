// The sample edition's own lessons inside the program, started as a pupil does: the map's
// lessons button opens the exercises window, a category is ticked and "Start" pressed. The
// Europe drag-and-drop lesson starts and scores a drop; the Germany quiz opens its window
// beside the target, with the question whole, on a large and on a small screen.
#include "LessonTestTools.h"

#include "annotation/LabelItem.h"
#include "browser/KartenTitelWidget3.h"
#include "browser/PageVerzeichnis2.h"
#include "browser/ThumbnailListModel.h"
#include "browser/ThumbnailListviewItemDelegate.h"
#include "browser/UbersichtenWidget2.h"
#include "browser/ViewsWidgetUi2.h"
#include "catalogue/LegendePage.h"
#include "catalogue/Legendeansicht.h"
#include "catalogue/Map.h"
#include "catalogue/MapEntry.h"
#include "catalogue/ZRTabMenu.h"
#include "drawing/PaintItemManager.h"
#include "lessons/DragAndDropManager2.h"
#include "lessons/DragDropItems.h"
#include "lessons/GameController3.h"
#include "lessons/LektionWidget.h"
#include "lessons/LektionenManager.h"
#include "lessons/LektionenWidget.h"
#include "lessons/LessonTypes.h"
#include "lessons/RivArurItems.h"
#include "lessons/RivArurManager2.h"
#include "mapview/LocatorWidget.h"
#include "mapview/MapViewTypes.h"
#include "mapview/MoveZoomScene.h"
#include "mapview/ZRScene.h"
#include "shell/ZRSzeneInputWidget.h"
#include "ui_Legendeansicht.h"
#include "ui_LektionWidget.h"
#include "ui_LektionenWidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QScopeGuard>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

using lessontest::clickScene;
using lessontest::tickCategory;
using lessontest::visibleRows;

// Drives the lessons of the sample edition in the running program with real clicks, wheel steps
// and drops, and measures where windows, panels, texts and map items end up on the screen. Most
// tests bring a map into the view, open its exercises, tick a category, press "Start" and wait
// until the round is ready before measuring. All of them share one program, so each closes its
// lesson and restores what it changed, partly through scope guards that also act after a failed
// check. The helpers ahead of the class collect their findings as text, so that a failure names
// everything out of place at once.
const QString Europe = QStringLiteral("900100_010_01_01");
const QString Germany = QStringLiteral("900100_020_01_01");

using mapviewtest::app;

// Where a quiz text stands in the lesson window's view, in view pixels.
QRect drawnRect(RivArurManager2 *quiz, int key)
{
    QGraphicsView *side = quiz->lessonWidget()->view();
    // Mapping a rectangle from the scene gives a polygon; its bounding rectangle in whole pixels
    // is what the checks compare.
    return side->mapFromScene(quiz->text(key)->sceneBoundingRect()).boundingRect();
}

// What is wrong with the quiz texts shown: one reaching out of the window's view, or two
// drawn over each other.
QStringList crowdedTexts(RivArurManager2 *quiz, const QList<int> &keys)
{
    QStringList found;
    // The viewport is the part of the view that shows the scene, without frame or scroll bars. A
    // text has to lie in it completely, not just touch it.
    const QRect shown = quiz->lessonWidget()->view()->viewport()->rect();
    for (int i = 0; i < keys.size(); ++i) {
        const QRect a = drawnRect(quiz, keys[i]);
        if (!shown.contains(a))
            found << QStringLiteral("\"%1\" %2,%3 %4x%5 outside %6x%7")
                         .arg(quiz->text(keys[i])->text())
                         .arg(a.x())
                         .arg(a.y())
                         .arg(a.width())
                         .arg(a.height())
                         .arg(shown.width())
                         .arg(shown.height());
        // Starting at i + 1 compares each pair once and no text with itself.
        for (int j = i + 1; j < keys.size(); ++j)
            if (a.intersects(drawnRect(quiz, keys[j])))
                found << QStringLiteral("\"%1\" over \"%2\"")
                             .arg(quiz->text(keys[i])->text(), quiz->text(keys[j])->text());
    }
    return found;
}

// Every target of a lesson file in map image pixels: the quiz's places, the drag-and-drop
// lesson's pins and answer boxes (given in fractions of the image where the file has a version).
QList<QPair<QString, QPointF>> lessonTargets(const QString &path, QSize image)
{
    // Reads the XML here by itself instead of through the program's parser. A file that cannot be
    // opened gives an empty list, which the caller notices by comparing the size with the number
    // of places asked for.
    QList<QPair<QString, QPointF>> targets;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return targets;
    QXmlStreamReader xml(&file);
    bool relative = false;
    QString name;
    // readNextStartElement() also returns false at each end tag. Going on until atEnd() walks
    // through the whole tree, nested elements included; an XML error also ends the loop.
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const auto at = [&a](const char *x, const char *y) {
            return QPointF(
                a.value(QLatin1String(x)).toDouble(), a.value(QLatin1String(y)).toDouble());
        };
        if (xml.name() == QLatin1String("version")) {
            // Takes effect for the anchors read from here on, so it counts on the version standing
            // ahead of the keywords in the file.
            relative = true;
        } else if (xml.name() == QLatin1String("keyword")) {
            // Kept beyond this element, because the anchor that follows inside the keyword has no
            // name of its own.
            name = a.value(QLatin1String("name")).toString();
            // Drag-and-drop keywords may have an empty x; they have no place of their own, only
            // the two ends of their anchor.
            if (!a.value(QLatin1String("x")).isEmpty())
                targets << qMakePair(name, at("x", "y"));
        } else if (xml.name() == QLatin1String("anchor")) {
            // A fraction is multiplied by the image size: x2 = 0.5 on an image 3000 pixels wide is
            // pixel 1500. Without a version the numbers are pixels already and the factor is 1.
            // Each anchor adds two targets under the same name.
            const QSizeF f = relative ? QSizeF(image) : QSizeF(1, 1);
            for (const QPointF &p : {at("x2", "y2"), at("x1", "y1")})
                targets << qMakePair(name, QPointF(p.x() * f.width(), p.y() * f.height()));
        }
    }
    return targets;
}
} // namespace

// Each test goes through the window a pupil sees, and the tests follow one another in the same
// program. A test that resizes the main window leaves it at that size, so those that depend on a
// size set it themselves.
class tst_LessonsInProgram : public lessontest::LessonsFixture
{
    Q_OBJECT

private:
    // The main window's floating panels that lie over the window, by object name.
    QStringList panelsOver(QWidget *window) const
    {
        QStringList names;
        for (QWidget *w : produkt()->skinManager()->findChildren<QWidget *>()) {
            // Floating panels are children of the main window but windows in their own right,
            // which isWindow() tells apart from ordinary widgets inside it. The two lesson windows
            // are left out by class name, since they may stand beside each other without being
            // panels.
            if (w == window || !w->isWindow() || !w->isVisible() || w->inherits("LektionWidget")
                || w->inherits("LektionenWidget"))
                continue;
            // Uses the frame geometry, so that title bars and borders count as covering too.
            if (w->frameGeometry().intersects(window->frameGeometry()))
                names << w->objectName();
        }
        return names;
    }

    // The answer boxes of the drag-and-drop round on the map.
    static QList<Anchor *> answerBoxes(DragAndDropManager2 *game)
    {
        QList<Anchor *> boxes;
        // Anchors with an id below 0 are the points on the map; the answer boxes are numbered from
        // 0.
        for (QGraphicsItem *item : game->scene()->items())
            if (item->type() == ItemKindAnchor && static_cast<Anchor *>(item)->id() >= 0)
                boxes << static_cast<Anchor *>(item);
        return boxes;
    }

private slots:
    void initTestCase()
    {
        QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000);
        QVERIFY(QTest::qWaitForWindowExposed(produkt()->skinManager()));
        // The other tests start from a map in the view, and the first load may take longest, so it
        // is waited for here.
        QVERIFY(mapviewtest::waitForMapInView(control(), Germany));
    }

    // The lessons button beside a map's thumbnail in the browser's title list opens the
    // map's exercises.
    void thumbnailLessonsButtonOpensExercises()
    {
        window()->topBarButtons()->button(1)->click();
        ZRUbersichtenWidget2 *overview = window()->ubersichtenWidget();
        QTRY_VERIFY(overview->isVisible());
        ViewsWidgetUi2 *views = overview->pageKartenVerzeichnis->viewsWidget;
        views->selectView(0);
        KartenTitelWidget3 *titles = views->mapTitleWidget();
        // Only one map is handed to the title list, so the strip has exactly one row and the cell
        // used below is the Europe map.
        titles->showMaps(Europe, {Europe}, -1, -1, false);
        QListView *strip = titles->thumbsView();
        QTRY_VERIFY(strip->isVisible() && strip->model()->rowCount() == 1);
        const QModelIndex cell = strip->model()->index(0, 0);
        // The button is offered only where the model says that the map has lessons; without it the
        // click below would have nothing to hit.
        QVERIFY(cell.data(ThumbnailListModel::ROLE_LESSONS).toBool());
        QTRY_VERIFY(strip->visualRect(cell).isValid());
        // The buttons sit beside the thumbnail, which arrives from the loader thread.
        QTRY_VERIFY(!cell.data(ThumbnailListModel::ROLE_PIXMAP).value<QPixmap>().isNull());
        // The button is painted by the delegate and is not a widget. Its place is therefore asked
        // from the delegate, and the click goes to the strip's viewport at the middle of that
        // rectangle.
        const QRect button = ThumbnailListviewItemDelegate::buttonRect(
            strip->visualRect(cell), cell, ThumbnailListModel::ROLE_LESSONS);
        QVERIFY(!button.isEmpty());
        // Makes sure the list was closed before, so that the wait after the click proves the
        // button opened it.
        QVERIFY(!lessons()->isListVisible());
        QTest::mouseClick(strip->viewport(), Qt::LeftButton, Qt::NoModifier, button.center());
        QTRY_VERIFY_WITH_TIMEOUT(lessons()->isListVisible(), 10000);
        QCOMPARE(lessons()->widget()->ui->cbLektion->itemText(0), QStringLiteral("Drag'n'Drop"));
        lessons()->closeLessons();
        window()->closeUbersichten();
    }

    void dragAndDropLessonStartsAndScores()
    {
        openExercises(Europe);
        if (QTest::currentTestFailed())
            return;
        LektionenWidget *list = lessons()->widget();
        QCOMPARE(list->ui->cbLektion->itemText(0), QStringLiteral("Drag'n'Drop"));
        const QStringList rows = visibleRows(list);
        QVERIFY2(
            rows.contains(QStringLiteral("Hauptstädte")) && rows.contains(QStringLiteral("Bilder")),
            qPrintable(rows.join(QLatin1Char(','))));
        // Nothing is ticked yet, so "Start" must be disabled; the tick below enables it.
        QVERIFY(!list->ui->btnStartAufgabe->isEnabled());
        QVERIFY(tickCategory(list, DragAndDropKind, QStringLiteral("Hauptstädte")));
        QVERIFY(list->ui->btnStartAufgabe->isEnabled());
        QTest::mouseClick(list->ui->btnStartAufgabe, Qt::LeftButton);

        DragAndDropManager2 *game = lessons()->dragAndDrop();
        QVERIFY(lessons()->isLessonRunning());
        QVERIFY(game->lessonWidget()->isVisible());
        // The map view itself now shows the game's scene in place of the map's. The cast only
        // gives both sides the same pointer type.
        QCOMPARE(view()->view()->scene(), static_cast<QGraphicsScene *>(game->scene()));
        QList<NewNode *> labels;
        // Polled until five labels have arrived. Each call empties the list first, or the labels
        // of earlier calls would be counted again; after the last call it holds exactly the labels
        // in the tray.
        const auto trayLabels = [&] {
            labels.clear();
            for (QGraphicsItem *child : game->exercise()->childItems())
                if (child->type() == QGraphicsItem::UserType + 10)
                    labels << static_cast<NewNode *>(child);
            return labels.size();
        };
        QTRY_COMPARE_WITH_TIMEOUT(trayLabels(), 5, 10000);
        // Sorted by id, because a label and the box that is its right answer carry the same id.
        QMap<int, Anchor *> boxes;
        for (QGraphicsItem *item : game->scene()->items())
            if (item->type() == ItemKindAnchor && static_cast<Anchor *>(item)->id() >= 0)
                boxes.insert(static_cast<Anchor *>(item)->id(), static_cast<Anchor *>(item));
        // A wheel step on the map takes each point anchor along, its answer box at the same
        // distance from it.
        Anchor *point = nullptr;
        for (QGraphicsItem *item : game->scene()->items())
            if (item->type() == ItemKindAnchor && static_cast<Anchor *>(item)->id() < 0)
                point = static_cast<Anchor *>(item);
        // The wheel check needs a point joined by an arrow to its box.
        QVERIFY(point && point->firstArrow());
        const QPointF pointBefore = point->pos();
        QWidget *port = view()->view()->viewport();
        const QPoint at = port->rect().topLeft() + QPoint(10, 10);
        // An angle delta of 120 is one notch of an ordinary mouse wheel. The event is sent
        // directly to the viewport, 10 pixels in from its corner.
        QWheelEvent wheel(QPointF(at), QPointF(port->mapToGlobal(at)), QPoint(), QPoint(0, 120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(port, &wheel);
        QVERIFY(point->pos() != pointBefore);
        // mapPosition() is the fixed place on the map image and mapToScene() applies the current
        // zoom. After the step the point has to stand where the new zoom puts that place.
        QCOMPARE(point->pos(), game->scene()->mapToScene(point->mapPosition()));
        // The second item of the arrow is the answer box. The arrow keeps the difference between
        // point and box, so the box must follow by the same distance whatever the zoom.
        QCOMPARE(
            point->firstArrow()->secondItem->pos(), point->pos() - point->firstArrow()->offset);
        NewNode *label = labels.first();
        Anchor *box = boxes.value(label->id);
        QVERIFY(box);
        // The mime data belongs to the test here and has to outlive the drop event, which only
        // refers to it. A real drag would run an event loop of its own, so the drop is delivered
        // to the box directly.
        std::unique_ptr<QMimeData> mime(label->dragData());
        QGraphicsSceneDragDropEvent drop(QEvent::GraphicsSceneDrop);
        drop.setMimeData(mime.get());
        // The drop names the lesson window's view as its source, as a label dragged out of the
        // tray does.
        drop.setSource(game->lessonWidget()->view());
        drop.setProposedAction(Qt::MoveAction);
        drop.setPossibleActions(Qt::MoveAction);
        game->scene()->sendEvent(box, &drop);
        QVERIFY(box->docked);
        QTest::mouseClick(game->lessonWidget()->ui->btnLoesung, Qt::LeftButton);
        // One label was dropped on its own box and four stayed in the tray, so exactly one answer
        // counts as right.
        QCOMPARE(game->correct(), 1);
        QCOMPARE(game->resultText(), QStringLiteral("1 von 5 richtig."));

        lessons()->closeLessons();
        QVERIFY(!lessons()->isLessonRunning());
    }

    void quizWindowBesideTheTarget_data()
    {
        // The size is given to the main window, which stands in for a screen of that size.
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
        QTest::newRow("1366 x 768") << QSize(1366, 768);
    }

    void quizWindowBesideTheTarget()
    {
        QFETCH(QSize, screen);
        QWidget *main = produkt()->skinManager();
        main->showNormal();
        main->setGeometry(QRect(QPoint(0, 0), screen));
        QTRY_COMPARE(main->size(), screen);
        // The map view follows the main window's new size a little later. Placing the lesson
        // window before that would measure against the old width.
        QTRY_VERIFY(view()->view()->width() <= screen.width());
        openExercises(Germany);
        if (QTest::currentTestFailed())
            return;
        LektionenWidget *list = lessons()->widget();
        QVERIFY(tickCategory(list, RivArurKind, QStringLiteral("Orte")));
        QTest::mouseClick(list->ui->btnStartAufgabe, Qt::LeftButton);

        RivArurManager2 *quiz = lessons()->rivArur();
        LektionWidget *window = quiz->lessonWidget();
        // The target flies in before it can be clicked, so its place is measured only once it is
        // active.
        QTRY_VERIFY_WITH_TIMEOUT(quiz->isTargetActive(), 15000);
        QVERIFY(window->isVisible());
        // The target's screen rectangle, in the map view, and the window do not meet.
        LabelItem *target = quiz->picture(RivArurManager2::Target);
        QGraphicsView *mapView = view()->view();
        // Two steps bring the item to the screen: from the scene into the view's pixels, then from
        // the viewport to global coordinates, in which the lesson window's frame is given too.
        const QRect onView = mapView->mapFromScene(target->sceneBoundingRect()).boundingRect();
        const QRect onScreen(mapView->viewport()->mapToGlobal(onView.topLeft()), onView.size());
        QVERIFY2(!window->frameGeometry().intersects(onScreen),
            qPrintable(QStringLiteral("window %1,%2 %3x%4, target %5,%6")
                           .arg(window->x())
                           .arg(window->y())
                           .arg(window->width())
                           .arg(window->height())
                           .arg(onScreen.x())
                           .arg(onScreen.y())));
        // Inside the main window.
        QVERIFY2(main->frameGeometry().contains(window->frameGeometry()),
            qPrintable(QStringLiteral("window %1,%2 %3x%4, main %5x%6")
                           .arg(window->x())
                           .arg(window->y())
                           .arg(window->width())
                           .arg(window->height())
                           .arg(main->width())
                           .arg(main->height())));
        // The question, the progress and the points stand whole in the window's view.
        QGraphicsView *side = window->view();
        const QRect shown = side->viewport()->rect();
        for (int key : {RivArurManager2::TextReminder, RivArurManager2::TextProgress,
                 RivArurManager2::TextPoints}) {
            NewTextItem2 *text = quiz->text(key);
            // The texts fade in one after another. Waiting for more than half opacity keeps the
            // check from measuring a text that is not shown yet.
            QTRY_VERIFY_WITH_TIMEOUT(text->isVisible() && text->opacity() > 0.5, 10000);
            const QRect drawn = side->mapFromScene(text->sceneBoundingRect()).boundingRect();
            QVERIFY2(shown.contains(drawn),
                qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in %6x%7")
                               .arg(text->text())
                               .arg(drawn.x())
                               .arg(drawn.y())
                               .arg(drawn.width())
                               .arg(drawn.height())
                               .arg(shown.width())
                               .arg(shown.height())));
        }
        // Only the beginning is compared, as the place name after it differs from round to round.
        QVERIFY(quiz->text(RivArurManager2::TextReminder)
                    ->text()
                    .startsWith(QStringLiteral("Wo liegt ")));
        lessons()->closeLessons();
        QVERIFY(!lessons()->isLessonRunning());
    }

    // A place with a long name: question, name and the status lines at the window's foot stand
    // apart, and the comment and deviation after the answer are as large as the status lines.
    void quizTextsStandApart()
    {
        QVERIFY(mapviewtest::waitForMapInView(control(), Germany));
        const MapEntry *entry = view()->map()->entry();
        QVERIFY(entry);
        // The test adds a quiz file of its own for the Germany map. Its name follows the rule of
        // tag, map id and title, so the exercises window lists it under "Seen".
        QFile file(
            entry->lessonsFolder + QStringLiteral("/G_") + Germany + QStringLiteral("_Seen.xml"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file has no version element, so x and y are pixels of the map image: half its width
        // and a third of its height. The single keyword has a very long name, which is what crowds
        // the texts.
        file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rivarur "
                                  "name=\"%1\" id=\"\" width=\"%2\" height=\"%3\" "
                                  "imgwidth=\"%2\" imgheight=\"%3\">\n"
                                  "  <keyword id=\"0\" name=\"Mecklenburgische Seenplatte am "
                                  "Müritz-Nationalpark\" x=\"%4\" y=\"%5\"/>\n</rivarur>\n")
                       .arg(Germany)
                       .arg(entry->imageWidth)
                       .arg(entry->imageHeight)
                       .arg(entry->imageWidth / 2)
                       .arg(entry->imageHeight / 3)
                       .toUtf8());
        // Closed before the exercises open, so the whole text is on disk when the program reads
        // it.
        file.close();
        openExercises(Germany);
        if (QTest::currentTestFailed())
            return;
        LektionenWidget *list = lessons()->widget();
        QVERIFY(tickCategory(list, RivArurKind, QStringLiteral("Seen")));
        QTest::mouseClick(list->ui->btnStartAufgabe, Qt::LeftButton);

        RivArurManager2 *quiz = lessons()->rivArur();
        // These five texts are on show together while the question is asked; after the answer, the
        // list below has the comment and the deviation in place of the question and the place
        // name.
        const QList<int> asking {RivArurManager2::TextQuestion, RivArurManager2::TextPlaceName,
            RivArurManager2::TextReminder, RivArurManager2::TextProgress,
            RivArurManager2::TextPoints};
        // Both conditions are needed: the place name has to be faded in, and the reminder has to
        // carry this place already, before the rectangles mean anything.
        QTRY_VERIFY_WITH_TIMEOUT(quiz->text(RivArurManager2::TextPlaceName)->opacity() > 0.5
                && quiz->text(RivArurManager2::TextReminder)
                       ->text()
                       .contains(QStringLiteral("Seenplatte")),
            15000);
        QStringList crowded = crowdedTexts(quiz, asking);
        QVERIFY2(crowded.isEmpty(), qPrintable(crowded.join(QLatin1Char('\n'))));

        QTRY_VERIFY_WITH_TIMEOUT(quiz->isTargetActive(), 15000);
        LabelItem *target = quiz->picture(RivArurManager2::Target);
        // Both clicks go to the target's own place in the scene. Any answer would do, as the test
        // looks at the texts that follow and not at the grade.
        clickScene(quiz->quizScene(), target->scenePos());
        clickScene(quiz->quizScene(), target->scenePos(), true);
        // The comment and the deviation are measured once the quiz could go on to its next
        // question, when the answer has been fully shown.
        QTRY_VERIFY_WITH_TIMEOUT(quiz->isReadyForNext(), 10000);
        const QList<int> answered {RivArurManager2::TextComment, RivArurManager2::TextDeviation,
            RivArurManager2::TextReminder, RivArurManager2::TextProgress,
            RivArurManager2::TextPoints};
        crowded = crowdedTexts(quiz, answered);
        QVERIFY2(crowded.isEmpty(), qPrintable(crowded.join(QLatin1Char('\n'))));
        // The progress line is the measure for the other two: neither may be drawn lower than it.
        const int status = drawnRect(quiz, RivArurManager2::TextProgress).height();
        for (int key : {RivArurManager2::TextComment, RivArurManager2::TextDeviation})
            QVERIFY2(drawnRect(quiz, key).height() >= status,
                qPrintable(QStringLiteral("\"%1\" %2 pixels high, the status lines %3")
                               .arg(quiz->text(key)->text())
                               .arg(drawnRect(quiz, key).height())
                               .arg(status)));
        lessons()->closeLessons();
        QVERIFY(!lessons()->isLessonRunning());
        // Without this the list for Germany would go on offering "Seen" to the tests that follow.
        QVERIFY(QFile::remove(file.fileName()));
    }

    // While a lesson runs, the navigator's frame shows what the lesson's map shows and follows
    // its zoom; after the lesson it shows the map again.
    void navigatorFollowsTheLesson_data()
    {
        QTest::addColumn<QString>("mapId");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("category");
        // The enum values go through int, because the column is declared as int.
        QTest::newRow("quiz") << Germany << int(RivArurKind) << QStringLiteral("Orte");
        QTest::newRow("drag and drop")
            << Europe << int(DragAndDropKind) << QStringLiteral("Hauptstädte");
    }

    void navigatorFollowsTheLesson()
    {
        QFETCH(QString, mapId);
        QFETCH(int, kind);
        QFETCH(QString, category);
        QVERIFY(mapviewtest::waitForMapInView(control(), mapId));
        QVERIFY(mapviewtest::settleView(view()));
        LocatorWidget *navigator = view()->locatorWidget();
        QVERIFY(navigator);
        // The zoom is tripled from the settled view, so the frame differs clearly from one that
        // shows the whole map.
        ZRScene *map = view()->zrScene();
        // The map zoomed in: its frame is a small part of the navigator.
        map->setZoomLevel(map->zoomLevel() * 3);
        // Called here for its effect on the navigator; the result is dropped. The lambda below
        // passes false and uses only the rectangle returned.
        map->locatorRect(true);
        // Remembered to show later that the frame really changed for the lesson and is not just
        // the map's old one.
        const QRectF before = navigator->frame()->sceneBoundingRect();
        // The scene's rectangle is divided by the navigator's scale to get navigator pixels: with
        // a scale of 10, a view that begins at 600 has its frame at 60. A difference below one
        // pixel in place and size is allowed for rounding.
        const auto frameShows = [navigator](ViewScene2 *scene) {
            const QRectF r = scene->locatorRect(false);
            const QRectF expected(r.x() / navigator->scaleX(), r.y() / navigator->scaleY(),
                r.width() / navigator->scaleX(), r.height() / navigator->scaleY());
            const QRectF frame(navigator->frame()->pos(), navigator->frame()->rect().size());
            return qAbs(frame.x() - expected.x()) < 1 && qAbs(frame.y() - expected.y()) < 1
                && qAbs(frame.width() - expected.width()) < 1
                && qAbs(frame.height() - expected.height()) < 1;
        };
        const auto frameText = [navigator] {
            return QStringLiteral("frame %1,%2 %3x%4")
                .arg(navigator->frame()->x())
                .arg(navigator->frame()->y())
                .arg(navigator->frame()->rect().width())
                .arg(navigator->frame()->rect().height());
        };
        // Checks the comparison on the ordinary map first, so that a failure further down is about
        // the lesson.
        QVERIFY(frameShows(map));

        openExercises(mapId);
        if (QTest::currentTestFailed())
            return;
        LektionenWidget *list = lessons()->widget();
        QVERIFY(tickCategory(list, kind, category));
        QTest::mouseClick(list->ui->btnStartAufgabe, Qt::LeftButton);
        ViewScene2 *lesson = nullptr;
        // The two games are ready at different signs: the quiz when its target can be clicked,
        // drag and drop when its scene is loaded and no tile is outstanding. Each has its own
        // scene to compare with.
        if (kind == RivArurKind) {
            RivArurManager2 *quiz = lessons()->rivArur();
            QTRY_VERIFY_WITH_TIMEOUT(quiz->isTargetActive(), 15000);
            lesson = quiz->quizScene();
        } else {
            DragAndDropManager2 *game = lessons()->dragAndDrop();
            QTRY_VERIFY_WITH_TIMEOUT(
                game->scene()->isLoaded() && !game->scene()->hasPendingTiles(), 15000);
            lesson = game->scene();
        }
        QTRY_VERIFY2(frameShows(lesson), qPrintable(frameText()));
        // The map was zoomed in threefold, while the lesson chooses its own view, so the frame has
        // to be a different one.
        QVERIFY(navigator->frame()->sceneBoundingRect() != before);
        // A wheel step on the lesson's map: the frame goes along.
        QWidget *port = view()->view()->viewport();
        const QPoint at = port->rect().center();
        QWheelEvent wheel(QPointF(at), QPointF(port->mapToGlobal(at)), QPoint(), QPoint(0, 120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(port, &wheel);
        QTRY_VERIFY2(frameShows(lesson), qPrintable(frameText()));
        // A drag on the lesson's map away from its items: the frame goes along.
        const QPoint from = port->rect().topLeft() + QPoint(20, port->height() / 2);
        QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, from);
        // Eight small moves of (10, 5) add up to (80, 40), the point where the button is released.
        // The left button is reported as held, and no button as the cause, as in a real move.
        for (int i = 1; i <= 8; ++i) {
            QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(10 * i, 5 * i)), Qt::NoButton,
                Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(port, &move);
        }
        QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, from + QPoint(80, 40));
        QTRY_VERIFY2(frameShows(lesson), qPrintable(frameText()));

        lessons()->closeLessons();
        QVERIFY(!lessons()->isLessonRunning());
        // The map's scene is back in the view, and the frame must again match it at the zoom it
        // had before the lesson.
        QTRY_VERIFY2(frameShows(map), qPrintable(frameText()));
    }

    // On a small screen the map's floating panels keep off the exercises window and the
    // lesson's window, and that window keeps off the answer boxes.
    void lessonWindowsStayClear()
    {
        QWidget *main = produkt()->skinManager();
        // The smaller of the sizes used in these tests, where panels and windows have the least
        // room to avoid each other.
        const QSize screen(1366, 768);
        main->showNormal();
        main->setGeometry(QRect(QPoint(0, 0), screen));
        QTRY_COMPARE(main->size(), screen);
        QTRY_VERIFY(view()->view()->width() <= screen.width());
        // A failed step leaves no lesson running for the next test.
        const auto end = qScopeGuard([this] { lessons()->closeLessons(); });
        QVERIFY(mapviewtest::waitForMapInView(control(), Europe));
        // The map with its panels, as a return to it from the browser shows them.
        window()->setToolWindowsVisible(true);
        openExercises(Europe);
        if (QTest::currentTestFailed())
            return;
        LektionenWidget *list = lessons()->widget();
        QVERIFY(QTest::qWaitForWindowExposed(list));
        // The panels may move aside only after the window has appeared, so the list of those over
        // it is polled until it is empty.
        QTRY_VERIFY2(panelsOver(list).isEmpty(), qPrintable(panelsOver(list).join(", ")));
        QVERIFY(tickCategory(list, DragAndDropKind, QStringLiteral("Hauptstädte")));
        QTest::mouseClick(list->ui->btnStartAufgabe, Qt::LeftButton);

        DragAndDropManager2 *game = lessons()->dragAndDrop();
        LektionWidget *window = game->lessonWidget();
        // Five is the default size of a round. The boxes have to be there before it can be said
        // that the window keeps off them.
        QTRY_VERIFY_WITH_TIMEOUT(window->isVisible() && answerBoxes(game).size() == 5, 15000);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_VERIFY(game->scene()->isLoaded() && !game->scene()->hasPendingTiles());
        QTRY_VERIFY2(panelsOver(window).isEmpty(), qPrintable(panelsOver(window).join(", ")));
        // Whether the list still shows during the round is left open here; only if it does must
        // the panels stay off it.
        if (list->isVisible())
            QTRY_VERIFY2(panelsOver(list).isEmpty(), qPrintable(panelsOver(list).join(", ")));
        QStringList covered;
        // Collects the id of each covered box, so one failure message names them all together with
        // the window's place.
        for (Anchor *box : answerBoxes(game)) {
            QGraphicsView *mapView = view()->view();
            const QRect onView = mapView->mapFromScene(box->sceneBoundingRect()).boundingRect();
            // The same two steps as for the quiz target: view pixels first, then screen
            // coordinates, to match the window's frame.
            const QRect onScreen(mapView->viewport()->mapToGlobal(onView.topLeft()), onView.size());
            if (window->frameGeometry().intersects(onScreen))
                covered << QString::number(box->id());
        }
        QVERIFY2(covered.isEmpty(),
            qPrintable(QStringLiteral("window %1,%2 %3x%4 over %5")
                           .arg(window->x())
                           .arg(window->y())
                           .arg(window->width())
                           .arg(window->height())
                           .arg(covered.join(", "))));
        lessons()->closeLessons();
        QVERIFY(!lessons()->isLessonRunning());
    }

    // On a small screen no target of the lesson, a pin, an answer box or a place the quiz asks
    // for, lies under a floating panel or the lesson's window, with the layers panel open or
    // folded to its tab row.
    void lessonTargetsClearOfPanels_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("map");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("folded");
        // The round's size; a round of the default five draws its capitals from a fixed seed,
        // and its flags and labels must also keep apart from each other.
        QTest::addColumn<int>("count");
        // Wrong answers, then the round checked: the red labels and their grey corrections must
        // keep apart from everything else too. 0 none, 1 neighbours in pairs swap their labels,
        // 2 every label goes three boxes on and the last two stay in the tray.
        QTest::addColumn<int>("wrong");
        // Six rows for each of the two sizes make twelve runs. The size is part of each row's
        // name, which keeps the names different.
        for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)}) {
            const QByteArray size = QByteArray::number(screen.width()) + " x "
                + QByteArray::number(screen.height()) + ", ";
            QTest::newRow(size + "capitals")
                << screen << Europe << int(DragAndDropKind) << "Hauptstädte" << false << 16 << 0;
            QTest::newRow(size + "capitals, half of them wrong")
                << screen << Europe << int(DragAndDropKind) << "Hauptstädte" << false << 16 << 1;
            QTest::newRow(size + "capitals, all wrong, two unanswered")
                << screen << Europe << int(DragAndDropKind) << "Hauptstädte" << false << 16 << 2;
            QTest::newRow(size + "capitals, panel folded")
                << screen << Europe << int(DragAndDropKind) << "Hauptstädte" << true << 16 << 0;
            QTest::newRow(size + "five capitals")
                << screen << Europe << int(DragAndDropKind) << "Hauptstädte" << false << 5 << 0;
            // The quiz has no labels to drop; its test ends after the targets, so the last column
            // stays 0.
            QTest::newRow(size + "places")
                << screen << Germany << int(RivArurKind) << "Orte" << false << 16 << 0;
        }
    }

    void lessonTargetsClearOfPanels()
    {
        QFETCH(QSize, screen);
        QFETCH(QString, map);
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(bool, folded);
        QFETCH(int, count);
        QFETCH(int, wrong);
        QWidget *main = produkt()->skinManager();
        main->showNormal();
        main->setGeometry(QRect(QPoint(0, 0), screen));
        QTRY_COMPARE(main->size(), screen);
        QTRY_VERIFY(view()->view()->width() <= screen.width());
        // Set up before anything is changed, so it also runs when a check below returns early. It
        // ends the lesson, puts the number of places back to the first entry and opens the layers
        // panel for the next row.
        const auto end = qScopeGuard([this] {
            lessons()->closeLessons();
            lessons()->widget()->ui->cbAnzahlAufgaben->setCurrentIndex(0);
            if (window()->tabMenu()->isFolded())
                window()->tabMenu()->toggleFold();
        });
        QVERIFY(mapviewtest::waitForMapInView(control(), map));
        window()->setToolWindowsVisible(true);
        QTRY_VERIFY(window()->tabMenu()->isVisible());
        // The panel can only be toggled, so it is touched just when its state differs from the
        // row's.
        if (window()->tabMenu()->isFolded() != folded)
            window()->tabMenu()->toggleFold();
        openExercises(map);
        if (QTest::currentTestFailed())
            return;
        LektionenWidget *list = lessons()->widget();
        QVERIFY(tickCategory(list, kind, title));
        // The entries of the box carry the number of places as their data. findData() gives -1 if
        // the number is not offered.
        const int chosen = list->ui->cbAnzahlAufgaben->findData(count);
        QVERIFY(chosen >= 0);
        list->ui->cbAnzahlAufgaben->setCurrentIndex(chosen);
        // Noted before the start, because the lesson folds the layers panel and may move it; the
        // end of the test compares with this.
        const QPoint layersAt = window()->tabMenu()->pos();
        // Seeded directly before the start, so that random numbers drawn earlier in the program do
        // not change which places are chosen.
        std::srand(7);
        QTest::mouseClick(list->ui->btnStartAufgabe, Qt::LeftButton);

        // The casts give both branches the same base class, through which scene, window and map
        // entry are reached without asking for the kind again.
        GameController3 *game = kind == DragAndDropKind
            ? static_cast<GameController3 *>(lessons()->dragAndDrop())
            : static_cast<GameController3 *>(lessons()->rivArur());
        MoveZoomScene *scene = game->lessonScene();
        if (kind == DragAndDropKind)
            QTRY_VERIFY_WITH_TIMEOUT(answerBoxes(lessons()->dragAndDrop()).size() == count, 15000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(lessons()->rivArur()->isTargetActive(), 15000);
        QVERIFY(QTest::qWaitForWindowExposed(game->lessonWidget()));
        QTRY_VERIFY(scene->isLoaded() && !scene->hasPendingTiles());
        // The layers panel lies folded to its tab row while the lesson runs.
        QVERIFY(window()->tabMenu()->isVisible() && window()->tabMenu()->isFolded());

        const QSize image(game->mapEntry()->imageWidth, game->mapEntry()->imageHeight);
        // The quiz asks for any place of its file; the drag-and-drop round shows its own pins
        // and boxes.
        QList<QPair<QString, QPointF>> targets;
        if (kind == DragAndDropKind) {
            for (QGraphicsItem *item : scene->items())
                if (item->type() == ItemKindAnchor)
                    targets << qMakePair(static_cast<Anchor *>(item)->currentName,
                        static_cast<Anchor *>(item)->mapPosition());
            // Each place brings two anchors, its pin and its answer box: a round of 16 must show
            // 32.
            QCOMPARE(targets.size(), 2 * count);
        } else {
            targets = lessonTargets(game->lessonFileName(game->kindPrefix(), title), image);
            // The file may hold more places than are asked for, and all of them are checked. An
            // unreadable file would give none and fail here.
            QVERIFY(targets.size() >= count);
        }
        QGraphicsView *mapView = view()->view();
        // The visible part of the map in screen coordinates, the common system for all comparisons
        // from here on.
        const QRect shown(
            mapView->viewport()->mapToGlobal(QPoint(0, 0)), mapView->viewport()->size());
        QStringList covered;
        for (const auto &target : targets) {
            // The target goes from image pixels to the scene at its current zoom, from there to
            // view pixels and finally to the screen.
            const QPoint p = mapView->viewport()->mapToGlobal(
                mapView->mapFromScene(scene->mapToScene(target.second)));
            QStringList over;
            if (!shown.contains(p))
                over << QStringLiteral("outside the view");
            // This time the lesson's own windows count as well: any visible window belonging to
            // the main window may not cover the point.
            for (QWidget *w : main->findChildren<QWidget *>())
                if (w->isWindow() && w->isVisible() && w->frameGeometry().contains(p))
                    over << w->objectName();
            if (!over.isEmpty())
                covered << QStringLiteral("%1 at %2,%3 under %4")
                               .arg(target.first)
                               .arg(p.x())
                               .arg(p.y())
                               .arg(over.join(QLatin1Char('/')));
        }
        QVERIFY2(covered.isEmpty(), qPrintable(covered.join(QStringLiteral("; "))));
        // A quiz has no labels or flags to check further. The scope guard closes its lesson.
        if (kind != DragAndDropKind)
            return;

        // Every label dropped on its own box, or half of them on a neighbour's box and the
        // round checked: each flag with its label and correction stays clear of the panels and
        // of every other flag, label and correction.
        DragAndDropManager2 *dnd = lessons()->dragAndDrop();
        QList<Anchor *> boxes = answerBoxes(dnd);
        // The scene hands out its items in no order by id. Sorting makes the index in the list
        // stable, and the swaps below and the check of the corrections both count on it.
        std::sort(
            boxes.begin(), boxes.end(), [](Anchor *a, Anchor *b) { return a->id() < b->id(); });
        for (QGraphicsItem *child : dnd->exercise()->childItems()) {
            // Gives null for a child that is not a label; the search below then finds no box, and
            // the child is skipped.
            auto *label = qobject_cast<NewNode *>(child->toGraphicsObject());
            const auto own = std::find_if(boxes.cbegin(), boxes.cend(),
                [label](Anchor *a) { return label && a->id() == label->id; });
            if (own == boxes.cend())
                continue;
            int at = int(own - boxes.cbegin());
            // Flipping the lowest bit swaps neighbours: 0 with 1, 2 with 3 and so on. With 16
            // places this touches the indexes 0 to 7, and 8 to 15 keep their right labels.
            if (wrong == 1 && at < count / 2)
                at ^= 1;
            // With 16 places the labels of 14 and 15 stay in the tray.
            if (wrong == 2 && at >= count - 2)
                continue;
            // Goes round at the end of the list: 0 goes to 3, 12 to 15 and 13 to 0. As 14 and 15
            // are not dropped, the boxes 1 and 2 stay empty.
            if (wrong == 2)
                at = (at + 3) % count;
            Anchor *box = boxes[at];
            std::unique_ptr<QMimeData> mime(label->dragData());
            QGraphicsSceneDragDropEvent drop(QEvent::GraphicsSceneDrop);
            drop.setMimeData(mime.get());
            drop.setSource(dnd->lessonWidget()->view());
            drop.setProposedAction(Qt::MoveAction);
            drop.setPossibleActions(Qt::MoveAction);
            dnd->scene()->sendEvent(box, &drop);
            QVERIFY(box->docked && box->dockedLabel);
        }
        // The places of the labels before the round is checked. Boxes left empty have no entry, so
        // only labels that were really dropped are compared later.
        QHash<Anchor *, QPointF> dockedAt;
        for (Anchor *box : boxes)
            if (box->dockedLabel)
                dockedAt.insert(box, box->dockedLabel->scenePos());
        if (wrong) {
            QTest::mouseClick(dnd->lessonWidget()->ui->btnLoesung, Qt::LeftButton);
            // With 16 places, half of the labels being swapped leaves 8 right answers; moving
            // every label leaves none.
            QCOMPARE(dnd->correct(), wrong == 1 ? count / 2 : 0);
        }
        const auto onScreen = [mapView](const QRectF &inScene) {
            const QRect r = mapView->mapFromScene(inScene).boundingRect();
            return QRect(mapView->viewport()->mapToGlobal(r.topLeft()), r.size());
        };
        // Each capital's flag, label and correction, apart; the flag's own label lies
        // against it.
        struct Drawn
        {
            int box;
            QString what;
            QRect at;
        };
        QList<Drawn> drawn;
        for (int i = 0; i < boxes.size(); ++i) {
            Anchor *box = boxes[i];
            // Taken anew after the check: a box that got no label from the tray must have one by
            // now as well.
            NewNode *label = box->dockedLabel;
            // A checked label keeps its place.
            QVERIFY(label);
            if (dockedAt.contains(box))
                QCOMPARE(label->scenePos(), dockedAt.value(box));
            // The flag goes into the list directly ahead of its label. The comparison of pairs
            // below recognises the two by their neighbouring indexes, so the order must stay.
            drawn << Drawn {i, box->correctName + QStringLiteral(" flag"),
                onScreen(box->sceneBoundingRect())}
                  << Drawn {i, box->correctName + QStringLiteral(" label ") + label->text(),
                         onScreen(label->sceneBoundingRect())};
            // A correction is a child of the label and of the same item type, which sets it apart
            // from any other child.
            for (QGraphicsItem *child : label->childItems())
                if (child->type() == label->type())
                    drawn << Drawn {i, box->correctName + QStringLiteral(" correction"),
                        onScreen(child->sceneBoundingRect())};
            // No label has a child when nothing is wrong. With pairs swapped only the second half,
            // from index 8 of 16, is without one, and with all wrong each label must have its
            // correction.
            QCOMPARE(label->childItems().isEmpty(), !wrong || (wrong == 1 && i >= count / 2));
            // The pin's dot.
            const QGraphicsItem *pin = box->firstArrow() ? box->firstArrow()->firstItem : nullptr;
            QVERIFY(pin);
            // A square of 8 scene units around the middle stands for the dot, so that the rest of
            // the pin's bounding rectangle does not count as covered.
            const QPointF dot = pin->sceneBoundingRect().center();
            drawn << Drawn {i, box->correctName + QStringLiteral(" pin"),
                onScreen(QRectF(dot - QPointF(4, 4), QSizeF(8, 8)))};
        }
        QStringList crowded;
        for (int i = 0; i < drawn.size(); ++i) {
            const QRect &r = drawn[i].at;
            // Here the whole rectangle has to be in view, not just one point as for the targets
            // above.
            if (!shown.contains(r))
                crowded << drawn[i].what + QStringLiteral(" outside the view");
            for (QWidget *w : main->findChildren<QWidget *>())
                if (w->isWindow() && w->isVisible() && w->frameGeometry().intersects(r))
                    crowded << drawn[i].what + QStringLiteral(" under ") + w->objectName();
            for (int j = i + 1; j < drawn.size(); ++j) {
                const bool flagAndLabel = drawn[i].box == drawn[j].box && j == i + 1;
                // Where the boxes stand beside the pins is the round's layout, not the labels'.
                const bool flagAndPin = (drawn[i].what.endsWith(QLatin1String(" pin"))
                                            || drawn[j].what.endsWith(QLatin1String(" pin")))
                    && (drawn[i].what.endsWith(QLatin1String(" flag"))
                        || drawn[j].what.endsWith(QLatin1String(" flag")));
                // Any other two that meet are reported with both places, enough to find them on
                // the screen.
                if (!flagAndLabel && !flagAndPin && r.intersects(drawn[j].at))
                    crowded << QStringLiteral("%1 %2,%3 %4x%5 over %6 %7,%8")
                                   .arg(drawn[i].what)
                                   .arg(r.x())
                                   .arg(r.y())
                                   .arg(r.width())
                                   .arg(r.height())
                                   .arg(drawn[j].what)
                                   .arg(drawn[j].at.x())
                                   .arg(drawn[j].at.y());
            }
        }
        // The map fills the free room in one direction at least: along two opposite edges it
        // lies at the view's edge or against panels over the whole edge, and no empty band of
        // sea is left between it and the view's edge. Where the panels leave a ragged room (a
        // small screen, a round spread over the whole map) it covers most of that room instead.
        const QRect inView = mapView
                                 ->mapFromScene(QRectF(scene->mapToScene(QPointF(0, 0)),
                                     scene->mapToScene(QPointF(image.width(), image.height()))))
                                 .boundingRect();
        const QRect mapRect(mapView->viewport()->mapToGlobal(inView.topLeft()), inView.size());
        // The part of the map that can be seen; where the map reaches beyond the view, its edge
        // becomes the view's edge.
        const QRect free = mapRect.intersected(shown);
        // Used twice: an edge this close to the view's edge counts as lying on it, and the points
        // tested for a panel lie this far outside the map.
        const int reach = 16;
        // Tells whether a screen point is covered by any visible window of the main window, the
        // lesson's included.
        const auto underPanel = [main](QPoint p) {
            for (QWidget *w : main->findChildren<QWidget *>())
                if (w->isWindow() && w->isVisible() && w->frameGeometry().contains(p))
                    return true;
            return false;
        };
        // An edge is bounded when it lies at the view's edge or every point just beyond it is
        // under a panel.
        const auto bounded = [&](QPoint from, QPoint to, QPoint out, bool atViewEdge) {
            if (atViewEdge)
                return true;
            // One sample for about every 8 pixels: an edge of 800 pixels has 100 steps and so 101
            // points, both ends included. One of the two differences is 0, as an edge runs
            // straight across or down.
            const int steps
                = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y())) / 8;
            for (int i = 0; i <= steps; ++i) {
                // Multiplying before dividing avoids losing the step to rounding. An edge shorter
                // than 8 pixels has 0 steps, and the maximum of 1 keeps that from dividing by
                // zero.
                const QPoint p = from + (to - from) * i / std::max(steps, 1) + out;
                if (!underPanel(p))
                    return false;
            }
            return true;
        };
        // The third argument points away from the map, here upwards, so that the samples fall into
        // the strip just outside the edge. The other three sides do the same in their own
        // direction.
        const bool top = bounded(
            free.topLeft(), free.topRight(), QPoint(0, -reach), free.top() <= shown.top() + reach);
        const bool bottom = bounded(free.bottomLeft(), free.bottomRight(), QPoint(0, reach),
            free.bottom() >= shown.bottom() - reach);
        const bool left = bounded(free.topLeft(), free.bottomLeft(), QPoint(-reach, 0),
            free.left() <= shown.left() + reach);
        const bool right = bounded(free.topRight(), free.bottomRight(), QPoint(reach, 0),
            free.right() >= shown.right() - reach);
        // The share of the view's free room (not under a panel) that the map covers.
        int freeSpots = 0;
        int mapSpots = 0;
        // Walks the view in a grid of 8 pixels, fine enough for a share and far cheaper than each
        // pixel.
        for (int y = shown.top(); y <= shown.bottom(); y += 8) {
            for (int x = shown.left(); x <= shown.right(); x += 8) {
                if (underPanel(QPoint(x, y)))
                    continue;
                // Only spots not under a panel get here, so the share is taken of the room the map
                // could have used.
                ++freeSpots;
                if (mapRect.contains(x, y))
                    ++mapSpots;
            }
        }
        // Lies between 0 and 1. The maximum keeps a view entirely under panels from dividing by
        // zero; the share is then 0.
        const double coverage = double(mapSpots) / std::max(freeSpots, 1);
        // Gathered for the failure message only: the map's placing can be judged only with the
        // place of each panel.
        QStringList panels;
        for (QWidget *w : main->findChildren<QWidget *>())
            if (w->isWindow() && w->isVisible())
                panels << QStringLiteral("%1 %2,%3 %4x%5")
                              .arg(w->objectName())
                              .arg(w->frameGeometry().x())
                              .arg(w->frameGeometry().y())
                              .arg(w->frameGeometry().width())
                              .arg(w->frameGeometry().height());
        // One of three is enough: bounded above and below, bounded left and right, or at least 60
        // percent of the free room covered. A single bounded edge, or two that meet in a corner,
        // does not count.
        QVERIFY2((top && bottom) || (left && right) || coverage >= 0.6,
            qPrintable(QStringLiteral("map drawn at %1,%2 %3x%4 in the view %5,%6 %7x%8; "
                                      "bounded top %9 bottom %10 left %11 right %12; covers %13 "
                                      "of the free room; panels ")
                           .arg(mapRect.x())
                           .arg(mapRect.y())
                           .arg(mapRect.width())
                           .arg(mapRect.height())
                           .arg(shown.x())
                           .arg(shown.y())
                           .arg(shown.width())
                           .arg(shown.height())
                           .arg(top)
                           .arg(bottom)
                           .arg(left)
                           .arg(right)
                           .arg(coverage, 0, 'f', 2)
                + panels.join(QStringLiteral("; "))));
        QVERIFY2(crowded.isEmpty(), qPrintable(crowded.join(QStringLiteral("; "))));
        // Closed here and not left to the scope guard, because the layers panel is compared after
        // the lesson has ended.
        lessons()->closeLessons();
        QVERIFY(!lessons()->isLessonRunning());
        // The layers panel is back where it stood, as open or folded as it was.
        QCOMPARE(window()->tabMenu()->pos(), layersAt);
        QCOMPARE(window()->tabMenu()->isFolded(), folded);
        QCOMPARE(window()->tabMenu()->isFolded(), folded);
    }

    // The capitals' lesson file of the map gone, cut, or down to 3 of the 5 places asked for
    // (and "Nein" to going on with them) once the exercises window shows it: "Start" places no
    // label, opens no lesson window, the map stays in the view, and the exercises come back.
    void brokenLessonFileStartsNothing_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("asked");
        // The %1 stands for the path of the file, which is known only when the test runs. The
        // third row's question has no such place.
        const QString unreadable
            = QStringLiteral("Die Datei der Lektion konnte nicht gelesen werden: \"%1\"");
        QTest::newRow("missing") << "missing" << unreadable;
        QTest::newRow("cut") << "cut" << unreadable;
        QTest::newRow("3 of 5, not going on")
            << "three"
            << QStringLiteral(
                   "Es wurden 5 ausgewählt. Leider stehen nur 3 zur Verfügung. Trotzdem weiter?");
    }
    void brokenLessonFileStartsNothing()
    {
        QFETCH(QString, damage);
        QFETCH(QString, asked);
        QString path;
        // Looks through the whole folder tree for the file name and takes the first hit inside a
        // folder called Aufgaben, the one the map's lessons are read from.
        QDirIterator files(root->path(), {"A_900100_010_01_01_Hauptstaedte.xml"}, QDir::Files,
            QDirIterator::Subdirectories);
        while (files.hasNext() && path.isEmpty()) {
            const QString found = files.next();
            if (found.contains(QLatin1String("/Aufgaben/")))
                path = found;
        }
        QVERIFY2(!path.isEmpty(), "no lesson file in the sample edition");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The whole file is kept in memory, as the test deletes it below.
        const QByteArray whole = file.readAll();
        file.close();
        // Writes the original bytes back however the test ends, so the other rows and tests find
        // the lesson whole.
        const auto restore = qScopeGuard([&] {
            QFile back(path);
            if (back.open(QIODevice::WriteOnly | QIODevice::Truncate))
                back.write(whole);
        });
        openExercises(Europe);
        if (QTest::currentTestFailed())
            return;
        LektionenWidget *list = lessons()->widget();
        QVERIFY(tickCategory(list, DragAndDropKind, QStringLiteral("Hauptstädte")));
        // The default number of places; the text expected for the third row depends on it.
        QCOMPARE(list->requestedCount(), 5);
        // The file goes, or is cut, while the exercises window is open.
        QVERIFY(QFile::remove(path));
        if (damage != QLatin1String("missing")) {
            // Half of the bytes end in the middle of the document, with the root still open, so it
            // is no longer well-formed.
            QByteArray left = whole.left(whole.size() / 2);
            if (damage == QLatin1String("three")) {
                int end = 0;
                // Each search begins behind the end tag found before, so after three rounds end
                // lies just behind the third keyword.
                for (int n = 0; n < 3; ++n)
                    end = whole.indexOf("</keyword>", end) + int(qstrlen("</keyword>"));
                // Closing the root again gives a proper lesson, only with three places where five
                // are wanted: this has to lead to the question and not to the read error.
                left = whole.left(end) + "\n</lesson>\n";
            }
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(left);
            file.close();
        }
        // Kept to show afterwards that the view was not switched to a lesson's scene.
        QGraphicsScene *mapScene = view()->view()->scene();
        QVERIFY(mapScene);

        // Every box is answered as a teacher who does not want a smaller lesson would: "Nein",
        // else "OK".
        QStringList boxes;
        QTimer poll;
        // A message box holds up the click until it is answered, so the test cannot answer it
        // after the click. The timer still fires in the box's own event loop and presses a button
        // from there.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // Noted before the button is pressed. The list therefore also shows whether more than
            // one box came up.
            boxes << box->text();
            QAbstractButton *no = box->button(QMessageBox::No);
            (no ? no : box->buttons().value(0))->click();
        });
        // Has to run before the click, which may not return until the box has been answered.
        poll.start(20);
        QTest::mouseClick(list->ui->btnStartAufgabe, Qt::LeftButton);
        QTRY_VERIFY(!boxes.isEmpty());
        poll.stop();
        // Exactly one box with exactly this text. The path is put in only where the text has a
        // place for it, written with the separators of the platform.
        QCOMPARE(boxes,
            QStringList {asked.contains("%1") ? asked.arg(QDir::toNativeSeparators(path)) : asked});
        DragAndDropManager2 *game = lessons()->dragAndDrop();
        const auto labels = [game] {
            int n = 0;
            for (QGraphicsItem *child : game->exercise()->childItems())
                n += child->type() == QGraphicsItem::UserType + 10;
            return n;
        };
        // Searches all widgets of the program, as a lesson window that should not exist cannot be
        // reached through the game.
        const auto lessonWindowShown = [] {
            const QWidgetList shown = QApplication::allWidgets();
            return std::any_of(shown.begin(), shown.end(),
                [](QWidget *w) { return qobject_cast<LektionWidget *>(w) && w->isVisible(); });
        };
        // A moment for a round or a window that would come after the tray's fade-in.
        QVERIFY(!QTest::qWaitFor(
            [&] {
                // Any one of these signs ends the wait at once and fails the test. Passing means
                // that none of them came up in the full 1.5 seconds.
                return labels() > 0 || game->exercise()->isVisible() || lessonWindowShown()
                    || view()->view()->scene() != mapScene;
            },
            1500));
        QVERIFY(!lessons()->isLessonRunning());
        // The exercises have to be open again, so that another lesson can be chosen.
        QVERIFY(list->isVisible());
        lessons()->closeLessons();
        QVERIFY(!lessons()->isLessonRunning());
    }

    // A drawing on the map: "Start" first asks to save the scene. Saving abandons the start,
    // and the exercises window comes back, ticks kept, to start or end from once saved.
    void startAfterSavingTheScene()
    {
        QVERIFY(mapviewtest::waitForMapInView(control(), Germany));
        PaintItemManager *drawing = view()->drawingController();
        // Removes the drawn line at the end, also after a failed check, so no later start asks
        // about saving it.
        auto clean = qScopeGuard([drawing] { drawing->deleteAll(false); });
        // The drawn line is what makes the program ask about saving when the lesson starts.
        QVERIFY(mapviewtest::drawLineWithMouse(view()));
        openExercises(Germany);
        if (QTest::currentTestFailed())
            return;
        LektionenWidget *list = lessons()->widget();
        QVERIFY(tickCategory(list, RivArurKind, QStringLiteral("Orte")));
        // Prepared before the click, because the box it answers holds up the click. The object
        // returned tells afterwards whether a box came and what it said.
        const auto box = mapviewtest::answerNextBox(QMessageBox::Yes);
        QTest::mouseClick(list->ui->btnStartAufgabe, Qt::LeftButton);
        QTRY_VERIFY(box->answered);
        QCOMPARE(box->text, QStringLiteral("Möchten Sie die aktuelle Szene speichern?"));
        QVERIFY(!lessons()->isLessonRunning());
        // "Yes" leads to the window for the scene's details and not into the lesson; the list
        // stays open beside it.
        QTRY_VERIFY(window()->szeneInputWidget()->isVisible());
        QVERIFY(lessons()->isListVisible());
        // Closes that window without saving, so the line still counts as unsaved.
        window()->szeneInputWidget()->slotClose();
        QTRY_VERIFY(!window()->szeneInputWidget()->isVisible());

        // The window was closed without saving: the line is asked about once more.
        QVERIFY(list->ui->btnStartAufgabe->isEnabled());
        const auto again = mapviewtest::answerNextBox(QMessageBox::No);
        QTest::mouseClick(list->ui->btnStartAufgabe, Qt::LeftButton);
        QTRY_VERIFY(again->answered);
        QCOMPARE(again->text, QStringLiteral("Möchten Sie die aktuelle Szene speichern?"));
        // "No" throws nothing away and goes straight on: the lesson starts from the tick set
        // before the first attempt.
        QTRY_VERIFY(lessons()->isLessonRunning());
        QTRY_VERIFY_WITH_TIMEOUT(lessons()->rivArur()->isTargetActive(), 15000);
        lessons()->closeLessons();
        QVERIFY(!lessons()->isLessonRunning());
    }
};

// Starts the program and runs this class inside it, since each test needs the main window, the map
// view and the sample edition.
int main(int argc, char **argv)
{
    return mapviewtest::runInProgram<tst_LessonsInProgram>(argc, argv);
}

#include "tst_lessonsinprogram.moc"
