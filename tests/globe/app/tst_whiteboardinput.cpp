// Whiteboard input through the real bridge and the simulated board SDK: the bridge loaded by
// path with its named exports, a pen's colour and stroke, the tray giving the tool mode back,
// and the pan and scale gestures moving the camera.
#include "GlTestContext.h"

#include "app/CSmartboardPenInput.h"
#include "engine/CG3D_Engine.h"
#include "scenes/CGL_ToolDraw.h"
#include "glui/CQGL_TPX_Interface.h"
#include "glui/InterfaceTypes.h"

#include "SmartBoardSdkControl.h"
#include "SmartboardMessage.h"
#include "WindowServices.h"

#include <QtTest>

using namespace SmartBoardSdkControl;

namespace {

struct SForward : CSmartboardMessageProcessor
{
    CSmartboardPenInput *mInput = nullptr;
    QList<int> mTypes;
    void ProcessSmartBoardMessage(const SSmartboardMessage *m) override
    {
        mTypes << m->type;
        mInput->Process(*m);
    }
};

} // namespace

class TestWhiteboardInput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void missingLibraryOrExport_data();
    void missingLibraryOrExport();
    void penStrokeInThePensColour();
    void trayGivesTheToolModeBack();
    void panTiltsAndScaleZooms();

private:
    bool poll();

    GlTestContext mGl;
    std::unique_ptr<CG3D_Engine> mEngine;
    std::unique_ptr<CQGL_TPX_Interface> mUi;
    std::unique_ptr<CSmartboardPenInput> mInput;
    SForward mForward;
    CInterfaceTafelbrug mBridge;
    WindowHandle mWindow = reinterpret_cast<WindowHandle>(0x5150);
    unsigned mMessageId = 0;
};

void TestWhiteboardInput::initTestCase()
{
    QVERIFY2(mGl.Create(64, 64), qPrintable(mGl.Error()));
    mMessageId = WindowServices::registerWindowMessage("SBSDK_NEW_MESSAGE");
    reset();
    setConnectedBoardCount(1);
    setBoardConnected(true);
    WindowServices::setClientOrigin(mWindow, 0, 0);
    QCOMPARE(int(mBridge.Init(TAFELBRUG_PATH, mWindow, &mForward)), int(CInterfaceTafelbrug::EOK));
    QVERIFY(mBridge.mEnabled);
    QCOMPARE(mBridge.GetMessageNr(), 0);
}

void TestWhiteboardInput::init()
{
    mEngine = std::make_unique<CG3D_Engine>();
    mUi = std::make_unique<CQGL_TPX_Interface>(nullptr, mEngine.get());
    mInput = std::make_unique<CSmartboardPenInput>(mEngine.get(), mUi.get());
    mForward.mInput = mInput.get();
    mForward.mTypes.clear();
}

bool TestWhiteboardInput::poll()
{
    return mBridge.Poll(mWindow, mMessageId);
}

void TestWhiteboardInput::missingLibraryOrExport_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("error");
    QTest::newRow("no library") << QString(BUILD_DIR "/nowhere/libtafelbrug.so") << 1
                                << "LoadLibrary Fehler (DLL nicht gefunden): libtafelbrug.so";
    // A library of ours without the bridge's exports.
    QTest::newRow("no export") << QString(WINSERVICES_PATH) << 2
                               << "Funktion in DLL nicht gefunden: GetMessageNr";
}

void TestWhiteboardInput::missingLibraryOrExport()
{
    QFETCH(QString, path);
    QFETCH(int, result);
    QFETCH(QString, error);
    CInterfaceTafelbrug bridge;
    QCOMPARE(int(bridge.Init(path.toStdString(), mWindow, &mForward)), result);
    QCOMPARE(QString::fromStdString(bridge.mError), error);
    QVERIFY(!bridge.mEnabled);
    QVERIFY(!bridge.Poll(mWindow, mMessageId));
    QCOMPARE(bridge.GetMessageNr(), -1);
}

void TestWhiteboardInput::penStrokeInThePensColour()
{
    setToolColor(2, 0x00FF00u);
    queueToolPickUp(Tool::Pen, 2);
    QVERIFY(poll());
    QVERIFY(mInput->PenActive());
    QCOMPARE(mInput->PenColor()[0], 0.0f);
    QCOMPARE(mInput->PenColor()[1], 1.0f);
    QCOMPARE(mInput->PenColor()[2], 0.0f);
    QCOMPARE(mUi->GetToolMode(), int(ETOOL_PEN));

    // A second pen while one is out changes nothing, not even the colour.
    setToolColor(3, 0x0000FFu);
    queueToolPickUp(Tool::Pen, 3);
    QVERIFY(poll());
    QCOMPARE(mInput->PenColor()[1], 1.0f);

    setToolColor(2, 0x0000FFu);
    queueContactDown(10, 20, 2);
    QVERIFY(poll());
    QVERIFY(mInput->ToolDown());
    // The stroke takes the colour of its own message: red in the lowest byte.
    QCOMPARE(mInput->PenColor()[0], 1.0f);
    QCOMPARE(mUi->GetToolRecord()->mColor[0], 1.0f);
    QCOMPARE(mUi->mMouseX, 10);
    // The stroke is a new line of the drawing tool in the pen's colour.
    CGL_ToolDraw *tool = mEngine->GetToolDraw();
    QVERIFY(tool && tool->mCurrentPoly);
    QCOMPARE(tool->mPolygonList.size(), size_t(1));
    queueContactMove(15, 26, 2);
    queueContactMove(18, 30, 2);
    QVERIFY(poll());
    // The interface gets each move's predecessor.
    QCOMPARE(mUi->mMouseX, 15);
    QCOMPARE(mUi->mMouseY, 26);
    queueContactUp(19, 31, 2);
    QVERIFY(poll());
    QVERIFY(!mInput->ToolDown());
    QCOMPARE(mForward.mTypes,
        (QList<int> {ESMARTBMSG_PEN, ESMARTBMSG_PEN, ESMARTBMSG_DOWN, ESMARTBMSG_MOVE,
            ESMARTBMSG_MOVE, ESMARTBMSG_UP}));
}

void TestWhiteboardInput::trayGivesTheToolModeBack()
{
    mUi->SetToolMode(ETOOL_MEASURE);
    // Without a pen first nothing is given back.
    queueToolPickUp(Tool::None, 1);
    QVERIFY(poll());
    QCOMPARE(mUi->GetToolMode(), int(ETOOL_HAND));
    mUi->SetToolMode(ETOOL_MEASURE);
    queueToolPickUp(Tool::Eraser, 1);
    QVERIFY(poll());
    QCOMPARE(mUi->GetToolMode(), 10);
    QCOMPARE(mInput->SavedToolMode(), int(ETOOL_MEASURE));
    queueToolPickUp(Tool::None, 1);
    QVERIFY(poll());
    QCOMPARE(mUi->GetToolMode(), int(ETOOL_MEASURE));
    QCOMPARE(mInput->SavedToolMode(), CSmartboardPenInput::kNoSavedMode);
    QVERIFY(!mInput->PenActive());
}

void TestWhiteboardInput::panTiltsAndScaleZooms()
{
    mEngine->mTilt = 20;
    queueGesture(GesturePhase::Begin, 0, 100, 300, 0, 0);
    queueGesture(GesturePhase::Continue, 0, 100, 260, 0, 0);
    QVERIFY(poll());
    QCOMPARE(mEngine->mTilt, 30.0);
    queueGesture(GesturePhase::Continue, 0, 100, 0, 0, 0);
    QVERIFY(poll());
    QCOMPARE(mEngine->mTilt, 80.0);
    queueGesture(GesturePhase::End, 0, 100, 0, 0, 0);
    QVERIFY(poll());
    QCOMPARE(mEngine->mSettleCount, 30);

    mEngine->SetHeightKm(1000);
    queueGesture(GesturePhase::Begin, 1, 100, 100, 0, 0);
    queueGesture(GesturePhase::Continue, 1, 100, 100, 0, 0.1f);
    queueGesture(GesturePhase::Continue, 1, 100, 100, 0, 0.1f);
    QVERIFY(poll());
    QVERIFY2(
        qAbs(mEngine->mHeightKm - 810) < 1e-3, qPrintable(QString::number(mEngine->mHeightKm)));
    mEngine->ClearEngineFlag(EG3D_FLAG_REDRAW);
    queueGesture(GesturePhase::Continue, 3, 100, 100, 0, 0);
    QVERIFY(poll());
    QVERIFY(mEngine->GetEngineFlag(EG3D_FLAG_REDRAW));
}

QTEST_MAIN(TestWhiteboardInput)
#include "tst_whiteboardinput.moc"
