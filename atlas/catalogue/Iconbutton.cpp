/*
 * Provides a plain tool button class and a helper that fits icon size to pixmap.
 */
#include "catalogue/Iconbutton.h"

#include <QIcon>
#include <QPixmap>

Iconbutton::Iconbutton(QWidget *parent)
    : QToolButton(parent)
{
}

void setIconFromPixmap(QAbstractButton *button, const QPixmap &pixmap)
{
    button->setIconSize(pixmap.size());
    button->setIcon(QIcon(pixmap));
}
