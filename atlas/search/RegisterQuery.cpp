/*
 * Searches the place-name register and sorts the hits by how closely they match what was typed.
 * The text first goes through the substitutions stored in the database, then into one SQL
 * statement that compares by sound and by substring; equal rows are merged and each remaining one
 * is ranked. Both statements run under a time and size budget, and a stopped or failed search
 * delivers no hits rather than some of them. The substitution step must run before the query,
 * since it passes on both the changed text and whether the database was locked. Helpers for
 * folding and sound keys stand alongside.
 */
#include "search/RegisterQuery.h"

#include "search/FoldText.h"
#include "search/Phonet.h"
#include "search/SoundKeys.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextCodec>

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

const char registerTable[] = "VeltmarDigital1Register";
// execute() reads these columns by position, so a change of order has to be made there too. The
// space at the end separates the list from FROM.
const char columnList[]
    = "anzeigename, registerid, signaturenCode, sucheingabe, id, sucheingabe_phon, polygon ";

// LIKE pattern for a substring, with the wildcards of the text taken literally (ESCAPE '\').
QString containsPattern(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    // The backslash is escaped as well, being the escape character itself: A_1 becomes %A\_1%. The
    // single pass never escapes a backslash it has just added.
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

uint qHash(const RegisterRow &r, uint seed = 0)
{
    // input is left out, because mergeRows() has to find rows that are equal but for their input.
    return ::qHash(r.registerId, seed) ^ ::qHash(r.code, seed) ^ ::qHash(r.name, seed)
        ^ ::qHash(r.polygon, seed);
}

// Points to a row instead of copying it, so the row must stay where it is as long as the key is in
// a hash.
struct RowKey
{
    const RegisterRow *row;
    bool operator==(const RowKey &o) const { return *row == *o.row; }
};

uint qHash(const RowKey &k, uint seed = 0)
{
    return qHash(*k.row, seed);
}

// SQLite steps between two looks at the clock.
const int progressSteps = 1000;

// Holds one statement on the default connection to its budget: SQLite asks the progress
// handler every few steps and gives up when it answers 1, and the caller looks at the same
// clock while it reads the rows. No text value longer than the limit leaves SQLite.
class StatementBudget
{
public:
    // timeStop: how a stop by the clock is named in the log.
    StatementBudget(const RegisterLimits &limits, int ms, const char *timeStop)
        : m_ms(ms)
        , m_timeStop(timeStop)
        , m_handle(sqliteHandle(
              QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false)))
    {
        // The clock has to run before the handler is installed, since the handler reads it.
        m_clock.start();
        if (m_handle) {
            sqlite3_limit(m_handle, SQLITE_LIMIT_LENGTH, limits.maxValueBytes);
            sqlite3_progress_handler(m_handle, progressSteps, &StatementBudget::onProgress, this);
        }
    }
    ~StatementBudget()
    {
        // The handler holds a pointer to this object, so it must go before the object does; this
        // is also why copying is ruled out. The length limit stays set on the connection.
        if (m_handle)
            sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
    }
    StatementBudget(const StatementBudget &) = delete;
    StatementBudget &operator=(const StatementBudget &) = delete;

    bool expired() const { return m_clock.hasExpired(m_ms); }
    const char *timeStop() const { return m_timeStop; }

    // Why a statement was stopped, or null when it ran to its end or failed otherwise.
    const char *stopOf(const QSqlError &error) const
    {
        if (error.type() == QSqlError::NoError)
            return nullptr;
        const int code = error.nativeErrorCode().toInt();
        // An interrupt can have other causes than this handler, so it counts as a time stop only
        // when the budget has really run out.
        if (code == SQLITE_INTERRUPT && expired())
            return m_timeStop;
        if (code == SQLITE_TOOBIG)
            return "a value over the length limit";
        return nullptr;
    }

private:
    static int onProgress(void *self)
    {
        return static_cast<const StatementBudget *>(self)->expired() ? 1 : 0;
    }

    int m_ms;
    const char *m_timeStop;
    sqlite3 *m_handle;
    QElapsedTimer m_clock;
};

// Another process holds a lock on the database; the driver has already waited for it.
bool isBusy(const QSqlError &error)
{
    if (error.type() == QSqlError::NoError)
        return false;
    // SQLITE_BUSY_SNAPSHOT, for instance, is 517, and 517 & 0xff is 5, SQLITE_BUSY.
    const int code = error.nativeErrorCode().toInt() & 0xff; // primary code of an extended one
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

} // namespace

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant v = db.isValid() && db.driver() ? db.driver()->handle() : QVariant();
    // The type name is compared before the cast because another driver's handle is a pointer of a
    // different kind. The variant holds the pointer itself, hence the double indirection.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.data());
}

QString foldSearchText(const QString &text, int mode)
{
    try {
        return QString::fromUtf8(foldText(text.toUtf8(), mode));
    } catch (const FoldError &) {
        // A QString always converts to well-formed UTF-8; nothing half-folded leaves here.
        return QString();
    }
}

QString phonetKey(const QString &text)
{
    QTextCodec *codec = QTextCodec::codecForName("Windows-1252");
    const QByteArray src = codec->fromUnicode(text);
    // Room for 255 characters and the zero byte; phonet() cuts a longer key to that length.
    char dest[256] = {};
    const int n = phonet(src.constData(), dest, int(sizeof dest), PhonetGerman);
    if (n < 0)
        return QString();
    return codec->toUnicode(dest, int(qstrnlen(dest, sizeof dest)));
}

void RegisterQuery::run(QString &text, const QString &userText)
{
    // Changes the caller's text as well, so after run() it holds the form that was searched for.
    applyPreMap(text);
    execute(QString(text), userText);
}

void RegisterQuery::applyPreMap(QString &text)
{
    // The budget must exist before the query object, whose constructor already runs the statement.
    // Being declared first, it also outlives the query.
    const StatementBudget budget(
        limits, std::min(limits.preMapMs, limits.statementMs), "over their time budget");
    QSqlQuery q(QStringLiteral("SELECT %1 FROM %2")
                    .arg(QStringLiteral("pre_map_in, ") + QStringLiteral("pre_map_out"),
                        QStringLiteral("pre_map")));
    // Worked on a copy: a statement that fails or is stopped leaves the text as it was.
    QString work = text;
    const char *stop = nullptr;
    int rows = 0;
    while (q.next()) {
        // Exactly maxPreMapRows rows are still accepted; one more drops the whole set, not just
        // the surplus.
        if (++rows > limits.maxPreMapRows)
            stop = "too many substitutions";
        else if (budget.expired())
            stop = budget.timeStop();
        if (stop)
            break;
        const QString in = q.value(0).toString();
        const QString out = q.value(1).toString();
        if (in.isEmpty() || !work.contains(in, Qt::CaseInsensitive))
            continue;
        // The text may not grow past its limit; a substitution that would is left out.
        const qint64 grown
            = work.size() + qint64(work.count(in, Qt::CaseInsensitive)) * (out.size() - in.size());
        if (grown > limits.maxSearchText && grown > work.size())
            continue;
        // Each substitution works on the result of those before it, so the order in which the rows
        // arrive matters.
        work.replace(in, out, Qt::CaseInsensitive);
    }
    if (!stop)
        stop = budget.stopOf(q.lastError());
    // Handed to execute(), which then does not wait for the same lock.
    m_busy = isBusy(q.lastError());
    if (stop) {
        qWarning() << "'register' substitutions left out:" << stop;
        return;
    }
    // Any other failure, such as a database without this table, leaves the text unchanged and the
    // search goes on.
    if (q.lastError().type() == QSqlError::NoError)
        text = work;
}

RegisterStatement RegisterQuery::buildSql(
    const QString &phonKey, const QString &text, bool useMetaphone) const
{
    RegisterStatement st;
    QString restriction;
    QVariantList restrictionValues;
    if (!registerIds.isEmpty()) {
        // The ids are bound as values; only the number of placeholders depends on them.
        QStringList parts;
        for (const QString &id : registerIds) {
            parts << QStringLiteral("registerid = ?");
            restrictionValues << id;
        }
        restriction
            = QStringLiteral(" (") + parts.join(QStringLiteral(" OR ")) + QStringLiteral(" ) AND ");
    }
    const QString pattern = containsPattern(text);
    // phonKey is used only in the second form, which compares with the stored sound keys; the
    // first computes the key of each row by an SQL function that must be registered on the
    // connection.
    const QString condition = useMetaphone
        ? QStringLiteral(" ((metaphone(sucheingabe) = ?) OR (sucheingabe LIKE ? ESCAPE '\\'))")
        : QStringLiteral(
            " ((sucheingabe_phon LIKE ? ESCAPE '\\') OR (sucheingabe LIKE ? ESCAPE '\\'))");
    QVariantList conditionValues;
    if (useMetaphone)
        conditionValues << QString::fromLatin1(metaphoneOfText(text.toUtf8())) << pattern;
    else
        conditionValues << containsPattern(phonKey) << pattern;

    // Placeholders are filled by position, so the values must be added in the order of the text:
    // first the ids, then the two of the condition. Two ids and an attached register make (2 + 2)
    // * 2 = 8 values.
    auto select = [&](const QString &from) {
        st.sql += QStringLiteral("SELECT %1").arg(QLatin1String(columnList));
        st.sql += QStringLiteral("FROM %1 WHERE ").arg(from) + restriction + condition;
        st.values << restrictionValues << conditionValues;
    };
    if (attached) {
        select(QStringLiteral("part.") + QLatin1String(registerTable));
        // Rows found in both registers come twice; mergeRows() joins them.
        st.sql += QStringLiteral(" UNION ALL ");
    }
    select(QLatin1String(registerTable));
    return st;
}

QList<RegisterRow> RegisterQuery::mergeRows(const QList<RegisterRow> &rows, const QString &text)
{
    std::vector<std::optional<RegisterRow>> list;
    // Each row adds at most one entry, so this capacity keeps the vector from moving its elements,
    // to which the keys in the hash point.
    list.reserve(size_t(rows.size()));
    QHash<RowKey, size_t> where; // the one row of each group in the list
    for (const RegisterRow &row : rows) {
        const auto found = where.find(RowKey {&row});
        if (found == where.end()) {
            list.push_back(row);
            where.insert(RowKey {&*list.back()}, list.size() - 1);
            continue;
        }
        const size_t old = found.value();
        // Of equal rows the one whose input is the search text itself wins, otherwise the last
        // one. With the inputs x, text, y the second row replaces the first and the third is
        // dropped.
        if (list[old]->input == text)
            continue;
        where.erase(found);
        list.push_back(row);
        where.insert(RowKey {&*list.back()}, list.size() - 1);
        // Emptied only now that the hash has no key pointing into this slot. The slot itself
        // stays, so that the indexes of the other rows remain right.
        list[old].reset();
    }
    QList<RegisterRow> out;
    for (const auto &r : list) {
        if (r)
            out << *r;
    }
    return out;
}

namespace {

int rankOne(const QString &s, const QString &q)
{
    if (s == q)
        return RegisterQuery::Exact;
    if (s.startsWith(q))
        return RegisterQuery::BeginsWith;
    if (s.contains(q))
        return RegisterQuery::Contains;
    return RegisterQuery::Similar;
}

} // namespace

QString RegisterQuery::typedUmlauts(const QString &q)
{
    // Expects upper case. The null string tells rank() that there is no second form to compare;
    // "NEUE" does yield "NEÜ", but an extra form can only improve a rank, never worsen it.
    QString t = q;
    t.replace(QLatin1String("AE"), QStringLiteral("\u00C4"));
    t.replace(QLatin1String("OE"), QStringLiteral("\u00D6"));
    t.replace(QLatin1String("UE"), QStringLiteral("\u00DC"));
    return t == q ? QString() : t;
}

int RegisterQuery::rank(
    const QString &input, const QString &q, const QString &typed, const QString &folded)
{
    // Only the input is put into upper case here; the three forms it is compared with must already
    // be.
    const QString s = input.toUpper();
    int best = rankOne(s, q);
    // "Muenchen" is München typed without the umlaut, not merely a similar name.
    if (best != Exact && !typed.isEmpty())
        best = std::min(best, rankOne(s, typed));
    // "Łódź" typed as shown is the register's "LODZ", which keeps no accents; "St. Gallen" is
    // its "SANKT GALLEN".
    if (best != Exact && !folded.isEmpty() && folded != q)
        best = std::min(best, rankOne(s, folded));
    return best;
}

void RegisterQuery::execute(const QString &text, const QString &userText)
{
    stopped = false;
    unreadable = false;
    // Taken over and reset at once, so that a lock seen by one search does not carry over into the
    // next.
    const bool busy = m_busy;
    m_busy = false;
    if (!results)
        return;
    const RegisterStatement st = buildSql(phonetKey(text), text, true);
    QList<RegisterRow> rows;
    const char *stop = nullptr;
    QString failure;
    if (busy) {
        // Waiting for the same lock once more would only hold the window longer.
        failure = QStringLiteral("database is locked");
    } else {
        const StatementBudget budget(limits, limits.statementMs, "over its time budget");
        QSqlQuery q;
        if (q.prepare(st.sql)) {
            for (const QVariant &v : st.values)
                q.addBindValue(v);
            qint64 chars = 0;
            if (q.exec()) {
                while (q.next()) {
                    RegisterRow r;
                    r.name = q.value(0).toString();
                    r.registerId = q.value(1).toString();
                    r.code = q.value(2).toInt();
                    r.polygon = q.value(6).toString();
                    r.input = q.value(3).toString();
                    chars
                        += r.name.size() + r.registerId.size() + r.polygon.size() + r.input.size();
                    // Checked before the row is added, so exactly maxRows hits are still delivered
                    // and only a further one stops the search.
                    if (rows.size() >= limits.maxRows)
                        stop = "too many rows";
                    else if (chars > limits.maxChars)
                        stop = "too much text";
                    else if (budget.expired())
                        stop = budget.timeStop();
                    if (stop)
                        break;
                    rows << r;
                }
            }
        }
        if (!stop)
            stop = budget.stopOf(q.lastError());
        // The space added at the end makes failure non-empty even when the driver gives no text,
        // because the test further down goes by that. It is trimmed off again for the log.
        if (!stop && q.lastError().type() != QSqlError::NoError)
            failure = q.lastError().text().trimmed() + QLatin1Char(' ');
    }
    if (stop) {
        qWarning() << "'register' query stopped, no hits:" << stop;
        // The rows read so far are thrown away, and stopped or unreadable tells the caller why the
        // result is empty.
        rows.clear();
        stopped = true;
    } else if (!failure.isEmpty()) {
        qWarning().noquote() << "'register' could not be read:" << failure.trimmed();
        rows.clear();
        unreadable = true;
    }
    const QList<RegisterRow> merged = mergeRows(rows, text);

    // Ranking goes by what the user typed, not by the substituted text of the query; the fold
    // makes the kinds of apostrophe, dash and space alike first.
    const QString query = foldSearchText(userText, TypographicFold).toUpper();
    const QString typed = typedUmlauts(query);
    QList<SearchHit> kinds[4];
    for (const RegisterRow &r : merged) {
        SearchHit hit;
        hit.mapId = r.registerId;
        hit.registerId = r.registerId;
        hit.code = r.code;
        hit.name = r.name;
        hit.polygon = r.polygon;
        // text is the form the register stores: search-folded, its own substitutions applied.
        kinds[rank(r.input, query, typed, text)] << hit;
    }
    // Every rank is entered, with an empty list if it has no hits, also after a stop or a failure.
    for (int k = Exact; k <= Similar; ++k)
        results->insert(k, kinds[k]);
    // The restriction to certain registers holds for one search only and has to be set again
    // before the next.
    registerIds.clear();
}

namespace {

struct AccentTables
{
    QString from;
    QString to;
};

const AccentTables &accentTables()
{
    // The two strings are read in parallel by position and must stay equally long. Apart from ß
    // they hold upper-case letters only, so lower-case accents pass through.
    static const AccentTables t {QString::fromUtf8("ÀÁÂÃÅÄÆÇÐÈÉÊËÌÍÎÏİÑÒÓÔÕÖØŒŠßÞÙÚÛÜÝŸ"),
        QString::fromUtf8("AAAAAÄÄCDEEEEIIIIINOOOOÖÖÖSßÞUUUÜYY")};
    return t;
}

} // namespace

QString umlautFold(const QString &text, bool shortForm)
{
    const AccentTables &t = accentTables();
    QString out = text;
    for (int i = 0; i < t.from.size(); ++i) {
        const QChar from = t.from.at(i);
        if (!out.contains(from))
            continue;
        const QChar to = t.to.at(i);
        QString replacement(to);
        // Æ is first led to Ä and so ends as "AE", or as "A" in the short form; "MÜNCHEN" gives
        // "MUENCHEN" or "MUNCHEN".
        if (to == QChar(0xC4))
            replacement = shortForm ? QStringLiteral("A") : QStringLiteral("AE");
        else if (to == QChar(0xD6))
            replacement = shortForm ? QStringLiteral("O") : QStringLiteral("OE");
        else if (to == QChar(0xDC))
            replacement = shortForm ? QStringLiteral("U") : QStringLiteral("UE");
        out.replace(from, replacement);
    }
    return out;
}

QString normalizeForSearch(const QString &text)
{
    QString s = text;
    // Has to come before toUpper(), which would turn ß into two letters: "Größe" becomes "GROESE",
    // with a single S.
    s.replace(QChar(0xDF), QLatin1Char('S'));
    return umlautFold(s.toUpper(), false);
}
