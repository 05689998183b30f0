// The main widget's frame, built in this process and started from the program's folder against
// our stand-in server: the distance box of two measuring clicks, the pen cursor of the drawing
// tools, the tool mode reaching the drawing tool, the eraser key, quad-buffer stereo on a
// context without stereo buffers, the pick of the street-map position and its calibration
// picture, the Windows-1252 letters of a placed text, the suffix of a saved picture.
#include <GL/glew.h>

#include "../../ScreenTools.h"
#include "../server/GlobeServerProcess.h"
#include "GlobeRunTools.h"
#include "InProcessGlobe.h"

#include "../../TestFolders.h"
#include "../../UrlCatcher.h"
#include "app/CQGL_VeltmarZedore.h"
#include "dialogs/base/CQtAnmeldeDialogBase.h"
#include "dialogs/base/CQtLegendeDialog.h"
#include "dialogs/base/CQtNightControlDialog.h"
#include "dialogs/base/CQtProxyDialog.h"
#include "dialogs/base/CQtSucheingabeDialog.h"
#include "dialogs/base/CQtSuchergebnisDialog.h"
#include "dialogs/base/CQtVeltmarMapsControl.h"
#include "dialogs/base/QLineEditFocus.h"
#include "dialogs/flypath/CQtFlypathDialog.h"
#include "dialogs/mainmenu/CQtMaterialDialog.h"
#include "dialogs/mainmenu/CQtSymbolEigenschaftenDialog.h"
#include "dialogs/mainmenu/CQtTabDialog.h"
#include "dialogs/mainmenu/CQtWerkzeugeDialog.h"
#include "engine/CG3D_Engine.h"
#include "engine/CG3D_SymbolTable.h"
#include "engine/CG3D_TownEngine.h"
#include "engine/COsmApi.h"
#include "gl/CGL_StringList.h"
#include "gl/CGL_TextString.h"
#include "glui/CG3DResource.h"
#include "glui/CG3DResourceKnot.h"
#include "glui/CG3DResourceList.h"
#include "glui/CG3DResourceString.h"
#include "glui/CQGL_TPX_Interface.h"
#include "glui/EG3Dcom.h"
#include "scenes/CGL_ToolDraw.h"
#include "scenes/CMessKreisList.h"
#include "server/CHttpRequester.h"
#include "server/CQGL_TPX_MapsXml.h"
#include "server/OsmTiles.h"
#include "util/GlobalValues.h"
#include "util/GreatCircle.h"
#include "util/MessageBoxes.h"
#include "util/TextTable.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <cmath>
#include <map>
#include <set>

namespace {

const QString kProgramDir = testtools::buildPath("Sphaerix");

// Types text as a keyboard does under X: each key event carries the character it types, the
// key code is the capital's (as for "ö" and "Ö" alike) and capitals come with Shift.
// QTest's own typing takes ASCII only.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        const QChar upper = c.toUpper();
        const auto key = upper.unicode() < 0x80 || upper.unicode() > 0xff
            ? Qt::Key(QKeySequence(QString(upper))[0])
            : Qt::Key(upper.unicode());
        const Qt::KeyboardModifiers shift = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), shift);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), shift);
    }
}

} // namespace

class TestGlobeFrame : public QObject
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
    void bottomBarSearchFliesToTheTown();
    void searchFieldTakesKeysOfTheGermanKeyboard();
    void searchWithTheServerUnreachableSaysSo();
    void mapsOffTakesTheLegendAlong();
    void searchFieldKeepsALongTownName();
    void flyToEndsWithTheTileLayerReset();
    void readoutsFollowTheArrowButtons_data();
    void readoutsFollowTheArrowButtons();
    void clickOnTheGlobeGivesTheKeysBack();
    void firstCloseShowsTheEndQuestion();
    void namesAndGraticuleWhenZoomedIn_data();
    void globeTopEdgeIsRoundAt1920x1080();
    void dialogButtonTextsFit();
    void timedMessageIsReadable();
    void lowerLeftTextsLieApart_data();
    void lowerLeftTextsLieApart();
    void polarCapsFillOnlyWhatTheTilesLeave_data();
    void polarCapsFillOnlyWhatTheTilesLeave();
    void missingOverlayShowsAMessage();
    void qtDialogsSpeakGerman();
    void rotateButtonTurnsTheGlobe();
    void nightViewEndsNorthUp();
    void nightControlStartsLikeTheView();
    void tooltipGoesWhenThePointerLeaves();
    void overviewShowsTheViewedSide_data();
    void overviewShowsTheViewedSide();
    void namesAndGraticuleWhenZoomedIn();
    void firstScreensTidy_data();
    void firstScreensTidy();
    void firstScreenOfThisServer();
    void helpPagesOpenOnTheConfiguredHost_data();
    void helpPagesOpenOnTheConfiguredHost();
    void shortMeasureShowsMetres_data();
    void shortMeasureShowsMetres();

private:
    // The widget pixel at the centre of a named interface element.
    QPoint elementCentre(const char *name) const;
    void clickElement(const char *name);
    // The night view as a teacher starts it: the menu button, the first tab, the night radio.
    void startNightView();
    // The widget as the screen shows it.
    QImage shot() const;
    // A mouse move straight to the widget (the pointer of Xvfb without a window manager does
    // not always report one).
    void moveTo(const QPoint &p);
    QRgb centrePixel();
    // A frame drawn now, read as the saved screen pictures are.
    // Texts of the place labels and town labels the last frames showed.
    QStringList shownNames();

    QTemporaryDir mHome;
    GlobeServerProcess mServer;
    CQGL_VeltmarZedore *mZedore = nullptr;
    UrlCatcher mCatcher;
};

void TestGlobeFrame::initTestCase()
{
    // Material files lie below the stand-in's root.
    QVERIFY(QDir().mkpath(mHome.path() + "/serverroot/files"));
    for (const char *scheme : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(scheme, &mCatcher, "open");
    const QString error = globerun::startGlobeAlone(
        mServer, mHome.path(), kProgramDir, &mZedore, {"--root", mHome.path() + "/serverroot"});
    QVERIFY2(error.isEmpty(), qPrintable(error));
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

void TestGlobeFrame::startNightView()
{
    clickElement("MenuButton");
    CQtTabDialog *menu = mZedore->MainMenu();
    QTRY_VERIFY(menu && menu->isVisible());
    auto *tabs = menu->findChild<QTabWidget *>("tab_1");
    QVERIFY(tabs);
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(0).center());
    auto *night = menu->findChild<QRadioButton *>("radioButtonNight");
    QVERIFY(night && night->isVisible());
    QTest::mouseClick(night, Qt::LeftButton, {}, QPoint(8, night->height() / 2));
    QTRY_VERIFY(mZedore->mNightViewOn);
}

QPoint TestGlobeFrame::elementCentre(const char *name) const
{
    const CG3DResChild *c = EG3DcomResourceList()->SearchChild(name);
    if (!c)
        return QPoint(-1000, -1000);
    const double ratio = GlobalDevicePixelRatio();
    return QPoint(
        int((c->mPos.x + c->mWidth / 2) / ratio), int((c->mPos.y + c->mHeight / 2) / ratio));
}

void TestGlobeFrame::clickElement(const char *name)
{
    // The interface takes the press on the element under the last mouse move.
    const QPoint p = elementCentre(name);
    moveTo(p);
    QTest::mouseClick(mZedore, Qt::LeftButton, Qt::NoModifier, p);
}

QImage TestGlobeFrame::shot() const
{
    const QPoint corner = mZedore->mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, corner.x(), corner.y(), mZedore->width(), mZedore->height())
        .toImage();
}

QRgb TestGlobeFrame::centrePixel()
{
    const QImage image = globerun::globeImage(mZedore);
    return image.isNull() ? qRgb(255, 0, 255) : image.pixel(image.width() / 2, image.height() / 2);
}

// The start shows the globe from the distance that the first move keeps: no jump.
void TestGlobeFrame::startStandsAtTheDistanceOfTheFirstMove()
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
    QTRY_VERIFY_WITH_TIMEOUT(mZedore->mFrameTrace.mMeasureBoxes > frames + 1, 10000);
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

void TestGlobeFrame::dragBesideALegendWindowTurnsTheGlobe_data()
{
    QTest::addColumn<int>("toolMode");
    QTest::newRow("hand") << int(ETOOL_HAND);
    QTest::newRow("measuring: a drag is no click") << int(ETOOL_MEASURE);
}

// With the globe window away from the screen's corner, a drag on the globe beside the legend
// window turns the globe, also where the legend's screen place matches the drag's widget pixels.
void TestGlobeFrame::dragBesideALegendWindowTurnsTheGlobe()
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
void TestGlobeFrame::quickDragOverThePoleStopsAtIt()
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
        QVERIFY(!globerun::globeImage(mZedore).isNull());
        QCOMPARE(mZedore->mFrameTrace.mPenCursors, before);
        QCOMPARE(mZedore->cursor().shape(), Qt::ArrowCursor);
    }
}

void TestGlobeFrame::penCursorOverThePanel_data()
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

void TestGlobeFrame::penCursorOverThePanel()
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

// A scene with drawings opened while a polyline is being drawn: the next clicks on the globe
// draw again (a new line), rather than going to a line the scene has ended.
void TestGlobeFrame::polylineGoesOnAfterASceneWithDrawings()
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
void TestGlobeFrame::placedTextKeepsItsWindows1252Letters()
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
void TestGlobeFrame::savedScreenGetsThePngSuffix()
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
void TestGlobeFrame::deleteKeysTakeOneTextOrTheSelectedLine()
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
void TestGlobeFrame::reliefKeysReachTheTiles()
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
void TestGlobeFrame::cornerShowsTheProgramVersion()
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
void TestGlobeFrame::pickOfTheTileCentreAndOfTheSky()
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

// "Text einsetzen" of the tools dialog and "Einsetzen" of the material dialog place their text
// or link at the view centre, and the globe shows it there.
void TestGlobeFrame::placedTextAndMaterialLinkShow_data()
{
    QTest::addColumn<bool>("material");
    QTest::newRow("Text einsetzen") << false;
    QTest::newRow("material link") << true;
}

void TestGlobeFrame::placedTextAndMaterialLinkShow()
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

// Typed into the panel's search field (umlauts too), Return searches; the next search starts
// on an empty field; a click on a result flies there.
void TestGlobeFrame::bottomBarSearchFliesToTheTown()
{
    CG3D_Engine *engine = mZedore->Engine();
    CQtSuchergebnisDialog *results = mZedore->SearchResults();
    QVERIFY(results);
    auto *table = results->findChild<QTableWidget *>("SuchErgTableWidget");
    QVERIFY(table);
    SG3DcomParams field;
    field.mName = "SucheTextfield";
    // The field keeps its text in the system code page.
    QTextCodec *ansi = QTextCodec::codecForName("Windows-1252");
    QVERIFY(ansi);
    const QStringList towns {"Berlin", QStringLiteral("K\u00f6ln"), "Bremen"};
    for (const QString &town : towns) {
        clickElement("SucheTextfield");
        QCOMPARE(EG3Dcom(EG3DcomTextfieldActive, nullptr), 1);
        typeText(mZedore, town);
        EG3Dcom(EG3DcomGetNamedTextfield, &field);
        QCOMPARE(ansi->toUnicode(field.mText.c_str()), town);
        // Every character typed has a glyph in the field's font.
        const CG3DResourceTextfield *edited = EG3DcomResourceList()->EditedTextfield();
        QVERIFY(edited && edited->mFont);
        for (const char c : field.mText)
            QVERIFY2(edited->mFont->GetTextWidth(std::string(1, c).c_str()) > 0,
                qPrintable(ansi->toUnicode(&c, 1)));
        QTest::keyClick(mZedore, Qt::Key_Return);
        QCOMPARE(EG3Dcom(EG3DcomTextfieldActive, nullptr), 0);
        EG3Dcom(EG3DcomGetNamedTextfield, &field);
        QCOMPARE(QString::fromStdString(field.mText), QString());
        QTRY_VERIFY_WITH_TIMEOUT(
            table->rowCount() > 0 && table->item(0, 0) && table->item(0, 0)->text() == town, 15000);
    }
    // Two searches reached the stand-in, each with its own town only.
    QCOMPARE(globerun::requestTargets(mServer, "Bremen").size(), 1);
    QCOMPARE(globerun::requestTargets(mServer, "Berlin").size(), 1);
    QCOMPARE(globerun::requestTargets(mServer, "K%C3%B6ln").size(), 1);
    QVERIFY(globerun::requestTargets(mServer, "BerlinBremen").isEmpty());
    QVERIFY(results->isVisible());
    const double lon = engine->mFrontLong, lat = engine->mFrontLati;
    const QImage before = globerun::globeImage(mZedore);
    const QRect cell = table->visualItemRect(table->item(0, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    // Bremen lies at 8.81 E, 53.08 N.
    QTRY_VERIFY_WITH_TIMEOUT(
        std::abs(engine->mFrontLong - 8.81) < 0.3 && std::abs(engine->mFrontLati - 53.08) < 0.3,
        10000);
    QVERIFY(std::abs(lon - 8.81) > 0.5 || std::abs(lat - 53.08) > 0.5);
    // The panel's read-outs tell the new place at once, without a drag.
    CQGL_TPX_Interface *panel = mZedore->Interface();
    QVERIFY2(
        QByteArray::fromStdString(panel->mLatiText).startsWith("53\xb0"), panel->mLatiText.c_str());
    QVERIFY2(
        QByteArray::fromStdString(panel->mLongText).startsWith("8\xb0"), panel->mLongText.c_str());
    QVERIFY2(panel->mHeightText == "40km", panel->mHeightText.c_str());
    // The screen shows the new place.
    const QImage after = globerun::globeImage(mZedore);
    QVERIFY(!before.isNull() && before.size() == after.size());
    QDir().mkpath(testtools::buildPath("tests"));
    after.save(testtools::buildPath("tests/globe-search-bremen.png"));
    int changed = 0;
    for (int y = 0; y < before.height(); y += 4)
        for (int x = 0; x < before.width(); x += 4)
            changed += before.pixel(x, y) != after.pixel(x, y) ? 1 : 0;
    QVERIFY2(changed > 1000, qPrintable(QString::number(changed)));
    // The jump's first frame, before the view settles, shows the ground, not a black screen
    // (the panels at the right and the texts at the bottom left aside).
    int dark = 0, counted = 0;
    for (int y = 0; y < after.height() - 150; y += 4)
        for (int x = 0; x < after.width() - 240; x += 4, ++counted)
            dark += qGray(after.pixel(x, y)) < 16 ? 1 : 0;
    QVERIFY2(dark < counted / 10, qPrintable(QString("%1 of %2 dark").arg(dark).arg(counted)));
    // A search that finds nothing says so.
    clickElement("SucheTextfield");
    QTest::keyClicks(mZedore, "xqzvw");
    QTest::keyClick(mZedore, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(table->rowCount() == 1 && table->item(0, 0)
            && table->item(0, 0)->text() == QStringLiteral("Kein Ort gefunden"),
        15000);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
        table->visualItemRect(table->item(0, 0)).center());
    QVERIFY(
        std::abs(engine->mFrontLong - 8.81) < 0.3 && std::abs(engine->mFrontLati - 53.08) < 0.3);
    results->hide();
    engine->SetHeightKm(12800);
}

// The keys of the German keyboard through the X server (as a user types them) reach the panel's
// search field with their umlauts, and the search finds the town.
void TestGlobeFrame::searchFieldTakesKeysOfTheGermanKeyboard()
{
    const QString display = qEnvironmentVariable("DISPLAY");
    auto keymap = [&display](const QString &layout) {
        return QProcess::execute("setxkbmap", {"-display", display, layout}) == 0;
    };
    QVERIFY2(keymap("de"), "setxkbmap failed");
    const auto usKeymap = qScopeGuard([&keymap] { keymap("us"); });
    CQtSuchergebnisDialog *results = mZedore->SearchResults();
    QVERIFY(results);
    auto *table = results->findChild<QTableWidget *>("SuchErgTableWidget");
    QVERIFY(table);
    table->setRowCount(0);
    clickElement("SucheTextfield");
    QCOMPARE(EG3Dcom(EG3DcomTextfieldActive, nullptr), 1);
    // Sent to the window itself: without a window manager no window has the keyboard focus.
    QProcess xdo;
    xdo.start("xdotool",
        {"key", "--window", QString::number(mZedore->window()->winId()), "k", "odiaeresis", "l",
            "n", "adiaeresis", "udiaeresis", "ssharp"});
    QVERIFY(xdo.waitForFinished(10000) && xdo.exitCode() == 0);
    auto fieldText = [] {
        SG3DcomParams field;
        field.mName = "SucheTextfield";
        EG3Dcom(EG3DcomGetNamedTextfield, &field);
        return QByteArray::fromStdString(field.mText);
    };
    QTRY_COMPARE_WITH_TIMEOUT(fieldText(), QByteArray("k\xf6ln\xe4\xfc\xdf"), 10000);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(mZedore, Qt::Key_Backspace);
    QTest::keyClick(mZedore, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(table->rowCount() > 0 && table->item(0, 0)
            && table->item(0, 0)->text() == QStringLiteral("K\u00f6ln"),
        15000);
    results->hide();
}

// A town search while the data server does not answer (nothing listens on its port): the
// results are headed by their column names from the start and say that the server could not be
// reached, instead of an empty list headed by bare numbers.
void TestGlobeFrame::searchWithTheServerUnreachableSaysSo()
{
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const QString port = QString::number(closed.serverPort());
    closed.close();
    CQtSuchergebnisDialog *results = mZedore->SearchResults();
    QVERIFY(results && results->mClient);
    // The town search goes to the data server through the results' own client.
    CHttpRequester *requester = results->mClient->mRequester.get();
    const QString host = requester->mHost, oldPort = requester->mPort;
    const bool noPort = requester->mNoPort;
    const auto back = qScopeGuard([&] {
        requester->mHost = host;
        requester->mPort = oldPort;
        requester->mNoPort = noPort;
        results->hide();
        mZedore->SlotChangeLanguage(ELANGUAGE_GERMAN);
    });
    requester->mHost = QStringLiteral("127.0.0.1");
    requester->mPort = port;
    requester->mNoPort = false;
    auto *table = results->findChild<QTableWidget *>("SuchErgTableWidget");
    QVERIFY(table);
    auto headers = [table] {
        QStringList texts;
        for (int c = 0; c < 3; ++c)
            texts << (table->horizontalHeaderItem(c) ? table->horizontalHeaderItem(c)->text()
                                                     : QString::number(c + 1));
        return texts;
    };
    const QStringList named {"Ort", QString::fromUtf8("Gr\u00f6\u00dfe"), "Land"};
    clickElement("SucheTextfield");
    QCOMPARE(EG3Dcom(EG3DcomTextfieldActive, nullptr), 1);
    QTest::keyClicks(mZedore, "bonn");
    clickElement("SucheOkButton");
    QVERIFY(results->isVisible());
    // Before any answer the list is headed by its columns' names.
    QCOMPARE(headers(), named);
    const QString unreachable = QString::fromUtf8(
        "Der Datenserver ist nicht erreichbar. Bitte versuchen Sie es sp\u00e4ter noch einmal.");
    QTRY_VERIFY2_WITH_TIMEOUT(
        table->rowCount() > 0 && table->item(0, 0) && table->item(0, 0)->text() == unreachable,
        qPrintable(QString("%1 rows, first: %2")
                       .arg(table->rowCount())
                       .arg(table->item(0, 0) ? table->item(0, 0)->text() : QString("none"))),
        15000);
    QCOMPARE(headers(), named);
    // The message is readable whole in the table as it opens: its cell, over the three columns
    // and inside the view, holds the text as the view wraps it; the tooltip has it too.
    auto readable = [table](const QString &text) {
        const QRect cell = table->visualRect(table->model()->index(0, 0));
        const int margin
            = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
        // The grid takes the cell's last column and row of pixels.
        const QRect textRect = cell.adjusted(margin, 0, -margin - 1, -1);
        const QRect needed
            = QFontMetrics(table->font())
                  .boundingRect(QRect(0, 0, textRect.width(), 10000), Qt::TextWordWrap, text);
        const QString sizes = QString("needs %1 x %2 in %3 x %4, cell right %5 of %6")
                                  .arg(needed.width())
                                  .arg(needed.height())
                                  .arg(textRect.width())
                                  .arg(textRect.height())
                                  .arg(cell.right())
                                  .arg(table->viewport()->width());
        QVERIFY2(needed.width() <= textRect.width() && needed.height() <= textRect.height(),
            qPrintable(sizes));
        QVERIFY2(cell.left() >= 0 && cell.right() < table->viewport()->width(), qPrintable(sizes));
        QCOMPARE(table->item(0, 0)->toolTip(), text);
    };
    readable(unreachable);
    // The message leads nowhere: a click on it leaves the view.
    CG3D_Engine *engine = mZedore->Engine();
    const double lon = engine->mFrontLong, lat = engine->mFrontLati;
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
        table->visualItemRect(table->item(0, 0)).center());
    QCOMPARE(engine->mFrontLong, lon);
    QCOMPARE(engine->mFrontLati, lat);
    // The English sentence is longer.
    mZedore->SlotChangeLanguage(ELANGUAGE_ENGLISH);
    clickElement("SucheTextfield");
    QTest::keyClicks(mZedore, "ham");
    QTest::keyClick(mZedore, Qt::Key_Return);
    const QString english
        = QStringLiteral("The data server cannot be reached. Please try again later.");
    QTRY_VERIFY_WITH_TIMEOUT(
        table->rowCount() > 0 && table->item(0, 0) && table->item(0, 0)->text() == english, 15000);
    readable(english);
}

// A map from the main menu's maps table, its legend from the map control's legend button;
// "Karte aus" then takes the legend of that map along with the map and its control.
void TestGlobeFrame::mapsOffTakesTheLegendAlong()
{
    const auto closed = qScopeGuard([this] {
        mZedore->SlotKartenAus();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != mZedore)
                w->hide();
    });
    mZedore->SlotShowMainMenu();
    CQtTabDialog *menu = mZedore->MainMenu();
    QVERIFY(menu && menu->isVisible());
    QTabBar *menuTabs = menu->findChild<QTabWidget *>("tab_1")->tabBar();
    QTest::mouseClick(menuTabs, Qt::LeftButton, {}, menuTabs->tabRect(3).center());
    auto *maps = menu->findChild<QTableWidget *>("VeltmarMapsTableWidgetA");
    QTRY_VERIFY_WITH_TIMEOUT(maps->isVisible() && maps->rowCount() > 1 && maps->item(1, 1), 20000);
    QTest::mouseClick(
        maps->viewport(), Qt::LeftButton, {}, maps->visualItemRect(maps->item(1, 1)).center());
    CQtVeltmarMapsControl *control = mZedore->MapsControl();
    QVERIFY(control);
    QTRY_VERIFY_WITH_TIMEOUT(control->isVisible(), 20000);
    auto *legendButton = control->findChild<QPushButton *>("pushButtonLegende");
    auto *off = control->findChild<QPushButton *>("KarteAusschaltenButton");
    QVERIFY(legendButton && off);
    QTest::mouseClick(legendButton, Qt::LeftButton);
    CQtLegendeDialog *legend = mZedore->LegendeDialog();
    QVERIFY(legend);
    QTRY_VERIFY_WITH_TIMEOUT(legend->isVisible(), 10000);
    QTest::mouseClick(off, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!control->isVisible(), 10000);
    QVERIFY2(!legend->isVisible(), "the legend of the map switched off is still shown");
}

// The panel's search field takes the longest town of the stand-in's list whole: the field cuts
// a text that runs past its right edge, one character per frame.
void TestGlobeFrame::searchFieldKeepsALongTownName()
{
    SG3DcomParams field;
    field.mName = "SucheTextfield";
    // The later tests start on an empty field that takes no keys.
    const auto empty = qScopeGuard([&field] {
        field.mText.clear();
        EG3Dcom(EG3DcomSetNamedTextfield, &field);
        EG3Dcom(EG3DcomDeactivateTextfield, nullptr);
    });
    clickElement("SucheTextfield");
    QCOMPARE(EG3Dcom(EG3DcomTextfieldActive, nullptr), 1);
    const QString town = QStringLiteral("frankfurt am main");
    QTest::keyClicks(mZedore, town);
    const int frames = mZedore->mFrameTrace.mFrames;
    for (int i = 0; i < 60 && mZedore->mFrameTrace.mFrames < frames + 30; ++i)
        mZedore->updateGL();
    QVERIFY(mZedore->mFrameTrace.mFrames >= frames + 30);
    EG3Dcom(EG3DcomGetNamedTextfield, &field);
    QCOMPARE(QString::fromStdString(field.mText), town);
}

// The frame timer plays a fly-to; its last step resets the tile layer to the tile server's
// kind (the loads queued for the places flown over go). It flies to where the view stands.
void TestGlobeFrame::flyToEndsWithTheTileLayerReset()
{
    CG3D_Engine *engine = mZedore->Engine();
    COsmApi *tiles = engine->GetOsmApi();
    QVERIFY(tiles);
    const double lon = engine->mFrontLong, lat = engine->mFrontLati, km = engine->mHeightKm;
    const int server = engine->GetOsmServer();
    const int kept = tiles->mMode;
    // The later tests see the layer as it was.
    struct SRestore
    {
        COsmApi *tiles;
        int mode;
        ~SRestore() { tiles->mMode = mode; }
    } restore {tiles, kept};
    // The relief keys of an earlier test hold fly-tos back until a map or scene is chosen.
    engine->ClearEngineFlag(EG3D_FLAG_RELIEFCHANGED);
    engine->StartFly(lon, lat, km);
    QVERIFY(engine->mFlyTarget.mPending);
    // Marks the layer: only a reset sets the server's kind again.
    tiles->mMode = server == 1 ? 0 : 1;
    QTRY_VERIFY_WITH_TIMEOUT(!engine->mFlyTarget.mPending, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(tiles->mMode, server, 2000);
    QVERIFY(std::abs(engine->mFrontLong - lon) < 1e-6 && std::abs(engine->mFrontLati - lat) < 1e-6);
}

void TestGlobeFrame::readoutsFollowTheArrowButtons_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<bool>("east");
    QTest::newRow("right") << QByteArray("PfeilRechtsBt") << true;
    QTest::newRow("up") << QByteArray("PfeilObenBt") << false;
}

// Held, an arrow button moves the view; the panel's read-outs tell where it stopped.
void TestGlobeFrame::readoutsFollowTheArrowButtons()
{
    QFETCH(QByteArray, button);
    QFETCH(bool, east);
    CG3D_Engine *engine = mZedore->Engine();
    CQGL_TPX_Interface *panel = mZedore->Interface();
    const QPoint p = elementCentre(button.constData());
    QVERIFY(p.x() >= 0);
    // The view centre as the read-outs give it: longitude east positive, latitude north.
    auto centre = [engine, east] { return east ? -(engine->mLonAngle + 90) : -engine->mLatAngle; };
    const double start = centre();
    moveTo(p);
    QTest::mousePress(mZedore, Qt::LeftButton, Qt::NoModifier, p);
    QTRY_VERIFY_WITH_TIMEOUT(std::abs(centre() - start) > 3, 10000);
    QTest::mouseRelease(mZedore, Qt::LeftButton, Qt::NoModifier, p);
    const double stop = centre();
    const int frames = mZedore->mFrameTrace.mFrames;
    QTRY_VERIFY(mZedore->mFrameTrace.mFrames > frames);
    QCOMPARE(centre(), stop);
    const std::string &text = east ? panel->mLongText : panel->mLatiText;
    const QByteArray degrees = QByteArray::number(int(std::abs(stop))) + '\xb0';
    QVERIFY2(QByteArray::fromStdString(text).startsWith(degrees),
        qPrintable(QString("%1 for %2").arg(QString::fromLatin1(text.c_str())).arg(stop)));
    QVERIFY(text.back() == (stop >= 0 ? (east ? 'O' : 'N') : (east ? 'W' : 'S')));
}

// While the search field takes the typing, V and E are letters; a click on the globe ends that
// and they are shortcuts again. F2 is a shortcut either way.
void TestGlobeFrame::clickOnTheGlobeGivesTheKeysBack()
{
    CG3D_Engine *engine = mZedore->Engine();
    SG3DcomParams field;
    field.mName = "SucheTextfield";
    clickElement("SucheTextfield");
    QCOMPARE(EG3Dcom(EG3DcomTextfieldActive, nullptr), 1);
    const int reference = engine->mRotationReference;
    const bool cross = engine->GetEngineFlag(EG3D_FLAG_CROSS);
    QTest::keyClick(mZedore, Qt::Key_V);
    QTest::keyClick(mZedore, Qt::Key_E);
    QTest::keyClick(mZedore, Qt::Key_F2);
    EG3Dcom(EG3DcomGetNamedTextfield, &field);
    QCOMPARE(QString::fromStdString(field.mText), QStringLiteral("ve"));
    QCOMPARE(engine->mRotationReference, reference);
    QCOMPARE(mZedore->Interface()->GetToolMode(), int(ETOOL_HAND));
    QCOMPARE(engine->GetEngineFlag(EG3D_FLAG_CROSS), !cross);

    const QPoint globe(mZedore->width() / 2, mZedore->height() / 2);
    moveTo(globe);
    QTest::mouseClick(mZedore, Qt::LeftButton, Qt::NoModifier, globe);
    QCOMPARE(EG3Dcom(EG3DcomTextfieldActive, nullptr), 0);
    QTest::keyClick(mZedore, Qt::Key_V);
    QCOMPARE(engine->mRotationReference, reference == 0 ? 1 : 0);
    QTest::keyClick(mZedore, Qt::Key_E);
    QCOMPARE(mZedore->Interface()->GetToolMode(), int(ETOOLMODE_ERASER));
    EG3Dcom(EG3DcomGetNamedTextfield, &field);
    QCOMPARE(QString::fromStdString(field.mText), QStringLiteral("ve"));
    QTest::keyClick(mZedore, Qt::Key_V);
    QTest::keyClick(mZedore, Qt::Key_F2);
    field.mText.clear();
    EG3Dcom(EG3DcomSetNamedTextfield, &field);
}

// The first close asks the end question with its two buttons over a black screen; "Nein"
// goes back to the globe.
void TestGlobeFrame::firstCloseShowsTheEndQuestion()
{
    QCOMPARE(mZedore->mAppMode, int(EAPPMODE_RUN));
    QVERIFY(!mZedore->close());
    QCOMPARE(mZedore->mAppMode, int(EAPPMODE_ENDDIALOG));
    QVERIFY(mZedore->isVisible());
    // The question's light panel in the middle, the two buttons on it.
    const QPoint yes = elementCentre("JaButton"), no = elementCentre("NeinButton");
    QVERIFY(mZedore->rect().contains(yes) && mZedore->rect().contains(no));
    auto light = [](QRgb c) { return qRed(c) > 230 && qGreen(c) > 230 && qBlue(c) > 230; };
    // Left of the buttons, below the question: the panel's own colour.
    const QPoint middle(mZedore->width() / 2 - 130, mZedore->height() / 2);
    QImage picture;
    QTRY_VERIFY_WITH_TIMEOUT(light((picture = shot()).pixel(middle)), 10000);
    QVERIFY(!light(picture.pixel(20, 20)));
    QVERIFY(qGray(picture.pixel(20, 20)) < 10); // around it the screen is black
    for (const QPoint &button : {yes, no})
        QVERIFY2(!light(picture.pixel(button)) && qGray(picture.pixel(button)) > 10,
            qPrintable(QString("%1 %2").arg(button.x()).arg(button.y())));
    QVERIFY(picture.save(testtools::buildPath("tests/globe-end-question.png")));

    clickElement("NeinButton");
    QCOMPARE(mZedore->mAppMode, int(EAPPMODE_RUN));
    QTRY_VERIFY_WITH_TIMEOUT(!light(shot().pixel(middle)), 10000);
}

QStringList TestGlobeFrame::shownNames()
{
    CG3D_Engine *engine = mZedore->Engine();
    QStringList names;
    if (CGL_StringList *layout = engine->mStringList.Layout())
        for (const CGL_TextString *label : layout->mVisibleVec) {
            QByteArray text;
            for (const STextChar &c : label->mChars)
                text += char(c.mCode);
            names << QString::fromLatin1(text).simplified();
        }
    if (engine->mTownEngine.mLabels)
        for (const STownLabel &label : *engine->mTownEngine.mLabels)
            if (!label.mHidden && label.mTown)
                // The first character is the size symbol.
                names << QString::fromLatin1(label.mTown->mLabel + 1).simplified();
    return names;
}

// Zoomed in, the tile pass asks for the towns of its visible positions and the place labels
// and the graticule draw the segments around the view centre: Berlin named at 320 km,
// Deutschland and Ostsee at 3,800 km, each with graticule lines.
void TestGlobeFrame::namesAndGraticuleWhenZoomedIn_data()
{
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("height");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("picture");
    QTest::newRow("320 km over Berlin")
        << 13.4 << 52.5 << 320.0 << QStringList {"Berlin"} << "globe-names-320km.png";
    QTest::newRow("3800 km over the Baltic")
        << 12.0 << 54.0 << 3800.0 << QStringList {"Deutschland", "Ostsee"}
        << "globe-names-3800km.png";
}

void TestGlobeFrame::namesAndGraticuleWhenZoomedIn()
{
    QFETCH(double, lon);
    QFETCH(double, lat);
    QFETCH(double, height);
    QFETCH(QStringList, names);
    QFETCH(QString, picture);
    CG3D_Engine *engine = mZedore->Engine();
    engine->SetEngineFlag(EG3D_FLAG_GRADNETZ, true);
    globerun::showEveryName(mZedore);
    engine->GotoView(lon, lat, height, 0, 0);
    engine->mSettleCount = 1;
    QTRY_VERIFY(engine->mLevel > 0 || height > 1000);
    auto allShown = [&] {
        engine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
        const QStringList shown = shownNames();
        for (const QString &name : names)
            if (!shown.contains(name))
                return false;
        return !engine->mGradnetz.mLabels.empty();
    };
    const bool found = QTest::qWaitFor(allShown, 60000);
    QDir().mkpath(testtools::buildPath("tests"));
    globerun::globeImage(mZedore).save(testtools::buildPath("tests/") + picture);
    engine->SetEngineFlag(EG3D_FLAG_GRADNETZ, false);
    int on = 0, inRange = 0, total = 0;
    if (CGL_StringList *layout = engine->mStringList.Layout()) {
        total = int(layout->Count());
        for (size_t i = 0; i < layout->Count(); ++i) {
            const CGL_TextString *t = layout->At(i);
            on += (t->mFlags & CGL_TextString::FLAG_ON) ? 1 : 0;
            inRange += (t->mMinAltitude < engine->mHeightKm && engine->mHeightKm <= t->mMaxAltitude)
                ? 1
                : 0;
        }
    }
    int townRequests = 0;
    for (const QJsonValue &r : mServer.Requests())
        townRequests += r.toObject()["target"].toString().contains("orte=1") ? 1 : 0;
    QVERIFY2(found,
        qPrintable(QString("level %1, graticule labels %2, labels %3 on %4 in range %5, towns %6 "
                           "queued %7 visible %8 requests %9, shown: %10")
                       .arg(engine->mLevel)
                       .arg(engine->mGradnetz.mLabels.size())
                       .arg(total)
                       .arg(on)
                       .arg(inRange)
                       .arg(engine->mTownEngine.mTowns.size())
                       .arg(engine->mTownEngine.mRequestQueue.size())
                       .arg(engine->mTownEngine.mVisibleSegments.size())
                       .arg(townRequests)
                       .arg(shownNames().join(", "))));
}

namespace {

bool lit(QRgb c)
{
    return qRed(c) + qGreen(c) + qBlue(c) > 60;
}

// Length of the lit run through column x of row y.
int chordAt(const QImage &image, int x, int y)
{
    if (!lit(image.pixel(x, y)))
        return 0;
    int left = x, right = x;
    while (left > 0 && lit(image.pixel(left - 1, y)))
        --left;
    while (right < image.width() - 1 && lit(image.pixel(right + 1, y)))
        ++right;
    return right - left + 1;
}

} // namespace

// At 1920 x 1080 the globe's disc, where it almost fills the window, reaches up into the rows
// a top strip would keep free, and it is round there: a short chord a few rows below its top
// and a long one further down, not a flat cut. Checked on the window's frame and on the saved
// screenshot (written to a PNG file and read back).
void TestGlobeFrame::globeTopEdgeIsRoundAt1920x1080()
{
    CG3D_Engine *engine = mZedore->Engine();
    const QSize before = mZedore->size();
    mZedore->resize(1920, 1080);
    QTRY_COMPARE(int(GlobalWindowHeight()), int(1080 * GlobalDevicePixelRatio()));
    QDir().mkpath(testtools::buildPath("tests"));
    const int strip = int(62 * GlobalDevicePixelRatio());
    bool intoStrip = false;
    for (const double height : {12800.0, 11500.0, 11000.0, 10500.0, 10000.0}) {
        engine->GotoView(10, 0, height, 0, 0);
        const QString saved
            = testtools::buildPath(QStringLiteral("tests/globe-top-%1km.png").arg(int(height)));
        QVERIFY(mZedore->SaveGlobePicture(saved));
        mZedore->makeCurrent();
        const QImage frame = mZedore->grabFrameBuffer();
        const QImage file(saved);
        QVERIFY(!file.isNull() && !frame.isNull());
        QCOMPARE(file.height(), int(GlobalWindowHeight()) / 16 * 16);
        const QImage images[2] = {frame, file.convertToFormat(QImage::Format_RGB32)};
        for (int i = 0; i < 2; ++i) {
            const QImage &image = images[i];
            const char *which = i == 0 ? "frame" : "saved picture";
            // The saved picture leaves out (height mod 16) rows at the top.
            const int skipped = i == 0 ? 0 : frame.height() % 16;
            const int x = image.width() / 2;
            int top = -1;
            for (int y = 0; y + 5 < image.height() / 2 && top < 0; ++y) {
                bool run = true;
                for (int k = 0; k < 5; ++k)
                    run = run && lit(image.pixel(x, y + k));
                if (run)
                    top = y;
            }
            QVERIFY2(top >= 0, qPrintable(QString("%1: no globe at %2 km").arg(which).arg(height)));
            if (top == 0)
                continue; // larger than the picture: its edge is the picture's
            intoStrip = intoStrip || top + skipped < strip;
            const int small = chordAt(image, x, top + 3), large = chordAt(image, x, top + 150);
            QVERIFY2(small * 3 < large,
                qPrintable(QString("%1, %2 km: top row %3, chords %4 and %5")
                               .arg(which)
                               .arg(height)
                               .arg(top)
                               .arg(small)
                               .arg(large)));
        }
    }
    mZedore->resize(before);
    QVERIFY2(intoStrip, "the globe never reached the top rows of the window");
}

namespace {

// The part of the widget that its window shows, in the widget's coordinates: its rectangle cut
// by the rectangle of each ancestor up to the window.
QRect shownPart(const QWidget *w)
{
    QRect r = w->rect();
    QPoint offset;
    for (const QWidget *p = w; !p->isWindow() && p->parentWidget(); p = p->parentWidget()) {
        offset += p->pos();
        r &= p->parentWidget()->rect().translated(-offset);
    }
    return r;
}

QString placeOf(const QString &name, const QString &text, const QRect &need, const QRect &room)
{
    return QStringLiteral("%1 \"%2\": text at %3,%4 %5 x %6, shown %7,%8 %9 x %10")
        .arg(name, text)
        .arg(need.x())
        .arg(need.y())
        .arg(need.width())
        .arg(need.height())
        .arg(room.x())
        .arg(room.y())
        .arg(room.width())
        .arg(room.height());
}

// The visible push buttons of a window whose text does not fit the contents rectangle that
// the style (with the program's style sheet) leaves inside the button's frame and padding,
// the visible plain-text labels whose text does not fit theirs, and buttons and label texts
// that an ancestor cuts (a page or window too small for them).
QStringList clippedButtons(QWidget *window)
{
    QStringList clipped;
    const QString name = window->metaObject()->className();
    for (QPushButton *b : window->findChildren<QPushButton *>()) {
        const QString text = QString(b->text()).remove('&').trimmed();
        if (!b->isVisibleTo(window) || text.isEmpty())
            continue;
        const QString cut = screentest::clippedButtonText(b, text, name);
        if (!cut.isEmpty())
            clipped << cut;
        // A control wholly out of view is kept there on purpose (the federal-state button
        // outside the primary school); one partly in view is cut.
        else if (!shownPart(b).isEmpty() && shownPart(b) != b->rect())
            clipped << placeOf(name + "::" + b->objectName(), text, b->rect(), shownPart(b));
    }
    for (QLabel *l : window->findChildren<QLabel *>()) {
        if (!l->isVisibleTo(window) || l->text().trimmed().isEmpty()
            || Qt::mightBeRichText(l->text()))
            continue;
        const QString where = name + "::" + l->objectName();
        const QString cut = screentest::clippedLabelText(l, where);
        if (!cut.isEmpty()) {
            clipped << cut;
            continue;
        }
        const QRect room
            = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect text = QFontMetrics(l->font()).boundingRect(room, flags, l->text().trimmed());
        if (!shownPart(l).isEmpty() && !shownPart(l).contains(text))
            clipped << placeOf(where, l->text().trimmed(), text, shownPart(l));
    }
    return clipped;
}

// The header texts of the window's visible tables that their sections cut, or that lie
// partly outside the header's view (a table scrolled sideways), and the cells whose text is
// wider than their column. Columns of width 0 are hidden on purpose.
QStringList clippedTableTexts(QWidget *window)
{
    QStringList clipped;
    const QString name = window->metaObject()->className();
    for (QTableView *t : window->findChildren<QTableView *>()) {
        if (!t->isVisibleTo(window) || !t->model())
            continue;
        const QString table = name + "::" + t->objectName();
        QHeaderView *h = t->horizontalHeader();
        const int room = h->viewport()->width();
        for (int i = 0; i < h->count(); ++i) {
            const QString text = t->model()->headerData(i, Qt::Horizontal).toString().trimmed();
            if (h->isSectionHidden(i) || h->sectionSize(i) == 0)
                continue;
            const int left = h->sectionViewportPosition(i), size = h->sectionSize(i);
            if (h->isVisibleTo(window) && !text.isEmpty()
                && (left < 0 || left + size > room || h->sectionSizeHint(i) > size))
                clipped << QStringLiteral("%1 header \"%2\": needs %3, section at %4 of %5 in %6")
                               .arg(table, text)
                               .arg(h->sectionSizeHint(i))
                               .arg(left)
                               .arg(size)
                               .arg(room);
            // As the item delegate lays a cell out: the text between margins of the focus
            // frame's width and one pixel.
            const int margin
                = t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1;
            for (int row = 0; row < t->model()->rowCount(); ++row) {
                const QModelIndex cell = t->model()->index(row, i);
                const QString text = cell.data().toString();
                const QFont font = cell.data(Qt::FontRole).isValid()
                    ? cell.data(Qt::FontRole).value<QFont>()
                    : t->font();
                const int need = QFontMetrics(font).horizontalAdvance(text) + 2 * margin;
                if (!t->isRowHidden(row) && !text.isEmpty() && need > size)
                    clipped << QStringLiteral("%1 column %2 \"%3\": needs %4 in %5")
                                   .arg(table)
                                   .arg(i)
                                   .arg(text)
                                   .arg(need)
                                   .arg(size);
            }
        }
    }
    return clipped;
}

} // namespace

// With the program's style sheet every visible button and label of the dialogs shows its
// whole text, and every table its header texts and cells: main menu (every page, the maps
// table after a click on a map, the publisher's scenes), map control, search results (with
// the towns of a search typed into the search line), tools (every page), symbols, material,
// flypath, the night control and the login's network settings. Measured from the widgets'
// geometry, style and font.
void TestGlobeFrame::dialogButtonTextsFit()
{
    QFile sheet(kProgramDir + "/daten/Stylesheets/main.qss");
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromLatin1(sheet.readAll()));
    const auto plain = qScopeGuard([this] {
        qApp->setStyleSheet(QString());
        mZedore->SlotKartenAus();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != mZedore)
                w->hide();
    });
    // The night control exists from the night view's first use on.
    mZedore->SlotActivateNightGlobe();
    const auto day = qScopeGuard([this] { mZedore->SlotDeactivateNightGlobe(); });
    QVERIFY(mZedore->NightDialog());
    const auto *quit = mZedore->NightDialog()->findChild<QPushButton *>("pushButtonBeenden");
    QVERIFY(quit && quit->isVisible());
    QCOMPARE(quit->text(), QStringLiteral("Beenden"));
    // The login's network settings, as its button opens them.
    CQtAnmeldeDialogBase *login = mZedore->LoginDialog();
    QVERIFY(login);
    QVERIFY(QMetaObject::invokeMethod(login, "SlotProxySettings"));
    QVERIFY(login->mProxyDialog);
    // Towns typed into the search line.
    CQtSucheingabeDialog *searchLine = mZedore->SearchInput();
    QVERIFY(searchLine);
    searchLine->show();
    QTest::mouseClick(searchLine->lineEditSuche, Qt::LeftButton);
    QTest::keyClicks(searchLine->lineEditSuche, "Berlin");
    QTest::keyClick(searchLine->lineEditSuche, Qt::Key_Return);
    auto *towns = mZedore->SearchResults()->findChild<QTableWidget *>("SuchErgTableWidget");
    QVERIFY(towns);
    QTRY_VERIFY_WITH_TIMEOUT(towns->rowCount() > 0 && towns->item(0, 2)
            && towns->item(0, 2)->text() == QStringLiteral("Deutschland"),
        15000);
    // The main menu: a map clicked in the maps table, then the publisher's scenes.
    mZedore->SlotShowMainMenu();
    CQtTabDialog *menu = mZedore->MainMenu();
    QVERIFY(menu && menu->isVisible());
    QTabBar *menuTabs = menu->findChild<QTabWidget *>("tab_1")->tabBar();
    QTest::mouseClick(menuTabs, Qt::LeftButton, {}, menuTabs->tabRect(3).center());
    auto *maps = menu->findChild<QTableWidget *>("VeltmarMapsTableWidgetA");
    QTRY_VERIFY_WITH_TIMEOUT(maps->isVisible() && maps->rowCount() > 1 && maps->item(1, 1), 20000);
    QTest::mouseClick(
        maps->viewport(), Qt::LeftButton, {}, maps->visualItemRect(maps->item(1, 1)).center());
    QTest::mouseClick(menuTabs, Qt::LeftButton, {}, menuTabs->tabRect(2).center());
    auto *scenes = menu->findChild<QTableWidget *>("sceneTable");
    QTRY_VERIFY_WITH_TIMEOUT(scenes->rowCount() > 0, 20000);

    const QList<QWidget *> windows = {menu, mZedore->MapsControl(), mZedore->SearchResults(),
        mZedore->WerkzeugDialog(), mZedore->CreateSymbolDialog(), mZedore->MaterialDialog(),
        mZedore->FlypathDialog(), mZedore->NightDialog(), login->mProxyDialog};
    QStringList clipped;
    int checked = 0;
    auto check = [&clipped](QWidget *window) {
        // The pages lay themselves out when their posted layout requests run.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        clipped << clippedButtons(window) << clippedTableTexts(window);
    };
    for (QWidget *window : windows) {
        if (!window)
            continue;
        const bool shown = window->isVisible();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        check(window);
        for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
            const int current = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                check(window);
            }
            tabs->setCurrentIndex(current);
        }
        for (QStackedWidget *pages : window->findChildren<QStackedWidget *>()) {
            // A tab widget's own pages change with its tabs, above.
            if (qobject_cast<QTabWidget *>(pages->parentWidget()))
                continue;
            const int current = pages->currentIndex();
            for (int i = 0; i < pages->count(); ++i) {
                pages->setCurrentIndex(i);
                check(window);
            }
            pages->setCurrentIndex(current);
        }
        checked += window->findChildren<QPushButton *>().size();
        window->setVisible(shown);
    }
    QVERIFY(checked > 20);
    clipped.removeDuplicates();
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join("\n")));
}

// The timed message (the server line of the start, "Rotation: ...") is drawn once, at its
// place in the lower left, and readable: its white pixels are those of the same text drawn by
// Qt's painter, even when a texture upload has left a byte alignment behind.
void TestGlobeFrame::timedMessageIsReadable()
{
    const QString text = QStringLiteral("Server:127.0.0.1:8089 Tiles:127.0.0.1:8089");
    mZedore->ShowTimedMessage(text.toLatin1().constData(), 1000);
    mZedore->makeCurrent();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const QImage image = globerun::globeImage(mZedore);
    mZedore->ShowTimedMessage("", 0);
    QVERIFY(!image.isNull());
    QDir().mkpath(testtools::buildPath("tests"));
    image.save(testtools::buildPath("tests/globe-message.png"));
    // The reference: the same font, a black shadow one pixel down and right, white on top.
    QFont font;
    font.setPixelSize(14);
    font.setWeight(75);
    const QFontMetrics metrics(font);
    const int baseline = 24;
    const QSize size(8 + metrics.horizontalAdvance(text) + 12, baseline + 10);
    QImage reference(size, QImage::Format_RGB32);
    reference.fill(Qt::black);
    {
        QPainter painter(&reference);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(9, baseline + 1, text);
        painter.setPen(Qt::white);
        painter.drawText(8, baseline, text);
    }
    // The message's baseline lies 132 pixels above the window's bottom, which the picture
    // keeps.
    const QRect place(0, image.height() - 132 - baseline, size.width(), size.height());
    auto white = [](QRgb c) { return qGray(c) > 140; };
    int referenceWhite = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            referenceWhite += white(reference.pixel(x, y));
    QVERIFY(referenceWhite > 200);
    // Best overlap (shared over joint white pixels) within a few pixels of the place.
    double best = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            int both = 0, either = 0;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) {
                    const int ix = place.x() + x + dx, iy = place.y() + y + dy;
                    const bool drawn = ix >= 0 && iy >= 0 && ix < image.width()
                        && iy < image.height() && white(image.pixel(ix, iy));
                    const bool wanted = white(reference.pixel(x, y));
                    both += drawn && wanted;
                    either += drawn || wanted;
                }
            best = std::max(best, either ? double(both) / either : 0.0);
        }
    QVERIFY2(best > 0.7, qPrintable(QString("overlap with the painted text %1").arg(best)));
}

// All lower-left texts on at once (the aerial picture's attribution, the diagnostic line of
// the debug key, a timed message): each is drawn once, inside the window, and no two texts of
// the frame overlap; in the desktop look the attribution stays above the panel.
void TestGlobeFrame::lowerLeftTextsLieApart_data()
{
    QTest::addColumn<int>("whiteboard");
    QTest::newRow("desktop") << 0;
    QTest::newRow("whiteboard") << 1;
}

void TestGlobeFrame::lowerLeftTextsLieApart()
{
    QFETCH(int, whiteboard);
    CG3D_Engine *engine = mZedore->Engine();
    const ELandscape landscape = ELandscape(engine->mLandscape);
    const std::string message = "Server:127.0.0.1:8089 Tiles:127.0.0.1:8089";
    mZedore->SlotSwitchZedoreTexture(ELANDSCAPE_SATELLITE);
    mZedore->mWhiteboardMode = whiteboard;
    mZedore->mDiagnosticLine = true;
    mZedore->ShowTimedMessage(message.c_str(), 1000);
    const auto restore = qScopeGuard([&] {
        mZedore->mDiagnosticLine = false;
        mZedore->ShowTimedMessage("", 0);
        mZedore->SlotSwitchZedoreTexture(landscape);
    });
    QVERIFY(!globerun::globeImage(mZedore).isNull());
    const auto places = mZedore->mFrameTrace.mTextPlaces;
    int attributions = 0, diagnostics = 0, messages = 0, heights = 0;
    QRect attribution;
    for (const auto &place : places) {
        const QString text = QString::fromStdString(place.first);
        heights += text.startsWith(QString::fromUtf8("H\u00f6he:")) ? 1 : 0;
        if (text.startsWith("(c) 1987")) {
            ++attributions;
            attribution = place.second;
        }
        diagnostics += text.contains(" L=") && text.contains(" OSM=") ? 1 : 0;
        messages += place.first == message ? 1 : 0;
        QVERIFY2(mZedore->rect().contains(place.second), qPrintable(text));
    }
    QCOMPARE(attributions, 1);
    QCOMPARE(diagnostics, 1);
    QCOMPARE(messages, 1);
    // The whiteboard look's height read-out, its label read from the text table as it is.
    QCOMPARE(heights, whiteboard);
    if (!whiteboard)
        QVERIFY2(attribution.bottom() < mZedore->height() - 62,
            qPrintable(QString::number(attribution.bottom())));
    for (size_t i = 0; i < places.size(); ++i)
        for (size_t j = i + 1; j < places.size(); ++j) {
            const QRect &a = places[i].second, &b = places[j].second;
            QVERIFY2(!a.intersects(b),
                qPrintable(QString("\"%1\" (%2,%3 %4x%5) and \"%6\" (%7,%8 %9x%10)")
                               .arg(QString::fromStdString(places[i].first))
                               .arg(a.x())
                               .arg(a.y())
                               .arg(a.width())
                               .arg(a.height())
                               .arg(QString::fromStdString(places[j].first))
                               .arg(b.x())
                               .arg(b.y())
                               .arg(b.width())
                               .arg(b.height())));
        }
}

// Seen from above a pole, the one-coloured cap of the tile layer fills only the circle the
// Web-Mercator tiles cannot reach (beyond 85.05 degrees): its edge lies where the tiles end,
// and at 84 degrees the tiles' own picture shows.
void TestGlobeFrame::polarCapsFillOnlyWhatTheTilesLeave_data()
{
    QTest::addColumn<double>("lat");
    QTest::newRow("north") << 89.99;
    QTest::newRow("south") << -89.99;
}

void TestGlobeFrame::polarCapsFillOnlyWhatTheTilesLeave()
{
    QFETCH(double, lat);
    CG3D_Engine *engine = mZedore->Engine();
    engine->GotoView(0, lat, 3000, 0, 0);
    const QImage image = globerun::globeImage(mZedore);
    QVERIFY(!image.isNull());
    QDir().mkpath(testtools::buildPath("tests"));
    image.save(testtools::buildPath(
        QStringLiteral("tests/globe-pole-%1.png").arg(lat > 0 ? "north" : "south")));
    // Picture rows start (height mod 16) rows below the window's top.
    const int skipped = int(GlobalWindowHeight()) % 16;
    // Window pixels of a point at a latitude on the meridian of longitude 0, radius 25.
    auto at = [&](double degrees) {
        const double phi = degrees / 57.29577951308232;
        double w[2] = {0, 0};
        engine->ProjectToScreen(CVector3<double>(-25 * std::cos(phi), 25 * std::sin(phi), 0), w);
        return QPointF(w[0], GlobalWindowHeight() - w[1] - skipped);
    };
    const double sign = lat > 0 ? 1 : -1;
    const QPointF pole = at(sign * 90), edge = at(sign * 85.0511), tiles = at(sign * 84);
    const QRgb cap = image.pixel(pole.toPoint());
    // From the pole outwards along the meridian: the first pixel of another colour.
    const QPointF step = (tiles - pole) / QLineF(pole, tiles).length();
    double reach = 0;
    for (QPointF p = pole; QLineF(pole, p).length() < QLineF(pole, tiles).length(); p += step) {
        if (image.pixel(p.toPoint()) != cap)
            break;
        reach = QLineF(pole, p).length();
    }
    const double tilesEdge = QLineF(pole, edge).length();
    QVERIFY2(std::abs(reach - tilesEdge) <= 6,
        qPrintable(QString("cap reaches %1 px, the tiles end %2 px from the pole")
                       .arg(reach)
                       .arg(tilesEdge)));
    QVERIFY(image.pixel(tiles.toPoint()) != cap);
}

// The overview globe in the upper right corner shows the side of the Earth the view looks at:
// the colour at its centre is land where the view's centre is land and sea where it is sea.
void TestGlobeFrame::overviewShowsTheViewedSide_data()
{
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");
    QTest::newRow("Sahara, Pacific behind") << 15.0 << 22.0;
    QTest::newRow("Pacific, Africa behind") << -165.0 << -15.0;
    // Far from the equator: the southern ocean lies at the mirrored latitude too.
    QTest::newRow("Siberia, southern ocean behind") << 100.0 << 60.0;
}

void TestGlobeFrame::overviewShowsTheViewedSide()
{
    QFETCH(double, lon);
    QFETCH(double, lat);
    const QImage texture(kProgramDir + "/daten/levelk.png");
    QVERIFY(!texture.isNull());
    auto textureAt = [&texture](double lo, double la) {
        return texture.pixel(
            qBound(0, int((lo + 180) / 360 * texture.width()), texture.width() - 1),
            qBound(0, int((90 - la) / 180 * texture.height()), texture.height() - 1));
    };
    auto seaLike = [](QRgb c) { return qBlue(c) > qRed(c); };
    const QRgb front = textureAt(lon, lat), back = textureAt(lon > 0 ? lon - 180 : lon + 180, -lat);
    QVERIFY2(seaLike(front) != seaLike(back), "the rows must put land and sea opposite");

    CG3D_Engine *engine = mZedore->Engine();
    mZedore->mOverviewVisible = true;
    engine->GotoView(lon, lat, 12800, 0, 0);
    const QImage image = globerun::globeImage(mZedore);
    QVERIFY(!image.isNull());
    // The picture starts below the top strip and (window height mod 16) rows further down.
    const float r = GlobalDevicePixelRatio();
    const int skipped = int(GlobalWindowHeight()) % 16 + int(GlobalPanelHeight());
    const QRgb centre = image.pixel(int(GlobalWindowWidth() - 177 * r), int(76 * r) - skipped);
    QVERIFY2(lit(centre), "no overview globe");
    QCOMPARE(seaLike(centre), seaLike(front));
    // Its own two lights: the first with a soft highlight, the second without any.
    mZedore->makeCurrent();
    GLfloat specular0[4] = {}, diffuse1[4] = {}, specular1[4] = {1, 1, 1, 1};
    glGetLightfv(GL_LIGHT0, GL_SPECULAR, specular0);
    glGetLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse1);
    glGetLightfv(GL_LIGHT1, GL_SPECULAR, specular1);
    QCOMPARE(specular0[0], 0.5f);
    QCOMPARE(diffuse1[0], 1.0f);
    QCOMPARE(specular1[0], 0.0f);
}

// An overlay the server does not have (our stand-in answers 404) is named on the screen
// instead of leaving its control box empty without a word.
void TestGlobeFrame::missingOverlayShowsAMessage()
{
    CQGL_TPX_MapsXml *maps = mZedore->MapsXml();
    QVERIFY(maps);
    mZedore->ShowTimedMessage("", 0);
    // The message lasts 400 ticks: the tests after this one see the globe without it.
    const auto cleared = qScopeGuard([this] { mZedore->ShowTimedMessage("", 0); });
    maps->GetSeglist(mServer.Host().toStdString(), "900100_999_9.kmz", true);
    QTRY_VERIFY_WITH_TIMEOUT(mZedore->mMessageCount > 0, 20000);
    QVERIFY2(QString::fromStdString(mZedore->MessageText()).contains("900100_999_9"),
        mZedore->MessageText().c_str());
}

// The program's Qt catalogue loads with the module catalogues it names, so Qt's own dialogs
// (the save-screen file dialog) speak German.
void TestGlobeFrame::qtDialogsSpeakGerman()
{
    QTranslator translator;
    QVERIFY(translator.load(kProgramDir + "/daten/translations/qt_de.qm"));
    QCOMPARE(translator.translate("QFileDialog", "Save As"), QStringLiteral("Speichern unter"));
}

// "Drehen" (the panel's rotate switch), clicked with the mouse, starts the automatic rotation:
// frames later the view has turned and the picture changed; a second click stops it.
void TestGlobeFrame::rotateButtonTurnsTheGlobe()
{
    CG3D_Engine *engine = mZedore->Engine();
    engine->GotoView(10, 50, 6000, 0, 0);
    const QImage before = globerun::globeImage(mZedore);
    const double heading = engine->mHeading;
    QVERIFY(mZedore->mAutoRotate == 0);
    QVERIFY(elementCentre("AutoRotateBt").x() >= 0);
    clickElement("AutoRotateBt");
    QTRY_VERIFY_WITH_TIMEOUT(mZedore->mAutoRotate != 0, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(std::fabs(engine->mHeading - heading) > 2, 20000);
    const QImage after = globerun::globeImage(mZedore);
    // The compass shows the turned heading; N turns back to north while the turn goes on.
    CQGL_TPX_Interface *panel = mZedore->Interface();
    auto compassOff
        = [&] { return std::fabs(std::remainder(panel->mRingAngle + engine->mHeading, 360.0)); };
    QVERIFY2(compassOff() < 0.5,
        qPrintable(QString("ring %1, heading %2").arg(panel->mRingAngle).arg(engine->mHeading)));
    const double turned = std::fabs(std::remainder(engine->mHeading, 360.0));
    clickElement("ResetNorthBt");
    QVERIFY2(std::fabs(std::remainder(engine->mHeading, 360.0)) < turned / 2,
        qPrintable(QString::number(engine->mHeading)));
    QVERIFY(compassOff() < 0.5);
    QCOMPARE(mZedore->mAutoRotate, 1);
    clickElement("AutoRotateBt");
    QTRY_COMPARE_WITH_TIMEOUT(mZedore->mAutoRotate, 0, 5000);
    const double stopped = engine->mHeading;
    QVERIFY(!before.isNull() && before.size() == after.size());
    int changed = 0;
    for (int y = 0; y < before.height(); y += 4)
        for (int x = 0; x < before.width(); x += 4)
            changed += before.pixel(x, y) != after.pixel(x, y) ? 1 : 0;
    QVERIFY2(changed > 1000, qPrintable(QString::number(changed)));
    // Stopped stays stopped.
    QVERIFY(!QTest::qWaitFor([&] { return engine->mHeading != stopped; }, 500));
}

namespace {

// One element the last frame of the in-GL interface drew: its resource, its place in widget
// pixels and the index of the element that placed it (-1 for the root's children).
struct SDrawnElement
{
    QString mName;
    int mType;
    QRectF mRect;
    int mParent;
};

// The drawn elements below r in tree order: active entries that are not invisible, as the
// drawing walks them; places are window pixels, divided by the pixel ratio.
void collectDrawn(CG3DResource *r, int parent, double ratio, QVector<SDrawnElement> &out)
{
    if (!r || out.size() > 5000)
        return;
    for (auto &c : r->mChildren) {
        if (!c->IsActive() || c->Has(EG3DSTAT_INVISIBLE) || !c->mResource)
            continue;
        out.push_back({QString::fromStdString(c->mResource->mName), c->mResource->mType,
            QRectF(c->mPos.x / ratio, c->mPos.y / ratio, c->mWidth / ratio, c->mHeight / ratio),
            parent});
        collectDrawn(c->mResource, out.size() - 1, ratio, out);
    }
}

bool isAncestor(const QVector<SDrawnElement> &all, int ancestor, int of)
{
    for (int i = all[of].mParent; i >= 0; i = all[i].mParent)
        if (i == ancestor)
            return true;
    return false;
}

QString placeText(const QString &name, const QRectF &r)
{
    return QString("%1 (%2,%3 %4x%5)")
        .arg(name)
        .arg(r.x(), 0, 'f', 1)
        .arg(r.y(), 0, 'f', 1)
        .arg(r.width(), 0, 'f', 1)
        .arg(r.height(), 0, 'f', 1);
}

// Two places overlap by more than rounding: a shared strip under a pixel is not covered
// content.
bool overlaps(const QRectF &a, const QRectF &b)
{
    const QRectF common = a.intersected(b);
    return common.width() > 1 && common.height() > 1;
}

} // namespace

// The first screen a teacher meets, at two screen sizes and three display scales: the globe
// takes the screen with its panel, navigation and the start's server line. Every visible panel
// lies inside the window, no two panels or controls cover each other, every button's text
// lies inside its button and the lower-left texts lie apart. Each row runs this test program
// once more in an X server of that size; the pictures stay in build/tests.
void TestGlobeFrame::firstScreensTidy_data()
{
    screentest::addScreenSizeRows();
}

void TestGlobeFrame::firstScreensTidy()
{
    QFETCH(QSize, screen);
    QFETCH(QString, scale);
    QProcess xserver;
    const QString display = screentest::startXServer(xserver, screen);
    QVERIFY2(!display.isEmpty(), "no X server of that size");
    const auto stop = qScopeGuard([&xserver] {
        xserver.kill();
        xserver.waitForFinished();
    });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QT_SCALE_FACTOR", scale);
    env.insert("QT_FONT_DPI", "96");
    env.insert("GLOBE_FIRST_SCREEN",
        QString("globe-first-%1x%2-%3").arg(screen.width()).arg(screen.height()).arg(scale));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"firstScreenOfThisServer"});
    QVERIFY(child.waitForStarted(10000));
    const bool ended = child.waitForFinished(300000);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    QVERIFY2(ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
        qPrintable(output.right(6000)));
    QVERIFY2(output.contains("PASS   : TestGlobeFrame::firstScreenOfThisServer()"),
        qPrintable(output.right(6000)));
}

// The checks of one first screen, run by firstScreensTidy in the row's own X server.
void TestGlobeFrame::firstScreenOfThisServer()
{
    const QString name = qEnvironmentVariable("GLOBE_FIRST_SCREEN");
    if (name.isEmpty())
        QSKIP("runs in the X server of a first-screen row");
    QScreen *screen = QGuiApplication::primaryScreen();
    // As the program's start takes the screen.
    mZedore->setGeometry(screen->availableGeometry());
    const double ratio = GlobalDevicePixelRatio();
    // The window stays on the screen, whatever its least size.
    QTRY_COMPARE(mZedore->geometry(), screen->availableGeometry());
    // The frame has taken the size (window pixels, rounded down).
    QTRY_VERIFY(std::abs(GlobalWindowWidth() - mZedore->width() * ratio) < 1
        && std::abs(GlobalWindowHeight() - mZedore->height() * ratio) < 1);
    // The search line beside the globe, which the start shows (the set-up of these tests hid it
    // with the login).
    QWidget *searchLine = mZedore->SearchInput();
    QVERIFY(searchLine);
    searchLine->show();
    QVERIFY(QTest::qWaitForWindowExposed(searchLine));
    // The start's server line, shown for its first frames.
    const std::string host = mServer.Host().toStdString();
    mZedore->ShowTimedMessage(("Server:" + host + " Tiles:" + host).c_str(), 400);
    QVERIFY(QTest::qWaitForWindowExposed(mZedore));
    // The interface is laid out for the new size once its panel spans the window.
    auto panelWidth = [] {
        const CG3DResChild *panel = EG3DcomResourceList()->SearchChild("PanelBox");
        return panel ? panel->mWidth : 0.0f;
    };
    QTRY_VERIFY(std::abs(panelWidth() - GlobalWindowWidth()) < 1);
    QVERIFY(!globerun::globeImage(mZedore).isNull());
    QDir().mkpath(testtools::buildPath(QStringLiteral("tests")));
    QVERIFY(screentest::settledScreen(5000).save(
        testtools::buildPath(QStringLiteral("tests/%1.png").arg(name))));

    const QRectF window(mZedore->rect());
    QVector<SDrawnElement> drawn;
    collectDrawn(EG3DcomResourceList()->Root(), -1, ratio, drawn);
    QVERIFY(drawn.size() > 10);
    QStringList faults;
    // Panels: the outermost boxes, dialogs, frames and lists.
    auto isContainer = [](int type) {
        return type == EG3DRES_BOX || type == EG3DRES_DIALOG || type == EG3DRES_FRAME
            || type == EG3DRES_CLIPFRAME || type == EG3DRES_LISTBOX;
    };
    QVector<int> panels;
    for (int i = 0; i < drawn.size(); ++i) {
        bool outer = isContainer(drawn[i].mType);
        for (int p = drawn[i].mParent; outer && p >= 0; p = drawn[p].mParent)
            outer = !isContainer(drawn[p].mType);
        if (outer)
            panels << i;
    }
    QVERIFY(!panels.isEmpty());
    // The program's own windows over the globe count as panels.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != mZedore && w->isVisible()) {
            drawn.push_back({w->metaObject()->className(), EG3DRES_DIALOG,
                QRectF(QRect(mZedore->mapFromGlobal(w->frameGeometry().topLeft()),
                    w->frameGeometry().size())),
                -1});
            panels << drawn.size() - 1;
        }
    for (int i : panels)
        if (!window.adjusted(-0.5, -0.5, 0.5, 0.5).contains(drawn[i].mRect))
            faults << "panel off the window: " + placeText(drawn[i].mName, drawn[i].mRect);
    for (int a = 0; a < panels.size(); ++a)
        for (int b = a + 1; b < panels.size(); ++b)
            if (overlaps(drawn[panels[a]].mRect, drawn[panels[b]].mRect))
                faults << "panels overlap: "
                        + placeText(drawn[panels[a]].mName, drawn[panels[a]].mRect) + " and "
                        + placeText(drawn[panels[b]].mName, drawn[panels[b]].mRect);
    // Controls: buttons, sliders, text fields, and texts that are no button's label.
    auto isButton = [](int type) {
        return type == EG3DRES_BUTTON || type == EG3DRES_OBUTTON || type == EG3DRES_SLIDER;
    };
    QVector<int> controls;
    int labels = 0;
    for (int i = 0; i < drawn.size(); ++i) {
        const SDrawnElement &e = drawn[i];
        const bool label
            = e.mType == EG3DRES_STRING && e.mParent >= 0 && isButton(drawn[e.mParent].mType);
        if (label) {
            ++labels;
            const QRectF &button = drawn[e.mParent].mRect;
            if (!button.adjusted(-0.5, -0.5, 0.5, 0.5).contains(e.mRect))
                faults << "button text cut: " + placeText(e.mName, e.mRect) + " in "
                        + placeText(drawn[e.mParent].mName, button);
        } else if (isButton(e.mType) || e.mType == EG3DRES_TEXTFIELD
            || (e.mType == EG3DRES_STRING && !e.mRect.isEmpty())) {
            controls << i;
        }
    }
    QVERIFY(labels > 3);
    for (int a = 0; a < controls.size(); ++a)
        for (int b = a + 1; b < controls.size(); ++b) {
            const int i = controls[a], j = controls[b];
            if (isAncestor(drawn, i, j) || isAncestor(drawn, j, i))
                continue;
            // A control set wholly inside another is part of it (the north button in the
            // middle of the turning ring).
            const QRectF &ri = drawn[i].mRect, &rj = drawn[j].mRect;
            if (ri.contains(rj) || rj.contains(ri))
                continue;
            if (overlaps(drawn[i].mRect, drawn[j].mRect))
                faults << "controls overlap: " + placeText(drawn[i].mName, drawn[i].mRect) + " and "
                        + placeText(drawn[j].mName, drawn[j].mRect);
        }
    // The lower-left texts: inside the window, apart from one another and from the interface.
    const auto places = mZedore->mFrameTrace.mTextPlaces;
    QVERIFY(!places.empty());
    for (size_t i = 0; i < places.size(); ++i) {
        const QString text = QString::fromStdString(places[i].first);
        const QRectF place(places[i].second);
        if (!window.contains(place))
            faults << "text off the window: " + placeText(text, place);
        for (size_t j = i + 1; j < places.size(); ++j)
            if (place.intersects(QRectF(places[j].second)))
                faults << "texts overlap: " + placeText(text, place) + " and "
                        + placeText(QString::fromStdString(places[j].first), places[j].second);
        for (int c : controls + panels)
            if (overlaps(place, drawn[c].mRect))
                faults << "text over the interface: " + placeText(text, place) + " and "
                        + placeText(drawn[c].mName, drawn[c].mRect);
    }
    // The attribution's logo ends before its text begins.
    const QRect logo = mZedore->mFrameTrace.mAttributionLogo;
    if (!logo.isEmpty() && logo.right() >= mZedore->mFrameTrace.mAttributionTextLeft)
        faults << QString("attribution logo under its text: %1 and the text from %2")
                      .arg(placeText("logo", logo))
                      .arg(mZedore->mFrameTrace.mAttributionTextLeft);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

// "Beenden" of the day-and-night view, opened from the main menu, leaves the globe north up
// under a ring that shows north, at the latitude and height the night view chose: the north
// button then changes nothing in the drawn frame.
void TestGlobeFrame::nightViewEndsNorthUp()
{
    CG3D_Engine *engine = mZedore->Engine();
    CQGL_TPX_Interface *panel = mZedore->Interface();
    engine->GotoView(10, 50, 3000, 0, 0);
    // The other tests see the globe alone.
    const auto alone = qScopeGuard([this] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != mZedore)
                w->hide();
    });
    startNightView();
    if (QTest::currentTestFailed())
        return;
    CQtTabDialog *menu = mZedore->MainMenu();
    QVERIFY(std::fabs(engine->mHeading - 23.44) < 1e-6);
    auto *quit = mZedore->NightDialog()->findChild<QPushButton *>("pushButtonBeenden");
    QVERIFY(quit && quit->isVisible());
    QVERIFY(!globerun::globeImage(mZedore).isNull()); // a night frame
    QTest::mouseClick(quit, Qt::LeftButton);
    QTRY_VERIFY(!mZedore->mNightViewOn);
    menu->hide();
    // The frame once the tiles of the new view are in, and after the north button.
    // A frame that keeps still proves nothing while tiles are still asked for: the stand-in
    // draws a missing tile for seconds on a busy machine, and the next level's tiles then
    // replace the lower ones after the north button instead of before it. Both frames are
    // taken once no tile or town segment is queued, asked for or waiting to be placed, no
    // timed message is up (such as the start's server line: it counts timer ticks, not drawn
    // frames, so a picture can keep still for seconds before it goes), and the picture has
    // kept still for a while after that.
    const COsmRequestQueue &queue = mZedore->OsmQueue();
    const auto steadyFrame = [this, engine, &queue] {
        QImage image;
        unsigned int loadingPolls = 0;
        const bool steady = globerun::waitUntilSteady(
            [&] {
                image = globerun::globeImage(mZedore);
                if (engine->mSettleCount != 0 || !queue.Requests().empty() || queue.Pending() != 0
                    || engine->OsmCacheDequeSize() != 0
                    || mZedore->NetworkOsm()->GetSegmentRequestCount() != 0
                    || !engine->mTownEngine.mRequestQueue.empty() || mZedore->mMessageCount != 0)
                    return ++loadingPolls; // a new value while loading: not yet steady
                return image.isNull() ? 0u
                                      : qHashBits(image.constBits(), size_t(image.sizeInBytes()));
            },
            3000, 240000);
        return steady ? image : QImage();
    };
    // The pointer rests on the globe for both frames: a button's tooltip is no turn.
    const QPoint resting(mZedore->width() / 2, mZedore->height() / 3);
    moveTo(resting);
    const QImage before = steadyFrame();
    QVERIFY2(std::fabs(std::remainder(engine->mHeading, 360.0)) < 1e-6,
        qPrintable(QString::number(engine->mHeading)));
    QVERIFY2(std::fabs(panel->mRingAngle) < 1e-6, qPrintable(QString::number(panel->mRingAngle)));
    clickElement("ResetNorthBt");
    moveTo(resting);
    const QImage after = steadyFrame();
    QVERIFY(!before.isNull() && before.size() == after.size());
    int changed = 0;
    for (int y = 0; y < before.height(); y += 4)
        for (int x = 0; x < before.width(); x += 4)
            changed += screentest::clearlyDiffers(before.pixel(x, y), after.pixel(x, y)) ? 1 : 0;
    QVERIFY2(changed < 50, qPrintable(QString("%1 pixels changed").arg(changed)));
    QVERIFY2(std::fabs(std::remainder(engine->mHeading, 360.0)) < 1e-6,
        qPrintable(QString::number(engine->mHeading)));
    QVERIFY2(std::fabs(panel->mRingAngle) < 1e-6, qPrintable(QString::number(panel->mRingAngle)));
    QVERIFY(std::fabs(engine->mLatAngle + 23.44) < 1e-6);
    QVERIFY(std::fabs(engine->mHeightKm - 5000) < 1);
}

// A second night view starts from the north without rotation, whatever the control showed when
// the first one ended; its boxes show that, and the towns as the globe shows them.
void TestGlobeFrame::nightControlStartsLikeTheView()
{
    const auto alone = qScopeGuard([this] {
        mZedore->SlotDeactivateNightGlobe();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != mZedore)
                w->hide();
    });
    const auto startNight = [this] {
        startNightView();
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY(mZedore->NightDialog() && mZedore->NightDialog()->isVisible());
    };
    startNight();
    CQtNightControlDialog *control = mZedore->NightDialog();
    auto *south = control->findChild<QRadioButton *>("radioButtonAnsicht2");
    auto *north = control->findChild<QRadioButton *>("radioButtonAnsicht1");
    auto *towns = control->findChild<QCheckBox *>("checkBoxShowTowns");
    auto *rotation = control->findChild<QCheckBox *>("checkBoxRotation");
    QVERIFY(south && north && towns && rotation);
    QTest::mouseClick(south, Qt::LeftButton, {}, QPoint(8, south->height() / 2));
    QTRY_VERIFY(mZedore->Engine()->mLatAngle > 0);
    QTest::mouseClick(towns, Qt::LeftButton, {}, QPoint(8, towns->height() / 2));
    QTRY_VERIFY(!towns->isChecked());
    QTest::mouseClick(control->findChild<QPushButton *>("pushButtonBeenden"), Qt::LeftButton);
    QTRY_VERIFY(!mZedore->mNightViewOn);
    const bool townsShown = mZedore->mTownsShown;

    startNight();
    QVERIFY(mZedore->Engine()->mLatAngle < 0);
    QVERIFY(north->isChecked());
    QVERIFY(!south->isChecked());
    QCOMPARE(towns->isChecked(), townsShown);
    QVERIFY(!rotation->isChecked());
}

// The panel button's tooltip, shown while the pointer rests on the button, goes when the pointer
// leaves the globe's window for the main menu that the button opened: a picture saved then does
// not keep its box.
void TestGlobeFrame::tooltipGoesWhenThePointerLeaves()
{
    const CG3DResChild *button = EG3DcomResourceList()->SearchChild("MenuButton");
    QVERIFY(button && button->mResource);
    const CG3DResChild *tip = nullptr;
    for (auto &c : button->mResource->mChildren)
        if (c->mResource && c->mResource->mType == EG3DRES_TOOLTIPP)
            tip = c.get();
    QVERIFY(tip);
    const auto alone = qScopeGuard([this] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != mZedore)
                w->hide();
    });
    // Pixels of the tooltip box's pale yellow (nearly opaque over what lies below) in a
    // picture saved as the menu saves it.
    const float *box = InterfaceWindow().mTooltipBox;
    const QColor boxColour = QColor::fromRgbF(box[0], box[1], box[2]);
    QVERIFY(boxColour.red() - boxColour.blue() > 25);
    auto tipPixels = [&] {
        QTemporaryDir dir;
        const QString path = dir.filePath("bild.png");
        const QImage picture = mZedore->SaveGlobePicture(path) ? QImage(path) : QImage();
        int n = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                n += std::abs(c.red() - boxColour.red()) < 16
                    && std::abs(c.green() - boxColour.green()) < 16
                    && std::abs(c.blue() - boxColour.blue()) < 16;
            }
        return picture.isNull() ? -1 : n;
    };
    const int ground = tipPixels();
    QVERIFY(ground >= 0);
    QVERIFY(!tip->Has(EG3DSTAT_SHOWN));
    // The real pointer rests on the button until the tooltip shows.
    const QPoint p = elementCentre("MenuButton");
    QTest::mouseMove(mZedore, p);
    moveTo(p);
    QTRY_VERIFY_WITH_TIMEOUT(tip->Has(EG3DSTAT_SHOWN), 10000);
    const int shown = tipPixels();
    QVERIFY2(shown > ground + 300, qPrintable(QString("%1 and %2").arg(ground).arg(shown)));
    clickElement("MenuButton");
    CQtTabDialog *menu = mZedore->MainMenu();
    QTRY_VERIFY(menu && menu->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    // Over to the menu: the pointer leaves the globe's window.
    QTest::mouseMove(menu, menu->rect().center());
    QTRY_VERIFY_WITH_TIMEOUT(!tip->Has(EG3DSTAT_SHOWN), 5000);
    const int saved = tipPixels();
    QVERIFY2(saved < ground + 30, qPrintable(QString("%1 and %2").arg(ground).arg(saved)));
}

// The panel's "?" and "S" open their pages on the web host of "config3.txt", where the
// stand-in serves them (the set-up's globe leads to a page, not to "not found").
void TestGlobeFrame::helpPagesOpenOnTheConfiguredHost_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("path");
    QTest::newRow("help") << QByteArray("HilfeButton") << "/tpx4/hilfe";
    QTest::newRow("school search") << QByteArray("SchulsuchButton") << "/schulsuche.php";
}

void TestGlobeFrame::helpPagesOpenOnTheConfiguredHost()
{
    QFETCH(QByteArray, button);
    QFETCH(QString, path);
    mCatcher.mUrls.clear();
    clickElement(button.constData());
    QTRY_COMPARE_WITH_TIMEOUT(mCatcher.mUrls.size(), 1, 5000);
    QCOMPARE(mCatcher.mUrls.first(), QUrl("http://" + mServer.Host() + path));
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    const std::unique_ptr<QNetworkReply> page(manager.get(QNetworkRequest(mCatcher.mUrls.first())));
    QTRY_VERIFY_WITH_TIMEOUT(page->isFinished(), 20000);
    QCOMPARE(page->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QVERIFY(page->header(QNetworkRequest::ContentTypeHeader).toString().startsWith("text/html"));
    QVERIFY(page->readAll().contains("<h1>"));
}

// A plain click on a placed material link fetches its file from the data server and opens it.
void TestGlobeFrame::clickOnAMaterialLinkOpensTheFile()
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

// A great circle under a kilometre shows in metres in either unit: half a kilometre is 500 m,
// also when the box speaks miles.
void TestGlobeFrame::shortMeasureShowsMetres_data()
{
    QTest::addColumn<int>("unitButton");
    QTest::newRow("kilometres") << 74;
    QTest::newRow("miles") << 75;
}

void TestGlobeFrame::shortMeasureShowsMetres()
{
    QFETCH(int, unitButton);
    CG3D_Engine *engine = mZedore->Engine();
    mZedore->SlotMeasureUnit(unitButton);
    mZedore->SlotSetToolMode(EToolMode(ETOOL_MEASURE));
    const auto restore = qScopeGuard([&] {
        engine->ClearMeasureCircles();
        mZedore->SlotMeasureUnit(74);
    });
    engine->ClearMeasureCircles();
    engine->AddMeasurePoint(engine->mFrontLong, engine->mFrontLati, 0);
    engine->AddMeasurePoint(engine->mFrontLong, engine->mFrontLati + 0.0045, 0);
    mZedore->mFrameTrace.mOrthodromeLine.clear();
    QVERIFY(!globerun::freshFrame(mZedore).isNull());
    // The frame sums the line as it draws it.
    double total = 0, loxodrome = 0, last = 0;
    engine->GetMeasureTotals(&total, &loxodrome, &last);
    QVERIFY2(last > 0.4 && last < 0.6, qPrintable(QString::number(last)));
    QCOMPARE(QString::fromLatin1(mZedore->mFrameTrace.mOrthodromeLine.c_str()),
        QString::fromLatin1(GetText(2)) + ' ' + QString::number(last * 1000, 'f', 1) + 'm');
}

QTEST_MAIN(TestGlobeFrame)
#include "tst_globeframe.moc"
