// Placed symbols: adding, selecting, editing, deleting (scene symbols one by one), drawing in
// 2D over a real GL viewport and hitting them with the mouse.
#include "GlTestContext.h"

#include "EngineTestTools.h"
#include "engine/CG3D_Engine.h"
#include "engine/CG3D_SymbolTable.h"
#include "engine/SViewState.h"
#include "util/CDataRect.h"
#include "util/GlobalValues.h"

#include <QtTest>

#include <cmath>

namespace {

// Runs the symbol table through adding, selecting, editing, deleting, drawing and hit testing.
// Each test fills its own table with addSheet and then adds entries, either through AddSymbolEntry
// as a user would or through appendFromScene. The drawing tests share one GL context and a square
// viewport of this side length, in which orthoView puts longitude 90, latitude 0 at pixel (100,
// 100). Drawing comes before clicking, because the draw passes store the rectangles and corners
// that the hit tests compare with.
const int kSize = 200;

// A white 64 x 64 sheet with one symbol (id 2000) over all of it and one 2D-size symbol.
void addSheet(CG3D_SymbolTable &table)
{
    // The symbols keep a pointer to this sheet inside the table, so it has to stay in place when a
    // test adds a second texture later.
    CG3D_SymbolTexture &sheet = table.mTextures[1];
    std::vector<unsigned char> white(64 * 64 * 3, 255);
    sheet.LoadTextureRGB(white.data(), 64, 64, nullptr);
    sheet.mIndex = 1;
    for (int id : {2000, 2001}) {
        CG3D_Symbol s;
        s.mId = id;
        s.mTexture = &sheet;
        s.mName = id == 2000 ? "Kirche" : "Burg";
        // Symbol 2000 takes the full 64 x 64 pixels, 2001 a 32 x 32 corner. The screen sizes
        // expected in the 2D tests follow from this: 32 times the entry's scale.
        s.SetTextureRect(0, 0, id == 2000 ? 64 : 32, id == 2000 ? 64 : 32);
        table.mSymbols.emplace(unsigned(id), s);
    }
}

// A scene symbol as the scene reader appends it: serial 0, scene bit.
void appendFromScene(CG3D_SymbolTable &table, double lon, double lat)
{
    const double position[3] = {lon, lat, 25.0};
    const float limit[2] = {0.0f, 20000.0f};
    CG3D_SymbolEntry e(2001, position, 1.0, 0.0, limit, "", "", "", false);
    e.mFlags |= CG3D_SymbolEntry::FLAG_SCENE;
    // Pushed straight into the list, past AddSymbolEntry and AppendSceneEntry, so the entry gets
    // no serial and is not selected.
    table.mSymbolList.push_back(e);
}

// Looking down the z axis onto the point of longitude 90, latitude 0 (0, 0, 25).
SViewState orthoView()
{
    SViewState view;
    view.mHeightKm = 5000;
    return enginetest::orthoGlobeView(view, kSize);
}

// Serials in list order, so a comparison checks both which entries are left and their sequence.
QList<int> serials(const CG3D_SymbolTable &table)
{
    QList<int> out;
    for (const CG3D_SymbolEntry &e : table.mSymbolList)
        out << e.mSerial;
    return out;
}

} // namespace

class TestSymbolEntries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void addSetsScaleByType_data();
    void addSetsScaleByType();
    void unknownIdAddsNothing();
    void deletingSelectsLastEntry();
    void deletingOneSceneSymbolKeepsTheOthers();
    void removeSceneSymbolsKeepsUserSymbols();
    void rotation_data();
    void rotation();
    void scaling_data();
    void scaling();
    void editingWithoutSelection();
    void heightSetsRadius();
    void drawsAndHits2D();
    void equalDepthDrawnOnceHitBoth();
    void fartherSymbolDrawnFirst();
    void farSymbolNeitherDrawnNorHit();
    void hits3D();

private:
    GlTestContext mGl;
};

void TestSymbolEntries::initTestCase()
{
    // A failure here makes QtTest skip all the tests of the class, so none of them runs without a
    // context.
    QVERIFY2(mGl.Create(kSize, kSize), qPrintable(mGl.Error()));
    // With the window as large as the viewport, no panel and a pixel ratio of 1, window and
    // viewport pixels differ only in the direction of y.
    GlobalSetWindowSize(kSize, kSize);
    GlobalSetPanelHeight(0);
    GlobalSetDevicePixelRatio(1);
}

// Runs before each test and each data row, so a projection loaded by one test, as in hits3D, does
// not carry over to the next.
void TestSymbolEntries::init()
{
    mGl.MakeCurrent();
    mGl.Ortho();
}

void TestSymbolEntries::addSetsScaleByType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("inRegion");
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("is3d");
    // The float is widened on purpose: 0.1f lies about 1.5e-9 above 0.1, which is more than the
    // 1e-9 tolerance of the check.
    QTest::newRow("3D in region") << 0 << true << double(0.1f) << true;
    QTest::newRow("3D outside") << 0 << false << 3.0 << true;
    QTest::newRow("material") << 1 << false << 0.75 << false;
    // The only row whose scale depends on the 1000.0 passed to AddSymbolEntry: about 0.06 times
    // 1000, so 60.
    QTest::newRow("by height") << 2 << false << double(0.06f) * 1000.0 << true;
    QTest::newRow("other") << 3 << true << 1.0 << false;
}

void TestSymbolEntries::addSetsScaleByType()
{
    QFETCH(int, type);
    QFETCH(bool, inRegion);
    QFETCH(double, scale);
    QFETCH(bool, is3d);
    CG3D_SymbolTable table;
    addSheet(table);
    const double position[3] = {10, 50, 25};
    QVERIFY(table.AddSymbolEntry(2000, type, position, 1000.0, inRegion));
    const CG3D_SymbolEntry &e = table.mSymbolList.back();
    QVERIFY(std::fabs(e.mScale - scale) < 1e-9);
    QCOMPARE(bool(e.mFlags & CG3D_SymbolEntry::FLAG_3D), is3d);
    // The selection is a pointer to the list element itself, not a copy.
    QCOMPARE(table.mSelectedSymbol, &e);
    QVERIFY(e.mFlags & CG3D_SymbolEntry::FLAG_SELECTED);
    QCOMPARE(e.mSerial, 1);
    QCOMPARE(e.mLongitude, 10.0);
    // A new entry is shown at every camera height.
    QVERIFY(e.IsVisible2D(12800) || is3d);
}

void TestSymbolEntries::unknownIdAddsNothing()
{
    CG3D_SymbolTable table;
    addSheet(table);
    const double position[3] = {0, 0, 25};
    // addSheet defines only 2000 and 2001. An unknown id must leave the list and the selection as
    // they were.
    QVERIFY(!table.AddSymbolEntry(4711, 0, position, 1000.0, false));
    QVERIFY(table.mSymbolList.empty());
    QVERIFY(!table.mSelectedSymbol);
}

void TestSymbolEntries::deletingSelectsLastEntry()
{
    CG3D_SymbolTable table;
    addSheet(table);
    const double position[3] = {0, 0, 25};
    for (int i = 0; i < 3; ++i)
        QVERIFY(table.AddSymbolEntry(2000, 1, position, 1000.0, false));
    // Moves only the pointer to the first entry; the deletion goes by this pointer, so serial 1
    // disappears and 2 and 3 stay.
    table.mSelectedSymbol = &table.mSymbolList.front();
    QVERIFY(table.DeleteSelectedSymbol());
    QCOMPARE(serials(table), QList<int>({2, 3}));
    QCOMPARE(table.mSelectedSymbol, &table.mSymbolList.back());
    QVERIFY(table.DeleteSelectedSymbol());
    // This call does delete the last entry, serial 2, yet returns false: the result tells whether
    // a symbol is left to select, not whether one was removed.
    QVERIFY(table.DeleteSelectedSymbol() == false);
    QVERIFY(table.mSymbolList.empty());
    QVERIFY(!table.mSelectedSymbol);
    QVERIFY(!table.DeleteSelectedSymbol());
}

void TestSymbolEntries::deletingOneSceneSymbolKeepsTheOthers()
{
    CG3D_SymbolTable table;
    addSheet(table);
    // All three start with serial 0, so a deletion that matched by serial would take all of them.
    appendFromScene(table, 10, 10);
    appendFromScene(table, 20, 20);
    appendFromScene(table, 30, 30);
    // The user picks the middle one.
    auto middle = std::next(table.mSymbolList.begin());
    table.mSelectedSymbol = &*middle;
    // The clicked pointer refers to the entry about to be deleted. It has to be reset with it, or
    // it would dangle.
    table.mClickedSymbol = &*middle;
    QVERIFY(table.DeleteSelectedSymbol());
    QCOMPARE(int(table.mSymbolList.size()), 2);
    QCOMPARE(table.mSymbolList.front().mLongitude, 10.0);
    QCOMPARE(table.mSymbolList.back().mLongitude, 30.0);
    QVERIFY(!table.mClickedSymbol);
    // The two survivors must now have different serials other than 0, although they began alike.
    QList<int> s = serials(table);
    QVERIFY(s[0] != s[1]);
    QVERIFY(s[0] != 0 && s[1] != 0);
}

void TestSymbolEntries::removeSceneSymbolsKeepsUserSymbols()
{
    CG3D_SymbolTable table;
    addSheet(table);
    const double position[3] = {0, 0, 25};
    appendFromScene(table, 10, 10);
    QVERIFY(table.AddSymbolEntry(2000, 1, position, 1000.0, false));
    appendFromScene(table, 20, 20);
    const double scenePosition[3] = {40, 40, 25};
    const float limit[2] = {0, 1};
    // Returns a pointer to the stored entry, which arrives with the scene bit and a serial above
    // 0; appendFromScene has to set the bit by hand and leaves the serial at 0.
    CG3D_SymbolEntry *numbered = table.AppendSceneEntry(
        CG3D_SymbolEntry(2001, scenePosition, 1, 0, limit, "l", "t", "x", true));
    QVERIFY(numbered->mFlags & CG3D_SymbolEntry::FLAG_SCENE);
    QVERIFY(numbered->mFlags & CG3D_SymbolEntry::FLAG_3D);
    QVERIFY(numbered->mSerial > 0);
    table.mSelectedSymbol = numbered;
    table.RemoveSceneSymbols();
    QCOMPARE(int(table.mSymbolList.size()), 1);
    QCOMPARE(table.mSymbolList.front().mSymbolId, 2000);
    // The selected scene entry is gone and nothing takes its place, unlike DeleteSelectedSymbol,
    // which moves on to the last entry.
    QVERIFY(!table.mSelectedSymbol);
}

void TestSymbolEntries::rotation_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<float>("angle");
    QTest::addColumn<double>("result");
    // Angles are radians, kept within one turn: 6.2 + 0.1 = 6.3, less 6.2832 gives 0.0168. In the
    // next row 0.05 - 0.1 = -0.05, plus 6.2832 gives 6.2332.
    QTest::newRow("past a full turn") << 6.2 << 0.1f << 0.0168;
    QTest::newRow("below zero") << 0.05 << -0.1f << 6.2332;
    QTest::newRow("plain") << 1.0 << 0.07853982f << 1.0785;
}

void TestSymbolEntries::rotation()
{
    QFETCH(double, start);
    QFETCH(float, angle);
    QFETCH(double, result);
    CG3D_SymbolTable table;
    addSheet(table);
    const double position[3] = {0, 0, 25};
    QVERIFY(table.AddSymbolEntry(2000, 0, position, 1000.0, false));
    table.mSelectedSymbol->mRotation = start;
    // Set by hand to show that turning clears it: the stored corners no longer fit and have to be
    // computed again by a 3D pass.
    table.mSelectedSymbol->mFlags |= CG3D_SymbolEntry::FLAG_VERTICES;
    QCOMPARE(table.RotateSelectedSymbol(angle), 1);
    // The expected values are rounded to four places, hence the wide tolerance.
    QVERIFY2(std::fabs(table.mSelectedSymbol->mRotation - result) < 1e-3,
        qPrintable(QString::number(table.mSelectedSymbol->mRotation)));
    QVERIFY(!(table.mSelectedSymbol->mFlags & CG3D_SymbolEntry::FLAG_VERTICES));
}

void TestSymbolEntries::scaling_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("start");
    QTest::addColumn<float>("factor");
    QTest::addColumn<double>("result");
    // 2D scales stay within 0.2 to 5: 4.8 x 1.1 = 5.28 is cut to 5.0, and 0.21 x 0.909 = 0.191 is
    // raised to 0.2. The 3D entry keeps its 5.28.
    QTest::newRow("2D clamped up") << 1 << 4.8 << 1.1f << 5.0;
    QTest::newRow("3D not clamped") << 0 << 4.8 << 1.1f << 5.28;
    QTest::newRow("2D clamped down") << 1 << 0.21 << 0.90909094f << 0.2;
}

void TestSymbolEntries::scaling()
{
    QFETCH(int, type);
    QFETCH(double, start);
    QFETCH(float, factor);
    QFETCH(double, result);
    CG3D_SymbolTable table;
    addSheet(table);
    const double position[3] = {0, 0, 25};
    QVERIFY(table.AddSymbolEntry(2000, type, position, 1000.0, false));
    // Replaces the scale that AddSymbolEntry chose by type, so that each row starts just inside a
    // limit.
    table.mSelectedSymbol->mScale = start;
    QCOMPARE(table.ScaleSelectedSymbol(factor), 1);
    QVERIFY(std::fabs(table.mSelectedSymbol->mScale - result) < 1e-5);
}

void TestSymbolEntries::editingWithoutSelection()
{
    CG3D_SymbolTable table;
    addSheet(table);
    // Rotating and scaling return 1 even with nothing selected, moving returns 0. A 1 from the
    // first two is therefore no proof that anything changed.
    QCOMPARE(table.RotateSelectedSymbol(1), 1);
    QCOMPARE(table.ScaleSelectedSymbol(2), 1);
    QCOMPARE(table.MoveSelectedSymbol(1, 1), 0);
    QVERIFY(!table.DeselectSymbol());
    QCOMPARE(table.GetSelectedSymbolName(), std::string());
}

void TestSymbolEntries::heightSetsRadius()
{
    CG3D_SymbolTable table;
    addSheet(table);
    const double position[3] = {0, 0, 25};
    QVERIFY(table.AddSymbolEntry(2000, 0, position, 1000.0, false));
    // The height is cut to whole numbers before use: 2549.9 becomes 2549, and 2549 / 254900 adds
    // 0.01, giving 25.01. Rounding up to 2550 would miss the tolerance.
    table.SetSelectedSymbolHeight(2549.9);
    QVERIFY(std::fabs(table.mSelectedSymbol->mRadius - (25.0 + 2549.0 / 254900.0)) < 1e-12);
    QCOMPARE(table.MoveSelectedSymbol(1.5, -2), 1);
    QCOMPARE(table.mSelectedSymbol->mLatitude, -2.0);
    QCOMPARE(table.GetSelectedSymbolName(), std::string("Kirche"));
    // Deselecting hands back the entry that was selected; it stays in the list with its flag
    // cleared.
    CG3D_SymbolEntry *was = table.DeselectSymbol();
    QVERIFY(was && !(was->mFlags & CG3D_SymbolEntry::FLAG_SELECTED));
}

void TestSymbolEntries::drawsAndHits2D()
{
    CG3D_SymbolTable table;
    addSheet(table);
    const double position[3] = {90, 0, 25};
    QVERIFY(table.AddSymbolEntry(2001, 1, position, 1000.0, false)); // 32 x 32 at scale 0.75
    const SViewState view = orthoView();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    table.DrawSymbols2D(view, nullptr, false);
    const CG3D_SymbolEntry &e = table.mSymbolList.back();
    // The draw pass stores the screen rectangle in the entry as left, bottom, right, top: here 88,
    // 100, 112, 124.
    QVERIFY(e.mFlags & CG3D_SymbolEntry::FLAG_RECT);
    // Centred on the anchor (100, 100), standing on it, 24 x 24 pixels.
    QVERIFY(std::fabs(e.mRect[0] - 88) < 0.01 && std::fabs(e.mRect[2] - 112) < 0.01);
    QVERIFY(std::fabs(e.mRect[1] - 100) < 0.01 && std::fabs(e.mRect[3] - 124) < 0.01);
    QCOMPARE(mGl.Pixel(100, 110)[0], 255);
    QCOMPARE(mGl.Pixel(100, 90)[0], 0);
    int rect[4];
    // Asked for before the deselection below, because it answers for the selected symbol only.
    QVERIFY(table.GetSelectedSymbolRect(view, rect));
    QCOMPARE(rect[0], 88);
    QCOMPARE(rect[3], 124);

    table.DeselectSymbol();
    // Clicks come in viewport pixels, y from the bottom, as the rectangle is: a point just
    // below the anchor misses, as does its mirror image about the middle row; one inside hits.
    QVERIFY(!table.SymbolClicked(view, 100, 95, true));
    QVERIFY(!table.SymbolClicked(view, 100, kSize - 110, true));
    QVERIFY(table.SymbolClicked(view, 100, 110, true));
    QCOMPARE(table.mClickedSymbol, &e);
    QVERIFY(e.mFlags & CG3D_SymbolEntry::FLAG_SELECTED);

    // The hover test finds it without touching the selection, and only with interactions on.
    table.DeselectSymbol();
    QCOMPARE(table.SymbolAt(view, 100, 110), &e);
    QVERIFY(!(e.mFlags & CG3D_SymbolEntry::FLAG_SELECTED));
    QVERIFY(!table.mSelectedSymbol);
    CG3D_Engine engine;
    // The engine works on the table of this test; the pointer is taken back at the end, before the
    // engine is destroyed.
    engine.mSymbolTable = &table;
    engine.mHeightKm = view.mHeightKm;
    // The hover test takes window pixels, y from the top.
    QVERIFY(!engine.IsOverGlobeObject(100, kSize - 110));
    // The same point was refused just above with the flag off, so only the flag makes the
    // difference. Window y 90 is viewport y 110, inside the rectangle; window y 105 is viewport y
    // 95, below the anchor.
    engine.SetEngineFlag(EG3D_FLAG_INTERACTIONS, true);
    QVERIFY(engine.IsOverGlobeObject(100, kSize - 110));
    QVERIFY(!engine.IsOverGlobeObject(100, kSize - 95));
    engine.mSymbolTable = nullptr;
}

void TestSymbolEntries::equalDepthDrawnOnceHitBoth()
{
    CG3D_SymbolTable table;
    addSheet(table);
    const double position[3] = {90, 0, 25};
    QVERIFY(table.AddSymbolEntry(2001, 1, position, 1000.0, false));
    // Type 3 has scale 1.0, so this one is 32 pixels wide and spans x 84 to 116, while the first
    // spans 88 to 112. A point at x = 115 lies in the second alone.
    QVERIFY(table.AddSymbolEntry(2001, 3, position, 1000.0, false)); // larger, same anchor
    const SViewState view = orthoView();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    table.DrawSymbols2D(view, nullptr, false);
    // Only the first is drawn: the larger second one leaves its outer band dark.
    QCOMPARE(mGl.Pixel(115, 110)[0], 0);
    QCOMPARE(mGl.Pixel(100, 110)[0], 255);
    // The one added last is hit first; both stay clickable.
    QVERIFY(table.SymbolClicked(view, 115, 110, false));
    QCOMPARE(table.mClickedSymbol, &table.mSymbolList.back());
    QVERIFY(table.SymbolClicked(view, 100, 110, false));
    QCOMPARE(table.mClickedSymbol, &table.mSymbolList.back());
}

void TestSymbolEntries::fartherSymbolDrawnFirst()
{
    CG3D_SymbolTable table;
    addSheet(table);
    CG3D_SymbolTexture &red = table.mTextures[2];
    std::vector<unsigned char> pixels(32 * 32 * 3, 0);
    // Only the red byte of each pixel is set. Green then tells the sheets apart: 255 where white
    // is on top, 0 where red is.
    for (size_t i = 0; i < pixels.size(); i += 3)
        pixels[i] = 255;
    red.LoadTextureRGB(pixels.data(), 32, 32, nullptr);
    CG3D_Symbol s;
    s.mId = 2002;
    s.mTexture = &red;
    s.SetTextureRect(0, 0, 32, 32);
    table.mSymbols.emplace(2002u, s);
    // The white one in front is added first, the red one sunk below it second.
    const double front[3] = {90, 0, 25}, below[3] = {90, 0, 24};
    // The view looks along the line through both anchors, so radius 25 and 24 land on the same
    // pixel. Drawn in the order of adding, the red one would end up on top.
    QVERIFY(table.AddSymbolEntry(2001, 1, front, 1000.0, false));
    QVERIFY(table.AddSymbolEntry(2002, 1, below, 1000.0, false));
    const SViewState view = orthoView();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    table.DrawSymbols2D(view, nullptr, false);
    // Drawn from the farthest: the front symbol covers the one behind.
    QCOMPARE(mGl.Pixel(100, 110)[1], 255);
}

void TestSymbolEntries::farSymbolNeitherDrawnNorHit()
{
    CG3D_SymbolTable table;
    addSheet(table);
    const double position[3] = {90, 0, 25};
    QVERIFY(table.AddSymbolEntry(2001, 1, position, 1000.0, false));
    SViewState view = orthoView();
    // Turns 6000 km along the ground into degrees: 6000 / 6372.8 = 0.9415 radians, or 53.94
    // degrees. The extra 0.01 degrees, about 1.1 km, puts the symbol just past the limit. Only
    // mFrontLong changes, not the projection, so the anchor stays at the same pixel and distance
    // alone decides.
    view.mFrontLong = 90 + 6000.0 / 6372.79549184168809 * 57.29577951308232 + 0.01;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    table.DrawSymbols2D(view, nullptr, false);
    QCOMPARE(mGl.CountLitPixels(), 0);
    QVERIFY(!table.SymbolClicked(view, 100, 110, true));
    // One kilometre inside the limit. The symbol is drawn again before the click, since the pass
    // above gave it no rectangle to hit.
    view.mFrontLong = 90 + 5999.0 / 6372.79549184168809 * 57.29577951308232;
    table.DrawSymbols2D(view, nullptr, false);
    QVERIFY(table.SymbolClicked(view, 100, 110, true));
}

void TestSymbolEntries::hits3D()
{
    CG3D_SymbolTable table;
    addSheet(table);
    const double position[3] = {90, 0, 25};
    QVERIFY(table.AddSymbolEntry(2000, 0, position, 1000.0, false));
    const SViewState view = orthoView();
    CG3D_SymbolEntry &e = table.mSymbolList.back();
    // The scale of 3.0 given to a 3D symbol outside a region would be far too small to see or hit
    // at this height.
    e.mScale = 20000; // about 54 x 52 pixels in this view
    // No corners before the first 3D pass: not hittable.
    QVERIFY(!table.SymbolClicked(view, 100, 102, true));
    QVERIFY(!table.SymbolClicked(view, 100, 100, true)); // where the unset corners project
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // DrawSymbols3D is given no view and draws with the current GL matrices. The projection has to
    // be loaded first, from the same view the clicks use, or picture and hit test would not match.
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(view.mProjection);
    glMatrixMode(GL_MODELVIEW);
    table.DrawSymbols3D(false);
    // The pass has stored the corners, so the point (100, 102) that was refused above can now be
    // hit.
    QVERIFY(e.mFlags & CG3D_SymbolEntry::FLAG_VERTICES);
    QVERIFY(mGl.CountLitPixels() > 0);
    // The 3D test compares the viewport y directly: the quad stands north of the anchor.
    QVERIFY(table.SymbolClicked(view, 100, 102, true));
    // Lies 40 pixels below the anchor, on the side where the quad does not reach.
    QVERIFY(!table.SymbolClicked(view, 100, 60, true));
}

QTEST_MAIN(TestSymbolEntries)
#include "tst_symbolentries.moc"
