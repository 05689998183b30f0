// The main window's steps for its home window: the top-bar button, the update check at start
// and the end of a download that reloaded the catalogues.
#include "shell/ZRSkinManager.h"

#include "catalogue/Map.h"
#include "core/AppOptions.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "products/KartenDLWidget3.h"
#include "products/UpdateManager.h"
#include "products/ZRHomeWidget.h"
#include "shell/MessageWidget.h"
#include "shell/ZRApplication.h"
#include "shell/ZRProdukt.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace {
ZRApplication *atlasApplication()
{
    return ZRApplication::instance();
}
} // namespace

bool ZRSkinManager::toggleHomeWindow()
{
    ZRHomeWidget *home = homeWidget();
    if (home->isVisible()) {
        home->slotClose();
        return false;
    }
    home->showAndRaise();
    return true;
}

void ZRSkinManager::checkForUpdatesAtStart()
{
    ZRApplication *app = atlasApplication();
    if (!app || !app->options()->autoUpdate())
        return;
    homeWidget()->downloadPage()->lockUpdateControls();
    app->updateManager()->check(false);
}

void ZRSkinManager::endDownloadAtStart()
{
    if (!m_homeWidget || !m_homeWidget->downloadPage()->isBusy())
        return;
    m_homeWidget->downloadPage()->setBusy(false);
    reportDownloadDone();
}

void ZRSkinManager::reportDownloadDone()
{
    // The main window's modal child, so that it stays over the window it reports on.
    if (auto *a = ZRApplication::instance())
        a->messageWidget()->information(this, tr("Information"),
            tr("Download abgeschlossen. Die Aktualisierungen wurden übernommen."), QMessageBox::Ok);
}

void ZRSkinManager::closeHomeWindowAtStart()
{
    if (m_homeWidget && m_homeWidget->isVisible()) {
        if (QAbstractButton *home = topBarButtons()->button(HomeButton))
            home->click();
    }
}

void ZRSkinManager::reloadViewsShowing(const QString &mapId)
{
    ZRViewControl *control = produkt->viewControl();
    auto shows
        = [&](ZRViewObject *view) { return view && view->map() && view->map()->mapId() == mapId; };
    if (shows(control->viewOne()))
        control->reloadView(control->viewOne());
    if (!isNormalViewPage() && shows(control->viewTwo()))
        control->reloadView(control->viewTwo());
}
