// The drag-and-drop lesson on a real scene and lesson window: labels placed from a lesson file,
// drops right and wrong, the solution, repeating, a new set, too few keywords, and the export.
#include "annotation/BildItem2.h"
#include "catalogue/MapEntry.h"
#include "lessons/DragAndDropManager2.h"
#include "lessons/DragDropItems.h"
#include "lessons/LektionWidget.h"
#include "lessons/LessonTypes.h"
#include "mainwindow/kit/Button.h"
#include "mapview/MapViewTypes.h"
#include "shell/BasisApplication.h"
#include "ui_LektionWidget.h"

#include "../../FileSizeLimit.h"
#include "../../TestFolders.h"
#include "../../TestTools.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The id is also spelled out in the name attribute of the lesson texts below, and the lesson file
// names are built from it as A_<id>_<title>.xml, so a change here has to be made in those texts
// too.
const QString mapId = QStringLiteral("900100_010_01_01");

// Three capitals, points and boxes as fractions of a 1000 x 800 image.
const QByteArray lessonFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<lesson name="900100_010_01_01" id="" width="1000" imgwidth="1000" height="800" imgheight="800">
  <version>1.1.0.0</version>
  <keyword id="0" name="Berlin" x="" y=""><category id="Hauptstädte"/>
    <anchor x2="0.5" y2="0.3" x1="0.6" y1="0.2"/></keyword>
  <keyword id="1" name="Paris" x="" y=""><category id="Hauptstädte"/>
    <anchor x2="0.3" y2="0.5" x1="0.2" y1="0.4"/></keyword>
  <keyword id="2" name="Rom" x="" y=""><category id="Hauptstädte"/>
    <anchor x2="0.5" y2="0.8" x1="0.6" y1="0.7"/></keyword>
</lesson>
)";

// Reads the labels straight from the scene: direct children of the exercise item, picked by type
// number. A restarted round replaces the labels, so the pointers hold for one round; call this
// again after a repeat or a new set.
QList<NewNode *> trayLabels(DragAndDropManager2 &game)
{
    QList<NewNode *> labels;
    // The type number is the sole check before the static_cast, so it has to stay in step with
    // what NewNode reports.
    for (QGraphicsItem *child : game.exercise()->childItems())
        if (child->type() == QGraphicsItem::UserType + 10)
            labels << static_cast<NewNode *>(child);
    // Child order says nothing about place, so the list is sorted as it is read: (10, 0), (50, 0),
    // (10, 30). Rows are compared by exact y; labels in one row need equal y to be ordered by x.
    std::sort(labels.begin(), labels.end(), [](NewNode *a, NewNode *b) {
        return a->y() < b->y() || (a->y() == b->y() && a->x() < b->x());
    });
    return labels;
}

// Collects the boxes by id from the whole scene, leaving out anchors with a negative id. A second
// box with the same id would replace the first, so the size counts distinct ids, and keys() comes
// out ascending.
QMap<int, Anchor *> boxes(DragAndDropManager2 &game)
{
    QMap<int, Anchor *> out;
    for (QGraphicsItem *item : game.scene()->items())
        if (item->type() == ItemKindAnchor && static_cast<Anchor *>(item)->id() >= 0)
            out.insert(static_cast<Anchor *>(item)->id(), static_cast<Anchor *>(item));
    return out;
}

// Plays the end of a drag without a mouse: the label's own drag data goes to the box as a single
// drop event, with no enter or move event before it. The event is handled before this returns, so
// callers can check the box at once.
void drop(QGraphicsScene *scene, NewNode *label, Anchor *box, QWidget *source)
{
    // The event does not take ownership of the mime data; the pointer is declared first so that
    // the data outlives the event and is freed afterwards.
    std::unique_ptr<QMimeData> mime(label->dragData());
    QGraphicsSceneDragDropEvent event(QEvent::GraphicsSceneDrop);
    event.setMimeData(mime.get());
    event.setSource(source);
    event.setProposedAction(Qt::MoveAction);
    event.setPossibleActions(Qt::MoveAction);
    scene->sendEvent(box, &event);
}

} // namespace

// Qt Test runs the slots in the order declared here, on one object, so folder, map entry and view
// are shared by all tests while each test makes its own game. A slot ending in _data supplies the
// rows for the test of the same name. Tests that add lesson files to the task folder remove them
// again, since a later one counts its files.
class TestLessonDragDrop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void playsRoundRightWrongEmpty();
    void repeatKeepsOrderAndNextDrawsAnew();
    void fewerKeywordsThanAsked();
    void unreadableLessonOfAnotherMapPlacesNothing_data();
    void unreadableLessonOfAnotherMapPlacesNothing();
    void repeatKeepsBoxesOfMixedFiles();
    void endingDuringFadeInPlacesNothing();
    void pictureLessonReadsArchive_data();
    void pictureLessonReadsArchive();
    void authoringExportsBesideTask();
    void authoringExportOnFullDiskIsReported();
    void labelGoesToFreeSideOfItsFlag();

private:
    void start(DragAndDropManager2 &game, int count);

    // Deleted with its content when the test object goes, which covers the exports that tests
    // leave in it.
    QTemporaryDir m_dir;
    // Games are given the address of this entry, so it lives as long as the test object and not
    // just for one test.
    MapEntry m_entry;
    QGraphicsView m_view;
    QString m_lessonPath;
};

// Sets up what the tests share. A failed check here makes Qt Test skip all of them.
void TestLessonDragDrop::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QDir(m_dir.path()).mkpath(QStringLiteral("Aufgaben"));
    m_entry.id = mapId;
    m_entry.lessonsFolder = m_dir.filePath(QStringLiteral("Aufgaben"));
    // Same size as the width and height in the lesson file, so a fraction converts directly: x1
    // 0.6 becomes 0.6 * 1000 = 600 and y1 0.2 becomes 0.2 * 800 = 160.
    m_entry.imageWidth = 1000;
    m_entry.imageHeight = 800;
    m_lessonPath = m_entry.lessonsFolder + "/A_" + mapId + "_Hauptstaedte.xml";
    QVERIFY(testtools::writeFile(m_lessonPath, lessonFile));
    m_view.resize(800, 600);
    m_view.show();
}

// Map, view, count and title are all set before the start click, which works from them. The labels
// are not there yet on return, so callers wait for them with QTRY_COMPARE. With a count above the
// three keywords of the lesson a modal question comes up inside this call, and the caller must
// have arranged an answer beforehand.
void TestLessonDragDrop::start(DragAndDropManager2 &game, int count)
{
    game.loadSilentMap(&m_entry);
    game.setView(&m_view);
    game.setRequestedCount(count);
    game.setSelectedTitles({QStringLiteral("Hauptstädte")});
    game.slotClickedItem(LessonStart);
}

// One round that holds each outcome once: box 1 gets its own label, box 2 gets the label of box 3,
// and box 3 stays empty. That has to give 1 correct, 1 wrong and 1 unsolved.
void TestLessonDragDrop::playsRoundRightWrongEmpty()
{
    DragAndDropManager2 game;
    start(game, 3);
    QTRY_COMPARE(trayLabels(game).size(), 3);
    QVERIFY(game.lessonWidget()->isVisible());
    const QMap<int, Anchor *> anchors = boxes(game);
    // Box ids count from 1 although the keyword ids in the file start at 0: Berlin, id 0 in the
    // file, is box 1.
    QCOMPARE(anchors.keys(), QList<int>({1, 2, 3}));
    // Boxes stand at their fractions of the map image, the same for every placement.
    QCOMPARE(anchors.value(1)->mapPosition(), QPointF(600, 160));

    QMap<int, NewNode *> labels;
    // The tray order is not fixed, so labels are looked up by id; a label belongs on the box with
    // the same id.
    for (NewNode *label : trayLabels(game))
        labels.insert(label->id, label);
    QCOMPARE(labels.keys(), QList<int>({1, 2, 3}));
    drop(game.scene(), labels.value(1), anchors.value(1), &m_view); // right
    drop(game.scene(), labels.value(3), anchors.value(2), &m_view); // wrong
    QVERIFY(anchors.value(1)->docked);

    // The click evaluates the round and turns the footer to page 1, so both drops have to come
    // before it.
    QTest::mouseClick(game.lessonWidget()->ui->btnLoesung, Qt::LeftButton);
    QCOMPARE(game.lessonWidget()->footerPage(), 1);
    QCOMPARE(game.resultText(), QStringLiteral("1 von 3 richtig."));
    QCOMPARE(game.unsolvedText(), QStringLiteral("1 nicht gelöst!"));
    QCOMPARE(
        std::make_tuple(game.correct(), game.wrong(), game.unsolved()), std::make_tuple(1, 1, 1));
    // The solution takes the place of the exercise; the two are not shown together.
    QVERIFY(game.solution()->isVisible());
    QVERIFY(!game.exercise()->isVisible());
}

// Goes through two restarts in one game: a repeat must show the same names in the same tray order,
// a new set only has to bring three labels again, as its order is open.
void TestLessonDragDrop::repeatKeepsOrderAndNextDrawsAnew()
{
    DragAndDropManager2 game;
    start(game, 3);
    QTRY_COMPARE(trayLabels(game).size(), 3);
    // Names are kept instead of pointers, because the repeat replaces the label objects.
    QStringList first;
    for (NewNode *label : trayLabels(game))
        first << label->name;
    // With a name drawn twice the later comparison of the order would prove less, so all three
    // must differ.
    QCOMPARE(QSet<QString>(first.begin(), first.end()).size(), 3);

    // All boxes filled correctly: no unsolved text.
    const QMap<int, Anchor *> anchors = boxes(game);
    // The list is built once before the loop, so a drop that changes the tray does not disturb the
    // iteration.
    for (NewNode *label : trayLabels(game))
        drop(game.scene(), label, anchors.value(label->id), &m_view);
    game.slotClickedItem(LessonSolution);
    QCOMPARE(game.resultText(), QStringLiteral("3 von 3 richtig."));
    QVERIFY(!game.unsolvedShown());

    QTest::mouseClick(game.lessonWidget()->ui->btnWiederholen, Qt::LeftButton);
    QCOMPARE(game.lessonWidget()->footerPage(), 0);
    // The old labels go when the round restarts, the new ones come after the tray's fade-in.
    QTRY_COMPARE(trayLabels(game).size(), 0);
    // Counting to three is meaningful only after the wait for zero above; the old labels would
    // satisfy it at once.
    QTRY_COMPARE(trayLabels(game).size(), 3);
    QStringList again;
    for (NewNode *label : trayLabels(game))
        again << label->name;
    QCOMPARE(again, first);
    QCOMPARE(boxes(game).size(), 3);
    QVERIFY(!game.solution()->isVisible());

    // The repeat put the footer back to page 0. Asking for the solution first ends the round, and
    // the next task is requested from there.
    QTest::mouseClick(game.lessonWidget()->ui->btnLoesung, Qt::LeftButton);
    QTest::mouseClick(game.lessonWidget()->ui->btnNaechsteAufgabe, Qt::LeftButton);
    // Zero first, then three: otherwise the labels of the finished round would pass for the new
    // ones.
    QTRY_COMPARE(trayLabels(game).size(), 0);
    QTRY_COMPARE(trayLabels(game).size(), 3);
    QCOMPARE(game.drawnKeywords().size(), 3);

    // Created after the other clicks, so the count covers just the one that ends the lesson.
    QSignalSpy spy(&game, &GameController3::signalItemClicked);
    QTest::mouseClick(game.lessonWidget()->ui->btnBeenden_2, Qt::LeftButton);
    QVERIFY(!game.lessonWidget()->isVisible());
    QCOMPARE(spy.count(), 1);
    // Ending drops the drawn keywords, three of which were still held before the click.
    QVERIFY(game.drawnKeywords().isEmpty());
}

// Two lessons of one map, one in fractions of the image (with a version text), one in image
// pixels (an older file without one): repeating puts every box where the first round had it.
void TestLessonDragDrop::repeatKeepsBoxesOfMixedFiles()
{
    QByteArray pixels = R"(<?xml version="1.0" encoding="UTF-8"?>
<lesson name="900100_010_01_01" width="1000" imgwidth="1000" height="800" imgheight="800">
)";
    // For k = 0 this gives keyword 10, "See 10", with point (100, 300) and box (150, 250); for k =
    // 3 the x values are 400 and 450. Starting at 10 keeps the ids apart from the 0 to 2 of the
    // capitals.
    for (int k = 0; k < 4; ++k)
        pixels += QStringLiteral("<keyword id=\"%1\" name=\"See %1\"><category id=\"Seen\"/>"
                                 "<anchor x2=\"%2\" y2=\"300\" x1=\"%3\" y1=\"250\"/></keyword>\n")
                      .arg(10 + k)
                      .arg(100 + 100 * k)
                      .arg(150 + 100 * k)
                      .toUtf8();
    pixels += "</lesson>\n";
    const QString pixelPath = m_entry.lessonsFolder + "/A_" + mapId + "_Seen.xml";
    QVERIFY(testtools::writeFile(pixelPath, pixels));
    // The other tests count the files of the task folder.
    const auto cleanup = qScopeGuard([&pixelPath] { QFile::remove(pixelPath); });

    // Set up by hand because start() selects a single title and this round needs two.
    DragAndDropManager2 game;
    game.loadSilentMap(&m_entry);
    game.setView(&m_view);
    // Three capitals and four lakes make exactly seven, so every keyword is placed and no question
    // about too few comes up.
    game.setRequestedCount(7);
    game.setSelectedTitles({QStringLiteral("Hauptstädte"), QStringLiteral("Seen")});
    game.slotClickedItem(LessonStart);
    // Keyed by the name that belongs on the box, so two rounds can be compared whatever ids the
    // boxes get.
    const auto boxPlaces = [&game] {
        QMap<QString, QPointF> places;
        for (Anchor *box : boxes(game))
            places.insert(box->correctName, box->mapPosition());
        return places;
    };
    QTRY_COMPARE(trayLabels(game).size(), 7);
    const QMap<QString, QPointF> first = boxPlaces();
    // The pixel keyword stays at its numbers as written, while Berlin is scaled: 0.6 * 1000 and
    // 0.2 * 800. Both kinds have to come out right in the same round.
    QCOMPARE(first.value(QStringLiteral("See 10")), QPointF(150, 250));
    QCOMPARE(first.value(QStringLiteral("Berlin")), QPointF(600, 160));

    // Each label of the repeat draws a lesson at random; with seven of them a placement by the
    // drawn lesson's coordinate kind in place of the keyword's own cannot go unnoticed.
    QTest::mouseClick(game.lessonWidget()->ui->btnLoesung, Qt::LeftButton);
    QTest::mouseClick(game.lessonWidget()->ui->btnWiederholen, Qt::LeftButton);
    QTRY_COMPARE(trayLabels(game).size(), 0);
    QTRY_COMPARE(trayLabels(game).size(), 7);
    QCOMPARE(boxPlaces(), first);
}

// "Beenden" while the tray still fades in: no labels, boxes or arrows come after the end.
void TestLessonDragDrop::endingDuringFadeInPlacesNothing()
{
    DragAndDropManager2 game;
    start(game, 3);
    // The visible exercise item marks the moment between the start and the placing of the labels;
    // ending earlier or later would test something else.
    QTRY_VERIFY(game.exercise()->isVisible());
    QTest::mouseClick(game.lessonWidget()->ui->btnBeenden, Qt::LeftButton);
    QVERIFY(!game.lessonWidget()->isVisible());
    // Keeps the event loop running so that a pending step could still fire. The wait ends early
    // only if a box appears, so a passing run takes the full 1.5 seconds.
    QVERIFY(!QTest::qWaitFor([&game] { return !boxes(game).isEmpty(); }, 1500));
    QVERIFY(trayLabels(game).isEmpty());
}

// Asks for five of three keywords and answers the question with Yes; the round then goes on with a
// requested count of 3.
void TestLessonDragDrop::fewerKeywordsThanAsked()
{
    DragAndDropManager2 game;
    QString asked;
    // Has to be queued before start(), which blocks in the modal box: the timer fires in the event
    // loop of the box. Without a box, asked stays empty and the comparison below fails.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // The text is read before the click, which closes the box.
        asked = box->text();
        box->button(QMessageBox::Yes)->click();
    });
    start(game, 5);
    QCOMPARE(asked,
        QStringLiteral("Es wurden 5 ausgewählt. Leider stehen nur 3 zur Verfügung. "
                       "Trotzdem weiter?"));
    QCOMPARE(game.requestedCount(), 3);
    QTRY_COMPARE(trayLabels(game).size(), 3);
}

// The same lesson title on another map whose file is cut, missing or holds no place: none of
// the first map's keywords is placed there, the lesson does not start, and the teacher is told
// why.
void TestLessonDragDrop::unreadableLessonOfAnotherMapPlacesNothing_data()
{
    // "file" chooses what is written for the second map, "relative" whether its folder is named
    // from the working folder, and "told" is the message expected. The %1 in it stays open here
    // and is filled with the file path in the test.
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("relative");
    QTest::addColumn<QString>("told");
    const QString unreadable = "Die Datei der Lektion konnte nicht gelesen werden: \"%1\"";
    QTest::newRow("cut") << "cut" << false << unreadable;
    QTest::newRow("missing") << "missing" << false << unreadable;
    // The portable set-up names its material folder from the working folder ("./Material"):
    // the teacher still reads where the file should be.
    QTest::newRow("missing, folder named from the working folder")
        << "missing" << true << unreadable;
    // This file is well formed but has no keyword. The 2 in the message is the count the test asks
    // for.
    QTest::newRow("no place") << "empty" << false
                              << "Es wurden 2 ausgewählt. Leider steht keiner zur Verfügung.";
}

// First plays a round on the readable map, so that the game has keywords of the same title it
// could wrongly carry over, then loads the second map into the same game.
void TestLessonDragDrop::unreadableLessonOfAnotherMapPlacesNothing()
{
    QFETCH(QString, file);
    QFETCH(bool, relative);
    QFETCH(QString, told);
    DragAndDropManager2 game;
    start(game, 1);
    QTRY_COMPARE(trayLabels(game).size(), 1);
    game.slotClickedItem(LessonLeave);

    MapEntry other = m_entry;
    other.id = QStringLiteral("900100_020_01_01");
    other.lessonsFolder = m_dir.filePath(QStringLiteral("Andere"));
    // Stays absolute in the relative row too, because the message is expected to give the full
    // path there as well.
    const QString path = other.lessonsFolder + "/A_" + other.id + "_Hauptstaedte.xml";
    // The rows share one folder, so a file from the row before has to go; the "missing" rows
    // depend on it.
    QFile::remove(path);
    // Half of the text ends before the closing lesson tag, so it is not well-formed XML.
    if (file == QLatin1String("cut"))
        QVERIFY(testtools::writeFileWithFolders(path, lessonFile.left(lessonFile.size() / 2)));
    else if (file == QLatin1String("empty"))
        QVERIFY(testtools::writeFileWithFolders(
            path, "<lesson width=\"1000\" height=\"800\"><version>1.1.0.0</version></lesson>"));
    // Holds message texts and hides the helper boxes() inside this test.
    QStringList boxes;
    QTimer poll;
    // Runs while a modal box blocks the start click. It keeps polling after the first box, so a
    // second message would be closed and recorded too, and the comparison with a single text would
    // fail.
    connect(&poll, &QTimer::timeout, this, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            boxes << box->text();
            box->buttons().value(0)->click();
        }
    });
    poll.start(20);
    const QString working = QDir::currentPath();
    // The working folder belongs to the whole process; the guard restores it even when a check
    // returns early, so later rows and tests are not affected.
    const auto back = qScopeGuard([&working] { QDir::setCurrent(working); });
    if (relative) {
        QVERIFY(QDir::setCurrent(m_dir.path()));
        other.lessonsFolder = QStringLiteral("./Andere");
    }
    game.loadSilentMap(&other);
    game.setView(&m_view);
    game.setRequestedCount(2);
    game.setSelectedTitles({QStringLiteral("Hauptstädte")});
    game.slotClickedItem(LessonStart);
    // Only the messages about an unreadable file have a place for the path; the one about no
    // keywords is compared as it stands.
    if (told.contains(QLatin1String("%1")))
        told = told.arg(QDir::toNativeSeparators(path));
    QCOMPARE(boxes, QStringList {told});
    // A moment for a round that would place labels after the tray's fade-in.
    QVERIFY(!QTest::qWaitFor([&game] { return !trayLabels(game).isEmpty(); }, 1500));
    QVERIFY(!game.exercise()->isVisible());
}

void TestLessonDragDrop::pictureLessonReadsArchive_data()
{
    QTest::addColumn<bool>("archiveReadable");
    QTest::newRow("archive") << true;
    QTest::newRow("broken archive") << false;
}

// Runs a picture lesson with a good and with a broken archive. Either way both labels must be
// placed; only the pictures may be absent.
void TestLessonDragDrop::pictureLessonReadsArchive()
{
    QFETCH(bool, archiveReadable);
    // Two picture keywords; the second names records the archive does not hold.
    const QString lesson = m_entry.lessonsFolder + "/A_" + mapId + "_Bilder.xml";
    QVERIFY(testtools::writeFile(lesson,
        "<lesson width=\"1000\" height=\"800\"><version>1.1.0.0</version>"
        "<keyword id=\"0\" name=\"Rom\"><category id=\"Bilder\" name=\"Kolosseum\""
        " thumbnail=\"rom_t.jpg\" large=\"rom_l.jpg\"/><anchor x2=\"0.5\" y2=\"0.8\" x1=\"0.6\""
        " y1=\"0.7\"/></keyword>"
        "<keyword id=\"1\" name=\"Paris\"><category id=\"Bilder\" name=\"Eiffelturm\""
        " thumbnail=\"fehlt_t.jpg\" large=\"fehlt_l.jpg\"/><anchor x2=\"0.3\" y2=\"0.5\""
        " x1=\"0.2\" y1=\"0.4\"/></keyword></lesson>"));
    const QString archive = m_entry.lessonsFolder + "/A_" + mapId + "_Bilder.vxmaps";
    if (archiveReadable) {
        // Two sizes and colours stand for the thumbnail and the large picture, stored below under
        // the names the first keyword gives.
        QImage small(40, 30, QImage::Format_RGB32), large(300, 200, QImage::Format_RGB32);
        small.fill(Qt::red);
        large.fill(Qt::blue);
        QVERIFY(small.save(m_dir.filePath("t.jpg")) && large.save(m_dir.filePath("l.jpg")));
        // The archive comes from the writer the sample edition's archives use.
        const testtools::SToolResult r = testtools::runPython("-c",
            {"import sys; sys.path.insert(0, sys.argv[1]); import mapfiles\n"
             "records = [('rom_t.jpg', open(sys.argv[2], 'rb').read()),"
             " ('rom_l.jpg', open(sys.argv[3], 'rb').read())]\n"
             "open(sys.argv[4], 'wb').write(mapfiles.container_bytes(records))",
                testtools::sourcePath("tools/sampledata"), m_dir.filePath("t.jpg"),
                m_dir.filePath("l.jpg"), archive});
        // On failure the error output of the script is shown as the reason.
        QVERIFY2(r.exitCode == 0, r.err.constData());
    } else {
        // 300 equal bytes in place of an archive: the file exists but yields no pictures.
        QVERIFY(testtools::writeFile(archive, QByteArray(300, '\x7f')));
    }

    DragAndDropManager2 game;
    game.loadSilentMap(&m_entry);
    game.setView(&m_view);
    game.setRequestedCount(2);
    game.setSelectedTitles({QStringLiteral("Bilder")});
    game.slotClickedItem(LessonStart);
    QTRY_COMPARE(trayLabels(game).size(), 2);
    QMap<QString, NewNode *> labels;
    for (NewNode *label : trayLabels(game))
        labels.insert(label->name, label);
    // Rom has a picture exactly when the archive can be read; Paris has none in both rows, as its
    // records are not in the archive.
    QCOMPARE(labels.value("Rom")->combinedPixmap.isNull(), !archiveReadable);
    QVERIFY(labels.value("Paris")->combinedPixmap.isNull());
    // The solution text is the name on the category, not the keyword's own name "Rom".
    QCOMPARE(boxes(game).value(1)->solutionText, QStringLiteral("Kolosseum"));

    // A double click on a label shows its large picture on the map.
    emit labels.value("Rom")->signalMouseDoubleClick(1, QStringLiteral("Rom"));
    // The picture view has to exist even when the archive is broken; then just its picture is
    // null.
    QVERIFY(game.pictureView());
    QCOMPARE(game.pictureView()->picture().isNull(), !archiveReadable);
    emit labels.value("Paris")->signalMouseDoubleClick(2, QStringLiteral("Paris"));
    QFile::remove(lesson);
    QFile::remove(archive);
}

void TestLessonDragDrop::authoringExportsBesideTask()
{
    // Must be set before the round starts. Nothing here resets it, so it still holds for the tests
    // that follow; the rounds that depend on the requested count are declared earlier.
    BasisApplication::setOption(QStringLiteral("tutor"), QString());
    // Kept to show that the export goes to its own file and leaves the task byte for byte as it
    // was.
    const QByteArray task = testtools::readFile(m_lessonPath);
    DragAndDropManager2 game;
    start(game, 1); // authoring places every keyword
    QTRY_COMPARE(trayLabels(game).size(), 3);
    const QString path = game.writeLessonXml(false);
    QCOMPARE(path, m_lessonPath + QStringLiteral("_new"));
    QCOMPARE(testtools::readFile(m_lessonPath), task);
    // Exit code 0 from xmllint means the export is well-formed.
    QCOMPARE(testtools::runTool("xmllint", {"--noout", path}).exitCode, 0);
    const testtools::SToolResult r
        = testtools::runPython(testtools::testsPath("atlas/lessons/read_lesson.py"), {path});
    QCOMPARE(r.exitCode, 0);
    const QStringList lines = QString::fromUtf8(r.out).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines.at(0),
        "root lesson name=" + mapId + " id= width=1000 imgwidth=1000 height=800 imgheight=800");
    // Each exported keyword keeps its point and box as fractions of the map image.
    QStringList berlin = lines.filter(QStringLiteral("|Berlin|"));
    QCOMPARE(berlin.size(), 1);
    QVERIFY2(berlin.first().endsWith("category id=Hauptstädte|anchor x2=0.5 y2=0.3 x1=0.6 y1=0.2"),
        qPrintable(berlin.first()));
}

// The author's key "S" on a full disk: the earlier export stays whole and a box names the file.
void TestLessonDragDrop::authoringExportOnFullDiskIsReported()
{
    BasisApplication::setOption(QStringLiteral("tutor"), QString());
    DragAndDropManager2 game;
    start(game, 1);
    QTRY_COMPARE(trayLabels(game).size(), 3);
    const QString path = m_lessonPath + QStringLiteral("_new");
    // Ten bytes repeated eight times, 80 in all, with known content, so a shortened or replaced
    // file shows up in the comparison.
    const QByteArray earlier = QByteArray("<lesson/>\n").repeated(8);
    QVERIFY(testtools::writeFile(path, earlier));

    QStringList shown;
    QTimer answer;
    // The message is modal and blocks the key event until it is accepted, so the timer has to be
    // running before the key is sent.
    connect(&answer, &QTimer::timeout, [&shown] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown << box->text();
            box->accept();
        }
    });
    answer.start(20);
    {
        // The inner block ends the life of the limit object right after the key press, before the
        // files are read back.
        testtools::FileSizeLimit full(16);
        QVERIFY(full.active());
        QKeyEvent key(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier);
        // Returns after the export attempt and its message are done, so the texts can be checked
        // without waiting.
        QCoreApplication::sendEvent(game.scene(), &key);
    }
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().contains(QDir::toNativeSeparators(path)), qPrintable(shown.first()));
    QCOMPARE(testtools::readFile(path), earlier);
    // The task and its earlier export: the failed attempt must not leave a further file behind.
    QCOMPARE(QDir(m_entry.lessonsFolder).entryList(QDir::Files).size(), 2);
}

// Works on two boxes in a bare scene without a game, so that their places are fixed and the
// overlap can be computed.
void TestLessonDragDrop::labelGoesToFreeSideOfItsFlag()
{
    // Two flags closer than a label is wide: the label on Wien's box would cover Budapest's
    // flag on the right, so it goes to the left; marked wrong, its correction goes further left.
    QGraphicsScene scene(0, 0, 800, 600);
    QGraphicsView view(&scene);
    view.resize(820, 620);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Flags 24 pixels wide at x 400 and 440 leave a gap of about 16 pixels, too narrow for a
    // label.
    QPixmap flag(24, 24);
    flag.fill(Qt::red);
    auto *wien = new Anchor(1, QStringLiteral("Wien"), &scene);
    auto *budapest = new Anchor(2, QStringLiteral("Budapest"), &scene);
    for (Anchor *box : {wien, budapest})
        box->setPicture(flag);
    wien->setPos(400, 300);
    budapest->setPos(440, 310);
    // The pupil drops the wrong name on Wien's box.
    NewNode source(5, QStringLiteral("Budapest"));
    source.setText(QStringLiteral("Budapest"), Qt::lightGray);
    drop(&scene, &source, wien, &view);
    QVERIFY(wien->docked && wien->dockedLabel);
    // Scene rectangles are used throughout, because the label and its correction have different
    // parents and local coordinates could not be compared.
    const QRectF label = wien->dockedLabel->sceneBoundingRect();
    QVERIFY2(!label.intersects(budapest->sceneBoundingRect()),
        qPrintable(QStringLiteral("label at %1,%2").arg(label.x()).arg(label.y())));
    QVERIFY(!label.intersects(wien->sceneBoundingRect()));

    // 2 is the result for a wrong label. The call also adds the correction, so it has to come
    // before the children are read.
    QCOMPARE(wien->evaluate(), 2);
    const QList<QGraphicsItem *> corrections = wien->dockedLabel->childItems();
    QCOMPARE(corrections.size(), 1);
    const QRectF correction = corrections.first()->sceneBoundingRect();
    // The correction must keep clear of both flags and of the wrong label itself, which stays
    // readable beside it.
    QVERIFY(!correction.intersects(wien->sceneBoundingRect()));
    QVERIFY(!correction.intersects(budapest->sceneBoundingRect()));
    QVERIFY(!correction.intersects(label));
}

// Supplies a main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestLessonDragDrop)
#include "tst_lessondragdrop.moc"
