// The scenes tab inside the program on a copy of the sample edition: the order of the scene
// tree, folder links that lead back up, the delete guard of the own-scenes folder, and the
// checks before a scene opens (edition, unknown and missing maps, packed maps), the edition's
// scene icon, and the edition the details name.
#include "../../TestTools.h"
#include "../mapview/ProgramTestMain.h"

#include "browser/PageSzenen2.h"
#include "browser/SzenenDetailsWidget.h"
#include "catalogue/Map.h"
#include "catalogue/MapEntry.h"
#include "catalogue/Szene.h"
#include "catalogue/SzeneDocument.h"
#include "catalogue/ZRMapManager.h"
#include "core/PlattformFileStructure.h"
#include "drawing/PaintItemManager.h"
#include "mapview/LocatorWidget.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/ZRScene.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "products/ProduktParser.h"
#include "products/Unzip2.h"
#include "products/ZRProduktManager2.h"
#include "shell/BasisApplication.h"
#include "shell/ZRApplication.h"
#include "shell/ZRPlattform2.h"
#include "shell/ZRProdukt.h"
#include "shell/ZRSkinManager.h"
#include "ui_PageSzenen2.h"
#include "ui_SzenenDetailsWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QtTest>

#include <unistd.h>

namespace {

using mapviewtest::answerNextBox;
using mapviewtest::app;

QStringList texts(const QList<QTreeWidgetItem *> &items)
{
    QStringList list;
    for (const QTreeWidgetItem *item : items)
        list << item->text(0);
    return list;
}

QStringList childTexts(const QTreeWidgetItem *item)
{
    QStringList list;
    for (int i = 0; i < item->childCount(); ++i)
        list << item->child(i)->text(0);
    return list;
}

QStringList topLevel(QTreeWidget *tree)
{
    QList<QTreeWidgetItem *> items;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        items << tree->topLevelItem(i);
    return texts(items);
}

// A one-view scene of the sample edition showing the map.
bool writeScene(const QString &path, const QString &mapId)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
        && file.write(QStringLiteral(
               "<?xml version=\"1.0\" ?>\n<zr version=\"2.6.1.10047\" produkt=\"900100\">"
               "<scene><manager id=\"map\" layout=\"normal\"><view active=\"1\" id=\"0\">"
               "<mapInfo mapId=\"%1\"/></view></manager><manager id=\"paint\"/></scene></zr>\n")
                          .arg(mapId)
                          .toUtf8())
        > 0;
}

bool touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("<zr/>") > 0;
}

} // namespace

class tst_Szenen : public mapviewtest::ProgramFixture
{
    Q_OBJECT

private:
    PageSzenen2 *page = nullptr;
    QString own;
    ZRMapManager *maps() const { return produkt()->mapManager(); }

private slots:
    void initTestCase()
    {
        QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000);
        own = produkt()->userFolder(QStringLiteral("Szenen"));
        QVERIFY(!own.isEmpty());
        page = new PageSzenen2;
        page->resize(900, 600);
        page->show();
    }

    void cleanupTestCase() { delete page; }

    // Folders first, then files, each in case-sensitive name order; only the lower-case
    // suffix counts, "__MACOSX" is left out, a dotted folder name loses its last part, and a
    // link back to the folder itself ends the walk instead of looping.
    void treeOrder()
    {
        QDir(own).removeRecursively();
        for (const char *name : {"b.zr", "A.zr", "Gross.ZR", "notiz.txt", "__MACOSX/x.zr",
                 "Klasse 5.6/y.zr", "zeta/w.zr"})
            QVERIFY(touch(own + "/" + name));
        QVERIFY(QDir().mkpath(own + "/leer"));
        QCOMPARE(::symlink(".", QFile::encodeName(own + "/schleife").constData()), 0);
        QCOMPARE(::symlink("..", QFile::encodeName(own + "/zeta/hoch").constData()), 0);

        page->showEigeneSzenen();
        QCOMPARE(page->sourceGroup->checkedId(), 0);
        QTreeWidget *tree = page->ui->tree;
        QCOMPARE(topLevel(tree), QStringList({"Klasse 5", "leer", "zeta", "A", "b"}));
        QCOMPARE(tree->topLevelItem(1)->childCount(), 0);
        QCOMPARE(childTexts(tree->topLevelItem(2)), QStringList({"w"}));
        QVERIFY(tree->topLevelItem(0)->data(0, PageSzenen2::SzeneFolderRole).toBool());
        QCOMPARE(
            tree->topLevelItem(3)->data(0, PageSzenen2::SzenePathRole).toString(), own + "/A.zr");
        // Own scenes offer delete, refresh and the folder; publisher scenes do not.
        QVERIFY(page->ui->btnReloadSzenenDir->isVisibleTo(page));
        page->ui->btnVeltmarSzenen->click();
        QVERIFY(!page->ui->btnReloadSzenenDir->isVisibleTo(page));
        QVERIFY(topLevel(tree).contains("Klasse 5"));
        page->ui->btnEigeneSzenen->click();
        QVERIFY(page->ui->btnReloadSzenenDir->isVisibleTo(page));
    }

    // A clicked scene names its edition in the details when that edition is installed; an
    // edition that is only listed, not installed, leaves the atlas line empty.
    void detailsNameOnlyAnInstalledEdition()
    {
        QDir(own).removeRecursively();
        const auto emptyAgain = qScopeGuard([this] {
            QDir(own).removeRecursively();
            QDir().mkpath(own);
            page->refresh(0);
        });
        QVERIFY(QDir().mkpath(own));
        QVERIFY(writeScene(own + "/a.zr", QStringLiteral("900100_010_01_01")));
        QFile other(own + "/b.zr");
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("<?xml version=\"1.0\" ?>\n<zr version=\"2.6.1.10047\" produkt=\"100002\">"
                    "<scene/></zr>\n");
        other.close();
        QMap<QString, ProduktInfo> &editions
            = ZRApplication::instance()->plattform()->produktManager()->produkte();
        ProduktInfo listed;
        listed.productId = listed.atlasId = QStringLiteral("100002");
        listed.title = QStringLiteral("Nur gelistet");
        editions.insert(listed.atlasId, listed);
        const auto unlist = qScopeGuard([&editions] { editions.remove(QStringLiteral("100002")); });
        const QString installed = editions.value(produkt()->produktId()).title;
        QVERIFY(!installed.isEmpty());

        page->showEigeneSzenen();
        QTreeWidget *tree = page->ui->tree;
        QCOMPARE(tree->topLevelItemCount(), 2);
        QLabel *atlas = page->ui->szenenDetail->ui->lblProduktname;
        auto click = [tree](int row) {
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                tree->visualItemRect(tree->topLevelItem(row)).center());
        };
        click(0);
        QCOMPARE(atlas->text(), installed);
        click(1);
        QCOMPARE(atlas->text(), QString());
    }

    // A scene of the running edition carries the edition's scene icon from the platform
    // theme (a blue square in the sample), at half the display scale; a scene whose header
    // does not read carries the neutral icon.
    void sceneItemsCarryTheirEditionsIcon()
    {
        QDir(own).removeRecursively();
        const auto emptyAgain = qScopeGuard([this] {
            QDir(own).removeRecursively();
            QDir().mkpath(own);
            page->refresh(0);
        });
        QVERIFY(QDir().mkpath(own));
        QVERIFY(writeScene(own + "/a.zr", QStringLiteral("900100_010_01_01")));
        QVERIFY(touch(own + "/b.zr"));
        page->showEigeneSzenen();
        QTreeWidget *tree = page->ui->tree;
        QCOMPARE(tree->topLevelItemCount(), 2);
        auto middle = [tree](int row) {
            const QIcon icon = tree->topLevelItem(row)->icon(0);
            const QSize size = icon.availableSizes().value(0);
            return icon.pixmap(size).toImage().pixelColor(size.width() / 2, size.height() / 2);
        };
        const QIcon edition = tree->topLevelItem(0)->icon(0);
        const int side = int(48 * ZRApplication::instance()->halfScale());
        QCOMPARE(edition.availableSizes().value(0), QSize(side, side));
        QCOMPARE(middle(0), QColor(40, 110, 170));
        QVERIFY(middle(1) != QColor(40, 110, 170));
    }

    // The icon's path is made of the scene's "produkt" attribute: a scene from elsewhere
    // naming a path cannot have a picture outside the platform theme loaded as its icon.
    void sceneIconStaysInTheTheme()
    {
        const QString theme = PlattformFileStructure::themeFolder(7);
        // Where "../Fremd" points from the theme folder, with a picture ready there.
        const QString outside = theme + "/../Fremd/szeneicon..";
        QVERIFY(QDir().mkpath(outside));
        const auto cleanUp = qScopeGuard([this, theme] {
            QDir(theme + "/../Fremd").removeRecursively();
            QDir(own).removeRecursively();
            QDir().mkpath(own);
            page->refresh(0);
        });
        QVERIFY(QFile::copy(theme + "/900100/szeneicon900100.png", outside + "/Fremd.png"));
        QDir(own).removeRecursively();
        QVERIFY(QDir().mkpath(own));
        QFile file(own + "/fremd.zr");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" ?>\n<zr version=\"2.6.1.10047\" produkt=\"../Fremd\">"
                   "<scene><titel>Fremd</titel></scene></zr>\n");
        file.close();
        page->showEigeneSzenen();
        QTreeWidget *tree = page->ui->tree;
        QCOMPARE(tree->topLevelItemCount(), 1);
        const QIcon icon = tree->topLevelItem(0)->icon(0);
        const QSize size = icon.availableSizes().value(0);
        QCOMPARE(icon.pixmap(size).toImage(),
            QPixmap(QStringLiteral(":/icons/szeneiconneutral.png")).toImage());
        QCOMPARE(PlattformFileStructure::sceneIconFile("../Fremd"), QString());
        QCOMPARE(
            PlattformFileStructure::sceneIconFile("900100"), theme + "/900100/szeneicon900100.png");
    }

    void emptyFolderShowsPlaceholder()
    {
        QDir(own).removeRecursively();
        QDir().mkpath(own);
        page->refresh(0);
        QTreeWidget *tree = page->ui->tree;
        QCOMPARE(topLevel(tree), QStringList({"Keine Szenen vorhanden"}));
        QCOMPARE(tree->topLevelItem(0)->flags(), Qt::NoItemFlags);
    }

    // The tree answers clicks only: keys and drags without a modifier key leave the selection
    // where the click put it; a drag with Shift held reaches the list.
    void keysAndPlainDragsLeaveTheSelection()
    {
        QDir(own).removeRecursively();
        // The next test starts from an empty folder, whatever this one ends with.
        const auto emptyAgain = qScopeGuard([this] {
            QDir(own).removeRecursively();
            QDir().mkpath(own);
            page->refresh(0);
        });
        for (const char *name : {"a.zr", "b.zr", "c.zr"})
            QVERIFY(touch(own + "/" + name));
        page->showEigeneSzenen();
        QTreeWidget *tree = page->ui->tree;
        QCOMPARE(topLevel(tree), QStringList({"a", "b", "c"}));
        QWidget *viewport = tree->viewport();
        const QPoint first = tree->visualItemRect(tree->topLevelItem(0)).center();
        const QPoint last = tree->visualItemRect(tree->topLevelItem(2)).center();
        auto selected = [tree] { return texts(tree->selectedItems()); };
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, first);
        QCOMPARE(selected(), QStringList {"a"});
        QTest::keyClick(tree, Qt::Key_Down);
        QTest::keyClick(tree, Qt::Key_End);
        QCOMPARE(selected(), QStringList {"a"});

        auto drag = [&](Qt::KeyboardModifiers modifiers) {
            QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, first);
            QMouseEvent move(QEvent::MouseMove, last, viewport->mapToGlobal(last), Qt::NoButton,
                Qt::LeftButton, modifiers);
            QApplication::sendEvent(viewport, &move);
            QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, last);
        };
        drag(Qt::NoModifier);
        QCOMPARE(selected(), QStringList {"a"});
        drag(Qt::ShiftModifier);
        QCOMPARE(selected(), QStringList {"c"});
    }

    // A file outside the own-scenes folder, also reached through "..", stays.
    void deleteOnlyInsideOwnFolder()
    {
        QVERIFY(touch(own + "/weg.zr"));
        const QString outside = root->filePath("draussen.zr");
        QVERIFY(touch(outside));
        QVERIFY(!page->deleteSzeneFile(outside));
        QVERIFY(!page->deleteSzeneFile(own + "/../../draussen.zr"));
        QVERIFY(QFile::exists(outside));
        QVERIFY(page->deleteSzeneFile(own + "/weg.zr"));
        QVERIFY(!QFile::exists(own + "/weg.zr"));

        // Through the tab: the question quotes the shown text; No keeps the file.
        QVERIFY(touch(own + "/bleibt.zr"));
        page->refresh(0);
        QTreeWidget *tree = page->ui->tree;
        tree->topLevelItem(0)->setSelected(true);
        QVERIFY(page->ui->szenenDetail->ui->btnSzeneLoschen->isEnabled());
        const auto question = answerNextBox(QMessageBox::No);
        page->ui->szenenDetail->ui->btnSzeneLoschen->click();
        QVERIFY(question->text.contains("\"bleibt\""));
        QVERIFY(QFile::exists(own + "/bleibt.zr"));
        tree->topLevelItem(0)->setSelected(true);
        answerNextBox(QMessageBox::Yes);
        page->ui->szenenDetail->ui->btnSzeneLoschen->click();
        QVERIFY(!QFile::exists(own + "/bleibt.zr"));
    }

    void loadChecks_data()
    {
        const QString edition = produkt()->produktId();
        const QString installed = QStringLiteral("900100_010_01_01");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QStringList>("maps");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("result");
        QTest::newRow("same edition, installed") << "/s/a.zr" << edition << QStringList {installed}
                                                 << 0 << QString() << int(PageSzenen2::OpenNow);
        QTest::newRow("other edition, declined")
            << "/s/b.zr"
            << "900300" << QStringList {installed} << int(QMessageBox::No) << "anderen Atlas"
            << int(PageSzenen2::Refused);
        QTest::newRow("no maps") << "/s/c.zr" << edition << QStringList() << int(QMessageBox::Ok)
                                 << "(1)" << int(PageSzenen2::Refused);
        QTest::newRow("unknown map") << "/s/d.zr" << edition << QStringList {"900100_099_01_01"}
                                     << int(QMessageBox::Ok) << "(2)" << int(PageSzenen2::Refused);
        QTest::newRow("last scene without maps") << "/s/letzte Szene.zr" << edition << QStringList()
                                                 << 0 << QString() << int(PageSzenen2::Refused);
        QTest::newRow("default map") << "/s/e.zr" << edition << QStringList {"default"} << 0
                                     << QString() << int(PageSzenen2::Refused);
    }

    void loadChecks()
    {
        QFETCH(QString, path);
        QFETCH(QString, product);
        QFETCH(QStringList, maps);
        QFETCH(int, answer);
        QFETCH(QString, message);
        QFETCH(int, result);
        auto box = std::make_shared<mapviewtest::BoxAnswer>();
        if (answer)
            box = answerNextBox(QMessageBox::StandardButton(answer));
        QCOMPARE(int(page->loadSzeneChecked(path, product, maps)), result);
        box->stop = true;
        const QString shown = box->text;
        QCOMPARE(shown.isEmpty(), message.isEmpty());
        if (!message.isEmpty())
            QVERIFY2(shown.contains(message), qPrintable(shown));
        QCOMPARE(ZRApplication::instance()->produkt()->produktId(), QStringLiteral("900100"));
    }

    // Agreeing to switch to an edition the edition list does not know keeps the running one.
    void switchToUnknownEditionIsRefused()
    {
        const auto question = answerNextBox(QMessageBox::Yes);
        const auto refusal = answerNextBox(QMessageBox::Ok);
        QCOMPARE(int(page->loadSzeneChecked(
                     "/s/b.zr", QStringLiteral("900300"), {QStringLiteral("900100_010_01_01")})),
            int(PageSzenen2::Refused));
        QVERIFY(question->answered);
        QVERIFY(refusal->answered);
        QCOMPARE(refusal->title, QStringLiteral("Information"));
        QCOMPARE(refusal->text,
            QStringLiteral("Der gewünschte Atlaswechsel kann nicht vollzogen werden. Der gewählte "
                           "Atlas ist unbekannt."));
        QCOMPARE(ZRApplication::instance()->produkt()->produktId(), QStringLiteral("900100"));
    }

    // Double-clicking a publisher scene opens its map in the view; its title names it in
    // the tree.
    void doubleClickOpensScene()
    {
        page->ui->btnVeltmarSzenen->click();
        QTreeWidget *tree = page->ui->tree;
        const QList<QTreeWidgetItem *> hits = tree->findItems(
            QStringLiteral("Europa im Überblick"), Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(hits.size(), 1);
        const QString path = hits.first()->data(0, PageSzenen2::SzenePathRole).toString();
        QVERIFY(path.endsWith("Europa.zr"));
        SzeneMapIds record;
        Szene::readSzeneMapIds(path, &record);
        QCOMPARE(record.mapIds.size(), 1);
        emit tree->itemDoubleClicked(hits.first(), 0);
        ZRViewControl *control = produkt()->viewControl();
        QTRY_VERIFY(control->activeView()->map());
        QCOMPARE(control->activeView()->map()->mapId(), record.mapIds.first());
        qInfo("scene %s opened map %s", qPrintable(path), qPrintable(record.mapIds.first()));
        // A scene of another edition is not opened when the switch is declined.
        const QList<QTreeWidgetItem *> other = tree->findItems(
            QStringLiteral("Aus einem anderen Atlas"), Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(other.size(), 1);
        answerNextBox(QMessageBox::No);
        QVERIFY(!page->loadSzene(other.first()->data(0, PageSzenen2::SzenePathRole).toString()));
        QCOMPARE(control->activeView()->map()->mapId(), record.mapIds.first());
    }

    // A scene saved with a drawing, left for another map and opened again from this page:
    // nothing has changed since it was read, so opening a map asks nothing.
    void reopenedSceneIsNotAskedToSave()
    {
        ZRViewControl *control = produkt()->viewControl();
        const QString germany = QStringLiteral("900100_020_01_01");
        const QString europe = QStringLiteral("900100_010_01_01");
        QVERIFY(mapviewtest::waitForMapInView(control, germany));
        ZRViewObject *shown = control->activeView();
        QVERIFY(mapviewtest::settleView(shown));
        // Zoomed in, so that the navigator's frame is a part of its map.
        shown->zrScene()->setZoomLevel(shown->zrScene()->zoomLevel() * 3);
        QVERIFY(mapviewtest::settleView(shown));
        PaintItemManager *drawing = shown->drawingController();
        drawing->deleteAll(false);
        QVERIFY(mapviewtest::drawLineWithMouse(shown));

        QDir(own).removeRecursively();
        QVERIFY(QDir().mkpath(own));
        const QString path = own + QStringLiteral("/Linie.zr");
        // Titled as the page lists it; a scene read before would lend its own title.
        produkt()->szene()->szeneInfo()->clear();
        produkt()->szene()->szeneInfo()->titel = QStringLiteral("Linie");
        QVERIFY(produkt()->szene()->writeSzene(path));
        // Saved: leaving the map asks nothing.
        auto leave = answerNextBox(QMessageBox::No, 3000);
        control->slotChangeMapView(europe);
        QTRY_COMPARE_WITH_TIMEOUT(control->activeView()->mapId(), europe, 20000);
        leave->stop = true;
        QVERIFY2(!leave->answered, qPrintable(leave->text));

        page->ui->btnEigeneSzenen->click();
        QTreeWidget *tree = page->ui->tree;
        const QList<QTreeWidgetItem *> hits
            = tree->findItems(QStringLiteral("Linie"), Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(hits.size(), 1);
        emit tree->itemDoubleClicked(hits.first(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(control->activeView()->mapId(), germany, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(control->activeView()->drawingController()->hasDrawingItems()
                && !control->activeView()->restoring,
            20000);
        QVERIFY(mapviewtest::settleView(control->activeView()));
        // The navigator shows what the view shows of the scene's map.
        LocatorWidget *navigator = control->activeView()->locatorWidget();
        ViewScene2 *scene = control->activeView()->scene();
        const auto frameShows = [navigator, scene] {
            const QRectF r = scene->locatorRect(false);
            const QRectF expected(r.x() / navigator->scaleX(), r.y() / navigator->scaleY(),
                r.width() / navigator->scaleX(), r.height() / navigator->scaleY());
            const QRectF frame(navigator->frame()->pos(), navigator->frame()->rect().size());
            return qAbs(frame.x() - expected.x()) < 1 && qAbs(frame.y() - expected.y()) < 1
                && qAbs(frame.width() - expected.width()) < 1
                && qAbs(frame.height() - expected.height()) < 1;
        };
        QTRY_VERIFY2(frameShows(),
            qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                           .arg(navigator->frame()->x())
                           .arg(navigator->frame()->y())
                           .arg(navigator->frame()->rect().width())
                           .arg(navigator->frame()->rect().height())));

        auto asked = answerNextBox(QMessageBox::No, 3000);
        control->slotChangeMapView(europe);
        QTRY_COMPARE_WITH_TIMEOUT(control->activeView()->mapId(), europe, 20000);
        asked->stop = true;
        QVERIFY2(!asked->answered, qPrintable(asked->text));
        // The map opened after the scene: the navigator follows it, and its zoom.
        QVERIFY(mapviewtest::settleView(control->activeView()));
        QTRY_VERIFY2(frameShows(),
            qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                           .arg(navigator->frame()->x())
                           .arg(navigator->frame()->y())
                           .arg(navigator->frame()->rect().width())
                           .arg(navigator->frame()->rect().height())));
        control->activeView()->zrScene()->setZoomLevel(
            control->activeView()->zrScene()->zoomLevel() * 2);
        QTRY_VERIFY(frameShows());
    }

    // A map without material asks for the download and keeps the scene waiting for it;
    // the next scene that passes this step clears it.
    void missingMapWaitsForDownload()
    {
        const QString map = QStringLiteral("900100_004_01_01");
        const QString folder = maps()->context().materialPath + "/" + map;
        QVERIFY(QDir(folder).exists());
        QVERIFY(QDir().rename(folder, folder + ".weg"));
        QVERIFY(maps()->isMapMissing(map));
        answerNextBox(QMessageBox::No);
        QCOMPARE(page->loadSzeneChecked("/s/fehlt.zr", produkt()->produktId(), {map}),
            PageSzenen2::Refused);
        QCOMPARE(PageSzenen2::pendingDownloadSzene, QStringLiteral("/s/fehlt.zr"));
        QVERIFY(QDir().rename(folder + ".weg", folder));
        QCOMPARE(page->loadSzeneChecked("/s/da.zr", produkt()->produktId(), {map}),
            PageSzenen2::OpenNow);
        QVERIFY(PageSzenen2::pendingDownloadSzene.isEmpty());
    }

    // A packed map is unpacked first; the scene waits until the unzip worker is done.
    void packedMapWaitsForUnpack()
    {
        const QString packed = QStringLiteral("900100_030_01_03");
        QVERIFY(maps()->mapArchiveExists(packed));
        // A real document: once the maps are unpacked the scene opens.
        const QString scene = root->filePath("gepackt.zr");
        QVERIFY(writeScene(scene, packed));
        QSignalSpy done(ZRApplication::instance()->unzipper(), &Unzip2::signalFinishedAll);
        QVERIFY(page->loadSzene(scene));
        QVERIFY(page->pendingSzeneLoad);
        QCOMPARE(page->pendingSzenePath, scene);
        QVERIFY(done.wait(30000));
        QTRY_VERIFY(!page->pendingSzeneLoad);
        QTRY_VERIFY(produkt()->viewControl()->activeView()->map());
        QTRY_COMPARE(produkt()->viewControl()->activeView()->map()->mapId(), packed);
        QVERIFY(!maps()->isMapMissing(packed));
    }

    // A scene given at start is opened by the initialisation instead of the map browser; the
    // start that follows the scene's layout drops the file and shows the map. A scene that
    // cannot be opened is dropped and the initialisation announces the window itself.
    void startSceneIsOpened_data()
    {
        QTest::addColumn<QString>("mapId");
        QTest::addColumn<bool>("opens");
        QTest::newRow("scene of the edition") << QStringLiteral("900100_010_01_01") << true;
        QTest::newRow("unknown map") << QStringLiteral("900100_777_01_01") << false;
    }
    void startSceneIsOpened()
    {
        QFETCH(QString, mapId);
        QFETCH(bool, opens);
        ZRSkinManager *window = produkt()->skinManager();
        ZRViewControl *control = produkt()->viewControl();
        const QString scene = root->filePath(QStringLiteral("start-%1.zr").arg(mapId));
        QVERIFY(writeScene(scene, mapId));
        BasisApplication::setLoadFile(scene);
        QSignalSpy initialized(window, &ZRSkinManager::signalInitialized);
        const auto refusal = answerNextBox(QMessageBox::Ok);
        window->slotInitialize();
        if (!opens) {
            QVERIFY(!BasisApplication::hasLoadFile());
            QCOMPARE(initialized.count(), 1);
            return;
        }
        // A scene that opens asks nothing; the answer must not wait for a later test's box.
        refusal->stop = true;
        QTRY_COMPARE_WITH_TIMEOUT(control->activeView()->mapId(), mapId, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(initialized.count(), 1, 20000);
        // The start after it: the file is dropped and the map stays, no browser.
        QTRY_VERIFY(!BasisApplication::hasLoadFile());
        QVERIFY(!window->ubersichtenWidget()->isVisible());
        QCOMPARE(control->activeView()->mapId(), mapId);
    }

    // After a download's catalogue reload, the start opens the scene that waited for it.
    void pendingSceneOpensAfterReload()
    {
        ZRSkinManager *window = produkt()->skinManager();
        ZRViewControl *control = produkt()->viewControl();
        const QString map = QStringLiteral("900100_004_01_01");
        QVERIFY(control->activeView()->mapId() != map);
        const QString scene = root->filePath("wartend.zr");
        QVERIFY(writeScene(scene, map));
        PageSzenen2::pendingDownloadSzene = scene;
        window->saveBrowserState();
        window->slotStart();
        // The scene passed its checks and is no longer waiting.
        QVERIFY(PageSzenen2::pendingDownloadSzene.isEmpty());
        // Without a fresh record the start opens the browser instead.
        window->slotStart();
        QTRY_VERIFY(window->ubersichtenWidget()->isVisible());
        window->closeUbersichten();
    }

    // A scene whose header cannot be read (cut, broken inside a note, empty, nested deeper
    // than the reader takes) says it cannot be parsed, one larger than the program reads says
    // why it does not open; neither is taken for a scene of another atlas. A readable scene
    // without an edition belongs to the default edition. The same from the scenes page and
    // from a second start that hands the file over. The shown map stays.
    void unreadableScenesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("handedOver");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("message");
        const QByteArray open = "<?xml version=\"1.0\" ?>\n<zr produkt=\"900100\"><scene>"
                                "<titel>Titel</titel><manager id=\"map\" layout=\"normal\">"
                                "<view active=\"1\" id=\"0\"><mapInfo mapId=\"900100_020_01_01\"/>"
                                "</view></manager>";
        const QByteArray close = "</scene></zr>\n";
        const QByteArray whole = open
            + "<manager id=\"paint\"><item><notiz><titel>Notiz</titel><text width=\"200\" "
              "height=\"100\"><![CDATA[<p>Rhein und Main</p>]]></text></notiz></item></manager>"
            + close;
        const QString parseError = QStringLiteral("Es ist nicht möglich die Szenendatei");
        const struct
        {
            const char *name;
            QByteArray document;
            int answer;
            QString message;
        } cases[] = {
            {"cut to 200 bytes", whole.left(200), QMessageBox::Ok, parseError},
            {"broken note",
                QByteArray(whole).replace("<p>Rhein und Main</p>]]>", "<p>Rhein & Main"),
                QMessageBox::Ok, parseError},
            {"empty file", QByteArray(), QMessageBox::Ok, parseError},
            {"30000 levels deep",
                open + QByteArray("<a>").repeated(30000) + QByteArray("</a>").repeated(30000)
                    + close,
                QMessageBox::Ok, parseError},
            {"larger than a scene may be",
                open + "<!--" + QByteArray(int(kMaxSzeneBytes), ' ') + "-->" + close,
                QMessageBox::Ok, QStringLiteral("zu groß")},
            {"readable, no edition", QByteArray(whole).replace(" produkt=\"900100\"", ""),
                QMessageBox::No, QStringLiteral("anderen Atlas")},
        };
        for (const auto &c : cases)
            for (const bool handedOver : {false, true})
                QTest::addRow("%s, %s", c.name, handedOver ? "second start" : "scenes page")
                    << c.document << handedOver << c.answer << c.message;
    }
    void unreadableScenesAreRefused()
    {
        QFETCH(QByteArray, document);
        QFETCH(bool, handedOver);
        QFETCH(int, answer);
        QFETCH(QString, message);
        ZRViewControl *control = produkt()->viewControl();
        const QString shown = control->activeView()->mapId();
        QVERIFY(shown != QLatin1String("900100_020_01_01"));
        QDir(own).removeRecursively();
        QVERIFY(QDir().mkpath(own));
        const QString path = own + "/kaputt.zr";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(document), qint64(document.size()));
        file.close();

        const auto box = answerNextBox(QMessageBox::StandardButton(answer));
        if (handedOver) {
            produkt()->slotShowUp(path);
        } else {
            page->refresh(0);
            QTreeWidget *tree = page->ui->tree;
            // Listed under its file name unless its header gives a title.
            QCOMPARE(topLevel(tree), QStringList({answer == QMessageBox::No ? "Titel" : "kaputt"}));
            emit tree->itemDoubleClicked(tree->topLevelItem(0), 0);
        }
        QTRY_VERIFY(box->answered);
        QVERIFY2(box->text.contains(message), qPrintable(box->text));
        // The reader's message keeps one full stop.
        QVERIFY2(!box->text.contains(".)."), qPrintable(box->text));
        QCOMPARE(control->activeView()->mapId(), shown);
        QCOMPARE(produkt()->produktId(), QStringLiteral("900100"));
    }
};

int main(int argc, char **argv)
{
    return mapviewtest::runInProgram<tst_Szenen>(argc, argv);
}

#include "tst_szenen.moc"
