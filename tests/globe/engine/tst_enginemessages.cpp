// The engine's side of the data server's binary messages: dispatch by type, the file check,
// received file lists, towns of a segment and the town search, and the cache version test.
// Messages are written by the stand-in server's own writer (tools/globeserver/imsg.py).
#include "GlTestContext.h"

#include "../../TestFolders.h"
#include "../../TestTools.h"
#include "engine/CG3D_Engine.h"
#include "server/SOrt.h"
#include "util/MessageBoxes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes of a Python expression over the writer module imsg (struct imported as well).
QByteArray imsg(const QString &expression)
{
    // The folder and the expression travel as arguments, not as part of the script text, so their
    // quotes need no escaping. Output goes through sys.stdout.buffer because the messages are
    // binary.
    const testtools::SToolResult r = testtools::runPython("-c",
        {"import sys, struct\n"
         "sys.path.insert(0, sys.argv[1])\n"
         "import imsg\n"
         "sys.stdout.buffer.write(eval(sys.argv[2]))",
            testtools::sourcePath("tools/globeserver"), expression});
    // A failed run only warns, and the caller gets whatever was written, usually nothing.
    if (r.exitCode != 0)
        qWarning("%s", r.err.constData());
    return r.out;
}

// Kind 8 is the reply with a segment's towns, kind 13 the reply to a town search; both carry the
// same records.
QString towns(const QString &list, int kind = 8)
{
    return QString("imsg.towns_message(%1, %2)").arg(kind).arg(list);
}

// One town as the text of a Python dict. The name is itself a Python expression with its own
// quotes, so 'x' * 61 works as well. It is filled in last, because a % in it, as in 'Bad%20Ems',
// would otherwise be taken for a place marker by a later arg call.
QString town(int id, unsigned population, const QString &name = "'Ort'")
{
    return QString("{'id': %1, 'population': %2, 'name': %3, 'lon': 7.5, 'lat': 50.25, "
                   "'height': 120.0, 'country': 'GM', 'flags': 3}")
        .arg(id)
        .arg(population)
        .arg(name);
}

const char *c(const QString &s)
{
    // Four buffers are used in turn, so a returned pointer holds until the fourth call after it
    // overwrites its slot. Use it at once or copy it, and do not use more than four in one
    // expression.
    static QByteArray keep[4];
    static int next = 0;
    QByteArray &slot = keep[next++ % 4];
    slot = QFile::encodeName(s);
    return slot.constData();
}

} // namespace

// Messages are built as bytes by Python and handed straight to the engine's Process functions,
// with no server or network in between. Effects are read from three places: the engine's own
// lists, the files in a temporary folder tree, and the message box texts caught in mBoxes.
class TestEngineMessages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void dispatchByType_data();
    void dispatchByType();
    void fileCheck_data();
    void fileCheck();
    void fileLists_data();
    void fileLists();
    void plainReplyParsesStoredList();
    void downloadFileList();
    void townClassesAndLabels_data();
    void townClassesAndLabels();
    void townsFiledBySegmentAndId();
    void cutTownRecordEndsReading();
    void spoiledSegmentIsAskedAgainOnceTownsAreSound();
    void spoiledSegmentsAreProbedOneAtATime_data();
    void spoiledSegmentsAreProbedOneAtATime();
    void townSearchByPopulation();
    void cacheVersions_data();
    void cacheVersions();
    void textureVersionClearsTilesInAnsiFolder();

private:
    QString tempFile(const QString &name) const { return mBase + "/temp/" + name; }
    QString mapsFile(const QString &name) const { return mBase + "/maps/" + name; }

    GlTestContext mGl;
    QTemporaryDir mDir;
    QString mBase;
    // Counts the init calls, so that each test function and data row works in a fresh folder and
    // finds no files of an earlier one.
    int mRun = 0;
    std::unique_ptr<CG3D_Engine> mEngine;
    QStringList mBoxes;
};

void TestEngineMessages::initTestCase()
{
    QVERIFY(mDir.isValid());
    QVERIFY2(mGl.Create(64, 64), qPrintable(mGl.Error()));
    // The handler is installed once for all tests and records the text instead of opening a box,
    // which would stop the run waiting for an answer.
    SetMessageBoxHandler([this](const SMessageBoxRequest &r) {
        mBoxes << r.mText;
        return 0;
    });
}

void TestEngineMessages::init()
{
    mBoxes.clear();
    mBase = mDir.filePath(QString("run%1").arg(++mRun));
    for (const char *sub : {"/maps", "/temp", "/cache/OsmCache"})
        QVERIFY(QDir().mkpath(mBase + sub));
    mGl.MakeCurrent();
    mEngine = std::make_unique<CG3D_Engine>();
    // All engine paths point into this run's folder, so whatever the engine writes or deletes
    // through them stays in the temporary tree.
    mEngine->mPaths.mBaseDir = c(mBase);
    mEngine->mPaths.mVeltmarMapsDir = c(mBase + "/maps");
    mEngine->mPaths.mTemp = c(mBase + "/temp");
    mEngine->mPaths.mCacheDir = c(mBase + "/cache");
    mEngine->mPaths.mOsmCacheDir = c(mBase + "/cache/OsmCache");
}

void TestEngineMessages::cleanup()
{
    mGl.MakeCurrent();
    mEngine.reset();
}

void TestEngineMessages::dispatchByType_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("box"); // empty: no box and no dump

    QTest::newRow("missing file") << "imsg.message(1)" << 1 << "";
    QTest::newRow("file") << "imsg.message(2, b'abc')" << 2 << "";
    QTest::newRow("read error") << "imsg.message(4)" << 4 << "";
    QTest::newRow("file list") << "imsg.message(7, b'NAME\\tx\\n')" << 7 << "";
    QTest::newRow("segment towns") << towns(QString("[%1]").arg(town(1, 500))) << 8 << "";
    QTest::newRow("town search") << towns(QString("[%1]").arg(town(1, 500)), 13) << 13 << "";
    // Type 14 has a number of its own but is not expected here, so it is handled like an unknown
    // one: box, dump, and its type as the result.
    QTest::newRow("map cache file")
        << "imsg.message(14, b'x')" << 14 << "***** unkown network message:14 *****";
    QTest::newRow("type 5") << "imsg.message(5)" << 5 << "***** unkown network message:5 *****";
    QTest::newRow("type 0") << "imsg.message(0)" << 0 << "***** unkown network message:0 *****";
    QTest::newRow("type 15") << "imsg.message(15)" << 15 << "***** unkown network message:15 *****";
    // A message starts with eight bytes, the tag IMSG and a 32-bit little-endian type. Anything
    // without that head returns 15 with no box and no dump, so the result alone does not tell it
    // from a real type 15, which has both.
    QTest::newRow("3 bytes") << "b'IMS'" << 15 << "";
    QTest::newRow("tag and half a type") << "b'IMSG\\x05\\x00'" << 15 << "";
    QTest::newRow("other tag") << "b'JMSG' + struct.pack('<i', 5)" << 15 << "";
}

void TestEngineMessages::dispatchByType()
{
    QFETCH(QString, message);
    QFETCH(int, result);
    QFETCH(QString, box);
    const QByteArray bytes = imsg(message);
    // If the Python run failed there would be no bytes, and the rows expecting 15 for a message
    // without a head could pass for the wrong reason.
    QVERIFY(!bytes.isEmpty());
    const CSegment segment(3, 2, 1, 9);
    QCOMPARE(mEngine->ProcessCacheData(bytes.constData(), bytes.size(), &segment), result);
    // Only a town message of a segment files towns, under the request's segment.
    QCOMPARE(mEngine->mTownEngine.IsSegmentLoaded(segment), result == 8);
    QCOMPARE(int(mEngine->mTownEngine.mTowns.size()), result == 8 ? 1 : 0);
    QCOMPARE(mBoxes, box.isEmpty() ? QStringList() : QStringList {box});
    // Only the unexpected message is kept, whole, in the user temp folder.
    QCOMPARE(QFile::exists(tempFile("malmsg.txt")), !box.isEmpty());
    if (!box.isEmpty())
        QCOMPARE(testtools::readFile(tempFile("malmsg.txt")), bytes);
    // The dump belongs in the engine's temp folder and not in the working directory of the
    // process.
    QVERIFY(!QFile::exists("malmsg.txt"));
}

void TestEngineMessages::fileCheck_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("result");

    // An accepted message returns the length of its content after the eight-byte head: 4 for
    // 'abcd' and 0 for an empty file, which is still valid. Refused messages return -1.
    QTest::newRow("type 7, 4 bytes") << "imsg.message(7, b'abcd')" << 4;
    QTest::newRow("type 2, empty") << "imsg.message(2)" << 0;
    QTest::newRow("type 5") << "imsg.message(5, b'abcd')" << -1;
    QTest::newRow("tag and half a type") << "b'IMSG\\x02\\x00'" << -1;
    // These are the first bytes of a JPEG, as if file data had come without the message head.
    QTest::newRow("JPEG without head") << "b'\\xff\\xd8\\xff\\xe0'" << -1;
}

void TestEngineMessages::fileCheck()
{
    QFETCH(QString, message);
    QFETCH(int, result);
    const QByteArray bytes = imsg(message);
    QCOMPARE(mEngine->CheckFileMessage(bytes.constData(), bytes.size()), result);
    // Only a refused message is dumped; for an accepted one the file has to be absent or empty.
    // Unlike the dispatch, this check opens no box.
    QCOMPARE(testtools::readFile(tempFile("malmsg.txt")), result < 0 ? bytes : QByteArray());
    QVERIFY(mBoxes.isEmpty());
}

void TestEngineMessages::fileLists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("stored");

    // Lines have tab-separated fields, and each NAME line opens a map, so this list yields two.
    const QString list = "b'NAME\\tErste\\t57\\nFILE\\t123456_57_3\\nNAME\\tZweite\\nEND\\n'";
    QTest::newRow("file list") << "kmz-5.txt" << QString("imsg.message(7, %1)").arg(list) << ""
                               << true;
    QTest::newRow("read error") << "kmz-5.txt"
                                << "imsg.message(4)"
                                << "Lese-Fehler: kmz-5.txt" << false;
    QTest::newRow("missing") << "kmz-5.txt"
                             << "imsg.message(1)"
                             << "Datei kann nicht empfangen werden: kmz-5.txt" << false;
    QTest::newRow("unexpected") << "kmz-5.txt"
                                << "imsg.message(9)"
                                << "Unerwartete Message 9 beim empfangen der Dateikmz-5.txt"
                                << false;
    QTest::newRow("unexpected type 15")
        << "kmz-5.txt"
        << "imsg.message(15)"
        << "Unerwartete Message 15 beim empfangen der Dateikmz-5.txt" << false;
    QTest::newRow("3 bytes") << "kmz-5.txt"
                             << "b'IMS'"
                             << "Fehler beim empfangen der Dateiliste: kmz-5.txt" << false;
    // The name is refused without a box although the message itself is sound.
    QTest::newRow("name leaving the folder")
        << "../kmz-5.txt" << QString("imsg.message(7, %1)").arg(list) << "" << false;
}

void TestEngineMessages::fileLists()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, box);
    QFETCH(bool, stored);
    const QByteArray bytes = imsg(message);
    mEngine->ProcessFileListData(c(name), 1, bytes.constData(), bytes.size());
    QCOMPARE(mBoxes, box.isEmpty() ? QStringList() : QStringList {box});
    QCOMPARE(QFile::exists(mapsFile("kmz-5.txt")), stored);
    // The name ../kmz-5.txt, taken from the maps folder, would end up here.
    QVERIFY(!QFile::exists(mBase + "/kmz-5.txt"));
    // Only an unexpected message is kept for a look at it.
    QCOMPARE(testtools::readFile(tempFile("malmsg.txt")),
        box.startsWith("Unerwartete") ? bytes : QByteArray());
    // A refused reply leaves the map list empty, so nothing is parsed from it.
    QCOMPARE(int(mEngine->GetVeltmarMaps().mMaps.size()), stored ? 2 : 0);
    if (stored) {
        // The stored file holds the content only, without the eight bytes of tag and type.
        QCOMPARE(testtools::readFile(mapsFile("kmz-5.txt")), bytes.mid(8));
        QCOMPARE(mEngine->GetVeltmarMaps().mMaps[0]->mName, std::string("Erste"));
    }
}

void TestEngineMessages::plainReplyParsesStoredList()
{
    const QByteArray first = imsg("imsg.message(7, b'NAME\\tA\\nNAME\\tB\\nNAME\\tC\\n')");
    const QByteArray second = imsg("imsg.message(7, b'NAME\\tD\\n')");
    mEngine->ProcessFileListData("kmz-5.txt", 1, first.constData(), first.size());
    mEngine->ProcessFileListData("kmz-6.txt", 1, second.constData(), second.size());
    // The second list replaces the first instead of adding to it: one map, not four.
    QCOMPARE(int(mEngine->GetVeltmarMaps().mMaps.size()), 1);
    // A reply without the tag is not stored; the list parsed is the last stored one.
    mEngine->GetVeltmarMaps().mMaps.clear();
    // Two names here against one in the stored list, so the count below tells which of them was
    // parsed. The map list was emptied first, so the one entry must come from parsing again.
    const QByteArray plain = "NAME\tX\nNAME\tY\n";
    mEngine->ProcessFileListData("kmz-7.txt", 1, plain.constData(), plain.size());
    QVERIFY(!QFile::exists(mapsFile("kmz-7.txt")));
    QCOMPARE(int(mEngine->GetVeltmarMaps().mMaps.size()), 1);
    QCOMPARE(mEngine->GetVeltmarMaps().mMaps[0]->mName, std::string("D"));
    QVERIFY(mBoxes.isEmpty());
}

// The files of a received map list become server and cache names; a member of the atlas
// group fetches the group's files, a name that would leave the folder gets no pair.
void TestEngineMessages::downloadFileList()
{
    // Three FILE lines, of which the middle one is just two dots and gets no pair, so two pairs
    // are expected.
    const QByteArray list = imsg("imsg.message(7, b'NAME\\tKarte\\t257\\nFILE\\t123456_257_3\\n"
                                 "FILE\\t..\\nFILE\\t500105_12_1b\\nNAME\\tEnde\\n')");
    mEngine->ProcessFileListData("kmz-5.txt", 1, list.constData(), list.size());
    QCOMPARE(int(mEngine->GetVeltmarMaps().mMaps.size()), 2);
    const std::unique_ptr<std::vector<SDownloadFilePair>> files
        = mEngine->CreateDownloadFilelist(*mEngine->GetVeltmarMaps().mMaps[0]);
    QVERIFY(files);
    QCOMPARE(int(files->size()), 2);
    // The server name is built from the file's own name: the part before the first underscore,
    // after kmz-, gives the top folder, then a folder and a .txt with the full name. The local
    // name is the same without the top folder.
    QCOMPARE(QString::fromStdString((*files)[0].first),
        QString("kmz-123456/123456_257_3/123456_257_3.txt"));
    QCOMPARE(QString::fromStdString((*files)[0].second), QString("123456_257_3/123456_257_3.txt"));
    // For a member of the atlas group the top folder carries the number from AtlasGroupFirst,
    // while the folder and file below keep the member's own name.
    QCOMPARE(QString::fromStdString((*files)[1].first),
        QString("kmz-%1/500105_12_1b/500105_12_1b.txt").arg(AtlasGroupFirst()));
    // One more file of the document of the last request.
    SDownloadFilePair pair;
    // GetFilePaths takes no document, only a file name. It relies on what CreateDownloadFilelist
    // left behind, here the last file of the list, so the order of the two calls matters.
    QVERIFY(mEngine->GetFilePaths(&pair, "legende.png"));
    QCOMPARE(QString::fromStdString(pair.first),
        QString("kmz-%1/500105_12_1b/legende.png").arg(AtlasGroupFirst()));
    QCOMPARE(QString::fromStdString(pair.second), QString("500105_12_1b/legende.png"));
    QVERIFY(!mEngine->GetFilePaths(&pair, "../x.png"));
    // A refused name also empties the pair, which still held the paths of legende.png, so a caller
    // cannot go on with old ones.
    QVERIFY(pair.first.empty() && pair.second.empty());
    // A document without files gives an empty list, still the caller's.
    QVERIFY(mEngine->CreateDownloadFilelist(*mEngine->GetVeltmarMaps().mMaps[1])->empty());
    QVERIFY(mBoxes.isEmpty());
}

void TestEngineMessages::townClassesAndLabels_data()
{
    QTest::addColumn<unsigned>("population");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("townClass");
    QTest::addColumn<QByteArray>("label"); // after the class symbol

    // The populations sit on the class limits: 3000000 is class 1 and one less is class 2, 20000
    // is class 5 and one less is class 6.
    QTest::newRow("3000000") << 3000000u << "'Berlin'" << 1 << QByteArray("Berlin");
    QTest::newRow("2999999") << 2999999u << "'Hamburg'" << 2 << QByteArray("Hamburg");
    QTest::newRow("500000") << 500000u << "'Essen'" << 3 << QByteArray("Essen");
    QTest::newRow("100000") << 100000u << "'Trier'" << 4 << QByteArray("Trier");
    // A percent sign is dropped together with the two characters after it and not decoded, so
    // Bad%20Ems becomes BadEms with no space.
    QTest::newRow("20000") << 20000u << "'Bad%20Ems'" << 5 << QByteArray("BadEms");
    QTest::newRow("19999") << 19999u << "'K\\xf6ln'" << 6 << QByteArray("K\xf6ln");
    QTest::newRow("empty name") << 10u << "''" << 6 << QByteArray("?");
    // A name of 60 bytes is kept whole; one byte more is not cut but replaced by a question mark,
    // as an empty name is.
    QTest::newRow("61 bytes") << 10u << "'x' * 61" << 6 << QByteArray("?");
    QTest::newRow("60 bytes") << 10u << "'x' * 60" << 6 << QByteArray(60, 'x');
    // Only one character follows the percent sign, so skipping must stop at the end of the name
    // and not run past it.
    QTest::newRow("% near the end") << 10u << "'Ab%2'" << 6 << QByteArray("Ab");
}

void TestEngineMessages::townClassesAndLabels()
{
    QFETCH(unsigned, population);
    QFETCH(QString, name);
    QFETCH(int, townClass);
    QFETCH(QByteArray, label);
    const QByteArray bytes = imsg(towns(QString("[%1]").arg(town(77, population, name))));
    mEngine->ProcessTownData(bytes.constData(), bytes.size(), CSegment(1, 1, 2, 9));
    QCOMPARE(int(mEngine->mTownEngine.mTowns.size()), 1);
    const CG3D_Town &t = *mEngine->mTownEngine.mTowns.begin()->second;
    QCOMPARE(t.mClass, townClass);
    // The first label byte is the class symbol, 162 plus the class: 163 for class 1 up to 168 for
    // class 6. The cast is needed because these values are negative where char is signed.
    QCOMPARE(int(static_cast<unsigned char>(t.mLabel[0])), 162 + townClass);
    QCOMPARE(QByteArray(t.mLabel + 1), label);
    QCOMPARE(t.mPopulation, int(population));
    // 7.5, 50.25 and 120 have exact float values, so comparing without a tolerance is sound.
    QCOMPARE(t.mLongitude, 7.5f);
    QCOMPARE(t.mLatitude, 50.25f);
    QCOMPARE(t.mHeight, 120.0f);
    QCOMPARE(int(t.mFlags), 3);
}

void TestEngineMessages::townsFiledBySegmentAndId()
{
    const CSegment a(1, 1, 2, 9), b(2, 1, 2, 9);
    // Town 5 appears twice in the same reply, and again in the reply for segment b.
    const QByteArray first = imsg(
        towns(QString("[%1, %2, %1]").arg(town(5, 1000, "'Mainz'"), town(6, 2000, "'Worms'"))));
    mEngine->ProcessTownData(first.constData(), first.size(), a);
    const QByteArray second = imsg(towns(QString("[%1]").arg(town(5, 1000, "'Mainz'"))));
    mEngine->ProcessTownData(second.constData(), second.size(), b);
    CG3D_TownEngine &engine = mEngine->mTownEngine;
    // There is one town object per id, shared by pointer: a segment's list keeps each record it
    // was sent, three here, while mTowns holds only the two different towns.
    QCOMPARE(int(engine.mTowns.size()), 2);
    QCOMPARE(int(engine.mSegmentTowns[a].size()), 3);
    QCOMPARE(engine.mSegmentTowns[a][0], engine.mSegmentTowns[a][2]);
    // The same pointer in both segments shows that the second reply reused town 5 instead of
    // making a copy.
    QCOMPARE(engine.mSegmentTowns[b].front(), engine.mSegmentTowns[a].front());

    // A segment without towns counts as loaded, with an empty list, and is not queued again.
    const QByteArray none = imsg(towns("[]"));
    mEngine->ProcessTownData(none.constData(), none.size(), CSegment(3, 1, 2, 9));
    QVERIFY(engine.IsSegmentLoaded(CSegment(3, 1, 2, 9)));
    QVERIFY(engine.mSegmentTowns[CSegment(3, 1, 2, 9)].empty());
}

void TestEngineMessages::cutTownRecordEndsReading()
{
    QByteArray bytes
        = imsg(towns(QString("[%1, %2]").arg(town(1, 1000, "'Aachen'"), town(2, 1000, "'Bonn'"))));
    bytes.chop(1); // the second name is one byte short
    mEngine->ProcessTownData(bytes.constData(), bytes.size(), CSegment(1, 1, 2, 9));
    // The cut record is dropped as a whole, and the complete one before it stays.
    QCOMPARE(int(mEngine->mTownEngine.mTowns.size()), 1);
    // A count larger than the records sent reads what is there.
    QByteArray more = imsg(towns(QString("[%1]").arg(town(3, 1000, "'Celle'"))));
    // The number of records follows the eight-byte head in little-endian order, so this changes
    // its lowest byte from 1 to 100.
    more[8] = char(100);
    mEngine->ProcessTownSearchData(more.constData(), more.size());
    QCOMPARE(mEngine->mTownSearchResult.GetCount(), 1);
    // ... and tells that the answer came short.
    QVERIFY(!mEngine->mTownSearchResult.mWhole);
}

// A segment reply cut short keeps the towns that came on the globe, but the segment is not
// complete: once a town reply came whole, and after a pause, it is asked again, and its whole
// reply files each town once. One that was no town message is asked again the same way.
void TestEngineMessages::spoiledSegmentIsAskedAgainOnceTownsAreSound()
{
    // Three segments take three paths: cut gets a reply one byte short, page gets something that
    // is no message at all, and sound has not been asked yet.
    CG3D_TownEngine &engine = mEngine->mTownEngine;
    const CSegment cut(1, 1, 2, 9), page(3, 1, 2, 9), sound(2, 1, 2, 9);
    const QByteArray whole
        = imsg(towns(QString("[%1, %2]").arg(town(1, 1000, "'Aachen'"), town(2, 1000, "'Bonn'"))));
    const QByteArray shortened = whole.left(whole.size() - 1);
    QVERIFY(!mEngine->ProcessSegmentTowns(shortened.constData(), shortened.size(), cut));
    const QByteArray html("<html><body>Anmeldung</body></html>");
    QVERIFY(!mEngine->ProcessSegmentTowns(html.constData(), html.size(), page));
    // The two failures leave different traces. The cut reply files its one complete town, but the
    // segment is not whole; the web page files nothing, so that segment does not even count as
    // loaded.
    QCOMPARE(int(engine.mSegmentTowns.at(cut).size()), 1);
    QVERIFY(!engine.IsSegmentWhole(cut));
    QVERIFY(!engine.IsSegmentLoaded(page));
    // No town reply came whole since: neither is asked again.
    QVERIFY(!engine.IsSegmentWanted(cut));
    QVERIFY(!engine.IsSegmentWanted(page));
    // The block applies to segments with a spoiled reply; one never asked may still go out, and
    // its reply can show that towns arrive whole again.
    QVERIFY(engine.IsSegmentWanted(sound));

    const QByteArray other = imsg(towns(QString("[%1]").arg(town(3, 1000, "'Celle'"))));
    QVERIFY(mEngine->ProcessSegmentTowns(other.constData(), other.size(), sound));
    QVERIFY(engine.IsSegmentWhole(sound));
    QVERIFY(!engine.IsSegmentWanted(sound));
    QVERIFY(!engine.IsSegmentWanted(cut)); // the pause after the spoiled reply first
    // Two conditions open a spoiled segment: a whole town reply, which has just come, and the end
    // of its pause. The macro keeps the event loop running and tries again until both segments are
    // wanted.
    QTRY_VERIFY_WITH_TIMEOUT(engine.IsSegmentWanted(cut) && engine.IsSegmentWanted(page), 15000);
    // Whoever sends a request has to report it here; until the reply comes the segment is not
    // wanted, which prevents asking twice.
    engine.SegmentAsked(cut);
    QVERIFY(!engine.IsSegmentWanted(cut)); // on its way
    QVERIFY(mEngine->ProcessSegmentTowns(whole.constData(), whole.size(), cut));
    QVERIFY(engine.IsSegmentWhole(cut));
    QVERIFY(!engine.IsSegmentWanted(cut));
    QCOMPARE(int(engine.mSegmentTowns.at(cut).size()), 2);
    // Aachen and Bonn from the whole reply plus Celle. Aachen had already come with the cut reply
    // and is not added a second time.
    QCOMPARE(int(engine.mTowns.size()), 3);
}

// Both rows start with two spoiled segments and differ only in whether the reply to the first
// probe comes whole.
void TestEngineMessages::spoiledSegmentsAreProbedOneAtATime_data()
{
    QTest::addColumn<bool>("healed");
    QTest::newRow("probe sound") << true;
    QTest::newRow("spoiled for good") << false;
}

// Every segment in view came cut short, so no town reply comes whole to open them. After the
// pause one of them goes as a probe, the others wait for its reply. A whole reply opens the
// others; spoiled ones go on one at a time, each twice more at most, then never again. The
// segments stayed unasked until the view moved.
void TestEngineMessages::spoiledSegmentsAreProbedOneAtATime()
{
    QFETCH(bool, healed);
    CG3D_TownEngine &engine = mEngine->mTownEngine;
    const CSegment a(1, 5, 2, 9), b(2, 5, 2, 9);
    const QByteArray whole
        = imsg(towns(QString("[%1, %2]").arg(town(4, 1000, "'Kiel'"), town(5, 1000, "'Eutin'"))));
    const QByteArray shortened = whole.left(whole.size() - 1);
    // Feeds one reply for one segment and returns whether it was whole.
    auto reply = [&](const CSegment &s, const QByteArray &bytes) {
        return mEngine->ProcessSegmentTowns(bytes.constData(), bytes.size(), s);
    };
    QVERIFY(!reply(a, shortened));
    QVERIFY(!reply(b, shortened));
    // Both replies came before anything was reported through SegmentAsked, so neither answers a
    // probe.
    QVERIFY(!engine.TakeProbeReply());
    QVERIFY(!engine.IsSegmentWanted(a) && !engine.IsSegmentWanted(b));
    QTRY_VERIFY_WITH_TIMEOUT(engine.IsSegmentWanted(a), 15000);
    engine.SegmentAsked(a);
    QVERIFY(!engine.IsSegmentWanted(a));
    // Segment b is held back not by its own pause but by the probe in flight for a.
    QVERIFY(!engine.IsSegmentWanted(b)); // behind the probe
    if (healed) {
        QVERIFY(reply(a, whole));
        QVERIFY(engine.TakeProbeReply());
        // The whole reply frees b at once, with no further waiting, so this is checked without a
        // timeout.
        QVERIFY(engine.IsSegmentWanted(b));
        engine.SegmentAsked(b);
        QVERIFY(reply(b, whole));
        QVERIFY(engine.IsSegmentWhole(a) && engine.IsSegmentWhole(b));
        QVERIFY(!engine.IsSegmentWanted(a) && !engine.IsSegmentWanted(b));
        return;
    }
    QVERIFY(!reply(a, shortened));
    // A spoiled answer ends the probe too. If it did not, the other segments would wait behind it
    // for good.
    QVERIFY(engine.TakeProbeReply());
    // The turn passes to b, whose pause is over, while a has to wait longer after its second
    // failure.
    QVERIFY(engine.IsSegmentWanted(b));
    QVERIFY(!engine.IsSegmentWanted(a)); // its pause grew
    engine.SegmentAsked(b);
    QVERIFY(!reply(b, shortened));
    // The second ask of each, after the longer pause; then neither is asked again.
    for (const CSegment &s : {a, b}) {
        // The pause has grown, hence 25 seconds instead of 15. Segment a failed before b did, so
        // it is also waited for first, and b follows only after a's reply.
        QTRY_VERIFY_WITH_TIMEOUT(engine.IsSegmentWanted(s), 25000);
        engine.SegmentAsked(s);
        QVERIFY(!reply(s, shortened));
    }
    // Each segment has now had three spoiled replies: the first one and two asked again.
    QVERIFY(!engine.IsSegmentWanted(a) && !engine.IsSegmentWanted(b));
    // Giving up does not discard anything: the segment keeps the town that came and counts as
    // loaded, though not as whole.
    QVERIFY(!engine.IsSegmentWhole(a) && engine.IsSegmentLoaded(a));
}

void TestEngineMessages::townSearchByPopulation()
{
    // The records are sent in the order 5000, 80000, 1200, so the order found below must come from
    // sorting by falling population.
    const QByteArray bytes = imsg(
        towns(QString("[%1, %2, %3]")
                  .arg(town(1, 5000, "'Alzey'"), town(2, 80000, "'Bocholt'"), town(3, 1200, "''")),
            13));
    // A search belongs to no segment, so the null pointer is allowed for type 13.
    QCOMPARE(mEngine->ProcessCacheData(bytes.constData(), bytes.size(), nullptr), 13);
    COrtSuchErgebnis &result = mEngine->mTownSearchResult;
    QCOMPARE(result.GetCount(), 3);
    QCOMPARE(result.GetAt(0)->mPopulation, 80000u);
    QCOMPARE(QByteArray(result.GetAt(0)->mName), QByteArray("Bocholt"));
    QCOMPARE(result.GetAt(1)->mPopulation, 5000u);
    // An empty name stays empty in a search result, whereas a town on the globe gets a question
    // mark as its label.
    QCOMPARE(QByteArray(result.GetAt(2)->mName), QByteArray(""));
    // Only the two letters are compared, so the test does not depend on a terminating zero after
    // them.
    QCOMPARE(QByteArray(result.GetAt(1)->mCountry, 2), QByteArray("GM"));
    // The size counts the whole message, including its head.
    QCOMPARE(result.mDataSize, bytes.size());
    QVERIFY(result.mWhole);
    // Search hits are kept apart from the globe's towns.
    QVERIFY(mEngine->mTownEngine.mTowns.empty());

    const QByteArray none = imsg(towns("[]", 13));
    mEngine->ProcessTownSearchData(none.constData(), none.size());
    // The result is a reference to the engine's own object, so it shows the new answer: an empty
    // reply replaces the three earlier hits and still counts as whole.
    QCOMPARE(result.GetCount(), 0);
    QVERIFY(result.mWhole);
}

void TestEngineMessages::cacheVersions_data()
{
    QTest::addColumn<QByteArray>("file"); // "-": no file
    QTest::addColumn<uint>("textures");
    QTest::addColumn<uint>("lines");
    QTest::addColumn<uint>("maps");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("tilesCleared");
    QTest::addColumn<bool>("mapsListed");
    QTest::addColumn<QByteArray>("after");

    const QByteArray same = "TEXTURES\t7\nLINES\t1\nMAPS\t3\n";
    // LINES differs here, 1 in the file and 2 in the engine, yet nothing counts as changed and the
    // file keeps its old 1. A new value for lines alone triggers nothing.
    QTest::newRow("unchanged") << same << 7u << 2u << 3u << false << false << false << same;
    // Once the maps differ the file is written anew with all three values, which is when LINES
    // moves from 1 to 2.
    QTest::newRow("maps changed") << same << 7u << 2u << 4u << true << false << true
                                  << QByteArray("TEXTURES\t7\nLINES\t2\nMAPS\t4\n");
    QTest::newRow("textures changed") << same << 8u << 1u << 3u << true << true << false
                                      << QByteArray("TEXTURES\t8\nLINES\t1\nMAPS\t3\n");
    // A line counts only with exactly two fields, so this one is as good as missing, and the
    // textures count as changed although the number 7 agrees.
    QTest::newRow("three fields do not count")
        << QByteArray("TEXTURES\t7\tx\nLINES\t1\nMAPS\t3\n") << 7u << 1u << 3u << true << true
        << false << QByteArray("TEXTURES\t7\nLINES\t1\nMAPS\t3\n");
    // Without a file each version counts as different: tiles go, the maps folder is listed, and a
    // new file is written.
    QTest::newRow("no file") << QByteArray("-") << 7u << 1u << 3u << true << true << true
                             << QByteArray("TEXTURES\t7\nLINES\t1\nMAPS\t3\n");
    // The carriage return must not become part of the number. As nothing changed, the file also
    // keeps its line ends.
    QTest::newRow("CR LF lines") << QByteArray("TEXTURES\t7\r\nLINES\t1\r\nMAPS\t3\r\n") << 7u << 1u
                                 << 3u << false << false << false
                                 << QByteArray("TEXTURES\t7\r\nLINES\t1\r\nMAPS\t3\r\n");
}

void TestEngineMessages::cacheVersions()
{
    QFETCH(QByteArray, file);
    QFETCH(uint, textures);
    QFETCH(uint, lines);
    QFETCH(uint, maps);
    QFETCH(bool, changed);
    QFETCH(bool, tilesCleared);
    QFETCH(bool, mapsListed);
    QFETCH(QByteArray, after);
    const QString versions = mBase + "/cache/cacheversions.txt";
    if (file != "-")
        QVERIFY(testtools::writeFile(versions, file));
    const QString tiles = mBase + "/cache/OsmCache/osmcache.idx";
    QVERIFY(testtools::writeFile(tiles, "tiles"));
    mEngine->mCacheVersionTextures = textures;
    mEngine->mCacheVersionLines = lines;
    mEngine->mCacheVersionMaps = maps;
    std::vector<std::string> folders, files;
    QCOMPARE(mEngine->CacheVersionTest(folders, files), changed);
    QCOMPARE(!QFile::exists(tiles), tilesCleared);
    // A change of maps reaches the caller as the maps folder in the first list, while the list of
    // files stays empty in each row.
    QCOMPARE(folders,
        mapsListed ? std::vector<std::string> {mBase.toStdString() + "/maps"}
                   : std::vector<std::string>());
    QVERIFY(files.empty());
    QCOMPARE(testtools::readFile(versions), after);
}

void TestEngineMessages::textureVersionClearsTilesInAnsiFolder()
{
    // A tile cache in a user folder "Schüler" named in the ANSI code page (byte FC).
    const std::string folder = std::string(c(mBase)) + "/Sch\xFCler";
    QCOMPARE(::mkdir(folder.c_str(), 0700), 0);
    for (const char *name : {"/osmcache.idx", "/osmcache.dat"}) {
        FILE *f = std::fopen((folder + name).c_str(), "wb");
        QVERIFY(f);
        std::fputs("tiles", f);
        std::fclose(f);
    }
    mEngine->mPaths.mOsmCacheDir = folder;
    // This run's folder has no version file, so the textures count as changed and the tiles have
    // to go.
    mEngine->mCacheVersionTextures = 9;
    std::vector<std::string> folders, files;
    QVERIFY(mEngine->CacheVersionTest(folders, files));
    struct stat st;
    // Both results are taken before any QVERIFY, since a failing one returns at once and would
    // skip removing the folder.
    const bool idxLeft = ::stat((folder + "/osmcache.idx").c_str(), &st) == 0;
    const bool datLeft = ::stat((folder + "/osmcache.dat").c_str(), &st) == 0;
    ::rmdir(folder.c_str());
    QVERIFY(!idxLeft);
    QVERIFY(!datLeft);
}

QTEST_MAIN(TestEngineMessages)
#include "tst_enginemessages.moc"
