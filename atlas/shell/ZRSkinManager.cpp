#include "shell/ZRSkinManager.h"

#include "annotation/NotizItem.h"
#include "annotation/ZRTextEditor2.h"
#include "browser/PageSzenen2.h"
#include "browser/UbersichtenWidget2.h"
#include "catalogue/Map.h"
#include "catalogue/Szene.h"
#include "catalogue/WirtschaftManager.h"
#include "catalogue/WirtschaftTabMenu.h"
#include "catalogue/ZRLegendeWidget.h"
#include "catalogue/ZRMapManager.h"
#include "catalogue/ZRTabMenu.h"
#include "core/AppOptions.h"
#include "core/BrowserViewState.h"
#include "drawing/UtilsWidget.h"
#include "mainwindow/kit/SearchLineEdit.h"
#include "mainwindow/kit/Toolbar.h"
#include "mainwindow/kit/WidgetSelection.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/Messwerkzeug.h"
#include "mapview/SplitViewPage.h"
#include "mapview/TopTextItem.h"
#include "mapview/ViewScene2.h"
#include "mapview/ZRLocatorWidget2.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "products/KartenDLWidget3.h"
#include "products/ZRHomeWidget.h"
#include "products/ZROptionen.h"
#include "search/RegisterSearch.h"
#include "search/ZRResultWidget.h"
#include "shell/BasisApplication.h"
#include "shell/MessageWidget.h"
#include "shell/ZRApplication.h"
#include "shell/ZRPlattform2.h"
#include "shell/ZRProdukt.h"
#include "shell/ZRSzeneInputWidget.h"
#include "ui_ZRMainWidget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFileInfo>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QWindow>

ZRSkinManager::ZRSkinManager(QWidget *parent, ZRProdukt *produkt)
    : ZRMainWidget(QStringLiteral("ZRSkinManager"), parent, produkt)
{
    connect(
        topBarButtons(), &QButtonGroup::idClicked, this, &ZRSkinManager::slotTopBarButtonClicked);
    setWindowTitle(windowTitleText());
    // 500 ms after the last move or resize the panels are pulled back inside the window.
    m_resizeTimer.setSingleShot(true);
    m_resizeTimer.setInterval(500);
    connect(&m_resizeTimer, &QTimer::timeout, this, &ZRSkinManager::slotResizeWidget);
    widgetSelection()->hide();
    connect(helpButtons(), &QButtonGroup::idClicked, this, &ZRSkinManager::slotKartenButtonClicked);
    connect(
        ui->searchLine->lineEdit(), &QLineEdit::returnPressed, this, &ZRSkinManager::slotSuchen);
    // Before the first show, so the panel base places it with the other panels.
    resultWidget();
}

QString ZRSkinManager::windowTitleText() const
{
    QString title = produkt ? produkt->produktTitle() : QCoreApplication::applicationName();
    if (title.isEmpty())
        title = QCoreApplication::applicationName();
    auto *app = ZRApplication::instance();
    if (app && app->isClientMode())
        title += tr(" - Client Modus");
    return title;
}

void ZRSkinManager::retranslate()
{
    ZRMainWidget::retranslate();
    setWindowTitle(windowTitleText());
    // The map captions carry page and figure in the interface language.
    if (produkt) {
        produkt->mapManager()->setLanguage(currentLanguage());
        ZRViewControl *views = produkt->viewControl();
        for (ZRViewObject *view : {views->viewOne(), views->viewTwo()}) {
            if (view)
                view->measuringTool()->retranslate();
            TopTextItem *caption = view ? view->topTextItem() : nullptr;
            if (!caption || !view->map() || view->map()->title().isEmpty())
                continue;
            caption->setText(view->map()->titleWithPage());
            const QRectF area = view->scene()->sceneRect();
            const QRectF text = caption->textRect();
            caption->setPos(
                area.x() + 0.5 * area.width() - (0.5 * text.width() + text.x()), caption->y());
            // A longer title in the other language may reach under a panel.
            view->placeCaption();
        }
    }
    if (hasTabMenu())
        tabMenu()->retranslate();
    if (hasLegendeWidget())
        legendeWidget()->retranslate();
    if (m_textEditor)
        m_textEditor->retranslate();
    if (m_locatorWidget)
        m_locatorWidget->retranslate();
    if (hasResultWidget())
        resultWidget()->retranslate();
    if (hasUbersichtenWidget())
        ubersichtenWidget()->retranslate();
    if (m_toolbar)
        m_toolbar->retranslate();
    if (m_widgetSelection)
        m_widgetSelection->retranslate();
    if (hasWirtschaftTabMenu()) {
        wirtschaftTabMenu()->retranslate();
        if (initialised) {
            prepareEconomyMaps();
            if (hasResultWidget())
                resultWidget()->updateCategoryLegend();
        }
    }
}

bool ZRSkinManager::isNormalViewPage() const
{
    return ui->stackedWidget->currentIndex() == 0;
}

SplitViewPage *ZRSkinManager::splitViewPage() const
{
    return ui->splitviewPage;
}

MainGraphicsView *ZRSkinManager::mapView() const
{
    return ui->mapView;
}

MainGraphicsView *ZRSkinManager::splitGraphicsView1() const
{
    return ui->splitviewPage->firstView();
}

MainGraphicsView *ZRSkinManager::splitGraphicsView2() const
{
    return ui->splitviewPage->secondView();
}

int ZRSkinManager::topBarHeight() const
{
    return ui->topBarWidget->height();
}

void ZRSkinManager::showMapIfNoWindowOpen(const QString &)
{
    if (m_szeneInputWidget && m_szeneInputWidget->isVisible())
        return;
    if (m_ubersichtenWidget && m_ubersichtenWidget->isVisible())
        return;
    if (m_resultWidget && m_resultWidget->isVisible())
        return;
    if (m_homeWidget && m_homeWidget->isVisible())
        return;
    if (QAbstractButton *map = topBarButtons()->button(MapButton))
        map->click();
}

void ZRSkinManager::closeUbersichten()
{
    if (m_ubersichtenWidget && m_ubersichtenWidget->isVisible())
        m_ubersichtenWidget->slotClose();
}

void ZRSkinManager::setNavigationEnabled(bool enabled)
{
    ui->btnHome->setEnabled(enabled);
    ui->btnUbersichten->setEnabled(enabled);
    ui->searchLine->setEnabled(enabled);
}

void ZRSkinManager::setViewsSuspended(bool suspended)
{
    const MainGraphicsView *current = isNormalViewPage() ? mapView() : splitGraphicsView1();
    if (current && current->paintEnabled() == !suspended)
        return;
    for (MainGraphicsView *view : findChildren<MainGraphicsView *>())
        view->setPaintEnabled(!suspended);
}

void ZRSkinManager::slotInitialize()
{
    applySkin();
    ZRViewControl *control = produkt->viewControl();
    const bool reload = initialised;
    if (reload)
        ubersichtenWidget()->initialisePages(UbersichtenWidget2::Karten);
    // After a download the views get back the maps they showed; the start slot loads them
    // past the view control, so the next map from the browser still asks and closes it.
    if (reload && browserState && !browserState->empty) {
        control->setStartMaps(*browserState);
    } else {
        // The edition's default map goes into the active view, at the first initialisation
        // and after a catalogue reload; the window loads it itself, so nothing is asked.
        control->askSaveArmed = false;
        control->reloadView(control->activeView());
        // Nothing says which maps the split page held: back to the single view.
        if (reload && !isNormalViewPage()) {
            control->setSplitMode(-1);
            showMapPage(0);
            toolbar()->updateButtons(ZRViewControl::SingleView);
            control->activateView(-1);
            locatorWidget()->setSplitMode(-1);
        }
    }
    // The navigator's and the tools panel's second-stage set-up, once; they are shown with
    // the other panels.
    if (!initialised) {
        tabMenu()->initialize();
        legendeWidget()->initialize();
        connectNoteEditor();
        wirtschaftManager()->initialize();
        locatorWidget()->initialize();
        utilsWidget()->initialize();
        const QList<QWidget *> panels {
            tabMenu(), legendeWidget(), utilsWidget(), zoomWidget(), locatorWidget(), toolbar()};
        control->watchPanels(panels);
        for (QWidget *panel : panels)
            panel->installEventFilter(this);
        checkForUpdatesAtStart();
    }
    initialised = true;
    if (!reload)
        ubersichtenWidget()->initialisePages(UbersichtenWidget2::Karten);
    // The catalogue has (re)loaded: the next search runs even for the same text.
    ZRResultWidget *results = resultWidget();
    results->setForceNextSearch(true);
    results->registerSearch()->initialize();
    optionen()->showMaterialPath(produkt->materialPath());
    // Before the start scene: its road leaves the slot early, and the economy legend is the
    // edition's, not the scene's.
    prepareEconomyMaps();
    results->updateCategoryLegend();
    // A loaded scene announces the window itself once its layout is restored.
    if (openStartScene(!reload))
        return;
    emit signalInitialized();
}

bool ZRSkinManager::openStartScene(bool firstCall)
{
    auto *app = ZRApplication::instance();
    const bool lastScene = app && app->options()->openLastScene();
    const QString lastScenePath
        = QFileInfo(produkt->szene()->szenePath(QStringLiteral("letzte Szene"))).absoluteFilePath();
    auto takeLastScene = [&] {
        if (!lastScene || !PageSzenen2::belongsToRunningEdition(lastScenePath))
            return false;
        BasisApplication::setLoadFile(lastScenePath);
        return true;
    };
    bool tookLast = false;
    if (firstCall && !BasisApplication::hasLoadFile())
        tookLast = takeLastScene();
    if (!BasisApplication::hasLoadFile())
        return false;
    PageSzenen2 *scenes = ubersichtenWidget()->pageSzenen;
    if (scenes->loadSzene(BasisApplication::loadFile(), true))
        return true;
    // A scene from elsewhere that fails gives way to the last scene.
    if (!tookLast && takeLastScene() && scenes->loadSzene(lastScenePath, true))
        return true;
    BasisApplication::clearLoadFile();
    return false;
}

void ZRSkinManager::connectDownloadPage(KartenDLWidget3 *page)
{
    connect(page, &KartenDLWidget3::signalCatalogueReload, this,
        &ZRSkinManager::slotCatalogueReloaded, Qt::UniqueConnection);
    connect(page, &KartenDLWidget3::signalMapReplaced, this, &ZRSkinManager::reloadViewsShowing,
        Qt::UniqueConnection);
}

void ZRSkinManager::slotCatalogueReloaded()
{
    // A reload ends in slotStart, which reports the run once the reloaded window is up: a box
    // opened now would lie under that window.
    if (browserState && !browserState->empty)
        return;
    auto *page = qobject_cast<KartenDLWidget3 *>(sender());
    // The start after the reload has already reported it.
    if (page && !page->isBusy())
        return;
    if (page)
        page->setBusy(false);
    reportDownloadDone();
}

void ZRSkinManager::prepareEconomyMaps()
{
    wirtschaftManager()->loadSignatures(produkt->path(ProduktFileStructure::EconomySymbols),
        produkt->path(ProduktFileStructure::EconomySymbolPictures));
    wirtschaftTabMenu()->selectGroup(0);
}

void ZRSkinManager::slotStart()
{
    if (!initialised)
        return;
    if (browserState && !browserState->empty) {
        restoreBrowserState();
        endDownloadAtStart();
        // A scene whose missing maps were just downloaded opens now.
        if (!PageSzenen2::pendingDownloadSzene.isEmpty()) {
            ubersichtenWidget()->pageSzenen->loadSzene(PageSzenen2::pendingDownloadSzene, true);
            if (m_homeWidget)
                m_homeWidget->hide();
        }
        if (ZRViewObject *view = produkt->viewControl()->activeView())
            view->loadStartMap();
        return;
    }
    auto *app = ZRApplication::instance();
    if (app)
        app->options()->browserstartup = true;
    if (!BasisApplication::hasLoadFile())
        closeHomeWindowAtStart();
    if (BasisApplication::hasLoadFile()) {
        BasisApplication::clearLoadFile();
        if (app)
            app->options()->browserstartup = false;
        if (QAbstractButton *map = topBarButtons()->button(MapButton))
            map->click();
        return;
    }
    openBrowserAtStart();
}

void ZRSkinManager::openBrowserAtStart()
{
    // Pupils start by choosing a map.
    ZRUbersichtenWidget2 *overview = ubersichtenWidget();
    if (overview->isVisible())
        return;
    ui->btnUbersichten->setEnabled(true);
    if (QAbstractButton *browser = topBarButtons()->button(BrowserButton))
        browser->click();
}

void ZRSkinManager::changeEvent(QEvent *event)
{
    ZRMainWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMaximized())
        QTimer::singleShot(0, this, &ZRSkinManager::fillScreenWhenMaximized);
}

void ZRSkinManager::fillScreenWhenMaximized()
{
    // Without a window manager (a bare X server) nobody sizes a maximised window.
    if (!isMaximized() || !windowHandle() || !windowHandle()->screen())
        return;
    const QRect available = windowHandle()->screen()->availableGeometry();
    const QRect frame = frameGeometry();
    // Without a frame nobody placed the window: it takes the available area exactly (a stored
    // geometry may have put it a title bar's height low). A decorated one is left to its
    // window manager unless it is far off, or bigger than the screen.
    const bool undecorated = frame == geometry();
    if (undecorated ? frame != available
                    : frame.width() < available.width() - 50
                || frame.height() < available.height() - 50 || !available.contains(frame)) {
        // Set on the widget at once: panels placed right after this (the browser centred on
        // the window) must see the new size, not the one a later reply of the display server
        // brings. A widget's setGeometry drops the maximised state, so it is set again (the
        // next start reads it from the saved geometry).
        setGeometry(available.marginsRemoved(
            QMargins(geometry().left() - frame.left(), geometry().top() - frame.top(),
                frame.right() - geometry().right(), frame.bottom() - geometry().bottom())));
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void ZRSkinManager::slotTopBarButtonClicked(int id)
{
    if (id != MapButton) {
        setToolWindowsVisible(false);
        if (id == BrowserButton) {
            ZRUbersichtenWidget2 *overview = ubersichtenWidget();
            if (overview->isVisible()) {
                overview->slotClose();
                return;
            }
            overview->showOverview();
        }
        if (id == HomeButton && !toggleHomeWindow())
            return;
        // Home and the map browser cover the map; the result window goes.
        if ((id == HomeButton || id == BrowserButton) && hasResultWidget()
            && resultWidget()->isVisible())
            resultWidget()->slotClose();
        return;
    }
    // Back to the map: the panels return once a real map is shown.
    ZRViewObject *view = produkt->viewControl()->activeView();
    if (view && view->map() && view->map()->mapId() != QLatin1String("default"))
        setToolWindowsVisible(true);
}
