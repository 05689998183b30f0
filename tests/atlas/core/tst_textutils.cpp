/*
 * Checks text helpers against exact results: letter codes for sound matching, word wrapping,
 * quoting, splitting a line into arguments or key=value pairs, hex text and some small
 * conversions. Slots with a _data partner run once per row, with the row's columns fetched by
 * name, and no data pass from one slot to the next. Where a helper has an inverse, the same slot
 * also goes there and back, so quoting and joining are held to what unquoting and splitting read.
 * The plain code table is compared with the sqlite3 program, which must be on the path and offer
 * soundex().
 */
#include "core/TextUtils.h"

#include <QProcess>
#include <QtTest>

class TestTextUtils : public QObject
{
    Q_OBJECT

private slots:
    void plainTableAgreesWithSqliteSoundex();
    void variantTableCodes_data();
    void variantTableCodes();
    void matchCodeTableRefuses_data();
    void matchCodeTableRefuses();
    void wordWrapping_data();
    void wordWrapping();
    void unquoting_data();
    void unquoting();
    void splitAndJoin_data();
    void splitAndJoin();
    void splitFailures_data();
    void splitFailures();
    void keyValues_data();
    void keyValues();
    void hexText();
    void smallHelpers();
};

void TestTextUtils::plainTableAgreesWithSqliteSoundex()
{
    // SQLite's soundex() codes "A" followed by the letter; its second character is the
    // letter's digit, or "0" for the letters Soundex drops.
    QStringList selects;
    // The selects run in this order, so output line i belongs to letter 'A' + i. The leading A has
    // no digit of its own, so the tested letter is not merged with it as a neighbour of equal
    // code: soundex('AB') is A100, giving "1" for B.
    for (char c = 'A'; c <= 'Z'; ++c)
        selects << QStringLiteral("select substr(soundex('A%1'),2,1);").arg(QLatin1Char(c));
    // The SQL goes in as an argument, so sqlite3 ends by itself without reading any input.
    QProcess sqlite;
    sqlite.start("sqlite3", {":memory:", selects.join(' ')});
    QVERIFY(sqlite.waitForFinished());
    // Each select prints one line; skipping empty parts drops the piece behind the last line
    // break.
    const QStringList digits
        = QString::fromLatin1(sqlite.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // Also guards digits.at(i) below: without sqlite3's soundex() the selects print errors instead
    // of digits and the count is short.
    QCOMPARE(digits.size(), 26);

    for (int i = 0; i < 26; ++i) {
        for (const char letter : {char('a' + i), char('A' + i)}) {
            // The 'x' behind the letter shows a match that is too long: position must stop on it.
            const char text[] = {letter, 'x', '\0'};
            const char *position = text;
            // -1 is no digit, so a match that leaves the code unset fails the comparison.
            int code = -1;
            QVERIFY(matchCodeTable(soundexCodeTable, &position, &code));
            QCOMPARE(position, text + 1);
            QCOMPARE(QString::number(code), digits.at(i));
        }
    }
}

void TestTextUtils::variantTableCodes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("advance");
    // The two-letter entry must win over the single c in any mix of cases: "chor" gives 7 and
    // moves two bytes, "ca" gives 2 and moves one.
    QTest::newRow("ch") << QByteArray("chor") << 7 << 2;
    QTest::newRow("CH") << QByteArray("CHOR") << 7 << 2;
    QTest::newRow("cH") << QByteArray("cHor") << 7 << 2;
    QTest::newRow("c then a") << QByteArray("ca") << 2 << 1;
    // Behind this c comes the end of the text, so the search for a second letter must cope with
    // the terminating zero.
    QTest::newRow("c last") << QByteArray("c") << 2 << 1;
    // This table departs from plain Soundex here, which codes j as 2 and drops w.
    QTest::newRow("j") << QByteArray("j") << 0 << 1;
    QTest::newRow("w") << QByteArray("W") << 1 << 1;
    QTest::newRow("h") << QByteArray("h") << 0 << 1;
    QTest::newRow("r") << QByteArray("r") << 6 << 1;
}

void TestTextUtils::variantTableCodes()
{
    QFETCH(QByteArray, text);
    QFETCH(int, code);
    QFETCH(int, advance);
    const char *position = text.constData();
    int found = -1;
    QVERIFY(matchCodeTable(soundexVariantCodeTable, &position, &found));
    QCOMPARE(found, code);
    // The distance moved is the length of the entry that matched; position still points into the
    // buffer of text.
    QCOMPARE(int(position - text.constData()), advance);
}

void TestTextUtils::matchCodeTableRefuses_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("digit") << QByteArray("1a");
    QTest::newRow("blank") << QByteArray(" a");
    QTest::newRow("umlaut byte") << QByteArray("\xe4");
    // Here the position stands on the terminating zero from the start.
    QTest::newRow("end") << QByteArray("");
    QTest::newRow("no entry") << QByteArray("q");
}

void TestTextUtils::matchCodeTableRefuses()
{
    QFETCH(QByteArray, text);
    // A table without "q", so the last row finds no entry for a letter; its digit, blank and
    // umlaut entries must never match, since only letters are looked up.
    static const CodeTableEntry table[]
        = {{"1", 7}, {" ", 8}, {"\xe4", 9}, {"a", 0}, {"b", 1}, {"", -1}, {"q", 9}};
    // The empty entry ends the table: a search running on past it would find the "q" behind it and
    // give 9.
    const char *position = text.constData();
    // 42 stands in no entry, so it shows that a refusal leaves the caller's code alone, as it must
    // leave the position.
    int code = 42;
    QVERIFY(!matchCodeTable(table, &position, &code));
    QCOMPARE(position, text.constData());
    QCOMPARE(code, 42);
}

void TestTextUtils::wordWrapping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("wrapped");
    // Five characters at width 10 come back as they are, blanks included; at width 5 the same text
    // is no longer shorter than the width and gets trimmed.
    QTest::newRow("shorter stays untrimmed") << " abc " << 10 << " abc ";
    QTest::newRow("exact width is trimmed") << " abc " << 5 << "abc";
    // The blank before a break stays on its line and counts: "aaa bbb " is exactly 8 characters.
    QTest::newRow("two lines") << "aaa bbb ccc" << 8 << "aaa bbb \nccc";
    QTest::newRow("word filling the room exactly") << "ab cd" << 5 << "ab cd";
    // A word longer than the width is not cut; it gets a line of its own and runs over.
    QTest::newRow("long word alone") << "a verylongword b" << 5 << "a \nverylongword \nb";
}

void TestTextUtils::wordWrapping()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, wrapped);
    QCOMPARE(wordWrap(text, width, " ", "\n"), wrapped);
}

void TestTextUtils::unquoting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("result");
    QTest::newRow("two quotes") << "\"\"" << true << "";
    // One quote cannot both open and close the text.
    QTest::newRow("one quote") << "\"" << false << "";
    QTest::newRow("plain") << "\"a b\"" << true << "a b";
    QTest::newRow("escapes") << "\"say \\\"hi\\\" \\\\ x\"" << true << "say \"hi\" \\ x";
    // Whether the last quote closes depends on the backslashes before it: an odd number (one here,
    // three below) escapes the quote, an even number (two or four) leaves it closing and halves to
    // one or two in the result.
    QTest::newRow("escaped closing quote") << "\"abc\\\"" << false << "";
    QTest::newRow("escaped backslash before quote") << "\"abc\\\\\"" << true << "abc\\";
    QTest::newRow("escaped backslash then escaped quote") << "\"abc\\\\\\\"" << false << "";
    QTest::newRow("two escaped backslashes before quote") << "\"abc\\\\\\\\\"" << true << "abc\\\\";
    QTest::newRow("no quotes") << "abc" << false << "";
}

void TestTextUtils::unquoting()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, result);
    // Starts as the opposite of the expected value, so the comparison passes only if the call sets
    // it.
    bool flag = !ok;
    QCOMPARE(unquoteText(text, &flag), result);
    QCOMPARE(flag, ok);
    // Refused rows have no text to quote again; for the others quoting must be undone exactly.
    if (ok)
        QCOMPARE(unquoteText(quoteText(result)), result);
}

void TestTextUtils::splitAndJoin_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("arguments");
    // No arguments is a success, not a failure: the slot expects ok to be true here too.
    QTest::newRow("blank line") << "   " << QStringList();
    QTest::newRow("plain words") << " a  b\tc " << QStringList({"a", "b", "c"});
    QTest::newRow("quoted") << "\"a b\" c" << QStringList({"a b", "c"});
    // A closing quote ends the argument even with no blank behind it.
    QTest::newRow("quoted then glued") << "\"a\"b" << QStringList({"a", "b"});
    // Quotes and backslashes are special only in an argument that begins with a quote; inside a
    // plain word they are ordinary characters.
    QTest::newRow("quotes inside plain word") << "x\"y\\z" << QStringList({"x\"y\\z"});
    QTest::newRow("escapes") << "\"C:\\\\Program Files\\\\\" \"\\\"q\\\"\""
                             << QStringList({"C:\\Program Files\\", "\"q\""});
}

void TestTextUtils::splitAndJoin()
{
    QFETCH(QString, line);
    QFETCH(QStringList, arguments);
    bool ok = false;
    const QStringList split = splitArguments(line, &ok);
    QVERIFY(ok);
    QCOMPARE(split, arguments);
    // Compares the arguments, not the joined text with the line: the blanks and tabs between words
    // are not kept.
    QCOMPARE(splitArguments(joinArguments(split), &ok), arguments);
    QVERIFY(ok);
}

void TestTextUtils::splitFailures_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("unclosed") << "\"b c";
    QTest::newRow("trailing backslash in quote") << "\"abc\\";
    QTest::newRow("escaped end") << "\"abc\\\"";
    QTest::newRow("escaped backslash then escaped end") << "\"abc\\\\\\\"";
}

void TestTextUtils::splitFailures()
{
    QFETCH(QString, line);
    // Set to true before each call, since an empty list alone could also mean a blank line.
    bool ok = true;
    QVERIFY(splitArguments(line, &ok).isEmpty());
    QVERIFY(!ok);
    ok = true;
    // The prefix turns the row into a quoted value that never closes; the pair parser must fail as
    // a whole, with no partial result.
    QVERIFY(parseKeyValues("k=" + line, &ok).isEmpty());
    QVERIFY(!ok);
}

void TestTextUtils::keyValues_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("pairs");
    QTest::newRow("empty") << "  " << QStringList();
    QTest::newRow("simple") << "a=1 b=two" << QStringList({"a=1", "b=two"});
    QTest::newRow("repeated key keeps last") << "a=1 a=2" << QStringList({"a=2"});
    // A key without "=" and a key with nothing behind it both get an empty value, so the result
    // does not tell them apart.
    QTest::newRow("key alone") << "flag other=" << QStringList({"flag=", "other="});
    QTest::newRow("quoted value") << "path=\"C:\\\\x y\" n=3"
                                  << QStringList({"n=3", "path=C:\\x y"});
    // An empty key is kept like any other.
    QTest::newRow("empty key") << "=v" << QStringList({"=v"});
}

void TestTextUtils::keyValues()
{
    QFETCH(QString, line);
    QFETCH(QStringList, pairs);
    bool ok = false;
    const QHash<QString, QString> hash = parseKeyValues(line, &ok);
    QVERIFY(ok);
    QStringList found;
    for (auto it = hash.constBegin(); it != hash.constEnd(); ++it)
        found << it.key() + '=' + it.value();
    // A QHash has no fixed order, so the pairs are sorted first; the rows must list theirs sorted
    // too, as "n=3" before "path=" shows.
    found.sort();
    QCOMPARE(found, pairs);
}

void TestTextUtils::hexText()
{
    // The length is given because the data begin with a zero byte, at which a plain C string would
    // end.
    QCOMPARE(toHexText(QByteArray("\x00\x7f\xab\xff", 4)), QStringLiteral("007FABFF"));
    QVERIFY(isHexText(QString()));
    QVERIFY(isHexText("09afAF"));
    QVERIFY(!isHexText("0g"));
    QVERIFY(!isHexText(QString(QChar(0x0100))));
    // Lower-case ß becomes two letters in upper case; its own code stays beyond the digits.
    QVERIFY(!isHexText(QString(QChar(0x00DF))));
}

void TestTextUtils::smallHelpers()
{
    QString error;
    // The result is false with or without a place for the text, so a failing function can set its
    // error and return false in one statement.
    QVERIFY(!setErrorText(&error, "why"));
    QCOMPARE(error, QStringLiteral("why"));
    QVERIFY(!setErrorText(nullptr, "ignored"));
    // Keeps the listed characters in their order, repeats included.
    QCOMPARE(filterCharacters("a1b2c3a", "abc"), QStringLiteral("abca"));
    QCOMPARE(obfuscateEmail("info@atlas.example.org"),
        QStringLiteral("info at atlas dot example dot org"));
    // The bytes are Latin-1, 0xDF being ß. The literal is split because the "e" is a hex digit and
    // would otherwise be read as part of the escape.
    const char *strings[] = {"Stra\xdf"
                             "e",
        nullptr, "x"};
    // The null pointer in the middle must give an empty string and not end the list; the count
    // decides how many are read.
    QCOMPARE(toStringList(strings, 3), QStringList({QStringLiteral("Straße"), QString(), "x"}));
}

QTEST_GUILESS_MAIN(TestTextUtils)
#include "tst_textutils.moc"
