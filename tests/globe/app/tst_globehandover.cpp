// The main widget built in this process, started from the program's folder against our
// stand-in server: how the main menu, the tools window, the flypath window and the on-screen
// keyboard hand over to one another, and the drawing mode that the main menu keeps for the
// tools menu. Also what the login start and the login leave behind (search input, keyboard,
// main menu, the local-scene mode of a school login), the end dialog's list of dialogs, the
// delayed tool-page event, the whiteboard ring of a plain click and refused material files,
// the atlas and language a login or the menu's atlas list choose, and a pipe map before the
// login.
#include "../server/GlobeServerProcess.h"
#include "GlobeRunTools.h"
#include "InProcessGlobe.h"

#include "../../TestFolders.h"
#include "../../UrlCatcher.h"
#include "app/CQGL_VeltmarZedore.h"
#include "app/InstanceHandOver.h"
#include "app/SphaerixMain.h"
#include "dialogs/base/CQtAnmeldeDialogBase.h"
#include "dialogs/base/CQtBundeslandDialog.h"
#include "dialogs/base/CQtKeyboardMini.h"
#include "dialogs/base/CQtProxyDialog.h"
#include "dialogs/base/CQtSucheingabeDialog.h"
#include "dialogs/base/CQtVeltmarMapsControl.h"
#include "dialogs/flypath/CQtFlypathDialog.h"
#include "dialogs/mainmenu/CQtSymbolEigenschaftenDialog.h"
#include "dialogs/mainmenu/CQtTabDialog.h"
#include "dialogs/mainmenu/CQtWerkzeugeDialog.h"
#include "engine/CG3D_Engine.h"
#include "engine/CG3D_Symbol.h"
#include "engine/CG3D_SymbolEntry.h"
#include "engine/CG3D_SymbolTable.h"
#include "engine/CG3D_TownEngine.h"
#include "engine/CMapInfoXml.h"
#include "engine/SAtlasKarte.h"
#include "gl/CGL_StringListInterface.h"
#include "glui/CG3D_Whiteboard.h"
#include "glui/CQGL_TPX_Interface.h"
#include "scenes/CGL_ToolDraw.h"
#include "server/CQGL_TPX_MapsXml.h"
#include "util/CG3D_Vars.h"
#include "util/MessageBoxes.h"
#include "util/TextTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <set>

namespace {

const QString kProgramDir = testtools::buildPath("Sphaerix");

enum EAction { EShowToolMenu, EActivateToolPage, EActivateTextTool, EShowWerkzeug, EShowMainMenu };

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

Q_DECLARE_METATYPE(EAction)
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(ESzeneType)

class TestGlobeHandOver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loginStartShowsTheSearchInput();
    void init();
    void cleanupTestCase();
    void leavingTheFlypathWindow_data();
    void leavingTheFlypathWindow();
    void flypathWindowHidesTheTools();
    void closingTheFlypathWindowLetsGoOfTheHeldObject();
    void mainMenuKeepsTheDrawingMode();
    void textToolOpensTheKeyboard_data();
    void textToolOpensTheKeyboard();
    void toolPageEvent_data();
    void toolPageEvent();
    void handOverBeforeTheLogin_data();
    void handOverBeforeTheLogin();
    void loginClosesTheKeyboard();
    void loginShowsTheMainMenu_data();
    void loginShowsTheMainMenu();
    void endDialogHidesAndRestores_data();
    void endDialogHidesAndRestores();
    void menuLanguageReloadsPlaceLabels();
    void plainClickShowsTheRing_data();
    void plainClickShowsTheRing();
    void materialFiles_data();
    void materialFiles();
    void schoolLoginAsksBeforeOverwriting();
    void localMapListFillsTheAtlasChoice();
    void choosingTheEnglishAtlasSwitchesTheLanguage();
    void choosingTheShownAtlasAgainChangesNothing();
    void loginWithTheEnglishAtlasAloneSwitchesToEnglish_data();
    void loginWithTheEnglishAtlasAloneSwitchesToEnglish();
    void loginTakesTheFirstHeldAtlasOfTheServersOrder();
    void pipeMapBeforeTheLoginLoadsAfterIt();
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
    void openFlypathWindow();
    // The state dialog through the main menu's state button.
    void openStateDialogFromTheMenu();

    QTemporaryDir mHome;
    GlobeServerProcess mServer;
    CQGL_VeltmarZedore *mZedore = nullptr;
};

void TestGlobeHandOver::initTestCase()
{
    const QString error = globerun::startInProcess(mServer, mHome.path(), kProgramDir, &mZedore);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(mZedore->WerkzeugDialog() && mZedore->Interface(), 10000);
}

// The desktop login start shows the search input beside the login.
void TestGlobeHandOver::loginStartShowsTheSearchInput()
{
    QVERIFY(mZedore->SearchInput());
    QVERIFY(mZedore->SearchInput()->isVisible());
}

void TestGlobeHandOver::init()
{
    mZedore->mWhiteboardMode = 0;
    mZedore->mHoldObject = 0;
    SetMessageBoxHandler([](const SMessageBoxRequest &) { return 0; });
}

void TestGlobeHandOver::cleanupTestCase()
{
    if (mZedore)
        mZedore->hide();
    delete mZedore;
    mZedore = nullptr;
}

void TestGlobeHandOver::openFlypathWindow()
{
    mZedore->SlotShowFlypathDialog();
    QVERIFY(mZedore->FlypathDialog());
    QVERIFY(mZedore->FlypathDialog()->isVisible());
}

// Every way into the tools window (and the main menu) closes the flypath window and gives the
// hand tool back, so no flypath point is set by the next press and nothing stays held.
void TestGlobeHandOver::leavingTheFlypathWindow_data()
{
    QTest::addColumn<EAction>("action");
    QTest::addColumn<bool>("toolsShown");
    QTest::newRow("tools menu") << EShowToolMenu << true;
    QTest::newRow("tools page") << EActivateToolPage << true;
    QTest::newRow("text tool") << EActivateTextTool << true;
    QTest::newRow("tools window") << EShowWerkzeug << true;
    QTest::newRow("main menu") << EShowMainMenu << false;
}

void TestGlobeHandOver::leavingTheFlypathWindow()
{
    QFETCH(EAction, action);
    QFETCH(bool, toolsShown);
    openFlypathWindow();
    mZedore->mHoldObject = ECLICKOBJECT_SYMBOL;
    switch (action) {
    case EShowToolMenu: mZedore->SlotShowToolMenu(); break;
    case EActivateToolPage: mZedore->SlotActivateToolPage(ETABTOOL_MEASURE); break;
    case EActivateTextTool: mZedore->SlotActivateTextTool(); break;
    case EShowWerkzeug: mZedore->ShowWerkzeugDialog(); break;
    case EShowMainMenu: mZedore->SlotShowMainMenu(); break;
    }
    QVERIFY(!mZedore->FlypathDialog()->isVisible());
    QCOMPARE(mZedore->WerkzeugDialog()->isVisible(), toolsShown);
    QCOMPARE(mZedore->mHoldObject, 0);
    if (action == EActivateToolPage)
        QCOMPARE(mZedore->WerkzeugDialog()->PageIndex(), int(ETABTOOL_MEASURE));
    if (action == EShowMainMenu)
        QVERIFY(mZedore->MainMenu()->isVisible());
    if (mZedore->Keyboard())
        mZedore->Keyboard()->hide();
}

void TestGlobeHandOver::flypathWindowHidesTheTools()
{
    mZedore->SlotActivateTextTool();
    QVERIFY(mZedore->WerkzeugDialog()->isVisible());
    QVERIFY(mZedore->Keyboard() && mZedore->Keyboard()->isVisible());
    CQtSymbolEigenschaftenDialog *symbol = mZedore->CreateSymbolDialog();
    QVERIFY(symbol);
    symbol->show();
    openFlypathWindow();
    QVERIFY(!mZedore->WerkzeugDialog()->isVisible());
    QVERIFY(!symbol->isVisible());
    QVERIFY(!mZedore->Keyboard()->isVisible());
    QVERIFY(!mZedore->MainMenu()->isVisible());
    mZedore->SlotCloseFlugDialog();
    QVERIFY(!mZedore->FlypathDialog()->isVisible());
}

void TestGlobeHandOver::closingTheFlypathWindowLetsGoOfTheHeldObject()
{
    openFlypathWindow();
    mZedore->mHoldObject = ECLICKOBJECT_LABEL;
    // The window's own close button.
    mZedore->FlypathDialog()->SlotClose();
    QCOMPARE(mZedore->mHoldObject, 0);
    QCOMPARE(mZedore->Interface()->GetToolMode(), int(ETOOL_HAND));
    QCOMPARE(mZedore->Engine()->GetFlyMode(), 0);
}

void TestGlobeHandOver::mainMenuKeepsTheDrawingMode()
{
    CGL_ToolDraw *draw = mZedore->Engine()->GetToolDraw();
    QVERIFY(draw);
    // Past the first opening, which always starts on the pen.
    mZedore->SlotShowToolMenu();
    mZedore->SlotSetToolMode(ETOOL_MEASURE);
    QCOMPARE(draw->mMode, int(ETOOL_MEASURE));
    mZedore->SlotShowMainMenu();
    QCOMPARE(mZedore->Interface()->GetToolMode(), int(ETOOL_HAND));
    // Whatever changes the drawing tool meanwhile, the tools menu comes back with the mode
    // from before the main menu.
    mZedore->Engine()->SetDrawToolMode(ETOOL_LINE);
    mZedore->SlotShowToolMenu();
    QCOMPARE(mZedore->Interface()->GetToolMode(), int(ETOOL_MEASURE));
    QCOMPARE(draw->mMode, int(ETOOL_MEASURE));
    QVERIFY(!mZedore->MainMenu()->isVisible());
    // Without the main menu in between the current mode stays.
    mZedore->Engine()->SetDrawToolMode(ETOOL_POLYLINE);
    mZedore->SlotShowToolMenu();
    QCOMPARE(mZedore->Interface()->GetToolMode(), int(ETOOL_POLYLINE));
}

void TestGlobeHandOver::textToolOpensTheKeyboard_data()
{
    QTest::addColumn<int>("whiteboard");
    QTest::newRow("desktop") << 0;
    QTest::newRow("whiteboard") << 1;
}

void TestGlobeHandOver::textToolOpensTheKeyboard()
{
    QFETCH(int, whiteboard);
    mZedore->mWhiteboardMode = whiteboard;
    if (mZedore->Keyboard())
        mZedore->Keyboard()->hide();
    mZedore->SlotActivateTextTool();
    CQtWerkzeugeDialog *tools = mZedore->WerkzeugDialog();
    QCOMPARE(tools->PageIndex(), int(ETABTOOL_TEXT));
    CQtKeyboardMini *keyboard = mZedore->Keyboard();
    QVERIFY(keyboard && keyboard->isVisible());
    QCOMPARE(keyboard->mTargetEdit, tools->GetUserTextEdit());
    // A key reaches the text field through the keyboard's enter button.
    keyboard->mLineEdit->setText("Berlin");
    keyboard->pushButtonEingabe->click();
    QCOMPARE(tools->GetUserTextEdit()->text(), QString("Berlin"));
    keyboard->hide();
    // Other fields get the keyboard only on the whiteboard.
    QLineEdit field;
    mZedore->SlotActivateKeyboard(&field, nullptr, ETPXDIALOG_TOOLS);
    QCOMPARE(keyboard->isVisible(), whiteboard == 1);
    keyboard->hide();
    keyboard->SetTarget(nullptr, nullptr);
}

// The delayed tool-page event, queued by the main widget or through the interface, opens the
// tools window on its trash page.
void TestGlobeHandOver::toolPageEvent_data()
{
    QTest::addColumn<bool>("throughInterface");
    QTest::newRow("main widget") << false;
    QTest::newRow("interface") << true;
}

void TestGlobeHandOver::toolPageEvent()
{
    QFETCH(bool, throughInterface);
    mZedore->WerkzeugDialog()->hide();
    if (throughInterface)
        mZedore->Interface()->AddEvent(EEVENT_TOOL_PAGE, 2, nullptr, nullptr);
    else
        mZedore->Events().AddEvent(EEVENT_TOOL_PAGE, 2, nullptr, nullptr);
    QTRY_VERIFY(mZedore->WerkzeugDialog()->isVisible());
    QCOMPARE(mZedore->WerkzeugDialog()->PageIndex(), int(ETABTOOL_TRASH));
    mZedore->WerkzeugDialog()->hide();
}

// A second start's document that arrives before the login (before the first frame there is no
// engine at all) waits as the first argument, and the login opens it.
void TestGlobeHandOver::handOverBeforeTheLogin_data()
{
    QTest::addColumn<bool>("firstFrame"); // true: a widget that has not drawn its first frame
    QTest::newRow("before the first frame") << true;
    QTest::newRow("login open") << false;
}

void TestGlobeHandOver::handOverBeforeTheLogin()
{
    QFETCH(bool, firstFrame);
    QTemporaryDir files;
    const QString path = files.path() + "/tpx_900100_10_50_1.tpxfile";
    QByteArray record("mTPX");
    for (const qint32 value : {1, 1, 32, 1, 900100, 10, 50, 1, 0, 0}) {
        const qint32 le = qToLittleEndian(value);
        record.append(reinterpret_cast<const char *>(&le), 4);
    }
    QVERIFY(globerun::writeFile(path, record));
    const QByteArray argument = QFile::encodeName(path);
    ClearFirstArgument();
    auto restore = qScopeGuard([this] {
        ClearFirstArgument();
        mZedore->mAppMode = EAPPMODE_RUN;
        mZedore->MainMenu()->hide();
    });
    // The second start's argument travels as it does between the processes: over the
    // instance's socket, sent by the second start's own functions.
    const QString socket = files.path() + "/instance";
    CInstanceHandOver instance;
    QVERIFY(!instance.OtherInstanceRunning(socket));
    auto secondStart = [&] {
        const int connection = CInstanceHandOver::ConnectToInstance(socket);
        return connection >= 0 && CInstanceHandOver::SendOn(connection, argument);
    };
    if (firstFrame) {
        CQGL_VeltmarZedore starting(nullptr);
        ConnectSecondStarts(&instance, &starting);
        QVERIFY(secondStart());
        QTRY_COMPARE(QByteArray::fromStdString(FirstArgument()), argument);
        return;
    }
    ConnectSecondStarts(&instance, mZedore);
    mZedore->mAppMode = EAPPMODE_REGISTER;
    QVERIFY(secondStart());
    QTRY_COMPARE(QByteArray::fromStdString(FirstArgument()), argument);
    mZedore->mAppMode = EAPPMODE_RUN;
    mZedore->SlotAnmelden(EG3D_USERACCOUNT_PERSONAL);
    QVERIFY(FirstArgument().empty()); // opened by the login
}

// A keyboard left open on the login would send the hidden login again with "Eingabe".
void TestGlobeHandOver::loginClosesTheKeyboard()
{
    QLineEdit field;
    mZedore->mWhiteboardMode = 1;
    mZedore->SlotActivateKeyboard(&field, nullptr, ETPXDIALOG_TOOLS);
    QVERIFY(mZedore->Keyboard() && mZedore->Keyboard()->isVisible());
    mZedore->SlotAnmelden(EG3D_USERACCOUNT_PERSONAL);
    QVERIFY(!mZedore->Keyboard()->isVisible());
    mZedore->Keyboard()->SetTarget(nullptr, nullptr);
}

void TestGlobeHandOver::loginShowsTheMainMenu_data()
{
    QTest::addColumn<int>("stored"); // -1: no variable
    QTest::addColumn<bool>("shown");
    QTest::newRow("no variable") << -1 << true;
    QTest::newRow("hidden at the end") << 0 << false;
    QTest::newRow("shown at the end") << 1 << true;
}

void TestGlobeHandOver::loginShowsTheMainMenu()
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
void TestGlobeHandOver::endDialogHidesAndRestores_data()
{
    QTest::addColumn<bool>("menuShown");
    QTest::newRow("menu shown") << true;
    QTest::newRow("menu hidden") << false;
}

void TestGlobeHandOver::endDialogHidesAndRestores()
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
void TestGlobeHandOver::menuLanguageReloadsPlaceLabels()
{
    CGL_StringListInterface &labels = mZedore->Engine()->mStringList;
    QCOMPARE(labels.mLanguage, 0u);
    mZedore->SlotChangeLanguage(ELANGUAGE_ENGLISH);
    QCOMPARE(labels.mLanguage, 1u);
    mZedore->SlotChangeLanguage(ELANGUAGE_GERMAN);
    QCOMPARE(labels.mLanguage, 0u);
}

void TestGlobeHandOver::plainClickShowsTheRing_data()
{
    QTest::addColumn<int>("whiteboard");
    QTest::addColumn<bool>("ring");
    QTest::newRow("whiteboard") << 1 << true;
    QTest::newRow("desktop") << 0 << false;
}

// A plain click on the globe (hand tool, nothing picked, no web page) shows the whiteboard
// control ring where it was made.
void TestGlobeHandOver::plainClickShowsTheRing()
{
    QFETCH(int, whiteboard);
    QFETCH(bool, ring);
    CG3D_Whiteboard *control = mZedore->Interface()->Whiteboard();
    QVERIFY(control);
    control->ShowBoardKnot(false);
    mZedore->SlotSetToolMode(ETOOL_HAND);
    mZedore->Engine()->ClearEngineFlag(EG3D_FLAG_INTERACTIONS);
    mZedore->mWhiteboardMode = whiteboard;
    // The centre of the globe view, away from the panel and the dialogs.
    mZedore->MainMenu()->hide();
    const QPoint centre(mZedore->width() / 2, mZedore->height() / 2 + 40);
    QTest::mousePress(mZedore, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(mZedore, Qt::LeftButton, Qt::NoModifier, centre);
    QCOMPARE(control->mBoardKnotShown, ring);
    control->ShowBoardKnot(false);
}

void TestGlobeHandOver::materialFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("opened");
    QTest::newRow("Word document") << "plan.docx" << true;
    QTest::newRow("spreadsheet") << "noten.ods" << true;
    QTest::newRow("script") << "run.sh" << false;
    QTest::newRow("desktop entry") << "start.desktop" << false;
}

// A received material file of a document kind is opened; any other is refused with a box.
void TestGlobeHandOver::materialFiles()
{
    QFETCH(QString, name);
    QFETCH(bool, opened);
    CG3D_Engine *engine = mZedore->Engine();
    CG3D_Symbol definition;
    // Any placed symbol carries a link; the first kind the program's tables have serves.
    int kind = -1;
    for (int k : {ESYMBOL_MATERIAL, ESYMBOL_ECONOMY, ESYMBOL_TRAFFICSIGN, ESYMBOL_MATERIAL3})
        if (kind < 0 && engine->GetSymbolTable()->GetFirstSymbol(k, definition))
            kind = k;
    QVERIFY(kind >= 0);
    QVERIFY(engine->AddSymbol(definition.mId, kind));
    CG3D_SymbolEntry *entry = engine->GetSelectedSymbol();
    QVERIFY(entry);
    entry->mLink = name.toStdString();
    QStringList boxes;
    SetMessageBoxHandler([&](const SMessageBoxRequest &r) {
        boxes << r.mText;
        return 0;
    });
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    mZedore->SlotMaterialReceived(new QByteArray("content"));
    QDesktopServices::unsetUrlHandler("file");
    QCOMPARE(catcher.mUrls.size(), opened ? 1 : 0);
    if (opened) {
        QVERIFY(boxes.isEmpty());
        QVERIFY(catcher.mUrls[0].toLocalFile().endsWith("/" + name));
    } else {
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].contains(name), qPrintable(boxes[0]));
    }
    engine->DeleteSelectedSymbol();
}

// With a school login own scenes live on this computer; a new start of the menu has an empty
// own list in memory, and saving under a name the folder already holds asks text 1100 first.
void TestGlobeHandOver::schoolLoginAsksBeforeOverwriting()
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
void TestGlobeHandOver::localMapListFillsTheAtlasChoice()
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
void TestGlobeHandOver::choosingTheEnglishAtlasSwitchesTheLanguage()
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
void TestGlobeHandOver::choosingTheShownAtlasAgainChangesNothing()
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

void TestGlobeHandOver::loginWithTheEnglishAtlasAloneSwitchesToEnglish_data()
{
    QTest::addColumn<QList<int>>("held");
    QTest::addColumn<unsigned>("language");
    QTest::newRow("the English atlas alone") << QList<int> {int(kEnglishAtlasCode)} << 1u;
    QTest::newRow("with another atlas")
        << QList<int> {int(kEnglishAtlasCode), int(kDefaultAtlasCode)} << 0u;
    QTest::newRow("another atlas alone") << QList<int> {int(kDefaultAtlasCode)} << 0u;
}

// A login in German whose account holds only the English-language atlas goes on in English.
void TestGlobeHandOver::loginWithTheEnglishAtlasAloneSwitchesToEnglish()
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
void TestGlobeHandOver::loginTakesTheFirstHeldAtlasOfTheServersOrder()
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

// A map named on the pipe while the login still shows waits for it: nothing is asked for
// before, its catalogue entry is asked for once after the login.
void TestGlobeHandOver::pipeMapBeforeTheLoginLoadsAfterIt()
{
    // Kept for the delayed event that carries it, also when the test ends early.
    static SAtlasKarte map;
    map.mAtlas = 900100;
    map.mTeil = 1;
    map.mSeite = 20;
    map.mKarte = 1;
    auto restore = qScopeGuard([this] {
        mZedore->mAppMode = EAPPMODE_RUN;
        mZedore->SlotKartenAus();
    });
    QVERIFY(mServer.Reset());
    mZedore->SlotKartenAus();
    mZedore->mAppMode = EAPPMODE_REGISTER;
    const QNetworkReply *before = mZedore->MapsXml()->mIdSingleMapXml;
    // As the pipe's thread hands it over.
    QMetaObject::invokeMethod(
        mZedore, [this] { emit mZedore->SignalLoadKartePipe(&map); }, Qt::QueuedConnection);
    // A few ticks of the frame timer with the login open: each draws the frame asked for.
    for (int tick = 0; tick < 3; ++tick) {
        const int frames = mZedore->mFrameTrace.mFrames;
        mZedore->Engine()->SetEngineFlag(EG3D_FLAG_REDRAW, true);
        QTRY_VERIFY(mZedore->mFrameTrace.mFrames > frames);
    }
    QVERIFY(!mZedore->MapsControl()->isVisible());
    QCOMPARE(mZedore->MapsXml()->mIdSingleMapXml, before);
    const QString asked = "ISBN=978-3-00-900100-6&Seite=20&Karte=1";
    QVERIFY(globerun::requestTargets(mServer, asked).isEmpty());
    mZedore->SlotAnmelden(EG3D_USERACCOUNT_PERSONAL);
    QTRY_COMPARE_WITH_TIMEOUT(globerun::requestTargets(mServer, asked).size(), 1, 10000);
    // Once its catalogue entry has come the map is taken: its segment list is asked for.
    QTRY_VERIFY_WITH_TIMEOUT(
        !globerun::requestTargets(mServer, "/cgi-bin/ImMapfiles").isEmpty(), 10000);
    QCOMPARE(globerun::requestTargets(mServer, asked).size(), 1);
}

QTEST_MAIN(TestGlobeHandOver)
#include "tst_globehandover.moc"

// The menu opens on the tab it was left on (the maps tab when none is stored) and shows the
// link that a click on a place opens.
void TestGlobeHandOver::menuOpensOnTheStoredTabAndLink_data()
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

void TestGlobeHandOver::menuOpensOnTheStoredTabAndLink()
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
void TestGlobeHandOver::keysOfTheMapsTabReachTheGlobe()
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
void TestGlobeHandOver::keyOfTheMapsTabActsOnce()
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
void TestGlobeHandOver::keysTypedIntoTheSceneNameStayThere()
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
void TestGlobeHandOver::versionBoxFollowsTheVariable()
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
void TestGlobeHandOver::reliefScaleRebuildsFilledDrawings()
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
void TestGlobeHandOver::keyInTheSceneListActivatesTheScene()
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
void TestGlobeHandOver::editorialLoginOffersTheChangePlaceLink()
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
void TestGlobeHandOver::whiteboardMapFoldsTheMenuUntilTheMenuButton()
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
void TestGlobeHandOver::stateDialogOfTheStartIsNoLongerLockedInTheRunningGlobe()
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
void TestGlobeHandOver::chosenStateLoadsItsAtlasCatalogue()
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

void TestGlobeHandOver::openStateDialogFromTheMenu()
{
    mZedore->SlotShowMainMenu();
    QVERIFY(mZedore->MainMenu() && mZedore->MainMenu()->isVisible());
    // The primary-school menu shows this button; its click is what opens the dialog.
    mZedore->MainMenu()->findChild<QPushButton *>("pushButtonBundesland")->click();
}
