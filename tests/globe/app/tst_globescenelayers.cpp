// The publisher scene "Nord- & Ostsee" in the main widget built in this process, against our
// stand-in server, and the program started again from the same home: the scene switches the
// teacher's names off and "Szene aus" leaves them so, but the settings keep the teacher's own
// layers and landscape across a restart; the scene's text is drawn at its size. A program of
// its own: a second in-process globe would end the process.
#include "../../ScreenTools.h"
#include "../server/GlobeServerProcess.h"
#include "GlobeRunTools.h"
#include "InProcessGlobe.h"
#include "XdoTools.h"

#include "../../TestFolders.h"
#include "dialogs/base/CQtWaitMessageDialog.h"
#include "dialogs/mainmenu/CQtTabDialog.h"
#include "engine/CG3D_Engine.h"
#include "gl/CGL_StringList.h"
#include "gl/CGL_TextString.h"
#include "glui/InterfaceTypes.h"
#include "server/CQGL_TPX_Network.h"
#include "server/SOsmTile.h"
#include "util/TextTable.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kProgramDir = testtools::buildPath("Sphaerix");

// Layer keys of the main menu's layer list.
const int kGraticule = 9, kBorders = 10, kCountryNames = 17, kSeaNames = 21, kTownNames = 32;
// The teacher's look at the start (satellite); the scene shows the physical map.
const int kSatellite = 1;

} // namespace

class TestGlobeSceneLayers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mapListWaitMessageKeepsItsUmlauts();
    void sceneSwitchesTheNamesOffUntilTheTeacherDoes();
    void sceneTextIsDrawnAtItsSize();
    void restartKeepsTheTeachersLayers();
    void cleanupTestCase();

private:
    // Clicks the check box of the layer list's entry for the key; its state afterwards.
    bool clickLayer(int key);
    // Loads the publisher scene by a click on its row of the scenes tab and waits until the
    // globe has flown to it.
    void loadScene(const QString &name);
    // A frame after which nothing changed for a second (the tiles are in).
    QImage settledFrame();

    QTemporaryDir mHome;
    GlobeServerProcess mServer;
    CQGL_VeltmarZedore *mZedore = nullptr;
};

void TestGlobeSceneLayers::initTestCase()
{
    const QString missing = globerun::missingForLaunch(kProgramDir);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    const QString error = globerun::startInProcess(mServer, mHome.path(), kProgramDir, &mZedore);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(mZedore->Interface() && mZedore->Engine(), 10000);
    QCOMPARE(mZedore->Engine()->mLandscape, kSatellite);
}

void TestGlobeSceneLayers::cleanupTestCase()
{
    if (mZedore)
        mZedore->hide();
}

bool TestGlobeSceneLayers::clickLayer(int key)
{
    CQtTabDialog *menu = globerun::showMenuTab(mZedore, EMENUTAB_LAYERS);
    auto *list = menu ? menu->findChild<QListWidget *>("listLegende") : nullptr;
    if (!list)
        return false;
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        if (item->type() != key)
            continue;
        list->scrollToItem(item);
        const QRect r = list->visualItemRect(item);
        // The check box leads the entry.
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 10, r.center().y()));
        return item->checkState() == Qt::Checked;
    }
    return false;
}

void TestGlobeSceneLayers::loadScene(const QString &name)
{
    CQtTabDialog *menu = globerun::showMenuTab(mZedore, EMENUTAB_SCENES);
    QVERIFY(menu);
    auto *table = menu->findChild<QTableWidget *>("sceneTable");
    QVERIFY(table);
    int row = -1;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (int r = 0; r < table->rowCount(); ++r)
                if (table->item(r, 0) && table->item(r, 0)->text() == name)
                    row = r;
            return row >= 0;
        }(),
        15000);
    QVERIFY(globerun::clickSceneRow(mServer, table, row));
    // The scene looks at 8 E 55 N from 2,500 km.
    CG3D_Engine *engine = mZedore->Engine();
    QTRY_VERIFY_WITH_TIMEOUT(std::abs(engine->mFrontLong - 8.0) < 0.5
            && std::abs(engine->mFrontLati - 55.0) < 0.5 && std::abs(engine->mHeightKm - 2500) < 50,
        20000);
}

QImage TestGlobeSceneLayers::settledFrame()
{
    QImage last = globerun::freshFrame(mZedore);
    QElapsedTimer since;
    since.start();
    (void)QTest::qWaitFor(
        [&] {
            const QImage now = globerun::freshFrame(mZedore);
            if (now != last) {
                last = now;
                since.restart();
            }
            return since.elapsed() >= 1000;
        },
        60000);
    return last;
}

// While the maps tab waits for the map list it says so in the words of the text table, which
// is UTF-8: an umlaut shows as one letter.
void TestGlobeSceneLayers::mapListWaitMessageKeepsItsUmlauts()
{
    const QString extra = mHome.filePath("waittext.tabsv");
    QFile file(extra);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Added to the program's own text 3001.
    file.write(QString::fromUtf8("3001\t für die Größe\t for the size\n").toUtf8());
    file.close();
    QVERIFY(LoadTextTable(QFile::encodeName(extra).constData()));
    SetTextLanguage(0);
    const QString expected = QString::fromUtf8(GetText(3001));
    QVERIFY(expected.endsWith(QString::fromUtf8(" für die Größe")));

    // As after a change of the primary-school atlas: the next visit of the maps tab asks for
    // the map list again.
    CQtTabDialog *menu = globerun::showMenuTab(mZedore, EMENUTAB_GLOBES);
    QVERIFY(menu);
    mZedore->NetworkMaps()->mFileListReceived = false;
    menu->ResetMapsActivated();
    globerun::showMenuTab(mZedore, EMENUTAB_MAPS);
    CQtWaitMessageDialog *wait = mZedore->WaitDialog();
    QVERIFY(wait);
    QCOMPARE(wait->GetMessage(), expected);
    // The list arrives and the message goes.
    QTRY_VERIFY_WITH_TIMEOUT(!wait->isVisible(), 20000);
}

// The teacher's names, switched on in the layer list, go off with the scene and stay off after
// "Szene aus" (which restores no layer); the scene's own layers are on.
void TestGlobeSceneLayers::sceneSwitchesTheNamesOffUntilTheTeacherDoes()
{
    CG3D_Engine *engine = mZedore->Engine();
    for (int key : {kCountryNames, kSeaNames, kTownNames}) {
        if (!engine->GetEngineFlag(key))
            QVERIFY(clickLayer(key));
        QVERIFY(engine->GetEngineFlag(key));
    }
    loadScene("Nord- & Ostsee");
    QTRY_VERIFY_WITH_TIMEOUT(engine->GetEngineFlag(kBorders), 10000);
    for (int key : {kCountryNames, kSeaNames, kTownNames})
        QVERIFY2(!engine->GetEngineFlag(key), qPrintable(QString::number(key)));
    QCOMPARE(engine->mLandscape, 0);
    // The physical look brings the relief base tiles with it, as the landscape buttons do.
    QTRY_COMPARE_WITH_TIMEOUT(engine->GetOsmMode(), int(ETILE_RELIEF), 5000);

    CQtTabDialog *menu = globerun::showMenuTab(mZedore, EMENUTAB_SCENES);
    auto *off = menu->findChild<QPushButton *>("pushButtonSzeneAus");
    QVERIFY(off && off->isVisible());
    QTest::mouseClick(off, Qt::LeftButton);
    for (int key : {kCountryNames, kSeaNames, kTownNames})
        QVERIFY(!engine->GetEngineFlag(key));
}

// The scene's text "Doggerbank" lies over the North Sea at the size the globe writes at the
// scene's height: about 180 x 33 pixels (its letters reach up and down), not a shape over half
// of Europe.
void TestGlobeSceneLayers::sceneTextIsDrawnAtItsSize()
{
    loadScene("Nord- & Ostsee");
    mZedore->MainMenu()->hide();
    // The scene's one user text names the bank it lies on.
    CGL_StringList *texts = mZedore->Engine()->mStringList.User();
    QVERIFY(texts && texts->Count() == 1);
    QCOMPARE(QByteArray(texts->At(0)->GetText()), QByteArray("Doggerbank"));
    QRect box;
    // Tiles arriving between the two frames would count as the text: measured again then.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QImage with = settledFrame();
        QVERIFY(!with.isNull());
        // The text is the scene's only user label: the tools window's "delete last text".
        mZedore->SlotDeleteLastText();
        const QImage without = globerun::freshFrame(mZedore);
        QDir().mkpath(testtools::buildPath("tests"));
        with.save(testtools::buildPath("tests/globe-scene-nordsee.png"));
        box = screentest::changedBox(with, without, with.rect());
        if (globerun::freshFrame(mZedore) == without)
            break;
        loadScene("Nord- & Ostsee");
    }
    QVERIFY2(box.width() >= 110 && box.width() <= 240 && box.height() >= 12 && box.height() <= 40,
        qPrintable(QString("the text covers %1 x %2 pixels at (%3, %4)")
                       .arg(box.width())
                       .arg(box.height())
                       .arg(box.left())
                       .arg(box.top())));
}

// The settings written at the end hold the teacher's own names and look, not the scene's, and
// a layer the teacher switched after the scene as switched; a restart reads them and keeps
// them.
void TestGlobeSceneLayers::restartKeepsTheTeachersLayers()
{
    CG3D_Engine *engine = mZedore->Engine();
    const bool gridBefore = engine->GetEngineFlag(kGraticule);
    QCOMPARE(clickLayer(kGraticule), !gridBefore);
    // The end as the program's test mode takes it: the end dialog's would end this process.
    mZedore->mAppMode = EAPPMODE_TEST;
    QVERIFY(mZedore->close());
    // What of the teacher's own the settings file lost, empty when nothing.
    auto lostLayers = [&] {
        const QMap<QByteArray, double> settings = globerun::readViewSettings(mHome.path());
        QStringList lost;
        for (const char *name : {"LegStaatsNaBt", "LegMeeresNaBt", "LegTownNames"})
            if (settings.value(name) != 1)
                lost << name;
        if ((settings.value("LegGradnetzBt") != 0) != !gridBefore)
            lost << "LegGradnetzBt";
        if (settings.value("Landscape") != kSatellite)
            lost << "Landscape";
        return lost.join(", ");
    };
    QString lost = lostLayers();
    QVERIFY2(lost.isEmpty(), qPrintable("at the end: " + lost));
    for (QWidget *w : QApplication::topLevelWidgets())
        w->hide();

    QProcess globe;
    globe.setProcessEnvironment(globerun::programEnvironment(mHome.path()));
    globe.start(kProgramDir + "/sphaerix", QStringList());
    QVERIFY(globe.waitForStarted(10000));
    const qulonglong window = xdotest::waitForWindow("Sphaerix 4", 90000);
    QVERIFY2(window, globe.readAllStandardError().right(2000).constData());
    screentest::waitForStill(globerun::viewCentre(xdotest::windowRect(window)), 15000);
    QVERIFY(xdotest::endProgram(globe, window));
    lost = lostLayers();
    QVERIFY2(lost.isEmpty(), qPrintable("after a restart: " + lost));
}

QTEST_MAIN(TestGlobeSceneLayers)
#include "tst_globescenelayers.moc"
