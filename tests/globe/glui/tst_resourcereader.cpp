// The ".r3d" reader: line and field syntax, comments and includes, each keyword's errors with
// file and line, the refusals of broken files, resolution of names after reading and re-reads.
#include "GluiTestTools.h"

#include "glui/CG3DResourceBox.h"
#include "glui/CG3DResourceButton.h"
#include "glui/CG3DResourceKnot.h"
#include "glui/CG3DResourceScrollList.h"
#include "glui/CG3DResourceString.h"

#include <QtTest>

#include <climits>

using gluitest::crlf;

namespace {

// A root, so that files of a few lines read completely.
const QByteArray kRoot = "NAME\tROOT\tR\n";

} // namespace

// Tests follow one path: write a small ".r3d" file to a temporary folder, read it into a
// CG3DResourceList, compare the returned error text (empty means success), then look into the list
// for the values the reader stored. Qt Test runs a function ending in _data first and then its
// partner once for each row. QCOMPARE and QVERIFY leave the function at the first failure, so the
// statements after it, including any clean-up, are skipped.
class TestResourceReader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void errorsNameFileAndLine_data();
    void errorsNameFileAndLine();
    void lineEndsAndFields_data();
    void lineEndsAndFields();
    void blockCommentsAndIncludes();
    void includedNamesAreRelativeToTheTopFile();
    void keywordValues();
    void hugeLineSizeStaysAnInt_data();
    void hugeLineSizeStaysAnInt();
    void frectAnchorsToTheWindowEdge();
    void colourTableKeepsFirstDefinition();
    void resolutionSetsBitsParentsAndLabels();
    void pathWithoutSlashUsesPreviousBasePath();
    void reReadKeepsOldResourcesAlive();

private:
    QString read(const QByteArray &file, CG3DResourceList *list = nullptr);
    // One folder serves the whole run, so files written by one test are still there in the next. A
    // name expected to be missing, such as "missing.r3d", must therefore not be written by any
    // test.
    QTemporaryDir mDir;
};

// Runs before every test function and every data row. The pixel ratio is global, and
// frectAnchorsToTheWindowEdge sets it to 2; if that test fails half way, its own reset is never
// reached and this one protects the tests after it.
void TestResourceReader::init()
{
    QVERIFY(mDir.isValid());
    GlobalSetDevicePixelRatio(1);
}

// Overwrites "f.r3d" on each call, which is why the expected errors can name that file. Without a
// list the resources go into a local one that is gone on return, so a caller that wants to look at
// them must pass its own.
QString TestResourceReader::read(const QByteArray &file, CG3DResourceList *list)
{
    gluitest::writeFile(mDir, "f.r3d", file);
    CG3DResourceList own;
    return gluitest::readError(list ? *list : own, mDir.filePath("f.r3d"));
}

void TestResourceReader::errorsNameFileAndLine_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("error");
    // Tail of errors found while a line is being read. Lines count from 1 and kRoot takes one, so
    // the first line after it is number 2.
    const QString in = QStringLiteral(" in file f.r3d in line %1");
    QTest::newRow("unknown keyword")
        << crlf(kRoot + "FOO\tx\n") << "unknown keyword: FOO" + in.arg(2);
    // Fields are split at tabs, so the leading tab yields an empty first field. The message has
    // nothing after its colon, which leaves two spaces before "in file".
    QTest::newRow("leading tab is an empty keyword")
        << crlf(kRoot + "\tNAME\tKNOT\tK\n") << "unknown keyword: " + in.arg(2);
    // The fields are "CHILD", "" and "K", three in all. A child line has either two fields or
    // five, and the message names the longer form.
    QTest::newRow("two tabs make an empty field")
        << crlf(kRoot + "CHILD\t\tK\n") << "wrong parameter count. expected 5, got 3" + in.arg(2);
    QTest::newRow("child of four fields") << crlf(kRoot + "CHILD\tK\t1\t2\n")
                                          << "wrong parameter count. expected 5, got 4" + in.arg(2);
    QTest::newRow("comment lines count")
        << crlf("# one\n# two\n" + kRoot + "BOGUS\n") << "unknown keyword: BOGUS" + in.arg(4);
    QTest::newRow("unknown type") << crlf(kRoot + "NAME\tWIDGET\tW\n")
                                  << "unknown type: WIDGET" + in.arg(2);
    // The line has two faults, a taken name and an unknown type. The expected text fixes the order
    // of the checks: name first.
    QTest::newRow("double name before unknown type")
        << crlf(kRoot + "NAME\tWIDGET\tR\n") << "double name tag: R" + in.arg(2);
    QTest::newRow("tooltip name is taken")
        << crlf(kRoot + "TOOLTIPP\tS\nNAME\tKNOT\t_TT_\n") << "double name tag: _TT_" + in.arg(3);
    QTest::newRow("unknown alignment")
        << crlf(kRoot + "CHILD\tK\t1\t2\tMIDDLE\n") << "unknown type: MIDDLE" + in.arg(2);
    QTest::newRow("unknown stretch")
        << crlf(kRoot + "CHILD\tK\nSTRETCH\tSTRETCH_Z\n") << "unknown type: STRETCH_Z" + in.arg(3);
    QTest::newRow("unknown status")
        << crlf(kRoot + "STATUS\tREKURSIV\tHIDDEN\n") << "not defined: HIDDEN" + in.arg(2);
    // "RADIO" is a known property and passes; the reader goes on to the next field and stops at
    // the one it does not know.
    QTest::newRow("unknown button property")
        << crlf(kRoot + "NAME\tBUTTON\tB\nBTPROP\tRADIO\tBOGUS\n")
        << "not defined: BOGUS" + in.arg(3);
    QTest::newRow("irect before any image")
        << crlf(kRoot + "IRECT\t0\t0\t0\t1\t1\n") << "not defined: IMAGE" + in.arg(2);
    QTest::newRow("text before any string")
        << crlf(kRoot + "TEXT\tDE\tHallo\n") << "not defined: STRING" + in.arg(2);
    // Neither a target nor the colour "X" exists here, yet the slot name is what gets reported, so
    // it is checked before both.
    QTest::newRow("unknown colour slot")
        << crlf(kRoot + "COLORREF\tPENCOLOR\tX\n") << "not defined: PENCOLOR" + in.arg(2);
    QTest::newRow("unsupported language") << crlf(kRoot + "NAME\tSTRING\tS\nTEXT\tIT\tCiao\n")
                                          << "unsupported language: IT" + in.arg(3);
    QTest::newRow("colour of five fields is ignored")
        << crlf(kRoot + "COLOR\tC\t1\t1\t1\nNAME\tBOX\tB\nCOLORREF\tBOXCOLOR\tC\t0\n")
        << "unknown color name: C" + in.arg(4);
    QTest::newRow("fader keyword on a knot") << crlf(kRoot + "NAME\tKNOT\tK\nTMINMAX\t0\t1\n")
                                             << "unspecific error: Not a fader object" + in.arg(3);
    // A group parent is looked up while its line is read, so the error carries file and line. The
    // two rows below are resolved after reading and have neither.
    QTest::newRow("group parent not found")
        << crlf(kRoot + "NAME\tBUTTON\tB\nGROUPPARENT\tNobody\n")
        << "reference not found: from: B to: Nobody" + in.arg(3);
    QTest::newRow("child not found after reading")
        << crlf(kRoot + "CHILD\tMissing\n") << "reference not found: from: R to: Missing";
    QTest::newRow("reference not found after reading")
        << crlf(kRoot + "REF\tMissing\n") << "reference not found: from: R to: Missing";
    QTest::newRow("include of no file") << crlf(
        kRoot + "$INCLUDE\n") << "wrong parameter count. wrong include parameter count" + in.arg(2);
    QTest::newRow("include of two files")
        << crlf(kRoot + "$INCLUDE\ta\tb\n")
        << "wrong parameter count. wrong include parameter count" + in.arg(2);
    // The error names the file that could not be read but not the line of the include, unlike the
    // include cycle at the end of the table.
    QTest::newRow("missing include file")
        << crlf(kRoot + "$INCLUDE\tmissing.r3d\n") << "unspecific error: missing.r3d";
    QTest::newRow("include of the folder")
        << crlf(kRoot + "$INCLUDE\t.\n") << "unspecific error: .";
    QTest::newRow("include of the root folder")
        << crlf(kRoot + "$INCLUDE\t/\n") << "unspecific error: /";
    // Lines that give too few fields, and keywords without their target, are refused.
    QTest::newRow("ref without a name")
        << crlf(kRoot + "REF\n") << "wrong parameter count. expected 2, got 1" + in.arg(2);
    QTest::newRow("files of two fields") << crlf(kRoot + "NAME\tTABL\tT\nFILES\tLOAD\n")
                                         << "wrong parameter count. expected 3, got 2" + in.arg(3);
    QTest::newRow("property without value") << crlf(
        kRoot + "PROPERTY\tLINEHEIGHT\n") << "wrong parameter count. expected 3, got 2" + in.arg(2);
    QTest::newRow("child before any name")
        << crlf("CHILD\tK\n" + kRoot) << "not defined: NAME" + in.arg(1);
    QTest::newRow("opos before any option button")
        << crlf(kRoot + "OPOS\t1\t2\t1\t1\n") << "not defined: OBUTTON" + in.arg(2);
    QTest::newRow("btprop before any button")
        << crlf(kRoot + "BTPROP\tRADIO\n") << "not defined: BUTTON" + in.arg(2);
    // Frames and boxes share this keyword, but the message names only the frame.
    QTest::newRow("frect before any frame or box")
        << crlf(kRoot + "FRECT\t0\t0\t1\t1\tLEFT_TOP\n") << "not defined: FRAME" + in.arg(2);
    QTest::newRow("sliderlimit before any slider")
        << crlf(kRoot + "SLIDERLIMIT\tVERTICAL\t100\n") << "not defined: SLIDER" + in.arg(2);
    QTest::newRow("state index outside 0 to 2")
        << crlf(kRoot + "NAME\tIMAGE\tI\nIRECT\t3\t0\t0\t1\t1\n")
        << "unspecific error: state index outside 0 to 2: 3" + in.arg(3);
    // The colour definition comes before the root, which moves the faulty line to 4. The index is
    // read with its sign, so -1 is reported as written.
    QTest::newRow("colour index outside 0 to 2")
        << crlf("COLOR\tC\t1\t1\t1\t1\n" + kRoot + "NAME\tBOX\tB\nCOLORREF\tBOXCOLOR\tC\t-1\n")
        << "unspecific error: state index outside 0 to 2: -1" + in.arg(4);
    // Whether a root exists is known only at the end of the file, so the message has the file name
    // but no line.
    QTest::newRow("no root") << crlf("NAME\tKNOT\tK\n")
                             << "unspecific error: no ROOT resource in file f.r3d";
    // Neither knot is a child of the root, so the search for cycles must also cover resources the
    // root does not reach.
    QTest::newRow("cycle of child entries")
        << crlf(kRoot + "NAME\tKNOT\tA\nCHILD\tB\nNAME\tKNOT\tB\nCHILD\tA\n")
        << "unspecific error: child cycle: A -> B -> A";
    QTest::newRow("resource that is its own child")
        << crlf(kRoot + "NAME\tKNOT\tA\nCHILD\tA\n") << "unspecific error: child cycle: A -> A";
    QTest::newRow("file that includes itself") << crlf(
        kRoot + "$INCLUDE\tf.r3d\n") << "unspecific error: include cycle: f.r3d" + in.arg(2);
}

// The whole text is compared, so a file and line tail that is missing, wrong or added where none
// belongs fails the row as well.
void TestResourceReader::errorsNameFileAndLine()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, error);
    gluitest::SWindow window(800, 600);
    QCOMPARE(read(file), error);
}

void TestResourceReader::lineEndsAndFields_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("names");
    // A trailing tab adds no field: the child line keeps its two.
    const QByteArray lines = "NAME\tROOT\tR\nCHILD\tK\t\nNAME\tKNOT\tK\t\n";
    QTest::newRow("CR LF") << crlf(lines) << QStringList {"R", "K"};
    // The copy is needed because replace() changes the array in place and the lines are const.
    QTest::newRow("CR alone") << QByteArray(lines).replace('\n', '\r') << QStringList {"R", "K"};
    // QByteArray keeps its own length, so the NUL bytes stay inside the data and do not cut it
    // short.
    QTest::newRow("NUL ends a line")
        << QByteArray(lines).replace('\n', '\0') << QStringList {"R", "K"};
    // The knot is still found, so the end of the file must close a pending line.
    QTest::newRow("last line without end")
        << QByteArray("NAME\tROOT\tR\r\nNAME\tKNOT\tK") << QStringList {"R", "K"};
    // With LF alone the file is one line: "R" and "NAME" run together.
    QTest::newRow("LF alone") << QByteArray("NAME\tROOT\tR\nNAME\tKNOT\tK\n")
                              << QStringList {"RNAME"};
    // The comment starts in the middle of the field; the name is the part before it, "R".
    QTest::newRow("comment after fields")
        << QByteArray("NAME\tROOT\tR# the root\r\n") << QStringList {"R"};
}

// Names are compared in list order, which is the order of the "NAME" lines. A child line may come
// before the resource it names, since such names are resolved after reading.
void TestResourceReader::lineEndsAndFields()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, names);
    CG3DResourceList list;
    QCOMPARE(read(file, &list), QString());
    QStringList got;
    for (CG3DResource *r : list.Resources())
        got << QString::fromStdString(r->mName);
    QCOMPARE(got, names);
}

void TestResourceReader::blockCommentsAndIncludes()
{
    // "*/" later in a line does not end the block; an include inside it is not read.
    gluitest::writeFile(mDir, "inner.r3d", crlf("NAME\tKNOT\tInner\n$INCLUDE\tdeep.r3d\n"));
    gluitest::writeFile(mDir, "deep.r3d", crlf("NAME\tKNOT\tDeep\n"));
    const QByteArray file = crlf(kRoot
        + "/*\tstart\nNAME\tKNOT\tHidden\tx\t*/\n/*\n$INCLUDE\tmissing.r3d\n*/\n"
          "$INCLUDE\tinner.r3d\nNAME\tKNOT\tAfter\n");
    CG3DResourceList list;
    QCOMPARE(read(file, &list), QString());
    QStringList got;
    for (CG3DResource *r : list.Resources())
        got << QString::fromStdString(r->mName);
    // Included resources enter the list where the include line stands: reading goes from "f.r3d"
    // into "inner.r3d", on to "deep.r3d", and then back to "f.r3d" for "After".
    QCOMPARE(got, (QStringList {"R", "Inner", "Deep", "After"}));

    // An error in an included file names that file and its own line.
    gluitest::writeFile(mDir, "bad.r3d", crlf("# bad\nNAME\tKNOT\tX\nBOGUS\n"));
    QCOMPARE(read(crlf(kRoot + "$INCLUDE\tbad.r3d\n")),
        QStringLiteral("unknown keyword: BOGUS in file bad.r3d in line 3"));
}

// "sub/a.r3d" asks for "b.r3d", which exists only in the top folder. Looked up beside the
// including file it would be missing and the read would end with an error.
void TestResourceReader::includedNamesAreRelativeToTheTopFile()
{
    QDir(mDir.path()).mkpath("sub");
    gluitest::writeFile(mDir, "sub/a.r3d", crlf("$INCLUDE\tb.r3d\n"));
    gluitest::writeFile(mDir, "b.r3d", crlf("NAME\tKNOT\tB\n"));
    CG3DResourceList list;
    QCOMPARE(read(crlf(kRoot + "$INCLUDE\tsub/a.r3d\n"), &list), QString());
    QVERIFY(list.SearchResource("B"));
}

void TestResourceReader::keywordValues()
{
    gluitest::SWindow window(800, 600);
    const QByteArray file = crlf(kRoot
        + "NAME\tBOX\tB1\nBOXMASK\t1010\nNAME\tBOX\tB2\nBOXMASK\t1\n"
          "NAME\tKNOT\tK\nLINE\t00ff00\t1\t2\t3\t4\nLINE\tff000080\t0\t0\t1\t1\n"
          "CHILD\tB1\t12ab\tab\tLEFT_TOP\nSCALE\t2\t0.5\n"
          "NAME\tSTRING\tS\nTEXT\tDE\tHallo\tignored\nTEXT\tEN\n"
          "NAME\tBUTTON\tBt\nBTPROP\tRADIO\tKLAPPBT\nBRADIUS\t20\nGROUP\t3\n"
          "NAME\tIMAGE\tIm\nBTPROP\tNOACTIVE\n"
          "NAME\tSLIDER\tSl\nSLIDERLIMIT\tVERTICAL\t150\nGROUP\t7\n"
          "NAME\tDISK\tD\nRADIUS\t12.5\nSEGS\t9\nTMINMAX\t0.5\t1\n"
          "NAME\tLISTBOX\tL\t4\t6\nPROPERTY\tLINEHEIGHT\t20\nPROPERTY\tSEPARATOR\n");
    CG3DResourceList list;
    QCOMPARE(read(file, &list), QString());
    // The mask is read from left to right with the first digit as bit 0: "1010" sets bits 0 and 2,
    // so 1 + 4 = 5, not the 10 of an ordinary binary number.
    QCOMPARE(static_cast<CG3DResourceBox *>(list.SearchResource("B1"))->mBoxMask, 5u);
    QCOMPARE(static_cast<CG3DResourceBox *>(list.SearchResource("B2"))->mBoxMask, 1u);

    auto *knot = list.SearchResource("K");
    // A "LINE" keyword adds an unnamed child to the current resource. The two lines and the box
    // give three children in file order, so the box is at index 2.
    QCOMPARE(int(knot->mChildren.size()), 3);
    auto *green = static_cast<CG3DResourceLine *>(knot->mChildren[0]->mResource);
    QCOMPARE(green->mColor[1], 1.0f); // six digits: the colour stays white
    QCOMPARE(green->mColor[0], 1.0f);
    // Line coordinates are moved by half a pixel: 1 becomes 1.5 and 4 becomes 4.5.
    QCOMPARE(green->mX0, 1.5f);
    QCOMPARE(green->mY1, 4.5f);
    auto *red = static_cast<CG3DResourceLine *>(knot->mChildren[1]->mResource);
    QCOMPARE(red->mColor[0], 1.0f);
    QCOMPARE(red->mColor[1], 0.0f);
    // With eight digits the last pair is the alpha value: hex 80 is 128 of 255.
    QCOMPARE(red->mColor[3], 128 / 255.0f);
    const CG3DResChild *b1 = knot->mChildren[2].get();
    QCOMPARE(b1->mOffset.x, 12.0f); // digits then letters read as the digits
    QCOMPARE(b1->mOffset.y, 0.0f); // a field starting with a letter reads as 0
    QCOMPARE(b1->mOffset.sx, 2.0f);
    QCOMPARE(b1->mOffset.sy, 0.5f);

    auto *s = static_cast<CG3DResourceString *>(list.SearchResource("S"));
    QCOMPARE(QString::fromStdString(s->mText[0]), QStringLiteral("Hallo"));
    // A text line without a text is accepted and leaves that language empty. "DE" fills slot 0 and
    // "EN" slot 1.
    QVERIFY(s->mText[1].empty());

    // "BTPROP" after an image still changes the last button.
    auto *bt = static_cast<CG3DResourceButton *>(list.SearchResource("Bt"));
    // The four masks share no bits and add up to 0x1b3. The comparison is exact, so a stray
    // property bit fails too.
    QCOMPARE(bt->mProperties, 0x13u | 0x100u | 0x20u | 0x80u);
    QCOMPARE(bt->mRadius, 20);
    // Still 3, not 7: the group line after the slider must not reach back to the last button
    // either.
    QCOMPARE(bt->mGroup, 3);
    // A slider name clears the group target: its "GROUP" line changes nothing.
    auto *sl = static_cast<CG3DResourceSlider *>(list.SearchResource("Sl"));
    QCOMPARE(sl->mGroup, -1);
    QCOMPARE(sl->mVertical, 1);
    QCOMPARE(sl->mRange, 150.0f);
    auto *d = static_cast<CG3DResourceDisk *>(list.SearchResource("D"));
    QCOMPARE(d->mRadius, 12.5f);
    QCOMPARE(d->mSegments, 9);
    QCOMPARE(d->mFadeMin, 0.5f);
    auto *l = static_cast<CG3DResourceScrollList *>(list.SearchResource("L"));
    QCOMPARE(l->mTextX, 4);
    QCOMPARE(l->mTextY, 6);
    QCOMPARE(l->mLineHeight, 20);
    // "SEPARATOR" takes no value, so its two fields are enough, while "LINEHEIGHT" with two fields
    // is an error.
    QCOMPARE(l->mFlags, 1u);
}

// A line's size is a whole number of pixels: coordinates past what an int holds give the
// largest one, not the garbage of an overflowing conversion.
void TestResourceReader::hugeLineSizeStaysAnInt_data()
{
    QTest::addColumn<QByteArray>("fields"); // x0, y0, x1, y1
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("plain") << QByteArray("1\t2\t4\t10") << 3 << 8;
    // The width would be 4.78e19, far above INT_MAX (about 2.1e9), while the height stays an
    // ordinary 0.
    QTest::newRow("far to the left") << QByteArray("-4.78e19\t0\t0\t0") << INT_MAX << 0;
    QTest::newRow("far down") << QByteArray("0\t0\t0\t3e9") << 0 << INT_MAX;
    // The difference is 6e38, more than a float can hold (about 3.4e38), so the limit must also
    // hold when the subtraction itself overflows to infinity.
    QTest::newRow("both ways") << QByteArray("-3e38\t-3e38\t3e38\t3e38") << INT_MAX << INT_MAX;
}

void TestResourceReader::hugeLineSizeStaysAnInt()
{
    QFETCH(QByteArray, fields);
    QFETCH(int, width);
    QFETCH(int, height);
    CG3DResourceList list;
    QCOMPARE(
        read(crlf(kRoot + "NAME\tKNOT\tK\nLINE\tff0000ff\t" + fields + "\n"), &list), QString());
    // The line has no name to search for, so it is reached through the first child of its knot.
    auto *line = static_cast<CG3DResourceLine *>(list.SearchResource("K")->mChildren[0]->mResource);
    // The half pixel added to both ends cancels out: in the plain row 4.5 - 1.5 gives 3.
    QCOMPARE(line->UnscaledWidth(), width);
    QCOMPARE(line->UnscaledHeight(), height);
}

void TestResourceReader::frectAnchorsToTheWindowEdge()
{
    gluitest::SWindow window(800, 600);
    CG3DResourceList list;
    QCOMPARE(read(crlf(kRoot
                      + "NAME\tFRAME\tF\nFRECT\t-100\t10\t-10\t40\tRIGHT_TOP\n"
                        "NAME\tBOX\tB\nFRECT\t0\t-50\t20\t-10\tLEFT_BOTTOM\n"),
                 &list),
        QString());
    auto *f = static_cast<CG3DResourceFrame *>(list.SearchResource("F"));
    // The anchored edge is added to the coordinate: 800 - 100 = 700 and 800 - 10 = 790. The top is
    // not anchored to the far edge and stays 10.
    QCOMPARE(f->mLeft, 700.0f);
    QCOMPARE(f->mRight, 790.0f);
    QCOMPARE(f->mTop, 10.0f);
    auto *b = static_cast<CG3DResourceBox *>(list.SearchResource("B"));
    // The same for the bottom edge: 600 - 50 = 550 and 600 - 10 = 590.
    QCOMPARE(b->mTop, 550.0f);
    QCOMPARE(b->mBottom, 590.0f);

    // At ratio 2 the coordinates are doubled before the window edge is added.
    GlobalSetDevicePixelRatio(2);
    // Coordinates are converted while reading, so the new ratio needs a fresh read; the first list
    // keeps its values.
    CG3DResourceList doubled;
    QCOMPARE(read(crlf(kRoot
                      + "NAME\tFRAME\tF\nFRECT\t-100\t10\t-10\t40\tRIGHT_TOP\n"
                        "NAME\tIMAGE\tI\nIRECT\t1\t1\t2\t3\t5\n"),
                 &doubled),
        QString());
    // 800 + 2 * -100 = 600. Doubling after adding the edge would give 1400.
    QCOMPARE(static_cast<CG3DResourceFrame *>(doubled.SearchResource("F"))->mLeft, 600.0f);
    // The first number of the line is the state index, which picks the rectangle and is not
    // scaled. The four coordinates are: 1 becomes 2 and 5 becomes 10.
    const int *rect = static_cast<CG3DResourceImage *>(doubled.SearchResource("I"))->mRect[1];
    QCOMPARE(rect[0], 2);
    QCOMPARE(rect[3], 10);
    GlobalSetDevicePixelRatio(1);
}

void TestResourceReader::colourTableKeepsFirstDefinition()
{
    gluitest::SWindow window(800, 600);
    CG3DResourceList list;
    QCOMPARE(read(crlf("COLOR\tC\t1\t0\t0\t1\nCOLOR\tC\t0\t1\t0\t1\nCOLOR\tROLLOVER\t0\t0\t1\t1\n"
                      + kRoot + "NAME\tBOX\tB\nCOLORREF\tBOXCOLOR\tC\t2\n"),
                 &list),
        QString());
    auto *b = static_cast<CG3DResourceBox *>(list.SearchResource("B"));
    // The slot holds a pointer, so this check ends the test before the next line would go through
    // a null one.
    QVERIFY(b->mBoxColor[2]);
    QCOMPARE(b->mBoxColor[2][0], 1.0f);
    // The last field of the colour reference does two things: it picks the slot that is filled and
    // becomes the current colour index.
    QCOMPARE(b->mColorIndex, 2);
    QCOMPARE(window.mRecord.mRollover[2], 1.0f);

    // A re-read defines both again: references keep the first values, the window record
    // takes the new special colour.
    gluitest::writeFile(mDir, "f.r3d",
        crlf("COLOR\tC\t0\t0\t1\t1\nCOLOR\tROLLOVER\t1\t0\t0\t1\n" + kRoot
            + "NAME\tBOX\tB\nCOLORREF\tBOXCOLOR\tC\t0\n"));
    QCOMPARE(gluitest::readError(list, mDir.filePath("f.r3d")), QString());
    // The re-read builds new resources, so the box must be looked up again; the earlier pointer
    // still means the old one.
    auto *again = static_cast<CG3DResourceBox *>(list.SearchResource("B"));
    // The file now defines "C" as blue, but its red part is still 1. The colour table outlives a
    // re-read, and its first entry wins.
    QCOMPARE(again->mBoxColor[0][0], 1.0f);
    QCOMPARE(window.mRecord.mRollover[0], 1.0f);
}

// Status bits belong to the child entry, the parent to the resource. "Shared" thus has two
// entries, one in each knot, but a single parent.
void TestResourceReader::resolutionSetsBitsParentsAndLabels()
{
    gluitest::SWindow window(800, 600);
    CG3DResourceList ok;
    QCOMPARE(
        read(crlf(kRoot
                 + "CHILD\tK1\nCHILD\tK2\nCHILD\tNest\n"
                   "NAME\tKNOT\tK1\nCHILD\tShared\nCHILD\tBox\nCHILD\tQuiet\nSTATUS\tNOROLL\n"
                   "NAME\tKNOT\tK2\nCHILD\tShared\nCHILD\tBt\n"
                   "NAME\tBUTTON\tBt\nCHILD\tPic\nCHILD\tLabel\nCHILD\tKept\nSTATUS\tCLDACTIVE\n"
                   "NAME\tIMAGE\tPic\nNAME\tSTRING\tLabel\nNAME\tKNOT\tKept\n"
                   "NAME\tKNOT\tShared\nNAME\tBOX\tBox\nNAME\tBOX\tQuiet\n"
                   "NAME\tKNOT\tNest\nCHILD\tInner\t0\t10\tBOTTOM_OBJECT\nNAME\tKNOT\tInner\n"),
            &ok),
        QString());
    // The later parent in list order wins.
    QCOMPARE(ok.SearchResource("Shared")->mParent, ok.SearchResource("K2"));
    CG3DResource *k1 = ok.SearchResource("K1");
    // The box entry gains both bits of 0x204 during resolution. "Quiet", also a box, gets neither,
    // because the "NOROLL" line follows its entry.
    QCOMPARE(k1->mChildren[1]->mStatus, 0x24002u | 0x204u);
    QCOMPARE(k1->mChildren[2]->mStatus & 0x204u, 0u);
    auto *bt = static_cast<CG3DResourceButton *>(ok.SearchResource("Bt"));
    const CG3DResChild *pic = bt->mChildren[0].get();
    QCOMPARE(pic->mStatus & 0x204u, 0x204u);
    // Inside a button an image loses the shown bit 0x2, while the string keeps it and becomes the
    // button's content.
    QCOMPARE(pic->mStatus & 0x2u, 0u);
    // The content points to the child entry, not to the string resource behind it.
    QCOMPARE(bt->mContent, bt->mChildren[1].get());
    QCOMPARE(bt->mChildren[1]->mStatus & 0x2u, 0x2u);
    QCOMPARE(bt->mChildren[2]->mStatus & 0x2u, 0x2u); // "CLDACTIVE" keeps it shown
    QCOMPARE(ok.SearchResource("K2")->mChildren[1]->mStatus & 0x200u, 0x200u);
    // A child aligned "BOTTOM_OBJECT" makes its parent's placement test children forward.
    QCOMPARE(ok.Root()->mChildren[2]->mStatus & 0x40000u, 0x40000u);
    // Counterpart: "K1" has no child aligned that way, so its entry stays without the bit.
    QCOMPARE(ok.Root()->mChildren[0]->mStatus & 0x40000u, 0u);
}

void TestResourceReader::pathWithoutSlashUsesPreviousBasePath()
{
    gluitest::writeFile(mDir, "f.r3d", crlf(kRoot + "NAME\tKNOT\tFirst\n"));
    CG3DResourceList list;
    QCOMPARE(gluitest::readError(list, mDir.filePath("f.r3d")), QString());
    // The base path keeps its final slash, so a bare file name can be appended directly.
    QCOMPARE(QString::fromStdString(list.BasePath()), mDir.path() + "/");
    gluitest::writeFile(mDir, "f.r3d", crlf(kRoot + "NAME\tKNOT\tSecond\n"));
    // Reload gets no path; it finds the file through what the first read left in the list.
    list.Reload();
    QVERIFY(list.SearchResource("Second"));
    // A reload replaces the resources and does not add to them.
    QVERIFY(!list.SearchResource("First"));
}

void TestResourceReader::reReadKeepsOldResourcesAlive()
{
    gluitest::writeFile(mDir, "f.r3d", crlf(kRoot + "CHILD\tK\nNAME\tKNOT\tK\n"));
    CG3DResourceList list;
    QCOMPARE(gluitest::readError(list, mDir.filePath("f.r3d")), QString());
    CG3DResource *old = list.SearchResource("K");
    // The hovered resource is a plain pointer held across the next read, the case in which freeing
    // the old resources would leave it dangling.
    list.SetHovered(old);
    QCOMPARE(gluitest::readError(list, mDir.filePath("f.r3d")), QString());
    // Two live objects cannot share an address, so as long as the old knot is kept the new one
    // must differ.
    QVERIFY(list.SearchResource("K") != old);
    QCOMPARE(list.Hovered(), old);
    // Reads through the old pointer, which is valid only because the list keeps replaced resources
    // alive.
    QCOMPARE(QString::fromStdString(old->mName), QStringLiteral("K"));
}

QTEST_MAIN(TestResourceReader)
#include "tst_resourcereader.moc"
