// bench_register <database> [rounds]: a register query (sound key per row and substring) on a
// 200,000-row register, against a plain LIKE '%text%' scan of the same table by the sqlite3
// tool. The database is generated first when it does not exist.
#include "BenchTools.h"
#include "search/RegisterQuery.h"
#include "search/RegisterSearch.h"

#include <QApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdio>
#include <cstdlib>

namespace {

const int placeCount = 200000;

// Made-up German-looking names from syllables; the same file every time.
bool generate(const QString &path)
{
    // The three arrays hold 16, 20 and 10 pieces; the calls next(16), next(20) and next(10) below
    // repeat these sizes, so a piece added or removed must change its call too.
    const char *first[] = {"Alt", "Neu", "Groß", "Klein", "Ober", "Unter", "Bad ", "Sankt ",
        "Münch", "Köln", "Hohen", "Schön", "Rot", "Weiß", "Stein", "Wald"};
    const char *middle[] = {"en", "er", "ing", "heim", "berg", "burg", "dorf", "feld", "hausen",
        "bach", "stedt", "rode", "au", "tal", "hof", "born", "ow", "itz", "ach", "a"};
    const char *last[]
        = {"", "en", "er", " am Main", " an der Elbe", "e", "weiler", "brück", "wald", "see"};
    // Rows go into a ".part" file that gets its real name at the very end. main() takes an
    // existing file as complete, so a run broken off halfway must not leave one under that name.
    const QString temp = path + QStringLiteral(".part");
    QFile::remove(temp);
    bool ok = true;
    {
        // The block ends the life of the query and the database handle before removeDatabase(),
        // which needs the connection to be out of use.
        QSqlDatabase db
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("gen"));
        db.setDatabaseName(temp);
        if (!db.open())
            return false;
        QSqlQuery q(db);
        // One transaction spans all the inserts; without BEGIN, SQLite would commit each of the
        // 200,000 rows on its own.
        ok = q.exec(QStringLiteral("CREATE TABLE VeltmarDigital1Register (id INTEGER PRIMARY KEY, "
                                   "anzeigename TEXT, registerid TEXT, signaturenCode INTEGER, "
                                   "sucheingabe TEXT, sucheingabe_phon TEXT, polygon TEXT)"))
            && q.exec(QStringLiteral("BEGIN"));
        q.prepare(QStringLiteral("INSERT INTO VeltmarDigital1Register (anzeigename, registerid, "
                                 "signaturenCode, sucheingabe, sucheingabe_phon, polygon) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"));
        unsigned seed = 12345;
        // A linear congruential generator that relies on unsigned wrap-around. The shift drops the
        // low bits, which repeat after few steps. The result lies in 0 to n - 1: from seed 12345
        // the first step gives 3554416254, shifted 13884438, so n = 16 yields 6.
        auto next = [&seed](unsigned n) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % n;
        };
        for (int i = 0; ok && i < placeCount; ++i) {
            const QString name = QString::fromUtf8(first[next(16)])
                + QString::fromUtf8(middle[next(20)]) + QString::fromUtf8(middle[next(20)])
                + QString::fromUtf8(last[next(10)]);
            const QString search = foldSearchText(name, 0).toUpper();
            q.addBindValue(name);
            // The number is padded to three digits, so 7 gives "900100_007_01_01". The positional
            // values must be added in the column order of the INSERT.
            q.addBindValue(
                QStringLiteral("900100_%1_01_01").arg(next(60), 3, 10, QLatin1Char('0')));
            q.addBindValue(int(next(20)));
            q.addBindValue(search);
            q.addBindValue(phonetKey(name));
            // Two opposite corners 20 units apart; row 4001 gets "1,80 21,100".
            q.addBindValue(QStringLiteral("%1,%2 %3,%4")
                               .arg(i % 4000)
                               .arg(i / 50)
                               .arg(i % 4000 + 20)
                               .arg(i / 50 + 20));
            ok = q.exec();
        }
        // After a failed insert there is no COMMIT, and the rename below is not reached.
        ok = ok && q.exec(QStringLiteral("COMMIT"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("gen"));
    return ok && QFile::rename(temp, path);
}

} // namespace

int main(int argc, char **argv)
{
    // The search shows a wait cursor; no display is needed for that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_register <database> [rounds]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    // Text that is not a number reads as 0 and is raised to one round.
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    if (!QFile::exists(path) && !generate(path)) {
        std::fprintf(stderr, "bench_register: cannot write %s\n", argv[1]);
        return 1;
    }
    RegisterSearch search;
    if (!search.open(path)) {
        std::fprintf(stderr, "bench_register: cannot open %s\n", argv[1]);
        return 1;
    }
    for (const char *text : {"Muenchen", "Steinbach"}) {
        int hits = 0;
        const QString t = QString::fromUtf8(text);
        // The word goes into the SQL text unescaped, so the words in this loop must hold no quote,
        // percent sign or underscore.
        const std::string like
            = "SELECT count(*) FROM VeltmarDigital1Register WHERE sucheingabe LIKE '%"
            + t.toUpper().toStdString() + "%'";
        const auto times = benchtools::interleave(
            rounds, 1,
            [&] {
                return benchtools::timed([&] {
                    const SearchResults *r = search.search(t, {}, false);
                    // Reset in every call; otherwise the hits of all rounds would add up.
                    hits = 0;
                    // The results come grouped, so the total is the sum of the group sizes.
                    for (const auto &kind : *r)
                        hits += kind.size();
                });
            },
            [&] {
                return benchtools::childCpuSeconds({"sqlite3", argv[1], like});
            });
        std::printf("register query \"%s\": %d hits over %d places\n", text, hits, placeCount);
        benchtools::report(std::string("register query ") + text, "sqlite3 LIKE scan", times);
    }
    return 0;
}
