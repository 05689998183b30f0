// Layer files with radio, paired and text-only chapters: rows of the layer page and the
// composition table.
#include "catalogue/Ebenen.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Layer titles carry their code at position 20: "_K_..." map part, "_T_..." labels part.
QString title(const QString &code)
{
    // The fixed prefix up to and including "L" is 20 characters long, so the inserted code starts
    // at index 20. title("_K_0002") gives "E_900100_030_01_01_L_K_0002_x_y_z". Changing the prefix
    // length would move the letter that tells map from labels.
    return QStringLiteral("E_900100_030_01_01_L%1_x_y_z").arg(code);
}

// The values go into the attributes unescaped, so a code, mode or colour with a quote, "<" or "&"
// would make the XML malformed.
QString layer(int id, const QString &code, const QString &mode, const QString &color)
{
    // The first arg() uses up %1 for the id; the second fills %2 to %4 in one pass, so inserted
    // text is not searched for markers again.
    return QStringLiteral("<layer id=\"%1\" title=\"%2\" mode=\"%3\" color=\"%4\"/>")
        .arg(id)
        .arg(title(code), mode, color);
}

// Relief and Staedte are map chapters; "Staedte Beschriftung" is the text twin of Staedte;
// "Fluesse Beschriftung" has no map twin; Klima 1..3 are radio chapters.
const char *const LayerFile = R"(<?xml version="1.0"?>
<layers>
 <chapter title="Alle">%1%2%3%4%5%6%7%8</chapter>
 <chapter title="Relief">%2</chapter>
 <chapter title="Staedte">%3</chapter>
 <chapter title="Staedte Beschriftung">%4</chapter>
 <chapter title="Fluesse Beschriftung">%5</chapter>
 <chapter title="Klima[Zeilenumbruch]1" radio="R">%6</chapter>
 <chapter title="Klima 2" radio="R">%7</chapter>
 <chapter title="Klima 3" radio="R">%8</chapter>
</layers>)";

QString layerFile()
{
    // One call with several arguments replaces every occurrence of a marker. %2 to %8 therefore
    // land both in "Alle" and in a chapter of their own, while %1 (id 1) lands in "Alle" alone,
    // which makes it the base layer in the tests below. "NEU" for id 31 is deliberately no known
    // mode.
    return QString::fromLatin1(LayerFile).arg(layer(1, "_B_0001", "ADD", "C"),
        layer(5, "_K_0002", "SCHUMM", "R"), layer(10, "_K_0003", "MULT", "C"),
        layer(20, "_T_0003", "TEXT", "10 20 30"), layer(21, "_T_0004", "TEXT", "1,2,3"),
        layer(30, "_K_0005", "ADD", ""), layer(31, "_K_0006", "NEU", ""),
        layer(32, "_K_0007", "ADD", ""));
}

// Expected values for one LayerState. The rows below are filled by position, so the order of the
// fields must not change without changing them too.
struct Row
{
    QString name;
    // map and text are compared with state("K") and state("T"), the same letters that the layer
    // codes carry.
    bool paired, textOnly, radio, lastRadio, map, text;
};

} // namespace

// Lets the test table hold the expected rows as a column. The macro specialises a Qt template, so
// it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(QList<Row>)

class tst_Layers : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Set once by initTestCase() and only read afterwards. Tests that need other chapters write a
    // file of their own, so the order of the tests does not matter.
    QString m_path;

private slots:
    // Qt Test runs this slot before all the others. The QFile goes out of scope at the end, which
    // flushes and closes it before the first test reads the path.
    void initTestCase()
    {
        // Opening a file for writing does not create its folder, so the folder has to come first.
        QDir(m_dir.path()).mkpath("Ebenen");
        m_path = m_dir.filePath("Ebenen/E_900100_030_01_01.xml");
        QFile f(m_path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(layerFile().toUtf8());
    }

    void rowsFollowChaptersAndChoice_data()
    {
        QTest::addColumn<QStringList>("chosen");
        // The type here must be exactly the one named in QFETCH, or the fetch fails at run time.
        QTest::addColumn<QList<Row>>("rows");
        // Without a choice: all on but the radio rows, of which only the last is on.
        QTest::newRow("no choice")
            << QStringList()
            << QList<Row> {{"Relief", false, false, false, false, true, false},
                   {"Staedte", true, false, false, false, true, true},
                   {"Fluesse", false, true, false, false, false, true},
                   {"Klima 1", false, false, true, false, false, false},
                   {"Klima 2", false, false, true, false, false, false},
                   {"Klima 3", false, false, true, true, true, false}};
        // A choice names parts exactly; radio rows it does not name stay off.
        QTest::newRow("choice") << QStringList({"Staedte", "Fluesse Beschriftung", "Klima 2"})
                                << QList<Row> {{"Relief", false, false, false, false, false, false},
                                       {"Staedte", true, false, false, false, true, false},
                                       {"Fluesse", false, true, false, false, false, true},
                                       {"Klima 1", false, false, true, false, false, false},
                                       {"Klima 2", false, false, true, false, true, false},
                                       {"Klima 3", false, false, true, true, false, false}};
    }

    // Eight chapters give six rows: "Alle" has none, and "Staedte Beschriftung" is folded into the
    // row of Staedte as its text part. "Fluesse Beschriftung" keeps a row, named without the
    // suffix. In the second data set only "Staedte" is named, so its map part is on and its text
    // part off. Klima 3 stays lastRadio even while it is off, since that flag follows the position
    // and not the choice.
    void rowsFollowChaptersAndChoice()
    {
        QFETCH(QStringList, chosen);
        QFETCH(QList<Row>, rows);
        Ebenen model;
        QList<LayerState *> *built = model.buildRows(m_path, chosen);
        QVERIFY(built);
        // Comparing the sizes first keeps at(i) within range, as a failed QCOMPARE leaves the test
        // function.
        QCOMPARE(built->size(), rows.size());
        for (int i = 0; i < rows.size(); ++i) {
            const LayerState &r = *built->at(i);
            const Row &e = rows[i];
            QCOMPARE(r.name, e.name);
            QCOMPARE(r.paired, e.paired);
            QCOMPARE(r.textOnly, e.textOnly);
            QCOMPARE(r.radio, e.radio);
            QCOMPARE(r.lastRadio, e.lastRadio);
            QCOMPARE(r.state("K"), e.map);
            QCOMPARE(r.state("T"), e.text);
        }
    }

    void missingFileGivesNoRows()
    {
        Ebenen model;
        QVERIFY(!model.buildRows(m_dir.filePath("fehlt.xml"), {}));
        // -7 cannot be a real layer count, so finding it again shows that a failed load leaves the
        // caller's variable alone.
        int count = -7;
        QVERIFY(!model.loadLayerFile({"Relief"}, m_dir.filePath("fehlt.xml"), count));
        QCOMPARE(count, -7);
    }

    // The choice takes in ids 10, 20 and 21, and the base adds id 1, which makes four entries.
    // Relief (5) and Klima (30 to 32) are also listed in "Alle", but they have chapters of their
    // own that are not chosen, so they stay out.
    void compositionTable()
    {
        Ebenen model;
        int count = 0;
        const LayerDefinition *table = model.loadLayerFile(
            {"Staedte", "Staedte Beschriftung", "Fluesse Beschriftung"}, m_path, count);
        QVERIFY(table);
        // Base: the layer found only in "Alle" (id 1); then the chosen chapters by id.
        QCOMPARE(count, 4);
        // Each path is the folder of the layer file, a native separator, the layer title and
        // ".idx". The expected folder is converted too, or the comparison would fail where the
        // separator is a backslash.
        const QString folder = QDir::toNativeSeparators(QFileInfo(m_path).absolutePath());
        // The numbers for the mode words: ADD is 0, TEXT is 1 and MULT is 3. SCHUMM, which is 2,
        // is covered by the next test.
        const QList<int> modes = {0, 3, 1, 1};
        const QStringList codes = {"_B_0001", "_K_0003", "_T_0003", "_T_0004"};
        for (int i = 0; i < count; ++i) {
            QCOMPARE(QString::fromLocal8Bit(table[i].path),
                folder + QDir::separator() + title(codes[i]) + ".idx");
            QCOMPARE(table[i].mode, modes[i]);
        }
        // The colour attribute "10 20 30" is split at the spaces. The casts give both sides of
        // QCOMPARE the same type, which it requires.
        QCOMPARE(int(table[2].colour[0]), 10);
        QCOMPARE(int(table[2].colour[1]), 20);
        QCOMPARE(int(table[2].colour[2]), 30);
        // Commas are no colour separators.
        QCOMPARE(int(table[3].colour[0]) + table[3].colour[1] + table[3].colour[2], 0);
        // One key for each layer in the table, base first. "L_B" is the part of the title
        // "..._L_B_0001" around index 20.
        QCOMPARE(model.legendKeys().size(), 4);
        QCOMPARE(model.legendKeys().first(), QStringLiteral("L_B"));
    }

    // A "Stumme Karte" chapter is the base of every choice; a chosen layer with the number of
    // a base layer is drawn in its place, and both stay in the legend keys.
    void chosenLayerReplacesBaseLayerOfSameNumber()
    {
        const QString path = m_dir.filePath("Ebenen/E_stumm.xml");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("<layers><chapter title=\"Alle\">%1%2%3</chapter>"
                               "<chapter title=\"Stumme Karte\">%1%3</chapter>"
                               "<chapter title=\"Relief\">%2</chapter></layers>")
                    .arg(layer(1, "_B_0001", "ADD", ""), layer(1, "_K_0002", "MULT", ""),
                        layer(7, "_B_0003", "SCHUMM", ""))
                    .toUtf8());
        // Closing writes out the buffered text; the model opens the file by its path while this
        // QFile object still exists.
        f.close();
        Ebenen model;
        int count = 0;
        const LayerDefinition *table = model.loadLayerFile({"Relief"}, path, count);
        QVERIFY(table);
        // The base holds ids 1 and 7 and the choice holds another id 1. The chosen _K_0002 takes
        // the first place, with MULT as 3, and _B_0003 stays second, with SCHUMM as 2.
        QCOMPARE(count, 2);
        QVERIFY(QString::fromLocal8Bit(table[0].path).endsWith(title("_K_0002") + ".idx"));
        QCOMPARE(table[0].mode, 3);
        QVERIFY(QString::fromLocal8Bit(table[1].path).endsWith(title("_B_0003") + ".idx"));
        QCOMPARE(table[1].mode, 2);
        // Three keys for two table entries: the base layers 1 and 7 come first, then the chosen
        // layer. The replaced _B_0001 still counts.
        QCOMPARE(model.legendKeys(), QStringList({"L_B", "L_B", "L_K"}));
        // Without a choice the base alone is loaded, again ids 1 and 7.
        QVERIFY(model.loadLayerFileBase(path, count));
        QCOMPARE(count, 2);
    }

    void unknownModeIsAdd()
    {
        Ebenen model;
        int count = 0;
        const LayerDefinition *table = model.loadLayerFile({"Klima 2"}, m_path, count);
        QVERIFY(table);
        // Base layer 1 plus id 31 of "Klima 2", whose mode "NEU" falls back to 0 as ADD does.
        QCOMPARE(count, 2);
        QCOMPARE(table[1].mode, 0);
    }

    void unsafeLayerTitleNamesNoFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("E_x.xml");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(
            "<layers><chapter title=\"Alle\"><layer id=\"1\" title=\"../../etc/passwd\" "
            "mode=\"ADD\"/>"
            "<layer id=\"2\" title=\"gut\" mode=\"ADD\"/></chapter>"
            "<chapter title=\"A\"><layer id=\"2\" title=\"gut\" mode=\"ADD\"/></chapter></layers>");
        f.close();
        Ebenen model;
        int count = 0;
        const LayerDefinition *table = model.loadLayerFile({"A"}, path, count);
        QVERIFY(table);
        // The entry whose title contains path parts is kept with an empty path and not dropped, so
        // the count stays 2 and "gut" is still found at index 1.
        QCOMPARE(count, 2);
        QCOMPARE(QByteArray(table[0].path), QByteArray());
        QVERIFY(QByteArray(table[1].path).endsWith("gut.idx"));
    }

    void parserChapterRules()
    {
        LayerXmlParser parser;
        QVERIFY(parser.load(m_path, "layers"));
        QCOMPARE(parser.chapterCount(), 8);
        // Indexes start at 0 and include "Alle", so 5 is the first Klima chapter. The
        // "[Zeilenumbruch]" mark in its title is read as a space, and chapters are looked up under
        // that cleaned title.
        QCOMPARE(parser.chapterTitle(5), QStringLiteral("Klima 1"));
        QCOMPARE(parser.radioChapters(), QStringList({"Klima 1", "Klima 2", "Klima 3"}));
        const QList<LayerEntry> only = parser.layersOnlyInAll();
        QCOMPARE(only.size(), 1);
        QCOMPARE(only.first().title, title("_B_0001"));
        const LayerEntry relief = parser.chapterLayers("Relief").first();
        // A colour attribute of "R" is a letter and not a colour: it goes into kind, and hasColor
        // stays false.
        QCOMPARE(relief.kind, QStringLiteral("R"));
        QVERIFY(!relief.hasColor);
        // A failed load keeps what was read before.
        QVERIFY(!parser.load(m_dir.filePath("fehlt.xml"), "layers"));
        QCOMPARE(parser.chapterCount(), 8);
    }

    void selectionCompare()
    {
        Ebenen model;
        // A new model does not count as having even the empty selection, so a first comparison
        // with an empty list reports a difference.
        QVERIFY(!model.hasSelection({}));
        model.setSelection({"A", "B"});
        QVERIFY(model.hasSelection({"A", "B"}));
        // The order counts: the same names in another sequence are a different selection.
        QVERIFY(!model.hasSelection({"B", "A"}));
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc file has to be
// included after it.
QTEST_MAIN(tst_Layers)
#include "tst_layers.moc"
