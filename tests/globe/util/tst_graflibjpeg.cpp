/*
 * Checks the JPEG reader and writer mainly against the command line programs cjpeg and djpeg.
 * makeJpeg() turns a generated pixel pattern into a file with cjpeg; the reading tests decode it
 * and compare the bytes with what djpeg makes of the same file. The writing tests go the other way
 * and hand finished files to djpeg, or look at stream markers and file sizes directly. The files
 * share one temporary directory, but each test creates what it reads, so the tests do not depend
 * on their order.
 */
#include "tst_graflibtools.h"
#include "util/CGraflibJpeg.h"
#include "util/CGraphicsJpeg.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>

using namespace graflibtest;

class TestGraflibJpeg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void decodesLikeDjpeg_data();
    void decodesLikeDjpeg();
    void acceptsJfifAndExifRefusesOthers_data();
    void acceptsJfifAndExifRefusesOthers();
    void readsAtOffsetInPackage();
    void truncatedFileFailsWithoutEndingProgram();
    void writtenFileDecodesInDjpeg();
    void encoderErrorReportsFailure();
    void appendsSecondStream();
    void writesIntoOpenFileAtPosition();
    void readsLineByLine();

private:
    QString makeJpeg(const QString &name, bool grey, const QStringList &cjpegArgs = {});
    QTemporaryDir mDir;
    // Neither side is a multiple of 8, the JPEG block size, so the last block column and row are
    // only partly picture (37 = 4 * 8 + 5, 23 = 2 * 8 + 7). A row of 37 * 3 = 111 bytes is no
    // multiple of 4 either, so row padding in a decoded buffer would show.
    const int mW = 37, mH = 23;
};

// Feeds the pattern to cjpeg and stores its output under the given name. Returns the full path, or
// an empty string when either cjpeg or the writing fails, so one isEmpty() check covers both.
QString TestGraflibJpeg::makeJpeg(const QString &name, bool grey, const QStringList &cjpegArgs)
{
    const QByteArray rgb = patternRgb(mW, mH, 9);
    QByteArray input;
    if (grey) {
        QByteArray g;
        for (int i = 0; i < mW * mH; ++i)
            g += rgb[3 * i];
        input = pgm(mW, mH, g);
    } else {
        input = ppm(mW, mH, rgb);
    }
    const SToolResult r = runTool("cjpeg", cjpegArgs, input);
    const QString file = mDir.filePath(name);
    return r.exitCode == 0 && writeFile(file, r.out) ? file : QString();
}

void TestGraflibJpeg::initTestCase()
{
    QVERIFY(mDir.isValid());
    // A skip in initTestCase() makes Qt Test skip every test function of the class, so a machine
    // without the tools does not report failures.
    if (toolPath("cjpeg").isEmpty() || toolPath("djpeg").isEmpty())
        QSKIP("libjpeg tools are not installed");
}

void TestGraflibJpeg::decodesLikeDjpeg_data()
{
    QTest::addColumn<bool>("grey");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("colour") << false << QStringList {};
    QTest::newRow("colour progressive") << false << QStringList {"-progressive"};
    QTest::newRow("grey") << true << QStringList {};
}

void TestGraflibJpeg::decodesLikeDjpeg()
{
    QFETCH(bool, grey);
    QFETCH(QStringList, args);
    const QString file = makeJpeg("in.jpg", grey, args);
    QVERIFY(!file.isEmpty());
    const SToolResult ref = runTool("djpeg", {"-pnm", file});
    QCOMPARE(ref.exitCode, 0);
    QByteArray expected = netpbmBody(ref.out);
    if (grey) { // returned as 24 bits with equal channels
        // djpeg writes one byte per pixel for a grey file, the reader three. Repeating each value
        // brings the 851 reference bytes (37 * 23) to the 2553 that ByteCount() must cover.
        QByteArray rgb;
        for (char c : expected)
            rgb += QByteArray(3, c);
        expected = rgb;
    }
    CGraflibJpeg jpeg;
    QVERIFY(jpeg.Read(file.toLocal8Bit().constData()));
    QCOMPARE(jpeg.mWidth, mW);
    QCOMPARE(jpeg.mHeight, mH);
    QCOMPARE(jpeg.mBits, 24);
    QCOMPARE(bytesOf(jpeg.mData, jpeg.ByteCount()).toHex(), expected.toHex());
    // The pixels belong to the caller after Read() and are released with delete[].
    delete[] jpeg.mData;
}

void TestGraflibJpeg::acceptsJfifAndExifRefusesOthers_data()
{
    QTest::addColumn<QByteArray>("app");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("JFIF") << QByteArray() << true;
    // An Exif APP1 segment in place of the JFIF APP0 one, as cameras write it.
    QByteArray exif = QByteArray::fromHex("ffe1") + QByteArray::fromHex("0010")
        + QByteArray("Exif\0\0", 6) + QByteArray::fromHex("49492a0008000000");
    // The segment length 0x0010 is 16: two bytes for the length itself, six for the identifier,
    // eight for the rest. The explicit size 6 keeps the two zero bytes, at which a plain C string
    // would end.
    QTest::newRow("Exif") << exif << true;
    QTest::newRow("no marker after SOI") << QByteArray("garbage") << false;
}

void TestGraflibJpeg::acceptsJfifAndExifRefusesOthers()
{
    QFETCH(QByteArray, app);
    QFETCH(bool, accepted);
    const QString jfif = makeJpeg("base.jpg", false);
    QByteArray bytes = readFile(jfif);
    if (!app.isEmpty()) {
        // Bytes 0 and 1 are the SOI marker, 2 and 3 the APP0 marker, 4 and 5 its length, high byte
        // first. The length counts itself but not the marker, so the next segment starts at 4 +
        // length, byte 20 for a length of 16. The uchar casts keep values from 0x80 up from
        // turning negative.
        const int app0Length = (uchar(bytes[4]) << 8) | uchar(bytes[5]);
        bytes = bytes.left(2) + app + bytes.mid(4 + app0Length);
    }
    const QString file = mDir.filePath("variant.jpg");
    QVERIFY(writeFile(file, bytes));
    CGraflibJpeg jpeg;
    QCOMPARE(jpeg.Read(file.toLocal8Bit().constData()), accepted);
    if (accepted) {
        const SToolResult ref = runTool("djpeg", {"-pnm", file});
        QCOMPARE(bytesOf(jpeg.mData, jpeg.ByteCount()).toHex(), netpbmBody(ref.out).toHex());
    }
    delete[] jpeg.mData;
}

void TestGraflibJpeg::readsAtOffsetInPackage()
{
    const QString single = makeJpeg("tile.jpg", false);
    const QByteArray jpg = readFile(single);
    const QString package = mDir.filePath("package.bin");
    QVERIFY(writeFile(package, QByteArray(5000, '\x11') + jpg + QByteArray(100, '\x22')));
    SFileRange range;
    range.mFilePosition = 5000;
    range.mFileSize = jpg.size();
    CGraflibJpeg jpeg;
    QVERIFY(jpeg.Read(package.toLocal8Bit().constData(), &range));
    QCOMPARE(
        bytesOf(jpeg.mData, jpeg.ByteCount()), netpbmBody(runTool("djpeg", {"-pnm", single}).out));
    delete[] jpeg.mData;
    // One byte too early the reader meets 0x11 instead of the SOI marker. It must refuse, not
    // search ahead for a picture.
    range.mFilePosition = 4999;
    CGraflibJpeg wrong;
    QVERIFY(!wrong.Read(package.toLocal8Bit().constData(), &range));
}

void TestGraflibJpeg::truncatedFileFailsWithoutEndingProgram()
{
    const QString full = makeJpeg("full.jpg", false, {"-progressive"});
    const QByteArray bytes = readFile(full);
    // A length of 2 leaves the SOI marker alone, 3 stops inside the next marker, the others reach
    // further. In a progressive file the first half can already hold a coarse version of the whole
    // picture, which still has to count as incomplete.
    for (int keep : {2, 3, 20, 200, int(bytes.size() / 2)}) {
        const QString file = mDir.filePath("cut.jpg");
        QVERIFY(writeFile(file, bytes.left(keep)));
        CGraflibJpeg jpeg;
        // libjpeg would pad a stream that ends early with grey and call it a picture; a cut
        // download must fail instead, without ending the program.
        QVERIFY2(!jpeg.Read(file.toLocal8Bit().constData()), qPrintable(QString::number(keep)));
        // A failed read leaves no buffer behind, so the caller has nothing to free.
        QVERIFY(!jpeg.mData);
    }
    // Header cut inside the frame marker: a fatal libjpeg error, reported as failure.
    const QString file = mDir.filePath("cut.jpg");
    QVERIFY(writeFile(file, bytes.left(30)));
    CGraflibJpeg jpeg;
    QVERIFY(!jpeg.Read(file.toLocal8Bit().constData()));
}

void TestGraflibJpeg::writtenFileDecodesInDjpeg()
{
    const QByteArray rgb = patternRgb(mW, mH, 4);
    QByteArray buffer = rgb;
    CGraflibJpeg jpeg;
    jpeg.mWidth = mW;
    jpeg.mHeight = mH;
    jpeg.mBits = 24;
    jpeg.mQuality = 95;
    jpeg.mData = reinterpret_cast<unsigned char *>(buffer.data());
    const QString file = mDir.filePath("ours.jpg");
    QVERIFY(jpeg.Write(file.toLocal8Bit().constData()));
    // The pixels belong to buffer; the object only borrowed them for the call.
    jpeg.mData = nullptr;
    const SToolResult ref = runTool("djpeg", {"-pnm", file});
    QCOMPARE(ref.exitCode, 0);
    QVERIFY(ref.out.startsWith(
        QByteArray("P6\n") + QByteArray::number(mW) + " " + QByteArray::number(mH)));
    // The flat left third survives compression closely.
    const QByteArray decoded = netpbmBody(ref.out);
    // Index 3 * 37 * 2 + 3 = 225 is the first channel of pixel 1 in row 2, which is 200 in the
    // pattern. JPEG is lossy, so a difference of up to 7 passes.
    QVERIFY(qAbs(int(uchar(decoded[3 * mW * 2 + 3])) - 200) < 8);

    // An 8-bit buffer is not handed to the three-byte encoder.
    jpeg.mBits = 8;
    jpeg.mData = reinterpret_cast<unsigned char *>(buffer.data());
    QVERIFY(!jpeg.Write(mDir.filePath("grey.jpg").toLocal8Bit().constData()));
    jpeg.mData = nullptr;

    // Nor line by line: halving a grey JPEG into a JPEG fails instead of the encoder reading
    // three bytes per pixel from grey rows.
    const QString grey = makeJpeg("greyhalf.jpg", true);
    CGraflibJpeg reader, target;
    const QString half = mDir.filePath("greyhalf_out.jpg");
    QVERIFY(!reader.ScaleHalfTo(
        target, grey.toLocal8Bit().constData(), half.toLocal8Bit().constData()));
    QVERIFY(!QFile::exists(half));
}

void TestGraflibJpeg::encoderErrorReportsFailure()
{
    // Closing before all rows are written is a fatal libjpeg error while compressing; the
    // process goes on and no half file stays behind.
    CGraflibJpeg jpeg;
    jpeg.mWidth = 8;
    jpeg.mHeight = 4;
    jpeg.mBits = 24;
    const QString file = mDir.filePath("short.jpg");
    QVERIFY(jpeg.OpenWriteLine(file.toLocal8Bit().constData()));
    unsigned char row[24] = {};
    QVERIFY(jpeg.WriteLine(row));
    CGraphicsJpeg direct;
    QVERIFY(direct.OpenJpegWrite(file.toLocal8Bit().constData(), 8, 4, 80));
    QVERIFY(direct.WriteJpegLine(row));
    QVERIFY(!direct.CloseJpegWrite());
    QVERIFY(!QFile::exists(file));
    QVERIFY(
        !direct.WriteStoredImage(mDir.filePath("no/such/dir/x.jpg").toLocal8Bit().constData(), 80));
}

void TestGraflibJpeg::appendsSecondStream()
{
    const QString file = mDir.filePath("two.jpg");
    CGraflibJpeg jpeg;
    jpeg.mWidth = 16;
    jpeg.mHeight = 8;
    jpeg.mBits = 24;
    const QByteArray rgb = patternRgb(16, 8, 2);
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1)
            jpeg.SetAppend(true);
        QVERIFY(jpeg.OpenWriteLine(file.toLocal8Bit().constData()));
        for (int y = 0; y < 8; ++y)
            QVERIFY(
                jpeg.WriteLine(reinterpret_cast<const unsigned char *>(rgb.constData()) + 48 * y));
        jpeg.CloseWriteLine();
    }
    const QByteArray bytes = readFile(file);
    // The end marker of one stream followed directly by the start marker of the next is the seam,
    // and + 2 steps over the end marker. Without a match indexOf() gives -1 and second becomes 1,
    // which the next check catches.
    const int second = bytes.indexOf(QByteArray::fromHex("ffd9ffd8")) + 2;
    QVERIFY(second > 2);
    QVERIFY(bytes.endsWith(QByteArray::fromHex("ffd9")));
    // Both halves are complete images for djpeg.
    const QString a = mDir.filePath("a.jpg"), b = mDir.filePath("b.jpg");
    QVERIFY(writeFile(a, bytes.left(second)));
    QVERIFY(writeFile(b, bytes.mid(second)));
    QCOMPARE(runTool("djpeg", {a}).exitCode, 0);
    QCOMPARE(runTool("djpeg", {b}).exitCode, 0);
    SFileRange range;
    range.mFilePosition = second;
    CGraflibJpeg reader;
    QVERIFY(reader.Read(file.toLocal8Bit().constData(), &range));
    QCOMPARE(reader.mWidth, 16);
    delete[] reader.mData;
}

void TestGraflibJpeg::writesIntoOpenFileAtPosition()
{
    const QString file = mDir.filePath("at100.bin");
    FILE *f = fopen(file.toLocal8Bit().constData(), "wb+");
    QVERIFY(f);
    const QByteArray lead(100, 'L');
    fwrite(lead.constData(), 1, 100, f);
    const QByteArray rgb = patternRgb(10, 10, 1);
    CGraphicsJpeg jpeg;
    // Encoding starts at the current position of f, 100 after the lead, and the result is the
    // number of bytes written. The file is neither rewound nor closed by the call, so ftell() must
    // give 100 + n and the test closes f itself.
    const long n = jpeg.WriteJpegToFile(
        f, 10, 10, reinterpret_cast<const unsigned char *>(rgb.constData()), 80);
    QVERIFY(n > 0);
    QCOMPARE(ftell(f), 100 + n);
    fclose(f);
    const QByteArray bytes = readFile(file);
    QCOMPARE(bytes.size(), int(100 + n));
    QVERIFY(bytes.mid(100).startsWith(QByteArray::fromHex("ffd8")));
}

void TestGraflibJpeg::readsLineByLine()
{
    const QString file = makeJpeg("lines.jpg", false);
    const QByteArray expected = netpbmBody(runTool("djpeg", {"-pnm", file}).out);
    CGraflibJpeg jpeg;
    QVERIFY(jpeg.OpenReadLine(file.toLocal8Bit().constData()));
    QCOMPARE(jpeg.mBits, 24);
    QByteArray lines;
    // One buffer of 111 bytes serves all rows; its content is appended to lines before the next
    // call overwrites it.
    QByteArray line(mW * 3, '\0');
    for (int y = 0; y < mH; ++y) {
        QVERIFY(jpeg.ReadLine(reinterpret_cast<unsigned char *>(line.data())));
        lines += line;
    }
    // Past the last line there is nothing more to report as read.
    QVERIFY(!jpeg.ReadLine(reinterpret_cast<unsigned char *>(line.data())));
    jpeg.CloseReadLine();
    QCOMPARE(lines, expected);
    CGraflibJpeg info;
    QVERIFY(info.ReadInfo(file.toLocal8Bit().constData()));
    QCOMPARE(info.mWidth, mW);
    QCOMPARE(info.mBits, 24);
}

QTEST_GUILESS_MAIN(TestGraflibJpeg)
#include "tst_graflibjpeg.moc"
