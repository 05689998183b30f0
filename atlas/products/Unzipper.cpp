#include "products/Unzipper.h"

#include "core/FileHelpers.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

QString sep()
{
    return QString(QDir::separator());
}

// The archive argument: names from lists come without the extension.
QString archiveArgument(const QString &name)
{
    return name.contains(QLatin1String(".zip")) ? name : name + QStringLiteral(".zip");
}

// An unpack program that outlives us would go on writing into a staging folder nobody checks
// or moves any more, and race with the next start: it gets killed when the thread that
// started it ends, which happens at the latest when the program ends, however it ends.
class TiedProcess : public QProcess
{
public:
    TiedProcess()
        : m_parent(::getpid())
    {
    }

protected:
    void setupChildProcess() override
    {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have died before the line above took effect.
        if (::getppid() != m_parent)
            ::_exit(127);
    }

private:
    const pid_t m_parent;
};

bool isUnsafeEntryPath(const QString &path)
{
    if (path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\')))
        return true;
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':'))
        return true;
    const QStringList parts = path.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    return parts.contains(QStringLiteral(".."));
}

} // namespace

Unzipper::Unzipper()
{
    qRegisterMetaType<UnzipInfo>("UnzipInfo");
    thread = new QThread;
    moveToThread(thread);
    thread->start(QThread::InheritPriority);
}

Unzipper::~Unzipper()
{
    thread->quit();
    thread->wait();
    delete thread;
    qDeleteAll(processes);
}

void Unzipper::add(const UnzipInfo &job)
{
    QMetaObject::invokeMethod(this, "addImpl", Qt::QueuedConnection, Q_ARG(UnzipInfo, job));
}

void Unzipper::arm()
{
    QMetaObject::invokeMethod(this, "armImpl", Qt::QueuedConnection);
}

QString Unzipper::program()
{
    return QStandardPaths::findExecutable(QStringLiteral("7za"));
}

QStringList Unzipper::arguments(const UnzipInfo &job)
{
    QStringList args;
    args << ((job.options & UnzipInfo::Flat) ? QStringLiteral("e") : QStringLiteral("x"));
    if (job.options & UnzipInfo::OutputFolder)
        args << QStringLiteral("-o") + job.outputFolder;
    // The name may come from a server list: it must never read as a switch.
    args << QStringLiteral("-y") << QStringLiteral("--") << archiveArgument(job.archiveName);
    return args;
}

bool Unzipper::entriesAreSafe(const QByteArray &listing)
{
    const QList<QByteArray> lines = listing.split('\n');
    bool inEntries = false;
    for (QByteArray line : lines) {
        line = line.trimmed();
        if (!inEntries) {
            // The archive's own block ends at a line of dashes; the entries follow.
            inEntries = line.startsWith("----------");
            continue;
        }
        const int equals = line.indexOf(" = ");
        const QByteArray key = equals > 0 ? line.left(equals) : line;
        const QByteArray value = equals > 0 ? line.mid(equals + 3).trimmed() : QByteArray();
        if (key == "Path") {
            if (isUnsafeEntryPath(QString::fromUtf8(value)))
                return false;
        } else if (key == "Attributes" || key == "Mode") {
            // Zip gives the Unix mode last among the attributes, tar as its own field. A link
            // would lead a later entry out of the target; devices, pipes and sockets have no
            // place in a package. A mode without a type ('0') is a plain file.
            const QList<QByteArray> words = value.split(' ');
            const QByteArray mode = words.isEmpty() ? QByteArray() : words.last();
            if (mode.size() == 10 && QByteArrayLiteral("lcbps").contains(mode.at(0)))
                return false;
        } else if (key.endsWith("Link") && !value.isEmpty()) {
            // Tar names a link's target ("Symbolic Link", "Hard Link") and prints no
            // "Attributes" line at all.
            return false;
        }
    }
    return inEntries;
}

void Unzipper::addImpl(const UnzipInfo &given)
{
    UnzipInfo job = given;
    if (job.outputFolder.isEmpty())
        job.outputFolder = job.archiveFolder + sep() + job.archiveName;

    QProcess *process = new TiedProcess;
    process->setProgram(program());
    process->setArguments(arguments(job));
    process->setWorkingDirectory(job.archiveFolder);
    // Its output is never read.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    if (job.options & UnzipInfo::DeleteArchive)
        process->setProperty("filename",
            QDir::toNativeSeparators(
                job.archiveFolder + sep() + job.archiveName + QStringLiteral(".zip")));
    if (job.options & UnzipInfo::ReportName)
        process->setProperty("id", job.archiveName);
    if (job.options & UnzipInfo::Move) {
        process->setProperty("src", job.outputFolder);
        process->setProperty("dest", job.moveTarget);
    }
    process->setProperty("archive", archiveArgument(job.archiveName));
    // The running count drops first, so that a batch's end may then reset it to 0.
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
        [this](int code, QProcess::ExitStatus) { slotProcessReturned(code); });
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
        &Unzipper::slotFinished);
    processes.append(process);
    startNext(process);
}

void Unzipper::startNext(QProcess *process)
{
    if (process)
        waiting.append(process);
    if (waiting.isEmpty() || running >= maxRunning)
        return;
    ++running;
    QProcess *next = waiting.takeFirst();
    if (!listArchive(next)) {
        qWarning() << "'unzip' refused archive:" << next->workingDirectory()
                   << next->property("archive").toString();
        dropJob(next);
        return;
    }
    next->start(QIODevice::ReadWrite);
    if (!next->waitForStarted(startTimeoutMs))
        dropJob(next);
}

void Unzipper::dropJob(QProcess *process)
{
    // A job that never ran has none of the after-actions; its archive stays.
    processes.removeAll(process);
    disconnect(process, nullptr, this, nullptr);
    if (armed && processes.isEmpty()) {
        armed = false;
        running = 0;
        emit signalFinishedAll();
    } else {
        slotProcessReturned(-1);
    }
    process->deleteLater();
}

bool Unzipper::listArchive(QProcess *process) const
{
    TiedProcess lister;
    lister.setWorkingDirectory(process->workingDirectory());
    lister.setStandardErrorFile(QProcess::nullDevice());
    lister.start(process->program(),
        {QStringLiteral("l"), QStringLiteral("-slt"), QStringLiteral("--"),
            process->property("archive").toString()});
    if (!lister.waitForStarted(startTimeoutMs))
        return false;
    if (!lister.waitForFinished(listTimeoutMs)) {
        lister.kill();
        lister.waitForFinished();
        return false;
    }
    if (lister.exitStatus() != QProcess::NormalExit || lister.exitCode() != 0)
        return false;
    return entriesAreSafe(lister.readAllStandardOutput());
}

void Unzipper::slotProcessReturned(int)
{
    --running;
    startNext(nullptr);
}

void Unzipper::slotFinished(int exitCode, QProcess::ExitStatus status)
{
    auto *process = qobject_cast<QProcess *>(sender());
    if (!process)
        return;
    // A crashed unpacker may have written half of the archive: only a clean end counts.
    if (status == QProcess::NormalExit && exitCode == 0) {
        const QString file = process->property("filename").toString();
        if (!file.isEmpty())
            QFile::remove(file);
        const QString id = process->property("id").toString();
        if (!id.isEmpty())
            emit signalUnzipFinished(id);
        const QString src = process->property("src").toString();
        const QString dest = process->property("dest").toString();
        if (!src.isEmpty() && !dest.isEmpty() && copyDirectory(src, dest, true)
            && isTreeCopied(src, dest))
            QDir(src).removeRecursively();
    }
    processes.removeAll(process);
    finishIfDone();
    process->deleteLater();
}

void Unzipper::finishIfDone()
{
    if (armed && processes.isEmpty()) {
        armed = false;
        running = 0;
        emit signalFinishedAll();
    }
}

void Unzipper::armImpl()
{
    if (processes.isEmpty()) {
        armed = false;
        running = 0;
        emit signalFinishedAll();
    } else {
        armed = true;
    }
}
