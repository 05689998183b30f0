// The map catalogue parser against small catalogue files written by the test.
#include "catalogue/ZRMapManager.h"
#include "products/KartenParser.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The product id that load() puts into the context. The expected keys below spell out the same
// digits, as in "123456_005_03_01", so changing it here means changing the data tables too.
const QString Product = QStringLiteral("123456");

// One "karte" element from name/value pairs; a value of "@" leaves the element out.
QString karte(const QList<QPair<QString, QString>> &fields, const QString &extra = QString())
{
    QString xml = QStringLiteral("<karte>");
    // Values go in unescaped, so a caller that wants "<" or "&" in the text has to pass it
    // escaped. Both places are filled by one arg() call, so a "%2" inside a value would stay as it
    // is.
    for (const auto &f : fields)
        xml += QStringLiteral("<%1>%2</%1>").arg(f.first, f.second);
    return xml + extra + QStringLiteral("</karte>");
}

// The head goes in front of the maps, directly below the root. The declaration says UTF-8, so
// callers turn the result into bytes with toUtf8().
QString catalogue(const QStringList &maps, const QString &head = QString())
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><tpx>") + head
        + maps.join(QString()) + QStringLiteral("</tpx>");
}

// A blend group element that always states position 1; only the declared number of members and the
// kind vary.
QString blend(int count, const QString &kind)
{
    return QStringLiteral("<ueberblendgruppe><anzahl>%1</anzahl><typ>%2</typ><position>1</position>"
                          "</ueberblendgruppe>")
        .arg(count)
        .arg(kind);
}
} // namespace

// Each test writes a small catalogue as text, has a fresh map manager read it through load() and
// then compares the keys, entries and tables the manager offers. The parsing runs in a worker
// thread and its result reaches the manager by way of the event loop, so nothing can be compared
// before the finished signal. The tests share only the temporary folder and the file counter; the
// managers live and die inside the test functions. Refused catalogues are checked the same way,
// because they also end with the finished signal and leave the key list empty.
class tst_KartenParser : public QObject
{
    Q_OBJECT
private:
    // Holds every catalogue file of the run and is deleted together with the test object. The
    // "material" folder named in the context is never created in it; the tests only compare paths.
    QTemporaryDir m_dir;
    // Raised before use, so the first file is zr1_1.xml. Every load gets a file of its own, also
    // when one manager loads several times.
    int m_fileNumber = 0;

    // Loads a catalogue through the map catalogue and waits for it to finish.
    bool load(ZRMapManager &manager, const QByteArray &bytes, const QString &thumbnails = QString())
    {
        const QString path = m_dir.filePath(QStringLiteral("zr1_%1.xml").arg(++m_fileNumber));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // The bytes are written untouched, which lets tests pass broken encodings. Closing the
        // file before the load makes sure that the worker reads all of it.
        file.write(bytes);
        file.close();
        CatalogueContext context;
        context.productId = Product;
        context.materialPath = m_dir.filePath(QStringLiteral("material"));
        context.pageThumbnailFolder = thumbnails;
        // The context has to be in place before the load, since generated keys begin with its
        // product id and the index paths with its material folder.
        manager.setContext(context);
        // The spy must exist before the load starts: for a missing file the signal comes inside
        // loadCatalogue() itself.
        QSignalSpy finished(&manager, &ZRMapManager::signalMapManagerFinished);
        manager.loadCatalogue(path);
        // The count is looked at first because wait() only notices signals that are still to come.
        // True means that the load finished, not that the catalogue was accepted.
        return finished.count() == 1 || finished.wait(20000);
    }

private slots:
    // When this check fails, Qt Test runs none of the test functions, so no test has to ask again
    // whether the folder exists.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The page takes three places in the key and a minus sign uses one of them: 5 becomes "005",
    // -3 becomes "-03" and -12 stays "-12". Negative pages are shown with a "U" and their absolute
    // value.
    void generatesKeyFromPageAndFigure_data()
    {
        QTest::addColumn<QString>("seite");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("pageNumber");
        QTest::addColumn<QString>("pageText");
        QTest::newRow("5") << "5"
                           << "123456_005_03_01" << 5 << "5";
        QTest::newRow("42") << "42"
                            << "123456_042_03_01" << 42 << "42";
        QTest::newRow("120") << "120"
                             << "123456_120_03_01" << 120 << "120";
        QTest::newRow("-3") << "-3"
                            << "123456_-03_03_01" << -3 << "U3";
        QTest::newRow("-12") << "-12"
                             << "123456_-12_03_01" << -12 << "U12";
        // A map without a page element is treated like page -1, which gives "-01" in the key and
        // "U1" as text.
        QTest::newRow("missing") << "@"
                                 << "123456_-01_03_01" << -1 << "U1";
        // A page written with its zeros keeps the three places of the id.
        QTest::newRow("05") << "05"
                            << "123456_005_03_01" << 5 << "05";
        QTest::newRow("012") << "012"
                             << "123456_012_03_01" << 12 << "012";
    }
    void generatesKeyFromPageAndFigure()
    {
        QFETCH(QString, seite);
        QFETCH(QString, key);
        QFETCH(int, pageNumber);
        QFETCH(QString, pageText);
        QList<QPair<QString, QString>> fields {{"titel", "Europa"}, {"abbildung", "03"}};
        // The "@" marker is resolved here: the pair is not added at all, so the element is absent
        // from the catalogue rather than empty.
        if (seite != QLatin1String("@"))
            fields << qMakePair(QStringLiteral("seite"), seite);
        ZRMapManager manager;
        QVERIFY(load(manager, catalogue({karte(fields)}).toUtf8()));
        QCOMPARE(manager.mapKeys(), QStringList {key});
        // A lookup ignores what follows the "#", so the longer text has to find the same entry,
        // whose id is the bare key.
        const MapEntry *entry = manager.mapEntry(key + QStringLiteral("#7.1"));
        QVERIFY(entry);
        QCOMPARE(entry->pageNumber, pageNumber);
        QCOMPARE(entry->pageText, pageText);
        QCOMPARE(entry->id, key);
        // The index path is composed from the material folder and the key alone; neither the
        // folder nor the file has to exist.
        QCOMPARE(entry->idxPath,
            QDir::toNativeSeparators(m_dir.filePath("material/" + key + "/K_" + key + ".idx")));
    }

    void readsFlagsTitlesAndTexts()
    {
        // The titles are escaped twice. Reading the XML leaves "&#150;" and "<sub>2</sub>" in the
        // text, and building the display title turns these into "-" and a subscript two.
        // "[Zeilenumbruch]" in the projection becomes a line break.
        const QString maps
            = karte({{"ZRKART_ID", "123456_010_01_01"}, {"titel", "Deutschland &amp;#150; Politik"},
                        {"untertitel", "CO&lt;sub&gt;2&lt;/sub&gt;"},
                        {"untertitel_variante", "Variante"},
                        {"projektion", "Flächentreu[Zeilenumbruch]Azimutal"}, {"link_coach", ""},
                        {"erhaelt_3d_blockbild", "1"}, {"ZRKART_AUFGABEN", "1"},
                        {"massstab", "keine"}},
                  "<x><stichwort>Rhein</stichwort></x><stichwort>Berlin</stichwort>")
            + karte({{"ZRKART_ID", "123456_010_02_01"}, {"online_gesperrt", "1"},
                {"ist_im_veltmar_zedore_online", "0"}, {"link_coach", "https://coach.example/1"},
                {"massstab", "5000000"}})
            // the same key again: the later element wins
            + karte({{"ZRKART_ID", "123456_010_02_01"}, {"titel", "Später"},
                {"online_gesperrt", "1"}, {"ist_im_veltmar_zedore_online", "0"},
                {"link_coach", "https://coach.example/1"}});
        ZRMapManager manager;
        QVERIFY(load(manager,
            catalogue({maps}, "<impressum>Verlag</impressum><basis>654321</basis>").toUtf8()));
        QCOMPARE(manager.basis(), QStringLiteral("654321"));
        QCOMPARE(manager.imprint(), QStringLiteral("Verlag"));

        const MapEntry *a = manager.mapEntry("123456_010_01_01");
        QVERIFY(a);
        // Title and subtitle are joined by " - ", the variant is added after " | ".
        QCOMPARE(a->displayTitle, QString::fromUtf8("Deutschland - Politik - CO\u2082 | Variante"));
        QCOMPARE(a->projection, QString::fromUtf8("Flächentreu\nAzimutal"));
        QCOMPARE(a->flags, unsigned(0x1 | 0x2 | 0x4 | 0x40 | 0x80));
        // A scale that is not a number, here "keine", is read as 0.
        QCOMPARE(a->scaleNumber, 0);
        // Keywords count at any depth shown here: "Rhein" sits inside another element, "Berlin"
        // directly in the map. They keep the order of the document.
        QCOMPARE(manager.tables().keywords.value(a->key), (QStringList {"Rhein", "Berlin"}));

        const MapEntry *b = manager.mapEntry("123456_010_02_01");
        QVERIFY(b);
        QCOMPARE(b->displayTitle, QStringLiteral("Später"));
        QCOMPARE(b->flags, unsigned(0x20 | 0x80));
        // A map without keywords gets no row in the table, not an empty list.
        QVERIFY(!manager.tables().keywords.contains(b->key));

        // the reserved entry stays plain
        QVERIFY(manager.contains("default"));
        // Both maps of this catalogue carry 0x80, so the reserved entry must not have picked it up
        // from them.
        QVERIFY(!manager.testMapFlag("default", 0x80));
        // The key occurs twice in the catalogue but is listed once.
        QCOMPARE(manager.mapIdsWithFlags(0x20), QStringList {"123456_010_02_01"});
    }

    void buildsBlendGroups_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("present");
        QTest::addColumn<QStringList>("members");
        // The gap at number 3 must not end the search for members: number 4 still belongs to the
        // group.
        QTest::newRow("third member missing")
            << 4 << QList<int> {1, 2, 4}
            << QStringList {"123456_020_01_01", "123456_020_01_02", "123456_020_01_04"};
        QStringList twelve;
        QList<int> all;
        for (int i = 1; i <= 12; ++i) {
            // Member numbers are padded to two places, so twelve members run from "01" to "12" and
            // cover the step to two digits.
            twelve << QStringLiteral("123456_020_01_%1").arg(i, 2, 10, QLatin1Char('0'));
            all << i;
        }
        QTest::newRow("twelve") << 12 << all << twelve;
    }
    void buildsBlendGroups()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, present);
        QFETCH(QStringList, members);
        QStringList maps;
        for (int i : present) {
            const QString id = QStringLiteral("123456_020_01_%1").arg(i, 2, 10, QLatin1Char('0'));
            // The first map carries two blend elements, "vertikal" and one of an unknown kind; the
            // others carry "ueberblendbar". Only the kinds of the first map may end up in the
            // group.
            maps << karte({{"ZRKART_ID", id}, {"kartenjahr", QString::number(1900 + i)}},
                blend(count, i == 1 ? "vertikal" : "ueberblendbar")
                    + (i == 1 ? blend(count, "unbekannt") : QString()));
        }
        ZRMapManager manager;
        QVERIFY(load(manager, catalogue(maps).toUtf8()));
        const MapEntry *head = manager.mapEntry(members.first());
        QVERIFY(head && head->blendGroup);
        QCOMPARE(head->blendGroup->memberKeys, members);
        // "vertikal" is kind 1 and the unknown word falls back to 0, in the order of the elements.
        QCOMPARE(head->blendGroup->kinds, (QList<int> {1, 0}));
        // The declared number is kept as written: in the first row it stays 4 although only three
        // members were found.
        QCOMPARE(head->blendGroup->anzahl, count);
        QCOMPARE(head->blendGroup->sliderLabels.size(), members.size());
        // Member numbers come from the end of the id and not from the position in the list. In the
        // first row the last of three members has number 4.
        QCOMPARE(head->blendGroup->memberNumbers.last(), members.last().right(2).toInt());
        for (const QString &id : members) {
            const MapEntry *member = manager.mapEntry(id);
            QVERIFY(member->hasFlag(0x8));
            // Pointers are compared on purpose: all members share one group object instead of
            // holding equal copies.
            QCOMPARE(member->blendGroup.get(), head->blendGroup.get());
        }
    }

    // The first part of the code is the group, the second the subgroup. A map with a group but no
    // usable subgroup is filed under subgroup 1, so "4.0.0" alone leads to "4.1" while the list of
    // subgroup names stays empty.
    void filesSubjectGroups_data()
    {
        QTest::addColumn<QString>("topics");
        QTest::addColumn<QStringList>("filedUnder");
        QTest::addColumn<QStringList>("groupSubgroups");
        QTest::newRow("group only") << "<ThemaTKS code=\"4.0.0\">Klima und Wetter</ThemaTKS>"
                                    << QStringList {"4.1"} << QStringList {};
        // Subgroup names are stored by number minus one. Subgroup 2 therefore lands at index 1,
        // and an empty name fills the place of subgroup 1.
        QTest::newRow("subgroup 2") << "<ThemaTKS code=\"4.0.0\">Klima und Wetter</ThemaTKS>"
                                       "<UnterthemaTKS code=\"4.2.0\">Klima</UnterthemaTKS>"
                                    << QStringList {"4.2"} << QStringList {"", "Klima"};
        QTest::newRow("subgroup 1 replaces placeholder")
            << "<ThemaTKS code=\"4.0.0\">Klima und Wetter</ThemaTKS>"
               "<UnterthemaTKS code=\"4.1.0\">Klima</UnterthemaTKS>"
            << QStringList {"4.1"} << QStringList {"Klima"};
        // A subgroup code needs three parts. "4.1" has two, so its name is dropped and the map
        // stays under the placeholder.
        QTest::newRow("short code ignored")
            << "<ThemaTKS code=\"4.0.0\">Klima und Wetter</ThemaTKS>"
               "<UnterthemaTKS code=\"4.1\">Klima</UnterthemaTKS>"
            << QStringList {"4.1"} << QStringList {};
    }
    void filesSubjectGroups()
    {
        QFETCH(QString, topics);
        QFETCH(QStringList, filedUnder);
        QFETCH(QStringList, groupSubgroups);
        const QString id = QStringLiteral("123456_030_01_01");
        ZRMapManager manager;
        QVERIFY(load(manager, catalogue({karte({{"ZRKART_ID", id}}, topics)}).toUtf8()));
        const CatalogueTables &t = manager.tables();
        QCOMPARE(t.sgGroupNames.value(4), QStringLiteral("Klima und Wetter"));
        QCOMPARE(t.sgSubgroupNames.value(4), groupSubgroups);
        // The whole table is searched instead of one row, so a map that was filed in a second
        // place as well would make the comparison fail.
        QStringList found;
        for (auto it = t.sgMaps.cbegin(); it != t.sgMaps.cend(); ++it) {
            if (it.value().contains(id))
                found << it.key();
        }
        QCOMPARE(found, filedUnder);
        QVERIFY(manager.usedSubjectGroups().contains(4));
    }

    void formsKindGroups()
    {
        ZRMapManager manager;
        QVERIFY(load(manager,
            catalogue({karte({{"ZRKART_ID", "123456_040_01_01"}, {"erhaelt_3d_blockbild", "1"}}),
                          karte({{"ZRKART_ID", "123456_040_02_01"}, {"ZRKART_AUFGABEN", "1"}})})
                .toUtf8()));
        const CatalogueTables &t = manager.tables();
        // Group 97 collects the maps with flag 0x1 and takes its name from the label of that flag.
        QCOMPARE(t.sgGroupNames.value(97), manager.flagLabels().value(0x1));
        QCOMPARE(t.sgMaps.value("97.1"), QStringList {"123456_040_01_01"});
        // No map here belongs to group 98, and a group without maps is not created.
        QVERIFY(!t.sgGroupNames.contains(98));
        QCOMPARE(t.sgMaps.value("99.1"), QStringList {"123456_040_02_01"});
    }

    void buildsDoublePagesFromPageImages()
    {
        QTemporaryDir thumbs;
        // Only the names matter, the files are empty. The lowest map page is 12, so pairs start on
        // even pages and 99/100 does not fit; "kurz_1" has no product and page numbers to read.
        for (const char *name : {"S_123456_012_013.ialpha", "S_123456_014_015.ialpha",
                 "S_654321_012_013.ialpha", "S_123456_099_100.ialpha", "kurz_1.ialpha"}) {
            QFile f(thumbs.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(thumbs.path()).mkdir("S_123456_016_017.ialpha")); // folders don't count
        // Page 13 comes before page 12 on purpose, so the sorted map list and the order of the
        // titles below cannot simply be the order of the document.
        const QString maps = karte({{"ZRKART_ID", "123456_013_02_01"}, {"unterthema", "Klima"},
                                 {"hauptthema", "Europa"}})
            + karte({{"ZRKART_ID", "123456_012_01_01"}, {"unterthema", "Boden"},
                {"hauptthema", "Europa"}})
            + karte({{"ZRKART_ID", "123456_012_02_01"}, {"unterthema", "Boden"},
                {"hauptthema", "Europa"}})
            + karte({{"ZRKART_ID", "123456_016_01_01"}})
            + karte({{"ZRKART_ID", "654321_012_05_01"}, {"unterthema", "Basis"}});
        ZRMapManager manager;
        QVERIFY(load(manager, catalogue({maps}, "<basis>654321</basis>").toUtf8(), thumbs.path()));
        const CatalogueTables &t = manager.tables();
        QStringList ids;
        for (const auto &item : t.doublePages)
            ids << item.first;
        // 14/15 has no maps but a page image: it is a double page; 16/17 is a folder; the base
        // edition's 12/13 joins the current one.
        QCOMPARE(ids, (QStringList {"123456_012_013", "123456_014_015"}));
        // The comparison above ends the test if this key is missing, so at() finds it here.
        const Doppelseite *page = t.doublePages.at("123456_012_013").get();
        QCOMPARE(page->mapIds,
            (QStringList {
                "123456_012_01_01", "123456_012_02_01", "123456_013_02_01", "654321_012_05_01"}));
        // Subtopics appear once each in the order of the sorted maps: two maps have "Boden", the
        // title names it once.
        QCOMPARE(page->title, QStringLiteral("Boden | Klima | Basis"));
        QCOMPARE(page->topicNumber, manager.mapEntry("123456_012_01_01")->indexTopicNumber);
        QCOMPARE(manager.groupText("123456_013_02_01"), QStringLiteral("123456_012_013"));
        // Page 16 has only a folder in place of its image, so the map belongs to no double page
        // and its group text is empty.
        QCOMPARE(manager.groupText("123456_016_01_01"), QString());

        // index subtopics follow the double pages: Boden, Boden, Klima, Basis
        const int topic = page->topicNumber;
        // The base edition's map names no main topic of its own, yet its subtopic is listed under
        // the topic of the double page it joined.
        QCOMPARE(t.vzSubtopicNames.value(topic), (QStringList {"Boden", "Klima", "Basis"}));
        // Index subtopics are counted from 0, unlike the subject groups, whose first subgroup is
        // 1. "Boden" is therefore number 0.
        QCOMPARE(t.vzMaps.value(QStringLiteral("%1.0").arg(topic)),
            (QStringList {"123456_012_01_01", "123456_012_02_01"}));
    }

    void pairsPagesFromTheLowestMapPage_data()
    {
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QStringList>("images");
        QTest::addColumn<QStringList>("doublePages");
        // Pairs are counted from the lowest map page, 13: 13/14, then 15/16. The image for 12/13
        // does not match this and is left out, while the map on page 16 is the right half of its
        // pair.
        QTest::newRow("odd start")
            << QStringList {"013", "016"}
            << QStringList {"123456_012_013", "123456_013_014", "123456_015_016"}
            << QStringList {"123456_013_014", "123456_015_016"};
        // The number of digits grows within a pair. From page 9 on every pair starts on an odd
        // page, so 99/100 is reached as well.
        QTest::newRow("9 with 10, 99 with 100")
            << QStringList {"009", "100"} << QStringList {"123456_009_010", "123456_099_100"}
            << QStringList {"123456_009_010", "123456_099_100"};
        // Only existing page images are tried: keys a billion pages apart cost nothing.
        QTest::newRow("pages far apart")
            << QStringList {"001", "1000000001"}
            << QStringList {"123456_001_002", "123456_1000000001_1000000002"}
            << QStringList {"123456_001_002", "123456_1000000001_1000000002"};
        // The right page is the largest value of a 32-bit int, so a step to the next pair would
        // overflow.
        QTest::newRow("last page at the top of int")
            << QStringList {"2147483646", "2147483647"}
            << QStringList {"123456_2147483646_2147483647"}
            << QStringList {"123456_2147483646_2147483647"};
    }
    void pairsPagesFromTheLowestMapPage()
    {
        QFETCH(QStringList, pages);
        QFETCH(QStringList, images);
        QFETCH(QStringList, doublePages);
        QTemporaryDir thumbs;
        for (const QString &image : images) {
            QFile f(thumbs.filePath("S_" + image + ".ialpha"));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QStringList maps;
        for (const QString &page : pages)
            maps << karte({{"ZRKART_ID", "123456_" + page + "_01_01"}});
        ZRMapManager manager;
        QVERIFY(load(manager, catalogue(maps).toUtf8(), thumbs.path()));
        QStringList ids;
        for (const auto &item : manager.tables().doublePages)
            ids << item.first;
        QCOMPARE(ids, doublePages);
    }

    void deeplyNestedCatalogueIsRefused()
    {
        // 30,000 nested elements in a couple of hundred KB: refused in the worker thread
        // instead of taking its stack; the catalogue stays empty and the manager answers.
        const QByteArray deep
            = QByteArray("<a>").repeated(30000) + QByteArray("</a>").repeated(30000);
        ZRMapManager manager;
        // A refused catalogue still sends the finished signal, so load() succeeds. The valid map
        // in front of the nested elements must not survive on its own.
        QVERIFY(load(manager,
            catalogue({karte({{"ZRKART_ID", "123456_001_01_01"}}) + QString::fromLatin1(deep)})
                .toUtf8()));
        QVERIFY(manager.mapKeys().isEmpty());
    }

    void tablesChangeOnlyInTheGuiThread()
    {
        // The parser works on tables of its own: however long the GUI thread is busy, the
        // catalogue changes only when the result is delivered to it.
        const QString path = m_dir.filePath("handover.xml");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(catalogue({karte({{"ZRKART_ID", "123456_001_01_01"}})}).toUtf8());
        file.close();
        ZRMapManager manager;
        QSignalSpy finished(&manager, &ZRMapManager::signalMapManagerFinished);
        // No context is set here; the map brings its own id, so no key has to be generated from a
        // product id.
        manager.loadCatalogue(path);
        // Sleeping blocks this thread without running its event loop. The worker gets time to
        // finish, but its result cannot be delivered yet, so the key list must still be empty
        // afterwards.
        QThread::msleep(800);
        QCOMPARE(manager.mapKeys(), QStringList());
        // Waiting runs the event loop, and only now does the result reach the manager.
        QVERIFY(finished.wait(20000));
        QCOMPARE(manager.mapKeys(), QStringList {"123456_001_01_01"});
    }

    void oneManagerLoadsAgainAndAgain()
    {
        // The worker is kept between loads: a failed load leaves nothing of the one before,
        // and a load after the worker was stopped still finishes.
        const QByteArray one = catalogue({karte({{"ZRKART_ID", "123456_001_01_01"}})}).toUtf8();
        // The second catalogue has a different key, so anything left over from an earlier load
        // would show in the list.
        const QByteArray two = catalogue({karte({{"ZRKART_ID", "123456_002_01_01"}})}).toUtf8();
        ZRMapManager manager;
        QVERIFY(load(manager, one));
        QCOMPARE(manager.mapKeys(), QStringList {"123456_001_01_01"});
        // The unclosed elements make this load fail. It finishes all the same, with an empty list
        // instead of the keys of the load before.
        QVERIFY(load(manager, "<tpx><karte>"));
        QCOMPARE(manager.mapKeys(), QStringList());
        QVERIFY(load(manager, two));
        QCOMPARE(manager.mapKeys(), QStringList {"123456_002_01_01"});
        manager.stopParserThread();
        QVERIFY(load(manager, one));
        QCOMPARE(manager.mapKeys(), QStringList {"123456_001_01_01"});
    }

    void rejectsBadInput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not xml") << QByteArray("<tpx><karte>");
        // The map inside is valid; the catalogue is refused only because the name of the root is
        // compared with its case.
        QTest::newRow("root upper case")
            << QByteArray("<TPX><karte><ZRKART_ID>123456_001_01_01</ZRKART_ID></karte></TPX>");
    }
    void rejectsBadInput()
    {
        QFETCH(QByteArray, bytes);
        ZRMapManager manager;
        QVERIFY(load(manager, bytes));
        QCOMPARE(manager.mapKeys(), QStringList());
        // The reserved entry is there even after a refused load, but mapKeys() does not list it.
        QVERIFY(manager.contains("default"));
    }

    // Catalogues with flaws a lenient reader has always taken: the map is kept and its title
    // read as far as the bytes allow.
    void toleratesFlawedCatalogues_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("title");
        const QByteArray map = "<karte><ZRKART_ID>123456_001_01_01</ZRKART_ID><titel>";
        const QByteArray end = "</titel></karte></tpx>";
        // Without a declaration the bytes are read as UTF-8, where a lone 0xFC is invalid and
        // becomes the replacement character. The Latin-1 row below has the same byte with a
        // declaration and gets its "ü".
        QTest::newRow("byte that is not UTF-8")
            << QByteArray("<tpx>" + map + "M\xfcnchen" + end) << QStringLiteral("M\uFFFDnchen");
        // The literal is split because a hex escape takes every hex digit that follows: in one
        // piece, "B" would become part of the escape.
        QTest::newRow("control character") << QByteArray("<tpx>" + map
            + "A\x01"
              "B"
            + end) << QStringLiteral("A\uFFFDB");
        // The unknown entity is dropped without a substitute, so the letters on both sides move
        // together.
        QTest::newRow("undeclared entity")
            << QByteArray("<tpx>" + map + "A&nbsp;B" + end) << QStringLiteral("AB");
        QTest::newRow("unknown version")
            << QByteArray("<?xml version=\"0.0\"?><tpx>" + map + "T" + end) << QStringLiteral("T");
        // Elements are recognised by their name without the prefix, so "p:karte" counts as a map
        // and "p:titel" as its title.
        QTest::newRow("undeclared prefix") << QByteArray(
            "<tpx><p:karte><ZRKART_ID>123456_001_01_01</ZRKART_ID><p:titel>T</p:titel>"
            "</p:karte></tpx>") << QStringLiteral("T");
        QTest::newRow("declared Latin-1") << QByteArray(
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><tpx>" + map + "M\xfcnchen" + end)
                                          << QStringLiteral("M\u00fcnchen");
        QByteArray utf16;
        const QString text
            = QString::fromLatin1("<?xml version=\"1.0\" encoding=\"UTF-16\"?><tpx>" + map)
            + QStringLiteral("M\u00fcnchen") + QString::fromLatin1(end);
        // The low byte goes first, so "ü" (U+00FC) is written as FC 00. No byte order mark is put
        // in front, which leaves the reader to find out the byte order from the content.
        for (const QChar c : text)
            utf16 += char(c.unicode() & 0xff), utf16 += char(c.unicode() >> 8);
        QTest::newRow("UTF-16 without byte order mark") << utf16 << QStringLiteral("M\u00fcnchen");
        // The title arrives in pieces that have to be joined: "A", a literal "&" from the CDATA
        // section and "C". The comment between them adds nothing.
        QTest::newRow("text split by CDATA and comment")
            << QByteArray("<tpx>" + map + "A<![CDATA[&]]><!-- x -->C" + end)
            << QStringLiteral("A&C");
    }
    void toleratesFlawedCatalogues()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, title);
        ZRMapManager manager;
        QVERIFY(load(manager, bytes));
        const MapEntry *entry = manager.mapEntry("123456_001_01_01");
        QVERIFY(entry);
        QCOMPARE(entry->displayTitle, title);
    }

    void missingFileFinishesAtOnce()
    {
        ZRMapManager manager;
        QSignalSpy finished(&manager, &ZRMapManager::signalMapManagerFinished);
        manager.loadCatalogue(m_dir.filePath("nicht-da.xml"));
        // Checked without running the event loop: the signal must have been sent before
        // loadCatalogue() returned.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(manager.mapKeys(), QStringList());
    }

    // Keys become folder and file names below the material folder, so one with a separator, a
    // leading ".." or a control character is refused.
    void rejectsKeysThatLeaveTheMaterialFolder_data()
    {
        QTest::addColumn<QString>("idField");
        QTest::addColumn<QString>("figure");
        QTest::newRow("slash") << "123456_001/../x_01"
                               << "01";
        QTest::newRow("backslash") << "123456_001\\x_01_01"
                                   << "01";
        QTest::newRow("dot dot") << "..123456_001_01_01"
                                 << "01";
        // The character reference stands for a tab, which enters the key only once the XML has
        // been read.
        QTest::newRow("control") << "123456_001_01_01&#9;"
                                 << "01";
        // With an empty id the key is put together from page and figure, so this row shows that
        // generated keys are checked as well.
        QTest::newRow("generated from figure") << ""
                                               << "../../etc";
    }
    void rejectsKeysThatLeaveTheMaterialFolder()
    {
        QFETCH(QString, idField);
        QFETCH(QString, figure);
        ZRMapManager manager;
        // The refused maps also have page 1, mostly with the harmless figure "01". No key may be
        // generated from these as a replacement, and the second map shows that only the bad one is
        // dropped.
        QVERIFY(load(manager,
            catalogue({karte({{"ZRKART_ID", idField}, {"seite", "1"}, {"abbildung", figure}}),
                          karte({{"ZRKART_ID", "123456_002_01_01"}})})
                .toUtf8()));
        QCOMPARE(manager.mapKeys(), QStringList {"123456_002_01_01"});
    }

    void ignoresUnsafeBaseEdition()
    {
        ZRMapManager manager;
        QVERIFY(load(manager,
            catalogue({karte({{"ZRKART_ID", "123456_002_01_01"}})}, "<basis>../654321</basis>")
                .toUtf8()));
        // Only the base edition is ignored; the catalogue's own maps are still loaded.
        QVERIFY(!manager.hasBasis());
        QCOMPARE(manager.mapKeys(), QStringList {"123456_002_01_01"});
    }

    void parsesLargeCatalogue()
    {
        // 2,000 maps on 200 pages, 20 index topics, blend groups of five on every tenth page.
        QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><tpx>");
        for (int page = 1; page <= 200; ++page) {
            for (int figure = 1; figure <= 10; ++figure) {
                // True for figures 1 to 5 on pages 10, 20 and so on up to 200. These maps get a
                // written id, as the members of a blend group differ in its last part; the others
                // leave it empty and have it generated.
                const bool grouped = page % 10 == 0 && figure <= 5;
                const QString id = grouped ? QStringLiteral("123456_%1_01_%2")
                                                 .arg(page, 3, 10, QLatin1Char('0'))
                                                 .arg(figure, 2, 10, QLatin1Char('0'))
                                           : QString();
                // Figures are shifted to 11 to 20, so generated keys cannot meet the written ones,
                // whose figure part is "01". Figure 1 on page 151 becomes "123456_151_11_01".
                xml += karte({{"ZRKART_ID", id}, {"seite", QString::number(page)},
                                 {"abbildung", QStringLiteral("%1").arg(figure + 10)},
                                 {"titel", QStringLiteral("Karte %1.%2").arg(page).arg(figure)},
                                 {"hauptthema", QStringLiteral("Thema %1").arg(page / 10)},
                                 {"unterthema", QStringLiteral("Unterthema %1").arg(page / 2)},
                                 {"kartenjahr", QString::number(1800 + figure)}},
                    QStringLiteral("<ThemaTKS code=\"%1.0.0\">Gruppe</ThemaTKS>"
                                   "<stichwort>Wort %2</stichwort>")
                            .arg(figure)
                            .arg(page)
                        + (grouped && figure == 1 ? blend(5, "horizontal") : QString()));
            }
        }
        xml += QStringLiteral("</tpx>");
        ZRMapManager manager;
        QVERIFY(load(manager, xml.toUtf8()));
        // 200 pages with 10 figures each; a smaller number would mean that two maps had the same
        // key.
        QCOMPARE(manager.mapKeys().size(), 2000);
        // Dividing the pages 1 to 200 by ten without remainder gives 0 to 20, so there are 21
        // topics, the last one with page 200 alone.
        QCOMPARE(manager.tables().vzTopicNames.size(), 21);
        QCOMPARE(manager.tables().keywords.size(), 2000);
        // Figure 3 of every page names group 3 without a subgroup, so its 200 maps are filed under
        // the placeholder "3.1".
        QCOMPARE(manager.tables().sgMaps.value("3.1").size(), 200);
        const MapEntry *head = manager.mapEntry("123456_200_01_01");
        QVERIFY(head && head->blendGroup);
        QCOMPARE(head->blendGroup->memberKeys.size(), 5);
        // Only the first map of the group declares the blend, and "horizontal" is kind 2; the
        // other four members are found by their ids.
        QCOMPARE(head->blendGroup->kinds, QList<int> {2});
        QCOMPARE(manager.mapTitle("123456_151_11_01"), QStringLiteral("Karte 151.1"));
    }
};

// Creates the application object whose event loop the waiting in load() depends on.
QTEST_MAIN(tst_KartenParser)
#include "tst_kartenparser.moc"
