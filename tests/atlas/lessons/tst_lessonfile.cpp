// Lesson files: every element and attribute, defaults, scaling, name rules and the export.
#include "catalogue/MapEntry.h"
#include "lessons/RivArurXmlParser.h"

#include "../../TestFolders.h"
#include "../../TestTools.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

// Writes small XML lessons to numbered files in a temporary folder and checks what
// RivArurXmlParser and the lesson name functions make of them. The export goes the other way:
// writeLessonXml produces a file that xmllint, a Python script and the parser then read back. Qt
// Test runs init() before each test and feeds a slot the rows of the slot with the same name plus
// "_data", fetched by column name. The folder and the file counter are shared by the tests, while
// each parser is local, so no test sees keywords loaded by another.
class TestLessonFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readsEveryElementAndAttribute();
    void keywordDefaults_data();
    void keywordDefaults();
    void scaling_data();
    void scaling();
    void layers_data();
    void layers();
    void refusesOtherRootAndKeepsState();
    void keepsEqualNamesInNameOrder();
    void titleFolding_data();
    void titleFolding();
    void displayNames_data();
    void displayNames();
    void filePathFromEntry();
    void exportRoundTrip_data();
    void exportRoundTrip();
    void exportLeavesNothingWhenFolderMissing();

private:
    QString write(const QByteArray &xml);

    // Deletes the folder with its files when the test object goes, so the tests need no cleaning
    // up of their own.
    QTemporaryDir m_dir;
    int m_files = 0;
};

// The counter goes up before it is used, so the first file is lesson1.xml and each call gets a new
// name. A file written earlier in the same test therefore stays as it was and can be loaded again.
QString TestLessonFile::write(const QByteArray &xml)
{
    const QString path = m_dir.filePath(QStringLiteral("lesson%1.xml").arg(++m_files));
    testtools::writeFile(path, xml);
    return path;
}

void TestLessonFile::init()
{
    // A failure here makes Qt Test skip the test function that would follow, so no test runs on a
    // folder that could not be created.
    QVERIFY(m_dir.isValid());
}

void TestLessonFile::readsEveryElementAndAttribute()
{
    // The sample gives each size its own value, so that mixed-up attributes would show, and puts
    // x2 before x1. It also has a second version element and a keyword nested in another element.
    const QString path = write(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<lesson name=\"900100_010_01_01\" id=\"L7\" width=\"3072\" height=\"2000\""
        " imgwidth=\"3000\" imgheight=\"1900\">\n"
        " <version>1.1.0.0</version><version>9</version>\n"
        " <ebenen>Stumme Karte__Flüsse</ebenen>\n"
        " <keyword id=\"4\" name=\"Köln\" x=\"0.5\" y=\"0.25\">\n"
        "  <category id=\"Bilder\" name=\"Dom\" thumbnail=\"dom_t\" large=\"dom_l\"/>\n"
        "  <anchor x2=\"0.1\" y2=\"0.2\" x1=\"0.3\" y1=\"0.4\"/>\n"
        " </keyword>\n"
        " <gruppe><keyword id=\"5\" name=\"Bonn\"><category id=\"Orte\"/></keyword></gruppe>\n"
        "</lesson>\n");
    RivArurXmlParser parser;
    QVERIFY(parser.load(path, QStringLiteral("lesson")));
    const LessonHeader &h = parser.header();
    QCOMPARE(h.name, QStringLiteral("900100_010_01_01"));
    QCOMPARE(h.id, QStringLiteral("L7"));
    // The second version element, "9", has no effect: the first one counts.
    QCOMPARE(h.version, QStringLiteral("1.1.0.0"));
    QCOMPARE(h.width, 3072.f);
    QCOMPARE(h.height, 2000.f);
    QCOMPARE(h.imgwidth, 3000.f);
    QCOMPARE(h.imgheight, 1900.f);
    // Two underscores separate the layers; the space inside "Stumme Karte" is part of the name.
    QCOMPARE(parser.layers(), QStringList({"Stumme Karte", "Flüsse"}));
    // Counts "Bonn" as well, although it sits one level deeper inside gruppe.
    QCOMPARE(parser.keywordCount(), 2);

    // Name order: "Bonn" before "Köln"; reading order keeps the file's.
    const MapObjectInfo bonn = parser.keywordAt(0);
    QCOMPARE(bonn.name, QStringLiteral("Bonn"));
    QVERIFY(bonn.hasCategory);
    // An id alone makes a category but not a complete one. "Köln" below, with id, name, thumbnail
    // and large all given, is complete.
    QVERIFY(!bonn.categoryComplete);
    QVERIFY(!bonn.hasAnchor);
    QCOMPARE(parser.keywordsInOrder().first().name, QStringLiteral("Köln"));

    const MapObjectInfo koeln = parser.keywordAt(1);
    QCOMPARE(koeln.id, 4);
    // The keyword has no map id of its own; it takes the lesson's name attribute.
    QCOMPARE(koeln.mapId, QStringLiteral("900100_010_01_01"));
    // No target size was set on this parser, so the coordinates come back exactly as written,
    // without scaling.
    QCOMPARE(koeln.x, 0.5);
    QCOMPARE(koeln.y, 0.25);
    QCOMPARE(koeln.categoryId, QStringLiteral("Bilder"));
    QCOMPARE(koeln.categoryName, QStringLiteral("Dom"));
    QCOMPARE(koeln.categoryThumbnail, QStringLiteral("dom_t"));
    QCOMPARE(koeln.categoryPicture, QStringLiteral("dom_l"));
    QVERIFY(koeln.categoryComplete);
    QVERIFY(koeln.hasAnchor);
    // The pair x2/y2 is the end and x1/y1 the start, whatever the order of the attributes in the
    // file.
    QCOMPARE(koeln.anchorEnd, QPointF(0.1, 0.2));
    QCOMPARE(koeln.anchorStart, QPointF(0.3, 0.4));
    // Index 2 is one past the last keyword. The parser must answer with a default object there.
    QCOMPARE(parser.keywordAt(2), MapObjectInfo());
}

void TestLessonFile::keywordDefaults_data()
{
    // The label box is derived from the position: its top left is 20 left and 20 above, its bottom
    // right 100 right and 10 below. For the position (-1, -1) that gives (-21, -21) and (99, 9).
    QTest::addColumn<QByteArray>("keyword");
    QTest::addColumn<int>("id");
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<QPointF>("boxTopLeft");
    QTest::addColumn<QPointF>("boxBottomRight");

    QTest::newRow("name only") << QByteArray("<keyword name=\"A\"/>") << 0 << QPointF(-1, -1)
                               << QPointF(-21, -21) << QPointF(99, 9);
    // An attribute that is present but empty reads as 0, unlike a missing one, which leaves the
    // position at -1.
    QTest::newRow("empty position") << QByteArray("<keyword id=\"\" name=\"A\" x=\"\" y=\"\"/>")
                                    << 0 << QPointF(0, 0) << QPointF(-20, -20) << QPointF(100, 10);
    QTest::newRow("not numbers") << QByteArray("<keyword id=\"x7\" name=\"A\" x=\"ab\" y=\"nan\"/>")
                                 << 0 << QPointF(0, 0) << QPointF(-20, -20) << QPointF(100, 10);
}

void TestLessonFile::keywordDefaults()
{
    QFETCH(QByteArray, keyword);
    QFETCH(int, id);
    QFETCH(QPointF, position);
    QFETCH(QPointF, boxTopLeft);
    QFETCH(QPointF, boxBottomRight);
    RivArurXmlParser parser;
    QVERIFY(parser.load(write("<rivarur>" + keyword + "</rivarur>"), QStringLiteral("rivarur")));
    const MapObjectInfo k = parser.keywordAt(0);
    QCOMPARE(k.id, id);
    QCOMPARE(QPointF(k.x, k.y), position);
    QVERIFY(!k.hasCategory);
    QVERIFY(!k.hasAnchor);
    // The box counts as given although the file says nothing about one, because the reader works
    // it out from the position.
    QVERIFY(k.labelBoxGiven);
    QCOMPARE(k.labelTopLeft, boxTopLeft);
    QCOMPARE(k.labelBottomRight, boxBottomRight);
    // A missing image width is -1, which keeps it apart from a width of 0 written in the file.
    QCOMPARE(parser.header().imgwidth, -1.f);
    QVERIFY(parser.header().version.isEmpty());
}

void TestLessonFile::scaling_data()
{
    QTest::addColumn<QByteArray>("size");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<QPointF>("expected");

    const QByteArray size = "width=\"1000\" height=\"800\"";
    // The factor is the target divided by the lesson's size: 2000 / 1000 and 1600 / 800 are both
    // 2, so (100, 80) becomes (200, 160).
    QTest::newRow("doubled") << size << QSize(2000, 1600) << QPointF(200, 160);
    // One factor of exactly 1 switches scaling off for both axes. The y factor is 1600 / 800 = 2
    // here, yet y stays at 80 and does not become 160.
    QTest::newRow("x factor exactly 1") << size << QSize(1000, 1600) << QPointF(100, 80);
    QTest::newRow("y factor exactly 1") << size << QSize(3000, 800) << QPointF(100, 80);
    QTest::newRow("no target") << size << QSize() << QPointF(100, 80);
    // A width of 0 would mean dividing by zero, so the point has to stay as written.
    QTest::newRow("width 0") << QByteArray("width=\"0\" height=\"800\"") << QSize(2000, 1600)
                             << QPointF(100, 80);
    QTest::newRow("no size") << QByteArray() << QSize(2000, 1600) << QPointF(100, 80);
}

void TestLessonFile::scaling()
{
    QFETCH(QByteArray, size);
    QFETCH(QSize, target);
    QFETCH(QPointF, expected);
    RivArurXmlParser parser;
    // QSize() is -1 x -1 and so not valid; the "no target" row leaves the parser without a target
    // size. The size is set ahead of load(), so it is known while the file is read.
    if (target.isValid())
        parser.setTargetSize(target.width(), target.height());
    const QString path = write("<lesson " + size
        + "><keyword name=\"P\" x=\"100\" y=\"80\"><anchor x2=\"5\" y2=\"6\" x1=\"7\" y1=\"8\"/>"
          "</keyword></lesson>");
    QVERIFY(parser.load(path, QStringLiteral("lesson")));
    const MapObjectInfo k = parser.keywordAt(0);
    // Catches an infinity or NaN from a division by a zero or missing size, in the point as well
    // as in the factors themselves.
    QVERIFY(std::isfinite(k.x) && std::isfinite(k.y));
    QVERIFY(std::isfinite(parser.scaleX()) && std::isfinite(parser.scaleY()));
    QCOMPARE(QPointF(k.x, k.y), expected);
    // The distance of 20 is not scaled with the point: in the doubled row the corner is (180,
    // 140), not (160, 120).
    QCOMPARE(k.labelTopLeft, expected - QPointF(20, 20));
    // The answer box and its point are never scaled by the reader.
    QCOMPARE(k.anchorEnd, QPointF(5, 6));
    QCOMPARE(k.anchorStart, QPointF(7, 8));
}

void TestLessonFile::layers_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("two") << QByteArray("<ebenen>A__B</ebenen>") << QStringList({"A", "B"});
    // Four underscores are two separators in a row, and the empty layer name between them is kept.
    QTest::newRow("four underscores")
        << QByteArray("<ebenen>A____B</ebenen>") << QStringList({"A", "", "B"});
    // An empty element gives an empty list, where splitting an empty string would plainly give a
    // list of one empty name.
    QTest::newRow("empty") << QByteArray("<ebenen/>") << QStringList();
    QTest::newRow("none") << QByteArray() << QStringList();
    QTest::newRow("first only") << QByteArray("<ebenen>A</ebenen><ebenen>B</ebenen>")
                                << QStringList({"A"});
}

void TestLessonFile::layers()
{
    QFETCH(QByteArray, element);
    QFETCH(QStringList, expected);
    RivArurXmlParser parser;
    QVERIFY(parser.load(write("<lesson>" + element + "</lesson>"), QStringLiteral("lesson")));
    QCOMPARE(parser.layers(), expected);
}

void TestLessonFile::refusesOtherRootAndKeepsState()
{
    RivArurXmlParser parser;
    const QString lesson = write("<lesson name=\"m\"><keyword name=\"A\"/></lesson>");
    QVERIFY(parser.load(lesson, QStringLiteral("lesson")));
    QVERIFY(!parser.load(lesson, QStringLiteral("rivarur")));
    // The end tag of the root is missing, so keyword "B" is met before the error is. What has been
    // read may replace the old lesson only once the whole file has proved good.
    QVERIFY(!parser.load(write("<rivarur><keyword name=\"B\"/>"), QStringLiteral("rivarur")));
    QVERIFY(!parser.load(m_dir.filePath(QStringLiteral("missing.xml")), QStringLiteral("lesson")));
    // After three refused loads the parser still holds the first lesson: one keyword, its name and
    // its header.
    QCOMPARE(parser.keywordCount(), 1);
    QCOMPARE(parser.keywordAt(0).name, QStringLiteral("A"));
    QCOMPARE(parser.header().name, QStringLiteral("m"));
}

void TestLessonFile::keepsEqualNamesInNameOrder()
{
    RivArurXmlParser parser;
    QVERIFY(parser.load(write("<lesson><keyword id=\"1\" name=\"b\"/><keyword id=\"2\" name=\"B\"/>"
                              "<keyword id=\"3\" name=\"b\"/></lesson>"),
        QStringLiteral("lesson")));
    // The file has 1 "b", 2 "B", 3 "b"; the sorted order is 2, 1, 3. Equal names keep the order of
    // the file, so 1 stays ahead of 3.
    QCOMPARE(parser.keywordCount(), 3);
    QCOMPARE(parser.keywordAt(0).id, 2); // upper case sorts first
    QCOMPARE(parser.keywordAt(1).id, 1);
    QCOMPARE(parser.keywordAt(2).id, 3);
    parser.removeKeywordAt(1);
    QCOMPARE(parser.keywordCount(), 2);
    QCOMPARE(parser.keywordAt(1).id, 3);
    // Removing works on the name order only; the reading order still has all three keywords.
    QCOMPARE(parser.keywordsInOrder().size(), 3);
}

void TestLessonFile::titleFolding_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("folded");
    // Umlauts become two letters and each space an underscore, the form used in lesson file names.
    QTest::newRow("umlauts") << "Grüne Städte"
                             << "Gruene_Staedte";
    // A capital umlaut keeps only its first letter large: "Ä" turns into "Ae", not "AE".
    QTest::newRow("capitals") << "Äcker Öfen Übungen"
                              << "Aecker_Oefen_Uebungen";
    QTest::newRow("sharp s kept") << "Große Flüsse"
                                  << "Große_Fluesse";
}

void TestLessonFile::titleFolding()
{
    QFETCH(QString, title);
    QFETCH(QString, folded);
    QCOMPARE(foldLessonTitle(title), folded);
}

void TestLessonFile::displayNames_data()
{
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("expected");
    // The tag, the map id and the underscore after it are cut off, and "ae" in the rest turns back
    // into "ä".
    QTest::newRow("capitals") << "G_900100_020_01_01_Hauptstaedte"
                              << "G_"
                              << "Hauptstädte";
    QTest::newRow("two words") << "A_900100_020_01_01_Inseln_und_Halbinseln"
                               << "A_"
                               << "Inseln und Halbinseln";
    QTest::newRow("rivers") << "G_900100_020_01_01_Fluesse"
                            << "G_"
                            << "Flüsse";
    // The map id in this name is not the one the test passes, so nothing is cut off and the
    // underscores merely become spaces.
    QTest::newRow("other map") << "A_900100_010_01_01_Seen"
                               << "A_"
                               << "A 900100 010 01 01 Seen";
}

void TestLessonFile::displayNames()
{
    QFETCH(QString, baseName);
    QFETCH(QString, tag);
    QFETCH(QString, expected);
    QCOMPARE(lessonDisplayName(baseName, tag, QStringLiteral("900100_020_01_01")), expected);
}

void TestLessonFile::filePathFromEntry()
{
    MapEntry entry;
    entry.id = QStringLiteral("900100_020_01_01");
    entry.lessonsFolder = QStringLiteral("/m/900100_020_01_01/Aufgaben");
    // The path is the lessons folder, then tag, map id and folded title joined into one file name:
    // "Flüsse" appears as "Fluesse".
    QCOMPARE(lessonFilePath(&entry, QStringLiteral("G_"), QStringLiteral("Flüsse")),
        QStringLiteral("/m/900100_020_01_01/Aufgaben/G_900100_020_01_01_Fluesse.xml"));
    QVERIFY(lessonFilePath(nullptr, QStringLiteral("G_"), QStringLiteral("Orte")).isEmpty());
}

void TestLessonFile::exportRoundTrip_data()
{
    QTest::addColumn<bool>("rivarur");
    QTest::newRow("lesson") << false;
    QTest::newRow("rivarur") << true;
}

void TestLessonFile::exportRoundTrip()
{
    QFETCH(bool, rivarur);
    LessonExport lesson;
    lesson.mapId = QStringLiteral("900100_010_01_01");
    lesson.imageWidth = 3072;
    lesson.imageHeight = 2048;
    lesson.layers = QStringList({"Stumme Karte", "Grenzen"});
    LessonExportKeyword plain;
    // The ampersand, the angle brackets and the "Î" test the escaping and the encoding of the
    // written attribute.
    plain.name = QStringLiteral("Paris & <Île>");
    plain.categoryId = QStringLiteral("Hauptstädte");
    // Numbers are written with six significant digits: 0.1234567 becomes 0.123457, a third
    // 0.333333, and 0.000012345678 takes the exponent form 1.23457e-05.
    plain.point = QPointF(0.1234567, 1.0 / 3);
    plain.box = QPointF(0.5, 0.000012345678);
    LessonExportKeyword picture = plain;
    picture.name = QStringLiteral("Rom");
    picture.categoryId = QStringLiteral("Bilder");
    picture.withPictures = true;
    picture.pictureName = QStringLiteral("Kolosseum");
    picture.thumbnail = QStringLiteral("rom_t");
    picture.large = QStringLiteral("rom_l");
    lesson.keywords = {plain, picture};

    const QString path = m_dir.filePath(QStringLiteral("A_900100_010_01_01_Bilder.xml_new"));
    QVERIFY(writeLessonXml(path, lesson, rivarur));
    // xmllint ends with 0 only if the file is well-formed; --noout keeps it from printing the
    // document.
    QCOMPARE(testtools::runTool("xmllint", {"--noout", path}).exitCode, 0);

    const testtools::SToolResult r
        = testtools::runPython(testtools::testsPath("atlas/lessons/read_lesson.py"), {path});
    QCOMPARE(r.exitCode, 0);
    const QStringList lines = QString::fromUtf8(r.out).split('\n', Qt::SkipEmptyParts);
    const QString root = rivarur ? "rivarur" : "lesson";
    // The image size appears twice, as width and imgwidth and as height and imgheight. The point
    // goes to x2/y2 and the box to x1/y1, while x and y of the keyword stay empty. Only the
    // keyword with pictures gets more than an id in its category.
    const QStringList expected {"root " + root
            + " name=900100_010_01_01 id= width=3072 imgwidth=3072 height=2048 imgheight=2048",
        "version 1.1.0.0", "ebenen Stumme Karte__Grenzen",
        "keyword|0|Paris & <Île>|x=|y=|category id=Hauptstädte|"
        "anchor x2=0.123457 y2=0.333333 x1=0.5 y1=1.23457e-05",
        "keyword|1|Rom|x=|y=|category id=Bilder name=Kolosseum thumbnail=rom_t large=rom_l|"
        "anchor x2=0.123457 y2=0.333333 x1=0.5 y1=1.23457e-05"};
    QCOMPARE(lines, expected);

    // Our own reader takes the export back as a lesson of relative coordinates.
    RivArurXmlParser parser;
    QVERIFY(parser.load(path, root));
    QCOMPARE(parser.keywordCount(), 2);
    QCOMPARE(parser.keywordAt(0).name, QStringLiteral("Paris & <Île>"));
    // The exported x and y are empty and therefore read as 0, as in the "empty position" row
    // above.
    QCOMPARE(QPointF(parser.keywordAt(0).x, parser.keywordAt(0).y), QPointF(0, 0));
    QVERIFY(parser.keywordAt(1).categoryComplete);
    QCOMPARE(parser.header().version, QStringLiteral("1.1.0.0"));
}

void TestLessonFile::exportLeavesNothingWhenFolderMissing()
{
    // The folder "missing" is not there, so the writer has to report failure and must not leave a
    // file behind.
    const QString path = m_dir.filePath(QStringLiteral("missing/A_x_Orte.xml_new"));
    QVERIFY(!writeLessonXml(path, LessonExport(), false));
    QVERIFY(!QFile::exists(path));
}

// This main sets up a QCoreApplication only, so the test needs no display.
QTEST_GUILESS_MAIN(TestLessonFile)
#include "tst_lessonfile.moc"
