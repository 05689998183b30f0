/*
 * Finds, records and ends processes on top of ProcessTable, and adds two lookups for start
 * arguments and special folders. One start can store its id with writePidFile(), and a later one
 * can ask isPidFileProcessRunning(), which reads the number back and checks it against a fresh
 * process snapshot.
 */
#include "core/ProcessUtils.h"

#include "core/ProcessTable.h"
#include "core/ShellFolders.h"
#include "core/TextUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

qint64 currentProcessId()
{
    return static_cast<qint64>(::getpid());
}

QHash<qint64, QString> runningProcesses()
{
    bool ok = false;
    QHash<qint64, QString> table = ProcessTable::snapshot(&ok);
    if (!ok)
        qWarning("Unable to load tool help functions. Running process information will be "
                 "unavailable.");
    // After a failed snapshot the table is empty, so isProcessRunning() answers false and
    // quitProcessesByName() does nothing.
    return table;
}

bool isProcessRunning(qint64 pid)
{
    const QHash<qint64, QString> table = runningProcesses();
    const auto it = table.constFind(pid);
    if (it == table.constEnd())
        return false;
    const QString own = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toLower();
    return it->toLower() == own;
}

bool terminateProcess(qint64 pid)
{
    return ProcessTable::terminate(pid);
}

bool writePidFile(const QString &path, QString *error)
{
    const QDir folder = QFileInfo(path).absoluteDir();
    if (!folder.exists())
        QDir().mkpath(QDir::toNativeSeparators(folder.absolutePath()));

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return setErrorText(error, file.errorString());
    file.write(QByteArray::number(currentProcessId()));
    return true;
}

qint64 readPidFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.exists())
        return 0;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        setErrorText(error, file.errorString());
        return -1;
    }
    QTextStream in(&file);
    qint64 pid = 0;
    in >> pid;
    // An empty file or text that is no number ends here as 0, the same answer as for a missing
    // file.
    return in.status() == QTextStream::Ok ? pid : 0;
}

bool isPidFileProcessRunning(const QString &path)
{
    const qint64 pid = readPidFile(path);
    // Both 0 and -1 mean no usable id, so a pid file that cannot be opened counts as not running.
    return pid > 0 && isProcessRunning(pid);
}

void quitProcessWindows(qint64 pid)
{
    // Without windows of our own to post to, the quit request goes to the process.
    ProcessTable::requestQuit(pid);
}

void quitProcessesByName(const QString &lowerCaseName)
{
    const QHash<qint64, QString> table = runningProcesses();
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        // This process is in the table as well, so passing its own name makes it ask itself to
        // quit.
        if (it->toLower() == lowerCaseName)
            quitProcessWindows(it.key());
    }
}

QString shortPathOfFirstArgument()
{
    return shortPathOfFirstArgument(QCoreApplication::arguments());
}

QString shortPathOfFirstArgument(const QStringList &arguments)
{
    if (arguments.size() < 2)
        return QString();
    const QFileInfo info(arguments.at(1));
    if (arguments.at(1).isEmpty() || !info.exists())
        return QString();
    const QString path = info.absoluteFilePath();

    QByteArray narrow;
    narrow.reserve(path.size());
    // The printed copy keeps the low byte of each UTF-16 unit, so U+00FC becomes the byte FC; the
    // returned path keeps the full characters.
    for (const QChar c : path)
        narrow.append(static_cast<char>(c.unicode() & 0xFF));
    std::printf("%d: %s\n", 12, narrow.constData());
    // Flushed at once, since standard output is held back in a buffer when it goes to a pipe.
    std::fflush(stdout);
    return path;
}

QString specialFolderPath(int folderId, const QString &defaultPath)
{
    QString path;
    if (!ShellFolders::lookup(folderId, &path))
        return defaultPath;
    return path;
}
