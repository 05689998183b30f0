// Map scenes without drawing: the blend frames of the view manager, zoom steps, drags and the
// keep-in-view rule, items glued to the map, the "pos" element, the caption and the graphics
// view's resize, gesture and drop handling.
#include "MapViewTestTools.h"

#include "mapview/ItemData.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/MapLayerView.h"
#include "mapview/MapViewTypes.h"
#include "mapview/MoveZoomScene.h"
#include "mapview/PageFrame.h"
#include "mapview/TopTextItem.h"
#include "mapview/ViewScene2.h"
#include "mapview/ZRScene.h"

#include "catalogue/Map.h"
#include "catalogue/MapInfoFile.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QGestureEvent>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

using namespace mapviewtest;

namespace {

// A placeable item as the annotation items are: a graphics item with position data.
class PlacedItem : public QGraphicsRectItem, public ItemData
{
public:
    // The rectangle base is built before ItemData, so the graphics item that ItemData is given
    // through "this" already exists as one.
    explicit PlacedItem(int kind = ItemKindTextContent)
        : QGraphicsRectItem(0, 0, 10, 10)
        , ItemData(this)
        , m_kind(kind)
    {
    }
    // The scene tells item kinds apart by this value: itemsFollowTheMap expects an item of kind
    // UserType + 99 to stay put although it has a map position.
    int type() const override { return m_kind; }

private:
    // Set once by the constructor. While the bases are being built it has no value yet, so nothing
    // there may rely on type().
    int m_kind;
};

// Puts an image of the size into the scene's first layer view as if it had been opened.
void fakeOpenImage(ViewScene2 &scene, double width, double height, const QSizeF &view)
{
    // Fills in by hand the sizes that opening a file would give, so that geometry can be tested
    // without a file on disk. View size and scene rectangle must agree, because the tests read map
    // positions as scene coordinates. With no pan, the middle of the image lies in the middle of
    // the view: pixel (1000, 500) of a 2000 x 1000 image falls on (400, 300) in an 800 x 600 view.
    scene.setSceneRect(0, 0, view.width(), view.height());
    MapViewState &state = *scene.viewState();
    state.imageWidth = width;
    state.imageHeight = height;
    state.viewWidth = view.width();
    state.viewHeight = view.height();
    // Nothing writes this file; only its name counts. The scene derives the map name "test" from
    // it, which pressWithoutMoveOnlyReportsActiveMap expects in the signal.
    scene.setMap(QStringLiteral("K_test.idx"), false);
}

// An 800 x 600 view without frame or scroll bars, so view and scene pixels agree.
void showPlainView(QGraphicsView &view)
{
    // The drag tests send viewport pixels and compare the result with scene units. A frame would
    // make the viewport smaller than the 800 x 600 scene rectangle, and scroll bars could shift
    // it, so a pointer step of 10 pixels could no longer be checked against fixed scene
    // coordinates.
    view.setFixedSize(800, 600);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.show();
}

} // namespace

// Qt Test calls the private slots in the order of their declaration and runs a test once per row
// of the _data slot with its name. Tests share nothing but the index files made in initTestCase;
// each builds its own scene, view or item, so rows and tests can be run singly. Tests of files
// opening use openLayerFiles with those indexes, tests of geometry use fakeOpenImage.
class TestMapScene : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void blendFrames_data();
    void blendFrames();
    void blendFrameMissing_data();
    void blendFrameMissing();
    void sliderOnSingleFileWarns();
    void setMapDecidesNewView();
    void zoomStep_data();
    void zoomStep();
    void dragThreshold_data();
    void dragThreshold();
    void pressWithoutMoveOnlyReportsActiveMap_data();
    void pressWithoutMoveOnlyReportsActiveMap();
    void dragPansAndReleaseKeepsMapInView_data();
    void dragPansAndReleaseKeepsMapInView();
    void dragFollowsThePointer();
    void keepMapInView_data();
    void keepMapInView();
    void storedViewRoundTrip_data();
    void storedViewRoundTrip();
    void itemsFollowTheMap();
    void wheelStepsFinishTransformOnce();
    void posElementWrite_data();
    void posElementWrite();
    void posElementRead_data();
    void posElementRead();
    void captionCentresAndReportsLeftClicks();
    void pageFramesKeepTheCatalogueRecord();
    void logoStaysInCorner();
    void viewRefitReportsSameSize();
    void gesturesBecomeSignals_data();
    void gesturesBecomeSignals();
    void dropsReportFirstFile();

private:
    // Owns the index files: they are deleted with the test object, so the paths in m_frames hold
    // for the whole run.
    QTemporaryDir m_dir;
    // Entry i is the frame with index i, while its file name counts from 1: entry 0 ends in
    // "_01.idx". Tests take their maps from the front of this list with mid() and do not change
    // it.
    QStringList m_frames;
};

void TestMapScene::initTestCase()
{
    // Nine frames of one time series (indexes only: nothing here decodes tiles).
    for (int i = 0; i < 9; ++i) {
        // One digit after the literal 0 is enough for 01 to 09; a tenth frame would get three
        // digits and break the naming scheme.
        m_frames << m_dir.filePath(QStringLiteral("K_900100_030_01_0%1.idx").arg(i + 1));
        // blendFrameMissing expects this 600 x 400 as the image size, so the two places must
        // change together.
        writeGridIndex(m_frames.last(), 600, 400);
    }
}

void TestMapScene::blendFrames_data()
{
    // Frame n sits in layer view n % 3. Slider segment s at 40 % shows frame s at alpha 0.4 over
    // frame s - 1 at alpha 1, and the third view is transparent. For segment 5, frame 5 in view 2
    // gets 0.4, frame 4 in view 1 gets 1, and frame 3 in view 0 gets 0. The order lists the bottom
    // view first, so the opaque view 1 comes before view 2.
    QTest::addColumn<int>("fileCount");
    QTest::addColumn<QList<int>>("segments"); // slider segments in order, 40 % each
    QTest::addColumn<QList<int>>("frames"); // frame shown by layer views 0, 1, 2
    QTest::addColumn<QList<float>>("alphas");
    QTest::addColumn<QList<int>>("order");
    QTest::newRow("five files, segment 3") << 5 << QList<int> {3} << QList<int> {3, 1, 2}
                                           << QList<float> {0.4f, 0, 1} << QList<int> {2, 1, 0};
    // The walk goes through every segment in turn, as a moving slider does, so each layer view
    // changes its file along the way and must end with the right one.
    QTest::newRow("walk to segment 5") << 9 << QList<int> {1, 2, 3, 4, 5} << QList<int> {3, 4, 5}
                                       << QList<float> {0, 1, 0.4f} << QList<int> {1, 2, 0};
    QTest::newRow("walk to segment 8")
        << 9 << QList<int> {1, 2, 3, 4, 5, 6, 7, 8} << QList<int> {6, 7, 8}
        << QList<float> {0, 1, 0.4f} << QList<int> {1, 2, 0};
    // Frames the map does not have leave the layer views as they are.
    QTest::newRow("two files, segment 3") << 2 << QList<int> {3} << QList<int> {0, 1, -1}
                                          << QList<float> {0.4f, 0, 1} << QList<int> {2, 1, 0};
    // Only the files stay as they are: segment 8 has no frame 7 or 8 here, yet alphas and order
    // are the same as in the nine-file row for segment 8.
    QTest::newRow("three files, segment 8") << 3 << QList<int> {8} << QList<int> {0, 1, 2}
                                            << QList<float> {0, 1, 0.4f} << QList<int> {1, 2, 0};
}

void TestMapScene::blendFrames()
{
    QFETCH(int, fileCount);
    QFETCH(QList<int>, segments);
    QFETCH(QList<int>, frames);
    QFETCH(QList<float>, alphas);
    ViewScene2 scene;
    // setMaps only takes the list of names; openLayerFiles then loads the first frames into the
    // layer views. The slider steps that follow start from frames 0, 1 and 2.
    scene.setMaps(m_frames.mid(0, fileCount), false);
    scene.openLayerFiles();
    for (int segment : segments)
        scene.slotIndexValueChanged(segment, 40);
    for (int view = 0; view < 3; ++view) {
        // An expected frame of -1 stands for a layer view without a file, which reports an empty
        // name. With two files that is view 2.
        const QString expected = frames.at(view) < 0 ? QString() : m_frames.at(frames.at(view));
        QCOMPARE(scene.layerView(view)->fileName(), expected);
        QCOMPARE(scene.layerView(view)->alpha(), alphas.at(view));
    }
    QTEST(scene.drawingOrder(), "order");
}

void TestMapScene::blendFrameMissing_data()
{
    QTest::addColumn<QList<bool>>("present"); // frames 0, 1, 2
    QTest::addColumn<QSize>("size");
    // The rows differ in which frame is left to give the size. With the first one missing, the
    // size has to come from a later frame, not simply from layer view 0.
    QTest::newRow("last missing") << QList<bool> {true, true, false} << QSize(600, 400);
    QTest::newRow("first missing") << QList<bool> {false, true, true} << QSize(600, 400);
    QTest::newRow("all missing") << QList<bool> {false, false, false} << QSize(0, 0);
}

// A frame that cannot be opened (a member still packed) leaves the view the size of the frames
// that did open, so it is still fitted and placed.
void TestMapScene::blendFrameMissing()
{
    QFETCH(QList<bool>, present);
    QFETCH(QSize, size);
    QStringList files = m_frames.mid(0, 3);
    for (int i = 0; i < 3; ++i) {
        // These names are never written to the directory, so opening them fails, while the other
        // entries still point to real indexes.
        if (!present.at(i))
            files[i] = m_dir.filePath(QStringLiteral("packed-%1.idx").arg(i));
    }
    ViewScene2 scene;
    scene.setMaps(files, false);
    scene.openLayerFiles();
    QCOMPARE(scene.imageSize(), size);
    // QSize(0, 0) counts as empty, so the scene must report itself as loaded as soon as one frame
    // has opened and as not loaded when none has.
    QCOMPARE(scene.isLoaded(), !size.isEmpty());
    for (int i = 0; i < 3; ++i)
        QCOMPARE(scene.layerView(i)->isLoaded(), present.at(i));
}

void TestMapScene::sliderOnSingleFileWarns()
{
    ViewScene2 scene;
    scene.setMap(m_frames.first(), false);
    // The expected message has to be announced before the call that prints it. It is also a check:
    // the test fails if the warning does not come. The pattern contains the source file and
    // function name, so renaming either breaks this test.
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression("^> .*MapViewManager.cpp \\d+: "
                           "sliderValueChanged$"));
    QVERIFY(!scene.sliderValueChanged(1, 50));
    QCOMPARE(scene.drawingOrder(), QList<int> {0});
    // Two frames, segment 1 at 100 %: frame 1 opaque over frame 0, no reordering.
    scene.setMaps(m_frames.mid(0, 2), false);
    // The return value is false here as well, although the alpha does change: with the slider at
    // 100 % the drawing order stays 0, 1.
    QVERIFY(!scene.sliderValueChanged(1, 100));
    QCOMPARE(scene.layerView(1)->alpha(), 1.0f);
    // The extra parentheses keep the comma inside the braces from splitting the macro argument.
    QCOMPARE(scene.drawingOrder(), (QList<int> {0, 1}));
}

void TestMapScene::setMapDecidesNewView()
{
    ViewScene2 scene;
    // Without any file the scene answers with the text "-1" as map name, not with an empty string.
    QCOMPARE(scene.mapNameAt(0), QStringLiteral("-1"));
    scene.setMap(m_frames.first(), false);
    // A first file asks for a new view. The flag stays set until it is cleared, so the test clears
    // it by hand before setting the same file again.
    QVERIFY(scene.newViewPending());
    QCOMPARE(scene.mapName(), QStringLiteral("900100_030_01_01"));
    scene.setNewViewPending(false);
    // The same file again must not ask for a new view, which would lose the user's zoom and
    // position; with true as second argument it does so even for an unchanged file.
    scene.setMap(m_frames.first(), false);
    QVERIFY(!scene.newViewPending());
    scene.setMap(m_frames.first(), true);
    QVERIFY(scene.newViewPending());
    // An empty list is ignored: the scene keeps the one file it had.
    scene.setMaps(QStringList(), false);
    QCOMPARE(scene.files().size(), 1);
}

void TestMapScene::zoomStep_data()
{
    // A delta of 120 is one notch of a usual mouse wheel. Up and down are not exact inverses:
    // 1.0876 * 0.9180 is about 0.998, so one notch up and one down does not return to precisely
    // 1.0. The rows at 2.0 and 0.05 pin the limits, where a further step leaves the zoom as it is.
    QTest::addColumn<double>("zoom");
    QTest::addColumn<float>("delta");
    QTest::addColumn<double>("expected");
    QTest::newRow("1.0 up") << 1.0 << 120.0f << 1.0876;
    QTest::newRow("2.0 up stays") << 2.0 << 120.0f << 2.0;
    QTest::newRow("0.05 down stays") << 0.05 << -120.0f << 0.05;
    QTest::newRow("1.0 down") << 1.0 << -120.0f << 0.9180;
}

void TestMapScene::zoomStep()
{
    QFETCH(double, zoom);
    QFETCH(float, delta);
    QFETCH(double, expected);
    ViewScene2 scene;
    fakeOpenImage(scene, 2000, 1000, QSizeF(800, 600));
    // The qualified name picks the one-argument setZoom of the base class; the scene's own
    // setZoom, used in storedViewRoundTrip, also takes the map point to centre.
    scene.MapViewManager::setZoom(float(zoom));
    // The step reports true in the rows at the limits too, so the return value does not tell
    // whether the zoom changed. The level is read after commitZoom.
    QVERIFY(scene.zoomStep(delta));
    scene.commitZoom(true, QPointF());
    QVERIFY2(
        qAbs(scene.zoomLevel() - expected) < 5e-4, qPrintable(QString::number(scene.zoomLevel())));
}

void TestMapScene::dragThreshold_data()
{
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<Qt::MouseButtons>("buttons");
    QTest::addColumn<bool>("drag");
    // Each axis is measured alone and rounded to whole units, and more than 2 on either one makes
    // a drag. So (2, 2) is none although the sum is 4, 2.4 rounds to 2 and is none, and 97 - 100 =
    // -3 counts by its absolute value. The left or right button must be held; with the middle
    // button even 50 units are no drag.
    QTest::newRow("2 and 2") << QPointF(102, 102) << Qt::MouseButtons(Qt::LeftButton) << false;
    QTest::newRow("3 in x") << QPointF(103, 100) << Qt::MouseButtons(Qt::LeftButton) << true;
    QTest::newRow("3 up in y") << QPointF(100, 97) << Qt::MouseButtons(Qt::RightButton) << true;
    QTest::newRow("rounded to 2") << QPointF(102.4, 100) << Qt::MouseButtons(Qt::LeftButton)
                                  << false;
    QTest::newRow("no button") << QPointF(150, 100) << Qt::MouseButtons() << false;
    QTest::newRow("middle button")
        << QPointF(150, 100) << Qt::MouseButtons(Qt::MiddleButton) << false;
}

void TestMapScene::dragThreshold()
{
    QFETCH(QPointF, position);
    QFETCH(Qt::MouseButtons, buttons);
    ViewScene2 scene;
    scene.setPressPosition(QPointF(100, 100));
    // The event is handed straight to isDrag without passing through a scene, so only the position
    // and the buttons set here, together with the press position, decide the result.
    QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMouseMove);
    event.setScenePos(position);
    event.setButtons(buttons);
    QTEST(scene.isDrag(&event), "drag");
    QVERIFY(!scene.isDrag(nullptr));
}

void TestMapScene::pressWithoutMoveOnlyReportsActiveMap_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("variant");
    QTest::addColumn<int>("activeIndex"); // -1: no report
    // The object name selects the index that is reported: ViewObject1 gives 0 and ViewObject2
    // gives 1. Variant 2 suppresses the report even for a name that would otherwise have one.
    QTest::newRow("first view") << "ViewObject1" << 0 << 0;
    QTest::newRow("second view") << "ViewObject2" << 1 << 1;
    QTest::newRow("variant 2") << "ViewObject1" << 2 << -1;
}

void TestMapScene::pressWithoutMoveOnlyReportsActiveMap()
{
    QFETCH(QString, name);
    QFETCH(int, variant);
    QFETCH(int, activeIndex);
    ViewScene2 scene(name);
    fakeOpenImage(scene, 2000, 1000, QSizeF(400, 300));
    scene.setVariant(variant);
    // Unlike showPlainView this leaves frame and scroll bars at their defaults, so viewport pixels
    // and scene points may differ. That is why the expected press position below goes through
    // mapToScene.
    QGraphicsView view(&scene);
    view.setFixedSize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy active(&scene, &ViewScene2::signalActiveMap);
    QSignalSpy presses(&scene, &ViewScene2::signalInternMousePress);
    const QPointF pan = scene.panOffset();
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, QPoint(50, 60));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(50, 60));
    QCOMPARE(active.size(), activeIndex < 0 ? 0 : 1);
    if (activeIndex >= 0) {
        QCOMPARE(active.first().at(0).toInt(), activeIndex);
        QCOMPARE(active.first().at(1).toString(), QStringLiteral("test"));
    }
    // One signal for press and release together: without a drag, the release adds no second one.
    // After a drag there is a further signal with the point (0, 0), see
    // dragPansAndReleaseKeepsMapInView.
    QCOMPARE(presses.size(), 1);
    QCOMPARE(presses.first().at(0).toPointF(), view.mapToScene(QPoint(50, 60)));
    QCOMPARE(scene.panOffset(), pan);
    QVERIFY(!scene.isPressedOnMap());
}

// While a fit is pending (a stored view about to be applied) the release leaves the map where
// the drag put it.
void TestMapScene::dragPansAndReleaseKeepsMapInView_data()
{
    QTest::addColumn<bool>("fitPending");
    QTest::newRow("brought back") << false;
    QTest::newRow("fit pending") << true;
}

void TestMapScene::dragPansAndReleaseKeepsMapInView()
{
    QFETCH(bool, fitPending);
    ViewScene2 scene;
    // At zoom 0.5 the map covers 150 .. 650 in x and 150 .. 450 in y. The drag from 400 to -300
    // moves it 700 units left, which puts its right edge at -50, well outside the middle half of
    // the view.
    fakeOpenImage(scene, 1000, 600, QSizeF(800, 600));
    scene.MapViewManager::setZoom(0.5f); // the map is 500 x 300, centred
    scene.setFitPending(fitPending);
    QCOMPARE(scene.fitPending(), fitPending);
    QGraphicsView view(&scene);
    showPlainView(view);
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy moves(&scene, &ViewScene2::signalInternMouseMove);
    QSignalSpy presses(&scene, &ViewScene2::signalInternMousePress);
    QTest::mousePress(view.viewport(), Qt::RightButton, {}, QPoint(400, 300));
    // A drag far to the left: the map leaves the middle half of the view.
    for (int x = 390; x >= -300; x -= 10) {
        // The move is built by hand so that it carries the held right button in its buttons, which
        // the drag check reads. Its own button is NoButton, as for any move. It also allows
        // positions outside the view, down to x = -300.
        QMouseEvent move(
            QEvent::MouseMove, QPointF(x, 300), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &move);
    }
    QVERIFY(!moves.isEmpty());
    // Taken before the release, since with a pending fit the release must leave the edge exactly
    // here.
    const double dragged = scene.imageRectInScene().right();
    QVERIFY(dragged < 200);
    QTest::mouseRelease(view.viewport(), Qt::RightButton, {}, QPoint(-300, 300));
    // Brought back until its right edge is 20 units inside the middle half (200 .. 600).
    const double right = fitPending ? dragged : 220.0;
    QVERIFY2(qAbs(scene.imageRectInScene().right() - right) <= 1.0,
        qPrintable(QString::number(scene.imageRectInScene().right())));
    // The end of a drag is told through the press signal too, with (0, 0) in place of a position,
    // so receivers must not take that point for a real press.
    QCOMPARE(presses.last().at(0).toPointF(), QPointF(0, 0));
    QVERIFY(!scene.isPressedOnMap());
}

// Moves inside the drag tolerance pan nothing, but the map catches up once the drag goes on:
// passing the press point again and again must not leave the map behind the pointer.
void TestMapScene::dragFollowsThePointer()
{
    ViewScene2 scene;
    fakeOpenImage(scene, 1000, 600, QSizeF(800, 600));
    scene.MapViewManager::setZoom(0.5f);
    QGraphicsView view(&scene);
    showPlainView(view);
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QPointF start = scene.panOffset();
    QTest::mousePress(view.viewport(), Qt::RightButton, {}, QPoint(400, 300));
    // The moves cross the tolerance around the press point several times: 402 and 400 are inside
    // it, 412 and 413 outside. Adding up only the steps that count as a drag, each from the move
    // before it, would give 10 + 10 + 1 = 21 in x and 0 in y. The expected pan is the pointer's
    // whole way from the press, 413 - 400 = 13 and 301 - 300 = 1.
    for (int x : {402, 412, 402, 400, 402, 412, 413}) {
        QMouseEvent move(
            QEvent::MouseMove, QPointF(x, 301), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &move);
    }
    // The pan is in scene units, not map pixels: at zoom 0.5 the 13 pixels of the pointer are
    // still a pan of 13.
    QCOMPARE(scene.panOffset() - start, QPointF(13, 1));
    QTest::mouseRelease(view.viewport(), Qt::RightButton, {}, QPoint(413, 301));
}

void TestMapScene::keepMapInView_data()
{
    QTest::addColumn<QPointF>("pan");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<QPointF>("edge"); // right/bottom or left/top edge that comes back
    QTest::newRow("inside") << QPointF(0, 0) << false << QPointF();
    // The unpanned map covers 150 .. 650 by 150 .. 450. Panned by -700 its right edge is at -50
    // and comes back to 200 + 20 = 220. Panned down by 600 its top is at 750 and comes back to 450
    // - 20 = 430, as the middle half of the height is 150 .. 450.
    QTest::newRow("left of middle") << QPointF(-700, 0) << true << QPointF(220, 0);
    QTest::newRow("below middle") << QPointF(0, 600) << true << QPointF(0, 430);
}

void TestMapScene::keepMapInView()
{
    QFETCH(QPointF, pan);
    QFETCH(bool, moves);
    QFETCH(QPointF, edge);
    ViewScene2 scene;
    fakeOpenImage(scene, 1000, 600, QSizeF(800, 600));
    scene.MapViewManager::setZoom(0.5f);
    scene.MapViewManager::panBy(pan);
    // The point passed is the middle of the 800 x 600 view. The result tells whether the map had
    // to be moved.
    QCOMPARE(scene.keepMapInView(QPointF(400, 300)), moves);
    const QRectF map = scene.imageRectInScene();
    // The x of the edge is compared with the right side of the map and the y with its top. A
    // coordinate of 0 means that this axis is not checked, so the "inside" row tests the return
    // value alone.
    if (edge.x() > 0)
        QVERIFY(qAbs(map.right() - edge.x()) <= 1.0);
    if (edge.y() > 0)
        QVERIFY(qAbs(map.top() - edge.y()) <= 1.0);
}

void TestMapScene::storedViewRoundTrip_data()
{
    QTest::addColumn<QSizeF>("image");
    QTest::addColumn<QPointF>("centre"); // map pixel in the middle of the view
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPointF>("fraction"); // x1 and y1 of the stored view
    // The fractions are the centre divided by the image size: 1024 / 4096 = 0.25 and 1536 / 2048 =
    // 0.75. These values and the zooms are exact in binary, so going through float loses nothing
    // and the comparisons can be strict.
    QTest::newRow("middle at 1.5")
        << QSizeF(4096, 2048) << QPointF(2048, 1024) << 1.5 << QPointF(0.5, 0.5);
    QTest::newRow("quarter at 0.75")
        << QSizeF(4096, 2048) << QPointF(1024, 1536) << 0.75 << QPointF(0.25, 0.75);
}

void TestMapScene::storedViewRoundTrip()
{
    // The view centre as fractions of the image, as a scene document stores it, and back.
    QFETCH(QSizeF, image);
    QFETCH(QPointF, centre);
    QFETCH(double, zoom);
    QFETCH(QPointF, fraction);
    ViewScene2 scene;
    fakeOpenImage(scene, image.width(), image.height(), QSizeF(1000, 800));
    // Puts the given map pixel into the middle of the view, which is (500, 400) for the 1000 x 800
    // used here; sceneToMap at that point must therefore give the pixel back.
    scene.setZoom(float(centre.x()), float(centre.y()), float(zoom));
    QCOMPARE(double(scene.zoomLevel()), zoom);
    const QPointF middle = scene.sceneToMap(QPointF(500, 400));
    QCOMPARE(middle.x() / image.width(), fraction.x());
    QCOMPARE(middle.y() / image.height(), fraction.y());

    QDomDocument doc;
    QVERIFY(doc.setContent(QStringLiteral("<mapInfo mapId=\"nix\"><view zoom=\"%1\" rel=\"1\" "
                                          "x1=\"%2\" y1=\"%3\" colored=\"0\"/></mapInfo>")
                               .arg(zoom)
                               .arg(fraction.x())
                               .arg(fraction.y())));
    MapExt map;
    map.readViewState(doc.documentElement());
    QVERIFY(map.hasStoredView());
    const StoredMapView stored = map.storedView();
    // With rel="1" the stored x and y are fractions of the image, so they must be multiplied by
    // the image size before setZoom can use them as map pixels: 0.25 * 4096 = 1024.
    QVERIFY(stored.relative);

    // A second, fresh scene, so that nothing left over from the first one can make the restored
    // view look right.
    ViewScene2 restored;
    fakeOpenImage(restored, image.width(), image.height(), QSizeF(1000, 800));
    restored.setZoom(
        float(stored.x * image.width()), float(stored.y * image.height()), float(stored.zoom));
    QCOMPARE(double(restored.zoomLevel()), zoom);
    QCOMPARE(restored.sceneToMap(QPointF(500, 400)), centre);
}

void TestMapScene::itemsFollowTheMap()
{
    MoveZoomScene scene;
    fakeOpenImage(scene, 2000, 1000, QSizeF(800, 600));
    // Of the four items only this one may move: it uses a map position, is visible and has a kind
    // the scene handles. The others each lack one of these. The scene owns them all once they are
    // added, so they are not deleted here.
    auto *glued = new PlacedItem;
    glued->setUseMapPosition(true);
    glued->setMapPosition(QPointF(1000, 500));
    auto *loose = new PlacedItem;
    loose->setPos(30, 40);
    auto *hiddenPath = new PlacedItem(ItemKindPathText);
    hiddenPath->setUseMapPosition(true);
    hiddenPath->setMapPosition(QPointF(10, 10));
    hiddenPath->setVisible(false);
    auto *other = new PlacedItem(QGraphicsItem::UserType + 99);
    other->setUseMapPosition(true);
    other->setMapPosition(QPointF(10, 10));
    for (QGraphicsItem *item :
        {static_cast<QGraphicsItem *>(glued), static_cast<QGraphicsItem *>(loose),
            static_cast<QGraphicsItem *>(hiddenPath), static_cast<QGraphicsItem *>(other)})
        scene.addItem(item);

    // This pans in the view manager directly, so updateItemPositions is called to carry the items
    // along. setZoomLevel further down needs no such call: it places the items itself and emits
    // signalSceneMoved once.
    scene.MapViewManager::panBy(QPointF(-150, 25));
    scene.updateItemPositions();
    QCOMPARE(glued->pos(), scene.mapToScene(QPointF(1000, 500)));
    // The item is glued to the middle of the image, which lies on (400, 300) before the pan
    // whatever the zoom is, so the expected position needs no scale.
    QCOMPARE(glued->pos(), QPointF(400 - 150, 300 + 25));
    QCOMPARE(loose->pos(), QPointF(30, 40));
    QCOMPARE(hiddenPath->pos(), QPointF());
    QCOMPARE(other->pos(), QPointF());

    QSignalSpy moved(&scene, &MoveZoomScene::signalSceneMoved);
    scene.setZoomLevel(0.5f);
    QCOMPARE(moved.size(), 1);
    QCOMPARE(glued->pos(), scene.mapToScene(QPointF(1000, 500)));

    // Storing a scene point and placing it again lands on the same point.
    scene.storeItemPosition(glued, QPointF(123, 456));
    scene.placeItem(glued);
    QVERIFY(QLineF(glued->pos(), QPointF(123, 456)).length() < 1e-6);
    // A null item must be accepted; the test passes here if the call returns.
    scene.placeItem(nullptr);
}

void TestMapScene::wheelStepsFinishTransformOnce()
{
    MoveZoomScene scene;
    fakeOpenImage(scene, 2000, 1000, QSizeF(400, 300));
    QGraphicsView view(&scene);
    view.setFixedSize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto wheel = [&] {
        // One notch up in the middle of the 400 x 300 view. Sending it to the viewport takes it
        // through the graphics view to the scene, as a real wheel event would.
        QWheelEvent event(QPointF(200, 150), view.viewport()->mapToGlobal(QPoint(200, 150)),
            QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view.viewport(), &event);
    };
    // An item glued to a map point off the pointer stays on that point through the steps.
    auto *glued = new PlacedItem;
    glued->setUseMapPosition(true);
    glued->setMapPosition(QPointF(1200, 600));
    scene.addItem(glued);
    QSignalSpy moved(&scene, &MoveZoomScene::signalSceneMoved);
    const float before = scene.zoomLevel();
    QElapsedTimer sinceStep;
    for (int i = 0; i < 3; ++i) {
        // Two waits of 300 ms put the last step about 600 ms after the first, still within the
        // first 700 ms interval. Without a restart the timer would end some 100 ms after the last
        // step, which the check of 650 ms below would catch.
        if (i > 0)
            QTest::qWait(300);
        wheel();
        sinceStep.restart();
        QVERIFY(scene.isTransformTimerActive(false));
    }
    QVERIFY(scene.zoomLevel() > before);
    // Every wheel step moves the scene at once and reports it; the timer only delays the end of
    // the transformation.
    QCOMPARE(moved.size(), 3);
    QVERIFY(QLineF(glued->pos(), scene.mapToScene(QPointF(1200, 600))).length() < 1e-6);
    // Each step starts the 700 ms interval again: the end comes one interval after the last
    // step (a coarse timer may fire 5 % early), not 700 ms after the first. A stalled machine
    // only makes it later.
    QTRY_VERIFY_WITH_TIMEOUT(!scene.isTransformTimerActive(false), 10000);
    QVERIFY2(sinceStep.elapsed() >= 650, qPrintable(QString::number(sinceStep.elapsed())));
    QVERIFY(!scene.isTransformTimerActive(true));

    // Releasing the right button finishes at once; the left button outside zoom mode not.
    wheel();
    // The releases go straight to the scene without a press before them, so the button alone
    // decides: the left one leaves the timer running, the right one ends it.
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    release.setButton(Qt::LeftButton);
    QCoreApplication::sendEvent(&scene, &release);
    QVERIFY(scene.isTransformTimerActive(false));
    QGraphicsSceneMouseEvent right(QEvent::GraphicsSceneMouseRelease);
    right.setButton(Qt::RightButton);
    QCoreApplication::sendEvent(&scene, &right);
    QVERIFY(!scene.isTransformTimerActive(false));
}

void TestMapScene::posElementWrite_data()
{
    QTest::addColumn<bool>("useMap");
    QTest::addColumn<QPointF>("position"); // scene position or map position
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    // Positions are written as fractions, of the scene size or, for items using map positions, of
    // the image size, and with six significant digits: 250 / 1000 = 0.25, 1024 / 4096 = 0.25,
    // 123.4567 / 1000 = 0.123457 and 0.01 / 600 = 1.66667e-05. A reader must therefore cope with
    // exponents.
    QTest::newRow("scene") << false << QPointF(250, 300) << "0.25"
                           << "0.5";
    QTest::newRow("map") << true << QPointF(1024, 512) << "0.25"
                         << "0.25";
    QTest::newRow("six digits") << false << QPointF(123.4567, 0.01) << "0.123457"
                                << "1.66667e-05";
}

void TestMapScene::posElementWrite()
{
    QFETCH(bool, useMap);
    QFETCH(QPointF, position);
    PlacedItem item;
    item.setUseMapPosition(useMap);
    if (useMap)
        item.setMapPosition(position);
    else
        item.setPos(position);
    // Scene width and height come first, then image width and height. The expected strings follow
    // from these numbers.
    const ItemXmlSizes sizes {1000, 600, 4096, 2048};
    QDomDocument document;
    QDomElement element = document.createElement(QStringLiteral("item"));
    document.appendChild(element);
    item.toXml(element, &sizes);
    const QDomElement pos = element.firstChildElement(QStringLiteral("pos"));
    // The fractions are marked with rel="1" for scene and map positions alike; without the mark
    // fromXml would read them as absolute coordinates.
    QCOMPARE(pos.attribute(QStringLiteral("rel")), QStringLiteral("1"));
    QTEST(pos.firstChildElement(QStringLiteral("x")).text(), "x");
    QTEST(pos.firstChildElement(QStringLiteral("y")).text(), "y");
    // The order of the children is part of the format tested here: x comes first.
    QCOMPARE(pos.firstChild().nodeName(), QStringLiteral("x"));
}

void TestMapScene::posElementRead_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("useMap");
    QTest::addColumn<QPointF>("expected");
    // The scene width 999.9 is cut to 999 before it is multiplied: 0.25 * 999 = 249.75 and 0.5 *
    // 999 = 499.5. Without the cut the results would be 249.975 and 499.95, and the tolerance of
    // 0.001 would reject them.
    QTest::newRow("relative to the scene")
        << "<item><pos rel=\"1\"><x>0.25</x><y>0.5</y></pos></item>" << false
        << QPointF(249.75, 600);
    QTest::newRow("scene size truncated")
        << "<item><pos rel=\"1\"><x>0.5</x><y>0</y></pos></item>" << false << QPointF(499.5, 0);
    QTest::newRow("relative to the map")
        << "<item><pos rel=\"1\"><x>0.25</x><y>0.25</y></pos></item>" << true << QPointF(1024, 512);
    QTest::newRow("rel 0 is absolute")
        << "<item><pos rel=\"0\"><x>12</x><y>34</y></pos></item>" << false << QPointF(12, 34);
    // Absolute values are taken as they are into whichever position the item uses, here the map
    // position.
    QTest::newRow("no rel is absolute")
        << "<item><pos><x>12</x><y>34</y></pos></item>" << true << QPointF(12, 34);
    QTest::newRow("rel not a number")
        << "<item><pos rel=\"x\"><x>12</x><y>34</y></pos></item>" << false << QPointF(12, 34);
    QTest::newRow("first pos only")
        << "<item><pos><x>1</x><y>2</y></pos><pos><x>7</x><y>8</y></pos></item>" << false
        << QPointF(1, 2);
    // Text that is no number and a missing y both read as 0.
    QTest::newRow("not numbers") << "<item><pos rel=\"1\"><x>abc</x></pos></item>" << false
                                 << QPointF(0, 0);
    QTest::newRow("no pos") << "<item/>" << false << QPointF(0, 0);
}

void TestMapScene::posElementRead()
{
    QFETCH(QString, xml);
    QFETCH(bool, useMap);
    QFETCH(QPointF, expected);
    QDomDocument document;
    QVERIFY(document.setContent(xml));
    const ItemXmlSizes sizes {999.9, 1200, 4096, 2048};
    PlacedItem item;
    item.setUseMapPosition(useMap);
    // Reading succeeds in every row, even without a pos element or with bad numbers, so the return
    // value does not tell whether a position was found.
    QVERIFY(item.fromXml(document.documentElement(), &sizes));
    const QPointF got = useMap ? item.mapPosition() : item.pos();
    // The position the item does not use must stay at its default; reading must not fill both.
    const QPointF untouched = useMap ? item.pos() : item.mapPosition();
    QVERIFY2(QLineF(got, expected).length() < 1e-3,
        qPrintable(QStringLiteral("%1,%2").arg(got.x()).arg(got.y())));
    QCOMPARE(untouched, QPointF());
}

void TestMapScene::captionCentresAndReportsLeftClicks()
{
    QGraphicsScene scene(0, 0, 1000, 300);
    auto *caption = new TopTextItem;
    caption->setText(QStringLiteral("Deutschland"));
    scene.addItem(caption);
    // This is QGraphicsItem::UserType, 65536, plus 32.
    QCOMPARE(caption->type(), 65568);
    caption->setPos(5, 4);
    // The slot is called directly, so the result does not depend on the scene's signals being
    // connected.
    caption->slotSceneRectChanged(QRectF(0, 0, 1000, 300));
    QCOMPARE(caption->pos(), QPointF(5, 4)); // not centred yet
    caption->setCentred(true);
    caption->slotSceneRectChanged(QRectF(0, 0, 1000, 300));
    const QRectF text = caption->textRect();
    // The text rectangle may start off the item's origin, so its x counts as well. With x = 4 and
    // a width of 100 the item would go to 500 - 54 = 446, and the text would cover 450 .. 550
    // around the middle. The vertical position stays as set.
    QCOMPARE(caption->pos().x(), 500 - (0.5 * text.width() + text.x()));
    QCOMPARE(caption->pos().y(), 4.0);
    QVERIFY(caption->flags() & QGraphicsItem::ItemIsSelectable);
    QVERIFY(caption->font().bold());

    QSignalSpy pressed(caption, &TopTextItem::signalMousePressed);
    QGraphicsView view(&scene);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The middle of the text is mapped from the item to the scene and on to the viewport, so the
    // click hits the caption wherever the view has put it.
    const QPoint at = view.mapFromScene(caption->mapToScene(text.center()));
    QTest::mousePress(view.viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(view.viewport(), Qt::RightButton, {}, at);
    QCOMPARE(pressed.size(), 0);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(pressed.size(), 1);
}

// The preview draws a missing map's frame differently: the record must carry the catalogue's
// answer, and a copy handed around keeps its own outline.
void TestMapScene::pageFramesKeepTheCatalogueRecord()
{
    MapFrame missing;
    missing.mapKey = QStringLiteral("900100_030_01_02");
    missing.doublePageId = QStringLiteral("900100_030_031");
    missing.title = QStringLiteral("Łódź und Umgebung");
    missing.present = false;
    missing.bounds = QRectF(200, 100, 400, 300);
    missing.points = {QPointF(200, 100), QPointF(600, 400)};
    // A copy that differs only in key and presence, so a difference in the installed flags can
    // come only from the catalogue's answer.
    MapFrame installed = missing;
    installed.mapKey = QStringLiteral("900100_030_01_01");
    installed.present = true;
    const QMap<QString, PageFrame> frames
        = PageFrame::fromMapFrames({{missing.mapKey, missing}, {installed.mapKey, installed}});
    const PageFrame gone = frames.value(missing.mapKey);
    QVERIFY(!gone.installed);
    QVERIFY(frames.value(installed.mapKey).installed);
    QCOMPARE(gone.pageId, missing.doublePageId);
    QCOMPARE(gone.title, missing.title);
    QCOMPARE(gone.rectangle.x, 200.f);
    QCOMPARE(gone.rectangle.height, 300.f);
    QCOMPARE(gone.outline.size(), 2);
    // A new frame counts as installed by default, so fromMapFrames has to copy the catalogue's
    // flag; otherwise a missing map would pass for an installed one.
    QVERIFY(PageFrame().installed);

    // Changes one point of the copy and adds another. The source must still have two points, the
    // first at x = 200, which would fail if both shared one list.
    PageFrame copy = gone;
    copy.outline[0] = Vector2(1, 1);
    copy.outline.append(Vector2(2, 2));
    QCOMPARE(gone.outline.size(), 2);
    QCOMPARE(gone.outline.at(0).x, 200.f);
}

void TestMapScene::logoStaysInCorner()
{
    ZRScene scene;
    scene.setSceneRect(0, 0, 800, 600);
    QPixmap logo(100, 40);
    logo.fill(Qt::red);
    scene.addLogo(3, logo);
    // The logo sits on the bottom edge with 25 units left free on its right, which gives (675,
    // 560) here.
    QCOMPARE(scene.logo()->pos(), QPointF(800 - 100 - 25, 600 - 40));
    QPixmap second(10, 10);
    scene.addLogo(0, second);
    // The second call leaves the first logo in place: it is still 100 x 40, not 10 x 10.
    QCOMPARE(scene.logo()->pixmap().size(), QSize(100, 40));
    scene.setSceneRect(0, 0, 1000, 700);
    QCOMPARE(scene.logo()->pos(), QPointF(1000 - 125, 700 - 40));
    scene.setSceneRect(0, 0, 0, 700); // empty: left where it is
    QCOMPARE(scene.logo()->pos(), QPointF(1000 - 125, 700 - 40));
    // A hidden logo is not moved either, so its position is still that of the 1000 x 700 scene.
    scene.logo()->setVisible(false);
    scene.setSceneRect(0, 0, 500, 500);
    QCOMPARE(scene.logo()->pos(), QPointF(1000 - 125, 700 - 40));
    QVERIFY(!scene.isDefaultMap());
    scene.setMap(QStringLiteral("/x/default.idx"), false);
    QVERIFY(scene.isDefaultMap());
}

void TestMapScene::viewRefitReportsSameSize()
{
    ViewScene2 scene;
    MainGraphicsView view;
    view.setScene(&scene);
    // The view hears of its size through its viewport.
    QSignalSpy changed(&scene, &QGraphicsScene::sceneRectChanged);
    // The view is never shown; the resize event sent by hand stands for the layout. The scene
    // rectangle must take the new size with its origin at (0, 0).
    QResizeEvent grow(QSize(640, 480), QSize(100, 100));
    QCoreApplication::sendEvent(view.viewport(), &grow);
    QCOMPARE(scene.sceneRect(), QRectF(0, 0, 640, 480));
    changed.clear();
    QResizeEvent same(QSize(640, 480), QSize(640, 480));
    QCoreApplication::sendEvent(view.viewport(), &same);
    // QGraphicsScene does not emit sceneRectChanged for an unchanged rectangle. The view therefore
    // first sets one shifted by (-1, -1) and then the real one, so listeners such as a centred
    // caption are told even when the size is the same. Both signals are needed, and the last one
    // must leave the rectangle at the origin.
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.first().at(0).toRectF(), QRectF(-1, -1, 640, 480));
    QCOMPARE(scene.sceneRect(), QRectF(0, 0, 640, 480));
    // The settle timer runs once, 600 ms after the last change; closing the view stops it.
    QVERIFY(scene.isSceneTimerActive(ViewScene2::SceneRectTimer));
    view.close();
    QVERIFY(!scene.isSceneTimerActive(ViewScene2::SceneRectTimer));
}

void TestMapScene::gesturesBecomeSignals_data()
{
    QTest::addColumn<QList<int>>("present");
    QTest::addColumn<QList<int>>("emitted");
    // A swipe takes the place of a pan in the same event, so only the swipe is reported. A pinch
    // is reported beside either of them.
    QTest::newRow("pan and pinch") << QList<int> {Qt::PanGesture, Qt::PinchGesture}
                                   << QList<int> {Qt::PanGesture, Qt::PinchGesture};
    QTest::newRow("swipe and pan")
        << QList<int> {Qt::SwipeGesture, Qt::PanGesture} << QList<int> {Qt::SwipeGesture};
    QTest::newRow("swipe, pan, pinch") << QList<int> {Qt::SwipeGesture, Qt::PanGesture,
        Qt::PinchGesture} << QList<int> {Qt::SwipeGesture, Qt::PinchGesture};
    QTest::newRow("pinch") << QList<int> {Qt::PinchGesture} << QList<int> {Qt::PinchGesture};
}

void TestMapScene::gesturesBecomeSignals()
{
    QFETCH(QList<int>, present);
    QFETCH(QList<int>, emitted);
    MainGraphicsView view;
    // The event and this list only point to the gestures, so the objects on the stack must live
    // until the event has been delivered.
    QList<QGesture *> gestures;
    QPanGesture pan;
    QPinchGesture pinch;
    QSwipeGesture swipe;
    for (int type : present)
        gestures << (type == Qt::PanGesture ? static_cast<QGesture *>(&pan)
                : type == Qt::PinchGesture  ? static_cast<QGesture *>(&pinch)
                                            : static_cast<QGesture *>(&swipe));
    QList<int> got;
    connect(&view, &MainGraphicsView::signalGesture, [&](Qt::GestureType type, QGesture *gesture) {
        // A failed comparison leaves only the lambda, before the type is noted, so the comparison
        // of the lists at the end fails as well.
        QCOMPARE(gesture->gestureType(), type);
        got << type;
    });
    // The view objects grab the gestures on the viewport.
    for (Qt::GestureType type : {Qt::PanGesture, Qt::PinchGesture, Qt::SwipeGesture})
        view.viewport()->grabGesture(type);
    QGestureEvent event(gestures);
    QCoreApplication::sendEvent(view.viewport(), &event);
    QCOMPARE(got, emitted);
}

void TestMapScene::dropsReportFirstFile()
{
    MainGraphicsView view;
    QSignalSpy dropped(&view, &MainGraphicsView::signalDroppedFile);
    QMimeData files;
    // Several files may be dropped at once, but one signal with the local path of the first is
    // expected, not its URL.
    files.setUrls({QUrl::fromLocalFile("/tmp/a/K_1.idx"), QUrl::fromLocalFile("/tmp/b.idx"),
        QUrl::fromLocalFile("/tmp/c.png")});
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    // A drop reaches the widget that the drag entered.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QCoreApplication::sendEvent(view.viewport(), &drop);
    QCOMPARE(dropped.size(), 1);
    QCOMPARE(dropped.first().at(0).toString(), QStringLiteral("/tmp/a/K_1.idx"));
    QVERIFY(drop.isAccepted());

    // Plain text carries no URLs, so even a text that looks like a file name must not be reported:
    // the count stays at 1 from the drop before.
    QMimeData text;
    text.setText(QStringLiteral("K_1.idx"));
    QDragEnterEvent enterText(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &enterText);
    QDropEvent plain(QPointF(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &plain);
    QCOMPARE(dropped.size(), 1);
}

// Creates the QApplication that the widgets and pixmaps in these tests need before any slot runs.
// The moc file is included after it because the class with Q_OBJECT is defined in this source file
// rather than in a header.
QTEST_MAIN(TestMapScene)
#include "tst_mapscene.moc"
