// The main widget built in this process (GlobeHandOverFixture.h): what the login start and
// the login leave behind (search input, main menu, the local-scene mode of a school login), the
// end dialog's list of dialogs, the atlas and language a login or the menu's atlas list choose,
// and the main menu: its stored tab and link, keys on its tabs, the version box, the relief
// scale, the scene list, the editorial link, the whiteboard fold and the state dialog.
#include "GlobeHandOverFixture.h"

#include "dialogs/base/CQtAnmeldeDialogBase.h"
#include "dialogs/base/CQtBundeslandDialog.h"
#include "dialogs/base/CQtProxyDialog.h"
#include "dialogs/base/CQtSucheingabeDialog.h"
#include "dialogs/mainmenu/CQtTabDialog.h"
#include "engine/CG3D_Engine.h"
#include "engine/CG3D_TownEngine.h"
#include "engine/CMapInfoXml.h"
#include "gl/CGL_StringListInterface.h"
#include "glui/CQGL_TPX_Interface.h"
#include "scenes/CGL_ToolDraw.h"
#include "server/CQGL_TPX_MapsXml.h"
#include "util/CG3D_Vars.h"
#include "util/MessageBoxes.h"
#include "util/TextTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <set>

namespace {

// Logins in German of accounts holding the atlases given; the login's own list, the atlas and
// German come back when it goes.
class CHeldAtlasLogin
{
public:
    explicit CHeldAtlasLogin(CQGL_VeltmarZedore *zedore)
        : mZedore(zedore)
        , mLogin(zedore->LoginDialog())
        , mKept(mLogin->mAtlasCodes)
        , mAtlas(zedore->UserAtlascode())
    {
    }
    ~CHeldAtlasLogin()
    {
        mLogin->mAtlasCodes = mKept;
        mZedore->SlotChangeLanguage(ELANGUAGE_GERMAN);
        mZedore->mUserAtlascode = mAtlas;
    }
    void LogIn(const std::vector<int> &held)
    {
        mLogin->mLanguage = 0;
        mLogin->mAtlasCodes = held;
        mZedore->SlotAnmelden(EG3D_USERACCOUNT_PERSONAL);
    }

private:
    CQGL_VeltmarZedore *mZedore;
    CQtAnmeldeDialogBase *mLogin;
    const std::vector<int> mKept;
    const unsigned mAtlas;
};

} // namespace

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(ESzeneType)

class TestGlobeLoginMenu : public GlobeHandOverFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loginStartShowsTheSearchInput();
    void init();
    void cleanupTestCase();
    void loginShowsTheMainMenu_data();
    void loginShowsTheMainMenu();
    void endDialogHidesAndRestores_data();
    void endDialogHidesAndRestores();
    void menuLanguageReloadsPlaceLabels();
    void schoolLoginAsksBeforeOverwriting();
    void localMapListFillsTheAtlasChoice();
    void choosingTheEnglishAtlasSwitchesTheLanguage();
    void choosingTheShownAtlasAgainChangesNothing();
    void loginWithTheEnglishAtlasAloneSwitchesToEnglish_data();
    void loginWithTheEnglishAtlasAloneSwitchesToEnglish();
    void loginTakesTheFirstHeldAtlasOfTheServersOrder();
    void menuOpensOnTheStoredTabAndLink_data();
    void menuOpensOnTheStoredTabAndLink();
    void keysOfTheMapsTabReachTheGlobe();
    void versionBoxFollowsTheVariable();
    void keyOfTheMapsTabActsOnce();
    void keysTypedIntoTheSceneNameStayThere();
    void reliefScaleRebuildsFilledDrawings();
    void keyInTheSceneListActivatesTheScene();
    void editorialLoginOffersTheChangePlaceLink();
    void whiteboardMapFoldsTheMenuUntilTheMenuButton();
    void stateDialogOfTheStartIsNoLongerLockedInTheRunningGlobe();
    void chosenStateLoadsItsAtlasCatalogue();

private:
    // The state dialog through the main menu's state button.
    void openStateDialogFromTheMenu();
};

void TestGlobeLoginMenu::initTestCase()
{
    startGlobe();
}

void TestGlobeLoginMenu::init()
{
    resetGlobe();
}

void TestGlobeLoginMenu::cleanupTestCase()
{
    stopGlobe();
}

// The desktop login start shows the search input beside the login.
void TestGlobeLoginMenu::loginStartShowsTheSearchInput()
{
    QVERIFY(mZedore->SearchInput());
    QVERIFY(mZedore->SearchInput()->isVisible());
}

void TestGlobeLoginMenu::loginShowsTheMainMenu_data()
{
    QTest::addColumn<int>("stored"); // -1: no variable
    QTest::addColumn<bool>("shown");
    QTest::newRow("no variable") << -1 << true;
    QTest::newRow("hidden at the end") << 0 << false;
    QTest::newRow("shown at the end") << 1 << true;
}

void TestGlobeLoginMenu::loginShowsTheMainMenu()
{
    QFETCH(int, stored);
    QFETCH(bool, shown);
    if (stored < 0) {
        QFile vars(QString::fromStdString(CG3D_Vars::GetFilename()));
        QVERIFY(vars.open(QIODevice::ReadOnly));
        QByteArray kept;
        for (const QByteArray &line : vars.readAll().split('\n'))
            if (!line.startsWith("MENU_DIALOG_VISIBLE") && !line.isEmpty())
                kept += line + '\n';
        vars.close();
        QVERIFY(globerun::writeFile(vars.fileName(), kept));
        int value = 0;
        QVERIFY(!CG3D_Vars::GetVarInt("MENU_DIALOG_VISIBLE", &value));
    } else
        CG3D_Vars::SetVarInt("MENU_DIALOG_VISIBLE", stored);
    mZedore->MainMenu()->hide();
    mZedore->SlotAnmelden(EG3D_USERACCOUNT_PERSONAL);
    QCOMPARE(mZedore->MainMenu()->isVisible(), shown);
}

// The end dialog stores whether the main menu was shown and hides every listed dialog, the
// login's proxy dialog among them; "no" brings back what was shown.
void TestGlobeLoginMenu::endDialogHidesAndRestores_data()
{
    QTest::addColumn<bool>("menuShown");
    QTest::newRow("menu shown") << true;
    QTest::newRow("menu hidden") << false;
}

void TestGlobeLoginMenu::endDialogHidesAndRestores()
{
    QFETCH(bool, menuShown);
    CQtAnmeldeDialogBase *login = mZedore->LoginDialog();
    QVERIFY(login);
    QVERIFY(QMetaObject::invokeMethod(login, "SlotProxySettings"));
    QVERIFY(login->mProxyDialog && login->mProxyDialog->isVisible());
    if (menuShown)
        mZedore->SlotShowMainMenu();
    else
        mZedore->MainMenu()->hide();
    mZedore->InitEndDialog();
    int stored = -1;
    QVERIFY(CG3D_Vars::GetVarInt("MENU_DIALOG_VISIBLE", &stored));
    QCOMPARE(stored, menuShown ? 1 : 0);
    QVERIFY(!login->mProxyDialog->isVisible());
    QVERIFY(!mZedore->MainMenu()->isVisible());
    mZedore->SlotJaNeinButton(false);
    QVERIFY(login->mProxyDialog->isVisible());
    QCOMPARE(mZedore->MainMenu()->isVisible(), menuShown);
    login->mProxyDialog->hide();
}

// The language of the main menu reaches the engine's place labels.
void TestGlobeLoginMenu::menuLanguageReloadsPlaceLabels()
{
    CGL_StringListInterface &labels = mZedore->Engine()->mStringList;
    QCOMPARE(labels.mLanguage, 0u);
    mZedore->SlotChangeLanguage(ELANGUAGE_ENGLISH);
    QCOMPARE(labels.mLanguage, 1u);
    mZedore->SlotChangeLanguage(ELANGUAGE_GERMAN);
    QCOMPARE(labels.mLanguage, 0u);
}

// With a school login own scenes live on this computer; a new start of the menu has an empty
// own list in memory, and saving under a name the folder already holds asks text 1100 first.
void TestGlobeLoginMenu::schoolLoginAsksBeforeOverwriting()
{
    mZedore->SlotAnmelden(EG3D_USERACCOUNT_SCHOOL);
    CQtTabDialog *menu = mZedore->MainMenu();
    auto *nameEdit = menu->findChild<QLineEdit *>("sceneNameEdit");
    auto *save = menu->findChild<QPushButton *>("szeneSpeichernButton");
    QVERIFY(nameEdit && save);
    QStringList asked;
    SetMessageBoxHandler([&](const SMessageBoxRequest &r) {
        asked << r.mText;
        return 1; // "Nein"
    });
    nameEdit->setText("A");
    save->click();
    QCOMPARE(asked, QStringList());
    CG3D_Engine *engine = mZedore->Engine();
    QVERIFY(engine->UserSceneHasName("A"));
    engine->mUserSzeneList.clear(); // as after a restart, before the own list is shown
    save->click();
    QCOMPARE(asked, QStringList {QString::fromLatin1(QString::fromUtf8(GetText(1100)).toLatin1())});
    mZedore->SlotAnmelden(EG3D_USERACCOUNT_PERSONAL);
}

// The map list kept with the program fills the menu's atlas choice from the login's atlases,
// or from the edition's default and second atlas when the login named none.
void TestGlobeLoginMenu::localMapListFillsTheAtlasChoice()
{
    CQtTabDialog *menu = mZedore->MainMenu();
    std::vector<int> &granted = mZedore->LoginDialog()->mAtlasCodes;
    const std::vector<int> kept = granted;
    QVERIFY(!granted.empty());
    auto listedCodes = [menu] {
        std::set<int> codes;
        for (const SAtlasInfo &info : menu->mAtlasList)
            codes.insert(info.mAtlasCode);
        return codes;
    };
    auto known = [this](int code) {
        SAtlasInfo info;
        return mZedore->Engine()->GetAtlasInfo(unsigned(code), &info);
    };

    menu->InitAtlasListe(nullptr);
    QVERIFY(menu->mAtlasList.empty());
    mZedore->SlotActivateLocalMapList();
    std::set<int> expected;
    for (int code : granted)
        if (known(code))
            expected.insert(code);
    QVERIFY(!expected.empty());
    QCOMPARE(listedCodes(), expected);

    granted.clear();
    menu->InitAtlasListe(nullptr);
    mZedore->SlotActivateLocalMapList();
    expected.clear();
    for (int code : {int(kDefaultAtlasCode), int(kSecondAtlasCode)})
        if (known(code))
            expected.insert(code);
    QVERIFY(!expected.empty());
    QCOMPARE(listedCodes(), expected);
    granted = kept;
}

// Choosing the English-language atlas in the menu's atlas list switches the program to
// English; choosing another atlas switches it back to German.
void TestGlobeLoginMenu::choosingTheEnglishAtlasSwitchesTheLanguage()
{
    CQtTabDialog *menu = mZedore->MainMenu();
    CGL_StringListInterface &labels = mZedore->Engine()->mStringList;
    auto *box = menu->findChild<QComboBox *>("atlasBox");
    QVERIFY(box);
    auto restore = qScopeGuard([this, menu] {
        mZedore->SlotChangeLanguage(ELANGUAGE_GERMAN);
        menu->InitAtlasListe(nullptr);
    });
    std::vector<unsigned> codes;
    mZedore->Engine()->GetServerAtlasCodes(codes);
    menu->InitAtlasListe(&codes);
    int english = -1;
    for (size_t i = 0; i < menu->mAtlasList.size(); ++i)
        if (menu->mAtlasList[i].mName == "World atlas (English)")
            english = int(i);
    QVERIFY(english >= 0 && menu->mAtlasList.size() > 1);
    const int other = english > 0 ? english - 1 : 1;
    QCOMPARE(labels.mLanguage, 0u);
    box->setCurrentIndex(other);
    box->setFocus();
    QTest::keyClick(box, english > other ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(box->currentIndex(), english);
    QCOMPARE(labels.mLanguage, 1u);
    QTest::keyClick(box, english > other ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(labels.mLanguage, 0u);
}

// Choosing the atlas already chosen once more in the menu's atlas list changes nothing: no
// catalogue is asked for again and the language the teacher chose stays.
void TestGlobeLoginMenu::choosingTheShownAtlasAgainChangesNothing()
{
    CQtTabDialog *menu = mZedore->MainMenu();
    CGL_StringListInterface &labels = mZedore->Engine()->mStringList;
    auto *box = menu->findChild<QComboBox *>("atlasBox");
    QVERIFY(box);
    const unsigned before = mZedore->UserAtlascode();
    auto restore = qScopeGuard([this, menu, before] {
        mZedore->SlotChangeLanguage(ELANGUAGE_GERMAN);
        mZedore->mUserAtlascode = before;
        menu->InitAtlasListe(nullptr);
    });
    std::vector<unsigned> codes;
    mZedore->Engine()->GetServerAtlasCodes(codes);
    menu->InitAtlasListe(&codes);
    QVERIFY(menu->mAtlasList.size() > 1);
    int german = 0;
    while (german < int(menu->mAtlasList.size())
        && unsigned(menu->mAtlasList[size_t(german)].mAtlasCode) == kEnglishAtlasCode)
        ++german;
    box->setCurrentIndex(german == 0 ? 1 : 0);
    box->setFocus();
    QTest::keyClick(box, german == 0 ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(box->currentIndex(), german);
    const unsigned chosen = mZedore->UserAtlascode();
    QVERIFY(chosen != before);
    const QNetworkReply *asked = mZedore->MapsXml()->mIdMapXml;
    QVERIFY(asked);
    // The teacher then takes English from the menu, and the same atlas from the list again.
    mZedore->SlotChangeLanguage(ELANGUAGE_ENGLISH);
    box->showPopup();
    QTRY_VERIFY(box->view()->isVisible());
    QTest::keyClick(box->view(), Qt::Key_Return);
    QTRY_VERIFY(!box->view()->isVisible());
    QCOMPARE(box->currentIndex(), german);
    QCOMPARE(mZedore->UserAtlascode(), chosen);
    QCOMPARE(mZedore->MapsXml()->mIdMapXml, asked);
    QCOMPARE(labels.mLanguage, 1u);
}

void TestGlobeLoginMenu::loginWithTheEnglishAtlasAloneSwitchesToEnglish_data()
{
    QTest::addColumn<QList<int>>("held");
    QTest::addColumn<unsigned>("language");
    QTest::newRow("the English atlas alone") << QList<int> {int(kEnglishAtlasCode)} << 1u;
    QTest::newRow("with another atlas")
        << QList<int> {int(kEnglishAtlasCode), int(kDefaultAtlasCode)} << 0u;
    QTest::newRow("another atlas alone") << QList<int> {int(kDefaultAtlasCode)} << 0u;
}

// A login in German whose account holds only the English-language atlas goes on in English.
void TestGlobeLoginMenu::loginWithTheEnglishAtlasAloneSwitchesToEnglish()
{
    QFETCH(QList<int>, held);
    QFETCH(unsigned, language);
    CHeldAtlasLogin login(mZedore);
    login.LogIn(std::vector<int>(held.begin(), held.end()));
    QCOMPARE(mZedore->Engine()->mStringList.mLanguage, language);
    QCOMPARE(GetTextLanguage(), int(language));
}

// The atlas the globe works with after the login is the first of the server's atlases, in
// their order, that the account holds, whatever the order of the account's own list.
void TestGlobeLoginMenu::loginTakesTheFirstHeldAtlasOfTheServersOrder()
{
    CHeldAtlasLogin login(mZedore);
    std::vector<unsigned> order;
    mZedore->Engine()->GetServerAtlasCodes(order);
    // Atlases that stand for themselves (no linked atlas replaces them).
    std::vector<unsigned> plain;
    for (unsigned code : order) {
        unsigned linked = 0;
        if (!mZedore->Engine()->GetMappedAtlasCode(code, &linked))
            plain.push_back(code);
    }
    QVERIFY2(plain.size() >= 2, qPrintable(QString::number(plain.size())));
    const unsigned first = plain.front(), last = plain.back();
    login.LogIn({int(last), int(first)});
    QCOMPARE(mZedore->UserAtlascode(), first);
    login.LogIn({int(last)});
    QCOMPARE(mZedore->UserAtlascode(), last);
}

// The menu opens on the tab it was left on (the maps tab when none is stored) and shows the
// link that a click on a place opens.
void TestGlobeLoginMenu::menuOpensOnTheStoredTabAndLink_data()
{
    QTest::addColumn<int>("stored"); // -1: no variable
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("linkMode");
    QTest::addColumn<QString>("radio");
    QTest::newRow("options, town map") << 4 << 4 << 3 << "radioButtonInterMap";
    QTest::newRow("globes, weather") << 0 << 0 << 4 << "radioButtonInterWeather";
    QTest::newRow("no variable, search engine") << -1 << 3 << 2 << "radioButtonInterSearchengine";
    QTest::newRow("scenes, lexicon") << 2 << 2 << 1 << "radioButtonInterLexicon";
}

void TestGlobeLoginMenu::menuOpensOnTheStoredTabAndLink()
{
    QFETCH(int, stored);
    QFETCH(int, tab);
    QFETCH(int, linkMode);
    QFETCH(QString, radio);
    CQtTabDialog *menu = mZedore->MainMenu();
    auto *tabs = menu->findChild<QTabWidget *>("tab_1");
    QVERIFY(tabs);
    tabs->setCurrentIndex(5); // left on the search tab, then the variable changed
    menu->hide();
    if (stored < 0) {
        QFile vars(QString::fromStdString(CG3D_Vars::GetFilename()));
        QVERIFY(vars.open(QIODevice::ReadOnly));
        QByteArray kept;
        for (const QByteArray &line : vars.readAll().split('\n'))
            if (!line.startsWith("MENU_TAB") && !line.isEmpty())
                kept += line + '\n';
        vars.close();
        QVERIFY(globerun::writeFile(vars.fileName(), kept));
    } else
        CG3D_Vars::SetVarInt("MENU_TAB", stored);
    mZedore->Interface()->mLinkMode = linkMode;

    emit mZedore->Interface()->SignalShowMainMenu();
    QVERIFY(menu->isVisible());
    QCOMPARE(tabs->currentIndex(), tab);
    auto *checked = menu->findChild<QRadioButton *>(radio);
    QVERIFY(checked);
    QVERIFY(checked->isChecked());
    int written = -1;
    QVERIFY(CG3D_Vars::GetVarInt("MENU_TAB", &written));
    QCOMPARE(written, tab);
}

// On the maps tab a key taken by one of the menu's widgets still reaches the globe; on the
// other tabs it stays with the widget.
void TestGlobeLoginMenu::keysOfTheMapsTabReachTheGlobe()
{
    mZedore->SlotShowMainMenu();
    CQtTabDialog *menu = mZedore->MainMenu();
    auto *tabs = menu->findChild<QTabWidget *>("tab_1");
    auto *scenes = menu->findChild<QTableWidget *>("sceneTable");
    auto *maps = menu->findChild<QTableWidget *>("VeltmarMapsTableWidgetA");
    QVERIFY(tabs && scenes && maps);
    QSignalSpy keys(menu, SIGNAL(SignalKeyPress(int)));
    tabs->setCurrentIndex(2);
    QTest::keyClick(scenes, Qt::Key_A);
    QCOMPARE(keys.count(), 0);
    tabs->setCurrentIndex(3);
    QTest::keyClick(maps, Qt::Key_A);
    QCOMPARE(keys.count(), 1);
    QCOMPARE(keys[0][0].toInt(), int(Qt::Key_A));
}

// A key the maps table does not take climbs through the menu's nested widgets to the menu
// itself; the globe acts on it once: Ctrl+2 moves the town-label scale one step (of three).
void TestGlobeLoginMenu::keyOfTheMapsTabActsOnce()
{
    mZedore->SlotShowMainMenu();
    CQtTabDialog *menu = mZedore->MainMenu();
    menu->findChild<QTabWidget *>("tab_1")->setCurrentIndex(3);
    auto *maps = menu->findChild<QTableWidget *>("VeltmarMapsTableWidgetA");
    QVERIFY(maps && maps->isVisible());
    maps->setFocus();
    CG3D_TownEngine::SetLabelScale(1.0f);
    QSignalSpy keys(menu, SIGNAL(SignalKeyPress(int)));
    // The Control key comes as a press of its own.
    auto twos = [&] {
        int n = 0;
        for (const QList<QVariant> &key : keys)
            n += key[0].toInt() == Qt::Key_2 ? 1 : 0;
        return n;
    };
    QTest::keyClick(maps, Qt::Key_2, Qt::ControlModifier);
    QCOMPARE(twos(), 1);
    QCOMPARE(CG3D_TownEngine::LabelScale(), 1.5f);
    // A second press is a new key, not the first one climbing.
    QTest::keyClick(maps, Qt::Key_2, Qt::ControlModifier);
    QCOMPARE(twos(), 2);
    QCOMPARE(CG3D_TownEngine::LabelScale(), 2.0f);
    CG3D_TownEngine::SetLabelScale(1.0f);
}

// Typed into the scenes tab's name field after a map was loaded from the maps tab, a name, Ctrl+A
// and the arrow keys stay with the field: no other map loads from the table, no relief key
// reaches the globe.
void TestGlobeLoginMenu::keysTypedIntoTheSceneNameStayThere()
{
    mZedore->SlotShowMainMenu();
    CQtTabDialog *menu = mZedore->MainMenu();
    QTabBar *bar = menu->findChild<QTabWidget *>("tab_1")->tabBar();
    auto *maps = menu->findChild<QTableWidget *>("VeltmarMapsTableWidgetA");
    auto *name = menu->findChild<QLineEdit *>("sceneNameEdit");
    QVERIFY(maps && name);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
    QTRY_VERIFY_WITH_TIMEOUT(maps->isVisible() && maps->rowCount() > 1 && maps->item(1, 1), 20000);
    QTest::mouseClick(
        maps->viewport(), Qt::LeftButton, {}, maps->visualItemRect(maps->item(1, 1)).center());
    QTRY_VERIFY(menu->mCurrentMap);
    const std::string loaded = menu->mCurrentMap->mTitel;
    const auto off = qScopeGuard([this] { mZedore->SlotKartenAus(); });
    const int relief = mZedore->mProfileScale;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    QVERIFY(name->isVisible());
    int mapsShown = 0;
    const QMetaObject::Connection counting
        = connect(menu, &CQtTabDialog::SignalMapControlDialog, this, [&mapsShown] { ++mapsShown; });
    QTest::mouseClick(name, Qt::LeftButton);
    name->clear();
    QTest::keyClicks(name, "Europa 2");
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(name, Qt::Key_Down);
    QCOMPARE(name->text(), QStringLiteral("Europa 2"));
    disconnect(counting);
    QCOMPARE(mapsShown, 0);
    QCOMPARE(menu->mCurrentMap->mTitel, loaded);
    QCOMPARE(maps->selectedItems().size(), 1);
    QCOMPARE(mZedore->mProfileScale, relief);
    name->clear();
}

// The version box shows the stored choice (written as 1 at the first start) and changes it.
void TestGlobeLoginMenu::versionBoxFollowsTheVariable()
{
    mZedore->SlotShowMainMenu();
    CQtTabDialog *menu = mZedore->MainMenu();
    menu->findChild<QTabWidget *>("tab_1")->setCurrentIndex(4);
    auto *box = menu->findChild<QCheckBox *>("checkNewVersion");
    QVERIFY(box && box->isVisible());
    int stored = -1;
    QVERIFY(CG3D_Vars::GetVarInt("CHECKVERSION", &stored));
    QCOMPARE(stored, 1);
    QVERIFY(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    QVERIFY(CG3D_Vars::GetVarInt("CHECKVERSION", &stored));
    QCOMPARE(stored, 0);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    QVERIFY(CG3D_Vars::GetVarInt("CHECKVERSION", &stored));
    QCOMPARE(stored, 1);
}

// A filled drawing lies on the relief: a new exaggeration chosen in the menu rebuilds its
// surface at the next frame.
void TestGlobeLoginMenu::reliefScaleRebuildsFilledDrawings()
{
    CG3D_Engine *engine = mZedore->Engine();
    engine->SelectToolDraw(0);
    const float green[4] = {0, 1, 0, 1};
    SPoly *area = engine->NewToolLine(green, 2, 0, true);
    QVERIFY(area);
    engine->AddToolPoint(10, 50, 0);
    engine->AddToolPoint(12, 50, 0);
    engine->AddToolPoint(11, 52, 0);
    area->mTess = std::make_unique<CGL_TessObject>(); // a surface never built: no display list
    mZedore->SlotShowMainMenu();
    CQtTabDialog *menu = mZedore->MainMenu();
    menu->findChild<QTabWidget *>("tab_1")->setCurrentIndex(4);
    const float before = engine->mProfileScale;
    auto *radio = menu->findChild<QRadioButton *>(
        before == 2.0f ? "radioButtonProfile300p" : "radioButtonProfile200p");
    QVERIFY(radio && radio->isEnabled());
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(5, radio->height() / 2));
    QVERIFY(engine->mProfileScale != before);
    QTRY_VERIFY_WITH_TIMEOUT(area->mTess && area->mTess->mList != 0, 10000);
    engine->ToolDelete(ETOOLDELETE_LINES, 0);
}

// Moving through the publisher's scene list with the keys activates the chosen scene.
void TestGlobeLoginMenu::keyInTheSceneListActivatesTheScene()
{
    CG3D_Engine *engine = mZedore->Engine();
    const std::vector<SSzeneListEntry> kept = engine->mVeltmarSzeneList;
    SSzeneListEntry first, second;
    first.mName = "Alpen";
    second.mName = "Nordsee";
    engine->mVeltmarSzeneList = {first, second};
    mZedore->SlotShowMainMenu();
    CQtTabDialog *menu = mZedore->MainMenu();
    menu->findChild<QTabWidget *>("tab_1")->setCurrentIndex(2);
    menu->findChild<QRadioButton *>("veltmarSzenenButton")->setChecked(true);
    menu->FillSceneTable(3); // as the list reply does
    auto *table = menu->findChild<QTableWidget *>("sceneTable");
    QVERIFY(table);
    table->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<ESzeneType>("ESzeneType");
    QSignalSpy activated(menu, &CQtTabDialog::SignalSzeneAktivieren);
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated[0][0].value<std::string>(), std::string("Nordsee"));
    QCOMPARE(activated[0][1].value<ESzeneType>(), ESZENE_VELTMAR);
    engine->mVeltmarSzeneList = kept;
}

// A login with the editorial suffix offers the change-place link in the options; its radio
// stores link mode 5. The editorial mode stays on for the rest of the run.
void TestGlobeLoginMenu::editorialLoginOffersTheChangePlaceLink()
{
    // The options tab shows the link choices; on any other tab none of them is visible.
    mZedore->SlotShowMainMenu();
    CQtTabDialog *menu = mZedore->MainMenu();
    menu->findChild<QTabWidget *>("tab_1")->setCurrentIndex(4);
    auto *changeTown = menu->findChild<QRadioButton *>("radioButtonInterChangeTown");
    QVERIFY(changeTown);
    QVERIFY(!changeTown->isVisibleTo(menu));
    CQtAnmeldeDialogBase *login = mZedore->LoginDialog();
    login->mAccountSettings.mUser = "lehrer#red";
    QVERIFY(QMetaObject::invokeMethod(login, "SlotAnmeldenReg"));
    // The login's reply shows the link.
    QTRY_VERIFY_WITH_TIMEOUT(!changeTown->isHidden(), 15000);
    QVERIFY(login->mRedFlag);
    mZedore->SlotShowMainMenu();
    menu->findChild<QTabWidget *>("tab_1")->setCurrentIndex(4);
    QVERIFY(changeTown->isVisibleTo(menu));

    QTest::mouseClick(changeTown, Qt::LeftButton, {}, QPoint(5, changeTown->height() / 2));
    QCOMPARE(mZedore->Interface()->mLinkMode, 5);
}

// On the whiteboard a map of the menu's table folds the menu, so that the map shows; the menu
// button opens it again, and its fold button folds it at the first click.
void TestGlobeLoginMenu::whiteboardMapFoldsTheMenuUntilTheMenuButton()
{
    mZedore->mWhiteboardMode = 1;
    // What the whiteboard panel's menu button calls (the panel is not part of this start).
    mZedore->SlotShowMainMenu();
    CQtTabDialog *menu = mZedore->MainMenu();
    QVERIFY(menu && menu->isVisible());
    menu->findChild<QTabWidget *>("tab_1")->setCurrentIndex(EMENUTAB_MAPS);
    const int open = menu->height();
    QVERIFY(open > 400);
    // What the map table hands the main widget for a clicked map.
    CMapInfoXml map;
    map.mTitel = "Alpen";
    map.mKmzDatei = "900100_012_3.kmz";
    emit menu->SignalMapControlDialog(&map);
    QVERIFY2(menu->height() < 100, qPrintable(QString::number(menu->height())));
    mZedore->SlotShowMainMenu();
    QCOMPARE(menu->height(), open);
    auto *fold = menu->findChild<QPushButton *>("hideButton");
    QTest::mouseClick(fold, Qt::LeftButton);
    QVERIFY2(menu->height() < 100, qPrintable(QString::number(menu->height())));
    mZedore->SlotShowMainMenu();
    QCOMPARE(menu->height(), open);
    mZedore->SlotKartenAus();
}

// The state dialog first asked for before the globe runs (the primary-school start) can only
// be left with "Ok"; asked for again with the running globe's menu button it can be cancelled.
void TestGlobeLoginMenu::stateDialogOfTheStartIsNoLongerLockedInTheRunningGlobe()
{
    QVERIFY(!mZedore->BundeslandDialog());
    // As the primary-school start asks for a state.
    const int mode = mZedore->mAppMode;
    mZedore->mAppMode = EAPPMODE_REGISTER;
    mZedore->SlotBundeslandDialog();
    mZedore->mAppMode = mode;
    CQtBundeslandDialog *dialog = mZedore->BundeslandDialog();
    QVERIFY(dialog && dialog->isVisible());
    auto *cancel = dialog->findChild<QPushButton *>("pushButtonCancel");
    auto *close = dialog->findChild<QPushButton *>("closeButton");
    QVERIFY(!cancel->isEnabled() && !close->isEnabled());
    dialog->hide();

    QCOMPARE(mZedore->mAppMode, int(EAPPMODE_RUN));
    openStateDialogFromTheMenu();
    QVERIFY(dialog->isVisible());
    QVERIFY(cancel->isEnabled() && close->isEnabled());
    cancel->click();
    QVERIFY(!dialog->isVisible());
}

// Each federal state of the state dialog stands for an atlas the server announces; "Ok" on
// "Sachsen" and the maps tab then ask the server for that atlas's catalogue.
void TestGlobeLoginMenu::chosenStateLoadsItsAtlasCatalogue()
{
    const unsigned before = mZedore->UserAtlascode();
    const auto restore = qScopeGuard([this, before] {
        mZedore->mUserAtlascode = before;
        mZedore->SlotActivateMaps();
    });
    openStateDialogFromTheMenu();
    CQtBundeslandDialog *dialog = mZedore->BundeslandDialog();
    QVERIFY(dialog && dialog->isVisible());
    dialog->findChild<QRadioButton *>("radioButtonLandSN")->click();
    const unsigned saxony = dialog->GetSelectedAtlasCode();
    QVERIFY(mServer.Reset());
    dialog->findChild<QPushButton *>("pushButtonOk")->click();
    QCOMPARE(mZedore->UserAtlascode(), saxony);
    // Another tab, then the maps tab, as the teacher goes there.
    QTabBar *tabs = mZedore->MainMenu()->findChild<QTabWidget *>("tab_1")->tabBar();
    QVERIFY(mZedore->MainMenu()->isVisible());
    for (int tab : {int(EMENUTAB_GLOBES), int(EMENUTAB_MAPS)})
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    const QString catalogue = QString("ISBN=978-3-00-%1-").arg(saxony);
    QTRY_VERIFY_WITH_TIMEOUT(
        globerun::requestTargets(mServer, "/xml/").filter(catalogue).size() == 1, 15000);
    for (QRadioButton *state : dialog->findChildren<QRadioButton *>()) {
        if (state->objectName() == "radioButtonLandLUX")
            continue;
        state->click();
        QVERIFY2(mZedore->Engine()->GetAtlasInfo(dialog->GetSelectedAtlasCode(), nullptr),
            qPrintable(state->text()));
    }
}

void TestGlobeLoginMenu::openStateDialogFromTheMenu()
{
    mZedore->SlotShowMainMenu();
    QVERIFY(mZedore->MainMenu() && mZedore->MainMenu()->isVisible());
    // The primary-school menu shows this button; its click is what opens the dialog.
    mZedore->MainMenu()->findChild<QPushButton *>("pushButtonBundesland")->click();
}

QTEST_MAIN(TestGlobeLoginMenu)
#include "tst_globeloginmenu.moc"
