#include "shell/ZRProdukt.h"

#include "browser/PageSzenen2.h"
#include "browser/UbersichtenWidget2.h"
#include "catalogue/Map.h"
#include "catalogue/SGCatalog.h"
#include "catalogue/Szene.h"
#include "catalogue/VZCatalog.h"
#include "catalogue/ZRMapManager.h"
#include "core/AppOptions.h"
#include "core/BrowserViewState.h"
#include "core/ProductNumbers.h"
#include "core/Settings.h"
#include "drawing/PaintItem.h"
#include "lessons/LektionenManager.h"
#include "mainwindow/kit/LocationDialog.h"
#include "mainwindow/kit/LocationSelection.h"
#include "mainwindow/kit/ZRWidget.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"
#include "mainwindow/skin/SystemDialogs.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "products/Unzip2.h"
#include "products/UpdateManager.h"
#include "products/ZROptionen.h"
#include "shell/MessageWidget.h"
#include "shell/ZRApplication.h"
#include "shell/ZRPlattform2.h"
#include "shell/ZRSkinManager.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QShortcut>
#include <QTimer>

namespace {

// The unpack job of a package of the edition table, when its file exists.
bool packageJob(const QString &package, const QString &name, int options, UnzipInfo &job)
{
    if (!QFileInfo::exists(package))
        return false;
    job = UnzipInfo();
    job.archiveFolder = QFileInfo(package).absolutePath();
    job.archiveName = name;
    job.options = options;
    return true;
}

void reportSettingsNotSaved()
{
    if (ZRApplication *a = ZRApplication::instance())
        a->reportSettingsNotSaved();
}

// Loads both topic catalogues. Scale, fallback colour (skin colour 250) and language are read
// at every load: the skin colours come with the edition, and the language may have changed.
void loadTopicCatalogues(ZRProdukt *produkt)
{
    const double scale
        = ZRApplication::instance() ? ZRApplication::instance()->scale() : MyUI::scale();
    VZCatalog *vz = produkt->vzCatalogue();
    vz->setScale(scale);
    vz->setDefaultColour(skinColor(250));
    vz->load(produkt->path(ProduktFileStructure::IndexTopics));
    SGCatalog *sg = produkt->sgCatalogue();
    sg->setScale(scale);
    sg->setLanguage(currentLanguage());
    sg->load(produkt->path(ProduktFileStructure::SubjectGroups));
}

// The federal state lives in one place, the options record: the start check, the
// federal-state dialog and the options page all read and write it there. A choice is written
// at once, so that neither a crash nor a second start asks again.
void connectLocationServices(ZRProdukt *edition)
{
    LocationServices::bundesland = [] {
        ZRApplication *a = ZRApplication::instance();
        return a ? a->options()->bundesland() : QString();
    };
    LocationServices::setBundesland = [](const QString &state) {
        ZRApplication *a = ZRApplication::instance();
        if (!a)
            return;
        AppOptions *options = a->options();
        options->m_bundesland = state;
        Settings *settings = options->settings();
        settings->setValue(QStringLiteral("plattform/bundesland"), state);
        settings->sync();
    };
    const QPointer<ZRProdukt> self(edition);
    LocationServices::mainWindow
        = [self]() -> QObject * { return self ? self->skinManager() : nullptr; };
    LocationServices::reloadOptionsPage = [self] {
        if (!self)
            return;
        ZRSkinManager *main = self->skinManager();
        if (main->hasHomeWidget())
            main->optionen()->showBundesland();
    };
}

} // namespace

ZRProdukt::ZRProdukt()
{
    if (ZRApplication *a = ZRApplication::instance()) {
        connect(a, &SingleApplication::signalShowUp, this, &ZRProdukt::slotShowUp);
        // Second starts that came before this context existed are handed on now.
        QTimer::singleShot(0, a, &SingleApplication::deliverPendingShowUps);
    }
    connectLocationServices(this);
}

ZRProdukt::~ZRProdukt()
{
    m_lektionenManager.reset();
    m_vzCatalogue.reset();
    m_sgCatalogue.reset();
    m_mapManager.reset();
    m_skinManager.reset();
    if (MyUI::iconStore() == m_iconStore.get())
        MyUI::setIconStore(nullptr);
    m_iconStore.reset();
    delete m_viewControl;
}

ZRViewControl *ZRProdukt::viewControl()
{
    if (!m_viewControl)
        m_viewControl = new ZRViewControl(this);
    return m_viewControl;
}

VZCatalog *ZRProdukt::vzCatalogue()
{
    if (!m_vzCatalogue)
        m_vzCatalogue = std::make_unique<VZCatalog>();
    return m_vzCatalogue.get();
}

SGCatalog *ZRProdukt::sgCatalogue()
{
    if (!m_sgCatalogue)
        m_sgCatalogue = std::make_unique<SGCatalog>();
    return m_sgCatalogue.get();
}

ZRSkinManager *ZRProdukt::skinManager()
{
    if (m_skinManager)
        return m_skinManager.get();
    m_skinManager = std::make_unique<ZRSkinManager>(nullptr, this);
    ZRSkinManager *window = m_skinManager.get();
    ZRWidget::setMainWindow(window);
    auto *starter = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+S")), window);
    connect(starter, &QShortcut::activated, this, &ZRProdukt::slotSaveStarterSzene);
    if (ZRApplication *a = ZRApplication::instance())
        connect(
            window, &MainWindow::signalClose, a->plattform(), &ZRPlattform2::slotExitApplication);
    // Qt calls the three in this order: maximised first, then mode 3, then the rest here.
    connect(window, &ZRSkinManager::signalInitialized, window, &QWidget::showMaximized);
    if (ZRApplication *a = ZRApplication::instance())
        connect(window, &ZRSkinManager::signalInitialized, a->plattform(),
            &ZRPlattform2::slotProduktInitialized);
    connect(window, &ZRSkinManager::signalInitialized, this, &ZRProdukt::slotContinueInitialize);
    connect(viewControl(), &ZRViewControl::signalToolbarClicked, window,
        &ZRSkinManager::slotToolbarClicked);
    connect(szene(), &Szene::signalSzeneLaden, window, &ZRSkinManager::slotToolbarClicked);
    return window;
}

ZRMapManager *ZRProdukt::mapManager()
{
    if (!m_mapManager) {
        m_mapManager = std::make_unique<ZRMapManager>();
        ZRMapManager::setCurrent(m_mapManager.get());
        connect(m_mapManager.get(), &ZRMapManager::signalMapManagerFinished, skinManager(),
            &ZRSkinManager::slotInitialize);
    }
    return m_mapManager.get();
}

IconStore *ZRProdukt::iconStore()
{
    if (!m_iconStore) {
        m_iconStore = std::make_unique<IconStore>();
        MyUI::setIconStore(m_iconStore.get());
    }
    return m_iconStore.get();
}

LektionenManager *ZRProdukt::lektionenManager()
{
    if (!m_lektionenManager)
        m_lektionenManager = std::make_unique<LektionenManager>();
    return m_lektionenManager.get();
}

Szene *ZRProdukt::szene()
{
    if (!m_szene) {
        m_szene = std::make_unique<Szene>();
        m_szene->loadDirs();
    }
    return m_szene.get();
}

void ZRProdukt::slotSaveStarterSzene()
{
    if (!m_skinManager || !m_skinManager->isNormalViewPage())
        return;
    ZRViewObject *view = viewControl()->viewOne();
    if (view && view->map())
        szene()->saveStarterSzene(view->map()->mapId());
}

QString ZRProdukt::produktInfoId() const
{
    return m_hasCurrent ? m_current.productId : QString();
}

QString ZRProdukt::produktTitle() const
{
    return m_hasCurrent ? m_current.title : QCoreApplication::applicationName();
}

QCursor ZRProdukt::toolCursor(int id) const
{
    return m_toolCursors.value(id, QCursor());
}

QCursor ZRProdukt::viewCursor(int id) const
{
    return m_viewCursors.value(id, QCursor());
}

void ZRProdukt::startProdukt(const ProduktInfo &entry)
{
    if (viewControl()->mainViewInitialized && viewControl()->askSaveScene()) {
        emit signalAtlasCode(SavingSceneFirst);
        return;
    }
    if (m_hasCurrent && m_current.productId == entry.productId && initialized) {
        emit signalAtlasCode(AlreadyRunning);
        return;
    }
    stopWorkers();
    if (initialized) {
        ProduktFileStructure::saveMaterialPath(produktId());
        if (!mapManager()->saveLists())
            reportSettingsNotSaved();
        skinManager()->resetForProductStart();
    }

    setLanguage(entry.language);
    setProduktId(entry.atlasId);
    fillTable();
    m_current = entry;
    m_hasCurrent = true;

    QList<UnzipInfo> jobs;
    UnzipInfo job;
    const int thumbnailOptions = UnzipInfo::DeleteArchive | UnzipInfo::ReplaceTarget;
    if (packageJob(
            path(PageThumbnailPackage), QStringLiteral("ThumbnailsSeiten"), thumbnailOptions, job))
        jobs << job;
    if (packageJob(path(ThumbnailPackage), QStringLiteral("Thumbnails"), thumbnailOptions, job))
        jobs << job;
    if (packageJob(path(ScenePackage), QStringLiteral("zrszenen"), UnzipInfo::DeleteArchive, job))
        jobs << job;

    Unzip2 *unzip = ZRApplication::instance()->unzipper();
    connect(
        unzip, &Unzip2::signalFinishedAll, this, &ZRProdukt::slotFinishedAll, Qt::UniqueConnection);
    for (const UnzipInfo &j : qAsConst(jobs))
        unzip->add(j);
    unzip->arm();
}

void ZRProdukt::slotFinishedAll()
{
    disconnect(ZRApplication::instance()->unzipper(), &Unzip2::signalFinishedAll, this,
        &ZRProdukt::slotFinishedAll);
    initEdition();
}

void ZRProdukt::initEdition()
{
    loadSkinColors(path(ColourFile), true);
    initDesign();
    loadTopicCatalogues(this);
    if (!viewControl()->mainViewInitialized)
        viewControl()->initMainView();
    mapManager()->loadCatalogue();
}

void ZRProdukt::initDesign()
{
    if (ZRApplication *a = ZRApplication::instance())
        setApplicationStyle(a);
    const QString skin = path(SkinFile);
    // Pictures made from the previous theme must be made again from this one.
    iconStore()->clearCache();
    iconStore()->loadSkinFile(-1, skin);
    iconStore()->setEdition(path(LogoBar), produktId());
    if (!iconStore()->skinLoaded()) {
        // The file stays: a skin that cannot be read today may be replaced by an update, and
        // deleting it would not make the start work either.
        qWarning().noquote() << "'produkt' edition skin not loaded, kept as it is:" << skin;
        ZRApplication::instance()->messageWidget()->information(
            ZRApplication::instance()->plattform()->topWidget(),
            QCoreApplication::applicationName(),
            tr("Die Initialisierung des Themen Design ist fehlgeschlagen."), QMessageBox::Ok);
    }
    createCursors();
}

void ZRProdukt::createCursors()
{
    const double s = MyUI::scale();
    auto picture = [&](const char *name, int x, int y) {
        return QCursor(IconStore::icon(QLatin1String(name)), int(x * s), int(y * s));
    };
    m_toolCursors.clear();
    // Keyed by paint mode; 7, 9, 10, 13 and 15 are modes without a tool of their own.
    m_toolCursors.insert(PaintItem::Pointer, QCursor(Qt::ArrowCursor));
    for (int id : {int(PaintItem::Freehand), int(PaintItem::Line), int(PaintItem::PolyLine), 7})
        m_toolCursors.insert(id, picture("cursor_linien", 7, 26));
    m_toolCursors.insert(PaintItem::FreehandFill, picture("cursor_freiform", 7, 24));
    m_toolCursors.insert(PaintItem::PolygonFill, picture("cursor_polygonform", 7, 26));
    m_toolCursors.insert(PaintItem::Text, picture("cursor_text", 7, 22));
    m_toolCursors.insert(PaintItem::Measure, picture("cursor_messwerkzeug", 7, 27));
    m_toolCursors.insert(9, QCursor());
    m_toolCursors.insert(10, QCursor());
    m_toolCursors.insert(PaintItem::TriangleFill, picture("cursor_dreieck", 7, 21));
    m_toolCursors.insert(PaintItem::RectFill, picture("cursor_quadrat", 7, 19));
    for (int id : {13, int(PaintItem::CircleFill), 15})
        m_toolCursors.insert(id, picture("cursor_kreis", 7, 20));
    m_toolCursors.insert(PaintItem::Stamp, picture("stempel", 0, 22));

    // Filled again on every edition start without emptying: the values are the same.
    m_viewCursors.insert(ZRViewControl::ArrowCursorId, QCursor(Qt::ArrowCursor));
    m_viewCursors.insert(ZRViewControl::WaitCursorId, QCursor(Qt::WaitCursor));
    for (int id : {ZRViewControl::ResizeVerCursorId, ZRViewControl::ResizeHorCursorId,
             ZRViewControl::ResizeBDiagCursorId, ZRViewControl::ResizeFDiagCursorId,
             ZRViewControl::OpenHandCursorId})
        m_viewCursors.insert(id, QCursor(Qt::OpenHandCursor));
    m_viewCursors.insert(ZRViewControl::SizeAllCursorId, QCursor(Qt::SizeAllCursor));
    m_viewCursors.insert(ZRViewControl::PointingHandCursorId, QCursor(Qt::PointingHandCursor));
    m_viewCursors.insert(ZRViewControl::ClosedHandCursorId, QCursor(Qt::ClosedHandCursor));
}

void ZRProdukt::slotContinueInitialize()
{
    initialized = true;
    const QString id = produktId();
    const AppOptions *options
        = ZRApplication::instance() ? ZRApplication::instance()->options() : nullptr;
    if (options && options->bundesland().isEmpty()
        && id.startsWith(QLatin1String(ProductNumbers::numberingPrefix))
        && id != QLatin1String(ProductNumbers::editionWithoutFederalState)) {
        auto *dialog = new LocationDialog(skinManager());
        connect(dialog, &QDialog::accepted, dialog, &QObject::deleteLater);
        QTimer::singleShot(100, dialog, &QDialog::exec);
    }
    QTimer::singleShot(0, skinManager(), &ZRSkinManager::slotStart);
    // After the window's own start, which would otherwise open its start page over the scene.
    if (m_showUpPending) {
        QTimer::singleShot(0, this, [this] {
            m_showUpPending = false;
            slotShowUp(m_pendingShowUpFile);
            m_pendingShowUpFile.clear();
        });
    }
}

void ZRProdukt::slotShowUp(const QString &file)
{
    // While the edition still starts there is no window to show or scene page to open with:
    // the request waits for slotContinueInitialize. A scene handed over wins over a plain
    // request for the window.
    if (!initialized || !m_skinManager) {
        if (!file.isEmpty() || !m_showUpPending)
            m_pendingShowUpFile = file;
        m_showUpPending = true;
        return;
    }
    // A file opened from outside ends a running lesson first.
    if (!file.isEmpty() && m_lektionenManager
        && (m_lektionenManager->isLessonRunning() || m_lektionenManager->isListVisible()))
        m_lektionenManager->closeLessons();
    // The running window comes to the front as it is: changing its flags would recreate it
    // un-maximised over its own panels, and that geometry would be saved for later starts.
    QWidget *window = m_skinManager.get();
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    if (!window->isVisible())
        window->show();
    window->raise();
    window->activateWindow();
    // The scene handed over by a second start opens here.
    if (!file.isEmpty())
        m_skinManager->ubersichtenWidget()->pageSzenen->loadSzene(file, false);
}

void ZRProdukt::reloadCatalogues()
{
    if (!mapManager()->saveLists())
        reportSettingsNotSaved();
    // Where the user was: the main window puts the browser, the search and the maps back.
    if (m_skinManager) {
        BrowserViewState *state = m_skinManager->saveBrowserState();
        ZRViewControl *control = viewControl();
        if (control->viewOne())
            state->mapId1 = control->viewOne()->mapId();
        if (!m_skinManager->isNormalViewPage() && control->viewTwo())
            state->mapId2 = control->viewTwo()->mapId();
    }
    // The catalogue load frees every entry; no view may keep pointing into them, the hidden
    // second view neither. Each is looked up again when its map is loaded.
    if (m_viewControl) {
        for (ZRViewObject *view : {m_viewControl->viewOne(), m_viewControl->viewTwo()}) {
            if (view && view->map())
                view->map()->clear();
        }
    }
    loadTopicCatalogues(this);
    mapManager()->loadCatalogue();
}

void ZRProdukt::saveMaterialPath()
{
    ProduktFileStructure::saveMaterialPath(produktId());
}

bool ZRProdukt::saveSettings()
{
    if (initialized)
        ProduktFileStructure::saveMaterialPath(produktId());
    if (m_skinManager)
        m_skinManager->saveToolWindowState();
    bool saved = true;
    if (m_szene)
        saved = m_szene->saveDirs() && saved;
    if (m_mapManager)
        saved = m_mapManager->saveLists() && saved;
    if (m_lektionenManager)
        m_lektionenManager->save();
    return saved;
}

void ZRProdukt::stopWorkers()
{
    if (m_mapManager)
        m_mapManager->stopParserThread();
    // An update check must not outlive the edition it compares with.
    if (ZRApplication *a = ZRApplication::instance())
        a->updateManager()->stopWorkers();
}

void ZRProdukt::retranslate()
{
    if (m_viewControl)
        m_viewControl->retranslate();
    if (m_lektionenManager)
        m_lektionenManager->retranslate();
}

void ZRProdukt::exitApplication()
{
    ZRApplication *a = ZRApplication::instance();
    if (a->exitWithoutQuestion) {
        a->closing = true;
    } else {
        const int answer = a->messageWidget()->question(a->plattform()->topWidget(), tr("Beenden"),
            tr("Programm beenden?"), QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
        a->closing = true;
        QCoreApplication::processEvents();
    }
    QTimer::singleShot(50, this, &ZRProdukt::slotShutdown);
}

void ZRProdukt::slotShutdown()
{
    ZRApplication *application = ZRApplication::instance();
    if (application && application->options()->openLastScene()) {
        ZRViewObject *view = m_viewControl ? m_viewControl->viewOne() : nullptr;
        const QString id = view && view->map() ? view->map()->mapId() : QString();
        if (id.isEmpty() || id == QLatin1String("default")) {
            const QString last = szene()->szenePath(QStringLiteral("letzte Szene"));
            if (QFileInfo::exists(last))
                QFile::remove(last);
        } else {
            szene()->setWithPreview(false);
            szene()->saveSzene(QStringLiteral("letzte Szene"));
        }
    }
    stopWorkers();
    if (ZRApplication *a = ZRApplication::instance())
        a->saveState();
    if (m_skinManager) {
        m_skinManager->interceptClose = false;
        m_skinManager->close();
    }
    if (ZRApplication *a = ZRApplication::instance())
        QCoreApplication::exit(a->plattform()->exitCode);
    else
        QCoreApplication::quit();
}
