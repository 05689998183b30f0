// Overlay packages: index lines and offsets against the independent reader/writer
// (tools/globefiles), re-opening, reset, damaged indexes, failed appends that leave no entry,
// and a segment stored in a package read back at its offset.
#include "ServerTestTools.h"

#include "server/CFilePackage.h"
#include "server/CMapSegment.h"
#include "util/CDataRect.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace servertest;

// Drives CFilePackage through real files in a temporary folder that init() renews for each test. A
// package is an index of text lines beside a data file of joined blobs: Init() loads or resets the
// index, Add() appends a blob and returns its offset, and Get() fills in offset and size for the
// name set in the entry. Results are checked in memory, in the raw files, through a second package
// object and through the Python tool, so that an error shared by writing and reading is still
// noticed.
class TestFilePackage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void addWritesIndexLinesAndData();
    void sameNameTwiceKeepsLast();
    void resetDeletesBothFiles();
    void missingIndexLeavesUsablePackage();
    void damagedIndexLines();
    void unterminatedIndexKeepsNewLine();
    void readsIndependentPackage();
    void namesTheIndexCannotHold_data();
    void namesTheIndexCannotHold();
    void failedAppendsAddNoEntry();
    void storedSegmentReadsAtItsOffset();

private:
    QString path(const QString &name) const { return mDir->filePath(name); }
    std::unique_ptr<QTemporaryDir> mDir;
};

void TestFilePackage::init()
{
    // Qt Test calls init() before every test function and data row. Assigning the new folder
    // destroys the previous QTemporaryDir, which removes its files.
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
}

void TestFilePackage::addWritesIndexLinesAndData()
{
    CFilePackage package;
    // With the second argument true the package starts empty, and Init() succeeds although neither
    // file exists yet.
    QVERIFY(package.Init(c(path("map_12.idx")), true));
    QCOMPARE(QString::fromStdString(package.GetDataPath()), path("map_12.dat"));
    QCOMPARE(package.Add("seg_0_0.g3vizi", "abcdefghij", 10), 0);
    // The index is read while the package object is still alive, so Add() must have written its
    // line out by the time it returns. Offset and size are decimal text between tabs.
    QCOMPARE(readFile(path("map_12.idx")), QByteArray("seg_0_0.g3vizi\t0\t10\r\n"));
    // The second blob begins where the first ended: ten bytes are stored, so the offset is 10.
    QCOMPARE(package.Add("seg_1_0.g3vizi", "xyz", 3), 10);
    QCOMPARE(readFile(path("map_12.dat")), QByteArray("abcdefghijxyz"));

    const QJsonArray entries = globefilesJson({"package-dump", path("map_12.idx")}).array();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[1].toObject()["name"].toString(), QString("seg_1_0.g3vizi"));
    QCOMPARE(entries[1].toObject()["offset"].toInt(), 10);
    QCOMPARE(entries[1].toObject()["size"].toInt(), 3);

    SFilePackageEntry e;
    e.mName = "seg_1_0.g3vizi";
    QVERIFY(package.Get(&e));
    QCOMPARE(e.mOffset, 10u);
    QCOMPARE(e.mSize, 3u);
}

void TestFilePackage::sameNameTwiceKeepsLast()
{
    CFilePackage package;
    package.Init(c(path("p.idx")), false);
    const int first = package.Add("s", "1111", 4);
    const int second = package.Add("s", "22", 2);
    // The second blob gets its own place; the bytes of the first are not overwritten.
    QVERIFY(first != second);
    SFilePackageEntry e;
    e.mName = "s";
    // A name is added again only when its stored copy could not be read: the new one counts.
    QVERIFY(package.Get(&e));
    QCOMPARE(int(e.mOffset), second);
    // A second object knows just what is on disk, so this checks that loading the index also lets
    // the later of two equal names win.
    CFilePackage again;
    QVERIFY(again.Init(c(path("p.idx")), false));
    QVERIFY(again.Get(&e));
    QCOMPARE(int(e.mOffset), second);
    QCOMPARE(e.mSize, 2u);
    const QJsonArray dump = globefilesJson({"package-dump", path("p.idx")}).array();
    QCOMPARE(dump.size(), 1);
    QCOMPARE(dump[0].toObject()["offset"].toInt(), second);
}

void TestFilePackage::resetDeletesBothFiles()
{
    CFilePackage package;
    package.Init(c(path("p.idx")), false);
    package.Add("s", "data", 4);
    CFilePackage fresh;
    QVERIFY(fresh.Init(c(path("p.idx")), true));
    // Both files must be gone as soon as Init() returns, before any Add().
    QVERIFY(!QFile::exists(path("p.idx")) && !QFile::exists(path("p.dat")));
    SFilePackageEntry e;
    e.mName = "s";
    QVERIFY(!fresh.Get(&e));
    QCOMPARE(fresh.Add("t", "new", 3), 0);
}

void TestFilePackage::missingIndexLeavesUsablePackage()
{
    // The one package object goes from overlay to overlay: nothing of the one before stays.
    CFilePackage package;
    package.Init(c(path("before.idx")), true);
    package.Add("a", "0", 1);
    // A missing index makes Init() return false when no reset was asked for, yet the object is now
    // bound to the new path. The entry "a" from before.idx must be forgotten, and the next Add()
    // starts at offset 0 and creates the index.
    QVERIFY(!package.Init(c(path("none.idx")), false));
    QCOMPARE(package.GetCount(), 0);
    QCOMPARE(package.Add("a", "1", 1), 0);
    QVERIFY(QFile::exists(path("none.idx")));
}

void TestFilePackage::damagedIndexLines()
{
    // In order: a good line, an empty line, a line with two fields, an offset that is no number
    // with a bare line feed, a good line, and a last line without an end. A bad line must not stop
    // the lines after it from loading.
    writeFile(path("d.idx"), "a\t0\t3\r\n\r\ntwo\tfields\r\nb\tx\t2\nc\t5\t1\r\nlast\t6\t1");
    CFilePackage package;
    QVERIFY(package.Init(c(path("d.idx")), false));
    SFilePackageEntry e;
    for (const char *name : {"a", "b", "c"}) {
        e.mName = name;
        QVERIFY2(package.Get(&e), name);
    }
    e.mName = "b";
    package.Get(&e);
    QCOMPARE(e.mOffset, 0u); // no number
    e.mName = "last";
    QVERIFY(!package.Get(&e)); // no line end
    e.mName = "two";
    QVERIFY(!package.Get(&e));
}

void TestFilePackage::unterminatedIndexKeepsNewLine()
{
    // The last line has no line end. Appended directly, the next entry would run into it as "cut 3
    // 2new 5 2" and its name would be lost on loading.
    writeFile(path("u.idx"), "a\t0\t3\r\ncut\t3\t2");
    writeFile(path("u.dat"), "aaacc");
    CFilePackage package;
    package.Init(c(path("u.idx")), false);
    // The offset comes from the data file's length, five bytes, and not from the end of the last
    // complete entry, which would be 0 + 3 = 3.
    QCOMPARE(package.Add("new", "nn", 2), 5);
    CFilePackage again;
    again.Init(c(path("u.idx")), false);
    SFilePackageEntry e;
    e.mName = "new";
    QVERIFY(again.Get(&e));
    QCOMPARE(e.mOffset, 5u);
}

void TestFilePackage::readsIndependentPackage()
{
    writeFile(path("one"), "first segment");
    writeFile(path("two"), QByteArray(5000, 't'));
    writeJson(path("spec.json"),
        QVariantList {QVariantMap {{"name", "s1.g3vizi"}, {"file", path("one")}},
            QVariantMap {{"name", "s2.g3vizi"}, {"file", path("two")}}});
    QCOMPARE(globefiles({"package-write", path("ind.idx"), path("spec.json")}).exitCode, 0);
    CFilePackage package;
    QVERIFY(package.Init(c(path("ind.idx")), false));
    SFilePackageEntry e;
    e.mName = "s2.g3vizi";
    QVERIFY(package.Get(&e));
    // "first segment" is 13 bytes long, so the second blob starts at 13 and a further one at 13 +
    // 5000 = 5013.
    QCOMPARE(e.mOffset, 13u);
    QCOMPARE(e.mSize, 5000u);
    QCOMPARE(package.Add("s3.g3vizi", "3", 1), 5013);
}

void TestFilePackage::namesTheIndexCannotHold_data()
{
    QTest::addColumn<QByteArray>("name");
    // Tab, line feed and carriage return are the index's own separators; a name holding one could
    // not be read back as one field.
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("tab") << QByteArray("a\tb");
    QTest::newRow("line feed") << QByteArray("a\nb");
    QTest::newRow("carriage return") << QByteArray("a\rb");
}

void TestFilePackage::namesTheIndexCannotHold()
{
    QFETCH(QByteArray, name);
    CFilePackage package;
    package.Init(c(path("n.idx")), true);
    QCOMPARE(package.Add(name.constData(), "x", 1), -1);
    QCOMPARE(package.GetCount(), 0);
    // The name must be refused before any data is written, or bytes without an entry would stay
    // behind.
    QVERIFY(!QFile::exists(path("n.dat")));
}

void TestFilePackage::failedAppendsAddNoEntry()
{
    // Data on a full device: nothing stored, no index line.
    QVERIFY(QFile::link("/dev/full", path("full.dat")));
    CFilePackage package;
    package.Init(c(path("full.idx")), false);
    // On Linux /dev/full can be opened, but writes to it fail with "no space left", which makes
    // the error repeatable without filling a disk.
    QCOMPARE(package.Add("s", "data", 4), -1);
    SFilePackageEntry e;
    e.mName = "s";
    QVERIFY(!package.Get(&e));
    QVERIFY(!QFile::exists(path("full.idx")));

    // Index on a full device: the data appended for it is taken back.
    CFilePackage other;
    other.Init(c(path("ix.idx")), false);
    // The link is made after Init() on purpose: reading /dev/full gives zero bytes without end, so
    // loading it as an index would not finish.
    QVERIFY(QFile::link("/dev/full", path("ix.idx")));
    writeFile(path("ix.dat"), "before");
    QCOMPARE(other.Add("s", "data", 4), -1);
    QVERIFY(!other.Get(&e));
    // The six bytes that were there before must survive: the data file is cut back to its old
    // length, not deleted or emptied.
    QCOMPARE(readFile(path("ix.dat")), QByteArray("before"));
}

void TestFilePackage::storedSegmentReadsAtItsOffset()
{
    QVERIFY(makeJpeg(path("pic.jpg"), 8, 8, "blue"));
    writeJson(path("seg.json"),
        QVariantMap {{"north", 10.0}, {"south", 0.0}, {"east", 20.0}, {"west", 10.0},
            {"graphics", path("pic.jpg")}});
    QCOMPARE(globefiles({"g3vizi-write", path("seg.g3vizi"), path("seg.json")}).exitCode, 0);
    const QByteArray segment = readFile(path("seg.g3vizi"));

    CFilePackage package;
    package.Init(c(path("map.idx")), true);
    package.Add("pad", QByteArray(777, 'p').constData(), 777);
    const int offset = package.Add("seg", segment.constData(), segment.size());
    // The padding gives the segment an offset other than zero. A reader that started at the
    // beginning of the file would meet the letters 'p' instead of a segment.
    QCOMPARE(offset, 777);
    CMapSegment header;
    CDataRect picture;
    QVERIFY(
        header.ReadMapSegment(package.GetDataPath().c_str(), offset, &picture, nullptr, nullptr));
    QCOMPARE(picture.mWidth, 8);
    // The third byte of the first pixel is its blue part. JPEG is lossy, so a high value is asked
    // for and not exactly 255.
    QVERIFY(picture.mData[2] > 200);
    // The pixel buffer filled by ReadMapSegment() is the caller's to free, with delete[].
    delete[] picture.mData;
}

QTEST_GUILESS_MAIN(TestFilePackage)
#include "tst_filepackage.moc"
