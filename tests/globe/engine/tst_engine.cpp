// The engine object without its start-up data: flags, version info and atlas set, camera
// arithmetic, replay files, the visible segment set, the segment index map and the hand-off
// file. The engine needs a GL context from its constructor on.
#include "GlTestContext.h"

#include "../../TestFolders.h"
#include "../../TestTools.h"
#include "EngineTestTools.h"
#include "engine/CG3D_Engine.h"
#include "engine/MapCodes.h"
#include "engine/TpxFile.h"
#include "scenes/CG3D_LocalScene.h"
#include "server/SGlobalVars.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"
#include "util/ShellFolders.h"
#include "util/TraceHooks.h"

#include <QScopeGuard>
#include <QtTest>

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(CSegment)

using testtools::readFile;
using testtools::runPython;
using testtools::SToolResult;
using testtools::writeFile;

namespace {

const QString kTpxTool = testtools::sourcePath("tools/tpxfile/tpxfile.py");
const QString kReplayTool = testtools::sourcePath("tools/g3dreplay/g3dreplay.py");

// Angle in degrees of a rotation about x (or z) kept in a camera matrix.
double angleAboutX(const CGL_MatObject<double> &m)
{
    return std::atan2(m.At(2, 1), m.At(1, 1)) * 180 / M_PI;
}
double angleAboutZ(const CGL_MatObject<double> &m)
{
    return std::atan2(m.At(1, 0), m.At(0, 0)) * 180 / M_PI;
}

// Points the view centre at a longitude and latitude.
void lookAt(CG3D_Engine &e, double lon, double lat)
{
    e.mLonAngle = -lon - 90;
    e.mLatAngle = -lat;
    e.CalcCenterPosition(nullptr);
}

} // namespace

class TestEngine : public QObject
{
    Q_OBJECT

private:
    GlTestContext mGl;
    QTemporaryDir mDir;
    enginetest::SCaughtBoxes mCaught;

    std::unique_ptr<CG3D_Engine> engine()
    {
        mGl.MakeCurrent();
        auto e = std::make_unique<CG3D_Engine>();
        e->SetGroundHeightKm(0);
        return e;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(mGl.Create(64, 64), qPrintable(mGl.Error()));
        mCaught.Install();
        enginetest::setWindow(64, 64);
    }

    void init() { mCaught.Clear(); }

    // Flags -----------------------------------------------------------------------------

    void freshEngine()
    {
        const auto e = engine();
        std::vector<int> set;
        e->GetSetFlags(&set);
        QCOMPARE(set, std::vector<int> {45});
        for (int n = 0; n < 1024; ++n)
            QCOMPARE(e->GetEngineFlag(n), n == 45);
        QCOMPARE(e->mHeightKm, 12800.0);
        QCOMPARE(e->mProfileScale, 1.0f);
        QCOMPARE(e->mFrontLong, -90.0);
        QCOMPARE(e->mFrontLati, 0.0);
        QCOMPARE(e->mLandscape, int(ELANDSCAPE_SATELLITE));
        QCOMPARE(e->mOnlineMode, 1);
        QVERIFY(!e->mXmlServer.empty());
        QCOMPARE(e->mCamera.mEye.z, -60.0);
        QVERIFY(e->mColorCodeTexture.mHandle != 0);
    }

    void flagTouchesOneWord_data()
    {
        QTest::addColumn<int>("flag");
        QTest::addColumn<int>("word");
        QTest::newRow("31") << 31 << 0;
        QTest::newRow("32") << 32 << 1;
        QTest::newRow("63") << 63 << 1;
        QTest::newRow("1023") << 1023 << 31;
    }
    void flagTouchesOneWord()
    {
        QFETCH(int, flag);
        QFETCH(int, word);
        const auto e = engine();
        std::vector<unsigned> before(e->mFlags, e->mFlags + 32);
        e->SetEngineFlag(flag, true);
        for (int w = 0; w < 32; ++w)
            QCOMPARE(e->mFlags[w] ^ before[size_t(w)], w == word ? 1u << (flag % 32) : 0u);
        QVERIFY(e->GetEngineFlag(flag));
        e->ToggleEngineFlag(flag);
        QVERIFY(!e->GetEngineFlag(flag));
        e->ToggleEngineFlag(flag);
        e->ClearEngineFlag(flag);
        QCOMPARE(std::vector<unsigned>(e->mFlags, e->mFlags + 32), before);
    }

    void setFlagsStopAt51()
    {
        const auto e = engine();
        e->SetEngineFlag(2, true);
        e->SetEngineFlag(60, true);
        std::vector<int> set;
        e->GetSetFlags(&set);
        QCOMPARE(set, (std::vector<int> {2, 45}));
    }

    void flagNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("flag");
        QTest::newRow("graticule") << "LegGradnetzBt" << 9;
        QTest::newRow("kilometres") << "KilometerBt" << 38;
        QTest::newRow("sea floor") << "LegMeerBodNaBt" << 22;
        QTest::newRow("orthodrome named twice") << "OrthodromBt" << 35;
        QTest::newRow("information layer") << "InfoLayer" << 46;
        QTest::newRow("unknown name") << "NoSuchButton" << 0;
    }
    void flagNames()
    {
        QFETCH(QString, name);
        QFETCH(int, flag);
        const auto e = engine();
        e->InitFlagMap();
        QCOMPARE(e->GetFlagId(name.toLatin1().constData()), flag);
        if (flag)
            QCOMPARE(QString(e->GetMapName(flag)), name);
    }

    void flagWithoutName()
    {
        const auto e = engine();
        e->InitFlagMap();
        QVERIFY(e->GetMapName(45) == nullptr);
        QVERIFY(e->GetMapName(0) == nullptr);
        QCOMPARE(int(e->mFlagIdMap.size()), 37);
        QCOMPARE(int(e->mFlagNumberMap.size()), 37);
        QCOMPARE(e->mFlagNumberMap.at("OrthodromBt"), 36);
    }

    // Version info ----------------------------------------------------------------------

    void versionInfo()
    {
        const auto e = engine();
        e->mPaths.mTemp = mDir.path().toStdString();
        const QByteArray reply = "VERSION\t4400\n"
                                 "LINK\thttps://a.example\thttps://b.example\n"
                                 "TIME\t1700000000\n"
                                 "ONLINE\t2\tx\n"
                                 "ONLINE\t7\n" // one field: ignored, so 2 and x stay
                                 "ATINF\t1\t30\t5\thost5\tart5\ttext5\tname5\n"
                                 "ATINF\t2\t10\t9\thost9\tart9\ttext9\tname9\n"
                                 "ATINF\t3\t20\t7\thost7\tart7\ttext7\tname7\n"
                                 "ATINF\t4\t99\t5\tother\tother\tother\tsecond record\n"
                                 "ATINF\t5\t1\t11\thost\tart\ttext\n"
                                 "ATINF\t6\t20\t12\thost12\tart12\ttext12\tname12\n"
                                 "D2CODES\t100\t5\t12\t9\t3\t7\n"
                                 "D2CODES\t101\n"
                                 "CACHE\tTEXTURES\t3\n"
                                 "CACHE\tMAPS\t4\n"
                                 "CACHE\tLINES\t5\n"
                                 "CACHE\tOTHER\t6\n"
                                 "OSM_SERVER\ttiles.example\n"
                                 "OSM_PATH\t/osm\n"
                                 "OSM_PARAM_PHYS\tp\n"
                                 "OSM_PARAM_SAT\ts\n"
                                 "HEREMAP\t1\n"
                                 "\n"
                                 "UNKNOWN\tvalue\n";
        QVERIFY(e->ParseVersionInfo(reply.constData(), reply.size()));
        QCOMPARE(readFile(mDir.filePath("version41.pl")), reply);
        QCOMPARE(e->mServerVersion, 4400u);
        QCOMPARE(QString::fromStdString(e->mLink), QString("https://a.example"));
        QCOMPARE(QString::fromStdString(e->mLink2), QString("https://b.example"));
        QCOMPARE(e->mServerTime, 1700000000u);
        QCOMPARE(e->mOnlineMode, 2);
        QCOMPARE(QString::fromStdString(e->mOnlineText), QString("x"));
        QCOMPARE(int(e->mServerAtlasSet.size()), 4); // the six-field line is ignored
        SAtlasInfo info;
        QVERIFY(e->GetAtlasInfo(5, &info));
        QCOMPARE(QString::fromStdString(info.mName), QString("name5")); // the first record stays
        QCOMPARE(info.mSortNumber, 30);
        QCOMPARE(info.mNumber, 1);
        QCOMPARE(QString::fromStdString(info.mHost), QString("host5"));
        QCOMPARE(QString::fromStdString(info.mArticle), QString("art5"));
        QVERIFY(!e->GetAtlasInfo(11, &info));
        // 12 and 7 share a sort number; 12 comes first in the line.
        QCOMPARE(e->mAtlasCodeMap.at(100), (std::vector<int> {9, 12, 5}));
        QVERIFY(e->mAtlasCodeMap.count(101)); // a key without atlases
        QVERIFY(e->mAtlasCodeMap.at(101).empty());
        QCOMPARE(e->mCacheVersionTextures, 3u);
        QCOMPARE(e->mCacheVersionMaps, 4u);
        QCOMPARE(e->mCacheVersionLines, 5u);
        QCOMPARE(QString::fromStdString(SGlobalVars::mOsmServer), QString("tiles.example"));
        QCOMPARE(QString::fromStdString(SGlobalVars::mOsmPath), QString("/osm"));
        QCOMPARE(QString::fromStdString(SGlobalVars::mOsmParamPhys), QString("p"));
        QCOMPARE(QString::fromStdString(SGlobalVars::mOsmParamSat), QString("s"));
        QCOMPARE(SGlobalVars::mHereMap, 1u);

        std::vector<unsigned> codes {5, 9, 7, 4};
        e->SortAtlasCodes(codes, codes);
        QCOMPARE(codes, (std::vector<unsigned> {9, 7, 5}));
        e->GetServerAtlasCodes(codes);
        QCOMPARE(codes, (std::vector<unsigned> {9, 7, 5})); // 12 loses to 7 on sort number 20
        QCOMPARE(mCaught.mBoxes, 0);
    }

    void mappedAtlasCodesAndWebLinks()
    {
        const auto e = engine();
        e->mPaths.mTemp = mDir.path().toStdString();
        const QByteArray reply = "VERSION\t1\n"
                                 "ATINF\t1\t30\t5\tatlas5.example\t978-3-00-000005-1\tt\tn\n"
                                 "ATINF\t2\t10\t9\tatlas9.example\t978-3-00-000009-9\tt\tn\n"
                                 "D2CODES\t100\t5\t9\n"
                                 "D2CODES\t101\t77\n"
                                 "D2CODES\t102\n";
        QVERIFY(e->ParseVersionInfo(reply.constData(), reply.size()));
        unsigned key = 0;
        std::vector<unsigned> codes;
        QVERIFY(e->GetMappedAtlasCodes(100, &key, &codes));
        QCOMPARE(key, 100u);
        QCOMPARE(codes, (std::vector<unsigned> {9, 5})); // by atlas sort number
        unsigned code = 0;
        QVERIFY(e->GetMappedAtlasCode(100, &code));
        QCOMPARE(code, 9u);
        // Codes the server does not announce drop out of the list; an emptied list gives the
        // default atlas code.
        QVERIFY(e->GetMappedAtlasCode(101, &code));
        QCOMPARE(int(code), DefaultAtlasCode());
        // A line with the key alone stands for no atlas: the default one.
        QVERIFY(e->GetMappedAtlasCodes(102, &key, &codes));
        QCOMPARE(key, 102u);
        QVERIFY(codes.empty());
        code = 0;
        QVERIFY(e->GetMappedAtlasCode(102, &code));
        QCOMPARE(int(code), DefaultAtlasCode());
        // No line: the account's code stays.
        code = 7;
        QVERIFY(!e->GetMappedAtlasCode(5, &code));
        QVERIFY(!e->GetMappedAtlasCodes(5, &key, &codes));
        QCOMPARE(code, 7u);

        QCOMPARE(QString::fromStdString(e->GetWebAtlasLink(9, 57, 3)),
            QString("http://atlas9.example/kartenansicht.xtp?artId=978-3-00-000009-9"
                    "&seite=57&kartennr=3"));
        QVERIFY(e->GetWebAtlasLink(11, 1, 1).empty());
    }

    void versionInfoWithoutVersionLine()
    {
        const auto e = engine();
        e->mPaths.mTemp = mDir.path().toStdString();
        const QByteArray reply = "TIME\t5\nATINF\t1\t1\t3\th\ta\tt\tn\n";
        QVERIFY(!e->ParseVersionInfo(reply.constData(), reply.size()));
        QCOMPARE(e->mServerTime, 5u);
        QVERIFY(e->GetAtlasInfo(3, nullptr));
    }

    // A reply whose copy cannot be written is read from memory, and the caller learns that
    // the copy is missing.
    void versionInfoThatCannotBeKept()
    {
        const auto e = engine();
        e->mPaths.mTemp = mDir.filePath("no/such/folder").toStdString();
        const QByteArray reply = "VERSION\t1\nTIME\t7";
        bool written = true;
        QVERIFY(e->ParseVersionInfo(reply.constData(), reply.size(), &written));
        QVERIFY(!written);
        QCOMPARE(e->mServerVersion, 1u);
        // As from the file: a last line without a line break is not read.
        QCOMPARE(e->mServerTime, 0u);
    }

    void emptyAtlasSetIsNoReasonToEnd()
    {
        const auto e = engine();
        SAtlasInfo info;
        QVERIFY(!e->GetAtlasInfo(5, &info));
        std::vector<unsigned> codes {5, 9};
        e->SortAtlasCodes(codes, codes);
        QVERIFY(codes.empty());
        QCOMPARE(mCaught.mFatalCode, 0);
        QCOMPARE(mCaught.mBoxes, 0);
    }

    // Camera and view --------------------------------------------------------------------

    void moveView_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<double>("wantLat");
        QTest::addColumn<double>("wantLon");
        QTest::newRow("up to the limit") << 84.0 << 0.0 << 0.0 << 6.0 << 85.0 << 0.0;
        QTest::newRow("past the pole, stopped at the limit")
            << 84.0 << 0.0 << 0.0 << 20.0 << 85.0 << 0.0;
        QTest::newRow("past the other pole") << -84.0 << 0.0 << 0.0 << -20.0 << -85.0 << 0.0;
        QTest::newRow("across the date line") << 0.0 << 179.0 << 6.0 << 0.0 << 0.0 << -178.0;
        QTest::newRow("across the date line westwards")
            << 0.0 << -179.0 << -6.0 << 0.0 << 0.0 << 178.0;
    }
    void moveView()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(double, wantLat);
        QFETCH(double, wantLon);
        const auto e = engine();
        e->mLatAngle = lat;
        e->mLonAngle = lon;
        e->MoveView(dx, dy, 2, false);
        QVERIFY(std::abs(e->mLatAngle - wantLat) < 1e-9);
        QVERIFY(std::abs(e->mLonAngle - wantLon) < 1e-9);
        QCOMPARE(e->mHeading, 2.0);
        QCOMPARE(e->mFrontLati, -e->mLatAngle);
        QVERIFY(std::abs(e->mLastLatStep - dy / 2) < 1e-9);
    }

    // A replay file (or a scene) may stand the view on a pole or any number of turns away; the
    // next drag must fold the angles back instead of looping for ever.
    void dragFromAReplayFileFarOff_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::newRow("on the pole") << 90.0 << 0.0;
        QTest::newRow("turns away") << 1e30 << -1e30;
    }
    void dragFromAReplayFileFarOff()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        const QString path = mDir.filePath("faroff.g3dreplay");
        QCOMPARE(runPython(kReplayTool,
                     {"write", path, QString::number(lat, 'g', 17), QString::number(lon, 'g', 17),
                         "0", "0", "5000"})
                     .exitCode,
            0);
        const auto e = engine();
        QCOMPARE(e->LoadReplay(path.toLocal8Bit().constData()), 0);
        QVERIFY(e->StartReplay());
        QVERIFY(e->PlayReplayStep(nullptr));
        e->MoveView(10, 4, 0, false);
        QVERIFY2(std::abs(e->mLatAngle) <= 85, qPrintable(QString::number(e->mLatAngle)));
        QVERIFY2(std::abs(e->mLonAngle) <= 180, qPrintable(QString::number(e->mLonAngle)));
    }

    void normalizeHeading_data()
    {
        QTest::addColumn<double>("heading");
        QTest::addColumn<double>("want");
        QTest::newRow("negative") << -30.0 << 330.0;
        QTest::newRow("two turns and five") << 725.0 << 5.0;
        QTest::newRow("two turns stay 360") << 720.0 << 360.0;
        QTest::newRow("zero") << 0.0 << 0.0;
        QTest::newRow("a whole turn back") << -360.0 << 0.0;
    }
    void normalizeHeading()
    {
        QFETCH(double, heading);
        QFETCH(double, want);
        const auto e = engine();
        e->mHeading = heading;
        e->NormalizeHeading();
        QCOMPARE(e->mHeading, want);
    }

    // A replay file (or a scene) may carry any heading; the ring's turn, which normalises it
    // after playing, must bring it back into the circle instead of looping for ever.
    void headingOfAReplayFileComesBackIntoTheCircle_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::newRow("far beyond") << "1e30";
        QTest::newRow("far below") << "-1e300";
        QTest::newRow("infinite") << "inf";
    }
    void headingOfAReplayFileComesBackIntoTheCircle()
    {
        QFETCH(QString, heading);
        const QString path = mDir.filePath("heading.g3dreplay");
        QCOMPARE(runPython(kReplayTool, {"write", path, "1", "2", heading, "4", "5"}).exitCode, 0);
        const auto e = engine();
        QCOMPARE(e->LoadReplay(path.toLocal8Bit().constData()), 0);
        QVERIFY(e->StartReplay());
        QVERIFY(e->PlayReplayStep(nullptr));
        e->NormalizeHeading();
        QVERIFY2(e->mHeading >= 0 && e->mHeading <= 360, qPrintable(QString::number(e->mHeading)));
    }

    void minHeight_data()
    {
        QTest::addColumn<int>("landscape");
        QTest::addColumn<double>("lon");
        QTest::addColumn<int>("flag");
        QTest::addColumn<double>("ground");
        QTest::addColumn<double>("want");
        QTest::addColumn<bool>("inRegion");
        QTest::newRow("satellite over the detail region") << 1 << 10.0 << 0 << 0.0 << 0.5 << true;
        QTest::newRow("satellite elsewhere") << 1 << 30.0 << 0 << 0.0 << 0.5 << false;
        QTest::newRow("satellite with street map") << 1 << 30.0 << 49 << 0.0 << 0.5 << true;
        QTest::newRow("satellite with overlay") << 1 << 30.0 << 50 << 0.0 << 0.5 << true;
        QTest::newRow("physical") << 0 << 10.0 << 0 << 0.0 << 5.0 << false;
        QTest::newRow("physical variant") << 2 << 10.0 << 0 << 0.0 << 5.0 << false;
        QTest::newRow("with ground height") << 0 << 10.0 << 0 << 1.25 << 6.25 << false;
    }
    void minHeight()
    {
        QFETCH(int, landscape);
        QFETCH(double, lon);
        QFETCH(int, flag);
        QFETCH(double, ground);
        QFETCH(double, want);
        QFETCH(bool, inRegion);
        const auto e = engine();
        e->mLandscape = landscape;
        e->mInDetailRegion = !inRegion;
        lookAt(*e, lon, 50);
        if (flag)
            e->SetEngineFlag(flag, true);
        e->SetGroundHeightKm(ground);
        QCOMPARE(e->GetMinHeight(), want);
        QCOMPARE(e->mInDetailRegion, inRegion);
        e->SetGroundHeightKm(0);
    }

    void minHeightOfTheNightGlobe()
    {
        const auto e = engine();
        e->mInDetailRegion = true;
        e->SetEngineFlag(47, true);
        QCOMPARE(e->GetMinHeight(), 5000.0);
        QCOMPARE(e->mMinHeightKm, 5000.0f);
        QVERIFY(e->mInDetailRegion);
    }

    void windowToViewport_data()
    {
        QTest::addColumn<float>("scale");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("vx");
        QTest::addColumn<int>("vy");
        QTest::newRow("top edge") << 1.0f << 10 << 0 << 10 << 1000;
        QTest::newRow("scaled") << 2.0f << 10 << 5 << 20 << 990;
        QTest::newRow("truncated") << 1.5f << 3 << 3 << 4 << 995;
    }
    void windowToViewport()
    {
        QFETCH(float, scale);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, vx);
        QFETCH(int, vy);
        GlobalSetWindowSize(1000, 1000);
        GlobalSetDevicePixelRatio(scale);
        int ox = -1, oy = -1;
        QVERIFY(WindowToViewport(x, y, &ox, &oy));
        GlobalSetDevicePixelRatio(1);
        GlobalSetWindowSize(64, 64);
        QCOMPARE(ox, vx);
        QCOMPARE(oy, vy);
    }

    // The spin speed is program-wide, so one function walks the whole sequence from rest.
    void spinSteps()
    {
        const auto e = engine();
        e->mLevel = 0;
        QCOMPARE(e->SpinStep(true, false), 0);
        QCOMPARE(e->mRedrawCount, 100);
        QVERIFY(std::abs(angleAboutX(e->mCamera.mMatrix) - -0.005) < 1e-6);
        QCOMPARE(e->SpinStep(true, false), 100);
        QVERIFY(std::abs(angleAboutX(e->mCamera.mMatrix) - -0.015) < 1e-6); // speed -0.01
        // Braking: -0.01 + 0.02 would pass 0, so the speed stops at 0 and pauses 30 steps.
        e->SpinStep(false, true);
        QVERIFY(std::abs(angleAboutX(e->mCamera.mMatrix) - -0.015) < 1e-6);
        for (int i = 0; i < 30; ++i)
            e->SpinStep(false, true);
        QVERIFY(std::abs(angleAboutX(e->mCamera.mMatrix) - -0.015) < 1e-6);
        e->SpinStep(false, true);
        QVERIFY(std::abs(angleAboutX(e->mCamera.mMatrix) - -0.010) < 1e-6); // speed 0.005
        e->SpinStep(false, false); // keeps turning at the same speed
        QVERIFY(std::abs(angleAboutX(e->mCamera.mMatrix) - -0.005) < 1e-6);
        // Back to rest for whoever comes next.
        e->SpinStep(true, false);
        QVERIFY(std::abs(angleAboutX(e->mCamera.mMatrix) - -0.005) < 1e-6);
    }

    void turnByMouse()
    {
        const auto e = engine();
        e->TurnByMouse(0, 0);
        QCOMPARE(angleAboutZ(e->mCamera.mMatrix), 0.0);
        QCOMPARE(e->mTilt, 0.0);
        e->TurnByMouse(15, 0);
        QVERIFY(std::abs(angleAboutZ(e->mCamera.mMatrix) - -2.0) < 1e-9);
        QCOMPARE(e->mTilt, 0.0);
        e->TurnByMouse(0, 20);
        QVERIFY(std::abs(e->mTilt - -2.0) < 1e-5); // not clamped here
        e->ClampTilt();
        QCOMPARE(e->mTilt, 0.0);
        e->mTilt = 95;
        e->ClampTilt();
        QCOMPARE(e->mTilt, 80.0);
    }

    void fogByHeight_data()
    {
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("tilt");
        QTest::addColumn<bool>("on");
        QTest::addColumn<float>("start");
        QTest::addColumn<float>("end");
        QTest::addColumn<float>("density");
        QTest::newRow("low") << 100.0 << 35.0 << true << 0.0004f << 0.004f << 0.25f;
        QTest::newRow("fading") << 350.0 << 35.0 << true << 0.0049f << 0.049f << 0.125f;
        QTest::newRow("high") << 500.0 << 35.0 << false << 7.0f << 8.0f << 0.5f;
        QTest::newRow("no tilt keeps the state") << 100.0 << 0.0 << true << 7.0f << 8.0f << 0.5f;
    }
    void fogByHeight()
    {
        QFETCH(double, height);
        QFETCH(double, tilt);
        QFETCH(bool, on);
        QFETCH(float, start);
        QFETCH(float, end);
        QFETCH(float, density);
        const auto e = engine();
        glEnable(GL_FOG);
        glFogf(GL_FOG_START, 7);
        glFogf(GL_FOG_END, 8);
        glFogf(GL_FOG_DENSITY, 0.5f);
        e->mHeightKm = height;
        e->mTilt = tilt;
        e->SetFogByHeight();
        float s = 0, en = 0, d = 0;
        glGetFloatv(GL_FOG_START, &s);
        glGetFloatv(GL_FOG_END, &en);
        glGetFloatv(GL_FOG_DENSITY, &d);
        QCOMPARE(bool(glIsEnabled(GL_FOG)), on);
        QVERIFY2(std::abs(s - start) < 1e-6f, qPrintable(QString::number(s)));
        QVERIFY(std::abs(en - end) < 1e-5f);
        QVERIFY(std::abs(d - density) < 1e-6f);
        glDisable(GL_FOG);
    }

    void clipPlanesForLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("nearPlane");
        QTest::addColumn<double>("farPlane");
        QTest::newRow("0") << 0 << 0.05 << 100.0;
        QTest::newRow("negative") << -2 << 0.05 << 100.0;
        QTest::newRow("1") << 1 << 0.0277778 << 55.5556;
        QTest::newRow("2") << 2 << 0.0154321 << 30.8642;
    }
    void clipPlanesForLevel()
    {
        QFETCH(int, level);
        QFETCH(double, nearPlane);
        QFETCH(double, farPlane);
        const auto e = engine();
        e->SetClipPlanesForLevel(level);
        QVERIFY(std::abs(e->mNearPlane - nearPlane) < 1e-6);
        QVERIFY(std::abs(e->mFarPlane - farPlane) < 1e-3);
    }

    void dragAngle_data()
    {
        QTest::addColumn<int>("x1");
        QTest::addColumn<int>("y1");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<float>("angle");
        QTest::newRow("exactly 10") << 10 << 0 << false << 123.0f;
        QTest::newRow("straight") << 0 << 11 << true << 0.0f;
        QTest::newRow("straight the other way") << 0 << -11 << true << 180.0f;
        QTest::newRow("sideways") << 11 << 0 << true << 90.0f;
        QTest::newRow("other side") << -11 << 0 << true << -90.0f;
    }
    void dragAngle()
    {
        QFETCH(int, x1);
        QFETCH(int, y1);
        QFETCH(bool, moved);
        QFETCH(float, angle);
        float got = 123;
        // From the start point (0, 0) to the point given.
        QCOMPARE(GetDragAngle(x1, y1, 0, 0, &got), moved);
        QVERIFY(std::abs(got - angle) < 1e-4f);
    }

    void centrePosition_data()
    {
        QTest::addColumn<double>("lonAngle");
        QTest::addColumn<double>("latAngle");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("lat");
        QTest::newRow("start") << 0.0 << 0.0 << -90.0 << 0.0;
        QTest::newRow("wrapped longitude") << 300.0 << 0.0 << -30.0 << 0.0;
        QTest::newRow("shifted latitude") << 0.0 << -100.0 << -90.0 << -80.0;
    }
    void centrePosition()
    {
        QFETCH(double, lonAngle);
        QFETCH(double, latAngle);
        QFETCH(double, lon);
        QFETCH(double, lat);
        const auto e = engine();
        e->mLonAngle = lonAngle;
        e->mLatAngle = latAngle;
        e->mLevel = 0;
        int segment[2] = {-1, -1};
        e->CalcCenterPosition(segment);
        QCOMPARE(e->mFrontLong, lon);
        QCOMPARE(e->mFrontLati, lat);
        int xs = 0, ys = 0;
        LonLatToSegment(0, float(lon), float(lat), &xs, &ys);
        QCOMPARE(segment[0], xs);
        QCOMPARE(segment[1], ys);
    }

    void tiltRamp()
    {
        const auto e = engine();
        std::map<float, float> ramp {{1600, 9}};
        e->mTilt = 30;
        e->FillTiltRamp(&ramp);
        QCOMPARE(int(ramp.size()), 5);
        QCOMPARE(ramp.at(1600), 9.0f); // a key already there keeps its value
        QCOMPARE(ramp.at(0), -1.03f);
        ramp.clear();
        e->mTilt = 50;
        e->FillTiltRamp(&ramp);
        QCOMPARE(ramp.at(3200), -0.0400001f);
        e->mTilt = 80;
        ramp.clear();
        e->FillTiltRamp(&ramp);
        QCOMPARE(ramp.at(6400), 0.5f);
    }

    void detailLevel_data()
    {
        QTest::addColumn<int>("landscape");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("level");
        QTest::newRow("full height") << 1 << 12800.0 << 0;
        QTest::newRow("5000 km") << 1 << 5000.0 << 1;
        QTest::newRow("100 km, above the 92 km step") << 1 << 100.0 << 6;
        QTest::newRow("50 km") << 1 << 50.0 << 7;
        QTest::newRow("600 m, finest") << 1 << 0.6 << 14;
        QTest::newRow("physical stops at 7") << 0 << 10.0 << 7;
    }
    void detailLevel()
    {
        QFETCH(int, landscape);
        QFETCH(double, height);
        QFETCH(int, level);
        const auto e = engine();
        e->mLandscape = landscape;
        e->mMaxLevel = landscape == 1 ? 15 : 8;
        e->mMinHeightKm = 0.5f;
        e->SetHeightKm(height);
        QCOMPARE(e->mLevel, level);
        QCOMPARE(e->UpdateLevel(), false);
        float n = 0.05f, f = 100.0f;
        for (int i = 0; i < level; ++i) {
            n = float(double(n) / 1.8);
            f = float(double(f) / 1.8);
        }
        QCOMPARE(e->mNearPlane, n);
        QCOMPARE(e->mFarPlane, f);
    }

    void heightLimits()
    {
        const auto e = engine();
        e->mMinHeightKm = 0.5f;
        e->SetHeightKm(20000);
        QCOMPARE(e->mHeightKm, 12800.0);
        QVERIFY(std::abs(e->mViewOffset[2] - (12800 / 255.12 - 35)) < 1e-9);
        e->SetHeightKm(0.1);
        QCOMPARE(e->mHeightKm, 0.5);
        e->UpdateViewOffset();
        QVERIFY(std::abs(e->mViewOffset[2] - (0.5 / 255.12 - 35)) < 1e-9);
    }

    void pendingViewOffset()
    {
        const auto e = engine();
        e->mHeightKm = 1000;
        e->ApplyPendingViewOffset();
        QCOMPARE(e->mViewOffset[2], 0.0); // nothing pending
        e->SetEngineFlag(1, true);
        e->ApplyPendingViewOffset();
        QVERIFY(std::abs(e->mViewOffset[2] - (1000 / 255.12 - 60 + 25)) < 1e-9);
        QCOMPARE(e->mLevel, 3);
        QVERIFY(!e->GetEngineFlag(1));
    }

    void viewStateSlot()
    {
        const auto e = engine();
        e->PushViewState();
        e->MoveEye(1, 0, 0);
        e->MoveTarget(0, 2, 0);
        QCOMPARE(e->mCamera.mEye.x, 1.0);
        QCOMPARE(e->mCamera.mCentre.y, 2.0);
        e->PopViewState();
        QCOMPARE(e->mCamera.mEye.x, 0.0);
        QCOMPARE(e->mCamera.mEye.z, -60.0);
        QCOMPARE(e->mCamera.mCentre.y, 0.0);
    }

    void landscapeSwitch()
    {
        const auto e = engine();
        e->mHeightKm = 1;
        e->SetGroundHeightKm(0.25);
        e->SetZedoreTexture(ELANDSCAPE_SATELLITE); // already satellite: nothing
        QCOMPARE(e->mHeightKm, 1.0);
        QVERIFY(!e->GetEngineFlag(1));
        e->SetZedoreTexture(ELANDSCAPE_PHYSICAL);
        e->SetGroundHeightKm(0);
        QCOMPARE(e->mLandscape, 0);
        QCOMPARE(e->mMaxLevel, 8);
        QCOMPARE(e->mBaseTileKind, 1);
        QCOMPARE(e->mHeightKm, 5.25);
        for (int flag : {1, 2, 4, 8})
            QVERIFY(e->GetEngineFlag(flag));
        QCOMPARE(e->mRedrawCount, 10);
        e->SetZedoreTexture(ELANDSCAPE_SATELLITE);
        QCOMPARE(e->mMaxLevel, 15);
        QCOMPARE(e->mBaseTileKind, 0);
        QCOMPARE(e->mHeightKm, 5.25); // above the minimum already
    }

    void pendingUpdates()
    {
        const auto e = engine();
        e->SetEngineFlag(6, true);
        e->SetEngineFlag(8, true);
        e->ProcessPendingUpdates();
        QVERIFY(!e->GetEngineFlag(6));
        QVERIFY(!e->GetEngineFlag(8));
    }

    // Projection with plain matrices: window = 50 + 50 x in a 100 x 100 viewport.
    void patchOnScreen()
    {
        const auto e = engine();
        const int viewport[4] = {0, 0, 100, 100};
        std::copy(viewport, viewport + 4, e->mViewport);
        using P = CVector3<double>;
        QVERIFY(e->IsPatchOnScreen({P(0, 0, 0)}));
        QVERIFY(!e->IsPatchOnScreen({P(0, 0, 0), P(0.5, 0, 0)})); // second right of the first
        QVERIFY(e->IsPatchOnScreen({P(0.5, 0, 0), P(0, 0, 0)}));
        QVERIFY(!e->IsPatchOnScreen({P(0, 0, 0), P(-0.5, 0, 0), P(3, 0, 0)})); // last outside
        QVERIFY(!e->IsPatchOnScreen({}));
        QVERIFY(e->IsPointListVisible({}));
        QVERIFY(e->IsPointListVisible({P(0, 0, 5)}));
    }

    void boxAndQuadOnScreen()
    {
        const auto e = engine();
        mGl.MakeCurrent(); // viewport 64 x 64: window = 32 + 32 x
        GlobalSetPanelHeight(0);
        const double box[6] = {-0.5, 0.25, -0.25, 0.5, -1, 1};
        int rect[4] = {INT_MAX, INT_MIN, INT_MAX, INT_MIN};
        e->ProjectBoxToScreen(box, rect);
        QCOMPARE(rect[0], 16);
        QCOMPARE(rect[1], 40);
        QCOMPARE(rect[2], 24);
        QCOMPARE(rect[3], 48);
        using P = CVector3<double>;
        const P quad[4] = {P(-0.5, -0.5, 0), P(0.5, -0.5, 0), P(0.5, 0.5, 0), P(-0.5, 0.5, 0)};
        QVERIFY(e->HitTestQuadArray(quad, 30, 30));
        QVERIFY(e->HitTestQuad(&quad[0], &quad[1], &quad[2], &quad[3], 16, 48));
        QVERIFY(!e->HitTestQuadArray(quad, 10, 30));
        // The panel takes its height off the viewport the hit test projects into.
        GlobalSetPanelHeight(32);
        QVERIFY(!e->HitTestQuadArray(quad, 30, 30)); // now 8 .. 24 high
        QVERIFY(e->HitTestQuadArray(quad, 30, 20));
        GlobalSetPanelHeight(0);
        QVERIFY(e->IsAboveCameraHeight(12800001));
        QVERIFY(!e->IsAboveCameraHeight(12800000));
    }

    // Replay --------------------------------------------------------------------------------

    void replayRoundTripsByteExactly()
    {
        const auto e = engine();
        const double states[3][5] = {{10.5, -20.25, 30, 5, 12800},
            {-45.125, 179.5, 359.75, 80, 0.5}, {0.1, 0.2, 0.3, 0.4, 1234.5678}};
        for (const auto &s : states) {
            e->mLatAngle = s[0];
            e->mLonAngle = s[1];
            e->mHeading = s[2];
            e->mTilt = s[3];
            e->mHeightKm = s[4];
            e->RecordReplayStep();
        }
        QCOMPARE(e->mReplayTrack.Size(), 3);
        const QString path = mDir.filePath("three.g3dreplay");
        e->SaveReplay(path.toLocal8Bit().constData());

        QByteArray want(4, '\0');
        const int32_t count = 3;
        std::memcpy(want.data(), &count, 4);
        for (const auto &s : states)
            want.append(reinterpret_cast<const char *>(s), 40);
        QCOMPARE(readFile(path), want);

        // An independent reader sees the same values.
        const SToolResult dump = runPython(kReplayTool, {"dump", path});
        QCOMPARE(dump.exitCode, 0);
        const QList<QByteArray> lines = dump.out.trimmed().split('\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[1].trimmed(), QByteArray("-45.125 179.5 359.75 80.0 0.5"));

        // Loaded and saved again, the file is the same to the byte.
        const auto other = engine();
        QCOMPARE(other->LoadReplay(path.toLocal8Bit().constData()), 0);
        QCOMPARE(other->mReplayTrack.Size(), 3);
        const QString again = mDir.filePath("again.g3dreplay");
        other->SaveReplay(again.toLocal8Bit().constData());
        QCOMPARE(readFile(again), want);
    }

    void replayWrittenByAnotherTool()
    {
        const QString path = mDir.filePath("tool.g3dreplay");
        QCOMPARE(runPython(kReplayTool,
                     {"write", path, "1", "2", "3", "4", "5", "-6", "7", "8", "9", "20000"})
                     .exitCode,
            0);
        const auto e = engine();
        e->mMinHeightKm = 0.5f;
        e->LoadReplay(path.toLocal8Bit().constData());
        QCOMPARE(e->mReplayTrack.Size(), 2);
        QVERIFY(e->StartReplay());
        unsigned index = 99;
        QVERIFY(e->PlayReplayStep(&index));
        QCOMPARE(index, 0u);
        QCOMPARE(e->mLatAngle, 1.0);
        QCOMPARE(e->mLonAngle, 2.0);
        QCOMPARE(e->mHeading, 3.0);
        QCOMPARE(e->mTilt, 4.0);
        QCOMPARE(e->mHeightKm, 5.0);
        QVERIFY(e->PlayReplayStep(&index));
        QCOMPARE(index, 1u);
        QCOMPARE(e->mLatAngle, -6.0);
        QCOMPARE(e->mHeightKm, 12800.0); // 20000 km is above the limit
    }

    // The frame timer's loop: play, and rewind at the end.
    void replayPlaysAndRewinds()
    {
        const auto e = engine();
        for (int i = 0; i < 3; ++i) {
            e->mLatAngle = i;
            e->RecordReplayStep();
        }
        e->RewindReplay();
        QList<int> applied;
        for (int tick = 0; tick < 5; ++tick) {
            e->mLatAngle = -1;
            unsigned index = 0;
            if (e->PlayReplayStep(&index))
                applied << int(e->mLatAngle);
            else {
                QCOMPARE(e->mLatAngle, -1.0); // the end applies nothing
                e->RewindReplay();
                applied << -1;
            }
        }
        QCOMPARE(applied, (QList<int> {0, 1, 2, -1, 0}));
    }

    void emptyReplay()
    {
        const auto e = engine();
        const QString path = mDir.filePath("empty.g3dreplay");
        e->SaveReplay(path.toLocal8Bit().constData());
        QCOMPARE(readFile(path), QByteArray(4, '\0'));
        e->RecordReplayStep();
        e->LoadReplay(path.toLocal8Bit().constData());
        QCOMPARE(e->mReplayTrack.Size(), 0);
        QVERIFY(!e->StartReplay());
    }

    void missingReplayKeepsTrack()
    {
        const auto e = engine();
        e->RecordReplayStep();
        QCOMPARE(e->LoadReplay(mDir.filePath("absent.g3dreplay").toLocal8Bit().constData()), 0);
        QCOMPARE(e->mReplayTrack.Size(), 1);
        e->ClearReplay();
        QCOMPARE(e->mReplayTrack.Size(), 0);
    }

    void damagedReplayCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("records");
        QTest::newRow("count beyond the file") << 1000000000 << 80 << 2;
        QTest::newRow("half a record") << 1 << 20 << 0;
        QTest::newRow("negative count") << -5 << 40 << 0;
        QTest::newRow("more records than counted") << 1 << 80 << 1;
    }
    void damagedReplayCount()
    {
        QFETCH(int, count);
        QFETCH(int, bytes);
        QFETCH(int, records);
        QByteArray data(4 + bytes, '\x11');
        const int32_t c = count;
        std::memcpy(data.data(), &c, 4);
        const QString path = mDir.filePath("damaged.g3dreplay");
        QVERIFY(writeFile(path, data));
        const auto e = engine();
        e->RecordReplayStep();
        e->LoadReplay(path.toLocal8Bit().constData());
        QCOMPARE(e->mReplayTrack.Size(), records);
    }

    void shortReplayFile()
    {
        const QString path = mDir.filePath("short.g3dreplay");
        QVERIFY(writeFile(path, QByteArray("\x02\x00", 2)));
        const auto e = engine();
        e->RecordReplayStep();
        e->LoadReplay(path.toLocal8Bit().constData());
        QCOMPARE(e->mReplayTrack.Size(), 0);
    }

    void replayFileList()
    {
        QTemporaryDir folder;
        const auto e = engine();
        std::string path;
        e->InitReplayFiles(folder.path().toLocal8Bit().constData());
        QVERIFY(!e->NextReplayFile(&path));
        QCOMPARE(QString::fromStdString(path), QString("No Replayfile found"));
        QCOMPARE(e->LoadReplayFileByIndex(0), 0);

        e->mLatAngle = 1;
        e->RecordReplayStep();
        e->SaveReplay(folder.filePath("one.g3dreplay").toLocal8Bit().constData());
        e->RecordReplayStep();
        e->SaveReplay(folder.filePath("two.g3dreplay").toLocal8Bit().constData());
        QVERIFY(writeFile(folder.filePath("notes.txt"), "x"));
        e->ClearReplay();

        e->InitReplayFiles(folder.path().toLocal8Bit().constData());
        QCOMPARE(int(e->mReplayFiles.size()), 2);
        QVERIFY(e->NextReplayFile(&path)); // index 1
        QVERIFY(QString::fromStdString(path).startsWith(folder.path() + "/"));
        const int sizeAtOne = e->mReplayTrack.Size();
        QVERIFY(e->NextReplayFile(&path)); // wraps to 0
        QCOMPARE(e->mReplayIndex, 0);
        QVERIFY(e->PreviousReplayFile(&path)); // wraps to the last
        QCOMPARE(e->mReplayIndex, 1);
        QCOMPARE(e->mReplayTrack.Size(), sizeAtOne);
        QCOMPARE(e->LoadReplayFileByIndex(2), 0);
        QCOMPARE(e->LoadReplayFileByIndex(-1), 0);
        QCOMPARE(e->LoadReplayFileByIndex(0), 1);
        QCOMPARE(e->mReplayIndex, 0);
    }

    // Visible segment set --------------------------------------------------------------------

    void visibleSegmentWindow_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("height");
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<QList<int>>("rows");
        // The view the set was built for before: 0 a turned globe, else the same view at
        // this height (the set must follow the height alone).
        QTest::addColumn<double>("before");
        QList<int> wrapped;
        for (int c = 191; c < 200; ++c)
            wrapped << c;
        for (int c = 0; c <= 9; ++c)
            wrapped << c;
        QList<int> middle;
        for (int r = 45; r <= 55; ++r)
            middle << r;
        // Front segment (0, 50) in the grid of 200 columns.
        QTest::newRow("across the date line")
            << 4 << -179.5 << -0.9 << 5000.0 << wrapped << middle << 0.0;
        QList<int> all10, all5;
        for (int c = 0; c < 10; ++c)
            all10 << c;
        for (int r = 0; r < 5; ++r)
            all5 << r;
        // Front segment (9, 4): the window is larger than the grid and wraps over both ends.
        QTest::newRow("coarsest grid") << 0 << 170.0 << -80.0 << 12800.0 << all10 << all5 << 0.0;
        QList<int> wide;
        for (int c = 100 - 18; c < 100 + 20; ++c)
            wide << c;
        QList<int> polar;
        for (int r = 3; r <= 13; ++r)
            polar << r;
        // Low over the far north the window doubles its width.
        QTest::newRow("low over 75 north") << 4 << 0.5 << 75.0 << 3000.0 << wide << polar << 0.0;
        QList<int> narrow;
        for (int c = 100 - 9; c <= 100 + 9; ++c)
            narrow << c;
        QList<int> seventy;
        for (int r = 6; r <= 16; ++r)
            seventy << r;
        QTest::newRow("low over 70 north")
            << 4 << 0.5 << 70.0 << 3000.0 << narrow << seventy << 0.0;
        QTest::newRow("high over 75 north") << 4 << 0.5 << 75.0 << 5000.0 << narrow << polar << 0.0;
        QTest::newRow("down to 3000 km over 75 north")
            << 4 << 0.5 << 75.0 << 3000.0 << wide << polar << 5000.0;
        QTest::newRow("up to 5000 km over 75 north")
            << 4 << 0.5 << 75.0 << 5000.0 << narrow << polar << 3000.0;
    }
    void visibleSegmentWindow()
    {
        QFETCH(int, level);
        QFETCH(double, lon);
        QFETCH(double, lat);
        QFETCH(double, height);
        QFETCH(QList<int>, columns);
        QFETCH(QList<int>, rows);
        QFETCH(double, before);
        const auto e = engine();
        e->mLevel = level;
        e->mHeightKm = before > 0 ? before : height;
        lookAt(*e, before > 0 ? lon : lon + 90, before > 0 ? lat : 0);
        e->BuildVisibleSegmentSet();
        e->mHeightKm = height;
        lookAt(*e, lon, lat);
        e->BuildVisibleSegmentSet();
        std::set<CSegment> want;
        for (int r : rows)
            for (int c : columns)
                want.insert(CSegment(c, r, level, 8));
        QCOMPARE(int(e->mVisibleSegmentSet.size()), int(want.size()));
        for (const CSegment &s : e->mVisibleSegmentSet) {
            QVERIFY2(want.count(s), qPrintable(QString::fromStdString(SegmentToString(s))));
            QVERIFY(s.IsValid());
            QCOMPARE(s.type, 8);
        }
    }

    void childSegments_data()
    {
        QTest::addColumn<CSegment>("parent");
        QTest::addColumn<int>("count");
        QTest::addColumn<CSegment>("first");
        QTest::addColumn<CSegment>("last");
        QTest::newRow("doubling level")
            << CSegment(4, 2, 0, 8) << 4 << CSegment(8, 4, 1, 8) << CSegment(9, 5, 1, 8);
        QTest::newRow("tripling level")
            << CSegment(2, 3, 7, 8) << 9 << CSegment(6, 9, 8, 8) << CSegment(8, 11, 8, 8);
        QTest::newRow("level 9 blocks")
            << CSegment(10, 10, 9, 8) << 36 << CSegment(15, 15, 10, 8) << CSegment(18, 18, 10, 8);
        QTest::newRow("level 1 blocks at the corner")
            << CSegment(0, 0, 1, 8) << 25 << CSegment(0, 0, 2, 8) << CSegment(2, 2, 2, 8);
        QTest::newRow("east edge")
            << CSegment(9, 0, 0, 8) << 4 << CSegment(18, 0, 1, 8) << CSegment(19, 1, 1, 8);
    }
    void childSegments()
    {
        QFETCH(CSegment, parent);
        QFETCH(int, count);
        QFETCH(CSegment, first);
        QFETCH(CSegment, last);
        const auto e = engine();
        std::vector<CSegment> children;
        e->GetChildSegments(parent, children);
        QCOMPARE(int(children.size()), count);
        QCOMPARE(children.front().xs, first.xs);
        QCOMPARE(children.front().ys, first.ys);
        QCOMPARE(children.front().level, first.level);
        QCOMPARE(children.back().xs, last.xs);
        QCOMPARE(children.back().ys, last.ys);
        for (const CSegment &c : children)
            QVERIFY(c.IsValid());
        std::set<CSegment> set;
        e->AddChildSegments(parent, set);
        QVERIFY(int(set.size()) <= count);
    }

    void segmentsWithNeighbours()
    {
        const auto e = engine();
        const CSegment corner(0, 0, 0, 8);
        QCOMPARE(e->AddSegmentWithNeighbours(corner, 2.5f, true), 4); // three neighbours inside
        QCOMPARE(e->mSegmentValues.at(CSegment(1, 1, 0, 8)), 2.5f);
        QCOMPARE(e->AddSegmentWithNeighbours(corner, 1.0f, false), 0);
        QCOMPARE(e->mSegmentValues.at(corner), 2.5f);
        e->mSkipSegments.insert(CSegment(5, 2, 0, 8));
        QCOMPARE(e->AddSegmentWithNeighbours(CSegment(5, 2, 0, 8), 1.0f, true), 0);
        e->mSkipSegments.insert(CSegment(4, 1, 0, 8));
        QCOMPARE(e->AddSegmentWithNeighbours(CSegment(5, 1, 0, 8), 1.0f, true), 7); // two skipped
        std::set<CSegment> ring {CSegment(5, 5, 3, 8)};
        e->AddNeighbours(ring);
        QCOMPARE(int(ring.size()), 9);
    }

    // Segment index map ------------------------------------------------------------------------

    void segmentIndexMap()
    {
        const auto e = engine();
        GlobalSetWindowSize(64, 64);
        mGl.Ortho(0, 1, 0); // every pixel (0, 255, 0)
        CSegment out(7, 7, 7, 3);
        // The map's keys go to the trace on the first miss and on the first hit, once each
        // for the process; no other lookup of this program comes before these.
        QTemporaryDir documents;
        SetPersonalFolderOverride(documents.path());
        LogDeleteFiles();
        SetLogEnabledMask(0xFFFFFFFFu);
        const auto tracing = qScopeGuard([] {
            SetLogEnabledMask(0);
            ClearPersonalFolderOverride();
        });
        auto traced = [] {
            QStringList lines;
            const QByteArray trace = readFile(QString::fromStdString(TraceFilePath()));
            for (const QByteArray &line : trace.split('\n'))
                if (line.contains("seg="))
                    lines << QString::fromLatin1(line.mid(line.indexOf("seg=")).trimmed());
            return lines;
        };
        SSegIndexRecord other;
        e->mSegIndexMap[0xABCDEF] = &other;
        e->mSegIndexMap[0x10] = &other;

        e->mLevel = 3;
        e->mPickedValid = true; // from an earlier lookup
        QVERIFY(!e->FindSegmentAtPixel(10, 10, &out));
        QVERIFY(!e->mPickedValid);
        QCOMPARE(out.xs, 0);
        QCOMPARE(out.ys, 0);
        QCOMPARE(out.level, -9999);
        QCOMPARE(out.type, 3);
        const QStringList missed {"seg=10", "seg=ABCDEF"};
        QCOMPARE(traced(), missed);
        QVERIFY(!e->FindSegmentAtPixel(10, 10, &out));
        QCOMPARE(traced(), missed);

        e->mLevel = 0;
        e->mPickedValid = true;
        out = CSegment(7, 7, 7, 3);
        QVERIFY(!e->FindSegmentAtPixel(10, 10, &out));
        QVERIFY(e->mPickedValid);
        QCOMPARE(out.xs, 7);

        e->mSegIndexMap0[65280] = CSegment(4, 2, 7, 1);
        QVERIFY(e->FindSegmentAtPixel(10, 10, &out));
        QCOMPARE(out.xs, 4);
        QCOMPARE(out.ys, 2);
        QCOMPARE(out.level, 7);
        QCOMPARE(out.type, 1);
        QCOMPARE(e->mPickedSegment[0], 4);
        QCOMPARE(e->mPickedSegment[1], 2);
        QCOMPARE(e->mPickedSegment[2], 0);
        QCOMPARE(e->mPickedSegment[3], 1);
        QVERIFY(e->mPickedValid);

        // A pixel of its own colour: the window position counts its rows from the top, and
        // red, green and blue each have their place in the key.
        glEnable(GL_SCISSOR_TEST);
        glScissor(10, 64 - 20, 1, 1);
        glClearColor(1 / 255.0f, 2 / 255.0f, 3 / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        e->mSegIndexMap0[0x010203] = CSegment(5, 6, 0, 2);
        QVERIFY(e->FindSegmentAtPixel(10, 20, &out));
        QCOMPARE(out.xs, 5);
        QVERIFY(e->FindSegmentAtPixel(10, 64 - 20, &out));
        QCOMPARE(out.xs, 4);

        SSegIndexRecord record;
        record.mSegment = CSegment(11, 12, 3, 2);
        for (int i = 0; i < 9; ++i)
            record.mValues[i] = 100 + i;
        e->mSegIndexMap[65280] = &record;
        e->mLevel = 3;
        glColor3f(0, 0, 1);
        QVERIFY(e->FindSegmentAtPixel(10, 10, nullptr));
        QCOMPARE(e->mPickedSegment[0], 11);
        QCOMPARE(e->mPickedSegment[12], 108);
        const QStringList hit = missed + QStringList {"seg=10", "seg=FF00", "seg=ABCDEF"};
        QCOMPARE(traced(), hit);
        QVERIFY(e->FindSegmentAtPixel(10, 10, nullptr));
        QCOMPARE(traced(), hit);
        float colour[4] = {0, 0, 0, 0};
        glGetFloatv(GL_CURRENT_COLOR, colour);
        QCOMPARE(colour[0], 1.0f);
    }

    // Hand-off file ---------------------------------------------------------------------------

    void handOffFileFromAnotherTool_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::newRow("plain") << QStringList {"100", "2", "15", "3", "0", "7"};
        QTest::newRow("time slice") << QStringList {"17", "1", "204", "12", "3", "0"};
        QTest::newRow("negative words") << QStringList {"-1", "-2", "0", "0", "-3", "0"};
    }
    void handOffFileFromAnotherTool()
    {
        QFETCH(QStringList, values);
        const QString path = mDir.filePath("handoff.tpxfile");
        QCOMPARE(runPython(kTpxTool, QStringList {"write", path} + values).exitCode, 0);
        int payload[8] = {32, 1, 0, 1, 0, 0, 0, 0};
        QVERIFY(ReadTpxFile(path.toLocal8Bit().constData(), payload));
        QCOMPARE(payload[0], 32);
        QCOMPARE(payload[1], 1);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(payload[2 + i], values[i].toInt());
    }

    void damagedHandOffFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray whole("mTPX");
        for (int v : {1, 1, 32, 1, 100, 2, 15, 3, 0, 0})
            whole.append(reinterpret_cast<const char *>(&v), 4);
        QTest::newRow("28 bytes") << whole.left(28);
        QTest::newRow("12 bytes") << whole.left(12);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("43 bytes") << whole.left(43);
        QTest::newRow("wrong magic") << QByteArray("mTPY").append(whole.mid(4));
    }
    void damagedHandOffFile()
    {
        QFETCH(QByteArray, bytes);
        const QString path = mDir.filePath("damaged.tpxfile");
        QVERIFY(writeFile(path, bytes));
        int payload[8] = {32, 1, 0, 1, 0, 0, 0, 0};
        QVERIFY(!ReadTpxFile(path.toLocal8Bit().constData(), payload));
        const int defaults[8] = {32, 1, 0, 1, 0, 0, 0, 0};
        QVERIFY(std::memcmp(payload, defaults, sizeof defaults) == 0);
    }

    void missingHandOffFile()
    {
        int payload[8] = {32, 1, 0, 1, 0, 0, 0, 0};
        QVERIFY(!ReadTpxFile(mDir.filePath("absent.tpxfile").toLocal8Bit().constData(), payload));
        QCOMPARE(payload[3], 1);
    }

    void handOffFileWriter()
    {
        QTemporaryDir folder;
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder.path()));
        WriteTpxFile(100, 2, 15, 3, 0, 0);
        const int payload[8] = {32, 1, -1, 2, 3, 4, 5, 6};
        WriteTpxRecord(payload);
        QDir::setCurrent(previous);

        const QString path = folder.filePath("tpx_100_2_15_3.tpxfile");
        QCOMPARE(QFileInfo(path).size(), 44);
        // The whole record: magic, both header ints and all eight payload words.
        const SToolResult tpx = runPython(kTpxTool, {"dump", path});
        QCOMPARE(tpx.out.trimmed(), QByteArray("mTPX 1 1 32 1 100 2 15 3 0 0"));
        QCOMPARE(tpx.exitCode, 0);
        QVERIFY(QFile::exists(folder.filePath("tpx_4294967295_2_3_4.tpxfile")));
        int back[8] = {};
        QVERIFY(ReadTpxFile(path.toLocal8Bit().constData(), back));
        QCOMPARE(back[2], 100);
        QCOMPARE(back[4], 15);
    }

    // A user folder whose name holds a byte of the system code page: every file the engine
    // writes there is found again under the same bytes by the readers.
    void filesInAFolderNamedInTheSystemCodePage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("version info") << "version";
        QTest::newRow("cache versions") << "cache";
        QTest::newRow("replay") << "replay";
        QTest::newRow("local scene") << "scene";
        QTest::newRow("received file list") << "filelist";
        QTest::newRow("hand-off file") << "handoff";
    }

    void filesInAFolderNamedInTheSystemCodePage()
    {
        QFETCH(QString, file);
        const std::string folder = QFile::encodeName(mDir.path()).toStdString() + "/Sch\xFCler";
        QVERIFY(::mkdir(folder.c_str(), 0700) == 0);
        // Qt cannot name this folder, so it is emptied and removed by its bytes.
        const auto removeFolder = qScopeGuard([&folder] {
            if (DIR *dir = ::opendir(folder.c_str())) {
                while (const dirent *entry = ::readdir(dir))
                    ::unlink((folder + "/" + entry->d_name).c_str());
                ::closedir(dir);
            }
            ::rmdir(folder.c_str());
        });
        const auto inFolder = [&folder](const char *name) { return folder + "/" + name; };
        const auto exists = [](const std::string &path) {
            struct stat st;
            return ::stat(path.c_str(), &st) == 0;
        };
        auto e = engine();
        e->mPaths.mTemp = folder;
        e->mPaths.mCacheDir = folder;
        e->mPaths.mOsmCacheDir = folder;
        e->mPaths.mScenes = folder;
        e->mPaths.mVeltmarMapsDir = folder;

        if (file == "version") {
            // The server's version info is kept in the temp folder and read back from there.
            const QByteArray reply = "VERSION\t4400\n";
            QVERIFY(e->ParseVersionInfo(reply.constData(), reply.size()));
            QCOMPARE(e->mServerVersion, 4400u);
        } else if (file == "cache") {
            // The versions written at one start are those read at the next: no second clearing.
            e->mCacheVersionTextures = 7;
            e->mCacheVersionMaps = 3;
            std::vector<std::string> folders, files;
            QVERIFY(e->CacheVersionTest(folders, files));
            QVERIFY(!e->CacheVersionTest(folders, files));
        } else if (file == "replay") {
            e->RecordReplayStep();
            e->RecordReplayStep();
            e->SaveReplay(inFolder("two.g3dreplay").c_str());
            const auto other = engine();
            other->LoadReplay(inFolder("two.g3dreplay").c_str());
            QCOMPARE(other->mReplayTrack.Size(), 2);
        } else if (file == "scene") {
            // Stored, listed for the next start, and deleted again.
            QVERIFY(e->SaveSzeneLokal("Ausflug", "<szene/>", 8));
            QVERIFY(exists(inFolder("scene_000001.xml")));
            CG3D_LocalScene list("scene_");
            QVERIFY(list.Read(inFolder("szenenliste.txt")));
            QVERIFY(list.HasScene("Ausflug"));
            QVERIFY(e->DeleteSzeneLokal("Ausflug"));
            QVERIFY(!exists(inFolder("scene_000001.xml")));
        } else if (file == "filelist") {
            const QByteArray message = QByteArray("IMSG\x07\0\0\0", 8) + "list";
            e->ProcessFileListData("kmz-5.txt", 1, message.constData(), message.size());
            QVERIFY(exists(inFolder("kmz-5.txt")));
        } else {
            // The hand-off writer puts its file into the working folder.
            const QString previous = QDir::currentPath();
            QVERIFY(::chdir(folder.c_str()) == 0);
            WriteTpxFile(100, 2, 15, 3, 0, 0);
            QDir::setCurrent(previous);
            int payload[8] = {};
            QVERIFY(ReadTpxFile(inFolder("tpx_100_2_15_3.tpxfile").c_str(), payload));
            QCOMPARE(payload[4], 15);
        }
    }
};

QTEST_MAIN(TestEngine)
#include "tst_engine.moc"
