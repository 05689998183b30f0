// The main menu: the maps tab filled from a catalogue written by our catalogue generator
// (tools/globedata/mapcatalogue.py), its order in both sort modes, the topic filter, a map
// click with its variants loaded one after another, and the tab handling with "vars.txt".
#include "../base/DialogTestTools.h"

#include "dialogs/base/CSimpleTableWidget.h"
#include "dialogs/mainmenu/CQtTabDialog.h"
#include "engine/CG3D_Engine.h"
#include "engine/CG3D_Vars.h"
#include "engine/CMapInfoXml.h"
#include "server/CQGL_TPX_MapsXml.h"

#include "ui_CQtTabDialog.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(CMapInfoXml *)
Q_DECLARE_METATYPE(ELinkMode)
Q_DECLARE_METATYPE(ELanguage)
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(ESzeneType)

namespace {

// Catalogue maps: page, figure, letter (0 none, 1.. a..), title, topic.
const char *const kCatalogue = R"(
import sys
sys.path.insert(0, sys.argv[1]); sys.path.insert(0, sys.argv[2])
import mapcatalogue
maps = []
for page, figure, letter, title, topic in [
        (12, 3, 1, 'Alpen Relief', 'Europa'), (12, 3, 2, 'Alpen Klima', 'Europa'),
        (12, 3, 3, 'Alpen Verkehr', 'Europa'), (7, 1, 0, 'Deutschland', 'Europa'),
        (10, 2, 0, '\u00c4gypten', 'Afrika'), (9, 1, 0, 'Berlin', 'St\u00e4dte'),
        (30, 1, 0, 'K' * 60, 'Welt')]:
    m = {'id': 'map-%d-%d-%d' % (page, figure, letter), 'page': page, 'figure': figure,
         'title': title, 'topic': topic}
    if letter:
        m['blend'] = ['group', letter]
    maps.append(m)
open(sys.argv[3], 'w', encoding='ascii').write(mapcatalogue.document(maps))
)";

} // namespace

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
    void firstShowOpensStoredTab();
    void minimisedMenuOpensOnTabChange();
    void loginBoxFromVars();
    void linkModesAndLanguages();
    void sceneTables_data();
    void sceneTables();
    void sceneClicks();
    void sceneSaving();

private:
    QStringList column(int c) const;
    int rowOf(const QString &page) const;
    QStringList visiblePages() const;

    QTemporaryDir mDir;
    dialogtest::SBoxes mBoxes;
    std::unique_ptr<CQtTabDialog> mDialog;
    std::unique_ptr<CQGL_TPX_MapsXml> mMapsXml;
};

void TestMainTabDialog::initTestCase()
{
    QVERIFY(mDir.isValid());
    QVERIFY(dialogtest::loadTexts(mDir.path()));
    dialogtest::useDocumentsFolder(mDir.path());
    QVERIFY(QDir().mkpath(dialogtest::settingsFolder(mDir.path())));
    const QString catalogue = mDir.filePath("maplist.xml");
    const testtools::SToolResult r = testtools::runPython("-c",
        {kCatalogue, SOURCE_DIR "/tools/globedata", SOURCE_DIR "/tools/sampledata", catalogue});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    MapListXml().Clear();
    QVERIFY(MapListXml().Read(QFile::encodeName(catalogue).constData(), 0));
    mBoxes.Install();
}

void TestMainTabDialog::init()
{
    QFile::remove(QString::fromStdString(CG3D_Vars::GetFilename()));
    mMapsXml = std::make_unique<CQGL_TPX_MapsXml>(nullptr);
    mDialog = std::make_unique<CQtTabDialog>(nullptr);
    mDialog->Init(false);
    mDialog->InitLanguage(0);
    mDialog->mMapsXml = mMapsXml.get();
    mDialog->mMapServerHost = "127.0.0.1:9";
    mBoxes.mTexts.clear();
}

void TestMainTabDialog::cleanup()
{
    mDialog.reset();
    mMapsXml.reset();
}

QStringList TestMainTabDialog::column(int c) const
{
    QStringList out;
    QTableWidget *table = mDialog->mUi->VeltmarMapsTableWidgetA;
    for (int row = 0; row < table->rowCount(); ++row)
        out << (table->item(row, c) ? table->item(row, c)->text() : QString());
    return out;
}

int TestMainTabDialog::rowOf(const QString &page) const
{
    return column(0).indexOf(page);
}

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
    QTest::newRow("plain") << 12 << 3 << 0 << 2 << "12-3";
    QTest::newRow("letter b") << 12 << 3 << 2 << 2 << "12-3b";
    QTest::newRow("regional part 1") << 12 << 3 << 0 << 1 << "12-3 (r)";
}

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
    mDialog->FillMapTable(100000);
    // The two other letters of page 12-3 are variants of the first and get no row.
    QCOMPARE(column(0).size(), 5);
    QVERIFY(!column(1).contains("Alpen Klima"));
    QVERIFY(column(1).contains(QString(48, 'K') + "..."));
    QVERIFY(column(1).contains(QString::fromUtf8("Ägypten")));
    QCOMPARE(mDialog->mUi->VeltmarMapsTableWidgetA->horizontalHeaderItem(0)->text(),
        QString("Seitenzahl"));
}

void TestMainTabDialog::sortModes()
{
    mDialog->FillMapTable(100000);
    mDialog->mUi->sortAlpha->click();
    QCOMPARE(column(1).mid(0, 4),
        QStringList({QString::fromUtf8("Ägypten"), "Alpen Relief", "Berlin", "Deutschland"}));
    mDialog->mUi->sortPage->click();
    QCOMPARE(column(0), QStringList({"7-1 (r)", "9-1 (r)", "10-2 (r)", "12-3a (r)", "30-1 (r)"}));
    // The headers sort the same way without touching the radios.
    mDialog->SlotMapTableHeaderClicked(1);
    QCOMPARE(column(1).front(), QString::fromUtf8("Ägypten"));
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
    QVERIFY(staedte > 0);
    mDialog->SlotThemaActivated(staedte);
    QCOMPARE(visiblePages(), QStringList {"9-1 (r)"});
    mDialog->SlotThemaActivated(box->findText("Europa"));
    QCOMPARE(visiblePages().size(), 2);
    mDialog->SlotThemaActivated(0);
    QCOMPARE(visiblePages().size(), 5);
}

void TestMainTabDialog::emptyTableKeepsTopics()
{
    mDialog->FillMapTable(0);
    QCOMPARE(mDialog->mUi->VeltmarMapsTableWidgetA->rowCount(), 0);
    QCOMPARE(mDialog->mUi->themenBox->count(), 5); // "Alle" and four topics
}

void TestMainTabDialog::variantsLoadOneAfterAnother()
{
    mDialog->FillMapTable(100000);
    mDialog->RestoreMenuTab(); // the maps tab
    qRegisterMetaType<CMapInfoXml *>();
    QSignalSpy control(mDialog.get(), &CQtTabDialog::SignalMapControlDialog);
    const int row = rowOf("12-3a (r)");
    QVERIFY(row >= 0);
    mDialog->SlotTableCellClicked(row, 1);
    QCOMPARE(control.count(), 1);
    QCOMPARE(control.front().front().value<CMapInfoXml *>()->mTitel, std::string("Alpen Relief"));
    QVERIFY(QString::fromStdString(mMapsXml->mMapName).contains("_012_3a"));
    QCOMPARE(int(mDialog->mMapLoadDeque.size()), 2);

    QCOMPARE(mDialog->TestMapQueue(), 1);
    QCOMPARE(mDialog->mDocumentSlot, 1);
    QVERIFY(QString::fromStdString(mMapsXml->mMapName).contains("_012_3b"));
    // Another map meanwhile: the queue is replaced, the slots start again.
    mDialog->SlotTableCellClicked(rowOf("9-1 (r)"), 0);
    QVERIFY(mDialog->mMapLoadDeque.empty());
    QVERIFY(QString::fromStdString(mMapsXml->mMapName).contains("_009_1"));
    QCOMPARE(mDialog->TestMapQueue(), 0);
    QCOMPARE(mDialog->mDocumentSlot, 0);

    mDialog->SlotTableCellClicked(rowOf("12-3a (r)"), 0);
    QCOMPARE(mDialog->TestMapQueue(), 1);
    QCOMPARE(mDialog->TestMapQueue(), 1);
    QCOMPARE(mDialog->mDocumentSlot, 2);
    QVERIFY(QString::fromStdString(mMapsXml->mMapName).contains("_012_3c"));
    QCOMPARE(mDialog->TestMapQueue(), 0);
    QCOMPARE(mDialog->mDocumentSlot, 0);
}

void TestMainTabDialog::firstShowOpensStoredTab()
{
    QSignalSpy activate(mDialog.get(), &CQtTabDialog::SignalActivateMaps);
    mDialog->RestoreMenuTab();
    QCOMPARE(mDialog->mUi->tab_1->currentIndex(), int(EMENUTAB_MAPS));
    QCOMPARE(activate.count(), 1);
    QVERIFY(mDialog->mForwardKeys);
    mDialog->mUi->tab_1->setCurrentIndex(EMENUTAB_OPTIONS);
    QVERIFY(!mDialog->mForwardKeys);
    QCOMPARE(mDialog->height(), 500);
    int stored = -1;
    QVERIFY(CG3D_Vars::GetVarInt("MENU_TAB", &stored));
    QCOMPARE(stored, int(EMENUTAB_OPTIONS));
    mDialog->mUi->tab_1->setCurrentIndex(EMENUTAB_MAPS);
    QCOMPARE(activate.count(), 1);

    // A new menu opens the stored tab.
    CQtTabDialog again(nullptr);
    again.Init(false);
    CG3D_Vars::SetVarInt("MENU_TAB", EMENUTAB_SEARCH);
    again.RestoreMenuTab();
    QCOMPARE(again.mUi->tab_1->currentIndex(), int(EMENUTAB_SEARCH));
    QCOMPARE(again.height(), 445);
}

void TestMainTabDialog::minimisedMenuOpensOnTabChange()
{
    mDialog->RestoreMenuTab();
    mDialog->mUi->hideButton->click();
    QVERIFY(mDialog->mMinimized);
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

void TestMainTabDialog::loginBoxFromVars()
{
    int value = -1;
    QVERIFY(CG3D_Vars::GetVarInt("RARADUZAZEZ", &value)); // written by Init
    QCOMPARE(value, 1);
    QVERIFY(mDialog->mUi->checkBoxShowLogin->isChecked());
    mDialog->mUi->checkBoxShowLogin->click();
    QVERIFY(CG3D_Vars::GetVarInt("RARADUZAZEZ", &value));
    QCOMPARE(value, 0);
    CQtTabDialog second(nullptr);
    second.Init(false);
    QVERIFY(!second.mUi->checkBoxShowLogin->isChecked());
    QVERIFY(CG3D_Vars::GetVarInt("CHECKVERSION", &value));
    QCOMPARE(value, 1);
}

void TestMainTabDialog::linkModesAndLanguages()
{
    qRegisterMetaType<ELinkMode>("ELinkMode");
    qRegisterMetaType<ELanguage>("ELanguage");
    QSignalSpy links(mDialog.get(), &CQtTabDialog::SignalSetInteractions);
    mDialog->mUi->radioButtonInterMap->click();
    mDialog->mUi->radioButtonInterWeather->click();
    QCOMPARE(links.count(), 2);
    QCOMPARE(links.at(0).at(0).value<ELinkMode>(), ELINK_MAP);
    mDialog->SetLinkModeRadio(ELINK_SEARCHENGINE);
    QVERIFY(mDialog->mUi->radioButtonInterSearchengine->isChecked());
    mDialog->SetLinkModeRadio(9);
    QVERIFY(mDialog->mUi->radioButtonInterSearchengine->isChecked());

    QSignalSpy language(mDialog.get(), &CQtTabDialog::SignalChangeLanguage);
    mDialog->mUi->radioButtonLangEng->click();
    QCOMPARE(language.count(), 1);
    mDialog->SetLanguage(1);
    QCOMPARE(mDialog->mUi->WindowTitle->text(), QString::fromUtf8(GetText(75)));
    const QString english = mDialog->mUi->sortAlpha->text();
    mDialog->SetLanguage(2);
    QCOMPARE(mDialog->mUi->sortAlpha->text(), english);
    SetTextLanguage(0);
}

void TestMainTabDialog::sceneTables_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<int>("width0");
    QTest::newRow("publisher, German") << 0 << 3 << QStringList {"Szene"} << 330;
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
    engine.mVeltmarSzeneList = {{"Deutschland", "", 1},
        {"Europa im \xc3\x9c"
         "berblick",
            "", 2}};
    engine.mUserSzeneList = {{"Probe", "lokal", 0}};
    mDialog->mEngine = &engine;
    mDialog->SetLanguage(language);
    mDialog->FillSceneTable(kind);
    QTableWidget *table = mDialog->mUi->sceneTable;
    QStringList got;
    for (int c = 0; c < headers.size(); ++c)
        got << table->horizontalHeaderItem(c)->text();
    QCOMPARE(got, headers);
    // The last column takes the rest of the table's width.
    QCOMPARE(table->columnWidth(0), width0);
    const int rows = kind == 3 ? 2 : 1;
    QCOMPARE(table->rowCount(), rows);
    if (kind == 3) {
        QCOMPARE(table->item(1, 0)->text(), QString::fromUtf8("Europa im \u00dcberblick"));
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
    int answer = 1;
    QStringList questions;
    SetMessageBoxHandler([&](const SMessageBoxRequest &r) {
        questions << r.mText + "|" + r.mButtons.join(",");
        return answer;
    });
    mDialog->SceneTableClicked(1, 1);
    QCOMPARE(remove.count(), 0);
    QCOMPARE(questions,
        QStringList {QString::fromUtf8("Szene \"Zweite\" wirklich l\u00f6schen?|Ja,Nein")});
    answer = 0;
    mDialog->SceneTableClicked(1, 1);
    QCOMPARE(remove.count(), 1);
    QCOMPARE(remove.last().at(0).value<std::string>(), std::string("Zweite"));
    mDialog->SceneTableClicked(0, 0);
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
    SetMessageBoxHandler([&](const SMessageBoxRequest &r) {
        asked << r.mText;
        return r.mButtons.isEmpty() ? 0 : answer;
    });
    // An existing own name asks text 1100; "no" ends there.
    mDialog->mUi->sceneNameEdit->setText("Probe");
    mDialog->SlotSzeneSpeichernButton(false);
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked[0].contains(QString::fromUtf8("\u00dcberschreiben")));
    QCOMPARE(save.count(), 0);
    answer = 0;
    mDialog->SlotSzeneSpeichernButton(false);
    QCOMPARE(save.count(), 1);
    QCOMPARE(save.last().at(0).toString(), QString("Probe"));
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

QTEST_MAIN(TestMainTabDialog)
#include "tst_maintabdialog.moc"
