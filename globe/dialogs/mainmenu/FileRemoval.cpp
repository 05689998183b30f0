#include "dialogs/mainmenu/FileRemoval.h"

#include "util/CPaths.h"
#include "util/GlobalValues.h"
#include "util/TraceHooks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

std::vector<std::string> gRoots;

QString localPath(const std::string &path)
{
    return QFile::decodeName(path.c_str());
}

std::vector<std::string> removalRoots()
{
    if (!gRoots.empty())
        return gRoots;
    CPaths paths;
    paths.InitPaths(GlobalProgramTitle(), false);
    return {paths.mCacheDir, paths.mVeltmarMapsDir};
}

// The folder itself (resolved) lies at or below a resolved root.
bool isBelowRoot(const QString &folder)
{
    const QString resolved = QFileInfo(folder).canonicalFilePath();
    if (resolved.isEmpty())
        return false;
    for (const std::string &root : removalRoots()) {
        const QString base = QFileInfo(localPath(root)).canonicalFilePath();
        if (base.isEmpty())
            continue;
        if (resolved == base || resolved.startsWith(base + QLatin1Char('/')))
            return true;
    }
    return false;
}

void trace(const char *caption, const QString &path)
{
    LogTextValue(caption, path.toLatin1().constData(), 1);
}

bool removeTree(const QString &folder, int depth)
{
    const QDir dir(folder);
    const QFileInfoList entries
        = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
            QDir::DirsFirst | QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString path = entry.absoluteFilePath();
        if (entry.isDir() && !entry.isSymLink()) {
            trace("removing dir:", path);
            if (!removeTree(path, depth + 1))
                return false;
        } else {
            // Files and links of any kind: the link goes, its target stays.
            trace("removing file:", path);
            if (!QFile::remove(path))
                return false;
        }
    }
    if (depth > 0)
        return dir.rmdir(folder);
    return true;
}

} // namespace

bool RemoveFile(const std::string &path)
{
    const QString file = localPath(path);
    trace("removing file:", QFileInfo(file).absoluteFilePath());
    return QFile::remove(file);
}

bool RemoveFolderTree(const std::string &path, int depth)
{
    const QString folder = localPath(path);
    const QFileInfo info(folder);
    if (!info.exists() && !info.isSymLink())
        return true;
    // A link in place of the folder is not walked: its target lies outside this tree.
    if (info.isSymLink() || !info.isDir() || !isBelowRoot(folder))
        return false;
    return removeTree(info.absoluteFilePath(), depth);
}

void SetRemovalRoots(const std::vector<std::string> &roots)
{
    gRoots = roots;
}
