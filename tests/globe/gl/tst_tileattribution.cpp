// Attribution of the aerial imagery: areas and schemes read from the provider's XML, the
// lookup by view position, and the dark box with the logo at device pixel ratio 2.
#include "GlTestContext.h"

#include "gl/CTileAttribution.h"
#include "gl/TileAttributionBox.h"
#include "util/GlobalValues.h"
#include "util/XmlReaderTree.h"

#include "../../TestTools.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Two overlapping areas (one rectangle given right to left), a third apart; the "normal"
// scheme names them in its own order, a second scheme only one.
const char kXml[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<provider><wrapper>
 <areas>
  <area name="Europe"><geoRect left="20" right="-10" top="35" bottom="70"/></area>
  <area name="Germany"><geoRect left="5" right="15" top="47" bottom="55"/>
   <geoRect left="100" right="101" top="0" bottom="1"/></area>
  <area name="Pacific"><geoRect left="-180" right="-120" top="-40" bottom="40"/></area>
 </areas>
 <schemes>
  <scheme name="terrain"><copyright zoomMin="1" zoomMax="20" area="Europe">T Europe</copyright></scheme>
  <scheme name="normal">
   <copyright zoomMin="3" zoomMax="18" area="Germany">DE Data</copyright>
   <copyright zoomMin="1" zoomMax="9" area="Europe">EU Data</copyright>
   <copyright zoomMin="1" zoomMax="9" area="Europe">EU Data</copyright>
   <copyright area="Pacific">Ocean</copyright>
   <copyright area="Pacific">© Institut Géographique</copyright>
  </scheme>
 </schemes>
</wrapper></provider>
)";

} // namespace

class TestTileAttribution : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void readsAreasAndSchemes();
    void texts_data();
    void texts();
    void noNormalSchemeGivesNothing();
    void boxAtPixelRatioTwo();

private:
    QTemporaryDir mDir;
    CTileAttribution mAttribution;
};

void TestTileAttribution::initTestCase()
{
    QVERIFY(testtools::writeFile(mDir.filePath("heremaps.xml"), kXml));
    SXmlReaderNode *tree = LoadXmlReaderTree(mDir.filePath("heremaps.xml").toStdString());
    QVERIFY(tree);
    mAttribution.Parse(tree);
    FreeXmlReaderTree(tree);
}

void TestTileAttribution::readsAreasAndSchemes()
{
    QCOMPARE(int(mAttribution.mAreas.size()), 3);
    const CTileAttribution::SRect &swapped = mAttribution.mAreas[0].mRects[0];
    QCOMPARE(swapped.mLeft, -10.0);
    QCOMPARE(swapped.mRight, 20.0);
    QCOMPARE(int(mAttribution.mAreas[1].mRects.size()), 2);
    QCOMPARE(int(mAttribution.mSchemes.size()), 2);
    const CTileAttribution::SEntry &last = mAttribution.mSchemes[1].mEntries[3];
    QCOMPARE(QString::fromStdString(last.mText), QString("Ocean"));
    QCOMPARE(last.mZoomMin, 0); // missing attributes read as 0
    QCOMPARE(mAttribution.mSchemes[1].mEntries[0].mZoomMax, 18);
}

void TestTileAttribution::texts_data()
{
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("swapped rectangle holds 15")
        << 15.0 << 40.0 << QStringList {"EU Data", "EU Data"};
    QTest::newRow("overlap, scheme order")
        << 10.0 << 50.0 << QStringList {"DE Data", "EU Data", "EU Data"};
    QTest::newRow("edge is inside") << -10.0 << 70.0 << QStringList {"EU Data", "EU Data"};
    QTest::newRow("second rectangle") << 100.5 << 0.5 << QStringList {"DE Data"};
    // Texts come in the code page of the globe's fonts: the copyright sign and the accent
    // one byte each.
    QTest::newRow("corner of the Pacific")
        << -180.0 << -40.0
        << QStringList {"Ocean", QString::fromLatin1("\xA9 Institut G\xE9ographique")};
    QTest::newRow("nowhere") << 60.0 << -60.0 << QStringList();
}

void TestTileAttribution::texts()
{
    QFETCH(double, lon);
    QFETCH(double, lat);
    QFETCH(QStringList, texts);
    std::vector<std::string> out;
    mAttribution.GetTexts(5, lon, lat, out, "normal");
    QStringList got;
    for (const std::string &t : out)
        got << QString::fromLatin1(t.c_str());
    QCOMPARE(got, texts);
}

void TestTileAttribution::noNormalSchemeGivesNothing()
{
    CTileAttribution only;
    only.mAreas = mAttribution.mAreas;
    only.mSchemes = {mAttribution.mSchemes[0]};
    std::vector<std::string> out;
    only.GetTexts(5, 10, 50, out, "normal");
    QVERIFY(out.empty());
    only.GetTexts(5, 10, 50, out, "terrain");
    QCOMPARE(int(out.size()), 1);
}

void TestTileAttribution::boxAtPixelRatioTwo()
{
    GlTestContext gl;
    QVERIFY2(gl.Create(800, 200), qPrintable(gl.Error()));
    // A 64 x 32 logo of pure red: at a quarter size times 2 it covers 32 x 16 pixels.
    const QString logo = mDir.filePath("logo.png");
    QCOMPARE(
        testtools::runTool("convert", {"-size", "64x32", "xc:red", "PNG24:" + logo}).exitCode, 0);
    InitTileAttribution(
        mDir.filePath("missing.xml").toLocal8Bit().constData(), logo.toLocal8Bit().constData());
    GlobalSetDevicePixelRatio(2);
    gl.Ortho(1, 1, 1);
    DrawTileAttributionBox(0);
    glFinish();
    // Inside the box (dark over white), outside it (white), the logo (red).
    auto isDark = [&](int x, int y) { return gl.Pixel(x, y)[0] < 220 && gl.Pixel(x, y)[0] > 100; };
    QVERIFY(isDark(639, 71));
    QVERIFY(isDark(300, 1));
    QCOMPARE(gl.Pixel(640, 10)[0], 255);
    QCOMPARE(gl.Pixel(10, 72)[0], 255);
    QCOMPARE(gl.Pixel(10, 72)[1], 255);
    QCOMPARE(gl.Pixel(31, 15)[0], 255);
    QCOMPARE(gl.Pixel(31, 15)[1], 0);
    QVERIFY(isDark(33, 5));
    QVERIFY(isDark(5, 17));
    GlobalSetDevicePixelRatio(1);
}

QTEST_MAIN(TestTileAttribution)
#include "tst_tileattribution.moc"
