// bench_osmtile [rounds]: placing one cached tile position (read the cache's bytes, check the
// JFIF header, decode, brighten, build the patch and its texture) against bare libjpeg
// decoding the same bytes into one block; then the same for received tiles (stored in the cache,
// placed from memory). Runs under Xvfb (GL context). The tile is a 256 x 256
// JFIF JPEG made by ImageMagick. Lines end with the ratio of the medians of CPU time.
#include "GlTestContext.h"

#include "BenchTools.h"
#include "DirectDecode.h"
#include "engine/CG3D_Engine.h"
#include "engine/COsmApi.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    const int placements = 300;
    GlTestContext gl;
    if (!gl.Create(64, 64))
        directdecode::fail(gl.Error().toStdString());
    QTemporaryDir dir;
    const QString jpg = dir.filePath("tile.jpg");
    if (QProcess::execute(
            "convert", {"-size", "256x256", "plasma:fractal", "-seed", "7", "-quality", "85", jpg})
        != 0)
        directdecode::fail("convert");
    QFile f(jpg);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();

    CG3D_Engine engine;
    auto *api = new COsmApi;
    engine.mOsmApi = api;
    api->mMode = 0;
    api->mCurrentLevel = 5;
    api->InitCache(dir.path().toStdString(), true);
    const SOsmTile tile {0, 5, 17, 10, EOSMLAYER_BASE};
    const int64_t offset = api->AddToCache(tile, bytes.constData(), bytes.size());
    const std::string data = api->Cache().DataPath();

    const benchtools::SPairTimes t = benchtools::interleave(
        rounds, 1,
        [&] {
            api->ResetPatches();
            return benchtools::timed([&] {
                for (int i = 0; i < placements; ++i) {
                    engine.SetOsmTileFile(data, offset, bytes.size(),
                        SOsmTile {0, 5, i % 32, i / 32, EOSMLAYER_BASE});
                    glFinish();
                }
            });
        },
        [&] {
            return benchtools::timed([&] {
                for (int i = 0; i < placements; ++i)
                    directdecode::directJpeg(data.c_str());
            });
        });
    benchtools::report("place a cached tile x" + std::to_string(placements), "libjpeg decode", t);

    // A received tile: stored in the cache and placed from the received bytes. Each round takes
    // new positions, as the cache keeps a position's first answer.
    api->mCurrentLevel = 10;
    int round = 0;
    const benchtools::SPairTimes r = benchtools::interleave(
        rounds, 1,
        [&] {
            api->ResetPatches();
            const int row = 32 * round++;
            return benchtools::timed([&] {
                for (int i = 0; i < placements; ++i) {
                    engine.SetOsmTile(bytes.constData(), bytes.size(),
                        SOsmTile {0, 10, i % 32, row + i / 32, EOSMLAYER_BASE}, ECONTENT_JPEG);
                    glFinish();
                }
            });
        },
        [&] {
            return benchtools::timed([&] {
                for (int i = 0; i < placements; ++i)
                    directdecode::directJpeg(data.c_str());
            });
        });
    benchtools::report("place a received tile x" + std::to_string(placements), "libjpeg decode", r);
    return 0;
}
