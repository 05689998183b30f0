// The main widget built in this process, started from the program's folder against our
// stand-in server: how the main menu, the tools window, the flypath window and the on-screen
// keyboard hand over to one another, and the drawing mode that the main menu keeps for the
// tools menu.
#include "../server/GlobeServerProcess.h"
#include "GlobeRunTools.h"

#include "app/CQGL_VeltmarZedore.h"
#include "app/MessageBoxes.h"
#include "dialogs/base/CQtKeyboardMini.h"
#include "dialogs/flypath/CQtFlypathDialog.h"
#include "dialogs/mainmenu/CQtSymbolEigenschaftenDialog.h"
#include "dialogs/mainmenu/CQtTabDialog.h"
#include "dialogs/mainmenu/CQtWerkzeugeDialog.h"
#include "engine/CG3D_Engine.h"
#include "glui/CQGL_TPX_Interface.h"
#include "scenes/CGL_ToolDraw.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kProgramDir = QStringLiteral(BUILD_DIR "/Sphaerix");

enum EAction { EShowToolMenu, EActivateToolPage, EActivateTextTool, EShowWerkzeug, EShowMainMenu };

} // namespace

Q_DECLARE_METATYPE(EAction)

class TestGlobeHandOver : public QObject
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

private:
    void openFlypathWindow();

    QTemporaryDir mHome;
    GlobeServerProcess mServer;
    CQGL_VeltmarZedore *mZedore = nullptr;
};

void TestGlobeHandOver::initTestCase()
{
    if (!QFile::exists(kProgramDir + "/daten"))
        QFAIL("build the program's data first (cmake --build build --target globedata)");
    SetMessageBoxHandler([](const SMessageBoxRequest &) { return 0; });
    QVERIFY2(mServer.Start({}), qPrintable(mServer.Error()));
    QVERIFY(globerun::writeStartFiles(mServer, mHome.path(), 900100, 10, 50));
    QVERIFY(QDir().mkpath(mHome.path() + "/tmp"));
    qputenv("TMPDIR", (mHome.path() + "/tmp").toLocal8Bit());
    QVERIFY(QDir::setCurrent(kProgramDir));
    mZedore = new CQGL_VeltmarZedore(nullptr);
    GlobalSetZedore(mZedore);
    mZedore->SetApplication(static_cast<QApplication *>(QCoreApplication::instance()));
    mZedore->resize(1280, 800);
    mZedore->show();
    QTRY_VERIFY_WITH_TIMEOUT(mZedore->mAppMode == EAPPMODE_RUN, 90000);
    QTRY_VERIFY_WITH_TIMEOUT(mZedore->WerkzeugDialog() && mZedore->Interface(), 10000);
}

void TestGlobeHandOver::init()
{
    mZedore->mWhiteboardMode = 0;
    mZedore->mHoldObject = 0;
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

QTEST_MAIN(TestGlobeHandOver)
#include "tst_globehandover.moc"
