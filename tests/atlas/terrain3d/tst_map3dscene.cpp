// The 3D window's scene: toolbar commands, mouse, wheel and pinch turned into engine calls,
// the blend phase, the parameter string, and the terrain drawn in an OpenGL view under Xvfb.
#include "../../TestFolders.h"
#include "TerrainFixtures.h"
#include "imagelib/Map3dLog.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/OpenGLWidget.h"
#include "terrain3d/Map3DScene.h"
#include "terrain3d/engine/C3dfViewer.h"
#include "terrain3d/engine/CMap3DViewer.h"
#include "terrain3d/engine/Map3dlib.h"

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QPinchGesture>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace terrainfixtures;

namespace {

// A scene whose engine has a viewer (its load of a missing file fails before any GL work).
CMap3DViewer *prepared(Map3DScene &scene)
{
    scene.engine()->ReadMapfile("/nonexistent/relief.g3vizi", "");
    return scene.engine()->Viewer();
}

bool isBackground(QRgb p)
{
    return qAbs(qRed(p) - 40) < 4 && qAbs(qGreen(p) - 40) < 4 && qAbs(qBlue(p) - 60) < 4;
}

// The green texture of the test relief.
bool isBlock(QRgb p)
{
    return qGreen(p) > qRed(p) + 30 && qGreen(p) > qBlue(p) + 30;
}

// The status line's white glyphs (walls and block stay darker).
bool isGlyph(QRgb p)
{
    return qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240;
}

int count(const QImage &image, bool (*test)(QRgb))
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}

// Block pixels that the water turned clearly towards blue between two pictures.
int wetted(const QImage &before, const QImage &after)
{
    int n = 0;
    for (int y = 0; y < qMin(before.height(), after.height()); ++y)
        for (int x = 0; x < qMin(before.width(), after.width()); ++x) {
            const QRgb a = before.pixel(x, y), b = after.pixel(x, y);
            n += isBlock(a) && qBlue(b) - qGreen(b) > qBlue(a) - qGreen(a) + 15 ? 1 : 0;
        }
    return n;
}

void mouse(Map3DScene &scene, QEvent::Type type, QPointF pos, Qt::MouseButtons buttons)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(pos);
    event.setButtons(buttons);
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
    QApplication::sendEvent(&scene, &event);
}

} // namespace

class TestMap3DScene : public QObject
{
    Q_OBJECT

private slots:
    void elevationNeverBelowOneAndSeaLevelKeptOverReset()
    {
        Map3DScene scene;
        CMap3DViewer *viewer = prepared(scene);
        for (int id : {8, 8, 7, 7, 7})
            scene.command(id);
        QCOMPARE(Map3DScene::elevationFactor(), 1.0f);
        QCOMPARE(viewer->Scene().TargetScale()[2], 1.0f);
        for (int i = 0; i < 11; ++i)
            scene.command(Map3DScene::CMD_SEA_PLUS);
        QCOMPARE(Map3DScene::seaLevel(), 1100.0f);
        QVERIFY(viewer->IsSeaLevelOn());
        scene.command(Map3DScene::CMD_RESET);
        QVERIFY(!viewer->IsSeaLevelOn());
        scene.command(Map3DScene::CMD_SEA_PLUS);
        QCOMPARE(viewer->SeaLevelTarget(), 1200.0f);
        // A new show starts from the stored defaults again.
        scene.resetState();
        scene.command(Map3DScene::CMD_SEA_MINUS);
        QCOMPARE(Map3DScene::seaLevel(), -100.0f);
    }

    void zoomCommandsWheelAndPinch()
    {
        Map3DScene scene;
        CMap3DViewer *viewer = prepared(scene);
        scene.command(Map3DScene::CMD_ZOOM_IN);
        QCOMPARE(viewer->Scene().Zoom(), 1.12f);
        scene.command(Map3DScene::CMD_ZOOM_OUT);
        QCOMPARE(viewer->Scene().Zoom(), 1.12f * 0.88f);
        scene.command(Map3DScene::CMD_RESET);
        QGraphicsSceneWheelEvent wheel(QEvent::GraphicsSceneWheel);
        wheel.setDelta(120);
        QApplication::sendEvent(&scene, &wheel);
        QCOMPARE(viewer->Scene().Zoom(), 1.12f);
        QVERIFY(wheel.isAccepted());
        QPinchGesture pinch;
        pinch.setChangeFlags(QPinchGesture::ScaleFactorChanged);
        pinch.setScaleFactor(1.05);
        scene.slotGesture(Qt::PinchGesture, &pinch);
        QCOMPARE(viewer->Scene().Zoom(), 1.12f * 1.05f);
        scene.slotGesture(Qt::SwipeGesture, &pinch);
        scene.slotGesture(Qt::PinchGesture, nullptr);
        QCOMPARE(viewer->Scene().Zoom(), 1.12f * 1.05f);
    }

    void dragsRotateOrMove()
    {
        Map3DScene scene;
        CMap3DViewer *viewer = prepared(scene);
        // A move that follows no press since the scene was made moves nothing.
        mouse(scene, QEvent::GraphicsSceneMouseMove, {50, 50}, Qt::LeftButton);
        QCOMPARE(viewer->Scene().Rotation()[2], 0.0f);
        scene.engine()->SetMouseMode(2);
        mouse(scene, QEvent::GraphicsSceneMousePress, {100, 100}, Qt::LeftButton);
        mouse(scene, QEvent::GraphicsSceneMouseMove, {110, 100}, Qt::LeftButton);
        QCOMPARE(viewer->Scene().Rotation()[2], 8.0f);
        QCOMPARE(viewer->Scene().Rotation()[0], 0.0f);
        mouse(scene, QEvent::GraphicsSceneMouseRelease, {110, 100}, Qt::NoButton);
        // Move mode: the same drag, a little downward, moves by 0.225 model units a pixel at
        // zoom 1; the screen's y runs against the model's.
        scene.command(Map3DScene::CMD_MOUSE_MOVE);
        mouse(scene, QEvent::GraphicsSceneMousePress, {300, 300}, Qt::LeftButton);
        mouse(scene, QEvent::GraphicsSceneMouseMove, {310, 304}, Qt::LeftButton);
        QCOMPARE(viewer->Scene().TranspX(), 2.25f);
        QCOMPARE(viewer->Scene().TranspY(), -0.9f);
        QCOMPARE(viewer->Scene().Rotation()[2], 8.0f);
        mouse(scene, QEvent::GraphicsSceneMouseRelease, {310, 304}, Qt::NoButton);
        // A double click resets the model and goes back to rotating.
        mouse(scene, QEvent::GraphicsSceneMouseDoubleClick, {310, 304}, Qt::LeftButton);
        QCOMPARE(viewer->Scene().TranspX(), 0.0f);
        QCOMPARE(scene.engine()->GetMouseMode(), 2);
    }

    void phaseItems_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("item");
        QTest::newRow("above 100") << 150 << "phase=1";
        QTest::newRow("negative") << -5 << "phase=0";
        QTest::newRow("quarter") << 25 << "phase=0.25";
        QTest::newRow("third") << 33 << "phase=0.33";
        QTest::newRow("half") << 50 << "phase=0.5";
    }

    void phaseItems()
    {
        QFETCH(int, value);
        QTEST(QString::fromStdString(Map3DScene::phaseItem(value)), "item");
    }

    void parameterStringAndReloads()
    {
        Map3DScene scene;
        scene.setBackgroundColor(Qt::white);
        scene.setFiles({"/a/1.g3vizi"});
        QVERIFY(scene.loadPending());
        const QString one = scene.parameterString();
        QVERIFY2(one.startsWith(
                     "background=1,1,1&textoffset=250&zoom=1.25&rotation=-45.0,0.0,22.5&language="),
            qPrintable(one));
        QVERIFY(!one.contains("phase2="));
        QVERIFY(one.contains("&fontscale="));
        // The same list again does not reload; a blend group sends its second file.
        scene.setFiles({"/a/1.g3vizi"});
        QVERIFY(!scene.loadPending());
        scene.setFiles({"/a/1.g3vizi", "/a/2.g3vizi", "/a/3.g3vizi"});
        QVERIFY(scene.loadPending());
        QVERIFY(scene.parameterString().contains("&phase2=/a/2.g3vizi&"));
        QVERIFY(!scene.parameterString().contains("3.g3vizi"));
        scene.setFiles({});
        QVERIFY(!scene.loadPending());
        QCOMPARE(scene.files().size(), 3);
    }

    void drawsReliefInOpenGLView()
    {
        // A green block whose left quarter lies at sea level, so raised water covers it.
        QTemporaryDir dir;
        const QString texture = dir.filePath("map.jpg");
        const QString profile = dir.filePath("profile.png");
        QVERIFY(writePicture(texture, 256, 256, QColor(60, 140, 60)));
        QVERIFY(writeProfilePng16(
            profile, 64, 64, [](int x, int y) { return x < 16 ? 0 : 10 * (x + y); }));
        QJsonObject spec = terrainSpec(55.0, 47.0, 15.0, 5.0);
        spec["graphics"] = texture;
        spec["profile_png"] = profile;
        const QString relief = dir.filePath("relief.g3vizi");
        QVERIFY(writeSegment(relief, spec));

        if (qEnvironmentVariableIsSet("TERRAIN_LOG"))
            RAro3Z::SetMap3dLogHandler([](const std::string &line) {
                if (line.find("glError") != std::string::npos
                    || line.find("*****") != std::string::npos)
                    fprintf(stderr, "%s\n", line.c_str());
            });
        MainGraphicsView view;
        view.resize(640, 480);
        Map3DScene scene;
        scene.setSceneRect(0, 0, 640, 480);
        view.setScene(&scene);
        scene.setBackgroundColor(QColor(40, 40, 60));
        scene.setFiles({relief});
        QSignalSpy variants(&scene, &Map3DScene::signalVariantenView);
        scene.setVariantsPending(true);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_VERIFY_WITH_TIMEOUT(scene.engine()->Viewer() != nullptr, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(variants.count() == 1, 30000);
        // What the window shows. QWidget::grab cannot be used: it re-renders the OpenGL
        // viewport outside a paint, which clears its frame buffer to the last clear colour.
        const auto shoot = [&view] { return view.screen()->grabWindow(view.winId()).toImage(); };
        const int all = 640 * 480;
        QImage dry;
        QTRY_VERIFY_WITH_TIMEOUT((dry = shoot(), count(dry, isBlock) > all / 50), 30000);
        QVERIFY(count(dry, isBackground) > all / 2);

        // Raised water covers the sea-level quarter; the status line shows the new factor.
        scene.command(Map3DScene::CMD_SEA_PLUS);
        scene.command(Map3DScene::CMD_ELEVATION_PLUS);
        QImage wet;
        QTRY_VERIFY_WITH_TIMEOUT((wet = shoot(), wetted(dry, wet) > all / 200), 30000);
        QVERIFY(wet.save(testtools::buildPath("tests/map3dscene.png")));
        QVERIFY(count(wet, isGlyph) > 20);
        QVERIFY(count(wet, isBlock) > all / 50);
        QVERIFY(scene.redrawTimer()->isActive());
        QVERIFY(!scene.engine()->Viewer()->LoadFailed());
    }
};

QTEST_MAIN(TestMap3DScene)
#include "tst_map3dscene.moc"
