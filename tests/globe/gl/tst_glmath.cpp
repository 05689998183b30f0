// Vectors, matrices, camera, pixels and the geometry members, checked against closed forms.
#include "gl/CBezierCurve.h"
#include "gl/CGL_Camera.h"
#include "gl/CGL_MatObject.h"
#include "gl/CMessKreis.h"
#include "gl/CSplinePath.h"
#include "gl/GLPrimitives.h"
#include "gl/ProfileRowsEqual.h"
#include "gl/SBoundingBox.h"
#include "util/CPixel.h"

#include <QBuffer>
#include <QtTest>
#include <cmath>

// Qt Test runs each _data slot before the test of the same name and then runs that test once per
// row. Each test builds its own objects, so none depends on another's order.
class TestGlMath : public QObject
{
    Q_OBJECT

private slots:
    void preRotationsFollowGlRotate_data();
    void preRotationsFollowGlRotate();
    void rotatePointsAboutAxis();
    void vectors();
    void cameraTurnsAndPitch();
    void cameraRoundTripsThroughStream();
    void pixels();
    void loadBarFadesOverFiftyFrames();
    void arcAndCirclePoints();
    void bezierCurves_data();
    void bezierCurves();
    void splineLengths();
    void boundingBoxCorners();
    void profileRows_data();
    void profileRows();
};

void TestGlMath::preRotationsFollowGlRotate_data()
{
    QTest::addColumn<int>("axis");
    QTest::addColumn<double>("deg");
    QTest::addColumn<QVector<double>>("from");
    QTest::addColumn<QVector<double>>("to");
    // Right-handed: +90 about z takes x to y, about x takes y to z, about y takes z to x.
    QTest::newRow("z") << 2 << 90.0 << QVector<double> {1, 0, 0} << QVector<double> {0, 1, 0};
    QTest::newRow("x") << 0 << 90.0 << QVector<double> {0, 1, 0} << QVector<double> {0, 0, 1};
    QTest::newRow("y") << 1 << 90.0 << QVector<double> {0, 0, 1} << QVector<double> {1, 0, 0};
    // (1, 0, 0) turns to (cos -45, sin -45, 0), which is (0.707, -0.707, 0).
    QTest::newRow("z -45") << 2 << -45.0 << QVector<double> {1, 0, 0}
                           << QVector<double> {M_SQRT1_2, -M_SQRT1_2, 0};
}

void TestGlMath::preRotationsFollowGlRotate()
{
    QFETCH(int, axis);
    QFETCH(double, deg);
    QFETCH(QVector<double>, from);
    QFETCH(QVector<double>, to);
    CGL_MatObject<double> m;
    // The storage is column by column, so index 12 is the x translation. The expected values also
    // need a default matrix to start as the identity.
    m.m[12] = 5; // a translation, to see the rotation applied in front of it
    if (axis == 0)
        m.PreRotateX(deg);
    else if (axis == 1)
        m.PreRotateY(deg);
    else
        m.PreRotateZ(deg);
    // R x T: the point p goes to R (p + t).
    for (int r = 0; r < 3; ++r) {
        const double v = m.At(r, 0) * from[0] + m.At(r, 1) * from[1] + m.At(r, 2) * from[2];
        QVERIFY(std::fabs(v - to[r]) < 1e-12);
    }
    CGL_MatObject<double> t;
    t.m[12] = 5;
    t.PreRotateZ(0);
    QCOMPARE(t.m[12], 5.0);
}

void TestGlMath::rotatePointsAboutAxis()
{
    CGL_MatObject<double> m;
    CVector3<double> p[2] = {{1, 0, 0}, {0, 2, 0}};
    // The angle is in radians here, while the PreRotate methods take degrees. The points are
    // changed in place: +90 about y takes (1, 0, 0) to (0, 0, -1), and the second point lies on
    // the axis and stays.
    m.RotatePoints(p, CVector3<double>(0, 1, 0), M_PI / 2, 2);
    QVERIFY(std::fabs(p[0].x) < 1e-7 && std::fabs(p[0].y) < 1e-7);
    QVERIFY(std::fabs(p[0].z + 1) < 1e-7);
    QVERIFY(std::fabs(p[1].y - 2) < 1e-7);
    QCOMPARE(m.m[15], 1.0);
}

void TestGlMath::vectors()
{
    CVector3<double> zero;
    // A vector of length 0 has to stay zero; dividing by the length would give NaN.
    zero.Normalize();
    QCOMPARE(zero.x, 0.0);
    QCOMPARE(zero.z, 0.0);
    CVector3<double> v(3, 0, 4);
    v.Normalize();
    QCOMPARE(v.x, 0.6);
    QCOMPARE(v.z, 0.8);
    CVector3<float> f(1, 2, 2);
    QCOMPARE(f.Length(), 3.0f);
    // The arguments are sine, then cosine. (1, 2) becomes (1 * 0 - 2 * 1, 1 * 1 + 2 * 0) = (-2,
    // 1).
    f.RotateXY(1, 0); // 90 degrees
    QCOMPARE(f.x, -2.0f);
    QCOMPARE(f.y, 1.0f);
    CVector3<float> c(1, 0, 1), q(2, 5, 1);
    // Again sine and cosine, but about the centre c: the (x, z) offset (1, 0) turns to (0, 1),
    // which added to (1, 1) gives (1, 2). The height y is not touched.
    q.RotateXZAround(c, 1, 0);
    QCOMPARE(q.x, 1.0f);
    QCOMPARE(q.z, 2.0f);
    QCOMPARE(q.y, 5.0f);
    CVector3<float> out, self;
    // The target is the first argument, not the object the method is called on, so the check reads
    // out.
    self.Assign(out, q);
    QCOMPARE(out.z, 2.0f);
    self.SetDifference(q, c);
    QCOMPARE(self.z, 1.0f);
    self.Clear();
    QCOMPARE(self.Length(), 0.0f);
}

void TestGlMath::cameraTurnsAndPitch()
{
    CGL_Camera cam;
    QCOMPARE(cam.mEye.z, -60.0);
    QCOMPARE(cam.mUp.y, 1.0);
    // The eye stays at z = -60, so the turned offset puts the centre at (-60, -60) in x and z.
    cam.RotateCentreY(90); // (x, z) offset (0, 60) turns to (-60, 0)
    QVERIFY(std::fabs(cam.mCentre.x + 60) < 1e-4);
    QVERIFY(std::fabs(cam.mCentre.z + 60) < 1e-4);
    // Turns build on the current state, so each check starts from the default view again.
    cam.Reset();
    cam.RotateUpZ(90);
    QVERIFY(std::fabs(cam.mUp.x + 1) < 1e-6);
    cam.Reset();
    // Radians, unlike the two turns above. The z offset is 60 cos 45, about 42; the next call adds
    // 90 degrees, and 60 cos 135 is about -42, so up has to flip to keep the view from jumping
    // over.
    cam.PitchCentre(M_PI / 4); // z offset stays positive
    QCOMPARE(cam.mUp.y, 1.0);
    cam.PitchCentre(M_PI / 2); // past the vertical: z offset changes sign
    QCOMPARE(cam.mUp.y, -1.0);
}

void TestGlMath::cameraRoundTripsThroughStream()
{
    CGL_Camera cam;
    cam.mEye.Set(1, 2, 3);
    cam.mCentre.Set(4, 5, 6);
    cam.mUp.Set(7, 8, 9);
    QBuffer buf;
    QVERIFY(buf.open(QIODevice::ReadWrite));
    QVERIFY(cam.Write(buf));
    // Three vectors of three doubles, 9 * 8 bytes.
    QCOMPARE(buf.size(), qint64(72));
    // A QBuffer has one position for reading and writing, and after Write it stands at the end.
    QVERIFY(buf.seek(0));
    CGL_Camera back;
    QVERIFY(back.Read(buf));
    QCOMPARE(back.mCentre.y, 5.0);
    QCOMPARE(back.mUp.z, 9.0);
    QVERIFY(!back.Read(buf)); // nothing left
}

void TestGlMath::pixels()
{
    CPixel24 a(1, 2, 3), b;
    // The lowest byte goes into the first component, so 0x030201 equals (1, 2, 3).
    b.Set(0x030201u);
    QVERIFY(a == b);
    b.SwapRB();
    QVERIFY(a != b);
    QCOMPARE(b.b0, uchar(3));
    QCOMPARE(a.Sum(), 6);
    CPixel32 p(1, 2, 3, 4);
    CPixel32 r = p;
    r.ReverseBytes();
    QVERIFY(r == CPixel32(4, 3, 2, 1));
    // ReverseBytes worked in place, so r is taken afresh from p. Rotate moves the last byte to the
    // front.
    r = p;
    r.Rotate();
    QVERIFY(r == CPixel32(4, 1, 2, 3));
    p.SwapRB();
    QVERIFY(p == CPixel32(3, 2, 1, 4));
}

void TestGlMath::loadBarFadesOverFiftyFrames()
{
    SLoadProgress bar;
    QCOMPARE(LoadProgressAlpha(bar), -1.0f); // no total: nothing to draw
    bar.total = 10;
    bar.remaining = 4;
    QCOMPARE(LoadProgressAlpha(bar), 1.0f);
    bar.remaining = 0;
    QVector<float> alphas;
    // Each call counts one frame of the fade and changes bar; the loop ends only because the last
    // frame sets total back to 0.
    while (bar.total > 0)
        alphas << LoadProgressAlpha(bar);
    // Frame k, counted from 0, gives (50 - k) / 50: 1.0, 0.98 and so on down to 0.02. The value 0
    // is not returned within the fade.
    QCOMPARE(alphas.size(), 50);
    QCOMPARE(alphas.first(), 1.0f);
    QCOMPARE(alphas[1], 49 / 50.0f);
    QCOMPARE(alphas.last(), 1 / 50.0f);
}

void TestGlMath::arcAndCirclePoints()
{
    CMessKreis arc;
    arc.mRadiusX = arc.mRadiusY = 1;
    arc.mEndAngle = 90;
    // Two segments over 90 degrees have three vertices, at 0, 45 and 90 degrees; index 2 is the
    // end point.
    arc.mSegments = 2;
    QVERIFY(std::fabs(arc.ArcVertex(0).x - 1) < 1e-12);
    QVERIFY(std::fabs(arc.ArcVertex(1).x - M_SQRT1_2) < 1e-12);
    QVERIFY(std::fabs(arc.ArcVertex(1).y - M_SQRT1_2) < 1e-12);
    QVERIFY(std::fabs(arc.ArcVertex(2).y - 1) < 1e-12);
    CMessKreis circle;
    circle.mRadiusX = circle.mRadiusY = 2;
    CVector3<double> out;
    // The last argument is added to the radius: 2 + 1 = 3, which at 180 degrees lies at x = -3.
    circle.GetCirclePoint(180, out, 1);
    QVERIFY(std::fabs(out.x + 3) < 1e-12 && std::fabs(out.y) < 1e-12);
    circle.GetCirclePoint(90, out, 1);
    QVERIFY(std::fabs(out.x) < 1e-12 && std::fabs(out.y - 3) < 1e-12);
}

void TestGlMath::bezierCurves_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    // The weights at 0.5 are 0.25, 0.5 and 0.25, so x = 0.5 * 1 + 0.25 * 2 = 1 and y = 0.5 * 2 =
    // 1.
    QTest::newRow("three points at 0.5") << 3 << 0.5 << 1.0 << 1.0;
    // Off the middle the weights of t and 1 - t differ: 0.375 (1, 2) + 0.0625 (2, 0).
    QTest::newRow("three points at 0.25") << 3 << 0.25 << 0.5 << 0.75;
    // Long curves on a straight line x = i, y = 0: the curve stays on it, x = t * (n - 1).
    QTest::newRow("200 points") << 200 << 0.25 << 0.25 * 199 << 0.0;
    // Plain factorials overflow a double above 170, which the 200-point row already passes. Here
    // even the binomials reach about 10 to the 600 and 0.5 to the 1999th falls below the smallest
    // double, so a direct product would end in infinity times zero, which is NaN.
    QTest::newRow("2000 points") << 2000 << 0.5 << 0.5 * 1999 << 0.0;
    // At t = 1 the factor 1 - t is 0, so only the last point counts; a method using logarithms
    // must treat this end separately.
    QTest::newRow("2000 points at end") << 2000 << 1.0 << 1999.0 << 0.0;
}

void TestGlMath::bezierCurves()
{
    QFETCH(int, points);
    QFETCH(double, t);
    QFETCH(double, x);
    QFETCH(double, y);
    CBezierCurve curve;
    if (points == 3)
        curve.mPoints = {{0, 0}, {1, 2}, {2, 0}};
    else
        for (int i = 0; i < points; ++i)
            curve.mPoints.push_back({double(i), 0});
    double out[2];
    curve.Evaluate(t, out);
    QVERIFY2(std::isfinite(out[0]) && std::isfinite(out[1]), "no NaN for long curves");
    // The tolerance grows with x, about 0.001 at 999.5, because rounding adds up over many terms;
    // y is expected near 0 and gets a fixed one.
    QVERIFY(std::fabs(out[0] - x) < 1e-6 * std::max(1.0, x));
    QVERIFY(std::fabs(out[1] - y) < 1e-9);
    QCOMPARE(CBezierCurve::Factorial(5), 120.0);
}

void TestGlMath::splineLengths()
{
    CSplinePath path;
    // The distances are 5 (a 3-4-5 triangle) and 4, so the running lengths are 0, 5 and 9.
    for (auto xy : {std::make_pair(0.0, 0.0), {3.0, 4.0}, {3.0, 8.0}}) {
        CSplinePath::SPoint p;
        p.x = xy.first;
        p.y = xy.second;
        path.mPoints.push_back(p);
    }
    path.UpdateSpline();
    QCOMPARE(path.mPoints[1].cumulativeLength, 5.0);
    QCOMPARE(path.mPoints[2].cumulativeLength, 9.0);
    QCOMPARE(path.mTotalLength, 9.0);
    // A second update of unchanged points must start its sum from zero; adding to the old total
    // would give 18.
    path.UpdateSpline();
    QCOMPARE(path.mTotalLength, 9.0);
    CSplinePath::SPoint extra;
    extra.x = 3;
    extra.y = 10;
    path.mPoints.push_back(extra);
    path.UpdateSpline();
    QCOMPARE(path.mTotalLength, 11.0); // grown, not counted twice
}

void TestGlMath::boundingBoxCorners()
{
    SBoundingBox box;
    box.Extend(0, 0, 0);
    box.Extend(1, 2, 3);
    CVector3<double> c[8];
    box.GetCorners(c);
    // The corner index works as three bits, 1 for x, 2 for y and 4 for z, each choosing the
    // maximum when set: corner 5 is (1, 0, 3).
    const double expected[8][3]
        = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {1, 2, 0}, {0, 0, 3}, {1, 0, 3}, {0, 2, 3}, {1, 2, 3}};
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(c[i].x, expected[i][0]);
        QCOMPARE(c[i].y, expected[i][1]);
        QCOMPARE(c[i].z, expected[i][2]);
    }
}

void TestGlMath::profileRows_data()
{
    QTest::addColumn<QVector<qint16>>("a");
    QTest::addColumn<QVector<qint16>>("b");
    QTest::addColumn<int>("rowLength");
    QTest::addColumn<bool>("equal");
    // The first and last columns are not compared, so 1 against 9 and 2 against 7 do not matter. A
    // row of length 2 has no inner columns and counts as equal.
    QTest::newRow("inner equal") << QVector<qint16> {1, 5, 6, 2} << QVector<qint16> {9, 5, 6, 7}
                                 << 4 << true;
    QTest::newRow("inner differs")
        << QVector<qint16> {1, 5, 6, 2} << QVector<qint16> {1, 5, 7, 2} << 4 << false;
    QTest::newRow("row length 2") << QVector<qint16> {1, 2} << QVector<qint16> {3, 4} << 2 << true;
}

void TestGlMath::profileRows()
{
    QFETCH(QVector<qint16>, a);
    QFETCH(QVector<qint16>, b);
    QFETCH(int, rowLength);
    QFETCH(bool, equal);
    SProfileGrid ga {a.constData(), 1, rowLength}, gb {b.constData(), 1, rowLength};
    QCOMPARE(ProfileRowsEqual(ga, gb, 0, 0), equal);
    if (rowLength > 2)
        QVERIFY(!ProfileRowsEqual(ga, gb, 0, 1)); // no such row
    // The neighbour test's use: row 0 of one grid against the last row of the other, which
    // is placed by the other grid's own row length.
    QVector<qint16> below(rowLength + 1, 99);
    below += b;
    below += 42;
    const SProfileGrid gBelow {below.constData(), 2, rowLength + 1};
    QCOMPARE(ProfileRowsEqual(ga, gBelow, 0, 1), equal);
}

QTEST_GUILESS_MAIN(TestGlMath)
#include "tst_glmath.moc"
