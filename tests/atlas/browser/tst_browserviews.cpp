// The view switcher of the list pages and the page badges: counter texts, which widgets
// and stack page each view shows, and the left-page labels of double pages; the contents
// table following the front map; the subject-group page pressed group by group; the cover
// flow's arrows clicked where they are drawn.
#include "annotation/ClickItems.h"
#include "browser/CfScene.h"
#include "browser/ContentHelper2.h"
#include "browser/KartenTitelWidget3.h"
#include "browser/MyListModel.h"
#include "browser/PageDoppelseiten2.h"
#include "browser/PageFavoriten2.h"
#include "browser/PageSachgruppen2.h"
#include "browser/PageVerzeichnis2.h"
#include "browser/ViewSelection.h"
#include "browser/ViewsWidgetUi2.h"
#include "catalogue/CatalogueTables.h"
#include "catalogue/SGCatalog.h"
#include "catalogue/TopicEntry.h"
#include "catalogue/VZCatalog.h"
#include "catalogue/ZRMapManager.h"
#include "core/Settings.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"

#include "../../TestTools.h"
#include "../mapview/MapViewTestTools.h"
#include "WheelTestTools.h"
#include "browser/imagewheel/TSVK_CImageWheel.h"
#include "mapview/MainGraphicsView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "ui_ViewsWidgetUi2.h"

#include <algorithm>

namespace {

// A loaded catalogue that is the program's current one until it goes.
struct CurrentCatalogue
{
    ZRMapManager manager;
    ~CurrentCatalogue() { ZRMapManager::setCurrent(nullptr); }
};

// Writes the maps as the edition's catalogue in the folder, loads it and makes it current.
void loadCurrentCatalogue(CurrentCatalogue &current, const QTemporaryDir &dir,
    const QString &product, const QString &maps, bool pageThumbnails)
{
    const QString file = dir.filePath("zr1_" + product + ".xml");
    QVERIFY(
        testtools::writeFile(file, ("<?xml version=\"1.0\"?><tpx>" + maps + "</tpx>").toUtf8()));
    CatalogueContext context;
    context.productId = product;
    context.materialPath = dir.filePath("Material");
    if (pageThumbnails)
        context.pageThumbnailFolder = dir.filePath("Seiten");
    current.manager.setContext(context);
    QSignalSpy finished(&current.manager, &ZRMapManager::signalMapManagerFinished);
    current.manager.loadCatalogue(file);
    QVERIFY(finished.count() == 1 || finished.wait(20000));
    ZRMapManager::setCurrent(&current.manager);
}

// The page image that makes pages `page` and `page + 1` one double page.
bool writeDoublePageImage(const QTemporaryDir &dir, const QString &product, int page)
{
    return testtools::writeFile(dir.filePath(QStringLiteral("Seiten/S_%1_%2_%3.ialpha")
                                                 .arg(product)
                                                 .arg(page, 3, 10, QLatin1Char('0'))
                                                 .arg(page + 1, 3, 10, QLatin1Char('0'))),
        "x");
}

// Bounding box, in viewport pixels, of the drawn pixels of a colour in one half of a frame.
QRect colourBox(const QImage &frame, const QColor &colour, bool leftHalf)
{
    QRect box;
    const int from = leftHalf ? 0 : frame.width() / 2;
    const int to = leftHalf ? frame.width() / 2 : frame.width();
    for (int y = 0; y < frame.height(); ++y)
        for (int x = from; x < to; ++x)
            if (nearColour(frame.pixelColor(x, y), colour, 20))
                box |= QRect(x, y, 1, 1);
    return box;
}

// A theme folder and twenty thumbnails of distinct colours with map ids 900100_000_01_01 on.
bool writeWheelList(
    const QTemporaryDir &dir, const QString &theme, QStringList &paths, QStringList &ids)
{
    if (!writeTheme(theme))
        return false;
    for (int i = 0; i < 20; ++i) {
        paths << dir.filePath(QStringLiteral("T_%1.ialpha").arg(i));
        ids << QStringLiteral("900100_%1_01_01").arg(i, 3, 10, QLatin1Char('0'));
        if (!writeSolidIalpha(paths.last(), entryColour(i)))
            return false;
    }
    return true;
}

} // namespace

class tst_BrowserViews : public QObject
{
    Q_OBJECT

private slots:
    // The arrows of the cover flow's control bar answer a click where they are drawn: at
    // their top and at their foot; a click just under an arrow turns nothing. The left arrow
    // brings the previous map to the front, the right arrow the next one.
    void coverFlowArrowsAnswerWhereDrawn_data()
    {
        QTest::addColumn<bool>("left");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("step");
        QTest::newRow("left arrow, top") << true << 0.1 << -1;
        QTest::newRow("left arrow, foot") << true << 0.9 << -1;
        QTest::newRow("right arrow, top") << false << 0.1 << 1;
        QTest::newRow("under the right arrow") << false << 1.15 << 0;
    }

    void coverFlowArrowsAnswerWhereDrawn()
    {
        QFETCH(bool, left);
        QFETCH(double, height);
        QFETCH(int, step);
        QTemporaryDir dir;
        const QString theme = dir.filePath("theme");
        QStringList paths;
        QStringList ids;
        QVERIFY(writeWheelList(dir, theme, paths, ids));
        ViewsWidgetUi2 views;
        views.resize(1500, 560);
        views.show();
        QVERIFY(QTest::qWaitForWindowExposed(&views));
        CfScene *scene = views.coverFlowScene;
        scene->setImageList(paths, ids);
        scene->setThemeFolder(theme);
        const int start = 5;
        scene->setCurrentMap(ids.at(start));
        MainGraphicsView *view = views.ui->coverFlowView;
        auto settled = [&] {
            TSVK_CImageWheel *wheel = scene->hasWheel() ? scene->wheel() : nullptr;
            return wheel && wheel->initialised && !wheel->isAnimating() && wheel->stepMode == 0
                && wheel->speed == 0.0f && scene->currentIndex() >= 0;
        };
        QVERIFY(QTest::qWaitFor(
            [&] {
                view->viewport()->update();
                return settled();
            },
            30000));
        QCOMPARE(scene->currentIndex(), start);
        const QImage frame = mapviewtest::drawnPixels(*view);
        QVERIFY(!frame.isNull());
        const QRect arrow = colourBox(frame, kArrowColour, left);
        QVERIFY2(arrow.height() > 20 && arrow.width() > 5,
            qPrintable(QStringLiteral("arrow drawn at %1,%2 %3x%4 of %5x%6")
                           .arg(arrow.x())
                           .arg(arrow.y())
                           .arg(arrow.width())
                           .arg(arrow.height())
                           .arg(frame.width())
                           .arg(frame.height())));

        const QPoint at(arrow.center().x(), arrow.top() + int(height * arrow.height()));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        // One click, one picture: the ring steps on and settles on the neighbour. Press and
        // release leave the wheel animating, so it is not settled before the next frames.
        QVERIFY(!settled());
        QVERIFY(QTest::qWaitFor(
            [&] {
                view->viewport()->update();
                return settled();
            },
            30000));
        QCOMPARE(scene->currentIndex(), start + step);
    }

    // A map asked for while the cover flow is not shown stands in front once it is, also
    // when the list was replaced in between and holds the map at another place.
    void coverFlowJumpFollowsAReplacedList()
    {
        QTemporaryDir dir;
        const QString theme = dir.filePath("theme");
        QStringList paths;
        QStringList ids;
        QVERIFY(writeWheelList(dir, theme, paths, ids));
        ViewsWidgetUi2 views;
        views.resize(1200, 500);
        CfScene *scene = views.coverFlowScene;
        scene->setImageList(paths, ids);
        scene->setThemeFolder(theme);
        scene->setCurrentMap(ids.at(3));
        // As a list of the history: the newest entry first, the others one place on.
        paths.move(19, 0);
        ids.move(19, 0);
        scene->setImageList(paths, ids);
        // No frames are asked for while nothing shows the wheel.
        const QList<QTimer *> timers = scene->findChildren<QTimer *>();
        QVERIFY(!timers.isEmpty());
        QTRY_VERIFY(std::none_of(
            timers.begin(), timers.end(), [](QTimer *timer) { return timer->isActive(); }));
        views.show();
        QVERIFY(QTest::qWaitForWindowExposed(&views));
        MainGraphicsView *view = views.ui->coverFlowView;
        QVERIFY(QTest::qWaitFor(
            [&] {
                view->viewport()->update();
                TSVK_CImageWheel *wheel = scene->hasWheel() ? scene->wheel() : nullptr;
                return wheel && wheel->initialised && !wheel->isAnimating()
                    && scene->currentIndex() >= 0;
            },
            30000));
        QCOMPARE(scene->currentMapId(), QStringLiteral("900100_003_01_01"));
        QCOMPARE(scene->currentIndex(), 4);
    }

    void counterText_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("one map") << 0 << 1 << "1 Karte";
        QTest::newRow("no map") << 0 << 0 << "0 Karten";
        QTest::newRow("place") << 3 << 7 << "Karte 3/7";
        QTest::newRow("hidden") << -1 << 0 << QString();
    }

    void counterText()
    {
        QFETCH(int, position);
        QFETCH(int, count);
        QFETCH(QString, text);
        ViewsWidgetUi2 views;
        views.show();
        views.setMapCounter(position, count);
        QCOMPARE(views.ui->lblCountText->isVisible(), !text.isEmpty());
        if (!text.isEmpty())
            QCOMPARE(views.ui->lblCountText->text(), text);
    }

    // A counter set while the list shows stays hidden until the cover flow is shown again;
    // a retranslation before any counter hides it.
    void counterFollowsView()
    {
        ViewsWidgetUi2 views;
        views.show();
        views.retranslate();
        QVERIFY(!views.ui->lblCountText->isVisible());
        views.showView(0);
        views.setMapCounter(2, 5);
        QVERIFY(!views.ui->lblCountText->isVisible());
        views.showView(1);
        QVERIFY(views.ui->lblCountText->isVisible());
        QCOMPARE(views.ui->lblCountText->text(), QStringLiteral("Karte 2/5"));
    }

    void showView_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("stack");
        QTest::addColumn<bool>("caption");
        QTest::newRow("list") << 0 << 1 << false;
        QTest::newRow("cover flow") << 1 << 0 << true;
        QTest::newRow("out of range") << 7 << 0 << true;
    }

    void showView()
    {
        QFETCH(int, view);
        QFETCH(int, stack);
        QFETCH(bool, caption);
        ViewsWidgetUi2 views;
        views.show();
        QCOMPARE(views.checkedView(), 1);
        views.showView(view);
        QCOMPARE(views.ui->stackedWidget->currentIndex(), stack);
        QCOMPARE(views.ui->wTitel->isVisible(), caption);
        if (view <= 3)
            QCOMPARE(views.checkedView(), view);
    }

    // A view button reports its id, the one already checked as well.
    void selectViewReports()
    {
        ViewsWidgetUi2 views;
        QSignalSpy chosen(&views, &ViewsWidgetUi2::signalViewSelection);
        views.selectView(0);
        views.selectView(0);
        QCOMPARE(chosen.count(), 2);
        QCOMPARE(chosen.last().first().toInt(), 0);
    }

    void pageBadge_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("label");
        QTest::newRow("two digits") << "900100_012_013"
                                    << "12";
        QTest::newRow("leading zeros") << "900100_002_003"
                                       << "02";
        QTest::newRow("three digits") << "900100_100_101"
                                      << "100";
        QTest::newRow("cover") << "900100_-01_-02"
                               << "U1";
    }

    void pageBadge()
    {
        QFETCH(QString, id);
        QFETCH(QString, label);
        QCOMPARE(PageDoppelseiten2::pageBadgeText(id), label);
    }

    // Badges are 25 x 12 at scale 1 and take the background colour at their edge.
    void badgePicture()
    {
        const QImage badge = ContentHelper2::badgePixmap("12", QColor(200, 0, 0)).toImage();
        QCOMPARE(badge.size(), QSize(25, 12));
        QCOMPARE(QColor(badge.pixel(0, 0)), QColor(200, 0, 0));
        bool white = false;
        for (int x = 0; x < badge.width(); ++x)
            for (int y = 0; y < badge.height(); ++y)
                white = white || qGray(badge.pixel(x, y)) > 200;
        QVERIFY(white);
    }

    // Topics without subtopics all have a row of the same title: the table selects the row
    // of the front map's own topic.
    void contentsTableFollowsTheFrontMapsTopic()
    {
        QTemporaryDir dir;
        Settings::setSettingsFilePath(dir.filePath("kartovia.conf"));
        const QString product = QStringLiteral("777002");
        // Two maps per double page (pages 1, 3 and 5), each page in a topic of its own.
        QString maps;
        const QStringList topics = {"Alpha", "Beta", "Gamma"};
        QVERIFY(QDir().mkpath(dir.filePath("Seiten")));
        for (int n = 0; n < topics.size(); ++n) {
            const int page = 2 * n + 1;
            for (int figure : {1, 2})
                maps += QStringLiteral("<karte><ZRKART_ID>%1_%2_01_%5</ZRKART_ID><titel>Karte "
                                       "%2 %5</titel><seite>%3</seite><hauptthema>%4"
                                       "</hauptthema></karte>")
                            .arg(product)
                            .arg(page, 3, 10, QLatin1Char('0'))
                            .arg(page)
                            .arg(topics.at(n))
                            .arg(figure, 2, 10, QLatin1Char('0'));
            QVERIFY(writeDoublePageImage(dir, product, page));
        }
        CurrentCatalogue catalogue;
        loadCurrentCatalogue(catalogue, dir, product, maps, true);
        if (QTest::currentTestFailed())
            return;

        PageVerzeichnis2 page;
        page.fillTable(0);
        QAbstractItemModel *model = page.table->model();
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(
            model->index(1, 0).data(Qt::UserRole + 3), model->index(0, 0).data(Qt::UserRole + 3));
        for (int row : {1, 2, 0}) {
            const QString id = model->index(row, 0).data(Qt::UserRole + 1).toString();
            QVERIFY(id.contains("_01_01#"));
            // As the wheel reports the row's second map coming to the front.
            emit page.coverFlowScene->signalFrontFrame(QString(id).replace("_01_01#", "_01_02#"));
            QCOMPARE(page.selectedTableMapId(), id);
        }
    }

    // A double page whose maps name no subtopic has no title and no table row: pressing a
    // later topic still selects that topic's own first double page.
    void doublePageTopicSelectsItsOwnRow()
    {
        QTemporaryDir dir;
        Settings::setSettingsFilePath(dir.filePath("kartovia.conf"));
        const QString product = QStringLiteral("777004");
        // Pages 1, 3 and 5, one map each; the first map has no subtopic.
        const QStringList topics = {"Alpha", "Beta", "Gamma"};
        const QStringList subtopics = {"", "Süd", "Łódź"};
        QString maps;
        QVERIFY(QDir().mkpath(dir.filePath("Seiten")));
        for (int n = 0; n < topics.size(); ++n) {
            const int page = 2 * n + 1;
            maps += QStringLiteral("<karte><ZRKART_ID>%1_%2_01_01</ZRKART_ID><titel>Karte %2"
                                   "</titel><seite>%3</seite><hauptthema>%4</hauptthema>%5"
                                   "</karte>")
                        .arg(product)
                        .arg(page, 3, 10, QLatin1Char('0'))
                        .arg(page)
                        .arg(topics.at(n))
                        .arg(subtopics.at(n).isEmpty()
                                ? QString()
                                : "<unterthema>" + subtopics.at(n) + "</unterthema>");
            QVERIFY(writeDoublePageImage(dir, product, page));
        }
        CurrentCatalogue catalogue;
        loadCurrentCatalogue(catalogue, dir, product, maps, true);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(testtools::writeFile(dir.filePath("vz_titel.txt"),
            "a\t10,10,120\tAlpha\t0\nb\t10,120,10\tBeta\t1\ng\t120,10,10\tGamma\t2\n"));
        VZCatalog vz;
        vz.load(dir.filePath("vz_titel.txt"));
        QCOMPARE(int(vz.entries().size()), 3);
        for (const auto &entry : vz.entries())
            entry.second->used = true;

        PageDoppelseiten2 page;
        page.vzCatalogue = &vz;
        page.resize(1196, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.updateContent(0);
        QAbstractItemModel *model = page.table->model();
        QCOMPARE(model->rowCount(), 2);
        QAbstractItemView *top = page.topTable;
        QCOMPARE(top->model()->rowCount(), 3);
        for (int row : {2, 1}) {
            const QModelIndex index = top->model()->index(row, 0);
            top->scrollTo(index);
            QTest::mouseClick(top->viewport(), Qt::LeftButton, {}, top->visualRect(index).center());
            const QString pageId = QStringLiteral("%1_%2_%3")
                                       .arg(product)
                                       .arg(2 * row + 1, 3, 10, QLatin1Char('0'))
                                       .arg(2 * row + 2, 3, 10, QLatin1Char('0'));
            QTRY_COMPARE(page.selectedTableMapId(), pageId);
            QCOMPARE(model->index(row - 1, 0).data(MyListModel::ROLE_TITLE).toString(),
                subtopics.at(row));
        }
    }

    // The subject-group page pressed group by group in its top bar: its subgroups with their
    // map counts, the single "Kein Unterthema vorhanden" row of a group filed without
    // subgroups, the table as high as its rows, and the cover flow always in colour 250. A
    // first group without maps hides the table and the map-title table.
    void subjectGroupPagePressedGroupByGroup()
    {
        QTemporaryDir dir;
        Settings::setSettingsFilePath(dir.filePath("kartovia.conf"));
        QVERIFY(testtools::writeFile(
            dir.filePath("colors.txt"), "170\t10,10,10\n160\t20,20,20\n250\t1,2,250\n"));
        loadSkinColors(dir.filePath("colors.txt"), true);
        const QString product = QStringLiteral("777003");
        // Group 1: "Klima" with twelve maps, "Boden", "Wasser" and "Luft" with one each;
        // group 2: three maps without a subgroup; group 3 only in the group list.
        QString maps;
        int n = 0;
        auto addMap = [&](const QString &topics) {
            ++n;
            maps += QStringLiteral("<karte><ZRKART_ID>%1_%2_01_01</ZRKART_ID><titel>Karte %3"
                                   "</titel><seite>%3</seite>%4</karte>")
                        .arg(product)
                        .arg(n, 3, 10, QLatin1Char('0'))
                        .arg(n)
                        .arg(topics);
        };
        const QString natur = QStringLiteral("<ThemaTKS code=\"1.0.0\">Natur</ThemaTKS>");
        const QStringList subgroups = {"Klima", "Boden", "Wasser", "Luft"};
        for (int k = 0; k < subgroups.size(); ++k)
            for (int i = 0; i < (k == 0 ? 12 : 1); ++i)
                addMap(natur
                    + QStringLiteral("<UnterthemaTKS code=\"1.%1.0\">%2</UnterthemaTKS>")
                          .arg(k + 1)
                          .arg(subgroups.at(k)));
        for (int i = 0; i < 3; ++i)
            addMap(QStringLiteral("<ThemaTKS code=\"2.0.0\">Politik</ThemaTKS>"));
        CurrentCatalogue catalogue;
        loadCurrentCatalogue(catalogue, dir, product, maps, false);
        if (QTest::currentTestFailed())
            return;
        // The empty group stands first in the group list.
        QVERIFY(testtools::writeFile(dir.filePath("sg_titel.txt"),
            "leer\t10,10,120\tLeer\t3\nnatur\t10,120,10\tNatur\t1\n"
            "politik\t120,10,10\tPolitik\t2\n"));
        SGCatalog groups;
        groups.load(dir.filePath("sg_titel.txt"));
        QCOMPARE(groups.groups().size(), 3);
        // As the overview window does: groups that hold maps can be pressed.
        for (int g : catalogue.manager.usedSubjectGroups())
            if (TopicEntry *entry = groups.entry(g))
                entry->used = true;

        PageSachgruppen2 page;
        page.sgCatalogue = &groups;
        page.resize(1196, 474);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.updateContent(0);
        QVERIFY(!page.table->isVisibleTo(&page));
        QVERIFY(!page.mapTitleWidget->isVisibleTo(&page));

        QAbstractItemView *top = page.topTable;
        QCOMPARE(top->model()->rowCount(), 3);
        auto *model = static_cast<MyListModel *>(page.table->model());
        auto press = [&](int row) {
            page.coverFlowScene->setTitleBackground(QColor(9, 9, 9));
            const QModelIndex index = top->model()->index(row, 0);
            top->scrollTo(index);
            QTest::mouseClick(top->viewport(), Qt::LeftButton, {}, top->visualRect(index).center());
        };
        auto titles = [&] {
            QStringList list;
            for (int r = 0; r < model->rowCount(); ++r)
                list << model->index(r, 0).data(MyListModel::ROLE_TITLE).toString();
            return list;
        };
        auto badge = [&](int row, QIcon::Mode mode) {
            const QIcon icon = model->index(row, 0).data(MyListModel::ROLE_ICON).value<QIcon>();
            return icon.pixmap(QSize(25, 12), mode, QIcon::On).toImage();
        };

        press(1);
        QTRY_COMPARE(titles(), subgroups);
        QCOMPARE(page.coverFlowScene->titleBackground(), skinColor(250));
        QVERIFY(page.table->isVisibleTo(&page));
        QVERIFY(page.mapTitleWidget->isVisibleTo(&page));
        QCOMPARE(badge(0, QIcon::Selected),
            ContentHelper2::badgePixmap("12", Qt::transparent, QColor(0, 69, 139)).toImage());
        QVERIFY(badge(0, QIcon::Selected)
            != ContentHelper2::badgePixmap("13", Qt::transparent, QColor(0, 69, 139)).toImage());
        QCOMPARE(badge(1, QIcon::Normal),
            ContentHelper2::badgePixmap("1", Qt::transparent, Qt::white).toImage());
        QCOMPARE(model->index(1, 0).data(MyListModel::ROLE_MAPID).toString(),
            QStringLiteral("%1_013_01_01#1.2").arg(product));
        QCOMPARE(page.table->selectionModel()->selectedIndexes().value(0).row(), 0);

        press(2);
        QTRY_COMPARE(titles(), QStringList {"Kein Unterthema vorhanden"});
        QCOMPARE(page.coverFlowScene->titleBackground(), skinColor(250));
        QCOMPARE(badge(0, QIcon::Normal),
            ContentHelper2::badgePixmap("3", Qt::transparent, Qt::white).toImage());
        QCOMPARE(model->index(0, 0).data(MyListModel::ROLE_MAPID).toString(),
            QStringLiteral("%1_016_01_01#2.1").arg(product));
        // One row: the table is 20 (at scale 1) higher than the row.
        const int rowHeight = page.table->itemDelegate()
                                  ->sizeHint(QStyleOptionViewItem(), model->index(0, 0))
                                  .height();
        QCOMPARE(page.table->maximumHeight(), int(20 * MyUI::scale()) + rowHeight);
    }

    // A map filed in two subgroups stands twice in the cover flow, once per subgroup: turned
    // from its first entry to its second, the counter counts the maps of the second subgroup.
    void subjectGroupCounterFollowsTheFrontEntry()
    {
        QTemporaryDir dir;
        Settings::setSettingsFilePath(dir.filePath("kartovia.conf"));
        const QString product = QStringLiteral("777004");
        // "Klima": maps 1 and 2; "Boden": maps 2, 3 and 4.
        const QString natur = QStringLiteral("<ThemaTKS code=\"1.0.0\">Natur</ThemaTKS>");
        const QString klima = QStringLiteral("<UnterthemaTKS code=\"1.1.0\">Klima</UnterthemaTKS>");
        const QString boden = QStringLiteral("<UnterthemaTKS code=\"1.2.0\">Boden</UnterthemaTKS>");
        const QStringList filing = {klima, klima + boden, boden, boden};
        QString maps;
        for (int n = 1; n <= filing.size(); ++n)
            maps += QStringLiteral("<karte><ZRKART_ID>%1_%2_01_01</ZRKART_ID><titel>Karte %3"
                                   "</titel><seite>%3</seite>%4</karte>")
                        .arg(product)
                        .arg(n, 3, 10, QLatin1Char('0'))
                        .arg(n)
                        .arg(natur + filing.at(n - 1));
        CurrentCatalogue catalogue;
        loadCurrentCatalogue(catalogue, dir, product, maps, false);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(testtools::writeFile(dir.filePath("sg_titel.txt"), "natur\t10,120,10\tNatur\t1\n"));
        SGCatalog groups;
        groups.load(dir.filePath("sg_titel.txt"));
        for (int g : catalogue.manager.usedSubjectGroups())
            if (TopicEntry *entry = groups.entry(g))
                entry->used = true;

        PageSachgruppen2 page;
        page.sgCatalogue = &groups;
        page.resize(1300, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.updateContent(0);
        page.viewsWidget->selectView(1);
        CfScene *scene = page.coverFlowScene;
        const QString twice = product + QStringLiteral("_002_01_01");
        QCOMPARE(scene->ids().mid(1, 2), QStringList({twice + "#1.1", twice + "#1.2"}));
        QLabel *counter = page.viewsWidget->ui->lblCountText;
        auto turnTo = [&](const QString &id) {
            scene->setCurrentMap(id);
            return QTest::qWaitFor(
                [&] {
                    page.viewsWidget->ui->coverFlowView->viewport()->update();
                    return page.currentFrontMapId() == id && counter->isVisible();
                },
                30000);
        };
        QVERIFY(turnTo(twice + "#1.1"));
        QCOMPARE(counter->text(), QStringLiteral("Karte 2/2"));
        QVERIFY(turnTo(twice + "#1.2"));
        QCOMPARE(page.selectedTableMapId().section('#', 1), QStringLiteral("1.2"));
        QCOMPARE(counter->text(), QStringLiteral("Karte 1/3"));
    }

    // A map filed in two subject groups stands in the wheel once per group: the counter
    // counts the group of the item in front, whichever group the wheel came from.
    void counterAndCaptionFollowTheFrontItem()
    {
        QTemporaryDir dir;
        Settings::setSettingsFilePath(dir.filePath("kartovia.conf"));
        const QString product = QStringLiteral("777004");
        // Group 1 holds maps 1 to 3, group 2 maps 3 and 4.
        const QString natur = QStringLiteral("<ThemaTKS code=\"1.0.0\">Natur</ThemaTKS>");
        const QString politik = QStringLiteral("<ThemaTKS code=\"2.0.0\">Politik</ThemaTKS>");
        const QStringList filed = {natur, natur, natur + politik, politik};
        QString maps;
        for (int n = 1; n <= filed.size(); ++n)
            maps += QStringLiteral("<karte><ZRKART_ID>%1_%2_01_01</ZRKART_ID><titel>Karte %3"
                                   "</titel><seite>%3</seite>%4</karte>")
                        .arg(product)
                        .arg(n, 3, 10, QLatin1Char('0'))
                        .arg(n)
                        .arg(filed.at(n - 1));
        CurrentCatalogue catalogue;
        loadCurrentCatalogue(catalogue, dir, product, maps, false);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(testtools::writeFile(dir.filePath("sg_titel.txt"),
            "natur\t10,120,10\tNatur\t1\npolitik\t120,10,10\tPolitik\t2\n"));
        SGCatalog groups;
        groups.load(dir.filePath("sg_titel.txt"));
        for (int g : catalogue.manager.usedSubjectGroups())
            if (TopicEntry *entry = groups.entry(g))
                entry->used = true;

        PageSachgruppen2 page;
        page.sgCatalogue = &groups;
        page.resize(1196, 734);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.updateContent(0);
        page.viewsWidget->selectView(1);
        QStringList third;
        for (const QString &id : page.coverFlowScene->ids())
            if (id.startsWith(product + "_003_"))
                third << id;
        QCOMPARE(third.size(), 2);
        QLabel *counter = page.viewsWidget->ui->lblCountText;
        page.coverFlowScene->setCurrentMap(third.at(0));
        QTRY_COMPARE(page.currentFrontMapId(), third.at(0));
        QCOMPARE(counter->text(), QStringLiteral("Karte 3/3"));
        QVERIFY(counter->isVisible());
        page.coverFlowScene->setCurrentMap(third.at(1));
        QTRY_COMPARE(page.currentFrontMapId(), third.at(1));
        QCOMPARE(counter->text(), QStringLiteral("Karte 1/2"));
        // A change of language keeps the counter and the caption over the wheel.
        QLabel *caption = page.viewsWidget->ui->label;
        QTRY_COMPARE(caption->text(), QStringLiteral("Karte 3"));
        page.retranslate();
        QCOMPARE(counter->text(), QStringLiteral("Karte 1/2"));
        QTRY_COMPARE(caption->text(), QStringLiteral("Karte 3"));
    }

    // An empty list (no favourites yet) still shows the cover flow's star: pressing it makes
    // no favourite of no map.
    void coverFlowStarWithoutAMapChangesNothing()
    {
        QTemporaryDir dir;
        Settings::setSettingsFilePath(dir.filePath("kartovia.conf"));
        CurrentCatalogue catalogue;
        loadCurrentCatalogue(catalogue, dir, QStringLiteral("777005"),
            QStringLiteral("<karte><ZRKART_ID>777005_001_01_01</ZRKART_ID><titel>Karte</titel>"
                           "<seite>1</seite></karte>"),
            false);
        if (QTest::currentTestFailed())
            return;
        const QString theme = dir.filePath("theme");
        QVERIFY(writeTheme(theme));
        ViewsWidgetUi2 views;
        views.resize(1200, 500);
        CfScene *scene = views.coverFlowScene;
        scene->setThemeFolder(theme);
        scene->setImageList({}, {});
        views.show();
        QVERIFY(QTest::qWaitForWindowExposed(&views));
        MainGraphicsView *view = views.ui->coverFlowView;
        QVERIFY(QTest::qWaitFor(
            [&] {
                view->viewport()->update();
                return scene->hasWheel() && scene->wheel()->initialised;
            },
            30000));
        ClickItem3 *star = scene->favoriteButton();
        QVERIFY(star->isVisible());
        QSignalSpy changed(scene, &CfScene::signalFavoriten);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
            view->mapFromScene(star->sceneBoundingRect().center()));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(catalogue.manager.favorites(), QStringList());
    }

    // Favourites of the same title (the members of a blend group): the list selects the row
    // of the map in front.
    void favouritesSelectTheRowOfTheFrontMap()
    {
        QTemporaryDir dir;
        Settings::setSettingsFilePath(dir.filePath("kartovia.conf"));
        const QString product = QStringLiteral("777005");
        const QStringList titles = {"Mitteleuropa", "Mitteleuropa", "Alpen"};
        QString maps;
        QStringList ids;
        for (int n = 1; n <= titles.size(); ++n) {
            ids << QStringLiteral("%1_%2_01_01").arg(product).arg(n, 3, 10, QLatin1Char('0'));
            maps += QStringLiteral("<karte><ZRKART_ID>%1</ZRKART_ID><titel>%2</titel>"
                                   "<seite>%3</seite><hauptthema>Europa</hauptthema></karte>")
                        .arg(ids.last(), titles.at(n - 1))
                        .arg(n);
        }
        CurrentCatalogue catalogue;
        loadCurrentCatalogue(catalogue, dir, product, maps, false);
        if (QTest::currentTestFailed())
            return;
        for (const QString &id : ids)
            catalogue.manager.addFavorite(id);

        PageFavoriten2 page;
        page.resize(1196, 734);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.updateList();
        for (int n : {2, 1, 0, 1}) {
            page.coverFlowScene->setCurrentMap(ids.at(n));
            QTRY_COMPARE(page.currentFrontMapId(), ids.at(n));
            QCOMPARE(page.selectedTableMapId(), ids.at(n));
        }
    }
};

QTEST_MAIN(tst_BrowserViews)
#include "tst_browserviews.moc"
