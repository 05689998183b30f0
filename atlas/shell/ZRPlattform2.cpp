/*
 * Drives the program from launch to a running edition and out again, with `mode` deciding what
 * each step does and which window is the parent for messages. slotRunning() loads the edition
 * list; its result reaches slotProduktCode(), which checks the material folder, fetches missing
 * starter packages and ends in continueStart(). The chosen edition starts through
 * slotStartProdukt(), and slotProduktInitialized() then moves `mode` to AtlasRunning. Splash,
 * edition manager, edition and starter-package manager are created on first use, so code that must
 * not create one tests the member pointer instead of calling the getter. An exit request goes to
 * the edition once that is initialised, otherwise it ends in slotShutdown() here.
 */
#include "shell/ZRPlattform2.h"
#include "products/StarterPaketManager.h"

#include "core/AppOptions.h"
#include "core/FileHelpers.h"
#include "core/Settings.h"
#include "core/SpecialFolders.h"
#include "mainwindow/skin/IconStore.h"
#include "products/NetworkErrorReport.h"
#include "products/ZRNetworkManager.h"
#include "products/ZRProduktManager2.h"
#include "products/ZRProduktSelectWidget.h"
#include "shell/MessageWidget.h"
#include "shell/ZRApplication.h"
#include "shell/ZRProdukt.h"
#include "shell/ZRSkinManager.h"
#include "shell/ZRSplashScreen.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTimer>

ZRPlattform2::ZRPlattform2() = default;

ZRPlattform2::~ZRPlattform2()
{
    // The edition is deleted before the manager. Each pointer is nulled after its delete, so
    // hasProdukt() and hasProduktManager() answer false from then on.
    delete m_splash;
    m_splash = nullptr;
    delete m_produkt;
    m_produkt = nullptr;
    delete m_produktManager;
    m_produktManager = nullptr;
}

ZRProduktManager2 *ZRPlattform2::produktManager()
{
    if (!m_produktManager) {
        m_produktManager = new ZRProduktManager2(this);
        // Connected right at creation, so the first loadProdukte() already has its receiver.
        connect(m_produktManager, &ZRProduktManager2::signalStart, this,
            &ZRPlattform2::slotStartProdukt);
        connect(m_produktManager, &ZRProduktManager2::signalProduktCode, this,
            &ZRPlattform2::slotProduktCode);
    }
    return m_produktManager;
}

ZRProdukt *ZRPlattform2::produkt()
{
    if (!m_produkt) {
        m_produkt = new ZRProdukt;
        connect(m_produkt, &ZRProdukt::signalAtlasCode, this, &ZRPlattform2::slotAtlasCode);
    }
    return m_produkt;
}

ZRSplashScreen *ZRPlattform2::splashScreen()
{
    if (m_splash)
        return m_splash;
    m_splash = new ZRSplashScreen;
    m_splash->setPixmap(ZRApplication::instance()->startIconStore()->introScreen());
    if (ZRApplication::instance()->isClientMode())
        m_splash->productView();
    QString message = tr("Version ") + BasisApplication::versionString();
    if (ZRApplication::instance()->isClientMode())
        message += QStringLiteral("\nClient Modus");
    message
        += QLatin1Char('\n') + tr("Bitte warten ... Das Programm wird für den Start vorbereitet.");
    m_splash->showMessage(message, Qt::AlignLeft, Qt::black);
    return m_splash;
}

// The mode is tested first: once the start screen is over, splashScreen() would otherwise build a
// new one just to find it hidden.
QWidget *ZRPlattform2::shownSplashTile()
{
    if (mode != Splash || !splashScreen()->isVisible())
        return nullptr;
    return splashScreen()->productView();
}

void ZRPlattform2::showSplash()
{
    splashScreen()->show();
}

void ZRPlattform2::showProductSelection()
{
    // Set before the window appears, so that topWidget() already names the selection window as
    // parent for messages.
    mode = EditionSelection;
    if (m_splash && m_splash->isVisible())
        m_splash->close();
    produktManager()->selectWidget()->show();
}

// The getters used here create what is missing, so a call can build a window that was never shown.
// Before slotRunning() the mode is Constructed and the result is null.
QWidget *ZRPlattform2::topWidget()
{
    switch (mode) {
    case Splash: return splashScreen();
    case EditionSelection: return produktManager()->selectWidget();
    case AtlasRunning: return produkt()->skinManager();
    default: return nullptr;
    }
}

IconStore *ZRPlattform2::iconStore()
{
    // During the splash the edition's icons take over as soon as it reports a current edition.
    // While the selection window is up the start icons stay, even if an edition is already loading
    // behind it.
    if (mode == AtlasRunning || (mode == Splash && m_produkt && m_produkt->hasCurrentEdition()))
        return produkt()->iconStore();
    return ZRApplication::instance()->startIconStore();
}

void ZRPlattform2::slotRunning()
{
    recordUserPaths();
    // Set before the list is loaded, so that a failure report finds the splash as its parent.
    mode = Splash;
    // The edition list comes first: its end (code 1 or 2) decides how the start goes on.
    produktManager()->loadProdukte();
}

void ZRPlattform2::recordUserPaths()
{
    if (isStandalone())
        return;
    // Each key holds a list of folders joined by '#'. With "A#B" stored, a new folder C gives
    // "A#B#C", while B is found and nothing is written. An empty value becomes "C" without a
    // leading '#'.
    Settings settings(ZRApplication::instance()->path(PlattformFileStructure::UninstallConf),
        QSettings::IniFormat, QStringLiteral("userpath"));
    const QString documents = getdir(
        QStandardPaths::DocumentsLocation, QCoreApplication::applicationName(), QString(), true);
    const QString appData = ZRApplication::instance()->userFolder(true);
    const QString virtualStore = QDir::toNativeSeparators(
        localAppDataFolder() + QDir::separator() + QStringLiteral("VirtualStore"));
    const QList<QPair<QString, QString>> keys {{QStringLiteral("path"), documents},
        {QStringLiteral("appdata"), appData}, {QStringLiteral("virtualstore"), virtualStore}};
    for (const auto &key : keys) {
        QString text = settings.value(key.first).toString();
        // Whole entries only: a longer folder recorded before ("Kartovia Schule") does not
        // stand for this one, which the uninstaller would then leave behind.
        if (text.split(QLatin1Char('#')).contains(key.second))
            continue;
        if (!text.isEmpty())
            text += QLatin1Char('#');
        text += key.second;
        settings.setValue(key.first, text);
    }
}

// Collects the editions that are not installed and has their starter packages fetched. The folder
// itself is only tested when such an edition turns up; if all are installed, an unreachable folder
// raises no question here.
void ZRPlattform2::checkMaterialFolder()
{
    ZRProduktManager2 *manager = produktManager();
    QStringList incomplete;
    const QStringList ids = manager->produkte().keys();
    for (const QString &id : ids) {
        const QString atlasId = manager->produkte().value(id).atlasId;
        if (manager->isProduktInstalled(atlasId))
            continue;
        const QString folder = manager->materialPath();
        if (!QFileInfo(folder).isDir()) {
            const int answer
                = ZRApplication::instance()->messageWidget()->question(topWidget(), tr("Achtung"),
                    tr("Auf das Materialverzeichnis (\"%1\") kann nicht zugegriffen werden. Bitte "
                       "überprüfen Sie die Angaben.")
                            .arg(folder)
                        + QStringLiteral("\n\n")
                        + tr("Möchten Sie ein neues Materialverzeichnis angeben?"),
                    QMessageBox::Yes | QMessageBox::No);
            if (answer == QMessageBox::Yes) {
                const QString chosen = QFileDialog::getExistingDirectory(topWidget(),
                    QObject::tr("Materialverzeichnis auswählen"), QString(),
                    QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
                // A cancelled folder dialog leaves `chosen` empty and falls through to the exit
                // below, just like the answer "No".
                if (!chosen.isEmpty()) {
                    manager->setMaterialPath(chosen);
                    manager->ProduktFileStructure::saveMaterialPath(atlasId);
                    // The new folder can change the answer for editions already passed, so the
                    // check starts over from the first one. The return keeps this outer loop from
                    // going on with its old list.
                    checkMaterialFolder();
                    return;
                }
            }
            // The user has just chosen to end the program, so the usual exit question is
            // suppressed.
            ZRApplication::instance()->exitWithoutQuestion = true;
            slotExitApplication();
            return;
        }
        incomplete.append(atlasId);
    }
    if (!incomplete.isEmpty()
        && (mode == Splash || mode == EditionSelection || mode == AtlasRunning)) {
        // The end of a run hides the splash's tile; a retried run shows its progress again.
        if (QWidget *tile = shownSplashTile())
            tile->show();
        // The run reports back through slotStarterPaketCode(), which continues the start or offers
        // a retry.
        starterPaketManager()->start(incomplete);
        return;
    }
    // With nothing to fetch the same slot is called directly, so the start goes on from one place
    // in both cases.
    slotStarterPaketCode(StarterPackagesDone);
}

StarterPaketManager *ZRPlattform2::starterPaketManager()
{
    if (!m_starterPaketManager) {
        m_starterPaketManager = new StarterPaketManager(this);
        // The installation facts are handed over once, before the first run can start.
        m_starterPaketManager->setInstallation(installationFacts());
        connect(m_starterPaketManager, &StarterPaketManager::signalStarterPaketCode, this,
            &ZRPlattform2::slotStarterPaketCode);
    }
    return m_starterPaketManager;
}

void ZRPlattform2::slotStarterPaketCode(int code)
{
    // Other codes are not the end of a run and leave the start waiting.
    if (code != StarterPackagesDone)
        return;
    // Without a manager no run was ever needed, which counts as success.
    if (!m_starterPaketManager || !m_starterPaketManager->failed) {
        continueStart();
        return;
    }
    const QString message = starterPaketErrorText(m_starterPaketManager->status);
    const int answer
        = ZRApplication::instance()->messageWidget()->question(topWidget(), tr("Achtung"),
            tr("%1 Wählen Sie \"Ja\", um den Vorgang zu wiederholen. Wählen Sie \"Nein\", um das "
               "Programm zu beenden.")
                .arg(message),
            QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) {
        // A retry goes through the folder check again, so only editions still missing are
        // requested.
        checkMaterialFolder();
        return;
    }
    ZRApplication::instance()->exitWithoutQuestion = true;
    slotExitApplication();
}

// Each text is a full sentence because the caller puts it in front of the "Ja"/"Nein"
// instructions. An unlisted code gets the general download message.
QString ZRPlattform2::starterPaketErrorText(int code)
{
    switch (code) {
    case 7516: return tr("Die Kartenliste kann nicht gelesen werden.");
    case 7517: return tr("Die Kartenliste konnte nicht ausgewertet werden.");
    case 7521: return tr("Das Herunterladen der Kartenliste ist fehlgeschlagen.");
    case 7522: return tr("Die notwendige Programmaktualisierung wurde nicht durchgeführt.");
    case 7525: return tr("Es konnten keine Download Informationen extrahiert werden.");
    case 7529: return tr("Der Download des Startpaketes ist fehlgeschlagen.");
    case 7530: return tr("Das Zielverzeichnis konnte nicht geblockt werden.");
    case 7532:
        return tr("Es ist nicht genügend Speicherplatz zum Laden der Inhalte vorhanden. Bitte "
                  "geben Sie Speicherplatz frei und wiederholen Sie den Vorgang.");
    default: return tr("Es wurde ein Fehler beim Herunterladen der Startpakete festgestellt.");
    }
}

// Picks up after the material check, which can happen in any of three modes. With no remembered
// edition the splash gives way to the selection window, while an open selection window simply
// waits for the user.
void ZRPlattform2::continueStart()
{
    ZRProduktManager2 *manager = produktManager();
    const QString id = manager->currentProduktId();
    switch (mode) {
    case Splash:
        // A remembered edition without a tile (it left the list) is chosen anew.
        if (id.isEmpty() || !manager->selectEdition(id))
            showProductSelection();
        break;
    case EditionSelection:
        if (!id.isEmpty())
            manager->selectEdition(id);
        break;
    case AtlasRunning:
        // The edition already running is not selected again; only a different id leads to a
        // switch.
        if (!id.isEmpty() && id != produkt()->produktInfoId())
            manager->selectEdition(id);
        break;
    default: break;
    }
}

void ZRPlattform2::slotStartProdukt()
{
    ZRProduktManager2 *manager = produktManager();
    const ProduktInfo *entry = manager->produkt(manager->currentProduktId());
    if (!entry) {
        // An id without a record in the list cannot start: the user chooses again.
        if (mode != AtlasRunning)
            showProductSelection();
        return;
    }
    // This only begins the start. A refusal comes back through slotAtlasCode(), success later
    // through slotProduktInitialized().
    produkt()->startProdukt(*entry);
}

// Runs when the main window signals that it is initialised, after it was maximised and before
// ZRProdukt::slotContinueInitialize(). On a later edition switch the mode is already AtlasRunning,
// so only the tile is refreshed.
void ZRPlattform2::slotProduktInitialized()
{
    ZRProduktManager2 *manager = produktManager();
    // The tile list stays with the selection window: the home window has no area for it.
    manager->refreshProductTile(manager->currentProduktId());
    if (mode == Splash) {
        if (m_splash && m_splash->isVisible())
            m_splash->close();
    } else if (mode == EditionSelection) {
        ZRProduktSelectWidget *window = manager->selectWidget();
        // The flag has to be cleared before close(), which runs the window's close handling at
        // once.
        window->exitOnClose = false;
        window->close();
    }
    // Changed last, because the branches above depend on the mode being left. From here
    // topWidget() returns the main window.
    mode = AtlasRunning;
}

void ZRPlattform2::slotAtlasCode(int code)
{
    // The switch did not happen: its scene must not open at the next edition's start.
    if (code == ZRProdukt::AlreadyRunning || code == ZRProdukt::SavingSceneFirst)
        BasisApplication::clearLoadFile();
    produktManager()->refreshProductTile(produktManager()->currentProduktId());
}

void ZRPlattform2::slotProduktCode(int code)
{
    switch (code) {
    case ZRProduktManager2::ListReady:
        // The tiles must exist before the check, which may run straight on to continueStart() and
        // select an edition by its tile.
        produktManager()->fillTiles();
        checkMaterialFolder();
        break;
    case ZRProduktManager2::ListUnavailable:
        // Once the exit is decided a list that failed meanwhile needs no message.
        if (!produktManager()->quitOnFailure || ZRApplication::instance()->closing)
            break;
        // Without an edition list nothing can start: say why, and end with a failure code.
        {
            NetworkErrorReport *report = ZRApplication::instance()->networkManager()->errorReport();
            const ZRProduktManager2 *manager = produktManager();
            // Without a transfer error the lists were there but unusable.
            report->set(
                manager->lastErrorCode ? manager->lastErrorCode : 399, manager->lastErrorText);
            report->show(QString(), topWidget());
        }
        // Set before the exit begins, since the shut-down passes this value to
        // QCoreApplication::exit().
        exitCode = 1;
        forceExit();
        break;
    default: break;
    }
}

void ZRPlattform2::requestExit()
{
    slotExitApplication();
}

// True means that the switch was requested, not that it took place: the edition can still refuse
// it, for instance while a scene is being saved.
bool ZRPlattform2::switchAtlas(const QString &atlasId, const QString &sceneFile)
{
    ZRProduktManager2 *manager = produktManager();
    QString id;
    if (!atlasId.isEmpty()) {
        for (const ProduktInfo &info : qAsConst(manager->produkte())) {
            if (info.atlasId == atlasId) {
                // An empty result here is treated like an atlas that is not in the list, and the
                // user gets the same message.
                id = manager->knownProduktId(info.productId);
                break;
            }
        }
    }
    if (id.isEmpty()) {
        ZRApplication::instance()->messageWidget()->information(topWidget(), tr("Information"),
            tr("Der gewünschte Atlaswechsel kann nicht vollzogen werden. Der gewählte Atlas ist "
               "unbekannt."),
            QMessageBox::Ok);
        return false;
    }
    manager->refreshProductTile(manager->currentProduktId());
    // Stored before the edition is applied, so that the scene is in place when the start begins.
    // slotAtlasCode() clears it if the switch is refused.
    BasisApplication::setLoadFile(sceneFile);
    manager->applyEdition(id);
    return true;
}

// Ends the program without asking and with saving on exit switched off; used when no edition list
// is available.
void ZRPlattform2::forceExit()
{
    ZRApplication::instance()->exitWithoutQuestion = true;
    ZRApplication::instance()->options()->saveOnExit = false;
    slotExitApplication();
}

void ZRPlattform2::slotExitApplication()
{
    ZRApplication *a = ZRApplication::instance();
    // Once the shut-down is scheduled, further exit requests are ignored, so it is not started
    // twice.
    if (a->closing)
        return;
    // An initialised edition asks the question itself and runs its own shut-down, which also
    // handles the last scene. Until then the exit stays here, even if the edition object exists.
    if (m_produkt && m_produkt->initialized) {
        m_produkt->exitApplication();
        return;
    }
    if (!a->exitWithoutQuestion) {
        const int answer = a->messageWidget()->question(topWidget(), tr("Beenden"),
            tr("Programm beenden?"), QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
        a->closing = true;
        // `closing` is already set, so an exit request among the events handled here returns at
        // the guard above.
        QCoreApplication::processEvents();
    } else {
        a->closing = true;
    }
    // The short delay lets the current handler, such as a window's close event, return before the
    // windows are closed.
    QTimer::singleShot(50, this, &ZRPlattform2::slotShutdown);
}

void ZRPlattform2::slotShutdown()
{
    // State is saved while the windows and managers still exist.
    ZRApplication::instance()->saveState();
    if (m_produktManager) {
        m_produktManager->stopWorkers();
        // Asked first because selectWidget() could otherwise create the window during shut-down.
        if (m_produktManager->hasSelectWidget()) {
            ZRProduktSelectWidget *window = m_produktManager->selectWidget();
            window->exitOnClose = false;
            window->close();
        }
    }
    if (m_splash)
        m_splash->close();
    QCoreApplication::exit(exitCode);
}

bool ZRPlattform2::saveSettings()
{
    // An edition that was never created has nothing to write and counts as saved.
    const bool saved = !m_produkt || m_produkt->saveSettings();
    // The manager's settings are written only once an edition runs, so an aborted start leaves
    // them as they were. Their outcome is not part of the result.
    if (m_produktManager && mode == AtlasRunning)
        m_produktManager->saveSettings();
    return saved;
}

void ZRPlattform2::retranslate()
{
    // Only existing objects are told; going through the getters would create them just for a
    // language change.
    if (m_produktManager)
        m_produktManager->retranslate();
    if (m_produkt)
        m_produkt->retranslate();
}
