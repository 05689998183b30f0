/*
 * Implements a rectangle of content with handles, a selection frame, fades, dragging and XML. A
 * subclass supplies drawContent(), which paint() calls with the origin moved to the corner of the
 * content rectangle; resizeContents() is the step that changes this rectangle and lays the handles
 * out again. A selection change enters through itemChange() and, in MyAbstractContent, goes
 * through selectionChanged() to setControlsVisible(). MyAbstractContent also follows a drag from
 * press to release and emits signalItemMoved for items that ended up elsewhere. toXml() and
 * fromXml() use the same tag names and have to change together.
 */
#include "annotation/AbstractContent.h"

#include "annotation/CornerItem.h"
#include "core/AppContext.h"
#include "core/ProduktContext.h"
#include "drawing/PaintItemManager.h"
#include "imagelib/PictureLimit.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"

#include <QBuffer>
#include <QDomDocument>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QPropertyAnimation>
#include <QtMath>

#include <cmath>
#include <utility>

double annotationScale()
{
    return MyUI::scale();
}

namespace {

// The application context and its product context may both be absent, so each step is checked and
// callers get null instead of a control.
ZRViewControl *contentViewControl()
{
    auto *app = AppContext::instance();
    return app && app->produkt() ? app->produkt()->viewControl() : nullptr;
}

} // namespace

void setViewToolCursor(int kind, int id)
{
    if (ZRViewControl *control = contentViewControl())
        control->setToolCursor(kind, id, true);
}

QCursor currentViewCursor()
{
    ZRViewControl *control = contentViewControl();
    return control ? control->viewCursor() : QCursor();
}

void restoreViewCursor(const QCursor &cursor)
{
    if (ZRViewControl *control = contentViewControl())
        control->setViewCursor(cursor, true);
}

// Passes the controller its own current paint mode, so the cursor is set again without a change of
// tool.
void restoreToolCursor()
{
    ZRViewControl *control = contentViewControl();
    ZRViewObject *view = control ? control->activeView() : nullptr;
    if (view && view->drawingController())
        view->drawingController()->updateToolCursor(view->drawingController()->paintMode());
}

double firstViewPixelRatio(const QGraphicsScene *scene)
{
    if (scene && !scene->views().isEmpty())
        return scene->views().first()->devicePixelRatioF();
    return 1.0;
}

// Six significant digits, not six decimals: 12345.678 becomes 12345.7 and 1234567 becomes
// 1.23457e+06, so large coordinates lose their fraction.
QString xmlNumber(double value)
{
    return QString::number(value, 'g', 6);
}

// The element is passed by value, but QDomElement is a handle to a shared node, so the caller's
// document does change.
void appendTextElement(QDomElement parent, const QString &tag, const QString &text)
{
    QDomDocument document = parent.ownerDocument();
    QDomElement e = document.createElement(tag);
    e.appendChild(document.createTextNode(text));
    parent.appendChild(e);
}

QImage imageFromBase64(const QString &text)
{
    // Qt's decoder skips characters outside the Base64 alphabet, so line breaks within the text do
    // no harm.
    QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer(&bytes);
    QImage image;
    PictureLimit::readImage(&buffer, &image, "PNG");
    return image;
}

QString imageToBase64(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

namespace {

// Sizes in a document are user data: anything beyond this is not a drawing on a map.
constexpr double MAX_XML_EXTENT = 100000.0;

// A missing element has empty text, which converts to 0. An absent flag therefore reads as off,
// even for members that start out as true.
bool flagText(const QDomElement &parent, const QString &tag)
{
    return parent.firstChildElement(tag).text().toInt() != 0;
}

double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

} // namespace

// --- AbstractDisposeable

AbstractDisposeable::AbstractDisposeable(bool fadeIn, QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    if (!fadeIn)
        return;
    // Starts almost transparent so that a paint before the first animation step does not flash the
    // full content.
    m_contentOpacity = 0.01f;
    // Animations are the item's children: one still running when the item goes goes with it.
    auto *fade = new QPropertyAnimation(this, "contentOpacity", this);
    fade->setStartValue(0.01);
    fade->setEndValue(1.0);
    fade->setDuration(150);
    fade->setEasingCurve(QEasingCurve::OutQuad);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    // OutElastic overshoots its end value, so the item briefly grows beyond scale 1 before it
    // settles there.
    auto *grow = new QPropertyAnimation(this, "scale", this);
    grow->setStartValue(0.2);
    grow->setEndValue(1.0);
    grow->setDuration(500);
    grow->setEasingCurve(QEasingCurve::OutElastic);
    grow->start(QAbstractAnimation::DeleteWhenStopped);
    setVisible(true);
}

void AbstractDisposeable::setContentOpacity(double opacity)
{
    // Compared as float because the member is a float; a double such as 0.1 would never equal its
    // stored value and would cause needless repaints.
    if (float(opacity) == m_contentOpacity)
        return;
    m_contentOpacity = float(opacity);
    update();
    emit signalContentOpacityChanged();
}

void AbstractDisposeable::dispose()
{
    // No start value is set, so the fade begins at the opacity the item has now. The item deletes
    // itself through the event loop once the fade ends, so callers must not keep using the
    // pointer.
    auto *fade = new QPropertyAnimation(this, "contentOpacity", this);
    fade->setEndValue(0.0);
    fade->setDuration(300);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    connect(fade, &QAbstractAnimation::finished, this, &QObject::deleteLater);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// --- AbstractContent

AbstractContent::AbstractContent(
    QGraphicsScene *scene, bool fadeIn, bool rotateOnly, QGraphicsItem *parent)
    : AbstractDisposeable(fadeIn, parent)
    , ItemData(this)
{
    setFlags(ItemIsMovable | ItemIsSelectable | ItemIsFocusable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    // The order of creation fixes the indices that setControlsVisible() and paint() rely on: 0 to
    // 3 are corners, 4 to 7 sides, and 8 to 11 a second set at the corner positions that is always
    // created with the rotate-only argument true.
    const int cornerPositions[4] = {0, 2, 6, 4};
    const int sidePositions[4] = {7, 5, 1, 3};
    for (int p : cornerPositions)
        cornerItems.append(new CornerItem(p, rotateOnly, this));
    for (int p : sidePositions)
        cornerItems.append(new CornerItem(p, rotateOnly, this));
    for (int p : cornerPositions)
        cornerItems.append(new CornerItem(p, true, this));
    for (CornerItem *c : qAsConst(cornerItems)) {
        c->setVisible(controlsVisible);
        c->setZValue(2);
    }
    layoutControls();
    // An item with a parent belongs to the parent's scene already, so only a top-level item is
    // added here.
    if (scene && !parent)
        scene->addItem(this);
    setUseMapPosition(true);
    setMapPosition(QPointF(0, 0));
    const double s = annotationScale();
    // Default limits in scaled pixels: at scale 1.5 they are 15 and 8250 on each side. Subclasses
    // and owners can replace them afterwards.
    minimumSize = QSizeF(10 * s, 10 * s);
    maximumSize = QSizeF(5500 * s, 5500 * s);
}

AbstractContent::~AbstractContent()
{
    qDeleteAll(cornerItems);
    cornerItems.clear();
}

void AbstractContent::dispose()
{
    // Without its flags the item can no longer be moved or selected while it fades out.
    setFlags(GraphicsItemFlags());
    // Deselecting comes before the handles go, because selectionChanged() may still walk through
    // them.
    setSelected(false);
    // The list is cleared right after the deletion, so neither paint() nor the destructor meets a
    // dangling handle.
    qDeleteAll(cornerItems);
    cornerItems.clear();
    controlsVisible = false;
    // Runs for the same 300 ms as the fade in the base class, which deletes the item at its end; a
    // longer turn would be cut off.
    auto *turn = new QPropertyAnimation(this, "rotation", this);
    turn->setEndValue(-30.0);
    turn->setDuration(300);
    turn->setEasingCurve(QEasingCurve::InQuad);
    turn->start(QAbstractAnimation::DeleteWhenStopped);
    AbstractDisposeable::dispose();
}

QRectF AbstractContent::boundingRect() const
{
    return m_contentsRect;
}

void AbstractContent::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // Set before save(), so it also applies to the selection frame drawn after restore().
    if (contentOpacity() < 1.0)
        painter->setOpacity(contentOpacity());
    painter->save();
    // drawContent() gets a target that starts at 0,0, whatever the position of the content
    // rectangle around the item's origin.
    painter->translate(m_contentsRect.topLeft());
    drawContent(
        painter, QRect(0, 0, int(m_contentsRect.width()), int(m_contentsRect.height())), false);
    painter->restore();
    // The frame takes its coordinates from the first four handles, so it is left out once
    // dispose() has removed them.
    if (!showSelection || !controlsVisible || cornerItems.size() < 4)
        return;
    const double s = annotationScale();
    painter->setPen(QPen(skinColor(100), s, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(skinColor(80));
    // Draws one side of the frame as a thin rectangle between two handles, widened by 2 scaled
    // pixels all round. At scale 1, handles at (0,0) and (100,0) give a bar from (-2,-2) that is
    // 104 wide and 4 high.
    auto bar = [&](int a, int b) {
        const QPointF p = cornerItems.at(a)->pos();
        const QPointF q = cornerItems.at(b)->pos();
        painter->drawRect(
            QRectF(p.x() - 2 * s, p.y() - 2 * s, (q.x() - p.x()) + 4 * s, (q.y() - p.y()) + 4 * s));
    };
    bar(0, 2);
    bar(0, 1);
    bar(1, 3);
    bar(2, 3);
}

void AbstractContent::resizeContents(const QRectF &rect, bool heightForWidth)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    // The old rectangle then stays in force.
    if (!(rect.width() > 0) || !(rect.height() > 0))
        return;
    // Has to come before the rectangle changes, since boundingRect() returns it and the scene must
    // still see the old area to update its index.
    prepareGeometryChange();
    m_contentsRect = rect;
    if (heightForWidth) {
        // The height follows from the width and the top is set to centre it, with integer halving:
        // a height of 25 gives a top of -12. Left edge and width stay as passed. A height of 1 or
        // less is taken as no answer and the given rectangle is kept.
        const int h = contentHeightForWidth(qRound(rect.width()));
        if (h > 1) {
            m_contentsRect.setHeight(h);
            m_contentsRect.moveTop(-(h / 2));
        }
    }
    layoutControls();
    update();
}

// Needs a content rectangle that already has a size; with an empty one resizeContents() returns at
// once.
void AbstractContent::fitHeightToWidth()
{
    resizeContents(m_contentsRect, true);
}

void AbstractContent::scaleContents(float factor)
{
    // The factor applies to the current rectangle, not to the base rectangle, so repeated calls
    // multiply.
    const QRectF mapped = QTransform::fromScale(factor, factor).mapRect(m_contentsRect);
    double W = mapped.width();
    double H = mapped.height();
    W = maximumSize.width() > 1 ? qMin(W, maximumSize.width()) : qMax(W, minimumSize.width());
    H = maximumSize.height() > 1 ? qMin(H, maximumSize.height()) : qMax(H, minimumSize.height());
    // Whole pixels centred on the item's origin: a width of 101 gives a left edge of -50. An
    // off-centre rectangle is centred by this.
    const int w = int(W);
    const int h = int(H);
    const QRectF r(-(w / 2), -(h / 2), w, h);
    resizeContents(r, false);
    // The result becomes the new reference size; resizeContents() alone leaves the base rectangle
    // as it was.
    m_baseRect = r;
}

void AbstractContent::setControlsVisible(bool visible)
{
    // Stored even when showControls is off, because paint() uses it for the frame independently of
    // the handles.
    controlsVisible = visible;
    update();
    if (!showControls)
        return;
    for (int i = 0; i < cornerItems.size(); ++i) {
        bool show = visible;
        // Indices from 8 are the rotation handles and 4 to 7 the side handles, following the order
        // of creation in the constructor.
        if (i >= 8 && !rotationHandles)
            show = false;
        if (i >= 4 && i < 8 && !disproportional)
            show = false;
        cornerItems.at(i)->setVisible(show);
    }
}

// Places the handles and then the extra controls in a row from the left edge. With a scale of 1, a
// width of 200 and a first control 20 wide, the first sits at x -95 and the next at -70.
void AbstractContent::layoutControls()
{
    for (CornerItem *c : qAsConst(cornerItems))
        c->relayout(m_contentsRect);
    const double s = annotationScale();
    double x = 5 * s;
    const double w = m_contentsRect.width();
    const double h = m_contentsRect.height();
    for (QGraphicsObject *control : qAsConst(controls)) {
        // A control at exactly 0,0 counts as not placed yet: it is left there and takes no room in
        // the row. Its owner has to give it a first position.
        if (control->pos().isNull())
            continue;
        const double y = controlsBelow ? h / 2 + 10 * s : h / 2 - 5 * s;
        control->setPos(x - w / 2, y);
        x += control->boundingRect().width() + 5 * s;
    }
}

void AbstractContent::notifyTransformed(
    PaintItem::TransformType type, float startRotation, const QRectF &startRect)
{
    emit signalItemTransformed(this, type, startRotation, startRect);
}

QPixmap AbstractContent::renderToPixmap(double margin) const
{
    // The margin leaves room for anything painted outside the content rectangle.
    const QRectF b = boundingRect().adjusted(-margin, -margin, margin, margin);
    const QRect r(qRound(b.x()), qRound(b.y()), qRound(b.width()), qRound(b.height()));
    // An empty area or a side above 20000 pixels yields a null pixmap, which callers have to check
    // for.
    if (r.isEmpty() || r.width() > 20000 || r.height() > 20000)
        return QPixmap();
    QPixmap pixmap(r.size());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Moves the top left of the area, usually negative because items are centred, to pixel 0,0.
    painter.translate(-r.topLeft());
    // paint() ignores its option and widget arguments, so null is fine for both.
    const_cast<AbstractContent *>(this)->paint(&painter, nullptr, nullptr);
    return pixmap;
}

QVariant AbstractContent::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Qt asks before it moves the item and uses the returned point instead. Only the item's origin
    // is held inside the area, so the content may still reach over the edge. In an area from 0 to
    // 800, a proposed x of 850 becomes 800. The question is only asked because
    // ItemSendsGeometryChanges is set.
    if (change == ItemPositionChange && scene() && clampToRect) {
        // Without a usable clamp rectangle the whole scene is the limit.
        QRectF area = clampRect;
        if (area.width() <= 0 || area.height() <= 0)
            area = scene()->sceneRect();
        QPointF p = value.toPointF();
        if (!area.contains(p)) {
            p.setX(qBound(area.left(), p.x(), area.left() + area.width()));
            p.setY(qBound(area.top(), p.y(), area.top() + area.height()));
            return p;
        }
    }
    if (change == ItemSelectedHasChanged)
        selectionChanged(value.toBool());
    return QGraphicsObject::itemChange(change, value);
}

void AbstractContent::toXml(QDomElement element, const ItemXmlSizes *sizes) const
{
    const ItemXmlSizes none;
    const ItemXmlSizes &z = sizes ? *sizes : none;
    QDomDocument document = element.ownerDocument();
    // The caller's element is renamed, so a subclass that wants its own tag has to set it after
    // this call.
    element.setTagName(QStringLiteral("abstract"));
    QDomElement rect = document.createElement(QStringLiteral("rect"));
    element.appendChild(rect);
    appendTextElement(rect, QStringLiteral("x"), xmlNumber(m_contentsRect.x()));
    appendTextElement(rect, QStringLiteral("y"), xmlNumber(m_contentsRect.y()));
    appendTextElement(rect, QStringLiteral("width"), xmlNumber(m_contentsRect.width()));
    appendTextElement(rect, QStringLiteral("height"), xmlNumber(m_contentsRect.height()));
    ItemData::toXml(element, sizes);
    appendTextElement(element, QStringLiteral("zvalue"), xmlNumber(zValue()));
    appendTextElement(element, QStringLiteral("visible"), isVisible() ? "1" : "0");
    const QTransform t = transform();
    // The rotation element is also written for an unrotated item that has a transform. Of the
    // transform itself only the shift is kept.
    if (!t.isIdentity() || rotation() != 0) {
        QDomElement r = document.createElement(QStringLiteral("rotation"));
        r.setAttribute(QStringLiteral("zRot"), xmlNumber(rotation()));
        element.appendChild(r);
    }
    if (!t.isIdentity()) {
        QDomElement tr = document.createElement(QStringLiteral("translation"));
        tr.setAttribute(QStringLiteral("xT"), xmlNumber(t.dx()));
        tr.setAttribute(QStringLiteral("yT"), xmlNumber(t.dy()));
        element.appendChild(tr);
    }
    // The tags are file format: fromXml() looks up the same spellings, "disportional" included.
    // The "locked" tag holds whether the item uses its map position.
    auto flag = [&](const char *tag, bool on) {
        appendTextElement(element, QLatin1String(tag), on ? "1" : "0");
    };
    flag("locked", useMapPosition());
    flag("holddim", holdDimensions);
    flag("notransform", noTransform);
    flag("showcontrols", showControls);
    flag("showselection", showSelection);
    flag("disportional", disproportional);
    flag("trans", trans);
    if (!posOffset.isNull()) {
        QDomElement o = document.createElement(QStringLiteral("posoffset"));
        o.setAttribute(QStringLiteral("xT"), xmlNumber(posOffset.x()));
        o.setAttribute(QStringLiteral("yT"), xmlNumber(posOffset.y()));
        element.appendChild(o);
    }
    QDomElement pixel = document.createElement(QStringLiteral("pixelimage"));
    element.appendChild(pixel);
    QPixmap picture = renderToPixmap(pixmapMargin);
    const double r = firstViewPixelRatio(scene());
    // With a view ratio below 2 the picture is scaled by it: 200 by 100 at 1.5 becomes 300 by 150.
    // From 2 upwards it stays as rendered.
    if (!picture.isNull() && r < 2.0)
        picture = picture.scaled(int(picture.width() * r), int(picture.height() * r),
            Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The size is stored as a fraction of the map or the scene, depending on what the item is
    // positioned by: 300 pixels on a width of 1200 give 0.25.
    const double fw = useMapPosition() ? z.mapWidth : z.sceneWidth;
    const double fh = useMapPosition() ? z.mapHeight : z.sceneHeight;
    pixel.setAttribute(QStringLiteral("width"), QString::number(float(picture.width() / fw)));
    pixel.setAttribute(QStringLiteral("height"), QString::number(float(picture.height() / fh)));
    if (!picture.isNull())
        pixel.appendChild(document.createCDATASection(imageToBase64(picture.toImage())));
}

bool AbstractContent::fromXml(const QDomElement &e, const ItemXmlSizes *sizes)
{
    // A missing rectangle reads as four zeros, which resizeContents() refuses, so the item keeps
    // the size it had.
    const QDomElement rect = e.firstChildElement(QStringLiteral("rect"));
    auto number = [&](const char *tag) {
        return rect.firstChildElement(QLatin1String(tag)).text().toDouble();
    };
    const double x = number("x");
    const double y = number("y");
    const double w = number("width");
    const double h = number("height");
    // A document is user data: only finite, bounded rectangles reach the painters.
    if (std::isfinite(x) && std::isfinite(y) && std::abs(x) <= MAX_XML_EXTENT
        && std::abs(y) <= MAX_XML_EXTENT && w <= MAX_XML_EXTENT && h <= MAX_XML_EXTENT)
        resizeContents(QRectF(x, y, w, h), false);
    setZValue(finiteOr(e.firstChildElement(QStringLiteral("zvalue")).text().toDouble(), 0));
    // A missing element reads as 0 here too and hides the item.
    setVisible(e.firstChildElement(QStringLiteral("visible")).text().toInt() != 0);
    const QDomElement rotationElement = e.firstChildElement(QStringLiteral("rotation"));
    if (!rotationElement.isNull())
        setRotation(finiteOr(rotationElement.attribute(QStringLiteral("zRot")).toDouble(), 0));
    const QDomElement translation = e.firstChildElement(QStringLiteral("translation"));
    if (!translation.isNull()) {
        const double dx = translation.attribute(QStringLiteral("xT")).toDouble();
        const double dy = translation.attribute(QStringLiteral("yT")).toDouble();
        // The second argument combines the shift with the transform the item already has, instead
        // of replacing it.
        if (std::isfinite(dx) && std::isfinite(dy) && std::abs(dx) <= MAX_XML_EXTENT
            && std::abs(dy) <= MAX_XML_EXTENT)
            setTransform(QTransform::fromTranslate(dx, dy), true);
    }
    const QDomElement offset = e.firstChildElement(QStringLiteral("posoffset"));
    if (!offset.isNull()) {
        const float ox = offset.attribute(QStringLiteral("xT")).toFloat();
        const float oy = offset.attribute(QStringLiteral("yT")).toFloat();
        posOffset = QPointF(finiteOr(ox, 0), finiteOr(oy, 0));
    }
    setUseMapPosition(flagText(e, QStringLiteral("locked")));
    holdDimensions = flagText(e, QStringLiteral("holddim"));
    noTransform = flagText(e, QStringLiteral("notransform"));
    showControls = flagText(e, QStringLiteral("showcontrols"));
    showSelection = flagText(e, QStringLiteral("showselection"));
    disproportional = flagText(e, QStringLiteral("disportional"));
    trans = flagText(e, QStringLiteral("trans"));
    ItemData::fromXml(e, sizes);
    // Looked at only after everything has been read, so that a position that is not finite ends up
    // at the origin.
    const QPointF m = mapPosition();
    if (!std::isfinite(m.x()) || !std::isfinite(m.y()))
        setMapPosition(QPointF(0, 0));
    if (!std::isfinite(pos().x()) || !std::isfinite(pos().y()))
        setPos(0, 0);
    return true;
}

// --- MyAbstractContent

MyAbstractContent::MyAbstractContent(
    QGraphicsScene *scene, bool fadeIn, bool rotateOnly, QGraphicsItem *parent)
    : AbstractContent(scene, fadeIn, rotateOnly, parent)
{
}

void MyAbstractContent::selectionChanged(bool selected)
{
    setControlsVisible(selected);
    // Works for one change only: the next selection or deselection uses the flag up and sends no
    // request. The handles are switched either way.
    if (suppressConfigRequest) {
        suppressConfigRequest = false;
        return;
    }
    emit signalRequestConfig(name, selected);
}

void MyAbstractContent::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Ignored first, so a press on an unselected item goes on to whatever lies beneath it.
    // Selecting has to happen elsewhere before a drag can start.
    event->ignore();
    if (!isSelected())
        return;
    // The starting state is noted before the base class handles the press, so the release can
    // compare against positions from before the drag.
    moved = false;
    pressScenePos = event->scenePos();
    pressItemPos = pos();
    pressTracked = true;
    draggedAlong.clear();
    for (QGraphicsItem *other : scene() ? scene()->selectedItems() : QList<QGraphicsItem *>()) {
        QGraphicsObject *object = other->toGraphicsObject();
        auto *content = object ? qobject_cast<MyAbstractContent *>(object) : nullptr;
        if (content && content != this)
            draggedAlong.append({content, content->pos()});
    }
    QGraphicsObject::mousePressEvent(event);
    event->accept();
}

void MyAbstractContent::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!isSelected() || !(flags() & ItemIsMovable))
        return;
    if (event->buttons() & Qt::LeftButton) {
        const QPoint a = pressScenePos.toPoint();
        const QPoint b = event->scenePos().toPoint();
        // Six scene units along one axis are needed: 5 across and 5 down do not count, 6 across
        // does. Recomputed on each move, so dragging back towards the start clears it again.
        moved = std::abs(a.x() - b.x()) >= 6 || std::abs(a.y() - b.y()) >= 6;
    }
    QGraphicsObject::mouseMoveEvent(event);
}

void MyAbstractContent::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!isSelected())
        return;
    event->accept();
    QGraphicsObject::mouseReleaseEvent(event);
    // A drag below the threshold still moved the item on screen: it is stored as well, or
    // the next zoom or pan would put the item back without a word.
    const bool shifted = pressTracked && pos() != pressItemPos;
    pressTracked = false;
    if (moved || shifted) {
        moved = false;
        emit signalItemMoved(name);
    }
    // The items that moved with this one are stored too, or the next zoom puts them back.
    const auto along = std::exchange(draggedAlong, {});
    // The member was emptied before the signals go out, so a slot that starts something new does
    // not meet old entries.
    for (const auto &entry : along) {
        MyAbstractContent *other = entry.first;
        // The pointer is null if the item was deleted during the drag. Items that left the scene
        // or did not change position are passed over.
        if (other && other->scene() == scene() && other->pos() != entry.second)
            emit other->signalItemMoved(other->name);
    }
}

void MyAbstractContent::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsObject::mouseDoubleClickEvent(event);
}

bool MyAbstractContent::showsMoveCursor() const
{
    return isSelected() && (flags() & ItemIsMovable) && hoverCursor;
}

void MyAbstractContent::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    if (showsMoveCursor()) {
        savedCursor = currentViewCursor();
        setViewToolCursor(ZRViewControl::ViewCursors, ZRViewControl::SizeAllCursorId);
    }
    AbstractContent::hoverEnterEvent(event);
}

void MyAbstractContent::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    // Sets the cursor again if something else changed it while the mouse was over the item.
    // Comparing the shape first avoids setting it on each mouse move.
    if (showsMoveCursor() && currentViewCursor().shape() != Qt::SizeAllCursor)
        setViewToolCursor(ZRViewControl::ViewCursors, ZRViewControl::SizeAllCursorId);
    AbstractContent::hoverMoveEvent(event);
}

void MyAbstractContent::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    if (showsMoveCursor())
        restoreToolCursor();
    AbstractContent::hoverLeaveEvent(event);
}
