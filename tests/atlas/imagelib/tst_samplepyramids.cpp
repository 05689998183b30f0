// Every tile of every pyramid of the generated sample edition, read through IdxReadTile,
// equals the decode of the tile's own bytes by decoders written apart from the library
// (RawTileDecode.h), pixel for pixel. The edition holds JPEG, TGA 32 and WebP pyramids.
#include "ImageTestTools.h"
#include "RawTileDecode.h"

#include "../../TestFolders.h"
#include "imagelib/CDataRect.h"
#include "imagelib/ImagePyramid.h"

#include <QDirIterator>
#include <QSet>
#include <QtTest>
#include <memory>

using namespace ImageTestTools;

namespace {
// Finds the index files below the sample folder and makes one test row of each. For a row, the
// header, level records and tile table are parsed by hand to locate each tile in the matching
// .dat; its bytes are then decoded independently and compared with what IdxReadTile returns.
// Because the offsets are not taken from the library, a mistake in its index reading shows up too.
QStringList samplePyramids()
{
    QStringList found;
    QDirIterator it(
        testtools::buildPath("sampledata"), {"*.idx"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    // Directory iteration has no fixed order; sorting keeps the test rows in the same sequence on
    // each run.
    found.sort();
    return found;
}
} // namespace

class TestSamplePyramids : public QObject
{
    Q_OBJECT

private slots:
    void editionHoldsEveryTileType();
    void tilesEqualIndependentDecode_data();
    void tilesEqualIndependentDecode();
};

void TestSamplePyramids::editionHoldsEveryTileType()
{
    QSet<QByteArray> tags;
    for (const QString &index : samplePyramids())
        tags.insert(readFile(index).left(4));
    // Set equality fails on an unexpected tag as well as on a missing one, and also when no index
    // is found.
    QCOMPARE(tags, (QSet<QByteArray> {"JIDX", "TG32", "WEBP"}));
}

void TestSamplePyramids::tilesEqualIndependentDecode_data()
{
    QTest::addColumn<QString>("index");
    const QString root = testtools::buildPath("sampledata/");
    for (const QString &index : samplePyramids())
        QTest::newRow(qPrintable(QString(index).remove(root))) << index;
}

void TestSamplePyramids::tilesEqualIndependentDecode()
{
    QFETCH(QString, index);
    const QByteArray idx = readFile(index);
    const QByteArray dat = readFile(index.left(index.size() - 4) + ".dat");
    // The level count at byte 12 is read from the header, so its 96 bytes must be present first.
    QVERIFY(idx.size() >= 96);
    const QByteArray tag = idx.left(4);
    const auto *raw = reinterpret_cast<const unsigned char *>(idx.constData());
    const int levels = qFromLittleEndian<qint32>(raw + 12);
    // The tile table follows the 12-byte level records: with 3 levels it starts at 96 + 36 = 132.
    const int table = 96 + 12 * levels;
    const QByteArray path = index.toLocal8Bit();
    int tiles = 0;
    for (int level = 0; level < levels; ++level) {
        const unsigned char *record = raw + 96 + 12 * level;
        const int first = qFromLittleEndian<qint32>(record);
        const int columns = qFromLittleEndian<qint32>(record + 4);
        const int rows = qFromLittleEndian<qint32>(record + 8);
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < columns; ++x) {
                const QString where = QString("tile %1,%2 of level %3").arg(x).arg(y).arg(level);
                // Tiles are stored row by row, 8 bytes each. With first = 1 and 2 columns, tile
                // 1,1 is entry 1 + 2 + 1 = 4, so 32 bytes into the table.
                const int at = table + 8 * (first + y * columns + x);
                QVERIFY(at + 8 <= idx.size());
                const int offset = qFromLittleEndian<qint32>(raw + at);
                const int length = qFromLittleEndian<qint32>(raw + at + 4);
                // The sum is formed in 64 bits, as two large 32-bit values could overflow.
                QVERIFY2(offset >= 0 && length > 0 && offset + qint64(length) <= dat.size(),
                    qPrintable(where));
                const auto *bytes
                    = reinterpret_cast<const unsigned char *>(dat.constData()) + offset;
                RawTileDecode::SRawTile want;
                const bool decoded = tag == "JIDX"
                    ? RawTileDecode::jpeg(bytes, size_t(length), want)
                    : tag == "WEBP" ? RawTileDecode::webp(bytes, size_t(length), want)
                                    : RawTileDecode::tga(bytes, size_t(length), want);
                QVERIFY2(decoded, qPrintable(where));
                // Owned from here on, because a failing check returns from the slot at once.
                std::unique_ptr<unsigned char[]> wantPixels(want.data);

                CDataRect got;
                QCOMPARE(IdxReadTile(path.constData(), &got, x, y, level), 0);
                std::unique_ptr<unsigned char[]> gotPixels(got.data);
                // Size and depth must agree before memcmp, whose length is worked out from the
                // expected tile alone.
                QCOMPARE(got.width, want.width);
                QCOMPARE(got.height, want.height);
                QCOMPARE(got.bits, want.bits);
                const size_t size = size_t(want.width) * want.height * (want.bits / 8);
                QVERIFY2(memcmp(gotPixels.get(), wantPixels.get(), size) == 0, qPrintable(where));
                ++tiles;
            }
        }
    }
    // Without this, an index with no levels or only empty ones would pass unchecked.
    QVERIFY(tiles > 0);
}

QTEST_GUILESS_MAIN(TestSamplePyramids)
#include "tst_samplepyramids.moc"
