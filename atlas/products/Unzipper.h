#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QProcess>
#include <QString>

class QThread;

// One unpack job; travels by value into the worker thread.
struct UnzipInfo
{
    enum Option {
        DeleteArchive = 0x01,
        ReportName = 0x02,
        Flat = 0x04,
        // The copy worker's "replace the target" bit; callers pass it along with unpack jobs,
        // where it has no effect.
        ReplaceTarget = 0x08,
        Move = 0x10,
        OutputFolder = 0x20
    };

    QString archiveFolder;
    QString archiveName;
    qint32 options = 0;
    QString moveTarget;
    QString outputFolder;
    QString spare;
};
Q_DECLARE_METATYPE(UnzipInfo)

// Runs the 7-Zip console program for each job in its own thread, at most four at once. Every
// archive is listed first, and one holding absolute paths, ".." or links is not unpacked.
class Unzipper : public QObject
{
    Q_OBJECT
public:
    Unzipper();
    ~Unzipper() override;

    // GUI side: both are queued into the worker thread.
    void add(const UnzipInfo &job);
    void arm();

    static constexpr int maxRunning = 4;
    static constexpr int startTimeoutMs = 40000;
    static constexpr int listTimeoutMs = 120000;

    // The unpack program: "7za" found on PATH.
    static QString program();
    static QStringList arguments(const UnzipInfo &job);
    // Entry paths of a listing by "7za l -slt"; false when the listing holds an absolute
    // path, a ".." component or a link.
    static bool entriesAreSafe(const QByteArray &listing);

signals:
    void signalUnzipFinished(const QString &id);
    void signalFinishedAll();

private slots:
    void slotFinished(int exitCode, QProcess::ExitStatus status);
    void slotProcessReturned(int exitCode);

private:
    Q_INVOKABLE void addImpl(const UnzipInfo &job);
    Q_INVOKABLE void armImpl();
    void startNext(QProcess *process);
    void dropJob(QProcess *process);
    bool listArchive(QProcess *process) const;
    void finishIfDone();

    QThread *thread = nullptr;
    QList<QProcess *> processes;
    QList<QProcess *> waiting;
    int running = 0;
    bool armed = false;
};
