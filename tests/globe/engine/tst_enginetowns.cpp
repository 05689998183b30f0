// The engine's symbol and town operations: forwarding, window-to-viewport conversion, the
// town request kinds, symbol commands and the detail region.
#include "GlTestContext.h"

#include "engine/CG3D_Engine.h"
#include "engine/CG3D_SymbolTable.h"
#include "engine/SViewState.h"
#include "util/GlobalValues.h"

#include <QtTest>

#include <cmath>
#include <memory>

// Drives the engine's town and symbol calls and checks what they pass on to the town engine and
// the symbol table. Town and view state tests share one engine, so flags, level and queued
// requests carry over from one to the next. Symbol tests each make their own engine on the same GL
// context, with or without a table, so a selected symbol cannot leak between rows.
int ReturnEight();

class TestEngineTowns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void townRequestsOnlyForKind9();
    void mouseOverTownsNeedsInteractions();
    void viewStateFollowsEngine();
    void symbolsWithoutTable();
    void addSymbolByDetailRegion_data();
    void addSymbolByDetailRegion();
    void symbolCommands_data();
    void symbolCommands();
    void returnsEight();

private:
    static void addSymbolDefinition(CG3D_Engine &engine);

    // The context is declared before the engine so that it is destroyed after it.
    GlTestContext mGl;
    std::unique_ptr<CG3D_Engine> mEngine;
};

void TestEngineTowns::initTestCase()
{
    QVERIFY2(mGl.Create(300, 200), qPrintable(mGl.Error()));
    GlobalSetWindowSize(300, 200);
    GlobalSetDevicePixelRatio(1);
    GlobalSetPanelHeight(0);
    mEngine.reset(new CG3D_Engine);
}

// The engine reaches the table through a plain pointer, while the shared pointer beside it keeps
// the table alive; both have to be set together.
void TestEngineTowns::addSymbolDefinition(CG3D_Engine &engine)
{
    // A table without traffic-sign sheets, holding one definition.
    if (!engine.mSymbolTable) {
        engine.mSymbolTableOwner = std::make_shared<CG3D_SymbolTable>();
        engine.mSymbolTable = engine.mSymbolTableOwner.get();
    }
    CG3D_Symbol s;
    s.mId = 2000;
    engine.mSymbolTable->mSymbols.emplace(2000u, s);
}

void TestEngineTowns::townRequestsOnlyForKind9()
{
    CG3D_Engine &e = *mEngine;
    // Two segments are queued. Asking for kind 8 must take neither, so two requests of kind 9
    // still succeed and the third finds the queue empty. The segment handed out has type 9
    // although it was queued with type 8.
    e.mTownEngine.NewVisibleSegments({CSegment(4, 2, 3, 8), CSegment(5, 2, 3, 8)}, 3);
    CSegment out;
    QVERIFY(!e.GetTownRequest(out, 8));
    QVERIFY(e.GetTownRequest(out, 9));
    QCOMPARE(out.xs, 4);
    QCOMPARE(out.type, 9);
    QVERIFY(e.GetTownRequest(out, 9));
    QVERIFY(!e.GetTownRequest(out, 9));

    // A language change drops the towns and asks for the visible segments again.
    e.mTownEngine.AddSegment(CSegment(4, 2, 3, 8));
    e.mVisibleSegmentSet = {CSegment(4, 2, 3, 8), CSegment(6, 2, 3, 8)};
    e.mLevel = 3;
    e.ReloadTownLanguage();
    QVERIFY(e.mTownEngine.mSegmentTowns.empty());
    QCOMPARE(int(e.mTownEngine.mRequestQueue.size()), 2);
}

// With the interaction flag off the same mouse position gives 0, so the flag alone decides whether
// the move reaches the towns. Window row 40 becomes 200 - 40 = 160, inside 150..170; row 100 stays
// 100 and misses.
void TestEngineTowns::mouseOverTownsNeedsInteractions()
{
    CG3D_Engine &e = *mEngine;
    CG3D_Town town;
    town.mId = 1;
    e.mTownEngine.mLabels.reset(new std::vector<STownLabel>(1));
    // Viewport rectangle 10..50 x 150..170: window y 30..50 from the top of 200 pixels.
    (*e.mTownEngine.mLabels)[0] = STownLabel {&town, 10, 150, 50, 170, 0, false};
    e.ClearEngineFlag(EG3D_FLAG_INTERACTIONS);
    QCOMPARE(e.TownMouseMove(20, 40), 0);
    e.SetEngineFlag(EG3D_FLAG_INTERACTIONS, true);
    QCOMPARE(e.TownMouseMove(20, 40), 1);
    QVERIFY(town.mFlags & CG3D_Town::HOVER);
    CG3D_Town *found = nullptr;
    QVERIFY(e.FindTownAtWindow(20, 40, &found));
    QCOMPARE(found, &town);
    QVERIFY(!e.FindTownAtWindow(20, 100, &found));
    e.ClearTownHover();
    QVERIFY(!(town.mFlags & CG3D_Town::HOVER));
    // The labels point at the local town while the engine lives on, so they are emptied before the
    // town goes out of scope.
    e.mTownEngine.mLabels->clear();
}

void TestEngineTowns::viewStateFollowsEngine()
{
    CG3D_Engine &e = *mEngine;
    e.SetEngineFlag(32, true);
    e.SetEngineFlag(30, false);
    e.mHeightKm = 1234;
    e.mTilt = 40;
    e.mReadOcclusion = 1;
    const SViewState v = MakeViewState(e);
    QVERIFY(v.Flag(32));
    QVERIFY(!v.Flag(30));
    // Flag 45 is not touched in this test, so it shows that the copy also takes over flags set
    // earlier.
    QVERIFY(v.Flag(45));
    QCOMPARE(v.mHeightKm, 1234.0);
    QCOMPARE(v.mTilt, 40.0);
    QCOMPARE(v.mReadOcclusion, 1);
    QCOMPARE(v.mModelView[5], e.mModelViewMatrix[5]);
}

// Without a table nothing can be added or selected, and the remaining calls must cope with that.
// Rotating still returns 1 although no symbol is selected.
void TestEngineTowns::symbolsWithoutTable()
{
    CG3D_Engine e;
    QCOMPARE(e.AddSymbol(2000, 0), 0);
    QVERIFY(!e.SymbolClicked(1, 1, true));
    QVERIFY(!e.GetSelectedSymbolData());
    QCOMPARE(e.GetClickedSymbolKind(), 0);
    e.RemoveSceneSymbols();
    e.SymbolCommand(1);
    QCOMPARE(e.RotateSelectedSymbol(1), 1);
}

void TestEngineTowns::addSymbolByDetailRegion_data()
{
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("scale");
    // The float value differs from the double 0.1 by about 1.5e-9, more than the 1e-9 the test
    // allows, so the expected scale has to be written as a float too.
    QTest::newRow("inside") << 10.0 << 50.0 << double(0.1f);
    // The western bound itself counts as inside the region.
    QTest::newRow("on the west bound") << 2.437195 << 50.0 << double(0.1f);
    QTest::newRow("outside") << 30.0 << 50.0 << 3.0;
}

void TestEngineTowns::addSymbolByDetailRegion()
{
    QFETCH(double, lon);
    QFETCH(double, lat);
    QFETCH(double, scale);
    CG3D_Engine e;
    addSymbolDefinition(e);
    e.mFrontLong = lon;
    e.mFrontLati = lat;
    QCOMPARE(e.AddSymbol(2000, 0), 1);
    QVERIFY(std::fabs(e.GetSelectedSymbol()->mScale - scale) < 1e-9);
    QCOMPARE(e.GetSelectedSymbol()->mLongitude, lon);
    QCOMPARE(e.GetSelectedSymbol()->mRadius, 25.0);
    QCOMPARE(e.GetSelectedSymbolData()->mId, 2000);
}

void TestEngineTowns::symbolCommands_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<double>("rotation");
    QTest::addColumn<double>("scale");
    // Each turn is pi / 40, or 4.5 degrees. Growing multiplies by 1.1 and shrinking by about 1 /
    // 1.1, so one nearly undoes the other: 2.0 becomes 2.2 or about 1.818.
    QTest::newRow("turn left") << 1 << 1.0 - 0.07853982 << 2.0;
    QTest::newRow("turn right") << 2 << 1.0 + 0.07853982 << 2.0;
    QTest::newRow("larger") << 3 << 1.0 << 2.2;
    QTest::newRow("smaller") << 4 << 1.0 << 2.0 * 0.90909094;
    QTest::newRow("unknown") << 5 << 1.0 << 2.0;
}

void TestEngineTowns::symbolCommands()
{
    QFETCH(int, command);
    QFETCH(double, rotation);
    QFETCH(double, scale);
    CG3D_Engine e;
    addSymbolDefinition(e);
    QCOMPARE(e.AddSymbol(2000, 3), 1);
    CG3D_SymbolEntry *s = e.GetSelectedSymbol();
    // Start values other than 0 and 1 tell a relative change from a plain assignment.
    s->mRotation = 1.0;
    s->mScale = 2.0;
    e.SymbolCommand(command);
    QVERIFY(std::fabs(s->mRotation - rotation) < 1e-6);
    QVERIFY(std::fabs(s->mScale - scale) < 1e-6);
}

void TestEngineTowns::returnsEight()
{
    QCOMPARE(ReturnEight(), 8);
}

QTEST_MAIN(TestEngineTowns)
#include "tst_enginetowns.moc"
