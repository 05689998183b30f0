#ifndef PROCESSUTILS_H
#define PROCESSUTILS_H

#include <QHash>
#include <QString>
#include <QStringList>

qint64 currentProcessId();

// Process id to executable file name of every running process.
QHash<qint64, QString> runningProcesses();

// True when the id runs and its executable has this program's file name, so an id that
// the system handed to another program does not count.
bool isProcessRunning(qint64 pid);

bool terminateProcess(qint64 pid);

bool writePidFile(const QString &path, QString *error = nullptr);
// The stored id; 0 when the file does not exist, -1 when it cannot be opened.
qint64 readPidFile(const QString &path, QString *error = nullptr);
bool isPidFileProcessRunning(const QString &path);

void quitProcessWindows(qint64 pid);
// The name is compared as given, so callers pass it in lower case.
void quitProcessesByName(const QString &lowerCaseName);

// The first argument after the program as the absolute path of an existing file or
// folder; empty when there is none.
QString shortPathOfFirstArgument();
QString shortPathOfFirstArgument(const QStringList &arguments);

QString specialFolderPath(int folderId, const QString &defaultPath);

#endif // PROCESSUTILS_H
