/*
 * Moves a registered window along with the mouse by filtering its events. AttachTo creates a drag
 * state for each window; a left press starts the drag, moves shift the window and a release resets
 * the state.
 */
#include "dialogs/base/DragMoveCharm.h"

#include <QMouseEvent>
#include <QWidget>

#include <cmath>

DragMoveCharm::DragMoveCharm(QObject *parent)
    : QObject(parent)
{
}

DragMoveCharm::~DragMoveCharm() = default;

DragMoveCharm *DragMoveCharm::Instance()
{
    static DragMoveCharm *charm = new DragMoveCharm;
    return charm;
}

void DragMoveCharm::AttachTo(QWidget *window)
{
    // A second call for the same window changes nothing, so a running drag keeps its state.
    if (!window || mStates.contains(window))
        return;
    mStates.insert(window, SDragState());
    window->installEventFilter(this);
    // A window that goes away must not leave its address behind for a later one.
    connect(
        window, &QObject::destroyed, this, [this, window](QObject *) { mStates.remove(window); });
}

bool DragMoveCharm::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseMove)
        return false;
    auto *window = qobject_cast<QWidget *>(watched);
    const auto it = window ? mStates.find(window) : mStates.end();
    if (it == mStates.end())
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->modifiers() != Qt::NoModifier)
        return false;
    SDragState &state = it.value();
    // Screen coordinates are used because the window itself moves during the drag.
    const QPointF global = mouse->screenPos();
    const int gx = int(std::lround(global.x()));
    const int gy = int(std::lround(global.y()));
    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton)
            return false;
        state.x = gx;
        state.y = gy;
        state.dragging = true;
        mouse->accept();
        return true;
    }
    if (type == QEvent::MouseButtonRelease) {
        // Returning false lets the window handle the release as well.
        state = SDragState();
        return false;
    }
    if (!state.dragging)
        return false;
    window->move(window->pos() + QPoint(gx - state.x, gy - state.y));
    // The next step is measured from here: a press at (100, 100) and a move to (110, 105) shift
    // the window by (10, 5), and a further move to (112, 105) by only (2, 0).
    state.x = gx;
    state.y = gy;
    return true;
}
