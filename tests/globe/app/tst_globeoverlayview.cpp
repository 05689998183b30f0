// A map overlay in the main widget (built in this process) against our stand-in server with
// the overlays its generator draws: handed off a second time, its segments are all at hand and
// none is asked for, yet the overlay counts as shown; the panel's relief button and the relief
// keys drape it again with the new relief (it is no map of the main menu's table, which a
// repeated table click would have wiped); the night view draws it, gone with the maps off. A
// relief change loads a map of the table again, also after sorting, but neither it nor its
// queued variants come back over a map handed over after it.
#include "../server/GlobeServerProcess.h"
#include "GlobeRunTools.h"
#include "InProcessGlobe.h"

#include "../../FileSizeLimit.h"
#include "../../TestFolders.h"
#include "dialogs/base/CQtVeltmarMapsControl.h"
#include "dialogs/mainmenu/CQtTabDialog.h"
#include "engine/CG3D_Engine.h"
#include "glui/CG3DResourceKnot.h"
#include "glui/CG3DResourceList.h"
#include "glui/EG3Dcom.h"
#include "scenes/CGL_DocumentPatch.h"
#include "scenes/CGL_DocumentPatchList.h"
#include "server/CQGL_TPX_MapsXml.h"
#include "server/ServerSettings.h"
#include "util/TextTable.h"
#include "util/TraceHooks.h"

#include <QHeaderView>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString kProgramDir = testtools::buildPath("Sphaerix");

} // namespace

class TestGlobeOverlayView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void mapOfTheListIsShownReliefAndNight();
    void mapNotStoredOnAFullDiskIsShownFromMemory();
    void handedOverMapOutlivesAnEarlierTableClick();
    void mapSwitchedOffBeforeItsListCameStaysOff();
    void handedOverMapSwitchedOffBeforeItsEntryCameStaysOff();
    void mapThatCannotComeKeepsTheShownOne_data();
    void mapThatCannotComeKeepsTheShownOne();

private:
    // Opens the main menu on its maps tab and waits for the atlas's maps; null on failure.
    QTableWidget *openMapsTab();
    // Clicks the first row of the maps table whose text starts with prefix ("20-" for page
    // 20); its index, or -1 when no row has it.
    static int clickMapRow(QTableWidget *table, const QString &prefix);

    QTemporaryDir mHome;
    QTemporaryDir mFiles;
    GlobeServerProcess mServer;
    CQGL_VeltmarZedore *mZedore = nullptr;
};

void TestGlobeOverlayView::initTestCase()
{
    const QString root = testtools::buildPath("globeoverlays");
    QVERIFY2(QFile::exists(root + "/overlays/900100_010_1/segliste.txt"),
        "draw the overlays first (cmake --build build --target globeoverlays)");
    const QString error
        = globerun::startInProcess(mServer, mHome.path(), kProgramDir, &mZedore, {"--root", root});
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(mZedore->Interface() && mZedore->Engine(), 10000);
}

QTableWidget *TestGlobeOverlayView::openMapsTab()
{
    CQtTabDialog *menu = mZedore->MainMenu();
    if (!menu)
        return nullptr;
    mZedore->SlotShowMainMenu();
    auto *tabs = menu->findChild<QTabWidget *>("tab_1");
    auto *table = menu->findChild<QTableWidget *>("VeltmarMapsTableWidgetA");
    if (!tabs || !table)
        return nullptr;
    tabs->setCurrentIndex(EMENUTAB_MAPS);
    return QTest::qWaitFor([table] { return table->rowCount() > 0; }, 30000) ? table : nullptr;
}

int TestGlobeOverlayView::clickMapRow(QTableWidget *table, const QString &prefix)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        QTableWidgetItem *item = table->item(row, 0);
        if (!item || !item->text().startsWith(prefix))
            continue;
        table->scrollToItem(item);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
            table->visualItemRect(item).center());
        return row;
    }
    return -1;
}

void TestGlobeOverlayView::cleanupTestCase()
{
    if (mZedore)
        mZedore->hide();
    delete mZedore;
    mZedore = nullptr;
}

void TestGlobeOverlayView::mapOfTheListIsShownReliefAndNight()
{
    CG3D_Engine *engine = mZedore->Engine();
    CQGL_TPX_MapsXml *maps = mZedore->MapsXml();
    QVERIFY(engine && maps);

    // Europe, page 10 of the sample atlas.
    const QString path = mFiles.path() + "/europa.tpxfile";
    QCOMPARE(QProcess::execute(testtools::python(),
                 {testtools::sourcePath("tools/tpxfile/tpxfile.py"), "write", path, "900100", "1",
                     "10", "1", "0"}),
        0);
    auto segmentsAsked = [&] { return globerun::requestTargets(mServer, "seg=").size(); };
    auto loaded = [&] {
        return engine->GetEngineFlag(EG3D_FLAG_MAPOVERLAY) && maps->mMapSegDeque.empty()
            && !maps->IsSegmentLoading();
    };
    mZedore->HandOver(path.toLocal8Bit());
    QTRY_VERIFY_WITH_TIMEOUT(loaded(), 30000);
    QVERIFY(segmentsAsked() > 0);
    mZedore->SlotKartenAus();
    QCOMPARE(maps->mDocMapActive, 0);

    const int asked = segmentsAsked();
    mZedore->HandOver(path.toLocal8Bit());
    QTRY_VERIFY_WITH_TIMEOUT(loaded(), 30000);
    QCOMPARE(segmentsAsked(), asked);
    QCOMPARE(maps->mDocMapActive, 1);

    // The panel's relief button drapes the shown map again, with the relief switched.
    auto patchScale = [&] {
        const CGL_DocumentPatchList &list = engine->mDocumentMaps[engine->mDocumentSlot];
        return list.GetCount() > 0 ? list.GetPatch(0)->GetProfileScale() : -1.0f;
    };
    const bool relief = engine->GetEngineFlag(EG3D_FLAG_PROFILESHOW);
    QVERIFY(engine->mProfileScale > 0);
    QCOMPARE(patchScale(), relief ? engine->mProfileScale : 0.0f);
    const CG3DResChild *button = EG3DcomResourceList()->SearchChild("ProfileButton");
    QVERIFY(button);
    const double ratio = GlobalDevicePixelRatio();
    const QPoint at(int((button->mPos.x + button->mWidth / 2) / ratio),
        int((button->mPos.y + button->mHeight / 2) / ratio));
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(mZedore->mapToGlobal(at)),
        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(mZedore, &move);
    QTest::mouseClick(mZedore, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(engine->GetEngineFlag(EG3D_FLAG_PROFILESHOW), !relief);
    QCOMPARE(patchScale(), relief ? 0.0f : engine->mProfileScale);
    if (relief) {
        QTest::mouseClick(mZedore, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(patchScale(), engine->mProfileScale);
    }
    // A relief key: the map, not one of the table, stays and takes the new exaggeration.
    QTest::keyClick(mZedore, Qt::Key_2);
    QCOMPARE(engine->mProfileScale, 2.0f);
    QCOMPARE(patchScale(), 2.0f);
    QTest::keyClick(mZedore, Qt::Key_1);
    QCOMPARE(patchScale(), 1.0f);

    // The night view draws the shown map; with the maps off the same view lacks it.
    mZedore->SlotActivateNightGlobe();
    const QImage withMap = globerun::globeImage(mZedore);
    mZedore->SlotKartenAus();
    const QImage without = globerun::globeImage(mZedore);
    const QImage again = globerun::globeImage(mZedore);
    mZedore->SlotDeactivateNightGlobe();
    QVERIFY(!withMap.isNull() && withMap.size() == without.size() && again == without);
    int changed = 0;
    for (int y = 0; y < withMap.height(); ++y)
        for (int x = 0; x < withMap.width(); ++x)
            changed += withMap.pixel(x, y) != without.pixel(x, y) ? 1 : 0;
    QVERIFY2(changed > 2000, qPrintable(QString("%1 pixels changed").arg(changed)));
    QVERIFY(withMap.save(testtools::buildPath("tests/globe-night-overlay.png")));
}

// On a full disk no segment of a new map can be stored: the map is draped from the segments
// that came, the teacher hears once, by the map's title, that it could not be stored, and
// the map opened again in the session is draped without asking for its segments again. It
// used to open the map control on a bare globe. The notice is checked in English.
void TestGlobeOverlayView::mapNotStoredOnAFullDiskIsShownFromMemory()
{
    CG3D_Engine *engine = mZedore->Engine();
    CQGL_TPX_MapsXml *maps = mZedore->MapsXml();
    mZedore->SlotKartenAus();
    mZedore->ShowTimedMessage("", 0);
    // Germany, page 20 of the sample atlas, not fetched before.
    const QString path = mFiles.path() + "/deutschland.tpxfile";
    QCOMPARE(QProcess::execute(testtools::python(),
                 {testtools::sourcePath("tools/tpxfile/tpxfile.py"), "write", path, "900100", "1",
                     "20", "1", "0"}),
        0);
    auto segmentsAsked = [&] { return globerun::requestTargets(mServer, "seg=").size(); };
    auto loaded = [&] {
        return engine->GetEngineFlag(EG3D_FLAG_MAPOVERLAY) && maps->mMapSegDeque.empty()
            && !maps->IsSegmentLoading();
    };
    auto draped = [&] { return engine->mDocumentMaps[engine->mDocumentSlot].GetCount(); };
    const int askedBefore = segmentsAsked();
    const int language = GetTextLanguage();
    const auto german = qScopeGuard([language] { SetTextLanguage(language); });
    SetTextLanguage(1);
    testtools::FileSizeLimit full(0);
    QVERIFY(full.active());
    mZedore->HandOver(path.toLocal8Bit());
    QTRY_VERIFY_WITH_TIMEOUT(loaded(), 30000);
    const int asked = segmentsAsked();
    QVERIFY(asked > askedBefore);
    const int patches = draped();
    QVERIFY2(patches > 0, "the map is not draped");
    CQtVeltmarMapsControl *control = mZedore->MapsControl();
    QVERIFY(control->isVisible() && !control->windowTitle().isEmpty());
    // In English all of it: its second half was a German literal.
    const QString told
        = QString("The map %1 could not be stored. The file cannot be written (the "
                  "disk may be full): %2")
              .arg(control->windowTitle(), QString::fromStdString(engine->MapPackageDataPath()));
    QCOMPARE(QString::fromStdString(mZedore->MessageText()), told);

    mZedore->SlotKartenAus();
    mZedore->ShowTimedMessage("", 0);
    QCOMPARE(draped(), 0);
    mZedore->HandOver(path.toLocal8Bit());
    QTRY_VERIFY_WITH_TIMEOUT(loaded() && draped() == patches, 30000);
    QCOMPARE(segmentsAsked(), asked);
    QCOMPARE(QString::fromStdString(mZedore->MessageText()), QString());
}

// A map clicked in the main menu's table is loaded again by a relief change even after the
// table was sorted; once the teacher has handed over another map, a relief change drapes that
// one again and does not load the table's map over it.
void TestGlobeOverlayView::handedOverMapOutlivesAnEarlierTableClick()
{
    CG3D_Engine *engine = mZedore->Engine();
    CQGL_TPX_MapsXml *maps = mZedore->MapsXml();
    CQtTabDialog *menu = mZedore->MainMenu();
    QVERIFY(engine && maps && menu);
    mZedore->SlotKartenAus();
    auto loaded = [&] {
        return engine->GetEngineFlag(EG3D_FLAG_MAPOVERLAY) && maps->mMapSegDeque.empty()
            && !maps->IsSegmentLoading();
    };

    // The main menu's maps tab lists the atlas; a click on Germany (page 20) loads it.
    QTableWidget *table = openMapsTab();
    QVERIFY(table);
    const int germany = clickMapRow(table, "20-");
    QVERIFY(germany >= 0);
    QCOMPARE(QString::fromStdString(maps->mMapName), QString("900100_020_1"));
    QTRY_VERIFY_WITH_TIMEOUT(loaded(), 30000);
    // Sorted by name, Germany's row holds another map; a relief key still loads Germany again.
    QHeaderView *header = table->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
        QPoint(
            header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2));
    QVERIFY(!table->item(germany, 0)->text().startsWith("20-"));
    menu->hide();
    auto germanyLists
        = [&] { return globerun::requestTargets(mServer, "ImMapfiles?file=900100_020_1").size(); };
    const int listsBefore = germanyLists();
    QTest::keyClick(mZedore, Qt::Key_2);
    QCOMPARE(QString::fromStdString(maps->mMapName), QString("900100_020_1"));
    // The repeated click empties the overlay at once; it is draped again from the new list.
    QTRY_VERIFY_WITH_TIMEOUT(
        germanyLists() > listsBefore && engine->mDocumentMaps[0].GetCount() > 0 && loaded(), 30000);

    // Europe (page 10) handed over; then the relief keys.
    const QString path = mFiles.path() + "/europa2.tpxfile";
    QCOMPARE(QProcess::execute(testtools::python(),
                 {testtools::sourcePath("tools/tpxfile/tpxfile.py"), "write", path, "900100", "1",
                     "10", "1", "0"}),
        0);
    mZedore->HandOver(path.toLocal8Bit());
    QTRY_VERIFY_WITH_TIMEOUT(loaded() && maps->mMapName == "900100_010_1", 30000);
    QTest::keyClick(mZedore, Qt::Key_3);
    QCOMPARE(QString::fromStdString(maps->mMapName), QString("900100_010_1"));
    QVERIFY(loaded());
    const CGL_DocumentPatchList &shown = engine->mDocumentMaps[engine->mDocumentSlot];
    QVERIFY(shown.GetCount() > 0);
    QCOMPARE(shown.GetPatch(0)->GetProfileScale(),
        engine->GetEngineFlag(EG3D_FLAG_PROFILESHOW) ? 3.0f : 0.0f);

    // A map with further variants clicked, then at once another handed over: the variants
    // still queued by the table do not follow the handed-over map.
    QCOMPARE(openMapsTab(), table);
    QVERIFY(clickMapRow(table, "30-") >= 0);
    QVERIFY(QString::fromStdString(maps->mMapName).startsWith("900100_030_1"));
    menu->hide();
    auto europeLists
        = [&] { return globerun::requestTargets(mServer, "ImMapfiles?file=900100_010_1").size(); };
    const int europeBefore = europeLists();
    mZedore->HandOver(path.toLocal8Bit());
    QTRY_VERIFY_WITH_TIMEOUT(
        europeLists() > europeBefore && loaded() && engine->mDocumentMaps[0].GetCount() > 0, 30000);
    QCOMPARE(QString::fromStdString(maps->mMapName), QString("900100_010_1"));
    QCOMPARE(engine->mDocumentSlot, 0);
}

// Maps switched off while the segment list of a map was still on its way: the list that comes
// afterwards belongs to no shown map. It used to mark an overlay as shown on the bare globe,
// which hid the town names until the next map.
void TestGlobeOverlayView::mapSwitchedOffBeforeItsListCameStaysOff()
{
    CG3D_Engine *engine = mZedore->Engine();
    CQGL_TPX_MapsXml *maps = mZedore->MapsXml();
    mZedore->SlotKartenAus();
    QVERIFY(!engine->GetEngineFlag(EG3D_FLAG_MAPOVERLAY));
    LogDeleteFiles();
    SetLogEnabledMask(0xFFFFFFFFu);
    const auto restore = qScopeGuard([] { SetLogEnabledMask(0); });
    const QString trace = QString::fromStdString(TraceFilePath());
    auto listsAsked
        = [&] { return globerun::requestTargets(mServer, "ImMapfiles?file=900100_020_1").size(); };
    const int listsBefore = listsAsked();
    mZedore->SlotGetSeglist("900100_020_1.kmz");
    const QByteArray list = "0x" + QByteArray::number(quintptr(maps->mIdSegList), 16);
    mZedore->SlotKartenAus();
    // The list's reply has been handled once it is traced as unclaimed, or once it was taken.
    auto listHandled = [&] {
        QFile file(trace);
        return engine->GetEngineFlag(EG3D_FLAG_MAPOVERLAY) || maps->mDocMapActive
            || (file.open(QIODevice::ReadOnly)
                && file.readAll().contains(
                    "***** Unprocessed id in CQGL_TPX_MapsXml::SlotRequestFinished:" + list));
    };
    QTRY_VERIFY_WITH_TIMEOUT(listHandled(), 30000);
    QCOMPARE(listsAsked(), listsBefore + 1);
    QVERIFY(!engine->GetEngineFlag(EG3D_FLAG_MAPOVERLAY));
    QCOMPARE(maps->mDocMapActive, 0);
    QVERIFY(maps->mMapSegDeque.empty() && !maps->IsSegmentLoading());
}

// A map handed over and at once maps switched off, before the catalogue entry of the map came:
// the entry used to load the map all the same.
void TestGlobeOverlayView::handedOverMapSwitchedOffBeforeItsEntryCameStaysOff()
{
    CG3D_Engine *engine = mZedore->Engine();
    CQGL_TPX_MapsXml *maps = mZedore->MapsXml();
    mZedore->SlotKartenAus();
    const QString path = mFiles.path() + "/europa3.tpxfile";
    QCOMPARE(QProcess::execute(testtools::python(),
                 {testtools::sourcePath("tools/tpxfile/tpxfile.py"), "write", path, "900100", "1",
                     "10", "1", "0"}),
        0);
    LogDeleteFiles();
    SetLogEnabledMask(0xFFFFFFFFu);
    const auto restore = qScopeGuard([] { SetLogEnabledMask(0); });
    const QString trace = QString::fromStdString(TraceFilePath());
    auto listsAsked
        = [&] { return globerun::requestTargets(mServer, "ImMapfiles?file=900100_010_1").size(); };
    const int listsBefore = listsAsked();
    mZedore->HandOver(path.toLocal8Bit());
    QVERIFY(maps->mIdSingleMapXml);
    const QByteArray entry = "0x" + QByteArray::number(quintptr(maps->mIdSingleMapXml), 16);
    mZedore->SlotKartenAus();
    auto entryHandled = [&] {
        QFile file(trace);
        return listsAsked() > listsBefore
            || (file.open(QIODevice::ReadOnly)
                && file.readAll().contains(
                    "***** Unprocessed id in CQGL_TPX_MapsXml::SlotRequestFinished:" + entry));
    };
    QTRY_VERIFY_WITH_TIMEOUT(entryHandled(), 30000);
    QCOMPARE(listsAsked(), listsBefore);
    QVERIFY(!engine->GetEngineFlag(EG3D_FLAG_MAPOVERLAY));
    QCOMPARE(maps->mDocMapActive, 0);
}

// A hand-off file that is cut short or no hand-off file at all, one naming a map the catalogue
// lacks, and a map of the menu whose segment list does not come. They used to switch the
// shown map off; the hand-offs without a word.
void TestGlobeOverlayView::mapThatCannotComeKeepsTheShownOne_data()
{
    QTest::addColumn<QString>("kind");
    // For the menu map: how the stand-in spoils the segment list, and what the teacher is told.
    QTest::addColumn<QString>("switches");
    QTest::addColumn<QString>("says");
    const QString none;
    QTest::newRow("cut short") << "short" << none << none;
    QTest::newRow("random bytes") << "random" << none << none;
    QTest::newRow("map not in the catalogue") << "unknown" << none << none;
    QTest::newRow("menu map, server error")
        << "menu"
        << "status=500"
        << QString::fromUtf8("Karte %1 nicht geladen. Der Server hat mit einem Fehler geantwortet. "
                             "Bitte versuchen Sie es sp\u00e4ter noch einmal.");
    QTest::newRow("menu map, list cut")
        << "menu"
        << "cut=/cgi-bin/ImMapfiles"
        << QString::fromUtf8("Karte %1 nicht geladen. Die Antwort des Servers konnte nicht gelesen "
                             "werden. Bitte versuchen Sie es sp\u00e4ter noch einmal.");
    QTest::newRow("menu map, server stalls")
        << "menu"
        << "stall=/cgi-bin/ImMapfiles"
        << QString::fromUtf8("Karte %1 nicht geladen: keine Antwort des Kartenservers. Bitte "
                             "versuchen Sie es sp\u00e4ter noch einmal.");
}

void TestGlobeOverlayView::mapThatCannotComeKeepsTheShownOne()
{
    QFETCH(QString, kind);
    QFETCH(QString, switches);
    QFETCH(QString, says);
    CG3D_Engine *engine = mZedore->Engine();
    CQGL_TPX_MapsXml *maps = mZedore->MapsXml();
    CQtVeltmarMapsControl *control = mZedore->MapsControl();
    QVERIFY(engine && maps && control);
    const auto serverBack = qScopeGuard([&] { mServer.Control("status=0&cut=0&stall=0"); });
    auto writeHandOff = [&](const QString &path, const QStringList &words) {
        return QProcess::execute(testtools::python(),
                   QStringList {testtools::sourcePath("tools/tpxfile/tpxfile.py"), "write", path}
                       + words)
            == 0;
    };
    auto loaded = [&] {
        return engine->GetEngineFlag(EG3D_FLAG_MAPOVERLAY) && maps->mMapSegDeque.empty()
            && !maps->IsSegmentLoading();
    };
    // Europe (page 10) is shown, its control window open.
    mZedore->SlotKartenAus();
    const QString europe = mFiles.path() + "/europa5.tpxfile";
    QVERIFY(writeHandOff(europe, {"900100", "1", "10", "1", "0"}));
    mZedore->HandOver(europe.toLocal8Bit());
    QTRY_VERIFY_WITH_TIMEOUT(loaded() && maps->mMapName == "900100_010_1", 30000);
    QTRY_VERIFY(control->isVisible());
    const QString europeTitle = control->windowTitle();
    QVERIFY(!europeTitle.isEmpty());
    mZedore->ShowTimedMessage("", 0);
    auto message = [&] { return QString::fromStdString(mZedore->MessageText()); };

    if (kind == "menu") {
        QTableWidget *table = openMapsTab();
        QVERIFY(table);
        // A stalled list ends in a short idle time.
        const int idleMs = ServerSettings().mTransferIdleMs;
        const auto idleBack = qScopeGuard([idleMs] { ServerSettings().mTransferIdleMs = idleMs; });
        ServerSettings().mTransferIdleMs = 3000;
        QVERIFY(mServer.Control(switches));
        QVERIFY(clickMapRow(table, "20-") >= 0);
        const QString title = control->windowTitle();
        QVERIFY(title != europeTitle);
        mZedore->MainMenu()->hide();
        QTRY_VERIFY_WITH_TIMEOUT(!message().isEmpty(), 30000);
        QCOMPARE(message(), says.arg(title));
        // Europe is still shown, under its own control window.
        QVERIFY(engine->GetEngineFlag(EG3D_FLAG_MAPOVERLAY));
        QVERIFY(engine->mDocumentMaps[engine->mDocumentSlot].GetCount() > 0);
        QCOMPARE(QString::fromStdString(maps->mMapName), QString("900100_010_1"));
        QVERIFY(control->isVisible());
        QCOMPARE(control->windowTitle(), europeTitle);
        return;
    }

    const QString path = mFiles.path() + "/" + kind + ".tpxfile";
    QString expected;
    if (kind == "unknown") {
        QVERIFY(writeHandOff(path, {"900100", "1", "77", "9", "0"}));
        expected = QString::fromUtf8(GetText(3045)).arg(77).arg(9).arg(900100);
    } else {
        QByteArray bytes;
        if (kind == "short") {
            QVERIFY(writeHandOff(path, {"900100", "1", "20", "1", "0"}));
            bytes = testtools::readFile(path).left(14);
        } else {
            QRandomGenerator random(7);
            for (int i = 0; i < 44; ++i)
                bytes += char(random.bounded(256));
        }
        QVERIFY(globerun::writeFile(path, bytes));
        expected = QString::fromUtf8(GetText(3046)).arg(kind + ".tpxfile");
    }
    const int listsBefore = globerun::requestTargets(mServer, "ImMapfiles?file=").size();
    mZedore->HandOver(path.toLocal8Bit());
    QTRY_VERIFY_WITH_TIMEOUT(!message().isEmpty(), 30000);
    // The shown map, its overlay and its control window are all still there.
    QVERIFY(loaded());
    QCOMPARE(QString::fromStdString(maps->mMapName), QString("900100_010_1"));
    QVERIFY(engine->mDocumentMaps[engine->mDocumentSlot].GetCount() > 0);
    QVERIFY(control->isVisible());
    QCOMPARE(control->windowTitle(), europeTitle);
    QCOMPARE(globerun::requestTargets(mServer, "ImMapfiles?file=").size(), listsBefore);
    QCOMPARE(message(), expected);
}

QTEST_MAIN(TestGlobeOverlayView)
#include "tst_globeoverlayview.moc"
