// Map codes and names, the atlas code of ISBNs and map names, and the globe conversions.
#include "engine/MapCodes.h"
#include "engine/SAtlasKarte.h"
#include "gl/CVector3.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

// Checks the packing of atlas page codes, the text forms of map names and map codes, the
// conversion of heights and positions to globe units, a file test and a shared vector buffer. Most
// checks run from tables: a data slot fills named rows, and the test slot of the same name runs
// once for each row, passing the inputs to the engine function and comparing its result. The class
// has no fields, so nothing carries over from one test to the next.
class TestMapCodes : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a table with its test by name alone, the test's name plus _data, so the two
    // must be renamed together.
    void pageCodes_data();
    void pageCodes();
    void pageCodeFieldsSpill();
    void mapNames_data();
    void mapNames();
    void atlasCodeFromIsbn_data();
    void atlasCodeFromIsbn();
    void atlasCodeFromMapName_data();
    void atlasCodeFromMapName();
    void parseMapCode_data();
    void parseMapCode();
    void globeUnits();
    void geoToGlobe_data();
    void geoToGlobe();
    void fileCanBeOpened();
    void glVectorIsShared();
};

void TestMapCodes::pageCodes_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("map");
    QTest::addColumn<int>("letter");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("partIndex");
    // Part 1 sets bit 30 and part 2 leaves it clear. With page 12 from bit 16 and map 3 from bit
    // 8, this row's code is 0x400C0300.
    QTest::newRow("part 1") << 1 << 12 << 3 << 0 << (0x40000000 | (12 << 16) | (3 << 8)) << 0;
    QTest::newRow("part 2") << 2 << 12 << 3 << 0 << ((12 << 16) | (3 << 8)) << 1;
    QTest::newRow("letter b") << 1 << 7 << 2 << 2 << (0x40000000 | (7 << 16) | (2 << 8) | 2) << 0;
    // The widest figures that fit: 4095 fills the 12 page bits, and 255 fills the 8 bits each of
    // map and letter.
    QTest::newRow("largest fields") << 2 << 4095 << 255 << 255 << 0x0fffffff << 1;
}

void TestMapCodes::pageCodes()
{
    QFETCH(int, part);
    QFETCH(int, page);
    QFETCH(int, map);
    QFETCH(int, letter);
    QFETCH(int, code);
    QFETCH(int, partIndex);
    QCOMPARE(EncodePageCode(part, page, map, letter), code);
    QCOMPARE(PageCodePage(code), page);
    QCOMPARE(PageCodeMap(code), map);
    QCOMPARE(PageCodePartIndex(code), partIndex);
    // No row expects -1, so an output that DecodePageCode fails to write shows up.
    int p = -1, m = -1, l = -1;
    DecodePageCode(code, &p, &m, &l);
    QCOMPARE(p, page);
    QCOMPARE(m, map);
    QCOMPARE(l, letter);
}

void TestMapCodes::pageCodeFieldsSpill()
{
    // Stored scene codes were written unmasked; a figure of 256 lands in the page field.
    QCOMPARE(PageCodePage(EncodePageCode(2, 0, 256, 0)), 1);
    // A letter of 256 is 1 << 8, the lowest bit of the map field.
    QCOMPARE(PageCodeMap(EncodePageCode(2, 0, 0, 256)), 1);
    // 4096 << 16 sets bit 28, just above the page field, so the page reads back as 0.
    QCOMPARE(PageCodePage(EncodePageCode(2, 4096, 0, 0)), 0);
}

void TestMapCodes::mapNames_data()
{
    QTest::addColumn<int>("atlas");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("map");
    QTest::addColumn<int>("letter");
    QTest::addColumn<QString>("name");
    // The page is padded to at least three digits and never cut: 5 gives 005, while 1234 stays
    // whole.
    QTest::newRow("short page") << 123456 << 5 << 1 << 0 << "123456_005_1";
    QTest::newRow("two digits") << 123456 << 40 << 1 << 0 << "123456_040_1";
    QTest::newRow("three digits") << 123456 << 100 << 1 << 0 << "123456_100_1";
    QTest::newRow("four digits") << 123456 << 1234 << 1 << 0 << "123456_1234_1";
    // Letter 0 adds nothing to the name, 1 adds a and 2 adds b.
    QTest::newRow("letter b") << 123456 << 7 << 2 << 2 << "123456_007_2b";
    QTest::newRow("letter a") << 123456 << 0 << 12 << 1 << "123456_000_12a";
}

void TestMapCodes::mapNames()
{
    QFETCH(int, atlas);
    QFETCH(int, page);
    QFETCH(int, map);
    QFETCH(int, letter);
    QFETCH(QString, name);
    QCOMPARE(QString::fromStdString(BuildMapName(atlas, page, map, letter)), name);
}

void TestMapCodes::atlasCodeFromIsbn_data()
{
    QTest::addColumn<QString>("isbn");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("code");
    QTest::newRow("four hyphens") << "978-0-00-123456-7" << true << 123456;
    QTest::newRow("three hyphens") << "978-000-123456-7" << false << -1;
    QTest::newRow("five hyphens") << "978-0-00-123456-7-1" << false << -1;
    // The code is the fourth of exactly five parts. Empty parts must be kept when splitting: here
    // they are nothing, 0, nothing, 654321 and nothing.
    QTest::newRow("empty parts count") << "-0--654321-" << true << 654321;
}

void TestMapCodes::atlasCodeFromIsbn()
{
    QFETCH(QString, isbn);
    QFETCH(bool, ok);
    QFETCH(int, code);
    int out = -1;
    QCOMPARE(AtlasCodeFromIsbn(isbn.toStdString(), &out), ok);
    QCOMPARE(out, code);
}

void TestMapCodes::atlasCodeFromMapName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("code");
    QTest::newRow("map name") << "123456_012_3" << true << 123456;
    // One underscore is enough, as only the number before the first one is read.
    QTest::newRow("two parts") << "42_x" << true << 42;
    QTest::newRow("no underscore") << "123456" << false << -1;
}

void TestMapCodes::atlasCodeFromMapName()
{
    QFETCH(QString, name);
    QFETCH(bool, ok);
    QFETCH(int, code);
    int out = -1;
    QCOMPARE(AtlasCodeFromMapName(name.toStdString(), &out), ok);
    QCOMPARE(out, code);
}

void TestMapCodes::parseMapCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QList<int>>("fields");
    // The nines are the values the test puts in beforehand: a text with too few parts must leave
    // every field as it was, even though four numbers could be read.
    QTest::newRow("four parts") << "1_2_3_4" << false << QList<int> {9, 9, 9, 9, 9};
    QTest::newRow("five parts") << "623501_1_40_2_0" << true << QList<int> {623501, 1, 40, 2, 0};
    QTest::newRow("sixth ignored") << "1_2_3_4_5_6" << true << QList<int> {1, 2, 3, 4, 5};
}

void TestMapCodes::parseMapCode()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QList<int>, fields);
    SAtlasKarte map {9, 9, 9, 9, 9};
    QCOMPARE(ParseMapCode(text.toStdString(), &map), ok);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    QCOMPARE((QList<int> {map.mAtlas, map.mTeil, map.mSeite, map.mKarte, map.mZeit}), fields);
}

void TestMapCodes::globeUnits()
{
    // 6372500 is the height that equals the globe's radius of 25 units, so 1000 gives 25000 /
    // 6372500, about 0.003923.
    QCOMPARE(HeightToGlobeUnits(6372500), 25.0);
    QCOMPARE(HeightToGlobeUnits(0), 0.0);
    QVERIFY(std::fabs(HeightToGlobeUnits(1000) - 0.003923107) < 1e-9);
}

void TestMapCodes::geoToGlobe_data()
{
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("alt");
    // The column type, the row values and the QFETCH type must agree, hence the f suffix on the
    // scales.
    QTest::addColumn<float>("scale");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z");
    QTest::newRow("180 E") << 180.0 << 0.0 << 0.0 << 1.0f << 25.0 << 0.0 << 0.0;
    QTest::newRow("90 E") << 90.0 << 0.0 << 0.0 << 1.0f << 0.0 << 0.0 << 25.0;
    QTest::newRow("north pole") << 0.0 << 90.0 << 0.0 << 1.0f << 0.0 << 25.0 << 0.0;
    // The altitude is multiplied by the scale and added to the radius: 25 + 2 * 0.5 = 26.
    QTest::newRow("altitude scaled") << 180.0 << 0.0 << 2.0 << 0.5f << 26.0 << 0.0 << 0.0;
    QTest::newRow("Berlin") << 13.4 << 52.5 << 0.0 << 1.0f << -14.8047108 << 19.8338335
                            << 3.5269796;
    // Longitude 0 points along negative x, the opposite of the 180 E row; y runs through the
    // poles.
    QTest::newRow("0 E") << 0.0 << 0.0 << 0.0 << 1.0f << -25.0 << 0.0 << 0.0;
}

void TestMapCodes::geoToGlobe()
{
    QFETCH(double, lon);
    QFETCH(double, lat);
    QFETCH(double, alt);
    QFETCH(float, scale);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, z);
    const double position[3] = {lon, lat, alt};
    double point[3] = {-1, -1, -1};
    GeoToGlobe(position, point, 25.0, scale);
    // Near 25 neighbouring floats lie about 2e-6 apart, so x and z get a wider tolerance than y.
    QVERIFY2(std::fabs(point[0] - x) < 1e-5, qPrintable(QString::number(point[0])));
    QVERIFY2(std::fabs(point[1] - y) < 1e-7, qPrintable(QString::number(point[1])));
    QVERIFY2(std::fabs(point[2] - z) < 1e-5, qPrintable(QString::number(point[2])));
    // x and z are stored at single precision, y at double precision.
    QCOMPARE(point[0], double(float(point[0])));
    QCOMPARE(point[2], double(float(point[2])));
}

void TestMapCodes::fileCanBeOpened()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.bin");
    // This must run before the file is created below; an empty file is then enough to count as
    // openable.
    QVERIFY(!FileCanBeOpened(QFile::encodeName(path).constData()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(FileCanBeOpened(QFile::encodeName(path).constData()));
    QVERIFY(!FileCanBeOpened(QFile::encodeName(dir.path() + "/missing/a.bin").constData()));
}

void TestMapCodes::glVectorIsShared()
{
    float *a = MakeGlVector4(CVector3<float>(1, 2, 3), 4);
    QCOMPARE(a[3], 4.0f);
    float *b = MakeGlVector4(CVector3<float>(5, 6, 7), 0);
    // Both calls return the same buffer, so the second overwrites what a points to. A caller must
    // use or copy the values before the next call.
    QCOMPARE(a, b);
    QCOMPARE(a[0], 5.0f);
    QCOMPARE(a[3], 0.0f);
}

// Runs without a GUI application, so these tests need no display.
QTEST_GUILESS_MAIN(TestMapCodes)
#include "tst_mapcodes.moc"
