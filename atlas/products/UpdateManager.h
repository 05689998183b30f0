#pragma once

#include "products/UpdateItem.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

class QDomDocument;
class QProgressIndicator;
class UpdateParser;
class VersionParser;
class QWidget;

// Finds out what of the running edition is out of date: compares the edition's local list file
// with the content server's list and leaves the result in four collections read by the
// download page and the starter-package manager. Every check ends with signalUpdates.
class UpdateManager : public QObject
{
    Q_OBJECT
public:
    explicit UpdateManager(QObject *parent = nullptr);
    ~UpdateManager() override;

    // Request kinds of request().
    enum Kind { ListRequest = 3, VersionRequest = 5, LocalList = 10 };

    // The edition a check is about: its product id and its local list file. Without them the
    // running edition's are used.
    void setEdition(const QString &produktId, const QString &listFile);
    void setInstallation(const InstallationInfo &info) { m_installation = info; }
    // The local list file a check reads.
    QString editionListFile() const;
    void setCatalogueState(const QMap<QString, QString> &mapVersions, const QStringList &missing);

    void check(bool interactive);
    void request(int kind, const QString &produktId);

    QMap<QString, UpdateItemPtr> &updates() { return m_lists.updates; }
    QMap<QString, UpdateItemPtr> &mapUpdates() { return m_lists.mapUpdates; }
    QMap<QString, UpdateItemPtr> &newMaps() { return m_lists.newMaps; }
    QMap<QString, QStringList> &topicMaps() { return m_lists.topicMaps; }
    const QMap<QString, QString> &localVersions() const { return m_lists.localVersions; }
    // Whether the installed list records a version of the entry ("database": its update
    // value), and the title it gives the entry.
    bool hasInstalledVersion(const QString &key) const;
    QString installedTitle(const QString &key) const;
    // The collections as one, for the list readers.
    UpdateLists *lists() { return &m_lists; }
    void clear();

    void setListPath(const QString &path) { listPath = path; }
    // Write the list of the last check as the installed one (keepOldVersions first turns the
    // given entries back to their installed versions). The list is kept until the next check,
    // so every run until then can record itself. False only when there was a list and it
    // could not be written; the old file then stays.
    bool saveList();
    bool keepOldVersions(const QStringList &keys);
    bool installProgramUpdate(const QString &folder);
    // Offers to run the downloaded installer of the entry; true when it was started and the
    // program is ending.
    static bool offerInstall(const QString &folder, const UpdateItemPtr &item);
    // Where offerInstall looks for the installer of the entry.
    static QString installerPath(const QString &folder, const UpdateItem &item);

    void setIndicator(QProgressIndicator *indicator);
    void startIndicator();
    void stopIndicator();
    bool isIndicatorRunning() const;

    void stopWorkers();
    void deleteParsers(bool both);
    VersionParser *versionParser();
    UpdateParser *updateParser();

    bool failed = false;
    bool automatic = false;
    QByteArray localList;
    QString listPath;

signals:
    void signalUpdates();

public slots:
    void slotWorkerFinished(int code);

private:
    void step(int code);
    void retryAfterNotice(int kind);
    QString editionId() const;
    bool listFromLocal() const;
    bool saveCheckedList(const QStringList &keepOld);

    UpdateLists m_lists;
    QPointer<QProgressIndicator> m_indicator;
    std::unique_ptr<VersionParser> m_versionParser;
    std::unique_ptr<UpdateParser> m_updateParser;
    // The list the last check read, taken from its worker at the first save.
    std::unique_ptr<QDomDocument> m_checkedList;
    InstallationInfo m_installation;
    QMap<QString, QString> m_localTitles;
    QMap<QString, QString> m_mapVersions;
    QStringList m_missingMaps;
    QString m_produktId;
    QString m_listFile;
    // The list worker's last batch came from the local list.
    bool m_localBatch = false;
};
