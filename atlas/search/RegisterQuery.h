#pragma once

#include "catalogue/ZRMapSuche.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class QSqlDatabase;
struct sqlite3;

// One selected register row; equal rows share registerId, code, name and polygon.
struct RegisterRow
{
    QString registerId;
    int code = 0;
    QString name;
    QString polygon;
    QString input;

    bool operator==(const RegisterRow &o) const
    {
        return registerId == o.registerId && code == o.code && name == o.name
            && polygon == o.polygon;
    }
};

// A statement and the values bound to its placeholders, in order.
struct RegisterStatement
{
    QString sql;
    QVariantList values;
};

// How the last register statement ended: with its rows, cut short by a bound, or refused by the
// database (locked, damaged, not a register). Only an answered search found nothing.
enum class RegisterAnswer : int { Answered = 0, Stopped, Unreadable };

// Bounds of one search, far above any real register (a few hundred thousand short rows), so
// that only a broken or crafted database meets them. A statement that meets one ends with no
// hits and a line in the log; the result window says the search was stopped.
struct RegisterLimits
{
    int statementMs = 10000; // each statement, its rows read included
    int maxRows = 500000; // rows of the register statement
    qint64 maxChars = qint64(128) << 20; // characters of all those rows together
    int maxValueBytes = 1 << 20; // one text value (SQLite's length limit on the connection)
    int maxPreMapRows = 10000;
    // The substitutions' own time: a real table is a few hundred short rows, and the search
    // runs on the GUI thread, which must not wait the whole statement budget for them.
    int preMapMs = 500;
    int maxSearchText = 1024; // characters the substitutions may grow the text to
};

// Turns one search text into the register kinds 0 exact, 1 begins with, 2 contains and
// 3 similar (found by the sound key or a substitution but passing no text test). Runs on Qt's
// default connection; every outside value is bound, never pasted into the statement.
class RegisterQuery
{
public:
    enum Kind { Exact = 0, BeginsWith = 1, Contains = 2, Similar = 3 };

    QStringList registerIds; // restriction to these maps; emptied after each run
    bool attached = false; // schema "part" (the edition on top of a base product) is attached
    SearchResults *results = nullptr;
    RegisterLimits limits;
    // The last run's register statement met a bound: its empty kinds are no answer.
    bool stopped = false;
    // The last run's register statement failed: the database could not be read.
    bool unreadable = false;

    // text: folded and upper-cased, changed in place by the substitutions; userText: as typed.
    void run(QString &text, const QString &userText);
    void applyPreMap(QString &text);
    void execute(const QString &text, const QString &userText);
    RegisterStatement buildSql(
        const QString &phonKey, const QString &text, bool useMetaphone) const;

    // Keeps the first of equal rows whose input equals text, else the last one returned; a
    // replaced row moves to the end.
    static QList<RegisterRow> mergeRows(const QList<RegisterRow> &rows, const QString &text);
    // q: the typed text, typographically folded and upper-cased; typed: the same with "AE",
    // "OE" and "UE" read as the umlauts a German keyboard may lack (empty when there are none).
    // folded: the search text in the form the register stores (search-folded, upper-cased,
    // substituted).
    static int rank(const QString &input, const QString &q, const QString &typed = QString(),
        const QString &folded = QString());
    static QString typedUmlauts(const QString &q);

    RegisterAnswer answer() const
    {
        return unreadable ? RegisterAnswer::Unreadable
            : stopped     ? RegisterAnswer::Stopped
                          : RegisterAnswer::Answered;
    }

private:
    // The substitutions found the database locked: the register statement would wait again.
    bool m_busy = false;
};

// The sqlite3 handle under a Qt connection, or null for another driver.
sqlite3 *sqliteHandle(const QSqlDatabase &db);

QString phonetKey(const QString &text);
QString umlautFold(const QString &text, bool shortForm);
QString normalizeForSearch(const QString &text);
// UTF-8 round trip through the fold; mode 0 search fold, 1 typographic fold.
QString foldSearchText(const QString &text, int mode);
