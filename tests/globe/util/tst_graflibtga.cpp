/*
 * Checks the TGA reader, the writer and the run length coder, with ImageMagick's convert as
 * reference for whole files and hand-made byte strings for single packets. initTestCase() writes
 * one source picture, from which convert makes the files that most reading tests decode; the
 * writing tests save pixels built in memory and let convert read them back. Byte order matters
 * throughout: a 24-bit read yields R, G, B, while the writer stores bytes as they lie and palettes
 * stay in B, G, R. FreePixels() is called only for buffers the reader allocated itself.
 */
#include "tst_graflibtools.h"
#include "util/CFileIO.h"
#include "util/CGraflibTga.h"
#include "util/CTgaKompressor.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace graflibtest;

namespace {

// RGB pixels of a decoded TGA, palette indices resolved; empty when the depth is not covered.
QByteArray rgbOf(const CGraflibTga &t)
{
    // Brings the three layouts to one form for comparison with ImageMagick's RGB output. An 8-bit
    // image counts as a palette image when mPalette is set and as grey otherwise, so the palette
    // test has to come first.
    const int n = t.mWidth * t.mHeight;
    QByteArray out(n * 3, '\0');
    for (int i = 0; i < n; ++i) {
        char *o = out.data() + 3 * i;
        if (t.mBits == 24) {
            memcpy(o, t.mData + 3 * i, 3);
        } else if (t.mBits == 8 && t.mPalette) {
            const unsigned char *e = t.mPalette + 3 * t.mData[i]; // file order B, G, R
            o[0] = char(e[2]);
            o[1] = char(e[1]);
            o[2] = char(e[0]);
        } else if (t.mBits == 8) {
            o[0] = o[1] = o[2] = char(t.mData[i]);
        } else {
            return QByteArray();
        }
    }
    return out;
}

} // namespace

class TestGraflibTga : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsImageMagickFiles_data();
    void readsImageMagickFiles();
    void writtenFilesReadIdenticallyInImageMagick_data();
    void writtenFilesReadIdenticallyInImageMagick();
    void lineWritingMatchesWholeImage();
    void sixteenBitsRoundTrip();
    void readsFromRangeOfLargerFile();
    void decodesIntoCallersBuffer();
    void refusesUndecodableTypes_data();
    void refusesUndecodableTypes();
    void decodesRunLengthPackets();
    void compressorPackets_data();
    void compressorPackets();
    void compressorKeepsRowsApart();

private:
    QTemporaryDir mDir;
    QString mSource;
    const int mW = 13, mH = 6;
};

void TestGraflibTga::initTestCase()
{
    QVERIFY(mDir.isValid());
    mSource = mDir.filePath("source.ppm");
    QVERIFY(writeFile(mSource, ppm(mW, mH, patternRgb(mW, mH))));
}

void TestGraflibTga::readsImageMagickFiles_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("grey");
    // Every accepted type (1, 2, 3, 9, 10, 11), all four origins, an identification field.
    QTest::newRow("raw true colour") << QStringList {"-compress", "None"} << false;
    QTest::newRow("rle true colour") << QStringList {"-compress", "RLE"} << false;
    QTest::newRow("raw grey") << QStringList {"-type", "Grayscale", "-compress", "None"} << true;
    QTest::newRow("rle grey") << QStringList {"-type", "Grayscale", "-compress", "RLE"} << true;
    QTest::newRow("raw palette") << QStringList {"-type", "Palette", "-compress", "None"} << false;
    QTest::newRow("rle palette") << QStringList {"-type", "Palette", "-compress", "RLE"} << false;
    QTest::newRow("id field") << QStringList {"-set", "comment", "tile 7/12", "-compress", "RLE"}
                              << false;
    QTest::newRow("id field palette")
        << QStringList {"-set", "comment", "abc", "-type", "Palette", "-compress", "None"} << false;
    QTest::newRow("top left") << QStringList {"-orient", "TopLeft", "-compress", "None"} << false;
    QTest::newRow("top right") << QStringList {"-orient", "TopRight", "-compress", "RLE"} << false;
    QTest::newRow("bottom right") << QStringList {"-orient", "BottomRight", "-compress", "None"}
                                  << false;
    QTest::newRow("bottom left") << QStringList {"-orient", "BottomLeft", "-compress", "RLE"}
                                 << false;
}

void TestGraflibTga::readsImageMagickFiles()
{
    GRAFLIB_REQUIRE_TOOL("convert");
    QFETCH(QStringList, options);
    QFETCH(bool, grey);
    // The row name is part of the file name, so each data row keeps its own file.
    const QString file = mDir.filePath(QString("im_%1.tga").arg(QTest::currentDataTag()));
    QCOMPARE(runTool("convert", QStringList {mSource} << options << file).exitCode, 0);

    // The reference is read from the TGA file, not from mSource, because the conversion to grey or
    // to a palette may already have changed the colours.
    const QByteArray expected = magickPixels(file, "rgb");
    QVERIFY(!expected.isEmpty());

    CGraflibTga tga;
    QVERIFY(tga.Read(file.toLocal8Bit().constData()));
    QCOMPARE(tga.mWidth, mW);
    QCOMPARE(tga.mHeight, mH);
    // Palette images stay at 8 bits with their indices in mData; the reader does not expand them
    // to colours.
    QCOMPARE(tga.mBits, grey || options.contains("Palette") ? 8 : 24);
    QCOMPARE(rgbOf(tga).toHex(), expected.toHex());
    tga.FreePixels();
}

void TestGraflibTga::writtenFilesReadIdenticallyInImageMagick_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<bool>("palette");
    QTest::newRow("24 bits") << 24 << false;
    QTest::newRow("8 bits grey") << 8 << false;
    QTest::newRow("8 bits palette") << 8 << true;
}

void TestGraflibTga::writtenFilesReadIdenticallyInImageMagick()
{
    GRAFLIB_REQUIRE_TOOL("convert");
    QFETCH(int, bits);
    QFETCH(bool, palette);
    const QByteArray rgb = patternRgb(mW, mH, 11);
    CGraflibTga tga;
    tga.mWidth = mW;
    tga.mHeight = mH;
    tga.mBits = bits;
    // 13 * 6 = 78 pixels take 234 bytes at 24 bits and 78 at 8 bits.
    std::vector<unsigned char> data(size_t(mW * mH * bits / 8));
    std::vector<unsigned char> pal(768);
    QByteArray expected;
    if (bits == 24) {
        // The writer stores bytes as they lie; the file order is B, G, R.
        for (int i = 0; i < mW * mH; ++i) {
            data[3 * i] = uchar(rgb[3 * i + 2]);
            data[3 * i + 1] = uchar(rgb[3 * i + 1]);
            data[3 * i + 2] = uchar(rgb[3 * i]);
        }
        expected = rgb;
    } else {
        // Each entry has a different mix of channels, so a swapped order shows: index 200 is R
        // 200, G 100, B 55, stored as 55, 100, 200.
        for (int i = 0; i < 256; ++i) {
            pal[3 * i] = uchar(255 - i); // B
            pal[3 * i + 1] = uchar(i / 2); // G
            pal[3 * i + 2] = uchar(i); // R
        }
        for (int i = 0; i < mW * mH; ++i) {
            data[i] = uchar(rgb[3 * i]);
            const uchar v = data[i];
            if (palette) {
                const char e[3] = {char(pal[3 * v + 2]), char(pal[3 * v + 1]), char(pal[3 * v])};
                expected += QByteArray(e, 3);
            } else
                expected += QByteArray(3, char(v));
        }
        if (palette)
            tga.mPalette = pal.data();
    }
    tga.mData = data.data();
    const QString file = mDir.filePath(QString("ours_%1.tga").arg(QTest::currentDataTag()));
    const int written = tga.Write(file.toLocal8Bit().constData());
    QVERIFY(written > 18);
    // The number returned by Write() includes the 18-byte header but leaves out the palette, so
    // 256 * 3 = 768 bytes are added for a palette file.
    QCOMPARE(QFileInfo(file).size(), qint64(written + (palette ? 768 : 0)));
    const QByteArray bytesOnDisk = readFile(file);
    // Byte 2 of the header is the image type. The writer is expected to use the run length types:
    // 9 for palette, 10 for true colour, 11 for grey.
    QCOMPARE(int(uchar(bytesOnDisk[2])), palette ? 9 : bits == 8 ? 11 : 10);
    QCOMPARE(magickPixels(file, "rgb").toHex(), expected.toHex());
    tga.mData = nullptr;
    tga.mPalette = nullptr;
}

void TestGraflibTga::lineWritingMatchesWholeImage()
{
    GRAFLIB_REQUIRE_TOOL("convert");
    const QByteArray rgb = patternRgb(mW, mH, 5);
    CGraflibTga tga;
    tga.mWidth = mW;
    tga.mHeight = mH;
    tga.mBits = 24;
    const QString file = mDir.filePath("lines.tga");
    QVERIFY(tga.OpenWriteLine(file.toLocal8Bit().constData()));
    for (int y = 0; y < mH; ++y)
        QVERIFY(
            tga.WriteLine(reinterpret_cast<const unsigned char *>(rgb.constData()) + y * mW * 3));
    // The file has to be closed before convert opens it, so that its last bytes are on disk.
    tga.CloseWriteLine();
    // Bytes went out as they lie (R first here), so the file holds them as B, G, R.
    QByteArray swapped = rgb;
    for (int i = 0; i < mW * mH; ++i) {
        const char t = swapped[3 * i];
        swapped[3 * i] = swapped[3 * i + 2];
        swapped[3 * i + 2] = t;
    }
    QCOMPARE(magickPixels(file, "rgb").toHex(), swapped.toHex());
}

void TestGraflibTga::sixteenBitsRoundTrip()
{
    GRAFLIB_REQUIRE_TOOL("convert");
    // 16-bit pixels are 5-5-5 words; ImageMagick expands each field to 8 bits.
    const int w = 9, h = 3;
    std::vector<uint16_t> words(size_t(w * h));
    // The first four words are equal and give the compressor a run; the others vary. The mask
    // 0x7FFF keeps the top bit clear, which is not part of the three colour fields.
    for (int i = 0; i < w * h; ++i)
        words[size_t(i)] = uint16_t(i < 4 ? 0x1234 : (i * 2731) & 0x7FFF);
    CGraflibTga tga;
    tga.mWidth = w;
    tga.mHeight = h;
    tga.mBits = 16;
    tga.mData = reinterpret_cast<unsigned char *>(words.data());
    const QString file = mDir.filePath("sixteen.tga");
    QVERIFY(tga.Write(file.toLocal8Bit().constData()) > 18);
    tga.mData = nullptr;
    const QByteArray magick = magickPixels(file, "rgb");
    QCOMPARE(magick.size(), w * h * 3);
    for (int i = 0; i < w * h; ++i) {
        const int v = words[size_t(i)];
        // 0x1234 splits into 4, 17 and 20. Scaled by 255 / 31 in whole numbers these become 32,
        // 139 and 164; the tolerance of 1 below covers a reference that rounds where this division
        // truncates.
        const int expected[3] = {(v >> 10) & 31, (v >> 5) & 31, v & 31};
        for (int c = 0; c < 3; ++c)
            QVERIFY(qAbs(uchar(magick[3 * i + c]) - expected[c] * 255 / 31) <= 1);
    }
    CGraflibTga back;
    QVERIFY(back.Read(file.toLocal8Bit().constData()));
    QCOMPARE(back.mBits, 16);
    // Run length coding loses nothing, so all 27 words, 54 bytes, must come back unchanged.
    QCOMPARE(bytesOf(back.mData, back.ByteCount()),
        bytesOf(reinterpret_cast<const unsigned char *>(words.data()), words.size() * 2));
    back.FreePixels();
}

void TestGraflibTga::readsFromRangeOfLargerFile()
{
    GRAFLIB_REQUIRE_TOOL("convert");
    const QString single = mDir.filePath("range.tga");
    QCOMPARE(runTool("convert", {mSource, "-compress", "RLE", single}).exitCode, 0);
    const QByteArray tgaBytes = readFile(single);
    const QByteArray package = QByteArray(777, 'x') + tgaBytes + QByteArray(50, 'y');
    const QString packageFile = mDir.filePath("package.bin");
    QVERIFY(writeFile(packageFile, package));
    // From a file the caller holds open; it stays open for the next picture.
    CFileIO open;
    QVERIFY(open.OpenFileRead(QFile::encodeName(packageFile).toStdString(), std::ios_base::binary));
    SFileRange range;
    range.mFile = &open;
    range.mFilePosition = 777;
    range.mFileSize = tgaBytes.size();
    // The first read moves the position of the shared file. The second pass succeeds only if
    // Read() goes back to byte 777 itself, and the name "unused" shows that the open file takes
    // the place of the path.
    for (int pass = 0; pass < 2; ++pass) {
        CGraflibTga tga;
        QVERIFY(tga.Read("unused", &range));
        QCOMPARE(rgbOf(tga).toHex(), magickPixels(single, "rgb").toHex());
        tga.FreePixels();
    }
    QVERIFY(open.IsReadOpen());

    // The same range through the file path.
    SFileRange byPath;
    byPath.mFilePosition = 777;
    byPath.mFileSize = tgaBytes.size();
    CGraflibTga again;
    QVERIFY(again.Read(packageFile.toLocal8Bit().constData(), &byPath));
    QCOMPARE(rgbOf(again).toHex(), magickPixels(single, "rgb").toHex());
    again.FreePixels();

    // A range cut short of the pixel data fails.
    byPath.mFileSize = tgaBytes.size() - 5;
    CGraflibTga cut;
    QVERIFY(!cut.Read(packageFile.toLocal8Bit().constData(), &byPath));
    QVERIFY(cut.mData == nullptr);
}

void TestGraflibTga::decodesIntoCallersBuffer()
{
    GRAFLIB_REQUIRE_TOOL("convert");
    const QString file = mDir.filePath("buffer.tga");
    QCOMPARE(
        runTool("convert", {mSource, "-orient", "TopLeft", "-compress", "RLE", file}).exitCode, 0);
    // Exactly 13 * 6 * 3 = 234 bytes, the least that holds the decoded picture.
    std::vector<unsigned char> mine(size_t(mW * mH * 3));
    SFileRange range;
    range.mFileSize = int(QFileInfo(file).size());
    range.mBuffer = mine.data();
    range.mBufferSize = mine.size();
    CGraflibTga tga;
    QVERIFY(tga.Read(file.toLocal8Bit().constData(), &range));
    // Equal pointers prove that the reader decoded in place. The memory belongs to the vector, so
    // FreePixels() is not called here.
    QVERIFY(tga.mData == mine.data());
    QCOMPARE(rgbOf(tga).toHex(), magickPixels(file, "rgb").toHex());
}

void TestGraflibTga::refusesUndecodableTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("bits");
    QTest::newRow("32-bit true colour") << 2 << 32;
    QTest::newRow("8 bits as true colour") << 2 << 8;
    QTest::newRow("24 bits as grey") << 3 << 24;
    QTest::newRow("16 bits as palette rle") << 9 << 16;
    QTest::newRow("no image data") << 0 << 24;
    QTest::newRow("unknown type") << 32 << 8;
}

void TestGraflibTga::refusesUndecodableTypes()
{
    QFETCH(int, type);
    QFETCH(int, bits);
    // An 18-byte header of zeros is filled in at four places: the type at 2, the low bytes of
    // width and height at 12 and 14, and the bits per pixel at 16. The high bytes stay 0, so the
    // picture is 2 by 2.
    QByteArray file(18, '\0');
    file[2] = char(type);
    file[12] = 2;
    file[14] = 2;
    file[16] = char(bits);
    // 16 bytes are enough for four raw pixels of up to 32 bits, so a raw image cannot be refused
    // merely because its data is too short.
    file += QByteArray(2 * 2 * 4, '\x55');
    const QString path = mDir.filePath("refused.tga");
    QVERIFY(writeFile(path, file));
    CGraflibTga tga;
    QVERIFY(!tga.Read(path.toLocal8Bit().constData()));
    QVERIFY(tga.mData == nullptr);
}

void TestGraflibTga::decodesRunLengthPackets()
{
    // 0x85 + one pixel gives six equal pixels; 0x02 + three pixels copies three.
    const unsigned char in[] = {0x85, 9, 0x02, 1, 2, 3};
    unsigned char out[9] = {};
    // The top bit marks a run and the low seven bits hold the count less one: 0x85 is 5 + 1 = 6
    // pixels, 0x02 is 2 + 1 = 3. Together they fill the nine places exactly, and the input is used
    // up at the same moment.
    QVERIFY(CGraflibTga::DecodeRle(in, sizeof in, out, 9, 1));
    const unsigned char expected[] = {9, 9, 9, 9, 9, 9, 1, 2, 3};
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 9),
        QByteArray(reinterpret_cast<const char *>(expected), 9));
    // A packet passing the image end, or input ending early, fails without writing beyond.
    unsigned char small[4] = {};
    // The first packet alone needs six places and only four exist.
    QVERIFY(!CGraflibTga::DecodeRle(in, sizeof in, small, 4, 1));
    // Three input bytes end right after the header 0x02, so the pixels it announces are missing.
    QVERIFY(!CGraflibTga::DecodeRle(in, 3, out, 9, 1));
}

void TestGraflibTga::compressorPackets_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QByteArray>("packets");
    // 300 is split into 127 + 127 + 46: 0xfe is 0x80 + 126 and 0xad is 0x80 + 45. The packets stop
    // at 127 pixels, although seven bits could count 128.
    QTest::newRow("300 equal") << QByteArray(300, 'v') << QByteArray::fromHex("fe76fe76ad76");
    // Two equal pixels are already enough to end a literal packet: 01 with A and B, 81 with C for
    // the pair, 00 with D.
    QTest::newRow("A B C C D") << QByteArray("ABCCD") << QByteArray::fromHex("01414281430044");
    QByteArray distinct;
    for (int i = 0; i < 130; ++i)
        distinct += char(i);
    // The same limit of 127 holds for literals: 0x7e announces 127 pixels, and 0x02 the remaining
    // three.
    QTest::newRow("130 distinct") << distinct
                                  << (QByteArray(1, '\x7e') + distinct.left(127)
                                         + QByteArray(1, '\x02') + distinct.mid(127));
    QTest::newRow("one pixel") << QByteArray("Z") << QByteArray::fromHex("005a");
}

void TestGraflibTga::compressorPackets()
{
    QFETCH(QByteArray, row);
    QFETCH(QByteArray, packets);
    CTgaKompressor<unsigned char> k;
    // A header in front of each single pixel would be the worst case, two bytes per pixel, as the
    // row "Z" shows.
    std::vector<unsigned char> out(size_t(2 * row.size()));
    const int n = k.Compress(
        reinterpret_cast<const unsigned char *>(row.constData()), out.data(), row.size(), 1, 0);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out.data()), n).toHex(), packets.toHex());
}

void TestGraflibTga::compressorKeepsRowsApart()
{
    // Rows "ab" and "bc": the b's meet across the row end but form no run.
    const unsigned char rows[] = {'a', 'b', 'b', 'c'};
    CTgaKompressor<unsigned char> k;
    unsigned char out[16];
    // The same four bytes are passed as two rows of two, so the result is one literal packet for
    // each row. Taken as a single row of four, the middle pair would become a run.
    const int n = k.Compress(rows, out, 2, 2, 0);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), n).toHex(),
        QByteArray::fromHex("016162016263").toHex());
    // 24-bit pixels that differ only in their third byte form no run.
    const CPixel24 px[] = {CPixel24(1, 2, 3), CPixel24(1, 2, 4)};
    CTgaKompressor<CPixel24> k24;
    // Here the count in the header is in pixels, not bytes: 01 announces two pixels, and six bytes
    // follow.
    const int n24 = k24.Compress(px, out, 2, 1, 0);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), n24).toHex(),
        QByteArray::fromHex("01010203010204").toHex());
}

QTEST_GUILESS_MAIN(TestGraflibTga)
#include "tst_graflibtga.moc"
