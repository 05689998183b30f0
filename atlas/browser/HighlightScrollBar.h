// Horizontal scroll bar under the browser's item views. It adds highlight strips at item
// positions (an item position counts item widths from the start of the scrolled content),
// painted by an overlay child, and snapping: a second after the last move the slider glides,
// in a second, forward to the next item boundary.
#pragma once

#include <QColor>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QWidget>

class QAbstractItemView;
class QModelIndex;
class HighlightScrollBar;
class QPropertyAnimation;
class QTimer;

class HighlightScrollBarOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit HighlightScrollBarOverlay(HighlightScrollBar *bar);

    // Posts one repaint for all changes made within one turn of the event loop.
    void requestRepaint();
    // Which category wins each highlighted position: the highest priority, the first of equal
    // ones; a position starts as category 0.
    void rebuildHighlightCache();

    float minimumItemCount = 0.0f;
    int itemWidth = 1;
    QHash<int, QSet<int>> highlights;
    QHash<int, QColor> colours;
    QHash<int, int> priorities;
    bool repaintPending = false;
    QMap<int, int> highlightCache;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    HighlightScrollBar *m_bar;
};

class HighlightScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    HighlightScrollBar(Qt::Orientation orientation, QWidget *parent);
    ~HighlightScrollBar() override;

    // Each does nothing once the overlay is gone; only the highlight and priority changes
    // repaint.
    void setItemWidth(int width);
    void setMinimumItemCount(float count);
    void setHighlightColor(int category, const QColor &colour);
    void setHighlightPriority(int category, int priority);
    void insertHighlight(int category, int position);
    void insertHighlights(int category, const QSet<int> &positions);
    void dropHighlights(int category);
    void dropAllHighlights();
    // Marks the item at index as the view's current one (category 0) on the view's horizontal
    // bar, when that is a highlight bar and the item is laid out.
    static void highlightItemOf(QAbstractItemView *view, const QModelIndex &index);

    // The groove as the style lays it out for this bar.
    QRect grooveRect() const;
    HighlightScrollBarOverlay *overlay() const { return m_overlay; }
    QTimer *idleTimer() const { return m_idleTimer; }
    QPropertyAnimation *snapAnimation() const { return m_snapAnimation; }

    // The item view the bar scrolls; not owned.
    QWidget *view;
    bool snapEnabled = true;

public slots:
    void slotStopAnimation();
    void slotValueChanged(int value);
    void slotScrollbarTimer();
    void slotStartAnimation();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void restartIdleTimer();
    void followBar();

    // Cleared by Qt when the overlay goes, also while the base class deletes its children.
    QPointer<HighlightScrollBarOverlay> m_overlay;
    QTimer *m_idleTimer = nullptr;
    QPropertyAnimation *m_snapAnimation = nullptr;
};
