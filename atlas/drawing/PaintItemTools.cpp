// The drawing tools of PaintItem: what each paint mode does with the mouse.
#include "drawing/PaintItem.h"

#include "annotation/GraphicsPathItem.h"
#include "annotation/GraphicsSimpleTextItem.h"
#include "annotation/LabelItem.h"
#include "annotation/NotizItem.h"
#include "annotation/PaintArea.h"
#include "annotation/TextContent.h"
#include "mapview/MapViewTypes.h"
#include "mapview/ViewScene2.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPainterPath>

#include <cmath>

namespace {

// Where a distance label keeps its exact kilometres (the text is rounded).
constexpr int KM_DATA_KEY = 0x6b6d;

// These modes gather points over several clicks, so finishStroke has something to complete in
// them. The other modes end with a single press or drag.
bool isPointMode(int mode)
{
    return mode == PaintItem::PolyLine || mode == PaintItem::PolygonFill
        || mode == PaintItem::Measure;
}

} // namespace

// Gives code outside this file the key under which a label's unrounded kilometres can be read.
int distanceDataKey()
{
    return KM_DATA_KEY;
}

// Rounds for display: 12.34 becomes "12.3 km" with oneDecimal and "12 km" without it.
QString PaintItem::distanceText(double km) const
{
    return QString::asprintf(oneDecimal ? "%.1f km" : "%.0f km", km);
}

void PaintItem::toolPress(QGraphicsSceneMouseEvent *event)
{
    if (event->isAccepted() || !m_scene)
        return;
    // With something selected, a press abandons the stroke instead of drawing. The test stands
    // before the button check, so it applies to the other mouse buttons too.
    if (!m_scene->selectedItems().isEmpty()) {
        resetStroke();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF pos = event->scenePos();
    ViewScene2 *vs = viewScene();
    switch (m_paintMode) {
    case Freehand:
    case FreehandFill:
        drawing = true;
        lastPoint = pos;
        pathTimer.stop();
        if (paintArea)
            paintArea->startNewStroke = true;
        break;
    case Line:
        if (previewLine)
            break;
        // The preview starts with both ends at the press point, and toolMove drags the second end.
        // lineDragged stays false until then, so a plain click leaves no line behind.
        previewLine = new MyGraphicsLineItem(QLineF(pos, pos));
        previewLine->setZValue(nextZ());
        previewLine->setPen(penForMode(Line));
        m_scene->addItem(previewLine);
        lineDragged = false;
        break;
    case PolyLine:
    case PolygonFill:
    case Measure: {
        if (!vs)
            break;
        // Keeps the list as it was before this click, because buildPolyline passes both states on
        // when it changes an existing path. The points are held in map coordinates and converted
        // back to scene coordinates when they are drawn.
        pointsBefore = points;
        points.append(vs->sceneToMap(pos));
        // The first click of a stroke just creates the preview and leaves, so the branches below
        // find at least two points.
        if (!previewLine) {
            previewLine = new MyGraphicsLineItem(QLineF(pos, pos));
            previewLine->setZValue(nextZ());
            previewLine->setPen(penForMode(m_paintMode));
            m_scene->addItem(previewLine);
            break;
        }
        if (m_paintMode == PolygonFill) {
            const QPointF first = vs->mapToScene(points.first());
            const QPointF d = first - pos;
            // Compares the squared distance, so a click within about 7 scene units of the first
            // point closes the polygon. An offset of (5, 4) gives 41 and closes, while (5, 5)
            // gives 50 and does not.
            if (d.x() * d.x() + d.y() * d.y() < 50) {
                buildPolyline();
                toolFinish();
            }
        } else if (m_paintMode == Measure) {
            const int n = points.size();
            // Labels the newest segment. A segment without length gets no label, and the total
            // then stays as it was.
            if (makeSegmentLabel(
                    vs->mapToScene(points.at(n - 2)), vs->mapToScene(points.at(n - 1))))
                updateTotalLabel();
        }
        break;
    }
    case Text: createText(pos); break;
    case TriangleFill:
    case RectFill:
    case CircleFill:
    case Stamp: createItem(m_paintMode, pos); break;
    default: break;
    }
}

// Freehand strokes grow by a piece from lastPoint to the current position, so lastPoint must
// follow each move. The point modes do nothing here, since their lines change on clicks.
void PaintItem::toolMove(QGraphicsSceneMouseEvent *event)
{
    const QPointF pos = event->scenePos();
    if (m_paintMode == Freehand || m_paintMode == FreehandFill) {
        if (!drawing || !paintArea)
            return;
        paintArea->addPoint(pos, lastPoint, penForMode(m_paintMode));
        lastPoint = pos;
    } else if (m_paintMode == Line) {
        if (previewLine) {
            previewLine->setLine(QLineF(previewLine->line().p1(), pos));
            if (m_scene && m_scene->selectedItems().isEmpty())
                lineDragged = true;
        }
    }
}

void PaintItem::toolRelease(QGraphicsSceneMouseEvent *event)
{
    const QPointF pos = event->scenePos();
    switch (m_paintMode) {
    case Freehand:
    case FreehandFill: {
        if (!drawing || !paintArea)
            return;
        drawing = false;
        paintArea->addPoint(pos, lastPoint, penForMode(m_paintMode));
        const QPainterPath stroke = paintArea->path();
        // elementCount includes the opening move-to. A stroke of five elements is dropped as too
        // short, one of six becomes an item. Either way the paint area is cleared below, because
        // the item now carries the drawing.
        if (stroke.elementCount() >= 6) {
            if (GraphicsPathItem *item = createPathItem(stroke, m_paintMode, true, false))
                item->finished = true;
        }
        paintArea->clear();
        paintArea->update();
        break;
    }
    case Line:
        if (previewLine && lineDragged) {
            previewLine->setLine(QLineF(previewLine->line().p1(), pos));
            QPainterPath path(previewLine->line().p1());
            path.lineTo(previewLine->line().p2());
            if (GraphicsPathItem *item = createPathItem(path, Line, true, false))
                item->finished = true;
        }
        // Deletes the preview, so the path above has to be built from its end points first.
        resetStroke();
        break;
    case PolyLine:
    case PolygonFill:
    case Measure:
        pathTimer.stop();
        // A press that closed a polygon has already emptied the list through toolFinish, so its
        // release ends here and does not restart the timer.
        if (points.size() < 2)
            return;
        buildPolyline();
        // The preview leaves the scene but is kept: a non-null previewLine tells the next press
        // that the stroke has begun. Once removed it belongs to this class, and resetStroke
        // deletes it.
        if (previewLine && previewLine->scene())
            previewLine->scene()->removeItem(previewLine);
        // Applies while the path has no children, as after its first build. On later clicks
        // buildPolyline hands the labels to contentPolylineChanged instead.
        if (m_paintMode == Measure && currentPath && currentPath->pathChildren().isEmpty()) {
            if (segmentLabel)
                currentPath->addPathChild(segmentLabel);
            if (totalLabel)
                currentPath->addPathChild(totalLabel);
        }
        pathTimer.start();
        break;
    default: break;
    }
}

// Completes a stroke of at least two points; with fewer it changes nothing.
void PaintItem::toolFinish()
{
    if (points.size() < 2)
        return;
    if (m_paintMode == Measure && currentPath) {
        currentPath->setPathType(Measure);
        currentPath->suppressConfigRequest = true;
    }
    // Just the pointers are dropped, the labels remain on the map. updateTotalLabel creates a new
    // total when its pointer is null, so the next measurement starts again from zero.
    totalLabel = nullptr;
    segmentLabel = nullptr;
    closeStroke();
}

// Clearing currentPath is what makes the next buildPolyline create a new item rather than extend
// this one.
void PaintItem::closeStroke()
{
    pathTimer.stop();
    if (currentPath) {
        placeContent(currentPath, currentPath->pos());
        currentPath->finished = true;
        currentPath->update();
        currentPath = nullptr;
    }
    resetStroke();
}

void PaintItem::finishStroke()
{
    if (isPointMode(m_paintMode))
        toolFinish();
}

// Drops the preview and both point lists together, so the next press in a point mode counts as a
// first click. The finished path and the labels are not touched.
void PaintItem::resetStroke()
{
    if (previewLine) {
        if (previewLine->scene())
            previewLine->scene()->removeItem(previewLine);
        delete previewLine;
    }
    previewLine = nullptr;
    points.clear();
    pointsBefore.clear();
}

// Creates the path on the first call of a stroke and changes it through contentPolylineChanged
// afterwards. The list must not be empty, since the path starts at its first point.
void PaintItem::buildPolyline()
{
    ViewScene2 *vs = viewScene();
    if (!vs)
        return;
    if (currentPath) {
        contentPolylineChanged(currentPath->name, points, pointsBefore, segmentLabel, totalLabel,
            currentPath->pathChildren());
    } else {
        QPainterPath path(vs->mapToScene(points.first()));
        for (int i = 1; i < points.size(); ++i)
            path.lineTo(vs->mapToScene(points.at(i)));
        currentPath = createPathItem(path, m_paintMode, true, false);
    }
    // Puts the preview just above the path it belongs to.
    if (previewLine && currentPath)
        previewLine->setZValue(currentPath->zValue() + 0.1);
}

// Moves the geometry to the item's own origin and places the item by the centre of its bounds. A
// line from (100, 50) to (140, 70) is stored as (0, 0) to (40, 20) and placed with the centre
// (120, 60). withUndo chooses between addContent and placeContent.
GraphicsPathItem *PaintItem::createPathItem(
    const QPainterPath &source, int mode, bool withUndo, bool fadeIn)
{
    auto *item = new GraphicsPathItem(fadeIn);
    item->setPathType(mode);
    const QRectF b = source.boundingRect();
    const QPointF c = b.center();
    const QPainterPath path = source.translated(-b.topLeft());
    item->pen = penForMode(mode);
    item->brush = brushForMode(mode);
    item->setPath(path);
    item->setZValue(nextZ());
    if (withUndo)
        addContent(item, c);
    else
        placeContent(item, c);
    return item;
}

TextContent *PaintItem::createText(const QPointF &pos)
{
    auto *text = new TextContent(false);
    currentText = text;
    text->setZValue(nextZ());
    // Until a panel chose a text colour the item keeps its own red.
    if (textColour.isValid())
        text->setTextColor(textColour);
    text->setPos(pos);
    addContent(text, pos);
    // The new text stays selected, so the next press meets the selection test in toolPress and
    // does not create another text.
    text->setSelected(true);
    return text;
}

void PaintItem::createItem(int mode, QPointF pos)
{
    // The scene origin stands for "no position given", so a shape cannot be requested at exactly
    // (0, 0).
    if (pos == QPointF(0, 0))
        pos = defaultPosition();
    const double s = annotationScale();
    QPainterPath shape;
    switch (mode) {
    // At scale 1 the corners are (50, 0), (-50, 0) and (0, -75): a base of 100 with the tip 75
    // above it, as y grows downwards.
    case TriangleFill: {
        const int t50 = int(50 * s);
        const int t75 = int(75 * s);
        shape.moveTo(50 * s, 0);
        shape.lineTo(-t50, 0);
        shape.lineTo(0, -t75);
        shape.closeSubpath();
        break;
    }
    case RectFill: shape.addRect(0, 0, 100 * s, 100 * s); break;
    case CircleFill: shape.addEllipse(0, 0, 100 * s, 100 * s); break;
    case Stamp: {
        auto *label = new LabelItem(stampPixmap, nullptr, true);
        label->annotationMode = true;
        label->rotationHandles = false;
        label->disproportional = false;
        label->holdDimensions = false;
        label->showControls = false;
        label->showSelection = true;
        label->setFlag(QGraphicsItem::ItemIsMovable, true);
        label->setFlag(QGraphicsItem::ItemIsSelectable, true);
        // The anchor is a fraction of the pixmap, with y counted from the bottom edge. For a 40 x
        // 60 pixmap whose contentsRect is equally large, the anchor (0.5, 0) gives a shift of (0,
        // -30). When both values are 0 no shift is set.
        if (stampAnchorX != 0 || stampAnchorY != 0) {
            label->posOffset = QPointF(stampAnchorX, stampAnchorY);
            const QRectF r = label->contentsRect();
            const double pw = stampPixmap.width();
            const double ph = stampPixmap.height();
            label->setTransform(QTransform::fromTranslate(
                r.width() / 2 - pw * stampAnchorX, r.height() / 2 - ph + ph * stampAnchorY));
        }
        label->setPos(pos);
        label->setZValue(nextZ());
        addContent(label, pos);
        return;
    }
    default: return;
    }
    // Created without undo because createPathItem would place it by its centre. The requested
    // position is set afterwards, and addContent then registers the item there.
    GraphicsPathItem *item = createPathItem(shape, mode, false, true);
    item->finished = true;
    item->setPos(pos);
    addContent(item, pos);
}

GraphicsSimpleTextItem *PaintItem::makeSegmentLabel(const QPointF &p1, const QPointF &p2)
{
    ViewScene2 *vs = viewScene();
    // Cleared first, so that after an early return updateTotalLabel finds no segment and does not
    // add the previous one twice.
    segmentLabel = nullptr;
    if (!vs || !m_scene)
        return nullptr;
    // The length is measured in map units, so the zoom does not affect it. With 250 units at 20
    // metres per unit the result is 5 km.
    const float length = float(QLineF(vs->sceneToMap(p1), vs->sceneToMap(p2)).length());
    const double km = double(length) * metresPerUnit / 1000.0;
    if (km == 0 || !std::isfinite(km))
        return nullptr;
    auto *label = new GraphicsSimpleTextItem(nullptr, nullptr);
    m_scene->addItem(label);
    label->setFlag(QGraphicsItem::ItemIsMovable, false);
    label->setFlag(QGraphicsItem::ItemIsSelectable, false);
    label->setUseMapPosition(true);
    label->setText(distanceText(km));
    label->setData(KM_DATA_KEY, km);
    const QPointF mid = (p1 + p2) / 2;
    label->setPos(mid);
    // Measured after setText, because the shift centres the label on the segment's middle and
    // depends on the text's size.
    const QRectF r = label->contentsRect();
    label->setTransform(
        QTransform::fromTranslate(-(r.x() + r.width() / 2), -(r.y() + r.height() / 2)));
    label->setZValue(810);
    placeContent(label, mid);
    segmentLabel = label;
    return label;
}

GraphicsSimpleTextItem *PaintItem::updateTotalLabel()
{
    if (!segmentLabel || !m_scene)
        return totalLabel;
    const double segment = segmentLabel->data(KM_DATA_KEY).toDouble();
    // Created with the first segment and starting at 0.0, so the addition below also works for
    // that one.
    if (!totalLabel) {
        auto *label = new GraphicsSimpleTextItem(nullptr, nullptr);
        m_scene->addItem(label);
        label->setFlag(QGraphicsItem::ItemIsMovable, false);
        label->setFlag(QGraphicsItem::ItemIsSelectable, false);
        label->setUseMapPosition(true);
        label->highlighted = true;
        label->setZValue(segmentLabel->zValue() + 1);
        const QRectF r = segmentLabel->contentsRect();
        // The label has no text yet, so the segment label's size is used. With a rectangle of 40 x
        // 16 at (0, 0) the segment text ends 8 below the middle and the total begins at 16, a gap
        // of 8.
        label->setTransform(QTransform::fromTranslate(
            -(r.x() + r.width() / 2), r.height() - (r.height() / 2 + r.y()) + 8));
        label->setData(KM_DATA_KEY, 0.0);
        totalLabel = label;
    }
    // The exact sum, read from the label: an undo sets it back there, and adding the rounded
    // segment texts would drift.
    const double total = totalLabel->data(KM_DATA_KEY).toDouble() + segment;
    // Rounding happens just for the text: two segments of 1.4 km read "1 km" each without
    // decimals, but the total is 2.8 and reads "3 km".
    totalLabel->setText(distanceText(total));
    totalLabel->setData(KM_DATA_KEY, total);
    totalLabel->setPos(segmentLabel->pos());
    placeContent(totalLabel, segmentLabel->pos());
    return totalLabel;
}

void PaintItem::newNote()
{
    if (!m_scene)
        return;
    const QPointF c = m_scene->sceneRect().center();
    auto *note = new NotizItem5(nullptr, nullptr);
    note->setZValue(840);
    const QPointF t
        = c - QPointF(note->contentsRect().width() / 2, note->contentsRect().height() / 2);
    // Starts where the note would be centred and moves diagonally while an arrow item lies under
    // its top left corner. With arrows at (400, 300) and (410, 310) a start at (400, 300) ends at
    // (420, 320).
    QPointF p = t;
    // A bounded walk: a scene full of lines must not hold the program.
    for (int i = 0; i < 1000; ++i, p += QPointF(10, 10)) {
        bool arrow = false;
        for (QGraphicsItem *item : m_scene->items(p, Qt::IntersectsItemShape))
            if (item->type() == ItemKindArrow) {
                arrow = true;
                break;
            }
        if (!arrow)
            break;
    }
    const QPointF d = p - t;
    note->setPos(p);
    // The window gets the same offset d as the note, so both keep their common centre.
    if (NotizWidget *window = note->noteWidget())
        window->move(int(c.x() - window->width() / 2.0 + d.x()),
            int(c.y() - window->height() / 2.0 + d.y()));
    addContent(note, p);
}
