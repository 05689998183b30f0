/*
 * Looks up the documents and error file folders, either of which a setter can replace for all
 * later calls.
 */
#include "app/ShellFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// Kept apart from the path so that an empty override still counts as set: GetPersonalFolder then
// fails instead of falling back to the documents folder.
bool gHasPersonalOverride = false;
QString gPersonalOverride;
QString gErrorFolder;
} // namespace

bool GetPersonalFolder(QString *path)
{
    const QString folder = gHasPersonalOverride
        ? gPersonalOverride
        : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    *path = QDir::cleanPath(folder);
    return true;
}

void SetPersonalFolderOverride(const QString &path)
{
    gHasPersonalOverride = true;
    gPersonalOverride = path;
}

void ClearPersonalFolderOverride()
{
    gHasPersonalOverride = false;
    gPersonalOverride.clear();
}

QString GetErrorFileFolder()
{
    return gErrorFolder.isEmpty() ? QDir::tempPath() : gErrorFolder;
}

void SetErrorFileFolder(const QString &path)
{
    gErrorFolder = path;
}
