/*
 * Checks XML reading at two levels. The file cases write a document to a temporary folder and load
 * it through LayerReader, which records the calls it gets, so they show what is refused before the
 * reader's data are touched. The other cases pass bytes straight to setXmlContent and mostly to
 * xmlNestingWithin as well, to hold the limit of 256 levels, the encoding rules and the handling
 * of prefixes. Rows with 30000 levels are deep enough to crash a DOM parse, so a missed refusal
 * may end the whole program and not just fail a comparison.
 */
#include "core/XmlParser.h"

#include "core/XmlContent.h"

#include <QDomElement>
#include <QTemporaryDir>
#include <QtTest>

// A reader that records what the base hands it.
class LayerReader : public XmlParser
{
public:
    // Not emptied by clear(), so it keeps the order of the calls over all loads; it stays empty
    // when a load is refused before clear().
    QStringList calls;
    QStringList names;

protected:
    void clear() override
    {
        calls << "clear";
        // Emptying here is what makes a second file replace the names of the first rather than add
        // to them.
        names.clear();
    }
    void readRoot(const QDomElement &root) override
    {
        calls << "readRoot";
        // Takes the root's direct child elements only; text and comments between them are skipped.
        for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            names << e.attribute("name");
    }
};

class TestXmlParser : public QObject
{
    Q_OBJECT

private:
    // Returns the path for use in the load call itself: the file is closed when the function
    // returns, so its bytes are on disk by then. Opening for writing empties an existing file, so
    // rows can share a name.
    QString write(const QString &name, const QByteArray &content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }

    QTemporaryDir m_dir;

private slots:
    void loadsAndReplacesData();
    void refusesOtherRootCase();
    void refusesEmptyFile();
    void refusesMissingFile();
    void refusesUnreadableFile();
    void nestingIsBounded_data();
    void nestingIsBounded();
    void badlyEncodedTextIsRefused_data();
    void badlyEncodedTextIsRefused();
    void endTagsOutsideElementsDoNotCount_data();
    void endTagsOutsideElementsDoNotCount();
    void nestingHiddenFromTheBytesIsRefused_data();
    void nestingHiddenFromTheBytesIsRefused();
    void textReadsAsDeclared_data();
    void textReadsAsDeclared();
    void prefixedNamesKeepTheirReading();
};

void TestXmlParser::loadsAndReplacesData()
{
    LayerReader reader;
    QVERIFY(reader.load(
        write("a.xml", "<rivarur><l name=\"one\"/><l name=\"two\"/></rivarur>"), "rivarur"));
    // The old data are cleared once, and before the new root is read.
    QCOMPARE(reader.calls, QStringList({"clear", "readRoot"}));
    QCOMPARE(reader.names, QStringList({"one", "two"}));
    QVERIFY(reader.load(
        write("b.xml", "<?xml version=\"1.0\"?>\n<rivarur><l name=\"three\"/></rivarur>"),
        "rivarur"));
    // The same reader loaded again holds no "one" or "two" any more.
    QCOMPARE(reader.names, QStringList({"three"}));
}

void TestXmlParser::refusesOtherRootCase()
{
    LayerReader reader;
    const QString path = write("case.xml", "<RivArur/>");
    // Must stand before the load that prints it; the case also fails if the message never comes.
    // The name comparison minds upper and lower case.
    QTest::ignoreMessage(
        QtDebugMsg, "'xmlparser' different root element name: \"RivArur\" vs. \"rivarur\"");
    QVERIFY(!reader.load(path, "rivarur"));
    // The root name is checked before clear(), so a wrong file costs the reader nothing.
    QVERIFY(reader.calls.isEmpty());
}

void TestXmlParser::refusesEmptyFile()
{
    LayerReader reader;
    // The reason is the XML library's wording, so the pattern asks only that there is one.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^'xmlparser' setcontent failed: \".+\"$"));
    QVERIFY(!reader.load(write("empty.xml", ""), "rivarur"));
    QVERIFY(reader.calls.isEmpty());
}

void TestXmlParser::refusesMissingFile()
{
    LayerReader reader;
    const QString path = m_dir.filePath("missing.xml");
    QTest::ignoreMessage(QtDebugMsg, qPrintable("'xmlparser' not exists: \"" + path + "\""));
    QVERIFY(!reader.load(path, "rivarur"));
}

void TestXmlParser::refusesUnreadableFile()
{
    LayerReader reader;
    // Loaded first so that there are data which the failing load below could lose.
    QVERIFY(reader.load(write("ok.xml", "<rivarur><l name=\"kept\"/></rivarur>"), "rivarur"));
    // A folder stands where the file should be: it exists but cannot be opened as a file.
    const QString path = m_dir.filePath("folder.xml");
    QDir().mkpath(path);
    QTest::ignoreMessage(QtDebugMsg, qPrintable("'xmlparser' open failed: \"" + path + "\""));
    QVERIFY(!reader.load(path, "rivarur"));
    QCOMPARE(reader.names, QStringList({"kept"}));
}

void TestXmlParser::nestingIsBounded_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("read");
    // The root counts as a level: 256 is the root with 255 elements nested in it, the deepest that
    // is read.
    QTest::newRow("root and 255 levels") << 256 << true;
    QTest::newRow("one level more") << 257 << false;
    // Deep enough to take the stack of a DOM parse: refused before any DOM is built.
    QTest::newRow("30000 levels") << 30000 << false;
}

void TestXmlParser::nestingIsBounded()
{
    QFETCH(int, depth);
    QFETCH(bool, read);
    // One pair fewer than the depth, since the root is the first level.
    const QByteArray xml = "<rivarur>" + QByteArray("<l>").repeated(depth - 1)
        + QByteArray("</l>").repeated(depth - 1) + "</rivarur>";
    LayerReader reader;
    QCOMPARE(reader.load(write("deep.xml", xml), "rivarur"), read);
    QDomDocument document;
    QString message;
    // The same bytes without a file: the limit belongs to setXmlContent too, and a refusal leaves
    // the document null.
    QCOMPARE(setXmlContent(document, xml, false, &message), read);
    QCOMPARE(document.isNull(), !read);
    if (!read)
        QVERIFY(message.contains("256"));
}

void TestXmlParser::badlyEncodedTextIsRefused_data()
{
    QTest::addColumn<QByteArray>("inner");
    // Bytes that are not UTF-8 in a document without a declaration: the reader that builds the
    // DOM stops there, so the document is refused whatever its nesting.
    const QByteArray bad("\xc4\x9e\xc1\xc3");
    // Three <a> inside <r> make 4 levels, just the limit the test passes, so the depth gives no
    // reason to refuse.
    QTest::newRow("4 open levels") << QByteArray("<a>").repeated(3) + bad;
    // Never deeper than three levels, <r>, <a> and <b/>; only the bytes can be at fault.
    QTest::newRow("closed and empty elements") << bad + QByteArray("<a><b/></a>").repeated(9);
    QTest::newRow("30000 levels") << bad + QByteArray("<a>").repeated(30000);
}

void TestXmlParser::badlyEncodedTextIsRefused()
{
    QFETCH(QByteArray, inner);
    const QByteArray xml = "<r>" + inner + "</r>";
    // False means "not shown to be within the limit", which covers text that cannot be read to its
    // end.
    QVERIFY(!xmlNestingWithin(xml, 4));
    QDomDocument document;
    QString message;
    int line = -1, column = -1;
    QVERIFY(!setXmlContent(document, xml, false, &message, &line, &column));
    QVERIFY(document.isNull());
    QVERIFY2(message.contains("encoded"), qPrintable(message));
    QCOMPARE(line, 1);
    QVERIFY(column > 0);
}

void TestXmlParser::endTagsOutsideElementsDoNotCount_data()
{
    QTest::addColumn<QByteArray>("prolog");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("refusal");
    // Each hiding place holds as many end tags as the root has levels; a count that takes them
    // lets 30000 levels through to the DOM parser, whose recursion then takes the stack.
    const QByteArray ends = QByteArray("</l>").repeated(30000);
    // The last column is a piece of the expected message: the limit where depth is the reason,
    // other words where a fault comes first, and empty where the document must be read.
    const QString tooDeep("256");
    QTest::newRow("processing instruction") << "<?note " + ends + "?>" << 30000 << tooDeep;
    // The declaration is itself the reason for refusal, so the message names the entity and not
    // the depth.
    QTest::newRow("document type with an entity")
        << "<!DOCTYPE rivarur [<!ENTITY e \"" + ends + "\">]>" << 30000 << "entity";
    QTest::newRow("comment in the document type")
        << "<!DOCTYPE rivarur [<!-- " + ends + " -->]>" << 30000 << tooDeep;
    QTest::newRow("quoted identifier of the document type")
        << "<!DOCTYPE rivarur SYSTEM '" + ends + "'>" << 30000 << "Unexpected '<'";
    // An end tag where the root should begin is a plain syntax error, met before any level opens.
    QTest::newRow("end tags before the root") << ends << 30000 << "but got '/'";
    // The control row: the same depth with nothing in front.
    QTest::newRow("plain") << QByteArray() << 30000 << tooDeep;
    // What the readers meet in real files still reads.
    QTest::newRow("declaration, document type and instructions at a real depth") << QByteArray(
        "<?xml version=\"1.0\"?><!DOCTYPE rivarur [<!ELEMENT l ANY>"
        "<?p x?><!-- ] -->]><?style ok?>") << 6 << QString();
    // No format of ours declares entities; their text may hold markup.
    QTest::newRow("an entity declared at a real depth")
        << QByteArray("<!DOCTYPE rivarur [<!ENTITY e \"a ] > b\">]>") << 6 << "entity";
}

void TestXmlParser::endTagsOutsideElementsDoNotCount()
{
    QFETCH(QByteArray, prolog);
    QFETCH(int, depth);
    QFETCH(QString, refusal);
    // A count that took the 30000 end tags of the prolog would enter the root at -30000 and only
    // get back to 0 at the deepest element, far under 256.
    const QByteArray xml = prolog + "<rivarur>" + QByteArray("<l>").repeated(depth - 1)
        + QByteArray("</l>").repeated(depth - 1) + "</rivarur>";
    const bool read = refusal.isEmpty();
    // The check alone and the full read must come to the same answer.
    QCOMPARE(xmlNestingWithin(xml), read);
    QDomDocument document;
    QString message;
    QCOMPARE(setXmlContent(document, xml, false, &message), read);
    // Every text contains the empty string, so rows that are read pass here.
    QVERIFY2(message.contains(refusal), qPrintable(message));
}

namespace {

// Gives each UTF-16 unit as two bytes, high byte first, so '<' becomes 00 3C. It adds no
// byte-order mark; callers that need one put it in front.
QByteArray utf16BigEndian(const QString &text)
{
    QByteArray wide;
    for (const QChar c : text)
        wide.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    return wide;
}

// Little-endian with a byte-order mark.
QByteArray utf16(const QString &text)
{
    // size() counts 16-bit units, hence twice as many bytes. They are taken as they lie in memory,
    // which fits the mark on a little-endian machine.
    return QByteArray("\xff\xfe")
        + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// Every character, plain letters too, in one base64 run of UTF-16: no '<' left in the bytes.
QByteArray utf7(const QString &text)
{
    // A run stands between '+' and '-', without base64 padding: "<" is 00 3C, in base64 "ADw=",
    // and so "+ADw-".
    return "+" + utf16BigEndian(text).toBase64(QByteArray::OmitTrailingEquals) + "-";
}

} // namespace

void TestXmlParser::nestingHiddenFromTheBytesIsRefused_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("refusal");
    // Each nests 30000 levels (the DOM parser's recursion takes the stack) where a count of the
    // bytes sees none, or behind a fault that stops a reader which is not the DOM's.
    const QString levels = QStringLiteral("<a>").repeated(30000);
    // The declaration stays plain ASCII so that the encoding can be read from it; only what
    // follows is UTF-7.
    QTest::newRow("declared UTF-7")
        << "<?xml version=\"1.0\" encoding=\"UTF-7\"?>" + utf7("<r>" + levels + "</r>") << "256";
    // 30 references to 1000 start tags each make 30000 levels once expanded, while outside the
    // declaration the bytes show only <r>.
    QTest::newRow("entity text holding start tags")
        << "<!DOCTYPE r [<!ENTITY o \"" + QByteArray("<a>").repeated(1000) + "\">]><r>"
            + QByteArray("&o;").repeated(30) + "</r>"
        << "entity";
    // The fault stands before the levels, which are left unclosed: a reader stopping at the fault
    // has seen only two levels and must not report the nesting as fine.
    QTest::newRow("UTF-16, a duplicate attribute first")
        << utf16("<r><b x='1' x='2'/>" + levels) << "redefined";
    QTest::newRow("UTF-16, an undeclared entity first")
        << utf16("<r>&nope;" + levels) << "not declared";
    // Without namespace processing the prefix is part of the name and the nesting is counted.
    QTest::newRow("UTF-16, an undeclared prefix first")
        << utf16("<r><p:b/>" + levels) << "not declared";
    QTest::newRow("UTF-16 big-endian") << "\xfe\xff" + utf16BigEndian("<r>" + levels) << "256";
}

void TestXmlParser::nestingHiddenFromTheBytesIsRefused()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, refusal);
    QVERIFY(!xmlNestingWithin(xml));
    // An undeclared prefix is a fault only with namespace processing, so that row may be refused
    // for its prefix in one pass and for its depth in the other.
    for (bool namespaces : {false, true}) {
        QDomDocument document;
        QString message;
        QVERIFY(!setXmlContent(document, xml, namespaces, &message));
        QVERIFY(document.isNull());
        // Any fault is refused where it stands, else the nesting is.
        QVERIFY2(message.contains(refusal) || message.contains("256"), qPrintable(message));
    }
}

void TestXmlParser::textReadsAsDeclared_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("text");
    const QString umlauts = QStringLiteral("\u00e4\u00f6\u00fc");
    QTest::newRow("UTF-8") << QByteArray("<r>\xc3\xa4\xc3\xb6\xc3\xbc</r>") << umlauts;
    QTest::newRow("ISO-8859-1") << QByteArray(
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xe4\xf6\xfc</r>")
                                << umlauts;
    // In ISO-8859-1 these two bytes are control characters, so the euro sign and the dash show
    // that the declared encoding is the one used.
    QTest::newRow("Windows-1252") << QByteArray(
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>\x80 \x96</r>")
                                  << QStringLiteral("\u20ac \u2013");
    // No declaration here: the byte-order mark alone tells the encoding.
    QTest::newRow("UTF-16") << utf16("<r>" + umlauts + "</r>") << umlauts;
    // Shows that UTF-7 is not refused as such; the deep row above falls to its nesting.
    QTest::newRow("UTF-7") << "<?xml version=\"1.0\" encoding=\"UTF-7\"?>"
            + utf7("<r>" + umlauts + "</r>")
                           << umlauts;
    // The text joins all three kinds: &#228; is ä, &amp; is &, and the <x> in CDATA stays text and
    // opens no element.
    QTest::newRow("character references and CDATA")
        << QByteArray("<r>&#228;&amp;<![CDATA[<x>]]></r>") << QStringLiteral("\u00e4&<x>");
}

void TestXmlParser::textReadsAsDeclared()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, text);
    QDomDocument document;
    QString message;
    QVERIFY2(setXmlContent(document, xml, false, &message), qPrintable(message));
    QCOMPARE(document.documentElement().text(), text);
}

void TestXmlParser::prefixedNamesKeepTheirReading()
{
    // Legends and shapes are SVG read without namespace processing: prefixed names stay whole,
    // declared or not; with processing an undeclared prefix is an error.
    const QByteArray svg("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                         "xmlns:xlink=\"http://www.w3.org/1999/xlink\">"
                         "<use xlink:href=\"#a\"/><p:g/></svg>");
    QDomDocument plain;
    QVERIFY(setXmlContent(plain, svg, false));
    const QDomElement use = plain.documentElement().firstChildElement("use");
    QCOMPARE(use.attribute("xlink:href"), QStringLiteral("#a"));
    // Without namespace processing the element has no namespace, although the root declares one,
    // and the xmlns declarations stay ordinary attributes.
    QVERIFY(use.namespaceURI().isEmpty());
    QCOMPARE(plain.documentElement().attribute("xmlns:xlink"),
        QStringLiteral("http://www.w3.org/1999/xlink"));
    QVERIFY(!plain.documentElement().firstChildElement("p:g").isNull());
    QDomDocument spaced;
    QString message;
    QVERIFY(!setXmlContent(spaced, svg, true, &message));
    QVERIFY2(message.contains("'p'"), qPrintable(message));
    // Only <p:g/> is taken out, on a copy, so the success shows that the undeclared prefix alone
    // caused the refusal.
    QVERIFY(setXmlContent(spaced, QByteArray(svg).replace("<p:g/>", ""), true));
    const QDomElement spacedUse = spaced.documentElement().firstChildElement("use");
    // With processing, the attribute is found by namespace and local name, whatever prefix the
    // file uses.
    QCOMPARE(spacedUse.attributeNS("http://www.w3.org/1999/xlink", "href"), QStringLiteral("#a"));
    QCOMPARE(spaced.documentElement().namespaceURI(), QStringLiteral("http://www.w3.org/2000/svg"));
}

QTEST_GUILESS_MAIN(TestXmlParser)
#include "tst_xmlparser.moc"
