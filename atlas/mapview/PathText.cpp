/*
 * Draws a register outline on the map and moves the view to it. setSizes has to run before show,
 * which needs its factors to turn register units into map units. show builds the outline around
 * its own first point, picks a zoom that fits, lets zoomTo move the scene and then places the
 * item; later zoom signals reach slotZoomLevel, which scales and places it again. The outline item
 * is created once and reused by later calls.
 */
#include "mapview/PathText.h"

#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"
#include "mapview/ViewScene2.h"

#include <QPainterPath>
#include <QPen>
#include <QTimer>

namespace {

constexpr int antIntervalMs = 150;
constexpr int highlightMs = 2800;
constexpr float maximumZoom = 1.1f;
constexpr float minimumZoom = 0.05f;

} // namespace

PathTextItem::PathTextItem(QGraphicsItem *parent)
    : QGraphicsPathItem(parent)
    , ItemData(this)
{
}

PathTextItem::~PathTextItem() = default;

bool PathTextItem::isAnimating() const
{
    return m_antTimer && m_antTimer->isActive();
}

void PathTextItem::startMarchingAnts()
{
    if (m_antTimer) {
        m_antTimer->stop();
    } else {
        m_antTimer = new QTimer(this);
        m_antTimer->setInterval(antIntervalMs);
        connect(m_antTimer, &QTimer::timeout, this, &PathTextItem::slotMarchingAnt);
    }
    const QVector<qreal> pattern = pen().dashPattern();
    // The first dash length sets how far the offset runs. With a length of 4 and a start offset of
    // 0 the pen gets 4, 3, 2, 1, 0 and then 4 again.
    m_dashPeriod = pattern.isEmpty() ? int(3 * MyUI::scale()) : int(pattern.first());
    m_startOffset = int(pen().dashOffset());
    m_dashOffset = m_startOffset + m_dashPeriod;
    m_antTimer->start();
}

void PathTextItem::slotMarchingAnt()
{
    // A hidden outline ends its own animation here, one tick late; startMarchingAnts starts it
    // again.
    if (!isVisible() && m_antTimer)
        m_antTimer->stop();
    if (m_dashOffset < 0)
        m_dashOffset = m_startOffset + m_dashPeriod;
    QPen p = pen();
    p.setDashOffset(m_dashOffset);
    setPen(p);
    // A falling offset moves the dashes forward along the line.
    --m_dashOffset;
}

PathText::PathText(ViewScene2 *scene, QObject *parent)
    : QObject(parent)
    , m_scene(scene)
    , m_highlightTimer(new QTimer(this))
{
    if (scene)
        connect(scene, &ViewScene2::signalZoomLevel, this, &PathText::slotZoomLevel);
    m_highlightTimer->setInterval(highlightMs);
    connect(m_highlightTimer, &QTimer::timeout, this, &PathText::slotHighlightEnd);
}

void PathText::setSizes(int imageWidth, int imageHeight, int referenceWidth, int referenceHeight)
{
    m_imageWidth = imageWidth;
    m_imageHeight = imageHeight;
    // Without a reference size register units are map units, as for the hit's marker.
    if (referenceWidth <= 0)
        referenceWidth = imageWidth;
    if (referenceHeight <= 0)
        referenceHeight = imageHeight;
    m_referenceWidth = float(referenceWidth);
    m_referenceHeight = float(referenceHeight);
    // An image 4000 wide with a reference width of 1000 gives a factor of 4. The cast keeps the
    // division from dropping the fraction.
    m_scaleX = double(imageWidth) / referenceWidth;
    m_scaleY = double(imageHeight) / referenceHeight;
}

void PathText::show(const QPolygonF &outline)
{
    if (outline.isEmpty() || !m_scene)
        return;
    const QPointF p0 = outline.first();
    const QPointF c = outline.boundingRect().center();
    QPolygonF polygon;
    for (const QPointF &p : outline)
        polygon << QPointF(p.x() * m_scaleX, p.y() * m_scaleY);
    // The first point becomes the item's origin. Scaling works around the origin, so that point
    // stays on its map position at any zoom.
    polygon.translate(-p0.x() * m_scaleX, -p0.y() * m_scaleY);
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();

    m_highlightTimer->stop();
    if (!m_outline) {
        m_outline = new PathTextItem;
        m_outline->setPen(QPen(QBrush(skinColor(240), Qt::SolidPattern), 4 * MyUI::scale(),
            Qt::DashLine, Qt::SquareCap, Qt::MiterJoin));
        m_scene->addItem(m_outline);
    }
    m_outline->setPath(path);

    // The outline with a tenth added has to fit into the view less a tenth on each side. In a view
    // of 1000 by 800, an outline of 1600 by 400 counts as 1760 by 440 against 800 by 640, so v is
    // about 0.45 and the zoom 0.5. If it fits already, v stays 1 and the zoom is 1.1.
    const QRectF b = m_outline->boundingRect();
    const QSizeF m(b.width() * 1.1, b.height() * 1.1);
    const QRectF s = m_scene->sceneRect();
    const float mx = float(0.1 * s.width());
    const float my = float(0.1 * s.height());
    const double aw = s.width() - 2 * double(mx);
    const double ah = s.height() - 2 * double(my);
    float v = 1;
    if (m.width() > aw)
        v = float(aw / m.width());
    if (m.height() > ah)
        v = float(ah / m.height());
    m_centre = c;
    const float z = float(1.1 * double(v));
    m_lastZoom = z;
    zoomTo(c, z);
    m_anchor = QPointF(p0.x() * m_scaleX, p0.y() * m_scaleY);
    m_outline->setMapPosition(m_anchor);
    // The new anchor is set after zoomTo, so the outline has to be placed with it here, whatever a
    // zoom signal did before.
    slotZoomLevel(z);
    m_outline->setVisible(true);
    m_outline->startMarchingAnts();
}

void PathText::zoomTo(const QPointF &registerCentre, float zoom)
{
    if (!m_scene)
        return;
    const double x = m_imageWidth / double(m_referenceWidth) * registerCentre.x();
    const double y = m_imageHeight / double(m_referenceHeight) * registerCentre.y();
    const float level = qBound(minimumZoom, zoom, maximumZoom);
    m_scene->setZoom(float(x), float(y), level);
    const QRectF s = m_scene->sceneRect();
    const float w = float(0.75 * s.width());
    const float h = float(0.75 * s.height());
    // The highlight covers the middle three quarters of the view: 750 by 600 at (125, 100) in a
    // view of 1000 by 800.
    m_scene->setHighlightRect(QRectF((s.width() - w) * 0.5, (s.height() - h) * 0.5, w, h), true);
    m_scene->update();
}

void PathText::slotHighlightEnd()
{
    // Hiding the outline also ends its ant timer on the next tick.
    if (m_outline)
        m_outline->hide();
    m_highlightTimer->stop();
}

void PathText::slotZoomLevel(float level)
{
    if (!m_outline || !m_scene)
        return;
    // The path is in map units, so the zoom level itself is the scale. The transform replaces the
    // last one and does not add to it.
    m_outline->setTransform(QTransform::fromScale(level, level));
    m_outline->setMapPosition(m_anchor);
    m_scene->placeItem(m_outline);
}
