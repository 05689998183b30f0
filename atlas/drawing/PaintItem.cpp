/*
 * Keeps the tool state that the drawing steps share: mode, pen, fill brush, measuring scale, stamp
 * picture and z counter. setScene comes first, since the cursor, the paint area and the default
 * position depend on the scene. Every tool change then goes through setPaintMode, which ends the
 * running stroke before the new mode counts. The content hooks at the end do nothing here;
 * PaintItemBasis overrides them to place items and record undo steps.
 */
#include "drawing/PaintItem.h"

#include "annotation/AbstractContent.h"
#include "annotation/GraphicsPathItem.h"
#include "annotation/PaintArea.h"
#include "core/AppContext.h"
#include "core/ProduktContext.h"
#include "mapview/ViewScene2.h"
#include "mapview/ZRViewControl.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainterPath>
#include <QRandomGenerator>

namespace {

ZRViewControl *paintViewControl()
{
    auto *app = AppContext::instance();
    return app && app->produkt() ? app->produkt()->viewControl() : nullptr;
}

} // namespace

PaintItem::PaintItem(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("PaintItem"));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setStyle(Qt::SolidLine);
    pathTimer.setObjectName(QStringLiteral("TimerPathPaint"));
    pathTimer.setInterval(6000);
    // The timer repeats every six seconds while it runs. Only the tools that collect single points
    // are ended by it; in other modes a timeout has no effect.
    connect(&pathTimer, &QTimer::timeout, this, [this] {
        if (m_paintMode == PolyLine || m_paintMode == PolygonFill || m_paintMode == Measure)
            toolFinish();
    });
}

PaintItem::~PaintItem()
{
    // A preview line that is in a scene belongs to that scene and is deleted with it, so only a
    // detached one is freed here.
    if (previewLine && !previewLine->scene())
        delete previewLine;
}

void PaintItem::setScene(QGraphicsScene *scene)
{
    if (!scene)
        return;
    m_scene = scene;
    if (!paintArea) {
        paintArea = new PaintArea;
        paintArea->setZValue(820);
        scene->addItem(paintArea);
    }
}

ViewScene2 *PaintItem::viewScene() const
{
    return qobject_cast<ViewScene2 *>(m_scene);
}

void PaintItem::setPaintMode(int mode)
{
    if (mode < 0)
        return;
    // Sent while m_paintMode still holds the old mode, so a directly connected slot that calls
    // paintMode() sees the former tool. finishStroke also needs the old mode to end the stroke
    // properly.
    emit signalChangePaintMode(mode);
    finishStroke();
    if (m_scene)
        m_scene->clearSelection();
    resetStroke();
    m_paintMode = mode;
    if (m_scene)
        updateToolCursor(mode);
}

void PaintItem::updateToolCursor(int mode)
{
    if (ZRViewControl *control = paintViewControl())
        control->setToolCursor(ZRViewControl::ToolCursors, mode, true);
}

void PaintItem::setMeasureMode(float metres, bool decimal)
{
    // The mode change comes first, so a measurement it ends still has its own scale and number
    // format.
    setPaintMode(Measure);
    metresPerUnit = metres;
    oneDecimal = decimal;
}

void PaintItem::setDrawingColour(const QColor &colour)
{
    pen.setColor(colour);
    QColor fill = colour;
    fill.setAlpha(128);
    fillBrush = QBrush(fill, Qt::SolidPattern);
}

void PaintItem::setStampPixmap(const QPixmap &pixmap, double anchorX, double anchorY)
{
    stampPixmap = pixmap;
    stampAnchorX = anchorX;
    stampAnchorY = anchorY;
}

void PaintItem::handOverTool(PaintItem *target, float targetMetresPerUnit, bool targetOneDecimal)
{
    // Read before the switch to Pointer below overwrites it.
    const int mode = m_paintMode;
    if (!target || target == this || mode == Pointer)
        return;
    setPaintMode(Pointer);
    if (mode == Measure)
        target->setMeasureMode(targetMetresPerUnit, targetOneDecimal);
    else
        target->setPaintMode(mode);
    if (mode == Stamp)
        target->setStampPixmap(stampPixmap, stampAnchorX, stampAnchorY);
    target->setPenWidth(pen.width());
    // The text tool carries its own colour.
    if (mode == Text)
        target->setTextColour(textColour);
    else
        target->setDrawingColour(pen.color());
}

QPen PaintItem::penForMode(int mode) const
{
    // Widths grow with the annotation scale: at 1.5 the measuring pen is int(6 * 1.5) = 9 wide.
    // Fixed shapes take a fresh pen of the same colour, so the chosen width does not affect them.
    const double s = annotationScale();
    QPen p = pen;
    switch (mode) {
    case FreehandFill:
    case PolygonFill: p.setWidth(int(2 * s)); break;
    case Measure:
        p.setColor(Qt::red);
        p.setWidth(int(6 * s));
        break;
    case TriangleFill:
    case RectFill:
    case CircleFill: p = QPen(pen.color()); break;
    default: break;
    }
    return p;
}

QBrush PaintItem::brushForMode(int mode) const
{
    switch (mode) {
    case FreehandFill:
    case PolygonFill:
    case TriangleFill:
    case RectFill:
    case CircleFill: return fillBrush;
    default: return QBrush();
    }
}

float PaintItem::nextZ()
{
    // Lifts a low counter above 500 once: the initial 1 becomes 501. Repeated calls return the
    // same value until the counter is changed elsewhere.
    if (zCounter < 500)
        zCounter += 500;
    return float(zCounter);
}

QGraphicsView *PaintItem::firstView() const
{
    if (!m_scene || m_scene->views().isEmpty())
        return nullptr;
    return m_scene->views().first();
}

QPointF PaintItem::defaultPosition() const
{
    QPointF p;
    if (QGraphicsView *view = firstView()) {
        const QSize size = view->viewport()->size();
        p = view->mapToScene(QPoint((size.width() - 1) / 2, (size.height() - 1) / 2));
    } else if (m_scene) {
        p = m_scene->sceneRect().center();
    }
    // bounded(5) gives 0 to 4, so each axis shifts by -2 to 2 and items placed one after another
    // seldom coincide.
    auto *random = QRandomGenerator::global();
    p.rx() += 2 - int(random->bounded(5));
    p.ry() += 2 - int(random->bounded(5));
    return p;
}

void PaintItem::addContent(AbstractContent *, const QPointF &) { }

void PaintItem::placeContent(AbstractContent *, const QPointF &) { }

void PaintItem::contentPathChanged(
    const QString &, const QPainterPath &, const QPointF &, QGraphicsItem *, QGraphicsItem *)
{
}

void PaintItem::contentPolylineChanged(const QString &, const QVector<QPointF> &,
    const QVector<QPointF> &, QGraphicsItem *, QGraphicsItem *, const QList<QGraphicsItem *> &)
{
}

AbstractContent *PaintItem::contentAt(const QPointF &) const
{
    return nullptr;
}
