/*
 * Draws coloured strips over a scroll bar's groove and lets the slider settle on an item boundary.
 * Highlight and priority changes set a pending flag through requestRepaint; the next paint sees
 * it, works out the winning category of each position once and then draws from that cache.
 * Separately, a value change or mouse release restarts a one-shot timer, and slotScrollbarTimer
 * starts the glide when it runs out. Both halves use the overlay's itemWidth, so it has to match
 * the view's cells.
 */
#include "browser/HighlightScrollBar.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace {

const int kIdleMs = 1000;
const int kGlideMs = 1000;

} // namespace

HighlightScrollBarOverlay::HighlightScrollBarOverlay(HighlightScrollBar *bar)
    : QWidget(bar)
    , m_bar(bar)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

// The flag also marks the cache as stale, and only rebuildHighlightCache resets it. While the
// overlay is hidden it stays set, so the changes collected meanwhile are taken up by the first
// paint after showing.
void HighlightScrollBarOverlay::requestRepaint()
{
    if (repaintPending)
        return;
    repaintPending = true;
    QTimer::singleShot(0, this, [this] { update(); });
}

void HighlightScrollBarOverlay::rebuildHighlightCache()
{
    if (!repaintPending)
        return;
    highlightCache.clear();
    for (auto it = highlights.constBegin(); it != highlights.constEnd(); ++it) {
        const int category = it.key();
        for (const int position : it.value()) {
            const int current = highlightCache.value(position, 0);
            if (!highlightCache.contains(position))
                highlightCache.insert(position, 0);
            // A missing priority counts as 0, and only a strictly higher one replaces the current
            // category. With priority 1 for category 0 and 5 for category 2, a position in both
            // sets ends as 2 whichever comes first.
            if (priorities.value(current, 0) < priorities.value(category, 0))
                highlightCache.insert(position, category);
        }
    }
    repaintPending = false;
}

void HighlightScrollBarOverlay::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    rebuildHighlightCache();
    if (highlightCache.isEmpty())
        return;
    const QRect groove = m_bar->grooveRect();
    // For a range that starts at 0, maximum plus pageStep is the content's length: 900 + 300 with
    // items 100 wide gives 12 items. minimumItemCount can raise that, which keeps the strips of a
    // short list narrow.
    const int perWidth = (m_bar->maximum() + m_bar->pageStep()) / std::max(1, itemWidth);
    const int itemCount = int(std::max(float(perWidth), minimumItemCount));
    // No room for any item: nothing to place.
    if (itemCount <= 0)
        return;
    const int span = groove.right() - groove.left() + 1;
    const int stripWidth = span / itemCount;
    QHash<int, QVector<QRect>> strips;
    for (auto it = highlightCache.constBegin(); it != highlightCache.constEnd(); ++it) {
        // Each item gets an equal share of the groove: with 12 items on 240 pixels a strip is 20
        // wide, and position 3 starts 61 pixels right of the groove's left edge.
        const int left
            = int(groove.left() + 1 + double(it.key()) / double(itemCount) * double(span));
        strips[it.value()].append(
            QRect(QPoint(left, groove.top() - 1), QPoint(left + stripWidth - 1, groove.top() + 1)));
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (auto it = strips.constBegin(); it != strips.constEnd(); ++it) {
        if (!colours.contains(it.key()))
            colours.insert(it.key(), QColor());
        const QColor colour = colours.value(it.key());
        for (const QRect &r : it.value())
            painter.fillRect(r, colour);
    }
}

HighlightScrollBar::HighlightScrollBar(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent)
    , view(parent)
    , m_overlay(new HighlightScrollBarOverlay(this))
    , m_idleTimer(new QTimer)
{
    m_idleTimer->setSingleShot(true);
    m_idleTimer->setInterval(kIdleMs);
    connect(m_idleTimer, &QTimer::timeout, this, &HighlightScrollBar::slotScrollbarTimer);
    connect(this, &QScrollBar::valueChanged, this, &HighlightScrollBar::slotValueChanged);
}

HighlightScrollBar::~HighlightScrollBar()
{
    // The timer has no parent and would leak without this. The animation is null until the first
    // glide, which delete accepts.
    delete m_snapAnimation;
    delete m_idleTimer;
}

void HighlightScrollBar::setItemWidth(int width)
{
    if (m_overlay)
        m_overlay->itemWidth = width;
}

void HighlightScrollBar::setMinimumItemCount(float count)
{
    if (m_overlay)
        m_overlay->minimumItemCount = count;
}

void HighlightScrollBar::setHighlightColor(int category, const QColor &colour)
{
    if (m_overlay)
        m_overlay->colours.insert(category, colour);
}

void HighlightScrollBar::setHighlightPriority(int category, int priority)
{
    if (!m_overlay)
        return;
    m_overlay->priorities.insert(category, priority);
    m_overlay->requestRepaint();
}

void HighlightScrollBar::insertHighlight(int category, int position)
{
    if (!m_overlay)
        return;
    m_overlay->highlights[category].insert(position);
    m_overlay->requestRepaint();
}

void HighlightScrollBar::insertHighlights(int category, const QSet<int> &positions)
{
    if (!m_overlay)
        return;
    m_overlay->highlights[category].unite(positions);
    m_overlay->requestRepaint();
}

void HighlightScrollBar::dropHighlights(int category)
{
    if (!m_overlay)
        return;
    m_overlay->highlights.remove(category);
    m_overlay->requestRepaint();
}

void HighlightScrollBar::dropAllHighlights()
{
    if (!m_overlay)
        return;
    m_overlay->highlights.clear();
    m_overlay->requestRepaint();
}

QRect HighlightScrollBar::grooveRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, this);
}

void HighlightScrollBar::restartIdleTimer()
{
    if (m_idleTimer->isActive())
        m_idleTimer->stop();
    m_idleTimer->start();
}

void HighlightScrollBar::slotValueChanged(int)
{
    // A running glide moves the slider itself and must not start another one.
    const bool gliding = m_snapAnimation && m_snapAnimation->state() == QAbstractAnimation::Running;
    if (!gliding && snapEnabled)
        restartIdleTimer();
}

void HighlightScrollBar::slotStartAnimation()
{
    if (snapEnabled)
        restartIdleTimer();
}

void HighlightScrollBar::slotStopAnimation()
{
    if (m_snapAnimation && m_snapAnimation->state() == QAbstractAnimation::Running)
        m_snapAnimation->stop();
    if (m_idleTimer->isActive())
        m_idleTimer->stop();
}

void HighlightScrollBar::slotScrollbarTimer()
{
    if (m_snapAnimation && m_snapAnimation->state() == QAbstractAnimation::Running)
        m_snapAnimation->stop();
    const int position = sliderPosition();
    // At the end of the range, or one step short of it, there is no further boundary to reach, so
    // the slider stays.
    if (position == maximum() || position + 1 == maximum())
        return;
    const int width = m_overlay ? m_overlay->itemWidth : 1;
    // Rounding up makes the glide go forward: position 250 with items 120 wide gives index 3 and
    // target 360, while 240 stays at 240. A target past maximum is held at maximum by the slider's
    // own bounds.
    const int index = int(std::ceil(float(double(position) / double(width))));
    const int target = index * width;
    if (!m_snapAnimation) {
        m_snapAnimation = new QPropertyAnimation(this, "sliderPosition");
        m_snapAnimation->setDuration(kGlideMs);
    }
    m_snapAnimation->setStartValue(position);
    m_snapAnimation->setEndValue(target);
    // The object is reused for later glides, so it must outlive its own end; m_snapAnimation would
    // dangle otherwise.
    m_snapAnimation->start(QAbstractAnimation::KeepWhenStopped);
}

void HighlightScrollBar::mousePressEvent(QMouseEvent *event)
{
    // Ends a glide or the wait for one before the base class handles the press, so the slider does
    // not move on under the pointer.
    slotStopAnimation();
    QScrollBar::mousePressEvent(event);
}

void HighlightScrollBar::mouseReleaseEvent(QMouseEvent *event)
{
    // The press stopped the timer, and a release need not change the value, so the wait has to be
    // started again here.
    if (snapEnabled)
        restartIdleTimer();
    QScrollBar::mouseReleaseEvent(event);
}

void HighlightScrollBar::resizeEvent(QResizeEvent *event)
{
    if (!m_overlay)
        return;
    QScrollBar::resizeEvent(event);
    m_overlay->resize(size());
}

void HighlightScrollBar::moveEvent(QMoveEvent *event)
{
    if (!m_overlay)
        return;
    QScrollBar::moveEvent(event);
    followBar();
}

void HighlightScrollBar::showEvent(QShowEvent *event)
{
    if (!m_overlay)
        return;
    QScrollBar::showEvent(event);
}

void HighlightScrollBar::hideEvent(QHideEvent *event)
{
    if (!m_overlay)
        return;
    QScrollBar::hideEvent(event);
}

void HighlightScrollBar::followBar()
{
    m_overlay->move(pos());
}

void HighlightScrollBar::changeEvent(QEvent *event)
{
    // Taken into a scroll area's bar container, the bar takes its style anew.
    if (event->type() == QEvent::ParentChange)
        setStyle(style());
}

void HighlightScrollBar::highlightItemOf(QAbstractItemView *view, const QModelIndex &index)
{
    if (!view || !index.isValid())
        return;
    auto *bar = qobject_cast<HighlightScrollBar *>(view->horizontalScrollBar());
    if (!bar)
        return;
    // Dropped before the geometry check, so an item that is not laid out leaves no old mark. An
    // invalid index returns earlier and keeps it.
    bar->dropHighlights(0);
    const QRect r = view->visualRect(index);
    if (!r.isValid() || r.width() <= 0)
        return;
    const int w = r.width();
    bar->setItemWidth(w);
    // The item's column counted from the slider position, rounded away from the start.
    const double q = double(bar->sliderPosition()) / w;
    // r.left() is relative to the viewport, and the integer division cuts towards zero, which the
    // rounding of q balances. With w 100 and the slider at 250, left 50 gives 3 + 0 = 3 (content
    // 300) and left -150 gives 2 - 1 = 1 (content 100).
    const int c = int(r.left() >= 0 ? std::ceil(q) : std::floor(q));
    bar->insertHighlight(0, c + r.left() / w);
}
