// The main toolbar, the navigator panel and the dispatcher of the toolbar's commands.
#include "search/ZRResultWidget.h"
#include "shell/ZRSkinManager.h"

#include "browser/UbersichtenWidget2.h"
#include "catalogue/LegendeManager2.h"
#include "catalogue/Map.h"
#include "catalogue/MapEntry.h"
#include "catalogue/ZRMapManager.h"
#include "catalogue/ZRTabMenu.h"
#include "core/AppOptions.h"
#include "core/PlattformFileStructure.h"
#include "core/Settings.h"
#include "core/ShellOpen.h"
#include "core/StoredTextScrambler.h"
#include "drawing/UtilsWidget.h"
#include "drawing/ZoomWidget.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/Toolbar.h"
#include "mainwindow/kit/UtilsItem.h"
#include "mapview/GlobeHandoff.h"
#include "mapview/LocatorWidget.h"
#include "mapview/MapPictures.h"
#include "mapview/Massstab2.h"
#include "mapview/SnapShot.h"
#include "mapview/SplitViewPage.h"
#include "mapview/ZRLocatorWidget2.h"
#include "mapview/ZRScene.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "shell/BasisApplication.h"
#include "shell/MessageWidget.h"
#include "shell/ZRApplication.h"
#include "shell/ZRPlattform2.h"
#include "shell/ZRProdukt.h"
#include "shell/ZRSzeneInputWidget.h"
#include "ui_ZRMainWidget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int updateItemsDelayMs = 100;
const char coachMarker[] = "Artikelnr_Seite_Kartennr=";
// The coach service knows this text too; a setting may replace it.
const char defaultCoachSalt[] = "kv7Ql2Xe9pRt";

bool isWebLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

Toolbar *ZRSkinManager::toolbar()
{
    if (!m_toolbar) {
        m_toolbar = new Toolbar(this);
        connect(m_toolbar, &Toolbar::signalClickedItem, produkt->viewControl(),
            &ZRViewControl::slotClickedItem);
    }
    return m_toolbar;
}

ZRLocatorWidget2 *ZRSkinManager::locatorWidget()
{
    if (!m_locatorWidget)
        m_locatorWidget = new ZRLocatorWidget2(this);
    return m_locatorWidget;
}

void ZRSkinManager::updateForActiveView(ZRViewObject *view, bool reselect)
{
    if (!view)
        return;
    blendIndex = 0;
    tabMenu()->clearPageSizes();
    zoomWidget()->leaveZoomedOut();
    tabMenu()->setLayerStates(view->map() ? view->map()->layerEntries() : nullptr);
    if (view->map() && !view->map()->mapId().isEmpty()) {
        view->legendeManager()->refreshPages(reselect);
        refreshLegendPanels(view);
    }
    view->updateScaleBar();
    updateToolbarForMap(view);
    // Another map: the current-map list is searched again next time.
    resultWidget()->resetCurrentMapResults();
}

void ZRSkinManager::updateToolbarForMap(ZRViewObject *view)
{
    if (!view || !view->map())
        return;
    MapExt *map = view->map();
    Toolbar *bar = toolbar();
    bar->setMapId(map->mapId());
    const auto enable = [bar](const char *name, bool on) {
        if (UtilsItem *item = bar->item(QLatin1String(name)))
            item->setEnabled(on);
    };
    enable("TB_View3D", map->has3D());
    enable("TB_Aufgaben", map->aufgabenFolderExists());
    ZRApplication *app = ZRApplication::instance();
    const bool bavaria = !app || app->options()->isBavaria();
    enable("TB_Website", !bavaria && !map->linkText().isEmpty() && map->isOnlineAllowed());
    enable("TB_Coach", !map->coachLink().isEmpty());
    enable("TB_Zedore", map->isInGlobeOnline());
}

void ZRSkinManager::slotBundeslandChanged(const QString &)
{
    // The options already hold the new state; the shown map's link is looked at again on the
    // next map change.
    ZRApplication *app = ZRApplication::instance();
    if (UtilsItem *item = toolbar()->item(QStringLiteral("TB_Website")))
        item->setEnabled(app && !app->options()->isBavaria());
}

QString ZRSkinManager::globeProgramPath()
{
    return QDir::cleanPath(
        QCoreApplication::applicationDirPath() + QStringLiteral("/../Sphaerix/sphaerix"));
}

void ZRSkinManager::showInGlobe()
{
    ZRViewObject *view = produkt->viewControl()->activeView();
    if (!view || !view->map())
        return;
    int sections[4];
    // An id of fewer than four sections names no map the globe could show.
    if (!globeHandoffSections(view->map()->mapId(), sections))
        return;
    ZRApplication *a = ZRApplication::instance();
    QWidget *top = a ? a->plattform()->topWidget() : this;
    // The shared temporary folder would let another user's link there be written through.
    const QString folder = privateHandoffFolder();
    if (folder.isEmpty()) {
        // Said as on a full disk: the command otherwise seems to do nothing.
        if (a)
            a->messageWidget()->critical(top, tr("Fehler"),
                tr("Die Karte konnte nicht an den \"Sphaerix\" übergeben werden: Der Ordner "
                   "\"%1\" lässt sich nicht so einrichten, dass nur Sie ihn lesen können.")
                    .arg(QDir::toNativeSeparators(privateHandoffFolderPath())),
                QMessageBox::Ok);
        return;
    }
    const QString path = QDir::toNativeSeparators(folder + QStringLiteral("/tpx.tpxfile"));
    bool written = false;
    makeGlobeHandoffRecord(QFile::encodeName(path), sections[0], 1, sections[1], sections[2],
        sections[3], view->map()->blendCount(), &written);
    // An older hand-off file may still lie there: the globe would show its map, not this one.
    if (!written) {
        if (a)
            a->messageWidget()->critical(top, tr("Fehler"),
                tr("Die Karte konnte nicht an den \"Sphaerix\" übergeben werden: Die Datei "
                   "\"%1\" lässt sich nicht schreiben.")
                    .arg(path),
                QMessageBox::Ok);
        return;
    }
    if (isStandalone()) {
        const QString program = globeProgramPath();
        if (QFileInfo::exists(program))
            QProcess::startDetached(program, {path});
        else if (a)
            a->messageWidget()->information(top, tr("Information"),
                tr("\"Sphaerix\" befindet sich nicht an der erwarteten Stelle."), QMessageBox::Ok);
        return;
    }
    // The desktop's association decides: xdg-open would take the file whether or not a
    // program for it is installed.
    if (!ShellOpen::openFile(path) && a)
        a->messageWidget()->information(top, tr("Information"),
            tr("Um diese Funktion nutzen zu können, installieren Sie bitte den \"Sphaerix\"."),
            QMessageBox::Ok);
}

QString ZRSkinManager::coachAddress(
    const QString &link, const QString &user, const QString &salt, qint64 secondsSinceEpoch)
{
    if (user.isEmpty())
        return link;
    const QStringList parts = link.split(QLatin1String(coachMarker));
    if (parts.size() < 2)
        return QString();
    const QString window = QString::number(secondsSinceEpoch / 7200);
    const QString text
        = QLatin1String(coachMarker) + parts.at(1) + QStringLiteral("user=") + user + salt + window;
    const QByteArray sum = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex();
    return link + QStringLiteral("&user=") + user + QStringLiteral("&cs=")
        + QString::fromLatin1(sum);
}

void ZRSkinManager::openCoachLink(const QString &mapId)
{
    const MapEntry *entry = produkt->mapManager()->mapEntry(mapId);
    if (!entry || entry->coachLink.isEmpty())
        return;
    Settings settings(QStringLiteral("coach"));
    const QByteArray scrambled = settings.value(QStringLiteral("user")).toByteArray();
    const QString user = scrambled.isEmpty()
        ? QString()
        : QString::fromUtf8(unscrambleText(scrambled, scramblerKey()));
    const QString salt
        = settings.value(QStringLiteral("salt"), QLatin1String(defaultCoachSalt)).toString();
    const QString address
        = coachAddress(entry->coachLink, user, salt, QDateTime::currentSecsSinceEpoch());
    const QUrl url(address);
    if (!address.isEmpty() && isWebLink(url))
        QDesktopServices::openUrl(url);
}

void ZRSkinManager::openBrowserIfHidden()
{
    // The browser itself, not its button: closed over the home window, the button stays
    // checked.
    if (hasUbersichtenWidget() && ubersichtenWidget()->isVisible())
        return;
    if (QAbstractButton *browser = topBarButtons()->button(BrowserButton))
        browser->click();
}

void ZRSkinManager::showMapPage(int page)
{
    ui->stackedWidget->setCurrentIndex(page);
}

void ZRSkinManager::splitOn()
{
    if (!isNormalViewPage())
        return;
    ZRViewControl *control = produkt->viewControl();
    ZRViewObject *before = control->activeView();
    const QList<QWidget *> notes
        = before ? visibleItemsInStackingOrder(before->scene()) : QList<QWidget *>();
    removeSnapshotFrame();
    control->rememberViewBeforeSplit(notes);
    control->setSplitMode(1);
    splitViewPage()->setSplitOrientation(SplitViewPage::SideBySide, {});
    showMapPage(1);
    ZRViewObject *active = control->activeView();
    if (active && active->map()) {
        // The second view shows the same map: nothing to save first, and the browser that
        // opens below to choose its map stays.
        control->askSaveArmed = false;
        control->openMap(control->otherView(), active->map()->mapId(), false);
        // A load that did not happen (map shown already, or missing) leaves the next one as
        // it was.
        if (!control->pendingLoad)
            control->askSaveArmed = true;
    }
    // Both maps fitted to their halves; this tells the zoom panel and the scale bars too.
    control->fitShownViews();
    locatorWidget()->setSplitMode(1);
    if (ZRViewObject *other = control->otherView())
        other->updateScaleBar();
    control->activateView(-1);
    openBrowserIfHidden();
    // The view that held the notes now shows in the split page's first graphics view; its
    // notes follow it there, beside their anchors.
    ZRViewControl::moveNoteWindows(notes, before);
    QTimer::singleShot(updateItemsDelayMs, control, &ZRViewControl::updateItems);
}

void ZRSkinManager::splitOff()
{
    ZRViewControl *control = produkt->viewControl();
    removeSnapshotFrame();
    control->activateView(-1);
    control->setSplitMode(-1);
    if (hasUtilsWidget())
        utilsWidget()->triggerTool(UtilsWidget::Pointer);
    if (Button *zoomToScreen = zoomWidget()->zoomToScreenButton(false))
        zoomToScreen->setEnabled(true);
    showMapPage(0);
    // The map that was shown before the split comes back as it was, zoom and centre, and the
    // notes beside their anchors; any other map is shown whole.
    if (!control->restoreViewBeforeSplit())
        control->fitShownViews();
    locatorWidget()->setSplitMode(-1);
    // The notes of the view now shown come onto the single-map page with it. Taken from
    // the view that ended up shown, not the one expected to: a scene read before may have
    // changed which view is active.
    if (ZRViewObject *shown = control->activeView())
        ZRViewControl::moveNoteWindows(visibleItemsInStackingOrder(shown->scene()), shown);
    QTimer::singleShot(updateItemsDelayMs, control, &ZRViewControl::updateItems);
}

void ZRSkinManager::removeSnapshotFrame()
{
    if (hasUtilsWidget() && utilsWidget()->hasSnapShot() && utilsWidget()->snapShot()->frameShown)
        utilsWidget()->snapShot()->slotClickedItem(SnapShot::RemoveFrame);
}

void ZRSkinManager::setOrientation(int command)
{
    ZRViewControl *control = produkt->viewControl();
    const int orientation
        = command == Toolbar::VerticalView ? SplitViewPage::SideBySide : SplitViewPage::Stacked;
    control->setSplitMode(orientation);
    splitViewPage()->setSplitOrientation(orientation, {});
    control->fitShownViews();
    locatorWidget()->setSplitMode(orientation);
    QTimer::singleShot(updateItemsDelayMs, control, &ZRViewControl::updateItems);
}

void ZRSkinManager::restoreSceneLayout()
{
    ZRViewControl *control = produkt->viewControl();
    const ViewLayoutRecord *record = control->layoutRecord();
    if (!record)
        return;
    if (record->mode == ZRViewControl::SideBySide || record->mode == ZRViewControl::Stacked) {
        const int orientation = record->mode == ZRViewControl::SideBySide
            ? SplitViewPage::SideBySide
            : SplitViewPage::Stacked;
        control->setSplitMode(orientation);
        splitViewPage()->setSplitOrientation(orientation, record->sizes);
        showMapPage(1);
        toolbar()->updateButtons(record->mode);
        for (ZRViewObject *view : {control->activeView(), control->otherView()}) {
            if (view)
                control->openMap(view, view->map() ? view->map()->mapId() : view->mapId(), true);
        }
        locatorWidget()->setSplitMode(orientation);
    } else if (record->mode == ZRViewControl::SingleView) {
        control->setSplitMode(-1);
        if (!isNormalViewPage())
            showMapPage(0);
        toolbar()->updateButtons(ZRViewControl::SingleView);
        if (ZRViewObject *view = control->activeView())
            control->openMap(view, view->map() ? view->map()->mapId() : view->mapId(), true);
        locatorWidget()->setSplitMode(-1);
    } else {
        return;
    }
    control->activateView(record->active);
    if (BasisApplication::hasLoadFile())
        emit signalInitialized();
}

void ZRSkinManager::slotToolbarClicked(int id)
{
    ZRViewControl *control = produkt->viewControl();
    ZRViewObject *active = control->activeView();
    const QString mapId = active && active->map() ? active->map()->mapId() : QString();
    switch (id) {
    case Toolbar::History: {
        // The history tab first, so the browser opens on it; a second press closes it.
        QAbstractButton *tab = ubersichtenWidget()->tabButtons->button(UbersichtenWidget2::Verlauf);
        if (tab && !tab->isChecked())
            tab->click();
        if (QAbstractButton *browser = topBarButtons()->button(BrowserButton))
            browser->click();
        break;
    }
    case Toolbar::Bookmark: {
        Button *bookmark = toolbar()->button(Toolbar::Bookmark);
        QWidget *tip = toolbar()->item(QStringLiteral("TB_Bookmark"));
        if (bookmark->isChecked()) {
            produkt->mapManager()->addFavorite(mapId);
            tip->setToolTip(Toolbar::tr("Aktuelle Karte aus Ihren Favoriten entfernen"));
            break;
        }
        ZRApplication *a = ZRApplication::instance();
        const int answer = a
            ? a->messageWidget()->question(a->plattform()->topWidget(), tr("Achtung"),
                tr("Möchten Sie diese Karte aus Ihren Favoriten entfernen?"),
                QMessageBox::Yes | QMessageBox::No)
            : int(QMessageBox::No);
        if (answer == QMessageBox::Yes) {
            produkt->mapManager()->removeFavorite(mapId);
            tip->setToolTip(Toolbar::tr("Aktuelle Karte zu Ihren Favoriten hinzufügen"));
        } else {
            bookmark->setChecked(true);
            tip->setToolTip(Toolbar::tr("Aktuelle Karte aus Ihren Favoriten entfernen"));
        }
        break;
    }
    case Toolbar::SaveScene:
        setToolWindowsVisible(false);
        szeneInputWidget()->showWindow();
        // Shown again, the form would stay where it lay among the windows, under an open
        // map browser.
        szeneInputWidget()->bringToFront();
        break;
    case Toolbar::AddMap:
        control->noteSplitCommand(id);
        splitOn();
        break;
    case Toolbar::RemoveMap: splitOff(); break;
    case Toolbar::MapBrowser: openBrowserIfHidden(); break;
    case Toolbar::VerticalView:
    case Toolbar::HorizontalView:
        control->noteSplitCommand(id);
        setOrientation(id);
        break;
    case Toolbar::Globe: showInGlobe(); break;
    case Toolbar::View3D:
        if (active && active->map()) {
            // After this slot has returned: the 3D road may change the map view.
            const bool blend = active->map()->isBlendable();
            // A single map shows the relief of the map whose legend the view holds.
            QString shown = mapId;
            if (!blend && active->legendeManager()
                && !active->legendeManager()->legendId().isEmpty())
                shown = active->legendeManager()->legendId();
            QTimer::singleShot(0, control, [control, mapId, shown, blend] {
                if (blend)
                    control->open3DView(mapId);
                else
                    control->show3DView(shown);
            });
        }
        break;
    case Toolbar::Website:
        if (active && active->map()) {
            const QUrl url(active->map()->linkText());
            if (isWebLink(url))
                QDesktopServices::openUrl(url);
        }
        break;
    case Toolbar::Coach: openCoachLink(mapId); break;
    case Toolbar::WindowLayout:
        setPanelsVisible(!toolbar()->button(Toolbar::WindowLayout)->isChecked(), false);
        break;
    case Toolbar::WindowLayoutArrow: showWidgetSelection(); break;
    case Toolbar::SceneLoaded: restoreSceneLayout(); break;
    default: break;
    }
}
