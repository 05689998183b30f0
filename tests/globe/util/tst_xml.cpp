/*
 * Checks three things with Qt Test: the trees CXml builds and searches, the node tree
 * LoadXmlReaderTree returns, and the turning of character references into UTF-8. Parsed trees are
 * flattened to one-line strings, so a whole structure is compared at once and a failure prints
 * both sides. Hand-written inputs pin down how the parser treats odd markup, while Python's
 * ElementTree supplies documents and expected trees from outside. The tests share a temporary
 * folder but each builds its own trees, so none relies on another having run first.
 */
#include "util/CException.h"
#include "util/CUtf.h"
#include "util/CXml.h"
#include "util/XmlReaderTree.h"

#include <QtTest>

// The system interpreter (from the installed packages) starts faster than a version shim.
static QString pythonProgram()
{
    return QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3")
                                             : QStringLiteral("python3");
}

namespace {

// name="text"(children) for one element and everything below it.
QString dump(CXmlElement *e)
{
    // Quotes inside a text are not escaped, so the text x="1" of an element p prints as p="x="1"".
    // The expected strings in the data rows are written the same way.
    QString s = QString::fromStdString(e->mName) + "=\"" + QString::fromStdString(e->mText) + "\"";
    if (!e->empty()) {
        QStringList parts;
        for (CKnot *k : *e)
            parts << dump(static_cast<CXmlElement *>(k));
        s += "(" + parts.join(",") + ")";
    }
    return s;
}

// The root is only a container for the top-level elements, so its own name and text are left out.
// An empty tree gives an empty string.
QString dumpChildren(CXmlElement *root)
{
    QStringList parts;
    for (CKnot *k : *root)
        parts << dump(static_cast<CXmlElement *>(k));
    return parts.join(",");
}

// Python's ElementTree as the outside reader: generates simple documents, parses them and
// prints the expected trees (leaf texts exact, other texts empty after stripping).
const char *kPythonGenerator = R"(
import json, random, sys, os
import xml.etree.ElementTree as ET
random.seed(int(sys.argv[2]))
names = ['a', 'map', 'Titel', 'seg_1', 'x-y', 'k2']
alphabet = 'abcXYZ 019,.-_'
def gen(depth):
    name = random.choice(names)
    attrs = ''.join(' %s="%s"' % (random.choice(['id', 'v']), random.randint(0, 99))
                    for _ in range(random.randint(0, 1)))
    if depth > 3 or random.random() < 0.4:
        text = ''.join(random.choice(alphabet) for _ in range(random.randint(0, 12)))
        if not text and random.random() < 0.5:
            return '<%s/>' % name  # attributes of a closed tag become its text
        return '<%s%s>%s</%s>' % (name, attrs, text, name)
    kids = [gen(depth + 1) for _ in range(random.randint(1, 4))]
    # Indentation would become the text of a following closed tag, so lines only.
    sep = random.choice(['', '\n', '\r\n'])
    return '<%s%s>%s%s%s</%s>' % (name, attrs, sep, sep.join(kids), sep, name)
def tree(e):
    t = e.text or ''
    if len(e):
        assert t.strip() == ''
        t = ''
    return [e.tag, t, [tree(c) for c in e]]
out = []
for i in range(int(sys.argv[3])):
    doc = gen(0)
    if random.random() < 0.3:
        doc = '<?xml version="1.0"?>\n' + doc
    path = os.path.join(sys.argv[1], 'doc%d.xml' % i)
    open(path, 'w', newline='').write(doc)
    out.append([path, tree(ET.parse(path).getroot())])
print(json.dumps(out))
)";

// Each node is the array [name, text, children] printed by the Python script. The output format
// must stay identical to that of dump(), since the two strings are compared directly.
QString dumpJson(const QJsonArray &node)
{
    QString s = node[0].toString() + "=\"" + node[1].toString() + "\"";
    const QJsonArray kids = node[2].toArray();
    if (!kids.isEmpty()) {
        QStringList parts;
        for (const QJsonValue &k : kids)
            parts << dumpJson(k.toArray());
        s += "(" + parts.join(",") + ")";
    }
    return s;
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data, so the two names of a pair must change together.
class TestXml : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object and is deleted with its contents afterwards. No test
    // creates none.xml in it, because two tests need that path to be missing.
    QTemporaryDir mDir;

private slots:
    void parsesOddCasesAsDescribed_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("tree");
        QTest::newRow("siblings") << QByteArray("<a>x</a><b>y</b>") << "a=\"x\",b=\"y\"";
        QTest::newRow("nested and empty")
            << QByteArray("<a><b>1</b><c/></a>") << "a=\"\"(b=\"1\",c=\"\")";
        QTest::newRow("attribute discarded") << QByteArray("<p x=\"1\">t</p>") << "p=\"t\"";
        // Unlike in the row above, the attribute is not thrown away: for a self-closing tag it
        // ends up as the element's text. The Python generator therefore writes self-closing tags
        // without attributes.
        QTest::newRow("self-closing keeps attribute")
            << QByteArray("<p x=\"1\"/>") << "p=\"x=\"1\"\"";
        QTest::newRow("exclamation dropped") << QByteArray("<a>Hallo!</a>") << "a=\"Hallo\"";
        QTest::newRow("brackets removed") << QByteArray("<a>1 [2] 3</a>") << "a=\"1  3\"";
        QTest::newRow("slash inside text") << QByteArray("<a>x/y</a>") << "a=\"x/y\"";
        QTest::newRow("slash before tag lost") << QByteArray("<a>x/</a>") << "a=\"x\"";
        // The second > opens a child with an empty name that takes the text " 2", and the "1 "
        // before it is lost.
        QTest::newRow("lone greater-than") << QByteArray("<a>1 > 2</a>") << "a=\"\"(=\" 2\")";
        // Missing end tags are no error: Read must still return true, and both open elements stay
        // in the tree.
        QTest::newRow("never closed") << QByteArray("<a><b>") << "a=\"\"(b=\"\")";
        QTest::newRow("text over two lines") << QByteArray("<a>ab\r\nc</a>") << "a=\"abc\"";
        QTest::newRow("declaration holds document")
            << QByteArray("<?xml version=\"1.0\"?>\n<r><x>1</x></r>")
            << "?xml=\"\"(r=\"\"(x=\"1\"))";
        QTest::newRow("comment skipped") << QByteArray("<!-- c <d> -->\n<a>1</a>") << "a=\"1\"";
        QTest::newRow("references kept")
            << QByteArray("<a>M&#252;n &amp;</a>") << "a=\"M&#252;n &amp;\"";
        // An end tag closes the innermost open element whatever its name, so </b> ends a here.
        QTest::newRow("end tag name not compared") << QByteArray("<a>1</b>") << "a=\"1\"";
        QTest::newRow("quoted text after end tag")
            << QByteArray("<a>1</a>\"q\"<b/>") << "a=\"1\",b=\"\"q\"\"";
        // The length 10 is needed because the constructor would otherwise stop at the NUL and pass
        // on only the four bytes <a>x.
        QTest::newRow("nul ends a line") << QByteArray("<a>x\0y</a>", 10) << "a=\"xy\"";
    }
    void parsesOddCasesAsDescribed()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, tree);
        CXml xml;
        QVERIFY(xml.Read(input.constData(), input.size()));
        QCOMPARE(dumpChildren(xml.Root()), tree);

        // The file path gives the same tree as the memory buffer.
        const QString path = mDir.filePath("odd.xml");
        // WriteOnly truncates the file, so odd.xml can be reused for every row. It is closed
        // before Read opens it, so that no buffered bytes are missing.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(input);
        f.close();
        CXml fromFile;
        // With a size of 0 the first argument is taken as a file name instead of as the document
        // itself.
        QVERIFY(fromFile.Read(QFile::encodeName(path).constData(), 0));
        // For the row with the NUL only the success of the file read is required, not an equal
        // tree.
        if (!input.contains('\0'))
            QCOMPARE(dumpChildren(fromFile.Root()), tree);
    }

    void tokensHoldTheName()
    {
        CXml xml;
        const QByteArray in("<map id=\"3\"><t>x</t></map>");
        QVERIFY(xml.Read(in.constData(), in.size()));
        auto *map = static_cast<CXmlElement *>(xml.Root()->front());
        QCOMPARE(map->mTokens, (std::vector<std::string> {"map"}));
        QCOMPARE(map->mParent, xml.Root());
    }

    void strayEndTagFailsTheRead()
    {
        CXml xml;
        const QByteArray in("</a><b>1</b>");
        // The stray end tag stops the read at once: the <b> behind it never reaches the tree.
        QVERIFY(!xml.Read(in.constData(), in.size()));
        QVERIFY(xml.Root()->empty());
        // Read into the same object, which works as a check only because the first failure left
        // the tree empty. Elements completed before the stray end tag are kept although Read
        // returns false.
        const QByteArray later("<a>1</a></x>");
        QVERIFY(!xml.Read(later.constData(), later.size()));
        QCOMPARE(dumpChildren(xml.Root()), QString("a=\"1\""));
    }

    void missingFileFails()
    {
        CXml xml;
        QVERIFY(!xml.Read(QFile::encodeName(mDir.filePath("none.xml")).constData(), 0));
    }

    void secondReadAppendsUntilCleared()
    {
        CXml xml;
        const QByteArray one("<a>1</a>");
        const QByteArray two("<b>2</b>");
        QVERIFY(xml.Read(one.constData(), one.size()));
        QVERIFY(xml.Read(two.constData(), two.size()));
        QCOMPARE(dumpChildren(xml.Root()), QString("a=\"1\",b=\"2\""));
        xml.Clear();
        QVERIFY(xml.Root()->empty());
    }

    // Depth counts from 1 for the elements directly below the root. Limits 0 and 1 give the same
    // result, and -1 lifts the limit.
    void findElementsHonoursDepthLimit_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QList<int>>("depths");
        QTest::newRow("zero") << 0 << QList<int> {1};
        QTest::newRow("one") << 1 << QList<int> {1};
        QTest::newRow("two") << 2 << QList<int> {1, 2};
        QTest::newRow("unlimited") << -1 << QList<int> {1, 2, 3};
    }
    void findElementsHonoursDepthLimit()
    {
        QFETCH(int, limit);
        QFETCH(QList<int>, depths);
        CXml xml;
        // Three nested elements of the same name show that the search goes on below a match.
        const QByteArray in("<k><k><k>3</k></k></k>");
        QVERIFY(xml.Read(in.constData(), in.size()));
        std::vector<CXmlElement *> found;
        std::vector<int> got;
        // Passing nullptr as the start searches the whole document. Entry i of the depths belongs
        // to entry i of the elements found, hence the check for equal sizes.
        xml.FindElements(nullptr, "k", &found, &got, limit);
        QCOMPARE(QList<int>(got.begin(), got.end()), depths);
        QCOMPARE(found.size(), got.size());
    }

    void deepNestingIsVisitedAndFreedWithoutRecursion()
    {
        // Half a million open elements in 3 MB: deeper than any call stack holds.
        const int depth = 500000;
        QByteArray in
            = QByteArray("<k>").repeated(depth) + "x" + QByteArray("</k>").repeated(depth);
        {
            // The inner block makes the destructor free the complete tree here, while the second
            // half of the test frees its tree through Clear(). Both ways have to cope with the
            // full depth.
            CXml xml;
            QVERIFY(xml.Read(in.constData(), in.size()));
            std::vector<CXmlElement *> found;
            std::vector<int> depths;
            xml.FindElements(nullptr, "k", &found, &depths, -1);
            QCOMPARE(int(found.size()), depth);
            // Matches come from the outside in, so the last one is the innermost element, at depth
            // 500000 and holding the x.
            QCOMPARE(depths.back(), depth);
            QCOMPARE(found.back()->mText, std::string("x"));
            // The vectors still hold 500000 entries from the search before. Expecting just 1, 2, 3
            // shows that a search replaces their contents.
            xml.FindElements(nullptr, "k", &found, &depths, 3);
            QCOMPARE(QList<int>(depths.begin(), depths.end()), (QList<int> {1, 2, 3}));
        }
        // Elements left open at the end are freed too.
        in.chop(4 * depth);
        CXml open;
        QVERIFY(open.Read(in.constData(), in.size()));
        open.Clear();
        QVERIFY(open.Root()->empty());
    }

    void findElementsRequiredThrowsName()
    {
        CXml xml;
        const QByteArray in("<a>1</a>");
        QVERIFY(xml.Read(in.constData(), in.size()));
        std::vector<CXmlElement *> found;
        std::vector<int> depths;
        const char *name = "karte";
        try {
            // No element is called karte, so the call has to throw, with the wanted name as the
            // text and 0 as the code. When there are matches it returns their number, as checked
            // below.
            xml.FindElementsRequired(nullptr, name, &found, &depths, -1);
            QFAIL("no exception");
        } catch (const CException &e) {
            QCOMPARE(e.mCode, 0);
            QCOMPARE(e.mText, name);
        }
        QCOMPARE(xml.FindElementsRequired(nullptr, "a", &found, &depths, -1), 1);
    }

    void equalsElementTreeOnGeneratedDocuments()
    {
        QProcess py;
        // After -c the script sees the folder, the seed and the number of documents as sys.argv[1]
        // to [3]. The fixed seed makes a failure repeatable with the same Python.
        py.start(pythonProgram(), {"-c", kPythonGenerator, mDir.path(), "1234", "60"});
        QVERIFY(py.waitForFinished(30000));
        QCOMPARE(py.exitCode(), 0);
        const QJsonArray docs = QJsonDocument::fromJson(py.readAllStandardOutput()).array();
        // Output that is not valid JSON gives an empty array, so this check also keeps the loop
        // from passing without having compared anything.
        QCOMPARE(docs.size(), 60);
        for (const QJsonValue &v : docs) {
            const QString path = v.toArray()[0].toString();
            QJsonArray expected = v.toArray()[1].toArray();
            CXml xml;
            QVERIFY(xml.Read(QFile::encodeName(path).constData(), 0));
            CXmlElement *top = xml.Root();
            // A declaration is an element of its own here; the document lies below it.
            if (!top->empty() && static_cast<CXmlElement *>(top->front())->mName == "?xml")
                top = static_cast<CXmlElement *>(top->front());
            // Also shows that line breaks around the document do not become elements of their own.
            QCOMPARE(int(top->size()), 1);
            QCOMPARE(dump(static_cast<CXmlElement *>(top->front())), dumpJson(expected));
        }
    }

    // libxml2 reader tree.
    void readerTreeKeepsEveryNode()
    {
        const QString path = mDir.filePath("reader.xml");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<r a=\"1 &amp; 2\" e=\"\">t<c>u</c></r>");
        f.close();
        SXmlReaderNode *root = LoadXmlReaderTree(QFile::encodeName(path).toStdString());
        QVERIFY(root);
        QCOMPARE(root->mName, std::string("r"));
        QStringList kids;
        for (const SXmlReaderNode *k : root->mChildren)
            kids << QString("%1/%2/%3")
                        .arg(QString::fromStdString(k->mName))
                        .arg(k->mType)
                        .arg(QString::fromStdString(k->mValue));
        // Each entry is name/type/value with libxml2's type numbers: 1 element, 3 text, 15 end of
        // element. End nodes are kept as well: that of c follows it as a sibling, and that of r is
        // the last child of r itself.
        QCOMPARE(kids, (QStringList {"#text/3/t", "c/1/", "c/15/", "r/15/"}));
        QCOMPARE(root->GetText(), std::string("t"));
        QCOMPARE(root->GetChildText("c"), std::string("u"));
        QCOMPARE(root->GetAttribute("a"), std::string("1 & 2"));
        // An attribute with an empty value is not stored, and GetAttribute then gives an empty
        // string, so callers cannot tell empty from absent that way.
        QVERIFY(!root->mAttributes.count("e"));
        QCOMPARE(root->GetAttribute("e"), std::string());
        std::vector<SXmlReaderNode *> found;
        root->FindAll("r", &found);
        QCOMPARE(found.size(), size_t(1));
        // The vector is passed on uncleared. Two entries with an element node at index 1 fit one r
        // followed by one c, so results are appended and the end nodes are not among them.
        root->FindAll("c", &found);
        QCOMPARE(found.size(), size_t(2));
        QCOMPARE(found[1]->mType, 1);
        std::vector<std::string> texts;
        root->GetChildTexts("c", &texts);
        QCOMPARE(texts, std::vector<std::string> {"u"});
        std::vector<std::map<std::string, std::string> *> maps;
        GetChildTextMaps({root}, {"c"}, &maps);
        QCOMPARE(maps.size(), size_t(1));
        QCOMPARE(maps[0]->at("c"), std::string("u"));
        // The maps are allocated for the caller, who has to delete them. They are separate from
        // the tree, which is freed below.
        delete maps[0];
        QCOMPARE(root->AttributesToString(), std::string("key=a value=1 & 2\n"));
        FreeXmlReaderTree(root);
    }

    void readerTreeCommentBecomesRoot()
    {
        const QString path = mDir.filePath("comment.xml");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<!-- note --><r/>");
        f.close();
        SXmlReaderNode *root = LoadXmlReaderTree(QFile::encodeName(path).toStdString());
        QVERIFY(root);
        // The first node read becomes the root, even a comment, and the real document element then
        // hangs below it. Code that expects the document element at the root must allow for this.
        QCOMPARE(root->mName, std::string("#comment"));
        QCOMPARE(root->mChildren.size(), size_t(1));
        QCOMPARE(root->mChildren.front()->mName, std::string("r"));
        FreeXmlReaderTree(root);
        QVERIFY(!LoadXmlReaderTree(QFile::encodeName(mDir.filePath("none.xml")).toStdString()));
    }

    // Character references.
    void referencesToUtf8_data()
    {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        // 252 is 0xFC, which takes two bytes in UTF-8: 0xC0 + (252 >> 6) = 0xC3 and 0x80 + (252 &
        // 63) = 0xBC.
        QTest::newRow("decimal") << QByteArray("M&#252;nchen") << QByteArray("M\xC3\xBCnchen");
        QTest::newRow("hex") << QByteArray("&#x00FC;") << QByteArray("\xC3\xBC");
        // The & made from &amp; may itself start a reference, so doubly escaped text is resolved
        // in one call.
        QTest::newRow("escaped amp") << QByteArray("&amp;#252;") << QByteArray("\xC3\xBC");
        QTest::newRow("ascii") << QByteArray("&#65;") << QByteArray("A");
        QTest::newRow("line feed") << QByteArray("&#10;") << QByteArray(" ");
        QTest::newRow("128") << QByteArray("&#128;") << QByteArray(" ");
        QTest::newRow("euro") << QByteArray("&#8364;") << QByteArray(" ");
        // 1023 is 0x3FF and still gets its two bytes CF BF, while 8364 in the row above turns into
        // a blank.
        QTest::newRow("greek end") << QByteArray("&#1023;") << QByteArray("\xCF\xBF");
        QTest::newRow("amp") << QByteArray("&amp;") << QByteArray("&");
        QTest::newRow("lt") << QByteArray("a&lt;b") << QByteArray("ab");
        // 0x96 is the en dash in Windows-1252, not in Unicode, and comes out as U+2013. The
        // expected literal is split because \x93b would be read as one hex escape.
        QTest::newRow("en dash") << QByteArray("a&#x96;b")
                                 << QByteArray("a\xE2\x80\x93"
                                               "b");
        QTest::newRow("empty ref") << QByteArray("&#;x") << QByteArray("x");
        QTest::newRow("letter ref") << QByteArray("&#q") << QByteArray("");
        QTest::newRow("upper X") << QByteArray("&#X41;") << QByteArray("41;");
        // The single byte F6 is not valid UTF-8 but passes unchanged: only references are
        // converted, other bytes are copied.
        QTest::newRow("plain") << QByteArray("Bad T\xf6lz") << QByteArray("Bad T\xf6lz");
        QTest::newRow("unterminated") << QByteArray("a&#65") << QByteArray("aA");
    }
    void referencesToUtf8()
    {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        QCOMPARE(QByteArray::fromStdString(XmlToUtf8String(in.toStdString())), out);
        // The text already present shows that XmlToUtf8 appends to its target and does not
        // overwrite it.
        std::string appended = "pre:";
        CUtf::XmlToUtf8(in.constData(), &appended);
        QCOMPARE(QByteArray::fromStdString(appended), "pre:" + out);
    }
};

// Runs with a QCoreApplication only, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestXml)
#include "tst_xml.moc"
