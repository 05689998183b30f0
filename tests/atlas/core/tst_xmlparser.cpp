#include "core/XmlParser.h"

#include "core/XmlContent.h"

#include <QDomElement>
#include <QTemporaryDir>
#include <QtTest>

// A reader that records what the base hands it.
class LayerReader : public XmlParser
{
public:
    QStringList calls;
    QStringList names;

protected:
    void clear() override
    {
        calls << "clear";
        names.clear();
    }
    void readRoot(const QDomElement &root) override
    {
        calls << "readRoot";
        for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            names << e.attribute("name");
    }
};

class TestXmlParser : public QObject
{
    Q_OBJECT

private:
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
    void nestingIsBoundedInBadlyEncodedText_data();
    void endTagsOutsideElementsDoNotCount_data();
    void endTagsOutsideElementsDoNotCount();
    void nestingIsBoundedInBadlyEncodedText();
};

void TestXmlParser::loadsAndReplacesData()
{
    LayerReader reader;
    QVERIFY(reader.load(
        write("a.xml", "<rivarur><l name=\"one\"/><l name=\"two\"/></rivarur>"), "rivarur"));
    QCOMPARE(reader.calls, QStringList({"clear", "readRoot"}));
    QCOMPARE(reader.names, QStringList({"one", "two"}));
    QVERIFY(reader.load(
        write("b.xml", "<?xml version=\"1.0\"?>\n<rivarur><l name=\"three\"/></rivarur>"),
        "rivarur"));
    QCOMPARE(reader.names, QStringList({"three"}));
}

void TestXmlParser::refusesOtherRootCase()
{
    LayerReader reader;
    const QString path = write("case.xml", "<RivArur/>");
    QTest::ignoreMessage(
        QtDebugMsg, "'xmlparser' different root element name: \"RivArur\" vs. \"rivarur\"");
    QVERIFY(!reader.load(path, "rivarur"));
    QVERIFY(reader.calls.isEmpty());
}

void TestXmlParser::refusesEmptyFile()
{
    LayerReader reader;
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
    QTest::newRow("root and 255 levels") << 256 << true;
    QTest::newRow("one level more") << 257 << false;
    // Deep enough to take the stack of a DOM parse: refused before any DOM is built.
    QTest::newRow("30000 levels") << 30000 << false;
}

void TestXmlParser::nestingIsBounded()
{
    QFETCH(int, depth);
    QFETCH(bool, read);
    const QByteArray xml = "<rivarur>" + QByteArray("<l>").repeated(depth - 1)
        + QByteArray("</l>").repeated(depth - 1) + "</rivarur>";
    LayerReader reader;
    QCOMPARE(reader.load(write("deep.xml", xml), "rivarur"), read);
    QDomDocument document;
    QString message;
    QCOMPARE(setXmlContent(document, xml, false, &message), read);
    QCOMPARE(document.isNull(), !read);
    if (!read)
        QVERIFY(message.contains("256"));
}

void TestXmlParser::nestingIsBoundedInBadlyEncodedText_data()
{
    QTest::addColumn<QByteArray>("inner");
    QTest::addColumn<bool>("within");
    // A byte that is not UTF-8 stops the stream reader at once; the markup is counted instead.
    const QByteArray bad("\xc4\x9e\xc1\xc3");
    QTest::newRow("4 open levels") << QByteArray("<a>").repeated(3) + bad << true;
    QTest::newRow("5 open levels") << QByteArray("<a>").repeated(4) + bad << false;
    QTest::newRow("closed and empty elements")
        << bad + QByteArray("<a><b/></a>").repeated(9) << true;
    QTest::newRow("markup in quotes, comments and CDATA")
        << bad + "<a t='<b>' u=\"/>\"><!-- <c><c> --><![CDATA[<d><d>]]><?p <e>?></a>" << true;
    QTest::newRow("quoted end of tag") << bad + QByteArray("<a t='/'>").repeated(4) << false;
}

void TestXmlParser::nestingIsBoundedInBadlyEncodedText()
{
    QFETCH(QByteArray, inner);
    QFETCH(bool, within);
    QCOMPARE(xmlNestingWithin("<r>" + inner + "</r>", 4), within);
}

void TestXmlParser::endTagsOutsideElementsDoNotCount_data()
{
    QTest::addColumn<QByteArray>("prolog");
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("read");
    // Each hiding place holds as many end tags as the root has levels; a count that takes them
    // lets 30000 levels through to the DOM parser, whose recursion then takes the stack.
    const QByteArray ends = QByteArray("</l>").repeated(30000);
    QTest::newRow("processing instruction") << "<?note " + ends + "?>" << 30000 << false;
    QTest::newRow("document type with an entity")
        << "<!DOCTYPE rivarur [<!ENTITY e \"" + ends + "\">]>" << 30000 << false;
    QTest::newRow("comment in the document type")
        << "<!DOCTYPE rivarur [<!-- " + ends + " -->]>" << 30000 << false;
    QTest::newRow("quoted identifier of the document type")
        << "<!DOCTYPE rivarur SYSTEM '" + ends + "'>" << 30000 << false;
    QTest::newRow("end tags before the root") << ends << 30000 << false;
    QTest::newRow("plain") << QByteArray() << 30000 << false;
    // What the readers meet in real files still reads.
    QTest::newRow("declaration, document type and entity at a real depth") << QByteArray(
        "<?xml version=\"1.0\"?><!DOCTYPE rivarur [<!ENTITY e \"a ] > b\">"
        "<?p x?><!-- ] -->]><?style ok?>") << 6 << true;
}

void TestXmlParser::endTagsOutsideElementsDoNotCount()
{
    QFETCH(QByteArray, prolog);
    QFETCH(int, depth);
    QFETCH(bool, read);
    const QByteArray xml = prolog + "<rivarur>" + QByteArray("<l>").repeated(depth - 1)
        + QByteArray("</l>").repeated(depth - 1) + "</rivarur>";
    QCOMPARE(xmlNestingWithin(xml), read);
    QDomDocument document;
    QString message;
    QCOMPARE(setXmlContent(document, xml, false, &message), read);
    if (!read)
        QVERIFY2(message.contains("256"), qPrintable(message));
}

QTEST_GUILESS_MAIN(TestXmlParser)
#include "tst_xmlparser.moc"
