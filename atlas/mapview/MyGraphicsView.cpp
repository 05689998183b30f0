/*
 * Announces a new size before the base class handles the resize, so directly connected slots run
 * first.
 */
#include "mapview/MyGraphicsView.h"

#include <QResizeEvent>

MyGraphicsView::MyGraphicsView(QWidget *parent)
    : QGraphicsView(parent)
{
    setRenderHints(QPainter::TextAntialiasing);
    setFrameShape(QFrame::NoFrame);
}

void MyGraphicsView::resizeEvent(QResizeEvent *event)
{
    emit signalResizeView(event->size());
    QGraphicsView::resizeEvent(event);
}
