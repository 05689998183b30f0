// Whiteboard input through the real bridge and the simulated board SDK: the bridge loaded by
// path with its named exports, a pen's colour and stroke, a stroke drawn as a line of the
// drawing tool (the picture is saved as build/tests/globe-whiteboard.png) and cut by the
// eraser, the tray giving the tool mode back, and the pan and scale gestures moving the camera.
#include "GlTestContext.h"

#include "app/CSmartboardPenInput.h"
#include "engine/CG3D_Engine.h"
#include "glui/CG3DResHelper.h"
#include "glui/CG3DResource.h"
#include "glui/CQGL_TPX_Interface.h"
#include "glui/EG3Dcom.h"
#include "glui/InterfaceTypes.h"
#include "scenes/CGL_ToolDraw.h"
#include "util/GlobalValues.h"

#include "../../TestFolders.h"
#include "SmartBoardSdkControl.h"
#include "SmartboardMessage.h"
#include "WindowServices.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <vector>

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
    void penStrokeDrawsALine();
    void trayGivesTheToolModeBack();
    void panTiltsAndScaleZooms();
    void pickUpClearsTheLineSelection_data();
    void pickUpClearsTheLineSelection();
    void penDownBesideAControlAfterOneDraws();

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
    QCOMPARE(
        int(mBridge.Init(testtools::buildPath(TAFELBRUG_FILE).toStdString(), mWindow, &mForward)),
        int(CInterfaceTafelbrug::EOK));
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
    QTest::newRow("no library") << testtools::buildPath("nowhere/libtafelbrug.so") << 1
                                << "LoadLibrary Fehler (DLL nicht gefunden): libtafelbrug.so";
    // A library of ours without the bridge's exports.
    QTest::newRow("no export") << testtools::buildPath(WINSERVICES_FILE) << 2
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

// The globe seen from the front (longitude 90 at the centre) in a square window of kSide
// pixels, 60 globe units across: the window position of a globe point and back.
namespace {

const int kSide = 400;
const double kRadiusPx = 25.0 * kSide / 60.0;

// Client coordinates (y down) of a point of the front half.
QPoint clientOf(double lon, double lat)
{
    const double x
        = kSide / 2 + kRadiusPx * std::sin((lon - 90) * M_PI / 180) * std::cos(lat * M_PI / 180);
    const double y = kSide / 2 - kRadiusPx * std::sin(lat * M_PI / 180);
    return QPoint(int(std::lround(x)), int(std::lround(y)));
}

// The globe pass's pick under a client position: longitude and latitude.
QPointF pickAt(int x, int y)
{
    const double lat = std::asin((kSide / 2.0 - y) / kRadiusPx);
    const double lon = 90 + std::asin((x - kSide / 2.0) / (kRadiusPx * std::cos(lat))) * 180 / M_PI;
    return QPointF(lon, lat * 180 / M_PI);
}

} // namespace

// A pen stroke starts a free-hand line of the drawing tool in the pen's colour; the globe pass
// adds a point under the shared mouse position on every frame while the tool is down (here
// after each message, standing in for the widget's frame), and the line is drawn in green.
void TestWhiteboardInput::penStrokeDrawsALine()
{
    QVERIFY(mGl.Resize(kSide, kSide));
    GlobalSetDevicePixelRatio(1);
    GlobalSetWindowSize(kSide, kSide);
    glViewport(0, 0, kSide, kSide);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-30, 30, -30, 30, -100, 100);
    glGetDoublev(GL_PROJECTION_MATRIX, mEngine->mProjectionMatrix);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glGetDoublev(GL_MODELVIEW_MATRIX, mEngine->mModelViewMatrix);
    mEngine->mFrontLong = 90;
    mEngine->mFrontLati = 0;

    CGL_ToolDraw *tool = mEngine->GetToolDraw();
    QVERIFY(tool);
    const size_t before = tool->mPolygonList.size();
    setToolColor(2, 0x00FF00u);
    queueToolPickUp(Tool::Pen, 2);
    QVERIFY(poll());
    // A diagonal stroke from 70 E 15 S to 110 E 15 N.
    std::vector<QPoint> stroke;
    for (int i = 0; i <= 16; ++i)
        stroke.push_back(clientOf(70 + 2.5 * i, -15 + 1.875 * i));
    auto frame = [&]() {
        if (!mInput->ToolDown())
            return;
        const QPointF p = pickAt(mInput->MouseX(), mInput->MouseY());
        mEngine->AddToolPoint(p.x(), p.y(), 0);
    };
    queueContactDown(stroke.front().x(), stroke.front().y(), 2);
    QVERIFY(poll());
    QVERIFY(mInput->ToolDown());
    QCOMPARE(tool->mPolygonList.size(), before + 1);
    QCOMPARE(tool->mMode, int(ETOOL_PEN));
    frame();
    for (size_t i = 1; i < stroke.size(); ++i) {
        queueContactMove(stroke[i].x(), stroke[i].y(), 2);
        QVERIFY(poll());
        frame();
    }
    queueContactUp(stroke.back().x(), stroke.back().y(), 2);
    QVERIFY(poll());
    QVERIFY(!mInput->ToolDown());
    frame(); // the tool is up: no point more
    SPoly *line = tool->mPolygonList.back().get();
    QCOMPARE(int(line->mVertices.size()), int(stroke.size()));
    QCOMPARE(line->mColor[1], 1.0f);

    glClearColor(0.05f, 0.1f, 0.3f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    mEngine->DrawToolLines();
    QImage picture(kSide, kSide, QImage::Format_RGBA8888);
    glReadPixels(0, 0, kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, picture.bits());
    picture = picture.mirrored();
    QDir().mkpath(testtools::buildPath("tests"));
    QVERIFY(picture.save(testtools::buildPath("tests/globe-whiteboard.png")));
    // Green along the stroke, the background beside it.
    for (int i : {2, 8, 14}) {
        const QPoint c = clientOf(70 + 2.5 * i, -15 + 1.875 * i);
        QVERIFY2(NearColour(mGl.Pixel(c.x(), kSide - c.y()), 0, 255, 0),
            qPrintable(QString("%1, %2").arg(c.x()).arg(c.y())));
    }
    const QPoint off = clientOf(100, -10);
    QVERIFY(NearColour(mGl.Pixel(off.x(), kSide - off.y()), 13, 26, 77, 20));

    // The eraser drawn down across the middle of the line cuts it there: two pieces stay,
    // none with a point near the crossing, and the eraser leaves no line of its own.
    queueToolPickUp(Tool::None, 2);
    QVERIFY(poll());
    queueToolPickUp(Tool::Eraser, 2);
    QVERIFY(poll());
    const QPoint top = clientOf(90, 20), above = clientOf(90, 2), below = clientOf(90, -2),
                 bottom = clientOf(90, -20);
    queueContactDown(top.x(), top.y(), 2);
    QVERIFY(poll());
    for (const QPoint &p : {above, below, bottom}) {
        queueContactMove(p.x(), p.y(), 2);
        QVERIFY(poll());
    }
    queueContactUp(bottom.x(), bottom.y(), 2);
    QVERIFY(poll());
    QCOMPARE(tool->mPolygonList.size(), before + 2);
    for (size_t i = before; i < tool->mPolygonList.size(); ++i) {
        const SPoly &piece = *tool->mPolygonList[i];
        QVERIFY(piece.mVertices.size() >= 2);
        for (const SPolyVertex &v : piece.mVertices)
            QVERIFY2(std::hypot(v.mLong - 90, v.mLati) > 3,
                qPrintable(QString("%1, %2").arg(v.mLong).arg(v.mLati)));
    }
    queueToolPickUp(Tool::None, 2);
    QVERIFY(poll());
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
    // The eraser taken while a pen is out: the tray gives back the tool from before the pen.
    mUi->SetToolMode(ETOOL_MEASURE);
    queueToolPickUp(Tool::Pen, 1);
    QVERIFY(poll());
    queueToolPickUp(Tool::Eraser, 1);
    QVERIFY(poll());
    QCOMPARE(mUi->GetToolMode(), 10);
    queueToolPickUp(Tool::None, 1);
    QVERIFY(poll());
    QCOMPARE(mUi->GetToolMode(), int(ETOOL_MEASURE));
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

void TestWhiteboardInput::pickUpClearsTheLineSelection_data()
{
    QTest::addColumn<int>("tool");
    QTest::newRow("pen") << int(Tool::Pen);
    QTest::newRow("eraser") << int(Tool::Eraser);
}

// A line selected with the mouse is no longer selected once a tool comes out of the tray.
void TestWhiteboardInput::pickUpClearsTheLineSelection()
{
    QFETCH(int, tool);
    const float red[3] = {1, 0, 0};
    SPoly *line = mEngine->NewToolLine(red, 3, 0, true);
    QVERIFY(line);
    CGL_ToolDraw *draw = mEngine->GetToolDraw();
    QVERIFY(draw->mCurrentPoly == line && (line->mFlags & EPOLY_FLAG_EDIT));
    queueToolPickUp(Tool(tool), 2);
    QVERIFY(poll());
    QVERIFY(mInput->PenActive());
    QVERIFY(!draw->mCurrentPoly);
    QVERIFY(!(line->mFlags & EPOLY_FLAG_EDIT));
    queueToolPickUp(Tool::None, 2);
    QVERIFY(poll());
}

// A touch on a control of the interface is the control's; the next touch beside every control
// starts the pen's stroke, although the control was the one under the last touch.
void TestWhiteboardInput::penDownBesideAControlAfterOneDraws()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("ring.r3d"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("COLOR\tGREY\t0.5\t0.5\t0.5\t1\r\n"
               "NAME\tROOT\tRoot\r\nCHILD\tRingBt\t10\t10\tLEFT_TOP\r\n"
               "NAME\tBUTTON\tRingBt\r\nREF\tRingBox\r\n"
               "NAME\tBOX\tRingBox\r\nFRECT\t0\t0\t40\t40\tLEFT_TOP\r\n"
               "COLORREF\tBOXCOLOR\tGREY\t0\r\n");
    file.close();
    GlobalSetDevicePixelRatio(1);
    SInterfaceWindow window;
    window.mWidth = 400;
    window.mHeight = 400;
    CG3DReslistInterface commands;
    QCOMPARE(EG3DcomStart(file.fileName().toUtf8().constData(), &window), 1);
    CG3DResHelper::SetInterface(&commands);
    struct SDetach
    {
        ~SDetach()
        {
            EG3Dcom(EG3DcomResetInsideObject, nullptr);
            CG3DResHelper::SetInterface(nullptr);
            SetInterfaceWindow(nullptr);
        }
    } detach;

    CGL_ToolDraw *tool = mEngine->GetToolDraw();
    QVERIFY(tool);
    const size_t before = tool->mPolygonList.size();
    queueToolPickUp(Tool::Pen, 2);
    QVERIFY(poll());
    QVERIFY(mInput->PenActive());
    queueContactDown(20, 20, 2);
    QVERIFY(poll());
    QVERIFY(!mInput->ToolDown());
    QCOMPARE(tool->mPolygonList.size(), before);
    queueContactUp(20, 20, 2);
    QVERIFY(poll());

    queueContactDown(200, 200, 2);
    QVERIFY(poll());
    QVERIFY(mInput->ToolDown());
    QCOMPARE(tool->mPolygonList.size(), before + 1);
    queueContactUp(200, 200, 2);
    queueToolPickUp(Tool::None, 2);
    QVERIFY(poll());
}

QTEST_MAIN(TestWhiteboardInput)
#include "tst_whiteboardinput.moc"
