#pragma once

#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QString>

class QThread;

// One copy job; a job is a move: its source goes once it is copied.
struct CopyInfo
{
    enum Option {
        CopyDirectory = 0x01,
        CopyWithProgress = 0x02,
        Replace = 0x08,
        Subfolders = 0x10
    };

    QString sourceFolder;
    QString targetFolder;
    qint32 options = 0;

    bool operator==(const CopyInfo &other) const
    {
        return sourceFolder == other.sourceFolder && targetFolder == other.targetFolder
            && options == other.options;
    }
};
Q_DECLARE_METATYPE(CopyInfo)

// Copies unpacked folders into their place in its own thread, one job at a time.
class Copier : public QObject
{
    Q_OBJECT
public:
    Copier();
    ~Copier() override;

    void add(const CopyInfo &job);
    void arm();

    // Copies the tree file by file, replacing existing files, with one progress step per
    // file; true only when every file arrived.
    bool copyRecursively(const QString &sourceFolder, const QString &targetFolder);

signals:
    void signalCopyFinished();
    void signalCopyProgress(int files);

private:
    Q_INVOKABLE void addImpl(const CopyInfo &job);
    Q_INVOKABLE void armImpl();
    void startNext(const CopyInfo &job, bool append);
    void runJob(const CopyInfo &job);
    bool copyFolder(const CopyInfo &job, const QString &source, const QString &target);

    QThread *thread = nullptr;
    QMutex mutex;
    QList<CopyInfo> jobs;
    QList<CopyInfo> waiting;
    int running = 0;
    bool armed = false;
};
