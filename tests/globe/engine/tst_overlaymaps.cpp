// Overlay maps and document maps of the engine: segment lists with the package reset by date
// and the flight to a new map, segments from the package or the server as patches of the
// current slot, slot rebuilds and cross-fades, documents of the map cache, region rectangles,
// and names from the server that must stay inside their folders. Segments, packages, caches
// and document records are written and read by the independent tool tools/globefiles; the
// pictures are made by ImageMagick.
#include "GlTestContext.h"

#include "../server/ServerTestTools.h"
#include "engine/CG3D_Engine.h"
#include "server/SMapRegionInfo.h"
#include "util/MessageBoxes.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace servertest;

namespace {

// The geo-references of patches and the "geo" array of document records are in radians, while
// segment() and the text lists use degrees. Expected values are multiplied by this factor before
// they are compared.
const double kDeg = M_PI / 180;

std::queue<std::string> queueOf(const std::vector<std::string> &names)
{
    std::queue<std::string> q;
    for (const std::string &n : names)
        q.push(n);
    return q;
}

// Takes the queue by value, so reading it out empties the copy and the caller can still pass its
// own queue on.
std::vector<std::string> listOf(std::queue<std::string> q)
{
    std::vector<std::string> out;
    for (; !q.empty(); q.pop())
        out.push_back(q.front());
    return out;
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and around each row of a data-driven
// one, so a row gets a fresh engine with its own maps and temp folders. The GL context and mDir
// are shared by the whole run: pictures, specs and segment files made by name lie directly in
// mDir, and a later call with the same name overwrites them.
class TestOverlayMaps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void packageResetByDate_data();
    void packageResetByDate();
    void flightToNewMap_data();
    void flightToNewMap();
    void emptyListChangesNothing();
    void unsavedListReadFromReply();
    void unsafeNamesRefused();
    void segmentsFromPackageOrServer();
    void receivedSegmentDrawsInCurrentSlot();
    void opacityStaysThroughTheBlend();
    void foreignDataIsNoSegment();
    void rebuildKeepsSlotsAndCurrentSlot();
    void crossFade_data();
    void crossFade();
    void slotResets();
    void documentFromMapCache();
    void damagedDocumentsMakeNoPatch_data();
    void damagedDocumentsMakeNoPatch();
    void otherMessagesRefused();
    void regionRectangles_data();
    void regionRectangles();

private:
    // Makes the GL context current before the constructor runs; init() points the new engine at
    // its folders afterwards.
    std::unique_ptr<CG3D_Engine> engine();
    QString path(const QString &name) const { return mDir.filePath(name); }
    // A segment file from the independent writer with a picture of one colour.
    QByteArray segment(const QString &name, double north, double south, double east, double west,
        const QString &colour);
    // A document map record from the independent writer; tag and sizes may be forged.
    QByteArray documentRecord(const QString &name, const QJsonObject &extra = {});
    QString mapFolder(const QString &atlas, const QString &map) const
    {
        return path("maps/" + atlas + "/" + map);
    }
    // Eye over longitude 90 E, latitude 0, the light from the eye.
    void view()
    {
        mGl.MakeCurrent();
        mGl.PerspectiveLitFromEye(45, 60);
    }

    // Declared before mEngine, so that it is destroyed after it: members go in reverse order, and
    // an engine still alive would need its context.
    GlTestContext mGl;
    QTemporaryDir mDir;
    QTemporaryDir mRun;
    std::unique_ptr<CG3D_Engine> mEngine;
    // Texts of the message boxes caught by the handler since init(). otherMessagesRefused() reads
    // them to tell a refusal with a box from a silent one.
    QStringList mBoxes;
    int mRunNumber = 0;
};

void TestOverlayMaps::initTestCase()
{
    QVERIFY(mDir.isValid());
    QVERIFY2(mGl.Create(256, 256), qPrintable(mGl.Error()));
    // The handler stands in for the dialog: it keeps the text and answers 0, so a test neither
    // waits for a user nor needs a window. It captures this, and the boxes land in mBoxes.
    SetMessageBoxHandler([this](const SMessageBoxRequest &r) {
        mBoxes << r.mText;
        return 0;
    });
}

void TestOverlayMaps::init()
{
    mBoxes.clear();
    // Every test function starts with its own user folders.
    ++mRunNumber;
    // The counter rises per data row as well, giving run1, run2 and so on, so a list or package
    // saved by one row cannot decide the date comparison of the next.
    const QString base = path(QString("run%1").arg(mRunNumber));
    QVERIFY(QDir().mkpath(base + "/maps"));
    QVERIFY(QDir().mkpath(base + "/temp"));
    // The paths are set right after construction and before any other engine call, because lists,
    // packages, the map cache and temp files are all placed below them.
    mEngine = engine();
    mEngine->mPaths.mVeltmarMapsDir = c(base + "/maps");
    mEngine->mPaths.mTemp = c(base + "/temp");
    mEngine->mPaths.mBaseDir = c(base);
}

void TestOverlayMaps::cleanup()
{
    // The context has to be current while the engine is destroyed, so that GL objects released by
    // its destructor are released in the context they were made in.
    mGl.MakeCurrent();
    mEngine.reset();
    // The region list is reached through free functions and outlives the engine. Left filled, it
    // would spoil the exact counts of 1 and 3 that later tests expect.
    ClearMapRegions();
}

std::unique_ptr<CG3D_Engine> TestOverlayMaps::engine()
{
    mGl.MakeCurrent();
    return std::make_unique<CG3D_Engine>();
}

// Makes a 16 x 16 JPEG, describes it in a JSON spec and lets the tool write the segment. Borders
// are in degrees. An empty array means that one of the steps failed, so callers check for it
// first. The finished file also stays in mDir as name.g3vizi, where segmentsFromPackageOrServer()
// picks it up for its package.
QByteArray TestOverlayMaps::segment(const QString &name, double north, double south, double east,
    double west, const QString &colour)
{
    const QString jpeg = path(name + ".jpg");
    const QString spec = path(name + ".json");
    const QString out = path(name + ".g3vizi");
    if (!makeJpeg(jpeg, 16, 16, colour))
        return QByteArray();
    QVariantMap s {
        {"north", north}, {"south", south}, {"east", east}, {"west", west}, {"graphics", jpeg}};
    // The spec must be on disk before the tool starts; the short circuit also keeps the tool from
    // running on a spec that could not be written.
    if (!writeJson(spec, s) || globefiles({"g3vizi-write", out, spec}).exitCode != 0)
        return QByteArray();
    return readFile(out);
}

// Works like segment(), but for a map cache record, and with the rectangle given in radians. It
// covers latitude -10 to 10 and longitude 80 to 100, so the eye of view() looks at its middle.
QByteArray TestOverlayMaps::documentRecord(const QString &name, const QJsonObject &extra)
{
    const QString jpeg = path(name + ".jpg");
    const QString spec = path(name + ".json");
    const QString out = path(name + ".vmap");
    if (!makeJpeg(jpeg, 16, 16, "#00ff00"))
        return QByteArray();
    QJsonObject s {{"geo", QJsonArray {10 * kDeg, -10 * kDeg, 100 * kDeg, 80 * kDeg, 0, 0, 0}},
        {"jpeg", jpeg}};
    // Inserting an existing key replaces its value. {"jpeg", ""} thus takes the picture out again,
    // while "tag" and "header_size" are added to the spec.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        s.insert(it.key(), it.value());
    if (!writeFile(spec, QJsonDocument(s).toJson())
        || globefiles({"vmap-write", out, spec}).exitCode != 0)
        return QByteArray();
    return readFile(out);
}

// Segment lists ----------------------------------------------------------------------------

void TestOverlayMaps::packageResetByDate_data()
{
    QTest::addColumn<QByteArray>("saved"); // null: no saved list
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<bool>("reset");
    // The rows together fix the defaults: a received list without DATE counts as 1, a saved list
    // without DATE or no saved list as 0. So none against 1 is 1 = 1 and keeps the package, none
    // against none is 0 against 1 and resets it, and a first list dated 0 resets nothing.
    QTest::newRow("same date") << QByteArray("DATE\t5\n") << QByteArray("DATE\t5\n") << false;
    QTest::newRow("new date") << QByteArray("DATE\t5\n") << QByteArray("DATE\t6\n") << true;
    // An older date resets too: the test is for a different date, not for a later one.
    QTest::newRow("older date") << QByteArray("DATE\t6\n") << QByteArray("DATE\t5\n") << true;
    QTest::newRow("none against 1") << QByteArray("DATE\t1\n") << QByteArray("FILE\tx\n") << false;
    QTest::newRow("none against none")
        << QByteArray("FILE\tx\n") << QByteArray("FILE\tx\n") << true;
    QTest::newRow("first list") << QByteArray() << QByteArray("DATE\t7\n") << true;
    QTest::newRow("first list dated 0") << QByteArray() << QByteArray("DATE\t0\n") << false;
}

void TestOverlayMaps::packageResetByDate()
{
    QFETCH(QByteArray, saved);
    QFETCH(QByteArray, received);
    QFETCH(bool, reset);
    // The folder is built from the map name: the part before the first underscore is the atlas,
    // the full name the map folder, and the full name again the stem of the .txt, .idx and .dat
    // files.
    const QString folder
        = QString::fromLocal8Bit(mEngine->mPaths.mVeltmarMapsDir.c_str()) + "/623501/623501_012_3";
    QVERIFY(QDir().mkpath(folder));
    // The package of the earlier run, written by the independent tool.
    QVERIFY(writeFile(path("held.bin"), "MSEG-held"));
    QVERIFY(writeJson(path("held.json"),
        QVariantList {QVariantMap {{"name", "held.g3vizi"}, {"file", path("held.bin")}}}));
    QCOMPARE(
        globefiles({"package-write", folder + "/623501_012_3.idx", path("held.json")}).exitCode, 0);
    // Null and empty differ here: only the null array of the "first list" rows leaves the file
    // out.
    if (!saved.isNull())
        QVERIFY(writeFile(folder + "/623501_012_3.txt", saved));

    // These lines end in CR LF, while the received part ends in LF alone. The names must come out
    // without the CR, yet the saved file must keep the bytes as they came.
    const QByteArray list = received + "FILE\ta.g3vizi\r\nFILE\tb.g3vizi\r\n";
    // The entry "stale" must be gone afterwards: a list that is taken replaces the queue instead
    // of adding to it.
    std::queue<std::string> names = queueOf({"stale"});
    QCOMPARE(mEngine->ParseSeglist("623501_012_3", list.constData(), list.size(), names), reset);
    QCOMPARE(QString::fromStdString(mEngine->mOverlayMapName), QString("623501_012_3"));
    QCOMPARE(QString::fromStdString(mEngine->mOverlayAtlas), QString("623501"));
    QCOMPARE(readFile(folder + "/623501_012_3.txt"), list);
    std::vector<std::string> expected {"a.g3vizi", "b.g3vizi"};
    // In the rows whose received part is a FILE line, x stands before a and b, and the queue keeps
    // the order of the list.
    if (received.startsWith("FILE"))
        expected.insert(expected.begin(), "x");
    QCOMPARE(listOf(names), expected);
    SFilePackageEntry held;
    held.mName = "held.g3vizi";
    // The lookup goes through the engine's own package, so with an unchanged date ParseSeglist()
    // must also have opened the package on disk. After a reset the entry is gone and so is the
    // data file.
    QCOMPARE(mEngine->mMapPackage.Get(&held), !reset);
    QCOMPARE(QFile::exists(folder + "/623501_012_3.dat"), !reset);
}

void TestOverlayMaps::flightToNewMap_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<bool>("clearStart");
    QTest::addColumn<bool>("reliefChanged");
    QTest::addColumn<bool>("flies");
    QTest::addColumn<QList<double>>("target");
    // REGION holds east, north, west, south. Its centre is longitude (20 + 0) / 2 = 10 and
    // latitude (50 + 40) / 2 = 45.
    const QByteArray region = "REGION\t20\t50\t0\t40\n";
    const QByteArray flyto = "FLYTO\t8.5\t49.25\t700\n";
    QTest::newRow("fly-to point wins")
        << region + flyto << false << false << true << QList<double> {8.5, 49.25, 700};
    // The height follows from the width in longitude: 20 of 360 degrees times 50000 gives about
    // 2778 km.
    QTest::newRow("region centre")
        << region << false << false << true << QList<double> {10, 45, 20.0 / 360 * 50000};
    // A width of 360 degrees would give 50000 km; the limit of 12800 km applies instead.
    QTest::newRow("whole earth capped") << QByteArray("REGION\t180\t90\t-180\t-90\n") << false
                                        << false << true << QList<double> {0, 0, 12800};
    QTest::newRow("neither") << QByteArray("FILE\ta\n") << false << false << false
                             << QList<double> {};
    QTest::newRow("short region ignored")
        << QByteArray("REGION\t20\t50\t0\n") << false << false << false << QList<double> {};
    // A list that comes while the start flag is clear does not move the eye, even with a FLYTO
    // line.
    QTest::newRow("start flag cleared") << flyto << true << false << false << QList<double> {};
    QTest::newRow("relief changed") << flyto << false << true << false << QList<double> {};
}

void TestOverlayMaps::flightToNewMap()
{
    QFETCH(QByteArray, list);
    QFETCH(bool, clearStart);
    QFETCH(bool, reliefChanged);
    QFETCH(bool, flies);
    QFETCH(QList<double>, target);
    if (clearStart)
        mEngine->ClearEngineFlag(EG3D_FLAG_START);
    // Set in both directions, so the outcome does not hang on the flag's value in a new engine.
    mEngine->SetEngineFlag(EG3D_FLAG_RELIEFCHANGED, reliefChanged);
    std::queue<std::string> names;
    mEngine->ParseSeglist("623501_020_1", list.constData(), list.size(), names);
    QCOMPARE(mEngine->mFlyTarget.mPending, flies);
    // The rows without a flight carry an empty target list, so its elements may be read only in
    // this branch.
    if (flies) {
        QCOMPARE(mEngine->mFlyTarget.mLon, target[0]);
        QCOMPARE(mEngine->mFlyTarget.mLat, target[1]);
        QVERIFY(std::fabs(mEngine->mFlyTarget.mHeightKm - target[2]) < 1e-9);
    }
    // ParseSeglist() sets the flag itself, so a cleared flag holds back the flight of one list
    // only and the next list may fly again.
    QVERIFY(mEngine->GetEngineFlag(EG3D_FLAG_START)); // set again in every case
}

void TestOverlayMaps::emptyListChangesNothing()
{
    mEngine->mOverlayMapName = "before";
    std::queue<std::string> names = queueOf({"kept"});
    // Size 0 makes ParseSeglist() return before it touches anything: the map name, the caller's
    // queue and the disk stay as they were.
    QVERIFY(!mEngine->ParseSeglist("623501_012_3", "", 0, names));
    QCOMPARE(QString::fromStdString(mEngine->mOverlayMapName), QString("before"));
    QCOMPARE(listOf(names), std::vector<std::string> {"kept"});
    QVERIFY(!QFile::exists(
        QString::fromLocal8Bit(mEngine->mPaths.mVeltmarMapsDir.c_str()) + "/623501"));
    // The caller still queues from the empty list, which empties the slot's names.
    mEngine->mSegmentNames[0] = {"old"};
    std::queue<std::string> none, requests;
    // QueueMissingSegments() replaces the names of the current slot by those of the queue, so an
    // empty queue leaves an empty slot and adds no request.
    mEngine->QueueMissingSegments(none, requests);
    QVERIFY(mEngine->mSegmentNames[0].empty());
    QVERIFY(requests.empty());
}

void TestOverlayMaps::unsavedListReadFromReply()
{
    // An older saved list that can no longer be replaced: a folder in the way of the file.
    const QString folder
        = QString::fromLocal8Bit(mEngine->mPaths.mVeltmarMapsDir.c_str()) + "/623501/623501_060_1";
    // A folder with the name of the list file can be neither read nor overwritten as a file. The
    // old date therefore counts as 0, and DATE 4 resets the package.
    QVERIFY(QDir().mkpath(folder + "/623501_060_1.txt"));
    std::queue<std::string> names;
    const QByteArray list = "DATE\t4\nFILE\tnew.g3vizi\nREGION\t20\t50\t0\t40\n";
    QVERIFY(mEngine->ParseSeglist("623501_060_1", list.constData(), list.size(), names));
    // The names and the region come from the received bytes, not from reading back the saved file,
    // which does not exist here.
    QCOMPARE(listOf(names), std::vector<std::string> {"new.g3vizi"});
    QVERIFY(mEngine->mFlyTarget.mPending);
    QCOMPARE(mEngine->mFlyTarget.mLat, 45.0);

    // With no temp folder the info cannot be saved as karte.txt, but its rectangle must still join
    // the region list.
    mEngine->mPaths.mTemp = c(path("no/such/folder"));
    mEngine->AddToSegInfo({"Atlas", "Karte", "karte.txt"}, list.constData(), list.size());
    QCOMPARE(int(MapInfoVec().size()), 1);
    QCOMPARE(MapInfoVec()[0].mNorth, 50.0);
}

void TestOverlayMaps::unsafeNamesRefused()
{
    const QString base = QString::fromLocal8Bit(mEngine->mPaths.mBaseDir.c_str());
    // A valid map is set first, so that the checks after the loop can show that refused names left
    // the name and atlas in place.
    QVERIFY(mEngine->SetOverlayMap("623501_012_3"));
    // The names cover steps upwards, both kinds of separator, a control character and the empty
    // name. ".._1" looks harmless as a whole, but its atlas part before the underscore is "..".
    for (const char *name : {"../../settings_1", "..", ".._1", "a/b_1", "a\\b_1", "x\n_1", ""}) {
        QVERIFY2(!mEngine->SetOverlayMap(name), name);
        std::queue<std::string> names;
        const QByteArray list = "DATE\t3\nFILE\ta\n";
        QVERIFY2(!mEngine->ParseSeglist(name, list.constData(), list.size(), names), name);
        QVERIFY(names.empty());
    }
    QCOMPARE(QString::fromStdString(mEngine->mOverlayMapName), QString("623501_012_3"));
    QCOMPARE(QString::fromStdString(mEngine->mOverlayAtlas), QString("623501"));
    // Nothing was written beside the maps folder or above it.
    QCOMPARE(QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList({"maps", "temp"}));
    // The folder 623501 comes from the accepted SetOverlayMap() call, as each ParseSeglist() call
    // up to here was refused.
    QCOMPARE(QDir(base + "/maps").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList({"623501"}));

    const QString folder = base + "/maps/623501/623501_012_3";
    // GetMapDataPath() takes a file name inside the current map's folder, whereas GetMapFilename()
    // takes an ending and puts it behind the map name.
    QCOMPARE(QString::fromStdString(mEngine->GetMapDataPath("legend.png")), folder + "/legend.png");
    QCOMPARE(QString::fromStdString(mEngine->GetMapFilename(".idx")), folder + "/623501_012_3.idx");
    // A refused name gives an empty path, which callers have to check before they open a file.
    for (const char *file : {"../legend.png", "../../../x", "/etc/passwd", "..", ""})
        QVERIFY2(mEngine->GetMapDataPath(file).empty(), file);
    QVERIFY(mEngine->GetMapFilename("/../../x").empty());

    // Overlay file names of segment-list infos become files of the temp folder only as
    // plain names.
    const QByteArray info = "REGION\t20\t50\t0\t40\n";
    // From the temp folder this name would lead to base/escape.txt, the path checked below. The
    // refusal covers the whole info: no file and no rectangle.
    mEngine->AddToSegInfo({"Atlas", "Karte", "../escape.txt"}, info.constData(), info.size());
    QVERIFY(MapInfoVec().empty());
    QVERIFY(!QFile::exists(base + "/escape.txt"));

    // Segment names that are not plain are neither queued nor requested.
    std::queue<std::string> names;
    const QByteArray list = "FILE\tgood.g3vizi\nFILE\t../bad.g3vizi\nFILE\tsub/bad\n";
    mEngine->ParseSeglist("623501_012_3", list.constData(), list.size(), names);
    QCOMPARE(listOf(names), std::vector<std::string> {"good.g3vizi"});
}

// Segments ---------------------------------------------------------------------------------

void TestOverlayMaps::segmentsFromPackageOrServer()
{
    // The two rectangles meet at latitude 10, so the patches can be told apart by their north
    // border.
    const QByteArray held = segment("held", 10, -10, 100, 80, "#ff0000");
    const QByteArray sent = segment("sent", 20, 10, 100, 80, "#0000ff");
    QVERIFY(!held.isEmpty() && !sent.isEmpty());

    std::queue<std::string> names;
    const QByteArray list = "DATE\t9\nFILE\theld.g3vizi\nFILE\tsent.g3vizi\n";
    // The order matters: this call sets the map that GetMapFilename() needs, and it resets the
    // package, so the tool's package must be written afterwards.
    QVERIFY(mEngine->ParseSeglist("623501_030_1", list.constData(), list.size(), names));
    // The package already holds one segment, stored by an earlier run.
    const QString index = QString::fromStdString(mEngine->GetMapFilename(".idx"));
    QVERIFY(writeJson(path("pkg.json"),
        QVariantList {QVariantMap {{"name", "held.g3vizi"}, {"file", path("held.g3vizi")}}}));
    QCOMPARE(globefiles({"package-write", index, path("pkg.json")}).exitCode, 0);
    // Opens the index again, because the engine's package was set up before the tool wrote the
    // entry.
    QVERIFY(mEngine->mMapPackage.Init(c(index), false));

    // Cleared here so that the check below proves that draping a held segment asks for a new
    // picture.
    mEngine->ClearEngineFlag(EG3D_FLAG_REDRAW);
    // Unlike the names of the slot, requests are added to: an entry already waiting keeps its
    // place at the front.
    std::queue<std::string> requests = queueOf({"earlier"});
    mEngine->QueueMissingSegments(names, requests);
    QCOMPARE(listOf(requests), (std::vector<std::string> {"earlier", "sent.g3vizi"}));
    // The slot remembers the held name as well as the requested one, in list order;
    // RebuildDocumentMaps() later works from these names.
    QCOMPARE(mEngine->mSegmentNames[0], (std::vector<std::string> {"held.g3vizi", "sent.g3vizi"}));
    QCOMPARE(mEngine->mDocumentMaps[0].GetCount(), 1);
    QVERIFY(mEngine->GetEngineFlag(EG3D_FLAG_REDRAW));
    const SGeoReference &g = mEngine->mDocumentMaps[0].GetPatch(0)->GetGeoReference();
    QVERIFY(std::fabs(g.mNorth - 10 * kDeg) < 1e-12 && std::fabs(g.mWest - 80 * kDeg) < 1e-12);

    // The server's segment goes into the package and at once onto the globe.
    QVERIFY(mEngine->ParseMapSegment(sent.constData(), sent.size(), "sent.g3vizi"));
    QCOMPARE(mEngine->mDocumentMaps[0].GetCount(), 2);
    const QJsonArray dump = globefilesJson({"package-dump", index}).array();
    QCOMPARE(dump.size(), 2);
    QCOMPARE(dump[1].toObject()["name"].toString(), QString("sent.g3vizi"));
    // New data is appended: the second entry starts where the first one ends, at held.size().
    QCOMPARE(dump[1].toObject()["offset"].toInt(), held.size());
    QCOMPARE(dump[1].toObject()["size"].toInt(), sent.size());
    // The stored bytes are the received ones.
    const QByteArray data = readFile(QString::fromStdString(mEngine->mMapPackage.GetDataPath()));
    QCOMPARE(data.mid(held.size()), sent);

    // A later list of the same date finds both in the package and requests nothing.
    std::queue<std::string> again;
    // Returns false because DATE 9 equals the date of the list saved by the first call, so the
    // package and both segments survive.
    QVERIFY(!mEngine->ParseSeglist("623501_030_1", list.constData(), list.size(), again));
    // Empties the slot's patches first, so the count of 2 below can only come from segments read
    // out of the package.
    mEngine->ResetDocumentMap(0);
    std::queue<std::string> none;
    mEngine->QueueMissingSegments(again, none);
    QVERIFY(none.empty());
    QCOMPARE(mEngine->mDocumentMaps[0].GetCount(), 2);
}

void TestOverlayMaps::receivedSegmentDrawsInCurrentSlot()
{
    const QByteArray red = segment("red", 10, -10, 100, 80, "#ff0000");
    QVERIFY(!red.isEmpty());
    std::queue<std::string> names;
    const QByteArray list = "DATE\t1\nFILE\tred.g3vizi\n";
    mEngine->ParseSeglist("623501_040_1", list.constData(), list.size(), names);
    // ResetDocumentMap() empties the slot, makes it the current one and returns it. The segment
    // received next must go there and not into slot 0.
    QCOMPARE(mEngine->ResetDocumentMap(1), 1);
    QVERIFY(mEngine->ParseMapSegment(red.constData(), red.size(), "red.g3vizi"));
    QCOMPARE(mEngine->mDocumentMaps[0].GetCount(), 0);
    QCOMPARE(mEngine->mDocumentMaps[1].GetCount(), 1);

    view();
    // With two slots in use, phase 1 gives slot 0 the weight 0 and slot 1 the weight 1.
    mEngine->mDocumentPhase = 1.0f; // slot 1 fully in
    mEngine->DrawDocumentMaps();
    QVERIFY(NearColour(mGl.GlobePixel(90, 0), 255, 0, 0));
    // Latitude 20 lies north of the segment's border at 10, so the background must show.
    QVERIFY(NearColour(mGl.GlobePixel(90, 20), 0, 0, 0));
    view();
    mEngine->mDocumentPhase = 0.0f; // slot 0, empty, fully in
    mEngine->DrawDocumentMaps();
    QVERIFY(NearColour(mGl.GlobePixel(90, 0), 0, 0, 0));
}

void TestOverlayMaps::opacityStaysThroughTheBlend()
{
    const QByteArray red = segment("red", 10, -10, 100, 80, "#ff0000");
    QVERIFY(!red.isEmpty());
    std::queue<std::string> names;
    const QByteArray list = "DATE\t1\nFILE\tred.g3vizi\n";
    mEngine->ParseSeglist("623501_042_1", list.constData(), list.size(), names);
    // No slot was reset before, so the segment lands in slot 0, which has full weight at phase 0.
    QVERIFY(mEngine->ParseMapSegment(red.constData(), red.size(), "red.g3vizi"));

    // Values above 1 are cut to 1.
    mEngine->SetDocMapOpacity(1.5f);
    QCOMPARE(mEngine->GetDocMapOpacity(), 1.0f);
    // The user's transparency slider at its end: nothing of the map shows.
    mEngine->SetDocMapOpacity(0.0f);
    view();
    mEngine->SetDocMapPhase(0.0f);
    mEngine->DrawDocumentMaps();
    QVERIFY(NearColour(mGl.GlobePixel(90, 0), 0, 0, 0));
    // Drawing must not write the fade weight, 1 for this slot, back into the opacity the user
    // chose.
    QCOMPARE(mEngine->GetDocMapOpacity(), 0.0f);
    mEngine->SetDocMapOpacity(1.0f);
    view();
    mEngine->DrawDocumentMaps();
    QVERIFY(NearColour(mGl.GlobePixel(90, 0), 255, 0, 0));
}

void TestOverlayMaps::foreignDataIsNoSegment()
{
    std::queue<std::string> names;
    // A list without FILE lines is enough to set the current map and its package.
    const QByteArray list = "DATE\t1\n";
    mEngine->ParseSeglist("623501_041_1", list.constData(), list.size(), names);
    const QByteArray png = "\x89PNG\r\n\x1a\n....";
    QVERIFY(!mEngine->ParseMapSegment(png.constData(), png.size(), "x.g3vizi"));
    // Only three bytes, too few to compare with a four-letter tag.
    QVERIFY(!mEngine->ParseMapSegment("MSE", 3, "y.g3vizi"));
    SFilePackageEntry e;
    e.mName = "x.g3vizi";
    QVERIFY(!mEngine->mMapPackage.Get(&e));
    // Refused data must not even create the data file.
    QVERIFY(!QFile::exists(QString::fromStdString(mEngine->mMapPackage.GetDataPath())));
    // A damaged segment is stored but makes no patch; it is requested again next time.
    QByteArray broken = segment("broken", 10, -10, 100, 80, "#ff0000");
    // The first 150 bytes keep the start of the segment, so it passes as one and is stored, but
    // the rest is missing when the patch is built.
    broken.truncate(150);
    QVERIFY(mEngine->ParseMapSegment(broken.constData(), broken.size(), "broken.g3vizi"));
    QCOMPARE(mEngine->mDocumentMaps[0].GetCount(), 0);
    // TestMapSegment() must fail for an entry that is in the package but unusable, otherwise the
    // segment would never be requested again.
    QVERIFY(!mEngine->TestMapSegment("broken.g3vizi"));
    // Its good copy, received again, is the one that the package gives from then on: after
    // the relief switch and in the next run the segment is draped, not asked for once more.
    const QByteArray good = segment("broken", 10, -10, 100, 80, "#ff0000");
    QVERIFY(mEngine->ParseMapSegment(good.constData(), good.size(), "broken.g3vizi"));
    QCOMPARE(mEngine->mDocumentMaps[0].GetCount(), 1);
    // ParseMapSegment() is called here without a list, so the name is entered by hand;
    // RebuildDocumentMaps() finds only named segments.
    mEngine->mSegmentNames[0] = {"broken.g3vizi"};
    mEngine->RebuildDocumentMaps();
    QCOMPARE(mEngine->mDocumentMaps[0].GetCount(), 1);
    view();
    mEngine->DrawDocumentMaps();
    QVERIFY(NearColour(mGl.GlobePixel(90, 0), 255, 0, 0));
    // A second package object reads the index from disk, as the next run would, and so shows that
    // the new entry was saved and not only held in memory.
    CFilePackage reopened;
    QVERIFY(reopened.Init(mEngine->mMapPackage.GetIndexPath().c_str(), false));
    SFilePackageEntry entry;
    entry.mName = "broken.g3vizi";
    QVERIFY(reopened.Get(&entry));
    // The size is that of the good copy and not 150: for a name stored twice the later entry
    // counts.
    QCOMPARE(int(entry.mSize), good.size());
}

void TestOverlayMaps::rebuildKeepsSlotsAndCurrentSlot()
{
    std::queue<std::string> names;
    const QByteArray list = "DATE\t2\n";
    mEngine->ParseSeglist("623501_050_1", list.constData(), list.size(), names);
    const double norths[3] = {10, 30, 50};
    // Each slot gets a segment with its own north border of 10, 30 or 50 degrees. Resetting the
    // slot makes it current, so that the segment received next goes into it.
    for (int slot = 0; slot < 3; ++slot) {
        const QString name = QString("s%1").arg(slot);
        const QByteArray seg = segment(name, norths[slot], norths[slot] - 10, 100, 80, "#ffffff");
        mEngine->ResetDocumentMap(slot);
        QVERIFY(mEngine->ParseMapSegment(seg.constData(), seg.size(), c(name + ".g3vizi")));
        mEngine->mSegmentNames[slot] = {c(name + ".g3vizi")};
    }
    QCOMPARE(mEngine->mMaxVeltmarMap, 2);
    // Only the patches of slot 1 go; its names stay. The rebuild therefore gives it two patches,
    // s1 from before and s0 added below.
    mEngine->ResetDocumentMap(1); // the current slot, emptied
    mEngine->mSegmentNames[1].push_back(c("s0.g3vizi"));
    mEngine->SetEngineFlag(EG3D_FLAG_PROFILESHOW, true);
    mEngine->mProfileScale = 3.0f;
    // The rebuild goes through the slots but has to return to the one that was current, here slot
    // 1 and not the last one filled.
    QCOMPARE(mEngine->RebuildDocumentMaps(), 1);
    QCOMPARE(mEngine->mDocumentSlot, 1);
    QCOMPARE(mEngine->mDocumentMaps[0].GetCount(), 1);
    QCOMPARE(mEngine->mDocumentMaps[1].GetCount(), 2);
    QCOMPARE(mEngine->mDocumentMaps[2].GetCount(), 1);
    QCOMPARE(mEngine->mDocumentMaps[3].GetCount(), 0);
    for (int slot = 0; slot < 3; ++slot)
        QVERIFY(std::fabs(mEngine->mDocumentMaps[slot].GetPatch(0)->GetGeoReference().mNorth
                    - norths[slot] * kDeg)
            < 1e-12);
    // Patches stand in the order of the slot's names, so s0 with its north border at 10 degrees
    // comes second.
    QVERIFY(std::fabs(mEngine->mDocumentMaps[1].GetPatch(1)->GetGeoReference().mNorth - 10 * kDeg)
        < 1e-12);
    // The relief factor follows the relief switch: exaggerated when on, flat when off.
    QCOMPARE(mEngine->mDocumentMaps[2].GetPatch(0)->GetProfileScale(), mEngine->mProfileScale);
    // The factor is taken when a patch is made, so the test rebuilds after switching the relief
    // off.
    mEngine->ClearEngineFlag(EG3D_FLAG_PROFILESHOW);
    mEngine->RebuildDocumentMaps();
    QCOMPARE(mEngine->mDocumentMaps[2].GetPatch(0)->GetProfileScale(), 0.0f);
    mEngine->ClearSegmentNames();
    for (const auto &slot : mEngine->mSegmentNames)
        QVERIFY(slot.empty());
}

void TestOverlayMaps::crossFade_data()
{
    QTest::addColumn<int>("maxSlot");
    QTest::addColumn<float>("phase");
    QTest::addColumn<QList<float>>("fades"); // -1: slot not drawn
    // A single slot has full weight whatever the phase is.
    QTest::newRow("one slot") << 0 << 0.7f << QList<float> {1, -1, -1, -1};
    QTest::newRow("two slots at 1") << 1 << 1.0f << QList<float> {0, 1, -1, -1};
    // The phase is spread over the pairs of neighbouring slots. With three slots 0.75 x 2 = 1.5,
    // halfway between slots 1 and 2; slot 0 is not drawn.
    QTest::newRow("three slots at 0.75") << 2 << 0.75f << QList<float> {-1, 0.5f, 0.5f, -1};
    QTest::newRow("three slots at 0.25") << 2 << 0.25f << QList<float> {0.5f, 0.5f, -1, -1};
    QTest::newRow("four slots at 0") << 3 << 0.0f << QList<float> {1, 0, -1, -1};
    // With four slots the middle phase does not split evenly: the weights are 0.49 and 0.51, which
    // still add up to 1.
    QTest::newRow("four slots at 0.5") << 3 << 0.5f << QList<float> {-1, 0.49f, 0.51f, -1};
    // 1.02 and -0.02 past the end of the last pair, kept within 0..1.
    QTest::newRow("four slots at 1") << 3 << 1.0f << QList<float> {-1, -1, 0, 1};
}

void TestOverlayMaps::crossFade()
{
    QFETCH(int, maxSlot);
    QFETCH(float, phase);
    QFETCH(QList<float>, fades);
    // A value that no row expects, so a slot that still has it afterwards was not given a weight
    // by the drawing.
    const float untouched = 0.123f;
    for (int slot = 0; slot < 4; ++slot)
        mEngine->mDocumentMaps[slot].SetFade(untouched);
    // The opacity the user set stays as it is: the blend is the fade weight.
    mEngine->SetDocMapOpacity(0.8f);
    // The fields are set directly and the slots stay empty, because only the weights matter here
    // and no patch is needed.
    mEngine->mMaxVeltmarMap = maxSlot;
    mEngine->mDocumentPhase = phase;
    mEngine->DrawDocumentMaps();
    QVERIFY(!PatchWireOverlay());
    for (int slot = 0; slot < 4; ++slot) {
        const float expected = fades[slot] < 0 ? untouched : fades[slot];
        QVERIFY2(std::fabs(mEngine->mDocumentMaps[slot].GetFade() - expected) < 1e-4f,
            qPrintable(
                QString("slot %1: %2").arg(slot).arg(mEngine->mDocumentMaps[slot].GetFade())));
        // Checked for the slots left out of the drawing too: the opacity reaches all four lists,
        // whichever pair is blended.
        QCOMPARE(mEngine->mDocumentMaps[slot].GetAlpha(), 0.8f);
    }
}

void TestOverlayMaps::slotResets()
{
    QCOMPARE(mEngine->ResetDocumentMap(2), 2);
    QCOMPARE(mEngine->mMaxVeltmarMap, 2);
    QCOMPARE(mEngine->ResetDocumentMap(1), 1);
    QCOMPARE(mEngine->mMaxVeltmarMap, 2); // only grows
    // Slots beyond the four lists are refused and change nothing.
    QCOMPARE(mEngine->ResetDocumentMap(4), 1);
    QCOMPARE(mEngine->ResetDocumentMap(-1), 1);
    QCOMPARE(mEngine->mMaxVeltmarMap, 2);
    mEngine->SelectFirstDocumentMap();
    QCOMPARE(mEngine->mDocumentSlot, 0);
    // Unlike a single reset, this one also takes the highest used slot back to 0.
    mEngine->ResetAllDocumentMaps();
    QCOMPARE(mEngine->mMaxVeltmarMap, 0);
    QCOMPARE(mEngine->mDocumentSlot, 0);
}

// Documents of the map cache ---------------------------------------------------------------

void TestOverlayMaps::documentFromMapCache()
{
    // The cache has to be open before a message can be saved or a file looked up.
    mEngine->OpenMapCache();
    const QByteArray record = documentRecord("doc");
    QVERIFY(!record.isEmpty());
    // A message is the tag IMSG, a four-byte type and then the record. Type 14 is the one the
    // cache takes; the int is appended as it lies in memory.
    QByteArray message = "IMSG";
    const int type = 14;
    message.append(reinterpret_cast<const char *>(&type), 4);
    message += record;
    // The return value is the index of the entry in the cache, 0 for the first, and serves as the
    // argument of the later calls.
    QCOMPARE(mEngine->MapcacheSaveMessage("doc.vmap", message.constData(), message.size()), 0);
    QCOMPARE(mEngine->FindCachedMapFile("doc.vmap"), 0);
    int size = 0;
    // The caller owns the returned array, hence the unique_ptr. It holds the record alone, without
    // the eight bytes of tag and type.
    std::unique_ptr<char[]> stored(mEngine->GetCachedMapFile(0, &size));
    QCOMPARE(QByteArray(stored.get(), size), record);
    const QString index
        = QString::fromLocal8Bit(mEngine->mPaths.mVeltmarMapsDir.c_str()) + "/mapcache.idx";
    const QJsonArray dump = globefilesJson({"cache-dump", index}).array();
    QCOMPARE(dump.size(), 1);
    QCOMPARE(dump[0].toObject()["name"].toString(), QString("doc.vmap"));
    QCOMPARE(dump[0].toObject()["size"].toInt(), record.size());

    mEngine->ResetDocumentMap(0);
    // Takes the cache index, not the slot: the patch goes into the current slot, which the reset
    // above made slot 0.
    mEngine->CreateDocumentPatch(0);
    QCOMPARE(mEngine->mDocumentMaps[0].GetCount(), 1);
    view();
    mEngine->DrawDocumentMaps();
    QVERIFY(NearColour(mGl.GlobePixel(90, 0), 0, 255, 0));

    // A record without picture still makes a patch.
    QByteArray bare = "IMSG";
    bare.append(reinterpret_cast<const char *>(&type), 4);
    // The empty path replaces the picture in the spec, so the record consists of its header
    // without a JPEG.
    bare += documentRecord("bare", {{"jpeg", QString()}});
    const int i = mEngine->MapcacheSaveMessage("bare.vmap", bare.constData(), bare.size());
    QCOMPARE(i, 1);
    mEngine->CreateDocumentPatch(i);
    QCOMPARE(mEngine->mDocumentMaps[0].GetCount(), 2);
}

void TestOverlayMaps::damagedDocumentsMakeNoPatch_data()
{
    QTest::addColumn<QString>("damage");
    // The second column is the key that the test function compares to choose its damage; "tag" and
    // "header size" are forged by the writer, "jpeg size", "negative" and "short" in the finished
    // bytes, and "index" leaves the record whole.
    QTest::newRow("other tag") << "tag";
    QTest::newRow("picture past the end") << "jpeg size";
    QTest::newRow("negative size") << "negative";
    QTest::newRow("header size") << "header size";
    QTest::newRow("cut short") << "short";
    QTest::newRow("no entry") << "index";
}

void TestOverlayMaps::damagedDocumentsMakeNoPatch()
{
    QFETCH(QString, damage);
    mEngine->OpenMapCache();
    QByteArray record = documentRecord("forged",
        damage == "tag"               ? QJsonObject {{"tag", "VIZI"}}
            : damage == "header size" ? QJsonObject {{"header_size", 60}}
                                      : QJsonObject {});
    QVERIFY(!record.isEmpty());
    if (damage == "jpeg size") {
        // The size of the whole record is already too much for the picture, since the header
        // stands before it.
        const int huge = record.size();
        record.replace(64, 4, reinterpret_cast<const char *>(&huge), 4);
    } else if (damage == "negative") {
        const int negative = -8;
        record.replace(68, 4, reinterpret_cast<const char *>(&negative), 4);
    } else if (damage == "short") {
        // Cuts the record inside its header, halfway through the four-byte field at 68 that the
        // "negative" row overwrites.
        record.truncate(70);
    }
    QByteArray message = "IMSG";
    const int type = 14;
    message.append(reinterpret_cast<const char *>(&type), 4);
    message += record;
    const int index = mEngine->MapcacheSaveMessage("f", message.constData(), message.size());
    // The cache stores the record without looking into it, so the damage must be noticed by
    // CreateDocumentPatch() when it reads the entry.
    QCOMPARE(index, 0);
    // The cache holds one entry, so index 5 names none.
    mEngine->CreateDocumentPatch(damage == "index" ? 5 : index);
    QCOMPARE(mEngine->mDocumentMaps[0].GetCount(), 0);
}

void TestOverlayMaps::otherMessagesRefused()
{
    mEngine->OpenMapCache();
    QByteArray message = "IMSG";
    const int type = 13;
    message.append(reinterpret_cast<const char *>(&type), 4);
    message += "payload";
    QCOMPARE(mEngine->MapcacheSaveMessage("karte.vmap", message.constData(), message.size()), -1);
    // The box shows the file name and the type that was refused, so the user sees one message and
    // the cache stays empty.
    QCOMPARE(mBoxes, QStringList {"Datei karte.vmap kann nicht empfangen werden Msg=13"});
    QCOMPARE(mEngine->mVeltmarMaps.mMapCache.GetCount(), 0);
    // Too short to hold a type: refused without reading past it.
    QCOMPARE(mEngine->MapcacheSaveMessage("k", "IMSG\x0e", 5), -1);
    QCOMPARE(mBoxes.size(), 1);
}

// Region rectangles ------------------------------------------------------------------------

void TestOverlayMaps::regionRectangles_data()
{
    QTest::addColumn<double>("heightKm");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");
    QTest::addColumn<QStringList>("maps");
    // From 5000 km the world map is left out as too large; from 12000 km it is the only one
    // offered. The names come in the order in which the infos were added.
    QTest::newRow("close, small and mid-sized")
        << 5000.0 << 10.0 << 45.0 << QStringList {"Mitte", "Klein"};
    QTest::newRow("far, whole earth only") << 12000.0 << 10.0 << 45.0 << QStringList {"Welt"};
    // Longitude 0 is the west border of Klein, and a point on the border does not count as inside.
    QTest::newRow("on the border") << 5000.0 << 0.0 << 45.0 << QStringList {"Mitte"};
    QTest::newRow("outside all but the world") << 12000.0 << 100.0 << 0.0 << QStringList {"Welt"};
}

void TestOverlayMaps::regionRectangles()
{
    QFETCH(double, heightKm);
    QFETCH(double, lon);
    QFETCH(double, lat);
    QFETCH(QStringList, maps);
    // REGION east, north, west, south.
    const QByteArray world = "REGION\t150\t75\t-150\t-75\n";
    const QByteArray mid = "DATE\t3\nREGION\t100\t60\t-100\t10\nFLYTO\t1\t2\t3\n";
    // The second REGION line has three fields and must add no rectangle.
    const QByteArray small = "REGION\t20\t50\t0\t40\nREGION\t5\t5\t1\n";
    mEngine->AddToSegInfo({"Atlas A", "Welt", "welt.txt"}, world.constData(), world.size());
    mEngine->AddToSegInfo({"Atlas A", "Mitte", "mitte.txt"}, mid.constData(), mid.size());
    mEngine->AddToSegInfo({"Atlas B", "Klein", "klein.txt"}, small.constData(), small.size());
    QCOMPARE(int(MapInfoVec().size()), 3); // the four-field REGION line is not taken
    QCOMPARE(readFile(QString::fromLocal8Bit(mEngine->mPaths.mTemp.c_str()) + "/klein.txt"), small);
    // A reference into the list, read before the next AddToSegInfo(), which may move the entries.
    const SMapRegionInfo &k = MapInfoVec()[2];
    QCOMPARE(k.mNorth, 50.0);
    QCOMPARE(k.mSouth, 40.0);
    QCOMPARE(k.mEast, 20.0);
    QCOMPARE(k.mWest, 0.0);
    QCOMPARE(QString::fromStdString(k.mText), QString("Atlas B"));
    QCOMPARE(QString::fromStdString(k.mFileName), QString("klein.txt"));

    mEngine->mHeightKm = heightKm;
    // The null entry shows that InsideMapinfo() empties the vector first; if it stayed, the loop
    // below would read through a null pointer.
    std::vector<SMapRegionInfo *> found {nullptr};
    mEngine->InsideMapinfo(lon, lat, found);
    QStringList names;
    for (const SMapRegionInfo *r : found)
        names << QString::fromStdString(r->mMapName);
    QCOMPARE(names, maps);

    // A repeated info adds its rectangles again; clearing empties the list.
    mEngine->AddToSegInfo({"Atlas B", "Klein", "klein.txt"}, small.constData(), small.size());
    // Three rectangles and the one of Klein again: repeated infos are not merged.
    QCOMPARE(int(MapInfoVec().size()), 4);
    ClearMapRegions();
    mEngine->InsideMapinfo(lon, lat, found);
    QVERIFY(found.empty());
}

// The GL context needs a GUI application object, so this test uses QTEST_MAIN and not the guiless
// form.
QTEST_MAIN(TestOverlayMaps)
#include "tst_overlaymaps.moc"
