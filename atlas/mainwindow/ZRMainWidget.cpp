/*
 * Passes its arguments on to ZRMainWidgetBasis with empty window flags.
 */
#include "mainwindow/ZRMainWidget.h"

ZRMainWidget::ZRMainWidget(const QString &name, QWidget *parent, ZRProdukt *produkt)
    : ZRMainWidgetBasis(name, parent, produkt, Qt::WindowFlags())
{
}
