/*
 * Moves folder trees in a worker thread of its own, one job after another. add and arm may be
 * called from another thread: they post to addImpl and armImpl, which run in the worker. jobs,
 * guarded by the mutex, holds what is still unfinished, whereas waiting, running and armed are
 * touched in the worker alone. signalCopyFinished comes once arm has been called and jobs is
 * empty.
 */
#include "products/Copier.h"

#include "core/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

QString copierJoined(const QString &folder, const QString &name)
{
    return folder + QDir::separator() + name;
}

} // namespace

Copier::Copier()
{
    // A queued call stores its arguments, which needs the type registered under the name given in
    // Q_ARG.
    qRegisterMetaType<CopyInfo>("CopyInfo");
    thread = new QThread;
    moveToThread(thread);
    thread->start(QThread::InheritPriority);
}

Copier::~Copier()
{
    thread->quit();
    thread->wait();
    delete thread;
}

void Copier::add(const CopyInfo &job)
{
    {
        // Recorded before the call is posted, so armImpl sees jobs the worker has not reached yet.
        QMutexLocker lock(&mutex);
        jobs.append(job);
    }
    QMetaObject::invokeMethod(this, "addImpl", Qt::QueuedConnection, Q_ARG(CopyInfo, job));
}

void Copier::arm()
{
    // Calls queued from one thread keep their order, so jobs added before arm have already run by
    // the time armImpl runs; jobs added in the meantime delay the signal until they are done.
    QMetaObject::invokeMethod(this, "armImpl", Qt::QueuedConnection);
}

void Copier::addImpl(const CopyInfo &job)
{
    startNext(job, true);
}

void Copier::startNext(const CopyInfo &job, bool append)
{
    if (append)
        waiting.append(job);
    if (waiting.isEmpty() || running > 0)
        return;
    running = 1;
    runJob(waiting.takeFirst());
}

bool Copier::copyFolder(const CopyInfo &job, const QString &source, const QString &target)
{
    if (job.options & CopyInfo::CopyWithProgress)
        return copyRecursively(source, target);
    if (job.options & CopyInfo::CopyDirectory) {
        // The copy goes on past a failed file; only a complete copy may replace its source.
        return copyDirectory(source, target, job.options & CopyInfo::Replace)
            && isTreeCopied(source, target);
    }
    return false;
}

void Copier::runJob(const CopyInfo &job)
{
    const bool copies = job.options & (CopyInfo::CopyDirectory | CopyInfo::CopyWithProgress);
    bool complete = copies;
    if (job.options & CopyInfo::Subfolders) {
        const QStringList names
            = QDir(job.sourceFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QString &name : names) {
            if (!copyFolder(job, copierJoined(job.sourceFolder, name),
                    copierJoined(job.targetFolder, name)))
                complete = false;
        }
    } else {
        complete = copyFolder(job, job.sourceFolder, job.targetFolder);
    }
    // Nothing that was not copied in full is deleted; a job without a copy kind keeps its
    // source too.
    if (complete)
        QDir(job.sourceFolder).removeRecursively();

    bool finished = false;
    {
        // The job leaves the list only after its source was dealt with, and the signal goes out
        // after the lock is released, so a directly connected slot may call add without locking
        // the mutex twice.
        QMutexLocker lock(&mutex);
        jobs.removeAll(job);
        finished = armed && jobs.isEmpty();
    }
    running = 0;
    if (finished) {
        armed = false;
        emit signalCopyFinished();
    } else {
        startNext(CopyInfo(), false);
    }
}

void Copier::armImpl()
{
    bool empty = false;
    {
        QMutexLocker lock(&mutex);
        empty = jobs.isEmpty();
    }
    running = empty ? 0 : running;
    armed = !empty;
    if (empty)
        emit signalCopyFinished();
}

bool Copier::copyRecursively(const QString &sourceFolder, const QString &targetFolder)
{
    // An empty source stays empty and is refused below.
    const QString source
        = sourceFolder.isEmpty() ? sourceFolder : QFileInfo(sourceFolder).absoluteFilePath();
    const QString target
        = targetFolder.isEmpty() ? targetFolder : QFileInfo(targetFolder).absoluteFilePath();
    const QDir sourceDir(source);
    if (source.isEmpty() || !sourceDir.exists())
        return false;
    if (!QDir(target).exists())
        QDir().mkpath(target);

    bool complete = true;
    const QStringList folders
        = sourceDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString &name : folders) {
        if (!copyRecursively(copierJoined(source, name), copierJoined(target, name)))
            complete = false;
    }
    const QStringList files = sourceDir.entryList(QDir::Files, QDir::NoSort);
    for (const QString &name : files) {
        const QString to = copierJoined(target, name);
        // QFile::copy does not overwrite, so an existing target has to go first. A failed copy
        // still counts as a progress step, which keeps the steps equal to the number of files.
        if (QFileInfo::exists(to))
            QFile::remove(to);
        if (!QFile::copy(copierJoined(source, name), to))
            complete = false;
        emit signalCopyProgress(1);
    }
    return complete && QDir(target).exists();
}
