// The program's own start-up, in this process, on a copy of the sample edition with the
// edition remembered; then the opening road of maps through the view control, and a drag and
// a wheel on the Germany map, with two screenshots left in build/tests.
#include "ProgramTestMain.h"

#include "../../TestFolders.h"
#include "catalogue/LegendeManager2.h"
#include "catalogue/Map.h"
#include "catalogue/MapObjectInfo.h"
#include "catalogue/Szene.h"
#include "catalogue/ZRMapManager.h"
#include "core/AppOptions.h"
#include "core/Settings.h"
#include "drawing/PaintItemManager.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/MapLayerView.h"
#include "mapview/OpenGLWidget.h"
#include "mapview/Timeslider.h"
#include "mapview/TopTextItem.h"
#include "mapview/ViewScene2.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "products/KartenDLWidget3.h"
#include "products/ZRHomeWidget.h"
#include "shell/ZRApplication.h"
#include "shell/ZRPlattform2.h"
#include "shell/ZRProdukt.h"
#include "shell/ZRSkinManager.h"
#include "shell/ZRSzeneInputWidget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDomDocument>
#include <QLineEdit>
#include <QMessageBox>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

const QString Germany = QStringLiteral("900100_020_01_01");
const QString World = QStringLiteral("900100_004_01_01");
const QString Packed = QStringLiteral("900100_030_01_03");
const QString Europe = QStringLiteral("900100_010_01_01");
const QString BlendHead = QStringLiteral("900100_030_01_01");
const QString SaveQuestion = QStringLiteral("Achtung | Möchten Sie die aktuelle Szene speichern?");

using mapviewtest::app;

// Answers every message box that comes up, with the given answers in turn and No after
// them, and keeps "title | text" of each.
class BoxAnswerer
{
public:
    explicit BoxAnswerer(QList<QMessageBox::StandardButton> answers = {})
        : m_answers(std::move(answers))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            auto *box = qobject_cast<QMessageBox *>(modal);
            // Another modal window (the network notice of an update check that found no
            // server) is closed as a user closes it.
            auto *dialog = qobject_cast<QDialog *>(modal);
            if (!box && dialog && dialog->isVisible()) {
                seen << QString::fromLatin1(dialog->metaObject()->className());
                dialog->reject();
                return;
            }
            if (!box || !box->isVisible())
                return;
            seen << box->windowTitle() + QStringLiteral(" | ") + box->text();
            const QMessageBox::StandardButton answer
                = m_answers.isEmpty() ? QMessageBox::No : m_answers.takeFirst();
            QAbstractButton *button = box->button(answer);
            if (!button)
                button = box->buttons().value(0);
            button->click();
        });
        m_timer.start(30);
    }

    QStringList seen;

private:
    QList<QMessageBox::StandardButton> m_answers;
    QTimer m_timer;
};

} // namespace

class tst_RoadTest : public mapviewtest::ProgramFixture
{
    Q_OBJECT

private:
    QString material(const QString &name) const
    {
        return root->filePath(QStringLiteral("shared/Kartovia/Material/") + name);
    }

    // Draws until no tile of the drawn level waits any more.
    bool settle()
    {
        ViewScene2 *scene = view()->scene();
        for (int i = 0; i < 600; ++i) {
            view()->view()->viewport()->update();
            QTest::qWait(10);
            if (scene->isLoaded() && !scene->hasPendingTiles()
                && !scene->isSceneTimerActive(ViewScene2::UpdateTimer))
                return true;
        }
        return false;
    }

    bool screenshot(const QString &name)
    {
        ZRSkinManager *window = produkt()->skinManager();
        const QPixmap shot = window->screen()->grabWindow(window->winId());
        return !shot.isNull() && shot.save(testtools::buildPath("tests/") + name);
    }

private slots:
    void initTestCase()
    {
        QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000);
        QCOMPARE(ZRApplication::instance()->plattform()->mode, int(ZRPlattform2::AtlasRunning));
        QVERIFY(produkt()->skinManager()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(produkt()->skinManager()));
        QVERIFY(control()->mainViewInitialized);
        QCOMPARE(view()->objectName(), QStringLiteral("ViewObject1"));
        QCOMPARE(view()->view(), produkt()->skinManager()->mapView());
    }

    // Ids the road refuses leave the shown map as it is, and say nothing.
    void refusedIds_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("reserved 000") << "900100_000_00_00";
        QTest::newRow("reserved 999") << "900100_999_00_00";
        QTest::newRow("three sections") << "900100_012_01";
    }

    void refusedIds()
    {
        QFETCH(QString, id);
        const QString before = view()->map()->mapId();
        const QStringList history = produkt()->mapManager()->history();
        BoxAnswerer boxes;
        control()->slotChangeMapView(id);
        QCOMPARE(boxes.seen, QStringList());
        QCOMPARE(view()->map()->mapId(), before);
        QCOMPARE(produkt()->mapManager()->history(), history);
    }

    void missingMaterialOffersDownload()
    {
        QVERIFY(QDir(material(World)).removeRecursively());
        const QString before = view()->map()->mapId();
        BoxAnswerer boxes;
        control()->slotChangeMapView(World);
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen.value(0),
            QStringLiteral("Fehlendes Kartenmaterial | Es soll die Karte \"")
                + produkt()->mapManager()->mapTitle(World)
                + QStringLiteral("\" angezeigt werden. Diese Karte befindet sich nicht in Ihrem "
                                 "Materialverzeichnis. Möchten Sie diese Karte jetzt "
                                 "herunterladen?"));
        QCOMPARE(view()->map()->mapId(), before);
    }

    // Yes hands the map to the download page of the home window, which comes up on it.
    void missingMaterialYesShowsDownloadPage()
    {
        QVERIFY(!QFileInfo::exists(material(World)));
        ZRSkinManager *window = produkt()->skinManager();
        ZRHomeWidget *home = window->homeWidget();
        home->tabButtons()->button(HomeWidget::OptionsTab)->click();
        QVERIFY(!home->isVisible());
        const QString before = view()->map()->mapId();
        {
            // The home window's own update check may ask too; it is declined.
            BoxAnswerer boxes({QMessageBox::Yes});
            control()->slotChangeMapView(World);
            QCOMPARE(boxes.seen.value(0).section(QStringLiteral(" | "), 0, 0),
                QStringLiteral("Fehlendes Kartenmaterial"));
            QCOMPARE(home->downloadPage()->pendingMapIds(), QStringList {World});
            QCOMPARE(home->tabButtons()->checkedId(), int(HomeWidget::DownloadTab));
            QTRY_VERIFY_WITH_TIMEOUT(home->isVisible(), 10000);
        }
        QVERIFY(home->downloadPage()->isVisible());
        QVERIFY(window->topBarButtons()->button(ZRMainWidgetBasis::HomeButton)->isChecked());
        QCOMPARE(view()->map()->mapId(), before);
        home->slotClose();
        QTRY_VERIFY(!home->isVisible());
    }

    // A map the catalogue does not know is named by its id in the download offer.
    void unknownMapNamedByItsId()
    {
        const QString unknown = QStringLiteral("900100_077_01_01");
        QVERIFY(produkt()->mapManager()->mapTitle(unknown).isEmpty());
        const QString before = view()->map()->mapId();
        BoxAnswerer boxes;
        control()->slotChangeMapView(unknown);
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY2(boxes.seen.value(0).contains(QLatin1Char('"') + unknown + QLatin1Char('"')),
            qPrintable(boxes.seen.value(0)));
        QCOMPARE(view()->map()->mapId(), before);
    }

    void missingMapsTextForTwo()
    {
        QCOMPARE(ZRViewControl::missingMapsText({"A", "B"}),
            QStringLiteral("Es sollen die Karten \"A\" und \"B\" angezeigt werden. Diese Karten "
                           "befinden sich nicht in Ihrem Materialverzeichnis. Möchten Sie diese "
                           "Karten jetzt herunterladen?"));
    }

    // A packed map is unpacked first and loaded when the unpacker reported it.
    void packedMapIsUnpackedFirst()
    {
        QVERIFY(QFile::exists(material(Packed + ".zip")));
        QVERIFY(!QFile::exists(material(Packed)));
        const QStringList members = control()->mapsToUnpack(Packed);
        QVERIFY(members.contains(Packed));
        BoxAnswerer boxes;
        control()->slotChangeMapView(Packed);
        QCOMPARE(boxes.seen, QStringList());
        QVERIFY(control()->pendingLoad);
        QTRY_COMPARE_WITH_TIMEOUT(view()->map()->mapId(), Packed, 30000);
        QVERIFY(!control()->pendingLoad);
        QVERIFY(QFile::exists(material(Packed + "/K_" + Packed + ".idx")));
        QVERIFY(!QFile::exists(material(Packed + ".zip")));
        QCOMPARE(produkt()->mapManager()->history().value(0), Packed);
    }

    // The Germany map: opened, drawn with its caption, moved by a drag and enlarged by the
    // wheel.
    void germanyMapMovesAndZooms()
    {
        control()->slotChangeMapView(Germany);
        QCOMPARE(view()->map()->mapId(), Germany);
        QCOMPARE(produkt()->mapManager()->history().value(0), Germany);
        QVERIFY(settle());
        TopTextItem *caption = view()->topTextItem();
        QVERIFY(caption->isVisible());
        QCOMPARE(caption->text(), view()->map()->titleWithPage());
        QVERIFY(screenshot(QStringLiteral("roadtest-germany.png")));

        // The caption's page and figure follow the interface language both ways.
        QVERIFY(caption->text().contains(QLatin1String(" (Seite ")));
        QVERIFY(setLanguage(QStringLiteral("en")));
        QTRY_VERIFY2(
            caption->text().contains(QLatin1String(" (Page ")), qPrintable(caption->text()));
        QVERIFY(setLanguage(QStringLiteral("de")));
        QTRY_VERIFY2(
            caption->text().contains(QLatin1String(" (Seite ")), qPrintable(caption->text()));

        // Opening the shown map again changes nothing.
        const QStringList history = produkt()->mapManager()->history();
        control()->slotChangeMapView(Germany);
        QCOMPARE(produkt()->mapManager()->history(), history);

        ViewScene2 *scene = view()->scene();
        QWidget *viewport = view()->view()->viewport();
        const float zoom = scene->zoomLevel();
        const QPointF pan = scene->panOffset();
        // Off the middle, where the map's measuring card sits.
        const QPoint centre
            = viewport->rect().center() + QPoint(viewport->width() / 5, -viewport->height() / 5);
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, centre);
        // QTest's moves carry no held button; the drag needs one.
        for (int i = 1; i <= 10; ++i) {
            QMouseEvent move(QEvent::MouseMove, QPointF(centre + QPoint(12 * i, 8 * i)),
                Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &move);
            QTest::qWait(10);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, centre + QPoint(120, 80));
        QVERIFY(settle());
        const QPointF moved = scene->panOffset();
        QVERIFY2(moved != pan, "the drag did not move the map");

        QWheelEvent wheel(QPointF(centre), QPointF(viewport->mapToGlobal(centre)), QPoint(),
            QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &wheel);
        QVERIFY(settle());
        QVERIFY2(scene->zoomLevel() > zoom,
            qPrintable(QStringLiteral("%1 -> %2").arg(zoom).arg(scene->zoomLevel())));
        QVERIFY(screenshot(QStringLiteral("roadtest-germany-moved.png")));
    }

    // The "mapInfo" record of the moved and enlarged map brings the same view back after
    // the view was zoomed again.
    void mapInfoRestoresTheView()
    {
        ViewScene2 *scene = view()->scene();
        const float zoom = scene->zoomLevel();
        const QPointF pan = scene->panOffset();
        QDomDocument document;
        QDomElement parent = document.createElement(QStringLiteral("view"));
        document.appendChild(parent);
        view()->writeMapInfo(parent);
        const QDomElement info = parent.firstChildElement(QStringLiteral("mapInfo"));
        QCOMPARE(info.attribute(QStringLiteral("mapId")), Germany);
        const QDomElement state = info.firstChildElement(QStringLiteral("view"));
        QCOMPARE(state.attribute(QStringLiteral("rel")), QStringLiteral("1"));
        QCOMPARE(state.attribute(QStringLiteral("colored")), QStringLiteral("0"));
        QVERIFY(qAbs(state.attribute(QStringLiteral("zoom")).toDouble() - zoom) < 1e-4);
        const double x1 = state.attribute(QStringLiteral("x1")).toDouble();
        const double y1 = state.attribute(QStringLiteral("y1")).toDouble();
        QVERIFY2(
            x1 > 0 && x1 < 1 && y1 > 0 && y1 < 1, qPrintable(QString("%1 %2").arg(x1).arg(y1)));

        // One more wheel step moves away from the recorded view.
        QWidget *viewport = view()->view()->viewport();
        const QPoint corner = viewport->rect().center() / 2;
        QWheelEvent wheel(QPointF(corner), QPointF(viewport->mapToGlobal(corner)), QPoint(),
            QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &wheel);
        QVERIFY(settle());
        QVERIFY(qAbs(scene->zoomLevel() - zoom) > 1e-3);
        view()->readMapInfo(info);
        view()->restoreViewState();
        QVERIFY(settle());
        QVERIFY2(qAbs(scene->zoomLevel() - zoom) < 1e-3,
            qPrintable(QStringLiteral("%1 -> %2").arg(zoom).arg(scene->zoomLevel())));
        QVERIFY2((scene->panOffset() - pan).manhattanLength() < 2.0,
            qPrintable(QStringLiteral("(%1, %2) -> (%3, %4)")
                           .arg(pan.x())
                           .arg(pan.y())
                           .arg(scene->panOffset().x())
                           .arg(scene->panOffset().y())));
    }

    // "Graue Karte" switches the grey map on and off again and leaves the layer choice as it
    // was; the scene document records the grey map.
    void greyMapSwitchKeepsTheLayers()
    {
        const QStringList chosen = view()->map()->selection();
        QVERIFY(!view()->scene()->isGrey());
        view()->showLayers({QStringLiteral("Graue Karte")});
        QVERIFY(view()->scene()->isGrey());
        QCOMPARE(view()->map()->selection(), chosen);
        QDomDocument document;
        QDomElement parent = document.createElement(QStringLiteral("view"));
        document.appendChild(parent);
        view()->writeMapInfo(parent);
        const QDomElement state = parent.firstChildElement(QStringLiteral("mapInfo"))
                                      .firstChildElement(QStringLiteral("view"));
        QCOMPARE(state.attribute(QStringLiteral("colored")), QStringLiteral("1"));
        view()->showLayers({QStringLiteral("Graue Karte")});
        QVERIFY(!view()->scene()->isGrey());
        QCOMPARE(view()->map()->selection(), chosen);
        // The recorded view brings the grey map back, and the switch ends it again.
        view()->readMapInfo(parent.firstChildElement(QStringLiteral("mapInfo")));
        view()->restoreViewState();
        QVERIFY(view()->scene()->isGrey());
        view()->showLayers({QStringLiteral("Graue Karte")});
        QVERIFY(!view()->scene()->isGrey());
        QVERIFY(settle());
    }

    // A hit with neither outline nor box zooms to 2 on its point; one without a position
    // leaves the view where it is.
    void pointHitZoomsOntoIt()
    {
        ViewScene2 *scene = view()->scene();
        const float zoom = scene->zoomLevel();
        const QPointF pan = scene->panOffset();
        view()->showSearchHit(MapObjectInfo(), false);
        QCOMPARE(scene->zoomLevel(), zoom);
        QCOMPARE(scene->panOffset(), pan);
        const QSize reference = view()->map()->svgSize();
        const QSize image = view()->map()->imageSize();
        MapObjectInfo hit;
        hit.x = reference.width() * 0.25;
        hit.y = reference.height() * 0.75;
        view()->showSearchHit(hit, false);
        QVERIFY(settle());
        QCOMPARE(scene->zoomLevel(), 2.0f);
        const MapViewState *shown = scene->viewState();
        const QPointF centre
            = scene->sceneToMap(QPointF(shown->viewWidth * 0.5, shown->viewHeight * 0.5));
        QVERIFY2(QLineF(centre, QPointF(image.width() * 0.25, image.height() * 0.75)).length() < 1,
            qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
    }

    // An empty id gives the view the edition's default map record; the map opens again after.
    void emptyIdResetsToTheDefaultMap()
    {
        view()->resetMap(QString());
        QCOMPARE(view()->mapId(), QStringLiteral("default"));
        QCOMPARE(view()->map()->mapId(), QStringLiteral("default"));
        control()->slotChangeMapView(Germany);
        QTRY_COMPARE(view()->map()->mapId(), Germany);
        QVERIFY(settle());
    }

    // A line drawn on the map: opening another map asks to save the scene first. No opens
    // the map. Yes opens the save-scene window and keeps the map and the line; once the scene
    // is saved there, the next request opens the map without asking again. A window closed
    // without saving leaves the line unsaved, and the next request asks once more.
    void unsavedDrawingAsksFirst_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("saveInWindow");
        QTest::newRow("no") << false << false;
        QTest::newRow("yes, saved") << true << true;
        QTest::newRow("yes, window closed") << true << false;
    }

    void unsavedDrawingAsksFirst()
    {
        QFETCH(bool, save);
        QFETCH(bool, saveInWindow);
        const QString shown = view()->map()->mapId();
        const QString other = shown == Germany ? Europe : Germany;
        PaintItemManager *drawing = view()->drawingController();
        drawing->deleteAll(false);
        QVERIFY(!drawing->hasDrawingItems());
        QVERIFY(settle());

        QVERIFY(mapviewtest::drawLineWithMouse(view()));

        ZRSkinManager *window = produkt()->skinManager();
        BoxAnswerer boxes({save ? QMessageBox::Yes : QMessageBox::No});
        control()->slotChangeMapView(other);
        QCOMPARE(boxes.seen, QStringList {SaveQuestion});
        if (!save) {
            QCOMPARE(view()->map()->mapId(), other);
            QVERIFY(!window->hasSzeneInputWidget() || !window->szeneInputWidget()->isVisible());
            return;
        }
        QCOMPARE(view()->map()->mapId(), shown);
        QVERIFY(drawing->hasDrawingItems());
        ZRSzeneInputWidget *form = window->szeneInputWidget();
        QTRY_VERIFY(form->isVisible());
        if (saveInWindow) {
            const QString name = QString::fromUtf8("Ausflug nach Łódź");
            form->findChild<QLineEdit *>(QStringLiteral("lineFileNamen"))->insert(name);
            form->findChild<QCheckBox *>(QStringLiteral("chkPreview"))->setChecked(false);
            QTest::mouseClick(
                form->findChild<QAbstractButton *>(QStringLiteral("btnSzeneSpeichern")),
                Qt::LeftButton);
            QTRY_VERIFY(!form->isVisible());
            QTRY_VERIFY(QFileInfo::exists(produkt()->szene()->szenePath(name)));
        } else {
            form->slotClose();
            QTRY_VERIFY(!form->isVisible());
        }
        // The map is asked for again from the browser, which that request leaves open.
        ZRUbersichtenWidget2 *browser = window->ubersichtenWidget();
        browser->showOverview();
        QTRY_VERIFY(browser->isVisible());
        control()->slotChangeMapView(other);
        const QStringList asked
            = saveInWindow ? QStringList {SaveQuestion} : QStringList {SaveQuestion, SaveQuestion};
        QCOMPARE(boxes.seen, asked);
        QCOMPARE(view()->map()->mapId(), other);
        QVERIFY(browser->isVisible());
        window->closeUbersichten();
        QTRY_VERIFY(!browser->isVisible());
    }

    // A blend group counts as shown only with the asked member's legend: picked again while
    // the time slider shows another member, the map is loaded anew at that member.
    void blendMemberShownByItsLegend()
    {
        QVERIFY(mapviewtest::waitForMapInView(control(), BlendHead));
        QVERIFY(settle());
        ZRMapManager *maps = produkt()->mapManager();
        const QStringList history = maps->history();
        control()->slotChangeMapView(BlendHead);
        QCOMPARE(maps->history(), history);

        const QString last = view()->map()->blendMapIds().value(2);
        QVERIFY(!last.isEmpty());
        view()->timeslider()->setSliderPosition(Timeslider::trackLength());
        QTRY_COMPARE(view()->legendeManager()->legendId(), last);
        QVERIFY(settle());
        control()->slotChangeMapView(BlendHead);
        QCOMPARE(maps->history().value(0), BlendHead);
        QCOMPARE(maps->history().size(), qMin(history.size() + 1, int(ZRViewControl::historySize)));
        QTRY_COMPARE(view()->legendeManager()->legendId(), BlendHead);
        QVERIFY(settle());
    }

    // While a map loads its view shows the wait cursor of the edition's view cursors, and the
    // arrow once the map is drawn.
    void loadingShowsTheWaitCursor()
    {
        QVERIFY(mapviewtest::waitForMapInView(control(), Germany));
        QVERIFY(settle());
        QWidget *viewport = view()->view()->viewport();
        QCOMPARE(viewport->cursor().shape(), Qt::ArrowCursor);
        control()->slotChangeMapView(Europe);
        QCOMPARE(viewport->cursor().shape(), Qt::WaitCursor);
        QVERIFY(settle());
        QTRY_COMPARE(viewport->cursor().shape(), Qt::ArrowCursor);
    }

    // A catalogue reload frees every entry: the views let go of theirs at once and find the
    // new ones when the reload has ended.
    void catalogueReloadWithMapShown()
    {
        if (view()->map()->mapId() != Germany)
            QVERIFY(mapviewtest::waitForMapInView(control(), Germany));
        QVERIFY(settle());
        QVERIFY(view()->map()->entry());
        QSignalSpy started(produkt()->skinManager(), &ZRSkinManager::signalInitialized);
        produkt()->reloadCatalogues();
        QCOMPARE(view()->map()->entry(), nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(view()->map()->mapId(), Germany, 30000);
        QCOMPARE(view()->map()->entry(), produkt()->mapManager()->mapEntry(Germany));
        QVERIFY(settle());
        QCOMPARE(view()->topTextItem()->text(), view()->map()->titleWithPage());
    }

    // The views get their maps back after a reload by themselves: a drawing made after it is
    // still asked about when the next map replaces it.
    void drawingAfterReloadIsAskedAbout()
    {
        if (view()->map()->mapId() != Germany)
            QVERIFY(mapviewtest::waitForMapInView(control(), Germany));
        QVERIFY(settle());
        QSignalSpy started(produkt()->skinManager(), &ZRSkinManager::signalInitialized);
        produkt()->reloadCatalogues();
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(view()->map()->mapId(), Germany, 30000);
        QVERIFY(settle());
        QVERIFY(mapviewtest::drawLineWithMouse(view()));
        BoxAnswerer boxes({QMessageBox::No});
        control()->slotChangeMapView(Europe);
        QCOMPARE(boxes.seen, QStringList {SaveQuestion});
        QTRY_COMPARE(view()->map()->mapId(), Europe);
    }
};

int main(int argc, char **argv)
{
    return mapviewtest::runInProgram<tst_RoadTest>(argc, argv);
}

#include "tst_roadtest.moc"
