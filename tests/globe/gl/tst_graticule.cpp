// Graticule: spacing by level, label texts, and the lines and labels one pass collects.
#include "GlTestContext.h"

#include "gl/CGL_Ellipsoid.h"
#include "gl/CGL_Gradnetz.h"

#include <QtTest>

#include <cmath>

class TestGraticule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void labelTexts_data();
    void labelTexts();
    void spacingByLevel();
    void levelZeroPass();
    void polarMeridiansThinned();

private:
    GlTestContext mGl;
};

void TestGraticule::initTestCase()
{
    if (!mGl.Create(256, 256))
        QSKIP(qPrintable(mGl.Error()));
}

void TestGraticule::labelTexts_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<float>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("12 N") << 0 << 12.0f << QByteArray("12\xb0N");
    QTest::newRow("12.5 S") << 0 << -12.5f << QByteArray("12.5\xb0S");
    QTest::newRow("1/6") << 0 << 1.0f / 6 << QByteArray("0.166667\xb0N");
    QTest::newRow("10 30 O") << 1 << 10.5f
                             << QByteArray("10\xb0"
                                           "30'N");
    QTest::newRow("deg min sec") << 2 << -3.5125f
                                 << QByteArray("3\xb0"
                                               "30'45S");
}

void TestGraticule::labelTexts()
{
    QFETCH(int, format);
    QFETCH(float, value);
    QFETCH(QByteArray, text);
    const std::string s = format == 0 ? FormatDegrees(value, "NS")
        : format == 1                 ? FormatDegMin(value, "NS")
                                      : FormatDegMinSec(value, "NS");
    QCOMPARE(QByteArray(s.c_str()), text);
}

void TestGraticule::spacingByLevel()
{
    QCOMPARE(CGL_Gradnetz::Spacing(3), 2.0f);
    QCOMPARE(CGL_Gradnetz::Spacing(6), 1.0f / 6);
    QCOMPARE(CGL_Gradnetz::Spacing(14), 1.0f / 24);
}

void TestGraticule::levelZeroPass()
{
    CGL_EllipsoidPatched base;
    const float white[4] = {1, 1, 1, 1};
    base.SetGeometry(80, 25, 40, 25, white);
    base.SetPatches(10, 5);
    CGL_EllipsoidPatched *grids[1] = {&base};
    SGradnetzView view;
    mGl.Perspective(45, -90);
    glGetDoublev(GL_MODELVIEW_MATRIX, view.mModelView);
    glGetDoublev(GL_MODELVIEW_MATRIX, view.mCameraView);
    glGetDoublev(GL_PROJECTION_MATRIX, view.mProjection);
    glGetIntegerv(GL_VIEWPORT, view.mViewport);
    CGL_Gradnetz grid;
    grid.DrawGrid({}, grids, view);
    int meridians = 0, parallels = 0, visible = 0;
    for (const SGradnetzLabel &l : grid.mLabels) {
        (l.mKind == 0 ? meridians : parallels)++;
        visible += l.mVisible;
        if (l.mKind == 1)
            QVERIFY(l.mLat >= -80 && l.mLat <= 80);
    }
    // 20 columns of 36 degrees over 20-degree meridians, five rows; at most 180 labels.
    QVERIFY2(meridians > 100 && meridians <= 180, qPrintable(QString::number(meridians)));
    QVERIFY(parallels > 0);
    QVERIFY(visible > 0 && visible < int(grid.mLabels.size()));
    QVERIFY(mGl.CountLitPixels(40) > 100);
}

void TestGraticule::polarMeridiansThinned()
{
    CGL_EllipsoidPatched level3;
    const float white[4] = {1, 1, 1, 1};
    level3.SetGeometry(800, 25, 400, 25, white);
    level3.SetPatches(100, 50);
    CGL_EllipsoidPatched *grids[4] = {nullptr, nullptr, nullptr, &level3};
    SGradnetzView view;
    view.mLevel = 3;
    view.mFrontLati = 75;
    view.mHeightKm = 500;
    mGl.Perspective(45, -90);
    CGL_Gradnetz grid;
    // One 3.6-degree tile: 2-degree parallels, 8-degree meridians near the pole.
    grid.DrawGrid({CSegment(50, 5, 3, 8)}, grids, view);
    int meridians = 0;
    for (const SGradnetzLabel &l : grid.mLabels)
        if (l.mKind == 0) {
            ++meridians;
            QCOMPARE(std::fmod(std::fabs(l.mLon), 8.0f), 0.0f);
        }
    QVERIFY(meridians <= 1);
}

QTEST_MAIN(TestGraticule)
#include "tst_graticule.moc"
