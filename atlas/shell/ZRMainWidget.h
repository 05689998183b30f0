#pragma once

#include "shell/ZRMainWidgetBasis.h"

// The main window's middle layer: passes no window flags down.
class ZRMainWidget : public ZRMainWidgetBasis
{
    Q_OBJECT
public:
    ZRMainWidget(const QString &name, QWidget *parent, ZRProdukt *produkt);
};
