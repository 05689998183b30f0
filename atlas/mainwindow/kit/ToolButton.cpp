/*
 * Paints a button from two pixmaps instead of the style's frame. The pressed face sets the
 * preferred size and the normal face is centred within it, so replacing either one triggers both a
 * repaint and a new layout.
 */
#include "mainwindow/kit/ToolButton.h"

#include <QPainter>
#include <cmath>

ToolButton::ToolButton(QWidget *parent)
    : QToolButton(parent)
{
    setAutoRepeat(false);
}

void ToolButton::setPixmap(const QPixmap &p)
{
    pixmap = p;
    update();
    updateGeometry();
}

void ToolButton::setPressedPixmap(const QPixmap &p)
{
    pressedPixmap = p;
    update();
    updateGeometry();
}

void ToolButton::setActive(bool a)
{
    active = a;
    update();
}

QSize ToolButton::sizeHint() const
{
    if (!pressedPixmap.isNull())
        return pressedPixmap.size();
    if (!pixmap.isNull())
        return pixmap.size();
    return QToolButton::sizeHint();
}

void ToolButton::mousePressEvent(QMouseEvent *event)
{
    QToolButton::mousePressEvent(event);
}

void ToolButton::mouseReleaseEvent(QMouseEvent *event)
{
    QToolButton::mouseReleaseEvent(event);
}

void ToolButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // An inactive button is only dimmed; unlike a disabled one, it still takes clicks.
    if (!active || !isEnabled())
        p.setOpacity(0.3);
    // Without a pressed face, the normal one stands in.
    if (isChecked() || isDown()) {
        if (!pressedPixmap.isNull())
            p.drawPixmap(0, 0, pressedPixmap);
        else if (!pixmap.isNull())
            p.drawPixmap(0, 0, pixmap);
    } else if (!pixmap.isNull()) {
        if (pressedPixmap.isNull() || pressedPixmap.rect() == pixmap.rect()) {
            p.drawPixmap(0, 0, pixmap);
        } else {
            // Half the size difference: a 20 pixel face in a 24 pixel one is shifted by 2, so it
            // does not jump on pressing.
            const int dx = int(std::abs(pixmap.width() - pressedPixmap.width()) * 0.5);
            const int dy = int(std::abs(pixmap.height() - pressedPixmap.height()) * 0.5);
            p.drawPixmap(dx, dy, pixmap);
        }
    }
    if (!text().isEmpty())
        p.drawText(QRect(0, 0, width(), height()), Qt::AlignCenter, text());
}
