// The connector line between a note's anchor dot and its note window. The window is a child
// widget of the map view whose scene coordinates equal its pixels, so the widget's position
// is used directly as a scene point.
#pragma once

#include <QGraphicsLineItem>
#include <QPointer>

class QWidget;

class ArrowW : public QGraphicsLineItem
{
public:
    ArrowW(QGraphicsItem *firstItem, QWidget *secondItem);

    int type() const override;
    void updatePosition();

    // 0: anchor origin to the window's top-left corner; 1: centre to centre.
    int mode = 0;

private:
    QGraphicsItem *firstItem;
    QPointer<QWidget> secondItem;
};
