// make-register <rows.tsv> <pre_map.tsv> <out.db>
// Writes a register database: table VeltmarDigital1Register from the rows (name, register id,
// signature code, polygon; UTF-8, tab-separated) with the search form (search fold, upper case)
// and the phonetic key of each name, and table pre_map from the substitution pairs. The file
// appears whole or not at all.
#include "search/RegisterQuery.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

// Hands back the exit status 1, so main can report and leave in one statement.
int fail(const QString &message)
{
    std::fprintf(stderr, "make-register: %s\n", qPrintable(message));
    return 1;
}

// Appends one field list per non-blank line and stops at the first line with the wrong field
// count, leaving the earlier rows in the list. main relies on that check when it indexes r[0] to
// r[3] and p[0] to p[1] unguarded.
bool readTable(const QString &path, int columns, QList<QStringList> &rows, QString &error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    int lineNo = 0;
    while (!f.atEnd()) {
        // Counted before blank lines are skipped, so the number in an error message matches what a
        // text editor shows.
        ++lineNo;
        const QString line = QString::fromUtf8(f.readLine()).remove(QLatin1Char('\n'));
        if (line.isEmpty())
            continue;
        // Empty fields are kept by split: "a\t\tb" counts as three, so an empty column still
        // passes the check.
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() != columns) {
            error = QStringLiteral("%1:%2: %3 fields expected").arg(path).arg(lineNo).arg(columns);
            return false;
        }
        rows << fields;
    }
    return true;
}

// Prints the database error itself, which is why callers just return 1 instead of going through
// fail.
bool exec(QSqlQuery &q, const QString &sql)
{
    if (q.exec(sql))
        return true;
    std::fprintf(stderr, "make-register: %s\n", qPrintable(q.lastError().text()));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return fail(QStringLiteral("usage: make-register <rows.tsv> <pre_map.tsv> <out.db>"));
    QList<QStringList> rows;
    QList<QStringList> preMap;
    QString error;
    if (!readTable(args[1], 4, rows, error) || !readTable(args[2], 2, preMap, error))
        return fail(error);

    // The database is built in a folder that is deleted when main returns. An early return
    // therefore leaves the output path untouched.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return fail(QStringLiteral("no scratch folder"));
    const QString temp = scratch.filePath(QStringLiteral("register.db"));
    {
        // The braces end the lives of db and q before removeDatabase is called; Qt requires that
        // no query or handle still uses a connection being removed.
        QSqlDatabase db
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
        db.setDatabaseName(temp);
        if (!db.open())
            return fail(db.lastError().text());
        QSqlQuery q(db);
        // The chain stops at the first statement that fails. BEGIN puts all inserts into one
        // transaction, which spares SQLite a separate commit for each row.
        if (!exec(q,
                QStringLiteral("CREATE TABLE VeltmarDigital1Register (id INTEGER PRIMARY KEY, "
                               "anzeigename TEXT, registerid TEXT, signaturenCode INTEGER, "
                               "sucheingabe TEXT, sucheingabe_phon TEXT, polygon TEXT)"))
            || !exec(q, QStringLiteral("CREATE TABLE pre_map (pre_map_in TEXT, pre_map_out TEXT)"))
            || !exec(q, QStringLiteral("BEGIN")))
            return 1;
        q.prepare(
            QStringLiteral("INSERT INTO VeltmarDigital1Register (id, anzeigename, registerid, "
                           "signaturenCode, sucheingabe, sucheingabe_phon, polygon) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"));
        int id = 0;
        for (const QStringList &r : rows) {
            bool ok = false;
            const int code = r[2].toInt(&ok);
            if (!ok)
                return fail(QStringLiteral("signature code \"%1\" is no number").arg(r[2]));
            const QString search = foldSearchText(r[0], 0).toUpper();
            // Values bind by position, so these seven calls must keep the column order of the
            // INSERT. Each exec starts the positions over for the next row. Ids follow the input
            // order from 1.
            q.addBindValue(++id);
            q.addBindValue(r[0]);
            q.addBindValue(r[1]);
            q.addBindValue(code);
            q.addBindValue(search);
            // The phonetic key is made from the name as read, not from the folded upper-case form.
            q.addBindValue(phonetKey(r[0]));
            q.addBindValue(r[3]);
            if (!q.exec())
                return fail(q.lastError().text());
        }
        q.prepare(QStringLiteral("INSERT INTO pre_map (pre_map_in, pre_map_out) VALUES (?, ?)"));
        for (const QStringList &p : preMap) {
            q.addBindValue(p[0]);
            q.addBindValue(p[1]);
            if (!q.exec())
                return fail(q.lastError().text());
        }
        if (!exec(q, QStringLiteral("COMMIT")))
            return 1;
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("writer"));

    QFile in(temp);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(temp));
    // QSaveFile collects the bytes in a temporary file and replaces the target only in commit; a
    // failure before that keeps an existing output file.
    QSaveFile out(args[3]);
    if (!out.open(QIODevice::WriteOnly) || out.write(in.readAll()) < 0 || !out.commit())
        return fail(QStringLiteral("cannot write %1").arg(args[3]));
    std::printf("make-register: %d places written to %s\n", int(rows.size()), qPrintable(args[3]));
    return 0;
}
