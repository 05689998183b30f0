#pragma once

#include "products/Copier.h"
#include "products/Unzipper.h"
#include "products/UpdateItem.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class DirectoryLocks;
class Produktansicht;
class SimpleDownloadManager;
class StarterParser;
class Unzip2;
class UpdateManager;

// Installs the starter material of one or more editions from the content server: per edition
// its starter list, every listed archive downloaded and checked, then all archives unpacked
// into staging folders below the download folder and copied into place. A newer program on
// offer is downloaded instead and handed to the installer offer. Every run ends with one
// signalStarterPaketCode(3); the failed flag and the status tell how.
class StarterPaketManager : public QObject
{
    Q_OBJECT
public:
    explicit StarterPaketManager(QObject *parent = nullptr);
    ~StarterPaketManager() override;

    // Step codes; the same values are the status.
    enum Code {
        NoFailure = 7513,
        ListNotReadable = 7516,
        ListNotEvaluated = 7517,
        ListRequestFailed = 7521,
        ProgramNotInstalled = 7522,
        Continue = 7523,
        CopyDone = 7524,
        NoDownloadInfo = 7525,
        ListRead = 7526,
        ListHashMismatch = 7527,
        ListNotSaved = 7528,
        DownloadFailed = 7529,
        FolderLocked = 7530,
        // A staged archive was not unpacked or staged material not copied in full.
        InstallIncomplete = 7531,
        // The mark of the unpack could not be written (a full disk).
        StagingNotMarked = 7532
    };
    enum { RunEnded = 3 };

    // Folders of a run; empty ones are the program's (download folder "Download", the
    // platform data folder and the edition's material folder).
    void setDownloadFolder(const QString &folder) { m_downloadFolder = folder; }
    void setDataFolder(const QString &folder) { m_dataFolder = folder; }
    using MaterialFolderOf = std::function<QString(const QString &produktId)>;
    void setMaterialFolderOf(MaterialFolderOf materialFolderOf);
    void setInstallation(const InstallationInfo &info) { m_installation = info; }
    // The workers the run uses; by default the program's.
    void setWorkers(Unzip2 *unzipper, Copier *copier, UpdateManager *updateManager);
    // Where progress is shown; none by default outside the program.
    void setProgressView(Produktansicht *view);

    void start(const QStringList &produktIds);

    bool failed = false;
    int status = NoFailure;

    QString downloadFolder() const;
    QString dataFolder() const;
    QString materialFolder(const QString &produktId) const;

signals:
    void signalStarterPaketCode(int code);

public slots:
    void slotWorkerFinished(int code);
    void slotProgress(int percentage, int position);
    void slotFinished(int position, const QByteArray &hash);
    void slotFinishedAll();
    void slotCopyFinished();
    void slotCopyProgess(int count);

private:
    void step(int code);
    void fail(int code);
    void requestStarterList(const QString &produktId);
    void offerUpdateAndDownload();
    void continueRun();
    void endRun();
    void showDownloadText(int position);
    bool handleDownloadedItem(const UpdateItem &item, const QByteArray &contentHash);
    void deleteDownloadManager();
    void downloadAt(int position);
    UpdateItemPtr programItem() const;
    int positionOfKey(const QString &key) const;
    QMap<QString, UpdateItemPtr> &updates();
    SimpleDownloadManager *downloadManager();
    Produktansicht *progressView() const;
    Unzip2 *unzipper() const;
    Copier *copier() const;
    UpdateManager *updateManager() const;
    QString stagingFolder(const QStringList &parts) const;

    QStringList m_registeredLinks;
    SimpleDownloadManager *m_downloadManager = nullptr;
    QStringList m_editionQueue;
    int m_editionCount = 0;
    std::unique_ptr<StarterParser> m_listWorker;
    QString m_produktId;
    QList<UnzipInfo> m_unpackJobs;
    // Archives unpacked in this run, checked once the unpack worker is done.
    QStringList m_unpackedArchives;
    QList<CopyInfo> m_copyJobs;
    int m_fileTotal = 0;
    int m_filesDone = 0;
    bool m_programFlag = false;
    QString m_programKey;
    std::unique_ptr<DirectoryLocks> m_locks;
    QString m_downloadFolder;
    QString m_dataFolder;
    MaterialFolderOf m_materialFolderOf;
    InstallationInfo m_installation;
    QPointer<Unzip2> m_unzipper;
    QPointer<Copier> m_copier;
    QPointer<UpdateManager> m_updateManager;
    QPointer<Produktansicht> m_progressView;
};
