/*
 * Looks up each folder with specialFolderPath, which gets a ShellFolders id and a fallback path
 * built here.
 */
#include "core/SpecialFolders.h"

#include "core/ProcessUtils.h"
#include "core/ShellFolders.h"

#include <QDir>

QString programFilesFolder()
{
    return specialFolderPath(
        ShellFolders::ProgramFiles, QDir::rootPath() + QStringLiteral("Program Files"));
}

QString appDataFolder()
{
    return specialFolderPath(
        ShellFolders::AppData, QDir::homePath() + QStringLiteral("/Application Data"));
}

QString localAppDataFolder()
{
    return specialFolderPath(
        ShellFolders::LocalAppData, QDir::homePath() + QStringLiteral("/Local Application Data"));
}

// Here the fallback is a lookup of its own, so appDataFolder runs on each call, even when its
// result is not needed.
QString commonAppDataFolder()
{
    return specialFolderPath(ShellFolders::CommonAppData, appDataFolder());
}

QString commonDocumentsFolder()
{
    return specialFolderPath(ShellFolders::CommonDocuments, appDataFolder());
}
