// The program on a copy of the sample edition with two map views: the split side by side and
// one above the other with its toolbar, overlays and navigator, the drawing tool and the layers
// panel following the active view, coupled wheel steps, frame drags and zoom steps, the view
// section of scene documents, the single view that outlives the split with its pinch and its
// notes, and a catalogue load that ends the split. The split's screenshot is left in
// build/tests.
#include "../../TestTools.h"
#include "MapWindowFixture.h"
#include "ProgramTestMain.h"

#include "../../ScreenTools.h"
#include "../../TestFolders.h"
#include "annotation/AbstractContent.h"
#include "annotation/NotizItem.h"
#include "browser/UbersichtenWidget2.h"
#include "catalogue/Map.h"
#include "catalogue/MapEntry.h"
#include "catalogue/Szene.h"
#include "catalogue/ZRMapManager.h"
#include "catalogue/ZRTabMenu.h"
#include "drawing/PaintItemManager.h"
#include "drawing/ZoomWidget.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/Toolbar.h"
#include "mainwindow/kit/UtilsItem.h"
#include "mapview/LocatorWidget.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/Massstab2.h"
#include "mapview/SplitViewPage.h"
#include "mapview/TopTextItem.h"
#include "mapview/ViewScene2.h"
#include "mapview/ZRLocatorWidget2.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "shell/ZRApplication.h"
#include "shell/ZRProdukt.h"
#include "shell/ZRSkinManager.h"

#include <QAbstractButton>
#include <QDomDocument>
#include <QGesture>
#include <QGestureRecognizer>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QSlider>
#include <QSplitter>
#include <QtTest>

namespace {

using mapviewtest::answerNextBox;
using mapviewtest::Germany;

// Xvfb has no touch screen: this recognizer stands in for the platform's, turning a test event
// sent to a viewport into the pinch steps that two fingers would make there. From the
// viewport's gesture event on, the path is the program's own.
class PinchStandIn : public QGestureRecognizer
{
public:
    static void install()
    {
        static bool done = false;
        if (!done)
            QGestureRecognizer::registerRecognizer(new PinchStandIn);
        done = true;
    }
    static void step(QWidget *port, qreal factor, const QPointF &centre)
    {
        Step event(factor, centre, false);
        QCoreApplication::sendEvent(port, &event);
    }
    static void finish(QWidget *port)
    {
        Step event(1.0, QPointF(), true);
        QCoreApplication::sendEvent(port, &event);
    }

    QGesture *create(QObject *) override { return new QPinchGesture; }
    Result recognize(QGesture *gesture, QObject *, QEvent *event) override
    {
        if (event->type() != Step::kind())
            return Ignore;
        const auto *s = static_cast<const Step *>(event);
        if (s->last)
            return FinishGesture;
        auto *pinch = static_cast<QPinchGesture *>(gesture);
        pinch->setLastScaleFactor(pinch->scaleFactor());
        pinch->setScaleFactor(s->factor);
        pinch->setCenterPoint(s->centre);
        pinch->setChangeFlags(
            QPinchGesture::ScaleFactorChanged | QPinchGesture::CenterPointChanged);
        return TriggerGesture;
    }

private:
    struct Step : QEvent
    {
        Step(qreal f, const QPointF &c, bool end)
            : QEvent(kind())
            , factor(f)
            , centre(c)
            , last(end)
        {
        }
        static QEvent::Type kind()
        {
            static const auto type = QEvent::Type(QEvent::registerEventType());
            return type;
        }
        qreal factor;
        QPointF centre;
        bool last;
    };
};

} // namespace

class tst_SplitViews : public mapviewtest::MapWindowFixture
{
    Q_OBJECT

private:
    void wheel(ZRViewObject *v, QPoint at = QPoint(-1, -1))
    {
        QWidget *viewport = v->view()->viewport();
        if (at.x() < 0)
            at = viewport->rect().center();
        QWheelEvent event(QPointF(at), QPointF(viewport->mapToGlobal(at)), QPoint(), QPoint(0, 120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &event);
    }

    // A note in the view's drawing, with its window and anchor.
    NotizWidget *newNoteIn(ZRViewObject *v)
    {
        PaintItemManager *drawing = v->drawingController();
        const int before = drawing->itemList().size();
        drawing->newNote();
        if (drawing->itemList().size() != before + 1)
            return nullptr;
        auto *item = dynamic_cast<NotizItem5 *>(drawing->itemList().last());
        return item ? item->noteWidget() : nullptr;
    }

    // The view object whose scene holds the item.
    ZRViewObject *holderOf(QGraphicsItem *item)
    {
        for (ZRViewObject *v : {control()->viewOne(), control()->viewTwo()}) {
            if (v && item && item->scene() == v->scene())
                return v;
        }
        return nullptr;
    }

private slots:
    void initTestCase() { startOnGermany(); }

    // Splitting: two views side by side, the toolbar in its split state.
    void splitSideBySide()
    {
        NotizWidget *note = newNoteIn(view());
        QVERIFY(note && note->anchorPoint());
        QVERIFY(note->isVisible());
        // The second view takes the first one's map: nothing is asked about the note.
        const auto asked = answerNextBox(QMessageBox::No);
        ZRViewObject *first = view();
        const qreal fullWidthBar = first->scaleBar()->bar()->line().length();
        clickToolbar("TB_AddMap");
        asked->stop = true;
        QVERIFY2(!asked->answered, qPrintable(asked->title + " | " + asked->text));
        QCOMPARE(control()->splitMode(), int(ZRViewControl::SideBySide));
        // The button splits the window into two equal halves.
        const QList<int> halves = window()->splitViewPage()->splitter()->sizes();
        QCOMPARE(halves.size(), 2);
        QVERIFY2(qAbs(halves.at(0) - halves.at(1)) <= 2,
            qPrintable(QStringLiteral("%1 %2").arg(halves.at(0)).arg(halves.at(1))));
        // The first view refitted to its half at once, and its scale bar took the new zoom.
        Massstab2 *bar = first->scaleBar();
        QVERIFY(bar->isShown());
        const qreal drawn = bar->bar()->line().length();
        QVERIFY(drawn != fullWidthBar);
        bar->slotZoomLevel(first->scene()->zoomLevel());
        QCOMPARE(bar->bar()->line().length(), drawn);
        QVERIFY(!window()->isNormalViewPage());
        Toolbar *toolbar = window()->toolbar();
        QVERIFY(!toolbar->button(Toolbar::AddMap)->isEnabled());
        QVERIFY(toolbar->button(Toolbar::RemoveMap)->isEnabled());
        QVERIFY(toolbar->button(Toolbar::VerticalView)->isChecked());
        QVERIFY(!toolbar->button(Toolbar::Exercises)->isEnabled());
        // The note went with its view into the split page, beside its anchor.
        ZRViewObject *holder = holderOf(note->anchorPoint());
        QVERIFY(holder);
        QCOMPARE(note->parentWidget(), static_cast<QWidget *>(holder->view()));
        QVERIFY(note->isVisible());
        holder->drawingController()->deleteAll(false);
        ZRViewObject *one = control()->viewOne();
        ZRViewObject *two = control()->viewTwo();
        QVERIFY(one && two);
        QCOMPARE(one->view(), window()->splitGraphicsView1());
        QCOMPARE(two->view(), window()->splitGraphicsView2());
        QTRY_COMPARE_WITH_TIMEOUT(two->map()->mapId(), Germany, 10000);
        QVERIFY(settle(one));
        QVERIFY(settle(two));
        // The active view is outlined, the other one not.
        ZRViewObject *active = control()->activeView();
        QVERIFY(active->frameItem() && active->frameItem()->isVisible());
        QCOMPARE(active->frameItem()->rect(), active->scene()->sceneRect());
        QGraphicsRectItem *otherFrame = control()->otherView()->frameItem();
        QVERIFY(!otherFrame || !otherFrame->isVisible());
        // The browser opened to choose the second map; close it for the picture.
        window()->showMapIfNoWindowOpen(QString());
        QVERIFY(screenshot(QStringLiteral("overlays-split.png")));
    }

    // The split as its button opens it, side by side and then one above the other: each view
    // shows its caption clear of the toolbar and its whole scale bar, and the navigator shows
    // both maps whole.
    void splitViewsShowTheirOverlays()
    {
        window()->arrangePanels(true);
        Toolbar *toolbar = window()->toolbar();
        QVERIFY(toolbar->isVisible());
        for (const char *button : {"TB_VerticalView", "TB_HorizontalView"}) {
            clickToolbar(button);
            for (ZRViewObject *v : {control()->viewOne(), control()->viewTwo()}) {
                QVERIFY(settle(v));
                MainGraphicsView *shown = v->view();
                const QRect port = shown->viewport()->rect();
                const auto onScreen = [shown](QGraphicsItem *item) {
                    const QRect r = shown->mapFromScene(item->sceneBoundingRect()).boundingRect();
                    return QRect(shown->viewport()->mapToGlobal(r.topLeft()), r.size());
                };
                const QString where = QStringLiteral("%1, %2").arg(button, v->objectName());
                TopTextItem *caption = v->topTextItem();
                QVERIFY2(caption->isVisible(), qPrintable(where));
                QTRY_VERIFY(!onScreen(caption).intersects(toolbar->frameGeometry()));
                const QRect title = onScreen(caption);
                QVERIFY(title.top() >= shown->viewport()->mapToGlobal(QPoint(0, 0)).y());
                QVERIFY2(!title.intersects(toolbar->frameGeometry()),
                    qPrintable(QStringLiteral("%1: caption %2,%3 %4x%5 under the toolbar")
                                   .arg(where)
                                   .arg(title.x())
                                   .arg(title.y())
                                   .arg(title.width())
                                   .arg(title.height())));
                Massstab2 *bar = v->scaleBar();
                QVERIFY2(bar->isShown(), qPrintable(where));
                for (QGraphicsItem *part : {static_cast<QGraphicsItem *>(bar->bar()),
                         static_cast<QGraphicsItem *>(bar->label(Massstab2::LabelUnit))}) {
                    QVERIFY2(part->isVisible(), qPrintable(where));
                    const QRect r = shown->mapFromScene(part->sceneBoundingRect()).boundingRect();
                    QVERIFY2(port.contains(r),
                        qPrintable(QStringLiteral("%1: scale bar at %2,%3 outside %4x%5")
                                       .arg(where)
                                       .arg(r.x())
                                       .arg(r.y())
                                       .arg(port.width())
                                       .arg(port.height())));
                }
            }
            ZRLocatorWidget2 *navigator = window()->locatorWidget();
            QVERIFY(navigator->isVisible());
            for (int i = 0; i < 2; ++i) {
                LocatorWidget *one = navigator->locator(i);
                QGraphicsPixmapItem *thumbnail = one->thumbnailItem(0);
                QVERIFY(thumbnail);
                const QRect drawn = one->view()
                                        ->mapFromScene(thumbnail->sceneBoundingRect())
                                        .boundingRect()
                                        .adjusted(1, 1, -1, -1);
                QVERIFY2(one->view()->viewport()->rect().contains(drawn),
                    qPrintable(QStringLiteral("%1: navigator %2 shows %3x%4 of %5x%6")
                                   .arg(button)
                                   .arg(i)
                                   .arg(one->view()->viewport()->width())
                                   .arg(one->view()->viewport()->height())
                                   .arg(drawn.width())
                                   .arg(drawn.height())));
            }
        }
        clickToolbar("TB_VerticalView");
        // The toolbar's disabled symbols (adding a third map) are dimmed but still there.
        QVERIFY(!toolbar->button(Toolbar::AddMap)->isEnabled());
        const QStringList faint = screentest::faintIcons(toolbar, 0.0, 2.0);
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QLatin1Char('\n'))));
    }

    // Switching the active view takes the drawing tool along, with its colour.
    void drawingToolFollowsActiveView()
    {
        const int before = control()->activeIndex();
        control()->activateView(0);
        PaintItemManager *one = control()->viewOne()->drawingController();
        PaintItemManager *two = control()->viewTwo()->drawingController();
        one->setPaintMode(PaintItem::PolyLine);
        one->setDrawingColour(QColor(0, 128, 0));
        one->setPenWidth(7);
        control()->activateView(1);
        QCOMPARE(one->paintMode(), int(PaintItem::Pointer));
        QCOMPARE(two->paintMode(), int(PaintItem::PolyLine));
        QCOMPARE(two->penForMode(PaintItem::PolyLine).color(), QColor(0, 128, 0));
        control()->activateView(0);
        QCOMPARE(one->paintMode(), int(PaintItem::PolyLine));
        QCOMPARE(two->paintMode(), int(PaintItem::Pointer));
        one->setPaintMode(PaintItem::Pointer);
        control()->activateView(before);
    }

    // A press into the navigator of the other view makes that view active, and the layers
    // panel takes back the height it had while that view was last active; only the active
    // view's navigator frame is red.
    void navigatorPressActivatesItsView()
    {
        const int before = control()->activeIndex();
        control()->activateView(0);
        QWidget *panel = window()->tabMenu();
        const auto pressNavigatorOf = [](ZRViewObject *v) {
            QWidget *port = v->locatorWidget()->view()->viewport();
            QTest::mousePress(port, Qt::LeftButton, {}, port->rect().center());
            QTest::mouseRelease(port, Qt::LeftButton, {}, port->rect().center());
        };
        const int oneHeight = qMax(panel->minimumSizeHint().height(), 300) + 20;
        const int twoHeight = oneHeight + 60;
        panel->resize(panel->width(), oneHeight);
        pressNavigatorOf(control()->viewTwo());
        QCOMPARE(control()->activeView(), control()->viewTwo());
        panel->resize(panel->width(), twoHeight);
        pressNavigatorOf(control()->viewOne());
        QCOMPARE(control()->activeView(), control()->viewOne());
        QCOMPARE(panel->height(), oneHeight);
        pressNavigatorOf(control()->viewTwo());
        QCOMPARE(control()->activeView(), control()->viewTwo());
        QCOMPARE(panel->height(), twoHeight);
        // Only the active view's navigator frame is drawn red.
        const auto frameColour
            = [](ZRViewObject *v) { return v->locatorWidget()->frame()->pen().color(); };
        QCOMPARE(frameColour(control()->viewTwo()), QColor(Qt::red));
        QCOMPARE(frameColour(control()->viewOne()), QColor(Qt::white));
        control()->activateView(before);
    }

    // With coupling on, one wheel step in the left view zooms both, each about the point
    // under the pointer, and the right view's navigator frame follows.
    void coupledWheel()
    {
        ZRViewObject *one = control()->viewOne();
        ZRViewObject *two = control()->viewTwo();
        Button *zoomToScreen = window()->zoomWidget()->zoomToScreenButton(false);
        QVERIFY(zoomToScreen && zoomToScreen->isEnabled());
        control()->slotClickedItem(Toolbar::SyncMap);
        // The later tests start uncoupled also when a check here fails.
        const auto uncouple = qScopeGuard([this] {
            if (control()->viewsCoupled())
                control()->slotClickedItem(Toolbar::SyncMap);
        });
        QVERIFY(control()->isCoupledSplit());
        // A zoom to the whole map would run in one view only.
        QVERIFY(!zoomToScreen->isEnabled());
        const float left = one->zoomLevel();
        const float right = two->zoomLevel();
        const QPoint at(
            one->view()->viewport()->width() / 4, one->view()->viewport()->height() / 3);
        const QPointF underPointer = two->scene()->sceneToMap(QPointF(at));
        const QRectF frame = two->locatorWidget()->frame()->sceneBoundingRect();
        wheel(one, at);
        QVERIFY(settle(one));
        QVERIFY(one->zoomLevel() > left);
        QVERIFY2(two->zoomLevel() > right,
            qPrintable(QStringLiteral("%1 -> %2").arg(right).arg(two->zoomLevel())));
        const QPointF still = two->scene()->sceneToMap(QPointF(at));
        QVERIFY2((still - underPointer).manhattanLength() < 2,
            qPrintable(QStringLiteral("%1,%2 -> %3,%4")
                           .arg(underPointer.x())
                           .arg(underPointer.y())
                           .arg(still.x())
                           .arg(still.y())));
        QVERIFY(two->locatorWidget()->frame()->sceneBoundingRect() != frame);
        // A pan of the left view pans the right one by the same delta.
        const QPointF pan = two->scene()->panOffset();
        one->scene()->panBy(QPointF(20, 10));
        QCOMPARE(two->scene()->panOffset() - pan, QPointF(20, 10));
        control()->slotClickedItem(Toolbar::SyncMap);
        QVERIFY(!control()->isCoupledSplit());
        QVERIFY(zoomToScreen->isEnabled());
    }

    // A drag of the frame that starts in the navigator's top-left corner pans the coupled
    // view too: its very first step must not be lost, or the two views drift apart.
    void coupledFrameDragFromTheCorner()
    {
        control()->activateView(0);
        ZRViewObject *one = control()->viewOne();
        ZRViewObject *two = control()->viewTwo();
        control()->slotClickedItem(Toolbar::SyncMap);
        QVERIFY(control()->isCoupledSplit());
        LocatorItem *frame = one->locatorWidget()->frame();
        LocatorItem *partner = two->locatorWidget()->frame();
        frame->setPos(0, 0);
        const QPointF pan = two->scene()->panOffset();
        const QPointF partnerAt = partner->pos();
        QVERIFY(mapviewtest::dragNavigatorFrame(one->locatorWidget(), QPoint(12, 8)));
        QVERIFY(settle(two));
        const QPointF moved = two->scene()->panOffset();
        // The other view's frame went every step with it, the first one too.
        const QPointF steps = frame->pos();
        const QPointF followed = partner->pos() - partnerAt;
        control()->slotClickedItem(Toolbar::SyncMap);
        QVERIFY(!control()->isCoupledSplit());
        QVERIFY2(moved != pan, qPrintable(QStringLiteral("%1,%2").arg(moved.x()).arg(moved.y())));
        QVERIFY2((followed - steps).manhattanLength() < 1.0,
            qPrintable(QStringLiteral("%1,%2 for %3,%4")
                           .arg(followed.x())
                           .arg(followed.y())
                           .arg(steps.x())
                           .arg(steps.y())));
    }

    // With coupled views the zoom panel's steps go on from the active view's zoom: the other
    // view, at another zoom (another map, or held at a bound), follows each step but leaves the
    // slider where the active view is.
    void coupledZoomStepsFollowTheActiveView()
    {
        ZRViewObject *one = control()->viewOne();
        ZRViewObject *two = control()->viewTwo();
        const int before = control()->activeIndex();
        control()->activateView(0);
        control()->slotClickedItem(Toolbar::SyncMap);
        const auto uncouple = qScopeGuard([&] {
            control()->slotClickedItem(Toolbar::SyncMap);
            control()->activateView(before);
        });
        QVERIFY(control()->isCoupledSplit());
        ZoomWidget *zoom = window()->zoomWidget();
        zoom->slider()->setValue(20);
        QCOMPARE(one->zoomLevel(), ZoomWidget::levelForPosition(20));
        two->scene()->setZoomLevel(1.2f);
        Button *plus = zoom->item(QStringLiteral("ZoomPlus"))->button();
        plus->click();
        plus->click();
        QCOMPARE(zoom->slider()->value(), 30);
        QCOMPARE(one->zoomLevel(), ZoomWidget::levelForPosition(30));
        QVERIFY2(qAbs(two->zoomLevel() - (1.2f + 2 * 0.0975f)) < 1e-4f,
            qPrintable(QString::number(two->zoomLevel())));
    }

    // A map without scale values shows no scale bar, also when a coupled wheel step zooms it:
    // the bar would show the distances of the map it showed before.
    void coupledWheelShowsNoScaleOnAMapWithoutOne()
    {
        const QString europe = QStringLiteral("900100_010_01_01");
        MapEntry *entry = produkt()->mapManager()->mapEntry(europe);
        QVERIFY(entry);
        const float km = entry->scaleKm;
        const int pixels = entry->scalePixels;
        auto restore = qScopeGuard([&] {
            entry->scaleKm = km;
            entry->scalePixels = pixels;
        });
        entry->scaleKm = -1;
        entry->scalePixels = -1;
        ZRViewObject *one = control()->viewOne();
        ZRViewObject *two = control()->viewTwo();
        QVERIFY(two->scaleBar()->bar() && two->scaleBar()->isShown());
        const int before = control()->activeIndex();
        control()->activateView(1);
        control()->slotChangeMapView(europe);
        QTRY_COMPARE_WITH_TIMEOUT(two->map()->mapId(), europe, 10000);
        QVERIFY(settle(two));
        QVERIFY(!two->scaleBar()->bar()->isVisible());
        control()->activateView(0);
        control()->slotClickedItem(Toolbar::SyncMap);
        QVERIFY(control()->isCoupledSplit());
        const float right = two->zoomLevel();
        wheel(one);
        QVERIFY(settle(one));
        QVERIFY(settle(two));
        QVERIFY(two->zoomLevel() != right);
        control()->slotClickedItem(Toolbar::SyncMap);
        QVERIFY(!two->scaleBar()->bar()->isVisible());
        QVERIFY(!two->scaleBar()->label(Massstab2::LabelFull)->isVisible());
        restore.dismiss();
        entry->scaleKm = km;
        entry->scalePixels = pixels;
        control()->activateView(1);
        control()->slotChangeMapView(Germany);
        QTRY_COMPARE_WITH_TIMEOUT(two->map()->mapId(), Germany, 10000);
        QVERIFY(settle(two));
        QVERIFY(two->scaleBar()->bar()->isVisible());
        control()->activateView(before);
    }

    // The view section of a split document, checked by xmllint and a Python reader, then read
    // back: the stored state is applied only after both views reported loading.
    void viewSectionRoundTrip()
    {
        PaintItemManager *drawing = control()->viewOne()->drawingController();
        QPainterPath line(QPointF(100, 100));
        line.lineTo(300, 220);
        drawing->createPathItem(line, 1, true, false);
        QCOMPARE(drawing->itemList().size(), 1);

        QDomDocument document;
        QDomElement szene = document.createElement(QStringLiteral("szene"));
        document.appendChild(szene);
        control()->writeViewState(szene, false);
        const QString file = root->filePath(QStringLiteral("split.xml"));
        QVERIFY(testtools::writeFile(file, document.toByteArray()));
        QCOMPARE(QProcess::execute(QStringLiteral("xmllint"), {"--noout", file}), 0);
        const testtools::SToolResult read = testtools::runPython(
            testtools::testsPath("atlas/mapview/read_viewsection.py"), {file});
        QCOMPARE(read.exitCode, 0);
        const QList<int> sizes = window()->splitViewPage()->splitter()->sizes();
        const int active = control()->activeIndex();
        const QString expected = QStringLiteral("manager map horizontal %1 %2\n"
                                                "view %3 1\nview %4 0\n"
                                                "manager paint - - -\ninfo %3 -\ninfo %4 -\n")
                                     .arg(sizes.value(0))
                                     .arg(sizes.value(1))
                                     .arg(active)
                                     .arg(active == 0 ? 1 : 0);
        QCOMPARE(QString::fromLatin1(read.out), expected);

        control()->readViewState(szene);
        const ViewLayoutRecord *record = control()->layoutRecord();
        QCOMPARE(record->mode, int(ZRViewControl::SideBySide));
        QCOMPARE(record->sizes, sizes);
        QVERIFY(control()->viewOne()->restoring);
        QVERIFY(control()->viewTwo()->restoring);
        QMetaObject::invokeMethod(control()->viewOne(), "signalLoading");
        QVERIFY(control()->viewOne()->restoring);
        drawing->deleteAll(false);
        // Once both are loaded the page lays both views out again, one pixel each way and
        // back, and keeps its sizes.
        QSignalSpy firstRect(
            window()->splitGraphicsView1()->scene(), &QGraphicsScene::sceneRectChanged);
        QSignalSpy secondRect(
            window()->splitGraphicsView2()->scene(), &QGraphicsScene::sceneRectChanged);
        const auto hadWidth = [](const QSignalSpy &spy, int width) {
            for (const QList<QVariant> &change : spy) {
                if (qRound(change.at(0).toRectF().width()) == width)
                    return true;
            }
            return false;
        };
        QMetaObject::invokeMethod(control()->viewTwo(), "signalLoading");
        QVERIFY(!control()->viewOne()->restoring);
        QVERIFY(!control()->viewTwo()->restoring);
        QTRY_VERIFY(hadWidth(firstRect, sizes.at(0) + 1) && hadWidth(secondRect, sizes.at(1) - 1));
        QCOMPARE(window()->splitViewPage()->splitter()->sizes(), sizes);
        // The drawing came back with the view it was made in, and only there.
        QCOMPARE(drawing->itemList().size(), 1);
        QCOMPARE(drawing->itemList().at(0)->name, QStringLiteral("Path"));
        QVERIFY(control()->viewTwo()->drawingController()->itemList().isEmpty());
        drawing->deleteAll(false);
    }

    // Ending the split: one view again, nothing mirrored even with the flag set.
    void splitOff()
    {
        control()->setViewsCoupled(true);
        // A note of the view that stays: it comes along onto the single-map page.
        control()->activateView(0);
        NotizWidget *note = newNoteIn(control()->otherView());
        QVERIFY(note && note->isVisible());
        clickToolbar("TB_RemoveMap");
        QVERIFY(window()->isNormalViewPage());
        QCOMPARE(holderOf(note->anchorPoint()), view());
        QCOMPARE(note->parentWidget(), static_cast<QWidget *>(window()->mapView()));
        QVERIFY(note->isVisible());
        view()->drawingController()->deleteAll(false);
        QCOMPARE(control()->splitMode(), int(ZRViewControl::SingleView));
        QVERIFY(!control()->viewsCoupled());
        QVERIFY(!window()->toolbar()->button(Toolbar::VerticalView)->isChecked());
        QVERIFY(!window()->toolbar()->button(Toolbar::HorizontalView)->isChecked());
        control()->setViewsCoupled(true);
        ZRViewObject *shown = view();
        ZRViewObject *hidden = control()->otherView();
        const float other = hidden->zoomLevel();
        wheel(shown);
        QVERIFY(settle(shown));
        QCOMPARE(hidden->zoomLevel(), other);
        control()->setViewsCoupled(false);
    }

    // Two fingers spread on the single view that the right view outlived zoom the map shown
    // there, not the first view's map behind the split page.
    void pinchZoomsTheShownMap()
    {
        ZRViewObject *shown = view();
        QCOMPARE(shown, control()->viewTwo());
        QCOMPARE(shown->view(), window()->mapView());
        ZRViewObject *hidden = control()->viewOne();
        QVERIFY(settle(shown));
        const float before = shown->zoomLevel();
        const float hiddenBefore = hidden->zoomLevel();
        PinchStandIn::install();
        QWidget *port = shown->view()->viewport();
        const QPointF centre = port->rect().center();
        for (int i = 1; i <= 4; ++i)
            PinchStandIn::step(port, 1.1, centre);
        PinchStandIn::finish(port);
        QTRY_VERIFY2(shown->zoomLevel() > before,
            qPrintable(QStringLiteral("shown %1 -> %2, hidden %3 -> %4")
                           .arg(before)
                           .arg(shown->zoomLevel())
                           .arg(hiddenBefore)
                           .arg(hidden->zoomLevel())));
        QCOMPARE(hidden->zoomLevel(), hiddenBefore);

        // With a drawing selected the fingers scale the drawing and leave the map as it is.
        PaintItemManager *drawing = shown->drawingController();
        drawing->createItem(PaintItem::CircleFill, shown->view()->mapToScene(centre.toPoint()));
        AbstractContent *circle = drawing->itemList().last();
        circle->setSelected(true);
        const qreal width = circle->contentsRect().width();
        QVERIFY(settle(shown));
        const float zoomed = shown->zoomLevel();
        for (int i = 1; i <= 4; ++i)
            PinchStandIn::step(port, 1.1, centre);
        PinchStandIn::finish(port);
        QTRY_VERIFY(circle->contentsRect().width() > width);
        QCOMPARE(shown->zoomLevel(), zoomed);
        drawing->deleteAll(false);
        drawing->clearUndo();
    }

    // After a split that the right view outlived, a note of the single view goes into a
    // scene document and comes back from it where it was saved, its window and its anchor,
    // on the view that is shown.
    void notePositionRoundTrip()
    {
        // The single view is the second one: the document names its one view the first.
        ZRViewObject *one = view();
        QCOMPARE(one, control()->viewTwo());
        PaintItemManager *drawing = one->drawingController();
        NotizWidget *note = newNoteIn(one);
        QVERIFY(note);
        note->move(160, 140);
        const QPoint saved = note->pos();
        QVERIFY(note->anchorPoint());
        const QPointF anchor = note->anchorPoint()->pos();
        QWidget *host = note->parentWidget();
        QCOMPARE(host, static_cast<QWidget *>(window()->mapView()));

        Szene *szene = produkt()->szene();
        szene->setWithPreview(false);
        const QString file = root->filePath(QStringLiteral("notiz.zr"));
        QVERIFY(szene->writeSzene(file));
        // Read back while the note is still there: the first view takes the page, and the
        // second view's note leaves it with its view.
        QVERIFY(szene->selectSzene(file, false));
        QTRY_VERIFY_WITH_TIMEOUT(!control()->hasPendingViewState(), 20000);
        QVERIFY(window()->isNormalViewPage());
        QCOMPARE(view()->view(), window()->mapView());
        QCOMPARE(view(), control()->viewOne());
        QVERIFY(!note->isVisible());
        PaintItemManager *shown = view()->drawingController();
        QTRY_COMPARE(shown->itemList().size(), 1);
        auto *item = dynamic_cast<NotizItem5 *>(shown->itemList().first());
        QVERIFY(item && item->noteWidget());
        NotizWidget *read = item->noteWidget();
        QTRY_VERIFY(read->isVisible());
        QCOMPARE(read->parentWidget(), host);
        QCOMPARE(read->pos(), saved);
        QVERIFY(read->anchorPoint());
        QVERIFY(QLineF(read->anchorPoint()->pos(), anchor).length() < 1.5);
        shown->deleteAll(false);
        drawing->deleteAll(false);
    }

    // A catalogue load that no saved browser state precedes leaves the split page: one view,
    // the toolbar and the navigator in their single-view state.
    void catalogueLoadEndsTheSplit()
    {
        clickToolbar("TB_AddMap");
        QVERIFY(!window()->isNormalViewPage());
        QCOMPARE(window()->locatorWidget()->splitMode(), 1);
        QSignalSpy started(window(), &ZRSkinManager::signalInitialized);
        emit produkt()->mapManager()->signalMapManagerFinished();
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 30000);
        QVERIFY(window()->isNormalViewPage());
        QCOMPARE(control()->splitMode(), int(ZRViewControl::SingleView));
        Toolbar *toolbar = window()->toolbar();
        QVERIFY(toolbar->button(Toolbar::AddMap)->isEnabled());
        QVERIFY(!toolbar->button(Toolbar::RemoveMap)->isEnabled());
        QCOMPARE(window()->locatorWidget()->splitMode(), -1);
        QCOMPARE(view()->view(), window()->mapView());
        // As at the start, the browser opens over the edition's start map.
        QTRY_VERIFY(window()->ubersichtenWidget()->isVisible());
        window()->closeUbersichten();
    }
};

int main(int argc, char **argv)
{
    return mapviewtest::runInProgram<tst_SplitViews>(argc, argv);
}

#include "tst_splitviews.moc"
