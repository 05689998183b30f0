/*
 * Passes unpack jobs on to an Unzipper, which runs them in its own thread, and forwards its
 * signals to the callers.
 */
#include "products/Unzip2.h"

Unzip2::Unzip2(QObject *parent)
    : QObject(parent)
    , unzipper(std::make_unique<Unzipper>())
{
    connect(unzipper.get(), &Unzipper::signalFinishedAll, this, &Unzip2::signalFinishedAll);
    connect(unzipper.get(), &Unzipper::signalUnzipFinished, this, &Unzip2::signalUnzipFinished);
}

Unzip2::~Unzip2() = default;

void Unzip2::addFile(const QString &archiveFolder, const QString &archiveName, int options)
{
    UnzipInfo job;
    job.archiveFolder = archiveFolder;
    job.archiveName = archiveName;
    job.options = options;
    unzipper->add(job);
}

void Unzip2::add(const UnzipInfo &job)
{
    unzipper->add(job);
}

void Unzip2::arm()
{
    unzipper->arm();
}

void Unzip2::unzip(const QString &archiveFolder, const QString &archiveName, int options)
{
    // The job must be queued before arming: a worker armed without jobs reports the end of the
    // batch at once.
    addFile(archiveFolder, archiveName, options);
    arm();
}
