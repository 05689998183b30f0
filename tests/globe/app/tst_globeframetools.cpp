// The main widget's input, built in this process and started from the program's folder against
// our stand-in server: the distance box of two measuring clicks, drags beside a window and over
// the pole, the pen cursor of the drawing tools, the tool mode reaching the drawing tool, the
// eraser and delete keys, polylines, placed texts and their Windows-1252 letters, the suffix of
// a saved picture, quad-buffer stereo on a context without stereo buffers, the pick of the
// street-map position and its calibration picture, overlay downloads and material links.
#include <GL/glew.h>

#include "../../ScreenTools.h"
#include "GlobeFrameFixture.h"
#include "GlobeRunTools.h"
#include "InProcessGlobe.h"

#include "../../TestFolders.h"
#include "app/CQGL_VeltmarZedore.h"
#include "dialogs/base/CQtLegendeDialog.h"
#include "dialogs/mainmenu/CQtMaterialDialog.h"
#include "dialogs/mainmenu/CQtWerkzeugeDialog.h"
#include "engine/CG3D_Engine.h"
#include "engine/CG3D_SymbolTable.h"
#include "engine/COsmApi.h"
#include "gl/CGL_StringList.h"
#include "glui/CG3DResourceList.h"
#include "glui/CG3DResourceString.h"
#include "glui/CQGL_TPX_Interface.h"
#include "glui/EG3Dcom.h"
#include "scenes/CGL_ToolDraw.h"
#include "server/CHttpRequester.h"
#include "server/CQGL_TPX_MapsXml.h"
#include "server/OsmTiles.h"
#include "util/GlobalValues.h"
#include "util/GreatCircle.h"
#include "util/MessageBoxes.h"
#include "util/TextTable.h"

#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <map>
#include <set>

class TestGlobeFrameTools : public GlobeFrameFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void startStandsAtTheDistanceOfTheFirstMove();
    void measuringClicksShowTheDistanceBox_data();
    void measuringClicksShowTheDistanceBox();
    void dragBesideALegendWindowTurnsTheGlobe_data();
    void dragBesideALegendWindowTurnsTheGlobe();
    void quickDragOverThePoleStopsAtIt();
    void penCursorOfTheDrawingTools_data();
    void penCursorOfTheDrawingTools();
    void penCursorOverThePanel_data();
    void penCursorOverThePanel();
    void toolModeReachesTheDrawingToolAtOnce_data();
    void toolModeReachesTheDrawingToolAtOnce();
    void eraserKeyDropsTheSelectedLine();
    void polylineGoesOnAfterASceneWithDrawings();
    void deleteKeysTakeOneTextOrTheSelectedLine();
    void placedTextKeepsItsWindows1252Letters();
    void savedScreenGetsThePngSuffix();
    void reliefKeysReachTheTiles();
    void cornerShowsTheProgramVersion();
    void stereoWithoutStereoBuffersShowsTheClearedBuffer();
    void pickOfTheTileCentreAndOfTheSky();
    void calibrationPictureOnF10();
    void overlayDownloadHoldsTheOverlayLayers_data();
    void overlayDownloadHoldsTheOverlayLayers();
    void placedTextAndMaterialLinkShow_data();
    void placedTextAndMaterialLinkShow();
    void clickOnAMaterialLinkOpensTheFile();
};

void TestGlobeFrameTools::initTestCase()
{
    startGlobe();
}

void TestGlobeFrameTools::init()
{
    resetGlobe();
}

void TestGlobeFrameTools::cleanupTestCase()
{
    stopGlobe();
}

// The start shows the globe from the distance that the first move keeps: no jump.
void TestGlobeFrameTools::startStandsAtTheDistanceOfTheFirstMove()
{
    CG3D_Engine *engine = mZedore->Engine();
    const double start = engine->mViewOffset[2];
    // Without a saved zoom the start is at the top height; its globe lies 50 units away.
    QCOMPARE(engine->mHeightKm, 12800.0);
    QVERIFY2(std::abs(start - (12800 / 255.12 - 35)) < 1e-6, qPrintable(QString::number(start)));
    // A slider move of the interface, then a zoom to the same height.
    engine->SetEngineFlag(EG3D_FLAG_VIEWMOVED, true);
    engine->ApplyPendingViewOffset();
    QVERIFY2(std::abs(engine->mViewOffset[2] - start) < 1e-9,
        qPrintable(
            QString("%1 after the move, %2 at the start").arg(engine->mViewOffset[2]).arg(start)));
    engine->SetHeightKm(engine->mHeightKm);
    QVERIFY(std::abs(engine->mViewOffset[2] - start) < 1e-9);
}

// Two measuring clicks: the engine sums the arc between the picked points and every frame
// shows it in the box beside the last click, in kilometres or, with the unit switched, miles.
// The clicks are real mouse clicks at the widget pixels of two places, one right after the
// other with no frame between them.
void TestGlobeFrameTools::measuringClicksShowTheDistanceBox_data()
{
    QTest::addColumn<int>("unitButton");
    QTest::addColumn<double>("factor");
    QTest::newRow("kilometres") << 74 << 1.0;
    QTest::newRow("miles") << 75 << 1 / 1.609344;
}

void TestGlobeFrameTools::measuringClicksShowTheDistanceBox()
{
    QFETCH(int, unitButton);
    QFETCH(double, factor);
    CG3D_Engine *engine = mZedore->Engine();
    mZedore->SlotMeasureUnit(unitButton);
    mZedore->SlotSetToolMode(EToolMode(ETOOL_MEASURE));
    QCOMPARE(mZedore->Interface()->GetPenMode(), int(EPEN_MEASURE));
    // Two places on either side of the view centre, at the widget pixels where they are drawn.
    mZedore->makeCurrent();
    mZedore->RefreshViewMatrices();
    const double lon[2] = {engine->mFrontLong - 6, engine->mFrontLong + 5};
    const double lat[2] = {engine->mFrontLati + 3, engine->mFrontLati - 4};
    const double ratio = GlobalDevicePixelRatio();
    QPoint at[2];
    for (int i = 0; i < 2; ++i) {
        SMeasureMarker place;
        place.mLon = lon[i];
        place.mLat = lat[i];
        QVERIFY(engine->ProjectMeasurePoint(place));
        at[i] = QPoint(int(std::lround(place.mWindowX / ratio)),
            int(std::lround((GlobalWindowHeight() - place.mWindowY) / ratio)));
        QVERIFY2(mZedore->rect().contains(at[i]),
            qPrintable(QString("%1 %2").arg(at[i].x()).arg(at[i].y())));
    }
    // Where the box will stand beside the last click, in widget pixels: before the clicks,
    // and later with the box, the white pixels there (the box darkens what lies below it, so
    // its white pixels are its text).
    const QRect box(at[1].x() - 155, at[1].y() - 18, 275, 48);
    auto whiteIn = [&box](const QImage &image) {
        int n = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                n += image.rect().contains(x, y) && qRed(image.pixel(x, y)) > 230
                        && qGreen(image.pixel(x, y)) > 230 && qBlue(image.pixel(x, y)) > 230
                    ? 1
                    : 0;
        return n;
    };
    const int whiteBefore = whiteIn(shot());
    const int frames = mZedore->mFrameTrace.mMeasureBoxes;
    for (const QPoint &p : at)
        QTest::mouseClick(mZedore, Qt::LeftButton, Qt::NoModifier, p);
    QCOMPARE(engine->GetMeasureCircleCount(), 2);
    QCOMPARE(mZedore->Interface()->mMeasureX, at[1].x());
    QCOMPARE(mZedore->Interface()->mMeasureY, at[1].y());
    double total = 0, loxodrome = 0, last = 0;
    // Two frames with the box, each asked for: an idle globe draws no second one of its own.
    QVERIFY(QTest::qWaitFor(
        [&] {
            engine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
            return mZedore->mFrameTrace.mMeasureBoxes > frames + 1;
        },
        10000));
    engine->GetMeasureTotals(&total, &loxodrome, &last);
    // The pick of a base tile is exact to a 256th of the tile (about 20 km here).
    const double expected = GreatCircleDistanceKm(lon[0], lat[0], lon[1], lat[1]);
    QVERIFY2(expected > 500, qPrintable(QString::number(expected)));
    QVERIFY2(std::abs(total - expected) < 40,
        qPrintable(QString("%1 km summed, %2 km between the places").arg(total).arg(expected)));
    // "<caption> <distance> <unit>" with two decimals from 10 on.
    const QString line = QString::fromLatin1(mZedore->mFrameTrace.mMeasureLine.c_str());
    const QString unit = factor == 1.0 ? QStringLiteral("km") : QString::fromLatin1(GetText(0));
    const QRegularExpression form("^" + QRegularExpression::escape(QString::fromLatin1(GetText(1)))
        + " (\\d+\\.\\d\\d) " + QRegularExpression::escape(unit) + "$");
    const QRegularExpressionMatch m = form.match(line);
    QVERIFY2(m.hasMatch(), qPrintable(line));
    QCOMPARE(m.captured(1), QString::number(total * factor, 'f', 2));
    // On the screen: the box's text beside the last click.
    QImage screen;
    QTRY_VERIFY_WITH_TIMEOUT(whiteIn(screen = shot()) > whiteBefore + 20, 10000);
    QDir().mkpath(testtools::buildPath("tests"));
    screen.save(testtools::buildPath(
        QStringLiteral("tests/globe-measure-%1.png").arg(QTest::currentDataTag())));
    // A click on the sky beside the globe adds no point.
    QTest::mouseClick(mZedore, Qt::LeftButton, Qt::NoModifier, QPoint(4, mZedore->height() / 2));
    QCOMPARE(engine->GetMeasureCircleCount(), 2);
    mZedore->SlotMeasureUnit(74);
}

void TestGlobeFrameTools::dragBesideALegendWindowTurnsTheGlobe_data()
{
    QTest::addColumn<int>("toolMode");
    QTest::newRow("hand") << int(ETOOL_HAND);
    QTest::newRow("measuring: a drag is no click") << int(ETOOL_MEASURE);
}

// With the globe window away from the screen's corner, a drag on the globe beside the legend
// window turns the globe, also where the legend's screen place matches the drag's widget pixels.
void TestGlobeFrameTools::dragBesideALegendWindowTurnsTheGlobe()
{
    QFETCH(int, toolMode);
    CG3D_Engine *engine = mZedore->Engine();
    mZedore->SlotSetToolMode(EToolMode(toolMode));
    CQtLegendeDialog *legend = mZedore->LegendeDialog();
    QVERIFY(legend);
    const QPoint home = mZedore->pos();
    const auto back = qScopeGuard([&] {
        legend->hide();
        mZedore->move(home);
    });
    mZedore->move(home + QPoint(600, 250));
    QTRY_COMPARE(mZedore->pos(), home + QPoint(600, 250));
    const QPoint at = mZedore->rect().center();
    // The legend stands on the screen where the drag lies in the widget, far from the drag.
    legend->ShowAt(QPoint(0, 0));
    legend->setGeometry(QRect(at - QPoint(20, 20), QSize(200, 150)));
    QTRY_VERIFY(legend->isVisible() && legend->frameGeometry().contains(at + QPoint(60, 0)));
    QVERIFY(!legend->frameGeometry().intersects(
        QRect(mZedore->mapToGlobal(at), QSize(61, 1)).adjusted(-1, -21, 1, 21)));
    const double lonAngle = engine->mLonAngle;
    moveTo(at);
    QTest::mousePress(mZedore, Qt::LeftButton, Qt::NoModifier, at);
    for (int dx = 10; dx <= 60; dx += 10)
        moveTo(at + QPoint(dx, 0));
    QTest::mouseRelease(mZedore, Qt::LeftButton, Qt::NoModifier, at + QPoint(60, 0));
    QVERIFY2(std::abs(engine->mLonAngle - lonAngle) > 1,
        qPrintable(QString("%1 -> %2").arg(lonAngle).arg(engine->mLonAngle)));
    QCOMPARE(engine->GetMeasureCircleCount(), 0);
}

// A quick drag towards a pole at the full height (8 degrees a move) stops the view at the pole
// it went for, instead of turning it over to the other one.
void TestGlobeFrameTools::quickDragOverThePoleStopsAtIt()
{
    CG3D_Engine *engine = mZedore->Engine();
    const double lat = engine->mLatAngle, lon = engine->mLonAngle, heading = engine->mHeading;
    const double height = engine->mHeightKm;
    const auto back = qScopeGuard([&] {
        engine->mLatAngle = lat;
        engine->mLonAngle = lon;
        engine->mHeading = heading;
        engine->SetHeightKm(height);
        engine->CalcCenterPosition(nullptr);
    });
    engine->SetHeightKm(12800);
    engine->mHeading = 0;
    engine->mLatAngle = 70;
    const QPoint at = mZedore->rect().center() + QPoint(0, 100);
    moveTo(at);
    QTest::mousePress(mZedore, Qt::LeftButton, Qt::NoModifier, at);
    QList<double> seen;
    for (int dy = 40; dy <= 240; dy += 40) {
        moveTo(at - QPoint(0, dy));
        seen << engine->mLatAngle;
    }
    QTest::mouseRelease(mZedore, Qt::LeftButton, Qt::NoModifier, at - QPoint(0, 240));
    QString trace;
    for (double a : seen)
        trace += QString::number(a) + " ";
    QVERIFY2(engine->mLatAngle == 85 && engine->mFrontLati == -85, qPrintable(trace));
}

// The drawing tools draw their pen image at the mouse in place of the cursor; the hand keeps
// the arrow.
void TestGlobeFrameTools::penCursorOfTheDrawingTools_data()
{
    QTest::addColumn<int>("toolMode");
    QTest::addColumn<bool>("penImage");
    QTest::newRow("free hand") << int(ETOOL_PEN) << true;
    QTest::newRow("polyline") << int(ETOOL_POLYLINE) << true;
    QTest::newRow("measuring") << int(ETOOL_MEASURE) << true;
    QTest::newRow("hand") << int(ETOOL_HAND) << false;
}

void TestGlobeFrameTools::penCursorOfTheDrawingTools()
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
        QVERIFY(!globerun::globeImage(mZedore).isNull());
        QCOMPARE(mZedore->mFrameTrace.mPenCursors, before);
        QCOMPARE(mZedore->cursor().shape(), Qt::ArrowCursor);
    }
}

void TestGlobeFrameTools::penCursorOverThePanel_data()
{
    QTest::addColumn<float>("ratio");
    QTest::addColumn<float>("panel"); // in device pixels, as the interface sets it
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("overPanel");
    QTest::newRow("over the strip") << 1.0f << 55.0f << 20 << true;
    QTest::newRow("below the strip") << 1.0f << 55.0f << 300 << false;
    QTest::newRow("double ratio, over the strip") << 2.0f << 124.0f << 50 << true;
    QTest::newRow("double ratio, just below the strip") << 2.0f << 124.0f << 80 << false;
}

void TestGlobeFrameTools::penCursorOverThePanel()
{
    QFETCH(float, ratio);
    QFETCH(float, panel);
    QFETCH(int, y);
    QFETCH(bool, overPanel);
    mZedore->Interface()->SetToolMode(ETOOL_PEN);
    const float ratioBefore = GlobalDevicePixelRatio();
    GlobalSetDevicePixelRatio(ratio);
    GlobalSetPanelHeight(panel);
    const auto desktop = qScopeGuard([ratioBefore] {
        GlobalSetDevicePixelRatio(ratioBefore);
        GlobalSetPanelHeight(kDesktopTopStrip);
    });
    moveTo(QPoint(300, y));
    const int before = mZedore->mFrameTrace.mPenCursors;
    mZedore->makeCurrent();
    QCOMPARE(mZedore->PenCursor(1), !overPanel);
    QCOMPARE(mZedore->mFrameTrace.mPenCursors, before + (overPanel ? 0 : 1));
    QCOMPARE(mZedore->cursor().shape(), overPanel ? Qt::ArrowCursor : Qt::BlankCursor);
}

// A drawing tool chosen on the interface is the drawing tool's mode before any press; the hand,
// the objects and the flight path (with an editor of its own) leave it at its last drawing
// mode.
void TestGlobeFrameTools::toolModeReachesTheDrawingToolAtOnce_data()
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

void TestGlobeFrameTools::toolModeReachesTheDrawingToolAtOnce()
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
void TestGlobeFrameTools::eraserKeyDropsTheSelectedLine()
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

// A scene with drawings opened while a polyline is being drawn: the next clicks on the globe
// draw again (a new line), rather than going to a line the scene has ended.
void TestGlobeFrameTools::polylineGoesOnAfterASceneWithDrawings()
{
    CG3D_Engine *engine = mZedore->Engine();
    // Europe below the window's centre, whatever the tests before left; their view comes back.
    engine->CalcCenterPosition(nullptr);
    const double view[5] = {
        engine->mFrontLong, engine->mFrontLati, engine->mHeightKm, engine->mHeading, engine->mTilt};
    const auto back = qScopeGuard(
        [engine, view] { engine->GotoView(view[0], view[1], view[2], view[3], view[4]); });
    // The scene below switches the legend to its own; the one of the tests before comes back
    // as a scene of its own, saved here the way the menu saves one.
    std::map<int, bool> legend;
    std::set<int> active;
    mZedore->Interface()->CollectActiveFlags(active);
    for (int id : active)
        legend[id] = true;
    QFile saved(QString::fromStdString(engine->CreateSceneXmlFile("Vorher", "", nullptr, &legend)));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray before = saved.readAll();
    const auto legendBack = qScopeGuard([this, before] {
        mZedore->ActivateSzeneData(before);
        mZedore->SlotSzeneAus();
    });
    engine->GotoView(10, 50, 5000, 0, 0);
    engine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    engine->SelectToolDraw(0);
    CGL_ToolDraw *tool = engine->GetToolDraw();
    mZedore->Interface()->SetToolMode(ETOOL_POLYLINE);
    const QPoint centre(mZedore->width() / 2, mZedore->height() / 2);
    auto points = [tool] {
        size_t n = 0;
        for (const auto &p : tool->mPolygonList)
            if (!p->Has(EPOLY_FLAG_SCENE))
                n += p->mVertices.size();
        return n;
    };
    QTest::mouseClick(mZedore, Qt::LeftButton, Qt::NoModifier, centre);
    QTRY_VERIFY_WITH_TIMEOUT(points() >= 1, 10000);
    // The landscape stays the one of the tests before (the polar caps differ in the physical
    // one).
    const QByteArray landscape = QByteArrayList {"phy", "sat", "pol"}.value(engine->mLandscape);
    const QByteArray scene = "<tpx-szene><document><name>Linie</name><latitude>"
        + QByteArray::number(engine->mFrontLati) + "</latitude><longitude>"
        + QByteArray::number(engine->mFrontLong) + "</longitude><altitude>"
        + QByteArray::number(engine->mHeightKm) + "</altitude><rotation>0</rotation><tilt>0</tilt>"
        + "<texture>" + landscape
        + "</texture><drawline2><color>1 0 0 1</color><width>2</width>"
          "<flags>0</flags><vert>10 50 0</vert><vert>11 51 0</vert></drawline2>"
          "</document></tpx-szene>";
    mZedore->ActivateSzeneData(scene);
    const size_t drawn = points();
    QTest::mouseClick(mZedore, Qt::LeftButton, Qt::NoModifier, centre + QPoint(40, 30));
    QTRY_VERIFY_WITH_TIMEOUT(points() > drawn, 10000);
    mZedore->SlotSzeneAus();
    engine->ToolDelete(ETOOLDELETE_LINES, 0);
    mZedore->Interface()->SetToolMode(ETOOL_HAND);
}

// The label fonts hold Windows-1252: a typed "Šibenik 20 €" is placed with those letters.
void TestGlobeFrameTools::placedTextKeepsItsWindows1252Letters()
{
    CGL_StringList *user = mZedore->Engine()->mStringList.User();
    QVERIFY(user);
    mZedore->SlotAddUserText(QString::fromUtf8("\u0160ibenik 20 \u20ac"));
    std::vector<SUserString> texts;
    user->GetStrings(texts);
    QVERIFY(!texts.empty());
    QCOMPARE(QByteArray::fromStdString(texts.back().mText),
        QByteArray("\x8a"
                   "ibenik 20 \x80"));
    QTest::keyClick(mZedore, Qt::Key_Backspace);
}

// "Bildschirm speichern" with a name typed without suffix writes "<name>.png", a PNG as
// ImageMagick reads it.
void TestGlobeFrameTools::savedScreenGetsThePngSuffix()
{
    QTemporaryDir dir;
    const QString typed = dir.filePath("Klasse 7b");
    bool answered = false;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            if (!dialog || !dialog->isVisible())
                continue;
            auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
            if (!name)
                continue;
            name->setText(typed);
            QTest::keyClick(name, Qt::Key_Return);
            answered = true;
            answer.stop();
        }
    });
    answer.start(50);
    mZedore->SlotSaveScreen();
    QVERIFY(answered);
    QVERIFY2(!QFile::exists(typed), "written without its suffix");
    const testtools::SToolResult format
        = testtools::runTool("identify", {"-format", "%m", typed + ".png"});
    QCOMPARE(format.exitCode, 0);
    QCOMPARE(format.out, QByteArray("PNG"));
}

// In the text tool Backspace takes back the last text only; in the other tools Delete takes
// the selected line and leaves the others.
void TestGlobeFrameTools::deleteKeysTakeOneTextOrTheSelectedLine()
{
    CG3D_Engine *engine = mZedore->Engine();
    CGL_StringList *user = engine->mStringList.User();
    QVERIFY(user);
    const size_t texts = user->Count();
    mZedore->SlotAddUserText("Erster Text");
    mZedore->SlotAddUserText("Zweiter Text");
    QCOMPARE(mZedore->Interface()->GetToolMode(), int(ETOOL_NODRAW));
    QCOMPARE(user->Count(), texts + 2);
    QTest::keyClick(mZedore, Qt::Key_Backspace);
    QCOMPARE(user->Count(), texts + 1);
    std::vector<SUserString> left;
    user->GetStrings(left);
    QVERIFY(!left.empty());
    QCOMPARE(QString::fromStdString(left.back().mText), QString("Erster Text"));

    CGL_ToolDraw *tool = engine->GetToolDraw();
    engine->SelectToolDraw(0);
    mZedore->Interface()->SetToolMode(ETOOL_PEN);
    const size_t lines = tool->mPolygonList.size();
    const float red[4] = {1, 0, 0, 1};
    SPoly *kept = engine->NewToolLine(red, 2, 0, true);
    engine->AddToolPoint(10, 50, 0);
    engine->AddToolPoint(11, 51, 0);
    SPoly *chosen = engine->NewToolLine(red, 2, 0, true);
    engine->AddToolPoint(12, 50, 0);
    engine->AddToolPoint(13, 51, 0);
    QVERIFY(kept && chosen);
    chosen->mFlags |= EPOLY_FLAG_SELECTED;
    tool->mSelectedPoly = chosen;
    QTest::keyClick(mZedore, Qt::Key_Delete);
    QCOMPARE(tool->mPolygonList.size(), lines + 1);
    QCOMPARE(tool->mPolygonList.back().get(), kept);
    QCOMPARE(user->Count(), texts + 1);
    engine->ToolDelete(ETOOLDELETE_LINES | ETOOLDELETE_LABELS, 0);
    mZedore->Interface()->SetToolMode(ETOOL_HAND);
}

// The relief keys set the exaggeration of the street-map tiles too, not only the globe's.
void TestGlobeFrameTools::reliefKeysReachTheTiles()
{
    CG3D_Engine *engine = mZedore->Engine();
    COsmApi *tiles = engine->GetOsmApi();
    QVERIFY(tiles);
    QTest::keyClick(mZedore, Qt::Key_3);
    QCOMPARE(engine->mProfileScale, 3.0f);
    QCOMPARE(tiles->mProfileScale, 3.0f);
    QTest::keyClick(mZedore, Qt::Key_1);
    QCOMPARE(engine->mProfileScale, 1.0f);
    QCOMPARE(tiles->mProfileScale, 1.0f);
}

// The interface's corner string carries the program's version, not the placeholder of the
// resource file.
void TestGlobeFrameTools::cornerShowsTheProgramVersion()
{
    const CG3DResChild *child = EG3DcomResourceList()->SearchChild("VersionStr");
    QVERIFY(child && child->mResource);
    QCOMPARE(child->mResource->mType, int(EG3DRES_STRING));
    const auto *text = static_cast<const CG3DResourceString *>(child->mResource);
    QCOMPARE(QString::fromStdString(text->mText[0]), QString(GlobalVersionText()));
    QCOMPARE(QString::fromStdString(text->mText[1]), QString("Version 4.4.0.70"));
}

// Xvfb gives no stereo buffers: both passes run, the window shows the cleared buffer with the
// eye-distance bar while the message lasts, and the normal globe comes back afterwards.
void TestGlobeFrameTools::stereoWithoutStereoBuffersShowsTheClearedBuffer()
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
    const QImage stereo = globerun::globeImage(mZedore);
    QVERIFY(!stereo.isNull());
    QCOMPARE(stereo.pixel(stereo.width() / 2, stereo.height() / 2), qRgb(0, 0, 0));
    QVERIFY(mZedore->mFrameTrace.mStereoPasses >= passes + 2);
    QVERIFY(mZedore->mFrameTrace.mEyeBars > bars);
    // The bar lies 25 pixels from the lower left corner, 200 x 50; at the start distance of 20
    // its blue fill ends at the red mark 78.4 pixels in, and the rest of the box stays dark.
    auto barPixel
        = [&](int x, int y) { return stereo.pixel(25 + x, stereo.height() - 1 - 25 - y); };
    const QRgb fill = barPixel(40, 30), rest = barPixel(150, 30);
    QVERIFY2(qBlue(fill) > 200 && qRed(fill) < 60 && qGreen(fill) < 60,
        qPrintable(QString::number(fill, 16)));
    QVERIFY2(qBlue(rest) < 60, qPrintable(QString::number(rest, 16)));
    mZedore->makeCurrent();
    QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));
    mZedore->SwitchQuadBufferStereo();
    QCOMPARE(mZedore->mStereoMode, 0);
    QVERIFY(mZedore->mInterfaceVisible);
    QCOMPARE(GlobalPanelHeight(), kDesktopTopStrip);
    const QRgb back = centrePixel();
    QVERIFY2(qRed(back) + qGreen(back) + qBlue(back) > 0, "no globe after stereo");
    mZedore->mTownsShown = true;
}

// The base patch under the centre of its tile reports fractions near one half; a pixel of the
// sky reports no tile.
void TestGlobeFrameTools::pickOfTheTileCentreAndOfTheSky()
{
    CG3D_Engine *engine = mZedore->Engine();
    // The stereo switch before rebuilds the tile patches; a busy machine takes a while.
    QTRY_COMPARE_WITH_TIMEOUT(OsmCurrentLevel(), 3, 30000);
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
void TestGlobeFrameTools::calibrationPictureOnF10()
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
void TestGlobeFrameTools::overlayDownloadHoldsTheOverlayLayers_data()
{
    QTest::addColumn<bool>("downloading");
    QTest::addColumn<bool>("roads");
    QTest::newRow("no download") << false << true;
    QTest::newRow("segment downloading") << true << false;
}

void TestGlobeFrameTools::overlayDownloadHoldsTheOverlayLayers()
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

// "Text einsetzen" of the tools dialog and "Einsetzen" of the material dialog place their text
// or link at the view centre, and the globe shows it there.
void TestGlobeFrameTools::placedTextAndMaterialLinkShow_data()
{
    QTest::addColumn<bool>("material");
    QTest::newRow("Text einsetzen") << false;
    QTest::newRow("material link") << true;
}

void TestGlobeFrameTools::placedTextAndMaterialLinkShow()
{
    QFETCH(bool, material);
    CG3D_Engine *engine = mZedore->Engine();
    const QRect box(mZedore->width() / 2 - 160, mZedore->height() / 2 - 160, 320, 320);
    auto changed = [&box](const QImage &a, const QImage &b) {
        int n = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    ++n;
        return n;
    };
    // The globe at rest first, each shot of a frame drawn for it.
    auto frame = [this] {
        mZedore->updateGL();
        return shot();
    };
    QImage before = frame();
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QImage next = frame();
            const bool still = changed(before, next) == 0;
            before = next;
            return still;
        },
        20000));
    QPushButton *place = nullptr;
    if (material) {
        mZedore->SlotMaterialLinksClicked();
        QVERIFY(mZedore->MaterialDialog());
        place = mZedore->MaterialDialog()->findChild<QPushButton *>("pushButtonEinsetzen");
    } else {
        mZedore->ShowWerkzeugDialog();
        QVERIFY(mZedore->WerkzeugDialog());
        auto *line = mZedore->WerkzeugDialog()->findChild<QLineEdit *>("lineEditUserText");
        QVERIFY(line);
        line->setText("Hallo Welt");
        place = mZedore->WerkzeugDialog()->findChild<QPushButton *>("pushButtonUserText");
    }
    QVERIFY(place);
    const size_t symbols = engine->GetSymbolTable()->mSymbolList.size();
    place->click();
    if (material)
        QCOMPARE(engine->GetSymbolTable()->mSymbolList.size(), symbols + 1);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != mZedore)
            w->hide();
    QImage after;
    QTRY_VERIFY2_WITH_TIMEOUT(changed(before, after = frame()) > 150,
        qPrintable(QString("%1 pixels changed").arg(changed(before, after))), 10000);
    QVERIFY(after.save(testtools::buildPath(
        QStringLiteral("tests/globe-placed-%1.png").arg(material ? "link" : "text"))));
    if (material)
        engine->DeleteSelectedSymbol();
    else
        engine->ClearUserLabels();
    mZedore->Interface()->SetToolMode(ETOOL_HAND);
}

// A plain click on a placed material link fetches its file from the data server and opens it.
void TestGlobeFrameTools::clickOnAMaterialLinkOpensTheFile()
{
    CG3D_Engine *engine = mZedore->Engine();
    const QByteArray content = "%PDF-1.4 Arbeitsblatt";
    QFile served(mHome.path() + "/serverroot/files/arbeitsblatt.pdf");
    QVERIFY(served.open(QIODevice::WriteOnly) && served.write(content) == content.size());
    served.close();
    auto frame = [this] {
        mZedore->updateGL();
        return shot();
    };
    auto still = [&frame](QImage *image) {
        *image = frame();
        return QTest::qWaitFor(
            [&] {
                const QImage next = frame();
                const bool same = next == *image;
                *image = next;
                return same;
            },
            20000);
    };
    engine->GotoView(10, 50, 3000, 0, 0);
    QImage before;
    QVERIFY(still(&before));
    mZedore->SlotMaterialLinksClicked();
    QVERIFY(mZedore->MaterialDialog());
    auto *link = mZedore->MaterialDialog()->findChild<QLineEdit *>("lineEditLink");
    auto *place = mZedore->MaterialDialog()->findChild<QPushButton *>("pushButtonEinsetzen");
    QVERIFY(link && place);
    link->setText("arbeitsblatt.pdf");
    place->click();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != mZedore)
            w->hide();
    const size_t symbols = engine->GetSymbolTable()->mSymbolList.size();
    auto cleanup = qScopeGuard([&] {
        auto &list = engine->GetSymbolTable()->mSymbolList;
        engine->DeselectSymbol();
        while (list.size() > symbols)
            list.pop_back();
    });
    engine->DeselectSymbol();
    mZedore->Interface()->SetToolMode(ETOOL_HAND);
    // Where the link shows: the middle of the pixels it changed.
    QImage after;
    QVERIFY(still(&after));
    QPoint sum;
    int changed = 0;
    for (int y = 0; y < after.height(); y += 2)
        for (int x = 0; x < after.width(); x += 2)
            if (after.pixel(x, y) != before.pixel(x, y)) {
                sum += QPoint(x, y);
                ++changed;
            }
    QVERIFY2(changed > 40, qPrintable(QString::number(changed)));
    const QPoint at = sum / changed;
    mCatcher.mUrls.clear();
    moveTo(at);
    QTest::mouseClick(mZedore, Qt::LeftButton, Qt::NoModifier, at);
    auto fileUrl = [this] {
        for (const QUrl &url : mCatcher.mUrls)
            if (url.isLocalFile())
                return url;
        return QUrl();
    };
    QTRY_VERIFY_WITH_TIMEOUT(!fileUrl().isEmpty(), 10000);
    const QUrl opened = fileUrl();
    QCOMPARE(QFileInfo(opened.toLocalFile()).fileName(), QStringLiteral("arbeitsblatt.pdf"));
    QFile file(opened.toLocalFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), content);
}

QTEST_MAIN(TestGlobeFrameTools)
#include "tst_globeframetools.moc"
