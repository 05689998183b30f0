// Segment grid: columns per level, validity, positions to segments, the two orderings and the
// text forms.
#include "util/CSegment.h"

#include <QtTest>

#include <cmath>
#include <set>

// Lets CSegment travel through QVariant, which addColumn and QFETCH need in the validity and
// ordering tables. It has to stand before the class, whose inline bodies already use the type.
Q_DECLARE_METATYPE(CSegment)

class TestSegment : public QObject
{
    Q_OBJECT

private slots:
    // The rows pin the steps where the column count does not double: it triples from 1600 to 4800
    // between levels 7 and 8, and 15360 / 1.6 means 9600 columns at level 9. Levels -1 and 15 give
    // 0 columns.
    void columnsFollowTheGrid_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("columns");
        QTest::newRow("0") << 0 << 10;
        QTest::newRow("7") << 7 << 1600;
        QTest::newRow("8 triples 7") << 8 << 4800;
        QTest::newRow("10 is 1.6 times 9") << 10 << 15360;
        QTest::newRow("14") << 14 << 245760;
        QTest::newRow("below") << -1 << 0;
        QTest::newRow("above") << 15 << 0;
    }
    void columnsFollowTheGrid()
    {
        QFETCH(int, level);
        QFETCH(int, columns);
        QCOMPARE(GetSegmentColumns(level), columns);
        // A segment spans as many degrees of latitude as of longitude, and 180 is half of 360.
        // Outside the level range this still holds as 0 rows.
        QCOMPARE(GetSegmentRows(level), columns / 2);
    }

    void validity_data()
    {
        QTest::addColumn<CSegment>("segment");
        QTest::addColumn<bool>("valid");
        QTest::newRow("first") << CSegment(0, 0, 0, 0) << true;
        // Level 0 has 10 columns and 5 rows counted from zero, so (9, 4) is valid while column 10
        // and row 5 are one past the end.
        QTest::newRow("last") << CSegment(9, 4, 0, 0) << true;
        QTest::newRow("column 10") << CSegment(10, 0, 0, 0) << false;
        QTest::newRow("row 5") << CSegment(0, 5, 0, 0) << false;
        QTest::newRow("negative") << CSegment(-1, 0, 0, 0) << false;
        QTest::newRow("level 15") << CSegment(0, 0, 15, 0) << false;
        QTest::newRow("level -1") << CSegment(0, 0, -1, 0) << false;
    }
    void validity()
    {
        QFETCH(CSegment, segment);
        QFETCH(bool, valid);
        QCOMPARE(segment.IsValid(), valid);
    }

    // Columns count east from -180 and rows count south from +90, both rounded down. At level 8 a
    // segment is 360 / 4800 = 0.075 degrees wide, so longitude 10 gives 190 / 0.075 = 2533.3 and
    // latitude 50 gives 40 / 0.075 = 533.3. The south-east corner is not clamped: it yields (10,
    // 5), which IsValid refuses.
    void positionToSegment_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("lat");
        QTest::addColumn<int>("xs");
        QTest::addColumn<int>("ys");
        QTest::newRow("north-west corner") << 0 << -180.0 << 90.0 << 0 << 0;
        QTest::newRow("south-east corner is outside") << 0 << 180.0 << -90.0 << 10 << 5;
        QTest::newRow("near the origin") << 3 << -0.5 << 0.5 << 49 << 24;
        QTest::newRow("view centre at start") << 0 << -90.0 << 0.0 << 2 << 2;
        QTest::newRow("level 8") << 8 << 10.0 << 50.0 << 2533 << 533;
    }
    void positionToSegment()
    {
        QFETCH(int, level);
        QFETCH(double, lon);
        QFETCH(double, lat);
        QFETCH(int, xs);
        QFETCH(int, ys);
        // No row expects -1, so an output that is never written fails the comparison.
        int x = -1, y = -1;
        LonLatToSegment(level, float(lon), float(lat), &x, &y);
        QCOMPARE(x, xs);
        QCOMPARE(y, ys);
        const CSegment single(level, lon, lat);
        QCOMPARE(single.xs, xs);
        QCOMPARE(single.ys, ys);
        QCOMPARE(single.level, level);
        // A segment built from a position alone gets type 8, the void type.
        QCOMPARE(single.type, 8);
        CSegment s;
        s.SetFromLonLat(level, lon, lat);
        QCOMPARE(s.xs, xs);
        QCOMPARE(s.ys, ys);
        QCOMPARE(s.level, level);
    }

    void radiansGiveFractions()
    {
        // Level 0: 36 degrees a segment. 18 degrees east and south of a segment corner.
        CSegment s;
        double fx = -1, fy = -1;
        // Longitude -126 lies 54 degrees from the west edge and 54 / 36 = 1.5, which is column 1
        // and fraction 0.5; latitude 36 does the same from the north. The fractions are compared
        // with a tolerance because the radians are rounded.
        s.SetFromRadians(
            0, (-180.0 + 36 + 18) * M_PI / 180, (90.0 - 36 - 18) * M_PI / 180, &fx, &fy);
        QCOMPARE(s.xs, 1);
        QCOMPARE(s.ys, 1);
        QCOMPARE(s.level, 0);
        QVERIFY(std::abs(fx - 0.5) < 1e-9);
        QVERIFY(std::abs(fy - 0.5) < 1e-9);
    }

    // The order is type, level, row, column, and type 8 on either side skips the type step. Both
    // directions are tested because two segments count as equal when neither is less, as std::set
    // sees it.
    void ordering_data()
    {
        QTest::addColumn<CSegment>("a");
        QTest::addColumn<CSegment>("b");
        QTest::addColumn<bool>("aLess");
        QTest::addColumn<bool>("bLess");
        QTest::newRow("void matches any type")
            << CSegment(3, 2, 5, 0) << CSegment(3, 2, 5, 8) << false << false;
        QTest::newRow("types decide")
            << CSegment(3, 2, 5, 0) << CSegment(3, 2, 5, 1) << true << false;
        QTest::newRow("row before column")
            << CSegment(9, 1, 5, 1) << CSegment(0, 2, 5, 1) << true << false;
        QTest::newRow("type before level")
            << CSegment(0, 0, 2, 0) << CSegment(0, 0, 1, 1) << true << false;
        QTest::newRow("level with void")
            << CSegment(0, 0, 2, 8) << CSegment(0, 0, 1, 1) << false << true;
    }
    void ordering()
    {
        QFETCH(CSegment, a);
        QFETCH(CSegment, b);
        QFETCH(bool, aLess);
        QFETCH(bool, bLess);
        QCOMPARE(a < b, aLess);
        QCOMPARE(b < a, bLess);
    }

    void voidKeyFindsAnyType()
    {
        std::set<CSegment> set {CSegment(4, 2, 3, 5)};
        // The lookup goes through operator<, so a key of type 8 finds the stored segment of type
        // 5, and the iterator shows the stored type.
        const auto it = set.find(CSegment(4, 2, 3, 8));
        QVERIFY(it != set.end());
        QCOMPARE(it->type, 5);
    }

    void weightedOrdering()
    {
        const SWeightedSegment light(CSegment(9, 9, 2, 0), 0.5f);
        const SWeightedSegment heavy(CSegment(0, 0, 2, 7), 1.5f);
        QVERIFY(light < heavy); // weight before row and column
        QVERIFY(!(heavy < light));
        const SWeightedSegment coarse(CSegment(0, 0, 1, 0), 9.0f);
        QVERIFY(coarse < light); // level first
        // NaN compares false with any weight, and the test requires the pair to count as equal.
        // Going on to the rows would put row 0 before row 9 and make nan < light true.
        const SWeightedSegment nan(CSegment(0, 0, 2, 0), std::nanf(""));
        QVERIFY(!(nan < light));
        QVERIFY(!(light < nan));
        // With equal weights row 3 comes before row 4, although column 1 is greater than column 0.
        QVERIFY(
            SWeightedSegment(CSegment(1, 3, 2, 0), 1) < SWeightedSegment(CSegment(0, 4, 2, 9), 1));
    }

    void textForms()
    {
        const CSegment s(12, 7, 3, 0);
        QCOMPARE(QString::fromStdString(SegmentToString(s)), QString("xs=12 ys=7 L=3 Type=0"));
        QCOMPARE(
            QString::fromStdString(s.GetInfoText()), QString("Type:0 Xseg=12 Yseg=7 Level=3\n"));
        QCOMPARE(QString(SegmentTypeName(8)), QString("void"));
        QCOMPARE(QString(SegmentTypeName(0)), QString("Unbekannt"));
        // A type without a name, even a negative one, has to give the fallback text.
        QCOMPARE(QString(CSegment(0, 0, 0, -1).TypeName()), QString("Unbekannt"));
    }
};

// No application object is created, so nothing tested here may depend on one.
QTEST_APPLESS_MAIN(TestSegment)
#include "tst_segment.moc"
