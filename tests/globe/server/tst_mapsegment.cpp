// Map segment files (".g3vizi"): our reader against segments of the independent writer
// (tools/globefiles), our creation and extraction tools against the independent reader and
// the real image tools, and damaged or forged segments failing cleanly.
#include "ServerTestTools.h"

#include "server/CMapSegment.h"
#include "util/CGraflibTga.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>

using namespace servertest;

namespace {

// Images of one read, freed at the end of the test.
struct SImages
{
    CDataRect graphics;
    CGraflibTga alpha;
    CDataRect profile;
    // Whoever passes the images to ReadMapSegment owns the pixel buffers it allocates. A failing
    // QVERIFY or QCOMPARE returns from the test at once, so the release sits in the destructor,
    // which runs on those exits too. delete[] accepts null, so parts that stayed empty need no
    // check.
    ~SImages()
    {
        delete[] graphics.mData;
        delete[] alpha.mData;
        delete[] alpha.mPalette;
        delete[] profile.mData;
    }
};

} // namespace

// QtTest runs the private slots in the order of their declaration, initTestCase first. The tests
// share one temporary folder, so each uses base names of its own; a new test that reused one could
// read another's output.
class TestMapSegment : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsIndependentSegment();
    void readsSegmentInsideLargerFile();
    void rejectsDamagedSegments_data();
    void rejectsDamagedSegments();
    void segmentWithoutGraphicsFillsTheOtherParts();
    void graphicsWithoutJfifLeavesNoPicture();
    void createdSegmentMatchesIndependentReader();
    void extractionRoundTrip();
    void missingGraphicsPutsAlphaAt112();
    void infoFileLines();
    void infoFileNumbers_data();
    void infoFileNumbers();
    void batchCreationFromList();

private:
    QString writeSegment(const QString &name, QVariantMap spec);

    QTemporaryDir mDir;
    QString mJpeg;
    QString mTga;
    // Bytes of one undamaged segment, made by the first row of rejectsDamagedSegments and reused
    // by the later rows, which patch a copy.
    QByteArray mGood;
};

void TestMapSegment::initTestCase()
{
    QVERIFY(mDir.isValid());
    mJpeg = mDir.filePath("red.jpg");
    mTga = mDir.filePath("mask.tga");
    QVERIFY(makeJpeg(mJpeg, 16, 8, "red"));
    // Both source pictures are 16 by 8 pixels. A failure in initTestCase makes QtTest skip the
    // tests, so they can rely on these two files.
    QCOMPARE(globefiles({"tga-write", mTga, "16", "8", "GRADIENT"}).exitCode, 0);
}

// Goes through a JSON description that the independent writer turns into a segment file. The map
// is taken by value, so the default picture can be added without changing the caller's spec. A
// failed run gives an empty name.
QString TestMapSegment::writeSegment(const QString &name, QVariantMap spec)
{
    const QString json = mDir.filePath(name + ".json");
    const QString out = mDir.filePath(name + ".g3vizi");
    // The test is for the key, not its value: a caller that sets "graphics" itself keeps what it
    // set, and the other callers get the red JPEG.
    if (!spec.contains("graphics"))
        spec["graphics"] = mJpeg;
    writeJson(json, spec);
    const SToolResult r = globefiles({"g3vizi-write", out, json});
    return r.exitCode == 0 ? out : QString();
}

// Edges and rotation are in degrees. The profile has 3 x 2 = 6 samples, with negative values and
// the lowest 16-bit number, -32768, so a reader that took them as unsigned or swapped their bytes
// would be noticed. The alpha mask is left to the caller.
static QVariantMap fullSpec()
{
    return {{"north", 54.0}, {"south", 47.0}, {"east", 15.0}, {"west", 6.0}, {"minalt", -12.5},
        {"maxalt", 2962.0}, {"rotation", 90.0},
        {"profile",
            QVariantMap {{"width", 3}, {"height", 2},
                {"samples", QVariantList {1, 2, 3, -4, 500, -32768}}}}};
}

void TestMapSegment::readsIndependentSegment()
{
    QVariantMap spec = fullSpec();
    spec["alpha"] = mTga;
    const QString file = writeSegment("full", spec);
    QVERIFY(!file.isEmpty());

    CMapSegment segment;
    SImages im;
    QVERIFY(segment.ReadMapSegment(c(file), 0, &im.graphics, &im.alpha, &im.profile));
    // Edges and rotation in radians, altitudes as stored.
    QVERIFY(std::fabs(segment.mNorth - 0.942477796) < 1e-9);
    // 47 degrees x pi / 180 = 0.820304748. The expected value is written with nine decimals, hence
    // the tolerance of 1e-9.
    QVERIFY(std::fabs(segment.mSouth - 0.820304748) < 1e-9);
    QVERIFY(std::fabs(segment.mRotation - M_PI / 2) < 1e-12);
    QCOMPARE(segment.mMinAlt, -12.5);
    QCOMPARE(segment.mMaxAlt, 2962.0);

    QCOMPARE(im.graphics.mWidth, 16);
    QCOMPARE(im.graphics.mHeight, 8);
    QCOMPARE(im.graphics.mBits, 24);
    // JPEG is lossy, so pure red need not come back as exactly 255, 0, 0; the limits leave some
    // room. They also fix the order of the bytes, with red first.
    QVERIFY(im.graphics.mData[0] > 240 && im.graphics.mData[1] < 16 && im.graphics.mData[2] < 16);

    QCOMPARE(im.alpha.mWidth, 16);
    QCOMPARE(im.alpha.mBits, 8);
    QCOMPARE(int(im.alpha.mData[0]), 0);
    // The gradient runs over the 16 pixels of a row, from 0 at index 0 to 255 at index 15.
    QCOMPARE(int(im.alpha.mData[15]), 255);

    QCOMPARE(im.profile.mWidth, 3);
    QCOMPARE(im.profile.mHeight, 2);
    QCOMPARE(im.profile.mBits, 16);
    const auto *samples = reinterpret_cast<const int16_t *>(im.profile.mData);
    const int16_t expected[6] = {1, 2, 3, -4, 500, -32768};
    // Compares 6 samples x 2 bytes = 12 bytes, row after row and in the byte order of the machine.
    QVERIFY(std::memcmp(samples, expected, sizeof expected) == 0);
}

void TestMapSegment::readsSegmentInsideLargerFile()
{
    QVariantMap spec = fullSpec();
    spec["alpha"] = mTga;
    const QString alone = writeSegment("alone", spec);
    // Both files come from the same spec and differ just in the 5000 bytes put in front, so a
    // difference in the results can come only from reading at an offset.
    spec["prefix"] = 5000;
    const QString inside = writeSegment("inside", spec);
    QVERIFY(!alone.isEmpty() && !inside.isEmpty());

    CMapSegment a, b;
    SImages ia, ib;
    QVERIFY(a.ReadMapSegment(c(alone), 0, &ia.graphics, &ia.alpha, &ia.profile));
    QVERIFY(b.ReadMapSegment(c(inside), 5000, &ib.graphics, &ib.alpha, &ib.profile));
    unsigned char ha[112], hb[112];
    a.WriteHeader(ha);
    b.WriteHeader(hb);
    // Both headers are written back from what was read and have to agree in all 112 bytes; nothing
    // in them may depend on where the segment lies in its file.
    QVERIFY(std::memcmp(ha, hb, 112) == 0);
    // Equal lengths are checked first, because the comparison below takes its length from the
    // first picture.
    QCOMPARE(ia.graphics.ByteCount(), ib.graphics.ByteCount());
    QVERIFY(std::memcmp(ia.graphics.mData, ib.graphics.mData, ia.graphics.ByteCount()) == 0);
    QVERIFY(std::memcmp(ia.alpha.mData, ib.alpha.mData, ia.alpha.ByteCount()) == 0);
    QVERIFY(std::memcmp(ia.profile.mData, ib.profile.mData, ia.profile.ByteCount()) == 0);
}

void TestMapSegment::rejectsDamagedSegments_data()
{
    QTest::addColumn<QByteArray>("patch"); // "cut:N", "size:V", "ident", "word:OFFSET:VALUE"
    QTest::newRow("empty file") << QByteArray("cut:0");
    QTest::newRow("half a header") << QByteArray("cut:50");
    QTest::newRow("header one byte short") << QByteArray("cut:111");
    // The header is complete here, but the parts it announces are gone. Together with the 111-byte
    // row this covers both sides of the header's end.
    QTest::newRow("header only") << QByteArray("cut:112");
    QTest::newRow("inside the picture") << QByteArray("cut:200");
    QTest::newRow("last byte missing") << QByteArray("cut:-1");
    QTest::newRow("header size 128") << QByteArray("word:4:128");
    QTest::newRow("wrong ident") << QByteArray("ident");
    QTest::newRow("picture past the end") << QByteArray("word:76:1000000");
    // 4294967000 is 296 below 2^32. Adding a picture size of 296 or more in 32 bits would wrap
    // round to a small end position that looks as if it lay inside the file; taken as a signed
    // number it would be -296.
    QTest::newRow("picture offset huge") << QByteArray("word:72:4294967000");
    QTest::newRow("alpha past the end") << QByteArray("word:84:99999");
    QTest::newRow("profile past the end") << QByteArray("word:88:4000000000");
    // A third form of patch, "profile:WIDTH:HEIGHT". It announces 1000 x 1000 samples, 2,000,000
    // bytes at 16 bits each, where six samples are stored.
    QTest::newRow("profile asks for more samples") << QByteArray("profile:1000:1000");
    // In 32-bit arithmetic 2147483647 x 2147483647 wraps round to 1, so a check of the wrapped
    // count against the file size would pass. The count has to be worked out in a wider type or
    // limited beforehand.
    QTest::newRow("profile sample count overflows") << QByteArray("profile:2147483647:2147483647");
}

// Each row damages one spot of an otherwise good segment, so a refusal can be put down to that
// spot. The read has to return false and leave no picture behind.
void TestMapSegment::rejectsDamagedSegments()
{
    QFETCH(QByteArray, patch);
    if (mGood.isEmpty()) {
        QVariantMap spec = fullSpec();
        spec["alpha"] = mTga;
        mGood = readFile(writeSegment("good", spec));
    }
    QByteArray bytes = mGood;
    // For example "word:76:1000000" splits into the kind "word", the byte offset 76 and the new
    // value 1000000.
    const QList<QByteArray> p = patch.split(':');
    if (p[0] == "cut") {
        const int n = p[1].toInt();
        // A negative number counts from the end: "cut:-1" keeps all but the last byte.
        bytes.truncate(n < 0 ? bytes.size() + n : n);
    } else if (p[0] == "ident") {
        // Four bytes replace four, so the length and the offsets stay valid and the ident is the
        // one thing wrong.
        bytes.replace(0, 4, "MSEX");
    } else if (p[0] == "word") {
        // Read as unsigned, since values such as 4294967000 do not fit into an int.
        const quint32 v = p[2].toUInt();
        std::memcpy(bytes.data() + p[1].toInt(), &v, 4);
    } else if (p[0] == "profile") {
        // The profile's position is taken from the header word at byte 88. Its width lies 4 bytes
        // and its height 8 bytes after that position.
        quint32 profOffset;
        std::memcpy(&profOffset, bytes.constData() + 88, 4);
        const qint32 w = p[1].toInt(), h = p[2].toInt();
        std::memcpy(bytes.data() + profOffset + 4, &w, 4);
        std::memcpy(bytes.data() + profOffset + 8, &h, 4);
    }
    const QString bad = mDir.filePath("bad.g3vizi");
    QVERIFY(writeFile(bad, bytes));

    CMapSegment segment;
    SImages im;
    QVERIFY(!segment.ReadMapSegment(c(bad), 0, &im.graphics, &im.alpha, &im.profile));
    // This holds for the rows with a damaged alpha or profile as well, where the picture's own
    // bytes are intact: a failed read hands out no picture.
    QVERIFY(!im.graphics.mData);
    if (p[0] == "ident")
        QCOMPARE(
            QByteArray(segment.mError), QByteArray("CMapSegment::CheckIdent: wrong Ident-String"));
}

void TestMapSegment::segmentWithoutGraphicsFillsTheOtherParts()
{
    QVariantMap spec = fullSpec();
    spec["alpha"] = mTga;
    // The key has to be present, or writeSegment would put in the default JPEG.
    spec["graphics"] = "";
    const QString file = writeSegment("nographics", spec);
    CMapSegment segment;
    SImages im;
    // The read reports failure and yet fills alpha and profile. A caller must therefore look at
    // each part, and free it, even after a false result.
    QVERIFY(!segment.ReadMapSegment(c(file), 0, &im.graphics, &im.alpha, &im.profile));
    QVERIFY(!im.graphics.mData);
    QVERIFY(im.alpha.mData);
    QVERIFY(im.profile.mData);
    QCOMPARE(im.profile.mWidth, 3);
}

void TestMapSegment::graphicsWithoutJfifLeavesNoPicture()
{
    // A PNG where the JPEG belongs: the segment is read, its picture stays empty.
    const QString png = mDir.filePath("pic.png");
    QCOMPARE(runTool("convert", {"-size", "4x4", "xc:blue", png}).exitCode, 0);
    QVariantMap spec = fullSpec();
    spec["graphics"] = png;
    const QString file = writeSegment("png", spec);
    CMapSegment segment;
    SImages im;
    // Unlike a segment without graphics, this one is reported as read. True alone does not promise
    // a picture, so callers have to check mData before using it.
    QVERIFY(segment.ReadMapSegment(c(file), 0, &im.graphics, &im.alpha, &im.profile));
    QVERIFY(!im.graphics.mData);
    QVERIFY(im.profile.mData);
}

// Lays out the input of CreateMapSegmentFile: an info file named after the folder, the picture and
// an 8-bit mask filled with 200. Without graphics the info file still names picture.jpg, but no
// such file is there.
static QString makeSegmentFolder(const QString &parent, const QString &name, bool graphics)
{
    const QString folder = parent + "/" + name;
    QDir().mkpath(folder);
    CMapSegment info;
    // Edges are in degrees here, as the info file holds them. Fractions such as 54.25 and 5.875
    // are exact in binary and short in decimal, so they pass through the text file unchanged.
    info.mNorth = 54.25;
    info.mSouth = 47.125;
    info.mEast = 15.5;
    info.mWest = 5.875;
    info.mMinAlt = -3;
    info.mMaxAlt = 1234.5;
    info.mRotation = 12.5;
    info.WriteInfoFile(c(folder + "/" + name + ".txt"), "picture.jpg", "mask.tga");
    if (graphics)
        makeJpeg(folder + "/picture.jpg", 24, 12, "#3366cc");
    globefiles({"tga-write", folder + "/mask.tga", "24", "12", "200"});
    return folder;
}

void TestMapSegment::createdSegmentMatchesIndependentReader()
{
    const QString folder = makeSegmentFolder(mDir.path(), "seg1", true);
    CMapSegment segment;
    QVERIFY(segment.CreateMapSegmentFile(c(folder), "seg1"));
    // The segment file is written beside the folder and takes the folder's name.
    const QString file = folder + ".g3vizi";

    const QJsonObject h = globefilesJson({"g3vizi-dump", file}).object();
    const qint64 jpegSize = QFileInfo(folder + "/picture.jpg").size();
    const qint64 tgaSize = QFileInfo(folder + "/mask.tga").size();
    QCOMPARE(h["ident"].toString(), QString("MSEG"));
    QCOMPARE(h["size"].toInt(), 112);
    QCOMPARE(h["north"].toDouble(), 54.25);
    QCOMPARE(h["west"].toDouble(), 5.875);
    QCOMPARE(h["maxalt"].toDouble(), 1234.5);
    QCOMPARE(h["rotation"].toDouble(), 12.5);
    QCOMPARE(h["graf_fo"].toInt(), 112);
    QCOMPARE(qint64(h["graf_size"].toInt()), jpegSize);
    // The parts follow one another without gaps: header, picture, mask. With a picture of 700
    // bytes the mask would start at 112 + 700 = 812. The folder has no profile, so the file ends
    // with the mask.
    QCOMPARE(qint64(h["alpha_fo"].toInt()), 112 + jpegSize);
    QCOMPARE(qint64(h["alpha_size"].toInt()), tgaSize);
    QCOMPARE(h["prof_size"].toInt(), 0);
    QCOMPARE(h["graf_type"].toInt(), 2);
    QCOMPARE(h["alpha_type"].toInt(), 5);
    QCOMPARE(QFileInfo(file).size(), 112 + jpegSize + tgaSize);

    // The parts as the independent reader cuts them open in the real tools.
    const QString jpg = mDir.filePath("part.jpg"), tga = mDir.filePath("part.tga");
    QCOMPARE(globefiles({"g3vizi-part", file, "0", "graphics", jpg}).exitCode, 0);
    QCOMPARE(globefiles({"g3vizi-part", file, "0", "alpha", tga}).exitCode, 0);
    // The decoded picture is thrown away; the exit code alone tells whether djpeg could read the
    // file.
    QCOMPARE(runTool("djpeg", {"-outfile", "/dev/null", jpg}).exitCode, 0);
    const SToolResult id = runTool("identify", {tga});
    QCOMPARE(id.exitCode, 0);
    QVERIFY(id.out.contains("24x12"));
    // The JPEG is stored byte for byte, not decoded and encoded again.
    QCOMPARE(readFile(jpg), readFile(folder + "/picture.jpg"));

    CMapSegment back;
    SImages im;
    QVERIFY(back.ReadMapSegment(c(file), 0, &im.graphics, &im.alpha, &im.profile));
    QCOMPARE(im.graphics.mWidth, 24);
    QCOMPARE(int(im.alpha.mData[0]), 200);
    QCOMPARE(im.profile.mData, nullptr);
}

void TestMapSegment::extractionRoundTrip()
{
    const QString folder = makeSegmentFolder(mDir.path(), "seg2", true);
    CMapSegment made;
    QVERIFY(made.CreateMapSegmentFile(c(folder), "seg2"));
    const QString base = folder; // seg2.g3vizi lies beside the folder
    CMapSegment extract;
    // ExtractMapSegment takes the path without ".g3vizi" and puts the parts into a folder with
    // "Ex" appended. The parts are named after the segment, not after the original files:
    // seg2.txt, seg2.jpg, seg2-A.tga.
    QVERIFY(extract.ExtractMapSegment(c(base)));
    const QString ex = base + "Ex";
    QVERIFY(QFile::exists(ex + "/seg2.txt"));
    QCOMPARE(runTool("djpeg", {"-outfile", "/dev/null", ex + "/seg2.jpg"}).exitCode, 0);
    QCOMPARE(runTool("identify", {ex + "/seg2-A.tga"}).exitCode, 0);
    QCOMPARE(readFile(ex + "/seg2.jpg"), readFile(folder + "/picture.jpg"));

    // Building again from the extracted folder gives the same file, byte for byte.
    CMapSegment again;
    // The second argument picks the info file, seg2.txt, while the output follows the folder,
    // seg2Ex.g3vizi. Equal bytes mean that the numbers survive the way through text and that the
    // changed part names leave no trace in the segment.
    QVERIFY(again.CreateMapSegmentFile(c(ex), "seg2"));
    QCOMPARE(readFile(ex + ".g3vizi"), readFile(base + ".g3vizi"));
}

void TestMapSegment::missingGraphicsPutsAlphaAt112()
{
    const QString folder = makeSegmentFolder(mDir.path(), "seg3", false);
    CMapSegment segment;
    // A picture that is named but missing does not stop the creation; it gets size 0 and the mask
    // moves up to directly behind the header.
    QVERIFY(segment.CreateMapSegmentFile(c(folder), "seg3"));
    const QJsonObject h = globefilesJson({"g3vizi-dump", folder + ".g3vizi"}).object();
    QCOMPARE(h["graf_size"].toInt(), 0);
    QCOMPARE(h["alpha_fo"].toInt(), 112);
    // A TGA header takes 18 bytes, so a larger size shows that pixels were stored too.
    QVERIFY(h["alpha_size"].toInt() > 18);

    // A folder without its info file makes no segment file.
    CMapSegment none;
    QDir().mkpath(mDir.filePath("empty"));
    QVERIFY(!none.CreateMapSegmentFile(c(mDir.filePath("empty")), "empty"));
    QVERIFY(!QFile::exists(mDir.filePath("empty.g3vizi")));
}

void TestMapSegment::infoFileLines()
{
    const QString path = mDir.filePath("lines.txt");
    writeFile(path,
        "north\t54\tx\r\nsouth\t47.5\r\nrotation\tabc\r\nfile\tpic.jpg\r\n"
        "bogus\t1\r\nalpha\tlast.tga");
    CMapSegment segment;
    // Starting values other than 0 tell two cases apart: a line that is skipped leaves the 11, a
    // line whose value is no number overwrites the 5 with 0.
    segment.mNorth = 11;
    segment.mRotation = 5;
    std::string graphics, alpha = "none";
    // Unknown keys and unusable lines do not make the read fail; a file that cannot be opened
    // does, as the last check shows.
    QVERIFY(segment.ReadInfoFile(c(path), &graphics, &alpha));
    QCOMPARE(segment.mNorth, 11.0); // three fields: not used
    QCOMPARE(segment.mSouth, 47.5);
    QCOMPARE(segment.mRotation, 0.0); // no number
    QCOMPARE(graphics, std::string("pic.jpg"));
    QCOMPARE(alpha, std::string("none")); // last line without its line end
    QVERIFY(!segment.ReadInfoFile(c(mDir.filePath("missing.txt")), &graphics, &alpha));
}

void TestMapSegment::infoFileNumbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("integer") << 54.0 << "54";
    QTest::newRow("fraction") << 47.125 << "47.125";
    // Fourteen significant digits are two before the point and twelve after it, with the last one
    // rounded: 12.345678901234567 becomes 12.345678901235.
    QTest::newRow("fourteen digits") << 12.345678901234567 << "12.345678901235";
    // Below 0.0001 the text changes to an exponent, as with printf's %g.
    QTest::newRow("small") << 0.00001 << "1e-05";
    QTest::newRow("negative") << -0.5 << "-0.5";
}

void TestMapSegment::infoFileNumbers()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    CMapSegment segment;
    segment.mNorth = value;
    const QString path = mDir.filePath("numbers.txt");
    QVERIFY(segment.WriteInfoFile(c(path), "a.jpg", ""));
    const QByteArray written = readFile(path);
    // Matching through to the next line makes sure that no further digits follow the number. The
    // fields that were not set are written as 0, not left out.
    QVERIFY(written.startsWith("north\t" + text.toLatin1() + "\r\nsouth\t0\r\n"));
    // The last line has its line end as well. ReadInfoFile needs it, since it passes over a last
    // line without one.
    QVERIFY(written.endsWith("rotation\t0\r\nfile\ta.jpg\r\nalpha\t\r\n"));
}

void TestMapSegment::batchCreationFromList()
{
    const QString list = mDir.filePath("batch");
    QDir().mkpath(list);
    makeSegmentFolder(list, "b1", true);
    makeSegmentFolder(list, "b2", true);
    // The list lies in the folder and carries its name. The DATE line and the FILE line without a
    // name have to be passed over without ending the run, so b2 stands behind them.
    writeFile(list + "/batch.txt", "DATE\t1\r\nFILE\tb1\r\nFILE\r\nFILE\tb2\r\n");
    // The tool names its folder relative to the current folder.
    const QString old = QDir::currentPath();
    QDir::setCurrent(mDir.path());
    CMapSegment().CreateMapSegmentFiles("batch");
    // The current folder belongs to the whole process. It is set back before the first check,
    // because a failing check would leave the test and keep the later ones in the wrong folder.
    QDir::setCurrent(old);
    QVERIFY(QFile::exists(list + "/b1.g3vizi"));
    QVERIFY(QFile::exists(list + "/b2.g3vizi"));
    QCOMPARE(globefilesJson({"g3vizi-dump", list + "/b2.g3vizi"}).object()["graf_fo"].toInt(), 112);
}

QTEST_GUILESS_MAIN(TestMapSegment)
#include "tst_mapsegment.moc"
