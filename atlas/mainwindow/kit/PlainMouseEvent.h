#pragma once

#include <QEvent>
#include <QMouseEvent>

// The press, move or release without modifier keys that the drag and flick charms follow;
// null for every other event, which they pass on untouched.
inline QMouseEvent *plainMouseEvent(QObject *object, QEvent *event)
{
    if (!object->isWidgetType())
        return nullptr;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseMove)
        return nullptr;
    auto *mouse = dynamic_cast<QMouseEvent *>(event);
    if (!mouse || mouse->modifiers() != Qt::NoModifier)
        return nullptr;
    return mouse;
}
