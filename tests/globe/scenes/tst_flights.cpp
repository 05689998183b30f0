// Camera moves: flights along the flypath with their step counts and speed changes, the
// fly-to animation, zoom, levels and going to a place; the flypath file and its server list.
#include "GlTestContext.h"

#include "../../FileSizeLimit.h"

#include "../engine/EngineTestTools.h"
#include "engine/CG3D_Engine.h"
#include "scenes/CGL_ToolDraw.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

class TestFlights : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void flightSteps();
    void speedChangeKeepsPlace();
    void flightWithoutSteps();
    void endlessFlightCountsRounds();
    void flyTo_data();
    void flyTo();
    void flyStepMovesCamera();
    void gotoLongLat_data();
    void gotoLongLat();
    void levels_data();
    void levels();
    void zoom();
    void flypathFile();
    void flypathFileReading_data();
    void flypathFileReading();
    void flypathServerList();
    void flypathServerListOnAFullDisk();

private:
    // A flypath of the given points (longitude, latitude) in the editor.
    void makePath(const std::vector<std::pair<double, double>> &points);

    GlTestContext mGl;
    enginetest::SCaughtBoxes mBoxes;
    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<CG3D_Engine> mEngine;
};

void TestFlights::initTestCase()
{
    QVERIFY2(mGl.Create(64, 64), qPrintable(mGl.Error()));
    enginetest::setWindow(64, 64);
    mBoxes.Install();
}

void TestFlights::init()
{
    mGl.MakeCurrent();
    mDir = std::make_unique<QTemporaryDir>();
    mEngine = std::make_unique<CG3D_Engine>();
    mEngine->mPaths.mTemp = mDir->path().toStdString();
}

void TestFlights::cleanup()
{
    mGl.MakeCurrent();
    mEngine.reset();
    mDir.reset();
}

void TestFlights::makePath(const std::vector<std::pair<double, double>> &points)
{
    mEngine->InitFlypathEditor();
    CGL_ToolDraw &path = *mEngine->mFlypathEdit;
    path.NewLine(SLineStyle());
    for (const auto &p : points)
        path.AddPoint(p.first, p.second, 0, false);
}

void TestFlights::flightSteps()
{
    // A spline of length 60 from 7000 km at speed index 5: floor(floor(428.57) * 2.0).
    makePath({{0, 0}, {30, 0}, {60, 0}});
    mEngine->mHeightKm = 7000;
    mEngine->SetFlySpeedIndex(5);
    QVERIFY(mEngine->InitFlyPath());
    QCOMPARE(mEngine->mPathsSteps, 856);
    QVERIFY(mEngine->mFlypathEdit->mHideLines);
    QVERIFY(mEngine->FlyAlongPath());
    QCOMPARE(mEngine->mPathsStep, 1);
    QCOMPARE(mEngine->mFrontLong, 0.0);
    // Heading along the route eastwards, from the mean of recent directions.
    double last = mEngine->mFrontLong;
    for (int i = 0; i < 99; ++i) {
        mEngine->FlyAlongPath();
        QVERIFY(mEngine->mFrontLong > last);
        last = mEngine->mFrontLong;
    }
    QVERIFY(last < 60);
    QVERIFY(std::fabs(std::fabs(mEngine->mHeading) - 90) < 1e-6
        || std::fabs(mEngine->mHeading - 270) < 1e-6);
    mEngine->mPathsStep = 856;
    mEngine->mRedrawCount = 0;
    QVERIFY(!mEngine->FlyAlongPath());
    QCOMPARE(mEngine->mRedrawCount, 100);
    mEngine->ResetFlypathEdit();
    QVERIFY(!mEngine->mFlypathEdit->mHideLines);
}

void TestFlights::speedChangeKeepsPlace()
{
    makePath({{0, 0}, {60, 0}});
    mEngine->mHeightKm = 5000;
    mEngine->SetFlySpeedIndex(5);
    QVERIFY(mEngine->InitFlyPath());
    mEngine->mPathsStep = 600;
    mEngine->ChangeSpeed(2);
    QCOMPARE(mEngine->mPathsSteps, 4050);
    QCOMPARE(mEngine->mPathsStep, 2025);
    QCOMPARE(mEngine->mFlySpeedFactor, 6.75f);
    // Not flying yet: only the speed, from the start.
    mEngine->mPathsStep = 0;
    mEngine->ChangeSpeed(12);
    QCOMPARE(mEngine->mFlySpeedFactor, 0.76f);
    QCOMPARE(mEngine->mPathsSteps, 4050);
}

void TestFlights::flightWithoutSteps()
{
    QVERIFY(!mEngine->InitFlyPath()); // no editor
    mEngine->InitFlypathEditor();
    QVERIFY(!mEngine->InitFlyPath()); // no polygon
    makePath({{10, 10}});
    QVERIFY(mEngine->InitFlyPath());
    QCOMPARE(mEngine->mPathsSteps, 0);
    QVERIFY(!mEngine->FlyAlongPath());
    // A camera height of 0 gives a finite flight.
    makePath({{0, 0}, {1, 0}});
    mEngine->mFlypathEdit->mPolygonList.erase(mEngine->mFlypathEdit->mPolygonList.begin());
    mEngine->mHeightKm = 0;
    QVERIFY(mEngine->InitFlyPath());
    QVERIFY(mEngine->mPathsSteps > 0);
    QVERIFY(mEngine->FlyAlongPath());
    QVERIFY(std::isfinite(mEngine->mHeading));
}

void TestFlights::endlessFlightCountsRounds()
{
    makePath({{0, 0}, {10, 0}, {10, 10}});
    mEngine->mHeightKm = 500000; // few steps
    mEngine->SetFlyEndless(true);
    mEngine->SetFlySpeedIndex(9);
    QVERIFY(mEngine->InitFlyPath());
    const int steps = mEngine->mPathsSteps;
    QVERIFY(steps > 0);
    for (int i = 0; i < 3 * steps; ++i)
        QVERIFY(mEngine->FlyAlongPath());
    QCOMPARE(mEngine->mPathsRounds, 3);
    QCOMPARE(mEngine->mPathsStep, 0);
}

void TestFlights::flyTo_data()
{
    QTest::addColumn<double>("lat0");
    QTest::addColumn<double>("lon0");
    QTest::addColumn<double>("lat1");
    QTest::addColumn<double>("lon1");
    QTest::addColumn<int>("steps");
    QTest::addColumn<double>("arc");
    QTest::newRow("2 degrees") << 0.0 << 0.0 << 0.0 << 2.0 << 100 << 200.0;
    QTest::newRow("15 degrees") << 10.0 << 0.0 << 10.0 << 15.0 << 200 << 1500.0;
    QTest::newRow("200 degrees") << -80.0 << 0.0 << 80.0 << 120.0 << 200 << 12800.0;
    QTest::newRow("7 degrees") << 0.0 << 175.0 << 0.0 << -178.0 << 140 << 700.0;
}

void TestFlights::flyTo()
{
    QFETCH(double, lat0);
    QFETCH(double, lon0);
    QFETCH(double, lat1);
    QFETCH(double, lon1);
    QFETCH(int, steps);
    QFETCH(double, arc);
    CG3D_FlyTo f;
    f.Start(lat0, lon0, lon1, lat1, 1000, 2000);
    QCOMPARE(f.mSteps, steps);
    QVERIFY(std::fabs(f.mArcHeight - arc) < 1e-9);
    int r = 0, n = 0;
    double top = 0;
    while ((r = f.Step()) == 1) {
        ++n;
        top = std::max(top, f.mHeight);
    }
    QCOMPARE(r, 2);
    QCOMPARE(n + 1, steps);
    QVERIFY(std::fabs(f.mHeight - 2000) < 1e-6);
    QVERIFY(std::fabs(std::remainder(f.mLongitude - lon1, 360.0)) < 1e-9);
    QVERIFY(std::fabs(f.mLatitude - lat1) < 1e-9);
    QVERIFY(top > 1500 + arc * 0.99);
    QCOMPARE(f.Step(), 0);
    QCOMPARE(f.mSteps, -1);
}

void TestFlights::flyStepMovesCamera()
{
    mEngine->mLandscape = ELANDSCAPE_SATELLITE;
    mEngine->GotoLongLat(0, 0);
    mEngine->mHeightKm = 1000;
    mEngine->StartFly(10, 50, 300);
    QVERIFY(mEngine->mFlyTarget.mPending);
    mEngine->SetEngineFlag(EG3D_FLAG_RELIEFCHANGED, true);
    QCOMPARE(mEngine->FlyStep(), 0);
    QCOMPARE(mEngine->mFrontLong, 0.0);
    mEngine->ClearEngineFlag(EG3D_FLAG_RELIEFCHANGED);
    int r = 0, n = 0;
    while ((r = mEngine->FlyStep()) == 1)
        ++n;
    QCOMPARE(r, 2);
    QVERIFY(std::fabs(mEngine->mFrontLong - 10) < 1e-9);
    QVERIFY(std::fabs(mEngine->mFrontLati - 50) < 1e-9);
    QVERIFY(std::fabs(mEngine->mHeightKm - 300) < 1e-6);
    QVERIFY(mEngine->GetEngineFlag(EG3D_FLAG_REDRAW));
    QCOMPARE(mEngine->FlyStep(), 0);
    // The region form: the middle, at a height by the width.
    mEngine->StartFlyToRegion(0, 36, 40, 60);
    QCOMPARE(mEngine->mFlyTarget.mLon, 18.0);
    QCOMPARE(mEngine->mFlyTarget.mHeightKm, 5000.0);
}

void TestFlights::gotoLongLat_data()
{
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("wantLon");
    QTest::addColumn<double>("wantLat");
    QTest::newRow("beyond both ranges") << 190.0 << 95.0 << -170.0 << -85.0;
    QTest::newRow("far west and south") << -550.0 << -100.0 << 170.0 << 80.0;
    QTest::newRow("in range") << 13.4 << 52.5 << 13.4 << 52.5;
}

void TestFlights::gotoLongLat()
{
    QFETCH(double, lon);
    QFETCH(double, lat);
    QFETCH(double, wantLon);
    QFETCH(double, wantLat);
    mEngine->GotoLongLat(lon, lat);
    QVERIFY(std::fabs(mEngine->mFrontLong - wantLon) < 1e-9);
    QVERIFY(std::fabs(mEngine->mFrontLati - wantLat) < 1e-9);
    QVERIFY(std::fabs(mEngine->mLonAngle - (-wantLon - 90)) < 1e-9);
    QCOMPARE(mEngine->mRedrawCount, 30);
    QVERIFY(mEngine->GetEngineFlag(EG3D_FLAG_REDRAW));
    mEngine->GotoView(20, 10, 700, 33, 12);
    QCOMPARE(mEngine->mHeading, 33.0);
    QCOMPARE(mEngine->mTilt, 12.0);
    QCOMPARE(mEngine->mHeightKm, 700.0);
}

void TestFlights::levels_data()
{
    QTest::addColumn<int>("landscape");
    QTest::addColumn<double>("km");
    QTest::addColumn<int>("level");
    QTest::newRow("satellite 0.5 km") << 1 << 0.5 << 14;
    QTest::newRow("satellite 100 km") << 1 << 100.0 << 6;
    QTest::newRow("satellite 92 km") << 1 << 92.0 << 7;
    QTest::newRow("satellite 94 km") << 1 << 94.0 << 6;
    QTest::newRow("physical 92 km") << 0 << 92.0 << 7;
    QTest::newRow("physical 5 km") << 0 << 5.0 << 7;
    QTest::newRow("physical 7000 km") << 0 << 7000.0 << 0;
}

void TestFlights::levels()
{
    QFETCH(int, landscape);
    QFETCH(double, km);
    QFETCH(int, level);
    mEngine->mLandscape = landscape;
    mEngine->mHeightKm = km;
    mEngine->UpdateLevel();
    QCOMPARE(mEngine->mLevel, level);
}

void TestFlights::zoom()
{
    mEngine->mLandscape = ELANDSCAPE_SATELLITE;
    mEngine->mHeightKm = 5000;
    QVERIFY(mEngine->Zoom(10));
    QCOMPARE(mEngine->mHeightKm, 12800.0);
    QVERIFY(!mEngine->Zoom(0.5));
    QCOMPARE(mEngine->mHeightKm, 6400.0);
    QCOMPARE(mEngine->mRedrawCount, 30);
    QVERIFY(mEngine->Zoom(1e-9));
    QCOMPARE(mEngine->mHeightKm, 0.5);
    // Steps: farther by 2^(1/4), closer by 2^(1/8); never beyond 12800 or below the floor.
    mEngine->mHeightKm = 1000;
    mEngine->ZoomStep(1);
    QVERIFY(std::fabs(mEngine->mHeightKm - 1000 * std::pow(2, 0.25)) < 1e-9);
    QVERIFY(mEngine->mZoomStepped);
    mEngine->ClearZoomStepped();
    mEngine->ZoomStep(-1);
    QVERIFY(std::fabs(mEngine->mHeightKm - 1000 * std::pow(2, 0.125)) < 1e-9);
    mEngine->mHeightKm = 12000;
    mEngine->ZoomStep(1);
    QCOMPARE(mEngine->mHeightKm, 12800.0);
    mEngine->mLandscape = ELANDSCAPE_PHYSICAL;
    mEngine->mHeightKm = 5.2;
    mEngine->ZoomStep(-1);
    QCOMPARE(mEngine->mHeightKm, 5.0);
    mEngine->mHeightKm = 4;
    mEngine->ClearZoomStepped();
    mEngine->ZoomStep(-1); // already below the floor: nothing
    QCOMPARE(mEngine->mHeightKm, 4.0);
    QVERIFY(!mEngine->mZoomStepped);
}

void TestFlights::flypathFile()
{
    std::string user = "Frau M&M";
    mEngine->mUserAccount = &user;
    mEngine->mTilt = 15;
    mEngine->mHeightKm = 1234.5678;
    makePath({{13.4049999, 52.52}, {0.000123, -0.0000150}});
    mEngine->mFlypathEdit->mPolygonList.front()->mVertices[1].mHeight = 0.5;
    const std::string path = mDir->path().toStdString() + "/f.xml";
    QVERIFY(mEngine->mFlypathEdit->SaveXml(path.c_str(), "Rundflug <1>", *mEngine));
    QFile f(QString::fromStdString(path));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    QCOMPARE(text,
        QByteArray("<!-- [Rundflug &#60;1&#62;] -->\n<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<tpx-flypath>\n<document>\n<user>Frau M&#38;M</user>\n"
                   "<name>Rundflug &#60;1&#62;</name>\n<flypath>\n<tilt>15</tilt>\n"
                   "<altitude>1234.57</altitude>\n  <vert>13.405 52.52 0</vert>\n"
                   "  <vert>0.000123 -1.5e-05 0.5</vert>\n</flypath>\n</document>\n"
                   "</tpx-flypath>\n"));
    // The name comment comes before the declaration; the XML behind it is well formed.
    const QString xmlPart = mDir->path() + "/f_xml.xml";
    QFile part(xmlPart);
    QVERIFY(part.open(QIODevice::WriteOnly));
    part.write(text.mid(text.indexOf('\n') + 1));
    part.close();
    QCOMPARE(QProcess::execute("xmllint", {"--noout", xmlPart}), 0);
    // Read back: the points are the first listed line, current, heights as written.
    CGL_ToolDraw other;
    const float red[4] = {1, 0, 0, 1};
    other.NewLine(*other.AddStyle(red, 1));
    other.AddPoint(1, 1, 0, false);
    double view[4] = {-1, -1, -1, -1};
    QVERIFY(other.LoadXml(path, view));
    QCOMPARE(int(other.mPolygonList.size()), 1);
    QCOMPARE(other.mCurrentPoly, other.mPolygonList.front().get());
    QCOMPARE(int(other.mCurrentPoly->mVertices.size()), 2);
    QCOMPARE(other.mCurrentPoly->mVertices[1].mHeight, 0.5);
    QCOMPARE(view[0], 13.405);
    QCOMPARE(view[2], 1234.57);
    QCOMPARE(view[3], 15.0);
    // Nothing to save: false, the file stays, empty.
    CGL_ToolDraw empty;
    QVERIFY(!empty.SaveXml(path.c_str(), "x", *mEngine));
}

void TestFlights::flypathFileReading_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("points");
    QTest::addColumn<QList<double>>("first");
    QTest::addColumn<QList<double>>("view");
    QTest::newRow("two values: height 0")
        << QByteArray("<tpx-flypath><document><vert>5 6</vert></document></tpx-flypath>") << 1
        << QList<double> {5, 6, 0} << QList<double> {5, 6, -1, -1};
    QTest::newRow("one value") << QByteArray(
        "<document><tilt>3</tilt><vert>7</vert><altitude>9</altitude></document>")
                               << 1 << QList<double> {7, 0, 0} << QList<double> {7, 0, 9, 3};
    QTest::newRow("no points") << QByteArray("<document><altitude>9</altitude></document>") << 0
                               << QList<double> {} << QList<double> {-1, -1, 9, -1};
}

void TestFlights::flypathFileReading()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, points);
    QFETCH(QList<double>, first);
    QFETCH(QList<double>, view);
    const QString path = mDir->path() + "/r.xml";
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(xml);
    f.close();
    CGL_ToolDraw tool;
    double got[4] = {-1, -1, -1, -1};
    QVERIFY(tool.LoadXml(path.toStdString(), got));
    QCOMPARE(int(tool.mPolygonList.front()->mVertices.size()), points);
    if (points) {
        const SPolyVertex &v = tool.mPolygonList.front()->mVertices[0];
        QCOMPARE(QList<double>({v.mLong, v.mLati, v.mHeight}), first);
    }
    QCOMPARE(QList<double>({got[0], got[1], got[2], got[3]}), view);
    // Without a document element the tool stays as it was.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<tpx-flypath/>");
    f.close();
    QVERIFY(!tool.LoadXml(path.toStdString(), got));
    QCOMPARE(int(tool.mPolygonList.size()), 1);
}

void TestFlights::flypathServerList()
{
    int exists = -1;
    std::string file, path;
    makePath({{1, 2}, {3, 4}});
    QVERIFY(!mEngine->SaveFlypathServer("A", exists, file, path, false)); // no list yet
    const std::string list = mDir->path().toStdString() + "/flighlist_temp.txt";
    mEngine->SetServerFlypathList(list);
    QVERIFY(mEngine->SaveFlypathServer("A", exists, file, path, false));
    QCOMPARE(exists, 0);
    QCOMPARE(file, std::string("000001.xml"));
    QCOMPARE(path, mDir->path().toStdString() + "/000001.xml");
    QVERIFY(QFile::exists(QString::fromStdString(path)));
    QVERIFY(!mEngine->SaveFlypathServer("A", exists, file, path, false));
    QCOMPARE(exists, 1);
    // Overwriting takes the old entry out; the new one follows the last entry.
    QVERIFY(mEngine->SaveFlypathServer("B", exists, file, path, false));
    QVERIFY(mEngine->SaveFlypathServer("A", exists, file, path, true));
    QCOMPARE(file, std::string("000003.xml"));
    QCOMPARE(mEngine->WriteServerFlypathList(), list);
    QFile f(QString::fromStdString(list));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("SCENE\t2\tB\t000002.xml\r\nSCENE\t3\tA\t000003.xml\r\n"));
    std::string name;
    QVERIFY(mEngine->GetFlypathFilename("A", name));
    QCOMPARE(name, std::string("000003.xml"));
    // Loading the saved file shows its start.
    QFile saved(QString::fromStdString(path));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QVERIFY(mEngine->LoadServerFlypath(bytes.constData(), bytes.size()));
    QVERIFY(std::fabs(mEngine->mFrontLong - 1) < 1e-9);
    QVERIFY(std::fabs(mEngine->mFrontLati - 2) < 1e-9);
    QVERIFY(mEngine->FlypathLoeschenServer("A"));
    QVERIFY(!mEngine->FlypathLoeschenServer("A"));
    QVERIFY(mEngine->FlypathLoeschenServer("B"));
    std::vector<SSzeneListEntry> entries;
    mEngine->FillUserFlypathList(entries);
    QVERIFY(entries.empty());
}

// A full disk: a save, an overwrite or a deletion whose file cannot be written fails, names the
// file and leaves the list as it was, the overwritten entry included.
void TestFlights::flypathServerListOnAFullDisk()
{
    int exists = -1;
    std::string file, path, failed;
    makePath({{1, 2}, {3, 4}});
    const std::string dir = mDir->path().toStdString();
    const std::string list = dir + "/flighlist_temp.txt";
    mEngine->SetServerFlypathList(list);
    QVERIFY(mEngine->SaveFlypathServer("A", exists, file, path, false));
    QVERIFY(mEngine->SaveFlypathServer("B", exists, file, path, false));
    const QByteArray before("SCENE\t1\tA\t000001.xml\r\nSCENE\t2\tB\t000002.xml\r\n");
    auto listFile = [&list] {
        QFile f(QString::fromStdString(list));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QCOMPARE(listFile(), before);
    std::string name;
    {
        testtools::FileSizeLimit full(0);
        QVERIFY(full.active());
        QVERIFY(!mEngine->SaveFlypathServer("A", exists, file, path, true, &failed));
        QCOMPARE(exists, 0);
        QCOMPARE(failed, list);
        QVERIFY(file.empty() && path.empty());
        QVERIFY(mEngine->GetFlypathFilename("A", name));
        QCOMPARE(name, std::string("000001.xml"));
        QCOMPARE(mEngine->WriteServerFlypathList(), std::string());
        failed.clear();
        QVERIFY(!mEngine->FlypathLoeschenServer("B", &failed));
        QCOMPARE(failed, list);
        QVERIFY(mEngine->GetFlypathFilename("B", name));
    }
    {
        // Room for the list, not for the flypath file.
        testtools::FileSizeLimit nearlyFull(150);
        QVERIFY(nearlyFull.active());
        failed.clear();
        QVERIFY(!mEngine->SaveFlypathServer("C", exists, file, path, false, &failed));
        QCOMPARE(failed, dir + "/000003.xml");
        QVERIFY(!mEngine->GetFlypathFilename("C", name));
    }
    QVERIFY(!QFile::exists(QString::fromStdString(dir + "/000003.xml")));
    QCOMPARE(listFile(), before);
    std::vector<SSzeneListEntry> entries;
    mEngine->FillUserFlypathList(entries);
    QCOMPARE(int(entries.size()), 2);
    // With room again the numbering goes on as if nothing had happened.
    QVERIFY(mEngine->SaveFlypathServer("C", exists, file, path, false));
    QCOMPARE(file, std::string("000003.xml"));
    QCOMPARE(mEngine->WriteServerFlypathList(), list);
    QCOMPARE(listFile(), before + "SCENE\t3\tC\t000003.xml\r\n");
}

QTEST_MAIN(TestFlights)
#include "tst_flights.moc"
