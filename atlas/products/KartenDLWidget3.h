#pragma once

#include "products/Copier.h"
#include "products/Unzipper.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>

class DirectoryLocks;
class ProduktContext;
class QButtonGroup;
class QTreeWidgetItem;
class SimpleDownloadManager;
class Unzip2;
class UpdateManager;
namespace Ui {
class KartenDLWidget3;
}

// The download and update page: one tree of everything the running edition can fetch (the
// program, its maps by topic, new maps, further resources), ticked by the user and fetched
// one after another, checked, unpacked into staging folders and copied into place.
class KartenDLWidget3 : public QWidget
{
    Q_OBJECT
public:
    explicit KartenDLWidget3(QWidget *parent = nullptr);
    ~KartenDLWidget3() override;

    // Button ids of the page's button group.
    enum Button { Load = 1234, Cancel = 1235, OnlyAll = 1236, Refresh = 1242 };
    // State codes of the status column.
    enum State {
        Loaded = 1243,
        NotLoaded = 1244,
        Update = 1245,
        New = 1246,
        Failed = 1247,
        Downloading = 1248
    };
    // Item data roles (column 2 unless noted).
    enum Role {
        MapIdRole = Qt::UserRole + 10,
        ProgressRole = Qt::UserRole + 35, // column 1
        StateRole = Qt::UserRole + 36,
        SizeRole = Qt::UserRole + 37,
        UrlRole = Qt::UserRole + 38,
        MapFlagRole = Qt::UserRole + 39,
        RegisterFlagRole = Qt::UserRole + 40,
        TargetRole = Qt::UserRole + 41,
        KindRole = Qt::UserRole + 43,
        InitialStateRole = Qt::UserRole + 45,
        ProgramFlagRole = Qt::UserRole + 47,
        HashRole = Qt::UserRole + 50,
        KeyRole = Qt::UserRole + 51,
        TopLevelRole = Qt::UserRole + 52,
        SecondLevelRole = Qt::UserRole + 53
    };

    // Folders and workers of a run; empty or null ones are the program's.
    void setFolders(const QString &download, const QString &material, const QString &data);
    void setWorkers(Unzip2 *unzipper, Copier *copier, UpdateManager *updateManager);
    UpdateManager *updateManager();

    QTreeWidgetItem *groupItem(const QString &title) const;
    QList<QTreeWidgetItem *> leaves() const;
    static QString sizeText(qint64 bytes);

    void retranslate();
    void clearTree();
    void lockUpdateControls();
    void setPendingMapIds(const QStringList &ids);
    // Maps to tick once the next update check has listed the offer.
    const QStringList &pendingMapIds() const { return m_pendingMapIds; }
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    void rebuildTree();
    qint64 selectionSize();
    void showSize(qint64 size);
    void offeredSize();
    void showDownloadPage();

    Ui::KartenDLWidget3 *form() const { return ui.get(); }

signals:
    // The staged material is in place: the edition's catalogues are to be reloaded, and then
    // setBusy(false). Also sent when the page is not in a running program.
    void signalCatalogueReload();
    // A run has ended without reaching the copy phase, a file of it failed, its copying did
    // not finish, or a staged catalogue or register was refused.
    void signalRunFailed();
    // A map's archive is about to be fetched: views showing the map let go of it.
    void signalMapReplaced(const QString &mapId);

public slots:
    void slotItemClicked(QTreeWidgetItem *item, int column);
    void slotButtonClicked(int id);
    void slotHasUpdate();
    void slotCheckForUpdate();
    void slotNewMaps();
    void slotFinished(int index, const QByteArray &hash);
    void slotProgress(int percentage, int index);
    void slotBytesReceived(qint64 received, qint64 total, int index);
    void slotFinishedAll();
    void slotCopyFinished();

private:
    // The edition the program runs, where there is one.
    static ProduktContext *runningEdition();
    void loadStateIcons();
    QTreeWidgetItem *addTopLevelItem(const QString &title);
    QTreeWidgetItem *secondLevelItem(QTreeWidgetItem *parent, int n, const QString &title);
    QTreeWidgetItem *leafItem(QTreeWidgetItem *parent, int n);
    void setState(QTreeWidgetItem *item, int state, bool initial);
    void setDownload(QTreeWidgetItem *item, const QString &url, qint64 size, const QString &hash);
    bool addProgramItems();
    void addMapItems();
    void addNewMapItems();
    void addResourceItems();
    void expandOfferedGroups(QTreeWidgetItem *item);
    void tickUpdates(QTreeWidgetItem *item);
    void tickAll();
    void preselectMap(const QString &mapId);
    void syncBlendGroup(QTreeWidgetItem *item, Qt::CheckState state);
    void startRun();
    void cancelRun();
    void collectChecked(QTreeWidgetItem *item);
    void startItem(int index);
    bool processDownloadedFile(QTreeWidgetItem *item, const QByteArray &hash);
    QString archiveName(QTreeWidgetItem *item) const;
    void copyPhase();
    void markRejectedRows();
    void restoreCollectedRows();
    void offerArrivedRowsAgain();
    void forgetArrivedDownloads();
    QString heldListPath();
    bool placeHeldList(const QString &held);
    void dropHeldList(const QString &held);
    void markRowFailed(QTreeWidgetItem *item);
    void removeUnpackArchives();
    bool volumeHoldsSelection() const;
    void tellSpaceIsShort();
    DirectoryLocks *directoryLocks();
    Unzip2 *unzipper() const;
    Copier *copier() const;
    QString downloadFolder() const;
    QString materialFolder() const;
    QString dataFolder() const;
    QString staging(const QString &relative) const;
    void information(const QString &text);

    std::unique_ptr<Ui::KartenDLWidget3> ui;
    QButtonGroup *m_buttons = nullptr;
    SimpleDownloadManager *m_downloadManager = nullptr;
    QMap<int, QPixmap> m_stateIcons;
    QMap<int, QString> m_stateTexts;
    bool m_busy = false;
    QList<QTreeWidgetItem *> m_queue;
    QList<UnzipInfo> m_unpackJobs;
    QStringList m_unpackedArchives;
    QList<CopyInfo> m_copyJobs;
    QList<QTreeWidgetItem *> m_failedExtras;
    // Register rows whose file arrived whole and passed its hash in this run.
    QStringList m_arrivedKeys;
    // Register rows installed by an earlier run since the tree was built.
    QStringList m_installedKeys;
    // Rows whose file arrived in this run, with whether they were disabled before it.
    QList<QPair<QTreeWidgetItem *, bool>> m_arrivedRows;
    // The run recorded nothing as installed: it must not end in the success message.
    bool m_nothingRecorded = false;
    // Rows shown loaded as soon as the run collected them (the catalogue row).
    QList<QTreeWidgetItem *> m_loadedAtCollection;
    // Staged start files that did not read as their kind and were not copied.
    QStringList m_rejectedFiles;
    bool m_runError = false;
    bool m_databaseSelected = false;
    bool m_registerSelected = false;
    bool m_programUpdate = false;
    bool m_updatesPresent = false;
    bool m_newMapsPresent = false;
    bool m_userCheck = false;
    // An update check runs; its offer replaces the rows shown.
    bool m_checking = false;
    bool m_unpacking = false;
    bool m_copying = false;
    QStringList m_pendingMapIds;
    qint64 m_runTotal = 0;
    qint64 m_finishedBytes = 0;
    qint64 m_currentFileTotal = 0;
    int m_currentIndex = 0;
    qint64 m_selectionSize = 0;
    std::unique_ptr<DirectoryLocks> m_locks;
    QString m_updateTexts;
    QString m_downloadFolder;
    QString m_materialFolder;
    QString m_dataFolder;
    QPointer<Unzip2> m_unzipper;
    QPointer<Copier> m_copier;
    QPointer<UpdateManager> m_updateManager;
};
