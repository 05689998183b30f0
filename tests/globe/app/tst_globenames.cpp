// Town names and the graticule over Germany as a user reaches them: the main widget built in
// this process against our stand-in server, every name layer on, zoomed in with wheel turns.
#include <GL/glew.h>

#include "../server/GlobeServerProcess.h"
#include "GlobeRunTools.h"
#include "InProcessGlobe.h"

#include "../../TestFolders.h"
#include "app/CQGL_VeltmarZedore.h"
#include "engine/CG3D_Engine.h"
#include "engine/CG3D_TownEngine.h"
#include "gl/CGL_Gradnetz.h"
#include "gl/CGL_StringList.h"
#include "gl/CGL_TextString.h"
#include "server/CQGL_TPX_Network.h"
#include "util/GlobalValues.h"

#include <GL/glu.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>

namespace {

const QString kProgramDir = testtools::buildPath("Sphaerix");
} // namespace

class TestGlobeNames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void zoomToBerlinAsksForEachTownSegmentOnce();
    void languageSwitchAsksTownsOnTheirWayAgain();
    void parallelsLieLevelInANorthUpView_data();
    void parallelsLieLevelInANorthUpView();
    void townBehindTheGroundHidesOnlyInATiltedView();
    void noLineAlongSixtyNorth_data();
    void noLineAlongSixtyNorth();
    void graticuleStaysWhenZoomedIn_data();
    void graticuleStaysWhenZoomedIn();

private:
    // Wheel turns at the view's centre until the camera is at or below km.
    void zoomInTo(double km);
    // Waits until the town requests have all been answered and nothing new is queued.
    // Names of the town labels and of the place labels the last frame drew.
    QStringList townNames() const;
    QStringList placeNames() const;

    QTemporaryDir mHome;
    GlobeServerProcess mServer;
    CQGL_VeltmarZedore *mZedore = nullptr;
};

void TestGlobeNames::initTestCase()
{
    const QString error = globerun::startGlobeAlone(mServer, mHome.path(), kProgramDir, &mZedore);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    mZedore->Engine()->SetEngineFlag(EG3D_FLAG_GRADNETZ, true);
    globerun::showEveryName(mZedore);
}

void TestGlobeNames::cleanupTestCase()
{
    if (mZedore)
        mZedore->hide();
    delete mZedore;
    mZedore = nullptr;
}

void TestGlobeNames::zoomInTo(double km)
{
    CG3D_Engine *engine = mZedore->Engine();
    const QPoint c(mZedore->width() / 2, (mZedore->height() + 62) / 2);
    for (int i = 0; i < 200 && engine->mHeightKm > km; ++i) {
        const int frames = mZedore->mFrameTrace.mFrames;
        QWheelEvent e(QPointF(c), QPointF(mZedore->mapToGlobal(c)), QPoint(), QPoint(0, -120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(mZedore, &e);
        // Each turn is drawn before the next, as a hand on the wheel sees it.
        QTRY_VERIFY(mZedore->mFrameTrace.mFrames != frames);
    }
}

QStringList TestGlobeNames::townNames() const
{
    QStringList names;
    const CG3D_TownEngine &towns = mZedore->Engine()->mTownEngine;
    if (towns.mLabels)
        for (const STownLabel &label : *towns.mLabels)
            if (!label.mHidden && label.mTown)
                // The first character is the size symbol.
                names << QString::fromLatin1(label.mTown->mLabel + 1);
    return names;
}

QStringList TestGlobeNames::placeNames() const
{
    QStringList names;
    if (CGL_StringList *layout = mZedore->Engine()->mStringList.Layout())
        for (const CGL_TextString *label : layout->mDrawnVec)
            names << QString::fromLatin1(LabelName(*label).c_str());
    return names;
}

// Zoomed in on Berlin with the wheel and left alone: the stand-in saw each town segment once
// (empty ones and those asked for while a reply was on its way included), none while idle,
// Berlin is named at 320 km, and no town carries a second name from the place labels.
void TestGlobeNames::zoomToBerlinAsksForEachTownSegmentOnce()
{
    CG3D_Engine *engine = mZedore->Engine();
    QVERIFY(mServer.Reset());
    engine->GotoView(13.4, 52.5, 12800, 0, 0);
    engine->mSettleCount = 1;
    zoomInTo(320);
    QVERIFY2(globerun::waitForTownsSettled(mZedore), "the town requests did not settle");
    // The tile queue's periodic look at the unchanged view, as an idle globe makes it.
    const int townRequests = globerun::requestTargets(mServer, "orte=1").size();
    for (int look = 0; look < 3; ++look) {
        engine->mSettleCount = 1;
        QVERIFY(globerun::waitForTownsSettled(mZedore));
    }
    const QStringList targets = globerun::requestTargets(mServer, "orte=1");
    QCOMPARE(targets.size(), townRequests);
    QMap<QString, int> seen;
    for (const QString &t : targets)
        ++seen[t];
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        QVERIFY2(it.value() == 1,
            qPrintable(QString("%1 asked %2 times").arg(it.key()).arg(it.value())));
    QVERIFY(!targets.isEmpty());

    QTRY_VERIFY_WITH_TIMEOUT(townNames().contains("Berlin"), 20000);
    QVERIFY(globerun::drawFrames(mZedore, 2));
    QDir().mkpath(testtools::buildPath("tests"));
    globerun::globeImage(mZedore).save(testtools::buildPath("tests/globe-towns-berlin-320km.png"));
    const QStringList towns = townNames(), places = placeNames();
    QVERIFY(towns.contains("Berlin"));
    for (const QString &town : towns)
        QVERIFY2(!places.contains(town), qPrintable(town + " is named twice"));
}

void TestGlobeNames::parallelsLieLevelInANorthUpView_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("latitude");
    QTest::newRow("320 km, 52 N") << 320.0 << 52.0;
    QTest::newRow("320 km, 53 N") << 320.0 << 53.0;
    QTest::newRow("1810 km, 50 N") << 1810.0 << 50.0;
}

// North up over Berlin, a parallel runs level across the screen: its points east and west of
// the centre, as the frame projects them, lie at the same height, and the graticule draws it.
void TestGlobeNames::parallelsLieLevelInANorthUpView()
{
    QFETCH(double, height);
    QFETCH(double, latitude);
    CG3D_Engine *engine = mZedore->Engine();
    engine->GotoView(13.4, 52.5, 12800, 0, 0);
    engine->mSettleCount = 1;
    zoomInTo(height);
    QCOMPARE(engine->mHeading, 0.0);
    const int frames = mZedore->mFrameTrace.mFrames;
    engine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    QTRY_VERIFY(mZedore->mFrameTrace.mFrames != frames);
    auto project = [&](double lon, double lat) {
        const double l = lon / 57.29577951308232, p = lat / 57.29577951308232;
        double x = 0, y = 0, z = 0;
        gluProject(-25 * std::cos(p) * std::cos(l), 25 * std::sin(p),
            25 * std::cos(p) * std::sin(l), engine->mModelViewMatrix, engine->mProjectionMatrix,
            engine->mViewport, &x, &y, &z);
        return QPointF(x, y);
    };
    const QPointF west = project(engine->mFrontLong - 1, latitude);
    const QPointF east = project(engine->mFrontLong + 1, latitude);
    const double degrees = std::atan2(east.y() - west.y(), east.x() - west.x()) * 57.29577951308232;
    QVERIFY2(east.x() > west.x() && std::abs(degrees) < 0.5, qPrintable(QString::number(degrees)));
    bool drawn = false;
    for (const SGradnetzLabel &label : engine->mGradnetz.mLabels)
        drawn = drawn || (label.mKind == 1 && std::abs(label.mLat - latitude) < 0.01);
    QVERIFY(drawn);
}

// A town under the ground (as behind a relief wall) keeps its label in a view from above; in
// a tilted view the frame's occlusion boxes find it hidden, while its neighbours in the view
// stay visible.
// The language is switched while the towns of a few segments are still on their way in
// German: those segments are asked for again in English, not left with the German answer.
void TestGlobeNames::languageSwitchAsksTownsOnTheirWayAgain()
{
    CG3D_Engine *engine = mZedore->Engine();
    const auto back = qScopeGuard([this] { mZedore->SlotChangeLanguage(ELANGUAGE_GERMAN); });
    mZedore->SlotChangeLanguage(ELANGUAGE_GERMAN);
    engine->GotoView(13.4, 52.5, 800, 0, 0);
    engine->mSettleCount = 1;
    QVERIFY(globerun::waitForTownsSettled(mZedore));
    // Two segments of the view, both loaded.
    const std::vector<CSegment> &visible = engine->mTownEngine.mVisibleSegments;
    QVERIFY(visible.size() >= 2);
    std::vector<CSegment> onTheWay(visible.begin(), visible.begin() + 2);
    for (CSegment &s : onTheWay)
        s.type = 9; // as the town request loop asks
    QVERIFY(mServer.Reset());
    // Asked for in German; before any answer the user picks English.
    engine->mTownEngine.ClearTowns();
    for (const CSegment &s : onTheWay)
        mZedore->NetworkOsm()->RequestTownSegment(s, ELANGUAGE_GERMAN);
    mZedore->SlotChangeLanguage(ELANGUAGE_ENGLISH);
    engine->mSettleCount = 1;
    QVERIFY(globerun::waitForTownsSettled(mZedore));
    const QStringList targets = globerun::requestTargets(mServer, "orte=1");
    for (const CSegment &s : onTheWay) {
        const QString english
            = QString("level=%1&xs=%2&ys=%3&lang=1").arg(s.level).arg(s.xs).arg(s.ys);
        bool asked = false;
        for (const QString &t : targets)
            asked = asked || t.contains(english);
        QVERIFY2(asked, qPrintable(english + " not in " + targets.join(" ")));
    }
}

void TestGlobeNames::townBehindTheGroundHidesOnlyInATiltedView()
{
    CG3D_Engine *engine = mZedore->Engine();
    CG3D_TownEngine &towns = engine->mTownEngine;
    engine->GotoView(13.4, 52.5, 12800, 0, 0);
    engine->mSettleCount = 1;
    zoomInTo(320);
    QVERIFY(globerun::waitForTownsSettled(mZedore));
    QTRY_VERIFY_WITH_TIMEOUT(townNames().contains("Berlin"), 20000);
    CG3D_Town *berlin = nullptr;
    for (const STownLabel &label : *towns.mLabels)
        if (QString::fromLatin1(label.mTown->mLabel + 1) == "Berlin")
            berlin = label.mTown;
    QVERIFY(berlin);
    const float height = berlin->mHeight;
    berlin->mHeight = -2000000;
    // Drawn: not decluttered away, and not found behind the ground by the last pass.
    auto shown = [&](const CG3D_Town *town) {
        for (const STownLabel &label : *towns.mLabels)
            if (label.mTown == town && !label.mHidden)
                return town->mOcclusionVisible || !towns.mOcclusionValid;
        return false;
    };
    auto frames = [this](int n) { return globerun::drawFrames(mZedore, n); };
    QVERIFY(frames(3));
    QVERIFY(shown(berlin));

    engine->mTilt = 40;
    QVERIFY(frames(3));
    const bool hiddenTilted = !shown(berlin);
    const QString state = QString("tilt %1, valid %2, visible %3")
                              .arg(engine->mTilt)
                              .arg(towns.mOcclusionValid)
                              .arg(berlin->mOcclusionVisible);
    // The neighbours on the ground that lie in the view, not decluttered away, all stay.
    QStringList neighbours, hidden;
    for (const STownLabel &label : *towns.mLabels) {
        const bool inView = label.mX0 >= 0 && label.mY0 >= 0 && label.mX0 < GlobalWindowWidth()
            && label.mY0 < GlobalViewHeight();
        if (label.mTown == berlin || label.mHidden || !inView)
            continue;
        const QString name = QString::fromLatin1(label.mTown->mLabel + 1);
        neighbours << name;
        if (!shown(label.mTown))
            hidden << name;
    }
    engine->mTilt = 0;
    QVERIFY(frames(3));
    const bool shownAgain = shown(berlin);
    berlin->mHeight = height;
    QVERIFY2(hiddenTilted, qPrintable(state));
    QVERIFY2(!neighbours.isEmpty() && hidden.isEmpty(),
        qPrintable(QString("in the tilted view %1 of the neighbours %2 are found behind the "
                           "ground")
                       .arg(hidden.join(", "), neighbours.join(", "))));
    QVERIFY(shownAgain);
}

void TestGlobeNames::noLineAlongSixtyNorth_data()
{
    QTest::addColumn<double>("height");
    for (double km : {4500.0, 3000.0, 1500.0, 800.0})
        QTest::newRow(qPrintable(QString("%1 km").arg(km))) << km;
}

// Over Scandinavia, north up, graticule off, once the tiles are in: no light line runs along
// 60 N (a seam of the drawn tiles, where the fills of two pieces of land or sea met and the
// paper showed between them). Along the parallel's projection, the pixels are lighter than
// those a few rows above and below at only a few places.
void TestGlobeNames::noLineAlongSixtyNorth()
{
    QFETCH(double, height);
    CG3D_Engine *engine = mZedore->Engine();
    engine->SetEngineFlag(EG3D_FLAG_GRADNETZ, false);
    const auto graticule
        = qScopeGuard([engine] { engine->SetEngineFlag(EG3D_FLAG_GRADNETZ, true); });
    engine->GotoView(15, 60, height, 0, 0);
    engine->mSettleCount = 1;
    QVERIFY(globerun::waitForTownsSettled(mZedore));
    QVERIFY(globerun::drawFrames(mZedore, 2));
    const QImage image = globerun::globeImage(mZedore);
    QVERIFY(!image.isNull());
    QDir().mkpath(testtools::buildPath("tests"));
    image.save(testtools::buildPath(QString("tests/globe-sixty-north-%1km.png").arg(int(height))));
    auto grey = [&](int x, int y) {
        const QRgb p = image.pixel(x, y);
        return qRed(p) + qGreen(p) + qBlue(p);
    };
    int lighter = 0, sampled = 0;
    for (double lon = 5; lon <= 25; lon += 0.1) {
        const double l = lon / 57.29577951308232, p = 60 / 57.29577951308232;
        double x = 0, y = 0, z = 0;
        gluProject(-25 * std::cos(p) * std::cos(l), 25 * std::sin(p),
            25 * std::cos(p) * std::sin(l), engine->mModelViewMatrix, engine->mProjectionMatrix,
            engine->mViewport, &x, &y, &z);
        const int px = int(x), py = image.height() - 1 - int(y);
        // Left of the panels and clear of the picture's edges.
        if (px < 0 || px >= image.width() - 260 || py < 8 || py >= image.height() - 160)
            continue;
        ++sampled;
        const int around = std::max(grey(px, py - 5), grey(px, py + 5));
        int line = 0;
        for (int dy = -2; dy <= 2; ++dy)
            line = std::max(line, grey(px, py + dy));
        lighter += line > around + 24 ? 1 : 0;
    }
    QVERIFY2(sampled > 50, qPrintable(QString::number(sampled)));
    QVERIFY2(lighter < sampled / 4,
        qPrintable(
            QString("%1 of %2 points along 60 N lie on a light line").arg(lighter).arg(sampled)));
}

void TestGlobeNames::graticuleStaysWhenZoomedIn_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("finest");
    QTest::newRow("19 km") << 19.0 << false;
    QTest::newRow("10 km") << 10.0 << true;
    QTest::newRow("3 km") << 3.0 << true;
}

// Zoomed in on Berlin with the wheel, the graticule keeps its lines and labels also at the
// levels past the one of its finest spacing: 2.5-minute lines around the centre, labelled in
// degrees, minutes and seconds.
void TestGlobeNames::graticuleStaysWhenZoomedIn()
{
    QFETCH(double, height);
    QFETCH(bool, finest);
    CG3D_Engine *engine = mZedore->Engine();
    engine->GotoView(13.4, 52.5, 12800, 0, 0);
    engine->mSettleCount = 1;
    zoomInTo(height);
    // A loaded machine draws deep zoom levels slowly: wait for the frames, not for a time.
    QTRY_VERIFY_WITH_TIMEOUT(engine->mSettleCount == 0, 30000);
    QVERIFY(globerun::drawFrames(mZedore, 2, 30000));
    QCOMPARE(engine->mLevel > 9, finest);
    const SGradnetzView view = engine->GetGradnetzView();
    QStringList meridians, parallels;
    for (const SGradnetzText &t : engine->mGradnetz.LabelTexts(view))
        (t.mLabel->mKind == 0 ? meridians : parallels) << QString::fromLatin1(t.mText.c_str());
    QVERIFY2(!meridians.isEmpty() && !parallels.isEmpty(),
        qPrintable(QString("level %1: %2 meridian and %3 parallel labels of %4")
                       .arg(engine->mLevel)
                       .arg(meridians.size())
                       .arg(parallels.size())
                       .arg(engine->mGradnetz.mLabels.size())));
    // Berlin lies east and north: the nearest labels read 13 degrees O and 52 degrees N.
    QVERIFY2(
        meridians.first().startsWith(QString::fromLatin1("13\xb0")), qPrintable(meridians.first()));
    QVERIFY(meridians.first().endsWith('O'));
    QVERIFY2(
        parallels.first().startsWith(QString::fromLatin1("52\xb0")), qPrintable(parallels.first()));
    QVERIFY(parallels.first().endsWith('N'));
}

QTEST_MAIN(TestGlobeNames)
#include "tst_globenames.moc"
