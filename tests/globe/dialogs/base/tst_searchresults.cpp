// Town search results filled from a town search answer of our stand-in's writer and the place
// labels of a layout list written by the independent label tool: towns first, then places,
// never more than 1000 rows unless the towns alone are more.
#include "GlTestContext.h"
#include "LabelTestTools.h"

#include "../../../TestFolders.h"
#include "dialogs/base/CQtSuchergebnisDialog.h"
#include "dialogs/base/CSimpleTableWidget.h"
#include "engine/CG3D_Engine.h"
#include "ui_CQtSuchergebnisDialog.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"

#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

namespace {

// A town search answer (message type 13) of n towns, populations n * 1000 down to 1000.
const char *const kTownAnswer = R"(
import sys
sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv[1])
import imsg
n = int(sys.argv[2])
towns = [dict(name="Stadt %04d" % i, lon=10.0, lat=50.0, population=(n - i) * 1000, id=i,
              country="DE") for i in range(n)]
sys.stdout.buffer.write(imsg.towns_message(imsg.TOWN_SEARCH, towns))
)";

// One town of the given country code (message type 13).
const char *const kCountryAnswer = R"(
import sys
sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv[1])
import imsg
towns = [dict(name="Ort", lon=13.0, lat=47.5, population=5000, id=1, country=sys.argv[2])]
sys.stdout.buffer.write(imsg.towns_message(imsg.TOWN_SEARCH, towns))
)";

// Three towns in the order of their size (message type 13): not the order of their names nor
// of their countries.
const char *const kThreeTownsAnswer = R"(
import sys
sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv[1])
import imsg
towns = [dict(name="Zwickau", lon=12.5, lat=50.7, population=90000, id=1, country="GM"),
         dict(name="Aarau", lon=8.0, lat=47.4, population=21000, id=2, country="SZ"),
         dict(name="Linz", lon=14.3, lat=48.3, population=20000, id=3, country="AU")]
sys.stdout.buffer.write(imsg.towns_message(imsg.TOWN_SEARCH, towns))
)";

// The stand-in's answer to a search that finds every town it knows (message type 13).
const char *const kAllTownsAnswer = R"(
import sys
sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv[1])
import dataservice, imsg
sys.stdout.buffer.write(imsg.towns_message(imsg.TOWN_SEARCH, dataservice.TOWNS))
)";

const int kPlaceBit = 0x1000000;

// The main widget as the results list sees it: the slots it connects to by name.
class ResultsParent : public QWidget
{
    Q_OBJECT
public slots:
    void SlotKeyPress(int) { }
    void SlotCloseWhiteboardControl() { }
    void SlotSuchergebnisClicked() { }
};

// Fills a results list with the stand-in server's answer made by one of the scripts above.
bool fillFromStandIn(CQtSuchergebnisDialog &results, CG3D_Engine &engine, const char *script,
    const QStringList &args = {})
{
    const testtools::SToolResult answer = testtools::runPython(
        "-c", QStringList {script, testtools::sourcePath("tools/globeserver")} + args);
    if (answer.exitCode != 0) {
        qWarning("%s", answer.err.constData());
        return false;
    }
    results.Init(nullptr, &engine);
    results.SlotTownSearchData(new QByteArray(answer.out));
    return true;
}

} // namespace

class TestSearchResults : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void rowsOfTownsAndPlaces_data();
    void rowsOfTownsAndPlaces();
    void countryNames_data();
    void countryNames();
    void placeNamesWithUmlauts();
    void standInTownsHaveKnownCountries();
    void sortsByNameAndCountryAfterTheMapTableSortedByPage();

private:
    GlTestContext mGl;
    QTemporaryDir mDir;
    QString mBase;
    ResultsParent mWidget;
};

void TestSearchResults::initTestCase()
{
    QVERIFY2(mGl.Create(64, 64), qPrintable(mGl.Error()));
    SetMessageBoxHandler([](const SMessageBoxRequest &) { return 0; });
    GlobalSetWindowSize(64, 64);
    mBase = mDir.filePath("data/");
    QVERIFY(QDir().mkpath(mBase + "Resource1x/Layout"));
    const QString png = mDir.filePath("atlas.png"), rects = mDir.filePath("atlas.bin");
    const testtools::SToolResult atlas = labeltest::makeFontAtlas(png, rects);
    QVERIFY2(atlas.exitCode == 0, atlas.err.constData());
    QVERIFY(labeltest::installLabelFonts(mBase, png, rects));
    // Eight places that "Ber" finds (in list order), one it does not.
    QJsonArray labels;
    for (int i = 0; i < 8; ++i)
        labels.append(labeltest::label(QString("Berg %1").arg(i), 5 + i, 45,
            {{"category", 5}, {"lower", 0}, {"upper", 20000}}));
    labels.append(
        labeltest::label("Bonn", 7, 50.7, {{"category", 5}, {"lower", 0}, {"upper", 20000}}));
    labels.append(labeltest::label(QString::fromUtf8("\u00dcberlingen"), 9.2, 47.8,
        {{"category", 7}, {"lower", 0}, {"upper", 20000}}));
    QVERIFY(labeltest::writeLabelList(mBase + "Resource1x/Layout/Layout_german.lst", labels, 259));
}

void TestSearchResults::rowsOfTownsAndPlaces_data()
{
    QTest::addColumn<int>("towns");
    QTest::addColumn<int>("places");
    QTest::newRow("995 towns leave room for five places") << 995 << 5;
    QTest::newRow("992 towns, all eight places") << 992 << 8;
    QTest::newRow("a thousand towns, no place") << 1000 << 0;
    QTest::newRow("more towns than rows are all listed") << 1003 << 0;
    QTest::newRow("places only") << 0 << 8;
}

void TestSearchResults::rowsOfTownsAndPlaces()
{
    QFETCH(int, towns);
    QFETCH(int, places);
    const testtools::SToolResult answer = testtools::runPython(
        "-c", {kTownAnswer, testtools::sourcePath("tools/globeserver"), QString::number(towns)});
    QVERIFY2(answer.exitCode == 0, answer.err.constData());

    mGl.MakeCurrent();
    CG3D_Engine engine;
    engine.SetDataFolder(mBase.toStdString());
    engine.mStringList.SetDataFolder(mBase.toStdString());
    QCOMPARE(engine.mStringList.Init(engine.GetLabelEngine(), 0), 1);

    CQtSuchergebnisDialog results(&mWidget);
    results.Init(nullptr, &engine);
    results.mSearchText = "Ber";
    results.SlotTownSearchData(new QByteArray(answer.out));

    QTableWidget *table = results.mUi->SuchErgTableWidget;
    QCOMPARE(table->rowCount(), towns + places);
    if (towns > 0) {
        QCOMPARE(table->item(0, 0)->text(), QString("Stadt 0000"));
        QCOMPARE(table->item(towns - 1, 3)->text(), QString("0000001000"));
        QCOMPARE(results.mTable->GetItemValue(towns - 1, 0), towns - 1);
    }
    for (int i = 0; i < places; ++i) {
        const int row = towns + i;
        QCOMPARE(table->item(row, 0)->text(), QString("Berg %1").arg(i));
        QVERIFY(results.mTable->GetItemValue(row, 0) & kPlaceBit);
        QVERIFY(!table->item(row, 2) || table->item(row, 2)->text().isEmpty());
    }
}

// The country column reads the names with their umlauts and sharp s, not as broken bytes.
void TestSearchResults::countryNames_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("Austria") << "AU" << QString::fromUtf8("\u00d6sterreich");
    QTest::newRow("Great Britain") << "UK" << QString::fromUtf8("Gro\u00dfbritannien");
    QTest::newRow("Turkey") << "TU" << QString::fromUtf8("T\u00fcrkei");
    QTest::newRow("Germany") << "GM"
                             << "Deutschland";
    QTest::newRow("unknown") << "QQ"
                             << "???";
}

void TestSearchResults::countryNames()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    mGl.MakeCurrent();
    CG3D_Engine engine;
    CQtSuchergebnisDialog results(&mWidget);
    QVERIFY(fillFromStandIn(results, engine, kCountryAnswer, {code}));
    QTableWidget *table = results.mUi->SuchErgTableWidget;
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 0)->text(), QString("Ort"));
    QCOMPARE(table->item(0, 2)->text(), name);
}

// Place names are stored in the label fonts' code page (Latin-1); the list shows them with their
// umlauts on a UTF-8 desktop.
void TestSearchResults::placeNamesWithUmlauts()
{
    QTextCodec *const before = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    const testtools::SToolResult answer = testtools::runPython(
        "-c", {kTownAnswer, testtools::sourcePath("tools/globeserver"), QString::number(0)});
    QVERIFY2(answer.exitCode == 0, answer.err.constData());

    mGl.MakeCurrent();
    CG3D_Engine engine;
    engine.SetDataFolder(mBase.toStdString());
    engine.mStringList.SetDataFolder(mBase.toStdString());
    QCOMPARE(engine.mStringList.Init(engine.GetLabelEngine(), 0), 1);
    CQtSuchergebnisDialog results(&mWidget);
    results.Init(nullptr, &engine);
    results.mSearchText = QString::fromUtf8("\u00dcber");
    results.SlotTownSearchData(new QByteArray(answer.out));
    QTextCodec::setCodecForLocale(before);

    QTableWidget *table = results.mUi->SuchErgTableWidget;
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 0)->text(), QString::fromUtf8("\u00dcberlingen"));
}

// Every town our stand-in sends names a country of the table: none is listed as "???".
void TestSearchResults::standInTownsHaveKnownCountries()
{
    mGl.MakeCurrent();
    CG3D_Engine engine;
    CQtSuchergebnisDialog results(&mWidget);
    QVERIFY(fillFromStandIn(results, engine, kAllTownsAnswer));
    QTableWidget *table = results.mUi->SuchErgTableWidget;
    QVERIFY(table->rowCount() > 40);
    QStringList unknown;
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 2)->text() == "???")
            unknown << table->item(row, 0)->text();
    QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(", ")));
}

// The main menu's map table sorted by page leaves the program-wide item order on the page
// numbers; the result list's name and country buttons still sort by their texts.
void TestSearchResults::sortsByNameAndCountryAfterTheMapTableSortedByPage()
{
    mGl.MakeCurrent();
    CG3D_Engine engine;
    CQtSuchergebnisDialog results(&mWidget);
    QVERIFY(fillFromStandIn(results, engine, kThreeTownsAnswer));
    QTableWidget *table = results.mUi->SuchErgTableWidget;
    auto names = [table] {
        QStringList out;
        for (int row = 0; row < table->rowCount(); ++row)
            out << table->item(row, 0)->text();
        return out;
    };
    QCOMPARE(names(), QStringList({"Zwickau", "Aarau", "Linz"}));

    // What the menu's page order sets (its "Seitenzahl" radio and header).
    CG3D_TableWidgetItem::SetSortMode(1);
    results.show();
    QVERIFY(QTest::qWaitForWindowExposed(&results));
    QTest::mouseClick(results.mUi->sortName, Qt::LeftButton);
    QCOMPARE(names(), QStringList({"Aarau", "Linz", "Zwickau"}));
    QTest::mouseClick(results.mUi->sortCountry, Qt::LeftButton);
    // Deutschland, Oesterreich, Schweiz.
    QCOMPARE(names(), QStringList({"Zwickau", "Linz", "Aarau"}));
    QTest::mouseClick(results.mUi->sortSize, Qt::LeftButton);
    QCOMPARE(names(), QStringList({"Zwickau", "Aarau", "Linz"}));
    // The map table's own order is left as the menu set it.
    QCOMPARE(CG3D_TableWidgetItem::GetSortMode(), 1);
    CG3D_TableWidgetItem::SetSortMode(0);
}

QTEST_MAIN(TestSearchResults)
#include "tst_searchresults.moc"
