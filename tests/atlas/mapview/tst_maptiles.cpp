// Tile addressing, the tile set of a pyramid and the layer view's fit, level and coordinate
// rules. Pyramid indexes are written with the image library's index writer.
#include "MapViewTestTools.h"

#include "mapview/MapLayerView.h"
#include "mapview/MapTileSet.h"

#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace mapviewtest;

// Checks tile addressing from three sides: the free functions that turn column, row and digit
// count into a quad key and back, the tile set loaded from a pyramid index, and the layer view's
// zoom arithmetic. A slot with a _data twin runs once per row of that twin and fetches the columns
// by name, so the names must match. The tile set tests write an index into one shared temporary
// folder and load it from there. The view tests need no file: they fill a MapViewState, give its
// address to a MapLayerView and read the outcome from both, since the layer writes its zoom back
// into that state.
class TestMapTiles : public QObject
{
    Q_OBJECT

private slots:
    void quadKeyFromTile_data();
    void quadKeyFromTile();
    void tileFromQuadKey_data();
    void tileFromQuadKey();
    void levelForTileCount_data();
    void levelForTileCount();
    void tileGeometry_data();
    void tileGeometry();
    void everyTileHasItsOwnNestedKey_data();
    void everyTileHasItsOwnNestedKey();
    void refusesOtherLevelCounts_data();
    void refusesOtherLevelCounts();
    void fit_data();
    void fit();
    void levelRule_data();
    void levelRule();
    void conversionsAreInverse_data();
    void conversionsAreInverse();
    void zoomKeepsPointUnderCursor();

private:
    // Shared by all rows, so the fixed file names are overwritten from row to row; the folder goes
    // when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestMapTiles::quadKeyFromTile_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("key");
    // Each digit is the column's bit plus twice the row's bit, highest bit first: column 5 is 101
    // and row 3 is 011, which gives 1, 2, 3.
    QTest::newRow("5,3 in 3") << 5 << 3 << 3 << "123";
    QTest::newRow("no digits") << 0 << 0 << 0 << "";
    QTest::newRow("3,1 in 2") << 3 << 1 << 2 << "13";
    QTest::newRow("1,0 in 1") << 1 << 0 << 1 << "1";
    QTest::newRow("origin in 4") << 0 << 0 << 4 << "0000";
    // With row 0 the key is just the column in binary: 19 is 10011, padded on the left to eight
    // digits.
    QTest::newRow("20 columns in 8") << 19 << 0 << 8 << "00010011";
}

void TestMapTiles::quadKeyFromTile()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, n);
    QFETCH(QString, key);
    // The leading :: is needed because the test slot of the same name hides the free function
    // inside this class.
    QCOMPARE(::quadKeyFromTile(x, y, n), key);
}

void TestMapTiles::tileFromQuadKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("invalid"); // characters logged and skipped
    QTest::newRow("123") << "123" << 5 << 3 << 3 << 0;
    QTest::newRow("empty") << "" << 0 << 0 << 0 << 0;
    // A bad character still takes up a place and counts as digit 0: 1, 0, 2 gives column 100 = 4,
    // row 001 = 1 and level 3.
    QTest::newRow("letter skipped") << "1a2" << 4 << 1 << 3 << 1;
    QTest::newRow("4 and 9") << "49" << 0 << 0 << 2 << 2;
}

void TestMapTiles::tileFromQuadKey()
{
    QFETCH(QString, key);
    QFETCH(int, invalid);
    // One call covers one message, and QtTest fails the row if an announced message does not come,
    // so this also checks how many characters were rejected.
    for (int i = 0; i < invalid; ++i)
        QTest::ignoreMessage(QtDebugMsg, "'mapview' Invalid QuadKey digit sequence.");
    // No row expects -1, so an output the function leaves unset shows up as a failure.
    int x = -1, y = -1, level = -1;
    ::tileFromQuadKey(key, x, y, level);
    QTEST(x, "x");
    QTEST(y, "y");
    QTEST(level, "level");
}

void TestMapTiles::levelForTileCount_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("digits");
    // The result is the smallest n for which 2^n reaches the longer side: 8x5 needs 3 digits, 9x16
    // needs 4.
    QTest::newRow("1x1") << 1 << 1 << 0;
    QTest::newRow("2x1") << 2 << 1 << 1;
    QTest::newRow("3x4") << 3 << 4 << 2;
    QTest::newRow("8x5") << 8 << 5 << 3;
    QTest::newRow("9x16") << 9 << 16 << 4;
    // Above 16 tiles the answer is -1, not 5, so a caller has to treat larger grids separately.
    QTest::newRow("17x1") << 17 << 1 << -1;
    // An empty grid yields 1, unlike the single tile above, which yields 0.
    QTest::newRow("0x0") << 0 << 0 << 1;
}

void TestMapTiles::levelForTileCount()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QTEST(::levelForTileCount(a, b), "digits");
}

void TestMapTiles::tileGeometry_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("columns"); // level 0
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("lastWidth");
    QTest::addColumn<double>("lastHeight");
    QTest::addColumn<double>("u");
    QTest::addColumn<double>("v");
    // Four columns and three rows of 256 leave 1000 - 768 = 232 and 600 - 512 = 88 pixels for the
    // last tile; its used shares are 232 / 256 and 88 / 256.
    QTest::newRow("1000x600") << 1000 << 600 << 3 << 4 << 3 << 232.0 << 88.0 << 0.90625 << 0.34375;
    QTest::newRow("exact multiple") << 1024 << 512 << 3 << 4 << 2 << 256.0 << 256.0 << 1.0 << 1.0;
    // Three levels of halving shrink 2049 to just over 256, so level 3 has two tiles and needs one
    // digit; the three finer levels add one each, which makes 4.
    QTest::newRow("2 tiles on level 3")
        << 2049 << 300 << 4 << 9 << 2 << 1.0 << 44.0 << 1.0 / 256 << 44.0 / 256;
    QTest::newRow("16 tiles on level 3")
        << 32768 << 256 << 7 << 128 << 1 << 256.0 << 256.0 << 1.0 << 1.0;
    // Beyond 16 the depth follows the grid.
    QTest::newRow("20 tiles on level 3")
        << 40000 << 300 << 8 << 157 << 2 << 64.0 << 44.0 << 0.25 << 44.0 / 256;
}

void TestMapTiles::tileGeometry()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, columns);
    QFETCH(int, rows);
    const QString idx = m_dir.filePath(QStringLiteral("geometry.idx"));
    writeGridIndex(idx, width, height);
    MapTileSet tiles;
    QVERIFY(tiles.loadPyramid(idx));
    QCOMPARE(tiles.imageWidth(), width);
    QTEST(tiles.quadKeyDepth(), "depth");
    QCOMPARE(tiles.levelGrid().value(0).columns, columns);
    QCOMPARE(tiles.levelGrid().value(0).rows, rows);
    const QVector<MapTile *> &level0 = tiles.tilesOfLevel(0);
    // Must pass before last() and first() below, which may not be called on an empty list; a
    // failed QCOMPARE leaves the slot.
    QCOMPARE(level0.size(), columns * rows);
    const MapTile *last = level0.last();
    QCOMPARE(last->column, columns - 1);
    QCOMPARE(last->rect.x(), (columns - 1) * 256.0);
    QTEST(last->rect.width(), "lastWidth");
    QTEST(last->rect.height(), "lastHeight");
    QTEST(last->usedWidth, "u");
    QTEST(last->usedHeight, "v");
    // Edge tiles are clipped to the image instead of reaching to the next multiple of 256.
    // QRectF::right() is x plus width, without QRect's offset of one.
    QCOMPARE(last->rect.right(), double(width));
    QCOMPARE(last->rect.bottom(), double(height));
    // A whole inner tile.
    QCOMPARE(level0.first()->rect,
        QRectF(0, 0, columns > 1 ? 256 : last->rect.width(), rows > 1 ? 256 : last->rect.height()));
}

void TestMapTiles::everyTileHasItsOwnNestedKey_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("1000x600") << 1000 << 600;
    QTest::newRow("3000x1700") << 3000 << 1700;
    QTest::newRow("40000x300") << 40000 << 300;
    QTest::newRow("70000x2100") << 70000 << 2100;
}

void TestMapTiles::everyTileHasItsOwnNestedKey()
{
    QFETCH(int, width);
    QFETCH(int, height);
    const QString idx = m_dir.filePath(QStringLiteral("keys.idx"));
    writeGridIndex(idx, width, height);
    MapTileSet tiles;
    QVERIFY(tiles.loadPyramid(idx));
    QSet<QString> keys;
    for (int level = 0; level < 4; ++level) {
        for (const MapTile *tile : tiles.tilesOfLevel(level)) {
            // Keys lose one digit per level, so tiles of different levels cannot share one. In the
            // 1000x600 image the last tile, column 3 and row 2, is "031"; its ancestors are "03",
            // "0" and the empty key on level 3.
            QCOMPARE(tile->quadKey.size(), tiles.quadKeyDepth() - level);
            keys.insert(tile->quadKey);
            QCOMPARE(tiles.tileByKey(tile->quadKey), tile);
            if (level < 3) {
                const MapTile *parent = tiles.tileByKey(tile->quadKey.chopped(1));
                QVERIFY2(parent, qPrintable(tile->quadKey));
                QCOMPARE(parent->level, level + 1);
                // Holds only because the rectangles of all levels use the same image coordinates.
                QVERIFY(parent->rect.contains(tile->rect));
            }
            if (level > 0) {
                for (int digit = 0; digit < 4; ++digit) {
                    // A tile at the right or bottom edge may have fewer than four children, so a
                    // missing one is no failure.
                    const MapTile *child = tiles.tileByKey(tile->quadKey + QChar('0' + digit));
                    if (child)
                        QVERIFY(tile->rect.contains(child->rect));
                }
            }
        }
    }
    // The set drops duplicates, so equal counts mean that no two tiles share a key.
    QCOMPARE(keys.size(), tiles.tileCount());
}

void TestMapTiles::refusesOtherLevelCounts_data()
{
    QTest::addColumn<int>("levels");
    QTest::newRow("3 levels") << 3;
    QTest::newRow("5 levels") << 5;
}

void TestMapTiles::refusesOtherLevelCounts()
{
    QFETCH(int, levels);
    const QString good = m_dir.filePath(QStringLiteral("good.idx"));
    const QString bad = m_dir.filePath(QStringLiteral("bad.idx"));
    writeGridIndex(good, 1000, 600);
    // The size differs from the good pyramid too, so a refused load that had already replaced
    // tiles would change the count.
    writeGridIndex(bad, 3000, 3000, levels);
    MapTileSet tiles;
    QVERIFY(tiles.loadPyramid(good));
    const int count = tiles.tileCount();
    QVERIFY(!tiles.loadPyramid(bad));
    QCOMPARE(tiles.tileCount(), count);
    // The 1000x600 pyramid has three-digit keys on level 0, so this is its top left tile: the old
    // set still answers lookups.
    QVERIFY(tiles.tileByKey(QStringLiteral("000")));
    QVERIFY(!tiles.loadPyramid(QString()));
    QVERIFY(!tiles.loadPyramid(m_dir.filePath(QStringLiteral("missing.idx"))));
    QCOMPARE(tiles.tileCount(), count);
}

void TestMapTiles::fit_data()
{
    QTest::addColumn<QSizeF>("image");
    QTest::addColumn<QSizeF>("view");
    QTest::addColumn<bool>("fitAllowed");
    QTest::addColumn<bool>("fitAlways");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("level");
    QTest::newRow("half") << QSizeF(1000, 600) << QSizeF(500, 500) << true << false << 0.5 << 0;
    // 300 / 4000 would be 0.075; a fit does not go below 0.125.
    QTest::newRow("floor") << QSizeF(4000, 2000) << QSizeF(300, 300) << true << false << 0.125 << 2;
    QTest::newRow("level 1") << QSizeF(2000, 1000) << QSizeF(600, 600) << true << false << 0.3 << 1;
    // Without a fit the zoom and level stay as they are.
    QTest::newRow("not allowed") << QSizeF(1000, 600) << QSizeF(500, 500) << false << false << 1.0
                                 << 2;
    QTest::newRow("no view height")
        << QSizeF(1000, 600) << QSizeF(500, 0) << true << false << 1.0 << 2;
    // Overrides both the missing permission and the zero height, whose ratio of 0 is raised to the
    // floor of 0.125.
    QTest::newRow("always") << QSizeF(1000, 600) << QSizeF(500, 0) << false << true << 0.125 << 2;
}

void TestMapTiles::fit()
{
    QFETCH(QSizeF, image);
    QFETCH(QSizeF, view);
    QFETCH(bool, fitAllowed);
    QFETCH(bool, fitAlways);
    QFETCH(double, zoom);
    MapViewState state;
    state.imageWidth = image.width();
    state.imageHeight = image.height();
    state.viewWidth = view.width();
    state.viewHeight = view.height();
    state.fitAllowed = fitAllowed;
    MapLayerView layer(&state);
    layer.setFitFlag(true);
    layer.setFitAlways(fitAlways);
    layer.setFitPending(true);
    layer.fitAndChooseLevel();
    QVERIFY(qAbs(state.zoom - zoom) < 1e-6);
    QTEST(layer.level(), "level");
    const bool fitted = fitAlways || (fitAllowed && view.height() != 0);
    // The pending mark survives a fit that took place and is cleared when the fit was refused.
    QCOMPARE(layer.fitPending(), fitted);
}

void TestMapTiles::levelRule_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("level");
    QTest::newRow("2.0") << 2.0 << 0;
    QTest::newRow("0.5") << 0.5 << 0;
    QTest::newRow("0.25") << 0.25 << 1;
    // 0.25 itself still belongs to level 1; anything just below it falls to level 2.
    QTest::newRow("0.2499") << 0.2499 << 2;
    QTest::newRow("0.05") << 0.05 << 2;
}

void TestMapTiles::levelRule()
{
    QFETCH(double, zoom);
    MapViewState state;
    state.imageWidth = 4000;
    state.imageHeight = 3000;
    state.viewWidth = 800;
    state.viewHeight = 600;
    MapLayerView layer(&state);
    layer.setZoom(float(zoom));
    QTEST(layer.level(), "level");
    // Compared as float because the zoom was narrowed on the way in: 0.2499 has no exact float, so
    // a comparison as double would fail. The 0.05 row also shows that the floor of a fit does not
    // apply here.
    QCOMPARE(float(state.zoom), float(zoom));
}

void TestMapTiles::conversionsAreInverse_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPointF>("pan");
    QTest::addColumn<double>("factor");
    QTest::newRow("plain") << 1.0 << QPointF(0, 0) << 1.0;
    QTest::newRow("panned and zoomed") << 0.37 << QPointF(-123.5, 77) << 1.0;
    // A factor other than 1 is a zoom step not yet merged into the zoom; both conversions must
    // take it into account alike.
    QTest::newRow("pending factor") << 1.6 << QPointF(40, -300) << 1.3;
}

void TestMapTiles::conversionsAreInverse()
{
    QFETCH(double, zoom);
    QFETCH(QPointF, pan);
    QFETCH(double, factor);
    MapViewState state;
    state.imageWidth = 3072;
    state.imageHeight = 2100;
    state.viewWidth = 1000;
    state.viewHeight = 700;
    state.zoom = zoom;
    state.panX = pan.x();
    state.panY = pan.y();
    state.factor = factor;
    MapLayerView layer(&state);
    for (const QPointF p : {QPointF(0, 0), QPointF(1536, 1050), QPointF(3071, 17.25)}) {
        const QPointF s = layer.imageToScene(p.x(), p.y());
        const QPointF back = layer.sceneToImage(s.x(), s.y());
        QVERIFY(qAbs(back.x() - p.x()) < 1e-6 && qAbs(back.y() - p.y()) < 1e-6);
        // The committed view and the drawn transform agree once no factor is pending.
        if (factor == 1.0)
            QVERIFY(QLineF(layer.viewTransform().map(p), s).length() < 1e-6);
    }
    // The image centre sits at view centre plus pan.
    const QPointF centre = layer.imageToScene(1536, 1050);
    // Neither zoom nor factor scales the pan: in the last row the centre lands at (540, 50)
    // despite the factor of 1.3.
    QVERIFY(QLineF(centre, QPointF(500, 350) + pan).length() < 1e-6);
}

void TestMapTiles::zoomKeepsPointUnderCursor()
{
    MapViewState state;
    state.imageWidth = 3072;
    state.imageHeight = 2100;
    state.viewWidth = 1000;
    state.viewHeight = 700;
    state.zoom = 0.4;
    state.panX = 35;
    MapLayerView layer(&state);
    const QPointF cursor(212, 600);
    const QPointF before = layer.sceneToImage(cursor.x(), cursor.y());
    layer.setZoomAt(cursor.x(), cursor.y(), 1.3);
    const QPointF after = layer.sceneToImage(cursor.x(), cursor.y());
    QVERIFY(QLineF(before, after).length() < 1e-3);
    // A fresh layer starts on level 2, as the refused fits above show, so level 0 means that
    // zooming chose the level anew.
    QCOMPARE(layer.level(), 0);
    // The step has been merged into the zoom and nothing is left pending.
    QCOMPARE(state.factor, 1.0);
}

// Runs without an application object, so tests added here must not use widgets or rely on an event
// loop.
QTEST_APPLESS_MAIN(TestMapTiles)
#include "tst_maptiles.moc"
