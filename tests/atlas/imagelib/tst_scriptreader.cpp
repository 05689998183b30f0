// The include-aware script reader, layer scripts, whole-image composition and the
// Windows-1252 conversions.
#include "imagelib/AnsiText.h"
#include "imagelib/CGraflibPng.h"
#include "imagelib/LayerScriptReader.h"
#include "imagelib/ScriptReader.h"

#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// Writes small scripts and images into one temporary folder and checks what the readers, the image
// composition and the text conversions make of them. Most script slots compare through dump, which
// folds line numbers and tokens into a single string. Slots that use relative names first make the
// temporary folder the working folder, since the names are resolved against it. The folder is
// shared by all slots, so files written by one remain there for the next.
class TestScriptReader : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this first and skips the other slots if it fails, so they can rely on the
    // folder.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void tokensAndComments_data();
    void tokensAndComments();
    void includesInReadingOrder();
    void malformedIncludeAndCyclesEnd();
    void layerScript();
    void layerScriptErrorsReturnNull_data();
    void layerScriptErrorsReturnNull();
    void composeImagesAndExport();
    void windows1252_data();
    void windows1252();
    void ansiToUtf8AndUmlauts();

private:
    QString write(const QString &name, const QByteArray &content)
    {
        QFile f(m_dir.filePath(name));
        // Opening for writing truncates, so rows that reuse a name do not see older content. The
        // file is closed when f goes out of scope, before the caller reads it.
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return f.fileName();
    }
    static QString dump(const std::list<ScriptLine> &lines)
    {
        QStringList out;
        for (const ScriptLine &l : lines) {
            QStringList t;
            for (const auto &s : l.tokens)
                t << QString::fromStdString(s);
            // Tokens are joined with a bar, so an empty token shows up as two bars in a row, as in
            // 1:TEXT|a||b.
            out << QString("%1:%2").arg(l.line).arg(t.join('|'));
        }
        return out.join(' ');
    }
    QTemporaryDir m_dir;
};

void TestScriptReader::tokensAndComments_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    // An empty token between two tabs is kept, whereas the one after a trailing tab is dropped.
    QTest::newRow("tabs") << QByteArray("TEXT\ta\t\tb\nX\ty\t\n") << "1:TEXT|a||b 2:X|y";
    // A line is delivered only once its line end is read, so B is missing.
    QTest::newRow("last line lost") << QByteArray("A\nB") << "1:A";
    QTest::newRow("crlf like lf") << QByteArray("A\tb\r\nC\r\n") << "1:A|b 2:C";
    QTest::newRow("comment line lf") << QByteArray("# c\nA\n") << "2:A";
    QTest::newRow("comment joins lf") << QByteArray("A\t# c\nB\n") << "2:A|B";
    // With CRLF the two lines stay apart, but the numbers come out as 2 and 3.
    QTest::newRow("comment crlf") << QByteArray("A\t# c\r\nB\r\n") << "2:A 3:B";
    QTest::newRow("block") << QByteArray("A\n/*\n$INCLUDE\tx\nB\n*/\nC\n") << "1:A 6:C";
    QTest::newRow("lower-case include") << QByteArray("$include\tx\n") << "1:$include|x";
    // An include that cannot be found is passed over and reading goes on.
    QTest::newRow("missing include") << QByteArray("$INCLUDE\tnowhere.txt\nA\n") << "2:A";
}

void TestScriptReader::tokensAndComments()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    const QString file = write("script.txt", content);
    std::list<ScriptLine> lines;
    QVERIFY(ReadScriptFile(lines, file.toStdString(), '\t') >= 0);
    QCOMPARE(dump(lines), expected);
}

void TestScriptReader::includesInReadingOrder()
{
    // Paths of includes are taken relative to the working folder.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    write("c.txt", "C1\n");
    write("b.txt", "B1\n$INCLUDE\tc.txt\nB3\n");
    write("a.txt", "A1\n$INCLUDE\tb.txt\nA3\n");
    std::list<ScriptLine> lines;
    // The result is the number of lines gathered over all three files. Each line keeps the number
    // it has in its own file, and the include lines themselves are not listed.
    QCOMPARE(ReadScriptFile(lines, "a.txt", '\t'), 5);
    QCOMPARE(dump(lines), QString("1:A1 1:B1 1:C1 3:B3 3:A3"));
    QStringList files;
    for (const ScriptLine &l : lines)
        files << QString::fromStdString(l.file);
    QCOMPARE(files, (QStringList {"a.txt", "b.txt", "c.txt", "b.txt", "a.txt"}));
}

void TestScriptReader::malformedIncludeAndCyclesEnd()
{
    QVERIFY(QDir::setCurrent(m_dir.path()));
    write("bad1.txt", "A\n$INCLUDE\n");
    write("bad3.txt", "$INCLUDE\tx\ty\n");
    std::list<ScriptLine> lines;
    // An include takes exactly one name; none or two make the whole read fail with -1.
    QCOMPARE(ReadScriptFile(lines, "bad1.txt", '\t'), -1);
    QCOMPARE(ReadScriptFile(lines, "bad3.txt", '\t'), -1);
    write("self.txt", "S\n$INCLUDE\tself.txt\n");
    write("p.txt", "P\n$INCLUDE\tq.txt\n");
    write("q.txt", "Q\n$INCLUDE\tp.txt\n");
    // The reader is given the same list again, so lines left from earlier calls are removed first.
    lines.clear();
    // A file that includes itself is not entered again, so only S is read; the p and q pair
    // likewise ends after one line each.
    QCOMPARE(ReadScriptFile(lines, "self.txt", '\t'), 1);
    lines.clear();
    QCOMPARE(ReadScriptFile(lines, "p.txt", '\t'), 2);
}

void TestScriptReader::layerScript()
{
    QVERIFY(QDir::setCurrent(m_dir.path()));
    // A single letter is no PNG, so this works only because the reader does not decode the layer
    // files.
    write("base.png", "x");
    write("label.png", "x");
    write("layers.txt",
        "ADD\tbase\tbase.png\nCOLOR\tred\t200\t0\t0\nCOLOR\tbig\t300\t1\t2\n"
        "FOO\tbar\nCOLOR\tred\t1\t2\t3\nTEXT\tlabel\tlabel.png\tred\n");
    LayerScriptReader reader;
    int count = -1;
    LayerDefinition *table = reader.ReadLayerScript("layers.txt", &count);
    QVERIFY(table);
    // Only ADD and TEXT produce layers; COLOR lines just define names, and the unknown FOO is
    // ignored.
    QCOMPARE(count, 2);
    QCOMPARE(QString(table[0].path), QString("base.png"));
    QCOMPARE(table[1].mode, int(LAYER_TEXT));
    QCOMPARE(int(table[1].colour[0]), 200); // the later definition of red is ignored
    QCOMPARE(QString::fromStdString(table[1].colourName), QString("red"));
    QCOMPARE(int(reader.colours().at("big").r), 44); // 300 keeps its low 8 bits
    FreeLayerTable(table, count);
}

void TestScriptReader::layerScriptErrorsReturnNull_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::newRow("ADD with four tokens") << QByteArray("ADD\ta\tbase.png\tx\n");
    QTest::newRow("COLOR with four tokens") << QByteArray("COLOR\tred\t1\t2\n");
    QTest::newRow("COLOR with six tokens") << QByteArray("COLOR\tred\t1\t2\t3\t4\n");
    QTest::newRow("missing layer file") << QByteArray("ADD\ta\tnot-there.png\n");
    QTest::newRow("malformed include") << QByteArray("$INCLUDE\n");
}

void TestScriptReader::layerScriptErrorsReturnNull()
{
    QFETCH(QByteArray, script);
    QVERIFY(QDir::setCurrent(m_dir.path()));
    // The file exists, so the row with four tokens can fail only because of its token count.
    write("base.png", "x");
    write("broken.txt", script);
    LayerScriptReader reader;
    int count = -1;
    QVERIFY(!reader.ReadLayerScript("broken.txt", &count));
    // The count is set to 0 on failure too, not left at the -1 it started with.
    QCOMPARE(count, 0);
}

void TestScriptReader::composeImagesAndExport()
{
    QVERIFY(QDir::setCurrent(m_dir.path()));
    std::vector<unsigned char> base(8 * 4 * 3, 200), shade(8 * 4, 128), text(8 * 4 * 4, 0);
    text[3] = 255; // first pixel: full text in the colour
    QVERIFY(PngWriteFile("wb.png", base.data(), 8, 4, 24));
    QVERIFY(PngWriteFile("ws.png", shade.data(), 8, 4, 8));
    QVERIFY(PngWriteFile("wt.png", text.data(), 8, 4, 32));
    // The table keeps pointers into these arrays, so they must live until ComposeImages has
    // returned.
    QByteArray b("wb.png"), s("ws.png"), t("wt.png");
    LayerDefinition table[3];
    table[0].path = b.data();
    table[1].path = t.data();
    table[1].mode = LAYER_TEXT;
    table[1].colour[0] = 255;
    table[2].path = s.data();
    table[2].mode = LAYER_SCHUMM;
    const QByteArray log = m_dir.filePath("compose.log").toLocal8Bit();
    CDataRect *result = ComposeImages(table, 3, log.constData());
    QVERIFY(result->data);
    // The first pixel is fully covered by lettering, so the shading that follows spares it. The
    // second has none and becomes 200 * 128 / 255 = 100, which is 0x64.
    QCOMPARE(QByteArray((const char *)result->data, 6), QByteArray("\xff\x00\x00\x64\x64\x64", 6));
    QVERIFY(QFile(log).size() > 0);
    QVERIFY(WriteTilePng(*result, 3, 12, 2));
    // The name is built from y, x and the last argument, with x padded to two digits, and is
    // written to the working folder.
    QVERIFY(QFile::exists("seg-y12-x03-m2.png"));
    delete[] result->data;
    delete result;
}

void TestScriptReader::windows1252_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("ansi");
    QTest::addColumn<int>("dropped");
    QTest::newRow("euro") << QByteArray("\xe2\x82\xac") << QByteArray("\x80") << 0;
    QTest::newRow("a-umlaut") << QByteArray("\xc3\xa4") << QByteArray("\xe4") << 0;
    QTest::newRow("ascii") << QByteArray("Karte 1") << QByteArray("Karte 1") << 0;
    // Byte 0x80 is the euro sign in Windows-1252, so U+0080 has no place there and is dropped.
    // Byte 0x81 is unassigned, and the next row expects U+0081 to pass through as that byte.
    QTest::newRow("U+0080") << QByteArray("\xc2\x80") << QByteArray() << 1;
    QTest::newRow("U+0081") << QByteArray("\xc2\x81") << QByteArray("\x81") << 0;
    // The four-byte character counts as one dropped item, not four.
    QTest::newRow("four bytes") << QByteArray("a\xf0\x9f\x97\xba") << QByteArray("a") << 1;
    QTest::newRow("empty") << QByteArray() << QByteArray() << 0;
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape.
    QTest::newRow("stray continuation") << QByteArray("a\xbf"
                                                      "b")
                                        << QByteArray("ab") << 1;
    // An incomplete sequence is dropped byte by byte, so its two bytes count as 2.
    QTest::newRow("cut sequence") << QByteArray("a\xe2\x82") << QByteArray("a") << 2;
}

void TestScriptReader::windows1252()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QByteArray, ansi);
    QFETCH(int, dropped);
    int count = -1;
    const std::string out = RAro3Z::Utf8ToAnsi(utf8.toStdString(), &count);
    // Compared as hex so that a failure prints readable values for bytes outside ASCII.
    QCOMPARE(QByteArray::fromStdString(out).toHex(), ansi.toHex());
    QCOMPARE(count, dropped);
}

void TestScriptReader::ansiToUtf8AndUmlauts()
{
    QCOMPARE(QByteArray::fromStdString(RAro3Z::AnsiToUtf8("\x80")), QByteArray("\xe2\x82\xac"));
    QCOMPARE(QByteArray::fromStdString(RAro3Z::AnsiToUtf8("\xe4")), QByteArray("\xc3\xa4"));
    QCOMPARE(QByteArray::fromStdString(RAro3Z::AnsiToUtf8("\x81")), QByteArray("\xc2\x81"));
    // The length is given in bytes of the Windows-1252 input, 6 here, while the result has 7
    // characters because one byte becomes SS.
    QCOMPARE(RAro3Z::UmlautsToAscii("Stra\xdf"
                                    "e",
                 6),
        std::string("StraSSe"));
    QCOMPARE(RAro3Z::UmlautsToAscii("M\xe4"
                                    "dchen",
                 7),
        std::string("MAEdchen"));
    // 0xbf is a continuation byte and cannot start a sequence, hence length 0.
    QCOMPARE(RAro3Z::Utf8SequenceLength(0xbf), 0);
    QCOMPARE(RAro3Z::Utf8SequenceLength(0xf4), 4);
}

QTEST_GUILESS_MAIN(TestScriptReader)
#include "tst_scriptreader.moc"
