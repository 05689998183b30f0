// The map drawn with OpenGL in a real view under Xvfb: the pixels of the sample maps against
// the pictures they were made from, tiles that cannot be decoded, tile loading with another
// context current, the first drawing of a new map and dropped pyramids.
#include "MapViewTestTools.h"

#include "../../TestFolders.h"
#include "imagelib/CDataRect.h"
#include "imagelib/LayerCompositor.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/MapLayerView.h"
#include "mapview/OpenGLWidget.h"
#include "mapview/ViewObject.h"
#include "mapview/ViewScene2.h"

#include <QDropEvent>
#include <QMimeData>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLPaintDevice>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace mapviewtest;

namespace {

const QColor CLEAR_COLOUR(2, 84, 148);
const QColor FLAT_GREEN(20, 160, 60);

// A map scene in its own OpenGL view.
struct MapWindow
{
    explicit MapWindow(const QSize &size, const QString &name = QString())
        : scene(name)
    {
        view.setScene(&scene);
        view.setFrameShape(QFrame::NoFrame);
        view.resize(size);
        view.show();
    }

    // Repaints and reads back what the view drew.
    QImage drawn() { return mapviewtest::drawnPixels(view); }

    // Draws until no tile of the drawn level waits any more; between frames the idle loading
    // runs with whatever context `between` leaves current (none by default).
    bool settle(const std::function<void()> &between = {})
    {
        for (int i = 0; i < 400; ++i) {
            if (between)
                between();
            if (drawn().isNull())
                return false;
            QTest::qWait(5);
            if (!scene.hasPendingTiles() && !scene.isSceneTimerActive(ViewScene2::UpdateTimer))
                return true;
        }
        return false;
    }

    ViewScene2 scene;
    MainGraphicsView view;
};

// Puts its scene into a view, as the program's view objects do.
class SceneHolder : public ViewObject
{
public:
    explicit SceneHolder(ViewScene2 *scene)
        : ViewObject(QStringLiteral("SceneHolder"), nullptr)
        , m_scene(scene)
    {
    }
    ViewScene2 *scene() const override { return m_scene; }

private:
    ViewScene2 *m_scene;
};

// A current OpenGL context without a window, in the map views' share group, for layer views
// used on their own.
struct OffscreenGL
{
    OffscreenGL()
    {
        surface.create();
        context.setShareContext(QOpenGLContext::globalShareContext());
        if (context.create())
            context.makeCurrent(&surface);
    }
    ~OffscreenGL() { context.doneCurrent(); }
    bool ready() const { return QOpenGLContext::currentContext() == &context; }

    QOffscreenSurface surface;
    QOpenGLContext context;
};

// Mean absolute difference per channel of two pictures of the same size.
double meanDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 1e9;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            sum += qAbs(qRed(p[x]) - qRed(q[x])) + qAbs(qGreen(p[x]) - qGreen(q[x]))
                + qAbs(qBlue(p[x]) - qBlue(q[x]));
    }
    return sum / (3.0 * a.width() * a.height());
}

// The picture as the view shows it: over the dark blue behind the map.
QImage overClearColour(const QImage &picture)
{
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(CLEAR_COLOUR);
    QPainter painter(&out);
    painter.drawImage(0, 0, picture);
    return out;
}

// Fine detail that coarser levels lose: a one-pixel checker in two colours, with bands.
QImage checker(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                ((x + y) & 1) ? qRgb(240, (x / 64) * 20 % 256, 10)
                              : qRgb(10, 200, (y / 64) * 20 % 256));
    return image;
}

} // namespace

class TestMapDrawing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sampleMapsMatchTheirPictures_data();
    void sampleMapsMatchTheirPictures();
    void undecodableTilesShowTheirFallback();
    void tilesLoadIntoTheViewsContext_data();
    void tilesLoadIntoTheViewsContext();
    void sceneDrawsBetweenPainterCalls();
    void preloadedLevels_data();
    void preloadedLevels();
    void texturesFollowTheLayerMode();
    void texturesAreReusedAfterPanning();
    void closedViewHandsItsTexturesOn();
    void firstDrawingOfANewMap();
    void storedViewDrawsTilesOnTheNextFrame();
    void droppedPyramid_data();
    void droppedPyramid();

private:
    QTemporaryDir m_dir;
    QString m_checkerIdx;
    QImage m_checker;
    QString m_flatIdx;
};

void TestMapDrawing::initTestCase()
{
    m_checker = checker(1100, 900);
    QVERIFY(makePyramid(m_checker, m_dir.path(), QStringLiteral("checker")));
    m_checkerIdx = m_dir.filePath(QStringLiteral("K_checker.idx"));
    QImage flat(700, 500, QImage::Format_RGB32);
    flat.fill(FLAT_GREEN);
    QVERIFY(makePyramid(flat, m_dir.path(), QStringLiteral("flat")));
    m_flatIdx = m_dir.filePath(QStringLiteral("K_flat.idx"));
}

void TestMapDrawing::sampleMapsMatchTheirPictures_data()
{
    QTest::addColumn<QString>("id");
    // Mean difference per channel at full size: lossless tiles match exactly.
    QTest::addColumn<double>("tolerance");
    QTest::newRow("JPEG world") << "900100_004_01_01" << 4.0;
    QTest::newRow("TGA 32 Europe") << "900100_010_01_01" << 0.5;
    QTest::newRow("WebP Germany") << "900100_020_01_01" << 1.5;
}

void TestMapDrawing::sampleMapsMatchTheirPictures()
{
    QFETCH(QString, id);
    QFETCH(double, tolerance);
    const QString idx
        = testtools::buildPath(QStringLiteral("sampledata/Material/%1/K_%1.idx").arg(id));
    const QString source
        = testtools::buildPath(QStringLiteral("sampledata-work/%1-full/%1-full.png").arg(id));
    QVERIFY2(QFile::exists(idx), qPrintable(idx));
    const QImage picture = overClearColour(QImage(source));
    QVERIFY2(!picture.isNull(), qPrintable(source));

    MapWindow window(QSize(640, 480));
    QVERIFY(QTest::qWaitForWindowExposed(&window.view));
    window.scene.setMap(idx, false);
    window.scene.setFitFlag(true);
    QVERIFY(window.settle());
    QCOMPARE(window.scene.imageSize(), picture.size());

    // Fitted: the whole map, from the coarse levels.
    const QRect fitted = window.scene.imageRectInScene().toRect();
    QImage whole = window.drawn().copy(fitted);
    const QImage reduced
        = picture.scaled(fitted.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QVERIFY2(meanDifference(whole, reduced) < 8,
        qPrintable(QString::number(meanDifference(whole, reduced))));

    // Full size: a part of the middle, level 0 pixel for pixel.
    const QPoint origin(picture.width() / 2 - 300, picture.height() / 2 - 200);
    window.scene.setZoom(origin.x() + 320, origin.y() + 240, 1.0f);
    QVERIFY(window.settle());
    QCOMPARE(window.scene.layerView(0)->level(), 0);
    const QImage drawn = window.drawn();
    const double difference = meanDifference(drawn, picture.copy(QRect(origin, drawn.size())));
    QVERIFY2(difference < tolerance, qPrintable(QString::number(difference)));
    // The picture moved by two pixels is clearly worse: the comparison sees detail.
    const double shifted
        = meanDifference(drawn, picture.copy(QRect(origin + QPoint(2, 2), drawn.size())));
    QVERIFY2(shifted > 2 * difference + 0.5, qPrintable(QString::number(shifted)));
}

void TestMapDrawing::undecodableTilesShowTheirFallback()
{
    // A flat colour map whose level-0 tiles point past the end of the data file.
    const QColor colour(200, 30, 40);
    QImage flat(1024, 768, QImage::Format_RGB32);
    flat.fill(colour);
    QVERIFY(makePyramid(flat, m_dir.path(), QStringLiteral("broken")));
    const QString idx = m_dir.filePath(QStringLiteral("K_broken.idx"));
    QFile index(idx);
    QVERIFY(index.open(QIODevice::ReadWrite));
    const QByteArray header = index.read(96 + 12 * 4);
    const int32_t first = qFromLittleEndian<int32_t>(header.constData() + 96);
    const int levelZeroTiles = tilesFor(1024, 0) * tilesFor(768, 0);
    for (int i = 0; i < levelZeroTiles; ++i) {
        QVERIFY(index.seek(96 + 12 * 4 + 8 * (first + i)));
        const QByteArray beyond("\x00\x00\xff\x7f", 4);
        QCOMPARE(index.write(beyond), qint64(4));
    }
    index.close();

    MapWindow window(QSize(640, 480));
    QVERIFY(QTest::qWaitForWindowExposed(&window.view));
    window.scene.setMap(idx, false);
    QVERIFY(window.settle());
    window.scene.setZoom(512, 384, 1.0f);
    QVERIFY(window.settle());
    QCOMPARE(window.scene.layerView(0)->level(), 0);
    const QImage drawn = window.drawn();
    QImage expected(drawn.size(), QImage::Format_RGB32);
    expected.fill(colour);
    QVERIFY2(meanDifference(drawn, expected) < 1.0,
        qPrintable(QString::number(meanDifference(drawn, expected))));

    // The failed tiles stay unloaded and are not queued again on later drawings.
    MapLayerView *layer = window.scene.layerView(0);
    const QVector<MapTile *> &visible = layer->visible(0);
    QVERIFY(!visible.isEmpty());
    for (const MapTile *tile : visible) {
        QVERIFY(tile->failed);
        QVERIFY(!tile->isLoaded());
    }
    window.drawn();
    QVERIFY(layer->pending(0).isEmpty());
    QVERIFY(!window.scene.isSceneTimerActive(ViewScene2::UpdateTimer)
        || !window.scene.hasPendingTiles());
}

void TestMapDrawing::tilesLoadIntoTheViewsContext_data()
{
    QTest::addColumn<bool>("foreignContext"); // else no context at all
    QTest::newRow("another context current") << true;
    QTest::newRow("no context current") << false;
}

void TestMapDrawing::tilesLoadIntoTheViewsContext()
{
    QFETCH(bool, foreignContext);
    MapWindow window(QSize(500, 400));
    QVERIFY(QTest::qWaitForWindowExposed(&window.view));
    window.scene.setMap(m_checkerIdx, false);
    QVERIFY(window.settle());
    window.scene.setZoom(600, 450, 1.0f);
    QVERIFY(!window.drawn().isNull()); // queues the full-size tiles
    QVERIFY(window.scene.hasPendingTiles());

    // The idle loading runs while a context that does not share with the view is current,
    // or none is.
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext other;
    QVERIFY(other.create());
    for (int i = 0; i < 1000 && window.scene.hasPendingTiles(); ++i) {
        if (foreignContext)
            QVERIFY(other.makeCurrent(&surface));
        else if (QOpenGLContext *current = QOpenGLContext::currentContext())
            current->doneCurrent();
        QVERIFY(QMetaObject::invokeMethod(&window.scene, "slotMyUpdate"));
        if (foreignContext)
            QCOMPARE(QOpenGLContext::currentContext(), &other);
    }
    QVERIFY(!window.scene.hasPendingTiles());
    const QImage drawn = window.drawn();
    const QImage part = m_checker.copy(QRect(QPoint(600 - 250, 450 - 200), drawn.size()));
    QVERIFY2(meanDifference(drawn, part) < 0.5,
        qPrintable(QString::number(meanDifference(drawn, part))));
}

void TestMapDrawing::sceneDrawsBetweenPainterCalls()
{
    // Off-screen pictures of a scene paint before and after the map with the same painter.
    const QColor green = FLAT_GREEN;
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    QVERIFY(context.create());
    QVERIFY(context.makeCurrent(&surface));
    QOpenGLFramebufferObject target(400, 300);
    QVERIFY(target.bind());
    ViewScene2 scene;
    scene.setSceneRect(0, 0, 400, 300);
    scene.setMap(m_flatIdx, false);
    scene.setFitFlag(true); // 700 x 500 into 400 x 300: 400 x 286, centred
    QImage marker(20, 20, QImage::Format_RGB32);
    marker.fill(Qt::red);
    {
        QOpenGLPaintDevice device(400, 300);
        QPainter painter(&device);
        painter.drawImage(0, 0, marker);
        scene.render(&painter);
        painter.drawImage(380, 280, marker);
    }
    const QImage drawn = target.toImage().convertToFormat(QImage::Format_RGB32);
    // The map clears what was drawn before it; what comes after lies on top.
    QCOMPARE(drawn.pixelColor(10, 150), green);
    QCOMPARE(drawn.pixelColor(200, 150), green);
    QCOMPARE(drawn.pixelColor(390, 290), QColor(Qt::red));
    QCOMPARE(drawn.pixelColor(200, 2), CLEAR_COLOUR);
}

void TestMapDrawing::preloadedLevels_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QList<int>>("loadedLevels");
    QTest::newRow("level 1 of 8 x 8 tiles") << QSize(4096, 4096) << QList<int> {3};
    QTest::newRow("level 1 of 7 x 9 tiles") << QSize(3584, 4608) << QList<int> {2, 3};
}

void TestMapDrawing::preloadedLevels()
{
    QFETCH(QSize, image);
    QFETCH(QList<int>, loadedLevels);
    OffscreenGL gl;
    QVERIFY(gl.ready());
    // Every tile of this pyramid shows the checker's first tile.
    const QString idx = m_dir.filePath(QStringLiteral("K_grid.idx"));
    QFile::remove(m_dir.filePath(QStringLiteral("K_grid.dat")));
    QVERIFY(QFile::copy(m_dir.filePath(QStringLiteral("K_checker.dat")),
        m_dir.filePath(QStringLiteral("K_grid.dat"))));
    const auto record = tileRecord(m_checkerIdx, 0, 0, 0);
    writeGridIndex(
        idx, image.width(), image.height(), 4, IDX_TYPE_TGA32, record.first, record.second);
    MapViewState state;
    MapLayerView layer(&state);
    QVERIFY(layer.openMap(idx));
    for (int level = 0; level < 4; ++level) {
        for (const MapTile *tile : layer.tilesOfLevel(level)) {
            QCOMPARE(tile->isLoaded(), loadedLevels.contains(level));
            QCOMPARE(tile->texture != 0, loadedLevels.contains(level));
        }
    }

    // Back to the plain map: levels 3 to 1 at once, the rest stale and the tiles last seen
    // queued first.
    state.viewWidth = 800;
    state.viewHeight = 600;
    layer.setZoom(1.0f);
    layer.drawLevel(0);
    const QVector<MapTile *> seen = layer.visible(0);
    QVERIFY(!seen.isEmpty());
    layer.showPlainMap();
    for (int level = 1; level < 4; ++level)
        for (const MapTile *tile : layer.tilesOfLevel(level))
            QVERIFY(tile->isLoaded());
    for (const MapTile *tile : layer.tilesOfLevel(0))
        QVERIFY(tile->stale);
    QCOMPARE(layer.pending(0), seen);
    QVERIFY(layer.loadNextPending(0));
    QVERIFY(seen.first()->isLoaded());
    QVERIFY(!layer.loadNextPending(3)); // nothing queued there
}

void TestMapDrawing::texturesAreReusedAfterPanning()
{
    OffscreenGL gl;
    QVERIFY(gl.ready());
    MapViewState state;
    MapLayerView layer(&state);
    QVERIFY(layer.openMap(m_checkerIdx));
    state.viewWidth = 300;
    state.viewHeight = 300;
    layer.setZoom(1.0f);
    auto drawAndLoad = [&] {
        layer.drawLevel(0);
        while (layer.loadNextPending(0)) { }
        return layer.visible(0);
    };
    const QVector<MapTile *> first = drawAndLoad();
    QVERIFY(first.size() >= 2);
    QSet<unsigned> names;
    for (const MapTile *tile : first) {
        QVERIFY(tile->isLoaded());
        names.insert(tile->texture);
    }
    const int made = layer.texturesMade();
    const MapTile *top = layer.tilesOfLevel(3).first();
    const unsigned topName = top->texture;

    // Away to the map's top-left corner: the tiles left behind give their textures back and
    // the new ones are filled from them.
    layer.panBy(600, 400);
    const QVector<MapTile *> corner = drawAndLoad();
    QVERIFY(!corner.isEmpty());
    for (const MapTile *tile : first) {
        QVERIFY(!corner.contains(const_cast<MapTile *>(tile)));
        QCOMPARE(tile->texture, 0u);
    }
    for (const MapTile *tile : corner) {
        QVERIFY(tile->isLoaded());
        QVERIFY(names.contains(tile->texture));
    }
    QCOMPARE(layer.texturesMade(), made);
    // The preloaded coarse level is the fallback everywhere: it keeps its textures.
    layer.drawLevel(3);
    QCOMPARE(top->texture, topName);

    // And back: the same tiles again from the pool, each texture holding its own tile, in
    // every mip-map level.
    layer.panBy(-600, -400);
    const QVector<MapTile *> back = drawAndLoad();
    QCOMPARE(back, first);
    QCOMPARE(layer.texturesMade(), made);
    const QByteArray idx = QFile::encodeName(m_checkerIdx);
    for (const MapTile *tile : back) {
        QVERIFY(names.contains(tile->texture));
        CDataRect pixels;
        QCOMPARE(IdxReadTile(idx.constData(), &pixels, tile->column, tile->row, 0), 0);
        const int channels = pixels.bits / 8;
        QImage decoded(pixels.data, 256, 256, 256 * channels,
            channels == 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
        decoded = decoded.convertToFormat(QImage::Format_RGB888);
        delete[] pixels.data;
        delete[] pixels.palette;
        glBindTexture(GL_TEXTURE_2D, tile->texture);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        QImage stored(256, 256, QImage::Format_RGB888);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, stored.bits());
        QCOMPARE(stored, decoded);
        // Level 2 averages 4 x 4 blocks of the tile; the one-pixel checker in two colours
        // gives the colours' mean, never what an earlier tile left there.
        QImage quarter(64, 64, QImage::Format_RGB888);
        glGetTexImage(GL_TEXTURE_2D, 2, GL_RGB, GL_UNSIGNED_BYTE, quarter.bits());
        for (const QPoint &p : {QPoint(0, 0), QPoint(31, 17), QPoint(63, 63)}) {
            int sum[3] = {0, 0, 0};
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) {
                    const QColor c = decoded.pixelColor(p.x() * 4 + x, p.y() * 4 + y);
                    sum[0] += c.red();
                    sum[1] += c.green();
                    sum[2] += c.blue();
                }
            const QColor mip = quarter.pixelColor(p);
            QVERIFY(qAbs(mip.red() - sum[0] / 16) <= 1);
            QVERIFY(qAbs(mip.green() - sum[1] / 16) <= 1);
            QVERIFY(qAbs(mip.blue() - sum[2] / 16) <= 1);
        }
    }
}

void TestMapDrawing::closedViewHandsItsTexturesOn()
{
    OffscreenGL gl;
    QVERIFY(gl.ready());
    MapViewState state;
    QSet<unsigned> names;
    {
        MapLayerView closed(&state);
        QVERIFY(closed.openMap(m_checkerIdx));
        for (int level = 0; level < 4; ++level)
            for (const MapTile *tile : closed.tilesOfLevel(level))
                if (tile->texture)
                    names.insert(tile->texture);
    }
    QVERIFY(!names.isEmpty());
    // Every textured tile of the view uses one of the names handed on; the corner colour of
    // each, as stored in its texture.
    const auto storedCorners = [&names](const MapLayerView &view) {
        QVector<QColor> corners;
        for (int level = 0; level < 4; ++level)
            for (const MapTile *tile : view.tilesOfLevel(level)) {
                if (!tile->texture)
                    continue;
                if (!names.contains(tile->texture))
                    return QVector<QColor>();
                QImage stored(256, 256, QImage::Format_RGB888);
                glBindTexture(GL_TEXTURE_2D, tile->texture);
                glPixelStorei(GL_PACK_ALIGNMENT, 1);
                glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, stored.bits());
                corners << stored.pixelColor(1, 1);
            }
        return corners;
    };
    // The next view's preloaded tiles need no new texture, and each shows its own picture.
    MapLayerView next(&state);
    QVERIFY(next.openMap(m_flatIdx));
    QCOMPARE(next.texturesMade(), 0);
    QVector<QColor> corners = storedCorners(next);
    QVERIFY(!corners.isEmpty());
    for (const QColor &c : corners)
        QCOMPARE(c, FLAT_GREEN);

    // Another map in the same view fills the textures of the one before.
    QVERIFY(next.openMap(m_checkerIdx));
    QCOMPARE(next.texturesMade(), 0);
    corners = storedCorners(next);
    QVERIFY(!corners.isEmpty());
    for (const QColor &c : corners)
        QVERIFY(c != FLAT_GREEN);
}

void TestMapDrawing::texturesFollowTheLayerMode()
{
    OffscreenGL gl;
    QVERIFY(gl.ready());
    MapViewState state;
    MapLayerView layer(&state);
    QVERIFY(layer.openMap(m_checkerIdx));
    const MapTile *top = layer.tilesOfLevel(3).first();
    auto texel = [&] {
        QImage picture(256, 256, QImage::Format_RGB888);
        glBindTexture(GL_TEXTURE_2D, top->texture);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, picture.bits());
        return picture.pixelColor(2, 2);
    };
    const QColor plain = texel();
    QVERIFY(plain != FLAT_GREEN);

    // Without a table the layer mode stays off.
    layer.applyLayerDefinitions();
    QVERIFY(!layer.isLayerMode());
    // A table whose only layer is the flat map: the composed tiles are green.
    QByteArray path = QFile::encodeName(m_flatIdx);
    LayerDefinition definition;
    definition.path = path.data();
    layer.setLayerDefinitions(&definition, 1);
    layer.setLayerDefinitions(nullptr, 5); // keeps the table
    QCOMPARE(layer.layerDefinitionCount(), 1);
    layer.applyLayerDefinitions();
    QVERIFY(layer.isLayerMode());
    QCOMPARE(texel(), FLAT_GREEN);
    layer.showPlainMap();
    QCOMPARE(texel(), plain);

    // A load with the fit pending keeps the table and grey mode; without, both go.
    layer.setGrey(true);
    layer.setFitPending(true);
    QVERIFY(layer.openMap(m_checkerIdx));
    QCOMPARE(layer.layerDefinitionCount(), 1);
    QVERIFY(layer.isGrey());
    layer.setFitPending(false);
    QVERIFY(layer.openMap(m_checkerIdx));
    QCOMPARE(layer.layerDefinitionCount(), 0);
    QVERIFY(!layer.isGrey());
}

void TestMapDrawing::firstDrawingOfANewMap()
{
    MapWindow window(QSize(500, 400));
    QVERIFY(QTest::qWaitForWindowExposed(&window.view));
    QStringList order;
    connect(&window.scene, &ViewScene2::signalLocatorRect, [&] { order << "locator"; });
    connect(&window.scene, &ViewScene2::signalZoomLevel, [&] { order << "zoom"; });
    connect(&window.scene, &AbstractScene2::signalNewViewFinished,
        [&](bool newView) { order << (newView ? "new view" : "layers"); });
    window.scene.setMap(m_checkerIdx, false);
    window.scene.setFitFlag(true);
    QVERIFY(!window.drawn().isNull());
    QCOMPARE(order.mid(0, 3), (QStringList {"locator", "zoom", "new view"}));
    // 1100 x 900 fitted into 500 x 400.
    QVERIFY(qAbs(window.scene.zoomLevel() - 400.0 / 900) < 1e-6);
    QCOMPARE(window.scene.layerView(0)->level(), 1);
    QVERIFY(
        window.scene.hasPendingTiles() || window.scene.isSceneTimerActive(ViewScene2::UpdateTimer));
    QVERIFY(window.settle());
    QVERIFY(!window.scene.hasPendingTiles());
}

void TestMapDrawing::storedViewDrawsTilesOnTheNextFrame()
{
    MapWindow window(QSize(500, 400));
    QVERIFY(QTest::qWaitForWindowExposed(&window.view));
    QTest::qWait(50);
    window.scene.setMap(m_checkerIdx, true);
    const QImage first = window.drawn();
    QImage clear(first.size(), QImage::Format_RGB32);
    clear.fill(CLEAR_COLOUR);
    QCOMPARE(meanDifference(first, clear), 0.0);
    // Nobody applies a view: the map shows anyway, without any interaction.
    QTRY_VERIFY(!window.scene.hasPendingTiles()
        && !window.scene.isSceneTimerActive(ViewScene2::UpdateTimer)
        && window.scene.layerView(0)->visible(2).size() > 0);
    QVERIFY(meanDifference(window.drawn(), clear) > 20);
}

void TestMapDrawing::droppedPyramid_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("shown");
    QTest::newRow("idx") << "idx" << true;
    QTest::newRow("IDX") << "IDX" << false;
}

void TestMapDrawing::droppedPyramid()
{
    QFETCH(QString, suffix);
    QFETCH(bool, shown);
    const QString file = m_dir.filePath(QStringLiteral("K_dropped.") + suffix);
    QFile::remove(file);
    QVERIFY(QFile::copy(m_checkerIdx, file));
    QFile::remove(m_dir.filePath(QStringLiteral("K_dropped.dat")));
    QVERIFY(QFile::copy(m_dir.filePath(QStringLiteral("K_checker.dat")),
        m_dir.filePath(QStringLiteral("K_dropped.dat"))));
    MapWindow window(QSize(400, 300));
    QVERIFY(QTest::qWaitForWindowExposed(&window.view));
    // The view object attaches the view as the program does, which routes the drop.
    SceneHolder holder(&window.scene);
    holder.setView(&window.view);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.view.viewport(), &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.view.viewport(), &drop);
    QVERIFY(window.settle());
    QVERIFY(window.settle());
    QCOMPARE(window.scene.isLoaded(), shown);
    QImage clear(400, 300, QImage::Format_RGB32);
    clear.fill(CLEAR_COLOUR);
    QCOMPARE(meanDifference(window.drawn(), clear) > 20, shown);
}

int main(int argc, char *argv[])
{
    mapviewtest::useProgramOpenGL();
    QApplication app(argc, argv);
    TestMapDrawing test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mapdrawing.moc"
