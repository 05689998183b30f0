// Symbol set files and traffic-sign sheets written by our independent writer
// (tools/symbolset) read back; cut-outs match the sheets' pixels; rectangles outside a
// sheet give no picture.
#include "GlTestContext.h"

#include "../../TestFolders.h"
#include "engine/CG3D_SymbolTable.h"
#include "util/CDataRect.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Path of the Python script that write() runs to make the fixtures, so that the expected files
// don't come from the code under test.
const QString kTool = testtools::sourcePath("tools/symbolset/symbolset.py");

// Pixel of the writer's sheets, in kept order (blue before red).
std::array<int, 4> sheetPixel(int x, int y)
{
    // Each channel depends on the position, so a wrong offset, row length or channel order shows
    // up. At (10, 20) the bytes are 30, 20, 10, 245. The masks wrap on sheets wider than 256
    // pixels: x = 619 gives 107.
    return {(x + y) & 255, y & 255, x & 255, 255 - (x & 255)};
}

// One line of a symbol set file as a JSON array. The number of strings matters, since the reader
// treats lines of five, six and seven fields differently.
QJsonArray fields(std::initializer_list<QString> list)
{
    QJsonArray a;
    for (const QString &s : list)
        a.append(s);
    return a;
}

} // namespace

// The fixtures are written once into a shared folder, and each test then reads them into a table
// of its own, so no test depends on symbols loaded by another. Tests may add files to the folder
// but must leave the shared ones as they are.
class TestSymbolTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsSymbolSet();
    void secondFileWithoutStartIdKeepsFirstDefinitions();
    void iterationFollowsUnsignedIds();
    void cutOutMatchesSheet();
    void rectangleOutsideSheetGivesNoPicture();
    void missingFileFails();
    void truncatedSheetAddsNoSheet();
    void trafficSigns();
    void trafficSignsWithoutSheets();
    void trafficSignNamesFromCrLfFile();

private:
    bool write(const QJsonObject &spec);

    // Must stay current while tables are in use, because loading a sheet makes a GL texture.
    GlTestContext mGl;
    QTemporaryDir mDir;
};

bool TestSymbolTable::write(const QJsonObject &spec)
{
    const QString json = mDir.filePath("spec.json");
    QFile f(json);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QJsonDocument(spec).toJson());
    // Closed before the script starts, so that the buffered JSON is on disk when Python opens it.
    f.close();
    QProcess py;
    py.start("python3", {kTool, "write", json, mDir.path()});
    // A missing interpreter or a run longer than 60 seconds fails in the wait; the exit code
    // counts only once the process has ended.
    return py.waitForFinished(60000) && py.exitCode() == 0;
}

void TestSymbolTable::initTestCase()
{
    QVERIFY2(mGl.Create(64, 64), qPrintable(mGl.Error()));
    QVERIFY(mDir.isValid());
    // Sizes are chosen for the checks: 1000 pixels make texture coordinates plain thousandths,
    // b.png is small enough for a rectangle to overrun it, and small.png is smaller than the
    // traffic-sign grid.
    QJsonObject sheets {{"a.png", QJsonObject {{"width", 1000}, {"height", 1000}, {"channels", 4}}},
        {"b.png", QJsonObject {{"width", 200}, {"height", 100}, {"channels", 4}}},
        {"signs1.png", QJsonObject {{"width", 1000}, {"height", 1000}, {"channels", 4}}},
        {"signs2.png", QJsonObject {{"width", 720}, {"height", 100}, {"channels", 4}}},
        {"small.png", QJsonObject {{"width", 300}, {"height", 300}, {"channels", 4}}}};
    // Order matters, as each line changes the state for those after it. The ids run 2000, 2001,
    // 2002 for Kirche, Kurz and Burg, jump to 2500 and 2501 for NoSheet and Outside, and end with
    // -1 for Minus.
    QJsonArray set1 {fields({"TEXTURE", "1", "a.png"}), fields({"TEXTURE", "1", "b.png"}),
        fields({"TEXTURE", "2", "b.png"}), fields({"ICONSCALE", "0.5"}),
        fields({"SYMBOLTYPE", "4"}),
        fields({"SYMBOL", "1", "7", "10,20,85,110", "Kirche", "church"}),
        fields({"SYMBOL", "1", "7", "10,20,85", "Kurz", "short"}),
        fields({"SYMBOL", "2", "3", "1,2,3", "Fuenf"}), // five fields: ignored, no id used
        fields({"SYMBOL", "2", "3", "0,0,20,10", "Burg", "castle", "extra"}),
        fields({"STARTID", "2500"}), fields({"symbol", "2", "3", "0,0,1,1", "lower", "case"}),
        fields({"SYMBOL", "9", "1", "0,0,5,5", "NoSheet", ""}),
        fields({"SYMBOL", "2", "1", "150,50,250,100", "Outside", ""}), fields({"STARTID", "-1"}),
        fields({"SYMBOL", "2", "0", "0,0,2,2", "Minus", ""})};
    // Has no STARTID, so both lines get ids that set1 already uses, and no TEXTURE line either.
    QJsonArray set2 {fields({"SYMBOL", "1", "0", "0,0,4,4", "Again", ""}),
        fields({"SYMBOL", "1", "0", "0,0,4,4", "New", ""})};
    QJsonArray set2Lines = set2;
    QJsonObject files {{"set1.tabsv", set1}, {"set2.tabsv", set2Lines}};
    QString names;
    // More names than the 143 signs, so the last sign still gets one and the surplus must not make
    // further signs.
    for (int i = 0; i < 150; ++i)
        names += QString("Zeichen %1\n").arg(i);
    QString crlf;
    // Ten names with two-character line ends; the name test relies on both characters.
    for (int i = 0; i < 10; ++i)
        crlf += QString("Z%1\r\n").arg(i);
    QJsonObject raw {{"signs.txt", names}, {"crlf.txt", crlf},
        // The last line has no line break: the file layer drops it.
        {"tail.tabsv",
            "TEXTURE\t1\ta.png\nSYMBOL\t1\t0\t0,0,1,1\tFirst\t\nSYMBOL\t1\t0\t0,0,1,1\tLast\t"}};
    QVERIFY(write(QJsonObject {{"sheets", sheets}, {"files", files}, {"raw", raw}}));
}

void TestSymbolTable::readsSymbolSet()
{
    CG3D_SymbolTable table;
    QVERIFY(table.ReadSymbolSet(qPrintable(mDir.filePath("set1.tabsv"))));

    // Two TEXTURE lines with index 1: the first sheet stays.
    CG3D_SymbolTexture *sheet1 = table.FindTexture(1);
    QVERIFY(sheet1);
    QCOMPARE(sheet1->mWidth, 1000);
    QVERIFY(sheet1->mHandle != 0);
    QVERIFY(sheet1->mKeep);
    QVERIFY(table.FindTexture(2));
    // Shows that b.png itself loads, so the 1000 found under index 1 means the second line was
    // ignored, not that its sheet was unreadable.
    QCOMPARE(table.FindTexture(2)->mWidth, 200);

    // Numbering starts at 2000 when no STARTID has come before.
    CG3D_Symbol *church = table.FindSymbol(2000);
    QVERIFY(church);
    QCOMPARE(church->mName, std::string("Kirche"));
    QCOMPARE(church->mText, std::string("church"));
    QCOMPARE(church->mLinkType, 7);
    QCOMPARE(church->mSymbolType, 4);
    QCOMPARE(church->mIconScale, 0.5f);
    QCOMPARE(church->mBaseScale, 1.0f);
    QCOMPARE(church->mTexture, sheet1);
    QCOMPARE(church->mX1, 85);
    // Pixel edges divided by the sheet size: 10, 20, 85 and 110 over 1000.
    QVERIFY(qFuzzyCompare(church->mTu0, 0.01f));
    QVERIFY(qFuzzyCompare(church->mTv0, 0.02f));
    QVERIFY(qFuzzyCompare(church->mTu1, 0.085f));
    QVERIFY(qFuzzyCompare(church->mTv1, 0.11f));

    // Three numbers are no rectangle, so corners and coordinates stay zero, yet the symbol is kept
    // and uses up id 2001.
    CG3D_Symbol *shortRect = table.FindSymbol(2001);
    QVERIFY(shortRect);
    QCOMPARE(shortRect->mX0 + shortRect->mY0 + shortRect->mX1 + shortRect->mY1, 0);
    QCOMPARE(shortRect->mTu0 + shortRect->mTv0 + shortRect->mTu1 + shortRect->mTv1, 0.0f);

    // The five-field line used no id; the seven-field line is read from its first six.
    CG3D_Symbol *castle = table.FindSymbol(2002);
    QVERIFY(castle);
    QCOMPARE(castle->mName, std::string("Burg"));
    QCOMPARE(castle->mText, std::string("castle"));
    // Right edge 20 on the 200-pixel sheet b.png.
    QVERIFY(qFuzzyCompare(castle->mTu1, 0.1f));

    // Keywords are case-sensitive: "symbol" is no SYMBOL.
    QVERIFY(table.FindSymbol(2500));
    QCOMPARE(table.FindSymbol(2500)->mName, std::string("NoSheet"));
    // Texture index 9 was never declared: the symbol is kept, with a null sheet.
    QVERIFY(!table.FindSymbol(2500)->mTexture);
    QCOMPARE(table.FindSymbol(2501)->mName, std::string("Outside"));
    QCOMPARE(table.FindSymbol(-1)->mName, std::string("Minus"));
    QCOMPARE(table.CountSymbols(4), 6);
    // Type 3 applies until a SYMBOLTYPE line, and here that line precedes the first symbol.
    QCOMPARE(table.CountSymbols(3), 0);

    CG3D_SymbolTable tail;
    QVERIFY(tail.ReadSymbolSet(qPrintable(mDir.filePath("tail.tabsv"))));
    QCOMPARE(int(tail.mSymbols.size()), 1);
    QCOMPARE(tail.FindSymbol(2000)->mName, std::string("First"));
}

void TestSymbolTable::secondFileWithoutStartIdKeepsFirstDefinitions()
{
    CG3D_SymbolTable table;
    QVERIFY(table.ReadSymbolSet(qPrintable(mDir.filePath("set1.tabsv"))));
    // Must be read second: the definition that comes first wins.
    QVERIFY(table.ReadSymbolSet(qPrintable(mDir.filePath("set2.tabsv"))));
    QCOMPARE(table.FindSymbol(2000)->mName, std::string("Kirche"));
    QCOMPARE(table.FindSymbol(2001)->mName, std::string("Kurz"));
    // The second file's state starts afresh: type 3, icon scale 1, no sheet of its own.
    QVERIFY(!table.FindSymbol(2003));
}

void TestSymbolTable::iterationFollowsUnsignedIds()
{
    CG3D_SymbolTable table;
    QVERIFY(table.ReadSymbolSet(qPrintable(mDir.filePath("set1.tabsv"))));
    QStringList ids;
    CG3D_Symbol s;
    // The symbol is both result and cursor: GetNextSymbol goes on from the one left in it by the
    // call before.
    for (bool ok = table.GetFirstSymbol(4, s); ok; ok = table.GetNextSymbol(4, s))
        ids << QString::number(s.mId);
    // As an unsigned number -1 is 4294967295, so it comes last; signed order would put it first.
    QCOMPARE(ids, QStringList({"2000", "2001", "2002", "2500", "2501", "-1"}));
    QVERIFY(!table.GetNextSymbol(4, s));
    // 7 is the link type of Kirche, which must not be taken for a symbol type.
    QVERIFY(!table.GetFirstSymbol(7, s));
}

void TestSymbolTable::cutOutMatchesSheet()
{
    CG3D_SymbolTable table;
    QVERIFY(table.ReadSymbolSet(qPrintable(mDir.filePath("set1.tabsv"))));
    std::unique_ptr<CDataRect> pic(table.FindSymbol(2000)->GetSymbolData());
    QVERIFY(pic);
    // Right and bottom edges are exclusive: 85 - 10 = 75 and 110 - 20 = 90.
    QCOMPARE(pic->mWidth, 75);
    QCOMPARE(pic->mHeight, 90);
    QCOMPARE(pic->mBits, 32);
    const int points[][2] = {{0, 0}, {74, 0}, {0, 89}, {74, 89}, {33, 41}};
    for (const auto &p : points) {
        // Rows follow each other without padding, four bytes a pixel: point (33, 41) starts at
        // byte (41 * 75 + 33) * 4 = 12432.
        const unsigned char *px = pic->mData + (size_t(p[1]) * 75 + size_t(p[0])) * 4;
        const auto want = sheetPixel(10 + p[0], 20 + p[1]);
        for (int c = 0; c < 4; ++c)
            QCOMPARE(int(px[c]), want[size_t(c)]);
    }
    // The pixels are released by hand here, apart from the CDataRect that the smart pointer owns.
    delete[] pic->mData;

    // The sheet's texture holds the pixels in the original order.
    CG3D_SymbolTexture *sheet = table.FindTexture(1);
    std::vector<unsigned char> tex(1000 * 1000 * 4);
    // glGetTexImage reads whichever texture is bound, so this has to come first.
    sheet->Bind();
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, tex.data());
    const unsigned char *t = tex.data() + (size_t(20) * 1000 + 10) * 4;
    // Red comes first here, so x = 10, y = 20 and their sum 30 appear in the reverse of the
    // cut-out's order.
    QCOMPARE(int(t[0]), 10);
    QCOMPARE(int(t[1]), 20);
    QCOMPARE(int(t[2]), 30);
}

void TestSymbolTable::rectangleOutsideSheetGivesNoPicture()
{
    CG3D_SymbolTable table;
    QVERIFY(table.ReadSymbolSet(qPrintable(mDir.filePath("set1.tabsv"))));
    // 150,50,250,100 on a 200 x 100 sheet reaches past its right edge.
    QVERIFY(!table.FindSymbol(2501)->GetSymbolData());
    QVERIFY(!table.FindSymbol(2500)->GetSymbolData()); // no sheet
    QVERIFY(!table.FindSymbol(2001)->GetSymbolData()); // empty rectangle
    // A copy, so the new rectangle leaves the table's own symbol alone.
    CG3D_Symbol reversed = *table.FindSymbol(2000);
    reversed.SetTextureRect(85, 110, 10, 20);
    QVERIFY(!reversed.GetSymbolData());
    CG3D_Symbol negative = *table.FindSymbol(2000);
    negative.SetTextureRect(-5, 0, 10, 10);
    QVERIFY(!negative.GetSymbolData());
}

void TestSymbolTable::missingFileFails()
{
    CG3D_SymbolTable table;
    QVERIFY(!table.ReadSymbolSet(qPrintable(mDir.filePath("none.tabsv"))));
    QVERIFY(table.mSymbols.empty());
}

void TestSymbolTable::truncatedSheetAddsNoSheet()
{
    // The sheet cut inside its pixel data, and a set file naming it.
    QFile whole(mDir.filePath("b.png"));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QFile cut(mDir.filePath("cut.png"));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    // Half the bytes keep the start of the file, so it opens as an image and fails only later.
    cut.write(bytes.left(bytes.size() / 2));
    cut.close();
    QFile set(mDir.filePath("cut.tabsv"));
    QVERIFY(set.open(QIODevice::WriteOnly));
    // The 8 x 8 rectangle would fit the whole sheet, so only the failed load can refuse the
    // picture.
    set.write("TEXTURE\t1\tcut.png\nSYMBOL\t1\t0\t0,0,8,8\tKaputt\t\n");
    set.close();
    CG3D_SymbolTable table;
    // A sheet that can't be loaded doesn't fail the set file.
    QVERIFY(table.ReadSymbolSet(qPrintable(mDir.filePath("cut.tabsv"))));
    QVERIFY(!table.FindTexture(1));
    QVERIFY(table.FindSymbol(2000));
    QVERIFY(!table.FindSymbol(2000)->mTexture);
    QVERIFY(!table.FindSymbol(2000)->GetSymbolData());
}

void TestSymbolTable::trafficSigns()
{
    CG3D_SymbolTable table;
    table.InitTrafficSigns(qPrintable(mDir.filePath("signs1.png")),
        qPrintable(mDir.filePath("signs2.png")), qPrintable(mDir.filePath("signs.txt")));
    // Traffic signs are a kind of their own, apart from the economic symbols (kind 0).
    QCOMPARE(table.CountSymbols(2), 143);
    QCOMPARE(table.CountSymbols(0), 0);
    // The sign sheets are reached through each symbol's mTexture and take no index that a TEXTURE
    // line could use.
    QVERIFY(table.mTextures.empty());
    CG3D_Symbol *first = table.FindSymbol(1000);
    QVERIFY(first);
    QCOMPARE(first->mName, std::string("Zeichen 0"));
    QCOMPARE(first->mText, std::string("Sign"));
    // The grid has 13 columns of 75 x 90 pixels: sign 14 is 1 * 13 + 1, so its corner is (75, 90).
    CG3D_Symbol *grid = table.FindSymbol(1014); // row 1, column 1
    QCOMPARE(grid->mX0, 75);
    QCOMPARE(grid->mY0, 90);
    QCOMPARE(grid->mX1, 150);
    QCOMPARE(grid->mY1, 180);
    // Sign 116 is 8 * 13 + 12, giving 12 * 75 = 900 and 8 * 90 = 720.
    CG3D_Symbol *lastGrid = table.FindSymbol(1116);
    QCOMPARE(lastGrid->mX0, 900);
    QCOMPARE(lastGrid->mY0, 720);
    // The first sign after the 117 of the grid: it lies below, at 9 * 90 = 810, and has no text.
    CG3D_Symbol *extra = table.FindSymbol(1117);
    QCOMPARE(extra->mText, std::string());
    QCOMPARE(extra->mY0, 810);
    CG3D_Symbol *last = table.FindSymbol(1142);
    QCOMPARE(last->mX0, 619);
    QCOMPARE(last->mTexture->mWidth, 720);
    // Left edge 619 plus width 88 is 707, on the second sheet, 720 pixels wide.
    QVERIFY(qFuzzyCompare(last->mTu1, 707.0f / 720.0f));
    QCOMPARE(last->mName, std::string("Zeichen 142"));
    QVERIFY(!table.FindSymbol(1143));
    std::unique_ptr<CDataRect> pic(last->GetSymbolData());
    QVERIFY(pic);
    QCOMPARE(pic->mWidth, 88);
    // Byte 2 is red, which holds x: 619 & 255 = 107.
    QCOMPARE(int(pic->mData[2]), 619 & 255);
    delete[] pic->mData;
}

void TestSymbolTable::trafficSignsWithoutSheets()
{
    CG3D_SymbolTable table;
    table.InitTrafficSigns(qPrintable(mDir.filePath("signs1.png")),
        qPrintable(mDir.filePath("missing.png")), qPrintable(mDir.filePath("signs.txt")));
    // One missing sheet is enough for no signs at all, even though the first one loads.
    QCOMPARE(table.CountSymbols(2), 0);
}

void TestSymbolTable::trafficSignNamesFromCrLfFile()
{
    CG3D_SymbolTable table;
    // Sheets smaller than the built-in grid: the signs are made, their cut-outs refused.
    table.InitTrafficSigns(qPrintable(mDir.filePath("small.png")),
        qPrintable(mDir.filePath("signs2.png")), qPrintable(mDir.filePath("crlf.txt")));
    QCOMPARE(table.CountSymbols(2), 143);
    QCOMPARE(table.FindSymbol(1000)->mName, std::string("Z0"));
    // Carriage return and line feed each end a name, so every second sign has an empty one. The
    // ten names cover signs 1000 to 1019, and 1020 finds the file used up.
    QCOMPARE(table.FindSymbol(1001)->mName, std::string());
    QCOMPARE(table.FindSymbol(1002)->mName, std::string("Z1"));
    QCOMPARE(table.FindSymbol(1020)->mName, std::string());
    std::unique_ptr<CDataRect> corner(table.FindSymbol(1000)->GetSymbolData());
    QVERIFY(corner);
    delete[] corner->mData;
    // Its corner (900, 720) lies outside the 300 x 300 sheet, while sign 1000 at the origin fits.
    QVERIFY(!table.FindSymbol(1116)->GetSymbolData());
}

// Supplies main(). The moc output is included below it because the Q_OBJECT class is declared in a
// .cpp file.
QTEST_MAIN(TestSymbolTable)
#include "tst_symboltable.moc"
