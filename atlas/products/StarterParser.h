#pragma once

#include "products/Parser2.h"
#include "products/UpdateItem.h"

#include <QDomDocument>

// Reads an edition's starter list: the items still to install, a newer program for this
// installation, and free maps; keeps a copy of the list.
class StarterParser : public Parser2
{
    Q_OBJECT
public:
    explicit StarterParser(QObject *parent = nullptr);
    ~StarterParser() override;

    // Codes of finishedAllRequests.
    enum Result {
        NotReadable = 7516,
        MapItemsNotRead = 7517,
        NetworkError = 7521,
        ListRead = 7526,
        HashMismatch = 7527,
        ListNotSaved = 7528
    };

    void setListFile(const QString &path) { listFile = path; }
    // The collections and links the reader fills; owned by the starter package manager.
    void setTargets(UpdateLists *lists, QStringList *registeredLinks);
    void setInstallation(const InstallationInfo &info) { m_installation = info; }

    QString listFile;
    QString produktId;
    bool programUpdate = false;
    // Items of the last list left out because an earlier edition of the run brought their
    // archive along.
    int sharedItems = 0;

    bool readItem(const QDomElement &element, const QString &key);
    UpdateItemPtr readFreeMapItem(const QDomElement &element) const;
    bool readMapItems(const QDomDocument &document);

protected:
    void parseReply(QNetworkReply *reply) override;
    int networkErrorCode() const override { return NetworkError; }

private:
    bool editionInstalled(const QString &id) const;

    UpdateLists m_ownLists;
    QStringList m_ownLinks;
    UpdateLists *m_lists = &m_ownLists;
    QStringList *m_links = &m_ownLinks;
    InstallationInfo m_installation;
};
