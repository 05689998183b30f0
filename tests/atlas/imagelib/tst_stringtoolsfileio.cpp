// String tools and the file class of both builds.
#include "core/StringTools.h"
#include "imagelib/CFileIO.h"
#include "imagelib/RAro3Z.h"
#include "imagelib/StringTools.h"

#include "../../FileSizeLimit.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sstream>

#include <stdexcept>

namespace {
// Turns the pieces into a QStringList so that QCOMPARE can compare and print them; order and empty
// pieces are kept. fromStdString reads the bytes as UTF-8.
QStringList q(const std::vector<std::string> &v)
{
    QStringList l;
    for (const auto &s : v)
        l << QString::fromStdString(s);
    return l;
}
} // namespace

// Qt Test calls the private slots in the order of their declaration. A slot ending in _data fills
// the table for the slot of the same name, which then runs once for each row. The slots share no
// state: those that need files create them in a QTemporaryDir of their own, which is removed when
// the slot returns.
class TestStringToolsFileIO : public QObject
{
    Q_OBJECT

private slots:
    void splitting_data();
    void splitting();
    void splittingOutsideBracketsAndQuotes_data();
    void splittingOutsideBracketsAndQuotes();
    void trimmingAndTruncation();
    void r3zTools();
    void fileTypes_data();
    void fileTypes();
    void pathParts();
    void lineReading();
    void wildcards();
    void failedOpens();
    void filesAbove4GiB();
    void copyReportsAFullDisk();
};

void TestStringToolsFileIO::splitting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pieces");
    // Empty text gives one empty piece, not an empty vector.
    QTest::newRow("empty") << "" << QStringList {""};
    QTest::newRow("no separator") << "abc" << QStringList {"abc"};
    // Empty pieces are kept at both ends and between neighbouring separators: four commas give
    // five pieces.
    QTest::newRow("edges") << ",a,,b," << QStringList {"", "a", "", "b", ""};
}

void TestStringToolsFileIO::splitting()
{
    QFETCH(QString, text);
    QFETCH(QStringList, pieces);
    std::vector<std::string> v;
    // The return value is checked against the number of pieces. The RAro3Z variant must cut the
    // same way, but its return value is not looked at here.
    QCOMPARE(SplitString(text.toStdString(), v, ','), pieces.size());
    QCOMPARE(q(v), pieces);
    std::vector<std::string> r;
    RAro3Z::SplitString(text.toStdString(), r, ',');
    QCOMPARE(q(r), pieces);
}

void TestStringToolsFileIO::splittingOutsideBracketsAndQuotes_data()
{
    QTest::addColumn<bool>("quotes"); // false: brackets ( and ); true: the quote "
    QTest::addColumn<QStringList>("before"); // what the vector holds already
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("after");
    // Separators inside the brackets do not split, and the brackets themselves are dropped.
    QTest::newRow("brackets") << false << QStringList() << "a;(b;c);d"
                              << QStringList {"a", "b;c", "d"};
    // A star in the text comes out as the separator, after the splitting: "a*b" stays one piece
    // and reads "a;b". A text that needs a literal star cannot go through this function unchanged.
    QTest::newRow("brackets, star of the text")
        << false << QStringList() << "a*b;c" << QStringList {"a;b", "c"};
    // The stars of pieces already in the vector turn into separators too.
    QTest::newRow("brackets, filled vector")
        << false << QStringList {"x*y"} << "a;(b;c)" << QStringList {"x;y", "a", "b;c"};
    // Unlike the brackets, the quotes remain part of the piece.
    QTest::newRow("quotes stay") << true << QStringList() << "a;\"b;c\";d"
                                 << QStringList {"a", "\"b;c\"", "d"};
    QTest::newRow("quotes, empty quoted")
        << true << QStringList() << "\"\";x" << QStringList {"\"\"", "x"};
    // A quote that is never closed protects the rest of the text, so the last separator does not
    // split.
    QTest::newRow("quotes, unclosed")
        << true << QStringList() << "a;\"b;c" << QStringList {"a", "\"b;c"};
    QTest::newRow("quotes, star of the text")
        << true << QStringList() << "a*b;c" << QStringList {"a;b", "c"};
    QTest::newRow("quotes, empty text") << true << QStringList() << "" << QStringList {""};
    // New pieces are appended behind those already there, and a star in an old piece is replaced
    // as well.
    QTest::newRow("quotes, filled vector")
        << true << QStringList {"p*q", "r"} << "x;y" << QStringList {"p;q", "r", "x", "y"};
}

void TestStringToolsFileIO::splittingOutsideBracketsAndQuotes()
{
    QFETCH(bool, quotes);
    QFETCH(QStringList, before);
    QFETCH(QString, text);
    QFETCH(QStringList, after);
    std::vector<std::string> v;
    for (const QString &piece : before)
        v.push_back(piece.toStdString());
    // The vector is filled beforehand on purpose: the functions append and do not clear, so a
    // caller that reuses a vector must empty it first.
    const int count = quotes ? SplitOutsideQuotes(text.toStdString(), v, ';', '"')
                             : SplitOutsideBrackets(text.toStdString(), v, ';', '(', ')');
    QCOMPARE(q(v), after);
    // The count is the size of the whole vector, not the number of added pieces. With "x*y"
    // already in it, "a;(b;c)" adds two pieces and the answer is 3.
    QCOMPARE(count, after.size());
}

void TestStringToolsFileIO::trimmingAndTruncation()
{
    // The length 3 is given explicitly because a string built from the bare literal would end at
    // the zero byte. The copy must keep that byte and what follows it.
    QCOMPARE(CopyString(std::string("a\0b", 3)), std::string("a\0b", 3));
    QCOMPARE(TrimString("xxhixx", "x"), std::string("hi"));
    // Text made up entirely of the trimmed character becomes empty. TrimBlanks differs: it hands
    // back text of nothing but blanks unchanged.
    QCOMPARE(TrimString("xxx", "x"), std::string());
    // The result runs from the first to the last quote and includes both.
    QCOMPARE(SpanOfChars("ab\"cd\"ef", "\""), std::string("\"cd\""));
    QCOMPARE(TrimBlanks("  ab\t"), std::string("ab"));
    QCOMPARE(TrimBlanks("   "), std::string("   "));
    QCOMPARE(TruncateBytes("abcdef", "...", 3), std::string("abc..."));
    // The suffix is added as soon as the text reaches the limit, even if nothing is cut: three
    // bytes with limit 3 get the dots, two bytes do not. The suffix does not count towards the
    // limit, so the result can be longer than it.
    QCOMPARE(TruncateBytes("abc", "...", 3), std::string("abc..."));
    QCOMPARE(TruncateBytes("ab", "...", 3), std::string("ab"));
    std::string left = "L", right = "R";
    // The cut is made at the first '=', so further ones stay in the right part.
    QVERIFY(SplitAtFirst("key=value=x", left, right, '='));
    QCOMPARE(right, std::string("value=x"));
    left = "L";
    // Without a separator the answer is false and the left part keeps its old value, so a caller
    // must check the result before using it.
    QVERIFY(!SplitAtFirst("novalue", left, right, '='));
    QCOMPARE(left, std::string("L"));
    // True means "not less than". Equal texts answer true too, so this is not the strict order
    // that std::sort requires of its comparison.
    QVERIFY(CompareTexts("ab", "a"));
    QVERIFY(!CompareTexts("a", "ab"));
    QVERIFY(CompareTexts("ab", "ab"));
    // Bytes compare as signed values: an ANSI umlaut (0xE4) sorts before a plain letter.
    QVERIFY(CompareTexts("\xe4", "a"));
    QVERIFY(!CompareTexts("a", "\xe4"));
    // A carriage return is removed wherever it stands, not just before the line feed: "cd\rx" is
    // read as "cdx".
    std::istringstream lines("ab\r\ncd\rx\n");
    std::string line;
    QVERIFY(GetLineNoCR(lines, line));
    QCOMPARE(line, std::string("ab"));
    QVERIFY(GetLineNoCR(lines, line));
    QCOMPARE(line, std::string("cdx"));
    // A start or length beyond the text throws instead of being shortened to fit: 4 is more than
    // the three characters of "abc".
    QVERIFY_EXCEPTION_THROWN(SubstrFrom("abc", 4), std::out_of_range);
    QVERIFY_EXCEPTION_THROWN(LastChars("abc", 4), std::out_of_range);
    // The limit counts characters, not bytes: two characters keep three bytes here, because the
    // umlaut takes two in UTF-8. The literal is written in two parts since "\xa4bc" would be read
    // as one long hexadecimal escape.
    QCOMPARE(TruncateChars("a\xc3\xa4"
                           "bc",
                 "~", 2),
        std::string("a\xc3\xa4~"));
}

void TestStringToolsFileIO::r3zTools()
{
    using namespace RAro3Z;
    // Just the last extension counts, and its dot belongs to the result.
    QCOMPARE(ExtensionOf("name.tar.gz"), std::string(".gz"));
    QCOMPARE(ReplaceExtension("name", ".dat"), std::string("name.dat"));
    // For a name without a folder the two functions part ways: one answers empty, the other
    // returns the name itself.
    QCOMPARE(PathFolder("file.txt"), std::string());
    QCOMPARE(PathFolderOrSelf("file.txt"), std::string("file.txt"));
    // The blank at the break stays at the end of the line and counts towards the width: "aaa bbb "
    // is exactly 8 characters long.
    QCOMPARE(WordWrap("aaa bbb ccc", 8), std::string("aaa bbb \nccc"));
    QCOMPARE(WordWrap("aaa bbb ccc", 20), std::string("aaa bbb ccc"));
    QCOMPARE(HardWrap("abcdefg", 3), std::string("abc\ndef\ng"));
    std::string s = "a--b--c";
    // Two places are replaced, yet the answer is 3. It matches the number of pieces around them
    // (a, b, c), not the number of replacements.
    QCOMPARE(ReplaceAll(s, "--", "+"), 3);
    QCOMPARE(s, std::string("a+b+c"));
    std::vector<std::string> v;
    // Each separator stays at the end of the piece it closes; the characters of the last argument
    // are alternatives, not one separator.
    QCOMPARE(SplitAfterAnyOf("a,b;c", v, ",;"), 3);
    QCOMPARE(q(v), (QStringList {"a,", "b;", "c"}));
    v.clear();
    // A separator at the very end leaves an empty last piece.
    SplitAfterAnyOf("a,", v, ",");
    QCOMPARE(q(v), (QStringList {"a,", ""}));
    // The leading number is used and the rest ignored. Text without a number gives 0, so the
    // result alone cannot tell "0" from an unreadable text.
    QCOMPARE(StringToFloat("3.5abc"), 3.5f);
    QCOMPARE(StringToFloat("abc"), 0.0f);
    QCOMPARE(StringToInt("12.7"), 12);
    QCOMPARE(StringToInt(" 99999999999"), 0); // out of range counts as no number
    // 1e99 exceeds the range of float (about 3.4e38) and gives 0 instead of infinity.
    QCOMPARE(StringToFloat("1e99"), 0.0f);
    // The text is taken as a number, so the word "true" is false.
    QVERIFY(StringToBool("2"));
    QVERIFY(!StringToBool("true"));
    // An empty search text counts as not contained, the opposite of what std::string::find
    // answers.
    QVERIFY(!ContainsNoCase("abc", ""));
    QVERIFY(ContainsNoCase("aBc", "BC"));
    QCOMPARE(JoinStrings({"a", "b"}, ';'), std::string("a;b"));
}

void TestStringToolsFileIO::fileTypes_data()
{
    // The two classes number their file types differently: a jpg is 2 in one and 4 in the other.
    // Their results must not be mixed.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("plain");
    QTest::addColumn<int>("r3z");
    QTest::newRow("jpg") << "map.jpg" << 2 << 4;
    QTest::newRow("idat") << "map.idat" << 0 << 1;
    QTest::newRow("DAT") << "K_12.DAT" << 0 << 3;
    QTest::newRow("png") << "x.png" << int(EFILETYPE_PNG) << 6;
    // An extension without a name before it is not recognised by either class and gives 0.
    QTest::newRow("too short") << ".JPG" << 0 << 0;
}

void TestStringToolsFileIO::fileTypes()
{
    QFETCH(QString, name);
    QFETCH(int, plain);
    QFETCH(int, r3z);
    QCOMPARE(MRB_CFileIO::GetFileType(name.toLatin1().constData()), plain);
    QCOMPARE(RAro3Z::CFileIO::GetFileType(name.toLatin1().constData()), r3z);
}

void TestStringToolsFileIO::pathParts()
{
    QCOMPARE(
        MRB_CFileIO::ChangeExtension(std::string("K_12.idx"), ".dat"), std::string("K_12.dat"));
    // The dot is searched in the whole path. Without one in the file name, the dot of the folder
    // is taken and everything behind it goes: "maps.old/K_12" becomes "maps.dat".
    QCOMPARE(MRB_CFileIO::ChangeExtension(std::string("maps.old/K_12"), ".dat"),
        std::string("maps.dat"));
    // The name starts after the last '/', and a later backslash stays in it. The text is allocated
    // with new[] and belongs to the caller, here as with DirectoryPart.
    char *p = MRB_CFileIO::FileNamePart("a\\b/c\\d");
    QCOMPARE(QString(p), QString("c\\d"));
    delete[] p;
    // Here the backslash decides: the folder ends with it, although a '/' follows later.
    p = MRB_CFileIO::DirectoryPart("a/b\\c/d");
    QCOMPARE(QString(p), QString("a/b\\"));
    delete[] p;
    char buffer[32];
    QCOMPARE(QString(MRB_CFileIO::IntToZeroPadded(buffer, 7, 3)), QString("007"));
    // The width is a minimum, so longer numbers are not cut. For negative numbers the zeros go in
    // front of the sign, which gives "00-5".
    QCOMPARE(QString(MRB_CFileIO::IntToZeroPadded(buffer, 1234, 2)), QString("1234"));
    QCOMPARE(QString(MRB_CFileIO::IntToZeroPadded(buffer, -5, 4)), QString("00-5"));
}

void TestStringToolsFileIO::lineReading()
{
    QTemporaryDir dir;
    const QByteArray file = dir.filePath("crlf.txt").toLocal8Bit();
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Two CRLF line ends and a last line without one: the readers below differ in how they treat
    // exactly these.
    f.write("a;b;;c\r\nsecond\r\nlast");
    f.close();
    std::vector<std::string> lines;
    MRB_CFileIO plain;
    QVERIFY(plain.ReadLines(file.toStdString(), lines));
    // CR and LF each end a line, so every CRLF adds an empty one. "last" is missing because no
    // line end follows it.
    QCOMPARE(q(lines), (QStringList {"a;b;;c", "", "second", ""}));
    MRB_CFileIO nonEmpty;
    QVERIFY(nonEmpty.OpenFileRead(file.constData()));
    lines.clear();
    // Skipping empty lines hides the split CRLF, and this reader does deliver the unfinished last
    // line.
    nonEmpty.ReadNonEmptyLines(lines, '#');
    QCOMPARE(q(lines), (QStringList {"a;b;;c", "second", "last"}));
    RAro3Z::CFileIO r3z;
    QVERIFY(r3z.OpenFileRead(file.constData()));
    std::vector<std::string> pieces;
    // Just the first line is read and split; the empty piece between the two semicolons survives.
    QVERIFY(r3z.ReadStringVector(&pieces, ';'));
    QCOMPARE(q(pieces), (QStringList {"a", "b", "", "c"}));
    // The plain character read answers the other way round: false at a line end, true at
    // the end of the file.
    MRB_CFileIO chars;
    QVERIFY(chars.OpenFileRead(file.constData()));
    std::vector<char> text;
    QVERIFY(!chars.ReadLineChars(text));
    QCOMPARE(std::string(text.begin(), text.end()), std::string("a;b;;c"));
    text.clear();
    // The calls from here on read the empty text between CR and LF, then "second", then the next
    // empty text. The fifth call reaches the end of the file and answers true, but still hands
    // over "last", so a loop must use the text before it stops.
    QVERIFY(!chars.ReadLineChars(text));
    QVERIFY(!chars.ReadLineChars(text));
    text.clear();
    QVERIFY(!chars.ReadLineChars(text));
    QVERIFY(chars.ReadLineChars(text));
    QCOMPARE(std::string(text.begin(), text.end()), std::string("last"));
}

void TestStringToolsFileIO::wildcards()
{
    QTemporaryDir dir;
    for (const char *name : {"a.png", "B.PNG", "png"}) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    std::vector<std::string> names;
    // The pattern ignores case and therefore finds B.PNG. The file "png" has no dot and does not
    // match.
    QVERIFY(MRB_CFileIO::ResolveWildCard(dir.path().toLocal8Bit().constData(), "*.png", names));
    QStringList found = q(names);
    // The order of directory entries is not fixed, hence the sorting. It is case-sensitive and
    // puts "B" before "a".
    found.sort();
    QCOMPARE(found, (QStringList {"B.PNG", "a.png"}));
    QVERIFY(RAro3Z::CFileIO::ResolveWildCard(dir.path().toLocal8Bit().constData(), "*", names));
    // The names are appended: two from the first search plus the three files that "*" finds.
    QCOMPARE(int(names.size()), 5);
    std::vector<std::string> removed;
    // The folders must exist first, as opening a file does not create them.
    QDir(dir.path()).mkpath("sub/deeper");
    QFile(dir.filePath("sub/deeper/x.txt")).open(QIODevice::WriteOnly);
    QVERIFY(RAro3Z::CFileIO::ClearDir(dir.path().toStdString(), &removed, 0, true));
    // Four files and two folders disappear, but the list has four entries. The cleared folder
    // itself remains.
    QCOMPARE(int(removed.size()), 4);
    QVERIFY(QDir(dir.path()).exists());
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
}

void TestStringToolsFileIO::failedOpens()
{
    QTemporaryDir dir;
    const QByteArray missing = dir.filePath("missing").toLocal8Bit();
    MRB_CFileIO file;
    QVERIFY(!file.OpenFileRead(missing.constData()));
    char buffer[4];
    // Read and Close can be called after a failed open; Read then answers false.
    QVERIFY(!file.Read(buffer, 4));
    file.Close();
    // -1 marks a missing file and keeps it apart from an empty one.
    QCOMPARE(MRB_CFileIO::GetFileSize(missing.constData()), -1);
    QCOMPARE(file.AppendFile(missing.constData()), -1);
    const QByteArray empty = dir.filePath("empty").toLocal8Bit();
    QFile(empty).open(QIODevice::WriteOnly);
    const QByteArray target = dir.filePath("target").toLocal8Bit();
    // Copying an empty file reports success but creates no target, so success does not prove that
    // the target exists.
    QVERIFY(MRB_CFileIO::CopyFileContents(empty.constData(), target.constData()));
    QVERIFY(!QFile::exists(target));
    // The part after the last separator is taken for a file name: the folders before it are
    // created, the file is not.
    MRB_CFileIO::MakePath(dir.filePath("maps/cache/tile.png").toStdString(), '/');
    QVERIFY(QDir(dir.filePath("maps/cache")).exists());
    QVERIFY(!QFile::exists(dir.filePath("maps/cache/tile.png")));
}

void TestStringToolsFileIO::filesAbove4GiB()
{
    // A sparse file of 4 GiB and 100 bytes: its size is not taken for 100 bytes, and whole-file
    // reading refuses it instead of handing on a part.
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("gross.bin"));
    QFile file(QString::fromLocal8Bit(path));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // resize extends the file without writing its content. The cast comes before the shift because
    // 1 << 32 would overflow an int. The low 32 bits of this size, 4294967396, are just 100.
    QVERIFY(file.resize((qint64(1) << 32) + 100));
    file.close();
    QCOMPARE(MRB_CFileIO::GetFileSize(path.constData()), (int64_t(1) << 32) + 100);
    QCOMPARE(RAro3Z::CFileIO::GetFileSize(path.constData()), (int64_t(1) << 32) + 100);
    int32_t size = 0;
    // The size is handed out as int32_t, which cannot hold this one. It starts at 0 so that the
    // negative value proves the function reported the failure through it.
    QVERIFY(!MRB_CFileIO::ReadWholeFile(path.constData(), &size));
    QVERIFY(size < 0);
    MRB_CFileIO io;
    QVERIFY(io.OpenFileRead(path.constData(), std::ios::binary));
    // Positions have to be 64 bits wide from the call to the answer; cut to 32 bits, this one
    // would come back as 10.
    QVERIFY(io.Seek((int64_t(1) << 32) + 10));
    QCOMPARE(io.GetReadPos(), (int64_t(1) << 32) + 10);
}

void TestStringToolsFileIO::copyReportsAFullDisk()
{
    QTemporaryDir dir;
    const QByteArray source = QFile::encodeName(dir.filePath("quelle.bin"));
    const QByteArray target = QFile::encodeName(dir.filePath("ziel.bin"));
    // The source has to be written before the limit applies, as it is larger than the 100 bytes
    // allowed below.
    QVERIFY(
        MRB_CFileIO::WriteWholeFile(source.constData(), QByteArray(4096, 'q').constData(), 4096));
    {
        // The limit lasts as long as this object, so the braces decide which calls run into it. If
        // it could not be set, the test stops at the next line, since the writes would then
        // succeed.
        testtools::FileSizeLimit full(100);
        QVERIFY(full.active());
        QVERIFY(!MRB_CFileIO::CopyFileContents(source.constData(), target.constData()));
        QVERIFY(!MRB_CFileIO::WriteWholeFile(
            target.constData(), QByteArray(4096, 'z').constData(), 4096));
    }
    // With the limit gone the same copy must work, whatever the failed attempts left in the
    // target.
    QVERIFY(MRB_CFileIO::CopyFileContents(source.constData(), target.constData()));
    QCOMPARE(QFileInfo(QString::fromLocal8Bit(target)).size(), 4096);
}

// A QCoreApplication is enough, so the test needs no display. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestStringToolsFileIO)
#include "tst_stringtoolsfileio.moc"
