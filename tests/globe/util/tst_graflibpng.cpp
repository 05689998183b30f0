/*
 * Checks the PNG reader and writer against files and pixels that do not come from the code under
 * test. For reading, small PNG files are assembled here chunk by chunk, so each depth and colour
 * type can be produced exactly, and the decoded bytes are compared with ImageMagick's or with the
 * pattern itself. For writing, a buffer is saved, pngcheck judges the file structure and
 * ImageMagick the pixels. The byte order differs by direction: the reader delivers R, G, B, while
 * the writer expects B, G, R.
 */
#include "tst_graflibtools.h"
#include "util/CGraflibPng.h"

#include <QTemporaryDir>
#include <QtTest>
#include <zlib.h>

using namespace graflibtest;

namespace {

// PNG stores numbers with the high byte first: 13 becomes 00 00 00 0d.
QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    b[0] = char(v >> 24);
    b[1] = char(v >> 16);
    b[2] = char(v >> 8);
    b[3] = char(v);
    return b;
}

// Lays out one chunk as length, type, data and CRC. The length counts the data alone, but the CRC
// covers type and data together. An empty IEND is therefore 12 bytes: four zero length bytes, the
// type and the CRC.
QByteArray chunk(const char *type, const QByteArray &data)
{
    const QByteArray td = QByteArray(type) + data;
    const quint32 crc
        = quint32(crc32(0, reinterpret_cast<const Bytef *>(td.constData()), uInt(td.size())));
    return be32(quint32(data.size())) + td + be32(crc);
}

// A PNG put together byte by byte from the format's layout, independent of libpng.
QByteArray makePng(int w, int h, int depth, int colorType, const QByteArray &packedRows,
    const QByteArray &plte = {}, const QByteArray &trns = {})
{
    // The header comes to 13 bytes: 4 + 4 for the size, one each for depth and colour type, and
    // three zeros for the compression, filter and interlace methods.
    QByteArray ihdr = be32(quint32(w)) + be32(quint32(h));
    ihdr += char(depth);
    ihdr += char(colorType);
    ihdr += QByteArray(3, '\0');
    // The row length is derived from the data, so packedRows must hold exactly h equal rows and h
    // must not be 0. Each row then gets a leading 0, the filter type for unfiltered bytes.
    const int rowBytes = packedRows.size() / h;
    QByteArray raw;
    for (int y = 0; y < h; ++y)
        raw += '\0' + packedRows.mid(y * rowBytes, rowBytes);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += chunk("IHDR", ihdr);
    // The order is fixed by the format: the palette comes before its transparency, and both before
    // the image data.
    if (!plte.isEmpty())
        png += chunk("PLTE", plte);
    if (!trns.isEmpty())
        png += chunk("tRNS", trns);
    // qCompress() puts a four-byte length before the zlib stream; PNG wants the stream alone.
    png += chunk("IDAT", qCompress(raw).mid(4));
    png += chunk("IEND", {});
    return png;
}

// Packs w samples of `depth` bits per row, leftmost in the high bits.
QByteArray packRows(int w, int h, int depth, const std::function<int(int, int)> &sample)
{
    const int rowBytes = (w * depth + 7) / 8;
    QByteArray out(rowBytes * h, '\0');
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // For depth 2 and x = 5 the sample starts at bit 10, which is byte 1, bit 2, and is
            // shifted left by 8 - 2 - 2 = 4. A sample must be below 1 << depth, or it would spill
            // into its left neighbour.
            const int bit = x * depth;
            out[y * rowBytes + bit / 8] = char(
                uchar(out[y * rowBytes + bit / 8]) | (sample(x, y) << (8 - depth - bit % 8)));
        }
    return out;
}

QByteArray palette16()
{
    QByteArray p;
    for (int i = 0; i < 16; ++i) {
        p += char(i * 16);
        p += char(255 - i * 10);
        p += char((i * 37) & 0xFF);
    }
    return p;
}

} // namespace

class TestGraflibPng : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsLikeImageMagick_data();
    void readsLikeImageMagick();
    void readsFromOffset();
    void readsInterlacedImage();
    void writtenFilesPassPngcheck_data();
    void writtenFilesPassPngcheck();
    void refusesUnwritableDepth();

private:
    QTemporaryDir mDir;
};

void TestGraflibPng::initTestCase()
{
    QVERIFY(mDir.isValid());
}

void TestGraflibPng::readsLikeImageMagick_data()
{
    QTest::addColumn<QByteArray>("png");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("format");
    // Odd widths, so that rows of 1, 2 and 4 bits end in a partial byte.
    const int w = 13, h = 5;
    auto idx = [](int x, int y) { return (x * 3 + y); };
    const QByteArray pal = palette16();
    for (int depth : {1, 2, 4, 8}) {
        // The palette has 16 entries, so indices stop at 15 even for depth 8; for depth 1 there
        // are two entries, and pal.left(6) supplies just those.
        const int n = 1 << std::min(depth, 4);
        auto s = [&](int x, int y) { return idx(x, y) % n; };
        QTest::newRow(qPrintable(QString("palette %1 bits").arg(depth)))
            << makePng(w, h, depth, 3, packRows(w, h, depth, s), pal.left(3 * n)) << 24 << "rgb";
        QTest::newRow(qPrintable(QString("grey %1 bits").arg(depth))) << makePng(w, h, depth, 0,
            packRows(w, h, depth, [&](int x, int y) { return s(x, y) % (1 << depth); }))
                                                                      << 8 << "gray";
    }
    QByteArray trns;
    for (int i = 0; i < 16; ++i)
        trns += char(i * 17);
    QTest::newRow("palette with transparency") << makePng(
        w, h, 8, 3, packRows(w, h, 8, [&](int x, int y) { return idx(x, y) % 16; }), pal, trns)
                                               << 32 << "rgba";
    // Only entry 0 is given an alpha value here. The reader is expected to return plain 24-bit
    // pixels in this case, not 32-bit ones as with a full transparency table.
    QTest::newRow("palette with one-entry transparency") << makePng(w, h, 8, 3,
        packRows(w, h, 8, [&](int x, int y) { return idx(x, y) % 16; }), pal, QByteArray(1, '\0'))
                                                         << 24 << "rgb";
    QTest::newRow("rgb") << makePng(w, h, 8, 2, patternRgb(w, h)) << 24 << "rgb";
    QByteArray rgba;
    const QByteArray rgb = patternRgb(w, h, 3);
    for (int i = 0; i < w * h; ++i)
        rgba += rgb.mid(3 * i, 3) + char(i * 3);
    QTest::newRow("rgba") << makePng(w, h, 8, 6, rgba) << 32 << "rgba";
    QByteArray ga;
    for (int i = 0; i < w * h; ++i) {
        ga += char(i * 2);
        ga += char(255 - i);
    }
    // There is no two-channel result: grey with alpha is expected as four bytes, the grey value
    // repeated in the three colour channels.
    QTest::newRow("grey alpha") << makePng(w, h, 8, 4, ga) << 32 << "rgba";
}

void TestGraflibPng::readsLikeImageMagick()
{
    GRAFLIB_REQUIRE_TOOL("convert");
    QFETCH(QByteArray, png);
    QFETCH(int, bits);
    QFETCH(QString, format);
    const QString file = mDir.filePath("in.png");
    QVERIFY(writeFile(file, png));
    const QByteArray expected = magickPixels(file, format);
    QVERIFY(!expected.isEmpty());
    CGraflibPng img;
    QVERIFY(img.Read(file.toLocal8Bit().constData()));
    QCOMPARE(img.mBits, bits);
    QCOMPARE(bytesOf(img.mData, img.ByteCount()).toHex(), expected.toHex());
    delete[] img.mData;
}

void TestGraflibPng::readsFromOffset()
{
    const QByteArray png = makePng(4, 3, 8, 2, patternRgb(4, 3));
    const QString file = mDir.filePath("package.bin");
    QVERIFY(writeFile(file, QByteArray(1234, 'p') + png + QByteArray(10, 'q')));
    SFileRange range;
    range.mFilePosition = 1234;
    range.mFileSize = png.size();
    CGraflibPng img;
    QVERIFY(img.Read(file.toLocal8Bit().constData(), &range));
    QCOMPARE(bytesOf(img.mData, img.ByteCount()), patternRgb(4, 3));
    delete[] img.mData;
}

// Interlaced rows arrive in several passes over an 8 by 8 grid, and 19 by 11 leaves partial cells
// at both edges. PNG is lossless, so the result must equal the pattern exactly.
void TestGraflibPng::readsInterlacedImage()
{
    GRAFLIB_REQUIRE_TOOL("convert");
    const QString src = mDir.filePath("src.ppm"), file = mDir.filePath("adam7.png");
    QVERIFY(writeFile(src, ppm(19, 11, patternRgb(19, 11))));
    QCOMPARE(runTool("convert", {src, "-interlace", "PNG", file}).exitCode, 0);
    CGraflibPng img;
    QVERIFY(img.Read(file.toLocal8Bit().constData()));
    QCOMPARE(bytesOf(img.mData, img.ByteCount()), patternRgb(19, 11));
    delete[] img.mData;
}

void TestGraflibPng::writtenFilesPassPngcheck_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("format");
    QTest::newRow("24") << 24 << "rgb";
    QTest::newRow("32") << 32 << "rgba";
    QTest::newRow("8") << 8 << "gray";
    // An empty format limits this depth to the pngcheck test; its pixels are not compared.
    QTest::newRow("16") << 16 << "";
}

void TestGraflibPng::writtenFilesPassPngcheck()
{
    GRAFLIB_REQUIRE_TOOL("pngcheck");
    GRAFLIB_REQUIRE_TOOL("convert");
    QFETCH(int, bits);
    QFETCH(QString, format);
    const int w = 11, h = 7, bpp = bits / 8;
    QByteArray buffer(w * h * bpp, '\0');
    for (int i = 0; i < buffer.size(); ++i)
        buffer[i] = char((i * 29 + 7) & 0xFF);
    CGraflibPng img;
    img.mWidth = w;
    img.mHeight = h;
    img.mBits = bits;
    img.mData = reinterpret_cast<unsigned char *>(buffer.data());
    const QString file = mDir.filePath(QString("out%1.png").arg(bits));
    QVERIFY(img.Write(file.toLocal8Bit().constData()));
    img.mData = nullptr;
    const SToolResult check = runTool("pngcheck", {file});
    QVERIFY2(check.exitCode == 0, check.out.constData());
    if (format.isEmpty())
        return;
    // The buffer holds B, G, R[, A]; the file must read R, G, B[, A].
    QByteArray expected = buffer;
    // The values come from buffer, not from expected, so the swap needs no temporary. At 24 bits
    // the first pixel is 7, 36, 65 in the buffer and must be 65, 36, 7 in the file. Grey has no
    // order to change.
    if (bits >= 24)
        for (int i = 0; i < w * h; ++i) {
            expected[i * bpp] = buffer[i * bpp + 2];
            expected[i * bpp + 2] = buffer[i * bpp];
        }
    QCOMPARE(magickPixels(file, format).toHex(), expected.toHex());
}

void TestGraflibPng::refusesUnwritableDepth()
{
    unsigned char px[12] = {};
    CGraflibPng img;
    img.mWidth = 2;
    img.mHeight = 2;
    // Size and pixels are valid, so the depth of 12 is the one reason to refuse, and this must
    // happen without leaving a file.
    img.mBits = 12;
    img.mData = px;
    const QString file = mDir.filePath("never.png");
    QVERIFY(!img.Write(file.toLocal8Bit().constData()));
    QVERIFY(!QFile::exists(file));
    img.mData = nullptr;
}

QTEST_GUILESS_MAIN(TestGraflibPng)
#include "tst_graflibpng.moc"
