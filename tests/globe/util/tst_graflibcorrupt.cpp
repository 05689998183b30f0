// Damaged image files: every reader must fail cleanly or return a buffer of the size it
// reports, never touch memory outside its buffers (run this under the sanitizer build).
#include "../../PictureBombs.h"
#include "tst_graflibtools.h"
#include "util/CGraflibJpeg.h"
#include "util/CGraflibPng.h"
#include "util/CGraflibTga.h"
#include "util/CGraflibTiff.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <zlib.h>

using namespace graflibtest;

class TestGraflibCorrupt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void damagedFilesFailCleanly_data();
    void damagedFilesFailCleanly();
    void hugeHeadersAreRefused_data();
    void hugeHeadersAreRefused();
    void pictureCapIsASetting();
    void picturesAtTheirDataFloorStillRead_data();
    void picturesAtTheirDataFloorStillRead();
    void pngWithLargeTextChunkStillReads();

private:
    QTemporaryDir mDir;
    QMap<QString, QByteArray> mValid;
};

namespace {

std::unique_ptr<CGraflib> readerFor(const QString &format)
{
    if (format == "png")
        return std::make_unique<CGraflibPng>();
    if (format == "jpg")
        return std::make_unique<CGraflibJpeg>();
    if (format == "tif")
        return std::make_unique<CGraflibTiff>();
    return std::make_unique<CGraflibTga>();
}

// One PNG chunk; a length other than the data's makes a lying chunk.
QByteArray chunk(const char *type, const QByteArray &data, quint32 length = 0xffffffffu)
{
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(length == 0xffffffffu ? quint32(data.size()) : length, out.data());
    const QByteArray body = QByteArray(type, 4) + data;
    out += body;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(
        quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))),
        crc.data());
    return out + crc;
}

// An 8-bit RGB PNG of that size: header, the extra chunks, rows of zeros (at most 1 MB of
// them, so a large size gives a short picture), end.
QByteArray pngFile(quint32 width, quint32 height, const QByteArray &extra)
{
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8;
    header[9] = 2;
    const QByteArray rows(
        int(std::min<quint64>(quint64(height) * (1 + 3 * quint64(width)), 1 << 20)), '\0');
    QByteArray packed(int(compressBound(uLong(rows.size()))), '\0');
    uLongf packedSize = uLongf(packed.size());
    compress(reinterpret_cast<Bytef *>(packed.data()), &packedSize,
        reinterpret_cast<const Bytef *>(rows.constData()), uLong(rows.size()));
    packed.resize(int(packedSize));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + extra
        + chunk("IDAT", packed) + chunk("IEND", QByteArray());
}

} // namespace

void TestGraflibCorrupt::initTestCase()
{
    QVERIFY(mDir.isValid());
    // The valid pictures come from ImageMagick; without it only the tests that need them skip.
    if (toolPath("convert").isEmpty())
        return;
    const QString src = mDir.filePath("src.ppm");
    QVERIFY(writeFile(src, ppm(23, 17, patternRgb(23, 17))));
    const QList<QPair<QString, QStringList>> kinds = {
        {"png", {}},
        {"jpg", {}},
        {"tif", {"-compress", "LZW"}},
        {"tga", {"-compress", "RLE"}},
        {"tga", {"-type", "Palette", "-compress", "RLE"}},
    };
    int n = 0;
    for (const auto &k : kinds) {
        const QString file = mDir.filePath(QString("valid%1.%2").arg(n).arg(k.first));
        QCOMPARE(runTool("convert", QStringList {src} << k.second << file).exitCode, 0);
        mValid.insert(QString("%1 %2").arg(k.first).arg(n++), readFile(file));
    }
}

void TestGraflibCorrupt::damagedFilesFailCleanly_data()
{
    GRAFLIB_REQUIRE_TOOL("convert");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("bytes");
    for (auto it = mValid.cbegin(); it != mValid.cend(); ++it) {
        const QString format = it.key().section(' ', 0, 0);
        const QByteArray &valid = it.value();
        for (int keep : {0, 1, 8, 17, 18, 40, 100, int(valid.size() / 3), int(valid.size() - 1)})
            QTest::newRow(qPrintable(QString("%1 cut at %2").arg(it.key()).arg(keep)))
                << format << valid.left(keep);
        // Flipped bytes in the header region and in the data.
        unsigned s = 1;
        for (int i = 0; i < 24; ++i) {
            QByteArray bad = valid;
            s = s * 1103515245u + 12345u;
            const int pos = i < 12 ? int(s % 40) : int(s % uint(valid.size()));
            bad[pos] = char(bad[pos] ^ (1 << (s >> 16) % 8) ^ 0x80);
            QTest::newRow(qPrintable(QString("%1 flip %2").arg(it.key()).arg(pos)))
                << format << bad;
        }
    }
}

void TestGraflibCorrupt::damagedFilesFailCleanly()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, bytes);
    const QString file = mDir.filePath("damaged." + format);
    QVERIFY(writeFile(file, bytes));
    for (bool viaRange : {false, true}) {
        std::unique_ptr<CGraflib> img = readerFor(format);
        SFileRange range;
        range.mFileSize = bytes.size();
        if (img->Read(file.toLocal8Bit().constData(), viaRange ? &range : nullptr)) {
            QVERIFY(img->mData);
            QVERIFY(img->mWidth > 0 && img->mHeight > 0);
            // Touch the whole buffer: the sanitizer catches a buffer shorter than reported.
            unsigned sum = 0;
            for (size_t i = 0; i < img->ByteCount(); ++i)
                sum += img->mData[i];
            Q_UNUSED(sum);
        }
        img->FreePixels();
    }
}

void TestGraflibCorrupt::hugeHeadersAreRefused_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("bytes");
    // TGA claiming 32767 x 32767 raw true colour with a few bytes of data.
    QByteArray tga(18, '\0');
    tga[2] = 2;
    tga[12] = '\xff';
    tga[13] = '\x7f';
    tga[14] = '\xff';
    tga[15] = '\x7f';
    tga[16] = 24;
    QTest::newRow("tga huge raw") << "tga" << tga + QByteArray(30, 'x');
    tga[2] = 10;
    QTest::newRow("tga huge rle") << "tga" << tga + QByteArray::fromHex("ff010203");
    QByteArray negative(18, '\0');
    negative[2] = 2;
    negative[12] = 2;
    negative[14] = '\xff';
    negative[15] = '\xff';
    negative[16] = 24;
    QTest::newRow("tga negative height") << "tga" << negative + QByteArray(30, 'x');
    // Colour map longer than the file.
    QByteArray map(18, '\0');
    map[1] = 1;
    map[2] = 1;
    map[5] = '\xff';
    map[6] = '\x7f';
    map[7] = 24;
    map[12] = 2;
    map[14] = 2;
    map[16] = 8;
    QTest::newRow("tga colour map past end") << "tga" << map + QByteArray(10, 'x');

    // Run-length picture at the side cap whose packets cannot fill it: refused before its
    // 768 MB block is allocated.
    QByteArray square(18, '\0');
    square[2] = 10;
    square[13] = 0x40;
    square[15] = 0x40;
    square[16] = 24;
    QTest::newRow("tga rle 16384 square in 40 bytes")
        << "tga" << square + QByteArray::fromHex("ff010203").repeated(10);

    // 41600 x 2600 (324 MB decoded) in a few hundred bytes: wider than the picture cap.
    if (mValid.contains("jpg 1")) {
        QByteArray jpeg = mValid.value("jpg 1");
        const int frame = jpeg.indexOf("\xff\xc0");
        QVERIFY(frame > 0);
        jpeg[frame + 5] = char(2600 >> 8);
        jpeg[frame + 6] = char(2600 & 255);
        jpeg[frame + 7] = char(41600 >> 8);
        jpeg[frame + 8] = char(41600 & 255);
        QTest::newRow("jpg 41600 x 2600") << "jpg" << jpeg;
    }
    QTest::newRow("png 41600 x 2600") << "png" << pngFile(41600, 2600, {});

    // Within the side cap, but far more picture than the data can hold: refused before the
    // picture is allocated, and a scan cut short is not filled up with grey.
    QTest::newRow("jpg 16000 x 16000 in 160 bytes")
        << "jpg" << picturebombs::jpegBomb(16000, 16000);
    QTest::newRow("jpg scan cut after 16 of 64 blocks") << "jpg" << picturebombs::jpegBomb(64, 64);
    QTest::newRow("jpg arithmetic coded") << "jpg" << picturebombs::jpegBomb(64, 64, true);
    QTest::newRow("png 16000 x 16000 in a 4 KB stream")
        << "png" << picturebombs::pngBomb(16000, 16000);

    // A text chunk that claims 2 GB ahead of a truncated file.
    QTest::newRow("png text chunk claims 2 GB")
        << "png"
        << pngFile(
               1, 1, chunk("tEXt", QByteArray("Comment\0", 8) + QByteArray(64, 'x'), 0x7ffffff0));
}

void TestGraflibCorrupt::pictureCapIsASetting()
{
    GRAFLIB_REQUIRE_TOOL("convert");
    // Lowered below a valid picture's side, every reader refuses it; restored, it reads.
    for (auto it = mValid.cbegin(); it != mValid.cend(); ++it) {
        const QString format = it.key().section(' ', 0, 0);
        const QString file = mDir.filePath("capped." + format);
        QVERIFY(writeFile(file, it.value()));
        CGraflib::SetMaxPictureSide(20);
        std::unique_ptr<CGraflib> capped = readerFor(format);
        const bool read = capped->Read(file.toLocal8Bit().constData());
        CGraflib::SetMaxPictureSide(CGraflib::kDefaultMaxPictureSide);
        QVERIFY2(!read, qPrintable(it.key()));
        capped->FreePixels();
        std::unique_ptr<CGraflib> full = readerFor(format);
        QVERIFY2(full->Read(file.toLocal8Bit().constData()), qPrintable(it.key()));
        full->FreePixels();
    }
}

void TestGraflibCorrupt::picturesAtTheirDataFloorStillRead_data()
{
    picturebombs::addPlainPictureRows();
}

void TestGraflibCorrupt::picturesAtTheirDataFloorStillRead()
{
    GRAFLIB_REQUIRE_TOOL("convert");
    QFETCH(QString, format);
    QFETCH(QStringList, options);
    const QString file = mDir.filePath("plain." + format);
    QCOMPARE(runTool("convert", QStringList {"-size", "1500x1300", "xc:white"} << options << file)
                 .exitCode,
        0);
    std::unique_ptr<CGraflib> img = readerFor(format);
    QVERIFY(img->Read(file.toLocal8Bit().constData()));
    QCOMPARE(img->mWidth, 1500);
    QCOMPARE(img->mHeight, 1300);
    QCOMPARE(int(img->mData[img->ByteCount() - 1]), 255);
    img->FreePixels();
}

void TestGraflibCorrupt::pngWithLargeTextChunkStillReads()
{
    // A text chunk above libpng's chunk limit is skipped; the picture itself is kept.
    const QString file = mDir.filePath("bigtext.png");
    QVERIFY(writeFile(
        file, pngFile(2, 1, chunk("tEXt", QByteArray("Comment\0", 8) + QByteArray(9 << 20, 'x')))));
    CGraflibPng png;
    QVERIFY(png.Read(file.toLocal8Bit().constData()));
    QCOMPARE(png.mWidth, 2);
    QCOMPARE(png.mHeight, 1);
    png.FreePixels();
}

void TestGraflibCorrupt::hugeHeadersAreRefused()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, bytes);
    const QString file = mDir.filePath("huge." + format);
    QVERIFY(writeFile(file, bytes));
    std::unique_ptr<CGraflib> img = readerFor(format);
    QVERIFY(!img->Read(file.toLocal8Bit().constData()));
    QVERIFY(img->mData == nullptr);
    delete[] img->mPalette;
}

QTEST_GUILESS_MAIN(TestGraflibCorrupt)
#include "tst_graflibcorrupt.moc"
