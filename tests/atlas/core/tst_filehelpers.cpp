/*
 * Tests the free functions for files, folders, digests, images, grids and rounding against real
 * files in one temporary folder. The tests share that folder and do not empty it between
 * functions, so a new test needs file and folder names of its own. A slot ending in _data fills a
 * table, and Qt Test runs the slot of the same name once for each row. Expected results come from
 * an outside tool, from reading the disk again or from values worked out by hand, so the helpers
 * are not measured by themselves.
 */
#include "../../TestTools.h"
#include "core/FileHelpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestFileHelpers : public QObject
{
    Q_OBJECT

private:
    // QVERIFY returns only from the function it stands in. A failed write is recorded against the
    // running test, but the calling test goes on with its next line.
    static void writeFile(const QString &path, const QByteArray &content)
    {
        QVERIFY(testtools::writeFileWithFolders(path, content));
    }
    // A file that cannot be opened gives "<missing>" instead of an empty array, so a comparison
    // tells an absent file from an empty one.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // The source tree used by the copy tests.
    QString makeTree(const QString &name)
    {
        // Each file holds its own letter, so a mixed-up copy shows in the content. The hidden file
        // and the hidden folder are there for the checks on what a copy leaves out.
        const QString root = m_dir.filePath(name);
        writeFile(root + "/a.txt", "a");
        writeFile(root + "/B.txt", "b");
        writeFile(root + "/.hidden", "h");
        writeFile(root + "/sub/c.txt", "c");
        writeFile(root + "/sub/deeper/d.txt", "d");
        writeFile(root + "/.hiddendir/e.txt", "e");
        return root;
    }

    // Lives as long as the test object and removes its content with it.
    QTemporaryDir m_dir;

private slots:
    void hashAgreesWithSha1sum();
    void sha1Matching_data();
    void sha1Matching();
    void fileSha1WithoutFile();
    void copyDirectoryRefusesExistingTarget();
    void copyDirectoryOverwrites();
    void movePathMergesAndKeepsSource();
    void movePathReportsFailedCopy();
    void movePathWithoutSource();
    void listFilesFindsHiddenAndBaseNames();
    void countFilesSkipsMacFolders();
    void folderProbeLeavesUserFileAlone();
    void fileWritableProbe();
    void onlyRegularFilesOpen_data();
    void onlyRegularFilesOpen();
    void getdirReplacesUnderscoreInFolderOnly();
    void roundsHalfAwayFromZero_data();
    void roundsHalfAwayFromZero();
    void makeImagePutsImageOnCanvas();
    void gridRowRemoval();
    void permissionsStayPrivate();
};

void TestFileHelpers::hashAgreesWithSha1sum()
{
    // Not a multiple of the 8192-byte block, so the last short block counts.
    QByteArray data(3 * 1024 * 1024 + 4321, Qt::Uninitialized);
    // The fixed seed gives the same numbers on each run. fillRange counts 32-bit words, not bytes,
    // hence the division by 4.
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32 *>(data.data()), data.size() / 4);
    const QString path = m_dir.filePath("random.bin");
    writeFile(path, data);

    QProcess sha1sum;
    sha1sum.start("sha1sum", {path});
    QVERIFY(sha1sum.waitForFinished());
    // sha1sum prints the 40 hex digits first and the file name after them. The size check below
    // catches a run that printed nothing.
    const QByteArray expected = sha1sum.readAllStandardOutput().left(40);
    QCOMPARE(expected.size(), 40);

    QCOMPARE(fileHash(path, QCryptographicHash::Sha1), expected);
    QVERIFY(fileSha1Matches(path, expected));
    // The comparison is exact: upper-case digits or a trailing line feed, as left by reading a
    // digest from a text file, make it fail.
    QVERIFY(!fileSha1Matches(path, expected.toUpper()));
    QVERIFY(!fileSha1Matches(path, expected + '\n'));
    QVERIFY(sha1Matches(data, expected));
    QVERIFY(!sha1Matches(data, expected.toUpper()));
    QVERIFY(fileHash(m_dir.filePath("none.bin"), QCryptographicHash::Sha1).isEmpty());
}

void TestFileHelpers::sha1Matching_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("matches");
    const QByteArray abc = "a9993e364706816aba3e25717850c26c9cd0d89d";
    // An empty expectation means there is nothing to compare with, so it matches whatever the data
    // is.
    QTest::newRow("empty expectation") << QByteArray("abc") << QByteArray() << true;
    QTest::newRow("empty data, empty expectation") << QByteArray() << QByteArray() << true;
    QTest::newRow("right digest") << QByteArray("abc") << abc << true;
    QTest::newRow("upper case") << QByteArray("abc") << abc.toUpper() << false;
    QTest::newRow("blank around") << QByteArray("abc") << QByteArray(" " + abc) << false;
    QTest::newRow("other data") << QByteArray("abd") << abc << false;
}

void TestFileHelpers::sha1Matching()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, expected);
    QFETCH(bool, matches);
    QCOMPARE(sha1Matches(data, expected), matches);
}

void TestFileHelpers::fileSha1WithoutFile()
{
    // The empty expectation wins even where there is no file to read.
    QVERIFY(fileSha1Matches(m_dir.filePath("absent"), QByteArray()));
    // This is the SHA-1 of empty input. An absent file must not pass for an empty one, which would
    // happen if a failed open were hashed as no data.
    QVERIFY(!fileSha1Matches(m_dir.filePath("absent"), "da39a3ee5e6b4b0d3255bfef95601890afd80709"));
}

void TestFileHelpers::copyDirectoryRefusesExistingTarget()
{
    const QString source = makeTree("copy-src");
    const QString target = m_dir.filePath("copy-existing");
    writeFile(target + "/old.txt", "old");
    // Without the overwrite flag an existing target is refused before anything is copied: the old
    // file keeps its content and a.txt does not appear.
    QVERIFY(!copyDirectory(source, target, false));
    QCOMPARE(readFile(target + "/old.txt"), QByteArray("old"));
    QVERIFY(!QFile::exists(target + "/a.txt"));
    // A missing source fails even with overwriting allowed, and no empty target folder is left
    // behind.
    QVERIFY(!copyDirectory(m_dir.filePath("nothing"), m_dir.filePath("nothing-target"), true));
    QVERIFY(!QFileInfo::exists(m_dir.filePath("nothing-target")));
}

void TestFileHelpers::copyDirectoryOverwrites()
{
    const QString source = makeTree("over-src");
    const QString target = m_dir.filePath("over-target");
    writeFile(target + "/old.txt", "old");
    // Overwriting replaces the target folder as a whole. old.txt has no counterpart in the source
    // and is gone afterwards, unlike with movePath, which merges.
    QVERIFY(copyDirectory(source, target, true));
    QVERIFY(!QFile::exists(target + "/old.txt"));
    QCOMPARE(readFile(target + "/B.txt"), QByteArray("b"));
    QCOMPARE(readFile(target + "/sub/deeper/d.txt"), QByteArray("d"));
    // Hidden files and hidden folders of the source are not copied.
    QVERIFY(!QFileInfo::exists(target + "/.hidden"));
    QVERIFY(!QFileInfo::exists(target + "/.hiddendir"));
}

void TestFileHelpers::movePathMergesAndKeepsSource()
{
    const QString source = makeTree("move-src");
    const QString target = m_dir.filePath("move-target");
    writeFile(target + "/a.txt", "old a");
    writeFile(target + "/keep.txt", "keep");
    writeFile(target + "/sub/c.txt", "old c");
    // Despite its name the call leaves the source in place. Files of the same name are replaced,
    // files found only in the target stay, and hidden ones are not carried over.
    QVERIFY(movePath(source, target));
    QCOMPARE(readFile(target + "/a.txt"), QByteArray("a"));
    QCOMPARE(readFile(target + "/sub/c.txt"), QByteArray("c"));
    QCOMPARE(readFile(target + "/sub/deeper/d.txt"), QByteArray("d"));
    QCOMPARE(readFile(target + "/keep.txt"), QByteArray("keep"));
    QVERIFY(!QFileInfo::exists(target + "/.hidden"));
    QCOMPARE(readFile(source + "/a.txt"), QByteArray("a"));
    QCOMPARE(readFile(source + "/sub/deeper/d.txt"), QByteArray("d"));
}

void TestFileHelpers::movePathReportsFailedCopy()
{
    // A folder in the way of one file makes its removal and copy fail; the caller would
    // delete the source on success, so the move must not report one.
    const QString source = makeTree("fail-src");
    const QString target = m_dir.filePath("fail-target");
    // Creates a folder named c.txt exactly where the source has a file of that name.
    writeFile(target + "/sub/c.txt/inside", "in the way");
    QVERIFY(!movePath(source, target));
    // One failed file does not stop the rest: a.txt and the deeper folder still arrive, and only
    // the return value tells of the failure.
    QCOMPARE(readFile(target + "/a.txt"), QByteArray("a"));
    QCOMPARE(readFile(target + "/sub/deeper/d.txt"), QByteArray("d"));
    QCOMPARE(readFile(target + "/sub/c.txt/inside"), QByteArray("in the way"));
    QCOMPARE(readFile(source + "/sub/c.txt"), QByteArray("c"));
}

void TestFileHelpers::movePathWithoutSource()
{
    QVERIFY(!movePath(m_dir.filePath("no-source"), m_dir.filePath("no-source-target")));
    QVERIFY(!QFileInfo::exists(m_dir.filePath("no-source-target")));
}

void TestFileHelpers::listFilesFindsHiddenAndBaseNames()
{
    const QString folder = m_dir.filePath("list");
    writeFile(folder + "/K_1.idx", "");
    writeFile(folder + "/.K_2.idx", "");
    writeFile(folder + "/k_3.tar.idx", "");
    writeFile(folder + "/other.dat", "");
    // A folder and a symbolic link that both fit the pattern; neither may show up in the lists
    // below.
    QVERIFY(QDir().mkpath(folder + "/K_dir.idx"));
    QFile::link(folder + "/K_1.idx", folder + "/K_link.idx");

    // Without full paths the result holds base names, cut at the first dot: "k_3.tar.idx" gives
    // "k_3", and ".K_2.idx" gives an empty string because its first dot is its first character.
    QCOMPARE(listFiles("*.idx", folder, false), QStringList({"", "K_1", "k_3"}));
    QCOMPARE(listFiles("*.idx", folder, true),
        QStringList({folder + "/.K_2.idx", folder + "/K_1.idx", folder + "/k_3.tar.idx"}));
    // An empty folder name finds nothing, rather than falling back to the current directory.
    QVERIFY(listFiles("*.idx", QString(), true).isEmpty());
}

void TestFileHelpers::countFilesSkipsMacFolders()
{
    const QString folder = m_dir.filePath("count");
    writeFile(folder + "/one", "");
    writeFile(folder + "/.hidden", "");
    writeFile(folder + "/__MACOSX/skipped", "");
    writeFile(folder + "/sub/two", "");
    writeFile(folder + "/sub/__MACOSX/skipped", "");
    writeFile(folder + "/sub/__macosx/three", "");
    // The file names carry the sum: one, two and three make 3. The lower-case __macosx is
    // therefore an ordinary folder, while __MACOSX is skipped at the top and further down.
    QCOMPARE(countFiles(folder), 3);
    QCOMPARE(countFiles(m_dir.filePath("count-missing")), 0);
}

void TestFileHelpers::folderProbeLeavesUserFileAlone()
{
    const QString folder = m_dir.filePath("probe");
    writeFile(folder + "/test.txt", "the user's notes");
    QVERIFY(isFolderWritable(folder));
    QCOMPARE(readFile(folder + "/test.txt"), QByteArray("the user's notes"));
    // The probe must also clean up after itself, so the user's file is the only one left.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({"test.txt"}));
    QVERIFY(!isFolderWritable(m_dir.filePath("probe-missing")));
    QVERIFY(!isFolderWritable(QString()));
    // Root may write regardless of the permission bits, so the refusal can only be seen as another
    // user.
    if (::geteuid() != 0) {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        QVERIFY(!isFolderWritable(folder));
        // Write permission is given back so that the temporary folder can be emptied at the end.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

void TestFileHelpers::onlyRegularFilesOpen_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("opens");
    QTest::newRow("regular file") << "file" << true;
    QTest::newRow("named pipe") << "pipe" << false;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("missing") << "missing" << false;
    QTest::newRow("link to a named pipe") << "link" << false;
}

// A pipe without a writer is refused at once instead of blocking its reader.
void TestFileHelpers::onlyRegularFilesOpen()
{
    QFETCH(QString, kind);
    QFETCH(bool, opens);
    // The kind is part of the name, so the rows do not meet each other's files. "missing" has no
    // branch below and so nothing is created for it.
    const QString path = m_dir.filePath("regular-" + kind);
    const QByteArray name = QFile::encodeName(path);
    if (kind == "file")
        writeFile(path, "inhalt");
    else if (kind == "pipe")
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    else if (kind == "folder")
        QVERIFY(QDir().mkpath(path));
    else if (kind == "link") {
        const QByteArray pipe = QFile::encodeName(m_dir.filePath("regular-link-target"));
        QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
        QCOMPARE(::symlink(pipe.constData(), name.constData()), 0);
    }
    // The test holds the pipe's writing end, so that a reader that takes the pipe after all
    // fails the row instead of waiting for ever.
    const int writer = kind == "pipe" || kind == "link" ? ::open(name.constData(), O_RDWR) : -1;
    // Runs on every way out, including the early return of a failed QCOMPARE. Rows without a pipe
    // hold -1 and have nothing to close.
    const auto closeWriter = qScopeGuard([writer] {
        if (writer >= 0)
            ::close(writer);
    });
    for (const QIODevice::OpenMode mode :
        {QIODevice::OpenMode(QIODevice::ReadOnly), QIODevice::ReadOnly | QIODevice::Text}) {
        // A fresh object for each mode, so the second pass does not start with a file that is
        // already open.
        QFile file(path);
        QCOMPARE(openRegularFile(file, mode), opens);
        QCOMPARE(file.isOpen(), opens);
        if (opens) {
            QCOMPARE(file.fileName(), path);
            // "inhalt" has 6 bytes. Name and size must still be right on the opened file, not only
            // its content.
            QCOMPARE(file.size(), qint64(6));
            QCOMPARE(file.readAll(), QByteArray("inhalt"));
        }
    }
    // Writing is no reader's business.
    QFile file(path);
    // In the row "regular file" the mode alone is the reason for the refusal; the same path opened
    // for reading just before.
    QVERIFY(!openRegularFile(file, QIODevice::ReadWrite));
}

void TestFileHelpers::fileWritableProbe()
{
    const QString path = m_dir.filePath("probe-file.txt");
    // With false the file that the probe created stays on disk.
    QVERIFY(isFileWritable(path, false));
    QVERIFY(QFile::exists(path));
    // With true the file is removed afterwards, even though it existed before this call.
    QVERIFY(isFileWritable(path, true));
    QVERIFY(!QFile::exists(path));
    QVERIFY(!isFileWritable(QString(), true));
}

void TestFileHelpers::getdirReplacesUnderscoreInFolderOnly()
{
    QStandardPaths::setTestModeEnabled(true);
    // Asked for after the switch to test mode, so that both sides of the comparison start from the
    // same location.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The underscore becomes a blank in "My_Atlas" but stays in "sub_folder". An empty subfolder,
    // as below, adds no trailing slash.
    const QString path = getdir(QStandardPaths::DocumentsLocation, "My_Atlas", "sub_folder", false);
    QCOMPARE(path, base + "/My Atlas/sub_folder");
    QCOMPARE(getdir(QStandardPaths::DocumentsLocation, "My_Atlas", QString(), false),
        base + "/My Atlas");
    // Test mode holds for the whole process, so it must not leak into the tests that run later.
    QStandardPaths::setTestModeEnabled(false);
}

void TestFileHelpers::roundsHalfAwayFromZero_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("rounded");
    // Rounding half to even would give 2 and -2 for the first two rows.
    QTest::newRow("2.5") << 2.5 << 3.0;
    QTest::newRow("-2.5") << -2.5 << -3.0;
    QTest::newRow("0.49") << 0.49 << 0.0;
    QTest::newRow("0.5") << 0.5 << 1.0;
    QTest::newRow("-0.5") << -0.5 << -1.0;
    QTest::newRow("-1.4") << -1.4 << -1.0;
    QTest::newRow("0") << 0.0 << 0.0;
    // The largest float below a half: adding 0.5 to it rounds up to 1 in float arithmetic.
    QTest::newRow("just below a half") << double(std::nextafter(0.5f, 0.0f)) << 0.0;
    QTest::newRow("just above minus a half") << double(std::nextafter(-0.5f, 0.0f)) << 0.0;
}

void TestFileHelpers::roundsHalfAwayFromZero()
{
    QFETCH(double, x);
    QFETCH(double, rounded);
    QCOMPARE(roundHalfAwayFromZero(x), rounded);
    // The two values from nextafter are floats widened to double, so the cast gives them back
    // exactly and the float calculation meets the true edge.
    QCOMPARE(roundHalfAwayFromZero(float(x)), float(rounded));
}

void TestFileHelpers::makeImagePutsImageOnCanvas()
{
    QImage same(4, 3, QImage::Format_RGB32);
    same.fill(Qt::red);
    const QImage before = same;
    // An image that already has the canvas size is left as it is; the offset and the colour have
    // no effect.
    makeImage(same, QSize(4, 3), QPoint(1, 1), Qt::blue);
    QCOMPARE(same, before);

    QImage opaque(2, 2, QImage::Format_RGB32);
    opaque.fill(Qt::red);
    // The 2x2 image placed at (1, 1) covers the pixels (1, 1) to (2, 2), so (0, 0) and (3, 3) must
    // show the background.
    makeImage(opaque, QSize(5, 4), QPoint(1, 1), Qt::blue);
    QCOMPARE(opaque.size(), QSize(5, 4));
    QVERIFY(!opaque.hasAlphaChannel());
    QCOMPARE(opaque.pixel(0, 0), QColor(Qt::blue).rgb());
    QCOMPARE(opaque.pixel(1, 1), QColor(Qt::red).rgb());
    QCOMPARE(opaque.pixel(3, 3), QColor(Qt::blue).rgb());

    QImage clear(2, 2, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    makeImage(clear, QSize(3, 3), QPoint(1, 1), Qt::white);
    QVERIFY(clear.hasAlphaChannel());
    QCOMPARE(clear.pixel(0, 0), QColor(Qt::white).rgba());
    // (2, 2) lies under the transparent image. It comes out as opaque black: the white of the
    // canvas does not shine through, although the result keeps an alpha channel.
    QCOMPARE(clear.pixel(2, 2), QColor(Qt::black).rgba());
}

void TestFileHelpers::gridRowRemoval()
{
    QWidget host;
    auto *grid = new QGridLayout(&host);
    // A QPointer turns null when its label is deleted, which is how the end of this test tells
    // removed labels from the kept one.
    QPointer<QLabel> kept = new QLabel("kept");
    QPointer<QLabel> spanning = new QLabel("spanning");
    QPointer<QLabel> inRow = new QLabel("row 1");
    grid->addWidget(kept, 0, 0);
    // Starts in row 0 and spans two rows, so it also lies in row 1 and goes with it.
    grid->addWidget(spanning, 0, 1, 2, 1);
    grid->addWidget(inRow, 1, 0);
    // Values other than zero, so that the reset of the emptied row can be seen.
    grid->setRowMinimumHeight(1, 40);
    grid->setRowStretch(1, 3);

    removeGridRow(grid, 1, true);
    QCOMPARE(grid->count(), 1);
    QCOMPARE(grid->rowMinimumHeight(1), 0);
    QCOMPARE(grid->rowStretch(1), 0);
    // Deletion by deleteLater waits for the event loop, which does not run here. Delivering the
    // pending events by hand makes the pointers below tell the final state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(kept);
    QVERIFY(!spanning);
    QVERIFY(!inRow);
}

void TestFileHelpers::permissionsStayPrivate()
{
    const QString path = m_dir.filePath("download.bin");
    writeFile(path, "x");
    QVERIFY(setFilePermissions(path));
    struct stat info
    {
    };
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    QVERIFY((info.st_mode & S_IRWXU) == S_IRWXU);
    // Group and others get neither write nor execute permission; their read permission is not
    // checked here.
    QCOMPARE(info.st_mode & (S_IWGRP | S_IWOTH | S_IXGRP | S_IXOTH), mode_t(0));
    QVERIFY(!setFilePermissions(m_dir.filePath("absent.bin")));
}

// The grid test creates widgets, which need a QApplication, so the guiless variant of this macro
// would not do.
QTEST_MAIN(TestFileHelpers)
#include "tst_filehelpers.moc"
