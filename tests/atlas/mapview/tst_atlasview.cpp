// The atlas map view in the running program on a copy of the sample edition: the layer names a
// map's starter scene offers, a map whose pyramid is gone, and the overlays of the blend group.
#include "ProgramTestMain.h"

#include "../../TestTools.h"
#include "MapViewTestTools.h"
#include "catalogue/LegendeManager2.h"
#include "catalogue/Map.h"
#include "catalogue/MapEntry.h"
#include "catalogue/ZRMapManager.h"
#include "core/Language.h"
#include "drawing/PaintItemManager.h"
#include "drawing/UtilsWidget.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/Toolbar.h"
#include "mainwindow/kit/UtilsItem.h"
#include "mapview/LocatorWidget.h"
#include "mapview/Massstab2.h"
#include "mapview/Timeslider.h"
#include "mapview/TimesliderItem.h"
#include "mapview/TopTextItem.h"

#include <QButtonGroup>
#include <QDomDocument>
#include <QSignalSpy>
#include <QtTest>

namespace {
const QString Germany = QStringLiteral("900100_020_01_01");
const QString Europe = QStringLiteral("900100_010_01_01");
const QString BlendHead = QStringLiteral("900100_030_01_01");
} // namespace

class tst_AtlasView : public mapviewtest::ProgramFixture
{
    Q_OBJECT

    QString germanyStarter;
    QByteArray shippedStarter;

    // Opens the map through the view control, from another map when it is shown already.
    bool open(const QString &id)
    {
        if (view()->mapId() == id
            && !mapviewtest::waitForMapInView(control(), id == Europe ? Germany : Europe))
            return false;
        return mapviewtest::waitForMapInView(control(), id) && settle();
    }

    // A member of the blend group opened on its step, once its tiles are in: what the view drew.
    QImage shownOnStep(const QString &member)
    {
        if (!mapviewtest::waitForMapInView(control(), member))
            return QImage();
        const int step = view()->map()->blendMapIds().indexOf(member);
        Timeslider *slider = view()->timeslider();
        const int at = step <= 0 ? 0 : slider->positions().value(step - 1, -1);
        if (!QTest::qWaitFor([&] { return int(slider->sliderPosition()) == at; }, 20000)
            || !settle())
            return QImage();
        return mapviewtest::drawnPixels(*view()->view());
    }

    static bool near(QRgb p, QRgb q)
    {
        return qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q))
            < 60;
    }

    static int differingPixels(const QImage &a, const QImage &b)
    {
        int differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                differing += near(a.pixel(x, y), b.pixel(x, y)) ? 0 : 1;
        return differing;
    }

    // Of the pixels where the pictures a and b differ, the share where shown looks like a.
    static double shareLike(const QImage &shown, const QImage &a, const QImage &b)
    {
        int differing = 0;
        int like = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const QRgb pa = a.pixel(x, y);
                if (near(pa, b.pixel(x, y)))
                    continue;
                ++differing;
                like += near(shown.pixel(x, y), pa) ? 1 : 0;
            }
        }
        return differing ? double(like) / differing : 1.0;
    }

private slots:
    void initTestCase()
    {
        QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000);
        germanyStarter = MapExt(Germany).starterSzenePath();
        QFile shipped(germanyStarter);
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        shippedStarter = shipped.readAll();
    }

    // The layer names of Germany's starter scene become the catalogue entry's entry layers
    // when the map is opened, and the map is shown in any case.
    void starterSceneLayers_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QStringList>("layers");
        const QByteArray head = "<?xml version=\"1.0\"?>\n<zr><scene><manager id=\"map\"><view>"
                                "<mapInfo mapId=\"900100_020_01_01\">";
        const QByteArray tail = "</mapInfo></view></manager></scene></zr>\n";
        QTest::newRow("trailing separator") << head + "<ebenen>Relief__Flüsse__</ebenen>"
                + tail << QStringList {"Relief", QString::fromUtf8("Flüsse"), QString()};
        QTest::newRow("line break in a name")
            << head + "<ebenen>Grenzen und\nStädte__Flüsse</ebenen>" + tail
            << QStringList {QString::fromUtf8("Grenzen und Städte"), QString::fromUtf8("Flüsse")};
        QTest::newRow("first of two, nested deeper")
            << head + "<a><ebenen>Relief</ebenen></a><ebenen>Grenzen</ebenen>" + tail
            << QStringList {"Relief"};
        QTest::newRow("no layer element") << head + tail << QStringList();
        QTest::newRow("no starter scene") << QByteArray() << QStringList();
        QTest::newRow("cut off") << head.left(head.size() - 10) << QStringList();
    }

    void starterSceneLayers()
    {
        QFETCH(QByteArray, document);
        QFETCH(QStringList, layers);
        QVERIFY(open(Europe));
        QFile::remove(germanyStarter);
        if (!document.isEmpty()) {
            QFile file(germanyStarter);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(document), qint64(document.size()));
        }
        // The catalogue keeps what it read once; this run reads the file again.
        MapEntry *entry = produkt()->mapManager()->mapEntry(Germany);
        QVERIFY(entry);
        entry->setFlag(MapEntry::FlagLayersStored, false);
        entry->entryLayers.clear();

        QVERIFY(open(Germany));
        auto *map = static_cast<MapExt *>(view()->map());
        QCOMPARE(map->hasEntryLayers(), !layers.isEmpty());
        QCOMPARE(map->entryLayers(), layers);
        // Germany is what the view shows, caption and legend included.
        QCOMPARE(view()->scene()->imageSize(), MapExt(Germany).imageSize());
        QCOMPARE(view()->topTextItem()->text(), map->titleWithPage());
        QVERIFY(view()->topTextItem()->isVisible());
        QCOMPARE(view()->legendeManager()->legendId(), Germany);
    }

    void restoreStarterScene()
    {
        QFile file(germanyStarter);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(shippedStarter), qint64(shippedStarter.size()));
    }

    // A map whose pyramid file is gone, or there but not readable (a copy broken off,
    // another file under its name, which would open as a blank map): the box says which, the
    // view falls back to the empty map, and neither the scale bar nor the legend of the map
    // asked for stays. When the file is back, the start map is the one asked for last.
    static QString tileFile(const QString &mapId)
    {
        QString path = MapExt(mapId).idxPath();
        return path.replace(path.size() - 3, 3, QStringLiteral("dat"));
    }

    // The tile file overwritten with zeros at its own size (a copy kept beside it): the
    // pyramid still opens, its tiles cannot be read.
    static bool zeroTileFile(const QString &dat)
    {
        if (!QFile::copy(dat, dat + ".away"))
            return false;
        QFile file(dat);
        const qint64 size = file.size();
        return size > 0 && file.open(QIODevice::ReadWrite)
            && file.write(QByteArray(int(size), '\0')) == size;
    }
    static bool putTileFileBack(const QString &dat)
    {
        QFile::remove(dat);
        return QFile::rename(dat + ".away", dat);
    }

    void unreadablePyramid_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("tiles"); // the tile file instead of the index
        QTest::addColumn<int>("kept"); // bytes kept of the file; -1: the file is gone
        QTest::addColumn<QByteArray>("replacement");
        QTest::addColumn<QString>("text");
        const QString missing = "Die ausgewählte Karte konnte nicht in Ihrem Materialverzeichnis "
                                "gefunden werden: \"%1\" - %2";
        const QString damaged = "Die ausgewählte Karte kann nicht gelesen werden, ihre Datei ist "
                                "beschädigt: \"%1\" - %2";
        const QString damagedEn = "The chosen map cannot be read, its file is damaged: \"%1\" - %2";
        QTest::newRow("missing, de") << "de" << false << -1 << QByteArray() << missing;
        QTest::newRow("missing, en")
            << "en" << false << -1 << QByteArray()
            << "The chosen map could not be found in your material folder: \"%1\" - %2";
        QTest::newRow("empty") << "de" << false << 0 << QByteArray() << damaged;
        QTest::newRow("cut in the header, en") << "en" << false << 50 << QByteArray() << damagedEn;
        QTest::newRow("cut in the level table") << "de" << false << 100 << QByteArray() << damaged;
        QTest::newRow("another file")
            << "de" << false << 0 << QByteArray("\x89PNG\r\n\x1a\n").repeated(40) << damaged;
        QTest::newRow("tile file cut") << "de" << true << 200 << QByteArray() << damaged;
        QTest::newRow("tile file missing, en") << "en" << true << -1 << QByteArray() << damagedEn;
    }

    void unreadablePyramid()
    {
        QFETCH(QString, language);
        QFETCH(bool, tiles);
        QFETCH(int, kept);
        QFETCH(QByteArray, replacement);
        QFETCH(QString, text);
        QVERIFY(open(Germany));
        QVERIFY(view()->scaleBar()->isShown());
        QVERIFY(setLanguage(language));
        auto german = qScopeGuard([] { setLanguage(QStringLiteral("de")); });
        const QString idx = tiles ? tileFile(Europe) : MapExt(Europe).idxPath();
        const QString away = idx + ".away";
        QVERIFY(kept < 0 ? QFile::rename(idx, away) : QFile::copy(idx, away));
        const auto putBack = [idx, away] {
            QFile::remove(idx);
            return QFile::rename(away, idx);
        };
        auto back = qScopeGuard(putBack);
        if (kept >= 0) {
            QFile file(idx);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.resize(kept));
            QVERIFY(file.seek(kept));
            QCOMPARE(file.write(replacement), qint64(replacement.size()));
        }
        const QString title = MapExt(Europe).title();

        const auto box = mapviewtest::answerNextBox(QMessageBox::Ok, 20000);
        control()->slotChangeMapView(Europe);
        QTRY_VERIFY_WITH_TIMEOUT(box->answered, 20000);
        QCOMPARE(box->title, QStringLiteral("Information"));
        QCOMPARE(box->text, text.arg(title, Europe));
        QCOMPARE(view()->mapId(), QStringLiteral("default"));
        QVERIFY(!view()->topTextItem()->isVisible());
        QVERIFY(!view()->scaleBar()->isShown());
        QVERIFY(!view()->scaleBar()->bar()->isVisible());
        QCOMPARE(view()->legendeManager()->legendId(), QString());
        QVERIFY(!window()->utilsWidget()->button(UtilsWidget::Measure)->isEnabled());
        QCOMPARE(ZRViewObject::lastLoadedMapId(), Europe);

        back.dismiss();
        QVERIFY(putBack());
        view()->loadStartMap();
        QTRY_COMPARE(view()->mapId(), Europe);
        QVERIFY(settle());
        QVERIFY(view()->scaleBar()->isShown());
        QCOMPARE(view()->scene()->imageSize(), MapExt(Europe).imageSize());
        QCOMPARE(view()->legendeManager()->legendId(), Europe);
    }

    // Tiles that cannot be read though the tile file has its size: the map stays shown and the
    // teacher is told once for the map, not for every tile, also when more tiles load later.
    void unreadableTiles()
    {
        QVERIFY(open(Germany));
        const QString dat = tileFile(Europe);
        QVERIFY(zeroTileFile(dat));
        auto back = qScopeGuard([dat] { putTileFileBack(dat); });
        const QString title = MapExt(Europe).title();
        QSignalSpy unreadable(view()->scene(), &ViewScene2::signalTileUnreadable);

        const auto box = mapviewtest::answerNextBox(QMessageBox::Ok, 20000);
        control()->slotChangeMapView(Europe);
        QTRY_VERIFY_WITH_TIMEOUT(box->answered, 20000);
        QCOMPARE(box->text,
            QString("Die ausgewählte Karte kann nicht gelesen werden, ihre Datei ist beschädigt: "
                    "\"%1\" - %2")
                .arg(title, Europe));
        QCOMPARE(view()->mapId(), Europe);
        QVERIFY(view()->scaleBar()->isShown());

        // The finest level's tiles load on zooming in, and fail the same way: no second box.
        const auto second = mapviewtest::answerNextBox(QMessageBox::Ok, 60000);
        auto stop = qScopeGuard([second] { second->stop = true; });
        const int before = unreadable.count();
        view()->scene()->setZoomLevel(1.0f);
        QTRY_VERIFY_WITH_TIMEOUT(unreadable.count() > before, 20000);
        // A box would open from the queued report and block until the watcher answers it.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QVERIFY(!second->answered);

        back.dismiss();
        QVERIFY(putTileFileBack(dat));
        QVERIFY(open(Germany));
        QVERIFY2(!second->answered, qPrintable(second->text));
    }

    // A damaged tile file of one map of a double page: the page's other maps, whose layer
    // views still read that file, are never told as damaged; the damaged one is told once.
    void damagedMapOfAPageIsNotToldAsItsNeighbour()
    {
        const QString damaged = QStringLiteral("900100_030_01_01");
        const QString neighbour = QStringLiteral("900100_030_01_02");
        QVERIFY(!MapExt(neighbour).title().isEmpty());
        QVERIFY(open(Germany));
        const QString dat = tileFile(damaged);
        QVERIFY(zeroTileFile(dat));
        auto back = qScopeGuard([dat] { putTileFileBack(dat); });
        QSignalSpy unreadable(view()->scene(), &ViewScene2::signalTileUnreadable);
        const auto box = mapviewtest::answerNextBox(QMessageBox::Ok, 20000);
        control()->slotChangeMapView(damaged);
        QTRY_VERIFY_WITH_TIMEOUT(box->answered, 20000);
        QVERIFY2(box->text.endsWith(damaged), qPrintable(box->text));

        const auto second = mapviewtest::answerNextBox(QMessageBox::Ok, 60000);
        auto stop = qScopeGuard([second] { second->stop = true; });
        const int before = unreadable.count();
        control()->slotChangeMapView(neighbour);
        QTRY_COMPARE_WITH_TIMEOUT(view()->mapId(), neighbour, 20000);
        QVERIFY(settle());
        view()->scene()->setZoomLevel(1.0f);
        QVERIFY(settle());
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        // The neighbour's view did read the damaged file, and no box came for it.
        QVERIFY(unreadable.count() > before);
        QVERIFY2(!second->answered, qPrintable(second->text));
    }

    // A member of the group whose tile file cannot be read is told once and shows none of
    // the member under it: the holes are the background, not the neighbour's picture. Once the
    // file is mended in place, the next open reads it again.
    void damagedBlendMemberShowsNoNeighboursPicture()
    {
        const QString neighbour = BlendHead;
        const QString damaged = QStringLiteral("900100_030_01_02");
        QVERIFY(open(Germany));
        const QImage neighbours = shownOnStep(neighbour);
        const QImage own = shownOnStep(damaged);
        QVERIFY(!neighbours.isNull() && !own.isNull());
        QCOMPARE(own.size(), neighbours.size());
        // The two members' pictures differ over much of the view.
        QVERIFY(differingPixels(own, neighbours) > own.width() * own.height() / 10);

        const QString dat = tileFile(damaged);
        QFile file(dat);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray intact = file.readAll();
        file.close();
        QVERIFY(zeroTileFile(dat));
        auto back = qScopeGuard([dat] { putTileFileBack(dat); });
        QVERIFY(open(Germany));
        const auto box = mapviewtest::answerNextBox(QMessageBox::Ok, 20000);
        const QImage shown = shownOnStep(damaged);
        QTRY_VERIFY_WITH_TIMEOUT(box->answered, 20000);
        const auto second = mapviewtest::answerNextBox(QMessageBox::Ok, 60000);
        auto stop = qScopeGuard([second] { second->stop = true; });
        QCOMPARE(box->text,
            QString("Die ausgewählte Karte kann nicht gelesen werden, ihre Datei ist beschädigt: "
                    "\"%1\" - %2")
                .arg(MapExt(damaged).title(), damaged));
        QVERIFY(!shown.isNull());
        QCOMPARE(view()->topTextItem()->text(), MapExt(damaged).titleWithPage());
        // A frame drawn while the reads were still failing may show the holes unfilled; the
        // view as it stays is what counts.
        double like = 1;
        const auto shareNow = [&] {
            const QImage now = shownOnStep(damaged);
            like = now.size() == own.size() ? shareLike(now, neighbours, own) : 1;
            return like;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(
            shareNow() < 0.05, qPrintable(QString("%1 looks like its neighbour").arg(like)), 30000);

        // Mended in place, as a copy over the damaged file leaves it.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(intact), qint64(intact.size()));
        file.close();
        // Through the group's first member, which keeps the group's layers open.
        QVERIFY(!shownOnStep(neighbour).isNull());
        const QImage mended = shownOnStep(damaged);
        QVERIFY(!mended.isNull());
        QVERIFY(shareLike(mended, own, neighbours) > 0.95);
        QVERIFY2(!second->answered, qPrintable(second->text));
    }

    // The blend group: its time slider named after the view, and the navigator's strips of
    // the members' thumbnails, side by side and one above the other, 2 pixels apart. Another
    // map hides the slider again.
    void blendGroupOverlays()
    {
        QVERIFY(open(BlendHead));
        Timeslider *slider = view()->timeslider();
        QCOMPARE(slider->objectName(), QStringLiteral("ViewObject1_ViewTimeslider"));
        QVERIFY(slider->item()->isVisible());
        const QStringList members = view()->map()->blendMapIds();
        QCOMPARE(members.size(), 3);
        const QSize last = Map::thumbnailFor(members.last()).size();
        QVERIFY(!last.isEmpty());
        const int n = members.size();
        LocatorWidget *navigator = view()->locatorWidget();
        QCOMPARE(navigator->stripPixmap(LocatorWidget::SideBySideStrip).size(),
            QSize(n * (last.width() + 2) - 2, last.height()));
        QCOMPARE(navigator->stripPixmap(LocatorWidget::StackedStrip).size(),
            QSize(last.width(), n * last.height() + 2 * n - 2));

        // The slider's state goes into the view's "mapInfo".
        QDomDocument document;
        QDomElement parent = document.createElement(QStringLiteral("view"));
        document.appendChild(parent);
        view()->writeViewState(parent);
        const QDomElement info = parent.firstChildElement(QStringLiteral("mapInfo"));
        QCOMPARE(info.attribute(QStringLiteral("mapId")), BlendHead);
        QVERIFY(!info.firstChildElement(QStringLiteral("variante")).isNull());

        QVERIFY(open(Germany));
        QVERIFY(!slider->item()->isVisible());
    }

    // A member of the group opened by its id (from the register or the browser) shows that
    // member: the slider stands on its step and the legend is the member's.
    void blendMemberOpensOnItsStep_data()
    {
        QTest::addColumn<QString>("member");
        QTest::newRow("second") << "900100_030_01_02";
        QTest::newRow("third") << "900100_030_01_03";
        QTest::newRow("first") << "900100_030_01_01";
    }

    void blendMemberOpensOnItsStep()
    {
        QFETCH(QString, member);
        QVERIFY(open(Germany));
        QVERIFY(open(member));
        QVERIFY(view()->map()->isBlendable());
        QTRY_COMPARE(view()->legendeManager()->legendId(), member);
        const int step = view()->map()->blendMapIds().indexOf(member);
        Timeslider *slider = view()->timeslider();
        // The first mark is the track's start; the others' places are listed.
        QVERIFY(step >= 0 && step <= slider->positions().size());
        QTRY_COMPARE(
            int(slider->sliderPosition()), step == 0 ? 0 : slider->positions().at(step - 1));
    }

    // A catalogue reload (after a download, say) brings the shown map back through the start
    // map: the line drawn on it stays where it was drawn, and can still be undone.
    void reloadKeepsTheDrawing()
    {
        QVERIFY(open(Germany));
        PaintItemManager *drawing = view()->drawingController();
        drawing->deleteAll(false);
        QVERIFY(mapviewtest::drawLineWithMouse(view()));
        const auto items = drawing->itemList();
        QCOMPARE(items.size(), 1);
        const QRectF drawn = items.first()->sceneBoundingRect();
        QSignalSpy started(window(), &ZRSkinManager::signalInitialized);
        produkt()->reloadCatalogues();
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(view()->map()->mapId(), Germany, 30000);
        QVERIFY(settle());
        QVERIFY(view()->map()->entry());
        QCOMPARE(drawing->itemList(), items);
        QCOMPARE(items.first()->sceneBoundingRect(), drawn);
        QVERIFY(drawing->canUndo());
        drawing->deleteAll(false);
    }

    // The group's kinds of comparison enable the slider's layout buttons: 1 side by side (15),
    // 2 one above the other (14).
    void blendLayoutButtons_data()
    {
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<bool>("stacked");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("side by side") << QList<int> {1} << false << true;
        QTest::newRow("one above the other") << QList<int> {2} << true << false;
        QTest::newRow("both") << QList<int> {2, 1} << true << true;
        QTest::newRow("neither") << QList<int> {} << false << false;
    }

    void blendLayoutButtons()
    {
        QFETCH(QList<int>, kinds);
        QFETCH(bool, stacked);
        QFETCH(bool, sideBySide);
        MapEntry *entry = produkt()->mapManager()->mapEntry(BlendHead);
        QVERIFY(entry && entry->blendGroup);
        const QList<int> shipped = entry->blendGroup->kinds;
        auto restore = qScopeGuard([&] { entry->blendGroup->kinds = shipped; });
        entry->blendGroup->kinds = kinds;
        QVERIFY(open(BlendHead));
        TimesliderItem *slider = view()->timeslider()->item();
        QCOMPARE(slider->isLayoutButtonEnabled(LocatorWidget::StackedStrip), stacked);
        QCOMPARE(slider->isLayoutButtonEnabled(LocatorWidget::SideBySideStrip), sideBySide);
    }

    // Split view, Germany on the left (active) and Europe opened last on the right: after a
    // catalogue reload each view shows its own map again.
    void reloadInSplitViewKeepsEachMap()
    {
        QVERIFY(open(Germany));
        QTest::mouseClick(
            window()->topBarButtons()->button(MainWindowHost::MapButton), Qt::LeftButton);
        QTRY_VERIFY(window()->hasToolbar() && window()->toolbar()->isVisible());
        window()->toolbar()->item(QStringLiteral("TB_AddMap"))->button()->click();
        QTRY_VERIFY_WITH_TIMEOUT(control()->viewTwo() && control()->viewTwo()->map(), 30000);
        auto single = qScopeGuard([this] {
            control()->activateView(0);
            window()->toolbar()->item(QStringLiteral("TB_RemoveMap"))->button()->click();
        });
        ZRViewObject *one = control()->viewOne();
        ZRViewObject *two = control()->viewTwo();
        control()->activateView(1);
        QVERIFY(mapviewtest::waitForMapInView(control(), Europe));
        QVERIFY(mapviewtest::settleView(two));
        control()->activateView(0);
        QCOMPARE(view(), one);
        QCOMPARE(ZRViewObject::lastLoadedMapId(), Europe);

        QSignalSpy started(window(), &ZRSkinManager::signalInitialized);
        produkt()->reloadCatalogues();
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(one->map()->mapId(), Germany, 30000);
        QVERIFY(mapviewtest::settleView(one));
        QCOMPARE(one->topTextItem()->text(), MapExt(Germany).titleWithPage());
        QCOMPARE(one->scene()->imageSize(), MapExt(Germany).imageSize());
        QCOMPARE(two->map()->mapId(), Europe);
    }
};

int main(int argc, char **argv)
{
    return mapviewtest::runInProgram<tst_AtlasView>(argc, argv);
}

#include "tst_atlasview.moc"
