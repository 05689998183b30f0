/*
 * Feeds short SVG texts to SvgParser and checks the painter path, stroke colour and stroke width
 * that come out. Whole documents go in through read() or readDocument(), while colours and path
 * data are also tried directly through the static parseColor() and parsePathData(). Results stay
 * in the parser object between reads, which some cases rely on by reading twice. Expected log
 * messages are announced with ignoreMessage() before the call that emits them, and Qt Test fails
 * the case if one does not arrive.
 */
#include "mainwindow/kit/SvgParser.h"

#include <QBuffer>
#include <QtTest>

class TestSvgParser : public QObject
{
    Q_OBJECT

private:
    // The buffer ends with this call, so whatever the parser reports later must already have been
    // taken out of it.
    static bool readText(SvgParser &parser, const QByteArray &svg)
    {
        QBuffer buffer;
        buffer.setData(svg);
        buffer.open(QIODevice::ReadOnly);
        return parser.read(&buffer);
    }

    // Reduces a path to its element kinds, so that a test can compare structure without
    // coordinates.
    static QList<QPainterPath::ElementType> types(const QPainterPath &p)
    {
        QList<QPainterPath::ElementType> t;
        for (int i = 0; i < p.elementCount(); ++i)
            t << p.elementAt(i).type;
        return t;
    }

private slots:
    void groupStyleAndSubpaths()
    {
        SvgParser parser;
        bool ok = false;
        ok = readText(parser,
            "<svg><g stroke=\"#ff0000\" stroke-width=\"3\"> <path d=\"M 0 0 L 10 0\"/><path "
            "d=\"M0,5 l10,0\"/> <polyline points=\"0 10, 5 10 10 10\"/></g></svg>");
        QVERIFY(ok);
        const QPainterPath p = parser.path();
        QCOMPARE(parser.color(), QColor(255, 0, 0));
        QCOMPARE(parser.width(), 3);
        int moves = 0;
        for (int i = 0; i < p.elementCount(); ++i)
            moves += p.elementAt(i).type == QPainterPath::MoveToElement;
        // Each of the three shapes opens a subpath of its own in the one shared path. Elements 0
        // and 1 belong to the first shape, so element 3 is the end of the second shape's line.
        QCOMPARE(moves, 3);
        QCOMPARE(p.elementAt(3).x, 10.0); // relative line from (0,5)
        QCOMPARE(p.elementAt(3).y, 5.0);
    }

    void shapeOutsideGroupIsIgnored()
    {
        SvgParser parser;
        bool ok = false;
        ok = readText(
            parser, "<svg><g stroke=\"blue\" stroke-width=\"2\"><path d=\"M0 0L1 1\"/></g></svg>");
        QVERIFY(ok);
        QCOMPARE(parser.color(), QColor(Qt::blue));
        ok = readText(parser, "<svg><path d=\"M0 0L5 5\"/></svg>");
        QVERIFY(ok);
        // A second read() starts with an empty path but keeps colour and width from the first,
        // since no shape inside a group has replaced them.
        QVERIFY(parser.path().isEmpty());
        QCOMPARE(parser.color(), QColor(Qt::blue));
        QCOMPARE(parser.width(), 2);
    }

    void nestedGroupsLastShapeDecides()
    {
        SvgParser parser;
        bool ok = false;
        ok = readText(parser,
            "<svg><g stroke=\"red\" stroke-width=\"4\"> <g stroke=\"rgb(50%, 0%, 100%)\" "
            "stroke-width=\"1.5\"><path d=\"M0 0H4\"/></g> </g></svg>");
        QVERIFY(ok);
        // The inner group's stroke wins over the outer red. 50% of 255 is 127.5, cut to 127.
        QCOMPARE(parser.color(), QColor(127, 0, 255));
        QCOMPARE(parser.width(), 0); // "1.5" is no integer
    }

    // Components beyond int are bounded before they become integers, as the ones in range.
    void rgbColours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("percentages") << "rgb(50%, 0%, 100%)" << QColor(127, 0, 255);
        QTest::newRow("percentage beyond int")
            << "rgb(50%, 0444444444444444%, 100%)" << QColor(127, 255, 255);
        QTest::newRow("negative percentage beyond int")
            << "rgb(-99999999999%, 10%, 0%)" << QColor(0, 25, 0);
        QTest::newRow("numbers") << "rgb(12, 300, -4)" << QColor(12, 255, 0);
        QTest::newRow("number beyond int") << "rgb(1e20, 7, -1e20)" << QColor(255, 7, 0);
        // NaN fails every ordered comparison, so bounding cannot bring it into range; the whole
        // colour is invalid instead.
        QTest::newRow("not a number") << "rgb(nan, 7, 0)" << QColor();
        QTest::newRow("two parts") << "rgb(1, 2)" << QColor();
    }
    void rgbColours()
    {
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QCOMPARE(SvgParser::parseColor(text), colour);
    }

    // An element count of 0 means the count is not checked; the quadratic and arc rows use it.
    void outlines_data()
    {
        QTest::addColumn<QString>("d");
        QTest::addColumn<QRectF>("bounds");
        QTest::addColumn<int>("elements");
        // One move, three lines and the line that closes the square make five elements.
        QTest::newRow("square closed") << "M10 10 h20 v20 h-20 z" << QRectF(10, 10, 20, 20) << 5;
        QTest::newRow("implicit lines after move")
            << "M0,0 10,0 10,10" << QRectF(0, 0, 10, 10) << 3;
        // S mirrors the control point (10,10) at (10,0) to (10,-10). The first curve peaks at 0.75
        // * 10 = 7.5 and the second at -7.5, hence a height of 15. One move and two curves of
        // three elements each make 7.
        QTest::newRow("cubic + smooth")
            << "M0 0 C 0 10 10 10 10 0 S 20 -10 20 0" << QRectF(0, -7.5, 20, 15) << 7;
        QTest::newRow("quadratic + smooth")
            << "M0 0 Q5 10 10 0 T20 0" << QRectF(0, -5, 20, 10) << 0;
        QTest::newRow("half circle arc") << "M0 0 A10 10 0 0 1 20 0" << QRectF(0, -10, 20, 10) << 0;
        QTest::newRow("exponent") << "M0 0 L1e1 2e0" << QRectF(0, 0, 10, 2) << 2;
        // A second decimal point or a minus sign starts a new number, so the text reads as
        // (0.5,0.5) and (-1,-1).
        QTest::newRow("packed numbers") << "M.5.5L-1-1" << QRectF(-1, -1, 1.5, 1.5) << 2;
    }

    void outlines()
    {
        QFETCH(QString, d);
        QFETCH(QRectF, bounds);
        QFETCH(int, elements);
        QPainterPath path;
        QVERIFY(SvgParser::parsePathData(d, path));
        const QRectF got = path.boundingRect();
        // QPainterPath holds arcs as cubic curves, so their bounds are only close to the true
        // circle and need a tolerance.
        QVERIFY2(qAbs(got.left() - bounds.left()) < 0.01 && qAbs(got.top() - bounds.top()) < 0.01
                && qAbs(got.width() - bounds.width()) < 0.01
                && qAbs(got.height() - bounds.height()) < 0.01,
            qPrintable(QStringLiteral("%1 %2 %3 %4")
                           .arg(got.left())
                           .arg(got.top())
                           .arg(got.width())
                           .arg(got.height())));
        if (elements)
            QCOMPARE(path.elementCount(), elements);
    }

    void arcEndsAtItsEndPoint()
    {
        QPainterPath path;
        QVERIFY(SvgParser::parsePathData(QStringLiteral("M10 10 a5 8 30 1 0 12 -3"), path));
        // Relative end point: 10 + 12 = 22 and 10 - 3 = 7.
        QCOMPARE(path.currentPosition(), QPointF(22, 7));
        // A quarter of a circle of radius 10 around (0,10) passes (7.07, 2.93).
        QPainterPath quarter;
        QVERIFY(SvgParser::parsePathData(QStringLiteral("M0 0 A10 10 0 0 1 10 10"), quarter));
        QVERIFY(qAbs(quarter.pointAtPercent(0.5).x() - 7.071) < 0.05);
        QVERIFY(qAbs(quarter.pointAtPercent(0.5).y() - 2.929) < 0.05);
    }

    void unknownCommandKeepsPartsBefore()
    {
        SvgParser parser;
        bool ok = false;
        QTest::ignoreMessage(QtDebugMsg, "'svgparser' fehler!");
        ok = readText(parser,
            "<svg><g stroke=\"green\" stroke-width=\"9\"><path d=\"M0 0 L5 5 X 3 3\"/></g></svg>");
        // Bad path data does not fail the read. The move and the line before X stay in the path
        // and the rest is dropped.
        QVERIFY(ok);
        QCOMPARE(parser.path().elementCount(), 2);
        QVERIFY(!parser.color().isValid()); // no style taken from the failed shape
        // 1 is the width of a parser that has not taken a style yet.
        QCOMPARE(parser.width(), 1);
    }

    void polylineDropsOddNumber()
    {
        SvgParser parser;
        bool ok = false;
        ok = readText(parser, "<svg><g><polyline points=\"1,2 3,4 5\"/></g></svg>");
        QVERIFY(ok);
        // The 5 has no partner, so only (1,2) and (3,4) become points.
        QCOMPARE(parser.path().elementCount(), 2);
        QCOMPARE(types(parser.path()),
            (QList<QPainterPath::ElementType> {
                QPainterPath::MoveToElement, QPainterPath::LineToElement}));
    }

    void wrongRootAndBrokenXml()
    {
        SvgParser parser;
        QTest::ignoreMessage(
            QtDebugMsg, "'svgparser' Error: Load Xml Contents Fehler: Keine SVG-Datei");
        QVERIFY(!readText(parser, "<html/>"));
        QDomDocument doc;
        doc.setContent(QStringLiteral("<html/>"));
        QString error;
        QTest::ignoreMessage(
            QtDebugMsg, "'svgparser' Error: Load Xml Contents Fehler: Keine SVG-Datei");
        QVERIFY(!parser.readDocument(doc, error));
        // The caller gets the same reason that is logged, without the log's prefix.
        QCOMPARE(error, QStringLiteral("Fehler: Keine SVG-Datei"));
        QTest::ignoreMessage(
            QtDebugMsg, QRegularExpression("^'svgparser' Error: Parse error at line 1, column"));
        QVERIFY(!readText(parser, "<svg><g>"));
        QVERIFY(parser.path().isEmpty());
    }
};

// Paths and colours need no GUI application, so this test runs without a display.
QTEST_GUILESS_MAIN(TestSvgParser)
#include "tst_svgparser.moc"
