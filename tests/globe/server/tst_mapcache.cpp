// Cache of received map files and the map file lists: our cache against the independent
// reader/writer (tools/globefiles), failed writes that leave no entry, forged indexes, and the
// file-list keywords, map ids and download names.
#include "../../PictureBombs.h"
#include "ServerTestTools.h"

#include "server/CVeltmarMaps.h"
#include "util/CException.h"
#include "util/CGraflib.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace servertest;

// Gives the tests fresh temporary folders, in which they drive CFileCache and CVeltmarMaps and
// compare the results with hand-made bytes or with the globefiles tool. A cache is an index of
// 264-byte records (offset, size and a 256-byte name field) beside a data file in which the stored
// files lie end to end. Init reads the index and has to come before AddFile and FindFile; AddFile
// appends to both files and returns the entry number, which the reading calls take. The list tests
// write a text file, parse it and inspect the entries, and the name and text conversions are
// called directly on table rows.
class TestMapCache : public QObject
{
    Q_OBJECT

private slots:
    // Qt runs this before each test function and each data row, so no test sees files of another
    // one.
    void init();
    void missingIndexGivesEmptyCache();
    void shortTailOfIndexIsIgnored();
    void storedFilesMatchIndependentReader();
    void readsIndependentCache();
    void sameNameTwiceFindsFirst();
    void badEntryNumbers();
    void headOfEntry();
    void profileRanges_data();
    void profileRanges();
    void picturesFromTheDataFile();
    void pictureBombIsBoundByItsEntry();
    void useBeforeInitThrows();
    void longNamesAreRefused();
    void failedWritesAddNoEntry();
    void forgedIndexEntries();
    void partialRecordDoesNotShiftTheNext();

    void fileListEntries();
    void fileListWithoutNameLines();
    void mapIdFromName_data();
    void mapIdFromName();
    void utf8ToLatin1_data();
    void utf8ToLatin1();
    void downloadNames();

private:
    QString path(const QString &name) const { return mDir->filePath(name); }
    // Owns the folder; assigning a new one in init() deletes the previous folder with its
    // contents.
    std::unique_ptr<QTemporaryDir> mDir;
};

void TestMapCache::init()
{
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
}

// A first start has no index file yet. Init still returns 1 and the cache counts as initialised,
// with the data file's path made from the index path by changing .idx to .dat.
void TestMapCache::missingIndexGivesEmptyCache()
{
    CFileCache cache;
    QCOMPARE(cache.Init(c(path("mapcache.idx"))), 1);
    QVERIFY(cache.IsInitialised());
    QCOMPARE(cache.GetCount(), 0);
    QCOMPARE(QString::fromStdString(cache.GetDataPath()), path("mapcache.dat"));
    QCOMPARE(cache.FindFile("x"), -1);
}

void TestMapCache::shortTailOfIndexIsIgnored()
{
    // 600 bytes are two records of 264 and 72 bytes over, too few for a third, so the count has to
    // be 2. Each name starts 8 bytes into its record, after the offset and the size.
    QByteArray index(600, 0);
    std::memcpy(index.data() + 8, "first", 5);
    std::memcpy(index.data() + 264 + 8, "second", 6);
    QVERIFY(writeFile(path("mapcache.idx"), index));
    CFileCache cache;
    cache.Init(c(path("mapcache.idx")));
    QCOMPARE(cache.GetCount(), 2);
    QCOMPARE(cache.FindFile("second"), 1);
}

// Checks the format on disk as well as the round trip: a cache that wrote and read the same wrong
// layout would pass the second half alone.
void TestMapCache::storedFilesMatchIndependentReader()
{
    CFileCache cache;
    cache.Init(c(path("mapcache.idx")));
    const QByteArray a(1000, 'a'), b("second file");
    QCOMPARE(cache.AddFile("maps/a.vizi", a.constData(), a.size()), 0);
    QVERIFY(QFile::exists(path("mapcache.idx")) && QFile::exists(path("mapcache.dat")));
    QCOMPARE(cache.AddFile("b", b.constData(), b.size()), 1);

    const QJsonArray records = globefilesJson({"cache-dump", path("mapcache.idx")}).array();
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[0].toObject()["offset"].toInt(), 0);
    QCOMPARE(records[0].toObject()["size"].toInt(), 1000);
    QCOMPARE(records[0].toObject()["name"].toString(), QString("maps/a.vizi"));
    // The second file starts where the first ends, at 1000, because AddFile appends without
    // padding or a header between the files.
    QCOMPARE(records[1].toObject()["offset"].toInt(), 1000);
    QCOMPARE(records[1].toObject()["size"].toInt(), b.size());
    QCOMPARE(readFile(path("mapcache.dat")), a + b);

    // Re-opened, the cache gives the same files back.
    CFileCache again;
    again.Init(c(path("mapcache.idx")));
    int size = 0;
    // GetFile returns an array that the caller must free with delete[], hence the unique_ptr of
    // char[]. The length comes back through size, as the bytes may hold zeros.
    std::unique_ptr<char[]> data(again.GetFile(again.FindFile("b"), &size));
    QCOMPARE(QByteArray(data.get(), size), b);
}

void TestMapCache::readsIndependentCache()
{
    writeFile(path("one.bin"), "independent");
    writeFile(path("two.bin"), QByteArray(300, 'z'));
    writeJson(path("spec.json"),
        QVariantList {QVariantMap {{"name", "one"}, {"file", path("one.bin")}},
            QVariantMap {{"name", "two"}, {"file", path("two.bin")}}});
    // The tool builds both cache files from the spec, so nothing written by CFileCache is involved
    // up to the first AddFile below.
    QCOMPARE(globefiles({"cache-write", path("mapcache.idx"), path("spec.json")}).exitCode, 0);
    CFileCache cache;
    cache.Init(c(path("mapcache.idx")));
    QCOMPARE(cache.GetCount(), 2);
    int size = 0;
    std::unique_ptr<char[]> data(cache.GetFile(cache.FindFile("two"), &size));
    QCOMPARE(QByteArray(data.get(), size), QByteArray(300, 'z'));
    // Stored after the independent ones, readable by the independent reader.
    QCOMPARE(cache.AddFile("three", "3", 1), 2);
    const QJsonArray records = globefilesJson({"cache-dump", path("mapcache.idx")}).array();
    // "independent" has 11 bytes and the second file 300, so the added file has to start at 311. A
    // smaller offset would mean that AddFile wrote over files already there.
    QCOMPARE(records[2].toObject()["offset"].toInt(), 311);
}

// Storing a name again replaces nothing: it adds a second entry, and FindFile returns the lowest
// matching number. The comparison is also case-sensitive.
void TestMapCache::sameNameTwiceFindsFirst()
{
    CFileCache cache;
    cache.Init(c(path("mapcache.idx")));
    cache.AddFile("same", "first", 5);
    cache.AddFile("same", "second", 6);
    QCOMPARE(cache.GetCount(), 2);
    QCOMPARE(cache.FindFile("same"), 0);
    QCOMPARE(cache.FindFile("Same"), -1);
}

void TestMapCache::badEntryNumbers()
{
    CFileCache cache;
    cache.Init(c(path("mapcache.idx")));
    cache.AddFile("a", "abc", 3);
    // With one entry stored, only number 0 is valid. The values are one below the range, the first
    // one past it, and one far past it.
    for (const int index : {-1, 1, 1000}) {
        // Both out parameters start with values that no failure would produce, so the checks can
        // tell a value set by the call from one left alone: GetFile sets the size to -1, while
        // GetFileRange leaves the range as it was.
        int size = 7;
        QCOMPARE(cache.GetFile(index, &size), nullptr);
        QCOMPARE(size, -1);
        QCOMPARE(cache.ReadFileHead(index, 10), nullptr);
        SFileRange range;
        range.mFilePosition = 11;
        cache.GetFileRange(index, &range);
        QCOMPARE(range.mFilePosition, 11);
    }
}

void TestMapCache::headOfEntry()
{
    CFileCache cache;
    cache.Init(c(path("mapcache.idx")));
    // Ten bytes in front give the entry under test a position other than 0, so a read that forgot
    // to add the offset would return digits.
    cache.AddFile("pad", "0123456789", 10);
    cache.AddFile("doc", "VMAPrest", 8);
    std::unique_ptr<char[]> head(cache.ReadFileHead(1, 4));
    QCOMPARE(QByteArray(head.get(), 4), QByteArray("VMAP"));
    std::unique_ptr<char[]> all(cache.ReadFileHead(1, 1000));
    // Asking for 1000 bytes of an 8-byte entry gives the 8 bytes followed by a zero. This
    // comparison depends on that zero, as it builds the byte array without a length.
    QCOMPARE(QByteArray(all.get()), QByteArray("VMAPrest"));
    SFileRange range;
    cache.GetFileRange(1, &range);
    QCOMPARE(range.mFilePosition, 10);
    QCOMPARE(range.mFileSize, 8);
}

void TestMapCache::profileRanges_data()
{
    QTest::addColumn<int>("rangeSize");
    QTest::addColumn<bool>("ok");
    // The header takes 12 bytes and the 3 x 4 samples of 2 bytes take 24, which makes 36. With 40
    // the range also covers the 4 bytes of "tail" and is still accepted, while 30 leaves only 18
    // bytes for the samples.
    QTest::newRow("exact") << 36 << true;
    QTest::newRow("range larger than the samples") << 40 << true;
    QTest::newRow("range smaller than the samples") << 30 << false;
    QTest::newRow("no room for the header") << 8 << false;
    // The range comes from the index: one that runs past the data file is refused.
    QTest::newRow("range past the data file") << 2000000000 << false;
}

void TestMapCache::profileRanges()
{
    QFETCH(int, rangeSize);
    QFETCH(bool, ok);
    // The profile starts 4 bytes into the stored file, so the range has to be respected. The whole
    // record is 4 + 12 + 24 + 4 = 44 bytes, and the row with size 40 ends exactly at the end of
    // the data file.
    QByteArray record("junk");
    const qint32 head[3] = {3, 4, 0};
    record.append(reinterpret_cast<const char *>(head), 12);
    for (qint16 i = 0; i < 12; ++i)
        record.append(reinterpret_cast<const char *>(&i), 2);
    record.append("tail");
    CFileCache cache;
    cache.Init(c(path("mapcache.idx")));
    cache.AddFile("profile", record.constData(), record.size());
    SFileRange range;
    range.mFilePosition = 4;
    range.mFileSize = rangeSize;
    CDataRect image;
    QCOMPARE(cache.GetProfileFileIndex(&image, &range), ok);
    if (ok) {
        QCOMPARE(image.mWidth, 3);
        QCOMPARE(image.mHeight, 4);
        QCOMPARE(image.mBits, 16);
        // Sample 11 is the last of the twelve, so a read that stopped early would show here.
        QCOMPARE(reinterpret_cast<const qint16 *>(image.mData)[11], qint16(11));
    } else {
        // A refused range must leave no pixels behind; the delete[] below then gets a null
        // pointer, which is allowed.
        QCOMPARE(image.mData, nullptr);
    }
    delete[] image.mData;
}

void TestMapCache::picturesFromTheDataFile()
{
    QVERIFY(makeJpeg(path("p.jpg"), 8, 4, "lime"));
    QCOMPARE(globefiles({"tga-write", path("m.tga"), "8", "4", "77"}).exitCode, 0);
    const QByteArray jpeg = readFile(path("p.jpg")), tga = readFile(path("m.tga"));
    CFileCache cache;
    cache.Init(c(path("mapcache.idx")));
    // With these 3 bytes in front, entry numbers and file positions differ, so mixing them up
    // would fail: the picture is entry 1 but starts at position 3.
    cache.AddFile("pad", "xyz", 3);
    const int index = cache.AddFile("pic", jpeg.constData(), jpeg.size());
    cache.AddFile("mask", tga.constData(), tga.size());

    CDataRect picture;
    QCOMPARE(cache.GetJpegFile(&picture, index), 1);
    QCOMPARE(picture.mWidth, 8);
    QCOMPARE(picture.mBits, 24);
    // Lime has full green and no red or blue. Byte 1 is the green one in both RGB and BGR order,
    // so this holds for either; the margin below 255 allows for JPEG loss.
    QVERIFY(picture.mData[1] > 200);
    delete[] picture.mData;
    CDataRect none;
    // The result tells whether there was a place to read from, not whether a picture came out.
    // Entry 9 and position -1 give 0, but position 1, inside the padding, gives 1 with no pixels,
    // so callers have to look at mData too.
    QCOMPARE(cache.GetJpegFile(&none, 9), 0);
    QCOMPARE(cache.GetJpegFileIndex(&none, -1), 0);
    QCOMPARE(cache.GetJpegFileIndex(&none, 1), 1); // no JPEG there: no pixels
    QCOMPARE(none.mData, nullptr);

    SFileRange range;
    cache.GetFileRange(2, &range);
    CDataRect mask;
    QVERIFY(cache.GetTgaFileIndex(&mask, &range));
    QCOMPARE(mask.mWidth, 8);
    // Pixel 31 is the last of 8 x 4 = 32, each one byte with the value 77.
    QCOMPARE(int(mask.mData[31]), 77);
    delete[] mask.mData;
}

void TestMapCache::pictureBombIsBoundByItsEntry()
{
    // A 4000 x 4000 JPEG of 160 bytes without its end marker, followed by an entry of zeros
    // that its codes would decode as a whole picture: the entry's own size bounds it.
    const QByteArray bomb = picturebombs::jpegBomb(4000, 4000).chopped(2);
    CFileCache cache;
    cache.Init(c(path("mapcache.idx")));
    const int index = cache.AddFile("bomb", bomb.constData(), bomb.size());
    const QByteArray zeros(1 << 20, '\0');
    cache.AddFile("zeros", zeros.constData(), zeros.size());
    SFileRange range;
    cache.GetFileRange(index, &range);

    CDataRect picture;
    // The picture is asked for in both ways, by entry number and by position with a size. Neither
    // read may run on into the megabyte of zeros behind it, and both report 1 with no pixels, as
    // for any place without a usable JPEG.
    QCOMPARE(cache.GetJpegFile(&picture, index), 1);
    QCOMPARE(picture.mData, nullptr);
    QCOMPARE(cache.GetJpegFileIndex(&picture, range.mFilePosition, range.mFileSize), 1);
    QCOMPARE(picture.mData, nullptr);
}

void TestMapCache::useBeforeInitThrows()
{
    CFileCache cache;
    try {
        cache.AddFile("a", "b", 1);
        QFAIL("no exception");
    } catch (const CException &e) {
        // The exception carries a code and the name of the method that was called too early, so a
        // log can show which call it was.
        QCOMPARE(e.mCode, 3);
        QCOMPARE(QByteArray(e.mText), QByteArray("CFileCache::AddFile"));
    }
    QVERIFY_EXCEPTION_THROWN(cache.FindFile("a"), CException);
}

void TestMapCache::longNamesAreRefused()
{
    CFileCache cache;
    cache.Init(c(path("mapcache.idx")));
    // The name field has 256 bytes and needs one for the closing zero, so 255 characters fit and
    // 256 do not.
    const std::string longest(255, 'n'), tooLong(256, 'n');
    QCOMPARE(cache.AddFile(tooLong.c_str(), "x", 1), -1);
    // The name is checked before anything is written: a refused name must not even create the data
    // file.
    QVERIFY(!QFile::exists(path("mapcache.dat")));
    QCOMPARE(cache.AddFile(longest.c_str(), "x", 1), 0);
    CFileCache again;
    again.Init(c(path("mapcache.idx")));
    QCOMPARE(again.FindFile(longest.c_str()), 0);
}

void TestMapCache::failedWritesAddNoEntry()
{
    // A data file on a full device: no entry, no index record.
    QVERIFY(QFile::link("/dev/full", path("full.dat")));
    CFileCache cache;
    cache.Init(c(path("full.idx")));
    QCOMPARE(cache.AddFile("a", "abc", 3), -1);
    QCOMPARE(cache.GetCount(), 0);
    QVERIFY(!QFile::exists(path("full.idx")));

    // An index on a full device: the data appended for it is taken back.
    QVERIFY(QFile::link("/dev/full", path("noindex.idx")));
    CFileCache other;
    other.Init(c(path("noindex.idx")));
    // The old content is written after Init, so the length to return to has to be taken when the
    // file is added. Cutting the data file to zero would also lose these three bytes.
    writeFile(path("noindex.dat"), "old");
    QCOMPARE(other.AddFile("a", "abc", 3), -1);
    QCOMPARE(other.GetCount(), 0);
    QCOMPARE(readFile(path("noindex.dat")), QByteArray("old"));

    // A folder where the data file belongs.
    QDir().mkpath(path("folder.dat"));
    CFileCache third;
    third.Init(c(path("folder.idx")));
    QCOMPARE(third.AddFile("a", "abc", 3), -1);
    QVERIFY(!QFile::exists(path("folder.idx")));
}

void TestMapCache::forgedIndexEntries()
{
    QByteArray index(264 * 3, 0);
    // Offset and size of each record, against a data file of 8 bytes: the first lies inside it,
    // the second would end at 1000003, and the third starts before the file.
    const qint32 entries[3][2] = {{0, 5}, {3, 1000000}, {-8, 4}};
    for (int i = 0; i < 3; ++i) {
        std::memcpy(index.data() + 264 * i, entries[i], 8);
        std::memset(index.data() + 264 * i + 8, 'q', 256); // no terminating zero
    }
    writeFile(path("mapcache.idx"), index);
    writeFile(path("mapcache.dat"), "12345678");
    CFileCache cache;
    cache.Init(c(path("mapcache.idx")));
    QCOMPARE(cache.GetCount(), 3);
    // All 256 bytes of the name field are 'q', so the cache has to put a zero in the last one,
    // which leaves 255 characters. Without it strlen would run past the field.
    QCOMPARE(std::strlen(cache.GetEntry(0)->mName), size_t(255));
    int size = 0;
    std::unique_ptr<char[]> ok(cache.GetFile(0, &size));
    QCOMPARE(size, 5);
    QCOMPARE(cache.GetFile(1, &size), nullptr);
    QCOMPARE(size, -1);
    QCOMPARE(cache.GetFile(2, &size), nullptr);
    QCOMPARE(cache.ReadFileHead(1, 10), nullptr);
    // A picture range past the data file is refused without reading.
    SFileRange range;
    cache.GetFileRange(1, &range);
    CDataRect mask;
    QVERIFY(!cache.GetTgaFileIndex(&mask, &range));
    QCOMPARE(mask.mData, nullptr);
}

void TestMapCache::partialRecordDoesNotShiftTheNext()
{
    CFileCache cache;
    cache.Init(c(path("mapcache.idx")));
    cache.AddFile("a", "aa", 2);
    QFile index(path("mapcache.idx"));
    QVERIFY(index.open(QIODevice::Append));
    // The index now has 364 bytes. If the next record were simply appended there, a reader
    // stepping by 264 would find its fields 100 bytes out of place; it has to go to 264, over the
    // remains.
    index.write(QByteArray(100, 'x')); // a record cut short by a crash
    index.close();
    cache.AddFile("b", "bbb", 3);
    const QJsonArray records = globefilesJson({"cache-dump", path("mapcache.idx")}).array();
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[1].toObject()["name"].toString(), QString("b"));
    QCOMPARE(records[1].toObject()["offset"].toInt(), 2);
}

void TestMapCache::fileListEntries()
{
    // The first block uses the keywords in their full form; the later ones leave out or shorten
    // fields to show the defaults. The literals are split after some escapes because a following
    // letter such as 'b' or a digit would be read as part of the hex number.
    const QByteArray list = "VERSION\t3\n"
                            "NAME\tDeutschland \xC3\xBC"
                            "ber alles \xE2\x80\x93 Relief\t12\n"
                            "SEITE\t57-3-2\n"
                            "LEGENDE\tleg_de\n"
                            "LEGASPECT\t3\t2\n"
                            "PARAMS\t2.5\t-1\tx\n"
                            "CORRECT\t0.5\t0.25\n"
                            "STATUS\tFOO\tSHOWTOWNS\n"
                            "REGION\t1\t2\t3\t4\n"
                            "FILE\t500100_57_3a_2\n"
                            "NAME\tSecond\n"
                            "SEITE\t57\n"
                            "FILE\t123456_257_3b\n"
                            "REGION\t1\t2\t3\n"
                            "NAME\tThird\t4\t9\n"
                            "FILE\tplain\n"
                            "NAME\tunterminated";
    writeFile(path("kmz-list.txt"), list);
    CVeltmarMaps maps;
    maps.ParseFilelist(c(path("kmz-list.txt")));
    QCOMPARE(int(maps.mMaps.size()), 3);
    const SMapListEntry &a = *maps.mMaps[0];
    QCOMPARE(a.mName,
        std::string("Deutschland \xFC"
                    "ber alles - Relief"));
    // The id packs page, map and number as page << 16, map << 8 and number. Here SEITE gives all
    // three, 57-3-2, and the file name does not change them: its "3a_2" alone would leave the
    // number at 0.
    QCOMPARE(a.mMapId, (57 << 16) | (3 << 8) | 2);
    QCOMPARE(a.mLegend, std::string("leg_de"));
    QCOMPARE(a.mLegendAspect, 1.5f);
    QCOMPARE(a.mParams[0], 2.5);
    QCOMPARE(a.mParams[1], -1.0);
    // A parameter that is not a number reads as 0, while one that is not given at all keeps its
    // default of 1, as the second entry shows.
    QCOMPARE(a.mParams[2], 0.0);
    QCOMPARE(a.mCorrection[1], 0.25);
    // FOO is unknown and adds nothing; SHOWTOWNS alone sets the 1.
    QCOMPARE(a.mFlags, 1);
    // The region is stored in another order than in the file: fields 1, 2, 3, 4 end up as 2, 4, 1,
    // 3.
    QCOMPARE(a.mRegion[0], 2.0);
    QCOMPARE(a.mRegion[1], 4.0);
    QCOMPARE(a.mRegion[2], 1.0);
    QCOMPARE(a.mRegion[3], 3.0);
    QCOMPARE(a.mAtlasNumber, 500100);
    QCOMPARE(int(a.mFiles.size()), 1);
    // The block is the entry's byte range in the list file. "VERSION", a tab, "3" and a newline
    // are 10 bytes, so it starts at 10 and runs up to the next NAME line.
    QCOMPARE(a.mBlockOffset, 10);
    QCOMPARE(a.mBlockLength, list.indexOf("NAME\tSecond") - 10);

    const SMapListEntry &b = *maps.mMaps[1];
    QCOMPARE(b.mMapId, (57 << 16) | (3 << 8) | 1); // page kept, map and number from the name
    QCOMPARE(b.mRegion[0], 0.0); // four fields: no region
    QCOMPARE(b.mAtlasNumber, 123456);
    QCOMPARE(b.mParams[0], 1.0);
    QCOMPARE(b.mLegendAspect, -1.0f);

    const SMapListEntry &t = *maps.mMaps[2];
    QCOMPARE(t.mMapId, (4 << 16) | 9);
    QCOMPARE(t.mAtlasNumber, 0);
    // The last NAME line has no newline and starts no entry, so the third block is never closed
    // and its range stays 0, 0.
    QCOMPARE(t.mBlockOffset, 0);
    QCOMPARE(t.mBlockLength, 0);

    // Each parse starts from an empty list: a file that cannot be read leaves no entries of the
    // previous one.
    maps.ParseFilelist(c(path("missing.txt")));
    QVERIFY(maps.mMaps.empty());
}

void TestMapCache::fileListWithoutNameLines()
{
    // FILE and SEITE belong to the entry of the NAME line before them. With none there, they have
    // to be skipped rather than applied to an entry that does not exist.
    writeFile(path("kmz-none.txt"), "FILE\t1_2_3\r\nSEITE\t4\r\n");
    CVeltmarMaps maps;
    maps.ParseFilelist(c(path("kmz-none.txt")));
    QVERIFY(maps.mMaps.empty());
}

void TestMapCache::mapIdFromName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");
    QTest::newRow("page, map") << "123456_257_3" << ((257 << 16) | (3 << 8));
    // A letter counts from 'a' as 0, so 'b' adds 1: 257 << 16 is 16842752, 3 << 8 is 768, and the
    // id is 16843521. A number after the letter 'b' takes its place.
    QTest::newRow("letter b") << "123456_257_3b" << ((257 << 16) | (3 << 8) | 1);
    QTest::newRow("letter and number") << "123456_257_3b_2" << ((257 << 16) | (3 << 8) | 2);
    QTest::newRow("letter a keeps 0") << "123456_257_3a_2" << ((257 << 16) | (3 << 8));
    // Letters of an extension count as well: the 25 is the distance from 'a' to 'z', the last
    // letter of "kmz". Callers who want the plain id have to pass the name without its extension.
    QTest::newRow("extension letter") << "123456_257_3.kmz" << ((257 << 16) | (3 << 8) | 25);
    QTest::newRow("page only") << "123456_12" << (12 << 16);
    QTest::newRow("no page") << "123456" << 0;
}

void TestMapCache::mapIdFromName()
{
    QFETCH(QString, name);
    QFETCH(int, id);
    QCOMPARE(MapIdFromName(name.toStdString()), id);
}

void TestMapCache::utf8ToLatin1_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("latin1");
    QTest::newRow("umlauts") << QByteArray(
        "\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F\xC3\xA4\xC3\xB6\xC3\xBC")
                             << QByteArray("\xC4\xD6\xDC\xDF\xE4\xF6\xFC");
    QTest::newRow("accents") << QByteArray("\xC3\xA1\xC3\xAD\xC3\xB4")
                             << QByteArray("\xE1\xED\xF4");
    // Only certain characters are converted. Others that begin with C3 or E2 become one '?' for
    // the whole sequence, a sequence cut off at the end is dropped, and bytes after any other
    // lead, such as C5, pass through unchanged.
    QTest::newRow("other C3") << QByteArray("a\xC3\xA9z") << QByteArray("a?z");
    QTest::newRow("en dash") << QByteArray("1\xE2\x80\x93"
                                           "2")
                             << QByteArray("1-2");
    QTest::newRow("other E2") << QByteArray("\xE2\x82\xAC!") << QByteArray("?!");
    QTest::newRow("cut short") << QByteArray("ab\xE2\x80") << QByteArray("ab");
    QTest::newRow("other lead byte") << QByteArray("\xC5\x93") << QByteArray("\xC5\x93");
}

void TestMapCache::utf8ToLatin1()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QByteArray, latin1);
    QCOMPARE(QByteArray::fromStdString(Utf8ToLatin1(utf8.toStdString())), latin1);
}

void TestMapCache::downloadNames()
{
    CVeltmarMaps maps;
    SMapListEntry document;
    // The last two names contain slashes and would lead out of the download folder or into a
    // subfolder.
    document.mFiles = {"123456_257_3", "500107_12_1", "../../etc", "a/b"};
    std::vector<SDownloadFilePair> pairs;
    // The result counts the names in the document, 4, not the pairs made, 2. A caller has to use
    // pairs.size() to know what will be downloaded.
    QCOMPARE(maps.CreateDownloadFilelist(document, &pairs, "unused"), 4);
    QCOMPARE(int(pairs.size()), 2);
    QCOMPARE(pairs[0].first, std::string("kmz-123456/123456_257_3/123456_257_3.txt"));
    QCOMPARE(pairs[0].second, std::string("123456_257_3/123456_257_3.txt"));
    // A number inside the atlas group is looked up in the folder of the group: 500107 goes to
    // kmz-500100, while 123456 above has a folder of its own.
    QCOMPARE(pairs[1].first, std::string("kmz-500100/500107_12_1/500107_12_1.txt"));

    SDownloadFilePair pair {"x", "y"};
    maps.mDocumentName = "doc";
    // On refusal both paths are emptied, so the "x" and "y" put in before cannot be used by
    // mistake.
    QVERIFY(!maps.GetFilePaths(&pair, nullptr, ".."));
    QVERIFY(pair.first.empty() && pair.second.empty());
    QVERIFY(maps.GetFilePaths(&pair, nullptr, "legend.jpg"));
    // The first number is the group itself and does not count as a member; the number 12 above it
    // does, and the one after that is outside the group.
    QVERIFY(IsAtlasGroup(AtlasGroupFirst()) && !IsAtlasGroupMember(AtlasGroupFirst()));
    QVERIFY(IsAtlasGroupMember(AtlasGroupFirst() + 12) && !IsAtlasGroup(AtlasGroupFirst() + 13));
}

QTEST_GUILESS_MAIN(TestMapCache)
#include "tst_mapcache.moc"
