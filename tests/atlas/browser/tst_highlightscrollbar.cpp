// The browser's scroll bar: snapping to item boundaries after a second of rest, the strips of
// its overlay, and their priorities.
#include "browser/HighlightScrollBar.h"

#include <QListView>
#include <QPropertyAnimation>
#include <QTimer>
#include <QtTest>

namespace {

// Counts the overlay's paint events.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    // Returns false so that the paint event still reaches the overlay; counting must not keep it
    // from being drawn.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

class TestHighlightScrollBar : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void snapTargetIsTheNextItemBoundary_data();
    void snapTargetIsTheNextItemBoundary();
    void glideRunsASecondAndDoesNotRestartItself();
    void pressStopsAGlideAndSnapCanBeSwitchedOff();
    void changesWithinOneTurnRepaintOnce();
    void higherPriorityWinsAPosition();
    void operationsDoNothingOnceTheOverlayIsGone();

private:
    // Rebuilt by init() for each test and data row, so no glide, timer or highlight carries over.
    // The view owns the bar.
    QListView *view = nullptr;
    HighlightScrollBar *bar = nullptr;
};

void TestHighlightScrollBar::init()
{
    view = new QListView;
    view->resize(600, 200);
    bar = new HighlightScrollBar(Qt::Horizontal, view);
    view->setHorizontalScrollBar(bar);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    bar->setRange(0, 1000);
    bar->setPageStep(100);
    // Range 0 to 1000 plus a page of 100, at 100 per item, gives the 11 items that the strip
    // arithmetic below counts on.
    bar->setItemWidth(100);
}

void TestHighlightScrollBar::cleanup()
{
    // Takes the bar with it, since setHorizontalScrollBar() handed it to the view; `bar` must not
    // be used again until init() sets it.
    delete view;
    view = nullptr;
}

void TestHighlightScrollBar::snapTargetIsTheNextItemBoundary_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("target"); // -1: no glide
    QTest::newRow("250 glides to 300") << 250 << 300;
    QTest::newRow("201 glides to 300") << 201 << 300;
    // A position already on a boundary still gets an animation, with equal start and end values.
    QTest::newRow("200 stays") << 200 << 200;
    QTest::newRow("at the maximum") << 1000 << -1;
    // Rounding up would give 1000, yet no glide is expected here, just as at the maximum itself.
    QTest::newRow("one before the maximum") << 999 << -1;
}

void TestHighlightScrollBar::snapTargetIsTheNextItemBoundary()
{
    QFETCH(int, position);
    QFETCH(int, target);
    bar->setSliderPosition(position);
    QVERIFY(bar->idleTimer()->isActive());
    // Called directly to spare each row the second of rest; the check above has shown that moving
    // the slider starts the timer.
    bar->slotScrollbarTimer();
    if (target < 0) {
        QVERIFY(!bar->snapAnimation());
        return;
    }
    QVERIFY(bar->snapAnimation());
    QCOMPARE(bar->snapAnimation()->startValue().toInt(), position);
    QCOMPARE(bar->snapAnimation()->endValue().toInt(), target);
    QCOMPARE(bar->snapAnimation()->duration(), 1000);
}

void TestHighlightScrollBar::glideRunsASecondAndDoesNotRestartItself()
{
    bar->setSliderPosition(250);
    // Here the idle timer has to fire by itself, so the wait covers the rest period as well as the
    // start of the glide.
    QTRY_VERIFY_WITH_TIMEOUT(
        bar->snapAnimation() && bar->snapAnimation()->state() == QAbstractAnimation::Running, 3000);
    // The glide moves the slider without waking the idle timer again.
    QVERIFY(!bar->idleTimer()->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(bar->sliderPosition(), 300, 3000);
    QTRY_VERIFY(bar->snapAnimation()->state() == QAbstractAnimation::Stopped);
    QVERIFY(!bar->idleTimer()->isActive());
}

void TestHighlightScrollBar::pressStopsAGlideAndSnapCanBeSwitchedOff()
{
    bar->setSliderPosition(250);
    bar->slotScrollbarTimer();
    QCOMPARE(bar->snapAnimation()->state(), QAbstractAnimation::Running);
    QTest::mousePress(
        bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, bar->height() / 2));
    QCOMPARE(bar->snapAnimation()->state(), QAbstractAnimation::Stopped);
    QTest::mouseRelease(
        bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, bar->height() / 2));
    // Letting go counts as a new start of the rest period, even though the press ended the glide.
    QVERIFY(bar->idleTimer()->isActive());

    // The release left the idle timer running. The final check needs it stopped, and with
    // snapEnabled off neither the move nor slotStartAnimation() may start it again.
    bar->slotStopAnimation();
    bar->snapEnabled = false;
    bar->setSliderPosition(420);
    bar->slotStartAnimation();
    QVERIFY(!bar->idleTimer()->isActive());
}

void TestHighlightScrollBar::changesWithinOneTurnRepaintOnce()
{
    PaintCounter counter;
    bar->overlay()->installEventFilter(&counter);
    bar->setHighlightColor(0, QColor(255, 0, 0));
    bar->setHighlightPriority(0, 0);
    // Lets repaints still due from the setup happen before the count is zeroed.
    QTest::qWait(50);
    counter.paints = 0;
    // Both changes come before control returns to the event loop, so their repaint requests have
    // to merge into one.
    bar->dropHighlights(0);
    bar->insertHighlight(0, 5);
    QTest::qWait(100);
    QCOMPARE(counter.paints, 1);
    QCOMPARE(bar->overlay()->highlightCache.keys(), QList<int> {5});

    // One strip, three pixel rows across the top of the groove, at item 5 of 11.
    const QImage image = bar->grab().toImage();
    const QRect groove = bar->grooveRect();
    const int span = groove.width();
    // With a groove 550 wide, the strip starts 251 pixels from its left edge and is about 50 wide;
    // the samples lie 1 and 52 pixels beyond that start.
    const int left = int(groove.left() + 1 + 5.0 / 11.0 * span);
    QCOMPARE(QColor(image.pixel(left + 1, groove.top())), QColor(255, 0, 0));
    QVERIFY(QColor(image.pixel(left + span / 11 + 2, groove.top())) != QColor(255, 0, 0));

    // grab() above painted the overlay too, so the count starts afresh. A new colour by itself
    // must not cause a repaint.
    counter.paints = 0;
    bar->setHighlightColor(0, QColor(0, 0, 255));
    QTest::qWait(100);
    QCOMPARE(counter.paints, 0);
}

void TestHighlightScrollBar::higherPriorityWinsAPosition()
{
    bar->setHighlightPriority(0, 0);
    bar->setHighlightPriority(1, 0);
    bar->setHighlightPriority(2, 5);
    bar->insertHighlights(1, {3, 4});
    bar->insertHighlight(2, 4);
    // Builds the cache at once instead of waiting for the paint, and must also clear the pending
    // repaint, as the last check shows.
    bar->overlay()->rebuildHighlightCache();
    QCOMPARE(bar->overlay()->highlightCache.value(3), 0); // equal priority does not take it
    QCOMPARE(bar->overlay()->highlightCache.value(4), 2);
    QVERIFY(!bar->overlay()->repaintPending);
}

void TestHighlightScrollBar::operationsDoNothingOnceTheOverlayIsGone()
{
    // The bar lives on without its overlay, so overlay() has to turn null and each call below has
    // to cope with that.
    delete bar->overlay();
    QVERIFY(!bar->overlay());
    bar->insertHighlight(0, 1);
    bar->setItemWidth(50);
    bar->dropAllHighlights();
    bar->resize(300, 20);
    // The snap falls back to an item width of 1: the glide ends where it starts.
    bar->setSliderPosition(333);
    bar->slotScrollbarTimer();
    // With the width of 100 from init() the target would be 400, and with 50 it would be 350; at
    // width 1 every position is a boundary.
    QCOMPARE(bar->snapAnimation()->endValue().toInt(), 333);
}

QTEST_MAIN(TestHighlightScrollBar)
#include "tst_highlightscrollbar.moc"
