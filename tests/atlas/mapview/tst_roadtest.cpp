// The program's own start-up, in this process, on a copy of the sample edition with the
// edition remembered; then the opening road of maps through the view control, and a drag and
// a wheel on the Germany map, with two screenshots left in build/tests.
#include "ProgramTestMain.h"

#include "catalogue/Map.h"
#include "catalogue/ZRMapManager.h"
#include "core/AppOptions.h"
#include "core/Settings.h"
#include "core/ZRApplication.h"
#include "core/ZRPlattform2.h"
#include "core/ZRProdukt.h"
#include "mainwindow/ZRSkinManager.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/OpenGLWidget.h"
#include "mapview/TopTextItem.h"
#include "mapview/ViewScene2.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"

#include <QAbstractButton>
#include <QDir>
#include <QDomDocument>
#include <QMessageBox>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

const QString Germany = QStringLiteral("900100_020_01_01");
const QString World = QStringLiteral("900100_004_01_01");
const QString Packed = QStringLiteral("900100_030_01_03");

ZRApplication *app()
{
    return static_cast<ZRApplication *>(QCoreApplication::instance());
}

} // namespace

class tst_RoadTest : public QObject
{
    Q_OBJECT

public:
    QTemporaryDir *root = nullptr;

private:
    ZRProdukt *produkt() const { return app()->produkt(); }
    ZRViewControl *control() const { return produkt()->viewControl(); }
    ZRViewObject *view() const { return control()->activeView(); }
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
        return !shot.isNull() && shot.save(QStringLiteral(BUILD_DIR "/tests/") + name);
    }

private slots:
    void initTestCase()
    {
        QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000);
        QCOMPARE(app()->plattform()->mode, int(ZRPlattform2::AtlasRunning));
        QVERIFY(produkt()->skinManager()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(produkt()->skinManager()));
        QVERIFY(control()->mainViewInitialized);
        QCOMPARE(view()->objectName(), QStringLiteral("ViewObject1"));
        QCOMPARE(view()->view(), produkt()->skinManager()->mapView());
    }

    // Ids the road refuses without a message leave the shown map as it is.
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
        control()->slotChangeMapView(id);
        QCOMPARE(view()->map()->mapId(), before);
        QCOMPARE(produkt()->mapManager()->history(), history);
    }

    void missingMaterialOffersDownload()
    {
        QVERIFY(QDir(material(World)).removeRecursively());
        const QString before = view()->map()->mapId();
        QString seen;
        QTimer::singleShot(100, [&seen] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen = box->windowTitle() + QStringLiteral(" | ") + box->text();
            box->button(QMessageBox::No)->click();
        });
        control()->slotChangeMapView(World);
        QCOMPARE(seen,
            QStringLiteral("Fehlendes Kartenmaterial | Es soll die Karte \"")
                + produkt()->mapManager()->mapTitle(World)
                + QStringLiteral("\" angezeigt werden. Diese Karte befindet sich nicht in Ihrem "
                                 "Materialverzeichnis. Möchten Sie diese Karte jetzt "
                                 "herunterladen?"));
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
        control()->slotChangeMapView(Packed);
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
};

int main(int argc, char **argv)
{
    return mapviewtest::runInProgram<tst_RoadTest>(argc, argv);
}

#include "tst_roadtest.moc"
