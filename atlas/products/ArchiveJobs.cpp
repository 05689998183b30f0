/*
 * Prepares the unpacking of downloaded archives into staging folders below the download folder and
 * checks what arrived there. A mark file in the download folder records that unpacking is under
 * way; as long as it exists, the staging counts as unfinished and discardUnfinishedStaging deletes
 * it. The staged catalogue and its database are tested separately, and one that cannot be read is
 * removed.
 */
#include "products/ArchiveJobs.h"

#include "core/MapFileStructure.h"
#include "core/XmlContent.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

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

// Fills job from scratch. isMap outranks target, so a map goes to Material whatever the target
// says. An empty target means the download folder itself for a program archive and
// Material/Ressourcen for others. On an unknown target it returns false with job filled but
// without an output folder, so job must not be used then.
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
    // Jobs built here delete their archive, so an identical second job could find it already gone.
    // Only a match in every compared field counts as a duplicate.
    for (const UnzipInfo &other : qAsConst(jobs)) {
        if (other.archiveFolder == job.archiveFolder && other.archiveName == job.archiveName
            && other.options == job.options && other.moveTarget == job.moveTarget
            && other.outputFolder == job.outputFolder && other.spare == job.spare)
            return;
    }
    jobs.append(job);
}

bool markStagingUnfinished(const QString &downloadFolder)
{
    QFile mark(markPath(downloadFolder));
    // Opening for writing creates the file; its existence alone is the mark, and it stays empty.
    if (!mark.open(QIODevice::WriteOnly))
        return false;
    mark.close();
    return true;
}

void markStagingFinished(const QString &downloadFolder)
{
    QFile::remove(markPath(downloadFolder));
}

bool isStagingUnfinished(const QString &downloadFolder)
{
    return !downloadFolder.isEmpty() && QFile::exists(markPath(downloadFolder));
}

bool discardUnfinishedStaging(const QString &downloadFolder)
{
    if (!isStagingUnfinished(downloadFolder))
        return false;
    discardStaging(downloadFolder);
    // Only once the folders are gone: a kill in between repeats the discard.
    markStagingFinished(downloadFolder);
    return true;
}

void discardStaging(const QString &downloadFolder)
{
    // An empty folder name would turn the paths below into /Material and /Theme at the root of the
    // file system.
    if (downloadFolder.isEmpty())
        return;
    // Archives and program files unpacked directly into the download folder are left alone.
    for (const char *staging : {"Material", "Theme"})
        QDir(downloadFolder + QLatin1Char('/') + QLatin1String(staging)).removeRecursively();
}

namespace {

bool readsAsCatalogue(const QString &path)
{
    QFile file(path);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !setXmlContent(document, &file, false))
        return false;
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("tpx"))
        return false;
    // A list without a single map would leave the atlas empty.
    return !root.firstChildElement(QStringLiteral("karte")).isNull()
        || !root.firstChildElement(QStringLiteral("bild")).isNull();
}

bool readsAsSqlite(const QString &path)
{
    // The array has 16 bytes: 15 characters and the closing zero, which belongs to the SQLite file
    // header as well. A shorter file yields fewer bytes and fails the comparison. Nothing after
    // the header is checked.
    static const char header[] = "SQLite format 3";
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
        && file.read(sizeof header) == QByteArray(header, sizeof header);
}

} // namespace

QStringList dropUnreadableStartFiles(const QString &stagedResources, const QString &listFileName)
{
    if (listFileName.isEmpty())
        return {};
    const QString catalogue = stagedResources + QLatin1Char('/') + listFileName;
    // Only the last suffix is replaced: "atlas.v2.xml" leads to "atlas.v2.db".
    const QString database = stagedResources + QLatin1Char('/')
        + QFileInfo(listFileName).completeBaseName() + QStringLiteral(".db");
    QStringList dropped;
    // A file that was not staged is no error and is not reported as dropped.
    if (QFileInfo::exists(catalogue) && !readsAsCatalogue(catalogue)) {
        QFile::remove(catalogue);
        dropped << listFileName;
    }
    if (QFileInfo::exists(database) && !readsAsSqlite(database)) {
        QFile::remove(database);
        dropped << QFileInfo(database).fileName();
    }
    return dropped;
}
