#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

class QPainter;

// A frameless start window: a picture scaled to the screen with a message drawn over it.
class SplashScreen : public QWidget
{
    Q_OBJECT
public:
    SplashScreen();
    explicit SplashScreen(const QPixmap &pixmap);
    SplashScreen(QWidget *parent, const QPixmap &pixmap);

    void setPixmap(const QPixmap &pixmap);
    QPixmap pixmap() const { return splashPixmap; }
    QString message() const { return messageText; }
    void repaintNow();
    void finish(QWidget *);

signals:
    void messageChanged(const QString &message);
    void signalShow();
    void signalClose();

public slots:
    void showMessage(
        const QString &message, int alignment = Qt::AlignLeft, const QColor &color = Qt::black);
    void clearMessage();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    virtual void drawContents(QPainter *painter);

    // Draws the message into a rectangle: rich text as a document, else plain text.
    void drawMessage(QPainter *painter, const QRect &rect);

    QPixmap splashPixmap;
    QString messageText;
    QColor messageColor;
    int messageAlignment = Qt::AlignLeft;
};
