// The overview window inside the program on a copy of the sample edition: every tab shows
// its rows, the views of a list page keep the map in front, a click opens the map, the view
// state survives a reload of the catalogues, and the cover flow draws the front thumbnail.
// Screenshots of the contents tab's cover flow and of the double-page tab are left in
// build/tests.
#include "../../ScreenTools.h"
#include "../../TestTools.h"
#include "../mapview/MapViewTestTools.h"
#include "../mapview/ProgramTestMain.h"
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
#include <QtTest>

#include <cmath>

namespace {

using mapviewtest::answerNextBox;
using mapviewtest::app;

int rows(QAbstractItemView *view)
{
    return view && view->model() ? view->model()->rowCount() : -1;
}

// Repaints the cover flow until its front settles and reads back what the GL viewport drew.
QImage coverFlowPixels(ViewsWidgetUi2 *views)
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

} // namespace

class tst_Overview : public mapviewtest::ProgramFixture
{
    Q_OBJECT

private:
    ZRUbersichtenWidget2 *overview = nullptr;
    ZRMapManager *maps() const { return produkt()->mapManager(); }

    void showTab(int id)
    {
        overview->tabButtons->button(id)->click();
        QTest::qWait(50);
    }

    // The double pages' tab with its cover flow shown.
    PageDoppelseiten2 *showDoublePageCoverFlow()
    {
        overview->showOverview();
        showTab(2);
        PageDoppelseiten2 *pages = overview->pageDoppelseiten;
        pages->viewsWidget->selectView(1);
        return pages;
    }

    // The middle of a cover flow arrow in scene coordinates: the arrows are drawn upwards
    // from the view's lower edge.
    static QPointF arrowInScene(const TSVK_CImageWheel &wheel, bool right)
    {
        const TSVK_CFloatRect r = right ? wheel.RightArrowRect() : wheel.LeftArrowRect();
        return QPointF((r.x0 + r.x1) / 2, wheel.viewportHeight - (r.y0 + r.y1) / 2);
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
    void initTestCase()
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

    void everyTabShowsItsRows()
    {
        QCOMPARE(overview->tabButtons->checkedId(), 1);
        QCOMPARE(overview->ui->stackedWidget->currentWidget(), overview->pageKartenVerzeichnis);

        PageVerzeichnis2 *contents = overview->pageKartenVerzeichnis;
        QVERIFY(rows(contents->topTable) > 0);
        QVERIFY(rows(contents->table) > 0);
        QVERIFY(!contents->coverFlowScene->ids().isEmpty());
        // Every wheel entry is a map id with its contents key.
        for (const QString &id : contents->coverFlowScene->ids())
            QVERIFY2(id.contains('#') && maps()->contains(id.section('#', 0, 0)), qPrintable(id));
        QCOMPARE(contents->table->selectionModel()->selectedIndexes().size(), 1);

        showTab(2);
        PageDoppelseiten2 *pages = overview->pageDoppelseiten;
        QCOMPARE(overview->ui->stackedWidget->currentWidget(), pages);
        QCOMPARE(rows(pages->table), maps()->doublePageIds().size());
        QVERIFY(rows(pages->table) >= 3);
        QCOMPARE(pages->coverFlowScene->ids(), maps()->doublePageIds());
        // The sample's page thumbnails stand in the wheel, not the placeholder.
        for (const QString &path : pages->coverFlowScene->paths())
            QVERIFY2(path.contains("ThumbnailsSeiten"), qPrintable(path));

        if (produkt()->sgCatalogue()->loaded) {
            showTab(3);
            QVERIFY(rows(overview->pageSachgruppen->topTable) > 0);
            QVERIFY(rows(overview->pageSachgruppen->table) > 0);
        } else {
            QVERIFY(overview->ui->btnSachgruppen->isHidden());
        }

        showTab(4);
        QCOMPARE(overview->ui->stackedWidget->currentWidget(), overview->pageSzenen);
        QVERIFY(overview->pageSzenen->findChild<QTreeWidget *>("tree")->topLevelItemCount() > 0);

        const QString first = contents->coverFlowScene->ids().first().section('#', 0, 0);
        maps()->addFavorite(first);
        showTab(5);
        QCOMPARE(rows(overview->pageFavoriten->table), maps()->favorites().size());
        QVERIFY(overview->pageFavoriten->coverFlowScene->ids().contains(first));
        maps()->removeFavorite(first);

        maps()->addToHistory(first);
        showTab(6);
        QCOMPARE(rows(overview->pageVerlauf->table), maps()->history().size());
        QVERIFY(rows(overview->pageVerlauf->table) >= 1);

        showTab(0);
        QCOMPARE(overview->ui->stackedWidget->currentWidget(), overview->pageProdukte);
        QVERIFY(rows(overview->pageProdukte->listView()) >= 1);
        QCOMPARE(overview->pageProdukte->listView()->selectionModel()->selectedIndexes().size(), 1);
    }

    // The Atlases page is coloured like the other pages around its one-row strip of covers, not
    // left empty white.
    void atlasPageHasNoEmptyWhite()
    {
        showTab(0);
        PageProdukte *page = overview->pageProdukte;
        QTRY_VERIFY(page->isVisible());
        // Grabbed with the window around it, whose background shows where the page paints none.
        const QImage shot
            = overview->grab(QRect(page->mapTo(overview, QPoint(0, 0)), page->size())).toImage();
        qint64 white = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                white += c.red() > 245 && c.green() > 245 && c.blue() > 245;
            }
        const double share = double(white) / (qint64(shot.width()) * shot.height());
        QVERIFY2(share < 0.05,
            qPrintable(QStringLiteral("%1 % of the %2x%3 page is white")
                           .arg(100 * share, 0, 'f', 1)
                           .arg(shot.width())
                           .arg(shot.height())));
    }

    // Declining the question keeps the running edition selected and hands nothing over.
    void editionSwitchAsks()
    {
        showTab(0);
        PageProdukte *page = overview->pageProdukte;
        QSignalSpy apply(page, &PageProdukte::signalApply);
        const QModelIndex current = page->listView()->selectionModel()->selectedIndexes().first();
        // A press moves the selection before it asks; declining must put it back.
        page->listView()->selectionModel()->clearSelection();
        answerNextBox(QMessageBox::No);
        page->slotAktivProductClicked(current);
        QCOMPARE(apply.count(), 0);
        QCOMPARE(page->listView()->selectionModel()->selectedIndexes().value(0), current);
    }

    // The cover flow, the list and back: the map in front stays the same, and the list
    // shows the maps of the front map's subtopic.
    void switchingViewsKeepsFrontMap()
    {
        showTab(1);
        PageVerzeichnis2 *contents = overview->pageKartenVerzeichnis;
        contents->viewsWidget->selectView(1);
        const QStringList ids = contents->coverFlowScene->ids();
        const QString target = ids.value(ids.size() > 1 ? 1 : 0);
        contents->coverFlowScene->setCurrentMap(target);
        coverFlowPixels(contents->viewsWidget);
        QTRY_COMPARE(contents->currentFrontMapId(), target);
        const QString title = contents->coverFlowScene->titleLabel()->text();
        QCOMPARE(title, maps()->mapTitle(target.section('#', 0, 0)));
        // The caption stands out from its topic colour.
        QLabel *caption = contents->coverFlowScene->titleLabel();
        caption->ensurePolished();
        const QColor ground = caption->grab().toImage().pixelColor(1, 1);
        const QColor ink = caption->palette().color(caption->foregroundRole());
        QVERIFY2(screentest::contrast(ink, ground) >= 4.5,
            qPrintable(ink.name() + QStringLiteral(" on ") + ground.name()));

        contents->viewsWidget->selectView(0);
        QCOMPARE(contents->viewsWidget->checkedView(), 0);
        KartenTitelWidget3 *list = contents->mapTitleWidget;
        QVERIFY(rows(list->listView()) > 0);
        QVERIFY(list->titleModel()
                    ->match(list->titleModel()->index(0, 0), MyListModel::ROLE_MAPID,
                        target.section('#', 0, 0))
                    .size()
            == 1);
        contents->viewsWidget->selectView(1);
        coverFlowPixels(contents->viewsWidget);
        QCOMPARE(contents->currentFrontMapId(), target);
        QCOMPARE(contents->coverFlowScene->currentMapId(), target.section('#', 0, 0));
    }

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

    // The view-mode buttons show their symbols on the browser's bar, the chosen one and the
    // others alike.
    void viewModeSymbolsStandOut()
    {
        showTab(1);
        PageVerzeichnis2 *contents = overview->pageKartenVerzeichnis;
        auto *modes = contents->viewsWidget->findChild<QWidget *>(QStringLiteral("viewSelection"));
        QVERIFY(modes);
        QTRY_VERIFY(modes->isVisible());
        int shown = 0;
        for (QAbstractButton *b : modes->findChildren<QAbstractButton *>())
            shown += b->isVisible();
        QVERIFY(shown >= 2);
        const QStringList faint = screentest::faintIcons(modes);
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QLatin1Char('\n'))));
    }

    // The thumbnail of a map in the list opens it in the active view.
    void clickOpensMap()
    {
        PageVerzeichnis2 *contents = overview->pageKartenVerzeichnis;
        contents->viewsWidget->selectView(0);
        KartenTitelWidget3 *list = contents->mapTitleWidget;
        QTRY_VERIFY(rows(list->thumbsView()) > 0);
        const QModelIndex cell = list->thumbnailModel()->index(0, 0);
        const QString mapId = cell.data(ThumbnailListModel::ROLE_MAPID).toString();
        QVERIFY(!maps()->isMapMissing(mapId));
        QSignalSpy opened(list, &KartenTitelWidget3::signalChangeMapView);
        list->slotButtonClicked(259, cell);
        QCOMPARE(opened.count(), 1);
        // The view may still show the map it had: wait for the chosen one.
        QTRY_VERIFY(
            control()->activeView()->map() && control()->activeView()->map()->mapId() == mapId);
        // The chosen map replaces the browser.
        QVERIFY(!overview->isVisible());
        overview->showOverview();
        // The title row of the opened map is selected.
        const QModelIndexList selected = list->listView()->selectionModel()->selectedIndexes();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().data(MyListModel::ROLE_MAPID).toString(), mapId);
        // Choosing the map already shown closes the browser as well, without a new load.
        QVERIFY(overview->isVisible());
        const MapExt *shown = control()->activeView()->map();
        list->slotButtonClicked(259, cell);
        QVERIFY(!overview->isVisible());
        QCOMPARE(control()->activeView()->map(), shown);
    }

    void viewStateSurvivesReload_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("view");
        QTest::newRow("contents list") << 1 << 0;
        QTest::newRow("contents cover flow") << 1 << 1;
        QTest::newRow("double pages list") << 2 << 0;
    }

    void viewStateSurvivesReload()
    {
        QFETCH(int, tab);
        QFETCH(int, view);
        // The test before opened a map, which closed the browser.
        overview->showOverview();
        QVERIFY(QTest::qWaitForWindowExposed(overview));
        showTab(tab);
        ContentHelper2 *page = overview->listPage(tab);
        page->viewsWidget->selectView(view);
        QAbstractItemModel *model = page->table->model();
        // A row other than the first, so a restore that falls back to row 0 shows. In the
        // cover flow, a row whose subtopic holds several maps: the wheel is then turned on to
        // its second map, which only the remembered front cover can bring back.
        int chosen = rows(page->table) - 1;
        QString second;
        if (view == 1) {
            const QStringList wheel = page->coverFlowScene->ids();
            QStringList rowIds;
            for (int r = 0; r < model->rowCount(); ++r)
                rowIds.append(model->index(r, 0).data(Qt::UserRole + 1).toString());
            chosen = -1;
            for (int r = 1; chosen < 0 && r < rowIds.size(); ++r) {
                const int at = wheel.indexOf(rowIds.at(r));
                if (at >= 0 && at + 1 < wheel.size() && !rowIds.contains(wheel.at(at + 1))) {
                    chosen = r;
                    second = wheel.at(at + 1);
                }
            }
        }
        QVERIFY(chosen > 0);
        const QModelIndex row = model->index(chosen, 0);
        page->table->selectionModel()->clearSelection();
        page->table->selectionModel()->select(row, QItemSelectionModel::Select);
        page->tableItemClicked(row);
        if (view == 1) {
            coverFlowPixels(page->viewsWidget);
            CfScene *scene = page->coverFlowScene;
            QGraphicsView *flow = page->viewsWidget->ui->coverFlowView;
            QTest::mouseClick(flow->viewport(), Qt::LeftButton, Qt::NoModifier,
                flow->mapFromScene(arrowInScene(*scene->wheel(), true)));
            coverFlowPixels(page->viewsWidget);
            QTRY_COMPARE(page->currentMapId(), second);
            // The turn stays within the subtopic: the table keeps its row.
            QCOMPARE(page->selectedTableMapId(), row.data(Qt::UserRole + 1).toString());
        }
        const QString tableId = page->selectedTableMapId();
        const QString front = page->currentMapId();
        QVERIFY(!tableId.isEmpty());

        // The result window's search comes back too, run again (forced) in its scope.
        ZRResultWidget *results = produkt()->skinManager()->resultWidget();
        results->search(QStringLiteral("Muenchen"));

        // The reload saves the state, refills the pages and restores the state by itself.
        QSignalSpy started(produkt()->skinManager(), &ZRSkinManager::signalInitialized);
        QSignalSpy loaded(maps(), &ZRMapManager::signalMapManagerFinished);
        produkt()->reloadCatalogues();
        QVERIFY(loaded.count() == 1 || loaded.wait(30000));
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 30000);

        QTRY_COMPARE(overview->tabButtons->checkedId(), tab);
        QTRY_COMPARE(page->viewsWidget->checkedView(), view);
        QTRY_COMPARE(results->lastSearchText(), QStringLiteral("Muenchen"));
        QTRY_VERIFY(!results->isForceNextSearch());
        QTRY_COMPARE(page->selectedTableMapId(), tableId);
        if (view == 1) {
            coverFlowPixels(page->viewsWidget);
            QTRY_COMPARE(page->currentMapId(), front);
        }
    }

    // The edition's topic catalogues take the display scale for their icons, skin colour 250
    // for an unknown topic, and the English subject groups in an English program.
    void topicCataloguesFollowTheProgram()
    {
        const QColor fallback = skinColor(250);
        QVERIFY(fallback.isValid());
        QCOMPARE(produkt()->vzCatalogue()->color(-1), fallback);
        QCOMPARE(produkt()->vzCatalogue()->color(9999), fallback);

        const QString topics = produkt()->path(ProduktFileStructure::SubjectGroups);
        const QSize fileSize = QImage(QFileInfo(topics).absolutePath() + "/sg_natur.png").size();
        QVERIFY(!fileSize.isEmpty());
        ZRApplication::instance()->setScale(1.5);
        QVERIFY(setLanguage(QStringLiteral("en")));
        QSignalSpy englishStarted(produkt()->skinManager(), &ZRSkinManager::signalInitialized);
        produkt()->reloadCatalogues();
        const TopicEntry *english = produkt()->sgCatalogue()->entry(1);
        const QSize scaled = english ? english->icon.size() : QSize();
        const QString name = english ? english->name : QString();
        const QSize indexIcon = produkt()->vzCatalogue()->entries().at(0)->icon.size();
        ZRApplication::instance()->setScale(1.0);
        QVERIFY(setLanguage(QStringLiteral("de")));
        QTRY_COMPARE_WITH_TIMEOUT(englishStarted.count(), 1, 30000);
        // Back to the German edition as it started, the catalogue parsed again.
        QSignalSpy started(produkt()->skinManager(), &ZRSkinManager::signalInitialized);
        produkt()->reloadCatalogues();
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 30000);

        QCOMPARE(name, QStringLiteral("Nature and environment"));
        QCOMPARE(scaled, QSize(int(fileSize.width() * 1.5), int(fileSize.height() * 1.5)));
        QCOMPARE(indexIcon, scaled);
        QCOMPARE(produkt()->sgCatalogue()->entry(1)->name, QStringLiteral("Natur und Umwelt"));
        QCOMPARE(produkt()->sgCatalogue()->entry(1)->icon.size(), fileSize);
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

    // A finished download that took over new material: the page goes idle and the main
    // window says so.
    void downloadPageReportsReload()
    {
        KartenDLWidget3 page;
        page.setBusy(true);
        produkt()->skinManager()->connectDownloadPage(&page);
        QString said;
        QTimer::singleShot(50, [&said] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                said = box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        emit page.signalCatalogueReload();
        QVERIFY(!page.isBusy());
        QVERIFY2(said.contains(QStringLiteral("Download abgeschlossen")), qPrintable(said));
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

    // A map opened once by a click on its thumbnail in the browser stands once in the history; the
    // history tab's list and its cover flow show the same maps.
    void openedMapStandsOnceInTheHistory()
    {
        overview->showOverview();
        showTab(1);
        PageVerzeichnis2 *contents = overview->pageKartenVerzeichnis;
        contents->viewsWidget->selectView(0);
        QListView *thumbs = contents->mapTitleWidget->thumbsView();
        QTRY_VERIFY(rows(thumbs) > 0);
        const QModelIndex cell = thumbs->model()->index(0, 0);
        const QString mapId = cell.data(ThumbnailListModel::ROLE_MAPID).toString();
        // Another map in front, so that the double click opens one.
        const QString other = mapId == QLatin1String("900100_010_01_01")
            ? QStringLiteral("900100_004_01_01")
            : QStringLiteral("900100_010_01_01");
        control()->slotChangeMapView(other);
        QTRY_VERIFY_WITH_TIMEOUT(
            control()->activeView()->map() && control()->activeView()->map()->mapId() == other,
            20000);
        QVERIFY(mapviewtest::settleView(control()->activeView()));
        for (const QString &id : maps()->history())
            maps()->removeHistoryEntry(id);
        QVERIFY(maps()->history().isEmpty());

        overview->showOverview();
        showTab(1);
        QTRY_VERIFY(rows(thumbs) > 0);
        const QModelIndex target = thumbs->model()->index(0, 0);
        QCOMPARE(target.data(ThumbnailListModel::ROLE_MAPID).toString(), mapId);
        thumbs->scrollTo(target);
        QTRY_VERIFY(!target.data(ThumbnailListModel::ROLE_PIXMAP).value<QPixmap>().isNull());
        const QPoint at = thumbnailCentre(thumbs, target);
        QVERIFY(thumbs->isVisible());
        QTest::mouseClick(thumbs->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTRY_VERIFY_WITH_TIMEOUT(
            control()->activeView()->map() && control()->activeView()->map()->mapId() == mapId,
            20000);
        QVERIFY(mapviewtest::settleView(control()->activeView()));
        QCOMPARE(maps()->history(), QStringList {mapId});

        overview->showOverview();
        showTab(6);
        PageVerlauf *history = overview->pageVerlauf;
        QVERIFY(history->isVisible());
        QCOMPARE(history->coverFlowScene->ids(), QStringList {mapId});
        QCOMPARE(rows(history->table), 1);
        QCOMPARE(
            history->table->model()->index(0, 0).data(MyListModel::ROLE_MAPID).toString(), mapId);
        // The row is drawn: the list is not scrolled or sized away.
        const QRect row = history->table->visualRect(history->table->model()->index(0, 0));
        QVERIFY2(history->table->viewport()->rect().intersects(row),
            qPrintable(QStringLiteral("row at %1,%2 %3x%4 of a %5x%6 list")
                           .arg(row.x())
                           .arg(row.y())
                           .arg(row.width())
                           .arg(row.height())
                           .arg(history->table->viewport()->width())
                           .arg(history->table->viewport()->height())));
    }

    // The toolbar's history button opens the browser on its history tab, and closes it.
    void historyButtonOpensHistory()
    {
        ZRSkinManager *window = produkt()->skinManager();
        showTab(1);
        overview->slotClose();
        QVERIFY(!overview->isVisible());
        Button *history = window->toolbar()->button(Toolbar::History);
        QVERIFY(history->isEnabled());
        history->click();
        QTRY_VERIFY(overview->isVisible());
        QCOMPARE(overview->tabButtons->checkedId(), int(UbersichtenWidget2::Verlauf));
        QCOMPARE(overview->ui->stackedWidget->currentWidget(), overview->pageVerlauf);
        QVERIFY(overview->pageVerlauf->isVisible());
        QCOMPARE(rows(overview->pageVerlauf->table), maps()->history().size());
        history->click();
        QTRY_VERIFY(!overview->isVisible());
    }

    // A place the browser kept from a larger screen, reaching past this screen's right edge:
    // the browser opens whole on the screen.
    void rememberedPlaceFitsTheScreen()
    {
        ZRSkinManager *window = produkt()->skinManager();
        QAbstractButton *browserButton
            = window->topBarButtons()->button(ZRSkinManager::BrowserButton);
        if (!overview->isVisible())
            browserButton->click();
        QTRY_VERIFY(overview->isVisible());
        const QRect area = overview->screen()->availableGeometry();
        // As a session on a screen 550 pixels wider left it.
        overview->setGeometry(QRect(
            area.right() + 1 - 1200 + 550, area.top() + 120, 1200, qMin(800, area.height() - 200)));
        overview->slotClose();
        QTRY_VERIFY(!overview->isVisible());
        browserButton->click();
        QTRY_VERIFY(overview->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(overview));
        const QRect frame = overview->frameGeometry();
        QVERIFY2(area.contains(frame),
            qPrintable(QStringLiteral("browser %1,%2 %3x%4 on %5x%6")
                           .arg(frame.x())
                           .arg(frame.y())
                           .arg(frame.width())
                           .arg(frame.height())
                           .arg(area.width())
                           .arg(area.height())));
        overview->slotClose();
    }

    // The browser button opens the browser and closes an open result window, then closes it.
    void browserButtonToggles()
    {
        ZRSkinManager *window = produkt()->skinManager();
        overview->slotClose();
        window->resultWidget()->show();
        window->topBarButtons()->button(ZRSkinManager::BrowserButton)->click();
        QVERIFY(overview->isVisible());
        QVERIFY(!window->resultWidget()->isVisible());
        window->topBarButtons()->button(ZRSkinManager::BrowserButton)->click();
        QVERIFY(!overview->isVisible());
    }

    // An open home window stays on top when the browser opens beneath it (both are windows
    // of their own: the topmost one at a point where they overlap is asked of the server).
    void browserOpensUnderAnOpenHomeWindow()
    {
        ZRSkinManager *window = produkt()->skinManager();
        QAbstractButton *homeButton = window->topBarButtons()->button(ZRSkinManager::HomeButton);
        QAbstractButton *browserButton
            = window->topBarButtons()->button(ZRSkinManager::BrowserButton);
        QWidget *home = window->homeWidget();
        overview->slotClose();
        if (!home->isVisible())
            homeButton->click();
        QTRY_VERIFY(home->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(home));
        browserButton->click();
        QVERIFY(overview->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(overview));
        const QRect both = home->frameGeometry() & overview->frameGeometry();
        QVERIFY(!both.isEmpty());
        // The server settles the stacking late on a loaded machine.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::topLevelAt(both.center()), home, 30000);
        homeButton->click();
        QTRY_VERIFY(!home->isVisible());
        overview->slotClose();
    }
};

int main(int argc, char **argv)
{
    // The wheel draws with the fixed pipeline, as in the program.
    mapviewtest::useProgramOpenGL();
    return mapviewtest::runInProgram<tst_Overview>(argc, argv);
}

#include "tst_overview.moc"
