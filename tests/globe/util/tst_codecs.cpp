/*
 * Checks text helpers against exact results: scrambling of settings, hex, URL and file-name
 * escaping, the tree that reads replies nested in braces, and trimming, splitting, sorting and
 * number parsing. The tests call the functions directly on small literals, many of them Latin-1
 * bytes written as escapes, and slots with a _data partner run once per row. Two pieces of state
 * outlive a call: the buffer behind ByteToHex, and the settings scramble key, which the test that
 * changes it has to put back for those that follow.
 */
#include "util/CConfig.h"
#include "util/CTokenTree.h"
#include "util/HexCodes.h"
#include "util/StringUtil.h"

#include <QtTest>

#include <cstdlib>
#include <memory>
#include <sstream>

// ByteToHex writes one shared buffer, so each result is copied before the next call.
static std::string hex(int byte)
{
    // The XOR of two chars is an int, so it is narrowed to a byte here: 'a' ^ 'K' is 0x61 ^ 0x4B =
    // 0x2A and gives "2A".
    return ByteToHex(static_cast<unsigned char>(byte));
}

class TestCodecs : public QObject
{
    Q_OBJECT

private slots:
    // Scrambler.
    void scramblerRoundTrips_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("abc") << QByteArray("abc") << QByteArray("K");
        // 23 characters against a key of 3, so the key has to repeat.
        QTest::newRow("longer than key")
            << QByteArray("user@example.org:secret") << QByteArray("AB1");
        QTest::newRow("latin-1") << QByteArray("Passw\xf6rt")
                                 << QByteArray(DefaultSettingsScrambleKey());
        QTest::newRow("empty") << QByteArray() << QByteArray("K");
    }
    void scramblerRoundTrips()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, key);
        // The code starts with a random byte. Fixed seeds try twenty of them and still let a
        // failure be repeated.
        for (int seed = 0; seed < 20; ++seed) {
            std::srand(unsigned(seed));
            const std::string code = ScrambleString(text.toStdString(), key.toStdString());
            // Two digits for the random byte and two for each text byte: "abc" gives 2 + 6 = 8. An
            // empty text gives an empty code, without even the random byte.
            QCOMPARE(int(code.size()), text.isEmpty() ? 0 : 2 + 2 * text.size());
            for (char c : code)
                QVERIFY(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F'));
            QCOMPARE(QByteArray::fromStdString(UnscrambleString(code, key.toStdString())), text);
        }
    }

    void scrambledCodeIsRandomByteThenKeyXor()
    {
        // With r = 0 each code byte is key XOR text byte; the key repeats.
        const std::string code = "00" + hex('a' ^ 'K') + hex('b' ^ 'Y') + hex('c' ^ 'K');
        // The code is 00 2A 3B 28. The third byte meets K again, because the key has only two:
        // 0x28 ^ 0x4B = 0x63, which is 'c'.
        QCOMPARE(UnscrambleString(code, "KY"), std::string("abc"));
        // r = 0x5A is folded into every byte.
        const std::string withR = "5A" + hex('a' ^ 'K' ^ 0x5A);
        // Here the code is 5A 70, and 0x70 ^ 0x5A ^ 0x4B = 0x61, which is 'a'.
        QCOMPARE(UnscrambleString(withR, "K"), std::string("a"));
    }

    void unscrambleStopsAtFirstZeroByte()
    {
        // The second pair decodes to 0: the string ends there.
        const std::string code = "00" + hex('x' ^ 'K') + hex('K') + hex('y' ^ 'K');
        // The code is 00 33 4B 32, and 0x4B ^ 0x4B is the zero that ends the string before 'y'.
        QCOMPARE(UnscrambleString(code, "K"), std::string("x"));
        // The raw form decodes past the zero byte, as raw[2] shows. The caller owns the returned
        // array, hence the array form of unique_ptr.
        std::unique_ptr<char[]> raw(UnscrambleBytes(code.c_str(), "K"));
        QCOMPARE(raw[0], 'x');
        QCOMPARE(raw[1], '\0');
        QCOMPARE(raw[2], 'y');
        // A final single digit reads with a low digit of 0.
        const std::string odd = "00" + hex('p' ^ 'K') + "2";
        std::unique_ptr<char[]> oddOut(UnscrambleBytes(odd.c_str(), "K"));
        QCOMPARE(oddOut[0], 'p');
        // The lone "2" reads as 0x20, and 0x20 ^ 0x4B = 0x6B, the letter 'k'.
        QCOMPARE(oddOut[1], char(0x20 ^ 'K'));
    }

    void settingsKeyIsASettingWithDefault()
    {
        QCOMPARE(int(std::strlen(DefaultSettingsScrambleKey())), 48);
        // Holds only while no earlier test has left another key set.
        QCOMPARE(SettingsScrambleKey(), std::string(DefaultSettingsScrambleKey()));
        CConfig config;
        config.SetString("SETTINGSKEY", "OTHERKEY123");
        LoadSettingsScrambleKey(config);
        QCOMPARE(SettingsScrambleKey(), std::string("OTHERKEY123"));
        const std::string code = ScrambleString("proxy", SettingsScrambleKey());
        // A code can be read back only with the key it was made with, so settings saved under one
        // key are lost under another.
        QVERIFY(UnscrambleString(code, DefaultSettingsScrambleKey()) != "proxy");
        QCOMPARE(UnscrambleString(code, SettingsScrambleKey()), std::string("proxy"));
        // An empty key brings the default back, which also restores the shared state for later
        // tests.
        SetSettingsScrambleKey(std::string());
        QCOMPARE(SettingsScrambleKey(), std::string(DefaultSettingsScrambleKey()));
    }

    // Hex, URL and file-name codecs.
    void hexDigits()
    {
        QCOMPARE(ByteToHex(0xDC), "DC");
        QCOMPARE(HexDigitValue('f'), 15);
        // A character that is no hex digit counts as 0 and raises no error, so a caller cannot
        // tell it from a real '0'.
        QCOMPARE(HexDigitValue('g'), 0);
        // 7 * 16 + 15 = 127.
        QCOMPARE(HexPairValue('7', 'F'), 127);
        unsigned char bytes[8];
        // Sixteen digits fill eight bytes, and capital and small digits may be mixed.
        HexToBytes8("0102A0ff10203040", bytes);
        QCOMPARE(int(bytes[2]), 0xA0);
        QCOMPARE(int(bytes[3]), 0xFF);
        // A short text ends at its NUL; the digits lying behind it are not read.
        const char shortText[17] = "A1\0FFFFFFFFFFFFF";
        // The buffer still holds the previous result, so the zeros after A1 prove that the missing
        // bytes are written and not left as they were.
        HexToBytes8(shortText, bytes);
        QCOMPARE(
            QByteArray(reinterpret_cast<char *>(bytes), 8).toHex(), QByteArray("a100000000000000"));
        QCOMPARE(HexToUInt32("DEADBEEF", 8), 0xDEADBEEFu);
        // Text without hex digits gives 0 here too.
        QCOMPARE(ParseHexNumber("zz"), 0u);
        QCOMPARE(ParseHexNumber("0000001F"), 0x1Fu);
    }

    void urlEncodingKeepsOnlyUnreserved_data()
    {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QString>("out");
        // Bytes are escaped as they stand, with no change of character set: Latin-1 F6 becomes the
        // single %F6. Text meant as UTF-8 must already be UTF-8 when it is passed in.
        QTest::newRow("latin-1 and space") << QByteArray("Bad T\xf6lz") << "Bad%20T%F6lz";
        QTest::newRow("plus") << QByteArray("a+b") << "a%2Bb";
        // The percent sign is escaped as well, so encoding a text that is already encoded would
        // change it again.
        QTest::newRow("query injection")
            << QByteArray("x&admin=1?y#z/%") << "x%26admin%3D1%3Fy%23z%2F%25";
        QTest::newRow("unreserved") << QByteArray("A-z_0.9~") << "A-z_0.9~";
    }
    void urlEncodingKeepsOnlyUnreserved()
    {
        QFETCH(QByteArray, in);
        QFETCH(QString, out);
        // The text is passed as a plain C string and therefore ends at its first NUL.
        QCOMPARE(QString::fromStdString(UrlEncode(in.constData())), out);
    }

    void urlEncodingWithSpaceText()
    {
        // The second argument takes the place of %20 for spaces; the next check shows that other
        // characters are still escaped as usual.
        QCOMPARE(UrlEncodeSpaces("New York", "-"), std::string("New-York"));
        QCOMPARE(UrlEncodeSpaces("K\xf6ln a&b", "-"), std::string("K%F6ln-a%26b"));
    }

    void fileNameEscaping()
    {
        // The old content shows that the result replaces the target string and is not appended to
        // it.
        std::string out = "old";
        // The dot becomes 0x2E, while blank, underscore and hyphen stay.
        EscapeFileName("map_1 a-b.kmz", &out);
        QCOMPARE(out, std::string("map_1 a-b0x2Ekmz"));
        std::string back = "old";
        UnescapeFileName(out.c_str(), &back);
        QCOMPARE(back, std::string("map_1 a-b.kmz"));
        EscapeFileName("\xdc", &out);
        QCOMPARE(out, std::string("0xDC"));
        // An escape needs two hex digits after 0x. With just one the text is left as it is.
        UnescapeFileName("a0x4", &back);
        QCOMPARE(back, std::string("a0x4"));
    }

    // Reply token tree.
    void tokenTreeFindsValues_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("single") << QByteArray("{\"loginok\":\"1\"}") << "loginok" << false
                                << QStringList {"1"};
        // The content of a group moves into a child node and the parent's text keeps the mark #k1
        // in its place. Looking up "user" therefore gives the mark, not the name inside.
        QTest::newRow("nested group value")
            << QByteArray("{\"user\":{\"name\":\"Eva\"},\"ok\":\"1\"}") << "user" << false
            << QStringList {"#k1"};
        // The search goes down into the child nodes, so an inner key is found without naming its
        // group.
        QTest::newRow("inner key") << QByteArray("{\"user\":{\"name\":\"Eva\"}}") << "name" << false
                                   << QStringList {"Eva"};
        QTest::newRow("ignore case")
            << QByteArray("{\"LoginOK\":\"1\"}") << "loginok" << true << QStringList {"1"};
        QTest::newRow("exact case")
            << QByteArray("{\"LoginOK\":\"1\"}") << "loginok" << false << QStringList {};
        // The brackets and the outermost quotes go, but the quotes and the comma between the
        // elements stay, so the caller has to split the list itself.
        QTest::newRow("bracketed list")
            << QByteArray("{\"l\":[\"x\",\"y\"]}") << "l" << false << QStringList {"x\",\"y"};
        // A further colon inside the value means that the key is not found at all.
        QTest::newRow("colon in value")
            << QByteArray("{\"t\":\"10:30\"}") << "t" << false << QStringList {};
        // The blank is not skipped, and the opening quote stays because it is no longer the first
        // character.
        QTest::newRow("blank after colon")
            << QByteArray("{\"k\": \"v\"}") << "k" << false << QStringList {" \"v"};
        QTest::newRow("star reads as comma")
            << QByteArray("{\"k\":\"a*b\"}") << "k" << false << QStringList {"a,b"};
        // A repeated key yields each of its values, in document order.
        QTest::newRow("twice") << QByteArray("{\"k\":\"1\",\"k\":\"2\"}") << "k" << false
                               << QStringList {"1", "2"};
    }
    void tokenTreeFindsValues()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, key);
        QFETCH(bool, ignoreCase);
        QFETCH(QStringList, values);
        CTokenTree tree;
        tree.Build(reply.constData(), '{', '}');
        // Find() tells whether there was a match; the values themselves are left in mContentVec.
        QCOMPARE(tree.Find(key.toStdString(), ignoreCase), !values.isEmpty());
        QStringList got;
        for (const auto &v : tree.mContentVec)
            got << QString::fromStdString(v);
        QCOMPARE(got, values);
        // Without a match mFoundNode is null, so it has to be tested before use.
        QCOMPARE(tree.mFoundNode != nullptr, !values.isEmpty());
    }

    void tokenTreeShape()
    {
        CTokenTree tree;
        tree.Build("{\"loginok\":\"1\"}", '{', '}');
        QCOMPARE(tree.mRoot.mText, std::string("#k1"));
        QCOMPARE(tree.mRoot.mChildren.size(), size_t(1));
        // The child's text is what stood between the braces, without them.
        QCOMPARE(tree.mRoot.mChildren[0]->mText, std::string("\"loginok\":\"1\""));
        std::ostringstream dump;
        tree.Dump(dump);
        QCOMPARE(dump.str(), std::string(" n=0 #k1\n-- n=1 \"loginok\":\"1\"\n"));

        CTokenTree closedRoot;
        // A closing brace with no opening one ends the reading: the root keeps "a", and the group
        // {c} that follows is never made a node.
        closedRoot.Build("a}b}{c}", '{', '}');
        QCOMPARE(closedRoot.mRoot.mNumber, 1);
        QCOMPARE(closedRoot.mRoot.mText, std::string("a"));
        QVERIFY(closedRoot.mRoot.mChildren.empty());
    }

    void tokenTreeTakesDeepNesting()
    {
        // A reply of 200,000 nested braces is read, searched and freed without running out
        // of stack; the values keep their document order.
        const int depth = 200000;
        std::string reply(size_t(depth), '{');
        reply += "\"k\":\"inner\"";
        reply += std::string(size_t(depth), '}');
        // The groups before and after the deep one show that its depth does not upset the order of
        // the values.
        reply = "{\"k\":\"first\"}" + reply + "{\"k\":\"last\"}";
        auto tree = std::make_unique<CTokenTree>();
        tree->Build(reply.c_str(), '{', '}');
        QVERIFY(tree->Find("k", false));
        QCOMPARE(tree->mContentVec, (std::vector<std::string> {"first", "inner", "last"}));
        // Freed here on purpose, so that taking the deep tree apart is part of the test.
        tree.reset();
    }

    // String helpers.
    void trimming()
    {
        QCOMPARE(TrimString("x", " "), std::string("x"));
        // The two trimmers differ when a single character is left: TrimString keeps it, TrimChars
        // returns an empty text. From two characters on, as below, they agree.
        QCOMPARE(TrimChars(" x ", " "), std::string());
        QCOMPARE(TrimString(" ab ", " "), std::string("ab"));
        QCOMPARE(TrimChars(" ab ", " "), std::string("ab"));
        QCOMPARE(TrimString("   ", " "), std::string());
        // Takes everything from the first listed character to the last one, including the 'c' in
        // between that is not listed.
        QCOMPARE(SpanFirstLastOf("ab1c2d", "0123456789"), std::string("1c2"));
        QCOMPARE(TrimBlanks(" \tx y\t"), std::string("x y"));
        // Text made up of blanks only is returned unchanged, whereas TrimString above empties it.
        QCOMPARE(TrimBlanks("  "), std::string("  "));
        QCOMPARE(FilterChars("a1b2", "12"), std::string("12"));
    }

    void splitting()
    {
        std::vector<std::string> v {"kept"};
        // Pieces are appended and the result is the new size of the vector: "kept" plus "a", "",
        // "b" and "" makes 5. Empty pieces count, also the one after the last comma.
        QCOMPARE(SplitString("a,,b,", &v, ','), 5);
        QCOMPARE(v, (std::vector<std::string> {"kept", "a", "", "b", ""}));
        v.clear();
        // A comma inside the brackets does not split, and the brackets themselves are dropped from
        // the piece.
        SplitOutsideBrackets("k:[1,2],m:3", &v, ',', '[', ']');
        QCOMPARE(v, (std::vector<std::string> {"k:1,2", "m:3"}));
        v.clear();
        // The third argument lists the characters that make up a token; any others separate
        // tokens.
        QCOMPARE(ExtractTokens("x=12.5;y=-3", &v, "0123456789.-"), 2);
        QCOMPARE(v, (std::vector<std::string> {"12.5", "-3"}));
        v.clear();
        SplitAtAnyOf("a;b,c", &v, ";,");
        QCOMPARE(v, (std::vector<std::string> {"a", "b", "c"}));
        std::string l, r;
        QVERIFY(!SplitAtFirst("abc", &l, &r, '='));
        // Only the first '=' splits, the second stays in the right part.
        QVERIFY(SplitAtFirst("a=b=c", &l, &r, '='));
        QCOMPARE(l + "|" + r, std::string("a|b=c"));
    }

    void umlauts()
    {
        QCOMPARE(ReplaceUmlauts("\xd6lg\xe4rten"), std::string("Oelgaerten"));
        // A small umlaut at the start is written with a capital, Oe, while the one inside the word
        // above becomes a small ae.
        QCOMPARE(ReplaceUmlauts("\xf6l"), std::string("Oel"));
        QCOMPARE(ReplaceUmlauts("\xdf"), std::string("\xdf"));
        std::vector<std::string> names {"\xc4pfel", "Apfelsine", "Aal"};
        std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
            return CompareUmlautLess(a, b, true);
        });
        // This is not the order of the ReplaceUmlauts spelling, since "Aepfel" would come before
        // "Apfelsine".
        QCOMPARE(names, (std::vector<std::string> {"Aal", "Apfelsine", "\xc4pfel"}));
        // With false, capitals come before small letters: 'Z' is 0x5A and 'a' is 0x61.
        QVERIFY(CompareUmlautLess("Zebra", "apple", false));
        // A longer text sorts before its own beginning, the reverse of how std::string compares.
        QVERIFY(CompareUmlautLess("Hamburg", "Ham", true));
        // Equal texts must not count as less, because std::sort relies on a strict order.
        QVERIFY(!CompareUmlautLess("Ham", "Ham", true));
        // A byte above 0x7F that is no umlaut (sharp s) sorts before every ASCII letter.
        QVERIFY(CompareUmlautLess("\xdf", "A", true));
        QVERIFY(!CompareUmlautLess("A", "\xdf", false));
    }

    void shortening()
    {
        // The limit applies to the text kept, not to the result: 3 characters plus the suffix make
        // 6.
        QCOMPARE(TruncateWithSuffix("abcdef", "...", 3), std::string("abc..."));
        // TruncateWithSuffix adds the suffix even to a text of exactly the limit; TruncateUtf8
        // below leaves such a text alone.
        QCOMPARE(TruncateWithSuffix("abc", "...", 3), std::string("abc..."));
        QCOMPARE(TruncateWithSuffix("ab", "...", 3), std::string("ab"));
        // Counts characters, not bytes: the three kept take 4 bytes, and the two-byte umlaut is
        // not cut apart.
        QCOMPARE(TruncateUtf8("M\xc3\xbcnchen", "...", 3), std::string("M\xc3\xbcn..."));
        QCOMPARE(TruncateUtf8("abc", "...", 3), std::string("abc"));
        QCOMPARE(StripExtension("a.b.c"), std::string("a.b"));
        QCOMPARE(StripAfterLast("x/y/z", '/'), std::string("x/y"));
        // Counts from the end, while SubstrFrom below takes a start index. Six characters with 2
        // and 4 happen to give the same part.
        QCOMPARE(RightChars("abcdef", 2), std::string("ef"));
        QCOMPARE(SubstrFrom("abcdef", 4), std::string("ef"));
    }

    void numbers()
    {
        // Leading blanks are skipped and reading stops at the first character that does not fit.
        // With no digits at all the result is 0, the same as for a real zero.
        QCOMPARE(StringToInt(" 42abc"), 42);
        QCOMPARE(StringToInt("abc"), 0);
        QCOMPARE(StringToInt(""), 0);
        // A number too large for an int is held at the highest int value and does not wrap round.
        QCOMPARE(StringToInt("99999999999"), 2147483647);
        QCOMPARE(StringToDouble("2.5e2x"), 250.0);
        // A precision of 1 does not shorten the value that was read.
        QCOMPARE(StringToDoublePrec("1.25", 1), 1.25);
        QCOMPARE(StringToFloat("0.5"), 0.5f);
        QCOMPARE(StringToUInt("7"), 7u);
        QCOMPARE(DoubleToString(0.5f), std::string("0.5"));
        // Six significant digits are kept, so a larger number loses its last digits and does not
        // survive a round trip through text.
        QCOMPARE(DoubleToString(1234567.0f), std::string("1.23457e+06"));
        double d[4];
        // Two blanks in a row enclose an empty piece, which takes a place of its own as 0 and
        // moves the 3 to the fourth element.
        StringToDoubleArray("1 2  3", d, 4);
        QCOMPARE(d[0], 1.0);
        QCOMPARE(d[1], 2.0);
        QCOMPARE(d[2], 0.0);
        QCOMPARE(d[3], 3.0);
        double fewer[3] = {9, 9, 9};
        StringToDoubleArray("7", fewer, 3);
        QCOMPARE(fewer[0], 7.0);
        QCOMPARE(fewer[2], 0.0); // elements without a piece are cleared
        float f[2];
        // Pieces beyond the given count are ignored, so the 6 is never written.
        StringToFloatArray("4 5 6", f, 2);
        QCOMPARE(f[1], 5.0f);
    }

    void nameMaps()
    {
        // The entry with the null name ends the table; no length is passed.
        const SNameValuePair table[] = {{"a", 1}, {"b", 1}, {"a", 3}, {nullptr, 0}};
        std::map<std::string, int> names;
        std::map<int, std::string> values;
        FillNameMaps(&names, &values, table);
        // Names map to the value plus one, and a repeated name takes its last entry: 3 + 1 = 4 for
        // "a", 1 + 1 = 2 for "b".
        QCOMPARE(names["a"], 4);
        QCOMPARE(names["b"], 2);
        // The map by value is not shifted, and the first name keeps its place: "b" also has the
        // value 1 but does not replace "a".
        QCOMPARE(values[1], std::string("a"));
        QCOMPARE(values[3], std::string("a"));
    }
};

// Nothing here needs a window, so the main() without GUI lets the tests run where there is no
// display.
QTEST_GUILESS_MAIN(TestCodecs)
#include "tst_codecs.moc"
