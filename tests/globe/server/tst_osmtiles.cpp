// Tile mathematics against @mapbox/tilebelt, the zoom level by camera height, the neighbourhood
// tables, the tile disk cache read back by tools/globefiles, the elevation grids and the
// request pacing.
#include "../../TestFolders.h"
#include "server/COsmProfileCache.h"
#include "server/COsmRequestQueue.h"
#include "server/CSegmentCache.h"
#include "server/OsmTiles.h"
#include "util/CDataRect.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <csignal>
#include <cstring>

#include <sys/resource.h>

namespace {

// Degrees per radian, 180 / pi: TileRect gives its edges in radians, tilebelt in degrees.
const double kDeg = 57.29577951308232;

// Runs the program to its end and parses what it printed as JSON. A program that does not start,
// takes over 30 seconds or exits with an error yields a null document, whose array() is empty, so
// callers notice the failure by the number of entries. An empty dir keeps the test's own working
// directory.
QJsonDocument runJson(const QString &program, const QStringList &args, const QString &dir = {})
{
    QProcess p;
    if (!dir.isEmpty())
        p.setWorkingDirectory(dir);
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput());
}

// Reads the cache files in the folder with the Python tool instead of CSegmentCache, so that an
// error made alike in writing and reading cannot cancel itself out. The records come in file
// order.
QJsonArray cacheDump(const QString &folder)
{
    return runJson("python3",
        {testtools::sourcePath("tools/globefiles/globefiles.py"), "osmcache-dump", folder})
        .array();
}

// A 16 x 16 grid with the value v(x, y) at column x, row y.
template <typename F> void fillGrid(CDataRect &g, F v)
{
    // The grid must hold no pixels yet, since mData is overwritten without being freed. The new
    // array stays with the grid until the test calls FreePixels.
    g.mWidth = g.mHeight = 16;
    g.mBits = 16;
    auto *s = new short[256];
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            s[y * 16 + x] = short(v(x, y));
    g.mData = reinterpret_cast<unsigned char *>(s);
}

// Reads the value at column x, row y of a 16-bit grid. Nothing checks the range; x and y must lie
// inside the grid.
short at(const CDataRect &g, int x, int y)
{
    return reinterpret_cast<const short *>(g.mData)[y * g.mWidth + x];
}

} // namespace

// Each cache test works in a temporary folder of its own, and the queue and profile tests build
// their own objects. The list of visible positions is the exception: it is program-wide, and the
// test that uses it fills it first.
class TestOsmTiles : public QObject
{
    Q_OBJECT
private slots:
    void levelByHeight_data();
    void levelByHeight();
    void tileIdsAgreeWithTilebelt();
    void neighbourhoodTables();
    void visiblePositionsWrapColumnsButKeepRows();
    void cacheWritesWhatAnIndependentReaderReads();
    void cacheSkipsInvalidRecordsAtLoad();
    void cacheStartsAnewWithoutDataFile();
    void cachePartialRecordDoesNotShiftTheNext();
    void cacheTileThatCannotBeWrittenLeavesNoRecord();
    void profileStitchingAndSampling();
    void profileCacheKeepsFirstGridAndForgetsLeftPositions();
    void asterNames();
    void pacingSendsOnePerTickAtMostEight();
    void pacingRetriggersAfterIdleAndStall();
};

void TestOsmTiles::levelByHeight_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("level");
    QTest::newRow("1 km") << 1.0 << 0.0 << 0 << 18;
    QTest::newRow("100 km") << 100.0 << 0.0 << 0 << 11;
    QTest::newRow("1000 km") << 1000.0 << 0.0 << 0 << 7;
    QTest::newRow("12800 km") << 12800.0 << 0.0 << 0 << 3;
    // The next three rows share one height, so only the latitude changes the level: 6 below 50
    // degrees, 5 from there to 60 and 4 beyond. The southern -61 shows that the sign does not
    // matter.
    QTest::newRow("2000 km below 50") << 2000.0 << 45.0 << 0 << 6;
    QTest::newRow("2000 km 50 to 60") << 2000.0 << 55.0 << 0 << 5;
    QTest::newRow("2000 km beyond 60") << 2000.0 << -61.0 << 0 << 4;
    QTest::newRow("0.5 km truncates to 18") << 0.5 << 0.0 << 0 << 18;
    // The same height in both modes, so the two results are the upper bounds of the modes: 19 for
    // mode 0 and 12 for mode 1.
    QTest::newRow("0.1 km aerial bound") << 0.1 << 0.0 << 0 << 19;
    QTest::newRow("0.1 km relief bound") << 0.1 << 0.0 << 1 << 12;
    QTest::newRow("never below 3") << 100000.0 << 0.0 << 0 << 3;
}

void TestOsmTiles::levelByHeight()
{
    QFETCH(double, height);
    QFETCH(double, latitude);
    QFETCH(int, mode);
    QFETCH(int, level);
    QCOMPARE(OsmLevelFor(height, latitude, mode), level);
}

void TestOsmTiles::tileIdsAgreeWithTilebelt()
{
    const QString oracles = testtools::sourcePath("tools/oracles");
    // Fails instead of skipping, so that a machine without the oracle cannot pass unnoticed.
    if (!QFile::exists(oracles + "/node_modules/@mapbox/tilebelt"))
        QFAIL("the test oracles are missing: run tools/install-deps.sh");
    struct P
    {
        double lon, lat;
        int zoom;
    };
    // Both hemispheres on either axis, tiles next to the date line, latitudes just inside the Web
    // Mercator limit of about 85.05 degrees, and zoom levels from 1 to 18.
    const P points[] = {{10, 50, 5}, {-73.98, 40.75, 12}, {151.2, -33.86, 9}, {0.01, 0.01, 3},
        {-179.9, 84.9, 7}, {179.9, -84.9, 7}, {11.5, 47.3, 18}, {-0.5, -0.5, 1}};
    QJsonArray in;
    for (const P &p : points)
        in.append(QJsonArray {p.lon, p.lat, p.zoom});
    // With -e node has no script path in argv, so the points are argv[1]. Each point comes back as
    // a pair: the tile as [x, y, zoom] and its bounding box.
    const QString script
        = "const t=require('@mapbox/tilebelt');"
          "const a=JSON.parse(process.argv[1]);"
          "console.log(JSON.stringify(a.map(p=>{const c=t.pointToTile(p[0],p[1],p[2]);"
          "return [c, t.tileToBBOX(c)];})));";
    // Run inside the oracles folder because require() in a -e script looks for node_modules from
    // the working directory.
    const QJsonArray out
        = runJson("node", {"-e", script, QString::fromUtf8(QJsonDocument(in).toJson())}, oracles)
              .array();
    // Also catches a failed node run, which gives an empty array; without this check the loop
    // below would compare nothing and pass.
    QCOMPARE(out.size(), int(sizeof points / sizeof points[0]));
    for (int i = 0; i < out.size(); ++i) {
        const P &p = points[i];
        const QJsonArray tile = out[i].toArray()[0].toArray();
        const QJsonArray box = out[i].toArray()[1].toArray();
        int x = 0, y = 0;
        LonLatToTile(p.lon, p.lat, p.zoom, &x, &y);
        QCOMPARE(x, tile[0].toInt());
        QCOMPARE(y, tile[1].toInt());
        const STileRect r = TileRect(SOsmTile {0, p.zoom, x, y, 0});
        // tilebelt: [west, south, east, north] in degrees.
        QVERIFY(std::fabs(r.mWest * kDeg - box[0].toDouble()) < 1e-9);
        QVERIFY(std::fabs(r.mSouth * kDeg - box[1].toDouble()) < 1e-9);
        QVERIFY(std::fabs(r.mEast * kDeg - box[2].toDouble()) < 1e-9);
        QVERIFY(std::fabs(r.mNorth * kDeg - box[3].toDouble()) < 1e-9);
    }
}

void TestOsmTiles::neighbourhoodTables()
{
    // The arguments are latitude in degrees and tilt. Latitude 60 or a tilt of 23 selects the
    // large table, anything below both the small one.
    const TileOffsets &small = GetTileNeighbourhood(10, 0);
    const TileOffsets &large = GetTileNeighbourhood(60, 0);
    QCOMPARE(int(small.size()), 187);
    QCOMPARE(int(large.size()), 289);
    // Compares addresses: the function hands out references to shared tables, so the same choice
    // must give the same object and not merely equal contents.
    QCOMPARE(&GetTileNeighbourhood(10, 23), &large); // steep tilt
    QCOMPARE(&GetTileNeighbourhood(-59.9, 22), &small); // truncated latitude 59, tilt not above
    for (const TileOffsets *t : {&small, &large}) {
        // The centre tile comes first and the squared distance never falls after it: (1, 0) with 1
        // comes before (1, 1) with 2 and (2, 0) with 4. Offsets at equal distance may stand in
        // either order.
        QCOMPARE(t->front(), std::make_pair(0, 0));
        for (size_t i = 1; i < t->size(); ++i) {
            const auto &a = (*t)[i - 1], &b = (*t)[i];
            QVERIFY(
                a.first * a.first + a.second * a.second <= b.first * b.first + b.second * b.second);
        }
    }
}

void TestOsmTiles::visiblePositionsWrapColumnsButKeepRows()
{
    // Level 3 has 8 x 8 tiles, and all 64 are listed. In column-major order the second entry is
    // column 0, row 1.
    UpdateVisibleOsmPositions(3, 0, 0, 0);
    QCOMPARE(int(VisibleOsmTileQueue().size()), 64);
    QCOMPARE(VisibleOsmTileQueue()[1].mY, 1); // column-major
    // Longitude 180 is column n, wrapped to 0; latitude 86 lies above row 0.
    UpdateVisibleOsmPositions(6, 180, 86, 0);
    const auto &list = VisibleOsmTileQueue();
    QCOMPARE(list.front().mX, 0);
    QVERIFY(list.front().mY < 0);
    // Entries of this list carry kind 8, a position and not yet one of the layers to load there;
    // the profile cache test below builds its visible list the same way.
    QCOMPARE(list.front().mKind, 8);
    QCOMPARE(OsmCurrentLevel(), 6);
    // Level 6 has 2^6 = 64 columns, so wrapped columns run from 0 to 63. Rows are not checked here
    // because they may lie outside the map.
    for (const SOsmTile &t : list)
        QVERIFY(t.mX >= 0 && t.mX < 64);
}

void TestOsmTiles::cacheWritesWhatAnIndependentReaderReads()
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    CSegmentCache cache;
    QCOMPARE(cache.Add(CSegment(1, 2, 5, 0), "x", 1), int64_t(-1)); // not initialised
    cache.Init(folder);
    QVERIFY(cache.IsInitialised());
    const QByteArray jpeg(300, 'j'), png(77, 'p');
    QCOMPARE(cache.Add(CSegment(17, 10, 5, 0), jpeg.constData(), jpeg.size()), int64_t(0));
    // Add returns the offset in the data file. The 300 bytes before take up 316 there, and an
    // empty tile takes none, so this tile and the next get the same offset.
    QCOMPARE(cache.Add(CSegment(17, 10, 5, 3), nullptr, 0), int64_t(316)); // the server had none
    QCOMPARE(cache.Add(CSegment(17, 10, 5, 5), png.constData(), png.size()), int64_t(316));

    const QJsonArray records = cacheDump(dir.path());
    QCOMPARE(records.size(), 3);
    const QJsonObject first = records[0].toObject(), empty = records[1].toObject(),
                      third = records[2].toObject();
    QCOMPARE(first["column"].toInt(), 17);
    QCOMPARE(first["row"].toInt(), 10);
    QCOMPARE(first["zoom"].toInt(), 5);
    QCOMPARE(first["kind"].toInt(), 0);
    QCOMPARE(first["md5"].toString(),
        QString(QCryptographicHash::hash(jpeg, QCryptographicHash::Md5).toHex()));
    QVERIFY(first["trailer_ok"].toBool());
    QCOMPARE(empty["size"].toInt(), 0);
    // Index records are 56 bytes long, so the second one starts at 56. An empty tile uses a full
    // record although it adds no data.
    QCOMPARE(empty["position"].toInt(), 56);
    QCOMPARE(third["offset"].toInt(), 316);
    // The position stored in the record must be the place where the reader really found it.
    QCOMPARE(third["position"].toInt(), third["at"].toInt());

    // A second cache object knows only what is in the files, so its answers test loading and not
    // the memory of the first.
    CSegmentCache again;
    again.Init(folder);
    int size = -1;
    QCOMPARE(again.Find(CSegment(17, 10, 5, 5), &size), int64_t(316));
    QCOMPARE(size, 77);
    // An offset with size 0 means the server is known to have nothing here; -1 below means the
    // tile was never stored. The caller needs both to avoid asking again for an empty tile.
    QCOMPARE(again.Find(CSegment(17, 10, 5, 3), &size), int64_t(316));
    QCOMPARE(size, 0);
    QCOMPARE(again.Find(CSegment(17, 10, 5, 1), &size), int64_t(-1));
}

void TestOsmTiles::cacheSkipsInvalidRecordsAtLoad()
{
    // An invalidated record comes first in the file; it must not hide the record written
    // after it for the same position, nor the other layers there.
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    CSegmentCache cache;
    cache.Init(folder);
    const QByteArray bad(40, 'b'), good(50, 'g'), border(20, 'r');
    cache.Add(CSegment(3, 4, 6, 0), bad.constData(), bad.size());
    QVERIFY(cache.MarkInvalid(CSegment(3, 4, 6, 0)));
    // A second call finds no valid record left and returns false.
    QVERIFY(!cache.MarkInvalid(CSegment(3, 4, 6, 0)));
    QCOMPARE(cache.Find(CSegment(3, 4, 6, 0), nullptr), int64_t(-1));
    const int64_t goodAt = cache.Add(CSegment(3, 4, 6, 0), good.constData(), good.size());
    const int64_t borderAt = cache.Add(CSegment(3, 4, 6, 5), border.constData(), border.size());

    // The same tile answered a second time is kept once, with its first answer.
    QCOMPARE(cache.Add(CSegment(3, 4, 6, 5), good.constData(), good.size()), borderAt);

    const QJsonArray records = cacheDump(dir.path());
    // Invalidating overwrites the kind in place with 8 and removes nothing. The three records are
    // therefore the bad, the good and the border tile; the repeated Add wrote none.
    QCOMPARE(records[0].toObject()["kind"].toInt(), 8);
    QCOMPARE(records.size(), 3);

    CSegmentCache reloaded;
    reloaded.Init(folder);
    int size = 0;
    QCOMPARE(reloaded.Find(CSegment(3, 4, 6, 0), &size), goodAt);
    QCOMPARE(size, 50);
    QCOMPARE(reloaded.Find(CSegment(3, 4, 6, 5), &size), borderAt);
}

void TestOsmTiles::cacheStartsAnewWithoutDataFile()
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    CSegmentCache cache;
    cache.Init(folder);
    // A level over open sea: the first answers are all empty.
    QCOMPARE(cache.Add(CSegment(1, 1, 4, 3), nullptr, 0), int64_t(0));
    QCOMPARE(cache.Add(CSegment(1, 1, 4, 4), nullptr, 0), int64_t(0));
    QVERIFY(QFile::exists(dir.filePath("osmcache.idx")));
    QVERIFY(!QFile::exists(dir.filePath("osmcache.dat"))); // an empty tile writes no data
    const QByteArray tile(10, 't');
    QCOMPARE(cache.Add(CSegment(2, 1, 4, 0), tile.constData(), tile.size()), int64_t(0));
    // The empty records point at nothing that is gone: they stay, in the files and after a
    // restart.
    QJsonArray records = cacheDump(dir.path());
    QCOMPARE(records.size(), 3);
    // 112 = 2 * 56: the record follows the two empty ones, so creating the data file did not
    // restart the index.
    QCOMPARE(records[2].toObject()["position"].toInt(), 112);
    CSegmentCache restarted;
    restarted.Init(folder);
    int size = -1;
    // The empty tile and the real one below share offset 0; only the size tells them apart.
    QCOMPARE(restarted.Find(CSegment(1, 1, 4, 4), &size), int64_t(0));
    QCOMPARE(size, 0);
    QCOMPARE(restarted.Find(CSegment(2, 1, 4, 0), &size), int64_t(0));
    QCOMPARE(size, 10);

    // The data file is deleted under a cache whose records point into it: both files begin
    // anew and the loaded index forgets what pointed into the old ones.
    QVERIFY(QFile::remove(dir.filePath("osmcache.dat")));
    QCOMPARE(restarted.Add(CSegment(5, 1, 4, 0), tile.constData(), tile.size()), int64_t(0));
    QCOMPARE(cacheDump(dir.path()).size(), 1);
    QCOMPARE(restarted.Find(CSegment(2, 1, 4, 0), nullptr), int64_t(-1));
    // Only the new tile is left. The empty records went too this time, because the index file
    // itself was begun anew.
    QCOMPARE(restarted.Count(), size_t(1));
}

void TestOsmTiles::cachePartialRecordDoesNotShiftTheNext()
{
    // A write cut short (a crash, a full disk) left 20 bytes of a record at the end of the
    // index; the record added afterwards must still be read at a record boundary.
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    CSegmentCache cache;
    cache.Init(folder);
    const QByteArray a(40, 'a'), b(30, 'b');
    QCOMPARE(cache.Add(CSegment(1, 1, 9, 0), a.constData(), a.size()), int64_t(0));
    QFile index(dir.filePath("osmcache.idx"));
    QVERIFY(index.open(QIODevice::Append));
    index.write(QByteArray(20, '\x07'));
    index.close();
    // The returned 56 is a data offset: 40 bytes of tile take up 56 there, as 300 took 316 above.
    QCOMPARE(cache.Add(CSegment(2, 1, 9, 0), b.constData(), b.size()), int64_t(56));

    const QJsonArray records = cacheDump(dir.path());
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[1].toObject()["column"].toInt(), 2);
    // The index held 56 + 20 = 76 bytes. A record appended at 76 would be misread by a reader
    // stepping 56 bytes at a time, so the new one has to start at 56, over the fragment.
    QCOMPARE(records[1].toObject()["position"].toInt(), 56);
    CSegmentCache again;
    again.Init(folder);
    int size = -1;
    QCOMPARE(again.Find(CSegment(2, 1, 9, 0), &size), int64_t(56));
    QCOMPARE(size, 30);
}

void TestOsmTiles::cacheTileThatCannotBeWrittenLeavesNoRecord()
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    CSegmentCache cache;
    cache.Init(folder);
    const QByteArray a(40, 'a'), big(4000, 'x'), b(30, 'b');
    QCOMPARE(cache.Add(CSegment(1, 1, 9, 0), a.constData(), a.size()), int64_t(0));
    // The disk fills up: no file may grow past 300 bytes, so the index record of the next
    // tile is written and its bytes are not.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit low = old;
    // Only the soft limit is lowered. An unprivileged process could not raise the hard limit again
    // afterwards.
    low.rlim_cur = 300;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &low), 0);
    const int64_t failed = cache.Add(CSegment(2, 1, 9, 0), big.constData(), big.size());
    // Limit and handler are restored before the result is compared, since a failing QCOMPARE
    // leaves the function at once and the later tests would run under the limit.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    QCOMPARE(failed, int64_t(-1));
    // No record may point at bytes that are not there, or at those of the next tile.
    QCOMPARE(cache.Find(CSegment(2, 1, 9, 0), nullptr), int64_t(-1));
    // The offset is 56 again, right behind the first tile, as if the failed one had never been
    // tried.
    QCOMPARE(cache.Add(CSegment(3, 1, 9, 0), b.constData(), b.size()), int64_t(56));
    const QJsonArray records = cacheDump(dir.path());
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[1].toObject()["column"].toInt(), 3);
    CSegmentCache again;
    again.Init(folder);
    int size = -1;
    QCOMPARE(again.Find(CSegment(2, 1, 9, 0), nullptr), int64_t(-1));
    QCOMPARE(again.Find(CSegment(3, 1, 9, 0), &size), int64_t(56));
    QCOMPARE(size, 30);
}

void TestOsmTiles::profileStitchingAndSampling()
{
    COsmProfileCache cache;
    CDataRect east, south, centre;
    // Each value names its grid and place: 1000 + y * 16 + x here, 2000 + y * 16 + x for the
    // south, so a copied edge shows where it came from.
    fillGrid(east, [](int x, int y) { return 1000 + y * 16 + x; });
    fillGrid(south, [](int x, int y) { return 2000 + y * 16 + x; });
    fillGrid(centre, [](int, int) { return 5; });
    cache.AddProfile(east, SOsmTile {2, 12, 101, 50, 0});
    cache.AddProfile(south, SOsmTile {2, 12, 100, 51, 0});
    // The centre goes in last: AddProfile fills the edges of the grid it is given from neighbours
    // already in the cache.
    cache.AddProfile(centre, SOsmTile {2, 12, 100, 50, 0});
    // Row 15 is left out because the corner belongs to the south neighbour: it holds 2015, not the
    // east's 1240.
    for (int r = 0; r < 15; ++r)
        QCOMPARE(at(centre, 15, r), short(1000 + r * 16)); // east neighbour's first column
    for (int c = 0; c < 16; ++c)
        QCOMPARE(at(centre, c, 15), short(2000 + c)); // south neighbour's first row, last
    QCOMPARE(at(centre, 3, 3), short(5));
    QCOMPARE(at(east, 0, 0), short(1000)); // neighbours unchanged

    short h = 0;
    // The position is a fraction of the tile. 1.0 * 16 would be index 16, one past the end, so it
    // is held at 15, and 15 * 16 + 15 = 255.
    QVERIFY(cache.GetProfileHeight(SOsmTile {2, 12, 101, 50, 0}, 1.0, 1.0, &h));
    QCOMPARE(h, short(1000 + 255)); // clamped to the last value
    QVERIFY(cache.GetProfileHeight(SOsmTile {2, 12, 101, 50, 0}, 0.5, 0.5, &h));
    QCOMPARE(h, short(1000 + 8 * 16 + 8));
    QVERIFY(cache.GetProfileHeight(SOsmTile {2, 12, 101, 50, 0}, 0.53125, 0.5, &h));
    QCOMPARE(h, short(1000 + 8 * 16 + 8)); // half way to the next column: 8.5 truncated
    // No grid is stored for this tile: the call returns false and sets the height to 0, replacing
    // the value from before.
    QVERIFY(!cache.GetProfileHeight(SOsmTile {2, 9, 1, 1, 0}, 0.5, 0.5, &h));
    QCOMPARE(h, short(0));
    east.FreePixels();
    south.FreePixels();
    centre.FreePixels();
}

void TestOsmTiles::profileCacheKeepsFirstGridAndForgetsLeftPositions()
{
    COsmProfileCache cache;
    CDataRect first, second, image;
    fillGrid(first, [](int, int) { return 7; });
    fillGrid(second, [](int, int) { return 9; });
    const SOsmTile tile {2, 11, 4, 4, 0};
    cache.AddProfile(first, tile);
    cache.AddProfile(second, tile);
    // AddProfile writes into the grid passed to it: the second grid now holds the 7 of the first,
    // so a tile keeps the same heights however often it arrives.
    QCOMPARE(at(second, 2, 2), short(7));
    fillGrid(image, [](int, int) { return 1; });
    cache.AddProfile(image, SOsmTile {3, 11, 5, 4, 0}); // not an elevation tile
    QCOMPARE(cache.Count(), size_t(1));
    // Kind 8 here against kind 2 in the cache: TestCache matches zoom, column and row and ignores
    // the kind.
    std::deque<SOsmTile> visible {{8, 11, 4, 4, 0}};
    cache.TestCache(visible);
    QCOMPARE(cache.Count(), size_t(1));
    // The same column and row at another zoom is another place, so the grid is dropped.
    visible.front().mZoom = 12;
    cache.TestCache(visible);
    QCOMPARE(cache.Count(), size_t(0));
    first.FreePixels();
    second.FreePixels();
    image.FreePixels();
}

void TestOsmTiles::asterNames()
{
    // The name holds the south-west corner of the one-degree cell, so coordinates are rounded down
    // and not towards zero: -0.5 becomes S01 and W001, -120.2 becomes W121. Longitude is the first
    // argument.
    QCOMPARE(QString::fromStdString(AsterFileName(11.5, 47.3)), QString("ASTGTM2_N47E011_dem.tif"));
    QCOMPARE(QString::fromStdString(AsterFileName(-0.5, -0.5)), QString("ASTGTM2_S01W001_dem.tif"));
    QCOMPARE(
        QString::fromStdString(AsterFileName(-120.2, 5.0)), QString("ASTGTM2_N05W121_dem.tif"));
}

void TestOsmTiles::pacingSendsOnePerTickAtMostEight()
{
    COsmRequestQueue queue;
    std::vector<SOsmTile> sent;
    int released = 0;
    COsmRequestQueue::SHooks hooks;
    hooks.mSend = [&sent](const SOsmTile &t) { sent.push_back(t); };
    hooks.mReleaseSlots = [&released]() { ++released; };
    for (int i = 0; i < 12; ++i)
        queue.Requests().push_back(SOsmTile {0, 9, i, 3, 1});
    // Eight ticks send one request each; the other twelve send nothing, as eight requests are
    // unanswered.
    for (int tick = 0; tick < 20; ++tick)
        queue.Tick(hooks);
    QCOMPARE(int(sent.size()), 8);
    QCOMPARE(queue.Pending(), 8);
    QCOMPARE(sent[0].mX, 0);
    QCOMPARE(sent[7].mX, 7);
    queue.Answered();
    // One answer frees one place, so one tick sends the ninth request (X=8) and the next tick
    // nothing.
    QCOMPARE(queue.Tick(hooks), COsmRequestQueue::TICK_SENT);
    QCOMPARE(queue.Tick(hooks), COsmRequestQueue::TICK_NOTHING);
    QCOMPARE(QString::fromStdString(queue.LastText()), QString("S=0 L=9 X=8 Y=3"));
    for (int i = 0; i < 8; ++i)
        queue.Answered();
    // Nine of the twelve are out, so three ticks send the rest.
    for (int tick = 0; tick < 3; ++tick)
        queue.Tick(hooks);
    QCOMPARE(int(sent.size()), 12);
    QCOMPARE(released, 0);
    // The release comes on the tick after the last send, not with it, and only once. It does not
    // wait for answers: three requests are still open here.
    QCOMPARE(queue.Tick(hooks), COsmRequestQueue::TICK_RELEASED); // the queue ran empty
    QCOMPARE(queue.Tick(hooks), COsmRequestQueue::TICK_NOTHING);
    QCOMPARE(released, 1);
    // A new pass forgets the three unanswered requests, so they no longer take up places among the
    // eight.
    queue.StartPass();
    QCOMPARE(queue.Pending(), 0);
}

void TestOsmTiles::pacingRetriggersAfterIdleAndStall()
{
    int retriggers = 0;
    COsmRequestQueue::SHooks hooks;
    hooks.mRetrigger = [&retriggers]() { ++retriggers; };

    COsmRequestQueue idle;
    for (int tick = 1; tick <= 400; ++tick)
        idle.Tick(hooks);
    QCOMPARE(retriggers, 0);
    idle.Tick(hooks); // tick 401
    QCOMPARE(retriggers, 1);

    retriggers = 0;
    COsmRequestQueue stalled;
    hooks.mSend = [](const SOsmTile &) {};
    for (int i = 0; i < 20; ++i)
        stalled.Requests().push_back(SOsmTile {0, 9, i, 3, 1});
    // Eight go out, then nothing leaves the queue: the stall rule starts a new pass.
    int ticks = 0;
    // The bound makes a stall rule that never fires fail the test instead of hanging it.
    while (retriggers == 0 && ticks < 1000) {
        stalled.Tick(hooks);
        ++ticks;
    }
    QCOMPARE(retriggers, 1);
    // Eight sending ticks and then 252 without a send make 260. That is well short of the 401 of
    // the idle rule, so the stall rule must have fired.
    QCOMPARE(ticks, 8 + 1 + 251);
}

QTEST_GUILESS_MAIN(TestOsmTiles)
#include "tst_osmtiles.moc"
