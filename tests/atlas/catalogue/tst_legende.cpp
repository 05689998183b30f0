// Legend text records and their flags, and the legend text clean-up.
#include "ArchiveFixture.h"

#include "catalogue/LegendeReader.h"
#include "catalogue/legendeSVGXmlParser.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using archivetest::archive;

// Encodes a small picture in memory. The uneven 4 x 3 size lets a test recognise it after loading
// and would show swapped sides.
QByteArray png()
{
    QImage image(4, 3, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so it is filled before being saved.
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    // A buffer has no file name to take the format from, so it is named here.
    image.save(&b, "PNG");
    return bytes;
}

} // namespace

class tst_Legende : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Raised before each use, so the archives are L_1.vxmaps, L_2.vxmaps and so on, and a test
    // that loads several does not overwrite an earlier one.
    int m_n = 0;

    // Writes an archive with the legend text as its first record and the pictures after it, and
    // returns its path. The text record is always L_K1.txt, so only a load with the key "K1" finds
    // it. The file is closed when f goes out of scope, before the caller can load it.
    QString write(const QByteArray &text, const QList<QPair<QByteArray, QByteArray>> &pictures = {})
    {
        QList<QPair<QByteArray, QByteArray>> records = {{"L_K1.txt", text}};
        records += pictures;
        const QString path = m_dir.filePath(QStringLiteral("L_%1.vxmaps").arg(++m_n));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(archive(records));
        return path;
    }

private slots:
    void codesGiveLevelsAndGroups()
    {
        // The example list: top heading, two groups with an item each.
        const QByteArray text = "K1_000-000-000_L\ta\tWelt\r\n"
                                "K1_000-020-000_L\ta\tGruppe 20\r\n"
                                "K1_000-020-001_L\ta-b\tPosten\r\n"
                                "K1_000-030-000_L\tb\tGruppe 30\r\n"
                                "K1_000-030-001_L\tb\tPosten\r\n";
        LegendeReader reader;
        QVERIFY(reader.load(write(text, {{"K1_000-020-001_L.PNG", png()}}), "K1"));
        const QList<PsdLayerInfoQt *> &l = reader.entriesL;
        QCOMPARE(l.size(), 5);
        // The three number blocks decide the level: 000-000-000 is level 0, 020-000 is level 1 and
        // 020-001 is level 2. A group starts where the middle block changes to 020 or 030, and the
        // entry before a start carries groupEnd. So entry 0 ends a group although it is the top
        // heading, and the last entry does not, because nothing follows it.
        const bool level0[] = {true, false, false, false, false};
        const bool level1[] = {false, true, false, true, false};
        const bool level2[] = {false, false, true, false, true};
        const bool start[] = {false, true, false, true, false};
        const bool end[] = {true, false, true, false, false};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(l[i]->level0, level0[i]);
            QCOMPARE(l[i]->level1, level1[i]);
            QCOMPARE(l[i]->level2, level2[i]);
            QCOMPARE(l[i]->groupStart, start[i]);
            QCOMPARE(l[i]->groupEnd, end[i]);
        }
        QVERIFY(l[0]->firstHeading);
        // The second column lists layers separated by hyphens: "a-b" becomes two names.
        QCOMPARE(l[2]->layers, QStringList({"a", "b"}));
        // The picture is found without regard to case; the others are missing.
        QVERIFY(!l[2]->pictureMissing);
        QCOMPARE(l[2]->picture.size(), QSize(4, 3));
        QVERIFY(l[0]->pictureMissing);
        // With no hint lines in the text, the combined list has the same five entries.
        QCOMPARE(reader.entriesLH.size(), 5);
    }

    void hidingMovesGroupEnd()
    {
        const QByteArray text
            = "K1_000-020-001_L\ta\tA\nK1_000-020-002_L\tb\tB\nK1_000-030-001_L\ta\tC\n";
        LegendeReader reader;
        QVERIFY(reader.load(write(text), "K1"));
        QVERIFY(reader.entriesL[1]->groupEnd);
        reader.entriesL[1]->visible = false;
        // Changing visible does not touch the flags by itself. The recalculation passes over the
        // hidden entry, so the end of group 020 moves from its second line to its first.
        reader.updateFlags(&reader.entriesL);
        QVERIFY(reader.entriesL[0]->groupEnd);
    }

    void group010OpensNoGroup()
    {
        LegendeReader reader;
        QVERIFY(reader.load(write("K1_000-010-001_L\ta\tA\nK1_000-020-001_L\ta\tB\n"), "K1"));
        QVERIFY(reader.entriesL[1]->groupStart);
        // The same two groups in reverse order: going from 020 to 010 sets no groupStart, while
        // going from 010 to 020 did. Entry 1 also shows that the second load replaces the list,
        // because a leftover entry from the first load would still have the flag set.
        QVERIFY(reader.load(write("K1_000-020-001_L\ta\tA\nK1_000-010-001_L\ta\tB\n"), "K1"));
        QVERIFY(!reader.entriesL[1]->groupStart);
    }

    // Editors save the text with either line end; the last column (a G line's position, the
    // picture name of a measure line without text) reads the same.
    void lineKinds_data()
    {
        QTest::addColumn<QByteArray>("end");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CRLF") << QByteArray("\r\n");
    }
    // Of the six lines with a numeric code and L or l, one is kept. The others are dropped for the
    // "[Zeile_entfaellt]" mark, a fourth column, the small "l" and the layer name "0Size1". The H
    // line goes to its own list, as do the two G and the two M lines.
    void lineKinds()
    {
        QFETCH(QByteArray, end);
        QByteArray text = "K1_000-020-001_L\ta\tgut\n"
                          "K1_000-020-002_L\ta\tweg[Zeile_entfaellt]\n"
                          "K1_000-020-003_L\ta\tvier\t\n"
                          "K1_000-020-004_l\ta\tklein\n"
                          "K1_000-020-005_H\ta\tHinweis\n"
                          "K1_g1_G\tGrafik\t12.5,7\n"
                          "K1_g2_G\tGrafik\t12.5\n"
                          "K1_M1\tx-y\tMessen[Zeile_entfaellt]\n"
                          "K1_000-020-006_L\t0Size1\tnein\n"
                          "K1_M2\n";
        // The text is written with LF, so the first data set replaces it by itself and the second
        // turns each line end into CRLF.
        text.replace("\n", end);
        LegendeReader reader;
        QVERIFY(reader.load(write(text, {{"K1_M2.png", png()}}), "K1"));
        QCOMPARE(reader.entriesL.size(), 1);
        QCOMPARE(reader.entriesH.size(), 1);
        // The last L entry is marked because an H entry follows it.
        QVERIFY(reader.entriesL.last()->lastBeforeH);
        QVERIFY(!reader.entriesH.first()->firstHeading);
        QCOMPARE(reader.entriesG.size(), 2);
        // The position "12.5,7" is split at the comma, with a point as the decimal sign. Without a
        // comma, as in "12.5", there is no valid pair and x stays 0.
        QCOMPARE(reader.entriesG[0]->x, 12.5);
        QCOMPARE(reader.entriesG[0]->y, 7.0);
        QCOMPARE(reader.entriesG[1]->x, 0.0);
        QVERIFY(reader.entriesG[0]->isGraphic);
        QCOMPARE(reader.entriesM.size(), 2);
        // The measure line is kept although its text has the mark that drops an L line.
        QCOMPARE(reader.entriesM[0]->layers, QStringList({"x", "y"}));
        // "K1_M2" has no further columns; its code alone leads to the picture K1_M2.png.
        QVERIFY(!reader.entriesM[1]->pictureMissing);
    }

    void failedLoadKeepsEntries()
    {
        LegendeReader reader;
        QVERIFY(reader.load(write("K1_000-020-001_L\ta\tA\n"), "K1"));
        QVERIFY(!reader.load(m_dir.filePath("fehlt.vxmaps"), "K1"));
        // This archive exists but has no text record for "K2", which is a failure just like a file
        // that is not there. Neither may clear the entry from the first load.
        QVERIFY(!reader.load(write("K1_000-020-001_L\ta\tA\n"), "K2"));
        QCOMPARE(reader.entriesL.size(), 1);
    }

    void cleanUp_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // Outer spaces go, runs of spaces shrink to one, and a space is put between a small letter
        // and an opening bracket.
        QTest::newRow("spaces") << " Wald(Laub)  und   Wiese "
                                << "Wald (Laub) und Wiese";
        QTest::newRow("und") << "Nord-und Südhang"
                             << "Nord- und Südhang";
        QTest::newRow("comma") << "Flüsse,Seen"
                               << "Flüsse, Seen";
        QTest::newRow("km2") << "Fläche in km2" << QString::fromUtf8("Fläche in km²");
        // The unit is replaced wherever "m3" occurs, even inside a longer number.
        QTest::newRow("m3 inside") << "m30" << QString::fromUtf8("m³0");
        // The mark becomes a line feed and the spaces around it stay, so they are not simplified
        // after the replacement.
        QTest::newRow("break") << "eins [Zeilenumbruch] zwei"
                               << "eins \n zwei";
        QTest::newRow("entspricht")
            << "1 cm [entspricht] 10 km" << QString::fromUtf8("1 cm ≙ 10 km");
        // The space left by the mark survives at the start of the text, so trimming must come
        // before this replacement.
        QTest::newRow("picture") << "[Grafik_einbinden]Wort"
                                 << " Wort";
        // Each mark leaves its own space; nothing simplifies them afterwards.
        QTest::newRow("picture, spelt with a space") << "Wald [Grafik einbinden] Wiese"
                                                     << "Wald   Wiese";
        QTest::newRow("picture, both spellings") << "[Grafik einbinden]A[Grafik_einbinden]"
                                                 << " A ";
        QTest::newRow("upper paren") << "A(b)"
                                     << "A(b)";
        // Only a to z count as small letters before a comma or bracket: "d(" gets a space, but
        // "ä,B" and "1,B" do not.
        QTest::newRow("letters outside a-z") << "Stüd(x) ä,B 1,B"
                                             << "Stüd (x) ä,B 1,B";
        // Neighbouring matches must not hide each other. "a,B" and "c,D" get a space after the
        // comma, "B,c" does not because a small letter follows, and "g(" is split while "D(" is
        // not.
        QTest::newRow("chained") << "a,B,c,D(e)g(f)"
                                 << "a, B,c, D(e)g (f)";
        // Once took seconds: every match cost its own allocation.
        QTest::newRow("many matches")
            << QString("a(").repeated(20000) << QString("a (").repeated(20000);
    }

    void cleanUp()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        // The comparison is exact, so leading, trailing and double spaces in the expected column
        // matter.
        QCOMPARE(cleanLegendeText(in), out);
    }

    void svgLegend()
    {
        const QString path = m_dir.filePath("l.svg");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<svg><g id=\"haupt\"><g id=\"g1\"><text>Titel</text><g "
                "id=\"a1\"><text>Wald(Laub)</text></g></g>"
                "<g id=\"g2\"><g id=\"b1\"><text>km2</text></g></g></g></svg>");
        f.close();
        legendeSVGXmlParser parser;
        QVERIFY(parser.read(path));
        // value() gives an empty map if the group is absent, so the comparisons below then fail
        // instead of crashing.
        const QMap<QString, QString> group = parser.groups().value("haupt");
        // Item texts pass through the same clean-up rules as the text legend: a space before the
        // bracket here, and "km2" with a raised 2 below.
        QCOMPARE(group.value("a1"), QStringLiteral("Wald (Laub)"));
        QCOMPARE(group.value("b1"), QString::fromUtf8("km²"));
        // The heading text of g1 is filed under "a000" with "~" added. QMap sorts its keys, so it
        // comes before the item "a1".
        QCOMPARE(group.value("a000"), QStringLiteral("Titel~"));
        QFile g(m_dir.filePath("n.svg"));
        QVERIFY(g.open(QIODevice::WriteOnly));
        g.write("<html/>");
        g.close();
        // The content is well-formed XML, so it is the root element other than svg that makes the
        // read fail.
        QVERIFY(!parser.read(g.fileName()));
    }
};

// The pictures of the entries are QPixmaps, which need a GUI application object. QTEST_MAIN
// creates one; the variant without a GUI would not.
QTEST_MAIN(tst_Legende)
#include "tst_legende.moc"
