// The browser's list models and delegates and the widgets that carry them: roles, flags,
// sizes at the display scale, what the cells paint and which clicks they report.
#include "browser/IconCaptionItemDelegate.h"
#include "browser/MyListModel.h"
#include "browser/ProduktListModel.h"
#include "browser/ProduktListview.h"
#include "browser/TableWidgetUi2.h"
#include "browser/ThumbnailListModel.h"
#include "browser/ThumbnailListviewItemDelegate.h"
#include "browser/TitelListviewItemDelegate.h"
#include "browser/TopBarWidget2.h"
#include "browser/TopicListModels.h"
#include "browser/ViewSelection.h"
#include "catalogue/ListView.h"
#include "catalogue/MapEntry.h"
#include "catalogue/SGCatalog.h"
#include "catalogue/VZCatalog.h"
#include "catalogue/ZRMapManager.h"
#include "core/Settings.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"
#include "products/ZRProduktManager2.h"
#include "shell/ZRApplication.h"
#include "shell/ZRPlattform2.h"

#include "../../TestTools.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QtTest>

#include "ui_KartenTitelWidget3.h"
#include "ui_ProduktListview.h"
#include "ui_TableWidgetUi2.h"
#include "ui_TopBarWidget2.h"
#include "ui_ViewSelection.h"

namespace {

// Checks the browser's models, delegates and small widgets against a catalogue of three invented
// maps and a set of skin colours that differ clearly. initTestCase builds this shared state once
// and publishes the catalogue through ZRMapManager::setCurrent, where it stays until
// cleanupTestCase. Delegates are mostly driven without a view: paintCell renders a cell into an
// image, sendRelease hands over a mouse release, and signal spies record what is reported. Widgets
// are shown only where layout, scrolling or real event delivery matters.
const QString kProduct = QStringLiteral("777001");
// These repeat the entries 100, 102, 103 and 120 of the colour file written in initTestCase;
// change both together.
const QColor kText(10, 20, 30), kSelectedBackground(200, 30, 30), kBackground(30, 200, 30),
    kSelectedText(30, 30, 200);

// Pads the number to three digits: mapKey(2) is 777001_002_01_01.
QString mapKey(int n)
{
    return QStringLiteral("%1_%2_01_01").arg(kProduct).arg(n, 3, 10, QLatin1Char('0'));
}

// A cell painted by the delegate into an image of the cell's size.
QImage paintCell(
    QAbstractItemDelegate &delegate, const QModelIndex &index, const QSize &size, bool selected)
{
    // The white ground lets the tests recognise pixels the delegate left alone, and gives
    // half-transparent painting a known colour to blend with.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), size);
    option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
    delegate.paint(&painter, option, index);
    // Painting has to be finished before the image is handed out.
    painter.end();
    return image;
}

// Returns what editorEvent returns, which is true even for a click that hits nothing; whether
// something was reported shows only in a spy on the delegate's signal. The position is in the same
// coordinates as the cell rectangle.
bool sendRelease(QAbstractItemDelegate &delegate, QAbstractItemModel *model,
    const QModelIndex &index, const QRect &cell, const QPoint &at,
    Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent release(QEvent::MouseButtonRelease, at, button, Qt::NoButton, Qt::NoModifier);
    QStyleOptionViewItem option;
    option.rect = cell;
    return delegate.editorEvent(&release, model, option, index);
}

} // namespace

class TestBrowserLists : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    // Slots run in the order declared here and share one catalogue, so a slot that changes it has
    // to change it back, as thumbnailModelAsksTheCatalogue does with its favourite.
    void titleModelRolesAndClear();
    void titleRowsHaveFixedWidthAndWrap();
    void titleRowPaintsSkinColours();
    void topicModelsReadTheCatalogue();
    void topicCellsShareTheLargestSize();
    void unusedTopicIsDimmed();
    void thumbnailModelAsksTheCatalogue();
    void thumbnailCellGeometry();
    void thumbnailClicksReportTheirPart_data();
    void thumbnailClicksReportTheirPart();
    void thumbnailButtonsReportTheirRoleInOrder();
    void thumbnailOfUnlistedMapEmitsNothing();
    void thumbnailCellPaintsFrameAndMark();
    void tableWidgetFiltersPlainMouseMoves();
    void viewSelectionModes();
    void mapTitleFormKeepsItsDividerThin();
    void editionModelLooksUpTheEditionList();
    void topBarFitsOneRowOfCells_data();
    void topBarFitsOneRowOfCells();
    void topBarSetsSubjectGroupLayoutOnce();
    void topBarKeepsPlainDragsAndKeysFromTheList();
    void editionListSizesToItsRows();

private:
    QTemporaryDir dir;
    // Also reachable through a global pointer while the tests run, so it must live until
    // cleanupTestCase has cleared that.
    std::unique_ptr<ZRMapManager> catalogue;
};

void TestBrowserLists::initTestCase()
{
    QVERIFY(dir.isValid());
    // Keeps settings in this run's temporary folder.
    Settings::setSettingsFilePath(dir.filePath("kartovia.conf"));
    const QString colours = dir.filePath("colors.txt");
    QVERIFY(testtools::writeFile(colours,
        QStringLiteral("100\t10,20,30\n102\t200,30,30\n103\t30,200,30\n120\t30,30,200\n")
            .toUtf8()));
    loadSkinColors(colours, true);

    // Maps 1 to 3 listed; map 1 installed, 2 and 3 missing.
    QString maps;
    // The second arg fills both places marked %2, so map 2 gets the title "Karte 2" and page 2.
    for (int n = 1; n <= 3; ++n)
        maps += QStringLiteral("<karte><ZRKART_ID>%1</ZRKART_ID><titel>Karte %2</titel>"
                               "<seite>%2</seite></karte>")
                    .arg(mapKey(n))
                    .arg(n);
    const QString file = dir.filePath("zr1_" + kProduct + ".xml");
    QVERIFY(
        testtools::writeFile(file, ("<?xml version=\"1.0\"?><tpx>" + maps + "</tpx>").toUtf8()));
    // Only map 1 gets a material folder, named after its key. It is created before the load so
    // that it exists whenever the catalogue looks for it.
    QVERIFY(QDir().mkpath(dir.filePath("Material/" + mapKey(1))));
    catalogue = std::make_unique<ZRMapManager>();
    CatalogueContext context;
    context.productId = kProduct;
    context.materialPath = dir.filePath("Material");
    catalogue->setContext(context);
    // The spy is in place before the load starts, because the signal may come during the call or
    // later. wait only notices a signal sent after it begins, hence the look at the count first.
    QSignalSpy finished(catalogue.get(), &ZRMapManager::signalMapManagerFinished);
    catalogue->loadCatalogue(file);
    QVERIFY(finished.count() == 1 || finished.wait(20000));
    QVERIFY(catalogue->contains(mapKey(1)));
    // The three flags give map 1 every optional thumbnail button. Map 2 becomes the one favourite
    // and map 3 stays without either, and the thumbnail tests rely on this split.
    catalogue->mapEntry(mapKey(1))->setFlag(MapEntry::Flag3D, true);
    catalogue->mapEntry(mapKey(1))->setFlag(MapEntry::FlagLessons, true);
    catalogue->mapEntry(mapKey(1))->setFlag(MapEntry::FlagCoach, true);
    catalogue->addFavorite(mapKey(2));
    ZRMapManager::setCurrent(catalogue.get());
}

void TestBrowserLists::init()
{
    // The scale is global and several slots leave it raised. This runs before every slot and every
    // data row, so each starts from 1.0 whatever ran before.
    MyUI::setScale(1.0);
}

void TestBrowserLists::cleanupTestCase()
{
    // The global pointer is cleared while the catalogue still exists; the member frees it later,
    // together with the test object.
    ZRMapManager::setCurrent(nullptr);
}

void TestBrowserLists::titleModelRolesAndClear()
{
    MyListModel model;
    // Items go straight into the public list, so the model announces nothing by itself.
    model.items << new MyListItem {"Titel", QIcon(), "m1", "m1#0.1"};
    const QModelIndex i = model.index(0);
    QCOMPARE(model.rowCount(), 1);
    // The custom roles start at 257, which is Qt::UserRole + 1.
    QCOMPARE(i.data(257).toString(), QStringLiteral("m1"));
    QCOMPARE(i.data(258).toString(), QStringLiteral("m1#0.1"));
    QCOMPARE(i.data(259).toString(), QStringLiteral("Titel"));
    // The title is available only under its own role, so code that asks for the display text gets
    // nothing.
    QVERIFY(i.data(Qt::DisplayRole).isNull());
    // A row past the end gives an invalid index, and data must answer that with a null value.
    QVERIFY(model.index(1).data(259).isNull());
    QCOMPARE(model.flags(i), Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
    // Counts both ways a model could announce the change. clear is expected to use neither, so
    // whoever clears a model that is on show has to tell the view.
    int announced = 0;
    connect(&model, &QAbstractItemModel::modelReset, [&announced] { ++announced; });
    connect(&model, &QAbstractItemModel::layoutChanged, [&announced] { ++announced; });
    model.clear();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(announced, 0);
}

void TestBrowserLists::titleRowsHaveFixedWidthAndWrap()
{
    MyListModel model;
    // The second title is 6 times 28 characters, 168 in all, enough to need at least three lines
    // in a row 342 wide.
    model.items << new MyListItem {"Kurz", QIcon(), "a", ""}
                << new MyListItem {
                       QString("Ein sehr langer Kartentitel ").repeated(6), QIcon(), "b", ""};
    TitelListviewItemDelegate delegate;
    // Uses the delegate's own font, so the expected heights follow whatever font the machine
    // provides.
    const QFontMetrics fm(delegate.font);
    const QSize one = delegate.sizeHint(QStyleOptionViewItem(), model.index(0));
    QCOMPARE(one, QSize(342, fm.height() + 8));
    const QSize wrapped = delegate.sizeHint(QStyleOptionViewItem(), model.index(1));
    QCOMPARE(wrapped.width(), 342);
    QVERIFY(wrapped.height() >= 3 * fm.height() + 8);
    MyUI::setScale(1.5);
    // The width scales with the display: 342 * 1.5 = 513.
    QCOMPARE(delegate.sizeHint(QStyleOptionViewItem(), model.index(0)).width(), 513);
}

void TestBrowserLists::titleRowPaintsSkinColours()
{
    MyListModel model;
    QPixmap badge(25, 12);
    badge.fill(Qt::yellow);
    model.items << new MyListItem {"Titel", QIcon(badge), "a", ""};
    TitelListviewItemDelegate delegate;
    const QSize size(342, 30);
    const QImage plain = paintCell(delegate, model.index(0), size, false);
    const QImage selected = paintCell(delegate, model.index(0), size, true);
    // Column 300 lies well to the right of the short title, so it shows the bare row colour.
    QCOMPARE(QColor(plain.pixel(300, 2)), kBackground);
    QCOMPARE(QColor(selected.pixel(300, 2)), kSelectedBackground);
    // The badge 3 pixels from the left, centred vertically.
    QCOMPARE(QColor(plain.pixel(3, 9)), QColor(Qt::yellow));
    // In a row 30 high a badge of 12 starts at (30 - 12) / 2 = 9, so (3, 9) is its top left corner
    // and (2, 9) lies just outside.
    QCOMPARE(QColor(plain.pixel(2, 9)), kBackground);
    // Glyph edges are blended, so one pixel of the exact text colour is enough. The search starts
    // at column 40 to stay clear of the badge, which ends at 28.
    auto hasColour = [](const QImage &image, const QColor &c) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 40; x < 120; ++x)
                if (QColor(image.pixel(x, y)) == c)
                    return true;
        return false;
    };
    QVERIFY(hasColour(plain, kText));
    QVERIFY(hasColour(selected, kSelectedText));
}

void TestBrowserLists::topicModelsReadTheCatalogue()
{
    const QString file = dir.filePath("vz_titel.txt");
    // The line starting with # is not an entry: two are expected from three lines.
    QVERIFY(testtools::writeFile(file,
        "# icon\tcolour\tname\trow\n"
        "erde\t100,150,200\tDie Erde\t0\n"
        "europa\t50,50,50\tEuropa\t1\n"));
    VZCatalog vz;
    vz.load(file);
    QCOMPARE(int(vz.entries().size()), 2);
    // Loading leaves topics unused. Only this one is marked, so the second row shows the flags of
    // an unused topic below.
    vz.entries().at(0)->used = true;
    VZListModel model;
    QCOMPARE(model.rowCount(), 0);
    model.setCatalogue(&vz);
    QCOMPARE(model.rowCount(), 2);
    const QModelIndex first = model.index(0);
    QCOMPARE(first.data(257).toInt(), 0);
    QCOMPARE(first.data(258).toString(), QStringLiteral("Die Erde"));
    QCOMPARE(first.data(260).toBool(), true);
    QCOMPARE(first.data(261).value<QColor>(), vz.entries().at(0)->colour);
    QCOMPARE(first.data(262).toDouble(), 25.0);
    QVERIFY(first.data(Qt::DisplayRole).isNull());
    QCOMPARE(model.flags(first), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // An unused topic can be neither selected nor clicked, and an index past the end gets the same
    // empty flags.
    QCOMPARE(model.flags(model.index(1)), Qt::NoItemFlags);
    QCOMPARE(model.flags(model.index(5)), Qt::NoItemFlags);
    QVERIFY(model.index(5).data(258).isNull());

    const QString sgFile = dir.filePath("sg_titel.txt");
    QVERIFY(testtools::writeFile(sgFile, "natur\t10,120,10\tNatur\t4\n"));
    SGCatalog sg;
    sg.load(sgFile);
    SGListModel groups;
    groups.setCatalogue(&sg);
    // The last column says 4, yet there is one row: the model counts entries, not the row numbers
    // in the file.
    QCOMPARE(groups.rowCount(), 1);
    MyUI::setScale(2.0);
    // Groups use 36 where topics use 25, here doubled by the scale: 36 * 2 = 72.
    QCOMPARE(groups.index(0).data(262).toDouble(), 72.0);
    // The file gives the group a colour, but the group model offers none under this role.
    QVERIFY(groups.index(0).data(261).isNull());
}

void TestBrowserLists::topicCellsShareTheLargestSize()
{
    const QString file = dir.filePath("vz_sizes.txt");
    QVERIFY(testtools::writeFile(file,
        "a\t1,2,3\tEins\t0\n"
        "b\t1,2,3\tEin sehr langer Themenname fuer die Leiste\t1\n"));
    VZCatalog vz;
    vz.load(file);
    // Icons of a fixed size make the cell height computable without any picture files.
    for (const auto &e : vz.entries())
        e.second->icon = QPixmap(40, 40);
    VZListModel model;
    model.setCatalogue(&vz);
    SGListviewItemDelegate delegate;
    const int f = QFontMetrics(delegate.font).height();
    // Makes 60 plus the font height. The short cell has to be measured first, because the delegate
    // remembers the largest size it has seen.
    QCOMPARE(
        delegate.sizeHint(QStyleOptionViewItem(), model.index(0)), QSize(100, 10 + 40 + 5 + f + 5));
    // The long caption wraps at the widest cell so far and makes every cell higher.
    const QSize tall = delegate.sizeHint(QStyleOptionViewItem(), model.index(1));
    QCOMPARE(tall.width(), 100);
    QVERIFY(tall.height() > 10 + 40 + 5 + f + 5);
    // The short caption now reports the tall size: the maximum applies to all cells measured
    // afterwards, so that a row of them lines up.
    QCOMPARE(delegate.sizeHint(QStyleOptionViewItem(), model.index(0)), tall);
    // Without the reset the group cells below would start from the topics' maximum.
    delegate.resetMaxSize();
    QCOMPARE(delegate.maxWidth(), 0);

    const QString sgFile = dir.filePath("sg_sizes.txt");
    QVERIFY(testtools::writeFile(sgFile, "natur\t10,120,10\tNatur\t4\n"));
    SGCatalog sg;
    sg.load(sgFile);
    for (const auto &e : sg.entries())
        e.second->icon = QPixmap(40, 40);
    SGListModel groups;
    groups.setCatalogue(&sg);
    QCOMPARE(delegate.sizeHint(QStyleOptionViewItem(), groups.index(0)).width(), 122);
}

void TestBrowserLists::unusedTopicIsDimmed()
{
    const QString file = dir.filePath("vz_dim.txt");
    QVERIFY(testtools::writeFile(file, "a\t1,2,3\tEins\t0\nb\t1,2,3\tZwei\t1\n"));
    VZCatalog vz;
    vz.load(file);
    // The second topic stays unused and is therefore the dimmed one.
    vz.entries().at(0)->used = true;
    VZListModel model;
    model.setCatalogue(&vz);
    SGListviewItemDelegate delegate;
    const QImage used = paintCell(delegate, model.index(0), QSize(100, 80), true);
    const QImage unused = paintCell(delegate, model.index(1), QSize(100, 80), true);
    // The corner is clear of icon and caption, so it shows only the cell's background.
    QCOMPARE(QColor(used.pixel(2, 2)), kSelectedBackground);
    // 30 % of the selection colour over white.
    const QColor dim(unused.pixel(2, 2));
    // Red is 178.5 + 60 = 238 and green 178.5 + 9 = 187 after truncation; the margin of 2 allows
    // for rounding in the blend.
    QVERIFY(qAbs(dim.red() - int(255 * 0.7 + 200 * 0.3)) <= 2);
    QVERIFY(qAbs(dim.green() - int(255 * 0.7 + 30 * 0.3)) <= 2);
}

void TestBrowserLists::thumbnailModelAsksTheCatalogue()
{
    ThumbnailListModel model;
    // All three items carry the same flags, false, false, false, true, yet the roles checked below
    // differ from map to map. The answers therefore come from the catalogue, looked up by key, and
    // not from the item.
    model.items << new ThumbnailItem {QPixmap(10, 10), mapKey(1), "", false, false, false, true}
                << new ThumbnailItem {QPixmap(), mapKey(2), "t", false, false, false, true}
                << new ThumbnailItem {QPixmap(), "unbekannt", "", false, false, false, true};
    const QModelIndex one = model.index(0), two = model.index(1), unknown = model.index(2);
    QCOMPARE(one.data(257).toString(), mapKey(1));
    QCOMPARE(two.data(258).toString(), QStringLiteral("t"));
    QCOMPARE(one.data(259).value<QPixmap>().size(), QSize(10, 10));
    QCOMPARE(one.data(260).toBool(), false);
    QCOMPARE(two.data(260).toBool(), true);
    QCOMPARE(one.data(261).toBool(), true);
    QCOMPARE(one.data(262).toBool(), false);
    QCOMPARE(two.data(262).toBool(), true);
    QCOMPARE(one.data(263).toBool(), true);
    QCOMPARE(one.data(264).toBool(), true);
    QCOMPARE(two.data(264).toBool(), false);
    QCOMPARE(one.data(265).toBool(), true);
    // A key the catalogue does not know has to answer false instead of failing.
    QCOMPARE(unknown.data(261).toBool(), false);
    QCOMPARE(unknown.data(265).toBool(), false);
    QVERIFY(one.data(Qt::DisplayRole).isNull());
    // Asked live: a favourite added now shows at once.
    catalogue->addFavorite(mapKey(1));
    QCOMPARE(one.data(260).toBool(), true);
    // Puts the shared catalogue back as initTestCase left it.
    catalogue->removeFavorite(mapKey(1));
    model.clear();
    QCOMPARE(model.rowCount(), 0);
}

void TestBrowserLists::thumbnailCellGeometry()
{
    ThumbnailListviewItemDelegate delegate;
    // Width is 5 + 256 + 5 + 35 + 5 = 306: margin, picture, gap, button column, margin. Height is
    // 5 + 256 + 5 = 266.
    QCOMPARE(delegate.sizeHint(QStyleOptionViewItem(), QModelIndex()), QSize(306, 266));
    MyUI::setScale(1.5);
    QCOMPARE(delegate.sizeHint(QStyleOptionViewItem(), QModelIndex()), QSize(459, 399));
    // The painting checks below use pixel positions that hold only at scale 1.0.
    MyUI::setScale(1.0);

    ThumbnailListModel model;
    QPixmap thumbnail(256, 256);
    thumbnail.fill(QColor(90, 90, 250));
    model.items << new ThumbnailItem {thumbnail, mapKey(1), "", true, true, true, false};
    const QImage cell = paintCell(delegate, model.index(0), QSize(306, 266), false);
    // The picture covers 5 to 260 in both directions, so these are its first and last pixels and
    // (4, 5) is in the margin.
    QCOMPARE(QColor(cell.pixel(5, 5)), QColor(90, 90, 250));
    QCOMPARE(QColor(cell.pixel(260, 260)), QColor(90, 90, 250));
    QCOMPARE(QColor(cell.pixel(4, 5)), QColor(Qt::white));
    // Map 1 has every button: bookmark, 3D, lessons and coach, centred in the 35 wide column
    // from x = 266, the first at the thumbnail's top.
    bool columnPainted = false;
    // One painted pixel in the row is enough, since the icon's shape and width are not fixed here.
    for (int x = 266; x < 301; ++x)
        columnPainted = columnPainted || QColor(cell.pixel(x, 10)) != QColor(Qt::white);
    QVERIFY(columnPainted);
    // The column ends at 266 + 35 = 301, so nothing may be painted at 302 at any height.
    for (int y = 0; y < 266; ++y)
        QCOMPARE(QColor(cell.pixel(302, y)), QColor(Qt::white));
}

void TestBrowserLists::thumbnailClicksReportTheirPart_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("role"); // 0: nothing
    // A click on the picture reports 259, the model's role for the picture itself.
    QTest::newRow("thumbnail") << QPoint(100, 100) << int(Qt::LeftButton) << 259;
    // The last pixel of the picture still counts, and the right button reports the same as the
    // left.
    QTest::newRow("thumbnail corner, right button")
        << QPoint(260, 260) << int(Qt::RightButton) << 259;
    // Column 2 lies in the margin of 5 left of the picture.
    QTest::newRow("beside the thumbnail") << QPoint(2, 100) << int(Qt::LeftButton) << 0;
    // Column 283 is the middle of the button column, and row 250 is below the last of map 1's four
    // icons.
    QTest::newRow("below the buttons") << QPoint(283, 250) << int(Qt::LeftButton) << 0;
}

void TestBrowserLists::thumbnailClicksReportTheirPart()
{
    QFETCH(QPoint, at);
    QFETCH(int, button);
    QFETCH(int, role);
    ThumbnailListModel model;
    QPixmap thumbnail(256, 256);
    thumbnail.fill(Qt::blue);
    model.items << new ThumbnailItem {thumbnail, mapKey(1), "", true, true, true, false};
    ThumbnailListviewItemDelegate delegate;
    QSignalSpy clicked(&delegate, &ThumbnailListviewItemDelegate::signalButtonClicked);
    // The event counts as handled in every row of the table, including those that report nothing.
    QVERIFY(sendRelease(
        delegate, &model, model.index(0), QRect(0, 0, 306, 266), at, Qt::MouseButton(button)));
    QCOMPARE(clicked.count(), role ? 1 : 0);
    if (role) {
        QCOMPARE(clicked[0][0].toInt(), role);
        QCOMPARE(clicked[0][1].value<QModelIndex>(), model.index(0));
    }
}

void TestBrowserLists::thumbnailButtonsReportTheirRoleInOrder()
{
    // Map 1 has 3D, lessons and coach: four icons stacked 5 pixels apart from the
    // thumbnail's top, in the 35 wide column right of it.
    ThumbnailListModel model;
    // Left unfilled, because nothing is painted here and only the size decides where the buttons
    // are.
    QPixmap thumbnail(256, 256);
    model.items << new ThumbnailItem {thumbnail, mapKey(1), "", true, true, true, false}
                << new ThumbnailItem {thumbnail, mapKey(3), "", false, false, false, true};
    ThumbnailListviewItemDelegate delegate;
    QSignalSpy clicked(&delegate, &ThumbnailListviewItemDelegate::signalButtonClicked);
    IconStore *store = MyUI::iconStore();
    int y = 5;
    for (const auto &button :
        {qMakePair(4, 260), qMakePair(2, 261), qMakePair(17, 263), qMakePair(18, 264)}) {
        const QSize icon = store->pixmap(button.first).size();
        QVERIFY(!icon.isEmpty());
        // Repeats the delegate's layout with the icon's real size. An icon 25 wide starts at 266 +
        // 5 = 271 and has its centre at 283.
        const QPoint centre(
            266 + (35 - icon.width()) / 2 + icon.width() / 2, y + icon.height() / 2);
        QVERIFY(sendRelease(delegate, &model, model.index(0), QRect(0, 0, 306, 266), centre));
        QCOMPARE(clicked.last()[0].toInt(), button.second);
        // The next icon starts 5 pixels below this one.
        y += icon.height() + 5;
    }
    QCOMPARE(clicked.count(), 4);
    // Without 3D, lessons and coach only the bookmark answers; below it nothing does.
    const QSize bookmark = store->pixmap(4).size();
    // For map 1 this spot, 10 pixels below the bookmark, would be on the second icon; for map 3 it
    // has to be empty.
    QVERIFY(sendRelease(delegate, &model, model.index(1), QRect(0, 0, 306, 266),
        QPoint(283, 5 + bookmark.height() + 10)));
    QCOMPARE(clicked.count(), 4);
}

void TestBrowserLists::thumbnailOfUnlistedMapEmitsNothing()
{
    ThumbnailListModel model;
    QPixmap thumbnail(256, 256);
    model.items << new ThumbnailItem {thumbnail, "unbekannt", "", false, false, false, true};
    ThumbnailListviewItemDelegate delegate;
    QSignalSpy clicked(&delegate, &ThumbnailListviewItemDelegate::signalButtonClicked);
    // The click lands on the picture, but without a catalogue entry for the key nothing is
    // reported, though the event still counts as handled.
    QVERIFY(sendRelease(delegate, &model, model.index(0), QRect(0, 0, 306, 266), QPoint(100, 100)));
    QCOMPARE(clicked.count(), 0);
    // Other events are taken as handled without effect.
    QMouseEvent press(
        QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QVERIFY(delegate.editorEvent(&press, &model, QStyleOptionViewItem(), model.index(0)));
}

void TestBrowserLists::thumbnailCellPaintsFrameAndMark()
{
    ThumbnailListModel model;
    QPixmap thumbnail(256, 256);
    thumbnail.fill(QColor(0, 0, 250));
    model.items << new ThumbnailItem {thumbnail, mapKey(1), "", false, false, false, false}
                << new ThumbnailItem {thumbnail, mapKey(2), "", false, false, false, true};
    ThumbnailListviewItemDelegate delegate;
    const QImage installed = paintCell(delegate, model.index(0), QSize(306, 266), true);
    // Row 5 is the top edge of the picture, so the frame of a selected cell is drawn over the
    // picture and not around it.
    QCOMPARE(QColor(installed.pixel(100, 5)), QColor(Qt::red));
    QCOMPARE(QColor(installed.pixel(100, 100)), QColor(0, 0, 250));
    const QImage missing = paintCell(delegate, model.index(1), QSize(306, 266), true);
    // At half opacity over the cell colour (half over white), framed in black, the download
    // mark in the middle.
    const QColor faded(missing.pixel(20, 100));
    // Red: the cell colour 30 half over white gives 142.5, and half of that with the picture's 0
    // gives 71. Green goes from 200 to 227.5 to 113, blue from 30 to 142.5 to 196 with the
    // picture's 250. The cell is painted as selected, yet the plain background colour is what goes
    // in.
    QVERIFY(qAbs(faded.red() - 71) <= 3 && qAbs(faded.green() - 113) <= 3
        && qAbs(faded.blue() - 196) <= 3);
    const QColor frame(missing.pixel(100, 5));
    // Only upper limits, both well below the faded 71 and 196, since the frame is blended too.
    QVERIFY(frame.red() < 60 && frame.blue() < 120);
    // The middle of the picture is 5 + 128 = 133.
    QVERIFY(QColor(missing.pixel(133, 133)) != faded);
    // Nothing is painted without a thumbnail.
    model.items[1]->pixmap = QPixmap();
    const QImage empty = paintCell(delegate, model.index(1), QSize(306, 266), true);
    QCOMPARE(QColor(empty.pixel(133, 133)), QColor(Qt::white));
}

void TestBrowserLists::tableWidgetFiltersPlainMouseMoves()
{
    TableWidgetUi2 table;
    QCOMPARE(table.objectName(), QStringLiteral("TableWidgetUi2"));
    auto *list = qobject_cast<QListView *>(table.table());
    QVERIFY(list);
    QCOMPARE(list->model(), static_cast<QAbstractItemModel *>(table.model));
    QVERIFY(list->isWrapping());
    QCOMPARE(list->focusPolicy(), Qt::NoFocus);
    table.setTitle("Inhalt");
    QCOMPARE(table.ui->lblTitelText->text(), QStringLiteral("Inhalt"));
    table.clearTitle();
    QVERIFY(table.ui->lblTitelText->text().isEmpty());

    QMouseEvent plain(
        QEvent::MouseMove, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent withCtrl(
        QEvent::MouseMove, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    // A true result means the event stops here and the list does not see it. With Ctrl held the
    // move passes through.
    QVERIFY(table.eventFilter(list->viewport(), &plain));
    QVERIFY(!table.eventFilter(list->viewport(), &withCtrl));

    for (int i = 0; i < 60; ++i)
        table.model->items << new MyListItem {QString("Karte %1").arg(i), QIcon(), "", ""};
    // The items were added behind the model's back, so the view has to be told before it can lay
    // them out.
    emit table.model->layoutChanged();
    table.resize(700, 200);
    // The list needs a real size and its 60 rows laid out before there is a range to scroll.
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    list->horizontalScrollBar()->setSliderPosition(200);
    QVERIFY(list->horizontalScrollBar()->sliderPosition() > 0);
    table.slotBtnClicked(23);
    QCOMPARE(list->horizontalScrollBar()->sliderPosition(), 0);
    // At the start already, a further click has to leave the position at 0.
    table.slotBtnClicked(23);
    QCOMPARE(list->horizontalScrollBar()->sliderPosition(), 0);
}

void TestBrowserLists::viewSelectionModes()
{
    ViewSelection selection;
    QSignalSpy clicked(selection.buttonGroup, QOverload<int>::of(&QButtonGroup::buttonClicked));
    // The mode is -1 as long as no button is checked.
    QCOMPARE(selection.mode(), -1);
    QVERIFY(selection.ui->btnShowPreview->isHidden());
    QVERIFY(selection.ui->btnShowPreviewLarge->isHidden());
    // No button has the id 7, so the call changes nothing and sends no signal.
    selection.setMode(7);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(selection.mode(), -1);
    selection.setMode(2);
    QCOMPARE(selection.mode(), 2);
    QVERIFY(selection.ui->btnShowPreviewLarge->isChecked());
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked[0][0].toInt(), 2);
    // Setting the mode that is already active still counts as a click: one from before plus two
    // here make 3.
    selection.setMode(1);
    selection.setMode(1);
    QCOMPARE(selection.mode(), 1);
    QCOMPARE(clicked.count(), 3);
    QCOMPARE(clicked[2][0].toInt(), 1);
    QCOMPARE(selection.buttonGroup->id(selection.ui->btnShowPreview), 3);
    QCOMPARE(selection.buttonGroup->id(selection.ui->btnShowList), 0);
    // The text is spoiled first, so that the check proves retranslate writes it again.
    selection.ui->btnShowList->setToolTip("x");
    selection.retranslate();
    QCOMPARE(selection.ui->btnShowList->toolTip(), QStringLiteral("Liste"));
    QCOMPARE(selection.ui->btnShowPreview->toolTip(),
        QStringLiteral("Detaillierte Doppelseitenvorschau"));
}

void TestBrowserLists::mapTitleFormKeepsItsDividerThin()
{
    QWidget widget;
    Ui::KartenTitelWidget3 form;
    form.setupUi(&widget);
    QCOMPARE(widget.objectName(), QStringLiteral("KartenTitelWidget3"));
    QCOMPARE(form.horizontalLayout_4->spacing(), 25);
    QCOMPARE(form.verticalLayout_7->contentsMargins(), QMargins(31, 0, 0, 8));
    QCOMPARE(form.tableWidgetKartenTitel->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // The sizes go down and then far up, so a divider that grows with the window would be caught.
    for (const QSize &size : {QSize(1163, 697), QSize(400, 300), QSize(1900, 1000)}) {
        widget.resize(size);
        // Lets the layout settle before the widths are read.
        QCoreApplication::processEvents();
        QCOMPARE(form.line->width(), 1);
        // The divider takes the full height less 10: 687 in a window 697 high.
        QCOMPARE(form.line->height(), widget.height() - 10);
        QVERIFY(form.widget_8->width() > 1 && form.widget_6->width() > 1);
    }
}

void TestBrowserLists::editionModelLooksUpTheEditionList()
{
    // One edition with a 120 x 160 cover, one without; the third id is not in the list.
    QMap<QString, ProduktInfo> &editions
        = ZRApplication::instance()->plattform()->produktManager()->produkte();
    ProduktInfo covered;
    covered.productId = "900100";
    covered.title = "Weltatlas";
    covered.atlasId = "A1";
    covered.image = QImage(120, 160, QImage::Format_RGB32);
    covered.image.fill(Qt::blue);
    // Copies title and atlas from the first edition, so the two differ only in number and cover.
    ProduktInfo bare = covered;
    bare.productId = "900200";
    bare.image = QImage();
    editions.insert(covered.productId, covered);
    editions.insert(bare.productId, bare);
    // The unknown id stands in the middle, so a model that skipped it would shift the last row.
    const QStringList ids {"900100", "123456", "900200"};
    ProduktListModel model;
    QCOMPARE(model.rowCount(), 0);
    // The model keeps a pointer to this list, so the list has to outlive it and later changes show
    // without another call.
    model.productIds = &ids;
    QCOMPARE(model.rowCount(), 3);
    const QModelIndex known = model.index(0), unknown = model.index(1), noCover = model.index(2);
    QCOMPARE(known.data(257).toString(), QStringLiteral("900100"));
    QCOMPARE(known.data(258).toString(), QStringLiteral("A1"));
    QCOMPARE(known.data(259).toString(), QStringLiteral("Weltatlas"));
    QCOMPARE(known.data(260).value<QPixmap>().toImage(), covered.image);
    QCOMPARE(known.data(264).toDouble(), 36.0);
    QVERIFY(known.data(Qt::DisplayRole).isNull());
    // An edition without a cover shows the default picture from the application's store.
    QCOMPARE(noCover.data(260).value<QPixmap>().toImage(),
        ZRApplication::instance()->startIconStore()->pixmap(19).toImage()); // "defaultcover"
    QVERIFY(!noCover.data(260).value<QPixmap>().isNull());
    QCOMPARE(model.flags(known), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // An id missing from the edition list keeps its row but can be neither selected nor clicked.
    QCOMPARE(model.flags(unknown), Qt::NoItemFlags);
    QVERIFY(unknown.data(259).isNull());
    QVERIFY(unknown.data(260).isNull());

    // The cover is measured 80 high with its aspect kept: 60 + 2 * 36 + 10 wide.
    ProduktListviewItemDelegate delegate;
    QCOMPARE(delegate.sizeHint(QStyleOptionViewItem(), known).width(), 142);

    // Looked up at every call: an edition removed from the list turns its row dimmed.
    editions.remove(covered.productId);
    // The list of ids has not changed, so the old index still names the same row; only its edition
    // is gone.
    QCOMPARE(model.flags(known), Qt::NoItemFlags);
    QVERIFY(known.data(257).isNull());
    // The application's list outlives this slot, so the second edition is taken out again as well.
    editions.remove(bare.productId);
    model.clear();
    QCOMPARE(model.rowCount(), 0);
}

void TestBrowserLists::topBarFitsOneRowOfCells_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("topics");
    QTest::addColumn<int>("gap"); // int(s * 3 + int(s * 10))
    QTest::newRow("no topics") << 1.0 << QString() << 13;
    QTest::newRow("two topics") << 1.0 << QString("a\t1,2,3\tEins\t0\nb\t1,2,3\tZwei\t1\n") << 13;
    // The gap is cut to a whole number: 4.5 + 15 = 19.5 becomes 19. At scale 1.0 it is 3 + 10 =
    // 13.
    QTest::newRow("two topics at 1.5")
        << 1.5 << QString("a\t1,2,3\tEins\t0\nb\t1,2,3\tZwei\t1\n") << 19;
}

void TestBrowserLists::topBarFitsOneRowOfCells()
{
    QFETCH(double, scale);
    QFETCH(QString, topics);
    QFETCH(int, gap);
    // Set before the bar is built, so that margins and cells are measured at the same scale.
    MyUI::setScale(scale);
    const QString file = dir.filePath("vz_bar.txt");
    QVERIFY(testtools::writeFile(file, topics.toUtf8()));
    VZCatalog vz;
    vz.load(file);
    // The icons must be in place before the catalogue is handed over, because that is when the
    // cells are measured.
    for (const auto &e : vz.entries())
        e.second->icon = QPixmap(40, 40);
    TopBarWidget2 bar;
    QCOMPARE(bar.objectName(), QStringLiteral("TopBarWidget2"));
    // Without a catalogue no model is created and the list stays without one.
    bar.setVZCatalogue(nullptr);
    QVERIFY(!bar.vzModel && !bar.ui->lv->model());
    bar.setVZCatalogue(&vz);
    QCOMPARE(bar.ui->lv->model(), static_cast<QAbstractItemModel *>(bar.vzModel));
    QCOMPARE(bar.ui->lv->model()->rowCount(), int(vz.entries().size()));
    const int cell = bar.delegate->maxHeight();
    // With no topics the cell height is 0, and the bar shrinks to its top margin and the gap.
    QCOMPARE(cell == 0, topics.isEmpty());
    QCOMPARE(bar.ui->lv->minimumHeight(), cell + gap);
    const QMargins m = bar.ui->horizontalLayout->contentsMargins();
    QCOMPARE(m.bottom(), 0);
    // Cut to a whole number as well: 5 * 1.5 = 7.5 gives 7.
    QCOMPARE(m.top(), int(5 * scale));
    QCOMPARE(bar.maximumHeight(), m.top() + cell + gap);
    // A refill measures anew rather than growing on the last fill's maximum.
    bar.setVZCatalogue(&vz);
    QCOMPARE(bar.delegate->maxHeight(), cell);
}

void TestBrowserLists::topBarSetsSubjectGroupLayoutOnce()
{
    const QString file = dir.filePath("sg_bar.txt");
    QVERIFY(testtools::writeFile(file, "natur\t10,120,10\tNatur\t4\n"));
    SGCatalog sg;
    sg.load(file);
    TopBarWidget2 bar;
    // The list starts out with two rows, filled from left to right; only the first group catalogue
    // changes this.
    QCOMPARE(bar.ui->lv->flow(), QListView::LeftToRight);
    QCOMPARE(bar.ui->lv->maxRows, 2);
    bar.setSGCatalogue(&sg);
    QCOMPARE(bar.ui->lv->maxRows, 1);
    QCOMPARE(bar.ui->lv->flow(), QListView::TopToBottom);
    QCOMPARE(bar.ui->lv->model(), static_cast<QAbstractItemModel *>(bar.sgModel));
    // A page that changes the list's set-up keeps it across the next refill.
    bar.ui->lv->maxRows = 3;
    bar.ui->lv->setFlow(QListView::LeftToRight);
    bar.setSGCatalogue(&sg);
    QCOMPARE(bar.ui->lv->maxRows, 3);
    QCOMPARE(bar.ui->lv->flow(), QListView::LeftToRight);
    // The height still allows for a single row of cells, although maxRows is now 3.
    QCOMPARE(bar.ui->lv->minimumHeight(), bar.delegate->maxHeight() + 13);
}

void TestBrowserLists::topBarKeepsPlainDragsAndKeysFromTheList()
{
    const QString file = dir.filePath("vz_drag.txt");
    QVERIFY(testtools::writeFile(file, "a\t1,2,3\tEins\t0\nb\t1,2,3\tZwei\t1\n"));
    VZCatalog vz;
    vz.load(file);
    for (const auto &e : vz.entries()) {
        e.second->icon = QPixmap(40, 40);
        // Unused topics cannot be selected, so without this the drag could not show any
        // difference.
        e.second->used = true;
    }
    TopBarWidget2 bar;
    bar.setVZCatalogue(&vz);
    bar.resize(600, 200);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    ListView *lv = bar.ui->lv;
    const QPoint first = lv->visualRect(lv->model()->index(0, 0)).center();
    const QPoint second = lv->visualRect(lv->model()->index(1, 0)).center();
    // If both cells lay at the same place, the drag would prove nothing.
    QVERIFY(first != second);

    // A drag from the first cell to the second: plain, it leaves the selection alone; with
    // Ctrl held the list sees it and the selection follows the mouse.
    for (const Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ControlModifier}) {
        // Both passes start from an empty selection, so the second cannot inherit the result of
        // the first.
        lv->clearSelection();
        QTest::mousePress(lv->viewport(), Qt::LeftButton, Qt::NoModifier, first);
        QCOMPARE(lv->currentIndex().row(), 0);
        // During a drag the event has no button of its own, only the left one as held down. It
        // goes through sendEvent so that the bar's event filter takes part.
        QMouseEvent move(QEvent::MouseMove, second, lv->viewport()->mapToGlobal(second),
            Qt::NoButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(lv->viewport(), &move);
        QTest::mouseRelease(lv->viewport(), Qt::LeftButton, modifiers, second);
        // The second topic may be selected only in the pass with Ctrl.
        QCOMPARE(lv->selectionModel()->isSelected(lv->model()->index(1, 0)),
            modifiers != Qt::NoModifier);
    }

    lv->setCurrentIndex(lv->model()->index(0, 0));
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(lv, &right);
    // Left to itself the list would move on to the second topic; the bar keeps the key away from
    // it.
    QCOMPARE(lv->currentIndex().row(), 0);
}

void TestBrowserLists::editionListSizesToItsRows()
{
    ProduktListview view;
    QCOMPARE(view.objectName(), QStringLiteral("ProduktListview"));
    QStringList ids;
    for (int i = 0; i < 8; ++i)
        ids << QString::number(900100 + i);
    // A missing list of ids must not create a model.
    view.setProducts(nullptr, 1);
    QVERIFY(!view.model);
    view.setProducts(&ids, 1);
    // Measured once and used again for two rows below, so a refill has to arrive at the same cell
    // height.
    const int cell = view.delegate->maxHeight();
    QVERIFY(cell > 0);
    QCOMPARE(view.ui->listView->minimumHeight(), 13 + cell);
    QCOMPARE(view.ui->verticalLayout->contentsMargins().bottom(), 0);
    view.setProducts(&ids, 2);
    // The second argument sets how many rows of cells the height allows for; the model still holds
    // all 8 editions.
    QCOMPARE(view.ui->listView->minimumHeight(), 13 + 2 * cell);
    QCOMPARE(view.model->rowCount(), 8);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    // The filter is called directly, and true means the list would never receive the key.
    QVERIFY(view.eventFilter(view.ui->listView, &key));
}

int main(int argc, char **argv)
{
    // The edition model reads the application's edition list; its settings stay in a
    // folder of this run.
    QTemporaryDir home;
    // The folders are redirected before the application object exists, so that nothing it reads or
    // writes while starting touches the user's own.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    // A plain QApplication would not do: the edition tests reach the edition list and the default
    // cover through ZRApplication::instance.
    ZRApplication application({}, argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    TestBrowserLists test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_browserlists.moc"
