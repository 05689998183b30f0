// Map data files in a folder whose name is not valid UTF-8 (a user folder "Schüler" named in the
// ANSI code page, byte FC): what the caches, packages, containers and segment tools write there
// is found again by their readers, under the same bytes.
#include "ServerTestTools.h"

#include "server/CFileCache.h"
#include "server/CFilePackage.h"
#include "server/CMapSegment.h"
#include "server/CSegmentContainer.h"
#include "util/CDataRect.h"
#include "util/CGraflibTga.h"
#include "util/CSegment.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace servertest;

namespace {

// Exercises four storage classes inside a folder whose name holds the single byte FC, going
// through C file calls wherever a path contains that byte, since a QString would decode it and
// might not give it back. init() makes the inputs in the plainly named parent folder with Qt and
// the globefiles tool, loads their bytes and then creates the folder. Each test writes there
// through one class, reads back through the same class or the raw helpers, and compares with those
// bytes. cleanup() then looks for folders that a wrongly converted name would have created beside
// it.
bool writeRaw(const std::string &path, const QByteArray &bytes)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok
        = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f) == size_t(bytes.size());
    // fclose comes first in the expression, so the file is closed after a short write too, and a
    // failure to flush the last bytes also counts as an error.
    return std::fclose(f) == 0 && ok;
}

// A missing file reads as empty, so a comparison with the expected bytes fails and shows it.
QByteArray readRaw(const std::string &path)
{
    QByteArray bytes;
    if (FILE *f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.append(buffer, int(n));
        std::fclose(f);
    }
    return bytes;
}

bool existsRaw(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Names in the folder, as bytes.
QList<QByteArray> entriesRaw(const std::string &folder)
{
    QList<QByteArray> names;
    if (DIR *d = ::opendir(folder.c_str())) {
        while (const dirent *e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.append(QByteArray(e->d_name));
        ::closedir(d);
    }
    // readdir gives no fixed order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// Callback for nftw. remove() takes files as well as folders, but a folder only once it is empty,
// so the walk has to visit contents before their folder (FTW_DEPTH). A result other than 0 ends
// the walk.
int removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    return ::remove(path);
}

// Images of one read, freed at the end of the test.
struct SImages
{
    CDataRect graphics;
    CGraflibTga alpha;
    CDataRect profile;
    // The readers leave these arrays to the caller. Freeing them in a destructor also covers a
    // QVERIFY that fails and returns from the middle of a test; arrays that were never filled are
    // null, which delete[] accepts.
    ~SImages()
    {
        delete[] graphics.mData;
        delete[] alpha.mData;
        delete[] alpha.mPalette;
        delete[] profile.mData;
    }
};

} // namespace

class TestMapDataPaths : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void segmentStoredInPackageReadsBack();
    void mapCacheReadsBack();
    void containerReadsBack();
    void segmentToolsRoundTrip();
    void cleanup();

private:
    // For the inputs only: this path is text, so it must not be used for anything inside mFolder.
    QString fixture(const QString &name) const { return mDir->filePath(name); }

    std::unique_ptr<QTemporaryDir> mDir;
    // Kept as bytes, because the FC alone is not valid UTF-8 and would not survive a QString.
    std::string mFolder; // <temporary>/Sch<FC>ler
    QByteArray mJpeg;
    QByteArray mTga;
    QByteArray mSegment;
};

void TestMapDataPaths::init()
{
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
    QVERIFY(makeJpeg(fixture("red.jpg"), 16, 8, "red"));
    QCOMPARE(globefiles({"tga-write", fixture("mask.tga"), "16", "8", "GRADIENT"}).exitCode, 0);
    // Describes a whole segment: its bounds, a colour picture, a mask of the same 16 x 8 size and
    // a profile of two samples, one of them negative to show that the sign is kept.
    writeJson(fixture("seg.json"),
        QVariantMap {{"north", 54.0}, {"south", 47.0}, {"east", 15.0}, {"west", 6.0},
            {"graphics", fixture("red.jpg")}, {"alpha", fixture("mask.tga")},
            {"profile",
                QVariantMap {{"width", 2}, {"height", 1}, {"samples", QVariantList {7, -3}}}}});
    QCOMPARE(globefiles({"g3vizi-write", fixture("seg.g3vizi"), fixture("seg.json")}).exitCode, 0);
    mJpeg = readFile(fixture("red.jpg"));
    mTga = readFile(fixture("mask.tga"));
    mSegment = readFile(fixture("seg.g3vizi"));
    QVERIFY(!mJpeg.isEmpty() && !mTga.isEmpty() && !mSegment.isEmpty());
    // encodeName gives the temporary path in the bytes the file system uses, and the odd name is
    // then added without any conversion.
    mFolder = QFile::encodeName(mDir->path()).toStdString() + "/Sch\xFCler";
    QCOMPARE(::mkdir(mFolder.c_str(), 0700), 0);
}

void TestMapDataPaths::cleanup()
{
    // The names are read before the removal and checked after it: a failing QVERIFY2 returns at
    // once, and the folder would otherwise stay behind. The message prints hex because the odd
    // byte may not show as text.
    const QList<QByteArray> names = entriesRaw(QFile::encodeName(mDir->path()).toStdString());
    // QTemporaryDir takes the name for text and could not remove it.
    ::nftw(mFolder.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    // Nothing went to a folder of another name (the byte read as text and written back).
    for (const QByteArray &name : names)
        QVERIFY2(!name.startsWith("Sch") || name == "Sch\xFCler", name.toHex().constData());
}

void TestMapDataPaths::segmentStoredInPackageReadsBack()
{
    // As the engine stores a received segment in the overlay package and drapes it from there.
    CFilePackage package;
    QVERIFY(package.Init((mFolder + "/map_31_1_24_2.idx").c_str(), true));
    QCOMPARE(package.Add("pad", "0123456789", 10), 0);
    // Add returns the position in the data file, not an entry number, so the segment behind the 10
    // bytes of padding gives 10.
    const int offset = package.Add("seg_0_0.g3vizi", mSegment.constData(), mSegment.size());
    QCOMPARE(offset, 10);
    QCOMPARE(readRaw(mFolder + "/map_31_1_24_2.dat").mid(10), mSegment);

    // A second object, opened while the first still exists, has to find the entry on disk; it
    // cannot lean on what the first one holds in memory.
    CFilePackage again;
    QVERIFY(again.Init((mFolder + "/map_31_1_24_2.idx").c_str(), false));
    SFilePackageEntry entry;
    entry.mName = "seg_0_0.g3vizi";
    QVERIFY(again.Get(&entry));
    CMapSegment header;
    SImages im;
    // The segment is read straight from the package's data file at its offset, without being
    // copied out first. Positions inside the segment therefore have to count from its start.
    QVERIFY(header.ReadMapSegment(
        again.GetDataPath().c_str(), int(entry.mOffset), &im.graphics, &im.alpha, &im.profile));
    QCOMPARE(im.graphics.mWidth, 16);
    // Red comes first in the pixel, so byte 0 is near 255; the limit of 240 leaves room for JPEG
    // loss.
    QVERIFY(im.graphics.mData && im.graphics.mData[0] > 240);
    QCOMPARE(im.alpha.mWidth, 16);
    QVERIFY(im.alpha.mData);
    QCOMPARE(im.profile.mWidth, 2);
    QCOMPARE(reinterpret_cast<const short *>(im.profile.mData)[1], short(-3));
}

void TestMapDataPaths::mapCacheReadsBack()
{
    const std::string index = mFolder + "/mapcache.idx";
    {
        // This cache ends with the block, so the one below starts with nothing but the files.
        CFileCache cache;
        cache.Init(index.c_str());
        QCOMPARE(cache.AddFile("karte.jpg", mJpeg.constData(), mJpeg.size()), 0);
        QCOMPARE(cache.AddFile("maske.tga", mTga.constData(), mTga.size()), 1);
    }
    QVERIFY(existsRaw(index) && existsRaw(mFolder + "/mapcache.dat"));
    CFileCache cache;
    cache.Init(index.c_str());
    QCOMPARE(cache.GetCount(), 2);
    int size = 0;
    std::unique_ptr<char[]> bytes(cache.GetFile(1, &size));
    QCOMPARE(QByteArray(bytes.get(), size), mTga);
    CDataRect picture;
    QCOMPARE(cache.GetJpegFile(&picture, 0), 1);
    QCOMPARE(picture.mWidth, 16);
    delete[] picture.mData;
    SFileRange range;
    cache.GetFileRange(1, &range);
    CDataRect mask;
    QVERIFY(cache.GetTgaFileIndex(&mask, &range));
    QCOMPARE(mask.mWidth, 16);
    delete[] mask.mData;
}

void TestMapDataPaths::containerReadsBack()
{
    const std::string input = mFolder + "/tile.jpg";
    QVERIFY(writeRaw(input, mJpeg));
    // AddSegment builds the container's file name itself and returns the path. It is compared byte
    // by byte, which also shows that the folder part came through unchanged.
    const std::string container
        = CSegmentContainer::AddSegment(input.c_str(), mFolder.c_str(), 6, 0, 3, 4, 3);
    QCOMPARE(QByteArray::fromStdString(container),
        QByteArray::fromStdString(mFolder + "/0_3_0_0.scont"));
    // CSegment takes the numbers in another order: 4, 3, 3, 0 here is the segment stored as 0, 3,
    // 4, 3.
    QVERIFY(CSegmentContainer::HasSegment(mFolder.c_str(), 6, CSegment(4, 3, 3, 0)));
    const std::string out = mFolder + "/copy.jpg";
    QVERIFY(CSegmentContainer::GetSegment(out.c_str(), mFolder.c_str(), 6, 0, 3, 4, 3));
    QCOMPARE(readRaw(out), mJpeg);
}

void TestMapDataPaths::segmentToolsRoundTrip()
{
    const std::string segment = mFolder + "/alpen";
    QCOMPARE(::mkdir(segment.c_str(), 0700), 0);
    QVERIFY(writeRaw(segment + "/alpen.jpg", mJpeg));
    QVERIFY(writeRaw(segment + "/alpen-A.tga", mTga));
    // The description names its pictures without a folder; they are looked up beside it. Keys and
    // values are separated by a tab, and lines end with CR LF.
    QVERIFY(writeRaw(segment + "/alpen.txt",
        "north\t48\r\nsouth\t46\r\neast\t13\r\nwest\t9\r\nfile\talpen.jpg\r\nalpha\talpen-A."
        "tga\r\n"));
    CMapSegment made;
    // The folder and the base name are passed separately, and the result goes beside the folder,
    // as alpen.g3vizi, not into it.
    QVERIFY(made.CreateMapSegmentFile(segment.c_str(), "alpen"));

    CMapSegment read;
    SImages im;
    QVERIFY(
        read.ReadMapSegment((segment + ".g3vizi").c_str(), 0, &im.graphics, &im.alpha, nullptr));
    QCOMPARE(im.graphics.mWidth, 16);
    QCOMPARE(im.alpha.mWidth, 16);

    CMapSegment split;
    // Takes the path without the extension and unpacks into a new folder with "Ex" added, so the
    // originals stay untouched for comparison. Both pictures have to come out byte for byte, which
    // shows that they are stored as they are and not encoded again.
    QVERIFY(split.ExtractMapSegment(segment.c_str()));
    QCOMPARE(readRaw(segment + "Ex/alpen.jpg"), mJpeg);
    QCOMPARE(readRaw(segment + "Ex/alpen-A.tga"), mTga);
    QVERIFY(readRaw(segment + "Ex/alpen.txt").startsWith("north\t48\r\n"));
}

QTEST_GUILESS_MAIN(TestMapDataPaths)
#include "tst_mapdatapaths.moc"
