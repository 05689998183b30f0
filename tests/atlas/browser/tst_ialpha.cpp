// The ".ialpha" thumbnail container and the pixel record of the image-wheel library: writing
// checked by an independent reader (Python from the byte layout, djpeg, pngcheck), reading
// refusing damaged and lying files, and the pixel examples.
#include "browser/imagewheel/TSVK_CDataRect.h"
#include "browser/imagewheel/TSVK_CGraflibAlpha.h"
#include "browser/imagewheel/TSVK_CGraflibJpeg.h"
#include "browser/imagewheel/TSVK_CGraflibPng.h"
#include "catalogue/Map.h"

#include "../../FileSizeLimit.h"
#include "../../PictureBombs.h"
#include "../../TestFolders.h"
#include "../../TestTools.h"

#include <QtEndian>
#include <QtTest>

#include <climits>
#include <memory>

namespace {

// An RGBA picture with smooth colours (little JPEG loss) and every kind of alpha.
TSVK_CDataRect gradient(int w, int h)
{
    TSVK_CDataRect image;
    image.width = w;
    image.height = h;
    image.bits = 32;
    // The caller owns this buffer and gives it back with Free(). The cast comes first so that the
    // whole product is worked out in size_t and not in int.
    image.data = new unsigned char[size_t(w) * h * 4];
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned char *p = image.data + (size_t(y) * w + x) * 4;
            // Integer arithmetic keeps both ramps inside a byte: at w = 37 red runs from 40 to 40
            // + 150 * 36 / 37 = 185, and at h = 23 green falls from 200 to 200 - 120 * 22 / 23 =
            // 86.
            p[0] = static_cast<unsigned char>(40 + 150 * x / w);
            p[1] = static_cast<unsigned char>(200 - 120 * y / h);
            p[2] = 120;
            // Neighbours in a row differ by 37 and wrap at 256 (0, 37, ... 222, then 259 % 256 =
            // 3), so a shift by one pixel or any smoothing of the alpha would show.
            p[3] = static_cast<unsigned char>((x * 37 + y * 11) % 256);
        }
    }
    return image;
}

// Writes a gradient container and hands back its raw bytes for the damage rows to alter. An empty
// array stands for a failed write, so the caller checks for it before reading a length field.
QByteArray containerBytes(const QString &folder, int w = 37, int h = 23)
{
    TSVK_CDataRect image = gradient(w, h);
    const QString path = folder + "/source.ialpha";
    const bool ok = TSVK_CGraflibAlpha::Write(image, path.toLocal8Bit().constData());
    image.Free();
    return ok ? testtools::readFile(path) : QByteArray();
}

// Overwrites four bytes in place without a bounds check, so offset + 4 must lie within the array.
// The non-const data() detaches first, which leaves another QByteArray that shared the storage
// unchanged.
void setInt(QByteArray &bytes, int offset, qint32 value)
{
    qToLittleEndian<qint32>(value, bytes.data() + offset);
}

// Reads little endian whatever the byte order of the host; the four bytes from offset on must
// exist.
qint32 intAt(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

// Takes the way through a real file because the container reader wants a path. After true the
// caller has to Free() the image; after false the tests expect a null data pointer.
bool readsBytes(const QByteArray &bytes, const QString &folder, TSVK_CDataRect *image)
{
    const QString path = folder + "/probe.ialpha";
    testtools::writeFile(path, bytes);
    return TSVK_CGraflibAlpha::Read(*image, path.toLocal8Bit().constData());
}

} // namespace

// The slots share no members, and those that write files make their own temporary folder, so each
// can run alone. Qt Test pairs a slot with the one of the same name ending in _data and calls it
// once for each row.
class TestIalpha : public QObject
{
    Q_OBJECT

private slots:
    void roundTripKeepsAlphaExactlyAndColourWithinJpegLoss();
    void writeLeavesNoFilesBehind();
    void writeOfOtherDepthGivesTheBareHeader();
    void emptyImageOrUnwritablePathFailsWithoutHarm();
    void readRefusesDamagedFiles_data();
    void readRefusesDamagedFiles();
    void pictureBombsAreRefusedPlainPicturesRead_data();
    void pictureBombsAreRefusedPlainPicturesRead();
    void catalogueThumbnailsReadThroughTheContainerReader();
    void cropToOpaque_data();
    void cropToOpaque();
    void padToMultipleCentresPicture();
    void swapRedBlueAndOtherPixelOperations();
    void pngWriteStoresBlueGreenRedAsRedGreenBlue();
    void pngReadKeepsPaletteIndicesAndCutsWideSamples();
    void jpegRowAccessThrowsWhenItCannotStart();
};

// The file is decoded twice, by the Python script and by the library's reader. A mistake that
// writer and reader have in common would survive a plain round trip, but not the comparison with
// the script's pixels.
void TestIalpha::roundTripKeepsAlphaExactlyAndColourWithinJpegLoss()
{
    QTemporaryDir dir;
    TSVK_CDataRect source = gradient(37, 23);
    const QString path = dir.filePath("round.ialpha");
    QVERIFY(TSVK_CGraflibAlpha::Write(source, path.toLocal8Bit().constData()));

    // The independent reader decodes both parts and checks the layout.
    const QString pam = dir.filePath("round.pam");
    const testtools::SToolResult r
        = testtools::runPython(testtools::testsPath("atlas/browser/read_ialpha.py"), {path, pam});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    const QStringList fields = QString::fromLatin1(r.out).split(' ');
    QCOMPARE(fields.value(0).toInt(), 37);
    QCOMPARE(fields.value(1).toInt(), 23);
    const QByteArray peer = testtools::readFile(pam);
    // A PAM header ends with ENDHDR and a newline, 7 characters, and the raw RGBA samples follow:
    // 37 * 23 * 4 = 3404 bytes.
    const QByteArray peerPixels = peer.mid(peer.indexOf("ENDHDR\n") + 7);
    QCOMPARE(peerPixels.size(), 37 * 23 * 4);

    TSVK_CDataRect read;
    QVERIFY(TSVK_CGraflibAlpha::Read(read, path.toLocal8Bit().constData()));
    QCOMPARE(read.width, 37);
    QCOMPARE(read.height, 23);
    QCOMPARE(read.bits, 32);
    int worst = 0;
    for (int i = 0; i < 37 * 23; ++i) {
        // Alpha lies in the lossless PNG part, so both decodings must match the source exactly.
        QCOMPARE(read.data[i * 4 + 3], source.data[i * 4 + 3]);
        QCOMPARE(static_cast<unsigned char>(peerPixels[i * 4 + 3]), source.data[i * 4 + 3]);
        for (int c = 0; c < 3; ++c) {
            // Colour went through JPEG: the largest loss against the source is collected here and
            // may reach 16, while the two decoders may differ from each other by no more than 2,
            // which leaves room for rounding.
            worst = qMax(worst, qAbs(read.data[i * 4 + c] - source.data[i * 4 + c]));
            QVERIFY(qAbs(read.data[i * 4 + c] - static_cast<unsigned char>(peerPixels[i * 4 + c]))
                <= 2);
        }
    }
    QVERIFY2(worst <= 16, qPrintable(QString::number(worst)));
    read.Free();
    source.Free();
}

void TestIalpha::writeLeavesNoFilesBehind()
{
    // The container was once written through fixed temporary files in the current folder.
    QTemporaryDir dir;
    // The current folder belongs to the whole process, so it is remembered here. The relative name
    // below then puts the container, and whatever else is written to the current folder, into the
    // empty one.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    TSVK_CDataRect source = gradient(8, 8);
    QVERIFY(TSVK_CGraflibAlpha::Write(source, "out.ialpha"));
    source.Free();
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    // Goes back before the compare, since a failing QCOMPARE returns at once and would leave the
    // process inside a folder that is about to be deleted.
    QDir::setCurrent(before);
    QCOMPARE(files, QStringList {"out.ialpha"});
}

// A 24-bit picture makes Write report failure and still leave a file with magic, width, height and
// bits, 4 bytes each and 16 in all. The reader must turn that file down and leave its record
// without a buffer.
void TestIalpha::writeOfOtherDepthGivesTheBareHeader()
{
    QTemporaryDir dir;
    TSVK_CDataRect rgb;
    rgb.width = 4;
    rgb.height = 3;
    rgb.bits = 24;
    rgb.data = new unsigned char[4 * 3 * 3]();
    const QString path = dir.filePath("rgb.ialpha");
    QVERIFY(!TSVK_CGraflibAlpha::Write(rgb, path.toLocal8Bit().constData()));
    rgb.Free();
    const QByteArray bytes = testtools::readFile(path);
    QCOMPARE(bytes.size(), 16);
    QCOMPARE(bytes.left(4), QByteArray("IALP"));
    QCOMPARE(intAt(bytes, 4), 4);
    QCOMPARE(intAt(bytes, 8), 3);
    QCOMPARE(intAt(bytes, 12), 24);
    TSVK_CDataRect read;
    QVERIFY(!TSVK_CGraflibAlpha::Read(read, path.toLocal8Bit().constData()));
    QVERIFY(!read.data);
}

// The failures come at different moments: a picture without data or height can be refused before
// anything is written, a missing folder shows on opening, and the size limit strikes while the
// bytes go out. The content of keep.ialpha has to outlast them.
void TestIalpha::emptyImageOrUnwritablePathFailsWithoutHarm()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.ialpha");
    QVERIFY(testtools::writeFile(path, "old content"));
    TSVK_CDataRect empty;
    empty.bits = 32;
    QVERIFY(!TSVK_CGraflibAlpha::Write(empty, path.toLocal8Bit().constData()));
    TSVK_CDataRect flat = gradient(5, 5);
    // The buffer stays and only the height is zero, so the refusal has to come from the size and
    // not from a null pointer. The height is put back for the writes below.
    flat.height = 0;
    QVERIFY(!TSVK_CGraflibAlpha::Write(flat, path.toLocal8Bit().constData()));
    flat.height = 5;
    QCOMPARE(testtools::readFile(path), QByteArray("old content"));
    QVERIFY(!TSVK_CGraflibAlpha::Write(
        flat, dir.filePath("missing/folder/x.ialpha").toLocal8Bit().constData()));
    // A full disk: the old file stays whole and no temporary file is left.
    {
        // The limit is tied to this object, so the inner block ends it before the folder is
        // checked. Without an active limit the write would go through and the test would prove
        // nothing.
        testtools::FileSizeLimit full(16);
        QVERIFY(full.active());
        QVERIFY(!TSVK_CGraflibAlpha::Write(flat, path.toLocal8Bit().constData()));
    }
    QCOMPARE(testtools::readFile(path), QByteArray("old content"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList {"keep.ialpha"});
    flat.Free();
}

// Apart from the empty file, the rows start from one good container, so a refusal can be traced to
// what the row changed. The offsets rely on this layout: magic at 0, width at 4, height at 8, bits
// at 12, JPEG length at 16, PNG length at 20, and from 32 on the JPEG followed directly by the
// PNG.
void TestIalpha::readRefusesDamagedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("reads");
    QTemporaryDir dir;
    const QByteArray good = containerBytes(dir.path());
    QVERIFY(!good.isEmpty());
    const int jpegLength = intAt(good, 16);
    const int pngLength = intAt(good, 20);
    // The cuts below are computed from the two lengths, so these must account for the whole file.
    QCOMPARE(32 + jpegLength + pngLength, good.size());

    // Patches a copy, so good stays intact for the later rows.
    auto with = [&good](int offset, qint32 value) {
        QByteArray b = good;
        setInt(b, offset, value);
        return b;
    };
    QTest::newRow("intact") << good << true;
    // Only this length may be wrong: a PNG closes with its own end chunk, so the last part needs
    // no field to be read. The JPEG length has no such freedom, because it also tells where the
    // PNG starts.
    QTest::newRow("PNG length wrong, the PNG ends by itself") << with(20, 5) << true;
    QByteArray magic = good;
    magic[0] = 'J';
    QTest::newRow("other magic") << magic << false;
    QTest::newRow("bits 24") << with(12, 24) << false;
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("header cut") << good.left(20) << false;
    // One cut leaves half a JPEG and no PNG, the next a whole JPEG and half a PNG, so each decoder
    // meets a stream that breaks off.
    QTest::newRow("cut inside the colour part") << good.left(32 + jpegLength / 2) << false;
    QTest::newRow("cut inside the alpha part")
        << good.left(32 + jpegLength + pngLength / 2) << false;
    // The file size includes the 32 header bytes, so a part of that length cannot fit behind the
    // header.
    QTest::newRow("JPEG length past the end") << with(16, good.size()) << false;
    // Followed blindly, 32 - 40 = -8 would place the PNG before the start of the file.
    QTest::newRow("JPEG length negative") << with(16, -40) << false;
    QTest::newRow("JPEG length zero") << with(16, 0) << false;
    // Ten bytes less put the supposed start of the PNG inside the JPEG, ten more put it past the
    // 8-byte PNG signature.
    QTest::newRow("JPEG length short") << with(16, jpegLength - 10) << false;
    QTest::newRow("JPEG length long") << with(16, jpegLength + 10) << false;
    // The parts are still 37 x 23. Header and parts must agree exactly, so a height that is too
    // small is refused just like a width that is too large.
    QTest::newRow("width larger than the parts") << with(4, 38) << false;
    QTest::newRow("height smaller than the parts") << with(8, 22) << false;
    QTest::newRow("width zero") << with(4, 0) << false;
    // 1073741823 * 23 * 4 is about 98.8 billion bytes, which a 32-bit int cannot hold.
    QTest::newRow("picture beyond any block") << with(4, INT_MAX / 2) << false;
    // A colour PNG where the grey alpha part belongs.
    QImage colourPng(37, 23, QImage::Format_RGB888);
    colourPng.fill(Qt::red);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    colourPng.save(&buffer, "PNG");
    QByteArray colourAlpha = good.left(32 + jpegLength) + buffer.data();
    // The length field fits the new PNG, and its size is 37 x 23 too, which leaves the colour as
    // the ground for the refusal.
    setInt(colourAlpha, 20, buffer.data().size());
    QTest::newRow("alpha part in colour") << colourAlpha << false;
}

void TestIalpha::readRefusesDamagedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, reads);
    QTemporaryDir dir;
    TSVK_CDataRect image;
    QCOMPARE(readsBytes(bytes, dir.path(), &image), reads);
    // After a success the record holds a buffer to free. A refusal must not leave one behind,
    // because a caller that gets false has no reason to free anything.
    if (reads) {
        QCOMPARE(image.width, 37);
        QCOMPARE(image.height, 23);
        QCOMPARE(image.bits, 32);
        image.Free();
    } else {
        QVERIFY(!image.data);
    }
}

void TestIalpha::pictureBombsAreRefusedPlainPicturesRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("reads");
    // 16000 x 16000 makes 256 million pixels, so a reader that believed the header would reserve
    // hundreds of megabytes for a tiny input.
    QTest::newRow("png 16000 x 16000 in a 4 KB stream")
        << "png" << picturebombs::pngBomb(16000, 16000) << false;
    QTest::newRow("jpeg 16000 x 16000 in 160 bytes")
        << "jpg" << picturebombs::jpegBomb(16000, 16000) << false;
    // One colour, close to the least data a picture of that size can take.
    QImage white(1500, 1300, QImage::Format_Mono);
    white.fill(1);
    for (const char *format : {"png", "jpg"}) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // These 1.95 million pixels also shrink to very little data. They guard the other side: a
        // reader that became too strict about many pixels in few bytes would refuse them.
        QVERIFY(white.save(&buffer, format, 10));
        QTest::newRow(qPrintable(QString("plain 1500 x 1300 %1").arg(format)))
            << format << buffer.data() << true;
    }
}

void TestIalpha::pictureBombsAreRefusedPlainPicturesRead()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, reads);
    QTemporaryDir dir;
    const QString path = dir.filePath("probe." + kind);
    QVERIFY(testtools::writeFile(path, bytes));
    std::unique_ptr<TSVK_CGraflib> image;
    if (kind == "png")
        image = std::make_unique<TSVK_CGraflibPng>();
    else
        image = std::make_unique<TSVK_CGraflibJpeg>();
    QCOMPARE(image->Read(path.toLocal8Bit().constData()), reads);
    if (reads) {
        QCOMPARE(image->width, 1500);
        QCOMPARE(image->height, 1300);
        image->Free();
    } else {
        QVERIFY(!image->data);
    }
}

void TestIalpha::catalogueThumbnailsReadThroughTheContainerReader()
{
    QTemporaryDir dir;
    TSVK_CDataRect source = gradient(40, 20);
    // The gradient has transparent pixels, the first one among them. Full alpha leaves no
    // transparent edge that could affect the shape of the thumbnail.
    for (int i = 0; i < 40 * 20; ++i)
        source.data[i * 4 + 3] = 255;
    const QString path = dir.filePath("T_x.ialpha");
    QVERIFY(TSVK_CGraflibAlpha::Write(source, path.toLocal8Bit().constData()));
    source.Free();
    const QPixmap thumbnail = thumbnailFromFile(path);
    QVERIFY(!thumbnail.isNull());
    // Only the ratio of the 40 x 20 source is fixed, so the thumbnail may be scaled: 100 x 50
    // would pass as well.
    QCOMPARE(thumbnail.width(), 2 * thumbnail.height());
}

void TestIalpha::cropToOpaque_data()
{
    QTest::addColumn<QList<QPoint>>("opaque");
    QTest::addColumn<QRect>("expected");
    QList<QPoint> all;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x)
            all << QPoint(x, y);
    QTest::newRow("fully opaque") << all << QRect(0, 0, 12, 9);
    QTest::newRow("one pixel at (5, 7)") << QList<QPoint> {{5, 7}} << QRect(5, 7, 1, 1);
    // Columns 2 to 9 and rows 1 to 6 with both ends counted: 9 - 2 + 1 = 8 wide and 6 - 1 + 1 = 6
    // high.
    QTest::newRow("two corners") << QList<QPoint> {{2, 1}, {9, 6}} << QRect(2, 1, 8, 6);
    // Without an opaque pixel there is no region to cut to, so the size stays instead of shrinking
    // to nothing.
    QTest::newRow("fully transparent stays") << QList<QPoint> {} << QRect(0, 0, 12, 9);
}

void TestIalpha::cropToOpaque()
{
    QFETCH(QList<QPoint>, opaque);
    QFETCH(QRect, expected);
    TSVK_CDataRect image;
    image.width = 12;
    image.height = 9;
    image.bits = 32;
    image.data = new unsigned char[12 * 9 * 4]();
    for (const QPoint &p : opaque) {
        unsigned char *px = image.data + (p.y() * 12 + p.x()) * 4;
        // Each pixel carries its own coordinates as colours, so the result tells where the cut was
        // made. Alpha 200 makes sure that a partly transparent pixel counts for the region too.
        px[0] = static_cast<unsigned char>(p.x());
        px[1] = static_cast<unsigned char>(p.y());
        px[3] = 200;
    }
    image.cropToOpaque();
    QCOMPARE(image.width, expected.width());
    QCOMPARE(image.height, expected.height());
    QCOMPARE(image.bits, 32);
    // The top-left pixel of the result is the one at the region's corner.
    QCOMPARE(int(image.data[0]), opaque.isEmpty() ? 0 : expected.x());
    QCOMPARE(int(image.data[1]), opaque.isEmpty() ? 0 : expected.y());
    image.Free();

    TSVK_CDataRect grey;
    grey.width = 3;
    grey.height = 2;
    grey.bits = 8;
    grey.data = new unsigned char[6]();
    // 8 bits hold no alpha to look at, so the picture must stay as it is.
    grey.cropToOpaque();
    QCOMPARE(grey.width, 3);
    QCOMPARE(grey.height, 2);
    grey.Free();
}

// The width grows from 300 to 512 with (512 - 300) / 2 = 106 free columns on the left, so the
// picture covers columns 106 to 405. It is centred across only: its rows stay at 0 to 199, and the
// padding with alpha 0 fills everything from row 200 down.
void TestIalpha::padToMultipleCentresPicture()
{
    TSVK_CDataRect image;
    image.width = 300;
    image.height = 200;
    image.bits = 32;
    image.data = new unsigned char[300 * 200 * 4];
    memset(image.data, 0xFF, 300 * 200 * 4);
    image.PadToMultiple(512, 512);
    QCOMPARE(image.width, 512);
    QCOMPARE(image.height, 512);
    // Counts 512 pixels to a row, so it gives right answers only after the padding.
    auto alpha = [&image](int x, int y) { return int(image.data[(y * 512 + x) * 4 + 3]); };
    QCOMPARE(alpha(106, 0), 255);
    QCOMPARE(alpha(405, 199), 255);
    QCOMPARE(alpha(105, 0), 0);
    QCOMPARE(alpha(406, 199), 0);
    QCOMPARE(alpha(200, 200), 0);
    image.Free();

    TSVK_CDataRect tall;
    tall.width = 512;
    tall.height = 1024;
    tall.bits = 8;
    tall.data = new unsigned char[512 * 1024];
    unsigned char *before = tall.data;
    // 512 x 1024 is a multiple both ways already; the same pointer afterwards shows that nothing
    // was reallocated.
    tall.PadToMultiple(512, 512);
    QCOMPARE(tall.data, before);
    QCOMPARE(tall.height, 1024);
    tall.Free();
}

void TestIalpha::swapRedBlueAndOtherPixelOperations()
{
    TSVK_CDataRect image = gradient(6, 4);
    TSVK_CDataRect copy = image.Clone();
    // The copy needs its own storage, or the swap below would change both records and the compare
    // with the old values would mean nothing.
    QVERIFY(copy.data != image.data);
    image.swapRedBlue();
    QCOMPARE(image.data[0], copy.data[2]);
    QCOMPARE(image.data[2], copy.data[0]);
    image.swapRedBlue();
    QVERIFY(memcmp(image.data, copy.data, 6 * 4 * 4) == 0);

    // Both calls hand over a new array that the caller must delete. Green of pixel 5 sits at byte
    // 5 * 3 + 1 = 16 without alpha and at 5 * 4 + 1 = 21 with it.
    std::unique_ptr<unsigned char[]> rgb(image.ToRGB());
    std::unique_ptr<unsigned char[]> alpha(image.ToAlpha());
    QCOMPARE(rgb[5 * 3 + 1], image.data[5 * 4 + 1]);
    QCOMPARE(alpha[5], image.data[5 * 4 + 3]);

    TSVK_CDataRect grey;
    grey.width = 2;
    grey.height = 1;
    grey.bits = 8;
    grey.data = new unsigned char[2] {1, 2};
    // A single channel has nothing to swap, and black cannot be made transparent in it, which
    // MakeBlackTransparent reports with false.
    grey.swapRedBlue();
    QCOMPARE(int(grey.data[0]), 1);
    QVERIFY(!grey.MakeBlackTransparent());
    grey.Free();

    TSVK_CDataRect colour;
    colour.width = 2;
    colour.height = 1;
    colour.bits = 24;
    // One pixel is pure black, the other a single step away. Only the first may become
    // transparent, and the record grows from 3 to 4 bytes a pixel, which puts the alphas at bytes
    // 3 and 7.
    colour.data = new unsigned char[6] {0, 0, 0, 0, 0, 1};
    QVERIFY(colour.MakeBlackTransparent());
    QCOMPARE(colour.bits, 32);
    QCOMPARE(int(colour.data[3]), 0);
    QCOMPARE(int(colour.data[7]), 255);
    colour.Free();
    image.Free();
    copy.Free();
}

// Write takes blue first while Read delivers red first, so a round trip does not return the same
// bytes: 10, 20, 30, 40 goes in and 30, 20, 10, 40 comes back.
void TestIalpha::pngWriteStoresBlueGreenRedAsRedGreenBlue()
{
    QTemporaryDir dir;
    TSVK_CGraflibPng png;
    png.width = 2;
    png.height = 1;
    png.bits = 32;
    png.data = new unsigned char[8] {10, 20, 30, 40, 50, 60, 70, 80}; // B, G, R, A
    const QString path = dir.filePath("bgra.png");
    QVERIFY(png.Write(path.toLocal8Bit().constData()));
    png.Free();
    // ImageMagick sees red 30, green 20, blue 10 in the first pixel.
    const testtools::SToolResult r = testtools::runTool("convert", {path, "-depth", "8", "rgba:-"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray("\x1e\x14\x0a\x28\x46\x3c\x32\x50", 8));
    TSVK_CGraflibPng back;
    QVERIFY(back.Read(path.toLocal8Bit().constData()));
    QCOMPARE(back.bits, 32);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(back.data), 8), r.out);
    back.Free();
}

void TestIalpha::pngReadKeepsPaletteIndicesAndCutsWideSamples()
{
    QTemporaryDir dir;
    QImage indexed(3, 1, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)});
    indexed.setPixel(0, 0, 2);
    indexed.setPixel(1, 0, 0);
    indexed.setPixel(2, 0, 1);
    const QString palettePath = dir.filePath("palette.png");
    QVERIFY(indexed.save(palettePath, "PNG"));
    TSVK_CGraflibPng palette;
    QVERIFY(palette.Read(palettePath.toLocal8Bit().constData()));
    QCOMPARE(palette.bits, 8);
    // The bytes are the indices 2, 0, 1 and not colours. Their number is given because the zero
    // among them would end a plain string.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(palette.data), 3), QByteArray("\x02\x00\x01", 3));
    palette.Free();

    QImage wide(2, 1, QImage::Format_RGBA64);
    wide.setPixelColor(0, 0, QColor::fromRgba64(0x1234, 0x5678, 0x9ABC, 0xFFFF));
    wide.setPixelColor(1, 0, QColor::fromRgba64(0xFF00, 0x00FF, 0x8080, 0x0000));
    const QString widePath = dir.filePath("wide.png");
    QVERIFY(wide.save(widePath, "PNG"));
    TSVK_CGraflibPng cut;
    QVERIFY(cut.Read(widePath.toLocal8Bit().constData()));
    // fileBitDepth keeps the depth found in the file, while bits describes the record in memory:
    // four channels of 8 bits.
    QCOMPARE(cut.fileBitDepth, 16);
    QCOMPARE(cut.bits, 32);
    QCOMPARE(int(cut.data[0]), 0x12);
    QCOMPARE(int(cut.data[2]), 0x9A);
    // Only the high byte is kept. Scaling 0xFF00 down with rounding would give 0xFE, so this
    // sample tells the two ways apart.
    QCOMPARE(int(cut.data[4]), 0xFF);
    cut.Free();
}

// Read answers a missing file with false, whereas OpenReadLine and Write throw an exception whose
// kind names the failed step. kind goes back to 0 before each try, so a call that throws nothing
// cannot pass with an old value.
void TestIalpha::jpegRowAccessThrowsWhenItCannotStart()
{
    QTemporaryDir dir;
    TSVK_CGraflibJpeg jpeg;
    QVERIFY(!jpeg.Read(dir.filePath("none.jpg").toLocal8Bit().constData()));
    int kind = 0;
    try {
        jpeg.OpenReadLine(dir.filePath("none.jpg").toLocal8Bit().constData());
    } catch (const TSVK_CGraflibException &e) {
        kind = e.kind;
    }
    QCOMPARE(kind, int(TSVK_CGraflibException::EKIND_OPENREAD));
    jpeg.width = 2;
    jpeg.height = 2;
    jpeg.bits = 24;
    jpeg.data = new unsigned char[12]();
    kind = 0;
    try {
        jpeg.Write(dir.filePath("no/such/folder.jpg").toLocal8Bit().constData());
    } catch (const TSVK_CGraflibException &e) {
        kind = e.kind;
    }
    QCOMPARE(kind, int(TSVK_CGraflibException::EKIND_OPENWRITE));
    // The failed write must leave the picture usable: the same object now writes its 2 * 2 * 3 =
    // 12 bytes to a path that exists.
    QVERIFY(jpeg.Write(dir.filePath("ok.jpg").toLocal8Bit().constData()));
    jpeg.Free();
    QCOMPARE(testtools::runTool("djpeg", {dir.filePath("ok.jpg")}).exitCode, 0);
}

// Creates the GUI application object before the slots run, which the QPixmap in the thumbnail test
// needs. The moc output has to be included below because the Q_OBJECT class is defined in this
// source file.
QTEST_MAIN(TestIalpha)
#include "tst_ialpha.moc"
