/*
 * Adds a triangle on top of Button's own painting; the clicked signal flips the flag that picks
 * its direction.
 */
#include "mainwindow/kit/MinMaxButton.h"

#include "mainwindow/skin/MyUI.h"

#include <QPainter>

MinMaxButton::MinMaxButton(QWidget *parent)
    : Button(parent)
{
    connect(this, &QAbstractButton::clicked, this, &MinMaxButton::slotClicked);
}

void MinMaxButton::slotClicked()
{
    maximized = !maximized;
}

QSize MinMaxButton::sizeHint() const
{
    const QSize base = Button::sizeHint();
    // Makes room for the triangle: a base width of 100 at scale 1.25 gives 118.
    const int w = qMax(int(base.width() + 15 * MyUI::scale()), base.width());
    return QSize(w, base.height());
}

void MinMaxButton::paintEvent(QPaintEvent *event)
{
    Button::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const int W = width();
    // At width 100 the base runs from x 85 to 95 with the tip at 90; maximized points up.
    const QPoint up[] = {{W - 15, 13}, {W - 5, 13}, {W - 10, 8}};
    const QPoint down[] = {{W - 15, 8}, {W - 5, 8}, {W - 10, 13}};
    p.drawPolygon(maximized ? up : down, 3);
}
