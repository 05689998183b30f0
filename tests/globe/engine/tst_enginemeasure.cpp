// Measuring: points and their screen markers, the great circles through consecutive points
// with their distances (checked against an independent haversine on the same sphere), the
// circle geometry, and the relief scale.
#include "GlTestContext.h"

#include "engine/CG3D_Engine.h"
#include "engine/COsmApi.h"
#include "gl/CGL_Object.h"
#include "gl/CMessKreis.h"
#include "util/GlobalValues.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// The sphere's radius in kilometres, which fixes the expected numbers below: half its
// circumference, pi times this, is the 20020.7275 km of the pole to pole row.
const double kRadiusKm = 6372.79549184168809;
// Radians per degree. Times the radius it gives about 111.2263 km per degree of arc, hence
// 222.4525 km for the two degrees across the date line.
const double kDeg = M_PI / 180;

// Haversine form, independent of the engine's cosine form.
double haversineKm(double lon1, double lat1, double lon2, double lat2)
{
    const double dlat = (lat2 - lat1) * kDeg, dlon = (lon2 - lon1) * kDeg;
    // The value runs from 0 for equal points to 1 for opposite ones. The atan2 below then gives 0
    // or pi / 2, so the result runs from 0 to pi times the radius without an arc cosine near 1.
    const double a = std::sin(dlat / 2) * std::sin(dlat / 2)
        + std::cos(lat1 * kDeg) * std::cos(lat2 * kDeg) * std::sin(dlon / 2) * std::sin(dlon / 2);
    return 2 * kRadiusKm * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}

// The globe's convention: x = -r cos lat cos lon, y = r sin lat, z = r cos lat sin lon.
CVector3<double> globePoint(double lon, double lat, double r)
{
    // With these signs 0 E 0 N lies at x = -r, 90 E at z = +r and the north pole at y = +r.
    return CVector3<double>(-r * std::cos(lat * kDeg) * std::cos(lon * kDeg),
        r * std::sin(lat * kDeg), r * std::cos(lat * kDeg) * std::sin(lon * kDeg));
}

double distance(const CVector3<double> &a, const CVector3<double> &b)
{
    return (a - b).Length();
}

} // namespace

// Points go in through AddMeasurePoint, DrawAll works out the circles' distances, and
// GetMeasureTotals reads them, so the tests keep that order. Each test function and each data row
// gets its own engine, so no points carry over.
class TestEngineMeasure : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pointRecords();
    void scaledRadialHeight();
    void distances_data();
    void distances();
    void chainOfClicks();
    void distancesAgainstGeod();
    void circlePassesThroughBothPoints_data();
    void circlePassesThroughBothPoints();
    void clearKeepsMarkers();
    void markersWithinRange_data();
    void markersWithinRange();
    void profileScale_data();
    void profileScale();

private:
    GlTestContext mGl;
    std::unique_ptr<CG3D_Engine> mEngine;
};

void TestEngineMeasure::initTestCase()
{
    QVERIFY2(mGl.Create(64, 64), qPrintable(mGl.Error()));
    // With a ratio of 1 and a window as large as the context, window coordinates and the pixels
    // read back share one scale.
    GlobalSetDevicePixelRatio(1);
    GlobalSetWindowSize(64, 64);
}

void TestEngineMeasure::init()
{
    mGl.MakeCurrent();
    mEngine = std::make_unique<CG3D_Engine>();
}

void TestEngineMeasure::cleanup()
{
    // The engine is destroyed while the context is current, because releasing GL objects needs
    // one.
    mGl.MakeCurrent();
    mEngine.reset();
}

void TestEngineMeasure::pointRecords()
{
    mEngine->AddMeasurePoint(10, 50, 0);
    QCOMPARE(int(mEngine->mMeasurePoints.size()), 1);
    const SMeasureMarker &m = mEngine->mMeasurePoints[0];
    QCOMPARE(m.mLon, 10.0);
    QCOMPARE(m.mLat, 50.0);
    // The stored height is metres plus one, divided by 254900, so a point at 0 m still lies
    // slightly above the sphere.
    QCOMPARE(m.mHeight, 1 / 254900.0);
    QCOMPARE(m.mWindowX, 0.0);
    // The first click already opens a circle, which holds one point until the next click.
    QCOMPARE(mEngine->GetMeasureCircleCount(), 1);
    // A circle keeps its height in globe units: 1000 m are 0.003923 above the sphere.
    mEngine->AddMeasurePoint(11, 50, 1000);
    // The second click completes circle 0 and opens circle 1 with the same click, so the older
    // circle has two points and the current one has one.
    const CMessKreis *first = mEngine->mMeasureCircles.GetCircle(0);
    QCOMPARE(first->mPointCount, 2);
    QVERIFY(std::fabs(first->mHeight2 - 0.003923) < 1e-6);
    QCOMPARE(mEngine->mMeasureCircles.GetCurrent()->mPointCount, 1);
}

void TestEngineMeasure::scaledRadialHeight()
{
    mEngine->mProfileScale = 2;
    // The scale multiplies the height after one metre is added: (999 + 1) * 2 / 254900 =
    // 0.0078462.
    QVERIFY(std::fabs(mEngine->GetScaledRadialHeight(999) - 2000 / 254900.0) < 1e-15);
    QVERIFY(std::fabs(mEngine->GetScaledRadialHeight(999) - 0.0078462) < 1e-7);
    mEngine->AddMeasurePoint(0, 0, 999);
    // A marker stores its height already scaled, with the scale in force when the point is added.
    QCOMPARE(mEngine->mMeasurePoints[0].mHeight, mEngine->GetScaledRadialHeight(999));
}

// The rows include the places where a cosine formula is delicate: for equal or opposite points
// rounding can push its value just past 1 or -1, and the arc cosine of that is not a number.
void TestEngineMeasure::distances_data()
{
    QTest::addColumn<double>("lon1");
    QTest::addColumn<double>("lat1");
    QTest::addColumn<double>("lon2");
    QTest::addColumn<double>("lat2");
    QTest::addColumn<double>("km");
    QTest::newRow("Berlin to Paris") << 13.4 << 52.5 << 2.35 << 48.85 << 877.05;
    QTest::newRow("same place") << 7.0 << 51.0 << 7.0 << 51.0 << 0.0;
    QTest::newRow("opposite points") << 30.0 << 20.0 << -150.0 << -20.0 << 20020.7275;
    QTest::newRow("across the date line") << 179.0 << 0.0 << -179.0 << 0.0 << 222.4525;
    QTest::newRow("pole to pole") << 0.0 << 90.0 << 0.0 << -90.0 << 20020.7275;
}

void TestEngineMeasure::distances()
{
    QFETCH(double, lon1);
    QFETCH(double, lat1);
    QFETCH(double, lon2);
    QFETCH(double, lat2);
    QFETCH(double, km);
    mEngine->AddMeasurePoint(lon1, lat1, 0);
    mEngine->AddMeasurePoint(lon2, lat2, 0);
    mEngine->SetEngineFlag(35, true);
    mEngine->SetEngineFlag(37, true);
    // Distances are worked out during DrawAll, so it has to run before the totals are read.
    mEngine->mMeasureCircles.DrawAll(*mEngine);
    // Starting at -1 shows whether the call writes its outputs, since 0 is a valid answer.
    double total = -1, loxodrome = -1, last = -1;
    mEngine->GetMeasureTotals(&total, &loxodrome, &last);
    QVERIFY2(!std::isnan(total), "distance is a number");
    // The written kilometres are rounded, so they get 0.01 km of room. The haversine value is
    // computed on the same sphere and must agree to 1e-6 km.
    QVERIFY2(std::fabs(total - km) < 0.01, qPrintable(QString::number(total, 'f', 4)));
    QVERIFY(std::fabs(total - haversineKm(lon1, lat1, lon2, lat2)) < 1e-6);
    QCOMPARE(last, total);
    QCOMPARE(loxodrome, 0.0);
    QCOMPARE(mEngine->GetMeasureCircleCount(), 2);
}

void TestEngineMeasure::distancesAgainstGeod()
{
    // PROJ's geod on a sphere of the measuring radius is the independent reference.
    const double pairs[][4] = {{13.4, 52.5, 2.35, 48.85}, {179, 0, -179, 0},
        {-74.0, 40.7, 139.7, 35.7}, {151.2, -33.9, -0.1, 51.5}, {18.4, -33.9, 28.0, -26.2},
        {-70.7, -33.4, -58.4, -34.6}, {10, 89, -170, 89}, {0.001, 0, 0, 0}};
    QString input;
    for (const auto &p : pairs)
        input += QString("%1 %2 %3 %4\n")
                     .arg(p[1], 0, 'g', 10)
                     .arg(p[0], 0, 'g', 10)
                     .arg(p[3], 0, 'g', 10)
                     .arg(p[2], 0, 'g', 10);
    QProcess geod;
    // With +es=0 the ellipsoid becomes a sphere, and -I asks for the inverse problem: from two
    // points to azimuths and distance. The radius is kRadiusKm in metres.
    geod.start("geod", {"+a=6372795.49184168809", "+es=0", "-I", "+units=km", "-f", "%.6f"});
    if (!geod.waitForStarted(10000))
        QSKIP("geod is missing: run tools/install-deps.sh");
    geod.write(input.toLatin1());
    // Closing the input gives geod its end of file; without it geod would wait for more lines and
    // waitForFinished would time out.
    geod.closeWriteChannel();
    QVERIFY(geod.waitForFinished(20000));
    const QStringList lines
        = QString::fromLatin1(geod.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // Results are matched to pairs by line number, so a missing line would compare a distance with
    // the wrong pair.
    QCOMPARE(lines.size(), int(sizeof pairs / sizeof *pairs));
    for (int i = 0; i < lines.size(); ++i) {
        // An inverse result lists two azimuths and then the distance, hence the last field.
        const double want
            = lines[i].split(QRegularExpression("\\s+"), Qt::SkipEmptyParts).last().toDouble();
        // Without this the first point would close the circle left open by the previous pair, and
        // that extra distance would enter the total.
        mEngine->mMeasureCircles.Clear();
        mEngine->AddMeasurePoint(pairs[i][0], pairs[i][1], 0);
        mEngine->AddMeasurePoint(pairs[i][2], pairs[i][3], 0);
        mEngine->mMeasureCircles.DrawAll(false, false);
        double total = 0, loxodrome = 0, last = 0;
        mEngine->GetMeasureTotals(&total, &loxodrome, &last);
        QVERIFY2(std::fabs(total - want) < 0.002,
            qPrintable(
                QString("pair %1: %2 km, geod %3 km").arg(i).arg(total, 0, 'f', 4).arg(want)));
    }
}

void TestEngineMeasure::chainOfClicks()
{
    const double points[3][2] = {{13.4, 52.5}, {2.35, 48.85}, {-3.7, 40.4}};
    for (const auto &p : points)
        mEngine->AddMeasurePoint(p[0], p[1], 0);
    // One circle per click: two measured, the newest with its first point only.
    QCOMPARE(mEngine->GetMeasureCircleCount(), 3);
    mEngine->mMeasureCircles.DrawAll(false, false); // nothing drawn, still measured
    double total = 0, loxodrome = 0, last = 0;
    mEngine->GetMeasureTotals(&total, &loxodrome, &last);
    const double a = haversineKm(13.4, 52.5, 2.35, 48.85);
    const double b = haversineKm(2.35, 48.85, -3.7, 40.4);
    // The total adds up the finished circles. The last distance belongs to the newest finished
    // one, from the second to the third point, and not to the open circle that follows it.
    QVERIFY(std::fabs(total - (a + b)) < 1e-6);
    QVERIFY(std::fabs(last - b) < 1e-6);
    // One click: a circle of one point, total 0.
    mEngine->ClearMeasureCircles();
    mEngine->AddMeasurePoint(1, 2, 0);
    mEngine->mMeasureCircles.DrawAll(*mEngine);
    mEngine->GetMeasureTotals(&total, &loxodrome, &last);
    QCOMPARE(total, 0.0);
}

void TestEngineMeasure::circlePassesThroughBothPoints_data()
{
    QTest::addColumn<double>("lon1");
    QTest::addColumn<double>("lat1");
    QTest::addColumn<double>("lon2");
    QTest::addColumn<double>("lat2");
    QTest::newRow("Berlin to Paris") << 13.4 << 52.5 << 2.35 << 48.85;
    QTest::newRow("westward") << 10.0 << 0.0 << -10.0 << 0.0;
    QTest::newRow("eastward") << -10.0 << 0.0 << 10.0 << 0.0;
    QTest::newRow("northward") << 0.0 << 0.0 << 0.0 << 10.0;
    QTest::newRow("across the date line") << 179.0 << 10.0 << -179.0 << -10.0;
    QTest::newRow("southern") << 150.0 << -33.9 << 174.8 << -36.8;
}

// CentralAngle and MeasurePoint are checked together: the angle and course found for two points
// must lead back to those points on a sphere of radius 25.
void TestEngineMeasure::circlePassesThroughBothPoints()
{
    QFETCH(double, lon1);
    QFETCH(double, lat1);
    QFETCH(double, lon2);
    QFETCH(double, lat2);
    CMessKreis circle;
    circle.mRadiusX = circle.mRadiusY = 25;
    circle.AddPoint(lon1, lat1, 0);
    circle.AddPoint(lon2, lat2, 0);
    double course = 0;
    // The angle comes back in radians and the course through the pointer, while MeasurePoint takes
    // its angle in degrees; hence the divisions by kDeg below.
    const double alpha = circle.CentralAngle(&course);
    const CVector3<double> first = circle.MeasurePoint(360, 0, course, true);
    // The angle runs downwards from 360 at the first point. From 10 E to 10 W on the equator alpha
    // is 20 degrees, so the second point is at 340 and the middle at 350.
    const CVector3<double> second = circle.MeasurePoint(360 - alpha / kDeg, 0, course, true);
    QVERIFY2(distance(first, globePoint(lon1, lat1, 25)) < 1e-9, "angle 0 is the first point");
    QVERIFY2(distance(second, globePoint(lon2, lat2, 25)) < 1e-5,
        qPrintable(
            QString("second point off by %1").arg(distance(second, globePoint(lon2, lat2, 25)))));
    // The arc between them stays on the sphere.
    const CVector3<double> mid = circle.MeasurePoint(360 - alpha / kDeg / 2, 0, course, true);
    QVERIFY(std::fabs(mid.Length() - 25) < 1e-9);
}

void TestEngineMeasure::clearKeepsMarkers()
{
    mEngine->AddMeasurePoint(13.4, 52.5, 0);
    mEngine->AddMeasurePoint(2.35, 48.85, 0);
    // Measuring before clearing gives the totals something to lose, so the zeros below come from
    // ClearMeasureCircles and not from circles never measured.
    mEngine->mMeasureCircles.DrawAll(*mEngine);
    mEngine->ClearMeasureCircles();
    QCOMPARE(mEngine->GetMeasureCircleCount(), 0);
    QCOMPARE(int(mEngine->mMeasurePoints.size()), 2);
    double total = -1, loxodrome = -1, last = -1;
    mEngine->GetMeasureTotals(&total, &loxodrome, &last);
    QCOMPARE(total, 0.0);
    QCOMPARE(loxodrome, 0.0);
}

void TestEngineMeasure::markersWithinRange_data()
{
    QTest::addColumn<double>("km");
    QTest::addColumn<bool>("drawn");
    // The two distances lie on either side of the drawing limit without fixing where exactly it
    // is.
    QTest::newRow("5999 km") << 5999.0 << true;
    QTest::newRow("7000 km") << 7000.0 << false;
}

void TestEngineMeasure::markersWithinRange()
{
    QFETCH(double, km);
    QFETCH(bool, drawn);
    mEngine->mCross = new CGL_Cross;
    mEngine->mCross->mHalfLength = 16;
    mEngine->mCross->Init("cross");
    // Front point 0 E 0 N; the point lies east of it on the equator.
    mEngine->mFrontLong = 0;
    mEngine->mFrontLati = 0;
    // Kilometres along the equator become degrees: 5999 km is about 53.94 degrees and 7000 km
    // about 62.93.
    const double lon = km / (kRadiusKm * kDeg);
    mEngine->AddMeasurePoint(lon, 0, 0);
    // Globe to window: an orthographic view of the globe filling the window.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // 60 globe units span the 64 pixels, and the identity modelview leaves globe coordinates as
    // they are. The 5999 km point has x = -14.72, so it lands at (-14.72 + 30) / 60 * 64, about
    // 16.3.
    glOrtho(-30, 30, -30, 30, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, 64, 64);
    mEngine->ReadGlMatrices();
    // Projecting has no distance limit: it must succeed for the 7000 km row too. The limit shows
    // only in DrawMeasureMarkers.
    QVERIFY(mEngine->ProjectMeasurePoint(mEngine->mMeasurePoints[0]));
    const SMeasureMarker &m = mEngine->mMeasurePoints[0];
    const CVector3<double> p = globePoint(lon, 0, 25 + m.mHeight);
    QVERIFY(std::fabs(m.mWindowX - (p.x + 30) / 60 * 64) < 1e-6);
    QVERIFY(std::fabs(m.mWindowY - (p.y + 30) / 60 * 64) < 1e-6);
    // The depth tells a point on the near side from its mirror image behind the globe.
    QVERIFY(std::fabs(m.mWindowZ - (1 - p.z / 100) / 2) < 1e-5);

    // The position just projected is overwritten with -1, a value off the window, so a later value
    // of 0 or more proves that drawing projected the point again.
    mEngine->mMeasurePoints[0].mWindowX = mEngine->mMeasurePoints[0].mWindowY = -1;
    mGl.Ortho();
    mEngine->DrawMeasureMarkers();
    int blue = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const std::array<int, 4> px = mGl.Pixel(x, y);
            if (px[2] > 200 && px[0] < 50 && px[1] < 50)
                ++blue;
        }
    QCOMPARE(blue > 0, drawn);
    // Only a drawn marker is projected anew.
    QCOMPARE(mEngine->mMeasurePoints[0].mWindowX >= 0, drawn);
    // The current colour is GL state that outlives the call, so blue left behind would tint
    // whatever is drawn next without a colour of its own.
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    QCOMPARE(colour[2], 1.0f);
    QCOMPARE(colour[0], 1.0f); // white again
}

void TestEngineMeasure::profileScale_data()
{
    QTest::addColumn<bool>("reliefShown");
    QTest::newRow("relief shown") << true;
    QTest::newRow("relief hidden") << false;
}

void TestEngineMeasure::profileScale()
{
    QFETCH(bool, reliefShown);
    mEngine->mOsmApi = new COsmApi;
    mEngine->SetEngineFlag(EG3D_FLAG_PROFILESHOW, reliefShown);
    // Flag and counter are reset after the relief switch, so what is checked below was set by
    // SetProfileScale alone.
    mEngine->ClearEngineFlag(EG3D_FLAG_TILEUPDATE);
    mEngine->mRedrawCount = 0;
    mEngine->SetProfileScale(2.5f);
    QCOMPARE(mEngine->mProfileScale, 2.5f);
    // The street-map tiles are lifted by the same factor, and only while the relief shows.
    QCOMPARE(mEngine->mOsmApi->mProfileScale, 2.5f);
    // The scale reaches the tile layer in both rows; the factor of 1 or 0 decides whether it takes
    // effect. The redraw request is also the same with the relief hidden.
    QCOMPARE(mEngine->mOsmApi->mProfileFactor, reliefShown ? 1.0f : 0.0f);
    QVERIFY(mEngine->GetEngineFlag(EG3D_FLAG_TILEUPDATE));
    QCOMPARE(mEngine->mRedrawCount, 10);
}

QTEST_MAIN(TestEngineMeasure)
#include "tst_enginemeasure.moc"
