#pragma once

class QString;

// Stands in for the Windows shell's "open" of a file: on Linux the program is the one the
// desktop's associations (mimeapps.list, mimeinfo.cache in the XDG folders) name for the
// file's type, started detached with the file. Unlike handing the file to xdg-open, the
// answer says whether a program was really started.
namespace ShellOpen {

// True when a program for the file's type was found and started with it.
bool openFile(const QString &path);

} // namespace ShellOpen
