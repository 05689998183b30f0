// Graticule: spacing by level, label texts, and the lines and labels one pass collects.
#include "GlTestContext.h"

#include "gl/CGL_Ellipsoid.h"
#include "gl/CGL_Gradnetz.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

class TestGraticule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void labelTexts_data();
    void labelTexts();
    void spacingByLevel();
    void levelZeroPass();
    void polarMeridiansThinned_data();
    void polarMeridiansThinned();
    void zoomedInLevelsKeepTheirLines_data();
    void zoomedInLevelsKeepTheirLines();
    void labelsNearestFirstOnceEach();
    void labelsBehindTheHorizonHidden();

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

void TestGraticule::polarMeridiansThinned_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("height");
    QTest::addColumn<float>("spacing");
    QTest::newRow("75 N, 500 km") << 75.0 << 500.0 << 8.0f;
    QTest::newRow("75 S, 500 km") << -75.0 << 500.0 << 8.0f;
    QTest::newRow("75 N, 2000 km") << 75.0 << 2000.0 << 4.0f;
    QTest::newRow("75 N, 5000 km") << 75.0 << 5000.0 << 2.0f;
    QTest::newRow("60 N, 500 km") << 60.0 << 500.0 << 2.0f;
}

// Ten 3.6-degree tiles of level 3 from 0 to 36 E: near a pole, seen from low, the meridians
// are four or two times as far apart as the 2-degree parallels.
void TestGraticule::polarMeridiansThinned()
{
    QFETCH(double, latitude);
    QFETCH(double, height);
    QFETCH(float, spacing);
    CGL_EllipsoidPatched level3;
    const float white[4] = {1, 1, 1, 1};
    level3.SetGeometry(800, 25, 400, 25, white);
    level3.SetPatches(100, 50);
    CGL_EllipsoidPatched *grids[4] = {nullptr, nullptr, nullptr, &level3};
    SGradnetzView view;
    view.mLevel = 3;
    view.mFrontLati = latitude;
    view.mHeightKm = height;
    mGl.Perspective(45, -90);
    std::set<CSegment> tiles;
    for (int x = 50; x < 60; ++x)
        tiles.insert(CSegment(x, 4, 3, 8));
    CGL_Gradnetz grid;
    grid.DrawGrid(tiles, grids, view);
    QList<float> meridians, parallels;
    for (const SGradnetzLabel &l : grid.mLabels)
        if (l.mKind == 0)
            meridians << l.mLon;
        else
            parallels << l.mLat;
    std::sort(meridians.begin(), meridians.end());
    // Each tile draws the lines from its west edge's multiple of the spacing up to, not
    // including, its east edge's: the ten tiles together those below 36.
    QList<float> expected;
    for (int k = 0; k < int(36.001f / spacing); ++k)
        expected << float(k) * spacing;
    QCOMPARE(meridians, expected);
    // The parallels keep their 2 degrees.
    QVERIFY(!parallels.isEmpty());
    for (float lat : parallels)
        QCOMPARE(std::fmod(lat, 2.0f), 0.0f);
}

void TestGraticule::zoomedInLevelsKeepTheirLines_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("columns");
    QTest::newRow("level 10") << 10 << 15360;
    QTest::newRow("level 11") << 11 << 30720;
    QTest::newRow("level 14") << 14 << 245760;
}

// Below the level of the finest spacing the visible segments are still those of the current
// level: a block of them over Berlin gets its 2.5-minute lines, where the tiles lie.
void TestGraticule::zoomedInLevelsKeepTheirLines()
{
    QFETCH(int, level);
    QFETCH(int, columns);
    const float white[4] = {1, 1, 1, 1};
    std::vector<std::unique_ptr<CGL_EllipsoidPatched>> owned;
    CGL_EllipsoidPatched *grids[15] = {};
    const int perLevel[15]
        = {10, 20, 50, 100, 200, 400, 800, 1600, 4800, 9600, 15360, 30720, 61440, 122880, 245760};
    for (int i = 0; i < 15; ++i) {
        owned.push_back(std::make_unique<CGL_EllipsoidPatched>());
        owned.back()->SetGeometry(80, 25, 40, 25, white);
        owned.back()->SetPatches(perLevel[i], perLevel[i] / 2);
        grids[i] = owned.back().get();
    }
    QCOMPARE(perLevel[level], columns);
    const double tile = 360.0 / columns;
    // About 0.1 degrees each way from 13.4 E 52.5 N.
    const int n = int(std::ceil(0.1 / tile));
    const int x0 = int((13.4 + 180) / tile), y0 = int((90 - 52.5) / tile);
    std::set<CSegment> tiles;
    for (int x = x0; x < x0 + n; ++x)
        for (int y = y0; y < y0 + n; ++y)
            tiles.insert(CSegment(x, y, level, 8));
    SGradnetzView view;
    view.mLevel = level;
    view.mFrontLong = 13.4;
    view.mFrontLati = 52.5;
    view.mHeightKm = 10;
    mGl.Perspective(45, -90);
    CGL_Gradnetz grid;
    grid.DrawGrid(tiles, grids, view);
    int meridians = 0, parallels = 0;
    const float step = 1.0f / 24;
    for (const SGradnetzLabel &l : grid.mLabels) {
        const float value = l.mKind == 0 ? l.mLon : l.mLat;
        const float k = value / step;
        QVERIFY2(std::fabs(k - std::round(k)) < 1e-3f, qPrintable(QString::number(value)));
        if (l.mKind == 0) {
            ++meridians;
            QVERIFY2(l.mLon > 13.3f && l.mLon < 13.55f, qPrintable(QString::number(l.mLon)));
        } else {
            ++parallels;
            QVERIFY2(l.mLat > 52.35f && l.mLat < 52.55f, qPrintable(QString::number(l.mLat)));
        }
    }
    QVERIFY2(meridians >= 2 && parallels >= 2,
        qPrintable(QString("%1 meridians, %2 parallels").arg(meridians).arg(parallels)));
}

// The 2D pass writes each key once (the first label met), at most 100 meridians nearest the
// centre first, then at most 100 parallels; east is "O", west "W"; hidden labels stay away.
void TestGraticule::labelsNearestFirstOnceEach()
{
    SGradnetzView view;
    view.mLevel = 3;
    view.mFrontLong = 10;
    view.mFrontLati = 50;
    CGL_Gradnetz grid;
    auto add = [&](int kind, float lon, float lat, bool visible) {
        grid.AddLabel(kind, lon, lat);
        grid.mLabels.back().mVisible = visible;
        grid.mLabels.back().mX = float(grid.mLabels.size());
    };
    // Equal distance east and west of 10 E: the first one met stays.
    add(0, 14, 50, true);
    add(0, 6, 50, true);
    add(0, 14, 50, true); // the same line from the next tile
    add(0, -2, 50, true);
    add(0, 12, 50, false); // behind the horizon
    add(1, 10, 46, true);
    add(1, 10, 52, true);
    add(1, 10, 52, true);
    QStringList texts;
    QList<float> xs;
    for (const SGradnetzText &t : grid.LabelTexts(view)) {
        texts << QString::fromLatin1(t.mText.c_str());
        xs << t.mLabel->mX;
    }
    QCOMPARE(texts,
        (QStringList {QString::fromLatin1("14\xb0O"), QString::fromLatin1("2\xb0W"),
            QString::fromLatin1("52\xb0N"), QString::fromLatin1("46\xb0N")}));
    QCOMPARE(xs, (QList<float> {1, 4, 7, 6}));

    // 150 meridians and 150 parallels: the 100 nearest of each, meridians first.
    grid.mLabels.clear();
    for (int i = 0; i < 150; ++i) {
        add(1, 10, 50 + 0.25f * float(150 - i), true);
        add(0, 10 + 0.5f * float(150 - i), 50, true);
    }
    const std::vector<SGradnetzText> many = grid.LabelTexts(view);
    QCOMPARE(int(many.size()), 200);
    for (int i = 0; i < 200; ++i) {
        const SGradnetzLabel &l = *many[size_t(i)].mLabel;
        QCOMPARE(l.mKind, i < 100 ? 0 : 1);
        const int k = i % 100 + 1;
        if (l.mKind == 0)
            QCOMPARE(l.mLon, 10 + 0.5f * float(k));
        else
            QCOMPARE(l.mLat, 50 + 0.25f * float(k));
    }
}

// Seen from far out over 90 W (the eye on the negative z axis), a label on the near side
// shows and one on the far side of the globe does not.
void TestGraticule::labelsBehindTheHorizonHidden()
{
    SGradnetzView view;
    view.mLevel = 3;
    mGl.Perspective(45, -90);
    glGetDoublev(GL_MODELVIEW_MATRIX, view.mModelView);
    glGetDoublev(GL_MODELVIEW_MATRIX, view.mCameraView);
    glGetDoublev(GL_PROJECTION_MATRIX, view.mProjection);
    glGetIntegerv(GL_VIEWPORT, view.mViewport);
    const double threshold = GetHorizonDepth(view);
    SGradnetzLabel front, back, side;
    front.mKind = 1;
    front.mLon = -90;
    front.mLat = 10;
    back.mLon = 90;
    back.mLat = 10;
    back.mVisible = true;
    PlaceGradnetzLabel(view, front, threshold);
    PlaceGradnetzLabel(view, back, threshold);
    QVERIFY(front.mVisible);
    QVERIFY(!back.mVisible);
    // A visible parallel label moves 6 pixels left of its point, a meridian label 6 up.
    float x = 0, y = 0;
    ProjectGlobePoint(view, -90, 10, &x, &y, nullptr);
    QCOMPARE(front.mX, x - 6);
    QCOMPARE(front.mY, y);
    side.mKind = 0;
    side.mLon = -90;
    side.mLat = 10;
    PlaceGradnetzLabel(view, side, threshold);
    QVERIFY(side.mVisible);
    QCOMPARE(side.mX, x);
    QCOMPARE(side.mY, y + 6);
}

QTEST_MAIN(TestGraticule)
#include "tst_graticule.moc"
