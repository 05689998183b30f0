// The overview window inside the program on a copy of the sample edition: every tab shows
// its rows, the views of a list page keep the map in front, a click opens the map, the view
// state survives a reload of the catalogues, the history and the browser button, and the
// browser's place and stacking.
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

class tst_Overview : public OverviewFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { openOverview(); }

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
