// The program on a small screen (1280 x 800, tests/CMakeLists: an X server of its own at that
// size): the map browser opens clear of the main window's top bar, whose search field and
// buttons stay reachable while it is open; a map opened from it shows its title whole, clear of
// the panels that float over the map, and the navigator goes back to its place after a split
// unless the user dragged it then.
#include "../PanelDrag.h"
#include "../mapview/ProgramTestMain.h"

#include "../mapview/MeasuringCardCheck.h"
#include "ThumbnailClick.h"
#include "browser/KartenTitelWidget3.h"
#include "browser/PageVerzeichnis2.h"
#include "browser/UbersichtenWidget2.h"
#include "browser/ViewsWidgetUi2.h"
#include "catalogue/ZRLegendeWidget.h"
#include "catalogue/ZRTabMenu.h"
#include "core/Language.h"
#include "drawing/UtilsWidget.h"
#include "drawing/ZoomWidget.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/kit/Toolbar.h"
#include "mainwindow/kit/UtilsItem.h"
#include "mapview/LocatorWidget.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/TopTextItem.h"
#include "mapview/ZRLocatorWidget2.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "shell/ZRSkinManager.h"
#include "ui_HeaderWidget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QScopeGuard>
#include <QScreen>
#include <QStackedWidget>
#include <QWindow>
#include <QtTest>

class tst_SmallScreen : public mapviewtest::ProgramFixture
{
    Q_OBJECT

private:
    // Europe on the map page with its panels out, as the map button shows it; the navigator
    // panel once it is up.
    ZRLocatorWidget2 *showEuropeWithPanels()
    {
        if (!mapviewtest::waitForMapInView(control(), QStringLiteral("900100_010_01_01"))
            || !settle())
            return nullptr;
        ZRSkinManager *main = window();
        QTest::mouseClick(main->topBarButtons()->button(MainWindowHost::MapButton), Qt::LeftButton);
        const bool up = QTest::qWaitFor([main] {
            return main->hasToolbar() && main->toolbar()->isVisible()
                && main->locatorWidget()->isVisible();
        });
        return up ? main->locatorWidget() : nullptr;
    }

    // After the split button: the second view has its map, and the map browser the split
    // opened is closed again.
    bool secondViewUp()
    {
        ZRSkinManager *main = window();
        if (!QTest::qWaitFor(
                [&] {
                    return !main->isNormalViewPage() && control()->otherView()
                        && control()->otherView()->map();
                },
                30000)
            || !settle())
            return false;
        if (main->ubersichtenWidget()->isVisible())
            main->closeUbersichten();
        return QTest::qWaitFor([main] { return !main->ubersichtenWidget()->isVisible(); });
    }

private slots:
    void initTestCase()
    {
        QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000);
        QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1280, 800));
        QVERIFY(mapviewtest::browserOpenAtStart);
        QTRY_VERIFY(window()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

    // Opened by its top-bar button as at the start, the browser leaves the top bar free: the
    // search field takes a page number and the browser button closes the browser again.
    void browserLeavesTheTopBarFree()
    {
        ZRSkinManager *main = window();
        QAbstractButton *browserButton
            = main->topBarButtons()->button(MainWindowHost::BrowserButton);
        ZRUbersichtenWidget2 *overview = main->ubersichtenWidget();
        if (overview->isVisible())
            overview->slotClose();
        QTest::mouseClick(browserButton, Qt::LeftButton);
        QTRY_VERIFY(overview->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(overview));
        const QRect browser = overview->frameGeometry();
        QWidget *bar = main->findChild<QWidget *>(QStringLiteral("topBarWidget"));
        QVERIFY(bar);
        for (QWidget *w : {static_cast<QWidget *>(main->searchLineEdit()),
                 static_cast<QWidget *>(browserButton), bar}) {
            QVERIFY2(!browser.intersects(globalRect(w)),
                qPrintable(QStringLiteral("browser %1 covers %2 %3")
                               .arg(describe(browser), w->objectName(), describe(globalRect(w)))));
        }
        QVERIFY2(overview->screen()->availableGeometry().contains(browser),
            qPrintable(QStringLiteral("browser %1 off the screen").arg(describe(browser))));
        // What the server shows at the field's middle is the main window, not the browser.
        const QPoint field = globalRect(main->searchLineEdit()).center();
        QTRY_COMPARE(QApplication::topLevelAt(field), static_cast<QWidget *>(main));
        QTest::mouseClick(browserButton, Qt::LeftButton);
        QTRY_VERIFY(!overview->isVisible());
    }

    // Europe, split on, Germany in the second view, split off: the navigator, which the split
    // widened and moved left to make room for two maps, stands where it stood before at its
    // single size (give or take the strip the panel had round its thumbnail then), and the
    // map's title, which moves below the panels covering it, is back where it was.
    void panelsBackAfterSplit()
    {
        const QString europe = QStringLiteral("900100_010_01_01");
        const QString germany = QStringLiteral("900100_020_01_01");
        ZRSkinManager *main = window();
        ZRLocatorWidget2 *navigator = showEuropeWithPanels();
        QVERIFY(navigator);
        QTRY_VERIFY(view()->topTextItem()->isVisible());
        QVERIFY(settle());
        const auto titleTop = [this] {
            const QRectF box = view()->topTextItem()->sceneBoundingRect();
            return view()->view()->mapFromScene(box).boundingRect().top();
        };
        const QRect before = navigator->geometry();
        const int titleBefore = titleTop();

        QTest::mouseClick(
            main->toolbar()->item(QStringLiteral("TB_AddMap"))->button(), Qt::LeftButton);
        const QPoint splitPlace = navigator->pos();
        QVERIFY(secondViewUp());
        QVERIFY(mapviewtest::waitForMapInView(control(), germany));
        // The split moved the panel: the test would prove nothing otherwise.
        QTRY_VERIFY(navigator->x() < before.x() && navigator->width() > before.width());
        // The main window places its panels anew once its size settles, on a busy machine as
        // late as now after the start: moved by the program, not dragged, the panel goes back.
        main->slotResizeWidget();
        QVERIFY2(navigator->pos() != splitPlace,
            qPrintable(QStringLiteral("navigator %1 left where the split put it")
                           .arg(describe(navigator->geometry()))));

        QTest::mouseClick(
            main->toolbar()->item(QStringLiteral("TB_RemoveMap"))->button(), Qt::LeftButton);
        QTRY_VERIFY(main->isNormalViewPage());
        QCOMPARE(view()->map()->mapId(), europe);
        QVERIFY(settle());
        const auto back = [&] {
            const QRect now = navigator->geometry();
            return now.topLeft() == before.topLeft() && now.width() == before.width()
                && qAbs(now.height() - before.height()) <= 4;
        };
        QTRY_VERIFY2(back(),
            qPrintable(QStringLiteral("navigator %1, before the split %2")
                           .arg(describe(navigator->geometry()), describe(before))));
        QTRY_COMPARE(titleTop(), titleBefore);
    }

    // Dragged by the user during a split, the navigator stays where the user put it when the
    // split ends.
    void navigatorDraggedInSplitStays()
    {
        ZRSkinManager *main = window();
        auto arranged = qScopeGuard([main] { main->arrangePanels(true); });
        ZRLocatorWidget2 *navigator = showEuropeWithPanels();
        QVERIFY(navigator);
        QTest::mouseClick(
            main->toolbar()->item(QStringLiteral("TB_AddMap"))->button(), Qt::LeftButton);
        const QPoint splitPlace = navigator->pos();
        QVERIFY(secondViewUp());

        paneltest::dragHeader(navigator, navigator->header(), QPoint(-120, 80), 20);
        const QPoint dragged = navigator->pos();
        QVERIFY2(dragged != splitPlace,
            qPrintable(
                QStringLiteral("navigator %1 not dragged").arg(describe(navigator->geometry()))));

        QTest::mouseClick(
            main->toolbar()->item(QStringLiteral("TB_RemoveMap"))->button(), Qt::LeftButton);
        QTRY_VERIFY(main->isNormalViewPage());
        QVERIFY(settle());
        QCOMPARE(navigator->pos(), dragged);
    }

    // Folded by its header button before a split, the navigator opens for the two maps and,
    // when the split ends, shows the map whole at the size and place it had before folding.
    void navigatorFoldedBeforeSplitComesBackWhole()
    {
        ZRSkinManager *main = window();
        ZRLocatorWidget2 *navigator = showEuropeWithPanels();
        QVERIFY(navigator);
        QVERIFY(settle());
        const QRect before = navigator->geometry();
        const QSize viewBefore = navigator->singleLocator()->view()->size();
        QWidget *fold = navigator->header()->ui->lblMinimize;
        QTest::mouseClick(fold, Qt::LeftButton, Qt::NoModifier, fold->rect().center());
        QTRY_VERIFY(navigator->isFolded());

        QTest::mouseClick(
            main->toolbar()->item(QStringLiteral("TB_AddMap"))->button(), Qt::LeftButton);
        QVERIFY(secondViewUp());
        QVERIFY(!navigator->isFolded());

        QTest::mouseClick(
            main->toolbar()->item(QStringLiteral("TB_RemoveMap"))->button(), Qt::LeftButton);
        QTRY_VERIFY(main->isNormalViewPage());
        QVERIFY(settle());
        QVERIFY(!navigator->isFolded());
        QVERIFY(navigator->stackedWidget()->isVisible());
        const auto whole = [&] {
            const QRect now = navigator->geometry();
            return now.topLeft() == before.topLeft() && now.width() == before.width()
                && qAbs(now.height() - before.height()) <= 4
                && navigator->singleLocator()->view()->size() == viewBefore;
        };
        QTRY_VERIFY2(whole(),
            qPrintable(QStringLiteral("navigator %1 view %2x%3, before folding %4 view %5x%6")
                           .arg(describe(navigator->geometry()))
                           .arg(navigator->singleLocator()->view()->width())
                           .arg(navigator->singleLocator()->view()->height())
                           .arg(describe(before))
                           .arg(viewBefore.width())
                           .arg(viewBefore.height())));
    }

    // The measuring card of Germany, opened by its arrow in split view and seen again after
    // the split: opaque over the map and its title whole.
    void measuringCardOpaqueAndWhole()
    {
        const QString faults = mapviewtest::cardFaultsThroughSplit(window(), control());
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
    }

    // In English, a map chosen in the browser with a long title: once the panels are out, the
    // caption's text lies whole inside the view and under none of the panels.
    void mapTitleClearOfThePanels()
    {
        QVERIFY(setLanguage(QStringLiteral("en")));
        auto german = qScopeGuard([] { setLanguage(QStringLiteral("de")); });
        const QString world = QStringLiteral("900100_004_01_01");
        // Another map in front, so that the click in the browser loads the world map.
        QVERIFY(mapviewtest::waitForMapInView(control(), QStringLiteral("900100_010_01_01")));
        QVERIFY(settle());

        ZRSkinManager *main = window();
        ZRUbersichtenWidget2 *overview = main->ubersichtenWidget();
        if (!overview->isVisible())
            QTest::mouseClick(
                main->topBarButtons()->button(MainWindowHost::BrowserButton), Qt::LeftButton);
        QTRY_VERIFY(overview->isVisible());
        overview->tabButtons->button(1)->click();
        PageVerzeichnis2 *contents = overview->pageKartenVerzeichnis;
        contents->viewsWidget->selectView(0);
        QListView *thumbs = contents->mapTitleWidget->thumbsView();
        QTRY_VERIFY(thumbs->isVisible() && thumbs->model()->rowCount() > 0);
        const QModelIndex cell = thumbs->model()->index(0, 0);
        QCOMPARE(cell.data(ThumbnailListModel::ROLE_MAPID).toString(), world);
        thumbs->scrollTo(cell);
        QTRY_VERIFY(!cell.data(ThumbnailListModel::ROLE_PIXMAP).value<QPixmap>().isNull());
        QTest::mouseClick(
            thumbs->viewport(), Qt::LeftButton, Qt::NoModifier, thumbnailCentre(thumbs, cell));
        QTRY_VERIFY_WITH_TIMEOUT(view()->map() && view()->map()->mapId() == world, 20000);
        QVERIFY(settle());
        QTRY_VERIFY(main->hasToolbar() && main->toolbar()->isVisible());

        TopTextItem *caption = view()->topTextItem();
        QVERIFY(caption->isVisible());
        const QString title = view()->map()->titleWithPage();
        QVERIFY2(title.endsWith(QLatin1String("(Page 4, Map 01)")), qPrintable(title));
        QCOMPARE(caption->text(), title);
        MainGraphicsView *shown = view()->view();
        QWidget *port = shown->viewport();
        // Where the caption's text (its box is wider by its margins) lies on the screen.
        const auto onScreen = [&] {
            const QRectF text = caption->mapRectToScene(caption->textRect());
            const QRect r = shown->mapFromScene(text).boundingRect();
            return QRect(port->mapToGlobal(r.topLeft()), r.size());
        };
        const auto covering = [&]() -> QString {
            const QRect text = onScreen();
            if (!globalRect(port).contains(text))
                return QStringLiteral("outside the view %1").arg(describe(globalRect(port)));
            const QList<QWidget *> panels {main->tabMenu(), main->legendeWidget(),
                main->utilsWidget(), main->toolbar(), main->zoomWidget(), main->locatorWidget()};
            for (QWidget *panel : panels)
                if (panel->isVisible() && panel->frameGeometry().intersects(text))
                    return QStringLiteral("under %1 %2")
                        .arg(QLatin1String(panel->metaObject()->className()),
                            describe(panel->frameGeometry()));
            return QString();
        };
        QTRY_VERIFY2(covering().isEmpty(),
            qPrintable(QStringLiteral("title %1 %2").arg(describe(onScreen()), covering())));
        // What the server shows at the title's first letters is the view, not a panel.
        const QRect text = onScreen();
        QCOMPARE(QApplication::widgetAt(text.topLeft() + QPoint(2, text.height() / 2)),
            static_cast<QWidget *>(port));
    }
};

int main(int argc, char **argv)
{
    return mapviewtest::runInProgram<tst_SmallScreen>(argc, argv);
}

#include "tst_smallscreen.moc"
