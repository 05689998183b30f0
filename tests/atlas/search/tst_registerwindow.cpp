// The result window inside the program on a copy of the sample edition: both scopes with their
// counters, and a double click on a hit that opens its map and outlines the place. The
// screenshot "registerwindow.png" is left in build/tests.
#include "../mapview/ProgramTestMain.h"
#include "catalogue/ZRMapManager.h"
#include "core/ZRApplication.h"
#include "core/ZRProdukt.h"
#include "mainwindow/ZRSkinManager.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/MultisortTableView.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/PathText.h"
#include "mapview/ViewScene2.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "search/RegisterSearch.h"
#include "search/ResultView2.h"
#include "search/ZRResultWidget.h"

#include "ui_ResultWidget5.h"

#include <QButtonGroup>
#include <QLabel>
#include <QScreen>
#include <QtTest>

namespace {

const QString Germany = QStringLiteral("900100_020_01_01");
const QString Europe = QStringLiteral("900100_010_01_01");

ZRApplication *app()
{
    return static_cast<ZRApplication *>(QCoreApplication::instance());
}

} // namespace

class tst_RegisterWindow : public QObject
{
    Q_OBJECT
public:
    QTemporaryDir *root = nullptr;

private:
    ZRProdukt *produkt() const { return app()->produkt(); }
    ZRSkinManager *window() const { return produkt()->skinManager(); }
    ZRViewControl *control() const { return produkt()->viewControl(); }
    ZRViewObject *view() const { return control()->activeView(); }
    ZRResultWidget *results = nullptr;

    // Row of the first hit (under the first heading) in a table.
    static QModelIndex firstHit(MultisortTableView *table)
    {
        return table->model()->index(1, ResultView2::NameColumn);
    }

    bool settle(ZRViewObject *v) { return mapviewtest::settleView(v); }

private slots:
    void initTestCase()
    {
        QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        control()->slotChangeMapView(Europe);
        QCOMPARE(view()->mapId(), Europe);
        QVERIFY(settle(view()));

        results = new ZRResultWidget(window());
        connect(results, &ResultWidget5::signalChangeMapView, control(),
            &ZRViewControl::slotChangeMapView);
        results->registerSearch()->initialize();
        QVERIFY(results->registerSearch()->isOpen());
        results->show();
        QVERIFY(QTest::qWaitForWindowExposed(results));
    }

    // "Muenchen" finds München first; the counter counts the hits of the scope.
    void bothScopes()
    {
        results->search(QStringLiteral("Muenchen"));
        MultisortTableView *all = results->ui->tvAllMaps;
        QCOMPARE(firstHit(all).data().toString(), QString::fromUtf8("München"));
        const QString allCount = results->ui->lblSearchCounter->text();
        QVERIFY(allCount.endsWith(QStringLiteral(" Treffer")));
        const int allHits = allCount.section(' ', 0, 0).toInt();
        QVERIFY(allHits >= 4); // München on the Europe, Germany and blend maps

        // The current map (Europe) only.
        results->scopeButtonGroup()->button(ResultWidget5::CurrentMap)->click();
        QCOMPARE(results->ui->stackedWidget->currentIndex(), 1);
        MultisortTableView *current = results->ui->tvCurrentMap;
        QCOMPARE(firstHit(current).data().toString(), QString::fromUtf8("München"));
        QCOMPARE(firstHit(current).data(MapIdRole).toString(), Europe);
        const int currentHits = results->ui->lblSearchCounter->text().section(' ', 0, 0).toInt();
        QVERIFY(currentHits >= 1 && currentHits < allHits);

        // Back: the count of the first scope without a new search.
        results->scopeButtonGroup()->button(ResultWidget5::AllMaps)->click();
        QCOMPARE(results->ui->lblSearchCounter->text(), allCount);
    }

    // A double click on München of the Germany map opens it and outlines the place.
    void hitOpensMapAndOutlinesPlace()
    {
        MultisortTableView *all = results->ui->tvAllMaps;
        const QAbstractItemModel *m = all->model();
        int row = -1;
        for (int r = 0; r < m->rowCount(); ++r) {
            const QModelIndex name = m->index(r, ResultView2::NameColumn);
            if (name.data().toString() == QString::fromUtf8("München")
                && name.data(MapIdRole).toString() == Germany)
                row = r;
        }
        QVERIFY(row >= 0);
        QVERIFY(!m->index(row, ResultView2::NameColumn).data(PathRole).toString().isEmpty());
        QSignalSpy opened(results, &ResultWidget5::signalChangeMapView);
        const QModelIndex hit = m->index(row, ResultView2::NameColumn);
        all->scrollTo(hit);
        QTest::qWait(50);
        QCOMPARE(all->indexAt(all->visualRect(hit).center()), hit);
        // The view's own double-click signal, as a double click on the cell emits it.
        emit all->doubleClicked(hit);
        QTRY_COMPARE(opened.count(), 1);
        QCOMPARE(opened.first().first().toString(), Germany);
        QTRY_COMPARE_WITH_TIMEOUT(view()->mapId(), Germany, 20000);
        QVERIFY(settle(view()));
        QTRY_VERIFY_WITH_TIMEOUT(view()->pathText() && view()->pathText()->outlineItem()
                && view()->pathText()->outlineItem()->isVisible(),
            10000);
        const QRectF outline = view()->pathText()->outlineItem()->sceneBoundingRect();
        QVERIFY(outline.isValid());
        QVERIFY(view()->scene()->sceneRect().intersects(outline));
    }

    // The window over the map with "Muenchen" searched, the outlined place behind it.
    void screenshot()
    {
        results->search(QStringLiteral("Muenchen"));
        results->show();
        results->raise();
        QTest::qWait(300);
        const QPixmap shot = window()->screen()->grabWindow(0);
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(QStringLiteral(BUILD_DIR "/tests/registerwindow.png")));
    }
};

int main(int argc, char **argv)
{
    return mapviewtest::runInProgram<tst_RegisterWindow>(argc, argv);
}
#include "tst_registerwindow.moc"
