// Unpack worker with the real 7za (through a logging wrapper where the test needs to see the
// calls) and the copy worker on temporary folders.
#include "../../TestTools.h"
#include "products/ArchiveJobs.h"
#include "products/Copier.h"
#include "products/Unzip2.h"
#include "products/Unzipper.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <unistd.h>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Packs the folder's contents with the real 7za into folder/../name.zip.
bool pack(const QString &contents, const QString &archive, bool stored = false)
{
    QStringList args {QStringLiteral("a"), QStringLiteral("-tzip")};
    if (stored)
        args << QStringLiteral("-mx0");
    args << archive << contents + QStringLiteral("/*");
    const auto r = testtools::run(QStringLiteral("/usr/bin/7za"), args);
    return r.exitCode == 0;
}

const char wrapperScript[] = R"sh(#!/bin/bash
# Logs every extraction with its folder and arguments, then hands over to the real 7za.
if [ "$1" = "x" ] || [ "$1" = "e" ]; then
  echo "start $$ $PWD $*" >> "$UNPACK_LOG"
  sleep "${UNPACK_DELAY:-0}"
  # Holds each job until that many have started (at most 20 s), so overlap does not
  # depend on how fast a loaded machine starts processes.
  if [ -n "$UNPACK_WAIT_FOR" ]; then
    for _ in $(seq 200); do
      [ "$(grep -c '^start' "$UNPACK_LOG")" -ge "$UNPACK_WAIT_FOR" ] && break
      sleep 0.1
    done
  fi
  if [ -n "$UNPACK_CRASH" ]; then kill -9 $$; fi
  /usr/bin/7za "$@" > /dev/null
  rc=$?
  echo "end $$" >> "$UNPACK_LOG"
  exit $rc
fi
exec /usr/bin/7za "$@"
)sh";

// A process that has ended (gone, or a zombie nobody has reaped yet) is not alive.
bool processAlive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const int end = line.lastIndexOf(')');
    const char state = end >= 0 && end + 2 < line.size() ? line.at(end + 2) : 'X';
    return state != 'Z' && state != 'X';
}

// The child of the kill test: stands in for the program, marks the staging folder and starts
// one unpack into "<folder>/Material", then waits to be killed.
int runUnpackChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    UnzipInfo job;
    job.archiveFolder = folder;
    job.archiveName = QString::fromLocal8Bit(argv[3]);
    job.options = UnzipInfo::DeleteArchive | UnzipInfo::OutputFolder;
    job.outputFolder = folder + QStringLiteral("/Material");
    markStagingUnfinished(folder);
    Unzip2 unzip;
    unzip.add(job);
    unzip.arm();
    return app.exec();
}

} // namespace

class TestUnpackWorkers : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir bin;
    QByteArray originalPath;
    QString log;

    QStringList logLines() const
    {
        return QString::fromUtf8(readFile(log)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Runs the jobs as one armed batch and waits for its end.
    void runBatch(Unzip2 &unzip, const QList<UnzipInfo> &jobs)
    {
        QSignalSpy done(&unzip, &Unzip2::signalFinishedAll);
        for (const UnzipInfo &job : jobs)
            unzip.add(job);
        unzip.arm();
        QVERIFY(done.wait(60000));
        QCOMPARE(done.count(), 1);
    }

    static UnzipInfo job(const QString &folder, const QString &name, int options)
    {
        UnzipInfo j;
        j.archiveFolder = folder;
        j.archiveName = name;
        j.options = options;
        return j;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QFile::exists(QStringLiteral("/usr/bin/7za")));
        const QString wrapper = bin.filePath(QStringLiteral("7za"));
        QVERIFY(writeFile(wrapper, wrapperScript));
        QFile::setPermissions(wrapper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        originalPath = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit() + ':' + originalPath);
        log = bin.filePath(QStringLiteral("unpack.log"));
        qputenv("UNPACK_LOG", log.toLocal8Bit());
        QCOMPARE(Unzipper::program(), wrapper);
    }

    void init()
    {
        QFile::remove(log);
        qunsetenv("UNPACK_DELAY");
        qunsetenv("UNPACK_WAIT_FOR");
        qunsetenv("UNPACK_CRASH");
    }

    void unpackDiesWithTheProgram()
    {
        // The program is killed while its unpacker is still at work (held for a long time).
        QTemporaryDir work;
        const QString folder = work.path();
        QVERIFY(writeFile(work.filePath("inhalt/karte.txt"), "Karte"));
        QVERIFY(pack(work.filePath("inhalt"), work.filePath("paket.zip")));
        QVERIFY(writeFile(work.filePath("Material/alt.txt"), "halb entpackt"));
        qputenv("UNPACK_DELAY", "20");
        QProcess program;
        program.start(QCoreApplication::applicationFilePath(), {"--unpack-child", folder, "paket"});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!logLines().isEmpty(), 30000);
        const QStringList started = logLines().first().split(QLatin1Char(' '));
        QCOMPARE(started.value(0), QStringLiteral("start"));
        const qint64 unpacker = started.value(1).toLongLong();
        QVERIFY(processAlive(unpacker));
        program.kill();
        QVERIFY(program.waitForFinished(10000));

        QTRY_VERIFY_WITH_TIMEOUT(!processAlive(unpacker), 10000);
        QVERIFY(!logLines().join(QLatin1Char('\n')).contains(QStringLiteral("end")));
        QVERIFY(QFile::exists(work.filePath("paket.zip")));

        // The next run finds the unpack unfinished, discards the staging folder and redoes it.
        QVERIFY(discardUnfinishedStaging(folder));
        QVERIFY(!QFileInfo::exists(work.filePath("Material")));
        QVERIFY(!discardUnfinishedStaging(folder));
        qunsetenv("UNPACK_DELAY");
        Unzip2 unzip;
        UnzipInfo again = job(folder, "paket", UnzipInfo::DeleteArchive | UnzipInfo::OutputFolder);
        again.outputFolder = work.filePath("Material");
        runBatch(unzip, {again});
        QCOMPARE(readFile(work.filePath("Material/karte.txt")), QByteArray("Karte"));
        QVERIFY(!QFileInfo::exists(work.filePath("Material/alt.txt")));
        QVERIFY(!QFileInfo::exists(work.filePath("paket.zip")));
    }

    void stagedCatalogueMustReadAsMaps_data()
    {
        QTest::addColumn<QByteArray>("catalogue");
        QTest::addColumn<bool>("kept");
        const QByteArray declaration("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        QTest::newRow("maps") << declaration + "<tpx><karte><seite>4</seite></karte></tpx>" << true;
        QTest::newRow("pictures only") << declaration + "<tpx><bild/></tpx>" << true;
        QTest::newRow("no maps") << declaration + "<tpx><impressum/></tpx>" << false;
        QTest::newRow("other root") << declaration + "<TPX><karte/></TPX>" << false;
        // Nesting the DOM parser would recurse through until the stack is gone, hidden from a
        // count of the bytes by an entity's text.
        QTest::newRow("deep nesting through an entity")
            << "<!DOCTYPE tpx [<!ENTITY o \"" + QByteArray("<a>").repeated(1000)
                + "\">]><tpx><karte/>" + QByteArray("&o;").repeated(30) + "</tpx>"
            << false;
    }

    void stagedCatalogueMustReadAsMaps()
    {
        QFETCH(QByteArray, catalogue);
        QFETCH(bool, kept);
        QTemporaryDir d;
        const QString list = QStringLiteral("zr1_500005.xml");
        QVERIFY(writeFile(d.filePath(list), catalogue));
        const QStringList dropped = dropUnreadableStartFiles(d.path(), list);
        QCOMPARE(QFile::exists(d.filePath(list)), kept);
        QCOMPARE(dropped, kept ? QStringList() : QStringList({list}));
    }

    void argumentsByOption_data()
    {
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("plain") << 0 << "N"
                               << "" << QStringList {"x", "-y", "--", "N.zip"};
        QTest::newRow("flat") << 4 << "N"
                              << "" << QStringList {"e", "-y", "--", "N.zip"};
        QTest::newRow("output folder")
            << 0x21 << "N"
            << "/d/out" << QStringList {"x", "-o/d/out", "-y", "--", "N.zip"};
        QTest::newRow("name with extension") << 1 << "N.zip"
                                             << "" << QStringList {"x", "-y", "--", "N.zip"};
        QTest::newRow("name like a switch") << 1 << "-sdel"
                                            << "" << QStringList {"x", "-y", "--", "-sdel.zip"};
    }

    void argumentsByOption()
    {
        QFETCH(int, options);
        QFETCH(QString, name);
        QFETCH(QString, output);
        QFETCH(QStringList, expected);
        UnzipInfo j = job(QStringLiteral("/d"), name, options);
        j.outputFolder = output;
        QCOMPARE(Unzipper::arguments(j), expected);
    }

    // Folder D, name N, options 0x21, no output folder: unpacked into D/N, archive deleted,
    // no name reported.
    void unpacksIntoOutputFolderAndDeletesArchive()
    {
        QTemporaryDir d;
        QVERIFY(writeFile(d.filePath(QStringLiteral("src/Ebenen/E_1.xml")), "<e/>"));
        QVERIFY(writeFile(d.filePath(QStringLiteral("src/K_1.idx")), "JIDX"));
        QVERIFY(pack(d.filePath(QStringLiteral("src")), d.filePath(QStringLiteral("N.zip"))));
        Unzip2 unzip;
        QSignalSpy names(&unzip, &Unzip2::signalUnzipFinished);
        runBatch(unzip, {job(d.path(), QStringLiteral("N"), 0x21)});
        QCOMPARE(readFile(d.filePath(QStringLiteral("N/Ebenen/E_1.xml"))), QByteArray("<e/>"));
        QCOMPARE(readFile(d.filePath(QStringLiteral("N/K_1.idx"))), QByteArray("JIDX"));
        QVERIFY(!QFile::exists(d.filePath(QStringLiteral("N.zip"))));
        QCOMPARE(names.count(), 0);
        const QStringList lines = logLines();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.first().section(QLatin1Char(' '), 2),
            QDir(d.path()).canonicalPath() + QStringLiteral(" x -o") + d.path()
                + QStringLiteral("/N -y -- N.zip"));
    }

    void reportsNameAndMovesOutput()
    {
        QTemporaryDir d;
        QVERIFY(writeFile(d.filePath(QStringLiteral("src/a/b.txt")), "b"));
        QVERIFY(pack(d.filePath(QStringLiteral("src")), d.filePath(QStringLiteral("M.zip"))));
        QVERIFY(writeFile(d.filePath(QStringLiteral("target/old.txt")), "old"));
        Unzip2 unzip;
        QSignalSpy names(&unzip, &Unzip2::signalUnzipFinished);
        UnzipInfo j = job(d.path(), QStringLiteral("M"), 0x01 | 0x02 | 0x10 | 0x20);
        j.outputFolder = d.filePath(QStringLiteral("staging"));
        j.moveTarget = d.filePath(QStringLiteral("target"));
        runBatch(unzip, {j});
        QCOMPARE(names.count(), 1);
        QCOMPARE(names.first().first().toString(), QStringLiteral("M"));
        QCOMPARE(readFile(d.filePath(QStringLiteral("target/a/b.txt"))), QByteArray("b"));
        QVERIFY(!QFile::exists(d.filePath(QStringLiteral("target/old.txt"))));
        QVERIFY(!QFile::exists(d.filePath(QStringLiteral("staging"))));
    }

    void armWithoutJobsReportsAtOnce()
    {
        // The workers answer from their own threads, possibly before a spy's wait() would start
        // counting: poll the count instead.
        Unzip2 unzip;
        QSignalSpy done(&unzip, &Unzip2::signalFinishedAll);
        unzip.arm();
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 5000);
        Copier copier;
        QSignalSpy copied(&copier, &Copier::signalCopyFinished);
        copier.arm();
        QTRY_COMPARE_WITH_TIMEOUT(copied.count(), 1, 5000);
    }

    // Five jobs: four run at once, the fifth starts when one of them has ended.
    void runsAtMostFourAtOnce()
    {
        QTemporaryDir d;
        QVERIFY(writeFile(d.filePath(QStringLiteral("src/f.txt")), "f"));
        QList<UnzipInfo> jobs;
        for (int i = 0; i < 5; ++i) {
            const QString name = QStringLiteral("P%1").arg(i);
            QVERIFY(pack(d.filePath(QStringLiteral("src")), d.filePath(name + ".zip")));
            jobs << job(d.path(), name, 0x03);
        }
        qputenv("UNPACK_WAIT_FOR", "4");
        Unzip2 unzip;
        QSignalSpy names(&unzip, &Unzip2::signalUnzipFinished);
        runBatch(unzip, jobs);
        QCOMPARE(names.count(), 5);
        int runningNow = 0;
        int most = 0;
        int endsBeforeFifth = -1;
        int starts = 0;
        int ends = 0;
        for (const QString &line : logLines()) {
            if (line.startsWith(QLatin1String("start"))) {
                ++starts;
                most = qMax(most, ++runningNow);
                if (starts == 5)
                    endsBeforeFifth = ends;
            } else {
                ++ends;
                --runningNow;
            }
        }
        QCOMPARE(starts, 5);
        QCOMPARE(most, 4);
        QVERIFY(endsBeforeFifth >= 1);
        // Without an output folder the archives unpack beside themselves.
        QVERIFY(QFile::exists(d.filePath(QStringLiteral("f.txt"))));
    }

    void failedUnpackKeepsArchive_data()
    {
        QTest::addColumn<bool>("crash");
        QTest::newRow("exit code 2") << false;
        QTest::newRow("crashed") << true;
    }

    void failedUnpackKeepsArchive()
    {
        QFETCH(bool, crash);
        QTemporaryDir d;
        const QString archive = d.filePath(QStringLiteral("B.zip"));
        if (crash) {
            QVERIFY(writeFile(d.filePath(QStringLiteral("src/f.txt")), "f"));
            QVERIFY(pack(d.filePath(QStringLiteral("src")), archive));
            qputenv("UNPACK_CRASH", "1");
        } else {
            // A zip that lists fine but whose stored data is damaged.
            QVERIFY(writeFile(d.filePath(QStringLiteral("src/f.txt")), QByteArray(4000, 'a')));
            QVERIFY(pack(d.filePath(QStringLiteral("src")), archive, true));
            QByteArray bytes = readFile(archive);
            const int at = bytes.indexOf("f.txt") + 2000;
            for (int i = 0; i < 20; ++i)
                bytes[at + i] = char(bytes[at + i] ^ 0x5a);
            QVERIFY(writeFile(archive, bytes));
        }
        Unzip2 unzip;
        QSignalSpy names(&unzip, &Unzip2::signalUnzipFinished);
        runBatch(unzip, {job(d.path(), QStringLiteral("B"), 0x03)});
        QCOMPARE(names.count(), 0);
        QVERIFY(QFile::exists(archive));
        QVERIFY(logLines().first().startsWith(QLatin1String("start")));
    }

    // Absolute paths, ".." and links are refused before anything is unpacked.
    void hostileArchivesAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("dot dot") << "dotdot";
        QTest::newRow("absolute") << "absolute";
        QTest::newRow("link") << "link";
        QTest::newRow("backslash dot dot") << "backslash";
    }

    void hostileArchivesAreRefused()
    {
        QFETCH(QString, kind);
        QTemporaryDir d;
        const QString archive = d.filePath(QStringLiteral("H.zip"));
        const QString script = QStringLiteral(R"(
import stat, sys, zipfile
z = zipfile.ZipFile(sys.argv[1], 'w')
z.writestr('ok/a.txt', 'fine')
kind = sys.argv[2]
if kind == 'dotdot': z.writestr('ok/../../escaped.txt', 'x')
if kind == 'absolute': z.writestr('/tmp/escaped-absolute.txt', 'x')
if kind == 'backslash': z.writestr('ok\\..\\..\\escaped.txt', 'x')
if kind == 'link':
    info = zipfile.ZipInfo('ok/link')
    info.create_system = 3
    info.external_attr = (stat.S_IFLNK | 0o777) << 16
    z.writestr(info, '/etc')
z.close()
)");
        const auto made
            = testtools::run(testtools::python(), {QStringLiteral("-c"), script, archive, kind});
        QCOMPARE(made.exitCode, 0);
        Unzip2 unzip;
        QSignalSpy names(&unzip, &Unzip2::signalUnzipFinished);
        runBatch(unzip, {job(d.path(), QStringLiteral("H"), 0x03)});
        QCOMPARE(names.count(), 0);
        QVERIFY(QFile::exists(archive));
        QVERIFY(!QFile::exists(d.filePath(QStringLiteral("H"))));
        QVERIFY(logLines().isEmpty());
    }

    // Tar packages list their entries without an "Attributes" line: links must be refused from
    // the fields tar has, symbolic and hard alike; a package of plain files still unpacks.
    void tarPackagesWithLinksAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("unpacked");
        QTest::newRow("plain files") << "plain" << true;
        QTest::newRow("symbolic link") << "symbolic" << false;
        QTest::newRow("hard link") << "hard" << false;
    }
    void tarPackagesWithLinksAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(bool, unpacked);
        QTemporaryDir d;
        const QString src = d.filePath(QStringLiteral("src"));
        QVERIFY(writeFile(src + QStringLiteral("/ok/a.txt"), "fine"));
        QStringList entries {QStringLiteral("ok/a.txt")};
        if (kind == "symbolic") {
            QVERIFY(QFile::link(QStringLiteral("/etc"), src + QStringLiteral("/ok/link")));
            entries << QStringLiteral("ok/link");
        } else if (kind == "hard") {
            QCOMPARE(::link(QFile::encodeName(src + QStringLiteral("/ok/a.txt")).constData(),
                         QFile::encodeName(src + QStringLiteral("/ok/hard")).constData()),
                0);
            entries << QStringLiteral("ok/hard");
        }
        // A tar file under the name a package has; 7za tells the format by the content.
        const QString archive = d.filePath(QStringLiteral("T.zip"));
        const auto made = testtools::run(QStringLiteral("tar"),
            QStringList {QStringLiteral("-cf"), archive, QStringLiteral("-C"), src} + entries);
        QCOMPARE(made.exitCode, 0);
        const auto listed = testtools::run(QStringLiteral("/usr/bin/7za"),
            {QStringLiteral("l"), QStringLiteral("-slt"), QStringLiteral("--"), archive});
        QVERIFY(listed.out.contains("Type = tar"));
        Unzip2 unzip;
        runBatch(unzip, {job(d.path(), QStringLiteral("T"), 0x03)});
        // Without an output folder the package unpacks beside itself.
        QCOMPARE(QFile::exists(d.filePath(QStringLiteral("ok/a.txt"))), unpacked);
        QCOMPARE(logLines().isEmpty(), !unpacked);
        if (!unpacked)
            QVERIFY(QFile::exists(archive));
        QVERIFY(!QFileInfo(d.filePath(QStringLiteral("ok/link"))).isSymLink());
        QVERIFY(!QFile::exists(d.filePath(QStringLiteral("ok/hard"))));
    }

    void listingParser_data()
    {
        QTest::addColumn<QByteArray>("listing");
        QTest::addColumn<bool>("safe");
        const QByteArray head = "Listing archive: a.zip\n--\nPath = a.zip\nType = zip\n\n"
                                "----------\n";
        QTest::newRow("plain") << head + "Path = a/b.txt\nAttributes = A\n\n" << true;
        QTest::newRow("unix file") << head + "Path = b\nAttributes = V 01800000 0rw-------\n"
                                   << true;
        QTest::newRow("drive") << head + "Path = C:\\x\n" << false;
        QTest::newRow("link") << head + "Path = l\nAttributes =  lrwxrwxrwx\n" << false;
        QTest::newRow("dots in a name") << head + "Path = a..b/c\n" << true;
        QTest::newRow("no entries block") << QByteArray("garbage") << false;
    }

    void listingParser()
    {
        QFETCH(QByteArray, listing);
        QFETCH(bool, safe);
        QCOMPARE(Unzipper::entriesAreSafe(listing), safe);
    }

    // Options 0x1a: each subfolder is copied with progress, loose files stay behind, the
    // source goes; a file already in the target is replaced.
    void copiesSubfoldersWithProgress()
    {
        QTemporaryDir d;
        const QString src = d.filePath(QStringLiteral("src"));
        const QString dst = d.filePath(QStringLiteral("dst"));
        QVERIFY(writeFile(src + "/A/one.txt", "1"));
        QVERIFY(writeFile(src + "/A/deep/two.txt", "2"));
        QVERIFY(writeFile(src + "/B/three.txt", "3"));
        QVERIFY(writeFile(src + "/loose.txt", "l"));
        QVERIFY(writeFile(dst + "/A/one.txt", "old"));
        Copier copier;
        QSignalSpy progress(&copier, &Copier::signalCopyProgress);
        QSignalSpy done(&copier, &Copier::signalCopyFinished);
        copier.add({src, dst, 0x1a});
        copier.arm();
        QVERIFY(done.wait(10000));
        QCOMPARE(progress.count(), 3);
        QCOMPARE(readFile(dst + "/A/one.txt"), QByteArray("1"));
        QCOMPARE(readFile(dst + "/A/deep/two.txt"), QByteArray("2"));
        QCOMPARE(readFile(dst + "/B/three.txt"), QByteArray("3"));
        QVERIFY(!QFile::exists(dst + "/loose.txt"));
        QVERIFY(!QFile::exists(src));
    }

    // A copy that could not place every file keeps its source.
    void failedCopyKeepsSource_data()
    {
        QTest::addColumn<int>("options");
        QTest::newRow("whole folder") << 0x02;
        QTest::newRow("subfolders") << 0x1a;
    }

    void failedCopyKeepsSource()
    {
        QFETCH(int, options);
        QTemporaryDir d;
        const QString src = d.filePath(QStringLiteral("src"));
        const QString dst = d.filePath(QStringLiteral("dst"));
        QVERIFY(writeFile(src + "/A/ok.txt", "ok"));
        QVERIFY(writeFile(src + "/A/blocked/file.txt", "x"));
        // Where the copy needs a folder there is a file (root ignores permissions).
        QVERIFY(writeFile(dst + "/A/blocked", "in the way"));
        Copier copier;
        QSignalSpy done(&copier, &Copier::signalCopyFinished);
        copier.add({src, dst, options});
        copier.arm();
        QVERIFY(done.wait(10000));
        QCOMPARE(readFile(dst + "/A/ok.txt"), QByteArray("ok"));
        QCOMPARE(readFile(src + "/A/blocked/file.txt"), QByteArray("x"));
    }

    void equalJobsFinishWithTheFirst()
    {
        QTemporaryDir d;
        const QString src = d.filePath(QStringLiteral("src"));
        QVERIFY(writeFile(src + "/f.txt", "f"));
        Copier copier;
        QSignalSpy done(&copier, &Copier::signalCopyFinished);
        const CopyInfo job {src, d.filePath(QStringLiteral("dst")), 0x02};
        copier.add(job);
        copier.add(job);
        copier.arm();
        QVERIFY(done.wait(10000));
        QTRY_VERIFY(!QFile::exists(src));
        QTest::qWait(200);
        QCOMPARE(done.count(), 1);
    }
};

int main(int argc, char **argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--unpack-child") == 0)
        return runUnpackChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestUnpackWorkers test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_unpackworkers.moc"
