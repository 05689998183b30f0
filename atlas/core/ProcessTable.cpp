/*
 * Reads process names from a folder laid out like /proc and sends signals by process id.
 * snapshot() walks the numeric subfolders and executableName() looks at one; both get the name
 * from nameInFolder(). The root path is shared state behind a mutex and is copied out, so
 * setProcRoot() affects later lookups and not a walk under way. The signals go to the real system
 * whatever root is set.
 */
#include "core/ProcessTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <limits>

#include <signal.h>
#include <sys/types.h>

namespace {

QMutex rootMutex;
QString rootPath = QStringLiteral("/proc");

QString fileNameOf(const QString &path)
{
    QString name = path;
    // The kernel marks a replaced executable; the name is still the program's.
    const QLatin1String deleted(" (deleted)");
    if (name.endsWith(deleted))
        name.chop(deleted.size());
    return QFileInfo(name).fileName();
}

// Tries three sources, the most exact first. Kernel threads have neither an executable link nor a
// command line, so they are named by comm, which Linux cuts to 15 characters.
QString nameInFolder(const QString &folder)
{
    const QString link = QFileInfo(folder + QStringLiteral("/exe")).symLinkTarget();
    if (!link.isEmpty())
        return fileNameOf(link);

    // Processes of other users hide their executable link; their command line is readable.
    QFile cmdline(folder + QStringLiteral("/cmdline"));
    if (cmdline.open(QIODevice::ReadOnly)) {
        const QByteArray data = cmdline.read(4096);
        // Arguments are separated by null bytes, so the part before the first one is the program.
        const QByteArray first = data.left(data.indexOf('\0'));
        if (!first.isEmpty())
            return fileNameOf(QFile::decodeName(first));
    }

    QFile comm(folder + QStringLiteral("/comm"));
    if (comm.open(QIODevice::ReadOnly))
        return QString::fromLocal8Bit(comm.readAll()).trimmed();
    return QString();
}

bool sendSignal(qint64 pid, int sig)
{
    // kill() takes 0 and negative ids as process groups, or as every process for -1, and a value
    // too large for pid_t would be cut by the cast to some other id.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    return ::kill(static_cast<pid_t>(pid), sig) == 0;
}

} // namespace

namespace ProcessTable {

void setProcRoot(const QString &path)
{
    QMutexLocker lock(&rootMutex);
    rootPath = path;
}

QString procRoot()
{
    QMutexLocker lock(&rootMutex);
    return rootPath;
}

QHash<qint64, QString> snapshot(bool *ok)
{
    QHash<qint64, QString> table;
    const QDir root(procRoot());
    if (!root.exists()) {
        if (ok)
            *ok = false;
        return table;
    }
    const QStringList entries = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isNumber = false;
        const qint64 pid = entry.toLongLong(&isNumber);
        if (!isNumber || pid <= 0)
            continue;
        const QString name = nameInFolder(root.filePath(entry));
        // A process that ended while we looked has no name any more.
        if (!name.isEmpty())
            table.insert(pid, name);
    }
    if (ok)
        *ok = true;
    return table;
}

QString executableName(qint64 pid)
{
    if (pid <= 0)
        return QString();
    return nameInFolder(procRoot() + QLatin1Char('/') + QString::number(pid));
}

bool terminate(qint64 pid)
{
    return sendSignal(pid, SIGKILL);
}

bool requestQuit(qint64 pid)
{
    return sendSignal(pid, SIGTERM);
}

} // namespace ProcessTable
