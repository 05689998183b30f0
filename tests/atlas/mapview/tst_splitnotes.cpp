// A teacher's zoomed map with a note, on a 1280 x 800 screen, through "Add map" and "Remove
// map" on the toolbar: afterwards the map shows the same part at the same zoom and the note
// stands where it stood.
#include "../../TestTools.h"
#include "MapViewTestTools.h"
#include "ProgramTestMain.h"

#include "annotation/NotizItem.h"
#include "browser/UbersichtenWidget2.h"
#include "drawing/PaintItemManager.h"
#include "drawing/UtilsWidget.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/Toolbar.h"
#include "mainwindow/kit/UtilsItem.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/ViewScene2.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "shell/ZRProdukt.h"
#include "shell/ZRSkinManager.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QScreen>
#include <QtTest>

namespace {

// Drives the running program through its own widgets and compares one view before and after a
// split. The start-up slot waits until the program is initialized and this map is in view, so the
// test slot begins from a settled state. The test slot then zooms, opens a note, records zoom,
// visible rectangle and note position, splits, unsplits and compares. Each change of view is
// followed by a wait for it to settle, because the recorded values are compared almost exactly.
const QString Germany = QStringLiteral("900100_020_01_01");

} // namespace

class tst_SplitNotes : public mapviewtest::ProgramFixture
{
    Q_OBJECT

private:
    void clickToolbar(const char *name)
    {
        Button *button = window()->toolbar()->item(QLatin1String(name))->button();
        // A disabled button fails the test under its item name and is not clicked.
        QVERIFY2(button->isEnabled(), name);
        button->click();
    }

    // Sends one wheel notch: an angle delta of 120 is 15 degrees in Qt's eighths of a degree. The
    // event carries the point in both viewport and global coordinates.
    void wheelIn(const QPoint &at)
    {
        QWidget *port = view()->view()->viewport();
        QWheelEvent wheel(QPointF(at), QPointF(port->mapToGlobal(at)), QPoint(), QPoint(0, 120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(port, &wheel);
    }

private slots:
    void initTestCase()
    {
        QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1280, 800));
        QVERIFY(mapviewtest::waitForMapInView(control(), Germany));
        window()->topBarButtons()->button(ZRMainWidgetBasis::MapButton)->click();
        QVERIFY(mapviewtest::settleView(view()));
    }

    void zoomedMapAndNoteComeBackAfterSplit()
    {
        ZRViewObject *single = view();
        QWidget *port = single->view()->viewport();
        // Zoomed in twice off the centre: a map fitted whole again would show another part.
        for (int i = 0; i < 2; ++i) {
            // In a 1000 x 600 viewport this is 200 pixels left of the centre and 100 below it.
            wheelIn(port->rect().center() + QPoint(-port->width() / 5, port->height() / 6));
            QVERIFY(mapviewtest::settleView(single));
        }
        window()->utilsWidget()->actionGroup()->button(UtilsWidget::Note)->click();
        NotizWidget *note = shownNote();
        QVERIFY(note);
        QTRY_VERIFY(note->isVisible());
        QVERIFY(mapviewtest::settleView(single));

        const float zoom = single->scene()->zoomLevel();
        const QRectF shown = single->scene()->locatorRect(false);
        // Global coordinates also reveal a shift of the widget that holds the note, which its own
        // pos() would miss.
        const QPoint title = note->titleLineEdit()->mapToGlobal(QPoint(0, 0));

        clickToolbar("TB_AddMap");
        // The second view is tested for null before its map is asked for, since the condition is
        // polled while the split is being built.
        QTRY_VERIFY_WITH_TIMEOUT(control()->viewTwo() && control()->viewTwo()->map(), 30000);
        QTRY_VERIFY(window()->ubersichtenWidget()->isVisible());
        window()->closeUbersichten();
        QVERIFY(mapviewtest::settleView(control()->viewTwo()));
        clickToolbar("TB_RemoveMap");
        QVERIFY(window()->isNormalViewPage());
        // Either view can outlive a split, so the comparisons below count only if the recorded one
        // is shown again.
        QCOMPARE(view(), single);
        QVERIFY(mapviewtest::settleView(single));

        QCOMPARE(single->scene()->zoomLevel(), zoom);
        const QRectF after = single->scene()->locatorRect(false);
        // The centre's x and y shifts are added: 1.2 and 0.9 make 2.1 and fail.
        QVERIFY2((after.center() - shown.center()).manhattanLength() < 2.0
                && qAbs(after.width() - shown.width()) < 2.0,
            qPrintable(QStringLiteral("shown (%1,%2 %3x%4), before (%5,%6 %7x%8)")
                           .arg(after.x())
                           .arg(after.y())
                           .arg(after.width())
                           .arg(after.height())
                           .arg(shown.x())
                           .arg(shown.y())
                           .arg(shown.width())
                           .arg(shown.height())));
        QTRY_VERIFY(note->isVisible());
        QTRY_COMPARE(note->titleLineEdit()->mapToGlobal(QPoint(0, 0)), title);
    }
};

int main(int argc, char **argv)
{
    return mapviewtest::runInProgram<tst_SplitNotes>(argc, argv);
}

#include "tst_splitnotes.moc"
