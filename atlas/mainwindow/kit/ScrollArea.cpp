/*
 * Reserves ten scaled pixels on the right while the range maximum is zero.
 */
#include "mainwindow/kit/ScrollArea.h"

#include "mainwindow/skin/MyUI.h"

ScrollArea::ScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
}

void ScrollArea::slotRangeChanged(int, int max)
{
    setViewportMargins(0, 0, max == 0 ? int(10 * MyUI::scale()) : 0, 0);
}
