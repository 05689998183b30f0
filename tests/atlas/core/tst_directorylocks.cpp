/*
 * Exercises DirectoryLocks against real lock files in temporary folders, including ones held by a
 * second process. That process is this same binary: main checks an environment variable and either
 * holds one lock file or runs the tests. startHolder launches it and waits until it reports the
 * lock as taken, so a test can then build a DirectoryLocks on the same folder and meet a real
 * conflict. Messages land in a list through a notifier, or in a recording message box for the test
 * that sets none. Throughout, tryLock and tryLockAll return true when locking failed and false
 * when nothing stands in the way.
 */
#include "core/DirectoryLocks.h"
#include "core/Messages.h"
#include "core/ShellHooks.h"

#include <QHostInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstdio>

class TestDirectoryLocks : public QObject
{
    Q_OBJECT

private:
    struct Message
    {
        QString title;
        QString text;
    };

    // Another copy of the program: this test binary holding one lock file until killed.
    bool startHolder(QProcess &holder, const QString &lockFile)
    {
        // Extends the inherited environment instead of replacing it, so the child still has
        // whatever the binary needs to start. The added variable alone switches it into holder
        // mode.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TST_HOLD_LOCK", lockFile);
        holder.setProcessEnvironment(environment);
        holder.start(QCoreApplication::applicationFilePath(), QStringList());
        if (!holder.waitForStarted())
            return false;
        // Waits in slices of up to five seconds until a full line has arrived. If the child exits
        // early, for instance because it could not get the lock, the loop ends too and the
        // comparison below yields false.
        while (holder.state() == QProcess::Running && !holder.canReadLine())
            holder.waitForReadyRead(5000);
        return holder.readLine().trimmed() == "locked";
    }

    // Routes messages into m_messages. The callback captures this, so the test object must outlive
    // the locks; they are locals of the test functions, which guarantees it.
    void attach(DirectoryLocks &locks)
    {
        locks.setNotifier([this](const QString &title, const QString &text) {
            m_messages.append({title, text});
        });
    }

    QString folder(const QString &name)
    {
        // The running number keeps folders apart when tests reuse a name: the first call with
        // "download" gives "1download", a later one perhaps "4download". Lock files left by one
        // test therefore can't disturb another.
        const QString path = m_dir.filePath(QString::number(++m_count) + name);
        QDir().mkpath(path);
        return path;
    }

    // Removed with its contents when the test object is destroyed, not between tests.
    QTemporaryDir m_dir;
    QList<Message> m_messages;
    int m_count = 0;

private slots:
    // Qt Test calls this before each test function. Only the messages are reset; m_count runs on,
    // which keeps folder names unique.
    void init() { m_messages.clear(); }
    void lockFilePaths();
    void blockedFolderNamesItsHolder();
    void lockOfKilledCopyIsTakenOver();
    void changingFolderReleasesOldLock();
    void unlockAllAllowsRelocking();
    void productFolderComesFromResolver();
    void folderThatCannotHoldALock();
    void blockedFolderIsToldInTheProgramsBox();
};

void TestDirectoryLocks::lockFilePaths()
{
    DirectoryLocks locks("/dl", "/data");
    QCOMPARE(
        locks.lockFilePath(DirectoryLocks::DownloadFolder), QStringLiteral("/dl/~zrDvow8602.lock"));
    QCOMPARE(
        locks.lockFilePath(DirectoryLocks::DataFolder), QStringLiteral("/data/~zrOfpf5312.lock"));
    // No material folder has been set, so the empty path plus "/" and the file name gives a path
    // at the root.
    QCOMPARE(
        locks.lockFilePath(DirectoryLocks::MaterialFolder), QStringLiteral("/~zrLaqk1640.lock"));
    // 126 is no known folder: it has an empty path, gets no lock even when creation is requested,
    // and counts as not blocked, without a message.
    QCOMPARE(locks.lockFilePath(126), QString());
    QVERIFY(!locks.lockFor(126, true));
    QVERIFY(!locks.lockFor(DirectoryLocks::DataFolder, false));
    attach(locks);
    QVERIFY(!locks.tryLock(126, "Start"));
    QVERIFY(m_messages.isEmpty());
}

void TestDirectoryLocks::blockedFolderNamesItsHolder()
{
    const QString download = folder("download");
    const QString data = folder("data");
    const QString material = folder("material");
    QProcess holder;
    // The other process must own the file before tryLockAll runs, otherwise this process would
    // simply get the lock.
    QVERIFY(startHolder(holder, download + "/~zrDvow8602.lock"));
    {
        DirectoryLocks locks(download, data);
        locks.setDirectory(DirectoryLocks::MaterialFolder, material);
        attach(locks);
        QVERIFY(locks.tryLockAll("Download"));
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages.first().title, QStringLiteral("Information"));
        const QString expected
            = QStringLiteral(
                "Download: Das Zielverzeichnis (%1) ist höchstwahrscheinlich durch "
                "eine andere \"%2\" Anwendung geblockt. Bitte warten Sie bis diese "
                "Anwendung den Bereich wieder freigibt und wiederholen Sie den Vorgang."
                "\n\nPID: %3\nHostname: %4\nAnwendung: %5")
                  .arg(download, QCoreApplication::applicationName())
                  .arg(holder.processId())
                  .arg(QHostInfo::localHostName(),
                      QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        QCOMPARE(m_messages.first().text, expected);
        // The later folders were never touched.
        QVERIFY(!QFile::exists(data + "/~zrOfpf5312.lock"));
        QVERIFY(!QFile::exists(material + "/~zrLaqk1640.lock"));
    }
    // Another copy's lock file stays when this object goes.
    QVERIFY(QFile::exists(download + "/~zrDvow8602.lock"));
    holder.kill();
    holder.waitForFinished();
}

void TestDirectoryLocks::lockOfKilledCopyIsTakenOver()
{
    const QString download = folder("download");
    const QString data = folder("data");
    QProcess holder;
    QVERIFY(startHolder(holder, download + "/~zrDvow8602.lock"));
    holder.kill();
    // Waiting ensures that the process is really gone before its lock is judged; the file outlives
    // it because a killed process runs no destructors.
    QVERIFY(holder.waitForFinished());
    QVERIFY(QFile::exists(download + "/~zrDvow8602.lock"));
    {
        DirectoryLocks locks(download, data);
        // Data and material share one folder here. Their lock files have different names, so both
        // can be held at once.
        locks.setDirectory(DirectoryLocks::MaterialFolder, data);
        attach(locks);
        QVERIFY(!locks.tryLockAll("Start"));
        QVERIFY(m_messages.isEmpty());
        QVERIFY(locks.lockFor(DirectoryLocks::DownloadFolder, false)->isLocked());
        QVERIFY(QFile::exists(data + "/~zrLaqk1640.lock"));
    }
    // Leaving the scope destroyed locks, which removes its own files, including the one taken
    // over.
    QVERIFY(!QFile::exists(download + "/~zrDvow8602.lock"));
    QVERIFY(!QFile::exists(data + "/~zrOfpf5312.lock"));
    QVERIFY(!QFile::exists(data + "/~zrLaqk1640.lock"));
}

void TestDirectoryLocks::changingFolderReleasesOldLock()
{
    const QString first = folder("first");
    const QString second = folder("second");
    DirectoryLocks locks(folder("download"), folder("data"));
    attach(locks);
    locks.setDirectory(DirectoryLocks::MaterialFolder, first);
    QVERIFY(!locks.tryLockAll("Download"));
    QVERIFY(QFile::exists(first + "/~zrLaqk1640.lock"));

    // Setting the same folder again must keep the lock held.
    locks.setDirectory(DirectoryLocks::MaterialFolder, first);
    QVERIFY(locks.lockFor(DirectoryLocks::MaterialFolder, false)->isLocked());

    // A different folder drops the old lock and its file at once, but the new folder stays
    // unlocked until the next tryLock.
    locks.setDirectory(DirectoryLocks::MaterialFolder, second);
    QVERIFY(!QFile::exists(first + "/~zrLaqk1640.lock"));
    QVERIFY(!QFile::exists(second + "/~zrLaqk1640.lock"));
    QVERIFY(!locks.lockFor(DirectoryLocks::MaterialFolder, false));
    QVERIFY(!locks.tryLock(DirectoryLocks::MaterialFolder, "Download"));
    QVERIFY(QFile::exists(second + "/~zrLaqk1640.lock"));
    QVERIFY(m_messages.isEmpty());
}

void TestDirectoryLocks::unlockAllAllowsRelocking()
{
    const QString download = folder("download");
    DirectoryLocks locks(download, folder("data"));
    locks.setDirectory(DirectoryLocks::MaterialFolder, folder("material"));
    attach(locks);
    QVERIFY(!locks.tryLockAll("Start"));
    locks.unlockAll();
    QVERIFY(!QFile::exists(download + "/~zrDvow8602.lock"));
    QVERIFY(!locks.tryLockAll("Start"));
    // Repeating the call while the locks are already held is no conflict and brings no message.
    QVERIFY(!locks.tryLockAll("Start"));
    QVERIFY(QFile::exists(download + "/~zrDvow8602.lock"));
    QVERIFY(m_messages.isEmpty());
}

void TestDirectoryLocks::productFolderComesFromResolver()
{
    const QString material = folder("material");
    DirectoryLocks locks(folder("download"), folder("data"));
    locks.setProduktDirectory("p1");
    QCOMPARE(locks.directory(DirectoryLocks::MaterialFolder), QString());
    locks.setMaterialFolderOf([&](const QString &id) { return material + '/' + id; });
    // The first call had no resolver and left the folder empty, so the id is set again to have it
    // looked up.
    locks.setProduktDirectory("p1");
    QCOMPARE(locks.directory(DirectoryLocks::MaterialFolder), material + "/p1");
}

void TestDirectoryLocks::folderThatCannotHoldALock()
{
    // filePath only composes the name; nothing creates this folder, so no lock file can be written
    // there. The message then ends with an error number in place of the holder's details.
    const QString missing = m_dir.filePath("missing/folder");
    DirectoryLocks locks(missing, folder("data"));
    attach(locks);
    QVERIFY(locks.tryLockAll("Start"));
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages.first().text.contains("(" + missing + ")"));
    QVERIFY(m_messages.first().text.endsWith("\n\nFehler: 3"));
}

namespace {

// The program's message box as the shell installs it, noting what it was asked to show.
struct RecordingBox : Messages::Box
{
    // All five kinds of box end here, so the three lists stay in step by index, but the kind
    // itself isn't recorded. Returning Ok at once opens no window, which lets the test run under a
    // plain QCoreApplication.
    int show(QWidget *parent, const QString &title, const QString &text)
    {
        parents.append(parent);
        titles.append(title);
        texts.append(text);
        return QMessageBox::Ok;
    }
    int information(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons) override
    {
        return show(parent, title, text);
    }
    int question(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons) override
    {
        return show(parent, title, text);
    }
    int critical(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons) override
    {
        return show(parent, title, text);
    }
    int warning(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons) override
    {
        return show(parent, title, text);
    }
    int plain(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons) override
    {
        return show(parent, title, text);
    }
    QList<QWidget *> parents;
    QStringList titles;
    QStringList texts;
};

// Lets the captureless factory lambda reach the box on the test's stack; reset before that box
// goes out of scope.
RecordingBox *recordingBox = nullptr;
// A marker address with no widget behind it: it may be passed on and compared, never dereferenced.
QWidget *const programWindow = reinterpret_cast<QWidget *>(0x1000);

} // namespace

// Without a notifier of its own the lock tells the user through the program's box, over the
// program's current window, as every other message of the program does.
void TestDirectoryLocks::blockedFolderIsToldInTheProgramsBox()
{
    const QString download = folder("download");
    QProcess holder;
    QVERIFY(startHolder(holder, download + "/~zrDvow8602.lock"));
    RecordingBox box;
    recordingBox = &box;
    Messages::install([]() -> Messages::Box * { return recordingBox; }, nullptr);
    ShellHooks::install([] { return programWindow; });
    {
        DirectoryLocks locks(download, folder("data"));
        QVERIFY(locks.tryLockAll("Download"));
    }
    // The hooks are global, so they are taken down before the comparisons, where a failure returns
    // from the function immediately.
    ShellHooks::clear();
    Messages::install(nullptr, nullptr);
    recordingBox = nullptr;
    holder.kill();
    holder.waitForFinished();
    QCOMPARE(box.titles, QStringList {"Information"});
    QCOMPARE(box.parents, QList<QWidget *> {programWindow});
    QVERIFY(box.texts.first().startsWith("Download: Das Zielverzeichnis (" + download + ")"));
}

int main(int argc, char **argv)
{
    // Checked before any test object exists; otherwise the child would run the whole suite and
    // start holders of its own.
    const QByteArray hold = qgetenv("TST_HOLD_LOCK");
    if (!hold.isEmpty()) {
        QCoreApplication app(argc, argv);
        QLockFile lock(QString::fromLocal8Bit(hold));
        if (!lock.tryLock(1000))
            return 2;
        std::puts("locked");
        // Output to a pipe is buffered, so without the flush the parent would not see the line
        // while this process sleeps.
        std::fflush(stdout);
        // Normally the parent kills the process long before this ends; the limit keeps a forgotten
        // holder from lasting beyond two minutes.
        QThread::sleep(120);
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestDirectoryLocks test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_directorylocks.moc"
