#include "util/ShellFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
bool gHasPersonalOverride = false;
QString gPersonalOverride;
QString gErrorFolder;
} // namespace

bool GetPersonalFolder(QString *path)
{
    const QString folder = gHasPersonalOverride
        ? gPersonalOverride
        : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A Linux home has its documents folder only once something made it; the desktop would
    // make it on first use, so do we (an override is taken as it is).
    if (!gHasPersonalOverride && !folder.isEmpty() && QFileInfo(QDir::homePath()).isDir())
        QDir().mkpath(folder);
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
