// The double pages' tab of the overview window inside the program on a copy of the sample
// edition: its cover flow's caption and arrows, the preview's placeholder and arrows, a page
// number from the search field and the framed maps of a page under the real pointer. A
// screenshot of the double-page tab is left in build/tests.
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

class tst_OverviewPages : public OverviewFixture
{
    Q_OBJECT

private:
    // The double pages' tab with its cover flow shown.
    PageDoppelseiten2 *showDoublePageCoverFlow()
    {
        overview->showOverview();
        showTab(2);
        PageDoppelseiten2 *pages = overview->pageDoppelseiten;
        pages->viewsWidget->selectView(1);
        return pages;
    }

    MainGraphicsView *previewView() const
    {
        return overview->pageDoppelseiten->findChild<MainGraphicsView *>(
            QStringLiteral("previewView"));
    }

    // Page 30, the last double page, as a pupil reaches it: by its number in the search field,
    // fitted into the preview with every tile in.
    void showPageThirty()
    {
        ZRSkinManager *window = produkt()->skinManager();
        PreviewScene *preview = overview->pageDoppelseiten->viewsWidget->previewScene();
        MainGraphicsView *view = previewView();
        QVERIFY(view);
        QWidget *viewport = view->viewport();
        overview->slotClose();
        QLineEdit *field = window->searchLineEdit();
        field->clear();
        QTest::keyClicks(field, QStringLiteral("30"));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(overview->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(overview));
        QTRY_COMPARE_WITH_TIMEOUT(preview->currentPage(), QStringLiteral("900100_030_031"), 30000);
        QTRY_VERIFY(view->isVisible());
        QVERIFY(QTest::qWaitFor(
            [&] {
                viewport->update();
                QTest::qWait(10);
                return preview->isLoaded() && !preview->newViewPending()
                    && !preview->hasPendingTiles()
                    && !preview->isSceneTimerActive(ViewScene2::UpdateTimer);
            },
            30000));
    }

private slots:
    void initTestCase() { openOverview(); }

    // The double-page tab with its page thumbnails, titles and the table's highlight strip;
    // the packed page unpacks before its preview shows.
    void doublePageTab()
    {
        showTab(2);
        PageDoppelseiten2 *pages = overview->pageDoppelseiten;
        pages->viewsWidget->selectView(1);
        pages->coverFlowScene->setCurrentMap(pages->coverFlowScene->ids().first());
        coverFlowPixels(pages->viewsWidget);
        QVERIFY(pages->coverFlowScene->isTitleVisible());
        QCOMPARE(pages->coverFlowScene->titleLabel()->text(),
            maps()->doublePageTitle(pages->coverFlowScene->ids().first()));
        const QPixmap shot = overview->screen()->grabWindow(overview->winId());
        QVERIFY(shot.save(testtools::buildPath("tests/overview-doublepages.png")));

        const QString packed = maps()->doublePageIds().last();
        QString found;
        QString path;
        QVERIFY(pages->findPageFile(packed, PageDoppelseiten2::PackageFile, found, path));
        pages->changeMapViewPrivate(packed);
        QCOMPARE(pages->pendingPageId, packed);
        QTRY_VERIFY_WITH_TIMEOUT(pages->currentPageId == packed, 30000);
        QVERIFY(QFile::exists(maps()->pagePath(packed, PagePyramidIndexPath)));
        QCOMPARE(pages->viewsWidget->checkedView(), 2);
        QVERIFY(pages->ui->wTable->isHidden());
    }

    // The caption over the ring names the double page in front, as the table row does: when
    // the page is shown, and after the user has looked at a page in the preview through its
    // view button and gone back to the cover flow. The hidden preview shares the caption
    // label and settles its own view size meanwhile.
    void coverFlowCaptionNamesTheFrontPage()
    {
        PageDoppelseiten2 *pages = showDoublePageCoverFlow();
        PreviewScene *preview = pages->viewsWidget->previewScene();
        QLabel *caption = pages->viewsWidget->ui->label;
        auto settled = [&] {
            coverFlowPixels(pages->viewsWidget);
            QTRY_VERIFY(!preview->isSceneTimerActive(ViewScene2::SceneRectTimer));
            QTRY_VERIFY(pages->table->selectionModel()->hasSelection());
        };
        auto rowTitle = [&] {
            return pages->table->selectionModel()->selectedIndexes().value(0).data(
                MyListModel::ROLE_TITLE);
        };
        settled();
        const QString title = rowTitle().toString();
        QVERIFY(!title.isEmpty());
        QVERIFY(pages->coverFlowScene->isTitleVisible());
        QCOMPARE(caption->text(), title);

        QButtonGroup *buttons = pages->viewsWidget->ui->viewSelection->buttonGroup;
        buttons->button(2)->click();
        QTRY_VERIFY_WITH_TIMEOUT(previewView()->isVisible(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(pages->currentPageId == pages->selectedTableMapId(), 30000);
        QTRY_VERIFY(!preview->isSceneTimerActive(ViewScene2::SceneRectTimer));
        buttons->button(1)->click();
        settled();
        QVERIFY(pages->coverFlowScene->isTitleVisible());
        QCOMPARE(caption->text(), title);
    }

    // The user opens the double page at one end of the list from the cover flow, goes back to
    // the cover flow and clicks the arrow that points past the list, a few times: the ring
    // springs back and rests on the end page, never on the free places past the list.
    void coverFlowArrowStopsAtTheEnds_data()
    {
        QTest::addColumn<bool>("rightArrow");
        QTest::newRow("last page, right arrow") << true;
        QTest::newRow("first page, left arrow") << false;
    }

    void coverFlowArrowStopsAtTheEnds()
    {
        QFETCH(bool, rightArrow);
        PageDoppelseiten2 *pages = showDoublePageCoverFlow();
        CfScene *scene = pages->coverFlowScene;
        const QStringList ids = scene->ids();
        QVERIFY(ids.size() >= 3);
        const int end = rightArrow ? ids.size() - 1 : 0;
        scene->setCurrentMap(ids.at(end));
        coverFlowPixels(pages->viewsWidget);
        QCOMPARE(scene->currentIndex(), end);
        const QString endId = scene->currentMapId();
        QVERIFY(!endId.isEmpty());
        QGraphicsView *view = pages->viewsWidget->ui->coverFlowView;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
            view->mapFromScene(scene->frontRect().center()));
        QTRY_VERIFY_WITH_TIMEOUT(pages->viewsWidget->checkedView() == 2, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(pages->currentPageId, endId, 30000);
        pages->viewsWidget->ui->viewSelection->buttonGroup->button(1)->click();
        coverFlowPixels(pages->viewsWidget);
        QCOMPARE(scene->currentIndex(), end);
        const TSVK_CImageWheel *wheel = scene->wheel();
        const QPointF arrow = arrowInScene(*wheel, rightArrow);
        QVERIFY(!scene->itemAt(arrow, QTransform()));
        const QPoint at = view->mapFromScene(arrow);
        for (int click = 1; click <= 3; ++click) {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            coverFlowPixels(pages->viewsWidget);
            QVERIFY2(wheel->GetFrontListIndex() == end && scene->currentIndex() == end,
                qPrintable(QStringLiteral("after click %1 the front is entry %2, not %3")
                               .arg(click)
                               .arg(wheel->GetFrontListIndex())
                               .arg(end)));
            QCOMPARE(scene->currentMapId(), endId);
            QVERIFY(scene->isTitleVisible());
        }
    }

    // The user picks the last double page in the table, which puts it in front without turning
    // the ring, and clicks the cover flow's left arrow until the first page: every click
    // brings the page before to the front. Each round leaves the ring turned on by its steps,
    // so the rounds start the steps from every angle of the ring.
    void coverFlowLeftArrowStepsBackAfterATableRow()
    {
        PageDoppelseiten2 *pages = showDoublePageCoverFlow();
        CfScene *scene = pages->coverFlowScene;
        coverFlowPixels(pages->viewsWidget);
        const TSVK_CImageWheel *wheel = scene->wheel();
        QAbstractItemView *table = pages->table;
        QVERIFY(table->isVisible());
        // The tests after this one find the page in front and the table row chosen that it had.
        const QString before = scene->ids().value(scene->currentIndex());
        const QModelIndexList chosen = table->selectionModel()->selectedIndexes();
        const auto restore = qScopeGuard([&] {
            table->selectionModel()->clearSelection();
            for (const QModelIndex &index : chosen)
                table->selectionModel()->select(index, QItemSelectionModel::Select);
            scene->setCurrentMap(before);
            coverFlowPixels(pages->viewsWidget);
        });
        const QModelIndex row = table->model()->index(rows(table) - 1, 0);
        const QString rowId = row.data(MyListModel::ROLE_MAPID).toString();
        const int last = scene->ids().indexOf(rowId);
        QVERIFY2(last >= 2, qPrintable(rowId + " in " + scene->ids().join(' ')));
        QGraphicsView *view = pages->viewsWidget->ui->coverFlowView;
        QSignalSpy pressed(table, &QAbstractItemView::pressed);
        const int rounds = (TSVK_CImageWheel::kPlaceCount + last - 1) / last;
        for (int round = 1; round <= rounds; ++round) {
            table->scrollTo(row);
            QTest::mouseClick(
                table->viewport(), Qt::LeftButton, {}, table->visualRect(row).center());
            QTRY_COMPARE(pressed.count(), round);
            coverFlowPixels(pages->viewsWidget);
            QCOMPARE(scene->currentIndex(), last);

            const QPointF arrow = arrowInScene(*wheel, false);
            QVERIFY(!scene->itemAt(arrow, QTransform()));
            const QPoint at = view->mapFromScene(arrow);
            for (int expected = last - 1; expected >= 0; --expected) {
                const float from = wheel->theta;
                QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                coverFlowPixels(pages->viewsWidget);
                QVERIFY2(scene->currentIndex() == expected,
                    qPrintable(QStringLiteral("round %1: the click on entry %2 with the ring at "
                                              "%3 degrees leaves entry %4 in front")
                                   .arg(round)
                                   .arg(expected + 1)
                                   .arg(double(from))
                                   .arg(scene->currentIndex())));
                QCOMPARE(scene->currentMapId(), scene->ids().at(expected));
            }
        }
    }

    // Holding a cover-flow arrow down turns the ring while the button is held, one picture
    // after the other.
    void coverFlowHeldArrowTurnsTheRing_data()
    {
        QTest::addColumn<bool>("rightArrow");
        QTest::newRow("left arrow from the last page") << false;
        QTest::newRow("right arrow from the first page") << true;
    }

    void coverFlowHeldArrowTurnsTheRing()
    {
        QFETCH(bool, rightArrow);
        PageDoppelseiten2 *pages = showDoublePageCoverFlow();
        CfScene *scene = pages->coverFlowScene;
        coverFlowPixels(pages->viewsWidget);
        const QStringList ids = scene->ids();
        QVERIFY(ids.size() >= 3);
        // The tests after this one find the page in front that it had.
        const QString before = ids.value(scene->currentIndex());
        const auto restore = qScopeGuard([&] {
            scene->setCurrentMap(before);
            coverFlowPixels(pages->viewsWidget);
        });
        const int start = rightArrow ? 0 : ids.size() - 1;
        scene->setCurrentMap(ids.at(start));
        coverFlowPixels(pages->viewsWidget);
        QCOMPARE(scene->currentIndex(), start);
        TSVK_CImageWheel *wheel = scene->wheel();
        QVERIFY(!wheel->isAnimating());

        QGraphicsView *view = pages->viewsWidget->ui->coverFlowView;
        const QPointF arrow = arrowInScene(*wheel, rightArrow);
        const QPoint at = view->mapFromScene(arrow);
        QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        auto release = qScopeGuard(
            [&] { QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at); });
        const int second = start + (rightArrow ? 2 : -2);
        QTRY_VERIFY2_WITH_TIMEOUT(scene->currentIndex() == second,
            qPrintable(QStringLiteral("entry %1 in front while the arrow is held, not %2")
                           .arg(scene->currentIndex())
                           .arg(second)),
            30000);
        QVERIFY(wheel->holdLeft != rightArrow && wheel->holdRight == rightArrow);
        release.dismiss();
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        coverFlowPixels(pages->viewsWidget);
        QVERIFY(!wheel->holdLeft && !wheel->holdRight);
        const int rest = scene->currentIndex();
        QVERIFY2(rightArrow ? rest >= second : rest <= second, qPrintable(QString::number(rest)));
        QVERIFY(rest >= 0 && rest < ids.size());
    }

    // A double page without picture shows the placeholder picture of the running edition, also
    // when the preview still shows the placeholder of the edition before.
    void previewWithoutPictureShowsTheEditionsPlaceholder()
    {
        showTab(2);
        PageDoppelseiten2 *pages = overview->pageDoppelseiten;
        PreviewScene *preview = pages->viewsWidget->previewScene();
        ZRProdukt *p = produkt();
        const QString own = p->produktId();
        const QString other = QStringLiteral("900200");
        auto restore = qScopeGuard([&] {
            p->setProduktId(own);
            pages->resetPreview();
        });
        // Pages the edition does not hold: neither a package nor a picture.
        const QString firstPage = own + "_901_902";
        const QString ownPlaceholder = p->path(ProduktFileStructure::PlaceholderPyramid);
        pages->resetPreview();
        pages->changeMapViewPrivate(firstPage);
        QCOMPARE(pages->currentPageId, firstPage);
        QCOMPARE(preview->files(), QStringList {ownPlaceholder});

        // The next edition starts: the main window resets the preview.
        p->setProduktId(other);
        const QString otherPlaceholder = p->path(ProduktFileStructure::PlaceholderPyramid);
        QVERIFY(otherPlaceholder != ownPlaceholder);
        pages->resetPreview();
        pages->changeMapViewPrivate(other + "_901_902");
        QCOMPARE(preview->files(), QStringList {otherPlaceholder});
        QCOMPARE(pages->viewsWidget->checkedView(), 2);
    }

    // A page number typed into the main window's search field turns the double-page tab to the
    // double page that holds it, whatever blanks or leading zeros come with the number.
    void pageNumberOpensDoublePage_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pages");
        QTest::newRow("left page") << "4"
                                   << "_004_005";
        QTest::newRow("leading zero") << "04"
                                      << "_004_005";
        QTest::newRow("right page, three digits") << "021"
                                                  << "_020_021";
        QTest::newRow("trailing blank") << "20 "
                                        << "_020_021";
        QTest::newRow("leading blank") << " 30"
                                       << "_030_031";
    }

    void pageNumberOpensDoublePage()
    {
        QFETCH(QString, typed);
        QFETCH(QString, pages);
        showTab(1);
        overview->pageDoppelseiten->showView(0);
        const QString id = produkt()->produktId() + pages;
        QVERIFY(maps()->doublePageIds().contains(id));
        ZRSkinManager *window = produkt()->skinManager();
        overview->slotClose();
        QVERIFY(!overview->isVisible());
        QLineEdit *field = window->searchLineEdit();
        field->clear();
        // Typed where a click into the field puts the focus: the search field around its edit.
        auto *search = window->findChild<QWidget *>(QStringLiteral("searchLine"));
        QVERIFY(search);
        const auto missing = answerNextBox(QMessageBox::Ok, 5000);
        QTest::keyClicks(search, typed);
        QCOMPARE(field->text(), typed);
        QTest::keyClick(search, Qt::Key_Return);
        missing->stop = true;
        QVERIFY2(!missing->answered, qPrintable(missing->text));
        QCOMPARE(window->lastOpenedPage, id);
        QVERIFY(overview->isVisible());
        QCOMPARE(overview->tabButtons->checkedId(), 2);
        PageDoppelseiten2 *shown = overview->pageDoppelseiten;
        QVERIFY(shown->viewsWidget->checkedView() == 2 || shown->viewsWidget->checkedView() == 3);
        QTRY_COMPARE_WITH_TIMEOUT(shown->viewsWidget->previewScene()->currentPage(), id, 30000);
    }

    // Page 30 as a pupil reaches it, by its number in the search field, and its three framed
    // maps under the real pointer: resting on a frame outlines it on screen, a click opens its
    // map, and a map the catalogue cannot open says so instead.
    void doublePageFramesOpenTheirMaps()
    {
        PageDoppelseiten2 *pages = overview->pageDoppelseiten;
        PreviewScene *preview = pages->viewsWidget->previewScene();
        auto *view = pages->findChild<MainGraphicsView *>(QStringLiteral("previewView"));
        QVERIFY(view);
        QWidget *viewport = view->viewport();
        const auto showPage = [&] {
            showPageThirty();
            QVERIFY(!QTest::currentTestFailed());
        };
        // The frame's middle in the viewport, where the picture shows it now.
        const auto middleOf = [&](const PageFrame &f) {
            const FloatRect &r = f.rectangle;
            return view->mapFromScene(
                preview->mapToScene(QPointF(r.x + r.width / 2, r.y + r.height / 2)));
        };
        // The pointer moves in from a corner of the view, as a hand brings it.
        const auto pointAt = [&](const QPoint &at) {
            QTest::mouseMove(viewport, QPoint(2, 2));
            QTest::mouseMove(viewport, at);
        };
        // A late resize of a busy machine's window takes the outline away, as it should, while
        // the pointer rests: the hand moves again, as a pupil's does.
        const auto hover = [&](const PageFrame &f) {
            return QTest::qWaitFor(
                [&] {
                    pointAt(middleOf(f));
                    return QTest::qWaitFor([&] { return preview->hotMapId() == f.mapId; }, 2000);
                },
                30000);
        };

        showPage();
        const QMap<QString, PageFrame> frames = preview->hotAreas();
        QCOMPARE(frames.keys(),
            QStringList({"900100_030_01_01", "900100_030_01_02", "900100_030_01_03"}));
        for (const PageFrame &f : frames) {
            QVERIFY2(hover(f), qPrintable(f.mapId));
            QVERIFY(preview->hotItem()->isVisible());
            QCOMPARE(preview->hotItem()->pen().color(),
                f.installed ? QColor(Qt::red) : QColor(Qt::black));
        }

        // The outline of an installed map stands red on the screen along the frame's top edge.
        const PageFrame first = frames.first();
        QVERIFY(first.installed);
        QVERIFY2(hover(first), qPrintable(first.mapId));
        const QImage shot = mapviewtest::drawnPixels(*view);
        QVERIFY(!shot.isNull());
        const QPoint edge = view->mapFromScene(preview->mapToScene(
            QPointF(first.rectangle.x + first.rectangle.width / 2, first.rectangle.y)));
        int red = 0;
        for (int dy = -3; dy <= 3; ++dy) {
            const QColor c = shot.pixelColor(edge + QPoint(0, dy));
            if (c.red() > 180 && c.green() < 80 && c.blue() < 80)
                ++red;
        }
        QVERIFY2(red > 0,
            qPrintable(QStringLiteral("no red outline at %1,%2").arg(edge.x()).arg(edge.y())));

        // A click opens the map under the pointer and closes the browser.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, middleOf(first));
        QTRY_VERIFY_WITH_TIMEOUT(control()->activeView()->map()
                && control()->activeView()->map()->mapId() == first.mapId,
            30000);
        QTRY_VERIFY(!overview->isVisible());

        // A map the catalogue holds no record for to open: the click names it and opens
        // nothing.
        const PageFrame last = frames.last();
        MapEntry *entry = maps()->mapEntry(last.mapId);
        QVERIFY(entry);
        entry->setFlag(MapEntry::FlagCatalogue, false);
        auto restore = qScopeGuard([&] { entry->setFlag(MapEntry::FlagCatalogue, true); });
        showPage();
        QVERIFY2(hover(last), qPrintable(last.mapId));
        const auto seen = answerNextBox(QMessageBox::Ok);
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, middleOf(last));
        QTRY_VERIFY_WITH_TIMEOUT(seen->answered, 30000);
        QCOMPARE(seen->title, QStringLiteral("Information"));
        QCOMPARE(seen->text,
            QStringLiteral("Für die Karte \"%1\" steht leider kein Download zur Verfügung.")
                .arg(maps()->mapTitle(last.mapId)));
        QVERIFY(!maps()->mapTitle(last.mapId).isEmpty());
        QCOMPARE(control()->activeView()->map()->mapId(), first.mapId);
        overview->slotClose();
    }

    // The preview's own arrows, clicked by the real pointer that then rests on the arrow:
    // nothing else makes the view repaint, yet every page they turn to comes onto the screen,
    // not the bare background and not the page before. The sample's double pages are few:
    // from page 30, the last one, the steps wrap to the first page and back, then go on to
    // the page before 30.
    void previewArrowsShowTheirPages()
    {
        showPageThirty();
        QVERIFY(!QTest::currentTestFailed());
        PreviewScene *preview = overview->pageDoppelseiten->viewsWidget->previewScene();
        MainGraphicsView *view = previewView();
        QWidget *viewport = view->viewport();
        const QStringList ids = maps()->doublePageIds();
        QVERIFY(ids.size() >= 3);
        QCOMPARE(ids.last(), preview->currentPage());
        const struct
        {
            ClickItem2 *arrow;
            QString page;
        } steps[] = {{preview->nextArrow(), ids.first()}, {preview->previousArrow(), ids.last()},
            {preview->previousArrow(), ids.at(ids.size() - 2)}};
        // The share of the page's place in the view (every 8th pixel) where `shot` differs
        // from `other`, or from the bare background beside the page.
        const auto differing = [](const QImage &shot, const QImage &other, const QRect &page) {
            const QPoint beside(2, 2);
            const QColor background = shot.pixelColor(beside);
            int differ = 0;
            int all = 0;
            for (int y = page.top(); y <= page.bottom(); y += 8)
                for (int x = page.left(); x <= page.right(); x += 8) {
                    const QColor c = shot.pixelColor(x, y);
                    const QColor o = other.isNull() ? background : other.pixelColor(x, y);
                    ++all;
                    if (qAbs(c.red() - o.red()) + qAbs(c.green() - o.green())
                            + qAbs(c.blue() - o.blue())
                        > 30)
                        ++differ;
                }
            return all ? double(differ) / all : 0.0;
        };
        for (const auto &step : steps) {
            const QPoint at = view->mapFromScene(step.arrow->sceneBoundingRect().center());
            QVERIFY(viewport->rect().contains(at));
            QTest::mouseMove(viewport, at);
            const QImage before = mapviewtest::lastDrawnPixels(*view);
            QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
            QTRY_COMPARE_WITH_TIMEOUT(preview->currentPage(), step.page, 30000);
            // The page's place in the view, the background beside it.
            const QSize size = preview->imageSize();
            const QRect page = QRect(view->mapFromScene(preview->mapToScene(QPointF(0, 0))),
                view->mapFromScene(preview->mapToScene(QPointF(size.width(), size.height()))))
                                   .intersected(viewport->rect().adjusted(0, 0, -1, -1));
            QVERIFY(page.width() > 100 && page.height() > 100);
            QVERIFY(!page.contains(QPoint(2, 2)));
            double picture = 0;
            double changed = 0;
            const bool shown = QTest::qWaitFor(
                [&] {
                    const QImage shot = mapviewtest::lastDrawnPixels(*view);
                    picture = differing(shot, QImage(), page);
                    changed = differing(shot, before, page);
                    return picture > 0.5 && changed > 0.2;
                },
                30000);
            QVERIFY2(shown,
                qPrintable(QStringLiteral("page %1 not on screen: %2% of its place differs from "
                                          "the background, %3% from the page before")
                               .arg(step.page)
                               .arg(qRound(picture * 100))
                               .arg(qRound(changed * 100))));
        }
        overview->slotClose();
    }
};

int main(int argc, char **argv)
{
    // The wheel draws with the fixed pipeline, as in the program.
    mapviewtest::useProgramOpenGL();
    return mapviewtest::runInProgram<tst_OverviewPages>(argc, argv);
}

#include "tst_overviewpages.moc"
