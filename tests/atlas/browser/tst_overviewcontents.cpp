// The contents page of the overview window inside the program on a copy of the sample edition:
// its cover flow draws the front thumbnail and follows the map-title table, its clicks turn,
// open and ask, its buttons open a map's lessons or 3D view, and its star follows the
// favourites. A screenshot of the contents tab's cover flow is left in build/tests.
#include "../../ScreenTools.h"
#include "../../TestTools.h"
#include "../mapview/MapViewTestTools.h"
#include "../mapview/ProgramTestMain.h"
#include "OverviewFixture.h"
#include "ThumbnailClick.h"

#include "../../TestFolders.h"
#include "annotation/ClickItems.h"
#include "browser/CfScene.h"
#include "browser/ContentHelper2.h"
#include "browser/KartenTitelWidget3.h"
#include "browser/MyListModel.h"
#include "browser/PageDoppelseiten2.h"
#include "browser/PageFavoriten2.h"
#include "browser/PageProdukte.h"
#include "browser/PageSachgruppen2.h"
#include "browser/PageSzenen2.h"
#include "browser/PageVerzeichnis2.h"
#include "browser/TableWidgetUi2.h"
#include "browser/ThumbnailListModel.h"
#include "browser/ThumbnailListviewItemDelegate.h"
#include "browser/UbersichtenWidget2.h"
#include "browser/ViewSelection.h"
#include "browser/ViewsWidgetUi2.h"
#include "browser/imagewheel/TSVK_CImageWheel.h"
#include "catalogue/Map.h"
#include "catalogue/MapEntry.h"
#include "catalogue/SGCatalog.h"
#include "catalogue/TopicEntry.h"
#include "catalogue/VZCatalog.h"
#include "catalogue/ZRMapManager.h"
#include "core/BrowserViewState.h"
#include "core/ProduktFileStructure.h"
#include "lessons/LektionenManager.h"
#include "lessons/LektionenWidget.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/Toolbar.h"
#include "mainwindow/skin/SkinColors.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/OpenGLWidget.h"
#include "mapview/PreviewScene.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "products/KartenDLWidget3.h"
#include "products/ZRHomeWidget.h"
#include "products/ZRProduktManager2.h"
#include "search/ZRResultWidget.h"
#include "shell/Application.h"
#include "shell/ZRApplication.h"
#include "shell/ZRPlattform2.h"
#include "shell/ZRProdukt.h"
#include "shell/ZRSkinManager.h"
#include "terrain3d/Map3DManager2.h"
#include "ui_PageVerzeichnis2.h"
#include "ui_UbersichtenWidget2.h"
#include "ui_ViewsWidgetUi2.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QStackedWidget>
#include <QTreeWidget>

#include <cmath>

namespace {

using mapviewtest::answerNextBox;
using mapviewtest::app;

} // namespace

class tst_OverviewContents : public OverviewFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { openOverview(); }

    // A press on a map-title row turns the wheel to the row's map reference (map id with its
    // "#" suffix), while the thumbnail strip selects the plain map id.
    void mapTitleRowTurnsTheWheelToItsReference()
    {
        showTab(1);
        PageVerzeichnis2 *contents = overview->pageKartenVerzeichnis;
        contents->viewsWidget->selectView(0);
        QAbstractItemView *table = contents->table;
        KartenTitelWidget3 *list = contents->mapTitleWidget;
        QAbstractItemView *titles = list->listView();
        // The tests after this one start from the cover flow with the front map it had and no
        // chosen title row.
        const QString before = contents->currentFrontMapId();
        const auto restore = qScopeGuard([&] {
            titles->clearSelection();
            contents->viewsWidget->selectView(1);
            contents->coverFlowScene->setCurrentMap(before);
            coverFlowPixels(contents->viewsWidget);
            (void)QTest::qWaitFor([&] { return contents->currentFrontMapId() == before; }, 10000);
        });
        // Table rows are pressed until the map-title list holds a second map of the row's
        // group: the wheel turned to the row's map, so it has to turn again.
        QModelIndex target;
        // The flick charm hands a press on to the view once the button is released.
        QSignalSpy pressed(table, &QAbstractItemView::pressed);
        for (int r = 0; r < rows(table) && !target.isValid(); ++r) {
            const QModelIndex row = table->model()->index(r, 0);
            table->scrollTo(row);
            QTest::mouseClick(
                table->viewport(), Qt::LeftButton, {}, table->visualRect(row).center());
            QTRY_COMPARE(pressed.count(), r + 1);
            for (int t = 0; t < rows(titles) && !target.isValid(); ++t) {
                const QModelIndex i = titles->model()->index(t, 0);
                const QString ref = i.data(MyListModel::ROLE_MAPREF).toString();
                if (!ref.isEmpty() && ref != row.data(MyListModel::ROLE_MAPID).toString()
                    && ref != contents->currentFrontMapId())
                    target = i;
            }
        }
        QVERIFY(target.isValid());
        const QString id = target.data(MyListModel::ROLE_MAPID).toString();
        const QString ref = target.data(MyListModel::ROLE_MAPREF).toString();
        QVERIFY2(ref.startsWith(id + '#'), qPrintable(ref));
        titles->scrollTo(target);
        QTest::mouseClick(
            titles->viewport(), Qt::LeftButton, {}, titles->visualRect(target).center());
        QItemSelectionModel *thumbs = list->thumbsView()->selectionModel();
        QTRY_COMPARE(
            thumbs->selectedIndexes().value(0).data(ThumbnailListModel::ROLE_MAPID).toString(), id);
        QCOMPARE(thumbs->selectedIndexes().size(), 1);

        contents->viewsWidget->selectView(1);
        coverFlowPixels(contents->viewsWidget);
        QTRY_COMPARE(contents->currentFrontMapId(), ref);
    }

    // The front thumbnail is drawn where the front picture stands, not the background; the
    // screenshot shows the contents tab's cover flow with its caption and counter.
    void coverFlowDrawsFrontMap()
    {
        showTab(1);
        PageVerzeichnis2 *contents = overview->pageKartenVerzeichnis;
        contents->viewsWidget->selectView(1);
        const QString target = contents->coverFlowScene->ids().first();
        contents->coverFlowScene->setCurrentMap(target);
        QImage pixels = coverFlowPixels(contents->viewsWidget);
        QVERIFY(!pixels.isNull());
        QCOMPARE(contents->coverFlowScene->currentMapId(), target.section('#', 0, 0));
        const QRect front = contents->coverFlowScene->frontRect();
        QVERIFY(front.width() > 10);
        // The anchors count upwards from the view's lower edge; the picture stands just above
        // it. A thumbnail row varies in colour, the gradient and the control bar do not. The
        // thumbnail is loaded in the background: on a busy machine it comes a few frames later.
        const int y = pixels.height() - front.top() - 6;
        const QPoint centre((front.left() + front.right()) / 2, y);
        int differing = 0;
        (void)QTest::qWaitFor(
            [&] {
                pixels = coverFlowPixels(contents->viewsWidget);
                QSet<QRgb> colours;
                for (int dx = -20; dx <= 20; ++dx)
                    colours.insert(pixels.pixel(centre.x() + dx, y));
                differing = colours.size();
                return differing > 2;
            },
            30000);
        QVERIFY(pixels.save(testtools::buildPath("tests/overview-contents-wheel.png")));
        QVERIFY2(differing > 2,
            qPrintable(QString("no thumbnail at %1,%2 of %3x%4")
                           .arg(centre.x())
                           .arg(centre.y())
                           .arg(pixels.width())
                           .arg(pixels.height())));
        QVERIFY(contents->coverFlowScene->isTitleVisible());
        const QPixmap shot = overview->screen()->grabWindow(overview->winId());
        QVERIFY(shot.save(testtools::buildPath("tests/overview-contents-coverflow.png")));
    }

    // The cover flow's lessons and 3D buttons on the contents page, clicked as a user does
    // with the Germany map (lessons and relief) in front: the map opens, then its lessons
    // window or its 3D view.
    void coverFlowButtonsOnContents_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("lessons") << 2;
        QTest::newRow("3D") << 1;
    }

    void coverFlowButtonsOnContents()
    {
        QFETCH(int, button);
        const QString germany = QStringLiteral("900100_020_01_01");
        overview->showOverview();
        showTab(1);
        PageVerzeichnis2 *contents = overview->pageKartenVerzeichnis;
        contents->viewsWidget->selectView(1);
        QString wheelId;
        for (const QString &id : contents->coverFlowScene->ids()) {
            if (id.section('#', 0, 0) == germany)
                wheelId = id;
        }
        QVERIFY(!wheelId.isEmpty());
        contents->coverFlowScene->setCurrentMap(wheelId);
        coverFlowPixels(contents->viewsWidget);
        QCOMPARE(contents->coverFlowScene->currentMapId(), germany);
        ClickItem2 *item = contents->coverFlowScene->rowButtons().at(button);
        QTRY_VERIFY(item->isVisible());
        QGraphicsView *view = contents->viewsWidget->ui->coverFlowView;
        const QPoint at = view->mapFromScene(item->sceneBoundingRect().center());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);

        QTRY_VERIFY(control()->activeView()->map());
        QTRY_COMPARE(control()->activeView()->map()->mapId(), germany);
        if (button == 2) {
            LektionenWidget *lessons = produkt()->lektionenManager()->widget();
            QTRY_VERIFY(lessons->isVisible());
            // The task list locks the browser button; ending the lessons frees it.
            QVERIFY(!produkt()->skinManager()->topBarButtons()->button(1)->isEnabled());
            produkt()->lektionenManager()->closeLessons();
            QTRY_VERIFY(!lessons->isVisible());
            QVERIFY(produkt()->skinManager()->topBarButtons()->button(1)->isEnabled());
        } else {
            QTRY_VERIFY(control()->hasMap3DManager() && control()->map3DManager()->isOpen());
            control()->map3DManager()->slotClickedItem(1);
            QTRY_VERIFY(!control()->map3DManager()->isOpen());
        }
    }

    // The contents page's map-title table, driven as a user does: a subtopic chosen in the
    // table lists its maps, every thumbnail arrives, a pressed title selects its map's
    // thumbnail, and the favourite button of a favourite asks before removing it.
    void mapTitleTableFollowsClicks()
    {
        overview->showOverview();
        showTab(1);
        PageVerzeichnis2 *contents = overview->pageKartenVerzeichnis;
        contents->viewsWidget->selectView(0);
        KartenTitelWidget3 *list = contents->mapTitleWidget;
        QListView *titles = list->listView();
        QListView *thumbs = list->thumbsView();
        // A subtopic with two maps or more, chosen with the mouse in the table.
        QAbstractItemView *table = contents->table;
        for (int row = 0; row < rows(table) && rows(titles) < 2; ++row) {
            const QModelIndex index = table->model()->index(row, 0);
            if (index.data(MyListModel::ROLE_MAPID).toString().isEmpty())
                continue;
            table->scrollTo(index);
            QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                table->visualRect(index).center());
            // The list's flick handling hands the click on once the event loop runs.
            QTRY_COMPARE(table->selectionModel()->selectedIndexes().value(0).row(), row);
        }
        QVERIFY2(rows(titles) >= 2, "no subtopic with two maps");
        QCOMPARE(rows(thumbs), rows(titles));
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (int row = 0; row < rows(thumbs); ++row)
                    if (thumbs->model()
                            ->index(row, 0)
                            .data(ThumbnailListModel::ROLE_PIXMAP)
                            .value<QPixmap>()
                            .isNull())
                        return false;
                return true;
            }(),
            20000);

        auto mapOf = [](const QModelIndex &index) {
            return index.data(MyListModel::ROLE_MAPID).toString();
        };
        auto selectedThumb = [&] {
            const QModelIndexList selected = thumbs->selectionModel()->selectedIndexes();
            return selected.size() == 1 ? mapOf(selected.first()) : QString();
        };
        const QModelIndex first = titles->model()->index(0, 0);
        const QModelIndex second = titles->model()->index(1, 0);
        const QPoint at0 = titles->visualRect(first).center();
        const QPoint at1 = titles->visualRect(second).center();
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, Qt::NoModifier, at1);
        QTRY_COMPARE(selectedThumb(), mapOf(second));
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, Qt::NoModifier, at0);
        QTRY_COMPARE(selectedThumb(), mapOf(first));

        // The favourite button of the first map's thumbnail: No keeps it, Yes removes it.
        const QString mapId = mapOf(first);
        const bool wasFavourite = maps()->isFavorite(mapId);
        if (!wasFavourite)
            maps()->addFavorite(mapId);
        const QModelIndex cell = thumbs->model()->index(0, 0);
        thumbs->scrollTo(cell);
        const QRect star = ThumbnailListviewItemDelegate::buttonRect(
            thumbs->visualRect(cell), cell, ThumbnailListModel::ROLE_FAVORITE);
        QVERIFY(!star.isNull());
        auto declined = answerNextBox(QMessageBox::No);
        QTest::mouseClick(thumbs->viewport(), Qt::LeftButton, Qt::NoModifier, star.center());
        QTRY_VERIFY(declined->answered);
        QCOMPARE(declined->text,
            QStringLiteral("Möchten Sie diese Karte aus Ihren Favoriten entfernen?"));
        QVERIFY(maps()->isFavorite(mapId));
        auto accepted = answerNextBox(QMessageBox::Yes);
        QTest::mouseClick(thumbs->viewport(), Qt::LeftButton, Qt::NoModifier, star.center());
        QTRY_VERIFY(accepted->answered);
        QVERIFY(!maps()->isFavorite(mapId));
        if (wasFavourite)
            maps()->addFavorite(mapId);
    }

    // Clicks on the contents page's cover flow, as a user makes them: a click on a side picture
    // brings it to the front at once, a click on the front picture opens that map, and the
    // favourite button asks before it removes a favourite.
    void coverFlowClicksTurnOpenAndAsk()
    {
        overview->showOverview();
        showTab(1);
        PageVerzeichnis2 *contents = overview->pageKartenVerzeichnis;
        contents->viewsWidget->selectView(1);
        CfScene *scene = contents->coverFlowScene;
        QVERIFY(scene->ids().size() >= 5);
        scene->setCurrentMap(scene->ids().at(2));
        coverFlowPixels(contents->viewsWidget);
        QCOMPARE(scene->currentIndex(), 2);
        QGraphicsView *view = contents->viewsWidget->ui->coverFlowView;
        QCOMPARE(int(view->devicePixelRatioF()), 1);

        // A point of a side picture's click area that no other picture's area, no button and
        // no arrow of the control bar holds.
        const TSVK_CImageWheel *wheel = scene->wheel();
        const int bottom = int(0.85 * scene->sceneRect().height());
        auto areaOf = [&](int k) {
            const TSVK_CImageWheel::SLabelAnchor &a = wheel->LabelAnchor(k);
            return QRect(QPoint(a.leftX, a.leftY), QPoint(a.rightX, bottom));
        };
        // The arrows are drawn upwards from the view's lower edge.
        auto onArrow = [&](const QPoint &p) {
            const int up = wheel->viewportHeight - p.y();
            for (const TSVK_CFloatRect &r : {wheel->LeftArrowRect(), wheel->RightArrowRect()})
                if (p.x() >= r.x0 && p.x() <= r.x1 && up >= r.y0 && up <= r.y1)
                    return true;
            return false;
        };
        int side = -1;
        QPoint at;
        for (int k = 0; k < TSVK_CImageWheel::kLabelCount && side < 0; ++k) {
            const int position = wheel->LabelAnchor(k).listPosition;
            if (position == 2 || position < 0 || position >= scene->ids().size())
                continue;
            const QRect area = areaOf(k);
            for (int x = area.left(); x <= area.right() && side < 0; ++x) {
                const QPoint p(x, (area.top() + area.bottom()) / 2);
                bool alone = !scene->itemAt(p, QTransform()) && !onArrow(p);
                for (int j = 0; j < TSVK_CImageWheel::kLabelCount && alone; ++j)
                    alone = j == k || !areaOf(j).contains(p);
                if (alone) {
                    side = position;
                    at = p;
                }
            }
        }
        QVERIFY2(side >= 0, "no side picture to click");
        // The side picture's map is a favourite before it comes to the front.
        const QString mapId = scene->ids().at(side).section('#', 0, 0);
        const bool wasFavourite = maps()->isFavorite(mapId);
        if (!wasFavourite)
            maps()->addFavorite(mapId);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(at));
        QVERIFY(QTest::qWaitFor(
            [&] {
                view->viewport()->update();
                return scene->currentIndex() == side;
            },
            30000));
        coverFlowPixels(contents->viewsWidget);
        QCOMPARE(scene->currentIndex(), side);

        // The front picture opens its map.
        QCOMPARE(scene->currentMapId(), mapId);
        QVERIFY(!maps()->isMapMissing(mapId));
        const QRect front = scene->frontRect();
        QVERIFY(front.width() > 10);
        const QPoint centre = front.center();
        QVERIFY(!scene->itemAt(centre, QTransform()) && !onArrow(centre));
        QSignalSpy opened(scene, &CfScene::signalChangeMapView);
        QTest::mouseClick(
            view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(centre));
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.first().first().toString(), mapId);
        QTRY_VERIFY_WITH_TIMEOUT(
            control()->activeView()->map() && control()->activeView()->map()->mapId() == mapId,
            20000);
        QVERIFY(mapviewtest::settleView(control()->activeView()));

        // The favourite button of a favourite asks; no keeps it, yes removes it.
        overview->showOverview();
        showTab(1);
        coverFlowPixels(contents->viewsWidget);
        QCOMPARE(scene->currentMapId(), mapId);
        ClickItem3 *star = scene->favoriteButton();
        QTRY_VERIFY(star->isVisible() && star->checked);
        QSignalSpy changed(scene, &CfScene::signalFavoriten);
        const QPoint starAt = view->mapFromScene(star->sceneBoundingRect().center());
        auto declined = answerNextBox(QMessageBox::No);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, starAt);
        QTRY_VERIFY(declined->answered);
        QCOMPARE(declined->text,
            QStringLiteral("Möchten Sie diese Karte aus Ihren Favoriten entfernen?"));
        QVERIFY(maps()->isFavorite(mapId));
        QVERIFY(star->checked);
        QCOMPARE(changed.count(), 0);
        auto accepted = answerNextBox(QMessageBox::Yes);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, starAt);
        QTRY_VERIFY(accepted->answered);
        QVERIFY(!maps()->isFavorite(mapId));
        QVERIFY(!star->checked);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toString(), mapId);
        QCOMPARE(changed.first().at(1).toBool(), true);
        if (wasFavourite)
            maps()->addFavorite(mapId);
    }

    // A favourite added in the list view shows on the cover flow's star for the same map in
    // front, and the star then asks before removing it.
    void coverFlowStarFollowsAFavouriteAddedInTheList()
    {
        overview->showOverview();
        showTab(1);
        PageVerzeichnis2 *contents = overview->pageKartenVerzeichnis;
        contents->viewsWidget->selectView(1);
        CfScene *scene = contents->coverFlowScene;
        const QString mapId = QStringLiteral("900100_030_01_02");
        QString wheelId;
        for (const QString &id : scene->ids())
            if (id.section('#', 0, 0) == mapId)
                wheelId = id;
        QVERIFY(!wheelId.isEmpty());
        const bool was = maps()->isFavorite(mapId);
        if (was)
            maps()->removeFavorite(mapId);
        ClickItem3 *star = scene->favoriteButton();
        scene->setCurrentMap(wheelId);
        coverFlowPixels(contents->viewsWidget);
        QCOMPARE(scene->currentMapId(), mapId);
        QTRY_VERIFY(star->isVisible() && !star->checked);
        // The list's star adds the map; back to the cover flow on the same map.
        contents->viewsWidget->selectView(0);
        maps()->addFavorite(mapId);
        contents->viewsWidget->selectView(1);
        coverFlowPixels(contents->viewsWidget);
        QCOMPARE(scene->currentMapId(), mapId);
        QTRY_VERIFY(star->checked);
        QGraphicsView *view = contents->viewsWidget->ui->coverFlowView;
        auto declined = answerNextBox(QMessageBox::No);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
            view->mapFromScene(star->sceneBoundingRect().center()));
        QTRY_VERIFY(declined->answered);
        QVERIFY(maps()->isFavorite(mapId));
        if (!was)
            maps()->removeFavorite(mapId);
    }
};

int main(int argc, char **argv)
{
    // The wheel draws with the fixed pipeline, as in the program.
    mapviewtest::useProgramOpenGL();
    return mapviewtest::runInProgram<tst_OverviewContents>(argc, argv);
}

#include "tst_overviewcontents.moc"
