/*
 * Keeps one SQLite connection to the register database and runs the searches over it. The
 * initialize overloads lead to the private one, which picks the main file and, for an edition with
 * a base product, attaches the edition's own file beside it. search() reopens a closed register
 * where allowed, folds and upper-cases the text, lets the register query write its hits into
 * m_results and, if asked, has the catalogue add kinds 4 to 7 to the same container. Callers get a
 * pointer to that member, so the next search on an open register overwrites what they hold.
 */
#include "search/RegisterSearch.h"

#include "catalogue/ZRMapManager.h"
#include "core/AppContext.h"
#include "core/ProduktContext.h"
#include "core/ProduktFileStructure.h"
#include "search/FoldText.h"
#include "search/SoundKeys.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QTableView>

#include <sqlite3.h>

namespace {

// An SQL identifier in double quotes, inner quotes doubled.
QString quotedName(const QString &name)
{
    // A table or schema name cannot be bound like a value, so it has to be quoted. Doubling keeps
    // an inner quote from ending the identifier early: a"b becomes "a""b".
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

const char partSchema[] = "part";

const int busyWaitMs = 1500;

// Every search reads the whole register table; with SQLite's default page cache of 2 MB each
// one reads the file again. Pages are cached as they are read, up to 64 MB per file.
void keepPagesCached(const QSqlDatabase &db, const QString &schema)
{
    // A negative cache_size counts KiB instead of pages, so 65536 means 64 MB whatever the page
    // size. The schema prefix limits the setting to one file; main and an attached file therefore
    // need a call each.
    QSqlQuery q(db);
    q.exec(QStringLiteral("pragma %1.cache_size = -65536").arg(quotedName(schema)));
}

} // namespace

RegisterSearch::RegisterSearch() = default;

RegisterSearch::~RegisterSearch()
{
    m_results.clear();
    m_query.registerIds.clear();
    closeConnection();
    // A connection whose open failed is still registered with Qt.
    if (m_connection) {
        m_connection.reset();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    m_connectionName.clear();
}

ZRMapManager *RegisterSearch::catalogue() const
{
    // A catalogue set explicitly wins. The running edition's is looked up on each call and not
    // stored, so a change of edition is followed.
    if (m_catalogue)
        return m_catalogue;
    AppContext *a = AppContext::instance();
    return a && a->produkt() ? a->produkt()->mapManager() : nullptr;
}

void RegisterSearch::initialize()
{
    AppContext *a = AppContext::instance();
    if (!a || !a->produkt())
        return;
    initialize(*a->produkt(), catalogue());
}

void RegisterSearch::initialize(const ProduktFileStructure &files, ZRMapManager *mapCatalogue)
{
    // A null argument leaves a catalogue set earlier in place.
    if (mapCatalogue)
        m_catalogue = mapCatalogue;
    initialize(files.path(ProduktFileStructure::RegisterDatabase),
        files.path(ProduktFileStructure::RessourcenFolder));
}

void RegisterSearch::initialize(const QString &registerFile, const QString &ressourcenFolder)
{
    // Remembered before the files are checked, so that a later search can try the same names again
    // even when this attempt finds a file missing.
    m_registerFile = registerFile;
    m_ressourcenFolder = ressourcenFolder;
    m_reopen = true;
    ZRMapManager *mapCatalogue = catalogue();
    QString mainFile = registerFile;
    if (!QFileInfo::exists(mainFile)) {
        closeConnection();
        return;
    }
    QString partFile;
    const bool withBasis = mapCatalogue && mapCatalogue->hasBasis();
    if (withBasis) {
        // With a base product the roles shift: for the basis "abc" the file zr1_abc.db becomes
        // main and the edition's own file becomes the part. The folder name is joined directly, so
        // it must end with its separator. If either file is missing, nothing is opened.
        const QString baseFile = QDir::toNativeSeparators(ressourcenFolder + QStringLiteral("zr1_")
            + mapCatalogue->basis() + QStringLiteral(".db"));
        if (!QFileInfo::exists(baseFile)) {
            closeConnection();
            return;
        }
        partFile = mainFile;
        mainFile = baseFile;
    }

    QMap<QString, QString> list = databaseList();
    auto openAll = [&] {
        open(mainFile);
        if (withBasis)
            attachDatabase(partFile, QLatin1String(partSchema));
    };
    // An open connection is kept only when a base product is in use, its main file is the wanted
    // one and a second database is attached; then just the part is exchanged. In the other cases
    // everything is closed and opened anew.
    if (list.isEmpty()) {
        openAll();
    } else if (list.size() == 1 || list.value(QStringLiteral("main")) != mainFile
        || (!withBasis && list.size() >= 2)) {
        closeConnection();
        list.clear();
        openAll();
    } else {
        // SQLite refuses a schema name already in use, so a different part file has to be detached
        // before the new one can take its place.
        if (list.value(QLatin1String(partSchema)) != partFile)
            detachDatabase(QLatin1String(partSchema));
        attachDatabase(partFile, QLatin1String(partSchema));
    }
}

void RegisterSearch::closeDatabase()
{
    // Cleared so that the next search does not open the file again; initialize sets it back.
    m_reopen = false;
    closeConnection();
}

void RegisterSearch::closeConnection()
{
    // A connection whose open failed is left registered here, and open() uses it again.
    if (!m_connection || !m_connection->isOpen())
        return;
    // The order matters: Qt warns about a connection still in use if removeDatabase runs while a
    // QSqlDatabase object for it exists.
    m_connection->close();
    m_connection.reset();
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool RegisterSearch::isOpen() const
{
    return m_connection && m_connection->isOpen();
}

bool RegisterSearch::open(const QString &path)
{
    if (isOpen())
        closeConnection();
    if (!m_connection) {
        m_connection = std::make_unique<QSqlDatabase>(QSqlDatabase::addDatabase(
            QStringLiteral("QSQLITE"), QLatin1String(QSqlDatabase::defaultConnection)));
        m_connectionName = m_connection->connectionName();
    }
    // Read only: the register is never written, and a missing file must not be created. A
    // register another process holds locked is waited for briefly, not the driver's 5 s on
    // every statement while the window waits.
    m_connection->setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(busyWaitMs));
    m_connection->setDatabaseName(path);
    const bool ok = m_connection->open();
    if (ok) {
        // The cache size and the SQL function belong to the connection and are lost when it
        // closes, so both are set up after each successful open.
        keepPagesCached(*m_connection, QStringLiteral("main"));
        registerMetaphone();
    }
    return ok;
}

void RegisterSearch::registerMetaphone()
{
    if (!m_connection)
        return;
    if (sqlite3 *db = sqliteHandle(*m_connection)) {
        // Makes sure the SQLite library is initialized before the function is created directly on
        // the handle, past Qt. A repeated call does nothing.
        sqlite3_initialize();
        createMetaphoneFunction(db);
    }
}

void RegisterSearch::registerSoundex()
{
    if (!m_connection)
        return;
    if (sqlite3 *db = sqliteHandle(*m_connection)) {
        sqlite3_initialize();
        createSoundexFunction(db);
    }
}

bool RegisterSearch::attachDatabase(const QString &file, const QString &schema)
{
    if (!isOpen())
        return false;
    QSqlQuery q(*m_connection);
    if (!q.prepare(QStringLiteral("attach database ? as %1").arg(quotedName(schema))))
        return false;
    // The path is bound as a value, so quotes in a file name need no escaping.
    q.addBindValue(file);
    q.exec();
    if (q.lastError().type() != QSqlError::NoError)
        return false;
    keepPagesCached(*m_connection, schema);
    return true;
}

bool RegisterSearch::detachDatabase(const QString &schema)
{
    if (!isOpen())
        return false;
    QSqlQuery q(*m_connection);
    q.exec(QStringLiteral("detach %1").arg(quotedName(schema)));
    return q.lastError().type() == QSqlError::NoError;
}

QMap<QString, QString> RegisterSearch::databaseList() const
{
    QMap<QString, QString> list;
    if (!isOpen())
        return list;
    QSqlQuery q(*m_connection);
    if (!q.exec(QStringLiteral("pragma database_list")))
        return list;
    while (q.next())
        list.insert(q.value(1).toString(), q.value(2).toString());
    return list;
}

SearchResults *RegisterSearch::search(
    const QString &text, const QStringList &registerIds, bool withCatalogue)
{
    // A register missing, locked or damaged at the last search may be back by now.
    if (!isOpen() && m_reopen)
        initialize(m_registerFile, m_ressourcenFolder);
    if (!isOpen()) {
        // After closeDatabase() a closed register is intended, so that case is not logged.
        if (m_reopen)
            qWarning().noquote() << "'register' could not be opened:" << m_registerFile;
        return nullptr;
    }
    const QString folded = foldSearchText(text, SearchFold);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_results.clear();
    m_query.results = &m_results;
    m_query.registerIds = registerIds;
    const QString upper = folded.toUpper();
    ZRMapManager *cat = catalogue();
    m_query.attached = cat && cat->hasBasis();
    // The substitutions change this text in place, so the query works on a copy and the catalogue
    // below still gets the unsubstituted text.
    QString queryText = upper;
    m_query.run(queryText, text);
    // Opened afresh by the next search: a file put back in place of a broken one is another
    // file than the one this connection holds.
    if (m_query.unreadable && m_reopen)
        closeConnection();
    if (withCatalogue && cat) {
        cat->results = &m_results;
        // The catalogue receives the same fold that was used on the typed text, so stored texts
        // can be brought into the same form.
        cat->fold = [](const QString &stored) { return foldSearchText(stored, SearchFold); };
        // The ids come from the parameter because the query's own list is emptied by its run.
        for (int kind = 4; kind <= 7; ++kind)
            cat->search(kind, upper, QStringList(registerIds));
    }
    QApplication::restoreOverrideCursor();
    return &m_results;
}

QSqlError RegisterSearch::lastError() const
{
    return m_connection ? m_connection->lastError() : QSqlError();
}

QStringList RegisterSearch::tables() const
{
    return isOpen() ? m_connection->tables(QSql::Tables) : QStringList();
}

bool RegisterSearch::dropTables(const QString &name)
{
    if (!isOpen())
        return false;
    QSqlQuery q(*m_connection);
    q.exec(QStringLiteral("drop table %1").arg(quotedName(name)));
    return q.exec(QStringLiteral("drop table %1").arg(quotedName(QStringLiteral("mod") + name)));
}

QSqlTableModel *RegisterSearch::createTableModel(const QString &table)
{
    // The model has no parent, so it belongs to the caller.
    auto *model = new QSqlTableModel(nullptr, m_connection ? *m_connection : QSqlDatabase());
    // QSqlTableModel escapes the table name through the driver.
    model->setTable(table);
    model->setEditStrategy(QSqlTableModel::OnManualSubmit);
    model->select();
    // The macro only marks the texts for translation; translate() looks them up when the model is
    // built. The loop below must run exactly over these entries.
    const char *labels[] = {QT_TRANSLATE_NOOP("RegisterSearch", "ID"),
        QT_TRANSLATE_NOOP("RegisterSearch", "Register"),
        QT_TRANSLATE_NOOP("RegisterSearch", "Name"), QT_TRANSLATE_NOOP("RegisterSearch", "XPos"),
        QT_TRANSLATE_NOOP("RegisterSearch", "YPos")};
    for (int c = 0; c < 5; ++c)
        model->setHeaderData(c, Qt::Horizontal,
            QCoreApplication::translate("RegisterSearch", labels[c]), Qt::EditRole);
    return model;
}

QTableView *createTableView(const QString &title, QAbstractItemModel *model)
{
    // The view has no parent and setModel takes no ownership, so the caller stays responsible for
    // both objects.
    auto *view = new QTableView;
    view->setModel(model);
    view->setWindowTitle(title);
    return view;
}
