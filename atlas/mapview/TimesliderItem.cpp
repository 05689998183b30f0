/*
 * Draws the time slider panel and handles its input, with a knob, step buttons and layout buttons
 * as child items. markPositions() turns marks into track offsets kept in m_ticks, which paint()
 * and labelPositions() combine with m_labels. The knob holds itself on the track in itemChange()
 * and signals offsets from the track's left end. slotClickedItem() sets the layout and, with it,
 * whether the slider is enabled. A new series of marks needs reset() first, because
 * markPositions() appends to the ticks already there.
 */
#include "mapview/TimesliderItem.h"

#include "annotation/ClickItems.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"

#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cmath>

namespace {

constexpr double trackLeft = 30;
constexpr double trackLength = 270;

double s()
{
    return MyUI::scale();
}

// Entry i of both tables belongs to m_layoutButtons[i], so a reordering has to be made in both.
constexpr int layoutIds[3] = {16, 15, 14};
const char *const layoutIcons[3] = {"ueberblenden", "split-horizontal", "split-vertikal"};

ClickItem3 *makeStepButton(int id, const char *icon, QGraphicsItem *parent)
{
    auto *button = new ClickItem3(id, parent);
    button->setPixmap(IconStore::icon(QLatin1String(icon))
                          .scaledToHeight(int(14 * s()), Qt::SmoothTransformation));
    return button;
}

} // namespace

SliderItem::SliderItem(QGraphicsItem *parent)
    : QGraphicsPixmapItem(parent)
{
    // ItemSendsGeometryChanges makes Qt call itemChange() for position changes. Without it a drag
    // or setValue() could move the knob off the track.
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    setActive(true);
}

void SliderItem::setPixmaps(const QPixmap &normal, const QPixmap &disabled)
{
    m_normal = normal;
    m_disabled = disabled;
    setPixmap(normal);
}

void SliderItem::setEnabled(bool enabled)
{
    QGraphicsPixmapItem::setEnabled(enabled);
    setPixmap(enabled ? m_normal : m_disabled);
}

// Takes a scaled offset from the track's left end, not a position in the panel. setPos() passes
// through itemChange(), which limits the result to the track.
void SliderItem::setValue(float x)
{
    setPos(trackLeft * s() + x, y());
    emit signalSliderMoved(x);
}

float SliderItem::value() const
{
    return float(pos().x() - trackLeft * s());
}

// Rewrites a proposed position before Qt applies it: y is pinned and x is held between the track's
// ends. At scale 1 the parent is 330 wide, so the right limit is 330 - 30 = 300, the same as 30 +
// 270 without a parent.
QVariant SliderItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemPositionChange) {
        QPointF p = value.toPointF();
        const double right = parentItem() ? parentItem()->boundingRect().width() - trackLeft * s()
                                          : (trackLeft + trackLength) * s();
        p.setY(43 * s());
        p.setX(qBound(trackLeft * s(), p.x(), right));
        return p;
    }
    return QGraphicsPixmapItem::itemChange(change, value);
}

void SliderItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsPixmapItem::mousePressEvent(event);
}

void SliderItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // The base class moves the knob first, so value() already gives the new, limited offset.
    QGraphicsPixmapItem::mouseMoveEvent(event);
    emit signalSliderMoved(value());
}

void SliderItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsPixmapItem::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit signalSliderReleased(value());
}

void SliderItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // Clearing the selected state in a copy of the option keeps Qt from drawing its dashed
    // selection outline around the knob.
    QStyleOptionGraphicsItem plain(*option);
    plain.state &= ~QStyle::State_Selected;
    QGraphicsPixmapItem::paint(painter, &plain, widget);
}

// The controller may be null; the layout buttons still drive the panel then. The string-based
// connections are resolved at run time, so a controller needs slots with exactly these names and
// signatures.
TimesliderItem::TimesliderItem(QObject *controller, QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , m_labelFont(QStringLiteral("Verdana"), 8)
    , m_nextButton(makeStepButton(1, "next", this))
    , m_previousButton(makeStepButton(0, "prev", this))
    , m_knob(new SliderItem(this))
{
    m_previousButton->setPos(7 * s(), 47 * s());
    m_nextButton->setPos(330 * s() - m_nextButton->boundingRect().width() - 8 * s(), 47 * s());
    if (controller) {
        for (ClickItem3 *button : {m_nextButton, m_previousButton})
            connect(button, SIGNAL(signalClicked(int)), controller, SLOT(slotClickedItem(int)));
    }
    m_knob->setPixmaps(IconStore::icon(QStringLiteral("slidercontrol")),
        IconStore::icon(QStringLiteral("slidercontrol_disabled")));
    // The transform shifts the drawn knob to lie around pos().x(), while the position itself still
    // stands for the value. An even width makes the half a whole number: 17 becomes 16 and gives
    // -8, before the further scaled unit.
    int w = m_knob->pixmap().width();
    if (w % 2)
        w -= 1;
    m_knob->setTransform(QTransform::fromTranslate(-w / 2.0 - 1 * s(), -5 * s()));
    m_knob->setPos(trackLeft * s(), 43 * s());
    if (controller)
        connect(this, SIGNAL(signalResetPosition()), controller, SLOT(slotResetPosition()));
    const int m = int(4 * s());
    double y = 5 * s();
    for (int i = 0; i < 3; ++i) {
        const QPixmap icon = IconStore::icon(QLatin1String(layoutIcons[i]));
        auto *button = new ClickItem3(layoutIds[i], this);
        button->setPixmap(IconStore::framedPixmap(icon, Qt::transparent, m));
        button->setCheckedPixmap(IconStore::framedPixmap(icon, skinColor(140), m));
        button->setPos(16 * s() - m, y);
        y += button->boundingRect().height();
        if (controller)
            connect(button, SIGNAL(signalClicked(int)), controller, SLOT(slotClickedItem(int)));
        connect(button, &ClickItem2::signalClicked, this, &TimesliderItem::slotClickedItem);
        m_layoutButtons[i] = button;
    }
    // This must follow the loop: slotClickedItem() goes through all three entries of
    // m_layoutButtons, which hold no valid pointers until the loop has filled them.
    slotClickedItem(16);
    for (ClickItem3 *button : m_layoutButtons)
        button->hide();
}

ClickItem3 *TimesliderItem::layoutButton(int id) const
{
    for (int i = 0; i < 3; ++i) {
        if (layoutIds[i] == id)
            return m_layoutButtons[i];
    }
    return nullptr;
}

// The sign decides the direction: 2.5 becomes floor(3.0) = 3 and -2.5 becomes ceil(-3.0) = -3,
// where adding 0.5 and flooring would give -2.
int TimesliderItem::roundMark(float value)
{
    return int(value > 0 ? std::floor(value + 0.5f) : std::ceil(value - 0.5f));
}

QRectF TimesliderItem::boundingRect() const
{
    return QRectF(0, 0, 330 * s(), 104 * s());
}

void TimesliderItem::setSliderEnabled(bool enabled)
{
    m_enabled = enabled;
    m_nextButton->setEnabled(enabled);
    m_previousButton->setEnabled(enabled);
    m_knob->setEnabled(enabled);
}

void TimesliderItem::setLayoutButtonEnabled(int id, bool enabled)
{
    if (id != 14 && id != 15)
        return;
    layoutButton(id)->setEnabled(enabled);
}

bool TimesliderItem::isLayoutButtonEnabled(int id) const
{
    const ClickItem3 *button = layoutButton(id);
    return button && button->isEnabled();
}

// Makes the layout buttons act as a radio group; other ids, such as the step buttons' 0 and 1,
// change nothing. Choosing 14 or 15 also disables the knob and the step buttons.
void TimesliderItem::slotClickedItem(int id)
{
    if (id != 14 && id != 15 && id != 16)
        return;
    m_layout = id;
    for (int i = 0; i < 3; ++i) {
        m_layoutButtons[i]->setChecked(layoutIds[i] == id);
        m_layoutButtons[i]->update();
    }
    setSliderEnabled(id == 16);
    update();
}

void TimesliderItem::reset()
{
    slotClickedItem(16);
    m_ticks.clear();
    update();
}

void TimesliderItem::setLabels(const QStringList &labels)
{
    if (labels != m_labels)
        m_labels = labels;
    // The rectangles run parallel to m_labels, since labelPositions() looks up a label's width by
    // its index.
    m_labelRects.clear();
    const QFontMetricsF metrics(m_labelFont);
    for (const QString &label : qAsConst(m_labels))
        m_labelRects.append(metrics.boundingRect(label));
    update();
}

// Places each mark by its share of the span from first to last. With first 1900, middle {1950} and
// last 2000 at scale 1, the offsets are 135 and 270. An empty middle yields no marks, not even
// last. The divisor is last - first, so the two must differ. The ticks keep their fractions for
// painting, while the returned positions are rounded.
QList<int> TimesliderItem::markPositions(int first, const QList<int> &middle, int last)
{
    QList<int> positions;
    if (middle.isEmpty())
        return positions;
    QList<int> marks = middle;
    marks.append(last);
    for (int m : qAsConst(marks)) {
        const float p = float(trackLength * s() * float(m - first) / float(last - first));
        m_ticks.append(p);
        positions.append(roundMark(p));
    }
    update();
    return positions;
}

bool TimesliderItem::labelShown(int i) const
{
    return m_fullDrawing || i == 0 || i == m_labels.size() - 1;
}

QList<QPointF> TimesliderItem::labelPositions() const
{
    QList<QPointF> points;
    const int baseline = int(85 * s());
    const int count = m_labels.size();
    for (int i = 0; i < count; ++i) {
        if (!labelShown(i)) {
            // The null point holds the place of a hidden label, so paint() can use one index for
            // points and labels.
            points.append(QPointF());
            continue;
        }
        const qreal width = m_labelRects.value(i).width();
        int x;
        // The first label starts at the track's left end and the last one ends at its right end.
        // Those between are centred near a tick: label i belongs to tick i - 1, as the first label
        // has none. At scale 1 a tick at 135 and a width of 40 give 30 + 135 - 1 - 20 = 144.
        if (i == 0)
            x = int(trackLeft * s());
        else if (i == count - 1)
            x = int(300 * s() - width);
        else
            x = int(trackLeft * s() + m_ticks.value(i - 1) - s() - width / 2);
        points.append(QPointF(x, baseline));
    }
    return points;
}

void TimesliderItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const double sc = s();
    const QRectF b = boundingRect();
    const qreal w = b.width();
    const qreal h = b.height();
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(199, 227, 239, 200));
    painter->drawRect(b);
    if (m_fullDrawing) {
        QLinearGradient header(QPointF(0, 0), QPointF(330 * sc, 25 * sc));
        header.setColorAt(0, skinColor(140));
        header.setColorAt(1, skinColor(141));
        painter->fillRect(QRectF(0, 0, 330 * sc, 25 * sc), header);
        painter->setBrush(Qt::black);
        painter->drawRect(QRectF(0, 0, sc, h));
        painter->drawRect(QRectF(w - sc, 0, sc, h));
        painter->drawRect(QRectF(0, 0, w, sc));
        painter->drawRect(QRectF(0, h - sc, w, sc));
        painter->setBrush(Qt::white);
        painter->drawRect(QRectF(sc, sc, sc, h - 2 * sc));
        painter->drawRect(QRectF(w - 2 * sc, sc, sc, h - 2 * sc));
        painter->drawRect(QRectF(sc, sc, w - 2 * sc, sc));
        painter->drawRect(QRectF(sc, h - 2 * sc, w - 2 * sc, sc));
    }
    const int alpha = m_enabled ? 255 : 128;
    QPen trackPen(QColor(255, 255, 255, alpha));
    trackPen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(trackPen);
    const QRectF track(trackLeft * sc, 47 * sc, trackLength * sc, 13 * sc);
    QLinearGradient fill(track.topLeft(), track.bottomLeft());
    fill.setColorAt(0, QColor(134, 134, 134, alpha));
    fill.setColorAt(1, QColor(172, 172, 172, alpha));
    painter->setBrush(fill);
    painter->drawRect(track);
    if (!m_ticks.isEmpty()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::white);
        // The last tick is left out: it lies at the track's right end, where an end post is drawn
        // afterwards.
        for (int i = 0; i + 1 < m_ticks.size(); ++i)
            painter->drawRect(
                QRectF(trackLeft * sc + m_ticks.at(i) - sc, 47 * sc, 3 * sc, 13 * sc));
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(96, 100, 99));
    painter->drawRect(QRectF(29 * sc, 42 * sc, sc, 24 * sc));
    painter->drawRect(QRectF(299 * sc, 42 * sc, sc, 24 * sc));
    if (!m_labels.isEmpty()) {
        painter->setPen(Qt::black);
        painter->setFont(m_labelFont);
        const QList<QPointF> points = labelPositions();
        for (int i = 0; i < m_labels.size(); ++i) {
            if (!labelShown(i))
                continue;
            painter->drawText(points.at(i), m_labels.at(i));
        }
    }
    painter->restore();
}

void TimesliderItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_enabled)
        event->accept();
    QGraphicsObject::mousePressEvent(event);
}

void TimesliderItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_enabled)
        event->accept();
    QGraphicsObject::mouseMoveEvent(event);
}

void TimesliderItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    emit signalResetPosition();
    QGraphicsObject::mouseReleaseEvent(event);
}
