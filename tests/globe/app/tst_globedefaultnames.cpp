// Names on the globe as a teacher meets them on a first start: the main widget built in this
// process against our stand-in server, from a user folder without settings (the program copies
// its default "settings3.txt"), zoomed with wheel turns. Towns are named with the default
// layers, country names lie on their countries, river names keep their letters together.
#include <GL/glew.h>

#include "../server/GlobeServerProcess.h"
#include "GlobeRunTools.h"
#include "InProcessGlobe.h"

#include "../../TestFolders.h"
#include "../../TestTools.h"
#include "app/CQGL_VeltmarZedore.h"
#include "dialogs/base/CQtSuchergebnisDialog.h"
#include "engine/CG3D_Engine.h"
#include "engine/CG3D_TownEngine.h"
#include "gl/CGL_StringList.h"
#include "gl/CGL_TextString.h"
#include "server/CQGL_TPX_Network.h"

#include <GL/glu.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>

namespace {

const QString kProgramDir = testtools::buildPath("Sphaerix");
// The legend switch of the rivers' and lakes' names.
const int kWaterNames = 23;
} // namespace

class TestGlobeDefaultNames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void townsAreNamedWithTheStartLayers();
    void countryNamesLieOnTheirCountries_data();
    void countryNamesLieOnTheirCountries();
    void riverNamesKeepTheirLettersTogether_data();
    void riverNamesKeepTheirLettersTogether();
    void placeSearchListsEachPlaceOnce_data();
    void placeSearchListsEachPlaceOnce();

private:
    // From the whole globe over lon, lat down to km or just below, with wheel turns at the
    // view's centre, each drawn before the next.
    void zoomTo(double lon, double lat, double km);
    QStringList townNames() const;
    // The place label the last frame drew under that name, or null.
    const CGL_TextString *drawnPlace(const QString &name) const;
    QPointF project(const CVector3<double> &p) const;
    QPointF project(double lon, double lat) const;

    QTemporaryDir mHome;
    GlobeServerProcess mServer;
    CQGL_VeltmarZedore *mZedore = nullptr;
    QJsonArray mStates;
};

void TestGlobeDefaultNames::initTestCase()
{
    // The places as the label data's source names them, read by Python.
    const testtools::SToolResult places = testtools::runPython("-c",
        {"import json, sys; sys.path.insert(0, sys.argv[1]); import places; "
         "print(json.dumps(places.STATES))",
            testtools::sourcePath("tools/globedata")});
    QCOMPARE(places.exitCode, 0);
    mStates = QJsonDocument::fromJson(places.out).array();
    QVERIFY(!mStates.isEmpty());
    const QString error = globerun::startGlobeAlone(mServer, mHome.path(), kProgramDir, &mZedore,
        QStringList(), globerun::EViewSettings::Default);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestGlobeDefaultNames::cleanupTestCase()
{
    if (mZedore)
        mZedore->hide();
    delete mZedore;
    mZedore = nullptr;
}

void TestGlobeDefaultNames::zoomTo(double lon, double lat, double km)
{
    CG3D_Engine *engine = mZedore->Engine();
    engine->GotoView(lon, lat, 12800, 0, 0);
    engine->mSettleCount = 1;
    const QPoint c(mZedore->width() / 2, (mZedore->height() + 62) / 2);
    for (int i = 0; i < 200 && engine->mHeightKm > km; ++i) {
        const int frames = mZedore->mFrameTrace.mFrames;
        QWheelEvent e(QPointF(c), QPointF(mZedore->mapToGlobal(c)), QPoint(), QPoint(0, -120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(mZedore, &e);
        QTRY_VERIFY_WITH_TIMEOUT(mZedore->mFrameTrace.mFrames != frames, 60000);
    }
    QVERIFY(engine->mHeightKm <= km);
    // The labels are chosen once the view has settled; then one more frame draws them.
    QTRY_VERIFY_WITH_TIMEOUT(engine->mSettleCount == 0, 60000);
    QVERIFY(globerun::drawFrames(mZedore, 2, 60000));
}

QStringList TestGlobeDefaultNames::townNames() const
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

const CGL_TextString *TestGlobeDefaultNames::drawnPlace(const QString &name) const
{
    if (CGL_StringList *layout = mZedore->Engine()->mStringList.Layout())
        for (const CGL_TextString *label : layout->mDrawnVec)
            if (QString::fromLatin1(LabelName(*label).c_str()) == name)
                return label;
    return nullptr;
}

QPointF TestGlobeDefaultNames::project(const CVector3<double> &p) const
{
    const CG3D_Engine *engine = mZedore->Engine();
    double x = 0, y = 0, z = 0;
    gluProject(p.x, p.y, p.z, engine->mModelViewMatrix, engine->mProjectionMatrix,
        engine->mViewport, &x, &y, &z);
    return QPointF(x, y);
}

QPointF TestGlobeDefaultNames::project(double lon, double lat) const
{
    const double l = lon / 57.29577951308232, p = lat / 57.29577951308232;
    return project(CVector3<double>(
        -25 * std::cos(p) * std::cos(l), 25 * std::sin(p), 25 * std::cos(p) * std::sin(l)));
}

// With the layers a first start switches on, the town engine names Berlin at 320 km over
// it, and Hamburg, which is no national capital, beside it.
void TestGlobeDefaultNames::townsAreNamedWithTheStartLayers()
{
    zoomTo(13.4, 52.5, 320);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(globerun::waitForTownsSettled(mZedore), "the town requests did not settle");
    QTRY_VERIFY_WITH_TIMEOUT(townNames().contains("Berlin"), 60000);
    zoomTo(10.0, 53.55, 320);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(globerun::waitForTownsSettled(mZedore));
    QTRY_VERIFY2_WITH_TIMEOUT(
        townNames().contains("Hamburg"), qPrintable(townNames().join(", ")), 60000);
}

void TestGlobeDefaultNames::countryNamesLieOnTheirCountries_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"Deutschland", "Niederlande", "Tschechien", "Schweiz"})
        QTest::newRow(name) << name;
}

// Zoomed in over a country to 2,000 km, its name is drawn centred on the country's point in
// the label data's source: the middle of the glyphs lies within a tenth of the name's length
// of it, across and along.
void TestGlobeDefaultNames::countryNamesLieOnTheirCountries()
{
    QFETCH(QString, name);
    double lon = 0, lat = 0;
    bool known = false;
    for (const QJsonValue &state : mStates) {
        const QJsonArray row = state.toArray();
        if (row.at(2).toString() == name) {
            lon = row.at(0).toDouble();
            lat = row.at(1).toDouble();
            known = true;
        }
    }
    QVERIFY(known);
    zoomTo(lon, lat, 2000);
    if (QTest::currentTestFailed())
        return;
    const CGL_TextString *label = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((label = drawnPlace(name)) != nullptr, 60000);
    double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
    for (const STextChar &c : label->mChars) {
        if (c.mCode == ' ' || !(c.mFlags & 1))
            continue;
        for (const CVector3<double> &corner : c.mCorner) {
            const QPointF p = project(corner);
            left = std::min(left, p.x());
            right = std::max(right, p.x());
            bottom = std::min(bottom, p.y());
            top = std::max(top, p.y());
        }
    }
    QVERIFY(left < right);
    const QRectF box(QPointF(left, bottom), QPointF(right, top));
    const QPointF place = project(lon, lat);
    const QPointF off = box.center() - place;
    QVERIFY2(std::abs(off.x()) <= box.width() / 10 && std::abs(off.y()) <= box.width() / 10,
        qPrintable(QString("at %1 km the name's middle lies (%2, %3) pixels off its place, the "
                           "name is %4 pixels long")
                       .arg(mZedore->Engine()->mHeightKm)
                       .arg(off.x())
                       .arg(off.y())
                       .arg(box.width())));
}

void TestGlobeDefaultNames::riverNamesKeepTheirLettersTogether_data()
{
    QTest::addColumn<double>("height");
    for (double km : {300.0, 1200.0})
        QTest::newRow(qPrintable(QString("%1 km").arg(km))) << km;
}

// Over the Rhine, with the river names on: "Rhein" is written with its letters side by side,
// each next to the one before at about the letters' own width, neither spread apart
// ("R h e i n") nor run into one another.
void TestGlobeDefaultNames::riverNamesKeepTheirLettersTogether()
{
    QFETCH(double, height);
    CG3D_Engine *engine = mZedore->Engine();
    engine->SetFlag(kWaterNames, true);
    zoomTo(7.6, 50.4, height);
    if (QTest::currentTestFailed())
        return;
    const CGL_TextString *label = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((label = drawnPlace("Rhein")) != nullptr, 60000);
    QDir().mkpath(testtools::buildPath("tests"));
    globerun::globeImage(mZedore).save(
        testtools::buildPath(QString("tests/globe-rhein-%1km.png").arg(int(height))));
    QVector<QPointF> centres;
    QVector<double> widths;
    for (const STextChar &c : label->mChars) {
        if (c.mCode == ' ')
            continue;
        QPointF sum;
        for (const CVector3<double> &corner : c.mCorner)
            sum += project(corner);
        centres << sum / 4;
        widths << QLineF(project(c.mCorner[0]), project(c.mCorner[1])).length();
    }
    QCOMPARE(centres.size(), 5);
    QStringList steps;
    bool together = true;
    for (int i = 1; i < centres.size(); ++i) {
        const double ratio
            = QLineF(centres[i - 1], centres[i]).length() / ((widths[i - 1] + widths[i]) / 2);
        steps << QString::number(ratio, 'f', 2);
        together = together && ratio >= 0.8 && ratio <= 1.6;
    }
    QVERIFY2(together,
        qPrintable(QString("at %1 km the letters stand %2 of their widths apart")
                       .arg(engine->mHeightKm)
                       .arg(steps.join(", "))));
}

void TestGlobeDefaultNames::placeSearchListsEachPlaceOnce_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"Deutschland", "Nordsee", "Rhein"})
        QTest::newRow(name) << name;
}

// A place written for several bands of heights is one hit of the search, and a click on it
// flies to where that name is drawn, highlighted.
void TestGlobeDefaultNames::placeSearchListsEachPlaceOnce()
{
    QFETCH(QString, name);
    CG3D_Engine *engine = mZedore->Engine();
    engine->SetFlag(kWaterNames, true);
    CQtSuchergebnisDialog *results = mZedore->SearchResults();
    QVERIFY(results);
    auto *table = results->findChild<QTableWidget *>("SuchErgTableWidget");
    QVERIFY(table);
    // As the main menu's search field sends it.
    mZedore->SlotSuchDialog(name);
    auto rows = [&] {
        QList<int> out;
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 0) && table->item(r, 0)->text() == name)
                out << r;
        return out;
    };
    QTRY_VERIFY_WITH_TIMEOUT(!rows().isEmpty(), 60000);
    // The town search's answer and the places are in: nothing more comes.
    QVERIFY(globerun::waitUntilSteady([&] { return table->rowCount(); }, 1000, 60000));
    QCOMPARE(rows().size(), 1);
    const QRect cell = table->visualItemRect(table->item(rows().front(), 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    results->hide();
    engine->mSettleCount = 1;
    QTRY_VERIFY_WITH_TIMEOUT(engine->mSettleCount == 0, 60000);
    const CGL_TextString *label = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((label = drawnPlace(name)) && (label->mFlags & 8), 60000);
}

QTEST_MAIN(TestGlobeDefaultNames)
#include "tst_globedefaultnames.moc"
