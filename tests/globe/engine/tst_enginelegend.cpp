// Legend switches: what each legend number sets besides its own engine flag, on an engine
// with a tile layer, whose overlay bits follow the switches of borders, roads and railways.
#include "GlTestContext.h"

#include "EngineTestTools.h"
#include "engine/CG3D_Engine.h"
#include "engine/COsmApi.h"

#include <QtTest>

// Each row builds a fresh engine and compares its set flags before and after one SetFlag call, so
// the expected lists hold only the difference and do not depend on the flags an engine starts
// with.
class TestEngineLegend : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void switches_data();
    void switches();

private:
    GlTestContext mGl;
};

void TestEngineLegend::initTestCase()
{
    QVERIFY2(mGl.Create(16, 16), qPrintable(mGl.Error()));
    enginetest::setWindow(16, 16);
}

void TestEngineLegend::switches_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QList<int>>("added");
    QTest::addColumn<int>("overlay");
    QTest::newRow("graticule") << 9 << true << QList<int> {9} << 0;
    // Switching 12 on also sets flag 2, while the overlay gains 0x2 on top of EOSMLAYER_BASE.
    QTest::newRow("motorways ask for a redraw") << 12 << true << QList<int> {2, 12} << 0x2;
    QTest::newRow("railways ask for a redraw") << 16 << true << QList<int> {2, 16} << 0x4;
    QTest::newRow("borders") << 10 << true << QList<int> {10} << 0x10;
    QTest::newRow("regional borders") << 11 << true << QList<int> {11} << 0x20;
    QTest::newRow("other roads have no overlay") << 13 << true << QList<int> {13} << 0;
    QTest::newRow("country names are label categories") << 17 << true << QList<int> {6, 17} << 0;
    QTest::newRow("waters") << 23 << true << QList<int> {6, 23} << 0;
    QTest::newRow("towns") << 27 << true << QList<int> {27} << 0;
    // Only newly set flags are collected, so a switch that clears something would still show an
    // empty list here.
    QTest::newRow("physical off changes nothing") << 33 << false << QList<int> {} << 0;
    QTest::newRow("48 does nothing") << 48 << true << QList<int> {} << 0;
    QTest::newRow("other numbers are flags") << 50 << true << QList<int> {50} << 0;
    QTest::newRow("info layer") << 46 << true << QList<int> {46} << 0;
}

void TestEngineLegend::switches()
{
    QFETCH(int, number);
    QFETCH(bool, on);
    QFETCH(QList<int>, added);
    QFETCH(int, overlay);
    // The context stays current for the whole function, which covers the engine's destructor at
    // its end too.
    mGl.MakeCurrent();
    CG3D_Engine engine;
    engine.mOsmApi = new COsmApi; // the engine owns its tile layer
    // A layer that no switch touches stays as it is.
    engine.mOsmApi->mOverlayLayers = EOSMLAYER_BASE;
    std::vector<int> before, after;
    engine.GetSetFlags(&before);
    engine.SetFlag(number, on);
    engine.GetSetFlags(&after);
    // The new flags keep the order GetSetFlags gives them, and QCOMPARE compares lists in order:
    // {2, 12} passes, {12, 2} would not.
    QList<int> got;
    for (int n : after)
        if (std::find(before.begin(), before.end(), n) == before.end())
            got << n;
    QCOMPARE(got, added);
    QCOMPARE(engine.mOsmApi->mOverlayLayers, EOSMLAYER_BASE | overlay);
    // Rows that add nothing have no flag to take back. For the others the overlay must return to
    // the bare base, for example from base | 0x10 after number 10; companion flags such as 2 or 6
    // are not checked here.
    if (!added.isEmpty()) {
        engine.SetFlag(number, false);
        QVERIFY(!engine.GetEngineFlag(number));
        QCOMPARE(engine.mOsmApi->mOverlayLayers, int(EOSMLAYER_BASE));
    }
}

QTEST_MAIN(TestEngineLegend)
#include "tst_enginelegend.moc"
