// Switching editions inside the program on a copy of the sample edition, as a teacher does:
// a scene of another atlas asks to switch, the switch waits for the open scene to be saved,
// and a later switch from the editions page starts that edition alone.
#include "../../TestTools.h"
#include "../mapview/ProgramTestMain.h"

#include "browser/PageProdukte.h"
#include "browser/PageSzenen2.h"
#include "browser/UbersichtenWidget2.h"
#include "drawing/PaintItemManager.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/Toolbar.h"
#include "mainwindow/kit/UtilsItem.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "products/ZRProduktManager2.h"
#include "shell/BasisApplication.h"
#include "shell/ZRApplication.h"
#include "shell/ZRPlattform2.h"
#include "shell/ZRProdukt.h"
#include "shell/ZRSkinManager.h"
#include "ui_PageSzenen2.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QListView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {

using mapviewtest::answerNextBox;

// A scene of atlas 900200; it is never opened, only its edition is read.
bool writeOtherAtlasScene(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
        && file.write("<?xml version=\"1.0\" ?>\n<zr version=\"2.6.1.10047\" produkt=\"900200\">"
                      "<scene><manager id=\"map\" layout=\"normal\"><view active=\"1\" id=\"0\">"
                      "<mapInfo mapId=\"900200_010_01_01\"/></view></manager>"
                      "<manager id=\"paint\"/></scene></zr>\n")
        > 0;
}

} // namespace

class tst_AtlasSwitch : public mapviewtest::ProgramFixture
{
    Q_OBJECT

private:
    ZRProduktManager2 *manager() const
    {
        return ZRApplication::instance()->plattform()->produktManager();
    }

    // An unsaved line on the shown map, so that leaving the edition asks to save it.
    bool drawLine()
    {
        if (!mapviewtest::waitForMapInView(control(), QStringLiteral("900100_020_01_01"))
            || !settle())
            return false;
        return mapviewtest::drawLineWithMouse(view());
    }

    // A click on an edition in the editions tab of the map browser, confirmed; anything asked
    // after that is answered No. Returns once the edition has started; `saveQuestions` save
    // questions about drawings left unsaved are expected after the confirmation.
    void switchFromEditionsPage(const QString &id, const QString &title, int saveQuestions = 0)
    {
        ZRUbersichtenWidget2 *overview = window()->ubersichtenWidget();
        overview->showOverview();
        overview->tabButtons->button(UbersichtenWidget2::Produkte)->click();
        QListView *list = qobject_cast<QListView *>(overview->pageProdukte->listView());
        QVERIFY(list);
        QModelIndex target;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (index.data(Qt::UserRole + 1).toString() == id)
                target = index;
        }
        QVERIFY(target.isValid());
        list->scrollTo(target);
        QTRY_VERIFY(list->viewport()->rect().contains(list->visualRect(target).center()));
        QSignalSpy initialised(window(), &ZRSkinManager::signalInitialized);
        // Yes to the switch; anything asked after it belongs to the scene left behind.
        QStringList asked;
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&asked, &title] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            asked << box->text();
            const bool confirm = asked.size() == 1 && box->text().contains(title);
            box->button(confirm ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        answer.start(50);
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(target).center());
        QTRY_VERIFY_WITH_TIMEOUT(initialised.count() > 0, 120000);
        answer.stop();
        QCOMPARE(produkt()->produktInfoId(), id);
        QVERIFY2(asked.size() == 1 + saveQuestions, qPrintable(asked.join(QStringLiteral(" | "))));
        QVERIFY2(asked.first().contains(title), qPrintable(asked.first()));
        for (int i = 1; i < asked.size(); ++i)
            QVERIFY2(asked.at(i).contains(QStringLiteral("speichern")), qPrintable(asked.at(i)));
    }

private slots:
    void initTestCase()
    {
        QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000);
        // Two more editions in the list: another atlas, and a second edition of the running
        // atlas (it starts from the same material).
        QMap<QString, ProduktInfo> &editions = manager()->produkte();
        ProduktInfo sample = editions.value(QStringLiteral("900100"));
        QVERIFY(!sample.productId.isEmpty());
        ProduktInfo other = sample;
        other.productId = other.atlasId = QStringLiteral("900200");
        other.title = QStringLiteral("Anderer Atlas");
        editions.insert(other.productId, other);
        ProduktInfo second = sample;
        second.productId = QStringLiteral("900101");
        second.title = QStringLiteral("Zweite Ausgabe");
        editions.insert(second.productId, second);
        manager()->fillTiles();
        window()->ubersichtenWidget()->pageProdukte->refresh();
    }

    // A click on another edition answered No: nothing is handed over and the strip's selection
    // goes back from the clicked edition to the running one.
    void declinedSwitchKeepsRunningEditionSelected()
    {
        ZRUbersichtenWidget2 *overview = window()->ubersichtenWidget();
        overview->showOverview();
        overview->tabButtons->button(UbersichtenWidget2::Produkte)->click();
        PageProdukte *page = overview->pageProdukte;
        auto *list = qobject_cast<QListView *>(page->listView());
        QVERIFY(list);
        const QString running = produkt()->produktInfoId();
        QModelIndex other;
        for (int row = 0; row < list->model()->rowCount() && !other.isValid(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (index.data(Qt::UserRole + 1).toString() != running)
                other = index;
        }
        QVERIFY(other.isValid());
        list->scrollTo(other);
        QTRY_VERIFY(list->viewport()->rect().contains(list->visualRect(other).center()));
        QSignalSpy apply(page, &PageProdukte::signalApply);
        const auto seen = answerNextBox(QMessageBox::No);
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(other).center());
        QTRY_VERIFY(seen->answered);
        QVERIFY2(
            seen->text.contains(other.data(Qt::UserRole + 3).toString()), qPrintable(seen->text));
        QCOMPARE(apply.count(), 0);
        const QModelIndexList selected = list->selectionModel()->selectedIndexes();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().data(Qt::UserRole + 1).toString(), running);
    }

    // The switch to the scene's atlas waits for the open scene to be saved; the teacher then
    // picks another edition on the editions page. That edition starts on its own, without
    // the scene of the atlas left behind asking to switch again.
    void cancelledSwitchLeavesNoSceneBehind()
    {
        QVERIFY(drawLine());
        const QString own = produkt()->userFolder(QStringLiteral("Szenen"));
        QVERIFY(QDir().mkpath(own));
        QVERIFY(writeOtherAtlasScene(own + QStringLiteral("/Anderer Atlas.zr")));

        ZRUbersichtenWidget2 *overview = window()->ubersichtenWidget();
        PageSzenen2 *scenes = overview->pageSzenen;
        scenes->showEigeneSzenen();
        QTreeWidget *tree = scenes->ui->tree;
        const QList<QTreeWidgetItem *> hits = tree->findItems(
            QStringLiteral("Anderer Atlas"), Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(hits.size(), 1);
        const auto switchQuestion = answerNextBox(QMessageBox::Yes);
        emit tree->itemDoubleClicked(hits.first(), 0);
        QVERIFY(switchQuestion->answered);
        QVERIFY2(switchQuestion->text.contains(QStringLiteral("anderen Atlas")),
            qPrintable(switchQuestion->text));
        // The edition's start (queued) asks to save the drawing first; Yes cancels the switch.
        const auto saveQuestion = answerNextBox(QMessageBox::Yes);
        QTRY_VERIFY(saveQuestion->answered);
        QVERIFY2(saveQuestion->text.contains(QStringLiteral("speichern")),
            qPrintable(saveQuestion->text));
        QCOMPARE(produkt()->produktInfoId(), QStringLiteral("900100"));

        // A plain switch: a click on the second edition in the editions tab, confirmed. The
        // line was never saved (the save window was left alone): it is asked about once more.
        switchFromEditionsPage(QStringLiteral("900101"), QStringLiteral("Zweite Ausgabe"), 1);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!BasisApplication::hasLoadFile());
    }

    // Leaving an edition while two maps are shown side by side: the next one starts on one
    // view, with the toolbar ready to split again.
    void switchFromSplitViewEndsTheSplit()
    {
        // Nothing left to save from before: the switch asks only to confirm it.
        view()->drawingController()->deleteAll(false);
        QVERIFY(mapviewtest::waitForMapInView(control(), QStringLiteral("900100_020_01_01")));
        Toolbar *toolbar = window()->toolbar();
        const auto asked = answerNextBox(QMessageBox::No, 5000);
        toolbar->item(QStringLiteral("TB_AddMap"))->button()->click();
        asked->stop = true;
        QVERIFY(!window()->isNormalViewPage());
        QVERIFY(!toolbar->button(Toolbar::AddMap)->isEnabled());
        const QString sampleTitle = manager()->produkte().value(QStringLiteral("900100")).title;
        QVERIFY(!sampleTitle.isEmpty());
        switchFromEditionsPage(QStringLiteral("900100"), sampleTitle);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(window()->isNormalViewPage());
        QCOMPARE(control()->splitMode(), int(ZRViewControl::SingleView));
        QVERIFY(toolbar->button(Toolbar::AddMap)->isEnabled());
        QVERIFY(!toolbar->button(Toolbar::RemoveMap)->isEnabled());
        QVERIFY(!toolbar->button(Toolbar::VerticalView)->isChecked());
    }
};

int main(int argc, char **argv)
{
    return mapviewtest::runInProgram<tst_AtlasSwitch>(argc, argv);
}

#include "tst_atlasswitch.moc"
