#ifndef SPECIALFOLDERS_H
#define SPECIALFOLDERS_H

#include <QString>

// Paths of the system's special folders, each with a fallback for a system that cannot
// report it. Whether the folder exists is not checked.
QString programFilesFolder();
QString appDataFolder();
QString localAppDataFolder();
QString commonAppDataFolder();
QString commonDocumentsFolder();

#endif // SPECIALFOLDERS_H
