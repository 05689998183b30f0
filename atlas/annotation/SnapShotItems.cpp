/*
 * Implements two scene items: a frame that is resized by four corner grips, and a picture in a
 * border with a title bar that can be saved to XML and read back. Both compute their bounds on
 * demand from stored state, the frame from its rectangle and the picture from image size and pixel
 * ratio, so that state may change only after prepareGeometryChange. Decoration sizes are
 * multiplied by annotationScale. Child buttons are placed by hand and must be placed again
 * whenever the bounds or their pixmaps change. Button clicks leave each item through one signal
 * that carries a number.
 */
#include "annotation/SnapShotItems.h"

#include "annotation/AbstractContent.h"
#include "annotation/ClickItems.h"
#include "mainwindow/skin/SkinColors.h"
#include "mapview/MapViewTypes.h"
#include "mapview/ZRViewControl.h"

#include <QDomDocument>
#include <QGraphicsSceneMouseEvent>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace {

// A stored snapshot larger than this in logical pixels is no map section of any screen.
constexpr double MAX_SNAPSHOT_SIDE = 16384;

} // namespace

// --- SnapShotFrameItem

SnapShotFrameItem::SnapShotFrameItem(const QSizeF &size, QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , frameRect(0, 0, size.width(), size.height())
{
    // Graphics items get no hover events by default; without this the cursor handlers below would
    // not run.
    setAcceptHoverEvents(true);
    // The parent argument makes both buttons child items, so they move with the frame and are
    // deleted with it.
    closeButton = new ClickItem2(17, this);
    setButton = new ClickItem2(18, this);
    for (ClickItem2 *b : {closeButton, setButton}) {
        b->setZValue(zValue() + 0.1);
        connect(b, &ClickItem2::signalClicked, this, &SnapShotFrameItem::signalClicked);
    }
    setToolTips();
}

int SnapShotFrameItem::type() const
{
    return ItemKindSnapShotFrame;
}

// The side bars reach 3 scaled units outward and the top and bottom bars 4. At scale 1 a frame of
// 400 by 300 at the origin gives a rectangle from (-3, -4) with size 406 by 308.
QRectF SnapShotFrameItem::boundingRect() const
{
    const double s = annotationScale();
    return QRectF(frameRect.x() - 3 * s, frameRect.y() - 4 * s, frameRect.width() + 6 * s,
        frameRect.height() + 8 * s);
}

// Corners are numbered by rows: 0 top left, 1 top right, 2 bottom left, 3 bottom right. The mouse
// handlers and the pixmap list rely on this order. Each grip is a square of 22 scaled units, 6
// outside the frame and 16 inside: at scale 1 with the right edge at 400, grip 1 spans x from 384
// to 406.
QRectF SnapShotFrameItem::gripRect(int corner) const
{
    const double s = annotationScale();
    const double x = frameRect.x();
    const double y = frameRect.y();
    const double w = frameRect.width();
    const double h = frameRect.height();
    switch (corner) {
    case 0: return QRectF(x - 6 * s, y - 6 * s, 22 * s, 22 * s);
    case 1: return QRectF(x + w - 16 * s, y - 6 * s, 22 * s, 22 * s);
    case 2: return QRectF(x - 6 * s, y + h - 16 * s, 22 * s, 22 * s);
    default: return QRectF(x + w - 16 * s, y + h - 16 * s, 22 * s, 22 * s);
    }
}

// Puts both buttons in a row 8 scaled units below the frame. The second starts after the close
// pixmap's width plus 5 units, so a 24 pixel pixmap at scale 1 puts it at 29 from the left edge;
// with no pixmap the width counts as 0.
void SnapShotFrameItem::placeButtons()
{
    const double s = annotationScale();
    const double y = frameRect.y() + frameRect.height() + 8 * s;
    closeButton->setPos(frameRect.x(), y);
    const double xw = closePixmap ? closePixmap->width() : 0;
    setButton->setPos(frameRect.x() + xw + 5 * s, y);
}

// The buttons get copies, but the frame keeps the raw pointers without owning them. It reads the
// close pixmap on every resize and the corner list on every paint, so both must outlive the item.
// Null is accepted for each.
void SnapShotFrameItem::setButtonPixmaps(QPixmap *ok, QPixmap *close, QList<QPixmap> *corners)
{
    okPixmap = ok;
    closePixmap = close;
    cornerPixmaps = corners;
    closeButton->pixmap = close ? *close : QPixmap();
    setButton->pixmap = ok ? *ok : QPixmap();
    placeButtons();
}

// tr() translates at the moment of the call, so after a language change this has to run again.
void SnapShotFrameItem::setToolTips()
{
    closeButton->setToolTip(tr("Schliessen"));
    setButton->setToolTip(tr("Auswahlrahmen setzen"));
}

void SnapShotFrameItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const double s = annotationScale();
    painter->save();
    painter->setPen(QPen(QColor(255, 255, 255), s));
    painter->setBrush(QColor(32, 150, 196));
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    const double x = frameRect.x();
    const double y = frameRect.y();
    const double w = frameRect.width();
    const double h = frameRect.height();
    // The top and bottom bars leave a gap of one scaled unit to the frame, while the side bars
    // adjoin it directly.
    painter->drawRect(QRectF(x, y - 4 * s, w, 3 * s));
    painter->drawRect(QRectF(x - 3 * s, y, 3 * s, h));
    painter->drawRect(QRectF(x, y + h + s, w, 3 * s));
    painter->drawRect(QRectF(x + w, y, 3 * s, h));
    // The list is used only with exactly four pixmaps, since indexes 0 to 3 are read. Otherwise no
    // grips are drawn, yet their areas still react to the mouse.
    if (cornerPixmaps && cornerPixmaps->size() == 4) {
        painter->drawPixmap(gripRect(0).topLeft(), cornerPixmaps->at(0));
        painter->drawPixmap(gripRect(1).topLeft(), cornerPixmaps->at(1));
        painter->drawPixmap(gripRect(3).topLeft(), cornerPixmaps->at(3));
        painter->drawPixmap(gripRect(2).topLeft(), cornerPixmaps->at(2));
    }
    painter->restore();
}

void SnapShotFrameItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Clears the state of the previous drag, so a press outside the grips or with another button
    // cannot continue it.
    resizing = false;
    activeCorner = -1;
    if (event->button() == Qt::LeftButton) {
        // Grip rectangles are in item coordinates, so the scene position has to be mapped before
        // the test.
        const QPointF p = mapFromScene(event->scenePos());
        for (int i = 0; i < 4; ++i) {
            if (!gripRect(i).contains(p))
                continue;
            activeCorner = i;
            resizing = true;
            setViewToolCursor(ZRViewControl::ViewCursors, ZRViewControl::ClosedHandCursorId);
            const QPointF corner = i == 0 ? frameRect.topLeft()
                : i == 1                  ? frameRect.topRight()
                : i == 2                  ? frameRect.bottomLeft()
                                          : frameRect.bottomRight();
            // The offset joins the item's corner to the scene position of the press, so a move
            // only adds it to the new scene position. With the item at the scene origin, a right
            // edge at 400 grabbed at 395 gives 5, and moving to 420 puts the edge at 425; the
            // corner does not jump to the pointer.
            grabOffset = corner - event->scenePos();
            break;
        }
    }
    event->accept();
    QGraphicsObject::mousePressEvent(event);
}

void SnapShotFrameItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!resizing) {
        QGraphicsObject::mouseMoveEvent(event);
        return;
    }
    // Neither side may become shorter than 160 scaled units.
    const double minSide = 160 * annotationScale();
    const QPointF target = event->scenePos() + grabOffset;
    QRectF r = frameRect;
    const bool left = activeCorner == 0 || activeCorner == 2;
    const bool top = activeCorner == 0 || activeCorner == 1;
    // A dragged left edge is clamped against the fixed right edge. At scale 1 with the right edge
    // at 400, a target of 300 gives min(300, 240), so the left edge stops at 240.
    if (left)
        r.setLeft(qMin(target.x(), r.right() - minSide));
    else
        r.setRight(target.x());
    if (top)
        r.setTop(qMin(target.y(), r.bottom() - minSide));
    else
        r.setBottom(target.y());
    // Catches a right or bottom edge dragged too far in: setWidth and setHeight keep the left and
    // top edges, so the corner opposite the drag stays put.
    r.setWidth(qMax(r.width(), minSide));
    r.setHeight(qMax(r.height(), minSide));
    // Has to come before frameRect changes, because the scene still needs the old bounds to update
    // its index.
    prepareGeometryChange();
    update();
    frameRect = r;
    update();
    placeButtons();
}

void SnapShotFrameItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    setViewToolCursor(ZRViewControl::ViewCursors, ZRViewControl::SizeAllCursorId);
    QGraphicsObject::mouseReleaseEvent(event);
}

void SnapShotFrameItem::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    // Save the cursor before the call below replaces it; otherwise leaving the item would restore
    // the frame's own cursor.
    savedCursor = currentViewCursor();
    hoverMoveEvent(event);
}

void SnapShotFrameItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    bool overGrip = false;
    for (int i = 0; i < 4 && !overGrip; ++i)
        overGrip = gripRect(i).contains(event->pos());
    setViewToolCursor(ZRViewControl::ViewCursors,
        overGrip ? ZRViewControl::OpenHandCursorId : ZRViewControl::SizeAllCursorId);
}

void SnapShotFrameItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *)
{
    restoreViewCursor(savedCursor);
}

// --- SnapShotItem

int SnapShotItem::borderWidth()
{
    // Truncated to whole units, so painting and bounds use the same integer: a scale of 1.5 gives
    // 3, a scale of 1.25 gives 2.
    return int(2 * annotationScale());
}

int SnapShotItem::titleBarHeight()
{
    return int(25 * annotationScale());
}

SnapShotItem::SnapShotItem(QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , ItemData(this)
{
    setObjectName(QStringLiteral("snapshotitem"));
    setFlags(ItemIsMovable | ItemIsSelectable);
    // The buttons take 0 and 1; a press on the item itself reports 2 through the same signal.
    closeButton = new ClickItem2(0, this);
    copyButton = new ClickItem2(1, this);
    for (ClickItem2 *b : {closeButton, copyButton}) {
        b->setZValue(zValue() + 0.1);
        connect(b, &ClickItem2::signalClicked, this, &SnapShotItem::signalItemClicked);
    }
    const double s = annotationScale();
    // Only the copy button has a fixed place. The close button depends on the picture width and is
    // placed in setImage.
    copyButton->setPos(4 * s, 4 * s);
    setToolTips();
}

int SnapShotItem::type() const
{
    return ItemKindSnapShot;
}

// The picture counts in logical size, its pixels divided by the ratio. At scale 1 an 800 by 600
// image with ratio 2 gives 400 + 4 by 300 + 4 + 25, that is 404 by 329. The ratio must be greater
// than 0.
QRectF SnapShotItem::boundingRect() const
{
    const int b = borderWidth();
    const int t = titleBarHeight();
    return QRectF(0, 0, int(image.width() / pixelRatio + 2 * b),
        int(image.height() / pixelRatio + 2 * b + t));
}

void SnapShotItem::setButtonPixmaps(const QPixmap &copy, const QPixmap &close)
{
    copyButton->pixmap = copy;
    closeButton->pixmap = close;
    // Setting the same image again moves the close button, whose position depends on the width of
    // its new pixmap.
    setImage(image);
}

void SnapShotItem::setToolTips()
{
    copyButton->setToolTip(tr("In Zwischenablage kopieren"));
    closeButton->setToolTip(tr("Schliessen"));
}

void SnapShotItem::setImage(const QImage &picture)
{
    prepareGeometryChange();
    image = picture;
    const double s = annotationScale();
    // Reads the bounds after the new image is stored. At scale 1 with a width of 404 and a button
    // 17 wide, x becomes 404 - 2 - 2 - 17 = 383.
    closeButton->setPos(
        boundingRect().right() - borderWidth() - 2 * s - closeButton->boundingRect().width(),
        copyButton->pos().y());
}

void SnapShotItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const double s = annotationScale();
    const QRectF r = boundingRect();
    const double W = r.width();
    const double H = r.height();
    const int b = borderWidth();
    const int t = titleBarHeight();
    // The fills are layered: black over everything, white one scaled unit further in, then title
    // bar and picture area on top. What stays visible at the edge is a thin black line with a
    // white one inside it.
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::black);
    painter->drawRect(r);
    painter->setBrush(Qt::white);
    painter->drawRect(r.adjusted(s, s, -s, -s));
    QLinearGradient gradient(0, 0, W - 2 * b, t);
    gradient.setColorAt(0, skinColor(140));
    gradient.setColorAt(1, skinColor(141));
    painter->setBrush(gradient);
    painter->drawRect(QRectF(b, b, W - 2 * b, t));
    const QRectF imageArea(b, b + t, W - 2 * b, H - 2 * b - t);
    painter->setBrush(Qt::black);
    painter->drawRect(imageArea);
    if (!image.isNull())
        painter->drawImage(imageArea.toRect(), image, image.rect());
}

void SnapShotItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Sent for any mouse button and before the base class handles selection and dragging.
    emit signalItemClicked(2);
    event->accept();
    pressPos = event->scenePos();
    QGraphicsObject::mousePressEvent(event);
}

void SnapShotItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // The distance is taken from the press point during the whole drag: 5 units on both axes is
    // still ignored, 6 on one axis moves the item. Coming back into this zone leaves the item
    // where it last stood.
    const QPoint a = event->scenePos().toPoint();
    const QPoint b = pressPos.toPoint();
    // A dead zone against accidental moves.
    if (std::abs(a.x() - b.x()) <= 5 && std::abs(a.y() - b.y()) <= 5)
        return;
    QGraphicsObject::mouseMoveEvent(event);
}

// The element is passed by value but is a handle to shared data, so the additions reach the
// caller's tree. Without sizes a default ItemXmlSizes supplies the divisors.
void SnapShotItem::toXml(QDomElement element, const ItemXmlSizes *sizes) const
{
    const ItemXmlSizes none;
    const ItemXmlSizes &z = sizes ? *sizes : none;
    ItemData::toXml(element, sizes);
    appendTextElement(element, QStringLiteral("zvalue"), xmlNumber(zValue()));
    QDomDocument document = element.ownerDocument();
    QDomElement imageElement = document.createElement(QStringLiteral("image"));
    element.appendChild(imageElement);
    if (image.isNull())
        return;
    imageElement.appendChild(document.createCDATASection(imageToBase64(image)));
    // Written with every picture; its absence is how fromXml recognises an older document.
    imageElement.setAttribute(QStringLiteral("highdpi"), pixelRatio);
    // Width and height are stored as fractions of the map size, so 800 pixels on a map width of
    // 1600 give 0.5. Reading takes the size from the decoded picture instead.
    imageElement.setAttribute(
        QStringLiteral("width"), QString::number(float(image.width()) / z.mapWidth));
    imageElement.setAttribute(
        QStringLiteral("height"), QString::number(float(image.height()) / z.mapHeight));
}

// The result is no success flag. True means that an older document without a ratio was read and
// its position converted; false covers both a normal load and a refused picture. Each refusal
// happens before setImage, so the item keeps the image it had.
bool SnapShotItem::fromXml(const QDomElement &element, const ItemXmlSizes *sizes)
{
    ItemData::fromXml(element, sizes);
    if (!std::isfinite(pos().x()) || !std::isfinite(pos().y()))
        setPos(0, 0);
    const double z = element.firstChildElement(QStringLiteral("zvalue")).text().toDouble();
    // The fallback applies to a value that is infinite or not a number. A missing element reads as
    // 0 and is kept as 0.
    setZValue(std::isfinite(z) ? z : 840);
    const QDomElement imageElement = element.firstChildElement(QStringLiteral("image"));
    if (imageElement.isNull())
        return false;
    const bool hasRatio = imageElement.hasAttribute(QStringLiteral("highdpi"));
    bool ok = true;
    const double hd
        = hasRatio ? imageElement.attribute(QStringLiteral("highdpi")).toDouble(&ok) : 1.0;
    // The ratio divides the picture size: 0, negative or no number cannot be one.
    if (!ok || !std::isfinite(hd) || hd <= 0 || hd > 16)
        return false;
    const QImage decoded = imageFromBase64(imageElement.text());
    if (decoded.isNull())
        return false;
    // The ratio has been through text, so it is compared with a relative tolerance; equal ratios
    // then avoid a needless rescale.
    if (std::abs(hd - pixelRatio) <= 1e-12 * qMax(std::abs(hd), std::abs(pixelRatio))) {
        setImage(decoded);
    } else {
        // The picture keeps the logical size it was saved with, whichever two ratios meet
        // (1.5 read at 2, or 2 read at 1.25, as well as 2 read at 1 and 1 read at 2).
        const double w = std::round(decoded.width() * pixelRatio / hd);
        const double h = std::round(decoded.height() * pixelRatio / hd);
        if (w < 1 || h < 1 || w > MAX_SNAPSHOT_SIDE || h > MAX_SNAPSHOT_SIDE)
            return false;
        // The conversion to int comes after the range test on doubles, so a huge ratio of sizes
        // cannot overflow it. An 800 pixel wide picture saved at 2 and read at 1 becomes 400
        // pixels, still 400 logical units.
        setImage(decoded.scaled(int(w), int(h), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    if (!hasRatio) {
        // Older documents: the stored position is the map position of the item.
        setPos(mapPosition());
        return true;
    }
    return false;
}
