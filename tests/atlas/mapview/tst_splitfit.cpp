// Split view as a teacher works it through the toolbar, on a copy of the sample edition: each
// view shows its whole map fitted to its own viewport after split on, a turn of the split,
// coupling with a drag, and split off; the scale bars stay clear of the panels, the layers
// panel keeps its height and the navigator shows both maps inside the screen. Screenshots
// are left in build/tests as split-*.png.
#include "../../TestTools.h"
#include "MapViewTestTools.h"
#include "MeasuringCardCheck.h"
#include "ProgramTestMain.h"

#include "../../ScreenTools.h"
#include "../../TestFolders.h"
#include "catalogue/EbenenPage.h"
#include "catalogue/ZRTabMenu.h"
#include "drawing/UtilsWidget.h"
#include "drawing/ZoomWidget.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/Toolbar.h"
#include "mainwindow/kit/UtilsItem.h"
#include "mapview/LocatorWidget.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/Massstab2.h"
#include "mapview/ViewScene2.h"
#include "mapview/ZRLocatorWidget2.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "shell/ZRProdukt.h"
#include "shell/ZRSkinManager.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <algorithm>

namespace {

const QString Germany = QStringLiteral("900100_020_01_01");
const QString Europe = QStringLiteral("900100_010_01_01");
const QString CentralEurope = QStringLiteral("900100_030_01_01");

} // namespace

class tst_SplitFit : public mapviewtest::ProgramFixture
{
    Q_OBJECT

private:
    bool settle(ZRViewObject *v) { return mapviewtest::settleView(v); }

    void clickToolbar(const char *name)
    {
        Button *button = window()->toolbar()->item(QLatin1String(name))->button();
        QVERIFY2(button->isEnabled(), name);
        button->click();
    }

    void screenshot(const QString &name)
    {
        const QImage shot = screentest::settledScreen().copy(window()->geometry());
        shot.save(testtools::buildPath("tests/split-") + name + QStringLiteral(".png"));
    }

    // Where the view's whole map lies in its viewport, in viewport pixels.
    static QRectF mapInPort(ZRViewObject *v)
    {
        ViewScene2 *scene = v->scene();
        const QSize image = scene->imageSize();
        const QRectF inScene(scene->mapToScene(QPointF(0, 0)),
            scene->mapToScene(QPointF(image.width(), image.height())));
        return v->view()->mapFromScene(inScene).boundingRect();
    }

    // Empty when the view shows its whole map fitted to its viewport (the larger side filling
    // it, centred) and its scene rectangle is the viewport, else what it shows.
    static QString notFitted(ZRViewObject *v)
    {
        const QRect port = v->view()->viewport()->rect();
        const QSize image = v->scene()->imageSize();
        const QRectF shown = mapInPort(v);
        // A fit never goes below zoom 0.125: a small view shows the middle of the map then.
        const double f = qMax(
            qMin(double(port.width()) / image.width(), double(port.height()) / image.height()),
            0.125);
        QRectF fitted(0, 0, image.width() * f, image.height() * f);
        fitted.moveCenter(QRectF(port).center());
        // The map is drawn from the viewport's corner, the items from the scene rectangle's:
        // the two agree only when the rectangle is the viewport at the origin.
        const QRectF scene = v->scene()->sceneRect();
        const bool ok = scene == QRectF(port) && qAbs(shown.left() - fitted.left()) < 3
            && qAbs(shown.top() - fitted.top()) < 3 && qAbs(shown.width() - fitted.width()) < 3
            && qAbs(shown.height() - fitted.height()) < 3;
        if (ok)
            return QString();
        return QStringLiteral("%1: map at %2,%3 %4x%5 in a %6x%7 viewport, fitted %8,%9 %10x%11, "
                              "scene %12,%13 %14x%15")
            .arg(v->objectName())
            .arg(shown.x())
            .arg(shown.y())
            .arg(shown.width())
            .arg(shown.height())
            .arg(port.width())
            .arg(port.height())
            .arg(fitted.x())
            .arg(fitted.y())
            .arg(fitted.width())
            .arg(fitted.height())
            .arg(scene.x())
            .arg(scene.y())
            .arg(scene.width())
            .arg(scene.height());
    }

    QList<ZRViewObject *> shownViews()
    {
        if (window()->isNormalViewPage())
            return {view()};
        return {control()->viewOne(), control()->viewTwo()};
    }

    // The floating panels over the map area that are shown, on the screen.
    QList<QWidget *> shownPanels()
    {
        QList<QWidget *> panels {window()->tabMenu(), window()->zoomWidget(),
            window()->utilsWidget(), window()->locatorWidget(), window()->toolbar()};
        panels.erase(std::remove_if(panels.begin(), panels.end(),
                         [](QWidget *panel) { return !panel->isVisible(); }),
            panels.end());
        return panels;
    }

    // Empty when the view's scale bar, its "0" and its unit stand clear of every panel.
    QString scaleBarCovered(ZRViewObject *v)
    {
        Massstab2 *bar = v->scaleBar();
        MainGraphicsView *shown = v->view();
        for (QGraphicsItem *part : {static_cast<QGraphicsItem *>(bar->bar()),
                 static_cast<QGraphicsItem *>(bar->label(Massstab2::LabelZero)),
                 static_cast<QGraphicsItem *>(bar->label(Massstab2::LabelUnit))}) {
            if (!part->isVisible())
                return QStringLiteral("%1: part of the scale bar hidden").arg(v->objectName());
            const QRect r = shown->mapFromScene(part->sceneBoundingRect()).boundingRect();
            const QRect onScreen(shown->viewport()->mapToGlobal(r.topLeft()), r.size());
            if (!shown->viewport()->rect().contains(r))
                return QStringLiteral("%1: scale bar outside its view").arg(v->objectName());
            for (QWidget *panel : shownPanels()) {
                if (panel->frameGeometry().intersects(onScreen))
                    return QStringLiteral("%1: scale bar at %2,%3 under %4")
                        .arg(v->objectName())
                        .arg(onScreen.x())
                        .arg(onScreen.y())
                        .arg(panel->objectName());
            }
        }
        return QString();
    }

    // Empty when the navigator panel lies on the screen and shows each thumbnail whole.
    QString navigatorCut()
    {
        ZRLocatorWidget2 *panel = window()->locatorWidget();
        const QRect screen = window()->screen()->geometry();
        if (!screen.contains(panel->frameGeometry()))
            return QStringLiteral("navigator %1,%2 %3x%4 off the screen")
                .arg(panel->x())
                .arg(panel->y())
                .arg(panel->width())
                .arg(panel->height());
        const int count = window()->isNormalViewPage() ? 1 : 2;
        for (int i = 0; i < count; ++i) {
            LocatorWidget *one = panel->locator(i);
            QGraphicsPixmapItem *thumbnail = one->thumbnailItem(0);
            if (!thumbnail)
                return QStringLiteral("navigator %1 without its map").arg(i);
            const QRect drawn = one->view()
                                    ->mapFromScene(thumbnail->sceneBoundingRect())
                                    .boundingRect()
                                    .adjusted(1, 1, -1, -1);
            const QRect port = one->view()->viewport()->rect();
            const QRect global(one->view()->viewport()->mapToGlobal(drawn.topLeft()), drawn.size());
            if (!port.contains(drawn) || !screen.contains(global))
                return QStringLiteral("navigator %1 shows %2x%3 in %4x%5")
                    .arg(i)
                    .arg(drawn.width())
                    .arg(drawn.height())
                    .arg(port.width())
                    .arg(port.height());
        }
        return QString();
    }

    // Empty when the single navigator shows, on the screen, the thumbnail and frame of the
    // active view's own navigator, filling the panel; else what it shows.
    QString navigatorStale()
    {
        LocatorWidget *own = view()->locatorWidget();
        LocatorWidget *single = window()->locatorWidget()->singleLocator();
        QGraphicsPixmapItem *thumbnail = own->thumbnailItem(0);
        if (!thumbnail || !own->frame()->isVisible())
            return QStringLiteral("no thumbnail or no frame");
        QWidget *port = single->view()->viewport();
        const QRect drawn = thumbnail->sceneBoundingRect().toRect();
        if (!drawn.contains(port->rect().adjusted(0, 0, -8, -8)))
            return QStringLiteral("thumbnail %1x%2 in a %3x%4 navigator")
                .arg(drawn.width())
                .arg(drawn.height())
                .arg(port->width())
                .arg(port->height());
        QImage expected(port->size(), QImage::Format_RGB32);
        expected.fill(Qt::black);
        QPainter painter(&expected);
        own->locatorScene()->render(&painter, QRectF(QPointF(0, 0), QSizeF(port->size())),
            QRectF(QPointF(0, 0), QSizeF(port->size())));
        painter.end();
        const QImage shown = screentest::settledScreen().copy(
            QRect(port->mapToGlobal(QPoint(0, 0)), port->size()));
        int differing = 0;
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                const QColor a = expected.pixelColor(x, y);
                const QColor b = shown.pixelColor(x, y);
                if (qAbs(a.red() - b.red()) + qAbs(a.green() - b.green())
                        + qAbs(a.blue() - b.blue())
                    > 60)
                    ++differing;
            }
        }
        if (differing * 10 > expected.width() * expected.height())
            return QStringLiteral("%1 of %2 pixels differ from the map's thumbnail")
                .arg(differing)
                .arg(expected.width() * expected.height());
        return QString();
    }

    int layersPanelHeight = 0;

    void verifyFitted(const QString &step)
    {
        for (ZRViewObject *v : shownViews()) {
            QVERIFY(settle(v));
            QTRY_VERIFY2_WITH_TIMEOUT(
                notFitted(v).isEmpty(), qPrintable(step + ": " + notFitted(v)), 10000);
        }
        for (ZRViewObject *v : shownViews())
            QTRY_VERIFY2(
                scaleBarCovered(v).isEmpty(), qPrintable(step + ": " + scaleBarCovered(v)));
        QTRY_VERIFY2(navigatorCut().isEmpty(), qPrintable(step + ": " + navigatorCut()));
        QCOMPARE(window()->tabMenu()->height(), layersPanelHeight);
    }

private slots:
    void initTestCase()
    {
        QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        window()->topBarButtons()->button(ZRMainWidgetBasis::MapButton)->click();
        QVERIFY(mapviewtest::waitForMapInView(control(), Germany));
        window()->topBarButtons()->button(ZRMainWidgetBasis::MapButton)->click();
        QVERIFY(settle(view()));
        QTRY_VERIFY(window()->tabMenu()->isVisible());
        layersPanelHeight = window()->tabMenu()->height();
        verifyFitted(QStringLiteral("single"));
        screenshot(QStringLiteral("0-single"));
    }

    void splitOn()
    {
        clickToolbar("TB_AddMap");
        QTRY_VERIFY_WITH_TIMEOUT(control()->viewTwo() && control()->viewTwo()->map(), 30000);
        // The browser opened to choose the second map; the teacher keeps the same map.
        QTRY_VERIFY(window()->ubersichtenWidget()->isVisible());
        window()->closeUbersichten();
        verifyFitted(QStringLiteral("split on"));
        screenshot(QStringLiteral("1-on"));
    }

    void stacked()
    {
        clickToolbar("TB_HorizontalView");
        verifyFitted(QStringLiteral("one above the other"));
        screenshot(QStringLiteral("2-stacked"));
    }

    void coupledDrag()
    {
        clickToolbar("TB_SyncMap");
        QVERIFY(control()->isCoupledSplit());
        verifyFitted(QStringLiteral("coupled"));
        // The lower view active (a press into its navigator), then a drag in the upper one,
        // which makes it active.
        QWidget *lower = control()->viewTwo()->locatorWidget()->view()->viewport();
        QTest::mouseClick(lower, Qt::LeftButton, {}, lower->rect().center());
        QCOMPARE(view(), control()->viewTwo());
        ZRViewObject *top = control()->viewOne();
        ZRViewObject *bottom = control()->viewTwo();
        const QPointF topBefore = mapInPort(top).topLeft();
        const QPointF bottomBefore = mapInPort(bottom).topLeft();
        QWidget *port = top->view()->viewport();
        const QPoint from = port->rect().center();
        QTest::mousePress(port, Qt::LeftButton, {}, from);
        // The moves with the button held, as the pointer sends them.
        for (int i = 1; i <= 5; ++i) {
            const QPoint at = from + QPoint(8 * i, 5 * i);
            QMouseEvent move(QEvent::MouseMove, at, port->mapToGlobal(at), Qt::NoButton,
                Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(port, &move);
        }
        QTest::mouseRelease(port, Qt::LeftButton, {}, from + QPoint(40, 25));
        for (ZRViewObject *v : shownViews())
            QVERIFY(settle(v));
        screenshot(QStringLiteral("3-coupled"));
        for (ZRViewObject *v : shownViews()) {
            const QRectF shown = mapInPort(v);
            QVERIFY2(shown.intersected(QRectF(v->view()->viewport()->rect())).width() > 100,
                qPrintable(v->objectName()));
        }
        QCOMPARE(view(), top);
        // Both maps went along with the pointer, the same way.
        const QPointF topMoved = mapInPort(top).topLeft() - topBefore;
        const QPointF bottomMoved = mapInPort(bottom).topLeft() - bottomBefore;
        QVERIFY2((topMoved - QPointF(40, 25)).manhattanLength() <= 2,
            qPrintable(QStringLiteral("%1,%2").arg(topMoved.x()).arg(topMoved.y())));
        QVERIFY2((bottomMoved - topMoved).manhattanLength() <= 2,
            qPrintable(QStringLiteral("%1,%2").arg(bottomMoved.x()).arg(bottomMoved.y())));
        QCOMPARE(window()->tabMenu()->height(), layersPanelHeight);
        clickToolbar("TB_SyncMap");
    }

    void splitOff()
    {
        // A step of the wheel first: the single view shows the whole map again all the same.
        QWidget *port = view()->view()->viewport();
        const QPoint centre = port->rect().center();
        QWheelEvent wheel(QPointF(centre), QPointF(port->mapToGlobal(centre)), QPoint(),
            QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(port, &wheel);
        QVERIFY(settle(view()));
        QVERIFY(!notFitted(view()).isEmpty());
        clickToolbar("TB_RemoveMap");
        QVERIFY(window()->isNormalViewPage());
        verifyFitted(QStringLiteral("split off"));
        screenshot(QStringLiteral("4-off"));
    }

    // The split page was last laid out one above the other; split on turns it side by side.
    void splitOnAgain()
    {
        clickToolbar("TB_AddMap");
        QTRY_VERIFY(window()->ubersichtenWidget()->isVisible());
        window()->closeUbersichten();
        verifyFitted(QStringLiteral("split on again"));
        screenshot(QStringLiteral("5-again"));
        clickToolbar("TB_RemoveMap");
    }

    // A split ended with the right-hand view active leaves that view's map on the single
    // page; the navigator follows it there and to the next map opened from the browser.
    void navigatorFollowsViewKeptAfterSplit()
    {
        clickToolbar("TB_AddMap");
        QTRY_VERIFY(window()->ubersichtenWidget()->isVisible());
        window()->closeUbersichten();
        // A press into the navigator half that shows view one's map makes it active; split
        // off then keeps the other one, view two.
        QGraphicsScene *firstMap = control()->viewOne()->locatorWidget()->locatorScene();
        ZRLocatorWidget2 *panel = window()->locatorWidget();
        LocatorWidget *half = panel->locator(0)->view()->scene() == firstMap ? panel->locator(0)
                                                                             : panel->locator(1);
        QCOMPARE(half->view()->scene(), firstMap);
        QWidget *first = half->view()->viewport();
        QTest::mouseClick(first, Qt::LeftButton, {}, first->rect().center());
        QCOMPARE(view(), control()->viewOne());
        clickToolbar("TB_RemoveMap");
        QVERIFY(window()->isNormalViewPage());
        QCOMPARE(view(), control()->viewTwo());
        QVERIFY(settle(view()));
        QTRY_VERIFY2(navigatorStale().isEmpty(), qPrintable(navigatorStale()));

        window()->topBarButtons()->button(ZRMainWidgetBasis::BrowserButton)->click();
        QTRY_VERIFY(window()->ubersichtenWidget()->isVisible());
        QVERIFY(mapviewtest::waitForMapInView(control(), Europe));
        QVERIFY(settle(view()));
        QTRY_VERIFY2_WITH_TIMEOUT(navigatorStale().isEmpty(), qPrintable(navigatorStale()), 30000);
        screenshot(QStringLiteral("6-europe"));
    }

    // The layers panel takes the height of the next map's rows (give or take a pixel of its
    // frame, or the scroll area's least height for a map of few rows): no row hidden below a
    // scroll bar, no empty row left from the map before, and the buttons below the rows keep
    // their full height (Central Europe has a single row).
    void layersPanelFitsNextMap()
    {
        ZRTabMenu *panel = window()->tabMenu();
        EbenenPage *page = panel->ebenenPage();
        QScrollArea *area = page->scrollArea();
        for (const QString &id : {Germany, Europe, CentralEurope, Germany}) {
            QVERIFY(mapviewtest::waitForMapInView(control(), id));
            QVERIFY(settle(view()));
            QTRY_VERIFY(panel->isVisible());
            const int rows = page->contentHeight();
            const int least = qMax(rows, area->minimumSizeHint().height());
            QTRY_VERIFY2(area->verticalScrollBar()->maximum() < 6
                    && qAbs(area->viewport()->height() - least) < 6,
                qPrintable(QStringLiteral("%1: rows %2 high in %3, scroll range %4")
                               .arg(id)
                               .arg(rows)
                               .arg(area->viewport()->height())
                               .arg(area->verticalScrollBar()->maximum())));
            for (int button :
                {EbenenPage::StarterMap, EbenenPage::SaveChoice, EbenenPage::LoadChoice}) {
                QAbstractButton *b = page->button(button);
                QVERIFY2(b->height() >= b->sizeHint().height(),
                    qPrintable(QStringLiteral("%1: %2 %3 high, needs %4")
                                   .arg(id, b->objectName())
                                   .arg(b->height())
                                   .arg(b->sizeHint().height())));
            }
        }
    }

    // The measuring card of Germany, opened by its arrow in split view and seen again after
    // the split: opaque over the map and its title whole.
    void measuringCardOpaqueAndWhole()
    {
        const QString faults = mapviewtest::cardFaultsThroughSplit(window(), control());
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
    }
};

int main(int argc, char **argv)
{
    return mapviewtest::runInProgram<tst_SplitFit>(argc, argv);
}

#include "tst_splitfit.moc"
