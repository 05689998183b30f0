/*
 * Lets a user drag handles to resize or turn an annotation content. A handle is a child item of
 * the content, so its position and the pointer are measured in the content's own coordinates,
 * whose origin serves as the centre for both sizes and angles. The press stores rectangle,
 * rotation and ratio, moves compute a new size or angle and apply it to the content at once, and
 * the release compares with the stored values and reports what changed through notifyTransformed.
 * Positions run clockwise from 0 at the top left to 7 at the left middle; the even ones are
 * corners.
 */
#include "annotation/CornerItem.h"

#include "annotation/AbstractContent.h"
#include "mainwindow/skin/SkinColors.h"
#include "mapview/MapViewManager.h"
#include "mapview/ViewScene2.h"
#include "mapview/ZRViewControl.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QtMath>

namespace {

float sceneZoom(QGraphicsItem *item)
{
    auto *scene = item && item->scene() ? qobject_cast<ViewScene2 *>(item->scene()) : nullptr;
    return scene ? scene->zoomLevel() : 1.0f;
}

// Closed hand while a handle is dragged, open hand after.

} // namespace

CornerItem::CornerItem(int position, bool rotation, AbstractContent *owner)
    : QGraphicsItem(owner)
    , content(owner)
    , m_position(position)
    , allowedOperations(rotation ? Rotate : 0xFFFF)
    , halfSize(int(annotationScale() * 8))
    , rotationKind(rotation)
{
    setAcceptHoverEvents(true);
}

void CornerItem::relayout(const QRectF &rect)
{
    const double s = annotationScale();
    const double z = halfSize;
    // The handles lie on a frame 12 scaled units outside rect, moved inwards by k. For scale 1 and
    // a rect at (-50, -30) of 100 x 60, the frame starts at (-62, -42); the top left resize handle
    // lands at (-54, -34), the rotation handle, with k = 24, at (-38, -18).
    const double L = rect.x() - 12 * s;
    const double T = rect.y() - 12 * s;
    const double W = rect.width() + 24 * s;
    const double H = rect.height() + 24 * s;
    const double k = rotationKind ? 3 * z : z;
    switch (m_position) {
    case 0: setPos(L + k, T + k); break;
    case 2: setPos(L + W - k + s, T + k); break;
    case 4: setPos(L + W - k + s, T + H - k + s); break;
    case 6: setPos(L + k, T + H - k + s); break;
    case 1:
        if (!rotationKind)
            setPos(L + W / 2, T + z);
        break;
    case 3:
        if (!rotationKind)
            setPos(L + W - z + s, T + H / 2);
        break;
    case 5:
        if (!rotationKind)
            setPos(L + W / 2, T + H - z + s);
        break;
    case 7:
        if (!rotationKind)
            setPos(L + z, T + H / 2);
        break;
    default: break;
    }
}

QRectF CornerItem::boundingRect() const
{
    // Reaches 8 units from the centre at scale 1, enough for the 6 of the drawn square plus half
    // of the arc's pen of 3.
    return QRectF(-halfSize, -halfSize, 2 * halfSize, 2 * halfSize);
}

void CornerItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const double s = annotationScale();
    const QRectF square(-6 * s, -6 * s, 12 * s, 12 * s);
    if (!rotationKind) {
        QPen pen(Qt::white);
        pen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(pen);
        painter->setBrush(skinColor(80));
        painter->drawRect(square);
        return;
    }
    // drawArc counts in sixteenths of a degree, counterclockwise from three o'clock: 1440 is 90
    // degrees. Position 0 thus draws from 90 to 180, the top left quarter, and position 2 from 90
    // back to 0.
    int start = 0;
    int span = 0;
    switch (m_position) {
    case 0:
        start = 1440;
        span = 1440;
        break;
    case 2:
        start = 1440;
        span = -1440;
        break;
    case 4:
        start = 0;
        span = -1440;
        break;
    case 6:
        start = 2880;
        span = 1440;
        break;
    default: return;
    }
    painter->setPen(QPen(QColor(255, 0, 0), 3 * s, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawArc(square, start, span);
}

void CornerItem::hoverEnterEvent(QGraphicsSceneHoverEvent *)
{
    if (rotationKind)
        return;
    // Read before the cursor is changed, so that hoverLeaveEvent can put it back.
    savedCursor = currentViewCursor();
    // The resize shapes by handle position: diagonals, horizontal, vertical.
    int id = ZRViewControl::ResizeVerCursorId;
    switch (m_position) {
    case 0:
    case 4: id = ZRViewControl::ResizeFDiagCursorId; break;
    case 2:
    case 6: id = ZRViewControl::ResizeBDiagCursorId; break;
    case 3:
    case 7: id = ZRViewControl::ResizeHorCursorId; break;
    default: id = ZRViewControl::ResizeVerCursorId; break;
    }
    setViewToolCursor(ZRViewControl::ViewCursors, id);
}

void CornerItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *)
{
    if (!rotationKind)
        restoreViewCursor(savedCursor);
}

void CornerItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton) {
        operation = 0;
        return;
    }
    operation = (rotationKind ? Rotate : (Scale | KeepRatio)) & allowedOperations;
    setViewToolCursor(ZRViewControl::ViewCursors, ZRViewControl::ClosedHandCursorId);
    pressRect = content->contentsRect();
    pressRotation = float(content->rotation());
    // The ratio of the press stays fixed for the whole drag, so rounding to whole units in single
    // moves does not add up.
    pressRatio = pressRect.height() != 0 ? pressRect.width() / pressRect.height() : 1.0;
}

void CornerItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (operation == 0)
        return;
    event->accept();
    // Worked out anew for each move, so a modifier pressed or let go during the drag counts at
    // once. Shift alone leaves a rotation handle with nothing to do.
    int op = operation;
    if (event->modifiers() & Qt::ShiftModifier)
        op &= ~(Rotate | KeepRatio);
    if (event->modifiers() & Qt::ControlModifier)
        op |= Rotate;
    if (event->modifiers() & Qt::AltModifier)
        op |= SnapRotation;
    op &= allowedOperations;
    if ((op & Rotate) && (op & Scale))
        op |= KeepRatio;
    if (!(op & (Rotate | Scale)))
        return;
    // event->pos() is relative to the handle; adding pos() gives content coordinates. At the
    // origin the pointer has no direction, so the move is dropped.
    const QPointF v = pos() + event->pos();
    if (v.isNull())
        return;

    if (op & Scale) {
        const QSizeF minS = content->minSize();
        const QSizeF maxS = content->maxSize();
        const QRectF current = content->contentsRect();
        int W = 0;
        int H = 0;
        bool skip = false;
        switch (m_position) {
        case 0:
        case 2:
        case 4:
        case 6: {
            // The pointer's distance from the centre is half the new diagonal, and q turns it into
            // sides of the old ratio. With pressRatio 2 and v (100, 50), d is about 111.8 and q
            // about 1.118, so W is about 200 and H about 100.
            const double d = std::hypot(v.x(), v.y());
            const double q = std::sqrt(1.0 / (pressRatio * pressRatio) + 1.0);
            H = qMax(int(minS.height()), int(2 * d / (pressRatio * q)));
            W = qMax(int(minS.width()), int(2 * d / q));
            // A side held at its minimum or reaching its maximum drops the whole step, so the last
            // accepted size stays.
            skip = H == minS.height() || W == minS.width() || H >= maxS.height()
                || W >= maxS.width();
            break;
        }
        case 3:
        case 7:
            // The contents grow to both sides of the centre, hence twice the distance: a pointer
            // at x = -80 gives a width of 160.
            W = int(qMax(minS.width(), 2 * std::abs(v.x())));
            H = int(current.height());
            skip = W == minS.width() || W >= maxS.width();
            break;
        default:
            H = int(qMax(minS.height(), 2 * std::abs(v.y())));
            W = int(current.width());
            skip = H == 50 || H >= maxS.height();
            break;
        }
        if (!skip) {
            const QRectF r(-W / 2.0, -H / 2.0, W, H);
            content->resizeZoom = sceneZoom(content);
            content->resizeContents(r, false);
            content->setBaseRect(r);
        }
    }
    if (op & Rotate) {
        // The turn is the angle from the handle to the pointer. A handle at (50, 0) and a pointer
        // at (0, 50) add 90 degrees; after that the pointer lies in the handle's direction again,
        // so repeated moves do not add up.
        const double a0 = std::atan2(pos().y(), pos().x());
        const double a1 = std::atan2(v.y(), v.x());
        double rotation = content->rotation() + (a1 - a0) * 180.0 / M_PI;
        if (op & SnapRotation)
            rotation = 15 * int((rotation - 7.5) / 15);
        content->setRotation(rotation);
    }
}

void CornerItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    // Remembered because operation is cleared first; a release without a drag then reports
    // nothing.
    const bool active = operation != 0;
    operation = 0;
    update();
    setViewToolCursor(ZRViewControl::ViewCursors, ZRViewControl::OpenHandCursorId);
    if (!active)
        return;
    if (rotationKind) {
        // Compared as kept at the press: a rotation read from a document is no float value.
        if (float(content->rotation()) != pressRotation)
            content->notifyTransformed(PaintItem::Rotation, pressRotation, content->contentsRect());
        return;
    }
    const QRectF r = content->contentsRect();
    if (!qFuzzyCompare(r.x(), pressRect.x()) || !qFuzzyCompare(r.y(), pressRect.y())
        || !qFuzzyCompare(r.width(), pressRect.width())
        || !qFuzzyCompare(r.height(), pressRect.height()))
        content->notifyTransformed(PaintItem::Scale, float(content->rotation()), pressRect);
    // Control turns a resize drag into a rotation as well: reported too, or undo would give
    // back the size and leave the item turned.
    if (float(content->rotation()) != pressRotation)
        content->notifyTransformed(PaintItem::Rotation, pressRotation, content->contentsRect());
}

void CornerItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    // Does not call mousePressEvent as the base version would, so no drag starts; a rotation
    // handle, lacking Scale, does nothing more here.
    event->accept();
    if (event->button() != Qt::LeftButton || !(allowedOperations & Scale))
        return;
    const QRectF before = content->contentsRect();
    content->fitHeightToWidth();
    const QRectF after = content->contentsRect();
    if (after == before)
        return;
    // Kept as a drag keeps its size: else the next zoom gives back the old one, and undo misses it.
    content->resizeZoom = sceneZoom(content);
    content->setBaseRect(after);
    content->notifyTransformed(PaintItem::Scale, float(content->rotation()), before);
}
