#include "products/ArchiveJobs.h"

#include "core/MapFileStructure.h"

#include <QDir>
#include <QFile>

namespace {
const char UnfinishedMark[] = ".unpacking";

QString markPath(const QString &downloadFolder)
{
    return downloadFolder + QLatin1Char('/') + QLatin1String(UnfinishedMark);
}
} // namespace

bool isPlainArchiveName(const QString &name)
{
    return !name.isEmpty() && isSafeMapKey(name);
}

bool stagingUnpackJob(const QString &downloadFolder, const QString &name, bool isMap,
    const QString &target, bool program, UnzipInfo &job)
{
    auto below = [&](const QString &relative) {
        return QDir::toNativeSeparators(downloadFolder + QLatin1Char('/') + relative);
    };
    job = UnzipInfo();
    job.archiveFolder = downloadFolder;
    job.archiveName = name;
    job.options = UnzipInfo::DeleteArchive | UnzipInfo::OutputFolder;
    if (isMap || target == QLatin1String("Material") || target == QLatin1String("ThumbnailsSeiten")
        || target == QLatin1String("Thumbnails"))
        job.outputFolder = below(QStringLiteral("Material"));
    else if (target == QLatin1String("Theme"))
        job.outputFolder = below(QStringLiteral("Theme"));
    else if (target == QLatin1String("VeltmarSzenen"))
        job.outputFolder = below(QStringLiteral("Material/VeltmarSzenen"));
    else if (target.isEmpty())
        job.outputFolder = program ? QDir::toNativeSeparators(downloadFolder)
                                   : below(QStringLiteral("Material/Ressourcen"));
    else
        return false;
    return true;
}

void appendUnpackJob(QList<UnzipInfo> &jobs, const UnzipInfo &job)
{
    for (const UnzipInfo &other : qAsConst(jobs)) {
        if (other.archiveFolder == job.archiveFolder && other.archiveName == job.archiveName
            && other.options == job.options && other.moveTarget == job.moveTarget
            && other.outputFolder == job.outputFolder && other.spare == job.spare)
            return;
    }
    jobs.append(job);
}

void markStagingUnfinished(const QString &downloadFolder)
{
    QFile mark(markPath(downloadFolder));
    if (mark.open(QIODevice::WriteOnly))
        mark.close();
}

void markStagingFinished(const QString &downloadFolder)
{
    QFile::remove(markPath(downloadFolder));
}

bool discardUnfinishedStaging(const QString &downloadFolder)
{
    if (downloadFolder.isEmpty() || !QFile::exists(markPath(downloadFolder)))
        return false;
    for (const char *staging : {"Material", "Theme"})
        QDir(downloadFolder + QLatin1Char('/') + QLatin1String(staging)).removeRecursively();
    // Only once the folders are gone: a kill in between repeats the discard.
    markStagingFinished(downloadFolder);
    return true;
}
