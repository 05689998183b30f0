// The catalogue search kinds 4 to 7 over hand-made tables, against a hand-written table of hits.
#include "catalogue/CatalogueTables.h"
#include "catalogue/ZRMapSuche.h"

#include <QtTest>

namespace {

void addMap(CatalogueTables &t, const QString &key, const QString &title, const QString &sub)
{
    auto entry = std::make_unique<MapEntry>();
    entry->key = key;
    entry->displayTitle = title;
    entry->subTopic = sub;
    t.entries[key] = std::move(entry);
}

CatalogueTables tables()
{
    CatalogueTables t;
    addMap(t, "default", QString(), QString());
    addMap(t, "P_010_01_01", "Deutschland - Klima", "Klima und Wetter");
    addMap(t, "P_012_01_01", "Europa", "Flüsse Europas");
    addMap(t, "P_014_02_01", "Alpen", "Gebirge");
    t.keywords["P_010_01_01"] = QStringList({"Regen", "Regenzeit", "Sonne"});
    t.keywords["P_014_02_01"] = QStringList({"Gletscher"});
    // Group 1 "Klima" with two subgroups; group 2 "Wasser" whose second and third subgroups
    // name "Regen"; group 3 without subgroups but with maps under subgroup 1; group 4 named
    // like group 1; group 5 whose name and second subgroup both hold "Insel", its first
    // subgroup without a name.
    t.sgGroupNames = {{1, "Klima"}, {2, "Wasser"}, {3, "Regenwald"}, {4, "Klima"}, {5, "Inseln"}};
    t.sgSubgroupNames = {{1, {"Temperatur", "Niederschlag"}}, {2, {"Seen", "Regen", "Regenwasser"}},
        {3, {}}, {4, {"Regenzonen"}}, {5, {"", "Inselgruppen"}}};
    t.sgMaps = {{"1.1", {"P_010_01_01"}}, {"1.2", {"P_010_01_01", "P_012_01_01"}},
        {"2.2", {"P_012_01_01"}}, {"2.3", {"P_014_02_01"}}, {"3.1", {"P_014_02_01"}},
        {"4.1", {"P_012_01_01"}}, {"5.1", {"P_012_01_01"}}, {"5.2", {"P_014_02_01"}}};
    return t;
}

using Hits = QList<QPair<QString, QString>>; // map key, name

} // namespace

class tst_CatalogSearch : public QObject
{
    Q_OBJECT
private slots:
    void kinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Hits>("hits");
        QTest::newRow("4 title, case")
            << 4 << "KLIMA" << Hits {{"P_010_01_01", "Deutschland - Klima"}};
        QTest::newRow("5 no folding") << 5 << "FLUSSE" << Hits {};
        QTest::newRow("4 empty text")
            << 4 << ""
            << Hits {{"P_010_01_01", "Deutschland - Klima"}, {"P_012_01_01", "Europa"},
                   {"P_014_02_01", "Alpen"}, {"default", ""}};
        QTest::newRow("5 subtopic") << 5 << "FLÜSSE" << Hits {{"P_012_01_01", "Flüsse Europas"}};
        QTest::newRow("7 keywords")
            << 7 << "REGEN" << Hits {{"P_010_01_01", "Regen"}, {"P_010_01_01", "Regenzeit"}};
        // Group 1 by name (twice: groups 1 and 4 share it, group 4 is not listed); group 3 by
        // name; group 2 by its first matching subgroup only.
        QTest::newRow("6 topics") << 6 << "REGEN"
                                  << Hits {{"P_014_02_01", "Regenwald"},
                                         {"P_012_01_01", "Wasser > Regen"},
                                         {"P_012_01_01", "Klima > Regenzonen"}};
        QTest::newRow("6 group name")
            << 6 << "KLIMA"
            << Hits {{"P_010_01_01", "Klima > Temperatur"}, {"P_010_01_01", "Klima > Niederschlag"},
                   {"P_012_01_01", "Klima > Niederschlag"}, {"P_010_01_01", "Klima > Temperatur"},
                   {"P_010_01_01", "Klima > Niederschlag"},
                   {"P_012_01_01", "Klima > Niederschlag"}};
        // Group 5 by name lists its subgroups once each, the unnamed one under the group's
        // name alone; its matching subgroup adds no pair of its own.
        QTest::newRow("6 group and its subgroup match")
            << 6 << "INSEL"
            << Hits {{"P_012_01_01", "Inseln"}, {"P_014_02_01", "Inseln > Inselgruppen"}};
    }

    void kinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(Hits, hits);
        const CatalogueTables t = tables();
        ZRMapSuche search(&t);
        SearchResults results;
        results[kind] << SearchHit();
        search.results = &results;
        search.search(kind, text, QStringList());
        QVERIFY(results.contains(kind));
        Hits got;
        for (const SearchHit &h : results.value(kind)) {
            QCOMPARE(h.registerId, h.mapId);
            QVERIFY(h.polygon.isEmpty());
            got << qMakePair(h.mapId, h.name);
        }
        QCOMPARE(got, hits);
    }

    void otherKindsAndNullTableDoNothing()
    {
        const CatalogueTables t = tables();
        ZRMapSuche search(&t);
        search.search(4, "x", {});
        SearchResults results;
        search.results = &results;
        search.search(3, "", {});
        search.search(8, "", {});
        QVERIFY(results.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_CatalogSearch)
#include "tst_catalogsearch.moc"
