// The main widget built in this process (GlobeHandOverFixture.h): how the main menu, the tools
// window, the flypath window and the on-screen keyboard hand over to one another, and the
// drawing mode that the main menu keeps for the tools menu; the delayed tool-page event, a
// second start's file and a pipe map before the login, the whiteboard ring of a plain click and
// refused material files.
#include "GlobeHandOverFixture.h"

#include "../../UrlCatcher.h"
#include "app/InstanceHandOver.h"
#include "app/SphaerixMain.h"
#include "dialogs/base/CQtKeyboardMini.h"
#include "dialogs/base/CQtVeltmarMapsControl.h"
#include "dialogs/flypath/CQtFlypathDialog.h"
#include "dialogs/mainmenu/CQtSymbolEigenschaftenDialog.h"
#include "dialogs/mainmenu/CQtTabDialog.h"
#include "dialogs/mainmenu/CQtWerkzeugeDialog.h"
#include "engine/CG3D_Engine.h"
#include "engine/CG3D_Symbol.h"
#include "engine/CG3D_SymbolEntry.h"
#include "engine/CG3D_SymbolTable.h"
#include "engine/SAtlasKarte.h"
#include "glui/CG3D_Whiteboard.h"
#include "glui/CQGL_TPX_Interface.h"
#include "scenes/CGL_ToolDraw.h"
#include "server/CQGL_TPX_MapsXml.h"
#include "util/MessageBoxes.h"
#include "util/TextTable.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QScopeGuard>
#include <QtEndian>
#include <QtTest>

namespace {

enum EAction { EShowToolMenu, EActivateToolPage, EActivateTextTool, EShowWerkzeug, EShowMainMenu };

// Places a symbol and selects it: any placed symbol carries a link, and the first kind the
// program's tables have serves. Null when none could be placed.
CG3D_SymbolEntry *placeLinkedSymbol(CG3D_Engine *engine)
{
    CG3D_Symbol definition;
    for (int k : {ESYMBOL_MATERIAL, ESYMBOL_ECONOMY, ESYMBOL_TRAFFICSIGN, ESYMBOL_MATERIAL3})
        if (engine->GetSymbolTable()->GetFirstSymbol(k, definition))
            return engine->AddSymbol(definition.mId, k) ? engine->GetSelectedSymbol() : nullptr;
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(EAction)

class TestGlobeHandOver : public GlobeHandOverFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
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
    void plainClickShowsTheRing_data();
    void plainClickShowsTheRing();
    void materialFiles_data();
    void materialFiles();
    void materialThatCannotComeIsSaid();
    void pipeMapBeforeTheLoginLoadsAfterIt();

private:
    void openFlypathWindow();
};

void TestGlobeHandOver::initTestCase()
{
    startGlobe();
}

void TestGlobeHandOver::init()
{
    resetGlobe();
}

void TestGlobeHandOver::cleanupTestCase()
{
    stopGlobe();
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
    CG3D_SymbolEntry *entry = placeLinkedSymbol(engine);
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

// A symbol's material link whose file the server does not have: the teacher hears which
// file, and why, once. It was not said at all.
void TestGlobeHandOver::materialThatCannotComeIsSaid()
{
    const QString name = "Fehlt.pdf";
    CG3D_Engine *engine = mZedore->Engine();
    CG3D_SymbolEntry *entry = placeLinkedSymbol(engine);
    QVERIFY(entry && engine->GetSymbolTable()->ResolveSymbol(*entry));
    const auto removed = qScopeGuard([engine] { engine->DeleteSelectedSymbol(); });
    // A link to a material file, whatever this kind links to in the sample table.
    const int linkType = entry->mSymbol->mLinkType;
    entry->mSymbol->mLinkType = 2;
    const auto linkBack = qScopeGuard([entry, linkType] { entry->mSymbol->mLinkType = linkType; });
    entry->mLink = name.toStdString();
    QStringList boxes;
    SetMessageBoxHandler([&](const SMessageBoxRequest &r) {
        boxes << r.mText;
        return 0;
    });
    const auto noHandler = qScopeGuard([] { SetMessageBoxHandler(nullptr); });
    mZedore->CallSymbolLink();
    QTRY_VERIFY_WITH_TIMEOUT(
        globerun::requestTargets(mServer, "/files/" + name).size() == 1 && !boxes.isEmpty(), 15000);
    const QString told
        = QString::fromUtf8(GetText(3065)).arg(name) + ' ' + QString::fromUtf8(GetText(3061));
    QVERIFY(!told.contains('?'));
    QCOMPARE(boxes, QStringList {told});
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
