// A scene with a note as a teacher keeps it, on a copy of the sample edition: the note placed
// with the tools panel, the scene saved through the save-scene window and opened again from
// the browser's scenes page. The note comes back where it was, and the save question comes
// only when the drawings changed since the scene was saved or opened.
#include "../../TestTools.h"
#include "MapViewTestTools.h"
#include "ProgramTestMain.h"

#include "../../ScreenTools.h"
#include "../../TestFolders.h"
#include "annotation/NotizItem.h"
#include "browser/PageSzenen2.h"
#include "browser/UbersichtenWidget2.h"
#include "catalogue/Szene.h"
#include "drawing/PaintItemManager.h"
#include "drawing/UtilsWidget.h"
#include "mainwindow/kit/Toolbar.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "shell/ZRProdukt.h"
#include "shell/ZRSkinManager.h"
#include "shell/ZRSzeneInputWidget.h"
#include "ui_PageSzenen2.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGraphicsSceneMouseEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>

namespace {

const QString World = QStringLiteral("900100_004_01_01");
const QString Germany = QStringLiteral("900100_020_01_01");
const QString SceneName = QStringLiteral("Notiz am Rhein");

} // namespace

class tst_SceneNotes : public mapviewtest::ProgramFixture
{
    Q_OBJECT

private:
    QString scenePath;
    QPoint titleBefore;

    // Opens another map through the opening road; true when the save question came (it is
    // answered No, and the map opens). The question is asked before the road goes on.
    bool openAskedToSave(const QString &id)
    {
        const auto box = mapviewtest::answerNextBox(QMessageBox::No, 3000);
        control()->slotChangeMapView(id);
        box->stop = true;
        return box->answered;
    }

    // The scene as the teacher opens it: the browser's scenes page, own scenes, a double
    // click on its entry.
    void openFromScenesPage(const QString &path)
    {
        window()->topBarButtons()->button(ZRMainWidgetBasis::BrowserButton)->click();
        ZRUbersichtenWidget2 *browser = window()->ubersichtenWidget();
        QTRY_VERIFY(browser->isVisible());
        browser->tabButtons->button(UbersichtenWidget2::Szenen)->click();
        PageSzenen2 *page = browser->pageSzenen;
        page->ui->btnEigeneSzenen->click();
        QTreeWidgetItem *entry = nullptr;
        QTRY_VERIFY([&] {
            for (QTreeWidgetItemIterator it(page->ui->tree); *it; ++it) {
                if ((*it)->data(0, PageSzenen2::SzenePathRole).toString() == path)
                    entry = *it;
            }
            return entry != nullptr;
        }());
        emit page->ui->tree->itemDoubleClicked(entry, 0);
    }

private slots:
    void initTestCase()
    {
        QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QVERIFY(mapviewtest::waitForMapInView(control(), Germany));
        window()->topBarButtons()->button(ZRMainWidgetBasis::MapButton)->click();
        QVERIFY(mapviewtest::settleView(view()));
    }

    // A note from the tools panel, moved off its first place, saved with the scene.
    void saveSceneWithNote()
    {
        window()->utilsWidget()->actionGroup()->button(UtilsWidget::Note)->click();
        NotizWidget *note = shownNote();
        QVERIFY(note);
        QTRY_VERIFY(note->isVisible());
        note->move(note->pos() + QPoint(-180, 120));
        titleBefore = note->titleLineEdit()->mapToGlobal(QPoint(0, 0));

        window()->slotToolbarClicked(Toolbar::SaveScene);
        ZRSzeneInputWidget *form = window()->szeneInputWidget();
        QTRY_VERIFY(form->isVisible());
        form->setName(SceneName);
        scenePath = produkt()->szene()->szenePath(SceneName);
        form->findChild<QAbstractButton *>(QStringLiteral("btnSzeneSpeichern"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(scenePath), 10000);
        QTRY_VERIFY(!form->isVisible());
    }

    // Nothing changed since the save: another map opens without the question.
    void savedSceneIsNotAskedFor()
    {
        QVERIFY(!openAskedToSave(World));
        QTRY_VERIFY_WITH_TIMEOUT(view()->map() && view()->map()->mapId() == World, 30000);
    }

    // The scene opened again: the note's title stands where it stood when it was saved.
    void noteComesBackInPlace()
    {
        openFromScenesPage(scenePath);
        QTRY_VERIFY_WITH_TIMEOUT(view()->map() && view()->map()->mapId() == Germany, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!control()->hasPendingViewState(), 30000);
        QVERIFY(mapviewtest::settleView(view()));
        NotizWidget *note = nullptr;
        QTRY_VERIFY((note = shownNote()) && note->isVisible());
        QTRY_COMPARE(note->titleLineEdit()->mapToGlobal(QPoint(0, 0)), titleBefore);
    }

    // Opened and unchanged: no question; one more line drawn: the question.
    void changedDrawingsAreAskedFor()
    {
        QVERIFY(!openAskedToSave(World));
        QTRY_VERIFY_WITH_TIMEOUT(view()->map() && view()->map()->mapId() == World, 30000);
        openFromScenesPage(scenePath);
        QTRY_VERIFY_WITH_TIMEOUT(view()->map() && view()->map()->mapId() == Germany, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!control()->hasPendingViewState(), 30000);
        QPainterPath line(QPointF(100, 100));
        line.lineTo(260, 180);
        view()->drawingController()->createPathItem(line, PaintItem::Line, true, false);
        QVERIFY(openAskedToSave(World));
    }
};

int main(int argc, char **argv)
{
    return mapviewtest::runInProgram<tst_SceneNotes>(argc, argv);
}

#include "tst_scenenotes.moc"
