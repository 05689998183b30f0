/*
 * Turns a painter path into a map annotation that can be drawn, hit-tested, resized and saved. The
 * kind sets the flags first, then setPath derives the centred rectangle, the vertex lists and the
 * hit shape from the path. Unscaled base copies are kept beside the working ones, so each resize
 * starts from the original geometry. Drawing and hit-testing follow the same two modes: with
 * noTransform the points are scaled and line widths stay, otherwise everything is stretched.
 * Saving runs the drawing code again on an SVG generator and embeds the result in the XML.
 */
#include "annotation/GraphicsPathItem.h"

#include "annotation/PaintArea.h"
#include "mainwindow/skin/SkinColors.h"
#include "mapview/MapViewTypes.h"

#include <QBuffer>
#include <QDomDocument>
#include <QGraphicsScene>
#include <QPainter>
#include <QPainterPathStroker>
#include <QSvgGenerator>

namespace {

// Scales about the origin, not about the polygon's centre, so a point at 10,5 scaled by 2 and 3
// lands on 20,15.
QPolygonF scaledPolygon(const QPolygonF &polygon, double sx, double sy)
{
    return QTransform::fromScale(sx, sy).map(polygon);
}

} // namespace

// Listens to its own transform signal, because the hit shape has to be rebuilt after a resize.
GraphicsPathItem::GraphicsPathItem(bool fadeIn, QGraphicsScene *scene, QGraphicsItem *parent)
    : MyAbstractContent(scene, fadeIn, false, parent)
{
    connect(this, &AbstractContent::signalItemTransformed, this,
        &GraphicsPathItem::slotItemTransformed);
}

QString GraphicsPathItem::contentName() const
{
    return tr("Path");
}

int GraphicsPathItem::type() const
{
    return ItemKindGraphicsPath;
}

// Flags are only switched on here and not cleared, so give an item its kind once. Call this before
// setPath, which reads closed, segmented and straightLine to choose the vertices and the hit
// shape. Kinds without a case, such as 0 or 1, stay open lines.
void GraphicsPathItem::setPathType(int value)
{
    kind = value;
    switch (value) {
    case 2: straightLine = true; break;
    case 3: segmented = true; break;
    case 4:
    case 5: closed = true; break;
    case 7: strokes = true; break;
    case 8:
        segmented = true;
        distanceLine = true;
        noTransform = true;
        setFlag(ItemIsMovable, false);
        setFlag(ItemIsSelectable, true);
        showControls = false;
        showSelection = true;
        break;
    default:
        if (value >= 10 && value <= 16)
            closed = true;
        break;
    }
}

// Widens a line into a band that is easy to hit: at scale 1 it reaches 17.5 units to each side.
// simplified() merges the overlapping parts into one outline.
QPainterPath GraphicsPathItem::strokedShape(const QPainterPath &path) const
{
    QPainterPathStroker stroker;
    stroker.setWidth(35 * annotationScale());
    return stroker.createStroke(path).simplified();
}

// Path coordinates are expected to start at 0,0, since neither drawing nor shape() subtracts the
// top left corner of the bounds. An empty path is ignored and the previous one stays.
void GraphicsPathItem::setPath(const QPainterPath &p)
{
    if (p.isEmpty())
        return;
    m_path = p;
    const QRectF b = p.boundingRect();
    float w = float(b.width());
    float h = float(b.height());
    float x = -w / 2;
    float y = -h / 2;
    // A vertical or horizontal line has no extent in one direction. It gets one unit there,
    // centred on the position, so that later scale factors do not divide by zero.
    if (w == 0) {
        w = 1;
        x = -0.5f;
    }
    if (h == 0) {
        h = 1;
        y = -0.5f;
    }
    resizeContents(QRectF(x, y, w, h), false);
    // Closed shapes can be hit on their whole area, open ones only on the band around the line.
    strokeShape = closed ? p : strokedShape(p);
    baseStrokeShape = strokeShape;
    subpathPolygons = p.toSubpathPolygons(QTransform());
    baseSubpathPolygons = subpathPolygons;
    // A path with several subpaths leaves polygon as it was; the strokes kind draws from
    // subpathPolygons instead.
    if (!segmented && !straightLine) {
        if (subpathPolygons.size() == 1)
            polygon = subpathPolygons.first();
    } else if (!subpathPolygons.isEmpty()) {
        // Joins separate segments into one line: the first subpath gives its points, each later
        // one only its end. Subpaths A-B and B-C become A, B, C, without B twice.
        polygon = subpathPolygons.first();
        for (int i = 1; i < subpathPolygons.size(); ++i)
            if (!subpathPolygons.at(i).isEmpty())
                polygon.append(subpathPolygons.at(i).last());
    }
    basePolygon = polygon;
}

// Draws in path coordinates and scales by target size over path bounds: a path 100 wide in a
// target 200 wide gives sx = 2. The position of the target is not used, so the caller must have
// moved the painter's origin.
void GraphicsPathItem::drawContent(QPainter *painter, const QRect &target, bool)
{
    painter->setRenderHints(QPainter::SmoothPixmapTransform | QPainter::HighQualityAntialiasing);
    painter->setPen(pen);
    painter->setBrush(brush);
    // Starts from the unscaled copy, otherwise the scaling below would build up with each repaint.
    subpathPolygons = baseSubpathPolygons;
    QRectF b = m_path.boundingRect();
    if (b.width() == 0)
        b.setWidth(1);
    if (b.height() == 0)
        b.setHeight(1);
    double sx = 1;
    double sy = 1;
    if (b.width() > 0 && b.height() > 0) {
        sx = target.width() / b.width();
        sy = target.height() / b.height();
    }
    if (!(qFuzzyCompare(sx, 1.0) && qFuzzyCompare(sy, 1.0))) {
        // Scaling the points leaves pen width and point symbols at their size. Scaling the painter
        // enlarges them too: at a factor of 2, a non-cosmetic pen of width 4 draws 8 wide.
        if (noTransform) {
            if (strokes) {
                for (QPolygonF &poly : subpathPolygons)
                    poly = scaledPolygon(poly, sx, sy);
            } else {
                polygon = scaledPolygon(basePolygon, sx, sy);
            }
        } else {
            painter->scale(sx, sy);
        }
    }
    if (strokes) {
        for (const QPolygonF &poly : qAsConst(subpathPolygons))
            painter->drawPolyline(poly);
    } else {
        // With the odd-even rule, areas that a self-crossing outline encloses twice stay unfilled.
        if (closed)
            painter->drawPolygon(polygon, Qt::OddEvenFill);
        else
            painter->drawPolyline(polygon);
        // While one of these kinds is still being drawn, its vertices are marked.
        if (!finished && (kind == 3 || kind == 5 || kind == 8))
            for (const QPointF &p : qAsConst(polygon))
                drawPointSymbol(13, painter, p, Qt::white, skinColor(280));
    }
    // The distance line keeps its vertex marks after it is finished; this pass is left out of the
    // SVG export.
    if (distanceLine && !exportingSvg)
        for (const QPointF &p : qAsConst(polygon))
            drawPointSymbol(13, painter, p, Qt::white, skinColor(280));
}

// A selected item can be grabbed anywhere in its rectangle, an unselected one only on its hit
// shape. That shape has its origin at the top left while the item is centred, so for a 200 by 100
// rectangle it moves by -100,-50.
QPainterPath GraphicsPathItem::shape() const
{
    QPainterPath p;
    const QRectF r = contentsRect();
    if (isSelected() || strokeShape.isEmpty()) {
        p.addRect(r);
        return p;
    }
    return strokeShape.translated(-float(r.width()) / 2, -float(r.height()) / 2);
}

// Keeps the hit shape in step with the drawing after a resize; other transformations leave the
// contents' own coordinates alone.
void GraphicsPathItem::slotItemTransformed(
    AbstractContent *, PaintItem::TransformType type, float, QRectF)
{
    if (type != PaintItem::Scale)
        return;
    const QRectF r = contentsRect();
    QRectF b = m_path.boundingRect();
    if (b.width() == 0)
        b.setWidth(1);
    if (b.height() == 0)
        b.setHeight(1);
    // The painter stretches line and pen here, so the band is stretched with them, from the base
    // shape so that repeated resizes do not add up.
    if (!noTransform) {
        if (b.width() > 0 && b.height() > 0)
            strokeShape = QTransform::fromScale(r.width() / b.width(), r.height() / b.height())
                              .map(baseStrokeShape);
        return;
    }
    if (!(b.width() > 0 && b.height() > 0))
        return;
    const double sx = r.width() / b.width();
    const double sy = r.height() / b.height();
    // With noTransform the line keeps its width, so the band is built anew around the scaled
    // points instead of being stretched.
    QPainterPath rebuilt;
    if (strokes) {
        for (const QPolygonF &poly : baseSubpathPolygons)
            rebuilt.addPolygon(scaledPolygon(poly, sx, sy));
        strokeShape = strokedShape(rebuilt);
        return;
    }
    if (!(qFuzzyCompare(sx, 1.0) && qFuzzyCompare(sy, 1.0)))
        polygon = scaledPolygon(basePolygon, sx, sy);
    rebuilt.addPolygon(polygon);
    strokeShape = closed ? rebuilt : strokedShape(rebuilt);
}

// The path children are a list of their own, so they must follow the item out of a scene and into
// the next one here.
QVariant GraphicsPathItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // At this point scene() still returns the old scene, from which the children have to be taken.
    if (change == ItemSceneChange && value.value<QGraphicsScene *>() == nullptr
        && !children.isEmpty()) {
        childrenDetached = true;
        for (QGraphicsItem *child : qAsConst(children))
            if (child->scene() && scene())
                scene()->removeItem(child);
    }
    // Now scene() is the new one. Children that already have a scene are skipped, and the flag
    // keeps this from running again until the item has been removed.
    if (change == ItemSceneHasChanged && !children.isEmpty() && childrenDetached) {
        if (QGraphicsScene *now = scene()) {
            for (QGraphicsItem *child : qAsConst(children))
                if (!child->scene())
                    now->addItem(child);
            childrenDetached = false;
        }
    }
    return AbstractContent::itemChange(change, value);
}

// Only the kind is applied; the caller has to turn the returned SVG text into a path and pass it
// to setPath. A missing type attribute reads as 0. found may be null.
QString GraphicsPathItem::readPathElement(const QDomElement &element, bool *found)
{
    setPathType(element.attribute(QStringLiteral("type")).toInt());
    const QDomElement svg = element.firstChildElement(QStringLiteral("path-svg"));
    if (found)
        *found = !svg.isNull();
    return svg.isNull() ? QString() : svg.text();
}

// A device that cannot be opened is left unwritten. Otherwise it stays open and is rewound, so the
// caller can read from the start.
void GraphicsPathItem::toSvg(QIODevice *device) const
{
    if (!device->isOpen() && !device->open(QIODevice::ReadWrite))
        return;
    exportingSvg = true;
    const QRectF r = contentsRect();
    {
        // The inner block ends the painter and the generator before the rewind below, so the SVG
        // is complete by then.
        QSvgGenerator generator;
        generator.setOutputDevice(device);
        generator.setSize(QSize(int(r.width()), int(r.height())));
        generator.setViewBox(r);
        QPainter painter(&generator);
        // The view box is centred on 0,0 but drawContent starts at the origin. For 200 by 100 the
        // painter moves to -100,-50, the top left corner of the view box.
        painter.translate(r.topLeft());
        const_cast<GraphicsPathItem *>(this)->drawContent(
            &painter, QRect(0, 0, int(r.width()), int(r.height())), false);
    }
    exportingSvg = false;
    device->seek(0);
}

void GraphicsPathItem::toXml(QDomElement element, const ItemXmlSizes *sizes) const
{
    QDomDocument document = element.ownerDocument();
    QDomElement pathElement = document.createElement(QStringLiteral("path"));
    element.appendChild(pathElement);
    pathElement.setAttribute(QStringLiteral("type"), QString::number(kind));
    QDomElement svg = document.createElement(QStringLiteral("path-svg"));
    pathElement.appendChild(svg);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    toSvg(&buffer);
    // Text from a zero byte onwards is cut off, as XML cannot contain that character.
    const int zero = bytes.indexOf('\0');
    svg.appendChild(
        document.createCDATASection(QString::fromLatin1(zero >= 0 ? bytes.left(zero) : bytes)));
    auto *self = const_cast<GraphicsPathItem *>(this);
    // The margin must be set before the base class writes its part below.
    self->pixmapMargin = distanceLine ? pen.widthF() : pen.widthF() / 2;
    if (!children.isEmpty()) {
        QDomElement list = document.createElement(QStringLiteral("pathchildren"));
        pathElement.appendChild(list);
        for (QGraphicsItem *child : children) {
            QDomElement entry = document.createElement(QStringLiteral("pathchild"));
            list.appendChild(entry);
            // A child that is not an AbstractContent leaves an empty pathchild entry.
            if (auto *content = dynamic_cast<AbstractContent *>(child))
                content->toXml(entry, sizes);
        }
    }
    AbstractContent::toXml(pathElement, sizes);
    // Makes sure the element is called path, whatever name the base class call left on it.
    pathElement.setTagName(QStringLiteral("path"));
}
