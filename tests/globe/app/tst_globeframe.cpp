// The main widget's frame, built in this process and started from the program's folder against
// our stand-in server: the distance box of two measuring clicks, the pen cursor of the drawing
// tools, the tool mode reaching the drawing tool, the eraser key, quad-buffer stereo on a
// context without stereo buffers, the pick of the street-map position and its calibration
// picture.
#include <GL/glew.h>

#include "../server/GlobeServerProcess.h"
#include "GlobeRunTools.h"
#include "InProcessGlobe.h"

#include "app/CQGL_VeltmarZedore.h"
#include "engine/CG3D_Engine.h"
#include "engine/COsmApi.h"
#include "glui/CQGL_TPX_Interface.h"
#include "scenes/CGL_ToolDraw.h"
#include "scenes/CMessKreisList.h"
#include "server/CHttpRequester.h"
#include "server/CQGL_TPX_MapsXml.h"
#include "server/OsmTiles.h"
#include "util/CDataRect.h"
#include "util/GlobalValues.h"
#include "util/GreatCircle.h"
#include "util/MessageBoxes.h"
#include "util/TextTable.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

const QString kProgramDir = QStringLiteral(BUILD_DIR "/Sphaerix");

} // namespace

class TestGlobeFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void measuringClicksShowTheDistanceBox_data();
    void measuringClicksShowTheDistanceBox();
    void penCursorOfTheDrawingTools_data();
    void penCursorOfTheDrawingTools();
    void penCursorOverThePanel();
    void toolModeReachesTheDrawingToolAtOnce_data();
    void toolModeReachesTheDrawingToolAtOnce();
    void eraserKeyDropsTheSelectedLine();
    void stereoWithoutStereoBuffersShowsTheClearedBuffer();
    void pickOfTheTileCentreAndOfTheSky();
    void calibrationPictureOnF10();
    void overlayDownloadHoldsTheOverlayLayers_data();
    void overlayDownloadHoldsTheOverlayLayers();

private:
    // A mouse move straight to the widget (the pointer of Xvfb without a window manager does
    // not always report one).
    void moveTo(const QPoint &p);
    QRgb centrePixel();

    QTemporaryDir mHome;
    GlobeServerProcess mServer;
    CQGL_VeltmarZedore *mZedore = nullptr;
};

void TestGlobeFrame::initTestCase()
{
    const QString error = globerun::startInProcess(mServer, mHome.path(), kProgramDir, &mZedore);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(mZedore->Interface() && mZedore->Engine(), 10000);
    // The login dialog of the start is not part of these frames.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != mZedore)
            w->hide();
}

void TestGlobeFrame::init()
{
    mZedore->mWhiteboardMode = 0;
    mZedore->Interface()->SetToolMode(ETOOL_HAND);
    mZedore->Engine()->ToolDelete(ETOOLDELETE_MEASURE, 0);
    if (mZedore->mStereoMode == 6)
        mZedore->SwitchQuadBufferStereo();
}

void TestGlobeFrame::cleanupTestCase()
{
    if (mZedore)
        mZedore->hide();
    delete mZedore;
    mZedore = nullptr;
}

void TestGlobeFrame::moveTo(const QPoint &p)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(mZedore->mapToGlobal(p)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(mZedore, &move);
}

QRgb TestGlobeFrame::centrePixel()
{
    CDataRect picture;
    if (!mZedore->GrabGlobePicture(&picture))
        return qRgb(255, 0, 255);
    // Rows top first, blue, green, red.
    const int x = picture.mWidth / 2, y = picture.mHeight / 2;
    const unsigned char *px = picture.mData + (size_t(y) * picture.mWidth + x) * 3;
    const QRgb rgb = qRgb(px[2], px[1], px[0]);
    picture.FreePixels();
    return rgb;
}

// Two measuring clicks: the engine sums the arc between the picked points and every frame
// shows it in the box beside the last click, in kilometres or, with the unit switched, miles.
void TestGlobeFrame::measuringClicksShowTheDistanceBox_data()
{
    QTest::addColumn<int>("unitButton");
    QTest::addColumn<double>("factor");
    QTest::newRow("kilometres") << 74 << 1.0;
    QTest::newRow("miles") << 75 << 1 / 1.609344;
}

void TestGlobeFrame::measuringClicksShowTheDistanceBox()
{
    QFETCH(int, unitButton);
    QFETCH(double, factor);
    CG3D_Engine *engine = mZedore->Engine();
    mZedore->SlotMeasureUnit(unitButton);
    mZedore->SlotSetToolMode(EToolMode(ETOOL_MEASURE));
    QCOMPARE(mZedore->Interface()->GetPenMode(), int(EPEN_MEASURE));
    // Two measuring points as the release of two clicks adds them.
    const double lon[2] = {12, 30}, lat[2] = {48, 44};
    for (int i = 0; i < 2; ++i)
        engine->AddMeasurePoint(lon[i], lat[i], 0);
    mZedore->Interface()->mMeasureX = mZedore->width() / 2;
    mZedore->Interface()->mMeasureY = mZedore->height() / 2;
    QCOMPARE(engine->GetMeasureCircleCount(), 2);
    double total = 0, loxodrome = 0, last = 0;
    const int boxes = mZedore->mFrameTrace.mMeasureBoxes;
    QTRY_VERIFY_WITH_TIMEOUT(mZedore->mFrameTrace.mMeasureBoxes > boxes + 1, 10000);
    engine->GetMeasureTotals(&total, &loxodrome, &last);
    const double expected = GreatCircleDistanceKm(lon[0], lat[0], lon[1], lat[1]);
    QVERIFY2(expected > 100, qPrintable(QString::number(expected)));
    QVERIFY2(std::abs(total - expected) < expected * 0.01,
        qPrintable(QString("%1 km summed, %2 km between the picks").arg(total).arg(expected)));
    // "<caption> <distance> <unit>" with two decimals from 10 on.
    const QString line = QString::fromLatin1(mZedore->mFrameTrace.mMeasureLine.c_str());
    const QString unit = factor == 1.0 ? QStringLiteral("km") : QString::fromLatin1(GetText(0));
    const QRegularExpression form("^" + QRegularExpression::escape(QString::fromLatin1(GetText(1)))
        + " (\\d+\\.\\d\\d) " + QRegularExpression::escape(unit) + "$");
    const QRegularExpressionMatch m = form.match(line);
    QVERIFY2(m.hasMatch(), qPrintable(line));
    QCOMPARE(m.captured(1), QString::number(total * factor, 'f', 2));
    mZedore->SlotMeasureUnit(74);
}

// The drawing tools draw their pen image at the mouse in place of the cursor; the hand keeps
// the arrow.
void TestGlobeFrame::penCursorOfTheDrawingTools_data()
{
    QTest::addColumn<int>("toolMode");
    QTest::addColumn<bool>("penImage");
    QTest::newRow("free hand") << int(ETOOL_PEN) << true;
    QTest::newRow("polyline") << int(ETOOL_POLYLINE) << true;
    QTest::newRow("measuring") << int(ETOOL_MEASURE) << true;
    QTest::newRow("hand") << int(ETOOL_HAND) << false;
}

void TestGlobeFrame::penCursorOfTheDrawingTools()
{
    QFETCH(int, toolMode);
    QFETCH(bool, penImage);
    mZedore->Interface()->SetToolMode(toolMode);
    moveTo(QPoint(mZedore->width() / 2 + 30, mZedore->height() / 2));
    const int before = mZedore->mFrameTrace.mPenCursors;
    mZedore->Engine()->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    if (penImage) {
        QTRY_VERIFY_WITH_TIMEOUT(mZedore->mFrameTrace.mPenCursors > before, 10000);
        QCOMPARE(mZedore->cursor().shape(), Qt::BlankCursor);
    } else {
        CDataRect picture;
        QVERIFY(mZedore->GrabGlobePicture(&picture));
        picture.FreePixels();
        QCOMPARE(mZedore->mFrameTrace.mPenCursors, before);
        QCOMPARE(mZedore->cursor().shape(), Qt::ArrowCursor);
    }
}

void TestGlobeFrame::penCursorOverThePanel()
{
    mZedore->Interface()->SetToolMode(ETOOL_PEN);
    GlobalSetPanelHeight(55);
    moveTo(QPoint(300, 20));
    const int before = mZedore->mFrameTrace.mPenCursors;
    mZedore->makeCurrent();
    QVERIFY(!mZedore->PenCursor(1));
    QCOMPARE(mZedore->mFrameTrace.mPenCursors, before);
    QCOMPARE(mZedore->cursor().shape(), Qt::ArrowCursor);
    moveTo(QPoint(300, 300));
    QVERIFY(mZedore->PenCursor(1));
    QCOMPARE(mZedore->cursor().shape(), Qt::BlankCursor);
}

// A drawing tool chosen on the interface is the drawing tool's mode before any press; the hand,
// the objects and the flight path (with an editor of its own) leave it at its last drawing
// mode.
void TestGlobeFrame::toolModeReachesTheDrawingToolAtOnce_data()
{
    QTest::addColumn<int>("toolMode");
    QTest::addColumn<int>("drawMode");
    QTest::newRow("line") << int(ETOOL_LINE) << int(ETOOL_LINE);
    QTest::newRow("filled free hand") << int(ETOOL_PEN_FILLED) << int(ETOOL_PEN_FILLED);
    QTest::newRow("eraser") << int(ETOOLMODE_ERASER) << int(ETOOLMODE_ERASER);
    QTest::newRow("hand") << int(ETOOL_HAND) << int(ETOOL_POLYLINE);
    QTest::newRow("objects") << int(ETOOL_OBJECTS) << int(ETOOL_POLYLINE);
    QTest::newRow("flight path") << int(ETOOL_FLIGHT) << int(ETOOL_POLYLINE);
}

void TestGlobeFrame::toolModeReachesTheDrawingToolAtOnce()
{
    QFETCH(int, toolMode);
    QFETCH(int, drawMode);
    CGL_ToolDraw *tool = mZedore->Engine()->GetToolDraw();
    QVERIFY(tool);
    mZedore->Interface()->SetToolMode(ETOOL_POLYLINE);
    QCOMPARE(tool->mMode, int(ETOOL_POLYLINE));
    mZedore->Interface()->SetToolMode(toolMode);
    QCOMPARE(tool->mMode, drawMode);
}

// E starts the eraser with no line selected and ends it again.
void TestGlobeFrame::eraserKeyDropsTheSelectedLine()
{
    CG3D_Engine *engine = mZedore->Engine();
    CGL_ToolDraw *tool = engine->GetToolDraw();
    engine->SelectToolDraw(0);
    mZedore->Interface()->SetToolMode(ETOOL_PEN);
    const float red[4] = {1, 0, 0, 1};
    SPoly *line = engine->NewToolLine(red, 2, 0, true);
    QVERIFY(line);
    engine->AddToolPoint(10, 50, 0);
    engine->AddToolPoint(11, 51, 0);
    line->mFlags |= EPOLY_FLAG_SELECTED;
    tool->mSelectedPoly = line;
    QTest::keyClick(mZedore, Qt::Key_E);
    QCOMPARE(mZedore->Interface()->GetToolMode(), int(ETOOLMODE_ERASER));
    QCOMPARE(tool->mMode, int(ETOOLMODE_ERASER));
    QVERIFY(!tool->mSelectedPoly);
    QVERIFY(!(line->mFlags & EPOLY_FLAG_SELECTED));
    QTest::keyClick(mZedore, Qt::Key_E);
    QCOMPARE(mZedore->Interface()->GetToolMode(), int(ETOOL_HAND));
    engine->ToolDelete(ETOOLDELETE_LINES, 0);
}

// Xvfb gives no stereo buffers: both passes run, the window shows the cleared buffer with the
// eye-distance bar while the message lasts, and the normal globe comes back afterwards.
void TestGlobeFrame::stereoWithoutStereoBuffersShowsTheClearedBuffer()
{
    QVERIFY(!mZedore->format().stereo());
    const QRgb globe = centrePixel();
    QVERIFY2(qRed(globe) + qGreen(globe) + qBlue(globe) > 0, "no globe in the normal frame");
    const int passes = mZedore->mFrameTrace.mStereoPasses;
    const int bars = mZedore->mFrameTrace.mEyeBars;
    mZedore->SwitchQuadBufferStereo();
    QCOMPARE(mZedore->mStereoMode, 6);
    QVERIFY(!mZedore->mInterfaceVisible);
    QCOMPARE(GlobalPanelHeight(), 0.0f);
    QCOMPARE(mZedore->MessageText(), std::string("Stereo Mode"));
    QCOMPARE(mZedore->mMessageCount, 200);
    QCOMPARE(centrePixel(), qRgb(0, 0, 0));
    QVERIFY(mZedore->mFrameTrace.mStereoPasses >= passes + 2);
    QVERIFY(mZedore->mFrameTrace.mEyeBars > bars);
    mZedore->makeCurrent();
    QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));
    mZedore->SwitchQuadBufferStereo();
    QCOMPARE(mZedore->mStereoMode, 0);
    QVERIFY(mZedore->mInterfaceVisible);
    QCOMPARE(GlobalPanelHeight(), 55.0f);
    const QRgb back = centrePixel();
    QVERIFY2(qRed(back) + qGreen(back) + qBlue(back) > 0, "no globe after stereo");
    mZedore->mTownsShown = true;
}

// The base patch under the centre of its tile reports fractions near one half; a pixel of the
// sky reports no tile.
void TestGlobeFrame::pickOfTheTileCentreAndOfTheSky()
{
    CG3D_Engine *engine = mZedore->Engine();
    QCOMPARE(OsmCurrentLevel(), 3);
    mZedore->makeCurrent();
    mZedore->RefreshViewMatrices();
    int column = 0, row = 0;
    LonLatToTile(engine->mFrontLong, engine->mFrontLati, 3, &column, &row);
    double lon = 0, lat = 0;
    TileToLonLat(3, column + 0.5, row + 0.5, &lon, &lat);
    SMeasureMarker centre;
    centre.mLon = lon * 180 / M_PI;
    centre.mLat = lat * 180 / M_PI;
    QVERIFY(engine->ProjectMeasurePoint(centre));
    SOsmTile tile;
    double pickLon = 0, pickLat = 0;
    short height = 0;
    QVERIFY(engine->PickOsmPosition(
        int(centre.mWindowX), int(centre.mWindowY), &tile, &pickLon, &pickLat, &height));
    QCOMPARE(tile.mZoom, 3);
    QCOMPARE(tile.mX, column);
    QCOMPARE(tile.mY, row);
    // Fractions of the tile from the picked position.
    const double fx = (pickLon + 180) / 360 * 8 - column;
    const double latRad = pickLat * M_PI / 180;
    const double fy
        = 8 * (1 - std::log(std::tan(latRad) + 1 / std::cos(latRad)) / M_PI) * 0.5 - row;
    QVERIFY2(std::abs(fx - 0.5) < 0.05 && std::abs(fy - 0.5) < 0.05,
        qPrintable(QString("fractions %1 %2").arg(fx).arg(fy)));
    QVERIFY(!engine->PickOsmPosition(
        1, int(GlobalWindowHeight()) - 2, &tile, &pickLon, &pickLat, &height));
    QCOMPARE(tile.mX, -1);
    QCOMPARE(tile.mY, -1);
    QCOMPARE(pickLon, -1.0);
    QCOMPARE(pickLat, -1.0);
}

// F10: the next pick pass leaves its colour-coded picture in the user's temp folder.
void TestGlobeFrame::calibrationPictureOnF10()
{
    const QString path
        = QString::fromStdString(mZedore->Engine()->mPaths.mTemp) + "/tpx_savescreen_kalib.png";
    QFile::remove(path);
    QTest::keyClick(mZedore, Qt::Key_F10);
    // Nothing is picked with the hand tool.
    QVERIFY(!QFile::exists(path));
    // The next pick pass, as the normal globe pass runs it, writes the picture.
    mZedore->makeCurrent();
    mZedore->RefreshViewMatrices();
    SMeasureMarker centre;
    centre.mLon = mZedore->Engine()->mFrontLong;
    centre.mLat = mZedore->Engine()->mFrontLati;
    QVERIFY(mZedore->Engine()->ProjectMeasurePoint(centre));
    SOsmTile tile;
    double lon = 0, lat = 0;
    short height = 0;
    QVERIFY(mZedore->Engine()->PickOsmPosition(
        int(centre.mWindowX), int(centre.mWindowY), &tile, &lon, &lat, &height));
    QVERIFY(QFile::exists(path));
    QImage picture(path);
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), QSize(int(GlobalWindowWidth()), int(GlobalWindowHeight())));
    // The picked point shows a base patch: its number plus 16 in blue (rows top first).
    const QRgb c = picture.pixel(int(centre.mWindowX), picture.height() - 1 - int(centre.mWindowY));
    QVERIFY2(qBlue(c) >= 16, qPrintable(QString::number(qBlue(c))));
    // Only once.
    QFile::remove(path);
    QVERIFY(mZedore->Engine()->PickOsmPosition(
        int(centre.mWindowX), int(centre.mWindowY), &tile, &lon, &lat, &height));
    QVERIFY(!QFile::exists(path));
}

// While a map overlay segment is downloading, the tile pass asks for the base imagery of the
// finest level only; the road layer waits.
void TestGlobeFrame::overlayDownloadHoldsTheOverlayLayers_data()
{
    QTest::addColumn<bool>("downloading");
    QTest::addColumn<bool>("roads");
    QTest::newRow("no download") << false << true;
    QTest::newRow("segment downloading") << true << false;
}

void TestGlobeFrame::overlayDownloadHoldsTheOverlayLayers()
{
    QFETCH(bool, downloading);
    QFETCH(bool, roads);
    CG3D_Engine *engine = mZedore->Engine();
    CQGL_TPX_MapsXml *maps = mZedore->MapsXml();
    QVERIFY(maps && engine->GetOsmApi());
    const double height = engine->mHeightKm;
    const int layers = engine->GetOsmApi()->mOverlayLayers;
    engine->SetHeightKm(100);
    engine->GetOsmApi()->mOverlayLayers = EOSMLAYER_STREETS;
    if (downloading) {
        maps->mOverlayRequester->mHost = mServer.Host();
        maps->GetSegment("seg_0_0");
        QVERIFY(maps->IsSegmentLoading());
    }
    mZedore->makeCurrent();
    mZedore->GetOsmSegment();
    const int z = mZedore->GetOsmLevel();
    QVERIFY(z > 9);
    bool base = false, road = false;
    for (const SOsmTile &t : mZedore->OsmQueue().Requests()) {
        if (t.mZoom != z)
            continue;
        base = base || t.mKind == engine->GetOsmMode();
        road = road || t.mKind == 3;
    }
    if (downloading) {
        maps->ForgetSegmentReplies();
        maps->AbortSegment();
    }
    engine->GetOsmApi()->mOverlayLayers = layers;
    engine->SetHeightKm(height);
    mZedore->GetOsmSegment();
    QVERIFY(base);
    QCOMPARE(road, roads);
}

QTEST_MAIN(TestGlobeFrame)
#include "tst_globeframe.moc"
