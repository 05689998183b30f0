/*
 * Leaves all construction to the base, which builds and wires the form.
 */
#include "shell/ZRMainWidget.h"

ZRMainWidget::ZRMainWidget(const QString &name, QWidget *parent, ZRProdukt *produkt)
    : ZRMainWidgetBasis(name, parent, produkt, Qt::WindowFlags())
{
}
