#include "mapview/ZRViewObject.h"

#include "catalogue/LegendeManager2.h"
#include "catalogue/Map.h"
#include "catalogue/SzeneDocument.h"
#include "catalogue/VZCatalog.h"
#include "catalogue/ZRLegendeWidget.h"
#include "catalogue/ZRMapManager.h"
#include "catalogue/ZRTabMenu.h"
#include "core/AppContext.h"
#include "core/Messages.h"
#include "core/ProduktContext.h"
#include "core/ShellHooks.h"
#include "core/XmlContent.h"
#include "drawing/PaintItemManager.h"
#include "drawing/UtilsWidget.h"
#include "drawing/ZoomWidget.h"
#include "imagelib/LayerCompositor.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mainwindow/kit/Toolbar.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "mapview/LocatorWidget.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/MapTileSet.h"
#include "mapview/Massstab2.h"
#include "mapview/Messwerkzeug.h"
#include "mapview/PathText.h"
#include "mapview/SnapShot.h"
#include "mapview/Timeslider.h"
#include "mapview/TopTextItem.h"
#include "mapview/ZRLocatorWidget2.h"
#include "mapview/ZRScene.h"
#include "mapview/ZRViewControl.h"
#include "search/ZRResultWidget.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsSceneMouseEvent>
#include <QPen>
#include <QTimer>

#include <algorithm>

namespace {

QString &lastLoaded()
{
    static QString id;
    return id;
}

// The logo sits in the lower right corner of the scene.
constexpr int logoCorner = 3;
// The caption's distance from the top of the view, or from a panel over it.
constexpr qreal captionTop = 4;

} // namespace

QString ZRViewObject::lastLoadedMapId()
{
    return lastLoaded();
}

void ZRViewObject::setLastLoadedMapId(const QString &id)
{
    lastLoaded() = id;
}

ZRViewObject::ZRViewObject(const QString &name, QObject *parent)
    : ViewObject(name, parent)
    , m_scene(std::make_unique<ZRScene>(name))
    , m_legende(std::make_unique<LegendeManager2>())
{
    connect(this, &ViewObject::signalShowLegendeItem, m_legende.get(),
        &LegendeManager2::slotShowLegendeItem);
    m_scene->setViewObject(this);
    m_scene->setDrawingController(m_drawing.get());
    m_drawing->setScene(m_scene.get());
    connect(m_scene.get(), &AbstractScene2::signalNewViewFinished, this,
        &ZRViewObject::slotNewViewFinished);
    connect(
        m_scene.get(), &QGraphicsScene::sceneRectChanged, this, &ViewObject::slotSceneRectChanged);
    // Queued: the scene finds an unreadable tile while it draws, and a box must not open there.
    // The map is noted when the tile failed: another map may be open by the time the box can.
    connect(
        m_scene.get(), &ViewScene2::signalTileUnreadable, this, [this](const QStringList &files) {
            const QString mapId = m_map ? m_map->mapId() : QString();
            QMetaObject::invokeMethod(
                this, [this, mapId, files] { tellTileUnreadable(mapId, files); },
                Qt::QueuedConnection);
        });
    if (AppContext *a = AppContext::instance())
        m_scene->addLogo(logoCorner, a->produkt()->iconStore()->pixmap(0));
    if (AppContext *a = AppContext::instance(); a && a->produkt()->hasSkinManager()) {
        ZoomWidget *zoom = a->produkt()->skinManager()->zoomWidget();
        connect(m_scene.get(), &ViewScene2::signalZoomLevel, zoom, &ZoomWidget::slotZoomLevel);
        connect(m_scene.get(), &ViewScene2::signalMouseMove, zoom, &ZoomWidget::slotMouseMove);
    }
    resetMap(QString());
}

ZRViewObject::~ZRViewObject()
{
    // The items go with the scene; views still showing it let go first, and the drawing
    // controller, whose undo commands may still hold items, goes before the scene.
    if (m_view)
        m_view->setScene(nullptr);
    m_scene->setDrawingController(nullptr);
    m_drawing.reset();
    m_caption = nullptr;
    m_frame = nullptr;
}

ViewScene2 *ZRViewObject::scene() const
{
    return m_scene.get();
}

float ZRViewObject::zoomLevel() const
{
    return m_scene->zoomLevel();
}

TopTextItem *ZRViewObject::topTextItem()
{
    if (!m_caption) {
        m_caption = TopTextItem::addCaption(m_scene.get());
    }
    return m_caption;
}

void ZRViewObject::hideOverlays()
{
    topTextItem()->hide();
    if (m_navigator)
        m_navigator->hide();
}

void ZRViewObject::loadStartMap()
{
    // After a catalogue reload the start maps have given this view the map it showed; in a
    // split view the last map loaded may be the other view's.
    const bool ownMap = !mapId().isEmpty() && mapId() != QLatin1String("default");
    const QString id = ownMap ? mapId() : lastLoaded();
    if (id.isEmpty())
        return;
    // What was drawn on the map that comes back belongs to it and stays, as does its undo.
    m_map.reset();
    loadMap(id, ownMap);
}

void ZRViewObject::readEntryLayers()
{
    if (m_map->hasEntryLayers())
        return;
    QStringList layers;
    if (m_map->starterSzeneExists()) {
        QByteArray data;
        const SzeneFileStatus read = readSzeneFile(m_map->starterSzenePath(), &data);
        QDomDocument document;
        // The starter scene only offers a layer choice: a damaged or oversized one offers
        // none, and the map still opens rather than leave the last map on screen under its id.
        if (read != SzeneFileStatus::Read || !setXmlContent(document, data, false)) {
            qWarning("Starter scene %s not read: no layer choice offered",
                qPrintable(m_map->starterSzenePath()));
        } else {
            const QDomNode node = document.elementsByTagName(QStringLiteral("ebenen")).item(0);
            if (node.isElement()) {
                layers = node.toElement().text().split(QStringLiteral("__"));
                for (QString &layer : layers)
                    layer.replace(QLatin1Char('\n'), QLatin1Char(' '));
            }
        }
    }
    m_map->setEntryLayers(layers);
}

void ZRViewObject::tellMapDamaged(const QString &title, const QString &mapId)
{
    Messages::shared()->information(ShellHooks::topWidget(), tr("Information"),
        tr("Die ausgewählte Karte kann nicht gelesen werden, ihre Datei ist beschädigt: "
           "\"%1\" - %2")
            .arg(title, mapId),
        QMessageBox::Ok);
}

void ZRViewObject::tellTileUnreadable(const QString &failedMapId, const QStringList &files)
{
    const QString mapId = m_map ? m_map->mapId() : QString();
    if (mapId != failedMapId || mapId.isEmpty() || mapId == QLatin1String("default"))
        return;
    for (const QString &file : files) {
        // Once per file: every further tile of a damaged file fails the same way, also when
        // another map of its page is chosen.
        if (m_toldDamagedFiles.contains(file))
            continue;
        m_toldDamagedFiles << file;
        if (file == m_map->idxPath()) {
            tellMapDamaged(m_map->title(), mapId);
        } else {
            // A layer of the page from another map: its folder is named after it.
            const QString otherId = QFileInfo(file).dir().dirName();
            const QString title = MapExt(otherId).title();
            tellMapDamaged(title.isEmpty() ? QDir::toNativeSeparators(file) : title, otherId);
        }
        return;
    }
}

void ZRViewObject::loadMap(const QString &id, bool keepDrawings)
{
    if (id != QLatin1String("default"))
        lastLoaded() = id;
    // Another map replaces the one a waiting hit was made for; that hit is dropped.
    if (searchHitPending && !searchHit.mapId.isEmpty() && searchHit.mapId != id)
        searchHitPending = false;
    setMapId(id);
    readEntryLayers();
    if (!m_view)
        return;
    // A map without its pyramid falls back to the empty map before legend, navigator, scale
    // bar and toolbar are set, so that none of them is left showing the missing one.
    if (!m_map->idxFileExists()) {
        const QString mapId = m_map->mapId();
        if (!mapId.isEmpty() && mapId != QLatin1String("default")) {
            Messages::shared()->information(ShellHooks::topWidget(), tr("Information"),
                tr("Die ausgewählte Karte konnte nicht in Ihrem Materialverzeichnis gefunden "
                   "werden: \"%1\" - %2")
                    .arg(m_map->title(), mapId),
                QMessageBox::Ok);
        }
        resetMap(QString());
    } else if (!MapTileSet::readsAsPyramid(m_map->idxPath())) {
        // Opened as it is, a damaged pyramid is a blank map under the map's title and legend.
        tellMapDamaged(m_map->title(), m_map->mapId());
        resetMap(QString());
    }
    if (m_map->mapId() != QLatin1String("default"))
        setLoadingCursor();
    if (m_map->legendFileExists())
        m_legende->loadLegende(m_map->mapId(), m_map->legendPath(), false);
    else
        m_legende->unloadLegende();
    showNavigatorThumbnails();
    if (AppContext *a = AppContext::instance(); a && a->produkt()->hasSkinManager()) {
        MainWindowHost *window = a->produkt()->skinManager();
        window->updateForActiveView(this, false);
        // A layers panel already shown gets no show event to fit the new map's rows on.
        if (window->hasTabMenu() && window->tabMenu()->isVisible()
            && window->tabMenu()->currentTab() == 0)
            QTimer::singleShot(
                0, window->tabMenu(), [window] { window->tabMenu()->resizeToPage(0, true); });
        if (window->hasUtilsWidget() && window->utilsWidget()->hasSnapShot()
            && window->utilsWidget()->snapShot()->frameShown)
            window->utilsWidget()->snapShot()->slotClickedItem(SnapShot::RemoveFrame);
    }
    // Drawings belong to the map they were made on; snapshots may stay if the user wants.
    if (!keepDrawings) {
        m_drawing->askRestoreSnapshots(true);
        m_drawing->deleteAll(false);
        m_drawing->clearUndo();
    }
    endSearchHighlights();
    setCaption();
    reapplyLayers();
    setupTimeslider();
}

void ZRViewObject::setCaption()
{
    TopTextItem *caption = topTextItem();
    if (m_map->title().isEmpty()) {
        caption->hide();
        return;
    }
    caption->show();
    caption->setText(m_map->titleWithPage());
    if (AppContext *a = AppContext::instance())
        caption->setBackgroundColor(a->produkt()->vzCatalogue()->color(m_map->vzTopicNumber()));
    const QRectF area = m_scene->sceneRect();
    const QRectF text = caption->textRect();
    caption->setPos(area.x() + 0.5 * area.width() - (0.5 * text.width() + text.x()), caption->y());
    placeCaption();
}

void ZRViewObject::placeCaption()
{
    TopTextItem *caption = topTextItem();
    caption->setY(captionTop);
    MainGraphicsView *shown = view();
    if (!caption->isVisible() || !shown || !shown->isVisible())
        return;
    // The panels float over the top of the map; on a small screen or in a split view the
    // centred caption comes to lie under the toolbar or the navigator. It moves down below
    // every panel that covers its box, as long as it still fits its view.
    const QList<QWidget *> panels = panelsOverMap();
    QWidget *port = shown->viewport();
    const QRect area(port->mapToGlobal(QPoint(0, 0)), port->size());
    for (int round = 0; round < panels.size(); ++round) {
        const QRectF box = caption->sceneBoundingRect().adjusted(-10, -2, 10, 2);
        const QRect onView = shown->mapFromScene(box).boundingRect();
        const QRect title(port->mapToGlobal(onView.topLeft()), onView.size());
        int below = title.top();
        for (QWidget *panel : panels) {
            const QRect covering = panel->frameGeometry();
            if (covering.intersects(title))
                below = qMax(below, covering.bottom() + 1);
        }
        if (below == title.top())
            return;
        if (below + title.height() > area.bottom()) {
            caption->setY(captionTop);
            return;
        }
        const qreal shift
            = shown->mapToScene(port->mapFromGlobal(QPoint(title.x(), below))).y() - box.top();
        caption->setY(caption->y() + shift + captionTop);
    }
}

QList<QWidget *> ZRViewObject::panelsOverMap()
{
    QList<QWidget *> panels;
    MainWindowHost *window = AppContext::currentMainWindow();
    if (!window)
        return panels;
    if (window->hasTabMenu())
        panels << window->tabMenu();
    if (window->hasLegendeWidget())
        panels << window->legendeWidget();
    if (window->hasUtilsWidget())
        panels << window->utilsWidget();
    if (window->hasToolbar())
        panels << window->toolbar();
    panels << window->zoomWidget() << window->locatorWidget();
    panels.erase(std::remove_if(panels.begin(), panels.end(),
                     [](QWidget *panel) { return !panel || !panel->isVisible(); }),
        panels.end());
    return panels;
}

void ZRViewObject::placeScaleBar()
{
    Massstab2 *bar = scaleBar();
    MainGraphicsView *shown = view();
    if (!bar->bar() || !bar->isShown() || !shown || !shown->isVisible()) {
        bar->setShift(0);
        return;
    }
    // The bar's corner is where the floating panels gather (in a view one above the other,
    // the upper view's corner lies in the middle of their column): the bar moves right, past
    // every panel that would cover it, as long as it still fits its view.
    const QRectF corner = bar->extent().translated(-bar->shift(), 0);
    const QList<QWidget *> panels = panelsOverMap();
    const double gap = 5 * MyUI::scale();
    QWidget *port = shown->viewport();
    double shift = 0;
    for (int round = 0; round < panels.size(); ++round) {
        const QRectF band = corner.translated(shift, 0);
        const QRect onView = shown->mapFromScene(band).boundingRect();
        const QRect onScreen(port->mapToGlobal(onView.topLeft()), onView.size());
        double needed = shift;
        for (QWidget *panel : panels) {
            const QRect covering = panel->frameGeometry();
            if (covering.intersects(onScreen))
                needed = qMax(needed, shift + covering.right() + 1 + gap - onScreen.left());
        }
        if (needed == shift)
            break;
        shift = needed;
    }
    if (corner.translated(shift, 0).right() > m_scene->sceneRect().right())
        shift = 0;
    bar->setShift(shift);
}

void ZRViewObject::showMap()
{
    if (!m_map->isBlendable()) {
        ViewObject::showMap();
        return;
    }
    m_scene->setVariant(1);
    m_scene->setVariantenViewPending(true);
    m_scene->setMaps(m_map->blendMemberList(), m_map->hasStoredView());
}

void ZRViewObject::showLayers(const QStringList &names)
{
    if (m_map->isBlendable())
        showBlendLayers(names);
    else
        ViewObject::showLayers(names);
}

void ZRViewObject::showBlendLayers(const QStringList &names)
{
    if (m_map->hasSelection(names) && !restoring)
        return;
    if (!m_view)
        return;
    setLoadingCursor();
    ViewScene2 *s = m_scene.get();
    if (names.isEmpty()) {
        m_map->setSelection({QStringLiteral("Alle")});
        m_map->clearStoredLayers();
        if (!m_map->hasStoredView()) {
            // A stored view that fits the map once and is dropped again by the reset.
            m_map->setStoredView(true, StoredMapView());
            m_map->setLayerSwitchPending(true);
        }
        resetView();
        return;
    }
    if (names.first() == QLatin1String("Alle")) {
        m_map->setSelection(names);
        m_map->clearStoredLayers();
        s->prepareLayerChange();
        const QStringList files = m_map->blendMemberList();
        for (int i = 0; i < files.size(); ++i)
            s->setLayerFile(files.at(i), i);
        s->requestReload();
        emit signalShowLegendeItem(names);
        restoreCursor();
        QTimer::singleShot(0, s, [s] { s->update(); });
        return;
    }
    if (names.first() == QLatin1String("Graue Karte")) {
        s->setGrey(!s->isGrey(), QColor());
        return;
    }
    m_map->setStoredLayers(names);
    m_map->setSelection(names);
    s->prepareLayerChange();
    for (int i = 0; i < m_map->blendCount(); ++i) {
        int count = 0;
        const LayerDefinition *table = m_map->loadLayerFile(names, m_map->blendLayerPath(i), count);
        if (table && count > 0)
            s->setLayerDefinitions(table, count, i);
    }
    s->requestRedraw();
    switchGreyOff();
    // The legend follows the keys of the composed layers, not the chapter titles.
    emit signalShowLegendeItem(m_map->legendKeys());
    if (m_map->hasStoredView())
        resetView();
    else
        QTimer::singleShot(0, s, [s] { s->update(); });
}

void ZRViewObject::slotNewViewFinished(bool)
{
    if (!restoring)
        m_legende->viewFinished(this);
    // A waiting hit is outlined only on the map it was made for: a packed map is still being
    // unpacked while the shown map may draw again.
    if (searchHitPending && (searchHit.mapId.isEmpty() || searchHit.mapId == mapId())) {
        reshowSearchHit();
        searchHitPending = false;
    }
    if (restoring)
        QTimer::singleShot(0, this, &ZRViewObject::signalLoading);
    restoreCursor();
}

void ZRViewObject::slotSetItemsPosition()
{
    m_scene->updateItems();
}
