// The game base: routing of the lesson window's ids, scene-rectangle filtering, category
// pictures on anchors, and the lesson window's buttons and size.
#include "catalogue/LegendePage.h"
#include "catalogue/Legendeansicht.h"
#include "catalogue/MapEntry.h"
#include "catalogue/PsdLayerInfoQt.h"
#include "lessons/DragDropItems.h"
#include "lessons/GameController3.h"
#include "lessons/LektionWidget.h"
#include "lessons/LektionenWidget.h"
#include "lessons/LessonCategories.h"
#include "lessons/LessonTypes.h"
#include "mainwindow/kit/Button.h"
#include "mapview/MoveZoomScene.h"
#include "mapview/MyGraphicsView.h"
#include "ui_Legendeansicht.h"
#include "ui_LektionWidget.h"
#include "ui_LektionenWidget.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Records which game operations the base called, in order.
class RecordingGame : public GameController3
{
public:
    // The second text is the one that the window tests below pass to LektionWidget.
    RecordingGame()
        : GameController3(QStringLiteral("G_"), QStringLiteral("Rivarur"))
    {
    }
    // True reports that the lesson could start; after it, the routing test expects the window to
    // be visible.
    bool startLesson() override
    {
        calls << "start";
        return true;
    }
    void endLesson() override { calls << "end"; }
    void resetRound() override { calls << "reset"; }
    void beginRound() override { calls << "begin"; }
    void showLessonMap() override { calls << "map"; }
    void handleItemClicked(int id) override { calls << QStringLiteral("item %1").arg(id); }
    void lessonSceneRectChanged(const QRectF &r) override
    {
        calls << QStringLiteral("rect %1x%2").arg(r.width()).arg(r.height());
    }
    // Counted apart from the other calls, because how often a view is resized depends on the
    // window layout. In the list it would make the exact comparisons unreliable.
    void lessonViewResized(const QRectF &) override { ++resizes; }

    QStringList calls;
    int resizes = 0;
};

} // namespace

// Two kinds of test: those with a RecordingGame check which operations the base calls and which
// ids it sends on, the others work on the windows and category helpers directly. Each builds its
// own objects, so the order of the slots does not matter.
class TestLessonController : public QObject
{
    Q_OBJECT

private slots:
    void routesIds_data();
    void routesIds();
    void leaveCreatesWindowToCloseIt();
    void closeFromOutsideEndsLessons();
    void skipsEmptySceneRectangles();
    void anchorPictures_data();
    void anchorPictures();
    void lessonWindowButtons();
    void lessonWindowHeight();
    void categoryEntriesSortedWithPadding();
    void iconNames_data();
    void iconNames();
    void listWindowChoosesKindCountAndCategories();
};

// Gives for each id the expected calls and the ids sent on. In all rows handleItemClicked comes
// last, after a specific operation if there is one. Leave and end are also emitted to the outside,
// the others stay within the game.
void TestLessonController::routesIds_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QList<int>>("emitted");
    QTest::newRow("start") << int(LessonStart) << QStringList({"start", "item 7513"})
                           << QList<int>();
    QTest::newRow("leave") << int(LessonLeave) << QStringList({"end", "item 7516"})
                           << QList<int>({LessonLeave});
    QTest::newRow("end") << int(LessonEnd) << QStringList({"item 5"}) << QList<int>({LessonEnd});
    // Repeat causes neither reset nor begin in the base; a game has to react to it in
    // handleItemClicked.
    QTest::newRow("repeat") << int(LessonRepeat) << QStringList({"item 7517"}) << QList<int>();
    QTest::newRow("unknown") << 42 << QStringList({"item 42"}) << QList<int>();
}

void TestLessonController::routesIds()
{
    QFETCH(int, id);
    QFETCH(QStringList, calls);
    QFETCH(QList<int>, emitted);
    RecordingGame game;
    QSignalSpy spy(&game, &GameController3::signalItemClicked);
    game.slotClickedItem(id);
    QCOMPARE(game.calls, calls);
    QList<int> got;
    // qAsConst keeps the loop from detaching the spy's list.
    for (const QList<QVariant> &args : qAsConst(spy))
        got << args.at(0).toInt();
    QCOMPARE(got, emitted);
    // Checked for the start id alone, since asking for the window in the other rows would say
    // nothing about the routing.
    if (id == LessonStart) {
        QVERIFY(game.lessonWidget()->isVisible());
        QCOMPARE(game.lessonWidget()->footerPage(), 0);
        // The shown view reports its size to the game.
        QVERIFY(game.resizes > 0);
    }
}

void TestLessonController::leaveCreatesWindowToCloseIt()
{
    RecordingGame game;
    // Before the first lesson there is no window, and closing answers false instead of creating
    // one.
    QVERIFY(!game.hasLessonWidget());
    QVERIFY(!game.closeLessonWidget());
    QSignalSpy spy(&game, &GameController3::signalItemClicked);
    game.slotClickedItem(LessonLeave);
    // hasLessonWidget is asked before lessonWidget is called, so the check shows that the click
    // made the window and not the access.
    QVERIFY(game.hasLessonWidget());
    QVERIFY(!game.lessonWidget()->isVisible());
    // Leaving is reported exactly once, although the window was never shown.
    QCOMPARE(spy.count(), 1);
}

void TestLessonController::closeFromOutsideEndsLessons()
{
    RecordingGame game;
    game.slotClickedItem(LessonStart);
    // Drops the calls made by the start, so that the list below holds nothing but those of the
    // closing.
    game.calls.clear();
    QSignalSpy spy(&game, &GameController3::signalItemClicked);
    // True means that a visible window was closed. The second call at the end finds it hidden and
    // answers false, so closing twice does not end the lesson twice.
    QVERIFY(game.closeLessonWidget());
    QVERIFY(!game.lessonWidget()->isVisible());
    // The window reports 7516 (the game ends its round), then 5 for the manager.
    QCOMPARE(game.calls, QStringList({"end", "item 7516", "item 5"}));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toInt(), int(LessonEnd));
    QVERIFY(!game.closeLessonWidget());
}

void TestLessonController::skipsEmptySceneRectangles()
{
    RecordingGame game;
    MoveZoomScene scene;
    // Must come before the rectangles are set: the game learns of them through the scene's change
    // signal.
    game.setLessonScene(&scene);
    scene.setSceneRect(0, 0, 300, 200);
    // Each rectangle differs from the one before, so the scene reports all three. Those without
    // width or height must not reach the game, which leaves one call.
    scene.setSceneRect(0, 0, 0, 200);
    scene.setSceneRect(0, 0, 300, 0);
    QCOMPARE(game.calls, QStringList({"rect 300x200"}));
}

void TestLessonController::anchorPictures_data()
{
    QTest::addColumn<bool>("withFallback");
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("expectedWidth");
    // The widths tell the pictures apart: 30 is the category's own icon, 20 the one stored under
    // noCategory, and 0 a null pixmap when neither exists.
    QTest::newRow("own icon") << true << "Orte" << 30;
    QTest::newRow("fallback") << true << "Vulkane" << 20;
    QTest::newRow("no fallback") << false << "Vulkane" << 0;
}

void TestLessonController::anchorPictures()
{
    QFETCH(bool, withFallback);
    QFETCH(QString, category);
    QFETCH(int, expectedWidth);
    QMap<QString, QPixmap> icons;
    icons.insert(QStringLiteral("Orte"), QPixmap(30, 30));
    if (withFallback)
        icons.insert(LessonCategories::noCategory(), QPixmap(20, 20));
    // The game receives pointers to the categories and icons. Both are declared before it and so
    // outlive it.
    LessonCategories categories;
    RecordingGame game;
    game.setCategories(&categories, &icons);
    QGraphicsScene scene;
    Anchor anchor(1, QStringLiteral("Bonn"), &scene);
    // "Vulkane" has no icon under its own name, so the lookup falls back to the noCategory entry
    // if the map has one.
    game.decorateAnchor(&anchor, category);
    QCOMPARE(anchor.picture.width(), expectedWidth);
}

void TestLessonController::lessonWindowButtons()
{
    LektionWidget window(QStringLiteral("Drag'n'Drop"));
    // The name given to the window decides whether its view takes drops: the drag-and-drop lesson
    // needs them, the other must not have them.
    QVERIFY(window.view()->acceptDrops());
    QVERIFY(!LektionWidget(QStringLiteral("Rivarur")).view()->acceptDrops());
    QSignalSpy spy(&window, &LektionWidget::signalItemClicked);
    window.show();
    // The solution button also switches the footer to its second page.
    QTest::mouseClick(window.ui->btnLoesung, Qt::LeftButton);
    QCOMPARE(window.footerPage(), 1);
    QCOMPARE(window.ui->btnBeenden_2->text(), QStringLiteral("Lektion beenden"));
    QTest::mouseClick(window.ui->btnWiederholen, Qt::LeftButton);
    QTest::mouseClick(window.ui->btnNaechsteAufgabe, Qt::LeftButton);
    // Has to be the last click because it hides the window. It sends LessonLeave, the id that ends
    // the round.
    QTest::mouseClick(window.ui->btnWechsleKategorie, Qt::LeftButton);
    QList<int> ids;
    for (const QList<QVariant> &args : qAsConst(spy))
        ids << args.at(0).toInt();
    QCOMPARE(ids, QList<int>({LessonSolution, LessonRepeat, LessonNext, LessonLeave}));
    QVERIFY(!window.isVisible());
}

void TestLessonController::lessonWindowHeight()
{
    LektionWidget window(QStringLiteral("Rivarur"));
    QGraphicsScene scene(0, 0, 200, 100);
    window.view()->setScene(&scene);
    window.adjustHeight();
    // Header and footer heights depend on font and style and are therefore asked for, not written
    // as numbers. The scene is 100 high, but the view's share is 256, so the scene height is not
    // simply taken over.
    const int expected
        = window.ui->header->sizeHint().height() + 256 + window.ui->footer->sizeHint().height() + 4;
    QCOMPARE(window.height(), expected);
    QCOMPARE(window.width(), 282);
}

void TestLessonController::categoryEntriesSortedWithPadding()
{
    LessonCategories categories;
    QMap<QString, QPixmap> pictures;
    QPixmap icon(24, 24);
    // Filled with an opaque colour so that the alpha values below separate the icon from the free
    // space around it.
    icon.fill(Qt::red);
    pictures.insert(LessonCategories::noCategory(), icon);
    // The entries are plain pointers that the caller has to delete, which happens at the end of
    // the test.
    const QList<PsdLayerInfoQt *> entries = buildCategoryEntries(categories.names, pictures, 1.5);
    QStringList names;
    for (PsdLayerInfoQt *e : entries)
        names << e->text;
    // The order is alphabetical, and "Keine Kategorie" is sorted in like the others instead of
    // standing first or last.
    QCOMPARE(names,
        QStringList({"Bilder", "Bundesländer", "Flüsse", "Gebirge und Berge", "Hauptstädte",
            "Inseln und Halbinseln", "Keine Kategorie", "Landschaften", "Meere", "Orte", "Seen",
            "Staaten"}));
    // "Bilder" has no icon of its own and receives the noCategory one. The width stays 24; the
    // height is 9 + 24 + 9 = 42, so the icon covers rows 9 to 32.
    QCOMPARE(entries.first()->readyPicture.size(), QSize(24, 42));
    const QImage image = entries.first()->readyPicture.toImage();
    // 9 free pixels above the icon and 9 below it.
    for (const auto &row : {std::make_pair(8, 0), std::make_pair(9, 255), std::make_pair(32, 255),
             std::make_pair(33, 0)})
        QCOMPARE(qAlpha(image.pixel(0, row.first)), row.second);
    QVERIFY(entries.first()->level0 && entries.first()->visible);
    qDeleteAll(entries);
}

void TestLessonController::iconNames_data()
{
    // Several names can share one key, and the key need not resemble the name. A name that is not
    // known gets "neutral" instead of an empty text.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::newRow("states") << "Staaten"
                            << "staaten";
    QTest::newRow("capitals") << "Hauptstädte"
                              << "hauptstadt";
    // A known category can be neutral too, so this key does not prove that a name is unknown.
    QTest::newRow("federal states") << "Bundesländer"
                                    << "neutral";
    QTest::newRow("no category") << "Keine Kategorie"
                                 << "neutral";
    QTest::newRow("towns") << "Kreisfreie Städte"
                           << "ort";
    QTest::newRow("waters") << "Gewässer"
                            << "fluesse";
    QTest::newRow("unknown") << "Vulkane"
                             << "neutral";
}

void TestLessonController::iconNames()
{
    QFETCH(QString, name);
    QFETCH(QString, key);
    QCOMPARE(LessonCategories::iconName(name), key);
}

void TestLessonController::listWindowChoosesKindCountAndCategories()
{
    LessonCategories categories;
    // No pictures are passed: the choice of rows does not depend on icons.
    QList<PsdLayerInfoQt *> entries = buildCategoryEntries(categories.names, {}, 1.0);
    QMap<int, QString> kinds {{DragAndDropKind, "Drag'n'Drop"}, {RivArurKind, "RivArur"}};
    QMap<int, QStringList> tasks {
        {DragAndDropKind, {"Hauptstädte"}}, {RivArurKind, {"Orte", "Flüsse", "Vulkane"}}};
    LektionenWidget window;
    // The window gets pointers to entries, kinds and tasks. These locals are declared before it
    // and remain in place until it is destroyed.
    window.setCategoryEntries(&entries);
    window.setLektionen(&kinds);
    window.setAufgaben(&tasks);
    window.show();

    QCOMPARE(window.ui->cbLektion->itemText(0), QStringLiteral("Drag'n'Drop"));
    QStringList counts;
    for (int i = 0; i < window.ui->cbAnzahlAufgaben->count(); ++i)
        counts << window.ui->cbAnzahlAufgaben->itemText(i);
    // The offered numbers rise by one up to 10 and by two from there on; the first one is
    // preselected.
    QCOMPARE(counts, QStringList({"5", "6", "7", "8", "9", "10", "12", "14", "16"}));
    QCOMPARE(window.requestedCount(), 5);

    // rows() also contains hidden rows, so just the visible ones count as offered.
    auto shownRows = [&] {
        QStringList names;
        for (Legendeansicht *row : window.ui->pageAufgaben->rows())
            if (row->entryVisible())
                names << row->text();
        return names;
    };
    // The first kind is active without any click, and its categories are already shown.
    QCOMPARE(shownRows(), QStringList({"Hauptstädte"}));
    window.ui->cbLektion->setCurrentIndex(1);
    // Changing the index from code does not send activated, which Qt reserves for a choice by the
    // user. The test has to send it itself, or the rows would stay those of the old kind.
    emit window.ui->cbLektion->activated(1);
    QCOMPARE(window.selectedKind(), int(RivArurKind));
    // Rows in category order; a task without a category has no row.
    QCOMPARE(shownRows(), QStringList({"Flüsse", "Orte"}));
    // No category is ticked yet, so there is nothing to start.
    QVERIFY(!window.ui->btnStartAufgabe->isEnabled());

    Legendeansicht *orte = nullptr;
    // The row is found by its title because its place depends on the category order.
    for (Legendeansicht *row : window.ui->pageAufgaben->rows())
        if (row->text() == QLatin1String("Orte"))
            orte = row;
    QVERIFY(orte);
    orte->form()->checkbox->setChecked(true);
    QVERIFY(window.ui->btnStartAufgabe->isEnabled());
    QVERIFY(window.ui->cbAnzahlAufgaben->isEnabled());
    QCOMPARE(window.selectedTitles(), QStringList({"Orte"}));
    // Unticking the last category takes Start away again.
    orte->form()->checkbox->setChecked(false);
    QVERIFY(!window.ui->btnStartAufgabe->isEnabled());
    QVERIFY(!window.ui->cbAnzahlAufgaben->isEnabled());
    // Ticked again, since the click on Start below needs an enabled button.
    orte->form()->checkbox->setChecked(true);

    QSignalSpy spy(&window, &LektionenWidget::signalItemClicked);
    bool closedFirst = false;
    // Notes the state of the window at the moment of the signal. Looking after the click would
    // show just that it closed at some point, not that it closed before the lesson was told to
    // start.
    connect(&window, &LektionenWidget::signalItemClicked, this,
        [&] { closedFirst = !window.isVisible(); });
    QTest::mouseClick(window.ui->btnStartAufgabe, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), int(LessonStart));
    QVERIFY(closedFirst);

    // Another kind needs a new choice.
    window.ui->cbLektion->setCurrentIndex(0);
    // The tick made for the former kind must not count for this one, so Start is disabled again.
    emit window.ui->cbLektion->activated(0);
    QVERIFY(!window.ui->btnStartAufgabe->isEnabled());
    qDeleteAll(entries);
}

// The windows under test are widgets and need the QApplication that this macro creates.
QTEST_MAIN(TestLessonController)
#include "tst_lessoncontroller.moc"
