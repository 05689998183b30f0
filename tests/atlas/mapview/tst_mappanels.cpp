// The floating panels over the map as a teacher meets them, on a copy of the sample edition:
// the layers panel's rows at their own height, the panel clear of the register's result
// window, and the symbol measuring card whole inside its view.
#include "../../TestTools.h"
#include "MapViewTestTools.h"
#include "ProgramTestMain.h"

#include "../../ScreenTools.h"
#include "../../TestFolders.h"
#include "browser/UbersichtenWidget2.h"
#include "catalogue/EbenenPage.h"
#include "catalogue/Ebenenansicht.h"
#include "catalogue/ZRTabMenu.h"
#include "drawing/UtilsWidget.h"
#include "drawing/ZoomWidget.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/Toolbar.h"
#include "mainwindow/kit/UtilsItem.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/Messwerkzeug.h"
#include "mapview/ViewScene2.h"
#include "mapview/ZRLocatorWidget2.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "search/ZRResultWidget.h"
#include "shell/ZRProdukt.h"
#include "shell/ZRSkinManager.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QScreen>
#include <QtTest>

namespace {

const QString World = QStringLiteral("900100_004_01_01");
const QString Germany = QStringLiteral("900100_020_01_01");

} // namespace

class tst_MapPanels : public mapviewtest::ProgramFixture
{
    Q_OBJECT

private:
    void screenshot(const QString &name)
    {
        const QImage shot = screentest::settledScreen().copy(window()->geometry());
        shot.save(testtools::buildPath("tests/panels-") + name + QStringLiteral(".png"));
    }

    EbenenPage *layersPage()
    {
        return qobject_cast<EbenenPage *>(
            findChildWidget(window()->tabMenu(), QStringLiteral("pageEbenen")));
    }

    // The shown rows of the layers page whose height is not the one they ask for.
    QStringList stretchedRows()
    {
        QStringList found;
        for (Ebenenansicht *row : layersPage()->findChildren<Ebenenansicht *>()) {
            if (row->isVisible() && row->height() != row->sizeHint().height())
                found << QStringLiteral("%1 %2 high, asks %3")
                             .arg(row->objectName())
                             .arg(row->height())
                             .arg(row->sizeHint().height());
        }
        return found;
    }

private slots:
    void initTestCase()
    {
        QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

    // The world map has no switchable layers (one row "..."), Germany two: each row keeps
    // its own height, and the panel ends below its last row.
    void layerRowsKeepTheirHeight_data()
    {
        QTest::addColumn<QString>("map");
        QTest::newRow("world") << World;
        QTest::newRow("Germany") << Germany;
    }

    void layerRowsKeepTheirHeight()
    {
        QFETCH(QString, map);
        QVERIFY(mapviewtest::waitForMapInView(control(), map));
        window()->topBarButtons()->button(ZRMainWidgetBasis::MapButton)->click();
        QVERIFY(mapviewtest::settleView(view()));
        ZRTabMenu *panel = window()->tabMenu();
        QTRY_VERIFY(panel->isVisible());
        QTRY_VERIFY2(stretchedRows().isEmpty(), qPrintable(stretchedRows().join(", ")));
        screenshot(QStringLiteral("layers-") + QTest::currentDataTag());
        // The panel ends below the rows (or the scroll area's own least height).
        QScrollArea *area = layersPage()->scrollArea();
        const int needed = qMax(layersPage()->contentHeight(), area->minimumSizeHint().height());
        QVERIFY2(area->height() <= needed + 2,
            qPrintable(QStringLiteral("rows area %1 high for %2 of rows")
                           .arg(area->height())
                           .arg(layersPage()->contentHeight())));
    }

    // A search from the top bar: the result window takes over and no panel lies over it.
    void resultWindowNotCovered_data()
    {
        QTest::addColumn<bool>("fromBrowser");
        QTest::addColumn<QStringList>("searches");
        QTest::newRow("map shown") << false << QStringList {"Berlin"};
        QTest::newRow("browser open") << true << QStringList {"Berlin"};
        QTest::newRow("second search") << false << QStringList {"Berlin", "Koeln"};
    }

    void resultWindowNotCovered()
    {
        QFETCH(bool, fromBrowser);
        QFETCH(QStringList, searches);
        if (fromBrowser)
            window()->topBarButtons()->button(ZRMainWidgetBasis::BrowserButton)->click();
        ZRResultWidget *results = window()->resultWidget();
        // Each search as typed into the top bar's field and sent with Return.
        for (const QString &text : searches) {
            QLineEdit *field = window()->searchLineEdit();
            field->setText(text);
            QTest::keyClick(field, Qt::Key_Return);
            QTRY_VERIFY(results->isVisible());
        }
        QTest::qWaitForWindowExposed(results);
        screenshot(QStringLiteral("results-") + QTest::currentDataTag());
        // What the screen shows at points across the window, its left column first. The X
        // server answers, so the window's last move may still be on its way: wait for it.
        const auto firstCovered = [results] {
            const QRect frame = results->frameGeometry();
            for (int x = frame.left() + 10; x < frame.right(); x += 40) {
                for (int y = frame.top() + 10; y < frame.bottom(); y += 40) {
                    QWidget *top = QApplication::topLevelAt(QPoint(x, y));
                    if (top != results)
                        return QStringLiteral("%1 at %2,%3")
                            .arg(top ? top->objectName() : QStringLiteral("nothing"))
                            .arg(x)
                            .arg(y);
                }
            }
            return QString();
        };
        QTRY_VERIFY2_WITH_TIMEOUT(firstCovered().isEmpty(), qPrintable(firstCovered()), 20000);
        results->slotClose();
        QTRY_VERIFY(!results->isVisible());
    }

    // The Germany map's measuring card, at every split step: whole inside its own view.
    void measuringCardInsideItsView()
    {
        QVERIFY(mapviewtest::waitForMapInView(control(), Germany));
        window()->topBarButtons()->button(ZRMainWidgetBasis::MapButton)->click();
        const auto check = [this](const QString &step) {
            for (ZRViewObject *v : {control()->activeView(), control()->otherView()}) {
                if (!v || !v->view() || !v->view()->isVisible())
                    continue;
                QVERIFY(mapviewtest::settleView(v));
                const QList<MesswerkzeugItem2 *> &cards = v->measuringTool()->items();
                QVERIFY2(cards.size() == 1,
                    qPrintable(QStringLiteral("%1 %2: %3 cards")
                                   .arg(step, v->objectName())
                                   .arg(cards.size())));
                MesswerkzeugItem2 *card = cards.first();
                QVERIFY2(card->isVisible(), qPrintable(step));
                const QRectF inScene = card->sceneBoundingRect();
                const QRect onView = v->view()->mapFromScene(inScene).boundingRect();
                // Nothing drawn over the card (the edition's logo has the corner); the frame
                // round the active view aside.
                for (QGraphicsItem *over : v->scene()->items(card->sceneBoundingRect())) {
                    const bool frame = over->sceneBoundingRect().contains(v->scene()->sceneRect());
                    QVERIFY2(over == card || over->parentItem() == card || !over->isVisible()
                            || frame || over->zValue() < card->zValue(),
                        qPrintable(QStringLiteral("%1, %2: item %3 over the card")
                                       .arg(step, v->objectName())
                                       .arg(over->type())));
                }
                QVERIFY2(v->view()->viewport()->rect().contains(onView),
                    qPrintable(QStringLiteral("%1, %2: card at %3,%4 %5x%6 in %7x%8")
                                   .arg(step, v->objectName())
                                   .arg(onView.x())
                                   .arg(onView.y())
                                   .arg(onView.width())
                                   .arg(onView.height())
                                   .arg(v->view()->viewport()->width())
                                   .arg(v->view()->viewport()->height())));
            }
        };
        check(QStringLiteral("single"));
        screenshot(QStringLiteral("card-single"));
        window()->toolbar()->item(QStringLiteral("TB_AddMap"))->button()->click();
        QTRY_VERIFY_WITH_TIMEOUT(control()->otherView()->map(), 30000);
        QTRY_VERIFY(window()->ubersichtenWidget()->isVisible());
        window()->closeUbersichten();
        check(QStringLiteral("split"));
        screenshot(QStringLiteral("card-split"));
        window()->toolbar()->item(QStringLiteral("TB_HorizontalView"))->button()->click();
        check(QStringLiteral("stacked"));
        screenshot(QStringLiteral("card-stacked"));
        window()->toolbar()->item(QStringLiteral("TB_RemoveMap"))->button()->click();
        check(QStringLiteral("split off"));
    }

    // A layer switched off and on again at full detail: while the new tiles come in one by
    // one, every frame shows each part of the map as it was or as it will be, never a
    // coarser level magnified in its place (labels drawn with broken glyphs).
    void layerSwitchKeepsLabelsSharp()
    {
        QVERIFY(mapviewtest::waitForMapInView(control(), Germany));
        window()->topBarButtons()->button(ZRMainWidgetBasis::MapButton)->click();
        ViewScene2 *scene = view()->scene();
        scene->setZoomLevel(1.0f);
        QVERIFY(mapviewtest::settleView(view()));
        QAbstractButton *rivers = layersPage()->rows().value(1)->button(0);
        for (const char *step : {"off", "on"}) {
            const QImage before = mapviewtest::drawnPixels(*view()->view());
            QVERIFY(!before.isNull());
            rivers->click();
            // The frames while the tiles of the new layers come in (a drawing queues them).
            QList<QImage> frames;
            do
                frames << mapviewtest::drawnPixels(*view()->view());
            while (frames.size() < 8 && scene->hasPendingTiles());
            qInfo("%s: %d frames while the tiles came in", step, int(frames.size()));
            QVERIFY(mapviewtest::settleView(view()));
            const QImage after = mapviewtest::drawnPixels(*view()->view());
            const QRect all = after.rect();
            QVERIFY(screentest::changedPixels(before, after, all, nullptr, 2) > 100);
            for (int i = 0; i < frames.size(); ++i) {
                const QImage &frame = frames.at(i);
                int neither = 0;
                for (int y = 0; y < all.height(); y += 2)
                    for (int x = 0; x < all.width(); x += 2) {
                        const QRgb p = frame.pixel(x, y);
                        neither += screentest::clearlyDiffers(p, before.pixel(x, y))
                            && screentest::clearlyDiffers(p, after.pixel(x, y));
                    }
                QVERIFY2(neither < 50,
                    qPrintable(QStringLiteral("%1, frame %2: %3 sampled pixels neither as "
                                              "before nor as after")
                                   .arg(QLatin1String(step))
                                   .arg(i)
                                   .arg(neither)));
            }
        }
    }
};

int main(int argc, char **argv)
{
    return mapviewtest::runInProgram<tst_MapPanels>(argc, argv);
}

#include "tst_mappanels.moc"
