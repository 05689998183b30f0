/*
 * Shows an atlas page on which the map frame under the mouse lights up with its title and buttons.
 * setHotAreas supplies the frames, mouse moves search them through detectHotArea, and the
 * highlight item then carries the id of the map found, which clicks and buttons read. Buttons and
 * arrows report to slotNext, which opens a map, changes the favourites or emits a signal to turn
 * the page. The highlight is built in scene coordinates, so it is hidden when the view or page
 * changes and found again by the next mouse move.
 */
#include "mapview/PreviewScene.h"

#include "annotation/ClickItems.h"
#include "catalogue/MapEntry.h"
#include "catalogue/ZRMapManager.h"
#include "core/AppContext.h"
#include "core/Messages.h"
#include "core/ProduktContext.h"
#include "core/ShellHooks.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"
#include "mainwindow/skin/StyleSheets.h"
#include "mapview/ZRViewControl.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QLabel>
#include <QPen>
#include <QTimer>

namespace {

// Catalogue flag of maps that can be opened or downloaded.
constexpr unsigned openableFlag = 0x80;

constexpr qreal buttonZ = 872;

QColor groupColour()
{
    QColor colour = skinColor(170);
    colour.setAlpha(100);
    return colour;
}

// The item has no place yet and belongs to no scene; the constructor adds it, and placeArrows puts
// it beside the page.
ClickItem2 *arrow(int id, const char *icon)
{
    auto *item = new ClickItem2(id);
    item->pixmap = IconStore::icon(QLatin1String(icon));
    item->setZValue(buttonZ);
    return item;
}

QPen outlinePen(const QColor &colour, double width)
{
    return QPen(
        QBrush(colour, Qt::SolidPattern), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

} // namespace

PreviewScene::PreviewScene(const QString &name, QObject *parent)
    : ViewScene2(name, parent)
    , m_hotItem(new HighlightPolygonItem)
    , m_iconGroup(new ClickItemGroup)
    , m_previousArrow(arrow(PreviousPage, "pfeil_links"))
    , m_nextArrow(arrow(NextPage, "pfeil_rechts"))
{
    // The scene filters its own events, so eventFilter sees a Leave before the scene handles it.
    installEventFilter(this);
    connect(this, &AbstractScene2::signalNewViewFinished, this, &PreviewScene::slotNewViewFinished);
    const double s = MyUI::scale();
    m_hotItem->setPen(outlinePen(Qt::black, s));
    m_hotItem->setBrush(QColor(0, 0, 0, 64));
    m_hotItem->hide();
    addItem(m_hotItem);

    ClickItem *star = m_iconGroup->addItem(Favourite, 1);
    star->setPixmap(IconStore::icon(QStringLiteral("gebookmarkt2")));
    star->replacePixmap(IconStore::icon(QStringLiteral("gebookmarkt2_2")));
    m_iconGroup->addItem(View3D, 0)->setPixmap(IconStore::icon(QStringLiteral("3D-vorhanden2")));
    // Without a current product the download button falls back to a stock icon.
    ProduktContext *p = AppContext::currentProdukt();
    m_iconGroup->addItem(Download, 0)
        ->setPixmap(p ? p->iconStore()->pixmap(16)
                      : IconStore::icon(QStringLiteral("herunterladen_rechteck")));
    // Both start hidden; detectHotArea decides for the hovered map which buttons show.
    m_iconGroup->setItemVisible(View3D, false);
    m_iconGroup->setItemVisible(Download, false);
    m_iconGroup->setHighlightColor(true, groupColour());
    m_iconGroup->setZValue(buttonZ);
    m_iconGroup->hide();
    addItem(m_iconGroup);
    addItem(m_previousArrow);
    addItem(m_nextArrow);
    connect(m_iconGroup, &ClickItemGroup::signalClicked, this, &PreviewScene::slotNext);
    connect(m_previousArrow, &ClickItem2::signalClicked, this, &PreviewScene::slotNext);
    connect(m_nextArrow, &ClickItem2::signalClicked, this, &PreviewScene::slotNext);
    connect(this, &QGraphicsScene::sceneRectChanged, this, &PreviewScene::slotSceneRectChanged);
}

void PreviewScene::setHotAreas(const QMap<QString, PageFrame> &areas)
{
    // The highlight belongs to the old frames, so it goes before they are replaced.
    hideHotArea();
    m_hotAreas = areas;
}

void PreviewScene::showMaps(const QStringList &files, bool hasStoredView)
{
    setMaps(files, hasStoredView);
    setFitAlways(true);
}

// Replaces the picture in layer 0 and asks for a reload. The hot areas stay as they are, so a page
// with other frames also needs setHotAreas.
void PreviewScene::showPageFile(const QString &file)
{
    hideHotArea();
    prepareLayerChange();
    setLayerFile(file, 0);
    requestReload();
}

void PreviewScene::clearPage()
{
    hideHotArea();
    m_hotAreas.clear();
    m_currentPage.clear();
}

void PreviewScene::setTitleLabel(QLabel *label)
{
    m_titleLabel = label;
}

void PreviewScene::setLabelColor(const QColor &colour)
{
    // Transparent is applied but not remembered. hideHotArea can thus blank the label while
    // detectHotArea still finds the last real colour to bring back.
    if (colour != QColor(Qt::transparent))
        m_labelColor = colour;
    if (m_titleLabel)
        m_titleLabel->setStyleSheet(backgroundColorStyleOf(colour));
}

// Hiding the highlight leaves its mapId in place, so visibility decides whether a map counts as
// hovered.
QString PreviewScene::hotMapId() const
{
    return m_hotItem->isVisible() ? m_hotItem->mapId : QString();
}

void PreviewScene::hideHotArea()
{
    m_hotItem->hide();
    if (m_titleLabel) {
        m_titleLabel->clear();
        setLabelColor(Qt::transparent);
    }
    m_iconGroup->hide();
}

// Clears the old highlight first, so a point outside the frames leaves nothing lit. Frames are
// tried in key order and the first hit wins where two overlap; a frame without an outline cannot
// be hit.
void PreviewScene::detectHotArea(const QPointF &m)
{
    hideHotArea();
    if (!isMapDrawingEnabled())
        return;
    for (auto it = m_hotAreas.cbegin(); it != m_hotAreas.cend(); ++it) {
        const PageFrame &f = it.value();
        QPolygonF polygon;
        // Outlines are stored in map coordinates and converted on each search, since the page's
        // place in the scene can change.
        for (const Vector2 &p : f.outline)
            polygon << mapToScene(QPointF(p.x, p.y));
        if (!polygon.containsPoint(m, Qt::OddEvenFill))
            continue;
        const double s = MyUI::scale();
        m_hotItem->mapId = f.mapId;
        if (f.installed) {
            m_hotItem->setPen(outlinePen(Qt::red, 2 * s));
            m_hotItem->setBrush(Qt::transparent);
        } else {
            m_hotItem->setPen(outlinePen(Qt::black, s));
            m_hotItem->setBrush(QColor(0, 0, 0, 64));
        }
        m_hotItem->setPolygon(polygon);
        m_hotItem->show();
        if (m_titleLabel) {
            if (m_titleLabel->text() != f.title)
                m_titleLabel->setText(f.title);
            setLabelColor(m_labelColor);
            m_titleLabel->show();
        }
        ProduktContext *p = AppContext::currentProdukt();
        ZRMapManager *maps = p ? p->mapManager() : nullptr;
        m_iconGroup->setPos(mapToScene(QPointF(f.rectangle.x, f.rectangle.y)) + QPointF(10, 10));
        // The buttons show just for maps that can be opened or downloaded. Without a map manager
        // the group stays hidden, while outline and title still appear.
        m_iconGroup->setVisible(maps && maps->testMapFlag(f.mapId, openableFlag));
        // An installed map offers the favourite star and, where there is one, the 3D view; a map
        // not installed offers the download alone.
        if (f.installed) {
            m_iconGroup->setHighlightColor(true, groupColour());
            m_iconGroup->setItemVisible(Download, false);
            m_iconGroup->setItemVisible(Favourite, true);
            m_iconGroup->itemById(Favourite)->setChecked(maps && maps->isFavorite(f.mapId));
            m_iconGroup->setItemVisible(View3D, maps && maps->has3D(f.mapId));
        } else {
            m_iconGroup->setHighlightColor(true, QColor(255, 255, 255, 128));
            m_iconGroup->setItemVisible(Download, true);
            m_iconGroup->setItemVisible(Favourite, false);
            m_iconGroup->setItemVisible(View3D, false);
        }
        m_iconGroup->update();
        return;
    }
}

QString PreviewScene::neighbourPage(int nav) const
{
    ProduktContext *p = AppContext::currentProdukt();
    if (!p || (nav != PreviousPage && nav != NextPage))
        return QString();
    const QStringList ids = p->mapManager()->doublePageIds();
    if (ids.isEmpty())
        return QString();
    // The list holds product paths, so the current page is converted for the lookup and the result
    // converted back. Paging wraps around: of three pages, the one before index 0 is index 2 and
    // the one after index 2 is index 0. A page not in the list gives -1, which leads to the last
    // page going back and the first going forward.
    const int at = ids.indexOf(sharedPagePathToProduct(m_currentPage));
    int neighbour;
    if (nav == PreviousPage)
        neighbour = at <= 0 ? ids.size() - 1 : at - 1;
    else
        neighbour = at < 0 || at == ids.size() - 1 ? 0 : at + 1;
    return productPagePathToShared(ids.at(neighbour));
}

void PreviewScene::slotNext(int nav)
{
    switch (nav) {
    case Favourite: favouriteClicked(); break;
    case Download: QTimer::singleShot(0, this, &PreviewScene::slotChangeMapView); break;
    case View3D: {
        // Taken now: the hovered map may change before the timer runs.
        const QString id = hotMapId();
        // The product is fetched again when the timer runs, as it may have changed by then.
        // Passing this as context drops the call if the scene is destroyed first.
        QTimer::singleShot(0, this, [this, id] {
            if (ProduktContext *p = AppContext::currentProdukt())
                p->viewControl()->open3DView(id);
        });
        break;
    }
    case PreviousPage:
    case NextPage: {
        const QString page = neighbourPage(nav);
        // An empty answer means there is no product or no page to turn to.
        if (!page.isEmpty())
            emit signalTurnToPage(page);
        break;
    }
    default: break;
    }
}

void PreviewScene::favouriteClicked()
{
    ProduktContext *p = AppContext::currentProdukt();
    if (!p)
        return;
    ZRMapManager *maps = p->mapManager();
    ClickItem *star = m_iconGroup->itemById(Favourite);
    // Taken before the question: while the box is open the mouse leaves the preview, which
    // may clear the hovered map before the answer comes back.
    const QString id = hotMapId();
    // The flag still holds the state from before this click. Adding a favourite, or removing one
    // after a yes, needs no setChecked, because the toggle that follows brings the star to the
    // right state.
    if (!star->checked) {
        maps->addFavorite(id);
        return;
    }
    const int answer = Messages::shared()->question(ShellHooks::topWidget(), tr("Achtung"),
        tr("Möchten Sie diese Karte aus Ihren Favoriten entfernen?"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) {
        maps->removeFavorite(id);
        return;
    }
    // The star toggles once this click is handled: unchecked now, it ends up checked again.
    star->emitting = false;
    star->setChecked(false);
}

void PreviewScene::slotChangeMapView()
{
    ProduktContext *p = AppContext::currentProdukt();
    if (!p)
        return;
    // Read from the item and not through hotMapId, because this runs from a timer and the
    // highlight may be hidden by then; the id outlives the hiding.
    const QString id = m_hotItem->mapId;
    ZRMapManager *maps = p->mapManager();
    if (maps->testMapFlag(id, openableFlag)) {
        p->viewControl()->slotChangeMapView(id);
        return;
    }
    Messages::shared()->information(ShellHooks::topWidget(), tr("Information"),
        tr("Für die Karte \"%1\" steht leider kein Download zur Verfügung.")
            .arg(maps->mapTitle(id)),
        QMessageBox::Ok);
}

bool PreviewScene::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes the Leave, so the scene's own handling of it does not run.
    if (event->type() == QEvent::Leave) {
        hideHotArea();
        return true;
    }
    return ViewScene2::eventFilter(watched, event);
}

void PreviewScene::beforeViewResize()
{
    hideHotArea();
    m_previousArrow->hide();
    m_nextArrow->hide();
    // Also stops detectHotArea from lighting up a frame during the resize. afterViewResize has to
    // follow, or hovering stays dead and the arrows hidden.
    setMapDrawingEnabled(false);
}

void PreviewScene::afterViewResize()
{
    setMapDrawingEnabled(true);
    // The arrows are placed before they are shown, so they do not appear at their old position.
    placeArrows();
    m_previousArrow->show();
    m_nextArrow->show();
}

// The page may now lie elsewhere in the scene, which makes the highlight polygon stale.
void PreviewScene::sceneRectUpdated()
{
    placeArrows();
    hideHotArea();
}

void PreviewScene::slotSceneRectChanged(QRectF)
{
    placeArrows();
}

void PreviewScene::slotUpdate()
{
    update();
    placeArrows();
}

void PreviewScene::slotNewViewFinished(bool)
{
    placeArrows();
    hideHotArea();
}

// Sets the arrows 20 units outside the page's left and right edges and centres them in the scene's
// height. With the left edge at 100, an arrow of 32 by 40 and a scene 600 high, the left arrow
// goes to (48, 280).
void PreviewScene::placeArrows()
{
    const QRectF r = sceneRect();
    const QRectF a = m_previousArrow->boundingRect();
    const QPointF left = mapToScene(QPointF(0, 0));
    m_previousArrow->setPos(left.x() - a.width() - 20, (r.height() - a.height()) / 2);
    const QRectF b = m_nextArrow->boundingRect();
    const QPointF right = mapToScene(QPointF(imageSize().width(), 0));
    m_nextArrow->setPos(right.x() + 20, (r.height() - b.height()) / 2);
}

// Calls QGraphicsScene directly, so the items get the press but ViewScene2's own handling is
// skipped. The move and release handlers do the same.
void PreviewScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsScene::mousePressEvent(event);
}

void PreviewScene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    const QPointF m = event->scenePos();
    // While the mouse stays inside the lit frame no new search runs; a search hides everything
    // first and would rebuild the highlight on each move.
    if (!(m_hotItem->isVisible() && m_hotItem->contains(m_hotItem->mapFromScene(m))))
        detectHotArea(m);
    QGraphicsScene::mouseMoveEvent(event);
}

void PreviewScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // Cleared first so that the flag tells afterwards whether an item took the release. A click on
    // a button then does not open the map beneath it as well.
    event->setAccepted(false);
    QGraphicsScene::mouseReleaseEvent(event);
    if (!event->isAccepted() && event->button() == Qt::LeftButton && m_hotItem->isVisible())
        QTimer::singleShot(0, this, &PreviewScene::slotChangeMapView);
}

// Swallows the wheel without calling ViewScene2, so a wheel step leaves the preview's zoom alone.
void PreviewScene::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    event->accept();
}
