// The image pyramid: index layout checked by an independent reader, round trips through the
// make-pyramid tool, reader result codes, damaged indexes that must fail cleanly, and maps
// replaced or removed between tile reads, also while other threads read.
#include "ImageTestTools.h"

#include "../../TestFolders.h"
#include "imagelib/CDataRect.h"
#include "imagelib/CGraflibPng.h"
#include "imagelib/CGraflibTga.h"
#include "imagelib/CGraflibWebp.h"
#include "imagelib/ImagePyramid.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

using namespace ImageTestTools;

namespace {
// Gives the four bytes of v in little-endian order whatever the host's own order, so expected
// bytes and patched index fields can be compared and replaced directly.
QByteArray le32(qint32 v)
{
    // The array needs its four bytes before the conversion, because qToLittleEndian writes through
    // a raw pointer and does not grow it.
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// Collects the rows WriteTile hands out.
class RowSink : public CGraflib
{
public:
    // WriteTile is tested through the line-writing calls alone, so the whole-file and reading
    // overrides only satisfy the interface and report failure.
    bool Read(const char *, CFileRange *) override { return false; }
    int Write(const char *, int, MRB_CFileIO *) override { return 0; }
    bool OpenReadLine(const char *) override { return false; }
    void ReadLine(unsigned char *) override { }
    void CloseReadLine() override { }
    bool OpenWriteLine(const char *) override { return true; }
    void WriteLine(const unsigned char *row) override
    {
        // Takes a deep copy, since the caller may reuse its row buffer for the next line. The 1024
        // bytes are one tile row: 256 pixels of 4 bytes, so a shorter row must not be passed.
        rows.append(QByteArray((const char *)row, 1024));
    }
    void CloseWriteLine() override { }
    QList<QByteArray> rows;
};

// Pyramids of one level whose tiles are single-colour WebP containers of 16 bytes each, so a
// tile shows by its colour which file it came from.
QByteArray colourTile(quint32 rgba)
{
    QByteArray tile("WP\x01\x20", 4);
    // Four lead bytes, width, height and four colour bytes make the 16 bytes that colourIndex
    // relies on for its offsets and lengths.
    tile += le32(256) + le32(256);
    // Puts the highest byte first, so 0x102030ff is stored as 10 20 30 ff. tileColour packs pixels
    // in the same order, which lets tests compare the two values directly.
    for (int shift = 24; shift >= 0; shift -= 8)
        tile += char((rgba >> shift) & 0xff);
    return tile;
}

// The data file holding the tiles in order, after lead bytes that no tile uses.
QByteArray colourData(const QVector<quint32> &colours, int lead = 0)
{
    // The filler makes a read at an offset from an older index land on bytes that are no tile,
    // instead of on a valid tile of the wrong colour.
    QByteArray data(lead, '\x55');
    for (quint32 c : colours)
        data += colourTile(c);
    return data;
}

// The index of colourData's tiles as a grid of columns x rows.
QByteArray colourIndex(const QString &scratch, int columns, int rows, int lead = 0)
{
    // Tile i starts at lead + 16 * i, so with a lead of 40 tile 2 starts at 72. The lead must be
    // the one given to colourData, or the offsets miss the tiles.
    std::vector<IdxTileRecord> tiles;
    for (int i = 0; i < columns * rows; ++i)
        tiles.push_back({lead + 16 * i, 16});
    std::vector<IdxLevelRecord> levels(1);
    levels[0].columns = columns;
    levels[0].rows = rows;
    // The index goes to a scratch file and comes back as bytes, so that each test decides how it
    // reaches its final path. Every call overwrites the scratch file.
    IdxWriteIndex(scratch.toLocal8Bit().constData(), tiles, levels, IDX_TYPE_WEBP, 256 * columns,
        256 * rows, 256, 256);
    return readFile(scratch);
}

// Replaces a file the way our writers do: a new file renamed over the old one.
bool renameOver(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // The order matters: commit does the rename and runs only after every byte was written. If an
    // earlier step fails, the file at path keeps its old content.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// The colour of a tile IdxReadTile gives when every pixel has it; 0 for anything else.
quint32 tileColour(const QByteArray &index, int x, int y, int *result)
{
    CDataRect tile;
    *result = IdxReadTile(index.constData(), &tile, x, y, 0);
    // Takes over the pixel array that the reader allocated, so every return below frees it. After
    // a failed read the pointer is null and the function gives 0.
    std::unique_ptr<unsigned char[]> pixels(tile.data);
    if (!pixels || tile.width != 256 || tile.height != 256 || tile.bits != 32)
        return 0;
    // Comparing each pixel with pixel 0 catches a tile mixed from two files. Because 0 also stands
    // for failure, no test may use 0 as a tile colour.
    for (int i = 1; i < 256 * 256; ++i)
        if (memcmp(pixels.get(), pixels.get() + 4 * i, 4) != 0)
            return 0;
    return quint32(pixels[0]) << 24 | quint32(pixels[1]) << 16 | quint32(pixels[2]) << 8
        | pixels[3];
}
} // namespace

// All tests share one temporary folder and the small pyramid that initTestCase builds in it. Qt
// Test runs initTestCase before the other slots and their _data functions, so these may use
// m_index and m_data. Files of different tests and data rows need different names, otherwise one
// case could read what another left behind.
class TestImagePyramid : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void indexLayoutMatchesIndependentReader();
    void emptyLevelTable();
    void roundTripReassemblesLevelZero_data();
    void roundTripReassemblesLevelZero();
    void alphaOptions_data();
    void alphaOptions();
    void jpegRefusesAlpha();
    void readerResultCodes();
    void tilesMustHaveTheTileSize_data();
    void tilesMustHaveTheTileSize();
    void writeTilePadsTheEdge();
    void damagedIndexFails_data();
    void damagedIndexFails();
    void replacedFilesAreReadAfresh_data();
    void replacedFilesAreReadAfresh();
    void removedFilesFail_data();
    void removedFilesFail();
    void threadsReadWhileFilesAreReplaced();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QByteArray m_index; // a valid TG32 index (3 x 2 tiles at level 0)
    QByteArray m_data;
    // Removes the folder and everything the tests wrote when the test object is destroyed.
    QTemporaryDir m_dir;
    std::vector<unsigned char> m_source;
};

void TestImagePyramid::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // 600 x 520 pixels: edge tiles at the right and the bottom are partial.
    m_source = pattern(600, 520, 3, 11);
    // Covers the first 100 rows: 600 pixels of 3 bytes each, 180000 bytes in all. The rest keeps
    // the pattern, so the tga tiles hold both long runs and changing pixels.
    for (size_t i = 0; i < 600 * 100 * 3; ++i) // a flat band that run-length packs well
        m_source[i] = 90;
    QVERIFY(
        PngWriteFile(path("source.png").toLocal8Bit().constData(), m_source.data(), 600, 520, 24));
    // The map number 7 becomes part of the output names, K_7.idx and K_7.dat. The tool must
    // succeed here, since the reader tests and the damaged copies start from these two files.
    const SToolResult tool = run(testtools::buildPath("tools/pyramid/make-pyramid"),
        {path("source.png"), m_dir.path(), "7", "tga"});
    QVERIFY2(tool.exitCode == 0, tool.err.constData());
    m_index = readFile(path("K_7.idx"));
    m_data = readFile(path("K_7.dat"));
}

void TestImagePyramid::indexLayoutMatchesIndependentReader()
{
    // The 17 records are the sum of the three grids below: 4 * 3 + 2 * 2 + 1 * 1.
    std::vector<IdxTileRecord> tiles(17);
    for (int i = 0; i < 17; ++i)
        tiles[size_t(i)] = {1000 * i, 100 + i};
    // firstTile is left unset on purpose: IdxWriteIndex fills it in as the running sum of the
    // grids before each level.
    std::vector<IdxLevelRecord> levels(3);
    levels[0].columns = 4;
    levels[0].rows = 3;
    levels[1].columns = 2;
    levels[1].rows = 2;
    levels[2].columns = levels[2].rows = 1;
    const QString idx = path("layout.idx");
    IdxWriteIndex(idx.toLocal8Bit().constData(), tiles, levels, 1, 1000, 700, 256, 256);
    // Level 0 takes records 0 to 11, so level 1 starts at 12, and its four tiles put level 2 at
    // 16.
    QCOMPARE(levels[1].firstTile, 12);
    QCOMPARE(levels[2].firstTile, 16);

    // The script parses the file without the library's own reader, so a mistake made alike in
    // writer and reader would still show.
    const SToolResult py
        = run("python3", {testtools::testsPath("atlas/imagelib/read_index.py"), idx});
    QCOMPARE(py.exitCode, 0);
    const QJsonObject o = QJsonDocument::fromJson(py.out).object();
    QCOMPARE(o["tag"].toString(), QString("JIDX"));
    QCOMPARE(o["version"].toInt(), 9);
    QCOMPARE(o["levels"].toInt(), 3);
    QCOMPARE(o["width"].toInt(), 1000);
    QCOMPARE(o["height"].toInt(), 700);
    QCOMPARE(o["width2"].toInt(), 256);
    // Field 0 of a level record is its first tile, so this is the value checked in levels[2]
    // above, now as stored in the file.
    QCOMPARE(o["levelTable"].toArray()[2].toArray()[0].toInt(), 16);
    QCOMPARE(o["tiles"].toArray().size(), 17);
    // Tile (3, 2) of level 0 has its record at 96 + 36 + 8 * 11 = 220.
    const QByteArray raw = readFile(idx);
    // The header takes 96 bytes and the three level records 36. Tiles are stored row by row, so
    // tile (3, 2) is number 2 * 4 + 3 = 11, and its offset was set to 1000 * 11.
    QCOMPARE(raw.mid(220, 4), le32(11000));

    // Starting at -1 makes sure that a reader which returns 0 without storing anything does not
    // pass.
    int32_t w = -1, h = -1, cols = -1, rows = -1, count = -1;
    QCOMPARE(IdxReadImageSize(idx.toLocal8Bit().constData(), &w, &h), 0);
    QCOMPARE(w, 1000);
    QCOMPARE(IdxReadTileSize(idx.toLocal8Bit().constData(), &w, &h), 0);
    QCOMPARE(w, 256);
    QCOMPARE(IdxReadLevelGrid(idx.toLocal8Bit().constData(), 0, &cols, &rows), 0);
    QCOMPARE(cols, 4);
    QCOMPARE(rows, 3);
    QCOMPARE(IdxReadLevelCount(idx.toLocal8Bit().constData(), &count), 0);
    QCOMPARE(count, 3);
}

void TestImagePyramid::emptyLevelTable()
{
    std::vector<IdxLevelRecord> none;
    const QString idx = path("none.idx");
    // Neither tiles nor levels: the file must still be a complete header, with a level count of 0
    // at byte 12 and nothing behind it.
    IdxWriteIndex(idx.toLocal8Bit().constData(), {}, none, 4, 1, 1, 0, 0);
    const QByteArray raw = readFile(idx);
    QCOMPARE(raw.size(), 96);
    QCOMPARE(raw.left(4), QByteArray("WEBP"));
    QCOMPARE(raw.mid(12, 4), le32(0));
}

void TestImagePyramid::roundTripReassemblesLevelZero_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("tga") << "tga";
    QTest::newRow("jpeg") << "jpeg";
    QTest::newRow("webp") << "webp";
}

void TestImagePyramid::roundTripReassemblesLevelZero()
{
    QFETCH(QString, type);
    // Every row writes the same names, K_12.idx and K_12.dat, so each type gets its own folder.
    QDir(m_dir.path()).mkpath(type);
    const QString folder = path(type);
    const SToolResult tool = run(testtools::buildPath("tools/pyramid/make-pyramid"),
        {path("source.png"), folder, "12", type, "90"});
    QVERIFY2(tool.exitCode == 0, tool.err.constData());
    const QByteArray idx = (folder + "/K_12.idx").toLocal8Bit();
    const QByteArray dat = readFile(folder + "/K_12.dat");

    int32_t count = 0, cols = 0, rows = 0, w = 0, h = 0;
    QCOMPARE(IdxReadLevelCount(idx.constData(), &count), 0);
    // The image halves from 600 x 520 to 300 x 260, 150 x 130 and 75 x 65. Level 2 already fits
    // one tile, yet level 3 is still written.
    QCOMPARE(count, 4);
    QCOMPARE(IdxReadImageSize(idx.constData(), &w, &h), 0);
    QCOMPARE(w, 600);
    QCOMPARE(h, 520);
    QCOMPARE(IdxReadLevelGrid(idx.constData(), 0, &cols, &rows), 0);
    // 600 pixels need three columns of 256 (512 + 88) and 520 need three rows (512 + 8).
    QCOMPARE(cols, 3);
    QCOMPARE(rows, 3);
    QCOMPARE(IdxReadLevelGrid(idx.constData(), 3, &cols, &rows), 0);
    QCOMPARE(cols, 1);

    // The script's tile table tells where each tile's bytes lie in the data file, so the lossy
    // check can cut them out without the reader under test.
    const SToolResult py
        = run("python3", {testtools::testsPath("atlas/imagelib/read_index.py"), QString(idx)});
    const QJsonArray records = QJsonDocument::fromJson(py.out).object()["tiles"].toArray();
    // Grids of 3 x 3, 2 x 2, 1 x 1 and 1 x 1 from level 0 to level 3.
    QCOMPARE(records.size(), 9 + 4 + 1 + 1);

    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            CDataRect tile;
            QCOMPARE(IdxReadTile(idx.constData(), &tile, x, y, 0), 0);
            QCOMPARE(tile.width, 256);
            QCOMPARE(tile.height, 256);
            // The tile's depth depends on its type, so the lossy comparison steps by bpp but
            // compares just the three colour bytes, as the reference has no alpha.
            const int bpp = tile.bits / 8;
            if (type == "tga") {
                // Lossless: level 0 reassembles the source exactly, the outside is transparent.
                QCOMPARE(tile.bits, 32);
                for (int r = 0; r < 256; ++r) {
                    for (int c = 0; c < 256; ++c) {
                        const int sx = x * 256 + c, sy = y * 256 + r;
                        const unsigned char *p = tile.data + (size_t(r) * 256 + c) * 4;
                        if (sx < 600 && sy < 520) {
                            QVERIFY(memcmp(p, &m_source[(size_t(sy) * 600 + sx) * 3], 3) == 0);
                            QCOMPARE(p[3], (unsigned char)255);
                        } else {
                            QCOMPARE(QByteArray((const char *)p, 4), QByteArray(4, '\0'));
                        }
                    }
                }
            } else {
                // Lossy: the tile equals what the real decoder makes of the tile's own bytes.
                const QJsonArray rec = records[y * cols + x].toArray();
                const QByteArray bytes = dat.mid(rec[0].toInt(), rec[1].toInt());
                QByteArray reference;
                if (type == "jpeg") {
                    QVERIFY(writeFile(path("tile.jpg"), bytes));
                    reference = pnmPixels(run("djpeg", {"-pnm", path("tile.jpg")}).out);
                } else {
                    // The stored tile has 8 bytes in front of the WebP stream, which dwebp does
                    // not know, so they are cut off first.
                    QVERIFY(writeFile(path("tile.webp"), bytes.mid(8)));
                    reference = pnmPixels(run("dwebp", {path("tile.webp"), "-ppm", "-o", "-"}).out);
                }
                // Guards the loop below, which reads three reference bytes per pixel. A decoder
                // tool that is missing or fails stops the test here.
                QCOMPARE(reference.size(), 256 * 256 * 3);
                for (int i = 0; i < 256 * 256; ++i) {
                    if (memcmp(tile.data + size_t(i) * bpp, reference.constData() + i * 3, 3) != 0)
                        QFAIL(qPrintable(
                            QString("tile %1,%2 pixel %3 differs").arg(x).arg(y).arg(i)));
                }
            }
            delete[] tile.data;
        }
    }
}

void TestImagePyramid::alphaOptions_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("type");
    QTest::newRow("alpha tga") << "--alpha"
                               << "tga";
    QTest::newRow("solid tga") << "--solid-alpha"
                               << "tga";
    QTest::newRow("solid webp") << "--solid-alpha"
                                << "webp";
}

// A 1025 x 515 RGBA source whose alpha runs through every value: --alpha keeps it (TGA is
// lossless), --solid-alpha leaves only 0 and 255 on every level. Odd sizes round up, so
// level 3 still holds the last column (1025 -> 513 -> 257 -> 129).
void TestImagePyramid::alphaOptions()
{
    QFETCH(QString, option);
    QFETCH(QString, type);
    const int w = 1025, h = 515;
    std::vector<unsigned char> rgba = pattern(w, h, 4, 5);
    // Alpha changes along both axes and wraps after 255. The last column is fully opaque instead,
    // which makes it recognisable on the coarsest level.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgba[(size_t(y) * w + x) * 4 + 3] = x == w - 1 ? 255 : (unsigned char)((x + y) & 0xff);
    const QString source = path("alpha.png");
    QVERIFY(PngWriteFile(source.toLocal8Bit().constData(), rgba.data(), w, h, 32));
    // Drops the dashes from the option, so "--solid-alpha" with "webp" gives the folder
    // solidalphawebp and no two rows share one.
    const QString folder = path(QString(option + type).remove('-'));
    QDir(m_dir.path()).mkpath(folder);
    const SToolResult tool = run(
        testtools::buildPath("tools/pyramid/make-pyramid"), {option, source, folder, "3", type});
    QVERIFY2(tool.exitCode == 0, tool.err.constData());
    const QByteArray idx = (folder + "/K_3.idx").toLocal8Bit();

    // The levels measure 1025 x 515, 513 x 258, 257 x 129 and 129 x 65. One pixel beyond 1024 is
    // enough for a fifth column on level 0.
    const int expectedColumns[] = {5, 3, 2, 1}, expectedRows[] = {3, 2, 1, 1};
    for (int level = 0; level < 4; ++level) {
        int32_t cols = 0, rows = 0;
        QCOMPARE(IdxReadLevelGrid(idx.constData(), level, &cols, &rows), 0);
        QCOMPARE(cols, expectedColumns[level]);
        QCOMPARE(rows, expectedRows[level]);
        // Adding 2^level - 1 before the shift rounds up: at level 3 (1025 + 7) >> 3 is 129, while
        // a plain shift gives 128 and loses the last column.
        const int lw = (w + (1 << level) - 1) >> level, lh = (h + (1 << level) - 1) >> level;
        CDataRect tile;
        QCOMPARE(IdxReadTile(idx.constData(), &tile, 0, 0, level), 0);
        std::unique_ptr<unsigned char[]> pixels(tile.data);
        QVERIFY(pixels);
        QCOMPARE(tile.bits, 32);
        // Counts image pixels only. The padding of an edge tile is transparent and would inflate
        // the clear count: at level 3 just 129 * 65 = 8385 of the 65536 pixels belong to the
        // image.
        const int inside = std::min(256, lw) * std::min(256, lh);
        int opaque = 0, clear = 0;
        for (int y = 0; y < std::min(256, lh); ++y) {
            for (int x = 0; x < std::min(256, lw); ++x) {
                const unsigned char a = pixels[(size_t(y) * 256 + x) * 4 + 3];
                if (option == "--solid-alpha") {
                    QVERIFY2(a == 0 || a == 255,
                        qPrintable(QString("level %1 alpha %2").arg(level).arg(a)));
                    opaque += a == 255;
                    clear += a == 0;
                } else if (level == 0) {
                    // Tile (0, 0) covers columns 0 to 255 of level 0, so the opaque column 1024 is
                    // not in it and the plain formula holds throughout.
                    QCOMPARE(int(a), (x + y) & 0xff);
                }
            }
        }
        if (option == "--solid-alpha") {
            // Two counts are needed because a tile that is all 0 or all 255 would pass the check
            // on single pixels. At level 3 each must exceed 2096.
            QVERIFY(opaque > inside / 4);
            QVERIFY(clear > inside / 4);
        }
        // The opaque last column survives into the coarsest level as its column 128.
        if (level == 3)
            QCOMPARE(int(pixels[128 * 4 + 3]), 255);
    }
}

void TestImagePyramid::jpegRefusesAlpha()
{
    const SToolResult tool = run(testtools::buildPath("tools/pyramid/make-pyramid"),
        {"--alpha", path("source.png"), m_dir.path(), "4", "jpeg"});
    QCOMPARE(tool.exitCode, 2);
    // The refusal must come before any output is created. No other test uses number 4 in this
    // folder, so an index found here could only come from this run.
    QVERIFY(!QFile::exists(path("K_4.idx")));
}

void TestImagePyramid::readerResultCodes()
{
    const QByteArray idx = path("K_7.idx").toLocal8Bit();
    CDataRect tile;
    // Level 0 has columns 0 to 2 and the pyramid has levels 0 to 3, so column 3 and level 4 are
    // the first values past the end.
    QCOMPARE(IdxReadTile(idx.constData(), &tile, 3, 0, 0), int(IDX_OUTSIDE_GRID));
    QCOMPARE(IdxReadTile(idx.constData(), &tile, -1, 0, 0), int(IDX_OUTSIDE_GRID));
    QCOMPARE(IdxReadTile(idx.constData(), &tile, 0, 0, 4), int(IDX_OUTSIDE_GRID));
    QCOMPARE(IdxReadTile(path("missing.idx").toLocal8Bit().constData(), &tile, 0, 0, 0),
        int(IDX_CANNOT_OPEN));
    QVERIFY(!tile.data);

    // A missing map is no error for IdxReadImageSize: it returns 0 and leaves the outputs alone,
    // which these two odd start values make visible. Callers cannot tell a missing file by the
    // result.
    int32_t w = 17, h = 19;
    QCOMPARE(IdxReadImageSize(path("missing.idx").toLocal8Bit().constData(), &w, &h), 0);
    QCOMPARE(w, 17);
    QCOMPARE(h, 19);

    QByteArray abcd = m_index;
    abcd.replace(0, 4, "ABCD");
    QVERIFY(writeFile(path("abcd.idx"), abcd));
    // IdxReadTile gets only the index path and expects the data file beside it under the same base
    // name. With valid data in place, the tag is the one thing wrong.
    QVERIFY(writeFile(path("abcd.dat"), m_data));
    QCOMPARE(IdxReadTile(path("abcd.idx").toLocal8Bit().constData(), &tile, 0, 0, 0),
        int(IDX_UNKNOWN_TAG));
    QCOMPARE(
        IdxReadImageSize(path("abcd.idx").toLocal8Bit().constData(), &w, &h), int(IDX_UNKNOWN_TAG));

    // No decoder exists for IPIC tiles: a failure, nothing decoded.
    QByteArray ipic = m_index;
    ipic.replace(0, 4, "IPIC");
    QVERIFY(writeFile(path("ipic.idx"), ipic));
    QVERIFY(writeFile(path("ipic.dat"), m_data));
    QCOMPARE(
        IdxReadTile(path("ipic.idx").toLocal8Bit().constData(), &tile, 0, 0, 0), int(IDX_DAMAGED));
    // The size stands in the header and needs no decoder, so it can be read even though the tiles
    // cannot.
    QCOMPARE(IdxReadImageSize(path("ipic.idx").toLocal8Bit().constData(), &w, &h), 0);
    QCOMPARE(w, 600);
    QVERIFY(!tile.data);
}

void TestImagePyramid::writeTilePadsTheEdge()
{
    // Tile column 2 of a 600-pixel-wide image: 88 source columns, 168 transparent ones.
    std::vector<unsigned char> pixels(600 * 300 * 3, 0x33);
    CDataRect source;
    source.data = pixels.data();
    source.width = 600;
    source.height = 300;
    source.bits = 24;
    RowSink sink;
    // Tile (2, 1) starts at source pixel (512, 256), which leaves 600 - 512 = 88 columns and 44
    // rows of image. The sink must still receive 256 full rows.
    WriteTile(&sink, source, 2, 1);
    QCOMPARE(sink.rows.size(), 256);
    const QByteArray first = sink.rows[0];
    // Column 87 is the last one from the source. Its 24-bit pixel gains an alpha of 255, while the
    // padding after it is zero in all four bytes.
    QCOMPARE(first.mid(87 * 4, 4), QByteArray("\x33\x33\x33\xff", 4));
    QCOMPARE(first.mid(88 * 4), QByteArray(168 * 4, '\0'));
    QCOMPARE(sink.rows[43].left(4), QByteArray("\x33\x33\x33\xff", 4)); // 300 - 256 = 44 rows
    QCOMPARE(sink.rows[44], QByteArray(1024, '\0'));
}

void TestImagePyramid::tilesMustHaveTheTileSize_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("result");

    // Builds a 16-byte tile whose header may claim any size, so the claimed size varies while the
    // data stays equally short.
    const auto single = [](qint32 w, qint32 h) {
        return QByteArray("WP\x01\x20", 4) + le32(w) + le32(h) + QByteArray("\x10\x20\x30\xff", 4);
    };
    QTest::newRow("tile size") << single(256, 256) << int(IDX_OK);
    // A few bytes that claim a million pixels across: refused before they are allocated.
    QTest::newRow("a million wide") << single(1000000, 256) << int(IDX_DAMAGED);
    // One pixel short is refused too: a tile must match the tile size exactly, not just stay below
    // it.
    QTest::newRow("smaller") << single(255, 256) << int(IDX_DAMAGED);

    // The rows above use single-colour tiles. This one is really encoded at 300 x 256, so the size
    // check is also tested on encoded pixel data.
    const QString file = path("wide.webp");
    std::vector<unsigned char> pixels = ImageTestTools::pattern(300, 256, 4);
    CGraflibWebp writer;
    writer.width = 300;
    writer.height = 256;
    writer.bits = 32;
    writer.data = pixels.data();
    writer.Write(file.toLocal8Bit().constData());
    // The vector owns the pixels, so the writer lets go of them before it is destroyed.
    writer.data = nullptr;
    QFile wide(file);
    wide.open(QIODevice::ReadOnly);
    QTest::newRow("encoded 300 wide") << wide.readAll() << int(IDX_DAMAGED);
}

void TestImagePyramid::tilesMustHaveTheTileSize()
{
    QFETCH(QByteArray, data);
    QFETCH(int, result);
    const QString name = QString("size%1").arg(QTest::currentDataTag()).remove(' ');
    QVERIFY(writeFile(path(name + ".dat"), data));
    // One tile that spans the whole data file. Index and data agree, which leaves the size inside
    // the tile as the only possible reason for a refusal.
    std::vector<IdxTileRecord> tiles {{0, int32_t(data.size())}};
    std::vector<IdxLevelRecord> levels(1);
    levels[0].columns = levels[0].rows = 1;
    const QByteArray idx = path(name + ".idx").toLocal8Bit();
    IdxWriteIndex(idx.constData(), tiles, levels, IDX_TYPE_WEBP, 256, 256, 256, 256);
    CDataRect tile;
    QCOMPARE(IdxReadTile(idx.constData(), &tile, 0, 0, 0), result);
    // The reader must hand out pixels exactly when it reports success, because callers free
    // whatever pointer they get.
    QCOMPARE(tile.data != nullptr, result == IDX_OK);
    if (result == IDX_OK) {
        QCOMPARE(tile.width, 256);
        QCOMPARE(tile.height, 256);
    }
    delete[] tile.data;
}

void TestImagePyramid::damagedIndexFails_data()
{
    QTest::addColumn<QByteArray>("index");
    QTest::addColumn<QByteArray>("data");

    // m_index has four levels of 12 bytes each behind the 96-byte header, so the first tile record
    // starts at byte 144, with the offset first and the length 4 bytes later.
    const int tileTable = 96 + 12 * 4;
    QTest::newRow("truncated header") << m_index.left(50) << m_data;
    // Twenty bytes hold the first level record and 8 of the 12 bytes of the second.
    QTest::newRow("truncated level table") << m_index.left(96 + 20) << m_data;
    QTest::newRow("truncated tile table") << m_index.left(tileTable + 4) << m_data;
    QByteArray huge = m_index;
    // The level table would need 12 * 1000000000 bytes, more than 32 bits can hold, so a check
    // done in 32-bit arithmetic could be fooled.
    huge.replace(12, 4, le32(1000000000));
    QTest::newRow("huge level count") << huge << m_data;
    QByteArray negative = m_index;
    negative.replace(12, 4, le32(-3));
    QTest::newRow("negative level count") << negative << m_data;
    QByteArray grid = m_index;
    // A level record holds first tile, columns and rows. Only the columns change here, and the 15
    // tile records of the file are far too few for such a grid.
    grid.replace(96 + 4, 4, le32(100000));
    QTest::newRow("grid larger than tile table") << grid << m_data;
    QByteArray overflow = m_index;
    // 65536 * 65536 is 2^32, which becomes 0 in 32 bits and would then look like a grid that fits.
    overflow.replace(96 + 4, 4, le32(65536));
    overflow.replace(96 + 8, 4, le32(65536));
    QTest::newRow("grid product overflows") << overflow << m_data;
    QByteArray first = m_index;
    // Record -1 would lie at 144 - 8 = 136, inside the level table: readable bytes, but not a tile
    // record.
    first.replace(96, 4, le32(-1));
    QTest::newRow("negative first tile") << first << m_data;
    QByteArray past = m_index;
    // Only ten bytes of data are left from this offset, fewer than the 18 of a TGA header.
    past.replace(tileTable, 4, le32(m_data.size() - 10));
    QTest::newRow("tile past end of data") << past << m_data;
    QByteArray offset = m_index;
    offset.replace(tileTable, 4, le32(-100));
    QTest::newRow("negative tile offset") << offset << m_data;
    QByteArray length = m_index;
    // The largest 32-bit value: added to any positive offset it overflows, so the end of the tile
    // has to be worked out in a wider type.
    length.replace(tileTable + 4, 4, le32(0x7fffffff));
    QTest::newRow("huge tile length") << length << m_data;
    QByteArray zero = m_index;
    zero.replace(tileTable + 4, 4, le32(0));
    QTest::newRow("zero tile length") << zero << m_data;
    QTest::newRow("data file truncated") << m_index << m_data.left(200);
    QByteArray shifted = m_index;
    // The range may well lie inside the data file, so this has to be noticed while decoding, when
    // the header is read from the wrong place.
    shifted.replace(tileTable, 4, le32(7));
    QTest::newRow("offset inside a tile") << shifted << m_data;
    QByteArray garbage = m_data;
    // Overwrites 18 bytes, the size of a TGA header, and leaves the index valid.
    garbage.replace(0, 18, QByteArray(18, '\x7f'));
    QTest::newRow("tile header garbage") << m_index << garbage;
}

void TestImagePyramid::damagedIndexFails()
{
    QFETCH(QByteArray, index);
    QFETCH(QByteArray, data);
    // Own file names for every row, so that nothing the reader keeps from an earlier row can
    // answer for this one.
    const QString name = QString("bad%1").arg(QTest::currentDataTag()).remove(' ');
    QVERIFY(writeFile(path(name + ".idx"), index));
    QVERIFY(writeFile(path(name + ".dat"), data));
    const QByteArray idx = path(name + ".idx").toLocal8Bit();

    CDataRect tile;
    const int result = IdxReadTile(idx.constData(), &tile, 0, 0, 0);
    QVERIFY2(result != 0, "a damaged tile reads as success");
    QVERIFY(!tile.data);
    // A failed read must leave the whole rectangle untouched, not a size without pixels.
    QCOMPARE(tile.width, 0);
    // The other readers answer without crashing; any values they give lie in the file.
    int32_t count = -1, cols = -1, rows = -1;
    // A reader may either refuse the file or answer. If it answers, the level table it describes
    // must fit in the index, computed in 64 bits because of the huge count.
    if (IdxReadLevelCount(idx.constData(), &count) == 0)
        QVERIFY(count >= 0 && 96 + 12 * qint64(count) <= index.size());
    // Each tile record takes 8 bytes, so a believable grid has at most size / 8 tiles. The 64-bit
    // product keeps 65536 x 65536 from passing as 0.
    if (IdxReadLevelGrid(idx.constData(), 0, &cols, &rows) == 0)
        QVERIFY(qint64(cols) * rows <= index.size() / 8);
}

void TestImagePyramid::replacedFilesAreReadAfresh_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<int>("lead"); // bytes before the new tiles in the new data file
    QTest::addColumn<int>("columns"); // grid of the new index; 0 keeps the old index
    QTest::addColumn<int>("rows");
    QTest::newRow("data renamed over, same size") << false << 0 << 0 << 0;
    // The columns equal those of the row above. The different size comes from the words "other
    // size" in the tag, which the test looks for, so renaming this row changes what it tests.
    QTest::newRow("data renamed over, other size") << false << 0 << 0 << 0;
    QTest::newRow("data rewritten in place, same size") << true << 0 << 0 << 0;
    QTest::newRow("index and data renamed over, other grid") << false << 40 << 1 << 3;
    QTest::newRow("index and data rewritten in place") << true << 24 << 2 << 1;
}

// A map that a download replaced between two tile reads: the second read sees the new files.
void TestImagePyramid::replacedFilesAreReadAfresh()
{
    QFETCH(bool, inPlace);
    QFETCH(int, lead);
    QFETCH(int, columns);
    QFETCH(int, rows);
    const QString name = QString("replaced%1").arg(qHash(QByteArray(QTest::currentDataTag())));
    const QString idx = path(name + ".idx"), dat = path(name + ".dat");
    const QVector<quint32> before {0x102030ff, 0x405060ff, 0x708090ff, 0xa0b0c0ff};
    QVERIFY(writeFile(idx, colourIndex(path("scratch.idx"), 2, 2)));
    QVERIFY(writeFile(dat, colourData(before)));
    const QByteArray index = idx.toLocal8Bit();
    int result = -1;
    // Not just a check of the start state: this read gives the reader the chance to keep the old
    // files open or remembered, which the replacement below then puts to the test.
    QCOMPARE(tileColour(index, 1, 1, &result), before[3]);

    // Four tiles again, so without a lead the new file has the same 64 bytes as the old one and
    // its size does not reveal the change.
    const QVector<quint32> after {0x11111180, 0x22222280, 0x33333380, 0x44444480};
    QByteArray newData = colourData(after, lead);
    if (QByteArray(QTest::currentDataTag()).contains("other size"))
        newData += QByteArray(100, '\0');
    // The two ways differ for a reader that still has the file open: after a rename its handle
    // shows the old content, after rewriting in place the bytes change under it.
    const auto replace = [&](const QString &file, const QByteArray &bytes) {
        return inPlace ? writeFile(file, bytes) : renameOver(file, bytes);
    };
    // Index and data are both replaced before the next read, so this test never reads a new index
    // with old data.
    if (columns > 0)
        QVERIFY(replace(idx, colourIndex(path("scratch.idx"), columns, rows, lead)));
    QVERIFY(replace(dat, newData));

    // A columns value of 0 means that the old index stays, and with it the 2 x 2 grid.
    const int c = columns > 0 ? columns : 2, r = columns > 0 ? rows : 2;
    for (int y = 0; y < r; ++y) {
        for (int x = 0; x < c; ++x) {
            QCOMPARE(tileColour(index, x, y, &result), after[y * c + x]);
            QCOMPARE(result, int(IDX_OK));
        }
    }
    // The old grid is gone with the old index.
    if (columns == 1) {
        QCOMPARE(tileColour(index, 1, 0, &result), 0u);
        QCOMPARE(result, int(IDX_OUTSIDE_GRID));
    }
}

void TestImagePyramid::removedFilesFail_data()
{
    QTest::addColumn<QString>("removed");
    QTest::addColumn<int>("result");
    // The result tells the two cases apart: without its index a map cannot be opened, while an
    // index without its data file counts as damaged.
    QTest::newRow("index") << ".idx" << int(IDX_CANNOT_OPEN);
    QTest::newRow("data") << ".dat" << int(IDX_DAMAGED);
}

// A map removed after a tile was read fails as one that was never there.
void TestImagePyramid::removedFilesFail()
{
    QFETCH(QString, removed);
    QFETCH(int, result);
    const QString name = path(QString("removed%1").arg(QTest::currentDataTag()));
    QVERIFY(writeFile(name + ".idx", colourIndex(path("scratch.idx"), 1, 1)));
    QVERIFY(writeFile(name + ".dat", colourData({0x0a0b0cff})));
    const QByteArray index = (name + ".idx").toLocal8Bit();
    int answer = -1;
    // The successful read comes first, so the failure below is due to the removal and not to a map
    // that never worked.
    QCOMPARE(tileColour(index, 0, 0, &answer), 0x0a0b0cffu);
    QVERIFY(QFile::remove(name + removed));
    CDataRect tile;
    QCOMPARE(IdxReadTile(index.constData(), &tile, 0, 0, 0), result);
    QVERIFY(!tile.data);
    QCOMPARE(tile.width, 0);
}

// Readers on several threads over more maps than stay open at once, while one thread renames
// new data files over the maps: every read succeeds and gives its tile from the old or the new
// file, never another map's or a closed file's.
void TestImagePyramid::threadsReadWhileFilesAreReplaced()
{
    const int maps = 24, readers = 6, readsPerThread = 600;
    QVector<QVector<quint32>> first(maps), second(maps);
    QVector<QByteArray> indexes(maps);
    // One index serves all maps and is never replaced. Old and new data have the same layout, so
    // either fits it at any moment.
    const QByteArray layout = colourIndex(path("scratch.idx"), 2, 2);
    for (int m = 0; m < maps; ++m) {
        for (int t = 0; t < 4; ++t) {
            // Map, tile and generation are all part of the colour: map 3, tile 2 is 0x040300ff in
            // the old file and 0x0400037f in the new one. A tile from the wrong map or position
            // therefore matches neither expected value.
            first[m].append(quint32(m + 1) << 24 | quint32(t + 1) << 16 | 0xff);
            second[m].append(quint32(m + 1) << 24 | quint32(t + 1) << 8 | 0x7f);
        }
        const QString name = path(QString("busy%1").arg(m));
        QVERIFY(writeFile(name + ".idx", layout));
        QVERIFY(writeFile(name + ".dat", colourData(first[m])));
        indexes[m] = (name + ".idx").toLocal8Bit();
    }

    // The threads only count failures, since a failing QCOMPARE would merely return from the
    // lambda it stands in. The main thread checks the total after all have ended.
    std::atomic<int> failures {0};
    std::atomic<bool> reading {true};
    std::thread writer([&] {
        // Goes through the maps in turn and switches generation after each full pass: rounds 0 to
        // 23 write second, 24 to 47 write first, and so on until the readers are done.
        for (int round = 0; reading; ++round) {
            const int m = round % maps;
            if (!renameOver(path(QString("busy%1.dat").arg(m)),
                    colourData(round / maps % 2 ? first[m] : second[m])))
                ++failures;
        }
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < readers; ++t) {
        // t is captured by value because the loop changes it while the threads already run. The
        // rest is shared by reference and outlives them, as they are joined below.
        threads.emplace_back([&, t] {
            // A different start value for each reader gives each its own sequence of maps, the
            // same in every run.
            uint32_t s = 7919u * uint32_t(t + 1);
            for (int i = 0; i < readsPerThread; ++i) {
                s = s * 1103515245u + 12345u;
                // The shifts leave at most 24 and 12 bits, so both conversions to int stay
                // non-negative and the remainders are valid indexes.
                const int m = int(s >> 8) % maps, tile = int(s >> 20) % 4;
                int result = -1;
                const quint32 c = tileColour(indexes[m], tile % 2, tile / 2, &result);
                // Either generation is accepted, because the writer may replace the file just
                // before or after the read. A failed read is never excused by a replacement.
                if (result != IDX_OK || (c != first[m][tile] && c != second[m][tile]))
                    ++failures;
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    // Cleared only after the last reader has finished, so files keep being replaced during all
    // reads. It must come before the join, or the writer would loop forever.
    reading = false;
    writer.join();
    QCOMPARE(failures.load(), 0);
}

// Runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestImagePyramid)
#include "tst_imagepyramid.moc"
