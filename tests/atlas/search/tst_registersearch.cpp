/*
 * Writes small register databases into temporary directories and checks what RegisterSearch finds
 * in them. The usual path is: ProduktFileStructure gives the file path, writeRegister creates the
 * file, initialize opens it, and search returns hits grouped by kind, with 0 for exact, 1 for
 * begins, 2 for contains and 3 for similar. initTestCase, which Qt Test runs first, writes the
 * register that several tests share and only read; tests that need other contents write their own
 * in a separate directory. The statement builder and the row merging are also tested directly,
 * without a database.
 */
#include <QtTest>

#include "catalogue/ZRMapManager.h"
#include "core/ProduktFileStructure.h"
#include "search/RegisterQuery.h"
#include "search/RegisterSearch.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

// The register database and query: opening read only, base plus part databases, the statement
// with bound values, ranking, merging and hostile search texts.
class TestRegisterSearch : public QObject
{
    Q_OBJECT

private:
    // One row of the register table. The strings are UTF-8 literals, so the struct owns nothing;
    // writeRegister converts them to QString when it binds them.
    struct Place
    {
        const char *name;
        const char *map;
        int code;
        const char *input; // stored search form
        // Points as "x,y" pairs separated by blanks.
        const char *polygon;
    };

    // Writes a register with the given places and substitutions through the sqlite3 tool's
    // schema (an independent writer).
    static bool writeRegister(const QString &path, const QList<Place> &places,
        const QList<QPair<QString, QString>> &preMap = {},
        const QByteArray &extraSql = QByteArray())
    {
        // A named connection per path keeps the writer away from Qt's default connection, which
        // the search under test uses.
        const QString name = QStringLiteral("writer_%1").arg(qHash(path));
        bool ok = true;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
            db.setDatabaseName(path);
            if (!db.open())
                return false;
            QSqlQuery q(db);
            ok = q.exec("CREATE TABLE VeltmarDigital1Register (id INTEGER PRIMARY KEY, anzeigename "
                        "TEXT, "
                        "registerid TEXT, signaturenCode INTEGER, sucheingabe TEXT, "
                        "sucheingabe_phon TEXT, polygon TEXT)")
                && q.exec("CREATE TABLE pre_map (pre_map_in TEXT, pre_map_out TEXT)");
            for (const Place &p : places) {
                // sucheingabe_phon is stored empty, so a phonetic hit can only come from
                // metaphone() computed on sucheingabe during the query.
                q.prepare(
                    "INSERT INTO VeltmarDigital1Register (anzeigename, registerid, signaturenCode, "
                    "sucheingabe, sucheingabe_phon, polygon) VALUES (?, ?, ?, ?, '', ?)");
                q.addBindValue(QString::fromUtf8(p.name));
                q.addBindValue(QString::fromUtf8(p.map));
                q.addBindValue(p.code);
                q.addBindValue(QString::fromUtf8(p.input));
                q.addBindValue(QString::fromUtf8(p.polygon));
                // After the first failure ok stays false and no further insert is run.
                ok = ok && q.exec();
            }
            for (const auto &pair : preMap) {
                q.prepare("INSERT INTO pre_map VALUES (?, ?)");
                q.addBindValue(pair.first);
                q.addBindValue(pair.second);
                ok = ok && q.exec();
            }
            // Runs as it stands, without bound values, so that a test can store what the Place
            // list cannot express, such as text with invalid bytes.
            if (!extraSql.isEmpty())
                ok = ok && q.exec(QString::fromUtf8(extraSql));
            db.close();
        }
        // Both q and db are out of scope here, as removeDatabase requires. The file is then free
        // for the search to open.
        QSqlDatabase::removeDatabase(name);
        return ok;
    }

    // r must not be null. A kind that is absent reads as an empty list, so this cannot tell a
    // missing kind from one without hits; ranking checks the keys for that.
    static QStringList names(const SearchResults *r, int kind)
    {
        QStringList out;
        for (const SearchHit &h : r->value(kind))
            out << h.name;
        return out;
    }

    // Deleted with all its files when the test object is destroyed.
    QTemporaryDir dir;
    QString material;
    ProduktFileStructure files;
    // No base is set on this one, so a search that uses it opens the edition's own register alone.
    ZRMapManager catalogue;

    // The inputs are in upper case, as the search compares them. Three names contain MÜNCHEN, one
    // exactly, one at the start and one at the end, to fill three of the kinds with a single text.
    // The names with a percent sign and an apostrophe serve hostileTexts, which also compares the
    // row count with this list.
    const QList<Place> places {
        {"München", "M1", 2, "MÜNCHEN", "10,10 20,10 20,20"},
        {"Münchenbernsdorf", "M1", 3, "MÜNCHENBERNSDORF", "1,1 2,2"},
        {"Garching bei München", "M2", 3, "GARCHING BEI MÜNCHEN", "3,3 4,4"},
        {"Mainz", "M1", 2, "MAINZ", "5,5 6,6"},
        {"100% Stadt", "M2", 3, "100% STADT", "7,7 8,8"},
        {"O'Brien", "M2", 3, "O'BRIEN", "9,9 9,10"},
        {"Wusterhausen", "M2", 3, "WUSTERHAUSEN", "1,2 3,4"},
        {"Sankt Gallen", "M2", 3, "SANKT GALLEN", "2,2 3,3"},
    };

private slots:
    void initTestCase()
    {
        // Sends standard locations to test directories, so that a run does not touch the user's
        // own settings and data.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir.isValid());
        material = dir.filePath("Material");
        // SQLite creates a database file but not the directory it lies in.
        QVERIFY(QDir().mkpath(material + "/Ressourcen"));
        files.setProduktId("900100");
        files.setMaterialPath(material);
        // Comes after the product id and the material path are set, and before path() is asked.
        files.fillTable();
        // The first pair turns MUENCHEN into MÜNCHEN. The second is in lower case on purpose and
        // ends in a blank on both sides, so "St. Gallen" becomes "SANKT GALLEN", which equals the
        // stored input.
        QVERIFY(writeRegister(files.path(ProduktFileStructure::RegisterDatabase), places,
            {{"MUENCHEN", "MÜNCHEN"}, {"st. ", "SANKT "}}));
    }

    // No file: nothing is created, every search returns null.
    void missingFileIsNotCreated()
    {
        RegisterSearch search;
        search.setCatalogue(&catalogue);
        const QString missing = dir.filePath("none/zr1_1.db");
        QVERIFY(!search.open(missing));
        QVERIFY(!QFile::exists(missing));
        QVERIFY(!search.isOpen());
        QCOMPARE(search.search("München", {}, false), nullptr);
        // Closing must be harmless with nothing open, and also when repeated.
        search.closeDatabase();
        search.closeDatabase();
    }

    void editionWithoutBase()
    {
        RegisterSearch search;
        search.initialize(files, &catalogue);
        QVERIFY(search.isOpen());
        const QMap<QString, QString> list = search.databaseList();
        QCOMPARE(list.keys(), QStringList {"main"});
        // Canonical paths are compared because one file can have several spellings, for instance
        // when the temporary directory is reached through a symbolic link.
        QCOMPARE(QFileInfo(list.value("main")).canonicalFilePath(),
            QFileInfo(files.path(ProduktFileStructure::RegisterDatabase)).canonicalFilePath());
        // Read only: the register is never written.
        QSqlQuery q;
        // A query made without a database uses the default connection, the one the search opened,
        // so this tries to write through that very connection.
        QVERIFY(!q.exec("DELETE FROM VeltmarDigital1Register"));
        // Opening again without closing first must work.
        search.initialize(files, &catalogue);
        QVERIFY(search.isOpen());
        search.closeDatabase();
        QCOMPARE(search.search("Mainz", {}, false), nullptr);
    }

    // The statement keeps its shape; every value is a bound parameter.
    void statementShape()
    {
        RegisterQuery query;
        // No map restriction and no attached database: one SELECT with two placeholders. The empty
        // restriction leaves the double blank after WHERE.
        const RegisterStatement plain = query.buildSql(QString(), "ABC", true);
        QCOMPARE(plain.sql,
            QStringLiteral("SELECT anzeigename, registerid, signaturenCode, sucheingabe, id, "
                           "sucheingabe_phon, polygon "
                           "FROM VeltmarDigital1Register WHERE  ((metaphone(sucheingabe) = ?) OR "
                           "(sucheingabe LIKE ? ESCAPE '\\'))"));
        // The values stand in placeholder order. In the key A stays as the initial vowel, B gives
        // P and C gives K; the second value is the text between two wildcards.
        QCOMPARE(plain.values, (QVariantList {"APK", "%ABC%"}));

        // Each map id adds its own placeholder, and attached adds a second SELECT on the database
        // named part.
        query.registerIds = QStringList {"A", "B"};
        query.attached = true;
        const RegisterStatement both = query.buildSql(QString(), "10%_X", true);
        const QString select = QStringLiteral("SELECT anzeigename, registerid, signaturenCode, "
                                              "sucheingabe, id, sucheingabe_phon, polygon "
                                              "FROM %1 WHERE  (registerid = ? OR registerid = ? ) "
                                              "AND  ((metaphone(sucheingabe) = ?) OR "
                                              "(sucheingabe LIKE ? ESCAPE '\\'))");
        // The part comes first, so its rows are returned ahead of those from main. UNION ALL keeps
        // duplicates, which are left to mergeRows.
        QCOMPARE(both.sql,
            select.arg("part.VeltmarDigital1Register") + " UNION ALL "
                + select.arg("VeltmarDigital1Register"));
        // The X, not at the start, gives KS, and the other characters add nothing. The % and _
        // typed by the user get a backslash, so that only the outer two % act as wildcards.
        const QVariantList one {"A", "B", "KS", "%10\\%\\_X%"};
        // Both halves have their own placeholders, so the whole list is bound twice.
        QCOMPARE(both.values, one + one);
    }

    void ranking_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("exact");
        QTest::addColumn<QStringList>("begins");
        QTest::addColumn<QStringList>("contains");
        QTest::addColumn<QStringList>("similar");
        QTest::newRow("München") << QString::fromUtf8("München")
                                 << QStringList {QString::fromUtf8("München")}
                                 << QStringList {QString::fromUtf8("Münchenbernsdorf")}
                                 << QStringList {QString::fromUtf8("Garching bei München")}
                                 << QStringList {};
        // "ue" typed for "ü" ranks as the umlaut.
        QTest::newRow("Muenchen") << "Muenchen" << QStringList {QString::fromUtf8("München")}
                                  << QStringList {QString::fromUtf8("Münchenbernsdorf")}
                                  << QStringList {QString::fromUtf8("Garching bei München")}
                                  << QStringList {};
        QTest::newRow("muenchenbernsdorf")
            << "muenchenbernsdorf" << QStringList {QString::fromUtf8("Münchenbernsdorf")}
            << QStringList {} << QStringList {} << QStringList {};
        // A real "ue" stays as typed.
        QTest::newRow("Wusterhausen") << "Wusterhausen" << QStringList {"Wusterhausen"}
                                      << QStringList {} << QStringList {} << QStringList {};
        // The register's own substitution, whatever its letter case, makes the abbreviation the
        // name it stands for.
        QTest::newRow("St. Gallen") << "St. Gallen" << QStringList {"Sankt Gallen"}
                                    << QStringList {} << QStringList {} << QStringList {};
        // Without the umlaut the text is neither equal to a stored input nor part of one, and no
        // substitution applies. Only the sound key matches, since u and ü are both vowels inside
        // the word. The longer names have longer keys and stay out.
        QTest::newRow("Munchen") << "Munchen" << QStringList {} << QStringList {} << QStringList {}
                                 << QStringList {QString::fromUtf8("München")};
        // The typed ü is in lower case and the stored Ü is not. SQLite's own LIKE ignores case for
        // ASCII letters only, so this row fails if the text is not brought to upper case first.
        QTest::newRow("Mün") << QString::fromUtf8("Mün") << QStringList {}
                             << QStringList {QString::fromUtf8("München"),
                                    QString::fromUtf8("Münchenbernsdorf")}
                             << QStringList {QString::fromUtf8("Garching bei München")}
                             << QStringList {};
    }
    void ranking()
    {
        QFETCH(QString, text);
        RegisterSearch search;
        search.initialize(files, &catalogue);
        const SearchResults *r = search.search(text, {}, false);
        QVERIFY(r);
        // All four kinds are present even when they are empty.
        QCOMPARE(r->keys(), (QList<int> {0, 1, 2, 3}));
        QTEST(names(r, 0), "exact");
        QTEST(names(r, 1), "begins");
        QTEST(names(r, 2), "contains");
        QTEST(names(r, 3), "similar");
        // Takes the first exact hit, else the first that begins with the text, else the first
        // similar one. Kind 2 can be left out because no row of the table has hits of that kind
        // alone.
        const SearchHit first = r->value(0).value(0, r->value(1).value(0, r->value(3).value(0)));
        QCOMPARE(first.mapId, first.registerId);
        QVERIFY(!first.polygon.isEmpty());
    }

    // Quotes, LIKE wildcards and SQL in the text are searched for literally.
    void hostileTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("quote") << "O'Brien" << QStringList {"O'Brien"};
        QTest::newRow("percent") << "100%" << QStringList {"100% Stadt"};
        // Unescaped, the pattern would be three wildcards and return all eight places instead of
        // the one with a real percent sign.
        QTest::newRow("percent alone") << "%" << QStringList {"100% Stadt"};
        // As a wildcard the underscore would stand for the M and find Mainz.
        QTest::newRow("underscore") << "_AINZ" << QStringList {};
        QTest::newRow("drop") << "'; DROP TABLE VeltmarDigital1Register; --" << QStringList {};
    }
    void hostileTexts()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        RegisterSearch search;
        search.initialize(files, &catalogue);
        const SearchResults *r = search.search(text, {}, false);
        QVERIFY(r);
        QStringList all;
        // Joining the kinds also shows a place listed under two of them, as it would appear twice.
        for (int k = 0; k < 4; ++k)
            all << names(r, k);
        QCOMPARE(all, found);
        // Uses the search's default connection. The count fails if the table is gone or has lost
        // rows.
        QSqlQuery q("SELECT count(*) FROM VeltmarDigital1Register");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), places.size());
    }

    void restrictionToMaps()
    {
        RegisterSearch search;
        search.initialize(files, &catalogue);
        // München and Münchenbernsdorf lie on M1, so only the Garching entry on M2 may remain.
        const SearchResults *r = search.search(QString::fromUtf8("München"), {"M2"}, false);
        QVERIFY(r);
        QCOMPARE(names(r, 2), QStringList {QString::fromUtf8("Garching bei München")});
        QVERIFY(r->value(0).isEmpty());
        // The restriction holds for a single search; left in the query, it would narrow the next
        // one as well.
        QVERIFY(search.query().registerIds.isEmpty());
    }

    // A stored name that is not UTF-8 gets the empty key and does not break the search.
    void brokenUtf8Row()
    {
        // Declared before the search, so it is destroyed after it and its files are not removed
        // while the search object exists.
        QTemporaryDir broken;
        ProduktFileStructure f;
        f.setProduktId("7");
        f.setMaterialPath(broken.path());
        f.fillTable();
        QDir().mkpath(broken.path() + "/Ressourcen");
        // The extra row goes in as SQL because a QString cannot carry the byte FC, which never
        // occurs in valid UTF-8. The cast marks the bytes as text without changing them.
        QVERIFY(writeRegister(f.path(ProduktFileStructure::RegisterDatabase), places.mid(0, 1), {},
            "INSERT INTO VeltmarDigital1Register (anzeigename, registerid, signaturenCode, "
            "sucheingabe, polygon) VALUES ('x', 'M1', 3, CAST(X'4DFC4E4348454E' AS TEXT), '')"));
        RegisterSearch search;
        search.initialize(f, &catalogue);
        const SearchResults *r = search.search(QString::fromUtf8("München"), {}, false);
        QVERIFY(r);
        QCOMPARE(names(r, 0), QStringList {QString::fromUtf8("München")});
    }

    // A base product's register is main, the edition's own is attached as "part"; equal rows
    // from both merge.
    void baseAndPart()
    {
        QTemporaryDir d;
        ProduktFileStructure f;
        f.setProduktId("2");
        f.setMaterialPath(d.path());
        f.fillTable();
        QDir().mkpath(d.path() + "/Ressourcen");
        // Mainz has map P here and map B in the base, so both rows must survive. Berlin is the
        // same in both files and must come out once.
        QVERIFY(writeRegister(f.path(ProduktFileStructure::RegisterDatabase),
            {{"Mainz", "P", 2, "MAINZ", "1,1"}, {"Berlin", "B", 1, "BERLIN", "2,2"}}));
        QVERIFY(writeRegister(d.path() + "/Ressourcen/zr1_1.db",
            {{"Mainz", "B", 2, "MAINZ", "3,3"}, {"Berlin", "B", 1, "BERLIN", "2,2"}}));
        ZRMapManager withBase;
        // The base number picks the file: "1" stands for zr1_1.db in the same directory, next to
        // the edition's zr1_2.db.
        withBase.setBasis("1");
        RegisterSearch search;
        search.initialize(f, &withBase);
        const QMap<QString, QString> list = search.databaseList();
        QCOMPARE(QFileInfo(list.value("main")).fileName(), QStringLiteral("zr1_1.db"));
        QCOMPARE(QFileInfo(list.value("part")).fileName(), QStringLiteral("zr1_2.db"));
        const SearchResults *r = search.search("Mainz", {}, false);
        QVERIFY(r);
        QCOMPARE(r->value(0).size(), 2);
        // P is the edition's own entry, which comes first because the attached part is queried
        // first.
        QCOMPARE(r->value(0).at(0).mapId, QStringLiteral("P"));
        r = search.search("Berlin", {}, false);
        QCOMPARE(names(r, 0), QStringList {"Berlin"});
        // A repeated call must replace the attached database, not fail on the name part being
        // taken or add a third.
        search.initialize(f, &withBase);
        QVERIFY(search.isOpen());
        QCOMPARE(search.databaseList().size(), 2);

        // A second edition on the same base, then the first edition on another base: the
        // registers of the edition now running answer, not those opened before.
        ProduktFileStructure f3;
        f3.setProduktId("3");
        f3.setMaterialPath(d.path());
        f3.fillTable();
        QVERIFY(writeRegister(f3.path(ProduktFileStructure::RegisterDatabase),
            {{"Kassel", "K", 2, "KASSEL", "4,4"}}));
        search.initialize(f3, &withBase);
        QCOMPARE(
            QFileInfo(search.databaseList().value("part")).fileName(), QStringLiteral("zr1_3.db"));
        // Kassel is only in zr1_3.db, so the hit proves that the part was exchanged while the base
        // stayed.
        QCOMPARE(names(search.search("Kassel", {}, false), 0), QStringList {"Kassel"});
        QVERIFY(
            writeRegister(d.path() + "/Ressourcen/zr1_4.db", {{"Bonn", "N", 2, "BONN", "5,5"}}));
        ZRMapManager otherBase;
        otherBase.setBasis("4");
        search.initialize(f, &otherBase);
        QCOMPARE(
            QFileInfo(search.databaseList().value("main")).fileName(), QStringLiteral("zr1_4.db"));
        // Bonn is only in the new base file, so this shows that main was exchanged too.
        QCOMPARE(names(search.search("Bonn", {}, false), 0), QStringList {"Bonn"});

        // A search without the catalogue after one with it holds the register kinds only.
        search.search("Bonn", {}, true);
        QCOMPARE(search.search("Bonn", {}, false)->keys(), (QList<int> {0, 1, 2, 3}));

        // Without the base file nothing is open.
        ZRMapManager missingBase;
        // No zr1_404.db was written. The edition's own register exists, but it is not opened alone
        // in place of the base.
        missingBase.setBasis("404");
        search.initialize(f, &missingBase);
        QVERIFY(!search.isOpen());
    }

    // Of equal rows the first whose input equals the text stays in place; otherwise the last one
    // returned replaces it at the end.
    void mergeKeepsSurvivorAndOrder()
    {
        // Sets only the three fields that matter for merging; the others keep their defaults and
        // so are equal in all rows.
        auto row = [](const char *id, const char *name, const char *input) {
            RegisterRow r;
            r.registerId = id;
            r.name = name;
            r.input = input;
            return r;
        };
        const QList<RegisterRow> rows {row("A", "X", "X"), row("B", "Y", "YY"), row("A", "X", "Z"),
            row("B", "Y", "Y2"), row("C", "Z", "Z")};
        // The first row's input is the text X, so it stays and the later A row with Z is dropped.
        // YY is not the text, so Y2 takes its place at the end of the list so far; C follows after
        // that. Five rows become X, Y2, Z.
        const QList<RegisterRow> merged = RegisterQuery::mergeRows(rows, "X");
        QCOMPARE(merged.size(), 3);
        QCOMPARE(merged[0].input, QStringLiteral("X"));
        QCOMPARE(merged[1].input, QStringLiteral("Y2"));
        QCOMPARE(merged[2].name, QStringLiteral("Z"));
    }
};

QTEST_MAIN(TestRegisterSearch)
#include "tst_registersearch.moc"
