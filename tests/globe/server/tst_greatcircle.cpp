// Great-circle distance, meridian difference and course against an independent geodesic
// computation (haversine and atan2 bearing, run in Python at test time) on the same sphere.
#include "util/GreatCircle.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QtTest>

#include <cmath>

namespace {

// Reads a JSON list of [lon1, lat1, lon2, lat2] in degrees from standard input and writes
// [distance in km, course in radians] for each, in the same order. R has to match kEarthRadiusKm,
// since another radius would scale all distances. The min(1.0, ...) keeps rounding from pushing
// asin out of its range for opposite points.
const char *kPeer = R"(
import json, math, sys
R = 6372.79549184168809
out = []
for lon1, lat1, lon2, lat2 in json.load(sys.stdin):
    p1, p2 = math.radians(lat1), math.radians(lat2)
    dl = math.radians(lon2 - lon1)
    a = math.sin((p2 - p1) / 2) ** 2 + math.cos(p1) * math.cos(p2) * math.sin(dl / 2) ** 2
    d = 2 * R * math.asin(min(1.0, math.sqrt(a)))
    y = math.sin(dl) * math.cos(p2)
    x = math.cos(p1) * math.sin(p2) - math.sin(p1) * math.cos(p2) * math.cos(dl)
    out.append([d, math.atan2(y, x)])
json.dump(out, sys.stdout)
)";

struct SPair
{
    double lon1, lat1, lon2, lat2;
};

// The position of a row ties it to its result in mPeer. New rows need no other change, as the
// count is taken from the array.
const SPair kPairs[] = {
    {13.4, 52.5, 2.35, 48.86}, // Berlin - Paris
    {-74.0, 40.7, 139.7, 35.7}, // New York - Tokyo
    {0, 0, 10, 0},
    {0, 0, -10, 0},
    {0, 0, 0, 10},
    {170, 10, -170, -10},
    {-170, 5, 170, 5},
    {151.2, -33.9, -0.1, 51.5}, // Sydney - London
    {10, 50, 10.001, 50.001}, // about 130 m
    {45, 89.9, -135, 89.9}, // across the pole
    {-58.4, -34.6, 37.6, 55.8},
};

} // namespace

// Compares the great-circle functions with a second computation and with values known in advance.
// initTestCase() sends kPairs through the Python script once and keeps the answers, which the two
// peer tests walk by index. The remaining tests need no peer: they fix the edge cases, such as
// identical points, poles, the date line and opposite meridians. Points go in as degrees,
// longitude first; courses and the angles of GreatCircleCourse come out in radians, while
// LongitudeDifference answers in degrees.
class TestGreatCircle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void distanceAgreesWithPeer();
    void courseAgreesWithPeer();
    void identicalPointsGiveZero_data();
    void identicalPointsGiveZero();
    void polesAreHalfCircumferenceApart();
    void longitudeDifference_data();
    void longitudeDifference();
    void courseOfCardinalDirections_data();
    void courseOfCardinalDirections();
    void courseWithoutOutputReturnsAngle();

private:
    // Element i is the pair [distance, course] for kPairs[i]. If initTestCase() fails, Qt Test
    // does not run the tests that depend on it.
    QJsonArray mPeer;
};

void TestGreatCircle::initTestCase()
{
    QJsonArray input;
    for (const SPair &p : kPairs)
        input.append(QJsonArray {p.lon1, p.lat1, p.lon2, p.lat2});
    QProcess py;
    py.start("python3", {"-c", kPeer});
    QVERIFY(py.waitForStarted());
    py.write(QJsonDocument(input).toJson());
    // json.load reads up to the end of its input, so without closing the channel the script would
    // wait until the timeout.
    py.closeWriteChannel();
    QVERIFY(py.waitForFinished(30000));
    QCOMPARE(py.exitCode(), 0);
    mPeer = QJsonDocument::fromJson(py.readAllStandardOutput()).array();
    // Output that could not be parsed gives an empty array, and the loops over mPeer would then
    // pass without testing anything.
    QCOMPARE(mPeer.size(), int(sizeof kPairs / sizeof kPairs[0]));
}

void TestGreatCircle::distanceAgreesWithPeer()
{
    for (int i = 0; i < mPeer.size(); ++i) {
        const SPair &p = kPairs[i];
        const double ours = GreatCircleDistanceKm(p.lon1, p.lat1, p.lon2, p.lat2);
        // The limit used below works out at 1e-3 km, one metre: even half the circumference, about
        // 20021 km, times 1e-9 gives just 0.00002 km.
        const double peer = mPeer[i].toArray()[0].toDouble();
        // The cosine form loses digits for points a few metres apart: allow a metre there.
        QVERIFY2(std::fabs(ours - peer) < std::max(1e-3, peer * 1e-9),
            qPrintable(
                QString("pair %1: %2 vs %3").arg(i).arg(ours, 0, 'f', 9).arg(peer, 0, 'f', 9)));
        // Symmetric.
        QVERIFY(std::fabs(GreatCircleDistanceKm(p.lon2, p.lat2, p.lon1, p.lat1) - ours) < 1e-6);
    }
}

void TestGreatCircle::courseAgreesWithPeer()
{
    for (int i = 0; i < mPeer.size(); ++i) {
        const SPair &p = kPairs[i];
        if (std::fabs(p.lat1) > 89)
            continue; // the course near a pole is ill-conditioned in both forms
        double dl = 0, course = 0;
        GreatCircleCourse(p.lon1, p.lat1, p.lon2, p.lat2, &dl, &course);
        const double peer = mPeer[i].toArray()[1].toDouble();
        // The plain difference does not allow for the jump between -pi and pi. A pair heading
        // almost due south could differ by nearly 2 pi here although both courses agree.
        QVERIFY2(std::fabs(course - peer) < 1e-6,
            qPrintable(QString("pair %1: %2 vs %3").arg(i).arg(course).arg(peer)));
    }
}

void TestGreatCircle::identicalPointsGiveZero_data()
{
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");
    QTest::newRow("origin") << 0.0 << 0.0;
    QTest::newRow("Berlin") << 13.404954 << 52.520008;
    QTest::newRow("odd latitude") << -71.123456789 << 42.3731;
    QTest::newRow("near pole") << 33.3 << 89.99999;
    QTest::newRow("south pole") << 0.0 << -90.0;
    QTest::newRow("date line") << 180.0 << -17.77;
}

void TestGreatCircle::identicalPointsGiveZero()
{
    QFETCH(double, lon);
    QFETCH(double, lat);
    const double d = GreatCircleDistanceKm(lon, lat, lon, lat);
    QVERIFY(!std::isnan(d));
    // QCOMPARE measures doubles relative to the smaller one, so against 0.0 nothing but an exact
    // zero passes. Rounding that lifts a cosine slightly above 1 would make acos return NaN.
    QCOMPARE(d, 0.0);
}

void TestGreatCircle::polesAreHalfCircumferenceApart()
{
    const double d = GreatCircleDistanceKm(0, 90, 0, -90);
    QVERIFY(std::fabs(d - M_PI * kEarthRadiusKm) < 1e-9);
    // The line before would hold for any radius; this one pins the radius itself, as pi * 6372.795
    // is about 20020.73 km.
    QVERIFY(std::fabs(d - 20020.73) < 0.01);
}

void TestGreatCircle::longitudeDifference_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("difference");
    QTest::addColumn<bool>("westward");
    // The shorter way counts: the plain difference is -340 degrees, but across the date line it is
    // 20 degrees eastward, so the result is false.
    QTest::newRow("170 to -170") << 170.0 << -170.0 << 20.0 << false;
    QTest::newRow("-170 to 170") << -170.0 << 170.0 << 20.0 << true;
    QTest::newRow("10 to 30") << 10.0 << 30.0 << 20.0 << false;
    QTest::newRow("30 to 10") << 30.0 << 10.0 << 20.0 << true;
    // Both ways are 180 degrees long here, so the direction is a convention: eastward if a is
    // greater, westward if it is smaller.
    QTest::newRow("antipodal, a > b") << 90.0 << -90.0 << 180.0 << false;
    QTest::newRow("antipodal, a < b") << -90.0 << 90.0 << 180.0 << true;
    QTest::newRow("same") << 5.0 << 5.0 << 0.0 << false;
}

void TestGreatCircle::longitudeDifference()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, difference);
    QFETCH(bool, westward);
    // A difference lies between 0 and 180, so -1 shows up if the function leaves the output unset.
    double out = -1;
    QCOMPARE(LongitudeDifference(a, b, &out), westward);
    QCOMPARE(out, difference);
}

void TestGreatCircle::courseOfCardinalDirections_data()
{
    QTest::addColumn<double>("lon2");
    QTest::addColumn<double>("lat2");
    QTest::addColumn<double>("course");
    QTest::newRow("east") << 10.0 << 0.0 << M_PI / 2;
    // Courses count from north, positive to the east and negative to the west, so west is -pi/2
    // and not 3/2 pi.
    QTest::newRow("west") << -10.0 << 0.0 << -M_PI / 2;
    QTest::newRow("north") << 0.0 << 10.0 << 0.0;
    QTest::newRow("south") << 0.0 << -10.0 << M_PI;
    // There is no direction between equal points; the row fixes the value that is returned instead
    // of NaN.
    QTest::newRow("same point") << 0.0 << 0.0 << M_PI / 2;
}

void TestGreatCircle::courseOfCardinalDirections()
{
    QFETCH(double, lon2);
    QFETCH(double, lat2);
    QFETCH(double, course);
    double dl = 0, out = 99;
    GreatCircleCourse(0, 0, lon2, lat2, &dl, &out);
    // acos near 1 keeps about half the digits: north comes out within 1e-7 of 0.
    QVERIFY2(std::fabs(out - course) < 1e-7, qPrintable(QString::number(out, 'g', 17)));
}

void TestGreatCircle::courseWithoutOutputReturnsAngle()
{
    double dl = 0;
    // Without the last argument the return value is the arc between the points: a quarter turn
    // along the equator, and pi from pole to pole.
    const double angle = GreatCircleCourse(0, 0, 90, 0, &dl);
    QVERIFY(std::fabs(angle - M_PI / 2) < 1e-12);
    QVERIFY(std::fabs(dl - M_PI / 2) < 1e-12);
    QCOMPARE(GreatCircleCourse(0, 90, 0, -90, &dl), M_PI);
}

QTEST_GUILESS_MAIN(TestGreatCircle)
#include "tst_greatcircle.moc"
