#ifndef SHELLFOLDERS_H
#define SHELLFOLDERS_H

#include <QString>

// Stands in for the shell's special-folder lookup: on Linux the folder ids map to XDG
// locations; a folder that cannot be determined fails the lookup so the caller's
// fallback applies.
namespace ShellFolders {

// Shell folder ids the program asks for.
enum FolderId {
    AppData = 26, // per-user roaming application data: $XDG_CONFIG_HOME
    LocalAppData = 28, // per-user local application data: $XDG_DATA_HOME
    CommonAppData = 35, // shared application data: first of $XDG_DATA_DIRS
    ProgramFiles = 38, // installed programs: /opt
    CommonDocuments = 46 // shared documents: first of $XDG_DATA_DIRS
};

// True with the folder's path when the id is known and its location can be determined.
bool lookup(int folderId, QString *path);

// Tests fix a folder; an empty path makes its lookup fail.
void setOverride(int folderId, const QString &path);
void clearOverrides();

} // namespace ShellFolders

#endif // SHELLFOLDERS_H
