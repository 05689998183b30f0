/*
 * Declares a timer-driven widget whose setters take effect at once, through a repaint or a new
 * timer interval, and are also reachable as Qt properties.
 */
#pragma once

#include <QColor>
#include <QWidget>

// The spinning busy wheel of the download windows.
class QProgressIndicator : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int delay READ animationDelay WRITE setAnimationDelay)
    Q_PROPERTY(bool displayedWhenStopped READ isDisplayedWhenStopped WRITE setDisplayedWhenStopped)
    Q_PROPERTY(QColor color READ color WRITE setColor)
public:
    explicit QProgressIndicator(QWidget *parent = nullptr);

    int animationDelay() const { return delay; }
    bool isAnimated() const { return timerId != -1; }
    bool isDisplayedWhenStopped() const { return displayedWhenStopped; }
    QColor color() const { return colour; }
    int currentAngle() const { return angle; }

    QSize sizeHint() const override;
    int heightForWidth(int w) const override;

public slots:
    void startAnimation();
    void stopAnimation();
    void setAnimationDelay(int delay);
    void setDisplayedWhenStopped(bool state);
    void setColor(const QColor &color);

protected:
    void timerEvent(QTimerEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Rotation of the opaque bar in degrees, a multiple of 30 from 0 to 330.
    int angle = 0;
    // -1 means stopped, the test behind isAnimated(); it must be reset whenever the timer is
    // killed for good.
    int timerId = -1;
    // Milliseconds between ticks.
    int delay = 40;
    bool displayedWhenStopped = false;
    QColor colour = Qt::black;
};
