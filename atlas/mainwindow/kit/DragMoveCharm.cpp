/*
 * Filters the mouse events of registered widgets and turns a left-button drag into window moves.
 * Each widget has a record in a table, created on activation and freed on deactivation or when the
 * widget is destroyed. A press arms the record, moves shift the widget step by step, and a release
 * disarms it.
 */
#include "mainwindow/kit/DragMoveCharm.h"
#include "mainwindow/kit/PlainMouseEvent.h"

#include <QHash>
#include <QMouseEvent>
#include <QWidget>

#include <map>
#include <memory>

struct DragMoveData
{
    bool isMoving = false;
    QPoint startDrag;
};

class DragMoveCharmPrivate
{
public:
    // Owns the records; the widgets are just keys.
    QHash<QWidget *, DragMoveData *> table;
    ~DragMoveCharmPrivate() { qDeleteAll(table); }
};

DragMoveCharm::DragMoveCharm(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<DragMoveCharmPrivate>())
{
}

DragMoveCharm::~DragMoveCharm() = default;

DragMoveCharm *DragMoveCharm::shared(const char *name)
{
    static std::map<QByteArray, std::unique_ptr<DragMoveCharm>> charms;
    std::unique_ptr<DragMoveCharm> &charm = charms[QByteArray(name)];
    if (!charm)
        charm = std::make_unique<DragMoveCharm>();
    return charm.get();
}

void DragMoveCharm::activateOn(QWidget *widget)
{
    if (d->table.contains(widget))
        return;
    d->table.insert(widget, new DragMoveData);
    widget->installEventFilter(this);
    // A later window may be born at the address of a closed one; it must not find its entry.
    connect(widget, &QObject::destroyed, this, [this, widget] { delete d->table.take(widget); });
}

void DragMoveCharm::deactivateFrom(QWidget *widget)
{
    // For a widget that was not registered take() yields null, and deleting null does nothing.
    delete d->table.take(widget);
    widget->removeEventFilter(this);
    disconnect(widget, &QObject::destroyed, this, nullptr);
}

bool DragMoveCharm::eventFilter(QObject *object, QEvent *event)
{
    QMouseEvent *mouse = plainMouseEvent(object, event);
    if (!mouse)
        return false;
    const QEvent::Type type = event->type();
    auto *widget = static_cast<QWidget *>(object);
    DragMoveData *data = d->table.value(widget);
    if (!data)
        return false;
    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() == Qt::LeftButton) {
            data->startDrag = mouse->screenPos().toPoint();
            data->isMoving = true;
        }
        // Press and release are passed on, so the widget still handles them; moves made while
        // dragging are swallowed.
        return false;
    }
    if (type == QEvent::MouseButtonRelease) {
        data->startDrag = QPoint(0, 0);
        data->isMoving = false;
        return false;
    }
    if (!data->isMoving)
        return false;
    const QPoint p = mouse->screenPos().toPoint();
    // Adds the step since the last event: from (100,100) to (110,105) the window shifts by (10,5),
    // and the next step counts from (110,105).
    widget->move(widget->pos() + p - data->startDrag);
    data->startDrag = p;
    return true;
}
