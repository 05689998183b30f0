// The side panel, legend pages and detached legend window in the program on a copy of the
// sample edition. Leaves build/tests/legend-*.png.
#include "../drawing/DrawingTestTools.h"
#include "ArchiveFixture.h"
#include "EconomyFixture.h"
#include "LegendPanelsFixture.h"

#include "../../ScreenTools.h"
#include "../../TestFolders.h"
#include "../../TestTools.h"
#include "catalogue/Ebenen.h"
#include "catalogue/EbenenPage.h"
#include "catalogue/Ebenenansicht.h"
#include "catalogue/LegendePage.h"
#include "catalogue/Legendeansicht.h"
#include "catalogue/Map.h"
#include "catalogue/PsdLayerInfoQt.h"
#include "catalogue/WirtschaftManager.h"
#include "catalogue/WirtschaftTabMenu.h"
#include "catalogue/ZRLegendeWidget.h"
#include "drawing/PaintItemManager.h"
#include "drawing/UtilsWidget.h"
#include "drawing/ZoomWidget.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/Toolbar.h"
#include "mainwindow/kit/UtilsItem.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"
#include "mapview/LocatorWidget.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/ViewScene2.h"
#include "mapview/ZRLocatorWidget2.h"
#include "search/ZRResultWidget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Europe's id is more than a key for openMap(): two tests build the folder and archive name of
// that map's legend from it, so the constant has to match the sample edition's file names.
const QString World = QStringLiteral("900100_004_01_01");
const QString Europe = QStringLiteral("900100_010_01_01");

using mapviewtest::app;

// Gives a bare entry on the heap that belongs to the caller; visibilityRule() frees it with
// qDeleteAll() after the check.
PsdLayerInfoQt *entry(const QStringList &layers, bool visible)
{
    auto *e = new PsdLayerInfoQt;
    e->layers = layers;
    e->visible = visible;
    return e;
}

// Replaces a legend archive of this run's copy for one test and puts the original back after.
class LegendArchiveSwap
{
public:
    // Works in two passes over the same path: read the whole original, then write the replacement.
    // If the file can't be opened for reading, nothing is written and ok() stays false, so a test
    // must check ok() before it relies on the swapped legend.
    LegendArchiveSwap(const QString &path, const QByteArray &archive)
        : m_path(path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        // The original has to be in memory before the file is opened again, because WriteOnly
        // empties it.
        m_original = file.readAll();
        file.close();
        // A write that fails gives -1 and a short one fewer bytes than the archive holds; both
        // leave m_ok false. The local QFile closes at the end of the constructor, so the bytes are
        // on disk before the test opens the map.
        m_ok = file.open(QIODevice::WriteOnly) && file.write(archive) == archive.size();
    }
    // Runs when the test function is left, also when a failed check returns early, so the later
    // tests find the original legend again.
    ~LegendArchiveSwap()
    {
        QFile file(m_path);
        // A null m_original means the constructor could not read the file. It is tested before
        // open(), since opening with WriteOnly would already empty a file that has nothing to be
        // restored from.
        if (!m_original.isNull() && file.open(QIODevice::WriteOnly))
            file.write(m_original);
    }
    bool ok() const { return m_ok; }

private:
    QString m_path;
    QByteArray m_original;
    bool m_ok = false;
};

} // namespace

// QtTest runs the slots in the order they are declared, and initTestCase() brings up Germany once
// for them. Several tests start from what the one before left, which is why many end by opening
// Germany again, ticking all layers or going back to the first tab. Keep those closing steps when
// moving or changing a test.
class tst_LegendPanels : public LegendPanelsFixture
{
    Q_OBJECT

private:
    EbenenPage *layers() const { return menu()->ebenenPage(); }

    // Matches the exact layer name among the layer page's rows and gives the first hit, or null if
    // the map has no such layer. A row may have no layer, so that is tested before its name is
    // read.
    Ebenenansicht *rowNamed(const QString &name) const
    {
        for (Ebenenansicht *r : layers()->rows())
            if (r->layer() && r->layer()->name == name)
                return r;
        return nullptr;
    }

    // Looks the text up anew on each call. Inside QTRY_VERIFY the whole expression is evaluated
    // again at each poll, so the entry's present state is read and not that of an older pointer.
    // The legend must have its entry list at this point.
    const PsdLayerInfoQt *legendEntry(const QString &text) const
    {
        for (const PsdLayerInfoQt *e : *legend()->allEntries())
            if (e->text == text)
                return e;
        return nullptr;
    }

    // A failed QVERIFY here marks the running test as failed but returns only from this helper;
    // the calling test goes on with its next line.
    void shoot(const QString &name)
    {
        const QImage shot = screentest::settledScreen();
        QVERIFY(shot.save(testtools::buildPath("tests/") + name));
    }

private slots:
    void initTestCase() { showGermany(); }

    // Map changes and a search leave the legend tab showing its rows: the same height for the
    // same map, and never less than the rows (or three of them, the rest scrolled to).
    void legendKeepsItsRowsAcrossMapChangesAndSearch()
    {
        // Back on the map from the browser, as the panels come up for a user.
        window()->topBarButtons()->button(ZRMainWidgetBasis::MapButton)->click();
        showPanel();
        menu()->tabButton(1)->click();
        LegendePage *page = window()->legendePage(0);
        QTRY_VERIFY(!page->rows().isEmpty());
        QVERIFY(settle());
        // Measured only after the panel has settled, as this is the height Germany must come back
        // to after the map changes and after the search.
        const int germanyHeight = menu()->height();
        // Gives an empty string when enough rows show, otherwise a text with the pixels found and
        // needed. Returning it rather than checking inside lets the test itself stop with QVERIFY2
        // and name the map.
        const auto showsRows = [page](const QString &where) {
            int rowHeight = 0;
            for (Legendeansicht *row : page->rows())
                if (row->entryVisible())
                    rowHeight = qMax(rowHeight, row->sizeHint().height());
            // The smaller of all visible rows and three of the tallest. With 250 pixels of rows
            // and a tallest row of 25 the viewport must show 75; with only 50 pixels of rows, 50
            // is enough.
            const int need = qMin(page->visibleRowsHeight(), 3 * rowHeight);
            const int shown = page->scrollArea()->viewport()->height();
            return shown >= need ? QString()
                                 : QStringLiteral("%1: %2 of %3 pixels of rows shown")
                                       .arg(where)
                                       .arg(shown)
                                       .arg(need);
        };
        // Germany is reached once from Europe and once from World, and it comes last so that its
        // height can be compared with the first one.
        for (const QString &id : {Europe, Germany, Europe, World, Germany}) {
            QVERIFY(openMap(id));
            // A map that moves the panel to another tab has no legend page on show to measure, so
            // it is passed over. The check after the loop still demands that the legend tab is
            // open on Germany.
            if (menu()->currentTab() != 1)
                continue;
            const QString problem = showsRows(id);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
        QCOMPARE(menu()->currentTab(), 1);
        QCOMPARE(menu()->height(), germanyHeight);

        QLineEdit *field = window()->searchLineEdit();
        field->setText(QStringLiteral("Berlin"));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(window()->resultWidget()->isVisible());
        window()->resultWidget()->slotClose();
        QTRY_VERIFY(!window()->resultWidget()->isVisible());
        QVERIFY(menu()->isVisible());
        QVERIFY(settle());
        QCOMPARE(menu()->currentTab(), 1);
        QCOMPARE(menu()->height(), germanyHeight);
        const QString problem = showsRows(QStringLiteral("after the search"));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // The visibility rule of the legend: "Alle", shown ids, empty ids keep their state.
    void visibilityRule_data()
    {
        // Wherever the rule has to act, "before" is the opposite of "after", so a call that did
        // nothing would fail those rows. The rows with both alike show that a state is kept.
        QTest::addColumn<QStringList>("entryLayers");
        QTest::addColumn<bool>("before");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("after");
        QTest::newRow("Alle shows all")
            << QStringList {"03_K"} << false << QStringList {"Alle", "x"} << true;
        // One shown id is enough: 02_K is not in the list, but 03_K is, so the entry comes on.
        QTest::newRow("shown id") << QStringList {"02_K", "03_K"} << false << QStringList {"03_K"}
                                  << true;
        QTest::newRow("no id shown")
            << QStringList {"02_K"} << true << QStringList {"03_K"} << false;
        QTest::newRow("empty id keeps on")
            << QStringList {""} << true << QStringList {"03_K"} << true;
        QTest::newRow("empty id keeps off")
            << QStringList {""} << false << QStringList {"03_K"} << false;
        QTest::newRow("case counts")
            << QStringList {"03_k"} << true << QStringList {"03_K"} << false;
        // Without this case an empty list would read like "no id shown" and switch the entry off;
        // here it stays on.
        QTest::newRow("empty list changes nothing")
            << QStringList {"02_K"} << true << QStringList() << true;
    }

    void visibilityRule()
    {
        QFETCH(QStringList, entryLayers);
        QFETCH(bool, before);
        QFETCH(QStringList, shown);
        QFETCH(bool, after);
        QList<PsdLayerInfoQt *> list {entry(entryLayers, before)};
        LegendeManager2::updateVisibility(&list, shown);
        QCOMPARE(list.first()->visible, after);
        qDeleteAll(list);
        // A missing list must be accepted as well; there is nothing to compare, the call only has
        // to return.
        LegendeManager2::updateVisibility(nullptr, shown);
    }

    // Needs Germany open with its layers on, as left by the tests before it; the counts are those
    // of that map's sample legend.
    void sampleLegendFillsPagesAndCards()
    {
        QVERIFY(legend()->legendEntries() && !legend()->legendEntries()->isEmpty());
        QCOMPARE(legend()->graphicEntries()->size(), 2);
        QCOMPARE(legend()->measureEntries()->size(), 1);
        QVERIFY(legend()->hasVisibleEntries(1));
        QVERIFY(legend()->hasVisibleEntries(2));
        LegendePage *page0 = window()->legendePage(0);
        // The page holds one row for each entry, hidden ones included, so that a row and its entry
        // share an index. riversOffHidesTheirLegend() finds a row by that index.
        QCOMPARE(page0->rows().size(), legend()->allEntries()->size());
        QCOMPARE(page0->rows().value(2)->objectName(), QStringLiteral("legende_2"));
        // The spacer has to stay the last item of the layout, so that the rows stand above it.
        QCOMPARE(page0->rowLayout()->itemAt(page0->rowLayout()->count() - 1)->spacerItem(),
            page0->bottomSpacer());
        QCOMPARE(window()->legendePage(1)->rows().size(), 2);
        QVERIFY(menu()->tabButton(1)->isEnabled());
        QVERIFY(menu()->tabButton(2)->isEnabled());
        QVERIFY(menu()->externButton()->isEnabled());
        // The manager's static measuring tool must be the one of the view now in use, not one left
        // from elsewhere.
        QCOMPARE(LegendeManager2::activeMeasuringTool(), view()->measuringTool());
    }

    // The layer page sends the names of its rows; all on is "Alle", all off "Stumme Karte".
    void layerNamesFollowTheBoxes()
    {
        menu()->tabButton(0)->click();
        Ebenenansicht *rivers = rowNamed(QStringLiteral("Flüsse"));
        QVERIFY(rivers);
        QVERIFY(layers()->partCount() >= 2);
        // setChecked() does not emit clicked(), so the slot is called by hand after it. Together
        // they put all layers on whatever state the box had, where click() would only toggle it.
        layers()->button(EbenenPage::AllContent)->setChecked(true);
        layers()->slotClickedItem(EbenenPage::AllContent);
        QCOMPARE(layers()->layerNames(), QStringList {"Alle"});

        // Switches the map parts and the labels off one after the other. Only when both are off
        // does the list shrink to "Stumme Karte", and the box for all content has to untick itself
        // without being touched.
        layers()->button(EbenenPage::AllMapParts)->setChecked(false);
        layers()->slotClickedItem(EbenenPage::AllMapParts);
        layers()->button(EbenenPage::AllLabels)->setChecked(false);
        layers()->slotClickedItem(EbenenPage::AllLabels);
        QCOMPARE(layers()->layerNames(), QStringList {"Stumme Karte"});
        QVERIFY(!layers()->button(EbenenPage::AllContent)->isChecked());

        // The box is off at this point, so a real click ticks it, and both part boxes must follow.
        layers()->button(EbenenPage::AllContent)->click();
        QCOMPARE(layers()->layerNames(), QStringList {"Alle"});
        QVERIFY(layers()->button(EbenenPage::AllMapParts)->isChecked());
        QVERIFY(layers()->button(EbenenPage::AllLabels)->isChecked());
    }

    // Unticking the rivers hides them on the map, in the legend and on the measuring card.
    void riversOffHidesTheirLegend()
    {
        // Starts with all layers on, the state layerNamesFollowTheBoxes() ends with.
        QVERIFY(settle());
        shoot(QStringLiteral("legend-layers.png"));
        Ebenenansicht *rivers = rowNamed(QStringLiteral("Flüsse"));
        // Box 0 is the map part of the row. Its click alone must drop "Flüsse" from the names,
        // leave the other layer in and untick the box for all map parts.
        rivers->button(0)->click();
        const QStringList names = layers()->layerNames();
        QVERIFY(!names.contains(QStringLiteral("Flüsse")));
        QVERIFY(names.contains(QStringLiteral("Grenzen und Städte")));
        QVERIFY(!layers()->button(EbenenPage::AllMapParts)->isChecked());
        // Polled, because the legend need not have followed by the time click() returns. Once the
        // river entry is off, the border entry and the graphics must still be visible, so the
        // checks after it can read at once.
        QTRY_VERIFY(!legendEntry(QStringLiteral("Fluss"))->visible);
        QVERIFY(legendEntry(QStringLiteral("Staatsgrenze"))->visible);
        QVERIFY(!legend()->measureEntries()->first()->visible);
        for (const PsdLayerInfoQt *e : *legend()->graphicEntries())
            QVERIFY(e->visible);
        QVERIFY(settle());
        shoot(QStringLiteral("legend-norivers-map.png"));
        // The legend page has to be the open tab before its row is checked: isVisible() is false
        // for a widget on a hidden page, so the check below would pass there even with the river
        // row still shown.
        menu()->tabButton(1)->click();
        QCOMPARE(menu()->stackedWidget()->currentIndex(), 1);
        shoot(QStringLiteral("legend-norivers-legend.png"));
        QVERIFY(!window()
                     ->legendePage(0)
                     ->rows()
                     .value(legend()->allEntries()->indexOf(
                         const_cast<PsdLayerInfoQt *>(legendEntry("Fluss"))))
                     ->isVisible());
        // The second click brings the rivers back for the tests that follow; the wait makes sure
        // the legend has caught up.
        rivers->button(0)->click();
        QTRY_VERIFY(legendEntry(QStringLiteral("Fluss"))->visible);
    }

    void saveAndLoadChoice()
    {
        menu()->tabButton(0)->click();
        Ebenenansicht *rivers = rowNamed(QStringLiteral("Flüsse"));
        // Holds only while no choice has been saved, so no earlier test may press SaveChoice.
        QVERIFY(!layers()->button(EbenenPage::LoadChoice)->isEnabled());
        rivers->button(0)->click();
        layers()->button(EbenenPage::SaveChoice)->click();
        QVERIFY(layers()->button(EbenenPage::LoadChoice)->isEnabled());
        // Ticks the rivers again after saving, so that loading has something to change: the saved
        // choice had them off, and off is what must come back.
        rivers->button(0)->click();
        QVERIFY(rivers->isChecked(0));
        layers()->button(EbenenPage::LoadChoice)->click();
        QVERIFY(!rivers->isChecked(0));
        QVERIFY(!layers()->layerNames().contains(QStringLiteral("Flüsse")));
        layers()->button(EbenenPage::AllContent)->setChecked(true);
        layers()->slotClickedItem(EbenenPage::AllContent);
    }

    // The Europe map's layer file has two radio chapters: the last is on at first, a click
    // on either switches the other off (also when it switches itself off), "Alle Inhalte"
    // keeps only the last one, and with radio rows the names never read "Alle".
    void radioRowsOfTheEuropeMap()
    {
        // The tests below count on Europe's three named rows: two radio rows with a single map
        // part and the capitals with map and labels.
        QVERIFY(openMap(Europe));
        menu()->tabButton(0)->click();
        Ebenenansicht *borders = rowNamed(QStringLiteral("Staatsgrenzen"));
        Ebenenansicht *waters = rowNamed(QStringLiteral("Gewässer"));
        Ebenenansicht *capitals = rowNamed(QStringLiteral("Hauptstädte"));
        QVERIFY(borders && waters && capitals);
        QVERIFY(borders->layer()->radio && waters->layer()->radio);
        // lastRadio marks the row that is on at first and that "Alle Inhalte" falls back to, here
        // the waters.
        QVERIFY(waters->layer()->lastRadio && !borders->layer()->lastRadio);
        QVERIFY(capitals->layer()->paired && !capitals->layer()->radio);
        // One part for the borders, one for the waters and two for the paired capitals make four.
        QCOMPARE(layers()->partCount(), 4);
        QVERIFY(waters->isChecked(0));
        QVERIFY(!borders->isChecked(0));
        // Counts as all on although the borders are off, since the two radio rows cannot both be
        // on.
        QVERIFY(layers()->allMapPartsChecked());

        const QString cap = QStringLiteral("Hauptstädte");
        const QString capText = QStringLiteral("Hauptstädte Beschriftung");
        // The click moves the radio choice from the waters to the borders. The names then hold
        // both parts of the capitals and the borders, in that order, and not the waters.
        borders->button(0)->click();
        QVERIFY(borders->isChecked(0));
        QVERIFY(!waters->isChecked(0));
        QCOMPARE(layers()->layerNames(), QStringList({cap, capText, "Staatsgrenzen"}));

        // A second click on the row that is on switches it off without bringing the other back, so
        // neither radio row is left in the names.
        borders->button(0)->click();
        QVERIFY(!borders->isChecked(0) && !waters->isChecked(0));
        QCOMPARE(layers()->layerNames(), QStringList({cap, capText}));

        // From a state with both radio rows off, ticking all must choose the last one only, and
        // the names are still written out in full.
        layers()->button(EbenenPage::AllContent)->setChecked(true);
        layers()->slotClickedItem(EbenenPage::AllContent);
        QVERIFY(waters->isChecked(0));
        QVERIFY(!borders->isChecked(0));
        QCOMPARE(layers()->layerNames(), QStringList({cap, capText, "Gewässer"}));
        QVERIFY(settle());
        QVERIFY(openMap(Germany));
    }

    // A legend without visible entries leaves the page unchanged and the image null; one
    // with entries renders to an image.
    void legendImages()
    {
        QImage image;
        QVERIFY(legend()->renderImage(&image));
        QVERIFY(!image.isNull());
        // A manager that has loaded no legend. renderImage() returns true for it too, so only the
        // null image tells that nothing was drawn, and allEntries() gives a null pointer that
        // callers have to test before they loop over it.
        LegendeManager2 empty;
        QImage none;
        QVERIFY(empty.renderImage(&none));
        QVERIFY(none.isNull());
        QCOMPARE(empty.pictureSize(), QSize(-1, -1));
        QVERIFY(!empty.hasVisibleEntries(1));
        QVERIFY(!empty.allEntries());
    }

    void enlargement()
    {
        // Cleared by hand so that a true value further down can only come from setEnlarged().
        legend()->pagesDirty = false;
        legend()->setEnlarged(true);
        // Both pages must take the new factor and button state, although neither button was
        // clicked.
        for (int i = 0; i < 2; ++i) {
            LegendePage *page = window()->legendePage(i);
            QVERIFY(page->resizeButton()->isChecked());
            QCOMPARE(page->resizeButton()->text(), QStringLiteral("Legende verkleinern"));
            QCOMPARE(page->factor(), 2.0);
        }
        QVERIFY(legend()->pagesDirty);
        QVERIFY(legend()->isEnlarged());
        // Enlarging only marks the pages as out of date; opening the tab refreshes them and clears
        // the mark, and only then is the factor of 2.0 checked on a row.
        menu()->tabButton(1)->click();
        QVERIFY(!legend()->pagesDirty);
        QCOMPARE(window()->legendePage(0)->rows().first()->factor, 2.0);
        // Back to normal size for the later tests. Page 1 must follow at once, and the tab click
        // gives the legend page the chance to refresh its rows.
        legend()->setEnlarged(false);
        QCOMPARE(window()->legendePage(1)->factor(), 1.0);
        menu()->tabButton(1)->click();
    }

    // Switching tabs and back keeps each tab's size while the map stays.
    void tabSizesAreRemembered()
    {
        menu()->tabButton(0)->click();
        menu()->resize(menu()->width(), 500);
        // Read back rather than taken as 500, because resize() keeps to the size limits of the
        // widget. The second tab gets a clearly different height, so a mix-up between the two
        // would show.
        const int layersHeight = menu()->height();
        menu()->tabButton(2)->click();
        menu()->resize(menu()->width(), 300);
        menu()->tabButton(0)->click();
        QCOMPARE(menu()->height(), layersHeight);
        menu()->tabButton(2)->click();
        QCOMPARE(menu()->height(), 300);
        menu()->tabButton(0)->click();
    }

    // The layer tab takes its own height again after the legend was enlarged or detached.
    void layerHeightAfterLegendVisits()
    {
        menu()->tabButton(0)->click();
        // Brings the panel to the layer page's own height first, since tabSizesAreRemembered()
        // resized this tab by hand and that size must not serve as the reference.
        menu()->resizeToPage(0, true);
        QVERIFY(settle());
        const int layersHeight = menu()->height();

        menu()->tabButton(1)->click();
        window()->legendePage(0)->resizeButton()->click();
        QVERIFY(legend()->isEnlarged());
        // Twice the normal panel width of 400, times the screen scale: at a scale of 1.25 that is
        // 1000 pixels.
        QTRY_COMPARE(menu()->width(), int(800 * MyUI::scale()));
        menu()->tabButton(0)->click();
        QVERIFY(settle());
        QCOMPARE(menu()->height(), layersHeight);
        menu()->tabButton(1)->click();
        window()->legendePage(0)->resizeButton()->click();
        QVERIFY(!legend()->isEnlarged());
        menu()->tabButton(0)->click();
        QVERIFY(settle());
        QCOMPARE(menu()->height(), layersHeight);

        menu()->tabButton(1)->click();
        // Detaching from the legend tab sends the panel to the layer tab, which must have its own
        // height then and again after the window is closed.
        menu()->externButton()->click();
        ZRLegendeWidget *detached = window()->legendeWidget();
        QTRY_VERIFY(detached->isVisible());
        QVERIFY(settle());
        QCOMPARE(menu()->currentTab(), 0);
        QCOMPARE(menu()->height(), layersHeight);
        detached->slotClickedItem(ZRLegendeWidget::Close);
        QTRY_VERIFY(!detached->isVisible());
        QVERIFY(settle());
        QCOMPARE(menu()->currentTab(), 0);
        QCOMPARE(menu()->height(), layersHeight);
    }

    void detachAndReturnTheLegend()
    {
        menu()->tabButton(1)->click();
        menu()->externButton()->click();
        ZRLegendeWidget *detached = window()->legendeWidget();
        QTRY_VERIFY(detached->isVisible());
        QVERIFY(detached->isDetached());
        // The pages move and are not copied: of the panel's three, two go to the window and one
        // stays. Closing the window has to bring the count back to three.
        QCOMPARE(detached->stackedWidget()->count(), 2);
        QCOMPARE(menu()->stackedWidget()->count(), 1);
        QVERIFY(!menu()->tabButton(1)->isVisible());
        QCOMPARE(detached->currentPageIndex(), 0);
        // Raised so that the main window does not cover it in the picture.
        detached->raise();
        shoot(QStringLiteral("legend-detached.png"));

        detached->slotClickedItem(ZRLegendeWidget::Close);
        QTRY_VERIFY(!detached->isVisible());
        QVERIFY(!detached->isDetached());
        QCOMPARE(menu()->stackedWidget()->count(), 3);
        QVERIFY(menu()->tabButton(1)->isVisible());
        // After the return the panel is on the layer tab, even though the legend was detached from
        // tab 1.
        QCOMPARE(menu()->currentTab(), 0);
        menu()->tabButton(1)->click();
        shoot(QStringLiteral("legend-tab.png"));
    }

    // Split view with the legend detached: the legend of one view emptied by its layers folds
    // the window; activating the other view, whose legend has entries, opens it again.
    void detachedLegendOpensForTheOtherView()
    {
        // The Europe legend in this run's copy, every entry on a layer that can be switched off.
        const LegendArchiveSwap swap(
            root->filePath("shared/Kartovia/Material/" + Europe + "/L_" + Europe + ".vxmaps"),
            archivetest::archive({{("L_" + Europe + ".txt").toUtf8(),
                (Europe + "_001-020-001_L\t03_K\tFluss\r\n" + Europe
                    + "_001-030-001_L\t02_K\tHauptstadt\r\n")
                    .toUtf8()}}));
        // Checked before openMap(Europe), which must find the new archive. Its two lines hang on
        // the layer ids 03_K and 02_K, so switching off the waters and the capitals leaves no
        // visible entry.
        QVERIFY(swap.ok());

        QVERIFY(openMap(Europe));
        menu()->tabButton(1)->click();
        menu()->externButton()->click();
        ZRLegendeWidget *detached = window()->legendeWidget();
        QTRY_VERIFY(detached->isVisible());
        window()->toolbar()->item(QStringLiteral("TB_AddMap"))->button()->click();
        QTRY_VERIFY_WITH_TIMEOUT(control()->otherView()->map(), 30000);
        window()->closeUbersichten();
        QVERIFY(openMap(Germany));
        // Kept because view() changes with the active view: Germany is opened in the view active
        // now, while the other one keeps Europe.
        ZRViewObject *germany = view();
        // Makes a view the active one as a user would, with a press and a release in the middle of
        // its locator. The events go to the viewport, since that is where a graphics view receives
        // the mouse.
        const auto pressNavigatorOf = [](ZRViewObject *v) {
            QWidget *port = v->locatorWidget()->view()->viewport();
            QTest::mousePress(port, Qt::LeftButton, {}, port->rect().center());
            QTest::mouseRelease(port, Qt::LeftButton, {}, port->rect().center());
        };
        pressNavigatorOf(control()->otherView());
        QCOMPARE(view()->map()->mapId(), Europe);
        // With Europe active, the rows are looked up on its layer page. Both entries of the
        // swapped legend go with these two layers, so the window folds.
        rowNamed(QStringLiteral("Gewässer"))->button(0)->click();
        rowNamed(QStringLiteral("Hauptstädte"))->button(0)->click();
        QTRY_VERIFY(detached->isFolded());
        QVERIFY(!detached->stackedWidget()->isVisible());

        pressNavigatorOf(germany);
        QCOMPARE(view(), germany);
        QTRY_VERIFY(!detached->isFolded());
        QVERIFY(detached->stackedWidget()->isVisible());
        QCOMPARE(detached->currentPageIndex(), 0);
        QVERIFY(window()->legendePage(0)->isVisible());
        // The user can fold it again.
        QWidget *fold = detached->findChild<QWidget *>(QStringLiteral("lblMinimize"));
        QTest::mouseClick(fold, Qt::LeftButton);
        QVERIFY(detached->isFolded());
        QTest::mouseClick(fold, Qt::LeftButton);
        QVERIFY(!detached->isFolded());

        // Back to one view, the first, with its layers on.
        pressNavigatorOf(control()->otherView());
        // Europe's layers were switched off above, so its box is unticked and one click puts them
        // all back on before the view goes.
        layers()->button(EbenenPage::AllContent)->click();
        pressNavigatorOf(germany);
        QTest::mouseClick(
            detached->findChild<QWidget *>(QStringLiteral("lblClose")), Qt::LeftButton);
        QTRY_VERIFY(!detached->isVisible());
        // Germany is active again at this point; the view that remains must be the one shown in
        // the window's own map view.
        window()->toolbar()->item(QStringLiteral("TB_RemoveMap"))->button()->click();
        QVERIFY(window()->isNormalViewPage());
        QCOMPARE(view()->view(), window()->mapView());
        QVERIFY(openMap(Germany));
    }

    // Enlarging the legend keeps the rows the user was reading in view: the share of the
    // page scrolled past stays, in the side panel and in the detached window alike.
    void enlargedLegendKeepsItsPlace_data()
    {
        QTest::addColumn<bool>("detach");
        QTest::newRow("side panel") << false;
        QTest::newRow("legend window") << true;
    }

    void enlargedLegendKeepsItsPlace()
    {
        QFETCH(bool, detach);
        QVERIFY(openMap(Germany));
        menu()->tabButton(1)->click();
        // Either the side panel or the detached window, so that the same steps serve both data
        // rows.
        QWidget *panel = menu();
        if (detach) {
            menu()->externButton()->click();
            panel = window()->legendeWidget();
            QTRY_VERIFY(panel->isVisible());
        }
        const QSize panelSize = panel->size();
        // Low enough for the legend not to fit, as the test needs something to scroll. The old
        // size is kept above and set again at the end.
        panel->resize(panel->width(), 200);
        LegendePage *page = window()->legendePage(0);
        QScrollBar *bar = page->scrollArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        // Down to about the middle of what can be scrolled, a few lines at a time.
        for (int i = 0; i < 50 && bar->value() < bar->maximum() / 2; ++i)
            QTest::keyClick(bar, Qt::Key_Down);
        QVERIFY(bar->value() > 0);
        // The part of the page above the viewport. A bar at 100 on a page 400 pixels high gives
        // 0.25; if the page doubles to 800, the bar has to go to 200 for the same share.
        const auto share
            = [page, bar] { return double(bar->value()) / page->contentWidget()->height(); };
        const double before = share();
        const int heightBefore = page->contentWidget()->height();
        page->resizeButton()->click();
        QVERIFY(legend()->isEnlarged());
        // The side panel then shows the layers alone and keeps their width.
        if (detach)
            QCOMPARE(menu()->width(), int(400 * MyUI::scale()));
        // Waits for the page to grow before the share is compared, because the old layout would
        // still give the old share and pass too early.
        QTRY_VERIFY(page->contentWidget()->height() > heightBefore);
        QTRY_VERIFY2(qAbs(share() - before) < 0.05,
            qPrintable(QStringLiteral("%1 of the page before, %2 after").arg(before).arg(share())));
        // Shrinks the legend before the window is closed, so the next data row and the later tests
        // start at normal size.
        page->resizeButton()->click();
        QVERIFY(!legend()->isEnlarged());
        if (detach) {
            QTest::mouseClick(
                panel->findChild<QWidget *>(QStringLiteral("lblClose")), Qt::LeftButton);
            QTRY_VERIFY(!panel->isVisible());
        }
        panel->resize(panelSize);
        menu()->tabButton(0)->click();
    }

    // A map without graphics takes the panel from "Grafiken" to "Legende"; a map without any
    // legend entry leaves only the layers tab.
    void mapWithoutGraphicsOrLegend()
    {
        QVERIFY(openMap(Germany));
        // Starts on the graphics tab, as the fall to the legend tab can only be seen from there.
        menu()->tabButton(2)->click();
        QCOMPARE(menu()->currentTab(), 2);
        QVERIFY(openMap(World));
        QVERIFY(legend()->graphicEntries()->isEmpty());
        QVERIFY(!menu()->tabButton(2)->isEnabled());
        QVERIFY(menu()->tabButton(1)->isEnabled());
        QCOMPARE(menu()->currentTab(), 1);

        // The Europe legend in this run's copy, without a single entry.
        const LegendArchiveSwap swap(
            root->filePath("shared/Kartovia/Material/" + Europe + "/L_" + Europe + ".vxmaps"),
            archivetest::archive({{("L_" + Europe + ".txt").toUtf8(), QByteArray()}}));
        // The archive holds the legend's text file, but with no bytes in it. With no entry left,
        // both legend tabs and the detach button go grey and the panel falls from tab 1 to tab 0.
        QVERIFY(swap.ok());
        QVERIFY(openMap(Europe));
        QVERIFY(!menu()->tabButton(1)->isEnabled());
        QVERIFY(!menu()->tabButton(2)->isEnabled());
        QVERIFY(!menu()->externButton()->isEnabled());
        QCOMPARE(menu()->currentTab(), 0);

        // With the legend detached such a map folds the legend window; its close label still
        // brings the pages back.
        QVERIFY(openMap(Germany));
        menu()->tabButton(1)->click();
        menu()->externButton()->click();
        ZRLegendeWidget *detached = window()->legendeWidget();
        QTRY_VERIFY(detached->isVisible());
        // The swap is still in force here, so Europe again comes without entries, this time with
        // its pages in the detached window.
        QVERIFY(openMap(Europe));
        QTRY_VERIFY(detached->isFolded());
        QTest::mouseClick(
            detached->findChild<QWidget *>(QStringLiteral("lblClose")), Qt::LeftButton);
        QTRY_VERIFY(!detached->isVisible());
        QVERIFY(!detached->isDetached());
        QCOMPARE(menu()->stackedWidget()->count(), 3);

        // Germany must enable the tabs and the detach button again, and it replaces Europe before
        // the original archive is put back.
        QVERIFY(openMap(Germany));
        QVERIFY(menu()->tabButton(2)->isEnabled());
        QVERIFY(menu()->externButton()->isEnabled());
    }

    // Legend and caption follow the member the slider shows.
    void sliderLegendMembers_data()
    {
        QTest::addColumn<int>("blendBefore");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("member");
        QTest::addColumn<int>("blendAfter");
        // Slider 1 at 0 shows member 0, the one before it, and blendIndex goes down to 0; at 40,
        // in the next row, it shows member 1 already.
        QTest::newRow("same, value 0") << 1 << 1 << 0 << 0 << 0;
        QTest::newRow("same, partial") << 1 << 1 << 40 << 1 << 1;
        // When the slider is not the one in blendIndex, a value under 100 still shows the member
        // before it: slider 2 at 60 gives member 1. At 100 it gives member 2 and blendIndex moves
        // to 2; beyond 100 the member is the same, but blendIndex stays.
        QTest::newRow("other, partial") << 0 << 2 << 60 << 1 << 0;
        QTest::newRow("other, full") << 0 << 2 << 100 << 2 << 2;
        QTest::newRow("other, beyond") << 0 << 2 << 130 << 2 << 0;
        // Slider 0 at 50 gives 0 - 1 = -1, which stands for no member, and blendIndex is left
        // alone.
        QTest::newRow("member -1") << 1 << 0 << 50 << -1 << 1;
    }

    void sliderLegendMembers()
    {
        QFETCH(int, blendBefore);
        QFETCH(int, index);
        QFETCH(int, value);
        QFETCH(int, member);
        QFETCH(int, blendAfter);
        const QString blend = QStringLiteral("900100_030_01_01");
        if (view()->map()->mapId() != blend)
            QVERIFY(openMap(blend));
        QVERIFY(view()->map()->isBlendable());
        const QString before = legend()->legendId();
        // Set by hand so that a data row does not depend on where the row before it left the
        // slider.
        window()->blendIndex = blendBefore;
        window()->slotIndexValueChanged(index, value);
        QCOMPARE(view()->currentBlendMember, member);
        QCOMPARE(window()->blendIndex, blendAfter);
        // Member -1 has no map id to compare with, so the legend must then be the one from before
        // the call.
        if (member >= 0)
            QCOMPARE(legend()->legendId(), view()->map()->blendMapId(member));
        else
            QCOMPARE(legend()->legendId(), before);
    }

    // The "Signaturen" panel: a picked symbol becomes the stamp of the drawing tools.
    void economySymbolArmsTheStamp()
    {
        QVERIFY(openMap(Germany));
        const QString xml = root->filePath("zricon.xml");
        const QString fc = root->filePath("zricon.fc");
        using economytest::block;
        // Three groups in file order, with "Items" in the middle, to make the chooser's position
        // and the group's number differ.
        QVERIFY(economytest::write(xml, fc,
            {{"Industrie",
                 {{"Stahl", block(40, 30, QRect(10, 5, 20, 20)), 5},
                     {"Chemie", block(30, 30, QRect(2, 2, 26, 26), Qt::darkBlue), 6}}},
                {"Items", {{"Stadt", block(8, 8, QRect(0, 0, 8, 8)), 1}}},
                {"Energie", {{"Kohle", block(20, 20, QRect(0, 0, 20, 20), Qt::black), 7}}}}));
        WirtschaftManager *manager = window()->wirtschaftManager();
        manager->loadSignatures(xml, fc);
        WirtschaftTabMenu *panel = window()->wirtschaftTabMenu();
        // "Items" is not offered, so the chooser has two entries. The page names still count it:
        // the second entry opens page_item2, not page_item1.
        QCOMPARE(panel->comboBox()->count(), 2);
        panel->selectGroup(0);
        window()->utilsWidget()->triggerTool(UtilsWidget::Flag);
        QTRY_VERIFY(panel->isVisible());
        panel->raise();
        // "Items" sits between the groups: the second chooser entry still shows "Energie".
        QTest::keyClick(panel->comboBox(), Qt::Key_Down);
        QCOMPARE(panel->currentPageName(), QStringLiteral("page_item2"));
        QCOMPARE(panel->currentPage()->rows().size(), 1);
        QTest::keyClick(panel->comboBox(), Qt::Key_Up);
        QCOMPARE(panel->currentPageName(), QStringLiteral("page_item0"));
        shoot(QStringLiteral("legend-signaturen.png"));
        LegendePage *page = panel->currentPage();
        QVERIFY(page);
        Legendeansicht *row = page->rows().value(0);
        QVERIFY(row);
        Legendeansicht *other = page->rows().value(1);
        QVERIFY(other);
        // Chemie is picked first and Stahl after it, so that the highlight and the stamp have to
        // move from one row to the other.
        QTest::mouseClick(other->findChild<QWidget *>(QStringLiteral("title")), Qt::LeftButton);
        QTest::mouseClick(row->findChild<QWidget *>(QStringLiteral("icon")), Qt::LeftButton);
        QCOMPARE(view()->drawingController()->paintMode(), 16);
        QCOMPARE(manager->anchorX(), 0.45);
        QCOMPARE(manager->stampPixmap().width(), 10);
        // The picked symbol's row is the one highlighted, in the skin's colour.
        const auto background = [](Legendeansicht *r) {
            // Reads the colour from a rendered copy of the widget, at a point near its corner
            // where only the background is expected.
            return r->findChild<QWidget *>(QStringLiteral("widget1"))
                ->grab()
                .toImage()
                .pixelColor(2, 2);
        };
        QVERIFY(row->isSelected());
        QVERIFY(!other->isSelected());
        QCOMPARE(background(row), skinColor(140));
        QCOMPARE(background(other), QColor(250, 250, 250));
        // Its close label gives the map back to the pointer tool.
        QTest::mouseClick(panel->findChild<QWidget *>(QStringLiteral("lblClose")), Qt::LeftButton);
        QVERIFY(!panel->isVisible());
        QVERIFY(window()->utilsWidget()->button(UtilsWidget::Pointer)->isChecked());
    }

    // An unknown name and a missing parent must both give null.
    void findChildWidgetFindsTheLayerPage()
    {
        QCOMPARE(findChildWidget(menu(), QStringLiteral("pageEbenen")), layers());
        QVERIFY(!findChildWidget(menu(), QStringLiteral("nichtda")));
        QVERIFY(!findChildWidget(nullptr, QStringLiteral("pageEbenen")));
    }
};

// Takes the place of QTEST_MAIN, as these tests need the program's main window and not just an
// application object.
int main(int argc, char **argv)
{
    return mapviewtest::runInProgram<tst_LegendPanels>(argc, argv);
}

#include "tst_legendpanels.moc"
