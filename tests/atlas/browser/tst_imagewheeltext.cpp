// The image-wheel library's text helpers and the glyph table of its font atlas (no drawing).
#include "browser/imagewheel/TSVK_CGL_FontTableau.h"
#include "browser/imagewheel/TSVK_TextTools.h"

#include "../../TestTools.h"

#include <QtEndian>
#include <QtTest>

namespace {

// A glyph file: record 65 ("A") and the space, the rest absent.
QByteArray glyphFile(int records = 256)
{
    // A record is four little-endian 32-bit integers, 16 bytes, found by character code: "A"
    // starts at byte 65 * 16 = 1040. Zero filling gives each absent glyph an empty rectangle.
    QByteArray bytes(records * 16, '\0');
    // Skips a character past the table's end, so a 40-record file holds the space (32) but not "A"
    // (65), and nothing is written outside the buffer.
    auto put = [&bytes, records](int c, qint32 x0, qint32 y0, qint32 x1, qint32 y1) {
        if (c >= records)
            return;
        char *r = bytes.data() + c * 16;
        qToLittleEndian<qint32>(x0, r);
        qToLittleEndian<qint32>(y0, r + 4);
        qToLittleEndian<qint32>(x1, r + 8);
        qToLittleEndian<qint32>(y1, r + 12);
    };
    // "A" is 10 x 12 pixels and the space 5 x 14. The sizes differ on purpose of the checks: the
    // line height must come from the space, the text width from both.
    put(65, 10, 0, 20, 12);
    put(32, 30, 0, 35, 14);
    return bytes;
}

// A font of a 256 x 128 image over the glyph file, without a texture.
bool loadGlyphs(TSVK_CGL_FontTableau &font, const QString &folder)
{
    const QString rects = folder + "/R_font.bin";
    // No image is loaded, so its size is set by hand before the table is read; the expected
    // texture rectangles are fractions of it.
    font.width = 256;
    font.height = 128;
    return testtools::writeFile(rects, glyphFile())
        && font.InitTableauRects(rects.toLocal8Bit().constData());
}

} // namespace

class TestImageWheelText : public QObject
{
    Q_OBJECT

private slots:
    void pathHelpers_data();
    void pathHelpers();
    void splitAtChar_data();
    void splitAtChar();
    void glyphRectanglesBecomeTextureRectangles();
    void expandedGlyphsWidenTexts();
    void shortGlyphFileFillsWhatItHas();
    void missingFontImageNamesThePath();
};

void TestImageWheelText::pathHelpers_data()
{
    QTest::addColumn<QString>("helper");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("expected");
    // The expected value is text for every helper, so the yes or no of EndsWith is written as "1"
    // or "0".
    const struct
    {
        const char *name, *helper, *text, *argument, *expected;
    } rows[] = {
        {"extension added", "ChangeExtension", "map", "png", "map.png"},
        {"extension with its dot", "ChangeExtension", "map.jpg", ".png", "map.png"},
        {"last dot counts", "ChangeExtension", "a.b/c.d", ".e", "a.b/c.e"},
        {"before last", "TextBeforeLast", "a/b/c", "/", "a/b"},
        {"before last, absent", "TextBeforeLast", "abc", "/", ""},
        {"before last or all", "TextBeforeLastOrAll", "abc", "/", "abc"},
        {"ends with", "EndsWith", "a.jpg", ".jpg", "1"},
        {"ends with, case", "EndsWith", "a.JPG", ".jpg", "0"},
        {"ends with, too short", "EndsWith", "jpg", ".jpg", "0"},
    };
    for (const auto &r : rows)
        QTest::newRow(r.name) << QString(r.helper) << QString(r.text) << QString(r.argument)
                              << QString(r.expected);
}

void TestImageWheelText::pathHelpers()
{
    QFETCH(QString, helper);
    QFETCH(QString, text);
    QFETCH(QString, argument);
    QFETCH(QString, expected);
    const std::string t = text.toStdString();
    const std::string a = argument.toStdString();
    std::string result;
    // The row's helper name picks the function. Any name not listed ends up in EndsWith, so a new
    // helper needs its own branch before that one. The two TextBeforeLast variants take just the
    // first character of the argument.
    if (helper == "ChangeExtension")
        result = TSVK::ChangeExtension(t, a);
    else if (helper == "TextBeforeLast")
        result = TSVK::TextBeforeLast(t, a[0]);
    else if (helper == "TextBeforeLastOrAll")
        result = TSVK::TextBeforeLastOrAll(t, a[0]);
    else
        result = TSVK::EndsWith(t, a) ? "1" : "0";
    QCOMPARE(QString::fromStdString(result), expected);
}

// A text without the separator gives no piece at all, not one piece holding the whole text.
void TestImageWheelText::splitAtChar_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pieces");
    QTest::newRow("empty piece kept") << "a;;b" << QStringList {"a", "", "b"};
    QTest::newRow("trailing piece") << "a;" << QStringList {"a", ""};
    QTest::newRow("no separator") << "abc" << QStringList {};
}

void TestImageWheelText::splitAtChar()
{
    QFETCH(QString, text);
    QFETCH(QStringList, pieces);
    // The element already there shows that pieces are appended and that the result counts the
    // whole vector: "a;;b" gives 1 + 3 = 4, "abc" gives 1.
    std::vector<std::string> out {"before"};
    QCOMPARE(TSVK::SplitAtChar(text.toStdString(), out, ';'), 1 + pieces.size());
    QStringList got;
    for (size_t i = 1; i < out.size(); ++i)
        got << QString::fromStdString(out[i]);
    QCOMPARE(got, pieces);
}

void TestImageWheelText::glyphRectanglesBecomeTextureRectangles()
{
    QTemporaryDir dir;
    TSVK_CGL_FontTableau font;
    QVERIFY(loadGlyphs(font, dir.path()));
    // Pixels are divided by the image size: 10 / 256 = 0.0390625 and 20 / 256 = 0.078125.
    // Vertically the edges swap: y0 comes from the lower pixel edge, 12 / 128 = 0.09375, and y1
    // from the upper one, 0.
    const TSVK_CFloatRect &a = font.TexRect('A');
    QCOMPARE(a.x0, 0.0390625f);
    QCOMPARE(a.y0, 0.09375f);
    QCOMPARE(a.x1, 0.078125f);
    QCOMPARE(a.y1, 0.0f);
    QCOMPARE(font.GetTextWidth("AA"), 20);
    QCOMPARE(font.GetTextWidth(""), 0);
    QCOMPARE(font.GetLineHeight(), 14);
    // Each position is the right edge of its character: 10, then 10 + 5 = 15 after the space, then
    // 15 + 10 = 25.
    std::vector<int> positions;
    font.GetCharPositions("A A", positions);
    QCOMPARE(positions, (std::vector<int> {10, 15, 25}));
}

void TestImageWheelText::expandedGlyphsWidenTexts()
{
    QTemporaryDir dir;
    TSVK_CGL_FontTableau font;
    QVERIFY(loadGlyphs(font, dir.path()));
    // Measured before the expansion, which changes the glyph widths: 3 * 10 = 30.
    const int before = font.GetTextWidth("AAA");
    // Each side grows by 2, so "A" becomes 14 x 16. The spacing of -2 takes back part of that:
    // each letter advances 14 - 2 = 12, and "AAA" measures 36.
    font.ExpandCharRects(-2, -2, 2, 2);
    QCOMPARE(font.spacing, -2);
    QCOMPARE(font.GetTextWidth("AAA"), before + 2 * 3);
    const TSVK_CPixelRect &a = font.GlyphRect('A');
    QCOMPARE(a.x1 - a.x0, 14);
    QCOMPARE(a.y1 - a.y0, 16);
    // An absent glyph keeps its rectangle.
    QCOMPARE(font.GlyphRect('B').x0, 0);
    QCOMPARE(font.GlyphRect('B').x1, 0);
}

void TestImageWheelText::shortGlyphFileFillsWhatItHas()
{
    QTemporaryDir dir;
    const QString rects = dir.filePath("R_short.bin");
    // The table ends after record 39. Loading still succeeds: the space is read, and "A" keeps an
    // empty rectangle.
    QVERIFY(testtools::writeFile(rects, glyphFile(40).left(40 * 16 + 7)));
    TSVK_CGL_FontTableau font;
    font.width = 64;
    font.height = 64;
    QVERIFY(font.InitTableauRects(rects.toLocal8Bit().constData()));
    QCOMPARE(font.GlyphRect(' ').x1, 35);
    QCOMPARE(font.GlyphRect('A').x1, 0);
}

void TestImageWheelText::missingFontImageNamesThePath()
{
    TSVK_CGL_FontTableau font;
    // Neither path exists; the error names the image, not the glyph file, and the path follows the
    // colon without a space.
    QVERIFY(!font.LoadPngAlpha("/nonexistent/Verdana10.png", "/nonexistent/R.bin", 100));
    QCOMPARE(QString::fromStdString(font.lastError),
        QStringLiteral("Datei nicht gefunden:/nonexistent/Verdana10.png"));
}

QTEST_MAIN(TestImageWheelText)
#include "tst_imagewheeltext.moc"
