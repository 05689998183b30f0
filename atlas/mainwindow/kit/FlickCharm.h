#pragma once

#include <QObject>
#include <QPoint>
#include <memory>

class QWidget;
class FlickCharmPrivate;

// Touch-style scrolling for scroll areas: drag the content, let it coast after release.
// A press and release without dragging still reaches the widget as a click.
class FlickCharm2 : public QObject
{
    Q_OBJECT
public:
    explicit FlickCharm2(QObject *parent = nullptr);
    ~FlickCharm2() override;

    void activateOn(QWidget *widget);
    bool eventFilter(QObject *object, QEvent *event) override;

    virtual void setScrollOffset(QWidget *widget, const QPoint &offset);
    virtual bool acceptDrag(int dx, int dy);

signals:
    void signalPress();
    void signalRelease();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    std::unique_ptr<FlickCharmPrivate> d;
};

// The variant the program uses: small jitter (up to 5 pixels) stays a click.
class FlickCharm : public FlickCharm2
{
    Q_OBJECT
public:
    explicit FlickCharm(QObject *parent = nullptr);
    bool acceptDrag(int dx, int dy) override;
};
