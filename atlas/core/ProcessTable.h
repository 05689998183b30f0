#ifndef PROCESSTABLE_H
#define PROCESSTABLE_H

#include <QHash>
#include <QString>

// Stands in for the system's process snapshot, termination and window quit requests:
// on Linux it reads the process folder (normally /proc) and sends signals.
namespace ProcessTable {

// The folder that lists processes; tests point it at a folder of their own.
void setProcRoot(const QString &path);
QString procRoot();

// Process id to executable file name (no folder), or an empty table when the folder
// cannot be read.
QHash<qint64, QString> snapshot(bool *ok = nullptr);

// The executable file name of one process, empty when it cannot be found.
QString executableName(qint64 pid);

// Ends the process at once (SIGKILL); true when the signal was delivered.
bool terminate(qint64 pid);

// Asks the process to quit (SIGTERM); true when the signal was delivered.
bool requestQuit(qint64 pid);

} // namespace ProcessTable

#endif // PROCESSTABLE_H
