#include <QtTest>

#include "catalogue/ZRMapManager.h"
#include "mainwindow/kit/AlphanumSortProxyModel.h"
#include "mainwindow/kit/MultisortTableView.h"
#include "search/MyItemModel.h"
#include "search/RegisterQuery.h"
#include "search/ResultView2.h"

// The grouped result table: heading rows with counts, hits read through the group views,
// the flat "Keine Treffer" row, and header clicks that sort inside the groups only.
class TestResultTable : public QObject
{
    Q_OBJECT

private:
    static SearchHit hit(
        const QString &name, const QString &map = QStringLiteral("M"), int code = 3)
    {
        SearchHit h;
        h.mapId = map;
        h.registerId = map;
        h.code = code;
        h.name = name;
        h.polygon = QStringLiteral("1,1 2,2");
        return h;
    }

    // The register kinds 0 to 3 as a search that found nothing in the register sets them.
    static SearchResults registerKindsEmpty()
    {
        SearchResults results;
        for (int k = 0; k < 4; ++k)
            results[k] = {};
        return results;
    }

    static QStringList column(const QAbstractItemModel *m, int c)
    {
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, c).data().toString();
        return out;
    }

    ZRMapManager catalogue;

private slots:
    void groupsWithHeadings()
    {
        MultisortTableView table;
        ResultView2 view;
        view.setCatalogue(&catalogue);
        view.setTableView(&table);
        SearchResults results;
        results[0] = {hit("Zell"), hit("Aach")};
        results[1] = {};
        results[2] = {hit("Bad Aibling")};
        results[3] = {};
        QCOMPARE(view.fill(&results), 3);
        const QAbstractItemModel *m = table.model();
        QCOMPARE(m->rowCount(), 5);
        QCOMPARE(column(m, 0).at(0), QStringLiteral("Volltreffer (2)"));
        QCOMPARE(column(m, 1), (QStringList {"", "Aach", "Zell", "", "Bad Aibling"}));
        QCOMPARE(column(m, 0).at(3), QStringLiteral("Beinhaltet (1)"));
        // No catalogue entry: no map id, so a double click does nothing.
        QCOMPARE(m->index(1, 3).data().toString(), QStringLiteral("Keine Daten vorhanden"));
        QVERIFY(m->index(1, 1).data(MapIdRole).toString().isEmpty());
        QCOMPARE(m->index(1, 0).data(SortKeyRole).toInt(), 3);
        QVERIFY(!(m->index(0, 0).flags() & Qt::ItemIsSelectable));

        // A click on "Name" reverses the order inside each group; the headings stay.
        view.slotHeaderClicked(ResultView2::NameColumn);
        view.slotHeaderClicked(ResultView2::NameColumn);
        QCOMPARE(column(m, 1), (QStringList {"", "Zell", "Aach", "", "Bad Aibling"}));
        QCOMPARE(column(m, 0).at(3), QStringLiteral("Beinhaltet (1)"));

        // Catalogue kinds show their fixed codes and are not shown on the map.
        SearchResults titles;
        titles[4] = {hit("Europa", "E", 1)};
        titles[6] = {hit("Thema", "E", 1)};
        QCOMPARE(view.fill(&titles), 2);
        QCOMPARE(m->index(1, 0).data(SortKeyRole).toInt(), 99);
        QCOMPARE(m->index(3, 0).data(SortKeyRole).toInt(), 15);
        QCOMPARE(column(m, 0).at(2), QStringLiteral("Themen (1)"));
    }

    // Catalogue hits of a search whose register could not be read or was cut short come
    // below a first row that says so; sorting keeps that row on top, the next fill drops it.
    void catalogueHitsBelowRegisterNotice_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("notice");
        QTest::newRow("unreadable") << int(RegisterAnswer::Unreadable)
                                    << QStringLiteral("Das Register konnte nicht gelesen werden.");
        QTest::newRow("stopped") << int(RegisterAnswer::Stopped)
                                 << QStringLiteral("Suche abgebrochen: Das Register ist zu "
                                                   "umfangreich oder antwortet nicht.");
    }
    void catalogueHitsBelowRegisterNotice()
    {
        QFETCH(int, answer);
        QFETCH(QString, notice);
        MultisortTableView table;
        ResultView2 view;
        view.setCatalogue(&catalogue);
        view.setTableView(&table);
        SearchResults results = registerKindsEmpty();
        results[4] = {hit("Hamburg und Umgebung", "H", 1), hit("Alster", "A", 1)};
        QCOMPARE(view.fill(&results, QString(), RegisterAnswer(answer)), 2);
        const QAbstractItemModel *m = table.model();
        QCOMPARE(column(m, 1), (QStringList {notice, "", "Alster", "Hamburg und Umgebung"}));
        QCOMPARE(column(m, 0).at(1), QStringLiteral("Kartentitel (2)"));
        QVERIFY(!(m->index(0, 1).flags() & Qt::ItemIsSelectable));
        view.slotHeaderClicked(ResultView2::NameColumn);
        view.slotHeaderClicked(ResultView2::NameColumn);
        QCOMPARE(column(m, 1), (QStringList {notice, "", "Hamburg und Umgebung", "Alster"}));

        QCOMPARE(view.fill(&results), 2);
        QCOMPARE(column(m, 1).first(), QString());
        QCOMPARE(m->rowCount(), 3);
    }

    void nothingFound()
    {
        MultisortTableView table;
        ResultView2 view;
        view.setCatalogue(&catalogue);
        view.setTableView(&table);
        SearchResults results = registerKindsEmpty();
        QCOMPARE(view.fill(&results), 0);
        const QAbstractItemModel *m = table.model();
        QCOMPARE(m->rowCount(), 1);
        QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("Keine Treffer"));
        QCOMPARE(m->index(0, 3).data().toString(), QStringLiteral("-"));
        QVERIFY(!table.isSortEnabled());
        view.slotHeaderClicked(1);
        QCOMPARE(m->rowCount(), 1);
        QCOMPARE(view.fill(nullptr), 0);
        QCOMPARE(m->rowCount(), 0);
    }

    // Clearing empties the groups but keeps them with their sort state; the header loses its
    // indicators.
    void clearKeepsGroupSorting()
    {
        MultisortTableView table;
        ResultView2 view;
        view.setCatalogue(&catalogue);
        view.setTableView(&table);
        SearchResults results;
        results[0] = {hit("A"), hit("B")};
        view.fill(&results);
        view.slotHeaderClicked(ResultView2::NameColumn);
        view.slotHeaderClicked(ResultView2::NameColumn);
        MultisortTableView *group = view.model()->groupView(0);
        QVERIFY(group);
        view.clear();
        // groupView, unlike groupModel, makes no group: the one from before must still be there.
        QCOMPARE(view.model()->groupView(0), group);
        QCOMPARE(group->sortModel()->sourceModel()->rowCount(), 0);
        QCOMPARE(group->sortModel()->sortColumns(), QList<int> {ResultView2::NameColumn});
        QCOMPARE(group->sortModel()->sortOrderOf(ResultView2::NameColumn), Qt::DescendingOrder);
        QVERIFY(table.sortModel()->sortColumns().isEmpty());
        view.fill(&results);
        QCOMPARE(column(table.model(), 1), (QStringList {"", "B", "A"}));
    }
};

QTEST_MAIN(TestResultTable)
#include "tst_registertable.moc"
