// Town engine: towns per segment, the request queue, the filter by height, class and
// capitals, label sizes and rectangles, hover, and in a real GL view the declutter (of two
// overlapping towns the smaller is hidden) and the drawing of what is left.
#include "GlTestContext.h"

#include "EngineTestTools.h"
#include "engine/CG3D_TownEngine.h"
#include "engine/SViewState.h"
#include "server/SOsmTile.h"
#include "util/GlobalValues.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>

namespace {

const int kSize = 400;

// A town at a position with a label of the class symbol and the name.
CG3D_Town *makeTown(CGL_FontTableau *font, int id, const char *name, int population, float lon = 90,
    float lat = 0, unsigned char flags = 0)
{
    CG3D_Town *t = new CG3D_Town;
    t->mId = id;
    t->mPopulation = population;
    t->mClass = TownClassOfPopulation(unsigned(population));
    t->mLabel[0] = char(162 + t->mClass);
    std::strncpy(t->mLabel + 1, name, CG3D_Town::kLabelSize - 2);
    t->mLongitude = lon;
    t->mLatitude = lat;
    t->mFlags = flags;
    t->mFont = font;
    ComputeTownLabelSize(t);
    return t;
}

// Every class shown, no capitals filter, names on.
SViewState allTowns(double heightKm)
{
    SViewState view;
    view.mHeightKm = heightKm;
    for (int f = 24; f <= 29; ++f)
        view.SetFlag(f);
    view.SetFlag(32);
    return view;
}

} // namespace

class TestTownEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void townsPerSegment();
    void clearTownsDropsLabelsAndHover();
    void requestQueue();
    void requestQueueFromTiles();
    void segmentArrivedSinceQueuedIsNotAskedAgain();
    void visibleSegments();
    void filterByHeight_data();
    void filterByHeight();
    void capitalsFilter_data();
    void capitalsFilter();
    void labelSizes();
    void labelRectangle();
    void cycleLabelScale();
    void smallerOverlappingTownIsHidden();
    void equalPopulationsHideTheEarlier();
    void offScreenLabelsNotCompared();
    void drawsNamesOrSymbolsOnly();
    void hoverAndFind();
    void occlusionPassOnlyWhenTilted();
    void dumpTowns();

private:
    GlTestContext mGl;
    CGL_FontTableau mFont;
};

void TestTownEngine::initTestCase()
{
    QVERIFY2(mGl.Create(kSize, kSize), qPrintable(mGl.Error()));
    GlobalSetWindowSize(kSize, kSize);
    GlobalSetPanelHeight(0);
    GlobalSetDevicePixelRatio(1);
    // A white glyph sheet: class symbols 14 x 18, letters 10 x 18.
    std::vector<unsigned char> white(256 * 256 * 3, 255);
    mFont.LoadTextureRGB(white.data(), 256, 256, nullptr);
    for (int c = 32; c < 256; ++c)
        mFont.SetCharRect(c, 0, 0, 10, 18);
    for (int c = 163; c <= 168; ++c)
        mFont.SetCharRect(c, 0, 2, 14, 20);
}

void TestTownEngine::init()
{
    mGl.MakeCurrent();
    mGl.Ortho();
    CG3D_TownEngine::SetLabelScale(1.0f);
}

void TestTownEngine::townsPerSegment()
{
    CG3D_TownEngine engine;
    std::unique_ptr<CG3D_Town> early(makeTown(&mFont, 1, "Ohne", 10));
    QVERIFY(!engine.AddTown(early.get())); // no segment yet: not taken
    const CSegment a(3, 4, 2, 8), b(5, 4, 2, 8);
    QVERIFY(engine.AddSegment(a));
    CG3D_Town *bonn = makeTown(&mFont, 7, "Bonn", 300000);
    QVERIFY(engine.AddTown(bonn));
    QVERIFY(engine.AddSegment(b));
    QVERIFY(!engine.AddSegment(a)); // known: made current again
    QVERIFY(engine.AddSegment(b) == false);
    CG3D_Town *again = makeTown(&mFont, 7, "Bonn", 300000);
    QVERIFY(!engine.AddTown(again)); // known id: the first record is filed again
    delete again;
    QCOMPARE(int(engine.mTowns.size()), 1);
    QCOMPARE(int(engine.mSegmentTowns[b].size()), 1);
    QCOMPARE(engine.mSegmentTowns[b][0], bonn);
    QCOMPARE(engine.mSegmentTowns[a][0], bonn);
    // A key of type 8 finds a segment of any type.
    QVERIFY(engine.IsSegmentLoaded(CSegment(3, 4, 2, 9)));
    QVERIFY(!engine.IsSegmentLoaded(CSegment(4, 4, 2, 8)));
}

void TestTownEngine::clearTownsDropsLabelsAndHover()
{
    CG3D_TownEngine engine;
    engine.AddSegment(CSegment(0, 0, 0, 8));
    CG3D_Town *t = makeTown(&mFont, 1, "Ulm", 120000);
    engine.AddTown(t);
    engine.mLabels.reset(new std::vector<STownLabel>(1));
    (*engine.mLabels)[0].mTown = t;
    (*engine.mLabels)[0].mX1 = (*engine.mLabels)[0].mY1 = 10;
    QVERIFY(engine.HoverAt(5, 5));
    engine.ClearTowns();
    QVERIFY(!engine.mHoverTown);
    QVERIFY(!engine.FindTownAt(5, 5));
    QVERIFY(engine.mTowns.empty());
    QVERIFY(!engine.IsSegmentLoaded(CSegment(0, 0, 0, 8)));
    std::unique_ptr<CG3D_Town> late(makeTown(&mFont, 2, "x", 1));
    QVERIFY(!engine.AddTown(late.get())); // no current segment after clearing
}

void TestTownEngine::requestQueue()
{
    CG3D_TownEngine engine;
    engine.AddSegment(CSegment(2, 2, 3, 8));
    std::set<CSegment> visible {
        CSegment(1, 2, 3, 8), CSegment(2, 2, 3, 8), CSegment(3, 2, 3, 8), CSegment(0, 0, 2, 8)};
    engine.NewVisibleSegments(visible, 3);
    CSegment s;
    QVERIFY(engine.PopRequest(s));
    QCOMPARE(s.xs, 1);
    QVERIFY(engine.PopRequest(s));
    QCOMPARE(s.xs, 3);
    QCOMPARE(s.level, 3);
    QVERIFY(!engine.PopRequest(s));
}

// The queue is made while earlier requests are still on their way; one that arrives before its
// turn must not be asked for a second time.
void TestTownEngine::segmentArrivedSinceQueuedIsNotAskedAgain()
{
    CG3D_TownEngine engine;
    std::set<CSegment> visible {CSegment(1, 2, 3, 8), CSegment(2, 2, 3, 8)};
    engine.NewVisibleSegments(visible, 3);
    engine.AddSegment(CSegment(1, 2, 3, 8));
    CSegment s;
    QVERIFY(engine.PopRequest(s));
    QCOMPARE(s.xs, 2);
    QVERIFY(!engine.PopRequest(s));
}

void TestTownEngine::requestQueueFromTiles()
{
    CG3D_TownEngine engine;
    std::deque<SOsmTile> tiles(3);
    tiles[0].mZoom = 5, tiles[0].mX = 1, tiles[0].mY = 2;
    tiles[1].mZoom = 6, tiles[1].mX = 3, tiles[1].mY = 4;
    tiles[2].mZoom = 5, tiles[2].mX = 7, tiles[2].mY = 8;
    engine.NewVisibleSegmentsOsm(tiles, 5);
    QCOMPARE(int(engine.mRequestQueue.size()), 2);
    QCOMPARE(engine.mRequestQueue[1].xs, 7);
    QCOMPARE(engine.mRequestQueue[1].ys, 8);
    QCOMPARE(engine.mRequestQueue[1].type, 8);
}

void TestTownEngine::visibleSegments()
{
    CG3D_TownEngine engine;
    engine.AddSegment(CSegment(7, 8, 5, 9));
    VisibleOsmTileQueue().clear();
    SOsmTile t;
    t.mZoom = 5, t.mX = 7, t.mY = 8;
    VisibleOsmTileQueue().push_back(t);
    t.mX = 1;
    VisibleOsmTileQueue().push_back(t);
    engine.UpdateVisibleSegmentsOsm();
    QCOMPARE(int(engine.mVisibleSegments.size()), 1);
    QCOMPARE(engine.mVisibleSegments[0].xs, 7);
    VisibleOsmTileQueue().clear();
    engine.UpdateVisibleSegments({CSegment(7, 8, 5, 8), CSegment(7, 8, 4, 8)}, 5);
    QCOMPARE(int(engine.mVisibleSegments.size()), 1);
}

void TestTownEngine::filterByHeight_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<int>("population");
    QTest::addColumn<int>("townClass");
    QTest::addColumn<bool>("shown");
    QTest::newRow("2000 km: 250000 limit") << 2000.0 << 250000 << 4 << true;
    QTest::newRow("2000.5 km: 500000 limit") << 2000.5 << 250000 << 4 << false;
    QTest::newRow("1000 km") << 1000.0 << 100000 << 4 << true;
    QTest::newRow("1000.5 km") << 1000.5 << 249999 << 4 << false;
    QTest::newRow("200 km") << 200.0 << 5000 << 6 << true;
    QTest::newRow("100 km, no limit") << 100.0 << 1 << 6 << true;
    QTest::newRow("100.1 km") << 100.1 << 4999 << 6 << false;
    QTest::newRow("class 0 always") << 50.0 << 1 << 0 << true;
    QTest::newRow("class 7 always") << 50.0 << 1 << 7 << true;
}

void TestTownEngine::filterByHeight()
{
    QFETCH(double, height);
    QFETCH(int, population);
    QFETCH(int, townClass);
    QFETCH(bool, shown);
    std::unique_ptr<CG3D_Town> t(makeTown(&mFont, 1, "X", population));
    t->mClass = townClass;
    QCOMPARE(CG3D_TownEngine::ShowTown(allTowns(height), t.get()), shown);
    // A class whose switch is off is not shown.
    SViewState off = allTowns(height);
    if (townClass >= 1 && townClass <= 6) {
        off.SetFlag(23 + townClass, false);
        QVERIFY(!CG3D_TownEngine::ShowTown(off, t.get()));
    }
}

void TestTownEngine::capitalsFilter_data()
{
    QTest::addColumn<bool>("flag30");
    QTest::addColumn<bool>("flag31");
    QTest::addColumn<int>("townFlags");
    QTest::addColumn<bool>("shown");
    QTest::newRow("30, no capital") << true << false << 0 << false;
    QTest::newRow("30, first rank") << true << false << 1 << true;
    QTest::newRow("30, second rank") << true << false << 2 << false;
    QTest::newRow("31, second rank") << false << true << 2 << true;
    QTest::newRow("both, second rank") << true << true << 2 << true;
}

void TestTownEngine::capitalsFilter()
{
    QFETCH(bool, flag30);
    QFETCH(bool, flag31);
    QFETCH(int, townFlags);
    QFETCH(bool, shown);
    std::unique_ptr<CG3D_Town> t(makeTown(&mFont, 1, "X", 5000000, 0, 0, townFlags));
    SViewState view = allTowns(20000);
    view.SetFlag(30, flag30);
    view.SetFlag(31, flag31);
    for (int f = 24; f <= 29; ++f)
        view.SetFlag(f, false); // class switches do not count here
    QCOMPARE(CG3D_TownEngine::ShowTown(view, t.get()), shown);
}

void TestTownEngine::labelSizes()
{
    CGL_FontTableau font;
    font.SetCharRect(163, 0, 2, 14, 20);
    font.SetCharRect('U', 0, 0, 9, 18);
    font.SetCharRect('l', 0, 0, 4, 18);
    font.SetCharRect('m', 0, 0, 12, 18);
    CG3D_Town t;
    std::strcpy(t.mLabel, "\xa3Ulm");
    t.mFont = &font;
    ComputeTownLabelSize(&t);
    QCOMPARE(t.mLabelHeight, 18);
    QCOMPARE(t.mSymbolWidth, 14);
    QCOMPARE(t.mNameLabelWidth, 39);
    // A label filling the whole array is measured within it.
    std::memset(t.mLabel, 'l', sizeof t.mLabel);
    ComputeTownLabelSize(&t);
    QCOMPARE(t.mNameLabelWidth, 4 * CG3D_Town::kLabelSize);
}

void TestTownEngine::labelRectangle()
{
    const SViewState view = enginetest::orthoGlobeView(allTowns(50), kSize);
    std::unique_ptr<CG3D_Town> t(makeTown(&mFont, 1, "Ab", 300000));
    t->mSymbolWidth = 13;
    float rect[4];
    double depth;
    QVERIFY(CG3D_TownEngine::CalcLabelRect(t.get(), view, rect, &depth, true));
    const float wx = 200, wy = 200; // the point projects to the window centre
    QVERIFY(std::fabs(rect[0] - (wx - 6)) < 0.01f);
    QVERIFY(std::fabs(rect[1] - (wy - 9)) < 0.01f);
    QVERIFY(std::fabs(rect[2] - (rect[0] + t->mNameLabelWidth)) < 0.01f);
    CG3D_TownEngine::SetLabelScale(1.5f);
    QVERIFY(CG3D_TownEngine::CalcLabelRect(t.get(), view, rect, &depth, false));
    QVERIFY(std::fabs(rect[0] - (wx - 9)) < 0.01f);
    QVERIFY(std::fabs(rect[2] - (rect[0] + 1.5f * 13)) < 0.01f);
    QVERIFY(std::fabs(rect[3] - (rect[1] + 1.5f * 18)) < 0.01f);
    // A point in the eye plane has no window position: no label, the program goes on.
    SViewState flat = view;
    std::fill(std::begin(flat.mProjection), std::end(flat.mProjection), 0.0);
    QVERIFY(!CG3D_TownEngine::CalcLabelRect(t.get(), flat, rect, &depth, false));
}

void TestTownEngine::cycleLabelScale()
{
    QCOMPARE(CG3D_TownEngine::LabelScale(), 1.0f);
    CG3D_TownEngine::CycleLabelScale();
    QCOMPARE(CG3D_TownEngine::LabelScale(), 1.5f);
    CG3D_TownEngine::CycleLabelScale();
    QCOMPARE(CG3D_TownEngine::LabelScale(), 2.0f);
    CG3D_TownEngine::CycleLabelScale();
    QCOMPARE(CG3D_TownEngine::LabelScale(), 1.0f);
    CG3D_TownEngine::SetLabelScale(1.25f);
    CG3D_TownEngine::CycleLabelScale();
    QCOMPARE(CG3D_TownEngine::LabelScale(), 1.25f);
}

void TestTownEngine::smallerOverlappingTownIsHidden()
{
    const SViewState view = enginetest::orthoGlobeView(allTowns(50), kSize);
    CG3D_TownEngine engine;
    const CSegment seg(0, 0, 0, 8);
    engine.AddSegment(seg);
    // The smaller town comes first and sits a little to the east: labels overlap.
    CG3D_Town *small = makeTown(&mFont, 2, "Kleinstadt", 80000, 92.0f, 0.5f);
    CG3D_Town *large = makeTown(&mFont, 1, "Grossstadt", 120000, 90.0f, 0.0f);
    engine.AddTown(small);
    engine.AddTown(large);
    engine.mVisibleSegments.push_back(seg);
    glClear(GL_COLOR_BUFFER_BIT);
    engine.DrawTowns(view);
    QCOMPARE(int(engine.mLabels->size()), 2);
    const STownLabel &ls = (*engine.mLabels)[0], &ll = (*engine.mLabels)[1];
    QCOMPARE(ls.mTown, small);
    QVERIFY(ls.mX0 > ll.mX0 && ls.mX0 < ll.mX1); // they do overlap
    QVERIFY(ls.mHidden);
    QVERIFY(!ll.mHidden);
    // Drawn: the large town's label; the part of the small label beyond it stays dark.
    QCOMPARE(mGl.Pixel(int(ll.mX0) + 3, int(ll.mY0) + 8)[0], 255);
    QCOMPARE(mGl.Pixel(int(ls.mX1) - 2, int(ls.mY0) + 8)[0], 0);
    // The town under the mouse is the visible one.
    QCOMPARE(engine.FindTownAt(int(ls.mX0) + 1, int(ls.mY0) + 1), large);
    QVERIFY(!engine.FindTownAt(int(ls.mX1) - 1, int(ls.mY1) - 1));
}

void TestTownEngine::equalPopulationsHideTheEarlier()
{
    CG3D_TownEngine engine;
    engine.mLabels.reset(new std::vector<STownLabel>(2));
    std::unique_ptr<CG3D_Town> a(makeTown(&mFont, 1, "A", 5000)), b(makeTown(&mFont, 2, "B", 5000));
    // Given with x0 > x1: ordered before comparing.
    (*engine.mLabels)[0] = STownLabel {a.get(), 60, 10, 10, 30, 0, false};
    (*engine.mLabels)[1] = STownLabel {b.get(), 60, 30, 90, 50, 0, false}; // touches at y 30
    engine.DeclutterLabels();
    QVERIFY((*engine.mLabels)[0].mHidden);
    QVERIFY(!(*engine.mLabels)[1].mHidden);
    QCOMPARE((*engine.mLabels)[0].mX0, 10.0f);

    // A town hidden by a larger one still hides a smaller third one that it overlaps.
    std::unique_ptr<CG3D_Town> large(makeTown(&mFont, 3, "L", 9000)),
        small(makeTown(&mFont, 4, "S", 100));
    engine.mLabels.reset(new std::vector<STownLabel>(3));
    (*engine.mLabels)[0] = STownLabel {a.get(), 10, 10, 60, 30, 0, false};
    (*engine.mLabels)[1] = STownLabel {large.get(), 0, 0, 20, 20, 0, false};
    (*engine.mLabels)[2] = STownLabel {small.get(), 50, 20, 70, 40, 0, false};
    engine.DeclutterLabels();
    QVERIFY((*engine.mLabels)[0].mHidden);
    QVERIFY(!(*engine.mLabels)[1].mHidden);
    QVERIFY((*engine.mLabels)[2].mHidden);
}

void TestTownEngine::offScreenLabelsNotCompared()
{
    CG3D_TownEngine engine;
    engine.mLabels.reset(new std::vector<STownLabel>(2));
    std::unique_ptr<CG3D_Town> a(makeTown(&mFont, 1, "A", 100)), b(makeTown(&mFont, 2, "B", 900));
    // Beyond the right and top edges of the 400-pixel window (cells of 100 pixels).
    (*engine.mLabels)[0] = STownLabel {a.get(), 420, 420, 480, 440, 0, false};
    (*engine.mLabels)[1] = STownLabel {b.get(), 430, 430, 490, 450, 0, false};
    engine.DeclutterLabels();
    QVERIFY(!(*engine.mLabels)[0].mHidden);
    QVERIFY(!(*engine.mLabels)[1].mHidden);
}

void TestTownEngine::drawsNamesOrSymbolsOnly()
{
    SViewState view = enginetest::orthoGlobeView(allTowns(50), kSize);
    CG3D_TownEngine engine;
    const CSegment seg(0, 0, 0, 8);
    engine.AddSegment(seg);
    CG3D_Town *t = makeTown(&mFont, 1, "Hauptstadt", 4000000, 90, 0, CG3D_Town::CAPITAL1);
    engine.AddTown(t);
    engine.mVisibleSegments.push_back(seg);
    // The same town filed under a second visible segment gets one label.
    const CSegment other(1, 0, 0, 8);
    engine.AddSegment(other);
    std::unique_ptr<CG3D_Town> again(makeTown(&mFont, 1, "Hauptstadt", 4000000, 90, 0));
    QVERIFY(!engine.AddTown(again.get()));
    engine.mVisibleSegments.push_back(other);
    glClear(GL_COLOR_BUFFER_BIT);
    engine.DrawTowns(view);
    QCOMPARE(int(engine.mLabels->size()), 1);
    const STownLabel &l = (*engine.mLabels)[0];
    const int withNames = mGl.CountLitPixels();
    QVERIFY(mGl.Pixel(int(l.mX0) + 60, int(l.mY0) + 8)[0] == 255);

    view.SetFlag(32, false);
    glClear(GL_COLOR_BUFFER_BIT);
    engine.DrawTowns(view);
    const int symbolOnly = mGl.CountLitPixels();
    QVERIFY(symbolOnly > 0);
    QVERIFY(symbolOnly < withNames / 4);
    QCOMPARE(mGl.Pixel(int(l.mX0) + 60, int(l.mY0) + 8)[0], 0);

    // Beyond 6000 km from the view centre no label is made.
    view.mFrontLong = 90 + 6000.0 / 6372.79549184168809 * 57.29577951308232 + 0.01;
    engine.DrawTowns(view);
    QVERIFY(engine.mLabels->empty());
}

void TestTownEngine::hoverAndFind()
{
    CG3D_TownEngine engine;
    QVERIFY(!engine.FindTownAt(1, 1)); // no list yet
    QVERIFY(!engine.HoverAt(1, 1));
    std::unique_ptr<CG3D_Town> a(makeTown(&mFont, 1, "A", 100)), b(makeTown(&mFont, 2, "B", 900));
    engine.mLabels.reset(new std::vector<STownLabel>(3));
    (*engine.mLabels)[0] = STownLabel {a.get(), 0, 0, 10, 10, 0, true}; // hidden
    (*engine.mLabels)[1] = STownLabel {b.get(), 0, 0, 10, 10, 0, false};
    (*engine.mLabels)[2] = STownLabel {a.get(), 20, 0, 30, 10, 0, false};
    QCOMPARE(engine.FindTownAt(10, 10), b.get()); // bounds count
    QVERIFY(engine.HoverAt(5, 5));
    QVERIFY(b->mFlags & CG3D_Town::HOVER);
    QVERIFY(!engine.HoverAt(6, 6)); // same town
    QVERIFY(engine.HoverAt(25, 5));
    QVERIFY(!(b->mFlags & CG3D_Town::HOVER));
    QVERIFY(a->mFlags & CG3D_Town::HOVER);
    QVERIFY(engine.HoverAt(50, 50));
    QVERIFY(!(a->mFlags & CG3D_Town::HOVER));
    QVERIFY(!engine.ClearHover());
    engine.HoverAt(5, 5);
    QVERIFY(engine.ClearHover());
    QVERIFY(!engine.mHoverTown);
}

void TestTownEngine::occlusionPassOnlyWhenTilted()
{
    SViewState view = enginetest::orthoGlobeView(allTowns(50), kSize);
    CG3D_TownEngine engine;
    const CSegment seg(0, 0, 0, 8);
    engine.AddSegment(seg);
    CG3D_Town *t = makeTown(&mFont, 1, "Tal", 300000);
    engine.AddTown(t);
    engine.mVisibleSegments.push_back(seg);
    engine.DrawTowns(view);
    view.mTilt = 22.5;
    engine.TestTownVisibility(view);
    QVERIFY(!engine.mOcclusionValid);

    // Tilted: the box is drawn against a depth buffer that a nearer wall fills.
    view.mTilt = 30;
    view.mReadOcclusion = 1;
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(view.mProjection);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClear(GL_DEPTH_BUFFER_BIT);
    engine.TestTownVisibility(view);
    QVERIFY(engine.mOcclusionValid);
    QVERIFY(t->mOcclusionVisible);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBegin(GL_QUADS); // a wall in front of the town (nearer to the eye on +z)
    glVertex3f(-5, -5, 40);
    glVertex3f(5, -5, 40);
    glVertex3f(5, 5, 40);
    glVertex3f(-5, 5, 40);
    glEnd();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    engine.TestTownVisibility(view);
    QVERIFY(!t->mOcclusionVisible);
    // Without the read flag the last result stays.
    glClear(GL_DEPTH_BUFFER_BIT);
    view.mReadOcclusion = 0;
    engine.TestTownVisibility(view);
    QVERIFY(!t->mOcclusionVisible);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    // A town found behind the relief is not drawn; looked at from above it is again.
    mGl.Ortho();
    glClear(GL_COLOR_BUFFER_BIT);
    engine.DrawTowns(view);
    QCOMPARE(mGl.CountLitPixels(), 0);
    // Nor is it under the mouse: a click there opens no page of a town nobody sees.
    const STownLabel &l = (*engine.mLabels)[0];
    const int mx = int(l.mX0) + 2, my = int(l.mY0) + 2;
    QVERIFY(!engine.FindTownAt(mx, my));
    QVERIFY(!engine.HoverAt(mx, my));
    view.mTilt = 10;
    engine.TestTownVisibility(view);
    engine.DrawTowns(view);
    QVERIFY(mGl.CountLitPixels() > 0);
    QCOMPARE(engine.FindTownAt(mx, my), t);
}

void TestTownEngine::dumpTowns()
{
    QTemporaryDir dir;
    CG3D_TownEngine engine;
    engine.AddSegment(CSegment(0, 0, 0, 8));
    engine.AddTown(makeTown(&mFont, 9, "Zell", 1));
    engine.AddTown(makeTown(&mFont, 3, "Aach", 1));
    const QString path = dir.filePath("towns.txt");
    engine.DumpTowns(qPrintable(path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(),
        QByteArray("Towns:2\n3 \xa8"
                   "Aach\n9 \xa8Zell\n"));
}

QTEST_MAIN(TestTownEngine)
#include "tst_townengine.moc"
