// The main widget's frame, built in this process and started from the program's folder against
// our stand-in server: the polar caps, the overview globe, a missing overlay's message, Qt's
// dialogs in German, the rotate button, the first screens at several sizes, the night view and
// its control, tooltips, names and graticule zoomed in, help pages and short measures.
#include <GL/glew.h>

#include "../../ScreenTools.h"
#include "GlobeFrameFixture.h"
#include "GlobeRunTools.h"
#include "InProcessGlobe.h"

#include "../../TestFolders.h"
#include "app/CQGL_VeltmarZedore.h"
#include "dialogs/base/CQtNightControlDialog.h"
#include "dialogs/base/CQtSucheingabeDialog.h"
#include "dialogs/mainmenu/CQtTabDialog.h"
#include "engine/CG3D_Engine.h"
#include "gl/CGL_StringList.h"
#include "gl/CGL_TextString.h"
#include "glui/CG3DResource.h"
#include "glui/CG3DResourceKnot.h"
#include "glui/CG3DResourceList.h"
#include "glui/CQGL_TPX_Interface.h"
#include "glui/EG3Dcom.h"
#include "server/CQGL_TPX_MapsXml.h"
#include "server/OsmTiles.h"
#include "util/GlobalValues.h"
#include "util/GreatCircle.h"
#include "util/MessageBoxes.h"
#include "util/TextTable.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <cmath>
#include <set>

class TestGlobeFrame : public GlobeFrameFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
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
    void namesAndGraticuleWhenZoomedIn_data();
    void namesAndGraticuleWhenZoomedIn();
    void firstScreensTidy_data();
    void firstScreensTidy();
    void firstScreenOfThisServer();
    void helpPagesOpenOnTheConfiguredHost_data();
    void helpPagesOpenOnTheConfiguredHost();
    void shortMeasureShowsMetres_data();
    void shortMeasureShowsMetres();

private:
    // Texts of the place labels and town labels the last frames showed.
    QStringList shownNames();
};

void TestGlobeFrame::initTestCase()
{
    startGlobe();
}

void TestGlobeFrame::init()
{
    resetGlobe();
}

void TestGlobeFrame::cleanupTestCase()
{
    stopGlobe();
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
