/*
 * Lets the pupil move name labels between a tray and answer boxes by drag and drop, and shows how
 * each box was answered. A NewNode packs itself as a LabelPayload into a QDrag; the receiving
 * Anchor or ExerciseItem2 builds a new NewNode from those bytes, and the source label removes
 * itself once the drag reports a move. Anchor::evaluate then grades the docked label, recolours it
 * and, for a wrong or empty box, hangs a correction label on it. Labels and corrections share one
 * search for free room, which weighs the other anchors, the visible part of the view and the open
 * panels. Arrow draws the band between two items and follows them when an anchor moves.
 */
#include "lessons/DragDropItems.h"

#include "core/CommandLine.h"
#include "lessons/ArrowW.h"
#include "mainwindow/skin/MyUI.h"
#include "mapview/MapViewTypes.h"
#include "mapview/ViewScene2.h"

#include <QApplication>
#include <QDataStream>
#include <QDomElement>
#include <QDrag>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMimeData>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Written by NewNode::dragData and looked up by readDroppedLabel; the two must use the same key or
// no drop is accepted.
const QString payloadFormat = QStringLiteral("item/data");
const QColor labelGrey(233, 233, 233);
// These colours also serve as states: NewNode::paint compares stateColor with them to decide where
// the subtext goes, so a label must be given exactly these values.
const QColor correctGreen(5, 255, 1);
const QColor wrongRed(254, 0, 0);

double itemDpiScale()
{
    return MyUI::scale();
}

// Relative comparison, with the smaller magnitude as the yardstick: 800 and 800 match, 800 and 801
// do not, as 1e12 is more than 800. Zero matches only an exact zero.
bool fuzzyEqual(double a, double b)
{
    return std::abs(a - b) * 1000000000000.0 <= std::min(std::abs(a), std::abs(b));
}

// A null pixmap has width and height 0 and passes, so a label without a combined picture can still
// be carried.
bool pictureFits(const QPixmap &p)
{
    return p.width() <= LabelPayload::maximumPictureSide
        && p.height() <= LabelPayload::maximumPictureSide;
}

// Places for a label of that size around a rectangle, in steps of half the label and
// clear of keepOff, the nearest first; for where the usual sides are all taken.
void addNearby(QVector<QPointF> *sides, const QRectF &around, const QRectF &keepOff,
    const QSizeF &size, double gap)
{
    // Up to 11 rows by 13 columns, 143 places; column 0 centres the label over the rectangle. The
    // places are appended after the usual sides, so freePlace turns to them only when it found no
    // free one earlier in the list.
    QVector<QPointF> further;
    for (int row = -5; row <= 5; ++row)
        for (int column = -6; column <= 6; ++column) {
            const QPointF at(around.center().x() - size.width() / 2 + column * size.width() / 2,
                around.top() + row * (size.height() + gap) / 2);
            if (!QRectF(at, size).intersects(keepOff))
                further << at;
        }
    const QPointF middle = around.center() - QPointF(size.width() / 2, size.height() / 2);
    // Distance is measured between top left corners, from each place to the one that would centre
    // the label on the rectangle. The stable sort keeps places at equal distance in row order,
    // upper rows first, which makes the choice repeatable.
    std::stable_sort(further.begin(), further.end(), [middle](QPointF p, QPointF q) {
        return QLineF(p, middle).length() < QLineF(q, middle).length();
    });
    *sides += further;
}

} // namespace

// --- LabelPayload

QByteArray LabelPayload::toBytes() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // fromBytes reads the fields back in this same order; a field added, dropped or moved here has
    // to change there as well.
    out << id << name << position << subText << combined << textPixmap << combinedPixmap;
    return bytes;
}

// Resets the object first and fills it from a local copy only after all checks have passed, so a
// failed read leaves a default payload and not a half-filled one.
bool LabelPayload::fromBytes(const QByteArray &bytes)
{
    *this = LabelPayload();
    // The size limit comes before any decoding, so oversized data is turned away without building
    // pictures from it.
    if (bytes.isEmpty() || bytes.size() > maximumBytes)
        return false;
    QDataStream in(bytes);
    LabelPayload p;
    in >> p.id >> p.name >> p.position >> p.subText >> p.combined >> p.textPixmap
        >> p.combinedPixmap;
    // Bytes left over after the last field also count as failure, since they mean the data does
    // not have this layout.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return false;
    // The position is later handed to setPos, so infinities, NaN and coordinates beyond a million
    // either way are refused along with overlong texts and oversized pictures.
    if (p.name.size() > 10000 || p.subText.size() > 10000 || !pictureFits(p.textPixmap)
        || !pictureFits(p.combinedPixmap) || !std::isfinite(p.position.x())
        || !std::isfinite(p.position.y()) || std::abs(p.position.x()) > 1e6
        || std::abs(p.position.y()) > 1e6)
        return false;
    *this = p;
    return true;
}

// Used on entering and again on dropping, so a target signals acceptance only for data it can
// really decode. Text is required because both drop handlers take the shown name from it. When an
// early check fails, the payload is left as the caller passed it.
bool readDroppedLabel(const QGraphicsSceneDragDropEvent *event, LabelPayload *payload)
{
    const QMimeData *data = event->mimeData();
    // A drag that started in another program has no source widget here.
    if (!event->source() || !data || !data->hasText() || !data->hasFormat(payloadFormat))
        return false;
    return payload->fromBytes(data->data(payloadFormat));
}

// --- ItemScene

ItemScene::ItemScene(QObject *parent)
    : QGraphicsScene(parent)
{
}

void ItemScene::slotResizeView(QSize size)
{
    const QRectF r = sceneRect();
    // QGraphicsScene announces a new scene rectangle only when it differs from the old one. If the
    // size is unchanged, the rectangle is moved to -1, -1 first, so that the call below is a real
    // change and listeners still hear of it.
    if (fuzzyEqual(r.width(), size.width()) && fuzzyEqual(r.height(), size.height()))
        setSceneRect(-1, -1, size.width(), size.height());
    setSceneRect(0, 0, size.width(), size.height());
}

// --- NewNode

NewNode::NewNode(int labelId, const QString &labelName, QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , id(labelId)
    , name(labelName)
{
    setFlags(ItemIsMovable | ItemIsSelectable);
    setSelected(false);
    // Every new label fades in over half a second, including the copies made when a label is
    // dropped on a box or back in the tray. The animation is a child of the label and deletes
    // itself when it ends.
    auto *fade = new QPropertyAnimation(this, "opacity", this);
    fade->setStartValue(0.01);
    fade->setEndValue(1.0);
    fade->setDuration(500);
    fade->setEasingCurve(QEasingCurve::OutQuad);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// Sizes the picture from the measured text plus padding. At scale 1 a text 60 wide and 15 high
// gives 80 by 25, with the text starting at 10, 5, which leaves equal margins on both sides.
QPixmap NewNode::renderTextPixmap(const QString &text, const QColor &background)
{
    QFont font(QStringLiteral("Verdana"), 10, QFont::Bold, false);
    const QSizeF size = QFontMetricsF(font).size(Qt::TextSingleLine, text);
    const int boxW = int(std::round(size.width()) + 20 * itemDpiScale());
    const int boxH = int(std::round(size.height()) + 10 * itemDpiScale());
    // The font shrinks only while the text is larger than the padded box, and not below 9 points.
    while (font.pointSize() > 9) {
        const QSize s = QFontMetrics(font).size(Qt::TextSingleLine, text);
        if (s.width() <= boxW && s.height() <= boxH)
            break;
        font.setPointSize(font.pointSize() - 1);
    }
    // At least one pixel each way, because a QPainter cannot be opened on a null pixmap.
    QPixmap pixmap(qMax(1, boxW), qMax(1, boxH));
    QColor fill = background;
    fill.setAlpha(200);
    pixmap.fill(fill);
    QPainter p(&pixmap);
    p.setFont(font);
    p.setPen(Qt::black);
    p.setBrush(QBrush(background));
    p.setRenderHints(
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    p.drawText(QRectF(10 * itemDpiScale(), 5 * itemDpiScale(), boxW, boxH), text, QTextOption());
    return pixmap;
}

void NewNode::setText(const QString &text, const QColor &background)
{
    prepareGeometryChange();
    // A text with an arrow is a correction: the "-> " is cut out of the picture and m_text is left
    // as it was, so neither text() nor the drag text picks up the marker.
    if (text.contains(QLatin1String("->"))) {
        QString shown = text;
        shown.remove(QStringLiteral("-> "));
        textPixmap = renderTextPixmap(shown, background);
        return;
    }
    m_text = text;
    textPixmap = renderTextPixmap(text, background);
}

// An empty text keeps the previous subtext. Without render only the string is stored and subPixmap
// stays as it is; acceptLabel uses this to carry the subtext along without showing it before the
// answer is graded.
void NewNode::setSubText(const QString &text, bool render, const QColor &background)
{
    if (text.isEmpty())
        return;
    subText = text;
    if (render)
        subPixmap = renderTextPixmap(text, background);
}

// Switches the label from text to picture display; a null pixmap leaves it in text display. With
// compose the icon is put to the left of the picture, so iconPixmap must be set before the call.
void NewNode::setCombinedPixmap(const QPixmap &pixmap, bool compose)
{
    if (pixmap.isNull())
        return;
    prepareGeometryChange();
    if (!compose) {
        combinedPixmap = pixmap;
        frameRect = pixmap.rect();
    } else {
        // At scale 1 an icon 20 wide and a picture of 100 by 60 give a joined pixmap of 125 by 60.
        // The frame starts at x = 25, so the state colour outlines the picture and not the icon.
        const double gap = 5 * itemDpiScale();
        QPixmap joined(int(pixmap.width() + iconPixmap.width() + gap), pixmap.height());
        joined.fill(Qt::transparent);
        QPainter p(&joined);
        p.drawPixmap(0, int(4 * itemDpiScale()), iconPixmap);
        p.drawPixmap(int(iconPixmap.width() + gap), 0, pixmap);
        p.end();
        combinedPixmap = joined;
        frameRect = pixmap.rect().translated(int(iconPixmap.width() + gap), 0);
    }
    combined = true;
}

int NewNode::displayWidth() const
{
    return combined ? combinedPixmap.width() : textPixmap.width();
}

// Other code compares with this number: Anchor::freePlace uses it to find corrections among a
// label's children, and finishMove and payload tell tray, anchor and label parents apart by such
// kinds.
int NewNode::type() const
{
    return QGraphicsItem::UserType + 10;
}

QRectF NewNode::boundingRect() const
{
    if (!combinedPixmap.isNull())
        return QRectF(0, 0, combinedPixmap.width(), combinedPixmap.height());
    if (!textPixmap.isNull())
        return QRectF(0, 0, textPixmap.width(), textPixmap.height());
    return QRectF();
}

void NewNode::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!combined) {
        if (!textPixmap.isNull())
            painter->drawPixmap(0, 0, textPixmap);
        return;
    }
    if (combinedPixmap.isNull())
        return;
    painter->drawPixmap(0, 0, combinedPixmap);
    painter->setPen(QPen(stateColor, int(itemDpiScale())));
    painter->setBrush(Qt::transparent);
    painter->drawRect(frameRect);
    if (subPixmap.isNull())
        return;
    // A wrong label carries its subtext above the frame, a correct or black one below it. With any
    // other state colour the subtext is not drawn.
    if (stateColor == wrongRed)
        painter->drawPixmap(frameRect.left(), -subPixmap.height(), subPixmap);
    if (stateColor == correctGreen || stateColor == QColor(Qt::black))
        painter->drawPixmap(frameRect.left(), frameRect.height(), subPixmap);
}

LabelPayload NewNode::payload() const
{
    LabelPayload p;
    p.id = id;
    p.name = name;
    // A docked label's pos() is relative to its anchor and means nothing in the tray, so the
    // remembered tray place travels instead. A label taken from the tray at 10, 40 and docked
    // still reports 10, 40, also after moving on to another box.
    const bool onAnchor = parentItem() && parentItem()->type() == QGraphicsItem::UserType + 1;
    p.position = onAnchor ? listPosition : pos();
    p.subText = subText;
    p.combined = combined;
    p.textPixmap = textPixmap;
    p.combinedPixmap = combinedPixmap;
    return p;
}

QMimeData *NewNode::dragData() const
{
    auto *data = new QMimeData;
    data->setColorData(QColor(Qt::yellow));
    data->setText(m_text);
    data->setData(payloadFormat, payload().toBytes());
    return data;
}

void NewNode::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsObject::mousePressEvent(event);
    setSelected(false);
}

// Does not call the base class, so the label itself stays put while the drag picture follows the
// mouse. The drag begins only beyond the platform's start distance, which keeps clicks and double
// clicks from turning into drags.
void NewNode::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if ((event->screenPos() - event->buttonDownScreenPos(Qt::LeftButton)).manhattanLength()
        < QApplication::startDragDistance())
        return;
    auto *drag = new QDrag(event->widget());
    drag->setMimeData(dragData());
    drag->setPixmap(combined ? combinedPixmap : textPixmap);
    drag->setHotSpot(QPoint(int(15 * itemDpiScale()), int(20 * itemDpiScale())));
    // exec returns after the drop, by which time the target has built its own copy. Only a
    // reported move removes this one; a cancelled or refused drag leaves it where it was.
    if (drag->exec(Qt::MoveAction) == Qt::MoveAction)
        finishMove();
}

// Acts only for labels that sit on an anchor or in the tray. A correction hangs on another label
// and is left alone.
void NewNode::finishMove()
{
    if (!scene() || !parentItem())
        return;
    const int parentKind = parentItem()->type();
    // The anchor has to forget the label before it goes; otherwise it would keep a pointer to a
    // deleted item and go on refusing drops.
    if (parentKind == QGraphicsItem::UserType + 1) {
        if (homeAnchor)
            homeAnchor->releaseLabel();
    } else if (parentKind != QGraphicsItem::UserType + 7) {
        return;
    }
    scene()->removeItem(this);
    // Deferred, because the label's own mouseMoveEvent is still running further up the call stack.
    deleteLater();
}

void NewNode::mouseReleaseEvent(QGraphicsSceneMouseEvent *) { }

void NewNode::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *)
{
    // The subtext is sent only when hasSubText is set, as showResult does for graded labels;
    // otherwise the text is empty. The flag is not part of the payload, so a label rebuilt after a
    // drop does not inherit it.
    emit signalMouseDoubleClick(id, hasSubText ? subText : QString());
}

// --- Anchor

Anchor::Anchor(
    int anchorId, const QString &anchorName, QGraphicsScene *scene, QGraphicsItem *parent)
    : AbstractContent(scene, false, false, parent)
    , currentName(anchorName)
    , correctName(anchorName)
    , m_id(anchorId)
{
    // Without this flag Qt does not report position changes to itemChange, and the bands would
    // stay behind when the anchor moves.
    setFlag(ItemSendsGeometryChanges, true);
    const double s = itemDpiScale();
    resizeContents(QRectF(-10 * s, -10 * s, 20 * s, 20 * s));
}

// Centres the picture on the item's origin, which labelPosition and the bands rely on, and opens
// the anchor for drops.
void Anchor::setPicture(const QPixmap &pixmap)
{
    picture = pixmap;
    resizeContents(
        QRectF(-pixmap.width() / 2.0, -pixmap.height() / 2.0, pixmap.width(), pixmap.height()));
    setAcceptDrops(true);
}

void Anchor::setIcon(const QPixmap &pixmap)
{
    // The first icon wins; later calls change nothing unless the first pixmap was null.
    if (icon.isNull())
        icon = pixmap;
}

void Anchor::setSolution(int sid, const QString &text, const QPixmap &pic)
{
    solutionId = sid;
    solutionText = text;
    solutionPicture = pic;
}

// Returns the label's top left corner in the anchor's own coordinates, whose origin is the middle
// of the flag. The order of the places is the order of preference, as freePlace takes the first
// one that covers nothing.
QPointF Anchor::labelPosition(const QSizeF &label) const
{
    const QRectF b = boundingRect();
    const double gap = 5 * itemDpiScale();
    const QPointF right(b.width() / 2 + gap, -b.height() / 2);
    QGraphicsScene *own = scene();
    if (!own || label.isEmpty())
        return right;
    // Beside the flag on the right as usual; where that would cover a neighbouring flag, pin
    // or docked label, or run off the view or under a panel, the first free place left, above
    // or below the flag, or level with its lower edge. Labels docked earlier stay where they
    // are. Where no place is free, the one that covers least.
    const double top = -b.height() / 2;
    // With a flag of 40 by 30, a label of 80 by 20 and scale 1, the usual place is 25, -15. The
    // others come from up = -40, down = 20, flush = -60, low = -5 and leftX = -105.
    const double up = top - gap - label.height();
    const double down = b.height() / 2 + gap;
    const double flush = b.width() / 2 - label.width();
    const double low = b.height() / 2 - label.height();
    const double leftX = -b.width() / 2 - gap - label.width();
    QVector<QPointF> sides {right, QPointF(leftX, top), QPointF(-b.width() / 2, up),
        QPointF(-b.width() / 2, down), QPointF(flush, up), QPointF(flush, down),
        QPointF(right.x(), low), QPointF(leftX, low)};
    // Where flags crowd, the nearest free place around the flag.
    addNearby(&sides, b, b, label, gap);
    // No own parts are passed, since these places already keep clear of the flag and the label
    // being placed has no position yet.
    return freePlace(label, sides, {});
}

// At scale 1 the constructor makes a pin 20 by 20 while drawContent paints a dot of radius 4.
// Counting only the middle 10 by 10 as taken leaves the empty room around the dot to labels.
QRectF Anchor::flagInScene() const
{
    // A pin shows a small dot only.
    const QRectF frame = sceneBoundingRect();
    const double dot = 5 * itemDpiScale();
    return picture.isNull() ? QRectF(frame.center() - QPointF(dot, dot), QSizeF(2 * dot, 2 * dot))
                            : frame;
}

// Tries the places in order, returns the first that covers nothing and otherwise the one with the
// lowest cost. The places are in this anchor's coordinates, while ownParts and all comparisons are
// in scene coordinates. An empty list gives the point 0, 0.
QPointF Anchor::freePlace(
    const QSizeF &label, const QVector<QPointF> &sides, const QList<QRectF> &ownParts) const
{
    QGraphicsScene *own = scene();
    if (!own || sides.isEmpty())
        return sides.value(0);
    QList<QRectF> taken = ownParts;
    // This anchor is skipped, so whatever of its own must stay uncovered has to come in through
    // ownParts.
    for (QGraphicsItem *item : own->items()) {
        if (item == this || item->type() != type())
            continue;
        auto *other = static_cast<const Anchor *>(item);
        taken << other->flagInScene();
        if (!other->dockedLabel)
            continue;
        // The label and its correction each on their own, as they may lie on different sides.
        taken << other->dockedLabel->sceneBoundingRect();
        for (QGraphicsItem *part : other->dockedLabel->childItems())
            if (part->type() == other->dockedLabel->type())
                taken << part->sceneBoundingRect();
    }
    QRectF shown;
    QList<QRectF> panels;
    // Only the first view counts. Without a view, shown stays empty and places are judged by flags
    // and labels alone.
    if (QGraphicsView *view = own->views().value(0)) {
        QWidget *port = view->viewport();
        shown = view->mapToScene(port->rect()).boundingRect();
        // Panels are the visible child widgets that are windows of their own. Their frame is in
        // global coordinates and goes through the viewport to the scene, so that it can be
        // compared with the label.
        for (QWidget *w : view->window()->findChildren<QWidget *>()) {
            if (!w->isWindow() || !w->isVisible())
                continue;
            const QRect g = w->frameGeometry();
            panels << view->mapToScene(QRect(port->mapFromGlobal(g.topLeft()), g.size()))
                          .boundingRect();
        }
    }
    const auto area = [](const QRectF &r) { return r.isEmpty() ? 0.0 : r.width() * r.height(); };
    QPointF best = sides.first();
    // Negative means that no place has been rated yet.
    double least = -1;
    for (const QPointF &at : sides) {
        // A pixel apart, as the view rounds the edges outwards.
        const QRectF mine = mapRectToScene(QRectF(at, label)).adjusted(-1.5, -1.5, 1.5, 1.5);
        // Off the view or under a panel a label cannot be read at all.
        double covered = shown.isEmpty() ? 0 : 1e6 * (area(mine) - area(mine & shown));
        for (const QRectF &p : qAsConst(panels))
            covered += 1e6 * area(mine & p);
        // Overlap costs its plain area, at least 1, so even a sliver rules a place out as free.
        // Hidden area weighs a million times more: covering a 100 by 30 label costs 3000, one
        // hidden unit costs 1000000.
        for (const QRectF &r : qAsConst(taken))
            if (r.intersects(mine))
                covered += std::max(area(mine & r), 1.0);
        if (covered == 0)
            return at;
        // Strictly less, so among equal costs the earlier and thus preferred place stays.
        if (least < 0 || covered < least) {
            least = covered;
            best = at;
        }
    }
    return best;
}

// Needs a docked label that already has its position and pictures, as all places are measured from
// its rectangle. The result is in the anchor's coordinates; showResult converts it, because the
// correction is a child of the label.
QPointF Anchor::correctionPosition(const QSizeF &size) const
{
    const QRectF b = boundingRect();
    const QRectF l = dockedLabel->mapRectToParent(dockedLabel->boundingRect());
    const double gap = 7 * itemDpiScale();
    const double rise = 3 * itemDpiScale();
    // For a label at 25, -15 of 80 by 20 on a flag 40 wide, at scale 1 and with a correction 60
    // wide: beside = 112, before = -42, under = 8, flagLeft = -87 and flagRight = 112.
    const double beside = l.right() + gap;
    const double before = l.left() - gap - size.width();
    const double under = l.bottom() + rise;
    const double over = l.top() - rise - size.height();
    const double flagLeft = std::min(l.left(), -b.width() / 2) - gap - size.width();
    const double flagRight = std::max(l.right(), b.width() / 2) + gap;
    // Behind the label as usual; else before it (a label left of its flag takes it further
    // left, off the flag), under or over it, or beyond the flag on either side.
    QVector<QPointF> sides {l.x() < 0 ? QPointF(before, l.top()) : QPointF(beside, l.top()),
        l.x() < 0 ? QPointF(beside, l.top()) : QPointF(before, l.top()), QPointF(l.left(), under),
        QPointF(l.left(), over), QPointF(l.right() - size.width(), under),
        QPointF(l.right() - size.width(), over), QPointF(flagLeft, l.top()),
        QPointF(flagRight, l.top()), QPointF(-b.width() / 2, b.bottom() + rise),
        QPointF(-b.width() / 2, b.top() - rise - size.height()),
        QPointF(b.width() / 2 - size.width(), b.bottom() + rise),
        QPointF(b.width() / 2 - size.width(), b.top() - rise - size.height())};
    // Where labels crowd, the nearest free place around the label.
    addNearby(&sides, l, l | b, size, rise);
    return freePlace(
        size, sides, {flagInScene(), dockedLabel->mapRectToScene(dockedLabel->boundingRect())});
}

// Makes the anchor ready for the next label. It does not delete the old one; finishMove does that.
void Anchor::releaseLabel()
{
    setAcceptDrops(true);
    dockedLabel = nullptr;
    docked = false;
}

// Takes over a dropped label, reusing the docked one if there is one. currentName must be set
// beforehand, as it becomes the label's text; dropEvent does so.
void Anchor::acceptLabel(const LabelPayload &p)
{
    if (!dockedLabel) {
        dockedLabel = new NewNode(p.id, p.name, this);
        if (p.combined)
            connect(dockedLabel, &NewNode::signalMouseDoubleClick, this,
                &Anchor::signalMouseDoubleClick);
    }
    // setText also renders a picture, so the one from the payload has to be assigned after it to
    // win.
    dockedLabel->setText(currentName, labelGrey);
    dockedLabel->setSubText(p.subText, false, Qt::white);
    dockedLabel->homeAnchor = this;
    dockedLabel->listPosition = p.position;
    dockedLabel->textPixmap = p.textPixmap;
    if (p.combined)
        dockedLabel->setCombinedPixmap(p.combinedPixmap, false);
    // Placed once its size is known.
    dockedLabel->setPos(labelPosition(dockedLabel->boundingRect().size()));
    docked = true;
    // One label per box: further drops are refused until releaseLabel opens the anchor again.
    setAcceptDrops(false);
    setZValue(501);
}

// Returns 0 for unanswered, 1 for correct and 2 for wrong.
int Anchor::evaluate()
{
    if (!docked || !dockedLabel) {
        // An empty box counts as unanswered and shows the answer as wrong.
        setResult(false);
        return 0;
    }
    NewNode *label = dockedLabel;
    // The name counts as well as the id, so spots that share a name accept each other's labels:
    // label 7 is right on anchor 4 if its name equals that anchor's correctName.
    const bool correct = label->id == m_id || label->name == correctName;
    setResult(correct);
    return correct ? 1 : 2;
}

void Anchor::setResult(bool correct)
{
    result = correct ? 1 : 2;
    showResult();
    update();
}

// Reads result, so setResult must store it first. A correct label is recoloured and gets its
// solution text; any other outcome marks the label as wrong and adds a correction.
void Anchor::showResult()
{
    if (result == 1) {
        stateColor = correctGreen;
        if (dockedLabel) {
            dockedLabel->setText(dockedLabel->text(), stateColor);
            // With neither flag set, Qt's base press handler ignores the press, so an ordinary
            // press on a graded label no longer starts a drag.
            dockedLabel->setFlag(ItemIsSelectable, false);
            dockedLabel->setFlag(ItemIsMovable, false);
            dockedLabel->stateColor = stateColor;
            dockedLabel->setSubText(solutionText, true, Qt::white);
            dockedLabel->hasSubText = true;
        }
    } else {
        stateColor = wrongRed;
        QString text = tr("...");
        QString sub;
        const bool made = !dockedLabel;
        if (dockedLabel) {
            text = dockedLabel->text();
            sub = dockedLabel->subText;
        } else {
            dockedLabel = new NewNode(m_id, correctName, this);
        }
        dockedLabel->hasSubText = true;
        dockedLabel->setSubText(sub, true, stateColor);
        dockedLabel->stateColor = wrongRed;
        dockedLabel->setText(text, wrongRed);
        // Only the label made here needs a place, and only after setText has given it a size. A
        // label the pupil docked stays where it was.
        if (made)
            dockedLabel->setPos(labelPosition(dockedLabel->boundingRect().size()));
        dockedLabel->setFlag(ItemIsSelectable, false);
        dockedLabel->setFlag(ItemIsMovable, false);
        auto *correction = new NewNode(solutionId, solutionText, dockedLabel);
        correction->setPos(dockedLabel->displayWidth() + 7 * itemDpiScale(), 0);
        // Must come before setCombinedPixmap, which builds the icon into the joined picture.
        correction->iconPixmap = icon;
        correction->setText(QStringLiteral("-> ") + correctName, labelGrey);
        // Without a solution picture the correction stays a plain text label and reports no double
        // clicks.
        if (!solutionPicture.isNull()) {
            correction->hasSubText = true;
            correction->setCombinedPixmap(solutionPicture, true);
            correction->setSubText(solutionText, true, Qt::white);
            connect(correction, &NewNode::signalMouseDoubleClick, this,
                &Anchor::signalMouseDoubleClick);
        }
        correction->setFlag(ItemIsSelectable, false);
        correction->setFlag(ItemIsMovable, false);
        // The wrong label keeps its place; its correction goes where it covers nothing.
        correction->setPos(
            dockedLabel->mapFromParent(correctionPosition(correction->boundingRect().size())));
    }
    // The band takes on the result colour and passes it to its first item. The check of the item's
    // kind is what makes the cast to Anchor valid, as a band can join other graphics items too.
    if (Arrow *arrow = firstArrow()) {
        arrow->fillColor = stateColor;
        if (arrow->firstItem && arrow->firstItem->type() == QGraphicsItem::UserType + 1)
            static_cast<Anchor *>(arrow->firstItem)->stateColor = stateColor;
        arrow->update();
    }
}

QString Anchor::contentName() const
{
    return tr("Anker");
}

void Anchor::drawContent(QPainter *painter, const QRect &r, bool)
{
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const double s = itemDpiScale();
    if (!picture.isNull()) {
        painter->setPen(QPen(Qt::darkGray, 0.9 * s));
        painter->setBrush(QBrush(stateColor));
        // The filled rectangle sticks out by 2 units times the scale on each side of the picture,
        // so the state colour remains visible as a border around it.
        painter->drawRect(QRectF(r).adjusted(-2 * s, -2 * s, 2 * s, 2 * s));
        painter->drawPixmap(QRect(r.x(), r.y(), r.width(), r.height()), picture);
    } else {
        painter->setPen(QPen(Qt::black, 0.9 * s));
        painter->setBrush(QBrush(stateColor));
        painter->drawEllipse(QRectF(r).center(), 4 * s, 4 * s);
        painter->setPen(Qt::transparent);
        painter->setBrush(Qt::transparent);
    }
}

void Anchor::toXml(QDomElement element, const ItemXmlSizes *sizes) const
{
    AbstractContent::toXml(element, sizes);
    element.setTagName(QStringLiteral("anker"));
}

void Anchor::selectionChanged(bool selected)
{
    setSelected(selected);
}

// This value is compared as a plain number in NewNode::payload, NewNode::finishMove and
// showResult, so a change here must be made there too.
int Anchor::type() const
{
    return QGraphicsItem::UserType + 1;
}

void Anchor::slotTriggerRightClick()
{
    // Reports where the button went down, not where the mouse is when the delay ends.
    emit signalRequestContextMenu(pressPosition, this);
}

QVariant Anchor::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // The band follows once the new position holds.
    if (change == ItemPositionHasChanged)
        for (Arrow *arrow : qAsConst(arrows))
            arrow->updatePosition();
    return value;
}

void Anchor::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    LabelPayload p;
    event->setAccepted(readDroppedLabel(event, &p));
}

void Anchor::dragLeaveEvent(QGraphicsSceneDragDropEvent *) { }

void Anchor::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    LabelPayload p;
    if (readDroppedLabel(event, &p)) {
        // Has to precede acceptLabel, which uses currentName as the label's text.
        currentName = event->mimeData()->text();
        acceptLabel(p);
        // The source label sees this action as the result of its drag and removes itself; with
        // another action it would remain beside the new copy.
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
    update();
}

void Anchor::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsObject::mousePressEvent(event);
    moved = false;
    if (event->button() == Qt::LeftButton) {
        pressPosition = event->scenePos();
    } else if (event->button() == Qt::RightButton && !picture.isNull()) {
        pressPosition = event->scenePos();
        // The anchor is the timer's context object, so nothing is called if the anchor is deleted
        // within the delay.
        QTimer::singleShot(150, this, &Anchor::slotTriggerRightClick);
    }
}

void Anchor::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if (CommandLine::isTutorMode()) {
        moved = true;
    } else {
        const QPoint now = event->scenePos().toPoint();
        const QPoint start = pressPosition.toPoint();
        // Up to 5 scene units in each direction still counts as a click: 5, 5 is no move, 6, 0 is
        // one. The test is repeated on each mouse move, so coming back near the start clears it
        // again.
        moved = !(qAbs(now.x() - start.x()) <= 5 && qAbs(now.y() - start.y()) <= 5);
    }
    QGraphicsObject::mouseMoveEvent(event);
}

void Anchor::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    QGraphicsObject::mouseReleaseEvent(event);
    setSelected(false);
    if (!moved)
        return;
    moved = false;
    // In tutor mode a moved anchor's position is also handed to the scene for storing, provided
    // that the scene is a ViewScene2.
    if (CommandLine::isTutorMode())
        if (auto *vs = dynamic_cast<ViewScene2 *>(scene()))
            vs->storeItemPosition(this, pos());
    if (Arrow *arrow = firstArrow()) {
        arrow->updatePosition();
        // Records the distance between the two ends as it stands after the move, first minus
        // second.
        if (arrow->firstItem && arrow->secondItem)
            arrow->offset = arrow->firstItem->pos() - arrow->secondItem->pos();
    }
}

// --- Arrow

Arrow::Arrow(
    QGraphicsItem *first, QGraphicsItem *second, QGraphicsItem *parent, QGraphicsScene *scene)
    : QGraphicsLineItem(parent)
    , firstItem(first)
    , secondItem(second)
{
    setFlag(ItemIsSelectable, true);
    setPen(QPen(QBrush(lineColor), 2 * itemDpiScale(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (scene)
        scene->addItem(this);
}

void Arrow::updatePosition()
{
    if (!firstItem || !secondItem)
        return;
    // Mode 1 aims at half the width and height from each origin, the middle of an item whose
    // rectangle starts at 0, 0. Otherwise the line joins the origins, which for an Anchor is its
    // middle.
    if (mode == 1) {
        const QRectF a = firstItem->boundingRect();
        const QRectF b = secondItem->boundingRect();
        setLine(QLineF(mapFromItem(firstItem, QPointF(a.width() / 2, a.height() / 2)),
            mapFromItem(secondItem, QPointF(b.width() / 2, b.height() / 2))));
    } else {
        setLine(QLineF(mapFromItem(firstItem, 0, 0), mapFromItem(secondItem, 0, 0)));
    }
}

QRectF Arrow::boundingRect() const
{
    return connector::bounds(line(), pen());
}

// Adds the painted band to the hit area, so the whole band reacts to the mouse and not just its
// line. The polygon comes from paint; until the first painting only the line counts.
QPainterPath Arrow::shape() const
{
    QPainterPath path = QGraphicsLineItem::shape();
    path.addPolygon(band);
    return path;
}

void Arrow::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!firstItem || !secondItem)
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (mode == 1) {
        painter->setPen(connector::centreLinePen(itemDpiScale()));
        updatePosition();
        painter->drawLine(line());
        return;
    }
    // The ends are looked up at each painting, so the band is right even if an item moved without
    // calling updatePosition.
    const QPointF p1 = mapFromItem(secondItem, 0, 0);
    const QPointF p2 = mapFromItem(firstItem, 0, 0);
    setLine(QLineF(p1, p2));
    band = connector::paintBand(painter, p1, p2, fillColor, itemDpiScale());
}

int Arrow::type() const
{
    return ItemKindArrow;
}

void Arrow::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Passes the press on to whatever lies beneath, although the band is flagged as selectable.
    event->ignore();
}

// --- panels

GraphicsObjectPrivate::GraphicsObjectPrivate(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
}

QRectF GraphicsObjectPrivate::boundingRect() const
{
    return QRectF(0, 0, panelWidth, panelHeight);
}

void GraphicsObjectPrivate::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(panelColor));
    painter->drawRect(boundingRect());
}

void GraphicsObjectPrivate::slotSceneRectChanged(const QRectF &rect)
{
    // Must come before the size changes, as boundingRect depends on it and the scene would
    // otherwise keep a stale index. Only the size of the rectangle is used, not its origin.
    prepareGeometryChange();
    panelWidth = rect.width();
    panelHeight = rect.height();
}

SolutionItem2::SolutionItem2(QGraphicsItem *parent)
    : GraphicsObjectPrivate(parent)
{
}

void SolutionItem2::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (scene())
        scene()->clearSelection();
    GraphicsObjectPrivate::mousePressEvent(event);
}

ExerciseItem2::ExerciseItem2(QGraphicsItem *parent)
    : GraphicsObjectPrivate(parent)
{
    setAcceptDrops(true);
}

int ExerciseItem2::type() const
{
    // NewNode::finishMove knows the tray by this number and would not remove a dragged label from
    // it if the two differed.
    return QGraphicsItem::UserType + 7;
}

void ExerciseItem2::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    if (scene())
        scene()->clearSelection();
    for (QGraphicsItem *child : childItems())
        if (child->isSelected())
            child->setSelected(false);
    GraphicsObjectPrivate::mousePressEvent(event);
}

void ExerciseItem2::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    GraphicsObjectPrivate::mouseReleaseEvent(event);
}

void ExerciseItem2::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    LabelPayload p;
    event->setAccepted(readDroppedLabel(event, &p));
}

void ExerciseItem2::dragLeaveEvent(QGraphicsSceneDragDropEvent *) { }

// Rebuilds the label in the tray from the payload. It returns to the place it had there before,
// wherever in the tray the mouse is released.
void ExerciseItem2::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    LabelPayload p;
    if (readDroppedLabel(event, &p)) {
        lastDropText = event->mimeData()->text();
        auto *label = new NewNode(p.id, p.name, this);
        label->setText(lastDropText, labelGrey);
        // Replaces the picture that setText has just rendered, so the label looks the same as
        // before the drag.
        label->textPixmap = p.textPixmap;
        if (p.combined) {
            label->setCombinedPixmap(p.combinedPixmap, false);
            label->setSubText(p.subText, false, Qt::white);
            connect(label, &NewNode::signalMouseDoubleClick, this,
                &ExerciseItem2::signalMouseDoubleClick);
        }
        label->setPos(p.position);
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
    update();
}
