// The main menu: the maps tab filled from a catalogue written by our catalogue generator
// (tools/globedata/mapcatalogue.py), its order in both sort modes, the topic filter, a map
// click with its variants loaded one after another, and the tab handling with "vars.txt".
#include "../base/DialogTestTools.h"

#include "dialogs/base/CQtVeltmarMapsControl.h"
#include "dialogs/base/CSimpleTableWidget.h"
#include "dialogs/base/DialogTypes.h"
#include "dialogs/mainmenu/CQtTabDialog.h"
#include "engine/CG3D_Engine.h"
#include "engine/CMapInfoXml.h"
#include "server/CQGL_TPX_MapsXml.h"
#include "util/CG3D_Vars.h"

#include "../../../TestFolders.h"
#include "../../../UrlCatcher.h"
#include "ui_CQtTabDialog.h"
#include "ui_CQtVeltmarMapsControl.h"

#include <QDesktopServices>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QtTest>

#include <memory>

// Without these declarations QVariant cannot hold the types, and value<T>() on the arguments a
// QSignalSpy recorded would not compile. They stand outside the unnamed namespace because the
// macro specialises a Qt template that belongs to the global scope.
Q_DECLARE_METATYPE(CMapInfoXml *)
Q_DECLARE_METATYPE(ELinkMode)
Q_DECLARE_METATYPE(ELanguage)
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(ESzeneType)
Q_DECLARE_METATYPE(ELandscape)
Q_DECLARE_METATYPE(CG3D_Position<double>)

namespace {

// Catalogue maps: page, figure, letter (0 none, 1.. a..), title, topic. With "other" as
// fourth argument the maps of another atlas, as its map list arrives after an atlas change.
// Every map links to its web page.
const char *const kCatalogue = R"(
import sys
sys.path.insert(0, sys.argv[1]); sys.path.insert(0, sys.argv[2])
import mapcatalogue
maps = []
first = [(12, 3, 1, 'Alpen Relief', 'Europa'), (12, 3, 2, 'Alpen Klima', 'Europa'),
         (12, 3, 3, 'Alpen Verkehr', 'Europa'), (7, 1, 0, 'Aachen', 'Europa'),
         (10, 2, 0, '\u00c4gypten', 'Afrika'), (9, 1, 0, 'Berlin', 'St\u00e4dte'),
         (30, 1, 0, 'K' * 60, 'Welt')]
other = [(3, 1, 0, 'Nordsee', 'Meere'), (4, 1, 0, 'Ostsee', 'Meere'),
         (5, 1, 0, 'Harz', 'Gebirge'), (6, 1, 0, 'Eifel', 'Gebirge'),
         (8, 1, 0, 'Rhein', 'Fluesse'), (40, 1, 0, 'Elbe', 'Fluesse')]
for page, figure, letter, title, topic in (other if sys.argv[4:] == ['other'] else first):
    m = {'id': 'map-%d-%d-%d' % (page, figure, letter), 'page': page, 'figure': figure,
         'title': title, 'topic': topic}
    if letter:
        m['blend'] = ['group', letter]
    maps.append(m)
text = mapcatalogue.document(maps).replace('<link>', '<link>https://atlas.example/')
open(sys.argv[3], 'w', encoding='ascii').write(text)
)";

// Every box's text goes to asked; a question gets the answer's value at that moment.
void catchBoxes(QStringList &asked, const int &answer)
{
    // The handler keeps references to the caller's two variables, so it must be replaced before
    // they go out of scope. The tests do that with mBoxes.Install(), either directly or from a
    // scope guard. A box without buttons is answered with 0 whatever the answer is.
    SetMessageBoxHandler([&asked, &answer](const SMessageBoxRequest &r) {
        asked << r.mText;
        return r.mButtons.isEmpty() ? 0 : answer;
    });
}

// The main widget as the menu sees it: every slot the menu connects to by name (a missing one
// fails the test), of which the scene-off button's is counted.
class MenuParent : public QWidget
{
    Q_OBJECT
public slots:
    // A counter rather than a flag, so that a signal connected twice shows up as 2.
    void SlotSzeneAus() { ++mSceneOff; }
    void SlotActivateKeyboard(QLineEdit *, QPushButton *, ETpxDialog) { }
    void SlotActivateMaps() { }
    void SlotActivateNightGlobe() { }
    void SlotBundeslandDialog() { }
    void SlotChangeLanguage(ELanguage) { }
    void SlotClickLegendeButton(int, bool) { }
    void SlotDisableKeyboard() { }
    void SlotEigeneSzenen() { }
    void SlotGotoPosition(CG3D_Position<double>) { }
    void SlotKeyPress(int) { }
    void SlotMapControlDialog(CMapInfoXml *) { }
    void SlotPrintScreen() { }
    void SlotSaveDesktopScheme() { }
    void SlotSaveScreen() { }
    void SlotSaveWhiteboardScheme() { }
    void SlotSetAtlascode(unsigned int, unsigned int) { }
    void SlotSetEngineFlag(int, bool) { }
    // Slots looked up by name are matched by their normalised parameter types, so the overloads
    // for ELinkMode and for bool are two different targets. Changing a parameter type in this list
    // breaks the matching connection at run time, not at compile time.
    void SlotSetInteractions(ELinkMode) { }
    void SlotSetInteractions(bool) { }
    void SlotSetProfileScale(float) { }
    void SlotSetZedoreTextur(ELandscape) { }
    void SlotShowProfiles(bool) { }
    void SlotSuchDialog(const QString &) { }
    void SlotSwitchStereoMode(EStereoMode) { }
    void SlotSzeneAktivieren(std::string, ESzeneType) { }
    void SlotSzeneLoeschen(std::string) { }
    void SlotSzeneSpeichern(QString) { }
    void SlotUpdateDraw() { }
    void SlotVeltmarSzenen() { }

public:
    int mSceneOff = 0;
};

} // namespace

// Qt Test runs the private slots in the order they are declared here and skips those ending in
// _data, which only supply rows to the slot of the same name. init() and cleanup() run around
// every single row, so each row gets a new dialog, while the folder, the text table and the map
// list live on from test to test.
class TestMainTabDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pageTexts_data();
    void pageTexts();
    void tableRowsAndTitles();
    void sortModes();
    void topicFilter();
    void emptyTableKeepsTopics();
    void variantsLoadOneAfterAnother();
    void mapListOfAnotherAtlasLoadsNoStrayVariant();
    void mapControlKeepsItsMapAcrossARefill();
    void firstShowOpensStoredTab();
    void keysOfANewMenuStayWithItsWidgets();
    void minimisedMenuOpensOnTabChange();
    void optionsTabShowsAllItsControls_data();
    void optionsTabShowsAllItsControls();
    void loginBoxFromVars();
    void linkModesAndLanguages();
    void sceneTables_data();
    void sceneTables();
    void sceneClicks();
    void sceneSaving();
    void sceneQuestionsNameTheScene_data();
    void sceneQuestionsNameTheScene();
    void sceneOverwriteQuestionAsInTheTable();
    void sceneNameBeyondLatin1_data();
    void sceneNameBeyondLatin1();
    void localSceneModeFromTheStartRecord();
    void sceneOffReachesTheMainWidgetOnce();
    void layerList();
    void layerTickedByKeyOrBox();
    void allLayersOffAndOn();
    void allLayersWithNoneChecked();
    void legendFlagsReachControlsAndEngine();
    void reliefRadios();
    void displayBoxesAndMousePointer();
    void positionInput_data();
    void positionInput();
    void positionHints();
    void positionHintLeadsWhereItSays_data();
    void positionHintLeadsWhereItSays();
    void atlasChoice();

private:
    // Reads the catalogue of the first or the other atlas, as the engine's map list.
    bool readCatalogue(bool other);
    QStringList column(int c) const;
    int rowOf(const QString &page) const;
    QStringList visiblePages() const;

    // Holds both catalogue files, the text tables and the documents folder for the whole run; it
    // is removed together with the test object.
    QTemporaryDir mDir;
    dialogtest::SBoxes mBoxes;
    // The dialog is given this record's address in Init(), so a test can change a field afterwards
    // and the dialog sees it, as localSceneModeFromTheStartRecord does with mLocalSceneMode. The
    // record therefore has to outlive the dialog.
    STPX_Context mContext;
    std::unique_ptr<CQtTabDialog> mDialog;
    // The dialog holds only a plain pointer to this object. Members are destroyed in reverse
    // order, which would end this one before mDialog, so cleanup() resets the two explicitly in
    // the other order.
    std::unique_ptr<CQGL_TPX_MapsXml> mMapsXml;
};

// The order counts: the texts and the documents folder are in place before any dialog exists, and
// the settings folder is created so that the variables file can be written. The Python generator
// runs only here, once for each atlas, and the tests then read the finished files.
void TestMainTabDialog::initTestCase()
{
    QVERIFY(mDir.isValid());
    QVERIFY(dialogtest::loadTexts(mDir.path()));
    dialogtest::useDocumentsFolder(mDir.path());
    QVERIFY(QDir().mkpath(dialogtest::settingsFolder(mDir.path())));
    for (const char *which : {"first", "other"}) {
        const testtools::SToolResult r = testtools::runPython("-c",
            {kCatalogue, testtools::sourcePath("tools/globedata"),
                testtools::sourcePath("tools/sampledata"),
                mDir.filePath(QString("maplist-%1.xml").arg(which)), which});
        // On failure the message is the generator's own error output, which would otherwise be
        // lost behind a bare exit code.
        QVERIFY2(r.exitCode == 0, r.err.constData());
    }
    mBoxes.Install();
}

// Replaces the content of the one map list that all dialogs share; it does not touch a table
// already on screen. A test that changes the atlas has to call FillMapTable() afterwards. The file
// names must agree with those written in initTestCase().
bool TestMainTabDialog::readCatalogue(bool other)
{
    const QString catalogue = mDir.filePath(other ? "maplist-other.xml" : "maplist-first.xml");
    // Cleared first, so the list holds the maps of one atlas only and nothing an earlier test has
    // read.
    MapListXml().Clear();
    return MapListXml().Read(QFile::encodeName(catalogue).constData(), 0);
}

// Builds the state each test starts from: the first atlas, an untouched start record, no stored
// variables and a German menu with no tab restored yet. Tests that need the maps tab call
// RestoreMenuTab() themselves.
void TestMainTabDialog::init()
{
    QVERIFY(readCatalogue(false));
    mContext = STPX_Context();
    // The file has to go before the dialog is made, because Init() already writes defaults into
    // it. A tab, login box or mouse setting left by the previous test would otherwise decide how
    // this one starts.
    QFile::remove(QString::fromStdString(CG3D_Vars::GetFilename()));
    mMapsXml = std::make_unique<CQGL_TPX_MapsXml>(nullptr);
    mDialog = std::make_unique<CQtTabDialog>(nullptr);
    mDialog->Init(&mContext);
    mDialog->InitLanguage(0);
    mDialog->mMapsXml = mMapsXml.get();
    // A loopback address keeps map requests off the network. The tests look at the map name that
    // was requested and never at a reply.
    mDialog->mMapServerHost = "127.0.0.1:9";
    // Tests count the recorded boxes from 0, as minimisedMenuOpensOnTabChange does, so texts from
    // the previous test must not remain.
    mBoxes.mTexts.clear();
}

void TestMainTabDialog::cleanup()
{
    // The dialog goes first, as it still points to mMapsXml.
    mDialog.reset();
    mMapsXml.reset();
}

// Reads the texts of one column from top to bottom. A cell without an item gives an empty string
// instead of being skipped, so an index in the result is also the row number, which rowOf() relies
// on.
QStringList TestMainTabDialog::column(int c) const
{
    QStringList out;
    QTableWidget *table = mDialog->mUi->VeltmarMapsTableWidgetA;
    for (int row = 0; row < table->rowCount(); ++row)
        out << (table->item(row, c) ? table->item(row, c)->text() : QString());
    return out;
}

// Finds the row by its page text because a row's number changes with the sort mode. Gives -1 when
// no row has that text.
int TestMainTabDialog::rowOf(const QString &page) const
{
    return column(0).indexOf(page);
}

// The topic filter hides rows and leaves them in the table, so rowCount() cannot show its effect;
// this collects the page texts of the rows still shown, in table order. It expects a page item in
// each shown row.
QStringList TestMainTabDialog::visiblePages() const
{
    QStringList out;
    QTableWidget *table = mDialog->mUi->VeltmarMapsTableWidgetA;
    for (int row = 0; row < table->rowCount(); ++row)
        if (!table->isRowHidden(row))
            out << table->item(row, 0)->text();
    return out;
}

void TestMainTabDialog::pageTexts_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("figure");
    QTest::addColumn<int>("letter");
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("text");
    // The rows pin the parts of the text: letter 0 adds nothing, letter 2 adds "b" since counting
    // starts with a = 1, and regional part 1 adds " (r)" while part 2 does not.
    QTest::newRow("plain") << 12 << 3 << 0 << 2 << "12-3";
    QTest::newRow("letter b") << 12 << 3 << 2 << 2 << "12-3b";
    QTest::newRow("regional part 1") << 12 << 3 << 0 << 1 << "12-3 (r)";
}

// The map is built by hand from four fields, so this check depends on neither the catalogue nor
// the dialog.
void TestMainTabDialog::pageTexts()
{
    QFETCH(int, page);
    QFETCH(int, figure);
    QFETCH(int, letter);
    QFETCH(int, part);
    QFETCH(QString, text);
    CMapInfoXml map;
    map.mSeite = page;
    map.mAbbildung = figure;
    map.mLayer = letter;
    map.mRegionalteil = part;
    QCOMPARE(MapPageText(map), text);
}

void TestMainTabDialog::tableRowsAndTitles()
{
    // With 0 the table stays empty, as emptyTableKeepsTopics shows; with this value every map that
    // is due a row gets one. The catalogue has seven maps, and the three of page 12-3 share a row,
    // which makes five.
    mDialog->FillMapTable(100000);
    // The two other letters of page 12-3 are variants of the first and get no row.
    QCOMPARE(column(0).size(), 5);
    QVERIFY(!column(1).contains("Alpen Klima"));
    // The catalogue title is 60 letters long; the table keeps the first 48 and adds three dots.
    QVERIFY(column(1).contains(QString(48, 'K') + "..."));
    // The generator's output is written as pure ASCII, so the umlaut only appears here if its
    // escaped form is decoded again when the catalogue is read.
    QVERIFY(column(1).contains(QString::fromUtf8("Ägypten")));
    QCOMPARE(mDialog->mUi->VeltmarMapsTableWidgetA->horizontalHeaderItem(0)->text(),
        QString("Seitenzahl"));
    // The page column shows its header's text whole.
    QHeaderView *header = mDialog->mUi->VeltmarMapsTableWidgetA->horizontalHeader();
    // The hint is the width the header needs for its text, so a smaller section would show the
    // title cut off.
    QVERIFY2(header->sectionSize(0) >= header->sectionSizeHint(0),
        qPrintable(QString("%1 < %2").arg(header->sectionSize(0)).arg(header->sectionSizeHint(0))));
}

void TestMainTabDialog::sortModes()
{
    mDialog->FillMapTable(100000);
    mDialog->mUi->sortAlpha->click();
    // The umlaut sorts like its base letter, which puts "Ägypten" between "Aachen" and "Alpen
    // Relief". Ordered by character code it would come after "Berlin" and the long title too. The
    // fifth row, the long title, is left out of the comparison.
    QCOMPARE(column(1).mid(0, 4),
        QStringList({"Aachen", QString::fromUtf8("Ägypten"), "Alpen Relief", "Berlin"}));
    // A new list (another atlas) comes in the order the checked radio says.
    mDialog->FillMapTable(100000);
    QCOMPARE(column(1).mid(0, 2), QStringList({"Aachen", QString::fromUtf8("Ägypten")}));
    mDialog->mUi->sortPage->click();
    // Pages are compared as numbers. As text "10-2" would come before "7-1". The row of page 12-3
    // carries the letter of its first variant.
    QCOMPARE(column(0), QStringList({"7-1 (r)", "9-1 (r)", "10-2 (r)", "12-3a (r)", "30-1 (r)"}));
    // The headers sort the same way without touching the radios.
    mDialog->SlotMapTableHeaderClicked(1);
    QCOMPARE(column(1).mid(0, 2), QStringList({"Aachen", QString::fromUtf8("Ägypten")}));
    // The table is now in title order while the radio still says page order: a click on a header
    // sorts once and does not change the chosen mode.
    QVERIFY(mDialog->mUi->sortPage->isChecked());
    mDialog->SlotMapTableHeaderClicked(0);
    QCOMPARE(column(0).front(), QString("7-1 (r)"));
}

void TestMainTabDialog::topicFilter()
{
    mDialog->FillMapTable(100000);
    QComboBox *box = mDialog->mUi->themenBox;
    QCOMPARE(box->itemText(0), QString("Alle"));
    const int staedte = box->findText(QString::fromUtf8("Städte"));
    // Index 0 is "Alle", so a real topic must lie above it; a missing one would give -1.
    QVERIFY(staedte > 0);
    mDialog->SlotThemaActivated(staedte);
    QCOMPARE(visiblePages(), QStringList {"9-1 (r)"});
    // Sorting moves the map to another row: "Berlin" is row 1 in page order and row 3 in title
    // order. The hidden state has to follow the maps, for if it stayed with the row numbers a
    // different map would show up here.
    mDialog->mUi->sortAlpha->click();
    QCOMPARE(visiblePages(), QStringList {"9-1 (r)"});
    mDialog->mUi->sortPage->click();
    mDialog->SlotThemaActivated(box->findText("Europa"));
    // Four maps have this topic, but the three of page 12-3 are one row, so 7-1 and 12-3a remain.
    QCOMPARE(visiblePages().size(), 2);
    mDialog->SlotThemaActivated(0);
    QCOMPARE(visiblePages().size(), 5);
}

void TestMainTabDialog::emptyTableKeepsTopics()
{
    // The topics come from the map list and not from the rows, so the box is filled although no
    // map is shown. The four topics are Europa, Afrika, Städte and Welt.
    mDialog->FillMapTable(0);
    QCOMPARE(mDialog->mUi->VeltmarMapsTableWidgetA->rowCount(), 0);
    QCOMPARE(mDialog->mUi->themenBox->count(), 5); // "Alle" and four topics
}

void TestMainTabDialog::variantsLoadOneAfterAnother()
{
    mDialog->FillMapTable(100000);
    mDialog->RestoreMenuTab(); // the maps tab
    // The spy records arguments by their run-time type, so the pointer type has to be registered
    // before the spy is created.
    qRegisterMetaType<CMapInfoXml *>();
    QSignalSpy control(mDialog.get(), &CQtTabDialog::SignalMapControlDialog);
    const int row = rowOf("12-3a (r)");
    QVERIFY(row >= 0);
    mDialog->SlotTableCellClicked(row, 1);
    QCOMPARE(control.count(), 1);
    QCOMPARE(control.front().front().value<CMapInfoXml *>()->mTitel, std::string("Alpen Relief"));
    // The requested name holds the page with three digits, then figure and letter: page 12, figure
    // 3, letter 1 gives "_012_3a".
    QVERIFY(QString::fromStdString(mMapsXml->mMapName).contains("_012_3a"));
    // Only the first variant is requested at the click; b and c wait in the queue.
    QCOMPARE(int(mDialog->mMapLoadDeque.size()), 2);

    // Each call takes one waiting variant, requests it, moves on to the next document slot and
    // returns 1. With an empty queue it returns 0, requests nothing and sets the slot back to 0.
    QCOMPARE(mDialog->TestMapQueue(), 1);
    QCOMPARE(mDialog->mDocumentSlot, 1);
    QVERIFY(QString::fromStdString(mMapsXml->mMapName).contains("_012_3b"));
    // Another map meanwhile: the queue is replaced, the slots start again.
    mDialog->SlotTableCellClicked(rowOf("9-1 (r)"), 0);
    QVERIFY(mDialog->mMapLoadDeque.empty());
    QVERIFY(QString::fromStdString(mMapsXml->mMapName).contains("_009_1"));
    QCOMPARE(mDialog->TestMapQueue(), 0);
    QCOMPARE(mDialog->mDocumentSlot, 0);

    // The whole sequence without interruption: the click requests a, the two calls request b and c
    // into slots 1 and 2, and the third call finds the queue empty and ends at slot 0.
    mDialog->SlotTableCellClicked(rowOf("12-3a (r)"), 0);
    QCOMPARE(mDialog->TestMapQueue(), 1);
    QCOMPARE(mDialog->TestMapQueue(), 1);
    QCOMPARE(mDialog->mDocumentSlot, 2);
    QVERIFY(QString::fromStdString(mMapsXml->mMapName).contains("_012_3c"));
    QCOMPARE(mDialog->TestMapQueue(), 0);
    QCOMPARE(mDialog->mDocumentSlot, 0);
}

// A map with variants is loading when the map list of another atlas arrives: the queued
// variants are maps of the old list, and no map of the new list takes a slot in their place.
void TestMainTabDialog::mapListOfAnotherAtlasLoadsNoStrayVariant()
{
    mDialog->FillMapTable(100000);
    mDialog->RestoreMenuTab(); // the maps tab
    QTableWidget *table = mDialog->mUi->VeltmarMapsTableWidgetA;
    // visualItemRect() gives viewport coordinates, so the clicks below go to table->viewport().
    // Sent to the table itself they would be off by the size of the headers.
    const QRect cell = table->visualItemRect(table->item(rowOf("12-3a (r)"), 1));
    mDialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(mDialog.get()));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(QString::fromStdString(mMapsXml->mMapName).contains("_012_3a"));
    // After this call variant b is requested and c alone is still waiting, which is the state the
    // change of atlas has to deal with.
    QCOMPARE(mDialog->TestMapQueue(), 1);
    QVERIFY(QString::fromStdString(mMapsXml->mMapName).contains("_012_3b"));

    QVERIFY(readCatalogue(true));
    mDialog->FillMapTable(100000);
    // None of the six maps of the other atlas has a letter, so each gets its own row.
    QCOMPARE(column(1).size(), 6);
    // The overlay client has requested what there was; the menu is asked for the next map.
    const int requested = mDialog->TestMapQueue();
    QVERIFY2(
        QString::fromStdString(mMapsXml->mMapName).contains("_012_3"), mMapsXml->mMapName.c_str());
    QCOMPARE(requested, 0);
    QCOMPARE(mDialog->mDocumentSlot, 0);

    // The same list again keeps the queue: the variants still follow their map.
    QVERIFY(readCatalogue(false));
    mDialog->FillMapTable(100000);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
        table->visualItemRect(table->item(rowOf("12-3a (r)"), 0)).center());
    // This refill comes without a new readCatalogue(), so the queued variants still belong to the
    // list and b and c must follow in their order.
    mDialog->FillMapTable(100000);
    QCOMPARE(mDialog->TestMapQueue(), 1);
    QVERIFY(QString::fromStdString(mMapsXml->mMapName).contains("_012_3b"));
    QCOMPARE(mDialog->TestMapQueue(), 1);
    QVERIFY(QString::fromStdString(mMapsXml->mMapName).contains("_012_3c"));
    QCOMPARE(mDialog->TestMapQueue(), 0);
}

// The map window beside the menu shows the clicked map until another is clicked, whatever map
// list the menu shows meanwhile: its web page is the clicked map's.
void TestMainTabDialog::mapControlKeepsItsMapAcrossARefill()
{
    CQtVeltmarMapsControl control(nullptr);
    control.Init(nullptr);
    // The control is the connection's context object, so the connection ends with it. The clicked
    // map reaches it as a pointer, as it does from the menu's signal.
    connect(mDialog.get(), &CQtTabDialog::SignalMapControlDialog, &control,
        [&control](CMapInfoXml *map) { control.SetMapTitle(map); });
    UrlCatcher catcher;
    // Qt hands https addresses to the catcher from here on, so the click on the web page button
    // opens no browser and the address can be compared.
    QDesktopServices::setUrlHandler("https", &catcher, "open");

    mDialog->FillMapTable(100000);
    mDialog->RestoreMenuTab();
    mDialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(mDialog.get()));
    QTableWidget *table = mDialog->mUi->VeltmarMapsTableWidgetA;
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
        table->visualItemRect(table->item(rowOf("9-1 (r)"), 1)).center());
    QCOMPARE(control.mUi->WindowTitle->text(), QString("Berlin"));

    // The list the clicked map came from is emptied and refilled with another atlas. The control
    // was given its map before that, so it can only show the right page if it does not depend on
    // the old list entry.
    QVERIFY(readCatalogue(true));
    mDialog->FillMapTable(100000);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    QTest::mouseClick(control.mUi->ZusatzInformationenButton, Qt::LeftButton);
    // The handler refers to a local object, so it is taken back before the catcher is destroyed at
    // the end of the test.
    QDesktopServices::unsetUrlHandler("https");
    QCOMPARE(catcher.mUrls.size(), 1);
    // The script builds the id from page 9, figure 1 and letter 0, and puts the site's address in
    // front of each link.
    QCOMPARE(catcher.mUrls.front().toString(), QString("https://atlas.example/map-9-1-0"));
}

void TestMainTabDialog::firstShowOpensStoredTab()
{
    QSignalSpy activate(mDialog.get(), &CQtTabDialog::SignalActivateMaps);
    // init() has removed the variables file, so no tab is stored and the menu opens on the maps
    // tab.
    mDialog->RestoreMenuTab();
    QCOMPARE(mDialog->mUi->tab_1->currentIndex(), int(EMENUTAB_MAPS));
    QCOMPARE(activate.count(), 1);
    QVERIFY(mDialog->mForwardKeys);
    mDialog->mUi->tab_1->setCurrentIndex(EMENUTAB_OPTIONS);
    // Key forwarding belongs to the maps tab and has to stop as soon as another tab is shown.
    QVERIFY(!mDialog->mForwardKeys);
    QVERIFY(mDialog->height() >= 500);
    int stored = -1;
    // The tab is stored at the change itself, not when the menu closes.
    QVERIFY(CG3D_Vars::GetVarInt("MENU_TAB", &stored));
    QCOMPARE(stored, int(EMENUTAB_OPTIONS));
    mDialog->mUi->tab_1->setCurrentIndex(EMENUTAB_MAPS);
    // Coming back to the maps tab does not activate the maps again; the signal belongs to its
    // first opening.
    QCOMPARE(activate.count(), 1);

    // A new menu opens the stored tab.
    CQtTabDialog again(nullptr);
    again.Init(&mContext);
    // Set after Init() and before RestoreMenuTab(), so the test also fixes when the value is read:
    // a tab picked up in Init() would still be the maps tab stored above.
    CG3D_Vars::SetVarInt("MENU_TAB", EMENUTAB_SEARCH);
    again.RestoreMenuTab();
    QCOMPARE(again.mUi->tab_1->currentIndex(), int(EMENUTAB_SEARCH));
    QCOMPARE(again.height(), 445);
}

// A menu just built forwards no key its widgets take: forwarding begins with the maps tab.
void TestMainTabDialog::keysOfANewMenuStayWithItsWidgets()
{
    // RestoreMenuTab() is left out on purpose here: it would open the maps tab and with it switch
    // forwarding on.
    QSignalSpy keys(mDialog.get(), &CQtTabDialog::SignalKeyPress);
    mDialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(mDialog.get()));
    QLineEdit *name = mDialog->mUi->sceneNameEdit;
    QTest::keyClicks(name, "Rhein 2");
    // Qt Test sends the Control key as a key press of its own before the A, which is why the loop
    // below allows exactly that key. The A must reach the line edit, or the text would not be
    // selected.
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(name->text(), QStringLiteral("Rhein 2"));
    QCOMPARE(name->selectedText(), QStringLiteral("Rhein 2"));
    // The Control key, which no widget takes, reaches the menu itself and is passed on.
    for (const QList<QVariant> &key : keys)
        QVERIFY2(key.first().toInt() == Qt::Key_Control, qPrintable(key.first().toString()));
}

void TestMainTabDialog::minimisedMenuOpensOnTabChange()
{
    mDialog->RestoreMenuTab();
    mDialog->mUi->hideButton->click();
    QVERIFY(mDialog->mMinimized);
    // The collapsed menu is 48 pixels high. A change of tab has to end this state and give the
    // height of the new tab, 220 for the globes, instead of staying at 48.
    QCOMPARE(mDialog->height(), 48);
    mDialog->mUi->tab_1->setCurrentIndex(EMENUTAB_GLOBES);
    QVERIFY(!mDialog->mMinimized);
    QCOMPARE(mDialog->height(), 220);
    // The layers tab tells why it is empty while an atlas map is shown.
    mDialog->mLayersDisabled = true;
    mDialog->mUi->tab_1->setCurrentIndex(EMENUTAB_LAYERS);
    QCOMPARE(mBoxes.mTexts.size(), 1);
    QVERIFY(mBoxes.mTexts.front().startsWith("Ebenen werden nicht dargestellt"));
}

void TestMainTabDialog::optionsTabShowsAllItsControls_data()
{
    QTest::addColumn<bool>("primarySchool");
    QTest::addColumn<int>("language");
    QTest::newRow("full menu") << false << 0;
    QTest::newRow("full menu, English") << false << 1;
    QTest::newRow("primary school") << true << 0;
}

// The options tab is tall enough for all its controls, the surface choice at its foot too, and
// none covers another (in the primary-school mode the federal-state button takes the place of
// the hidden ones).
void TestMainTabDialog::optionsTabShowsAllItsControls()
{
    QFETCH(bool, primarySchool);
    QFETCH(int, language);
    // The mode is set before the language and the first show, so the layout is measured as a user
    // of that mode meets it.
    if (primarySchool)
        mDialog->SetPrimarySchoolMode();
    SetTextLanguage(language);
    mDialog->SetLanguage(language);
    mDialog->RestoreMenuTab();
    mDialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(mDialog.get()));
    QTabBar *tabs = mDialog->mUi->tab_1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(EMENUTAB_OPTIONS).center());
    QCOMPARE(mDialog->mUi->tab_1->currentIndex(), int(EMENUTAB_OPTIONS));
    QStringList cut;
    // Collects the visible controls at any depth that stick out of the dialog's rectangle. Their
    // positions are mapped to the dialog first, since a widget's own geometry is relative to its
    // parent. The names are gathered so that one run reports them all.
    for (QWidget *w : mDialog->mUi->tab_Opt->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(mDialog.get()))
            continue;
        const QRect r(w->mapTo(mDialog.get(), QPoint()), w->size());
        if (!mDialog->rect().contains(r))
            cut << w->objectName();
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
    // The labels show their texts whole.
    QStringList shortened;
    // A label whose preferred width is larger than its real width shows its text cut off. English
    // texts differ in length, hence the English row.
    for (QLabel *label : mDialog->mUi->tab_Opt->findChildren<QLabel *>())
        if (label->isVisibleTo(mDialog.get()) && label->sizeHint().width() > label->width())
            shortened << label->text();
    // The text language is shared by the whole process and a failing check leaves the function at
    // once, so German is set again before the results are checked.
    SetTextLanguage(0);
    QVERIFY2(shortened.isEmpty(), qPrintable(shortened.join(", ")));
    QStringList covered;
    // Direct children only: a nested widget lies inside its parent and would be reported as
    // covering it.
    const QList<QWidget *> controls
        = mDialog->mUi->tab_Opt->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // j starts above i, so each pair is compared once and no control is compared with itself.
    for (int i = 0; i < controls.size(); ++i)
        for (int j = i + 1; j < controls.size(); ++j)
            if (controls[i]->isVisibleTo(mDialog.get()) && controls[j]->isVisibleTo(mDialog.get())
                && controls[i]->geometry().intersects(controls[j]->geometry()))
                covered << controls[i]->objectName() + "/" + controls[j]->objectName();
    QVERIFY2(covered.isEmpty(), qPrintable(covered.join(", ")));
    QCOMPARE(mDialog->mUi->pushButtonBundesland->isVisibleTo(mDialog.get()), primarySchool);
    // The tab keeps its height on a second visit.
    const int height = mDialog->height();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(EMENUTAB_GLOBES).center());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(EMENUTAB_OPTIONS).center());
    QCOMPARE(mDialog->height(), height);
}

void TestMainTabDialog::loginBoxFromVars()
{
    int value = -1;
    // The file did not exist before init(), so the 1 is the default that Init() has written.
    QVERIFY(CG3D_Vars::GetVarInt("RARADUZAZEZ", &value)); // written by Init
    QCOMPARE(value, 1);
    QVERIFY(mDialog->mUi->checkBoxShowLogin->isChecked());
    mDialog->mUi->checkBoxShowLogin->click();
    QVERIFY(CG3D_Vars::GetVarInt("RARADUZAZEZ", &value));
    QCOMPARE(value, 0);
    // A second menu on the same file has to take over the 0 just stored; its Init() may fill in a
    // missing value but must not overwrite an existing one.
    CQtTabDialog second(nullptr);
    second.Init(&mContext);
    QVERIFY(!second.mUi->checkBoxShowLogin->isChecked());
    QVERIFY(CG3D_Vars::GetVarInt("CHECKVERSION", &value));
    QCOMPARE(value, 1);
}

void TestMainTabDialog::linkModesAndLanguages()
{
    // These types are registered under the names used in the signal's signature, so that the spy
    // can store the arguments.
    qRegisterMetaType<ELinkMode>("ELinkMode");
    qRegisterMetaType<ELanguage>("ELanguage");
    QSignalSpy links(mDialog.get(), &CQtTabDialog::SignalSetInteractions);
    const QList<QPair<QRadioButton *, ELinkMode>> radios {
        {mDialog->mUi->radioButtonInterLexicon, ELINK_LEXICON},
        {mDialog->mUi->radioButtonInterSearchengine, ELINK_SEARCHENGINE},
        {mDialog->mUi->radioButtonInterMap, ELINK_MAP},
        {mDialog->mUi->radioButtonInterWeather, ELINK_WEATHER},
        {mDialog->mUi->radioButtonInterChangeTown, ELINK_CHANGETOWN}};
    for (const auto &radio : radios) {
        radio.first->click();
        QCOMPARE(links.last().at(0).value<ELinkMode>(), radio.second);
    }
    // One signal for each click: the radio that loses its mark must not report anything, or the
    // count would be higher than the number of radios.
    QCOMPARE(links.count(), radios.size());
    mDialog->SetLinkModeRadio(ELINK_SEARCHENGINE);
    QVERIFY(mDialog->mUi->radioButtonInterSearchengine->isChecked());
    // A number that belongs to no mode leaves the choice as it was instead of clearing it.
    mDialog->SetLinkModeRadio(9);
    QVERIFY(mDialog->mUi->radioButtonInterSearchengine->isChecked());

    QSignalSpy language(mDialog.get(), &CQtTabDialog::SignalChangeLanguage);
    mDialog->mUi->radioButtonLangEng->click();
    QCOMPARE(language.count(), 1);
    mDialog->SetLanguage(1);
    QCOMPARE(mDialog->mUi->WindowTitle->text(), QString::fromUtf8(GetText(75)));
    const QString english = mDialog->mUi->sortAlpha->text();
    // There are texts for languages 0 and 1; another number changes nothing, so the English text
    // has to remain.
    mDialog->SetLanguage(2);
    QCOMPARE(mDialog->mUi->sortAlpha->text(), english);
    // The text language outlives the dialog and would change the expected texts of the tests that
    // follow.
    SetTextLanguage(0);
}

void TestMainTabDialog::sceneTables_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<int>("width0");
    // Kind 3 is the publisher's list and kind 4 the user's own. Only the own list has a heading
    // over its second column, and that column takes more room, so the first is 270 wide instead of
    // 330.
    QTest::newRow("publisher, German") << 0 << 3 << QStringList {"Szene", ""} << 330;
    QTest::newRow("own, German") << 0 << 4
                                 << QStringList {"Szene", QString::fromUtf8("L\u00f6schen")} << 270;
    QTest::newRow("own, English") << 1 << 4 << QStringList {"Scene", "Delete"} << 270;
}

void TestMainTabDialog::sceneTables()
{
    QFETCH(int, language);
    QFETCH(int, kind);
    QFETCH(QStringList, headers);
    QFETCH(int, width0);
    CG3D_Engine engine;
    // The literal is split after \x9c because a hex escape takes in every hex digit that follows;
    // the "be" of "berblick" would otherwise become part of it. The two bytes are the UTF-8 form
    // of the umlaut.
    engine.mVeltmarSzeneList = {{"Deutschland", "", 1},
        {"Europa im \xc3\x9c"
         "berblick",
            "", 2}};
    engine.mUserSzeneList = {{"Probe", "lokal", 0}};
    // The engine is a local object and the dialog lives until cleanup(), so the pointer is set
    // back to null at the end of the test.
    mDialog->mEngine = &engine;
    mDialog->SetLanguage(language);
    mDialog->FillSceneTable(kind);
    QTableWidget *table = mDialog->mUi->sceneTable;
    QStringList got;
    // A column without a header item shows its number.
    for (int c = 0; c < headers.size(); ++c)
        got << (table->horizontalHeaderItem(c) ? table->horizontalHeaderItem(c)->text()
                                               : QString::number(c + 1));
    QCOMPARE(got, headers);
    // The last column takes the rest of the table's width.
    QCOMPARE(table->columnWidth(0), width0);
    const int rows = kind == 3 ? 2 : 1;
    QCOMPARE(table->rowCount(), rows);
    if (kind == 3) {
        QCOMPARE(table->item(1, 0)->text(), QString::fromUtf8("Europa im \u00dcberblick"));
        // Publisher scenes cannot be deleted, so their second column carries no icon; a cell
        // without an item is accepted too.
        QVERIFY(!table->item(0, 1) || table->item(0, 1)->icon().isNull());
    } else {
        QCOMPARE(table->item(0, 0)->text(), QString("Probe"));
    }
    mDialog->mEngine = nullptr;
}

void TestMainTabDialog::sceneClicks()
{
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<ESzeneType>("ESzeneType");
    CG3D_Engine engine;
    engine.mVeltmarSzeneList = {{"Deutschland", "", 1}};
    engine.mUserSzeneList = {{"Probe", "lokal", 0}, {"Zweite", "lokal", 0}};
    mDialog->mEngine = &engine;
    QSignalSpy activate(mDialog.get(), &CQtTabDialog::SignalSzeneAktivieren);
    QSignalSpy remove(mDialog.get(), &CQtTabDialog::SignalSzeneLoeschen);
    // Before any fill a click does nothing.
    mDialog->SceneTableClicked(0, 0);
    QCOMPARE(activate.count(), 0);
    mDialog->FillSceneTable(3);
    mDialog->SceneTableClicked(0, 0);
    QCOMPARE(activate.count(), 1);
    QCOMPARE(activate.last().at(0).value<std::string>(), std::string("Deutschland"));
    QCOMPARE(activate.last().at(1).value<ESzeneType>(), ESZENE_VELTMAR);
    mDialog->SceneTableClicked(0, 1); // the publisher's second column does nothing
    mDialog->SceneTableClicked(5, 0); // nor a row outside the list
    QCOMPARE(activate.count(), 1);
    QCOMPARE(remove.count(), 0);
    // Own scenes: a click on the trash asks first; "Nein" keeps the scene.
    mDialog->mUi->eigeneSzenenButton->setChecked(true);
    mDialog->FillSceneTable(4);
    // The answer is the index of the button: 0 is "Ja" and 1 is "Nein". The handler reads the
    // variable at each question, so changing it below changes the next reply.
    int answer = 1;
    QStringList questions;
    SetMessageBoxHandler([&](const SMessageBoxRequest &r) {
        // The button texts are recorded along with the question, since the meaning of the answer
        // depends on their order.
        questions << r.mText + "|" + r.mButtons.join(",");
        return answer;
    });
    // Row 1 and column 1 are the wastebasket of "Zweite". Using the second scene shows that the
    // row decides and not simply the first entry.
    mDialog->SceneTableClicked(1, 1);
    QCOMPARE(remove.count(), 0);
    QCOMPARE(questions,
        QStringList {QString::fromUtf8("Szene \"Zweite\" wirklich l\u00f6schen?|Ja,Nein")});
    answer = 0;
    mDialog->SceneTableClicked(1, 1);
    QCOMPARE(remove.count(), 1);
    QCOMPARE(remove.last().at(0).value<std::string>(), std::string("Zweite"));
    mDialog->SceneTableClicked(0, 0);
    // The first column of the own list activates as well, but with the user type, so that the
    // receiver can tell it from a publisher scene.
    QCOMPARE(activate.last().at(1).value<ESzeneType>(), ESZENE_USER);
    mBoxes.Install();
    mDialog->mEngine = nullptr;
}

void TestMainTabDialog::sceneSaving()
{
    CG3D_Engine engine;
    engine.mUserSzeneList = {{"Probe", "", 7}};
    mDialog->mEngine = &engine;
    QSignalSpy save(mDialog.get(), &CQtTabDialog::SignalSzeneSpeichern);
    QSignalSpy own(mDialog.get(), &CQtTabDialog::SignalEigeneSzenen);
    int answer = 1;
    QStringList asked;
    catchBoxes(asked, answer);
    // An existing own name asks text 1100; "no" ends there.
    mDialog->mUi->sceneNameEdit->setText("Probe");
    // The name exists already, so the save depends on the question. With answer 1 no signal may go
    // out; with 0, further down, exactly one does.
    mDialog->SlotSzeneSpeichernButton(false);
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked[0].contains(QString::fromUtf8("\u00dcberschreiben")));
    QCOMPARE(save.count(), 0);
    answer = 0;
    mDialog->SlotSzeneSpeichernButton(false);
    QCOMPARE(save.count(), 1);
    QCOMPARE(save.last().at(0).toString(), QString("Probe"));
    // After a save the menu turns to the own scenes by setting the button's state. That sends no
    // click, so SignalEigeneSzenen stays at 0.
    QVERIFY(mDialog->mUi->eigeneSzenenButton->isChecked());
    QCOMPARE(own.count(), 0); // checked without its click
    // An empty name: the message, nothing saved.
    asked.clear();
    mDialog->mUi->sceneNameEdit->setText("");
    mDialog->SlotSzeneSpeichernButton(false);
    QCOMPARE(asked, QStringList {"Szenename muss angegeben werden"});
    QCOMPARE(save.count(), 1);
    mBoxes.Install();
    mDialog->mEngine = nullptr;
}

void TestMainTabDialog::sceneQuestionsNameTheScene_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("question");
    // The expected question keeps its %1 and is filled with the name when compared. Each of the
    // three names has characters that Latin-1 lacks, so a conversion on the way to the box would
    // show as question marks.
    QTest::newRow("Polish, German") << QString::fromUtf8("\u0141\u00f3d\u017a") << 0
                                    << QString::fromUtf8("Szene \"%1\" wirklich l\u00f6schen?");
    QTest::newRow("en dash, English")
        << QString::fromUtf8("Praha \u2013 Brno") << 1 << QString("Delete scene \"%1\"?");
    QTest::newRow("Cyrillic, German")
        << QString::fromUtf8("\u041c\u043e\u0441\u043a\u0432\u0430") << 0
        << QString::fromUtf8("Szene \"%1\" wirklich l\u00f6schen?");
}

// The wastebasket of an own scene asks about its name letter for letter.
void TestMainTabDialog::sceneQuestionsNameTheScene()
{
    QFETCH(QString, name);
    QFETCH(int, language);
    QFETCH(QString, question);
    qRegisterMetaType<std::string>("std::string");
    CG3D_Engine engine;
    // Names are held as UTF-8 in the engine's list. "Probe" stands before the tested name so that
    // a question about the wrong row is noticed.
    engine.mUserSzeneList = {{"Probe", "", 0}, {name.toUtf8().toStdString(), "", 0}};
    mDialog->mEngine = &engine;
    mDialog->SetLanguage(language);
    mDialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(mDialog.get()));
    mDialog->mUi->tab_1->setCurrentIndex(EMENUTAB_SCENES);
    mDialog->mUi->eigeneSzenenButton->click();
    mDialog->FillSceneTable(4); // the main widget's answer to the own list
    QTableWidget *table = mDialog->mUi->sceneTable;
    QCOMPARE(table->item(1, 0)->text(), name);
    QSignalSpy remove(mDialog.get(), &CQtTabDialog::SignalSzeneLoeschen);
    int answer = 1;
    QStringList asked;
    catchBoxes(asked, answer);
    // A failing check returns at once, so the guard puts the usual handler back on each way out.
    // It is declared after asked and answer and therefore runs before these two are destroyed.
    const auto boxes = qScopeGuard([this] { mBoxes.Install(); });
    QTest::mouseClick(
        table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(1, 1)).center());
    // The name may contain no change at all, so the whole text is compared and not just a part of
    // it. With "no" as the answer nothing may be deleted.
    QCOMPARE(asked, QStringList {question.arg(name)});
    QCOMPARE(remove.count(), 0);
    mDialog->mEngine = nullptr;
}

// Saving under an own scene's name asks the overwrite question as the text table writes it,
// here continued by a line with letters beyond Latin-1.
void TestMainTabDialog::sceneOverwriteQuestionAsInTheTable()
{
    const QString texts = mDir.filePath("overwrite");
    QVERIFY(QDir().mkpath(texts));
    QFile file(texts + "/strings.tabsv");
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One line of the table: the text number, the German and the English part, separated by tabs.
    // Loaded after the usual texts, it continues text 1100 and does not replace it, as the
    // expected questions show. Nothing in this test takes the addition back, so later checks of
    // that question look only for a part of it.
    file.write(
        QString::fromUtf8("1100\t \u2013 \u201eJa\u201c ersetzt sie.\t \u2013 \u201cYes\u201d "
                          "replaces it.\r\n")
            .toUtf8());
    file.close();
    QVERIFY(LoadTextTable(QFile::encodeName(file.fileName()).constData()));
    CG3D_Engine engine;
    engine.mUserSzeneList = {{"Probe", "", 0}};
    mDialog->mEngine = &engine;
    QStringList asked;
    const int answer = 1;
    catchBoxes(asked, answer);
    const auto boxes = qScopeGuard([this] {
        mBoxes.Install();
        SetTextLanguage(0);
    });
    QSignalSpy save(mDialog.get(), &CQtTabDialog::SignalSzeneSpeichern);
    mDialog->mUi->sceneNameEdit->setText("Probe");
    // Only the text table changes its language here, not the dialog. The question is therefore
    // looked up at the moment of the click and not kept from an earlier one.
    for (int language : {0, 1}) {
        SetTextLanguage(language);
        mDialog->mUi->szeneSpeichernButton->click();
    }
    QCOMPARE(asked,
        QStringList({QString::fromUtf8("Eine eigene Szene mit diesem Namen gibt es schon. "
                                       "\u00dcberschreiben? \u2013 \u201eJa\u201c ersetzt sie."),
            QString::fromUtf8("You already have a scene of this name. Overwrite it? \u2013 "
                              "\u201cYes\u201d replaces it.")}));
    // Both questions were answered with 1, "no", so neither click may save.
    QCOMPARE(save.count(), 0);
    mDialog->mEngine = nullptr;
}

void TestMainTabDialog::sceneNameBeyondLatin1_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("localMode");
    QTest::addColumn<bool>("saved");
    // Local mode 0 stands for the server. The umlaut of "Zürich" is part of Latin-1 and is saved
    // there, while "Łódź" is refused there and accepted by the local store.
    QTest::newRow("Polish on the server") << QString::fromUtf8("Łódź 04") << 0 << false;
    QTest::newRow("Cyrillic on the server") << QString::fromUtf8("Москва") << 0 << false;
    QTest::newRow("German on the server") << QString::fromUtf8("Zürich 04") << 0 << true;
    QTest::newRow("Polish in the local store") << QString::fromUtf8("Łódź 04") << 1 << true;
}

// The scene server keeps names as Latin-1: a name it cannot hold is not saved under a name of
// question marks; the teacher is asked for another. The local store takes any name.
void TestMainTabDialog::sceneNameBeyondLatin1()
{
    QFETCH(QString, name);
    QFETCH(int, localMode);
    QFETCH(bool, saved);
    CG3D_Engine engine;
    mDialog->mEngine = &engine;
    // Changed after the dialog was initialised; it works because the dialog holds a pointer to the
    // record.
    mContext.mLocalSceneMode = localMode;
    QSignalSpy save(mDialog.get(), &CQtTabDialog::SignalSzeneSpeichern);
    QStringList told;
    SetMessageBoxHandler([&](const SMessageBoxRequest &r) {
        told << r.mText;
        return 0;
    });
    mDialog->mUi->sceneNameEdit->setText(name);
    mDialog->mUi->szeneSpeichernButton->click();
    // Handler, engine and mode are put back before the first check, since a failing check would
    // leave the function and skip them. The counts and texts being compared are local and stay as
    // they are.
    mBoxes.Install();
    mDialog->mEngine = nullptr;
    mContext.mLocalSceneMode = 0;
    QCOMPARE(save.count(), saved ? 1 : 0);
    if (saved) {
        QCOMPARE(save.last().at(0).toString(), name);
        QCOMPARE(told, QStringList());
    } else {
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].contains(QString::fromUtf8("westeuropäischen Buchstaben")),
            qPrintable(told[0]));
        // The refused name stays in the field, so the user can correct it instead of typing it
        // again.
        QCOMPARE(mDialog->mUi->sceneNameEdit->text(), name);
    }
}

// The local-scene mode is read from the start record at the save, as the login sets it after
// the menu was made: then the scene folder, not only the list in memory, knows the names.
void TestMainTabDialog::localSceneModeFromTheStartRecord()
{
    CG3D_Engine engine;
    const QString scenes = mDir.filePath("scenes");
    QVERIFY(QDir().mkpath(scenes));
    engine.mPaths.mScenes = scenes.toStdString();
    engine.InitSzenenLokal();
    QVERIFY(engine.SaveSzeneLokal("A", "<x/>", 4));
    // The scene now exists in the folder but not in the list in memory. This difference is what
    // the two saves below tell apart.
    QVERIFY(engine.mUserSzeneList.empty());
    mDialog->mEngine = &engine;
    QSignalSpy save(mDialog.get(), &CQtTabDialog::SignalSzeneSpeichern);
    QStringList asked;
    const int answer = 1;
    catchBoxes(asked, answer);
    mDialog->mUi->sceneNameEdit->setText("A");
    mDialog->SlotSzeneSpeichernButton(false);
    // In server mode only the list in memory is asked. It is empty, so the name counts as new and
    // is saved without a question.
    QVERIFY(asked.isEmpty());
    QCOMPARE(save.count(), 1);
    // The same call now finds "A" in the scene folder and asks. The answer is "no", so the count
    // of saves stays at 1.
    mContext.mLocalSceneMode = 1;
    mDialog->SlotSzeneSpeichernButton(false);
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked[0].contains(QString::fromUtf8("\u00dcberschreiben")));
    QCOMPARE(save.count(), 1);
    mBoxes.Install();
    mDialog->mEngine = nullptr;
}

void TestMainTabDialog::sceneOffReachesTheMainWidgetOnce()
{
    MenuParent parent;
    // Declared after its parent and therefore destroyed first, which removes it from the parent's
    // children. In the other order the parent would delete an object that lies on the stack.
    CQtTabDialog menu(&parent);
    menu.Init(&mContext);
    menu.mUi->pushButtonSzeneAus->click();
    QCOMPARE(parent.mSceneOff, 1);
}

// Layers -------------------------------------------------------------------------------------

namespace {

// Turns the recorded signals into pairs of number and state, so that a whole sequence, including
// its order, can be compared in one line. It fits signals whose first two arguments are an int and
// a bool.
QList<QPair<int, bool>> clicks(const QSignalSpy &spy)
{
    QList<QPair<int, bool>> out;
    for (const QList<QVariant> &args : spy)
        out << qMakePair(args.at(0).toInt(), args.at(1).toBool());
    return out;
}

} // namespace

// The space key and the box under the pointer tick a layer for the globe, not only in the list.
void TestMainTabDialog::layerTickedByKeyOrBox()
{
    mDialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(mDialog.get()));
    mDialog->mUi->tab_1->setCurrentIndex(1);
    QListWidget *list = mDialog->mUi->listLegende;
    QSignalSpy spy(mDialog.get(), &CQtTabDialog::SignalClickLegendeButton);
    // Row and key are different numbers: row 12 carries key 10, as the key list in layerList
    // shows, and the signal reports the key.
    QListWidgetItem *borders = list->item(12);
    // The click on the box below needs the row inside the visible part of the list.
    list->scrollToItem(borders);
    list->setFocus();
    list->setCurrentItem(borders);
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(borders->checkState(), Qt::Checked);
    QCOMPARE(clicks(spy), (QList<QPair<int, bool>> {{10, true}}));

    // The position of the check box depends on the style, so the style is asked for it. Without
    // the check indicator feature in the option it would not place a box at all.
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = list->visualItemRect(borders);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box
        = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    // The box itself must switch the state once. If both the list and the menu reacted to the same
    // click, the layer would end up on again.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    QCOMPARE(borders->checkState(), Qt::Unchecked);
    QCOMPARE(clicks(spy), (QList<QPair<int, bool>> {{10, true}, {10, false}}));

    // The glaciers carry no box; the key adds none.
    list->setCurrentItem(list->item(22));
    QTest::keyClick(list, Qt::Key_Space);
    // A check state set on an item that had none would make a box appear, so the role must still
    // be empty after the key.
    QVERIFY(!list->item(22)->data(Qt::CheckStateRole).isValid());
    QCOMPARE(spy.count(), 2);
}

void TestMainTabDialog::layerList()
{
    QListWidget *list = mDialog->mUi->listLegende;
    QCOMPARE(list->count(), 23);
    QList<int> keys;
    for (int i = 0; i < list->count(); ++i)
        keys << list->item(i)->type();
    QCOMPARE(keys,
        (QList<int> {46, 24, 25, 26, 27, 28, 29, 32, 30, 31, 16, 12, 10, 11, 17, 18, 23, 20, 19, 21,
            22, 9, 0}));
    // Every item but the glaciers carries a check box; the texts come from the text table.
    QCOMPARE(list->item(21)->data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QVERIFY(!list->item(22)->data(Qt::CheckStateRole).isValid());
    QCOMPARE(list->item(12)->text(), QString::fromUtf8(GetText(56)));
    QCOMPARE(list->iconSize(), QSize(39, 13));

    // A click reports the key with the state after the click.
    QSignalSpy spy(mDialog.get(), &CQtTabDialog::SignalClickLegendeButton);
    // Setting the state and then sending itemClicked imitates a click, in which the state has
    // changed by the time the signal comes. Setting the state alone reports nothing, so two clicks
    // give two entries.
    list->item(10)->setCheckState(Qt::Checked);
    emit list->itemClicked(list->item(10));
    list->item(10)->setCheckState(Qt::Unchecked);
    emit list->itemClicked(list->item(10));
    QCOMPARE(clicks(spy), (QList<QPair<int, bool>> {{16, true}, {16, false}}));

    // While an atlas map is shown the items cannot be chosen.
    mDialog->DisableLegende();
    QVERIFY(!(list->item(3)->flags() & Qt::ItemIsEnabled));
    QVERIFY(mDialog->mLayersDisabled);
    mDialog->EnableLegende();
    QVERIFY(list->item(3)->flags() & Qt::ItemIsEnabled);
    QVERIFY(!mDialog->mLayersDisabled);
}

void TestMainTabDialog::allLayersOffAndOn()
{
    CG3D_Engine engine;
    mDialog->mEngine = &engine;
    QListWidget *list = mDialog->mUi->listLegende;
    for (int key : {24, 10, 9})
        mDialog->SetLegendFlag(key);
    // Created after the three flags are set, so it records only what the button causes.
    QSignalSpy spy(mDialog.get(), &CQtTabDialog::SignalClickLegendeButton);
    QPushButton *button = mDialog->mUi->pushButtonAlleAus;
    QCOMPARE(button->text(), QString::fromUtf8(GetText(1601)));
    button->click();
    // The signals follow the order of the list: keys 24, 10 and 9 are the rows 1, 12 and 21.
    QCOMPARE(clicks(spy), (QList<QPair<int, bool>> {{24, false}, {10, false}, {9, false}}));
    for (int i = 0; i < list->count(); ++i)
        QVERIFY(list->item(i)->checkState() != Qt::Checked);
    QCOMPARE(button->text(), QString::fromUtf8(GetText(1602)));

    // The user switches another layer on meanwhile: the button brings back the same three.
    list->item(7)->setCheckState(Qt::Checked);
    spy.clear();
    button->click();
    QCOMPARE(clicks(spy), (QList<QPair<int, bool>> {{24, true}, {10, true}, {9, true}}));
    QCOMPARE(list->item(1)->checkState(), Qt::Checked);
    QCOMPARE(list->item(12)->checkState(), Qt::Checked);
    QCOMPARE(list->item(21)->checkState(), Qt::Checked);
    QCOMPARE(list->item(7)->checkState(), Qt::Checked);
    QCOMPARE(button->text(), QString::fromUtf8(GetText(1601)));
    mDialog->mEngine = nullptr;
}

void TestMainTabDialog::allLayersWithNoneChecked()
{
    QSignalSpy spy(mDialog.get(), &CQtTabDialog::SignalClickLegendeButton);
    // With nothing checked the button still changes between its two texts, but there is no layer
    // to switch off or to bring back, so no signal goes out either time.
    mDialog->mUi->pushButtonAlleAus->click();
    QCOMPARE(spy.count(), 0);
    QCOMPARE(mDialog->mUi->pushButtonAlleAus->text(), QString::fromUtf8(GetText(1602)));
    mDialog->mUi->pushButtonAlleAus->click();
    QCOMPARE(spy.count(), 0);
    QCOMPARE(mDialog->mUi->pushButtonAlleAus->text(), QString::fromUtf8(GetText(1601)));
}

void TestMainTabDialog::legendFlagsReachControlsAndEngine()
{
    CG3D_Engine engine;
    mDialog->mEngine = &engine;
    QListWidget *list = mDialog->mUi->listLegende;
    qRegisterMetaType<ELandscape>("ELandscape");
    QSignalSpy landscape(mDialog.get(), &CQtTabDialog::SignalSetZedoreTextur);

    // Key 33 has no item: its radio is checked, the engine switches to the physical map,
    // nothing is emitted.
    mDialog->mUi->radioButtonSat->setChecked(true);
    mDialog->SetLegendFlag(33);
    QVERIFY(mDialog->mUi->radioButtonPhy->isChecked());
    QCOMPARE(engine.mLandscape, int(ELANDSCAPE_PHYSICAL));
    QCOMPARE(landscape.count(), 0);
    mDialog->SetLegendFlag(43);
    QVERIFY(mDialog->mUi->checkBoxCross->isChecked());

    mDialog->SetLegendTowns();
    // Rows 1 to 7 carry exactly the seven keys checked below. Row 8, key 30, is the first one
    // behind them and must stay off.
    for (int i = 1; i <= 7; ++i)
        QCOMPARE(list->item(i)->checkState(), Qt::Checked);
    QCOMPARE(list->item(8)->checkState(), Qt::Unchecked);
    for (int key : {24, 25, 26, 27, 28, 29, 32})
        QVERIFY2(engine.GetEngineFlag(key), qPrintable(QString::number(key)));

    // A scene's flag map: true sets, false only unticks (the engine keeps its flag).
    mDialog->ApplyLegendStates({{24, false}, {10, true}, {77, false}});
    QCOMPARE(list->item(1)->checkState(), Qt::Unchecked);
    QVERIFY(engine.GetEngineFlag(24));
    QCOMPARE(list->item(12)->checkState(), Qt::Checked);
    QVERIFY(engine.GetEngineFlag(10));

    // The start state: the stored flags, then relief 100 %; the landscape radios.
    mDialog->SetLegendFlags({21});
    QCOMPARE(list->item(19)->checkState(), Qt::Checked);
    QVERIFY(mDialog->mUi->radioButtonProfile100p->isChecked());
    mDialog->SetLandscapeRadio(1);
    QVERIFY(mDialog->mUi->radioButtonSat->isChecked());
    // 1 stands for satellite, and a number without a radio changes nothing.
    mDialog->SetLandscapeRadio(5);
    QVERIFY(mDialog->mUi->radioButtonSat->isChecked());
    mDialog->mUi->radioButtonPhy->click();
    mDialog->mUi->radioButtonSat->click();
    // Only the two clicks have sent a signal. The calls above moved the same radios by program and
    // stayed silent.
    QCOMPARE(landscape.count(), 2);
    QCOMPARE(landscape.at(0).at(0).value<ELandscape>(), ELANDSCAPE_PHYSICAL);
    QCOMPARE(landscape.at(1).at(0).value<ELandscape>(), ELANDSCAPE_SATELLITE);
    mDialog->mEngine = nullptr;
}

void TestMainTabDialog::reliefRadios()
{
    // Both signals write into one list, because two separate spies could not show which came
    // first. The scale has to come before the relief is switched on.
    QList<QString> order;
    connect(mDialog.get(), &CQtTabDialog::SignalSetProfileScale,
        [&](float scale) { order << QString("scale %1").arg(double(scale)); });
    connect(mDialog.get(), &CQtTabDialog::SignalShowProfiles,
        [&](bool on) { order << QString("show %1").arg(on); });
    mDialog->mUi->radioButtonProfile300p->click();
    QCOMPARE(order, (QList<QString> {"scale 3", "show 1"}));
    QVERIFY(mDialog->mUi->checkBoxProfileActive->isChecked());

    // Keys select a radio by program: no signal, the others unchecked.
    order.clear();
    QVERIFY(mDialog->SelectProfileScaleRadio(1));
    QVERIFY(mDialog->mUi->radioButtonProfile200p->isChecked());
    QVERIFY(!mDialog->mUi->radioButtonProfile300p->isChecked());
    QVERIFY(order.isEmpty());
    mDialog->SetProfileScaleEnabled(false);
    // With the scales disabled the selection is refused and reported as false, so the caller can
    // tell, and the 200 % radio keeps its mark.
    QVERIFY(!mDialog->SelectProfileScaleRadio(3));
    QVERIFY(mDialog->mUi->radioButtonProfile200p->isChecked());
    mDialog->SetProfileScaleEnabled(true);
    mDialog->SetProfileActiveBox(false);
    QVERIFY(!mDialog->mUi->checkBoxProfileActive->isChecked());
}

void TestMainTabDialog::displayBoxesAndMousePointer()
{
    QSignalSpy flags(mDialog.get(), &CQtTabDialog::SignalSetEngineFlag);
    mDialog->mUi->checkBoxHalo->click();
    mDialog->mUi->checkBoxSterne->click();
    mDialog->mUi->checkBoxHalo->click();
    // The second click on the same box reports false, so the signal carries the state after the
    // click and not merely the fact of a click. Both boxes start unticked.
    QCOMPARE(clicks(flags), (QList<QPair<int, bool>> {{42, true}, {44, true}, {42, false}}));

    QSignalSpy draw(mDialog.get(), &CQtTabDialog::SignalUpdateDraw);
    mDialog->SlotMauszeiger(true);
    QCOMPARE(draw.count(), 1);
    int stored = 0;
    QVERIFY(CG3D_Vars::GetVarInt("SHOWMOUSE", &stored));
    QCOMPARE(stored, 1);
    // A new menu takes the stored state.
    CQtTabDialog second(nullptr);
    // A start record of its own, so that the whiteboard mode does not reach the dialog under test.
    STPX_Context whiteboard;
    whiteboard.mWhiteboardMode = 1;
    second.Init(&whiteboard);
    second.InitLanguage(0);
    QVERIFY(second.mUi->checkBoxMauszeiger->isChecked());
    mDialog->SlotMauszeiger(false);
    QVERIFY(CG3D_Vars::GetVarInt("SHOWMOUSE", &stored));
    QCOMPARE(stored, 0);
}

// Atlas choice and position ------------------------------------------------------------------

void TestMainTabDialog::positionInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("degrees");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    // The first number is the latitude and the second the longitude, in both input modes. A part
    // that is no number counts as 0 and the view still moves.
    QTest::newRow("decimal") << "13.4, 52.5" << false << true << 13.4 << 52.5;
    QTest::newRow("decimal Berlin") << "52.52, 13.40" << false << true << 52.52 << 13.4;
    QTest::newRow("decimal, no number") << "abc, 7" << false << true << 0.0 << 7.0;
    // Minutes and seconds are added as fractions: 52 + 31/60 + 12/3600 = 52.52, and 13 + 24/60 =
    // 13.4.
    QTest::newRow("degrees") << "52 31 12, 13 24 00" << true << true << 52.52 << 13.4;
    QTest::newRow("degrees south") << "33 52 S, 151 12 E" << true << true << -33.86667 << 151.2;
    // The minus applies to the whole value: -(33 + 52/60) = -33.86667. Added to -33, the minutes
    // would give -32.13333.
    QTest::newRow("degrees minus") << "-33 52, 151 12" << true << true << -33.86667 << 151.2;
    // A word for south or west turns the sign, letters inside other words do not.
    QTest::newRow("south and west words")
        << QString::fromUtf8("10 Süd, 5 West") << true << true << -10.0 << -5.0;
    // "Ost" contains an s, as "East" does in the next row, and must still count as positive.
    QTest::newRow("north and east words")
        << "52 31 Nord, 13 24 Ost" << true << true << 52.51667 << 13.4;
    QTest::newRow("east in English")
        << "33 52 s, 151 12 East" << true << true << -33.86667 << 151.2;
    QTest::newRow("west") << "0 30, 8 W" << true << true << 0.5 << -8.0;
    QTest::newRow("degree sign") << QString::fromUtf8("52° 31' 12\", 13° 24'") << true << true
                                 << 52.52 << 13.4;
    // With any number of values other than two there is no move, so the coordinates in these two
    // rows are never compared.
    QTest::newRow("one number") << "13.4" << false << false << 0.0 << 0.0;
    QTest::newRow("three numbers") << "1, 2, 3" << true << false << 0.0 << 0.0;
}

void TestMainTabDialog::positionInput()
{
    QFETCH(QString, text);
    QFETCH(bool, degrees);
    QFETCH(bool, moves);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    // The main widget turns the view with the engine's own move.
    CG3D_Engine engine;
    qRegisterMetaType<CG3D_Position<double>>("CG3D_Position<double>");
    QSignalSpy spy(mDialog.get(), &CQtTabDialog::SignalGotoPosition);
    // The engine hears the same signal as the spy, so one click checks both the coordinates sent
    // and the place the engine turns to. x is the longitude and y the latitude.
    connect(mDialog.get(), &CQtTabDialog::SignalGotoPosition,
        [&](CG3D_Position<double> p) { engine.GotoLongLat(p.x, p.y); });
    (degrees ? mDialog->mUi->radioButtonGrad : mDialog->mUi->radioButtonDezimal)->click();
    mDialog->mUi->lineEditPosition->setText(text);
    mDialog->mUi->pushButtonGotoPosition->click();
    QCOMPARE(spy.count(), moves ? 1 : 0);
    if (!moves)
        return;
    const auto p = spy.front().front().value<CG3D_Position<double>>();
    // The table gives repeating fractions with five decimals, so an exact comparison would fail.
    QVERIFY2(std::abs(p.y - latitude) < 1e-4, qPrintable(QString::number(p.y)));
    QVERIFY2(std::abs(p.x - longitude) < 1e-4, qPrintable(QString::number(p.x)));
    QCOMPARE(p.z, 50.0);
    // The engine keeps both angles negated, and the longitude shifted by a further 90 degrees: for
    // longitude 13.4 it holds -103.4, and 103.4 - 90 is 13.4 again.
    QVERIFY(std::abs(-engine.mLatAngle - latitude) < 1e-4);
    QVERIFY(std::abs(-engine.mLonAngle - 90 - longitude) < 1e-4);
}

void TestMainTabDialog::positionHints()
{
    mDialog->mUi->radioButtonGrad->click();
    // The hints follow the chosen input mode at the click, so a user reads the format the field is
    // about to be parsed in.
    QCOMPARE(mDialog->mUi->labelPositionText2->text(), QString::fromUtf8(GetText(1041)));
    QCOMPARE(mDialog->mUi->labelPositionText3->text(), QString::fromUtf8(GetText(1042)));
    mDialog->mUi->radioButtonDezimal->click();
    QCOMPARE(mDialog->mUi->labelPositionText2->text(), QString::fromUtf8(GetText(1039)));
    // Search: the text goes to the main widget as typed.
    QSignalSpy search(mDialog.get(), &CQtTabDialog::SignalSuchDialog);
    mDialog->GetOrtSuchenEdit()->setText("Berlin");
    mDialog->GetOrtSuchenButton()->click();
    QCOMPARE(search.count(), 1);
    QCOMPARE(search.front().front().toString(), QString("Berlin"));
}

void TestMainTabDialog::positionHintLeadsWhereItSays_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("latitudeWord");
    QTest::addColumn<QString>("longitudeWord");
    QTest::newRow("German") << 0 << "Breite" << QString::fromUtf8("L\u00e4nge");
    QTest::newRow("English") << 1 << "latitude"
                             << "longitude";
}

// The hint above the position field names the two numbers in some order and gives an example:
// the example typed into the field goes to the place the hint's order says.
void TestMainTabDialog::positionHintLeadsWhereItSays()
{
    QFETCH(int, language);
    QFETCH(QString, latitudeWord);
    QFETCH(QString, longitudeWord);
    // As the main widget switches the language: the text table, then the dialogs.
    SetTextLanguage(language);
    const auto restore = qScopeGuard([] { SetTextLanguage(0); });
    mDialog->SetLanguage(language);
    const QString hint = mDialog->mUi->labelPositionText1->text();
    // The order is taken from the positions of the two words in the text itself, so a reworded
    // hint is checked against its own statement. Both words must be found, otherwise -1 would
    // count as the earlier position.
    const int latitudeAt = hint.indexOf(latitudeWord, 0, Qt::CaseInsensitive);
    const int longitudeAt = hint.indexOf(longitudeWord, 0, Qt::CaseInsensitive);
    QVERIFY2(latitudeAt >= 0 && longitudeAt >= 0, qPrintable(hint));
    // Finds two numbers with a comma between them, each with an optional minus and decimals. The
    // complete match is typed into the field, and the two captured numbers are the expected
    // coordinates.
    const QRegularExpressionMatch example
        = QRegularExpression("(-?\\d+(?:\\.\\d+)?),\\s*(-?\\d+(?:\\.\\d+)?)").match(hint);
    QVERIFY2(example.hasMatch(), qPrintable(hint));
    const double first = example.captured(1).toDouble(), second = example.captured(2).toDouble();
    qRegisterMetaType<CG3D_Position<double>>("CG3D_Position<double>");
    QSignalSpy spy(mDialog.get(), &CQtTabDialog::SignalGotoPosition);
    mDialog->mUi->radioButtonDezimal->click();
    mDialog->mUi->lineEditPosition->clear();
    QTest::keyClicks(mDialog->mUi->lineEditPosition, example.captured(0));
    mDialog->mUi->pushButtonGotoPosition->click();
    QCOMPARE(spy.count(), 1);
    const auto p = spy.front().front().value<CG3D_Position<double>>();
    const bool latitudeFirst = latitudeAt < longitudeAt;
    // If the hint names the latitude first, the first number has to arrive in y, otherwise in x.
    QCOMPARE(p.y, latitudeFirst ? first : second);
    QCOMPARE(p.x, latitudeFirst ? second : first);
}

void TestMainTabDialog::atlasChoice()
{
    CG3D_Engine engine;
    engine.mPaths.mTemp = QFile::encodeName(mDir.path()).toStdString();
    // A version reply as the engine parses it. In the ATINF lines the third field sorts the
    // atlases and the fourth is the atlas code; the D2CODES line gives atlas 9 its regional parts
    // 7 and 12. The text is Latin-1, hence the single byte for the umlaut.
    const QByteArray reply = "VERSION\t4400\n"
                             "ATINF\t1\t30\t5\th\ta\tt\tAtlas Fuenf\n"
                             "ATINF\t2\t10\t9\th\ta\tt\tAtlas Neun\n"
                             "ATINF\t3\t20\t7\th\ta\tt\tLand Sieben\n"
                             "ATINF\t4\t40\t12\th\ta\tt\tLand Zw\xf6lf\n"
                             "D2CODES\t9\t7\t12\n";
    QVERIFY(engine.ParseVersionInfo(reply.constData(), reply.size()));
    mDialog->mEngine = &engine;
    const std::vector<unsigned int> codes {5, 9, 5, 44};
    // Codes 5 and 9 remain. Their sort numbers are 30 and 10, so atlas 9 comes first, and its code
    // is returned as the one selected.
    QCOMPARE(mDialog->InitAtlasListe(&codes), 9u);
    QComboBox *atlas = mDialog->mUi->atlasBox;
    QComboBox *land = mDialog->mUi->atlasBoxLand;
    QCOMPARE(atlas->count(), 2); // duplicates once, unknown codes skipped, by sort number
    QCOMPARE(atlas->itemText(0), QString("Atlas Neun"));
    QVERIFY(land->isEnabled());
    QCOMPARE(land->count(), 2);
    QCOMPARE(land->itemText(1), QString::fromUtf8("Land Zw\u00f6lf"));

    QSignalSpy spy(mDialog.get(), &CQtTabDialog::SignalSetAtlascode);
    // activated() is sent by hand because setting the index by program does not send it. Row 1 is
    // atlas 5.
    emit atlas->activated(1); // no regional parts: the code twice
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.last().at(0).toUInt(), 5u);
    QCOMPARE(spy.last().at(1).toUInt(), 5u);
    QVERIFY(!land->isEnabled());
    QCOMPARE(land->count(), 0);
    QCOMPARE(mDialog->mRegionalAtlasCode, 0u);
    emit atlas->activated(0);
    // The signal carries the regional code first and the atlas code second. Choosing atlas 9 takes
    // its first regional part, 7, at once.
    QCOMPARE(spy.last().at(0).toUInt(), 7u);
    QCOMPARE(spy.last().at(1).toUInt(), 9u);
    QCOMPARE(mDialog->mRegionalAtlasCode, 7u);
    land->setCurrentIndex(1);
    emit land->activated(1);
    QCOMPARE(spy.last().at(0).toUInt(), 12u);
    // A null list clears the choice and returns 0 instead of failing.
    QCOMPARE(mDialog->InitAtlasListe(nullptr), 0u);
    QCOMPARE(atlas->count(), 0);
    mDialog->mEngine = nullptr;
}

// Supplies main() with the application object the widgets need. The moc file is included after it
// because the classes with Q_OBJECT are declared in this source file and not in a header; without
// it their meta-object code would be missing.
QTEST_MAIN(TestMainTabDialog)
#include "tst_maintabdialog.moc"
