/*
 * Checks CGraflibTiff against independent tools: files it writes are inspected with tiffinfo and
 * decoded by ImageMagick, and files made by convert are read back, whole or from a byte range
 * inside a larger file. Each case builds its own fixtures in the shared temporary directory, so
 * the cases need no order among themselves. Pixel buffers have two owners here: a picture to be
 * written borrows the test's buffer and is detached from it afterwards, while the result of a
 * successful Read is freed by the test with delete[]. Seeking and reading in memory are tested
 * directly, without any file.
 */
#include "tst_graflibtools.h"
#include "util/CGraflibTiff.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace graflibtest;

namespace {

// Writes the pixels (kept by the caller) as a TIFF file of the given depth.
bool writeTiff(const QString &file, int w, int h, int bits, QByteArray &pixels)
{
    CGraflibTiff out;
    out.mWidth = w;
    out.mHeight = h;
    out.mBits = bits;
    // data() on a non-const QByteArray gives a pointer into the caller's own buffer, so pixels
    // must not be resized while out holds it.
    out.mData = reinterpret_cast<unsigned char *>(pixels.data());
    const bool written = out.Write(file.toLocal8Bit().constData());
    // Detached before out goes out of scope, because the buffer still belongs to the caller.
    out.mData = nullptr;
    return written;
}

} // namespace

class TestGraflibTiff : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writtenFileShowsTagsInTiffinfo();
    void readsImageMagickFileFromRange_data();
    void readsImageMagickFileFromRange();
    void refusesBigEndianRange();
    void memorySourceStaysInsideRange();
    void readsBitsPerSampleTag();
    void halvesFileThroughLines();

private:
    // Removed with its contents when the test object is destroyed. Two cases use the name src.ppm,
    // so each must write it anew before converting it.
    QTemporaryDir mDir;
};

// QtTest runs this before the other slots and skips them if it fails, so they can use mDir without
// checking it.
void TestGraflibTiff::initTestCase()
{
    QVERIFY(mDir.isValid());
}

void TestGraflibTiff::writtenFileShowsTagsInTiffinfo()
{
    GRAFLIB_REQUIRE_TOOL("tiffinfo");
    GRAFLIB_REQUIRE_TOOL("convert");
    const int w = 9, h = 5;
    QByteArray rgb = patternRgb(w, h, 3);
    const QString file = mDir.filePath("out.tif");
    QVERIFY(writeTiff(file, w, h, 24, rgb));

    const SToolResult info = runTool("tiffinfo", {file});
    QCOMPARE(info.exitCode, 0);
    const QString text = QString::fromLatin1(info.out);
    QVERIFY2(text.contains("Compression Scheme: LZW"), qPrintable(text));
    // One row per strip means five strips for this picture of five rows.
    QVERIFY2(text.contains("Rows/Strip: 1"), qPrintable(text));
    QVERIFY2(text.contains("FillOrder: lsb-to-msb"), qPrintable(text));
    QVERIFY2(text.contains("Bits/Sample: 8"), qPrintable(text));
    QVERIFY2(text.contains("Samples/Pixel: 3"), qPrintable(text));
    QVERIFY2(text.contains("Photometric Interpretation: RGB color"), qPrintable(text));
    // The tags alone do not prove that the strips are coded to match them; an independent decode
    // does. Hex text keeps a mismatch readable, and a failed convert yields an empty array, which
    // cannot equal the 135 expected bytes.
    QCOMPARE(magickPixels(file, "rgb").toHex(), rgb.toHex());

    CGraflibTiff back;
    QVERIFY(back.Read(file.toLocal8Bit().constData()));
    QCOMPARE(back.mBits, 24);
    // Rows must come back without padding: 9 * 3 = 27 bytes each, 135 in all. Rows aligned to four
    // bytes would give 140 and fail here.
    QCOMPARE(bytesOf(back.mData, back.ByteCount()), rgb);
    delete[] back.mData;

    // 32 bits: the fourth sample is declared as alpha, so peers read it without a warning.
    QByteArray rgba = patternRgb(w, h * 4, 5).left(w * h * 4);
    // The 180 bytes of rgba (9 * 5 * 4) are the front of a longer pattern: patternRgb makes three
    // bytes a pixel, so it was asked for 20 rows, 540 bytes.
    const QString file32 = mDir.filePath("out32.tif");
    QVERIFY(writeTiff(file32, w, h, 32, rgba));
    const SToolResult info32 = runTool("tiffinfo", {file32});
    // Both streams are joined because libtiff prints its warnings to stderr, and the check for
    // "Warning" below would miss them in the output alone.
    const QString text32 = QString::fromLatin1(info32.out + info32.err);
    QVERIFY2(text32.contains("Extra Samples: 1<unassoc-alpha>"), qPrintable(text32));
    QVERIFY2(!text32.contains("Warning"), qPrintable(text32));
    QCOMPARE(magickPixels(file32, "rgba").toHex(), rgba.toHex());
}

// Each row pairs convert's options with the raw format used for the reference decode and the depth
// Read must report: three 8-bit samples give 24, a single grey sample gives 8.
void TestGraflibTiff::readsImageMagickFileFromRange_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("bits");
    QTest::newRow("rgb lzw") << QStringList {"-compress", "LZW"} << "rgb" << 24;
    QTest::newRow("grey zip") << QStringList {"-colorspace", "Gray", "-compress", "Zip"} << "gray"
                              << 8;
    QTest::newRow("rgb raw") << QStringList {"-compress", "None"} << "rgb" << 24;
}

void TestGraflibTiff::readsImageMagickFileFromRange()
{
    GRAFLIB_REQUIRE_TOOL("convert");
    QFETCH(QStringList, options);
    QFETCH(QString, format);
    QFETCH(int, bits);
    const QString src = mDir.filePath("src.ppm");
    QVERIFY(writeFile(src, ppm(11, 6, patternRgb(11, 6, 8))));
    const QString single = mDir.filePath("tile.tif");
    // The byte order is fixed to little-endian because a range in the other order is refused, as
    // refusesBigEndianRange shows.
    QCOMPARE(runTool("convert",
                 QStringList {src} << options << "-depth"
                                   << "8"
                                   << "-endian"
                                   << "LSB" << single)
                 .exitCode,
        0);
    const QByteArray tif = readFile(single);
    const QString cache = mDir.filePath("cache.bin");
    // Offsets inside a TIFF count from its own first byte, so the reader has to add 321 to each.
    // The trailing bytes make the end of the range differ from the end of the file.
    QVERIFY(writeFile(cache, QByteArray(321, 'c') + tif + QByteArray(64, 'd')));
    SFileRange range;
    range.mFilePosition = 321;
    range.mFileSize = tif.size();
    CGraflibTiff img;
    QVERIFY(img.Read(cache.toLocal8Bit().constData(), &range));
    QCOMPARE(img.mBits, bits);
    QCOMPARE(bytesOf(img.mData, img.ByteCount()).toHex(), magickPixels(single, format).toHex());
    delete[] img.mData;
    // Cleared so that the next Read does not start with a pointer to freed memory.
    img.mData = nullptr;
    // The same object then reads a whole file, not the range of the last read.
    QVERIFY(img.Read(single.toLocal8Bit().constData()));
    QCOMPARE(bytesOf(img.mData, img.ByteCount()).toHex(), magickPixels(single, format).toHex());
    delete[] img.mData;

    // A range that stops short of the strips fails cleanly.
    range.mFileSize = 16;
    CGraflibTiff cut;
    QVERIFY(!cut.Read(cache.toLocal8Bit().constData(), &range));
}

void TestGraflibTiff::refusesBigEndianRange()
{
    GRAFLIB_REQUIRE_TOOL("convert");
    const QString src = mDir.filePath("src.ppm");
    QVERIFY(writeFile(src, ppm(4, 4, patternRgb(4, 4))));
    const QString mm = mDir.filePath("mm.tif");
    QCOMPARE(runTool("convert", {src, "-define", "tiff:endian=msb", mm}).exitCode, 0);
    // Confirms that convert obeyed the define, so the refusal below is really tested on a
    // big-endian file.
    QVERIFY(readFile(mm).startsWith("MM"));
    SFileRange range;
    // The full file length, so that byte order and not truncation is what the refusal tests.
    range.mFileSize = int(QFileInfo(mm).size());
    CGraflibTiff img;
    QVERIFY(!img.Read(mm.toLocal8Bit().constData(), &range));
    // The whole file, opened by libtiff, reads.
    CGraflibTiff whole;
    QVERIFY(whole.Read(mm.toLocal8Bit().constData()));
    delete[] whole.mData;
}

void TestGraflibTiff::memorySourceStaysInsideRange()
{
    std::vector<unsigned char> bytes(1000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uchar(i);
    CGraflibTiff::SMemSource s;
    // The fields must agree with each other: pos starts at start, and end is start + size.
    s.start = s.pos = bytes.data();
    s.size = 1000;
    s.end = s.start + 1000;
    // Seeking returns the new position: 1000 - 10 = 990.
    QCOMPARE(CGraflibTiff::MemSeek(s, -10, SEEK_END), qint64(990));
    unsigned char buf[64];
    QCOMPARE(CGraflibTiff::MemRead(s, buf, 64), qint64(10)); // only what remains
    // The bytes repeat every 256, so offset 990 holds 990 - 3 * 256 = 222.
    QCOMPARE(int(buf[0]), 990 & 0xFF);
    // At the end a read returns 0, not an error.
    QCOMPARE(CGraflibTiff::MemRead(s, buf, 1), qint64(0));
    QCOMPARE(CGraflibTiff::MemSeek(s, 5, SEEK_SET), qint64(5));
    QCOMPARE(CGraflibTiff::MemSeek(s, 7, SEEK_CUR), qint64(12));
    QCOMPARE(CGraflibTiff::MemSeek(s, 3, 99), qint64(12)); // unknown whence keeps the position
    // Outside the range the position stays where it was.
    QCOMPARE(CGraflibTiff::MemSeek(s, 5000, SEEK_SET), qint64(12));
    // 12 - 13 would land one byte before the start.
    QCOMPARE(CGraflibTiff::MemSeek(s, -13, SEEK_CUR), qint64(12));
}

void TestGraflibTiff::readsBitsPerSampleTag()
{
    GRAFLIB_REQUIRE_TOOL("convert");
    const QString src = mDir.filePath("g.pgm");
    QVERIFY(writeFile(src, pgm(3, 3, QByteArray(9, 'a'))));
    const QString tif = mDir.filePath("grey.tif");
    QCOMPARE(runTool("convert", {src, "-depth", "8", tif}).exitCode, 0);
    QCOMPARE(CGraflibTiff::ReadTag(tif.toLocal8Bit().constData(), 258), 8);
    // Tag 256 is the image width, which is 3 in this file, yet 0 is expected. A missing file gives
    // 0 too, so callers cannot tell the two cases apart.
    QCOMPARE(CGraflibTiff::ReadTag(tif.toLocal8Bit().constData(), 256), 0);
    QCOMPARE(CGraflibTiff::ReadTag(mDir.filePath("missing.tif").toLocal8Bit().constData(), 258), 0);
}

void TestGraflibTiff::halvesFileThroughLines()
{
    GRAFLIB_REQUIRE_TOOL("convert");
    const int w = 10, h = 6;
    QByteArray rgb = patternRgb(w, h, 6);
    CGraflibTiff src;
    src.mWidth = w;
    src.mHeight = h;
    src.mBits = 24;
    src.mData = reinterpret_cast<unsigned char *>(rgb.data());
    const QString in = mDir.filePath("full.tif"), out = mDir.filePath("half.tif");
    QVERIFY(src.Write(in.toLocal8Bit().constData()));
    src.mData = nullptr;
    CGraflibTiff reader, target;
    // Neither object is given a size or depth; these have to come from the input file.
    QVERIFY(
        reader.ScaleHalfTo(target, in.toLocal8Bit().constData(), out.toLocal8Bit().constData()));
    QByteArray expected;
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w / 2; ++x)
            for (int c = 0; c < 3; ++c) {
                // The cast to uchar matters where char is signed: the pattern's red value 200
                // would otherwise count as -56.
                auto at = [&](int xx, int yy) { return int(uchar(rgb[(yy * w + xx) * 3 + c])); };
                // The shift drops the fraction: 1, 2, 3, 4 sum to 10 and give 2, not 3.
                expected += char((at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1)
                                     + at(2 * x + 1, 2 * y + 1))
                    >> 2);
            }
    QCOMPARE(magickPixels(out, "rgb").toHex(), expected.toHex());

    // A 1-bit picture has no 2 x 2 reduction: refused, not halved into blank rows.
    unsigned char bits[2 * 4] = {0xA5, 0xC0, 0xFF, 0x40, 0x01, 0x80, 0x3C, 0x00};
    CGraflibTiff mono;
    // Ten 1-bit pixels take two bytes a row, so four rows fill the 8-byte array.
    mono.mWidth = 10;
    mono.mHeight = 4;
    mono.mBits = 1;
    mono.mData = bits;
    const QString monoIn = mDir.filePath("mono.tif"), monoOut = mDir.filePath("mono_half.tif");
    QVERIFY(mono.Write(monoIn.toLocal8Bit().constData()));
    mono.mData = nullptr;
    CGraflibTiff monoReader, monoTarget;
    QVERIFY(!monoReader.ScaleHalfTo(
        monoTarget, monoIn.toLocal8Bit().constData(), monoOut.toLocal8Bit().constData()));
    // The refusal must not leave an output file behind.
    QVERIFY(!QFile::exists(monoOut));
}

QTEST_GUILESS_MAIN(TestGraflibTiff)
#include "tst_graflibtiff.moc"
