/*
 * Lets QLabel handle the press first, then emits the id.
 */
#include "mainwindow/kit/Label.h"

Label::Label(QWidget *parent)
    : QLabel(parent)
{
}

void Label::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    emit signalClicked(labelId);
}
