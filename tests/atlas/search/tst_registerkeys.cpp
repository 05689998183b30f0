/*
 * Checks the text folds and the two sound codes against fixed expected values, first as plain C++
 * calls and then through SQL. The table tests come in pairs: a _data slot fills named rows, and
 * the slot of the same name runs once per row and fetches the columns by name. The SQL tests open
 * an in-memory SQLite database, take the raw sqlite3 handle out of the Qt driver and register the
 * functions on it before a query uses them. The last test compares the Soundex codes with those of
 * the sqlite3 command-line tool.
 */
#include <QtTest>

#include "search/FoldText.h"
#include "search/SoundKeys.h"

#include "../../TestTools.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

// Text folds, Soundex and Double Metaphone, and both as SQL functions on the Qt SQLite handle.
class TestSoundKeys : public QObject
{
    Q_OBJECT

private:
    // Copies the bytes up to the first NUL, so the rows with literal umlauts need this source to
    // be compiled as UTF-8. u("") is empty but not null, unlike QByteArray().
    static QByteArray u(const char *text) { return QByteArray(text); }

    // Returns null unless the driver gives a valid variant of type sqlite3*. The variant stores
    // the pointer itself, so data() is the address of that pointer and is dereferenced once. The
    // connection keeps ownership: the handle is good only while db stays open.
    static sqlite3 *handleOf(const QSqlDatabase &db)
    {
        const QVariant v = db.driver()->handle();
        if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
            return nullptr;
        return *static_cast<sqlite3 *const *>(v.data());
    }

private slots:
    void searchFold_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("folded");
        QTest::newRow("accent") << u("Café") << u("Cafe");
        // Æ and ø become the umlauts Ä and ö, which this fold keeps, and not AE and o.
        QTest::newRow("ligature letters") << u("Ærø") << u("Ärö");
        QTest::newRow("sharp s") << u("Straße") << u("Strase");
        QTest::newRow("stroke") << u("Łódź") << u("Lodz");
        QTest::newRow("umlauts stay") << u("Müller") << u("Müller");
        QTest::newRow("typographic apostrophe") << u("O’Neill") << u("ONeill");
        QTest::newRow("apostrophe") << u("O'Neill") << u("ONeill");
        QTest::newRow("grave accent") << u("O`Neill") << u("ONeill");
        QTest::newRow("only apostrophes") << u("'’`") << u("");
        // The literal is split because a hex escape takes every hex digit that follows it: without
        // the break, "\xA0b" would be read as one escape. The other split literals here have the
        // same reason.
        QTest::newRow("no-break space") << u("a\xC2\xA0"
                                             "b")
                                        << u("a b");
        QTest::newRow("zero-width space") << u("a\xE2\x80\x8B"
                                               "b")
                                          << u("a b");
        QTest::newRow("en dash") << u("a\xE2\x80\x93"
                                      "b")
                                 << u("a-b");
        QTest::newRow("fi ligature") << u("\xEF\xAC\x81"
                                          "sh")
                                     << u("fish");
        QTest::newRow("case kept") << u("Àà") << u("Aa");
        QTest::newRow("empty") << u("") << u("");
        QTest::newRow("astral passes") << u("x\xF0\x9F\x98\x80") << u("x\xF0\x9F\x98\x80");
        // Input sequences of two, four and three bytes shrink to one, four and one, so a wrong
        // step over any of them would show in its neighbours.
        QTest::newRow("astral beside an accent")
            << u("\xC3\xA9\xF0\x9F\x98\x80\xE2\x80\x93") << u("e\xF0\x9F\x98\x80-");
        QTest::newRow("byte-order mark passes") << u("\xEF\xBB\xBF\xC3\x89")
                                                << u("\xEF\xBB\xBF"
                                                     "E");
        // A lead byte with nothing after it is cut off silently. The same byte followed by a wrong
        // one throws instead, see malformedUtf8Throws.
        QTest::newRow("incomplete end dropped") << u("ab\xC3") << u("ab");
    }
    void searchFold()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, folded);
        QCOMPARE(foldText(text, SearchFold), folded);
    }

    void typographicFold_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("folded");
        QTest::newRow("accents and U+2019 stay") << u("l’été") << u("l’été");
        QTest::newRow("apostrophe to U+2019") << u("l'été") << u("l’été");
        QTest::newRow("en dash") << u("a\xE2\x80\x93"
                                      "b")
                                 << u("a-b");
        QTest::newRow("ligature") << u("\xEF\xAC\x82"
                                       "y")
                                  << u("fly");
    }
    void typographicFold()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, folded);
        QCOMPARE(foldText(text, TypographicFold), folded);
        // 7 is neither of the two folds: an unknown mode gives empty output and no exception.
        QCOMPARE(foldText(text, 7), QByteArray());
    }

    // The C1 controls pass both folds unchanged as two-byte UTF-8, also beside replaced
    // characters, and the result reads back as the same characters.
    void c1ControlsStayUtf8_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("folded");
        QTest::addColumn<int>("mode");
        QTest::newRow("U+0080") << u("a\xC2\x80"
                                     "b")
                                << u("a\xC2\x80"
                                     "b")
                                << int(SearchFold);
        QTest::newRow("U+0085 next line") << u("\xC2\x85") << u("\xC2\x85") << int(SearchFold);
        QTest::newRow("U+009F") << u("x\xC2\x9F") << u("x\xC2\x9F") << int(SearchFold);
        QTest::newRow("beside an accent") << u("\xC3\xA9\xC2\x90\xC3\xA0")
                                          << u("e\xC2\x90"
                                               "a")
                                          << int(SearchFold);
        QTest::newRow("beside an apostrophe")
            << u("O'\xC2\x81N") << u("O\xE2\x80\x99\xC2\x81N") << int(TypographicFold);
        QTest::newRow("typographic U+009F")
            << u("\xC2\x9F") << u("\xC2\x9F") << int(TypographicFold);
    }
    void c1ControlsStayUtf8()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, folded);
        QFETCH(int, mode);
        const QByteArray out = foldText(text, mode);
        QCOMPARE(out, folded);
        // fromUtf8 turns invalid bytes into U+FFFD, so a control written as the single byte 0x80
        // would come back as three other bytes and fail here.
        QCOMPARE(QString::fromUtf8(out).toUtf8(), out);
    }

    void malformedUtf8Throws()
    {
        // A continuation byte without a lead byte.
        QVERIFY_EXCEPTION_THROWN(foldText(u("a\x80"
                                            "b"),
                                     SearchFold),
            FoldError);
        // The lead byte C3 needs a continuation byte, but "(" follows.
        QVERIFY_EXCEPTION_THROWN(foldText(u("\xC3(x"), SearchFold), FoldError);
        // An overlong form: C0 AF would encode "/" in two bytes, which UTF-8 forbids.
        QVERIFY_EXCEPTION_THROWN(foldText(u("\xC0\xAF"), TypographicFold), FoldError);
    }

    void soundex_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("code");
        QTest::newRow("Robert") << u("Robert") << u("R163");
        QTest::newRow("Rupert") << u("Rupert") << u("R163");
        // m gives 5, c and z share the code 2 and count once, and k gives 2 again because the
        // vowel a lies between: T522.
        QTest::newRow("Tymczak") << u("Tymczak") << u("T522");
        // f has the same code as the initial P and is dropped, which leaves s, t and r: P236.
        QTest::newRow("Pfister") << u("Pfister") << u("P236");
        // The h separates s and c just as a vowel does, so both give a 2. A variant that skips h
        // would merge them and give A261.
        QTest::newRow("Ashcraft") << u("Ashcraft") << u("A226");
        QTest::newRow("Brown") << u("Brown") << u("B650");
        QTest::newRow("Lloyd") << u("Lloyd") << u("L300");
        QTest::newRow("Müller") << u("Müller") << u("M460");
        QTest::newRow("empty") << u("") << u("Z000");
        QTest::newRow("digits") << u("12345") << u("Z000");
        // A null array, as opposed to the empty one above, must also give the filler code.
        QTest::newRow("missing") << QByteArray() << u("Z000");
    }
    void soundex()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, code);
        QCOMPARE(soundexOfText(text), code);
    }

    void metaphone_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("Smith") << u("Smith") << u("SM0");
        QTest::newRow("Schmidt") << u("Schmidt") << u("XMT");
        QTest::newRow("Jose") << u("Jose") << u("HS");
        // The final r after "ie" is silent here, while Meier below keeps it.
        QTest::newRow("Xavier") << u("Xavier") << u("SF");
        QTest::newRow("Tymczak") << u("Tymczak") << u("TMSK");
        QTest::newRow("Ashcraft") << u("Ashcraft") << u("AXKRFT");
        QTest::newRow("Brown") << u("Brown") << u("PRN");
        QTest::newRow("Meier") << u("Meier") << u("MR");
        QTest::newRow("Meyer") << u("Meyer") << u("MR");
        QTest::newRow("Müller") << u("Müller") << u("MLR");
        // Vowels after the start leave no trace in the key, so the spellings with "ue" and "ü"
        // meet at MLR.
        QTest::newRow("Mueller") << u("Mueller") << u("MLR");
        QTest::newRow("Rio de Janeiro") << u("Rio de Janeiro") << u("RTJNR");
        QTest::newRow("empty") << u("") << u("");
        QTest::newRow("digits") << u("2024") << u("");
        // The first X gives S and each later one KS, so 40 pairs would yield 79 characters. The
        // key is capped at 32, which cuts the last KS after its K.
        QTest::newRow("long") << QByteArray("XA").repeated(40)
                              << (QByteArray("S") + QByteArray("KS").repeated(16)).left(32);
    }
    void metaphone()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, key);
        QCOMPARE(metaphoneOfText(text), key);
    }

    // Both SQL functions on the Qt driver's handle, also for NULL, numbers and broken UTF-8.
    void sqlFunctions()
    {
        {
            // The inner block makes q and db go out of scope before removeDatabase, which
            // otherwise warns that the connection is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "keys");
            db.setDatabaseName(":memory:");
            QVERIFY(db.open());
            sqlite3 *handle = handleOf(db);
            QVERIFY(handle);
            QCOMPARE(createMetaphoneFunction(handle), SQLITE_OK);
            createSoundexFunction(handle);
            QSqlQuery q(db);
            // The columns have no declared type, so SQLite converts nothing on insert: 42 stays an
            // integer and the byte array stays a blob.
            QVERIFY(q.exec("CREATE TABLE t(n, v)"));
            QVERIFY(q.prepare("INSERT INTO t VALUES(?, ?)"));
            // The index in this list becomes n, which the UPDATE and the ORDER BY below rely on;
            // entry 3 is the one with the broken byte.
            const QVariantList values {QString::fromUtf8("Müller"), QVariant(), 42,
                QByteArray("M\xFCller"), QString("Schmidt")};
            for (int i = 0; i < values.size(); ++i) {
                q.addBindValue(i);
                q.addBindValue(values[i]);
                QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            }
            // The broken row was stored as text with a Latin-1 byte.
            QVERIFY(q.exec("UPDATE t SET v = CAST(v AS TEXT) WHERE n = 3"));
            // The third column is the comparison a search makes. Schmidt and Schmitt share the key
            // XMT, so only the last row gives 1.
            QVERIFY(q.exec("SELECT metaphone(v), soundex(v), metaphone(v) = metaphone('Schmitt') "
                           "FROM t ORDER BY n"));
            // For NULL the comparison must be 0. Had metaphone returned NULL, the comparison would
            // be NULL too and read as an empty string.
            const QList<QStringList> expected {{"MLR", "M460", "0"}, {"", "Z000", "0"},
                {"", "Z000", "0"}, {"", "Z000", "0"}, {"XMT", "S530", "1"}};
            for (const QStringList &row : expected) {
                QVERIFY(q.next());
                QCOMPARE(q.value(0).toString(), row[0]);
                QCOMPARE(q.value(1).toString(), row[1]);
                QCOMPARE(q.value(2).toString(), row[2]);
            }
            QVERIFY(!q.next());
        }
        QSqlDatabase::removeDatabase("keys");
    }

    // The SQL function codes plain ASCII in place and everything else through the fold: both
    // ways give the key of metaphoneOfText.
    void sqlMetaphoneAgreesWithTheFold()
    {
        // The words cover both paths: O'Neill and O`Neill are ASCII yet contain a character the
        // fold removes, and the 48 letters of the last word would give 47 characters, which tests
        // the cap of 32 on the SQL side as well.
        const QList<QByteArray> words {"Schmidt", "schmidt", "O'Neill", "O`Neill", "Mc Hugh",
            "Caesar", "Xanten", "Wiecz", "", "42", "a\tb", "M\xC3\xBCller", "Caf\xC3\xA9",
            "Stra\xC3\x9F"
            "e",
            "O\xE2\x80\x99Neill", "\xEF\xAC\x81sh", QByteArray("XAXA").repeated(12)};
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "agree");
            db.setDatabaseName(":memory:");
            QVERIFY(db.open());
            // SQLite registers functions per connection, so this new one needs its own call.
            QCOMPARE(createMetaphoneFunction(handleOf(db)), SQLITE_OK);
            QSqlQuery q(db);
            for (const QByteArray &w : words) {
                QVERIFY(q.prepare("SELECT metaphone(?)"));
                q.addBindValue(QString::fromUtf8(w));
                QVERIFY(q.exec() && q.next());
                QCOMPARE(q.value(0).toString().toLatin1(), metaphoneOfText(w));
            }
        }
        QSqlDatabase::removeDatabase("agree");
    }

    // The sqlite3 tool's soundex agrees on words of ASCII letters; it differs by design on
    // empty and digit-only text ("?000") and on non-ASCII letters.
    void soundexMatchesSqliteTool()
    {
        const QStringList words {"Robert", "Rupert", "Tymczak", "Pfister", "Ashcraft", "Brown",
            "Lloyd", "Gutierrez", "Jackson", "Washington", "Lee", "Ohio", "Rhine", "Berlin",
            "Hamburg", "Bremen", "Dresden", "Zwickau", "Aachen", "Xanten", "Quedlinburg", "Yverdon",
            "Kassel", "Cuxhaven"};
        // One SELECT per word, all passed in a single argument, makes the tool print one code per
        // line in the order of the words. The words hold only letters, so they need no quoting.
        QStringList selects;
        for (const QString &w : words)
            selects << QString("SELECT soundex('%1');").arg(w);
        const auto r = testtools::runTool("sqlite3", {":memory:", selects.join(' ')});
        if (r.exitCode != 0)
            QSKIP("the sqlite3 tool is missing");
        // Without trimmed() the final newline would add an empty entry and the sizes would differ.
        const QList<QByteArray> codes = r.out.trimmed().split('\n');
        QCOMPARE(codes.size(), words.size());
        if (codes.first() == "")
            QSKIP("the sqlite3 tool has no soundex");
        for (int i = 0; i < words.size(); ++i)
            QCOMPARE(soundexOfText(words[i].toUtf8()), codes[i]);
    }
};

// No GUI is needed, but an application object is: Qt loads the SQLite driver as a plugin through
// it.
QTEST_GUILESS_MAIN(TestSoundKeys)
#include "tst_registerkeys.moc"
