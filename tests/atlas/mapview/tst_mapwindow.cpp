// The program on a copy of the sample edition with one map view: the overlays of the Germany
// map (scale bar, navigator panel), the preview of the sample double pages and its arrows, the
// blend group opened fitted, its time slider and its scene documents, the hand-off file of the
// toolbar's globe command, the help and coach links, the layer page's drawing switch, the tool
// and side panels and a change of language. Screenshots are left in build/tests.
#include "../../TestTools.h"
#include "MapViewTestTools.h"
#include "MapWindowFixture.h"
#include "ProgramTestMain.h"

#include "../../FileSizeLimit.h"
#include "../../TestDesktop.h"
#include "../../TestFolders.h"
#include "annotation/AbstractContent.h"
#include "annotation/ClickItems.h"
#include "annotation/SnapShotItems.h"
#include "browser/PageDoppelseiten2.h"
#include "browser/UbersichtenWidget2.h"
#include "browser/ViewsWidgetUi2.h"
#include "catalogue/EbenenPage.h"
#include "catalogue/LegendeManager2.h"
#include "catalogue/Map.h"
#include "catalogue/MapEntry.h"
#include "catalogue/Szene.h"
#include "catalogue/WirtschaftTabMenu.h"
#include "catalogue/ZRMapManager.h"
#include "catalogue/ZRTabMenu.h"
#include "core/Settings.h"
#include "core/StoredTextScrambler.h"
#include "drawing/PaintItemManager.h"
#include "drawing/UtilsWidget.h"
#include "lessons/LektionenManager.h"
#include "lessons/LektionenWidget.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/kit/LanguageSelection.h"
#include "mainwindow/kit/Toolbar.h"
#include "mainwindow/kit/WidgetSelection.h"
#include "mainwindow/skin/SkinColors.h"
#include "mapview/GlobeHandoff.h"
#include "mapview/LocatorWidget.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/MapLayerView.h"
#include "mapview/Massstab2.h"
#include "mapview/PageFrame.h"
#include "mapview/PreviewScene.h"
#include "mapview/Timeslider.h"
#include "mapview/TimesliderItem.h"
#include "mapview/ViewScene2.h"
#include "mapview/ZRLocatorWidget2.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "products/ZROptionen.h"
#include "shell/Application.h"
#include "shell/ZRApplication.h"
#include "shell/ZRProdukt.h"
#include "shell/ZRSkinManager.h"
#include "ui_HeaderWidget.h"
#include "ui_LanguageSelection.h"
#include "ui_UbersichtenWidget2.h"
#include "ui_ZROptionen2.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QGraphicsPixmapItem>
#include <QGraphicsSceneMouseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

#include <sys/stat.h>

namespace {

const QString BlendHead = QStringLiteral("900100_030_01_01");
const QString Europe = QStringLiteral("900100_010_01_01");

using mapviewtest::answerNextBox;
using mapviewtest::Germany;

void sendMouse(QGraphicsScene &scene, QEvent::Type type, const QPointF &at)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(at);
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
    event.setButtons(type == QEvent::GraphicsSceneMousePress ? Qt::LeftButton : Qt::NoButton);
    QCoreApplication::sendEvent(&scene, &event);
}

void clickScene(QGraphicsScene &scene, const QPointF &at)
{
    sendMouse(scene, QEvent::GraphicsSceneMousePress, at);
    sendMouse(scene, QEvent::GraphicsSceneMouseRelease, at);
}

} // namespace

class tst_MapWindow : public mapviewtest::MapWindowFixture
{
    Q_OBJECT

private:
    // The program language, switched as a user does it: the options page's language box.
    void chooseLanguage(const QString &code)
    {
        QComboBox *box = window()->optionen()->form()->languageSelection->ui->comboBox;
        const int index = box->findData(code);
        QVERIFY(index >= 0);
        box->setCurrentIndex(index);
    }

private slots:
    void initTestCase() { startOnGermany(); }

    // The scale bar stands at the lower left with "0", two values and "km"; the navigator
    // panel has the thumbnail's shape and a red frame.
    void germanyOverlays()
    {
        Massstab2 *bar = view()->scaleBar();
        QVERIFY(bar->isShown());
        QVERIFY(bar->bar()->isVisible());
        QVERIFY(bar->bar()->line().length() > 0);
        QCOMPARE(bar->label(Massstab2::LabelZero)->text(), QStringLiteral("0"));
        QCOMPARE(bar->label(Massstab2::LabelUnit)->text(), QStringLiteral("km"));
        QVERIFY(!bar->label(Massstab2::LabelFull)->text().isEmpty());
        const QRectF scene = view()->scene()->sceneRect();
        QVERIFY(bar->bar()->pos().x() < scene.width() / 4);
        QVERIFY(bar->bar()->pos().y() > scene.height() * 3 / 4);
        QCOMPARE(bar->projectionText(), view()->map()->projektion());

        LocatorWidget *navigator = view()->locatorWidget();
        QVERIFY(navigator);
        QVERIFY(navigator->frame()->isVisible());
        QCOMPARE(navigator->frame()->pen().color(), QColor(Qt::red));
        QGraphicsPixmapItem *thumb = navigator->thumbnailItem(0);
        QVERIFY(thumb && !thumb->pixmap().isNull());
        QTRY_VERIFY(window()->locatorWidget()->isVisible());
        QVERIFY(screenshot(QStringLiteral("overlays-germany.png")));

        // A click on the button left of the bar names the map's projection, without moving
        // the map.
        ClickItem2 *info = bar->infoButton();
        QVERIFY(info && info->isVisible() && info->isEnabled());
        MainGraphicsView *graphics = view()->view();
        const QPoint at = graphics->mapFromScene(info->sceneBoundingRect().center());
        const QPointF centre = view()->scene()->sceneToMap(QPointF(100, 100));
        QString seen;
        QTimer::singleShot(100, [&seen] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                seen = box->windowTitle() + QStringLiteral(" | ") + box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        QTest::mouseClick(graphics->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(seen, QStringLiteral("Kartenprojektion | UTM-Projektion, Zone 32"));
        QCOMPARE(view()->scene()->sceneToMap(QPointF(100, 100)), centre);
    }

    // A sample double page in the preview: the catalogue's frames, read from the page's
    // information file and scaled to its pyramid, outline the maps printed on the picture.
    void previewOnSampleDoublePage()
    {
        ZRMapManager *maps = produkt()->mapManager();
        const QStringList pages = maps->doublePageIds();
        QCOMPARE(pages,
            QStringList({"900100_004_005", "900100_010_011", "900100_020_021", "900100_030_031"}));
        const QString page = QStringLiteral("900100_020_021");
        const QMap<QString, PageFrame> frames = PageFrame::fromMapFrames(maps->readFrames(page));
        QCOMPARE(frames.keys(), QStringList({Germany}));
        PreviewScene scene(QStringLiteral("preview"));
        MainGraphicsView graphics;
        graphics.setScene(&scene);
        graphics.resize(900, 620);
        graphics.show();
        QVERIFY(QTest::qWaitForWindowExposed(&graphics));
        QLabel title;
        scene.setTitleLabel(&title);
        scene.setCurrentPage(page);
        scene.setHotAreas(frames);
        QSignalSpy finished(&scene, &AbstractScene2::signalNewViewFinished);
        scene.showMaps({maps->pagePath(page, PagePyramidIndexPath)}, false);
        graphics.viewport()->update();
        QVERIFY(finished.count() > 0 || finished.wait(10000));
        QCOMPARE(scene.imageSize(), QSize(1600, 1100));

        // Germany fills most of the left page; the right page is empty paper.
        const FloatRect r = frames.value(Germany).rectangle;
        QVERIFY(r.x > 0 && r.x + r.width < 800 && r.height > 500);
        const QPointF centre = scene.mapToScene(QPointF(r.x + r.width / 2, r.y + r.height / 2));
        sendMouse(scene, QEvent::GraphicsSceneMouseMove, centre);
        QCOMPARE(scene.hotMapId(), Germany);
        QCOMPARE(scene.hotItem()->pen().color(), QColor(Qt::red));
        QCOMPARE(title.text(), maps->mapTitle(Germany));
        ClickItemGroup *icons = scene.iconGroup();
        QVERIFY(icons->isVisible());
        QCOMPARE(icons->pos(), scene.mapToScene(QPointF(r.x, r.y)) + QPointF(10, 10));
        QVERIFY(icons->itemById(PreviewScene::Favourite)->isVisible());
        QVERIFY(!icons->itemById(PreviewScene::Download)->isVisible());

        // The star adds the map to the favourites; declining the removal keeps it checked,
        // accepting removes it.
        ClickItem *star = icons->itemById(PreviewScene::Favourite);
        const QPointF starAt = star->sceneBoundingRect().center();
        QVERIFY(!star->checked);
        clickScene(scene, starAt);
        QVERIFY(maps->isFavorite(Germany));
        QVERIFY(star->checked);
        answerNextBox(QMessageBox::No);
        clickScene(scene, starAt);
        QVERIFY(maps->isFavorite(Germany));
        QVERIFY(star->checked);
        // The box took the mouse off the view, which hid the buttons: hover again.
        sendMouse(scene, QEvent::GraphicsSceneMouseMove, centre);
        QVERIFY(star->isVisible() && star->checked);
        answerNextBox(QMessageBox::Yes);
        clickScene(scene, starAt);
        QVERIFY(!maps->isFavorite(Germany));
        QVERIFY(!star->checked);

        sendMouse(scene, QEvent::GraphicsSceneMouseMove, scene.mapToScene(QPointF(1200, 550)));
        QVERIFY(scene.hotMapId().isEmpty());
        QVERIFY(title.text().isEmpty());
        QVERIFY(!icons->isVisible());

        // The arrows stand 20 units beside the page, centred vertically.
        scene.slotUpdate();
        ClickItem2 *previous = scene.previousArrow();
        ClickItem2 *next = scene.nextArrow();
        QCOMPARE(previous->x() + previous->boundingRect().width() + 20,
            scene.mapToScene(QPointF(0, 0)).x());
        QCOMPARE(next->x() - 20, scene.mapToScene(QPointF(1600, 0)).x());
        QCOMPARE(
            previous->y(), (scene.sceneRect().height() - previous->boundingRect().height()) / 2);
        scene.setCurrentPage(pages.first());
        QCOMPARE(scene.neighbourPage(PreviewScene::PreviousPage), pages.last());
        QCOMPARE(scene.neighbourPage(PreviewScene::NextPage), pages.at(1));
        scene.setCurrentPage(pages.last());
        QCOMPARE(scene.neighbourPage(PreviewScene::NextPage), pages.first());
        graphics.setScene(nullptr);
    }

    // The preview's arrows turn the page through the browser's cover flow: the next double
    // page opens in the preview; from the last page the next arrow goes to the first and the
    // previous arrow back to the last.
    void previewArrowsTurnThePage()
    {
        const QStringList pages = produkt()->mapManager()->doublePageIds();
        window()->runSearch(QStringLiteral("20"));
        ZRUbersichtenWidget2 *overview = window()->ubersichtenWidget();
        QTRY_VERIFY(overview->isVisible());
        PageDoppelseiten2 *page = overview->pageDoppelseiten;
        PreviewScene *preview = page->viewsWidget->previewScene();
        QTRY_COMPARE_WITH_TIMEOUT(preview->currentPage(), pages.at(2), 10000);
        preview->slotNext(PreviewScene::NextPage);
        QTRY_COMPARE_WITH_TIMEOUT(preview->currentPage(), pages.at(3), 10000);
        preview->slotNext(PreviewScene::NextPage);
        QTRY_COMPARE_WITH_TIMEOUT(preview->currentPage(), pages.at(0), 10000);
        preview->slotNext(PreviewScene::PreviousPage);
        QTRY_COMPARE_WITH_TIMEOUT(preview->currentPage(), pages.at(3), 10000);

        // The first tab of each row draws no separator line at its left edge; the others do.
        const QColor line = skinColor(190);
        const auto leftEdge = [](QWidget *button) {
            const QImage shot = button->grab().toImage();
            return QColor(shot.pixel(0, shot.height() / 2));
        };
        QVERIFY(!overview->ui->btnProdukte->isChecked() && !overview->ui->btnSzenen->isChecked());
        QCOMPARE(leftEdge(overview->ui->btnFavoriten), line);
        QCOMPARE(leftEdge(overview->ui->btnKartenVerzeichnis), line);
        QVERIFY(leftEdge(overview->ui->btnProdukte) != line);
        QVERIFY(leftEdge(overview->ui->btnSzenen) != line);
        window()->closeUbersichten();
        QTRY_VERIFY(!overview->isVisible());
    }

    // The panel follows its navigator: width and height of the thumbnail plus the frame and
    // the header.
    void navigatorPanelSize()
    {
        ZRLocatorWidget2 *panel = window()->locatorWidget();
        panel->resizeToLocators(QSizeF(200, 150));
        QCOMPARE(panel->size(), QSize(204, 154 + panel->header()->height()));
    }

    // A blend group opens fitted like any map: whole, centred and drawn before the time
    // slider reports anything.
    void blendViewOpensFitted()
    {
        control()->slotChangeMapView(Germany);
        QVERIFY(settle(view()));
        control()->slotChangeMapView(BlendHead);
        QTRY_COMPARE_WITH_TIMEOUT(view()->map()->mapId(), BlendHead, 30000);
        // The edition ships the third member packed: opening the group unpacked it.
        for (const QString &file : view()->map()->blendMemberList())
            QVERIFY2(QFile::exists(file), qPrintable(file));
        QVERIFY(settle(view()));
        ViewScene2 *scene = view()->scene();
        const MapViewState *state = scene->viewState();
        const QSize image = scene->imageSize();
        QVERIFY(!image.isEmpty());
        const double fitted
            = qMin(state->viewWidth / image.width(), state->viewHeight / image.height());
        QVERIFY2(qAbs(scene->zoomLevel() - fitted) < 1e-3,
            qPrintable(QStringLiteral("zoom %1, fitted %2").arg(scene->zoomLevel()).arg(fitted)));
        const QPointF centre
            = scene->sceneToMap(QPointF(state->viewWidth / 2, state->viewHeight / 2));
        QVERIFY2(
            (centre - QPointF(image.width() / 2.0, image.height() / 2.0)).manhattanLength() < 4,
            qPrintable(QStringLiteral("centre %1, %2").arg(centre.x()).arg(centre.y())));
        // The map's own colours, not the empty background, fill the middle of the view.
        const QImage drawn = mapviewtest::drawnPixels(*view()->view());
        QVERIFY(!drawn.isNull());
        QSet<QRgb> colours;
        const QPoint middle = drawn.rect().center();
        for (int y = -60; y < 60; y += 3) {
            for (int x = -60; x < 60; x += 3)
                colours.insert(drawn.pixel(middle + QPoint(x, y)));
        }
        QVERIFY2(colours.size() > 3, qPrintable(QString::number(colours.size())));
    }

    // The blend group's time slider: its members' labels and the mixed colours at 50 %.
    void blendTimeslider()
    {
        control()->slotChangeMapView(BlendHead);
        QTRY_COMPARE_WITH_TIMEOUT(view()->map()->mapId(), BlendHead, 30000);
        QVERIFY(settle(view()));
        Timeslider *slider = view()->timeslider();
        QVERIFY(slider->item()->isVisible());
        QCOMPARE(slider->item()->labels(), view()->map()->blendSliderLabels());
        QVERIFY(slider->item()->isLayoutButtonEnabled(14));
        QVERIFY(slider->item()->isLayoutButtonEnabled(15));
        slider->setSliderPosition(Timeslider::trackLength() / 4);
        QVERIFY(settle(view()));
        QVERIFY(screenshot(QStringLiteral("overlays-blend.png")));
    }

    // A scene document kept in the side-by-side layout opens in it again, also when the
    // same session showed that layout before: the map's reload put slider and navigator back
    // to the cross-fade, and the document's layout must take effect anew.
    void blendLayoutFromSceneTwice()
    {
        control()->slotChangeMapView(BlendHead);
        QTRY_COMPARE_WITH_TIMEOUT(view()->map()->mapId(), BlendHead, 30000);
        QVERIFY(settle(view()));
        Timeslider *slider = view()->timeslider();
        LocatorWidget *navigator = view()->locatorWidget();
        slider->setSliderPosition(Timeslider::trackLength() / 4);
        // What a document's "variante" layout 15 does on reading.
        slider->slotClickedItem(15);
        slider->item()->slotClickedItem(15);
        const int stripWidth = navigator->stripPixmap(LocatorWidget::SideBySideStrip).width();
        QVERIFY(stripWidth > 0);
        QCOMPARE(navigator->thumbnailItem(0)->pixmap().width(), stripWidth);

        Szene *szene = produkt()->szene();
        szene->setWithPreview(false);
        const QString file = root->filePath(QStringLiteral("blend.zr"));
        QVERIFY(szene->writeSzene(file));
        QVERIFY(szene->selectSzene(file, false));
        QTRY_VERIFY_WITH_TIMEOUT(!control()->hasPendingViewState(), 20000);
        QVERIFY(settle(view()));
        QCOMPARE(view()->map()->mapId(), BlendHead);
        QCOMPARE(slider->item()->layout(), 15);
        QCOMPARE(navigator->viewMode(), int(LocatorWidget::SideBySideStrip));
        QCOMPARE(navigator->thumbnailItem(0)->pixmap().width(), stripWidth);
        QCOMPARE(slider->sliderPosition(), 0.0f);

        // Back to the cross-fade for the tests that follow.
        slider->slotClickedItem(16);
        slider->item()->slotClickedItem(16);
        QCOMPARE(navigator->viewMode(), int(LocatorWidget::CrossFade));
    }

    // A scene saved with the time slider at the group's last member names that member, as
    // xmllint reads the file; opened again it shows that member's legend, and saved once more
    // it still names it.
    void blendSceneNamesTheShownMember()
    {
        control()->slotChangeMapView(BlendHead);
        QTRY_COMPARE_WITH_TIMEOUT(view()->map()->mapId(), BlendHead, 30000);
        QVERIFY(settle(view()));
        const QStringList members = view()->map()->blendMapIds();
        QCOMPARE(members.size(), 3);
        const QString last = members.last();
        view()->timeslider()->setSliderPosition(Timeslider::trackLength());
        QTRY_COMPARE(view()->legendeManager()->legendId(), last);
        QVERIFY(settle(view()));
        Szene *szene = produkt()->szene();
        szene->setWithPreview(false);
        const auto savedMapId = [this, szene](const QString &name) {
            const QString file = root->filePath(name);
            if (!szene->writeSzene(file))
                return QStringLiteral("not written");
            return QString::fromUtf8(
                testtools::runTool("xmllint", {"--xpath", "string(//mapInfo/@mapId)", file}).out)
                .trimmed();
        };
        QCOMPARE(savedMapId(QStringLiteral("blend.zr")), last);

        control()->slotChangeMapView(Germany);
        QVERIFY(settle(view()));
        QVERIFY(szene->selectSzene(root->filePath(QStringLiteral("blend.zr")), false));
        QTRY_VERIFY_WITH_TIMEOUT(!control()->hasPendingViewState(), 30000);
        QVERIFY(settle(view()));
        QCOMPARE(view()->legendeManager()->legendId(), last);
        QCOMPARE(savedMapId(QStringLiteral("blend-again.zr")), last);
    }

    // Zooming the map by two halves the frame; dragging the frame moves the map.
    void navigatorFollowsAndMovesTheMap()
    {
        control()->slotChangeMapView(Germany);
        QCOMPARE(view()->map()->mapId(), Germany);
        QVERIFY(settle(view()));
        LocatorWidget *navigator = view()->locatorWidget();
        ViewScene2 *scene = view()->scene();
        scene->setZoomLevel(0.2f);
        QVERIFY(settle(view()));
        const QSizeF before = navigator->frame()->rect().size();
        scene->setZoomLevel(0.4f);
        QVERIFY(settle(view()));
        const QSizeF after = navigator->frame()->rect().size();
        QVERIFY2(qAbs(after.width() * 2 - before.width()) < 1.0
                && qAbs(after.height() * 2 - before.height()) < 1.0,
            qPrintable(QStringLiteral("%1x%2 -> %3x%4")
                           .arg(before.width())
                           .arg(before.height())
                           .arg(after.width())
                           .arg(after.height())));
        // A drawing on the map stays on its map point while the frame moves the map.
        PaintItemManager *drawing = view()->drawingController();
        drawing->createItem(PaintItem::CircleFill, QPointF(300, 300));
        AbstractContent *circle = drawing->itemList().last();
        const QPointF onMap = scene->sceneToMap(circle->pos());
        QTRY_VERIFY(window()->locatorWidget()->isVisible());
        // The right button leaves frame and map alone: only the left one drags.
        QSignalSpy moved(navigator->frame(), &LocatorItem::signalItemMoved);
        const QPointF pan = scene->panOffset();
        const QPointF frameAt = navigator->frame()->pos();
        const QPoint delta(10, 6);
        QVERIFY(mapviewtest::dragNavigatorFrame(navigator, delta, Qt::RightButton));
        QCOMPARE(moved.count(), 0);
        QCOMPARE(navigator->frame()->pos(), frameAt);
        QCOMPARE(scene->panOffset(), pan);
        QVERIFY(mapviewtest::dragNavigatorFrame(navigator, delta));
        QVERIFY(moved.count() > 0);
        QVERIFY(QLineF(navigator->frame()->pos(), frameAt + QPointF(delta)).length() < 1.0);
        QVERIFY(settle(view()));
        // The map follows: the frame shows the part of the map now in the view.
        QVERIFY(scene->panOffset() != pan);
        const QRectF shown(scene->sceneToMap(scene->sceneRect().topLeft()),
            scene->sceneToMap(scene->sceneRect().bottomRight()));
        const QPointF frameCentre = navigator->frameCentreInMap();
        QVERIFY2(QLineF(frameCentre, shown.center()).length() < 2 * navigator->scaleX(),
            qPrintable(QStringLiteral("frame %1,%2, view %3,%4")
                           .arg(frameCentre.x())
                           .arg(frameCentre.y())
                           .arg(shown.center().x())
                           .arg(shown.center().y())));
        const QPointF now = scene->sceneToMap(circle->pos());
        QVERIFY2(QLineF(now, onMap).length() < 1.0,
            qPrintable(QStringLiteral("%1,%2 -> %3,%4")
                           .arg(onMap.x())
                           .arg(onMap.y())
                           .arg(now.x())
                           .arg(now.y())));
        drawing->deleteAll(false);
        drawing->clearUndo();
        QVERIFY(settle(view()));
    }

    // The toolbar's globe command writes the hand-off file into a folder of the user alone
    // and opens it with the program the desktop associates with it.
    void globeHandOff()
    {
        TestDesktop desktop;
        QVERIFY(desktop.registerHandler(QStringLiteral("tpx.tpxfile")));
        control()->slotClickedItem(Toolbar::Globe);
        QTRY_VERIFY(!desktop.startedWith().isEmpty());
        const QString path = desktop.startedWith();
        QCOMPARE(path, privateHandoffFolder() + QStringLiteral("/tpx.tpxfile"));
        QCOMPARE(QFileInfo(path).size(), qint64(44));
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 0777), 0700);
        const testtools::SToolResult read = testtools::runPython(
            testtools::sourcePath("tools/tpxfile/tpxfile.py"), {"read", path});
        QCOMPARE(read.exitCode, 0);
        QCOMPARE(QString::fromLatin1(read.out).trimmed(), QStringLiteral("900100 1 20 1 1 0"));
    }

    // On a full disk the hand-off file of an earlier command stays as it was and the globe is
    // not started on it: a box tells why.
    void globeHandOffOnFullDisk()
    {
        const QString path = privateHandoffFolder() + QStringLiteral("/tpx.tpxfile");
        QVERIFY(testtools::writeFile(path, QByteArray(44, '\x01')));
        TestDesktop desktop;
        QVERIFY(desktop.registerHandler(QStringLiteral("tpx.tpxfile")));
        const auto box = answerNextBox(QMessageBox::Ok);
        {
            testtools::FileSizeLimit full(16);
            QVERIFY(full.active());
            control()->slotClickedItem(Toolbar::Globe);
        }
        QTRY_VERIFY(box->answered);
        QVERIFY2(box->text.contains(QStringLiteral("tpx.tpxfile")), qPrintable(box->text));
        QCOMPARE(testtools::readFile(path), QByteArray(44, '\x01'));
        // With room again the command works; the program was not started on the old file.
        control()->slotClickedItem(Toolbar::Globe);
        QTRY_COMPARE(desktop.startedWith(), path);
        QCOMPARE(QFileInfo(path).size(), qint64(44));
        QVERIFY(testtools::readFile(path) != QByteArray(44, '\x01'));
    }

    // With no program on the desktop for the hand-off file, the command says that the globe
    // is to be installed, also where the desktop's opener takes any file (as xdg-open does).
    void globeHandOffWithoutGlobeSaysSo()
    {
        TestDesktop desktop;
        catcher.mUrls.clear();
        const auto box = answerNextBox(QMessageBox::Ok);
        const auto stop = qScopeGuard([box] { box->stop = true; });
        QTest::mouseClick(window()->toolbar()->button(Toolbar::Globe), Qt::LeftButton);
        QTRY_VERIFY(box->answered);
        QCOMPARE(box->text,
            QStringLiteral("Um diese Funktion nutzen zu können, installieren Sie bitte den "
                           "\"Sphaerix\"."));
        QVERIFY(catcher.mUrls.isEmpty());
    }

    // A hand-off folder that cannot be made the user's own (a link planted in its place) stops
    // the command with a box naming the folder; nothing is written through the link or opened.
    void globeHandOffWithoutPrivateFolder()
    {
        QTemporaryDir temp;
        const QByteArray previous = qgetenv("TMPDIR");
        const auto restore = qScopeGuard([&] { qputenv("TMPDIR", previous); });
        qputenv("TMPDIR", temp.path().toLocal8Bit());
        const QString elsewhere = temp.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(elsewhere));
        const QString folder = privateHandoffFolderPath();
        QVERIFY(folder.startsWith(temp.path()));
        QVERIFY(QFile::link(elsewhere, folder));
        const auto box = answerNextBox(QMessageBox::Ok);
        Button *globe = window()->toolbar()->button(Toolbar::Globe);
        QVERIFY(globe && globe->isEnabled());
        QTest::mouseClick(globe, Qt::LeftButton);
        QTRY_VERIFY(box->answered);
        QVERIFY2(box->text.contains(folder), qPrintable(box->text));
        QVERIFY(QDir(elsewhere).isEmpty());
    }

    // The help button opens the edition's help document where it lies, also in a material
    // folder whose name holds a "#".
    void helpButtonOpensTheHelpDocument()
    {
        const QString before = produkt()->materialPath();
        const auto restore = qScopeGuard([&] { produkt()->setMaterialPath(before); });
        produkt()->setMaterialPath(root->filePath(QStringLiteral("Material #2")));
        const QString path = window()->helpFilePath();
        QVERIFY(path.contains(QStringLiteral("Material #2")));
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF-1.4\n%%EOF\n");
        pdf.close();
        QAbstractButton *help = window()->helpButtons()->button(3);
        QVERIFY(help && help->isVisible());
        {
            TestDesktop desktop;
            QVERIFY(desktop.registerHandler(path));
            QTest::mouseClick(help, Qt::LeftButton);
            QTRY_COMPARE(desktop.startedWith(), QFileInfo(path).absoluteFilePath());
        }
        // No reader for it on the desktop: a box says which program is missing, also where
        // the desktop's opener takes any file.
        TestDesktop bare;
        catcher.mUrls.clear();
        const auto box = answerNextBox(QMessageBox::Ok);
        const auto stop = qScopeGuard([box] { box->stop = true; });
        QTest::mouseClick(help, Qt::LeftButton);
        QTRY_VERIFY(box->answered);
        QVERIFY2(box->text.contains(QStringLiteral("Fehlendes Programm zur Anzeige der Hilfe")),
            qPrintable(box->text));
        QVERIFY(catcher.mUrls.isEmpty());
        // The document gone: a box names where it should be.
        QVERIFY(QFile::remove(path));
        const auto missing = answerNextBox(QMessageBox::Ok);
        const auto stopMissing = qScopeGuard([missing] { missing->stop = true; });
        QTest::mouseClick(help, Qt::LeftButton);
        QTRY_VERIFY(missing->answered);
        QCOMPARE(missing->text,
            QStringLiteral("Die Hilfedatei ist nicht vorhanden: \"%1\"")
                .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
        QVERIFY(catcher.mUrls.isEmpty());
    }

    // A map whose legend archive is cut: the teacher is told that the legend could not be
    // read, instead of a map that seems to have none.
    void unreadableLegendSaysSo()
    {
        MapEntry *entry = produkt()->mapManager()->mapEntry(Europe);
        QVERIFY(entry);
        const QString archive = entry->legendArchivePath;
        QFile file(archive);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        file.close();
        const auto restore = qScopeGuard([&] {
            QFile back(archive);
            if (back.open(QIODevice::WriteOnly))
                back.write(whole);
            back.close();
            mapviewtest::waitForMapInView(control(), Germany);
        });
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(whole.left(200));
        file.close();
        const auto box = answerNextBox(QMessageBox::Ok);
        const auto stop = qScopeGuard([box] { box->stop = true; });
        QVERIFY(mapviewtest::waitForMapInView(control(), Europe));
        QTRY_VERIFY(box->answered);
        QCOMPARE(box->text,
            QStringLiteral("Die Legende der Karte kann nicht gelesen werden: \"%1\"")
                .arg(QDir::toNativeSeparators(QFileInfo(archive).absoluteFilePath())));
    }

    // The coach command opens the map's coach page with the installation's user, kept
    // scrambled in the group "coach": a site's own key in the group "proxy" reads it back, as
    // it reads the proxy password.
    void coachLinkCarriesUserUnderSiteKey()
    {
        const QByteArray siteKey("Schulnetz-7F3A");
        MapEntry *entry = produkt()->mapManager()->mapEntry(Germany);
        QVERIFY(entry);
        const auto restore = qScopeGuard([&] {
            entry->coachLink.clear();
            window()->updateToolbarForMap(view());
            Settings(QStringLiteral("proxy")).remove(QStringLiteral("ScramblerKey"));
            Settings(QStringLiteral("coach")).remove(QStringLiteral("user"));
        });
        entry->coachLink
            = QStringLiteral("https://coach.example/x?Artikelnr_Seite_Kartennr=900100_020_01");
        window()->updateToolbarForMap(view());
        Settings(QStringLiteral("proxy"))
            .setValue(QStringLiteral("ScramblerKey"), QString::fromLatin1(siteKey));
        Settings(QStringLiteral("coach"))
            .setValue(QStringLiteral("user"), scrambleText("lehrer7", siteKey));
        catcher.mUrls.clear();
        clickToolbar("TB_Coach");
        QCOMPARE(catcher.mUrls.size(), 1);
        const QUrl opened = catcher.mUrls.first();
        QCOMPARE(opened.host(), QStringLiteral("coach.example"));
        QCOMPARE(
            QUrlQuery(opened).queryItemValue(QStringLiteral("user")), QStringLiteral("lehrer7"));
    }

    // The layer page's drawing switch follows the drawing: off without one, on with the
    // first line, off again once it is gone.
    void firstDrawingEnablesLayerSwitch()
    {
        window()->tabMenu();
        auto *page = qobject_cast<EbenenPage *>(
            findChildWidget(window()->tabMenu(), QStringLiteral("pageEbenen")));
        QVERIFY(page);
        PaintItemManager *drawing = view()->drawingController();
        drawing->deleteAll(false);
        QAbstractButton *drawings = page->button(EbenenPage::Drawings);
        QVERIFY(!drawings->isEnabled());
        QPainterPath line(QPointF(100, 100));
        line.lineTo(260, 180);
        drawing->createPathItem(line, PaintItem::Line, true, false);
        QVERIFY(drawings->isEnabled());
        QVERIFY(page->button(EbenenPage::AllDrawings)->isEnabled());
        drawing->deleteAll(false);
        QVERIFY(!drawings->isEnabled());
    }

    // The symbol tool with no symbol chosen draws nothing, yet its panel is open: when
    // another window takes over, the tools go back to the pointer and the panel closes.
    void hidingToolWindowsEndsTheSymbolTool()
    {
        UtilsWidget *tools = window()->utilsWidget();
        tools->triggerTool(UtilsWidget::Pointer);
        tools->triggerTool(UtilsWidget::Flag);
        WirtschaftTabMenu *symbols = window()->wirtschaftTabMenu();
        QVERIFY(symbols->isVisible());
        QCOMPARE(tools->toolGroup()->checkedId(), int(UtilsWidget::Flag));
        QCOMPARE(view()->drawingController()->paintMode(), int(PaintItem::Pointer));
        window()->setToolWindowsVisible(false);
        QCOMPARE(tools->toolGroup()->checkedId(), int(UtilsWidget::Pointer));
        QVERIFY(!symbols->isVisible());
        window()->setToolWindowsVisible(true);
    }

    // With the side panel unticked in the panel chooser, hiding the panels hides it, except
    // for a tutor leading a lesson: the lesson list keeps it beside.
    void tutorLessonKeepsTheSidePanel()
    {
        ZRTabMenu *panel = window()->tabMenu();
        QAbstractButton *box = window()->widgetSelection()->buttonGroup()->button(3);
        QVERIFY(box);
        const bool ticked = box->isChecked();
        box->setChecked(false);
        LektionenManager *lessons = produkt()->lektionenManager();
        lessons->widget()->show();
        QVERIFY(lessons->isListVisible());
        window()->setPanelsVisible(false, false);
        QVERIFY(!panel->isVisible());
        commandLineOptions.insert(QStringLiteral("tutor"), QString());
        window()->setPanelsVisible(false, false);
        QVERIFY(panel->isVisible());
        commandLineOptions.remove(QStringLiteral("tutor"));
        lessons->widget()->hide();
        box->setChecked(ticked);
        window()->setPanelsVisible(true, false);
        QVERIFY(panel->isVisible() == ticked);
    }

    // A change of language in the options reaches the navigator panel and the faces of an
    // open map snapshot, and comes back to German.
    void languageChangeReachesPanels()
    {
        QWidget *fold = window()->locatorWidget()->header()->ui->lblMinimize;
        PaintItemManager *drawing = view()->drawingController();
        QImage picture(160, 100, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        drawing->addSnapshot(QPointF(200, 200), picture);
        QVERIFY(!drawing->snapshotList().isEmpty());
        ClickItem2 *copy = drawing->snapshotList().last()->copyButtonItem();
        const int germanWidth = copy->pixmap.width();
        QCOMPARE(fold->toolTip(), QStringLiteral("Minimieren"));
        QCOMPARE(copy->toolTip(), QStringLiteral("In Zwischenablage kopieren"));
        QCOMPARE(window()->locatorWidget()->header()->title(), QStringLiteral("Navigator"));
        QVERIFY(
            window()->locatorWidget()->header()->ui->label->isVisibleTo(window()->locatorWidget()));

        auto *browserButton = window()->findChild<QAbstractButton *>("btnUbersichten");
        QVERIFY(browserButton);
        QCOMPARE(browserButton->text(), QStringLiteral("Kartenbrowser"));

        chooseLanguage(QStringLiteral("en"));
        QTRY_COMPARE(fold->toolTip(), QStringLiteral("Minimise"));
        QCOMPARE(copy->toolTip(), QStringLiteral("Copy to clipboard"));
        // The main window's own form follows too.
        QCOMPARE(browserButton->text(), QStringLiteral("Map browser"));
        QCOMPARE(browserButton->toolTip(), QStringLiteral("Maps, scenes and favourites"));
        QCOMPARE(window()->searchLineEdit()->placeholderText(),
            QStringLiteral("Search the index or by page number"));
        // "Copy" is a narrower face than "Kopieren".
        QVERIFY2(copy->pixmap.width() < germanWidth,
            qPrintable(QStringLiteral("%1 -> %2").arg(germanWidth).arg(copy->pixmap.width())));

        chooseLanguage(QStringLiteral("de"));
        QTRY_COMPARE(fold->toolTip(), QStringLiteral("Minimieren"));
        QCOMPARE(copy->toolTip(), QStringLiteral("In Zwischenablage kopieren"));
        QCOMPARE(browserButton->text(), QStringLiteral("Kartenbrowser"));
        QCOMPARE(copy->pixmap.width(), germanWidth);
        drawing->deleteAll(false);
    }
};

int main(int argc, char **argv)
{
    return mapviewtest::runInProgram<tst_MapWindow>(argc, argv);
}

#include "tst_mapwindow.moc"
