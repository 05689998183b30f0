// The tile layer's patches: which layers a position wants, how arriving layers complete a
// patch and are merged, the gamma of tile pictures, the level-3 base tiles read from a
// container written by tools/globefiles, and the pick of the patch under a pixel.
#include "GlTestContext.h"

#include "../../FileSizeLimit.h"
#include "../../TestFolders.h"
#include "engine/CG3D_Engine.h"
#include "engine/COsmApi.h"
#include "server/OsmTiles.h"
#include "util/CDataRect.h"
#include "util/GlobalValues.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <GL/glu.h>
#include <algorithm>
#include <cmath>
#include <deque>

namespace {

const double kDeg = 57.29577951308232;

void solid(CDataRect &image, int bits, std::initializer_list<int> channels, int size = 16)
{
    image.mWidth = image.mHeight = size;
    image.mBits = bits;
    const int bpp = bits / 8;
    image.mData = new unsigned char[size_t(size) * size * bpp];
    for (int i = 0; i < size * size; ++i) {
        int k = 0;
        for (int c : channels)
            image.mData[i * bpp + k++] = (unsigned char)c;
    }
}

// The first texel of a patch's texture.
// Fills patch with a solid picture placed on tile, as the tile layer places a decoded tile.
void placeSolid(SOsmPatch &patch, const SOsmTile &tile, std::initializer_list<int> colour,
    const CDataRect *lift, float scale)
{
    CDataRect image;
    solid(image, 24, colour);
    patch.mTile = tile;
    const STileRect r = TileRect(tile);
    SGeoReference g;
    g.mNorth = r.mNorth;
    g.mSouth = r.mSouth;
    g.mEast = r.mEast;
    g.mWest = r.mWest;
    patch.InitFromImage(g, image, lift, scale, tile.mZoom);
    image.FreePixels();
}

// A 16 x 16 height profile of 16-bit samples, value(i) for sample i.
template <typename F> void heightProfile(CDataRect &profile, F value)
{
    profile.mWidth = profile.mHeight = 16;
    profile.mBits = 16;
    profile.mData = new unsigned char[16 * 16 * 2];
    for (int i = 0; i < 16 * 16; ++i)
        reinterpret_cast<int16_t *>(profile.mData)[i] = int16_t(value(i));
}

struct SShownPatch
{
    int index, zoom, column, row;
    std::initializer_list<int> colour;
    const CDataRect *lift;
};

// Places each case in the pool as a received tile on show.
void placeShown(COsmApi &api, std::initializer_list<SShownPatch> cases)
{
    for (const SShownPatch &c : cases) {
        SOsmPatch &p = api.mPatches[c.index];
        placeSolid(p, SOsmTile {0, c.zoom, c.column, c.row, 1}, c.colour, c.lift, 10.0f);
        p.mShown = true;
        p.mFree = false;
        p.mReceived = p.mWanted = 1;
    }
}

std::array<int, 3> texel(const SOsmPatch &patch)
{
    patch.Bind();
    int w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    std::vector<unsigned char> pixels(size_t(w) * size_t(h) * 3 + 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return {pixels[0], pixels[1], pixels[2]};
}

// A street-map layer at level 5 in the engine, its disk cache in the folder.
COsmApi *attachStreetLayer(CG3D_Engine &engine, const QTemporaryDir &dir)
{
    auto *api = new COsmApi;
    engine.mOsmApi = api;
    api->mMode = 0;
    api->mCurrentLevel = 5;
    api->InitCache(dir.path().toStdString(), true);
    return api;
}

// A 256 x 256 picture of one colour, encoded as a tile server sends it.
QByteArray encodedTile(const QColor &colour, const char *format)
{
    QImage image(256, 256, QImage::Format_RGB888);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return bytes;
}

bool near(const std::array<int, 3> &a, const std::array<int, 3> &b, int tolerance)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance)
            return false;
    return true;
}

// Whether a tile pass at the tile's zoom, centred on the tile, asks the server for it.
bool passAsksFor(CG3D_Engine &engine, const SOsmTile &tile)
{
    double lon = 0, lat = 0;
    TileToLonLat(tile.mZoom, tile.mX + 0.5, tile.mY + 0.5, &lon, &lat);
    std::deque<SOsmTile> requests;
    engine.CollectOsmTiles(
        engine.mOsmApi->mMode, tile.mZoom, lon * kDeg, lat * kDeg, requests, false);
    return std::any_of(requests.begin(), requests.end(), [&](const SOsmTile &r) {
        return r.mKind == tile.mKind && r.mZoom == tile.mZoom && r.mX == tile.mX && r.mY == tile.mY;
    });
}

// A 16 x 16 elevation grid as the server sends it.
QByteArray profileBytes()
{
    QByteArray bytes(512, '\0');
    for (int i = 0; i < 512; i += 2)
        bytes[i] = char(i / 2);
    return bytes;
}

int shownCount(const COsmApi &api)
{
    int n = 0;
    for (int i = 0; i < COsmApi::kPatches; ++i)
        n += api.mPatches[i].mShown ? 1 : 0;
    return n;
}

} // namespace

class TestOsmLayer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void gammaTable_data();
    void gammaTable();
    void mergeBlendsByAlpha_data();
    void mergeBlendsByAlpha();
    void wantedLayersAtLevel12();
    void layersCompleteAndMerge();
    void baseOnlyPositionIsCorrected();
    void baseTilesFromContainer();
    void pickTellsEveryPatchApart();
    void finerZoomCoversALiftedCoarserOne();
    void fineFirstDrawingMatchesThePlainOrder();
    void receivedTilesAreCachedAsSentAndPlaced();
    void repliesThatAreNoTileAreDroppedForTheSession_data();
    void repliesThatAreNoTileAreDroppedForTheSession();
    void tilesThatCannotBeCachedAreShownAndNotAskedAgain_data();
    void tilesThatCannotBeCachedAreShownAndNotAskedAgain();
    void cachedTilesArePlacedOnePositionPerFrame();
    void placedTileSamplesWithoutAnisotropyInSoftware();

private:
    GlTestContext mGl;
};

void TestOsmLayer::initTestCase()
{
    if (!mGl.Create(320, 240))
        QFAIL(qPrintable(mGl.Error()));
}

void TestOsmLayer::gammaTable_data()
{
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("out");
    const int pairs[][2]
        = {{0, 0}, {1, 4}, {64, 94}, {128, 155}, {200, 214}, {254, 254}, {255, 255}};
    for (const auto &p : pairs)
        QTest::newRow(qPrintable(QString::number(p[0]))) << p[0] << p[1];
}

void TestOsmLayer::gammaTable()
{
    QFETCH(int, in);
    QFETCH(int, out);
    QCOMPARE(int(TileGammaValue((unsigned char)in)), out);
}

void TestOsmLayer::mergeBlendsByAlpha_data()
{
    QTest::addColumn<int>("alpha");
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("red");
    QTest::newRow("opaque street: mean") << 255 << 0.5 << 16 << 150;
    QTest::newRow("transparent: base stays") << 0 << 0.5 << 16 << 100;
    QTest::newRow("opaque border: overlay") << 255 << 1.0 << 16 << 200;
    QTest::newRow("other size: skipped") << 255 << 1.0 << 8 << 100;
}

void TestOsmLayer::mergeBlendsByAlpha()
{
    QFETCH(int, alpha);
    QFETCH(double, factor);
    QFETCH(int, size);
    QFETCH(int, red);
    CDataRect base, overlay;
    solid(base, 24, {100, 10, 0});
    solid(overlay, 32, {200, 10, 0, alpha}, size);
    COsmApi::MergePatch(base, overlay, float(factor));
    QCOMPARE(int(base.mData[0]), red);
    QCOMPARE(int(base.mData[1]), 10);
    base.FreePixels();
    overlay.FreePixels();
}

void TestOsmLayer::wantedLayersAtLevel12()
{
    COsmApi api;
    api.SetLayer(EOSMLAYER_STREETS, true);
    api.SetLayer(EOSMLAYER_BORDERS, true);
    std::set<SOsmTile, bool (*)(const SOsmTile &, const SOsmTile &)> keys(OsmKeyLess);
    std::vector<SOsmTile> requests;
    api.AddTileCandidate(0, 12, false, 2148, 1400, 0, keys, requests);
    QCOMPARE(int(requests.size()), 4);
    const int kinds[] = {0, 3, 5, 2};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(requests[i].mKind, kinds[i]);
        QCOMPARE(requests[i].mLayers, 27);
        QCOMPARE(requests[i].mZoom, 12);
    }
    // The coarser steps carry the base bit only; while an overlay downloads, level 12 too.
    requests.clear();
    api.AddTileCandidate(4, 12, false, 2148, 1400, 0, keys, requests);
    QCOMPARE(requests.front().mLayers, int(EOSMLAYER_BASE));
    QCOMPARE(requests.front().mX, 2148 >> 4);
    requests.clear();
    keys.clear();
    api.AddTileCandidate(0, 12, true, 2148, 1400, 0, keys, requests);
    QCOMPARE(int(requests.size()), 2);
    QCOMPARE(requests[0].mLayers, 1 | 8);
    QCOMPARE(requests[1].mKind, 2);
    requests.clear();
    api.AddTileCandidate(8, 10, false, 512, 512, 0, keys, requests); // level 2: none
    QVERIFY(requests.empty());
}

void TestOsmLayer::layersCompleteAndMerge()
{
    COsmApi api;
    api.mMode = 0;
    api.mCurrentLevel = 12;
    api.mOverlayLayers = EOSMLAYER_STREETS | EOSMLAYER_BORDERS;
    const int layers = 27;
    CDataRect base, streets, borders, profile;
    solid(base, 24, {100, 100, 100});
    solid(streets, 32, {255, 0, 0, 255});
    solid(borders, 32, {0, 0, 255, 0});
    solid(profile, 16, {0, 0});
    api.SetTexture(&base, SOsmTile {0, 12, 2148, 1400, layers});
    api.SetTexture(&streets, SOsmTile {3, 12, 2148, 1400, layers});
    api.SetTexture(&borders, SOsmTile {5, 12, 2148, 1400, layers});
    QCOMPARE(shownCount(api), 0);
    api.SetTexture(&profile, SOsmTile {2, 12, 2148, 1400, layers});
    QCOMPARE(shownCount(api), 1);
    const SOsmPatch &patch = api.mPatches[0];
    QCOMPARE(patch.mWanted, layers);
    QCOMPARE(patch.mReceived, layers);
    QVERIFY(!patch.mFree);
    // The base was brightened, then the street blended in at half strength; the transparent
    // border left it alone.
    const int g = TileGammaValue(100);
    const std::array<int, 3> expected {int(0.5f * g + 0.5f * 255), int(0.5f * g), int(0.5f * g)};
    QCOMPARE(texel(patch), expected);
    // The completing layer was the elevation: no placement correction.
    STileRect exact = TileRect(SOsmTile {0, 12, 2148, 1400, 0});
    QCOMPARE(patch.GetGeoReference().mEast, exact.mEast);
    // The slot went back to the pool; a second position finds a free one.
    QCOMPARE(api.FindAddPatch(SOsmTile {0, 12, 1, 1, 1}), &api.mSlots[0]);
    QVERIFY(api.IsTileShown(SOsmTile {0, 12, 2148, 1400, layers}));
    QVERIFY(!api.IsTileShown(SOsmTile {0, 12, 2148, 1400, 1}));
    base.FreePixels();
    streets.FreePixels();
    borders.FreePixels();
    profile.FreePixels();
}

void TestOsmLayer::baseOnlyPositionIsCorrected()
{
    // The edges of tile (17, 10) at zoom 5 from @mapbox/tilebelt: [west, south, east, north].
    const QString oracles = testtools::sourcePath("tools/oracles");
    if (!QFile::exists(oracles + "/node_modules/@mapbox/tilebelt"))
        QFAIL("the test oracles are missing: run tools/install-deps.sh");
    QProcess node;
    node.setWorkingDirectory(oracles);
    node.start("node",
        {"-e", "console.log(JSON.stringify(require('@mapbox/tilebelt').tileToBBOX([17, 10, 5])))"});
    QVERIFY(node.waitForFinished(30000) && node.exitCode() == 0);
    const QJsonArray box = QJsonDocument::fromJson(node.readAllStandardOutput()).array();
    QCOMPARE(box.size(), 4);
    const double west = box[0].toDouble(), south = box[1].toDouble(), east = box[2].toDouble(),
                 north = box[3].toDouble();
    // One pixel of the 2^5 x 256 pixels around the globe, in degrees: aerial pictures are placed
    // a pixel west and half of it north, relief pictures east by the pixel times the cosine of
    // the north edge and half a pixel south.
    const double pixel = 360.0 / (32 * 256);
    const struct
    {
        int mode;
        double north, south, east, west;
    } expected[] = {
        {0, north + pixel / 2, south + pixel / 2, east - pixel, west - pixel},
        {1, north - pixel / 2, south - pixel / 2, east + std::cos(north / kDeg) * pixel,
            west + std::cos(north / kDeg) * pixel},
    };
    for (const auto &e : expected) {
        COsmApi api;
        api.mMode = e.mode;
        api.mCurrentLevel = 5;
        CDataRect base;
        solid(base, 24, {50, 60, 70});
        api.SetTexture(&base, SOsmTile {e.mode, 5, 17, 10, EOSMLAYER_BASE});
        QCOMPARE(shownCount(api), 1);
        const SGeoReference g = api.mPatches[0].GetGeoReference();
        QVERIFY2(std::fabs(g.mNorth * kDeg - e.north) < 1e-9, qPrintable(QString::number(e.mode)));
        QVERIFY2(std::fabs(g.mSouth * kDeg - e.south) < 1e-9, qPrintable(QString::number(e.mode)));
        QVERIFY2(std::fabs(g.mEast * kDeg - e.east) < 1e-9, qPrintable(QString::number(e.mode)));
        QVERIFY2(std::fabs(g.mWest * kDeg - e.west) < 1e-9, qPrintable(QString::number(e.mode)));
        // A base of the other server is not taken.
        CDataRect other;
        solid(other, 24, {1, 2, 3});
        api.SetTexture(&other, SOsmTile {1 - e.mode, 5, 18, 10, EOSMLAYER_BASE});
        QCOMPARE(shownCount(api), 1);
        base.FreePixels();
        other.FreePixels();
    }
}

void TestOsmLayer::baseTilesFromContainer()
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("daten/OsmTilesLevel3");
    // Three JFIF tiles made by ImageMagick, packed by our independent container writer.
    QString segments;
    const int cells[][2] = {{0, 0}, {4, 3}, {7, 7}};
    for (const auto &c : cells) {
        const QString file = dir.filePath(QString("t%1_%2.jpg").arg(c[0]).arg(c[1]));
        QCOMPARE(QProcess::execute("convert", {"-size", "256x256", "xc:rgb(200,40,20)", file}), 0);
        segments += QString("%1{\"xs\": %2, \"ys\": %3, \"file\": \"%4\"}")
                        .arg(segments.isEmpty() ? "" : ",")
                        .arg(c[0])
                        .arg(c[1])
                        .arg(file);
    }
    const QString spec = dir.filePath("spec.json");
    QFile f(spec);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QString("{\"bits\": 6, \"type\": 0, \"level\": 3, \"xshift\": 0, \"yshift\": 0, "
                    "\"segments\": [%1]}")
                .arg(segments)
                .toUtf8());
    f.close();
    QCOMPARE(QProcess::execute("python3",
                 {testtools::sourcePath("tools/globefiles/globefiles.py"), "scont-write",
                     dir.filePath("daten/OsmTilesLevel3/0_3_0_0.scont"), spec}),
        0);

    COsmApi api;
    api.SetDataFolder(dir.path().toStdString() + "/");
    api.LoadBaseTiles(); // mode 8: no base imagery chosen yet
    QVERIFY(!api.mBasePatches);
    api.SetMode(0);
    api.LoadBaseTiles();
    QVERIFY(api.mBasePatches);
    int shown = 0;
    for (int i = 0; i < COsmApi::kBasePatches; ++i)
        shown += api.mBasePatches[i].mShown ? 1 : 0;
    QCOMPARE(shown, 3);
    QCOMPARE(api.mBasePatches[1].mTile.mX, 4);
    QCOMPARE(api.mBasePatches[1].mTile.mY, 3);
    const std::array<int, 3> c = texel(api.mBasePatches[1]);
    QVERIFY(std::abs(c[0] - TileGammaValue(200)) <= 3);
    // The relief container is missing: a mode switch leaves the level-3 positions empty.
    api.SetMode(1);
    QVERIFY(!api.mBasePatches);
    api.LoadBaseTiles();
    QVERIFY(!api.mBasePatches[0].mShown);
}

void TestOsmLayer::pickTellsEveryPatchApart()
{
    // Two patches whose numbers lie beyond 255, drawn side by side and picked by pixel: each is
    // found (once their numbers shared the colour of patches 256 earlier).
    GlobalSetWindowSize(float(mGl.Width()), float(mGl.Height()));
    GlobalSetPanelHeight(0);
    unsigned int code = 0;
    {
        std::vector<unsigned char> pixels(256 * 256 * 3);
        for (int r = 0; r < 256; ++r)
            for (int c = 0; c < 256; ++c) {
                pixels[size_t(r * 256 + c) * 3] = (unsigned char)r;
                pixels[size_t(r * 256 + c) * 3 + 1] = (unsigned char)c;
                pixels[size_t(r * 256 + c) * 3 + 2] = 0;
            }
        glGenTextures(1, &code);
        glBindTexture(GL_TEXTURE_2D, code);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(
            GL_TEXTURE_2D, 0, GL_RGB, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    COsmApi api;
    api.mMode = 0;
    api.mCurrentLevel = 2;
    api.mPickLevel = 2;
    SetOsmClipRange(2);
    const int numbers[2] = {300, 1000};
    for (int i = 0; i < 2; ++i) {
        SOsmPatch &p = api.mPatches[numbers[i]];
        placeSolid(p, SOsmTile {0, 2, 2 + i, 1, 1}, {90, 90, 90}, nullptr, 1.0f);
        p.mShown = true;
        p.mFree = false;
    }
    mGl.Perspective(45, 100);
    const double lons[2] = {45, 135};
    for (int i = 0; i < 2; ++i) {
        const double lon = lons[i] * M_PI / 180, lat = 30 * M_PI / 180;
        double wx = 0, wy = 0;
        QVERIFY(mGl.Project(-25 * std::cos(lat) * std::cos(lon), 25 * std::sin(lat),
            25 * std::cos(lat) * std::sin(lon), &wx, &wy));
        unsigned char rgba[4] = {0, 0, 0, 0};
        QVERIFY(api.PickPixel(code, int(wx), int(wy), rgba));
        QCOMPARE(api.PatchOfPick(rgba), &api.mPatches[numbers[i]]);
        QVERIFY(std::abs(int(rgba[1]) - 128) <= 8); // half way across the 90-degree tile
    }
    unsigned char corner[4] = {1, 1, 1, 1};
    api.PickPixel(code, 1, 1, corner);
    QVERIFY(!api.PatchOfPick(corner));
    glDeleteTextures(1, &code);
}

void TestOsmLayer::finerZoomCoversALiftedCoarserOne()
{
    // A zoom-5 patch inside a zoom-4 patch that a profile lifts above it: the depth buffer is
    // cleared between the levels, so the finer patch is seen, though it lies first in the pool.
    GlobalSetWindowSize(float(mGl.Width()), float(mGl.Height()));
    GlobalSetPanelHeight(0);
    COsmApi api;
    api.mMode = 0;
    api.mCurrentLevel = 5;
    SetOsmClipRange(5);
    CDataRect profile;
    heightProfile(profile, [](int) { return 30000; });
    // Longitude 95, latitude 10 lies in column 12, row 7 at zoom 4 and 24, 15 at zoom 5.
    placeShown(
        api, {{10, 5, 24, 15, {0, 255, 0}, nullptr}, {20, 4, 12, 7, {200, 0, 200}, &profile}});
    profile.FreePixels();
    mGl.PerspectiveLitFromEye(45, 100);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    api.Draw(0);
    const std::array<int, 4> inner = mGl.GlobePixel(95, 10);
    QVERIFY2(inner[1] > 100 && inner[0] < 60,
        qPrintable(QString("%1 %2 %3").arg(inner[0]).arg(inner[1]).arg(inner[2])));
    // Beside the zoom-5 patch the lifted zoom-4 one shows.
    const std::array<int, 4> outer = mGl.GlobePixel(105, 15);
    QVERIFY2(outer[0] > 60 && outer[1] < 60,
        qPrintable(QString("%1 %2 %3").arg(outer[0]).arg(outer[1]).arg(outer[2])));
}

void TestOsmLayer::fineFirstDrawingMatchesThePlainOrder()
{
    // Three nested zoom levels, the coarsest lifted above the others: drawn finest first under
    // the stencil, the colours and the depth left for the rest of the frame are exactly those
    // of the plain order, where every level is drawn over the one before.
    GlobalSetWindowSize(float(mGl.Width()), float(mGl.Height()));
    GlobalSetPanelHeight(0);
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    QVERIFY(stencilBits >= 8);
    COsmApi api;
    api.mMode = 0;
    api.mCurrentLevel = 6;
    SetOsmClipRange(6);
    CDataRect profile;
    heightProfile(profile, [](int i) { return 20000 + 400 * (i % 16); });
    // Longitude 95, latitude 10: column 12, row 7 at zoom 4; 24, 15 at 5; 48, 30 at 6.
    placeShown(api,
        {{3, 6, 48, 30, {0, 0, 255}, nullptr}, {10, 5, 24, 15, {0, 255, 0}, nullptr},
            {11, 5, 25, 15, {255, 255, 0}, &profile}, {20, 4, 12, 7, {200, 0, 200}, &profile}});
    profile.FreePixels();
    const int w = mGl.Width(), h = mGl.Height();
    auto draw
        = [&](bool fineFirst, std::vector<unsigned char> &colour, std::vector<unsigned> &depth) {
              api.mFineFirst = fineFirst;
              mGl.PerspectiveLitFromEye(45, 100);
              glClearColor(0, 0, 0, 1);
              glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
              api.Draw(0);
              colour.assign(size_t(w) * size_t(h) * 4, 0);
              depth.assign(size_t(w) * size_t(h), 0);
              glPixelStorei(GL_PACK_ALIGNMENT, 1);
              glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, colour.data());
              glReadPixels(0, 0, w, h, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, depth.data());
          };
    std::vector<unsigned char> plainColour, fineColour;
    std::vector<unsigned> plainDepth, fineDepth;
    draw(false, plainColour, plainDepth);
    draw(true, fineColour, fineDepth);
    QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));
    QVERIFY(!glIsEnabled(GL_STENCIL_TEST));
    // The scene shows every level: blue, green and the lifted magenta.
    const std::array<int, 4> inner = mGl.GlobePixel(95, 10);
    QVERIFY2(inner[2] > 100 && inner[0] < 60 && inner[1] < 60,
        qPrintable(QString("%1 %2 %3").arg(inner[0]).arg(inner[1]).arg(inner[2])));
    QVERIFY(mGl.CountLitPixels(60) > 100);
    QVERIFY(plainColour == fineColour);
    QVERIFY(plainDepth == fineDepth);
    api.mFineFirst = true;
}

QTEST_MAIN(TestOsmLayer)
#include "tst_osmlayer.moc"

// Received tiles go into the disk cache byte for byte (read back by tools/globefiles) and are
// placed from the received bytes; a tile that comes twice is placed with its first answer;
// a reused patch keeps its texture name and shows its new picture.
void TestOsmLayer::receivedTilesAreCachedAsSentAndPlaced()
{
    QTemporaryDir dir;
    CG3D_Engine engine;
    COsmApi *api = attachStreetLayer(engine, dir);

    const QByteArray red = encodedTile(QColor(200, 40, 40), "JPG");
    const QByteArray blue = encodedTile(QColor(40, 40, 200), "JPG");
    const QByteArray streets = encodedTile(QColor(0, 0, 0), "PNG");
    QByteArray profile(512, '\0');
    for (int i = 0; i < 512; i += 2)
        profile[i] = char(i / 2);
    const SOsmTile base {0, 5, 17, 10, EOSMLAYER_BASE};
    engine.SetOsmTile(red.constData(), red.size(), base, ECONTENT_JPEG);
    engine.SetOsmTile(streets.constData(), streets.size(),
        SOsmTile {3, 5, 3, 4, EOSMLAYER_STREETS | 1}, ECONTENT_PNG);
    engine.SetOsmTile(profile.constData(), profile.size(), SOsmTile {2, 5, 3, 4, 4}, 0);
    QCOMPARE(shownCount(*api), 1);
    const SOsmPatch &patch = api->mPatches[0];
    QVERIFY(api->IsTileShown(base));
    const int r = TileGammaValue(200), g = TileGammaValue(40);
    QVERIFY(near(texel(patch), {r, g, g}, 3));
    const unsigned name = patch.mHandle;
    QVERIFY(name != 0);

    // The same position again with another picture: the cache keeps the first one, and that
    // is what is placed, in the texture of the reused patch.
    api->ResetPatches();
    engine.SetOsmTile(blue.constData(), blue.size(), base, ECONTENT_JPEG);
    QCOMPARE(shownCount(*api), 1);
    QCOMPARE(patch.mHandle, name);
    QVERIFY(near(texel(patch), {r, g, g}, 3));
    // A new position refills the same texture with its own picture.
    api->ResetPatches();
    engine.SetOsmTile(blue.constData(), blue.size(), SOsmTile {0, 5, 18, 10, 1}, ECONTENT_JPEG);
    QCOMPARE(patch.mHandle, name);
    QVERIFY(near(texel(patch), {g, g, TileGammaValue(200)}, 3));

    QProcess dump;
    dump.start("python3",
        {testtools::sourcePath("tools/globefiles/globefiles.py"), "osmcache-dump", dir.path()});
    QVERIFY(dump.waitForFinished(30000));
    QCOMPARE(dump.exitCode(), 0);
    const QJsonArray records = QJsonDocument::fromJson(dump.readAllStandardOutput()).array();
    const QList<QByteArray> sent {red, streets, profile, blue};
    const int kinds[] = {0, 3, 2, 0};
    QCOMPARE(records.size(), sent.size());
    qint64 offset = 0;
    for (int i = 0; i < records.size(); ++i) {
        const QJsonObject record = records[i].toObject();
        QCOMPARE(record["kind"].toInt(), kinds[i]);
        QCOMPARE(record["position"].toInt(), i * 56);
        QCOMPARE(qint64(record["offset"].toDouble()), offset);
        QCOMPARE(record["size"].toInt(), sent[i].size());
        QCOMPARE(record["md5"].toString(),
            QString(QCryptographicHash::hash(sent[i], QCryptographicHash::Md5).toHex()));
        QVERIFY(record["trailer_ok"].toBool());
        offset += sent[i].size() + 16;
    }
    QCOMPARE(QFileInfo(dir.filePath("osmcache.dat")).size(), offset);
}

void TestOsmLayer::repliesThatAreNoTileAreDroppedForTheSession_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("type");
    QByteArray exif = encodedTile(QColor(200, 40, 40), "JPG");
    QVERIFY(exif.startsWith("\xFF\xD8\xFF\xE0"));
    exif[3] = char(0xE1); // still decodes, but starts with an application segment other than JFIF
    const QByteArray streets = encodedTile(QColor(0, 0, 0), "PNG");
    QTest::newRow("Exif aerial") << exif << 0 << int(ECONTENT_JPEG);
    QTest::newRow("Exif relief") << exif << 1 << int(ECONTENT_JPEG);
    QTest::newRow("cut after 11 bytes")
        << encodedTile(QColor(200, 40, 40), "JPG").left(11) << 0 << int(ECONTENT_JPEG);
    QTest::newRow("a page said to be JPEG")
        << QByteArray("<html><body>Bitte melden Sie sich an.</body></html>") << 0
        << int(ECONTENT_JPEG);
    QTest::newRow("a picture of streets said to be JPEG") << streets << 3 << int(ECONTENT_JPEG);
    const QByteArray aerial = encodedTile(QColor(200, 40, 40), "JPG");
    QTest::newRow("half an aerial picture")
        << aerial.left(aerial.size() / 2) << 0 << int(ECONTENT_JPEG);
    QTest::newRow("half a picture of streets")
        << streets.left(streets.size() / 2) << 3 << int(ECONTENT_PNG);
    // Elevation grids of a server that names no type for them arrive as JPEG.
    QTest::newRow("an elevation grid said to be JPEG") << profileBytes() << 2 << int(ECONTENT_JPEG);
    QTest::newRow("half an elevation grid") << profileBytes().left(256) << 2 << int(ECONTENT_TIFF);
}

// Such a reply is neither kept in the disk cache nor asked for again in this session (the
// server would send the same); the position completes without it unless it was the base. The
// next session asks again.
void TestOsmLayer::repliesThatAreNoTileAreDroppedForTheSession()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QFETCH(int, type);
    QTemporaryDir dir;
    const int layers = EOSMLAYER_BASE | EOSMLAYER_STREETS | EOSMLAYER_PROFILE;
    const int base = kind == 1 ? 1 : 0;
    const SOsmTile tile {kind, 10, 549, 335, layers};
    {
        CG3D_Engine engine;
        COsmApi *api = attachStreetLayer(engine, dir);
        api->mMode = base;
        api->mCurrentLevel = 10;
        api->mOverlayLayers = EOSMLAYER_STREETS;
        QVERIFY(passAsksFor(engine, tile));
        engine.SetOsmTile(bytes.constData(), bytes.size(), tile, type);
        QCOMPARE(api->FindCachedTile(tile, nullptr), int64_t(-1));
        QVERIFY(!QFile::exists(dir.filePath("osmcache.idx")));
        QVERIFY(!passAsksFor(engine, tile));
        // The next frame.
        engine.SetCachedOsmTiles();

        // The other layers of the position come as they should.
        const QByteArray jpeg = encodedTile(QColor(200, 40, 40), "JPG");
        const QByteArray png = encodedTile(QColor(0, 0, 0), "PNG");
        const QByteArray grid = profileBytes();
        const struct
        {
            int kind;
            const QByteArray &bytes;
            int type;
        } others[]
            = {{base, jpeg, ECONTENT_JPEG}, {3, png, ECONTENT_PNG}, {2, grid, ECONTENT_TIFF}};
        for (const auto &other : others)
            if (other.kind != kind)
                engine.SetOsmTile(other.bytes.constData(), other.bytes.size(),
                    SOsmTile {other.kind, 10, 549, 335, layers}, other.type);
        QCOMPARE(api->IsTileShown(tile), kind > 1);
        // Out of view and back: still not asked for; the base of a completed position comes
        // from the cache.
        api->ResetPatches();
        QVERIFY(!passAsksFor(engine, tile));
        QVERIFY(!passAsksFor(engine, SOsmTile {base == kind ? 3 : base, 10, 549, 335, layers}));
        engine.SetCachedOsmTiles();
        QCOMPARE(api->IsTileShown(tile), kind > 1);
    }
    CG3D_Engine next;
    attachStreetLayer(next, dir)->mCurrentLevel = 10;
    next.mOsmApi->mMode = base;
    next.mOsmApi->mOverlayLayers = EOSMLAYER_STREETS;
    QVERIFY(passAsksFor(next, tile));
}

// On a full disk a received tile is shown from the bytes in hand and kept for the session:
// the next pass does not ask for it, and after leaving the view it is shown again from memory.
void TestOsmLayer::tilesThatCannotBeCachedAreShownAndNotAskedAgain_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("type");
    QTest::newRow("aerial") << 0 << encodedTile(QColor(200, 40, 40), "JPG") << int(ECONTENT_JPEG);
    QTest::newRow("streets") << 3 << encodedTile(QColor(0, 0, 0), "PNG") << int(ECONTENT_PNG);
    QTest::newRow("elevation") << 2 << profileBytes() << int(ECONTENT_TIFF);
    QTest::newRow("none on the server (204)") << 3 << QByteArray() << int(ECONTENT_JPEG);
}

void TestOsmLayer::tilesThatCannotBeCachedAreShownAndNotAskedAgain()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(int, type);
    QTemporaryDir dir;
    CG3D_Engine engine;
    COsmApi *api = attachStreetLayer(engine, dir);
    api->mCurrentLevel = 10;
    api->mOverlayLayers = EOSMLAYER_STREETS;
    const int layers = EOSMLAYER_BASE | EOSMLAYER_STREETS | EOSMLAYER_PROFILE;
    const SOsmTile tile {kind, 10, 549, 335, layers};
    const QByteArray jpeg = encodedTile(QColor(200, 40, 40), "JPG");
    const QByteArray png = encodedTile(QColor(0, 0, 0), "PNG");
    const QByteArray grid = profileBytes();
    // The other layers of the position are in the cache.
    for (const auto &[other, data] :
        {std::make_pair(0, jpeg), std::make_pair(3, png), std::make_pair(2, grid)})
        if (other != kind)
            QVERIFY(api->AddToCache(
                        SOsmTile {other, 10, 549, 335, layers}, data.constData(), data.size())
                >= 0);
    const qint64 cached = QFileInfo(dir.filePath("osmcache.idx")).size();
    QVERIFY(passAsksFor(engine, tile));
    engine.SetCachedOsmTiles();
    QVERIFY(!api->IsTileShown(tile));
    {
        testtools::FileSizeLimit full(0);
        QVERIFY(full.active());
        const bool stored = bytes.isEmpty()
            ? engine.SetEmptyOsmTile(tile)
            : engine.SetOsmTile(bytes.constData(), bytes.size(), tile, type);
        QVERIFY(!stored);
    }
    QCOMPARE(QFileInfo(dir.filePath("osmcache.idx")).size(), cached);
    QCOMPARE(api->FindCachedTile(tile, nullptr), int64_t(-1));
    QVERIFY(api->IsTileShown(tile));
    QVERIFY(!passAsksFor(engine, tile));
    api->ResetPatches();
    QVERIFY(!passAsksFor(engine, tile));
    engine.SetCachedOsmTiles();
    QVERIFY(api->IsTileShown(tile));
}

// The layers of one position come out of the cache in the same frame; the next position waits
// for the next frame, so no frame decodes more than one position.
void TestOsmLayer::cachedTilesArePlacedOnePositionPerFrame()
{
    QTemporaryDir dir;
    CG3D_Engine engine;
    COsmApi *api = attachStreetLayer(engine, dir);
    const QByteArray base = encodedTile(QColor(200, 40, 40), "JPG");
    const QByteArray streets = encodedTile(QColor(0, 0, 0), "PNG");
    const int both = EOSMLAYER_BASE | EOSMLAYER_STREETS;
    const SOsmTile first {0, 5, 17, 10, both}, firstStreets {3, 5, 17, 10, both},
        second {0, 5, 18, 10, EOSMLAYER_BASE};
    for (const auto &[tile, bytes] : {std::make_pair(first, base),
             std::make_pair(firstStreets, streets), std::make_pair(second, base)}) {
        const int64_t offset = api->AddToCache(tile, bytes.constData(), bytes.size());
        QVERIFY(offset >= 0);
        engine.mOsmCacheDeque->push_back({tile, offset, int(bytes.size())});
    }
    engine.SetCachedOsmTiles();
    QVERIFY(api->IsTileShown(first));
    QVERIFY(!api->IsTileShown(second));
    QCOMPARE(engine.OsmCacheDequeSize(), size_t(1));
    engine.SetCachedOsmTiles();
    QVERIFY(api->IsTileShown(second));
    QCOMPARE(engine.OsmCacheDequeSize(), size_t(0));
}

// A received tile's texture: trilinear, with the driver's largest anisotropy on a graphics
// card; on a software renderer one sample, since a rim tile seen edge-on then took seconds.
void TestOsmLayer::placedTileSamplesWithoutAnisotropyInSoftware()
{
    if (!GLEW_EXT_texture_filter_anisotropic)
        QSKIP("the driver has no anisotropic filtering");
    float largest = 0;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &largest);
    QVERIFY(largest > 1);
    const QByteArray renderer(reinterpret_cast<const char *>(glGetString(GL_RENDERER)));
    const bool software = renderer.contains("llvmpipe") || renderer.contains("softpipe")
        || renderer.contains("Software Rasterizer");

    QTemporaryDir dir;
    CG3D_Engine engine;
    COsmApi *api = attachStreetLayer(engine, dir);
    const QByteArray tile = encodedTile(QColor(90, 160, 60), "JPG");
    engine.SetOsmTile(
        tile.constData(), tile.size(), SOsmTile {0, 5, 17, 10, EOSMLAYER_BASE}, ECONTENT_JPEG);
    QCOMPARE(shownCount(*api), 1);
    api->mPatches[0].Bind();
    float anisotropy = 0;
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
    int minFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glBindTexture(GL_TEXTURE_2D, 0);
    QCOMPARE(anisotropy, software ? 1.0f : largest);
    QCOMPARE(minFilter, int(GL_LINEAR_MIPMAP_LINEAR));
}
