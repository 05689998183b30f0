// Segment containers (".scont"): containers written by our tools against the independent
// reader/writer (tools/globefiles), entries and names, forged entries, and writes that fail.
#include "ServerTestTools.h"

#include "server/CSegmentContainer.h"
#include "util/CSegment.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <iostream>
#include <memory>
#include <sstream>

using namespace servertest;

namespace {

// Standard output of the tools while the object lives.
class CaptureOut
{
public:
    // mText is declared before mOld and is therefore built first; swapping the two members would
    // hand std::cout a buffer that does not exist yet.
    CaptureOut()
        : mOld(std::cout.rdbuf(mText.rdbuf()))
    {
    }
    // The old buffer goes back before mText is destroyed, so std::cout never points at a dead
    // buffer. Nested objects have to end in reverse order, which scopes ensure.
    ~CaptureOut() { std::cout.rdbuf(mOld); }
    std::string Text() const { return mText.str(); }

private:
    std::ostringstream mText;
    std::streambuf *mOld;
};

} // namespace

// Checks the container code from both sides: files it writes are read by the separate tool, and
// files made by that tool or by hand are read back through it. The tests share only mDir, which
// init renews, so none depends on files left by another.
class TestSegmentContainer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void newContainerIsEmpty();
    void addedSegmentMatchesIndependentReader();
    void entryOfSegment();
    void readsIndependentContainer();
    void segmentFromFileAndCopyOut();
    void printInfo();
    void notAContainer();
    void forgedEntries_data();
    void forgedEntries();
    void failedWritesReportFailure();
    void fileHeadBytes();

private:
    QString path(const QString &name) const { return mDir->filePath(name); }
    std::unique_ptr<QTemporaryDir> mDir;
};

// QtTest calls this slot before each test function and each data row. Replacing mDir also deletes
// the previous folder with its contents.
void TestSegmentContainer::init()
{
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
}

// With 6 bits a container covers 64 x 64 segments. The size is a 32-byte head plus 4096 index
// entries of 8 bytes: 32 + 32768 = 32800, which is also where segment data starts.
void TestSegmentContainer::newContainerIsEmpty()
{
    const QString file = path("0_3_0_0.scont");
    QCOMPARE(CSegmentContainer::CreateSegmentContainer(c(file), 6, 0, 3, 0, 0), 1);
    QCOMPARE(QFileInfo(file).size(), qint64(32800));
    // HasSegment is false for a missing file too, so the size check above is what proves that the
    // container exists.
    for (int y = 0; y < 64; y += 7)
        for (int x = 0; x < 64; x += 5)
            QVERIFY(!CSegmentContainer::HasSegment(c(mDir->path()), 6, CSegment(x, y, 3, 0)));
    const QJsonObject h = globefilesJson({"scont-dump", file}).object();
    QCOMPARE(h["ident"].toString(), QString("sCON"));
    QCOMPARE(h["mark"].toInt(), 32);
    QCOMPARE(h["version"].toInt(), 0x00010001);
    QCOMPARE(h["bits"].toInt(), 6);
    QCOMPARE(h["entries"].toArray().size(), 0);
}

void TestSegmentContainer::addedSegmentMatchesIndependentReader()
{
    const QByteArray data(1000, 's');
    const CSegment segment(70, 5, 3, 0);
    std::string file;
    {
        CaptureOut quiet;
        // No container exists yet, so this call has to create it as well. The upper bits of the
        // position choose the file (70 >> 6 = 1, 5 >> 6 = 0) and the lower 6 bits choose the entry
        // inside it.
        file = CSegmentContainer::AddSegment(
            c(mDir->path()), 6, data.constData(), data.size(), segment);
    }
    QCOMPARE(QString::fromStdString(file), path("0_3_1_0.scont"));
    QVERIFY(CSegmentContainer::HasSegment(c(mDir->path()), 6, segment));
    // A neighbour in column, row or type must not match. The first two have other entries in the
    // same file, while type 1 belongs to a different file.
    QVERIFY(!CSegmentContainer::HasSegment(c(mDir->path()), 6, CSegment(71, 5, 3, 0)));
    QVERIFY(!CSegmentContainer::HasSegment(c(mDir->path()), 6, CSegment(70, 6, 3, 0)));
    QVERIFY(!CSegmentContainer::HasSegment(c(mDir->path()), 6, CSegment(70, 5, 3, 1)));

    const QJsonObject h = globefilesJson({"scont-dump", path("0_3_1_0.scont")}).object();
    QCOMPARE(h["level"].toInt(), 3);
    QCOMPARE(h["xshift"].toInt(), 1);
    QCOMPARE(h["yshift"].toInt(), 0);
    const QJsonArray entries = h["entries"].toArray();
    QCOMPARE(entries.size(), 1);
    // Column 70 is local column 70 - 64 = 6, and the entry is 5 x 64 + 6 = 326.
    QCOMPARE(entries[0].toObject()["entry"].toInt(), 326);
    QCOMPARE(entries[0].toObject()["x"].toInt(), 6);
    QCOMPARE(entries[0].toObject()["y"].toInt(), 5);
    QCOMPARE(entries[0].toObject()["offset"].toInt(), 32800);
    QCOMPARE(entries[0].toObject()["size"].toInt(), 1000);
    QCOMPARE(h["length"].toInt(), 33800);

    // Added again: a new entry for new bytes, the old ones stay unreferenced.
    {
        CaptureOut quiet;
        CSegmentContainer::AddSegment(c(mDir->path()), 6, "again", 5, segment);
    }
    uint32_t offset = 0, size = 0;
    // The lookup takes the global column and row and reduces them to the entry itself. New bytes
    // go to the end of the file, so the offset is the former length, 32800 + 1000 = 33800.
    QVERIFY(CSegmentContainer::GetSegmentIndex(file, 6, 70, 5, &offset, &size));
    QCOMPARE(offset, 33800u);
    QCOMPARE(size, 5u);
}

void TestSegmentContainer::entryOfSegment()
{
    QCOMPARE(CSegmentContainer::EntryNumber(6, 70, 5), 326);
    // The file name is made of type, level, column shift and row shift, in that order.
    QCOMPARE(CSegmentContainer::ContainerPath("d", 6, 0, 3, 70, 5), std::string("d/0_3_1_0.scont"));
    QCOMPARE(CSegmentContainer::ContainerPath("d", 6, 1, 3, 7, 7), std::string("d/1_3_0_0.scont"));
    // The entry of column 70, row 5 lies at 32 + 8 x 326 = 2640.
    QByteArray bytes(32 + 8 * 4096, 0);
    // An entry is the offset followed by the size, each 32 bits.
    const quint32 entry[2] = {12345, 678};
    std::memcpy(bytes.data() + 2640, entry, 8);
    writeFile(path("probe.scont"), bytes);
    uint32_t offset = 0, size = 0;
    CSegmentContainer::GetSegmentIndex(c(path("probe.scont")), 6, 70, 5, &offset, &size);
    QCOMPARE(offset, 12345u);
    QCOMPARE(size, 678u);
    QVERIFY(!CSegmentContainer::GetSegmentIndex(
        path("missing.scont").toStdString(), 6, 0, 0, &offset, &size));
}

// A container from the separate writer catches mistakes that our own writer and reader would
// share.
void TestSegmentContainer::readsIndependentContainer()
{
    writeFile(path("a.bin"), "tile a");
    writeFile(path("b.bin"), QByteArray(300, 'b'));
    writeJson(path("spec.json"),
        QVariantMap {{"bits", 6}, {"type", 1}, {"level", 3}, {"xshift", 0}, {"yshift", 0},
            {"segments",
                QVariantList {QVariantMap {{"xs", 3}, {"ys", 2}, {"file", path("a.bin")}},
                    QVariantMap {{"xs", 7}, {"ys", 7}, {"file", path("b.bin")}}}}});
    QCOMPARE(globefiles({"scont-write", path("1_3_0_0.scont"), path("spec.json")}).exitCode, 0);
    QVERIFY(CSegmentContainer::HasSegment(c(mDir->path()), 6, CSegment(7, 7, 3, 1)));
    // This is the stored segment (3, 2) with column and row swapped, so mixed-up coordinates would
    // show here.
    QVERIFY(!CSegmentContainer::HasSegment(c(mDir->path()), 6, CSegment(2, 3, 3, 1)));
    CaptureOut quiet;
    QVERIFY(CSegmentContainer::GetSegment(c(path("out.bin")), c(mDir->path()), 6, 1, 3, 3, 2));
    QCOMPARE(readFile(path("out.bin")), QByteArray("tile a"));
}

void TestSegmentContainer::segmentFromFileAndCopyOut()
{
    QVERIFY(makeJpeg(path("tile.jpg"), 8, 8, "teal"));
    CaptureOut quiet;
    const std::string file
        = CSegmentContainer::AddSegment(c(path("tile.jpg")), c(mDir->path()), 6, 0, 3, 4, 5);
    QCOMPARE(QString::fromStdString(file), path("0_3_0_0.scont"));
    QVERIFY(CSegmentContainer::GetSegment(c(path("copy.jpg")), c(mDir->path()), 6, 0, 3, 4, 5));
    QCOMPARE(readFile(path("copy.jpg")), readFile(path("tile.jpg")));
    QCOMPARE(runTool("djpeg", {"-outfile", "/dev/null", path("copy.jpg")}).exitCode, 0);

    // An empty entry gives an empty file; a missing input file stores nothing.
    QVERIFY(CSegmentContainer::GetSegment(c(path("empty.bin")), c(mDir->path()), 6, 0, 3, 9, 9));
    QVERIFY(QFile::exists(path("empty.bin")));
    QCOMPARE(QFileInfo(path("empty.bin")).size(), qint64(0));
    // The container path comes back even though nothing was stored, so the return value alone does
    // not prove that a segment was added; HasSegment does.
    QCOMPARE(CSegmentContainer::AddSegment(c(path("nothing.jpg")), c(mDir->path()), 6, 0, 3, 9, 9),
        file);
    QVERIFY(!CSegmentContainer::HasSegment(c(mDir->path()), 6, 0, 3, 9, 9));
    // There is no container for type 5, and unlike an empty entry this is a failure.
    QVERIFY(!CSegmentContainer::GetSegment(c(path("x.bin")), c(mDir->path()), 6, 5, 3, 9, 9));
}

void TestSegmentContainer::printInfo()
{
    {
        // The inner scope keeps whatever AddSegment prints out of the text checked below.
        CaptureOut quiet;
        CSegmentContainer::AddSegment(c(mDir->path()), 6, "abc", 3, CSegment(1, 2, 3, 0));
    }
    CaptureOut out;
    CSegmentContainer::PrintInfo(c(path("0_3_0_0.scont")));
    const QString text = QString::fromStdString(out.Text());
    // The index is 2 x 64 + 1 = 129, and the first segment stored starts right behind the index at
    // 32800.
    QVERIFY(text.contains("y=2 x=1 index=129\n"));
    QVERIFY(text.contains("  File Index:32800\n"));
    QVERIFY(text.contains("  File Size :3\n"));
    QVERIFY(text.contains("  Version:1.1\n"));
    QVERIFY(text.contains("  Bits:6\n"));
    QVERIFY(text.endsWith("Files:1\n"));
}

void TestSegmentContainer::notAContainer()
{
    // Only the fourth letter of the ident is wrong, and the 64 bytes are longer than the 32-byte
    // head, so the refusal cannot come from a short file.
    writeFile(path("x.scont"), QByteArray("sCOX") + QByteArray(60, 0));
    CaptureOut out;
    CSegmentContainer::PrintInfo(c(path("x.scont")));
    QVERIFY(
        QString::fromStdString(out.Text()).startsWith("***** file is not a segment container:"));
}

// The test file is 32850 bytes long. The first row starts behind its end; the second starts inside
// but would end at 132800. In the third both fields are the 32-bit maximum: read as signed numbers
// they would be -1 each, and their sum of -2 would pass a plain comparison with the file length.
void TestSegmentContainer::forgedEntries_data()
{
    QTest::addColumn<quint32>("offset");
    QTest::addColumn<quint32>("size");
    QTest::newRow("past the end") << 40000u << 10u;
    QTest::newRow("size past the end") << 32800u << 100000u;
    QTest::newRow("huge") << 4294967295u << 4294967295u;
}

void TestSegmentContainer::forgedEntries()
{
    QFETCH(quint32, offset);
    QFETCH(quint32, size);
    QCOMPARE(CSegmentContainer::CreateSegmentContainer(c(path("0_3_0_0.scont")), 6, 0, 3, 0, 0), 1);
    // The 50 bytes give the index something to point at, so offset 32800 is a valid start and only
    // the size is wrong in that row.
    QByteArray bytes = readFile(path("0_3_0_0.scont")) + QByteArray(50, 'd');
    const quint32 entry[2] = {offset, size};
    // Entry 0, for column 0 and row 0, follows the 32-byte head directly.
    std::memcpy(bytes.data() + 32, entry, 8);
    writeFile(path("0_3_0_0.scont"), bytes);
    CaptureOut quiet;
    // HasSegment goes by the index entry and does not compare it with the file length, so true is
    // no promise that GetSegment succeeds. GetSegment has to refuse before it creates the output
    // file.
    QVERIFY(CSegmentContainer::HasSegment(c(mDir->path()), 6, 0, 3, 0, 0));
    QVERIFY(!CSegmentContainer::GetSegment(c(path("out.bin")), c(mDir->path()), 6, 0, 3, 0, 0));
    QVERIFY(!QFile::exists(path("out.bin")));
}

void TestSegmentContainer::failedWritesReportFailure()
{
    CaptureOut quiet;
    const QString missing = path("no/such/folder");
    // Failure is reported differently by each call: 0 from CreateSegmentContainer, an empty path
    // from AddSegment and false from WriteIndex.
    QCOMPARE(
        CSegmentContainer::CreateSegmentContainer(c(missing + "/0_3_0_0.scont"), 6, 0, 3, 0, 0), 0);
    QVERIFY(CSegmentContainer::AddSegment(c(missing), 6, "abc", 3, CSegment(0, 0, 3, 0)).empty());
    QVERIFY(!CSegmentContainer::WriteIndex(c(missing + "/0_3_0_0.scont"), 0, 32800, 3));
    // The folder exists, so the bit count is what gets refused: 14 bits would mean 2^28 entries of
    // 8 bytes, an index of 2 GiB.
    QCOMPARE(CSegmentContainer::CreateSegmentContainer(c(path("bad.scont")), 14, 0, 3, 0, 0), 0);

    // A container on a full device: the segment is not stored and the call says so.
    QVERIFY(CSegmentContainer::CreateSegmentContainer(c(path("0_3_0_0.scont")), 6, 0, 3, 0, 0));
    // The container ends at 32800, exactly where an entry 4096 would begin. Writing it would
    // lengthen the file to 32808, which the comparison at the end would notice.
    const QByteArray before = readFile(path("0_3_0_0.scont"));
    // On Linux each write to /dev/full fails for lack of space. With buffered output the error may
    // appear only on flush or close, so those results count too. The link carries the name
    // AddSegment derives for type 0, level 4.
    QVERIFY(QFile::link("/dev/full", path("0_4_0_0.scont")));
    QVERIFY(
        CSegmentContainer::AddSegment(c(mDir->path()), 6, "abc", 3, CSegment(0, 0, 4, 0)).empty());
    // An entry past the index is refused instead of overwriting segment data.
    QVERIFY(!CSegmentContainer::WriteIndex(c(path("0_3_0_0.scont")), 4096, 1, 1));
    QCOMPARE(readFile(path("0_3_0_0.scont")), before);
}

void TestSegmentContainer::fileHeadBytes()
{
    QVERIFY(writeFile(path("head.bin"), "abcdef"));
    // The caller owns the returned array and has to free it with delete[], which
    // unique_ptr<char[]> does.
    std::unique_ptr<char[]> head(ReadFileHeadBytes(c(path("head.bin")), 4));
    QVERIFY(head);
    // QByteArray reads up to a zero byte, so the buffer has to be terminated behind the requested
    // bytes, also when the whole file is read.
    QCOMPARE(QByteArray(head.get()), QByteArray("abcd"));
    std::unique_ptr<char[]> all(ReadFileHeadBytes(c(path("head.bin")), 6));
    QVERIFY(all);
    QCOMPARE(QByteArray(all.get()), QByteArray("abcdef"));
    // Asking for 7 bytes of a 6-byte file gives null and not a shorter result. A missing file and
    // a negative count give null as well.
    QCOMPARE(ReadFileHeadBytes(c(path("head.bin")), 7), nullptr);
    QCOMPARE(ReadFileHeadBytes(c(path("absent.bin")), 1), nullptr);
    QCOMPARE(ReadFileHeadBytes(c(path("head.bin")), -1), nullptr);
}

// Creates a QCoreApplication without a GUI, enough for tests that work with files and external
// tools.
QTEST_GUILESS_MAIN(TestSegmentContainer)
#include "tst_segmentcontainer.moc"
