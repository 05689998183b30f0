// The engine object without its start-up data: flags, version info and atlas set, replay files
// and the hand-off file.
#include "EngineFixture.h"

#include "../../TestFolders.h"
#include "../../TestTools.h"
#include "engine/MapCodes.h"
#include "engine/TpxFile.h"
#include "scenes/CG3D_LocalScene.h"
#include "server/SGlobalVars.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"
#include "util/ShellFolders.h"
#include "util/TraceHooks.h"

#include <QScopeGuard>

#include <climits>
#include <cstring>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

using testtools::readFile;
using testtools::runPython;
using testtools::SToolResult;
using testtools::writeFile;

namespace {

// Script started as a separate process to write and dump hand-off files. It gives the format a
// second implementation, so a mistake shared by ReadTpxFile() and WriteTpxFile() still shows up as
// a difference in bytes or values.
const QString kTpxTool = testtools::sourcePath("tools/tpxfile/tpxfile.py");

} // namespace

// Slots take their engine from engine() and assume the state that freshEngine() checks, so a slot
// that needs something else sets it first. Files go through mDir or a folder of the slot's own.
// The SGlobalVars values and the working folder belong to the process, not to an engine, and
// outlast the slot that changes them.
class TestEngine : public EngineFixture
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test slot, so the start-up done here is shared by
    // the whole class.
    void initTestCase() { startEngine(); }

    // Runs before each test function and again before each data row. The checks on mCaught.mBoxes
    // and mCaught.mFatalCode compare with 0 and would otherwise count what an earlier slot caused.
    void init() { mCaught.Clear(); }

    // Flags -----------------------------------------------------------------------------

    void freshEngine()
    {
        const auto e = engine();
        std::vector<int> set;
        e->GetSetFlags(&set);
        QCOMPARE(set, std::vector<int> {45});
        // The list from GetSetFlags() does not reach the high flags, as setFlagsStopAt51() shows
        // with flag 60. Asking for all 1024 numbers (32 words of 32 bits) is what proves that
        // nothing but 45 is set at the start.
        for (int n = 0; n < 1024; ++n)
            QCOMPARE(e->GetEngineFlag(n), n == 45);
        // The start height equals the upper limit that playback and SetHeightKm() clamp to, so a
        // new engine stands as far out as it can.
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

    // The rows sit at word borders, where a wrong division or remainder shows: 31 / 32 is word 0,
    // 32 / 32 is word 1, 63 is the top bit of word 1, and 1023 is the top bit of the last word,
    // 31.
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
        // A copy is needed because the flags change in place, and the words are not all zero
        // beforehand: flag 45 is set from the start and lives in word 1, the same word as flags 32
        // and 63.
        std::vector<unsigned> before(e->mFlags, e->mFlags + 32);
        e->SetEngineFlag(flag, true);
        // XOR with the copy leaves just the changed bits. For flag 63 word 1 must differ by 1u <<
        // 31 and the other 31 words by 0. The unsigned 1u keeps the shift into the top bit well
        // defined.
        for (int w = 0; w < 32; ++w)
            QCOMPARE(e->mFlags[w] ^ before[size_t(w)], w == word ? 1u << (flag % 32) : 0u);
        QVERIFY(e->GetEngineFlag(flag));
        // The flag goes off, on and off again by toggle, toggle and clear. The final comparison of
        // the whole array then shows that none of the three calls disturbed a neighbouring bit.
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
        // Flag 60 is stored like the others but lies beyond the range GetSetFlags() lists, so it
        // is absent from the expected result. Code that has to see high flags must ask
        // GetEngineFlag().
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
        // GetFlagId() answers 35 for this name, while flagWithoutName() finds 36 under it in
        // mFlagNumberMap. The two lookups are therefore not interchangeable for a name that
        // belongs to two flags.
        QTest::newRow("orthodrome named twice") << "OrthodromBt" << 35;
        QTest::newRow("information layer") << "InfoLayer" << 46;
        // 0 is the answer for a name that is not in the table. It has no name of its own, which is
        // why flagNames() skips the way back from number to name for this row.
        QTest::newRow("unknown name") << "NoSuchButton" << 0;
    }
    void flagNames()
    {
        QFETCH(QString, name);
        QFETCH(int, flag);
        const auto e = engine();
        // The lookups in both directions read the tables that InitFlagMap() fills, so it has to
        // run first.
        e->InitFlagMap();
        QCOMPARE(e->GetFlagId(name.toLatin1().constData()), flag);
        if (flag)
            QCOMPARE(QString(e->GetMapName(flag)), name);
    }

    void flagWithoutName()
    {
        const auto e = engine();
        e->InitFlagMap();
        // Flag 45 is set on a new engine and still has no name. Callers that walk the set flags
        // and ask for their names must be ready for a null pointer.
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
        // ParseVersionInfo() writes its copy of the reply, version41.pl, into this folder, so the
        // path must be set before the call.
        e->mPaths.mTemp = mDir.path().toStdString();
        // One record per line, fields split by tabs, the first field choosing the record. An ATINF
        // line holds number, sort number, atlas code, host and article, with the name at the end.
        // A D2CODES line holds a key followed by its atlas codes. The last line ends in a line
        // break because an unfinished one is not read.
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
        // The copy is the reply byte for byte, including the empty line, the unknown record and
        // the lines the parser ignores.
        QCOMPARE(readFile(mDir.filePath("version41.pl")), reply);
        QCOMPARE(e->mServerVersion, 4400u);
        QCOMPARE(QString::fromStdString(e->mLink), QString("https://a.example"));
        QCOMPARE(QString::fromStdString(e->mLink2), QString("https://b.example"));
        QCOMPARE(e->mServerTime, 1700000000u);
        QCOMPARE(e->mOnlineMode, 2);
        QCOMPARE(QString::fromStdString(e->mOnlineText), QString("x"));
        // Codes 5, 9, 7 and 12 remain. The second record for code 5 adds no entry, and code 11 is
        // missing because its line stops before the name.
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
        // The value 6 of the CACHE line with the unknown kind OTHER must not end up in one of the
        // three counters.
        QCOMPARE(e->mCacheVersionTextures, 3u);
        QCOMPARE(e->mCacheVersionMaps, 4u);
        QCOMPARE(e->mCacheVersionLines, 5u);
        // The map server settings are static members of SGlobalVars, so they are read through the
        // class and are shared by all engines in the process.
        QCOMPARE(QString::fromStdString(SGlobalVars::mOsmServer), QString("tiles.example"));
        QCOMPARE(QString::fromStdString(SGlobalVars::mOsmPath), QString("/osm"));
        QCOMPARE(QString::fromStdString(SGlobalVars::mOsmParamPhys), QString("p"));
        QCOMPARE(QString::fromStdString(SGlobalVars::mOsmParamSat), QString("s"));
        QCOMPARE(SGlobalVars::mHereMap, 1u);

        // The same vector serves as input and output, so SortAtlasCodes() has to cope with that.
        // Code 4 is not announced and drops out; the others follow their sort numbers: 9 has 10, 7
        // has 20 and 5 has 30.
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
        // Key 100 leads to two announced atlases, key 101 to one that has no ATINF line, and key
        // 102 to none. Together with the unlisted key 5 these are the four cases a caller can
        // meet.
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
        // The D2CODES line names 5 before 9, but atlas 9 has sort number 10 and atlas 5 has 30, so
        // the order is turned round. GetMappedAtlasCode() then gives the first of the sorted
        // codes.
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
        // Reset to 0 because code still holds the default from the call before, which would hide a
        // call that wrote nothing.
        code = 0;
        QVERIFY(e->GetMappedAtlasCode(102, &code));
        QCOMPARE(int(code), DefaultAtlasCode());
        // No line: the account's code stays.
        code = 7;
        QVERIFY(!e->GetMappedAtlasCode(5, &code));
        QVERIFY(!e->GetMappedAtlasCodes(5, &key, &codes));
        QCOMPARE(code, 7u);

        // Host and article number come from the ATINF record of atlas 9, while the page 57 and the
        // map number 3 are the arguments. An atlas without a record gives an empty string, so
        // callers can test the result for that.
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
        // False means that the VERSION line is absent, not that the reply was dropped: the time
        // and the atlas record have been taken over all the same. A caller must not read false as
        // an unchanged engine.
        QVERIFY(!e->ParseVersionInfo(reply.constData(), reply.size()));
        QCOMPARE(e->mServerTime, 5u);
        // With a null pointer GetAtlasInfo() merely answers whether the atlas is known.
        QVERIFY(e->GetAtlasInfo(3, nullptr));
    }

    // A reply whose copy cannot be written is read from memory, and the caller learns that
    // the copy is missing.
    void versionInfoThatCannotBeKept()
    {
        const auto e = engine();
        // The folder does not exist, so the copy cannot be created there. Parsing still succeeds,
        // and the failed write is reported through the last argument.
        e->mPaths.mTemp = mDir.filePath("no/such/folder").toStdString();
        const QByteArray reply = "VERSION\t1\nTIME\t7";
        // Preset to true, so that the false checked below can come from nowhere but the call.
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
        // With no atlas announced, sorting removes both codes and leaves the list empty. Neither a
        // message box nor a fatal end may follow, since an engine without version info is a normal
        // state.
        std::vector<unsigned> codes {5, 9};
        e->SortAtlasCodes(codes, codes);
        QVERIFY(codes.empty());
        QCOMPARE(mCaught.mFatalCode, 0);
        QCOMPARE(mCaught.mBoxes, 0);
    }

    // Replay --------------------------------------------------------------------------------

    void replayRoundTripsByteExactly()
    {
        const auto e = engine();
        // Latitude, longitude, heading, tilt and height, in the order in which a record stores
        // them. Values such as 0.1 have no exact binary form, so they would expose a path through
        // rounded text or float.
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

        // The file is a 4-byte count followed by five doubles per step. Three steps therefore give
        // 4 + 3 * 40 = 124 bytes, in the byte order of the machine.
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
        // LoadReplay() returns 0 here and also for a missing file, see missingReplayKeepsTrack().
        // The size of the track, not the return value, tells whether steps arrived.
        QCOMPARE(other->LoadReplay(path.toLocal8Bit().constData()), 0);
        QCOMPARE(other->mReplayTrack.Size(), 3);
        const QString again = mDir.filePath("again.g3dreplay");
        other->SaveReplay(again.toLocal8Bit().constData());
        QCOMPARE(readFile(again), want);
    }

    void replayWrittenByAnotherTool()
    {
        const QString path = mDir.filePath("tool.g3dreplay");
        // Ten numbers make two records of five: the first stands at 5 km, the second at 20000 km.
        QCOMPARE(runPython(kReplayTool,
                     {"write", path, "1", "2", "3", "4", "5", "-6", "7", "8", "9", "20000"})
                     .exitCode,
            0);
        const auto e = engine();
        // The height is clamped during playback. A minimum of 0.5 km lets the 5 km of the first
        // record through unchanged, so the second record alone meets a limit.
        e->mMinHeightKm = 0.5f;
        e->LoadReplay(path.toLocal8Bit().constData());
        QCOMPARE(e->mReplayTrack.Size(), 2);
        QVERIFY(e->StartReplay());
        // 99 is no valid step, so the 0 expected below must have been written by PlayReplayStep().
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
            // Overwritten before each tick, so a latitude left from the tick before cannot pass
            // for one that was applied. Ticks 0 to 2 give 0, 1 and 2; tick 3 finds the end and
            // rewinds; tick 4 gives 0 again.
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
        // The step recorded here must vanish: loading a file with a count of 0 replaces the track
        // with an empty one, and StartReplay() then refuses.
        e->RecordReplayStep();
        e->LoadReplay(path.toLocal8Bit().constData());
        QCOMPARE(e->mReplayTrack.Size(), 0);
        QVERIFY(!e->StartReplay());
    }

    void missingReplayKeepsTrack()
    {
        const auto e = engine();
        e->RecordReplayStep();
        // A file that cannot be found leaves the track alone. This differs from a file that exists
        // but is too short, which empties it, see shortReplayFile().
        QCOMPARE(e->LoadReplay(mDir.filePath("absent.g3dreplay").toLocal8Bit().constData()), 0);
        QCOMPARE(e->mReplayTrack.Size(), 1);
        e->ClearReplay();
        QCOMPARE(e->mReplayTrack.Size(), 0);
    }

    // The expected number is the smaller of the count and the whole 40-byte records present, and
    // at least 0. For a count of 1000000000 with 80 bytes that is 80 / 40 = 2; 20 bytes hold no
    // whole record; a count of 1 with 80 bytes gives 1.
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
        // With one step in the track beforehand, a result of 0 proves that the load emptied it.
        e->RecordReplayStep();
        e->LoadReplay(path.toLocal8Bit().constData());
        QCOMPARE(e->mReplayTrack.Size(), records);
    }

    void shortReplayFile()
    {
        const QString path = mDir.filePath("short.g3dreplay");
        // Two bytes cannot even hold the 4-byte count. The file counts as an empty replay, so the
        // recorded step is gone afterwards.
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
        // An empty folder makes NextReplayFile() return false and put a message into path. The
        // string is a file name only when the call returned true.
        e->InitReplayFiles(folder.path().toLocal8Bit().constData());
        QVERIFY(!e->NextReplayFile(&path));
        QCOMPARE(QString::fromStdString(path), QString("No Replayfile found"));
        QCOMPARE(e->LoadReplayFileByIndex(0), 0);

        e->mLatAngle = 1;
        e->RecordReplayStep();
        e->SaveReplay(folder.filePath("one.g3dreplay").toLocal8Bit().constData());
        // The track is not cleared between the two saves, so one.g3dreplay holds one step and
        // two.g3dreplay two. The differing sizes tell which file is loaded.
        e->RecordReplayStep();
        e->SaveReplay(folder.filePath("two.g3dreplay").toLocal8Bit().constData());
        QVERIFY(writeFile(folder.filePath("notes.txt"), "x"));
        e->ClearReplay();

        e->InitReplayFiles(folder.path().toLocal8Bit().constData());
        QCOMPARE(int(e->mReplayFiles.size()), 2);
        QVERIFY(e->NextReplayFile(&path)); // index 1
        QVERIFY(QString::fromStdString(path).startsWith(folder.path() + "/"));
        // The order of the listing is not assumed, so the size at index 1 is remembered instead of
        // expecting 1 or 2. Going forward to 0 and back to 1 must load the same file again.
        const int sizeAtOne = e->mReplayTrack.Size();
        QVERIFY(e->NextReplayFile(&path)); // wraps to 0
        QCOMPARE(e->mReplayIndex, 0);
        QVERIFY(e->PreviousReplayFile(&path)); // wraps to the last
        QCOMPARE(e->mReplayIndex, 1);
        QCOMPARE(e->mReplayTrack.Size(), sizeAtOne);
        // With two files the valid indexes are 0 and 1. Here 1 means loaded and 0 refused, unlike
        // LoadReplay(), which returns 0 after a good load.
        QCOMPARE(e->LoadReplayFileByIndex(2), 0);
        QCOMPARE(e->LoadReplayFileByIndex(-1), 0);
        QCOMPARE(e->LoadReplayFileByIndex(0), 1);
        QCOMPARE(e->mReplayIndex, 0);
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
        // The six values given to the script fill words 2 to 7, so values[0] arrives in
        // payload[2]. The first two words, 32 and 1, are the same in the file.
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
        // A whole file is 44 bytes: 4 of magic, two header ints and eight payload ints. The rows
        // cut it within the payload, after the header, to nothing and one byte before the end; the
        // last row keeps the length and spoils the magic.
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
        // A refused file must leave the payload as the caller preset it, so the defaults stay
        // usable without a second initialisation.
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
        // WriteTpxFile() and WriteTpxRecord() take no folder and write into the working folder. It
        // is switched back before the checks, because a failing check leaves the slot at once and
        // the temporary folder is then deleted.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder.path()));
        WriteTpxFile(100, 2, 15, 3, 0, 0);
        // The file name is built from payload words 2 to 5. Word 2 is printed unsigned, so -1
        // becomes 4294967295 in the name.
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
        // The single byte FC is not valid UTF-8, so the path is kept as raw bytes in a
        // std::string. The hex escape ends before the l, which is not a hex digit.
        const std::string folder = QFile::encodeName(mDir.path()).toStdString() + "/Sch\xFCler";
        QVERIFY(::mkdir(folder.c_str(), 0700) == 0);
        // Qt cannot name this folder, so it is emptied and removed by its bytes.
        const auto removeFolder = qScopeGuard([&folder] {
            // rmdir() needs an empty folder, so the files go first. The guard also runs when a
            // check fails and leaves the slot early. unlink() fails for the entries . and .., and
            // that is ignored.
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
        // All five folders point to the same place, so whichever path a branch uses, its file
        // lands in the folder with the special name.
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
            // The list is read by a second object straight from disk, which shows that the scene
            // was stored there and is not merely known to the engine. The 8 passed to
            // SaveSzeneLokal() is the length of the text.
            CG3D_LocalScene list("scene_");
            QVERIFY(list.Read(inFolder("szenenliste.txt")));
            QVERIFY(list.HasScene("Ausflug"));
            QVERIFY(e->DeleteSzeneLokal("Ausflug"));
            QVERIFY(!exists(inFolder("scene_000001.xml")));
        } else if (file == "filelist") {
            // The length 8 is passed explicitly because the header contains zero bytes, at which a
            // plain C string would end. The text after these 8 bytes is the content.
            const QByteArray message = QByteArray("IMSG\x07\0\0\0", 8) + "list";
            e->ProcessFileListData("kmz-5.txt", 1, message.constData(), message.size());
            QVERIFY(exists(inFolder("kmz-5.txt")));
        } else {
            // The hand-off writer puts its file into the working folder.
            const QString previous = QDir::currentPath();
            // The folder is entered by its bytes with chdir(), since QDir cannot name it. The way
            // back goes through Qt, because the previous folder was read with it.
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
