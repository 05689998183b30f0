// The 3D view inside the program on the sample edition: the main toolbar's 3D button opens
// the Germany block diagram with its caption, toolbar commands reach the engine, the time
// slider of the Mitteleuropa blend group mirrors the map view's slider both ways, a map
// without relief gets the message, and loading another map closes the view. The 3D window
// is left as build/tests/terrain3d.png.
#include "../mapview/ProgramTestMain.h"

#include "../../TestFolders.h"
#include "catalogue/Map.h"
#include "catalogue/ZRMapManager.h"
#include "core/Language.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/ClickLabel.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/kit/Toolbar.h"
#include "mainwindow/skin/MyUI.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/Timeslider.h"
#include "mapview/TimesliderItem.h"
#include "mapview/TopTextItem.h"
#include "terrain3d/Map3DManager2.h"
#include "terrain3d/Map3DScene.h"
#include "terrain3d/Map3DToolbar.h"
#include "terrain3d/Map3DWidget.h"
#include "terrain3d/TimelineWidget.h"
#include "terrain3d/ZRTimelineWidget.h"
#include "terrain3d/engine/C3dfViewer.h"
#include "terrain3d/engine/CMap3DViewer.h"
#include "terrain3d/engine/Map3dlib.h"
#include "ui_HeaderWidget.h"

#include <QApplication>
#include <QButtonGroup>

#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QtTest>
#include <algorithm>

namespace {

const QString Germany = QStringLiteral("900100_020_01_01");
const QString BlendFirst = QStringLiteral("900100_030_01_01");

using mapviewtest::app;

// Answers the next message box, whenever it comes, and keeps its text.
class MessageCatcher : public QObject
{
public:
    MessageCatcher()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                text = box->text();
                box->accept();
                m_timer.stop();
            }
        });
        m_timer.start();
    }
    QString text;

private:
    QTimer m_timer;
};

// Colour classes of the blend members' block: the landscape's green land, the states' warm
// fills and the waters' sky-blue sea and blue rivers.
enum EColourClass { Green, Warm, Blue };

// Pixels of each class in the shot, skipping those near the background colour.
QVector<int> colourClasses(const QImage &shot, QRgb background, const QList<QRect> &covered)
{
    QVector<int> counts(3, 0);
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (std::any_of(covered.cbegin(), covered.cend(),
                    [x, y](const QRect &r) { return r.contains(x, y); }))
                continue;
            const QRgb p = shot.pixel(x, y);
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            if (qAbs(r - qRed(background)) + qAbs(g - qGreen(background))
                    + qAbs(b - qBlue(background))
                < 30)
                continue;
            if (b > r + 60)
                ++counts[Blue];
            else if (g > r + 25 && g > b + 25)
                ++counts[Green];
            else if (r > b + 40 && r > 60)
                ++counts[Warm];
        }
    }
    return counts;
}

} // namespace

class tst_Map3DWindow : public mapviewtest::ProgramFixture
{
    Q_OBJECT

private:
    Map3DManager2 *manager() const { return control()->map3DManager(); }

    // The engine's status line once a frame has been drawn after the command.
    QString statusAfter(int id)
    {
        Map3DToolbar *bar = manager()->toolbar();
        QTest::mouseClick(bar->button(id), Qt::LeftButton);
        QTest::qWait(50);
        const Map3dlib *engine = manager()->scene()->engine();
        return QString::fromStdString(engine->Viewer()->CurrentStatus());
    }

private slots:
    void initTestCase()
    {
        QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000);
        QVERIFY(QTest::qWaitForWindowExposed(produkt()->skinManager()));
        QVERIFY(mapviewtest::waitForMapInView(control(), Germany));
    }

    void toolbarButtonOpensTheBlockDiagram()
    {
        QVERIFY(!control()->hasMap3DManager() || !manager()->isOpen());
        Button *button = produkt()->skinManager()->toolbar()->button(Toolbar::View3D);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(control()->hasMap3DManager() && manager()->isOpen(), 5000);
        Map3DWidget *window = manager()->widget();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(manager()->toolbar()->isVisible());
        // A single map: no time panel, one relief file.
        QVERIFY(!manager()->timelineWidget()->isVisible());
        QCOMPARE(manager()->scene()->files().size(), 1);
        QVERIFY(manager()->scene()->files().first().endsWith(
            QStringLiteral("/Relief/") + Germany + QStringLiteral(".g3vizi")));
        const QString title = control()->activeView()->map()->titleWithPage();
        QVERIFY(!title.isEmpty());
        TopTextItem *caption = manager()->topTextItem();
        QCOMPARE(caption->text(), title);
        QVERIFY(caption->isVisible());
        // Centred over the view.
        const QRectF r = manager()->scene()->sceneRect();
        QVERIFY(
            qAbs(caption->mapRectToScene(caption->textRect()).center().x() - r.center().x()) < 1.5);
        // The engine loads at the first frames.
        QTRY_VERIFY_WITH_TIMEOUT(!manager()->scene()->loadPending(), 10000);
        // Opened in the middle of the main window, clear of its top bar.
        QWidget *main = produkt()->skinManager();
        const QRect home = main->geometry();
        QVERIFY2((window->frameGeometry().center() - home.center()).manhattanLength() <= 4,
            qPrintable(QStringLiteral("window at %1,%2").arg(window->x()).arg(window->y())));
        QWidget *bar = main->findChild<QWidget *>(QStringLiteral("topBarWidget"));
        QVERIFY(bar);
        QVERIFY(window->y() > bar->mapToGlobal(QPoint(0, bar->height())).y() - 1);
    }

    // The caption over the engine's picture is the text a plain painter draws: the engine's
    // texture uploads must not leave a row alignment behind that skews the painter's glyphs.
    void captionDrawnWhole()
    {
        QVERIFY(manager()->isOpen());
        Map3DWidget *window = manager()->widget();
        TopTextItem *caption = manager()->topTextItem();
        MainGraphicsView *view = window->view();
        const QRect inView = view->mapFromScene(caption->mapRectToScene(caption->textRect()))
                                 .boundingRect()
                                 .adjusted(1, 1, -1, -1);
        // The caption as a plain painter draws it, over black.
        QImage plain(view->viewport()->size(), QImage::Format_RGB32);
        plain.fill(Qt::black);
        {
            QPainter painter(&plain);
            view->render(&painter, QRectF(plain.rect()), view->viewport()->rect());
        }
        // Bright pixels per row of the caption's text.
        auto profile = [&](const QImage &image) {
            QVector<int> rows;
            for (int y = inView.top(); y <= inView.bottom(); ++y) {
                int bright = 0;
                for (int x = inView.left(); x <= inView.right(); ++x)
                    bright += qGray(image.pixel(x, y)) > 170 ? 1 : 0;
                rows << bright;
            }
            return rows;
        };
        const QVector<int> expected = profile(plain);
        int total = 0;
        for (int n : expected)
            total += n;
        QVERIFY(total > 20);
        // The screen may still show a frame from before the engine's first picture (blank or
        // half drawn), so wait until the caption's rows there match the plain ones; skewed
        // glyphs never do.
        int off = -1;
        const auto captionWhole = [&] {
            const QImage shot = view->screen()
                                    ->grabWindow(view->viewport()->winId())
                                    .toImage()
                                    .convertToFormat(QImage::Format_RGB32);
            const QVector<int> drawn = profile(shot);
            off = 0;
            for (int i = 0; i < drawn.size(); ++i)
                off += qAbs(drawn[i] - expected[i]);
            return off < total / 2;
        };
        QVERIFY2(QTest::qWaitFor(captionWhole, 10000),
            qPrintable(QStringLiteral("%1 of %2").arg(off).arg(total)));
    }

    void commandsReachTheEngine()
    {
        QVERIFY(manager()->isOpen());
        QCOMPARE(statusAfter(8), QStringLiteral("Überhöhung:110%"));
        QCOMPARE(Map3DScene::elevationFactor(), 1.1f);
        QCOMPARE(statusAfter(6), QStringLiteral("Überhöhung:100%"));
        QCOMPARE(statusAfter(11), QStringLiteral("Meeresspiegel: 100m"));
        QVERIFY(manager()->toolbar()->button(9)->isChecked());
        QCOMPARE(statusAfter(9), QStringLiteral("Meeresspiegel: aus"));
        // Let the sea level be seen in the picture.
        statusAfter(9);
        QTest::qWait(300);
        // What the window shows: QWidget::grab would re-render the OpenGL viewport outside a
        // paint and clear it.
        Map3DWidget *window = manager()->widget();
        const QImage shot = window->screen()->grabWindow(window->winId()).toImage();
        QVERIFY(!shot.isNull());
        QDir().mkpath(testtools::buildPath("tests"));
        QVERIFY(shot.save(testtools::buildPath("tests/terrain3d.png")));
    }

    // A double click in the view resets the model, and the toolbar's toggles go with it.
    void doubleClickResetsTheToolbarWithTheModel()
    {
        QVERIFY(manager()->isOpen());
        Map3DToolbar *bar = manager()->toolbar();
        const CMap3DViewer *model = manager()->scene()->engine()->Viewer();
        for (int id : {3, 5})
            QTest::mouseClick(bar->button(id), Qt::LeftButton);
        if (!model->IsSeaLevelOn())
            QTest::mouseClick(bar->button(9), Qt::LeftButton);
        QVERIFY(model->IsRotating());
        QCOMPARE(model->GetMouseMode(), 3);
        QVERIFY(model->IsSeaLevelOn());
        QWidget *viewport = manager()->widget()->view()->viewport();
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, viewport->rect().center());
        QVERIFY(!model->IsRotating());
        QCOMPARE(bar->button(3)->isChecked(), model->IsRotating());
        QCOMPARE(bar->button(4)->isChecked(), model->GetMouseMode() == 2);
        QCOMPARE(bar->button(5)->isChecked(), model->GetMouseMode() == 3);
        QCOMPARE(bar->button(9)->isChecked(), model->IsSeaLevelOn());
    }

    // Maximised after the block was turned with the mouse, the window fills the screen's
    // free area, not pushed down under its bottom edge; restored, it is back where it was.
    void maximisingAfterADragFillsTheScreen()
    {
        QVERIFY(manager()->isOpen());
        Map3DWidget *window = manager()->widget();
        QWidget *viewport = window->view()->viewport();
        const QPoint centre = viewport->rect().center();
        const float turn = manager()->scene()->engine()->Viewer()->Scene().Rotation()[2];
        QTest::mousePress(viewport, Qt::LeftButton, {}, centre);
        QMouseEvent move(QEvent::MouseMove, QPointF(centre + QPoint(5, 0)),
            QPointF(viewport->mapToGlobal(centre + QPoint(5, 0))), Qt::NoButton, Qt::LeftButton,
            Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre + QPoint(5, 0));
        QCOMPARE(manager()->scene()->engine()->Viewer()->Scene().Rotation()[2], turn + 4.0f);
        const QRect before = window->geometry();
        HeaderWidget *header = window->findChild<HeaderWidget *>(QStringLiteral("header"));
        QTest::mouseClick(header->ui->lblMinimize, Qt::LeftButton);
        QCOMPARE(window->geometry(), window->screen()->availableGeometry());
        QTest::mouseClick(header->ui->lblMinimize, Qt::LeftButton);
        QCOMPARE(window->geometry(), before);
    }

    void closeLabelClosesTheView()
    {
        Map3DWidget *window = manager()->widget();
        HeaderWidget *header = window->findChild<HeaderWidget *>(QStringLiteral("header"));
        QTest::mouseClick(header->ui->lblClose, Qt::LeftButton);
        QVERIFY(!manager()->isOpen());
        QVERIFY(!window->isVisible());
        QVERIFY(!manager()->toolbar()->isVisible());
        QVERIFY(!manager()->linkedView);
    }

    // Opened again on the same map the model stays loaded, but its switches start over with
    // the toolbar's: no button shows the opposite of what the model does.
    void reopenedViewDoesWhatItsToolbarShows()
    {
        Button *open = produkt()->skinManager()->toolbar()->button(Toolbar::View3D);
        QTest::mouseClick(open, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(manager()->isOpen(), 5000);
        QVERIFY(!manager()->scene()->loadPending());
        Map3DToolbar *bar = manager()->toolbar();
        const Map3dlib *engine = manager()->scene()->engine();
        for (int id : {3, 5, 11, 8})
            QTest::mouseClick(bar->button(id), Qt::LeftButton);
        QVERIFY(engine->Viewer()->IsRotating());
        QCOMPARE(engine->Viewer()->GetMouseMode(), 3);
        QVERIFY(engine->Viewer()->IsSeaLevelOn());
        closeLabelClosesTheView();

        QTest::mouseClick(open, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(manager()->isOpen(), 5000);
        QVERIFY(!manager()->scene()->loadPending());
        QCOMPARE(manager()->scene()->engine(), engine);
        QVERIFY(!bar->button(3)->isChecked());
        QVERIFY(!engine->Viewer()->IsRotating());
        QVERIFY(bar->button(4)->isChecked());
        QCOMPARE(engine->Viewer()->GetMouseMode(), 2);
        QVERIFY(!bar->button(9)->isChecked());
        QVERIFY(!engine->Viewer()->IsSeaLevelOn());
        // The next step of the height exaggeration starts from what the model shows.
        QCOMPARE(engine->Viewer()->Scene().TargetScale()[2], Map3DScene::elevationFactor());
        closeLabelClosesTheView();
    }

    // A language change reloads the model, which starts again unturned, dry and in rotate
    // mode; the toolbar's toggles start over with it.
    void languageChangeKeepsToolbarAndModelTogether()
    {
        QTest::mouseClick(
            produkt()->skinManager()->toolbar()->button(Toolbar::View3D), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(manager()->isOpen(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!manager()->scene()->loadPending(), 10000);
        Map3DToolbar *bar = manager()->toolbar();
        const Map3dlib *before = manager()->scene()->engine();
        for (int id : {3, 5, 9})
            QTest::mouseClick(bar->button(id), Qt::LeftButton);
        QVERIFY(before->Viewer()->IsRotating());

        QVERIFY(setLanguage(QStringLiteral("en")));
        struct BackToGerman
        {
            ~BackToGerman() { setLanguage(QStringLiteral("de")); }
        } backToGerman;
        QTRY_VERIFY_WITH_TIMEOUT(manager()->scene()->engine() != before
                && manager()->scene()->engine()->Viewer() && !manager()->scene()->loadPending(),
            10000);
        const CMap3DViewer *model = manager()->scene()->engine()->Viewer();
        QVERIFY(!model->IsRotating());
        QCOMPARE(bar->button(3)->isChecked(), model->IsRotating());
        QCOMPARE(bar->button(4)->isChecked(), model->GetMouseMode() == 2);
        QCOMPARE(bar->button(5)->isChecked(), model->GetMouseMode() == 3);
        QCOMPARE(bar->button(9)->isChecked(), model->IsSeaLevelOn());
        // The window's header speaks the new language too.
        HeaderWidget *header
            = manager()->widget()->findChild<HeaderWidget *>(QStringLiteral("header"));
        QCOMPARE(header->ui->lblClose->toolTip(), QStringLiteral("Quit"));
        QCOMPARE(header->ui->lblMinimize->toolTip(), QStringLiteral("Maximise"));
        closeLabelClosesTheView();
    }

    // The map browser over the map hides the 3D window, which then draws nothing: its
    // continuous redraw rests until the window is back, and then starts again.
    void hiddenWindowRestsItsRedraw()
    {
        QTest::mouseClick(
            produkt()->skinManager()->toolbar()->button(Toolbar::View3D), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(manager()->isOpen(), 5000);
        QTimer *redraw = manager()->scene()->redrawTimer();
        QTRY_VERIFY_WITH_TIMEOUT(redraw->isActive(), 10000);
        QButtonGroup *top = window()->topBarButtons();
        top->button(ZRSkinManager::BrowserButton)->click();
        QTRY_VERIFY(!manager()->widget()->isVisible());
        QVERIFY(manager()->isOpen());
        QVERIFY(!redraw->isActive());
        // The browser button again closes the browser and goes back to the map.
        top->button(ZRSkinManager::BrowserButton)->click();
        QVERIFY(!window()->ubersichtenWidget()->isVisible());
        QTRY_VERIFY(manager()->widget()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(redraw->isActive(), 10000);
        closeLabelClosesTheView();
    }

    void blendGroupSlidersMirror()
    {
        // One member is packed: the view opens once the group has been unpacked.
        control()->open3DView(BlendFirst);
        QTRY_VERIFY_WITH_TIMEOUT(manager()->isOpen(), 30000);
        QCOMPARE(control()->activeView()->map()->mapId(), BlendFirst);
        QCOMPARE(manager()->linkedView, control()->activeView());
        QCOMPARE(manager()->scene()->files().size(), 3);
        QVERIFY(manager()->timelineWidget()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!manager()->scene()->loadPending(), 10000);

        Timeslider *own = manager()->timeslider();
        Timeslider *map = control()->activeView()->timeslider();
        const float end = Timeslider::trackLength();
        // The map view's slider leads: the 3D slider follows and the caption names the
        // member the knob reached.
        QSignalSpy mapMoves(map, &Timeslider::signalIndexValueChanged);
        map->setSliderPosition(end);
        QTRY_COMPARE(own->sliderPosition(), map->sliderPosition());
        // Followed, the 3D slider does not move the map view's slider back.
        QCOMPARE(mapMoves.count(), 1);
        QVERIFY(qAbs(own->sliderPosition() - end) <= 1);
        QCOMPARE(manager()->captionMapId(), QStringLiteral("900100_030_01_03"));
        QCOMPARE(manager()->topTextItem()->text(),
            produkt()->mapManager()->mapTitleWithPage(QStringLiteral("900100_030_01_03")));
        // The 3D slider leads: the map view's slider follows.
        own->setSliderPosition(end / 4);
        QTRY_COMPARE(map->sliderPosition(), own->sliderPosition());
        QVERIFY(qAbs(own->sliderPosition() - end / 4) <= 1);
        // Closed, the view lets go of the map view it followed.
        closeLabelClosesTheView();
    }

    // The block shows the member the slider and the caption name, for every member.
    void blockShowsTheNamedMember_data()
    {
        QTest::addColumn<float>("share");
        QTest::addColumn<QString>("member");
        QTest::addColumn<int>("colours");
        QTest::newRow("Gewässer") << 1.0f << QStringLiteral("900100_030_01_03") << int(Blue);
        QTest::newRow("Staaten") << 0.5f << QStringLiteral("900100_030_01_02") << int(Warm);
        QTest::newRow("Landschaft") << 0.0f << QStringLiteral("900100_030_01_01") << int(Green);
    }

    void blockShowsTheNamedMember()
    {
        QFETCH(float, share);
        QFETCH(QString, member);
        QFETCH(int, colours);
        // Opened on the member, as from its map.
        control()->open3DView(member);
        QTRY_VERIFY_WITH_TIMEOUT(manager()->isOpen(), 30000);
        Map3DWidget *window = manager()->widget();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_VERIFY_WITH_TIMEOUT(!manager()->scene()->loadPending(), 10000);
        Timeslider *own = manager()->timeslider();
        QTRY_VERIFY_WITH_TIMEOUT(
            qAbs(own->sliderPosition() - share * Timeslider::trackLength()) <= 1, 10000);
        QTRY_COMPARE(
            manager()->topTextItem()->text(), produkt()->mapManager()->mapTitleWithPage(member));
        // The compact slider names the first and the last member under the track only.
        const QList<QPointF> labels = own->item()->labelPositions();
        QCOMPARE(labels.size(), 3);
        QVERIFY(!labels.first().isNull());
        QVERIFY(labels.at(1).isNull());
        QVERIFY(!labels.last().isNull());
        // The window opens at its form's size, well above its minimum.
        QVERIFY2(window->width() >= 1.5 * window->minimumWidth()
                && window->height() >= 1.4 * window->minimumHeight(),
            qPrintable(QStringLiteral("%1 x %2").arg(window->width()).arg(window->height())));

        MainGraphicsView *view = window->view();
        // The time panel is its slider widget in a two-pixel frame, 14 pixels off the view's
        // right and bottom edges, and leaves most of the block free.
        ZRTimelineWidget *panel = manager()->timelineWidget();
        const QWidget *slider = panel->timelineWidget();
        const QSize frame = panel->size() - slider->size();
        QVERIFY2(frame.width() >= 0 && frame.width() <= 4 * MyUI::scale() + 1 && frame.height() >= 0
                && frame.height() <= 4 * MyUI::scale() + 1,
            qPrintable(QStringLiteral("%1 x %2").arg(panel->width()).arg(panel->height())));
        const int margin = int(14 * MyUI::scale());
        QVERIFY(qAbs(view->width() - panel->geometry().right() - 1 - margin) <= 1);
        QVERIFY(qAbs(view->height() - panel->geometry().bottom() - 1 - margin) <= 1);
        QVERIFY(panel->width() * panel->height() * 4 < view->width() * view->height());

        // The colours of the frames after the change, beside the panels and the caption.
        const QList<QRect> covered {manager()->timelineWidget()->geometry(),
            manager()->toolbar()->geometry(),
            view->mapFromScene(manager()->topTextItem()->sceneBoundingRect()).boundingRect()};
        const Map3dlib *engine = manager()->scene()->engine();
        QTRY_VERIFY_WITH_TIMEOUT(engine->Viewer()->StatusCountdown() == 0, 10000);
        const auto shot = [view] {
            return view->screen()
                ->grabWindow(view->viewport()->winId())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        QVector<int> counts;
        const auto shows = [&] {
            const QImage image = shot();
            counts = colourClasses(image, image.pixel(2, image.height() - 3), covered);
            const int total = counts[Green] + counts[Warm] + counts[Blue];
            return total > 500 && counts[colours] * 2 > total;
        };
        const bool shownOk = QTest::qWaitFor(shows, 10000);
        QVERIFY2(shownOk,
            qPrintable(QStringLiteral("green %1, warm %2, blue %3")
                           .arg(counts[Green])
                           .arg(counts[Warm])
                           .arg(counts[Blue])));
    }

    // Made smaller, the 3D window keeps its toolbar and time slider whole in its view.
    void shrinkingTheWindowKeepsItsPanelsInView()
    {
        QVERIFY(manager()->isOpen());
        QVERIFY(manager()->timelineWidget()->isVisible());
        Map3DWidget *window = manager()->widget();
        const QSize size = window->size();
        window->resize(window->minimumSize());
        const QRect view = window->view()->rect();
        QTRY_VERIFY2(view.contains(manager()->timelineWidget()->geometry()),
            qPrintable(QStringLiteral("time panel at %1,%2")
                           .arg(manager()->timelineWidget()->x())
                           .arg(manager()->timelineWidget()->y())));
        QVERIFY(view.contains(manager()->toolbar()->geometry()));
        window->resize(size);
    }

    void loadingAnotherMapClosesTheView()
    {
        QVERIFY(manager()->isOpen());
        QVERIFY(mapviewtest::waitForMapInView(control(), Germany));
        QVERIFY(!manager()->isOpen());
        QVERIFY(!manager()->widget()->isVisible());
    }

    void mapWithoutReliefGetsTheMessage()
    {
        // Any catalogue map without a relief file.
        QString without;
        for (const QString &id : {QStringLiteral("900100_010_01_01"),
                 QStringLiteral("900100_040_01_01"), QStringLiteral("900100_050_01_01")}) {
            if (produkt()->mapManager()->mapEntry(id)
                && !QFileInfo::exists(produkt()->mapPath(id, MapFileStructure::Terrain))) {
                without = id;
                break;
            }
        }
        if (without.isEmpty())
            QSKIP("the sample edition has no map without relief among the tried ids");
        QVERIFY(mapviewtest::waitForMapInView(control(), without));
        MessageCatcher catcher;
        control()->show3DView(without);
        QCOMPARE(catcher.text,
            QStringLiteral("Das ausgewählte 3D Blockbild steht leider nicht zur Verfügung."));
        QVERIFY(!manager()->isOpen());
    }
};

int main(int argc, char **argv)
{
    return mapviewtest::runInProgram<tst_Map3DWindow>(argc, argv);
}

#include "tst_map3dwindow.moc"
