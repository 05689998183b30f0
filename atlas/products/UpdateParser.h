#pragma once

#include "products/Parser2.h"
#include "products/UpdateItem.h"

#include <QDomDocument>

// Reads an edition's update list: program, database and content updates, and map updates
// compared with the catalogue.
class UpdateParser : public Parser2
{
    Q_OBJECT
public:
    explicit UpdateParser(QObject *parent = nullptr);
    ~UpdateParser() override;

    // Codes of finishedAllRequests.
    enum Result {
        NotReadable = 126,
        MapItemsNotRead = 127,
        NetworkError = 130,
        HashMismatch = 131,
        ListRead = 132
    };

    void setTargets(UpdateLists *lists);
    void setInstallation(const InstallationInfo &info) { m_installation = info; }
    // The running edition's installed map versions and missing maps, taken from the
    // catalogue in the GUI thread before the request.
    void setCatalogueState(
        const QMap<QString, QString> &mapVersions, const QStringList &missingMaps);

    QDomDocument document;

    bool readUpdateItem(const QDomElement &element, const QString &key);
    bool readMapItems(const QDomDocument &doc);
    UpdateItemPtr readMapItem(const QDomElement &element, const QMap<QString, QString> &versions,
        const QStringList &missing) const;

protected:
    void parseData(const QByteArray &body, const QByteArray &hash, bool local) override;
    int networkErrorCode() const override { return NetworkError; }

private:
    UpdateLists m_ownLists;
    UpdateLists *m_lists = &m_ownLists;
    InstallationInfo m_installation;
    QMap<QString, QString> m_mapVersions;
    QStringList m_missingMaps;
};
