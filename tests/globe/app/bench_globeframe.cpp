// Time of a whole globe frame (a benchmark, not a test). The main widget is built in this
// process at 1280 x 800 from the program's folder (build/Sphaerix, cmake --build build
// --target globedata) against our stand-in server, under Xvfb:
//
//     xvfb-run -a -s "-screen 0 1920x1080x24" build/tests/bench_globeframe [frames]
//
// 1. Turning: the globe turns at a steady rate over central Europe with street-map tiles and
//    labels; every position is drawn twice, with and without the tile pass, and both are timed
//    (median and 95th percentile of milliseconds per frame).
// 2. Zooming: [frames] (default 1000) frames of zooming in and out while turning; the time of
//    every frame, its trend and the resident memory at the start and the end.
// Only the drawing is timed (paint and buffer swap, finished with glFinish); between frames the
// event loop runs untimed, so tiles arrive and are placed as in the program.
#include <GL/glew.h>

#include "../server/GlobeServerProcess.h"
#include "GlobeRunTools.h"
#include "InProcessGlobe.h"

#include "../../TestFolders.h"
#include "app/CQGL_VeltmarZedore.h"
#include "engine/CG3D_Engine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const QString kProgramDir = testtools::buildPath("Sphaerix");

// Resident memory of this process in MB.
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

class FrameClock
{
public:
    explicit FrameClock(CQGL_VeltmarZedore *zedore)
        : mZedore(zedore)
    {
    }

    // Draws one frame, with or without the tile pass, and returns its milliseconds.
    double draw(bool tiles)
    {
        CG3D_Engine *engine = mZedore->Engine();
        const bool streetMap = engine->GetEngineFlag(EG3D_FLAG_STREETMAP);
        if (!tiles)
            engine->ClearEngineFlag(EG3D_FLAG_STREETMAP);
        mZedore->makeCurrent();
        glFinish();
        QElapsedTimer clock;
        clock.start();
        mZedore->updateGL();
        glFinish();
        const double ms = clock.nsecsElapsed() / 1e6;
        if (streetMap)
            engine->SetEngineFlag(EG3D_FLAG_STREETMAP, true);
        return ms;
    }

    // One turning step as the automatic rotation makes it, the tile choice renewed as there,
    // then the event loop (replies, tile placement, the program's own timer) untimed.
    void step(int frame)
    {
        CG3D_Engine *engine = mZedore->Engine();
        engine->MoveView(0.1, 0, 0, true);
        if (frame % 31 == 0)
            engine->mSettleCount = 1;
        engine->ClearEngineFlag(EG3D_FLAG_REDRAW);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

private:
    CQGL_VeltmarZedore *mZedore;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int zoomFrames = argc > 1 ? std::max(400, std::atoi(argv[1]) / 200 * 200) : 1000;
    QTemporaryDir home;
    GlobeServerProcess server;
    CQGL_VeltmarZedore *zedore = nullptr;
    const QString error = globerun::startGlobeAlone(server, home.path(), kProgramDir, &zedore);
    if (!error.isEmpty()) {
        std::printf("not measured: %s\n", qPrintable(error));
        return 1;
    }
    CG3D_Engine *engine = zedore->Engine();
    FrameClock frames(zedore);

    // 1. Turning at 2,000 km: street-map tiles of level 5 over central Europe.
    engine->SetHeightKm(2000);
    engine->mSettleCount = 1;
    for (int i = 0; i < 60; ++i) // the first tiles arrive
        frames.step(i), frames.draw(true);
    std::vector<double> withTiles, withoutTiles;
    const int turning = 300;
    for (int i = 0; i < turning; ++i) {
        frames.step(i);
        withTiles.push_back(frames.draw(true));
        withoutTiles.push_back(frames.draw(false));
    }
    const double median = globerun::percentile(withTiles, 0.5);
    const double p95 = globerun::percentile(withTiles, 0.95);
    const double bareMedian = globerun::percentile(withoutTiles, 0.5);
    std::printf("turning, %d frames at 1280 x 800: %.2f ms median, %.2f ms p95 (p95/median "
                "%.2f); without the tile pass %.2f ms median, %.2f ms p95; tile pass %.2f ms "
                "(ratio %.2f)\n",
        turning, median, p95, median > 0 ? p95 / median : 0, bareMedian,
        globerun::percentile(withoutTiles, 0.95), median - bareMedian,
        bareMedian > 0 ? median / bareMedian : 0);
    std::fflush(stdout);

    // 2. Zooming between 300 and 6,000 km and back, five times, while turning.
    std::vector<double> trace;
    const double rssStart = residentMb();
    double rssAfterFirst = 0;
    for (int i = 0; i < zoomFrames; ++i) {
        const double phase = double(i % 200) / 200.0;
        const double t = phase < 0.5 ? phase * 2 : 2 - phase * 2; // 0 -> 1 -> 0
        engine->SetHeightKm(300 * std::pow(20.0, t));
        frames.step(i);
        trace.push_back(frames.draw(true));
        if (i == 99)
            rssAfterFirst = residentMb();
    }
    const double rssEnd = residentMb();
    const size_t n = trace.size();
    // Whole zoom cycles at both ends, so that the same heights are compared.
    const std::vector<double> first(trace.begin(), trace.begin() + 200);
    const std::vector<double> last(trace.end() - 200, trace.end());
    // Least-squares slope of the frame time over the frame number.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < n; ++i) {
        sx += double(i);
        sy += trace[i];
        sxx += double(i) * double(i);
        sxy += double(i) * trace[i];
    }
    const double slope = (double(n) * sxy - sx * sy) / (double(n) * sxx - sx * sx);
    std::printf("zooming, %zu frames: %.2f ms median, %.2f ms p95; first 200 frames %.2f ms "
                "median, last 200 %.2f ms (last/first %.2f); trend %+.3f ms per 1000 frames; "
                "resident memory %.0f MB at the start, %.0f MB after 100 frames, %.0f MB at "
                "the end\n",
        n, globerun::percentile(trace, 0.5), globerun::percentile(trace, 0.95),
        globerun::percentile(first, 0.5), globerun::percentile(last, 0.5),
        globerun::percentile(first, 0.5) > 0
            ? globerun::percentile(last, 0.5) / globerun::percentile(first, 0.5)
            : 0,
        slope * 1000, rssStart, rssAfterFirst, rssEnd);
    std::fflush(stdout);

    zedore->hide();
    delete zedore;
    return 0;
}
