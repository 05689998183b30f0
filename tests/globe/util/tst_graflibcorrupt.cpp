// Damaged image files: every reader must fail cleanly or return a buffer of the size it
// reports, never touch memory outside its buffers (run this under the sanitizer build).
#include "tst_graflibtools.h"
#include "util/CGraflibJpeg.h"
#include "util/CGraflibPng.h"
#include "util/CGraflibTga.h"
#include "util/CGraflibTiff.h"

#include <QTemporaryDir>
#include <QtTest>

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

} // namespace

void TestGraflibCorrupt::initTestCase()
{
    QVERIFY(mDir.isValid());
    if (toolPath("convert").isEmpty())
        QSKIP("ImageMagick is not installed");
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
