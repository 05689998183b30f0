/*
 * Checks the geometry of float rectangles and vectors: borders, overlap, distances, size
 * comparison and rotation. Table rows hold the edge cases, often one float step beside a border,
 * and the slot of the same name evaluates them. The expected numbers follow from a rectangle given
 * as left, top, width and height, with y growing downwards. Exactly representable results are
 * mostly compared directly, rounded ones within a small tolerance.
 */
#include "core/FloatRect.h"

#include <QtTest>

#include <cmath>
#include <limits>

// Lets a FloatRect travel through the test tables, whose cells are fetched by meta type.
Q_DECLARE_METATYPE(FloatRect)

class TestFloatRect : public QObject
{
    Q_OBJECT

private slots:
    void containsBorders_data();
    void containsBorders();
    void intersects_data();
    void intersects();
    void overlap_data();
    void overlap();
    void centresAndDistances();
    void sizesAndCopies();
    void rotation();
};

void TestFloatRect::containsBorders_data()
{
    QTest::addColumn<float>("px");
    QTest::addColumn<float>("py");
    QTest::addColumn<bool>("inside");
    const float right = 1.0f + 3.0f;
    QTest::newRow("corner") << 1.0f << 2.0f << true;
    QTest::newRow("right edge") << right << 3.0f << true;
    QTest::newRow("bottom edge") << 2.0f << 6.0f << true;
    QTest::newRow("beyond right") << std::nextafter(right, 10.0f) << 3.0f << false;
    QTest::newRow("beyond bottom") << 2.0f << std::nextafter(6.0f, 10.0f) << false;
    QTest::newRow("before left") << std::nextafter(1.0f, 0.0f) << 3.0f << false;
    // Comparisons with NaN are false, so a test written as "not outside" would wrongly let this
    // point in.
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 3.0f << false;
}

void TestFloatRect::containsBorders()
{
    QFETCH(float, px);
    QFETCH(float, py);
    QFETCH(bool, inside);
    // Spans x from 1 to 4 and y from 2 to 6, with all four borders belonging to it.
    const FloatRect rect(1, 2, 3, 4);
    QCOMPARE(rect.contains(px, py), inside);
    QCOMPARE(rect.contains(Vector2(px, py)), inside);
    QVERIFY(rect.contains(4, 6));
    QVERIFY(!rect.contains(5, 6));
}

void TestFloatRect::intersects_data()
{
    QTest::addColumn<FloatRect>("other");
    QTest::addColumn<bool>("result");
    // Touching counts as intersecting: 0 + 10 meets the other's left edge at 10.
    QTest::newRow("shared edge") << FloatRect(10, 0, 5, 5) << true;
    QTest::newRow("shared corner") << FloatRect(10, 10, 5, 5) << true;
    QTest::newRow("inside") << FloatRect(2, 2, 1, 1) << true;
    QTest::newRow("apart in x") << FloatRect(10.5f, 0, 5, 5) << false;
    QTest::newRow("apart in y") << FloatRect(0, -6, 5, 5) << false;
}

void TestFloatRect::intersects()
{
    QFETCH(FloatRect, other);
    QFETCH(bool, result);
    const FloatRect rect(0, 0, 10, 10);
    QCOMPARE(rect.intersects(other), result);
    // The answer must not depend on which rectangle is asked.
    QCOMPARE(other.intersects(rect), result);
}

void TestFloatRect::overlap_data()
{
    QTest::addColumn<FloatRect>("a");
    QTest::addColumn<FloatRect>("b");
    QTest::addColumn<float>("ox");
    QTest::addColumn<float>("oy");
    // Per axis the amount is the sum of the half sizes less the centre distance, positive only if
    // a's centre lies beyond b's. Equal centres give the negative sign: 5 + 5 - 0 becomes -10.
    QTest::newRow("itself") << FloatRect(3, 4, 10, 6) << FloatRect(3, 4, 10, 6) << -10.0f << -6.0f;
    // The centres are 10.6 apart and the half widths add up to 10.4. Cut to 10 the distance still
    // counts as overlapping, while the amount uses the full value: 10.4 - 10.6 = -0.2.
    QTest::newRow("truncated centre distance")
        << FloatRect(10.6f, 0, 10.4f, 10) << FloatRect(0, 0, 10.4f, 10) << -0.2f << -10.0f;
    // Apart on one axis is enough for zero on both, although the y ranges coincide.
    QTest::newRow("apart") << FloatRect(20, 0, 10, 10) << FloatRect(0, 0, 10, 10) << 0.0f << 0.0f;
    QTest::newRow("pushed right") << FloatRect(5, 0, 10, 10) << FloatRect(0, 0, 10, 10) << 5.0f
                                  << -10.0f;
    // Centres (5, 7) and (10, 5): x gives 10 - 5 with a negative sign, y gives 10 - 2 = 8.
    QTest::newRow("pushed left") << FloatRect(0, 2, 10, 10) << FloatRect(5, 0, 10, 10) << -5.0f
                                 << 8.0f;
}

void TestFloatRect::overlap()
{
    QFETCH(FloatRect, a);
    QFETCH(FloatRect, b);
    QFETCH(float, ox);
    QFETCH(float, oy);
    const Vector2 result = a.overlap(b);
    QVERIFY2(std::fabs(result.x - ox) < 1e-4f, qPrintable(QString::number(result.x)));
    QVERIFY2(std::fabs(result.y - oy) < 1e-4f, qPrintable(QString::number(result.y)));
}

void TestFloatRect::centresAndDistances()
{
    const FloatRect rect(0, 0, 4, 2);
    QCOMPARE(rect.centre().x, 2.0f);
    QCOMPARE(rect.centre().y, 1.0f);
    QCOMPARE(rect.bottomCentre().x, 2.0f);
    QCOMPARE(rect.bottomCentre().y, 2.0f);
    // Its centre is (5, 5), which is (3, 4) away from (2, 1) and so at distance 5.
    const FloatRect other(3, 4, 4, 2);
    QCOMPARE(rect.distanceTo(other), 5.0f);
    QCOMPARE(distance(rect.centre(), other.centre()), 5.0f);
    // Points from the argument towards the object and has length 1: (3, 4) / 5.
    const Vector2 direction = other.directionFrom(rect);
    QCOMPARE(direction.x, 0.6f);
    QCOMPARE(direction.y, 0.8f);
    // Equal centres have distance 0; the result must be the zero vector and not the NaN of a
    // division by it.
    const Vector2 none = rect.directionFrom(rect);
    QCOMPARE(none.x, 0.0f);
    QCOMPARE(none.y, 0.0f);
}

void TestFloatRect::sizesAndCopies()
{
    const FloatRect a(1, 2, 3, 4);
    const FloatRect b(9, 9, 3, 4);
    QVERIFY(a.sameSize(b));
    QVERIFY(!a.differentSize(b));
    QVERIFY(a.differentSize(FloatRect(1, 2, 3, 5)));
    QVERIFY(!a.sameSize(FloatRect(1, 2, std::numeric_limits<float>::quiet_NaN(), 4)));
    FloatRect c;
    QCOMPARE(c.x + c.y + c.width + c.height, 0.0f);
    c = a;
    // Assigning a rectangle to itself must leave its values alone.
    c = c;
    QCOMPARE(c.x, 1.0f);
    QCOMPARE(c.height, 4.0f);
}

void TestFloatRect::rotation()
{
    // Both components non-zero, so each term of the turn shows: (3, 4) turns to (-4, 3).
    Vector2 v(3, 4);
    // The angle is in radians and the vector is changed in place. The float nearest to a quarter
    // turn has a cosine slightly off 0, hence the tolerance.
    v.rotate(float(M_PI / 2));
    QVERIFY(std::fabs(v.x + 4.0f) < 1e-5f);
    QVERIFY(std::fabs(v.y - 3.0f) < 1e-5f);
    QCOMPARE(Vector2::zero().x, 0.0f);
}

QTEST_GUILESS_MAIN(TestFloatRect)
#include "tst_floatrect.moc"
