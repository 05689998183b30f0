// Blends of the layer compositor and tile composition from real pyramids.
#include "ImageTestTools.h"

#include "imagelib/CDataRect.h"
#include "imagelib/CGraflibWebp.h"
#include "imagelib/ImagePyramid.h"
#include "imagelib/LayerCompositor.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// Compares blended pixels byte for byte, from single pixels up to a whole tile read from disk. The
// table rows pass one mode, depth and mask at a time to BlendLayer, which writes into the base in
// place. The remaining slots cover refused layers, a large blend, lettering that affects shading,
// and tiles read from pyramids. BlendLayers and ComposeTile return a heap record instead, so its
// data and the record itself are released separately.
CDataRect rect(int bits, std::initializer_list<int> values, int w = 1, int h = 1)
{
    CDataRect r;
    r.width = w;
    r.height = h;
    r.bits = bits;
    // The block starts zeroed, so a list shorter than the block leaves the rest at 0; a longer one
    // would write past the end. The caller releases data with delete[].
    r.data = new unsigned char[r.ByteCount()]();
    int i = 0;
    for (int v : values)
        r.data[i++] = (unsigned char)v;
    return r;
}

QByteArray bytes(const CDataRect &r)
{
    // This constructor copies the bytes, so the result stays valid after the record's block is
    // deleted.
    return QByteArray(reinterpret_cast<const char *>(r.data), int(r.ByteCount()));
}

QByteArray px(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b += char(v);
    return b;
}
} // namespace

class TestLayerCompositor : public QObject
{
    Q_OBJECT

private slots:
    void blendLayer_data();
    void blendLayer();
    void unsupportedDepthLeavesBase();
    void largeLayersBlendInParallel();
    void textOverSchummShading();
    void composeTileFromPyramids();
};

void TestLayerCompositor::blendLayer_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("layerBits");
    QTest::addColumn<QByteArray>("layer");
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<int>("maskValue");
    QTest::addColumn<QByteArray>("expected");
    // First channel: 10 * 128 / 255 = 5 and 200 * 127 / 255 = 99, which add up to 104.
    QTest::newRow("add alpha 128") << int(LAYER_ADD) << 32 << px({10, 20, 30, 128})
                                   << px({200, 200, 200}) << 0 << px({104, 109, 114});
    // Each part is rounded down on its own: 78 + 60, not 139.
    QTest::newRow("add parts rounded apart") << int(LAYER_ADD) << 32 << px({200, 200, 200, 100})
                                             << px({100, 100, 100}) << 0 << px({138, 138, 138});
    // An 8-bit layer scales the base: 100 * 128 / 255 = 50. The shade rows use both LAYER_ADD and
    // LAYER_MULT, and either mode gives this scaling.
    QTest::newRow("shade 128") << int(LAYER_ADD) << 8 << px({128}) << px({255, 100, 0}) << 0
                               << px({128, 50, 0});
    QTest::newRow("shade 0") << int(LAYER_MULT) << 8 << px({0}) << px({255, 100, 7}) << 0
                             << px({0, 0, 0});
    QTest::newRow("shade 255") << int(LAYER_ADD) << 8 << px({255}) << px({255, 100, 7}) << 0
                               << px({255, 100, 7});
    QTest::newRow("schumm under text")
        << int(LAYER_SCHUMM) << 8 << px({0}) << px({255, 255, 255}) << 255 << px({255, 255, 255});
    // A mask of 128 lifts shade 0 to 0 + 128 * 255 / 255 = 128, so white falls to 128; in the row
    // above, mask 255 lifts it to 255 and the base is kept.
    QTest::newRow("schumm mask 128")
        << int(LAYER_SCHUMM) << 8 << px({0}) << px({255, 255, 255}) << 128 << px({128, 128, 128});
    // Alpha 254 leaves the base untouched: lettering is not mixed in proportionally.
    QTest::newRow("text alpha 254")
        << int(LAYER_TEXT) << 32 << px({0, 0, 0, 254}) << px({50, 60, 70}) << 0 << px({50, 60, 70});
    // The colour comes from the definition, whose first component blendLayer sets to 200; the 9s
    // in the layer do not reach the result.
    QTest::newRow("text full") << int(LAYER_TEXT) << 32 << px({9, 0, 9, 255}) << px({50, 60, 70})
                               << 0 << px({200, 0, 0});
    QTest::newRow("mult") << int(LAYER_MULT) << 32 << px({128, 255, 0, 255}) << px({200, 200, 200})
                          << 0 << px({100, 200, 0});
    // The full product would be 200 * 128 / 255 = 100; alpha 128 goes only about halfway there
    // from 200.
    QTest::newRow("mult alpha 128") << int(LAYER_MULT) << 32 << px({128, 128, 128, 128})
                                    << px({200, 200, 200}) << 0 << px({150, 150, 150});
    QTest::newRow("schumm outside text")
        << int(LAYER_SCHUMM) << 32 << px({0, 0, 0, 255}) << px({9, 9, 9}) << 0 << px({0, 0, 0});
    QTest::newRow("rgb layer as opaque")
        << int(LAYER_ADD) << 24 << px({1, 2, 3}) << px({9, 9, 9}) << 0 << px({1, 2, 3});
}

void TestLayerCompositor::blendLayer()
{
    QFETCH(int, mode);
    QFETCH(int, layerBits);
    QFETCH(QByteArray, layer);
    QFETCH(QByteArray, base);
    QFETCH(int, maskValue);
    QFETCH(QByteArray, expected);
    CDataRect l = rect(layerBits, {});
    // The row's layer must have exactly layerBits / 8 bytes, since the copy length comes from the
    // row and the block size from the depth.
    memcpy(l.data, layer.constData(), size_t(layer.size()));
    CDataRect b = rect(24, {});
    memcpy(b.data, base.constData(), 3);
    CDataRect mask = rect(8, {maskValue});
    LayerDefinition def;
    def.mode = mode;
    def.colour[0] = 200;
    BlendLayer(l, b, mask, def);
    QCOMPARE(bytes(b), expected);
    QCOMPARE(l.bits, layerBits); // a 24-bit layer holds its own block again
    QCOMPARE(bytes(l), layer);
    delete[] l.data;
    delete[] b.data;
    delete[] mask.data;
}

void TestLayerCompositor::unsupportedDepthLeavesBase()
{
    // Layer and base are both one pixel here, so only the 16-bit depth can cause the refusal.
    CDataRect l = rect(16, {1, 2});
    CDataRect b = rect(24, {5, 6, 7});
    CDataRect mask = rect(8, {0});
    LayerDefinition def;
    BlendLayer(l, b, mask, def);
    QCOMPARE(bytes(b), px({5, 6, 7}));
    // A layer of another size than the base is not blended either.
    CDataRect wide = rect(32, {1, 1, 1, 255, 1, 1, 1, 255}, 2, 1);
    BlendLayer(wide, b, mask, def);
    QCOMPARE(bytes(b), px({5, 6, 7}));
    delete[] l.data;
    delete[] wide.data;
    delete[] b.data;
    delete[] mask.data;
}

void TestLayerCompositor::largeLayersBlendInParallel()
{
    // The parallel blends give the same result as the single-pixel rule everywhere.
    const int w = 300, h = 97;
    std::vector<unsigned char> layerPixels = ImageTestTools::pattern(w, h, 4, 3);
    std::vector<unsigned char> basePixels = ImageTestTools::pattern(w, h, 3, 4);
    CDataRect layer;
    layer.width = w;
    layer.height = h;
    layer.bits = 32;
    layer.data = layerPixels.data();
    // The copy takes over the equal width and height; its data still points at the layer's pixels
    // until it is replaced below. Both blocks belong to vectors and must not be deleted.
    CDataRect base = layer;
    base.bits = 24;
    base.data = basePixels.data();
    // This copy has to be taken before BlendOver overwrites basePixels.
    std::vector<unsigned char> expected = basePixels;
    for (int i = 0; i < w * h; ++i)
        BlendPixel(&expected[size_t(i) * 3], &layerPixels[size_t(i) * 4]);
    BlendOver(layer, base);
    QVERIFY(basePixels == expected);
}

void TestLayerCompositor::textOverSchummShading()
{
    // Two pixels. The first carries lettering: the shading spares it and it takes the layer's
    // colour. On the second the first lettering layer is half covered (alpha 128) and a later
    // one fully: the first layer's 128 weakens the shading (s = 100 + 128 * 155 / 255 = 177,
    // 200 * 177 / 255 = 138); the later layer adds no colour (green 255).
    auto *records = new CDataRect[4];
    records[0] = rect(24, {200, 200, 200, 200, 200, 200}, 2, 1);
    records[1] = rect(8, {100, 100}, 2, 1);
    records[2] = rect(32, {0, 0, 0, 255, 0, 0, 0, 128}, 2, 1);
    records[3] = rect(32, {0, 0, 0, 0, 0, 255, 0, 255}, 2, 1);
    LayerDefinition table[4];
    table[1].mode = LAYER_SCHUMM;
    table[2].mode = LAYER_TEXT;
    table[2].colour[0] = 255;
    table[3].mode = LAYER_TEXT;
    // The shading at index 1 comes before the lettering at 2 and 3, yet its result depends on
    // lettering alpha, so that coverage must be known before the shading is applied.
    CDataRect *result = BlendLayers(records, table, 4);
    QCOMPARE(bytes(*result), px({255, 0, 0, 138, 138, 138}));
    delete[] result->data;
    delete result;
}

void TestLayerCompositor::composeTileFromPyramids()
{
    QTemporaryDir dir;
    auto writePyramid = [&](const QString &name, int bits, const std::vector<unsigned char> &tile) {
        const QByteArray dat = dir.filePath(name + ".dat").toLocal8Bit();
        CGraflibWebp writer;
        writer.width = writer.height = 256;
        writer.bits = bits;
        writer.data = const_cast<unsigned char *>(tile.data());
        writer.Write(dat.constData());
        // The pixels belong to the caller's vector, so the writer must not still refer to them
        // when it is destroyed.
        writer.data = nullptr;
        // The single tile starts at offset 0 and fills the whole .dat, so that file must be
        // written before its size is taken.
        std::vector<IdxTileRecord> tiles {{0, int32_t(QFileInfo(QString(dat)).size())}};
        std::vector<IdxLevelRecord> levels(1);
        levels[0].columns = levels[0].rows = 1;
        IdxWriteIndex(dir.filePath(name + ".idx").toLocal8Bit().constData(), tiles, levels,
            IDX_TYPE_WEBP, 256, 256, 256, 256);
        return dir.filePath(name + ".idx").toLocal8Bit();
    };
    std::vector<unsigned char> baseTile(256 * 256 * 4);
    for (size_t i = 0; i < baseTile.size(); i += 4) {
        baseTile[i] = baseTile[i + 1] = baseTile[i + 2] = 200;
        baseTile[i + 3] = 255;
    }
    std::vector<unsigned char> shade(256 * 256, 128);
    // The definitions store plain pointers into these byte arrays, which therefore have to outlive
    // the ComposeTile calls.
    QByteArray basePath = writePyramid("base", 32, baseTile);
    QByteArray shadePath = writePyramid("shade", 8, shade);
    QByteArray missing = dir.filePath("missing.idx").toLocal8Bit();

    LayerDefinition table[3];
    table[0].path = basePath.data();
    table[1].path = missing.data(); // an unreadable layer is skipped
    table[2].path = shadePath.data();
    table[2].mode = LAYER_MULT;
    CDataRect *result = ComposeTile(table, 3, 0, 0, 0);
    QVERIFY(result->data);
    QCOMPARE(result->bits, 24);
    // 200 * 128 / 255 = 100; checking the first and last byte covers both ends of the 256 x 256
    // tile.
    QCOMPARE(int(result->data[0]), 100);
    QCOMPARE(int(result->data[256 * 256 * 3 - 1]), 100);
    delete[] result->data;
    delete result;

    table[0].path = missing.data();
    // Without a readable first layer there are no pixels, even though the shade is still readable.
    // A record is returned all the same and has to be deleted.
    result = ComposeTile(table, 3, 0, 0, 0);
    QVERIFY(!result->data);
    delete result;
}

QTEST_GUILESS_MAIN(TestLayerCompositor)
#include "tst_layercompositor.moc"
