#pragma once
// Stands in for the Windows shell's special folders: on Linux the documents folder is the
// XDG documents location (tests may point it elsewhere), and the fixed error-file folder
// "c:\temp" is the system temp folder.

#include <QString>

// The user's documents folder; false when there is none or it does not exist.
bool GetPersonalFolder(QString *path);
void SetPersonalFolderOverride(const QString &path);
void ClearPersonalFolderOverride();

// Folder that receives the always-written error file.
QString GetErrorFileFolder();
void SetErrorFileFolder(const QString &path);
