// The drawing tool on a globe seen straight onto longitude 90, latitude 0 (orthographic,
// 10 pixels per globe unit, the point at the window centre): interpolated lines, selection
// rectangles, erasing, fading, filled areas and the engine's tool facade.
#include "GlTestContext.h"

#include "engine/CG3D_Engine.h"
#include "engine/CG3D_SymbolTable.h"
#include "scenes/CGL_ToolDraw.h"
#include "scenes/CSpline.h"
#include "scenes/OutlineCrossings.h"
#include "util/GlobalValues.h"

#include <QPolygonF>
#include <QRandomGenerator>
#include <QtTest>

#include <array>

#include <cmath>
#include <memory>

namespace {

const int kSize = 600;
const float kRed[4] = {1, 0, 0, 1};

// One globe degree at the view centre in pixels: 25 units * pi / 180 * 10 px.
const double kPixelsPerDegree = 25 * M_PI / 180 * 10;

// Random points within 5 degrees of a centre: an outline that crosses itself all over.
QPolygonF scribble(int points, double lon, double lat, quint32 seed)
{
    QRandomGenerator random(seed);
    QPolygonF out;
    for (int i = 0; i < points; ++i)
        out << QPointF(
            lon + 10 * (random.generateDouble() - 0.5), lat + 10 * (random.generateDouble() - 0.5));
    return out;
}

QPolygonF star(int points, int step, double lon, double lat)
{
    QPolygonF out;
    for (int i = 0; i < points; ++i) {
        const double a = 2 * M_PI * (i * step % points) / points;
        out << QPointF(lon + 2 * std::cos(a), lat + 2 * std::sin(a));
    }
    return out;
}

// Proper crossings of the closed outline, every pair of edges tried, in the plane across the
// globe's axis that points most nearly at the outline's centre.
int crossingsByPairs(const std::vector<double> &xyz, const double centre[3])
{
    int axis = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(centre[i]) > std::fabs(centre[axis]))
            axis = i;
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    const int n = int(xyz.size() / 3);
    auto side = [&](int a, int b, int c) {
        const double w = (xyz[3 * b + u] - xyz[3 * a + u]) * (xyz[3 * c + v] - xyz[3 * a + v])
            - (xyz[3 * b + v] - xyz[3 * a + v]) * (xyz[3 * c + u] - xyz[3 * a + u]);
        return (w > 0) - (w < 0);
    };
    int count = 0;
    for (int i = 0; i < n; ++i)
        for (int j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue;
            const int i2 = (i + 1) % n, j2 = (j + 1) % n;
            if (side(i, i2, j) * side(i, i2, j2) < 0 && side(j, j2, i) * side(j, j2, i2) < 0)
                ++count;
        }
    return count;
}

} // namespace

class TestToolDraw : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void interpolation_data();
    void interpolation();
    void projectedPointsStartALine();
    void selectionHasTwelvePixelMinimum();
    void selectionPrefersEarlierLine();
    void erase_data();
    void erase();
    void erasedCartesianLineStaysInPlace();
    void erasingDropsCurrentAndSelection();
    void filledAreaFadesOut();
    void selfCrossingAreaTessellates();
    void outlineCrossings_data();
    void outlineCrossings();
    void tangledAreaStaysUnfilled();
    void coloursAtProjectedPoints();
    void splineFollowsPoints();
    void flypathSplineWithHiddenLines();
    void facadeDelete();
    void facadeDeletesSymbols();
    void insideSelectedRectUsesDrawingTool();
    void restoreToolModeOnce();
    void colourKeepsAlpha();

private:
    // Sets the engine's matrices (and GL's) to the straight view onto (0, 0, 25).
    void frontView();
    CGL_ToolDraw &tool() { return *mEngine->GetToolDraw(); }
    // A line of two placed points in the pen mode (no interpolation).
    SPoly *line(const std::vector<std::pair<double, double>> &points, CGL_ToolDraw *t = nullptr);
    // Window position of a globe point in the front view.
    static QPoint windowOf(double lon, double lat)
    {
        return QPoint(int(std::lround(kSize / 2
                          + 250 * std::sin((lon - 90) * M_PI / 180) * std::cos(lat * M_PI / 180))),
            int(std::lround(kSize / 2 + 250 * std::sin(lat * M_PI / 180))));
    }

    GlTestContext mGl;
    std::unique_ptr<CG3D_Engine> mEngine;
};

void TestToolDraw::initTestCase()
{
    QVERIFY2(mGl.Create(kSize, kSize), qPrintable(mGl.Error()));
    GlobalSetDevicePixelRatio(1);
    GlobalSetWindowSize(kSize, kSize);
    GlobalSetPanelHeight(0);
}

void TestToolDraw::init()
{
    mGl.MakeCurrent();
    mEngine = std::make_unique<CG3D_Engine>();
    gLineLift = 0;
    frontView();
}

void TestToolDraw::cleanup()
{
    mGl.MakeCurrent();
    mEngine.reset();
}

void TestToolDraw::frontView()
{
    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-30, 30, -30, 30, -100, 100);
    glGetDoublev(GL_PROJECTION_MATRIX, mEngine->mProjectionMatrix);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glGetDoublev(GL_MODELVIEW_MATRIX, mEngine->mModelViewMatrix);
    mEngine->mFrontLong = 90;
    mEngine->mFrontLati = 0;
}

SPoly *TestToolDraw::line(const std::vector<std::pair<double, double>> &points, CGL_ToolDraw *t)
{
    CGL_ToolDraw &d = t ? *t : tool();
    d.SetMode(ETOOLMODE_PEN);
    SPoly *p = d.NewLine(*d.AddStyle(kRed, 3));
    for (const auto &pt : points)
        d.AddPoint(pt.first, pt.second, 0, true);
    d.EndLine();
    return p;
}

void TestToolDraw::interpolation_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("lon0");
    QTest::addColumn<double>("lat0");
    QTest::addColumn<double>("lon1");
    QTest::addColumn<double>("lat1");
    QTest::addColumn<int>("steps");
    QTest::addColumn<double>("lonStep");
    QTest::newRow("2 degrees: at least 10 steps") << 1 << 10.0 << 50.0 << 12.0 << 50.0 << 10 << 0.2;
    QTest::newRow("53 degrees: 11 steps") << 2 << 0.0 << 0.0 << 53.0 << 0.0 << 11 << 53.0 / 11;
    QTest::newRow("170 to -170 through 180") << 1 << 170.0 << 0.0 << -170.0 << 0.0 << 10 << 2.0;
    QTest::newRow("-170 to 170 through -180") << 2 << -170.0 << 10.0 << 170.0 << 10.0 << 10 << -2.0;
    QTest::newRow("pen: no interpolation") << 0 << 0.0 << 0.0 << 53.0 << 0.0 << 1 << 53.0;
    QTest::newRow("filled pen: no interpolation") << 4 << 0.0 << 0.0 << 2.0 << 0.0 << 1 << 2.0;
}

void TestToolDraw::interpolation()
{
    QFETCH(int, mode);
    QFETCH(double, lon0);
    QFETCH(double, lat0);
    QFETCH(double, lon1);
    QFETCH(double, lat1);
    QFETCH(int, steps);
    QFETCH(double, lonStep);
    CGL_ToolDraw &d = tool();
    d.SetMode(mode);
    SPoly *p = d.NewLine(*d.AddStyle(kRed, 2));
    d.AddPoint(lon0, lat0, 1000, true);
    d.AddPoint(lon1, lat1, 2000, true);
    QCOMPARE(int(p->mVertices.size()), 1 + steps);
    const double h1 = 2000 * 25 / 6372500.0;
    for (int i = 1; i <= steps; ++i) {
        const SPolyVertex &v = p->mVertices[size_t(i)];
        QVERIFY(std::fabs(v.mLong - (lon0 + i * lonStep)) < 1e-9);
        QVERIFY(std::fabs(v.mLati - (lat0 + i * (lat1 - lat0) / steps)) < 1e-9);
        QVERIFY(std::fabs(v.mHeight - h1) < 1e-15);
        QCOMPARE(v.mInterpolated, i < steps ? 1 : 0);
    }
    if (std::fabs(lon1 - lon0) > 180) {
        // The short way: the fifth step lies on the date line.
        QVERIFY(std::fabs(std::fabs(p->mVertices[5].mLong) - 180) < 1e-9);
    }
}

void TestToolDraw::projectedPointsStartALine()
{
    CGL_ToolDraw &d = tool();
    d.AddProjectedPoint(1.05, 2, 25);
    d.AddProjectedPoint(2.05, 2, 25);
    QCOMPARE(int(d.mPolygonList.size()), 1);
    SPoly *p = d.mPolygonList.front().get();
    QVERIFY(p->Has(EPOLY_FLAG_PROJECTED));
    QCOMPARE(p->mWidth, 2.0f);
    QCOMPARE(p->mColor[0], 1.0f);
    QCOMPARE(p->mColor[3], 1.0f);
    // Cartesian points are projected as they are: x 1.05..2.05 units is pixels 310 to 320,
    // widened to 12 pixels around 315.
    QVERIFY(d.ComputeScreenRect(*p, *mEngine));
    QCOMPARE(p->mXmin, 309);
    QCOMPARE(p->mXmax, 321);
}

void TestToolDraw::selectionHasTwelvePixelMinimum()
{
    // A line far less than a pixel long, at window pixel (300, 300).
    line({{90.05, 0.05}, {90.05, 0.06}});
    const int cx = 300, cy = 300;
    const int hits[][3] = {{cx, cy, 1}, {cx + 6, cy, 1}, {cx - 6, cy + 6, 1}, {cx + 7, cy, 0},
        {cx, cy - 7, 0}, {cx, cy + 7, 0}};
    for (const auto &h : hits) {
        tool().Deselect();
        QCOMPARE(mEngine->SelectToolLineAt(h[0], h[1]), h[2]);
    }
    SPoly *p = tool().mPolygonList.front().get();
    QCOMPARE(p->mXmax - p->mXmin, 12);
    QCOMPARE(p->mYmax - p->mYmin, 12);
    // A one-point line has no rectangle and cannot be selected.
    tool().Clear();
    line({{90.05, 0.05}});
    QCOMPARE(mEngine->SelectToolLineAt(cx, cy), 0);
}

void TestToolDraw::selectionPrefersEarlierLine()
{
    SPoly *a = line({{89, -1}, {91, 1}});
    SPoly *b = line({{89, 1}, {91, -1}});
    QCOMPARE(mEngine->SelectToolLineAt(kSize / 2, kSize / 2), 1);
    QCOMPARE(tool().mSelectedPoly, a);
    QVERIFY(a->Has(EPOLY_FLAG_SELECTED));
    // Far off both: the selection stays.
    QCOMPARE(mEngine->SelectToolLineAt(10, 10), 0);
    QCOMPARE(tool().mSelectedPoly, a);
    // The mark moves with the selection.
    tool().Deselect();
    QVERIFY(!a->Has(EPOLY_FLAG_SELECTED));
    a->mFlags |= EPOLY_FLAG_ERASED;
    QCOMPARE(mEngine->SelectToolLineAt(kSize / 2, kSize / 2), 1);
    QCOMPARE(tool().mSelectedPoly, b);
}

void TestToolDraw::erase_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("eraseLon");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("firstSize");
    QTest::addColumn<int>("secondSize");
    QTest::addColumn<double>("step");
    // Points every step degrees from longitude 80 (a degree is about 4.4 pixels); the eraser
    // reaches 24 pixels, and a piece ends where the cut segment enters its disc.
    QTest::newRow("middle: two pieces") << 21 << 90.0 << 2 << 6 << 6 << 1.0;
    QTest::newRow("near the end: one piece") << 21 << 99.5 << 1 << 15 << 0 << 1.0;
    QTest::newRow("near the start: one piece") << 21 << 80.3 << 1 << 16 << 0 << 1.0;
    QTest::newRow("two-point line: removed") << 2 << 80.5 << 0 << 0 << 0 << 1.0;
    QTest::newRow("one long segment: both ends stay") << 2 << 90.0 << 2 << 2 << 2 << 20.0;
    QTest::newRow("long segments, cut off centre") << 3 << 93.0 << 2 << 2 << 2 << 10.0;
    QTest::newRow("beside the line: nothing") << 21 << -1.0 << 1 << 21 << 0 << 1.0;
}

void TestToolDraw::erase()
{
    QFETCH(int, points);
    QFETCH(double, eraseLon);
    QFETCH(int, lines);
    QFETCH(int, firstSize);
    QFETCH(int, secondSize);
    QFETCH(double, step);
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < points; ++i)
        pts.push_back({80.0 + i * step, 0});
    SPoly *p = line(pts);
    p->mFlags |= EPOLY_FLAG_SCENE;
    p->mColor[1] = 0.5f;
    const bool beside = eraseLon < 0;
    const QPoint at = beside ? windowOf(90, 0) + QPoint(0, 40) : windowOf(eraseLon, 0);
    QCOMPARE(tool().EraseAt(at.x(), at.y(), *mEngine), !beside);
    QCOMPARE(int(tool().mPolygonList.size()), lines);
    if (beside)
        return;
    const int sizes[2] = {firstSize, secondSize};
    for (int i = 0; i < lines; ++i) {
        const SPoly &piece = *tool().mPolygonList[size_t(i)];
        QCOMPARE(int(piece.mVertices.size()), sizes[i]);
        QCOMPARE(piece.mFlags, 0u);
        QCOMPARE(piece.mWidth, 3.0f);
        QCOMPARE(piece.mColor[1], 0.5f);
        QCOMPARE(piece.mColor[3], 1.0f);
    }
    if (lines == 2) {
        // The pieces keep the ends: before and after the erased stretch.
        QCOMPARE(tool().mPolygonList[0]->mVertices.front().mLong, 80.0);
        QCOMPARE(tool().mPolygonList[1]->mVertices.back().mLong, 80.0 + (points - 1) * step);
        // Only what the eraser touched is gone: the inner ends lie on the eraser's edge.
        auto pixelX = [](double lon) { return 250 * std::sin((lon - 90) * M_PI / 180); };
        const double cutStart = tool().mPolygonList[0]->mVertices.back().mLong;
        const double cutEnd = tool().mPolygonList[1]->mVertices.front().mLong;
        QVERIFY2(std::fabs(pixelX(eraseLon) - pixelX(cutStart) - 24) < 1,
            qPrintable(QString("cut starts at %1").arg(cutStart)));
        QVERIFY2(std::fabs(pixelX(cutEnd) - pixelX(eraseLon) - 24) < 1,
            qPrintable(QString("cut ends at %1").arg(cutEnd)));
    }
}

// A scene line held in globe coordinates, cut in the middle: both pieces stay where the line
// was, their points still read as globe coordinates.
void TestToolDraw::erasedCartesianLineStaysInPlace()
{
    CGL_ToolDraw &d = tool();
    d.SetMode(ETOOLMODE_PEN);
    d.NewLine(*d.AddStyle(kRed, 3));
    std::vector<std::array<double, 3>> xyz;
    for (int i = 0; i <= 20; ++i) {
        SPolyVertex v {80.0 + i, 0, 0, 0};
        std::array<double, 3> p;
        d.GeoToXyz(v, 1.0f, p.data());
        xyz.push_back(p);
        d.AddProjectedPoint(p[0], p[1], p[2]);
    }
    d.EndLine();
    const QPoint at = windowOf(90, 0);
    QVERIFY(d.EraseAt(at.x(), at.y(), *mEngine));
    QCOMPARE(int(d.mPolygonList.size()), 2);
    for (const auto &piece : d.mPolygonList)
        QVERIFY(piece->Has(EPOLY_FLAG_PROJECTED));
    QCOMPARE(d.mPolygonList[0]->mVertices.front().mLong, xyz.front()[0]);
    // Selectable where it is drawn: its rectangle lies around the line's start.
    const QPoint start = windowOf(80, 0);
    QVERIFY(d.SelectAt(start.x(), start.y(), *mEngine));
    QCOMPARE(d.mSelectedPoly, d.mPolygonList[0].get());
}

void TestToolDraw::erasingDropsCurrentAndSelection()
{
    CGL_ToolDraw &d = tool();
    d.SetMode(ETOOLMODE_PEN);
    SPoly *p = d.NewLine(*d.AddStyle(kRed, 2));
    d.AddPoint(89, 0, 0, true);
    d.AddPoint(91, 0, 0, true);
    QCOMPARE(mEngine->SelectToolLineAt(kSize / 2, kSize / 2), 1);
    QCOMPARE(d.mSelectedPoly, p);
    // The eraser is given y from the top of the window.
    QVERIFY(mEngine->ToolHitTest(kSize / 2, kSize - kSize / 2));
    QVERIFY(d.mPolygonList.empty());
    QCOMPARE(d.mCurrentPoly, nullptr);
    QCOMPARE(d.mSelectedPoly, nullptr);
    // Points after the erase go nowhere instead of into the destroyed line.
    mEngine->AddToolPoint(92, 0, 0);
    QVERIFY(d.mPolygonList.empty());
    // The same for deleting the last line and clearing.
    d.NewLine(*d.AddStyle(kRed, 2));
    mEngine->ToolDeleteLast();
    QCOMPARE(d.mCurrentPoly, nullptr);
    d.NewLine(*d.AddStyle(kRed, 2));
    d.Clear();
    QCOMPARE(d.mCurrentPoly, nullptr);
    QVERIFY(d.mStyleList.empty());
}

void TestToolDraw::filledAreaFadesOut()
{
    CGL_ToolDraw &d = tool();
    d.SetMode(ETOOLMODE_PEN_FILLED);
    SPoly *area = d.NewLine(*d.AddStyle(kRed, 2));
    for (const auto &pt :
        std::vector<std::pair<double, double>> {{88, -2}, {92, -2}, {92, 2}, {88, 2}})
        d.AddPoint(pt.first, pt.second, 0, true);
    d.EndLine();
    QCOMPARE(mEngine->ToolTessPoly(), 1);
    QVERIFY(area->mTess);
    QVERIFY(area->mTess->mList != 0);
    const QPoint c = windowOf(90, 0);
    QVERIFY(!d.EraseAt(c.x(), c.y(), *mEngine)); // filled areas fade, no line is cut
    QVERIFY(area->Has(EPOLY_FLAG_ERASED));
    QCOMPARE(int(d.mFadeList.size()), 1);
    // Erasing again does not add it twice, and it cannot be selected any more.
    d.EraseAt(c.x(), c.y(), *mEngine);
    QCOMPARE(int(d.mFadeList.size()), 1);
    QCOMPARE(mEngine->SelectToolLineAt(c.x(), c.y()), 0);
    for (int i = 0; i < 112; ++i) {
        mEngine->ClearEngineFlag(EG3D_FLAG_REDRAW);
        mEngine->FadeToolLines();
        QVERIFY(mEngine->GetEngineFlag(EG3D_FLAG_REDRAW));
    }
    QCOMPARE(int(d.mPolygonList.size()), 1);
    QVERIFY(area->mColor[3] >= 0.01f);
    mEngine->FadeToolLines();
    QVERIFY(d.mPolygonList.empty());
    QVERIFY(d.mFadeList.empty());
    mEngine->ClearEngineFlag(EG3D_FLAG_REDRAW);
    mEngine->FadeToolLines();
    QVERIFY(!mEngine->GetEngineFlag(EG3D_FLAG_REDRAW));
}

void TestToolDraw::selfCrossingAreaTessellates()
{
    // A bow tie: the tessellator makes a vertex at the crossing.
    CGL_ToolDraw &d = tool();
    line({{88, -2}, {92, 2}, {92, -2}, {88, 2}});
    QVERIFY(d.TessellateLast(1));
    SPoly *p = d.mPolygonList.back().get();
    QVERIFY(p->mTess->mList != 0);
    QVERIFY(p->mTess->mCombined.empty());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    mEngine->DrawToolLines();
    // Inside the two triangles, not above the crossing.
    QVERIFY(NearColour(mGl.Pixel(windowOf(88.5, 0).x(), windowOf(88.5, 0).y()), 255, 0, 0));
    QVERIFY(NearColour(mGl.Pixel(windowOf(91.5, 0).x(), windowOf(91.5, 0).y()), 255, 0, 0));
    QVERIFY(NearColour(mGl.Pixel(windowOf(90, 1.5).x(), windowOf(90, 1.5).y()), 0, 0, 0));
    QVERIFY(!d.TessellateLast(1) || !d.mPolygonList.empty());
    d.Clear();
    QVERIFY(!d.TessellateLast(1));
}

// The crossings the fill check counts, against every pair of edges tried, at places where
// the tessellator looks along each of the three axes.
void TestToolDraw::outlineCrossings_data()
{
    QTest::addColumn<QPolygonF>("outline"); // longitude, latitude
    QTest::addColumn<int>("expected"); // -1: as many as every pair of edges tried gives
    QTest::newRow("square") << QPolygonF({{88, -2}, {92, -2}, {92, 2}, {88, 2}}) << 0;
    QTest::newRow("bow tie") << QPolygonF({{88, -2}, {92, 2}, {92, -2}, {88, 2}}) << 1;
    QTest::newRow("pentagram") << star(5, 2, 90, 0) << 5;
    QTest::newRow("heptagram") << star(7, 3, 90, 0) << 14;
    QTest::newRow("star of 71 points, every 11th") << star(71, 11, 90, 0) << 710;
    QTest::newRow("points placed twice")
        << QPolygonF({{88, -2}, {88, -2}, {92, -2}, {92, 2}, {92, 2}, {88, 2}, {88, -2}}) << 0;
    QTest::newRow("scribble facing z") << scribble(300, 90, 0, 1) << -1;
    QTest::newRow("scribble facing x") << scribble(300, 0, 10, 2) << -1;
    QTest::newRow("scribble at the pole") << scribble(300, 40, 84, 3) << -1;
}

void TestToolDraw::outlineCrossings()
{
    QFETCH(QPolygonF, outline);
    QFETCH(int, expected);
    std::vector<double> xyz;
    for (const QPointF &p : outline) {
        SPolyVertex v;
        v.mLong = p.x();
        v.mLati = p.y();
        double c[3];
        tool().GeoToXyz(v, 1, c);
        xyz.insert(xyz.end(), c, c + 3);
    }
    if (expected < 0) {
        SPolyVertex centre;
        centre.mLong = outline.boundingRect().center().x();
        centre.mLati = outline.boundingRect().center().y();
        double c[3];
        tool().GeoToXyz(centre, 1, c);
        expected = crossingsByPairs(xyz, c);
        QVERIFY2(expected > 5000, qPrintable(QString::number(expected)));
    }
    QCOMPARE(int(CountOutlineCrossings(xyz, size_t(-2))), expected);
    // Counting ends one past the limit.
    if (expected > 2)
        QCOMPARE(int(CountOutlineCrossings(xyz, size_t(expected - 2))), expected - 1);
}

// A filled scribble whose outline crosses itself some 90,000 times would keep the tessellator
// busy for seconds: it stays a line, while a star beside it is filled.
void TestToolDraw::tangledAreaStaysUnfilled()
{
    CGL_ToolDraw &d = tool();
    d.SetMode(ETOOLMODE_PEN_FILLED);
    SPoly *tangle = d.NewLine(*d.AddStyle(kRed, 2));
    for (const QPointF &p : scribble(900, 90, 0, 4))
        d.AddPoint(p.x(), p.y(), 0, false);
    d.EndLine();
    QCOMPARE(mEngine->ToolTessPoly(), 0);
    QVERIFY(!tangle->mTess);
    SPoly *area = d.NewLine(*d.AddStyle(kRed, 2));
    for (const QPointF &p : star(7, 3, 90, 0))
        d.AddPoint(p.x(), p.y(), 0, false);
    d.EndLine();
    QCOMPARE(mEngine->ToolTessPoly(), 1);
    QVERIFY(area->mTess && area->mTess->mList != 0);
    QCOMPARE(int(d.mPolygonList.size()), 2);
}

void TestToolDraw::coloursAtProjectedPoints()
{
    CGL_ToolDraw &d = tool();
    const float green[4] = {0, 1, 0, 1};
    const float blue[4] = {0, 0, 1, 1};
    d.SetMode(ETOOLMODE_PEN);
    d.NewLine(*d.AddStyle(green, 6));
    d.AddPoint(85, -3, 0, true);
    d.AddPoint(85, 3, 0, true);
    d.EndLine();
    d.NewLine(*d.AddStyle(blue, 1));
    for (const auto &pt :
        std::vector<std::pair<double, double>> {{92, -2}, {96, -2}, {96, 2}, {92, 2}})
        d.AddPoint(pt.first, pt.second, 0, true);
    d.EndLine();
    QVERIFY(d.TessellateLast(1));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    mEngine->DrawToolLines();
    const QPoint onLine = windowOf(85, 0), inArea = windowOf(94, 0), between = windowOf(89, 0);
    QVERIFY(NearColour(mGl.Pixel(onLine.x(), onLine.y()), 0, 255, 0));
    QVERIFY(NearColour(mGl.Pixel(inArea.x(), inArea.y()), 0, 0, 255));
    QVERIFY(NearColour(mGl.Pixel(between.x(), between.y()), 0, 0, 0));
    // Half transparent: the area blends over the cleared background.
    d.mPolygonList.back()->mColor[3] = 0.5f;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    mEngine->DrawToolLines();
    QVERIFY(NearColour(mGl.Pixel(inArea.x(), inArea.y()), 0, 0, 128, 20));
}

void TestToolDraw::splineFollowsPoints()
{
    CSpline s;
    s.AddPoint(0, 0, 0);
    s.AddPoint(3, 4, 0);
    s.AddPoint(3, 4, 12);
    s.Prepare();
    QCOMPARE(s.GetTotalLength(), 17.0);
    QCOMPARE(s.mPoints[1].cumulativeLength, 5.0);
    // The end points take themselves as their missing neighbour.
    QCOMPARE(s.mPoints[0].tx, 1.5);
    QCOMPARE(s.mPoints[1].tz, 6.0);
    double x, y, z;
    QVERIFY(s.GetPointAt(0, &x, &y, &z));
    QCOMPARE(x, 0.0);
    QVERIFY(s.GetPointAt(1, &x, &y, &z));
    QCOMPARE(z, 12.0);
    QVERIFY(s.GetPointAt(5.0 / 17, &x, &y, &z));
    QVERIFY(std::fabs(x - 3) < 1e-12 && std::fabs(y - 4) < 1e-12 && std::fabs(z) < 1e-12);
    QVERIFY(!s.GetPointAt(-0.1, &x, &y, &z));
    CSpline one;
    one.AddPoint(1, 1, 1);
    one.Prepare();
    QCOMPARE(one.GetTotalLength(), 0.0);
    QVERIFY(!one.GetPointAt(0.5, &x, &y, &z));
}

void TestToolDraw::flypathSplineWithHiddenLines()
{
    CGL_ToolDraw path;
    path.mMode = ETOOLMODE_FLYPATH;
    path.mDefaultFlags = EPOLY_FLAG_SPLINE;
    const float white[4] = {1, 1, 1, 1};
    SLineStyle style = *path.AddStyle(white, 4);
    style.mShowPoints = true;
    path.NewLine(style);
    // A bend, so the spline leaves the straight segments between the points.
    path.AddPoint(86, -3, 0, true);
    path.AddPoint(90, 3, 0, true);
    path.AddPoint(94, -3, 0, true);
    path.mHideLines = true;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    path.DrawAllLines(*mEngine);
    // The orange spline passes the middle point (dimmed by line smoothing); no white segment,
    // no red point marker.
    const QPoint top = windowOf(90, 3);
    bool orange = false;
    QString seen;
    for (int dy = -3; dy <= 3 && !orange; ++dy) {
        const auto px = mGl.Pixel(top.x(), top.y() + dy);
        seen += QString(" %1,%2,%3").arg(px[0]).arg(px[1]).arg(px[2]);
        orange = px[0] > 80 && px[1] > px[0] / 4 && px[1] < px[0] * 3 / 4 && px[2] < 40;
    }
    QVERIFY2(orange, qPrintable(seen));
    const QPoint mid = windowOf(88, 0);
    QVERIFY(!NearColour(mGl.Pixel(mid.x(), mid.y()), 255, 255, 255, 30));
    CSpline s;
    QVERIFY(path.BuildSpline(s, true));
    QCOMPARE(int(s.mPoints.size()), 4);
    QCOMPARE(s.mPoints.back().x, 86.0);
    path.Clear();
    QVERIFY(!path.BuildSpline(s, false));
}

void TestToolDraw::facadeDelete()
{
    // Flags 0 only ask for a redraw.
    line({{89, 0}, {91, 0}});
    mEngine->ClearEngineFlag(EG3D_FLAG_REDRAW);
    mEngine->ToolDelete(0, ECLICKOBJECT_LINE);
    QVERIFY(mEngine->GetEngineFlag(EG3D_FLAG_REDRAW));
    QCOMPARE(int(tool().mPolygonList.size()), 1);
    // With the flypath editor current, "selected line" is the editor's.
    mEngine->mFlypathEdit = new CGL_ToolDraw;
    CGL_ToolDraw *editor = mEngine->mFlypathEdit;
    line({{89, 1}, {91, 1}}, editor);
    QCOMPARE(mEngine->SelectToolDraw(1), editor);
    QCOMPARE(mEngine->SelectToolLineAt(kSize / 2, windowOf(90, 1).y()), 1);
    QVERIFY(tool().SelectAt(kSize / 2, kSize / 2, *mEngine));
    mEngine->ToolDelete(ETOOLDELETE_SELECTED, ECLICKOBJECT_LINE);
    QVERIFY(editor->mPolygonList.empty());
    QCOMPARE(int(tool().mPolygonList.size()), 1);
    // Lines of both tools and the measurement.
    line({{89, 1}, {91, 1}}, editor);
    mEngine->AddMeasurePoint(10, 10, 0);
    mEngine->ToolDelete(ETOOLDELETE_LINES | ETOOLDELETE_FLYPATH | ETOOLDELETE_MEASURE, 0);
    QVERIFY(tool().mPolygonList.empty());
    QVERIFY(editor->mPolygonList.empty());
    QCOMPARE(mEngine->GetMeasureCircleCount(), 0);
    QVERIFY(mEngine->mMeasurePoints.empty());
    // Nothing current: the calls do nothing.
    mEngine->SelectToolDraw(0);
    mEngine->mCurrentTool = nullptr;
    mEngine->AddToolPoint(1, 1, 1);
    QCOMPARE(mEngine->SelectToolLineAt(1, 1), 0);
    QVERIFY(!mEngine->ToolPolygonStarted());
}

void TestToolDraw::facadeDeletesSymbols()
{
    mEngine->mSymbolTableOwner = std::make_shared<CG3D_SymbolTable>();
    mEngine->mSymbolTable = mEngine->mSymbolTableOwner.get();
    CG3D_SymbolTable &table = *mEngine->mSymbolTable;
    CG3D_Symbol sign;
    sign.mId = 1000;
    table.mSymbols.emplace(1000u, sign);
    const double at[3] = {90, 0, 25};
    for (int i = 0; i < 3; ++i)
        QVERIFY(table.AddSymbolEntry(1000, 1, at, 500, false));
    line({{89, 0}, {91, 0}});
    // The selected symbol only; the line stays, the new last symbol is selected.
    mEngine->ToolDelete(ETOOLDELETE_SELECTED, ECLICKOBJECT_SYMBOL);
    QCOMPARE(int(table.mSymbolList.size()), 2);
    QCOMPARE(table.mSelectedSymbol, &table.mSymbolList.back());
    QCOMPARE(int(tool().mPolygonList.size()), 1);
    // Every symbol, the line still left.
    mEngine->ToolDelete(ETOOLDELETE_SYMBOLS, 0);
    QVERIFY(table.mSymbolList.empty());
    QVERIFY(!table.mSelectedSymbol);
    QCOMPARE(int(tool().mPolygonList.size()), 1);
}

void TestToolDraw::insideSelectedRectUsesDrawingTool()
{
    line({{90, 0}, {90, 0.01}});
    QVERIFY(!mEngine->InsideSelectedRect(ECLICKOBJECT_LINE, 300, 300)); // no selection yet
    QCOMPARE(mEngine->SelectToolLineAt(300, 300), 1);
    const SPoly &p = *tool().mSelectedPoly;
    mEngine->mFlypathEdit = new CGL_ToolDraw;
    mEngine->SelectToolDraw(1);
    const int cases[][3] = {
        {p.mXmin, p.mYmin, 1}, {p.mXmax, p.mYmax, 1}, {p.mXmin - 1, 300, 0}, {300, p.mYmax + 1, 0}};
    for (const auto &c : cases)
        QCOMPARE(mEngine->InsideSelectedRect(ECLICKOBJECT_LINE, c[0], c[1]), bool(c[2]));
    QVERIFY(!mEngine->InsideSelectedRect(7, 300, 300));
}

void TestToolDraw::restoreToolModeOnce()
{
    mEngine->SetDrawToolMode(ETOOLMODE_POLYLINE);
    mEngine->StoreToolMode();
    mEngine->SetDrawToolMode(ETOOLMODE_MENU);
    QCOMPARE(mEngine->RestoreToolMode(), int(ETOOLMODE_POLYLINE));
    mEngine->SetDrawToolMode(ETOOLMODE_ERASER);
    QCOMPARE(mEngine->RestoreToolMode(), int(ETOOLMODE_ERASER));
    // A polygon is started with its first point in the polygon modes only.
    mEngine->SetDrawToolMode(ETOOLMODE_POLY_FILLED);
    const float rgb[3] = {1, 1, 0};
    mEngine->NewToolLine(rgb, 2, 0.25f, true);
    QVERIFY(!mEngine->ToolPolygonStarted());
    mEngine->AddToolPoint(90, 0, 0);
    QVERIFY(mEngine->ToolPolygonStarted());
    QCOMPARE(tool().mCurrentPoly->mColor[3], 0.75f);
    QVERIFY(tool().mCurrentPoly->Has(EPOLY_FLAG_EDIT));
    mEngine->UnselectToolLines();
    QVERIFY(!mEngine->ToolPolygonStarted());
}

void TestToolDraw::colourKeepsAlpha()
{
    line({{89, 0}, {91, 0}});
    QVERIFY(tool().TessellateLast(1));
    QCOMPARE(mEngine->SelectToolLineAt(300, 300), 1);
    mEngine->SetToolTransparency(0.4f);
    const float rgb[3] = {0.1f, 0.2f, 0.3f};
    mEngine->ClearEngineFlag(EG3D_FLAG_REDRAW);
    mEngine->SetToolColor(rgb);
    QVERIFY(mEngine->GetEngineFlag(EG3D_FLAG_REDRAW));
    const SPoly &p = *tool().mSelectedPoly;
    QCOMPARE(p.mColor[2], 0.3f);
    QCOMPARE(p.mColor[3], 0.6f);
    mEngine->SetToolLineWidth(7);
    QCOMPARE(p.mWidth, 7.0f);
    // Moving by view at heading 0 on the equator: a quarter degree per unit.
    mEngine->MoveToolLineByView(4, 0);
    QCOMPARE(p.mVertices.front().mLong, 90.0);
    QVERIFY(p.mTess);
}

QTEST_MAIN(TestToolDraw)
#include "tst_tooldraw.moc"
