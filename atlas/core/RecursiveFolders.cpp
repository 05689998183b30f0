#include "core/RecursiveFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool copyRecursively(const QString &source, const QString &destination)
{
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.isDir())
        return QFile::copy(source, destination);

    const QFileInfo target(destination);
    // A destination inside the source would show up in its own listing and be copied into
    // itself until the paths grow too long, leaving a deep half-copied tree behind.
    const QString sourcePath = sourceInfo.canonicalFilePath();
    const QString targetParent = QFileInfo(target.absolutePath()).canonicalFilePath();
    if (targetParent == sourcePath || targetParent.startsWith(sourcePath + QLatin1Char('/')))
        return false;
    if (!target.absoluteDir().mkdir(target.fileName()))
        return false;

    const QStringList entries = QDir(source).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : entries) {
        if (!copyRecursively(QDir::toNativeSeparators(source + QLatin1Char('/') + name),
                QDir::toNativeSeparators(destination + QLatin1Char('/') + name)))
            return false;
    }
    return true;
}

bool removeRecursively(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    // Only a real folder can be removed as a tree; a file or a link to a folder cannot.
    if (!info.isDir() || info.isSymLink())
        return false;

    const QDir dir(path);
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::DirsFirst);
    for (const QFileInfo &entry : entries) {
        // A link to a folder is removed as a link; its target is not ours to empty.
        const bool ok = entry.isDir() && !entry.isSymLink()
            ? removeRecursively(entry.absoluteFilePath())
            : QFile::remove(entry.absoluteFilePath());
        if (!ok)
            return false;
    }
    return QDir().rmdir(info.absoluteFilePath());
}
