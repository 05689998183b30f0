// Map view tile loading against plain decoding (a benchmark, not a test):
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/tests/bench_maptiles [map id ...]
// For each sample map: the time from showing it fitted in a 1920 x 1080 view until no tile of
// the drawn level waits any more, and the time IdxReadTile alone takes for the same tiles.
// Prints both and their ratio. Needs the sample edition (cmake --build build --target
// sampledata).
#include "imagelib/CDataRect.h"
#include "imagelib/ImagePyramid.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/MapLayerView.h"
#include "mapview/OpenGLWidget.h"
#include "mapview/ViewScene2.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSurfaceFormat>
#include <QTest>

#include <cstdio>

namespace {

struct Result
{
    int tiles = 0;
    double viewMs = 0;
    double decodeMs = 0;
};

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
    QObject::connect(view.glViewport(), &QOpenGLWidget::frameSwapped, [&] { ++frames; });
    QTest::qWait(100);

    QElapsedTimer clock;
    clock.start();
    const int before = frames;
    scene.setMap(idx, false);
    scene.setFitFlag(true);
    scene.update();
    while (frames == before || scene.hasPendingTiles()
        || scene.isSceneTimerActive(ViewScene2::UpdateTimer)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (clock.elapsed() > 120000)
            return false;
    }
    result.viewMs = clock.nsecsElapsed() / 1e6;

    // The same tiles, decoded only.
    const QByteArray name = QFile::encodeName(idx);
    MapLayerView *layer = scene.layerView(0);
    QVector<const MapTile *> loaded;
    for (int level = 0; level < MapLayerView::LEVELS; ++level)
        for (const MapTile *tile : layer->tilesOfLevel(level))
            if (tile->isLoaded())
                loaded.append(tile);
    result.tiles = loaded.size();
    clock.restart();
    for (const MapTile *tile : qAsConst(loaded)) {
        CDataRect pixels;
        IdxReadTile(name.constData(), &pixels, tile->column, tile->row, tile->level);
        delete[] pixels.data;
        delete[] pixels.palette;
    }
    result.decodeMs = clock.nsecsElapsed() / 1e6;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL, true);
    QSurfaceFormat format;
    format.setVersion(1, 0);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
    QApplication app(argc, argv);

    QStringList ids = app.arguments().mid(1);
    if (ids.isEmpty())
        ids = QStringList {"900100_004_01_01", "900100_010_01_01", "900100_020_01_01"};
    int failures = 0;
    for (const QString &id : qAsConst(ids)) {
        const QString idx = QStringLiteral(BUILD_DIR "/sampledata/Material/%1/K_%1.idx").arg(id);
        Result r;
        if (!QFile::exists(idx) || !measure(idx, r) || r.decodeMs <= 0) {
            std::printf("%s: not measured (missing sample data or no display)\n", qPrintable(id));
            ++failures;
            continue;
        }
        std::printf("%s: %d tiles, view %.1f ms, IdxReadTile alone %.1f ms, ratio %.2f\n",
            qPrintable(id), r.tiles, r.viewMs, r.decodeMs, r.viewMs / r.decodeMs);
        std::fflush(stdout);
    }
    return failures ? 1 : 0;
}
