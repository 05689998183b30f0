// Map view tile loading against plain decoding (a benchmark, not a test):
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/tests/bench_maptiles [map id ...]
// For each sample map shown fitted in a 1920 x 1080 view: the time from the first drawing,
// which queues the missing tiles of the drawn level, until no tile waits any more, against
// the time IdxReadTile alone takes to decode the same tiles; also the time until the first
// drawing (pyramid opened, coarse levels preloaded). Then the same at full size after a move by
// one view width, where the tiles left behind hand their textures on. Needs the sample edition
// (cmake --build build --target sampledata).
#include "MapViewTestTools.h"

#include "../../TestFolders.h"
#include "imagelib/CDataRect.h"
#include "imagelib/ImagePyramid.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/MapLayerView.h"
#include "mapview/OpenGLWidget.h"
#include "mapview/ViewScene2.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <cstdio>

namespace {

struct Result
{
    double firstDrawingMs = 0;
    int queuedTiles = 0;
    double fillMs = 0; // first drawing until no tile waits
    double decodeMs = 0; // the same tiles with IdxReadTile alone
    int frames = 0;
    int texturesMade = 0; // new textures (fresh memory) during the fill
    // Moved by one view width at full size, the textures of the tiles left behind reused.
    int movedTiles = 0;
    double movedFillMs = 0;
    double movedDecodeMs = 0;
    int movedTexturesMade = 0;
    int movedFrames = 0;
    double movedFirstFrameMs = 0; // the drawing that queues the tiles
};

// Milliseconds IdxReadTile alone takes for the tiles.
double decodeAlone(const QString &idx, const QVector<const MapTile *> &tiles)
{
    const QByteArray name = QFile::encodeName(idx);
    QElapsedTimer clock;
    clock.start();
    for (const MapTile *tile : tiles) {
        CDataRect pixels;
        IdxReadTile(name.constData(), &pixels, tile->column, tile->row, tile->level);
        delete[] pixels.data;
        delete[] pixels.palette;
    }
    return clock.nsecsElapsed() / 1e6;
}

bool measure(const QString &idx, Result &result)
{
    ViewScene2 scene;
    MainGraphicsView view;
    view.setScene(&scene);
    view.setFrameShape(QFrame::NoFrame);
    view.resize(1920, 1080);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return false;
    int frames = 0;
    QElapsedTimer clock;
    double firstSwapMs = -1; // since the clock's last start
    QObject::connect(view.glViewport(), &QOpenGLWidget::frameSwapped, [&] {
        ++frames;
        if (firstSwapMs < 0 && clock.isValid())
            firstSwapMs = clock.nsecsElapsed() / 1e6;
    });
    QTest::qWait(800); // the view's size has settled

    double firstMs = -1;
    int madeAtFirstDrawing = 0;
    QVector<const MapTile *> preloaded;
    QObject::connect(&scene, &AbstractScene2::signalNewViewFinished, [&](bool newView) {
        if (!newView || firstMs >= 0)
            return;
        firstMs = clock.nsecsElapsed() / 1e6;
        madeAtFirstDrawing = scene.layerView(0)->texturesMade();
        for (int level = 0; level < MapLayerView::LEVELS; ++level)
            for (const MapTile *tile : scene.layerView(0)->tilesOfLevel(level))
                if (tile->isLoaded())
                    preloaded.append(tile);
    });
    clock.start();
    const int before = frames;
    scene.setMap(idx, false);
    scene.setFitFlag(true);
    scene.update();
    while (firstMs < 0 || scene.hasPendingTiles()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (clock.elapsed() > 120000)
            return false;
    }
    const double doneMs = clock.nsecsElapsed() / 1e6;
    result.firstDrawingMs = firstMs;
    result.fillMs = doneMs - firstMs;
    result.frames = frames - before;
    result.texturesMade = scene.layerView(0)->texturesMade() - madeAtFirstDrawing;

    QVector<const MapTile *> queued;
    for (int level = 0; level < MapLayerView::LEVELS; ++level)
        for (const MapTile *tile : scene.layerView(0)->tilesOfLevel(level))
            if (tile->isLoaded() && !preloaded.contains(tile))
                queued.append(tile);
    result.queuedTiles = queued.size();
    result.decodeMs = decodeAlone(idx, queued);

    // Full size on the map's centre, filled; then one view width further.
    auto fill = [&](int framesBefore) {
        while (frames <= framesBefore || scene.hasPendingTiles()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (clock.elapsed() > 120000)
                return false;
        }
        return true;
    };
    const MapLayerView *layer = scene.layerView(0);
    clock.restart();
    scene.setZoom(float(layer->imageWidth() / 2), float(layer->imageHeight() / 2), 1.0f);
    scene.update();
    if (!fill(frames))
        return false;
    QVector<const MapTile *> shownBefore;
    for (const MapTile *tile : layer->tilesOfLevel(0))
        if (tile->isLoaded())
            shownBefore.append(tile);
    const int madeBeforeMove = layer->texturesMade();
    const int framesBeforeMove = frames;
    clock.restart();
    firstSwapMs = -1;
    scene.panBy(QPointF(-view.width(), 0));
    scene.update();
    if (!fill(frames))
        return false;
    result.movedFillMs = clock.nsecsElapsed() / 1e6;
    result.movedTexturesMade = layer->texturesMade() - madeBeforeMove;
    result.movedFrames = frames - framesBeforeMove;
    result.movedFirstFrameMs = firstSwapMs;
    QVector<const MapTile *> moved;
    for (const MapTile *tile : layer->tilesOfLevel(0))
        if (tile->isLoaded() && !shownBefore.contains(tile))
            moved.append(tile);
    result.movedTiles = moved.size();
    result.movedDecodeMs = decodeAlone(idx, moved);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    mapviewtest::useProgramOpenGL();
    QApplication app(argc, argv);

    QStringList ids = app.arguments().mid(1);
    if (ids.isEmpty())
        ids = QStringList {"900100_004_01_01", "900100_010_01_01", "900100_020_01_01"};
    int failures = 0;
    for (const QString &id : qAsConst(ids)) {
        const QString idx
            = testtools::buildPath(QStringLiteral("sampledata/Material/%1/K_%1.idx").arg(id));
        Result r;
        if (!QFile::exists(idx) || !measure(idx, r) || r.queuedTiles == 0 || r.decodeMs <= 0) {
            std::printf("%s: not measured (missing sample data, no display or nothing queued)\n",
                qPrintable(id));
            ++failures;
            continue;
        }
        std::printf("%s: first drawing after %.1f ms; %d queued tiles loaded in %.1f ms "
                    "(%d frames, %d new textures), IdxReadTile alone %.1f ms: ratio %.2f\n",
            qPrintable(id), r.firstDrawingMs, r.queuedTiles, r.fillMs, r.frames, r.texturesMade,
            r.decodeMs, r.fillMs / r.decodeMs);
        if (r.movedTiles > 0 && r.movedDecodeMs > 0)
            std::printf(
                "%s: moved by one view at full size: %d tiles loaded in %.1f ms "
                "(%d frames, the first after %.1f ms; %d new textures), IdxReadTile alone %.1f "
                "ms: ratio %.2f\n",
                qPrintable(id), r.movedTiles, r.movedFillMs, r.movedFrames, r.movedFirstFrameMs,
                r.movedTexturesMade, r.movedDecodeMs, r.movedFillMs / r.movedDecodeMs);
        std::fflush(stdout);
    }
    return failures ? 1 : 0;
}
