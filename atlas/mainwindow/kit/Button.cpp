/*
 * Paints flat tool buttons whose sizes follow MyUI::scale(). A Button has three modes: with
 * neither text nor pixmap it leaves size and painting to QToolButton, with a pixmap it draws that,
 * and otherwise it draws its text on a coloured background. sizeHint() and paintEvent() test the
 * same conditions and have to stay in step. MenuButton keeps the standard look and adds a strip at
 * its left edge.
 */
#include "mainwindow/kit/Button.h"

#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"

#include <QDebug>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

namespace {
// Transparent stands for "no colour of its own", so the painter keeps the normal colour. An
// invalid QColor() differs from transparent and counts as set.
bool isSet(const QColor &c)
{
    return c != QColor(Qt::transparent);
}

// Rectangle from inclusive edges, as the drawing code gives them.
QRect edges(int left, int top, int right, int bottom)
{
    // QRect's two-point constructor includes both corners: edges(0, 0, 99, 19) is 100 wide and 20
    // high, hence the "- 1" in the callers.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}
} // namespace

Button::Button(QWidget *parent)
    : QToolButton(parent)
    , font(QStringLiteral("Verdana"), 8, 75, false)
{
    disabledColor = QColor(0, 0, 0);
    // Only the alpha of this colour is used, as the opacity of a disabled pixmap button.
    disabledColor.setAlphaF(0.3);
}

QSize Button::sizeHint() const
{
    if (text().isEmpty() && pixmap.isNull())
        return QToolButton::sizeHint();
    if (!pixmap.isNull())
        return pixmap.size();
    // Measured for this widget's display, where the text is painted.
    const int w = QFontMetrics(font, this).boundingRect(text()).width();
    // A text 50 pixels wide at scale 1.5 gives 50 + 30 = 80.
    return QSize(int(w + 20 * MyUI::scale()), QToolButton::sizeHint().height());
}

void Button::keyPressEvent(QKeyEvent *event)
{
    if (showFocus && hasFocus())
        qDebug() << "'button' key:"
                 << QKeySequence(event->key()).toString(QKeySequence::PortableText)
                 << "text:" << event->text();
    QAbstractButton::keyPressEvent(event);
}

// Draws nothing unless the arrow type is left or right. The image is fetched at the first paint
// and then reused.
void Button::paintArrow(QPainter &p)
{
    const double s = MyUI::scale();
    if (arrowType() == Qt::LeftArrow) {
        if (arrowPixmap.isNull())
            arrowPixmap = IconStore::icon(QStringLiteral("arrow_left"));
        p.drawPixmap(int(4 * s), int(4 * s), arrowPixmap);
    } else if (arrowType() == Qt::RightArrow) {
        if (arrowPixmap.isNull())
            arrowPixmap = MyUI::iconStore()->pixmap(7);
        p.drawPixmap(int(width() - arrowPixmap.width() - 2 * s),
            int(height() - arrowPixmap.height() - 10 * s), arrowPixmap);
    }
}

void Button::paintEvent(QPaintEvent *event)
{
    if (text().isEmpty() && pixmap.isNull()) {
        QToolButton::paintEvent(event);
        return;
    }
    const double s = MyUI::scale();
    const int W = width();
    const int H = height();
    const int ts = int(s);
    QPainter p(this);
    if (pixmap.isNull()) {
        p.setPen(Qt::NoPen);
        QColor back = backgroundColor;
        // Pressed takes precedence over checked, here and for the text colour below.
        if (isDown() && isSet(pressedBackgroundColor))
            back = pressedBackgroundColor;
        else if (isChecked() && isSet(checkedBackgroundColor))
            back = checkedBackgroundColor;
        p.setBrush(back);
        p.drawRect(edges(0, 0, W - 1, H - 1));
        if (indicatorVisible) {
            p.setBrush(indicatorColor);
            if (indicatorAlignment == Qt::AlignBottom) {
                // At scale 2 and height 40 the bar starts at 38 and covers rows 38 and 39.
                const int top = int(H - s);
                p.drawRect(edges(0, top, W - 1, top + ts - 1));
            } else {
                const int left = int(W - s);
                const int top = int(3 * s);
                p.drawRect(edges(left, top, left + ts - 1, top + int(14 * s) - 1));
            }
        }
        paintArrow(p);
        p.setFont(font);
        QColor pen = textColor;
        // A disabled button keeps its normal text colour at about half opacity, even when it is
        // checked.
        if (!isEnabled())
            pen.setAlpha(128);
        else if (isDown() && isSet(pressedTextColor))
            pen = pressedTextColor;
        else if (isChecked() && isSet(checkedTextColor))
            pen = checkedTextColor;
        p.setPen(pen);
        // The whole rectangle moves right by the margin, so its right edge lies beyond the widget
        // and long text is cut off there.
        if (textAlignment == Qt::AlignLeft)
            p.drawText(edges(int(9 * s), 0, W - 1 + int(9 * s), H - 1),
                Qt::AlignLeft | Qt::AlignVCenter, text());
        else
            p.drawText(edges(0, 0, W - 1, H - 1), textAlignment, text());
        if (showFocus && hasFocus()) {
            QColor frame(0, 0, 0);
            frame.setAlphaF(0.3);
            p.setPen(QPen(QBrush(frame), s, Qt::DashLine, Qt::SquareCap, Qt::MiterJoin));
            p.setBrush(Qt::transparent);
            p.drawRect(edges(int(2 * s), int(2 * s), W - 1 - int(3 * s), H - 1 - int(3 * s)));
        }
        return;
    }

    // A right arrow moves the picture slightly left, away from the arrow's side.
    const int dx = arrowType() == Qt::RightArrow ? -int(3 * s) : 0;
    // The opacity stays on the painter, so it also dims the indicator and the arrow drawn later.
    if (!isEnabled())
        p.setOpacity(disabledColor.alphaF());
    // A checked button shows activePixmap if there is one, without a background. If there is none,
    // the next branch fills the background and draws the normal pixmap over it. The last branch is
    // left for an unchecked button held down that has an activePixmap.
    if (!activePixmap.isNull() && isChecked()) {
        p.drawPixmap(int((W - activePixmap.width()) * 0.5 + dx),
            int((H - activePixmap.height()) * 0.5), activePixmap);
    } else if (activePixmap.isNull() || !isDown()) {
        if (isChecked()) {
            p.setPen(Qt::NoPen);
            p.setBrush(checkedPixmapBackgroundColor);
            p.drawRect(edges(0, 0, W - 1, H - 1));
        }
        p.drawPixmap(
            dx + int((W - pixmap.width()) * 0.5), int((H - pixmap.height()) * 0.5), pixmap);
    } else {
        p.drawPixmap(int((W - activePixmap.width()) * 0.5 + dx),
            int((H - activePixmap.height()) * 0.5), activePixmap);
    }
    if (indicatorVisible) {
        p.setPen(Qt::NoPen);
        p.setBrush(indicatorColor);
        if (indicatorAlignment == Qt::AlignBottom) {
            const int top = int(H - s);
            p.drawRect(edges(0, top, W - 1, top + ts - 1));
        } else {
            const int left = int(W - s);
            // Covers the full height, unlike the shorter bar beside a text.
            p.drawRect(edges(left, 0, left + ts - 1, H - 1));
        }
    }
    paintArrow(p);
}

MenuButton::MenuButton(QWidget *parent)
    : QToolButton(parent)
{
}

void MenuButton::paintEvent(QPaintEvent *event)
{
    // The standard button is painted first so that the strip lies on top of it.
    QToolButton::paintEvent(event);
    const double s = MyUI::scale();
    QPainter p(this);
    p.setPen(Qt::NoPen);
    if (isChecked()) {
        p.setBrush(skinColor(200));
        // The strip is eight scaled units wide when checked and one when unchecked; at scale 2
        // that is 16 and 2 pixels.
        p.drawRect(edges(0, 0, int(8 * s) - 1, height() - 1));
    } else if (!hideUncheckedIndicator) {
        p.setBrush(skinColor(190));
        p.drawRect(edges(0, 0, int(s) - 1, height() - 1));
    }
}
