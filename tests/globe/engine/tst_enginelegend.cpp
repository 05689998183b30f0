// Legend switches: what each legend number sets besides its own engine flag.
#include "GlTestContext.h"

#include "EngineTestTools.h"
#include "engine/CG3D_Engine.h"

#include <QtTest>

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
    QTest::newRow("graticule") << 9 << true << QList<int> {9};
    QTest::newRow("motorways ask for a redraw") << 12 << true << QList<int> {2, 12};
    QTest::newRow("railways ask for a redraw") << 16 << true << QList<int> {2, 16};
    QTest::newRow("borders") << 10 << true << QList<int> {10};
    QTest::newRow("country names are label categories") << 17 << true << QList<int> {6, 17};
    QTest::newRow("waters") << 23 << true << QList<int> {6, 23};
    QTest::newRow("towns") << 27 << true << QList<int> {27};
    QTest::newRow("physical off changes nothing") << 33 << false << QList<int> {};
    QTest::newRow("48 does nothing") << 48 << true << QList<int> {};
    QTest::newRow("other numbers are flags") << 50 << true << QList<int> {50};
    QTest::newRow("info layer") << 46 << true << QList<int> {46};
}

void TestEngineLegend::switches()
{
    QFETCH(int, number);
    QFETCH(bool, on);
    QFETCH(QList<int>, added);
    mGl.MakeCurrent();
    CG3D_Engine engine;
    std::vector<int> before, after;
    engine.GetSetFlags(&before);
    engine.SetFlag(number, on);
    engine.GetSetFlags(&after);
    QList<int> got;
    for (int n : after)
        if (std::find(before.begin(), before.end(), n) == before.end())
            got << n;
    QCOMPARE(got, added);
    if (!added.isEmpty()) {
        engine.SetFlag(number, false);
        QVERIFY(!engine.GetEngineFlag(number));
    }
}

QTEST_MAIN(TestEngineLegend)
#include "tst_enginelegend.moc"
