#pragma once

class QString;
class QStringList;

// Stands in for the Windows shell's "open" of a file: on Linux the program is the one the
// desktop's associations (mimeapps.list, mimeinfo.cache in the XDG folders) name for the
// file's type, started detached with the file. Unlike handing the file to xdg-open, the
// answer says whether a program was really started.
namespace ShellOpen {

// True when a program for the file's type was found and started with it.
bool openFile(const QString &path);

// The readers of the desktop's files that openFile uses, starting nothing.
// The command line a desktop entry file gives for the file, program first; empty when the
// entry cannot run.
QStringList commandLine(const QString &entryPath, const QString &path);
// Desktop entry ids named for the types by the associations lists and caches, in order.
QStringList handlersFor(const QStringList &types);

} // namespace ShellOpen
