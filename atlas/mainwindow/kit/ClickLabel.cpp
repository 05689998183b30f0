/*
 * Turns left-button presses and releases into signalClicked and paints its faces flush right. A
 * press changes the checked state, the release reports the id, and both schedule a repaint that
 * picks face and opacity from that state. Whether an active pixmap is set decides if the state
 * outlasts the click.
 */
#include "mainwindow/kit/ClickLabel.h"

#include <QMouseEvent>
#include <QPainter>

ClickLabel::ClickLabel(QWidget *parent)
    : QWidget(parent)
{
}

void ClickLabel::setText(const QString &t)
{
    text = t;
    update();
}

void ClickLabel::setPixmap(const QPixmap &p)
{
    pixmap = p;
}

void ClickLabel::setActivePixmap(const QPixmap &p)
{
    activePixmap = p;
}

// Emits signalClicked like a real click, even when the value stays the same.
void ClickLabel::setChecked(bool c)
{
    checked = c;
    update();
    emit signalClicked(id);
}

void ClickLabel::setNoSystemBackground(bool)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

QSize ClickLabel::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    const int tw = fm.horizontalAdvance(text);
    const int h = qMax(fm.height(), pixmap.height()) + 2;
    int w = pixmap.width() + tw + 2;
    if (!activePixmap.isNull() && activePixmap.width() > pixmap.width())
        w = activePixmap.width() + tw + 2;
    return QSize(w, h);
}

QSize ClickLabel::minimumSizeHint() const
{
    return sizeHint();
}

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    checked = activePixmap.isNull() ? true : !checked;
    update();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    emit signalClicked(id);
    // Reset after the emit, so a directly connected slot still sees isChecked() as true.
    if (activePixmap.isNull())
        checked = false;
    update();
}

void ClickLabel::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const int W = width();
    const int H = height();
    p.setOpacity(1.0);
    if (checked && activePixmap.isNull())
        p.setOpacity(0.7);
    if (!isEnabled())
        p.setOpacity(0.25);
    if (!pixmap.isNull()) {
        const QPixmap &face = (!activePixmap.isNull() && checked) ? activePixmap : pixmap;
        // With W 100, a 20 wide pixmap starts at 79 and a 30 wide text at 47, ending two pixels
        // before it; qMax stops both from starting left of the widget.
        p.drawPixmap(qMax(W - 1 - face.width(), 0), qMax((H - face.height()) / 2, 0), face);
    }
    if (!text.isEmpty()) {
        const int tw = fontMetrics().horizontalAdvance(text);
        p.drawText(qMax(W - 1 - pixmap.width() - tw - 2, 0), (H + font().pixelSize()) / 2, text);
    }
    p.end();
    event->accept();
}
