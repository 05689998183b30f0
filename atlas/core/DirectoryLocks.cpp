/*
 * Guards the program's folders against simultaneous use with one lock file per folder kind.
 * m_directories gives the folder, m_locks owns the QLockFile made for it on first need. Mind the
 * sense of tryLock() and tryLockAll(): true means blocked, after the user has been told. A lock
 * stays held until unlockAll(), a change of its folder or the end of this object.
 */
#include "core/DirectoryLocks.h"

#include "core/ShellHooks.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QStorageInfo>

namespace {

// The empty name for an unknown kind travels on: lockFilePath() returns an empty path and
// lockFor() null.
QString lockFileName(int kind)
{
    switch (kind) {
    case DirectoryLocks::DownloadFolder: return QStringLiteral("~zrDvow8602.lock");
    case DirectoryLocks::DataFolder: return QStringLiteral("~zrOfpf5312.lock");
    case DirectoryLocks::MaterialFolder: return QStringLiteral("~zrLaqk1640.lock");
    default: return QString();
    }
}

// With next to no room left, a lock file that cannot be written is the full disk.
bool volumeIsFull(const QString &folder)
{
    // A negative number of bytes means the size is unknown and must not pass for a full disk.
    const QStorageInfo volume(folder);
    return volume.isValid() && volume.isReady() && volume.bytesAvailable() >= 0
        && volume.bytesAvailable() < 64 * 1024;
}

} // namespace

DirectoryLocks::DirectoryLocks(const QString &downloadFolder, const QString &dataFolder)
{
    // The material folder is not known yet; it follows through setProduktDirectory().
    m_directories.insert(DownloadFolder, downloadFolder);
    m_directories.insert(DataFolder, dataFolder);
    // The program's own message box over its current window; a plain box where no program runs.
    m_notifier = [](const QString &title, const QString &text) {
        ShellHooks::information(title, text, QMessageBox::Ok);
    };
}

DirectoryLocks::~DirectoryLocks()
{
    // Unlocking removes only lock files that this object holds.
    for (QLockFile *lock : qAsConst(m_locks)) {
        if (lock && lock->isLocked())
            lock->unlock();
        delete lock;
    }
}

void DirectoryLocks::setMaterialFolderOf(MaterialFolderOf materialFolderOf)
{
    m_materialFolderOf = std::move(materialFolderOf);
}

void DirectoryLocks::setNotifier(Notifier notifier)
{
    m_notifier = std::move(notifier);
}

void DirectoryLocks::setDirectory(int kind, const QString &path)
{
    const QString current = m_directories.value(kind);
    if (current.isEmpty()) {
        m_directories.insert(kind, path);
        return;
    }
    // Setting the same path again must not release a lock that is held.
    if (current == path)
        return;
    // A QLockFile is bound to its path, so the old one is released and deleted. The null entry
    // makes lockFor() create another for the new folder.
    if (QLockFile *lock = m_locks.value(kind)) {
        if (lock->isLocked())
            lock->unlock();
        delete lock;
        m_locks.insert(kind, nullptr);
    }
    m_directories.insert(kind, path);
}

void DirectoryLocks::setProduktDirectory(const QString &productId)
{
    if (m_materialFolderOf)
        setDirectory(MaterialFolder, m_materialFolderOf(productId));
}

QString DirectoryLocks::lockFilePath(int kind) const
{
    const QString name = lockFileName(kind);
    if (name.isEmpty())
        return QString();
    return QDir::toNativeSeparators(m_directories.value(kind) + QLatin1Char('/') + name);
}

QLockFile *DirectoryLocks::lockFor(int kind, bool create)
{
    if (QLockFile *lock = m_locks.value(kind))
        return lock;
    const QString path = lockFilePath(kind);
    if (!create || path.isEmpty())
        return nullptr;
    auto *lock = new QLockFile(path);
    m_locks.insert(kind, lock);
    return lock;
}

bool DirectoryLocks::tryLock(int kind, const QString &title)
{
    QLockFile *lock = lockFor(kind, true);
    if (!lock)
        return false;
    // The first test lets a repeated call succeed at once, since a QLockFile must not be locked
    // twice. Otherwise it waits up to 100 ms for another holder to let go.
    if (lock->isLocked() || lock->tryLock(100))
        return false;

    const QString folder = QDir::toNativeSeparators(QFileInfo(lockFilePath(kind)).absolutePath());
    QString text;
    // This error means that someone else holds the lock; the other branches deal with a lock file
    // that could not be created.
    if (lock->error() == QLockFile::LockFailedError) {
        // Passing all three texts to one arg() call fills them in a single pass, so a "%1" inside
        // a folder name is not replaced.
        text = tr("%1: Das Zielverzeichnis (%2) ist höchstwahrscheinlich durch eine andere \"%3\" "
                  "Anwendung geblockt. Bitte warten Sie bis diese Anwendung den Bereich wieder "
                  "freigibt und wiederholen Sie den Vorgang.")
                   .arg(title, folder, QCoreApplication::applicationName())
            + lockDetails(lock);
    } else if (volumeIsFull(folder)) {
        // The lock file could not be written for lack of room: no other copy holds anything.
        text = tr("%1: Im Zielverzeichnis (%2) kann die Sperrdatei nicht angelegt werden, der "
                  "Datenträger ist voll. Bitte geben Sie Speicherplatz frei und wiederholen Sie "
                  "den Vorgang.")
                   .arg(title, folder);
    } else {
        text = tr("%1: Im Zielverzeichnis (%2) kann die Sperrdatei nicht angelegt werden.")
                   .arg(title, folder)
            + lockDetails(lock);
    }
    if (m_notifier)
        m_notifier(tr("Information"), text);
    return true;
}

bool DirectoryLocks::tryLockAll(const QString &title)
{
    // Stops at the first blocked folder, so only one message appears. Locks taken before it stay
    // held: if the data folder is blocked, the download folder remains locked until unlockAll().
    for (const int kind : {DownloadFolder, DataFolder, MaterialFolder}) {
        if (tryLock(kind, title))
            return true;
    }
    return false;
}

// The lock objects are kept, so a later tryLock() can use them again.
void DirectoryLocks::unlockAll()
{
    for (QLockFile *lock : qAsConst(m_locks)) {
        if (lock && lock->isLocked())
            lock->unlock();
    }
}

QString DirectoryLocks::lockDetails(QLockFile *lock)
{
    if (!lock)
        return QString();
    if (lock->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host;
        QString application;
        // The holder's details come from the lock file itself; if they cannot be read, the message
        // goes without them.
        if (!lock->getLockInfo(&pid, &host, &application))
            return QString();
        return tr("\n\nPID: %1\n").arg(pid) + tr("Hostname: %1\n").arg(host)
            + tr("Anwendung: %1").arg(application);
    }
    // Shows Qt's error number, for example 2 for missing permission.
    return tr("\n\nFehler: %1").arg(int(lock->error()));
}
