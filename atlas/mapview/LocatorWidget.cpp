/*
 * Shows a map's thumbnail and keeps a draggable frame on it in step with the map view. Two scale
 * factors, map units per navigator unit, link both sides: slotLocatorRect divides by them to place
 * the frame, and frameCentreInMap multiplies by them to report a drag to the map scene. fitToSize
 * recomputes them whenever the size, the thumbnail or the layout changes. The expected order is
 * setupScene, setMapSize, setThumbnail for index 0, then further thumbnails and last the strip
 * pictures.
 */
#include "mapview/LocatorWidget.h"

#include "mainwindow/skin/MyUI.h"
#include "mapview/ZRLocatorWidget2.h"
#include "mapview/ZRScene.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleOptionGraphicsItem>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The panel that holds a navigator, when it lies in one.
ZRLocatorWidget2 *panelOf(const QWidget *widget)
{
    // The search starts at the parent, so the widget itself is never the answer.
    for (QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *panel = qobject_cast<ZRLocatorWidget2 *>(w))
            return panel;
    }
    return nullptr;
}

// Pause between a change of layout and the request for the map scene's rectangle in
// slotViewModeChanged.
constexpr int viewModeDelayMs = 250;

} // namespace

LocatorItem::LocatorItem(
    const QRectF &rect, QGraphicsItem *parent, QGraphicsScene *scene, QObject *owner)
    : QObject(owner)
    , QGraphicsRectItem(rect, parent)
{
    setFlag(ItemSendsGeometryChanges);
    if (scene)
        scene->addItem(this);
}

void LocatorItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // Read before the base class moves the item, so that the receiver can work out the step from
    // old to new position.
    const QPointF old = pos();
    QGraphicsRectItem::mouseMoveEvent(event);
    if (event->buttons() & Qt::LeftButton)
        emit signalItemMoved(old);
}

void LocatorItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsRectItem::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit signalItemReleased();
}

void LocatorItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // The frame is selectable, and Qt would draw its dashed selection outline over it; the copied
    // option hides that state from the base class.
    QStyleOptionGraphicsItem plain(*option);
    plain.state &= ~QStyle::State_Selected;
    const double s = MyUI::scale();

    painter->save();
    const QColor veil(128, 128, 128, 100);
    painter->setPen(QPen(veil, int(s), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter->setBrush(QBrush(veil, Qt::SolidPattern));
    QSizeF extent(1e4, 1e4);
    if (scene() && !scene()->views().isEmpty()) {
        const QWidget *view = scene()->views().first();
        const ZRLocatorWidget2 *panel = panelOf(view);
        extent = panel ? QSizeF(panel->size()) : QSizeF(view->size());
    }
    // The painter works in item coordinates, where the scene's origin lies at minus the item's
    // position. For a frame at (30, 20) the veil starts at (-30, -20) and so covers the navigator
    // from its corner.
    const QRectF mask(-scenePos().x(), -scenePos().y(), extent.width(), extent.height());
    auto rounded = [](const QRectF &r) {
        return QRect(qRound(r.x()), qRound(r.y()), qRound(r.width()), qRound(r.height()));
    };
    // Cutting the frame's own rectangle out of the clip leaves the visible part of the map clear
    // and veils only what surrounds it.
    painter->setClipRegion(QRegion(rounded(mask)).subtracted(QRegion(rounded(rect()))));
    painter->drawRect(mask);
    painter->restore();
    QGraphicsRectItem::paint(painter, &plain, widget);
}

void LocatorView::mousePressEvent(QMouseEvent *event)
{
    // Sent before the base class passes the press on, so listeners know which navigator is meant
    // before the frame reacts.
    emit signalPressView();
    QGraphicsView::mousePressEvent(event);
}

void LocatorView::resizeEvent(QResizeEvent *event)
{
    // The first resize of a freshly shown view has no size to fit from yet.
    if (!event->oldSize().isValid())
        return;
    emit signalResizeView(event->size());
    QGraphicsView::resizeEvent(event);
}

LocatorWidget::LocatorWidget(QWidget *parent, const QString &name)
    : QWidget(parent)
    , m_view(new LocatorView(this))
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("LocatorWidget"));
    if (!name.isEmpty())
        setObjectName(name);
    resize(739, 500);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setFrameShadow(QFrame::Plain);
    m_view->setLineWidth(0);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setBackgroundBrush(QBrush(Qt::NoBrush));
    m_view->setSceneRect(0, 0, 0, 0);
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    layout->addWidget(m_view);
    if (MyUI *ui = MyUI::instance())
        ui->scaleLayouts({layout});
    m_view->setObjectName(objectName() + QLatin1String("_view"));
}

LocatorWidget::~LocatorWidget()
{
    // The view is a child widget and dies after this body, so it must let go of the scene first.
    // The scene has no parent and is deleted by hand; before setupScene the pointer is null, which
    // delete accepts.
    m_view->setScene(nullptr);
    delete m_scene; // takes the frame and the thumbnails with it
}

QPen LocatorWidget::framePen(bool active) const
{
    QPen pen(Qt::red, int(2 * MyUI::scale()), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    if (!active)
        pen.setColor(Qt::white);
    return pen;
}

// Must run once, before any thumbnail is set, because setThumbnail creates no items without a
// scene. A second call would overwrite the scene and frame pointers and connect the view's signals
// twice.
void LocatorWidget::setupScene()
{
    const double s = MyUI::scale();
    m_scene = new QGraphicsScene(0, 0, 739 * s, 1000 * s);
    m_scene->setObjectName(objectName() + QLatin1String("_scene"));
    connect(m_view, &LocatorView::signalResizeView, this, &LocatorWidget::slotResizeView);
    connect(m_view, &LocatorView::signalPressView, this, &LocatorWidget::slotPressView);
    m_frame = new LocatorItem(QRectF(0, 0, 100 * s, 100 * s), nullptr, m_scene);
    connect(m_frame, &LocatorItem::signalItemMoved, this, &LocatorWidget::slotItemMoved);
    connect(m_frame, &LocatorItem::signalItemReleased, this, &LocatorWidget::slotItemReleased);
    m_frame->setFlags(
        m_frame->flags() | QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
    m_frame->setPen(framePen(true));
    m_frame->setPos(10, 10);
    // Thumbnails keep the default height 0, so the frame stays above them and receives the mouse.
    m_frame->setZValue(10);
    m_view->setScene(m_scene);
}

// Has to come before setThumbnail for index 0, which divides these sizes by the thumbnail's. The
// pending flag lets the next fitToSize that changes the scene size adapt the panel once.
void LocatorWidget::setMapSize(int width, int height)
{
    m_mapWidth = width;
    m_mapHeight = height;
    m_resizePanelPending = true;
}

void LocatorWidget::setThumbnail(int index, const QPixmap &pixmap)
{
    if (index == 0) {
        // Item 0 shows the plain thumbnail again, the cross-fade picture: a split layout of the
        // previous map must be chosen anew to show its strip.
        m_viewMode = CrossFade;
        m_thumbnail = pixmap;
        m_thumbWidth = pixmap.width();
        m_thumbHeight = pixmap.height();
        // A map 4000 wide with a thumbnail 200 wide gives 20 map units per navigator unit.
        m_scaleX = float(m_mapWidth / m_thumbWidth);
        m_scaleY = float(m_mapHeight / m_thumbHeight);
    }
    QGraphicsPixmapItem *item = m_items.value(index);
    // Items are created on first use and then reused, so a new map only swaps their pictures.
    if (!item && m_scene) {
        item = new QGraphicsPixmapItem(pixmap);
        m_scene->addItem(item);
        item->setPos(0, 0);
        m_items.insert(index, item);
    }
    if (!item)
        return;
    // Only the base picture starts visible; other members stay transparent until
    // slotIndexValueChanged fades them in.
    if (index == 0) {
        item->setOpacity(1);
        if (QGraphicsPixmapItem *second = m_items.value(1))
            second->setOpacity(0);
    } else {
        item->setOpacity(0);
    }
    item->setPixmap(pixmap);
    // Every thumbnail empties the strips, so setStripPixmap must be called after the last
    // setThumbnail.
    m_stripPixmaps.clear();
    fitToSize(qRound(m_thumbWidth), qRound(m_thumbHeight));
}

void LocatorWidget::setStripPixmap(int id, const QPixmap &pixmap)
{
    m_stripPixmaps.insert(id, pixmap);
}

void LocatorWidget::hideThumbnails()
{
    for (QGraphicsPixmapItem *item : qAsConst(m_items))
        item->setOpacity(0);
}

void LocatorWidget::setFrameVisible(bool visible)
{
    if (m_frame)
        m_frame->setVisible(visible);
}

void LocatorWidget::setActive(bool active)
{
    if (m_frame)
        m_frame->setPen(framePen(active));
}

QPointF LocatorWidget::frameCentreInMap() const
{
    if (!m_frame)
        return QPointF();
    // The bounding rectangle includes the pen, but equally on all sides, so its centre is that of
    // the frame. A centre at (100, 65) with both scales 20 means (2000, 1300) on the map.
    const QPointF c = m_frame->mapToScene(m_frame->boundingRect().center());
    return QPointF(c.x() * m_scaleX, c.y() * m_scaleY);
}

QPointF LocatorWidget::moveFrameBy(const QPointF &delta)
{
    if (!m_frame)
        return QPointF();
    // Moving by code does not emit signalItemMoved, which comes from the mouse handler alone. The
    // map scene is therefore not told here; the caller gets the new centre to pass on.
    m_frame->moveBy(delta.x(), delta.y());
    return frameCentreInMap();
}

void LocatorWidget::fitToSize(int width, int height)
{
    QGraphicsPixmapItem *first = m_items.value(0);
    if (!first || m_thumbWidth <= 0 || m_thumbHeight <= 0)
        return;
    // The smaller ratio keeps the proportions and fits the whole picture. A 200 by 100 thumbnail
    // in 400 by 150 gets min(2, 1.5) = 1.5 and becomes 300 by 150; a map 4000 wide then has a
    // horizontal scale of 4000 / 300, about 13.3.
    const float f = std::min(float(width / m_thumbWidth), float(height / m_thumbHeight));
    const QTransform t = QTransform::fromScale(f, f);
    for (QGraphicsPixmapItem *item : qAsConst(m_items))
        item->setTransform(t);
    const QRectF m = t.mapRect(first->boundingRect());
    m_scaleX = float(m_mapWidth / double(float(m.width())));
    m_scaleY = float(m_mapHeight / double(float(m.height())));
    const QRectF current = m_scene->sceneRect();
    if (qRound(current.height()) != height || qRound(current.width()) != width) {
        m_scene->setSceneRect(0, 0, m.width(), m.height());
        if (m_resizePanelPending) {
            // Cleared before the panel is resized: if that resize reaches the view, slotResizeView
            // leads back here and must not resize the panel again.
            m_resizePanelPending = false;
            if (ZRLocatorWidget2 *panel = panelOf(this))
                panel->resizeToLocators(m.size());
        }
    }
    // The scales have changed, so the frame is placed anew from the part of the map now shown.
    if (m_mapScene) {
        const QRectF visible = m_mapScene->locatorRect(false);
        slotLocatorRect(visible.topLeft(), visible.bottomRight());
    }
}

void LocatorWidget::slotLocatorRect(QPointF topLeft, QPointF bottomRight)
{
    m_topLeft = topLeft;
    m_bottomRight = bottomRight;
    if (!m_frame)
        return;
    if (m_frame->isSelected())
        m_frame->setSelected(false);
    // The rectangle stays at the item's origin and the position carries the offset, which paint
    // and dragging rely on. With both scales 20, the map part from (1000, 800) to (3000, 1800)
    // becomes a 100 by 50 frame at (50, 40).
    m_frame->setRect(0, 0, (bottomRight.x() - topLeft.x()) / m_scaleX,
        (bottomRight.y() - topLeft.y()) / m_scaleY);
    m_frame->setPos(topLeft.x() / m_scaleX, topLeft.y() / m_scaleY);
}

void LocatorWidget::slotItemMoved(QPointF oldPos)
{
    const QPointF c = frameCentreInMap();
    if (m_mapScene)
        m_mapScene->slotLocatorPos(c);
    // Compared with the new position, not with the origin: a drag that starts in the top-left
    // corner would lose its first step, and a coupled view would stay off by it for good.
    if (m_frame->pos() != oldPos)
        emit signalLocatorPos(c, m_frame->pos() - oldPos);
}

void LocatorWidget::slotItemReleased()
{
    if (!m_mapScene)
        return;
    if (m_mapScene->keepMapInView(m_mapScene->sceneRect().center())) {
        m_mapScene->locatorRect(true);
        m_mapScene->update();
    }
}

void LocatorWidget::slotIndexValueChanged(int index, int value)
{
    // The value is a percentage, so 40 gives an opacity of 0.4. An index without a thumbnail is
    // ignored.
    if (QGraphicsPixmapItem *item = m_items.value(index))
        item->setOpacity(value / 100.0);
}

void LocatorWidget::slotClickedItem(int id)
{
    if ((id != StackedStrip && id != SideBySideStrip && id != CrossFade) || id == m_viewMode)
        return;
    m_viewMode = id;
    // A split layout shows its picture in item 0 alone, so the other members are hidden. Returning
    // to the cross-fade does not bring them back; that waits for the next slotIndexValueChanged.
    if (id != CrossFade) {
        for (auto it = m_items.begin(); it != m_items.end(); ++it) {
            if (it.key() >= 1)
                it.value()->setOpacity(0);
        }
    }
    int w = qRound(m_thumbWidth);
    int h = qRound(m_thumbHeight);
    if (QGraphicsPixmapItem *first = m_items.value(0)) {
        // The strip must have been stored since the last setThumbnail, otherwise the item receives
        // an empty picture. Doubling one side only gives the fit room for two members: a 200 by
        // 100 thumbnail asks for 400 by 100, and the scale factor stays min(2, 1) = 1.
        if (id == SideBySideStrip) {
            first->setPixmap(m_stripPixmaps.value(SideBySideStrip));
            w *= 2;
        } else if (id == StackedStrip) {
            first->setPixmap(m_stripPixmaps.value(StackedStrip));
            h *= 2;
        } else {
            first->setPixmap(m_thumbnail);
        }
    }
    m_resizePanelPending = true;
    fitToSize(w, h);
    // Tying the timer to this object drops the call if the navigator is destroyed during the wait.
    QTimer::singleShot(viewModeDelayMs, this, &LocatorWidget::slotViewModeChanged);
}

void LocatorWidget::slotViewModeChanged()
{
    if (m_mapScene)
        m_mapScene->locatorRect(true);
}

void LocatorWidget::slotPressView()
{
    const QGraphicsScene *shown = m_view->scene();
    emit signalPressView(shown ? shown->objectName() : QString());
}

void LocatorWidget::slotResizeView(QSize size)
{
    // Until a map scene is set, resizes leave the thumbnails and scales as they are.
    if (m_mapScene)
        fitToSize(size.width(), size.height());
}
