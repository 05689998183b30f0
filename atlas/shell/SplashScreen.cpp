/*
 * Scales a picture to fit 70 percent of the screen, centres the window there and paints the
 * current message on top. setPixmap fixes size and position, while showMessage and clearMessage
 * store the text, announce it and repaint at once, so progress is visible even before the event
 * loop runs. Painting goes from event() through drawContents to drawMessage.
 */
#include "shell/SplashScreen.h"

#include "mainwindow/skin/MyUI.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

SplashScreen::SplashScreen()
    : QWidget(nullptr)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
}

SplashScreen::SplashScreen(const QPixmap &pixmap)
    : SplashScreen(nullptr, pixmap)
{
}

SplashScreen::SplashScreen(QWidget *parent, const QPixmap &pixmap)
    : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setPixmap(pixmap);
}

void SplashScreen::setPixmap(const QPixmap &pixmap)
{
    const QRect screen = QApplication::desktop()->screenGeometry(this);
    // The picture is fitted into the box: on a 1920 by 1080 screen that is 1344 by 756, so a
    // square picture becomes 756 by 756.
    splashPixmap = pixmap.isNull()
        ? QPixmap()
        : pixmap.scaled(int(screen.width() / 100.0 * 70), int(screen.height() / 100.0 * 70),
            Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setAttribute(Qt::WA_TranslucentBackground, pixmap.hasAlphaChannel());
    const QSize size = pixmap.isNull() ? QSize(int(800 * MyUI::scale()), int(600 * MyUI::scale()))
                                       : splashPixmap.size();
    resize(size);
    // Uses the same minus-one rule as QRect::center(): a width of 1344 on 1920 gives 959 - 671 =
    // 288, leaving 288 on both sides.
    move(screen.center() - QPoint((size.width() - 1) / 2, (size.height() - 1) / 2));
    if (isVisible())
        repaintNow();
}

void SplashScreen::repaintNow()
{
    // repaint() paints immediately, where update() would wait for the event loop.
    repaint();
    QCoreApplication::flush();
}

void SplashScreen::finish(QWidget *)
{
    // Closes at once; the widget passed in is ignored.
    close();
}

void SplashScreen::showMessage(const QString &message, int alignment, const QColor &color)
{
    messageText = message;
    messageAlignment = alignment;
    messageColor = color;
    emit messageChanged(messageText);
    repaintNow();
}

void SplashScreen::clearMessage()
{
    messageText.clear();
    emit messageChanged(messageText);
    repaintNow();
}

bool SplashScreen::event(QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        QPainter painter(this);
        if (!splashPixmap.isNull())
            painter.drawPixmap(0, 0, splashPixmap);
        drawContents(&painter);
    }
    return QWidget::event(event);
}

// The empty body leaves the click accepted, so it neither closes the window nor reaches a parent.
void SplashScreen::mousePressEvent(QMouseEvent *) { }

void SplashScreen::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    emit signalClose();
}

void SplashScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The delay lets the show event finish before listeners react.
    QTimer::singleShot(10, this, &SplashScreen::signalShow);
}

void SplashScreen::drawMessage(QPainter *painter, const QRect &rect)
{
    if (Qt::mightBeRichText(messageText)) {
        QTextDocument document;
        document.setHtml(messageText);
        document.setTextWidth(rect.width());
        QTextOption option = document.defaultTextOption();
        option.setAlignment(Qt::Alignment(messageAlignment));
        document.setDefaultTextOption(option);
        // The whole document follows the message alignment, paragraph by paragraph.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            QTextCursor cursor(block);
            QTextBlockFormat format = cursor.blockFormat();
            format.setAlignment(Qt::Alignment(messageAlignment));
            cursor.setBlockFormat(format);
        }
        painter->save();
        // The document draws from its own origin, so the painter is moved to the rectangle.
        painter->translate(rect.topLeft());
        document.drawContents(painter);
        painter->restore();
    } else {
        painter->drawText(rect, messageAlignment, messageText);
    }
}

void SplashScreen::drawContents(QPainter *painter)
{
    painter->setPen(messageColor);
    drawMessage(painter, rect().adjusted(5, 5, -5, -5));
}
