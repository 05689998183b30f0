// The program on a copy of the sample edition: the overlays of the Germany map (scale bar,
// navigator panel, toolbar), the hand-off file of the toolbar's globe command, two views
// side by side with coupled wheel steps, the view section of scene documents and the time
// slider of the blend group. Screenshots are left in build/tests.
#include "../../TestTools.h"
#include "MapViewTestTools.h"
#include "ProgramTestMain.h"

#include "../../FileSizeLimit.h"
#include "../../ScreenTools.h"
#include "../../TestDesktop.h"
#include "../../TestFolders.h"
#include "../../UrlCatcher.h"
#include "annotation/AbstractContent.h"
#include "annotation/ClickItems.h"
#include "annotation/NotizItem.h"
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
#include "drawing/ZoomWidget.h"
#include "lessons/LektionenManager.h"
#include "lessons/LektionenWidget.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/kit/LanguageSelection.h"
#include "mainwindow/kit/Toolbar.h"
#include "mainwindow/kit/UtilsItem.h"
#include "mainwindow/kit/WidgetSelection.h"
#include "mainwindow/skin/SkinColors.h"
#include "mapview/GlobeHandoff.h"
#include "mapview/LocatorWidget.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/MapLayerView.h"
#include "mapview/Massstab2.h"
#include "mapview/PageFrame.h"
#include "mapview/PreviewScene.h"
#include "mapview/SplitViewPage.h"
#include "mapview/Timeslider.h"
#include "mapview/TimesliderItem.h"
#include "mapview/TopTextItem.h"
#include "mapview/ViewScene2.h"
#include "mapview/ZRLocatorWidget2.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "products/ZROptionen.h"
#include "shell/Application.h"
#include "shell/ZRApplication.h"
#include "shell/ZRPlattform2.h"
#include "shell/ZRProdukt.h"
#include "shell/ZRSkinManager.h"
#include "ui_HeaderWidget.h"
#include "ui_LanguageSelection.h"
#include "ui_UbersichtenWidget2.h"
#include "ui_ZROptionen2.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDomDocument>
#include <QGesture>
#include <QGestureRecognizer>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QSlider>
#include <QSplitter>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

#include <sys/stat.h>

namespace {

const QString Germany = QStringLiteral("900100_020_01_01");
const QString BlendHead = QStringLiteral("900100_030_01_01");

using mapviewtest::answerNextBox;
using mapviewtest::app;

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

class tst_SplitViews : public mapviewtest::ProgramFixture
{
    Q_OBJECT

private:
    UrlCatcher catcher;

    bool settle(ZRViewObject *v) { return mapviewtest::settleView(v); }

    bool screenshot(const QString &name)
    {
        // The window's part of the screen once the screen has stopped changing.
        const QImage shot = screentest::settledScreen().copy(window()->geometry());
        return !shot.isNull() && shot.save(testtools::buildPath("tests/") + name);
    }

    void wheel(ZRViewObject *v, QPoint at = QPoint(-1, -1))
    {
        QWidget *viewport = v->view()->viewport();
        if (at.x() < 0)
            at = viewport->rect().center();
        QWheelEvent event(QPointF(at), QPointF(viewport->mapToGlobal(at)), QPoint(), QPoint(0, 120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &event);
    }

    void clickToolbar(const char *name)
    {
        Button *button = window()->toolbar()->item(QLatin1String(name))->button();
        QVERIFY(button->isEnabled());
        button->click();
    }

    // The program language, switched as a user does it: the options page's language box.
    void chooseLanguage(const QString &code)
    {
        QComboBox *box = window()->optionen()->form()->languageSelection->ui->comboBox;
        const int index = box->findData(code);
        QVERIFY(index >= 0);
        box->setCurrentIndex(index);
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
    void initTestCase()
    {
        QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        // No panel while the edition's default map is shown; back on a real map (the browser
        // closing clicks the top bar's map button) the toolbar and the navigator appear.
        window()->topBarButtons()->button(ZRMainWidgetBasis::MapButton)->click();
        QVERIFY(!window()->locatorWidget()->isVisible());
        control()->slotChangeMapView(Germany);
        QCOMPARE(view()->map()->mapId(), Germany);
        window()->topBarButtons()->button(ZRMainWidgetBasis::MapButton)->click();
        QVERIFY(window()->toolbar()->isVisible());
        QVERIFY(window()->locatorWidget()->isVisible());
        window()->locatorWidget()->move(window()->width() - 260, 120);
        window()->toolbar()->move(300, 80);
        QVERIFY(settle(view()));
    }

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
        const QPointF pan = scene->panOffset();
        const QPointF old = navigator->frame()->pos();
        navigator->frame()->moveBy(5, 3);
        emit navigator->frame()->signalItemMoved(old);
        QVERIFY(scene->panOffset() != pan);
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
        frame->setPos(0, 0);
        const QPointF pan = two->scene()->panOffset();
        frame->moveBy(6, 4);
        emit frame->signalItemMoved(QPointF(0, 0));
        QVERIFY(settle(two));
        const QPointF moved = two->scene()->panOffset();
        control()->slotClickedItem(Toolbar::SyncMap);
        QVERIFY(!control()->isCoupledSplit());
        QVERIFY2(moved != pan, qPrintable(QStringLiteral("%1,%2").arg(moved.x()).arg(moved.y())));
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
