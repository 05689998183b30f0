// The overview window inside the program on a copy of the sample edition, open as the start-up
// left it, once per test program; shared by the overview's, its contents page's and its double
// pages' tests.
#pragma once

#include "../mapview/MapViewTestTools.h"
#include "../mapview/ProgramTestMain.h"

#include "browser/CfScene.h"
#include "browser/PageVerzeichnis2.h"
#include "browser/UbersichtenWidget2.h"
#include "browser/ViewsWidgetUi2.h"
#include "browser/imagewheel/TSVK_CImageWheel.h"
#include "catalogue/ZRMapManager.h"
#include "mapview/MainGraphicsView.h"
#include "shell/ZRProdukt.h"
#include "shell/ZRSkinManager.h"
#include "ui_PageVerzeichnis2.h"
#include "ui_UbersichtenWidget2.h"
#include "ui_ViewsWidgetUi2.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QtTest>

inline int rows(QAbstractItemView *view)
{
    return view && view->model() ? view->model()->rowCount() : -1;
}

// Repaints the cover flow until its front settles and reads back what the GL viewport drew.
inline QImage coverFlowPixels(ViewsWidgetUi2 *views)
{
    MainGraphicsView *view = views->ui->coverFlowView;
    (void)QTest::qWaitFor(
        [&] {
            view->viewport()->update();
            return views->coverFlowScene->hasWheel()
                && !views->coverFlowScene->wheel()->isAnimating()
                && views->coverFlowScene->currentIndex() >= 0;
        },
        30000);
    // One more frame, read once it is on screen.
    return mapviewtest::drawnPixels(*view);
}

class OverviewFixture : public mapviewtest::ProgramFixture
{
protected:
    ZRUbersichtenWidget2 *overview = nullptr;
    ZRMapManager *maps() const { return produkt()->mapManager(); }

    void showTab(int id)
    {
        overview->tabButtons->button(id)->click();
        QTest::qWait(50);
    }

    // The middle of a cover flow arrow in scene coordinates: the arrows are drawn upwards
    // from the view's lower edge.
    static QPointF arrowInScene(const TSVK_CImageWheel &wheel, bool right)
    {
        const TSVK_CFloatRect r = right ? wheel.RightArrowRect() : wheel.LeftArrowRect();
        return QPointF((r.x0 + r.x1) / 2, wheel.viewportHeight - (r.y0 + r.y1) / 2);
    }

    // For initTestCase: the browser the start-up opened, filled and shown.
    void openOverview()
    {
        QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000);
        // The start-up opened the main window's own browser, its pages filled.
        QVERIFY(mapviewtest::browserOpenAtStart);
        overview = produkt()->skinManager()->ubersichtenWidget();
        QCOMPARE(overview->parentWidget(), produkt()->skinManager());
        QCOMPARE(overview->tabButtons->checkedId(), 1);
        QVERIFY(rows(overview->pageKartenVerzeichnis->table) > 0);
        overview->resize(1280, 900);
        overview->showOverview();
        QVERIFY(QTest::qWaitForWindowExposed(overview));
    }
};
