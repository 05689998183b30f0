// The sample edition's lessons with the English interface, chosen before the exercises window
// first opens: the lesson files carry the German category names, the window shows them in
// English, and both games start on the lesson named by the ticked row.
#include "LessonTestTools.h"

#include "catalogue/LegendePage.h"
#include "catalogue/Legendeansicht.h"
#include "core/Language.h"
#include "lessons/DragAndDropManager2.h"
#include "lessons/DragDropItems.h"
#include "lessons/LektionWidget.h"
#include "lessons/LektionenManager.h"
#include "lessons/LektionenWidget.h"
#include "lessons/LessonTypes.h"
#include "lessons/RivArurItems.h"
#include "lessons/RivArurManager2.h"
#include "lessons/RivArurModel.h"
#include "mainwindow/skin/IconStore.h"
#include "mapview/MapViewTypes.h"
#include "ui_Legendeansicht.h"
#include "ui_LektionenWidget.h"

#include <QCheckBox>
#include <QtTest>

namespace {

using lessontest::tickCategory;
using lessontest::visibleRows;

// Runs the program in English and starts its German lesson files from the exercises window. A test
// opens the exercises of a map, ticks the row by its English name, presses "Start" and then checks
// that the game received the German title, which leads to the lesson file. The tests share one
// running program, and the language set by one is still in force for the next. Each therefore
// closes its lesson at the end, and the tests that need a certain language set it first.
const QString Europe = QStringLiteral("900100_010_01_01");
const QString Germany = QStringLiteral("900100_020_01_01");
} // namespace

// The fixture supplies the running program and its lessons. The order of the slots matters: the
// first two tests rely on the English set in initTestCase(), and the later ones switch the
// language themselves.
class tst_LessonsEnglish : public lessontest::LessonsFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The program loads while its event loop runs, so its flag is polled, for up to a minute,
        // before anything is clicked.
        QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000);
        QVERIFY(QTest::qWaitForWindowExposed(produkt()->skinManager()));
        // As the language menu switches, before the exercises window exists.
        QVERIFY(setLanguage(QStringLiteral("en")));
        QCOMPARE(currentLanguage(), QStringLiteral("en"));
    }

    void dragAndDropLessonInEnglish()
    {
        openExercises(Europe);
        // A failed check inside openExercises() returns only from that helper. Without this test
        // the code would go on with a window that never opened. The other tests do the same after
        // each helper that checks.
        if (QTest::currentTestFailed())
            return;
        LektionenWidget *list = lessons()->widget();
        const QStringList rows = visibleRows(list);
        QVERIFY2(
            rows.contains(QStringLiteral("Capitals")) && rows.contains(QStringLiteral("Pictures")),
            qPrintable(rows.join(QLatin1Char(','))));
        // "Start" stays disabled until a category is ticked, and the tick below has to enable it.
        QVERIFY(!list->ui->btnStartAufgabe->isEnabled());
        QVERIFY(tickCategory(list, DragAndDropKind, QStringLiteral("Capitals")));
        QVERIFY(list->ui->btnStartAufgabe->isEnabled());
        QTest::mouseClick(list->ui->btnStartAufgabe, Qt::LeftButton);

        DragAndDropManager2 *game = lessons()->dragAndDrop();
        QVERIFY(lessons()->isLessonRunning());
        // The game gets the lesson's own name, from which it finds the file.
        QCOMPARE(game->selectedTitles(), QStringList {QStringLiteral("Hauptstädte")});
        // Counts the label items lying in the lesson's tray by their item type; the comparison
        // adds 1 for a label and 0 for another child. The labels arrive some time after the start,
        // so the count is polled.
        const auto trayLabels = [&] {
            int n = 0;
            for (QGraphicsItem *child : game->exercise()->childItems())
                n += child->type() == QGraphicsItem::UserType + 10;
            return n;
        };
        QTRY_COMPARE_WITH_TIMEOUT(trayLabels(), 5, 10000);
        // The answer boxes wear the capitals' picture, not the "no category" one.
        const QImage capitals = IconStore::icon(QStringLiteral("hauptstadt")).toImage();
        int boxes = 0;
        for (QGraphicsItem *item : game->scene()->items()) {
            // Both ends of an arrow are anchors. Those with a negative id mark the points on the
            // map and wear no category picture, so only ids from 0 up are compared.
            if (item->type() != ItemKindAnchor || static_cast<Anchor *>(item)->id() < 0)
                continue;
            ++boxes;
            // Compared as images, that is by their pixels, since two pixmaps have no such
            // comparison.
            QCOMPARE(static_cast<Anchor *>(item)->picture.toImage(), capitals);
        }
        // The comparison in the loop would also pass if there were no box at all; the count rules
        // that out.
        QCOMPARE(boxes, 5);
        lessons()->closeLessons();
        QVERIFY(!lessons()->isLessonRunning());
    }

    void quizInEnglish()
    {
        openExercises(Germany);
        if (QTest::currentTestFailed())
            return;
        LektionenWidget *list = lessons()->widget();
        QCOMPARE(list->ui->cbLektion->itemText(0), QStringLiteral("RivArur"));
        QVERIFY2(tickCategory(list, RivArurKind, QStringLiteral("Places")),
            qPrintable(visibleRows(list).join(QLatin1Char(','))));
        QVERIFY(list->ui->btnStartAufgabe->isEnabled());
        QTest::mouseClick(list->ui->btnStartAufgabe, Qt::LeftButton);
        RivArurManager2 *quiz = lessons()->rivArur();
        QCOMPARE(quiz->selectedTitles(), QStringList {QStringLiteral("Orte")});
        // The quiz found its lesson file: the first question comes, and the pupil reads the
        // question, the comment, the points and the deviation in English.
        lessontest::answerQuiz(quiz, 2 * quiz->scoring()->gradeUnit(), false);
        if (QTest::currentTestFailed())
            return;
        const auto text = [quiz](int key) { return quiz->text(key)->text(); };
        // Which place comes first is up to the quiz, so the expected sentence is built from the
        // place it reports.
        QCOMPARE(text(RivArurManager2::TextReminder),
            QStringLiteral("Where is ") + quiz->askedPlace().name + QStringLiteral("?"));
        QCOMPARE(text(RivArurManager2::TextProgress), QStringLiteral("Question 1 of 5"));
        QCOMPARE(quiz->scoring()->grade(), 1u);
        // The comment for grade 1 may be any of these three sentences, so the test accepts each of
        // them.
        const QStringList gradeOne {QStringLiteral("Very precise! 5 points!"),
            QStringLiteral("Spot on! 5 points!"), QStringLiteral("Bull's eye! 5 points!")};
        QVERIFY2(gradeOne.contains(text(RivArurManager2::TextComment)),
            qPrintable(text(RivArurManager2::TextComment)));
        // The expected distance is formatted with one decimal and a point, from the distance the
        // quiz itself measured.
        QCOMPARE(text(RivArurManager2::TextDeviation),
            QStringLiteral("Deviation: %1 km")
                .arg(QString::number(double(quiz->scoring()->lastDistanceKm()), 'f', 1)));
        QCOMPARE(text(RivArurManager2::TextPoints), QStringLiteral("5 points"));
        lessons()->closeLessons();
        QVERIFY(!lessons()->isLessonRunning());
    }

    // The language changes after the exercises window was first opened: its rows and the
    // answer boxes' pictures follow the new language.
    void languageChangedAfterWindowOpened()
    {
        // The earlier tests left the program in English. The window must show German rows first,
        // so that the change to English below has something to change.
        QVERIFY(setLanguage(QStringLiteral("de")));
        openExercises(Europe);
        if (QTest::currentTestFailed())
            return;
        LektionenWidget *list = lessons()->widget();
        QTRY_VERIFY2(visibleRows(list).contains(QStringLiteral("Hauptstädte")),
            qPrintable(visibleRows(list).join(QLatin1Char(','))));
        lessons()->closeLessons();
        QVERIFY(!lessons()->isListVisible());

        // The list is closed but its widget lives on: the same pointer is used again after the
        // window reopens, and its rows have to be renamed.
        QVERIFY(setLanguage(QStringLiteral("en")));
        openExercises(Europe);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY2(visibleRows(list).contains(QStringLiteral("Capitals")),
            qPrintable(visibleRows(list).join(QLatin1Char(','))));
        QVERIFY(tickCategory(list, DragAndDropKind, QStringLiteral("Capitals")));
        QTest::mouseClick(list->ui->btnStartAufgabe, Qt::LeftButton);
        DragAndDropManager2 *game = lessons()->dragAndDrop();
        // The row ticked was "Capitals", but the title passed on keeps the German form.
        QCOMPARE(game->selectedTitles(), QStringList {QStringLiteral("Hauptstädte")});
        const QImage capitals = IconStore::icon(QStringLiteral("hauptstadt")).toImage();
        // Counts the answer boxes already wearing the capitals' picture. Polling the number covers
        // both the arrival of the boxes and the right picture on them.
        const auto boxesWithPicture = [&] {
            int n = 0;
            for (QGraphicsItem *item : game->scene()->items()) {
                if (item->type() == ItemKindAnchor && static_cast<Anchor *>(item)->id() >= 0)
                    n += static_cast<Anchor *>(item)->picture.toImage() == capitals;
            }
            return n;
        };
        QTRY_COMPARE_WITH_TIMEOUT(boxesWithPicture(), 5, 10000);
        lessons()->closeLessons();
        QVERIFY(!lessons()->isLessonRunning());
    }

    // The quiz made in one language asks in the language chosen since: its question, its
    // reminder and its progress.
    void quizFollowsTheLanguageChange_data()
    {
        // The quiz was last used in English by quizInEnglish(), so the first row has to bring it
        // to German and the second back to English.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("reminder");
        QTest::addColumn<QString>("progress");
        QTest::newRow("German") << "de"
                                << "Wo liegt"
                                << "Wo liegt %1?"
                                << "Frage 1 von 5";
        QTest::newRow("English") << "en"
                                 << "Where is"
                                 << "Where is %1?"
                                 << "Question 1 of 5";
    }

    void quizFollowsTheLanguageChange()
    {
        QFETCH(QString, language);
        QFETCH(QString, question);
        QFETCH(QString, reminder);
        QFETCH(QString, progress);
        QVERIFY(setLanguage(language));
        openExercises(Germany);
        if (QTest::currentTestFailed())
            return;
        LektionenWidget *list = lessons()->widget();
        const QString places
            = language == QLatin1String("de") ? QStringLiteral("Orte") : QStringLiteral("Places");
        // The rows follow the language a moment after the change.
        QTRY_VERIFY2(tickCategory(list, RivArurKind, places),
            qPrintable(visibleRows(list).join(QLatin1Char(','))));
        QTest::mouseClick(list->ui->btnStartAufgabe, Qt::LeftButton);
        RivArurManager2 *quiz = lessons()->rivArur();
        // The texts are compared only once the target can be clicked, when the quiz has put its
        // question.
        QTRY_VERIFY_WITH_TIMEOUT(quiz->isTargetActive(), 15000);
        QCOMPARE(quiz->text(RivArurManager2::TextQuestion)->text(), question);
        // The %1 of the row's reminder is filled with the place the quiz asked for.
        QCOMPARE(quiz->text(RivArurManager2::TextReminder)->text(),
            reminder.arg(quiz->askedPlace().name));
        QCOMPARE(quiz->text(RivArurManager2::TextProgress)->text(), progress);
        lessons()->closeLessons();
        QVERIFY(!lessons()->isLessonRunning());
    }

    // Runs after the last test, also when one has failed, and sets the language back to German.
    void cleanupTestCase() { setLanguage(QStringLiteral("de")); }
};

// The test object runs inside the started program, so the usual Qt Test main macro is not used
// here.
int main(int argc, char **argv)
{
    return mapviewtest::runInProgram<tst_LessonsEnglish>(argc, argv);
}

#include "tst_lessonsenglish.moc"
