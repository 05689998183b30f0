/*
 * Runs the pid-file, process, first-argument and special-folder helpers against real "sleep"
 * children, files on disk and fake process folders. The root of the process table and the folder
 * overrides are global to the program, so a test swaps them first and the helpers it calls next
 * see the swapped state. Files go into one temporary folder that lives for the whole run, so the
 * tests keep apart by file name.
 */
#include "core/ProcessTable.h"
#include "core/ProcessUtils.h"
#include "core/ShellFolders.h"
#include "core/SpecialFolders.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

class TestProcessUtils : public QObject
{
    Q_OBJECT

private:
    // A fake process folder: one entry whose executable link names the given file.
    QString fakeProcRoot(qint64 pid, const QString &executable)
    {
        // The counter gives each call a fresh folder: the first two calls in a run use proc-1 and
        // proc-2. In a shared folder a second link for the same id would fail, since QFile::link
        // does not replace an existing file.
        const QString root = m_dir.filePath(QStringLiteral("proc-%1").arg(++m_fakeCount));
        const QString entry = root + QLatin1Char('/') + QString::number(pid);
        QDir().mkpath(entry);
        QFile::link(QStringLiteral("/usr/bin/") + executable, entry + QStringLiteral("/exe"));
        return root;
    }

    QTemporaryDir m_dir;
    int m_fakeCount = 0;

private slots:
    void cleanup();
    void ownPidFileMeansRunning();
    void childOfAnotherNameIsNotOurs();
    void reusedIdOfAnotherProgramIsNotOurs();
    void pidFileAnswers_data();
    void pidFileAnswers();
    void pidFileFolderIsCreated();
    void unreadablePidFile();
    void unreadableProcessFolderGivesEmptyTable();
    void terminateEndsAChild();
    void quitByNameComparesExactly();
    void shortPathOfArgument_data();
    void shortPathOfArgument();
    void specialFoldersFollowXdg();
    void specialFoldersFallBack();
};

// Qt Test runs this after each test function and data row, even when a check failed and returned
// early, so a test need not undo its own setProcRoot() or setOverride().
void TestProcessUtils::cleanup()
{
    ProcessTable::setProcRoot(QStringLiteral("/proc"));
    ShellFolders::clearOverrides();
}

void TestProcessUtils::ownPidFileMeansRunning()
{
    const QString path = m_dir.filePath(QStringLiteral("own.pid"));
    QString error;
    QVERIFY(writePidFile(path, &error));
    QCOMPARE(readPidFile(path), currentProcessId());
    QCOMPARE(currentProcessId(), qint64(::getpid()));
    QVERIFY(runningProcesses().contains(currentProcessId()));
    QVERIFY(isProcessRunning(currentProcessId()));
    QVERIFY(isPidFileProcessRunning(path));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray::number(currentProcessId()));
}

void TestProcessUtils::childOfAnotherNameIsNotOurs()
{
    QProcess child;
    child.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    // processId() is 0 until the child has started.
    QVERIFY(child.waitForStarted());
    const qint64 pid = child.processId();
    QCOMPARE(runningProcesses().value(pid), QStringLiteral("sleep"));
    // The child is alive, but its name is not that of this test program, so it does not count as
    // running.
    QVERIFY(!isProcessRunning(pid));

    const QString path = m_dir.filePath(QStringLiteral("child.pid"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::number(pid));
    file.close();
    QVERIFY(!isPidFileProcessRunning(path));
    child.kill();
    child.waitForFinished();
}

void TestProcessUtils::reusedIdOfAnotherProgramIsNotOurs()
{
    const QString own = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // The name in upper case still matches: the comparison with the program's own file name
    // ignores case.
    ProcessTable::setProcRoot(fakeProcRoot(4242, own.toUpper()));
    QVERIFY(isProcessRunning(4242));
    ProcessTable::setProcRoot(fakeProcRoot(4242, QStringLiteral("firefox")));
    QVERIFY(!isProcessRunning(4242));
    QVERIFY(!isProcessRunning(4243));
}

void TestProcessUtils::pidFileAnswers_data()
{
    // Missing, empty and non-numeric files share the answer 0; a path that exists but cannot be
    // opened answers -1, see unreadablePidFile().
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<qint64>("pid");
    QTest::newRow("missing") << QByteArray() << false << qint64(0);
    QTest::newRow("empty") << QByteArray() << true << qint64(0);
    QTest::newRow("not a number") << QByteArray("abc") << true << qint64(0);
    QTest::newRow("number") << QByteArray("12345") << true << qint64(12345);
}

void TestProcessUtils::pidFileAnswers()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QFETCH(qint64, pid);
    const QString path
        = m_dir.filePath(QStringLiteral("answers-%1.pid").arg(QTest::currentDataTag()));
    // The QFile is closed at the end of this block, which flushes the content before readPidFile()
    // opens the same path.
    if (exists) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QCOMPARE(readPidFile(path), pid);
    // For 12345 the answer depends on what happens to run on the machine, so it is not checked.
    if (pid <= 0)
        QVERIFY(!isPidFileProcessRunning(path));
}

void TestProcessUtils::pidFileFolderIsCreated()
{
    const QString path = m_dir.filePath(QStringLiteral("new/deeper/zr.pid"));
    QVERIFY(writePidFile(path));
    QVERIFY(isPidFileProcessRunning(path));
}

void TestProcessUtils::unreadablePidFile()
{
    // A folder where the file should be cannot be opened, even by root.
    const QString path = m_dir.filePath(QStringLiteral("folder.pid"));
    QVERIFY(QDir().mkpath(path));
    QString error;
    QCOMPARE(readPidFile(path, &error), qint64(-1));
    QVERIFY(!error.isEmpty());
    QVERIFY(!isPidFileProcessRunning(path));

    // A pid file whose folder is a file cannot be written; the reason comes back.
    QFile blocker(m_dir.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    error.clear();
    QVERIFY(!writePidFile(blocker.fileName() + QStringLiteral("/zr.pid"), &error));
    QVERIFY(!error.isEmpty());
}

void TestProcessUtils::unreadableProcessFolderGivesEmptyTable()
{
    ProcessTable::setProcRoot(m_dir.filePath(QStringLiteral("no-such-folder")));
    // This must come before the call that warns. Qt Test also fails the test if the announced
    // message never arrives.
    QTest::ignoreMessage(QtWarningMsg,
        "Unable to load tool help functions. Running process "
        "information will be unavailable.");
    QVERIFY(runningProcesses().isEmpty());
}

void TestProcessUtils::terminateEndsAChild()
{
    QProcess child;
    child.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    QVERIFY(child.waitForStarted());
    QVERIFY(terminateProcess(child.processId()));
    QVERIFY(child.waitForFinished(5000));
    // The id 0 has to be refused: to POSIX kill() it means the caller's whole process group, here
    // the test itself.
    QVERIFY(!terminateProcess(0));
}

void TestProcessUtils::quitByNameComparesExactly()
{
    QProcess child;
    child.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    QVERIFY(child.waitForStarted());
    // The real child's id gets the made-up name "Sleepy", so the helper acts on a live process
    // under a name the test controls.
    ProcessTable::setProcRoot(fakeProcRoot(child.processId(), QStringLiteral("Sleepy")));
    quitProcessesByName(QStringLiteral("Sleepy"));
    // The name from the table is compared in lower case but the argument is taken as given, so
    // "Sleepy" hits nothing and "sleepy" ends the child. Callers must pass lower case. The 300 ms
    // give a wrongly ended child time to show.
    QVERIFY(!child.waitForFinished(300));
    quitProcessesByName(QStringLiteral("sleepy"));
    QVERIFY(child.waitForFinished(5000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
}

void TestProcessUtils::shortPathOfArgument_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("found");
    QTest::newRow("no argument") << QStringList({"kartovia"}) << false;
    QTest::newRow("missing file") << QStringList({"kartovia", "/no/such/scene.zr"}) << false;
    QTest::newRow("empty argument") << QStringList({"kartovia", ""}) << false;
    QTest::newRow("existing file") << QStringList({"kartovia", "scene één.zr"}) << true;
}

void TestProcessUtils::shortPathOfArgument()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, found);
    const QString saved = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
    QFile scene(QStringLiteral("scene één.zr"));
    QVERIFY(scene.open(QIODevice::WriteOnly));
    scene.close();
    const QString result = shortPathOfFirstArgument(arguments);
    // Restored before the comparison, because a failed QCOMPARE returns at once and would leave
    // later tests in the temporary folder.
    QDir::setCurrent(saved);
    QCOMPARE(result, found ? m_dir.filePath(QStringLiteral("scene één.zr")) : QString());
}

void TestProcessUtils::specialFoldersFollowXdg()
{
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    const QByteArray dirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath("data")));
    // The relative entry is skipped and the first absolute one wins, so "shared" is taken before
    // /usr/share.
    qputenv("XDG_DATA_DIRS",
        "relative/ignored:" + QFile::encodeName(m_dir.filePath("shared")) + ":/usr/share");
    QCOMPARE(appDataFolder(), m_dir.filePath("config"));
    QCOMPARE(localAppDataFolder(), m_dir.filePath("data"));
    QCOMPARE(commonAppDataFolder(), m_dir.filePath("shared"));
    QCOMPARE(commonDocumentsFolder(), m_dir.filePath("shared"));
    QCOMPARE(programFilesFolder(), QStringLiteral("/opt"));
    // A relative value counts as unset, which leads to the default under the home folder.
    qputenv("XDG_CONFIG_HOME", "not/absolute");
    QCOMPARE(appDataFolder(), QDir::homePath() + QStringLiteral("/.config"));
    qputenv("XDG_CONFIG_HOME", config);
    qputenv("XDG_DATA_HOME", data);
    qputenv("XDG_DATA_DIRS", dirs);
}

void TestProcessUtils::specialFoldersFallBack()
{
    // An empty override makes a folder unavailable; common documents then falls back to the
    // application data folder, here "roaming".
    ShellFolders::setOverride(ShellFolders::CommonDocuments, QString());
    ShellFolders::setOverride(ShellFolders::AppData, m_dir.filePath("roaming"));
    QCOMPARE(commonDocumentsFolder(), m_dir.filePath("roaming"));
    // specialFolderPath() returns the caller's fallback directly, without the detour through
    // application data, and does the same for the unknown id 999.
    QCOMPARE(specialFolderPath(ShellFolders::CommonDocuments, QStringLiteral("/fallback")),
        QStringLiteral("/fallback"));
    QCOMPARE(specialFolderPath(999, QStringLiteral("/unknown")), QStringLiteral("/unknown"));

    // With application data gone as well, fixed names under the home folder or the file system
    // root are the last resort.
    ShellFolders::setOverride(ShellFolders::AppData, QString());
    ShellFolders::setOverride(ShellFolders::ProgramFiles, QString());
    ShellFolders::setOverride(ShellFolders::LocalAppData, QString());
    QCOMPARE(appDataFolder(), QDir::homePath() + QStringLiteral("/Application Data"));
    QCOMPARE(commonDocumentsFolder(), appDataFolder());
    QCOMPARE(localAppDataFolder(), QDir::homePath() + QStringLiteral("/Local Application Data"));
    QCOMPARE(programFilesFolder(), QDir::rootPath() + QStringLiteral("Program Files"));
}

QTEST_GUILESS_MAIN(TestProcessUtils)
#include "tst_processutils.moc"
