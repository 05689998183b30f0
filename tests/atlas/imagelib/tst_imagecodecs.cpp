// PNG, JPEG, TGA and WebP files of the image library against ImageMagick, pngcheck, djpeg and
// dwebp, and damaged files that must fail cleanly.
#include "../../PictureBombs.h"
#include "ImageTestTools.h"

#include "imagelib/CGraflibJpeg.h"
#include "imagelib/CGraflibPng.h"
#include "imagelib/CGraflibTga.h"
#include "imagelib/CGraflibWebp.h"
#include "imagelib/CTgaKompressor.h"
#include "imagelib/PictureLimit.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>
#include <zlib.h>

using namespace ImageTestTools;

// Checks the image library's codecs from both sides: files it writes are decoded by outside tools,
// and files made by those tools are read by the library and compared with the tools' own decode or
// the source pixels. Further tests feed it damaged or oversized files and full disks, and expect a
// plain failure with no pixels left behind. A slot ending in _data fills the table of rows for the
// slot of the same name, which QtTest then runs once per row. The tests share one temporary folder
// and otherwise set up their own files, so they do not depend on each other's order.
class TestImageCodecs : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before the tests and runs none of them if it fails, so later code can take
    // the folder for granted.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void pngWritePassesPngcheckAndMatches_data();
    void pngWritePassesPngcheckAndMatches();
    void pngReadsImageMagickFile();
    void jpegAtOffsetMatchesDjpeg();
    void jpegWriteDecodesAndRejects32Bit();
    void jpegRowWriterAppendsStream();
    void jpegStreamWriterAndUncreatableFile();
    void tgaReadsImageMagickFiles_data();
    void tgaReadsImageMagickFiles();
    void tgaRleOutputReadsInImageMagick_data();
    void tgaRleOutputReadsInImageMagick();
    void tgaRejectsUnsupportedCombinations();
    void compressorPackets_data();
    void compressorPackets();
    void webpInnerStreamDecodesWithDwebp_data();
    void webpInnerStreamDecodesWithDwebp();
    void webpSingleColourRoundTrips_data();
    void webpSingleColourRoundTrips();
    void webpAtOffsetAndAppend();
    void writesToAFullDiskFail_data();
    void writesToAFullDiskFail();
    void damagedFilesFail_data();
    void damagedFilesFail();
    void picturesAtTheirDataFloorStillRead_data();
    void picturesAtTheirDataFloorStillRead();
    void qtReadsRefusePictureBombs_data();
    void qtReadsRefusePictureBombs();

private:
    // Places a file name inside the temporary folder, which is deleted together with the test
    // object.
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestImageCodecs::pngWritePassesPngcheckAndMatches_data()
{
    QTest::addColumn<int>("bits");
    // The name ImageMagick gives the raw pixel stream that has the same layout as the library's
    // memory. Both grey depths use one name, and the depth is passed separately.
    QTest::addColumn<QString>("rawFormat");
    QTest::newRow("rgb") << 24 << "rgb";
    QTest::newRow("rgba") << 32 << "rgba";
    QTest::newRow("grey8") << 8 << "gray";
    QTest::newRow("grey16") << 16 << "gray";
}

void TestImageCodecs::pngWritePassesPngcheckAndMatches()
{
    QFETCH(int, bits);
    QFETCH(QString, rawFormat);
    const int w = 37, h = 23;
    // The depth is also the seed, so the rows get different pixels. At 24 bits a row of 37 pixels
    // takes 111 bytes, no multiple of four, so padding slipped between rows would show in the
    // comparison.
    std::vector<unsigned char> pixels = pattern(w, h, bits / 8, bits);
    const QString file = path(QString("out%1.png").arg(bits));
    QVERIFY(PngWriteFile(file.toLocal8Bit().constData(), pixels.data(), w, h, bits));

    // pngcheck judges the file's structure and checksums, which a tolerant decoder might let pass.
    // The pixels are compared afterwards.
    const SToolResult check = run("pngcheck", {file});
    QVERIFY2(check.exitCode == 0, check.out.constData());

    // 16-bit samples are held little-endian in memory: ask ImageMagick for the same order.
    const SToolResult raw = run(
        "convert", {file, "-depth", bits == 16 ? "16" : "8", "-endian", "LSB", rawFormat + ":-"});
    QCOMPARE(raw.exitCode, 0);
    QCOMPARE(
        raw.out, QByteArray(reinterpret_cast<const char *>(pixels.data()), int(pixels.size())));

    CGraflibPng back;
    // Read leaves a new[] block in data, and the caller frees it, as at the end of this test.
    QVERIFY(back.Read(file.toLocal8Bit().constData()));
    QCOMPARE(back.bits, bits);
    if (bits != 16) // read back without transformation: 16-bit samples come big-endian
        QVERIFY(memcmp(back.data, pixels.data(), pixels.size()) == 0);
    delete[] back.data;
}

void TestImageCodecs::pngReadsImageMagickFile()
{
    // ImageMagick writes RGB; our reader delivers the same bytes top row first.
    const QString file = path("im.png");
    const std::vector<unsigned char> pixels = pattern(19, 11, 3, 5);
    // The PNG24 prefix makes ImageMagick store true colour. Left to choose, it may pick another
    // PNG type, and the check for 24 bits below would depend on the pixels.
    QCOMPARE(run("convert", {"-size", "19x11", "-depth", "8", "rgb:-", "PNG24:" + file},
                 QByteArray(reinterpret_cast<const char *>(pixels.data()), int(pixels.size())))
                 .exitCode,
        0);
    CGraflibPng png;
    QVERIFY(png.Read(file.toLocal8Bit().constData()));
    QCOMPARE(png.width, 19);
    QCOMPARE(png.height, 11);
    QCOMPARE(png.bits, 24);
    QVERIFY(memcmp(png.data, pixels.data(), pixels.size()) == 0);
    delete[] png.data;
}

void TestImageCodecs::jpegAtOffsetMatchesDjpeg()
{
    // A JPEG stream embedded at offset 1000 between other bytes decodes as djpeg decodes it.
    const QString jpg = path("embed.jpg");
    const std::vector<unsigned char> pixels = gradient(64, 48, 3);
    QCOMPARE(run("convert", {"-size", "64x48", "-depth", "8", "rgb:-", "-quality", "85", jpg},
                 QByteArray(reinterpret_cast<const char *>(pixels.data()), int(pixels.size())))
                 .exitCode,
        0);
    const QByteArray stream = readFile(jpg);
    // The filler makes a wrong range visible: a reader that ignored the offset would meet 0x5a
    // where a JPEG must start with ff d8.
    QByteArray container(1000, '\x5a');
    container += stream;
    container += QByteArray(500, '\xff');
    const QString dat = path("embed.dat");
    QVERIFY(writeFile(dat, container));

    CGraflibJpeg jpeg;
    CFileRange range;
    range.offset = 1000;
    range.length = stream.size();
    QVERIFY(jpeg.Read(dat.toLocal8Bit().constData(), &range));
    QCOMPARE(jpeg.width, 64);
    QCOMPARE(jpeg.height, 48);
    QCOMPARE(jpeg.bits, 24);

    const SToolResult djpeg = run("djpeg", {"-pnm", jpg});
    QCOMPARE(djpeg.exitCode, 0);
    // JPEG is lossy, so the decode is compared with djpeg's decode of the same stream and not with
    // the source pixels. The match has to be exact, byte for byte.
    const QByteArray reference = pnmPixels(djpeg.out);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(jpeg.data), 64 * 48 * 3), reference);
    delete[] jpeg.data;

    // The header alone, through the same range.
    CGraflibJpeg info;
    // ReadInfo takes offset and length as plain numbers, fills in the size and leaves data null,
    // so there is nothing to free.
    QVERIFY(info.ReadInfo(dat.toLocal8Bit().constData(), 1000, stream.size()));
    QCOMPARE(info.width, 64);
    QVERIFY(!info.data);
}

void TestImageCodecs::jpegWriteDecodesAndRejects32Bit()
{
    std::vector<unsigned char> pixels = gradient(32, 16, 3);
    CGraflibJpeg jpeg;
    // The object borrows the vector's memory for writing. The vector stays the owner, which is why
    // data is set back to null at the end and never deleted.
    jpeg.data = pixels.data();
    jpeg.width = 32;
    jpeg.height = 16;
    jpeg.bits = 24;
    const QString file = path("ours.jpg");
    QVERIFY(jpeg.Write(file.toLocal8Bit().constData()) != 0);
    const SToolResult djpeg = run("djpeg", {"-pnm", file});
    QCOMPARE(djpeg.exitCode, 0);
    int w = 0, h = 0;
    // Only the size is compared, as lossy coding changes the pixel values.
    pnmPixels(djpeg.out, &w, &h);
    QCOMPARE(w, 32);
    QCOMPARE(h, 16);

    std::vector<unsigned char> rgba = gradient(32, 16, 4);
    jpeg.data = rgba.data();
    jpeg.bits = 32;
    // The error state is shared by the whole library and not held per object. It is cleared first
    // so that the code and function name checked below must come from this Write.
    CGraflib::ClearError();
    QCOMPARE(jpeg.Write(path("fail.jpg").toLocal8Bit().constData()), 0);
    QCOMPARE(CGraflib::ErrorCode(), 5);
    QCOMPARE(QString::fromStdString(CGraflib::ErrorFunction()), QString("Write"));

    // A full disk: the stream fits libjpeg's buffer, so only the final flush fails.
    jpeg.data = pixels.data();
    jpeg.bits = 24;
    CGraflib::ClearError();
    QCOMPARE(jpeg.Write("/dev/full"), 0);
    QCOMPARE(CGraflib::ErrorCode(), 5);
    jpeg.data = nullptr;
}

void TestImageCodecs::jpegRowWriterAppendsStream()
{
    const QString file = path("append.dat");
    QVERIFY(writeFile(file, QByteArray(300, 'x')));
    std::vector<unsigned char> pixels = gradient(16, 8, 1);
    CGraflibJpeg jpeg;
    jpeg.width = 16;
    jpeg.height = 8;
    jpeg.bits = 8;
    // Append mode has to be set before the file is opened, or the 300 bytes already there would
    // not be kept.
    jpeg.SetAppendMode(1);
    QVERIFY(jpeg.OpenWriteLine(file.toLocal8Bit().constData()));
    for (int y = 0; y < 8; ++y)
        jpeg.WriteLine(pixels.data() + y * 16);
    // Closing ends the JPEG stream, so the file is read back only after this call.
    jpeg.CloseWriteLine();
    const QByteArray all = readFile(file);
    QVERIFY(all.startsWith(QByteArray(300, 'x')));
    // djpeg expects the stream at the start of its file, so the 300 leading bytes are cut off
    // first.
    QVERIFY(writeFile(path("appended.jpg"), all.mid(300)));
    QCOMPARE(run("djpeg", {"-pnm", path("appended.jpg")}).exitCode, 0);
}

void TestImageCodecs::jpegStreamWriterAndUncreatableFile()
{
    // WriteJpegToStream counts its bytes; WriteRgbFile then fails softly for a path it cannot
    // create, and writes the same image for one it can.
    std::vector<unsigned char> rgb = gradient(24, 24, 3);
    const QByteArray dat = path("stream.dat").toLocal8Bit();
    FILE *file = fopen(dat.constData(), "wb");
    QVERIFY(file);
    fputs("prefix", file);
    CGraphicsJpeg coder;
    const int32_t written = coder.WriteJpegToStream(file, 24, 24, rgb.data(), 80);
    // The file must be closed before its size is taken, because stdio may still hold bytes in its
    // buffer. The size is then the 6 bytes of the prefix plus the count returned by the writer.
    fclose(file);
    QCOMPARE(qint64(written) + 6, QFileInfo(QString(dat)).size());
    // WriteRgbFile is given no pixels or size. It works on what the WriteJpegToStream call above
    // left in the coder, so the two calls cannot change places.
    QVERIFY(!coder.WriteRgbFile(path("no/such/folder/x.jpg").toLocal8Bit().constData(), 80));
    QVERIFY(coder.WriteRgbFile(path("rgb.jpg").toLocal8Bit().constData(), 80));
    QCOMPARE(run("djpeg", {"-pnm", path("rgb.jpg")}).exitCode, 0);
}

void TestImageCodecs::tgaReadsImageMagickFiles_data()
{
    QTest::addColumn<bool>("rle");
    QTest::addColumn<bool>("topLeft");
    QTest::addColumn<bool>("alpha");
    // Three switches with two values each give eight rows, with names such as rle-top-32.
    for (bool rle : {false, true}) {
        for (bool top : {false, true}) {
            for (bool alpha : {false, true}) {
                QTest::addRow(
                    "%s-%s-%d", rle ? "rle" : "raw", top ? "top" : "bottom", alpha ? 32 : 24)
                    << rle << top << alpha;
            }
        }
    }
}

void TestImageCodecs::tgaReadsImageMagickFiles()
{
    QFETCH(bool, rle);
    QFETCH(bool, topLeft);
    QFETCH(bool, alpha);
    const int w = 41, h = 27, bpp = alpha ? 4 : 3;
    std::vector<unsigned char> pixels = pattern(w, h, bpp, 9);
    // Runs, so that run-length packets of both kinds occur.
    for (int x = 0; x < 20; ++x)
        memcpy(&pixels[size_t(x) * bpp], &pixels[0], size_t(bpp));
    const QString file = path(QString("im_%1_%2_%3.tga").arg(rle).arg(topLeft).arg(bpp));
    QStringList args
        = {"-size", QString("%1x%2").arg(w).arg(h), "-depth", "8", alpha ? "rgba:-" : "rgb:-"};
    if (rle)
        args << "-compress"
             << "RLE";
    if (topLeft)
        args << "-orient"
             << "TopLeft";
    args << file;
    QCOMPARE(run("convert", args,
                 QByteArray(reinterpret_cast<const char *>(pixels.data()), int(pixels.size())))
                 .exitCode,
        0);
    // Confirms that ImageMagick really made the variant the row is named after: byte 2 is 10 for
    // run-length data and 2 for raw, and bit 0x20 of byte 17 marks rows stored from the top.
    // Otherwise a row could pass without testing its case.
    const QByteArray header = readFile(file).left(18);
    QCOMPARE(int(header[2]), rle ? 10 : 2);
    QCOMPARE(bool(header[17] & 0x20), topLeft);

    // ImageMagick stores the rows as given and only labels the origin; its oriented decode is
    // the image the file describes.
    const SToolResult oriented
        = run("convert", {file, "-auto-orient", "-depth", "8", alpha ? "rgba:-" : "rgb:-"});
    QCOMPARE(oriented.exitCode, 0);
    QCOMPARE(oriented.out.size(), int(pixels.size()));

    CGraflibTga tga;
    QVERIFY(tga.Read(file.toLocal8Bit().constData()));
    // Size and depth are checked before the pixels because the comparison below copies
    // pixels.size() bytes from tga.data. A smaller picture would be read past its end.
    QCOMPARE(tga.width, w);
    QCOMPARE(tga.height, h);
    QCOMPARE(tga.bits, 8 * bpp);
    QCOMPARE(
        QByteArray(reinterpret_cast<const char *>(tga.data), int(pixels.size())), oriented.out);
    delete[] tga.data;
}

void TestImageCodecs::tgaRleOutputReadsInImageMagick_data()
{
    QTest::addColumn<int>("bits");
    QTest::newRow("24") << 24;
    QTest::newRow("32") << 32;
    QTest::newRow("8") << 8;
}

void TestImageCodecs::tgaRleOutputReadsInImageMagick()
{
    QFETCH(int, bits);
    const int w = 300, h = 9, bpp = bits / 8;
    std::vector<unsigned char> pixels = pattern(w, h, bpp, 3);
    // Columns 50 to 249 of row 1 get one value, 200 pixels in all, while the seven-bit count of a
    // packet reaches 128 at most.
    for (int x = 50; x < 250; ++x) // a run longer than one packet
        memcpy(&pixels[size_t(w + x) * bpp], &pixels[size_t(w + 50) * bpp], size_t(bpp));
    // A second copy goes to the writer because SwapRedBlue changes the channel order of the block
    // it is given. The untouched pixels remain the RGB reference for both comparisons.
    std::vector<unsigned char> stored = pixels;
    CGraflibTga tga;
    tga.data = stored.data();
    tga.width = w;
    tga.height = h;
    tga.bits = bits;
    tga.SwapRedBlue(); // the file holds B, G, R
    const QString file = path(QString("ours%1.tga").arg(bits));
    const int written = tga.Write(file.toLocal8Bit().constData());
    // Write returns the number of bytes written, not just a success flag, so it must equal the
    // size of the file.
    QCOMPARE(qint64(written), QFileInfo(file).size());
    tga.data = nullptr;

    const QString format = bits == 32 ? "rgba:-" : bits == 24 ? "rgb:-" : "gray:-";
    const SToolResult raw = run("convert", {file, "-depth", "8", format});
    QCOMPARE(raw.exitCode, 0);
    QCOMPARE(
        raw.out, QByteArray(reinterpret_cast<const char *>(pixels.data()), int(pixels.size())));

    CGraflibTga back;
    // No swap follows here: Read hands the pixels out with red first although the file stores blue
    // first.
    QVERIFY(back.Read(file.toLocal8Bit().constData()));
    QVERIFY(memcmp(back.data, pixels.data(), pixels.size()) == 0);
    delete[] back.data;
}

void TestImageCodecs::tgaRejectsUnsupportedCombinations()
{
    // Type 9 with 16 bits is refused with code 6; writing 12 bits gives 0 with code 3.
    QByteArray file(18, '\0');
    file[2] = 9;
    file[12] = 2;
    file[14] = 2;
    file[16] = 16;
    // These 64 bytes are ample for 2 x 2 pixels, so the refusal must come from the type and depth
    // and not from missing data.
    file += QByteArray(64, '\0');
    QVERIFY(writeFile(path("t9.tga"), file));
    CGraflibTga tga;
    CGraflib::ClearError();
    QVERIFY(!tga.Read(path("t9.tga").toLocal8Bit().constData()));
    QCOMPARE(CGraflib::ErrorCode(), 6);

    unsigned char pixels[8] = {};
    tga.data = pixels;
    tga.width = 2;
    tga.height = 2;
    tga.bits = 12;
    QCOMPARE(tga.Write(path("t12.tga").toLocal8Bit().constData()), 0);
    // The failed read above left code 6 and nothing cleared it, so finding 3 here proves that
    // Write set its own code.
    QCOMPARE(CGraflib::ErrorCode(), 3);
    tga.data = nullptr;
}

void TestImageCodecs::compressorPackets_data()
{
    QTest::addColumn<QByteArray>("row"); // one byte per pixel, widened to 24 bits
    QTest::addColumn<QByteArray>("headers");
    // A header byte holds the pixel count less one, with the top bit set for a run. The encoder
    // stops a packet at 127 pixels, so 200 equal ones become 0xfe for 127 and 0xc8 for 73.
    QTest::newRow("200 equal") << QByteArray(200, 'A') << QByteArray("\xfe\xc8", 2);
    // Two A give the run 0x81, the lone B the raw packet 0x00, and three C the run 0x82.
    QTest::newRow("AABCCC") << QByteArray("AABCCC") << QByteArray("\x81\x00\x82", 3);
    QTest::newRow("ABCD") << QByteArray("ABCD") << QByteArray("\x03", 1);
    QByteArray distinct(300, '\0');
    // One byte cannot hold 300 different values, but it is enough that neighbours differ. The
    // values start 0, 4, 6, 10, and the added i % 2 never cancels the step of three, nor the drop
    // where the remainder wraps.
    for (int i = 0; i < 300; ++i)
        distinct[i] = char((i * 3) % 251 + (i % 2));
    // Without runs the pixels go into raw packets of 127, 127 and 46, which add up to 300.
    QTest::newRow("300 distinct") << distinct << QByteArray("\x7e\x7e\x2d", 3);
}

void TestImageCodecs::compressorPackets()
{
    QFETCH(QByteArray, row);
    QFETCH(QByteArray, headers);
    // Each test byte becomes the first channel of a pixel whose other two are fixed, so two pixels
    // are equal exactly when their bytes are.
    std::vector<unsigned char> pixels;
    for (char c : row)
        pixels.insert(pixels.end(), {(unsigned char)c, 1, 2});
    std::vector<unsigned char> out(pixels.size() * 2);
    CTgaKompressor<CPixel24T<unsigned char>> encoder;
    const int size = encoder.Compress(pixels.data(), out.data(), row.size(), 1, 0);
    // Walk the packets and collect their header bytes.
    QByteArray found;
    // A run packet takes 1 + 3 bytes whatever its count, a raw one 1 + 3 bytes per pixel. AABCCC
    // therefore makes three packets of 4 bytes, 12 in all.
    int pos = 0;
    while (pos < size) {
        const unsigned char h = out[size_t(pos)];
        found += char(h);
        pos += 1 + ((h & 0x80) ? 3 : 3 * ((h & 0x7f) + 1));
    }
    // Landing exactly on size shows that the returned length and the packet headers agree. A wrong
    // count in a header would usually carry the walk past the end.
    QCOMPARE(pos, size);
    QCOMPARE(found.toHex(), headers.toHex());
}

void TestImageCodecs::webpInnerStreamDecodesWithDwebp_data()
{
    QTest::addColumn<int>("bits");
    QTest::newRow("24") << 24;
    QTest::newRow("32") << 32;
    QTest::newRow("8") << 8;
}

void TestImageCodecs::webpInnerStreamDecodesWithDwebp()
{
    QFETCH(int, bits);
    const int w = 96, h = 64;
    std::vector<unsigned char> pixels = gradient(w, h, bits / 8);
    CGraflibWebp webp;
    webp.data = pixels.data();
    webp.width = w;
    webp.height = h;
    webp.bits = bits;
    webp.quality = 90;
    const QString file = path(QString("c%1.wp").arg(bits));
    QVERIFY(webp.Write(file.toLocal8Bit().constData()) != 0);
    webp.data = nullptr;

    const QByteArray container = readFile(file);
    // The length 3 is given explicitly because the flag byte is zero and would otherwise end the
    // string. The fourth byte is the bit depth.
    QCOMPARE(container.left(4), QByteArray("WP\0", 3) + char(bits));
    const qint32 size = qFromLittleEndian<qint32>(container.constData() + 4);
    // The stored size covers the stream alone, without the 8 bytes in front of it. What follows
    // them must be a complete WebP file that dwebp can open by itself.
    QCOMPARE(size, container.size() - 8);
    QVERIFY(writeFile(path("inner.webp"), container.mid(8)));
    const SToolResult dwebp = run("dwebp", {path("inner.webp"), "-ppm", "-o", "-"});
    QCOMPARE(dwebp.exitCode, 0);
    int dw = 0, dh = 0;
    const QByteArray reference = pnmPixels(dwebp.out, &dw, &dh);
    QCOMPARE(dw, w);
    QCOMPARE(dh, h);

    CGraflibWebp back;
    QVERIFY(back.Read(file.toLocal8Bit().constData()));
    QCOMPARE(back.bits, bits);
    // Our colour channels equal dwebp's decode; an 8-bit image comes from the red channel.
    for (int i = 0; i < w * h; ++i) {
        // The PPM has three bytes per pixel whatever the depth, so the two sides step differently:
        // at 32 bits, channel c of pixel i is at 4 * i + c here and at 3 * i + c in the reference.
        // Alpha has no place in a PPM and is not compared.
        if (bits == 8) {
            QCOMPARE(back.data[i], (unsigned char)reference[i * 3]);
        } else {
            for (int c = 0; c < 3; ++c)
                QCOMPARE(back.data[i * (bits / 8) + c], (unsigned char)reference[i * 3 + c]);
        }
    }
    delete[] back.data;
}

void TestImageCodecs::webpSingleColourRoundTrips_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<QByteArray>("pixel");
    // Whether the reader should report the picture as having nothing to show. The rows expect that
    // for alpha 0 and for an 8-bit picture of 0xff, but no longer for alpha 1.
    QTest::addColumn<bool>("empty");
    QTest::newRow("opaque rgb") << 24 << QByteArray("\x10\x20\x30", 3) << false;
    QTest::newRow("transparent") << 32 << QByteArray("\x10\x20\x30\x00", 4) << true;
    QTest::newRow("alpha 1") << 32 << QByteArray("\x10\x20\x30\x01", 4) << false;
    QTest::newRow("neutral mask") << 8 << QByteArray("\xff", 1) << true;
}

void TestImageCodecs::webpSingleColourRoundTrips()
{
    QFETCH(int, bits);
    QFETCH(QByteArray, pixel);
    QFETCH(bool, empty);
    std::vector<unsigned char> pixels;
    for (int i = 0; i < 256 * 256; ++i)
        pixels.insert(pixels.end(), pixel.begin(), pixel.end());
    CGraflibWebp webp;
    webp.data = pixels.data();
    webp.width = webp.height = 256;
    webp.bits = bits;
    const QString file = path(QString("single%1%2.wp").arg(bits).arg(empty));
    QVERIFY(webp.Write(file.toLocal8Bit().constData()));
    webp.data = nullptr;
    const QByteArray container = readFile(file);
    // A picture of one colour is stored as 4 header bytes, width, height and a single pixel: 15
    // bytes at 24 bits, 16 at 32 and 13 at 8.
    QCOMPARE(container.size(), 12 + bits / 8);
    QCOMPARE(int(container[2]), 1);

    CGraflibWebp back;
    QVERIFY(back.Read(file.toLocal8Bit().constData()));
    QCOMPARE(back.empty, empty);
    QCOMPARE(back.width, 256);
    // The colour must survive even where alpha is 0: the transparent row expects 10 20 30 00 back
    // in each pixel, not zeros.
    QVERIFY(memcmp(back.data, pixels.data(), pixels.size()) == 0);
    delete[] back.data;
}

void TestImageCodecs::webpAtOffsetAndAppend()
{
    // Two containers appended into one file read back at their own offsets.
    const QString file = path("two.dat");
    std::vector<unsigned char> a = gradient(64, 32, 3), b(64 * 32 * 3, 0x44);
    CGraflibWebp writer;
    writer.width = 64;
    writer.height = 32;
    writer.bits = 24;
    writer.SetAppendMode(1);
    writer.data = a.data();
    QVERIFY(writer.Write(file.toLocal8Bit().constData()));
    // The file's size after the first write is the offset at which the second container starts.
    const int second = int(QFileInfo(file).size());
    writer.data = b.data();
    QVERIFY(writer.Write(file.toLocal8Bit().constData()));
    writer.data = nullptr;

    CGraflibWebp reader;
    CFileRange range;
    range.offset = second;
    range.length = int(QFileInfo(file).size()) - second;
    QVERIFY(reader.Read(file.toLocal8Bit().constData(), &range));
    QVERIFY(memcmp(reader.data, b.data(), b.size()) == 0);
    delete[] reader.data;
    CGraflibWebp first;
    // Without a range the reader starts at byte 0 and must stop at the first container, although
    // more data follows it.
    QVERIFY(first.Read(file.toLocal8Bit().constData()));
    QCOMPARE(first.width, 64);
    // Indices 0 and 3 are the red values of the first two pixels, 0 and 1 in the gradient before
    // lossy coding. Both being 0x44 would mean that the second picture was read.
    QVERIFY(first.data[0] != 0x44 || first.data[3] != 0x44);
    delete[] first.data;
}

void TestImageCodecs::writesToAFullDiskFail_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("uniform");
    QTest::newRow("tga") << "tga" << false;
    QTest::newRow("webp-stream") << "webp" << false;
    // One colour takes the short container without a WebP stream, so this row reaches a different
    // write path from the one above.
    QTest::newRow("webp-one-colour") << "webp" << true;
}

void TestImageCodecs::writesToAFullDiskFail()
{
    // /dev/full takes the open and refuses every byte, as a full disk does.
    QFETCH(QString, kind);
    QFETCH(bool, uniform);
    std::vector<unsigned char> pixels
        = uniform ? std::vector<unsigned char>(32 * 32 * 4, 0x7f) : gradient(32, 32, 4);
    std::unique_ptr<CGraflib> writer;
    if (kind == "tga")
        writer.reset(new CGraflibTga);
    else
        writer.reset(new CGraflibWebp);
    writer->width = writer->height = 32;
    writer->bits = 32;
    writer->data = pixels.data();
    // A writer that did not check its output would return a positive count here. Zero is the
    // failure value.
    QCOMPARE(writer->Write("/dev/full"), 0);
    // The same object still writes where there is room.
    QVERIFY(writer->Write(path("room." + kind).toLocal8Bit().constData()) > 0);
    writer->data = nullptr;
}

namespace {

using picturebombs::pngChunk;

// IHDR of an 8-bit grey picture.
QByteArray pngHeader(quint32 width, quint32 height)
{
    // The bytes left at zero after the depth stand for grey, deflate, the standard filters and no
    // interlacing.
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = 8;
    return header;
}

// A small real JPEG whose frame header is changed to claim the given size.
QByteArray jpegClaiming(int width, int height)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    // Finds the baseline frame marker. Marker, length and precision take 5 bytes, so height sits
    // at +5 and width at +7, both big-endian. If the marker is not found, the picture is returned
    // unchanged.
    const int frame = bytes.indexOf("\xff\xc0");
    if (frame < 0)
        return bytes;
    qToBigEndian<quint16>(quint16(height), bytes.data() + frame + 5);
    qToBigEndian<quint16>(quint16(width), bytes.data() + frame + 7);
    return bytes;
}

} // namespace

void TestImageCodecs::damagedFilesFail_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");

    // Keeps the low 16 bits, so -5 becomes fb ff, which an unsigned reader takes for 65531.
    auto le16 = [](int v) { return QByteArray(1, char(v & 0xff)) + char((v >> 8) & 0xff); };
    auto le32 = [](qint32 v) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    QByteArray tgaHeader(18, '\0');
    tgaHeader[2] = 2;
    tgaHeader.replace(12, 2, le16(100));
    tgaHeader.replace(14, 2, le16(100));
    tgaHeader[16] = 24;
    // The header promises 100 x 100 x 3 = 30000 bytes, and 100 follow.
    QTest::newRow("tga raw truncated") << "tga" << tgaHeader + QByteArray(100, 'x');
    QByteArray huge = tgaHeader;
    // At three bytes per pixel this claims about 3.2 GB, more than a signed 32-bit size can hold.
    huge.replace(12, 2, le16(32767));
    huge.replace(14, 2, le16(32767));
    QTest::newRow("tga huge size, little data") << "tga" << huge + QByteArray(100, 'x');
    QByteArray negative = tgaHeader;
    negative.replace(12, 2, le16(-5));
    QTest::newRow("tga negative width") << "tga" << negative + QByteArray(100, 'x');
    QByteArray rle = tgaHeader;
    rle[2] = 10;
    // The first packet is a complete run of 128 pixels. The second announces 128 raw pixels and
    // ends after one byte, so the data runs out inside a packet.
    QTest::newRow("tga rle truncated") << "tga" << rle + QByteArray("\xff\x01\x02\x03\x7f\x01", 6);
    QByteArray rleHuge = huge;
    rleHuge[2] = 10;
    // Every 4 bytes form a valid run of 128 pixels, so the 100 bytes yield 3200 pixels of the
    // billion claimed.
    QTest::newRow("tga rle huge size, little data") << "tga" << rleHuge + QByteArray(100, '\xff');
    QTest::newRow("tga shorter than header") << "tga" << QByteArray(10, '\0');
    QByteArray palette(18, '\0');
    palette[1] = 1;
    palette[2] = 1;
    palette.replace(12, 2, le16(4));
    palette.replace(14, 2, le16(4));
    palette[16] = 8;
    QTest::newRow("tga palette cut") << "tga" << palette + QByteArray(200, 'p');

    QTest::newRow("webp size past end")
        << "webp" << QByteArray("WP\0\x18", 4) + le32(5000) + QByteArray(20, 'x');
    QTest::newRow("webp negative size")
        << "webp" << QByteArray("WP\0\x18", 4) + le32(-8) + QByteArray(20, 'x');
    // Here the stored size matches the data, so the container's own checks pass and the WebP
    // decoder has to refuse the stream.
    QTest::newRow("webp garbage stream")
        << "webp" << QByteArray("WP\0\x18", 4) + le32(20) + QByteArray(20, 'x');
    QTest::newRow("webp huge single colour")
        << "webp"
        << QByteArray("WP\x01\x20", 4) + le32(1 << 30) + le32(1 << 30) + QByteArray(4, 'x');
    // At four bytes per pixel this asks for 1,024,000,000 bytes, which still fits a signed 32-bit
    // number. An overflow check alone would let it through.
    QTest::newRow("webp single colour a million wide")
        << "webp" << QByteArray("WP\x01\x20", 4) + le32(1000000) + le32(256) + QByteArray(4, 'x');
    // A 24-bit pixel needs three bytes, and one is present.
    QTest::newRow("webp single colour cut")
        << "webp" << QByteArray("WP\x01\x18", 4) + le32(16) + le32(16) + QByteArray(1, 'x');
    QTest::newRow("webp bad magic")
        << "webp" << QByteArray("XX\0\x18", 4) + le32(4) + QByteArray(4, 'x');
    QTest::newRow("webp empty file") << "webp" << QByteArray();

    QTest::newRow("jpeg garbage") << "jpeg" << QByteArray(400, '\x11');
    QTest::newRow("jpeg 41600 x 2600 in a small file") << "jpeg" << jpegClaiming(41600, 2600);
    // Within the side cap, but far more picture than the data can hold.
    QTest::newRow("jpeg 16000 x 16000 in 160 bytes")
        << "jpeg" << picturebombs::jpegBomb(16000, 16000);
    QTest::newRow("jpeg scan cut after 16 of 64 blocks")
        << "jpeg" << picturebombs::jpegBomb(64, 64);
    QTest::newRow("jpeg arithmetic coded") << "jpeg" << picturebombs::jpegBomb(64, 64, true);
    QTest::newRow("png 16000 x 16000 in a 4 KB stream")
        << "png" << picturebombs::pngBomb(16000, 16000);
    // The signature is correct, so the failure has to come from the chunks behind it.
    QTest::newRow("png garbage") << "png"
                                 << QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(50, 'z');
    const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
    // A single grey row of 20000 bytes is small, so it is the side length that gets this picture
    // refused and not its bulk.
    QTest::newRow("png wider than the limit")
        << "png" << pngSignature + pngChunk("IHDR", pngHeader(20000, 1)) + pngChunk("IEND", {});
    // A text chunk that says it holds 2 GB, in a file of a few dozen bytes.
    QTest::newRow("png 2 GB text chunk") << "png"
                                         << pngSignature + pngChunk("IHDR", pngHeader(1, 1))
            + QByteArray("\x7f\xff\xff\xf0tEXt", 8) + QByteArray("Comment\0abc", 11);
}

void TestImageCodecs::damagedFilesFail()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    const QString file = path(QString("bad.%1").arg(kind));
    QVERIFY(writeFile(file, bytes));
    std::unique_ptr<CGraflib> reader;
    if (kind == "tga")
        reader.reset(new CGraflibTga);
    else if (kind == "webp")
        reader.reset(new CGraflibWebp);
    else if (kind == "jpeg")
        reader.reset(new CGraflibJpeg);
    else
        reader.reset(new CGraflibPng);
    // Refused before anything is allocated for the size the file claims.
    struct rusage before = {}, after = {};
    // On Linux ru_maxrss is the highest resident size so far in KB, so the limit below is 64 MB of
    // growth. Memory that was briefly taken and freed again still counts.
    getrusage(RUSAGE_SELF, &before);
    QVERIFY(!reader->Read(file.toLocal8Bit().constData()));
    getrusage(RUSAGE_SELF, &after);
    // A failed Read must leave no block behind, since the caller has no reason to free one.
    QVERIFY(!reader->data);
    QVERIFY2(after.ru_maxrss - before.ru_maxrss < 64 * 1024,
        qPrintable(QString("peak grew by %1 KB").arg(after.ru_maxrss - before.ru_maxrss)));
}

void TestImageCodecs::picturesAtTheirDataFloorStillRead_data()
{
    picturebombs::addPlainPictureRows();
}

void TestImageCodecs::picturesAtTheirDataFloorStillRead()
{
    QFETCH(QString, format);
    QFETCH(QStringList, options);
    const QString file = path("plain." + format);
    // Plain white compresses extremely well, so these honest files hold very little data for their
    // size. They guard the other side of the bomb checks: a stricter limit on pixels per byte
    // would refuse them.
    QCOMPARE(
        run("convert", QStringList {"-size", "1500x1300", "xc:white"} << options << file).exitCode,
        0);
    std::unique_ptr<CGraflib> reader;
    if (format == "jpg")
        reader.reset(new CGraflibJpeg);
    else
        reader.reset(new CGraflibPng);
    QVERIFY(reader->Read(file.toLocal8Bit().constData()));
    QCOMPARE(reader->width, 1500);
    QCOMPARE(reader->height, 1300);
    delete[] reader->data;

    // The same file through Qt's readers, as the catalogue and the notes read pictures.
    QFile device(file);
    QImage image;
    // The file is handed over unopened, and readImage has to cope with that.
    QVERIFY(PictureLimit::readImage(&device, &image));
    QCOMPARE(image.size(), QSize(1500, 1300));
}

void TestImageCodecs::qtReadsRefusePictureBombs_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // An empty value means that the test passes a null format, leaving it to be found from the
    // data. The row with PNG names it, so a caller's hint must not bypass the limit.
    QTest::addColumn<QByteArray>("format");
    const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
    QTest::newRow("png 16000 x 16000 in a 4 KB stream")
        << picturebombs::pngBomb(16000, 16000) << QByteArray();
    QTest::newRow("jpeg 16000 x 16000 in 160 bytes")
        << picturebombs::jpegBomb(16000, 16000) << QByteArray();
    QTest::newRow("png bomb named") << picturebombs::pngBomb(16000, 16000) << QByteArray("PNG");
    QTest::newRow("png wider than the cap") << pngSignature + pngChunk("IHDR", pngHeader(20000, 1))
            + pngChunk("IEND", {}) << QByteArray();
}

void TestImageCodecs::qtReadsRefusePictureBombs()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, format);
    QBuffer buffer(&bytes);
    QImage image;
    QVERIFY(
        !PictureLimit::readImage(&buffer, &image, format.isEmpty() ? nullptr : format.constData()));
    // The image must stay null as well, so that a caller who overlooks the result gets no partial
    // picture.
    QVERIFY(image.isNull());
}

// Runs the tests under QCoreApplication, so they need no display. QImage works without a GUI
// application.
QTEST_GUILESS_MAIN(TestImageCodecs)
#include "tst_imagecodecs.moc"
