/*
 * Scrolls areas by dragging their content, driven by a small state machine per viewport. The event
 * filter swallows presses and moves, and decides on release whether they were a tap, replayed to
 * the viewport as posted events, or a drag. A single ticker shared by all records measures the
 * speed while dragging and scrolls on with falling speed while coasting. It runs only as long as a
 * tick finds a record in one of these two states.
 */
#include "mainwindow/kit/FlickCharm.h"
#include "mainwindow/kit/PlainMouseEvent.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QBasicTimer>
#include <QCursor>
#include <QHash>
#include <QMouseEvent>
#include <QScrollBar>

namespace {
struct FlickData
{
    // A tap goes from Idle to Pressed and back; a drag goes through Dragging and Coasting to Idle.
    // Stopped means a press has caught a coasting list.
    enum State { Idle, Pressed, Dragging, Coasting, Stopped };
    State state = Idle;
    QWidget *scrollArea = nullptr;
    QPoint pressPos;
    // Scroll position at the press; drag positions are computed from it and pressPos.
    QPoint offset;
    QPoint lastPos;
    QPoint speed;
    // Replayed events that the filter must let through once, known by their address.
    QList<QEvent *> ignored;
};

QPoint scrollOffset(QWidget *widget)
{
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget))
        return QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
    return QPoint(0, 0);
}

// Caps the speed at 64 and takes one off towards zero: 100 becomes 63, -3 becomes -2, and 0 stays
// 0.
int decelerate(int speed)
{
    const int v = qBound(-64, speed, 64);
    return v > 0 ? v - 1 : v < 0 ? v + 1 : 0;
}
} // namespace

class FlickCharmPrivate
{
public:
    QHash<QWidget *, FlickData *> flickData;
    QBasicTimer ticker;
    ~FlickCharmPrivate() { qDeleteAll(flickData); }
};

FlickCharm2::FlickCharm2(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<FlickCharmPrivate>())
{
}

FlickCharm2::~FlickCharm2()
{
    d->ticker.stop();
}

void FlickCharm2::activateOn(QWidget *widget)
{
    auto *area = qobject_cast<QAbstractScrollArea *>(widget);
    if (!area) {
        qWarning() << "FlickCharm only works on QAbstractScrollArea (and derived classes)";
        qWarning() << "or QWebView (and derived classes)";
        return;
    }
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Mouse events arrive at the viewport, not at the area, so the viewport is the key of the
    // record.
    QWidget *viewport = area->viewport();
    viewport->installEventFilter(this);
    area->installEventFilter(this);
    // A second activation replaces the old record, which is freed here.
    delete d->flickData.take(viewport);
    auto *data = new FlickData;
    data->scrollArea = widget;
    d->flickData.insert(viewport, data);
    // One charm outlives the pages it serves; a list deleted while it coasts must leave no
    // record for the ticker to move.
    connect(viewport, &QObject::destroyed, this,
        [this](QObject *gone) { delete d->flickData.take(static_cast<QWidget *>(gone)); });
}

void FlickCharm2::setScrollOffset(QWidget *widget, const QPoint &p)
{
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget)) {
        area->horizontalScrollBar()->setValue(p.x());
        area->verticalScrollBar()->setValue(p.y());
    }
}

bool FlickCharm2::acceptDrag(int, int)
{
    return true;
}

bool FlickCharm2::eventFilter(QObject *object, QEvent *event)
{
    QMouseEvent *mouse = plainMouseEvent(object, event);
    if (!mouse)
        return false;
    const QEvent::Type type = event->type();
    auto *viewport = static_cast<QWidget *>(object);
    FlickData *data = d->flickData.value(viewport);
    if (!data)
        return false;
    // Without this the replayed press would start a new tap and never reach the widget.
    if (data->ignored.removeAll(event))
        return false;

    const QPoint pos = mouse->localPos().toPoint();
    bool consumed = false;
    switch (data->state) {
    case FlickData::Idle:
        if (type == QEvent::MouseButtonPress && mouse->buttons() == Qt::LeftButton) {
            consumed = true;
            data->state = FlickData::Pressed;
            data->pressPos = pos;
            data->offset = scrollOffset(data->scrollArea);
            emit signalPress();
        }
        break;
    case FlickData::Pressed:
        if (type == QEvent::MouseButtonRelease) {
            consumed = true;
            data->state = FlickData::Idle;
            // The press was swallowed earlier, so a tap is replayed as press and release, in this
            // order. Both are registered before posting and delivered after this handler has
            // returned.
            auto *press = new QMouseEvent(QEvent::MouseButtonPress, data->pressPos, Qt::LeftButton,
                Qt::LeftButton, Qt::NoModifier);
            auto *release = new QMouseEvent(*mouse);
            data->ignored << press << release;
            QApplication::postEvent(object, press);
            QApplication::postEvent(object, release);
            emit signalRelease();
        } else if (type == QEvent::MouseMove) {
            consumed = true;
            const QPoint delta = pos - data->pressPos;
            // A refused move is still swallowed and leaves the state at Pressed, so a release
            // after it counts as a tap.
            if (acceptDrag(delta.x(), delta.y())) {
                data->state = FlickData::Dragging;
                data->lastPos = QCursor::pos();
                if (!d->ticker.isActive())
                    d->ticker.start(20, this);
            }
        }
        break;
    case FlickData::Dragging:
        if (type == QEvent::MouseMove) {
            consumed = true;
            // Computed from the press, not from the last move, so errors don't add up: offset 200,
            // pressed at 100 and now at 70 gives 230.
            setScrollOffset(data->scrollArea, data->offset - (pos - data->pressPos));
        } else if (type == QEvent::MouseButtonRelease) {
            consumed = true;
            data->state = FlickData::Coasting;
        }
        break;
    case FlickData::Coasting:
        // Catching a moving list halts it. A release without a move then ends in Idle with no
        // replay, so stopping a list doesn't click what lies under the finger.
        if (type == QEvent::MouseButtonPress) {
            consumed = true;
            data->state = FlickData::Stopped;
            data->speed = QPoint(0, 0);
            data->pressPos = pos;
            data->offset = scrollOffset(data->scrollArea);
        } else if (type == QEvent::MouseButtonRelease) {
            consumed = true;
            data->state = FlickData::Idle;
            data->speed = QPoint(0, 0);
        }
        break;
    case FlickData::Stopped:
        if (type == QEvent::MouseButtonRelease) {
            consumed = true;
            data->state = FlickData::Idle;
        } else if (type == QEvent::MouseMove) {
            consumed = true;
            data->state = FlickData::Dragging;
            data->lastPos = QCursor::pos();
            // The ticker may have stopped while the list was held still.
            if (!d->ticker.isActive())
                d->ticker.start(20, this);
        }
        break;
    }
    return consumed;
}

void FlickCharm2::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == d->ticker.timerId()) {
        int active = 0;
        const QList<FlickData *> records = d->flickData.values();
        for (FlickData *data : records) {
            if (data->state == FlickData::Dragging) {
                const QPoint cursor = QCursor::pos();
                // Speed is the cursor's path in pixels per 20 ms tick; global positions are used
                // because no mouse event is at hand here.
                data->speed = cursor - data->lastPos;
                data->lastPos = cursor;
                ++active;
            } else if (data->state == FlickData::Coasting) {
                ++active;
                data->speed.setX(decelerate(data->speed.x()));
                data->speed.setY(decelerate(data->speed.y()));
                // A release at speed 10 scrolls on by 9, 8 and so on down to 1, 45 pixels in all,
                // unless the scroll bar reaches its end first.
                setScrollOffset(data->scrollArea, scrollOffset(data->scrollArea) - data->speed);
                if (data->speed == QPoint(0, 0))
                    data->state = FlickData::Idle;
            }
        }
        // The tick that brings the last list to rest still counts as active, so the ticker stops
        // and signalRelease follows one tick later.
        if (!active) {
            d->ticker.stop();
            emit signalRelease();
        }
    }
    QObject::timerEvent(event);
}

FlickCharm::FlickCharm(QObject *parent)
    : FlickCharm2(parent)
{
    setObjectName(QStringLiteral("FlickCharm"));
}

bool FlickCharm::acceptDrag(int dx, int dy)
{
    // One axis is enough: (5,-5) is still a tap, (0,6) starts a drag.
    return qAbs(dx) > 5 || qAbs(dy) > 5;
}
