// The interface object on the authored interface of the generated data folder (globedata):
// it loads at the device pixel ratio of the run (the suite runs it at 1 and, with
// QT_SCALE_FACTOR=2, at 2), every element the program addresses exists, read-outs, sliders,
// the turn ring, keys, both button tables with their signals, the whiteboard fade, the
// settings flags, and a screenshot of the desktop interface that pngcheck accepts.
#include "GlTestContext.h"

#include "../../TestTools.h"
#include "GluiTestTools.h"

#include "../../TestFolders.h"
#include "engine/CG3D_Engine.h"
#include "glui/CG3DResHelper.h"
#include "glui/CG3DResourceButton.h"
#include "glui/CG3DResourceImage.h"
#include "glui/CG3D_Whiteboard.h"
#include "glui/CQGL_TPX_Interface.h"
#include "util/CConfig.h"
#include "util/MessageBoxes.h"
#include "util/ShellFolders.h"

#include <QGuiApplication>
#include <QImage>
#include <QtTest>

#include <cmath>

namespace {

// Ends in a slash, because the resource folder's name is appended to it directly.
const QString kData = testtools::buildPath("globedata/");

QStringList gWarnings;

// Keeps warnings and worse, drops debug and info output. It has to be installed before the
// interface is built, as a failed connect is reported only by a warning.
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        gWarnings << text;
}

} // namespace

// Stands in for the main widget: one slot per signal, of the same name, recording calls.
class SlotRecorder : public QObject
{
    Q_OBJECT

public:
    // One entry per call, in the order of arrival and with the argument where there is one, so
    // comparing the whole list also finds missing, extra and swapped signals.
    QStringList mCalls;
    // The sender's pointer, not a copy; null until a colour arrives.
    const float *mColour = nullptr;
    // Shared by line width and transparency, so it holds whichever came last.
    float mValue = 0;

public slots:
    // A bool is written as 1 or 0, which gives "JaNein 1" for yes.
    void SlotJaNeinButton(bool yes) { mCalls << QStringLiteral("JaNein %1").arg(yes); }
    void SlotSucheButton() { mCalls << "Suche"; }
    void SlotZoomInOut(int d) { mCalls << QStringLiteral("ZoomInOut %1").arg(d); }
    void SlotShowMainMenu() { mCalls << "MainMenu"; }
    void SlotShowToolMenu() { mCalls << "ToolMenu"; }
    void SlotSwitchProfiles() { mCalls << "Profiles"; }
    void SlotQuit() { mCalls << "Quit"; }
    void SlotShowFlypathDialog() { mCalls << "Flypath"; }
    void SlotSucheOkButton() { mCalls << "SucheOk"; }
    void SlotTrafficSignsClicked() { mCalls << "TrafficSigns"; }
    void SlotMaterialLinksClicked() { mCalls << "Material"; }
    void SlotSetToolColor(const float *rgba, bool on)
    {
        mColour = rgba;
        mCalls << QStringLiteral("Color %1").arg(on);
    }
    void SlotSetToolLineWidth(float w)
    {
        mValue = w;
        mCalls << "LineWidth";
    }
    void SlotSetToolTransparency(float t)
    {
        mValue = t;
        mCalls << "Transparency";
    }
    void SlotActivateToolPage(ETabToolPage page)
    {
        mCalls << QStringLiteral("ToolPage %1").arg(page);
    }
    void SlotDeleteLast() { mCalls << "DeleteLast"; }
    void SlotCloseFlugDialog() { mCalls << "CloseFlug"; }
    void SlotStartHoldAction(EModifyMode mode) { mCalls << QStringLiteral("Hold %1").arg(mode); }
    void SlotSetArrowCursor() { mCalls << "Arrow"; }
    void SlotScreenCaptureToMeeting() { mCalls << "Capture"; }
    void SlotSwitchAutoRotate() { mCalls << "AutoRotate"; }
};

// All tests share one engine and one interface, built once. Only the recorded calls and message
// boxes are cleared in between, so a test that changes the layout, the tool or the landscape has
// to put it back, and some checks build on what an earlier test left behind.
class TestInterface : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void loadsForTheRatioWithoutErrors();
    void addressedNamesExist_data();
    void addressedNamesExist();
    void positionReadouts_data();
    void positionReadouts();
    void zoomSlider();
    void tiltSlider();
    void turnRing();
    void keysGoToTheEditedField();
    void typedCharactersGoToTheEditedField_data();
    void typedCharactersGoToTheEditedField();
    void labelLeavesTheRolloverColourAfterAClick();
    void desktopButtons();
    void whiteboardButtonsAndFade();
    void whiteboardRingTurnsAroundItsKnob();
    void whiteboardPressLatchesAButtonOnce();
    void layoutsAndLanguages();
    void settingsFlags();
    void screenshotOfTheDesktop();

private:
    QPoint centreOf(const char *name);
    void press(const char *name, int appMode = EAPPMODE_RUN, bool night = false);
    void draw();

    GlTestContext mGl;
    float mRatio = 1;
    int mWidth = 0;
    int mHeight = 0;
    // Declared before mUi, so that the interface, which holds a pointer to the engine, is also
    // destroyed first when the members go.
    std::unique_ptr<CG3D_Engine> mEngine;
    std::unique_ptr<SlotRecorder> mReceiver;
    std::unique_ptr<CQGL_TPX_Interface> mUi;
    QStringList mBoxes;
    // Never cleared between tests, so an error during loading is still there for the first check.
    QString mFatal;
    QTemporaryDir mUserDir;
};

void TestInterface::initTestCase()
{
    QVERIFY2(
        QDir(kData).exists(), "generate the data first: cmake --build build --target globedata");
    mRatio = float(qApp->devicePixelRatio());
    // The frame is counted in device pixels: 1024 x 768 at ratio 1, 2048 x 1536 at ratio 2. Mouse
    // positions stay in logical pixels.
    mWidth = int(1024 * mRatio);
    mHeight = int(768 * mRatio);
    if (!mGl.Create(mWidth, mHeight))
        QSKIP(qPrintable(mGl.Error()));
    // Has to be known before Init, because the ratio decides which resource folder is read.
    GlobalSetDevicePixelRatio(mRatio);
    GlobalSetWindowSize(float(mWidth), float(mHeight));
    SetMessageBoxHandler([this](const SMessageBoxRequest &r) {
        mBoxes << r.mText;
        return 0;
    });
    // Returns instead of ending the program, so a fatal error becomes a failed check.
    SetFatalExitHandler([this](int, const QString &text) { mFatal = text; });
    QVERIFY(mUserDir.isValid());
    SetPersonalFolderOverride(mUserDir.path());
    // From here on warnings are collected; the interface built below connects its signals by name.
    qInstallMessageHandler(collectWarnings);

    mEngine = std::make_unique<CG3D_Engine>();
    mEngine->SetDataFolder(kData.toStdString());
    mEngine->InitFlagMap();
    mReceiver = std::make_unique<SlotRecorder>();
    mUi = std::make_unique<CQGL_TPX_Interface>(mReceiver.get(), mEngine.get());
    mUi->Init(mWidth, mHeight, 0);
    mUi->mEngine = mEngine.get();
    mUi->ShowPosition(mEngine.get());
    mUi->SetSmartMode(false);
}

void TestInterface::init()
{
    // The tests draw and read pixels, so the context must be current in each of them.
    mGl.MakeCurrent();
    mReceiver->mCalls.clear();
    mBoxes.clear();
}

void TestInterface::cleanupTestCase()
{
    mGl.MakeCurrent();
    // The interface goes before the engine it points to, and both go while the context is still
    // current.
    mUi.reset();
    mEngine.reset();
    qInstallMessageHandler(nullptr);
}

// Gives logical pixels, as mouse events carry them, while the entries are placed in device pixels:
// at ratio 2, an entry at x 200 and 40 wide has its centre at (200 + 20) / 2 = 110. The place is
// that of the last layout, so a moved element needs one first.
QPoint TestInterface::centreOf(const char *name)
{
    CG3DResChild *c = EG3DcomResourceList()->SearchChild(name);
    // An unknown name gives a point far outside the window: the press hits nothing and the test
    // fails on its own check, not on a null pointer.
    if (!c)
        return QPoint(-1000, -1000);
    return QPoint(
        int((c->mPos.x + c->mWidth / 2) / mRatio), int((c->mPos.y + c->mHeight / 2) / mRatio));
}

// A whole click at the element's centre. The move comes first because a press goes to the element
// found under the pointer.
void TestInterface::press(const char *name, int appMode, bool night)
{
    const QPoint p = centreOf(name);
    SAppContext context;
    context.mAppMode = appMode;
    context.mNightView = night;
    mUi->MouseMove(mEngine.get(), p.x(), p.y(), &context);
    mUi->LeftMouseButtonDown(p.x(), p.y(), &context);
    mUi->LeftMouseButtonUp(p.x(), p.y());
}

// Drawing also lays out the tree, so a dragged slider takes its new value here. That is why the
// drag tests draw between two mouse moves.
void TestInterface::draw()
{
    mGl.Ortho(0.05f, 0.1f, 0.3f);
    mUi->Draw();
}

void TestInterface::loadsForTheRatioWithoutErrors()
{
    QCOMPARE(mFatal, QString());
    QCOMPARE(mBoxes, QStringList());
    // Only warnings about connects count; others may come from the platform and say nothing about
    // the interface.
    QStringList connects;
    for (const QString &w : gWarnings)
        if (w.contains("connect"))
            connects << w;
    QCOMPARE(connects, QStringList()); // every signal met its slot by name
    CG3DResourceList *list = EG3DcomResourceList();
    const std::string folder = mRatio > 1 ? "Resource2x/" : "Resource1x/";
    QCOMPARE(list->BasePath(), kData.toStdString() + folder);
    // The pictures are cut at the pixel ratio: the sheet is that much larger.
    auto *tab1 = static_cast<CG3DResourceTableau *>(list->SearchResource("Tab1"));
    QCOMPARE(tab1->mWidth, int(1024 * mRatio));
    for (int i = 0; i < 5; ++i)
        QVERIFY2(mUi->mRefRects[i].mRefTexture, qPrintable(QString::number(i + 1)));
    // Hot spots and rectangles are scaled along with the sheet: 23 becomes 46 and 1013 becomes
    // 2026 at ratio 2.
    QCOMPARE(mUi->mRefRects[1].mHotSpot[0], 23 * mRatio);
    QCOMPARE(mUi->mRefRects[3].mRect[2], 1013 * mRatio);
}

void TestInterface::addressedNamesExist_data()
{
    QTest::addColumn<QString>("name");
    const QStringList names {"MainKnot", "MinimalFrameKnot", "SmartBoardKnot", "SmartQuitKnot",
        "EndKnot", "EndKnotEng", "ZoomSlider", "ZedoreRing", "KippSlider", "TurnSlider", "HoeheStr",
        "LongStr", "LatiStr", "VersionStr", "HellImg", "SbStiftImg", "FaecherImg",
        // desktop button table and the end dialog
        "ResetNorthBt", "ResetAngleBt", "MenuButton", "ToolsButton", "ProfileButton", "FlypathBt",
        "AutoRotateBt", "PfeilLinksBt", "PfeilObenBt", "PfeilRechtsBt", "PfeilUntenBt",
        "SchulsuchButton", "HilfeButton", "SucheOkButton", "VerkehrsZeichBt", "MaterialButton",
        "JaButton", "NeinButton", "VeltmarImgBt", "VeltmarImgBtEn",
        // whiteboard button table
        "SmMoveBt", "SmCloseMenuBt", "SbZoomBt", "SbKippBt", "MoveModusBt", "SbDreh1Bt",
        "SbDreh2Bt", "SbNordBt", "SbWeltBt", "SbFlightBt", "SbMessBt", "SbTextBt", "SbObjectsBt",
        "SbUndoBt", "SbTrashBt", "SbMenuBt", "SbMenuEngBt", "SbSucheBt", "SbSucheEngBt", "SbHelpBt",
        "SbQuitBt", "SbCopyNoteBt", "SbStiftBt", "SbHandBt", "SbCloseBt", "SbToolPenBt",
        "SbToolLineBt", "SbToolPolyBt", "SbToolPenFillBt", "SbToolLinFillBt", "SbCRotBt",
        "SbCOrangeBt", "SbCGelbBt", "SbCGruenBt", "SbCSchwarzBt", "SbCGrauBt", "SbCMagentaBt",
        "SbCViolettBt", "SbCBlauBt", "SbCTurkisBt", "SbCCyanBt", "SbCWeissBt", "SbStrich0Bt",
        "SbStrich1Bt", "SbStrich2Bt", "SbStrich3Bt", "SbTranspSlider",
        // the whiteboard control ring
        "SmartMoveKnot", "SmVerschiebeBox", "SmartMoveBox", "SmartDrawBox", "SmKippImg",
        "SmZoomImg", "SbZoomKnot", "SbKippKnot", "SbMainKnot", "SbDrehKnot", "SmDrehBt"};
    for (const QString &n : names)
        QTest::newRow(qPrintable(n)) << n;
    // The prefix in front of the name tells the test which lookup to use; names without one are
    // searched among the placed entries.
    for (const char *n : {"Tab1", "TabStart", "TabStartEng", "TabStartGrundschule", "TabEnd",
             "TabEndEng", "verdana12", "verdana13"})
        QTest::newRow(n) << QStringLiteral("resource:") + n;
    for (const char *n : {"ROLLOVER", "TT_FRAME", "TT_BOX", "TT_FONT"})
        QTest::newRow(n) << QStringLiteral("colour:") + n;
}

void TestInterface::addressedNamesExist()
{
    QFETCH(QString, name);
    CG3DResourceList *list = EG3DcomResourceList();
    // Cuts off the nine characters of "resource:", and below the seven of "colour:", to get the
    // bare name.
    if (name.startsWith("resource:"))
        QVERIFY(list->SearchResource(name.mid(9).toStdString()));
    else if (name.startsWith("colour:"))
        QVERIFY(list->FindColor(name.mid(7).toStdString()));
    else
        QVERIFY(list->SearchChild(name.toStdString()));
}

void TestInterface::positionReadouts_data()
{
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("height");
    QTest::addColumn<QByteArray>("lonText");
    QTest::addColumn<QByteArray>("latText");
    QTest::addColumn<QByteArray>("heightText");
    // The literals are split after the degree sign, because a hex escape takes in every hex digit
    // that follows, here the 3 and 0 of the minutes. A height of 4.9996 km is still below 5, so it
    // is shown in metres and rounded to 5000.
    QTest::newRow("west, equator, metres") << -7.5 << 0.0 << 4.9996
                                           << QByteArray("7\xb0"
                                                         "30'00\" W")
                                           << QByteArray("0\xb0"
                                                         "00'00\" N")
                                           << QByteArray("5000m");
    // 0.405 x 60 = 24.3 gives 24 minutes, and 0.3 x 60 = 18 seconds. At exactly 5 km the read-out
    // changes to kilometres.
    QTest::newRow("east, south, kilometres") << 13.4050 << -52.52 << 5.0
                                             << QByteArray("13\xb0"
                                                           "24'18\" O")
                                             << QByteArray("52\xb0"
                                                           "31'12\" S")
                                             << QByteArray("5km");
    // 0.15 x 60 = 9 minutes must be written with two digits, as must 0.1625 x 60 = 9.75, which
    // gives 09 minutes and 45 seconds.
    QTest::newRow("nine minutes") << 10.15 << 48.1625 << 100.4
                                  << QByteArray("10\xb0"
                                                "09'00\" O")
                                  << QByteArray("48\xb0"
                                                "09'45\" N")
                                  << QByteArray("100km");
    // 0.99 x 60 = 59.4 gives 59 minutes and 24 seconds, and the height is rounded up to 12800.
    QTest::newRow("high") << 179.99 << 89.9 << 12799.6
                          << QByteArray("179\xb0"
                                        "59'24\" O")
                          << QByteArray("89\xb0"
                                        "54'00\" N")
                          << QByteArray("12800km");
}

void TestInterface::positionReadouts()
{
    QFETCH(double, lon);
    QFETCH(double, lat);
    QFETCH(double, height);
    QFETCH(QByteArray, lonText);
    QFETCH(QByteArray, latText);
    QFETCH(QByteArray, heightText);
    // The engine turns the globe and not the viewer, so the signs are reversed and the longitude
    // is shifted by 90: 13.405 east is stored as -103.405, 7.5 west as -82.5.
    mEngine->mLonAngle = -lon - 90;
    mEngine->mLatAngle = -lat;
    mEngine->mHeightKm = height;
    mUi->ShowPosition(mEngine.get());
    CG3DResourceList *list = EG3DcomResourceList();
    auto text = [list](const char *name) {
        // Compared as bytes, as the degree sign is a single byte here and would not be valid
        // UTF-8.
        return QByteArray(
            static_cast<CG3DResourceString *>(list->SearchResource(name))->mText[0].c_str());
    };
    QCOMPARE(text("LongStr"), lonText);
    QCOMPARE(text("LatiStr"), latText);
    QCOMPARE(text("HoeheStr"), heightText);
}

void TestInterface::zoomSlider()
{
    SAppContext day, night;
    night.mNightView = true;
    mEngine->mLandscape = ELANDSCAPE_PHYSICAL;
    // Asked for after the landscape is set, because the lowest height depends on it.
    const double low = mEngine->GetMinHeight();
    mUi->ZoomSlider(mEngine.get(), 0, &day);
    QCOMPARE(mEngine->mHeightKm, low);
    QVERIFY(mUi->TakeZoomDragStarted());
    // Asking for the mark also clears it, so a second call finds nothing.
    QVERIFY(!mUi->TakeZoomDragStarted());
    mUi->ZoomSlider(mEngine.get(), 1, &day);
    QCOMPARE(mEngine->mHeightKm, 12800.0);
    mUi->ZoomSlider(mEngine.get(), 0.5f, &day);
    // The height grows with the value to the power of 1.5, which leaves more travel for low
    // heights: the middle of the slider is only about 35 percent of the way up.
    QCOMPARE(mEngine->mHeightKm, low + std::pow(0.5, 1.5) * (12800 - low));
    mUi->ZoomSlider(mEngine.get(), 0, &night);
    // In the night view the lower end of the slider is 5000 km.
    QCOMPARE(mEngine->mHeightKm, 5000.0);

    // From the camera to the slider.
    auto *slider
        = static_cast<CG3DResourceSlider *>(EG3DcomResourceList()->SearchResource("ZoomSlider"));
    mEngine->mHeightKm = 12800;
    mUi->UpdateZoomSlider();
    // The way back uses the inverse power, 1 / 1.5. At 12800 km the knob stands at about 0.9997,
    // just short of the end.
    QVERIFY(std::fabs(slider->mValue - std::pow(12790.0 / 12795.0, 1 / 1.5)) < 1e-6);
    mEngine->mHeightKm = 4;
    mUi->UpdateZoomSlider();
    // A height below the slider's range gives exactly 0, not a negative number under the root.
    QCOMPARE(slider->mValue, 0.0f);

    // Dragging the knob: the value follows at the next layout, then the camera follows it.
    mEngine->mHeightKm = 12800;
    mUi->UpdateZoomSlider();
    // The new value moves the knob only in a layout, so the draw has to come before its centre is
    // read.
    draw();
    const QPoint knob = centreOf("ZoomSlider");
    SAppContext context;
    context.mAppMode = EAPPMODE_RUN;
    QVERIFY(mUi->LeftMouseButtonDown(knob.x(), knob.y(), &context));
    // The last pressed control is kept by name, with a prefix for sliders; the release puts it
    // back to "-".
    QCOMPARE(QString::fromStdString(gLastButton), QStringLiteral("Slider=ZoomSlider"));
    // Half of the knob's travel of 136 logical pixels. Moving up lowers the value, from nearly 1
    // to 0.5.
    const int up = int(136 / 2);
    QVERIFY(mUi->MouseMove(mEngine.get(), knob.x(), knob.y() - up, &context));
    draw();
    // The same position once more: the first move only noted the drag, the draw turned it into a
    // value, and this move hands the value to the camera.
    QVERIFY(mUi->MouseMove(mEngine.get(), knob.x(), knob.y() - up, &context));
    QVERIFY(std::fabs(slider->mValue - 0.5f) < 0.02f);
    // Near the middle, the allowed error of 0.02 in the value is worth about 270 km, hence the
    // wide limit.
    QVERIFY(std::fabs(mEngine->mHeightKm - (low + std::pow(0.5, 1.5) * (12800 - low))) < 300);
    mUi->LeftMouseButtonUp(0, 0);
    QCOMPARE(QString::fromStdString(gLastButton), QStringLiteral("-"));

    // The satellite globe outside its detail regions: the knob stands where the camera is, so
    // a press on it without a move leaves the camera there.
    mEngine->mLandscape = ELANDSCAPE_SATELLITE;
    // Minus 170 is not a possible latitude, which keeps the point away from the detail regions;
    // the two checks below make sure of it.
    mEngine->mFrontLong = mEngine->mFrontLati = -170;
    QCOMPARE(mEngine->GetMinHeight(), 0.5);
    QVERIFY(!mEngine->mInDetailRegion);
    draw(); // takes the knob position of the drag above
    mEngine->mHeightKm = 3200;
    mUi->UpdateZoomSlider();
    draw();
    const QPoint still = centreOf("ZoomSlider");
    QVERIFY(mUi->LeftMouseButtonDown(still.x(), still.y(), &context));
    QVERIFY(mUi->MouseMove(mEngine.get(), still.x(), still.y(), &context));
    draw();
    QVERIFY(mUi->MouseMove(mEngine.get(), still.x(), still.y(), &context));
    // At this height one pixel of the knob is worth about 90 km, so the limit allows for a
    // rounding of about two pixels.
    QVERIFY2(std::fabs(mEngine->mHeightKm - 3200) < 200,
        qPrintable(QString::number(mEngine->mHeightKm)));
    mUi->LeftMouseButtonUp(0, 0);
    // The engine is shared, so the landscape is put back for the tests that follow.
    mEngine->mLandscape = ELANDSCAPE_PHYSICAL;
}

void TestInterface::tiltSlider()
{
    mUi->SetTiltSlider(0);
    draw();
    const QPoint knob = centreOf("KippSlider");
    SAppContext context;
    context.mAppMode = EAPPMODE_RUN;
    QVERIFY(mUi->LeftMouseButtonDown(knob.x(), knob.y(), &context));
    // 43 logical pixels are half of this slider's travel.
    mUi->MouseMove(mEngine.get(), knob.x() + 43, knob.y(), &context);
    draw();
    mUi->MouseMove(mEngine.get(), knob.x() + 43, knob.y(), &context);
    QCOMPARE(mUi->mTiltValue, 0.5f);
    // The tilt does not follow the value in a straight line: the middle gives 40 degrees, the end
    // 75.
    QCOMPARE(mEngine->mTilt, 40.0);
    mUi->LeftMouseButtonUp(0, 0);
    mUi->mTiltValue = 1;
    // Takes the value set directly above over to the engine, without a mouse move.
    mUi->ApplyTilt(mEngine.get());
    QCOMPARE(mEngine->mTilt, 75.0);
    // "ResetAngleBt" puts the tilt back, except in the night view.
    press("ResetAngleBt", EAPPMODE_RUN, true);
    QCOMPARE(mEngine->mTilt, 75.0);
    press("ResetAngleBt");
    QCOMPARE(mEngine->mTilt, 0.0);
}

void TestInterface::turnRing()
{
    draw();
    float quad[4];
    auto *ring
        = static_cast<CG3DResourceImage *>(EG3DcomResourceList()->SearchResource("ZedoreRing"));
    // The corners as last drawn, which is why the test draws first.
    std::copy(ring->mDrawn, ring->mDrawn + 4, quad);
    // The middle of the drawn quad, divided by the ratio to get mouse coordinates.
    const float cx = (quad[0] + quad[2]) / 2 / mRatio, cy = (quad[1] + quad[3]) / 2 / mRatio;
    SAppContext context;
    context.mAppMode = EAPPMODE_RUN;
    // Grab the ring at its right side and pull it to its left side: a half turn.
    QVERIFY(mUi->LeftMouseButtonDown(int(cx) + 40, int(cy), &context));
    // The picture is ZedoreRing, but the element that takes the press is TurnSlider.
    QCOMPARE(QString::fromStdString(gLastButton), QStringLiteral("Slider=TurnSlider"));
    mUi->MouseMove(mEngine.get(), int(cx) - 40, int(cy), &context);
    QVERIFY(std::fabs(mUi->mRingAngle + 180) < 2);
    // The heading runs against the ring's angle: -180 on the ring is +180 for the engine.
    QVERIFY(std::fabs(mEngine->mHeading - 180) < 2);
    // Near the centre the ring keeps its angle.
    mUi->MouseMove(mEngine.get(), int(cx) + 2, int(cy) + 2, &context);
    // Two pixels from the centre a tiny move would be a large angle, so such positions must not
    // change anything.
    QVERIFY(std::fabs(mUi->mRingAngle + 180) < 2);
    mUi->LeftMouseButtonUp(0, 0);
    QVERIFY(ring->mRotation);

    mUi->SetRingAngle(30);
    QCOMPARE(mUi->mRingAngle, 30.0f);
    // The ring's angle is kept in degrees, the picture's rotation in radians.
    QCOMPARE(ring->mRotation[0], float(30 * M_PI / 180));
    press("ResetNorthBt", EAPPMODE_RUN, true); // not in the night view
    QCOMPARE(mUi->mRingAngle, 30.0f);
    press("ResetNorthBt");
    QCOMPARE(mUi->mRingAngle, 0.0f);
    QCOMPARE(mEngine->mHeading, 0.0);
}

void TestInterface::keysGoToTheEditedField()
{
    QVERIFY(!mUi->KeyToChar(Qt::Key_A, false)); // no field is edited
    SG3DcomParams field;
    field.mName = "SucheTextfield";
    // The field keeps its text from one test to the next, so it is emptied first.
    field.mText.clear();
    EG3Dcom(EG3DcomSetNamedTextfield, &field);
    QCOMPARE(EG3Dcom(EG3DcomActivateTextfield, &field), 1);
    QVERIFY(mUi->KeyToChar(Qt::Key_A, false));
    QVERIFY(mUi->KeyToChar(Qt::Key_A, true));
    QVERIFY(mUi->KeyToChar(Qt::Key_1, false));
    // A modifier pressed alone types nothing and is not taken, so it stays free for other uses.
    QVERIFY(!mUi->KeyToChar(Qt::Key_Shift, true));
    QVERIFY(!mUi->KeyToChar(Qt::Key_AltGr, false));
    QVERIFY(mUi->KeyToChar(228, true)); // taken as 132, which the field refuses
    // Function and other special keys stay shortcuts: F1 would otherwise type its low byte "0".
    for (int key : {int(Qt::Key_F1), int(Qt::Key_F10), int(Qt::Key_Escape), int(Qt::Key_Return),
             int(Qt::Key_PageUp)})
        QVERIFY2(!mUi->KeyToChar(key, false), qPrintable(QString::number(key, 16)));
    EG3Dcom(EG3DcomGetNamedTextfield, &field);
    QCOMPARE(QString::fromStdString(field.mText), QStringLiteral("aA1"));
    QVERIFY(mUi->KeyToChar(Qt::Key_Left, false));
    // The cursor moved left from the end stands between "A" and "1", so backspace removes the "A".
    QVERIFY(mUi->KeyToChar(Qt::Key_Backspace, false));
    EG3Dcom(EG3DcomGetNamedTextfield, &field);
    QCOMPARE(QString::fromStdString(field.mText), QStringLiteral("a1"));
    EG3Dcom(EG3DcomDeactivateTextfield, nullptr);
}

void TestInterface::typedCharactersGoToTheEditedField_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("typed"); // the field's text, Windows-1252
    QTest::newRow("o-umlaut") << int(Qt::Key_Odiaeresis) << false << QStringLiteral("\u00f6")
                              << QByteArray("\xf6");
    QTest::newRow("O-umlaut") << int(Qt::Key_Odiaeresis) << true << QStringLiteral("\u00d6")
                              << QByteArray("\xd6");
    // Shift is not held, but the typed text is a capital: the text decides when there is one, and
    // the shift flag only when it is empty.
    QTest::newRow("caps lock") << int(Qt::Key_Adiaeresis) << false << QStringLiteral("\u00c4")
                               << QByteArray("\xc4");
    QTest::newRow("sharp s") << int(Qt::Key_ssharp) << false << QStringLiteral("\u00df")
                             << QByteArray("\xdf");
    QTest::newRow("letter") << int(Qt::Key_K) << true << QStringLiteral("K") << QByteArray("K");
    // Forwarded from a dialog: the key alone; an umlaut key is a letter key like "A".
    QTest::newRow("u-umlaut key") << int(Qt::Key_Udiaeresis) << false << QString()
                                  << QByteArray("\xfc");
    QTest::newRow("U-umlaut key") << int(Qt::Key_Udiaeresis) << true << QString()
                                  << QByteArray("\xdc");
    // Outside the code page: taken, and it types nothing (its key code's low byte is ":").
    QTest::newRow("cyrillic") << 0x43a << false << QStringLiteral("\u043a") << QByteArray();
}

void TestInterface::typedCharactersGoToTheEditedField()
{
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(QString, text);
    QFETCH(QByteArray, typed);
    SG3DcomParams field;
    field.mName = "SucheTextfield";
    field.mText.clear();
    EG3Dcom(EG3DcomSetNamedTextfield, &field);
    // Setting the text is not the same as editing: the key must be refused until the field is
    // activated.
    EG3Dcom(EG3DcomDeactivateTextfield, nullptr);
    QVERIFY(!mUi->KeyToChar(key, shift, text)); // no field is edited
    QCOMPARE(EG3Dcom(EG3DcomActivateTextfield, &field), 1);
    QVERIFY(mUi->KeyToChar(key, shift, text));
    EG3Dcom(EG3DcomGetNamedTextfield, &field);
    // Done before the comparison, which leaves the function on failure and would otherwise leave
    // the field active for the next row.
    EG3Dcom(EG3DcomDeactivateTextfield, nullptr);
    QCOMPARE(QByteArray::fromStdString(field.mText), typed);
}

void TestInterface::desktopButtons()
{
    // Not running yet: the press is taken, nothing is emitted.
    press("MenuButton", EAPPMODE_START);
    QCOMPARE(mReceiver->mCalls, QStringList());
    QCOMPARE(QString::fromStdString(gLastButton), QStringLiteral("-"));
    press("MenuButton");
    press("ToolsButton");
    press("FlypathBt");
    press("AutoRotateBt");
    press("PfeilLinksBt");
    press("PfeilUntenBt");
    press("MaterialButton");
    press("SucheOkButton");
    CG3DResHelper::ShowKnot("EndKnot", true);
    // A knot just shown has no valid places yet, and the press below aims at the centre of its
    // button.
    mUi->Command(EG3DcomAdjust);
    // The buttons of the end dialog are pressed in the end mode, not in the running mode of the
    // others.
    press("JaButton", EAPPMODE_END);
    CG3DResHelper::ShowKnot("EndKnot", false);
    // The whole list is compared, so a button that signals twice would fail here. The extra
    // brackets keep the commas of the list from splitting the macro's arguments.
    QCOMPARE(mReceiver->mCalls,
        (QStringList {"MainMenu", "ToolMenu", "Flypath", "AutoRotate", "Hold 5", "Hold 8",
            "Material", "SucheOk", "JaNein 1"}));
    mReceiver->mCalls.clear();
    press("VerkehrsZeichBt");
    QCOMPARE(mReceiver->mCalls, QStringList {"TrafficSigns"});
    // This button also changes the tool, so the hand is put back for the presses that follow.
    QCOMPARE(mUi->GetToolMode(), int(ETOOL_OBJECTS));
    mUi->SetToolMode(ETOOL_HAND);

    // Pressed twice per press, a plain button ends where it began.
    auto *profile
        = static_cast<CG3DResourceButton *>(EG3DcomResourceList()->SearchResource("ProfileButton"));
    const int before = profile->mState;
    press("ProfileButton");
    QCOMPARE(profile->mState, before == 1 ? 0 : before);

    // A press beside the interface belongs to the globe.
    SAppContext context;
    context.mAppMode = EAPPMODE_RUN;
    // A point that no element covers: the interface reports that it did not take the press, and
    // the same for the move.
    QVERIFY(!mUi->LeftMouseButtonDown(300, 200, &context));
    mUi->LeftMouseButtonUp(300, 200);
    QVERIFY(!mUi->MouseMove(mEngine.get(), 300, 200, &context));
    QVERIFY(!gPointerOverInterface);
    const QPoint menu = centreOf("MenuButton");
    QVERIFY(mUi->MouseMove(mEngine.get(), menu.x(), menu.y(), &context));
    QVERIFY(gPointerOverInterface);
    // The pointer travel of a press adds up the moves.
    mUi->LeftMouseButtonDown(300, 200, &context);
    // 3 to the right and 4 down make a path of 5.
    mUi->MouseMove(mEngine.get(), 303, 204, &context);
    QCOMPARE(mUi->GetTravel(), 5.0f);
    mUi->LeftMouseButtonUp(0, 0);
}

// A panel button's label takes the rollover colour while the pointer is over the button, and
// its own colour again once the pointer has left, also after a click replayed by name (the
// event list's click) while the pointer was over it.
void TestInterface::labelLeavesTheRolloverColourAfterAClick()
{
    mUi->SetSmartMode(false);
    mUi->Command(EG3DcomAdjust);
    CG3DResourceList *list = EG3DcomResourceList();
    auto *label = static_cast<CG3DResourceString *>(list->SearchResource("ToolsButtonLbl"));
    auto *button = static_cast<CG3DResourceButton *>(list->SearchResource("ToolsButton"));
    QVERIFY(label && button && label->mNormalColor);
    QCOMPARE(button->mState, 0);
    // The colours are compared by address further down: the label points either at the window's
    // rollover colour or at its own.
    const float *rollover = InterfaceWindow().mRollover;
    const float *own = label->mNormalColor;
    // The pixel count can tell the two colours apart only by their blue part.
    QVERIFY(own[2] > rollover[2] + 0.5f); // the label's white against the rollover's yellow
    CG3DResChild *entry = list->SearchChild("ToolsButtonLbl");
    QVERIFY(entry);
    // Pixels of the label's place in the label's own white.
    auto whitePixels = [&]() {
        int count = 0;
        const int x0 = int(entry->mPos.x), y0 = int(entry->mPos.y);
        for (int y = y0; y < y0 + int(entry->mHeight); ++y)
            for (int x = x0; x < x0 + int(entry->mWidth); ++x) {
                // Entries count y from the top, pixels are read from the bottom, so the row is
                // mirrored.
                const auto p = mGl.Pixel(x, mHeight - 1 - y);
                // All three parts have to be bright; the yellow fails on blue.
                count += p[0] > 220 && p[1] > 220 && p[2] > 220 ? 1 : 0;
            }
        return count;
    };
    SAppContext context;
    context.mAppMode = EAPPMODE_RUN;
    const QPoint p = centreOf("ToolsButton");
    const QPoint away = centreOf("ZedoreRing");
    // The first round only hovers, the second adds the click by name, and both must end with the
    // label in its own colour.
    for (int click = 0; click < 2; ++click) {
        mUi->MouseMove(mEngine.get(), p.x(), p.y(), &context);
        draw();
        QVERIFY(label->mColor == rollover);
        QCOMPARE(whitePixels(), 0);
        if (click) {
            mUi->ClickNamedButton("ToolsButton");
            // State 2 is the pressed one, so the label has to lose the rollover colour even while
            // the button stays down.
            QCOMPARE(button->mState, 2);
            draw();
        }
        mUi->MouseMove(mEngine.get(), away.x(), away.y(), &context);
        draw();
        QVERIFY2(label->mColor == own, click ? "after a click" : "without a click");
        // Some white must be there, otherwise a label that is not drawn at all would pass the
        // test.
        QVERIFY(whitePixels() > 10);
    }
    // A second click releases the button: the label keeps its own colour.
    mUi->ClickNamedButton("ToolsButton");
    QCOMPARE(button->mState, 0);
    draw();
    QVERIFY(label->mColor == own);
}

void TestInterface::whiteboardButtonsAndFade()
{
    mUi->SetSmartMode(true);
    QVERIFY(mUi->IsWhiteboardLayout());
    // The whiteboard layout has no panel at the bottom edge, so its height is 0.
    QCOMPARE(GlobalPanelHeight(), 0.0f);
    // Gives the newly shown elements their places before they are aimed at.
    mUi->Command(EG3DcomAdjust);
    draw();

    press("SbQuitBt");
    press("SbWeltBt");
    press("SbCRotBt");
    QCOMPARE(mReceiver->mCalls, (QStringList {"Quit", "ZoomInOut 0", "Color 1"}));
    QCOMPARE(mReceiver->mColour[0], 1.0f);
    QCOMPARE(mReceiver->mColour[2], 0.0f);
    press("SbStrich2Bt");
    QCOMPARE(mReceiver->mValue, 2.5f);
    // The highlight of a menu button fades over 30 frames, then the button is released.
    QCOMPARE(mUi->mHighlightCount, 30);
    // Still the first button: the presses after it neither take the highlight over nor start its
    // count again.
    QCOMPARE(QString::fromStdString(mUi->mHighlightButton), QStringLiteral("SbQuitBt"));
    int frames = 0;
    // Each step that returns true is one frame of the fade, and the first false ends it.
    while (mUi->HighlightStep())
        ++frames;
    QCOMPARE(frames, 30);

    // The pen button: from the hand tool to the remembered pen, and back to the hand.
    mReceiver->mCalls.clear();
    press("SbToolLineBt");
    QCOMPARE(mUi->GetToolMode(), int(ETOOL_LINE));
    QCOMPARE(mUi->GetPenMode(), int(EPEN_POLYLINE));
    // Going back to the hand does not forget the line tool, which the pen button is about to bring
    // back.
    mUi->SetToolMode(ETOOL_HAND);
    press("SbStiftBt");
    QCOMPARE(mUi->GetToolMode(), int(ETOOL_LINE));
    QCOMPARE(mReceiver->mCalls, QStringList {"CloseFlug"});
    // The drag mode goes with the tool: choosing a drawing tool makes dragging draw.
    QCOMPARE(mUi->GetDragMode(), int(EDRAG_DRAW));
    press("SbStiftBt");
    QCOMPARE(mUi->GetToolMode(), int(ETOOL_HAND));
    // The text tool draws nothing either: the pen button brings the pen back.
    mUi->SetToolMode(ETOOL_NODRAW);
    press("SbStiftBt");
    QCOMPARE(mUi->GetToolMode(), int(ETOOL_LINE));
    mUi->SetToolMode(ETOOL_HAND);

    // Zoom knot: drag mode 4 while pressed, the saved mode after the release.
    const QPoint zoom = centreOf("SbZoomBt");
    SAppContext context;
    context.mAppMode = EAPPMODE_RUN;
    // Pressed and released separately, because the zoom mode holds only in between and press()
    // would already have ended it.
    mUi->LeftMouseButtonDown(zoom.x(), zoom.y(), &context);
    QCOMPARE(mUi->GetDragMode(), int(EDRAG_ZOOM));
    mUi->LeftMouseButtonUp(0, 0);
    // With the hand tool chosen above, the mode saved before the press is moving.
    QCOMPARE(mUi->GetDragMode(), int(EDRAG_MOVE));

    // Closing the menu fades the move knot out over 15 frames of the timer step.
    press("SmCloseMenuBt");
    int steps = 0;
    while (mUi->TooltipStep())
        ++steps;
    QCOMPARE(steps, 15);
    QCOMPARE(mUi->Whiteboard()->mSmartFadeMode, int(CG3D_Whiteboard::ESMARTFADE_0));
    // With the menu faded out, this box is active and can be used to move the control.
    QVERIFY(EG3DcomResourceList()->SearchChild("SmVerschiebeBox")->mStatus & 0x2u);

    // The hover count behind the tooltips goes on in this layout too.
    const QPoint quit = centreOf("SbQuitBt");
    mUi->MouseMove(mEngine.get(), quit.x(), quit.y(), &context);
    // The first step after the move lets the count start on the new button; from then on each step
    // adds one.
    mUi->TooltipStep();
    const int hovered = EG3DcomResourceList()->HoverSteps();
    mUi->TooltipStep();
    mUi->TooltipStep();
    QCOMPARE(EG3DcomResourceList()->HoverSteps(), hovered + 2);

    mUi->SetSmartMode(false);
    QVERIFY(!mUi->IsWhiteboardLayout());
}

void TestInterface::whiteboardRingTurnsAroundItsKnob()
{
    // A click on the globe brings the ring to the pen; its rotate button then turns the globe by
    // the angle the pen travels around the knob the user sees, at either pixel ratio.
    mUi->SetSmartMode(true);
    mUi->Command(EG3DcomAdjust);
    draw();
    press("SbCloseBt");
    SAppContext context;
    context.mAppMode = EAPPMODE_RUN;
    // Logical pixels, so the same point is used at both ratios.
    const QPoint pen(400, 330);
    mUi->MouseMove(mEngine.get(), pen.x(), pen.y(), &context);
    mUi->ShowWhiteboardControlAtMouse();
    draw();
    const QPoint button = centreOf("SbDreh1Bt");
    mUi->MouseMove(mEngine.get(), button.x(), button.y(), &context);
    mUi->LeftMouseButtonDown(button.x(), button.y(), &context);
    QCOMPARE(mUi->GetDragMode(), int(EDRAG_ROTATE));
    // The press changes what is shown, so the knob's place is read only after another draw.
    draw();
    const QPoint knob = centreOf("SbDrehKnobImg");
    // Places are rounded to whole pixels on the way, so two pixels of difference are allowed.
    QVERIFY2((knob - pen).manhattanLength() <= 2,
        qPrintable(QStringLiteral("%1,%2").arg(knob.x()).arg(knob.y())));
    auto around = [&](double degrees) {
        // Y grows downward here, so 0 degrees is straight below the knob and larger angles go to
        // its right: 20 degrees is 24 to the right and 66 down.
        const double a = (90 - degrees) * M_PI / 180;
        return knob
            + QPoint(int(std::lround(70 * std::cos(a))), int(std::lround(70 * std::sin(a))));
    };
    for (double d : {0.0, 20.0, 40.0, 60.0}) {
        const QPoint p = around(d);
        mUi->MouseMove(mEngine.get(), p.x(), p.y(), &context);
        const float offset = mUi->WhiteboardRotateOffset();
        // The first position only gives the angle to start from. After that the offset is counted
        // from the previous move and not from the press, so it is -20 every time.
        if (d > 0)
            QVERIFY2(std::fabs(offset + 20) < 2, qPrintable(QString::number(offset)));
    }
    mUi->LeftMouseButtonUp(0, 0);
    // After the release the ring's main knot is active again.
    QVERIFY(EG3DcomResourceList()->SearchChild("SbMainKnot")->mStatus & 0x2u);
    mUi->SetSmartMode(false);
}

// A pen press on the ring's move-mode button leaves it pressed, as one click of it does.
void TestInterface::whiteboardPressLatchesAButtonOnce()
{
    mUi->SetSmartMode(true);
    mUi->Command(EG3DcomAdjust);
    draw();
    auto *button
        = static_cast<CG3DResourceButton *>(EG3DcomResourceList()->SearchResource("MoveModusBt"));
    QVERIFY(button);
    QCOMPARE(button->mState, int(CG3DResourceButton::STATE_NORMAL));
    press("MoveModusBt");
    // Unlike the plain desktop buttons, which end a press where they began, this one changes its
    // state once per press: pressed after the first, normal after the second.
    QCOMPARE(button->mState, int(CG3DResourceButton::STATE_PRESSED));
    press("MoveModusBt");
    QCOMPARE(button->mState, int(CG3DResourceButton::STATE_NORMAL));
    mUi->SetSmartMode(false);
}

void TestInterface::layoutsAndLanguages()
{
    CG3DResourceList *list = EG3DcomResourceList();
    // The lookup is not checked for null, so only names proven to exist by addressedNamesExist may
    // be passed.
    auto shown
        = [list](const char *name) { return (list->SearchChild(name)->mStatus & 0x2u) != 0; };
    // The language changes which buttons are active: each of these buttons has a twin for the
    // other language in the same tree.
    mUi->SetLanguage(1);
    QVERIFY(!shown("SbMenuBt"));
    QVERIFY(shown("SbMenuEngBt"));
    QVERIFY(shown("VeltmarImgBtEn"));
    QVERIFY(!shown("VeltmarImgBt"));
    mUi->SetLanguage(0);
    QVERIFY(shown("SbMenuBt"));
    // The helpers report a missing knot or item in a message box, so an empty list means every
    // name was found.
    QCOMPARE(mBoxes, QStringList());

    // True shows the minimal frame in place of the main knot, and false brings the main knot back.
    mUi->ShowMainKnot(true);
    QVERIFY(shown("MinimalFrameKnot"));
    QVERIFY(!shown("MainKnot"));
    // Choosing the desktop layout again must not undo the minimal frame.
    mUi->SetSmartMode(false);
    QVERIFY(shown("MinimalFrameKnot"));
    mUi->ShowMainKnot(false);
    QVERIFY(shown("MainKnot"));
    QVERIFY(!shown("MinimalFrameKnot"));

    // The new-line mark: set at start, taken once.
    CQGL_TPX_Interface fresh(nullptr, nullptr);
    QVERIFY(fresh.TakeNewLineFlag());
    QVERIFY(!fresh.TakeNewLineFlag());
}

void TestInterface::settingsFlags()
{
    CConfig settings;
    settings.SetInt("LegGradnetzBt", 1);
    // Each setting is tied by name to an engine flag: 9 for the first, 17 for this one and 12 for
    // the next.
    settings.SetInt("LegStaatsNaBt", 1);
    settings.SetInt("LegAutobahnBt", 0);
    mUi->SetConfig(&settings);
    QVERIFY(mEngine->GetEngineFlag(9));
    QVERIFY(mEngine->GetEngineFlag(17));
    QVERIFY(!mEngine->GetEngineFlag(12));
    std::vector<int> configured;
    mUi->CollectConfiguredFlags(&settings, configured);
    // A setting of 0 is left out, and 17 comes twice because the list is not freed of repeats;
    // CollectActiveFlags fills a set and gives each number once.
    QCOMPARE(configured, (std::vector<int> {9, 17, 17}));
    CConfig saved;
    mUi->GetConfig(&saved);
    // Starts at a number that is neither on nor off, so a read that fills in nothing is noticed.
    int value = -1;
    QVERIFY(saved.GetInt("LegStaatsNaBt", &value));
    QCOMPARE(value, 1);
    QVERIFY(saved.GetInt("LegAutobahnBt", &value));
    QCOMPARE(value, 0);
    std::set<int> active;
    mUi->CollectActiveFlags(active);
    QVERIFY(active.count(9) && active.count(17));
    mUi->SetInitConfig();
    QVERIFY(mEngine->GetEngineFlag(24) && mEngine->GetEngineFlag(40));
}

void TestInterface::screenshotOfTheDesktop()
{
    mUi->SetSmartMode(false);
    mUi->ShowMainKnot(false);
    CG3DResHelper::ShowKnot("SmartQuitKnot", false); // shown by the whiteboard test above
    // The same signs as in positionReadouts: 13.4 east and 52.5 north.
    mEngine->mLonAngle = -13.4 - 90;
    mEngine->mLatAngle = -52.5;
    mEngine->mHeightKm = 850;
    mUi->ShowPosition(mEngine.get());
    mUi->UpdateZoomSlider();
    draw();
    QImage shot(mWidth, mHeight, QImage::Format_RGBA8888);
    // Rows are written without padding, as the image stores them.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, mWidth, mHeight, GL_RGBA, GL_UNSIGNED_BYTE, shot.bits());
    // GL delivers the lowest row first; the colour checks below count from the top.
    shot = shot.mirrored();
    const QString path
        = testtools::buildPath(QStringLiteral("tests/interface-desktop-%1x.png").arg(int(mRatio)));
    QVERIFY(shot.save(path));
    const testtools::SToolResult check = testtools::runTool("pngcheck", {path});
    // The tool could not be run. The picture is already saved by then, but the colour checks below
    // are skipped as well.
    if (check.exitCode == -1)
        QSKIP("pngcheck is not installed");
    QVERIFY2(check.exitCode == 0, check.out.constData());

    // The panel spans the bottom edge; its read-outs show light text on it.
    const QColor panel = shot.pixelColor(mWidth / 2, mHeight - int(3 * mRatio));
    QVERIFY(panel.blue() > panel.red());
    const QPoint text = centreOf("LongStr");
    int light = 0;
    // Looks along 41 points through the centre of the read-out, since a single point could fall
    // between two strokes; one light pixel is enough.
    for (int dx = -20; dx <= 20; ++dx)
        light += shot.pixelColor(int((text.x() + dx) * mRatio), int(text.y() * mRatio)).lightness()
            > 180;
    QVERIFY(light > 0);
}

QTEST_MAIN(TestInterface)
#include "tst_interface.moc"
