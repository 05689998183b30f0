/*
 * Shows item tool tips by catching ToolTip events on a viewport, whose parent must be the item
 * view. Other events go on to QObject.
 */
#include "mainwindow/kit/QToolTipper.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

QToolTipper::QToolTipper(QObject *parent)
    : QObject(parent)
{
}

bool QToolTipper::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QObject::eventFilter(object, event);
    auto *view = qobject_cast<QAbstractItemView *>(object->parent());
    if (!view)
        return false;
    auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex index = view->indexAt(help->pos());
    if (!index.isValid())
        return false;
    const QString text = view->model()->data(index, Qt::ToolTipRole).toString();
    const QRect rect = view->visualRect(index);
    // An empty text hides a tip still on show from the previous item.
    if (!text.isEmpty())
        QToolTip::showText(help->globalPos(), text, view, rect);
    else
        QToolTip::showText(QPoint(0, 0), QString(), nullptr);
    return true;
}
