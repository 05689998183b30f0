// The lessons manager on a task folder: which lesson kinds and tasks a map offers, the
// message for a map without lessons, and leaving the list before any game ran.
#include "lessons/LektionenManager.h"
#include "lessons/LektionenWidget.h"
#include "lessons/LessonTypes.h"
#include "ui_LektionenWidget.h"

#include "../../TestTools.h"

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The expected task titles depend on this id: it follows the kind letter in each lesson file name,
// as in "G_900100_020_01_01_Orte.xml".
const QString mapId = QStringLiteral("900100_020_01_01");

// Answers the next message box and returns its text (empty when none came).
class MessageCatcher : public QObject
{
public:
    MessageCatcher()
    {
        // The zero timer fires once an event loop runs, which a modal box brings with it, so the
        // catcher must exist before the call that may open one. It answers one box at most; as the
        // context object, it cancels a callback still pending when it is destroyed.
        QTimer::singleShot(0, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                text = box->text();
                box->accept();
            }
        });
    }
    QString text;
};

} // namespace

class TestLessonsManager : public QObject
{
    Q_OBJECT

private slots:
    void offeredLessons_data();
    void offeredLessons();
    void endingFromListBeforeAnyGame();
};

void TestLessonsManager::offeredLessons_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QStringList>("dragDropTasks");
    QTest::addColumn<QStringList>("rivarurTasks");
    QTest::addColumn<bool>("message");

    const QString a = "A_" + mapId + "_";
    const QString g = "G_" + mapId + "_";
    // An empty file list makes offeredLessons() pass an empty path instead of the temporary
    // directory.
    QTest::newRow("no folder") << QStringList() << QStringList() << QStringList() << QStringList()
                               << true;
    QTest::newRow("untagged only")
        << QStringList({"Orte.xml"}) << QStringList() << QStringList() << QStringList() << true;
    // The tag is matched by case: "a_" offers nothing where "A_" would.
    QTest::newRow("lower-case tag") << QStringList({"a_" + mapId + "_Orte.xml"}) << QStringList()
                                    << QStringList() << QStringList() << true;
    // Titles get their umlauts back: "Fluesse" is offered as "Flüsse".
    QTest::newRow("rivarur only") << QStringList({g + "Hauptstaedte.xml", g + "Fluesse.xml"})
                                  << QStringList({"RivArur"}) << QStringList()
                                  << QStringList({"Flüsse", "Hauptstädte"}) << false;
    // A title loses the prefix of the chosen map and its underscores become spaces. The file
    // tagged for another map is still offered, but keeps its tag and id in the title. The .vxmaps
    // file adds no task.
    QTest::newRow("both kinds") << QStringList({g + "Orte.xml", a + "Inseln_und_Halbinseln.xml",
        "A_900100_010_01_01_Seen.xml", a + "Bilder.vxmaps"})
                                << QStringList({"Drag'n'Drop", "RivArur"})
                                << QStringList({"A 900100 010 01 01 Seen", "Inseln und Halbinseln"})
                                << QStringList({"Orte"}) << false;
}

void TestLessonsManager::offeredLessons()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, kinds);
    QFETCH(QStringList, dragDropTasks);
    QFETCH(QStringList, rivarurTasks);
    QFETCH(bool, message);
    QTemporaryDir dir;
    // Every file gets the same content, even those tagged "G_", so the kind expected in each row
    // follows from the name alone.
    for (const QString &name : files)
        QVERIFY(testtools::writeFile(dir.filePath(name), "<lesson/>"));

    LektionenManager manager;
    MessageCatcher catcher;
    manager.showTasks(mapId, files.isEmpty() ? QString() : dir.path());
    QCOMPARE(catcher.text.isEmpty(), !message);
    if (message) {
        QCOMPARE(catcher.text,
            QStringLiteral("Für die gewählte Karte stehen leider keine Aufgaben zur Verfügung."));
        QVERIFY(manager.kindNames().isEmpty());
        return;
    }
    // The kinds are compared unsorted, so their order counts: Drag'n'Drop comes first although its
    // files are written later.
    QCOMPARE(manager.kindNames().values(), kinds);
    QStringList got = manager.tasks().value(DragAndDropKind);
    // Task order is left open, so the expected lists must be in sorted order. A kind without tasks
    // yields an empty list here.
    got.sort();
    QCOMPARE(got, dragDropTasks);
    got = manager.tasks().value(RivArurKind);
    got.sort();
    QCOMPARE(got, rivarurTasks);
    LektionenWidget *list = manager.widget();
    QVERIFY(list->isVisible());
    QCOMPARE(list->ui->cbLektion->itemText(0), kinds.first());
    // Nothing has been ticked yet, so no task can be started.
    QVERIFY(!list->ui->btnStartAufgabe->isEnabled());
}

void TestLessonsManager::endingFromListBeforeAnyGame()
{
    QTemporaryDir dir;
    QVERIFY(testtools::writeFile(dir.filePath("G_" + mapId + "_Orte.xml"), "<rivarur/>"));
    LektionenManager manager;
    manager.showTasks(mapId, dir.path());
    LektionenWidget *list = manager.widget();
    QVERIFY(list->isVisible());
    QTest::mouseClick(list->ui->btnAnleitung, Qt::LeftButton);
    QVERIFY(!list->isVisible());
    QVERIFY(!manager.isLessonRunning());
    // With no lesson window open, closing the lessons ends them directly.
    manager.showTasks(mapId, dir.path());
    manager.closeLessons();
    // The pointer dates from the first showing, so the manager has to reuse its widget. No event
    // loop runs in between: closeLessons() must hide the list before it returns.
    QVERIFY(!list->isVisible());
}

QTEST_MAIN(TestLessonsManager)
#include "tst_lessonsmanager.moc"
