// The globe's map catalogue: map records with character references, ISBN-built overlay names,
// letter variants, order, topics, the one-map reply, received catalogues, and damaged maps
// that skip only themselves. The fixture is checked by xmllint first, so it is real XML. The
// engine needs a GL context from its constructor on.
#include "GlTestContext.h"

#include "engine/CG3D_Engine.h"
#include "engine/CMapInfoXml.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One map entry of a test catalogue; the defaults alone make a complete record, so a test sets
// only what it is about. Texts go into the XML as they stand, so special characters must be given
// as references. A null isbn leaves the element out, while an empty string would write an empty
// one.
struct SKarte
{
    QString titel = "Karte";
    QString seite = "10";
    QString abbildung = "1";
    QString layer = "0";
    QString regionalteil = "1";
    QString kmz = "623501_010_1.kmz";
    QString hauptthema;
    QString isbn;
    QString untertitel = "";
    QString link = "";
    bool withLayer = true;
};

// Writes one map element. Only layer and isbn can be missing, which is how tests get a record that
// is incomplete but still well-formed XML.
QByteArray karte(const SKarte &k)
{
    QString s = "  <karte nr=\"x\">\n";
    s += "    <titel>" + k.titel + "</titel>\n";
    s += "    <untertitel>" + k.untertitel + "</untertitel>\n";
    s += "    <seite>" + k.seite + "</seite>\n";
    s += "    <link>" + k.link + "</link>\n";
    s += "    <kmz-datei>" + k.kmz + "</kmz-datei>\n";
    s += "    <abbildung>" + k.abbildung + "</abbildung>\n";
    s += "    <hauptthema>" + k.hauptthema + "</hauptthema>\n";
    if (k.withLayer)
        s += "    <layer>" + k.layer + "</layer>\n";
    s += "    <regionalteil>" + k.regionalteil + "</regionalteil>\n";
    if (!k.isbn.isNull())
        s += "    <isbn>" + k.isbn + "</isbn>\n";
    s += "  </karte>\n";
    return s.toUtf8();
}

QByteArray catalogue(const QList<SKarte> &maps)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tpx version=\"2\">\n";
    for (const SKarte &k : maps)
        xml += karte(k);
    return xml + "</tpx>\n";
}

// Builds an entry whose file name agrees with its page and figure: page 12 and figure 3 give
// 623501_012_3.kmz. The name has no letter before the extension, so the letter comes from the
// layer element. The title repeats page, figure and layer, so a test can tell which record it got.
SKarte map(const QString &page, const QString &figure, const QString &layer,
    const QString &topic = QString(), const QString &part = "1")
{
    SKarte k;
    k.seite = page;
    k.abbildung = figure;
    k.layer = layer;
    k.hauptthema = topic;
    k.regionalteil = part;
    k.kmz = QString("623501_%1_%2.kmz").arg(page.toInt(), 3, 10, QChar('0')).arg(figure);
    k.titel = QString("Karte %1/%2/%3").arg(page, figure, layer);
    return k;
}

} // namespace

// Feeds catalogues to one engine by two routes. Installed files are written to daten, checked and
// read with ParseSavedMapXml; received replies go straight to ParseMapXml or ParseSingleMapXml,
// which also keep a copy in the temp folder. The records are then fetched through static calls, so
// a test sees what was parsed last, and each one therefore loads its own data first.
class TestMapCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void recordFields();
    void overlayNameFromIsbn();
    void letterFromFileName_data();
    void letterFromFileName();
    void orderAndVariants();
    void duplicatesDropped();
    void damagedMapEndsTheReading_data();
    void damagedMapEndsTheReading();
    void missingRootGivesNothing();
    void topics();
    void singleMap_data();
    void singleMap();
    void receivedCatalogueStored();
    void unwholeReplyLeavesTheCatalogue_data();
    void unwholeReplyLeavesTheCatalogue();

private:
    // Writes daten/maplist.xml (or singlemap.xml) after checking it with xmllint.
    void install(const QByteArray &xml, const char *name = "maplist.xml");
    std::vector<CMapInfoXml> readList(const QByteArray &xml);

    GlTestContext mGl;
    std::unique_ptr<CG3D_Engine> mEngine;
    QTemporaryDir mDir;
};

void TestMapCatalogue::initTestCase()
{
    QVERIFY(mDir.isValid());
    // Both folders must exist beforehand: install writes into daten, and the engine stores
    // received catalogues in user/temp.
    QVERIFY(QDir(mDir.path()).mkpath("daten"));
    QVERIFY(QDir(mDir.path()).mkpath("user/temp"));
    QVERIFY2(mGl.Create(16, 16), qPrintable(mGl.Error()));
    mEngine = std::make_unique<CG3D_Engine>();
    // The data folder is passed with a closing slash, the temp folder without one.
    mEngine->SetDataFolder(QFile::encodeName(mDir.path() + "/").toStdString());
    mEngine->mPaths.mTemp = QFile::encodeName(mDir.filePath("user/temp")).toStdString();
}

// The engine is destroyed here, with the context current, rather than with the members, where the
// temporary folder would go first.
void TestMapCatalogue::cleanupTestCase()
{
    mGl.MakeCurrent();
    mEngine.reset();
}

void TestMapCatalogue::install(const QByteArray &xml, const char *name)
{
    const QString path = mDir.filePath(QString("daten/") + name);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(xml), qint64(xml.size()));
    // The file is closed so that its whole content is on disk before xmllint, a separate process,
    // reads it.
    f.close();
    QProcess lint;
    lint.start("xmllint", {"--noout", path});
    QVERIFY(lint.waitForFinished(20000));
    // Fixtures that are meant to be damaged have to pass as well: their damage is a missing or
    // unusable value, not broken markup.
    QVERIFY2(lint.exitCode() == 0, lint.readAllStandardError().constData());
}

// Takes the full path of an installed catalogue: write, check, parse, then fetch the sorted
// records.
std::vector<CMapInfoXml> TestMapCatalogue::readList(const QByteArray &xml)
{
    install(xml);
    mEngine->ParseSavedMapXml(EXML_MAP_MODE_LIST);
    std::vector<CMapInfoXml> list;
    CG3D_Engine::GetMapInfoXml(list);
    return list;
}

void TestMapCatalogue::recordFields()
{
    // The values mix decimal and hexadecimal references, a named one and blanks at the ends, so
    // decoding and trimming are checked together.
    SKarte k;
    k.titel = "  K&#246;ln &#x2d; Staaten &amp; Hauptst&#228;dte ";
    k.untertitel = " Politische &#220;bersicht";
    k.hauptthema = " Europa ";
    k.link = " http://example.invalid/?a=1&amp;b=2 ";
    k.seite = "44";
    k.abbildung = "2";
    k.regionalteil = "0";
    const std::vector<CMapInfoXml> list = readList(catalogue({k}));
    QCOMPARE(int(list.size()), 1);
    const CMapInfoXml &m = list[0];
    // The literal is split because d is a hexadecimal digit and would be read as part of the
    // escape before it; the b of the next text has the same problem.
    QCOMPARE(QString::fromStdString(m.mTitel),
        QString::fromUtf8("K\xc3\xb6ln - Staaten & Hauptst\xc3\xa4"
                          "dte"));
    QCOMPARE(QString::fromStdString(m.mUntertitel),
        QString::fromUtf8("Politische \xc3\x9c"
                          "bersicht"));
    QCOMPARE(QString::fromStdString(m.mHauptthema), QString("Europa"));
    // The link is converted but not trimmed.
    QCOMPARE(QString::fromStdString(m.mMapLink), QString(" http://example.invalid/?a=1&b=2 "));
    QCOMPARE(m.mSeite, 44);
    QCOMPARE(m.mAbbildung, 2);
    QCOMPARE(m.mRegionalteil, 2); // 0 in the catalogue means part 2
    QCOMPARE(m.mLayer, 0);
    QVERIFY(m.mKmzValid);
    QCOMPARE(QString::fromStdString(m.mKmzDatei), QString("623501_010_1.kmz"));
    QVERIFY(!m.mIsVariant);
    QVERIFY(m.mVariants.empty());
    QVERIFY(m.mKnot);
    QCOMPARE(QString::fromStdString(m.mKnot->mName), QString("karte"));
    QCOMPARE(CMapInfoXml().mRegionalteil, 2); // a record never read
}

void TestMapCatalogue::overlayNameFromIsbn()
{
    SKarte k = map("12", "3", "2");
    k.kmz = "";
    // The empty file name makes the reader build one. The fourth of the five ISBN parts is the
    // code, the page is padded to three digits and the figure follows, which gives
    // 123456_012_3.kmz.
    k.isbn = "978-0-00-123456-7";
    SKarte bad = map("13", "1", "0");
    bad.kmz = "";
    bad.isbn = "978-0-123456-7"; // four parts: this map is dropped
    const std::vector<CMapInfoXml> list = readList(catalogue({k, bad}));
    QCOMPARE(int(list.size()), 1);
    QCOMPARE(QString::fromStdString(list[0].mKmzDatei), QString("123456_012_3.kmz"));
    QCOMPARE(list[0].mLayer, 2); // from "layer": the built name has no letter
    QVERIFY(list[0].mKmzValid);
}

// The character just before the four-character extension decides: a to d stand for 1 to 4 and win
// over the layer element. Anything else, such as e, a capital or a digit, leaves the layer value
// in force.
void TestMapCatalogue::letterFromFileName_data()
{
    QTest::addColumn<QString>("kmz");
    QTest::addColumn<QString>("layer");
    QTest::addColumn<int>("letter");
    QTest::newRow("b wins over layer 0") << "123456_012_3b.kmz"
                                         << "0" << 2;
    QTest::newRow("a") << "123456_012_3a.kmz"
                       << "3" << 1;
    QTest::newRow("d") << "x_d.kmz"
                       << "0" << 4;
    QTest::newRow("e keeps layer") << "123456_012_3e.kmz"
                                   << "3" << 3;
    // Five characters are the shortest name that can hold a letter: in a.kmz it is the very first
    // one. The next name has only four, so its b is ignored and layer 2 stays.
    QTest::newRow("short name") << "a.kmz"
                                << "0" << 1;
    QTest::newRow("shorter than five") << "b.km"
                                       << "2" << 2;
    QTest::newRow("upper case keeps layer") << "123456_012_3B.kmz"
                                            << "0" << 0;
}

void TestMapCatalogue::letterFromFileName()
{
    QFETCH(QString, kmz);
    QFETCH(QString, layer);
    QFETCH(int, letter);
    SKarte k = map("12", "3", layer);
    k.kmz = kmz;
    const std::vector<CMapInfoXml> list = readList(catalogue({k}));
    QCOMPARE(int(list.size()), 1);
    QCOMPARE(list[0].mLayer, letter);
}

void TestMapCatalogue::orderAndVariants()
{
    // Document order is shuffled; the list comes out by page, figure, letter, part.
    const std::vector<CMapInfoXml> list = readList(catalogue({map("12", "3", "2"),
        map("40", "1", "0"), map("12", "3", "0"), map("12", "3", "1"), map("12", "3", "1", {}, "2"),
        map("5", "7", "0"), map("12", "2", "0"), map("12", "3", "3", {}, "2")}));
    // Each record is reduced to its four sort keys. Pages compare as numbers: 5 comes before 12,
    // which a comparison of texts would turn round.
    QStringList order;
    for (const CMapInfoXml &m : list)
        order << QString("%1/%2/%3/%4")
                     .arg(m.mSeite)
                     .arg(m.mAbbildung)
                     .arg(m.mLayer)
                     .arg(m.mRegionalteil);
    QCOMPARE(order,
        QStringList({"5/7/0/1", "12/2/0/1", "12/3/0/1", "12/3/1/1", "12/3/1/2", "12/3/2/1",
            "12/3/3/2", "40/1/0/1"}));
    // Letter 0 stands alone; the lowest letter of each part holds the others of that part.
    QVERIFY(list[2].mVariants.empty());
    QVERIFY(!list[2].mIsVariant);
    // Variants are positions in the sorted list. Record 3 is letter 1 of part 1 and holds record
    // 5, letter 2 of the same part. Record 4 is letter 1 of part 2 and holds record 6, letter 3.
    // Any change to the order changes these numbers too.
    QCOMPARE(list[3].mVariants, std::vector<int32_t> {5});
    QVERIFY(!list[3].mIsVariant);
    QVERIFY(list[5].mIsVariant);
    QVERIFY(list[5].mVariants.empty());
    QCOMPARE(list[4].mVariants, std::vector<int32_t> {6});
    QVERIFY(list[6].mIsVariant);
    QVERIFY(!list[4].mIsVariant);
}

void TestMapCatalogue::duplicatesDropped()
{
    // Both records agree in everything but the title, so the title does not make a record
    // distinct. The one met first in the document stays.
    SKarte first = map("20", "1", "0");
    first.titel = "Erste";
    SKarte second = first;
    second.titel = "Zweite";
    const std::vector<CMapInfoXml> list = readList(catalogue({first, map("20", "2", "0"), second}));
    QCOMPARE(int(list.size()), 2);
    QCOMPARE(QString::fromStdString(list[0].mTitel), QString("Erste"));
}

void TestMapCatalogue::damagedMapEndsTheReading_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QList<int>>("pages");
    // A missing element ends the reading at that map; an isbn without an atlas code drops
    // that map only.
    QTest::newRow("no layer") << "layer" << QList<int> {10};
    QTest::newRow("no isbn for empty file name") << "isbn" << QList<int> {10};
    QTest::newRow("isbn of four parts") << "short isbn" << QList<int> {10, 30};
}

void TestMapCatalogue::damagedMapEndsTheReading()
{
    QFETCH(QString, damage);
    QFETCH(QList<int>, pages);
    // The bad map stands between pages 10 and 30, so the pages that come out show the difference:
    // only 10 means the reading stopped there, 10 and 30 mean that just this map was left out.
    SKarte bad = map("20", "1", "0");
    if (damage == "layer") {
        bad.withLayer = false;
    } else {
        bad.kmz = "";
        // A null string leaves the isbn element out altogether, while the short number is present
        // but has four parts instead of five.
        bad.isbn = damage == "isbn" ? QString() : QString("978-0-123456-7");
    }
    const std::vector<CMapInfoXml> list
        = readList(catalogue({map("10", "1", "0"), bad, map("30", "1", "0")}));
    QList<int> got;
    for (const CMapInfoXml &m : list)
        got << m.mSeite;
    QCOMPARE(got, pages);
}

void TestMapCatalogue::missingRootGivesNothing()
{
    // The first document has a map but under another root element, the second has the right root
    // and no maps. Both give an empty list.
    std::vector<CMapInfoXml> list = readList("<atlas><karte><titel>x</titel></karte></atlas>\n");
    QVERIFY(list.empty());
    list = readList("<tpx></tpx>\n");
    QVERIFY(list.empty());
    // A missing installed catalogue leaves an empty document.
    QVERIFY(QFile::remove(mDir.filePath("daten/maplist.xml")));
    mEngine->ParseSavedMapXml(EXML_MAP_MODE_LIST);
    CG3D_Engine::GetMapInfoXml(list);
    QVERIFY(list.empty());
}

void TestMapCatalogue::topics()
{
    const std::vector<CMapInfoXml> list = readList(catalogue({map("40", "1", "0", "Asien"),
        map("20", "1", "0", "Europa"), map("12", "1", "0", "Asien"), map("25", "1", "0", "Europa"),
        map("8", "1", "0"), map("40", "2", "0", "Asien"), map("3", "1", "0", "  ")}));
    // The three entries made here must not survive: the result has exactly two topics.
    std::vector<SMapTopic> topics(3);
    // Any order of records: a topic's first page is its smallest, not its first met.
    const std::vector<CMapInfoXml> reversed(list.rbegin(), list.rend());
    CG3D_Engine::BuildTopicList(reversed, topics);
    QCOMPARE(int(topics.size()), 2);
    QCOMPARE(QString::fromStdString(topics[0].mTopic), QString("Asien"));
    QCOMPARE(topics[0].mFirstPage, 12);
    // Page 40 has two maps of this topic but counts once. Maps with an empty or blank topic, pages
    // 8 and 3, create no topic at all.
    QCOMPARE(topics[0].mPages, (std::set<int32_t> {12, 40}));
    QCOMPARE(QString::fromStdString(topics[1].mTopic), QString("Europa"));
    QCOMPARE(topics[1].mFirstPage, 20);
    QCOMPARE(topics[1].mPages, (std::set<int32_t> {20, 25}));
}

// The part is asked for as an index from 0, while the catalogue numbers parts from 1, so index 1
// finds the map with part 2. A search that fails must leave the caller's record as it was.
void TestMapCatalogue::singleMap_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("figure");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("title");
    QTest::newRow("part index 0 is part 1") << 0 << 2 << true << "Karte 50/2/0";
    QTest::newRow("part index 1 is part 2") << 1 << 2 << true << "Karte 51/2/0";
    // A damaged map before the match ends the search.
    QTest::newRow("past a damaged map") << 0 << 4 << false << "unchanged";
    QTest::newRow("no such figure") << 0 << 9 << false << "unchanged";
}

void TestMapCatalogue::singleMap()
{
    QFETCH(int, part);
    QFETCH(int, figure);
    QFETCH(bool, found);
    QFETCH(QString, title);
    // This map has the wanted figure 4 but no layer. The whole map with figure 4 on page 52 comes
    // after it and is therefore not reached.
    SKarte damaged = map("60", "4", "0");
    damaged.withLayer = false;
    install(catalogue(
                {map("50", "2", "0"), map("51", "2", "0", {}, "2"), damaged, map("52", "4", "0")}),
        "singlemap.xml");
    mEngine->ParseSavedMapXml(EXML_MAP_MODE_SINGLE);
    CMapInfoXml out;
    out.mTitel = "unchanged";
    QCOMPARE(CG3D_Engine::GetSingleMapInfoXml(out, part, figure), found);
    QCOMPARE(QString::fromStdString(out.mTitel), title);
}

// A received catalogue is kept byte for byte and is available at once, without a call to
// ParseSavedMapXml.
void TestMapCatalogue::receivedCatalogueStored()
{
    const QByteArray xml = catalogue({map("7", "1", "0"), map("3", "2", "1")});
    mEngine->ParseMapXml(xml.constData(), xml.size());
    QFile stored(mDir.filePath("user/temp/maplist.xml"));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll(), xml);
    std::vector<CMapInfoXml> list;
    CG3D_Engine::GetMapInfoXml(list);
    QCOMPARE(int(list.size()), 2);
    // Page 3 comes second in the reply, so finding it first shows that received maps are sorted as
    // well.
    QCOMPARE(list[0].mSeite, 3);

    const QByteArray one = catalogue({map("9", "4", "0", {}, "2")});
    mEngine->ParseSingleMapXml(one.constData(), one.size());
    QVERIFY(QFile::exists(mDir.filePath("user/temp/singlemap.xml")));
    CMapInfoXml out;
    // Part index 1 asks for part 2, which is the part this map was given.
    QVERIFY(CG3D_Engine::GetSingleMapInfoXml(out, 1, 4));
    QCOMPARE(out.mSeite, 9);

    // A temp folder that cannot take the copy: the reply itself is read, not the old copy.
    const std::string temp = mEngine->mPaths.mTemp;
    mEngine->mPaths.mTemp = QFile::encodeName(mDir.filePath("missing/temp")).toStdString();
    const QByteArray next = catalogue({map("11", "1", "0")});
    mEngine->ParseMapXml(next.constData(), next.size());
    // The folder is put back before the checks, since a failing check returns at once and later
    // tests need a temp folder that exists.
    mEngine->mPaths.mTemp = temp;
    list.clear();
    CG3D_Engine::GetMapInfoXml(list);
    QCOMPARE(int(list.size()), 1);
    // The copy in the old temp folder holds pages 7 and 3, so page 11 can only come from the reply
    // itself.
    QCOMPARE(list[0].mSeite, 11);
}

void TestMapCatalogue::unwholeReplyLeavesTheCatalogue_data()
{
    QTest::addColumn<QByteArray>("reply");
    const QByteArray whole = catalogue({map("5", "1", "0"), map("6", "2", "0")});
    // These replies are handed straight to the parser, as install would reject the first two. The
    // error page is well-formed, so it has to be refused for its content and not for its syntax.
    QTest::newRow("cut in half") << whole.left(whole.size() / 2);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("error page") << QByteArray("<html><body><h1>500</h1></body></html>");
}

// A reply that is no whole catalogue is refused and leaves the one in hand and its copy.
void TestMapCatalogue::unwholeReplyLeavesTheCatalogue()
{
    QFETCH(QByteArray, reply);
    const QByteArray xml = catalogue({map("7", "1", "0"), map("3", "2", "1")});
    // The same catalogue goes in through both calls, so the list and the single map each have
    // something to lose when the bad reply arrives.
    QVERIFY(mEngine->ParseMapXml(xml.constData(), xml.size()));
    QVERIFY(mEngine->ParseSingleMapXml(xml.constData(), xml.size()));
    QVERIFY(!mEngine->ParseMapXml(reply.constData(), reply.size()));
    QVERIFY(!mEngine->ParseSingleMapXml(reply.constData(), reply.size()));
    std::vector<CMapInfoXml> list;
    CG3D_Engine::GetMapInfoXml(list);
    QCOMPARE(int(list.size()), 2);
    CMapInfoXml out;
    // Part index 0 and figure 1 match the map on page 7, which proves that the earlier single-map
    // document is still in use.
    QVERIFY(CG3D_Engine::GetSingleMapInfoXml(out, 0, 1));
    for (const char *name : {"maplist.xml", "singlemap.xml"}) {
        QFile stored(mDir.filePath(QString("user/temp/") + name));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        // Comparing whole files shows that the bad reply was refused before anything of it was
        // written over the copy.
        QCOMPARE(stored.readAll(), xml);
    }
}

QTEST_MAIN(TestMapCatalogue)
#include "tst_globecatalogue.moc"
