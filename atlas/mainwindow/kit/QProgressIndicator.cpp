/*
 * Draws twelve bars in a ring and turns them with a widget timer. Each tick advances the angle and
 * requests a repaint, and paintEvent() derives the picture from angle, colour and size. A stopped
 * wheel paints nothing unless displayedWhenStopped is set.
 */
#include "mainwindow/kit/QProgressIndicator.h"

#include "mainwindow/skin/MyUI.h"

#include <QPainter>

QProgressIndicator::QProgressIndicator(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

void QProgressIndicator::startAnimation()
{
    angle = 0;
    // A running timer is kept: starting another would overwrite the id, and stopAnimation() could
    // no longer kill the first.
    if (timerId == -1)
        timerId = startTimer(delay, Qt::CoarseTimer);
}

void QProgressIndicator::stopAnimation()
{
    if (timerId != -1)
        killTimer(timerId);
    timerId = -1;
    update();
}

void QProgressIndicator::setAnimationDelay(int d)
{
    if (timerId != -1) {
        // A running timer keeps its interval, so it is replaced to apply the new one.
        killTimer(timerId);
        delay = d;
        timerId = startTimer(delay, Qt::CoarseTimer);
    } else {
        delay = d;
    }
}

void QProgressIndicator::setDisplayedWhenStopped(bool state)
{
    displayedWhenStopped = state;
    update();
}

void QProgressIndicator::setColor(const QColor &c)
{
    colour = c;
    update();
}

QSize QProgressIndicator::sizeHint() const
{
    const double s = MyUI::scale();
    return QSize(int(20 * s), int(20 * s));
}

int QProgressIndicator::heightForWidth(int w) const
{
    return w;
}

void QProgressIndicator::timerEvent(QTimerEvent *)
{
    // Wraps from 330 to 0; twelve ticks make a turn, 480 ms at the default delay.
    angle = (angle + 30) % 360;
    update();
}

void QProgressIndicator::paintEvent(QPaintEvent *)
{
    if (!displayedWhenStopped && !isAnimated())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int d = qMin(width(), height());
    // For a 20-pixel widget: outer 9, inner 3, bars 6 long and 2 wide, corner radius 1.
    const int outer = int((d - 1) * 0.5);
    const int inner = int((d - 1) * 0.5 * 0.38);
    const int ch = outer - inner;
    const int cw = d > 32 ? int(ch * 0.23) : int(ch * 0.35);
    const int r = cw / 2;
    for (int i = 0; i < 12; ++i) {
        QColor c = colour;
        // Bar 0 is opaque and bar 11 has alpha 1/12; each lies 30 degrees behind the one before,
        // which forms the fading tail.
        c.setAlphaF(1.0 - i / 12.0);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.save();
        p.translate((width() - 1) / 2, (height() - 1) / 2);
        p.rotate(angle - 30 * i);
        p.drawRoundedRect(QRectF(int(-cw * 0.5), -outer, cw, ch), r, r);
        p.restore();
    }
}
