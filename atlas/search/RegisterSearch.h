#pragma once

#include "search/RegisterQuery.h"

#include <QMap>
#include <QSqlError>
#include <QString>
#include <QStringList>

#include <memory>

class QSqlDatabase;
class QSqlTableModel;
class QTableView;
class QAbstractItemModel;
class ProduktFileStructure;
class ZRMapManager;

// The one connection to the edition's register database ("zr1_<product id>.db"), opened read
// only; an edition on top of a base product opens the base product's register as main and
// attaches its own as "part". Runs the register query and the catalogue search.
class RegisterSearch
{
public:
    RegisterSearch();
    ~RegisterSearch();
    RegisterSearch(const RegisterSearch &) = delete;
    RegisterSearch &operator=(const RegisterSearch &) = delete;

    // The running edition's files and catalogue.
    void initialize();
    void initialize(const ProduktFileStructure &files, ZRMapManager *catalogue);
    void closeDatabase();
    void closeConnection();
    bool isOpen() const;
    bool open(const QString &path);
    void registerMetaphone();
    void registerSoundex();
    bool attachDatabase(const QString &file, const QString &schema);
    bool detachDatabase(const QString &schema);
    QMap<QString, QString> databaseList() const;

    // Null when no database is open, also after trying again to open what initialize named;
    // the results stay valid until the next search.
    SearchResults *search(const QString &text, const QStringList &registerIds, bool withCatalogue);

    // The catalogue for the base-product check and kinds 4 to 7 (the running edition's when unset).
    void setCatalogue(ZRMapManager *catalogue) { m_catalogue = catalogue; }

    QSqlError lastError() const;
    QStringList tables() const;
    bool dropTables(const QString &name);
    QSqlTableModel *createTableModel(const QString &table);

    const RegisterQuery &query() const { return m_query; }
    // The bounds of each search; tests and harnesses lower them.
    RegisterLimits &limits() { return m_query.limits; }

private:
    ZRMapManager *catalogue() const;
    void initialize(const QString &registerFile, const QString &ressourcenFolder);

    std::unique_ptr<QSqlDatabase> m_connection;
    QString m_connectionName;
    RegisterQuery m_query;
    SearchResults m_results;
    ZRMapManager *m_catalogue = nullptr;
    // The files of the last initialize, opened again by a search that finds the register
    // closed, until closeDatabase gives it up for a download.
    QString m_registerFile;
    QString m_ressourcenFolder;
    bool m_reopen = false;
};

QTableView *createTableView(const QString &title, QAbstractItemModel *model);

// A double-clicked register hit: map id, signature code, name and path text ("x,y x,y ...").
struct RegisterHitRecord
{
    QString mapId;
    int code = 0;
    QString name;
    QString path;
};

struct MapObjectInfo;
// The map object of a hit, its outline parsed from the path text. The search is not read.
MapObjectInfo mapObjectInfoOf(RegisterSearch *search, const RegisterHitRecord &row);
