/*
 * Builds a layout or plain widget and sets its object name, so findChild() and style sheet
 * selectors can reach it; the caller passes the owner.
 */
#include "mainwindow/kit/FormParts.h"

#include <QWidget>

QBoxLayout *boxLayout(QBoxLayout::Direction direction, QWidget *owner, const char *name, int margin)
{
    auto *layout = new QBoxLayout(direction, owner);
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(0);
    layout->setContentsMargins(margin, margin, margin, margin);
    return layout;
}

QWidget *namedWidget(QWidget *parent, const char *name)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}
