// Removal of outdated cache folders: contents go, hidden ones too, the walk stops at the
// first entry that cannot go, links are removed as links, and nothing outside the removal
// roots is touched.
#include "dialogs/mainmenu/FileRemoval.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Makes the file or folder a read-only mount point of its own, which not even root can
// remove: a bind mount in a mount namespace of this process alone. False where the system
// allows neither.
bool mountReadOnly(const std::string &folder)
{
    static const bool ownNamespace = ::unshare(CLONE_NEWNS) == 0
        && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return ownNamespace && ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0
        && ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr)
        == 0;
}

bool touch(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
}

std::string s(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

class TestFileRemoval : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void missingFolderIsDone();
    void depthDecidesTheFolder_data();
    void depthDecidesTheFolder();
    void lockedEntryStopsTheWalk();
    void linksRemovedAsLinks();
    void foldersOutsideRootsStay();
    void removeFile();
    void namesInTheSystemCodePage();

private:
    // cache/ with files, a hidden file, a hidden folder and nested subfolders.
    void fill();

    QTemporaryDir mDir;
    QString mCache;
    QString mOutside;
};

void TestFileRemoval::init()
{
    QVERIFY(mDir.isValid());
    mCache = mDir.filePath("cache");
    mOutside = mDir.filePath("outside");
    QVERIFY(QDir().mkpath(mCache));
    QVERIFY(QDir().mkpath(mOutside));
    SetRemovalRoots({s(mCache)});
}

void TestFileRemoval::cleanup()
{
    QFile::setPermissions(mCache + "/b", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir(mCache).removeRecursively();
    QDir(mOutside).removeRecursively();
    SetRemovalRoots({});
}

void TestFileRemoval::fill()
{
    for (const char *sub : {"/a/deep/deeper", "/b", "/.hidden"})
        QVERIFY(QDir().mkpath(mCache + sub));
    for (const char *file : {"/top.idx", "/.top", "/a/one", "/a/deep/deeper/two", "/b/three",
             "/b/four", "/.hidden/five"})
        QVERIFY(touch(mCache + file));
}

void TestFileRemoval::missingFolderIsDone()
{
    QVERIFY(RemoveFolderTree(s(mCache + "/none"), 0));
    QVERIFY(RemoveFolderTree(s(mDir.filePath("elsewhere")), 0));
}

void TestFileRemoval::depthDecidesTheFolder_data()
{
    QTest::addColumn<int>("depth");
    QTest::newRow("depth 0 keeps the folder") << 0;
    QTest::newRow("depth 1 removes it") << 1;
}

void TestFileRemoval::depthDecidesTheFolder()
{
    QFETCH(int, depth);
    fill();
    QVERIFY(QDir().mkpath(mCache + "/inner"));
    QVERIFY(touch(mCache + "/inner/x"));
    const QString folder = depth == 0 ? mCache : mCache + "/inner";
    QVERIFY(RemoveFolderTree(s(folder), depth));
    if (depth == 0) {
        QVERIFY(QFileInfo(mCache).isDir());
        QVERIFY(
            QDir(mCache)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .isEmpty());
    } else {
        QVERIFY(!QFile::exists(folder));
        QVERIFY(QFile::exists(mCache + "/top.idx"));
    }
}

void TestFileRemoval::lockedEntryStopsTheWalk()
{
    fill();
    // b is the third subfolder in the walk; its first file ("four") cannot be unlinked: for
    // root it is a mount point of its own.
    const std::string locked = s(mCache + "/b/four");
    const auto unlock = qScopeGuard([&] { ::umount2(locked.c_str(), MNT_DETACH); });
    if (geteuid() != 0)
        QVERIFY(QFile::setPermissions(mCache + "/b", QFile::ReadOwner | QFile::ExeOwner));
    else if (!mountReadOnly(locked))
        QSKIP("neither permissions nor a mount stop root here");
    QVERIFY(!RemoveFolderTree(s(mCache), 0));
    QVERIFY(QFile::exists(mCache + "/b/three"));
    QVERIFY(QFile::exists(mCache + "/top.idx")); // files come after the folders
    QVERIFY(!QFile::exists(mCache + "/.hidden")); // walked before b
}

void TestFileRemoval::linksRemovedAsLinks()
{
    QVERIFY(touch(mOutside + "/keep"));
    QVERIFY(QDir().mkpath(mOutside + "/folder"));
    QVERIFY(touch(mOutside + "/folder/keep2"));
    QVERIFY(QFile::link(mOutside + "/keep", mCache + "/file-link"));
    QVERIFY(QFile::link(mOutside + "/folder", mCache + "/folder-link"));
    QVERIFY(QFile::link(mOutside + "/gone", mCache + "/dangling"));
    QVERIFY(RemoveFolderTree(s(mCache), 0));
    QVERIFY(
        QDir(mCache).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).isEmpty());
    QVERIFY(QFile::exists(mOutside + "/keep"));
    QVERIFY(QFile::exists(mOutside + "/folder/keep2"));
    // A link given as the folder itself is not walked.
    QVERIFY(QFile::link(mOutside + "/folder", mCache + "/again"));
    QVERIFY(!RemoveFolderTree(s(mCache + "/again"), 0));
    QVERIFY(QFile::exists(mOutside + "/folder/keep2"));
}

void TestFileRemoval::foldersOutsideRootsStay()
{
    QVERIFY(touch(mOutside + "/keep"));
    QVERIFY(!RemoveFolderTree(s(mOutside), 0));
    QVERIFY(!RemoveFolderTree(s(mCache + "/../outside"), 0));
    QVERIFY(!RemoveFolderTree(s(mDir.path()), 0));
    QVERIFY(QFile::exists(mOutside + "/keep"));
}

void TestFileRemoval::removeFile()
{
    QVERIFY(touch(mCache + "/osmcache.idx"));
    QVERIFY(RemoveFile(s(mCache + "/osmcache.idx")));
    QVERIFY(!QFile::exists(mCache + "/osmcache.idx"));
    QVERIFY(!RemoveFile(s(mCache + "/osmcache.idx")));
}

void TestFileRemoval::namesInTheSystemCodePage()
{
    // Names in the system code page ("K\xF6ln", "Sch\xFCler") have no lossless text form
    // under a UTF-8 locale; the removal goes by their bytes, as they were written.
    const std::string cache = s(mCache);
    const std::string file = cache + "/K\xF6ln.bin";
    const std::string folder = cache + "/Sch\xFCler";
    QCOMPARE(::mkdir(folder.c_str(), 0700), 0);
    for (const std::string &path : {file, folder + "/x"}) {
        FILE *f = std::fopen(path.c_str(), "wb");
        QVERIFY(f);
        std::fclose(f);
    }
    struct stat st;
    QVERIFY(RemoveFolderTree(folder, 1));
    QVERIFY(::stat(folder.c_str(), &st) != 0);
    QCOMPARE(::mkdir(folder.c_str(), 0700), 0);
    QVERIFY(RemoveFolderTree(cache, 0));
    QVERIFY(::stat(file.c_str(), &st) != 0);
    QVERIFY(::stat(folder.c_str(), &st) != 0);
    QVERIFY(::stat(cache.c_str(), &st) == 0);
}

QTEST_APPLESS_MAIN(TestFileRemoval)
#include "tst_fileremoval.moc"
